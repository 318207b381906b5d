// The five steps of the update, shared by the window and the batch mode: the
// engine components wired together, the step logic with its exact log
// lines, backups and the saved script. The window only shows what the steps
// report; the batch mode prints it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Data.h"
#include "Settings.h"
#include "dbcConnection_IBX.h"
#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcIBDatabaseExtract.h"
#include "dbcIBSQLExec.h"

enum TCheckResult { crCheckFinished, crCheckError };

class TUpdateWorkflow {
public:
    TUpdateWorkflow(const std::string &aDirectory, const TUpdateSettings &aSettings);
    ~TUpdateWorkflow();
    TUpdateWorkflow(const TUpdateWorkflow &) = delete;
    TUpdateWorkflow &operator=(const TUpdateWorkflow &) = delete;

    // What the window's controls hold; the connection rules read them.
    std::string sSourceDB = "Source.fdb";
    std::string sTargetDB = "Velmora.fdb";
    std::string sProgramName = "Velmora";
    std::string sDataBaseName;
    std::string ServerText = "127.0.0.1";
    bool HasSelection = true;

    // The database selector changed: the edition's files.
    void SelectDatabase(const std::string &aItem);

    // Reporting to the host.
    std::function<void(const std::string &)> OnLogLine;
    std::function<void()> OnClearLog;
    std::function<void(int Value, int MaxValue)> OnProgress;
    std::function<void(const std::string &)> OnShowMessage;

    // The steps. 1 to 3 catch every ordinary failure, log its message as one
    // line and return false; step 4 reports whether anything is left to do;
    // step 5 swallows every failure.
    bool Step1Load();
    bool Step2Compare();
    bool Step3Execute();
    TCheckResult Step4Check();
    void Step5Lists();

    // Errors counted by the last script run.
    int LastExecuteErrors() const;
    const std::string &Directory() const { return fDirectory; }
    const std::string &LastScriptFile() const { return fLastScriptFile; }
    // Whether the compare of the last step 2 (or of step 4) succeeded.
    bool LastCompareSucceeded() const { return fLastCompareSucceeded; }
    bool Embedded() const { return fSettings.Embedded; }

    TDM DM;
    TDBCConnectionIBX DBCConnectionIBX_SOURCE, DBCConnectionIBX_TARGET;
    TDBStructure DBStructure_SOURCE, DBStructure_TARGET;
    TIBDBExtract IBDBExtract_SOURCE, IBDBExtract_TARGET;
    TIBSQLExec aIBSQLExec;
    TDBComparer aDBComparer;

private:
    std::string fDirectory;
    TUpdateSettings fSettings;
    std::string fLastScriptFile;
    bool fLastCompareSucceeded = false;

    void Log(const std::string &aLine);
    void ClearLog();
    void WireEngine();
    // Renders the statement list as the script pane would show it.
    std::string RenderScript();
    std::string InDirectory(const std::string &aRelative) const;
    void CheckCredentials() const;
};
