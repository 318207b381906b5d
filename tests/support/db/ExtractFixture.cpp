/*
 * Ties each database file to its own attachment, engine connection, extractor and structure.
 * Errors and log lines from the connection and the extractor are collected through callbacks.
 * DatabaseComparison pairs two such files under one comparer, which extracts both and writes its
 * statements into a shared executor. RunScriptWithIsql replays a rendered script through isql-fb.
 * Every run clears the error lists first, so an exception reports only what that run collected.
 */
#include "ExtractFixture.h"

#include <stdexcept>

#include "TestAttach.h"
#include "TestDb.h"

namespace {
std::string JoinLines(const std::vector<std::string> &aLines) {
    std::string text;
    for (const std::string &line : aLines)
        text += line + "\n";
    return text;
}
} // namespace

// ======================================================== ExtractedDatabase

ExtractedDatabase::ExtractedDatabase(const std::string &aPath, TIBSQLServerVersionType aVersion) {
    // The attachment gets its login before the connection is pointed at it.
    SetTestLogin(Database, aPath);
    Connection.SetDatabase(&Database);
    Connection.OnErrorMessage = [this](TObject *, const std::string &aText) { Errors.push_back(aText); };
    Objs()->SetDatabaseType(dbInterBase);
    Objs()->IBServerOptions->SQLServerVersion = aVersion;
    Extractor.SetDBCConnection(&Connection);
    Extractor.SetDBStructure(&Structure);
    Extractor.OnErrorMessage = [this](TObject *, const std::string &aText) { Errors.push_back(aText); };
    Extractor.OnLogNextLine = [this](TObject *, const std::string &aText) { Log.push_back(aText); };
}

bool ExtractedDatabase::Extract() {
    Errors.clear();
    Log.clear();
    // A run counts as failed when the extractor returns false, and also when it returns true but
    // some error came in through the callbacks.
    return Extractor.ExtractDatabase() && Errors.empty();
}

void ExtractedDatabase::ExtractOrThrow() {
    if (!Extract())
        throw std::runtime_error("Extraction of " + Database.DatabaseName + " failed:\n" + JoinLines(Errors));
}

TDbObj *ExtractedDatabase::Obj(const TStringList &aList, const std::string &aKey) const {
    // A null from Find is turned into an exception that names the missing key.
    if (TDbObj *obj = TObjs::Find(aList, aKey))
        return obj;
    throw std::runtime_error("No object " + aKey + " was extracted");
}

std::vector<std::string> ExtractedDatabase::Defs(const TStringList &aList) const {
    std::vector<std::string> defs;
    for (int i = 0; i < aList.Count(); ++i)
        defs.push_back(aList.ObjectAs<TDbObj>(i)->Def());
    return defs;
}

std::unique_ptr<ExtractedDatabase> ExtractDatabaseFile(const std::string &aPath,
                                                       TIBSQLServerVersionType aVersion) {
    // The object is returned on the heap because its copying is deleted.
    auto db = std::make_unique<ExtractedDatabase>(aPath, aVersion);
    db->ExtractOrThrow();
    return db;
}

// ======================================================= DatabaseComparison

DatabaseComparison::DatabaseComparison(const std::string &aMasterPath, const std::string &aTargetPath,
                                       TIBSQLServerVersionType aContainerVersion)
    : Master(aMasterPath, aContainerVersion), Target(aTargetPath, aContainerVersion) {
    // Each connection gets a name, so the two sides are told apart.
    Master.Connection.Name = "SOURCE";
    Target.Connection.Name = "TARGET";
    Exec.SetDatabaseType(dbInterBase);
    Comparer.SetDBStructureMaster(&Master.Structure);
    Comparer.SetDBStructureTarget(&Target.Structure);
    Comparer.SetSQLExec(&Exec);
    Comparer.DatabaseType = dbInterBase;
    Comparer.IBServerOptions->SQLServerVersion = st_Firebird_30;
    // Differing column types are allowed to be converted rather than rejected.
    Comparer.CompareOptions()->AllowDataTypeConversion = true;
    Comparer.OnErrorMessage = [this](TObject *, const std::string &aText) { Errors.push_back(aText); };
}

void DatabaseComparison::Run() {
    Errors.clear();
    Master.Errors.clear();
    Target.Errors.clear();
    // The comparer runs both extractions itself; the structures above are not filled beforehand.
    Comparer.ExtractAndCompareDatabases();
    std::vector<std::string> all = Errors;
    // The comparer's errors come first in the message, then the target's, then the master's.
    for (const ExtractedDatabase *side : {&Target, &Master})
        all.insert(all.end(), side->Errors.begin(), side->Errors.end());
    if (!all.empty())
        throw std::runtime_error("Comparison failed:\n" + JoinLines(all));
}

ScriptLines DatabaseComparison::Script() {
    return RenderScript(Exec);
}

ScriptLines DatabaseComparison::Body() {
    return ScriptBody(Script());
}

ScriptLines CompareDatabaseFiles(const std::string &aMasterPath, const std::string &aTargetPath,
                                 TIBSQLServerVersionType aContainerVersion) {
    DatabaseComparison comparison(aMasterPath, aTargetPath, aContainerVersion);
    comparison.Run();
    return comparison.Script();
}

void RunScriptWithIsql(const std::string &aDbPath, const ScriptLines &aScript) {
    // isql attaches again on CONNECT; the executor's RECONNECT means the same.
    const std::string connect = "CONNECT '" + aDbPath + "' USER 'SYSDBA';";
    std::string script;
    for (const std::string &line : aScript)
        script += (line.rfind("CONNECT ", 0) == 0 || line == "RECONNECT;" ? connect : line) + "\n";
    int exitCode = -1;
    const std::string output = RunIsql(aDbPath, script, "UTF8", &exitCode);
    // A nonzero exit status reports isql's output together with the whole script as it was sent.
    if (exitCode != 0)
        throw std::runtime_error("isql failed (exit " + std::to_string(exitCode) + "):\n" + output +
                                 "\nScript:\n" + script);
}
