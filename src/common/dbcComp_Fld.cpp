/*
 * Turns Firebird system-table type codes into a TFldData's type fields, drops character sets and
 * collations that are only the defaults, and builds the DDL type text for each server kind.
 * Reading code maps a code with FldTypeFromIbType, then refines it with ApplyExactNumerics and
 * GetCharsetCollation. Def calls TypeDef, which hands off to one builder per DatabaseType, and the
 * InterBase builder adds defaults, NOT NULL, CHECK and COLLATE around FieldTypeDef. Domain-based
 * records look their domain up by DomainName in the container's Dmn list. The column steps build
 * ALTER TABLE ADD/DROP texts and, before a drop or create, handle the objects that depend on the
 * column.
 */
#include "dbcComp_Fld.h"

#include <algorithm>
#include <array>

#include "dbcComp_Dmn.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

// ------------------------------------------------------------ type names

namespace {
// In the order of TDBFieldType.
const std::array<std::string, DBFieldTypeCount> FieldTypeNames = {
    "? DataType",
    "INTEGER",
    "BIGINT",
    "FLOAT",
    "DOUBLE PRECISION",
    "FLOAT4",
    "FLOAT8",
    "TINYINT",
    "REAL",
    "DOUBLE",
    "NUMBER",
    "LONG",
    "LONG RAW",
    "VARCHAR",
    "CHAR",
    "LONG VARCHAR",
    "VARCHAR2",
    "DATE",
    "TIME",
    "TIMESTAMP",
    "TIME",
    "TIMESTAMP",
    "SMALLDATETIME",
    "GRAPHIC",
    "VARGRAPHIC",
    "Geometry",
    "Point",
    "Curve",
    "LineString",
    "Surface",
    "Polygon",
    "GeometryCollection",
    "MultiPoint",
    "MultiCurve",
    "MultiLineString",
    "MultiSurface",
    "MultiPolygon",
    "BLOB",
    "CLOB",
    "DBCLOB",
    "BINARY",
    "LONG BINARY",
    "NUMERIC",
    "DECIMAL",
    "TEXT",
    "NCHAR",
    "NVARCHAR",
    "NVARCHAR2",
    "NTEXT",
    "NCLOB",
    "SMALLINT",
    "QUAD",
    "CSTRING",
    "NATIONAL CHAR",
    "RAW",
    "ROWID",
    "UROWID",
    "MEDIUMINT",
    "YEAR",
    "DATETIME",
    "TINYBLOB",
    "MEDIUMBLOB",
    "LONGBLOB",
    "TINYTEXT",
    "MEDIUMTEXT",
    "LONGTEXT",
    "ENUM",
    "SET",
    "BIT",
    "VARBIT",
    "MONEY",
    "SMALLMONEY",
    "GUID",
    "VARBINARY",
    "IMAGE",
    "BFILE",
    "UNIQUEIDENTIFIER",
    "SYSNAME",
    "SQL_VARIANT",
    "CURSOR",
    "CURSOR VARYING",
    "TABLE",
    "XML",
    "INTERVAL YEAR TO MONTH",
    "INTERVAL DAY TO SECOND",
    "SERIAL",
    "BIGSERIAL",
    "BYTEA",
    "INTERVAL",
    "INT2",
    "INT4",
    "INT8",
    "OID",
    "BOOLEAN",
    "",
};

// Linear search of the list; an empty list yields false.
bool IsOneOf(TDBFieldType t, std::initializer_list<TDBFieldType> types) {
    return std::find(types.begin(), types.end(), t) != types.end();
}

// Only these four count here; text blobs and domain-based types are settled in IsCharType.
bool IsCharacterKind(TDBFieldType t) {
    return IsOneOf(t, {iftVarchar, iftChar, iftNChar, iftCstring});
}

// Largest precision a scaled storage type holds.
int MaxPrecisionOfStorage(int aStorageCode) {
    // Any other code yields 0. ApplyExactNumerics reaches the clamp only with the four listed
    // codes, and its scale-only rule keeps the current Precision when this returns 0.
    switch (aStorageCode) {
    case ibtSmallInt:
        return 4;
    case ibtInteger:
        return 9;
    case ibtBigInt:
        return 18;
    case ibtDouble:
        return 15;
    default:
        return 0;
    }
}

// Bounds {1,5} and {0,3} give " [1:5, 0:3]"; an empty vector gives an empty string, with no
// brackets.
std::string ArrayDimensionsDef(const std::vector<TDbArrayBound> &aBounds) {
    std::string s;
    for (const TDbArrayBound &b : aBounds)
        s += (s.empty() ? "" : ", ") + IntToStr(b.LowerBound) + ":" + IntToStr(b.UpperBound);
    return s.empty() ? s : " [" + s + "]";
}

// The dependent kinds that DoBeforeDrop drops outright when a column goes.
bool IsIndexConstraintOrPublication(TDbObject k) {
    return k == dboIndex || k == dboExprIndex || k == dboPublication || IsConstraintKind(k);
}

// (15,2) gives "(15,2)"; a scale of 0 drops the comma part, so (15,0) gives "(15)".
std::string PrecisionScaleDef(int aPrecision, int aScale) {
    return "(" + IntToStr(aPrecision) + (aScale != 0 ? "," + IntToStr(aScale) : std::string()) + ")";
}
} // namespace

// at() throws std::out_of_range for a value past the table; iftDomain reads the final empty entry.
const std::string &DBFieldTypeName(TDBFieldType aType) {
    return FieldTypeNames.at(aType);
}

// Both boolean codes map to iftBoolean; any code not listed yields iftUnknown.
TDBFieldType FldTypeFromIbType(int IbType, int aSQLDialect) {
    switch (IbType) {
    case ibtSmallInt:
        return iftSmallInt;
    case ibtInteger:
        return iftInteger;
    case ibtQuad:
        return iftQuad;
    case ibtFloat:
        return iftFloat;
    case ibtDate:
        return iftDate;
    case ibtTime:
        return iftTime;
    case ibtChar:
        return iftChar;
    case ibtBigInt:
        return iftBigInt;
    case ibtBoolean:
    case ibtBooleanAlt:
        return iftBoolean;
    case ibtDouble:
        return iftDoublePrecision;
    case ibtTimeStamp:
        // Only dialect 3 gives TIMESTAMP; every other dialect value gives iftDate.
        return aSQLDialect == 3 ? iftTimeStamp : iftDate;
    case ibtVarchar:
        return iftVarchar;
    case ibtCstring:
        return iftCstring;
    case ibtBlob:
        return iftBlob;
    default:
        return iftUnknown;
    }
}

// ================================================================ TFldData

TFldData::TFldData(TCustomObjs *aObjs) : TDbObj(aObjs), SeqData(std::make_unique<TGnrData>(aObjs)) {
    // SeqData is created with the record, so DB2TypeDef can dereference it without a check.
    ObjType = dboField;
}

TFldData::~TFldData() = default;

// ------------------------------------------------------------- context

bool TFldData::FldCharsetCompare() const {
    // Without server options the character set clauses are treated as not compared.
    TIBServerOptions *o = IBserverOptions();
    return o && o->IBCompareOptions()->FldCharsetCompare;
}

std::string TFldData::DBCharSet() const {
    TIBServerOptions *o = IBserverOptions();
    // Without server options this is empty, and GetCharsetCollation then treats "NONE" as the
    // default.
    return o ? o->GetDBCharSet() : std::string();
}

bool TFldData::IsProcedureParam() const {
    // True for a record that is itself a parameter, or for any record whose owner is a procedure.
    return ObjType == dboParam || (OwnObj && OwnObj->ObjType == dboProcedure);
}

bool TFldData::OwnedByFunction() const {
    return OwnObj && OwnObj->ObjType == dboFunction;
}

// Unlike DmnData, this looks up DomainName whatever FieldType is, so a TYPE OF or other named
// domain still finds its default.
TFldData *TFldData::NamedDomainFldData() const {
    if (DomainName.empty() || !Objs)
        return nullptr;
    auto *dmn = dynamic_cast<TDmnData *>(TObjs::Find(Objs->Dmn, DomainName));
    // nullptr when the name is not found or the found object is not a TDmnData.
    return dmn ? dmn->fData.get() : nullptr;
}

std::string TFldData::NamedDomainDefault() const {
    TFldData *d = NamedDomainFldData();
    // Empty when no domain is found, so any non-empty default of the field counts as its own.
    return d ? d->GetDefValue() : std::string();
}

TDbObj *TFldData::DmnData() const {
    // Only a type that is iftDomain resolves to a domain here.
    if (FieldType != iftDomain || DomainName.empty() || !Objs)
        return nullptr;
    return TObjs::Find(Objs->Dmn, DomainName);
}

TFldData *TFldData::DomainFldData() const {
    auto *dmn = dynamic_cast<TDmnData *>(DmnData());
    return dmn ? dmn->fData.get() : nullptr;
}

// ------------------------------------------------------------- reading

std::string TFldData::GetDefValue() const {
    const std::string &d = fDefValue;
    // A value stored as "abc" in double quotes is unwrapped to abc and re-quoted as an InterBase
    // literal; a lone double-quote character is shorter than 2 and passes through unchanged.
    if (d.size() >= 2 && d.front() == '"' && d.back() == '"')
        return QuoteStrLiteral(d.substr(1, d.size() - 2), dbInterBase);
    return d;
}

TDBFieldType TFldData::FldTypeFromIbType(int IbType) const {
    return ::FldTypeFromIbType(IbType, SQLDialect());
}

void TFldData::ApplyExactNumerics(int aStorageCode, int aSubType, bool aHasPrecisionColumn, int aPrecision,
                                  bool aScaleIsNull, int aStoredScale) {
    TIBServerOptions *o = IBserverOptions();
    // Without server options BIGINT is taken as a scaled storage type too.
    const bool bigIntScaled = o ? o->ODS_GE10() : true;
    const bool scaledStorage = aStorageCode == ibtSmallInt || aStorageCode == ibtInteger ||
                               aStorageCode == ibtDouble || (bigIntScaled && aStorageCode == ibtBigInt);

    if (aHasPrecisionColumn) {
        Precision = aPrecision;
        // Example: storage ibtInteger, subtype 2, precision 12, stored scale -2 gives DECIMAL with
        // Precision min(12,9)=9 and Scale 2; NumericFieldType keeps the mapped storage type. The
        // return skips the scale-only rule below.
        if (scaledStorage && aPrecision > 0) {
            const int clamped = std::min(aPrecision, MaxPrecisionOfStorage(aStorageCode));
            NumericFieldType = FieldType;
            if (aSubType == 1 || aSubType == 2) {
                FieldType = aSubType == 1 ? iftNumeric : iftDecimal;
                Precision = clamped;
                Scale = -aStoredScale;
                return;
            }
        }
    } else
        Precision = 0;

    // Scale-only rule, for servers without a precision column or subtypes other than 1 or 2:
    // SMALLINT with stored scale -2 and subtype 0 becomes NUMERIC(4,2). A null or non-negative
    // scale leaves every field as it is.
    if (!aScaleIsNull && aStoredScale < 0) {
        if (int p = MaxPrecisionOfStorage(aStorageCode))
            Precision = p;
        Scale = -aStoredScale;
        // Other subtypes keep the storage type but still receive precision and scale.
        if (aSubType == 0) {
            NumericFieldType = FieldType;
            FieldType = iftNumeric;
        }
    }
}

void TFldData::GetCharsetCollation(int aCharsetID, const std::string &aCharsetName, int aCollationID,
                                   const std::string &aCollationName) {
    // Non-character types do not take the passed character set or collation; only the collation is
    // emptied.
    if (IsCharType()) {
        CharSetID = aCharsetID;
        CharSet = aCharsetName;
        CollationID = aCollationID;
        Collation = aCollationName;
        // A domain-based column's collation counts as default when it matches the domain's;
        // otherwise it counts when it matches DefaultCharSet, which here is the set just stored.
        TFldData *domain = DomainFldData();
        // The default collation bears the character set's name.
        bool defaultCollation = domain ? domain->Collation == Collation : Collation == DefaultCharSet();
        if (defaultCollation) {
            Collation.clear();
            CollationID = 0;
        }
        const std::string dbCharSet = DBCharSet();
        // The database's own set is dropped, and so is "NONE" when the database set is unknown.
        if (CharSet == dbCharSet || (CharSet == "NONE" && dbCharSet.empty())) {
            CharSet.clear();
            CharSetID = 0;
        }
    } else {
        Collation.clear();
        CollationID = 0;
    }
    // Computed columns keep neither, whichever branch ran above.
    if (Computed()) {
        CharSet.clear();
        CharSetID = 0;
        Collation.clear();
        CollationID = 0;
    }
}

bool TFldData::IsCharType() const {
    if (IsCharacterKind(FieldType))
        return true;
    // Only sub-type 1 counts as a character blob.
    if (FieldType == iftBlob)
        return BlobSubType == 1;
    if (FieldType == iftDomain)
        if (TFldData *domain = DomainFldData())
            return domain != this && domain->IsCharType();
    return false;
}

std::string TFldData::DefaultCharSet() const {
    // Order of lookup: the record's own set, then its domain's, then the database set, and that
    // last one only on InterBase.
    if (!IsCharType())
        return "";
    if (!CharSet.empty())
        return CharSet;
    if (TFldData *domain = DomainFldData(); domain && !domain->CharSet.empty())
        return domain->CharSet;
    return DatabaseType() == dbInterBase ? DBCharSet() : std::string();
}

// --------------------------------------------------------------- texts

std::string TFldData::FieldTypeDef() const {
    // An external-function result passed back in an argument is written as PARAMETER n, for
    // example PARAMETER 2, and nothing else.
    if (FncParameter != 0)
        return "PARAMETER " + IntToStr(FncParameter);
    if (FieldType == iftDomain) {
        std::string s = TypeOf ? "TYPE OF " : "";
        // TYPE OF COLUMN "T"."F" needs both names; otherwise the domain name is written, with an
        // optional TYPE OF.
        if (!TypeOfTbl.empty() && !TypeOfFld.empty())
            return s + "COLUMN " + QuoteIdent(TypeOfTbl) + "." + QuoteIdent(TypeOfFld);
        return s + QuoteIdent(DomainName);
    }
    // Body holds the expression text as stored; MSSQL spells it AS, other servers COMPUTED BY.
    if (Computed())
        return (DatabaseType() == dbMSSQL ? "AS " : "COMPUTED BY ") + Body;
    return DatabaseType() == dbInterBase ? IBFieldTypeDef() : OtherFieldTypeDef();
}

std::string TFldData::IBFieldTypeDef() const {
    // Dialect 1 knows only DATE, which holds a date and a time.
    if (SQLDialect() != 3 && (FieldType == iftTime || FieldType == iftTimeStamp))
        return "DATE";
    std::string s = DBFieldTypeName(FieldType);
    // A CharLength of 0 or 1 writes plain CHAR.
    if (FieldType == iftChar || FieldType == iftNChar) {
        if (CharLength > 1) // CHAR(1) is written CHAR
            s += "(" + IntToStr(CharLength) + ")";
    } else if (IsOneOf(FieldType, {iftVarchar, iftNVarChar, iftCstring})) {
        // A VARCHAR with length 0 is written without parentheses.
        if (CharLength > 0)
            s += "(" + IntToStr(CharLength) + ")";
    } else if (IsOneOf(FieldType, {iftNumber, iftNumeric, iftDecimal}) && Precision > 0)
        // Precision and scale belong to the type name: NUMERIC(15,2) [1:5].
        s += PrecisionScaleDef(Precision, Scale);
    // Array dimensions follow precision and scale and come before the blob clauses.
    s += ArrayDimensionsDef(ArrayBounds);
    if (FieldType == iftBlob) {
        if (BlobSubType != 0)
            s += " SUB_TYPE " + IntToStr(BlobSubType);
        // Segment sizes 0 and 80 are left out, and function arguments never get one.
        if (BlobSegSize != 0 && BlobSegSize != 80 && !OwnedByFunction())
            s += " SEGMENT SIZE " + IntToStr(BlobSegSize);
    }
    return s;
}

std::string TFldData::OtherFieldTypeDef() const {
    std::string s = DBFieldTypeName(FieldType);
    // A CharLength of -1 writes (MAX); 0 and 1 write no length.
    if (IsOneOf(FieldType, {iftVarchar, iftChar, iftVarChar2, iftBinary, iftNChar, iftNVarChar, iftCstring,
                            iftVarBinary})) {
        if (CharLength == -1)
            s += "(MAX)";
        else if (CharLength > 1)
            s += "(" + IntToStr(CharLength) + ")";
    } else if (IsOneOf(FieldType, {iftNumber, iftNumeric, iftDecimal}) && Precision > 0)
        s += PrecisionScaleDef(Precision, Scale);
    return s;
}

std::string TFldData::TypeDef() const {
    // Any server kind not listed, InterBase included, uses the InterBase builder.
    switch (DatabaseType()) {
    case dbSybaseASA:
        return ASATypeDef();
    case dbMySQL:
        return MySQLTypeDef();
    case dbOracle:
        return OracleTypeDef();
    case dbMSSQL:
        return MSSQLTypeDef();
    case dbPostgreSQL:
        return PGTypeDef();
    case dbDB2:
        return DB2TypeDef();
    case dbSybaseASE:
        return ASETypeDef();
    default:
        return IBTypeDef();
    }
}

std::string TFldData::IBTypeDef() const {
    std::string s = FieldTypeDef();
    // A PARAMETER n text takes no further clauses.
    if (FncParameter != 0)
        return s;
    if (FncByDescriptor)
        s += " BY DESCRIPTOR";
    if (FncByValue)
        s += " BY VALUE";
    // Written only when not domain-based, not computed and compared, and when the set differs from
    // the database's or a collation follows: UTF8 on a UTF8 database with collation UNICODE still
    // gets CHARACTER SET UTF8.
    if (!CharSet.empty() && DomainName.empty() && !Computed() && FldCharsetCompare() &&
        (CharSet != DBCharSet() || !Collation.empty()))
        s += " CHARACTER SET " + CharSet;
    // The identity clause is only added for the server type st_Firebird_30; identity columns also
    // skip NOT NULL below.
    if (Identity && ServerVersion() == st_Firebird_30)
        s += " GENERATED BY DEFAULT AS IDENTITY";
    const std::string def = GetDefValue();
    // Parameters write "= value". Columns write DEFAULT unless the value equals the named domain's
    // default, which they inherit; a TYPE OF type always writes it.
    if (!def.empty()) {
        if (IsProcedureParam())
            s += " = " + def;
        else if (def != NamedDomainDefault() || TypeOf)
            s += " DEFAULT " + def;
    }
    if (!Identity && !Nullable)
        s += " NOT NULL";
    if (!CheckDef.empty())
        s += " CHECK" + CheckDef;
    // COLLATE comes last, after CHECK.
    if (FldCharsetCompare() && !Collation.empty())
        s += " COLLATE " + Collation;
    return s;
}

// ---------------------------------------------- other servers' type texts

namespace {
// The types whose length goes in parentheses on ASA and MySQL.
bool HasLength(TDBFieldType t) {
    return IsOneOf(t, {iftVarchar, iftChar, iftVarChar2, iftBinary, iftNChar, iftNVarChar, iftNVarChar2,
                       iftCstring, iftVarBinary, iftLongVarchar});
}
} // namespace

std::string TFldData::ASATypeDef() const {
    std::string s;
    if (FieldType == iftDomain)
        s = QuoteIdent(DomainName);
    else if (Computed())
        s = FieldTypeDef();
    else {
        s = DBFieldTypeName(FieldType);
        // On ASA only lengths of 2 and more are written.
        if (HasLength(FieldType) && CharLength >= 2)
            s += "(" + IntToStr(CharLength) + ")";
        else if (IsOneOf(FieldType, {iftNumeric, iftDecimal}) && Precision > 0)
            s += PrecisionScaleDef(Precision, Scale);
    }
    // Parameters get "=" defaults, OUTPUT for out and inout directions and no NULL clause; columns
    // always state NULL or NOT NULL.
    const bool param = IsProcedureParam();
    if (!fDefValue.empty())
        s += (param ? " = " : " DEFAULT ") + fDefValue;
    if (param && (InOut == ioOut || InOut == ioInout))
        s += " OUTPUT";
    if (!Collation.empty())
        s += " COLLATE " + Collation;
    if (Identity)
        s += " IDENTITY (" + IntToStr(IdentitySeed) + ", " + IntToStr(IdentityIncrement) + ")";
    if (RowGuidCol)
        s += " ROWGUIDCOL";
    if (!param)
        s += Nullable ? " NULL" : " NOT NULL";
    return s;
}

std::string TFldData::MySQLTypeDef() const {
    std::string s = DBFieldTypeName(FieldType);
    // A domain-based type replaces the empty type name with the quoted domain name.
    if (FieldType == iftDomain)
        s = QuoteIdent(DomainName);
    else if (FieldType == iftEnum || FieldType == iftSet) {
        // Each member is quoted by MySQL rules and joined with commas, so an empty list gives
        // "()".
        std::string members;
        for (int i = 0; i < EnumValues.Count(); ++i)
            members += (i ? "," : "") + QuoteStrLiteral(EnumValues[i], dbMySQL);
        s += "(" + members + ")";
    } else if (HasLength(FieldType) && CharLength > 0)
        s += "(" + IntToStr(CharLength) + ")";
    else if (IsOneOf(FieldType, {iftNumeric, iftDecimal}) && Precision > 0)
        s += PrecisionScaleDef(Precision, Scale);
    if (!CharSet.empty())
        s += " CHARACTER SET " + CharSet;
    if (!Collation.empty())
        s += " COLLATE " + Collation;
    if (Unsigned)
        s += " UNSIGNED";
    if (ZeroFill)
        s += " ZEROFILL";
    if (Binary)
        s += " BINARY";
    if (!Nullable)
        s += " NOT NULL";
    if (!fDefValue.empty())
        s += " DEFAULT " + fDefValue;
    if (AutoInc)
        s += " AUTO_INCREMENT";
    return s;
}

std::string TFldData::OracleTypeDef() const {
    std::string s;
    // REF marks a reference to an object type rather than the type itself.
    if (FieldType == iftDomain)
        s = (RefToType ? "REF " : "") + QuoteIdent(DomainName);
    else if (FieldType == iftIntervalYearToMonth)
        s = "INTERVAL YEAR(" + IntToStr(Precision) + ") TO MONTH";
    else if (FieldType == iftIntervalDayToSecond)
        s = "INTERVAL DAY" + (Precision > 0 ? "(" + IntToStr(Precision) + ")" : std::string()) +
            " TO SECOND" + (Scale > 0 ? "(" + IntToStr(Scale) + ")" : std::string());
    else
        s = OtherFieldTypeDef();
    if (WithTimeZone)
        s += " WITH TIME ZONE";
    if (WithLocalTimeZone)
        s += " WITH LOCAL TIME ZONE";
    if (!fDefValue.empty())
        s += " DEFAULT " + fDefValue;
    if (!Nullable)
        s += " NOT NULL";
    return s;
}

std::string TFldData::MSSQLTypeDef() const {
    const bool param = IsProcedureParam();
    std::string s;
    // A computed column returns here with no identity, default or NULL clause.
    if (Computed()) {
        s = FieldTypeDef();
        if (Persisted)
            s += " PERSISTED";
        return s;
    }
    // The column Defs are written one per line, comma-separated; without tblData the type falls
    // through and is written as plain TABLE.
    if (FieldType == iftTable && tblData) {
        std::string cols;
        if (TStringList *flds = tblData->GetFieldList())
            for (int i = 0; i < flds->Count(); ++i)
                cols += std::string(i ? "," : "") + sLineBreak + flds->ObjectAs<TDbObj>(i)->Def();
        return "TABLE (" + cols + ")";
    }
    s = FieldType == iftDomain ? QuoteIdent(DomainName) : OtherFieldTypeDef();
    // Seed 1 and increment 1 give " IDENTITY (1, 1)"; both 0 give " IDENTITY" alone.
    if (Identity)
        s += " IDENTITY" + (IdentitySeed || IdentityIncrement
                                ? " (" + IntToStr(IdentitySeed) + ", " + IntToStr(IdentityIncrement) + ")"
                                : std::string());
    if (RowGuidCol)
        s += " ROWGUIDCOL";
    if (!Collation.empty())
        s += " COLLATE " + Collation;
    if (!fDefValue.empty())
        s += (param ? " = " : " DEFAULT ") + fDefValue;
    if (param) {
        if (InOut == ioOut || InOut == ioInout)
            s += " OUTPUT";
    } else
        s += Nullable ? " NULL" : " NOT NULL";
    return s;
}

std::string TFldData::PGTypeDef() const {
    // Type names are lowercased; domain names keep their case.
    std::string s = FieldType == iftDomain ? QuoteIdent(DomainName) : LowerCase(OtherFieldTypeDef());
    if (WithTimeZone)
        s += " with time zone";
    // Each bound is written as [n] with the upper bound only, or [] when it is 0; lower bounds are
    // not written.
    for (const TDbArrayBound &b : ArrayBounds)
        s += "[" + (b.UpperBound ? IntToStr(b.UpperBound) : std::string()) + "]";
    if (!CharSet.empty())
        s += " character set " + CharSet;
    if (!Collation.empty())
        s += " collate " + Collation;
    if (!Nullable)
        s += " not null";
    if (!fDefValue.empty())
        s += " default " + fDefValue;
    // The constraint name is written only when CtrName is set.
    if (!CheckDef.empty())
        s += (CtrName.empty() ? std::string() : " CONSTRAINT " + QuoteIdent(CtrName)) + " CHECK" + CheckDef;
    return s;
}

std::string TFldData::DB2TypeDef() const {
    std::string s = FieldType == iftDomain ? QuoteIdent(DomainName) : OtherFieldTypeDef();
    // Logged and Compact are three-valued: -1 writes nothing, 0 writes NOT, any other value the
    // plain word.
    if (Logged >= 0)
        s += Logged ? " LOGGED" : " NOT LOGGED";
    if (Compact >= 0)
        s += Compact ? " COMPACT" : " NOT COMPACT";
    if (ForBitData)
        s += " FOR BIT DATA";
    if (!Nullable)
        s += " NOT NULL";
    // Without an expression the identity options come from SeqData; with one the column is written
    // as GENERATED ... AS(expression).
    if (Generated == 'A' || Generated == 'D') {
        s += std::string(" GENERATED ") + (Generated == 'A' ? "ALWAYS " : "BY DEFAULT ");
        s += GeneratedAs.empty() ? "AS IDENTITY " + SeqData->ParamDef() : "AS(" + GeneratedAs + ")";
    }
    if (!fDefValue.empty())
        s += " WITH DEFAULT " + fDefValue;
    return s;
}

std::string TFldData::ASETypeDef() const {
    // A java.lang type replaces the whole text, with no NULL or default clauses.
    if (JavaLang)
        return "java.lang." + JavaLangType;
    if (Computed())
        return FieldTypeDef();
    const bool param = IsProcedureParam();
    std::string s = FieldType == iftDomain ? QuoteIdent(DomainName) : OtherFieldTypeDef();
    if (Identity)
        s += " IDENTITY";
    if (!Collation.empty())
        s += " COLLATE " + Collation;
    if (!fDefValue.empty())
        s += (param ? " = " : " DEFAULT ") + fDefValue;
    if (!param)
        s += Nullable ? " NULL" : " NOT NULL";
    return s;
}

std::string TFldData::GetCaption() const {
    // An unnamed record falls back to the base caption.
    return ObjName().empty() ? TDbObj::GetCaption() : ObjName();
}

std::string TFldData::Def() const {
    std::string s;
    // MSSQL procedure parameters use the bare name, other records the full name; an unnamed record
    // gives the type text alone.
    if (!ObjName().empty())
        s = (DatabaseType() == dbMSSQL && IsProcedureParam() ? ObjName() : ObjFullName()) + " ";
    s += TypeDef();
    // Only ASE parameters get a direction word; ioUnknown adds nothing.
    if (DatabaseType() == dbSybaseASE && ObjType == dboParam) {
        if (InOut == ioIn)
            s += " in";
        else if (InOut == ioOut)
            s += " out";
        else if (InOut == ioInout)
            s += " inout";
    }
    return s;
}

// ------------------------------------------------------------- copying

bool TFldData::ArrayBoundsDiff(const TFldData *fData) const {
    // A null record counts as different; otherwise the count of bounds and every pair must match.
    return !fData || ArrayBounds != fData->ArrayBounds;
}

void TFldData::AssignDataType(const TFldData *fData) {
    // Null or self is a no-op.
    if (!fData || fData == this)
        return;
    // Only the type fields are copied; name, default, nullability and position stay as they are.
    FieldType = fData->FieldType;
    NumericFieldType = fData->NumericFieldType;
    FieldLength = fData->FieldLength;
    CharLength = fData->CharLength;
    FldType = fData->FldType;
    Precision = fData->Precision;
    Scale = fData->Scale;
    DomainName = fData->DomainName;
    CharSet = fData->CharSet;
    CharSetID = fData->CharSetID;
    Body = fData->Body;
    Collation = fData->Collation;
    CollationID = fData->CollationID;
    BlobSubType = fData->BlobSubType;
    BlobSubTypeIdent = fData->BlobSubTypeIdent;
    BlobSegSize = fData->BlobSegSize;
    TypeOf = fData->TypeOf;
    TypeOfTbl = fData->TypeOfTbl;
    TypeOfFld = fData->TypeOfFld;
}

void TFldData::Assign(const TFldData *fData) {
    if (!fData || fData == this)
        return;
    // OwnObj is copied as a pointer; SeqData and tblData are not copied.
    SetObjName(fData->ObjName());
    SysName = fData->SysName;
    Description = fData->Description;
    AssignDataType(fData);
    fDefValue = fData->fDefValue;
    Nullable = fData->Nullable;
    Position = fData->Position;
    PositionTarget = fData->PositionTarget;
    DBPosition = fData->DBPosition;
    Unsigned = fData->Unsigned;
    ZeroFill = fData->ZeroFill;
    Binary = fData->Binary;
    AutoInc = fData->AutoInc;
    Exists = fData->Exists;
    Compare = fData->Compare;
    DomainSchema = fData->DomainSchema;
    OwnName = fData->OwnName;
    OwnObj = fData->OwnObj;
    CheckDef = fData->CheckDef;
    CtrName = fData->CtrName;
    ArrayBounds = fData->ArrayBounds;
    InOut = fData->InOut;
    FncByValue = fData->FncByValue;
    FncByDescriptor = fData->FncByDescriptor;
    FncParameter = fData->FncParameter;
    IndexSortType = fData->IndexSortType;
    // Clearing first makes the members a replacement rather than an addition.
    EnumValues.Clear();
    EnumValues.AddStrings(fData->EnumValues);
    Identity = fData->Identity;
    IdentitySeed = fData->IdentitySeed;
    IdentityIncrement = fData->IdentityIncrement;
    Generated = fData->Generated;
    GeneratedAs = fData->GeneratedAs;
    NotForReplication = fData->NotForReplication;
    RowGuidCol = fData->RowGuidCol;
    RuleName = fData->RuleName;
    Persisted = fData->Persisted;
    XmlBody = fData->XmlBody;
    RefToType = fData->RefToType;
    WithTimeZone = fData->WithTimeZone;
    WithLocalTimeZone = fData->WithLocalTimeZone;
    KeyName = fData->KeyName;
    Logged = fData->Logged;
    Compact = fData->Compact;
    ForBitData = fData->ForBitData;
    JavaLang = fData->JavaLang;
    JavaLangType = fData->JavaLangType;
}

// ------------------------------------------------- a table column's part

std::string TFldData::CreateDef() {
    // The current schema is set even when the column is excluded.
    if (TCustomSQLExec *exec = SQLExec())
        exec->SetCurrentSchema(Schema());
    if (CompExclude)
        return "";
    // The owner's reference name is used when the owner object is known, otherwise OwnName.
    std::string table = QuoteIdent(OwnObj ? OwnObj->RefObjName() : OwnName);
    if (OwnObj) {
        const TDatabaseType dt = DatabaseType();
        // Oracle, MSSQL and PostgreSQL prefix the owner's schema; ASA prefixes its owner user.
        if ((dt == dbOracle || dt == dbMSSQL || dt == dbPostgreSQL) && !OwnObj->Schema().empty())
            table = QuoteIdent(OwnObj->Schema()) + "." + table;
        else if (dt == dbSybaseASA && !OwnObj->OwnUser.empty())
            table = QuoteIdent(OwnObj->OwnUser) + "." + table;
    }
    return "ALTER TABLE " + table + " ADD " + Def();
}

std::string TFldData::DropDef() const {
    // The table is named by OwnName alone; only ASA adds the owner user.
    const std::string table = QuoteIdent(OwnName), column = QuoteIdent(ObjName());
    switch (DatabaseType()) {
    case dbMSSQL:
        return "ALTER TABLE " + table + " DROP COLUMN " + column;
    case dbSybaseASA:
        return "ALTER TABLE " +
               (OwnObj && !OwnObj->OwnUser.empty() ? QuoteIdent(OwnObj->OwnUser) + "." : "") + table +
               " DROP " + column;
    case dbOracle:
        // Oracle takes the dropped column in parentheses.
        return "ALTER TABLE " + table + " DROP (" + column + ")";
    default:
        return "ALTER TABLE " + table + " DROP " + column;
    }
}

void TFldData::DoBeforeCreate() {
    TDbObj::DoBeforeCreate();
    // A domain from the master container that has not been created yet is created before the
    // column that uses it.
    if (FieldType == iftDomain && Objs && Objs->ObjsMaster())
        if (TDbObj *domain = TObjs::Find(Objs->ObjsMaster()->Dmn, DomainName);
            domain && !domain->GetObjCreated())
            domain->CreateDependDef();
    // Only computed columns go on to the function step.
    if (!Computed())
        return;
    // The external functions a computed expression calls come first.
    for (int i = 0; i < UseOf.Count(); ++i) {
        TDependObj *link = DependAt(UseOf, i);
        // Each active function link is created if missing and then deactivated, so it is not
        // handled a second time.
        if (link->Active && link->Obj && link->Obj->ObjType == dboFunction) {
            CreateIfMissing(link->Obj);
            link->Active = false;
        }
    }
}

void TFldData::DoBeforeDrop() {
    // Label used in the generated comments, for example T(F).
    const std::string column = OwnName + "(" + ObjName() + ")";
    TCustomSQLExec *exec = SQLExec();
    auto comment = [&](const std::string &aText) {
        if (exec)
            exec->AddComment(GenComment(aText));
    };
    // Procedures have their bodies emptied, computed fields and index, constraint or publication
    // objects are dropped, and any other kind keeps its link active.
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        TDbObj *O = link->Obj;
        if (!link->Active || !O || O == this)
            continue;
        if (O->ObjType == dboProcedure) {
            // A body that is already empty is skipped, and its link stays active.
            if (O->Body == O->GetEmptyBody())
                continue;
            comment("Empty " + O->ObjName() + " for drop " + column);
            O->EmptyRoutineBody();
        } else if (O->IsComputedField()) {
            comment("Drop " + O->GetOwnName() + "(" + O->ObjName() + ") for drop " + column);
            O->DropDependDef();
        } else if (IsIndexConstraintOrPublication(O->ObjType))
            O->DropDependDef();
        else
            continue;
        // Deactivating the link keeps later passes from handling the object again.
        link->Active = false;
    }
    // Views over the column's table are dropped before the column changes.
    if (Objs && Objs->ObjsTarget()) {
        TStringList &views = Objs->ObjsTarget()->Viw;
        for (int v = 0; v < views.Count(); ++v) {
            TDbObj *view = views.ObjectAs<TDbObj>(v);
            for (int i = 0; i < view->UseOf.Count(); ++i) {
                TDependObj *link = DependAt(view->UseOf, i);
                // A view counts when an entry of its UseOf list is named like the column's table;
                // each such view is dropped once per matching link.
                if (link->Active && view->UseOf[i] == OwnName) {
                    link->Active = false;
                    view->DropDependDef();
                }
            }
        }
    }
    // The base step runs only after the dependents are handled.
    TDbObj::DoBeforeDrop();
}

void TFldData::DoAfterDrop() {
    TDbObj::DoAfterDrop();
    // The owner is flagged to update its field positions once the column is gone.
    if (OwnObj)
        OwnObj->SetUpdateFieldPosition(true);
}
