/*
 * Holds the shared behaviour of a database object: naming and quoting per database type, settings
 * read from its container Objs, and the ordered output of create, drop, alter and description
 * statements. Statements go to the container's SQL executor through AddStatement, in the order
 * that the two link lists allow. UseOf holds the objects this one uses; UseIn holds the objects
 * that use it. CreateDependDef runs DoBeforeCreate first, which creates whatever this object uses
 * before its own statement is added. DropDependDef runs DoBeforeDrop first, which empties or drops
 * the users before this object goes. The created flag and each link's Active flag are the shared
 * state that stops objects from being emitted twice and lets dependency cycles end.
 */
#include "dbcCompObj.h"

#include "dbcDBStructure.h"
#include "dbcIBKeywords.h"
#include "dbcSQL_Exec.h"

TDbObj::TDbObj(TCustomObjs *aObjs) : Objs(aObjs) {
    // Link lists match names by exact case, so names that differ only in case are separate
    // entries.
    UseIn.SetCaseSensitive(true);
    UseOf.SetCaseSensitive(true);
}

TDbObj::~TDbObj() = default;

// ----------------------------------------------------------------- names

void TDbObj::SetObjName(const std::string &Value) {
    // On MSSQL without case-sensitive identifiers the name is stored upper-cased, so "Orders" and
    // "ORDERS" compare equal; every other case keeps the name exactly as given.
    bool upper = DatabaseType() == dbMSSQL && Objs &&
                 !Objs->MSSQLServerOptions->MSSQLCompareOptions()->CaseSensitiveIdentifiers;
    fObjName = upper ? UpperCase(Value) : Value;
}

void TDbObj::SetSchema(const std::string &Value) {
    bool upper = DatabaseType() == dbMSSQL && Objs &&
                 !Objs->MSSQLServerOptions->MSSQLCompareOptions()->CaseSensitiveIdentifiers;
    fSchema = upper ? UpperCase(Value) : Value;
}

// The container's prefix is removed only when the name starts with it, compared with case. For
// example, prefix "A_" and name "A_ORDERS" give "ORDERS"; an empty prefix leaves the name
// unchanged.
std::string TDbObj::ShortObjName() const {
    std::string prefix = db_prefix();
    if (!prefix.empty() && StartsStr(prefix, fObjName))
        return fObjName.substr(prefix.size());
    return fObjName;
}

std::string TDbObj::RefObjName() const {
    // The short name is given the linked container's prefix, so it names this object's counterpart
    // there; with no linked container the short name is returned.
    std::string name = ShortObjName();
    if (Objs && Objs->LinkedObjs())
        return Objs->LinkedObjs()->db_prefix() + name;
    return name;
}

std::string TDbObj::ObjFullName() const {
    switch (DatabaseType()) {
    case dbSybaseASA:
        // On ASA, tables, procedures and views are qualified by their owner, with "DBA" used when
        // no owner is set; other kinds fall through to the plain quoted name.
        if (ObjType == dboTable || ObjType == dboProcedure || ObjType == dboView)
            return (OwnUser.empty() ? std::string("DBA") : QuoteIdent(OwnUser)) + "." + QuoteIdent(fObjName);
        break;
    case dbOracle:
    case dbMSSQL:
    case dbPostgreSQL:
    case dbDB2:
        // Fields are never schema-qualified, and neither is any object with an empty schema.
        if (ObjType != dboField && !fSchema.empty())
            return QuoteIdent(fSchema) + "." + QuoteIdent(fObjName);
        break;
    default:
        break;
    }
    return QuoteIdent(fObjName);
}

std::string TDbObj::GetCaption() const {
    std::string shortName = ShortObjName();
    // An object with no name falls back to its system name, and then to its definition text.
    if (shortName.empty())
        return !SysName.empty() ? SysName : Def();
    switch (DatabaseType()) {
    case dbSybaseASA:
        // Unlike ObjFullName, the ASA caption leaves the owner and the name unquoted and uses the
        // short name.
        return OwnUser.empty() ? shortName : OwnUser + "." + shortName;
    case dbMSSQL:
    case dbPostgreSQL:
    case dbDB2:
        return ObjType == dboField ? fObjName : ObjFullName();
    default:
        return shortName;
    }
}

std::string TDbObj::GetObjKeyDef() const {
    switch (DatabaseType()) {
    case dbMSSQL:
    case dbPostgreSQL: {
        // The key is unquoted. On MSSQL and PostgreSQL an index key also carries its owner's name:
        // index IX on table T in schema dbo gives "dbo.T.IX".
        std::string key = fObjName;
        if (ObjType == dboIndex)
            key = GetOwnName() + "." + key;
        return fSchema.empty() ? key : fSchema + "." + key;
    }
    case dbSybaseASA:
    case dbOracle:
    case dbDB2:
        return SchemaQualifiedName(fSchema, fObjName);
    default:
        // Other databases key on the name without its prefix, so objects in containers that use
        // different prefixes get the same key.
        return ShortObjName();
    }
}

// ---------------------------------------------------- container context

TDatabaseType TDbObj::DatabaseType() const { return Objs ? Objs->GetDatabaseType() : dbAbstract; }

// Each accessor in this group has a fixed default for an object with no container: dbAbstract, no
// server options, all compare objects, no executor, no prefix, Firebird 1.5 and dialect 3.
TIBServerOptions *TDbObj::IBserverOptions() const { return Objs ? Objs->IBServerOptions.get() : nullptr; }

TCmpObjSetType TDbObj::CompareObjects() const { return Objs ? Objs->CompareObjects : AllCmpObjects; }

TCustomSQLExec *TDbObj::SQLExec() const { return Objs ? Objs->SQLExec : nullptr; }

TUpdateDescriptionType TDbObj::UpdateDescriptionMode() const {
    // The description mode is read only from InterBase options; every other database gets
    // udDescribe.
    if (DatabaseType() == dbInterBase && Objs)
        return Objs->IBServerOptions->IBCompareOptions()->UpdateDescriptionMode;
    return udDescribe;
}

std::string TDbObj::db_prefix() const { return Objs ? Objs->db_prefix() : std::string(); }

TIBSQLServerVersionType TDbObj::ServerVersion() const {
    return Objs ? Objs->IBServerOptions->SQLServerVersion : st_FireBird_15;
}

int TDbObj::SQLDialect() const { return Objs ? Objs->IBServerOptions->SQLDialect : 3; }

// ------------------------------------------------------------- ordering

void TDbObj::SetObjCreated(bool Value) {
    fObjCreated = Value;
    // The flag is copied to RefObj, and the inequality test ends the recursion when two objects
    // refer to each other.
    if (RefObj && RefObj->GetObjCreated() != Value)
        RefObj->SetObjCreated(Value);
}

// True when some active link leads to another object that still exists and uses this one; links
// back to this object are ignored.
bool TDbObj::UseInActive() const {
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        if (link->Active && link->Obj && link->Obj != this && link->Obj->GetObjCreated())
            return true;
    }
    return false;
}

// True when some active link leads to another object that this one uses and that does not exist
// yet.
bool TDbObj::UseOfActive() const {
    for (int i = 0; i < UseOf.Count(); ++i) {
        TDependObj *link = DependAt(UseOf, i);
        if (link->Active && link->Obj && link->Obj != this && !link->Obj->GetObjCreated())
            return true;
    }
    return false;
}

TStatement *TDbObj::AddStatement(const std::string &aText, TStatType aTyp, const std::string &aObjName,
                                 TDbObject aObjType, TDbOperation aOperation, const std::string &aOwnName) {
    TCustomSQLExec *exec = SQLExec();
    // With no executor the statement is not recorded and the result is null.
    return exec ? exec->Add(aText, aTyp, aObjName, aObjType, aOperation, aOwnName) : nullptr;
}

void TDbObj::AddDescriptionStatement(TDbObj *aObj) {
    if (TCustomSQLExec *exec = SQLExec())
        exec->AddDescription(aObj);
}

void TDbObj::CreateIfMissing(TDbObj *O) {
    if (O && !O->GetObjCreated())
        O->CreateDependDef();
}

TDbObj *TDbObj::MasterRoutine() const {
    // Looks for a routine of the same name in the master container; every kind other than a
    // procedure is looked up as a trigger.
    TObjs *master = Objs ? static_cast<TObjs *>(Objs->ObjsMaster()) : nullptr;
    if (!master)
        return nullptr;
    return ObjType == dboProcedure ? master->GetProcedure(fObjName) : master->GetTrigger(fObjName);
}

void TDbObj::EmptyRoutineBody() {
    // The bodies are compared after trimming, so a body that differs from the empty one only by
    // blanks counts as already empty.
    if (!GetObjCreated() || Trim(Body) == Trim(GetEmptyBody()))
        return;
    Body = GetEmptyBody();
    // An empty body uses nothing, so every link in UseOf is switched off.
    for (int i = 0; i < UseOf.Count(); ++i)
        DependAt(UseOf, i)->Active = false;
    // The master's routine is marked for body restore, so the full body can be put back later.
    if (TDbObj *master = MasterRoutine())
        master->SetRestoreBody(true);
    if (ObjType == dboProcedure) {
        AddStatement(AlterDef(), stProcedure, fObjName, dboProcedure, odbEmpty);
        CurrentDefinition = Def();
    } else
        AddStatement(AlterDef(), stTrigger, fObjName, dboTrigger, odbAlter);
}

void TDbObj::CreateDependDef() {
    // Whatever this object uses is emitted first, so its create statement follows the statements
    // it depends on.
    DoBeforeCreate();
    if (DatabaseType() == dbPostgreSQL && SQLExec())
        SQLExec()->SetCurrentSchema(fSchema);
    // An object that already exists adds no statement and goes straight to DoAfterCreate.
    if (!GetObjCreated()) {
        if (ObjType == dboProcedure)
            AddStatement(CreateDef(), stProcedure, fObjName, dboProcedure, odbCreate);
        else if (ObjType == dboTrigger) {
            AddStatement(CreateDef(), stTrigger, fObjName, dboTrigger, odbCreate);
            RememberCreateBody();
            // A new trigger switches off its UseIn links.
            for (int i = 0; i < UseIn.Count(); ++i)
                DependAt(UseIn, i)->Active = false;
        } else {
            // A field's statement carries its table's name as the owner.
            AddStatement(CreateDef(), stStatement, ObjFullName(), ObjType, odbCreate,
                         ObjType == dboField ? GetOwnName() : std::string());
            SetObjCreated(true);
        }
        // Description statements are added only when descriptions are being compared. A
        // procedure's non-empty input and output parameter descriptions are added along with its
        // own.
        if (CompareObjects().Contains(coDescription)) {
            if (ObjType == dboField && !Description.empty())
                AddDescriptionStatement(this);
            if (ObjType == dboProcedure) {
                if (!Description.empty())
                    AddDescriptionStatement(this);
                for (TStringList *params : {GetInParams(), GetOutParams()})
                    if (params)
                        for (int i = 0; i < params->Count(); ++i) {
                            TDbObj *p = params->ObjectAs<TDbObj>(i);
                            if (!p->Description.empty())
                                AddDescriptionStatement(p);
                        }
            }
        }
        SetObjCreated(true);
    }
    DoAfterCreate();
}

bool TDbObj::UsesComputedFieldOf(const TDbObj *aTable) const {
    for (int i = 0; i < UseOf.Count(); ++i) {
        TDbObj *O = DependAt(UseOf, i)->Obj;
        if (O && O->IsComputedField() && O->GetOwnerObj() == aTable)
            return true;
    }
    return false;
}

void TDbObj::CreateUsedTable(TDbObj *O, TDependObj *link) {
    // For a computed field the table is created with its computed columns skipped, unless this
    // field reads another computed column of the same table. The previous skip setting is restored
    // afterwards.
    if (IsComputedField()) {
        // A computed column's table is created first without its computed
        // columns, unless this column reads another computed column of it.
        bool oldSkip = O->GetSkipComputed();
        O->SetSkipComputed(!UsesComputedFieldOf(O));
        O->CreateDependDef();
        O->SetSkipComputed(oldSkip);
    } else if (ObjType != dboTable || O->ObjName() != fObjName)
        O->CreateDependDef();
    // The link is switched off in every branch, so the table is not handled again through it.
    link->Active = false;
}

void TDbObj::DoBeforeCreate() {
    // A field's link to its own table is switched off, so creating the field never tries to create
    // that table.
    if (ObjType == dboField)
        for (int i = 0; i < UseOf.Count(); ++i)
            if (UseOf[i] == GetOwnName())
                DependAt(UseOf, i)->Active = false;

    // The rules are tried in order, and the first that applies decides what happens to the link;
    // inactive links and links without a target are skipped.
    for (int i = 0; i < UseOf.Count(); ++i) {
        TDependObj *link = DependAt(UseOf, i);
        TDbObj *O = link->Obj;
        if (!link->Active || !O)
            continue;
        // A link to a whole table goes to CreateUsedTable before the created check, because the
        // table's own CreateDependDef makes that check.
        if (O->ObjType == dboTable && link->ObjField.empty()) {
            CreateUsedTable(O, link);
            continue;
        }
        if (O->GetObjCreated())
            continue;
        if (O->ObjType == dboField && O->GetOwnerObj() && O->GetOwnerObj()->ObjType == dboTable) {
            CreateIfMissing(O);
            link->Active = false;
            continue;
        }
        if (ObjType == dboTrigger && O->ObjType == dboView)
            O->CreateDependDef(); // the link stays active for the rules below
        if (O->GetObjCreated())
            continue;
        // A table's link to one of its own fields is switched off without creating that field.
        if (O->ObjType == dboField && ObjType == dboTable && O->GetOwnName() == fObjName) {
            link->Active = false;
            continue;
        }
        if (O->ObjType == dboProcedure) {
            TObjs *target = Objs ? static_cast<TObjs *>(Objs->ObjsTarget()) : nullptr;
            // When the target container already has this procedure, nothing is emitted and the
            // link stays active.
            if (!target || !target->GetProcedure(O->ObjName())) {
                TDatabaseType dt = DatabaseType();
                // On PostgreSQL and ASE the procedure is created in full; elsewhere it gets an
                // empty-body stub, and it is marked as existing so that a dependency cycle ends.
                if (dt == dbPostgreSQL || dt == dbSybaseASE)
                    O->CreateDependDef();
                else {
                    // The procedure comes first with an empty body; its real
                    // body is put back once everything it uses exists.
                    AddStatement(O->EmptyBodyDef(), stProcedure, O->ObjName(), dboProcedure, odbEmptyCreate);
                    O->SetRestoreBody(true);
                    O->SetObjCreated(true);
                }
                link->Active = false;
            }
            continue;
        }
        if (O->ObjType == dboView) {
            // A view's link to a view of its own name creates nothing.
            if (!(ObjType == dboView && O->ObjName() == fObjName))
                CreateIfMissing(O);
            link->Active = false;
        }
    }
}

void TDbObj::DoAfterCreate() { SetObjCreated(true); }

void TDbObj::DropDependDef() {
    if (!GetObjCreated())
        return;
    // Tables and generators that the master container also has are altered rather than dropped.
    if ((ObjType == dboTable || ObjType == dboGenerator) && Objs && Objs->ObjsMaster()) {
        // Tables and generators the master also has are altered, never dropped.
        TObjs *master = static_cast<TObjs *>(Objs->ObjsMaster());
        TDbObj *same = ObjType == dboTable ? master->GetTable(fObjName) : master->GetGenerator(fObjName);
        if (same)
            return;
    }
    DoBeforeDrop();
    // The flag is read again because the walk over the users in DoBeforeDrop can change it.
    if (GetObjCreated()) {
        // Dropping a table or view also removes its fields, so each field is marked as not
        // existing.
        if (TStringList *fields = (ObjType == dboTable || ObjType == dboView) ? GetFieldList() : nullptr)
            for (int i = 0; i < fields->Count(); ++i)
                fields->ObjectAs<TDbObj>(i)->SetObjCreated(false);
        // An object with no name is dropped under its system name.
        std::string name = fObjName.empty() ? SysName : fObjName;
        AddStatement(DropDef(), stStatement, name, ObjType, odbDrop,
                     ObjType == dboField ? GetOwnName() : std::string());
        SetObjCreated(false);
    }
    DoAfterDrop();
}

void TDbObj::DoBeforeDrop() {
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        TDbObj *O = link->Obj;
        if (!O)
            continue;
        // A field's link to its own table is switched off and left alone.
        if (ObjType == dboField && UseIn[i] == GetOwnName()) {
            link->Active = false;
            continue;
        }
        // Links to views that exist are forced active, and links to objects that do not exist are
        // switched off, whatever their state was before.
        if (O->ObjType == dboView && O->GetObjCreated())
            link->Active = true;
        else if (!O->GetObjCreated())
            link->Active = false;
        if (!link->Active)
            continue;

        // Procedure users only lose their body (except on ASE), so they can stay in place.
        if (O->ObjType == dboProcedure) {
            if (DatabaseType() != dbSybaseASE)
                O->EmptyRoutineBody();
        } else if (ObjType == dboView && O->IsComputedField())
            O->DropDependDef();
        else if (O->ObjType == dboView) {
            O->DropDependDef();
            O->SetObjCreated(false);
        } else if (ObjType == dboProcedure && O->ObjType == dboField && link->viwObj)
            link->viwObj->DropDependDef();
        else if (O->ObjType == dboTrigger) {
            // PostgreSQL and ASE drop trigger users; other databases empty the trigger's body with
            // an alter statement.
            if (DatabaseType() == dbPostgreSQL || DatabaseType() == dbSybaseASE)
                O->DropDependDef();
            else if (O->Body != O->GetEmptyBody()) {
                // The trigger stays; only its body stops using this object.
                O->Body = O->GetEmptyBody();
                AddStatement(O->AlterDef(), stTrigger, O->ObjName(), dboTrigger, odbEmpty);
            }
        } else if (O->ObjType == dboGrant)
            O->SetObjCreated(false);
        else
            continue;
        link->Active = false;
    }

    // Procedures also empty their own body, and then drop every user that still exists behind an
    // active link.
    if (ObjType != dboProcedure)
        return;
    if (Body != GetEmptyBody()) {
        Body = GetEmptyBody();
        for (int i = 0; i < UseOf.Count(); ++i)
            DependAt(UseOf, i)->Active = false;
    }
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        TDbObj *O = link->Obj;
        if (!link->Active || !O || !O->GetObjCreated())
            continue;
        if (O->ObjType == dboField && link->viwObj)
            link->viwObj->DropDependDef();
        else
            O->DropDependDef();
        link->Active = false;
    }
}

void TDbObj::DoAfterDrop() { SetObjCreated(false); }

// ------------------------------------------------------ definition texts

std::string TDbObj::CompareDef() const {
    std::string d = Def();
    // Only PostgreSQL view texts are normalised: the first CR LF, LF and CR found are each turned
    // into a space. The loop repeats until no double spaces remain, so four spaces become two and
    // then one.
    if (DatabaseType() == dbPostgreSQL && ObjType == dboView) {
        for (const char *br : {"\r\n", "\n", "\r"}) {
            size_t p = d.find(br);
            if (p != std::string::npos)
                d.replace(p, std::string(br).size(), " ");
        }
        while (d.find("  ") != std::string::npos)
            d = ReplaceAll(d, "  ", " ");
    }
    return d;
}

// A stored source definition takes precedence over the generated text.
std::string TDbObj::SourceDef() const { return SourceDefinition.empty() ? Def() : SourceDefinition; }

std::string TDbObj::CreateDef() {
    // Sets the executor's current schema as a side effect, even for an excluded object, whose text
    // is empty.
    if (TCustomSQLExec *exec = SQLExec())
        exec->SetCurrentSchema(fSchema);
    return CompExclude ? std::string() : Def();
}

std::string TDbObj::DropDef() const {
    // Every drop text starts with a comment line naming the object and its class; for any kind not
    // listed, that comment line is the whole text.
    std::string s = "/* Drop: " + fObjName + " (" + ClassName() + ")" + " */" + sLineBreak;
    std::string n = QuoteIdent(fObjName);
    switch (ObjType) {
    case dboFunction:
        return s + "DROP EXTERNAL FUNCTION " + n;
    case dboException:
        return s + "DROP EXCEPTION " + n;
    case dboIndex:
        return s + "DROP INDEX " + n;
    case dboDomain:
        return s + "DROP DOMAIN " + n;
    case dboField:
        return s + "ALTER TABLE " + QuoteIdent(GetOwnName()) + " DROP " + n;
    case dboRule:
        return s + "DROP RULE " + n;
    case dboDefault:
        return s + "DROP DEFAULT " + n;
    default:
        return s;
    }
}

std::string TDbObj::GenComment(const std::string &aComment) const {
    // ASA comments are a "%" line; every other database uses a block comment.
    if (DatabaseType() == dbSybaseASA)
        return "% " + aComment;
    return "/* " + aComment + " */";
}

namespace {
// Plain means a letter or underscore followed only by letters, digits or underscores: "ORDER_2" is
// plain, while "2X" and "MY COL" are not.
bool IsPlainIdent(const std::string &s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}
} // namespace

std::string TDbObj::QuoteIdent(const std::string &Ident) const {
    // An empty name, or an object with no container, is returned unquoted.
    if (!Objs || Ident.empty())
        return Ident;
    switch (DatabaseType()) {
    case dbCustomOLEDB:
        switch (Objs->IdentQuote) {
        case iqSingleQuote:
            return "'" + Ident + "'";
        case iqDoubleQuote:
            return "\"" + Ident + "\"";
        case iqBrackQuote:
            return "[" + Ident + "]";
        default:
            return Ident;
        }
    case dbInterBase:
        // InterBase quotes only in dialect 3, and only names that IBIdentNeedsQuotes reports for
        // the server version.
        if (SQLDialect() == 3 && IBIdentNeedsQuotes(Ident, ServerVersion()))
            return "\"" + Ident + "\"";
        return Ident;
    case dbMSSQL:
    case dbSybaseASE:
        // Non-plain names are bracketed on MSSQL and ASE, backquoted on MySQL and double-quoted on
        // the remaining databases; dbAbstract never quotes.
        return IsPlainIdent(Ident) ? Ident : "[" + Ident + "]";
    case dbMySQL:
        return IsPlainIdent(Ident) ? Ident : "`" + Ident + "`";
    case dbAbstract:
        return Ident;
    default:
        return IsPlainIdent(Ident) ? Ident : "\"" + Ident + "\"";
    }
}

namespace {
struct TDescriptionTarget {
    TDbObject Kind;
    const char *SysTable, *SysColumn, *DescribeWord, *CommentWord;
};

// Where each kind keeps its description, and the words of DESCRIBE and
// COMMENT ON for it.
constexpr TDescriptionTarget DescriptionTargets[] = {
    {dboDomain, "RDB$FIELDS", "RDB$FIELD_NAME", "DOMAIN", "DOMAIN"},
    {dboTable, "RDB$RELATIONS", "RDB$RELATION_NAME", "TABLE", "TABLE"},
    {dboView, "RDB$RELATIONS", "RDB$RELATION_NAME", "VIEW", "VIEW"},
    {dboProcedure, "RDB$PROCEDURES", "RDB$PROCEDURE_NAME", "PROCEDURE", "PROCEDURE"},
    {dboTrigger, "RDB$TRIGGERS", "RDB$TRIGGER_NAME", "TRIGGER", "TRIGGER"},
    {dboException, "RDB$EXCEPTIONS", "RDB$EXCEPTION_NAME", "EXCEPTION", "EXCEPTION"},
    {dboIndex, "RDB$INDICES", "RDB$INDEX_NAME", "INDEX", "INDEX"},
    {dboFunction, "RDB$FUNCTIONS", "RDB$FUNCTION_NAME", "FUNCTION", "EXTERNAL FUNCTION"},
    {dboGenerator, "RDB$GENERATORS", "RDB$GENERATOR_NAME", "GENERATOR", "GENERATOR"},
    {dboRole, "RDB$ROLES", "RDB$ROLE_NAME", "ROLE", "ROLE"},
};

// Returns null for kinds without an entry, such as fields and parameters, which the description
// code handles on its own.
const TDescriptionTarget *DescriptionTargetOf(TDbObject aKind) {
    for (const auto &t : DescriptionTargets)
        if (t.Kind == aKind)
            return &t;
    return nullptr;
}
} // namespace

std::string TDbObj::DescriptionDef() const {
    // Description text exists only for included InterBase objects while descriptions are compared;
    // in every other case it is empty.
    if (CompExclude || !CompareObjects().Contains(coDescription) || DatabaseType() != dbInterBase)
        return "";
    const std::string D = QuoteStrLiteral(Description, dbInterBase);
    const std::string N = QuoteIdent(fObjName);
    const std::string owner = GetOwnName();
    const TDbObj *ownerObj = GetOwnerObj();
    const bool ownerIsView = ownerObj && ownerObj->ObjType == dboView;
    const TDescriptionTarget *target = DescriptionTargetOf(ObjType);

    switch (UpdateDescriptionMode()) {
    case udSysTables: {
        std::string head = "UPDATE ";
        std::string where;
        // Fields and parameters are matched by owner name plus their own name; other kinds by the
        // name column from the table above. A kind with neither rule gets the description as a
        // comment instead of an update.
        if (ObjType == dboField)
            where = "RDB$RELATION_NAME = " + QuoteStrLiteral(owner, dbInterBase) +
                    " AND RDB$FIELD_NAME = " + QuoteStrLiteral(fObjName, dbInterBase);
        else if (ObjType == dboParam)
            where = "RDB$PROCEDURE_NAME = " + QuoteStrLiteral(owner, dbInterBase) +
                    " AND RDB$PARAMETER_NAME = " + QuoteStrLiteral(fObjName, dbInterBase);
        else if (target)
            where = std::string(target->SysColumn) + " = " + QuoteStrLiteral(fObjName, dbInterBase);
        else
            return GenComment(Description);
        // target is not null here, because a kind without a table entry has already returned.
        std::string table = ObjType == dboField   ? "RDB$RELATION_FIELDS"
                            : ObjType == dboParam ? "RDB$PROCEDURE_PARAMETERS"
                                                  : target->SysTable;
        return head + table + " SET RDB$DESCRIPTION = " + sLineBreak + D + sLineBreak + "WHERE " + where;
    }
    case udDescribe:
        if (ObjType == dboField)
            return "DESCRIBE FIELD " + N + (ownerIsView ? " VIEW " : " TABLE ") + QuoteIdent(owner) + sLineBreak +
                   D;
        if (ObjType == dboParam)
            return "DESCRIBE PARAMETER " + N + " PROCEDURE " + QuoteIdent(owner) + sLineBreak + D;
        if (target)
            return std::string("DESCRIBE ") + target->DescribeWord + " " + N + sLineBreak + D;
        // A kind without a table entry gets no DESCRIBE text.
        return "";
    case udComment:
        if (ObjType == dboField)
            return "COMMENT ON COLUMN " + QuoteIdent(owner) + "." + N + " IS" + sLineBreak + D;
        if (ObjType == dboParam)
            return "COMMENT ON PARAMETER " + QuoteIdent(owner) + "." + N + " IS" + sLineBreak + D;
        if (target)
            return std::string("COMMENT ON ") + target->CommentWord + " " + N + " IS" + sLineBreak + D;
        return "";
    }
    return "";
}

// ------------------------------------------------------------ dependency

std::string TDependObj::GetCaption() const {
    // A field link shows the field name, and a computed link gets a "(+/-)" mark; other links show
    // the target's caption, or the link's name when there is no target.
    if (!ObjField.empty())
        return ObjName() + " (field: " + ObjField + ")";
    if (Computed)
        return "(+/-) " + ObjName();
    return Obj ? Obj->Caption() : ObjName();
}
