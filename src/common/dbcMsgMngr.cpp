/*
 * Keeps a run's messages as owned TMsgData records in arrival order. Each Add method goes through
 * Append, which creates the record and returns a reference so the caller can fill in the object,
 * file or position it concerns. Counts and the error summary are worked out by walking the whole
 * list on every call, so they always match the current contents.
 */
#include "dbcMsgMngr.h"

#include <algorithm>

#include "dbcTypes.h"

void TMsgData::Assign(const TPersistent *Source) {
    dbcAssignSameClass(*this, Source);
}
void TMsgData::AssignTo(TPersistent *Dest) const {
    dbcAssignToSameClass(*this, Dest);
}

// The reference stays valid after later appends: the vector holds pointers, so growing it moves
// the pointers and not the records.
TMsgData &TMsgManager::Append(const std::string &aMsg, TMsgType aMsgType) {
    auto Data = std::make_unique<TMsgData>();
    Data->Msg = aMsg;
    Data->MsgType = aMsgType;
    fMessages.push_back(std::move(Data));
    return *fMessages.back();
}

void TMsgManager::AddMsg(const std::string &aMsg, TMsgType aMsgType, TObject *aObj) {
    Append(aMsg, aMsgType).Obj = aObj;
}

void TMsgManager::AddScriptMsg(const std::string &aMsg, const std::string &aFileName, int aPosX, int aPosY,
                               TMsgType aMsgType) {
    TMsgData &Data = Append(aMsg, aMsgType);
    Data.FileName = aFileName;
    Data.PosX = aPosX;
    Data.PosY = aPosY;
}

void TMsgManager::AddObjMsg(const std::string &aMsg, TObject *aObj, int aPosX, int aPosY, TMsgType aMsgType) {
    TMsgData &Data = Append(aMsg, aMsgType);
    Data.Obj = aObj;
    Data.PosX = aPosX;
    Data.PosY = aPosY;
}

// Each copy is built by TMsgData's copy constructor. Reserving first means the appends in the loop
// never reallocate.
void TMsgManager::CopyFrom(const TMsgManager *aMsgMngr) {
    if (!aMsgMngr)
        return;
    // Counted first: copying into itself must not walk into its own copies.
    const size_t Count = aMsgMngr->fMessages.size();
    fMessages.reserve(fMessages.size() + Count);
    for (size_t i = 0; i < Count; ++i)
        fMessages.push_back(std::make_unique<TMsgData>(*aMsgMngr->fMessages[i]));
}

// Walks the whole list on each call, and IsErr, IsWrn and IsInf call it again every time.
int TMsgManager::CountOf(TMsgType aMsgType) const {
    return static_cast<int>(std::count_if(fMessages.begin(), fMessages.end(), [aMsgType](const auto &Data) {
        return Data->MsgType == aMsgType;
    }));
}

// First keeps the separator away from the front. Errors "a" and "b" give "a", a line break, then
// "b"; with no errors the result is empty.
std::string TMsgManager::ErrSummary() const {
    std::string Result;
    bool First = true;
    for (const auto &Data : fMessages) {
        if (Data->MsgType != mt_Err)
            continue;
        if (!First)
            Result += sLineBreak;
        Result += Data->Msg;
        First = false;
    }
    return Result;
}
