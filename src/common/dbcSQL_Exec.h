// The statement list of a script component and its script text.
//
// Every statement the comparer or the table data comparer produces is
// appended to the ordered list of a script component. The list is rendered
// into script text (shown to the operator and saved as the update script) and
// executed statement by statement by the executors built on TSQLExec.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dbcClasses.h"
#include "dbcDBEngine.h"
#include "dbcDBOptions.h"
#include "dbcMsgMngr.h"
#include "dbcTypes.h"

class TCustomSQLExec;
class TDbObj;
class TParam;

// One statement of a script.
class TStatement : public TObject {
public:
    explicit TStatement(TCustomSQLExec *aSQLExec = nullptr) : fSQLExec(aSQLExec) {}
    std::string ClassName() const override { return "TStatement"; }

    // The script component that created it.
    TCustomSQLExec *SQLExec() const { return fSQLExec; }

    TStringList Text; // one entry per line
    TStatType Typ = stStatement;
    int Line = 0; // first line in the last script rendered with renumbering
    int Len = 0;  // number of text lines when it was added
    bool Disabled = false;
    TDbObject ObjType = dboUnknown;
    TDbOperation Operation = odbUnknown;
    std::string ObjName;
    std::string OwnName; // the table of a field, the table or view of a trigger
    std::string Shema;
    std::string Description; // description statements: the description itself
    bool Select = false;
    std::string ErrMsg; // message of the last failed execution
    std::string Term;   // terminator written after the text

    // Display name: object name and what the statement does to it.
    std::string Caption() const;

private:
    TCustomSQLExec *fSQLExec;
};

// Replaces the single-quoted value after each PASSWORD keyword by '*****', so
// that a CONNECT or CREATE DATABASE text can be shown or saved.
std::string MaskPasswords(const std::string &aText);

// Base of the script components: the statement list, its events and the
// reporting of errors and warnings. Renders and executes nothing itself.
class TCustomSQLExec : public TComponent {
public:
    TCustomSQLExec();
    ~TCustomSQLExec() override;
    std::string ClassName() const override { return "TCustomSQLExec"; }

    // ---- state, in declaration order

private:
    std::string fCurrentSchema; // schema the statements run in (servers with schemas)

public:
    std::string ScriptFileName; // the file of the last loaded script

private:
    std::vector<std::unique_ptr<TStatement>> fStatements;

protected:
    // Grows by Len + 1 with every accepted statement; GetScript sets it to the
    // line count of its target list.
    int fLinesCount = 0;

private:
    bool fIsUpdateScript = false;

public:
    bool BreakOnError = false; // executors stop at the first failing statement
    TLogNextLineEvent OnLogNextLine;
    TProgressUpdateEvent OnProgressUpdate;
    TErrorMessageEvent OnErrorMessage;
    TStatementExecuteEvent OnBeforeStatementExecute;
    TStatementExecuteEvent OnAfterStatementExecute;
    TStatementCreateEvent OnStatementCreate; // may supply the statement object
    TStatementAddEvent OnStatementAdd;       // may refuse a statement
    // Kept for hosts; executors commit after each DDL statement regardless.
    bool AutoDDL = true;
    // Errors reported since the last ExecuteScript began.
    int Errors = 0;

private:
    TDatabaseType fDatabaseType = dbAbstract;

protected:
    bool fShowFullLog = false;

private:
    std::unique_ptr<TMsgManager> fMsgManager;

public:
    TLoadScriptEvent OnLoadScript; // lets the host load a script file
    TdbcEncode Encode = encDefault;

    // ---- read access

    const std::string &GetCurrentSchema() const { return fCurrentSchema; }
    int LinesCount() const { return fLinesCount; }
    // True once a statement that changes the database has been accepted.
    bool IsUpdateScript() const { return fIsUpdateScript; }
    TDatabaseType DatabaseType() const { return fDatabaseType; }
    TMsgManager *MsgManager() const { return fMsgManager.get(); }
    int StatementsCount() const { return static_cast<int>(fStatements.size()); }

    // ---- list access

    TStatement *Statements(int Index) const { return fStatements.at(Index).get(); }
    // Puts Statement at Index. The statement held there before is not freed:
    // whoever replaces it takes it over.
    void SetStatements(int Index, TStatement *Statement);
    int IndexOf(const TStatement *st) const;
    void SelectAll(bool aSelect);

    // ---- operations, in slot order

    virtual void DoLogNextLine(const std::string &Text);
    virtual void DoProgressUpdate(int Value, int MaxValue);
    // Calls OnErrorMessage, or shows a message box without a handler; counts
    // the error either way.
    virtual void DoErrorMessage(const std::string &Text);
    // Whether executors log every statement in full.
    virtual bool GetShowFullLog() const { return fShowFullLog; }
    virtual void DoStatementAdd(TStatement *Statement, bool &Accept);
    virtual void DoBeforeStatementExecute(int Index);
    virtual void DoAfterStatementExecute(int Index);
    // OnStatementCreate may hand over the object; otherwise a new one.
    virtual TStatement *CreateStatement();
    virtual void SetCurrentSchema(const std::string &Value) { fCurrentSchema = Value; }
    virtual void ConnectToDatabase() {}
    virtual void DisconnectFromDatabase() {}
    virtual void ExecuteIxStatement(int Index) {}
    virtual void ExecuteStatement(TStatement *st) {}
    virtual void LoadFromFile(const std::string &aFileName);
    // Reads the whole stream as script text; an absent stream gives an empty script.
    virtual void LoadFromStream(std::istream *aStream);
    virtual void LoadScript(TStringList *aScript) {}
    // Appends a statement and returns it; returns nullptr when aText is empty
    // (comments excepted) or when OnStatementAdd refuses it.
    virtual TStatement *Add(const std::string &aText, TStatType aTyp = stStatement,
                            const std::string &aObjName = "", TDbObject aObjType = dboUnknown,
                            TDbOperation aOperation = odbUnknown, const std::string &aOwnName = "",
                            const std::string &aTerm = "");
    virtual TStatement *AddComment(const std::string &Comment) { return nullptr; }
    virtual void AddReConnect() {}
    virtual void ParseConnect(const std::string &Str) {}
    virtual void Clear();
    virtual void Delete(int Index);
    virtual void Add_Commit() {}
    // Adds the object's description statement (kind stDescription); fields and
    // parameters carry their table, view or procedure as owner.
    virtual TStatement *AddDescription(TDbObj *dbObj);
    virtual void GetScript(TStringList *sList, bool LineReNumber) {}
    virtual bool ExecuteScript();

    // Reports aText as an error and records it with its object.
    void DoMsgErr(const std::string &aText, TObject *aObj);
    // Logs aText as a warning and records it with its object.
    void DoMsgWrn(const std::string &aText, TObject *aObj);

protected:
    void SetDatabaseType(TDatabaseType Value) { fDatabaseType = Value; }
};

// Where a data statement's blob parameter takes its bytes from: a parameter
// named "H" + eight hex digits (offset) + "_" + eight hex digits (length)
// stands for that slice of the blob file. False for any other name.
bool ParseBlobSliceName(const std::string &aName, uint32_t &aOffset, uint32_t &aLength);

// The script component that renders its statement list as script text and
// runs it against a database through DBCConnection: statement by statement,
// each DDL statement in its own transaction, logging every step and counting
// errors.
class TSQLExec : public TCustomSQLExec, public TOtherServerOptionSets {
public:
    TSQLExec();
    ~TSQLExec() override;
    std::string ClassName() const override { return "TSQLExec"; }

    // The concrete executors set their server family (the Firebird one
    // dbInterBase).
    using TCustomSQLExec::SetDatabaseType;

    // Where and as whom the executor (re)connects.
    TConnectionOptions *ConnectionOptions() const { return fConnectionOptions.get(); }
    void SetConnectionOptions(const TConnectionOptions *Value);
    // Firebird server, compare and database options; setting copies.
    TIBSQLExecOptions *IBServerOptions() const { return fIBServerOptions.get(); }
    void SetIBServerOptions(const TIBServerOptions *Value);
    // The other server families' sets (TOtherServerOptionSets) are carried
    // beside the Firebird one; they are given values with Assign.

    // Stores the text in the statement being executed, then reports it.
    void DoErrorMessage(const std::string &Text) override;
    TStatement *AddComment(const std::string &Comment) override;
    void AddReConnect() override;
    // Resets the connection options and the server options, then empties the list.
    void Clear() override;
    // Forgets the statement being executed when it goes.
    void Delete(int Index) override;
    void Add_Commit() override;
    // Appends the script text of every enabled statement to sList; with
    // LineReNumber each statement's Line becomes the index of its first line.
    void GetScript(TStringList *sList, bool LineReNumber) override;

    // ---- execution

    std::string BlobFileName; // the blob file of data statements
    // Supplies the values of data statement parameters the blob file does not.
    TGetParamValueEvent OnGetParamValue;

    // The connection statements run on; the executor forgets it when it goes.
    TDBCCustomConnection *DBCConnection() const { return fDBCConnection; }

    // Quotes an identifier by the rule of the server family (Firebird: dialect 3).
    virtual std::string QuoteIdent(const std::string &Ident) const;
    virtual void SetDBCConnection(TDBCCustomConnection *Value);

    // Gives the connection the executor's options and connects; a failure is reported.
    void ConnectToDatabase() override;
    // Disconnects when connected; a failure is reported.
    void DisconnectFromDatabase() override;
    // Runs one statement at a host's request, connecting for it when needed.
    void ExecuteStatement(TStatement *st) override;
    // Runs every enabled statement in list order; true when none failed.
    bool ExecuteScript() override;

protected:
    // The statement being executed; receives the messages of its failures.
    TStatement *fCurrentStatement = nullptr;
    // The statement object of a run (or of one ExecuteStatement).
    std::unique_ptr<TDBCQuery> fQuery;
    // The open blob file and the buffer of one blob parameter, during a run.
    std::unique_ptr<std::ifstream> fBlobStream;
    std::string fBlobBuffer;

    // The script text of one statement, before it is split into lines.
    std::string StatementScriptText(const TStatement *st) const;

    void Notification(TComponent *AComponent, TOperation Operation) override;

    // ---- the runners: each reports its failures and returns false on one

    // Writes a description statement: here its text, as DDL.
    virtual bool ExecDescription(TStatement *st);
    // Loads the parameters of the current data statement; false when a blob
    // slice could not be read (the statement still runs).
    virtual bool LoadParams();
    virtual bool ExecConnect(TStatement *st);
    virtual bool ExecReconnect(TStatement *st);
    virtual bool ExecCreateDb(TStatement *st);
    virtual bool ExecUpdateDescription(TStatement *st);
    virtual bool ExecSetBlobFile(TStatement *st);
    // INSERT, UPDATE, DELETE: left in the open transaction.
    virtual bool ExecDataStatement(TStatement *st);
    // DDL: committed on its own, rolled back on failure.
    virtual bool ExecDDL(TStatement *st);
    // A parameter the blob file does not supply: NULL, then OnGetParamValue.
    virtual void GetParamValue(TParam *Param);
    // Makes the statement current, connects when it needs a database and
    // hands it to the runner of its kind.
    virtual bool ExecStatement(TStatement *st);

    // ---- helpers shared with the executors derived from this one

    // Gives the connection the executor's connection, Firebird, SQL Server and
    // MySQL options.
    void AssignOptionsToConnection();
    // (Re)connects with the executor's options and reports what failed; a
    // connection that stays closed without saying why is reported too when
    // aReportNotConnected is set.
    bool OpenConnection(bool aReportNotConnected = true);
    // Disconnects when connected; reports a failure.
    bool CloseConnection();
    // Starts a transaction on the connection unless one is open.
    void StartTransactionIfNone();
    // Commits when a transaction is open.
    void CommitIfOpen();
    // Rolls back after a failure; a failing rollback is reported too.
    void RollbackAfterFailure();
    // The statement text as a log line may show it: passwords masked.
    static std::string LogText(const std::string &aText);
    // "<Header>:" and the statement text with ShowFullLog, else "<Header>: " + caption.
    void LogStatement(const std::string &Header, const TStatement *st);
    // Reports "Class(Name): Connection property not assigned." when there is
    // no connection.
    bool CheckConnectionAssigned();

private:
    TDBCCustomConnection *fDBCConnection = nullptr;

    // Reads one slice of the blob file into fBlobBuffer; raises on failure.
    void ReadBlobSlice(uint32_t aOffset, uint32_t aLength);
    // Commits what is open, closes the blob file and, when the run opened the
    // connection, disconnects.
    void FinishRun(bool aWasConnected);

    std::unique_ptr<TConnectionOptions> fConnectionOptions;
    std::unique_ptr<TIBSQLExecOptions> fIBServerOptions;
};
