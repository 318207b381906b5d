/*
 * Computes the file names of editions, databases, backups and scripts, the connection character
 * set, and whether a compared script has nothing left to do. Apart from the file-system tests,
 * each function depends only on its arguments.
 */
#include "UpdateRules.h"

#include <filesystem>

#include "dbcClasses.h"

namespace fs = std::filesystem;

TEditionFiles EditionFiles(const std::string &aSelected) {
    TEditionFiles f;
    f.sTargetDB = aSelected;
    // Any '3' in the selected name picks the second edition; for "Velmora3.fdb" every "3" and
    // ".fdb" are removed, which gives program "Velmora".
    if (aSelected.find('3') != std::string::npos) {
        f.sSourceDB = "Source3.fdb";
        f.sProgramName = ReplaceAll(ReplaceAll(aSelected, "3", ""), ".fdb", "");
    } else {
        f.sSourceDB = "Source.fdb";
        f.sProgramName = ReplaceAll(aSelected, ".fdb", "");
    }
    return f;
}

namespace {
std::string ServerPrefix(const TDatabaseNameRule &aRule) {
    if (aRule.Embedded)
        return "";
    // A server text counts only while a database is selected; otherwise the local address with
    // port 3051 is used.
    if (!aRule.Server.empty() && aRule.HasSelection)
        return aRule.Server + ":";
    return "127.0.0.1/3051:";
}
} // namespace

std::string SourceDatabaseName(const TDatabaseNameRule &aRule, const std::string &sSourceDB) {
    // Server "db1" with directory "/srv/v" gives "db1:/srv/v/Update/Source.fdb"; with Embedded set
    // it gives "/srv/v/Update/Source.fdb".
    return ServerPrefix(aRule) + aRule.Directory + "/Update/" + sSourceDB;
}

std::string TargetDatabaseName(const TDatabaseNameRule &aRule, const std::string &sTargetDB) {
    return ServerPrefix(aRule) + aRule.Directory + "/" + sTargetDB;
}

std::string ConnectionCharSet(const std::string &aDirectory) {
    return fs::exists(fs::path(aDirectory) / "Kordex.ini") ? "UTF8" : "WIN1251";
}

std::string BackupTimestamp(std::time_t aTime) {
    std::tm tm{};
    // localtime_r is the reentrant POSIX form and writes into the local tm instead of a shared
    // buffer.
    localtime_r(&aTime, &tm);
    char buf[32];
    // The stamp is 13 characters long, well inside the 32-byte buffer.
    std::strftime(buf, sizeof buf, "%y%m%d_%H%M%S", &tm);
    return buf;
}

std::string DatabaseBackupName(const std::string &sTargetDB, const std::string &aStamp) {
    // Each ".fdb" in the name gets the stamp put before it: "Velmora.fdb" with stamp S becomes
    // "Backup/Velmora_S.fdb".
    return "Backup/" + ReplaceAll(sTargetDB, ".fdb", "_" + aStamp + ".fdb");
}

std::string ProgramBackupName(const std::string &sProgramName, const std::string &aStamp) {
    return "Backup/" + sProgramName + "_" + aStamp + ".exe";
}

std::string ScriptFileName(const std::string &aStamp) { return "Backup/update_" + aStamp + ".sql"; }

bool CopyFileNoOverwrite(const std::string &aFrom, const std::string &aTo) {
    std::error_code ec;
    // The error code keeps copy_file from throwing when the target exists or the source is
    // missing; the result rests only on whether the target exists.
    fs::copy_file(aFrom, aTo, fs::copy_options::none, ec);
    return fs::exists(aTo);
}

bool ScriptHasNothingToDo(const std::string &aScriptText) {
    TStringList lines;
    lines.SetText(aScriptText);
    // Starts at the fourth line, so a script of three lines or fewer always has nothing to do.
    for (int i = 3; i < lines.Count(); ++i) {
        const std::string &line = lines[i];
        if (line.empty())
            continue;
        bool header = line.find("sysdba") != std::string::npos || line.find("CONNECT") != std::string::npos ||
                      line.find("SET SQL DIALECT 3") != std::string::npos ||
                      line.find("SET AUTODDL ON") != std::string::npos ||
                      // The header names the customer's default character set; a
                      // database with one would otherwise never pass the check.
                      StartsStr("SET NAMES ", line);
        // The first line that is neither empty nor a header line means statements remain.
        if (!header)
            return false;
    }
    return true;
}
