// Roles (and, on other servers, logins and database users).
#pragma once

#include "dbcCompObj.h"

enum TUserType { usrRol, usrLgn, usrUsr };

class TRolData : public TDbObj {
public:
    explicit TRolData(TCustomObjs *aObjs = nullptr) : TDbObj(aObjs) { ObjType = dboRole; }
    std::string ClassName() const override { return "TRolData"; }

    std::string OwnName;
    int IsAppRole = 0;
    std::string LoginName;
    std::string Password, EncryptedPassword;
    TUserType UserType = usrRol;

    // "Role: ", "Login: " or "User: " + name, so a role and a user of the same
    // name never pair up.
    std::string GetObjKeyDef() const override;
    std::string Def() const override;
    std::string CreateDef() override;
    std::string DropDef() const override;
};

// Compare steps of roles.
class TDBComparer;
void CreateRoles(TDBComparer *c);
void RoleDescriptions(TDBComparer *c);
void DropRoles(TDBComparer *c);
