/*
 * Builds GRANT and REVOKE texts for one grant record and runs the grant compare step. A record is
 * one of three things: a role membership (object kind dboRole), a text kept verbatim (unknown kind
 * with a body), or a privilege set on an object, optionally limited to columns, for a grantee
 * whose kind may add a word such as PROCEDURE. CompareGrants first revokes target grants that have
 * no counterpart with identical text and clears their created flag. It then adds master grants
 * whose counterpart is not created, so a grant that differs only in its text is revoked and
 * granted again. GetObjKeyDef renders the text under SQL dialect 1 through a scope guard.
 */
#include "dbcComp_Gnt.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
// The table privileges that together are written as ALL.
constexpr TGrantPrivilegeSet TablePrivileges{gntInsert, gntUpdate, gntDelete, gntSelect, gntReferences};

// Table privileges in the order the texts list them.
struct TPrivilegeWord {
    TGrantPrivilege Privilege;
    const char *Word;
};
// This fixed order sets the word order of both GRANT and REVOKE, so two equal privilege sets
// always give equal text. RevokeGrants depends on that when it compares texts.
constexpr TPrivilegeWord TablePrivilegeWords[] = {{gntDelete, "DELETE"},
                                                  {gntInsert, "INSERT"},
                                                  {gntSelect, "SELECT"},
                                                  {gntUpdate, "UPDATE"},
                                                  {gntReferences, "REFERENCES"}};

// An empty vector gives an empty string; {"SELECT", "UPDATE"} gives "SELECT, UPDATE".
std::string Joined(const std::vector<std::string> &aItems) {
    std::string s;
    for (const std::string &item : aItems)
        s += (s.empty() ? "" : ", ") + item;
    return s;
}

// The word before a grantee that is not a user or a role.
std::string GranteeWord(TDbObject aKind) {
    // Users, roles and any unlisted kind get no word, so the bare quoted name follows TO or FROM.
    switch (aKind) {
    case dboProcedure:
        return "PROCEDURE ";
    case dboTrigger:
        return "TRIGGER ";
    case dboView:
        return "VIEW ";
    case dboPackage:
        return "PACKAGE ";
    default:
        return "";
    }
}

// The word before the object a grant is on; views and other kinds have none.
std::string ObjectWord(TDbObject aKind) {
    switch (aKind) {
    case dboProcedure:
        return "PROCEDURE ";
    case dboTable:
        return "TABLE ";
    case dboPackage:
        return "PACKAGE ";
    default:
        return "";
    }
}

// Sets a container's SQL dialect for as long as it lives.
class TDialectScope {
public:
    // A null container makes both the constructor and the destructor do nothing. Copying is
    // deleted so the saved dialect is restored exactly once.
    TDialectScope(TCustomObjs *aObjs, int aDialect) : fObjs(aObjs) {
        if (fObjs) {
            fSaved = fObjs->IBServerOptions->SQLDialect;
            fObjs->IBServerOptions->SQLDialect = aDialect;
        }
    }
    // The restore runs on every exit path, including an exception thrown while the text is built.
    ~TDialectScope() {
        if (fObjs)
            fObjs->IBServerOptions->SQLDialect = fSaved;
    }
    TDialectScope(const TDialectScope &) = delete;
    TDialectScope &operator=(const TDialectScope &) = delete;

private:
    TCustomObjs *fObjs;
    int fSaved = 3;
};

TGntData *GrantAt(const TStringList &aList, int i) {
    return aList.ObjectAs<TGntData>(i);
}
} // namespace

// ----------------------------------------------------------------- texts

std::string TGntData::FldsSeq() const {
    // Each name passes through QuoteIdent, so quoting follows the container's current dialect.
    // Columns A and B give " (A, B)".
    if (Flds.IsEmpty())
        return "";
    std::vector<std::string> names;
    for (int i = 0; i < Flds.Count(); ++i)
        names.push_back(QuoteIdent(Flds[i]));
    return " (" + Joined(names) + ")";
}

std::string TGntData::PrivilegesText() const {
    std::vector<std::string> items;
    const bool tableLike = GntObjType == dboTable || GntObjType == dboView || GntObjType == dboUnknown;
    // ALL is written for gntAll, or when a table, view or unknown object has exactly the five
    // table privileges. A set that also holds Execute is not equal, so it lists the five words and
    // then EXECUTE. {Select, Update} gives "SELECT, UPDATE".
    if (Privilege.Contains(gntAll) || (tableLike && Privilege == TablePrivileges))
        items.push_back("ALL");
    else
        for (const auto &w : TablePrivilegeWords)
            if (Privilege.Contains(w.Privilege))
                items.push_back(w.Word);
    if (Privilege.Contains(gntConnect))
        items.push_back("CONNECT");
    if (Privilege.Contains(gntExecute))
        items.push_back("EXECUTE");
    return Joined(items);
}

std::string TGntData::Def() const {
    // Membership grants the role itself to the grantee. Option 1 adds the admin option instead of
    // the grant option.
    if (GntObjType == dboRole) {
        std::string s = "GRANT " + QuoteIdent(GntObjName) + " TO " + QuoteIdent(User);
        return Option == 1 ? s + " WITH ADMIN OPTION" : s;
    }
    if (GntObjType == dboUnknown && !Body.empty())
        return Body; // a grant kept verbatim
    // With no object name the ON clause is left out entirely.
    std::string s = "GRANT " + PrivilegesText() + FldsSeq();
    if (!GntObjName.empty())
        s += " ON " + ObjectWord(GntObjType) + QuoteIdent(GntObjName);
    // For example, Execute on procedure P for trigger T with Option 1 gives "GRANT EXECUTE ON
    // PROCEDURE P TO TRIGGER T WITH GRANT OPTION", with the names passed through QuoteIdent.
    s += " TO " + GranteeWord(GntUserType) + QuoteIdent(User);
    return Option == 1 ? s + " WITH GRANT OPTION" : s;
}

std::string TGntData::DropDef() const {
    if (GntObjType == dboRole)
        return "REVOKE " + QuoteIdent(GntObjName) + " FROM " + QuoteIdent(User);
    // Columns are not repeated: the privilege goes for every column.
    std::vector<std::string> items;
    // Here ALL stands only for tables, not views. A view grant with all five privileges is revoked
    // word by word.
    if (GntObjType == dboTable && Privilege == TablePrivileges)
        items.push_back("ALL");
    else
        for (const auto &w : TablePrivilegeWords)
            if (Privilege.Contains(w.Privilege))
                items.push_back(w.Word);
    const bool execute = Privilege.Contains(gntExecute);
    if (execute)
        items.push_back(GntObjType == dboPackage ? "EXECUTE ON PACKAGE" : "EXECUTE ON PROCEDURE");
    std::string s = "REVOKE " + std::string(Option == 1 ? "GRANT OPTION FOR " : "") + Joined(items);
    s += (execute ? " " : " ON ") + QuoteIdent(GntObjName) + " FROM ";
    return s + GranteeWord(GntUserType) + QuoteIdent(User);
}

// Def() is evaluated before dialect1 is destroyed, so the key is the dialect-1 text, and the
// container's own dialect is back in place once this returns.
std::string TGntData::GetObjKeyDef() const {
    // Dialect 1 quotes nothing, so a quoted and an unquoted form pair up.
    TDialectScope dialect1(Objs, 1);
    return Def();
}

// Plain grants (coGrant) always take part; the other grant classes take part only when their class
// is in the compared set.
bool TGntData::TakesPart(TCmpObjSetType aCompareObjects) const {
    return CmpGrantType == coGrant || aCompareObjects.Contains(CmpGrantType);
}

// ------------------------------------------------------------ compare steps

namespace {
// Only target grants still marked created are considered. One whose counterpart renders the same
// Def text is left alone. The Def text serves both as the statement's name and as the comment
// written before the REVOKE.
void RevokeGrants(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    TObjs *target = c->TgtObjs();
    for (int i = 0; i < target->Gnt.Count(); ++i) {
        TGntData *g = GrantAt(target->Gnt, i);
        if (g->CompExclude || !g->TakesPart(c->CompareObjects) || !g->GetObjCreated())
            continue;
        const std::string def = g->Def();
        if (g->RefObj && g->RefObj->Def() == def)
            continue;
        exec->AddComment("/* DROP: -- " + def + " */");
        exec->Add(g->DropDef(), stStatement, def, dboGrant, odbDrop);
        // Gone now: a counterpart that differs only in its text is granted again.
        g->SetObjCreated(false);
    }
}

// A master grant is skipped when its counterpart is still marked created, meaning RevokeGrants
// left it in place. That is why this step must follow the revokes. A grant without a counterpart
// is always added unless it is excluded or its class does not take part.
void AddGrants(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    TObjs *master = c->MObjs();
    TScriptSection section(exec, "/* Create(Add) Crant */");
    for (int i = 0; i < master->Gnt.Count(); ++i) {
        TGntData *g = GrantAt(master->Gnt, i);
        if (g->CompExclude || !g->TakesPart(c->CompareObjects) || (g->RefObj && g->RefObj->GetObjCreated()))
            continue;
        section.Open();
        exec->Add(g->CreateDef(), stStatement, g->Def(), dboGrant, odbCreate);
        g->SetObjCreated(true);
    }
}
} // namespace

// Revoking first clears the created flags that AddGrants reads, so the order of these two calls
// matters.
void CompareGrants(TDBComparer *c) {
    RevokeGrants(c);
    AddGrants(c);
}
