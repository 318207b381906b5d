// Attaching test databases with our Firebird components and reading a value
// back, written once for every test that opens a database file itself.
#pragma once

#include <functional>
#include <string>

#include "IBDatabase.h"
#include "IBSQL.h"

// Points Db at DatabaseName and replaces its parameters with a login as User
// (with Password when one is given) and, unless LcCtype is empty, that
// connection character set. Db is not attached.
void SetTestLogin(TIBDatabase &Db, const std::string &DatabaseName, const std::string &LcCtype = "UTF8",
                  const std::string &User = "SYSDBA", const std::string &Password = "");

// Runs a select on the attached Db in a committed transaction of its own and
// calls aRow for every row, the statement standing on that row.
void ForEachRow(TIBDatabase &Db, const std::string &Sql, const std::function<void(TIBSQL &)> &aRow);

// The first column of the first row of a select as text ("<no row>" when
// there is none), read in a committed transaction of its own on the attached
// Db.
std::string Scalar(TIBDatabase &Db, const std::string &Sql);

// The same, read on an attachment of its own as SYSDBA with UTF8.
std::string Scalar(const std::string &DatabaseName, const std::string &Sql);
