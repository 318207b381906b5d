/*
 * Drives the five update steps over one set of engine components. The constructor hands TDM a
 * callback that reads the workflow's current fields, and WireEngine links the connections,
 * structures, extractors, comparer and script executor. Each step reports through OnLogLine,
 * OnClearLog, OnProgress and OnShowMessage. Step 1 connects both databases before step 2 extracts
 * and compares them, step 3 runs the statement list that step 2 left in the executor, and step 4
 * repeats the compare to see whether that list is now empty.
 */
#include "UpdateWorkflow.h"

#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

TUpdateWorkflow::TUpdateWorkflow(const std::string &aDirectory, const TUpdateSettings &aSettings)
    : DM([this] {
          return TConnectionRuleInputs{{ServerText, HasSelection, fDirectory, fSettings.Embedded}, sSourceDB,
                                       sTargetDB};
      },
         aSettings.UserName, aSettings.Password),
      fDirectory(aDirectory), fSettings(aSettings) {
    WireEngine();
}

TUpdateWorkflow::~TUpdateWorkflow() {
    // Detach before the components go, so nothing is left half open.
    try {
        DM.IBD_SOURCE.Close();
        DM.IBD_TARGET.Close();
        DM.IBD.Close();
    } catch (...) {
    }
}

void TUpdateWorkflow::WireEngine() {
    // Source and target each get their own connection wrapper, extractor and structure; the
    // comparer treats the source as master and the target as the database to change.
    DBCConnectionIBX_SOURCE.SetDatabase(&DM.IBD_SOURCE);
    DBCConnectionIBX_TARGET.SetDatabase(&DM.IBD_TARGET);
    IBDBExtract_SOURCE.SetDBCConnection(&DBCConnectionIBX_SOURCE);
    IBDBExtract_SOURCE.SetDBStructure(&DBStructure_SOURCE);
    IBDBExtract_TARGET.SetDBCConnection(&DBCConnectionIBX_TARGET);
    IBDBExtract_TARGET.SetDBStructure(&DBStructure_TARGET);

    // The script executor runs on the target connection, so step 3 alters only the customer's
    // database.
    aIBSQLExec.SetDBCConnection(&DBCConnectionIBX_TARGET);
    aIBSQLExec.IBServerOptions()->SQLServerVersion = st_Firebird_30;
    aIBSQLExec.IBServerOptions()->IBCompareOptions()->ModifySystemTables = true;
    aIBSQLExec.IBServerOptions()->IBCompareOptions()->AllowDataTypeConversion = true;

    aDBComparer.DatabaseType = dbInterBase;
    aDBComparer.SetDBStructureMaster(&DBStructure_SOURCE);
    aDBComparer.SetDBStructureTarget(&DBStructure_TARGET);
    aDBComparer.SetSQLExec(&aIBSQLExec);
    aDBComparer.IBServerOptions->SQLServerVersion = st_Firebird_30;
    aDBComparer.CompareOptions()->AllowDataTypeConversion = true;

    // The objects write their own texts for the generation of their
    // container: it must be the server the script runs on, not the
    // container's default Firebird 1.5, or identity columns lose their
    // clause and names that Firebird 3.0 reserves go unquoted.
    for (TDBCConnectionIBX *c : {&DBCConnectionIBX_SOURCE, &DBCConnectionIBX_TARGET})
        c->IBServerOptions->SQLServerVersion = st_Firebird_30;
    for (TDBStructure *s : {&DBStructure_SOURCE, &DBStructure_TARGET})
        s->Metadata()->IBServerOptions->SQLServerVersion = st_Firebird_30;

    // Both lambdas reach the host only through the workflow's callbacks; an unset OnProgress is
    // skipped, and Log skips an unset OnLogLine.
    auto progress = [this](TObject *, int Value, int MaxValue) {
        if (OnProgress)
            OnProgress(Value, MaxValue);
    };
    auto log = [this](TObject *, const std::string &aLine) { Log(aLine); };
    for (TIBDBExtract *e : {&IBDBExtract_SOURCE, &IBDBExtract_TARGET}) {
        e->OnProgressUpdate = progress;
        e->OnErrorMessage = log;
    }
    aIBSQLExec.OnProgressUpdate = progress;
    aIBSQLExec.OnLogNextLine = log;
    aIBSQLExec.OnErrorMessage = log;
    aDBComparer.OnProgressUpdate = progress;
    aDBComparer.OnLogNextLine = log;
    aDBComparer.OnErrorMessage = log;
}

void TUpdateWorkflow::SelectDatabase(const std::string &aItem) {
    TEditionFiles f = EditionFiles(aItem);
    sSourceDB = f.sSourceDB;
    sTargetDB = f.sTargetDB;
    sProgramName = f.sProgramName;
}

void TUpdateWorkflow::Log(const std::string &aLine) {
    if (OnLogLine)
        OnLogLine(aLine);
}

void TUpdateWorkflow::ClearLog() {
    if (OnClearLog)
        OnClearLog();
}

std::string TUpdateWorkflow::InDirectory(const std::string &aRelative) const {
    return (fs::path(fDirectory) / aRelative).string();
}

void TUpdateWorkflow::CheckCredentials() const {
    // A server connection without a password is refused before any connect is tried; the embedded
    // engine needs none.
    if (!fSettings.Embedded && fSettings.Password.empty())
        throw EDbcError("No password for the database administrator: set ISC_PASSWORD or Password in " +
                        std::string(SettingsFileName));
}

bool TUpdateWorkflow::Step1Load() {
    ClearLog();
    try {
        CheckCredentials();
        // Closing first makes the next Open run BeforeConnect again, which picks up the current
        // server, edition and character set.
        DM.IBD_SOURCE.Close();
        DM.IBD_TARGET.Close();
        DM.IBD_SOURCE.Open();
        Log("<Source> " + DM.IBD_SOURCE.DatabaseName);
        DM.IBD_TARGET.Open();
        Log("<Target> " + DM.IBD_TARGET.DatabaseName);
        // The count includes this connection itself, so more than one user name means another
        // session is attached.
        if (DM.IBDI_TARGET.UserNames().Count() > 1)
            throw EDbcError(ActiveSessionsMessage);
        // The target is detached while its file is copied, then opened again afterwards for the
        // compare.
        DM.IBD_TARGET.Close();

        fs::create_directories(InDirectory("Backup"));
        std::string dbCopy = DatabaseBackupName(sTargetDB, BackupTimestamp(std::time(nullptr)));
        std::string programCopy = ProgramBackupName(sProgramName, BackupTimestamp(std::time(nullptr)));
        // An existing copy is kept, and the line is logged whenever the backup file is present
        // after the call.
        if (CopyFileNoOverwrite(InDirectory(sTargetDB), InDirectory(dbCopy)))
            Log("< Database backup. >");
        if (CopyFileNoOverwrite(InDirectory(sProgramName + ".exe"), InDirectory(programCopy)))
            Log("< Program backup. >");
        DM.IBD_TARGET.Open();
        return true;
    } catch (const std::exception &e) {
        Log(e.what());
        return false;
    }
}

std::string TUpdateWorkflow::RenderScript() {
    TStringList script;
    aIBSQLExec.GetScript(&script, true);
    return script.Text();
}

bool TUpdateWorkflow::Step2Compare() {
    ClearLog();
    // Reset first, so every failure path leaves it false.
    fLastCompareSucceeded = false;
    try {
        // Both structures are emptied, so this extraction starts from nothing instead of adding to
        // the last one.
        DBStructure_SOURCE.Clear();
        DBStructure_TARGET.Clear();
        aDBComparer.SetShowFullLog(true);
        aDBComparer.ExtractAndCompareDatabases();
        // Errors of the extraction stop the comparison; the statement list
        // then holds an earlier result, which must not pass for this one.
        if (aDBComparer.MsgManager()->IsErr())
            throw EDbcError("< Compare error. >");
        TStringList script;
        aIBSQLExec.GetScript(&script, true);
        fs::create_directories(InDirectory("Backup"));
        // Each compare saves its script under a new stamp, so the compare inside step 4 writes a
        // file too.
        fLastScriptFile = ScriptFileName(BackupTimestamp(std::time(nullptr)));
        script.SaveToFile(InDirectory(fLastScriptFile));
        Log("< Compare finished. >");
        fLastCompareSucceeded = true;
        return true;
    } catch (const std::exception &e) {
        Log(e.what());
        return false;
    }
}

bool TUpdateWorkflow::Step3Execute() {
    ClearLog();
    try {
        // Statement errors inside the script are counted by the executor and read through
        // LastExecuteErrors; a true result here only means that ExecuteScript did not throw.
        aIBSQLExec.ExecuteScript();
        return true;
    } catch (const std::exception &e) {
        Log(e.what());
        return false;
    }
}

int TUpdateWorkflow::LastExecuteErrors() const { return aIBSQLExec.Errors; }

TCheckResult TUpdateWorkflow::Step4Check() {
    // Running the compare again refreshes the statement list; its log is then cleared, so only the
    // check line remains.
    bool compared = Step2Compare();
    ClearLog();
    // A failed compare counts as a check error whatever the statement list holds.
    bool nothingLeft = compared && ScriptHasNothingToDo(RenderScript());
    Log(nothingLeft ? "< Check finished. >" : "< Check error. >");
    return nothingLeft ? crCheckFinished : crCheckError;
}

void TUpdateWorkflow::Step5Lists() {
    try {
        // Takes the target's computed name, server prefix included; IBD itself always connects
        // with UTF8.
        DM.IBD.DatabaseName = DM.IBD_TARGET.DatabaseName;
        DM.IBD.Open();
        if (!DM.IBT.InTransaction())
            DM.IBT.StartTransaction();
        DM.IBSQL.Close();
        DM.IBSQL.SQL.SetText("SELECT * FROM KLI2REG_CHECK");
        DM.IBSQL.Prepare();
        DM.IBSQL.ExecQuery();
        // CommitRetaining commits the read while keeping the transaction context open.
        int count = DM.IBSQL.RecordCount();
        if (DM.IBT.InTransaction())
            DM.IBT.CommitRetaining();
        if (OnShowMessage)
            OnShowMessage("KLI2REG_CHECK\rБрой некоректни записи: " + IntToStr(count));
    } catch (const std::exception &) {
        try {
            if (DM.IBT.InTransaction())
                DM.IBT.Rollback();
        } catch (...) {
        }
    }
    // Runs on both paths, so the query and IBD are closed whether or not the count succeeded.
    try {
        DM.IBSQL.Close();
        DM.IBSQL.Unprepare();
        DM.IBD.Close();
    } catch (...) {
    }
}
