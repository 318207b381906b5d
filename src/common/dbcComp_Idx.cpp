/*
 * Models an index that belongs to no constraint, writes its CREATE text, and runs the drop, create
 * and alter index steps. A pair of indexes is compared by their Def text. If the texts differ, the
 * target is dropped with its dependents and the master is created again; if only the active state
 * differs, an ALTER INDEX switches it. Every creation goes through CreateWithState, which adds an
 * INACTIVE statement after the create when the master is inactive. Both alter paths copy the
 * master's state onto the target.
 */
#include "dbcComp_Idx.h"

#include "dbcComp_Fld.h"
#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
// IndexSortType of a column that sorts descending.
constexpr int DescendingSort = 2;
} // namespace

// The table space and index options are allocated here and owned for the object's lifetime, so
// TblSpace() and IndexOptions() never return null.
TIdxData::TIdxData(TCustomObjs *Objs)
    : TDbObj(Objs), fTblSpace(std::make_unique<TTableSpace>()),
      fIndexOptions(std::make_unique<TIndexOptions>()) {
    ObjType = dboIndex;
}

TIdxData::~TIdxData() = default;

// The owner is the table of the same name in the container; without a container there is none.
TDbObj *TIdxData::GetOwnerObj() const {
    return Objs ? static_cast<TObjs *>(Objs)->GetTable(TblName) : nullptr;
}

void TIdxData::ClearFlds() {
    Flds.Clear();
    IncludeCols.Clear();
}

// ------------------------------------------------------------------ texts

std::string TIdxData::GetObjKeyDef() const {
    // MySQL index names are unique per table only.
    if (DatabaseType() == dbMySQL)
        return TblName + "." + ObjName();
    return TDbObj::GetObjKeyDef();
}

// Columns A and B, where B's record has IndexSortType 2, give "A, B DESC" with the names quoted.
// An entry without a TFldData record is written without DESC.
std::string TIdxData::FieldsSeq() const {
    std::string s;
    for (int i = 0; i < Flds.Count(); ++i) {
        s += (i ? ", " : "") + QuoteIdent(Flds[i]);
        auto *fld = dynamic_cast<TFldData *>(Flds.Objects(i));
        if (fld && fld->IndexSortType == DescendingSort)
            s += " DESC";
    }
    return s;
}

std::string TIdxData::Def() const {
    // The keywords are independent flags written in this fixed order, so several may appear
    // together.
    std::string s = "CREATE ";
    if (Unique)
        s += "UNIQUE ";
    if (Bitmap)
        s += "BITMAP ";
    if (FullText)
        s += "FULLTEXT ";
    if (Spatial)
        s += "SPATIAL ";
    if (Desc)
        s += "DESC ";
    s += "INDEX " + QuoteIdent(ObjName()) + " ON " + QuoteIdent(TblName);
    // The expression keeps its own parentheses.
    if (!Body.empty())
        return s + " COMPUTED BY" + Body;
    // The column list follows the table name directly, for example "CREATE UNIQUE INDEX I ON T(A,
    // B DESC)".
    return s + "(" + FieldsSeq() + ")";
}

std::string TIdxData::DropDef() const {
    return TDbObj::DropDef();
}

// The base drop handling runs first. The reconnect is queued only on InterBase and only when an
// executor is attached.
void TIdxData::DoBeforeDrop() {
    TDbObj::DoBeforeDrop();
    // The server drops an index still in use by this attachment only after a reconnect.
    if (DatabaseType() == dbInterBase && SQLExec())
        SQLExec()->AddReConnect();
}

// ---------------------------------------------------------- compare steps

namespace {
// A new index is always created active; an inactive one is switched off after.
void CreateWithState(TDBComparer *c, TIdxData *idx) {
    // CreateDependDef writes the index together with whatever it depends on, so the INACTIVE
    // statement always comes after the CREATE.
    idx->CreateDependDef();
    if (!idx->Active)
        c->SQLExec()->Add("ALTER INDEX " + c->QuoteIdent(idx->ObjName()) + " INACTIVE", stStatement,
                          idx->ObjName(), dboIndex, odbAlter);
}
} // namespace

void DropIndexes(TDBComparer *c) {
    DropSurplusObjs(c, c->TgtObjs()->Idx, "/* Drop Index... */");
}

void CreateIndexes(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    TStringList &master = c->MObjs()->Idx;
    TScriptSection section(exec, "/* Create index... */");
    for (int i = 0; i < master.Count(); ++i) {
        auto *idx = master.ObjectAs<TIdxData>(i);
        // An unpaired master index always reaches CreateWithState. A paired one is recreated only
        // if its created flag is clear.
        if (idx->CompExclude || (idx->RefObj && idx->GetObjCreated()))
            continue;
        section.Open();
        CreateWithState(c, idx);
        if (c->CompareObjects.Contains(coDescription) && !idx->Description.empty())
            exec->AddDescription(idx);
    }
}

void AlterIndexes(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    TStringList &master = c->MObjs()->Idx;
    TScriptSection section(exec, "/* Alter index (Drop, Create)... */");
    for (int i = 0; i < master.Count(); ++i) {
        auto *idx = master.ObjectAs<TIdxData>(i);
        auto *tgt = static_cast<TIdxData *>(idx->RefObj);
        if (idx->CompExclude || !tgt)
            continue;
        std::string mDef = idx->Def(), tDef = tgt->Def();
        // On SQL Server, texts that differ only in letter case count as the same index.
        bool sameText = c->DatabaseType == dbMSSQL ? SameText(mDef, tDef) : mDef == tDef;
        if (!sameText) {
            section.Open();
            // The target is dropped with its dependents, and the master is created in its place
            // with its own active state.
            tgt->DropDependDef();
            CreateWithState(c, idx);
            tgt->Active = idx->Active;
        } else if (idx->Active != tgt->Active) {
            section.Open();
            exec->Add("ALTER INDEX " + idx->ObjFullName() + (idx->Active ? " ACTIVE" : " INACTIVE"),
                      stStatement, idx->ObjName(), dboIndex, odbAlter);
            tgt->Active = idx->Active;
        }
        // A description difference is written for every paired index, whether or not its text
        // changed.
        if (c->CompareObjects.Contains(coDescription) && idx->Description != tgt->Description)
            exec->AddDescription(idx);
    }
}
