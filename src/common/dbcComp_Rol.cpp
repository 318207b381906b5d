/*
 * Models roles, logins and database users in one record type told apart by UserType, and writes
 * statements only for roles. It also runs the create, description and drop steps. The create and
 * drop steps walk the list once per user type, so each type gets its own section caption. A record
 * whose create or drop text is empty is skipped without opening a section. Roles are created
 * before logins and users, and dropped after users and logins.
 */
#include "dbcComp_Rol.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
TRolData *RoleAt(const TStringList &aList, int i) {
    return aList.ObjectAs<TRolData>(i);
}
} // namespace

std::string TRolData::GetObjKeyDef() const {
    switch (UserType) {
    case usrLgn:
        return "Login: " + ObjName();
    case usrUsr:
        return "User: " + ObjName();
    default:
        return "Role: " + ObjName();
    }
}

std::string TRolData::Def() const {
    // Logins and database users belong to servers this engine does not write for.
    if (UserType != usrRol)
        return "";
    std::string s;
    if (!OwnName.empty())
        s = "/* Role: " + ObjName() + ", Owner: " + OwnName + " */" + sLineBreak;
    return s + "CREATE ROLE " + QuoteIdent(ObjName());
}

std::string TRolData::CreateDef() {
    return TDbObj::CreateDef();
}

// Logins and users get empty text, which makes DropOfType skip them.
std::string TRolData::DropDef() const {
    if (UserType != usrRol)
        return "";
    return "DROP ROLE " + QuoteIdent(ObjName());
}

// ------------------------------------------------------------ compare steps

namespace {
void CreateOfType(TDBComparer *c, TUserType aType, const char *aCaption) {
    TObjs *master = c->MObjs();
    TCustomSQLExec *exec = c->SQLExec();
    TScriptSection section(exec, aCaption);
    for (int i = 0; i < master->Rol.Count(); ++i) {
        TRolData *r = RoleAt(master->Rol, i);
        // A counterpart that is still created means the record already exists in the target, so
        // nothing is written.
        if (r->UserType != aType || r->CompExclude || (r->RefObj && r->RefObj->GetObjCreated()))
            continue;
        const std::string text = r->CreateDef();
        if (text.empty())
            continue; // nothing to write for this server: no section either
        section.Open();
        exec->Add(text, stStatement, r->ObjName(), dboRole, odbCreate);
        r->SetObjCreated(true);
        if (DescriptionsCompared(c) && !r->Description.empty())
            exec->AddDescription(r);
    }
}

// Only target records of the given type that IsSurplus reports and that have drop text are
// dropped.
void DropOfType(TDBComparer *c, TUserType aType, const char *aCaption) {
    TObjs *target = c->TgtObjs();
    TScriptSection section(c->SQLExec(), aCaption);
    for (int i = 0; i < target->Rol.Count(); ++i) {
        TRolData *r = RoleAt(target->Rol, i);
        if (r->UserType != aType || !IsSurplus(r) || r->DropDef().empty())
            continue;
        section.Open();
        // Grants to and of the role are marked gone by the generic drop.
        r->DropDependDef();
    }
}
} // namespace

// Roles come first, so they exist before any login or user of the same run.
void CreateRoles(TDBComparer *c) {
    CreateOfType(c, usrRol, "/* Creating roles */");
    CreateOfType(c, usrLgn, "/* Creating logins */");
    CreateOfType(c, usrUsr, "/* Creating users */");
}

// Only paired records are checked; unpaired ones get their description in CreateOfType.
void RoleDescriptions(TDBComparer *c) {
    if (!DescriptionsCompared(c))
        return;
    TObjs *master = c->MObjs();
    for (int i = 0; i < master->Rol.Count(); ++i) {
        TRolData *r = RoleAt(master->Rol, i);
        if (r->RefObj && r->Description != r->RefObj->Description)
            c->SQLExec()->AddDescription(r);
    }
}

void DropRoles(TDBComparer *c) {
    DropOfType(c, usrUsr, "/* Dropping users */");
    // Logins are not dropped on SQL Server or Sybase ASE, and roles go last.
    if (c->DatabaseType != dbMSSQL && c->DatabaseType != dbSybaseASE)
        DropOfType(c, usrLgn, "/* Dropping logins */");
    DropOfType(c, usrRol, "/* Dropping roles */");
}
