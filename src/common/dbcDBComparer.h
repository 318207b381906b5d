// The comparer: runs the two extractors, pairs master and target objects,
// writes the script header and walks the object kinds in a fixed sequence of
// compare steps, so that the statement list makes the target look like the
// master.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dbcDBOptions.h"
#include "dbcMsgMngr.h"
#include "dbcTypes.h"

class TCustomDBStructure;
class TCustomExtract;
class TDbObj;
class TCustomObjs;
class TObjs;
class TCustomSQLExec;

class TCustomDBComparer : public TComponent, public TOtherServerOptionSets {
public:
    TCustomDBComparer();
    ~TCustomDBComparer() override;
    std::string ClassName() const override { return "TCustomDBComparer"; }

    TLogNextLineEvent OnLogNextLine;
    TProgressUpdateEvent OnProgressUpdate;
    TErrorMessageEvent OnErrorMessage;
    int ProgressMax = 0, ProgressValue = 0;

    TDatabaseType DatabaseType = dbAbstract;
    TCmpObjSetType CompareObjects = AllCmpObjects;
    TStringList WrnScript;
    std::unique_ptr<TConnectionOptions> ConnectionOptions;
    std::unique_ptr<TIBComparerOptions> IBServerOptions;
    bool AllowExtractMaster = true, AllowExtractTarget = true, AllowCompare = true;
    TdbcEncode Encode = encDefault;

    // The assigned script component, else the internal one.
    TCustomSQLExec *SQLExec();
    void SetSQLExec(TCustomSQLExec *Value);
    TCustomDBStructure *DBStructureMaster() const { return fDBStructureMaster; }
    TCustomDBStructure *DBStructureTarget() const { return fDBStructureTarget; }
    void SetDBStructureMaster(TCustomDBStructure *Value);
    void SetDBStructureTarget(TCustomDBStructure *Value);
    TCustomExtract *ExtractorMaster() const;
    TCustomExtract *ExtractorTarget() const;
    bool GetShowFullLog() const { return fShowFullLog; }
    void SetShowFullLog(bool Value);
    // Containers of the two structures; nullptr when a structure is missing.
    TObjs *MObjs() const;
    TObjs *TgtObjs() const;

    // The comparer's own generation, which the compare steps decide by.
    TIBSQLServerVersionType ServerVersion() const { return IBServerOptions->SQLServerVersion; }
    TIBCompareOptions *CompareOptions() const { return IBServerOptions->IBCompareOptions(); }

    std::string QuoteIdent(const std::string &Ident) const;
    void DoLogNextLine(const std::string &LogLine);
    void DoErrorMessage(const std::string &ErrText);
    void DoProgressUpdate(int Value, int MaxValue);

    virtual bool ExtractDatabases() { return false; }
    virtual void CompareDatabases() {}
    virtual void ExtractAndCompareDatabases();

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    std::unique_ptr<TCustomSQLExec> fInternalSQLExec;
    TCustomSQLExec *fSQLExec = nullptr;
    TCustomDBStructure *fDBStructureMaster = nullptr, *fDBStructureTarget = nullptr;
    bool fShowFullLog = true;
    void LinkStructures();
    void AttachStructure(TCustomDBStructure *&aSlot, TCustomDBStructure *Value, TCompareRoleType aRole);
};

using TComparerEvent = std::function<void(TObject *Sender)>;

class TDBComparer : public TCustomDBComparer {
public:
    TDBComparer();
    std::string ClassName() const override { return "TDBComparer"; }

    TMsgManager *MsgManager() const { return fMsgManager.get(); }
    TComparerEvent OnBeforeExtract, OnAfterExtract, OnBeforeExtractTarget, OnAfterExtractTarget,
        OnBeforeExtractMaster, OnAfterExtractMaster, OnBeforeCompare, OnAfterCompare;

    bool ExtractDatabases() override;
    void CompareDatabases() override;
    virtual void AddScriptHeader();

    // Match counterparts, normalise view check options, store source
    // definitions and reset the ordering state.
    void PrepareStructures();
    // Changes the database's default character set when asked to compare it.
    void AddDatabaseCharSet();

private:
    std::unique_ptr<TMsgManager> fMsgManager;
    void Raise(const TComparerEvent &aEvent) {
        if (aEvent)
            aEvent(this);
    }
    bool CheckSide(TCustomExtract *aExtractor, TCustomDBStructure *aStructure, const char *aExtractorName,
                   const char *aStructureName);
    void PrepareExtractor(TCustomExtract *aExtractor, TCustomDBStructure *aStructure);
    void MatchCounterparts(TCustomObjs *aFrom, TCustomObjs *aTo);
    void NormaliseViewCheckOptions();
    void ResetOrderingState();
};

// A section of the script written by one compare step: its comment comes
// before the first object the step handles, an empty line after the last.
class TScriptSection {
public:
    TScriptSection(TCustomSQLExec *aSQLExec, const std::string &aCaption, bool aCloseWithEmptyLine = true);
    ~TScriptSection();
    // Writes the section comment the first time it is called.
    void Open();
    bool Opened() const { return fOpened; }

private:
    TCustomSQLExec *fSQLExec;
    std::string fCaption;
    bool fCloseWithEmptyLine;
    bool fOpened = false;
};

// "/* text */", or the text itself when it already carries the marks.
std::string SectionComment(const std::string &aText);

// Whether the comparison takes in descriptions (coDescription).
bool DescriptionsCompared(const TCustomDBComparer *c);

// A target object the master lacks: compared, without a counterpart and
// present in the target.
bool IsSurplus(const TDbObj *aObj);

// The drop step of a kind whose surplus objects simply go with their
// dependants: under one section with aCaption, each one's DropDependDef.
void DropSurplusObjs(TDBComparer *c, const TStringList &aTarget, const std::string &aCaption);
