/*
 * Builds a working folder for tests and reads back what a test left in it. MakeWorkFolder creates
 * the Update subfolder first, so both database files have somewhere to go. It then makes two
 * WIN1251 databases, each filled by piping a demo SQL script through isql, and writes a one-line
 * program file. CountFiles matches file names against a regular expression. QueryRows dumps query
 * rows as text over an attachment it opens and closes itself.
 */
#include "WorkFolder.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "IBDatabase.h"
#include "IBSQL.h"
#include "TestAttach.h"
#include "TestDb.h"

namespace fs = std::filesystem;

namespace {
void MakeDatabase(const std::string &aPath, const std::string &aScript) {
    CreateTestDatabase(aPath, "WIN1251");
    std::ifstream in(SourcePath(aScript));
    std::stringstream script;
    script << in.rdbuf();
    int exitCode = 0;
    // The script's own charset is UTF8 while the database was created WIN1251, so isql converts
    // the text on the way in.
    std::string out = RunIsql(aPath, script.str(), "UTF8", &exitCode);
    // A failing script aborts the build with isql's output in the message, so no test runs on a
    // half-filled database.
    if (exitCode != 0)
        throw std::runtime_error("isql-fb failed on " + aScript + ": " + out);
}
} // namespace

void MakeWorkFolder(const std::string &aDirectory) {
    fs::create_directories(fs::path(aDirectory) / "Update");
    MakeDatabase((fs::path(aDirectory) / "Update" / "Source.fdb").string(), "scripts/demo-data/source.sql");
    MakeDatabase((fs::path(aDirectory) / "Velmora.fdb").string(), "scripts/demo-data/target.sql");
    std::ofstream(fs::path(aDirectory) / "Velmora.exe") << "program\n";
}

int CountFiles(const std::string &aDirectory, const std::string &aPattern) {
    // A missing folder counts as zero files, since directory_iterator would throw on it.
    if (!fs::is_directory(aDirectory))
        return 0;
    std::regex re(aPattern);
    int n = 0;
    for (const auto &e : fs::directory_iterator(aDirectory))
        n += std::regex_match(e.path().filename().string(), re);
    return n;
}

std::string QueryRows(const std::string &aDatabaseName, const std::string &aSql, const std::string &aUser,
                      const std::string &aPassword) {
    TIBDatabase db;
    SetTestLogin(db, aDatabaseName, "UTF8", aUser, aPassword);
    db.Open();
    std::string rows;
    ForEachRow(db, aSql, [&](TIBSQL &q) {
        for (int i = 0; i < q.FieldCount(); ++i)
            rows += (i ? "|" : "") + TrimRight(q.Fields()[i]->AsString());
        rows += "\n";
    });
    db.Close();
    return rows;
}
