// One database's metadata: the container TCustomObjs/TObjs, which files every
// object in a sorted list per kind and carries the database's option sets,
// and the structure component TCustomDBStructure/TDBStructure that owns it.
#pragma once

#include <memory>
#include <string>

#include "dbcCompObj.h"
#include "dbcDBOptions.h"
#include "dbcTypes.h"

class TCustomDBStructure;
class TCustomExtract;
class TCustomSQLExec;
class TGntData;

class TCustomObjs : public TObject, public TOtherServerOptionSets {
public:
    explicit TCustomObjs(TCustomDBStructure *aDBStructure = nullptr);
    ~TCustomObjs() override;
    TCustomObjs(const TCustomObjs &) = delete;
    TCustomObjs &operator=(const TCustomObjs &) = delete;
    std::string ClassName() const override { return "TCustomObjs"; }

    TCustomDBStructure *DBStructure = nullptr;
    std::string TermString = ";";
    TCmpObjSetType CompareObjects = AllCmpObjects;
    std::unique_ptr<TConnectionOptions> ConnectionOptions;
    std::unique_ptr<TIBServerOptions> IBServerOptions;
    TCompareRoleType CompareRole = crUnknownRole;
    TCustomSQLExec *SQLExec = nullptr;
    TLogNextLineEvent OnLogNextLine;
    TIdentQuoteType IdentQuote = iqAutoQuote;
    TAccept_ObjEvent OnAccept_Obj;

    // Kind lists, each sorted by key (the object's ObjKeyDef) and owning.
    TStringList Sch{true}, Dmn{true}, Udf{true}, Trg{true}, Prc{true}, Tbl{true}, Exc{true}, Gnr{true}, Idx{true},
        Viw{true}, Rol{true}, Gnt{true}, Ctr{true}, Prk{true}, Frk{true}, Unq{true}, Chk{true}, Ref{true},
        Cdf{true}, Rul{true}, Def{true}, Pkg{true}, Pbl{true}, Opr{true}, Opc{true}, Cnv{true}, Evt{true};

    TStringList MetaData;
    std::string CurrentSchema, CurrentSchemaPath;
    std::string DBDescription;
    TExtractFromType ExtractFrom = efUnknown;

    TDatabaseType GetDatabaseType() const { return fDatabaseType; }
    // Also sets the case rule of the kind lists: case-insensitive for
    // Sybase and SQL Server, case-sensitive otherwise.
    void SetDatabaseType(TDatabaseType Value);
    TCustomObjs *LinkedObjs() const { return fLinkedObjs; }
    void SetLinkedObjs(TCustomObjs *Value) { fLinkedObjs = Value; }
    TCustomObjs *ObjsMaster();
    TCustomObjs *ObjsTarget();
    std::string db_prefix() const;

    // Files an extracted object in the list of its kind; false when it was
    // not filed (rejected, unknown kind or key already present). Objects that
    // are not filed are freed when FreeNotAdded is set.
    bool AddObj(TDbObj *aObj, bool FreeNotAdded = true);
    // Files a grant or merges it into an existing one; returns the grant when
    // filed, nullptr when merged (the caller keeps the merged grant).
    TDbObj *AddGrant(TGntData *gntData);
    void SortGrants();
    void LinkDepend(TDbObj *d1Obj, TDbObj *d2Obj, const std::string &FldName = "", int aPosX = 0, int aPosY = 0);
    void RemoveDepend(TDbObj *aObj);
    void DoLogNextLine(const std::string &aText);
    int ODSMajorVersionOfTarget();

    // The kind list that files objects of this kind; nullptr for kinds that
    // belong to their owner (fields, parameters).
    TStringList *ListOfKind(TDbObject aKind);
    // Every kind list, in the order in which counterparts are matched.
    std::vector<TStringList *> MatchOrderLists();

    virtual void Clear();
    virtual void SetSourceDefinition() {}
    virtual void ExtractMetadata() {}
    virtual void ExtractMetadata(TStringList *aScript);

protected:
    TDatabaseType fDatabaseType = dbAbstract;
    TCustomObjs *fLinkedObjs = nullptr;
    std::vector<TStringList *> AllLists();
    bool Accepts(TDbObj *aObj);
};

class TObjs : public TCustomObjs {
public:
    explicit TObjs(TCustomDBStructure *aDBStructure = nullptr);
    std::string ClassName() const override { return "TObjs"; }

    std::unique_ptr<TScriptOptions> ScriptOptions;
    std::string MetadataSaveDir;

    // Lookups by key under the list's case rule; nullptr when absent.
    TDbObj *GetDomain(const std::string &aName) { return Find(Dmn, aName); }
    TDbObj *GetTable(const std::string &aName) { return Find(Tbl, aName); }
    TDbObj *GetView(const std::string &aName) { return Find(Viw, aName); }
    TDbObj *GetProcedure(const std::string &aName) { return Find(Prc, aName); }
    TDbObj *GetTrigger(const std::string &aName) { return Find(Trg, aName); }
    TDbObj *GetGenerator(const std::string &aName) { return Find(Gnr, aName); }
    TDbObj *GetException(const std::string &aName) { return Find(Exc, aName); }
    TDbObj *GetIndex(const std::string &aName) { return Find(Idx, aName); }
    TDbObj *GetFunction(const std::string &aName) { return Find(Udf, aName); }
    TDbObj *GetPackage(const std::string &aName) { return Find(Pkg, aName); }
    TDbObj *GetPublication(const std::string &aName) { return Find(Pbl, aName); }
    TDbObj *GetSchema(const std::string &aName) { return Find(Sch, aName); }
    TDbObj *GetOperator(const std::string &aName) { return Find(Opr, aName); }
    TDbObj *GetEvent(const std::string &aName) { return Find(Evt, aName); }
    TDbObj *GetConstraint(const std::string &aName) { return Find(Ctr, aName); }
    TDbObj *GetTableField(const std::string &aTable, const std::string &aField);
    TDbObj *GetViewField(const std::string &aView, const std::string &aField);
    TDbObj *GetProcParam(const std::string &aProc, const std::string &aParam);
    TDbObj *GetRole(const std::string &aName);
    TDbObj *GetLogin(const std::string &aName);
    TDbObj *GetUser(const std::string &aName);

    void SetSourceDefinition() override;
    void ExtractMetadata() override;
    using TCustomObjs::ExtractMetadata;
    void ExtractTable(TStringList *aScript, const std::string &aTableName, TCmpObjSetType aTableObjs,
                      bool aScriptHeader);

    static TDbObj *Find(const TStringList &aList, const std::string &aKey);
    static TDbObj *FindField(const TDbObj *aOwner, const std::string &aField);

private:
    void DumpHeader();
    void DumpObjects(const TStringList &aList, bool aRoutines);
    void DumpDescriptions(TDbObj *aObj);
};

class TCustomDBStructure : public TComponent {
public:
    TCustomDBStructure() = default;
    std::string ClassName() const override { return "TCustomDBStructure"; }

    TCustomExtract *Extractor = nullptr;
    std::string db_prefix;

    TCustomObjs *Objs() const { return fObjs.get(); }
    TDatabaseType GetDatabaseType() const { return fObjs ? fObjs->GetDatabaseType() : dbAbstract; }
    void SetDatabaseType(TDatabaseType Value) {
        if (fObjs)
            fObjs->SetDatabaseType(Value);
    }
    virtual void Clear();

protected:
    std::unique_ptr<TCustomObjs> fObjs;
    void Notification(TComponent *AComponent, TOperation Operation) override;
};

class TDBStructure : public TCustomDBStructure {
public:
    TDBStructure();
    std::string ClassName() const override { return "TDBStructure"; }

    TObjs *Metadata() const { return static_cast<TObjs *>(fObjs.get()); }
    TCompareRoleType CompareRole() const { return fObjs ? fObjs->CompareRole : crUnknownRole; }
};
