/*
 * Models a generator or sequence and writes its create text, its drop text and, for DB2, its
 * identity options; it also runs the create, alter and drop compare steps over the master and
 * target generator lists. The max-value and cache setters turn the servers' "no limit" texts into
 * an empty value plus a flag, and each writer then emits an option only when its text is
 * non-empty. CreateGenerators handles master generators that have no counterpart. AlterGenerators
 * handles paired ones, with ALTER SEQUENCE only on Oracle and PostgreSQL. DropGenerators hands the
 * target list to the shared surplus-drop routine.
 */
#include "dbcComp_Gnr.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
// What the sequence servers write for "no upper bound".
const char *const UnboundedMaxValue = "999999999999999999999999999";

// Only these two server types get the "sequence" section caption and the per-option ALTER SEQUENCE
// statements in AlterGenerators.
bool HasSequences(TDatabaseType aType) {
    return aType == dbOracle || aType == dbPostgreSQL;
}

// "/* Create generator... */" on Firebird, "/* Create sequence... */" on the
// sequence servers, no section comment elsewhere.
std::string SectionCaption(TDatabaseType aType, const std::string &aVerb) {
    if (aType == dbInterBase)
        return "/* " + aVerb + " generator... */";
    if (HasSequences(aType))
        return "/* " + aVerb + " sequence... */";
    return "";
}

TGnrData *GeneratorAt(const TStringList &aList, int i) {
    return aList.ObjectAs<TGnrData>(i);
}
} // namespace

// SetNoCache(false) runs first so the flag starts clear, and SetCache("20") then stores the text.
// A new generator therefore writes "cache 20" on Oracle and " CACHE 20" on PostgreSQL until a
// reader sets other values.
TGnrData::TGnrData(TCustomObjs *aObjs) : TDbObj(aObjs) {
    ObjType = dboGenerator;
    SetNoCache(false);
    SetCache("20");
}

void TGnrData::SetMaxValue(const std::string &Value) {
    // Only an exact match with the sentinel counts. That full run of nines gives an empty
    // fMaxValue with NoMaxValue true, while any other text, even a shorter run of nines, is stored
    // verbatim.
    if (Value == UnboundedMaxValue) {
        fMaxValue.clear();
        NoMaxValue = true;
    } else
        fMaxValue = Value;
}

void TGnrData::SetCache(const std::string &Value) {
    // Only the text "0" means no cache: SetCache("0") empties the size and sets the flag, so
    // OracleDef writes "nocache". Any other text, the empty one included, is stored as is and
    // leaves the flag untouched.
    if (Value == "0") {
        fCache.clear();
        fNoCache = true;
    } else
        fCache = Value;
}

// Setting the flag empties the size, so the writers see only the flag. Clearing it leaves any
// stored size as it was.
void TGnrData::SetNoCache(bool Value) {
    fNoCache = Value;
    if (Value)
        fCache.clear();
}

// Each option goes on its own line after the quoted, optionally schema-qualified name. Minimum and
// step are left out when empty or "1". For example, MinValue "1", IncrementBy "5" and cache "20"
// give only "increment by 5" and "cache 20".
std::string TGnrData::OracleDef() const {
    std::string s = "CREATE SEQUENCE ";
    if (!Schema().empty())
        s += QuoteIdent(Schema()) + ".";
    s += QuoteIdent(ObjName());
    auto option = [&s](const std::string &aText) { s += sLineBreak + aText; };
    if (!MinValue.empty() && MinValue != "1")
        option("minvalue " + MinValue);
    if (!fMaxValue.empty())
        option("maxvalue " + fMaxValue);
    if (!IncrementBy.empty() && IncrementBy != "1")
        option("increment by " + IncrementBy);
    // If a size was stored after SetNoCache(true), both are set and the size wins here.
    if (!fCache.empty())
        option("cache " + fCache);
    else if (fNoCache)
        option("nocache");
    // Order and cycle are written only when true; the create text never spells out noorder or
    // nocycle.
    if (Order)
        option("order");
    if (Cycle)
        option("cycle");
    return s;
}

// Everything stays on one line, and every non-empty option is written, defaults included.
// IncrementBy "1" thus still gives " INCREMENT BY 1". OWNED BY always comes last.
std::string TGnrData::PostgreSQLDef() const {
    std::string s = "CREATE " + std::string(Temporary ? "TEMPORARY " : "") + "SEQUENCE " + ObjFullName();
    auto option = [&s](const char *aWord, const std::string &aValue) {
        if (!aValue.empty())
            s += aWord + aValue;
    };
    option(" INCREMENT BY ", IncrementBy);
    option(" MINVALUE ", MinValue);
    option(" MAXVALUE ", fMaxValue);
    option(" START WITH ", StartWith);
    option(" CACHE ", fCache);
    if (Cycle)
        s += " CYCLE";
    option(" OWNED BY ", OwnedBy);
    return s;
}

// Every server other than Oracle and PostgreSQL falls to the plain generator text, which carries
// only the quoted name.
std::string TGnrData::Def() const {
    switch (DatabaseType()) {
    case dbOracle:
        return OracleDef();
    case dbPostgreSQL:
        return PostgreSQLDef();
    default:
        // Firebird keeps neither start value nor step in the generator text.
        return "CREATE GENERATOR " + QuoteIdent(ObjName());
    }
}

// Firebird 1.x and later get DROP GENERATOR. Earlier InterBase gets a caption comment and a DELETE
// on the system table, with the name written as a string literal. Servers other than InterBase,
// Oracle and PostgreSQL get empty text.
std::string TGnrData::DropDef() const {
    switch (DatabaseType()) {
    case dbInterBase:
        if (ServerVersion() >= st_FireBird_1x)
            return "DROP GENERATOR " + QuoteIdent(ObjName());
        // InterBase before Firebird has no DROP GENERATOR.
        return "/* Drop generator: " + QuoteIdent(ObjName()) + " */" + sLineBreak +
               "DELETE FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = " +
               QuoteStrLiteral(ObjName(), dbInterBase);
    case dbOracle:
    case dbPostgreSQL:
        return "DROP SEQUENCE " + ObjFullName();
    default:
        return "";
    }
}

// The fields are inserted verbatim. For example, StartWith "1", IncrementBy "1" and cache "20"
// give "(START WITH 1, INCREMENT BY 1, CACHE 20)".
std::string TGnrData::ParamDef() const {
    if (DatabaseType() != dbDB2)
        return "";
    return "(START WITH " + StartWith + ", " + "INCREMENT BY " + IncrementBy + ", " + "CACHE " + fCache + ")";
}

// ------------------------------------------------------------ compare steps

void CreateGenerators(TDBComparer *c) {
    TObjs *master = c->MObjs();
    TCustomSQLExec *exec = c->SQLExec();
    // The caption reaches the script only when section.Open() is called, so a run that creates
    // nothing adds no caption.
    TScriptSection section(exec, SectionCaption(c->DatabaseType, "Create"));
    for (int i = 0; i < master->Gnr.Count(); ++i) {
        TGnrData *g = GeneratorAt(master->Gnr, i);
        // Paired generators are left to AlterGenerators. A generator already created as a
        // dependency of an earlier object is not written twice.
        if (g->CompExclude || g->RefObj || g->GetObjCreated())
            continue;
        section.Open();
        exec->Add(g->CreateDef(), stStatement, g->ObjName(), dboGenerator, odbCreate);
        // Marking it created keeps later dependency walks from adding the same CREATE again.
        g->SetObjCreated(true);
        if (DescriptionsCompared(c) && !g->Description.empty())
            exec->AddDescription(g);
    }
}

namespace {
// One ALTER SEQUENCE statement per option in which the master differs.
void AlterSequence(TDBComparer *c, TGnrData *m, TGnrData *t) {
    // Each differing option becomes its own statement. The step and the upper bound are compared
    // only when the master has a value, so an empty master bound never changes the target's.
    // Minimum and start value are not compared.
    auto alter = [&](const std::string &aTail) {
        c->SQLExec()->Add("ALTER SEQUENCE " + m->ObjFullName() + aTail, stStatement, m->ObjName(),
                          dboGenerator, odbAlter);
    };
    if (!m->IncrementBy.empty() && m->IncrementBy != t->IncrementBy)
        alter(" increment by " + m->IncrementBy);
    if (!m->GetMaxValue().empty() && m->GetMaxValue() != t->GetMaxValue())
        alter(" maxvalue " + m->GetMaxValue());
    if (m->Cycle != t->Cycle)
        alter(m->Cycle ? " cycle" : " nocycle");
    if (m->Order != t->Order)
        alter(m->Order ? " order" : " noorder");
    // Nocache is written only when the target still has a cache. Otherwise a non-empty master size
    // that differs is set, for example " cache 50" against a target cache of "20".
    if (m->GetNoCache() && !t->GetNoCache())
        alter(" nocache");
    else if (!m->GetCache().empty() && m->GetCache() != t->GetCache())
        alter(" cache " + m->GetCache());
}
} // namespace

void AlterGenerators(TDBComparer *c) {
    TObjs *master = c->MObjs();
    for (int i = 0; i < master->Gnr.Count(); ++i) {
        TGnrData *m = GeneratorAt(master->Gnr, i);
        // RefObj is the paired target generator. Unpaired master generators are skipped here
        // because CreateGenerators writes them.
        auto *t = static_cast<TGnrData *>(m->RefObj);
        if (!t || m->CompExclude)
            continue;
        // Firebird generators have no options to alter, so only their description can change.
        if (HasSequences(c->DatabaseType))
            AlterSequence(c, m, t);
        if (DescriptionsCompared(c) && m->Description != t->Description)
            c->SQLExec()->AddDescription(m);
    }
}

void DropGenerators(TDBComparer *c) {
    DropSurplusObjs(c, c->TgtObjs()->Gnr, SectionCaption(c->DatabaseType, "Drop"));
}
