/*
 * The pluggable connection's Firebird driver. TDBCIBXDatabase owns a database component, a
 * transaction and an information component that are wired together once, plus a service-manager
 * component. It builds every attach setting from its owning connection's options. Its attach loop
 * applies the settings, attaches, fetches the server implementation through the service manager
 * and then checks the character set and dialect with KeepAttachment, repeating on a mismatch;
 * errors propagate to the caller. TDBCAbstractConnectionIBX is the factory registered for cnIBX.
 */
#include "dbcDB_IBX.h"

#include "dbcConnection_IBX.h"

// ========================================================= TDBCIBXDatabase

TDBCIBXDatabase::TDBCIBXDatabase(TDBCConnection *aConnection)
    : fIBDatabase(std::make_unique<TIBDatabase>()), fTransaction(std::make_unique<TIBTransaction>()),
      fIBDBInfo(std::make_unique<TIBDatabaseInfo>()),
      fServerProperties(std::make_unique<TIBServerProperties>()) {
    Connection = aConnection;
    SetConnectionTransactionParams(*fTransaction);
    fTransaction->SetDefaultDatabase(fIBDatabase.get());
    // These bindings are made once and never change, because the database component lives as long
    // as this object.
    fIBDBInfo->SetDatabase(fIBDatabase.get());
}

TDBCIBXDatabase::~TDBCIBXDatabase() {
    try {
        Detach();
    } catch (const std::exception &) {
        // A destructor cannot report; the database component detaches anyway.
    }
}

TDBCConnection &TDBCIBXDatabase::Owner() const {
    // Every settings method goes through Owner, so a missing connection fails before any component
    // is touched.
    if (!Connection)
        throw EDbcError(ClassName() + ": Connection not assigned.");
    return *Connection;
}

bool TDBCIBXDatabase::GetConnected() {
    return fIBDatabase->GetConnected();
}

void TDBCIBXDatabase::SetConnected(bool Value) {
    if (Value == GetConnected())
        return;
    if (Value)
        Attach();
    else
        Detach();
}

void TDBCIBXDatabase::ApplyConnectSettings(const std::string &CharSet) {
    const TDBCConnection &owner = Owner();
    const TConnectionOptions &o = *owner.ConnectionOptions;
    fIBDatabase->DatabaseName = owner.DBConnectionString();
    fIBDatabase->LoginPrompt = o.UserName.empty() || o.Password.empty();
    // Params are rebuilt completely on each call; an empty CharSet leaves out the lc_ctype line.
    SetAttachParams(fIBDatabase->Params, o, CharSet);
    fIBDatabase->SQLDialect = owner.IBServerOptions->SQLDialect;
}

std::string TDBCIBXDatabase::FetchServerImplementation() {
    const TConnectionOptions &o = *Owner().ConnectionOptions;
    TIBServerProperties &server = *fServerProperties;
    server.ServerType = "IBServer";
    server.ServerName = o.HostName;
    // Example: HostName "srv", Port 3050 and ptTCP give "srv/3050", so the service name becomes
    // "srv/3050:service_mgr". The port is appended only for TCP.
    if (o.Port != 0 && o.Protocol == ptTCP)
        server.ServerName += "/" + IntToStr(o.Port);
    server.Params.Clear();
    if (!o.UserName.empty())
        server.Params.Add("user_name=" + o.UserName);
    if (!o.Password.empty())
        server.Params.Add("password=" + o.Password);
    server.LoginPrompt = false;
    // A database named without a host is opened by the embedded engine, so
    // its server is the local one whatever the protocol says.
    server.Protocol = o.HostName.empty() ? ptLocal : o.Protocol;
    // An attach failure propagates directly, with nothing left attached; a query failure detaches
    // before rethrowing.
    server.SetActive(true);
    std::string implementation;
    try {
        server.FetchVersionInfo();
        implementation = server.VersionInfo.ServerImplementation;
    } catch (...) {
        server.SetActive(false);
        throw;
    }
    server.SetActive(false);
    return implementation;
}

void TDBCIBXDatabase::Attach() {
    TIBEngineOptions &options = *Owner().IBServerOptions;
    TIBDatabaseOptions &facts = *options.IBDatabaseOptions();
    for (;;) {
        // Each pass uses the options' current character set, which KeepAttachment updated on the
        // previous pass.
        ApplyConnectSettings(options.GetDBCharSet());
        AttachAndStartTransaction(*fIBDatabase, *fTransaction);
        facts.ServerImplementation = FetchServerImplementation();
        if (KeepAttachment(*fIBDatabase, *fTransaction, *fIBDBInfo, options))
            return;
    }
}

void TDBCIBXDatabase::Detach() {
    CommitAndDetach(*fIBDatabase, *fTransaction);
}

// An empty aCharSet uses the options' character set, so Params are always rebuilt, unlike in
// TDBCConnectionIBX::ReConnect.
void TDBCIBXDatabase::ReConnect(const std::string &aCharSet) {
    if (GetConnected())
        fIBDatabase->SetConnected(false);
    ApplyConnectSettings(aCharSet.empty() ? Owner().IBServerOptions->GetDBCharSet() : aCharSet);
    fIBDatabase->SetConnected(true);
}

// =============================================== TDBCAbstractConnectionIBX

TDBCAbstractConnectionIBX::TDBCAbstractConnectionIBX() {
    DatabaseType = dbInterBase;
    ConnectionType = cnIBX;
}

std::unique_ptr<TDBCDatabase> TDBCAbstractConnectionIBX::CreateDBCDatabase(TDBCConnection *aOwner) {
    return std::make_unique<TDBCIBXDatabase>(aOwner);
}

std::unique_ptr<TDBCQuery> TDBCAbstractConnectionIBX::CreateQuery(TComponent *aOwner) {
    // The query is bound to no database here; TDBCIBXQuery::SetDatabase with a TDBCIBXDatabase
    // binds it.
    return std::make_unique<TDBCIBXQuery>();
}

void RegisterIBXDriver() {
    // Connections keep the driver they found, so a registered one stays.
    if (!FindDBCDriver(cnIBX))
        RegisterDBCDriver(cnIBX, std::make_unique<TDBCAbstractConnectionIBX>());
}
