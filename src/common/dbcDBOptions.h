// Option sets of servers, connections, comparisons and scripts.
#pragma once

#include <memory>
#include <string>

#include "dbcTypes.h"

// Server generations, oldest first: a feature is decided by comparing the
// configured generation with the first one that has it.
enum TIBSQLServerVersionType {
    st_InterBase_4x,
    st_InterBase_5x,
    st_InterBase_6x,
    st_FireBird_1x,
    st_Yaffil_1x,
    st_FireBird_15,
    st_InterBase_7x,
    st_InterBase_75,
    st_Firebird_20,
    st_Firebird_21,
    st_Firebird_25,
    st_Firebird_30
};
enum TMSSQLServerVersionType {
    st_MSSQL2000,
    st_MSSQL2005,
    st_MSSQL2008,
    st_MSSQL2012,
    st_MSSQL2014,
    st_MSSQL2016,
    st_MSSQL2017
};
enum TMySQLServerVersionType { st_MySQL_3x, st_MySQL_4x, st_MySQL_5x };
enum TASAServerVersionType { st_ASA5, st_ASA6, st_ASA7, st_ASA8, st_ASA9 };
enum TASEServerVersionType { st_ASE12 };
enum TOracleServerVersionType { st_Oracle_7x, st_Oracle_8x, st_Oracle_9x, st_Oracle_10x, st_Oracle_11x };
enum TPGSQLServerVersionType { st_PostgreSQL_7x, st_PostgreSQL_8x, st_PostgreSQL_9x };
enum TDB2ServerVersionType { st_DB2_8x };

// SQL dialect 1 to 3.
using TIBSQLDialectType = int;

// --------------------------------------------------------------- connection

// Where and as whom to connect.
class TConnectionOptions : public TPersistent {
public:
    std::string DatabaseName;
    std::string UserName, Password, RoleName;
    int Port = 0; // 0: none
    std::string HostName;
    bool UseWindowsAuthentication = false;
    std::string ConnectionString;
    TDBCProtocol Protocol = ptTCP;
    std::string ClientLibrary;
    // Run time only: what the attached connection actually uses.
    std::string DBUserName, DBPassword, DBRoleName;

    std::string ClassName() const override { return "TConnectionOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    // Back to the defaults, except that the protocol becomes ptLocal.
    void Clear();
};

// ---------------------------------------------------------- Firebird family

// Compare switches of the Firebird/InterBase comparer.
class TIBCompareOptions : public TPersistent {
public:
    bool DbCharsetCompare = false;
    bool FldCharsetCompare = false;
    TUpdateDescriptionType UpdateDescriptionMode = udSysTables;
    bool ModifySystemTables = false;
    bool GenerateCOMMIT = false;
    bool UseRECONNECT = true;
    bool AllowDataTypeConversion = false;
    bool UpdateFieldPosition = true;
    bool ExtractOnlyComparedObjects = true;
    bool IgnoreVORObjects = true;

    std::string ClassName() const override { return "TIBCompareOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    // Restores the defaults; ModifySystemTables, GenerateCOMMIT and
    // AllowDataTypeConversion are left as they are.
    void Clear();
};

// Facts about the attached database, filled by the connection.
class TIBDatabaseOptions : public TPersistent {
public:
    std::string ServerVersion;
    std::string ServerImplementation;
    int DBImplementationNo = 0;
    int DBImplementationClass = 0;
    int ODSMajorVersion = 0;
    int ODSMinorVersion = 0;
    int PageSize = 0;
    int ForcedWrites = 0;
    int SweepInterval = 0;
    int ReadOnly = 0;
    int NumBuffers = 0;
    int DBSQLDialect = 0;

    std::string ClassName() const override { return "TIBDatabaseOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
    // A comment that describes the database; empty when nothing is known.
    std::string Def() const;
};

// Options of the Firebird/InterBase family: dialect, default character set,
// server generation, compare switches and the facts of the attached database.
class TIBServerOptions : public TPersistent {
public:
    TIBSQLServerVersionType SQLServerVersion = st_FireBird_15;
    TIBSQLDialectType SQLDialect = 3;

    TIBServerOptions();
    TIBServerOptions(const TIBServerOptions &Other);
    TIBServerOptions &operator=(const TIBServerOptions &Other);
    ~TIBServerOptions() override;

    std::string ClassName() const override { return "TIBServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    // Back to the defaults; the server generation is kept.
    void Clear();

    const std::string &GetDBCharSet() const { return fDBCharSet; }
    // Stores the value upper-cased.
    void SetDBCharSet(const std::string &Value);

    TIBCompareOptions *IBCompareOptions() const { return fIBCompareOptions.get(); }
    // Copies Value into the owned set.
    void SetIBCompareOptions(const TIBCompareOptions *Value);
    TIBDatabaseOptions *IBDatabaseOptions() const { return fIBDatabaseOptions.get(); }
    // Copies Value into the owned set.
    void SetIBDatabaseOptions(const TIBDatabaseOptions *Value);

    // True when the on-disk structure is version 10 or later (taken from the
    // attached database when known, else from the server generation).
    bool ODS_GE10() const;
    // "SET NAMES <charset>", or empty for no or NONE character set.
    std::string DBCharSetDef() const;
    // "SET SQL DIALECT 3", or empty for dialects 1 and 2.
    std::string SQLDialectDef() const;
    // The CONNECT statement (without terminator), or empty without a database.
    std::string ConnectDatabaseDef(const TConnectionOptions *aConnectionOptions) const;
    // The CREATE DATABASE statement (without terminator), or empty without a database.
    std::string CreateDatabaseDef(const TConnectionOptions *aConnectionOptions) const;
    std::string DBInfoDef() const;
    // Description comment, then SET NAMES, SET SQL DIALECT and CONNECT lines.
    std::string ConnectHeaderDef(const TConnectionOptions *aConnectionOptions) const;
    // Reads the name=value lines of a database parameter list (USER_NAME,
    // PASSWORD, SQL_ROLE_NAME, LC_CTYPE) into cleared connection options and
    // this set's character set.
    void ExtractDatabaseParams(const TStringList *aParams, TConnectionOptions *aConnectionOptions);

private:
    std::string fDBCharSet;
    std::unique_ptr<TIBCompareOptions> fIBCompareOptions;
    std::unique_ptr<TIBDatabaseOptions> fIBDatabaseOptions;
};

// The settings of a connection: SQLDialect, SQLServerVersion, DBCharSet.
class TIBEngineOptions : public TIBServerOptions {
public:
    std::string ClassName() const override { return "TIBEngineOptions"; }
};

// The settings of the comparer: SQLServerVersion, IBCompareOptions.
class TIBComparerOptions : public TIBServerOptions {
public:
    std::string ClassName() const override { return "TIBComparerOptions"; }
};

// The settings of an executor: SQLServerVersion, IBCompareOptions.
class TIBSQLExecOptions : public TIBServerOptions {
public:
    std::string ClassName() const override { return "TIBSQLExecOptions"; }
};

// The settings of the table data comparer: SQLDialect, SQLServerVersion.
class TIBTableDataComparerOptions : public TIBServerOptions {
public:
    std::string ClassName() const override { return "TIBTableDataComparerOptions"; }
};

// How the table data comparer writes its script.
class TScriptOptions : public TPersistent {
public:
    bool GenerateScript = true;
    bool Connect = true;
    bool SQLDialect = true;
    bool DBCharSet = true;
    bool LocalSQL = false;
    std::string FloatFormat, DateFormat, TimeFormat, DateTimeFormat;

    std::string ClassName() const override { return "TScriptOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

// ------------------------------------------------------------ other servers
// Carried beside the Firebird set and copied with it.

class TMSSQLCompareOptions : public TPersistent {
public:
    bool IgnoreFileGroup = false;
    bool IgnoreSysName = true;
    bool CaseSensitiveIdentifiers = false;
    bool UpdateColumnPosition = false;

    std::string ClassName() const override { return "TMSSQLCompareOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

class TMSSQLDatabaseOptions : public TPersistent {
public:
    std::string Collation;
    bool AnsiNullDefault = false, AnsiNullsEnabled = false, QuotedIdentifiersEnabled = false,
         RecursiveTriggersEnabled = false;
    int Version = 0, CompatibilityLevel = 0;

    std::string ClassName() const override { return "TMSSQLDatabaseOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

class TMSSQLServerOptions : public TPersistent {
public:
    TMSSQLServerVersionType SQLServerVersion = st_MSSQL2000;
    std::string Collation;
    std::string DBCharSet;

    TMSSQLServerOptions();
    TMSSQLServerOptions(const TMSSQLServerOptions &Other);
    TMSSQLServerOptions &operator=(const TMSSQLServerOptions &Other);
    ~TMSSQLServerOptions() override;

    std::string ClassName() const override { return "TMSSQLServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();

    TMSSQLCompareOptions *MSSQLCompareOptions() const { return fMSSQLCompareOptions.get(); }
    void SetMSSQLCompareOptions(const TMSSQLCompareOptions *Value);
    // Run time only.
    TMSSQLDatabaseOptions *MSSQLDatabaseOptions() const { return fMSSQLDatabaseOptions.get(); }
    void SetMSSQLDatabaseOptions(const TMSSQLDatabaseOptions *Value);

private:
    std::unique_ptr<TMSSQLCompareOptions> fMSSQLCompareOptions;
    std::unique_ptr<TMSSQLDatabaseOptions> fMSSQLDatabaseOptions;
};

class TMySQLCompareOptions : public TPersistent {
public:
    bool CaseSensitiveIdentifiers = true;

    std::string ClassName() const override { return "TMySQLCompareOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

class TMySQLServerOptions : public TPersistent {
public:
    TMySQLServerVersionType SQLServerVersion = st_MySQL_5x;
    std::string CharSet, Names;

    TMySQLServerOptions();
    TMySQLServerOptions(const TMySQLServerOptions &Other);
    TMySQLServerOptions &operator=(const TMySQLServerOptions &Other);
    ~TMySQLServerOptions() override;

    std::string ClassName() const override { return "TMySQLServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();

    TMySQLCompareOptions *MySQLCompareOptions() const { return fMySQLCompareOptions.get(); }
    void SetMySQLCompareOptions(const TMySQLCompareOptions *Value);

private:
    std::unique_ptr<TMySQLCompareOptions> fMySQLCompareOptions;
};

class TASACompareOptions : public TPersistent {
public:
    bool CaseSensitiveIdentifiers = false;

    std::string ClassName() const override { return "TASACompareOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

class TASADatabaseOptions : public TPersistent {
public:
    bool QuotedIdentifier = true;
    bool AnsiNull = true;
    std::string DefaultCollation;
    int Statistics = 0;
    std::string Date_Order;

    std::string ClassName() const override { return "TASADatabaseOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

class TASAServerOptions : public TPersistent {
public:
    TASAServerVersionType SQLServerVersion = st_ASA9;

    TASAServerOptions();
    TASAServerOptions(const TASAServerOptions &Other);
    TASAServerOptions &operator=(const TASAServerOptions &Other);
    ~TASAServerOptions() override;

    std::string ClassName() const override { return "TASAServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();

    TASACompareOptions *ASACompareOptions() const { return fASACompareOptions.get(); }
    void SetASACompareOptions(const TASACompareOptions *Value);
    // Run time only.
    TASADatabaseOptions *ASADatabaseOptions() const { return fASADatabaseOptions.get(); }
    void SetASADatabaseOptions(const TASADatabaseOptions *Value);

private:
    std::unique_ptr<TASACompareOptions> fASACompareOptions;
    std::unique_ptr<TASADatabaseOptions> fASADatabaseOptions;
};

class TASECompareOptions : public TPersistent {
public:
    bool IgnoreFileGroup = false;
    bool IgnoreSysName = true;
    bool CaseSensitiveIdentifiers = false;
    bool CompareDBOptions = true;

    std::string ClassName() const override { return "TASECompareOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

// Database options of a Sybase ASE database, in the server's order.
enum TASEDBOption {
    aseAbortTranOnLogFull,
    aseAllowNullsByDefault,
    aseAsyncLogService,
    aseAutoIdentity,
    aseDboUseOnly,
    aseDdlInTran,
    aseDisableAliasAccess,
    aseIdentityInNonuniqueIndex,
    aseNoChkptOnRecovery,
    aseNoFreeSpaceAcctg,
    aseReadOnly,
    aseSelectIntoBulkcopyPllsort,
    aseSingleUser,
    aseTruncLogOnChkpt,
    aseUniqueAutoIdentityIndex
};
using TASEDBOptions = TSet<TASEDBOption>;

class TASEDatabaseOptions : public TPersistent {
public:
    std::string Collation, ServerVersion, DbOptions, Db_Size, DbOwner, DbCreated;
    bool AnsiNullDefault = false, AnsiNullsEnabled = false, QuotedIdentifiersEnabled = false,
         RecursiveTriggersEnabled = false;
    int Version = 0, DbSize = 0, LogSize = 0;
    TASEDBOptions ASEDBOptions;

    std::string ClassName() const override { return "TASEDatabaseOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
    // The option's name in the server's words ("abort tran on log full").
    static std::string DBOptionStr(TASEDBOption Option);
};

class TASEServerOptions : public TPersistent {
public:
    TASEServerVersionType SQLServerVersion = st_ASE12;

    TASEServerOptions();
    TASEServerOptions(const TASEServerOptions &Other);
    TASEServerOptions &operator=(const TASEServerOptions &Other);
    ~TASEServerOptions() override;

    std::string ClassName() const override { return "TASEServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();

    TASECompareOptions *ASECompareOptions() const { return fASECompareOptions.get(); }
    void SetASECompareOptions(const TASECompareOptions *Value);
    // Run time only.
    TASEDatabaseOptions *ASEDatabaseOptions() const { return fASEDatabaseOptions.get(); }
    void SetASEDatabaseOptions(const TASEDatabaseOptions *Value);

private:
    std::unique_ptr<TASECompareOptions> fASECompareOptions;
    std::unique_ptr<TASEDatabaseOptions> fASEDatabaseOptions;
};

class TOracleServerOptions : public TPersistent {
public:
    TOracleServerVersionType SQLServerVersion = st_Oracle_10x;

    std::string ClassName() const override { return "TOracleServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

class TPGSQLServerOptions : public TPersistent {
public:
    TPGSQLServerVersionType SQLServerVersion = st_PostgreSQL_8x;

    std::string ClassName() const override { return "TPGSQLServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

class TDB2ServerOptions : public TPersistent {
public:
    TDB2ServerVersionType SQLServerVersion = st_DB2_8x;

    std::string ClassName() const override { return "TDB2ServerOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
};

// The option sets of the other server families, one of each, owned side by
// side. Components that carry them derive from this holder, so every one of
// them offers the same members (MSSQLServerOptions, MySQLServerOptions, ...).
class TOtherServerOptionSets {
public:
    std::unique_ptr<TMSSQLServerOptions> MSSQLServerOptions;
    std::unique_ptr<TMySQLServerOptions> MySQLServerOptions;
    std::unique_ptr<TASAServerOptions> ASAServerOptions;
    std::unique_ptr<TASEServerOptions> ASEServerOptions;
    std::unique_ptr<TOracleServerOptions> OracleServerOptions;
    std::unique_ptr<TPGSQLServerOptions> PGSQLServerOptions;
    std::unique_ptr<TDB2ServerOptions> DB2ServerOptions;

    TOtherServerOptionSets();
    TOtherServerOptionSets(const TOtherServerOptionSets &) = delete;
    TOtherServerOptionSets &operator=(const TOtherServerOptionSets &) = delete;
    ~TOtherServerOptionSets();

    // Copies every set of Source into this holder's own sets.
    void AssignSets(const TOtherServerOptionSets &Source);
    // Restores every set's defaults.
    void ClearSets();
};

// Table options of a MySQL table.
class TMySQLTableOptions : public TPersistent {
public:
    std::string DefCharSet;
    std::string Engine;
    int AutoIncrement = 0;
    int AvgRowLength = 0;
    int CheckSum = 0;
    std::string DefCollate;
    std::string Comment;
    std::string Connection;
    std::string DataDirectory;
    int DelayKeyWrite = 0;
    std::string IndexDirectory;
    std::string InsertMethod;
    int KeyBlockSize = 0;
    int MaxRows = 0;
    int MinRows = 0;
    std::string PackKeys;
    std::string Password;
    std::string RowFormat;
    std::string RaidType;
    std::string Union;

    std::string ClassName() const override { return "TMySQLTableOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    void Clear();
    // Each option that is set as a line break followed by its clause.
    std::string Def() const;
};
