// Generators (sequences on the servers that call them so): the object kind
// and its compare steps.
#pragma once

#include "dbcCompObj.h"

class TDBComparer;

class TGnrData : public TDbObj {
public:
    explicit TGnrData(TCustomObjs *aObjs = nullptr);
    std::string ClassName() const override { return "TGnrData"; }

    // Upper bound; the "no upper bound" text of the sequence servers is kept
    // as NoMaxValue with an empty value.
    const std::string &GetMaxValue() const { return fMaxValue; }
    void SetMaxValue(const std::string &Value);
    // Cache size; "0" is kept as NoCache with an empty value.
    const std::string &GetCache() const { return fCache; }
    void SetCache(const std::string &Value);
    bool GetNoCache() const { return fNoCache; }
    void SetNoCache(bool Value);

    int Value = 0; // current value; no statement text reads it
    std::string MinValue;
    std::string StartWith;
    std::string IncrementBy; // Firebird: set only when the step is not 1
    std::string OwnedBy;     // owning column (PostgreSQL)
    bool NoMinValue = true;
    bool NoMaxValue = true;
    bool Order = false;
    bool Cycle = false;
    bool Temporary = false;

    std::string Def() const override;
    std::string DropDef() const override;
    // Identity options of a DB2 identity column; empty for every other server.
    std::string ParamDef() const;

private:
    std::string fMaxValue;
    std::string fCache;
    bool fNoCache = false;
    std::string OracleDef() const;
    std::string PostgreSQLDef() const;
};

// Compare steps of generators.
void CreateGenerators(TDBComparer *c);
// Sequence options (sequence servers) and description changes.
void AlterGenerators(TDBComparer *c);
void DropGenerators(TDBComparer *c);
