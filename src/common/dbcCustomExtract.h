// The base of every extractor: the structure it fills, the object groups it
// reads, the include and exclude name filters, the accept decisions, its
// messages and the events through which progress, log lines and errors reach
// the host.
#pragma once

#include <memory>
#include <string>

#include "dbcMsgMngr.h"
#include "dbcTypes.h"

class TCustomDBStructure;
class TDbObj;

class TCustomExtract : public TComponent {
public:
    TCustomExtract();
    ~TCustomExtract() override;
    std::string ClassName() const override { return "TCustomExtract"; }

    TCmpObjSetType ExtractObjects = AllCmpObjects;
    bool ShowFullLog = true;
    int ProgressMax = 0, ProgressValue = 0;

    TProgressUpdateEvent OnProgressUpdate;
    TProgressUpdateExEvent OnProgressUpdateEx;
    TLogNextLineEvent OnLogNextLine;
    TErrorMessageEvent OnErrorMessage;
    TLogNextLineEvent OnDebugMessage;
    TAcceptObjEvent OnAcceptObj;
    TAccept_ObjEvent OnAccept_Obj;

    TDatabaseType DatabaseType() const { return fDatabaseType; }
    TCustomDBStructure *DBStructure() const { return fDBStructure; }
    virtual void SetDBStructure(TCustomDBStructure *Value);
    const TStringList &IncludeObjsNames() const { return fIncludeObjsNames; }
    const TStringList &ExcludeObjsNames() const { return fExcludeObjsNames; }
    // Copy the given list's whole text, trimmed at both ends.
    void SetIncludeObjsNames(const TStringList &Value);
    void SetExcludeObjsNames(const TStringList &Value);
    TMsgManager *MsgManager() const { return fMsgManager.get(); }

    virtual void DoProgressUpdate(int Value, int MaxValue);
    virtual void DoProgressUpdateEx(bool Detailed, const std::string &aText, int Value, int MaxValue);
    virtual void DoDebugMessage(const std::string &aText);
    virtual void DoErrorMessage(const std::string &ErrMsg);
    void DoLogNextLine(const std::string &aText);
    // Base: clears the messages and returns false; concrete extractors call
    // it first, then do their work and return true on success.
    virtual bool ExtractDatabase();

    // Files the object in the structure when the name rule accepts it;
    // otherwise frees it.
    void AddObj(TDbObj *aObj);
    // Include/exclude patterns, the db_prefix rule, then OnAcceptObj.
    bool AcceptObjName(const std::string &aObjName, TDbObject aObjType);
    // The extractor's answer for one object (OnAccept_Obj alone, when set).
    bool AcceptObj(TDbObj *aObj);

    // "ABC%" matches names beginning with ABC, "%ABC" names ending with it;
    // "*" stands for "%". Other shapes match nothing.
    static bool MatchPattern(const std::string &aName, const std::string &aPattern);

protected:
    TDatabaseType fDatabaseType = dbAbstract;
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    TCustomDBStructure *fDBStructure = nullptr;
    TStringList fIncludeObjsNames, fExcludeObjsNames;
    std::unique_ptr<TMsgManager> fMsgManager;
    bool MatchesAny(const std::string &aName, const TStringList &aPatterns) const;
};
