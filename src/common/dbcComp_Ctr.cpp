/*
 * Handles table constraints of every kind: the setters normalize names on SQL Server, the key and
 * caption come from the name or the create text, and the ALTER TABLE texts add or drop the
 * constraint. The ordering hooks create the tables and columns a constraint stands on first, and
 * drop the foreign keys that reference a primary or unique key before that key. DropConstraints
 * walks the target's constraints and CreateConstraints walks the master's, one pass per kind group
 * in ConstraintPasses.
 */
#include "dbcComp_Ctr.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

// Owns its tablespace and index options; the object type stays dboConstraint until SetctType is
// called, even though fCtType starts as ctFKey.
TCtrData::TCtrData(TCustomObjs *aObjs)
    : TDbObj(aObjs), fTblSpace(std::make_unique<TTableSpace>()),
      fIndexOptions(std::make_unique<TIndexOptions>()) {
    ObjType = dboConstraint;
}

TCtrData::~TCtrData() = default;

// ------------------------------------------------------------ properties

void TCtrData::SetctType(TConstraintType Value) {
    fCtType = Value;
    switch (Value) {
    case ctPKey:
        ObjType = dboPKey;
        break;
    case ctUnique:
        ObjType = dboUnique;
        break;
    case ctFKey:
        ObjType = dboFKey;
        break;
    case ctCheck:
        ObjType = dboCheck;
        break;
    case ctDefault:
        ObjType = dboCtrDefault;
        break;
    case ctReferences:
        ObjType = dboReferences;
        break;
    case ctKey:
    case ctNotNull:
        break;
    }
}

std::string TCtrData::UpperOnMSSQL(const std::string &Value) const {
    // Without a container the value is kept as given; otherwise, on SQL Server without
    // case-sensitive identifiers, "orders" becomes "ORDERS".
    bool upper = DatabaseType() == dbMSSQL && Objs &&
                 !Objs->MSSQLServerOptions->MSSQLCompareOptions()->CaseSensitiveIdentifiers;
    return upper ? UpperCase(Value) : Value;
}

void TCtrData::SetTblName(const std::string &Value) {
    fTblName = UpperOnMSSQL(Value);
}
void TCtrData::SetRefTblName(const std::string &Value) {
    fRefTblName = UpperOnMSSQL(Value);
}
void TCtrData::SetRefSchema(const std::string &Value) {
    fRefSchema = UpperOnMSSQL(Value);
}

TDbObj *TCtrData::GetOwnerObj() const {
    // Looks the table up by the stored, possibly upper-cased, table name; the container is taken
    // to be a TObjs.
    return Objs ? static_cast<TObjs *>(Objs)->GetTable(fTblName) : nullptr;
}

void TCtrData::CheckSysName() {
    // Only on InterBase: "INTEG_12" moves to SysName and the name becomes empty, so caption, key
    // and drop text fall back to SysName or the create text.
    if (DatabaseType() == dbInterBase && StartsStr("INTEG_", ObjName())) {
        SysName = ObjName();
        SetObjName("");
    }
}

// ----------------------------------------------------------------- names

std::string TCtrData::GetCaption() const {
    // Fallback order is name, then the server-made name, then the whole ALTER TABLE ... ADD text.
    if (!ObjName().empty())
        return ObjName();
    return !SysName.empty() ? SysName : Def();
}

std::string TCtrData::GetObjKeyDef() const {
    if (!ObjName().empty())
        return TDbObj::GetObjKeyDef();
    TIBServerOptions *ib = IBserverOptions();
    // Off InterBase, or without server options, the unnamed constraint's key is its create text as
    // written.
    if (DatabaseType() != dbInterBase || !ib)
        return Def();
    // An unnamed constraint is known by its text; without quotes, so that a
    // change of dialect does not make the same constraint look different.
    int oldDialect = ib->SQLDialect;
    ib->SQLDialect = 1;
    std::string key = Def();
    ib->SQLDialect = oldDialect;
    return key;
}

// ------------------------------------------------------------------ texts

std::string TCtrData::QuotedList(const TStringList &aNames) const {
    std::string s;
    // Each name goes through QuoteIdent, and the names are joined as "A, B".
    for (int i = 0; i < aNames.Count(); ++i)
        s += (i ? ", " : "") + QuoteIdent(aNames[i]);
    return s;
}

std::string TCtrData::TablePart() const {
    return "ALTER TABLE " + QuoteIdent(fTblName);
}

std::string TCtrData::IndexPart() const {
    if (UsingIndex.empty())
        return "";
    // The USING clause starts on its own line after the key's column list.
    return std::string(sLineBreak) + (UsingDescIndex ? "USING DESC INDEX " : "USING INDEX ") +
           QuoteIdent(UsingIndex);
}

namespace {
const char *ActionText(TUDAction aAction) {
    switch (aAction) {
    case udaRestrict:
        return "RESTRICT";
    case udaCascade:
        return "CASCADE";
    case udaDefault:
        return "SET DEFAULT";
    case udaNull:
        return "SET NULL";
    default:
        return "";
    }
}
} // namespace

std::string TCtrData::ConstraintDef(bool ForField) const {
    std::string s;
    // Only a named constraint gets the CONSTRAINT prefix; kinds not handled below yield just that
    // prefix or an empty string.
    if (!ObjName().empty())
        s += "CONSTRAINT " + QuoteIdent(ObjName()) + " ";
    switch (fCtType) {
    case ctFKey: {
        s += "FOREIGN KEY (" + FieldsSeq() + ")" + " REFERENCES " + QuoteIdent(fRefTblName);
        if (!RefFlds.IsEmpty())
            s += " (" + RefFldsSeq() + ")";
        // Databases older than ODS 9 know no referential actions.
        int ods = Objs ? Objs->ODSMajorVersionOfTarget() : 0;
        // An ODS of 0, which is also used when there is no container, counts as supporting
        // actions; with ODS 8 both ON UPDATE and ON DELETE are left out.
        if (ods <= 0 || ods >= 9) {
            if (OnUpdate != udaNoAction)
                s += std::string(" ON UPDATE ") + ActionText(OnUpdate);
            if (OnDelete != udaNoAction)
                s += std::string(" ON DELETE ") + ActionText(OnDelete);
        }
        s += IndexPart();
        if (CheckOnCommit)
            s += " CHECK ON COMMIT";
        break;
    }
    case ctCheck:
        // Body is appended with no space, so it must carry its own parenthesised condition.
        s += "CHECK" + Body;
        break;
    case ctPKey:
        s += "PRIMARY KEY (" + FieldsSeq() + ")" + IndexPart();
        break;
    case ctUnique:
        s += "UNIQUE (" + FieldsSeq() + ")" + IndexPart();
        break;
    default:
        break;
    }
    return s;
}

std::string TCtrData::Def() const {
    return TablePart() + " ADD " + ConstraintDef(false);
}

std::string TCtrData::DropDef() const {
    if (!ObjName().empty() || !SysName.empty())
        return TablePart() + " DROP CONSTRAINT " + QuoteIdent(!ObjName().empty() ? ObjName() : SysName);
    // Without any name, only a commented copy of the create text is written, and for a primary key
    // a delete from the system table that matches by table name.
    std::string s = "/* drop constraint: " + Def() + " */" + sLineBreak;
    if (fCtType == ctPKey)
        s += std::string("Delete from Rdb$Relation_Constraints") + sLineBreak +
             "where Rdb$Relation_Name = " + QuoteStrLiteral(fTblName, dbInterBase) + sLineBreak +
             "and Rdb$Constraint_Type = " + QuoteStrLiteral("PRIMARY KEY", dbInterBase);
    return s;
}

// ------------------------------------------------------------- ordering

void TCtrData::DoBeforeCreate() {
    // The constrained and referenced tables and columns come first.
    for (int i = 0; i < UseOf.Count(); ++i) {
        // Links without an object are skipped; only tables, and columns whose owner is a table,
        // are created here.
        TDbObj *O = DependAt(UseOf, i)->Obj;
        if (!O)
            continue;
        TDbObj *owner = O->ObjType == dboField ? O->GetOwnerObj() : nullptr;
        if (O->ObjType == dboTable || (owner && owner->ObjType == dboTable))
            CreateIfMissing(O);
    }
}

bool TCtrData::IsReferencedBy(const TCtrData *aForeignKey) const {
    if (aForeignKey->fCtType != ctFKey || aForeignKey->fRefTblName != fTblName)
        return false;
    const TStringList &refs = aForeignKey->RefFlds;
    // A foreign key without referenced columns matches only a primary key; otherwise the column
    // lists must match name by name in the same order, so (ID) matches (ID) but not (ID, X).
    if (refs.IsEmpty())
        return fCtType == ctPKey; // no column list references the primary key
    if (refs.Count() != Flds.Count())
        return false;
    for (int i = 0; i < refs.Count(); ++i)
        if (refs[i] != Flds[i])
            return false;
    return true;
}

void TCtrData::DoBeforeDrop() {
    // Only primary and unique keys can be referenced, so other kinds need nothing before their
    // drop.
    if (fCtType != ctPKey && fCtType != ctUnique)
        return;
    // The server keeps the key's index in use until the attachment is renewed.
    if (DatabaseType() == dbInterBase && SQLExec())
        SQLExec()->AddReConnect();
    if (!Objs)
        return;
    TStringList &all = Objs->Ctr;
    // Every constraint in the same container is checked, and each referencing foreign key is
    // dropped first.
    for (int i = 0; i < all.Count(); ++i) {
        auto *fk = all.ObjectAs<TCtrData>(i);
        if (fk != this && IsReferencedBy(fk))
            fk->DropDependDef();
    }
}

// ---------------------------------------------------------- compare steps

namespace {
// Whether the comparer compares constraints of this kind.
bool KindCompared(TCmpObjSetType aCompared, TConstraintType aType) {
    switch (aType) {
    case ctPKey:
        return aCompared.Contains(coPrimaryKey);
    case ctUnique:
        return aCompared.Contains(coUnique);
    case ctFKey:
        return aCompared.Contains(coForeignKey);
    case ctCheck:
    case ctDefault:
    case ctNotNull:
        return aCompared.Contains(coCheck);
    // ctKey and ctReferences have no compare group of their own and are always treated as
    // compared.
    default:
        return true;
    }
}

struct TConstraintPass {
    TCmpObjType Group;
    TConstraintTypeSet Kinds;
    const char *Comment;
    bool MSSQLOnly;
    // Set only for the foreign key pass.
    bool ReconnectFirst; // foreign keys need the new keys' indexes visible
    bool CloseWithEmptyLine;
};

// Passes run in this order; ctNotNull and ctDefault each appear in two passes, and the first
// default pass runs only on SQL Server. Whether a later pass writes a constraint again rests on
// its GetObjCreated check.
const TConstraintPass ConstraintPasses[] = {
    {coCheck, {ctNotNull}, "/* Create check(not null)... */", false, false, false},
    {coCheck, {ctDefault}, "/* Create Default... */", true, false, false},
    {coPrimaryKey, {ctPKey}, "/* Create Primary Key... */", false, false, false},
    {coUnique, {ctUnique}, "/* Create Unique... */", false, false, false},
    {coForeignKey, {ctFKey}, "/* Create Foreign Key... */", false, true, false},
    {coCheck, {ctCheck, ctNotNull}, "/* Create Check... */", false, false, false},
    {coCheck, {ctDefault}, "/* Create Default... */", false, false, true},
};
} // namespace

void DropConstraints(TDBComparer *c) {
    TStringList &target = c->TgtObjs()->Ctr;
    // Runs last to first; excluded constraints, kinds not compared and those with the same text as
    // their master counterpart are kept, and only existing ones are dropped.
    for (int i = target.Count() - 1; i >= 0; --i) {
        auto *ctr = target.ObjectAs<TCtrData>(i);
        if (ctr->CompExclude || !KindCompared(c->CompareObjects, ctr->GetctType()))
            continue;
        if (ctr->RefObj && ctr->RefObj->Def() == ctr->Def())
            continue;
        if (ctr->GetObjCreated())
            ctr->DropDependDef();
    }
}

void CreateConstraints(TDBComparer *c, TConstraintTypeSet aKinds) {
    TStringList &master = c->MObjs()->Ctr;
    for (const TConstraintPass &pass : ConstraintPasses) {
        // A pass is skipped when its group is not compared; aKinds narrows it further, as the walk
        // first creates everything but defaults and then only defaults.
        if (!c->CompareObjects.Contains(pass.Group) || (pass.MSSQLOnly && c->DatabaseType != dbMSSQL))
            continue;
        TScriptSection section(c->SQLExec(), pass.Comment, pass.CloseWithEmptyLine);
        for (int i = 0; i < master.Count(); ++i) {
            auto *ctr = master.ObjectAs<TCtrData>(i);
            TConstraintType kind = ctr->GetctType();
            if (ctr->CompExclude || !pass.Kinds.Contains(kind) || !aKinds.Contains(kind) ||
                ctr->GetObjCreated())
                continue;
            // The section is opened at the pass's first constraint to create, and the reconnect is
            // added then, once per pass.
            if (!section.Opened()) {
                section.Open();
                if (pass.ReconnectFirst)
                    c->SQLExec()->AddReConnect();
            }
            ctr->CreateDependDef();
        }
    }
}
