/*
 * Adds an open/closed row-set state over TIBSQL; Open prepares when needed and executes only
 * statements that return rows.
 */
#include "IBQuery.h"

void TIBQuery::Open() {
    if (Active())
        return;
    if (!Prepared())
        Prepare();
    if (SQLType() != SQLSelect && SQLType() != SQLSelectForUpdate &&
        !(SQLType() == SQLExecProcedure && FieldCount() > 0))
        throw EIBError("The statement returns no rows" + (Name.empty() ? std::string() : " (" + Name + ")"));
    ExecQuery();
    fActive = true;
}

void TIBQuery::Close() {
    fActive = false;
    TIBSQL::Close();
}

void TIBQuery::SetActive(bool Value) {
    if (Value)
        Open();
    else
        Close();
}

void TIBQuery::First() {
    // Re-executes the query by closing and reopening, unless it already stands on the first row.
    if (Active() && RecordNo() == 1 && !Eof())
        return;
    Close();
    Open();
}

void TIBQuery::Last() {
    if (!Active())
        Open();
    if (Eof())
        return;
    while (Next()) {
    }
}

void TIBQuery::ExecSQL() {
    ExecQuery();
    // Closing also clears fActive after a run that needs no rows.
    Close();
}
