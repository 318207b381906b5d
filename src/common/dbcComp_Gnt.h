// Grants: privileges on one object (optionally on columns) for one grantee,
// or the membership of a grantee in a role.
#pragma once

#include "dbcCompObj.h"

class TGntData : public TDbObj {
public:
    explicit TGntData(TCustomObjs *aObjs = nullptr) : TDbObj(aObjs) { ObjType = dboGrant; }
    std::string ClassName() const override { return "TGntData"; }

    TGrantPrivilegeSet Privilege;
    std::string User;
    TDbObject GntUserType = dboUser;
    std::string GntObjName;
    TDbObject GntObjType = dboUnknown;
    int Option = 0; // 1: WITH GRANT OPTION (WITH ADMIN OPTION for a role)
    TStringList Flds;
    TCmpObjType CmpGrantType = coGrant;

    // The unquoted grant text (the definition in dialect 1).
    std::string GetObjKeyDef() const override;
    std::string Def() const override;
    std::string DropDef() const override;

    // " (A, B)" for a column-level grant, empty otherwise.
    std::string FldsSeq() const;
    // Whether the grant's class is among the compared groups.
    bool TakesPart(TCmpObjSetType aCompareObjects) const;

private:
    std::string PrivilegesText() const;
};

// Compare step of grants: surplus grants revoked, then new grants added.
class TDBComparer;
void CompareGrants(TDBComparer *c);
