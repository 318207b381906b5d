/*
 * Builds TUpdateSettings from its defaults, then the settings file's lines, then the ISC_USER and
 * ISC_PASSWORD variables, each later source overriding the earlier. Finally it passes the
 * credentials and code page to the engine library.
 */
#include "Settings.h"

#include <cstdlib>
#include <filesystem>

#include "dbcClasses.h"
#include "dbcSettings.h"
#include "dbcTextCodec.h"

namespace {
// Case and surrounding blanks are ignored: " yes " and "On" are true, anything else is false.
bool IsTrue(const std::string &aValue) {
    std::string v = UpperCase(Trim(aValue));
    return v == "1" || v == "TRUE" || v == "YES" || v == "ON";
}

std::string Environment(const char *aName) {
    const char *v = std::getenv(aName);
    // An unset variable and an empty one both give "", so neither overrides the file.
    return v ? v : "";
}
} // namespace

TUpdateSettings LoadUpdateSettings(const std::string &aDirectory) {
    TUpdateSettings s;
    std::filesystem::path file = std::filesystem::path(aDirectory) / SettingsFileName;
    if (std::filesystem::exists(file)) {
        TStringList lines;
        lines.LoadFromFile(file.string());
        for (int i = 0; i < lines.Count(); ++i) {
            // Key names match without regard to case; for a repeated key the last line wins, and
            // unknown keys are ignored.
            std::string name = UpperCase(Trim(lines.Names(i))), value = Trim(lines.ValueFromIndex(i));
            if (name == "USER")
                s.UserName = value;
            else if (name == "PASSWORD")
                s.Password = value;
            else if (name == "ANSICODEPAGE")
                s.AnsiCodePage = value;
            else if (name == "EMBEDDED")
                s.Embedded = IsTrue(value);
        }
    }
    if (!Environment("ISC_USER").empty())
        s.UserName = Environment("ISC_USER");
    if (!Environment("ISC_PASSWORD").empty())
        s.Password = Environment("ISC_PASSWORD");
    dbcSetDefaultCredentials(s.UserName, s.Password);
    dbcSetAnsiCodePage(s.AnsiCodePage);
    return s;
}
