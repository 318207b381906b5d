/*
 * Builds the create and drop texts of views and orders their creation and removal during a
 * compare. Before a view is created, the views, table columns and generators it reads are created
 * first, and a used view whose text changed is dropped and created again. After a create, the
 * dependency links to this view are switched back on. Before a drop, constraints that use the view
 * are dropped. The three compare steps drop surplus target views, create master views not yet
 * created, and drop and recreate changed or marked views. After each create the counterpart's
 * CurrentDefinition is set to the master text, and after each drop it is emptied, so AlterViews
 * can detect changes by comparing the two texts.
 */
#include "dbcComp_Viw.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

TViwData::TViwData(TCustomObjs *aObjs) : TDbObj(aObjs) {
    ObjType = dboView;
}

TViwData::~TViwData() = default;

// The recursion stops on the way back, because by then this view's mark already equals Value, so
// two views that point at each other cannot loop.
void TViwData::SetReCreate(bool Value) {
    fReCreate = Value;
    auto *ref = dynamic_cast<TViwData *>(RefObj);
    if (ref && ref->fReCreate != Value)
        ref->SetReCreate(Value);
}

// ------------------------------------------------------------------ texts

std::string TViwData::FldsSeq() const {
    // Without columns the text is just "CREATE VIEW name", a line break, " AS ", and the body.
    if (Flds.IsEmpty())
        return "";
    std::string s = "(";
    // For columns a and b the result is "(", a line break, "a", then ",", a line break, "b", then
    // ")", with each name passed through QuoteIdent.
    for (int i = 0; i < Flds.Count(); ++i)
        s += std::string(i ? "," : "") + sLineBreak + QuoteIdent(Flds.ObjectAs<TDbObj>(i)->ObjName());
    return s + ")";
}

std::string TViwData::Def() const {
    return "CREATE VIEW " + QuoteIdent(ObjName()) + FldsSeq() + sLineBreak + " AS " + sLineBreak + Body;
}

std::string TViwData::DropDef() const {
    // An excluded view gives an empty drop text.
    return CompExclude ? std::string() : "DROP VIEW " + ObjFullName();
}

// ------------------------------------------------------------- ordering

void TViwData::AddComment(const std::string &aText) const {
    if (TCustomSQLExec *exec = SQLExec())
        exec->AddComment(GenComment(aText));
}

void TViwData::CreateDependDef() {
    // A view reached through several dependents is emitted only once.
    if (GetObjCreated())
        return;
    // Used objects are handled first, so their statements come before this view's create statement
    // in the script.
    DoBeforeCreate();
    AddComment("Create view: " + ObjName() + " (ViwData.CreateDependDef)");
    AddStatement(CreateDef(), stStatement, ObjName(), dboView, odbCreate);
    SetObjCreated(true);
    // The counterpart now holds the master's text, so AlterViews finds no difference for this
    // view.
    if (RefObj)
        RefObj->CurrentDefinition = CurrentDefinition;
    DoAfterCreate();
}

void TViwData::CreateUsedView(TDbObj *aView) {
    const std::string forThis = aView->ObjName() + " for view: " + ObjName();
    if (!aView->GetObjCreated()) {
        AddComment("Create view: " + forThis);
        aView->CreateDependDef();
    }
    TDbObj *target = aView->RefObj;
    if (!target || target->CurrentDefinition == aView->CurrentDefinition)
        return;
    // The used view changed: it is replaced before this view reads from it.
    AddComment("Alter view (drop/create): " + forThis);
    AddComment("Alter view (drop): " + forThis);
    target->DropDependDef();
    AddComment("Alter view (create): " + forThis);
    aView->CreateDependDef();
    // Once the text is copied, later dependents see the used view as unchanged, so they do not
    // replace it again.
    target->CurrentDefinition = aView->CurrentDefinition;
}

void TViwData::CreateUsedColumn(TDbObj *aField) {
    TDbObj *table = aField->GetOwnerObj();
    // The target side's lists are needed to find the column's counterpart, so without them nothing
    // is done.
    TObjs *target = Objs ? static_cast<TObjs *>(Objs->ObjsTarget()) : nullptr;
    if (!table || table->ObjType != dboTable || !target)
        return;
    TDbObj *targetField = target->GetTableField(table->ObjName(), aField->ObjName());
    // Only a column with a target counterpart that is not yet created, and that uses no objects
    // itself, is restored here.
    if (!targetField || targetField->GetObjCreated() || !aField->UseOf.IsEmpty())
        return;
    CreateIfMissing(aField);
    // Both sides are marked, so other views that read the same column do not add it again.
    aField->SetObjCreated(true);
    targetField->SetObjCreated(true);
}

void TViwData::DoBeforeCreate() {
    TDbObj::DoBeforeCreate();
    // Links that point back to the view itself are skipped. Used kinds other than views, columns
    // and generators are not handled in this loop.
    for (int i = 0; i < UseOf.Count(); ++i) {
        TDbObj *O = DependAt(UseOf, i)->Obj;
        if (!O || O == this)
            continue;
        if (O->ObjType == dboView)
            CreateUsedView(O);
        else if (O->ObjType == dboField)
            CreateUsedColumn(O);
        else if (O->ObjType == dboGenerator)
            CreateIfMissing(O);
    }
}

void TViwData::DoAfterCreate() {
    TDbObj::DoAfterCreate();
    // Views and domains that read this view may need it again later.
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        TDbObj *O = link->Obj;
        if (!O || O == this || (O->ObjType != dboView && O->ObjType != dboDomain))
            continue;
        link->Active = true;
        for (int j = 0; j < O->UseOf.Count(); ++j)
            if (DependAt(O->UseOf, j)->Obj == this)
                DependAt(O->UseOf, j)->Active = true;
    }
}


void TViwData::DoBeforeDrop() {
    // Self-references are switched off first, so the loops that follow do not act on the view
    // through its own links.
    for (TStringList *links : {&UseIn, &UseOf})
        for (int i = 0; i < links->Count(); ++i)
            if (DependAt(*links, i)->Obj == this)
                DependAt(*links, i)->Active = false;
    // Each active constraint that uses the view is dropped before it, and its link is switched off
    // so it is not followed again.
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        if (link->Active && link->Obj && IsConstraintKind(link->Obj->ObjType)) {
            link->Obj->DropDependDef();
            link->Active = false;
        }
    }
    TDbObj::DoBeforeDrop();
}

void TViwData::DoAfterDrop() {
    TDbObj::DoAfterDrop();
    // The emptied text records that the target no longer holds this view.
    CurrentDefinition.clear();
}

// ---------------------------------------------------------- compare steps

namespace {
// Description statements of the view's columns: every described one, or
// only those whose description differs from the counterpart's.
void AddColumnDescriptions(TCustomSQLExec *exec, TViwData *aView, bool aOnlyChanged) {
    // In changed mode, a column with a counterpart is added when the descriptions differ ("a"
    // against "b"), and a column without a counterpart is skipped. In full mode, every column with
    // a non-empty description is added.
    for (int i = 0; i < aView->Flds.Count(); ++i) {
        TDbObj *fld = aView->Flds.ObjectAs<TDbObj>(i);
        if (aOnlyChanged ? (fld->RefObj && fld->RefObj->Description != fld->Description)
                         : !fld->Description.empty())
            exec->AddDescription(fld);
    }
}

// Description of a view created again, and of its described columns.
void AddCreatedViewDescriptions(TDBComparer *c, TViwData *aView) {
    // Nothing is written when descriptions are not part of the compare.
    if (!DescriptionsCompared(c))
        return;
    if (!aView->Description.empty())
        c->SQLExec()->AddDescription(aView);
    AddColumnDescriptions(c->SQLExec(), aView, false);
}
} // namespace

void DropViews(TDBComparer *c) {
    TStringList &target = c->TgtObjs()->Viw;
    TScriptSection section(c->SQLExec(), "Drop View...");
    for (int i = 0; i < target.Count(); ++i) {
        auto *v = target.ObjectAs<TViwData>(i);
        if (!IsSurplus(v))
            continue;
        // The section is opened only when a view is actually dropped.
        section.Open();
        v->DropDependDef();
        v->CurrentDefinition.clear();
    }
}

void CreateViews(TDBComparer *c) {
    TStringList &master = c->MObjs()->Viw;
    TScriptSection section(c->SQLExec(), "Create Views...");
    for (int i = 0; i < master.Count(); ++i) {
        auto *v = master.ObjectAs<TViwData>(i);
        // A view created earlier in the compare (by the recursion or an
        // earlier run of this step) is already complete.
        if (v->CompExclude || v->GetObjCreated())
            continue;
        section.Open();
        v->CreateDependDef();
        // The view was just created from the master text, so any re-create mark is no longer
        // needed.
        v->SetReCreate(false);
        AddCreatedViewDescriptions(c, v);
        if (v->RefObj)
            v->RefObj->CurrentDefinition = v->CurrentDefinition;
    }
}

void AlterViews(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    TStringList &master = c->MObjs()->Viw;
    TScriptSection section(exec, "Alter View (Drop, Create)...");
    for (int i = 0; i < master.Count(); ++i) {
        auto *v = master.ObjectAs<TViwData>(i);
        TDbObj *tv = v->RefObj;
        if (v->CompExclude || !tv)
            continue;
        // The text is unchanged and the view is unmarked, so only description differences are
        // written.
        if (v->CurrentDefinition == tv->CurrentDefinition && !v->GetReCreate()) {
            if (!DescriptionsCompared(c))
                continue;
            if (v->Description != tv->Description) {
                exec->AddDescription(v);
                exec->AddComment(sLineBreak);
            }
            AddColumnDescriptions(exec, v, true);
            continue;
        }
        section.Open();
        const std::string name = v->ObjName() + (v->GetReCreate() ? " (recreate)" : "");
        exec->AddComment(v->GenComment("Drop altered view: " + name));
        tv->DropDependDef();
        tv->CurrentDefinition.clear();
        // The created flag is cleared so that CreateDependDef does not return early.
        v->SetObjCreated(false);
        exec->AddComment(v->GenComment("Create altered view: " + name));
        v->CreateDependDef();
        // The copy keeps the view from being treated as changed again.
        tv->CurrentDefinition = v->CurrentDefinition;
        v->SetReCreate(false);
        AddCreatedViewDescriptions(c, v);
    }
}
