/*
 * Tests the option sets that describe a connection and a target server. InterBase/Firebird server
 * options own a compare set and a database set, and they turn these plus connection options into
 * SQL fragments. Those fragments are SET NAMES, SET SQL DIALECT, CONNECT, CREATE DATABASE and a
 * comment block describing the database, which ConnectHeaderDef joins into one header. Assign and
 * AssignTo copy nested sets deeply and throw EDbcError across unrelated option families. Clear
 * restores defaults, with some fields deliberately kept. Options for other servers and a holder of
 * all of them follow the same copy and clear rules.
 */
#include <gtest/gtest.h>

#include "dbcDBOptions.h"

namespace {

// Only the four credential fields are set here; everything else keeps the constructor defaults, so
// Protocol starts as ptTCP.
TConnectionOptions Connection(const std::string &Db, const std::string &User = "",
                              const std::string &Pwd = "", const std::string &Role = "") {
    TConnectionOptions c;
    c.DatabaseName = Db;
    c.UserName = User;
    c.Password = Pwd;
    c.RoleName = Role;
    return c;
}

// These values are shared by the Def and header tests; 8192-byte pages times 2048 buffers is the
// 16384 Kb shown in the expected comment.
void FillDatabaseOptions(TIBDatabaseOptions &d) {
    d.ServerVersion = "LI-V3.0.10.33601 Firebird 3.0";
    d.DBSQLDialect = 3;
    d.ODSMajorVersion = 12;
    d.ODSMinorVersion = 0;
    d.ForcedWrites = 1;
    d.SweepInterval = 20000;
    d.PageSize = 8192;
    d.NumBuffers = 2048;
    d.ReadOnly = 0;
}

// ------------------------------------------------------------ connection

TEST(ConnectionOptions, CreatedForTcpClearedToLocal) {
    // The constructor default (ptTCP) and the Clear default (ptLocal) differ, so both are checked.
    TConnectionOptions c = Connection("db.fdb", "SYSDBA", "pw", "R");
    EXPECT_EQ(c.Protocol, ptTCP);
    c.Port = 3051;
    c.HostName = "127.0.0.1";
    c.UseWindowsAuthentication = true;
    c.DBPassword = "x";
    c.Clear();
    EXPECT_EQ(c.Protocol, ptLocal);
    EXPECT_EQ(c.DatabaseName, "");
    EXPECT_EQ(c.UserName, "");
    EXPECT_EQ(c.Password, "");
    EXPECT_EQ(c.RoleName, "");
    EXPECT_EQ(c.Port, 0);
    EXPECT_EQ(c.HostName, "");
    EXPECT_FALSE(c.UseWindowsAuthentication);
    EXPECT_EQ(c.DBPassword, "");
}

// Assign pulls from the argument while AssignTo pushes into it; both must give identical copies.
TEST(ConnectionOptions, AssignAndAssignToCopyEverything) {
    TConnectionOptions a = Connection("h:/db.fdb", "U", "P", "R"), b, c;
    a.Protocol = ptNamedPipe;
    a.ClientLibrary = "libfbclient.so";
    b.Assign(&a);
    a.AssignTo(&c);
    for (const TConnectionOptions *x : {&b, &c}) {
        EXPECT_EQ(x->DatabaseName, "h:/db.fdb");
        EXPECT_EQ(x->Password, "P");
        EXPECT_EQ(x->Protocol, ptNamedPipe);
        EXPECT_EQ(x->ClientLibrary, "libfbclient.so");
    }
    TIBServerOptions other;
    // Assigning from a server-options object, which is not connection options, must raise
    // EDbcError instead of copying partially.
    EXPECT_THROW(b.Assign(&other), EDbcError);
}

// ------------------------------------------------------- server options

TEST(IBServerOptions, Defaults) {
    TIBServerOptions o;
    EXPECT_EQ(o.SQLServerVersion, st_FireBird_15);
    EXPECT_EQ(o.SQLDialect, 3);
    EXPECT_EQ(o.GetDBCharSet(), "");
    const TIBCompareOptions &c = *o.IBCompareOptions();
    EXPECT_FALSE(c.DbCharsetCompare);
    EXPECT_FALSE(c.FldCharsetCompare);
    EXPECT_EQ(c.UpdateDescriptionMode, udSysTables);
    EXPECT_FALSE(c.ModifySystemTables);
    EXPECT_FALSE(c.GenerateCOMMIT);
    EXPECT_TRUE(c.UseRECONNECT);
    EXPECT_FALSE(c.AllowDataTypeConversion);
    EXPECT_TRUE(c.UpdateFieldPosition);
    EXPECT_TRUE(c.ExtractOnlyComparedObjects);
    EXPECT_TRUE(c.IgnoreVORObjects);
    // A database set with ODS major 0 is the state before any database details are filled in.
    EXPECT_EQ(o.IBDatabaseOptions()->ODSMajorVersion, 0);
}

// The character set is stored upper-cased, so later comparisons and generated SQL see one
// spelling.
TEST(IBServerOptions, DBCharSetIsStoredUpperCase) {
    TIBServerOptions o;
    o.SetDBCharSet("win1251");
    EXPECT_EQ(o.GetDBCharSet(), "WIN1251");
    o.SetDBCharSet("Utf8");
    EXPECT_EQ(o.GetDBCharSet(), "UTF8");
}

// Because the name is upper-cased on store, "none" becomes "NONE" and is suppressed like an empty
// name; any other name yields SET NAMES.
TEST(IBServerOptions, DBCharSetDef) {
    const struct {
        const char *CharSet;
        const char *Expected;
    } Cases[] = {
        {"", ""}, {"NONE", ""}, {"none", ""}, {"win1251", "SET NAMES WIN1251"}, {"UTF8", "SET NAMES UTF8"},
    };
    for (const auto &c : Cases) {
        TIBServerOptions o;
        o.SetDBCharSet(c.CharSet);
        EXPECT_EQ(o.DBCharSetDef(), c.Expected) << c.CharSet;
    }
}

TEST(IBServerOptions, SQLDialectDefOnlyForDialect3) {
    TIBServerOptions o;
    for (int Dialect : {1, 2, 3}) {
        o.SQLDialect = Dialect;
        EXPECT_EQ(o.SQLDialectDef(), Dialect == 3 ? "SET SQL DIALECT 3" : "") << Dialect;
    }
}

// With ODS major 0 the answer comes from the server version: InterBase 4x and 5x give false, and
// 6x and later give true. Once an ODS major is known it decides alone. ODS 11 with InterBase 4x
// gives true, while ODS 9 with Firebird 3.0 gives false.
TEST(IBServerOptions, ODS_GE10PrefersTheAttachedDatabase) {
    const struct {
        int OdsMajor;
        TIBSQLServerVersionType Version;
        bool Expected;
    } Cases[] = {
        {0, st_InterBase_4x, false}, {0, st_InterBase_5x, false}, {0, st_InterBase_6x, true},
        {0, st_FireBird_15, true},   {0, st_Firebird_30, true},   {11, st_InterBase_4x, true},
        {10, st_InterBase_5x, true}, {12, st_Firebird_30, true},  {9, st_Firebird_30, false},
    };
    for (const auto &c : Cases) {
        TIBServerOptions o;
        o.SQLServerVersion = c.Version;
        o.IBDatabaseOptions()->ODSMajorVersion = c.OdsMajor;
        EXPECT_EQ(o.ODS_GE10(), c.Expected) << "ODS " << c.OdsMajor << " version " << c.Version;
    }
}

// With an empty database name nothing is written, even if credentials are present. Single quotes
// are doubled, so o'neil becomes o''neil. USER, PASSWORD and ROLE clauses each appear only when
// non-empty, in that order.
TEST(IBServerOptions, ConnectDatabaseDef) {
    const struct {
        TConnectionOptions Con;
        const char *Expected;
    } Cases[] = {
        {Connection(""), ""},
        {Connection("", "SYSDBA", "pw"), ""},
        {Connection("/db/a.fdb"), "CONNECT '/db/a.fdb'"},
        {Connection("/db/o'neil.fdb"), "CONNECT '/db/o''neil.fdb'"},
        {Connection("h:/a.fdb", "SYSDBA", "se'cret", "ADMIN"),
         "CONNECT 'h:/a.fdb' USER 'SYSDBA' PASSWORD 'se''cret' ROLE 'ADMIN'"},
        {Connection("a.fdb", "", "", "R"), "CONNECT 'a.fdb' ROLE 'R'"},
        {Connection("a.fdb", "", "pw"), "CONNECT 'a.fdb' PASSWORD 'pw'"},
    };
    TIBServerOptions o;
    for (const auto &c : Cases)
        EXPECT_EQ(o.ConnectDatabaseDef(&c.Con), c.Expected);
    // A null connection yields an empty string rather than an error.
    EXPECT_EQ(o.ConnectDatabaseDef(nullptr), "");
}

TEST(IBServerOptions, CreateDatabaseDef) {
    TIBServerOptions o;
    const TConnectionOptions None = Connection(""), Bare = Connection("/db/n.fdb"),
                             Full = Connection("/db/n.fdb", "SYSDBA", "pw"), UserOnly = Connection("x", "U");
    EXPECT_EQ(o.CreateDatabaseDef(&None), "");
    EXPECT_EQ(o.CreateDatabaseDef(&Bare), "CREATE DATABASE '/db/n.fdb'");
    // The USER clause goes on a new line after "\r\n", and PASSWORD is omitted when empty.
    EXPECT_EQ(o.CreateDatabaseDef(&UserOnly), "CREATE DATABASE 'x'\r\n USER 'U'");

    o.IBDatabaseOptions()->PageSize = 16384;
    o.SetDBCharSet("utf8");
    // A nonzero page size adds its own PAGE_SIZE line. The charset clause follows, after two
    // spaces.
    EXPECT_EQ(o.CreateDatabaseDef(&Full), "CREATE DATABASE '/db/n.fdb'\r\n"
                                          " USER 'SYSDBA' PASSWORD 'pw'\r\n"
                                          "PAGE_SIZE 16384  DEFAULT CHARACTER SET UTF8");
    o.IBDatabaseOptions()->PageSize = 0;
    // With page size 0 there is no PAGE_SIZE line, so the charset clause follows the database name
    // directly.
    EXPECT_EQ(o.CreateDatabaseDef(&Bare), "CREATE DATABASE '/db/n.fdb'  DEFAULT CHARACTER SET UTF8");
}

// ---------------------------------------------------- database comment

TEST(IBDatabaseOptions, DefDescribesWhatIsKnown) {
    // Def returns empty while nothing is known. A server version alone gives a one-line comment.
    // Once the ODS is filled in, the full two-line block appears.
    TIBDatabaseOptions d;
    EXPECT_EQ(d.Def(), "");

    d.ServerVersion = "WI-V3.0.10";
    EXPECT_EQ(d.Def(), "/* Server version: WI-V3.0.10 \r\n*/");

    FillDatabaseOptions(d);
    EXPECT_EQ(d.Def(), "/* Server version: LI-V3.0.10.33601 Firebird 3.0 \r\n"
                       "   SQLDialect: 3. ODS: 12.0. Forced writes: On. Sweep inteval: 20000.\r\n"
                       "   Page size: 8192. Cache pages: 2048 (16384 Kb). Read-only: False. */");

    // Clearing the version removes its line. ForcedWrites 0 prints Off, ReadOnly 1 prints True,
    // and the minor ODS shows after the dot (12.2).
    d.ServerVersion.clear();
    d.ForcedWrites = 0;
    d.ReadOnly = 1;
    d.ODSMinorVersion = 2;
    EXPECT_EQ(d.Def(), "/* SQLDialect: 3. ODS: 12.2. Forced writes: Off. Sweep inteval: 20000.\r\n"
                       "   Page size: 8192. Cache pages: 2048 (16384 Kb). Read-only: True. */");
}

// 32768 bytes times 131072 pages is 4294967296 bytes, beyond a 32-bit int. The expected 4194304 Kb
// holds only if the size is computed without wrapping.
TEST(IBDatabaseOptions, CacheSizeOfALargeCacheDoesNotOverflow) {
    TIBDatabaseOptions d;
    d.ODSMajorVersion = 12;
    d.PageSize = 32768;
    d.NumBuffers = 131072; // 4 GiB of cache
    EXPECT_NE(d.Def().find("Cache pages: 131072 (4194304 Kb)"), std::string::npos) << d.Def();
}

// The header is DBInfoDef, which equals the database Def, followed by each statement. Each
// statement is prefixed with "\r\n" and ended with ";", in the order SET NAMES, SET SQL DIALECT,
// CONNECT.
TEST(IBServerOptions, ConnectHeaderDef) {
    TIBServerOptions o;
    const TConnectionOptions Con = Connection("127.0.0.1:/db/v.fdb", "SYSDBA", "pw");
    FillDatabaseOptions(*o.IBDatabaseOptions());
    o.SetDBCharSet("win1251");
    EXPECT_EQ(o.DBInfoDef(), o.IBDatabaseOptions()->Def());
    EXPECT_EQ(o.ConnectHeaderDef(&Con), o.DBInfoDef() +
                                            "\r\nSET NAMES WIN1251;"
                                            "\r\nSET SQL DIALECT 3;"
                                            "\r\nCONNECT '127.0.0.1:/db/v.fdb' USER 'SYSDBA' PASSWORD 'pw';");

    // Each part is dropped independently: dialect 1 with no charset, no database name and no
    // database info leaves nothing. Switching to dialect 3 adds just that one line.
    TIBServerOptions bare; // nothing known, dialect 1, no database: nothing at all
    bare.SQLDialect = 1;
    const TConnectionOptions NoDb;
    EXPECT_EQ(bare.ConnectHeaderDef(&NoDb), "");
    bare.SQLDialect = 3;
    EXPECT_EQ(bare.ConnectHeaderDef(&NoDb), "\r\nSET SQL DIALECT 3;");
}

// The keys differ in case (user_name, Password, SQL_ROLE_NAME), so they are expected to match
// regardless of case. The target connection is cleared before reading. That is why its old
// database name is gone and the protocol falls back to ptLocal.
TEST(IBServerOptions, ExtractDatabaseParams) {
    TIBServerOptions o;
    TConnectionOptions c = Connection("keep-not.fdb", "old", "old", "old");
    c.Protocol = ptTCP;
    TStringList params;
    params.SetText(
        "user_name=SYSDBA\nPassword=a=b\nSQL_ROLE_NAME=RDB$ADMIN\nlc_ctype=win1251\nsql_dialect=1");
    o.ExtractDatabaseParams(&params, &c);
    EXPECT_EQ(c.UserName, "SYSDBA");
    EXPECT_EQ(c.Password, "a=b"); // everything after the first "="
    EXPECT_EQ(c.RoleName, "RDB$ADMIN");
    EXPECT_EQ(c.DatabaseName, ""); // cleared first
    EXPECT_EQ(c.Protocol, ptLocal);
    EXPECT_EQ(o.GetDBCharSet(), "WIN1251");
    EXPECT_EQ(o.SQLDialect, 3); // not a parameter it reads

    // An empty list still clears the connection, but the server charset is changed only when
    // lc_ctype is present.
    TStringList none;
    o.ExtractDatabaseParams(&none, &c);
    EXPECT_EQ(c.UserName, "");
    EXPECT_EQ(o.GetDBCharSet(), "WIN1251"); // kept when not given
}

// ------------------------------------------------------- clear and copy

TEST(IBCompareOptions, ClearLeavesThreeSwitchesAlone) {
    // All ten switches are set away from their defaults. Clear restores seven of them, but
    // ModifySystemTables, GenerateCOMMIT and AllowDataTypeConversion keep their values.
    TIBCompareOptions c;
    c.DbCharsetCompare = c.FldCharsetCompare = true;
    c.UpdateDescriptionMode = udComment;
    c.UseRECONNECT = c.UpdateFieldPosition = c.ExtractOnlyComparedObjects = c.IgnoreVORObjects = false;
    c.ModifySystemTables = c.GenerateCOMMIT = c.AllowDataTypeConversion = true;
    c.Clear();
    EXPECT_FALSE(c.DbCharsetCompare);
    EXPECT_FALSE(c.FldCharsetCompare);
    EXPECT_EQ(c.UpdateDescriptionMode, udSysTables);
    EXPECT_TRUE(c.UseRECONNECT);
    EXPECT_TRUE(c.UpdateFieldPosition);
    EXPECT_TRUE(c.ExtractOnlyComparedObjects);
    EXPECT_TRUE(c.IgnoreVORObjects);
    EXPECT_TRUE(c.ModifySystemTables);
    EXPECT_TRUE(c.GenerateCOMMIT);
    EXPECT_TRUE(c.AllowDataTypeConversion);
}

// Clear resets dialect to 3, empties the charset and clears the database set. The compare set goes
// through its own Clear, so GenerateCOMMIT survives while UseRECONNECT returns to true. The server
// version is untouched.
TEST(IBServerOptions, ClearKeepsTheServerVersion) {
    TIBServerOptions o;
    o.SQLServerVersion = st_Firebird_30;
    o.SQLDialect = 1;
    o.SetDBCharSet("UTF8");
    o.IBCompareOptions()->GenerateCOMMIT = true;
    o.IBCompareOptions()->UseRECONNECT = false;
    FillDatabaseOptions(*o.IBDatabaseOptions());
    o.Clear();
    EXPECT_EQ(o.SQLServerVersion, st_Firebird_30);
    EXPECT_EQ(o.SQLDialect, 3);
    EXPECT_EQ(o.GetDBCharSet(), "");
    EXPECT_TRUE(o.IBCompareOptions()->GenerateCOMMIT);
    EXPECT_TRUE(o.IBCompareOptions()->UseRECONNECT);
    EXPECT_EQ(o.IBDatabaseOptions()->Def(), "");
    EXPECT_EQ(o.IBDatabaseOptions()->PageSize, 0);
}

// The comparer, SQL-exec and engine variants are all used through TIBServerOptions pointers.
// Assign and AssignTo between them copy the shared fields and the nested sets.
TEST(IBServerOptions, AssignCopiesDeeplyAcrossTheVariants) {
    TIBComparerOptions src;
    src.SQLServerVersion = st_Firebird_30;
    src.SQLDialect = 1;
    src.SetDBCharSet("utf8");
    src.IBCompareOptions()->AllowDataTypeConversion = true;
    src.IBDatabaseOptions()->PageSize = 4096;

    TIBSQLExecOptions exec;
    TIBEngineOptions engine;
    TIBServerOptions plain;
    exec.Assign(&src);
    src.AssignTo(&engine);
    plain.Assign(&engine);
    const TIBServerOptions *Copies[] = {&exec, &engine, &plain};
    for (const TIBServerOptions *o : Copies) {
        EXPECT_EQ(o->SQLServerVersion, st_Firebird_30) << o->ClassName();
        EXPECT_EQ(o->SQLDialect, 1) << o->ClassName();
        EXPECT_EQ(o->GetDBCharSet(), "UTF8") << o->ClassName();
        EXPECT_TRUE(o->IBCompareOptions()->AllowDataTypeConversion) << o->ClassName();
        EXPECT_EQ(o->IBDatabaseOptions()->PageSize, 4096) << o->ClassName();
        // Distinct compare-set addresses show the nested sets are copied, not shared.
        EXPECT_NE(o->IBCompareOptions(), src.IBCompareOptions()) << o->ClassName();
    }
    src.IBCompareOptions()->AllowDataTypeConversion = false; // copies are independent
    EXPECT_TRUE(exec.IBCompareOptions()->AllowDataTypeConversion);

    // Self-assignment must leave the values intact rather than clearing them before copying.
    exec.Assign(&exec); // onto itself: unchanged
    EXPECT_EQ(exec.SQLDialect, 1);

    TConnectionOptions con;
    // A connection-options object is not a server-options variant, so both directions throw.
    EXPECT_THROW(exec.Assign(&con), EDbcError);
    EXPECT_THROW(exec.AssignTo(&con), EDbcError);
}

// The setters copy into the set the server options already own instead of adopting the caller's
// pointer. The pointer stays the same, and later edits to the argument do not leak in.
TEST(IBServerOptions, SettingTheOwnedSetsCopiesThem) {
    TIBServerOptions o;
    TIBCompareOptions *ownCompare = o.IBCompareOptions();
    TIBCompareOptions c;
    c.GenerateCOMMIT = true;
    o.SetIBCompareOptions(&c);
    EXPECT_EQ(o.IBCompareOptions(), ownCompare);
    EXPECT_TRUE(o.IBCompareOptions()->GenerateCOMMIT);
    c.GenerateCOMMIT = false;
    EXPECT_TRUE(o.IBCompareOptions()->GenerateCOMMIT);

    TIBDatabaseOptions d;
    d.ODSMajorVersion = 12;
    o.SetIBDatabaseOptions(&d);
    EXPECT_EQ(o.IBDatabaseOptions()->ODSMajorVersion, 12);
    EXPECT_NE(o.IBDatabaseOptions(), &d);
    // A null argument leaves the owned set as it was.
    o.SetIBDatabaseOptions(nullptr); // nothing to copy
    EXPECT_EQ(o.IBDatabaseOptions()->ODSMajorVersion, 12);
}

// Clear brings every switch and the date format back to the constructor defaults, as the Connect
// and DateFormat checks show.
TEST(ScriptOptions, DefaultsClearAndCopy) {
    TScriptOptions s;
    EXPECT_TRUE(s.GenerateScript && s.Connect && s.SQLDialect && s.DBCharSet);
    EXPECT_FALSE(s.LocalSQL);
    s.Connect = false;
    s.DateFormat = "yyyy-mm-dd";
    TScriptOptions t;
    t.Assign(&s);
    EXPECT_FALSE(t.Connect);
    EXPECT_EQ(t.DateFormat, "yyyy-mm-dd");
    t.Clear();
    EXPECT_TRUE(t.Connect);
    EXPECT_EQ(t.DateFormat, "");
}

// -------------------------------------------------------- other servers

TEST(OtherServers, DefaultsAndClear) {
    // Clear returns the version to the default st_MSSQL2000 and resets the collation and both
    // nested sets.
    TMSSQLServerOptions ms;
    EXPECT_EQ(ms.SQLServerVersion, st_MSSQL2000);
    EXPECT_TRUE(ms.MSSQLCompareOptions()->IgnoreSysName);
    EXPECT_FALSE(ms.MSSQLCompareOptions()->IgnoreFileGroup);
    ms.SQLServerVersion = st_MSSQL2017;
    ms.Collation = "Latin1_General_CI_AS";
    ms.MSSQLCompareOptions()->IgnoreSysName = false;
    ms.MSSQLDatabaseOptions()->CompatibilityLevel = 140;
    ms.Clear();
    EXPECT_EQ(ms.SQLServerVersion, st_MSSQL2000);
    EXPECT_EQ(ms.Collation, "");
    EXPECT_TRUE(ms.MSSQLCompareOptions()->IgnoreSysName);
    EXPECT_EQ(ms.MSSQLDatabaseOptions()->CompatibilityLevel, 0);

    TMySQLServerOptions my;
    EXPECT_EQ(my.SQLServerVersion, st_MySQL_5x);
    EXPECT_TRUE(my.MySQLCompareOptions()->CaseSensitiveIdentifiers);

    TASAServerOptions asa;
    EXPECT_EQ(asa.SQLServerVersion, st_ASA9);
    EXPECT_FALSE(asa.ASACompareOptions()->CaseSensitiveIdentifiers);
    EXPECT_TRUE(asa.ASADatabaseOptions()->QuotedIdentifier);
    EXPECT_TRUE(asa.ASADatabaseOptions()->AnsiNull);

    TASEServerOptions ase;
    EXPECT_EQ(ase.SQLServerVersion, st_ASE12);
    EXPECT_TRUE(ase.ASECompareOptions()->CompareDBOptions);
    EXPECT_TRUE(ase.ASEDatabaseOptions()->ASEDBOptions.Empty());

    EXPECT_EQ(TOracleServerOptions().SQLServerVersion, st_Oracle_10x);
    EXPECT_EQ(TPGSQLServerOptions().SQLServerVersion, st_PostgreSQL_8x);
    EXPECT_EQ(TDB2ServerOptions().SQLServerVersion, st_DB2_8x);
}

// ASE Assign copies the compare switches, the option set and the owner into b's own database set.
// The address check proves the set is not shared.
TEST(OtherServers, AssignCopiesTheNestedSets) {
    TASEServerOptions a, b;
    a.ASECompareOptions()->CaseSensitiveIdentifiers = true;
    a.ASEDatabaseOptions()->ASEDBOptions = {aseDdlInTran, aseSingleUser};
    a.ASEDatabaseOptions()->DbOwner = "sa";
    b.Assign(&a);
    EXPECT_TRUE(b.ASECompareOptions()->CaseSensitiveIdentifiers);
    EXPECT_EQ(b.ASEDatabaseOptions()->ASEDBOptions, (TASEDBOptions{aseDdlInTran, aseSingleUser}));
    EXPECT_EQ(b.ASEDatabaseOptions()->DbOwner, "sa");
    EXPECT_NE(b.ASEDatabaseOptions(), a.ASEDatabaseOptions());

    TMySQLServerOptions m1, m2;
    m1.Names = "utf8";
    m1.MySQLCompareOptions()->CaseSensitiveIdentifiers = false;
    m1.AssignTo(&m2);
    EXPECT_EQ(m2.Names, "utf8");
    EXPECT_FALSE(m2.MySQLCompareOptions()->CaseSensitiveIdentifiers);

    TOracleServerOptions ora;
    // Oracle and MySQL options are separate families, so assigning between them throws.
    EXPECT_THROW(ora.Assign(&m1), EDbcError);
}

// AssignSets copies each of the six server sets into the target's own objects.
TEST(OtherServers, TheHolderCopiesAndClearsEverySetWithoutSharingThem) {
    TOtherServerOptionSets from, to;
    from.MSSQLServerOptions->SQLServerVersion = st_MSSQL2017;
    from.MySQLServerOptions->CharSet = "utf8";
    from.ASAServerOptions->ASADatabaseOptions()->DefaultCollation = "1252LATIN1";
    from.ASEServerOptions->ASECompareOptions()->IgnoreFileGroup = true;
    from.OracleServerOptions->SQLServerVersion = st_Oracle_11x;
    from.PGSQLServerOptions->SQLServerVersion = st_PostgreSQL_9x;
    to.AssignSets(from);
    EXPECT_EQ(to.MSSQLServerOptions->SQLServerVersion, st_MSSQL2017);
    EXPECT_EQ(to.MySQLServerOptions->CharSet, "utf8");
    EXPECT_EQ(to.ASAServerOptions->ASADatabaseOptions()->DefaultCollation, "1252LATIN1");
    EXPECT_TRUE(to.ASEServerOptions->ASECompareOptions()->IgnoreFileGroup);
    EXPECT_EQ(to.OracleServerOptions->SQLServerVersion, st_Oracle_11x);
    EXPECT_EQ(to.PGSQLServerOptions->SQLServerVersion, st_PostgreSQL_9x);
    EXPECT_NE(to.MySQLServerOptions.get(), from.MySQLServerOptions.get());

    // ClearSets resets only the target; the source keeps its values, so the sets were never
    // shared.
    to.ClearSets();
    EXPECT_EQ(to.MSSQLServerOptions->SQLServerVersion, st_MSSQL2000);
    EXPECT_EQ(to.MySQLServerOptions->CharSet, "");
    EXPECT_EQ(to.ASAServerOptions->ASADatabaseOptions()->DefaultCollation, "");
    EXPECT_FALSE(to.ASEServerOptions->ASECompareOptions()->IgnoreFileGroup);
    EXPECT_EQ(to.OracleServerOptions->SQLServerVersion, st_Oracle_10x);
    EXPECT_EQ(to.PGSQLServerOptions->SQLServerVersion, st_PostgreSQL_8x);
    EXPECT_EQ(from.MySQLServerOptions->CharSet, "utf8");
}

// Expected is indexed by the enumerator value. The loop therefore relies on the enumeration
// running contiguously from aseAbortTranOnLogFull at 0.
TEST(ASEDatabaseOptions, DBOptionStrInEnumerationOrder) {
    const char *Expected[] = {"abort tran on log full",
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
    for (int i = aseAbortTranOnLogFull; i <= aseUniqueAutoIdentityIndex; ++i)
        EXPECT_EQ(TASEDatabaseOptions::DBOptionStr(static_cast<TASEDBOption>(i)), Expected[i]) << i;
    // This check ties the table length to the enumeration size, so adding an option without its
    // text fails here.
    EXPECT_EQ(aseUniqueAutoIdentityIndex + 1, static_cast<int>(std::size(Expected)));
}

// Each option is written on its own line after "\r\n", in a fixed order: DEFAULT CHARSET comes
// before ENGINE. Numeric options appear only when positive, so AvgRowLength -1 is skipped. A quote
// in COMMENT is escaped with a backslash, unlike the doubled quotes of the InterBase CONNECT text.
TEST(MySQLTableOptions, DefWritesEachSetOptionOnItsOwnLine) {
    TMySQLTableOptions t;
    EXPECT_EQ(t.Def(), "");
    t.Engine = "InnoDB";
    t.DefCharSet = "utf8";
    t.AutoIncrement = 100;
    t.AvgRowLength = -1; // not positive: not written
    t.Comment = "it's";
    t.DataDirectory = "/var/db";
    t.MaxRows = 10;
    t.RowFormat = "DYNAMIC";
    EXPECT_EQ(t.Def(), "\r\nDEFAULT CHARSET=utf8"
                       "\r\nENGINE=InnoDB"
                       "\r\nAUTO_INCREMENT=100"
                       "\r\nCOMMENT='it\\'s'"
                       "\r\nDATA DIRECTORY='/var/db'"
                       "\r\nMAX_ROWS=10"
                       "\r\nROW_FORMAT=DYNAMIC");
    // After Clear no option is set, so Def is empty again.
    t.Clear();
    EXPECT_EQ(t.Def(), "");
}

} // namespace
