/*
 * Builds, renders and runs a list of script statements. TCustomSQLExec owns the statements and a
 * message manager and passes events to optional handlers. TSQLExec adds the connection options,
 * rendering with terminators and SET TERM blocks, and execution. A run creates one query, sends
 * each enabled statement through ExecStatement by kind, and counts errors through DoErrorMessage.
 * FinishRun then commits, drops the query and the blob file, and disconnects if the run was the
 * one that connected. fCurrentStatement marks the running statement, so error texts land in its
 * ErrMsg.
 */
#include "dbcSQL_Exec.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "dbcCompObj.h"
#include "dbcFields.h"
#include "dbcIBKeywords.h"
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

// Opens a routine-body block: inside it statements end with ^, so the semicolons within a body are
// not read as terminators. The second line closes the block again.
const char *const SetTermBody = "SET TERM ^ ;\r\n";
const char *const SetTermPlain = "SET TERM ; ^\r\n";
// Stands in for the whole quoted value, quotes included.
const char *const PasswordMask = "'*****'";

// Operations not listed give an empty suffix, so the caption is then the bare object name.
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

// Counts $ as part of a word, so text such as X$PASSWORD is not taken for the PASSWORD keyword.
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
        // Skips both characters of the CR LF pair. "a\r\nb" adds "a" and "b".
        from = at + 2;
    }
    sList->Add(Piece.substr(from));
}

} // namespace

// ------------------------------------------------------------- TStatement

std::string TStatement::Caption() const {
    // A field COL of table TBL gives "TBL (COL): alter" whatever its Operation is. A table T with
    // odbCreate gives "T: create".
    std::string caption = ObjType == dboField ? OwnName + " (" + ObjName + ")" + ": alter"
                                              : ObjName + OperationSuffix(Operation);
    // Used when there is neither a name nor a suffix.
    if (caption.empty() && Text.Count() > 0)
        caption = Text[0];
    return caption;
}

// Replaces the quoted value after each stand-alone PASSWORD keyword, in any case. "USER 'u'
// PASSWORD 'a''b' ROLE 'r'" becomes "USER 'u' PASSWORD '*****' ROLE 'r'". The keyword must not
// follow an identifier character and must be followed by at least one blank, so "PASSWORD'x'" and
// "XPASSWORD 'x'" are left unchanged.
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
        // open > after requires at least one blank between the keyword and the quote.
        const bool isKeyword = (at == 0 || !IsIdentChar(aText[at - 1])) && open > after;
        if (!isKeyword || open >= aText.size() || aText[open] != '\'') {
            // Not a masking point: the search resumes one character past this match.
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
        // Capped at the text size for an unterminated value, where close equals the size.
        copied = std::min(close + 1, aText.size());
        // The search restarts after the masked value, so PASSWORD inside a value is never looked
        // at.
        at = upper.find(Keyword, copied);
    }
    return out + aText.substr(copied);
}

// --------------------------------------------------------- TCustomSQLExec

TCustomSQLExec::TCustomSQLExec() : fMsgManager(std::make_unique<TMsgManager>()) {}

// In the destructor only this class's Clear runs. It destroys the owned statements and resets the
// counters.
TCustomSQLExec::~TCustomSQLExec() {
    TCustomSQLExec::Clear();
}

// at() throws std::out_of_range for a bad Index before the slot is touched. The slot then owns
// Statement.
void TCustomSQLExec::SetStatements(int Index, TStatement *Statement) {
    auto &slot = fStatements.at(Index);
    (void)slot.release();
    slot.reset(Statement);
}

// Compares pointers, so a statement of another executor, or nullptr, gives -1.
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

// Each report is counted, whether or not a handler exists. ExecuteScript reads Errors at the end
// to decide whether the run succeeded.
void TCustomSQLExec::DoErrorMessage(const std::string &Text) {
    if (OnErrorMessage)
        OnErrorMessage(this, Text);
    else
        dbcShowMessage(Text);
    ++Errors;
}

// Accept comes in true. A handler that sets it to false makes Add drop the statement.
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

// A handler may supply its own statement object. If it leaves st null, or there is no handler, a
// plain TStatement is created.
TStatement *TCustomSQLExec::CreateStatement() {
    TStatement *st = nullptr;
    if (OnStatementCreate)
        OnStatementCreate(this, st);
    return st ? st : new TStatement(this);
}

// With a load handler the file is neither checked nor opened here. Whatever the handler left in
// the list is loaded, whatever it reported. Without a handler, a missing file is reported and
// nothing is loaded; a file that exists but will not open throws.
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
    // The error_code overload makes a bad path count as not found instead of throwing.
    if (!std::filesystem::is_regular_file(aFileName, ec)) {
        DoErrorMessage("File not found: " + aFileName);
        return;
    }
    std::ifstream in(aFileName, std::ios::binary);
    if (!in)
        throw EDbcError("Cannot open file \"" + aFileName + "\"");
    // Set only once the file has opened. ExecSetBlobFile resolves bare blob file names against
    // this file's folder.
    ScriptFileName = aFileName;
    LoadFromStream(&in);
}

// Reads the whole stream and decodes it with dbcDecodeFileText. A null stream loads an empty list.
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
    // Add("", stStatement) returns nullptr, while Add("", stComment) still creates a comment
    // statement.
    if (aText.empty() && aTyp != stComment)
        return nullptr;
    std::unique_ptr<TStatement> st(CreateStatement());
    st->Text.SetText(aText);
    st->Typ = aTyp;
    st->ObjName = aObjName;
    st->OwnName = aOwnName;
    st->ObjType = aObjType;
    st->Operation = aOperation;
    // fLinesCount grows by Len + 1 per accepted statement: a three-line statement adds 4.
    st->Len = st->Text.Count();
    // With no explicit terminator, comments get none and every other kind gets the server family's
    // default.
    if (!aTerm.empty())
        st->Term = aTerm;
    else if (aTyp != stComment)
        st->Term = DefaultTermString(DatabaseType());

    bool accept = true;
    DoStatementAdd(st.get(), accept);
    // A rejected statement is deleted by the unique_ptr when it goes out of scope, and the counts
    // stay untouched.
    if (!accept)
        return nullptr;
    fLinesCount += st->Len + 1;
    // Once set, the flag stays set until Clear; deleting the update statements does not reset it.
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
    // A bad Index throws here before erase, leaving the list unchanged. erase destroys the
    // statement.
    fStatements.at(Index); // range check
    fStatements.erase(fStatements.begin() + Index);
}

// The base run does no work; it only resets the error count, and derived classes do the running.
bool TCustomSQLExec::ExecuteScript() {
    Errors = 0;
    return true;
}

// An error is both counted through DoErrorMessage and kept in the message manager with its object.
void TCustomSQLExec::DoMsgErr(const std::string &aText, TObject *aObj) {
    DoErrorMessage(aText);
    fMsgManager->AddMsg(aText, mt_Err, aObj);
}

// Warnings are logged and stored but not counted in Errors.
void TCustomSQLExec::DoMsgWrn(const std::string &aText, TObject *aObj) {
    DoLogNextLine("Warning: " + aText);
    fMsgManager->AddMsg(aText, mt_Wrn, aObj);
}

// --------------------------------------------------------------- TSQLExec

TSQLExec::TSQLExec()
    : fConnectionOptions(std::make_unique<TConnectionOptions>()),
      fIBServerOptions(std::make_unique<TIBSQLExecOptions>()) {}

TSQLExec::~TSQLExec() = default;

// Copies into the executor's own options object; Value is not kept.
void TSQLExec::SetConnectionOptions(const TConnectionOptions *Value) {
    fConnectionOptions->Assign(Value);
}

void TSQLExec::SetIBServerOptions(const TIBServerOptions *Value) {
    fIBServerOptions->Assign(Value);
}

void TSQLExec::DoErrorMessage(const std::string &Text) {
    // The text is stored on the running statement first, then reported and counted by the base.
    if (fCurrentStatement)
        fCurrentStatement->ErrMsg = Text;
    TCustomSQLExec::DoErrorMessage(Text);
}

TStatement *TSQLExec::AddComment(const std::string &Comment) {
    return Add(Comment, stComment, "/*  */", dboUnknown, odbComment);
}

// Only for the InterBase family. With UseRECONNECT a bare RECONNECT is added; otherwise a CONNECT
// built from the connection options, or nothing when that text is empty.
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

// Clears the options and sets as well, not only the statements.
void TSQLExec::Clear() {
    fConnectionOptions->Clear();
    fIBServerOptions->Clear();
    ClearSets();
    fCurrentStatement = nullptr;
    TCustomSQLExec::Clear();
}

void TSQLExec::Delete(int Index) {
    // Cleared before the statement is destroyed, so a later DoErrorMessage never writes into it.
    if (Statements(Index) == fCurrentStatement)
        fCurrentStatement = nullptr;
    TCustomSQLExec::Delete(Index);
}

void TSQLExec::Add_Commit() {
    // Sybase ASA ends the batch with a "go" line.
    if (DatabaseType() == dbSybaseASA)
        Add(std::string("Commit Work") + sLineBreak + "go", st_Commit, "Commit Work", dboUnknown, odbCommit);
    else
        Add("COMMIT WORK;", st_Commit, "COMMIT WORK", dboUnknown, odbCommit);
}

// Picks the terminator by kind. On InterBase a procedure keeps its text as it is, followed by ^; a
// one-line view gets the family terminator appended; a description always ends with ";". Other
// families trim a body and append the family terminator.
std::string TSQLExec::StatementScriptText(const TStatement *st) const {
    const TDatabaseType dbType = DatabaseType();
    const std::string term = DefaultTermString(dbType);
    const std::string text = Trim(st->Text.Text());
    std::string script;
    // Creating a package is rendered like a routine body.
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

// Appends the enabled statements to sList after its existing lines. On InterBase, runs of routine
// bodies go inside SET TERM blocks. For "plain, proc, proc, plain" the SET TERM ^ line comes
// before the first proc and SET TERM ; ^ before the last plain statement. With LineReNumber, each
// Line records where the statement's text starts. A disabled statement gets the next output
// position.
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
            // Set again after the SET TERM lines, so Line points at the statement text and not at
            // the block line.
            if (LineReNumber)
                st->Line = sList->Count();
        }

        AddPiece(sList, StatementScriptText(st));
        // Inside a block the commit must end with ^, since ; is not a terminator there.
        if (generateCommit && CommitKinds.Contains(st->Typ))
            sList->Add(inBody ? "COMMIT WORK ^" : "COMMIT WORK;");
    }
    // Closes a block left open by a trailing body, so the script ends in normal terminator mode.
    if (interBase && inBody)
        AddPiece(sList, SetTermPlain);
    sList->EndUpdate();
}

// An owner name is only set for a field or parameter of a table, view or procedure. Add may return
// nullptr for an empty definition or a rejected statement, and then no description is stored.
TStatement *TCustomSQLExec::AddDescription(TDbObj *dbObj) {
    if (!dbObj)
        return nullptr;
    std::string owner;
    if (dbObj->ObjType == dboField || dbObj->ObjType == dboParam) {
        TDbObj *o = dbObj->GetOwnerObj();
        if (o && (o->ObjType == dboTable || o->ObjType == dboView || o->ObjType == dboProcedure))
            owner = o->ObjName();
    }
    TStatement *st =
        Add(dbObj->DescriptionDef(), stDescription, dbObj->ObjName(), dbObj->ObjType, odbDescription, owner);
    if (st)
        st->Description = dbObj->Description;
    return st;
}

// ------------------------------------------------------------ execution

namespace {

// Kinds that need an attached database: the run connects before them.
constexpr TSet<TStatType> DatabaseKinds{stStatement, stProcedure, stTrigger, stDescription,
                                        stInsert,    stUpdate,    stDelete};

// Reported when a statement needs the database and the connection is closed.
const char *const DisconnectedMessage = "Disconnected from database...";

// Accepts hex digits in either case. The caller always passes 8, so the largest value, FFFFFFFF,
// fits in uint32_t. "0000001A" gives 26.
bool ParseHex8(const std::string &aText, uint32_t &aValue) {
    aValue = 0;
    for (char c : aText) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                      : -1;
        if (digit < 0)
            return false;
        aValue = aValue * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

// Runs aWork on the connection and returns what the connection reported as
// errors meanwhile (and the message of an exception it raised). The reports
// that would go to the connection's own handler or a message box come back
// here, so that the executor reports them itself and counts them.
std::string CaptureConnectionErrors(TDBCCustomConnection *aConnection, const std::function<void()> &aWork) {
    std::string text;
    // Joins the reports with line breaks: "a" and then "b" give "a", a line break, "b".
    auto add = [&text](const std::string &aText) {
        if (!text.empty())
            text += sLineBreak;
        text += aText;
    };
    // Puts the connection's own handler back however aWork ends.
    struct TRestoreHandler {
        TDBCCustomConnection *Connection;
        TErrorMessageEvent Saved;
        // Runs even when aWork throws something other than std::exception, which then passes on to
        // the caller.
        ~TRestoreHandler() { Connection->OnErrorMessage = std::move(Saved); }
    } restore{aConnection, aConnection->OnErrorMessage};
    aConnection->OnErrorMessage = [&add](TObject *, const std::string &aText) { add(aText); };
    try {
        aWork();
    } catch (const std::exception &e) {
        add(e.what());
    }
    return text;
}

} // namespace

// "H00000010_00000020" gives offset 16 and length 32. Any other length, a first letter other than
// H or h, or no underscore at position 9 gives false.
bool ParseBlobSliceName(const std::string &aName, uint32_t &aOffset, uint32_t &aLength) {
    if (aName.size() != 18 || (aName[0] != 'H' && aName[0] != 'h') || aName[9] != '_')
        return false;
    return ParseHex8(aName.substr(1, 8), aOffset) && ParseHex8(aName.substr(10, 8), aLength);
}

std::string TSQLExec::QuoteIdent(const std::string &Ident) const {
    // Quoting applies only to the InterBase family and only when the version rule asks for it.
    // Other databases get the name unchanged.
    if (DatabaseType() == dbInterBase && IBIdentNeedsQuotes(Ident, fIBServerOptions->SQLServerVersion))
        return "\"" + Ident + "\"";
    return Ident;
}

// Registers for free notification so that Notification can clear the pointer when the connection
// is destroyed. The previous connection is unregistered first.
void TSQLExec::SetDBCConnection(TDBCCustomConnection *Value) {
    if (Value == fDBCConnection)
        return;
    if (fDBCConnection)
        fDBCConnection->RemoveFreeNotification(this);
    fDBCConnection = Value;
    if (fDBCConnection)
        fDBCConnection->FreeNotification(this);
}

void TSQLExec::Notification(TComponent *AComponent, TOperation Operation) {
    TCustomSQLExec::Notification(AComponent, Operation);
    // Drops the pointer when its connection goes away, so later calls see no connection.
    if (Operation == opRemove && AComponent == fDBCConnection)
        fDBCConnection = nullptr;
}

// Statement text on its way to the log passes through here, so passwords are masked.
std::string TSQLExec::LogText(const std::string &aText) {
    return MaskPasswords(aText);
}

void TSQLExec::LogStatement(const std::string &Header, const TStatement *st) {
    // A full log writes the header and the trimmed text on separate lines. Otherwise one line
    // carries the caption.
    if (GetShowFullLog()) {
        DoLogNextLine(Header + ":");
        DoLogNextLine(LogText(Trim(st->Text.Text())));
    } else
        DoLogNextLine(Header + ": " + LogText(st->Caption()));
}

bool TSQLExec::CheckConnectionAssigned() {
    if (fDBCConnection)
        return true;
    // Reported through DoErrorMessage, so a missing connection counts as an error of the run.
    DoErrorMessage(ClassName() + "(" + Name + "): Connection property not assigned.");
    return false;
}

// All four option sets are copied at each connect, so option changes take effect at the next
// OpenConnection.
void TSQLExec::AssignOptionsToConnection() {
    fDBCConnection->ConnectionOptions->Assign(fConnectionOptions.get());
    fDBCConnection->IBServerOptions->Assign(fIBServerOptions.get());
    fDBCConnection->MSSQLServerOptions->Assign(MSSQLServerOptions.get());
    fDBCConnection->MySQLServerOptions->Assign(MySQLServerOptions.get());
}

// Always reconnects, closing an open connection first so the current options apply. Captured
// errors are reported once, as one message. A connection that stays closed without errors is
// reported only when aReportNotConnected is set. Returns the connection state afterwards.
bool TSQLExec::OpenConnection(bool aReportNotConnected) {
    if (!CheckConnectionAssigned())
        return false;
    const std::string failure = CaptureConnectionErrors(fDBCConnection, [this] {
        if (fDBCConnection->GetConnected())
            fDBCConnection->SetConnected(false);
        AssignOptionsToConnection();
        fDBCConnection->SetConnected(true);
    });
    const bool connected = fDBCConnection->GetConnected();
    if (!failure.empty())
        DoErrorMessage(failure);
    else if (!connected && aReportNotConnected)
        DoErrorMessage(DisconnectedMessage);
    return connected;
}

bool TSQLExec::CloseConnection() {
    // Nothing to close counts as success.
    if (!fDBCConnection || !fDBCConnection->GetConnected())
        return true;
    const std::string failure =
        CaptureConnectionErrors(fDBCConnection, [this] { fDBCConnection->SetConnected(false); });
    if (!failure.empty())
        DoErrorMessage(failure);
    return failure.empty();
}

void TSQLExec::ConnectToDatabase() {
    // Statements that need the database report it when it stays closed.
    OpenConnection(false);
}

void TSQLExec::DisconnectFromDatabase() {
    CloseConnection();
}

// Callers must already hold a connection, since fDBCConnection is used without a check.
void TSQLExec::StartTransactionIfNone() {
    if (!fDBCConnection->InTransaction())
        fDBCConnection->StartTransaction();
}

void TSQLExec::CommitIfOpen() {
    if (fDBCConnection->InTransaction())
        fDBCConnection->Commit();
}

// A failing rollback is reported instead of thrown, so the caller's own error handling goes on.
void TSQLExec::RollbackAfterFailure() {
    try {
        if (fDBCConnection->InTransaction())
            fDBCConnection->Rollback();
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
    }
}

// An empty list succeeds without any connection. wasConnected is kept so that FinishRun leaves the
// connection as it found it. Progress runs from 0 to the count minus one.
bool TSQLExec::ExecuteScript() {
    Errors = 0;
    fCurrentStatement = nullptr;
    if (StatementsCount() == 0) {
        DoLogNextLine("Update script is empty.");
        return true;
    }
    if (!CheckConnectionAssigned())
        return false;

    const bool wasConnected = fDBCConnection->GetConnected();
    fQuery = fDBCConnection->CreateQuery(this);
    DoLogNextLine("Updating target database...");
    DoProgressUpdate(0, StatementsCount() - 1);
    bool result = true;
    try {
        for (int i = 0; i < StatementsCount(); ++i) {
            // Checked at the top of the next pass, so the failing statement still gets its
            // progress update and after-event.
            if (!result && BreakOnError) {
                DoLogNextLine("< Break on Error! >");
                break;
            }
            if (dbcAbort) {
                result = false;
                break;
            }
            DoBeforeStatementExecute(i);
            TStatement *st = Statements(i);
            if (!st->Disabled) {
                if (!ExecStatement(st))
                    result = false;
            } else if (GetShowFullLog()) {
                DoLogNextLine("< Skipping statement >:");
                for (const auto &line : st->Text)
                    DoLogNextLine("// " + LogText(line.S));
            } else
                DoLogNextLine("< Skipping statement >: " + LogText(st->Caption()));
            DoProgressUpdate(i, StatementsCount() - 1);
            DoAfterStatementExecute(i);
            // Lets the window repaint and stay responsive during a long run.
            dbcProcessMessages();
        }
    } catch (...) {
        // Cleanup also runs when a statement throws: the open transaction is committed, the query
        // released, and the connection closed if the run opened it. Then the exception goes on.
        FinishRun(wasConnected);
        throw;
    }
    FinishRun(wasConnected);

    // Errors also counts reports that did not make any ExecStatement return false, such as a
    // failed commit in FinishRun.
    if (Errors > 0) {
        DoLogNextLine("< Script executed: " + IntToStr(Errors) + " errors... >");
        return false;
    }
    DoLogNextLine("< Script executed succesfully! >");
    return result;
}

// Blob file and buffer are dropped first, then the open transaction is committed. A failed commit
// is reported and rolled back before the query is released.
void TSQLExec::FinishRun(bool aWasConnected) {
    fCurrentStatement = nullptr;
    fBlobStream.reset();
    fBlobBuffer.clear();
    if (!fDBCConnection) {
        fQuery.reset();
        return;
    }
    // Data statements stay in the open transaction until here.
    try {
        CommitIfOpen();
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
        RollbackAfterFailure();
    }
    fQuery.reset();
    if (!aWasConnected)
        DisconnectFromDatabase();
}

bool TSQLExec::ExecStatement(TStatement *st) {
    fCurrentStatement = st;
    // Connects lazily before the first kind that needs the database. If that fails, ExecDDL then
    // reports the disconnected message.
    if (DatabaseKinds.Contains(st->Typ) && fDBCConnection && !fDBCConnection->GetConnected())
        ConnectToDatabase();
    switch (st->Typ) {
    case stConnect:
        return ExecConnect(st);
    case stReconnect:
        return ExecReconnect(st);
    case stCreateDb:
        return ExecCreateDb(st);
    case stSet:
        // SET statements are sent only to Oracle.
        return DatabaseType() == dbOracle ? ExecDDL(st) : true;
    case stStatement:
    case stProcedure:
    case stTrigger:
    case stPackage:
        return ExecDDL(st);
    case stSetBlobFile:
        return ExecSetBlobFile(st);
    case stDescription:
        return ExecUpdateDescription(st);
    case stInsert:
    case stUpdate:
    case stDelete:
        return ExecDataStatement(st);
    default:
        // Comments, COMMIT WORK, SET NAMES, SET SQL DIALECT and the like are
        // not sent to the server.
        return true;
    }
}

// Runs one statement and restores the connection state. The query is released afterwards even if
// it existed before the call.
void TSQLExec::ExecuteStatement(TStatement *st) {
    if (!st || !CheckConnectionAssigned())
        return;
    if (!fQuery)
        fQuery = fDBCConnection->CreateQuery(this);
    const bool wasConnected = fDBCConnection->GetConnected();
    if (!wasConnected)
        ConnectToDatabase();
    ExecStatement(st);
    fCurrentStatement = nullptr;
    fQuery.reset();
    if (!wasConnected)
        DisconnectFromDatabase();
}

// MSSQL and Sybase ASE run DDL outside an explicit transaction. Other families start one and
// commit after each statement, so every DDL stands alone. The parameter check is off and earlier
// parameters are cleared before the text is set.
bool TSQLExec::ExecDDL(TStatement *st) {
    LogStatement("< Exec SQL >", st);
    if (!fDBCConnection || !fDBCConnection->GetConnected()) {
        DoErrorMessage(DisconnectedMessage);
        return false;
    }
    const TDatabaseType dbType = DatabaseType();
    bool ok = true;
    try {
        if (!fQuery)
            throw EDbcError(fDBCConnection->ClassName() + " gives no query.");
        if (dbType != dbMSSQL && dbType != dbSybaseASE)
            StartTransactionIfNone();
        fQuery->SetParamCheck(false);
        if (TParams *params = fQuery->Params())
            params->Clear();
        // An Oracle body is joined with newlines and ended with a "/" line.
        if (dbType == dbOracle && BodyKinds.Contains(st->Typ))
            fQuery->SetSQLText(st->Text.JoinedText("\n") + "\n/");
        else
            fQuery->SetSQLText(st->Text.Text());
        fQuery->ExecSQL();
        fQuery->SetSQLText("");
        CommitIfOpen();
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
        if (fQuery)
            fQuery->SetSQLText("");
        RollbackAfterFailure();
        ok = false;
    }
    if (fQuery)
        fQuery->SetParamCheck(true);
    return ok;
}

bool TSQLExec::ExecUpdateDescription(TStatement *st) {
    if (GetShowFullLog()) {
        DoLogNextLine("< Update Description >:");
        DoLogNextLine(LogText(Trim(st->Text.Text())));
    } else
        DoLogNextLine("<Update Description>");
    // Only logging happens here; the writing goes through the ExecDescription override.
    return ExecDescription(st);
}

bool TSQLExec::ExecDescription(TStatement *st) {
    return ExecDDL(st);
}

// Data statements start a transaction but do not commit it. They stay open until FinishRun, or
// until a later DDL commits through CommitIfOpen. ExecSQL still runs when a parameter failed to
// load, but the result is false.
bool TSQLExec::ExecDataStatement(TStatement *st) {
    bool ok = true;
    try {
        if (!fQuery)
            throw EDbcError(fDBCConnection->ClassName() + " gives no query.");
        StartTransactionIfNone();
        fQuery->SetParamCheck(true);
        if (TParams *params = fQuery->Params())
            params->Clear();
        fQuery->SetSQLText(st->Text.Text());
        if (fQuery->Params() && fQuery->Params()->Count() > 0)
            ok = LoadParams();
        fQuery->ExecSQL();
        fQuery->SetSQLText("");
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
        if (fQuery)
            fQuery->SetSQLText("");
        RollbackAfterFailure();
        ok = false;
    }
    return ok;
}

void TSQLExec::ReadBlobSlice(uint32_t aOffset, uint32_t aLength) {
    // The buffer is sized to aLength; a zero length gives an empty blob without touching the
    // stream.
    fBlobBuffer.assign(aLength, '\0');
    if (aLength == 0)
        return;
    // Clears the eof or fail flags a previous read may have left, so seekg can work.
    fBlobStream->clear();
    fBlobStream->seekg(aOffset);
    fBlobStream->read(fBlobBuffer.data(), aLength);
    if (!*fBlobStream || static_cast<uint32_t>(fBlobStream->gcount()) != aLength)
        throw EDbcError("Cannot read " + IntToStr(aLength) + " bytes at offset " + IntToStr(aOffset) +
                        " of BlobFile " + BlobFileName);
}

bool TSQLExec::LoadParams() {
    TParams *params = fQuery->Params();
    bool ok = true;
    for (int i = 0; i < params->Count(); ++i) {
        TParam *param = params->Items(i);
        uint32_t offset = 0, length = 0;
        // A parameter is read from the blob file only when a file is open and its name is a slice
        // name. Otherwise it comes from GetParamValue.
        if (!fBlobStream || !ParseBlobSliceName(param->Name, offset, length)) {
            GetParamValue(param);
            continue;
        }
        try {
            ReadBlobSlice(offset, length);
            param->SetAsBlob(fBlobBuffer);
        } catch (const std::exception &e) {
            DoErrorMessage(e.what());
            ok = false;
        }
    }
    return ok;
}

void TSQLExec::GetParamValue(TParam *Param) {
    // Cleared first, so a parameter the handler does not set, or one with no handler at all, is
    // left cleared.
    Param->Clear();
    if (OnGetParamValue)
        OnGetParamValue(this, Param);
}

// A bare name is resolved against the script's folder: script "/x/s.sql" and "b.dat" give
// "/x/b.dat". A name with any folder part is used as it is. A newly opened file replaces the
// previous stream.
bool TSQLExec::ExecSetBlobFile(TStatement *st) {
    namespace fs = std::filesystem;
    BlobFileName = st->ObjName;
    if (!fs::path(BlobFileName).has_parent_path()) {
        if (ScriptFileName.empty()) {
            DoErrorMessage("ScriptFileName not specified (for BlobFile).");
            return false;
        }
        BlobFileName = (fs::path(ScriptFileName).parent_path() / BlobFileName).string();
    }
    std::error_code ec;
    if (!fs::is_regular_file(BlobFileName, ec)) {
        DoErrorMessage("BlobFile not found: " + BlobFileName);
        return false;
    }
    fBlobStream = std::make_unique<std::ifstream>(BlobFileName, std::ios::binary);
    fBlobBuffer.clear();
    if (!*fBlobStream) {
        fBlobStream.reset();
        DoErrorMessage("Cannot open BlobFile " + BlobFileName);
        return false;
    }
    return true;
}

bool TSQLExec::ExecConnect(TStatement *st) {
    // ParseConnect reads the text into the executor's options, and OpenConnection then copies them
    // to the connection. InterBase also logs the dialect and character set.
    ParseConnect(Trim(st->Text.Text()));
    if (!OpenConnection())
        return false;
    DoLogNextLine("Connect: \"" + fDBCConnection->ConnectionOptions->DatabaseName + "\"");
    if (DatabaseType() == dbInterBase) {
        const TIBServerOptions &opts = *fDBCConnection->IBServerOptions;
        std::string line = "Dialect: " + IntToStr(opts.SQLDialect) + ".";
        if (!opts.GetDBCharSet().empty())
            line += " DBCharSet: " + opts.GetDBCharSet() + ".";
        DoLogNextLine(line);
    }
    return true;
}

bool TSQLExec::ExecReconnect(TStatement *st) {
    DoLogNextLine("ReConnect...");
    return OpenConnection();
}

bool TSQLExec::ExecCreateDb(TStatement *st) {
    // An open connection must close first, and a failed close stops here. Only the connection and
    // InterBase options are copied before creating.
    if (!CheckConnectionAssigned() || !CloseConnection())
        return false;
    fDBCConnection->ConnectionOptions->Assign(fConnectionOptions.get());
    fDBCConnection->IBServerOptions->Assign(fIBServerOptions.get());
    bool created = false;
    const std::string failure =
        CaptureConnectionErrors(fDBCConnection, [&] { created = fDBCConnection->CreateDatabase(); });
    if (!created) {
        DoErrorMessage("Cann't create database." + (failure.empty() ? "" : sLineBreak + failure));
        return false;
    }
    // The new database is then opened through OpenConnection, which copies every option set again.
    return OpenConnection();
}
