#include "dbcSQL_Exec.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dbcCompObj.h"
#include "dbcTextCodec.h"

namespace {

// Kinds whose acceptance makes the list an update script.
constexpr TSet<TStatType> UpdateKinds{stStatement, stProcedure, stTrigger, stDescription,
                                      stInsert,    stUpdate,    stDelete};
// Routine bodies: written inside a SET TERM block on Firebird.
constexpr TSet<TStatType> BodyKinds{stProcedure, stTrigger, stPackage};
// Kinds followed by their own terminator.
constexpr TSet<TStatType> OwnTermKinds{stConnect,  stCreateDb, stSet,       stStatement,
                                       stSetNames, stCharSet,  stSqlDialect};
// Kinds followed by the server family's terminator.
constexpr TSet<TStatType> DefaultTermKinds{stReconnect, stSetBlobFile, stInsert, stUpdate, stDelete};
// Kinds that carry a password in their text.
constexpr TSet<TStatType> PasswordKinds{stConnect, stCreateDb};
// Kinds followed by a COMMIT WORK line when the compare options ask for it.
constexpr TSet<TStatType> CommitKinds{stStatement, stProcedure, stTrigger, stDescription, stPackage};

const char *const SetTermBody = "SET TERM ^ ;\r\n";
const char *const SetTermPlain = "SET TERM ; ^\r\n";
const char *const PasswordMask = "'*****'";

std::string OperationSuffix(TDbOperation Operation) {
    switch (Operation) {
    case odbCreate:
        return ": create";
    case odbAlter:
        return ": alter";
    case odbDrop:
        return ": drop";
    case odbEmpty:
        return ": empty body";
    case odbRestore:
        return ": restore body";
    case odbEmptyCreate:
        return ": create empty";
    case odbEmptyDrop:
        return ": empty before drop";
    case odbDescription:
        return ": description";
    case odbInsert:
        return ": insert";
    case odbUpdate:
        return ": update";
    case odbDelete:
        return ": delete";
    default:
        return "";
    }
}

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Adds Piece to sList split at every CR LF pair, the part after the last pair
// included: a piece ending in a line break leaves an empty line after it.
void AddPiece(TStringList *sList, const std::string &Piece) {
    size_t from = 0;
    for (size_t at = Piece.find("\r\n"); at != std::string::npos; at = Piece.find("\r\n", from)) {
        sList->Add(Piece.substr(from, at - from));
        from = at + 2;
    }
    sList->Add(Piece.substr(from));
}

} // namespace

// ------------------------------------------------------------- TStatement

std::string TStatement::Caption() const {
    std::string caption = ObjType == dboField ? OwnName + " (" + ObjName + ")" + ": alter"
                                              : ObjName + OperationSuffix(Operation);
    if (caption.empty() && Text.Count() > 0)
        caption = Text[0];
    return caption;
}

std::string MaskPasswords(const std::string &aText) {
    static const std::string Keyword = "PASSWORD";
    const std::string upper = UpperCase(aText);
    std::string out;
    size_t copied = 0;
    size_t at = upper.find(Keyword);
    while (at != std::string::npos) {
        const size_t after = at + Keyword.size();
        size_t open = after;
        while (open < aText.size() && IsBlank(aText[open]))
            ++open;
        const bool isKeyword = (at == 0 || !IsIdentChar(aText[at - 1])) && open > after;
        if (!isKeyword || open >= aText.size() || aText[open] != '\'') {
            at = upper.find(Keyword, at + 1);
            continue;
        }
        // The value ends at the first single quote that is not doubled; an
        // unterminated value is masked to the end of the text.
        size_t close = open + 1;
        while (close < aText.size() &&
               !(aText[close] == '\'' && (close + 1 == aText.size() || aText[close + 1] != '\'')))
            close += aText[close] == '\'' ? 2 : 1;
        out += aText.substr(copied, open - copied) + PasswordMask;
        copied = std::min(close + 1, aText.size());
        at = upper.find(Keyword, copied);
    }
    return out + aText.substr(copied);
}

// --------------------------------------------------------- TCustomSQLExec

TCustomSQLExec::TCustomSQLExec() : fMsgManager(std::make_unique<TMsgManager>()) {}

TCustomSQLExec::~TCustomSQLExec() {
    TCustomSQLExec::Clear();
}

void TCustomSQLExec::SetStatements(int Index, TStatement *Statement) {
    auto &slot = fStatements.at(Index);
    (void)slot.release();
    slot.reset(Statement);
}

int TCustomSQLExec::IndexOf(const TStatement *st) const {
    for (int i = 0; i < StatementsCount(); ++i)
        if (fStatements[i].get() == st)
            return i;
    return -1;
}

void TCustomSQLExec::SelectAll(bool aSelect) {
    for (auto &st : fStatements)
        st->Select = aSelect;
}

void TCustomSQLExec::DoLogNextLine(const std::string &Text) {
    if (OnLogNextLine)
        OnLogNextLine(this, Text);
}

void TCustomSQLExec::DoProgressUpdate(int Value, int MaxValue) {
    if (OnProgressUpdate)
        OnProgressUpdate(this, Value, MaxValue);
}

void TCustomSQLExec::DoErrorMessage(const std::string &Text) {
    if (OnErrorMessage)
        OnErrorMessage(this, Text);
    else
        dbcShowMessage(Text);
    ++Errors;
}

void TCustomSQLExec::DoStatementAdd(TStatement *Statement, bool &Accept) {
    if (OnStatementAdd)
        OnStatementAdd(Statement, Accept);
}

void TCustomSQLExec::DoBeforeStatementExecute(int Index) {
    if (OnBeforeStatementExecute)
        OnBeforeStatementExecute(this, Index);
}

void TCustomSQLExec::DoAfterStatementExecute(int Index) {
    if (OnAfterStatementExecute)
        OnAfterStatementExecute(this, Index);
}

TStatement *TCustomSQLExec::CreateStatement() {
    TStatement *st = nullptr;
    if (OnStatementCreate)
        OnStatementCreate(this, st);
    return st ? st : new TStatement(this);
}

void TCustomSQLExec::LoadFromFile(const std::string &aFileName) {
    if (OnLoadScript) {
        ScriptFileName = aFileName;
        TStringList script;
        bool loaded = false; // the handler's verdict is not needed: whatever it filled is loaded
        OnLoadScript(this, aFileName, &script, loaded);
        LoadScript(&script);
        return;
    }
    ScriptFileName.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(aFileName, ec)) {
        DoErrorMessage("File not found: " + aFileName);
        return;
    }
    std::ifstream in(aFileName, std::ios::binary);
    if (!in)
        throw EDbcError("Cannot open file \"" + aFileName + "\"");
    ScriptFileName = aFileName;
    LoadFromStream(&in);
}

void TCustomSQLExec::LoadFromStream(std::istream *aStream) {
    TStringList script;
    if (aStream)
        script.SetText(dbcDecodeFileText(
            std::string(std::istreambuf_iterator<char>(*aStream), std::istreambuf_iterator<char>())));
    LoadScript(&script);
}

TStatement *TCustomSQLExec::Add(const std::string &aText, TStatType aTyp, const std::string &aObjName,
                                TDbObject aObjType, TDbOperation aOperation, const std::string &aOwnName,
                                const std::string &aTerm) {
    if (aText.empty() && aTyp != stComment)
        return nullptr;
    std::unique_ptr<TStatement> st(CreateStatement());
    st->Text.SetText(aText);
    st->Typ = aTyp;
    st->ObjName = aObjName;
    st->OwnName = aOwnName;
    st->ObjType = aObjType;
    st->Operation = aOperation;
    st->Len = st->Text.Count();
    if (!aTerm.empty())
        st->Term = aTerm;
    else if (aTyp != stComment)
        st->Term = DefaultTermString(DatabaseType());

    bool accept = true;
    DoStatementAdd(st.get(), accept);
    if (!accept)
        return nullptr;
    fLinesCount += st->Len + 1;
    if (UpdateKinds.Contains(aTyp))
        fIsUpdateScript = true;
    fStatements.push_back(std::move(st));
    return fStatements.back().get();
}

void TCustomSQLExec::Clear() {
    fStatements.clear();
    fLinesCount = 0;
    fIsUpdateScript = false;
}

void TCustomSQLExec::Delete(int Index) {
    fStatements.at(Index); // range check
    fStatements.erase(fStatements.begin() + Index);
}

bool TCustomSQLExec::ExecuteScript() {
    Errors = 0;
    return true;
}

void TCustomSQLExec::DoMsgErr(const std::string &aText, TObject *aObj) {
    DoErrorMessage(aText);
    fMsgManager->AddMsg(aText, mt_Err, aObj);
}

void TCustomSQLExec::DoMsgWrn(const std::string &aText, TObject *aObj) {
    DoLogNextLine("Warning: " + aText);
    fMsgManager->AddMsg(aText, mt_Wrn, aObj);
}

// --------------------------------------------------------------- TSQLExec

TSQLExec::TSQLExec()
    : fConnectionOptions(std::make_unique<TConnectionOptions>()),
      fIBServerOptions(std::make_unique<TIBSQLExecOptions>()),
      fMSSQLServerOptions(std::make_unique<TMSSQLServerOptions>()),
      fMySQLServerOptions(std::make_unique<TMySQLServerOptions>()),
      fASAServerOptions(std::make_unique<TASAServerOptions>()),
      fASEServerOptions(std::make_unique<TASEServerOptions>()),
      fOracleServerOptions(std::make_unique<TOracleServerOptions>()),
      fPGSQLServerOptions(std::make_unique<TPGSQLServerOptions>()),
      fDB2ServerOptions(std::make_unique<TDB2ServerOptions>()) {}

TSQLExec::~TSQLExec() = default;

void TSQLExec::SetConnectionOptions(const TConnectionOptions *Value) {
    fConnectionOptions->Assign(Value);
}

void TSQLExec::SetIBServerOptions(const TIBServerOptions *Value) {
    fIBServerOptions->Assign(Value);
}
void TSQLExec::SetMSSQLServerOptions(const TMSSQLServerOptions *Value) {
    fMSSQLServerOptions->Assign(Value);
}
void TSQLExec::SetMySQLServerOptions(const TMySQLServerOptions *Value) {
    fMySQLServerOptions->Assign(Value);
}
void TSQLExec::SetASAServerOptions(const TASAServerOptions *Value) {
    fASAServerOptions->Assign(Value);
}
void TSQLExec::SetASEServerOptions(const TASEServerOptions *Value) {
    fASEServerOptions->Assign(Value);
}
void TSQLExec::SetOracleServerOptions(const TOracleServerOptions *Value) {
    fOracleServerOptions->Assign(Value);
}
void TSQLExec::SetPGSQLServerOptions(const TPGSQLServerOptions *Value) {
    fPGSQLServerOptions->Assign(Value);
}
void TSQLExec::SetDB2ServerOptions(const TDB2ServerOptions *Value) {
    fDB2ServerOptions->Assign(Value);
}

void TSQLExec::DoErrorMessage(const std::string &Text) {
    if (fCurrentStatement)
        fCurrentStatement->ErrMsg = Text;
    TCustomSQLExec::DoErrorMessage(Text);
}

TStatement *TSQLExec::AddComment(const std::string &Comment) {
    return Add(Comment, stComment, "/*  */", dboUnknown, odbComment);
}

void TSQLExec::AddReConnect() {
    if (DatabaseType() != dbInterBase)
        return;
    if (fIBServerOptions->IBCompareOptions()->UseRECONNECT) {
        Add("RECONNECT", stReconnect);
        return;
    }
    const std::string connect = fIBServerOptions->ConnectDatabaseDef(fConnectionOptions.get());
    if (!connect.empty())
        Add(connect, stConnect);
}

void TSQLExec::Clear() {
    fConnectionOptions->Clear();
    fIBServerOptions->Clear();
    fMSSQLServerOptions->Clear();
    fMySQLServerOptions->Clear();
    fASAServerOptions->Clear();
    fASEServerOptions->Clear();
    fOracleServerOptions->Clear();
    fPGSQLServerOptions->Clear();
    fDB2ServerOptions->Clear();
    fCurrentStatement = nullptr;
    TCustomSQLExec::Clear();
}

void TSQLExec::Delete(int Index) {
    if (Statements(Index) == fCurrentStatement)
        fCurrentStatement = nullptr;
    TCustomSQLExec::Delete(Index);
}

void TSQLExec::Add_Commit() {
    if (DatabaseType() == dbSybaseASA)
        Add(std::string("Commit Work") + sLineBreak + "go", st_Commit, "Commit Work", dboUnknown, odbCommit);
    else
        Add("COMMIT WORK;", st_Commit, "COMMIT WORK", dboUnknown, odbCommit);
}

std::string TSQLExec::StatementScriptText(const TStatement *st) const {
    const TDatabaseType dbType = DatabaseType();
    const std::string term = DefaultTermString(dbType);
    const std::string text = Trim(st->Text.Text());
    std::string script;
    if (BodyKinds.Contains(st->Typ) ||
        (st->Typ == stStatement && st->ObjType == dboPackage && st->Operation == odbCreate)) {
        // A body keeps its own layout; its terminator stands on a line of its own.
        if (dbType == dbInterBase)
            script = st->Text.Text() + "^" + sLineBreak;
        else if (dbType == dbOracle)
            script = st->Text.Text() + "/" + sLineBreak;
        else
            script = text + term;
    } else if (st->Typ == stDescription)
        script = text + ";" + sLineBreak;
    else if (st->ObjType == dboView) {
        // A multi-line view text gets its terminator on a line of its own.
        if (dbType == dbInterBase && st->Text.Count() == 1)
            script = text + term;
        else
            script = text + sLineBreak + term;
    } else if (OwnTermKinds.Contains(st->Typ))
        script = text + st->Term;
    else if (DefaultTermKinds.Contains(st->Typ))
        script = text + term;
    else
        script = text;
    // Rendered scripts are shown and saved: they never hold a password.
    return PasswordKinds.Contains(st->Typ) ? MaskPasswords(script) : script;
}

void TSQLExec::GetScript(TStringList *sList, bool LineReNumber) {
    const bool interBase = DatabaseType() == dbInterBase;
    const bool generateCommit = interBase && fIBServerOptions->IBCompareOptions()->GenerateCOMMIT;
    fLinesCount = sList->Count();
    bool inBody = false;
    sList->BeginUpdate();
    for (int i = 0; i < StatementsCount(); ++i) {
        TStatement *st = Statements(i);
        if (LineReNumber)
            st->Line = sList->Count();
        if (st->Disabled)
            continue;

        const bool isBody = BodyKinds.Contains(st->Typ);
        if (isBody != inBody && (isBody || st->Typ != stComment)) {
            // Comments between routine bodies leave the SET TERM block open.
            inBody = isBody;
            if (interBase)
                AddPiece(sList, inBody ? SetTermBody : SetTermPlain);
            if (LineReNumber)
                st->Line = sList->Count();
        }

        AddPiece(sList, StatementScriptText(st));
        if (generateCommit && CommitKinds.Contains(st->Typ))
            sList->Add(inBody ? "COMMIT WORK ^" : "COMMIT WORK;");
    }
    if (interBase && inBody)
        AddPiece(sList, SetTermPlain);
    sList->EndUpdate();
}

TStatement *TCustomSQLExec::AddDescription(TDbObj *dbObj) {
    if (!dbObj)
        return nullptr;
    std::string owner;
    if (dbObj->ObjType == dboField || dbObj->ObjType == dboParam) {
        TDbObj *o = dbObj->GetOwnerObj();
        if (o && (o->ObjType == dboTable || o->ObjType == dboView || o->ObjType == dboProcedure))
            owner = o->ObjName();
    }
    TStatement *st = Add(dbObj->DescriptionDef(), stDescription, dbObj->ObjName(), dbObj->ObjType,
                         odbDescription, owner);
    if (st)
        st->Description = dbObj->Description;
    return st;
}
