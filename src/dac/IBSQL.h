// A DSQL statement: prepared once, executed with parameters, and for a
// select positioned on its first row. Named parameters (":name") and
// positional markers ("?") are both accepted.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IBDatabase.h"
#include "dbcFields.h"

enum TIBSQLTypes {
    SQLUnknown,
    SQLSelect,
    SQLInsert,
    SQLUpdate,
    SQLDelete,
    SQLDDL,
    SQLGetSegment,
    SQLPutSegment,
    SQLExecProcedure,
    SQLStartTransaction,
    SQLCommit,
    SQLRollback,
    SQLSelectForUpdate,
    SQLSetGenerator,
    SQLSavePoint
};

// The text of a statement: a string list that tells OnChange after every
// change made through it.
class TIBSQLStrings : public TStringList {
public:
    std::function<void(TObject *Sender)> OnChange;

    std::string ClassName() const override { return "TIBSQLStrings"; }
    int Add(const std::string &S);
    int AddObject(const std::string &S, TObject *O);
    void Insert(int Index, const std::string &S, TObject *O = nullptr);
    void AddStrings(const TStringList &Other);
    void Delete(int Index);
    void SetString(int i, const std::string &S);
    void Clear();
    void SetText(const std::string &Value);
    void Assign(const TStringList &Source);

private:
    void Changed();
};

// Replaces the parameter markers of a statement text by "?" and lists their
// names in order ("" for a "?"). A marker is a colon outside string
// literals, quoted names and comments, followed by a name or a double-quoted
// name; "::" stands for one colon.
std::string IBPreprocessSQL(const std::string &SQL, std::vector<std::string> &Names);

class TIBSQLDA;

class TIBSQL : public TComponent, public TIBHandleUser {
public:
    TIBSQLStrings SQL;
    // One parameter per distinct name (and one per "?"), rebuilt when the
    // text changes while ParamCheck is set; values of parameters that keep
    // their names are kept. A "?" takes the parameter at its own position.
    TParams Params;
    // Off: the text goes to the server as it is (PSQL bodies with ":var").
    bool ParamCheck = true;

    TIBSQL();
    ~TIBSQL() override;
    std::string ClassName() const override { return "TIBSQL"; }

    TIBDatabase *GetDatabase() const { return fDatabase; }
    void SetDatabase(TIBDatabase *Value);
    // Without one of its own the statement uses the database's default.
    TIBTransaction *GetTransaction() const;
    void SetTransaction(TIBTransaction *Value);

    // Prepares the text; starts the transaction when it is not active.
    void Prepare();
    void Unprepare();
    bool Prepared() const { return fHandle != 0; }
    // Binds Params and executes; a select stands on its first row after it
    // (Eof when there is none), an EXECUTE PROCEDURE on its output values.
    void ExecQuery();
    // Moves to the next row; false (and Eof) after the last.
    bool Next();
    // Closes the cursor; the statement stays prepared.
    virtual void Close();
    bool Eof() const { return fEof; }
    bool Bof() const { return fRecordNo <= 1; }
    bool IsOpen() const { return fCursorOpen; }
    // Number of the current row, from 1.
    int RecordNo() const { return fRecordNo; }
    // Number of rows of the open result (reads the rest of it ahead; the
    // current row stays current).
    int RecordCount();
    // Rows inserted, updated or deleted by the last execution.
    int64_t RowsAffected();
    TIBSQLTypes SQLType() const { return fSQLType; }
    // The text as sent to the server (markers replaced).
    const std::string &ProcessedSQL() const { return fProcessedSQL; }

    TFields &Fields() { return fFields; }
    int FieldCount() const { return fFields.Count(); }
    TField *FieldByName(const std::string &FieldName) const { return fFields.FieldByName(FieldName); }
    TField *FindField(const std::string &FieldName) const { return fFields.FindField(FieldName); }
    TParam *ParamByName(const std::string &Name) const { return Params.ParamByName(Name); }

    void DatabaseDetaching() override;
    void TransactionEnding() override;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    virtual void SQLChanged();

private:
    TIBDatabase *fDatabase = nullptr;
    TIBTransaction *fTransaction = nullptr;
    TIBTransaction *fUsedTransaction = nullptr; // registered for cursor closing
    isc_stmt_handle fHandle = 0;
    TIBSQLTypes fSQLType = SQLUnknown;
    std::string fProcessedSQL;
    std::vector<std::string> fMarkerNames;
    std::unique_ptr<TIBSQLDA> fIn, fOut;
    TFields fFields;
    bool fCursorOpen = false;
    bool fEof = true;
    bool fAllFetched = false; // the server said there are no more rows
    int fRecordNo = 0;
    int fRecordsFetched = 0;
    std::deque<std::vector<TIBValue>> fAhead; // rows read ahead by RecordCount

    std::string CharSet() const;
    TIBTransaction *ActiveTransaction();
    void UseTransaction(TIBTransaction *Transaction);
    void RebuildParams();
    void DefineFields();
    void BindParams();
    bool FetchRow(std::vector<TIBValue> &Row);
    void LoadRow(std::vector<TIBValue> &&Row);
    void ReadOutputRow(std::vector<TIBValue> &Row);
    TIBSQLTypes QueryStatementType();
    // Asks the server for one item of statement information into Buffer;
    // false when the answer does not begin with that item.
    bool StatementInfo(char Item, char *Buffer, short Size);
    void FreeHandle();
};
