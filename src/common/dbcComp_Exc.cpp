/*
 * Builds the create and alter text for InterBase exceptions, with the message as a string literal,
 * and runs their drop, create and alter steps. The steps match exceptions by looking up the name
 * on the other side rather than through RefObj.
 */
#include "dbcComp_Exc.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
TExcData *ExceptionAt(const TStringList &aList, int i) {
    return aList.ObjectAs<TExcData>(i);
}
} // namespace

std::string TExcData::Def() const {
    // The message is quoted as an InterBase string literal.
    return "CREATE EXCEPTION " + QuoteIdent(ObjName()) + " " + QuoteStrLiteral(Msg, dbInterBase);
}

std::string TExcData::AlterDef() const {
    return "ALTER EXCEPTION " + QuoteIdent(ObjName()) + " " + QuoteStrLiteral(Msg, dbInterBase);
}

// ------------------------------------------------------------ compare steps

void DropExceptions(TDBComparer *c) {
    TObjs *master = c->MObjs(), *target = c->TgtObjs();
    TScriptSection section(c->SQLExec(), "/* Drop Exception... */");
    for (int i = 0; i < target->Exc.Count(); ++i) {
        TExcData *e = ExceptionAt(target->Exc, i);
        // Only target exceptions whose name the master lacks are dropped, and excluded ones are
        // kept.
        if (e->CompExclude || master->GetException(e->ObjName()))
            continue;
        section.Open();
        // Procedures that raise it are emptied and triggers altered to an empty body first.
        e->DropDependDef();
    }
}

void CreateExceptions(TDBComparer *c) {
    TObjs *master = c->MObjs(), *target = c->TgtObjs();
    TCustomSQLExec *exec = c->SQLExec();
    TScriptSection section(exec, "/* Create Exception... */");
    for (int i = 0; i < master->Exc.Count(); ++i) {
        TExcData *e = ExceptionAt(master->Exc, i);
        // The exclusion mark is not consulted here: excluded exceptions are created too.
        if (target->GetException(e->ObjName()))
            continue;
        section.Open();
        exec->Add(e->Def(), stStatement, e->ObjName(), dboException, odbCreate);
        // Marks the exception as created so later steps treat it as existing.
        e->SetObjCreated(true);
        if (DescriptionsCompared(c) && !e->Description.empty())
            exec->AddDescription(e);
    }
}

void AlterExceptions(TDBComparer *c) {
    TObjs *master = c->MObjs(), *target = c->TgtObjs();
    TCustomSQLExec *exec = c->SQLExec();
    // Description changes alone do not open the section.
    TScriptSection section(exec, "/* Alter Exception... */");
    for (int i = 0; i < master->Exc.Count(); ++i) {
        TExcData *m = ExceptionAt(master->Exc, i);
        TDbObj *t = target->GetException(m->ObjName());
        if (!t || m->CompExclude)
            continue;
        // Both sides share the same name, so the create texts differ only when the messages
        // differ, and that difference is applied with ALTER EXCEPTION.
        if (m->Def() != t->Def()) {
            section.Open();
            exec->Add(m->AlterDef(), stStatement, m->ObjName(), dboException, odbAlter);
        }
        if (DescriptionsCompared(c) && m->Description != t->Description)
            exec->AddDescription(m);
    }
}
