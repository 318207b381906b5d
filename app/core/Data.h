// The data module: the database connections of the update application and
// the rules that compute, just before each connect, which database file a
// connection attaches to and in which character set.
#pragma once

#include <functional>
#include <string>

#include "IBDatabase.h"
#include "IBDatabaseInfo.h"
#include "IBSQL.h"
#include "UpdateRules.h"

// What the rules read from the window at the moment of a connect.
struct TConnectionRuleInputs {
    TDatabaseNameRule Names;
    std::string sSourceDB, sTargetDB;
};

class TDM {
public:
    // aInputs is asked at every connect of IBD_SOURCE and IBD_TARGET.
    TDM(std::function<TConnectionRuleInputs()> aInputs, const std::string &aUserName,
        const std::string &aPassword);
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    TIBDatabase IBD_SOURCE, IBD_TARGET, IBD;
    TIBTransaction IBT_SOURCE, IBT_TARGET, IBT;
    TIBDatabaseInfo IBDI_TARGET;
    TIBSQL IBSQL;

private:
    std::function<TConnectionRuleInputs()> fInputs;
    void ConnectRule(TIBDatabase &aDatabase, bool aSource);
};
