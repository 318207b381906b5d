/*
 * Attaches to, creates and drops Firebird databases, and runs transactions on them, through the C
 * client API. TIBDatabase turns its Params lines into a database parameter block (tagged,
 * length-prefixed items) for isc_attach_database. TIBTransaction turns its Params words into a
 * transaction parameter block for isc_start_transaction. A transaction registers with its default
 * database, and before detaching the database commits each registered active transaction and tells
 * its handle users. A transaction likewise tells its own handle users before it commits or rolls
 * back, so cursors close while the server handles are still valid.
 */
#include "IBDatabase.h"

#include <algorithm>
#include <cstring>

namespace {

// The kind decides the encoding. A string is written as code, length byte and bytes. An integer is
// written as code, 4 and four little-endian bytes. A flag is written as the integer 1, and any
// value given for it is ignored.
enum TDpbKind { dkString, dkInteger, dkFlag };

struct TDpbName {
    const char *Name;
    unsigned char Code;
    TDpbKind Kind;
};

// Attachment parameters by the names used in the Params lines.
const TDpbName kDpbNames[] = {
    {"user_name", isc_dpb_user_name, dkString},
    {"password", isc_dpb_password, dkString},
    {"password_enc", isc_dpb_password_enc, dkString},
    {"sql_role_name", isc_dpb_sql_role_name, dkString},
    {"lc_ctype", isc_dpb_lc_ctype, dkString},
    {"lc_messages", isc_dpb_lc_messages, dkString},
    {"working_directory", isc_dpb_working_directory, dkString},
    {"sql_dialect", isc_dpb_sql_dialect, dkInteger},
    {"num_buffers", isc_dpb_num_buffers, dkInteger},
    {"page_size", isc_dpb_page_size, dkInteger},
    {"force_write", isc_dpb_force_write, dkInteger},
    {"sweep_interval", isc_dpb_sweep_interval, dkInteger},
    {"connect_timeout", isc_dpb_connect_timeout, dkInteger},
    {"dummy_packet_interval", isc_dpb_dummy_packet_interval, dkInteger},
    {"no_db_triggers", isc_dpb_no_db_triggers, dkInteger},
    {"no_garbage_collect", isc_dpb_no_garbage_collect, dkFlag},
    {"no_reserve", isc_dpb_no_reserve, dkFlag},
};

// Linear search compared with SameText; nullptr when no entry matches, which Attach reports as an
// unknown parameter.
const TDpbName *FindDpbName(const std::string &Name) {
    for (const auto &d : kDpbNames)
        if (SameText(d.Name, Name))
            return &d;
    return nullptr;
}

// Least significant byte first: 8192 (0x2000) gives 00 20 00 00. The cast to uint32_t keeps the
// shifts defined for negative values, so -1 gives FF FF FF FF.
void AppendInt32(std::string &Block, int32_t Value) {
    for (int i = 0; i < 4; ++i)
        Block += static_cast<char>((static_cast<uint32_t>(Value) >> (8 * i)) & 0xFF);
}

void AppendDpbString(std::string &Dpb, unsigned char Code, const std::string &Value) {
    // The length travels in a single byte, so 255 bytes is the most a string parameter can hold.
    if (Value.size() > 255)
        throw EIBError("Database parameter value too long");
    Dpb += static_cast<char>(Code);
    Dpb += static_cast<char>(Value.size());
    Dpb += Value;
}

void AppendDpbInt(std::string &Dpb, unsigned char Code, int32_t Value) {
    Dpb += static_cast<char>(Code);
    Dpb += static_cast<char>(4);
    AppendInt32(Dpb, Value);
}

// The whole trimmed text must be a number: for "12abc", stoi stops after 2 of 5 characters and the
// value is refused. Non-numeric or out-of-range text makes stoi throw, and that is turned into an
// EIBError naming the parameter.
int32_t ParseParamInt(const std::string &Name, const std::string &Value) {
    try {
        size_t used = 0;
        int32_t v = std::stoi(Trim(Value), &used);
        if (used == Trim(Value).size())
            return v;
    } catch (const std::exception &) {
    }
    throw EIBError("Invalid value \"" + Value + "\" of parameter " + Name);
}

// Splits "name=value" (blanks around both trimmed); false when there is no '='.
bool SplitParamLine(const std::string &Line, std::string &Name, std::string &Value) {
    // Splits at the first '=', so the value may contain more: "password=a=b" gives name "password"
    // and value "a=b".
    size_t eq = Line.find('=');
    if (eq == std::string::npos)
        return false;
    Name = Trim(Line.substr(0, eq));
    Value = Trim(Line.substr(eq + 1));
    return true;
}

std::string QuoteLiteral(const std::string &S) {
    // Doubles embedded quotes, so O'Brien becomes 'O''Brien'.
    return "'" + ReplaceAll(S, "'", "''") + "'";
}

template <typename T> void AddUnique(std::vector<T *> &List, T *Item) {
    // Null pointers and items already listed are ignored, so registering twice keeps one entry.
    if (Item && std::find(List.begin(), List.end(), Item) == List.end())
        List.push_back(Item);
}

// Removes every occurrence; an item that is not listed leaves the list unchanged.
template <typename T> void RemoveItem(std::vector<T *> &List, T *Item) {
    List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

struct TTpbWord {
    const char *Word;
    unsigned char Code;
};

// Each word becomes one code byte with no value; lock_timeout carries a value and is handled apart
// in BuildTPB.
const TTpbWord kTpbWords[] = {
    {"consistency", isc_tpb_consistency},
    {"concurrency", isc_tpb_concurrency},
    {"shared", isc_tpb_shared},
    {"protected", isc_tpb_protected},
    {"exclusive", isc_tpb_exclusive},
    {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait},
    {"read", isc_tpb_read},
    {"write", isc_tpb_write},
    {"ignore_limbo", isc_tpb_ignore_limbo},
    {"read_committed", isc_tpb_read_committed},
    {"autocommit", isc_tpb_autocommit},
    {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version},
    {"restart_requests", isc_tpb_restart_requests},
    {"no_auto_undo", isc_tpb_no_auto_undo},
};

} // namespace

// -------------------------------------------------------------- TIBDatabase

TIBDatabase::~TIBDatabase() {
    // Close commits open transactions and detaches, and any error is swallowed here.
    try {
        Close();
    } catch (const std::exception &) {
        // A destructor cannot report; the server drops the attachment anyway.
    }
    // Unhook everyone who still points here; each clears its own pointer.
    for (TIBTransaction *t : std::vector<TIBTransaction *>(fTransactions))
        if (t->GetDefaultDatabase() == this)
            t->SetDefaultDatabase(nullptr);
}

// Returns early when the state already matches, so the events never fire for a no-op. If Attach or
// Detach throws, the matching After event is not called.
void TIBDatabase::SetConnected(bool Value) {
    if (Value == GetConnected())
        return;
    if (Value) {
        if (BeforeConnect)
            BeforeConnect(this);
        Attach();
        if (AfterConnect)
            AfterConnect(this);
    } else {
        if (BeforeDisconnect)
            BeforeDisconnect(this);
        Detach();
        if (AfterDisconnect)
            AfterDisconnect(this);
    }
}

// Upper-cased lc_ctype value, or "NONE" when that value is empty.
std::string TIBDatabase::CharSetFromParams() const {
    std::string cs = UpperCase(Trim(Params.Values("lc_ctype")));
    return cs.empty() ? "NONE" : cs;
}

// Builds the parameter block, starting with the version byte. For Params "user_name=SYSDBA" it
// yields version1, isc_dpb_user_name, 6, "SYSDBA", then isc_dpb_sql_dialect, 4, 03 00 00 00 for
// the default dialect.
void TIBDatabase::Attach() {
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    bool dialectGiven = false;
    for (const auto &line : Params) {
        std::string name, value;
        if (Trim(line.S).empty())
            continue;
        // A line without '=' is taken as a bare name with an empty value, so flags can be written
        // as "no_reserve". A string parameter written that way sends an empty string.
        if (!SplitParamLine(line.S, name, value))
            name = Trim(line.S);
        const TDpbName *d = FindDpbName(name);
        // An unknown name stops the whole attach before the server is contacted.
        if (!d)
            throw EIBError("Unknown database parameter \"" + name + "\"");
        switch (d->Kind) {
        case dkString:
            AppendDpbString(dpb, d->Code, value);
            break;
        case dkInteger:
            AppendDpbInt(dpb, d->Code, ParseParamInt(name, value));
            dialectGiven = dialectGiven || d->Code == isc_dpb_sql_dialect;
            break;
        case dkFlag:
            AppendDpbInt(dpb, d->Code, 1);
            break;
        }
    }
    // The SQLDialect property is sent only when Params has no sql_dialect line of its own.
    if (!dialectGiven)
        AppendDpbInt(dpb, isc_dpb_sql_dialect, SQLDialect);

    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    isc_attach_database(status, 0, DatabaseName.c_str(), &handle, static_cast<short>(dpb.size()), dpb.data());
    IBCheck(status);
    // The handle is stored only after IBCheck passes, so a failed attach leaves the database
    // disconnected.
    fHandle = handle;
    fCharSet = CharSetFromParams();
}

void TIBDatabase::EndTransactions() {
    // Work done in the session is kept, as a plain detach would otherwise
    // be refused by the server while transactions are open.
    std::string failure;
    // Iterates over a copy, so the loop is unaffected if the list changes during a commit or
    // rollback. A failed commit is followed by a rollback whose own error is dropped. Only the
    // first commit error is raised, after every transaction has been handled.
    for (TIBTransaction *t : std::vector<TIBTransaction *>(fTransactions)) {
        if (!t->InTransaction())
            continue;
        try {
            t->Commit();
        } catch (const EIBError &e) {
            if (failure.empty())
                failure = e.what();
            try {
                t->Rollback();
            } catch (const EIBError &) {
            }
        }
    }
    if (!failure.empty())
        throw EIBError(failure);
}

void TIBDatabase::ReleaseHandleUsers() {
    for (TIBHandleUser *u : std::vector<TIBHandleUser *>(fHandleUsers))
        u->DatabaseDetaching();
}

// Ends transactions, then notifies handle users, then detaches. A transaction error is held back
// so the detach still happens.
void TIBDatabase::Detach() {
    std::string failure;
    try {
        EndTransactions();
    } catch (const EIBError &e) {
        failure = e.what();
    }
    ReleaseHandleUsers();
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &fHandle);
    // Same error test as IBCheck, but the text is kept instead of thrown at once.
    if (status[0] == 1 && status[1] != 0) {
        // A broken connection cannot be detached cleanly; drop the handle.
        std::string text = IBStatusText(status, fCharSet);
        fHandle = 0;
        if (failure.empty())
            failure = text;
    }
    // The handle and character set are reset in every case before any error is raised, so the
    // database reads as disconnected even when Close throws. The transaction error takes
    // precedence over the detach error.
    fHandle = 0;
    fCharSet = "NONE";
    if (!failure.empty())
        throw EIBError(failure);
}

void TIBDatabase::CheckActive() const {
    if (!GetConnected())
        throw EIBError("Database not connected" + (Name.empty() ? std::string() : " (" + Name + ")"));
}

// Lines with a known name become clauses. Lines without '=' pass through as written, and so do
// "name=value" lines with any other name. For Params "user_name=SYSDBA" and "PAGE_SIZE 8192", the
// result is CREATE DATABASE '<name>' USER 'SYSDBA' PAGE_SIZE 8192. ROLE and PAGE_SIZE values are
// inserted unquoted.
std::string TIBDatabase::CreateDatabaseStatement() const {
    std::string sql = "CREATE DATABASE " + QuoteLiteral(DatabaseName);
    for (const auto &line : Params) {
        std::string name, value, clause = Trim(line.S);
        if (clause.empty())
            continue;
        if (SplitParamLine(clause, name, value)) {
            if (SameText(name, "user_name"))
                clause = "USER " + QuoteLiteral(value);
            else if (SameText(name, "password"))
                clause = "PASSWORD " + QuoteLiteral(value);
            else if (SameText(name, "sql_role_name"))
                clause = "ROLE " + value;
            else if (SameText(name, "lc_ctype"))
                clause = "SET NAMES " + QuoteLiteral(value);
            else if (SameText(name, "page_size"))
                clause = "PAGE_SIZE " + value;
        }
        sql += " " + clause;
    }
    return sql;
}

void TIBDatabase::CreateDatabase() {
    if (GetConnected())
        throw EIBError("Database already connected");
    const std::string sql = CreateDatabaseStatement();
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    isc_tr_handle tr = 0;
    // Both handles start at zero; on success the database handle receives the new attachment,
    // which is why the database stays connected afterwards.
    isc_dsql_execute_immediate(status, &handle, &tr, 0, sql.c_str(), static_cast<unsigned short>(SQLDialect),
                               nullptr);
    IBCheck(status);
    fHandle = handle;
    fCharSet = CharSetFromParams();
    // A "SET NAMES" clause names the attachment's character set too.
    for (const auto &line : Params) {
        std::string upper = UpperCase(Trim(line.S));
        // A raw SET NAMES line overrides lc_ctype, and the last such line wins. "set names
        // 'win1251'" is upper-cased, the text after the 10-character prefix is trimmed and its
        // quotes are removed, giving WIN1251.
        if (StartsStr("SET NAMES ", upper))
            fCharSet = ReplaceAll(Trim(upper.substr(10)), "'", "");
    }
}

// Requires an attachment. An error from EndTransactions propagates before anything is dropped. The
// handle is cleared only after IBCheck passes, so a failed drop leaves the database attached.
void TIBDatabase::DropDatabase() {
    CheckActive();
    EndTransactions();
    ReleaseHandleUsers();
    ISC_STATUS_ARRAY status;
    isc_drop_database(status, &fHandle);
    IBCheck(status, fCharSet);
    fHandle = 0;
    fCharSet = "NONE";
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction *Value) {
    if (fDefaultTransaction == Value)
        return;
    // FreeNotification lets Notification clear the pointer when the transaction is removed.
    if (fDefaultTransaction)
        RemoveFreeNotification(fDefaultTransaction);
    fDefaultTransaction = Value;
    if (Value) {
        FreeNotification(Value);
        // A transaction's existing database is not overridden; only one without a database is
        // bound here.
        if (!Value->GetDefaultDatabase())
            Value->SetDefaultDatabase(this);
    }
}

void TIBDatabase::AddTransaction(TIBTransaction *Transaction) {
    AddUnique(fTransactions, Transaction);
}
void TIBDatabase::RemoveTransaction(TIBTransaction *Transaction) {
    RemoveItem(fTransactions, Transaction);
}
void TIBDatabase::AddHandleUser(TIBHandleUser *User) {
    AddUnique(fHandleUsers, User);
}
void TIBDatabase::RemoveHandleUser(TIBHandleUser *User) {
    RemoveItem(fHandleUsers, User);
}

void TIBDatabase::Notification(TComponent *AComponent, TOperation Operation) {
    // Only the default transaction pointer is cleared here.
    if (Operation == opRemove && AComponent == fDefaultTransaction)
        fDefaultTransaction = nullptr;
}

// ----------------------------------------------------------- TIBTransaction

TIBTransaction::~TIBTransaction() {
    // An active transaction is rolled back, not committed, on destruction; any error is swallowed
    // before the transaction deregisters from its database.
    if (InTransaction()) {
        try {
            Rollback();
        } catch (const std::exception &) {
        }
    }
    if (fDefaultDatabase)
        fDefaultDatabase->RemoveTransaction(this);
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase *Value) {
    if (fDefaultDatabase == Value)
        return;
    // The handle belongs to the current attachment, so the database can change only while no
    // transaction runs.
    if (InTransaction())
        throw EIBError("Cannot change the database of an active transaction");
    if (fDefaultDatabase) {
        fDefaultDatabase->RemoveTransaction(this);
        RemoveFreeNotification(fDefaultDatabase);
    }
    fDefaultDatabase = Value;
    if (Value) {
        Value->AddTransaction(this);
        FreeNotification(Value);
    }
}

void TIBTransaction::Notification(TComponent *AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == fDefaultDatabase) {
        fDefaultDatabase = nullptr;
        fHandle = 0; // the database ended it when it detached
    }
}

// The character set used to decode this transaction's error texts; "NONE" without a database.
std::string TIBTransaction::CharSet() const {
    return fDefaultDatabase ? fDefaultDatabase->AttachmentCharSet() : std::string("NONE");
}

// One word or "lock_timeout=N" per line. Lines "read_committed", "rec_version" and "nowait" give
// version3 followed by those three codes. "lock_timeout=10" gives isc_tpb_lock_timeout, 4, 0A 00
// 00 00. Empty Params give an empty block, so the server's defaults apply.
std::string TIBTransaction::BuildTPB() const {
    std::string tpb;
    for (const auto &line : Params) {
        std::string word = Trim(line.S), name, value;
        if (word.empty())
            continue;
        // Any "name=value" line other than lock_timeout is then compared whole, '=' included, and
        // ends as an unknown parameter.
        if (SplitParamLine(word, name, value) && SameText(name, "lock_timeout")) {
            tpb += static_cast<char>(isc_tpb_lock_timeout);
            tpb += static_cast<char>(4);
            AppendInt32(tpb, ParseParamInt(name, value));
            continue;
        }
        const TTpbWord *found = nullptr;
        for (const auto &w : kTpbWords)
            if (SameText(w.Word, word))
                found = &w;
        if (!found)
            throw EIBError("Unknown transaction parameter \"" + word + "\"");
        tpb += static_cast<char>(found->Code);
    }
    // The version byte is prepended only when something was added, keeping the empty-block case
    // empty.
    if (!tpb.empty())
        tpb.insert(tpb.begin(), static_cast<char>(isc_tpb_version3));
    return tpb;
}

void TIBTransaction::SetActive(bool Value) {
    if (Value == InTransaction())
        return;
    // Setting false commits rather than rolls back.
    if (Value)
        StartTransaction();
    else
        Commit();
}

void TIBTransaction::StartTransaction() {
    if (InTransaction())
        throw EIBError("Transaction is already active");
    if (!fDefaultDatabase)
        throw EIBError("Transaction has no database");
    // The checks run in order: not already active, a database assigned, and that database
    // attached. The block is built after them, and the handle is stored only on success.
    fDefaultDatabase->CheckActive();
    const std::string tpb = BuildTPB();
    ISC_STATUS_ARRAY status;
    isc_tr_handle handle = 0;
    isc_start_transaction(status, &handle, 1, fDefaultDatabase->Handle(),
                          static_cast<unsigned short>(tpb.size()), tpb.empty() ? nullptr : tpb.data());
    IBCheck(status, CharSet());
    fHandle = handle;
}

void TIBTransaction::CheckInTransaction() const {
    if (!InTransaction())
        throw EIBError("Transaction is not active");
}

void TIBTransaction::CloseCursors() {
    for (TIBHandleUser *u : std::vector<TIBHandleUser *>(fHandleUsers))
        u->TransactionEnding();
}

void TIBTransaction::Commit() {
    CheckInTransaction();
    // Cursors close before the commit. The handle is cleared only after success, so a failed
    // commit leaves the transaction active, which EndTransactions relies on when it rolls back
    // afterwards.
    CloseCursors();
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &fHandle);
    IBCheck(status, CharSet());
    fHandle = 0;
}

void TIBTransaction::Rollback() {
    CheckInTransaction();
    // Cursors close first, as in Commit.
    CloseCursors();
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &fHandle);
    // A transaction whose connection is gone is over all the same.
    fHandle = 0;
    IBCheck(status, CharSet());
}

// Cursors are not told and the handle stays, so the transaction and its cursors continue.
void TIBTransaction::CommitRetaining() {
    CheckInTransaction();
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &fHandle);
    IBCheck(status, CharSet());
}

// Same as CommitRetaining, but the work is undone.
void TIBTransaction::RollbackRetaining() {
    CheckInTransaction();
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &fHandle);
    IBCheck(status, CharSet());
}

void TIBTransaction::AddHandleUser(TIBHandleUser *User) {
    AddUnique(fHandleUsers, User);
}
void TIBTransaction::RemoveHandleUser(TIBHandleUser *User) {
    RemoveItem(fHandleUsers, User);
}
