/*
 * Attaches test databases and reads rows back from them. SetTestLogin only fills the database name
 * and connection parameters, so the caller must still open Db before querying. ForEachRow runs a
 * select inside a transaction it creates and commits after the last row. Both Scalar overloads
 * build on ForEachRow; the overload taking a file name first attaches with the header's default
 * login.
 */
#include "TestAttach.h"

#include "IBSQL.h"

void SetTestLogin(TIBDatabase &Db, const std::string &DatabaseName, const std::string &LcCtype,
                  const std::string &User, const std::string &Password) {
    Db.DatabaseName = DatabaseName;
    // Clearing first keeps a reused Db from carrying an earlier login's parameters into this one.
    Db.Params.Clear();
    Db.Params.Add("user_name=" + User);
    if (!Password.empty())
        Db.Params.Add("password=" + Password);
    if (!LcCtype.empty())
        Db.Params.Add("lc_ctype=" + LcCtype);
}

void ForEachRow(TIBDatabase &Db, const std::string &Sql, const std::function<void(TIBSQL &)> &aRow) {
    TIBTransaction tr;
    tr.SetDefaultDatabase(&Db);
    TIBSQL q;
    q.SetDatabase(&Db);
    q.SetTransaction(&tr);
    q.SQL.SetText(Sql);
    q.ExecQuery();
    for (; !q.Eof(); q.Next())
        aRow(q);
    q.Close();
    tr.Commit();
}

std::string Scalar(TIBDatabase &Db, const std::string &Sql) {
    // The select may return no rows, in which case the callback never runs and this text is
    // returned.
    std::string value = "<no row>";
    bool first = true;
    ForEachRow(Db, Sql, [&](TIBSQL &q) {
        if (first)
            value = q.Fields()[0]->AsString();
        first = false;
    });
    return value;
}

std::string Scalar(const std::string &DatabaseName, const std::string &Sql) {
    TIBDatabase db;
    SetTestLogin(db, DatabaseName);
    db.Open();
    return Scalar(db, Sql);
}
