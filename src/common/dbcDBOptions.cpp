/*
 * Copies, resets and turns into SQL text the option sets for each kind of server. Each option
 * class gets Assign and AssignTo from a macro that copies between objects of the same class, and a
 * Clear that restores its defaults. Each server-option class owns its compare and database
 * sub-sets through unique_ptr. Its copy constructor, operator= and setters therefore copy into
 * those owned objects and never swap pointers, so each owner keeps its own instances. The
 * InterBase set also builds script text: a comment with database info, then SET NAMES, SET SQL
 * DIALECT and CONNECT or CREATE DATABASE statements.
 */
#include "dbcDBOptions.h"

#include <iterator>

namespace {

// Copies Value into the owned set (nothing for no value).
template <class T> void CopyOwned(const std::unique_ptr<T> &Owned, const T *Value) {
    // Copies into the object the owner already holds, so pointers handed out earlier stay valid. A
    // null Value leaves the set as it is, and passing the owned object itself is skipped.
    if (Value && Value != Owned.get())
        *Owned = *Value;
}

// Always quotes with InterBase literal rules; only the CONNECT and CREATE DATABASE builders below
// use it.
std::string Quoted(const std::string &Text) {
    return QuoteStrLiteral(Text, dbInterBase);
}

} // namespace

// The option classes whose copy is a plain member-wise copy.
#define DBC_PLAIN_ASSIGN(T)                                                                                  \
    void T::Assign(const TPersistent *Source) {                                                              \
        dbcAssignSameClass(*this, Source);                                                                   \
    }                                                                                                        \
    void T::AssignTo(TPersistent *Dest) const {                                                              \
        dbcAssignToSameClass(*this, Dest);                                                                   \
    }

// --------------------------------------------------------------- connection

DBC_PLAIN_ASSIGN(TConnectionOptions)

void TConnectionOptions::Clear() {
    *this = TConnectionOptions();
    // After the reset to a default-constructed object, Protocol is set to ptLocal, whatever the
    // member's default value is.
    Protocol = ptLocal;
}

// ---------------------------------------------------------- Firebird family

DBC_PLAIN_ASSIGN(TIBCompareOptions)

void TIBCompareOptions::Clear() {
    // Resets field by field from a default-constructed instance instead of assigning the whole
    // object; any member not named here keeps its value.
    const TIBCompareOptions Defaults;
    DbCharsetCompare = Defaults.DbCharsetCompare;
    FldCharsetCompare = Defaults.FldCharsetCompare;
    UpdateDescriptionMode = Defaults.UpdateDescriptionMode;
    UseRECONNECT = Defaults.UseRECONNECT;
    UpdateFieldPosition = Defaults.UpdateFieldPosition;
    ExtractOnlyComparedObjects = Defaults.ExtractOnlyComparedObjects;
    IgnoreVORObjects = Defaults.IgnoreVORObjects;
}

DBC_PLAIN_ASSIGN(TIBDatabaseOptions)

void TIBDatabaseOptions::Clear() {
    *this = TIBDatabaseOptions();
}

std::string TIBDatabaseOptions::Def() const {
    std::string Result;
    if (!ServerVersion.empty())
        Result += "   Server version: " + ServerVersion + " " + sLineBreak;
    // A positive ODS major version means database info was read; otherwise dialect, page and cache
    // figures are left out. Example: NumBuffers 2048 and PageSize 8192 give 16777216 bytes, shown
    // as 16384 Kb.
    if (ODSMajorVersion > 0) {
        // Computed wide: a large cache of large pages passes 2^31 bytes.
        const long long CacheKb = static_cast<long long>(NumBuffers) * PageSize / 1024;
        Result += Format("   SQLDialect: %d. ODS: %d.%d. Forced writes: %s. Sweep inteval: %d.\r\n"
                         "   Page size: %d. Cache pages: %d (%lld Kb). Read-only: %s. ",
                         DBSQLDialect, ODSMajorVersion, ODSMinorVersion, ForcedWrites ? "On" : "Off",
                         SweepInterval, PageSize, NumBuffers, CacheKb, ReadOnly ? "True" : "False");
    }
    if (Result.empty())
        return Result;
    return "/*" + Result.substr(2) + "*/";
}

// Both sub-sets exist from construction on, so the methods below dereference them without null
// checks.
TIBServerOptions::TIBServerOptions()
    : fIBCompareOptions(std::make_unique<TIBCompareOptions>()),
      fIBDatabaseOptions(std::make_unique<TIBDatabaseOptions>()) {}

// Delegates to the default constructor first so the owned sub-sets exist before operator= copies
// into them.
TIBServerOptions::TIBServerOptions(const TIBServerOptions &Other) : TIBServerOptions() {
    *this = Other;
}

// Deep copy: scalar fields are copied, and the sub-set contents are copied into this object's own
// instances.
TIBServerOptions &TIBServerOptions::operator=(const TIBServerOptions &Other) {
    if (this == &Other)
        return *this;
    SQLServerVersion = Other.SQLServerVersion;
    SQLDialect = Other.SQLDialect;
    fDBCharSet = Other.fDBCharSet;
    *fIBCompareOptions = *Other.fIBCompareOptions;
    *fIBDatabaseOptions = *Other.fIBDatabaseOptions;
    return *this;
}

TIBServerOptions::~TIBServerOptions() = default;

DBC_PLAIN_ASSIGN(TIBServerOptions)

void TIBServerOptions::Clear() {
    // SQLServerVersion is not reset; the dialect goes back to 3, and the charset and both sub-sets
    // are cleared.
    SQLDialect = 3;
    fDBCharSet.clear();
    fIBCompareOptions->Clear();
    fIBDatabaseOptions->Clear();
}

// Stored upper-cased, for example "win1251" becomes "WIN1251", so the "NONE" test in DBCharSetDef
// and the emitted statements see one spelling.
void TIBServerOptions::SetDBCharSet(const std::string &Value) {
    fDBCharSet = UpperCase(Value);
}

void TIBServerOptions::SetIBCompareOptions(const TIBCompareOptions *Value) {
    CopyOwned(fIBCompareOptions, Value);
}

void TIBServerOptions::SetIBDatabaseOptions(const TIBDatabaseOptions *Value) {
    CopyOwned(fIBDatabaseOptions, Value);
}

// A nonzero ODS major version from the attached database decides: ODS 9 gives false even when
// SQLServerVersion is newer. With 0, the result depends on the order of st_InterBase_6x among the
// server version values.
bool TIBServerOptions::ODS_GE10() const {
    // The attached database knows best; without one, the generation decides.
    if (fIBDatabaseOptions->ODSMajorVersion != 0)
        return fIBDatabaseOptions->ODSMajorVersion >= 10;
    return SQLServerVersion >= st_InterBase_6x;
}

// An empty charset or "NONE" yields an empty string, which ConnectHeaderDef then skips.
std::string TIBServerOptions::DBCharSetDef() const {
    if (fDBCharSet.empty() || fDBCharSet == "NONE")
        return "";
    return "SET NAMES " + fDBCharSet;
}

// Only dialect 3 emits a statement; dialects 1 and 2 give an empty string.
std::string TIBServerOptions::SQLDialectDef() const {
    return SQLDialect == 3 ? "SET SQL DIALECT 3" : "";
}

// Empty when there are no options or no database name. USER, PASSWORD and ROLE are appended only
// when non-empty, for example a name and user with no password give "CONNECT <name> USER <user>".
std::string TIBServerOptions::ConnectDatabaseDef(const TConnectionOptions *aConnectionOptions) const {
    if (!aConnectionOptions || aConnectionOptions->DatabaseName.empty())
        return "";
    const TConnectionOptions &Con = *aConnectionOptions;
    std::string Result = "CONNECT " + Quoted(Con.DatabaseName);
    if (!Con.UserName.empty())
        Result += " USER " + Quoted(Con.UserName);
    if (!Con.Password.empty())
        Result += " PASSWORD " + Quoted(Con.Password);
    if (!Con.RoleName.empty())
        Result += " ROLE " + Quoted(Con.RoleName);
    return Result;
}

// USER and PASSWORD go on a new line when either is present, and PAGE_SIZE on its own line when
// nonzero. The charset is added from the raw field, so, unlike DBCharSetDef, "NONE" is written out
// here.
std::string TIBServerOptions::CreateDatabaseDef(const TConnectionOptions *aConnectionOptions) const {
    if (!aConnectionOptions || aConnectionOptions->DatabaseName.empty())
        return "";
    const TConnectionOptions &Con = *aConnectionOptions;
    std::string Result = "CREATE DATABASE " + Quoted(Con.DatabaseName);
    if (!Con.UserName.empty() || !Con.Password.empty()) {
        Result += sLineBreak;
        if (!Con.UserName.empty())
            Result += " USER " + Quoted(Con.UserName);
        if (!Con.Password.empty())
            Result += " PASSWORD " + Quoted(Con.Password);
    }
    if (fIBDatabaseOptions->PageSize != 0)
        Result += sLineBreak + std::string("PAGE_SIZE ") + IntToStr(fIBDatabaseOptions->PageSize);
    if (!fDBCharSet.empty())
        Result += "  DEFAULT CHARACTER SET " + fDBCharSet;
    return Result;
}

std::string TIBServerOptions::DBInfoDef() const {
    return fIBDatabaseOptions->Def();
}

// Starts with the info comment, then puts each non-empty statement on its own line ending in ";",
// in the order SET NAMES, SET SQL DIALECT, CONNECT. Example: charset WIN1251, dialect 3 and no
// database name add "SET NAMES WIN1251;" and "SET SQL DIALECT 3;".
std::string TIBServerOptions::ConnectHeaderDef(const TConnectionOptions *aConnectionOptions) const {
    std::string Result = DBInfoDef();
    for (const std::string &Line : {DBCharSetDef(), SQLDialectDef(), ConnectDatabaseDef(aConnectionOptions)})
        if (!Line.empty())
            Result += sLineBreak + Line + ";";
    return Result;
}

// aConnectionOptions must not be null; it is cleared first, so it is reset even when aParams is
// null. DatabaseName is never filled here and stays cleared.
void TIBServerOptions::ExtractDatabaseParams(const TStringList *aParams,
                                             TConnectionOptions *aConnectionOptions) {
    aConnectionOptions->Clear();
    if (!aParams)
        return;
    // Reads Name=Value entries and matches names ignoring case. Unknown names are ignored, and a
    // repeated name overwrites the earlier value. LC_CTYPE sets this object's charset through the
    // upper-casing setter.
    for (int i = 0; i < aParams->Count(); ++i) {
        const std::string Name = aParams->Names(i);
        const std::string Value = aParams->ValueFromIndex(i);
        if (SameText(Name, "USER_NAME"))
            aConnectionOptions->UserName = Value;
        else if (SameText(Name, "PASSWORD"))
            aConnectionOptions->Password = Value;
        else if (SameText(Name, "SQL_ROLE_NAME"))
            aConnectionOptions->RoleName = Value;
        else if (SameText(Name, "LC_CTYPE"))
            SetDBCharSet(Value);
    }
}

DBC_PLAIN_ASSIGN(TScriptOptions)

void TScriptOptions::Clear() {
    *this = TScriptOptions();
}

// ------------------------------------------------------------------ SQL Server

DBC_PLAIN_ASSIGN(TMSSQLCompareOptions)

void TMSSQLCompareOptions::Clear() {
    *this = TMSSQLCompareOptions();
}

DBC_PLAIN_ASSIGN(TMSSQLDatabaseOptions)

void TMSSQLDatabaseOptions::Clear() {
    *this = TMSSQLDatabaseOptions();
}

// Both MSSQL sub-sets are allocated here and never replaced, so the setters and operator= can copy
// into them.
TMSSQLServerOptions::TMSSQLServerOptions()
    : fMSSQLCompareOptions(std::make_unique<TMSSQLCompareOptions>()),
      fMSSQLDatabaseOptions(std::make_unique<TMSSQLDatabaseOptions>()) {}

TMSSQLServerOptions::TMSSQLServerOptions(const TMSSQLServerOptions &Other) : TMSSQLServerOptions() {
    *this = Other;
}

// Copies the version, Collation and DBCharSet, then the contents of both owned sub-sets.
TMSSQLServerOptions &TMSSQLServerOptions::operator=(const TMSSQLServerOptions &Other) {
    if (this == &Other)
        return *this;
    SQLServerVersion = Other.SQLServerVersion;
    Collation = Other.Collation;
    DBCharSet = Other.DBCharSet;
    *fMSSQLCompareOptions = *Other.fMSSQLCompareOptions;
    *fMSSQLDatabaseOptions = *Other.fMSSQLDatabaseOptions;
    return *this;
}

TMSSQLServerOptions::~TMSSQLServerOptions() = default;

DBC_PLAIN_ASSIGN(TMSSQLServerOptions)

void TMSSQLServerOptions::Clear() {
    // Resets the version to st_MSSQL2000 directly instead of default-constructing the whole set,
    // keeping the owned sub-set objects.
    SQLServerVersion = st_MSSQL2000;
    Collation.clear();
    DBCharSet.clear();
    fMSSQLCompareOptions->Clear();
    fMSSQLDatabaseOptions->Clear();
}

void TMSSQLServerOptions::SetMSSQLCompareOptions(const TMSSQLCompareOptions *Value) {
    CopyOwned(fMSSQLCompareOptions, Value);
}

void TMSSQLServerOptions::SetMSSQLDatabaseOptions(const TMSSQLDatabaseOptions *Value) {
    CopyOwned(fMSSQLDatabaseOptions, Value);
}

// ----------------------------------------------------------------------- MySQL

DBC_PLAIN_ASSIGN(TMySQLCompareOptions)

void TMySQLCompareOptions::Clear() {
    *this = TMySQLCompareOptions();
}

// Only one owned sub-set here: the compare options.
TMySQLServerOptions::TMySQLServerOptions() : fMySQLCompareOptions(std::make_unique<TMySQLCompareOptions>()) {}

TMySQLServerOptions::TMySQLServerOptions(const TMySQLServerOptions &Other) : TMySQLServerOptions() {
    *this = Other;
}

// Copies the version, CharSet and Names, then the compare set's contents into this object's own
// instance.
TMySQLServerOptions &TMySQLServerOptions::operator=(const TMySQLServerOptions &Other) {
    if (this == &Other)
        return *this;
    SQLServerVersion = Other.SQLServerVersion;
    CharSet = Other.CharSet;
    Names = Other.Names;
    *fMySQLCompareOptions = *Other.fMySQLCompareOptions;
    return *this;
}

TMySQLServerOptions::~TMySQLServerOptions() = default;

DBC_PLAIN_ASSIGN(TMySQLServerOptions)

void TMySQLServerOptions::Clear() {
    // The version goes back to st_MySQL_5x; the strings and the compare set are cleared.
    SQLServerVersion = st_MySQL_5x;
    CharSet.clear();
    Names.clear();
    fMySQLCompareOptions->Clear();
}

void TMySQLServerOptions::SetMySQLCompareOptions(const TMySQLCompareOptions *Value) {
    CopyOwned(fMySQLCompareOptions, Value);
}

DBC_PLAIN_ASSIGN(TMySQLTableOptions)

void TMySQLTableOptions::Clear() {
    *this = TMySQLTableOptions();
}

// Each clause goes on its own line after a line break, in this fixed order, so a non-empty result
// starts with a line break. Example: Engine "InnoDB" and AutoIncrement 5 give the lines
// "ENGINE=InnoDB" and "AUTO_INCREMENT=5".
std::string TMySQLTableOptions::Def() const {
    std::string Result;
    auto Text = [&Result](const char *Clause, const std::string &Value) {
        if (!Value.empty())
            Result += sLineBreak + std::string(Clause) + Value;
    };
    // Literal quotes the value with MySQL rules, while Text writes it raw.
    auto Literal = [&Result](const char *Clause, const std::string &Value) {
        if (!Value.empty())
            Result += sLineBreak + std::string(Clause) + QuoteStrLiteral(Value, dbMySQL);
    };
    // Only positive numbers are written, so a stored 0 or a negative value adds nothing.
    auto Number = [&Result](const char *Clause, int Value) {
        if (Value > 0)
            Result += sLineBreak + std::string(Clause) + IntToStr(Value);
    };
    Text("DEFAULT CHARSET=", DefCharSet);
    Text("ENGINE=", Engine);
    Number("AUTO_INCREMENT=", AutoIncrement);
    Number("AVG_ROW_LENGTH=", AvgRowLength);
    Number("CHECKSUM=", CheckSum);
    Text("COLLATE=", DefCollate);
    Literal("COMMENT=", Comment);
    Literal("CONNECTION=", Connection);
    Literal("DATA DIRECTORY=", DataDirectory);
    Number("DELAY_KEY_WRITE=", DelayKeyWrite);
    Literal("INDEX DIRECTORY=", IndexDirectory);
    Text("INSERT_METHOD=", InsertMethod);
    Number("KEY_BLOCK_SIZE=", KeyBlockSize);
    Number("MAX_ROWS=", MaxRows);
    Number("MIN_ROWS=", MinRows);
    Text("PACK_KEYS=", PackKeys);
    Literal("PASSWORD=", Password);
    Text("ROW_FORMAT=", RowFormat);
    Text("RAID_TYPE=", RaidType);
    Text("UNION=", Union);
    return Result;
}

// ------------------------------------------------------------------ Sybase ASA

DBC_PLAIN_ASSIGN(TASACompareOptions)

void TASACompareOptions::Clear() {
    *this = TASACompareOptions();
}

DBC_PLAIN_ASSIGN(TASADatabaseOptions)

void TASADatabaseOptions::Clear() {
    *this = TASADatabaseOptions();
}

// Allocates both ASA sub-sets once; the rest of the class relies on them being non-null.
TASAServerOptions::TASAServerOptions()
    : fASACompareOptions(std::make_unique<TASACompareOptions>()),
      fASADatabaseOptions(std::make_unique<TASADatabaseOptions>()) {}

TASAServerOptions::TASAServerOptions(const TASAServerOptions &Other) : TASAServerOptions() {
    *this = Other;
}

// Apart from the sub-set contents, only SQLServerVersion is copied.
TASAServerOptions &TASAServerOptions::operator=(const TASAServerOptions &Other) {
    if (this == &Other)
        return *this;
    SQLServerVersion = Other.SQLServerVersion;
    *fASACompareOptions = *Other.fASACompareOptions;
    *fASADatabaseOptions = *Other.fASADatabaseOptions;
    return *this;
}

TASAServerOptions::~TASAServerOptions() = default;

DBC_PLAIN_ASSIGN(TASAServerOptions)

void TASAServerOptions::Clear() {
    // The version goes back to st_ASA9; both sub-sets are cleared in place.
    SQLServerVersion = st_ASA9;
    fASACompareOptions->Clear();
    fASADatabaseOptions->Clear();
}

void TASAServerOptions::SetASACompareOptions(const TASACompareOptions *Value) {
    CopyOwned(fASACompareOptions, Value);
}

void TASAServerOptions::SetASADatabaseOptions(const TASADatabaseOptions *Value) {
    CopyOwned(fASADatabaseOptions, Value);
}

// ------------------------------------------------------------------ Sybase ASE

DBC_PLAIN_ASSIGN(TASECompareOptions)

void TASECompareOptions::Clear() {
    *this = TASECompareOptions();
}

DBC_PLAIN_ASSIGN(TASEDatabaseOptions)

void TASEDatabaseOptions::Clear() {
    *this = TASEDatabaseOptions();
}

// Maps the option's ordinal to a name by position, so the table must follow the order of
// TASEDBOption.
std::string TASEDatabaseOptions::DBOptionStr(TASEDBOption Option) {
    static const char *const Names[] = {"abort tran on log full",
                                        "allow nulls by default",
                                        "async log service",
                                        "auto identity",
                                        "dbo use only",
                                        "ddl in tran",
                                        "disable alias access",
                                        "identity in nonunique index",
                                        "no chkpt on recovery",
                                        "no free space acctg",
                                        "read only",
                                        "select into/bulkcopy/pllsort",
                                        "single user",
                                        "trunc log on chkpt",
                                        "unique auto_identity index"};
    const int Index = static_cast<int>(Option);
    // Ordinals outside the table give an empty string rather than reading past its end.
    if (Index < 0 || Index >= static_cast<int>(std::size(Names)))
        return "";
    return Names[Index];
}

// Allocates both ASE sub-sets, which operator= and the setters copy into.
TASEServerOptions::TASEServerOptions()
    : fASECompareOptions(std::make_unique<TASECompareOptions>()),
      fASEDatabaseOptions(std::make_unique<TASEDatabaseOptions>()) {}

TASEServerOptions::TASEServerOptions(const TASEServerOptions &Other) : TASEServerOptions() {
    *this = Other;
}

// Apart from the sub-set contents, only SQLServerVersion is copied.
TASEServerOptions &TASEServerOptions::operator=(const TASEServerOptions &Other) {
    if (this == &Other)
        return *this;
    SQLServerVersion = Other.SQLServerVersion;
    *fASECompareOptions = *Other.fASECompareOptions;
    *fASEDatabaseOptions = *Other.fASEDatabaseOptions;
    return *this;
}

TASEServerOptions::~TASEServerOptions() = default;

DBC_PLAIN_ASSIGN(TASEServerOptions)

void TASEServerOptions::Clear() {
    // The version goes back to st_ASE12; both sub-sets are cleared in place.
    SQLServerVersion = st_ASE12;
    fASECompareOptions->Clear();
    fASEDatabaseOptions->Clear();
}

void TASEServerOptions::SetASECompareOptions(const TASECompareOptions *Value) {
    CopyOwned(fASECompareOptions, Value);
}

void TASEServerOptions::SetASEDatabaseOptions(const TASEDatabaseOptions *Value) {
    CopyOwned(fASEDatabaseOptions, Value);
}

// ------------------------------------------------- Oracle, PostgreSQL, DB2

DBC_PLAIN_ASSIGN(TOracleServerOptions)

void TOracleServerOptions::Clear() {
    *this = TOracleServerOptions();
}

DBC_PLAIN_ASSIGN(TPGSQLServerOptions)

void TPGSQLServerOptions::Clear() {
    *this = TPGSQLServerOptions();
}

DBC_PLAIN_ASSIGN(TDB2ServerOptions)

void TDB2ServerOptions::Clear() {
    *this = TDB2ServerOptions();
}

// ------------------------------------------------- the other servers' sets

TOtherServerOptionSets::TOtherServerOptionSets()
    : MSSQLServerOptions(std::make_unique<TMSSQLServerOptions>()),
      MySQLServerOptions(std::make_unique<TMySQLServerOptions>()),
      ASAServerOptions(std::make_unique<TASAServerOptions>()),
      ASEServerOptions(std::make_unique<TASEServerOptions>()),
      OracleServerOptions(std::make_unique<TOracleServerOptions>()),
      PGSQLServerOptions(std::make_unique<TPGSQLServerOptions>()),
      DB2ServerOptions(std::make_unique<TDB2ServerOptions>()) {}

TOtherServerOptionSets::~TOtherServerOptionSets() = default;

// Assigns each set from the source's set of the same server, through that class's Assign; the
// source's sets come from its constructor and are never null.
void TOtherServerOptionSets::AssignSets(const TOtherServerOptionSets &Source) {
    MSSQLServerOptions->Assign(Source.MSSQLServerOptions.get());
    MySQLServerOptions->Assign(Source.MySQLServerOptions.get());
    ASAServerOptions->Assign(Source.ASAServerOptions.get());
    ASEServerOptions->Assign(Source.ASEServerOptions.get());
    OracleServerOptions->Assign(Source.OracleServerOptions.get());
    PGSQLServerOptions->Assign(Source.PGSQLServerOptions.get());
    DB2ServerOptions->Assign(Source.DB2ServerOptions.get());
}

// Clears every set in place, so pointers to the sets stay valid.
void TOtherServerOptionSets::ClearSets() {
    MSSQLServerOptions->Clear();
    MySQLServerOptions->Clear();
    ASAServerOptions->Clear();
    ASEServerOptions->Clear();
    OracleServerOptions->Clear();
    PGSQLServerOptions->Clear();
    DB2ServerOptions->Clear();
}
