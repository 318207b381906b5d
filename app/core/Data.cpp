/*
 * Sets up three database connections and their transactions, all with the same user name and, when
 * one is given, password. IBD_SOURCE and IBD_TARGET compute their file name and character set in
 * BeforeConnect from the inputs callback. IBD keeps a fixed UTF8 character set and gets its name
 * from the caller.
 */
#include "Data.h"

namespace {
// Links the transaction and the database both ways, so each is the other's default.
void SetUpTransaction(TIBTransaction &aTransaction, TIBDatabase &aDatabase) {
    // Read committed with record versions, never waiting on locks.
    for (const char *p : {"read_committed", "rec_version", "nowait"})
        aTransaction.Params.Add(p);
    aTransaction.SetDefaultDatabase(&aDatabase);
    aDatabase.SetDefaultTransaction(&aTransaction);
}

// Replaces any existing entry of that name, so repeated connects leave one lc_ctype line instead
// of stacking several.
void SetParam(TStringList &aParams, const std::string &aName, const std::string &aValue) {
    int i = aParams.IndexOfName(aName);
    if (i >= 0)
        aParams.Delete(i);
    aParams.Add(aName + "=" + aValue);
}
} // namespace

TDM::TDM(std::function<TConnectionRuleInputs()> aInputs, const std::string &aUserName,
         const std::string &aPassword)
    : fInputs(std::move(aInputs)) {
    for (TIBDatabase *db : {&IBD_SOURCE, &IBD_TARGET, &IBD}) {
        db->LoginPrompt = false;
        db->Params.Add("user_name=" + aUserName);
        // An empty password is left out of the parameters altogether.
        if (!aPassword.empty())
            db->Params.Add("password=" + aPassword);
    }
    IBD.Params.Add("lc_ctype=UTF8");
    SetUpTransaction(IBT_SOURCE, IBD_SOURCE);
    SetUpTransaction(IBT_TARGET, IBD_TARGET);
    SetUpTransaction(IBT, IBD);
    // The lambdas hold this; TDM cannot be copied, so the pointer always refers to the object that
    // owns the databases.
    IBD_SOURCE.BeforeConnect = [this](TObject *) { ConnectRule(IBD_SOURCE, true); };
    IBD_TARGET.BeforeConnect = [this](TObject *) { ConnectRule(IBD_TARGET, false); };
    IBDI_TARGET.SetDatabase(&IBD_TARGET);
    IBSQL.SetDatabase(&IBD);
    IBSQL.SetTransaction(&IBT);
}

void TDM::ConnectRule(TIBDatabase &aDatabase, bool aSource) {
    // The inputs are read at connect time, so the current server text, selection and edition
    // apply, not those at construction.
    TConnectionRuleInputs in = fInputs();
    aDatabase.DatabaseName = aSource ? SourceDatabaseName(in.Names, in.sSourceDB)
                                     : TargetDatabaseName(in.Names, in.sTargetDB);
    // Tested anew at every connect: Kordex.ini may come or go between two.
    SetParam(aDatabase.Params, "lc_ctype", ConnectionCharSet(in.Names.Directory));
}
