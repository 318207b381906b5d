// A forward-only data set over a statement: Open stands on the first row,
// Next moves on, Eof turns true after the last row.
#pragma once

#include "IBSQL.h"

class TIBQuery : public TIBSQL {
public:
    // Always forward-only; kept for the design's sake.
    bool UniDirectional = true;

    std::string ClassName() const override { return "TIBQuery"; }

    // Runs a statement that returns rows (a select, or an EXECUTE PROCEDURE
    // with output values) and stands on its first row.
    void Open();
    bool Active() const { return fActive; }
    void SetActive(bool Value);
    // Back to the first row: the statement runs again unless it already
    // stands there.
    void First();
    // Reads on to the last row, which stays current; Eof is then true.
    void Last();
    // Runs a statement without a result set (parameters bound from Params).
    void ExecSQL();
    void Close() override;

private:
    bool fActive = false;
};
