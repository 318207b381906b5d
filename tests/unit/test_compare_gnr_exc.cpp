// Generators and exceptions: their texts, and the comparer's walk over them
// end to end, from structures built in code to the rendered script.
#include <gtest/gtest.h>

#include <functional>

#include "CompareFixture.h"
#include "dbcComp_Evt.h"
#include "dbcComp_Exc.h"
#include "dbcComp_Gnr.h"

namespace {

// Creates a generator in the given side's container through the fixture and sets its description;
// the empty default means a description is only compared or written when a test passes one.
TGnrData *AddGenerator(CompareFixture &f, TObjs *aObjs, const std::string &aName,
                       const std::string &aDescription = "") {
    TGnrData *g = f.Add<TGnrData>(aObjs, aName);
    g->Description = aDescription;
    return g;
}

// Creates an exception on the given side with its message and optional description, returning the
// object so a test can change further fields such as CompExclude.
TExcData *AddException(CompareFixture &f, TObjs *aObjs, const std::string &aName, const std::string &aMsg,
                       const std::string &aDescription = "") {
    TExcData *e = f.Add<TExcData>(aObjs, aName);
    e->Msg = aMsg;
    e->Description = aDescription;
    return e;
}

// ------------------------------------------------------------ script header

TEST(CompareHeader, ServerInformationCommentComesFromTheTargetDatabaseOptions) {
    CompareFixture f;
    // The header is built from the target's database options, not the master's. Cache size is
    // pages times page size: 2048 × 8192 / 1024 gives the 16384 Kb in the third line.
    TIBDatabaseOptions *db = f.T()->IBServerOptions->IBDatabaseOptions();
    db->ServerVersion = "LI-V3.0.11.33703 Firebird 3.0";
    db->ODSMajorVersion = 12;
    db->ODSMinorVersion = 0;
    db->DBSQLDialect = 3;
    db->ForcedWrites = 1;
    db->SweepInterval = 20000;
    db->PageSize = 8192;
    db->NumBuffers = 2048;
    f.Compare();
    ScriptLines expected = {
        "/* Server version: LI-V3.0.11.33703 Firebird 3.0 ",
        "   SQLDialect: 3. ODS: 12.0. Forced writes: On. Sweep inteval: 20000.",
        "   Page size: 8192. Cache pages: 2048 (16384 Kb). Read-only: False. */",
        "SET NAMES WIN1251;",
        "",
        "SET SQL DIALECT 3;",
        "",
        CompareFixture::ConnectLine,
        "",
        "SET AUTODDL ON;",
        "",
    };
    EXPECT_EQ(f.Script(), expected);
}

// One header variant. Name becomes the test name through the lambda in the instantiation, so it
// must be a valid gtest name of letters, digits and underscores.
struct HeaderCase {
    const char *Name;
    std::string CharSet;
    int Dialect;
    bool GenerateCOMMIT;
    ScriptLines Expected;
};

class CompareHeaderLines : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(CompareHeaderLines, FollowTheTargetAndTheCompareOptions) {
    const HeaderCase &hc = GetParam();
    CompareFixture f;
    // An empty charset or NONE leaves out SET NAMES; dialect 1 leaves out SET SQL DIALECT;
    // GenerateCOMMIT drops the SET AUTODDL ON line. The cases below check each of these alone.
    f.T()->IBServerOptions->SetDBCharSet(hc.CharSet);
    f.T()->IBServerOptions->SQLDialect = hc.Dialect;
    f.Comparer.CompareOptions()->GenerateCOMMIT = hc.GenerateCOMMIT;
    f.Compare();
    EXPECT_EQ(f.Script(), hc.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareHeaderLines,
    ::testing::Values(
        HeaderCase{"Utf8",
                   "UTF8",
                   3,
                   false,
                   {"SET NAMES UTF8;", "", "SET SQL DIALECT 3;", "", CompareFixture::ConnectLine, "",
                    "SET AUTODDL ON;", ""}},
        HeaderCase{"NoCharSet",
                   "",
                   3,
                   false,
                   {"SET SQL DIALECT 3;", "", CompareFixture::ConnectLine, "", "SET AUTODDL ON;", ""}},
        HeaderCase{"CharSetNone",
                   "NONE",
                   3,
                   false,
                   {"SET SQL DIALECT 3;", "", CompareFixture::ConnectLine, "", "SET AUTODDL ON;", ""}},
        HeaderCase{"Dialect1",
                   "WIN1251",
                   1,
                   false,
                   {"SET NAMES WIN1251;", "", CompareFixture::ConnectLine, "", "SET AUTODDL ON;", ""}},
        HeaderCase{"GenerateCommit",
                   "WIN1251",
                   3,
                   true,
                   {"SET NAMES WIN1251;", "", "SET SQL DIALECT 3;", "", CompareFixture::ConnectLine, ""}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(CompareHeader, ConnectKeepsThePasswordForTheReconnectButTheScriptMasksIt) {
    CompareFixture f;
    f.Compare();
    // The loop keeps the last stConnect statement. The statement text carries the real password so
    // a reconnect can use it, while every rendered script line must lack it.
    const TStatement *connect = nullptr;
    for (int i = 0; i < f.Exec.StatementsCount(); ++i)
        if (f.Exec.Statements(i)->Typ == stConnect)
            connect = f.Exec.Statements(i);
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->Text.JoinedText(),
              std::string("CONNECT '/data/velmora.fdb' USER 'SYSDBA' PASSWORD '") +
                  CompareFixture::TargetPassword + "'");
    for (const std::string &line : f.Script())
        EXPECT_EQ(line.find(CompareFixture::TargetPassword), std::string::npos) << line;
}

// ------------------------------------------------------- whole comparisons

// Master and target with generators and exceptions in every state: new,
// surplus, changed and equal.
class CompareGnrExc : public ::testing::Test, public CompareFixture {
protected:
    // Each pair covers one state. G_BOTH and E_SAME match, so they write nothing. E_CHANGED
    // differs only by the target's trailing space. E_NEW's apostrophe checks quote doubling in the
    // created literal.
    void SetUp() override {
        AddGenerator(*this, M(), "G_BOTH");
        AddGenerator(*this, M(), "G_NEW");
        AddGenerator(*this, T(), "G_BOTH");
        AddGenerator(*this, T(), "G_OLD");
        AddException(*this, M(), "E_CHANGED", "New text");
        AddException(*this, M(), "E_NEW", "Can't post");
        AddException(*this, M(), "E_SAME", "Same");
        AddException(*this, T(), "E_CHANGED", "New text ");
        AddException(*this, T(), "E_OLD", "Old");
        AddException(*this, T(), "E_SAME", "Same");
    }
};

// The sections come in the comparer's fixed walk order: drop exceptions, create generators, create
// exceptions, alter exceptions, drop generators. Each section ends in two blank lines. Only the
// exception drop carries a per-object comment line.
TEST_F(CompareGnrExc, WritesEachSectionInTheWalkOrder) {
    Compare();
    ScriptLines expected = {
        "/* Drop Exception... */",
        "/* Drop: E_OLD (TExcData) */",
        "DROP EXCEPTION E_OLD;",
        "",
        "",
        "/* Create generator... */",
        "CREATE GENERATOR G_NEW;",
        "",
        "",
        "/* Create Exception... */",
        "CREATE EXCEPTION E_NEW 'Can''t post';",
        "",
        "",
        "/* Alter Exception... */",
        "ALTER EXCEPTION E_CHANGED 'New text';",
        "",
        "",
        "/* Drop generator... */",
        "DROP GENERATOR G_OLD;",
        "",
        "",
    };
    // "New text" against "New text " is enough to produce the alter, so trailing blanks count in
    // the message comparison.
    EXPECT_EQ(Body(), expected);
}

// Besides the text, each statement records the object name, object kind and operation. Only
// stStatement entries are collected, so the header's connect and SET statements are skipped.
TEST_F(CompareGnrExc, StatementsCarryTheObjectAndTheOperation) {
    Compare();
    struct Expected {
        std::string ObjName;
        TDbObject ObjType;
        TDbOperation Operation;
    };
    std::vector<Expected> seen;
    for (int i = 0; i < Exec.StatementsCount(); ++i) {
        const TStatement *st = Exec.Statements(i);
        if (st->Typ == stStatement)
            seen.push_back({st->ObjName, st->ObjType, st->Operation});
    }
    // Same order as the rendered body above: one entry per written object, none for G_BOTH or
    // E_SAME.
    const std::vector<Expected> expected = {{"E_OLD", dboException, odbDrop},
                                            {"G_NEW", dboGenerator, odbCreate},
                                            {"E_NEW", dboException, odbCreate},
                                            {"E_CHANGED", dboException, odbAlter},
                                            {"G_OLD", dboGenerator, odbDrop}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].ObjName, expected[i].ObjName) << i;
        EXPECT_EQ(seen[i].ObjType, expected[i].ObjType) << i;
        EXPECT_EQ(seen[i].Operation, expected[i].Operation) << i;
    }
}

// A second Compare on the same fixture must rebuild the list rather than add to it; otherwise the
// second list would be twice as long.
TEST_F(CompareGnrExc, ComparingTwiceGivesTheSameList) {
    Compare();
    ScriptLines first = StatementList();
    Compare();
    EXPECT_EQ(StatementList(), first);
}

TEST_F(CompareGnrExc, GroupsNotComparedWriteNothing) {
    TCmpObjSetType objects = AllCmpObjects;
    // Exclude returns the set, so the two calls chain. With both groups left out, every object set
    // up in SetUp is ignored and only the header remains.
    objects.Exclude(coGenerator).Exclude(coException);
    SetCompareObjects(objects);
    Compare();
    EXPECT_TRUE(Body().empty());
}

TEST(CompareGnrExcIdentical, GiveOnlyTheHeader) {
    CompareFixture f;
    // Both sides get the same generator and exception with equal descriptions. Neither an object
    // statement nor a description update may appear.
    for (TObjs *side : {f.M(), f.T()}) {
        AddGenerator(f, side, "G1", "same description");
        AddException(f, side, "E1", "Message", "same description");
    }
    f.Compare();
    EXPECT_TRUE(f.Body().empty());
    // The header is four statements; Body excludes them, so an empty body together with this count
    // means nothing else was queued.
    EXPECT_EQ(f.Exec.StatementsCount(), 4); // SET NAMES, SET SQL DIALECT, CONNECT, SET AUTODDL
}

// Names are matched case-sensitively, so gen_id and GEN_ID are two objects: one created, one
// dropped. Names not wholly upper case are written in double quotes, while upper-case ones stay
// bare.
TEST(CompareGnrExcNames, DifferInLetterCaseAreDifferentObjects) {
    CompareFixture f;
    AddGenerator(f, f.M(), "gen_id");
    AddGenerator(f, f.T(), "GEN_ID");
    AddException(f, f.M(), "Err", "x");
    AddException(f, f.T(), "ERR", "x");
    f.Compare();
    ScriptLines expected = {
        "/* Drop Exception... */",
        "/* Drop: ERR (TExcData) */",
        "DROP EXCEPTION ERR;",
        "",
        "",
        "/* Create generator... */",
        "CREATE GENERATOR \"gen_id\";",
        "",
        "",
        "/* Create Exception... */",
        "CREATE EXCEPTION \"Err\" 'x';",
        "",
        "",
        "/* Drop generator... */",
        "DROP GENERATOR GEN_ID;",
        "",
        "",
    };
    EXPECT_EQ(f.Body(), expected);
}

TEST(CompareGnrExcChanges, DifferentStepOnFirebirdGivesNoStatement) {
    CompareFixture f;
    // With the fixture's default target server, a differing IncrementBy alone yields no statement;
    // step changes are written only on the sequence servers covered by SequenceAlter.
    AddGenerator(f, f.M(), "G1")->IncrementBy = "10";
    AddGenerator(f, f.T(), "G1");
    f.Compare();
    EXPECT_TRUE(f.Body().empty());
}

// E1 goes from "x" to an empty message, written as an empty literal. E2 differs only in letter
// case, which still counts as a change. Both share one alter section.
TEST(CompareGnrExcChanges, MessagesDifferingInAnyCharacterAreAltered) {
    CompareFixture f;
    AddException(f, f.M(), "E1", "");
    AddException(f, f.T(), "E1", "x");
    AddException(f, f.M(), "E2", "abc");
    AddException(f, f.T(), "E2", "ABC");
    f.Compare();
    ScriptLines expected = {
        "/* Alter Exception... */", "ALTER EXCEPTION E1 '';", "", "ALTER EXCEPTION E2 'abc';", "", ""};
    EXPECT_EQ(f.Body(), expected);
}

// Excluded objects are passed over; the exception create step alone does not
// consult the mark.
TEST(CompareGnrExcExcluded, PassedOverExceptByTheExceptionCreate) {
    // Every object carries the exclude mark. The only output is E_NEW's create: the exception
    // create step does not check the mark, while the alter of E1 and the drops of G_OLD and E_OLD
    // are skipped.
    CompareFixture f;
    AddGenerator(f, f.M(), "G_NEW")->CompExclude = true;
    AddGenerator(f, f.T(), "G_OLD")->CompExclude = true;
    AddException(f, f.M(), "E_NEW", "m")->CompExclude = true;
    AddException(f, f.M(), "E1", "new")->CompExclude = true;
    AddException(f, f.T(), "E1", "old");
    AddException(f, f.T(), "E_OLD", "m")->CompExclude = true;
    f.Compare();
    ScriptLines expected = {"/* Create Exception... */", "CREATE EXCEPTION E_NEW 'm';", "", ""};
    EXPECT_EQ(f.Body(), expected);
}

TEST(CompareGnrExcDrop, GeneratorTheMasterAlsoHasIsNeverDropped) {
    CompareFixture f;
    // The target G1 has a master twin, so asking it to drop its dependants must add no statement
    // and must leave it marked as created.
    AddGenerator(f, f.M(), "G1");
    TGnrData *target = AddGenerator(f, f.T(), "G1");
    f.Compare();
    const int before = f.Exec.StatementsCount();
    target->DropDependDef();
    EXPECT_EQ(f.Exec.StatementsCount(), before);
    EXPECT_TRUE(target->GetObjCreated());
}

// Target server generation, the name of a target-only generator, and the expected drop section.
struct DropTextCase {
    TIBSQLServerVersionType Version;
    std::string Name;
    ScriptLines Expected;
};

class GeneratorDropText : public ::testing::TestWithParam<DropTextCase> {};

// The drop text follows the target container's server generation.
TEST_P(GeneratorDropText, FollowsTheTargetGeneration) {
    const DropTextCase &dc = GetParam();
    CompareFixture f;
    // The generator exists only on the target, so the walk writes its drop in that server's form.
    f.T()->IBServerOptions->SQLServerVersion = dc.Version;
    AddGenerator(f, f.T(), dc.Name);
    f.Compare();
    EXPECT_EQ(f.Body(), dc.Expected);
}

// Older InterBase targets drop by deleting the system table row. The name appears as a string
// literal there, with quotes doubled, and is echoed in a comment line.
const ScriptLines InterBaseDrop = {"/* Drop generator... */", "/* Drop generator: G_OLD */",
                                   "DELETE FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'G_OLD';", "", ""};
// Firebird-era targets get a plain DROP GENERATOR without the per-object comment.
const ScriptLines FirebirdDrop = {"/* Drop generator... */", "DROP GENERATOR G_OLD;", "", ""};

INSTANTIATE_TEST_SUITE_P(
    Versions, GeneratorDropText,
    ::testing::Values(DropTextCase{st_InterBase_4x, "G_OLD", InterBaseDrop},
                      DropTextCase{st_InterBase_5x, "G_OLD", InterBaseDrop},
                      DropTextCase{st_InterBase_6x, "G_OLD", InterBaseDrop},
                      DropTextCase{st_InterBase_6x,
                                   "g'1",
                                   {"/* Drop generator... */", "/* Drop generator: \"g'1\" */",
                                    "DELETE FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'g''1';", "", ""}},
                      DropTextCase{st_FireBird_1x, "G_OLD", FirebirdDrop},
                      DropTextCase{st_InterBase_7x, "G_OLD", FirebirdDrop},
                      DropTextCase{st_Firebird_30, "G_OLD", FirebirdDrop}));

// ------------------------------------------------------------ descriptions

struct DescriptionCase {
    // Expected description lines for the generator and for the exception under one update mode;
    // both reuse the same description text.
    const char *Name;
    TUpdateDescriptionType Mode;
    ScriptLines Generator, Exception;
};

class CompareDescriptions : public ::testing::TestWithParam<DescriptionCase> {};

// New objects get their description after their create statement; objects on
// both sides get one when the texts differ; an alter section is opened only
// by a message change.
TEST_P(CompareDescriptions, FollowTheUpdateMode) {
    const DescriptionCase &dc = GetParam();
    CompareFixture f;
    // First pass: both objects exist only in the master, so each description statement follows its
    // own create statement inside that object's create section.
    f.Comparer.CompareOptions()->UpdateDescriptionMode = dc.Mode;
    AddGenerator(f, f.M(), "G1", "Doc's id");
    AddException(f, f.M(), "E1", "m", "Doc's id");
    f.Compare();
    ScriptLines expected = {"/* Create generator... */", "CREATE GENERATOR G1;", ""};
    expected.insert(expected.end(), dc.Generator.begin(), dc.Generator.end());
    expected.insert(expected.end(), {"", "/* Create Exception... */", "CREATE EXCEPTION E1 'm';", ""});
    expected.insert(expected.end(), dc.Exception.begin(), dc.Exception.end());
    expected.push_back("");
    EXPECT_EQ(f.Body(), expected);

    // Second pass: both objects exist on both sides with the same message, so only the description
    // differs. The output is bare description statements with no section heading.
    CompareFixture changed;
    changed.Comparer.CompareOptions()->UpdateDescriptionMode = dc.Mode;
    AddGenerator(changed, changed.M(), "G1", "Doc's id");
    AddGenerator(changed, changed.T(), "G1", "Old");
    AddException(changed, changed.M(), "E1", "m", "Doc's id");
    AddException(changed, changed.T(), "E1", "m", "Old");
    changed.Compare();
    ScriptLines both = dc.Exception; // exceptions (step 31) come before generators (step 38)
    both.insert(both.end(), dc.Generator.begin(), dc.Generator.end());
    EXPECT_EQ(changed.Body(), both);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CompareDescriptions,
    ::testing::Values(DescriptionCase{"SysTables",
                                      udSysTables,
                                      {"UPDATE RDB$GENERATORS SET RDB$DESCRIPTION = ", "'Doc''s id'",
                                       "WHERE RDB$GENERATOR_NAME = 'G1';", ""},
                                      {"UPDATE RDB$EXCEPTIONS SET RDB$DESCRIPTION = ", "'Doc''s id'",
                                       "WHERE RDB$EXCEPTION_NAME = 'E1';", ""}},
                      DescriptionCase{"Describe",
                                      udDescribe,
                                      {"DESCRIBE GENERATOR G1", "'Doc''s id';", ""},
                                      {"DESCRIBE EXCEPTION E1", "'Doc''s id';", ""}},
                      DescriptionCase{"Comment",
                                      udComment,
                                      {"COMMENT ON GENERATOR G1 IS", "'Doc''s id';", ""},
                                      {"COMMENT ON EXCEPTION E1 IS", "'Doc''s id';", ""}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(CompareDescriptionsAbsent, NoDescriptionStatementAnywhere) {
    CompareFixture f;
    TCmpObjSetType objects = AllCmpObjects;
    // With coDescription excluded, both the descriptions of new objects and the changed
    // descriptions are dropped, so only the two creates remain.
    f.SetCompareObjects(objects.Exclude(coDescription));
    AddGenerator(f, f.M(), "G_NEW", "new");
    AddGenerator(f, f.M(), "G1", "changed");
    AddGenerator(f, f.T(), "G1", "old");
    AddException(f, f.M(), "E_NEW", "m", "new");
    AddException(f, f.M(), "E1", "m", "changed");
    AddException(f, f.T(), "E1", "m", "old");
    f.Compare();
    ScriptLines expected = {"/* Create generator... */", "CREATE GENERATOR G_NEW;",     "", "",
                            "/* Create Exception... */", "CREATE EXCEPTION E_NEW 'm';", "", ""};
    EXPECT_EQ(f.Body(), expected);
}

TEST(CompareDescriptionChange, EmptyMasterDescriptionEmptiesTheStoredOne) {
    CompareFixture f;
    // The master has no description and the target has "old". With the default options an UPDATE
    // is still written, setting an empty literal, so an empty description counts as a value.
    AddException(f, f.M(), "E1", "m");
    AddException(f, f.T(), "E1", "m", "old");
    f.Compare();
    ScriptLines expected = {"UPDATE RDB$EXCEPTIONS SET RDB$DESCRIPTION = ", "''",
                            "WHERE RDB$EXCEPTION_NAME = 'E1';", ""};
    EXPECT_EQ(f.Body(), expected);
}

// ------------------------------------------------------------ object texts

TEST(GeneratorData, NewGeneratorDefaults) {
    // A fresh generator starts with a cache of 20, unbounded minimum and maximum kept as flags
    // with empty values, and no cycle or order.
    TGnrData g;
    EXPECT_EQ(g.ObjType, dboGenerator);
    EXPECT_EQ(g.GetCache(), "20");
    EXPECT_FALSE(g.GetNoCache());
    EXPECT_TRUE(g.NoMinValue);
    EXPECT_TRUE(g.NoMaxValue);
    EXPECT_TRUE(g.GetMaxValue().empty());
    EXPECT_TRUE(g.MinValue.empty());
    EXPECT_FALSE(g.Cycle);
    EXPECT_FALSE(g.Order);
}

TEST(GeneratorData, UnboundedValuesAreKeptAsFlags) {
    TGnrData g;
    g.NoMaxValue = false;
    // A very large maximum is stored as the unbounded flag with an empty value, not as digits. A
    // normal bound such as 1000 is kept as given.
    g.SetMaxValue("999999999999999999999999999");
    EXPECT_TRUE(g.GetMaxValue().empty());
    EXPECT_TRUE(g.NoMaxValue);
    g.SetMaxValue("1000");
    EXPECT_EQ(g.GetMaxValue(), "1000");

    // A cache of 0 means no cache: the value becomes empty and NoCache is set. Setting NoCache
    // later also clears an explicit cache of 50.
    g.SetCache("0");
    EXPECT_TRUE(g.GetCache().empty());
    EXPECT_TRUE(g.GetNoCache());
    g.SetCache("50");
    g.SetNoCache(true);
    EXPECT_TRUE(g.GetCache().empty());
}

// A sequence with every option set, in a container of the given server.
struct SequenceFixture {
    // A container set to one server type, holding one sequence S1; the server type decides the
    // dialect of Def, DropDef and ParamDef.
    TObjs Objs;
    TGnrData *Seq;
    explicit SequenceFixture(TDatabaseType aType) {
        Objs.SetDatabaseType(aType);
        Seq = new TGnrData(&Objs);
        Seq->SetObjName("S1");
        Objs.AddObj(Seq);
    }
    // Sets every option, including some that a given server's text leaves out.
    void SetAll() {
        Seq->SetSchema("APP");
        Seq->MinValue = "5";
        Seq->SetMaxValue("900");
        Seq->IncrementBy = "2";
        Seq->StartWith = "7";
        Seq->SetCache("30");
        Seq->Order = true;
        Seq->Cycle = true;
        Seq->Temporary = true;
        Seq->OwnedBy = "T.ID";
    }
};

TEST(GeneratorText, OracleSequence) {
    SequenceFixture f(dbOracle);
    // Oracle text is one clause per line joined with CRLF. The default cache of 20 is written even
    // when nothing else is set.
    EXPECT_EQ(f.Seq->Def(), "CREATE SEQUENCE S1\r\ncache 20");
    f.SetAll();
    // The schema prefixes the name. StartWith, Temporary and OwnedBy are set but do not appear in
    // the Oracle text.
    EXPECT_EQ(f.Seq->Def(), "CREATE SEQUENCE APP.S1\r\nminvalue 5\r\nmaxvalue 900\r\nincrement by 2\r\ncache "
                            "30\r\norder\r\ncycle");
    EXPECT_EQ(f.Seq->DropDef(), "DROP SEQUENCE APP.S1");
    // A minimum and a step of 1 are the defaults and are left out; no cache is said so.
    f.Seq->MinValue = "1";
    f.Seq->IncrementBy = "1";
    f.Seq->SetNoCache(true);
    f.Seq->Order = f.Seq->Cycle = false;
    EXPECT_EQ(f.Seq->Def(), "CREATE SEQUENCE APP.S1\r\nmaxvalue 900\r\nnocache");
}

TEST(GeneratorText, PostgreSQLSequence) {
    // PostgreSQL writes one line: TEMPORARY before SEQUENCE and OWNED BY last. Order is set in
    // SetAll but absent from this text.
    SequenceFixture f(dbPostgreSQL);
    f.SetAll();
    EXPECT_EQ(f.Seq->Def(),
              "CREATE TEMPORARY SEQUENCE APP.S1 INCREMENT BY 2 MINVALUE 5 MAXVALUE 900 START WITH 7 "
              "CACHE 30 CYCLE OWNED BY T.ID");
    EXPECT_EQ(f.Seq->DropDef(), "DROP SEQUENCE APP.S1");
}

TEST(GeneratorText, OtherServers) {
    // A server without its own sequence syntax gets CREATE GENERATOR, and empty drop and parameter
    // texts.
    SequenceFixture f(dbMSSQL);
    EXPECT_EQ(f.Seq->Def(), "CREATE GENERATOR S1");
    EXPECT_EQ(f.Seq->DropDef(), "");
    EXPECT_EQ(f.Seq->ParamDef(), "");

    SequenceFixture db2(dbDB2);
    // DB2 puts the options in a parenthesised parameter list, including the default cache of 20.
    db2.Seq->StartWith = "1";
    db2.Seq->IncrementBy = "1";
    EXPECT_EQ(db2.Seq->ParamDef(), "(START WITH 1, INCREMENT BY 1, CACHE 20)");
}

// Setup changes the master and target sequences before the alter step; Expected holds the joined
// texts of the resulting statements in order.
struct SequenceAlterCase {
    const char *Name;
    std::function<void(TGnrData *m, TGnrData *t)> Setup;
    ScriptLines Expected;
};

class SequenceAlter : public ::testing::TestWithParam<SequenceAlterCase> {};

// On the sequence servers the alter step writes one statement per option in
// which the master differs.
TEST_P(SequenceAlter, OneStatementPerDifference) {
    const SequenceAlterCase &ac = GetParam();
    CompareFixture f;
    // Both containers and the comparer are switched to Oracle, so the alter step uses the sequence
    // dialect.
    f.M()->SetDatabaseType(dbOracle);
    f.T()->SetDatabaseType(dbOracle);
    f.Comparer.DatabaseType = dbOracle;
    TGnrData *m = AddGenerator(f, f.M(), "S1");
    TGnrData *t = AddGenerator(f, f.T(), "S1");
    ac.Setup(m, t);
    // The comparer's structures are prepared and AlterGenerators is called directly instead of
    // Compare, so the list holds only the alter step's statements and none of the header.
    f.Comparer.PrepareStructures();
    AlterGenerators(&f.Comparer);
    ScriptLines texts;
    for (int i = 0; i < f.Exec.StatementsCount(); ++i) {
        // Every statement the alter step queues must be marked as an alter.
        EXPECT_EQ(f.Exec.Statements(i)->Operation, odbAlter);
        texts.push_back(f.Exec.Statements(i)->Text.JoinedText());
    }
    EXPECT_EQ(texts, ac.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SequenceAlter,
    ::testing::Values(SequenceAlterCase{"Equal", [](TGnrData *, TGnrData *) {}, {}},
                      SequenceAlterCase{"All",
                                        [](TGnrData *m, TGnrData *t) {
                                            // The statements come out in this fixed option order
                                            // whatever order the setup used: increment, maximum,
                                            // cycle, order, cache.
                                            m->IncrementBy = "5";
                                            m->SetMaxValue("100");
                                            m->Cycle = true;
                                            m->Order = true;
                                            m->SetNoCache(true);
                                        },
                                        {"ALTER SEQUENCE S1 increment by 5", "ALTER SEQUENCE S1 maxvalue 100",
                                         "ALTER SEQUENCE S1 cycle", "ALTER SEQUENCE S1 order",
                                         "ALTER SEQUENCE S1 nocache"}},
                      SequenceAlterCase{"Back",
                                        [](TGnrData *m, TGnrData *t) {
                                            // When the target has cycle and order and the master
                                            // does not, the negative keywords are written. A
                                            // master cache of 40 against the default 20 writes the
                                            // new value.
                                            t->Cycle = true;
                                            t->Order = true;
                                            m->SetCache("40");
                                        },
                                        {"ALTER SEQUENCE S1 nocycle", "ALTER SEQUENCE S1 noorder",
                                         "ALTER SEQUENCE S1 cache 40"}},
                      // Options the master leaves unset are not taken back.
                      SequenceAlterCase{"MasterUnset",
                                        [](TGnrData *m, TGnrData *t) {
                                            // The master keeps its defaults for step and maximum,
                                            // and both sides have no cache, so the target's values
                                            // stay and no statement is written.
                                            t->IncrementBy = "3";
                                            t->SetMaxValue("10");
                                            t->SetNoCache(true);
                                            m->SetNoCache(true);
                                        },
                                        {}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(EventText, CreateWithSchedulesAndHandler) {
    TObjs objs;
    // Event text for this server: type, where-condition, schedules, enable state and handler, one
    // clause per line.
    objs.SetDatabaseType(dbSybaseASA);
    TEvtData e(&objs);
    e.SetObjName("Nightly");
    e.EventType = "Connect";
    e.WhereCondition = "event_condition('IdleTime') > 60";
    TEvtSdlData *first = e.AddSchedule("s1");
    first->StartTime = "01:00";
    first->EndTime = "02:00";
    first->EveryMinutes = 10;
    // Three set bits give the three days listed in ON(...) in the expected text.
    first->DaysOfMonth = (1u << 31) | 1u | (1u << 30);
    // An unnamed schedule is written without a name. With no end time, it gets START TIME instead
    // of BETWEEN ... AND.
    TEvtSdlData *second = e.AddSchedule("");
    second->StartTime = "03:00";
    second->EveryHours = 1;
    // With EveryHours set, the seconds value does not appear in the text.
    second->EverySeconds = 5;
    second->StartDate = "2024-01-01";
    // A disabled event with an EnableAt value writes DISABLE AT followed by that value unquoted.
    e.Enabled = false;
    e.EnableAt = "consolidated";
    e.Body = "BEGIN\r\nEND";
    EXPECT_EQ(e.Def(), "CREATE EVENT Nightly\r\n"
                       " TYPE Connect\r\n"
                       " WHERE event_condition('IdleTime') > 60\r\n"
                       " SCHEDULE s1 BETWEEN '01:00' AND '02:00' EVERY 10 MINUTES ON(0, 1, 31),\r\n"
                       " SCHEDULE START TIME '03:00' EVERY 1 HOURS START DATE '2024-01-01'\r\n"
                       " DISABLE AT consolidated\r\n"
                       "HANDLER\r\n"
                       "BEGIN\r\nEND");
    EXPECT_EQ(e.DropDef(), "DROP EVENT Nightly");
}

} // namespace
