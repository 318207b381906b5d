// A database attachment and a transaction over the Firebird client library.
// A database name with a host ("host:path", "host/port:path") goes through a
// server; a plain path opens the file through the embedded engine.
#pragma once

#include <functional>
#include <ibase.h>
#include <string>
#include <vector>

#include "IBError.h"
#include "dbcClasses.h"

class TIBTransaction;

// A holder of statement handles or cursors: told before the database
// detaches (handles become invalid) and before a transaction ends (its
// cursors close).
class TIBHandleUser {
public:
    virtual ~TIBHandleUser() = default;
    virtual void DatabaseDetaching() {}
    virtual void TransactionEnding() {}
};

using TIBNotifyEvent = std::function<void(TObject *Sender)>;

class TIBDatabase : public TComponent {
public:
    // "host:path", "host/port:path" or a plain path (embedded engine).
    std::string DatabaseName;
    // "name=value" lines for attaching: user_name, password, sql_role_name,
    // lc_ctype, num_buffers, ... For CreateDatabase the lines are clauses of
    // the CREATE DATABASE statement ("USER 'SYSDBA'", "PAGE_SIZE 8192",
    // "DEFAULT CHARACTER SET WIN1251"); user_name=, password=, sql_role_name=,
    // lc_ctype= and page_size= lines are turned into their clauses.
    TStringList Params;
    int SQLDialect = 3;
    // Kept for the design's sake: the components never prompt.
    bool LoginPrompt = false;
    TIBNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

    TIBDatabase() = default;
    ~TIBDatabase() override;
    std::string ClassName() const override { return "TIBDatabase"; }

    bool GetConnected() const { return fHandle != 0; }
    // True fires BeforeConnect and attaches; false detaches. Raises EIBError.
    void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    // Ends the transactions of this database (committing their work), then
    // detaches. Nothing happens when not attached.
    void Close() { SetConnected(false); }
    // Creates the file named by DatabaseName and stays attached to it.
    void CreateDatabase();
    // Drops the attached database (the file is deleted) and detaches.
    void DropDatabase();
    // Raises EIBError unless attached.
    void CheckActive() const;

    // The attachment's character set in upper case (lc_ctype), NONE when the
    // parameters name none. All text crossing the attachment is converted
    // between UTF-8 and it.
    std::string AttachmentCharSet() const { return fCharSet; }
    isc_db_handle *Handle() { return &fHandle; }

    TIBTransaction *GetDefaultTransaction() const { return fDefaultTransaction; }
    void SetDefaultTransaction(TIBTransaction *Value);

    // Bookkeeping of the transactions and statements that use this database.
    void AddTransaction(TIBTransaction *Transaction);
    void RemoveTransaction(TIBTransaction *Transaction);
    void AddHandleUser(TIBHandleUser *User);
    void RemoveHandleUser(TIBHandleUser *User);

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    isc_db_handle fHandle = 0;
    std::string fCharSet = "NONE";
    TIBTransaction *fDefaultTransaction = nullptr;
    std::vector<TIBTransaction *> fTransactions;
    std::vector<TIBHandleUser *> fHandleUsers;

    void Attach();
    void Detach();
    void EndTransactions();
    void ReleaseHandleUsers();
    std::string CharSetFromParams() const;
    std::string CreateDatabaseStatement() const;
};

class TIBTransaction : public TComponent {
public:
    // Words that make the transaction parameter block: concurrency,
    // consistency, read_committed, rec_version, no_rec_version, wait, nowait,
    // read, write, autocommit, no_auto_undo, ignore_limbo, lock_timeout=N.
    // Empty means the server's default (concurrency, wait, write).
    TStringList Params;

    TIBTransaction() = default;
    ~TIBTransaction() override;
    std::string ClassName() const override { return "TIBTransaction"; }

    TIBDatabase *GetDefaultDatabase() const { return fDefaultDatabase; }
    void SetDefaultDatabase(TIBDatabase *Value);

    bool InTransaction() const { return fHandle != 0; }
    bool GetActive() const { return InTransaction(); }
    // True starts a transaction on the default database; false commits.
    void SetActive(bool Value);
    void StartTransaction();
    void Commit();
    void Rollback();
    // End the work but keep the transaction (and its cursors) open.
    void CommitRetaining();
    void RollbackRetaining();
    // Raises EIBError unless a transaction is running.
    void CheckInTransaction() const;

    isc_tr_handle *Handle() { return &fHandle; }

    void AddHandleUser(TIBHandleUser *User);
    void RemoveHandleUser(TIBHandleUser *User);

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    isc_tr_handle fHandle = 0;
    TIBDatabase *fDefaultDatabase = nullptr;
    std::vector<TIBHandleUser *> fHandleUsers;

    std::string BuildTPB() const;
    void CloseCursors();
    std::string CharSet() const;
};
