// Roles and grants: their texts and keys, the container's grant merging, and
// the comparer's role and grant steps end to end.
#include <gtest/gtest.h>

#include "CompareFixture.h"
#include "dbcComp_Gnt.h"
#include "dbcComp_Rol.h"

namespace {

// The five table privileges together. A grant holding all five renders as ALL on tables, views and
// objects of unknown kind. Five single-privilege grants of one grantee merge into one such grant.
constexpr TGrantPrivilegeSet AllTable{gntSelect, gntInsert, gntUpdate, gntDelete, gntReferences};

// Describes one grant in plain values so that a case lists only what differs from the defaults.
// The defaults are a user grantee, option 0 and no columns.
struct GrantShape {
    TGrantPrivilegeSet Privilege;
    std::string Object;
    TDbObject ObjectKind;
    std::string User;
    TDbObject UserKind = dboUser;
    // A nonzero value adds WITH GRANT OPTION, or WITH ADMIN OPTION for a role membership. Grants
    // that differ only here stay separate when filed.
    int Option = 0;
    // Column names, rendered in parentheses after the privileges. Statements quote them where
    // needed; keys do not.
    std::vector<std::string> Fields = {};
};

// The class the extractor gives a grant by its grantee.
TCmpObjType GrantClassOf(TDbObject aUserKind) {
    // The compare class follows the grantee kind alone: users give coUserGrant and roles give
    // coRoleGrant. Every other kind (procedure, trigger, view, package, unknown) gives coObjGrant.
    // These are the classes that SetCompareObjects can exclude below.
    switch (aUserKind) {
    case dboUser:
        return coUserGrant;
    case dboRole:
        return coRoleGrant;
    default:
        return coObjGrant;
    }
}

// Builds an unfiled grant that the caller owns. CmpGrantType must be set here, or the class
// filtering in CompareGrantClasses would not see the grantee kind.
TGntData *NewGrant(TObjs *aObjs, const GrantShape &s) {
    auto *g = new TGntData(aObjs);
    g->Privilege = s.Privilege;
    g->GntObjName = s.Object;
    g->GntObjType = s.ObjectKind;
    g->User = s.User;
    g->GntUserType = s.UserKind;
    g->Option = s.Option;
    // Columns are added in the order given. The merging test shows a second grant's columns
    // joining this list without repeats.
    for (const std::string &f : s.Fields)
        g->Flds.Add(f);
    g->CmpGrantType = GrantClassOf(s.UserKind);
    return g;
}

// Files a grant as the extractor does; a merged grant stays the caller's.
void FileGrant(TObjs *aObjs, const GrantShape &s) {
    // When AddGrant returns false, the container has not taken the object, so it is deleted here.
    TGntData *g = NewGrant(aObjs, s);
    if (!aObjs->AddGrant(g))
        delete g;
}

// Files every grant first and sorts once at the end. Merging rewrites keys during filing, so the
// list is only in key order after SortGrants.
void FileGrants(TObjs *aObjs, const std::vector<GrantShape> &aGrants) {
    for (const GrantShape &s : aGrants)
        FileGrant(aObjs, s);
    aObjs->SortGrants();
}

// An empty owner leaves out the comment header of the create text. The description feeds COMMENT
// ON ROLE when the description mode is udComment.
TRolData *AddRole(CompareFixture &f, TObjs *aObjs, const std::string &aName, const std::string &aOwner = "",
                  const std::string &aDescription = "") {
    TRolData *r = f.Add<TRolData>(aObjs, aName);
    r->OwnName = aOwner;
    r->Description = aDescription;
    return r;
}

// A Firebird 3.0 dialect-3 container for the texts of single objects.
struct FirebirdObjs : TObjs {
    // Dialect 3 quotes names that are mixed-case, contain spaces or are reserved, as the cases
    // show. The texts below depend on this setting.
    FirebirdObjs() {
        SetDatabaseType(dbInterBase);
        IBServerOptions->SQLServerVersion = st_Firebird_30;
        IBServerOptions->SQLDialect = 3;
    }
};

// ------------------------------------------------------------------- texts

struct GrantTextCase {
    const char *Name;
    GrantShape Grant;
    // Def is the GRANT text, DropDef the REVOKE text, and Key the text ObjKeyDef returns, which is
    // what the container files the grant under.
    std::string Def, DropDef, Key;
};

class GrantText : public ::testing::TestWithParam<GrantTextCase> {};

TEST_P(GrantText, DefinitionRevokeAndKey) {
    const GrantTextCase &gc = GetParam();
    FirebirdObjs objs;
    // The grant is never filed, so the test owns it and frees it at scope exit.
    std::unique_ptr<TGntData> g(NewGrant(&objs, gc.Grant));
    EXPECT_EQ(g->Def(), gc.Def);
    EXPECT_EQ(g->DropDef(), gc.DropDef);
    EXPECT_EQ(g->ObjKeyDef(), gc.Key);
    // ObjKeyDef must leave the container's dialect as it found it, since later texts from the same
    // container depend on it.
    EXPECT_EQ(objs.IBServerOptions->SQLDialect, 3); // restored after the key
}

// Each case shows one rendering rule. On a table, ALL is written ALL ON TABLE, and losing only the
// option revokes GRANT OPTION FOR ALL. On a view or an object of unknown kind, the revoke spells
// out the five privileges. Column revokes drop the column list. Role membership has no privileges
// and no ON clause. Each case name becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Firebird, GrantText,
    ::testing::Values(GrantTextCase{"AllTablePrivilegesWithGrantOption",
                                    {AllTable, "T", dboTable, "U", dboUser, 1},
                                    "GRANT ALL ON TABLE T TO U WITH GRANT OPTION",
                                    "REVOKE GRANT OPTION FOR ALL ON T FROM U",
                                    "GRANT ALL ON TABLE T TO U WITH GRANT OPTION"},
                      GrantTextCase{"ExecuteProcedureToProcedure",
                                    {{gntExecute}, "Q", dboProcedure, "P", dboProcedure},
                                    "GRANT EXECUTE ON PROCEDURE Q TO PROCEDURE P",
                                    "REVOKE EXECUTE ON PROCEDURE Q FROM PROCEDURE P",
                                    "GRANT EXECUTE ON PROCEDURE Q TO PROCEDURE P"},
                      GrantTextCase{"ExecutePackageToView",
                                    {{gntExecute}, "PK", dboPackage, "V", dboView},
                                    "GRANT EXECUTE ON PACKAGE PK TO VIEW V",
                                    "REVOKE EXECUTE ON PACKAGE PK FROM VIEW V",
                                    "GRANT EXECUTE ON PACKAGE PK TO VIEW V"},
                      GrantTextCase{"ColumnsAreNotRepeatedInTheRevoke",
                                    {{gntUpdate}, "T", dboTable, "U", dboUser, 0, {"A", "b"}},
                                    "GRANT UPDATE (A, \"b\") ON TABLE T TO U",
                                    "REVOKE UPDATE ON T FROM U",
                                    "GRANT UPDATE (A, b) ON TABLE T TO U"},
                      GrantTextCase{"RoleMembershipWithAdminOption",
                                    {{}, "R", dboRole, "U", dboUser, 1},
                                    "GRANT R TO U WITH ADMIN OPTION",
                                    "REVOKE R FROM U",
                                    "GRANT R TO U WITH ADMIN OPTION"},
                      GrantTextCase{"AllOnViewIsListedInTheRevoke",
                                    {AllTable, "V", dboView, "U", dboUser},
                                    "GRANT ALL ON V TO U",
                                    "REVOKE DELETE, INSERT, SELECT, UPDATE, REFERENCES ON V FROM U",
                                    "GRANT ALL ON V TO U"},
                      GrantTextCase{"PrivilegesInTheirOrderToTrigger",
                                    {{gntSelect, gntReferences, gntInsert}, "V", dboView, "TR", dboTrigger},
                                    "GRANT INSERT, SELECT, REFERENCES ON V TO TRIGGER TR",
                                    "REVOKE INSERT, SELECT, REFERENCES ON V FROM TRIGGER TR",
                                    "GRANT INSERT, SELECT, REFERENCES ON V TO TRIGGER TR"},
                      GrantTextCase{"ToPackage",
                                    {{gntSelect}, "T", dboTable, "PK", dboPackage},
                                    "GRANT SELECT ON TABLE T TO PACKAGE PK",
                                    "REVOKE SELECT ON T FROM PACKAGE PK",
                                    "GRANT SELECT ON TABLE T TO PACKAGE PK"},
                      GrantTextCase{"ObjectWithoutKind",
                                    {AllTable, "X", dboUnknown, "R1", dboRole},
                                    "GRANT ALL ON X TO R1",
                                    "REVOKE DELETE, INSERT, SELECT, UPDATE, REFERENCES ON X FROM R1",
                                    "GRANT ALL ON X TO R1"},
                      GrantTextCase{"QuotedInStatementsNotInKeys",
                                    {{gntSelect}, "order lines", dboTable, "ORDER", dboUser},
                                    "GRANT SELECT ON TABLE \"order lines\" TO \"ORDER\"",
                                    "REVOKE SELECT ON \"order lines\" FROM \"ORDER\"",
                                    "GRANT SELECT ON TABLE order lines TO ORDER"}),
    [](const auto &info) { return std::string(info.param.Name); });

// A grant with a Body is rendered as that text alone, with no privilege, object or grantee set.
TEST(GrantText, GrantKeptVerbatimRendersItsBody) {
    FirebirdObjs objs;
    TGntData g(&objs);
    g.Body = "GRANT CREATE TABLE TO SCOTT";
    EXPECT_EQ(g.Def(), "GRANT CREATE TABLE TO SCOTT");
}

// The mixed-case name is quoted in CREATE and DROP but not in the key. Setting an owner prepends a
// comment line joined by CRLF. UserType changes only the key prefix, from Role to User or Login,
// so one name can be filed as different kinds.
TEST(RoleText, DefinitionDropAndKey) {
    FirebirdObjs objs;
    TRolData r(&objs);
    r.SetObjName("Clerk");
    EXPECT_EQ(r.Def(), "CREATE ROLE \"Clerk\"");
    r.OwnName = "SYSDBA";
    EXPECT_EQ(r.Def(), "/* Role: Clerk, Owner: SYSDBA */\r\nCREATE ROLE \"Clerk\"");
    EXPECT_EQ(r.CreateDef(), r.Def());
    EXPECT_EQ(r.DropDef(), "DROP ROLE \"Clerk\"");
    EXPECT_EQ(r.ObjKeyDef(), "Role: Clerk");
    r.UserType = usrUsr;
    EXPECT_EQ(r.ObjKeyDef(), "User: Clerk");
    r.UserType = usrLgn;
    EXPECT_EQ(r.ObjKeyDef(), "Login: Clerk");
}

// --------------------------------------------------------- grant merging

TEST(GrantMerging, TablePrivilegesOfOneGranteeBecomeOneGrant) {
    // The five single privileges of T to U merge into ALL. The SELECT with option 1 keeps its own
    // entry. The two column grants to V merge, and A appears once.
    FirebirdObjs objs;
    FileGrants(&objs, {{{gntSelect}, "T", dboTable, "U"},
                       {{gntInsert}, "T", dboTable, "U"},
                       {{gntUpdate}, "T", dboTable, "U"},
                       {{gntDelete}, "T", dboTable, "U"},
                       {{gntReferences}, "T", dboTable, "U"},
                       {{gntSelect}, "T", dboTable, "U", dboUser, 1}, // another option: its own grant
                       {{gntUpdate}, "T", dboTable, "V", dboUser, 0, {"A"}},
                       {{gntUpdate}, "T", dboTable, "V", dboUser, 0, {"B", "A"}}});
    std::vector<std::string> keys;
    // Indexing Gnt gives the key string each entry is filed under, so the list is compared as keys
    // in their sorted order.
    for (int i = 0; i < objs.Gnt.Count(); ++i)
        keys.push_back(objs.Gnt[i]);
    EXPECT_EQ(keys, (std::vector<std::string>{"GRANT ALL ON TABLE T TO U",
                                              "GRANT SELECT ON TABLE T TO U WITH GRANT OPTION",
                                              "GRANT UPDATE (A, B) ON TABLE T TO V"}));
}

// Keys change as grants are merged; after SortGrants every entry is filed
// under its current key, in order, so lookups find each one.
TEST(GrantMerging, SortGrantsRefilesEveryChangedKey) {
    // Trace: A and B start as "GRANT SELECT ON TABLE A/B TO U". The UPDATE merges into A, giving
    // "GRANT SELECT, UPDATE …", which sorts after B because ',' follows ' '. The DELETE merges
    // into B, giving "GRANT DELETE, SELECT …", which sorts first. Two entries remain.
    FirebirdObjs objs;
    FileGrant(&objs, {{gntSelect}, "A", dboTable, "U"});
    FileGrant(&objs, {{gntSelect}, "B", dboTable, "U"});
    FileGrant(&objs, {{gntUpdate}, "A", dboTable, "U"}); // "GRANT SELECT, UPDATE ..." now sorts after B
    FileGrant(&objs, {{gntDelete}, "B", dboTable, "U"}); // "GRANT DELETE, SELECT ..." now sorts first
    objs.SortGrants();
    ASSERT_EQ(objs.Gnt.Count(), 2);
    for (int i = 0; i < objs.Gnt.Count(); ++i)
        EXPECT_EQ(objs.Gnt[i], objs.Gnt.ObjectAs<TDbObj>(i)->ObjKeyDef());
    EXPECT_EQ(objs.Gnt[0], "GRANT DELETE, SELECT ON TABLE B TO U");
    EXPECT_EQ(objs.Gnt[1], "GRANT SELECT, UPDATE ON TABLE A TO U");
}

// ---------------------------------------------------------- grant steps

TEST(CompareGrants, MergedGrantAllIsGrantedOnce) {
    // The five grants merge into one on the master side. With an empty target, one GRANT ALL
    // statement is written, not five.
    CompareFixture f;
    FileGrants(f.M(), {{{gntSelect}, "T", dboTable, "U"},
                       {{gntInsert}, "T", dboTable, "U"},
                       {{gntUpdate}, "T", dboTable, "U"},
                       {{gntDelete}, "T", dboTable, "U"},
                       {{gntReferences}, "T", dboTable, "U"}});
    f.Compare();
    ScriptLines expected = {"/* Create(Add) Crant */", "GRANT ALL ON TABLE T TO U;", "", ""};
    EXPECT_EQ(f.Body(), expected);
    // The grant is read as the next-to-last statement the executor recorded. It is filed under its
    // key as a created grant object.
    const TStatement *grant = f.Exec.Statements(f.Exec.StatementsCount() - 2);
    EXPECT_EQ(grant->ObjName, "GRANT ALL ON TABLE T TO U");
    EXPECT_EQ(grant->ObjType, dboGrant);
    EXPECT_EQ(grant->Operation, odbCreate);
}

// Both sides get the same role and the same grants, including ones that merge, a mixed-case column
// and a role membership with admin option. An empty body means every master grant found its
// counterpart after merging on each side.
TEST(CompareGrants, IdenticalGrantsGiveOnlyTheHeader) {
    CompareFixture f;
    for (TObjs *side : {f.M(), f.T()}) {
        AddRole(f, side, "R");
        FileGrants(side, {{{gntSelect}, "A", dboTable, "U"},
                          {{gntSelect}, "B", dboTable, "U"},
                          {{gntUpdate}, "A", dboTable, "U"},
                          {{gntDelete}, "B", dboTable, "U"},
                          {{gntUpdate}, "T", dboTable, "V", dboUser, 0, {"A", "b"}},
                          {{}, "R", dboRole, "U", dboUser, 1},
                          {{gntExecute}, "Q", dboProcedure, "P", dboProcedure}});
    }
    f.Compare();
    EXPECT_TRUE(f.Body().empty());
}

struct GrantChangeCase {
    const char *Name;
    GrantShape Master, Target;
    ScriptLines Expected;
};

class CompareGrantChange : public ::testing::TestWithParam<GrantChangeCase> {};

// A changed grant is a target grant without counterpart (revoked) and a
// master grant without counterpart (granted).
TEST_P(CompareGrantChange, RevokesTheOldAndGrantsTheNew) {
    const GrantChangeCase &gc = GetParam();
    CompareFixture f;
    FileGrants(f.M(), {gc.Master});
    FileGrants(f.T(), {gc.Target});
    f.Compare();
    EXPECT_EQ(f.Body(), gc.Expected);
}

// The DROP header shows the target's key and the revoke follows DropDef, so a column grant is
// revoked without its columns. In the last case only the grantee kind differs (procedure P against
// trigger P), which is enough to break the pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareGrantChange,
    ::testing::Values(
        GrantChangeCase{"GrantOptionAdded",
                        {{gntSelect}, "T", dboTable, "U", dboUser, 1},
                        {{gntSelect}, "T", dboTable, "U"},
                        {"/* DROP: -- GRANT SELECT ON TABLE T TO U */", "REVOKE SELECT ON T FROM U;", "",
                         "/* Create(Add) Crant */", "GRANT SELECT ON TABLE T TO U WITH GRANT OPTION;", "",
                         ""}},
        GrantChangeCase{"ColumnAdded",
                        {{gntUpdate}, "T", dboTable, "U", dboUser, 0, {"A", "B"}},
                        {{gntUpdate}, "T", dboTable, "U", dboUser, 0, {"A"}},
                        {"/* DROP: -- GRANT UPDATE (A) ON TABLE T TO U */", "REVOKE UPDATE ON T FROM U;", "",
                         "/* Create(Add) Crant */", "GRANT UPDATE (A, B) ON TABLE T TO U;", "", ""}},
        GrantChangeCase{"AdminOptionAdded",
                        {{}, "R", dboRole, "U", dboUser, 1},
                        {{}, "R", dboRole, "U", dboUser, 0},
                        {"/* DROP: -- GRANT R TO U */", "REVOKE R FROM U;", "", "/* Create(Add) Crant */",
                         "GRANT R TO U WITH ADMIN OPTION;", "", ""}},
        GrantChangeCase{"GranteeKindChanged",
                        {{gntExecute}, "Q", dboProcedure, "P", dboTrigger},
                        {{gntExecute}, "Q", dboProcedure, "P", dboProcedure},
                        {"/* DROP: -- GRANT EXECUTE ON PROCEDURE Q TO PROCEDURE P */",
                         "REVOKE EXECUTE ON PROCEDURE Q FROM PROCEDURE P;", "", "/* Create(Add) Crant */",
                         "GRANT EXECUTE ON PROCEDURE Q TO TRIGGER P;", "", ""}}),
    [](const auto &info) { return std::string(info.param.Name); });

// Grants of a class that is not compared are neither revoked nor granted.
class CompareGrantClasses : public ::testing::Test, public CompareFixture {
protected:
    // Role R exists on both sides, so only grants differ. Master has a user grant, an object grant
    // to a procedure and a role grant. Target has a user grant and an object grant to other
    // grantees. This lets each test see which classes are revoked or granted.
    void SetUp() override {
        AddRole(*this, M(), "R");
        AddRole(*this, T(), "R");
        FileGrants(M(), {{{gntSelect}, "T", dboTable, "NEW_USER"},
                         {{gntExecute}, "Q", dboProcedure, "NEW_PROC", dboProcedure},
                         {{gntSelect}, "T", dboTable, "R", dboRole}});
        FileGrants(T(), {{{gntSelect}, "T", dboTable, "OLD_USER"},
                         {{gntExecute}, "Q", dboProcedure, "OLD_PROC", dboProcedure}});
    }
};

// Without coUserGrant, NEW_USER is not granted and OLD_USER is not revoked. The object and role
// grants still go through, with the role grant written under the same header as the object grant.
TEST_F(CompareGrantClasses, UserGrantsLeftAloneWithoutUserGrantGroup) {
    TCmpObjSetType objects = AllCmpObjects;
    SetCompareObjects(objects.Exclude(coUserGrant));
    Compare();
    ScriptLines expected = {"/* DROP: -- GRANT EXECUTE ON PROCEDURE Q TO PROCEDURE OLD_PROC */",
                            "REVOKE EXECUTE ON PROCEDURE Q FROM PROCEDURE OLD_PROC;",
                            "",
                            "/* Create(Add) Crant */",
                            "GRANT EXECUTE ON PROCEDURE Q TO PROCEDURE NEW_PROC;",
                            "",
                            "GRANT SELECT ON TABLE T TO R;",
                            "",
                            ""};
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareGrantClasses, OnlyTheComparedClassesTakePart) {
    TCmpObjSetType objects = AllCmpObjects;
    // With both user and object grants excluded, the role grant to R is the only statement left.
    SetCompareObjects(objects.Exclude(coUserGrant).Exclude(coObjGrant));
    Compare();
    ScriptLines expected = {"/* Create(Add) Crant */", "GRANT SELECT ON TABLE T TO R;", "", ""};
    EXPECT_EQ(Body(), expected);
}

TEST_F(CompareGrantClasses, NoGrantGroupNoGrantStep) {
    TCmpObjSetType objects = AllCmpObjects;
    // The body is empty although coObjGrant stays in the set, so object grants alone do not start
    // the grant step.
    SetCompareObjects(objects.Exclude(coGrant).Exclude(coRoleGrant).Exclude(coUserGrant));
    Compare();
    EXPECT_TRUE(Body().empty());
}

// A second Compare on the same containers must produce the same statements. Marks from the first
// run must not change or double the second.
TEST_F(CompareGrantClasses, ComparingTwiceGivesTheSameList) {
    Compare();
    ScriptLines first = StatementList();
    Compare();
    EXPECT_EQ(StatementList(), first);
}

// ----------------------------------------------------------- role steps

TEST(CompareRoles, CreateDescribeGrantAndDropInTheWalkOrder) {
    // With udComment, descriptions become COMMENT ON statements. R_NEW exists only in master,
    // R_SAME differs only in its description, and R_OLD exists only in target. The expected order
    // is role creation with comments, then the R_SAME comment, then the revoke of R_OLD, the new
    // grant, and finally DROP ROLE. So the membership is revoked before its role is dropped.
    CompareFixture f;
    f.Comparer.CompareOptions()->UpdateDescriptionMode = udComment;
    AddRole(f, f.M(), "R_NEW", "SYSDBA", "Clerks");
    AddRole(f, f.M(), "R_SAME", "", "new text");
    AddRole(f, f.T(), "R_SAME", "", "old text");
    TRolData *old = AddRole(f, f.T(), "R_OLD");
    FileGrants(f.M(), {{{}, "R_NEW", dboRole, "U"}});
    FileGrants(f.T(), {{{}, "R_OLD", dboRole, "U"}});
    // The target's only grant is made a dependent of R_OLD.
    f.T()->LinkDepend(f.T()->Gnt.ObjectAs<TDbObj>(0), old);
    f.Compare();
    ScriptLines expected = {"/* Creating roles */",
                            "/* Role: R_NEW, Owner: SYSDBA */",
                            "CREATE ROLE R_NEW;",
                            "",
                            "COMMENT ON ROLE R_NEW IS",
                            "'Clerks';",
                            "",
                            "",
                            "COMMENT ON ROLE R_SAME IS",
                            "'new text';",
                            "",
                            "/* DROP: -- GRANT R_OLD TO U */",
                            "REVOKE R_OLD FROM U;",
                            "",
                            "/* Create(Add) Crant */",
                            "GRANT R_NEW TO U;",
                            "",
                            "",
                            "/* Dropping roles */",
                            "DROP ROLE R_OLD;",
                            "",
                            ""};
    EXPECT_EQ(f.Body(), expected);
}

// A master role and a target user share the name CLERK but do not pair. RefObj stays null and the
// role is created. The user is still found by GetUser and is not dropped.
TEST(CompareRoles, RoleAndUserOfOneNameDoNotPair) {
    CompareFixture f;
    AddRole(f, f.M(), "CLERK");
    auto *user = new TRolData(f.T());
    user->SetObjName("CLERK");
    user->UserType = usrUsr;
    // AddObj must succeed, or the target would hold no user and the test would prove nothing.
    ASSERT_TRUE(f.T()->AddObj(user));
    f.Compare();
    EXPECT_EQ(f.M()->GetRole("CLERK")->RefObj, nullptr);
    EXPECT_EQ(f.T()->GetUser("CLERK"), user);
    ScriptLines expected = {"/* Creating roles */", "CREATE ROLE CLERK;", "", ""};
    EXPECT_EQ(f.Body(), expected);
}

} // namespace
