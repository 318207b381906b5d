// The run of a script component where no database is needed: the log lines,
// the error counting, skipping, aborting and stopping, the statements that
// never reach a server, and the Firebird executor's own texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "TestDb.h"
#include "dbcIBSQLExec.h"

namespace {

using Lines = std::vector<std::string>;

// A Firebird executor whose log detail a test can choose.
struct RunExec : TIBSQLExec {
    // The Name is set so that error texts can carry it: MissingConnectionIsReported expects
    // "TIBSQLExec(aIBSQLExec)", the class name followed by this Name.
    RunExec() { Name = "aIBSQLExec"; }
    // Exposes the protected detail flag. When it is set, a skipped statement is logged as a header
    // line followed by each of its text lines prefixed "// ". When it is clear, the statement is
    // logged on one line by its caption.
    void SetShowFullLog(bool Value) { fShowFullLog = Value; }
};

// Records what an executor tells its host, in order: log lines as they are,
// errors prefixed "ERR ".
struct Host {
    // Log and error lines in arrival order, so a test checks the whole sequence with a single
    // comparison.
    Lines Events;
    // Each progress report as a (value, maximum) pair, in the order received.
    std::vector<std::pair<int, int>> Progress;
    Lines Order; // "before i", "after i", "process"

    // Every handler captures this, so the Host must stay alive for as long as the executor can
    // fire events. The fixture calls this before any script runs.
    void Attach(TSQLExec &exec) {
        exec.OnLogNextLine = [this](TObject *, const std::string &t) { Events.push_back(t); };
        exec.OnErrorMessage = [this](TObject *, const std::string &t) { Events.push_back("ERR " + t); };
        exec.OnProgressUpdate = [this](TObject *, int v, int m) { Progress.emplace_back(v, m); };
        exec.OnBeforeStatementExecute = [this](TObject *, int i) {
            Order.push_back("before " + std::to_string(i));
        };
        exec.OnAfterStatementExecute = [this](TObject *, int i) {
            Order.push_back("after " + std::to_string(i));
        };
    }
};

// Resets the engine-wide hooks a test changes.
struct HookGuard {
    // Runs on fixture teardown. It clears the global abort flag and the process-messages hook, so
    // a test that sets either one cannot affect the next test.
    ~HookGuard() {
        dbcAbort = false;
        dbcSetProcessMessagesHook(nullptr);
    }
};

// A script component on a connection that never attaches (the base
// connection): everything that needs no database still runs.
class ScriptRun : public ::testing::Test {
protected:
    RunExec exec;
    TDBCCustomConnection connection;
    Host host;
    HookGuard hooks;

    // Attaches the recording handlers and a connection that never opens. Tests that need no
    // connection at all clear it again.
    void SetUp() override {
        host.Attach(exec);
        exec.SetDBCConnection(&connection);
    }
};

// An empty script succeeds before the connection is checked, so even with no connection only the
// "empty" line is logged.
TEST_F(ScriptRun, EmptyScriptSucceedsWithoutConnection) {
    exec.SetDBCConnection(nullptr);
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ(Lines{"Update script is empty."}, host.Events);
}

// Errors is preset to 5 to show that a run resets the count. The missing connection then counts as
// exactly one error.
TEST_F(ScriptRun, MissingConnectionIsReported) {
    exec.SetDBCConnection(nullptr);
    exec.Add("CREATE TABLE T (ID INTEGER)", stStatement, "T", dboTable, odbCreate);
    exec.Errors = 5;
    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(Lines{"ERR TIBSQLExec(aIBSQLExec): Connection property not assigned."}, host.Events);
    EXPECT_EQ(1, exec.Errors);
}

// Destroying the connection makes the executor drop its pointer, so DBCConnection() returns null
// afterwards.
TEST_F(ScriptRun, ExecutorForgetsConnectionThatGoes) {
    auto other = std::make_unique<TDBCCustomConnection>();
    exec.SetDBCConnection(other.get());
    other.reset();
    EXPECT_EQ(nullptr, exec.DBCConnection());
}

// Statements that are not sent to a server succeed without one; a disabled
// statement is only logged; a DDL statement without a database fails.
TEST_F(ScriptRun, LogsEveryStepAndCountsFailures) {
    // The comment, SET NAMES, SET SQL DIALECT and the commit write no log line of their own. Only
    // the disabled statement and the DDL statement appear in the events.
    exec.AddComment("/* header */");
    exec.Add("SET NAMES WIN1251", stSetNames, "WIN1251");
    exec.Add("SET SQL DIALECT 3", stSqlDialect);
    // A disabled statement is logged by its caption "T: create", is not executed, and keeps an
    // empty ErrMsg.
    exec.Add("CREATE TABLE T (ID INTEGER)", stStatement, "T", dboTable, odbCreate)->Disabled = true;
    exec.Add("CREATE TABLE U (ID INTEGER)", stStatement, "U", dboTable, odbCreate);
    exec.Add_Commit();
    int processed = 0;
    // The hook is called once for each statement, so six statements give processed == 6.
    dbcSetProcessMessagesHook([&] { ++processed; });

    EXPECT_FALSE(exec.ExecuteScript());

    EXPECT_EQ(
        (Lines{"Updating target database...", "< Skipping statement >: T: create", "< Exec SQL >: U: create",
               "ERR Disconnected from database...", "< Script executed: 1 errors... >"}),
        host.Events);
    EXPECT_EQ(1, exec.Errors);
    // The indices are 0 comment, 1 SET NAMES, 2 dialect, 3 T, 4 U and 5 commit. The error is
    // stored on statement 4 as well as being sent to OnErrorMessage.
    EXPECT_EQ("Disconnected from database...", exec.Statements(4)->ErrMsg);
    EXPECT_EQ("", exec.Statements(3)->ErrMsg);
    // SET NAMES took effect without a server.
    EXPECT_EQ("WIN1251", exec.IBServerOptions()->GetDBCharSet());

    // Six statements give seven reports. There is one starting report at 0, then one report per
    // statement carrying its index. The maximum is always 5, the last index.
    const std::vector<std::pair<int, int>> progress{{0, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    EXPECT_EQ(progress, host.Progress);
    EXPECT_EQ(6, processed);
    // Twelve entries means one before and one after for each of the six statements, including the
    // comment and the disabled one, in index order.
    ASSERT_EQ(12u, host.Order.size());
    EXPECT_EQ("before 0", host.Order[0]);
    EXPECT_EQ("after 0", host.Order[1]);
    EXPECT_EQ("after 5", host.Order[11]);
}

// With BreakOnError set, the first failure writes "< Break on Error! >" and U and V are never
// attempted, so the count stays at one.
TEST_F(ScriptRun, BreakOnErrorStopsAfterFirstFailure) {
    exec.BreakOnError = true;
    exec.Add("CREATE TABLE T (ID INTEGER)", stStatement, "T", dboTable, odbCreate);
    exec.Add("CREATE TABLE U (ID INTEGER)", stStatement, "U", dboTable, odbCreate);
    exec.Add("CREATE TABLE V (ID INTEGER)", stStatement, "V", dboTable, odbCreate);

    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ(
        (Lines{"Updating target database...", "< Exec SQL >: T: create", "ERR Disconnected from database...",
               "< Break on Error! >", "< Script executed: 1 errors... >"}),
        host.Events);
}

TEST_F(ScriptRun, AbortFlagStopsBeforeNextStatement) {
    exec.AddComment("/* first */");
    exec.Add("CREATE TABLE T (ID INTEGER)", stStatement, "T", dboTable, odbCreate);
    // This replaces the Host's after-handler and raises the global abort flag once statement 0
    // finishes. The run then stops before T, so there is no error. The summary line still reads as
    // success even though ExecuteScript returns false.
    exec.OnAfterStatementExecute = [](TObject *, int) { dbcAbort = true; };

    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ((Lines{"Updating target database...", "< Script executed succesfully! >"}), host.Events);
    EXPECT_EQ(0, exec.Errors);
}

// The full log shows a skipped statement line by line, a CONNECT statement
// with its password masked; the short log names it by caption, masked too.
TEST_F(ScriptRun, SkippedStatementLogHidesPasswords) {
    const char *connect = "CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD 'secret'";
    exec.Add(connect, stConnect)->Disabled = true;
    // The CRLF splits this text into two lines. The full log prefixes each line with "// ".
    exec.Add("CREATE TABLE T (\r\n  ID INTEGER)", stStatement, "T", dboTable, odbCreate)->Disabled = true;

    // In the full log each skipped statement gets a bare header line. The password in the CONNECT
    // text is replaced by asterisks only in the log.
    exec.SetShowFullLog(true);
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ((Lines{"Updating target database...",
                     "< Skipping statement >:", "// CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD '*****'",
                     "< Skipping statement >:", "// CREATE TABLE T (", "//   ID INTEGER)",
                     "< Script executed succesfully! >"}),
              host.Events);

    host.Events.clear();
    // In the short log, CONNECT is shown as its masked text, while T is shown by its caption "T:
    // create".
    exec.SetShowFullLog(false);
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ((Lines{"Updating target database...",
                     "< Skipping statement >: CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD '*****'",
                     "< Skipping statement >: T: create", "< Script executed succesfully! >"}),
              host.Events);
    // The statement itself keeps the password for the reconnect.
    EXPECT_EQ(connect, exec.Statements(0)->Text[0]);
}

// The base connection cannot create a database. The logged error joins the executor's text and the
// connection's text with CRLF, between the start line and the summary line.
TEST_F(ScriptRun, CreateDatabaseFailureIsReported) {
    exec.Add("CREATE DATABASE 'x.fdb'", stCreateDb);
    EXPECT_FALSE(exec.ExecuteScript());
    ASSERT_EQ(3u, host.Events.size());
    EXPECT_EQ("ERR Cann't create database.\r\nCREATE DATABASE not implemented (TDBCCustomConnection).",
              host.Events[1]);
    EXPECT_EQ(1, exec.Errors);
}

// The CONNECT leaves the database closed, so both CONNECT and RECONNECT count as errors. RECONNECT
// logs "ReConnect..." before it tries.
TEST_F(ScriptRun, ConnectThatLeavesDatabaseClosedFails) {
    exec.Add("CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD 'secret'", stConnect);
    exec.Add("RECONNECT", stReconnect);
    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ((Lines{"Updating target database...", "ERR Disconnected from database...", "ReConnect...",
                     "ERR Disconnected from database...", "< Script executed: 2 errors... >"}),
              host.Events);
}

// ------------------------------------------------------------ blob file

TEST_F(ScriptRun, BlobFileIsFoundBesideTheScript) {
    // The blob file is written into a temporary folder. Only its name goes into the statement, so
    // the folder must come from ScriptFileName.
    TempDir dir;
    { std::ofstream(dir.File("Result.LOB"), std::ios::binary) << "0123456789"; }
    exec.Add("SET BLOBFILE 'Result.LOB'", stSetBlobFile, "Result.LOB");

    EXPECT_FALSE(exec.ExecuteScript()); // no script file: the folder is unknown
    EXPECT_EQ("ERR ScriptFileName not specified (for BlobFile).", host.Events.at(1));

    host.Events.clear();
    // Once a script path is known, the bare blob name is resolved against its folder, and
    // BlobFileName ends up holding that full path.
    exec.ScriptFileName = dir.File("Result.SQL");
    EXPECT_TRUE(exec.ExecuteScript());
    EXPECT_EQ(dir.File("Result.LOB"), exec.BlobFileName);

    host.Events.clear();
    // A full path to a file that does not exist is reported with that path and fails the run.
    exec.Statements(0)->ObjName = dir.File("Missing.LOB");
    EXPECT_FALSE(exec.ExecuteScript());
    EXPECT_EQ("ERR BlobFile not found: " + dir.File("Missing.LOB"), host.Events.at(1));
}

// A slice name is "H", eight hex digits of offset, "_", then eight hex digits of length, in either
// letter case. A wrong prefix, wrong separator, wrong digit count or non-hex character makes it a
// plain name.
TEST(BlobSliceName, ReadsOffsetAndLength) {
    struct Case {
        const char *Name;
        bool Slice;
        uint32_t Offset, Length;
    };
    const Case cases[] = {
        {"H0000001A_00000010", true, 26, 16},
        {"h0000001a_00000000", true, 26, 0},
        {"HFFFFFFFF_0000000F", true, 0xFFFFFFFF, 15},
        {"X0000001A_00000010", false, 0, 0},
        {"H0000001A-00000010", false, 0, 0},
        {"H0000001A_0000001", false, 0, 0},
        {"H0000001G_00000010", false, 0, 0},
        {"H0000001A_000000100", false, 0, 0},
        {"ID", false, 0, 0},
    };
    for (const Case &c : cases) {
        // Both outputs are preset to 7, but they are only compared when the parse succeeds.
        uint32_t offset = 7, length = 7;
        EXPECT_EQ(c.Slice, ParseBlobSliceName(c.Name, offset, length)) << c.Name;
        if (c.Slice) {
            EXPECT_EQ(c.Offset, offset) << c.Name;
            EXPECT_EQ(c.Length, length) << c.Name;
        }
    }
}

// ------------------------------------------------------------- CONNECT

TEST(ParseConnect, ReadsTheStatementTheComparerWrites) {
    struct Case {
        const char *Text;
        const char *Database, *User, *Password, *Role;
    };
    // Keywords match in any case. A missing PASSWORD or ROLE clause clears the held value. A
    // masked password keeps the held one.
    const Case cases[] = {
        {"CONNECT '127.0.0.1/3051:/data/Velmora.fdb' USER 'SYSDBA' PASSWORD 'masterkey' ROLE 'RDB$ADMIN'",
         "127.0.0.1/3051:/data/Velmora.fdb", "SYSDBA", "masterkey", "RDB$ADMIN"},
        {"CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD 'pw'", "db.fdb", "SYSDBA", "pw", ""},
        {"connect 'db.fdb' user 'u'", "db.fdb", "u", "", ""},
        // the mask of a rendered script keeps the password held before
        {"CONNECT 'other.fdb' USER 'SYSDBA' PASSWORD '*****'", "other.fdb", "SYSDBA", "held", ""},
    };
    for (const Case &c : cases) {
        TIBSQLExec exec;
        // Both values are preset so each case shows which clauses overwrite, clear or keep them.
        exec.ConnectionOptions()->Password = "held";
        exec.ConnectionOptions()->RoleName = "OLDROLE";
        exec.ParseConnect(c.Text);
        const TConnectionOptions &o = *exec.ConnectionOptions();
        EXPECT_EQ(c.Database, o.DatabaseName) << c.Text;
        EXPECT_EQ(c.User, o.UserName) << c.Text;
        EXPECT_EQ(c.Password, o.Password) << c.Text;
        EXPECT_EQ(c.Role, o.RoleName) << c.Text;
    }
}

// Round trip: the CONNECT text rendered by the options must parse back to the same database, user
// and password.
TEST(ParseConnect, ReadsBackWhatTheServerOptionsRender) {
    TConnectionOptions written;
    written.DatabaseName = "/data/Velmora3.fdb";
    written.UserName = "SYSDBA";
    written.Password = "s3cr3t";
    TIBSQLExecOptions options;
    TIBSQLExec exec;
    exec.ParseConnect(options.ConnectDatabaseDef(&written));
    EXPECT_EQ(written.DatabaseName, exec.ConnectionOptions()->DatabaseName);
    EXPECT_EQ(written.UserName, exec.ConnectionOptions()->UserName);
    EXPECT_EQ(written.Password, exec.ConnectionOptions()->Password);
}

// --------------------------------------------------------- descriptions

TEST(DescriptionSQL, UpdatesTheSystemTableOfEachKind) {
    // Each object kind maps to its own system table and parameter names. A view is updated in
    // rdb$relations, like a table.
    EXPECT_EQ(
        "update rdb$relations\r\nset rdb$description = :DESCRIPTION\r\nwhere Rdb$relation_name = :TBLNAME",
        IBDescriptionUpdateSQL(dboView));
    EXPECT_EQ(
        "update Rdb$Generators\r\nset rdb$description = :DESCRIPTION\r\nwhere Rdb$Generator_name = :OBJNAME",
        IBDescriptionUpdateSQL(dboGenerator));
    EXPECT_EQ("update rdb$relation_fields\r\nset rdb$description = :DESCRIPTION\r\n"
              "where Rdb$relation_name = :TBLNAME\r\nand Rdb$field_name = :FLDNAME",
              IBDescriptionUpdateSQL(dboField));
    EXPECT_EQ("update rdb$procedure_parameters\r\nset rdb$description = :DESCRIPTION\r\n"
              "where Rdb$procedure_name = :OBJNAME\r\nand Rdb$parameter_name = :FLDNAME",
              IBDescriptionUpdateSQL(dboParam));
    EXPECT_EQ("update rdb$database\r\nset rdb$description = :DESCRIPTION",
              IBDescriptionUpdateSQL(dboDatabase));
    EXPECT_EQ("update rdb$Roles\r\nset rdb$description = :DESCRIPTION\r\nwhere Rdb$Role_name = :OBJNAME",
              IBDescriptionUpdateSQL(dboRole));
    // A constraint has no description update, so the result is an empty string.
    EXPECT_EQ("", IBDescriptionUpdateSQL(dboConstraint));
}

// With dialect 3, names are double-quoted and inner double quotes are doubled. With dialect 1,
// names stay bare. In both dialects the description's single quotes are doubled.
TEST(DescriptionSQL, CommentQuotesNamesAndText) {
    TStatement st;
    st.ObjType = dboField;
    st.ObjName = "NAME";
    st.OwnName = "My\"Table";
    st.Description = "It's \"quoted\"";
    EXPECT_EQ("COMMENT ON COLUMN \"My\"\"Table\".\"NAME\" IS 'It''s \"quoted\"'",
              IBDescriptionCommentSQL(&st, 3));
    EXPECT_EQ("COMMENT ON COLUMN My\"Table.NAME IS 'It''s \"quoted\"'", IBDescriptionCommentSQL(&st, 1));
    st.ObjType = dboDatabase;
    // A database comment has no object name part.
    EXPECT_EQ("COMMENT ON DATABASE IS 'It''s \"quoted\"'", IBDescriptionCommentSQL(&st, 3));
    st.ObjType = dboFunction;
    st.ObjName = "UDF1";
    EXPECT_EQ("COMMENT ON EXTERNAL FUNCTION \"UDF1\" IS 'It''s \"quoted\"'", IBDescriptionCommentSQL(&st, 3));
    st.ObjType = dboConstraint;
    // A constraint has no COMMENT ON form, so the result is an empty string.
    EXPECT_EQ("", IBDescriptionCommentSQL(&st, 3));
}

} // namespace
