#include "TestAttach.h"

#include "IBSQL.h"

void SetTestLogin(TIBDatabase &Db, const std::string &DatabaseName, const std::string &LcCtype,
                  const std::string &User, const std::string &Password) {
    Db.DatabaseName = DatabaseName;
    Db.Params.Clear();
    Db.Params.Add("user_name=" + User);
    if (!Password.empty())
        Db.Params.Add("password=" + Password);
    if (!LcCtype.empty())
        Db.Params.Add("lc_ctype=" + LcCtype);
}

std::string Scalar(TIBDatabase &Db, const std::string &Sql) {
    TIBTransaction tr;
    tr.SetDefaultDatabase(&Db);
    TIBSQL q;
    q.SetDatabase(&Db);
    q.SetTransaction(&tr);
    q.SQL.SetText(Sql);
    q.ExecQuery();
    std::string value = q.Eof() ? "<no row>" : q.Fields()[0]->AsString();
    tr.Commit();
    return value;
}

std::string Scalar(const std::string &DatabaseName, const std::string &Sql) {
    TIBDatabase db;
    SetTestLogin(db, DatabaseName);
    db.Open();
    return Scalar(db, Sql);
}
