/*
 * Connects the engine's query and connection interfaces to the Firebird components. T_IBQuery
 * remembers the SQL text it last handled and closes itself on every change; TDBCIBXQuery forwards
 * each engine call to it, running CheckSQLChanged first wherever the current text matters.
 * TDBCConnectionIBX drives a TIBDatabase it does not own, with its own transaction and information
 * component bound to it. The free functions at the end are shared with TDBCIBXDatabase and form
 * its attach loop: attach and start the transaction, read the database's facts, and if its
 * character set or dialect differ, detach so the caller attaches again.
 */
#include "dbcConnection_IBX.h"

#include "IBSQL.h"
#include "dbcDB_IBX.h"

// =============================================================== T_IBQuery

T_IBQuery::T_IBQuery() {
    // The statement's own handling runs first: it drops the prepared
    // statement and rebuilds the parameters.
    fPreviousSQLChange = SQL.OnChange;
    // The lambda captures this, so the saved previous handler runs first, followed by this query's
    // own handling.
    SQL.OnChange = [this](TObject *Sender) { SQLTextChanged(Sender); };
}

void T_IBQuery::SQLTextChanged(TObject *Sender) {
    if (fPreviousSQLChange)
        fPreviousSQLChange(Sender);
    // Recording the text here is what lets CheckSQLChanged tell an unreported change from one
    // already handled.
    fHandledSQL = SQL.JoinedText();
    Close();
}

void T_IBQuery::CheckSQLChanged() {
    // Firing SQL.OnChange runs the whole chain, including the statement's own handling and the
    // close; with equal text or no handler set, nothing happens.
    if (SQL.JoinedText() != fHandledSQL && SQL.OnChange)
        SQL.OnChange(&SQL);
}

// ============================================================ TDBCIBXQuery

TDBCIBXQuery::TDBCIBXQuery() : fQuery(std::make_unique<T_IBQuery>()) {
    // The engine query is forward-only.
    fQuery->UniDirectional = true;
}

TDBCIBXQuery::~TDBCIBXQuery() = default;

TStringList *TDBCIBXQuery::SQL() {
    return &fQuery->SQL;
}

void TDBCIBXQuery::SetSQLText(const std::string &aText) {
    fQuery->SQL.SetText(aText);
}

bool TDBCIBXQuery::Eof() {
    return fQuery->Eof();
}

void TDBCIBXQuery::SetParamCheck(bool Value) {
    fQuery->ParamCheck = Value;
}

bool TDBCIBXQuery::ParamCheck() const {
    return fQuery->ParamCheck;
}

TParams *TDBCIBXQuery::Params() {
    // Brings the parameters up to date with text changed through the plain list interface before
    // they are handed out.
    fQuery->CheckSQLChanged();
    return &fQuery->Params;
}

bool TDBCIBXQuery::Active() {
    fQuery->CheckSQLChanged();
    return fQuery->Active();
}

int TDBCIBXQuery::FieldCount() {
    return fQuery->FieldCount();
}

TField *TDBCIBXQuery::Fields(int Index) {
    return fQuery->Fields()[Index];
}

// The free notification moves from the old database to the new one, so Notification can drop the
// reference when that database is destroyed.
void TDBCIBXQuery::SetDatabase(TDBCDatabase *Value) {
    if (Database())
        RemoveFreeNotification(Database());
    TDBCQuery::SetDatabase(Value);
    if (Value)
        FreeNotification(Value);
    if (auto *ibx = dynamic_cast<TDBCIBXDatabase *>(Value)) {
        fQuery->SetDatabase(ibx->IBDatabase());
        fQuery->SetTransaction(ibx->IBTransaction());
    } else {
        fQuery->SetTransaction(nullptr);
        fQuery->SetDatabase(nullptr);
    }
}

void TDBCIBXQuery::Notification(TComponent *AComponent, TOperation Operation) {
    // Only the engine-level reference is cleared here; the internal query's binding is left
    // untouched.
    if (Operation == opRemove && AComponent == Database())
        TDBCQuery::SetDatabase(nullptr);
}

void TDBCIBXQuery::First() {
    fQuery->CheckSQLChanged();
    fQuery->First();
}

void TDBCIBXQuery::Last() {
    fQuery->CheckSQLChanged();
    fQuery->Last();
}

void TDBCIBXQuery::Next() {
    fQuery->Next();
}

TField *TDBCIBXQuery::FieldByName(const std::string &FieldName) {
    return fQuery->FieldByName(FieldName);
}

void TDBCIBXQuery::Open() {
    fQuery->CheckSQLChanged();
    fQuery->Open();
}

void TDBCIBXQuery::Close() {
    fQuery->Close();
}

void TDBCIBXQuery::ExecSQL() {
    fQuery->CheckSQLChanged();
    fQuery->ExecSQL();
}

TParam *TDBCIBXQuery::ParamByName(const std::string &ParamName) {
    fQuery->CheckSQLChanged();
    return fQuery->ParamByName(ParamName);
}

void TDBCIBXQuery::Prepare() {
    fQuery->CheckSQLChanged();
    fQuery->Prepare();
}

// ======================================================= TDBCConnectionIBX

TDBCConnectionIBX::TDBCConnectionIBX()
    : fIBDBInfo(std::make_unique<TIBDatabaseInfo>()), fTransaction(std::make_unique<TIBTransaction>()) {
    // The kinds are set once here; the header's setters for them do nothing.
    fDatabaseType = dbInterBase;
    fConnectionType = cnIBX;
    SetConnectionTransactionParams(*fTransaction);
}

TDBCConnectionIBX::~TDBCConnectionIBX() {
    // The own transaction's work is kept, as when the database is exchanged.
    try {
        // SetDatabase(nullptr) commits the own transaction when it is active; exceptions are
        // swallowed because a destructor cannot report.
        SetDatabase(nullptr);
    } catch (const std::exception &) {
    }
}

std::string TDBCConnectionIBX::NoDatabaseText() const {
    return ClassName() + "(" + Name + "): Database not assigned.";
}

void TDBCConnectionIBX::SetDatabase(TIBDatabase *Value) {
    // Assigning the same database returns early, so the running transaction is not committed.
    if (fDatabase == Value)
        return;
    // The own transaction is committed first, because its work belongs to the database being
    // replaced.
    if (fTransaction->InTransaction())
        fTransaction->Commit();
    if (fDatabase)
        RemoveFreeNotification(fDatabase);
    fDatabase = Value;
    if (Value)
        FreeNotification(Value);
    fTransaction->SetDefaultDatabase(Value);
    fIBDBInfo->SetDatabase(Value);
}

void TDBCConnectionIBX::Notification(TComponent *AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == fDatabase)
        fDatabase = nullptr;
}

bool TDBCConnectionIBX::GetConnected() const {
    return fDatabase && fDatabase->GetConnected();
}

void TDBCConnectionIBX::SetConnected(bool Value) {
    // Without a database, connecting reports an error and disconnecting does nothing.
    if (!fDatabase) {
        if (Value)
            DoErrorMessage(NoDatabaseText());
        return;
    }
    // An unchanged state returns without firing any connect or disconnect event.
    if (Value == GetConnected())
        return;
    if (Value)
        Attach();
    else
        Detach();
}

void TDBCConnectionIBX::DoBeforeConnect() {
    // The base call comes first, so an OnBeforeConnect handler can still edit the database
    // component before its values are copied.
    TDBCCustomConnection::DoBeforeConnect();
    if (!fDatabase)
        return;
    const TStringList &params = fDatabase->Params;
    ConnectionOptions->DatabaseName = fDatabase->DatabaseName;
    ConnectionOptions->UserName = params.Values("USER_NAME");
    ConnectionOptions->Password = params.Values("PASSWORD");
    ConnectionOptions->RoleName = params.Values("SQL_ROLE_NAME");
    IBServerOptions->SQLDialect = fDatabase->SQLDialect;
    IBServerOptions->SetDBCharSet(params.Values("LC_CTYPE"));
}

void TDBCConnectionIBX::TryAttach() {
    try {
        // A failure is only reported; Attach learns of it through GetConnected.
        AttachAndStartTransaction(*fDatabase, *fTransaction);
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
    }
}

// The first pass learns the database's character set and dialect; when they
// differ from the configured ones the second pass attaches with them, so
// that every later statement runs in the database's own character set.
void TDBCConnectionIBX::Attach() {
    // DoBeforeConnect runs once, before the loop. The loop ends when an attach fails or the
    // character set and dialect match; only a match fires DoAfterConnect. Example: the configured
    // character set is empty and the database declares UTF8. The first pass does not match, the
    // options take UTF8 and the database is detached; LC_CTYPE=UTF8 goes into Params, and the
    // second pass matches.
    DoBeforeConnect();
    for (;;) {
        TryAttach();
        if (!GetConnected())
            return;
        if (KeepAttachment(*fDatabase, *fTransaction, *fIBDBInfo, *IBServerOptions)) {
            DoAfterConnect();
            return;
        }
        // An empty database character set removes the LC_CTYPE line rather than writing an empty
        // one.
        SetParamValue(fDatabase->Params, "LC_CTYPE", IBServerOptions->GetDBCharSet());
    }
}

void TDBCConnectionIBX::Detach() {
    DoBeforeDisconnect();
    // Commit-then-detach happens between the two disconnect events.
    CommitAndDetach(*fDatabase, *fTransaction);
    DoAfterDisconnect();
}

std::unique_ptr<TDBCQuery> TDBCConnectionIBX::CreateQuery(TComponent *aOwner) {
    auto query = std::make_unique<TDBCIBXQuery>();
    query->Connection = this;
    // The internal query is bound directly, bypassing TDBCIBXQuery::SetDatabase, so no free
    // notification is registered for it.
    query->InternalQuery()->SetDatabase(fDatabase);
    query->InternalQuery()->SetTransaction(fTransaction.get());
    return query;
}

void TDBCConnectionIBX::ReConnect(const std::string &aCharSet) {
    if (!fDatabase)
        throw EDbcError(NoDatabaseText());
    if (GetConnected())
        fDatabase->SetConnected(false);
    // With an empty aCharSet, Params are left as they are; otherwise SetAttachParams rebuilds them
    // completely, dropping any other lines.
    if (!aCharSet.empty())
        SetAttachParams(fDatabase->Params, *ConnectionOptions, aCharSet);
    fDatabase->SetConnected(true);
}

bool TDBCConnectionIBX::CreateDatabase() {
    if (!fDatabase) {
        DoErrorMessage(NoDatabaseText());
        return false;
    }
    try {
        // The database must be detached before it can be created.
        SetConnected(false);
        const TConnectionOptions &o = *ConnectionOptions;
        fDatabase->DatabaseName = o.DatabaseName;
        fDatabase->SQLDialect = IBServerOptions->SQLDialect;
        TStringList &params = fDatabase->Params;
        // Params are replaced with create-statement clauses, not name=value lines, and keep them
        // after the call.
        params.Clear();
        fDatabase->LoginPrompt = o.UserName.empty() || o.Password.empty();
        if (!o.UserName.empty())
            params.Add("USER " + QuoteStrLiteral(o.UserName, dbInterBase));
        if (!o.Password.empty())
            params.Add("PASSWORD " + QuoteStrLiteral(o.Password, dbInterBase));
        // A page size of 0 means the clause is omitted.
        if (int pageSize = IBServerOptions->IBDatabaseOptions()->PageSize; pageSize != 0)
            params.Add("PAGE_SIZE " + IntToStr(pageSize));
        if (!IBServerOptions->GetDBCharSet().empty())
            params.Add("DEFAULT CHARACTER SET " + IBServerOptions->GetDBCharSet());
        fDatabase->CreateDatabase();
        return true;
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
        return false;
    }
}

// ============================================== shared by both connections

void SetConnectionTransactionParams(TIBTransaction &Transaction) {
    // Clearing first keeps repeated calls from adding the same lines twice.
    Transaction.Params.Clear();
    Transaction.Params.Add("concurrency");
    Transaction.Params.Add("nowait");
}

void SetParamValue(TStringList &Params, const std::string &Name, const std::string &Value) {
    // Example: with "lc_ctype=NONE" in Params, setting "LC_CTYPE" to "UTF8" rewrites that line as
    // "LC_CTYPE=UTF8", in the given name's case; an empty Value deletes it.
    const int i = Params.IndexOfName(Name);
    if (Value.empty()) {
        if (i >= 0)
            Params.Delete(i);
    } else if (i >= 0) {
        Params.SetString(i, Name + "=" + Value);
    } else {
        Params.Add(Name + "=" + Value);
    }
}

void SetAttachParams(TStringList &Params, const TConnectionOptions &Options, const std::string &CharSet) {
    // Every earlier line is dropped, including any not named here.
    Params.Clear();
    if (!Options.UserName.empty())
        Params.Add("user_name=" + Options.UserName);
    if (!Options.Password.empty())
        Params.Add("password=" + Options.Password);
    if (!Options.RoleName.empty())
        Params.Add("sql_role_name=" + Options.RoleName);
    if (!CharSet.empty())
        Params.Add("lc_ctype=" + CharSet);
}

void ReadIBDatabaseOptions(const TIBDatabaseInfo &Info, TIBDatabaseOptions &Options) {
    Options.ServerVersion = Info.Version();
    Options.ODSMajorVersion = Info.ODSMajorVersion();
    Options.ODSMinorVersion = Info.ODSMinorVersion();
    Options.PageSize = Info.PageSize();
    Options.ForcedWrites = Info.ForcedWrites();
    Options.SweepInterval = Info.SweepInterval();
    Options.ReadOnly = Info.ReadOnly();
    Options.NumBuffers = Info.NumBuffers();
    Options.DBImplementationNo = Info.DBImplementationNo();
    Options.DBImplementationClass = Info.DBImplementationClass();
    Options.DBSQLDialect = Info.DBSQLDialect();
}

std::string ReadDatabaseCharSet(TIBDatabase *Database, TIBTransaction *Transaction) {
    // The statement runs in the given transaction, which the attach loop has already started.
    TIBSQL q;
    q.SetDatabase(Database);
    q.SetTransaction(Transaction);
    q.SQL.SetText("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE");
    q.ExecQuery();
    // Trim removes the blanks that pad the fixed-width name, so the comparison in
    // MatchDatabaseCharSet works.
    std::string name = Trim(q.FieldByName("RDB$CHARACTER_SET_NAME")->AsString());
    q.Close();
    return name;
}

bool MatchDatabaseCharSet(TIBServerOptions &Options, const std::string &DBCharSet, int DBSQLDialect) {
    // Both must match; a dialect difference alone also causes a re-attach.
    if (DBCharSet == Options.GetDBCharSet() && DBSQLDialect == Options.SQLDialect)
        return true;
    Options.SetDBCharSet(DBCharSet);
    Options.SQLDialect = DBSQLDialect;
    return false;
}

void AttachAndStartTransaction(TIBDatabase &Database, TIBTransaction &Transaction) {
    Database.SetConnected(true);
    if (!Transaction.InTransaction())
        Transaction.StartTransaction();
}

void CommitAndDetach(TIBDatabase &Database, TIBTransaction &Transaction) {
    // The commit comes first, because open work cannot outlive the attachment.
    if (Transaction.InTransaction())
        Transaction.Commit();
    Database.SetConnected(false);
}

bool KeepAttachment(TIBDatabase &Database, TIBTransaction &Transaction, const TIBDatabaseInfo &Info,
                    TIBServerOptions &Options) {
    TIBDatabaseOptions &facts = *Options.IBDatabaseOptions();
    // The facts are stored before the character set check, so Options hold them even on the pass
    // that is thrown away.
    ReadIBDatabaseOptions(Info, facts);
    const std::string charSet = ReadDatabaseCharSet(&Database, &Transaction);
    if (MatchDatabaseCharSet(Options, charSet, facts.DBSQLDialect))
        return true;
    // The transaction ends before the detach, leaving the caller's next pass to start a fresh one.
    Transaction.SetActive(false);
    Database.SetConnected(false);
    return false;
}
