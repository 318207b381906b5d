// The messages of a component's last run (information, warnings, errors) in
// order of arrival, with the object, script file or position they concern.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dbcClasses.h"

enum TMsgType { mt_Inf, mt_Wrn, mt_Err };

// One message.
class TMsgData : public TPersistent {
public:
    std::string Msg;
    TMsgType MsgType = mt_Inf;
    std::string FileName; // script file of a script message
    int PosX = 0, PosY = 0;
    TObject *Obj = nullptr; // the object or statement concerned; not owned

    std::string ClassName() const override { return "TMsgData"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
};

class TMsgManager : public TObject {
public:
    using TMessages = std::vector<std::unique_ptr<TMsgData>>;

    TMsgManager() = default;
    TMsgManager(const TMsgManager &) = delete;
    TMsgManager &operator=(const TMsgManager &) = delete;
    std::string ClassName() const override { return "TMsgManager"; }

    const TMessages &Messages() const { return fMessages; }

    void Clear() { fMessages.clear(); }
    void AddMsg(const std::string &aMsg, TMsgType aMsgType, TObject *aObj = nullptr);
    void AddScriptMsg(const std::string &aMsg, const std::string &aFileName, int aPosX, int aPosY,
                      TMsgType aMsgType);
    void AddObjMsg(const std::string &aMsg, TObject *aObj, int aPosX, int aPosY, TMsgType aMsgType);
    // Appends a copy of every message of aMsgMngr, in its order. The copies
    // share the object references. Copying a manager into itself appends one
    // copy of what it held before the call.
    void CopyFrom(const TMsgManager *aMsgMngr);

    bool IsErr() const { return ErrCount() > 0; }
    bool IsWrn() const { return WrnCount() > 0; }
    bool IsInf() const { return InfCount() > 0; }
    bool IsMsg() const { return !fMessages.empty(); }

    int ErrCount() const { return CountOf(mt_Err); }
    int WrnCount() const { return CountOf(mt_Wrn); }
    int InfCount() const { return CountOf(mt_Inf); }
    int MsgCount() const { return static_cast<int>(fMessages.size()); }

    // The error texts in order, one per line, without a trailing line break.
    std::string ErrSummary() const;

private:
    TMessages fMessages;

    TMsgData &Append(const std::string &aMsg, TMsgType aMsgType);
    int CountOf(TMsgType aMsgType) const;
};
