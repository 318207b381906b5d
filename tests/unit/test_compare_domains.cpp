// Domain compare steps: create, alter (every Firebird generation) and drop.
#include <functional>

#include <gtest/gtest.h>

#include "CompareFixture.h"
#include "FldSetup.h"
#include "dbcComp_Dmn.h"

namespace {

using DomainSetup = FldSetup;

// Domains filed on either side of a comparison that compares domains only.
class DomainBench : public CompareFixture {
public:
    // Comparing domains only keeps other steps out of Body(), so each expectation lists domain
    // statements alone.
    DomainBench() { SetCompareObjects(TCmpObjSetType{coDomain}); }

    TDmnData *Domain(TObjs *aObjs, const std::string &aName, const DomainSetup &aSetup) {
        // The object is filed under aName and its domain name set separately. aSetup then fills
        // the field record fData with the type, default, check and so on.
        auto *d = Add<TDmnData>(aObjs, aName);
        d->SetDomainName(aName);
        aSetup(*d->fData);
        return d;
    }

    // Picks the server generation the script is written for and whether data type conversion is
    // allowed; the alter cases vary exactly these two.
    void Options(TIBSQLServerVersionType aVersion, bool aConversion) {
        Comparer.IBServerOptions->SQLServerVersion = aVersion;
        Comparer.CompareOptions()->AllowDataTypeConversion = aConversion;
    }
};

// Combines the bench with gtest's fixture so TEST_F bodies can call its members directly.
class CompareDomains : public DomainBench, public ::testing::Test {};

DomainSetup Varchar(int aLength) {
    // Character and byte length are set alike, so Varchar(20) has CharLength and FieldLength 20.
    // Those two numbers are what the system-table updates below write into RDB$FIELD_LENGTH and
    // RDB$CHARACTER_LENGTH.
    return [=](TFldData &f) {
        f.FieldType = iftVarchar;
        f.CharLength = aLength;
        f.FieldLength = aLength;
    };
}

DomainSetup Int(std::function<void(TFldData &)> aMore = nullptr) {
    // aMore is captured by value, so the returned setup stays usable after this call returns.
    return [=](TFldData &f) {
        f.FieldType = iftInteger;
        if (aMore)
            aMore(f);
    };
}

// ------------------------------------------------------------------ alter

struct AlterCase {
    // What names the generated test. Master and Target shape D_X on the two sides, and the script
    // body and warnings are compared as whole lists.
    const char *What;
    TIBSQLServerVersionType Version;
    bool Conversion;
    DomainSetup Master, Target;
    ScriptLines Expected, ExpectedWarnings;
};

class AlterDomain : public CompareDomains, public ::testing::WithParamInterface<AlterCase> {};

TEST_P(AlterDomain, WritesTheStatementsOfTheGeneration) {
    const AlterCase &ac = GetParam();
    // The generation and conversion flag are set before the domains are filed and compared.
    Options(ac.Version, ac.Conversion);
    Domain(M(), "D_X", ac.Master);
    Domain(T(), "D_X", ac.Target);
    Compare();
    EXPECT_EQ(Body(), ac.Expected);
    EXPECT_EQ(Warnings(), ac.ExpectedWarnings);
}

DomainSetup Numeric(int aPrecision, int aScale) {
    return [=](TFldData &f) {
        f.FieldType = iftNumeric;
        // A NUMERIC stored as INTEGER. Scale 3 is written as RDB$FIELD_SCALE = -3, the system
        // table's negative form.
        f.NumericFieldType = iftInteger;
        f.Precision = aPrecision;
        f.Scale = aScale;
    };
}

// Single-aspect tweaks, passed to Int or chained with Then to build a domain on top of a base
// type.
auto Default0 = [](TFldData &f) { f.SetDefValue("0"); };
auto NotNull = [](TFldData &f) { f.Nullable = false; };
auto CheckPositive = [](TFldData &f) { f.CheckDef = "(VALUE > 0)"; };
auto CheckNotNegative = [](TFldData &f) { f.CheckDef = "(VALUE >= 0)"; };

// Whenever an INTEGER domain differs on a Firebird server, the type statement comes out first even
// though the type is unchanged, together with an INTEGER -> INTEGER conversion warning.
const char *TypeInteger = "ALTER DOMAIN D_X TYPE INTEGER;";
// The check statements are grouped under this comment line, including on InterBase 5, where the
// check goes through a temporary domain.
const char *CheckComment = "/* Alter Domain: D_X - Check(...) */";

// Each What becomes the test suffix, e.g.
// Cases/AlterDomain.WritesTheStatementsOfTheGeneration/NewCheck. With conversion allowed, a
// shorter VARCHAR writes nothing on Firebird 3.0. Firebird 2.5 instead patches the lengths in
// RDB$FIELDS, and InterBase 5 patches them even for a longer one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlterDomain,
    ::testing::Values(
        AlterCase{"UnchangedDomain", st_Firebird_30, false, Int(Default0), Int(Default0), {}, {}},
        AlterCase{"NewDefaultAltersTheUnchangedTypeFirst",
                  st_Firebird_30,
                  false,
                  Int(Default0),
                  Int(),
                  {TypeInteger, "", "ALTER DOMAIN D_X SET DEFAULT 0;", ""},
                  {"Domain D_X: DataType conversion INTEGER -> INTEGER"}},
        AlterCase{"DefaultRemoved",
                  st_Firebird_30,
                  false,
                  Int(),
                  Int(Default0),
                  {TypeInteger, "", "ALTER DOMAIN D_X DROP DEFAULT;", ""},
                  {"Domain D_X: DataType conversion INTEGER DEFAULT 0 -> INTEGER"}},
        AlterCase{"ChangedCheckIsDroppedAndAdded",
                  st_Firebird_30,
                  false,
                  Int(CheckPositive),
                  Int(CheckNotNegative),
                  {TypeInteger, "", CheckComment, "ALTER DOMAIN D_X DROP CONSTRAINT;", "",
                   "ALTER DOMAIN D_X ADD CHECK(VALUE > 0);", ""},
                  {"Domain D_X: DataType conversion INTEGER CHECK(VALUE >= 0) -> INTEGER"}},
        AlterCase{"NewCheck",
                  st_Firebird_30,
                  false,
                  Int(CheckPositive),
                  Int(),
                  {TypeInteger, "", CheckComment, "ALTER DOMAIN D_X ADD CHECK(VALUE > 0);", ""},
                  {"Domain D_X: DataType conversion INTEGER -> INTEGER"}},
        AlterCase{"RemovedCheck",
                  st_Firebird_30,
                  false,
                  Int(),
                  Int(CheckPositive),
                  {TypeInteger, "", CheckComment, "ALTER DOMAIN D_X DROP CONSTRAINT;", ""},
                  {"Domain D_X: DataType conversion INTEGER CHECK(VALUE > 0) -> INTEGER"}},
        AlterCase{"LengthenedVarchar",
                  st_Firebird_30,
                  false,
                  Varchar(40),
                  Varchar(20),
                  {"ALTER DOMAIN D_X TYPE VARCHAR(40);", ""},
                  {"Domain D_X: DataType conversion VARCHAR(20) -> VARCHAR(40)"}},
        AlterCase{"LengthenedVarcharWithConversion",
                  st_Firebird_30,
                  true,
                  Varchar(40),
                  Varchar(20),
                  {"ALTER DOMAIN D_X TYPE VARCHAR(40);", ""},
                  {"Domain D_X: DataType conversion VARCHAR(20) -> VARCHAR(40)"}},
        AlterCase{"ShortenedVarcharWithConversionOnFirebird30",
                  st_Firebird_30,
                  true,
                  Varchar(20),
                  Varchar(40),
                  {},
                  {}},
        AlterCase{"ShortenedVarcharWithoutConversion",
                  st_Firebird_30,
                  false,
                  Varchar(20),
                  Varchar(40),
                  {"ALTER DOMAIN D_X TYPE VARCHAR(20);", ""},
                  {"Domain D_X: DataType conversion VARCHAR(40) -> VARCHAR(20)"}},
        AlterCase{"ShortenedVarcharWithConversionOnFirebird25",
                  st_Firebird_25,
                  true,
                  Varchar(20),
                  Varchar(40),
                  {"UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=20, RDB$CHARACTER_LENGTH=20",
                   "  WHERE RDB$FIELD_NAME='D_X';", ""},
                  {"Domain D_X: character length alter"}},
        AlterCase{"LengthOnInterBase5GoesToTheSystemTable",
                  st_InterBase_5x,
                  true,
                  Varchar(40),
                  Varchar(20),
                  {"UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=40, RDB$CHARACTER_LENGTH=40",
                   "  WHERE RDB$FIELD_NAME='D_X';", ""},
                  {"Domain D_X: character length alter"}},
        AlterCase{"NotNullOnFirebird30",
                  st_Firebird_30,
                  false,
                  Int(NotNull),
                  Int(),
                  {TypeInteger, "", "ALTER DOMAIN D_X SET NOT NULL;", ""},
                  {"Domain D_X: DataType conversion INTEGER -> INTEGER"}},
        AlterCase{"NullableAgainOnFirebird30",
                  st_Firebird_30,
                  false,
                  Int(),
                  Int(NotNull),
                  {TypeInteger, "", "ALTER DOMAIN D_X DROP NOT NULL;", ""},
                  {"Domain D_X: DataType conversion INTEGER NOT NULL -> INTEGER"}},
        AlterCase{"NotNullBeforeFirebird30WithoutConversion",
                  st_Firebird_25,
                  false,
                  Int(NotNull),
                  Int(),
                  {TypeInteger, ""},
                  {"Domain D_X: DataType conversion INTEGER -> INTEGER"}},
        AlterCase{
            "NotNullBeforeFirebird30WithConversion",
            st_Firebird_25,
            true,
            Int(NotNull),
            Int(),
            {TypeInteger, "", "Update Rdb$Fields set Rdb$Null_Flag = 1", "where Rdb$Field_Name='D_X';", ""},
            {"Domain D_X: DataType conversion INTEGER -> INTEGER",
             "Convert: Domain D_X: Nullable difference"}},
        AlterCase{"BlobSegmentOnFirebird30",
                  st_Firebird_30,
                  false,
                  Blob(1, 100),
                  Blob(1, 80),
                  {"Update Rdb$Fields set RDB$SEGMENT_LENGTH = 100", "where Rdb$Field_Name='D_X';", ""},
                  {"Domain D_X: Blob SEGMENT SIZE difference"}},
        AlterCase{"BlobSubTypeAndSegmentOnInterBase4",
                  st_InterBase_4x,
                  false,
                  Blob(1, 100),
                  Blob(0, 80),
                  {"Update Rdb$Fields set RDB$FIELD_SUB_TYPE = 1", "where Rdb$Field_Name='D_X';", "",
                   "Update Rdb$Fields set RDB$SEGMENT_LENGTH = 100", "where Rdb$Field_Name='D_X';", ""},
                  {"Domain D_X: Blob SUB_TYPE difference", "Domain D_X: Blob SEGMENT SIZE difference"}},
        AlterCase{"CheckOnInterBase5GoesThroughATemporaryDomain",
                  st_InterBase_5x,
                  false,
                  Int(CheckPositive),
                  Int(),
                  {CheckComment, "CREATE DOMAIN ZOR$TEMP AS INTEGER CHECK(VALUE > 0);", "",
                   "Update RDB$Fields set Rdb$Validation_Source =",
                   "(Select Rdb$Validation_Source from Rdb$Fields where Rdb$Field_Name='ZOR$TEMP'),",
                   "Rdb$Validation_BLR =",
                   "(Select Rdb$Validation_BLR from Rdb$Fields where Rdb$Field_Name='ZOR$TEMP')",
                   "where RDB$FIELD_NAME='D_X';", "", "DROP DOMAIN ZOR$TEMP;", ""},
                  {"Domain D_X: check expression alter"}},
        AlterCase{"DefaultOnInterBase5GoesThroughATemporaryDomain",
                  st_InterBase_5x,
                  false,
                  Int(Default0),
                  Int(),
                  {"CREATE DOMAIN ZOR$TEMP AS INTEGER DEFAULT 0;", "",
                   "Update RDB$Fields set Rdb$Default_Source =",
                   "(Select Rdb$Default_Source from Rdb$Fields where Rdb$Field_Name='ZOR$TEMP'),",
                   "Rdb$Default_Value =",
                   "(Select Rdb$Default_Value from Rdb$Fields where Rdb$Field_Name='ZOR$TEMP')",
                   "where RDB$FIELD_NAME='D_X';", "", "DROP DOMAIN ZOR$TEMP;", ""},
                  {"Domain D_X: Default-value alter"}},
        AlterCase{"ScaleAndPrecisionOnInterBase5",
                  st_InterBase_5x,
                  false,
                  Numeric(9, 3),
                  Numeric(7, 2),
                  {"/* Alter Domain: D_X - scale conversion */", "UPDATE RDB$FIELDS SET RDB$FIELD_SCALE = -3",
                   "  WHERE RDB$FIELD_NAME = 'D_X';", "", "/* Alter Domain: D_X - precision conversion */",
                   "UPDATE RDB$FIELDS SET RDB$FIELD_PRECISION = 9", "  WHERE RDB$FIELD_NAME = 'D_X';", ""},
                  {"Domain D_X: Scale conversion", "Domain D_X: Precision conversion"}},
        AlterCase{"DateToTimestampOnInterBase5",
                  st_InterBase_5x,
                  false,
                  [](TFldData &f) { f.FieldType = iftTimeStamp; },
                  [](TFldData &f) { f.FieldType = iftDate; },
                  {"UPDATE RDB$FIELDS SET RDB$FIELD_TYPE=35", "  WHERE RDB$FIELD_NAME = 'D_X';", ""},
                  {"Domain D_X: Date/Time/TimeStamp conversion"}}),
    [](const ::testing::TestParamInfo<AlterCase> &i) { return std::string(i.param.What); });

TEST_F(CompareDomains, CharacterSetChangeOnOlderServersAlsoUpdatesTheSystemTable) {
    const ScriptLines alter = {"ALTER DOMAIN D_X TYPE VARCHAR(20) CHARACTER SET UTF8;", ""};
    const ScriptLines update = {"Update Rdb$Fields set Rdb$Character_Set_ID =",
                                "(Select C.Rdb$Character_Set_ID from Rdb$Character_Sets C",
                                "where C.Rdb$Character_Set_Name='UTF8')", "where Rdb$Field_Name='D_X';", ""};
    const std::string conversion = "Domain D_X: DataType conversion VARCHAR(20) -> VARCHAR(20)";
    const std::string charset = "Domain D_X: CharSet difference";
    struct {
        TIBSQLServerVersionType Version;
        ScriptLines Expected, Warnings;
    } cases[] = {
        {st_Firebird_30, alter, {conversion}},
        // once from the type step and once from the character-set comparison
        {st_Firebird_25, alter, {conversion, charset, charset}},
    };
    // The update block is appended twice to the Firebird 2.5 expectation, after the type statement
    // that both generations share.
    cases[1].Expected.insert(cases[1].Expected.end(), update.begin(), update.end());
    cases[1].Expected.insert(cases[1].Expected.end(), update.begin(), update.end());
    // Each generation gets a fresh bench, so script lines and warnings from the first run can't
    // carry into the second.
    for (const auto &c : cases) {
        DomainBench f;
        f.Options(c.Version, false);
        // This turns on the character-set comparison, which on Firebird 2.5 adds the second
        // warning and the second update.
        f.Comparer.CompareOptions()->FldCharsetCompare = true;
        // Then applies VARCHAR(20) first and the UTF8 character set after it; the target domain
        // has no character set of its own.
        f.Domain(f.M(), "D_X", Then(Varchar(20), [](TFldData &d) { d.CharSet = "UTF8"; }));
        f.Domain(f.T(), "D_X", Varchar(20));
        f.Compare();
        // Streaming the version labels a failure with the generation it came from.
        EXPECT_EQ(f.Body(), c.Expected) << c.Version;
        EXPECT_EQ(f.Warnings(), c.Warnings) << c.Version;
    }
}

TEST_F(CompareDomains, DescriptionChangeAloneAddsTheDescriptionStatement) {
    // coDescription has to be added, since the bench compares domains only.
    SetCompareObjects(TCmpObjSetType{coDomain, coDescription});
    // The two domains differ only in Description, so the script holds just the description update,
    // without the type statement other changes bring.
    Domain(M(), "D_X", Int())->Description = "Counter";
    Domain(T(), "D_X", Int());
    Compare();
    EXPECT_EQ(Body(), (ScriptLines{"UPDATE RDB$FIELDS SET RDB$DESCRIPTION = ", "'Counter'",
                                   "WHERE RDB$FIELD_NAME = 'D_X';", ""}));
}

// ----------------------------------------------------------- create, drop

TEST_F(CompareDomains, NewDomainsAreCreatedWithWhatTheyUseFirst) {
    SetCompareObjects(TCmpObjSetType{coDomain, coDescription});
    // D_A is a NOT NULL VARCHAR(10) with a description, and D_B is an INTEGER defaulting to 0.
    TDmnData *a = Domain(M(), "D_A", Then(Varchar(10), NotNull));
    TDmnData *b = Domain(M(), "D_B", Int(Default0));
    a->Description = "Code";
    // D_A depends on D_B, which is why D_B is created first although D_A was filed first.
    M()->LinkDepend(a, b);
    Compare();
    EXPECT_EQ(Body(), (ScriptLines{"/* Create Domains... */", "CREATE DOMAIN D_B AS INTEGER DEFAULT 0;", "",
                                   "CREATE DOMAIN D_A AS VARCHAR(10) NOT NULL;", "",
                                   "UPDATE RDB$FIELDS SET RDB$DESCRIPTION = ", "'Code'",
                                   "WHERE RDB$FIELD_NAME = 'D_A';", ""}));
}

TEST_F(CompareDomains, SurplusDomainIsDropped) {
    // A domain filed only on T() is dropped under the drop-domains header.
    Domain(T(), "D_OLD", Int());
    Compare();
    EXPECT_EQ(Body(), (ScriptLines{"/* Drop domains... */", "/* Drop: D_OLD (TDmnData) */",
                                   "DROP DOMAIN D_OLD;", ""}));
}

// A view as far as the domain steps see it: it can be marked for recreation.
class StubView : public TDbObj {
public:
    explicit StubView(TCustomObjs *aObjs) : TDbObj(aObjs) { ObjType = dboView; }
    std::string ClassName() const override { return "StubView"; }
    // The fixed texts here are what the expected script quotes, e.g. CREATE VIEW V_CLIENTS AS
    // SELECT 1 FROM RDB$DATABASE.
    std::string Def() const override { return "CREATE VIEW " + ObjName() + " AS SELECT 1 FROM RDB$DATABASE"; }
    std::string DropDef() const override { return "DROP VIEW " + ObjName(); }
    void SetReCreate(bool Value) override {
        fReCreate = Value;
        // The mark is forwarded only when RefObj's value differs, so two paired views calling each
        // other stop after one round trip.
        if (RefObj && RefObj->GetReCreate() != Value)
            RefObj->SetReCreate(Value);
    }
    bool GetReCreate() const override { return fReCreate; }

private:
    bool fReCreate = false;
};

TEST_F(CompareDomains, ViewsOfADroppedDomainAreCreatedAgain) {
    // V_CLIENTS exists on both sides and V_GONE only on T(). Both read D_OLD on T().
    StubView *masterView = Add<StubView>(M(), "V_CLIENTS");
    StubView *targetView = Add<StubView>(T(), "V_CLIENTS");
    StubView *goneView = Add<StubView>(T(), "V_GONE");
    TDmnData *d = Domain(T(), "D_OLD", Int());
    T()->LinkDepend(targetView, d);
    T()->LinkDepend(goneView, d);
    Compare();
    // Both dependent views are dropped before the domain, but only V_CLIENTS, which M() still has,
    // is created again afterwards.
    EXPECT_EQ(Body(), (ScriptLines{"/* Drop domains... */", "DROP VIEW V_CLIENTS;", "", "DROP VIEW V_GONE;",
                                   "", "/* Drop: D_OLD (TDmnData) */", "DROP DOMAIN D_OLD;", "",
                                   "CREATE VIEW V_CLIENTS AS SELECT 1 FROM RDB$DATABASE;", ""}));
    EXPECT_FALSE(masterView->GetReCreate());
    EXPECT_FALSE(targetView->GetReCreate());
    // After the recreation the target view's CurrentDefinition matches its master's, just as the
    // view alter step leaves it.
    EXPECT_EQ(targetView->CurrentDefinition, masterView->CurrentDefinition);
}

} // namespace
