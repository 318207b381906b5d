// The data type record: type codes, exact numerics, character sets and the
// type texts that the comparer compares.
#include <functional>

#include <gtest/gtest.h>

#include "FldSetup.h"
#include "dbcComp_Dmn.h"
#include "dbcComp_Fld.h"
#include "dbcDBStructure.h"

namespace {

// Fixture for a Firebird 3.0, dialect 3 database whose database character set is WIN1251, with
// character-set comparison on. Several expected texts rely on these settings: a WIN1251 column
// omits its CHARACTER SET, and the IDENTITY clause appears. Tests that need another dialect,
// version or option change just that one setting.
class FldTypes : public ::testing::Test {
protected:
    TDBStructure S;
    // Members are initialized in declaration order, so S is built before O takes its metadata
    // pointer; swapping the two declarations would read from an unconstructed structure.
    TObjs *O = S.Metadata();

    FldTypes() {
        O->SetDatabaseType(dbInterBase);
        O->IBServerOptions->SQLServerVersion = st_Firebird_30;
        O->IBServerOptions->SQLDialect = 3;
        O->IBServerOptions->SetDBCharSet("WIN1251");
        O->IBServerOptions->IBCompareOptions()->FldCharsetCompare = true;
    }

    // Builds a domain on O, lets the callback fill the domain's own TFldData, and registers it,
    // expecting AddObj to report success. It returns the pointer so a test can compare it with
    // DmnData(). The fixture never deletes the domain itself.
    TDmnData *AddDomain(const std::string &aName, const std::function<void(TFldData &)> &aSetup) {
        auto *d = new TDmnData(O);
        d->SetDomainName(aName);
        aSetup(*d->fData);
        EXPECT_TRUE(O->AddObj(d));
        return d;
    }
};

using TypeSetup = FldSetup;

// One row of the rendering table: a label printed on failure, a callback applied to a fresh
// TFldData, and the text FieldTypeDef must return.
struct TypeTextCase {
    const char *What;
    TypeSetup Build;
    const char *Expected;
};

// A type as the extraction reads it: the code mapped, then the exact-numerics rule.
TypeSetup Stored(int aCode, int aSubType, int aPrecision, int aScale, bool aHasPrecision = true) {
    // Keeps the raw code in FldType, maps it to FieldType, then passes the same code to
    // ApplyExactNumerics, whose result is what FieldTypeDef renders. Scale is given negative and
    // rendered positive: Stored(7, 1, 4, -2) yields NUMERIC(4,2). aHasPrecision false stands for a
    // server without the precision column.
    return [=](TFldData &f) {
        f.FldType = aCode;
        f.FieldType = f.FldTypeFromIbType(aCode);
        f.ApplyExactNumerics(aCode, aSubType, aHasPrecision, aPrecision, false, aScale);
    };
}

// Sets only the type member and character length and skips the code mapping, for types whose text
// needs no stored code.
TypeSetup Typed(TDBFieldType aType, int aCharLength = 0) {
    return [=](TFldData &f) {
        f.FieldType = aType;
        f.CharLength = aCharLength;
    };
}

// Worked cases: CHAR(1) drops its length while VARCHAR(1) keeps it, and length 0 renders a bare
// VARCHAR. Code 8, which maps to iftInteger, with subtype 2 and precision 12 renders DECIMAL(9,3),
// so the precision is clamped to 9. Code 8 without a precision column and scale -2 gives
// NUMERIC(9,2). Code 27, which maps to DOUBLE PRECISION, with scale -2 and no precision gives
// NUMERIC(15,2). A BLOB shows SUB_TYPE only when it is non-zero, and SEGMENT SIZE only when it is
// neither 0 nor 80.
const TypeTextCase TypeTextCases[] = {
    {"CHAR(1) is written without its length", Typed(iftChar, 1), "CHAR"},
    {"CHAR with a length", Typed(iftChar, 10), "CHAR(10)"},
    {"VARCHAR(1) keeps its length", Typed(iftVarchar, 1), "VARCHAR(1)"},
    {"VARCHAR without a length", Typed(iftVarchar, 0), "VARCHAR"},
    {"CSTRING", Typed(iftCstring, 12), "CSTRING(12)"},
    {"bare names", Typed(iftDoublePrecision), "DOUBLE PRECISION"},
    {"BOOLEAN", Stored(23, 0, 0, 0), "BOOLEAN"},
    {"plain INTEGER", Stored(8, 0, 0, 0), "INTEGER"},
    {"SMALLINT stored NUMERIC", Stored(7, 1, 4, -2), "NUMERIC(4,2)"},
    {"INTEGER stored DECIMAL clamps its precision", Stored(8, 2, 12, -3), "DECIMAL(9,3)"},
    {"BIGINT stored NUMERIC", Stored(16, 1, 18, -4), "NUMERIC(18,4)"},
    {"NUMERIC without scale", Stored(16, 1, 12, 0), "NUMERIC(12)"},
    {"DOUBLE PRECISION with a scale and no precision", Stored(27, 0, 0, -2), "NUMERIC(15,2)"},
    {"old server without the precision column", Stored(8, 0, 7, -2, false), "NUMERIC(9,2)"},
    {"BLOB with the default segment", Blob(0, 80), "BLOB"},
    {"BLOB without a segment", Blob(0, 0), "BLOB"},
    {"text BLOB with a segment", Blob(1, 100), "BLOB SUB_TYPE 1 SEGMENT SIZE 100"},
    {"BLR BLOB", Blob(2, 80), "BLOB SUB_TYPE 2"},
    {"one-dimensional array",
     Then(Typed(iftInteger),
          [](TFldData &f) {
              // Bounds are {lower, upper} pairs written as "[1:5]" after the type text.
              f.ArrayBounds = {{1, 5}};
          }),
     "INTEGER [1:5]"},
    {"two-dimensional CHAR array",
     Then(Typed(iftChar, 10),
          [](TFldData &f) {
              // Dimensions are written in list order, separated by ", ", inside a single bracket
              // pair.
              f.ArrayBounds = {{0, 3}, {1, 2}};
          }),
     "CHAR(10) [0:3, 1:2]"},
    {"exact numeric array keeps precision with the type",
     Then(Stored(8, 1, 9, -2),
          [](TFldData &f) {
              // With an exact numeric, the bounds follow the NUMERIC(p,s) text, not the integer
              // storage type.
              f.ArrayBounds = {{1, 5}};
          }),
     "NUMERIC(9,2) [1:5]"},
    {"external function result argument", [](TFldData &f) { f.FncParameter = 2; }, "PARAMETER 2"},
    {"computed column", [](TFldData &f) { f.Body = "(A + B)"; }, "COMPUTED BY (A + B)"},
    {"domain reference needing quotes",
     [](TFldData &f) {
         // The space and lowercase letters in the name make the reference quoted.
         f.FieldType = iftDomain;
         f.DomainName = "my dom";
     },
     "\"my dom\""},
    {"TYPE OF a domain",
     [](TFldData &f) {
         f.FieldType = iftDomain;
         f.DomainName = "D_NAME";
         // TypeOf adds the "TYPE OF" prefix; an uppercase name such as D_NAME stays unquoted.
         f.TypeOf = true;
     },
     "TYPE OF D_NAME"},
    {"TYPE OF COLUMN",
     [](TFldData &f) {
         f.FieldType = iftDomain;
         f.TypeOf = true;
         f.TypeOfTbl = "CLIENTS";
         // With TypeOfTbl set the text becomes TYPE OF COLUMN table.field, and each part is quoted
         // on its own: CLIENTS stays bare while Name is quoted.
         f.TypeOfFld = "Name";
     },
     "TYPE OF COLUMN CLIENTS.\"Name\""},
};

TEST_F(FldTypes, FieldTypeDefRendersEachKindOfType) {
    for (const TypeTextCase &c : TypeTextCases) {
        // A fresh TFldData for each row keeps any state from leaking between cases; the What label
        // names the failing row.
        TFldData f(O);
        c.Build(f);
        EXPECT_EQ(f.FieldTypeDef(), c.Expected) << c.What;
    }
}

TEST_F(FldTypes, Dialect1WritesTimestampsAndTimesAsDate) {
    O->IBServerOptions->SQLDialect = 1;
    TFldData stored(O), timestamp(O), time(O);
    // The member mapping uses the database's current dialect, here 1, so code 35 maps straight to
    // iftDate.
    stored.FieldType = stored.FldTypeFromIbType(35);
    timestamp.FieldType = iftTimeStamp;
    time.FieldType = iftTime;
    EXPECT_EQ(stored.FieldType, iftDate);
    EXPECT_EQ(stored.FieldTypeDef(), "DATE");
    EXPECT_EQ(timestamp.FieldTypeDef(), "DATE");
    EXPECT_EQ(time.FieldTypeDef(), "DATE");
    // The dialect is read at render time: the same timestamp object renders TIMESTAMP again once
    // the dialect is 3.
    O->IBServerOptions->SQLDialect = 3;
    EXPECT_EQ(timestamp.FieldTypeDef(), "TIMESTAMP");
}

TEST_F(FldTypes, FirebirdTypeCodesMapToMembers) {
    // The free function takes the dialect as an argument. Codes 17 and 23 both map to iftBoolean,
    // and the unmapped codes 11 and 0 fall to iftUnknown.
    const std::pair<int, TDBFieldType> codes[] = {{7, iftSmallInt},
                                                  {8, iftInteger},
                                                  {9, iftQuad},
                                                  {10, iftFloat},
                                                  {12, iftDate},
                                                  {13, iftTime},
                                                  {14, iftChar},
                                                  {16, iftBigInt},
                                                  {17, iftBoolean},
                                                  {23, iftBoolean},
                                                  {27, iftDoublePrecision},
                                                  {35, iftTimeStamp},
                                                  {37, iftVarchar},
                                                  {40, iftCstring},
                                                  {261, iftBlob},
                                                  {11, iftUnknown},
                                                  {0, iftUnknown}};
    for (auto [code, member] : codes)
        EXPECT_EQ(FldTypeFromIbType(code, 3), member) << code;
    EXPECT_EQ(FldTypeFromIbType(35, 1), iftDate);
}

TEST_F(FldTypes, TypeNameTableFollowsTheMembers) {
    // The name table must hold exactly 95 entries, so adding a member to the type enum means
    // updating this count and the table together.
    EXPECT_EQ(DBFieldTypeCount, 95);
    // Spot checks: the time-zone types render like their plain names, and iftDomain has an empty
    // name because a domain reference renders as the domain's name instead.
    const std::pair<TDBFieldType, const char *> names[] = {
        {iftUnknown, "? DataType"},
        {iftDoublePrecision, "DOUBLE PRECISION"},
        {iftLongRaw, "LONG RAW"},
        {iftLongVarchar, "LONG VARCHAR"},
        {iftVarChar2, "VARCHAR2"},
        {iftTimeTZ, "TIME"},
        {iftTimeStampTZ, "TIMESTAMP"},
        {iftGeometry, "Geometry"},
        {iftGeometryCollection, "GeometryCollection"},
        {iftMultiPolygon, "MultiPolygon"},
        {iftLongBinary, "LONG BINARY"},
        {iftNationalChar, "NATIONAL CHAR"},
        {iftUniqueIdent, "UNIQUEIDENTIFIER"},
        {iftSqlVariant, "SQL_VARIANT"},
        {iftCursorVarying, "CURSOR VARYING"},
        {iftIntervalYearToMonth, "INTERVAL YEAR TO MONTH"},
        {iftIntervalDayToSecond, "INTERVAL DAY TO SECOND"},
        {iftByteA, "BYTEA"},
        {iftOID, "OID"},
        {iftBoolean, "BOOLEAN"},
        {iftDomain, ""},
    };
    for (auto [member, name] : names)
        EXPECT_EQ(DBFieldTypeName(member), name) << member;
}

TEST_F(FldTypes, TypeDefAppendsCharacterSetDefaultNullabilityCheckAndCollation) {
    // D_ZERO carries default 0, which the domain-default cases below compare a column's default
    // against.
    AddDomain("D_ZERO", [](TFldData &f) {
        f.FieldType = iftInteger;
        f.SetDefValue("0");
    });
    struct Case {
        const char *What;
        TypeSetup Build;
        const char *Expected;
    } cases[] = {
        {"character set other than the database's",
         Then(Typed(iftVarchar, 40), [](TFldData &f) { f.CharSet = "UTF8"; }),
         "VARCHAR(40) CHARACTER SET UTF8"},
        {"collation forces the character set",
         Then(Typed(iftVarchar, 40),
              [](TFldData &f) {
                  f.CharSet = "WIN1251";
                  // A collation forces CHARACTER SET to be written even for WIN1251, the database
                  // set that is omitted when it stands alone, as the next case shows.
                  f.Collation = "PXW_CYRL";
              }),
         "VARCHAR(40) CHARACTER SET WIN1251 COLLATE PXW_CYRL"},
        {"database character set alone is not written",
         Then(Typed(iftVarchar, 40), [](TFldData &f) { f.CharSet = "WIN1251"; }), "VARCHAR(40)"},
        {"default, NOT NULL and check in order",
         Then(Typed(iftInteger),
              [](TFldData &f) {
                  f.SetDefValue("0");
                  f.Nullable = false;
                  // Clause order is DEFAULT, NOT NULL, CHECK, with CheckDef's parentheses
                  // following CHECK directly; the double-quoted default in the next case comes
                  // back single-quoted, with its apostrophe doubled.
                  f.CheckDef = "(VALUE >= 0)";
              }),
         "INTEGER DEFAULT 0 NOT NULL CHECK(VALUE >= 0)"},
        {"dialect 1 string default comes back single-quoted",
         Then(Typed(iftVarchar, 10), [](TFldData &f) { f.SetDefValue("\"it's\""); }),
         "VARCHAR(10) DEFAULT 'it''s'"},
        {"identity never writes NOT NULL",
         Then(Typed(iftInteger),
              [](TFldData &f) {
                  f.Identity = true;
                  // Identity suppresses NOT NULL even though Nullable is false.
                  f.Nullable = false;
              }),
         "INTEGER GENERATED BY DEFAULT AS IDENTITY"},
        {"column default equal to its domain's is left out",
         [](TFldData &f) {
             f.FieldType = iftDomain;
             f.DomainName = "D_ZERO";
             // The column's default equals D_ZERO's default, so it is left out; the domain is
             // found through the registry filled by AddDomain.
             f.SetDefValue("0");
         },
         "D_ZERO"},
        {"TYPE OF carries its default always",
         [](TFldData &f) {
             f.FieldType = iftDomain;
             f.DomainName = "D_ZERO";
             f.TypeOf = true;
             // Under TYPE OF the default is written even when it equals the domain's.
             f.SetDefValue("0");
         },
         "TYPE OF D_ZERO DEFAULT 0"},
        {"procedure parameter default",
         Then(Typed(iftInteger),
              [](TFldData &f) {
                  // A procedure parameter writes its default as "= value" instead of DEFAULT.
                  f.ObjType = dboParam;
                  f.SetDefValue("1");
              }),
         "INTEGER = 1"},
        {"external function argument by descriptor",
         Then(Typed(iftInteger), [](TFldData &f) { f.FncByDescriptor = true; }), "INTEGER BY DESCRIPTOR"},
        {"computed column has no character set",
         [](TFldData &f) {
             f.Body = "(A || B)";
             // A computed column ignores its CharSet, so only the COMPUTED BY text is written.
             f.CharSet = "UTF8";
         },
         "COMPUTED BY (A || B)"},
    };
    for (const Case &c : cases) {
        TFldData f(O);
        c.Build(f);
        EXPECT_EQ(f.TypeDef(), c.Expected) << c.What;
    }
}

TEST_F(FldTypes, CharacterSetAndCollationNeedTheCompareOption) {
    // With the compare option off, both the character set and the collation are left out, even for
    // UTF8, which is not the database's set.
    O->IBServerOptions->IBCompareOptions()->FldCharsetCompare = false;
    TFldData f(O);
    f.FieldType = iftVarchar;
    f.CharLength = 20;
    f.CharSet = "UTF8";
    f.Collation = "UNICODE_CI";
    EXPECT_EQ(f.TypeDef(), "VARCHAR(20)");
}

TEST_F(FldTypes, IdentityClauseOnlyOnFirebird30) {
    // On Firebird 2.5 the identity flag adds nothing to the text at all.
    O->IBServerOptions->SQLServerVersion = st_Firebird_25;
    TFldData f(O);
    f.FieldType = iftInteger;
    f.Identity = true;
    EXPECT_EQ(f.TypeDef(), "INTEGER");
}

TEST_F(FldTypes, DefPrefixesTheQuotedName) {
    TFldData f(O);
    f.SetObjName("Amount");
    f.FieldType = iftInteger;
    f.Nullable = false;
    // Def puts the name before TypeDef and quotes it when it has lowercase letters; AMOUNT below
    // stays bare.
    EXPECT_EQ(f.Def(), "\"Amount\" INTEGER NOT NULL");
    f.SetObjName("AMOUNT");
    EXPECT_EQ(f.Def(), "AMOUNT INTEGER NOT NULL");
}

TEST_F(FldTypes, GetCharsetCollationEmptiesTheDefaults) {
    // A UTF8 domain with collation UNICODE_CI, so a column on it must not repeat the collation.
    AddDomain("D_NAME", [](TFldData &f) {
        f.FieldType = iftVarchar;
        f.CharSet = "UTF8";
        f.Collation = "UNICODE_CI";
    });
    struct Case {
        const char *What;
        TypeSetup Build;
        int CharsetID;
        const char *Charset;
        int CollationID;
        const char *CollationName;
        const char *ExpCharset, *ExpCollation;
    } cases[] = {
        {"database character set and its default collation", Typed(iftVarchar, 10), 52, "WIN1251", 52,
         "WIN1251", "", ""},
        {"other character set keeps a named collation", Typed(iftChar, 10), 4, "UTF8", 4, "UNICODE_CI",
         "UTF8", "UNICODE_CI"},
        {"other character set's default collation", Typed(iftChar, 10), 4, "UTF8", 0, "UTF8", "UTF8", ""},
        {"collation of the domain is not repeated",
         [](TFldData &f) {
             f.FieldType = iftDomain;
             // A column on the domain keeps UTF8 but drops UNICODE_CI, because the domain already
             // carries it.
             f.DomainName = "D_NAME";
         },
         4, "UTF8", 1, "UNICODE_CI", "UTF8", ""},
        {"numbers have no collation", Typed(iftInteger), 0, "", 3, "X", "", ""},
        {"computed values keep neither", [](TFldData &f) { f.Body = "(A || B)"; }, 4, "UTF8", 1, "UNICODE_CI",
         "", ""},
        {"text blob", Blob(1, 80), 4, "UTF8", 4, "UTF8", "UTF8", ""},
    };
    for (const Case &c : cases) {
        TFldData f(O);
        c.Build(f);
        f.GetCharsetCollation(c.CharsetID, c.Charset, c.CollationID, c.CollationName);
        EXPECT_EQ(f.CharSet, c.ExpCharset) << c.What;
        EXPECT_EQ(f.Collation, c.ExpCollation) << c.What;
        // Invariant: each ID is zero exactly when its name is empty, so emptying a name must also
        // clear its ID.
        EXPECT_EQ(f.CharSetID == 0, f.CharSet.empty()) << c.What;
        EXPECT_EQ(f.CollationID == 0, f.Collation.empty()) << c.What;
    }
}

TEST_F(FldTypes, NoneCharacterSetIsTheDefaultOfADatabaseWithout) {
    // Without a database character set, NONE counts as the default, so both the set and the
    // collation are emptied.
    O->IBServerOptions->SetDBCharSet("");
    TFldData f(O);
    f.FieldType = iftVarchar;
    f.GetCharsetCollation(0, "NONE", 0, "NONE");
    EXPECT_EQ(f.CharSet, "");
    EXPECT_EQ(f.Collation, "");
}

TEST_F(FldTypes, CharacterTypesAndTheirDefaultCharacterSet) {
    AddDomain("D_TEXT", [](TFldData &f) {
        f.FieldType = iftBlob;
        f.BlobSubType = 1;
        f.CharSet = "UTF8";
    });
    TFldData onDomain(O), plain(O), number(O), binaryBlob(O);
    onDomain.FieldType = iftDomain;
    onDomain.DomainName = "D_TEXT";
    plain.FieldType = iftVarchar;
    number.FieldType = iftInteger;
    binaryBlob.FieldType = iftBlob;
    // A field on the text-blob domain counts as a character type and takes the domain's set. A
    // plain VARCHAR takes the database's set. An integer has none, and a blob with no subtype set
    // is not a character type.
    EXPECT_TRUE(onDomain.IsCharType());
    EXPECT_EQ(onDomain.DefaultCharSet(), "UTF8");
    EXPECT_EQ(plain.DefaultCharSet(), "WIN1251");
    EXPECT_FALSE(number.IsCharType());
    EXPECT_EQ(number.DefaultCharSet(), "");
    EXPECT_FALSE(binaryBlob.IsCharType());
}

TEST_F(FldTypes, DmnDataOnlyForDomainBasedTypes) {
    TDmnData *d = AddDomain("D_INT", Typed(iftInteger));
    TFldData f(O);
    f.DomainName = "D_INT";
    f.FieldType = iftInteger;
    // DmnData finds the registered domain only when FieldType is iftDomain; the same name on a
    // concrete type, or an unregistered name, gives nullptr.
    EXPECT_EQ(f.DmnData(), nullptr);
    f.FieldType = iftDomain;
    EXPECT_EQ(f.DmnData(), d);
    f.DomainName = "D_MISSING";
    EXPECT_EQ(f.DmnData(), nullptr);
}

TEST_F(FldTypes, ArrayBoundsDiffComparesDimensionsAndBounds) {
    TFldData a(O), b(O);
    a.ArrayBounds = {{1, 5}};
    b.ArrayBounds = {{1, 5}};
    EXPECT_FALSE(a.ArrayBoundsDiff(&b));
    b.ArrayBounds = {{1, 6}};
    // Bounds differ on any changed limit and also on a different number of dimensions.
    EXPECT_TRUE(a.ArrayBoundsDiff(&b));
    b.ArrayBounds = {{1, 5}, {1, 2}};
    EXPECT_TRUE(a.ArrayBoundsDiff(&b));
}

TEST_F(FldTypes, AssignCopiesEverythingButTheKind) {
    TFldData src(O), dst(O);
    src.SetObjName("PRICE");
    src.OwnName = "GOODS";
    Stored(8, 1, 9, -2)(src);
    src.Nullable = false;
    src.SetDefValue("0");
    src.Description = "price";
    src.ArrayBounds = {{1, 3}};
    dst.ObjType = dboParam;
    // Assign copies name, owner, type, nullability, default, description and bounds, but keeps
    // dst's own ObjType.
    dst.Assign(&src);
    EXPECT_EQ(dst.ObjType, dboParam);
    EXPECT_EQ(dst.ObjName(), "PRICE");
    EXPECT_EQ(dst.OwnName, "GOODS");
    EXPECT_EQ(dst.Description, "price");
    EXPECT_FALSE(dst.ArrayBoundsDiff(&src));
    // Because dst stays a parameter, the copied default renders as "= 0" and comes before NOT
    // NULL.
    EXPECT_EQ(dst.TypeDef(), "NUMERIC(9,2) [1:3] = 0 NOT NULL");

    TFldData typeOnly(O);
    // AssignDataType copies the type alone: the name stays empty, Nullable keeps its default true,
    // and NumericFieldType records the integer storage type behind NUMERIC(9,2).
    typeOnly.AssignDataType(&src);
    EXPECT_EQ(typeOnly.ObjName(), "");
    EXPECT_TRUE(typeOnly.Nullable);
    EXPECT_EQ(typeOnly.NumericFieldType, iftInteger);
    EXPECT_EQ(typeOnly.FieldTypeDef(), "NUMERIC(9,2)");
}

TEST_F(FldTypes, ColumnAddAndDropTexts) {
    TFldData f(O);
    f.SetObjName("NOTE");
    f.OwnName = "Clients";
    f.FieldType = iftVarchar;
    f.CharLength = 100;
    // Both texts wrap the column in ALTER TABLE on its owner; "Clients" is quoted for its
    // lowercase letters while NOTE stays bare.
    EXPECT_EQ(f.CreateDef(), "ALTER TABLE \"Clients\" ADD NOTE VARCHAR(100)");
    EXPECT_EQ(f.DropDef(), "ALTER TABLE \"Clients\" DROP NOTE");
}

} // namespace
