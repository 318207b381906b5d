/*
 * TSQLExec builds a script as an ordered list of TStatement objects, each with its text, kind,
 * object name, owner, operation and terminator. RenderScript turns the list into lines: body
 * statements go inside SET TERM blocks, disabled statements are left out, passwords are masked,
 * and COMMIT WORK lines can be added. GetScript also sets each statement's Line to its first
 * rendered line. The remaining tests cover list upkeep through Add, Delete, SetStatements, Clear
 * and the host hooks, error reporting through a handler or a message-box hook, and loading a
 * script from a file, a stream or the host into LoadScript.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <unistd.h>

#include "CompareFixture.h"
#include "dbcSQL_Exec.h"

namespace {

using Lines = std::vector<std::string>;

// A Firebird script component as the Firebird executor configures it.
struct FirebirdExec : TSQLExec {
    // Setting the InterBase family in the constructor turns on the Firebird behaviour these tests
    // expect, such as SET TERM blocks and RECONNECT. SetCurrentStatement only exposes the
    // protected fCurrentStatement so the reporting test can simulate a statement being executed.
    FirebirdExec() { SetDatabaseType(dbInterBase); }
    void SetCurrentStatement(TStatement *st) { fCurrentStatement = st; }
};

// Body texts use CRLF line breaks; rendering writes each line separately, followed by a lone "^"
// terminator line.
const char *const ProcText1 = "CREATE PROCEDURE P1\r\nAS\r\nBEGIN\r\nEND";
const char *const ProcText2 = "CREATE PROCEDURE P2\r\nAS\r\nBEGIN\r\n  EXECUTE PROCEDURE P1;\r\nEND";
const char *const TriggerText =
    "CREATE TRIGGER T_BI FOR T\r\nACTIVE BEFORE INSERT POSITION 0\r\nAS\r\nBEGIN\r\nEND";
const char *const ViewText = "CREATE VIEW V (ID)\r\nAS\r\nSELECT ID FROM T";

// ------------------------------------------------------------- rendering

class ScriptText : public ::testing::Test {
protected:
    FirebirdExec exec;
    // Pointers into exec's own list, kept so the tests can check each statement's Line and Text;
    // exec owns the objects.
    TStatement *comment = nullptr, *dialect = nullptr, *connect = nullptr, *table = nullptr, *proc1 = nullptr,
               *between = nullptr, *proc2 = nullptr, *view = nullptr, *descr = nullptr, *disabled = nullptr,
               *trigger = nullptr;

    // Insertion order is the rendering order. The two procedures are added next to each other,
    // with only a comment between them, so they share one SET TERM block, while the trigger after
    // the view needs a block of its own.
    void SetUp() override {
        comment = exec.AddComment("/* Server version: WI-V3.0.11\r\n   Page size: 8192. */");
        dialect = exec.Add("SET SQL DIALECT 3", stSqlDialect);
        connect = exec.Add("CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD 'secret'", stConnect);
        table = exec.Add("CREATE TABLE T (ID INTEGER)", stStatement, "T", dboTable, odbCreate);
        proc1 = exec.Add(ProcText1, stProcedure, "P1", dboProcedure, odbCreate);
        between = exec.AddComment("/* P2 uses P1 */");
        proc2 = exec.Add(ProcText2, stProcedure, "P2", dboProcedure, odbCreate);
        view = exec.Add(ViewText, stStatement, "V", dboView, odbCreate);
        descr = exec.Add("COMMENT ON TABLE T IS 'Main table'", stDescription, "T", dboTable, odbDescription);
        disabled = exec.Add("DROP TABLE OLD", stStatement, "OLD", dboTable, odbDrop);
        // A disabled statement keeps its slot in the list but is left out of the rendered text.
        disabled->Disabled = true;
        // The last argument "T" is the owner name, the table the trigger belongs to.
        trigger = exec.Add(TriggerText, stTrigger, "T_BI", dboTrigger, odbCreate, "T");
    }
};

TEST_F(ScriptText, RendersEveryKindWithItsTerminatorAndSetTermBlocks) {
    // Each plain statement gets ";" and a blank line. The comments get no blank line after them. A
    // multi-line view ends with ";" on its own line, whereas a one-line view gets ";" appended to
    // it, as the per-kind test shows. DROP TABLE OLD is absent because it is disabled.
    const Lines expected = {
        "/* Server version: WI-V3.0.11",
        "   Page size: 8192. */",
        "SET SQL DIALECT 3;",
        "",
        "CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD '*****';",
        "",
        "CREATE TABLE T (ID INTEGER);",
        "",
        "SET TERM ^ ;",
        "",
        "CREATE PROCEDURE P1",
        "AS",
        "BEGIN",
        "END",
        "^",
        "",
        "/* P2 uses P1 */", // a comment between bodies leaves the block open
        "CREATE PROCEDURE P2",
        "AS",
        "BEGIN",
        "  EXECUTE PROCEDURE P1;",
        "END",
        "^",
        "",
        "SET TERM ; ^",
        "",
        "CREATE VIEW V (ID)",
        "AS",
        "SELECT ID FROM T",
        ";",
        "",
        "COMMENT ON TABLE T IS 'Main table';",
        "",
        "SET TERM ^ ;",
        "",
        "CREATE TRIGGER T_BI FOR T",
        "ACTIVE BEFORE INSERT POSITION 0",
        "AS",
        "BEGIN",
        "END",
        "^",
        "",
        "SET TERM ; ^",
        "",
    };
    EXPECT_EQ(RenderScript(exec), expected);
}

TEST_F(ScriptText, RenderingMasksThePasswordButTheStatementKeepsIt) {
    // Only the rendered copy is masked; the statement text still holds the real password, so code
    // that executes the statement sees it unchanged.
    EXPECT_EQ(connect->Text.JoinedText(), "CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD 'secret'");
    for (const auto &line : RenderScript(exec))
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(ScriptText, RenumberingPointsEachStatementAtItsFirstLine) {
    TStringList sList;
    sList.Add("-- already in the list");
    exec.GetScript(&sList, true);
    EXPECT_EQ(exec.LinesCount(), 1); // the target's line count when rendering began

    for (TStatement *st : {dialect, connect, table, proc1, between, proc2, view, descr, trigger})
        EXPECT_EQ(sList[st->Line].substr(0, 12), st->Text[0].substr(0, 12)) << st->Caption();
    // The comment starts at index 1 because index 0 is the line that was in the list before
    // rendering.
    EXPECT_EQ(comment->Line, 1);
    // A SET TERM line before a statement counts as before it.
    EXPECT_EQ(sList[proc1->Line - 2], "SET TERM ^ ;");
    EXPECT_EQ(sList[view->Line - 2], "SET TERM ; ^");
    // A disabled statement keeps the position where it would have started.
    EXPECT_EQ(disabled->Line, trigger->Line - 2);
}

TEST_F(ScriptText, GenerateCommitAddsCommitLinesInsideAndOutsideBodies) {
    exec.IBServerOptions()->IBCompareOptions()->GenerateCOMMIT = true;
    const Lines script = RenderScript(exec);
    // Returns the line two places after the first match, skipping the blank line, or "<missing>"
    // if nothing matches. Searching for "^" therefore finds the first procedure body.
    auto after = [&](const std::string &line) {
        for (size_t i = 0; i + 2 < script.size(); ++i)
            if (script[i] == line)
                return script[i + 2];
        return std::string("<missing>");
    };
    EXPECT_EQ(after("CREATE TABLE T (ID INTEGER);"), "COMMIT WORK;");
    EXPECT_EQ(after("^"), "COMMIT WORK ^");
    EXPECT_EQ(after(";"), "COMMIT WORK;"); // the view
    EXPECT_EQ(after("COMMENT ON TABLE T IS 'Main table';"), "COMMIT WORK;");
    // No commit follows SET SQL DIALECT: the CONNECT line comes straight after it.
    EXPECT_EQ(after("SET SQL DIALECT 3;"), "CONNECT 'db.fdb' USER 'SYSDBA' PASSWORD '*****';");
    EXPECT_EQ(script.back(), "");
    EXPECT_EQ(script[script.size() - 2], "SET TERM ; ^");
    // The last body's commit uses the block terminator and comes before the block is closed.
    EXPECT_EQ(script[script.size() - 3], "COMMIT WORK ^");
}

TEST(ScriptTextKinds, OneStatementPerKind) {
    struct Case {
        const char *name;
        std::function<void(FirebirdExec &)> add;
        Lines expected;
    };
    // Per-kind rendering. An empty comment gives one blank line, and COMMIT gives no trailing
    // blank. A custom terminator " !!" replaces ";". A SELECT is trimmed and written with no
    // terminator. CREATE DATABASE masks its password even when the password contains a doubled
    // quote.
    const Case cases[] = {
        {"one-line view",
         [](FirebirdExec &e) {
             e.Add("CREATE VIEW V AS SELECT 1 FROM RDB$DATABASE", stStatement, "V", dboView, odbCreate);
         },
         {"CREATE VIEW V AS SELECT 1 FROM RDB$DATABASE;", ""}},
        {"empty comment", [](FirebirdExec &e) { e.AddComment(""); }, {""}},
        {"commit", [](FirebirdExec &e) { e.Add_Commit(); }, {"COMMIT WORK;"}},
        {"reconnect", [](FirebirdExec &e) { e.AddReConnect(); }, {"RECONNECT;", ""}},
        {"own terminator",
         [](FirebirdExec &e) { e.Add("SET AUTODDL ON", stSet, "", dboUnknown, odbSet, "", " !!"); },
         {"SET AUTODDL ON !!"}},
        {"insert",
         [](FirebirdExec &e) { e.Add("INSERT INTO T VALUES (1)", stInsert); },
         {"INSERT INTO T VALUES (1);", ""}},
        {"select, trimmed",
         [](FirebirdExec &e) { e.Add("  SELECT 1 FROM RDB$DATABASE\r\n\r\n", stSelect); },
         {"SELECT 1 FROM RDB$DATABASE"}},
        {"create database",
         [](FirebirdExec &e) {
             e.Add("CREATE DATABASE 'x.fdb'\r\n USER 'SYSDBA' PASSWORD 'p''w'\r\nPAGE_SIZE 8192", stCreateDb);
         },
         {"CREATE DATABASE 'x.fdb'", " USER 'SYSDBA' PASSWORD '*****'", "PAGE_SIZE 8192;", ""}},
    };
    for (const auto &c : cases) {
        FirebirdExec exec;
        c.add(exec);
        EXPECT_EQ(RenderScript(exec), c.expected) << c.name;
    }
}

// With UseRECONNECT off, AddReConnect adds a stConnect statement built from the connection
// options. Without a user set, only the database name is written.
TEST(ScriptTextKinds, WithoutReconnectTheConnectStatementIsWritten) {
    FirebirdExec exec;
    exec.IBServerOptions()->IBCompareOptions()->UseRECONNECT = false;
    exec.ConnectionOptions()->DatabaseName = "db.fdb";
    exec.AddReConnect(); // connection options without a user: CONNECT with the name only
    ASSERT_EQ(exec.StatementsCount(), 1);
    EXPECT_EQ(exec.Statements(0)->Typ, stConnect);
    EXPECT_EQ(RenderScript(exec), (Lines{"CONNECT 'db.fdb';", ""}));

    TSQLExec generic; // not a Firebird component: no reconnect statement
    generic.AddReConnect();
    EXPECT_EQ(generic.StatementsCount(), 0);
}

TEST(ScriptTextKinds, OtherFamiliesUseTheirTerminatorsAndNoSetTerm) {
    struct GenericExec : TSQLExec {
        explicit GenericExec(TDatabaseType t) { SetDatabaseType(t); }
    };
    // Oracle ends a body statement with a "/" line and never writes SET TERM. Sybase ASA writes
    // its commit as "Commit Work" followed by "go".
    GenericExec oracle(dbOracle);
    oracle.Add("CREATE PROCEDURE P AS\r\nBEGIN NULL; END;", stProcedure);
    oracle.Add("DROP TABLE T", stStatement);
    EXPECT_EQ(RenderScript(oracle),
              (Lines{"CREATE PROCEDURE P AS", "BEGIN NULL; END;", "/", "", "DROP TABLE T;", ""}));

    GenericExec asa(dbSybaseASA);
    asa.Add_Commit();
    EXPECT_EQ(asa.Statements(0)->ObjName, "Commit Work");
    EXPECT_EQ(RenderScript(asa), (Lines{"Commit Work", "go"}));
}

TEST(MaskPasswords, MasksEveryQuotedPasswordValue) {
    // The keyword is matched in any letter case, and a doubled quote inside the value does not end
    // it. An unterminated value is masked to the end of the text. PASSWORD inside a quoted file
    // name is not taken as the keyword, and text without the keyword is returned unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"CONNECT 'a' USER 'u' PASSWORD 'p'", "CONNECT 'a' USER 'u' PASSWORD '*****'"},
        {"connect 'a' user 'u' password 'p' role 'r'", "connect 'a' user 'u' password '*****' role 'r'"},
        {"CONNECT 'a' PASSWORD 'it''s' ROLE 'R'", "CONNECT 'a' PASSWORD '*****' ROLE 'R'"},
        {"CONNECT 'a' PASSWORD 'unterminated", "CONNECT 'a' PASSWORD '*****'"},
        {"CONNECT 'PASSWORD.fdb' USER 'u'", "CONNECT 'PASSWORD.fdb' USER 'u'"},
        {"CONNECT 'a' USER 'u'", "CONNECT 'a' USER 'u'"},
    };
    for (const auto &[text, masked] : cases)
        EXPECT_EQ(MaskPasswords(text), masked) << text;
}

// ------------------------------------------------------------- the list

TEST(StatementCaption, NameAndOperationSuffix) {
    struct Case {
        std::string objName, ownName, text;
        TDbObject objType;
        TDbOperation operation;
        std::string caption;
    };
    // The caption is the object name plus ": " and an operation word. A field statement is
    // captioned as its owner, with the field in parentheses, and shows "alter" even for a drop.
    // odbSet shows the bare name, and a statement with no name shows its first text line.
    const Case cases[] = {
        {"T", "", "x", dboTable, odbCreate, "T: create"},
        {"T", "", "x", dboTable, odbAlter, "T: alter"},
        {"T", "", "x", dboTable, odbDrop, "T: drop"},
        {"P", "", "x", dboProcedure, odbEmpty, "P: empty body"},
        {"P", "", "x", dboProcedure, odbRestore, "P: restore body"},
        {"P", "", "x", dboProcedure, odbEmptyCreate, "P: create empty"},
        {"P", "", "x", dboProcedure, odbEmptyDrop, "P: empty before drop"},
        {"T", "", "x", dboTable, odbDescription, "T: description"},
        {"T", "", "x", dboTable, odbInsert, "T: insert"},
        {"T", "", "x", dboTable, odbUpdate, "T: update"},
        {"T", "", "x", dboTable, odbDelete, "T: delete"},
        {"G", "", "x", dboGenerator, odbSet, "G"},
        {"NAME", "T", "x", dboField, odbDrop, "T (NAME): alter"},
        {"", "", "SET AUTODDL ON\r\nsecond", dboUnknown, odbSet, "SET AUTODDL ON"},
        {"", "", "", dboUnknown, odbUnknown, ""},
    };
    for (const auto &c : cases) {
        TStatement st;
        st.ObjName = c.objName;
        st.OwnName = c.ownName;
        st.Text.SetText(c.text);
        st.ObjType = c.objType;
        st.Operation = c.operation;
        EXPECT_EQ(st.Caption(), c.caption);
    }
}

TEST(StatementList, AddFillsTheStatementAndCountsLines) {
    FirebirdExec exec;
    // Empty text yields nullptr and leaves the list, line count and update flag as they were.
    EXPECT_EQ(exec.Add("", stStatement), nullptr); // empty text adds nothing
    EXPECT_EQ(exec.StatementsCount(), 0);

    TStatement *c = exec.AddComment("/* a */");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Term, "");
    // A comment gets no terminator and a fixed placeholder name in place of its text, and counts
    // as odbComment.
    EXPECT_EQ(c->ObjName, "/*  */");
    EXPECT_EQ(c->Operation, odbComment);
    EXPECT_FALSE(exec.IsUpdateScript()); // a comment changes nothing

    TStatement *st = exec.Add("ALTER TABLE T\r\nADD X INTEGER", stStatement, "X", dboField, odbCreate, "T");
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->SQLExec(), &exec);
    EXPECT_EQ(st->Len, 2);
    EXPECT_EQ(st->Term, ";\r\n");
    EXPECT_EQ(st->OwnName, "T");
    EXPECT_TRUE(exec.IsUpdateScript());
    // Each statement counts its text lines plus one: the one-line comment adds 2 and the two-line
    // ALTER adds 3, giving 5.
    EXPECT_EQ(exec.LinesCount(), (1 + 1) + (2 + 1));
    EXPECT_EQ(exec.IndexOf(st), 1);

    exec.Delete(0);
    // Deleting index 0 removes the comment and shifts the ALTER down to index 0.
    EXPECT_EQ(exec.IndexOf(c), -1);
    EXPECT_EQ(exec.IndexOf(st), 0);

    exec.Clear();
    EXPECT_EQ(exec.StatementsCount(), 0);
    EXPECT_EQ(exec.LinesCount(), 0);
    EXPECT_FALSE(exec.IsUpdateScript());
}

// Counts live instances through its constructor and destructor, so a test can tell whether the
// executor freed a statement it created or replaced.
struct CountedStatement : TStatement {
    int *alive;
    CountedStatement(TCustomSQLExec *e, int *a) : TStatement(e), alive(a) { ++*alive; }
    ~CountedStatement() override { --*alive; }
};

TEST(StatementList, RefusedStatementIsFreedAndLeavesTheListAsItWas) {
    int alive = 0;
    FirebirdExec exec;
    // OnStatementCreate lets the host supply the statement object, and OnStatementAdd may refuse
    // it by clearing Accept.
    exec.OnStatementCreate = [&](TObject *, TStatement *&st) { st = new CountedStatement(&exec, &alive); };
    exec.OnStatementAdd = [](TStatement *st, bool &Accept) { Accept = st->ObjName != "SKIP"; };

    EXPECT_EQ(exec.Add("DROP TABLE SKIP", stStatement, "SKIP"), nullptr);
    // A refused statement is destroyed at once, and the list counts and the update flag are left
    // untouched.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(exec.StatementsCount(), 0);
    EXPECT_EQ(exec.LinesCount(), 0);
    EXPECT_FALSE(exec.IsUpdateScript());

    TStatement *kept = exec.Add("DROP TABLE KEEP", stStatement, "KEEP");
    EXPECT_NE(dynamic_cast<CountedStatement *>(kept), nullptr); // the host's object is used
    EXPECT_EQ(alive, 1);
    exec.Clear();
    EXPECT_EQ(alive, 0);
}

TEST(StatementList, PutReplacesWithoutFreeingAndSelectAllMarksEvery) {
    int alive = 0;
    FirebirdExec exec;
    exec.Add("A");
    exec.Add("B");
    // SetStatements overwrites the slot without deleting the old statement, so the test takes
    // ownership of it here to avoid a leak.
    std::unique_ptr<TStatement> old(exec.Statements(0)); // the caller takes the old one over
    exec.SetStatements(0, new CountedStatement(&exec, &alive));
    EXPECT_EQ(old->Text[0], "A");
    exec.SelectAll(true);
    EXPECT_TRUE(exec.Statements(0)->Select && exec.Statements(1)->Select);
    exec.Delete(0);
    // Deleting the slot frees the replacement that SetStatements stored, bringing the live count
    // back to 0.
    EXPECT_EQ(alive, 0);
}

TEST(StatementList, ClearResetsTheOptionsOfTheComponent) {
    FirebirdExec exec;
    exec.ConnectionOptions()->Password = "secret";
    exec.IBServerOptions()->IBCompareOptions()->UseRECONNECT = false;
    exec.IBServerOptions()->IBCompareOptions()->GenerateCOMMIT = true; // kept by the options' own Clear
    exec.IBServerOptions()->SQLServerVersion = st_Firebird_30;         // kept as well
    // Clear resets the connection password and UseRECONNECT, while the options' own reset keeps
    // GenerateCOMMIT and the server version as they were set.
    exec.Clear();
    EXPECT_EQ(exec.ConnectionOptions()->Password, "");
    EXPECT_TRUE(exec.IBServerOptions()->IBCompareOptions()->UseRECONNECT);
    EXPECT_TRUE(exec.IBServerOptions()->IBCompareOptions()->GenerateCOMMIT);
    EXPECT_EQ(exec.IBServerOptions()->SQLServerVersion, st_Firebird_30);
}

// ------------------------------------------------------------- reporting

// Captures what would go to a message box.
class MessageBoxCapture {
public:
    // The hook is installed on construction and removed in the destructor, so the lambda capturing
    // this can never outlive the object and later tests get the default behaviour back.
    MessageBoxCapture() {
        dbcSetShowMessageHook([this](const std::string &t) { shown.push_back(t); });
    }
    ~MessageBoxCapture() { dbcSetShowMessageHook(nullptr); }
    Lines shown;
};

TEST(Reporting, ErrorWithoutHandlerGoesToAMessageBoxAndCounts) {
    MessageBoxCapture box;
    TCustomSQLExec exec;
    // Without an OnErrorMessage handler the text goes to the message-box hook. With a handler set,
    // only the handler sees it, and Errors counts both cases.
    exec.DoErrorMessage("boom");
    EXPECT_EQ(box.shown, Lines{"boom"});
    EXPECT_EQ(exec.Errors, 1);

    Lines handled;
    exec.OnErrorMessage = [&](TObject *, const std::string &t) { handled.push_back(t); };
    exec.DoErrorMessage("again");
    EXPECT_EQ(handled, Lines{"again"});
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(exec.Errors, 2);

    EXPECT_TRUE(exec.ExecuteScript()); // the count restarts with a run
    EXPECT_EQ(exec.Errors, 0);
}

// DoErrorMessage also stores the text in the current statement's ErrMsg. After Delete(0) no
// current statement is left, so the second message is stored nowhere but still counts.
TEST(Reporting, ErrorIsStoredInTheStatementBeingExecuted) {
    FirebirdExec exec;
    exec.OnErrorMessage = [](TObject *, const std::string &) {};
    TStatement *st = exec.Add("CREATE TABLE T (ID INTEGER)");
    exec.SetCurrentStatement(st);
    exec.DoErrorMessage("Table T exists");
    EXPECT_EQ(st->ErrMsg, "Table T exists");
    exec.Delete(0); // the executor forgets a statement that goes
    exec.DoErrorMessage("no statement");
    EXPECT_EQ(exec.Errors, 2);
}

TEST(Reporting, ErrorsAndWarningsAreRecordedWithTheirObject) {
    TCustomSQLExec exec;
    Lines log, errors;
    exec.OnLogNextLine = [&](TObject *, const std::string &t) { log.push_back(t); };
    exec.OnErrorMessage = [&](TObject *, const std::string &t) { errors.push_back(t); };
    TStatement obj;
    // A warning becomes a "Warning: " log line and a warning record in the message manager. An
    // error goes to the error handler, increments Errors and appears in ErrSummary.
    exec.DoMsgWrn("check T", &obj);
    exec.DoMsgErr("T failed", &obj);
    EXPECT_EQ(log, Lines{"Warning: check T"});
    EXPECT_EQ(errors, Lines{"T failed"});
    EXPECT_EQ(exec.Errors, 1);
    EXPECT_EQ(exec.MsgManager()->WrnCount(), 1);
    EXPECT_EQ(exec.MsgManager()->ErrCount(), 1);
    EXPECT_EQ(exec.MsgManager()->ErrSummary(), "T failed");
}

// ------------------------------------------------------------- loading

// Records the script handed to LoadScript.
struct LoadingExec : TSQLExec {
    Lines loaded;
    int loads = 0;
    // Overridden so the tests can see exactly which lines each load path hands over, and how many
    // times LoadScript was called.
    void LoadScript(TStringList *aScript) override {
        ++loads;
        loaded = ListLines(*aScript);
    }
};

TEST(Loading, MissingFileIsReportedAndLoadsNothing) {
    LoadingExec exec;
    Lines errors;
    exec.OnErrorMessage = [&](TObject *, const std::string &t) { errors.push_back(t); };
    exec.ScriptFileName = "earlier.sql";
    const std::string missing =
        (std::filesystem::temp_directory_path() / "velmora-no-such-script.sql").string();
    // A missing file reports "File not found: " plus the path, counts one error, never calls
    // LoadScript and clears the file name set beforehand.
    exec.LoadFromFile(missing);
    EXPECT_EQ(errors, Lines{"File not found: " + missing});
    EXPECT_EQ(exec.Errors, 1);
    EXPECT_EQ(exec.loads, 0);
    EXPECT_EQ(exec.ScriptFileName, "");
}

TEST(Loading, FileAndStreamAndHostAreReadIntoLoadScript) {
    // A directory named after the process id keeps concurrent test runs from writing to the same
    // file.
    const auto dir =
        std::filesystem::temp_directory_path() / ("velmora-sql-exec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "update.sql").string();
    std::ofstream(file, std::ios::binary) << "CREATE TABLE T (ID INTEGER);\r\nCOMMIT;\r\n";

    LoadingExec exec;
    exec.LoadFromFile(file);
    EXPECT_EQ(exec.ScriptFileName, file);
    // The file is written with CRLF breaks, and the loaded lines carry neither the CR nor a
    // trailing empty line.
    EXPECT_EQ(exec.loaded, (Lines{"CREATE TABLE T (ID INTEGER);", "COMMIT;"}));

    exec.LoadFromStream(nullptr);
    // A null stream still calls LoadScript, but with an empty list, which replaces the lines
    // recorded by the file load above.
    EXPECT_TRUE(exec.loaded.empty());

    // The host callback fills the list itself, so LoadFromFile reads no file for "host.sql" and
    // only records its name.
    exec.OnLoadScript = [](TObject *, const std::string &name, TStringList *script, bool &) {
        script->Add("-- from host: " + name);
    };
    exec.LoadFromFile("host.sql"); // the host loads it: the file need not exist
    EXPECT_EQ(exec.ScriptFileName, "host.sql");
    EXPECT_EQ(exec.loaded, Lines{"-- from host: host.sql"});
    std::filesystem::remove_all(dir);
}

} // namespace
