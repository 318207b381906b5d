/*
 * Pairs a master and a target database structure, runs their extractors and hands the linked
 * objects to the compare steps, which write statements into a script component. ExtractDatabases
 * prepares and extracts the target first and the master second, and collects both sides' messages
 * in one manager. Any error clears AllowCompare, and CompareDatabases then does nothing.
 * PrepareStructures cross-links counterparts by key and resets the created marks and dependency
 * flags that the ordering relies on. The script component is the one the host assigned or, failing
 * that, one created internally on the first compare.
 */
#include "dbcDBComparer.h"

#include "dbcCompWalk.h"
#include "dbcCustomExtract.h"
#include "dbcDBStructure.h"
#include "dbcIBKeywords.h"
#include "dbcSQL_Exec.h"

// ====================================================== script sections

std::string SectionComment(const std::string &aText) {
    return StartsStr("/*", aText) ? aText : "/* " + aText + " */";
}

TScriptSection::TScriptSection(TCustomSQLExec *aSQLExec, const std::string &aCaption, bool aCloseWithEmptyLine)
    : fSQLExec(aSQLExec), fCaption(aCaption), fCloseWithEmptyLine(aCloseWithEmptyLine) {}

// The closing empty line is written only when Open ran, so a step that handled no object leaves
// nothing at all in the script.
TScriptSection::~TScriptSection() {
    if (fOpened && fCloseWithEmptyLine && fSQLExec)
        fSQLExec->AddComment(sLineBreak);
}

// Repeated calls do nothing, so every object of a step may call it. With an empty caption the
// section is still marked opened and still gets its closing line.
void TScriptSection::Open() {
    if (fOpened)
        return;
    fOpened = true;
    if (fSQLExec && !fCaption.empty())
        fSQLExec->AddComment(SectionComment(fCaption));
}

// ================================================== shared by compare steps

bool DescriptionsCompared(const TCustomDBComparer *c) {
    return c->CompareObjects.Contains(coDescription);
}

bool IsSurplus(const TDbObj *aObj) {
    return !aObj->CompExclude && !aObj->RefObj && aObj->GetObjCreated();
}

void DropSurplusObjs(TDBComparer *c, const TStringList &aTarget, const std::string &aCaption) {
    TScriptSection section(c->SQLExec(), aCaption);
    for (int i = 0; i < aTarget.Count(); ++i) {
        TDbObj *obj = aTarget.ObjectAs<TDbObj>(i);
        if (!IsSurplus(obj))
            continue;
        // Opening inside the loop means the caption appears only if at least one surplus object
        // exists.
        section.Open();
        obj->DropDependDef();
    }
}

// ===================================================== TCustomDBComparer

TCustomDBComparer::TCustomDBComparer()
    : ConnectionOptions(std::make_unique<TConnectionOptions>()),
      IBServerOptions(std::make_unique<TIBComparerOptions>()) {}

// Both containers are unlinked so neither keeps pointers into the other's objects. A container is
// detached from the script component only when it points at the one this comparer hands out.
TCustomDBComparer::~TCustomDBComparer() {
    for (TCustomObjs *objs : {static_cast<TCustomObjs *>(MObjs()), static_cast<TCustomObjs *>(TgtObjs())})
        if (objs) {
            objs->SetLinkedObjs(nullptr);
            if (objs->SQLExec == SQLExec())
                objs->SQLExec = nullptr;
        }
}

// An assigned component takes precedence even while an internal one still exists.
TCustomSQLExec *TCustomDBComparer::SQLExec() {
    if (fSQLExec)
        return fSQLExec;
    return fInternalSQLExec.get();
}

void TCustomDBComparer::SetSQLExec(TCustomSQLExec *Value) {
    // Assigning an outside component frees the internal one. Assigning nullptr keeps it, so
    // SQLExec falls back to it again.
    if (fInternalSQLExec && Value && Value != fInternalSQLExec.get())
        fInternalSQLExec.reset();
    if (fSQLExec)
        fSQLExec->RemoveFreeNotification(this);
    fSQLExec = Value;
    // The free notification lets Notification clear fSQLExec when that component is destroyed.
    if (Value)
        Value->FreeNotification(this);
}

void TCustomDBComparer::AttachStructure(TCustomDBStructure *&aSlot, TCustomDBStructure *Value,
                                        TCompareRoleType aRole) {
    // The old structure's container is unlinked before the slot changes; otherwise it would keep
    // pointing at the other side's objects.
    if (aSlot && aSlot->Objs())
        aSlot->Objs()->SetLinkedObjs(nullptr);
    if (aSlot && aSlot != Value)
        aSlot->RemoveFreeNotification(this);
    aSlot = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    // The extractor receives the current log setting, and the comparer adopts its database type.
    // LinkStructures then pairs the containers once both slots are filled.
    if (Value->Extractor) {
        Value->Extractor->ShowFullLog = fShowFullLog;
        DatabaseType = Value->Extractor->DatabaseType();
    }
    if (Value->Objs())
        Value->Objs()->CompareRole = aRole;
    LinkStructures();
}

void TCustomDBComparer::LinkStructures() {
    // The links are made in both directions, and only when both structures are present. The roles
    // are set again here, which overrides whatever aRole had set.
    if (!fDBStructureMaster || !fDBStructureTarget)
        return;
    TCustomObjs *m = fDBStructureMaster->Objs(), *t = fDBStructureTarget->Objs();
    m->SetLinkedObjs(t);
    t->SetLinkedObjs(m);
    m->CompareRole = crMasterRole;
    t->CompareRole = crTargetRole;
}

void TCustomDBComparer::SetDBStructureMaster(TCustomDBStructure *Value) {
    AttachStructure(fDBStructureMaster, Value, crMasterRole);
}

void TCustomDBComparer::SetDBStructureTarget(TCustomDBStructure *Value) {
    AttachStructure(fDBStructureTarget, Value, crTargetRole);
}

TCustomExtract *TCustomDBComparer::ExtractorMaster() const {
    return fDBStructureMaster ? fDBStructureMaster->Extractor : nullptr;
}

TCustomExtract *TCustomDBComparer::ExtractorTarget() const {
    return fDBStructureTarget ? fDBStructureTarget->Extractor : nullptr;
}

void TCustomDBComparer::SetShowFullLog(bool Value) {
    // The value is also stored, because AttachStructure and PrepareExtractor copy it into
    // extractors attached later.
    fShowFullLog = Value;
    for (TCustomExtract *e : {ExtractorMaster(), ExtractorTarget()})
        if (e)
            e->ShowFullLog = Value;
}

TObjs *TCustomDBComparer::MObjs() const {
    return fDBStructureMaster ? static_cast<TObjs *>(fDBStructureMaster->Objs()) : nullptr;
}

TObjs *TCustomDBComparer::TgtObjs() const {
    return fDBStructureTarget ? static_cast<TObjs *>(fDBStructureTarget->Objs()) : nullptr;
}

void TCustomDBComparer::Notification(TComponent *AComponent, TOperation Operation) {
    // Only the comparer's own pointers are cleared; links already made between the containers stay
    // as they are.
    if (Operation != opRemove)
        return;
    if (AComponent == fDBStructureMaster)
        fDBStructureMaster = nullptr;
    if (AComponent == fDBStructureTarget)
        fDBStructureTarget = nullptr;
    if (AComponent == fSQLExec)
        fSQLExec = nullptr;
}

std::string TCustomDBComparer::QuoteIdent(const std::string &Ident) const {
    if (DatabaseType == dbInterBase) {
        if (IBServerOptions->SQLDialect == 3 && IBIdentNeedsQuotes(Ident, IBServerOptions->SQLServerVersion))
            return "\"" + Ident + "\"";
        return Ident;
    }
    return Ident;
}

void TCustomDBComparer::DoLogNextLine(const std::string &LogLine) {
    if (OnLogNextLine)
        OnLogNextLine(this, LogLine);
}

void TCustomDBComparer::DoErrorMessage(const std::string &ErrText) {
    // Without a handler the text goes to dbcShowMessage, so an error is shown either way.
    if (OnErrorMessage)
        OnErrorMessage(this, ErrText);
    else
        dbcShowMessage(ErrText);
}

void TCustomDBComparer::DoProgressUpdate(int Value, int MaxValue) {
    if (OnProgressUpdate)
        OnProgressUpdate(this, Value, MaxValue);
}

void TCustomDBComparer::ExtractAndCompareDatabases() {
    // CompareDatabases runs only when ExtractDatabases returns true.
    if (ExtractDatabases())
        CompareDatabases();
}

// =========================================================== TDBComparer

TDBComparer::TDBComparer() : fMsgManager(std::make_unique<TMsgManager>()) {}

bool TDBComparer::CheckSide(TCustomExtract *aExtractor, TCustomDBStructure *aStructure,
                            const char *aExtractorName, const char *aStructureName) {
    // The extractor is checked before the structure, so at most one message is raised. Example:
    // "TDBComparer(Cmp1): property ExtractorTarget not assigned.".
    std::string head = ClassName() + "(" + Name + "): property ";
    if (!aExtractor) {
        DoErrorMessage(head + aExtractorName + " not assigned.");
        return false;
    }
    if (!aStructure) {
        DoErrorMessage(head + aStructureName + " not assigned.");
        return false;
    }
    return true;
}

void TDBComparer::PrepareExtractor(TCustomExtract *aExtractor, TCustomDBStructure *aStructure) {
    // The structure is given to the extractor first, and its container then receives the
    // comparer's compare options for every server kind. ExtractObjects narrows to CompareObjects
    // only under ExtractOnlyComparedObjects. DatabaseType is overwritten by each side, so the side
    // prepared last wins.
    aExtractor->SetDBStructure(aStructure);
    aExtractor->ShowFullLog = fShowFullLog;
    TCustomObjs *objs = aStructure->Objs();
    objs->IBServerOptions->SetIBCompareOptions(CompareOptions());
    objs->MSSQLServerOptions->MSSQLCompareOptions()->Assign(MSSQLServerOptions->MSSQLCompareOptions());
    objs->MySQLServerOptions->MySQLCompareOptions()->Assign(MySQLServerOptions->MySQLCompareOptions());
    objs->ASEServerOptions->ASECompareOptions()->Assign(ASEServerOptions->ASECompareOptions());
    DatabaseType = aExtractor->DatabaseType();
    aExtractor->ExtractObjects = CompareOptions()->ExtractOnlyComparedObjects ? CompareObjects : AllCmpObjects;
    objs->CompareObjects = CompareObjects;
}

bool TDBComparer::ExtractDatabases() {
    fMsgManager->Clear();
    // The flags are reset first, so handlers of OnBeforeExtract can clear them to skip a side or
    // the compare.
    AllowExtractTarget = AllowExtractMaster = AllowCompare = true;
    WrnScript.Clear();
    Raise(OnBeforeExtract);

    TCustomExtract *target = nullptr, *master = nullptr;
    if (AllowExtractTarget) {
        Raise(OnBeforeExtractTarget);
        target = ExtractorTarget();
        if (!CheckSide(target, fDBStructureTarget, "ExtractorTarget", "DBStructureTarget"))
            return false;
        PrepareExtractor(target, fDBStructureTarget);
        // The result is ignored; success is judged by the messages copied into fMsgManager just
        // below.
        target->ExtractDatabase();
        TCustomObjs *t = fDBStructureTarget->Objs();
        ConnectionOptions->Assign(t->ConnectionOptions.get());
        IBServerOptions->SetIBDatabaseOptions(t->IBServerOptions->IBDatabaseOptions());
        fMsgManager->CopyFrom(target->MsgManager());
        Raise(OnAfterExtractTarget);
    }
    if (AllowExtractMaster) {
        Raise(OnBeforeExtractMaster);
        master = ExtractorMaster();
        if (!CheckSide(master, fDBStructureMaster, "ExtractorMaster", "DBStructureMaster"))
            return false;
        PrepareExtractor(master, fDBStructureMaster);
    }
    // When the target already reported an error, the master is prepared but never extracted.
    if (fMsgManager->IsErr())
        AllowCompare = false;
    else if (AllowExtractMaster && master) {
        master->ExtractDatabase();
        fMsgManager->CopyFrom(master->MsgManager());
        Raise(OnAfterExtractMaster);
        if (fMsgManager->IsErr())
            AllowCompare = false;
    }

    // The comparison writes for the target's server, as the target reported it.
    TCustomDBStructure *side = (target || !master) ? fDBStructureTarget : fDBStructureMaster;
    // The side chosen is the target when it was extracted or when the master was not. Example:
    // with AllowExtractTarget cleared and the master extracted, the master's type, connection and
    // InterBase settings are used.
    if (side && side->Objs()) {
        TCustomObjs *objs = side->Objs();
        DatabaseType = objs->GetDatabaseType();
        ConnectionOptions->Assign(objs->ConnectionOptions.get());
        if (DatabaseType == dbInterBase) {
            IBServerOptions->SetIBDatabaseOptions(objs->IBServerOptions->IBDatabaseOptions());
            IBServerOptions->SQLDialect = objs->IBServerOptions->SQLDialect;
            IBServerOptions->SetDBCharSet(objs->IBServerOptions->GetDBCharSet());
        }
    }
    if (fDBStructureMaster && fDBStructureTarget)
        PrepareStructures();
    Raise(OnAfterExtract);
    return !fMsgManager->IsErr();
}

// Lists are paired by position, so both containers must return their match-order lists in the same
// order. Every object of aFrom gets a counterpart or nullptr, which also clears stale links.
// Fields of a matched object are paired by name. The method runs in both directions so that
// unmatched target objects are reset as well.
void TDBComparer::MatchCounterparts(TCustomObjs *aFrom, TCustomObjs *aTo) {
    std::vector<TStringList *> from = aFrom->MatchOrderLists(), to = aTo->MatchOrderLists();
    for (size_t k = 0; k < from.size(); ++k)
        for (int i = 0; i < from[k]->Count(); ++i) {
            TDbObj *o = from[k]->ObjectAs<TDbObj>(i);
            TDbObj *ref = TObjs::Find(*to[k], o->ObjKeyDef());
            o->RefObj = ref;
            if (!ref)
                continue;
            ref->RefObj = o;
            TStringList *fields = o->GetFieldList();
            if (!fields)
                continue;
            for (int f = 0; f < fields->Count(); ++f) {
                TDbObj *field = fields->ObjectAs<TDbObj>(f);
                field->RefObj = TObjs::FindField(ref, field->ObjName());
                if (field->RefObj)
                    field->RefObj->RefObj = field;
            }
        }
}

// Bodies that both end in WITH CHECK OPTION and differ only in letter case get the master's
// spelling in the target, while the target's trailing blanks are kept. Example: master "... with
// check option" and target "... WITH CHECK OPTION  \n" make the target "... with check option
// \n", so case alone no longer counts as a change.
void TDBComparer::NormaliseViewCheckOptions() {
    const std::string ending = "WITH CHECK OPTION";
    TObjs *m = MObjs();
    for (int i = 0; i < m->Viw.Count(); ++i) {
        TDbObj *mv = m->Viw.ObjectAs<TDbObj>(i);
        TDbObj *tv = mv->RefObj;
        if (!tv)
            continue;
        std::string mb = TrimRight(mv->Body), tb = TrimRight(tv->Body);
        if (mb.size() < ending.size() || tb.size() < ending.size())
            continue;
        std::string mEnd = mb.substr(mb.size() - ending.size()), tEnd = tb.substr(tb.size() - ending.size());
        if (UpperCase(mEnd) == ending && UpperCase(tEnd) == ending && mEnd != tEnd)
            tv->Body = tb.substr(0, tb.size() - ending.size()) + mEnd + tv->Body.substr(tb.size());
    }
}

void TDBComparer::ResetOrderingState() {
    // Master objects are marked created only when they have a counterpart. Target objects are
    // always marked created. Table fields get the same treatment, and every dependency link is set
    // active again.
    auto markAll = [](TCustomObjs *objs, bool byCounterpart) {
        for (TStringList *l : objs->MatchOrderLists())
            for (int i = 0; i < l->Count(); ++i) {
                TDbObj *o = l->ObjectAs<TDbObj>(i);
                auto mark = [byCounterpart](TDbObj *x) {
                    // Set the mark directly: the counterpart keeps its own.
                    TDbObj *ref = x->RefObj;
                    x->RefObj = nullptr;
                    x->SetObjCreated(byCounterpart ? ref != nullptr : true);
                    x->RefObj = ref;
                    for (TStringList *links : {&x->UseIn, &x->UseOf})
                        for (int j = 0; j < links->Count(); ++j)
                            DependAt(*links, j)->Active = true;
                };
                mark(o);
                if (o->ObjType == dboTable)
                    if (TStringList *fields = o->GetFieldList())
                        for (int f = 0; f < fields->Count(); ++f)
                            mark(fields->ObjectAs<TDbObj>(f));
            }
    };
    markAll(MObjs(), true);
    markAll(TgtObjs(), false);
}

// Matching comes before normalising, which needs RefObj. Both come before SetSourceDefinition, so
// the stored definitions already hold the normalised view text.
void TDBComparer::PrepareStructures() {
    TObjs *m = MObjs(), *t = TgtObjs();
    WrnScript.Clear();
    fMsgManager->Clear();
    for (TCustomObjs *objs : {static_cast<TCustomObjs *>(m), static_cast<TCustomObjs *>(t)}) {
        objs->CurrentSchema.clear();
        objs->CurrentSchemaPath.clear();
    }
    MatchCounterparts(m, t);
    MatchCounterparts(t, m);
    if (DatabaseType == dbInterBase)
        NormaliseViewCheckOptions();
    m->SetSourceDefinition();
    t->SetSourceDefinition();
    ResetOrderingState();
}

void TDBComparer::CompareDatabases() {
    if (!AllowCompare)
        return;
    std::string head = ClassName() + "(" + Name + "): property ";
    if (!fDBStructureTarget) {
        DoErrorMessage(head + "DBStructureTarget not assigned.");
        return;
    }
    if (!fDBStructureMaster) {
        DoErrorMessage(head + "DBStructureMaster not assigned.");
        return;
    }
    // PrepareStructures runs again here, so a repeated compare starts from fresh links and marks
    // even without a new extraction.
    PrepareStructures();
    Raise(OnBeforeCompare);

    // The internal component is created only when none is available. It takes the comparer's
    // database type and its current event handlers.
    if (!SQLExec()) {
        auto exec = std::make_unique<TSQLExec>();
        exec->SetDatabaseType(DatabaseType);
        exec->OnErrorMessage = OnErrorMessage;
        exec->OnLogNextLine = OnLogNextLine;
        exec->OnProgressUpdate = OnProgressUpdate;
        fInternalSQLExec = std::move(exec);
    }
    TCustomSQLExec *exec = SQLExec();
    exec->Clear();
    TObjs *m = MObjs(), *t = TgtObjs();
    // Server and connection options reach the script only when it is a TSQLExec, and they always
    // come from the target side.
    if (auto *sqlExec = dynamic_cast<TSQLExec *>(exec)) {
        sqlExec->SetIBServerOptions(t->IBServerOptions.get());
        sqlExec->MSSQLServerOptions->Assign(t->MSSQLServerOptions.get());
        sqlExec->MySQLServerOptions->Assign(t->MySQLServerOptions.get());
        sqlExec->SetConnectionOptions(t->ConnectionOptions.get());
    }
    // Both containers write into the same script component.
    for (TCustomObjs *objs : {static_cast<TCustomObjs *>(m), static_cast<TCustomObjs *>(t)}) {
        objs->IBServerOptions->SetIBCompareOptions(CompareOptions());
        objs->SQLExec = exec;
    }
    ConnectionOptions->Assign(t->ConnectionOptions.get());
    DoLogNextLine("Comparing databases...");
    CompareObjectKinds(this);
    Raise(OnAfterCompare);
}

void TDBComparer::AddScriptHeader() {
    // Only InterBase scripts get a header. It holds the database info comment, SET NAMES unless
    // the charset is empty or NONE, SET SQL DIALECT 3 for dialect 3, the connect statement, and
    // SET AUTODDL ON when no COMMIT statements are generated.
    if (DatabaseType != dbInterBase)
        return;
    TCustomSQLExec *exec = SQLExec();
    TIBServerOptions *t = TgtObjs()->IBServerOptions.get();
    std::string info = t->IBDatabaseOptions()->Def();
    if (!info.empty())
        exec->AddComment(info + sLineBreak);
    std::string charset = t->GetDBCharSet();
    if (!charset.empty() && charset != "NONE")
        exec->Add("SET NAMES " + charset, stSetNames, charset);
    if (t->SQLDialect == 3)
        exec->Add("SET SQL DIALECT 3", stSqlDialect, "3");
    exec->Add(IBServerOptions->ConnectDatabaseDef(TgtObjs()->ConnectionOptions.get()), stConnect);
    if (!CompareOptions()->GenerateCOMMIT)
        exec->Add("SET AUTODDL ON", stSet);
}

void TDBComparer::AddDatabaseCharSet() {
    // Nothing is written unless the option is on and the two charsets differ.
    if (DatabaseType != dbInterBase || !CompareOptions()->DbCharsetCompare)
        return;
    std::string mcs = MObjs()->IBServerOptions->GetDBCharSet();
    if (mcs == TgtObjs()->IBServerOptions->GetDBCharSet())
        return;
    TCustomSQLExec *exec = SQLExec();
    // From Firebird 3.0 on, the charset is changed with ALTER DATABASE; older servers get an
    // update of RDB$DATABASE. An empty master charset means NONE or Null.
    bool fb30 = ServerVersion() >= st_Firebird_30;
    if (!mcs.empty()) {
        if (fb30)
            exec->Add("ALTER DATABASE SET DEFAULT CHARACTER SET " + mcs, stStatement);
        else
            exec->Add("UPDATE RDB$DATABASE SET RDB$CHARACTER_SET_NAME = " + QuoteStrLiteral(mcs, dbInterBase),
                      stStatement);
        if (fb30)
            exec->AddComment("/* Database charset: " + mcs + " */" + sLineBreak);
    } else if (fb30) {
        exec->Add("ALTER DATABASE SET DEFAULT CHARACTER SET NONE", stStatement);
        exec->AddComment(std::string("/* Database charset: <none> */") + sLineBreak);
    } else
        exec->Add("UPDATE RDB$DATABASE SET RDB$CHARACTER_SET_NAME = Null", stStatement);
    // Example: master UTF8 on a pre-3.0 server gives the RDB$DATABASE update with 'UTF8' as a
    // literal, then SET NAMES UTF8. The reconnect that follows makes later statements run under
    // the new charset.
    exec->Add("SET NAMES " + (mcs.empty() ? std::string("NONE") : mcs), stCharSet);
    exec->AddReConnect();
}

