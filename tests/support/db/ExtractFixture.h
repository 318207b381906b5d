// Database files read by the Firebird extractor the way the update
// application reads them (one attachment, one engine connection, one
// extractor and one structure per file), a comparer over two of them, and
// the run of a rendered script with isql-fb. Everything goes through the
// embedded engine as SYSDBA.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CompareFixture.h"
#include "IBDatabase.h"
#include "dbcConnection_IBX.h"
#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcIBDatabaseExtract.h"
#include "dbcSQL_Exec.h"

// One database file with everything needed to read it.
class ExtractedDatabase {
public:
    // The container's texts are written for aVersion; the application keeps
    // the containers at their default generation.
    explicit ExtractedDatabase(const std::string &aPath, TIBSQLServerVersionType aVersion = st_FireBird_15);
    ExtractedDatabase(const ExtractedDatabase &) = delete;
    ExtractedDatabase &operator=(const ExtractedDatabase &) = delete;

    TIBDatabase Database;
    TDBCConnectionIBX Connection;
    TIBDBExtract Extractor;
    TDBStructure Structure;
    std::vector<std::string> Errors; // of the extractor and the connection
    std::vector<std::string> Log;

    TObjs *Objs() const { return Structure.Metadata(); }
    // Runs the extractor; false when it reported a failure.
    bool Extract();
    // Extract, raising std::runtime_error with the errors when it fails.
    void ExtractOrThrow();
    // The object of a kind list by key; raises std::runtime_error when absent.
    TDbObj *Obj(const TStringList &aList, const std::string &aKey) const;
    // The Def texts of a kind list, one per object in key order.
    std::vector<std::string> Defs(const TStringList &aList) const;
};

// Reads a database file into a structure; raises std::runtime_error with the
// extractor's errors when the extraction fails.
std::unique_ptr<ExtractedDatabase> ExtractDatabaseFile(const std::string &aPath,
                                                       TIBSQLServerVersionType aVersion = st_FireBird_15);

// A comparison of two database files as the application runs it: the
// comparer (Firebird 3.0, data type conversion allowed) extracts the target,
// then the master, and writes the statements that make the target look like
// the master.
class DatabaseComparison {
public:
    DatabaseComparison(const std::string &aMasterPath, const std::string &aTargetPath,
                       TIBSQLServerVersionType aContainerVersion = st_FireBird_15);
    DatabaseComparison(const DatabaseComparison &) = delete;
    DatabaseComparison &operator=(const DatabaseComparison &) = delete;

    ExtractedDatabase Master, Target;
    TSQLExec Exec;
    TDBComparer Comparer;
    std::vector<std::string> Errors; // of the comparer

    // Extracts both files and compares them; raises std::runtime_error with
    // every error reported on the way.
    void Run();
    // The rendered script, line by line.
    ScriptLines Script();
    // The rendered script after its header (which ends with SET AUTODDL ON).
    ScriptLines Body();
};

// Compares two database files; the rendered script.
ScriptLines CompareDatabaseFiles(const std::string &aMasterPath, const std::string &aTargetPath,
                                 TIBSQLServerVersionType aContainerVersion = st_FireBird_15);

// Runs a rendered script against a database file with isql-fb. The script's
// CONNECT line (whose password is masked in a rendered script) is replaced by
// one that names aDbPath without a password, which the embedded engine does
// not ask for. Raises std::runtime_error with isql's output when a statement
// fails.
void RunScriptWithIsql(const std::string &aDbPath, const ScriptLines &aScript);
