// The Firebird data-access components against real databases on the
// embedded engine, each test in its own temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "IBDatabase.h"
#include "IBDatabaseInfo.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBServices.h"
#include "TestAttach.h"
#include "TestDb.h"
#include "dbcTextCodec.h"

namespace {

// Cyrillic letters take one byte in WIN1251 and two in UTF8, so the same text checks conversion
// across every attachment set.
const std::string kCyrillic = "Привет, свят! Ъъ Юю Ёё";

class DacTest : public ::testing::Test {
protected:
    TempDir Dir;

    // A new database file with the given default character set.
    std::string NewDatabase(const std::string &CharSet = "UTF8", const std::string &FileName = "test.fdb") {
        const std::string path = Dir.File(FileName);
        CreateTestDatabase(path, CharSet);
        return path;
    }

    // Setting the login and connecting in one step; an empty LcCtype attaches with the NONE set.
    static void Attach(TIBDatabase &Db, const std::string &Path, const std::string &LcCtype = "UTF8") {
        SetTestLogin(Db, Path, LcCtype);
        Db.SetConnected(true);
    }

    // Runs one statement in its own committed transaction.
    static void Exec(TIBDatabase &Db, const std::string &Sql) {
        // The objects are local, so each statement gets its own transaction that commits at once;
        // with ParamCheck off, colons in routine bodies are not taken as parameter markers.
        TIBTransaction tr;
        tr.SetDefaultDatabase(&Db);
        TIBSQL q;
        q.SetDatabase(&Db);
        q.SetTransaction(&tr);
        q.ParamCheck = false;
        q.SQL.SetText(Sql);
        q.ExecQuery();
        tr.Commit();
    }
};

// ---------------------------------------------------------------- database

TEST_F(DacTest, DatabaseInfoDescribesTheAttachedDatabase) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    TIBDatabaseInfo info;
    info.SetDatabase(&db);
    // A fresh database reports ODS 12.0, dialect 3, an 8192-byte page and a writable state.
    EXPECT_EQ(12, info.ODSMajorVersion());
    EXPECT_EQ(0, info.ODSMinorVersion());
    EXPECT_EQ(8192, info.PageSize());
    EXPECT_EQ(3, info.DBSQLDialect());
    EXPECT_NE(std::string::npos, info.Version().find("3.0")) << info.Version();
    EXPECT_EQ(0, info.ReadOnly());
    EXPECT_GT(info.NumBuffers(), 0);
    EXPECT_GT(info.Allocation(), 0);
    EXPECT_GT(info.DBImplementationNo(), 0);
    // Forced writes is a flag, so only 0 or 1 is accepted.
    EXPECT_TRUE(info.ForcedWrites() == 0 || info.ForcedWrites() == 1);
    EXPECT_GT(info.SweepInterval(), 0);
}

TEST_F(DacTest, UserNamesListsEveryAttachment) {
    const std::string path = NewDatabase();
    TIBDatabase first, second;
    Attach(first, path);
    TIBDatabaseInfo info;
    info.SetDatabase(&first);
    // UserNames holds one entry per attachment, not per distinct user, and it shrinks again once
    // one attachment closes.
    ASSERT_EQ(1, info.UserNames().Count());
    EXPECT_EQ("SYSDBA", info.UserNames()[0]);

    Attach(second, path);
    EXPECT_EQ(2, info.UserNames().Count()) << "the same user attached twice counts twice";
    second.Close();
    EXPECT_EQ(1, info.UserNames().Count());
}

TEST_F(DacTest, ConnectFiresBeforeConnectAndCloseDetaches) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    db.Params.Add("user_name=SYSDBA");
    int calls = 0;
    // The handler decides the name, as the application's rules do.
    db.BeforeConnect = [&](TObject *Sender) {
        ++calls;
        static_cast<TIBDatabase *>(Sender)->DatabaseName = path;
    };
    db.Open();
    EXPECT_TRUE(db.GetConnected());
    EXPECT_EQ(1, calls);
    // Without lc_ctype the attachment's set is NONE.
    EXPECT_EQ("NONE", db.AttachmentCharSet());
    db.Close();
    EXPECT_FALSE(db.GetConnected());
    db.Close(); // closing twice is harmless
}

// Params may hold raw CREATE DATABASE clauses, and CreateDatabase leaves the new database
// attached.
TEST_F(DacTest, CreateDatabaseUsesTheParameterClauses) {
    TIBDatabase db;
    db.DatabaseName = Dir.File("created.fdb");
    db.SQLDialect = 3;
    db.Params.Add("USER 'SYSDBA'");
    db.Params.Add("PAGE_SIZE 16384");
    db.Params.Add("DEFAULT CHARACTER SET WIN1251");
    db.CreateDatabase();
    ASSERT_TRUE(db.GetConnected());
    TIBDatabaseInfo info;
    info.SetDatabase(&db);
    EXPECT_EQ(16384, info.PageSize());
    EXPECT_EQ("WIN1251", Trim(Scalar(db, "SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")));
    db.Close();

    // name=value lines work as well.
    TIBDatabase other;
    // Parameter lines in name=value form work for creating too, page_size included.
    other.DatabaseName = Dir.File("created2.fdb");
    other.Params.Add("user_name=SYSDBA");
    other.Params.Add("lc_ctype=UTF8");
    other.Params.Add("page_size=4096");
    other.CreateDatabase();
    EXPECT_EQ("UTF8", other.AttachmentCharSet());
    info.SetDatabase(&other);
    EXPECT_EQ(4096, info.PageSize());
}

TEST_F(DacTest, ErrorsCarryTheServersText) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SQL.SetText("SELEC 1 FROM RDB$DATABASE");
    try {
        q.ExecQuery();
        FAIL() << "a syntax error must raise";
    } catch (const EIBError &e) {
        // The message, SQLCode and engine error code all come from the server's status, so the
        // exception carries the server's own text.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Token unknown")) << e.what();
        EXPECT_EQ(-104, e.SQLCode);
        EXPECT_NE(0, e.IBErrorCode);
    }

    // Exec commits each statement, so the first row is stored before the duplicate insert is
    // tried.
    Exec(db, "CREATE TABLE T (ID INTEGER PRIMARY KEY)");
    Exec(db, "INSERT INTO T VALUES (1)");
    try {
        Exec(db, "INSERT INTO T VALUES (1)");
        FAIL() << "a duplicate key must raise";
    } catch (const EIBError &e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("violation of PRIMARY or UNIQUE KEY"))
            << e.what();
    }

    q.SQL.SetText("SELECT ID FROM T");
    q.ExecQuery();
    // Looking up a field by an unknown name throws, while FindField returns null instead.
    EXPECT_THROW(q.FieldByName("NO_SUCH_FIELD"), EDbcError);
    EXPECT_EQ(nullptr, q.FindField("NO_SUCH_FIELD"));
    // ParamByName also throws for an unknown name.
    EXPECT_THROW(q.ParamByName("NOPE"), EDbcError);

    TIBDatabase missing;
    missing.DatabaseName = Dir.File("missing.fdb");
    missing.Params.Add("user_name=SYSDBA");
    try {
        missing.Open();
        FAIL() << "a missing file must raise";
    } catch (const EIBError &e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("missing.fdb")) << e.what();
    }
    // A failed Open leaves the component detached.
    EXPECT_FALSE(missing.GetConnected());

    TIBDatabase badParam;
    badParam.DatabaseName = path;
    // An unknown database parameter name makes Open throw EIBError.
    badParam.Params.Add("no_such_parameter=1");
    EXPECT_THROW(badParam.Open(), EIBError);
}

// ------------------------------------------------------------ transactions

TEST_F(DacTest, TransactionsCommitAndRollBack) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    Exec(db, "CREATE TABLE T (ID INTEGER)");

    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    // One parameter goes on each line: read committed with record versions, and no waiting on
    // locks.
    tr.Params.SetText("read_committed\nrec_version\nnowait");
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SQL.SetText("INSERT INTO T VALUES (1)");
    tr.StartTransaction();
    q.ExecQuery();
    EXPECT_EQ(1, q.RowsAffected());
    // Rollback ends the transaction and undoes the insert, so the count is 0.
    tr.Rollback();
    EXPECT_FALSE(tr.InTransaction());
    EXPECT_EQ("0", Scalar(db, "SELECT COUNT(*) FROM T"));

    // SetActive(true) starts the transaction again; CommitRetaining commits but keeps it active,
    // so the second insert runs in the same transaction before the final Commit, giving 2 rows.
    tr.SetActive(true);
    q.ExecQuery();
    tr.CommitRetaining();
    EXPECT_TRUE(tr.GetActive());
    q.ExecQuery();
    tr.Commit();
    EXPECT_EQ("2", Scalar(db, "SELECT COUNT(*) FROM T"));

    // Detaching keeps the work of a transaction left open.
    tr.StartTransaction();
    q.ExecQuery();
    // Closing the database while the transaction is open commits its insert, as the count of 3
    // after attaching again shows.
    db.Close();
    EXPECT_FALSE(tr.InTransaction());
    Attach(db, path);
    EXPECT_EQ("3", Scalar(db, "SELECT COUNT(*) FROM T"));

    TIBTransaction bad;
    bad.SetDefaultDatabase(&db);
    // An unknown word in the transaction parameters makes StartTransaction throw.
    bad.Params.Add("no_such_word");
    EXPECT_THROW(bad.StartTransaction(), EIBError);
}

TEST_F(DacTest, NowaitTransactionReportsALockConflict) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    Exec(db, "CREATE TABLE T (ID INTEGER, V INTEGER)");
    Exec(db, "INSERT INTO T VALUES (1, 0)");
    TIBTransaction a, b;
    // Two concurrency, nowait transactions share the same attachment.
    for (TIBTransaction *t : {&a, &b}) {
        t->SetDefaultDatabase(&db);
        t->Params.SetText("concurrency\nnowait");
    }
    TIBSQL qa, qb;
    qa.SetDatabase(&db);
    qa.SetTransaction(&a);
    qb.SetDatabase(&db);
    qb.SetTransaction(&b);
    qa.SQL.SetText("UPDATE T SET V = 1 WHERE ID = 1");
    qb.SQL.SetText("UPDATE T SET V = 2 WHERE ID = 1");
    qa.ExecQuery();
    // a's uncommitted update holds the row, and nowait makes b's update fail at once instead of
    // waiting.
    EXPECT_THROW(qb.ExecQuery(), EIBError);
    // Both roll back before the components go out of scope.
    a.Rollback();
    b.Rollback();
}

// ------------------------------------------------------ statements and data

TEST_F(DacTest, ParametersAndFieldsRoundTripEveryType) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    Exec(db, "CREATE TABLE T (ID INTEGER NOT NULL, S SMALLINT, B BIGINT, V VARCHAR(20), C CHAR(5), "
             "N NUMERIC(15,2), N4 NUMERIC(4,1), N6 NUMERIC(18,6), D DOUBLE PRECISION, F FLOAT, "
             "DT DATE, TM TIME, TS TIMESTAMP, BO BOOLEAN)");

    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    // A default transaction on the database serves statements that have no transaction of their
    // own.
    db.SetDefaultTransaction(&tr);
    TIBSQL ins;
    ins.SetDatabase(&db); // uses the database's default transaction
    ins.SQL.SetText("INSERT INTO T (ID, S, B, V, C, N, N4, N6, D, F, DT, TM, TS, BO) "
                    "VALUES (:ID, :S, :B, :V, :C, :N, :N4, :N6, :D, :F, :DT, :TM, :TS, :BO)");
    ASSERT_EQ(14, ins.Params.Count());
    ins.ParamByName("id")->SetAsInteger(1); // names match in any case
    ins.ParamByName("S")->SetAsInteger(-7);
    ins.ParamByName("B")->SetAsInt64(9000000000123LL);
    ins.ParamByName("V")->SetAsString("hello");
    ins.ParamByName("C")->SetAsString("ab");
    // NUMERIC values are given as text for N, as a float for N4, and for N6 as a BCD with 1000001
    // and exponent -6, which is 1.000001.
    ins.ParamByName("N")->SetAsString("123.45");
    ins.ParamByName("N4")->SetAsFloat(-12.3);
    ins.ParamByName("N6")->SetAsBCD(1000001, -6);
    ins.ParamByName("D")->SetAsFloat(0.1);
    ins.ParamByName("F")->SetAsFloat(0.1);
    ins.ParamByName("DT")->SetAsDate(EncodeDate(2024, 2, 29));
    ins.ParamByName("TM")->SetAsTime(EncodeTime(13, 45, 30));
    ins.ParamByName("TS")->SetAsDateTime(EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58));
    ins.ParamByName("BO")->SetAsBoolean(true);
    ins.ExecQuery();
    EXPECT_EQ(1, ins.RowsAffected());

    // A second row of NULLs: cleared parameters and unassigned ones.
    for (int i = 1; i < ins.Params.Count(); ++i)
        ins.Params[i]->Clear();
    // The loop cleared every parameter but index 0, which is ID, so the second row is ID 2 with
    // NULL everywhere else; values stay set between runs unless cleared.
    ins.ParamByName("ID")->SetAsInteger(2);
    ins.ExecQuery();
    tr.Commit();

    TIBQuery q;
    q.SetDatabase(&db);
    q.SQL.SetText("SELECT * FROM T WHERE ID = :ID");
    q.ParamByName("ID")->SetAsInteger(1);
    q.Open();
    ASSERT_FALSE(q.Eof());
    // These are the expected type and text of each column: NUMERIC(18,6) is expected as ftFMTBcd
    // and the two smaller numerics as ftBCD, while DOUBLE and FLOAT 0.1 both read back as the text
    // 0.1.
    struct Expect {
        const char *Field;
        TFieldType Type;
        const char *Text;
    } expected[] = {
        {"ID", ftInteger, "1"},       {"S", ftSmallint, "-7"},    {"B", ftLargeint, "9000000000123"},
        {"V", ftString, "hello"},     {"N", ftBCD, "123.45"},     {"N4", ftBCD, "-12.3"},
        {"N6", ftFMTBcd, "1.000001"}, {"D", ftFloat, "0.1"},      {"F", ftFloat, "0.1"},
        {"DT", ftDate, "2024-02-29"}, {"TM", ftTime, "13:45:30"}, {"TS", ftDateTime, "1999-12-31 23:59:58"},
        {"BO", ftBoolean, "True"},
    };
    ASSERT_EQ(14, q.FieldCount());
    // CHAR text comes padded as the server sends it (to its byte length).
    EXPECT_EQ(ftString, q.FieldByName("C")->DataType);
    EXPECT_EQ("ab", TrimRight(q.FieldByName("C")->AsString()));
    // C is CHAR(5) in a UTF8 attachment, so at least five bytes arrive.
    EXPECT_GE(q.FieldByName("C")->AsString().size(), 5u);
    for (const auto &e : expected) {
        SCOPED_TRACE(e.Field);
        TField *f = q.FieldByName(e.Field);
        EXPECT_EQ(e.Type, f->DataType);
        EXPECT_FALSE(f->IsNull());
        EXPECT_EQ(e.Text, f->AsString());
    }
    EXPECT_EQ(9000000000123LL, q.FieldByName("B")->AsInt64());
    EXPECT_DOUBLE_EQ(123.45, q.FieldByName("N")->AsFloat());
    // AsInteger of 123.45 gives 123.
    EXPECT_EQ(123, q.FieldByName("N")->AsInteger());
    EXPECT_TRUE(q.FieldByName("BO")->AsBoolean());
    EXPECT_DOUBLE_EQ(EncodeDate(2024, 2, 29), q.FieldByName("DT")->AsDateTime());
    EXPECT_NEAR(EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58), q.FieldByName("TS")->AsDateTime(), 1e-9);
    // Scale is the number of decimal places, 2 for NUMERIC(15,2); ID is Required because of its
    // NOT NULL.
    EXPECT_EQ(2, q.FieldByName("N")->Scale);
    EXPECT_TRUE(q.FieldByName("ID")->Required);
    EXPECT_EQ("T", q.FieldByName("ID")->RelationName);
    // Next returns false past the only row and sets Eof.
    EXPECT_FALSE(q.Next());
    EXPECT_TRUE(q.Eof());
    q.Close();

    q.ParamByName("ID")->SetAsInteger(2);
    q.Open();
    ASSERT_FALSE(q.Eof());
    // In the all-null row every column but ID is null and reads as empty text and zero.
    for (const auto &e : expected) {
        if (std::string(e.Field) == "ID")
            continue;
        SCOPED_TRACE(e.Field);
        EXPECT_TRUE(q.FieldByName(e.Field)->IsNull());
        EXPECT_EQ("", q.FieldByName(e.Field)->AsString());
        EXPECT_EQ(0, q.FieldByName(e.Field)->AsInteger());
    }
    q.Close();
}

TEST_F(DacTest, ScaledNumbersKeepTheirDigits) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    struct Case {
        const char *Expr;
        const char *Text;
    } cases[] = {
        {"CAST(123.45 AS NUMERIC(15,2))", "123.45"},
        {"CAST(-0.05 AS NUMERIC(15,2))", "-0.05"},
        {"CAST(0 AS NUMERIC(15,2))", "0.00"},
        {"CAST(-1.5 AS DECIMAL(9,3))", "-1.500"},
        {"CAST(12.3 AS NUMERIC(4,1))", "12.3"},
        {"CAST(-922337203685477.5808 AS NUMERIC(18,4))", "-922337203685477.5808"},
        {"CAST(1 AS BIGINT) - 9223372036854775807 - 2", "-9223372036854775808"},
    };
    // Scalar returns the text form, which must show exactly the scale's digits, 0.00 included; the
    // NUMERIC(18,4) case is the smallest 64-bit scaled value, and 1 − 9223372036854775807 − 2
    // reaches the smallest BIGINT.
    for (const auto &c : cases)
        EXPECT_EQ(c.Text, Scalar(db, std::string("SELECT ") + c.Expr + " FROM RDB$DATABASE")) << c.Expr;
}

TEST_F(DacTest, MarkersInsideLiteralsAndCommentsStayText) {
    // names is refilled by each call, so the case with no markers must leave it empty.
    std::vector<std::string> names;
    struct Case {
        const char *Sql;
        const char *Processed;
        std::vector<std::string> Names;
    } cases[] = {
        {"select * from t where a = :p1", "select * from t where a = ?", {"p1"}},
        {"select ':x', \":y\" from t where a=:a and b = ?",
         "select ':x', \":y\" from t where a=? and b = ?",
         {"a", ""}},
        {"select 1 -- :c\nfrom t /* :d */ where x = :\"Mixed Name\"",
         "select 1 -- :c\nfrom t /* :d */ where x = ?",
         {"Mixed Name"}},
        {"select a::b, 'it''s :no' from t", "select a:b, 'it''s :no' from t", {}},
    };
    // Each marker becomes ? and its name is collected in order, while quotes and comments keep
    // their colons. A bare ? adds an empty name, :"..." gives the quoted name as written, and ::
    // becomes a single colon.
    for (const auto &c : cases) {
        EXPECT_EQ(c.Processed, IBPreprocessSQL(c.Sql, names)) << c.Sql;
        EXPECT_EQ(c.Names, names) << c.Sql;
    }
}

TEST_F(DacTest, StatementsFollowTheirTextAndParameters) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    Exec(db, "CREATE TABLE T (ID INTEGER, NAME VARCHAR(10))");
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBQuery q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);

    // A parameter used twice is one parameter; positional markers work too.
    q.SQL.SetText("INSERT INTO T SELECT :ID, :NAME FROM RDB$DATABASE WHERE :ID > 0");
    // ID appears twice but counts once, giving two parameters.
    ASSERT_EQ(2, q.Params.Count());
    for (int id = 1; id <= 5; ++id) {
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("NAME")->SetAsString("n" + std::to_string(id));
        // The loop inserts five rows, ids 1 to 5 with names n1 to n5.
        q.ExecSQL();
    }
    // Positional ? markers are unnamed and are reached by index.
    q.SQL.SetText("INSERT INTO T VALUES (?, ?)");
    ASSERT_EQ(2, q.Params.Count());
    q.Params[0]->SetAsInteger(6);
    q.Params[1]->SetAsString("n6");
    q.ExecSQL();

    // Changing the text keeps the value of a parameter that keeps its name.
    q.SQL.SetText("SELECT ID, NAME FROM T WHERE ID >= :FROM_ID ORDER BY ID");
    // The value is set before the text changes, and FROM_ID keeps 2 across the change.
    q.ParamByName("FROM_ID")->SetAsInteger(2);
    q.SQL.SetText("SELECT ID, NAME FROM T WHERE ID >= :FROM_ID AND NAME <> :SKIP ORDER BY ID");
    ASSERT_EQ(2, q.Params.Count());
    EXPECT_EQ(2, q.ParamByName("FROM_ID")->AsInteger());
    q.ParamByName("SKIP")->SetAsString("n4");

    // ID >= 2 with NAME <> n4 leaves the ids 2, 3, 5 and 6.
    q.Open();
    std::vector<int> ids;
    while (!q.Eof()) {
        ids.push_back(q.FieldByName("ID")->AsInteger());
        q.Next();
    }
    EXPECT_EQ((std::vector<int>{2, 3, 5, 6}), ids);

    q.First();
    EXPECT_EQ(2, q.FieldByName("ID")->AsInteger());
    q.Last();
    // After Last, Eof is already true while the last row stays readable.
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(6, q.FieldByName("ID")->AsInteger());
    q.First();
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(2, q.FieldByName("ID")->AsInteger());
    q.Close();

    // RecordCount counts the rows and leaves the first one current.
    TIBSQL s;
    s.SetDatabase(&db);
    s.SetTransaction(&tr);
    s.SQL.SetText("SELECT ID FROM T ORDER BY ID");
    s.ExecQuery();
    // RecordCount counts the whole result yet leaves the first row current, and a second call
    // after Next still gives 6.
    EXPECT_EQ(6, s.RecordCount());
    EXPECT_EQ(1, s.FieldByName("ID")->AsInteger());
    s.Next();
    EXPECT_EQ(2, s.FieldByName("ID")->AsInteger());
    EXPECT_EQ(6, s.RecordCount());
    s.Close();
    s.SQL.SetText("SELECT ID FROM T WHERE ID < 0");
    s.ExecQuery();
    EXPECT_TRUE(s.Eof());
    // An empty result is at Eof at once, with a count of 0.
    EXPECT_EQ(0, s.RecordCount());

    // A select that is not one cannot be opened; it can be executed.
    q.SQL.SetText("UPDATE T SET NAME = 'x'");
    // Open refuses a statement that returns no rows; ExecSQL runs it and then reports the
    // statement type and the 6 updated rows.
    EXPECT_THROW(q.Open(), EIBError);
    q.ExecSQL();
    EXPECT_EQ(SQLUpdate, q.SQLType());
    EXPECT_EQ(6, q.RowsAffected());
    tr.Commit();
}

TEST_F(DacTest, DdlWithRoutineBodiesRunsWithoutParameterCheck) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path);
    // Exec has ParamCheck off, so :A and :X in the body reach the server as written.
    Exec(db, "CREATE PROCEDURE P (A INTEGER) RETURNS (R INTEGER) AS\r\n"
             "DECLARE X INTEGER;\r\n"
             "BEGIN\r\n"
             "  X = :A * 2;\r\n"
             "  R = :X + 1;\r\n"
             "  SUSPEND;\r\n"
             "END");
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SQL.SetText("EXECUTE PROCEDURE P(:A)");
    q.ParamByName("A")->SetAsInteger(20);
    q.ExecQuery();
    EXPECT_EQ(SQLExecProcedure, q.SQLType());
    // With A = 20 the procedure gives 20 × 2 + 1 = 41.
    EXPECT_EQ(41, q.FieldByName("R")->AsInteger());
    q.SQL.SetText("SELECT R FROM P(5)");
    q.ExecQuery();
    // Selecting from the procedure counts as a SELECT, and 5 × 2 + 1 = 11.
    EXPECT_EQ(SQLSelect, q.SQLType());
    EXPECT_EQ("11", q.FieldByName("R")->AsString());
    tr.Commit();
}

TEST_F(DacTest, BlobsReadAndWriteTextAndBytes) {
    // The database and the attachment are both WIN1251, so memo text is stored in that set.
    const std::string path = NewDatabase("WIN1251");
    TIBDatabase db;
    Attach(db, path, "WIN1251");
    Exec(db, "CREATE TABLE T (ID INTEGER, MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY)");

    std::string bytes;
    // All 256 byte values show that a binary blob passes unchanged.
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Five thousand Cyrillic lines make a text long enough to need several blob segments.
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += kCyrillic + " " + std::to_string(i) + "\r\n"; // several segments

    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL ins;
    ins.SetDatabase(&db);
    ins.SetTransaction(&tr);
    ins.SQL.SetText("INSERT INTO T VALUES (:ID, :MEMO, :BIN)");
    ins.ParamByName("ID")->SetAsInteger(1);
    ins.ParamByName("MEMO")->SetAsString(kCyrillic);
    ins.ParamByName("BIN")->SetAsBlob(bytes);
    ins.ExecQuery();
    ins.ParamByName("ID")->SetAsInteger(2);
    ins.ParamByName("MEMO")->SetAsMemo(big);
    // The second binary blob is loaded from a stream holding the bytes twice.
    std::istringstream stream(bytes + bytes);
    ins.ParamByName("BIN")->LoadFromStream(stream);
    ins.ExecQuery();
    ins.ParamByName("ID")->SetAsInteger(3);
    // Row 3 gets an empty memo, which reads back non-null and empty, and a cleared BIN, which
    // reads back null.
    ins.ParamByName("MEMO")->SetAsString("");
    ins.ParamByName("BIN")->Clear();
    ins.ExecQuery();
    tr.Commit();

    TIBQuery q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SQL.SetText("SELECT MEMO, BIN FROM T ORDER BY ID");
    q.Open();
    EXPECT_EQ(ftMemo, q.FieldByName("MEMO")->DataType);
    EXPECT_EQ(ftBlob, q.FieldByName("BIN")->DataType);
    EXPECT_TRUE(q.FieldByName("MEMO")->IsBlob());
    EXPECT_EQ(kCyrillic, q.FieldByName("MEMO")->AsString());
    EXPECT_EQ(bytes, q.FieldByName("BIN")->AsString());
    std::ostringstream saved;
    // SaveToStream writes the same bytes as AsString returns.
    q.FieldByName("BIN")->SaveToStream(saved);
    EXPECT_EQ(bytes, saved.str());
    q.Next();
    EXPECT_EQ(big, q.FieldByName("MEMO")->AsString());
    EXPECT_EQ(bytes + bytes, q.FieldByName("BIN")->AsBytes());
    q.Next();
    EXPECT_FALSE(q.FieldByName("MEMO")->IsNull());
    EXPECT_EQ("", q.FieldByName("MEMO")->AsString());
    EXPECT_TRUE(q.FieldByName("BIN")->IsNull());
    q.Close();
    tr.Commit();
    db.Close(); // the embedded engine lets one process at a time open the file

    // The text is stored in the database's character set.
    const std::string out = RunIsql(path, "SELECT CAST(SUBSTRING(MEMO FROM 1 FOR 6) AS VARCHAR(20)) "
                                          "FROM T WHERE ID = 1;");
    // isql finds the first Cyrillic word, so the stored memo reads correctly outside these
    // components.
    EXPECT_NE(std::string::npos, out.find("Привет")) << out;
}

// ---------------------------------------------------------- character sets

struct CharSetCase {
    const char *DbCharSet;
    const char *LcCtype;
};

class DacCharSetTest : public DacTest, public ::testing::WithParamInterface<CharSetCase> {};

TEST_P(DacCharSetTest, CyrillicTextCrossesTheAttachmentAsUtf8) {
    const CharSetCase c = GetParam();
    const std::string path = NewDatabase(c.DbCharSet);
    TIBDatabase db;
    Attach(db, path, c.LcCtype);
    // With an empty LcCtype the attachment reports NONE.
    EXPECT_EQ(std::string(*c.LcCtype ? c.LcCtype : "NONE"), db.AttachmentCharSet());
    // Cyrillic table and column names test identifiers as well as data.
    Exec(db, "CREATE TABLE \"Таблица\" (ID INTEGER, \"Име\" VARCHAR(40), C CHAR(10), M BLOB SUB_TYPE TEXT)");

    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    // Text in the statement and text in parameters.
    q.SQL.SetText("INSERT INTO \"Таблица\" VALUES (1, '" + kCyrillic + "', 'Щука', :M)");
    // The first row has its text as literals and only the memo as a parameter, and the second row
    // the other way round.
    q.ParamByName("M")->SetAsString(kCyrillic);
    q.ExecQuery();
    q.SQL.SetText("INSERT INTO \"Таблица\" VALUES (2, :N, :C, 'Ж')");
    q.ParamByName("N")->SetAsString(kCyrillic);
    q.ParamByName("C")->SetAsString("Щука");
    q.ExecQuery();
    tr.Commit();

    TIBQuery r;
    r.SetDatabase(&db);
    r.SetTransaction(&tr);
    // The WHERE compares a parameter with the column, so both rows match only if the conversion
    // gives the same text.
    r.SQL.SetText("SELECT \"Име\" AS \"Колона\", C, M FROM \"Таблица\" WHERE \"Име\" = :N ORDER BY ID");
    r.ParamByName("N")->SetAsString(kCyrillic);
    r.Open();
    ASSERT_NE(nullptr, r.FindField("Колона"));
    for (int row = 1; row <= 2; ++row) {
        ASSERT_FALSE(r.Eof()) << row;
        EXPECT_EQ(kCyrillic, r.FieldByName("Колона")->AsString());
        // C is CHAR(10) and comes padded, hence the Trim.
        EXPECT_EQ("Щука", Trim(r.FieldByName("C")->AsString()));
        EXPECT_EQ(row == 1 ? kCyrillic : "Ж", r.FieldByName("M")->AsString());
        r.Next();
    }
    EXPECT_TRUE(r.Eof());
    r.Close();
    tr.Commit();
    db.Close();

    // What the server stored is the same text when isql reads it.
    const std::string out = RunIsql(path, "SELECT \"Име\" FROM \"Таблица\" WHERE ID = 2;");
    EXPECT_NE(std::string::npos, out.find(kCyrillic)) << out;
}

INSTANTIATE_TEST_SUITE_P(Attachments, DacCharSetTest,
                         ::testing::Values(CharSetCase{"WIN1251", "WIN1251"}, CharSetCase{"WIN1251", "UTF8"},
                                           CharSetCase{"UTF8", "UTF8"}, CharSetCase{"UTF8", "WIN1251"}),
                         [](const auto &Info) {
                             // This gives names such as WIN1251_as_UTF8, and an empty LcCtype
                             // would show as NONE.
                             return std::string(Info.param.DbCharSet) + "_as_" +
                                    (*Info.param.LcCtype ? Info.param.LcCtype : "NONE");
                         });

// Without lc_ctype, text goes as the column's own character set where the
// server names one and in the ANSI code page otherwise.
class DacNoneAttachmentTest : public DacTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(DacNoneAttachmentTest, TextKeepsItsCharacters) {
    const std::string path = NewDatabase(GetParam());
    TIBDatabase db;
    // The attachment is made without lc_ctype.
    Attach(db, path, "");
    ASSERT_EQ("NONE", db.AttachmentCharSet());
    Exec(db, "CREATE TABLE T (ID INTEGER, NAME VARCHAR(40), M BLOB SUB_TYPE TEXT)");
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBSQL q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SQL.SetText("INSERT INTO T VALUES (1, :NAME, :M)");
    q.ParamByName("NAME")->SetAsString(kCyrillic);
    q.ParamByName("M")->SetAsString(kCyrillic);
    q.ExecQuery();
    tr.Commit();
    EXPECT_EQ(kCyrillic, Scalar(db, "SELECT NAME FROM T"));
    EXPECT_EQ(kCyrillic, Scalar(db, "SELECT M FROM T"));
    EXPECT_EQ("Ж", Scalar(db, "SELECT _WIN1251 'Ж' FROM RDB$DATABASE")) << "a literal in the ANSI code page";
    db.Close();
    const std::string out = RunIsql(path, "SELECT NAME, M FROM T;");
    // Both NAME and M must show the text in isql's output, so it must occur twice.
    EXPECT_EQ(2u, [&] {
        size_t n = 0;
        for (size_t p = out.find(kCyrillic); p != std::string::npos; p = out.find(kCyrillic, p + 1))
            ++n;
        return n;
    }()) << out;
}

INSTANTIATE_TEST_SUITE_P(Databases, DacNoneAttachmentTest, ::testing::Values("WIN1251", "UTF8"));

TEST_F(DacTest, LongNamesArriveWhole) {
    const std::string path = NewDatabase();
    TIBDatabase db;
    Attach(db, path, "UTF8");
    // Names may have 31 bytes: 15 Cyrillic letters and one more.
    const std::string column = "ДългоИмеНаКолон";
    // Each name is 15 Cyrillic letters, 30 bytes in UTF8, and the alias with a 2 appended uses the
    // full 31.
    const std::string table = "ТаблицаСДългоИм";
    Exec(db, "CREATE TABLE \"" + table + "\" (\"" + column + "\" INTEGER)");
    TIBTransaction tr;
    tr.SetDefaultDatabase(&db);
    TIBQuery q;
    q.SetDatabase(&db);
    q.SetTransaction(&tr);
    q.SQL.SetText("SELECT \"" + column + "\", 1 AS \"" + column + "2\" FROM \"" + table + "\"");
    q.Open();
    // Field, origin and relation names arrive whole, not cut at a byte limit.
    EXPECT_EQ(column, q.Fields()[0]->FieldName);
    EXPECT_EQ(column, q.Fields()[0]->OriginName);
    EXPECT_EQ(table, q.Fields()[0]->RelationName);
    EXPECT_EQ(column + "2", q.Fields()[1]->FieldName);
}

TEST_F(DacTest, CharFieldsKeepTheirTrailingBlanks) {
    const std::string path = NewDatabase();
    const std::string sql =
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RDB$DATABASE'";
    TIBDatabase db;
    Attach(db, path, "WIN1251");
    // Twelve letters padded to CHAR(31) leave 19 blanks.
    EXPECT_EQ("RDB$DATABASE" + std::string(19, ' '), Scalar(db, sql)) << "CHAR(31)";
    db.Close();
    // In UTF8 the server pads to the column's byte length.
    Attach(db, path, "UTF8");
    // UTF8 counts 4 bytes per character, so 31 × 4 = 124 bytes minus the 12 letters gives 112
    // blanks.
    EXPECT_EQ("RDB$DATABASE" + std::string(31 * 4 - 12, ' '), Scalar(db, sql));
}

// ------------------------------------------------------------------ server

TEST_F(DacTest, ServicesReportTheServerVersion) {
    TIBServerProperties server;
    // The local protocol needs no server name and uses only the user name.
    server.Protocol = ptLocal;
    server.Params.Add("user_name=SYSDBA");
    server.SetActive(true);
    server.FetchVersionInfo();
    EXPECT_NE(std::string::npos, server.VersionInfo.ServerVersion.find("3.0"))
        << server.VersionInfo.ServerVersion;
    EXPECT_NE(std::string::npos, server.VersionInfo.ServerImplementation.find("Firebird"))
        << server.VersionInfo.ServerImplementation;
    server.SetActive(false);
    EXPECT_FALSE(server.GetActive());
    // For TCP, ServiceName joins the server name and service_mgr with a colon; the properties are
    // never made active.
    EXPECT_EQ("srv/3051:service_mgr", [] {
        TIBServerProperties s;
        s.Protocol = ptTCP;
        s.ServerName = "srv/3051";
        return s.ServiceName();
    }());
}

} // namespace

namespace {

TEST_F(DacTest, AttachesThroughAPrivateServer) {
    PrivateServer server(Dir.File("server"));
    // The test is skipped rather than failed when the private server cannot start.
    if (!server.Started())
        GTEST_SKIP() << "no private Firebird server: " << server.Error();
    const std::string name = server.DatabaseName(Dir.File("remote.fdb"));

    TIBDatabase created;
    created.DatabaseName = name;
    // The database is created with quoted clauses and closed right away, so only the later
    // attachment remains.
    created.Params.Add("USER '" + server.User() + "'");
    created.Params.Add("PASSWORD '" + server.Password() + "'");
    created.Params.Add("DEFAULT CHARACTER SET UTF8");
    created.CreateDatabase();
    created.Close();

    TIBDatabase db;
    SetTestLogin(db, name, "UTF8", server.User(), server.Password());
    db.Open();
    // The monitoring table shows that this attachment went over TCP and not through the embedded
    // engine.
    EXPECT_EQ("TCPv4", Trim(Scalar(db, "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")));
    Exec(db, "CREATE TABLE T (NAME VARCHAR(40))");
    Exec(db, "INSERT INTO T VALUES ('" + kCyrillic + "')");
    EXPECT_EQ(kCyrillic, Scalar(db, "SELECT NAME FROM T"));
    TIBDatabaseInfo info;
    info.SetDatabase(&db);
    EXPECT_NE(std::string::npos, info.Version().find("3.0")) << info.Version();
    // Only this attachment is counted, since the creating one was closed.
    EXPECT_EQ(1, info.UserNames().Count());

    TIBServerProperties services;
    services.Protocol = ptTCP;
    // The service manager is reached by host and port.
    services.ServerName = server.Host() + "/" + std::to_string(server.Port());
    services.Params.Add("user_name=" + server.User());
    services.Params.Add("password=" + server.Password());
    services.SetActive(true);
    services.FetchVersionInfo();
    EXPECT_NE(std::string::npos, services.VersionInfo.ServerVersion.find("3.0"));
    services.SetActive(false);

    TIBDatabase refused;
    refused.DatabaseName = name;
    refused.Params.Add("user_name=" + server.User());
    // A wrong password must be refused with the server's login error text.
    refused.Params.Add("password=wrong" + server.Password());
    try {
        refused.Open();
        FAIL() << "a wrong password must be refused";
    } catch (const EIBError &e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("user name and password")) << e.what();
    }
}

} // namespace
