#include "dbcIBSQLExec.h"

#include "dbcFields.h"

namespace {

// Kinds a host may run one by one through ExecuteStatement.
constexpr TSet<TStatType> SingleRunKinds{stStatement, stProcedure, stTrigger, stDescription,
                                         stInsert,    stUpdate,    stDelete};

// The mask that rendered scripts carry in place of a password.
const char *const MaskedPassword = "*****";

// Where each kind keeps its description: the update's first line and its
// WHERE lines (none for the database row).
struct TDescriptionTable {
    TDbObject ObjType;
    const char *Update;
    const char *Where;
};
constexpr TDescriptionTable DescriptionTables[] = {
    {dboTable, "update rdb$relations", "where Rdb$relation_name = :TBLNAME"},
    {dboView, "update rdb$relations", "where Rdb$relation_name = :TBLNAME"},
    {dboProcedure, "update rdb$procedures", "where Rdb$procedure_name = :OBJNAME"},
    {dboTrigger, "update rdb$triggers", "where Rdb$trigger_name = :OBJNAME"},
    {dboFunction, "update rdb$functions", "where Rdb$function_name = :OBJNAME"},
    {dboException, "update rdb$exceptions", "where Rdb$exception_name = :OBJNAME"},
    {dboIndex, "update rdb$indices", "where Rdb$index_name = :OBJNAME"},
    {dboDomain, "update rdb$fields", "where Rdb$field_name = :OBJNAME"},
    {dboGenerator, "update Rdb$Generators", "where Rdb$Generator_name = :OBJNAME"},
    {dboField, "update rdb$relation_fields",
     "where Rdb$relation_name = :TBLNAME\r\nand Rdb$field_name = :FLDNAME"},
    {dboParam, "update rdb$procedure_parameters",
     "where Rdb$procedure_name = :OBJNAME\r\nand Rdb$parameter_name = :FLDNAME"},
    {dboDatabase, "update rdb$database", ""},
    {dboRole, "update rdb$Roles", "where Rdb$Role_name = :OBJNAME"},
};

// The object words of COMMENT ON per kind.
struct TCommentWord {
    TDbObject ObjType;
    const char *Word;
};
constexpr TCommentWord CommentWords[] = {
    {dboTable, "TABLE"},
    {dboView, "VIEW"},
    {dboProcedure, "PROCEDURE"},
    {dboTrigger, "TRIGGER"},
    {dboFunction, "EXTERNAL FUNCTION"},
    {dboException, "EXCEPTION"},
    {dboIndex, "INDEX"},
    {dboDomain, "DOMAIN"},
    {dboGenerator, "GENERATOR"},
    {dboField, "COLUMN"},
    {dboParam, "PARAMETER"},
    {dboRole, "ROLE"},
};

std::string QuotedName(const std::string &aName, int aSQLDialect) {
    return aSQLDialect < 3 ? aName : "\"" + ReplaceAll(aName, "\"", "\"\"") + "\"";
}

// The text up to the next single quote of Rest, which loses it and the quote.
std::string TakeUpToQuote(std::string &Rest) {
    const size_t quote = Rest.find('\'');
    std::string value = Rest.substr(0, quote);
    Rest.erase(0, quote == std::string::npos ? std::string::npos : quote + 1);
    return value;
}

// The next single-quoted value of Rest; Rest loses everything up to its
// closing quote. Empty when no quote follows.
std::string TakeQuotedValue(std::string &Rest) {
    const size_t open = Rest.find('\'');
    if (open == std::string::npos) {
        Rest.clear();
        return "";
    }
    Rest.erase(0, open + 1);
    return TakeUpToQuote(Rest);
}

} // namespace

std::string IBDescriptionUpdateSQL(TDbObject aObjType) {
    for (const TDescriptionTable &t : DescriptionTables)
        if (t.ObjType == aObjType) {
            std::string sql = std::string(t.Update) + sLineBreak + "set rdb$description = :DESCRIPTION";
            if (*t.Where)
                sql += sLineBreak + std::string(t.Where);
            return sql;
        }
    return "";
}

std::string IBDescriptionCommentSQL(const TStatement *st, int aSQLDialect) {
    const std::string text = " IS " + QuoteStrLiteral(st->Description, dbInterBase);
    if (st->ObjType == dboDatabase)
        return "COMMENT ON DATABASE" + text;
    for (const TCommentWord &w : CommentWords)
        if (w.ObjType == st->ObjType) {
            std::string name = QuotedName(st->ObjName, aSQLDialect);
            if (st->ObjType == dboField || st->ObjType == dboParam)
                name = QuotedName(st->OwnName, aSQLDialect) + "." + name;
            return "COMMENT ON " + std::string(w.Word) + " " + name + text;
        }
    return "";
}

TIBSQLExec::TIBSQLExec() {
    SetDatabaseType(dbInterBase);
}

void TIBSQLExec::ParseConnect(const std::string &Str) {
    TConnectionOptions &options = *ConnectionOptions();
    const std::string heldPassword = options.Password;
    options.DatabaseName.clear();
    options.UserName.clear();
    options.Password.clear();
    options.RoleName.clear();

    std::string rest = Str;
    const size_t keyword = UpperCase(rest).find("CONNECT '");
    if (keyword != std::string::npos)
        rest.erase(keyword, 9);
    options.DatabaseName = TakeUpToQuote(rest);
    options.UserName = TakeQuotedValue(rest);
    const std::string password = TakeQuotedValue(rest);
    options.Password = password == MaskedPassword ? heldPassword : password;
    options.RoleName = TakeQuotedValue(rest);
}

void TIBSQLExec::ConnectToDatabase() {
    // Statements that need the database report it when it stays closed.
    if (OpenConnection(false))
        DoLogNextLine("Connect: \"" + DBCConnection()->ConnectionOptions->DatabaseName + "\"");
}

void TIBSQLExec::DisconnectFromDatabase() {
    if (!DBCConnection() || !DBCConnection()->GetConnected())
        return;
    DoLogNextLine("Disconnect: \"" + DBCConnection()->ConnectionOptions->DatabaseName + "\"");
    CloseConnection();
}

bool TIBSQLExec::ExecStatement(TStatement *st) {
    if (st->Typ != stSetNames)
        return TSQLExec::ExecStatement(st);
    // Not sent to the server: the character set applies from the next connect.
    fCurrentStatement = st;
    IBServerOptions()->SetDBCharSet(st->ObjName);
    return true;
}

bool TIBSQLExec::SystemTablesReadOnly() const {
    return DBCConnection() && DBCConnection()->IBServerOptions->IBDatabaseOptions()->ODSMajorVersion >= 12;
}

void TIBSQLExec::SetDescriptionParams(const TStatement *st) {
    // Fields and parameters are found by their owner's name and their own.
    const bool owned = st->ObjType == dboField || st->ObjType == dboParam;
    TParams *params = fQuery->Params();
    for (int i = 0; params && i < params->Count(); ++i) {
        TParam *param = params->Items(i);
        if (SameText(param->Name, "DESCRIPTION"))
            param->SetAsMemo(st->Description);
        else if (SameText(param->Name, "FLDNAME"))
            param->SetAsString(st->ObjName);
        else
            param->SetAsString(owned ? st->OwnName : st->ObjName);
    }
}

bool TIBSQLExec::ExecDescription(TStatement *st) {
    if (IBServerOptions()->IBCompareOptions()->UpdateDescriptionMode == udComment)
        return ExecDDL(st);
    bool ok = true;
    try {
        if (!fQuery)
            throw EDbcError(DBCConnection()->ClassName() + " gives no query.");
        StartTransactionIfNone();
        if (SystemTablesReadOnly()) {
            // Firebird 3 refuses updates of its system tables; COMMENT ON
            // writes the same column.
            fQuery->SetParamCheck(false);
            fQuery->SetSQLText(IBDescriptionCommentSQL(st, DBCConnection()->IBServerOptions->SQLDialect));
        } else {
            fQuery->SetParamCheck(true);
            fQuery->SetSQLText(IBDescriptionUpdateSQL(st->ObjType));
            SetDescriptionParams(st);
        }
        fQuery->ExecSQL();
        CommitIfOpen();
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
        RollbackAfterFailure();
        ok = false;
    }
    if (fQuery) {
        fQuery->SetSQLText("");
        fQuery->SetParamCheck(true);
    }
    return ok;
}

void TIBSQLExec::ExecuteStatement(TStatement *st) {
    if (!st || !CheckConnectionAssigned())
        return;
    if (!fQuery)
        fQuery = DBCConnection()->CreateQuery(this);
    if (SingleRunKinds.Contains(st->Typ) && fQuery) {
        fCurrentStatement = st;
        try {
            fQuery->Close();
            fQuery->SetSQLText("");
            fQuery->SetParamCheck(false);
            fQuery->SetSQLText(st->Text.Text());
            LogStatement("< Exec SQL >", st);
            // A run commits its last transaction: the statement needs a new one.
            StartTransactionIfNone();
            fQuery->ExecSQL();
            fQuery->SetParamCheck(true);
            fQuery->Close();
            fQuery->SetSQLText("");
            CommitIfOpen();
            // Only a committed statement is left out of later runs.
            st->Disabled = true;
        } catch (const std::exception &e) {
            DoErrorMessage(e.what()); // also stores the message in the statement
            fQuery->SetParamCheck(true);
            fQuery->Close();
            fQuery->SetSQLText("");
            RollbackAfterFailure();
        }
        try {
            if (DBCConnection()->GetConnected())
                StartTransactionIfNone();
        } catch (const std::exception &e) {
            DoErrorMessage(e.what());
        }
        fCurrentStatement = nullptr;
    }
    fQuery.reset();
}
