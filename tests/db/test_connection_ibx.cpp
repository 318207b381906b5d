// The engine's Firebird connection and its queries against real databases on
// the embedded engine, each test in its own temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CompareFixture.h"
#include "TestAttach.h"
#include "TestDb.h"
#include "dbcConnection_IBX.h"
#include "dbcDB_IBX.h"

namespace {

// Cyrillic text is a single byte per letter in WIN1251 and several bytes in UTF8, so a wrong
// conversion anywhere along the way changes it.
const std::string kCyrillic = "Привет, свят! Ъъ Юю Ёё";

// The lines of a text whose lines end with CR LF.
std::vector<std::string> Lines(const std::string &Text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each pass takes the text up to the next CR LF and restarts two bytes after it, so start ends
    // just past the last CR LF found.
    for (size_t end; (end = Text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(Text.substr(start, end - start));
    // A trailing piece without CR LF would otherwise be dropped silently; empty text gives no
    // lines and passes this check.
    EXPECT_EQ(Text.size(), start) << "the last line ends with CR LF";
    return lines;
}

// A connection over a database component, with its events counted and its
// error texts collected.
class ConnectionTest : public ::testing::Test {
protected:
    TempDir Dir;
    TIBDatabase Db;
    TDBCConnectionIBX Conn;
    // These count the connection's own events, so one connect is expected to fire each Before and
    // After handler exactly once.
    int BeforeConnects = 0, AfterConnects = 0, BeforeDisconnects = 0, AfterDisconnects = 0;
    // This can exceed AfterConnects, because the connection may detach and attach the component a
    // second time within one connect.
    int Attaches = 0; // attaches of the database component
    std::vector<std::string> Errors;

    // All handlers are wired before any test attaches, so every counter starts at zero at the
    // first connect.
    ConnectionTest() {
        Conn.Name = "SOURCE";
        Conn.SetDatabase(&Db);
        Conn.OnBeforeConnect = [this](TObject *) { ++BeforeConnects; };
        Conn.OnAfterConnect = [this](TObject *) { ++AfterConnects; };
        Conn.OnBeforeDisconnect = [this](TObject *) { ++BeforeDisconnects; };
        Conn.OnAfterDisconnect = [this](TObject *) { ++AfterDisconnects; };
        Conn.OnErrorMessage = [this](TObject *, const std::string &Text) { Errors.push_back(Text); };
        Db.AfterConnect = [this](TObject *) { ++Attaches; };
    }

    // A new database with the given default character set ("" for none),
    // the component set up to attach to it with LcCtype.
    std::string Prepare(const std::string &DbCharSet, const std::string &LcCtype, int PageSize = 8192) {
        // Every test uses the same file name inside its own temporary folder, so a database never
        // outlives its test.
        const std::string path = Dir.File("test.fdb");
        CreateTestDatabase(path, DbCharSet, PageSize);
        SetTestLogin(Db, path, LcCtype);
        return path;
    }

    void ConnectOrFail() {
        Conn.SetConnected(true);
        // The first collected error text explains a failed attach; an ASSERT in a helper returns
        // only from the helper, so the calling test carries on.
        ASSERT_TRUE(Conn.GetConnected()) << (Errors.empty() ? "" : Errors[0]);
    }

    // An attached UTF8 database with a table T and one row inserted in the
    // connection's own transaction, still open; the database's path.
    std::string AttachWithUncommittedRow() {
        const std::string path = Prepare("UTF8", "UTF8");
        ConnectOrFail();
        Exec("CREATE TABLE T (ID INTEGER)");
        // The CREATE is committed first so that the table exists; the new transaction then holds
        // the insert uncommitted, which lets later tests see whether detaching or swapping the
        // component commits it.
        Conn.Commit();
        Conn.StartTransaction();
        Exec("INSERT INTO T VALUES (1)");
        return path;
    }

    // Runs a statement on a new query of the connection.
    void Exec(const std::string &Sql) {
        // Each call builds a fresh query on the connection, so statements never share parameters
        // or state.
        auto q = Conn.CreateQuery();
        q->SetSQLText(Sql);
        q->ExecSQL();
    }
};

// --------------------------------------------------------------- attaching

struct AttachCase {
    const char *Title;
    const char *DbCharSet; // the database's default ("" declares none)
    const char *LcCtype;   // configured on the component ("" for none)
    int ComponentDialect;  // configured on the component
    // This is 1 when the first attach already matches, and 2 when the connection detaches and
    // attaches again with the database's own set and dialect.
    int Passes;            // attaches of the component
    // This is the set read back from the database after attaching, which may differ from the
    // configured LcCtype.
    const char *AdoptedCharSet;
};

// Firebird 3 names NONE as the default of a database declared without one.
const AttachCase kAttachCases[] = {
    {"same charset and dialect", "UTF8", "UTF8", 3, 1, "UTF8"},
    {"configured in lower case", "WIN1251", "win1251", 3, 1, "WIN1251"},
    {"other charset", "WIN1251", "UTF8", 3, 2, "WIN1251"},
    {"no charset declared, one configured", "", "UTF8", 3, 2, "NONE"},
    {"no charset declared, none configured", "", "", 3, 2, "NONE"},
    {"no charset declared, NONE configured", "", "NONE", 3, 1, "NONE"},
    {"other dialect", "UTF8", "UTF8", 1, 2, "UTF8"},
};

// The fixture and the parameter interface are combined, so each case gets its own folder,
// component and counters.
class AttachTest : public ConnectionTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(AttachTest, AdoptsTheDatabaseCharSetAndDialect) {
    const AttachCase &c = GetParam();
    Prepare(c.DbCharSet, c.LcCtype);
    // The dialect is set after Prepare; a mismatching dialect 1 forces the second pass, and
    // afterwards the options report 3 either way.
    Db.SQLDialect = c.ComponentDialect;
    ConnectOrFail();

    EXPECT_EQ(c.Passes, Attaches);
    EXPECT_EQ(1, BeforeConnects);
    EXPECT_EQ(1, AfterConnects);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(c.AdoptedCharSet, Conn.IBServerOptions->GetDBCharSet());
    EXPECT_EQ(3, Conn.IBServerOptions->SQLDialect);
    // After one pass LC_CTYPE keeps the configured text, even in lower case ("win1251"); after two
    // passes it holds the adopted set, for example WIN1251 for a WIN1251 database that was first
    // attached as UTF8.
    EXPECT_EQ(c.Passes == 1 ? std::string(c.LcCtype) : c.AdoptedCharSet, Db.Params.Values("LC_CTYPE"));
    EXPECT_EQ(c.AdoptedCharSet, Db.AttachmentCharSet());
    EXPECT_TRUE(Conn.InTransaction()) << "the own transaction runs after attaching";

    Conn.SetConnected(true); // already attached: nothing happens
    EXPECT_EQ(1, BeforeConnects);
    EXPECT_EQ(c.Passes, Attaches);
}

// The test name keeps only the title's letters and digits, since gtest names must be identifiers;
// "same charset and dialect" becomes "samecharsetanddialect".
INSTANTIATE_TEST_SUITE_P(Cases, AttachTest, ::testing::ValuesIn(kAttachCases), [](const auto &Info) {
    std::string name;
    for (const char *p = Info.param.Title; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
});

TEST_F(ConnectionTest, AttachFillsTheOptionsAndDescribesTheDatabase) {
    // A 4096 page size differs from the 8192 used elsewhere, so the facts and the info text show
    // that the value was read from the database.
    const std::string path = Prepare("WIN1251", "WIN1251", 4096);
    Db.Params.Add("password=secret");
    // The cache size kept in the database header makes the buffers line known.
    const CommandResult gfix = RunCommand({"gfix", "-buffers", "300", "-user", "SYSDBA", path});
    // gfix runs while nothing is attached; a nonzero exit code fails the test and shows gfix's
    // output.
    ASSERT_EQ(0, gfix.ExitCode) << gfix.Output;
    ConnectOrFail();

    // Attaching copies the login from the component's parameters into the connection options, with
    // the role left empty.
    const TConnectionOptions &o = *Conn.ConnectionOptions;
    EXPECT_EQ(path, o.DatabaseName);
    EXPECT_EQ("SYSDBA", o.UserName);
    EXPECT_EQ("secret", o.Password);
    EXPECT_EQ("", o.RoleName);
    const TIBDatabaseOptions &facts = *Conn.IBServerOptions->IBDatabaseOptions();
    EXPECT_NE(std::string::npos, facts.ServerVersion.find("3.0")) << facts.ServerVersion;
    EXPECT_EQ(12, facts.ODSMajorVersion);
    EXPECT_EQ(0, facts.ODSMinorVersion);
    EXPECT_EQ(4096, facts.PageSize);
    EXPECT_EQ(3, facts.DBSQLDialect);
    EXPECT_EQ(0, facts.ReadOnly);
    EXPECT_EQ(300, facts.NumBuffers);
    EXPECT_GT(facts.DBImplementationNo, 0);

    // The info text is ten CR LF lines: the server version first, then nine labelled facts.
    const std::vector<std::string> lines = Lines(Conn.TestConnectInfo());
    ASSERT_EQ(10u, lines.size());
    EXPECT_EQ(facts.ServerVersion, lines[0]) << "no implementation text on this connection";
    // Buffers in Kb are pages times page size over 1024, so 300 × 4096 / 1024 = 1200; forced
    // writes comes from the facts because it depends on the engine's defaults.
    const std::vector<std::string> expected = {
        "Database name : " + path,
        "Character set : WIN1251",
        "ODS version   : 12.0",
        "SQL Dialect   : 3",
        "Sweep interval: " + std::to_string(facts.SweepInterval),
        "Page size     : 4096",
        "Read-only     : False",
        std::string("Forced writes : ") + (facts.ForcedWrites ? "On" : "Off"),
        "Buffers       : 300 pages (1200 Kb)",
    };
    EXPECT_EQ(expected, std::vector<std::string>(lines.begin() + 1, lines.end()));
    EXPECT_EQ("Sweep interval: 20000", lines[5]) << "a new database sweeps every 20000 transactions";

    Conn.SetConnected(false);
    // Once detached, the info text is empty rather than describing the old attachment.
    EXPECT_EQ("", Conn.TestConnectInfo());
}

TEST_F(ConnectionTest, AttachErrorIsReportedAndLeavesTheConnectionDetached) {
    // Only a user name is given and the file is missing, so the attach fails; SetConnected reports
    // the failure through OnErrorMessage instead of throwing.
    Db.DatabaseName = Dir.File("missing.fdb");
    Db.Params.Add("user_name=SYSDBA");
    Conn.SetConnected(true);

    EXPECT_FALSE(Conn.GetConnected());
    ASSERT_EQ(1u, Errors.size());
    EXPECT_NE(std::string::npos, Errors[0].find("missing.fdb")) << Errors[0];
    // BeforeConnect fires before the failing attach, AfterConnect never fires, and no transaction
    // of the connection's own is started.
    EXPECT_EQ(1, BeforeConnects);
    EXPECT_EQ(0, AfterConnects);
    EXPECT_FALSE(Conn.InTransaction());
}

TEST_F(ConnectionTest, WithoutDatabaseComponentReportsAndStaysDetached) {
    // Without a component the connect stops even before BeforeConnect and reports one fixed text,
    // while ReConnect throws EDbcError instead.
    Conn.SetDatabase(nullptr);
    Conn.SetConnected(true);
    EXPECT_FALSE(Conn.GetConnected());
    EXPECT_EQ(std::vector<std::string>{"TDBCConnectionIBX(SOURCE): Database not assigned."}, Errors);
    EXPECT_EQ(0, BeforeConnects);
    EXPECT_THROW(Conn.ReConnect("UTF8"), EDbcError);
}

TEST_F(ConnectionTest, DetachingCommitsTheOpenTransaction) {
    const std::string path = AttachWithUncommittedRow();
    ASSERT_TRUE(Conn.InTransaction());

    // Detaching fires each disconnect event once and commits the pending insert; Scalar then reads
    // the count through an attachment of its own.
    Conn.SetConnected(false);
    EXPECT_FALSE(Conn.GetConnected());
    EXPECT_FALSE(Conn.InTransaction());
    EXPECT_EQ(1, BeforeDisconnects);
    EXPECT_EQ(1, AfterDisconnects);
    EXPECT_EQ("1", Scalar(path, "SELECT COUNT(*) FROM T"));

    Conn.SetConnected(false); // not attached: nothing happens
    EXPECT_EQ(1, BeforeDisconnects);
}

TEST_F(ConnectionTest, ExchangingOrLosingTheDatabaseComponent) {
    const std::string path = AttachWithUncommittedRow();

    // Swapping the component commits the connection's own transaction and points the transaction
    // and the info object at the new component.
    auto other = std::make_unique<TIBDatabase>();
    Conn.SetDatabase(other.get());
    EXPECT_FALSE(Conn.InTransaction()) << "the own transaction was committed";
    EXPECT_EQ(other.get(), Conn.Transaction()->GetDefaultDatabase());
    EXPECT_EQ(other.get(), Conn.IBDBInfo()->GetDatabase());
    // The old component still holds its attachment, so it is closed before Scalar attaches to the
    // file separately.
    Db.Close();
    EXPECT_EQ("1", Scalar(path, "SELECT COUNT(*) FROM T"));

    // Destroying the assigned component is noticed: the connection's database and the
    // transaction's default database become null, and the connection reports itself detached.
    other.reset();
    EXPECT_EQ(nullptr, Conn.GetDatabase());
    EXPECT_EQ(nullptr, Conn.Transaction()->GetDefaultDatabase());
    EXPECT_FALSE(Conn.GetConnected());
}

TEST_F(ConnectionTest, KindsAreFixed) {
    TDBCCustomConnection other;
    other.SetDatabaseType(dbOracle);
    other.SetConnectionType(cnADO);
    // Assign copies from another connection but keeps the InterBase and IBX kinds, and the
    // transaction parameters stay concurrency and nowait.
    Conn.Assign(&other);
    EXPECT_EQ(dbInterBase, Conn.DatabaseType());
    EXPECT_EQ(cnIBX, Conn.ConnectionType());
    EXPECT_EQ(std::vector<std::string>({"concurrency", "nowait"}), ListLines(Conn.Transaction()->Params));
}

// ---------------------------------------------------------------- queries

TEST_F(ConnectionTest, QueriesBindParametersAndReadCyrillicText) {
    // A WIN1251 database attached as UTF8 makes the server convert text in both directions.
    Prepare("WIN1251", "UTF8");
    ConnectOrFail();
    Exec("CREATE TABLE T (ID INTEGER, NAME VARCHAR(40), NOTE BLOB SUB_TYPE TEXT)");
    Conn.Commit();
    Conn.StartTransaction();

    auto insert = Conn.CreateQuery();
    EXPECT_EQ(&Conn, insert->Connection);
    insert->SetSQLText("INSERT INTO T (ID, NAME, NOTE) VALUES (:ID, :NAME, :NOTE)");
    // Three named markers give three parameters, and the loop runs the same query three times with
    // new values.
    ASSERT_EQ(3, insert->Params()->Count());
    for (int id = 1; id <= 3; ++id) {
        insert->ParamByName("ID")->SetAsInteger(id);
        insert->ParamByName("NAME")->SetAsString(kCyrillic + " " + std::to_string(id));
        insert->ParamByName("NOTE")->SetAsMemo(kCyrillic);
        insert->ExecSQL();
    }

    auto select = Conn.CreateQuery();
    select->SetSQLText("SELECT ID, NAME, NOTE FROM T WHERE ID >= :FROM_ID ORDER BY ID");
    select->ParamByName("FROM_ID")->SetAsInteger(2);
    select->Open();
    ASSERT_TRUE(select->Active());
    ASSERT_EQ(3, select->FieldCount());
    EXPECT_EQ("ID", select->Fields(0)->FieldName);
    std::vector<std::string> names;
    // Eof becomes true once Next moves past the last row; FROM_ID = 2 leaves rows 2 and 3.
    for (; !select->Eof(); select->Next())
        names.push_back(select->FieldByName("NAME")->AsString());
    EXPECT_EQ(std::vector<std::string>({kCyrillic + " 2", kCyrillic + " 3"}), names);

    // First and Last still move over the fetched rows after the loop has reached Eof.
    select->First();
    EXPECT_EQ(2, select->FieldByName("ID")->AsInteger());
    EXPECT_EQ(kCyrillic, select->FieldByName("NOTE")->AsString());
    select->Last();
    EXPECT_EQ(3, select->FieldByName("ID")->AsInteger());
    select->Close();
    EXPECT_FALSE(select->Active());
    // Only seven characters are compared because the name column comes padded with blanks.
    EXPECT_EQ("WIN1251",
              Scalar(Db.DatabaseName, "SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE").substr(0, 7));
}

TEST_F(ConnectionTest, ChangingTheTextKeepsValuesOfParametersThatKeepTheirNames) {
    Prepare("UTF8", "UTF8");
    ConnectOrFail();
    auto q = Conn.CreateQuery();
    // OR :OLD = 1 with OLD set to 1 makes the condition true for every row, so the query is sure
    // to return rows.
    q->SetSQLText("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_ID = :ID OR :OLD = 1");
    q->ParamByName("ID")->SetAsInteger(0);
    q->ParamByName("OLD")->SetAsInteger(1);
    q->Open();
    ASSERT_FALSE(q->Eof());

    // The new text keeps ID, adds NEW and drops OLD, so ID keeps its value 0, NEW starts null and
    // OLD is gone.
    q->SetSQLText("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_ID = :ID AND :NEW = 1");
    EXPECT_FALSE(q->Active()) << "a text change closes the query";
    ASSERT_EQ(2, q->Params()->Count());
    EXPECT_EQ(0, q->ParamByName("ID")->AsInteger());
    EXPECT_TRUE(q->ParamByName("NEW")->IsNull());
    EXPECT_EQ(nullptr, q->Params()->FindParam("OLD"));

    // Lines added through the plain list interface count as a change too.
    q->Open();
    // Appending a line through the list closes the open query and parses the markers again,
    // keeping the values of ID and NEW.
    q->SQL()->Add("OR :LATE = 2");
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(3, q->Params()->Count());
    EXPECT_EQ(0, q->ParamByName("ID")->AsInteger());
    q->ParamByName("NEW")->SetAsInteger(1);
    q->ParamByName("LATE")->SetAsInteger(0);
    q->Open();
    // ID 0 with NEW = 1 selects the relation whose id is 0; the name comes blank-padded, hence the
    // Trim.
    EXPECT_EQ("RDB$PAGES", Trim(q->FieldByName("RDB$RELATION_NAME")->AsString()));

    // Without the parameter check the text goes to the server as it is.
    auto plain = Conn.CreateQuery();
    // ParamCheck is turned off before the text is set, so the :X marker is not parsed into a
    // parameter.
    plain->SetParamCheck(false);
    plain->SetSQLText("SELECT 1 FROM RDB$DATABASE WHERE :X = 1");
    EXPECT_FALSE(plain->ParamCheck());
    EXPECT_EQ(0, plain->Params()->Count());
}

TEST_F(ConnectionTest, ReConnectAttachesWithAnotherCharSetWithoutEvents) {
    const std::string path = Prepare("UTF8", "UTF8");
    Db.Params.Add("password=secret");
    ConnectOrFail();
    Exec("CREATE TABLE T (NAME VARCHAR(40))");
    Conn.Commit();
    Conn.StartTransaction();
    // This insert is left uncommitted, to show afterwards that ReConnect keeps it.
    Exec("INSERT INTO T VALUES ('" + kCyrillic + "')");

    // ReConnect rewrites only lc_ctype in the component's parameters and attaches again, without
    // firing connect or disconnect events.
    Conn.ReConnect("WIN1251");
    ASSERT_TRUE(Conn.GetConnected());
    EXPECT_EQ(std::vector<std::string>({"user_name=SYSDBA", "password=secret", "lc_ctype=WIN1251"}),
              ListLines(Db.Params));
    EXPECT_EQ("WIN1251", Db.AttachmentCharSet());
    EXPECT_EQ("UTF8", Conn.IBServerOptions->GetDBCharSet()) << "the options keep the database's set";
    EXPECT_EQ(1, AfterConnects);
    EXPECT_EQ(0, BeforeDisconnects);
    auto q = Conn.CreateQuery();
    q->SetSQLText("SELECT NAME FROM T");
    q->Open();
    EXPECT_EQ(kCyrillic, q->FieldByName("NAME")->AsString()) << "the work before the reconnect was kept";

    Conn.ReConnect("");
    EXPECT_EQ("WIN1251", Db.AttachmentCharSet()) << "no character set keeps the parameters";

    Db.DatabaseName = Dir.File("missing.fdb");
    // A failing ReConnect throws the engine's error instead of reporting it through
    // OnErrorMessage, so Errors stays empty.
    EXPECT_THROW(Conn.ReConnect("UTF8"), EIBError);
    EXPECT_TRUE(Errors.empty());
}

// ---------------------------------------------------------- creating files

TEST_F(ConnectionTest, CreateDatabaseWritesTheCreateClauses) {
    const std::string path = Dir.File("created.fdb");
    Db.Params.Add("lc_ctype=UTF8"); // replaced by the clauses
    TConnectionOptions &o = *Conn.ConnectionOptions;
    o.DatabaseName = path;
    o.UserName = "SYSDBA";
    // The apostrophe is doubled inside the quoted clause, as SQL string literals require, so it's
    // becomes 'it''s'.
    o.Password = "it's";
    Conn.IBServerOptions->IBDatabaseOptions()->PageSize = 16384;
    // The lower-case name is written upper case in the clause.
    Conn.IBServerOptions->SetDBCharSet("win1251");

    // CreateDatabase replaces the component's parameters with CREATE DATABASE clauses built from
    // the options, and leaves the new database attached, hence the Close before reading it.
    ASSERT_TRUE(Conn.CreateDatabase()) << (Errors.empty() ? "" : Errors[0]);
    EXPECT_EQ(std::vector<std::string>(
                  {"USER 'SYSDBA'", "PASSWORD 'it''s'", "PAGE_SIZE 16384", "DEFAULT CHARACTER SET WIN1251"}),
              ListLines(Db.Params));
    EXPECT_EQ(path, Db.DatabaseName);
    EXPECT_FALSE(Db.LoginPrompt);
    Db.Close();
    EXPECT_EQ("WIN1251", Trim(Scalar(path, "SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE")));
    EXPECT_EQ("16384", Scalar(path, "SELECT MON$PAGE_SIZE FROM MON$DATABASE"));

    // Only the user given: the login prompt is on, and no other clause.
    o.DatabaseName = Dir.File("plain.fdb");
    o.Password.clear();
    // A page size of 0 and an empty set mean no clause; without a password the login prompt is
    // turned on.
    Conn.IBServerOptions->IBDatabaseOptions()->PageSize = 0;
    Conn.IBServerOptions->SetDBCharSet("");
    ASSERT_TRUE(Conn.CreateDatabase());
    EXPECT_EQ(std::vector<std::string>{"USER 'SYSDBA'"}, ListLines(Db.Params));
    EXPECT_TRUE(Db.LoginPrompt);
    Db.Close();

    // An existing file is refused and reported.
    EXPECT_FALSE(Conn.CreateDatabase());
    // The options still name plain.fdb, which now exists, so this third call fails and adds
    // exactly one error.
    ASSERT_EQ(1u, Errors.size());
    EXPECT_FALSE(Errors[0].empty());

    // Without a component, creating fails with the same fixed text that a connect reports.
    Conn.SetDatabase(nullptr);
    EXPECT_FALSE(Conn.CreateDatabase());
    EXPECT_EQ("TDBCConnectionIBX(SOURCE): Database not assigned.", Errors.back());
}

// ------------------------------------------------------- pluggable form

class PluggableTest : public ::testing::Test {
protected:
    TempDir Dir;
    TDBCConnection Conn;
    std::vector<std::string> Errors;
    int AfterConnects = 0;

    PluggableTest() {
        // The IBX driver is registered first, so that the generic connection can build its own IBX
        // database and query objects from the two kind settings.
        RegisterIBXDriver();
        Conn.SetConnectionType(cnIBX);
        Conn.SetDatabaseType(dbInterBase);
        Conn.OnErrorMessage = [this](TObject *, const std::string &Text) { Errors.push_back(Text); };
        Conn.OnAfterConnect = [this](TObject *) { ++AfterConnects; };
    }
};

TEST_F(PluggableTest, AttachesThroughItsOwnComponents) {
    const std::string path = Dir.File("test.fdb");
    CreateTestDatabase(path, "WIN1251");
    Conn.ConnectionOptions->DatabaseName = path; // no host: the embedded engine
    Conn.ConnectionOptions->UserName = "SYSDBA";
    // UTF8 is configured on a WIN1251 database, so the connect makes two attaches and adopts
    // WIN1251.
    Conn.IBServerOptions->SetDBCharSet("UTF8");
    auto *handle = dynamic_cast<TDBCIBXDatabase *>(Conn.DBCDatabase());
    ASSERT_NE(nullptr, handle);
    int attaches = 0;
    // This counts attaches on the component that the connection created for itself.
    handle->IBDatabase()->AfterConnect = [&](TObject *) { ++attaches; };

    Conn.SetConnected(true);
    ASSERT_TRUE(Conn.GetConnected()) << (Errors.empty() ? "" : Errors[0]);
    EXPECT_EQ(2, attaches);
    EXPECT_EQ(1, AfterConnects);
    EXPECT_EQ("WIN1251", Conn.IBServerOptions->GetDBCharSet());
    EXPECT_EQ(std::vector<std::string>({"user_name=SYSDBA", "lc_ctype=WIN1251"}),
              ListLines(handle->IBDatabase()->Params));
    EXPECT_TRUE(handle->IBDatabase()->LoginPrompt) << "no password given";
    const TIBDatabaseOptions &facts = *Conn.IBServerOptions->IBDatabaseOptions();
    EXPECT_NE(std::string::npos, facts.ServerImplementation.find("Firebird")) << facts.ServerImplementation;
    EXPECT_EQ(12, facts.ODSMajorVersion);
    EXPECT_EQ(std::vector<std::string>({"concurrency", "nowait"}),
              ListLines(handle->IBTransaction()->Params));
    // Here the first info line adds the implementation text in brackets, which the connection over
    // an outside component does not.
    EXPECT_EQ(facts.ServerVersion + " (" + facts.ServerImplementation + ")",
              Lines(Conn.TestConnectInfo())[0]);

    auto q = Conn.CreateQuery();
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(&Conn, q->Connection);
    // A query created by the connection is bound to the connection's database handle.
    EXPECT_EQ(handle, q->Database());
    q->SetSQLText("CREATE TABLE T (NAME VARCHAR(40))");
    q->ExecSQL();
    Conn.Commit();
    Conn.StartTransaction();
    q->SetSQLText("INSERT INTO T VALUES (:NAME)");
    q->ParamByName("NAME")->SetAsString(kCyrillic);
    q->ExecSQL();
    EXPECT_TRUE(Conn.InTransaction());

    // Detaching commits the pending insert, which a separate read of the file then confirms.
    Conn.SetConnected(false);
    EXPECT_FALSE(Conn.GetConnected());
    EXPECT_EQ(kCyrillic, Scalar(path, "SELECT NAME FROM T")) << "detaching committed";

    auto *ibx = dynamic_cast<TDBCIBXQuery *>(q.get());
    // Clearing the query's database also clears both the database and the transaction of the
    // internal query.
    q->SetDatabase(nullptr);
    EXPECT_EQ(nullptr, ibx->InternalQuery()->GetDatabase());
    EXPECT_EQ(nullptr, ibx->InternalQuery()->GetTransaction());
}

TEST_F(PluggableTest, AttachErrorsReachTheConnectionsHandler) {
    // This is the same failure path as with an outside component: one error through the handler
    // and no AfterConnect.
    Conn.ConnectionOptions->DatabaseName = Dir.File("missing.fdb");
    Conn.ConnectionOptions->UserName = "SYSDBA";
    Conn.SetConnected(true);
    EXPECT_FALSE(Conn.GetConnected());
    ASSERT_EQ(1u, Errors.size());
    EXPECT_NE(std::string::npos, Errors[0].find("missing.fdb")) << Errors[0];
    EXPECT_EQ(0, AfterConnects);
}

} // namespace
