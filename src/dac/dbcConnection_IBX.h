// The engine's connection over our Firebird components: it takes its
// settings from a TIBDatabase, attaches, reads the facts of the database and
// re-attaches once with the database's own character set and dialect.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "IBDatabase.h"
#include "IBDatabaseInfo.h"
#include "IBQuery.h"
#include "dbcDBEngine.h"

// The client query behind TDBCIBXQuery: after every change of its text it
// closes itself, on top of what the statement does (drop the prepared
// statement and rebuild the parameters, keeping values of kept names).
class T_IBQuery : public TIBQuery {
public:
    T_IBQuery();
    std::string ClassName() const override { return "T_IBQuery"; }

    // A change made through the plain string list interface of SQL is not
    // told to anyone; this handles it as if it had been.
    void CheckSQLChanged();

private:
    std::function<void(TObject *Sender)> fPreviousSQLChange;
    std::string fHandledSQL; // the text the last change handling saw

    void SQLTextChanged(TObject *Sender);
};

// The engine's query over a T_IBQuery, forward-only.
class TDBCIBXQuery : public TDBCQuery {
public:
    TDBCIBXQuery();
    ~TDBCIBXQuery() override;
    std::string ClassName() const override { return "TDBCIBXQuery"; }

    T_IBQuery *InternalQuery() const { return fQuery.get(); }

    TStringList *SQL() override;
    // Through the statement's own text list, which tells of the change.
    void SetSQLText(const std::string &aText) override;
    bool Eof() override;
    void SetParamCheck(bool Value) override;
    bool ParamCheck() const override;
    TParams *Params() override;
    bool Active() override;
    int FieldCount() override;
    TField *Fields(int Index) override;
    // A TDBCIBXDatabase binds the internal query to its database and
    // transaction; anything else unbinds both.
    void SetDatabase(TDBCDatabase *Value) override;
    void First() override;
    void Last() override;
    void Next() override;
    TField *FieldByName(const std::string &FieldName) override;
    void Open() override;
    void Close() override;
    void ExecSQL() override;
    TParam *ParamByName(const std::string &ParamName) override;
    void Prepare() override;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    std::unique_ptr<T_IBQuery> fQuery;
};

// The transaction calls of an engine connection or database (TBase) that
// runs its work in a Firebird transaction of its own, shared by both
// Firebird connections.
template <class TBase> class TIBXOwnTransaction : public TBase {
public:
    void StartTransaction() override { OwnTransaction().StartTransaction(); }
    void Commit() override { OwnTransaction().Commit(); }
    void Rollback() override { OwnTransaction().Rollback(); }
    bool InTransaction() override { return OwnTransaction().InTransaction(); }

protected:
    virtual TIBTransaction &OwnTransaction() const = 0;
};

class TDBCConnectionIBX : public TIBXOwnTransaction<TDBCCustomConnection> {
public:
    TDBCConnectionIBX();
    ~TDBCConnectionIBX() override;
    std::string ClassName() const override { return "TDBCConnectionIBX"; }

    TIBDatabase *GetDatabase() const { return fDatabase; }
    // Commits the own transaction when active and points the transaction
    // and the information component at the new database.
    void SetDatabase(TIBDatabase *Value);

    // The kinds are fixed at creation.
    void SetDatabaseType(TDatabaseType Value) override {}
    void SetConnectionType(TconnectionType Value) override {}
    TDatabaseSetType SupportedDatabases() const override { return {dbInterBase}; }
    TConnectionSetType SupportedConnections() const override { return {cnIBX}; }

    bool GetConnected() const override;
    // Attach errors are reported through OnErrorMessage; the connection then
    // stays detached.
    void SetConnected(bool Value) override;
    // Fires OnBeforeConnect, then copies name, user, password, role, dialect
    // and character set from the database component into the options.
    void DoBeforeConnect() override;
    std::unique_ptr<TDBCQuery> CreateQuery(TComponent *aOwner = nullptr) override;
    // Creates the file named by ConnectionOptions.DatabaseName; errors are
    // reported and give false.
    bool CreateDatabase() override;
    // Detaches and attaches again, with aCharSet when given; no events, no
    // character set check. Errors are raised.
    void ReConnect(const std::string &aCharSet) override;

    TIBDatabaseInfo *IBDBInfo() const { return fIBDBInfo.get(); }
    TIBTransaction *Transaction() const { return fTransaction.get(); }

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    TIBTransaction &OwnTransaction() const override { return *fTransaction; }

private:
    TIBDatabase *fDatabase = nullptr;
    std::unique_ptr<TIBDatabaseInfo> fIBDBInfo;
    std::unique_ptr<TIBTransaction> fTransaction;

    void Attach();
    void Detach();
    // Attaches and starts the own transaction; an error is reported.
    void TryAttach();
    std::string NoDatabaseText() const;
};

// ------------------------------------ shared by both Firebird connections

// The parameters of the own transaction of a connection.
void SetConnectionTransactionParams(TIBTransaction &Transaction);

// Values[Name] := Value of a name=value list: replaces the line of that name
// (any case) or adds one; an empty value removes the line.
void SetParamValue(TStringList &Params, const std::string &Name, const std::string &Value);

// The attach parameters "user_name=", "password=", "sql_role_name=" (each
// only when set) and "lc_ctype=" (when CharSet is set) in place of Params.
void SetAttachParams(TStringList &Params, const TConnectionOptions &Options, const std::string &CharSet);

// Copies the facts of the attached database into Options.
void ReadIBDatabaseOptions(const TIBDatabaseInfo &Info, TIBDatabaseOptions &Options);

// The default character set of the attached database, blanks trimmed; empty
// when none is declared.
std::string ReadDatabaseCharSet(TIBDatabase *Database, TIBTransaction *Transaction);

// True when Options already name the database's character set and dialect;
// otherwise Options take them over and the caller attaches again.
bool MatchDatabaseCharSet(TIBServerOptions &Options, const std::string &DBCharSet, int DBSQLDialect);

// Attaches Database and starts Transaction unless it runs already.
void AttachAndStartTransaction(TIBDatabase &Database, TIBTransaction &Transaction);

// Commits what Transaction holds open, then detaches Database.
void CommitAndDetach(TIBDatabase &Database, TIBTransaction &Transaction);

// One pass of the attach loop, on the attached Database: reads its facts into
// Options and checks its character set and dialect (MatchDatabaseCharSet).
// True when they match; otherwise Transaction is ended and Database
// detached, so that the caller attaches again with the new settings.
bool KeepAttachment(TIBDatabase &Database, TIBTransaction &Transaction, const TIBDatabaseInfo &Info,
                    TIBServerOptions &Options);
