// The engine's shared vocabulary: database, object, statement and operation
// kinds, the sets built on them, the event signatures, the encoding selector
// and the small text routines shared by every object kind.
// Members are in declared order: several parts store or compare ordinals.
#pragma once

#include <functional>
#include <string>

#include "dbcClasses.h"

enum TDatabaseType {
    dbAbstract,
    dbInterBase,
    dbSybaseASA,
    dbMySQL,
    dbOracle,
    dbMSSQL,
    dbPostgreSQL,
    dbDB2,
    dbSybaseASE,
    dbPervasiveSQL,
    dbMSAccess,
    dbParadox,
    dbDBASE,
    dbCustomOLEDB
};

enum TconnectionType {
    cnAbstract,
    cnIBX,
    cnFIB,
    cnIBO,
    cnADO,
    cnZEOS,
    cnBDE,
    cnDBX,
    cnAnyDAC,
    cnUIB,
    cnODAC,
    cnSAVCL,
    cnMyDAC,
    cnPostgresDAC,
    cnIBDAC,
    cnFireDAC
};

enum TDBCProtocol { ptTCP, ptSPX, ptNamedPipe, ptLocal };

enum TCmpObjType {
    coDomain,
    coFunction,
    coGenerator,
    coException,
    coTable,
    coView,
    coProcedure,
    coTrigger,
    coIndex,
    coRole,
    coGrant,
    coRoleGrant,
    coUserGrant,
    coObjGrant,
    coPrimaryKey,
    coForeignKey,
    coUnique,
    coCheck,
    coRule,
    coDefault,
    coCtrDefault,
    coPackage,
    coDescription
};

enum TCompareRoleType { crUnknownRole, crMasterRole, crTargetRole };

enum TExtractFromType { efUnknown, efDatabase, efScript };

enum TStatType {
    stConnect,
    stReconnect,
    stCreateDb,
    stSet,
    stSetBlobFile,
    st_Commit,
    stStatement,
    stComment,
    stProcedure,
    stTrigger,
    stSetNames,
    stCharSet,
    stSqlDialect,
    stDescription,
    stSelect,
    stInsert,
    stUpdate,
    stDelete,
    stExecuteBlock,
    stPackage
};

enum TDbOperation {
    odbUnknown,
    odbCreate,
    odbAlter,
    odbDrop,
    odbEmpty,
    odbRestore,
    odbEmptyCreate,
    odbEmptyDrop,
    odbSet,
    odbCommit,
    odbComment,
    odbDescription,
    odbInsert,
    odbUpdate,
    odbDelete
};

enum TParamInOutType { ioUnknown, ioIn, ioOut, ioInout, ioVariadic };

enum TTblOnCommit { tocUnknown, tocDelete, tocPreserve };

enum TUpdateDescriptionType { udSysTables, udDescribe, udComment };

enum TIdentQuoteType { iqAutoQuote, iqNoneQuote, iqSingleQuote, iqDoubleQuote, iqBrackQuote };

enum TdbcEncode { encDefault, encANSI, encUnicode, encUTF8, encUTF7 };

enum TOracleDataType { odUnknown, odSimple, odObject, odVArray, odAsTable, odIsTable };

enum TMySQLProcOptions {
    mpLanguageSql,
    mpDeterministic,
    mpNotDeterministic,
    mpContainsSql,
    mpNoSql,
    mpReadsSqlData,
    mpModifiesSqlData,
    mpSqlSecurityDefiner,
    mpSqlSecurityInvoker
};

enum TASASQLDialect { asaSybaseSQL, asaTransactSQL };

// Only the first eight are Firebird privileges.
enum TGrantPrivilege {
    gntAll,
    gntInsert,
    gntUpdate,
    gntDelete,
    gntSelect,
    gntExecute,
    gntReferences,
    gntConnect,
    gntAlter,
    gntCreateDatabaseLink,
    gntCreateSequence,
    gntCreateSession,
    gntCreateTrigger,
    gntCreateProcedure,
    gntCreateType,
    gntCreateSynonym,
    gntCreatePublicSynonym,
    gntDropSynonym,
    gntDropPublicSynonym,
    gntCreateTable,
    gntCreateView,
    gntCreateIndexType,
    gntCreateRule,
    gntCreateDefault,
    gntCreateFunction,
    gntCreateDatabase,
    gntBackupDatabase,
    gntBackupLog,
    gntDumpDatabase,
    gntDumpTransaction,
    gntViewAnyDatabase,
    gntTruncateTable,
    gntUpdateStatistics,
    gntDeleteStatistics,
    gntUnlimitedTableSpace,
    gntDropTable,
    gntDropView,
    gntDropTrigger,
    gntDropProcedure,
    gntDropSequence,
    gntDropType,
    gntDropIndexType,
    gntForceAnyTransaction
};

// Every kind of metadata object and of object list. The members from
// dboPrkList on name lists (display nodes); dboDepend is a dependency link.
enum TDbObject {
    dboUnknown,
    dboTable,
    dboProcedure,
    dboTrigger,
    dboFunction,
    dboException,
    dboIndex,
    dboDomain,
    dboView,
    dboGenerator,
    dboEvent,
    dboField,
    dboParam,
    dboDatabase,
    dboBlobFilter,
    dboCollation,
    dboConstraint,
    dboPKey,
    dboFKey,
    dboUnique,
    dboCheck,
    dboReferences,
    dboCtrDefault,
    dboRole,
    dboGrant,
    dboRule,
    dboDefault,
    dboPackage,
    dboPackageBody,
    dboPublication,
    dboSchema,
    dboOperator,
    dboOperatorClass,
    dboConversion,
    dboUser,
    dboUserGroup,
    dboValidation,
    dboExprIndex,
    dboCount,
    dboComputed,
    dboDepend,
    dboPrkList,
    dboFrkList,
    dboUnqList,
    dboChkList,
    dboDefList,
    dboRefList,
    dboIdxList,
    dboExcList,
    dboRolList,
    dboGntList,
    dboCdfList,
    dboPrcList,
    dboTrgList,
    dboFncList,
    dboRulList,
    dboGnrList,
    dboPkgList,
    dboDmnList,
    dboViwList,
    dboFldList,
    dboTblLIst,
    dboPblList,
    dboOprList,
    dboOpcList,
    dboCnvList,
    dboEvtList,
    dboUseInList,
    dboUseOfList
};

using TDatabaseSetType = TSet<TDatabaseType>;
using TConnectionSetType = TSet<TconnectionType>;
using TCmpObjSetType = TSet<TCmpObjType>;
using TGrantPrivilegeSet = TSet<TGrantPrivilege>;
using TMySqlProcOptionsSet = TSet<TMySQLProcOptions>;

// All 23 object groups (bit mask 8388607): the default of every
// CompareObjects and ExtractObjects property.
inline constexpr TCmpObjSetType AllCmpObjects = TCmpObjSetType::Range(coDomain, coDescription);

// ------------------------------------------------------------------ events

class TDbObj;
class TStatement;
class TParam;

using TProgressUpdateEvent = std::function<void(TObject *Sender, int Value, int MaxValue)>;
using TProgressUpdateExEvent =
    std::function<void(TObject *Sender, bool Detailed, const std::string &aText, int Value, int MaxValue)>;
using TLogNextLineEvent = std::function<void(TObject *Sender, const std::string &LogText)>;
using TErrorMessageEvent = std::function<void(TObject *Sender, const std::string &ErrText)>;
using TLoadScriptEvent =
    std::function<void(TObject *Sender, const std::string &FileName, TStringList *aScript, bool &Loaded)>;
using TAddStatementEvent = std::function<void(
    TObject *Sender, const std::string &aText, TStatType aTyp, const std::string &aObjName,
    TDbObject aObjType, TDbOperation aOperation, const std::string &aOwnName, TObject *&Statement)>;
using TStatementExecuteEvent = std::function<void(TObject *Sender, int index)>;
using TStatementCreateEvent = std::function<void(TObject *Sender, TStatement *&Statement)>;
using TStatementAddEvent = std::function<void(TStatement *st, bool &Accept)>;
using TGetParamValueEvent = std::function<void(TObject *Sender, TParam *Param)>;
using TAcceptObjEvent =
    std::function<void(TObject *Sender, const std::string &aObjName, TDbObject aObjType, bool &Accept)>;
using TAccept_ObjEvent = std::function<void(TObject *Sender, TDbObj *aObj, bool &Accept)>;

// -------------------------------------------------------- copy helpers

// Assign of an option class: copies Source when it is of Self's class (or
// derived from it); any other class goes the base way, which fails for
// unrelated classes.
template <class T> void dbcAssignSameClass(T &Self, const TPersistent *Source) {
    if (auto Same = dynamic_cast<const T *>(Source)) {
        if (Same != &Self)
            Self = *Same;
        return;
    }
    Self.TPersistent::Assign(Source);
}

// AssignTo of an option class: the reverse direction of dbcAssignSameClass.
template <class T> void dbcAssignToSameClass(const T &Self, TPersistent *Dest) {
    if (auto Same = dynamic_cast<T *>(Dest)) {
        if (Same != &Self)
            *Same = Self;
        return;
    }
    Self.TPersistent::AssignTo(Dest);
}

// -------------------------------------------------------- option records

// Storage clause of an Oracle table or index.
class TTableSpace : public TPersistent {
public:
    int PctFree = 0, PctUsed = 0, IniTrans = 0, MaxTrans = 0;
    std::string Storage, Cache;

    std::string ClassName() const override { return "TTableSpace"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    std::string Def() const;
    void Clear();
    bool IsEmpty() const;
    // Keeps only what ATblSpace changes: each value that differs from this
    // one's is taken over, each equal one is cleared, so Def renders the change.
    void AssignDiffs(const TTableSpace *ATblSpace);
};

// Directives of an Oracle object type.
class TTypeDirective : public TPersistent {
public:
    bool NotInstantiable = false, NotFinal = false, Final = false, Instantiable = false, Overriding = false;

    std::string ClassName() const override { return "TTypeDirective"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    std::string Def() const;
};

// WITH options of a SQL Server index.
class TIndexOptions : public TPersistent {
public:
    bool PadIndex = false;
    int FillFactor = 0;
    bool IgnoreDupKey = false, StatisticsNorecompute = false, AllowRowLocks = false, AllowPageLocks = false,
         SortInTempDb = false, DropExisting = false, Online = false;
    int MaxDop = 0;
    std::string Using;

    std::string ClassName() const override { return "TIndexOptions"; }
    void Assign(const TPersistent *Source) override;
    void AssignTo(TPersistent *Dest) const override;
    std::string Def() const;
};

// -------------------------------------------------------- encoding selector

// Text-to-bytes encodings of script text. The engine's text is UTF-8; ANSI is
// the installation's AnsiCodePage setting.
class TdbcEncoding {
public:
    // iconv name of the selected encoding ("CP1251", "UTF-16LE", "UTF-8", "UTF-7").
    static std::string dbcGetEncoding(TdbcEncode aEncode);
    // The bytes of the UTF-8 text in the selected encoding, without a byte-order mark.
    static std::string dbcGetBytes(const std::string &aValue, TdbcEncode aEncode);
    // Frees the cached encodings (kept for symmetry with hosts that call it at exit).
    static void FreeEncodings();
};

// -------------------------------------------------------- shared routines

// Statement terminator of a server family: ";" + CR LF, or CR LF "go" CR LF
// (Sybase) or CR LF "GO" CR LF (SQL Server).
std::string DefaultTermString(TDatabaseType DatabaseType);
// A string literal in single quotes, escaped as the server family needs.
std::string QuoteStrLiteral(const std::string &Text, TDatabaseType DatabaseType);
std::string SchemaQualifiedName(const std::string &Schema, const std::string &Name);
// Constraint objects of every kind (keys, checks, references, column defaults).
bool IsConstraintKind(TDbObject aKind);
// True when Text is a whole decimal integer; Value is set then.
bool TryParseInt(const std::string &Text, int &Value);
