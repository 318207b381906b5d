// Exceptions: the object kind and its compare steps.
#pragma once

#include "dbcCompObj.h"

class TDBComparer;

class TExcData : public TDbObj {
public:
    explicit TExcData(TCustomObjs *aObjs = nullptr) : TDbObj(aObjs) { ObjType = dboException; }
    std::string ClassName() const override { return "TExcData"; }

    std::string Msg;      // the message exactly as stored, trailing blanks included
    bool Compare = false; // a marker the compare steps do not read

    std::string Def() const override;
    std::string AlterDef() const override;
};

// Compare steps of exceptions.
void DropExceptions(TDBComparer *c);
void CreateExceptions(TDBComparer *c);
void AlterExceptions(TDBComparer *c);
