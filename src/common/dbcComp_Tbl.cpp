/*
 * Models tables with their columns, schemas and SQL Anywhere publications, and runs the table
 * compare steps. PreCompareTables pairs each master table with its counterpart, marks the namesake
 * columns, and stores in Compare whether the table and each column match. AlterTables uses those
 * flags, hands the columns to AlterTableFields, and flags tables whose column order changed.
 * CreateTables writes new tables in two passes so computed columns follow the plain ones.
 * DropTables removes surplus columns before surplus tables, and UpdateFieldPositions then rewrites
 * column positions on InterBase for every flagged table.
 */
#include "dbcComp_Tbl.h"

#include "dbcComp_FldSteps.h"
#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
TTblData *TableAt(const TStringList &aList, int i) {
    return aList.ObjectAs<TTblData>(i);
}
} // namespace

// ================================================================ TTblData

TTblData::TTblData(TCustomObjs *aObjs)
    : TDbObj(aObjs), fTblSpace(std::make_unique<TTableSpace>()),
      fMySQLOptions(std::make_unique<TMySQLTableOptions>()) {
    ObjType = dboTable;
    // Name matching in the column list is case-sensitive except on SQL Server.
    Flds.SetCaseSensitive(DatabaseType() != dbMSSQL);
}

TTblData::~TTblData() = default;

// The table's own flag takes Value, but a paired target table is always set to true, even when
// Value is false.
void TTblData::SetUpdateFieldPosition(bool Value) {
    fUpdFldPos = Value;
    if (auto *ref = dynamic_cast<TTblData *>(RefObj))
        ref->fUpdFldPos = true;
}

// Position is the index at the time of appending, so the third column added gets Position 2. The
// record is stored under its name with this table as its owner.
TFldData *TTblData::AddField(const std::string &aName) {
    auto *f = new TFldData(Objs);
    f->SetObjName(aName);
    f->OwnName = ObjName();
    f->OwnObj = this;
    f->Position = Flds.Count();
    Flds.AddObject(f->ObjName(), f);
    return f;
}

// A linear, exact-match search by name that returns null when no column has that name.
TFldData *TTblData::FindFld(const std::string &aName) const {
    for (int i = 0; i < Flds.Count(); ++i)
        if (Fld(i)->ObjName() == aName)
            return Fld(i);
    return nullptr;
}

bool TTblData::HasIdentity() const {
    for (int i = 0; i < Flds.Count(); ++i)
        if (Fld(i)->Identity)
            return true;
    return false;
}

bool TTblData::HasComputedColumns() const {
    for (int i = 0; i < Flds.Count(); ++i)
        if (Fld(i)->Computed())
            return true;
    return false;
}

// ------------------------------------------------------------- texts

std::string TTblData::ColumnsDef() const {
    // Columns are joined with a comma and a line break inside one pair of parentheses. Computed
    // columns are left out while fSkipComputedDef is set, and a table with no written columns
    // gives an empty string without parentheses.
    std::string s;
    for (int i = 0; i < Flds.Count(); ++i) {
        if (fSkipComputedDef && Fld(i)->Computed())
            continue;
        s += (s.empty() ? "" : std::string(",") + sLineBreak) + Fld(i)->Def();
    }
    return s.empty() ? s : "(" + s + ")";
}

std::string TTblData::OracleStorageDef() const {
    std::string s;
    // Each clause goes on its own line in this fixed order; an empty option adds nothing.
    auto line = [&s](const std::string &aClause) { s += sLineBreak + aClause; };
    if (!fTblSpace->IsEmpty())
        line(fTblSpace->Def());
    if (!TableSpace.empty())
        line("TABLESPACE " + TableSpace);
    if (Compress)
        line("COMPRESS");
    if (NoLogging)
        line("NOLOGGING");
    if (!Storage.empty())
        line("STORAGE " + Storage);
    if (!ClusterName.empty())
        line("CLUSTER " + ClusterName + "(" + ClusterFlds + ")");
    if (!Lob.empty())
        line("LOB " + Lob);
    if (!StoreAs.empty())
        line("STORE AS " + StoreAs);
    if (!NestedTableExpr.empty())
        line(NestedTableExpr);
    if (!Partition1.empty())
        line("PARTITION BY RANGE " + Partition1 + (Partition2.empty() ? "" : sLineBreak + Partition2));
    return s;
}

std::string TTblData::Def() const {
    const TDatabaseType dt = DatabaseType();
    // The MySQL text returns early: it has no GLOBAL TEMPORARY, external file, AS SELECT or ON
    // COMMIT parts, only the columns and the MySQL table options.
    if (dt == dbMySQL)
        return "CREATE TABLE " + ObjFullName() + ColumnsDef() + fMySQLOptions->Def();

    std::string s = "CREATE ";
    if (GlobalTemporary)
        s += "GLOBAL TEMPORARY ";
    s += "TABLE " + ObjFullName();
    if (dt == dbInterBase && !ExternalFile.empty())
        s += sLineBreak + std::string("EXTERNAL FILE ") + QuoteStrLiteral(ExternalFile, dbInterBase) +
             sLineBreak;
    if (dt == dbOracle) {
        if (!OfType.empty())
            s += " OF " + OfType;
        if (!NestedTable.empty())
            s += sLineBreak + std::string("NESTED TABLE ") + NestedTable;
    }
    s += ColumnsDef();
    if (!AsSelect.empty())
        s += sLineBreak + std::string("AS ") + AsSelect;
    if (WithOids)
        s += " WITH OIDS";
    // DELETE ROWS is not written on SQL Anywhere, while PRESERVE ROWS is written on every server.
    if (TblOnCommit == tocDelete && dt != dbSybaseASA)
        s += sLineBreak + std::string(" ON COMMIT DELETE ROWS");
    else if (TblOnCommit == tocPreserve)
        s += sLineBreak + std::string(" ON COMMIT PRESERVE ROWS");
    if (dt == dbOracle)
        s += OracleStorageDef();
    return s;
}

std::string TTblData::DropDef() const {
    return "DROP TABLE " + ObjFullName();
}

// ------------------------------------------------------------ ordering

void TTblData::DoBeforeCreate() {
    // Columns written inside CREATE TABLE are marked created beforehand. While computed columns
    // are skipped they stay unmarked, so AddReadyComputedFields picks them up later.
    for (int i = 0; i < Flds.Count(); ++i) {
        TFldData *f = Fld(i);
        if (!(f->Computed() && fSkipComputedDef))
            f->SetObjCreated(true);
    }
    // When computed columns are written inline, their own before-create handling still runs, so
    // whatever their expressions use is created before the table.
    if (fSkipComputedDef)
        return;
    for (int i = 0; i < Flds.Count(); ++i)
        if (Fld(i)->Computed())
            Fld(i)->DoBeforeCreate();
}

void TTblData::AddReadyComputedFields() {
    for (int i = 0; i < Flds.Count(); ++i) {
        TFldData *f = Fld(i);
        // Each computed column added after the table exists changes the column positions, so the
        // table is flagged for UpdateFieldPositions.
        if (f->Computed() && !f->GetObjCreated() && !f->UseOfActive()) {
            f->CreateDependDef();
            SetUpdateFieldPosition(true);
        }
    }
}

void TTblData::CreateDependDef() {
    // A table that already exists only gets its pending computed columns; this is the path taken
    // by the second call in CreateTables.
    if (GetObjCreated()) {
        if (!fSkipComputedDef)
            AddReadyComputedFields();
        return;
    }
    DoBeforeCreate();
    // This is checked again because the dependencies created in DoBeforeCreate may already have
    // created the table.
    if (GetObjCreated())
        return;
    AddStatement(CreateDef(), stStatement, ObjName(), dboTable, odbCreate);
    if (TCustomSQLExec *exec = SQLExec())
        exec->AddComment(sLineBreak);
    SetObjCreated(true);
    DoAfterCreate();
}

void TTblData::CreateComputedFields() {
    for (int i = 0; i < Flds.Count(); ++i)
        if (Fld(i)->Computed() && !Fld(i)->GetObjCreated())
            Fld(i)->CreateDependDef();
}

void TTblData::SetViewsReCreateFlag() {
    // Every view that uses the table is flagged to be created again.
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDbObj *O = DependAt(UseIn, i)->Obj;
        if (O && O->ObjType == dboView)
            O->SetReCreate(true);
    }
}

void TTblData::DoBeforeDrop() {
    TCustomObjs *target = Objs ? Objs->ObjsTarget() : nullptr;
    if (target) {
        // Triggers and indexes of the table go first; the list is walked by
        // name because a drop may remove nothing from it.
        for (TStringList *list : {&target->Trg, &target->Idx})
            for (int i = 0; i < list->Count(); ++i) {
                TDbObj *O = list->ObjectAs<TDbObj>(i);
                if (O->GetOwnName() == ObjName() && O->GetObjCreated())
                    O->DropDependDef();
            }
    }
    // The table's link to itself is only switched off. Constraints and publications are dropped
    // and their links switched off. Computed fields of other objects are dropped.
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        TDbObj *O = link->Obj;
        if (!O)
            continue;
        if (O == this)
            link->Active = false;
        else if (IsConstraintKind(O->ObjType) || O->ObjType == dboPublication) {
            O->DropDependDef();
            link->Active = false;
        } else if (O->IsComputedField())
            O->DropDependDef();
    }
    // Computed columns still created get their own drop handling before the generic drop runs
    // last.
    for (int i = 0; i < Flds.Count(); ++i)
        if (Fld(i)->Computed() && Fld(i)->GetObjCreated())
            Fld(i)->DoBeforeDrop();
    TDbObj::DoBeforeDrop();
}

// ================================================================ steps

namespace {
bool SameTemporaryKind(const TTblData *m, const TTblData *t) {
    return m->GlobalTemporary == t->GlobalTemporary && m->TblOnCommit == t->TblOnCommit;
}

// Whether a pair of namesake columns is equal for the table's verdict.
bool SameColumn(const TFldData *M, const TFldData *T) {
    // Later checks replace the first verdict. Computed columns are compared by their expression
    // only, and two domain-typed columns by domain name only. So two computed columns with the
    // same body count as equal even if their types differ.
    bool same = M->FieldTypeDef() == T->FieldTypeDef() && M->FieldLength == T->FieldLength &&
                M->Nullable == T->Nullable && M->DomainName == T->DomainName &&
                M->GetDefValue() == T->GetDefValue();
    if (M->Computed())
        same = M->Body == T->Body;
    if (M->FieldType == iftDomain && T->FieldType == iftDomain)
        same = M->DomainName == T->DomainName;
    return same;
}

// Pairs the namesake columns of a master table and its counterpart; false
// when a master column has no namesake or a pair differs.
bool PairColumns(TTblData *m, TTblData *t) {
    bool same = true;
    // The loop keeps going after a missing namesake so every pair is marked. Each side records the
    // other's position, and the verdict covers only master columns, so surplus target columns do
    // not affect it.
    for (int i = 0; i < m->Flds.Count(); ++i) {
        TFldData *M = m->Fld(i);
        TFldData *T = t->FindFld(M->ObjName());
        if (!T) {
            same = false;
            continue;
        }
        M->Exists = true;
        M->SetObjCreated(true);
        T->SetObjCreated(true);
        M->PositionTarget = T->Position;
        T->PositionTarget = M->Position;
        M->Compare = SameColumn(M, T);
        if (!M->Compare)
            same = false;
    }
    return same;
}
} // namespace

void PreCompareTables(TDBComparer *c) {
    const TDatabaseType dt = c->DatabaseType;
    TStringList &tables = c->MObjs()->Tbl;
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *m = TableAt(tables, i);
        auto *t = dynamic_cast<TTblData *>(m->RefObj);
        if (!t)
            continue;
        // Marking the master created makes CreateTables skip every paired table, so this step must
        // run before it.
        m->Exists = true;
        m->SetObjCreated(true);
        bool same = m->Description == t->Description;
        // A change of temporary kind counts on InterBase, SQL Anywhere and SQL Server; on MySQL, a
        // change of charset or engine counts.
        if ((dt == dbInterBase || dt == dbSybaseASA || dt == dbMSSQL) && !SameTemporaryKind(m, t))
            same = false;
        if (dt == dbMySQL && (m->MySQLOptions()->DefCharSet != t->MySQLOptions()->DefCharSet ||
                              m->MySQLOptions()->Engine != t->MySQLOptions()->Engine))
            same = false;
        if (!PairColumns(m, t))
            same = false;
        m->Compare = same;
    }
}

void CreateTables(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    const bool descriptions = c->CompareObjects.Contains(coDescription);
    TScriptSection section(exec, "Create Table...");
    TStringList &tables = c->MObjs()->Tbl;
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *m = TableAt(tables, i);
        // Paired tables were marked created by PreCompareTables, so only unpaired and not yet
        // created tables reach this point.
        if (m->CompExclude || m->GetObjCreated())
            continue;
        section.Open();
        // Computed columns come after the table, so that their expressions
        // can see every column and every object they use.
        m->SetSkipComputed(true);
        m->CreateDependDef();
        m->SetSkipComputed(false);
        // The second call finds the table created and adds only its pending computed columns.
        m->CreateDependDef();
        if (!descriptions)
            continue;
        if (!m->Description.empty())
            exec->AddDescription(m);
        for (int f = 0; f < m->Flds.Count(); ++f)
            if (!m->Fld(f)->Description.empty())
                exec->AddDescription(m->Fld(f));
    }
}

namespace {
// A table-level change is written only for paired tables whose Compare flag is false.
void AlterTableLevel(TDBComparer *c, TTblData *m, TTblData *t) {
    TCustomSQLExec *exec = c->SQLExec();
    const bool descriptions = c->CompareObjects.Contains(coDescription);
    if (descriptions && m->Description != t->Description)
        exec->AddDescription(m);
    if (m->GlobalTemporary != t->GlobalTemporary) {
        // A table cannot change between permanent and temporary in place;
        // it is dropped and created again in one place.
        exec->Add(t->DropDef(), stStatement, t->ObjName(), dboTable, odbDrop);
        // The master is recreated from its plain Def, so only column descriptions follow here, not
        // the table's own description.
        exec->Add(m->Def(), stStatement, m->ObjName(), dboTable, odbCreate);
        if (descriptions)
            for (int f = 0; f < m->Flds.Count(); ++f)
                if (!m->Fld(f)->Description.empty())
                    exec->AddDescription(m->Fld(f));
    }
    if (c->DatabaseType == dbMySQL) {
        const TMySQLTableOptions *mo = m->MySQLOptions(), *to = t->MySQLOptions();
        // The engine is changed only when both sides name one. The charset is set whenever the
        // master names one that differs from the target's.
        if (!mo->Engine.empty() && !to->Engine.empty() && mo->Engine != to->Engine)
            exec->Add("ALTER TABLE " + m->ObjFullName() + " ENGINE=" + mo->Engine, stStatement, m->ObjName(),
                      dboTable, odbAlter);
        if (!mo->DefCharSet.empty() && mo->DefCharSet != to->DefCharSet)
            exec->Add("ALTER TABLE " + m->ObjFullName() + " DEFAULT CHARSET=" + mo->DefCharSet, stStatement,
                      m->ObjName(), dboTable, odbAlter);
    }
}

// True when every master column has a namesake and some namesake stands at
// another position; false as soon as a namesake is missing.
bool ColumnOrderDiffers(const TTblData *m, const TTblData *t) {
    // For example, master A(0), B(1) against target B(0), A(1) gives true, while a master column C
    // with no namesake gives false at once.
    bool differs = false;
    for (int i = 0; i < m->Flds.Count(); ++i) {
        const TFldData *T = t->FindFld(m->Fld(i)->ObjName());
        if (!T)
            return false;
        if (T->Position != m->Fld(i)->Position)
            differs = true;
    }
    return differs;
}
} // namespace

void AlterTables(TDBComparer *c) {
    TStringList &tables = c->MObjs()->Tbl;
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *m = TableAt(tables, i);
        auto *t = dynamic_cast<TTblData *>(m->RefObj);
        if (t && m->Exists && !m->Compare && !m->CompExclude)
            AlterTableLevel(c, m, t);
    }
    // Column changes run between the two table passes, after the table-level statements.
    AlterTableFields(c);
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *m = TableAt(tables, i);
        auto *t = dynamic_cast<TTblData *>(m->RefObj);
        // Only tables with equal column counts are checked for a changed order.
        if (t && m->Flds.Count() == t->Flds.Count() && ColumnOrderDiffers(m, t))
            m->SetUpdateFieldPosition(true);
    }
}

namespace {
// Only paired target tables are visited. A target column whose name the master lacks and that is
// still created is dropped, and the master table is flagged for a position update.
void DropSurplusColumns(TDBComparer *c) {
    TScriptSection section(c->SQLExec(), "Drop table-fields...");
    TStringList &tables = c->TgtObjs()->Tbl;
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *t = TableAt(tables, i);
        auto *m = dynamic_cast<TTblData *>(t->RefObj);
        if (t->CompExclude || !m)
            continue;
        for (int f = 0; f < t->Flds.Count(); ++f) {
            TFldData *T = t->Fld(f);
            if (m->FindFld(T->ObjName()) || !T->GetObjCreated())
                continue;
            section.Open();
            T->DropDependDef();
            m->SetUpdateFieldPosition(true);
        }
    }
}

void DropSurplusTables(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    TScriptSection section(exec, "Drop tables...");
    TStringList &tables = c->TgtObjs()->Tbl;
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *t = TableAt(tables, i);
        // Only unpaired target tables that are still created are dropped. section.Opened() makes
        // the reconnect happen once, before the first drop.
        if (t->RefObj || !t->GetObjCreated())
            continue;
        if (!section.Opened()) {
            // The connection is renewed before the first table goes, so that
            // no cached metadata holds on to it.
            exec->AddReConnect();
            section.Open();
        }
        t->DropDependDef();
    }
}
} // namespace

void DropTables(TDBComparer *c) {
    DropSurplusColumns(c);
    DropSurplusTables(c);
}

void UpdateFieldPositions(TDBComparer *c) {
    // Only InterBase rewrites positions, and only when the option is on.
    if (c->DatabaseType != dbInterBase || !c->CompareOptions()->UpdateFieldPosition)
        return;
    TCustomSQLExec *exec = c->SQLExec();
    // InterBase 6 and later use ALTER COLUMN POSITION, while older servers get a direct UPDATE of
    // the system table.
    const bool alterPosition = c->ServerVersion() >= st_InterBase_6x;
    TStringList &tables = c->MObjs()->Tbl;
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *m = TableAt(tables, i);
        if (m->CompExclude || !m->GetUpdateFieldPosition())
            continue;
        const std::string table = m->ObjName();
        for (int f = 0; f < m->Flds.Count(); ++f) {
            const std::string column = m->Fld(f)->ObjName();
            // Positions are 1-based in master order, so the third master column gets POSITION 3.
            const std::string n = IntToStr(f + 1);
            std::string text = alterPosition
                                   ? "ALTER TABLE " + c->QuoteIdent(table) + " ALTER COLUMN " +
                                         c->QuoteIdent(column) + " POSITION " + n
                                   : "UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_POSITION = " + n + sLineBreak +
                                         " WHERE RDB$RELATION_NAME = " + QuoteStrLiteral(table, dbInterBase) +
                                         " AND RDB$FIELD_NAME = " + QuoteStrLiteral(column, dbInterBase);
            exec->Add(text, stStatement, column, dboField, odbAlter, table);
        }
        // The flag is cleared so a later call does not rewrite the same table again.
        m->SetUpdateFieldPosition(false);
    }
}

// ============================================================ schemas

std::string TSchData::Def() const {
    std::string s = "CREATE SCHEMA " + QuoteIdent(ObjName());
    // AUTHORIZATION is added only on SQL Server, and only when the owner differs from the schema
    // name.
    if (DatabaseType() == dbMSSQL && !OwnName.empty() && OwnName != ObjName())
        s += " AUTHORIZATION " + QuoteIdent(OwnName);
    return s;
}

std::string TSchData::DropDef() const {
    return "DROP SCHEMA " + QuoteIdent(ObjName());
}

namespace {
bool HasSchemas(TDatabaseType dt) {
    return dt == dbOracle || dt == dbMSSQL || dt == dbPostgreSQL || dt == dbDB2;
}

// The schemas every database of the server has.
bool IsBuiltInSchema(const TDbObj *s) {
    // PostgreSQL's "public" schema, and on SQL Server a schema whose name equals SysName, are
    // never created or dropped.
    if (s->DatabaseType() == dbPostgreSQL && s->ObjName() == "public")
        return true;
    return s->DatabaseType() == dbMSSQL && s->ObjName() == s->SysName;
}
} // namespace

void CreateSchemas(TDBComparer *c) {
    if (!HasSchemas(c->DatabaseType))
        return;
    TCustomSQLExec *exec = c->SQLExec();
    TStringList &schemas = c->MObjs()->Sch;
    for (int i = 0; i < schemas.Count(); ++i) {
        TDbObj *m = schemas.ObjectAs<TDbObj>(i);
        if (m->CompExclude || IsBuiltInSchema(m))
            continue;
        // Unpaired schemas, or paired ones not marked created, are created. Other paired schemas
        // only get a changed description.
        if (!m->RefObj || !m->GetObjCreated())
            m->CreateDependDef();
        else if (c->CompareObjects.Contains(coDescription) && m->Description != m->RefObj->Description)
            exec->AddDescription(m);
    }
}

void DropSchemas(TDBComparer *c) {
    if (!HasSchemas(c->DatabaseType))
        return;
    TStringList &schemas = c->TgtObjs()->Sch;
    for (int i = 0; i < schemas.Count(); ++i) {
        TDbObj *t = schemas.ObjectAs<TDbObj>(i);
        // Only unpaired, still created, non-built-in target schemas are dropped.
        if (!t->CompExclude && !t->RefObj && t->GetObjCreated() && !IsBuiltInSchema(t))
            t->DropDependDef();
    }
}

// ======================================================= publications

std::string TPblArtData::Def() const {
    // Owner, table and column names are written unquoted. For example, owner U, table T and
    // columns A, B give "    TABLE U.T(A, B)".
    std::string s = "    TABLE " + OwnUser + "." + TblName;
    if (!Flds.IsEmpty())
        s += "(" + Flds.JoinedText(", ") + ")";
    return s;
}

TPblData::TPblData(TCustomObjs *aObjs) : TDbObj(aObjs) {
    ObjType = dboPublication;
    // A sorted article list makes Def independent of the order articles were read, which
    // ComparePublications relies on when it compares texts.
    Articles.SetSorted(true);
}

std::string TPblData::Def() const {
    std::string articles;
    for (int i = 0; i < Articles.Count(); ++i)
        articles +=
            (i ? std::string(", ") + sLineBreak : std::string()) + Articles.ObjectAs<TPblArtData>(i)->Def();
    return "CREATE PUBLICATION " + OwnUser + "." + ObjName() + " (" + sLineBreak + articles + ")";
}

std::string TPblData::DropDef() const {
    return "DROP PUBLICATION " + OwnUser + "." + ObjName();
}

void ComparePublications(TDBComparer *c) {
    // Publications are compared only on SQL Anywhere.
    if (c->DatabaseType != dbSybaseASA)
        return;
    TStringList &master = c->MObjs()->Pbl, &target = c->TgtObjs()->Pbl;
    for (int i = 0; i < master.Count(); ++i) {
        TDbObj *m = master.ObjectAs<TDbObj>(i);
        if (m->CompExclude)
            continue;
        // A paired publication whose text differs is dropped through its target record. The master
        // is then created if its created flag is clear.
        if (m->RefObj && m->RefObj->Def() != m->Def())
            m->RefObj->DropDependDef();
        if (!m->GetObjCreated())
            m->CreateDependDef();
    }
    // Unpaired target publications that are still created are dropped after the master pass.
    for (int i = 0; i < target.Count(); ++i) {
        TDbObj *t = target.ObjectAs<TDbObj>(i);
        if (!t->CompExclude && !t->RefObj && t->GetObjCreated())
            t->DropDependDef();
    }
}
