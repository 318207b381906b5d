// The engine's connection and query abstraction. Extractors, executors and
// the table data comparer hold a TDBCCustomConnection and ask it for
// TDBCQuery objects; a concrete connection maps them onto a real client.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dbcDBOptions.h"
#include "dbcTypes.h"

class TField;
class TParam;
class TParams;
class TDBCDatabase;
class TDBCConnection;

using TNotifyEvent = std::function<void(TObject *Sender)>;

class TDBCQuery;

class TDBCCustomConnection : public TComponent, public TOtherServerOptionSets {
public:
    TDBCCustomConnection();
    ~TDBCCustomConnection() override;
    std::string ClassName() const override { return "TDBCCustomConnection"; }

    std::unique_ptr<TConnectionOptions> ConnectionOptions;
    std::unique_ptr<TIBEngineOptions> IBServerOptions;

    TNotifyEvent OnBeforeConnect, OnAfterConnect, OnBeforeDisconnect, OnAfterDisconnect;
    TErrorMessageEvent OnErrorMessage;
    TLogNextLineEvent OnLogNextLine;

    TDatabaseType DatabaseType() const { return fDatabaseType; }
    TconnectionType ConnectionType() const { return fConnectionType; }

    // Copies the kinds (through their setters) and every option set; events are not copied.
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;

    // Virtual operations, in the design's order.
    virtual void SetDatabaseType(TDatabaseType Value) { fDatabaseType = Value; }
    virtual void SetConnectionType(TconnectionType Value) { fConnectionType = Value; }
    virtual TDatabaseSetType SupportedDatabases() const { return {}; }
    virtual TConnectionSetType SupportedConnections() const { return {}; }
    virtual bool GetConnected() const { return false; }
    virtual void SetConnected(bool Value) {}
    virtual void DoBeforeConnect();
    virtual void DoBeforeDisconnect();
    virtual void DoAfterConnect();
    virtual void DoAfterDisconnect();
    // A new query owned by the caller; nullptr in the base.
    virtual std::unique_ptr<TDBCQuery> CreateQuery(TComponent *aOwner = nullptr) { return nullptr; }
    virtual void StartTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}
    virtual bool InTransaction() { return false; }
    virtual bool CreateDatabase();
    virtual void ReConnect(const std::string &aCharSet) {}
    virtual void DoErrorMessage(const std::string &aText);
    // A description of the attached server; empty when not connected.
    virtual std::string TestConnectInfo();

    void DoLogNextLine(const std::string &aTxt);
    // The client's database string: host and port or protocol prefix, then the name.
    std::string DBConnectionString() const;

protected:
    TDatabaseType fDatabaseType = dbAbstract;
    TconnectionType fConnectionType = cnAbstract;
};

// A data set over a client query; the base yields no records.
class TDBCQuery : public TComponent {
public:
    std::string ClassName() const override { return "TDBCQuery"; }

    TDBCCustomConnection *Connection = nullptr;

    virtual TStringList *SQL() { return nullptr; }
    virtual bool Eof() { return true; }
    virtual void SetParamCheck(bool Value) {}
    virtual bool ParamCheck() const { return true; }
    virtual TParams *Params() { return nullptr; }
    virtual bool Active() { return false; }
    virtual int FieldCount() { return 0; }
    virtual TField *Fields(int Index) { return nullptr; }
    virtual void SetDatabase(TDBCDatabase *Value) { fDatabase = Value; }
    TDBCDatabase *Database() const { return fDatabase; }
    virtual void First() {}
    virtual void Last() {}
    virtual void Next() {}
    virtual TField *FieldByName(const std::string &FieldName) { return nullptr; }
    virtual void Open() {}
    virtual void Close() {}
    virtual void ExecSQL() {}
    virtual TParam *ParamByName(const std::string &ParamName) { return nullptr; }
    virtual void Prepare() {}

    // Replaces the SQL text (one call for callers that build statements).
    virtual void SetSQLText(const std::string &aText);

private:
    TDBCDatabase *fDatabase = nullptr;
};

// Names of the parameters found by the scan, in order.
struct TScannedParams {
    std::string Text;                // the rewritten text: ":name" -> "?", "::" -> ":"
    std::vector<std::string> Names;  // every marker, in order
};
// Finds ":name" parameter markers outside quotes.
TScannedParams ScanParams(const std::string &aSQL);

// ------------------------------------------------------- pluggable form

class TDBCDatabase : public TComponent {
public:
    std::string ClassName() const override { return "TDBCDatabase"; }
    TDBCConnection *Connection = nullptr;
    virtual bool GetConnected() { return false; }
    virtual void SetConnected(bool Value) {}
    virtual void StartTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}
    virtual bool InTransaction() { return false; }
    virtual void ReConnect(const std::string &aCharSet) {}
};

class TDBCAbstractConnection : public TComponent {
public:
    std::string ClassName() const override { return "TDBCAbstractConnection"; }
    TDatabaseType DatabaseType = dbAbstract;
    TconnectionType ConnectionType = cnAbstract;
    TDBCConnection *OwnerConnection = nullptr;

    virtual TDatabaseSetType SupportedDatabases() const { return {}; }
    virtual bool GetConnected() { return false; }
    virtual void SetConnected(bool Value) {}
    virtual std::unique_ptr<TDBCDatabase> CreateDBCDatabase(TDBCConnection *aOwner) { return nullptr; }
    virtual bool CreateDatabase();
    virtual void DoErrorMessage(const std::string &aText);
    virtual std::unique_ptr<TDBCQuery> CreateQuery(TComponent *aOwner) { return nullptr; }
    virtual void ReConnect(const std::string &aCharSet) {}
    virtual void StartTransaction() {}
    virtual void Commit() {}
    virtual void Rollback() {}
    virtual bool InTransaction() { return false; }
};

// The process-wide registry of drivers, sorted by connection kind name.
void RegisterDBCDriver(TconnectionType aType, std::unique_ptr<TDBCAbstractConnection> aDriver);
TDBCAbstractConnection *FindDBCDriver(TconnectionType aType);

class TDBCConnection : public TDBCCustomConnection {
public:
    TDBCConnection();
    ~TDBCConnection() override;
    std::string ClassName() const override { return "TDBCConnection"; }

    TDBCAbstractConnection *Connection() const { return fDriver; }
    TDBCDatabase *DBCDatabase() const { return fDBCDatabase.get(); }

    TDatabaseSetType SupportedDatabases() const override;
    TConnectionSetType SupportedConnections() const override;
    // Looks the driver up; raises EDbcError naming the missing module when none is registered.
    void SetConnectionType(TconnectionType Value) override;
    bool GetConnected() const override;
    void SetConnected(bool Value) override;
    std::unique_ptr<TDBCQuery> CreateQuery(TComponent *aOwner = nullptr) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() override;
    bool CreateDatabase() override;
    void ReConnect(const std::string &aCharSet) override;

    // Name of the connection module of a client kind ("dbcConnection_IBXDB").
    static std::string ConnectionModuleName(TconnectionType aType);

private:
    TDBCAbstractConnection *fDriver = nullptr;
    std::unique_ptr<TDBCDatabase> fDBCDatabase;
};
