// Indexes that belong to no constraint. An index is compared by its create
// text: a changed index is dropped and created again, while a change of the
// active state alone is made with ALTER INDEX.
#pragma once

#include <memory>
#include <string>

#include "dbcCompObj.h"

class TIdxData : public TDbObj {
public:
    explicit TIdxData(TCustomObjs *Objs = nullptr);
    ~TIdxData() override;
    std::string ClassName() const override { return "TIdxData"; }

    // Fields, in the design's order.
    bool Unique = false;
    bool Bitmap = false; // Oracle
    bool Desc = false;
    std::string TblName;
    TStringList Flds{true}; // columns in key order, each with its TFldData record
    bool Active = true;
    int SegmentCount = 0;
    // SQL Server.
    bool Clustered = false;
    std::string FileGroup;
    bool Primary = false, Xml = false;
    std::string XmlIndexOptions, WhereCond, UsingIndex;
    int FillFactor = 0;
    TStringList IncludeCols{true};
    // Oracle.
    std::string IndexType, Parameters, ClusterName;
    bool NoLogging = false;
    std::string TableSpace;
    bool Compress = false, NoCompress = false;
    // MySQL.
    bool FullText = false, Spatial = false;
    bool AllowReverseScans = false; // DB2

    TTableSpace *TblSpace() const { return fTblSpace.get(); }
    void SetTblSpace(const TTableSpace *Value) { fTblSpace->Assign(Value); }
    // Its Using is the MySQL index method.
    TIndexOptions *IndexOptions() const { return fIndexOptions.get(); }

    // Overrides, in slot order.
    std::string GetObjKeyDef() const override;
    std::string Def() const override;
    void DoBeforeDrop() override;
    std::string DropDef() const override;

    std::string GetOwnName() const override { return TblName; }
    TDbObj *GetOwnerObj() const override;

    // The columns, quoted, each followed by " DESC" when it sorts descending.
    std::string FieldsSeq() const;
    // Frees the column records and empties the column lists.
    void ClearFlds();

private:
    std::unique_ptr<TTableSpace> fTblSpace;
    std::unique_ptr<TIndexOptions> fIndexOptions;
};

class TDBComparer;

// Drops the target indexes the master lacks.
void DropIndexes(TDBComparer *c);
// Creates the master indexes that do not exist in the target (any more).
void CreateIndexes(TDBComparer *c);
// Changed indexes: dropped and created again, or only switched on or off.
void AlterIndexes(TDBComparer *c);
