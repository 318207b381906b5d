/*
 * Checks the update step's rules, all of them plain functions: which reference database and
 * program name go with a chosen edition file, and how database names are built from the server
 * text and the selection and embedded flags. It also checks which connection character set
 * applies, how timestamped backup and script names are formed, that copying never replaces an
 * existing file, and when a generated script holds only its header and so leaves nothing to do.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestDb.h"
#include "UpdateRules.h"

namespace {

TEST(UpdateRules, EditionSelectsTheReferenceDatabaseAndProgram) {
    // Both edition files map to the same program name, and the numbered one pairs with the
    // numbered reference database.
    struct Case {
        const char *selected, *source, *target, *program;
    } cases[] = {
        {"Velmora.fdb", "Source.fdb", "Velmora.fdb", "Velmora"},
        {"Velmora3.fdb", "Source3.fdb", "Velmora3.fdb", "Velmora"},
    };
    for (const auto &c : cases) {
        TEditionFiles f = EditionFiles(c.selected);
        EXPECT_EQ(f.sSourceDB, c.source) << c.selected;
        EXPECT_EQ(f.sTargetDB, c.target) << c.selected;
        EXPECT_EQ(f.sProgramName, c.program) << c.selected;
    }
}

TEST(UpdateRules, DatabaseNamesFollowTheServerText) {
    // The fields are, in order, the server text, HasSelection, the folder and Embedded; the source
    // database always sits in an Update subfolder of that folder.
    TDatabaseNameRule rule{"127.0.0.1", true, "/srv/app", false};
    EXPECT_EQ(SourceDatabaseName(rule, "Source.fdb"), "127.0.0.1:/srv/app/Update/Source.fdb");
    EXPECT_EQ(TargetDatabaseName(rule, "Velmora.fdb"), "127.0.0.1:/srv/app/Velmora.fdb");
    // An empty server text, or a missing selection even when there is server text, falls back to
    // the default host-and-port prefix.
    rule.Server = "";
    EXPECT_EQ(TargetDatabaseName(rule, "Velmora.fdb"), "127.0.0.1/3051:/srv/app/Velmora.fdb");
    rule.Server = "db";
    rule.HasSelection = false;
    EXPECT_EQ(SourceDatabaseName(rule, "Source.fdb"), "127.0.0.1/3051:/srv/app/Update/Source.fdb");
    // Embedded drops any prefix and leaves the plain file path.
    rule.Embedded = true;
    EXPECT_EQ(TargetDatabaseName(rule, "Velmora.fdb"), "/srv/app/Velmora.fdb");
}

TEST(UpdateRules, KordexIniSelectsUtf8AtEveryConnect) {
    TempDir dir;
    // The ini file's mere presence switches the set to UTF8, and even an empty file counts; each
    // call checks the folder again, so removing the file switches back.
    EXPECT_EQ(ConnectionCharSet(dir.Path()), "WIN1251");
    std::ofstream(dir.File("Kordex.ini")) << "";
    EXPECT_EQ(ConnectionCharSet(dir.Path()), "UTF8");
    std::filesystem::remove(dir.File("Kordex.ini"));
    EXPECT_EQ(ConnectionCharSet(dir.Path()), "WIN1251");
}

TEST(UpdateRules, BackupAndScriptNamesCarryTheTimestamp) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from zero, so 126 and 11 give the "26" and "12" of the
    // expected text; tm_isdst = -1 lets mktime choose daylight saving, so the local fields come
    // back unchanged.
    tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 6, tm.tm_hour = 7, tm.tm_min = 5, tm.tm_sec = 9;
    tm.tm_isdst = -1;
    std::string s = BackupTimestamp(std::mktime(&tm));
    EXPECT_EQ(s, "261206_070509");
    EXPECT_EQ(DatabaseBackupName("Velmora.fdb", s), "Backup/Velmora_261206_070509.fdb");
    EXPECT_EQ(ProgramBackupName("Velmora", s), "Backup/Velmora_261206_070509.exe");
    EXPECT_EQ(ScriptFileName(s), "Backup/update_261206_070509.sql");
}

TEST(UpdateRules, CopyNeverOverwritesAnExistingBackup) {
    TempDir dir;
    std::ofstream(dir.File("a")) << "new";
    std::ofstream(dir.File("b")) << "old";
    // Copying to a new name succeeds, and copying onto an existing file also reports true but
    // keeps the old content; only a missing source reports false.
    EXPECT_TRUE(CopyFileNoOverwrite(dir.File("a"), dir.File("c")));
    EXPECT_TRUE(CopyFileNoOverwrite(dir.File("a"), dir.File("b")));
    std::ifstream in(dir.File("b"));
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    EXPECT_FALSE(CopyFileNoOverwrite(dir.File("missing"), dir.File("d")));
}

TEST(UpdateRules, OnlyHeaderLinesMeanNothingIsLeftToDo) {
    const std::string header = "/* Server version: x \r\n   SQLDialect: 3.\r\n   Page size: 8192. */\r\n"
                               "SET NAMES WIN1251;\r\n\r\nSET SQL DIALECT 3;\r\n\r\n"
                               "CONNECT '/db' USER 'SYSDBA' PASSWORD '*****';\r\n\r\nSET AUTODDL ON;\r\n\r\n";
    EXPECT_TRUE(ScriptHasNothingToDo(header));
    // Three arbitrary lines also count as nothing to do, so the check does not depend on the
    // header's exact wording; only the added CREATE statement makes work.
    EXPECT_TRUE(ScriptHasNothingToDo("a\r\nb\r\nc"));
    EXPECT_FALSE(ScriptHasNothingToDo(header + "CREATE GENERATOR G;\r\n"));
}

} // namespace
