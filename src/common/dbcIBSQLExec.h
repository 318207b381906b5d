// The Firebird script executor: the script component of the update
// application. It renders and runs the statement list like TSQLExec and adds
// what is particular to Firebird: reading a CONNECT statement, connect and
// disconnect log lines, the character set of SET NAMES, and descriptions
// written as parameterised updates of the system tables.
#pragma once

#include <string>

#include "dbcSQL_Exec.h"

// The parameterised update that writes the description of an object of the
// given kind (parameter DESCRIPTION, and TBLNAME, OBJNAME or FLDNAME for the
// names); empty for kinds without a system table row of their own.
std::string IBDescriptionUpdateSQL(TDbObject aObjType);

// The COMMENT ON statement that writes the description of a description
// statement's object: names quoted (in dialect 3; bare in dialects 1 and 2),
// the text as a string literal. Empty for kinds that take no comment.
std::string IBDescriptionCommentSQL(const TStatement *st, int aSQLDialect);

class TIBSQLExec : public TSQLExec {
public:
    TIBSQLExec();
    std::string ClassName() const override { return "TIBSQLExec"; }

    // Reads a CONNECT statement into ConnectionOptions. A masked password
    // ('*****', as rendered scripts carry it) keeps the password held before.
    void ParseConnect(const std::string &Str) override;
    // Gives the connection the executor's options and connects, with a log line.
    void ConnectToDatabase() override;
    // Logs and disconnects when connected.
    void DisconnectFromDatabase() override;
    // Runs one DDL, description or data statement at a host's request, in
    // its own transaction; a statement that succeeded is disabled so that a
    // later run skips it.
    void ExecuteStatement(TStatement *st) override;

protected:
    // SET NAMES only sets the character set for the next connect.
    bool ExecStatement(TStatement *st) override;
    // Writes the description through a parameterised update of the system
    // table of the object's kind (in udComment mode: the COMMENT ON text).
    bool ExecDescription(TStatement *st) override;

private:
    // True when the attached database keeps its system tables read-only
    // (on-disk structure 12, Firebird 3, and later).
    bool SystemTablesReadOnly() const;
    // Sets the parameters of a description update from the statement.
    void SetDescriptionParams(const TStatement *st);
};
