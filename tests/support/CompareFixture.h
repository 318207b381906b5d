// Master and target structures built in code, compared by a comparer that is
// configured as the update application configures it (Firebird 3.0), with the
// statement list rendered as script lines.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

using ScriptLines = std::vector<std::string>;

// The texts of a string list's entries, in order.
ScriptLines ListLines(const TStringList &aList);

// The statement list of aExec rendered as script text, one entry per line.
ScriptLines RenderScript(TCustomSQLExec &aExec, bool LineReNumber = false);
// The lines of a rendered script after its header, which ends with SET
// AUTODDL ON and its empty line; raises std::logic_error without a header.
ScriptLines ScriptBody(const ScriptLines &aScript);

class CompareFixture {
public:
    // Both containers dialect 3, Firebird 3.0; the target attached as
    // SYSDBA with a password, character set WIN1251, no database facts (so
    // the script header has no server-information comment).
    CompareFixture();
    virtual ~CompareFixture() = default;
    CompareFixture(const CompareFixture &) = delete;
    CompareFixture &operator=(const CompareFixture &) = delete;

    TDBStructure Master, Target;
    TSQLExec Exec;
    TDBComparer Comparer;

    TObjs *M() const { return Master.Metadata(); }
    TObjs *T() const { return Target.Metadata(); }

    // Creates an object of kind K named aName and files it in aObjs.
    template <typename K> K *Add(TObjs *aObjs, const std::string &aName) {
        auto *obj = new K(aObjs);
        obj->SetObjName(aName);
        if (!aObjs->AddObj(obj))
            throw std::logic_error("object not filed: " + aName);
        return obj;
    }

    // The object groups compared, given to the comparer and, as an
    // extraction would, to both containers.
    void SetCompareObjects(TCmpObjSetType aObjects);
    // Runs the comparison without extraction.
    void Compare();
    // The whole rendered script.
    ScriptLines Script();
    // The rendered script after the header (which ends with SET AUTODDL ON
    // and its empty line).
    ScriptLines Body();
    // One line per statement (kind, operation, object name, text), for
    // comparing two statement lists.
    ScriptLines StatementList() const;
    // The comparer's warning list (WrnScript).
    ScriptLines Warnings() const;

    // Text of the header's CONNECT statement as the script shows it.
    static constexpr const char *ConnectLine = "CONNECT '/data/velmora.fdb' USER 'SYSDBA' PASSWORD '*****';";
    static constexpr const char *TargetPassword = "target-secret";
};
