// The data type record TFldData: the one place where the model holds a data
// type (a domain's type, a table or view column, a procedure parameter, an
// external-function argument), the mapping of Firebird type codes onto it and
// the DDL type texts built from it. The comparer compares these texts, so
// their exact spelling decides what counts as a difference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dbcCompObj.h"
#include "dbcComp_Gnr.h"

enum TDBFieldType {
    iftUnknown,
    iftInteger,
    iftBigInt,
    iftFloat,
    iftDoublePrecision,
    iftFloat4,
    iftFloat8,
    iftTinyInt,
    iftReal,
    iftDouble,
    iftNumber,
    iftLong,
    iftLongRaw,
    iftVarchar,
    iftChar,
    iftLongVarchar,
    iftVarChar2,
    iftDate,
    iftTime,
    iftTimeStamp,
    iftTimeTZ,
    iftTimeStampTZ,
    iftSmallDateTime,
    iftGraphic,
    iftVarGraphic,
    iftGeometry,
    iftPoint,
    iftCurve,
    iftLineString,
    iftSurface,
    iftPolygon,
    iftGeometryCollection,
    iftMultiPoint,
    iftMultiCurve,
    iftMultiLineString,
    iftMultiSurface,
    iftMultiPolygon,
    iftBlob,
    iftClob,
    iftDbClob,
    iftBinary,
    iftLongBinary,
    iftNumeric,
    iftDecimal,
    iftText,
    iftNChar,
    iftNVarChar,
    iftNVarChar2,
    iftNText,
    iftNClob,
    iftSmallInt,
    iftQuad,
    iftCstring,
    iftNationalChar,
    iftRaw,
    iftRowID,
    iftURowID,
    iftMediumInt,
    iftYear,
    iftDateTime,
    iftTinyBlob,
    iftMediumBlob,
    iftLongBlob,
    iftTinyText,
    iftMediumText,
    iftLongText,
    iftEnum,
    iftSet,
    iftBit,
    iftVarBit,
    iftMoney,
    iftSmallMoney,
    iftGuid,
    iftVarBinary,
    iftImage,
    iftBFile,
    iftUniqueIdent,
    iftSysName,
    iftSqlVariant,
    iftCursor,
    iftCursorVarying,
    iftTable,
    iftXml,
    iftIntervalYearToMonth,
    iftIntervalDayToSecond,
    iftSerial,
    iftBigSerial,
    iftByteA,
    iftInterval,
    iftInt2,
    iftInt4,
    iftInt8,
    iftOID,
    iftBoolean,
    iftDomain
};

inline constexpr int DBFieldTypeCount = iftDomain + 1;

// Type name of a member as written in DDL; empty for iftDomain (a
// domain-based type is written by the domain's name).
const std::string &DBFieldTypeName(TDBFieldType aType);

// Firebird type codes (RDB$FIELD_TYPE).
enum TIBFieldTypeCode {
    ibtSmallInt = 7,
    ibtInteger = 8,
    ibtQuad = 9,
    ibtFloat = 10,
    ibtDate = 12,
    ibtTime = 13,
    ibtChar = 14,
    ibtBigInt = 16,
    ibtBoolean = 17,
    ibtBooleanAlt = 23,
    ibtDouble = 27,
    ibtTimeStamp = 35,
    ibtVarchar = 37,
    ibtCstring = 40,
    ibtBlob = 261
};

// Member for a Firebird type code; code 35 is a TIMESTAMP only in dialect 3
// (dialect 1 calls it DATE).
TDBFieldType FldTypeFromIbType(int IbType, int aSQLDialect);

struct TDbArrayBound {
    int LowerBound = 0;
    int UpperBound = 0;
    bool operator==(const TDbArrayBound &) const = default;
};

class TFldData : public TDbObj {
public:
    explicit TFldData(TCustomObjs *aObjs = nullptr);
    ~TFldData() override;
    std::string ClassName() const override { return "TFldData"; }

    // Fields, in the design's order. The default lives in fDefValue and is
    // reached through GetDefValue/SetDefValue.
    TDBFieldType FieldType = iftUnknown;
    TDBFieldType NumericFieldType = iftUnknown; // storage behind NUMERIC/DECIMAL
    int FieldLength = 0;                        // bytes
    int CharLength = 0;                         // characters; -1 = MAX where a server has it
    int FldType = 0;                            // Firebird type code
    int Precision = 0;
    int Scale = 0; // decimals, positive
    bool Nullable = true;
    int Position = 0, PositionTarget = -1, DBPosition = 0;
    bool Unsigned = false, ZeroFill = false, Binary = false, AutoInc = false; // MySQL
    bool Exists = false, Compare = false; // column markers of the table compare
    std::string DomainName, DomainSchema;
    std::string OwnName;      // owning table, view or procedure
    TDbObj *OwnObj = nullptr; // owning object (the domain for a domain's own record)
    std::string CharSet;      // empty when it is the default
    int CharSetID = 0;
    std::string CheckDef; // a domain's check, without CONSTRAINT and CHECK, trimmed
    std::string CtrName;
    std::string Collation; // empty when it is the default
    int CollationID = 0;
    int BlobSubType = 0;
    std::string BlobSubTypeIdent; // "TEXT" for 1, "BLR" for 2
    int BlobSegSize = 0;
    bool TypeOf = false;
    std::string TypeOfTbl, TypeOfFld;
    std::vector<TDbArrayBound> ArrayBounds;
    TParamInOutType InOut = ioUnknown;
    bool FncByValue = false, FncByDescriptor = false;
    int FncParameter = 0; // argument an external function returns its result in
    int IndexSortType = 0;
    TStringList EnumValues; // MySQL ENUM and SET members
    bool Identity = false;
    int IdentitySeed = 0, IdentityIncrement = 0;
    std::unique_ptr<TGnrData> SeqData; // generator record with identity options, created with the record
    char Generated = ' ';              // DB2: 'A' always, 'D' by default
    std::string GeneratedAs;
    bool NotForReplication = false, RowGuidCol = false;
    std::string RuleName;
    bool Persisted = false;
    std::string XmlBody;
    bool RefToType = false, WithTimeZone = false, WithLocalTimeZone = false;
    std::string KeyName;
    std::unique_ptr<TDbObj> tblData; // column list of a TABLE-typed value
    int Logged = -1, Compact = -1;
    bool ForBitData = false;
    bool JavaLang = false;
    std::string JavaLangType;

    // The default for output: a default stored in double quotes (a dialect 1
    // string) comes back as a single-quoted literal.
    std::string GetDefValue() const;
    void SetDefValue(const std::string &Value) { fDefValue = Value; }
    const std::string &StoredDefValue() const { return fDefValue; }

    // Overrides, in slot order; the last five are a table column's.
    std::string GetCaption() const override;
    std::string Def() const override;
    void DoBeforeDrop() override;
    void DoAfterDrop() override;
    void DoBeforeCreate() override;
    std::string CreateDef() override;
    std::string DropDef() const override;

    std::string GetOwnName() const override { return OwnName; }
    TDbObj *GetOwnerObj() const override { return OwnObj; }

    // Member for a Firebird type code under the container's dialect.
    TDBFieldType FldTypeFromIbType(int IbType) const;
    // The exact-numerics rule, applied after the code mapping: turns a scaled
    // storage type into NUMERIC or DECIMAL with precision and scale.
    // aPrecision is ignored when the server has no precision column.
    void ApplyExactNumerics(int aStorageCode, int aSubType, bool aHasPrecisionColumn, int aPrecision,
                            bool aScaleIsNull, int aStoredScale);
    // Stores the character set and collation read from the system tables and
    // empties the ones that are the defaults.
    void GetCharsetCollation(int aCharsetID, const std::string &aCharsetName, int aCollationID,
                             const std::string &aCollationName);

    bool IsCharType() const;
    std::string DefaultCharSet() const;
    bool Computed() const { return !Body.empty(); }

    std::string FieldTypeDef() const;
    std::string TypeDef() const;

    bool ArrayBoundsDiff(const TFldData *fData) const;
    void AssignDataType(const TFldData *fData);
    void Assign(const TFldData *fData);
    // The record of the domain named by DomainName in the same container when
    // the type is domain-based; nullptr otherwise.
    TDbObj *DmnData() const;
    // DmnData as the domain's own type record.
    TFldData *DomainFldData() const;

private:
    std::string fDefValue;

    bool IsProcedureParam() const;
    bool OwnedByFunction() const;
    std::string IBFieldTypeDef() const;
    std::string IBTypeDef() const;
    std::string OtherFieldTypeDef() const;
    std::string OtherTypeDef() const;
    std::string ASATypeDef() const;
    std::string MySQLTypeDef() const;
    std::string OracleTypeDef() const;
    std::string MSSQLTypeDef() const;
    std::string PGTypeDef() const;
    std::string DB2TypeDef() const;
    std::string ASETypeDef() const;
    std::string NamedDomainDefault() const;
    TFldData *NamedDomainFldData() const;
    bool FldCharsetCompare() const;
    std::string DBCharSet() const;
};
