// The rules of the update workflow that do not need a database: which files
// the edition uses, how the database names and the connection character set
// are computed, how backups and scripts are named, and when a regenerated
// script means that nothing is left to do.
#pragma once

#include <ctime>
#include <string>

// Files of one product edition.
struct TEditionFiles {
    std::string sSourceDB;    // reference database inside Update/
    std::string sTargetDB;    // the customer's database in the working directory
    std::string sProgramName; // base name of the customer's program file
};

// "Velmora3.fdb" selects the second edition (Source3.fdb); anything else
// the first. Both give the program name "Velmora".
TEditionFiles EditionFiles(const std::string &aSelected);

// Where both databases are: the server text, ":" and the path; or
// "127.0.0.1/3051:" and the path when no server is given or nothing is
// selected; or the plain path (embedded engine) when aEmbedded is set.
struct TDatabaseNameRule {
    std::string Server;
    bool HasSelection = true;
    std::string Directory; // working directory, without a trailing "/"
    bool Embedded = false;
};
std::string SourceDatabaseName(const TDatabaseNameRule &aRule, const std::string &sSourceDB);
std::string TargetDatabaseName(const TDatabaseNameRule &aRule, const std::string &sTargetDB);

// "UTF8" when Kordex.ini lies in the working directory, "WIN1251" otherwise;
// checked anew at every connect.
std::string ConnectionCharSet(const std::string &aDirectory);

// Local time as "yymmdd_hhnnss".
std::string BackupTimestamp(std::time_t aTime);
// Backup/<db with ".fdb" -> "_S.fdb">, Backup/<program>_S.exe, Backup/update_S.sql.
std::string DatabaseBackupName(const std::string &sTargetDB, const std::string &aStamp);
std::string ProgramBackupName(const std::string &sProgramName, const std::string &aStamp);
std::string ScriptFileName(const std::string &aStamp);

// Copies a file, refusing to overwrite an existing target; true when the
// target exists afterwards.
bool CopyFileNoOverwrite(const std::string &aFrom, const std::string &aTo);

// True when the script holds nothing beyond its header: the first three
// lines (the server-information comment) are passed over, and empty lines
// and the header lines (user name, SET NAMES, CONNECT, SET SQL DIALECT 3,
// SET AUTODDL ON) are ignored.
bool ScriptHasNothingToDo(const std::string &aScriptText);

// The message of step 1 when other sessions are attached.
inline constexpr const char *ActiveSessionsMessage = "Има активни клиентски сесии към ВЕЛМОРА";
