/*
 * Provides the connection component the program talks to, a process-wide registry of driver
 * objects keyed by connection type, and a scanner that turns :name parameters into ? placeholders.
 * Choosing a connection type looks up the registered driver and creates that driver's database
 * object. Connecting, transactions and queries are then forwarded to it. SetConnected raises the
 * before event, delegates, and picks the after event from the resulting state. DoAfterConnect
 * applies session settings for MySQL and Oracle before the host handler runs. Drivers must be
 * registered before a connection type that needs them is set.
 */
#include "dbcDBEngine.h"

#include <cmath>
#include <map>

// ================================================== TDBCCustomConnection

TDBCCustomConnection::TDBCCustomConnection()
    : ConnectionOptions(std::make_unique<TConnectionOptions>()),
      IBServerOptions(std::make_unique<TIBEngineOptions>()) {}

TDBCCustomConnection::~TDBCCustomConnection() = default;

// The type and database type go through their setters, so setter side effects run too; for
// TDBCConnection this means a driver lookup and a new database object. Any other source falls back
// to the base Assign.
void TDBCCustomConnection::Assign(const TPersistent *Source) {
    auto *src = dynamic_cast<const TDBCCustomConnection *>(Source);
    if (!src) {
        TComponent::Assign(Source);
        return;
    }
    SetConnectionType(src->fConnectionType);
    SetDatabaseType(src->fDatabaseType);
    ConnectionOptions->Assign(src->ConnectionOptions.get());
    IBServerOptions->Assign(src->IBServerOptions.get());
    AssignSets(*src);
}

void TDBCCustomConnection::AssignTo(TPersistent *Dest) const {
    if (auto *dst = dynamic_cast<TDBCCustomConnection *>(Dest))
        dst->Assign(this);
    else
        TComponent::AssignTo(Dest);
}

void TDBCCustomConnection::DoBeforeConnect() {
    if (OnBeforeConnect)
        OnBeforeConnect(this);
}

void TDBCCustomConnection::DoBeforeDisconnect() {
    if (OnBeforeDisconnect)
        OnBeforeDisconnect(this);
}

void TDBCCustomConnection::DoAfterConnect() {
    // For MySQL a configured charset is applied with SET CHARACTER SET right after connecting.
    if (GetConnected() && fDatabaseType == dbMySQL && !MySQLServerOptions->CharSet.empty()) {
        std::string sql = "SET CHARACTER SET " + MySQLServerOptions->CharSet;
        DoLogNextLine(sql);
        if (auto q = CreateQuery()) {
            q->SetSQLText(sql);
            q->ExecSQL();
        }
    }
    // SYS and SYSTEM sessions on Oracle switch to the schema named by DatabaseName, unless that
    // equals the host name. A failure is reported, not thrown.
    if (GetConnected() && fDatabaseType == dbOracle && !ConnectionOptions->DatabaseName.empty() &&
        ConnectionOptions->DatabaseName != ConnectionOptions->HostName) {
        std::string user = UpperCase(ConnectionOptions->UserName);
        if (user == "SYSTEM" || user == "SYS") {
            std::string sql = "ALTER SESSION SET CURRENT_SCHEMA = " + ConnectionOptions->DatabaseName;
            try {
                if (auto q = CreateQuery()) {
                    q->SetSQLText(sql);
                    q->ExecSQL();
                }
            } catch (const std::exception &e) {
                DoErrorMessage(sql + sLineBreak + e.what());
            }
        }
    }
    // The host handler runs last, so it sees the session already set up.
    if (OnAfterConnect)
        OnAfterConnect(this);
}

void TDBCCustomConnection::DoAfterDisconnect() {
    if (OnAfterDisconnect)
        OnAfterDisconnect(this);
}

bool TDBCCustomConnection::CreateDatabase() {
    DoErrorMessage("CREATE DATABASE not implemented (" + ClassName() + ").");
    return false;
}

void TDBCCustomConnection::DoErrorMessage(const std::string &aText) {
    if (OnErrorMessage)
        OnErrorMessage(this, aText);
    else
        dbcShowMessage(aText);
}

void TDBCCustomConnection::DoLogNextLine(const std::string &aTxt) {
    if (OnLogNextLine)
        OnLogNextLine(this, aTxt);
}

std::string TDBCCustomConnection::DBConnectionString() const {
    const TConnectionOptions &o = *ConnectionOptions;
    // For anything but InterBase with a host, only the database name is returned. Example: host
    // srv with database /data/x.fdb gives "srv/3050:/data/x.fdb" with port 3050, "srv:/data/x.fdb"
    // with port 0, and "srv@/data/x.fdb" over SPX.
    if (fDatabaseType != dbInterBase || o.HostName.empty())
        return o.DatabaseName;
    switch (o.Protocol) {
    case ptSPX:
        return o.HostName + "@" + o.DatabaseName;
    case ptNamedPipe:
        return "\\\\" + o.HostName + "\\" + o.DatabaseName;
    default:
        if (o.Port != 0)
            return o.HostName + "/" + IntToStr(o.Port) + ":" + o.DatabaseName;
        return o.HostName + ":" + o.DatabaseName;
    }
}

std::string TDBCCustomConnection::TestConnectInfo() {
    // The result is empty when not connected, not InterBase, or the server version is unknown.
    if (!GetConnected() || fDatabaseType != dbInterBase)
        return "";
    const TIBDatabaseOptions &db = *IBServerOptions->IBDatabaseOptions();
    if (db.ServerVersion.empty())
        return "";
    std::string s = db.ServerVersion;
    if (!db.ServerImplementation.empty())
        s += " (" + db.ServerImplementation + ")";
    s += sLineBreak;
    if (!ConnectionOptions->ClientLibrary.empty())
        s += "Client library: " + ConnectionOptions->ClientLibrary + sLineBreak;
    s += "Database name : " + ConnectionOptions->DatabaseName + sLineBreak;
    if (!IBServerOptions->GetDBCharSet().empty())
        s += "Character set : " + IBServerOptions->GetDBCharSet() + sLineBreak;
    s += "ODS version   : " + IntToStr(db.ODSMajorVersion) + "." + IntToStr(db.ODSMinorVersion) + sLineBreak;
    s += "SQL Dialect   : " + IntToStr(db.DBSQLDialect) + sLineBreak;
    s += "Sweep interval: " + IntToStr(db.SweepInterval) + sLineBreak;
    s += "Page size     : " + IntToStr(db.PageSize) + sLineBreak;
    s += std::string("Read-only     : ") + (db.ReadOnly ? "True" : "False") + sLineBreak;
    s += std::string("Forced writes : ") + (db.ForcedWrites ? "On" : "Off") + sLineBreak;
    // Rounded to the nearest integer, halves to even.
    long long kb = std::llrint(static_cast<double>(db.NumBuffers) * db.PageSize / 1024.0);
    // Example: 2048 buffers of 4096-byte pages give 2048 * 4096 / 1024 = 8192 Kb.
    s += "Buffers       : " + IntToStr(db.NumBuffers) + " pages (" + IntToStr(kb) + " Kb)" + sLineBreak;
    return s;
}

// =============================================================== TDBCQuery

void TDBCQuery::SetSQLText(const std::string &aText) {
    // When SQL() returns nullptr, the call does nothing.
    if (TStringList *sql = SQL())
        sql->SetText(aText);
}

namespace {
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// ':' and '.' are not stop characters, so ":a.b" yields one name, "a.b".
bool EndsParamName(char c) {
    static const std::string stops = " \t\r\n!\"%&'()*+,-/;<=>?[\\]^`|~";
    return stops.find(c) != std::string::npos;
}

// One flag serves all three quote kinds, so any of them opens or closes a quoted stretch.
bool IsQuote(char c) { return c == '\'' || c == '"' || c == '`'; }

// A colon preceded only by digits and blanks back to the start of the text
// still starts a parameter.
bool OnlyDigitsAndBlanksBefore(const std::string &s, size_t pos) {
    // Example: in "10:x" the colon follows '2', which is a name character, yet the text before it
    // is only digits, so x is a parameter.
    for (size_t i = 0; i < pos; ++i)
        if (!(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ' '))
            return false;
    return true;
}
} // namespace

// Example: "select * from t where a = :A and b = 'x:y'" gives the text "select * from t where a =
// ? and b = 'x:y'" and the names ["A"]. "a::int" becomes "a:int" with no parameter. A colon at the
// end, before a blank, or right after a name character such as "a:b" stays as text.
TScannedParams ScanParams(const std::string &aSQL) {
    TScannedParams r;
    bool inQuotes = false;
    size_t i = 0, n = aSQL.size();
    while (i < n) {
        char c = aSQL[i];
        if (IsQuote(c)) {
            inQuotes = !inQuotes;
            r.Text += c;
            ++i;
            continue;
        }
        if (c != ':' || inQuotes) {
            r.Text += c;
            ++i;
            continue;
        }
        if (i + 1 < n && aSQL[i + 1] == ':') {
            r.Text += ':';
            i += 2;
            continue;
        }
        bool nextOk = i + 1 < n && std::string(" \t\r\n:").find(aSQL[i + 1]) == std::string::npos;
        bool prevOk = i == 0 || !IsNameChar(aSQL[i - 1]) || OnlyDigitsAndBlanksBefore(aSQL, i);
        if (!nextOk || !prevOk) {
            r.Text += c;
            ++i;
            continue;
        }
        // The name runs to the next stop character (outside quotes); a quoted
        // name loses its quotes.
        size_t j = i + 1;
        std::string name;
        // A quoted name loses its quotes, so ":"My Param"" gives the name My Param. An
        // unterminated quote runs to the end of the text.
        if (IsQuote(aSQL[j])) {
            char q = aSQL[j];
            size_t close = aSQL.find(q, j + 1);
            if (close == std::string::npos)
                close = n;
            name = aSQL.substr(j + 1, close - j - 1);
            j = close < n ? close + 1 : n;
        } else {
            while (j < n && !EndsParamName(aSQL[j]))
                ++j;
            name = aSQL.substr(i + 1, j - i - 1);
        }
        // Every occurrence adds a name, repeats included, so ":a = :a" yields two entries "a".
        r.Names.push_back(name);
        r.Text += '?';
        i = j;
    }
    return r;
}

// ========================================================== pluggable form

bool TDBCAbstractConnection::CreateDatabase() {
    DoErrorMessage("CREATE DATABASE not implemented (TDBCAbstractConnection).");
    return false;
}

void TDBCAbstractConnection::DoErrorMessage(const std::string &aText) {
    // Driver errors reach the owning connection's handler when it has one.
    if (OwnerConnection && OwnerConnection->OnErrorMessage)
        OwnerConnection->OnErrorMessage(OwnerConnection, aText);
    else
        dbcShowMessage(aText);
}

namespace {
std::map<int, std::unique_ptr<TDBCAbstractConnection>> &Drivers() {
    // The function-local static exists on first use, whatever order the registering modules start
    // in.
    static std::map<int, std::unique_ptr<TDBCAbstractConnection>> drivers;
    return drivers;
}
} // namespace

void RegisterDBCDriver(TconnectionType aType, std::unique_ptr<TDBCAbstractConnection> aDriver) {
    // Registering a type again replaces the previous driver and destroys it.
    Drivers()[aType] = std::move(aDriver);
}

TDBCAbstractConnection *FindDBCDriver(TconnectionType aType) {
    auto it = Drivers().find(aType);
    // The pointer is not owning; the registry keeps the driver.
    return it == Drivers().end() ? nullptr : it->second.get();
}

TDBCConnection::TDBCConnection() = default;
TDBCConnection::~TDBCConnection() = default;

TDatabaseSetType TDBCConnection::SupportedDatabases() const {
    return {dbInterBase, dbSybaseASA, dbMySQL, dbOracle, dbMSSQL, dbPostgreSQL, dbDB2, dbSybaseASE, dbParadox,
            dbDBASE};
}

TConnectionSetType TDBCConnection::SupportedConnections() const {
    return TConnectionSetType::Range(cnIBX, cnFireDAC).Exclude(cnUIB);
}

std::string TDBCConnection::ConnectionModuleName(TconnectionType aType) {
    static const char *const names[] = {"IBX",    "FIB",   "IBO",   "ADO",   "ZEOS",  "BDE",   "DBX",    "AnyDAC",
                                        "UIB",    "ODAC",  "SAVCL", "MyDAC", "PGDAC", "IBDAC", "FireDAC"};
    // The names array must follow the enum order starting at cnIBX. Example: cnIBX gives
    // "dbcConnection_IBXDB", and any type outside the array gives "dbcConnection_XXXDB".
    int i = static_cast<int>(aType) - static_cast<int>(cnIBX);
    if (i < 0 || i >= static_cast<int>(std::size(names)))
        return "dbcConnection_XXXDB";
    return std::string("dbcConnection_") + names[i] + "DB";
}

void TDBCConnection::SetConnectionType(TconnectionType Value) {
    TDBCAbstractConnection *driver = FindDBCDriver(Value);
    // The throw comes before any state changes, so the connection keeps its previous type and
    // driver.
    if (!driver)
        throw EDbcError("Connection driver not registered: add the module " + ConnectionModuleName(Value) +
                        " to the build.");
    TDBCCustomConnection::SetConnectionType(Value);
    fDriver = driver;
    // The new driver's database object replaces the previous one.
    fDBCDatabase = driver->CreateDBCDatabase(this);
}

bool TDBCConnection::GetConnected() const { return fDBCDatabase && fDBCDatabase->GetConnected(); }

void TDBCConnection::SetConnected(bool Value) {
    // The before event always runs, and a driver error is reported rather than thrown. The after
    // event follows the actual state: a failed SetConnected(true) ends in DoAfterDisconnect.
    if (Value)
        DoBeforeConnect();
    else
        DoBeforeDisconnect();
    try {
        if (fDBCDatabase)
            fDBCDatabase->SetConnected(Value);
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
    }
    if (GetConnected())
        DoAfterConnect();
    else
        DoAfterDisconnect();
}

std::unique_ptr<TDBCQuery> TDBCConnection::CreateQuery(TComponent *aOwner) {
    // The result is nullptr without a driver. Otherwise the query is bound to this connection and
    // its database object, and the caller owns it.
    if (!fDriver)
        return nullptr;
    auto q = fDriver->CreateQuery(aOwner);
    if (q) {
        q->Connection = this;
        q->SetDatabase(fDBCDatabase.get());
    }
    return q;
}

void TDBCConnection::StartTransaction() {
    // These forwarders do nothing, or report false, while no database object exists.
    if (fDBCDatabase)
        fDBCDatabase->StartTransaction();
}

void TDBCConnection::Commit() {
    if (fDBCDatabase)
        fDBCDatabase->Commit();
}

void TDBCConnection::Rollback() {
    if (fDBCDatabase)
        fDBCDatabase->Rollback();
}

bool TDBCConnection::InTransaction() { return fDBCDatabase && fDBCDatabase->InTransaction(); }

// Without a driver the result is false and no message is raised, unlike the base CreateDatabase.
bool TDBCConnection::CreateDatabase() { return fDriver ? fDriver->CreateDatabase() : false; }

void TDBCConnection::ReConnect(const std::string &aCharSet) {
    if (fDBCDatabase)
        fDBCDatabase->ReConnect(aCharSet);
}
