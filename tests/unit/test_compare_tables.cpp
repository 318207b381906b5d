// Tables and their columns: the create texts, and the comparer's table steps
// end to end, from structures built in code to the rendered script and the
// warning list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CompareFixture.h"
#include "dbcComp_Dmn.h"
#include "dbcComp_FldSteps.h"
#include "dbcComp_Tbl.h"
#include "dbcComp_Viw.h"

namespace {

using ColumnSetup = std::function<void(TFldData *)>;

// Each helper returns a change applied to a fresh column, so cases can combine them with With.
ColumnSetup Integer() {
    return [](TFldData *f) { f->FieldType = iftInteger; };
}
ColumnSetup BigInt() {
    return [](TFldData *f) { f->FieldType = iftBigInt; };
}
ColumnSetup SmallInt() {
    return [](TFldData *f) { f->FieldType = iftSmallInt; };
}
// Character and byte length are set equal. The system-table cases below write both values as 40.
ColumnSetup Varchar(int aLength) {
    return [aLength](TFldData *f) {
        f->FieldType = iftVarchar;
        f->CharLength = aLength;
        f->FieldLength = aLength;
    };
}
// A non-empty Body is what makes the column computed. The integer type is kept alongside it.
ColumnSetup Computed(const std::string &aBody) {
    return [aBody](TFldData *f) {
        f->FieldType = iftInteger;
        f->Body = aBody;
    };
}
// A setup followed by further changes.
ColumnSetup With(ColumnSetup aBase, ColumnSetup aMore) {
    return [aBase, aMore](TFldData *f) {
        aBase(f);
        aMore(f);
    };
}
ColumnSetup NotNull() {
    return [](TFldData *f) { f->Nullable = false; };
}
ColumnSetup Default(const std::string &aValue) {
    return [aValue](TFldData *f) { f->SetDefValue(aValue); };
}
// An identity column is also made NOT NULL, which is why IdentityAlone compares it with a plain
// NOT NULL integer.
ColumnSetup Identity() {
    return [](TFldData *f) {
        f->Identity = true;
        f->Nullable = false;
    };
}

struct ColumnSpec {
    std::string Name;
    ColumnSetup Setup;
};

class TableCompare : public CompareFixture {
public:
    // Columns are added in list order, and that order is what the position steps compare. Each
    // setup receives the column it was named for.
    TTblData *AddTable(TObjs *aObjs, const std::string &aName, const std::vector<ColumnSpec> &aColumns) {
        TTblData *t = Add<TTblData>(aObjs, aName);
        for (const ColumnSpec &c : aColumns)
            c.Setup(t->AddField(c.Name));
        return t;
    }
};

// The table helpers and the gtest fixture are combined here. The domain test instead creates a
// fresh TableCompare for each case.
class CompareTables : public TableCompare, public ::testing::Test {};

// ------------------------------------------------------------ create texts

TEST_F(CompareTables, CreateTextListsTheColumnsOneALine) {
    // Columns are joined by a comma and CRLF, and only the mixed-case Name is quoted. With an
    // external file, the EXTERNAL FILE clause comes between the table name and the column list,
    // each on its own line.
    TTblData *t = AddTable(M(), "T", {{"ID", With(Integer(), NotNull())}, {"Name", Varchar(40)}});
    EXPECT_EQ(t->Def(), "CREATE TABLE T(ID INTEGER NOT NULL,\r\n\"Name\" VARCHAR(40))");
    EXPECT_EQ(t->DropDef(), "DROP TABLE T");
    t->ExternalFile = "/data/t.ext";
    EXPECT_EQ(
        t->Def(),
        "CREATE TABLE T\r\nEXTERNAL FILE '/data/t.ext'\r\n(ID INTEGER NOT NULL,\r\n\"Name\" VARCHAR(40))");
}

TEST_F(CompareTables, CreateTextOfTemporaryTablesCarriesTheCommitAction) {
    TTblData *t = AddTable(M(), "T", {{"ID", Integer()}});
    t->GlobalTemporary = true;
    t->TblOnCommit = tocPreserve;
    // The commit action follows the column list on a new line and depends only on TblOnCommit.
    EXPECT_EQ(t->Def(), "CREATE GLOBAL TEMPORARY TABLE T(ID INTEGER)\r\n ON COMMIT PRESERVE ROWS");
    t->TblOnCommit = tocDelete;
    EXPECT_EQ(t->Def(), "CREATE GLOBAL TEMPORARY TABLE T(ID INTEGER)\r\n ON COMMIT DELETE ROWS");
}

TEST_F(CompareTables, SkippingComputedColumnsLeavesThemOutOfTheCreateText) {
    TTblData *t = AddTable(M(), "T", {{"A", Integer()}, {"B", Computed("(A * 2)")}});
    EXPECT_EQ(t->Def(), "CREATE TABLE T(A INTEGER,\r\nB COMPUTED BY (A * 2))");
    // Skipping removes computed columns from Def, but HasComputedColumns still reports them. This
    // is how the create step leaves them for a later ALTER.
    t->SetSkipComputed(true);
    EXPECT_EQ(t->Def(), "CREATE TABLE T(A INTEGER)");
    EXPECT_TRUE(t->HasComputedColumns());
    EXPECT_FALSE(t->HasIdentity());
}

// ------------------------------------------------------------ create step

TEST_F(CompareTables, NewTableIsCreatedInItsSection) {
    AddTable(M(), "T", {{"ID", With(Integer(), NotNull())}, {"NAME", Varchar(40)}});
    // Body splits statements at CRLF and puts the terminator on the last line of each. Blank lines
    // separate the statements and sections.
    Compare();
    ScriptLines expected = {
        "/* Create Table... */", "CREATE TABLE T(ID INTEGER NOT NULL,", "NAME VARCHAR(40));", "", "", "",
    };
    EXPECT_EQ(Body(), expected);
}

// The table description is written first, then the column description, each through an UPDATE of
// the system table. NAME has no description, so it gets no statement.
TEST_F(CompareTables, NewTableIsFollowedByItsDescriptions) {
    TTblData *t = AddTable(M(), "T", {{"ID", Integer()}, {"NAME", Varchar(40)}});
    t->Description = "Customers";
    t->Fld(0)->Description = "Key";
    Compare();
    ScriptLines expected = {
        "/* Create Table... */",
        "CREATE TABLE T(ID INTEGER,",
        "NAME VARCHAR(40));",
        "",
        "",
        "UPDATE RDB$RELATIONS SET RDB$DESCRIPTION = ",
        "'Customers'",
        "WHERE RDB$RELATION_NAME = 'T';",
        "",
        "UPDATE RDB$RELATION_FIELDS SET RDB$DESCRIPTION = ",
        "'Key'",
        "WHERE RDB$RELATION_NAME = 'T' AND RDB$FIELD_NAME = 'ID';",
        "",
        "",
    };
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareTables, NewTemporaryTableIsCreatedWithItsCommitAction) {
    TTblData *t = AddTable(M(), "TMP", {{"ID", Integer()}});
    t->GlobalTemporary = true;
    t->TblOnCommit = tocPreserve;
    Compare();
    ScriptLines expected = {
        "/* Create Table... */",
        "CREATE GLOBAL TEMPORARY TABLE TMP(ID INTEGER)",
        " ON COMMIT PRESERVE ROWS;",
        "",
        "",
        "",
    };
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareTables, ComputedColumnOfANewTableIsAddedAfterTheTable) {
    // The computed column B is left out of CREATE TABLE and added afterwards, which puts it last.
    // The positions of all three columns are then rewritten: A 1, B 2, C 3.
    AddTable(M(), "T", {{"A", Integer()}, {"B", Computed("(A * 2)")}, {"C", Integer()}});
    Compare();
    ScriptLines expected = {
        "/* Create Table... */",
        "CREATE TABLE T(A INTEGER,",
        "C INTEGER);",
        "",
        "",
        "ALTER TABLE T ADD B COMPUTED BY (A * 2);",
        "",
        "",
        "ALTER TABLE T ALTER COLUMN A POSITION 1;",
        "",
        "ALTER TABLE T ALTER COLUMN B POSITION 2;",
        "",
        "ALTER TABLE T ALTER COLUMN C POSITION 3;",
        "",
    };
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareTables, IdentityColumnIsPartOfTheCreateTextOnFirebird30) {
    // On Firebird 3.0, the identity clause is part of the column in CREATE TABLE.
    AddTable(M(), "T", {{"ID", With(Integer(), Identity())}, {"NAME", Varchar(10)}});
    Compare();
    ScriptLines expected = {
        "/* Create Table... */",
        "CREATE TABLE T(ID INTEGER GENERATED BY DEFAULT AS IDENTITY,",
        "NAME VARCHAR(10));",
        "",
        "",
        "",
    };
    EXPECT_EQ(Body(), expected);

    // Containers of an older generation write no identity clause.
    M()->IBServerOptions->SQLServerVersion = st_Firebird_25;
    // Def reads the version from the table's own container, so changing M() alone removes the
    // clause.
    EXPECT_EQ(M()->GetTable("T")->Def(), "CREATE TABLE T(ID INTEGER,\r\nNAME VARCHAR(10))");
}

// ------------------------------------------------------------ table level

TEST_F(CompareTables, TableThatBecameTemporaryIsDroppedAndCreatedInOnePlace) {
    // Becoming a global temporary table cannot be altered in place. The table is dropped and
    // created again, and no section header is written.
    TTblData *m = AddTable(M(), "T", {{"ID", Integer()}});
    m->GlobalTemporary = true;
    m->TblOnCommit = tocDelete;
    AddTable(T(), "T", {{"ID", Integer()}});
    Compare();
    ScriptLines expected = {
        "DROP TABLE T;", "", "CREATE GLOBAL TEMPORARY TABLE T(ID INTEGER)", " ON COMMIT DELETE ROWS;", "",
    };
    EXPECT_EQ(Body(), expected);
}

// Both tables are temporary and differ only in their commit action. No statement is written, and
// the master's Compare flag ends false.
TEST_F(CompareTables, CommitActionAloneYieldsNothing) {
    TTblData *m = AddTable(M(), "T", {{"ID", Integer()}});
    TTblData *t = AddTable(T(), "T", {{"ID", Integer()}});
    m->GlobalTemporary = t->GlobalTemporary = true;
    m->TblOnCommit = tocDelete;
    t->TblOnCommit = tocPreserve;
    Compare();
    EXPECT_TRUE(Body().empty());
    EXPECT_FALSE(m->Compare);
}

// PositionTarget holds the 0-based index of the namesake column in the other table. Master A is at
// index 1 in target (B, A), and target B is at index 1 in master. NEW has no namesake, so its
// Exists flag is false.
TEST_F(CompareTables, PreCompareMarksPairsAndPositions) {
    TTblData *m = AddTable(M(), "T", {{"A", Integer()}, {"B", Integer()}, {"NEW", Integer()}});
    TTblData *t = AddTable(T(), "T", {{"B", Integer()}, {"A", Integer()}});
    Compare();
    EXPECT_TRUE(m->Exists);
    EXPECT_FALSE(m->Compare); // a master column has no namesake
    EXPECT_EQ(m->Fld(0)->PositionTarget, 1);
    EXPECT_EQ(t->Fld(0)->PositionTarget, 1);
    EXPECT_TRUE(m->Fld(0)->Exists);
    EXPECT_TRUE(m->Fld(0)->Compare);
    EXPECT_FALSE(m->Fld(2)->Exists);
}

// --------------------------------------------------------------- columns

TEST_F(CompareTables, NewColumnIsAddedAndPositionsAreRewritten) {
    // The new column B is appended. Positions are then written 1-based for every column: A 1, B 2.
    AddTable(M(), "T", {{"A", Integer()}, {"B", Varchar(10)}});
    AddTable(T(), "T", {{"A", Integer()}});
    Compare();
    ScriptLines expected = {
        "ALTER TABLE T ADD B VARCHAR(10);",         "", "ALTER TABLE T ALTER COLUMN A POSITION 1;", "",
        "ALTER TABLE T ALTER COLUMN B POSITION 2;", "",
    };
    EXPECT_EQ(Body(), expected);
}

// Dropping B moves C from 3 to 2, so the positions of the remaining columns are rewritten after
// the drop.
TEST_F(CompareTables, DroppedColumnGoesInItsSectionAndPositionsAreRewritten) {
    AddTable(M(), "T", {{"A", Integer()}, {"C", Integer()}});
    AddTable(T(), "T", {{"A", Integer()}, {"B", Integer()}, {"C", Integer()}});
    Compare();
    ScriptLines expected = {
        "/* Drop table-fields... */",
        "ALTER TABLE T DROP B;",
        "",
        "",
        "ALTER TABLE T ALTER COLUMN A POSITION 1;",
        "",
        "ALTER TABLE T ALTER COLUMN C POSITION 2;",
        "",
    };
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareTables, PositionsAreNotRewrittenWhenTheOptionIsOff) {
    AddTable(M(), "T", {{"A", Integer()}, {"C", Integer()}});
    AddTable(T(), "T", {{"A", Integer()}, {"B", Integer()}, {"C", Integer()}});
    // With UpdateFieldPosition off, only the drop is written, even though C's position changes.
    Comparer.CompareOptions()->UpdateFieldPosition = false;
    Compare();
    ScriptLines expected = {"/* Drop table-fields... */", "ALTER TABLE T DROP B;", "", ""};
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareTables, ReorderedColumnsGetTheirPositionsOnOldServersThroughTheSystemTable) {
    AddTable(M(), "T", {{"A", Integer()}, {"B", Integer()}});
    AddTable(T(), "T", {{"B", Integer()}, {"A", Integer()}});
    // On InterBase 5.x, positions are written by updating RDB$FIELD_POSITION in the system table,
    // not by ALTER COLUMN … POSITION.
    Comparer.IBServerOptions->SQLServerVersion = st_InterBase_5x;
    Compare();
    ScriptLines expected = {
        "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_POSITION = 1",
        " WHERE RDB$RELATION_NAME = 'T' AND RDB$FIELD_NAME = 'A';",
        "",
        "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_POSITION = 2",
        " WHERE RDB$RELATION_NAME = 'T' AND RDB$FIELD_NAME = 'B';",
        "",
    };
    EXPECT_EQ(Body(), expected);
}

// Tables found only in the target are dropped after a RECONNECT statement, in the order they were
// added.
TEST_F(CompareTables, SurplusTableIsDroppedAfterAReconnect) {
    AddTable(T(), "OLD1", {{"ID", Integer()}});
    AddTable(T(), "OLD2", {{"ID", Integer()}});
    Compare();
    ScriptLines expected = {
        "RECONNECT;", "", "/* Drop tables... */", "DROP TABLE OLD1;", "", "DROP TABLE OLD2;", "", ""};
    EXPECT_EQ(Body(), expected);
}

// A computed column whose expression changes is dropped and added again, which moves it to the
// end. The positions are then rewritten.
TEST_F(CompareTables, ChangedComputedColumnIsDroppedAndAddedAgain) {
    AddTable(M(), "T", {{"A", Integer()}, {"B", Computed("(A * 3)")}});
    AddTable(T(), "T", {{"A", Integer()}, {"B", Computed("(A * 2)")}});
    Compare();
    ScriptLines expected = {
        "/* Alter Field (Computed)... */",
        "ALTER TABLE T DROP B;",
        "",
        "ALTER TABLE T ADD B COMPUTED BY (A * 3);",
        "",
        "",
        "ALTER TABLE T ALTER COLUMN A POSITION 1;",
        "",
        "ALTER TABLE T ALTER COLUMN B POSITION 2;",
        "",
    };
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareTables, ViewsOverAChangedComputedColumnAreDroppedFirstAndCreatedAgain) {
    AddTable(M(), "T", {{"A", Integer()}, {"B", Computed("(A * 3)")}});
    AddTable(T(), "T", {{"A", Integer()}, {"B", Computed("(A * 2)")}});
    for (TObjs *o : {M(), T()}) {
        auto *v = Add<TViwData>(o, "V");
        v->Body = "SELECT A, B FROM T";
        // On each side the view is made a dependent of T, so changing T's computed column involves
        // V.
        o->LinkDepend(v, o->GetTable("T"));
    }
    Compare();
    ScriptLines body = Body();
    // The lambda returns the index of a line, or the body size when the line is missing. The last
    // check therefore also proves that CREATE VIEW V is present.
    auto at = [&body](const std::string &aLine) {
        return std::find(body.begin(), body.end(), aLine) - body.begin();
    };
    const long dropView = at("DROP VIEW V;"), dropColumn = at("ALTER TABLE T DROP B;"),
               addColumn = at("ALTER TABLE T ADD B COMPUTED BY (A * 3);"), createView = at("CREATE VIEW V");
    // The view must be gone before B is dropped, and recreated only after B is added again.
    EXPECT_LT(dropView, dropColumn);
    EXPECT_LT(dropColumn, addColumn);
    EXPECT_LT(addColumn, createView);
    EXPECT_LT(createView, static_cast<long>(body.size()));
}

TEST_F(CompareTables, ViewsOfATableAreMarkedForReCreation) {
    TTblData *t = AddTable(M(), "T", {{"A", Integer()}});
    auto *v = Add<TViwData>(M(), "V");
    auto *other = Add<TViwData>(M(), "W");
    M()->LinkDepend(v, t);
    // Only views linked as dependents of the table are marked; the unlinked W keeps its flag
    // clear.
    t->SetViewsReCreateFlag();
    EXPECT_TRUE(v->GetReCreate());
    EXPECT_FALSE(other->GetReCreate());
}

// A computed column that becomes plain is dropped and then added with its new type.
TEST_F(CompareTables, ComputedColumnThatBecamePlainIsReplaced) {
    AddTable(M(), "T", {{"A", Integer()}, {"B", Varchar(10)}});
    AddTable(T(), "T", {{"A", Integer()}, {"B", Computed("(A * 2)")}});
    Compare();
    ScriptLines body = Body();
    ASSERT_GE(body.size(), 4u);
    EXPECT_EQ(body[1], "ALTER TABLE T DROP B;");
    EXPECT_EQ(body[3], "ALTER TABLE T ADD B VARCHAR(10);");
}

// A column holding data is not turned into a computed one. The script gets a warning comment
// instead, and the warning list adds the same text with a "/T(B)/" suffix.
TEST_F(CompareTables, ColumnHoldingDataIsNeverDroppedToBecomeComputed) {
    AddTable(M(), "T", {{"A", Integer()}, {"B", Computed("(A * 2)")}});
    AddTable(T(), "T", {{"A", Integer()}, {"B", Integer()}});
    Compare();
    ScriptLines expected = {
        "/* Alter Field (Computed)... */",
        "/* WARNING:",
        "Cannot replace the data of T.B by a computed expression: COMPUTED BY (A * 2) */",
        "",
    };
    EXPECT_EQ(Body(), expected);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"DataType conversion: Cannot replace the data of T.B by a "
                                                   "computed expression: COMPUTED BY (A * 2) /T(B)/"});
}

// One column present on both sides with different definitions.
struct AlterCase {
    const char *Name;
    ColumnSetup Master, Target;
    // Copied to the comparer's AllowDataTypeConversion option before comparing.
    bool AllowConversion;
    // The server version the comparer writes for; it picks between ALTER statements and
    // system-table updates.
    TIBSQLServerVersionType Version;
    ScriptLines Expected;
    std::vector<std::string> Warnings;
};

class CompareColumnAlter : public CompareTables, public ::testing::WithParamInterface<AlterCase> {};

TEST_P(CompareColumnAlter, WritesTheChangeInPlace) {
    const AlterCase &ac = GetParam();
    // Both sides have the same ID column, so only C can differ.
    AddTable(M(), "T", {{"ID", Integer()}, {"C", ac.Master}});
    AddTable(T(), "T", {{"ID", Integer()}, {"C", ac.Target}});
    Comparer.CompareOptions()->AllowDataTypeConversion = ac.AllowConversion;
    Comparer.IBServerOptions->SQLServerVersion = ac.Version;
    Compare();
    EXPECT_EQ(Body(), ac.Expected);
    EXPECT_EQ(Warnings(), ac.Warnings);
}

// A line shared by the system-table cases. It finds the domain behind column C through
// RDB$FIELD_SOURCE.
const std::string W1 = "  WHERE RDB$FIELD_NAME=(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS";

// Some cases need more than one reading. A widening change is written with a warning whether
// conversion is allowed or not. A narrowing change gives a warning comment when conversion is not
// allowed and nothing when it is. Before Firebird 3.0, NOT NULL goes through RDB$NULL_FLAG only
// when conversion is allowed; otherwise only the header is left. Before Firebird 2.1, a new
// default is copied from a temporary domain that is dropped afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareColumnAlter,
    ::testing::Values(
        AlterCase{"WidenedVarchar",
                  Varchar(40),
                  Varchar(20),
                  false,
                  st_Firebird_30,
                  {"ALTER TABLE T ALTER COLUMN C TYPE VARCHAR(40);", ""},
                  {"DataType conversion: VARCHAR(20) -> VARCHAR(40) /T(C)/"}},
        AlterCase{"WidenedVarcharWithConversion",
                  Varchar(40),
                  Varchar(20),
                  true,
                  st_Firebird_30,
                  {"ALTER TABLE T ALTER COLUMN C TYPE VARCHAR(40);", ""},
                  {"DataType conversion: VARCHAR(20) -> VARCHAR(40) /T(C)/"}},
        AlterCase{"ShortenedVarchar",
                  Varchar(10),
                  Varchar(20),
                  false,
                  st_Firebird_30,
                  {"/* WARNING:",
                   "Cannot perform safe conversion of T.C datatype from VARCHAR(20) to VARCHAR(10) */"},
                  {}},
        AlterCase{"ShortenedVarcharWithConversion", Varchar(10), Varchar(20), true, st_Firebird_30, {}, {}},
        AlterCase{"IntegerToBigint",
                  BigInt(),
                  Integer(),
                  false,
                  st_Firebird_30,
                  {"ALTER TABLE T ALTER COLUMN C TYPE BIGINT;", ""},
                  {"DataType conversion: INTEGER -> BIGINT /T(C)/"}},
        AlterCase{"BigintToInteger",
                  Integer(),
                  BigInt(),
                  false,
                  st_Firebird_30,
                  {"/* WARNING:", "Cannot perform safe conversion of T.C datatype from BIGINT to INTEGER */"},
                  {}},
        AlterCase{"BigintToIntegerWithConversion", Integer(), BigInt(), true, st_Firebird_30, {}, {}},
        AlterCase{"BecameNotNull",
                  With(Integer(), NotNull()),
                  Integer(),
                  false,
                  st_Firebird_30,
                  {"/* Alter Field (Null / Not Null)... */", "ALTER TABLE T ALTER C SET NOT NULL;", "", ""},
                  {}},
        AlterCase{"BecameNullable",
                  Integer(),
                  With(Integer(), NotNull()),
                  false,
                  st_Firebird_30,
                  {"/* Alter Field (Null / Not Null)... */", "ALTER TABLE T ALTER C DROP NOT NULL;", "", ""},
                  {}},
        AlterCase{"NotNullBeforeFirebird30WithConversion",
                  With(Integer(), NotNull()),
                  Integer(),
                  true,
                  st_Firebird_25,
                  {"/* Alter Field (Null / Not Null)... */",
                   "UPDATE RDB$RELATION_FIELDS SET RDB$NULL_FLAG = 1 WHERE RDB$FIELD_NAME='C' AND "
                   "RDB$RELATION_NAME='T';",
                   "", ""},
                  {"DataType conversion: Nullable difference /T(C)/"}},
        AlterCase{"NotNullBeforeFirebird30",
                  With(Integer(), NotNull()),
                  Integer(),
                  false,
                  st_Firebird_25,
                  ScriptLines{"/* Alter Field (Null / Not Null)... */", ""},
                  {}},
        AlterCase{"ChangedDefault",
                  With(Integer(), Default("5")),
                  With(Integer(), Default("0")),
                  false,
                  st_Firebird_30,
                  {"ALTER TABLE T ALTER COLUMN C SET DEFAULT 5;", ""},
                  {}},
        AlterCase{"DroppedDefault",
                  Integer(),
                  With(Integer(), Default("0")),
                  false,
                  st_Firebird_21,
                  {"ALTER TABLE T ALTER COLUMN C DROP DEFAULT;", ""},
                  {}},
        AlterCase{
            "DefaultBeforeFirebird21GoesThroughATemporaryDomain",
            With(Integer(), Default("5")),
            Integer(),
            true,
            st_Firebird_20,
            {"CREATE DOMAIN IBCXXX INTEGER DEFAULT 5;", "",
             "UPDATE RDB$RELATION_FIELDS SET RDB$DEFAULT_SOURCE=",
             "(SELECT RDB$DEFAULT_SOURCE FROM RDB$FIELDS where RDB$FIELD_NAME='IBCXXX'),",
             "RDB$DEFAULT_VALUE=", "(SELECT RDB$DEFAULT_VALUE FROM RDB$FIELDS where RDB$FIELD_NAME='IBCXXX')",
             "WHERE RDB$FIELD_NAME='C' AND RDB$RELATION_NAME='T';", "", "DROP DOMAIN IBCXXX;", "",
             "UPDATE RDB$FIELDS SET RDB$DEFAULT_VALUE = NULL,",
             "RDB$DEFAULT_SOURCE = '' WHERE RDB$FIELD_NAME =",
             "(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS",
             "WHERE RDB$FIELD_NAME = 'C' AND RDB$RELATION_NAME = 'T');", ""},
            {"DataType conversion: DEFAULT difference /T(C)/"}},
        AlterCase{"IdentityAlone",
                  With(Integer(), Identity()),
                  With(Integer(), NotNull()),
                  false,
                  st_Firebird_30,
                  ScriptLines{},
                  {}},
        AlterCase{"IntegerToSmallintOnOldServerThroughTheSystemTable",
                  SmallInt(),
                  Integer(),
                  true,
                  st_Firebird_25,
                  {"/* Alter Field: T.C: (INTEGER -> SMALLINT) */", "UPDATE RDB$FIELDS SET",
                   " RDB$FIELD_LENGTH=2, RDB$FIELD_TYPE=7", W1,
                   "  WHERE RDB$FIELD_NAME='C' AND RDB$RELATION_NAME='T');", ""},
                  {"Alter Field: T.C: (INTEGER -> SMALLINT)"}},
        AlterCase{"WidenedVarcharBeforeInterBase6ThroughTheSystemTable",
                  Varchar(40),
                  Varchar(20),
                  true,
                  st_InterBase_5x,
                  {"/* Alter Field: T.C: (VARCHAR(20) -> VARCHAR(40)) */", "UPDATE RDB$FIELDS SET",
                   " RDB$FIELD_LENGTH=40, RDB$CHARACTER_LENGTH=40,", " RDB$FIELD_TYPE=37", W1,
                   "  WHERE RDB$FIELD_NAME='C' AND RDB$RELATION_NAME='T');", ""},
                  {"Alter Field: T.C: (VARCHAR(20) -> VARCHAR(40))"}},
        AlterCase{"BlobConversionIsRefused",
                  [](TFldData *f) {
                      // The master blob has sub-type 1 while the target keeps the default
                      // sub-type. The change is written only as a comment, together with a
                      // warning.
                      f->FieldType = iftBlob;
                      f->BlobSubType = 1;
                  },
                  [](TFldData *f) { f->FieldType = iftBlob; },
                  false,
                  st_Firebird_30,
                  {"/* BLOB-datatype conversion not supported:",
                   "ALTER TABLE T ALTER COLUMN C TYPE BLOB SUB_TYPE 1 */"},
                  {"DataType conversion: BLOB -> BLOB SUB_TYPE 1 /T(C)/"}}),
    [](const ::testing::TestParamInfo<AlterCase> &info) { return std::string(info.param.Name); });

// Columns that change between domains, or between a domain and their own
// type; both domains exist on both sides.
struct DomainCase {
    const char *Name;
    ColumnSetup Master, Target;
    bool AllowConversion;
    TIBSQLServerVersionType Version;
    ScriptLines Expected;
    std::vector<std::string> Warnings;
};

// The column is typed by a domain name instead of a type of its own.
ColumnSetup OnDomain(const std::string &aDomain) {
    return [aDomain](TFldData *f) {
        f->FieldType = iftDomain;
        f->DomainName = aDomain;
    };
}

TEST_F(CompareTables, DomainSwitchesFollowTheSafetyOfTheChange) {
    const DomainCase cases[] = {
        {"PlainToDomain",
         OnDomain("D1"),
         Integer(),
         false,
         st_Firebird_30,
         {"ALTER TABLE T ALTER COLUMN C TYPE D1;", ""},
         {"DataType conversion: INTEGER -> D1 /T(C)/"}},
        {"UnsafePlainToDomain",
         OnDomain("D1"),
         BigInt(),
         false,
         st_Firebird_30,
         {"/* DataType conversion not supported: ", "ALTER TABLE T ALTER COLUMN C TYPE D1 */"},
         {}},
        {"UnsafePlainToDomainWithConversion",
         OnDomain("D1"),
         BigInt(),
         true,
         st_Firebird_25,
         {"Update rdb$Relation_Fields set Rdb$Field_Source = 'D1'",
          "WHERE RDB$FIELD_NAME='C' AND RDB$RELATION_NAME='T';", ""},
         {"SimpleType > Domain conversion"}},
        {"DomainToDomain",
         OnDomain("D2"),
         OnDomain("D1"),
         false,
         st_Firebird_30,
         {"ALTER TABLE T ALTER COLUMN C TYPE D2;", ""},
         {"DataType conversion: D1 -> D2 /T(C)/"}},
        {"DomainToDomainWithConversionOnFirebird30",
         OnDomain("D2"),
         OnDomain("D1"),
         true,
         st_Firebird_30,
         {},
         {}},
        {"DomainToDomainWithConversion",
         OnDomain("D2"),
         OnDomain("D1"),
         true,
         st_Firebird_25,
         {"UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_SOURCE='D2' WHERE RDB$FIELD_NAME='C' AND "
          "RDB$RELATION_NAME='T';",
          ""},
         {"DataType conversion: replace DOMAIN /T (C)/"}},
    };
    for (const DomainCase &dc : cases) {
        // A fresh fixture for each case, so the options, versions and objects of one case never
        // reach the next.
        TableCompare f;
        for (TObjs *o : {f.M(), f.T()})
            for (const char *name : {"D1", "D2"}) {
                // D1 and D2 are both integer domains on both sides. This makes a change to D1 from
                // INTEGER safe and from BIGINT unsafe.
                auto *d = new TDmnData(o);
                d->SetDomainName(name);
                d->fData->FieldType = iftInteger;
                ASSERT_TRUE(o->AddObj(d));
            }
        f.AddTable(f.M(), "T", {{"C", dc.Master}});
        f.AddTable(f.T(), "T", {{"C", dc.Target}});
        f.Comparer.CompareOptions()->AllowDataTypeConversion = dc.AllowConversion;
        f.Comparer.IBServerOptions->SQLServerVersion = dc.Version;
        f.Compare();
        // The cases run in a loop, not as parameters, so the name labels each failure.
        EXPECT_EQ(f.Body(), dc.Expected) << dc.Name;
        EXPECT_EQ(f.Warnings(), dc.Warnings) << dc.Name;
    }
}

// ------------------------------------------------------ safe conversions

struct ConversionCase {
    ColumnSetup Master, Target;
    TFldConversion Expected;
};

// Master is the new type and target the old one, and the result says whether the target's values
// fit the master. VARCHAR(20) to VARCHAR(40) is safe and to VARCHAR(10) unsafe. INTEGER to BIGINT
// is safe and INTEGER to SMALLINT unsafe. INTEGER to VARCHAR(5) is judged safe, and FLOAT to
// DOUBLE PRECISION is safe.
TEST(FieldConversion, JudgesWhetherTheDataSurvive) {
    const ConversionCase cases[] = {
        {Varchar(40), Varchar(20), fcSafe},
        {Varchar(10), Varchar(20), fcUnsafe},
        {Varchar(20), Varchar(20), fcSame},
        {BigInt(), Integer(), fcSafe},
        {Integer(), BigInt(), fcUnsafe},
        {SmallInt(), Integer(), fcUnsafe},
        {Integer(), SmallInt(), fcSafe},
        {Varchar(5), Integer(), fcSafe},
        {Integer(), Varchar(5), fcUnsafe},
        {[](TFldData *f) { f->FieldType = iftDoublePrecision; }, [](TFldData *f) { f->FieldType = iftFloat; },
         fcSafe},
    };
    CompareFixture f;
    for (const ConversionCase &cc : cases) {
        // Unfiled columns on the stack, one for each side's container, are enough for
        // FieldConversion.
        TFldData m(f.M()), t(f.T());
        cc.Master(&m);
        cc.Target(&t);
        EXPECT_EQ(FieldConversion(&m, &t), cc.Expected) << m.FieldTypeDef() << " <- " << t.FieldTypeDef();
    }
}

// Both columns are INTEGER, and the master alone has bounds 1 to 10. The dimensions by themselves
// make the change unsafe.
TEST(FieldConversion, ArrayDimensionsMakeAnyChangeUnsafe) {
    CompareFixture f;
    TFldData m(f.M()), t(f.T());
    m.FieldType = t.FieldType = iftInteger;
    m.ArrayBounds = {{1, 10}};
    EXPECT_EQ(FieldConversion(&m, &t), fcUnsafe);
}

} // namespace
