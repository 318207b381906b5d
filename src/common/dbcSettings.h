// Settings of the installation that the engine reads: the database
// administrator's default credentials. They come from the environment
// (Firebird's own ISC_USER / ISC_PASSWORD) or from what the application
// loaded from its settings file; there are no built-in passwords.
#pragma once

#include <string>

// User name for new containers and connections: ISC_USER, else the loaded
// setting, else "SYSDBA".
std::string dbcDefaultUserName();
// Password for new containers and connections: ISC_PASSWORD, else the loaded
// setting, else empty.
std::string dbcDefaultPassword();
// Values read by the application from its settings file.
void dbcSetDefaultCredentials(const std::string &aUserName, const std::string &aPassword);
