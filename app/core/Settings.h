// The installation's settings: velmora-update.ini in the working directory
// (name=value lines), overridden by Firebird's own environment variables
// ISC_USER and ISC_PASSWORD. Keys: User, Password, AnsiCodePage, Embedded.
// Keep the file readable by the administrator only: it may hold a password.
#pragma once

#include <string>

struct TUpdateSettings {
    std::string UserName = "SYSDBA";
    std::string Password;
    std::string AnsiCodePage = "WIN1251";
    // Both databases as plain paths, served by the embedded engine.
    bool Embedded = false;
};

inline constexpr const char *SettingsFileName = "velmora-update.ini";

// Reads the settings file of the working directory (when present) and the
// environment, and hands the credentials and code page to the engine.
TUpdateSettings LoadUpdateSettings(const std::string &aDirectory);
