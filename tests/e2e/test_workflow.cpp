// The whole update on a working folder: through a private Firebird server on
// loopback, and through the embedded engine; the batch mode on top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "BatchMode.h"
#include "IBDatabase.h"
#include "TestAttach.h"
#include "TestDb.h"
#include "UpdateWorkflow.h"
#include "WorkFolder.h"

namespace fs = std::filesystem;

namespace {

// The six-digit groups are matched as any digits, so the counts below do not depend on what the
// workflow puts into those names.
const char *const BackupDb = R"(Velmora_\d{6}_\d{6}\.fdb)";
const char *const BackupProgram = R"(Velmora_\d{6}_\d{6}\.exe)";
const char *const SavedScript = R"(update_\d{6}_\d{6}\.sql)";

// Ordered by ID so the result compares as a single text with OriginalRows.
const char *const CustomerSql = "SELECT ID, CODE, NAME, CITY FROM CUSTOMERS ORDER BY ID";

// The rows the customer table must still hold after the update, in QueryRows' form: fields joined
// by '|', each row ending with a newline.
const std::string OriginalRows = "1|C001|Иван Петров|София\n2|C002|Мария Иванова|Пловдив\n3|C003|Acme Ltd|Варна\n";

// Routes the workflow's log callbacks into Log. OnClearLog empties it, so Log holds only the lines
// written since the workflow last cleared its log.
class WorkflowRun {
public:
    WorkflowRun(const std::string &aDir, const TUpdateSettings &aSettings) : W(aDir, aSettings) {
        W.OnLogLine = [this](const std::string &l) { Log.push_back(l); };
        W.OnClearLog = [this] { Log.clear(); };
    }
    TUpdateWorkflow W;
    std::vector<std::string> Log;
    // Returns an empty string before any line exists, so failure messages can always stream it.
    std::string LastLine() const { return Log.empty() ? "" : Log.back(); }
};

// Runs steps 1 to 4 and checks what each must leave behind.
void RunAllStepsAndCheck(WorkflowRun &run, const std::string &aDir, const std::string &aPrefix) {
    // Step 1 logs the source, the target, then both backups. aPrefix is "host/port:" through a
    // server and empty when embedded; with host h and port 3050, the first line reads "<Source>
    // h/3050:<dir>/Update/Source.fdb".
    ASSERT_TRUE(run.W.Step1Load()) << run.LastLine();
    ASSERT_GE(run.Log.size(), 4u);
    EXPECT_EQ(run.Log[0], "<Source> " + aPrefix + aDir + "/Update/Source.fdb");
    EXPECT_EQ(run.Log[1], "<Target> " + aPrefix + aDir + "/Velmora.fdb");
    EXPECT_EQ(run.Log[2], "< Database backup. >");
    EXPECT_EQ(run.Log[3], "< Program backup. >");
    EXPECT_EQ(CountFiles(aDir + "/Backup", BackupDb), 1);
    EXPECT_EQ(CountFiles(aDir + "/Backup", BackupProgram), 1);

    // A successful compare saves exactly one script into Backup. LastScriptFile is relative to the
    // work folder.
    ASSERT_TRUE(run.W.Step2Compare()) << run.LastLine();
    EXPECT_EQ(run.LastLine(), "< Compare finished. >");
    EXPECT_EQ(CountFiles(aDir + "/Backup", SavedScript), 1);
    EXPECT_TRUE(fs::exists(aDir + "/" + run.W.LastScriptFile()));

    // A true result does not mean that every statement ran, so the failure count is checked
    // separately, with the whole log as the message.
    ASSERT_TRUE(run.W.Step3Execute());
    std::string log;
    for (const auto &l : run.Log)
        log += l + "\n";
    EXPECT_EQ(run.W.LastExecuteErrors(), 0) << log;

    // crCheckFinished is the outcome of a check that found the target matching.
    EXPECT_EQ(run.W.Step4Check(), crCheckFinished);
    EXPECT_EQ(run.LastLine(), "< Check finished. >");
}

TEST(Workflow, ThroughALocalServer) {
    TempDir dir;
    PrivateServer server(dir.File("server"));
    // The test is skipped rather than failed when the private server cannot start.
    if (!server.Started())
        GTEST_SKIP() << "no private Firebird server: " << server.Error();
    std::string work = dir.File("app");
    MakeWorkFolder(work);
    // The credentials sit in the environment only while the settings are loaded, so later tests do
    // not inherit them.
    setenv("ISC_USER", server.User().c_str(), 1);
    setenv("ISC_PASSWORD", server.Password().c_str(), 1);
    TUpdateSettings settings = LoadUpdateSettings(work);
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
    // Written in the same host/port form that DatabaseName puts in front of a path.
    std::string host = server.Host() + "/" + std::to_string(server.Port());

    {
        WorkflowRun run(work, settings);
        run.W.ServerText = host;
        // Another session on the customer's database stops step 1 before any copy.
        TIBDatabase other;
        // A second attachment is opened on the target database so that step 1 sees another
        // session.
        SetTestLogin(other, server.DatabaseName(work + "/Velmora.fdb"), "", server.User(),
                     server.Password());
        other.Open();
        EXPECT_FALSE(run.W.Step1Load());
        EXPECT_EQ(run.LastLine(), "Има активни клиентски сесии към ВЕЛМОРА");
        // The refusal comes before any database backup is made.
        EXPECT_EQ(CountFiles(work + "/Backup", BackupDb), 0);
        other.Close();

        // Once the other session is gone, the same workflow object must pass from step 1 on.
        RunAllStepsAndCheck(run, work, host + ":");
        // Both attachments are closed before the scope ends and QueryRows attaches on its own.
        run.W.DM.IBD_SOURCE.Close();
        run.W.DM.IBD_TARGET.Close();
    }
    EXPECT_EQ(QueryRows(server.DatabaseName(work + "/Velmora.fdb"), CustomerSql, server.User(), server.Password()),
              OriginalRows);
}

TEST(Workflow, ThroughTheEmbeddedEngine) {
    TempDir dir;
    std::string work = dir.File("app");
    MakeWorkFolder(work);
    TUpdateSettings settings;
    settings.Embedded = true;
    {
        WorkflowRun run(work, settings);
        // Embedded, the databases are named by bare paths, so the prefix is empty.
        RunAllStepsAndCheck(run, work, "");
    }
    EXPECT_EQ(QueryRows(work + "/Velmora.fdb", CustomerSql), OriginalRows);
}

TEST(Workflow, ServerConnectionWithoutPasswordIsAClearError) {
    TempDir dir;
    TUpdateSettings settings; // no password, not embedded
    WorkflowRun run(dir.Path(), settings);
    // With neither embedded mode nor a password, step 1 fails with this message.
    EXPECT_FALSE(run.W.Step1Load());
    EXPECT_EQ(run.LastLine(),
              "No password for the database administrator: set ISC_PASSWORD or Password in velmora-update.ini");
}

int Batch(std::vector<std::string> aArgs, std::string &aOut) {
    std::vector<char *> argv;
    // The program name goes in front as argv[0]. The char pointers stay valid because aArgs is a
    // by-value copy that is not changed after the loop.
    aArgs.insert(aArgs.begin(), "velmora-update");
    for (auto &a : aArgs)
        argv.push_back(a.data());
    std::ostringstream out, err;
    int rc = RunBatch(static_cast<int>(argv.size()), argv.data(), out, err);
    // Output and error text are joined so one search finds a message in either.
    aOut = out.str() + err.str();
    return rc;
}

TEST(Workflow, BatchModeRunsTheStepsAndReportsByExitStatus) {
    TempDir dir;
    std::string out;
    // Bad usage ends with status 2: a step number out of range, and a database name that is not
    // accepted.
    EXPECT_EQ(Batch({"--batch", "--steps", "9"}, out), 2);
    EXPECT_NE(out.find("usage: velmora-update --batch"), std::string::npos);
    EXPECT_EQ(Batch({"--batch", "--database", "Other.fdb"}, out), 2);

    std::string work = dir.File("app");
    MakeWorkFolder(work);
    EXPECT_EQ(Batch({"--batch", "--dir", work, "--embedded"}, out), 0) << out;
    EXPECT_NE(out.find("< Compare finished. >\n"), std::string::npos) << out;
    EXPECT_NE(out.find("< Check finished. >\n"), std::string::npos) << out;
    // Nothing is left to do on a second run.
    EXPECT_EQ(Batch({"--batch", "--dir", work, "--embedded"}, out), 0) << out;
}

} // namespace
