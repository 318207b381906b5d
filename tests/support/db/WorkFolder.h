// A working folder as the update application finds it on a server: the
// reference database in Update/, the customer's database with data, and the
// customer's program file. Built from the demo's scripts, so the tests and
// the demo exercise the same differences.
#pragma once

#include <string>

// Creates Update/Source.fdb and Velmora.fdb (WIN1251) and Velmora.exe in
// aDirectory through the embedded engine.
void MakeWorkFolder(const std::string &aDirectory);

// Files of a folder whose names match a regular expression.
int CountFiles(const std::string &aDirectory, const std::string &aPattern);

// The rows of a query as text, one line per row, columns joined by "|"
// (CHAR padding trimmed), read through a UTF8 attachment of our own.
std::string QueryRows(const std::string &aDatabaseName, const std::string &aSql, const std::string &aUser = "SYSDBA",
                      const std::string &aPassword = "");
