// The base of every metadata object (TDbObj) and the dependency link
// (TDependObj): names, kind, description, the links to what an object uses
// and what uses it, the "exists in the database being updated" mark that
// orders create and drop statements, identifier quoting, and the generic
// create, drop and description statements.
#pragma once

#include <memory>
#include <string>

#include "dbcDBOptions.h"
#include "dbcTypes.h"

class TCustomObjs;
class TCustomSQLExec;

class TDbObj : public TObject {
public:
    explicit TDbObj(TCustomObjs *aObjs = nullptr);
    ~TDbObj() override;
    TDbObj(const TDbObj &) = delete;
    TDbObj &operator=(const TDbObj &) = delete;
    std::string ClassName() const override { return "TDbObj"; }

    // Fields, in the design's order.
    TDbObj *RefObj = nullptr;       // counterpart in the other structure
    TStringList CompRules{true};    // rule objects attached by the comparer
    TStringList PumpRules{true};
    std::string Description;
    TCustomObjs *Objs = nullptr;    // owning container
    TStringList UseIn{true};        // TDependObj links to the users of this object
    TStringList UseOf{true};        // TDependObj links to what this object uses
    std::string SourceDefinition;
    std::string CurrentDefinition;
    std::string Body;
    int ImageIndex = -1;
    TDbObject ObjType = dboUnknown;
    std::string SysName;
    int ObjID = 0;
    std::string Text;
    int Line = 0;
    std::string OwnUser;
    std::string SchemaPath;
    bool MsQuotedIdent = false, MsAnsiNulls = false;
    bool CompExclude = false;

    // Name and schema: on SQL Server the value is upper-cased unless its
    // compare options ask for case-sensitive identifiers.
    const std::string &ObjName() const { return fObjName; }
    void SetObjName(const std::string &Value);
    const std::string &Schema() const { return fSchema; }
    void SetSchema(const std::string &Value);

    // Derived names.
    std::string ShortObjName() const;
    std::string RefObjName() const;
    std::string ObjFullName() const;
    std::string Caption() const { return GetCaption(); }
    std::string ObjKeyDef() const { return GetObjKeyDef(); }

    // Context reached through the container.
    TDatabaseType DatabaseType() const;
    TIBServerOptions *IBserverOptions() const;
    TCmpObjSetType CompareObjects() const;
    TCustomSQLExec *SQLExec() const;
    TUpdateDescriptionType UpdateDescriptionMode() const;
    std::string db_prefix() const;
    // Generation the object's own texts are written for (the container's).
    TIBSQLServerVersionType ServerVersion() const;
    int SQLDialect() const;

    // Virtual operations, in the design's slot order.
    virtual bool GetObjCreated() const { return fObjCreated; }
    virtual void SetObjCreated(bool Value);
    virtual std::string GetCaption() const;
    virtual int GetImageIndex() const { return ImageIndex; }
    virtual std::string GetObjKeyDef() const;
    virtual std::string Def() const { return ""; }
    virtual std::string CompareDef() const;
    virtual void CreateDependDef();
    virtual void DropDependDef();
    virtual void DoBeforeDrop();
    virtual void DoAfterDrop();
    virtual void DoBeforeCreate();
    virtual void DoAfterCreate();
    virtual std::string CreateDef();
    virtual std::string DropDef() const;
    virtual std::string AlterDef() const { return "/* Alter <...> */"; }
    virtual std::string SourceDef() const;
    virtual std::string GenComment(const std::string &aComment) const;
    virtual std::string QuoteIdent(const std::string &Ident) const;
    virtual std::string DescriptionDef() const;

    // Hooks through which the kinds take part in the generic ordering; the
    // base answers for an object that has none of these traits.
    // Owner (table, view or procedure) of a field or parameter, table of an
    // index, constraint or trigger.
    virtual std::string GetOwnName() const { return ""; }
    virtual TDbObj *GetOwnerObj() const { return nullptr; }
    // Columns of tables and views.
    virtual TStringList *GetFieldList() const { return nullptr; }
    // Parameters of procedures.
    virtual TStringList *GetInParams() const { return nullptr; }
    virtual TStringList *GetOutParams() const { return nullptr; }
    // Tables: leave computed columns out of the next CREATE.
    virtual bool GetSkipComputed() const { return false; }
    virtual void SetSkipComputed(bool) {}
    // Routines: the body that does nothing, the definition with that body,
    // and the mark that the real body must be put back later.
    virtual std::string GetEmptyBody() const { return ""; }
    virtual std::string EmptyBodyDef() const { return ""; }
    virtual void SetRestoreBody(bool) {}
    // Triggers: remember the body a create statement was written with.
    virtual void RememberCreateBody() {}
    // Views: marked to be dropped and created again.
    virtual void SetReCreate(bool) {}
    virtual bool GetReCreate() const { return false; }
    // Tables: mark that the column positions must be written again.
    virtual void SetUpdateFieldPosition(bool) {}

    // True when some active UseIn link leads to another object that exists.
    bool UseInActive() const;
    // True when some active UseOf link leads to another object that does not exist yet.
    bool UseOfActive() const;

    bool IsComputedField() const { return ObjType == dboField && !Body.empty(); }
    bool IsRoutine() const { return ObjType == dboProcedure || ObjType == dboTrigger; }
    // Empties the body of an existing routine so that what it uses can change
    // (the master's routine of the same name is marked for restoring).
    void EmptyRoutineBody();

protected:
    // Adds a statement to the container's script component; nothing without one.
    TStatement *AddStatement(const std::string &aText, TStatType aTyp, const std::string &aObjName,
                             TDbObject aObjType, TDbOperation aOperation, const std::string &aOwnName = "");
    void AddDescriptionStatement(TDbObj *aObj);
    // Creates what the link leads to, when it is not yet there.
    static void CreateIfMissing(TDbObj *O);
    // Master structure's object of the same kind and key, for routines.
    TDbObj *MasterRoutine() const;

private:
    std::string fObjName, fSchema;
    bool fObjCreated = true;
    void CreateUsedTable(TDbObj *O, class TDependObj *link);
    bool UsesComputedFieldOf(const TDbObj *aTable) const;
};

// One directed dependency link.
class TDependObj : public TDbObj {
public:
    explicit TDependObj(TCustomObjs *aObjs = nullptr) : TDbObj(aObjs) { ObjType = dboDepend; }
    std::string ClassName() const override { return "TDependObj"; }

    std::string ObjField;
    TDbObj *Obj = nullptr;
    bool Active = true;
    bool Computed = false;
    TDbObj *tblObj = nullptr;
    TDbObj *viwObj = nullptr;
    int PosX = 0, PosY = 0;

    std::string GetCaption() const override;
};

// Link of a dependency list at an index.
inline TDependObj *DependAt(const TStringList &l, int i) { return l.ObjectAs<TDependObj>(i); }
