/*
 * Keeps the database objects found by an extractor in per-kind sorted string lists, each keyed by
 * the object's key, and writes them back out as a script. TCustomObjs owns the lists, the
 * connection options and the Firebird options. It files objects after an acceptance check, merges
 * grants, and records each dependency on both sides. TObjs adds lookups and the script writers:
 * ExtractMetadata fills MetaData in a fixed kind order, and the overload that takes a script
 * copies MetaData out and empties it. TDBStructure creates the TObjs it owns, and Notification
 * drops the Extractor pointer when that component is removed.
 */
#include "dbcDBStructure.h"

#include "dbcComp_Gnt.h"
#include "dbcComp_Rol.h"
#include "dbcCustomExtract.h"
#include "dbcSQL_Exec.h"
#include "dbcSettings.h"

// ============================================================ TCustomObjs

TCustomObjs::TCustomObjs(TCustomDBStructure *aDBStructure)
    : DBStructure(aDBStructure), ConnectionOptions(std::make_unique<TConnectionOptions>()),
      IBServerOptions(std::make_unique<TIBServerOptions>()) {
    // Overwritten by the connection that extracts.
    ConnectionOptions->UserName = dbcDefaultUserName();
    ConnectionOptions->Password = dbcDefaultPassword();
    // Every list starts case sensitive, sorted and ignoring duplicates. Adding a key that is
    // already present therefore leaves the count unchanged, which AddObj relies on.
    // SetDatabaseType later loosens case sensitivity for some lists.
    for (TStringList *l : AllLists()) {
        l->SetCaseSensitive(true);
        l->SetSorted(true);
        l->Duplicates = dupIgnore;
    }
}

TCustomObjs::~TCustomObjs() = default;

// Used by the constructor and by Clear, so a list left out here would be neither configured nor
// emptied.
std::vector<TStringList *> TCustomObjs::AllLists() {
    return {&Sch, &Dmn, &Udf, &Trg, &Prc, &Tbl, &Exc, &Gnr, &Idx, &Viw, &Rol, &Gnt, &Ctr, &Prk,
            &Frk, &Unq, &Chk, &Ref, &Cdf, &Rul, &Def, &Pkg, &Pbl, &Opr, &Opc, &Cnv, &Evt};
}

// A different order from AllLists, and it leaves out the Prk, Frk, Unq, Chk, Ref and Cdf lists.
std::vector<TStringList *> TCustomObjs::MatchOrderLists() {
    return {&Sch, &Dmn, &Tbl, &Prc, &Trg, &Gnr, &Exc, &Udf, &Viw, &Idx, &Rol,
            &Gnt, &Ctr, &Pkg, &Def, &Rul, &Pbl, &Opr, &Opc, &Cnv, &Evt};
}

void TCustomObjs::SetDatabaseType(TDatabaseType Value) {
    fDatabaseType = Value;
    // Names compare case-insensitively for ASA, MSSQL and ASE and case-sensitively otherwise. Sch,
    // Opr, Opc, Cnv and Evt are not in the loop, so they keep the constructor's setting.
    bool caseSensitive = !(Value == dbSybaseASA || Value == dbMSSQL || Value == dbSybaseASE);
    for (TStringList *l : {&Dmn, &Udf, &Trg, &Prc, &Tbl, &Exc, &Gnr, &Idx, &Ctr, &Prk, &Frk, &Unq, &Chk, &Ref,
                           &Cdf, &Viw, &Rol, &Gnt, &Rul, &Def, &Pkg, &Pbl})
        l->SetCaseSensitive(caseSensitive);
}

// Returns this when this side is the master, otherwise the linked set, which is null when nothing
// is linked.
TCustomObjs *TCustomObjs::ObjsMaster() { return CompareRole == crMasterRole ? this : fLinkedObjs; }

TCustomObjs *TCustomObjs::ObjsTarget() { return CompareRole == crTargetRole ? this : fLinkedObjs; }

std::string TCustomObjs::db_prefix() const { return DBStructure ? DBStructure->db_prefix : std::string(); }

// Every constraint kind goes to Ctr, both index kinds share Idx, and roles and users share Rol.
// Any other kind gives nullptr, which AddObj reports as an unknown object.
TStringList *TCustomObjs::ListOfKind(TDbObject aKind) {
    if (IsConstraintKind(aKind))
        return &Ctr;
    switch (aKind) {
    case dboFunction:
        return &Udf;
    case dboDomain:
        return &Dmn;
    case dboTable:
        return &Tbl;
    case dboView:
        return &Viw;
    case dboProcedure:
        return &Prc;
    case dboTrigger:
        return &Trg;
    case dboIndex:
    case dboExprIndex:
        return &Idx;
    case dboGenerator:
        return &Gnr;
    case dboException:
        return &Exc;
    case dboGrant:
        return &Gnt;
    case dboDefault:
        return &Def;
    case dboRule:
        return &Rul;
    case dboPackage:
        return &Pkg;
    case dboRole:
    case dboUser:
        return &Rol;
    case dboPublication:
        return &Pbl;
    case dboSchema:
        return &Sch;
    case dboOperator:
        return &Opr;
    case dboOperatorClass:
        return &Opc;
    case dboConversion:
        return &Cnv;
    case dboEvent:
        return &Evt;
    default:
        return nullptr;
    }
}

// The extractor's name filter runs first, and everything passes when there is no extractor; the
// OnAccept_Obj handler may then change the verdict. The VOR$ check comes last, so the handler
// cannot re-admit such a name on InterBase when IgnoreVORObjects is set.
bool TCustomObjs::Accepts(TDbObj *aObj) {
    TCustomExtract *extractor = DBStructure ? DBStructure->Extractor : nullptr;
    bool accept = !extractor || extractor->AcceptObjName(aObj->ObjName(), aObj->ObjType);
    if (OnAccept_Obj)
        OnAccept_Obj(this, aObj, accept);
    if (fDatabaseType == dbInterBase && IBServerOptions->IBCompareOptions()->IgnoreVORObjects &&
        StartsStr("VOR$", aObj->ObjName()))
        accept = false;
    return accept;
}

// Returns true only when the object was filed. On rejection, an unknown kind or a duplicate key it
// returns false and deletes the object only if FreeNotAdded; otherwise the caller keeps it.
bool TCustomObjs::AddObj(TDbObj *aObj, bool FreeNotAdded) {
    if (!aObj)
        return false;
    auto notAdded = [&]() {
        if (FreeNotAdded)
            delete aObj;
        return false;
    };
    if (!Accepts(aObj))
        return notAdded();
    TStringList *list = ListOfKind(aObj->ObjType);
    if (!list) {
        std::string msg = "Unknown DbObject to add (" + aObj->ClassName() + ")";
        if (DBStructure && DBStructure->Extractor)
            DBStructure->Extractor->DoErrorMessage(msg);
        return notAdded();
    }
    aObj->Objs = this;
    // Because the list ignores duplicates, an unchanged count means the key already existed.
    int before = list->Count();
    list->AddObject(aObj->ObjKeyDef(), aObj);
    if (list->Count() == before)
        return notAdded(); // one entry per key: the first object filed stays
    return true;
}

// A grant with the same object name, user and option is merged into the existing one instead of
// filed. If neither has fields, the privileges are combined; if both have fields and equal
// privileges, missing field names are appended. nullptr means the data was merged; otherwise
// gntData is filed and returned.
TDbObj *TCustomObjs::AddGrant(TGntData *gntData) {
    for (int i = 0; i < Gnt.Count(); ++i) {
        TGntData *g = Gnt.ObjectAs<TGntData>(i);
        if (g->GntObjName != gntData->GntObjName || g->User != gntData->User || g->Option != gntData->Option)
            continue;
        if (g->Flds.IsEmpty() && gntData->Flds.IsEmpty()) {
            g->Privilege = g->Privilege + gntData->Privilege;
            return nullptr;
        }
        if (!g->Flds.IsEmpty() && !gntData->Flds.IsEmpty() && g->Privilege == gntData->Privilege) {
            for (int f = 0; f < gntData->Flds.Count(); ++f)
                if (g->Flds.IndexOf(gntData->Flds[f]) < 0)
                    g->Flds.Add(gntData->Flds[f]);
            return nullptr;
        }
    }
    gntData->Objs = this;
    Gnt.AddObject(gntData->ObjKeyDef(), gntData);
    return gntData;
}

void TCustomObjs::SortGrants() {
    // Rekey first and sort once: a sorted list re-sorts on every key change,
    // which would move entries under the index and leave some with stale keys.
    Gnt.SetSorted(false);
    for (int i = 0; i < Gnt.Count(); ++i)
        Gnt.SetString(i, Gnt.ObjectAs<TDbObj>(i)->ObjKeyDef());
    Gnt.SetSorted(true);
}

// Records that d1Obj uses d2Obj with a TDependObj on each side: in d1Obj's UseOf and in d2Obj's
// UseIn. A null object makes no link. For example, view V, table T and FldName "ID", where T has a
// column ID, links V to that column.
void TCustomObjs::LinkDepend(TDbObj *d1Obj, TDbObj *d2Obj, const std::string &FldName, int aPosX, int aPosY) {
    if (!d1Obj || !d2Obj)
        return;
    std::string fld = FldName;
    if (!fld.empty()) {
        bool hasFields = d2Obj->ObjType == dboTable || d2Obj->ObjType == dboView;
        if (TDbObj *field = hasFields ? TObjs::FindField(d2Obj, fld) : nullptr) {
            d2Obj = field;
            fld.clear();
        } else if (d1Obj->ObjType == dboTable && (IsConstraintKind(d2Obj->ObjType) || d2Obj->ObjType == dboDomain)) {
            // The table uses the object; the named column of the table is the real user.
            LinkDepend(d1Obj, d2Obj, "", aPosX, aPosY);
            if (TDbObj *own = TObjs::FindField(d1Obj, fld)) {
                d1Obj = own;
                fld.clear();
            }
        } else if (d2Obj->ObjType == dboProcedure)
            fld.clear();
    }
    // Only d1Obj's UseOf is checked for an existing link, so a repeated call adds nothing.
    for (int i = 0; i < d1Obj->UseOf.Count(); ++i) {
        TDependObj *link = DependAt(d1Obj->UseOf, i);
        if (link->Obj == d2Obj && link->ObjField == fld)
            return;
    }
    // A field name that could not be resolved to an object means no link is made at all.
    if (!fld.empty())
        return;
    auto makeLink = [&](TDbObj *other) {
        auto *link = new TDependObj(this);
        link->Obj = other;
        link->SetObjName(other->ObjName());
        link->ObjType = other->ObjType;
        link->PosX = aPosX;
        link->PosY = aPosY;
        return link;
    };
    d1Obj->UseOf.AddObject(d2Obj->ObjName(), makeLink(d2Obj));
    d2Obj->UseIn.AddObject(d1Obj->ObjName(), makeLink(d1Obj));
}

// Deletes every link pointing at aObj from the UseOf and UseIn lists of the objects in the listed
// kinds and of table fields. Each list is walked backwards so that Delete does not skip the next
// entry; aObj's own lists are left alone.
void TCustomObjs::RemoveDepend(TDbObj *aObj) {
    auto purge = [aObj](TDbObj *o) {
        for (TStringList *l : {&o->UseOf, &o->UseIn})
            for (int i = l->Count() - 1; i >= 0; --i)
                if (DependAt(*l, i)->Obj == aObj)
                    l->Delete(i);
    };
    for (TStringList *l : {&Dmn, &Udf, &Viw, &Tbl, &Prc, &Trg, &Ctr, &Exc, &Gnr, &Idx})
        for (int i = 0; i < l->Count(); ++i) {
            TDbObj *o = l->ObjectAs<TDbObj>(i);
            purge(o);
            if (l == &Tbl)
                if (TStringList *fields = o->GetFieldList())
                    for (int f = 0; f < fields->Count(); ++f)
                        purge(fields->ObjectAs<TDbObj>(f));
        }
}

// The first handler found is used, in this order: this set's own, the extractor's, then the
// executor's. With none, the line is dropped.
void TCustomObjs::DoLogNextLine(const std::string &aText) {
    if (OnLogNextLine)
        OnLogNextLine(this, aText);
    else if (DBStructure && DBStructure->Extractor && DBStructure->Extractor->OnLogNextLine)
        DBStructure->Extractor->OnLogNextLine(this, aText);
    else if (SQLExec && SQLExec->OnLogNextLine)
        SQLExec->OnLogNextLine(this, aText);
}

// Takes the ODS major version from whichever side of the pair is the target, and returns 0 when
// neither is.
int TCustomObjs::ODSMajorVersionOfTarget() {
    if (CompareRole == crTargetRole)
        return IBServerOptions->IBDatabaseOptions()->ODSMajorVersion;
    if (fLinkedObjs && fLinkedObjs->CompareRole == crTargetRole)
        return fLinkedObjs->IBServerOptions->IBDatabaseOptions()->ODSMajorVersion;
    return 0;
}

// Also resets the terminator to ";" and clears the runtime database facts, so a following
// extraction starts from defaults.
void TCustomObjs::Clear() {
    for (TStringList *l : AllLists())
        l->Clear();
    MetaData.Clear();
    IBServerOptions->IBDatabaseOptions()->Clear();
    MSSQLServerOptions->MSSQLDatabaseOptions()->Clear();
    ASAServerOptions->ASADatabaseOptions()->Clear();
    TermString = ";";
    ExtractFrom = efUnknown;
    CurrentSchema.clear();
    CurrentSchemaPath.clear();
    DBDescription.clear();
}

// With a null script the extracted text is discarded, because MetaData is emptied in either case.
void TCustomObjs::ExtractMetadata(TStringList *aScript) {
    ExtractMetadata();
    if (aScript)
        aScript->AddStrings(MetaData);
    MetaData.Clear();
}

// ================================================================= TObjs

TObjs::TObjs(TCustomDBStructure *aDBStructure)
    : TCustomObjs(aDBStructure), ScriptOptions(std::make_unique<TScriptOptions>()) {}

// Find works on the sorted lists set up in the constructor; an absent key gives nullptr.
TDbObj *TObjs::Find(const TStringList &aList, const std::string &aKey) {
    int index;
    return aList.Find(aKey, index) ? aList.ObjectAs<TDbObj>(index) : nullptr;
}

// A linear search with an exact, case-sensitive name match regardless of database type. A null
// owner or an owner without fields gives nullptr.
TDbObj *TObjs::FindField(const TDbObj *aOwner, const std::string &aField) {
    TStringList *fields = aOwner ? aOwner->GetFieldList() : nullptr;
    if (!fields)
        return nullptr;
    for (int i = 0; i < fields->Count(); ++i)
        if (fields->ObjectAs<TDbObj>(i)->ObjName() == aField)
            return fields->ObjectAs<TDbObj>(i);
    return nullptr;
}

TDbObj *TObjs::GetTableField(const std::string &aTable, const std::string &aField) {
    return FindField(GetTable(aTable), aField);
}

TDbObj *TObjs::GetViewField(const std::string &aView, const std::string &aField) {
    return FindField(GetView(aView), aField);
}

// Input parameters are searched before output ones, and the first match wins.
TDbObj *TObjs::GetProcParam(const std::string &aProc, const std::string &aParam) {
    TDbObj *proc = GetProcedure(aProc);
    if (!proc)
        return nullptr;
    for (TStringList *params : {proc->GetInParams(), proc->GetOutParams()})
        if (params)
            for (int i = 0; i < params->Count(); ++i)
                if (params->ObjectAs<TDbObj>(i)->ObjName() == aParam)
                    return params->ObjectAs<TDbObj>(i);
    return nullptr;
}

namespace {
// Rol holds roles, logins and users together, so the lookup needs both the type and the exact
// name.
TDbObj *FindRole(const TStringList &aRol, const std::string &aName, TUserType aType) {
    for (int i = 0; i < aRol.Count(); ++i) {
        auto *r = aRol.ObjectAs<TRolData>(i);
        if (r->UserType == aType && r->ObjName() == aName)
            return r;
    }
    return nullptr;
}
} // namespace

TDbObj *TObjs::GetRole(const std::string &aName) { return FindRole(Rol, aName, usrRol); }
TDbObj *TObjs::GetLogin(const std::string &aName) { return FindRole(Rol, aName, usrLgn); }
TDbObj *TObjs::GetUser(const std::string &aName) { return FindRole(Rol, aName, usrUsr); }

// Stores each view's, procedure's and trigger's current Def as both its source and current
// definition.
void TObjs::SetSourceDefinition() {
    for (TStringList *l : {&Viw, &Prc, &Trg})
        for (int i = 0; i < l->Count(); ++i) {
            TDbObj *o = l->ObjectAs<TDbObj>(i);
            o->SourceDefinition = o->Def();
            o->CurrentDefinition = o->SourceDefinition;
        }
}

// Empty SET NAMES and dialect lines are skipped. The CREATE DATABASE text passes through
// MaskPasswords before it reaches the script. For example, ODS 11.2 gives "ODS Version: 11.2." in
// the closing comment.
void TObjs::DumpHeader() {
    TIBServerOptions *ib = IBServerOptions.get();
    auto add = [&](const std::string &s) {
        if (!s.empty())
            MetaData.Add(s + TermString);
    };
    if (ScriptOptions->DBCharSet)
        add(ib->DBCharSetDef());
    if (ScriptOptions->SQLDialect)
        add(ib->SQLDialectDef());
    if (ScriptOptions->Connect) {
        std::string create = ib->CreateDatabaseDef(ConnectionOptions.get());
        TStringList lines;
        lines.SetText(MaskPasswords(create) + TermString);
        MetaData.AddStrings(lines);
    }
    TIBDatabaseOptions *db = ib->IBDatabaseOptions();
    MetaData.Add("/* Server Version: " + db->ServerVersion + ".  ODS Version: " + IntToStr(db->ODSMajorVersion) +
                 "." + IntToStr(db->ODSMinorVersion) + ". */");
    MetaData.Add("");
}

// Does nothing unless coDescription is compared. Otherwise it writes the object's own description,
// then those of its fields and parameters, skipping empty ones.
void TObjs::DumpDescriptions(TDbObj *aObj) {
    if (!CompareObjects.Contains(coDescription))
        return;
    auto dump = [&](TDbObj *o) {
        if (!o->Description.empty()) {
            std::string d = o->DescriptionDef();
            if (!d.empty()) {
                TStringList lines;
                lines.SetText(d + TermString);
                MetaData.AddStrings(lines);
            }
        }
    };
    dump(aObj);
    for (TStringList *l : {aObj->GetFieldList(), aObj->GetInParams(), aObj->GetOutParams()})
        if (l)
            for (int i = 0; i < l->Count(); ++i)
                dump(l->ObjectAs<TDbObj>(i));
}

// InterBase routines are wrapped in SET TERM ^ and each definition ends with a line break and "^".
// Descriptions end with TermString, so they are written only when no SET TERM block is open.
void TObjs::DumpObjects(const TStringList &aList, bool aRoutines) {
    if (aList.IsEmpty())
        return;
    bool setTerm = aRoutines && fDatabaseType == dbInterBase;
    if (setTerm)
        MetaData.Add("SET TERM ^ ;");
    for (int i = 0; i < aList.Count(); ++i) {
        TDbObj *o = aList.ObjectAs<TDbObj>(i);
        TStringList lines;
        lines.SetText(o->Def() + (setTerm ? std::string(sLineBreak) + "^" : TermString));
        MetaData.AddStrings(lines);
        MetaData.Add("");
        if (!setTerm)
            DumpDescriptions(o);
    }
    if (setTerm)
        MetaData.Add("SET TERM ; ^");
    MetaData.Add("");
}

// udSysTables is replaced for the run: Firebird 2.0, 2.1 and 2.5 use udComment, while other
// generations, st_Firebird_30 for example, use udDescribe. The old mode is restored at the end.
void TObjs::ExtractMetadata() {
    TIBCompareOptions *cmp = IBServerOptions->IBCompareOptions();
    TUpdateDescriptionType oldMode = cmp->UpdateDescriptionMode;
    if (fDatabaseType == dbInterBase && oldMode == udSysTables) {
        TIBSQLServerVersionType v = IBServerOptions->SQLServerVersion;
        cmp->UpdateDescriptionMode =
            (v == st_Firebird_20 || v == st_Firebird_21 || v == st_Firebird_25) ? udComment : udDescribe;
    }
    // MSSQL, ASA and ASE end each statement with "go" on its own line; all other types use ";".
    TermString = (fDatabaseType == dbSybaseASA || fDatabaseType == dbMSSQL || fDatabaseType == dbSybaseASE)
                     ? std::string(sLineBreak) + "go"
                     : ";";
    MetaData.Clear();
    if (fDatabaseType == dbInterBase)
        DumpHeader();
    // The order keeps each kind after the kinds it may refer to: tables before their indexes and
    // constraints, views before routines, grants last.
    for (TStringList *l : {&Sch, &Udf, &Dmn, &Tbl, &Idx, &Pkg, &Ctr, &Exc, &Gnr, &Viw})
        DumpObjects(*l, false);
    DumpObjects(Prc, true);
    DumpObjects(Trg, true);
    for (TStringList *l : {&Evt, &Rol, &Gnt})
        DumpObjects(*l, false);
    cmp->UpdateDescriptionMode = oldMode;
}

// Tries the name as given, then upper-cased, and writes nothing when the table or the script is
// missing.
void TObjs::ExtractTable(TStringList *aScript, const std::string &aTableName, TCmpObjSetType aTableObjs,
                         bool aScriptHeader) {
    TDbObj *table = GetTable(aTableName);
    if (!table)
        table = GetTable(UpperCase(aTableName));
    if (!table || !aScript)
        return;
    MetaData.Clear();
    if (aScriptHeader && fDatabaseType == dbInterBase)
        DumpHeader();
    TStringList lines;
    lines.SetText(table->Def() + DefaultTermString(fDatabaseType));
    MetaData.AddStrings(lines);
    if (aTableObjs.Contains(coDescription) && !table->Description.empty()) {
        lines.SetText(table->DescriptionDef() + TermString);
        MetaData.AddStrings(lines);
    }
    // Keys, then unique constraints, foreign keys, checks and indexes.
    const std::pair<TDbObject, TCmpObjType> groups[] = {
        {dboPKey, coPrimaryKey}, {dboUnique, coUnique}, {dboFKey, coForeignKey}, {dboCheck, coCheck}};
    // Each requested group starts with a blank line and takes the constraints of its kind whose
    // owner is this table.
    for (auto [kind, group] : groups) {
        if (!aTableObjs.Contains(group))
            continue;
        MetaData.Add("");
        for (int i = 0; i < Ctr.Count(); ++i) {
            TDbObj *c = Ctr.ObjectAs<TDbObj>(i);
            if (c->ObjType == kind && c->GetOwnName() == table->ObjName()) {
                lines.SetText(c->Def() + TermString);
                MetaData.AddStrings(lines);
            }
        }
    }
    if (aTableObjs.Contains(coIndex)) {
        MetaData.Add("");
        for (int i = 0; i < Idx.Count(); ++i) {
            TDbObj *x = Idx.ObjectAs<TDbObj>(i);
            if (x->GetOwnName() == table->ObjName()) {
                lines.SetText(x->Def() + TermString);
                MetaData.AddStrings(lines);
            }
        }
    }
    aScript->AddStrings(MetaData);
    MetaData.Clear();
}

// ===================================================== structure component

void TCustomDBStructure::Clear() {
    if (fObjs)
        fObjs->Clear();
    db_prefix.clear();
}

// Clearing the pointer keeps Accepts, AddObj and DoLogNextLine, which all test Extractor for null,
// from reaching a removed component.
void TCustomDBStructure::Notification(TComponent *AComponent, TOperation Operation) {
    if (Operation == opRemove && static_cast<TComponent *>(Extractor) == AComponent)
        Extractor = nullptr;
}

// The TObjs gets this structure, which gives it access to the extractor and the database prefix.
TDBStructure::TDBStructure() { fObjs = std::make_unique<TObjs>(this); }
