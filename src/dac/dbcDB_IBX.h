// The Firebird driver of the pluggable connection (TDBCConnection): a
// database handle that owns its components and builds every setting itself
// from the owning connection's options.
#pragma once

#include <memory>
#include <string>

#include "IBDatabase.h"
#include "IBDatabaseInfo.h"
#include "IBServices.h"
#include "dbcConnection_IBX.h"
#include "dbcDBEngine.h"

// Attaches like TDBCConnectionIBX, but raises errors instead of reporting
// them and fires no events (the owning connection does both).
class TDBCIBXDatabase : public TIBXOwnTransaction<TDBCDatabase> {
public:
    explicit TDBCIBXDatabase(TDBCConnection *aConnection);
    ~TDBCIBXDatabase() override;
    std::string ClassName() const override { return "TDBCIBXDatabase"; }

    TIBDatabase *IBDatabase() const { return fIBDatabase.get(); }
    TIBTransaction *IBTransaction() const { return fTransaction.get(); }
    TIBDatabaseInfo *IBDBInfo() const { return fIBDBInfo.get(); }
    TIBServerProperties *IBServerProperties() const { return fServerProperties.get(); }

    bool GetConnected() override;
    void SetConnected(bool Value) override;
    // Detaches and attaches again, with aCharSet when given; no character
    // set check.
    void ReConnect(const std::string &aCharSet) override;

protected:
    TIBTransaction &OwnTransaction() const override { return *fTransaction; }

private:
    std::unique_ptr<TIBDatabase> fIBDatabase;
    std::unique_ptr<TIBTransaction> fTransaction;
    std::unique_ptr<TIBDatabaseInfo> fIBDBInfo;
    std::unique_ptr<TIBServerProperties> fServerProperties;

    TDBCConnection &Owner() const;
    void Attach();
    void Detach();
    // Name, login prompt, parameters and dialect from the owner's options.
    void ApplyConnectSettings(const std::string &CharSet);
    // The server's implementation text through the services interface.
    std::string FetchServerImplementation();
};

// The driver registered for cnIBX.
class TDBCAbstractConnectionIBX : public TDBCAbstractConnection {
public:
    TDBCAbstractConnectionIBX();
    std::string ClassName() const override { return "TDBCAbstractConnectionIBX"; }

    TDatabaseSetType SupportedDatabases() const override { return {dbInterBase}; }
    std::unique_ptr<TDBCDatabase> CreateDBCDatabase(TDBCConnection *aOwner) override;
    std::unique_ptr<TDBCQuery> CreateQuery(TComponent *aOwner) override;
};

// Registers the Firebird driver for cnIBX; called once by a program that
// uses the pluggable connection.
void RegisterIBXDriver();
