// Tables: TTblData holds one table with its columns (TFldData records), writes
// its create and drop texts and takes part in the generic create and drop
// ordering. The table compare steps pair tables and columns, create new
// tables, alter existing ones in place, drop surplus columns and tables and
// rewrite column positions. The same unit holds the schemas and the
// publications of other servers.
#pragma once

#include <memory>
#include <string>

#include "dbcComp_Fld.h"
#include "dbcDBOptions.h"

class TDBComparer;

class TTblData : public TDbObj {
public:
    explicit TTblData(TCustomObjs *aObjs = nullptr);
    ~TTblData() override;
    std::string ClassName() const override { return "TTblData"; }

    // Fields, in the design's order. SkipComputedDef and UpdateFieldPosition
    // are reached through their Get/Set pairs; Line is the base's.
    TTableSpace *TblSpace() const { return fTblSpace.get(); }
    TMySQLTableOptions *MySQLOptions() const { return fMySQLOptions.get(); }
    TStringList Flds{true}; // columns (TFldData) under their names, in column order
    bool Exists = false;    // the master table has a counterpart in the target
    bool Compare = false;   // nothing at table level differs from the counterpart
    TGrantPrivilegeSet Grant;
    std::string ExternalFile;
    bool GlobalTemporary = false;
    bool LocalTemporary = false, Temporary = false;
    TTblOnCommit TblOnCommit = tocUnknown;
    std::string FileGroup, OfType, AsSelect, NestedTable, NestedTableExpr, StoreAs, Storage, ClusterName,
        ClusterFlds, Lob, TableSpace, Partition1, Partition2;
    bool NoLogging = false, Compress = false, VolatileCardinality = false, WithOids = false;

    // While set, computed columns are left out of the create text and are
    // not marked created.
    bool GetSkipComputed() const override { return fSkipComputedDef; }
    void SetSkipComputed(bool Value) override { fSkipComputedDef = Value; }
    // The column positions must be written again by the position step.
    // Writing it also sets the counterpart's mark.
    bool GetUpdateFieldPosition() const { return fUpdFldPos; }
    void SetUpdateFieldPosition(bool Value) override;

    // Overrides, in slot order.
    std::string Def() const override;
    void CreateDependDef() override;
    void DoBeforeDrop() override;
    void DoBeforeCreate() override;
    std::string DropDef() const override;

    TStringList *GetFieldList() const override { return const_cast<TStringList *>(&Flds); }

    // Appends a new column owned by this table at the end of the column order.
    TFldData *AddField(const std::string &aName);
    TFldData *Fld(int Index) const { return Flds.ObjectAs<TFldData>(Index); }
    // The column of that name (exact); nullptr when there is none.
    TFldData *FindFld(const std::string &aName) const;

    // Creates every computed column that is not created yet.
    void CreateComputedFields();
    // Marks every view that uses the table for re-creation.
    void SetViewsReCreateFlag();
    bool HasIdentity() const;
    bool HasComputedColumns() const;

private:
    bool fSkipComputedDef = false;
    bool fUpdFldPos = false;
    std::unique_ptr<TTableSpace> fTblSpace;
    std::unique_ptr<TMySQLTableOptions> fMySQLOptions;

    std::string ColumnsDef() const;
    std::string OracleStorageDef() const;
    // Computed columns whose used objects all exist are added to the
    // created table (ALTER TABLE ... ADD).
    void AddReadyComputedFields();
};

// Schemas (Oracle, SQL Server, PostgreSQL, DB2).
class TSchData : public TDbObj {
public:
    explicit TSchData(TCustomObjs *aObjs = nullptr) : TDbObj(aObjs) { ObjType = dboSchema; }
    std::string ClassName() const override { return "TSchData"; }

    std::string OwnName; // the owning user

    std::string GetOwnName() const override { return OwnName; }
    std::string Def() const override;
    std::string DropDef() const override;
};

// One table of a publication (Sybase ASA).
class TPblArtData : public TObject {
public:
    std::string ClassName() const override { return "TPblArtData"; }

    std::string TblName, OwnUser;
    TStringList Flds;
    std::string WhereClause, SubscribeBy;

    std::string Def() const;
};

// Publications (Sybase ASA).
class TPblData : public TDbObj {
public:
    explicit TPblData(TCustomObjs *aObjs = nullptr);
    std::string ClassName() const override { return "TPblData"; }

    TStringList Articles{true}; // TPblArtData under their table names, sorted

    std::string Def() const override;
    std::string DropDef() const override;
};

// Compare steps of tables, in the comparer's order.
// Pairs master tables and columns with their target counterparts and decides
// which tables differ at table level; runs before everything else.
void PreCompareTables(TDBComparer *c);
// Creates the new tables, first without and then with their computed columns.
void CreateTables(TDBComparer *c);
// Alters tables present on both sides: table level, then the columns, then
// marks tables whose column order differs.
void AlterTables(TDBComparer *c);
// Drops the surplus columns of paired tables, then the surplus tables.
void DropTables(TDBComparer *c);
// Writes the position of every column of each table marked for it.
void UpdateFieldPositions(TDBComparer *c);

// Compare steps of schemas and publications (other servers).
void CreateSchemas(TDBComparer *c);
void DropSchemas(TDBComparer *c);
void ComparePublications(TDBComparer *c);
