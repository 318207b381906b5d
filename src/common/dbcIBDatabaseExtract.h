// The Firebird extractor: reads a live database's metadata from its system
// tables (the RDB$ relations) into a structure, one object per database
// object. A capability probe first finds out which system-table columns the
// server has; then the phases read the objects in a fixed order, so that
// what an object refers to is already in the structure when it is read
// (domains before table fields, tables before views and constraints).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbcCustomExtract.h"

class TDBCCustomConnection;
class TDBCQuery;
class TCustomObjs;
class TFldData;
class TCtrData;
class TTblData;

// Which system-table columns and relations the attached server has; all
// false until the probe runs, then kept until the next probe.
struct TIBSystemTableCaps {
    bool fRdbFldPrecision = false;                // RDB$FIELDS.RDB$FIELD_PRECISION
    bool fRdbRelationType = false;                // RDB$RELATIONS.RDB$RELATION_TYPE
    bool fRdbGnrDescription = false;              // RDB$GENERATORS.RDB$DESCRIPTION
    bool fRdbRolDescription = false;              // RDB$ROLES.RDB$DESCRIPTION
    bool fRdbRolSysFlag = false;                  // RDB$ROLES.RDB$SYSTEM_FLAG
    bool fRdbRoles = false;                       // relation RDB$ROLES
    bool fRdbUpdateRule = false;                  // RDB$REF_CONSTRAINTS.RDB$UPDATE_RULE
    bool fRdbDeleteRule = false;                  // RDB$REF_CONSTRAINTS.RDB$DELETE_RULE
    bool fRdbUdfPrecision = false;                // RDB$FUNCTION_ARGUMENTS.RDB$FIELD_PRECISION
    bool fRdbProcParamParameterMechanism = false; // RDB$PROCEDURE_PARAMETERS.RDB$PARAMETER_MECHANISM
    bool fRdbProcParamDefaultSource = false;      // RDB$PROCEDURE_PARAMETERS.RDB$DEFAULT_SOURCE
    bool fRdbProcParamCollationID = false;        // RDB$PROCEDURE_PARAMETERS.RDB$COLLATION_ID
    bool fRdbRelFldGeneratorName = false;         // RDB$RELATION_FIELDS.RDB$GENERATOR_NAME
    bool fRdbRelFldIdentityType = false;          // RDB$RELATION_FIELDS.RDB$IDENTITY_TYPE
    bool fRdbParamTableColumn = false;            // RDB$PROCEDURE_PARAMETERS.RDB$RELATION_NAME
    bool fRdbGeneratorIncrement = false;          // RDB$GENERATORS.RDB$GENERATOR_INCREMENT
    bool fRdbProcParamNullFlag = false;           // RDB$PROCEDURE_PARAMETERS.RDB$NULL_FLAG
    bool fRdbFunctionSource = false;              // RDB$FUNCTIONS.RDB$FUNCTION_SOURCE
    bool fRdbFuncArgName = false;                 // RDB$FUNCTION_ARGUMENTS.RDB$ARGUMENT_NAME
    bool fRdbFuncArgDesc = false;                 // RDB$FUNCTION_ARGUMENTS.RDB$DESCRIPTION
    bool fRdbPackages = false;                    // relation RDB$PACKAGES
    bool fRdbProcPackageName = false;             // RDB$PROCEDURES.RDB$PACKAGE_NAME

    // Sets the flag of one probe row; unknown rows are ignored.
    void SetRow(int aRow);
};

class TIBDBExtract : public TCustomExtract {
public:
    // The run always counts its progress in sixteen phases.
    static constexpr int PhaseCount = 16;

    TIBDBExtract();
    ~TIBDBExtract() override;
    std::string ClassName() const override { return "TIBDBExtract"; }

    TDBCCustomConnection *DBCConnection() const { return fDBCConnection; }
    // Watches the connection and forgets it when it is destroyed.
    void SetDBCConnection(TDBCCustomConnection *Value);

    const TIBSystemTableCaps &Capabilities() const { return fCaps; }

    // Fills DBStructure from the database of DBCConnection; true when no
    // error ended the run.
    bool ExtractDatabase() override;

    // The exact statement of the capability probe.
    static const char *ProbeSQL();

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    // One step of the run: its caption, the object group it reads (none for
    // the steps that always run) and what it does.
    struct TPhase {
        int Number; // place in the fixed sequence of sixteen
        const char *Caption;
        bool Always;
        TCmpObjType Group;
        void (TIBDBExtract::*Run)();
    };
    // The phases in their fixed order; a kind that is read joins by adding
    // its row at its number.
    static const std::vector<TPhase> &Phases();

    TDBCCustomConnection *fDBCConnection = nullptr;
    std::unique_ptr<TDBCQuery> fQ; // the working query of a run
    TIBSystemTableCaps fCaps;

    TCustomObjs *Objs() const;
    bool IgnoreVORObjects() const;
    std::unique_ptr<TDBCQuery> NewQuery() const;
    // Closes a query and clears its statement.
    static void CloseQuery(TDBCQuery *aQuery);
    // Starts the detailed progress of a phase: counts the rows and reports
    // the start, only when someone listens; the count (0 otherwise).
    int StartDetailedProgress(TDBCQuery *aQuery, const std::string &aCountSQL, const std::string &aCaption);
    // Opens the statement and hands each row to aReadRow until the rows end
    // or the run is to stop; closes the statement after.
    void ReadRows(TDBCQuery *aQuery, const std::string &aSQL, const std::function<void()> &aReadRow);
    // Lets the window repaint; false when the run is to stop.
    bool NextObject();
    void LogObject(const std::string &aName);
    // Files an object the name rule accepts under the given name and kind;
    // frees it otherwise (dropping the links recorded for it).
    void FileObj(TDbObj *aObj, const std::string &aName, TDbObject aKind);
    // Files an object through the container alone, freeing it when refused.
    void FileInContainer(TDbObj *aObj);
    void Discard(TDbObj *aObj);

    void Connect();
    void RunProbe();
    void RunPhases();

    // Type record fill shared by domains and table fields.
    void DecodeNumeric(TFldData *aFld, TDBCQuery *q, const char *aTypeCol, const char *aSubTypeCol,
                       const char *aPrecisionCol, const char *aScaleCol) const;

    void ExtractDomains();
    void ExtractTables();
    void ExtractTableFields(TTblData *aTable, TDBCQuery *aFields, TDBCQuery *aDims);
    void ExtractViews();
    void ExtractGenerators();
    void ExtractIndexes();
    void ExtractExceptions();
    void ReadExceptions();
    void ExtractUniques();
    void ExtractPrimaryKeys();
    void ExtractForeignKeys();
    void ExtractChecks();

    // The constraint name: a name the server made up ("INTEG_...") goes to
    // SysName and ObjName stays empty.
    static void SetConstraintName(TCtrData *aCtr, const std::string &aName);
    // Records the index behind a key when the key's create text must name it.
    static void ApplyUsingIndex(TCtrData *aCtr, const std::string &aIndexName, bool aTypeIsNull,
                                int aIndexType);
    void FileConstraint(TCtrData *aCtr);
    // Appends the columns a statement lists for the index (its parameter
    // aParam) and links each as a column of aTable; a null aTable links none.
    void ReadKeyColumns(TDBCQuery *aQuery, const std::string &aParam, const std::string &aIndex,
                        TCtrData *aCtr, TStringList &aList, TDbObj *aTable);
};

// A stored default as the create text writes it: block comments removed,
// a leading DEFAULT keyword (or "=") dropped, trimmed.
std::string NormaliseDefaultSource(const std::string &aSource);
// Every lone CR, lone LF and LF CR pair becomes CR LF.
std::string NormaliseLineBreaks(const std::string &aText);
// A stored body: line breaks normalised, trimmed.
std::string NormaliseBody(const std::string &aText);
