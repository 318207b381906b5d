// The Firebird script executor against real databases on the embedded
// engine: each DDL statement committed on its own, failures counted and the
// run going on, descriptions written with any text, reconnects, data
// statements fed from a blob file, and single statements run for a host.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "IBDatabase.h"
#include "TestAttach.h"
#include "TestDb.h"
#include "dbcConnection_IBX.h"
#include "dbcFields.h"
#include "dbcIBSQLExec.h"

namespace {

using Lines = std::vector<std::string>;

// Subclass that exposes the protected full-log flag, so a test can turn verbose logging on and
// then check that a held password still never reaches the log.
struct Exec : TIBSQLExec {
    void SetShowFullLog(bool Value) { fShowFullLog = Value; }
};

// Each test gets a fresh database file in its own temporary directory. The connection starts
// closed, so a test either lets a CONNECT statement open it or opens it itself beforehand.
class IBSQLExecTest : public ::testing::Test {
protected:
    TempDir Dir;
    std::string Path;
    TIBDatabase Db;
    TDBCConnectionIBX Conn;
    Exec exec;
    Lines Log;    // log lines and errors ("ERR " + text) of the executor, in order
    Lines Errors; // of the connection itself

    void SetUp() override {
        Path = Dir.File("target.fdb");
        CreateTestDatabase(Path);
        SetTestLogin(Db, Path);
        Conn.SetDatabase(&Db);
        Conn.OnErrorMessage = [this](TObject *, const std::string &t) { Errors.push_back(t); };
        exec.SetDBCConnection(&Conn);
        exec.OnLogNextLine = [this](TObject *, const std::string &t) { Log.push_back(t); };
        // Errors go into the same vector as log lines, with an "ERR " prefix, so a test can check
        // exactly where each failure falls among the executor's steps.
        exec.OnErrorMessage = [this](TObject *, const std::string &t) { Log.push_back("ERR " + t); };
    }

    // Objects made with isql before the executor runs.
    void Prepare(const std::string &Script) {
        // A fatal assertion here only returns from this helper; gtest still records the failure,
        // and the isql output is printed with it.
        int rc = 0;
        const std::string out = RunIsql(Path, Script, "UTF8", &rc);
        ASSERT_EQ(0, rc) << out;
    }

    // The header the comparer writes before the update statements.
    void AddHeader(const std::string &Password = "secret") {
        // The Password parameter lets a test put a masked value into the CONNECT line.
        exec.AddComment("/* Server version: WI-V3.0\r\n   ODS: 12.0\r\n*/");
        exec.Add("SET NAMES UTF8", stSetNames, "UTF8");
        exec.Add("SET SQL DIALECT 3", stSqlDialect);
        exec.Add("CONNECT '" + Path + "' USER 'SYSDBA' PASSWORD '" + Password + "'", stConnect);
        exec.Add("SET AUTODDL ON", stSet);
    }

    // Returns the added statement so a test can disable it or read its ErrMsg afterwards. Name is
    // both the table name and the statement's object name, which gives log lines such as "< Exec
    // SQL >: A: create".
    TStatement *AddCreateTable(const std::string &Name, const std::string &Columns = "ID INTEGER") {
        return exec.Add("CREATE TABLE " + Name + " (" + Columns + ")", stStatement, Name, dboTable,
                        odbCreate);
    }

    // The first column of the first row of a select, as committed, read on
    // an attachment of its own.
    std::string Scalar(const std::string &Sql) {
        // A separate attachment sees only committed work, so a value read here proves the executor
        // committed it. An empty result gives "<no row>" instead of reading a field that is not
        // there. The query is released before its connection closes.
        TIBDatabase db;
        SetTestLogin(db, Path);
        TDBCConnectionIBX reader;
        reader.SetDatabase(&db);
        reader.SetConnected(true);
        EXPECT_TRUE(reader.GetConnected());
        auto q = reader.CreateQuery();
        q->SetSQLText(Sql);
        q->Open();
        std::string value = q->Eof() ? "<no row>" : q->Fields(0)->AsString();
        q->Close();
        q.reset();
        reader.SetConnected(false);
        return value;
    }

    bool TableExists(const std::string &Name) {
        // The count comes back as text, so only exactly one matching row gives true. Names are
        // compared as stored, which is why the tests use upper-case table names.
        return Scalar("select count(*) from rdb$relations where rdb$relation_name = '" + Name + "'") == "1";
    }
};

// ------------------------------------------------------------------ runs

TEST_F(IBSQLExecTest, HeaderOnlyScriptReconnectsOnceAndSucceeds) {
    AddHeader();
    EXPECT_TRUE(exec.ExecuteScript());
    // With only a header, the run makes exactly one Connect/Disconnect pair and no statement
    // lines.
    EXPECT_EQ(
        (Lines{"Updating target database...", "Connect: \"" + Path + "\"", "Dialect: 3. DBCharSet: UTF8.",
               "Disconnect: \"" + Path + "\"", "< Script executed succesfully! >"}),
        Log);
    EXPECT_EQ(0, exec.Errors);
    EXPECT_FALSE(Conn.GetConnected()) << "the run closes what it opened";
}

TEST_F(IBSQLExecTest, FailingStatementLeavesTheOthersCommitted) {
    AddHeader();
    AddCreateTable("A");
    TStatement *bad = AddCreateTable("BAD", "ID NO_SUCH_DOMAIN");
    AddCreateTable("C");
    exec.Add_Commit();

    EXPECT_FALSE(exec.ExecuteScript());

    // Trace of the nine lines: three header lines, then A, BAD, the error, C, Disconnect and the
    // summary.
    ASSERT_EQ(9u, Log.size());
    EXPECT_EQ("ERR " + bad->ErrMsg, Log[5]);
    EXPECT_NE(std::string::npos, bad->ErrMsg.find("NO_SUCH_DOMAIN")) << bad->ErrMsg;
    // Replaced so that the expected list does not depend on the server's wording. The two checks
    // above have already tied it to BAD.
    Log[5] = "ERR <message>";
    EXPECT_EQ((Lines{"Updating target database...", "Connect: \"" + Path + "\"",
                     "Dialect: 3. DBCharSet: UTF8.", "< Exec SQL >: A: create", "< Exec SQL >: BAD: create",
                     "ERR <message>", "< Exec SQL >: C: create", "Disconnect: \"" + Path + "\"",
                     "< Script executed: 1 errors... >"}),
              Log);
    EXPECT_EQ(1, exec.Errors);
    // A and C exist while BAD does not, because each DDL statement was committed on its own.
    EXPECT_TRUE(TableExists("A"));
    EXPECT_FALSE(TableExists("BAD"));
    EXPECT_TRUE(TableExists("C"));
}

TEST_F(IBSQLExecTest, BreakOnErrorStopsTheRun) {
    // With BreakOnError set, the first failure ends the run. C is never executed, yet the summary
    // still counts the one error.
    exec.BreakOnError = true;
    AddHeader();
    AddCreateTable("A");
    AddCreateTable("BAD", "ID NO_SUCH_DOMAIN");
    AddCreateTable("C");

    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(1, std::count(Log.begin(), Log.end(), "< Break on Error! >"));
    EXPECT_EQ(Log.end(), std::find(Log.begin(), Log.end(), "< Exec SQL >: C: create"));
    EXPECT_EQ("< Script executed: 1 errors... >", Log.back());
    EXPECT_TRUE(TableExists("A"));
    EXPECT_FALSE(TableExists("C"));
}

// A connection that is already open stays open; SET NAMES is never sent;
// a disabled statement is skipped; RECONNECT attaches again.
TEST_F(IBSQLExecTest, SetNamesDisabledStatementAndReconnect) {
    // The connection is open before the run, so the log has no Connect or Disconnect lines, and
    // the connection stays open afterwards.
    Conn.SetConnected(true);
    ASSERT_TRUE(Conn.GetConnected());
    // Not sent to the server, but its character set is still recorded in the server options, as
    // the check on DBCharSet below shows.
    exec.Add("SET NAMES WIN1251", stSetNames, "WIN1251");
    AddCreateTable("SKIPPED")->Disabled = true;
    AddCreateTable("T", "ID INTEGER, NAME VARCHAR(20)");
    exec.Add("RECONNECT", stReconnect);
    // This runs after RECONNECT, and the check at the end reads its row on another attachment.
    exec.Add("INSERT INTO T VALUES (1, 'one')", stInsert, "T", dboTable, odbInsert);

    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ((Lines{"Updating target database...", "< Skipping statement >: SKIPPED: create",
                     "< Exec SQL >: T: create", "ReConnect...", "< Script executed succesfully! >"}),
              Log);
    EXPECT_EQ("WIN1251", exec.IBServerOptions()->GetDBCharSet());
    EXPECT_TRUE(Conn.GetConnected());
    EXPECT_FALSE(TableExists("SKIPPED"));
    // The data statement was committed at the end of the run.
    EXPECT_EQ("one", Scalar("select name from t where id = 1"));
}

TEST_F(IBSQLExecTest, MaskedPasswordKeepsTheHeldOne) {
    // The header carries "*****", and the run must keep this held password instead of taking the
    // mask. Full logging makes any leak of the password into the log visible to the loop below.
    exec.ConnectionOptions()->Password = "held-secret";
    exec.SetShowFullLog(true);
    AddHeader("*****");
    AddCreateTable("A");

    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ(Path, exec.ConnectionOptions()->DatabaseName);
    EXPECT_EQ("SYSDBA", exec.ConnectionOptions()->UserName);
    EXPECT_EQ("held-secret", exec.ConnectionOptions()->Password);
    for (const std::string &line : Log)
        EXPECT_EQ(std::string::npos, line.find("held-secret")) << line;
    EXPECT_TRUE(TableExists("A"));
}

// The connection's attach error reaches the executor's log and counts; the
// DDL statement after it fails for want of a database.
TEST_F(IBSQLExecTest, AttachFailureIsReportedByTheExecutor) {
    // The CONNECT line still names Path, yet the logged attach error names missing.fdb.
    Db.DatabaseName = Dir.File("missing.fdb");
    AddHeader();
    AddCreateTable("A");

    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_TRUE(Errors.empty()) << "nothing goes to the connection's own handler";
    // Six lines: the start line, the attach error, the same error again, A's exec line, the
    // disconnected error, and the summary. The three errors counted are those two attach failures
    // plus the disconnected one.
    ASSERT_EQ(6u, Log.size()) << ::testing::PrintToString(Log);
    EXPECT_EQ(0u, Log[1].rfind("ERR ", 0));
    EXPECT_NE(std::string::npos, Log[1].find("missing.fdb")) << Log[1];
    EXPECT_EQ(Log[1], Log[2]) << "the statement tries to connect once more";
    EXPECT_EQ("< Exec SQL >: A: create", Log[3]);
    EXPECT_EQ("ERR Disconnected from database...", Log[4]);
    EXPECT_EQ("< Script executed: 3 errors... >", Log[5]);
}

// ------------------------------------------------------------ descriptions

// Descriptions travel as data, so any text arrives unchanged.
TEST_F(IBSQLExecTest, DescriptionsWithQuotesAreStored) {
    // isql creates one object of each kind first, so every description has a target.
    Prepare("CREATE TABLE T (ID INTEGER);\n"
            "CREATE VIEW V AS SELECT ID FROM T;\n"
            "CREATE GENERATOR G;\n"
            "SET TERM ^;\n"
            "CREATE PROCEDURE P (A INTEGER) AS BEGIN END^\n"
            "SET TERM ;^\n");
    // Quotes, a colon name, a line-comment marker and an open block comment would all break the
    // text if it were spliced into SQL.
    const std::string text = "It's a \"quoted\" text: ':x' -- ' OR 1=1 /*";
    struct Target {
        TDbObject ObjType;
        const char *Name, *Owner, *Check;
    };
    const Target targets[] = {
        {dboTable, "T", "", "select rdb$description from rdb$relations where rdb$relation_name = 'T'"},
        {dboView, "V", "", "select rdb$description from rdb$relations where rdb$relation_name = 'V'"},
        {dboField, "ID", "T",
         "select rdb$description from rdb$relation_fields where rdb$relation_name = 'T' and rdb$field_name = "
         "'ID'"},
        {dboGenerator, "G", "", "select rdb$description from rdb$generators where rdb$generator_name = 'G'"},
        {dboProcedure, "P", "", "select rdb$description from rdb$procedures where rdb$procedure_name = 'P'"},
        {dboParam, "A", "P",
         "select rdb$description from rdb$procedure_parameters where rdb$procedure_name = 'P' and "
         "rdb$parameter_name = 'A'"},
        {dboDatabase, "", "", "select rdb$description from rdb$database"},
    };
    AddHeader();
    for (const Target &t : targets) {
        // The statement text is not what runs here; the executor writes Description as data. Each
        // target gets its own name appended, so a description stored on the wrong object would
        // fail its check.
        TStatement *st = exec.Add("UPDATE RDB$RELATIONS SET RDB$DESCRIPTION = 'unused'", stDescription,
                                  t.Name, t.ObjType, odbDescription, t.Owner);
        st->Description = text + " (" + t.Name + ")";
    }

    EXPECT_TRUE(exec.ExecuteScript()) << ::testing::PrintToString(Log);
    // One "<Update Description>" line per target, seven in all.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "<Update Description>"), std::size(targets));
    for (const Target &t : targets)
        EXPECT_EQ(text + " (" + t.Name + ")", Scalar(t.Check)) << t.Check;
}

TEST_F(IBSQLExecTest, CommentModeRunsTheStatementText) {
    Prepare("CREATE TABLE T (ID INTEGER);\n");
    // In comment mode the statement text itself runs, line break included, and Description is
    // ignored.
    exec.IBServerOptions()->IBCompareOptions()->UpdateDescriptionMode = udComment;
    AddHeader();
    exec.Add("COMMENT ON TABLE T IS\r\n'from the text'", stDescription, "T", dboTable, odbDescription)
        ->Description = "not this";
    EXPECT_TRUE(exec.ExecuteScript()) << ::testing::PrintToString(Log);
    EXPECT_EQ("from the text",
              Scalar("select rdb$description from rdb$relations where rdb$relation_name = 'T'"));
}

// Where the server lets system tables be updated, the parameterised update
// is sent: Firebird 3 refuses it, which shows it got that far.
TEST_F(IBSQLExecTest, OlderServersGetTheSystemTableUpdate) {
    Prepare("CREATE TABLE T (ID INTEGER);\n");
    Conn.SetConnected(true);
    // Setting ODS 11 on the open connection makes the executor choose the system-table update.
    // Firebird 3 rejects it, and that error proves the update was sent.
    Conn.IBServerOptions->IBDatabaseOptions()->ODSMajorVersion = 11;
    exec.Add("UPDATE ...", stDescription, "T", dboTable, odbDescription)->Description = "d";
    EXPECT_FALSE(exec.ExecuteScript());
    ASSERT_EQ(1, exec.Errors);
    // With no header, the description statement is the only one, at index 0.
    EXPECT_NE(std::string::npos,
              exec.Statements(0)->ErrMsg.find("not allowed for system table RDB$RELATIONS"))
        << exec.Statements(0)->ErrMsg;
}

// ------------------------------------------------------------- blob file

TEST_F(IBSQLExecTest, BlobParametersComeFromTheBlobFile) {
    Prepare("CREATE TABLE B (ID INTEGER, DATA BLOB SUB_TYPE 0, MEMO BLOB SUB_TYPE 1);\n");
    // Sixty-four bytes where byte i holds i*7, wrapping modulo 256. For example, byte 40 holds 280
    // - 256 = 24.
    std::string bytes(64, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    { std::ofstream(Dir.File("Result.LOB"), std::ios::binary) << bytes; }
    // The blob file sits next to the script file, and SET BLOBFILE names it only by a relative
    // name.
    exec.ScriptFileName = Dir.File("Result.SQL");
    // Only ID is supplied by the host; the blob parameters are filled from the blob file.
    exec.OnGetParamValue = [](TObject *, TParam *p) {
        if (p->Name == "ID")
            p->SetAsInteger(7);
    };
    AddHeader();
    exec.Add("SET BLOBFILE 'Result.LOB'", stSetBlobFile, "Result.LOB");
    // The check below expects DATA to hold bytes 26 to 41 of the file, the same slice as
    // bytes.substr(26, 16). MEMO's zero-length slice still gives a non-null blob, since no row has
    // MEMO null.
    exec.Add("INSERT INTO B (ID, DATA, MEMO) VALUES (:ID, :H0000001A_00000010, :h00000000_00000000)",
             stInsert, "B", dboTable, odbInsert);

    EXPECT_TRUE(exec.ExecuteScript()) << ::testing::PrintToString(Log);
    EXPECT_EQ(bytes.substr(26, 16), Scalar("select data from b where id = 7"));
    EXPECT_EQ("0", Scalar("select count(*) from b where memo is null"));
}

TEST_F(IBSQLExecTest, UnreadableSliceIsOneErrorAndTheStatementStillRuns) {
    Prepare("CREATE TABLE B (ID INTEGER, DATA BLOB SUB_TYPE 0);\n");
    { std::ofstream(Dir.File("Result.LOB"), std::ios::binary) << "short"; }
    exec.ScriptFileName = Dir.File("Result.SQL");
    AddHeader();
    exec.Add("SET BLOBFILE 'Result.LOB'", stSetBlobFile, "Result.LOB");
    exec.Add("INSERT INTO B (ID, DATA) VALUES (1, :H00000000_00000100)", stInsert, "B", dboTable, odbInsert);

    // The unreadable slice is the run's only error, and the row is still inserted.
    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(1, exec.Errors);
    EXPECT_EQ("1", Scalar("select count(*) from b"));
}

// ---------------------------------------------------- one statement at a time

TEST_F(IBSQLExecTest, ExecuteStatementRunsOneAndDisablesIt) {
    // Opened here because ExecuteStatement does not run the header. A statement that succeeds is
    // disabled, so a later run skips it. A failed statement stays enabled, keeps its message, and
    // is counted in Errors.
    Conn.SetConnected(true);
    TStatement *ok = AddCreateTable("A");
    TStatement *bad = AddCreateTable("BAD", "ID NO_SUCH_DOMAIN");

    exec.ExecuteStatement(ok);
    exec.ExecuteStatement(bad);

    EXPECT_TRUE(ok->Disabled);
    EXPECT_FALSE(bad->Disabled);
    EXPECT_NE(std::string::npos, bad->ErrMsg.find("NO_SUCH_DOMAIN")) << bad->ErrMsg;
    EXPECT_EQ(1, exec.Errors);
    EXPECT_TRUE(TableExists("A"));
    // After each statement the executor leaves a fresh transaction open on the connection.
    EXPECT_TRUE(Conn.InTransaction()) << "a new transaction follows";

    // A later run skips what already ran.
    Log.clear();
    // Once BAD is disabled too, nothing is left to run. The script then succeeds and lists both
    // statements as skipped, with no Connect line because the connection is already open.
    bad->Disabled = true;
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ((Lines{"Updating target database...", "< Skipping statement >: A: create",
                     "< Skipping statement >: BAD: create", "< Script executed succesfully! >"}),
              Log);
}

} // namespace
