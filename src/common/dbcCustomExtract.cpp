/*
 * Base for database extractors. It attaches to a structure, registers itself as that structure's
 * extractor and installs a filter on its object list, so objects added to the list are checked
 * through AcceptObj. It forwards progress, debug, error and log events to optional handlers. It
 * accepts or rejects names by exclude and include patterns and by the structure's db_prefix.
 * AddObj passes accepted objects to the structure and deletes rejected ones.
 */
#include "dbcCustomExtract.h"

#include "dbcDBStructure.h"

TCustomExtract::TCustomExtract() : fMsgManager(std::make_unique<TMsgManager>()) {}

// Detaching here means the structure no longer holds a callback into a destroyed extractor.
TCustomExtract::~TCustomExtract() { SetDBStructure(nullptr); }

void TCustomExtract::SetDBStructure(TCustomDBStructure *Value) {
    // The registration is undone only when this extractor is still the registered one and the
    // structure actually changes. Setting the same structure again keeps it.
    if (fDBStructure && fDBStructure->Extractor == this && fDBStructure != Value) {
        fDBStructure->Extractor = nullptr;
        if (fDBStructure->Objs())
            fDBStructure->Objs()->OnAccept_Obj = nullptr;
    }
    if (fDBStructure && fDBStructure != Value)
        fDBStructure->RemoveFreeNotification(this);
    fDBStructure = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    Value->Extractor = this;
    if (Value->Objs())
        Value->Objs()->OnAccept_Obj = [this](TObject *, TDbObj *aObj, bool &Accept) { Accept = AcceptObj(aObj); };
}

// The structure is being freed elsewhere, so only the pointer is forgotten and the structure is
// not touched.
void TCustomExtract::Notification(TComponent *AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == fDBStructure)
        fDBStructure = nullptr;
}

namespace {
void CopyTrimmed(const TStringList &From, TStringList &To) {
    // Trimming the whole text removes leading and trailing blank lines before the list is rebuilt.
    To.SetText(Trim(From.Text()));
}
} // namespace

void TCustomExtract::SetIncludeObjsNames(const TStringList &Value) { CopyTrimmed(Value, fIncludeObjsNames); }
void TCustomExtract::SetExcludeObjsNames(const TStringList &Value) { CopyTrimmed(Value, fExcludeObjsNames); }

void TCustomExtract::DoProgressUpdate(int Value, int MaxValue) {
    if (OnProgressUpdate)
        OnProgressUpdate(this, Value, MaxValue);
}

void TCustomExtract::DoProgressUpdateEx(bool Detailed, const std::string &aText, int Value, int MaxValue) {
    if (OnProgressUpdateEx)
        OnProgressUpdateEx(this, Detailed, aText, Value, MaxValue);
}

void TCustomExtract::DoDebugMessage(const std::string &aText) {
    if (OnDebugMessage)
        OnDebugMessage(this, aText);
}

// The error is shown either by the handler or by dbcShowMessage, and it is recorded in the message
// manager in both cases.
void TCustomExtract::DoErrorMessage(const std::string &ErrMsg) {
    if (OnErrorMessage)
        OnErrorMessage(this, ErrMsg);
    else
        dbcShowMessage(ErrMsg);
    fMsgManager->AddMsg(ErrMsg, mt_Err, nullptr);
}

void TCustomExtract::DoLogNextLine(const std::string &aText) {
    if (OnLogNextLine)
        OnLogNextLine(this, aText);
}

bool TCustomExtract::ExtractDatabase() {
    // The base only resets the messages and reports failure.
    fMsgManager->Clear();
    return false;
}

// The extractor takes ownership. A rejected object, or any object when there is no structure or
// object list, is deleted, so the caller must not use the pointer afterwards.
void TCustomExtract::AddObj(TDbObj *aObj) {
    if (!aObj)
        return;
    if (!fDBStructure || !fDBStructure->Objs() || !AcceptObjName(aObj->ObjName(), aObj->ObjType)) {
        delete aObj;
        return;
    }
    fDBStructure->Objs()->AddObj(aObj, true);
}

// "EMP%" and "EMP*" match "EMPLOYEE" as a prefix, and "%_LOG" matches "AUDIT_LOG" as a suffix.
// "A%B", "EMP" with no wildcard, and "%" alone all give false.
bool TCustomExtract::MatchPattern(const std::string &aName, const std::string &aPattern) {
    if (aPattern.empty())
        return false;
    std::string p = aPattern;
    size_t star = p.find('*');
    if (star != std::string::npos)
        p[star] = '%';
    size_t count = 0;
    for (char c : p)
        count += (c == '%' || c == '*');
    // The count also includes any '*' left after the first one was replaced, so "A**" is rejected.
    if (count != 1 || p.size() < 2)
        return false;
    if (p.back() == '%')
        return StartsStr(p.substr(0, p.size() - 1), aName);
    if (p.front() == '%')
        return EndsStr(p.substr(1), aName);
    return false;
}

bool TCustomExtract::MatchesAny(const std::string &aName, const TStringList &aPatterns) const {
    for (int i = 0; i < aPatterns.Count(); ++i)
        if (MatchPattern(aName, aPatterns[i]))
            return true;
    return false;
}

bool TCustomExtract::AcceptObjName(const std::string &aObjName, TDbObject aObjType) {
    // Exclusion wins over inclusion, and an empty include list admits every name that is not
    // excluded.
    bool accept = !MatchesAny(aObjName, fExcludeObjsNames) &&
                  (fIncludeObjsNames.IsEmpty() || MatchesAny(aObjName, fIncludeObjsNames));
    std::string prefix = fDBStructure ? fDBStructure->db_prefix : std::string();
    // The prefix applies only to these kinds. For example, with prefix "APP_", a table named "EMP"
    // is rejected.
    if (accept && !prefix.empty()) {
        switch (aObjType) {
        case dboTable:
        case dboProcedure:
        case dboFunction:
        case dboException:
        case dboDomain:
        case dboView:
        case dboGenerator:
        case dboEvent:
            accept = StartsStr(prefix, aObjName);
            break;
        default:
            break;
        }
    }
    // The handler can override the result.
    if (OnAcceptObj)
        OnAcceptObj(this, aObjName, aObjType, accept);
    return accept;
}

bool TCustomExtract::AcceptObj(TDbObj *aObj) {
    // A handler, when set, decides alone.
    if (OnAccept_Obj) {
        bool accept = true;
        OnAccept_Obj(this, aObj, accept);
        return accept;
    }
    // Indexes and constraints follow their table.
    if (aObj->ObjType == dboIndex || aObj->ObjType == dboExprIndex || IsConstraintKind(aObj->ObjType))
        return AcceptObjName(aObj->GetOwnName(), dboTable);
    switch (aObj->ObjType) {
    case dboDomain:
    case dboFunction:
    case dboGenerator:
    case dboTable:
    case dboView:
    case dboTrigger:
    case dboProcedure:
    case dboException:
    case dboDefault:
    case dboRule:
    case dboPackage:
    case dboRole:
    case dboPublication:
    case dboSchema:
    case dboOperator:
    case dboOperatorClass:
    case dboConversion:
    case dboEvent:
        return AcceptObjName(aObj->ObjName(), aObj->ObjType);
    default:
        // Kinds not listed are always accepted.
        return true;
    }
}
