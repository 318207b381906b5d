// Constraints, indexes and views: their DDL texts and the statements their
// compare steps write, checked on the rendered script.
#include <gtest/gtest.h>

#include <functional>

#include "CompareFixture.h"
#include "dbcComp_Ctr.h"
#include "dbcComp_Fld.h"
#include "dbcComp_Idx.h"
#include "dbcComp_Viw.h"

namespace {

// ------------------------------------------------------------- builders

void Fill(TStringList &aList, std::initializer_list<const char *> aNames) {
    // Names go in as given, with no objects attached to them.
    for (const char *n : aNames)
        aList.Add(n);
}

// Filed only once complete: an unnamed constraint is keyed by its text.
TCtrData *AddCtr(TObjs *aObjs, TConstraintType aType, const std::string &aName, const std::string &aTable,
                 std::initializer_list<const char *> aFlds,
                 const std::function<void(TCtrData *)> &aMore = {}) {
    auto *ctr = new TCtrData(aObjs);
    ctr->SetctType(aType);
    ctr->SetObjName(aName);
    ctr->SetTblName(aTable);
    Fill(ctr->Flds, aFlds);
    if (aMore)
        aMore(ctr);
    // This runs only after the name, the fields and everything aMore sets are in place, just
    // before filing.
    ctr->CheckSysName();
    // A false result means the container refused the object. Throwing keeps a test from going on
    // with that object missing.
    if (!aObjs->AddObj(ctr))
        throw std::logic_error("constraint not filed: " + aName);
    return ctr;
}

TCtrData *AddFKey(TObjs *aObjs, TUDAction aOnDelete) {
    // Every foreign key built here is FK_ORDERS_CUST from ORDERS.CUST_ID to CUSTOMERS.ID, so the
    // copies on the two sides match by name and differ only in aOnDelete.
    return AddCtr(aObjs, ctFKey, "FK_ORDERS_CUST", "ORDERS", {"CUST_ID"}, [=](TCtrData *c) {
        c->SetRefTblName("CUSTOMERS");
        Fill(c->RefFlds, {"ID"});
        c->OnDelete = aOnDelete;
    });
}

TIdxData *AddIdx(TObjs *aObjs, const std::string &aName, std::initializer_list<const char *> aFlds,
                 const std::function<void(TIdxData *)> &aMore = {}) {
    auto *idx = new TIdxData(aObjs);
    idx->SetObjName(aName);
    // Every index is on ORDERS, which the expected CREATE INDEX lines name.
    idx->TblName = "ORDERS";
    for (const char *n : aFlds) {
        // Each indexed column is a bare TFldData named after the column, with no owner set.
        auto *fld = new TFldData(aObjs);
        fld->SetObjName(n);
        idx->Flds.AddObject(n, fld);
    }
    if (aMore)
        aMore(idx);
    if (!aObjs->AddObj(idx))
        throw std::logic_error("index not filed: " + aName);
    return idx;
}

TViwData *AddView(TObjs *aObjs, const std::string &aName, const std::string &aBody,
                  std::initializer_list<const char *> aCols = {}) {
    auto *v = new TViwData(aObjs);
    v->SetObjName(aName);
    v->Body = aBody;
    for (const char *n : aCols) {
        auto *fld = new TFldData(aObjs);
        fld->SetObjName(n);
        // Unlike index columns, view columns carry their owning view's name and object.
        fld->OwnName = aName;
        fld->OwnObj = v;
        v->Flds.AddObject(n, fld);
    }
    if (!aObjs->AddObj(v))
        throw std::logic_error("view not filed: " + aName);
    return v;
}

// ----------------------------------------------------- compared scripts

// The script after its header and the empty line that closes it.
ScriptLines Statements(CompareFixture &f) {
    ScriptLines body = f.Body();
    // The check keeps an empty body empty, which the cases expecting no statements rely on.
    if (!body.empty() && body.front().empty())
        body.erase(body.begin());
    return body;
}

// One row of the parameterized test: the case name, a builder that files objects on f.M() and
// f.T(), and the lines expected after comparing.
struct ScriptCase {
    const char *Name;
    std::function<void(CompareFixture &)> Build;
    ScriptLines Expected; // the script after its header
};

// gtest finds this through argument lookup because it sits in ScriptCase's namespace. A failing
// case is then printed by its name instead of as raw bytes.
void PrintTo(const ScriptCase &c, std::ostream *os) {
    *os << c.Name;
}

// The \r\n inside the body comes back as two separate script lines, as the expected lines show.
const char *const ViewSelect = "SELECT ID, CUST_ID\r\nFROM ORDERS";

// Unchanged view whose target the column step marks for recreation.
void MarkedViewPair(CompareFixture &f) {
    AddView(f.M(), "V_ORDERS", ViewSelect);
    auto *tv = AddView(f.T(), "V_ORDERS", ViewSelect);
    // The views' bodies are equal, so the recreate mark set on the target view by this hook is the
    // only difference the compare sees.
    f.Comparer.OnBeforeCompare = [tv](TObject *) { tv->SetReCreate(true); };
}

// Each Name becomes the test's suffix, so names must stay unique and made only of letters, digits
// and underscores. An empty Expected means nothing is written after the header.
const ScriptCase ScriptCases[] = {
    {"ForeignKeyRuleChange",
     [](CompareFixture &f) {
         // The key is the same on both sides apart from its delete rule. It is therefore dropped
         // and added back with ON DELETE CASCADE, behind a RECONNECT.
         AddFKey(f.M(), udaCascade);
         AddFKey(f.T(), udaNoAction);
     },
     {"ALTER TABLE ORDERS DROP CONSTRAINT FK_ORDERS_CUST;", "", "/* Create Foreign Key... */", "RECONNECT;",
      "",
      "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORDERS_CUST FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS (ID) ON "
      "DELETE "
      "CASCADE;",
      ""}},
    {"UnchangedUnnamedPrimaryKeyMatchedByText",
     [](CompareFixture &f) {
         // The two keys differ only in their system-style names, and the empty expectation shows
         // that such names are not compared when the definitions match.
         AddCtr(f.M(), ctPKey, "INTEG_40", "ORDERS", {"ID"});
         AddCtr(f.T(), ctPKey, "INTEG_12", "ORDERS", {"ID"});
     },
     {}},
    {"ChangedUnnamedPrimaryKeyDroppedBySystemName",
     [](CompareFixture &f) {
         // The changed key is dropped under the target's name INTEG_12 and added back without a
         // name, as ADD PRIMARY KEY.
         AddCtr(f.M(), ctPKey, "INTEG_40", "ORDERS", {"ID", "LINE_NO"});
         AddCtr(f.T(), ctPKey, "INTEG_12", "ORDERS", {"ID"});
     },
     {"RECONNECT;", "", "ALTER TABLE ORDERS DROP CONSTRAINT INTEG_12;", "", "/* Create Primary Key... */",
      "ALTER TABLE ORDERS ADD PRIMARY KEY (ID, LINE_NO);", ""}},
    {"DroppedPrimaryKeyTakesItsForeignKeysAlong",
     [](CompareFixture &f) {
         // Widening PK_CUSTOMERS means FK_ORDERS_CUST, though unchanged itself, is dropped before
         // the key and added after it. This is needed because the foreign key references the key
         // and Firebird won't drop a referenced key.
         AddCtr(f.M(), ctPKey, "PK_CUSTOMERS", "CUSTOMERS", {"ID", "BRANCH"});
         AddCtr(f.T(), ctPKey, "PK_CUSTOMERS", "CUSTOMERS", {"ID"});
         AddFKey(f.M(), udaNoAction);
         AddFKey(f.T(), udaNoAction);
     },
     {"RECONNECT;", "", "ALTER TABLE ORDERS DROP CONSTRAINT FK_ORDERS_CUST;", "",
      "ALTER TABLE CUSTOMERS DROP CONSTRAINT PK_CUSTOMERS;", "", "/* Create Primary Key... */",
      "ALTER TABLE CUSTOMERS ADD CONSTRAINT PK_CUSTOMERS PRIMARY KEY (ID, BRANCH);", "",
      "/* Create Foreign Key... */", "RECONNECT;", "",
      "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORDERS_CUST FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS (ID);",
      ""}},
    {"NewCheckConstraint",
     [](CompareFixture &f) {
         // A check constraint has no field list, and its Body goes into CHECK as given.
         AddCtr(f.M(), ctCheck, "CHK_QTY", "ORDERS", {}, [](TCtrData *c) { c->Body = "(QTY > 0)"; });
     },
     {"/* Create Check... */", "ALTER TABLE ORDERS ADD CONSTRAINT CHK_QTY CHECK(QTY > 0);", ""}},
    {"IndexActiveSwitch",
     [](CompareFixture &f) {
         // Only Active differs, so the index is switched with ALTER INDEX instead of being
         // rebuilt.
         AddIdx(f.M(), "IX_DATE", {"ORDER_DATE"}, [](TIdxData *x) { x->Active = false; });
         AddIdx(f.T(), "IX_DATE", {"ORDER_DATE"});
     },
     {"/* Alter index (Drop, Create)... */", "ALTER INDEX IX_DATE INACTIVE;", "", ""}},
    {"IndexDescChange",
     [](CompareFixture &f) {
         // Unlike the Active switch above, a change of direction makes the expected script drop
         // the index and create it again.
         AddIdx(f.M(), "IX_DATE", {"ORDER_DATE"}, [](TIdxData *x) { x->Desc = true; });
         AddIdx(f.T(), "IX_DATE", {"ORDER_DATE"});
     },
     {"/* Alter index (Drop, Create)... */", "RECONNECT;", "", "/* Drop: IX_DATE (TIdxData) */",
      "DROP INDEX IX_DATE;", "", "CREATE DESC INDEX IX_DATE ON ORDERS(ORDER_DATE);", "", ""}},
    {"ChangedInactiveIndexStaysInactive",
     [](CompareFixture &f) {
         // The rebuilt index comes out of CREATE INDEX active. A separate ALTER INDEX ... INACTIVE
         // therefore follows to keep the master's state.
         AddIdx(f.M(), "IX_DATE", {"ORDER_DATE", "ID"}, [](TIdxData *x) { x->Active = false; });
         AddIdx(f.T(), "IX_DATE", {"ORDER_DATE"}, [](TIdxData *x) { x->Active = false; });
     },
     {"/* Alter index (Drop, Create)... */", "RECONNECT;", "", "/* Drop: IX_DATE (TIdxData) */",
      "DROP INDEX IX_DATE;", "", "CREATE INDEX IX_DATE ON ORDERS(ORDER_DATE, ID);", "",
      "ALTER INDEX IX_DATE INACTIVE;", "", ""}},
    {"NewExpressionIndexAndInactiveIndex",
     [](CompareFixture &f) {
         // An empty field list with a Body writes COMPUTED BY. IX_OFF shows that a new inactive
         // index is created first and switched off afterwards.
         AddIdx(f.M(), "IX_NAME_UP", {}, [](TIdxData *x) { x->Body = "(UPPER(NAME))"; });
         AddIdx(f.M(), "IX_OFF", {"NOTE"}, [](TIdxData *x) {
             x->Unique = true;
             x->Active = false;
         });
     },
     {"/* Create index... */", "CREATE INDEX IX_NAME_UP ON ORDERS COMPUTED BY(UPPER(NAME));", "",
      "CREATE UNIQUE INDEX IX_OFF ON ORDERS(NOTE);", "", "ALTER INDEX IX_OFF INACTIVE;", "", ""}},
    {"SurplusIndexDropped",
     [](CompareFixture &f) { AddIdx(f.T(), "IX_OLD", {"NOTE"}); },
     {"/* Drop Index... */", "RECONNECT;", "", "/* Drop: IX_OLD (TIdxData) */", "DROP INDEX IX_OLD;", "",
      ""}},
    {"NewViewWithColumnList",
     [](CompareFixture &f) {
         // The column list goes one name per line after "CREATE VIEW V_ORDERS(", with the closing
         // bracket on the last name.
         AddView(f.M(), "V_ORDERS", ViewSelect, {"ID", "CUST_ID"});
     },
     {"/* Create Views... */", "/* Create view: V_ORDERS (ViwData.CreateDependDef) */",
      "CREATE VIEW V_ORDERS(", "ID,", "CUST_ID)", " AS ", "SELECT ID, CUST_ID", "FROM ORDERS", ";", "", ""}},
    // The column step marks the views that read a column whose type changed;
    // with domains compared the domain drop step replaces them, without it
    // the view alter step does.
    {"MarkedViewRecreatedOnce",
     [](CompareFixture &f) { MarkedViewPair(f); },
     {"DROP VIEW V_ORDERS;", "", "/* Create view: V_ORDERS (ViwData.CreateDependDef) */",
      "CREATE VIEW V_ORDERS", " AS ", "SELECT ID, CUST_ID", "FROM ORDERS", ";", ""}},
    {"MarkedViewRecreatedByAlterStep",
     [](CompareFixture &f) {
         MarkedViewPair(f);
         // Removing coDomain from the set moves the recreation from the domain drop step to the
         // view alter step, which adds its own drop and create comments.
         f.SetCompareObjects(AllCmpObjects - TCmpObjSetType{coDomain});
     },
     {"/* Alter View (Drop, Create)... */", "/* Drop altered view: V_ORDERS (recreate) */",
      "DROP VIEW V_ORDERS;", "", "/* Create altered view: V_ORDERS (recreate) */",
      "/* Create view: V_ORDERS (ViwData.CreateDependDef) */", "CREATE VIEW V_ORDERS", " AS ",
      "SELECT ID, CUST_ID", "FROM ORDERS", ";", "", ""}},
    {"ChangedViewDroppedAndCreated",
     [](CompareFixture &f) {
         // The create statement carries f.M()'s body, SELECT ID FROM ORDERS, and not the target's
         // wider select.
         AddView(f.M(), "V_ORDERS", "SELECT ID FROM ORDERS");
         AddView(f.T(), "V_ORDERS", "SELECT ID, NOTE FROM ORDERS");
     },
     {"/* Alter View (Drop, Create)... */", "/* Drop altered view: V_ORDERS */", "DROP VIEW V_ORDERS;", "",
      "/* Create altered view: V_ORDERS */", "/* Create view: V_ORDERS (ViwData.CreateDependDef) */",
      "CREATE VIEW V_ORDERS", " AS ", "SELECT ID FROM ORDERS", ";", "", ""}},
    {"SurplusViewDropped",
     [](CompareFixture &f) { AddView(f.T(), "V_OLD", "SELECT ID FROM ORDERS"); },
     {"/* Drop View... */", "DROP VIEW V_OLD;", "", ""}},
};

// Each parameter gets its own fresh CompareFixture in the test body, so no case sees another's
// objects.
class CompareScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(CompareScript, WritesTheseStatements) {
    CompareFixture f;
    GetParam().Build(f);
    f.Compare();
    EXPECT_EQ(Statements(f), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(CtrIdxViw, CompareScript, testing::ValuesIn(ScriptCases),
                         [](const testing::TestParamInfo<ScriptCase> &i) {
                             // This yields test names such as
                             // CtrIdxViw/CompareScript.WritesTheseStatements/ForeignKeyRuleChange.
                             return std::string(i.param.Name);
                         });

// ------------------------------------------------------------ own texts

TEST(ConstraintText, UnnamedConstraintIsKeyedByItsUnquotedText) {
    CompareFixture f;
    // An empty name makes the constraint unnamed. The mixed-case names show Def quoting
    // identifiers while the key text that identifies the constraint stays unquoted.
    auto *pk = AddCtr(f.M(), ctPKey, "", "Orders", {"id"});
    EXPECT_EQ(pk->Def(), "ALTER TABLE \"Orders\" ADD PRIMARY KEY (\"id\")");
    EXPECT_EQ(pk->ObjKeyDef(), "ALTER TABLE Orders ADD PRIMARY KEY (id)");
    // That quoting goes with SQL dialect 3, which this asserts the fixture's f.M() side uses.
    EXPECT_EQ(f.M()->IBServerOptions->SQLDialect, 3);
    EXPECT_EQ(pk->Caption(), pk->Def());
}

TEST(ConstraintText, DropOfAConstraintWithoutAnyName) {
    CompareFixture f;
    auto *pk = AddCtr(f.M(), ctPKey, "", "ORDERS", {"ID"});
    // A primary key without a name can't be dropped by name. Its drop text therefore deletes the
    // row from RDB$RELATION_CONSTRAINTS by table and constraint type.
    EXPECT_EQ(pk->DropDef(), "/* drop constraint: ALTER TABLE ORDERS ADD PRIMARY KEY (ID) */\r\n"
                             "Delete from Rdb$Relation_Constraints\r\n"
                             "where Rdb$Relation_Name = 'ORDERS'\r\n"
                             "and Rdb$Constraint_Type = 'PRIMARY KEY'");
    auto *uq = AddCtr(f.M(), ctUnique, "", "ORDERS", {"NOTE"});
    // Unlike the primary key, an unnamed unique constraint gets only the comment line and no
    // delete statement.
    EXPECT_EQ(uq->DropDef(), "/* drop constraint: ALTER TABLE ORDERS ADD UNIQUE (NOTE) */\r\n");
}

TEST(ConstraintText, KeyWithItsOwnIndexAndForeignKeyActions) {
    CompareFixture f;
    auto *pk = AddCtr(f.M(), ctPKey, "PK_ORDERS", "ORDERS", {"ID"}, [](TCtrData *c) {
        // These two settings append a second line, "USING DESC INDEX IX_PK_ORDERS", after a \r\n.
        c->UsingIndex = "IX_PK_ORDERS";
        c->UsingDescIndex = true;
    });
    EXPECT_EQ(pk->Def(), "ALTER TABLE ORDERS ADD CONSTRAINT PK_ORDERS PRIMARY KEY (ID)\r\n"
                         "USING DESC INDEX IX_PK_ORDERS");
    auto *fk = AddFKey(f.M(), udaNull);
    fk->OnUpdate = udaRestrict;
    const std::string withActions = "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORDERS_CUST FOREIGN KEY (CUST_ID) "
                                    "REFERENCES CUSTOMERS (ID) ON UPDATE RESTRICT ON DELETE SET NULL";
    EXPECT_EQ(fk->Def(), withActions);
    // A target database older than ODS 9 knows no referential actions.
    f.T()->IBServerOptions->IBDatabaseOptions()->ODSMajorVersion = 8;
    f.Compare(); // links the containers
    // Def is read again after Compare. Only then does the constraint see the target's ODS 8, so
    // both referential actions are left out.
    EXPECT_EQ(fk->Def(), "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORDERS_CUST FOREIGN KEY (CUST_ID) "
                         "REFERENCES CUSTOMERS (ID)");
}

TEST(ConstraintCompare, ForeignKeysUntouchedWhenNotCompared) {
    CompareFixture f;
    AddFKey(f.M(), udaCascade);
    AddFKey(f.T(), udaNoAction);
    // With foreign keys left out of the compare, even a changed delete rule writes nothing.
    f.SetCompareObjects(AllCmpObjects - TCmpObjSetType{coForeignKey});
    f.Compare();
    EXPECT_EQ(Statements(f), ScriptLines{});
}

TEST(IndexCompare, NothingWhenIndexesAreNotCompared) {
    CompareFixture f;
    AddIdx(f.M(), "IX_DATE", {"ORDER_DATE"}, [](TIdxData *x) { x->Desc = true; });
    AddIdx(f.T(), "IX_DATE", {"ORDER_DATE"});
    // IX_OLD covers the drop path as well: with indexes not compared, neither the changed nor the
    // surplus index is touched.
    AddIdx(f.T(), "IX_OLD", {"NOTE"});
    f.SetCompareObjects(AllCmpObjects - TCmpObjSetType{coIndex});
    f.Compare();
    EXPECT_EQ(Statements(f), ScriptLines{});
}

// ------------------------------------------------------------------ views

TEST(ViewCompare, ReCreateMarkFollowsTheCounterpart) {
    CompareFixture f;
    auto *mv = AddView(f.M(), "V", "SELECT 1 FROM RDB$DATABASE");
    auto *tv = AddView(f.T(), "V", "SELECT 1 FROM RDB$DATABASE");
    // The views are paired by hand here, without Compare, so that SetReCreate's forwarding through
    // RefObj is tested on its own.
    mv->RefObj = tv;
    tv->RefObj = mv;
    tv->SetReCreate(true);
    // Marking the target marks its pair too, and clearing the master then clears both.
    EXPECT_TRUE(mv->GetReCreate());
    mv->SetReCreate(false);
    EXPECT_FALSE(tv->GetReCreate());
}

// A changed view that another changed view reads from is replaced inside
// the creation of its reader, and not a second time by its own turn.
TEST(ViewCompare, UsedChangedViewIsReplacedOnce) {
    CompareFixture f;
    auto *reader = AddView(f.M(), "V_A", "SELECT ID FROM V_B");
    auto *used = AddView(f.M(), "V_B", "SELECT ID FROM ORDERS WHERE ID > 0");
    // LinkDepend records on each side that V_A reads V_B, which is what places V_B's replacement
    // inside V_A's creation in the expected script.
    f.M()->LinkDepend(reader, used);
    auto *tReader = AddView(f.T(), "V_A", "SELECT ID, 1 FROM V_B");
    auto *tUsed = AddView(f.T(), "V_B", "SELECT ID FROM ORDERS");
    f.T()->LinkDepend(tReader, tUsed);
    f.Compare();
    // V_A is dropped first because it reads V_B. V_B is then dropped and created before V_A is
    // created again, and no separate step for V_B follows.
    const ScriptLines expected = {
        "/* Alter View (Drop, Create)... */",
        "/* Drop altered view: V_A */",
        "DROP VIEW V_A;",
        "",
        "/* Create altered view: V_A */",
        "/* Alter view (drop/create): V_B for view: V_A */",
        "/* Alter view (drop): V_B for view: V_A */",
        "DROP VIEW V_B;",
        "",
        "/* Alter view (create): V_B for view: V_A */",
        "/* Create view: V_B (ViwData.CreateDependDef) */",
        "CREATE VIEW V_B",
        " AS ",
        "SELECT ID FROM ORDERS WHERE ID > 0",
        ";",
        "",
        "/* Create view: V_A (ViwData.CreateDependDef) */",
        "CREATE VIEW V_A",
        " AS ",
        "SELECT ID FROM V_B",
        ";",
        "",
        "",
    };
    EXPECT_EQ(Statements(f), expected);
    // After the compare, each target view's CurrentDefinition holds its master's Def, for the used
    // view as well as the reader.
    EXPECT_EQ(tUsed->CurrentDefinition, used->Def());
    EXPECT_EQ(tReader->CurrentDefinition, reader->Def());
}

TEST(ViewCompare, DescriptionsOfNewAndUnchangedViews) {
    CompareFixture f;
    // V_NEW shows a new view's own description and column description written right after its
    // CREATE. V_SAME is unchanged apart from a column description, so it gets only the column
    // statement.
    auto *nv = AddView(f.M(), "V_NEW", "SELECT ID FROM ORDERS", {"ID"});
    nv->Description = "new";
    // ObjectAs<TDbObj>(0) reaches the column object that AddView filed under the first column
    // name.
    nv->Flds.ObjectAs<TDbObj>(0)->Description = "key";
    auto *mv = AddView(f.M(), "V_SAME", "SELECT ID FROM ORDERS", {"ID"});
    mv->Flds.ObjectAs<TDbObj>(0)->Description = "changed";
    AddView(f.T(), "V_SAME", "SELECT ID FROM ORDERS", {"ID"});
    f.Compare();
    const ScriptLines expected = {
        "/* Create Views... */",
        "/* Create view: V_NEW (ViwData.CreateDependDef) */",
        "CREATE VIEW V_NEW(",
        "ID)",
        " AS ",
        "SELECT ID FROM ORDERS",
        ";",
        "",
        "UPDATE RDB$RELATIONS SET RDB$DESCRIPTION = ",
        "'new'",
        "WHERE RDB$RELATION_NAME = 'V_NEW';",
        "",
        "UPDATE RDB$RELATION_FIELDS SET RDB$DESCRIPTION = ",
        "'key'",
        "WHERE RDB$RELATION_NAME = 'V_NEW' AND RDB$FIELD_NAME = 'ID';",
        "",
        "",
        "UPDATE RDB$RELATION_FIELDS SET RDB$DESCRIPTION = ",
        "'changed'",
        "WHERE RDB$RELATION_NAME = 'V_SAME' AND RDB$FIELD_NAME = 'ID';",
        "",
    };
    EXPECT_EQ(Statements(f), expected);
}

} // namespace
