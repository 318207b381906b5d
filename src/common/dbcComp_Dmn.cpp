/*
 * Builds the create and drop SQL for domains and user-defined types on several servers, and runs
 * the three domain compare steps. TDmnData keeps its type in an owned TFldData record and picks
 * the SQL dialect in Def and DropDef from DatabaseType. TPGTypeOptions supplies the option text of
 * PostgreSQL base and composite types, and TCnvData renders PostgreSQL conversions. CreateDomains,
 * AlterDomains and DropDomains walk the master and target domain lists and append statements to
 * the comparer's SQL executor, pairing each risky statement with a warning in WrnScript. On
 * InterBase, TIBDomainAlter chooses by server version between ALTER DOMAIN and direct updates of
 * RDB$FIELDS, and DropDomains recreates the views that depend on dropped domains.
 */
#include "dbcComp_Dmn.h"

#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
const std::string CRLF = sLineBreak;
} // namespace

// ========================================================= TPGTypeOptions

std::string TPGTypeOptions::Def() const {
    // A composite type renders only its attributes, each through its own Def and separated by a
    // comma and a line break, so the base-type options below are ignored.
    if (IsComposite()) {
        std::string attrs;
        for (int i = 0; i < Flds.Count(); ++i)
            attrs += (i ? "," + CRLF : std::string()) + Flds.ObjectAs<TDbObj>(i)->Def();
        return " AS (" + attrs + ")";
    }
    std::string opts;
    // Empty values are skipped, so an option that is not set is left out, and only options after
    // the first get a separator. For example, Input "f_in" and Output "f_out" with all other
    // options empty give "INPUT = f_in,<line break>OUTPUT = f_out".
    auto add = [&opts](const std::string &aName, const std::string &aValue) {
        if (!aValue.empty())
            opts += (opts.empty() ? "" : "," + CRLF) + aName + " = " + aValue;
    };
    add("INPUT", Input);
    add("OUTPUT", Output);
    add("RECEIVE", Receive);
    add("SEND", Send);
    add("ANALYZE", Analyze);
    // The default of -1 leaves INTERNALLENGTH out; 0 and above are printed.
    add("INTERNALLENGTH", InternalLength >= 0 ? IntToStr(InternalLength) : std::string());
    // PASSEDBYVALUE takes no value, so it bypasses add but follows the same separator rule.
    if (PassedByValue)
        opts += (opts.empty() ? "" : "," + CRLF) + std::string("PASSEDBYVALUE");
    add("ALIGNMENT", LowerCase(DBFieldTypeName(Alignment)));
    add("STORAGE", Storage);
    add("DEFAULT", Default);
    add("ELEMENT", Element);
    // The delimiter is quoted only when it is set, so an empty one stays empty and add leaves it
    // out.
    add("DELIMITER", Delimiter.empty() ? Delimiter : QuoteStrLiteral(Delimiter, dbPostgreSQL));
    // With no options set, the result is " ()".
    return " (" + opts + ")";
}

// =============================================================== TDmnData

TDmnData::TDmnData(TCustomObjs *aObjs)
    : TDbObj(aObjs), fData(std::make_unique<TFldData>(aObjs)),
      TypeDirective(std::make_unique<TTypeDirective>()), PGOptions(std::make_unique<TPGTypeOptions>()) {
    ObjType = dboDomain;
    // The type record points back at its domain.
    fData->OwnObj = this;
}

TDmnData::~TDmnData() = default;

void TDmnData::SetDomainName(const std::string &aName) {
    SetObjName(aName);
    // Keeps the type record's SysName equal to the domain name.
    fData->SysName = aName;
}

// On SQL Server and Sybase ASE, the text is the base type name followed by the record's
// nullability. Other servers use the record's own type text.
std::string TDmnData::TypeDef() const {
    if (DatabaseType() == dbMSSQL || DatabaseType() == dbSybaseASE)
        return SysDataType + (fData->Nullable ? " NULL" : " NOT NULL");
    return fData->TypeDef();
}

// InterBase puts " AS " before the type, and PostgreSQL schema-qualifies the name when a schema is
// set. Because the name is passed in, TakeOverFromTempDomain can reuse this text for its temporary
// domain.
std::string TDmnData::DefAs(const std::string &aName) const {
    switch (DatabaseType()) {
    case dbInterBase:
        return "CREATE DOMAIN " + QuoteIdent(aName) + " AS " + fData->Def();
    case dbPostgreSQL:
        return "CREATE DOMAIN " +
               SchemaQualifiedName(Schema().empty() ? "" : QuoteIdent(Schema()), QuoteIdent(aName)) + " " +
               fData->Def();
    default:
        return "CREATE DOMAIN " + QuoteIdent(aName) + " " + fData->Def();
    }
}

std::string TDmnData::Def() const {
    switch (DatabaseType()) {
    case dbMSSQL:
    case dbSybaseASE:
        return MSSQLDef();
    case dbOracle:
        return OracleDef();
    case dbPostgreSQL:
        // A non-empty PGType marks a base or composite type rather than a plain domain.
        if (!PGOptions->PGType.empty())
            return "CREATE TYPE " + ObjFullName() + PGOptions->Def();
        return DefAs(ObjName());
    default:
        return DefAs(ObjName());
    }
}

// There are three forms. A MSSQLType gives CREATE TYPE ... FROM with the record's type. An XML
// schema collection is created from Body. Anything else goes through sp_addtype with the name,
// base type and nullability as N-prefixed literals.
std::string TDmnData::MSSQLDef() const {
    if (MSSQLType)
        return "CREATE TYPE " + (Schema().empty() ? std::string() : QuoteIdent(Schema()) + ".") +
               QuoteIdent(ObjName()) + " FROM " + fData->TypeDef();
    if (XmlSchemaCollection())
        return "CREATE " + SysDataType + " " + ObjFullName() + " AS N" +
               QuoteStrLiteral(Body, DatabaseType());
    return "EXEC sp_addtype N" + QuoteStrLiteral(ObjName(), DatabaseType()) + ", N" +
           QuoteStrLiteral(SysDataType, DatabaseType()) + ", N" +
           QuoteStrLiteral(fData->Nullable ? "NULL" : "NOT NULL", DatabaseType());
}

std::string TDmnData::OracleDef() const {
    // Every entry starts on a new line indented by two spaces, and entries after the first are
    // preceded by a comma.
    auto list = [](const TStringList &l) {
        std::string s;
        for (int i = 0; i < l.Count(); ++i)
            s += (i ? "," + CRLF : CRLF) + "  " + l.ObjectAs<TDbObj>(i)->Def();
        return s;
    };
    std::string members = list(OracleObjFlds);
    // Member procedures join the attribute list with one comma. Since list starts each entry with
    // a line break, every member still lands on its own line.
    if (!MemberPrcs.IsEmpty())
        members += "," + list(MemberPrcs);
    std::string s = "CREATE OR REPLACE TYPE " + ObjFullName();
    if (!OID.empty())
        s += " OID '" + OID + "'";
    // VARRAY and TABLE forms take their element type from fData. Any other kind is an object type,
    // or a subtype when UnderType is set, built from the members.
    switch (OracleType) {
    case odVArray:
        s += " AS VARRAY(" + IntToStr(OracleVArray) + ") OF " + fData->TypeDef();
        break;
    case odAsTable:
        s += " AS TABLE OF " + fData->TypeDef();
        break;
    case odIsTable:
        s += " IS TABLE OF " + fData->TypeDef();
        break;
    default:
        s += UnderType.empty() ? " AS OBJECT (" : " UNDER " + UnderType + " (";
        s += members + CRLF + ")";
        break;
    }
    // The type directive follows the body in every form.
    s += TypeDirective->Def();
    // Each attribute becomes a separate ALTER TYPE statement after a "/" separator line. When
    // AttrCascade is set, CASCADE is added to each of them.
    for (int i = 0; i < Attribute.Count(); ++i)
        s += CRLF + "/" + CRLF + "ALTER TYPE " + ObjFullName() + " ADD ATTRIBYTE (" +
             Attribute.ObjectAs<TDbObj>(i)->Def() + ")" + (AttrCascade ? " CASCADE" : "");
    return s;
}

std::string TDmnData::DropDef() const {
    switch (DatabaseType()) {
    case dbSybaseASE:
        return "exec sp_droptype " + QuoteStrLiteral(ObjName(), DatabaseType());
    case dbMSSQL:
        // Without an owning collection the version cannot be read, so the drop falls through to
        // the DROP TYPE forms.
        if (Objs && Objs->MSSQLServerOptions->SQLServerVersion == st_MSSQL2000)
            return "exec sp_droptype " + QuoteStrLiteral(ObjName(), DatabaseType());
        return XmlSchemaCollection() ? "DROP " + SysDataType + " " + ObjFullName()
                                     : "DROP TYPE " + ObjFullName();
    case dbOracle:
        return "DROP TYPE " + ObjFullName();
    case dbPostgreSQL:
        // A PostgreSQL plain domain is dropped as a domain, and a base or composite type as a
        // type.
        return (PGOptions->PGType.empty() ? "DROP DOMAIN " : "DROP TYPE ") + ObjFullName();
    default:
        return TDbObj::DropDef();
    }
}

// Domains that this domain uses are created first. Each link is then deactivated so that the same
// dependency is not created twice. Self-links and users that are not domains are skipped.
void TDmnData::DoBeforeCreate() {
    TDbObj::DoBeforeCreate();
    for (int i = 0; i < UseOf.Count(); ++i) {
        TDependObj *link = DependAt(UseOf, i);
        if (link->Active && link->Obj && link->Obj != this && link->Obj->ObjType == dboDomain) {
            link->Obj->CreateDependDef();
            link->Active = false;
        }
    }
}

// Objects that use this domain and are already created are dropped first. Domains and views are
// dropped through DropDependDef and their links deactivated. Table columns are looked up in the
// target and dropped through their own DoBeforeDrop, and field users are handled directly.
void TDmnData::DoBeforeDrop() {
    TDbObj::DoBeforeDrop();
    // Without an owning collection there is no target, so table columns are not looked up.
    TObjs *target = Objs ? static_cast<TObjs *>(Objs->ObjsTarget()) : nullptr;
    for (int i = 0; i < UseIn.Count(); ++i) {
        TDependObj *link = DependAt(UseIn, i);
        TDbObj *O = link->Obj;
        if (!link->Active || !O || O == this || !O->GetObjCreated())
            continue;
        if (O->ObjType == dboDomain || O->ObjType == dboView) {
            O->DropDependDef();
            link->Active = false;
        } else if (O->ObjType == dboTable && !link->ObjField.empty()) {
            // The columns of the table that are based on this domain.
            if (TDbObj *column = target ? target->GetTableField(O->ObjName(), link->ObjField) : nullptr)
                column->DoBeforeDrop();
        } else if (O->ObjType == dboField)
            O->DoBeforeDrop();
    }
}

// =============================================================== TCnvData

std::string TCnvData::Def() const {
    // The schema and name are quoted, but ConvFunc is appended after the quoted schema and a dot
    // exactly as stored.
    return std::string("CREATE ") + (DefConv ? "DEFAULT " : "") + "CONVERSION " + QuoteIdent(Schema()) + "." +
           QuoteIdent(ObjName()) + " FOR " + ForSource + " TO " + ToDest + " FROM " + QuoteIdent(Schema()) +
           "." + ConvFunc;
}

std::string TCnvData::DropDef() const {
    return "DROP CONVERSION " + QuoteIdent(Schema()) + "." + QuoteIdent(ObjName());
}

// ========================================================== compare steps

namespace {
TDmnData *DomainAt(const TStringList &aList, int i) {
    return aList.ObjectAs<TDmnData>(i);
}

bool IsDateTime(TDBFieldType t) {
    return t == iftDate || t == iftTime || t == iftTimeStamp;
}
bool IsExactNumeric(TDBFieldType t) {
    return t == iftNumeric || t == iftDecimal;
}
bool IsStringType(TDBFieldType t) {
    return t == iftVarchar || t == iftChar || t == iftCstring;
}

// Anything that is neither a date nor a time maps to the timestamp code, so callers pass only date
// and time types.
int IbTypeCodeOfDateTime(TDBFieldType t) {
    return t == iftDate ? ibtDate : t == iftTime ? ibtTime : ibtTimeStamp;
}

// A name in single quotes, its own quotes doubled, for the WHERE clause of a
// system-table update.
std::string Literal(const std::string &aName) {
    return QuoteStrLiteral(aName, dbInterBase);
}

// A fixed name used only within TakeOverFromTempDomain, which drops it again after use.
const std::string TempDomain = "ZOR$TEMP";

// The alter of one Firebird domain: M the master domain, T its counterpart.
class TIBDomainAlter {
public:
    // name is the quoted form used in SQL text, while stored is the raw name used in system-table
    // WHERE literals. The server version and compare options are read once per domain.
    TIBDomainAlter(TDBComparer *c, TDmnData *M, TDmnData *T)
        : c(c), M(M), T(T), m(*M->fData), t(*T->fData), V(c->ServerVersion()), opts(*c->CompareOptions()),
          name(c->QuoteIdent(M->ObjName())), stored(M->ObjName()) {}

    // Type and length changes run first, so the later steps compare against the master's new type.
    // Each later step runs only for a property that actually differs.
    void Run() {
        TypeAndLength();
        if (opts.FldCharsetCompare) {
            if (m.CharSet != t.CharSet)
                CharSetUpdate();
            if (m.Collation != t.Collation)
                CollationUpdate();
        }
        BlobDifferences();
        if (m.CheckDef != t.CheckDef)
            CheckAlter();
        if (m.GetDefValue() != t.GetDefValue())
            DefaultAlter();
        if (m.Nullable != t.Nullable)
            NullableAlter();
    }

private:
    TDBComparer *c;
    TDmnData *M, *T;
    TFldData &m, &t;
    TIBSQLServerVersionType V;
    TIBCompareOptions &opts;
    std::string name, stored;

    // Every statement is tagged with the master domain's name as an alter. The statement is
    // returned so that Warn can attach a warning to it.
    TStatement *Add(const std::string &aText) {
        return c->SQLExec()->Add(aText, stStatement, M->ObjName(), dboDomain, odbAlter);
    }
    void Comment(const std::string &aText) { c->SQLExec()->AddComment(M->GenComment(aText)); }
    // The warning goes with the statement just added (none when there is none).
    void Warn(const std::string &aText, TStatement *st) { c->WrnScript.AddObject(aText, st); }
    std::string WhereStored() const { return CRLF + "where Rdb$Field_Name=" + Literal(stored); }

    void TypeAndLength() {
        // A pure length change is one where both sides have the same string type and only the
        // character length differs.
        const bool pureLengthChange =
            m.CharLength != t.CharLength && IsStringType(m.FieldType) && t.FieldType == m.FieldType;
        // Before InterBase 6, length changes always update the system table directly. Later
        // servers use ALTER DOMAIN TYPE when the length grows or conversion is not allowed, and
        // otherwise the direct update. For example, master VARCHAR(10) against target VARCHAR(20)
        // with conversion allowed takes LengthUpdate, while VARCHAR(30) against VARCHAR(20) takes
        // TypeStep.
        if (pureLengthChange) {
            // Objects that depend on the target domain are dropped before its type changes.
            T->DoBeforeDrop();
            if (V < st_InterBase_6x)
                LengthUpdate();
            else if (m.CharLength >= t.CharLength || !opts.AllowDataTypeConversion)
                TypeStep();
            else
                LengthUpdate();
        } else if (M->TypeDef() != T->TypeDef()) {
            T->DoBeforeDrop();
            if (V < st_InterBase_6x)
                OldServerConversion();
            else
                TypeStep();
        }
    }

    // Blob-to-blob differences are left to BlobDifferences.
    void TypeStep() {
        if (m.FieldType == iftBlob && t.FieldType == iftBlob)
            return;
        T->DoBeforeDrop();
        if (M->TypeDef() != T->TypeDef()) {
            // CHARACTER SET is appended only when charsets are compared, the charset or collation
            // differs, and the master names a charset.
            std::string s = "ALTER DOMAIN " + name + " TYPE " + m.FieldTypeDef();
            if (opts.FldCharsetCompare && (m.CharSet != t.CharSet || m.Collation != t.Collation) &&
                !m.CharSet.empty())
                s += " CHARACTER SET " + m.CharSet;
            Warn("Domain " + name + ": DataType conversion " + T->TypeDef() + " -> " + m.FieldTypeDef(),
                 Add(s));
        }
        if (opts.FldCharsetCompare) {
            if (m.CharSet != t.CharSet)
                CharSetUpdate();
            if (m.Collation != t.Collation)
                CollationUpdate();
        }
    }

    // Skipped on Firebird 3.0 and later, or when conversion is not allowed. The update writes both
    // the byte length and the character length.
    void LengthUpdate() {
        if (V >= st_Firebird_30 || !opts.AllowDataTypeConversion)
            return;
        TStatement *st = Add("UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=" + IntToStr(m.FieldLength) + ", " +
                             "RDB$CHARACTER_LENGTH=" + IntToStr(m.CharLength) + CRLF +
                             "  WHERE RDB$FIELD_NAME=" + Literal(stored));
        Warn("Domain " + name + ": character length alter", st);
    }

    void CharSetUpdate() {
        if (V >= st_Firebird_30)
            return;
        TStatement *st = nullptr;
        // An empty master charset clears the ID unless the target's is NONE. A named master
        // charset other than NONE is looked up by name. Any other case adds no statement, for
        // example an empty master against a target of NONE.
        if (m.CharSet.empty() && t.CharSet != "NONE")
            st = Add("Update Rdb$Fields set Rdb$Character_Set_ID = NULL" + WhereStored());
        else if (!m.CharSet.empty() && m.CharSet != "NONE")
            st = Add("Update Rdb$Fields set Rdb$Character_Set_ID =" + CRLF +
                     "(Select C.Rdb$Character_Set_ID from Rdb$Character_Sets C" + CRLF +
                     "where C.Rdb$Character_Set_Name=" + Literal(m.CharSet) + ")" + WhereStored());
        Warn("Domain " + name + ": CharSet difference", st);
    }

    void CollationUpdate() {
        if (V >= st_Firebird_30)
            return;
        TStatement *st;
        // A master collation is looked up by name; otherwise the collation ID is set to NULL.
        if (!m.Collation.empty())
            st = Add("Update Rdb$Fields set Rdb$Collation_ID =" + CRLF +
                     "(Select C.Rdb$Collation_ID from Rdb$Collations C" + CRLF +
                     "where C.Rdb$Collation_Name=" + Literal(m.Collation) + ")" + WhereStored());
        else
            st = Add("Update Rdb$Fields set Rdb$Collation_ID = NULL" + CRLF +
                     "where Rdb$Field_Name = " + Literal(stored));
        Warn("Domain " + name + ": Collation difference", st);
    }

    void BlobDifferences() {
        // Only a pair of blobs is compared here.
        if (m.FieldType != iftBlob || t.FieldType != iftBlob)
            return;
        if (m.BlobSubType != t.BlobSubType)
            Warn(
                "Domain " + name + ": Blob SUB_TYPE difference",
                Add("Update Rdb$Fields set RDB$FIELD_SUB_TYPE = " + IntToStr(m.BlobSubType) + WhereStored()));
        if (m.BlobSegSize != t.BlobSegSize)
            Warn(
                "Domain " + name + ": Blob SEGMENT SIZE difference",
                Add("Update Rdb$Fields set RDB$SEGMENT_LENGTH = " + IntToStr(m.BlobSegSize) + WhereStored()));
    }

    // Servers before InterBase 6 cannot alter a domain's type: the system
    // table is updated where the stored form allows it.
    void OldServerConversion() {
        const std::string where = CRLF + "  WHERE RDB$FIELD_NAME = " + Literal(stored);
        // Date and time types are switched only in dialect 3, by writing the master's type code.
        if (IsDateTime(m.FieldType) && IsDateTime(t.FieldType) && c->IBServerOptions->SQLDialect == 3)
            Warn("Domain " + name + ": Date/Time/TimeStamp conversion",
                 Add("UPDATE RDB$FIELDS SET RDB$FIELD_TYPE=" + IntToStr(IbTypeCodeOfDateTime(m.FieldType)) +
                     where));
        // Scale and precision are only rewritten between NUMERIC and DECIMAL.
        if (!IsExactNumeric(m.FieldType) || !IsExactNumeric(t.FieldType))
            return;
        if (m.Scale != t.Scale) {
            Comment("Alter Domain: " + name + " - scale conversion");
            Warn("Domain " + name + ": Scale conversion",
                 Add("UPDATE RDB$FIELDS SET RDB$FIELD_SCALE = " + IntToStr(-m.Scale) + where));
        }
        if (m.Precision != t.Precision) {
            Comment("Alter Domain: " + name + " - precision conversion");
            Warn("Domain " + name + ": Precision conversion",
                 Add("UPDATE RDB$FIELDS SET RDB$FIELD_PRECISION = " + IntToStr(m.Precision) + where));
        }
    }

    // Old servers take a new check or default over from a temporary domain
    // created with the master's definition.
    void TakeOverFromTempDomain(const std::string &aSourceColumn, const std::string &aValueColumn,
                                const std::string &aWarning) {
        // The temporary domain is created with the master's definition. Its source and compiled
        // columns are copied into this domain's row, and only then is it dropped, because the
        // update reads its row.
        Add(M->DefAs(TempDomain));
        TStatement *st =
            Add("Update RDB$Fields set " + aSourceColumn + " =" + CRLF + "(Select " + aSourceColumn +
                " from Rdb$Fields where Rdb$Field_Name='" + TempDomain + "')," + CRLF + aValueColumn + " =" +
                CRLF + "(Select " + aValueColumn + " from Rdb$Fields where Rdb$Field_Name='" + TempDomain +
                "')" + CRLF + "where RDB$FIELD_NAME=" + Literal(stored));
        Warn("Domain " + name + ": " + aWarning, st);
        Add("DROP DOMAIN " + TempDomain);
    }

    // From InterBase 6, the target's check is dropped before the master's check is added as
    // stored. An empty master check therefore only drops.
    void CheckAlter() {
        if (V < st_InterBase_6x) {
            Comment("Alter Domain: " + name + " - Check(...)");
            TakeOverFromTempDomain("Rdb$Validation_Source", "Rdb$Validation_BLR", "check expression alter");
            return;
        }
        Comment("Alter Domain: " + name + " - Check(...)");
        if (!t.CheckDef.empty())
            Add("ALTER DOMAIN " + name + " DROP CONSTRAINT");
        if (!m.CheckDef.empty())
            Add("ALTER DOMAIN " + name + " ADD CHECK" + m.CheckDef);
    }

    void DefaultAlter() {
        if (V < st_InterBase_6x) {
            TakeOverFromTempDomain("Rdb$Default_Source", "Rdb$Default_Value", "Default-value alter");
            return;
        }
        const std::string def = m.GetDefValue();
        // An empty master default drops the target's default.
        Add("ALTER DOMAIN " + name + (def.empty() ? " DROP DEFAULT" : " SET DEFAULT " + def));
    }

    void NullableAlter() {
        // Firebird 3.0 and later alter nullability directly. Older servers write Rdb$Null_Flag,
        // but only when conversion is allowed.
        if (V >= st_Firebird_30) {
            Add("ALTER DOMAIN " + name + (m.Nullable ? " DROP NOT NULL" : " SET NOT NULL"));
            return;
        }
        if (!opts.AllowDataTypeConversion)
            return;
        TStatement *st =
            Add("Update Rdb$Fields set Rdb$Null_Flag = " + std::string(m.Nullable ? "NULL" : "1") +
                WhereStored());
        Warn("Convert: Domain " + name + ": Nullable difference", st);
    }
};

// For PostgreSQL, only the check is altered. An empty master check emits DROP CONSTRAINT;
// otherwise the master's check is added.
void PGCheckAlter(TDBComparer *c, TDmnData *M, TDmnData *T) {
    const std::string &check = M->fData->CheckDef;
    if (check == T->fData->CheckDef)
        return;
    const std::string full = M->ObjFullName();
    TStatement *st = c->SQLExec()->Add("ALTER DOMAIN " + full +
                                           (check.empty() ? " DROP CONSTRAINT" : " ADD CHECK" + check),
                                       stStatement, M->ObjName(), dboDomain, odbAlter);
    c->WrnScript.AddObject("Domain " + full + ": Alter constraint", st);
}

std::string CreateCaption(TDatabaseType dt) {
    // Sybase ASE and every other server get the domain caption.
    return dt == dbMSSQL    ? "/* Create User datatypes... */"
           : dt == dbOracle ? "/* Create types... */"
                            : "/* Create Domains... */";
}

std::string DropCaption(TDatabaseType dt) {
    return dt == dbMSSQL    ? "/* Drop user datatypes... */"
           : dt == dbOracle ? "/* Drop types... */"
                            : "/* Drop domains... */";
}

// The view a dependency link leads to: the view itself or the view of a column.
TDbObj *ViewOfUser(TDbObj *O) {
    // Users that are neither views nor view columns give nullptr.
    if (!O)
        return nullptr;
    if (O->ObjType == dboView)
        return O;
    if (O->ObjType == dboField && O->GetOwnerObj() && O->GetOwnerObj()->ObjType == dboView)
        return O->GetOwnerObj();
    return nullptr;
}

bool ViewHasColumnOfDomain(TDbObj *aView, const std::string &aDomain) {
    TStringList *fields = aView->GetFieldList();
    if (!fields)
        return false;
    for (int i = 0; i < fields->Count(); ++i) {
        // The dynamic_cast skips entries that are not field records, and domain names are matched
        // by exact string compare.
        auto *f = dynamic_cast<TFldData *>(fields->ObjectAs<TDbObj>(i));
        if (f && f->DomainName == aDomain)
            return true;
    }
    return false;
}

// Marks for recreation the target views that use a surplus domain and that
// the master also has.
void MarkViewsOfSurplusDomains(TDBComparer *c) {
    TObjs *target = c->TgtObjs();
    TObjs *master = c->MObjs();
    auto mark = [master](TDbObj *view) {
        if (view && master->GetView(view->ObjName()))
            view->SetReCreate(true);
    };
    for (int i = 0; i < target->Dmn.Count(); ++i) {
        TDmnData *d = DomainAt(target->Dmn, i);
        if (!IsSurplus(d))
            continue;
        for (int k = 0; k < d->UseIn.Count(); ++k)
            mark(ViewOfUser(DependAt(d->UseIn, k)->Obj));
        for (int v = 0; v < target->Viw.Count(); ++v)
            if (ViewHasColumnOfDomain(target->Viw.ObjectAs<TDbObj>(v), d->ObjName()))
                mark(target->Viw.ObjectAs<TDbObj>(v));
    }
}
} // namespace

// Domains that are excluded, paired with a target domain, or already created are skipped, and the
// section is opened only for a domain that is created.
void CreateDomains(TDBComparer *c) {
    TObjs *master = c->MObjs();
    if (!master)
        return;
    TScriptSection section(c->SQLExec(), CreateCaption(c->DatabaseType), false);
    for (int i = 0; i < master->Dmn.Count(); ++i) {
        TDmnData *d = DomainAt(master->Dmn, i);
        if (d->CompExclude || d->RefObj || d->GetObjCreated())
            continue;
        section.Open();
        d->CreateDependDef();
        if (c->CompareObjects.Contains(coDescription) && !d->Description.empty())
            c->SQLExec()->AddDescription(d);
    }
}

// Only paired domains are altered. InterBase gets the full alter, PostgreSQL only the check, and
// every other server only the description.
void AlterDomains(TDBComparer *c) {
    TObjs *master = c->MObjs();
    if (!master)
        return;
    for (int i = 0; i < master->Dmn.Count(); ++i) {
        TDmnData *M = DomainAt(master->Dmn, i);
        auto *T = dynamic_cast<TDmnData *>(M->RefObj);
        if (M->CompExclude || !T)
            continue;
        if (c->DatabaseType == dbInterBase)
            TIBDomainAlter(c, M, T).Run();
        else if (c->DatabaseType == dbPostgreSQL)
            PGCheckAlter(c, M, T);
        if (c->CompareObjects.Contains(coDescription) && M->Description != T->Description)
            c->SQLExec()->AddDescription(M);
    }
}

void DropDomains(TDBComparer *c) {
    TObjs *target = c->TgtObjs();
    if (!target || !c->MObjs())
        return;
    // Views are marked before the domains are dropped, so the loop after the drops can find them.
    MarkViewsOfSurplusDomains(c);
    {
        // The inner block limits this section to the domain drops, so the view recreation below
        // falls outside it.
        TScriptSection section(c->SQLExec(), DropCaption(c->DatabaseType), false);
        for (int i = 0; i < target->Dmn.Count(); ++i) {
            TDmnData *d = DomainAt(target->Dmn, i);
            if (!IsSurplus(d))
                continue;
            section.Open();
            d->DropDependDef();
        }
    }
    // Each marked view is dropped and its master view created. Copying CurrentDefinition and
    // clearing both marks keeps the views from being recreated again.
    for (int v = 0; v < target->Viw.Count(); ++v) {
        TDbObj *view = target->Viw.ObjectAs<TDbObj>(v);
        if (!view->GetReCreate())
            continue;
        view->DropDependDef();
        if (TDbObj *masterView = view->RefObj) {
            masterView->CreateDependDef();
            view->CurrentDefinition = masterView->CurrentDefinition;
            masterView->SetReCreate(false);
        }
        view->SetReCreate(false);
    }
}
