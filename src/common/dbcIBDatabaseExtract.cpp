/*
 * Reads the schema of an InterBase or Firebird database from its system tables into DBStructure's
 * object container, building domain, table, view, generator, exception, index and constraint
 * objects. ExtractDatabase checks its settings, clears the structure and attaches through Connect.
 * It then runs one probe query that records in fCaps which optional system columns the server has,
 * and walks the Phases table, running each phase whose object group is in ExtractObjects. Each
 * phase reads rows through ReadRows, which builds one object per row and pumps messages so that
 * dbcAbort can stop the run; SQL text names optional columns only when fCaps has their flag set.
 * Objects pass name filters before they are filed, and rejected ones have their links removed and
 * are deleted; later phases use earlier results, since table columns look up domains and keys link
 * to filed tables.
 */
#include "dbcIBDatabaseExtract.h"

#include "dbcComp_Ctr.h"
#include "dbcComp_Dmn.h"
#include "dbcComp_Exc.h"
#include "dbcComp_Gnr.h"
#include "dbcComp_Idx.h"
#include "dbcComp_Tbl.h"
#include "dbcComp_Viw.h"
#include "dbcDBEngine.h"
#include "dbcDBStructure.h"
#include "dbcFields.h"

// ============================================================ text helpers

std::string NormaliseDefaultSource(const std::string &aSource) {
    // Comments go; quoted text (where a comment mark is just text) stays.
    std::string text;
    const size_t n = aSource.size();
    size_t i = 0;
    while (i < n) {
        const char c = aSource[i];
        // An unclosed quote copies everything to the end of the input, because the inner loop
        // stops only at a matching quote or at n.
        if (c == '"' || c == '\'') {
            text += c;
            ++i;
            while (i < n) {
                text += aSource[i];
                // The post-increment moves past the character just copied; only a quote of the
                // same kind as the opening one can end the run, so a ' inside "..." is plain text.
                if (aSource[i++] != c)
                    continue;
                // Example: 'it''s' stays one run: the second quote is followed by a third, so both
                // are copied and scanning goes on to the final quote.
                if (i < n && aSource[i] == c) { // a doubled quote is part of the text
                    text += c;
                    ++i;
                    continue;
                }
                break;
            }
        } else if (c == '/' && i + 1 < n && aSource[i + 1] == '*') {
            // An unclosed comment drops the rest of the source.
            const size_t end = aSource.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else {
            text += c;
            ++i;
        }
    }
    // Trim runs before the keyword test so leading blanks, or blanks left by a removed comment, do
    // not hide DEFAULT; the test needs a blank after the word, so DEFAULT on its own is kept.
    text = Trim(text);
    // substr clamps to the string's length, so text shorter than eight characters simply fails the
    // comparison.
    if (UpperCase(text.substr(0, 8)) == "DEFAULT ")
        text.erase(0, 8);
    else if (!text.empty() && text[0] == '=')
        text.erase(0, 1);
    // Trimmed again so the blanks that followed DEFAULT or = do not stay, e.g. "= 0" becomes "0".
    return Trim(text);
}

// Rewrites every line break as CR LF. Example: "a\n\rb\r\r" becomes "a\r\nb\r\n\r\n": the LF CR
// pair is one break, while two CRs in a row are two.
std::string NormaliseLineBreaks(const std::string &aText) {
    std::string out;
    // The extra sixteenth is room for texts whose breaks are lone CR or LF, each of which grows by
    // one byte.
    out.reserve(aText.size() + aText.size() / 16);
    for (size_t i = 0; i < aText.size(); ++i) {
        const char c = aText[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // CR LF and LF CR are one break each; a lone CR or LF is one too.
        const char pair = c == '\r' ? '\n' : '\r';
        // Only the opposite character pairs up; at the last character the bound check stops the
        // look-ahead from running past the end.
        if (i + 1 < aText.size() && aText[i + 1] == pair)
            ++i;
        out += "\r\n";
    }
    return out;
}

// Rewrites breaks first and trims after, so the result has CR LF breaks and no blanks at either
// end; view and check bodies pass through here.
std::string NormaliseBody(const std::string &aText) {
    return Trim(NormaliseLineBreaks(aText));
}

// ============================================================ query helpers

namespace {

// A statement built line by line; lines are joined by line breaks.
class TSQLLines {
public:
    // Every line, the last too, ends in sLineBreak, and that break is the only separator between
    // pieces, so a fragment such as "from X" followed by "where ..." needs no trailing blank.
    TSQLLines &operator<<(const std::string &aLine) {
        fText += aLine;
        fText += sLineBreak;
        return *this;
    }
    // A line present only under a condition.
    TSQLLines &If(bool aCondition, const std::string &aLine) { return aCondition ? *this << aLine : *this; }
    const std::string &Text() const { return fText; }

private:
    std::string fText;
};

// Every column read below goes through here, so a column missing from the select list, for example
// one gated by fCaps, throws EDbcError with its name instead of dereferencing null.
TField *Col(TDBCQuery *q, const std::string &aName) {
    TField *f = q->FieldByName(aName);
    if (!f)
        throw EDbcError("Field '" + aName + "' not found");
    return f;
}
// Column text as read.
std::string Raw(TDBCQuery *q, const std::string &aName) {
    // Keeps padding and text as stored; used for descriptions, sources and messages.
    return Col(q, aName)->AsString();
}
// Names are kept without the padding of the system tables' CHAR columns.
std::string Str(TDBCQuery *q, const std::string &aName) {
    return Trim(Raw(q, aName));
}
int Int(TDBCQuery *q, const std::string &aName) {
    return Col(q, aName)->AsInteger();
}
bool IsNull(TDBCQuery *q, const std::string &aName) {
    return Col(q, aName)->IsNull();
}

// Throws like Col when the statement has no such parameter; the value is always bound as a string.
void SetParam(TDBCQuery *q, const std::string &aName, const std::string &aValue) {
    TParam *p = q->ParamByName(aName);
    if (!p)
        throw EDbcError("Parameter '" + aName + "' not found");
    p->SetAsString(aValue);
}

// Closing first lets a query that was left open, or is reused between phases, take new SQL.
void Open(TDBCQuery *q, const std::string &aSQL) {
    q->Close();
    q->SetSQLText(aSQL);
    q->Open();
}

// Opens the prepared statement again with a new value of its one parameter.
void Reopen(TDBCQuery *q, const std::string &aParam, const std::string &aValue) {
    // The statement text must already hold the named parameter; the text stays in place and only
    // the value changes between opens.
    q->Close();
    SetParam(q, aParam, aValue);
    q->Open();
}

// Types whose character length falls back to the byte length.
bool IsCharacterStorage(TDBFieldType aType) {
    // Used to copy the byte length into a zero character length, e.g. a VARCHAR with length 20 and
    // character length 0 ends with 20.
    return aType == iftVarchar || aType == iftChar || aType == iftCstring;
}

} // namespace

// ================================================================ TIBDBExtract

void TIBSystemTableCaps::SetRow(int aRow) {
    // Probe row -> flag; rows 3 to 5 do not exist.
    static const std::pair<int, bool TIBSystemTableCaps::*> rows[] = {
        {2, &TIBSystemTableCaps::fRdbFldPrecision},
        {6, &TIBSystemTableCaps::fRdbRelationType},
        {7, &TIBSystemTableCaps::fRdbGnrDescription},
        {8, &TIBSystemTableCaps::fRdbRolDescription},
        {9, &TIBSystemTableCaps::fRdbRolSysFlag},
        {10, &TIBSystemTableCaps::fRdbRoles},
        {11, &TIBSystemTableCaps::fRdbUpdateRule},
        {12, &TIBSystemTableCaps::fRdbDeleteRule},
        {13, &TIBSystemTableCaps::fRdbUdfPrecision},
        {14, &TIBSystemTableCaps::fRdbProcParamParameterMechanism},
        {15, &TIBSystemTableCaps::fRdbProcParamDefaultSource},
        {16, &TIBSystemTableCaps::fRdbProcParamCollationID},
        {17, &TIBSystemTableCaps::fRdbRelFldGeneratorName},
        {18, &TIBSystemTableCaps::fRdbRelFldIdentityType},
        {19, &TIBSystemTableCaps::fRdbParamTableColumn},
        {20, &TIBSystemTableCaps::fRdbGeneratorIncrement},
        {21, &TIBSystemTableCaps::fRdbProcParamNullFlag},
        {22, &TIBSystemTableCaps::fRdbFunctionSource},
        {23, &TIBSystemTableCaps::fRdbFuncArgName},
        {24, &TIBSystemTableCaps::fRdbFuncArgDesc},
        {25, &TIBSystemTableCaps::fRdbPackages},
        {26, &TIBSystemTableCaps::fRdbProcPackageName},
    };
    // Each probe row number sets at most one flag; row 1 is handled in RunProbe and a number not
    // in the table changes nothing. Flags are only set here, never cleared; RunProbe resets them.
    for (const auto &[row, flag] : rows)
        if (row == aRow)
            this->*flag = true;
}

// The progress range starts at PhaseCount before any run; ExtractDatabase sets it again.
TIBDBExtract::TIBDBExtract() {
    fDatabaseType = dbInterBase;
    ProgressMax = PhaseCount;
}

TIBDBExtract::~TIBDBExtract() {
    // Unregisters the free notification so the connection keeps no notification link to this
    // object once it is gone.
    SetDBCConnection(nullptr);
}

// Setting the same connection again does nothing; otherwise the old connection's free notification
// is removed before the new one is registered, so Notification hears only about the connection
// held in fDBCConnection.
void TIBDBExtract::SetDBCConnection(TDBCCustomConnection *Value) {
    if (fDBCConnection == Value)
        return;
    if (fDBCConnection)
        fDBCConnection->RemoveFreeNotification(this);
    fDBCConnection = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TIBDBExtract::Notification(TComponent *AComponent, TOperation Operation) {
    // Drops the pointer when the held connection is destroyed, so a later run reports a missing
    // connection instead of using the freed object.
    if (Operation == opRemove && AComponent == fDBCConnection)
        fDBCConnection = nullptr;
    TCustomExtract::Notification(AComponent, Operation);
}

// Order here is run order, and later phases use what earlier ones filed. Every entry has Always
// false, so a phase runs only when its group is in ExtractObjects; skipped phases still advance
// the progress count.
const std::vector<TIBDBExtract::TPhase> &TIBDBExtract::Phases() {
    static const std::vector<TPhase> phases = {
        {2, "Domains", false, coDomain, &TIBDBExtract::ExtractDomains},
        {3, "Tables", false, coTable, &TIBDBExtract::ExtractTables},
        {4, "Views", false, coView, &TIBDBExtract::ExtractViews},
        {5, "Generators", false, coGenerator, &TIBDBExtract::ExtractGenerators},
        {8, "Indexes", false, coIndex, &TIBDBExtract::ExtractIndexes},
        {9, "Exceptions", false, coException, &TIBDBExtract::ExtractExceptions},
        {10, "Unique's", false, coUnique, &TIBDBExtract::ExtractUniques},
        {11, "Primary keys", false, coPrimaryKey, &TIBDBExtract::ExtractPrimaryKeys},
        {12, "Foreign keys", false, coForeignKey, &TIBDBExtract::ExtractForeignKeys},
        {13, "Checks", false, coCheck, &TIBDBExtract::ExtractChecks},
    };
    return phases;
}

// ------------------------------------------------------------------ the run

bool TIBDBExtract::ExtractDatabase() {
    // Progress is reset before any check, so even a run that fails validation reports 0 of
    // PhaseCount.
    TCustomExtract::ExtractDatabase();
    ProgressValue = 0;
    ProgressMax = PhaseCount;
    DoProgressUpdate(0, PhaseCount);
    DoProgressUpdateEx(false, "Starting", 0, PhaseCount);

    // The three checks return false before DBStructure is cleared or the connection is touched.
    if (!fDBCConnection) {
        DoErrorMessage("TIBDBExtract.ExtractDatabase(): Connection property not assigned.");
        return false;
    }
    if (fDBCConnection->ConnectionType() == cnAbstract) {
        DoErrorMessage("TIBDBExtract.ExtractDatabase(): ConnectionType in Connection not specified.");
        return false;
    }
    if (!DBStructure() || !DBStructure()->Objs()) {
        DoErrorMessage("TIBDBExtract.ExtractDatabase(): DBStructure not assigned.");
        return false;
    }

    // Previous contents go first; every object found below is added to this emptied container.
    DBStructure()->Clear();
    Objs()->ExtractFrom = efDatabase;
    DBStructure()->SetDatabaseType(dbInterBase);
    // Copied here and again in Connect after attaching, when the server may have changed them.
    Objs()->ConnectionOptions->Assign(fDBCConnection->ConnectionOptions.get());
    // fQ is the shared query used by the probe and several phases; phases that need several
    // statements open at once also create their own through NewQuery.
    fQ = fDBCConnection->CreateQuery();

    bool ok = true;
    // Any std::exception from connecting, probing or a phase ends the work, is reported through
    // DoErrorMessage and makes the result false; progress jumps to PhaseCount only on success.
    try {
        if (!fQ)
            throw EDbcError("TIBDBExtract.ExtractDatabase(): the connection gives no query.");
        Connect();
        RunProbe();
        RunPhases();
        ProgressValue = PhaseCount;
        DoProgressUpdate(PhaseCount, PhaseCount);
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
        ok = false;
    }
    // Cleanup sits in its own try so the query is closed and the connection dropped even after a
    // failed phase; an error here also makes the result false.
    try {
        if (fQ)
            fQ->Close();
        fDBCConnection->SetConnected(false);
    } catch (const std::exception &e) {
        DoErrorMessage(e.what());
        ok = false;
    }
    // fQ lives only for one run.
    fQ.reset();
    return ok;
}

// Pushes the container's server options into the connection, attaches, then copies what the
// attachment settled (connection options, database options, character set, dialect) back into the
// container, so later queries and the stored structure use the database's values.
void TIBDBExtract::Connect() {
    TIBServerOptions *own = Objs()->IBServerOptions.get();
    TIBEngineOptions *conn = fDBCConnection->IBServerOptions.get();
    dbcProcessMessages();
    // Disconnecting first makes the assigned options take effect on the next attach.
    fDBCConnection->SetConnected(false);
    conn->Assign(own);
    // Attaching may correct the character set and dialect to the database's own.
    fDBCConnection->SetConnected(true);
    Objs()->ConnectionOptions->Assign(fDBCConnection->ConnectionOptions.get());
    own->SetIBDatabaseOptions(conn->IBDatabaseOptions());
    own->SetDBCharSet(conn->GetDBCharSet());
    own->SQLDialect = conn->SQLDialect;
    dbcProcessMessages();
}

// One union query; each branch yields a row only if the system table or column it names exists, so
// the returned row numbers tell which optional columns this server has. Row 1 always yields the
// database's character set and its default collation, and the casts to varchar(64) give every
// branch the same column shape for the union.
const char *TIBDBExtract::ProbeSQL() {
    return " select cast(1 as integer) Typ, cast(d.rdb$character_set_name as varchar(64)) Val1, "
           "cast(c.rdb$default_collate_name as varchar(64)) Val2  from rdb$database d left join "
           "rdb$character_sets c ON (d.rdb$character_set_name = c.rdb$character_set_name)"
           " union select cast(2 as integer),  cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64)) from rdb$relation_fields where (rdb$relation_name = 'RDB$FIELDS') and "
           "(rdb$field_name = 'RDB$FIELD_PRECISION')"
           " union select cast(6 as integer),  cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64)) from rdb$relation_fields where (rdb$relation_name = 'RDB$RELATIONS') and "
           "(rdb$field_name = 'RDB$RELATION_TYPE')"
           " union select cast(7 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name as "
           "varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$GENERATORS') and "
           "(rdb$field_name = 'RDB$DESCRIPTION')"
           " union select cast(8 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name as "
           "varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$ROLES') and "
           "(rdb$field_name = 'RDB$DESCRIPTION')"
           " union select cast(9 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name as "
           "varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$ROLES') and "
           "(rdb$field_name = 'RDB$SYSTEM_FLAG')"
           " union select cast(10 as integer), cast(rdb$relation_name as varchar(64)), cast(' ' as "
           "varchar(64))  from rdb$relations where (rdb$relation_name = 'RDB$ROLES')"
           " union select cast(11 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$REF_CONSTRAINTS') and "
           "(rdb$field_name = 'RDB$UPDATE_RULE')"
           " union select cast(12 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$REF_CONSTRAINTS') and "
           "(rdb$field_name = 'RDB$DELETE_RULE')"
           " union select cast(14 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$PROCEDURE_PARAMETERS') "
           "and (rdb$field_name = 'RDB$PARAMETER_MECHANISM')"
           " union select cast(15 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$PROCEDURE_PARAMETERS') "
           "and (rdb$field_name = 'RDB$DEFAULT_SOURCE')"
           " union select cast(16 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$PROCEDURE_PARAMETERS') "
           "and (rdb$field_name = 'RDB$COLLATION_ID')"
           " union select cast(13 as integer),  cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64)) from rdb$relation_fields where (rdb$relation_name = 'RDB$FUNCTION_ARGUMENTS') "
           "and (rdb$field_name = 'RDB$FIELD_PRECISION')"
           " union  select cast(17 as integer),  cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64)) from rdb$relation_fields where (rdb$relation_name = 'RDB$RELATION_FIELDS') and "
           "(rdb$field_name = 'RDB$GENERATOR_NAME')"
           " union  select cast(18 as integer),  cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64)) from rdb$relation_fields where (rdb$relation_name = 'RDB$RELATION_FIELDS') and "
           "(rdb$field_name = 'RDB$IDENTITY_TYPE')"
           " union select cast(19 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$PROCEDURE_PARAMETERS') "
           "and (rdb$field_name = 'RDB$RELATION_NAME')"
           " union select cast(20 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$GENERATORS') and "
           "(rdb$field_name = 'RDB$GENERATOR_INCREMENT')"
           " union select cast(21 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$PROCEDURE_PARAMETERS') "
           "and (rdb$field_name = 'RDB$NULL_FLAG')"
           " union select cast(22 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$FUNCTIONS') and "
           "(rdb$field_name = 'RDB$FUNCTION_SOURCE')"
           " union select cast(23 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$FUNCTION_ARGUMENTS') "
           "and (rdb$field_name = 'RDB$ARGUMENT_NAME')"
           " union select cast(24 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$FUNCTION_ARGUMENTS') "
           "and (rdb$field_name = 'RDB$DESCRIPTION')"
           " union select cast(25 as integer), cast(rdb$relation_name as varchar(64)), cast(' ' as "
           "varchar(64))  from rdb$relations where (rdb$relation_name = 'RDB$PACKAGES')"
           " union select cast(26 as integer), cast(rdb$relation_name as varchar(64)), cast(rdb$field_name "
           "as varchar(64))  from rdb$relation_fields where (rdb$relation_name = 'RDB$PROCEDURES') and "
           "(rdb$field_name = 'RDB$PACKAGE_NAME')";
}

// Resets fCaps so flags from an earlier run against another server do not carry over.
void TIBDBExtract::RunProbe() {
    fCaps = TIBSystemTableCaps();
    Open(fQ.get(), ProbeSQL());
    while (!fQ->Eof()) {
        const int row = fQ->Fields(0)->AsInteger();
        // Row 1 fills the character set only when the options hold none, so a set already present
        // wins; the default collation column is not read.
        if (row == 1) {
            if (Objs()->IBServerOptions->GetDBCharSet().empty())
                Objs()->IBServerOptions->SetDBCharSet(Trim(fQ->Fields(1)->AsString()));
        } else
            fCaps.SetRow(row);
        fQ->Next();
    }
    // CloseQuery also clears the SQL, so the next user of fQ starts from empty text.
    CloseQuery(fQ.get());
}

// An abort raised during a phase stops the loop before the next phase and skips the Finished
// update; progress advances by one per phase whether it ran or not.
void TIBDBExtract::RunPhases() {
    for (const TPhase &phase : Phases()) {
        if (dbcAbort)
            return;
        DoProgressUpdateEx(false, phase.Caption, ProgressValue, PhaseCount);
        if (phase.Always || ExtractObjects.Contains(phase.Group))
            (this->*phase.Run)();
        ++ProgressValue;
        DoProgressUpdate(ProgressValue, PhaseCount);
    }
    DoProgressUpdateEx(false, "Finished", ProgressValue, PhaseCount);
}

// ----------------------------------------------------------- shared helpers

TCustomObjs *TIBDBExtract::Objs() const {
    // Assumes DBStructure is set; ExtractDatabase checks it and its Objs before anything here is
    // called.
    return DBStructure()->Objs();
}

// Read afresh on each call from the container's compare options; when true, each phase adds not
// like 'VOR$%' filters to its SQL.
bool TIBDBExtract::IgnoreVORObjects() const {
    return Objs()->IBServerOptions->IBCompareOptions()->IgnoreVORObjects;
}

// Throws rather than returning null, so phases use the result without checks; the caller owns the
// query and it is freed at scope end.
std::unique_ptr<TDBCQuery> TIBDBExtract::NewQuery() const {
    std::unique_ptr<TDBCQuery> q = fDBCConnection->CreateQuery();
    if (!q)
        throw EDbcError("TIBDBExtract: the connection gives no query.");
    return q;
}

// Clearing the text as well as closing leaves the query ready for fresh SQL.
void TIBDBExtract::CloseQuery(TDBCQuery *aQuery) {
    aQuery->Close();
    aQuery->SetSQLText("");
}

// Without an OnProgressUpdateEx handler no count query runs and callers get 0 as the total.
int TIBDBExtract::StartDetailedProgress(TDBCQuery *aQuery, const std::string &aCountSQL,
                                        const std::string &aCaption) {
    if (!OnProgressUpdateEx)
        return 0;
    // The count runs on the caller's query and closes it again, so the same query can then run the
    // main select; an empty result counts as 0.
    Open(aQuery, aCountSQL);
    const int count = aQuery->Eof() ? 0 : aQuery->Fields(0)->AsInteger();
    CloseQuery(aQuery);
    DoProgressUpdateEx(true, aCaption, 0, count);
    return count;
}

// Runs aReadRow once per row with the query on that row; after each row NextObject pumps messages,
// and a set dbcAbort ends the loop early, but the query is still closed and its text cleared.
void TIBDBExtract::ReadRows(TDBCQuery *aQuery, const std::string &aSQL,
                            const std::function<void()> &aReadRow) {
    Open(aQuery, aSQL);
    for (; !aQuery->Eof(); aQuery->Next()) {
        aReadRow();
        if (!NextObject())
            break;
    }
    CloseQuery(aQuery);
}

// Pumps pending messages, during which dbcAbort may be set, then reports whether reading may go
// on.
bool TIBDBExtract::NextObject() {
    dbcProcessMessages();
    return !dbcAbort;
}

// Only with ShowFullLog; names are prefixed with ---.
void TIBDBExtract::LogObject(const std::string &aName) {
    if (ShowFullLog)
        DoLogNextLine("---" + aName);
}

void TIBDBExtract::Discard(TDbObj *aObj) {
    // Links recorded while the object was read would outlive it otherwise.
    Objs()->RemoveDepend(aObj);
    // Links go first, then the object is deleted; callers must not use the pointer afterwards.
    delete aObj;
}

// When AddObj does not take the object it is discarded, so each object ends either in the
// container or deleted.
void TIBDBExtract::FileInContainer(TDbObj *aObj) {
    if (!Objs()->AddObj(aObj, false))
        Discard(aObj);
}

// Objects whose name AcceptObjName rejects for aKind are discarded without reaching the container.
void TIBDBExtract::FileObj(TDbObj *aObj, const std::string &aName, TDbObject aKind) {
    if (AcceptObjName(aName, aKind))
        FileInContainer(aObj);
    else
        Discard(aObj);
}

// Precision is read only when the probe found RDB$FIELD_PRECISION, because queries select that
// column only then and Col would throw; otherwise 0 is passed with hasPrecision false. The scale's
// null state goes in as its own argument.
void TIBDBExtract::DecodeNumeric(TFldData *aFld, TDBCQuery *q, const char *aTypeCol, const char *aSubTypeCol,
                                 const char *aPrecisionCol, const char *aScaleCol) const {
    const bool hasPrecision = fCaps.fRdbFldPrecision;
    aFld->ApplyExactNumerics(Int(q, aTypeCol), Int(q, aSubTypeCol), hasPrecision,
                             hasPrecision ? Int(q, aPrecisionCol) : 0, IsNull(q, aScaleCol),
                             Int(q, aScaleCol));
}

// ------------------------------------------------------------------ domains

namespace {
// A domain's check as the create text writes it after CHECK.
std::string DomainCheck(const std::string &aSource) {
    // Example: CHECK (VALUE > 0) becomes (VALUE > 0); text starting with CONSTRAINT loses that
    // ten-character word first, and text with neither word is only trimmed.
    std::string s = Trim(aSource);
    if (StartsText("CONSTRAINT", s))
        s = Trim(s.substr(10));
    if (StartsText("CHECK", s))
        s.erase(0, 5);
    return Trim(s);
}
} // namespace

// Runs before the table phase, and table columns look their domain up in Objs()->Dmn, so a domain
// not filed here is reported as not found there.
void TIBDBExtract::ExtractDomains() {
    DoLogNextLine("Extracting domains...");
    TDBCQuery *q = fQ.get();
    // System domains are left out both by system flag and by any name starting RDB$; the
    // subselects put character set and collation names beside their ids.
    const std::string domains =
        "select F.*, (Select C.Rdb$Character_Set_Name from Rdb$Character_Sets C where "
        "C.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) RDB$CHARACTER_SET_NAME, (Select "
        "C1.Rdb$Collation_Name "
        "from Rdb$Collations C1 where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID and "
        "C1.Rdb$Collation_ID=F.Rdb$Collation_ID) RDB$COLLATION_NAME from RDB$fields F where "
        "(F.rdb$system_flag<>1 or F.rdb$system_flag is null) and (F.rdb$field_name not like 'RDB$%') "
        "order by "
        "F.rdb$field_name ";
    // Reads through fQ; each row builds one TDmnData marked as created and filed under dboDomain
    // through FileObj.
    ReadRows(q, domains, [&] {
        auto *dmn = new TDmnData(Objs());
        TFldData *f = dmn->fData.get();
        const std::string name = Str(q, "RDB$FIELD_NAME");
        dmn->SetDomainName(name);
        dmn->SetObjCreated(true);
        f->FldType = Int(q, "RDB$FIELD_TYPE");
        f->FieldType = f->FldTypeFromIbType(f->FldType);
        // Default text arrives with its DEFAULT keyword and comments; NormaliseDefaultSource
        // leaves only the value.
        f->SetDefValue(NormaliseDefaultSource(Raw(q, "RDB$DEFAULT_SOURCE")));
        f->FieldLength = Int(q, "RDB$FIELD_LENGTH");
        f->CharLength = Int(q, "RDB$CHARACTER_LENGTH");
        f->Body = Trim(Raw(q, "RDB$COMPUTED_SOURCE"));
        // Only a null flag of 0 counts as nullable; any other value makes the domain NOT NULL.
        f->Nullable = Int(q, "RDB$NULL_FLAG") == 0;
        DecodeNumeric(f, q, "RDB$FIELD_TYPE", "RDB$FIELD_SUB_TYPE", "RDB$FIELD_PRECISION", "RDB$FIELD_SCALE");
        f->BlobSubType = Int(q, "RDB$FIELD_SUB_TYPE");
        // Sub type 1 is written TEXT and 2 BLR; any other sub type leaves the name empty, with the
        // number kept in BlobSubType.
        f->BlobSubTypeIdent = f->BlobSubType == 1 ? "TEXT" : f->BlobSubType == 2 ? "BLR" : "";
        f->BlobSegSize = Int(q, "RDB$SEGMENT_LENGTH");
        // After the type: only character types keep a character set.
        f->GetCharsetCollation(Int(q, "RDB$CHARACTER_SET_ID"), Str(q, "RDB$CHARACTER_SET_NAME"),
                               Int(q, "RDB$COLLATION_ID"), Str(q, "RDB$COLLATION_NAME"));
        dmn->Description = Raw(q, "RDB$DESCRIPTION");
        f->CheckDef = DomainCheck(Raw(q, "RDB$VALIDATION_SOURCE"));
        LogObject(name);
        FileObj(dmn, name, dboDomain);
    });
}

// ------------------------------------------------------------------- tables

void TIBDBExtract::ExtractTables() {
    // The count uses the same filters as the main select below, so done reaches count once every
    // table is read.
    const int count =
        StartDetailedProgress(fQ.get(),
                              (TSQLLines() << " select Count(*)"
                                           << " from rdb$relations "
                                           << " where (rdb$system_flag <> 1 or Rdb$System_Flag is null) "
                                           << " and Rdb$View_BLR is null ")
                                  .If(IgnoreVORObjects(), " and rdb$relation_name not like 'VOR$%' ")
                                  .Text(),
                              "Tables");
    DoLogNextLine("Extracting tables...");

    // Three queries are open at once: tq walks tables while fq reads each table's columns and dq
    // each array column's bounds.
    auto tq = NewQuery(), fq = NewQuery(), dq = NewQuery();
    TSQLLines tables;
    tables << " select rdb$Relation_Name, Rdb$Description, rdb$External_File,";
    // The relation type column is selected only when the probe found it; the row reader checks the
    // same flag before reading it.
    tables.If(fCaps.fRdbRelationType, " rdb$Relation_Type, ")
        << " rdb$System_Flag, rdb$View_BLR"
        << " from rdb$relations "
        << " where (rdb$system_flag <> 1 or Rdb$System_Flag is null) "
        << " and Rdb$View_BLR is null ";
    tables.If(IgnoreVORObjects(), " and rdb$relation_name not like 'VOR$%' ")
        << " order by rdb$relation_name ";

    TSQLLines fields;
    fields << "Select R.Rdb$Field_Name, R.rdb$field_position,"
           << "R.Rdb$default_Value,R.Rdb$default_source,"
           << " R.Rdb$null_flag, R.Rdb$collation_ID,"
           << "F.Rdb$Character_Set_ID F_Character_Set_ID,"
           << "R.Rdb$DESCRIPTION,"
           << "F.Rdb$field_name F_Fld_Name,"
           << "F.Rdb$field_type,"
           << "F.Rdb$field_length F_Fld_length,"
           << "F.Rdb$character_length F_chr_length,"
           << "F.Rdb$field_sub_type F_Fld_sub_type,"
           << "F.Rdb$Segment_Length F_Segment_Length,"
           << "F.Rdb$VALIDATION_Source F_VALIDATION_SOURCE,"
           << "F.Rdb$default_Value F_DEFAULT_VALUE,"
           << "F.Rdb$default_Source F_DEFAULT_SOURCE,"
           << "F.Rdb$COMPUTED_Source,";
    // Precision, generator name and identity type are selected only when present, matching the
    // fCaps checks in ExtractTableFields and DecodeNumeric.
    fields.If(fCaps.fRdbFldPrecision, "F.RDB$FIELD_PRECISION,") << "F.Rdb$Field_Scale F_Field_Scale,"
                                                                << "F.Rdb$Dimensions,";
    fields.If(fCaps.fRdbRelFldGeneratorName, "R.Rdb$GENERATOR_NAME,")
            .If(fCaps.fRdbRelFldIdentityType, "R.Rdb$IDENTITY_TYPE,")
        << "(Select C1.Rdb$Collation_Name from Rdb$Collations C1"
        << "where C1.Rdb$Collation_ID=R.Rdb$Collation_ID"
        << "and C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Collation_Name,"
        << "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2"
        << "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name"
        << "from rdb$Relation_Fields R, RDB$FIELDS F"
        << "where R.Rdb$Relation_Name = :NAME and F.rdb$field_name=R.Rdb$field_source"
        << "order by R.rdb$field_position, R.rdb$field_name";
    // Prepared once and reopened per table with :NAME through Reopen.
    fq->SetSQLText(fields.Text());
    fq->Prepare();
    // Not prepared here; it is opened only for columns that report dimensions, binding :field_name
    // each time.
    dq->SetSQLText((TSQLLines() << "Select dm.*"
                                << "from rdb$field_dimensions dm"
                                << "where dm.rdb$field_name = :field_name"
                                << "order by dm.rdb$dimension")
                       .Text());

    int done = 0;
    // Per table: name, description, external file and temporary kind, then its columns, then a
    // progress update and filing through AcceptObj rather than a name-only filter.
    ReadRows(tq.get(), tables.Text(), [&] {
        auto *tbl = new TTblData(Objs());
        const std::string name = Str(tq.get(), "RDB$RELATION_NAME");
        tbl->SetObjName(name);
        const std::string description = Raw(tq.get(), "RDB$DESCRIPTION");
        // An empty description leaves the new object's value in place.
        if (!description.empty())
            tbl->Description = description;
        tbl->ExternalFile = Raw(tq.get(), "RDB$EXTERNAL_FILE");
        // The type is matched both as text and as a number: GLOBAL TEMPORARY DELETE or 5 sets
        // delete on commit, GLOBAL TEMPORARY PRESERVE or 4 sets preserve; plain GLOBAL TEMPORARY
        // leaves TblOnCommit as constructed, and any other value changes nothing.
        if (fCaps.fRdbRelationType) {
            const std::string type = Str(tq.get(), "RDB$RELATION_TYPE");
            if (type == "GLOBAL TEMPORARY")
                tbl->GlobalTemporary = true;
            else if (type == "GLOBAL TEMPORARY DELETE" || type == "5") {
                tbl->GlobalTemporary = true;
                tbl->TblOnCommit = tocDelete;
            } else if (type == "GLOBAL TEMPORARY PRESERVE" || type == "4") {
                tbl->GlobalTemporary = true;
                tbl->TblOnCommit = tocPreserve;
            }
        }
        ExtractTableFields(tbl, fq.get(), dq.get());
        ++done;
        if (OnProgressUpdateEx)
            DoProgressUpdateEx(true, name, done, count);
        LogObject(name);
        if (AcceptObj(tbl))
            FileInContainer(tbl);
        else
            Discard(tbl);
    });
    // tq is closed by ReadRows.
    CloseQuery(fq.get());
    CloseQuery(dq.get());
}

namespace {
// A column's own check; the first word (CHECK) goes.
std::string FieldCheck(const std::string &aSource) {
    // Example: CHECK (A > 0) loses its first five characters and gives (A > 0); text of five
    // characters or fewer, CHECK alone included, is kept as is.
    std::string s = Trim(aSource);
    if (s.size() > 5)
        s = Trim(s.substr(5));
    return s;
}
} // namespace

// Reopens the prepared column query for this table and walks its rows in position order; the
// dimension query is opened only for array columns.
void TIBDBExtract::ExtractTableFields(TTblData *tbl, TDBCQuery *q, TDBCQuery *aDims) {
    Reopen(q, "NAME", tbl->ObjName());
    while (!q->Eof()) {
        TFldData *f = tbl->AddField(Str(q, "RDB$FIELD_NAME"));
        const std::string source = Str(q, "F_FLD_NAME");
        f->SysName = source;
        f->DBPosition = Int(q, "RDB$FIELD_POSITION");
        f->FldType = Int(q, "RDB$FIELD_TYPE");
        f->FieldType = f->FldTypeFromIbType(f->FldType);
        f->Description = Raw(q, "RDB$DESCRIPTION");
        // Without a default of its own the column shows its domain's.
        f->SetDefValue(NormaliseDefaultSource(IsNull(q, "RDB$DEFAULT_VALUE") ? Raw(q, "F_DEFAULT_SOURCE")
                                                                             : Raw(q, "RDB$DEFAULT_SOURCE")));
        f->Nullable = Int(q, "RDB$NULL_FLAG") == 0;
        // Type and precision are read under their own names while sub type and scale use the
        // aliased domain columns.
        DecodeNumeric(f, q, "RDB$FIELD_TYPE", "F_FLD_SUB_TYPE", "RDB$FIELD_PRECISION", "F_FIELD_SCALE");
        f->CheckDef = FieldCheck(Raw(q, "F_VALIDATION_SOURCE"));
        f->Body = Trim(Raw(q, "RDB$COMPUTED_SOURCE"));
        f->BlobSubType = Int(q, "F_FLD_SUB_TYPE");
        f->BlobSegSize = Int(q, "F_SEGMENT_LENGTH");
        f->FieldLength = Int(q, "F_FLD_LENGTH");
        f->CharLength = Int(q, "F_CHR_LENGTH");
        // Example: a CHAR column with length 10 and character length 0 ends with CharLength 10.
        if (IsCharacterStorage(f->FieldType) && f->CharLength == 0)
            f->CharLength = f->FieldLength;

        // A column of a user domain is written by the domain's name.
        if (!StartsStr("RDB$", source)) {
            // The column becomes iftDomain and drops its check, which the domain carries; a
            // default equal to the domain's is cleared so only a column's own default stays.
            f->DomainName = source;
            auto *dmn = static_cast<TDmnData *>(TObjs::Find(Objs()->Dmn, source));
            // A missing domain is only reported; the column still keeps the domain name and domain
            // type.
            if (!dmn)
                DoErrorMessage("Domain: " + source + " not found for: " + tbl->ObjName() + "(" +
                               f->ObjName() + ").");
            else if (!f->GetDefValue().empty() && f->GetDefValue() == dmn->fData->GetDefValue())
                f->SetDefValue("");
            f->FieldType = iftDomain;
            f->CheckDef.clear();
        }
        // A column's own collation id gives both character set and collation; without one, only a
        // column not tied to a user domain gets the character set, with collation 0.
        if (!IsNull(q, "F_CHARACTER_SET_ID")) {
            if (!IsNull(q, "RDB$COLLATION_ID"))
                f->GetCharsetCollation(Int(q, "F_CHARACTER_SET_ID"), Str(q, "RDB$CHARACTER_SET_NAME"),
                                       Int(q, "RDB$COLLATION_ID"), Str(q, "RDB$COLLATION_NAME"));
            else if (f->DomainName.empty())
                // Firebird 3 keeps a column's collation only when one was
                // named; the column's character set still counts.
                f->GetCharsetCollation(Int(q, "F_CHARACTER_SET_ID"), Str(q, "RDB$CHARACTER_SET_NAME"), 0, "");
        }
        // Bounds are rebuilt from the dimension rows in dimension order, one lower and upper pair
        // each; the lookup binds the raw type name, padding included.
        if (!IsNull(q, "RDB$DIMENSIONS")) {
            f->ArrayBounds.clear();
            Reopen(aDims, "FIELD_NAME", Raw(q, "F_FLD_NAME"));
            for (; !aDims->Eof(); aDims->Next())
                f->ArrayBounds.push_back({Int(aDims, "RDB$LOWER_BOUND"), Int(aDims, "RDB$UPPER_BOUND")});
            aDims->Close();
        }
        // Identity needs both probe flags, since those columns are selected only then, plus
        // identity type 1 and a generator name.
        if (fCaps.fRdbRelFldGeneratorName && fCaps.fRdbRelFldIdentityType &&
            Int(q, "RDB$IDENTITY_TYPE") == 1 && !IsNull(q, "RDB$GENERATOR_NAME"))
            f->Identity = true;
        q->Next();
    }
    // fq is closed but keeps its prepared text for the next table.
    q->Close();
}

// -------------------------------------------------------------------- views

void TIBDBExtract::ExtractViews() {
    // vq walks views, cq lists each view's columns and sq finds a table column that shares a
    // column's type record.
    DoLogNextLine("Extracting views...");
    auto vq = NewQuery(), cq = NewQuery(), sq = NewQuery();
    TSQLLines views;
    views << "select R.Rdb$Relation_Name, R.Rdb$View_Source, R.Rdb$Description "
          << "from Rdb$Relations R "
          << "where (R.Rdb$System_Flag <> 1 or R.Rdb$System_Flag is Null) "
          << "and not R.Rdb$View_BLR is null and R.Rdb$Flags = 1 ";
    views.If(IgnoreVORObjects(), " and R.Rdb$relation_name not like 'VOR$%' ")
        << "Order by R.Rdb$Relation_Name ";
    cq->SetSQLText((TSQLLines() << "Select R.Rdb$Field_Name, R.Rdb$Field_Position, R.Rdb$Field_Source, "
                                   "R.Rdb$Description"
                                << "from Rdb$Relation_Fields R"
                                << "where R.Rdb$Relation_Name = :NAME"
                                << "order by R.Rdb$Field_Position, R.Rdb$Field_Name")
                       .Text());
    sq->SetSQLText((TSQLLines() << "Select Rdb$Relation_Name, Rdb$Field_Name"
                                << "from Rdb$Relation_Fields"
                                << "where Rdb$Field_Source = :FIELD_SOURCE")
                       .Text());

    ReadRows(vq.get(), views.Text(), [&] {
        auto *viw = new TViwData(Objs());
        const std::string name = Str(vq.get(), "RDB$RELATION_NAME");
        viw->SetObjName(name);
        viw->Description = Raw(vq.get(), "RDB$DESCRIPTION");
        // A body ending in WITH CHECK, in any case, has those ten characters replaced, e.g.
        // "select a from t with check" becomes "select a from t WITH CHECK OPTION"; bodies shorter
        // than ten characters are left alone.
        viw->Body = NormaliseBody(Raw(vq.get(), "RDB$VIEW_SOURCE"));
        if (viw->Body.size() >= 10 && UpperCase(viw->Body.substr(viw->Body.size() - 10)) == "WITH CHECK")
            viw->Body = viw->Body.substr(0, viw->Body.size() - 10) + "WITH CHECK OPTION";
        LogObject(name);

        // Each view column becomes a TFldData in the view's Flds list, pointing back to the view
        // through OwnName and OwnObj.
        Reopen(cq.get(), "NAME", name);
        for (; !cq->Eof(); cq->Next()) {
            auto *f = new TFldData(Objs());
            f->SetObjName(Str(cq.get(), "RDB$FIELD_NAME"));
            f->OwnName = name;
            f->OwnObj = viw;
            f->Description = Raw(cq.get(), "RDB$DESCRIPTION");
            viw->Flds.AddObject(f->ObjName(), f);

            const std::string source = Str(cq.get(), "RDB$FIELD_SOURCE");
            // A field source with no RDB$ in it is a user domain, so the view is linked to that
            // domain and the table lookup is skipped.
            if (source.find("RDB$") == std::string::npos) {
                Objs()->LinkDepend(viw, TObjs::Find(Objs()->Dmn, source));
                continue;
            }
            // A column of its own type: the table column that has the same
            // type record is what the view shows.
            Reopen(sq.get(), "FIELD_SOURCE", source);
            // Only the first matching row is used; if its table is not in Objs()->Tbl no link is
            // made.
            if (!sq->Eof())
                if (TDbObj *tbl = TObjs::Find(Objs()->Tbl, Str(sq.get(), "RDB$RELATION_NAME")))
                    Objs()->LinkDepend(viw, tbl, Str(sq.get(), "RDB$FIELD_NAME"));
            sq->Close();
        }
        cq->Close();
        // Filed after all column links, under the dboView name filter.
        FileObj(viw, name, dboView);
    });
    CloseQuery(cq.get());
    CloseQuery(sq.get());
}

// --------------------------------------------------------------- generators

void TIBDBExtract::ExtractGenerators() {
    DoLogNextLine("Extracting generators...");
    TDBCQuery *q = fQ.get();
    // Generators count only with system flag 0 or null, and count and main select share the VOR$
    // filter, so the progress totals match.
    const int count =
        StartDetailedProgress(q,
                              (TSQLLines() << "select Count(*)"
                                           << "from rdb$generators"
                                           << "where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null) ")
                                  .If(IgnoreVORObjects(), " and rdb$generator_name not like 'VOR$%' ")
                                  .Text(),
                              "Generators");
    TSQLLines generators;
    generators << "select * from rdb$generators "
               << "where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null) ";
    generators.If(IgnoreVORObjects(), " and rdb$generator_name not like 'VOR$%' ")
        << "order by rdb$generator_name ";
    int done = 0;
    ReadRows(q, generators.Text(), [&] {
        auto *gnr = new TGnrData(Objs());
        const std::string name = Str(q, "RDB$GENERATOR_NAME");
        gnr->SetObjName(name);
        // Description and increment are read only when the probe found those columns; an increment
        // of 1 leaves IncrementBy untouched, while e.g. 10 sets it to "10".
        if (fCaps.fRdbGnrDescription)
            gnr->Description = Raw(q, "RDB$DESCRIPTION");
        if (fCaps.fRdbGeneratorIncrement) {
            const int increment = Int(q, "RDB$GENERATOR_INCREMENT");
            if (increment != 1)
                gnr->IncrementBy = IntToStr(increment);
        }
        ++done;
        if (OnProgressUpdateEx)
            DoProgressUpdateEx(true, name, done, count);
        LogObject(name);
        FileObj(gnr, name, dboGenerator);
    });
}

// --------------------------------------------------------------- exceptions

void TIBDBExtract::ExtractExceptions() {
    // Servers before 2.1 keep the messages in the bytes of the client that
    // wrote them: they are read through an attachment without a character
    // set. A database those servers never wrote (on-disk structure 11.1 or
    // later) holds real Unicode text, which such an attachment would hand
    // over as bytes of no known character set, so it is read as it is.
    TIBServerOptions *own = Objs()->IBServerOptions.get();
    const TIBDatabaseOptions *db = own->IBDatabaseOptions();
    const bool writtenBefore21 = db->ODSMajorVersion == 0 || db->ODSMajorVersion < 11 ||
                                 (db->ODSMajorVersion == 11 && db->ODSMinorVersion < 1);
    const std::string charSet = own->GetDBCharSet();
    // An on-disk major version of 0 counts as written before 2.1 too; after reading, the
    // connection is reattached with the character set it had, e.g. a WIN1252 attachment goes to
    // NONE and back to WIN1252.
    const bool reconnect =
        own->SQLServerVersion < st_Firebird_21 && writtenBefore21 && !charSet.empty() && charSet != "NONE";
    if (reconnect)
        fDBCConnection->ReConnect("NONE");
    ReadExceptions();
    if (reconnect)
        fDBCConnection->ReConnect(charSet);
}

// Uses fQ and files each exception under dboException; the message is kept raw, padding and all.
void TIBDBExtract::ReadExceptions() {
    DoLogNextLine("Extracting exceptions...");
    TDBCQuery *q = fQ.get();
    TSQLLines exceptions;
    exceptions << "select * from rdb$exceptions"
               << "where (rdb$system_flag = 0 or rdb$system_flag is null)"
               << "order by rdb$exception_name";
    ReadRows(q, exceptions.Text(), [&] {
        auto *exc = new TExcData(Objs());
        const std::string name = Str(q, "RDB$EXCEPTION_NAME");
        exc->SetObjName(name);
        exc->Msg = Raw(q, "RDB$MESSAGE");
        exc->Description = Raw(q, "RDB$DESCRIPTION");
        LogObject(name);
        FileObj(exc, name, dboException);
    });
}

// ------------------------------------------------------------------ indexes

void TIBDBExtract::ExtractIndexes() {
    // iq walks indexes while sq, holding the segment select, reads each index's columns.
    DoLogNextLine("Extracting indices...");
    auto iq = NewQuery(), sq = NewQuery();
    TSQLLines indexes;
    // NOT EXISTS leaves out every index that backs a constraint; those appear with the keys
    // instead, through UsingIndex.
    indexes << "Select I.* from RDB$Indices I "
            << "where Not Exists "
            << "(select RC.Rdb$Constraint_Name from Rdb$Relation_Constraints RC "
            << "where RC.Rdb$Index_Name=I.Rdb$Index_Name) "
            << "and I.rdb$index_name not like 'RDB$%' ";
    indexes.If(IgnoreVORObjects(), " and I.rdb$index_name not like 'VOR$%' ") << "Order By I.rdb$index_name ";
    sq->SetSQLText((TSQLLines() << "select * from rdb$index_segments"
                                << "where rdb$index_name=:RDB$INDEX_NAME"
                                << "order by rdb$field_position")
                       .Text());

    TDBCQuery *q = iq.get();
    ReadRows(q, indexes.Text(), [&] {
        auto *idx = new TIdxData(Objs());
        const std::string name = Str(q, "RDB$INDEX_NAME");
        idx->SetObjName(name);
        // Descending is index type 1; any other type counts as ascending.
        idx->Unique = Int(q, "RDB$UNIQUE_FLAG") != 0;
        idx->TblName = Str(q, "RDB$RELATION_NAME");
        idx->Description = Raw(q, "RDB$DESCRIPTION");
        idx->Active = Int(q, "RDB$INDEX_INACTIVE") == 0;
        idx->Desc = Int(q, "RDB$INDEX_TYPE") == 1;
        // An expression index has its source here; columns are read only when the segment count is
        // above 0, each becoming a TFldData in the index's Flds.
        idx->Body = Trim(Raw(q, "RDB$EXPRESSION_SOURCE"));
        idx->SegmentCount = Int(q, "RDB$SEGMENT_COUNT");
        if (idx->SegmentCount > 0) {
            // The raw name, padding kept, is bound.
            Reopen(sq.get(), "RDB$INDEX_NAME", Raw(q, "RDB$INDEX_NAME"));
            for (; !sq->Eof(); sq->Next()) {
                auto *f = new TFldData(Objs());
                f->SetObjName(Str(sq.get(), "RDB$FIELD_NAME"));
                idx->Flds.AddObject(f->ObjName(), f);
            }
            sq->Close();
        }
        LogObject(name);
        FileObj(idx, name, dboIndex);
    });
    CloseQuery(sq.get());
}

// -------------------------------------------------------------- constraints

void TIBDBExtract::SetConstraintName(TCtrData *aCtr, const std::string &aName) {
    // Names starting INTEG_ are kept only as SysName, leaving ObjName empty; FileConstraint then
    // files such a constraint under its table's name.
    if (StartsStr("INTEG_", aName))
        aCtr->SysName = aName;
    else
        aCtr->SetObjName(aName);
}

// Example: for key PK_T, an RDB$ index or an ascending PK_T sets nothing; a descending PK_T or an
// index named IX_T sets UsingIndex, with UsingDescIndex true only for a non-zero type. A null type
// counts as ascending.
void TIBDBExtract::ApplyUsingIndex(TCtrData *aCtr, const std::string &aIndexName, bool aTypeIsNull,
                                   int aIndexType) {
    const std::string index = Trim(aIndexName);
    const int type = aTypeIsNull ? 0 : aIndexType;
    // The server's own index, or an ascending one named like the key, is
    // what the key gets without saying.
    if (StartsStr("RDB$", index) || (index == aCtr->ObjName() && type == 0))
        return;
    aCtr->UsingIndex = index;
    aCtr->UsingDescIndex = type != 0;
}

// Named constraints go through the filter for their own kind; one with no ObjName is filtered by
// its table name as a table.
void TIBDBExtract::FileConstraint(TCtrData *aCtr) {
    // A constraint named by the server follows its table.
    if (aCtr->ObjName().empty())
        FileObj(aCtr, aCtr->GetTblName(), dboTable);
    else
        FileObj(aCtr, aCtr->ObjName(), aCtr->ObjType);
}

// Binds aIndex, adds each column in position order to aList and links the constraint to aTable by
// that column; the query is closed but keeps its SQL.
void TIBDBExtract::ReadKeyColumns(TDBCQuery *aQuery, const std::string &aParam, const std::string &aIndex,
                                  TCtrData *aCtr, TStringList &aList, TDbObj *aTable) {
    Reopen(aQuery, aParam, aIndex);
    for (; !aQuery->Eof(); aQuery->Next()) {
        const std::string field = Str(aQuery, "RDB$FIELD_NAME");
        aList.Add(field);
        Objs()->LinkDepend(aCtr, aTable, field);
    }
    aQuery->Close();
}

namespace {
// Shared by the unique and primary key phases and bound through the INDEX parameter.
const char *const SegmentsByIndexSQL = "Select * from Rdb$index_segments\r\n"
                                       "where rdb$index_name=:INDEX\r\n"
                                       "Order By rdb$field_position\r\n";
} // namespace

// uq walks the constraints while fQ, given the segment select, reads each key's columns; the join
// keeps constraints whose relation passes the system flag test.
void TIBDBExtract::ExtractUniques() {
    DoLogNextLine("Extracting unique constraints...");
    auto uq = NewQuery();
    TSQLLines uniques;
    uniques << "Select C.Rdb$Constraint_Name, C.Rdb$Relation_Name, C.Rdb$Index_Name, "
            << "I.Rdb$Index_Type "
            << "from Rdb$Relation_Constraints C "
            << "JOIN Rdb$Relations R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME AND R.RDB$SYSTEM_FLAG <> 1 "
            << "left Join rdb$indices I on I.Rdb$Index_Name = C.Rdb$Index_Name "
            << "where C.Rdb$Constraint_Type = 'UNIQUE' ";
    uniques.If(IgnoreVORObjects(), " and C.rdb$constraint_name not like 'VOR$%' ")
        << "order by C.Rdb$Constraint_Name";
    // fQ may still hold earlier text, so it is closed before the segment select is set.
    fQ->Close();
    fQ->SetSQLText(SegmentsByIndexSQL);

    TDBCQuery *q = uq.get();
    ReadRows(q, uniques.Text(), [&] {
        auto *ctr = new TCtrData(Objs());
        ctr->SetctType(ctUnique);
        SetConstraintName(ctr, Str(q, "RDB$CONSTRAINT_NAME"));
        ctr->SetTblName(Str(q, "RDB$RELATION_NAME"));
        // Index name and type come from the left join, so a missing index row gives a null type
        // that counts as ascending.
        ApplyUsingIndex(ctr, Raw(q, "RDB$INDEX_NAME"), IsNull(q, "RDB$INDEX_TYPE"), Int(q, "RDB$INDEX_TYPE"));
        // A unique key records no links to its columns.
        ReadKeyColumns(fQ.get(), "INDEX", Str(q, "RDB$INDEX_NAME"), ctr, ctr->Flds, nullptr);
        if (ShowFullLog)
            DoLogNextLine(ctr->Def());
        FileConstraint(ctr);
    });
    CloseQuery(fQ.get());
}

// fQ drives the keys and sq reads their columns; keys are ordered by table, and each is linked to
// its table and to each key column.
void TIBDBExtract::ExtractPrimaryKeys() {
    DoLogNextLine("Extracting primary keys...");
    TDBCQuery *q = fQ.get();
    // Adds the VOR$ filter on both constraint and table names, to the count and the main select
    // alike.
    auto vorFilter = [this](TSQLLines &aSQL) -> TSQLLines & {
        return aSQL.If(IgnoreVORObjects(), " and C.rdb$constraint_name not like 'VOR$%' ")
            .If(IgnoreVORObjects(), " and C.rdb$Relation_Name not like 'VOR$%' ");
    };
    TSQLLines counter;
    counter << "Select Count(*)"
            << "from Rdb$Relation_Constraints C"
            << "Left Join Rdb$Indices I on I.RDB$Index_Name = C.Rdb$Index_Name"
            << "where C.Rdb$Constraint_Type='PRIMARY KEY'";
    const int count = StartDetailedProgress(q, vorFilter(counter).Text(), "Primary keys");
    TSQLLines keys;
    keys << "Select C.*, I.Rdb$Index_Type"
         << "from Rdb$Relation_Constraints C"
         << "Left Join Rdb$Indices I on I.RDB$Index_Name = C.Rdb$Index_Name"
         << "where C.Rdb$Constraint_Type='PRIMARY KEY'";
    vorFilter(keys) << "Order by C.rdb$relation_name";
    auto sq = NewQuery();
    sq->SetSQLText(SegmentsByIndexSQL);

    int done = 0;
    ReadRows(q, keys.Text(), [&] {
        auto *ctr = new TCtrData(Objs());
        ctr->SetctType(ctPKey);
        SetConstraintName(ctr, Str(q, "RDB$CONSTRAINT_NAME"));
        ctr->SetTblName(Str(q, "RDB$RELATION_NAME"));
        TDbObj *tbl = TObjs::Find(Objs()->Tbl, ctr->GetTblName());
        Objs()->LinkDepend(ctr, tbl);
        ReadKeyColumns(sq.get(), "INDEX", Str(q, "RDB$INDEX_NAME"), ctr, ctr->Flds, tbl);
        ApplyUsingIndex(ctr, Raw(q, "RDB$INDEX_NAME"), IsNull(q, "RDB$INDEX_TYPE"), Int(q, "RDB$INDEX_TYPE"));
        ++done;
        // This update is sent whether or not a handler exists; count is 0 when none does.
        DoProgressUpdateEx(true, ctr->Caption(), done, count);
        if (ShowFullLog)
            DoLogNextLine("---" + ctr->Def());
        FileConstraint(ctr);
    });
    CloseQuery(sq.get());
}

namespace {
// Maps the rule text to an action; any other text, such as RESTRICT or NO ACTION, returns
// aCurrent, here the value the new object holds.
TUDAction RuleAction(const std::string &aRule, TUDAction aCurrent) {
    if (aRule == "CASCADE")
        return udaCascade;
    if (aRule == "SET DEFAULT")
        return udaDefault;
    if (aRule == "SET NULL")
        return udaNull;
    return aCurrent;
}
} // namespace

// kq walks foreign keys; oq reads the key's own columns and rq the referenced key's columns, both
// bound to the foreign key's index.
void TIBDBExtract::ExtractForeignKeys() {
    DoLogNextLine("Extracting foreign keys...");
    auto kq = NewQuery(), oq = NewQuery(), rq = NewQuery();
    // Shared by count and main select so both see the same joins: I1 is the foreign key's index
    // and I2, reached through I1's foreign key field, is the referenced key's index, whose table
    // is the referenced table.
    const std::string from = "from Rdb$Relation_Constraints C, rdb$ref_constraints R, ";
    const std::string joins = "rdb$indices I1, rdb$indices I2 ";
    const std::string where = "where C.Rdb$Constraint_Type='FOREIGN KEY' ";
    const std::string conditions = "and I1.Rdb$index_name = C.Rdb$index_name ";
    const std::string pkIndex = "and I2.Rdb$index_name=I1.Rdb$foreign_key ";
    const std::string refs = "and R.rdb$constraint_name=C.rdb$constraint_name ";
    // Empty when VOR$ objects are kept; the count adds it as its own line only when not empty.
    const std::string vor = IgnoreVORObjects() ? " and C.rdb$constraint_name not like 'VOR$%' " : "";
    TSQLLines counter;
    counter << "Select Count(*)" << from << joins << where << conditions << pkIndex << refs;
    const int count = StartDetailedProgress(kq.get(), counter.If(!vor.empty(), vor).Text(), "Foreign keys");
    std::string keys = "Select C.rdb$constraint_name, C.rdb$constraint_type, C.rdb$relation_name "
                       "FK_RELATION_NAME, C.rdb$index_name FK_INDEX_NAME, ";
    // Rule columns are selected only when the probe found them, and read below under the same
    // flags.
    if (fCaps.fRdbUpdateRule)
        keys += "R.rdb$UPDATE_RULE, ";
    if (fCaps.fRdbDeleteRule)
        keys += "R.rdb$DELETE_RULE, ";
    keys += "I2.rdb$relation_name PK_RELATION_NAME, "
            "I2.RDB$Index_Name PK_INDEX_NAME, "
            "I1.RDB$Index_Type FK_INDEX_TYPE, "
            "I2.RDB$Index_Type PK_INDEX_TYPE " +
            from + joins + where + conditions + pkIndex + refs + vor +
            "Order by C.rdb$relation_name, C.rdb$constraint_name ";
    oq->SetSQLText((TSQLLines() << "Select * from Rdb$index_segments"
                                << "where rdb$index_name = :INDEX_NAME"
                                << "Order By rdb$field_position")
                       .Text());
    oq->Prepare();
    rq->SetSQLText((TSQLLines() << "Select S.Rdb$field_name"
                                << "from rdb$indices I1, Rdb$indices I2, Rdb$index_segments S"
                                << "where I1.rdb$Index_name = :INDEX_NAME"
                                << "and I2.rdb$Index_name=I1.rdb$foreign_key"
                                << "and S.rdb$Index_name=I2.rdb$Index_name"
                                << "order by S.rdb$field_position")
                       .Text());
    rq->Prepare();

    TDBCQuery *q = kq.get();
    int done = 0;
    ReadRows(q, keys, [&] {
        auto *ctr = new TCtrData(Objs());
        ctr->SetctType(ctFKey);
        SetConstraintName(ctr, Str(q, "RDB$CONSTRAINT_NAME"));
        ctr->SetTblName(Str(q, "FK_RELATION_NAME"));
        // Linked to both tables, which the table phase filed earlier.
        TDbObj *tbl = TObjs::Find(Objs()->Tbl, ctr->GetTblName());
        Objs()->LinkDepend(ctr, tbl);
        ctr->SetRefTblName(Str(q, "PK_RELATION_NAME"));
        TDbObj *refTbl = TObjs::Find(Objs()->Tbl, ctr->GetRefTblName());
        Objs()->LinkDepend(ctr, refTbl);
        // The foreign key's own index name and type decide its UsingIndex.
        ApplyUsingIndex(ctr, Raw(q, "FK_INDEX_NAME"), IsNull(q, "FK_INDEX_TYPE"), Int(q, "FK_INDEX_TYPE"));
        const std::string index = Raw(q, "FK_INDEX_NAME");
        ReadKeyColumns(oq.get(), "INDEX_NAME", index, ctr, ctr->Flds, tbl);
        // rq binds the foreign key's index and follows its foreign key field, so RefFlds gets the
        // referenced key's columns in position order, each linked to the referenced table.
        ReadKeyColumns(rq.get(), "INDEX_NAME", index, ctr, ctr->RefFlds, refTbl);
        if (fCaps.fRdbUpdateRule)
            ctr->OnUpdate = RuleAction(Str(q, "RDB$UPDATE_RULE"), ctr->OnUpdate);
        if (fCaps.fRdbDeleteRule)
            ctr->OnDelete = RuleAction(Str(q, "RDB$DELETE_RULE"), ctr->OnDelete);
        ++done;
        if (OnProgressUpdateEx)
            DoProgressUpdateEx(true, ctr->Caption(), done, count);
        if (ShowFullLog)
            DoLogNextLine("---" + ctr->Def());
        FileConstraint(ctr);
    });
    CloseQuery(oq.get());
    CloseQuery(rq.get());
}

// Joins each check constraint to its trigger, keeping only type 1 triggers whose names start
// CHECK_, and reads the trigger source as the check body.
void TIBDBExtract::ExtractChecks() {
    DoLogNextLine("Extracting check constraints...");
    TDBCQuery *q = fQ.get();
    TSQLLines checks;
    checks << "select C.Rdb$Constraint_Name, C.Rdb$Trigger_Name, "
           << "T.Rdb$Trigger_Source, T.Rdb$Relation_Name "
           << "from Rdb$Check_Constraints C, "
           << "Rdb$Triggers T "
           << "where T.Rdb$Trigger_Name = C.Rdb$Trigger_Name "
           << "and T.Rdb$Trigger_Type = 1 "
           << "and T.Rdb$Trigger_Name like 'CHECK_%' ";
    checks.If(IgnoreVORObjects(), " and C.rdb$constraint_name not like 'VOR$%' ")
            .If(IgnoreVORObjects(), " and T.rdb$Relation_name not like 'VOR$%' ")
        << "Order by C.Rdb$Constraint_Name ";
    ReadRows(q, checks.Text(), [&] {
        auto *ctr = new TCtrData(Objs());
        ctr->SetctType(ctCheck);
        ctr->SetTblName(Str(q, "RDB$RELATION_NAME"));
        // The stored source begins with the word CHECK.
        std::string body = Trim(Raw(q, "RDB$TRIGGER_SOURCE"));
        // Example: CHECK (A > 0) becomes " (A > 0)", and NormaliseBody then gives (A > 0).
        body.erase(0, std::min<size_t>(5, body.size()));
        ctr->Body = NormaliseBody(body);
        // Set after table and body; INTEG_ names become SysName only.
        SetConstraintName(ctr, Str(q, "RDB$CONSTRAINT_NAME"));
        if (ShowFullLog)
            DoLogNextLine(ctr->Def());
        // Filed straight into the container with no name filter, unlike the other constraint
        // kinds.
        FileInContainer(ctr);
    });
}
