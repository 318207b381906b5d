/*
 * Decides how each master table column maps onto its target namesake, and writes the script steps
 * that add it or alter it in place. FieldConversion looks through domains and judges NUMERIC and
 * DECIMAL by their storage type to classify a type change as same, safe or unsafe.
 * AlterTableFields builds a TColumnAlter for each column pair whose definitions differ. Its Run
 * settles the type first, then, unless a computed column was dropped and added again, the
 * collation, blob sub type and segment, nullability, default and domain switch. Statements go
 * through the comparer's SQL executor, system-table updates are logged in its warning script, and
 * dependent views are flagged for recreation.
 */
#include "dbcComp_FldSteps.h"

#include <algorithm>

#include "dbcComp_Fld.h"
#include "dbcComp_Tbl.h"
#include "dbcDBComparer.h"
#include "dbcDBStructure.h"
#include "dbcSQL_Exec.h"

namespace {
// Linear search of a short list: true when t is among types, false for an empty list.
bool IsOneOf(TDBFieldType t, std::initializer_list<TDBFieldType> types) {
    return std::find(types.begin(), types.end(), t) != types.end();
}

// Only these three count as character types for length checks; BLOB is handled separately.
bool IsStringType(TDBFieldType t) {
    return IsOneOf(t, {iftVarchar, iftChar, iftCstring});
}
bool IsExactNumeric(TDBFieldType t) {
    return t == iftNumeric || t == iftDecimal;
}
bool IsFloating(TDBFieldType t) {
    return IsOneOf(t, {iftFloat, iftDoublePrecision, iftDouble});
}

// NUMERIC and DECIMAL are judged by the integer or float type that stores them.
TDBFieldType StorageType(const TFldData *f) {
    return IsExactNumeric(f->FieldType) ? f->NumericFieldType : f->FieldType;
}

// The record that carries the column's type: its domain's for a domain-based
// column; nullptr when that domain cannot be found.
const TFldData *TypeRecord(const TFldData *f) {
    return f->FieldType == iftDomain ? f->DomainFldData() : f;
}

// from is the target's current storage type and to is the master's. Each source type has its own
// rule, and any type not listed answers safe. For example, SMALLINT to INTEGER is safe, INTEGER to
// SMALLINT is unsafe, and FLOAT is safe only toward DOUBLE PRECISION.
TFldConversion ConversionBetweenTypes(TDBFieldType from, TDBFieldType to) {
    // Turns a test result into the enum: true gives fcSafe, false gives fcUnsafe.
    auto unsafeUnless = [](bool safe) { return safe ? fcSafe : fcUnsafe; };
    switch (from) {
    case iftInteger:
        return unsafeUnless(!IsOneOf(to, {iftFloat, iftDoublePrecision, iftSmallInt}));
    case iftDoublePrecision:
    case iftBlob:
        return fcUnsafe;
    case iftBigInt:
        return unsafeUnless(!IsOneOf(to, {iftInteger, iftFloat, iftDoublePrecision, iftSmallInt}));
    case iftFloat:
        return unsafeUnless(to == iftDoublePrecision);
    case iftChar:
    case iftVarchar:
        return unsafeUnless(to == iftChar || to == iftVarchar);
    case iftSmallInt:
        return unsafeUnless(IsOneOf(to, {iftInteger, iftBigInt, iftFloat, iftDoublePrecision}));
    default:
        return fcSafe;
    }
}
} // namespace

// Checks run in order: differing array bounds are unsafe whatever the types. Equal type and
// storage type count as the same, except that CHAR and VARCHAR also compare lengths. There a
// longer master is safe and a shorter one unsafe, so target VARCHAR(20) against master VARCHAR(10)
// gives fcUnsafe. Anything else is judged on storage types.
TFldConversion FieldConversion(const TFldData *M, const TFldData *T) {
    const TFldData *m = TypeRecord(M), *t = TypeRecord(T);
    // A domain whose record cannot be found cannot be judged, so the callers here do not treat it
    // as unsafe.
    if (!m || !t)
        return fcSafe;
    if (m->ArrayBoundsDiff(t))
        return fcUnsafe;
    if (m->FieldType == t->FieldType && m->NumericFieldType == t->NumericFieldType) {
        if (m->FieldType != iftChar && m->FieldType != iftVarchar)
            return fcSame;
        if (m->CharLength == t->CharLength)
            return fcSame;
        return m->CharLength > t->CharLength ? fcSafe : fcUnsafe;
    }
    // The argument order matters: the target's type is the source of the conversion and the
    // master's type is its destination.
    return ConversionBetweenTypes(StorageType(t), StorageType(m));
}

namespace {
// Brings one target column T to the definition of its master namesake M.
class TColumnAlter {
public:
    // Caches what every step needs. conv is false when the server version is st_Firebird_30, even
    // with the option on, so every system-table update below is skipped there.
    TColumnAlter(TDBComparer *aComparer, TTblData *aTable, TFldData *aM, TFldData *aT)
        : c(aComparer), exec(aComparer->SQLExec()), tbl(aTable), M(aM), T(aT), table(aTable->ObjName()),
          column(aM->ObjName()), V(aComparer->ServerVersion()),
          allowOption(aComparer->CompareOptions()->AllowDataTypeConversion),
          conv(allowOption && V != st_Firebird_30) {}

    // True when the alter wrote something that asks for an empty line after
    // the step (the computed or length comment, a nullability change).
    bool Run() {
        // The rest runs only when AlterType kept the column; a column that was dropped and added
        // again already carries the master's whole definition. The type goes first and the switch
        // to a domain goes last.
        if (AlterType()) {
            AlterCollation();
            AlterBlobSubType();
            AlterBlobSegment();
            ReportDomainDifference();
            AlterNullability();
            AlterDefault();
            SwitchToDomain();
        }
        return closingLine;
    }

private:
    TDBComparer *c;
    TCustomSQLExec *exec;
    TTblData *tbl;
    TFldData *M, *T;
    // Raw names: they go unquoted into system-table literals through Lit, and quoted into DDL
    // through QI.
    const std::string table, column;
    const TIBSQLServerVersionType V;
    const bool allowOption; // the compare option AllowDataTypeConversion
    const bool conv;        // system-table conversions may be written
    // Set by the steps that write a header comment (computed, length, nullability); Run returns
    // it.
    bool closingLine = false;

    std::string QI(const std::string &s) const { return c->QuoteIdent(s); }
    static std::string Lit(const std::string &s) { return QuoteStrLiteral(s, dbInterBase); }
    // "/TABLE(COLUMN)/", the tail of every warning.
    std::string Where() const { return "/" + table + "(" + column + ")/"; }
    // The column's source field in RDB$FIELDS; aEq is "=" or " = ".
    std::string SourceFieldWhere(const std::string &aEq) const {
        // Selects the RDB$FIELDS row that is the column's source field; the subquery finds
        // RDB$FIELD_SOURCE by column and relation name. The two spellings of aEq change only the
        // whitespace of the generated text.
        return sLineBreak + std::string("  WHERE RDB$FIELD_NAME") + aEq +
               "(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS" + sLineBreak + "  WHERE RDB$FIELD_NAME" +
               aEq + Lit(column) + " AND RDB$RELATION_NAME" + aEq + Lit(table) + ")";
    }
    std::string AlterColumnType() const {
        // Built from the master's full type definition. The executed ALTER and the "not supported"
        // comments share it, so the operator sees the statement that would be needed.
        return "ALTER TABLE " + QI(table) + " ALTER COLUMN " + QI(column) + " TYPE " + M->FieldTypeDef();
    }

    // Registers the text as an alter of this column of this table. The returned statement is what
    // warnings are attached to.
    TStatement *Add(const std::string &aText) {
        return exec->Add(aText, stStatement, column, dboField, odbAlter, table);
    }
    // Comments also yield a statement, so a warning can point at a comment rather than at SQL.
    TStatement *Comment(const std::string &aText) { return exec->AddComment(M->GenComment(aText)); }
    // Every warning is tied to the statement that caused it; callers such as AlterCharSet and
    // TypeStep can pass a null statement when nothing was emitted.
    void Warn(const std::string &aText, TStatement *aStatement) { c->WrnScript.AddObject(aText, aStatement); }
    void ViewsRecreated() { tbl->SetViewsReCreateFlag(); }

    // ---------------------------------------------------------- type

    // False when the column was dropped and added again, which leaves
    // nothing more to alter.
    bool AlterType() {
        // This branch covers equal type text, either side computed, or a domain-based master. At
        // most one of the nested changes is made, checked in priority order.
        const bool mDomain = M->FieldType == iftDomain, tDomain = T->FieldType == iftDomain;
        if (M->FieldTypeDef() == T->FieldTypeDef() || M->Computed() || T->Computed() || mDomain) {
            // Both columns sit on different domains: the column is moved to the master's domain.
            if (mDomain && tDomain && M->DomainName != T->DomainName)
                ReplaceDomain();
            else if (M->Body != T->Body)
                return !ReplaceComputed();
            else if (M->CharLength != T->CharLength && !M->Computed() && IsStringType(M->FieldType) &&
                     T->FieldType == M->FieldType)
                AlterLength();
            else if (c->CompareOptions()->FldCharsetCompare && M->CharSet != T->CharSet &&
                     IsOneOf(M->FieldType, {iftVarchar, iftChar, iftBlob, iftCstring}) && conv)
                AlterCharSet();
            return true;
        }
        // Before InterBase 6 a type change is written only as a system-table conversion, and only
        // with the option on; otherwise nothing is written.
        if (V < st_InterBase_6x) {
            if (allowOption)
                SystemTableConversion();
            return true;
        }
        // A TIMESTAMP to or from floating pair goes to SystemTableConversion regardless of
        // allowOption. That function still requires conv, and conv requires the option.
        const bool timestampFloat = (M->FieldType == iftTimeStamp && IsFloating(T->FieldType)) ||
                                    (T->FieldType == iftTimeStamp && IsFloating(M->FieldType));
        // Without the option, an unsafe change gets only a warning comment; a safe one goes
        // through TypeStep.
        const bool unsafe = FieldConversion(M, T) == fcUnsafe;
        if (timestampFloat || (allowOption && unsafe))
            SystemTableConversion();
        else if (unsafe)
            Comment("WARNING:" + std::string(sLineBreak) + "Cannot perform safe conversion of " + QI(table) +
                    "." + QI(column) + " datatype from " + T->FieldTypeDef() + " to " + M->FieldTypeDef());
        else
            TypeStep();
        return true;
    }

    void ReplaceDomain() {
        // With the option, or on servers older than InterBase 6, the domain is swapped by
        // rewriting RDB$FIELD_SOURCE, and only when conv is set. Otherwise TypeStep writes ALTER
        // COLUMN TYPE. Views are flagged in every case.
        if (V < st_InterBase_6x || allowOption) {
            if (conv) {
                TStatement *st = Add("UPDATE RDB$RELATION_FIELDS SET RDB$FIELD_SOURCE=" + Lit(M->DomainName) +
                                     " WHERE RDB$FIELD_NAME=" + Lit(column) +
                                     " AND RDB$RELATION_NAME=" + Lit(table) + sLineBreak);
                Warn("DataType conversion: replace DOMAIN /" + table + " (" + column + ")/", st);
            }
        } else
            TypeStep();
        ViewsRecreated();
    }

    // A computed column holds no data: it is dropped and added again with
    // the new expression. A column that holds data is never dropped to
    // become computed; that change is left to the operator. True when the
    // column was replaced.
    bool ReplaceComputed() {
        Comment("Alter Field (Computed)...");
        closingLine = true;
        // A target that holds data and a computed master: only a warning comment. Returning false
        // lets Run go on with the existing column.
        if (M->Computed() && !T->Computed()) {
            const std::string text = "Cannot replace the data of " + QI(table) + "." + QI(column) +
                                     " by a computed expression: " + M->FieldTypeDef();
            Warn("DataType conversion: " + text + " " + Where(),
                 Comment("WARNING:" + std::string(sLineBreak) + text));
            return false;
        }
        // Clearing the master's created flag lets CreateDependDef write the column again after the
        // target is dropped.
        T->DropDependDef();
        M->SetObjCreated(false);
        M->CreateDependDef();
        ViewsRecreated();
        return true;
    }

    void AlterLength() {
        // For example, VARCHAR(10) growing to VARCHAR(40) writes "from 10 to 40".
        const std::string from = IntToStr(T->CharLength), to = IntToStr(M->CharLength);
        Comment("Alter Field (Length): from " + from + " to " + to + "...");
        closingLine = true;
        // From InterBase 6 on, TypeStep alters the length. Older servers get RDB$FIELD_LENGTH from
        // FieldLength and RDB$CHARACTER_LENGTH from CharLength, written together in one update.
        if (V >= st_InterBase_6x)
            TypeStep();
        else if (conv) {
            TStatement *st = Add("UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=" + IntToStr(M->FieldLength) + ", " +
                                 "RDB$CHARACTER_LENGTH=" + to + sLineBreak +
                                 "  WHERE RDB$FIELD_NAME=(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS" +
                                 sLineBreak + "  WHERE RDB$RELATION_NAME=" + Lit(table) +
                                 " AND  RDB$FIELD_NAME=" + Lit(column) + ")" + sLineBreak);
            Warn("DataType conversion: field LENGTH change " + Where() + " from " + from + " to " + to, st);
        }
        ViewsRecreated();
    }

    void AlterCharSet() {
        TStatement *st = nullptr;
        // An empty or NONE master charset clears the character set id, and a named one is looked
        // up by name. When the master has no charset and the target is NONE, no statement is
        // written and the warning gets a null statement.
        if ((M->CharSet.empty() || M->CharSet == "NONE") && T->CharSet != "NONE") {
            T->DoBeforeDrop();
            st = Add("UPDATE RDB$FIELDS SET RDB$Character_Set_ID = NULL" + std::string(sLineBreak) +
                     "  WHERE RDB$FIELD_NAME=(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS" + sLineBreak +
                     "  WHERE RDB$RELATION_NAME=" + Lit(table) + " and RDB$FIELD_NAME=" + Lit(column) + ")" +
                     sLineBreak);
        } else if (!M->CharSet.empty() && M->CharSet != "NONE") {
            T->DoBeforeDrop();
            st = Add("UPDATE RDB$FIELDS SET RDB$Character_Set_ID =" + std::string(sLineBreak) +
                     "(Select C.Rdb$Character_Set_ID from Rdb$Character_Sets C" + sLineBreak +
                     "where C.Rdb$Character_Set_Name=" + Lit(M->CharSet) + ")" + SourceFieldWhere("=") +
                     sLineBreak);
        }
        Warn("DataType conversion: Charset difference " + Where(), st);
        ViewsRecreated();
    }

    // True for a plain BLOB or for a domain whose type is BLOB.
    static bool IsBlobColumn(const TFldData *f) {
        const TFldData *r = TypeRecord(f);
        return f->FieldType == iftBlob || (r && r->FieldType == iftBlob);
    }

    // The character length that a shortening would cut; 0 for other types.
    static int CutLength(const TFldData *f) {
        // For example, VARCHAR(50) gives 50, while INTEGER, a computed string column, or a domain
        // that cannot be found give 0.
        const TFldData *r = TypeRecord(f);
        return !f->Computed() && r && IsStringType(r->FieldType) ? r->CharLength : 0;
    }

    void TypeStep() {
        // Identical type text leaves nothing to alter.
        if (M->FieldTypeDef() == T->FieldTypeDef())
            return;
        TStatement *st = nullptr;
        const int mLen = CutLength(M), tLen = CutLength(T);
        // Blob columns are never retyped here; only a comment with the statement that would be
        // needed is written.
        if (IsBlobColumn(M) || IsBlobColumn(T))
            st = Comment("BLOB-datatype conversion not supported:" + std::string(sLineBreak) +
                         AlterColumnType());
        else if (mLen > 0 && tLen > 0 && mLen < tLen) {
            // A shorter master string, such as 10 against 50, would cut data. It goes through the
            // system tables with the option, and is left as a comment without it.
            if (allowOption)
                SystemTableConversion();
            else
                st = Comment("String-length truncation not supported:" + std::string(sLineBreak) +
                             AlterColumnType());
        } else {
            T->DoBeforeDrop();
            // INTEGER narrowing to SMALLINT is written through the system tables when the option
            // is on. Differing array bounds get only a comment, and everything else gets a plain
            // ALTER COLUMN TYPE.
            if (allowOption && M->FieldType == iftSmallInt && T->FieldType == iftInteger)
                SystemTableConversion();
            else if (M->ArrayBoundsDiff(T))
                st = Comment("Array conversion not supported:" + std::string(sLineBreak) + AlterColumnType());
            else
                st = Add(AlterColumnType());
        }
        // Always issues the warning, with a null statement when SystemTableConversion ran instead.
        Warn("DataType conversion: " + T->FieldTypeDef() + " -> " + M->FieldTypeDef() + " " + Where(), st);
    }

    // --------------------------------------------- system-table conversion

    void SystemTableConversion() {
        // No system-table writes of any kind happen while conv is false.
        if (!conv)
            return;
        const bool mDomain = M->FieldType == iftDomain, tDomain = T->FieldType == iftDomain;
        // Three cases: domain to own type, own type to domain, or own type to another own type.
        // When both columns are domain-based nothing is done here.
        if (!mDomain && tDomain)
            DomainToOwnType();
        else if (mDomain && !tDomain) {
            // The column is pointed straight at the master's domain.
            TStatement *st =
                Add("Update rdb$Relation_Fields set Rdb$Field_Source = " + Lit(M->DomainName) + sLineBreak +
                    "WHERE RDB$FIELD_NAME=" + Lit(column) + " AND RDB$RELATION_NAME=" + Lit(table));
            Warn("SimpleType > Domain conversion", st);
            ViewsRecreated();
        } else if (!mDomain && !tDomain && M->FieldTypeDef() != T->FieldTypeDef() && !M->Computed())
            UpdateSourceFieldType();
    }

    // The column leaves its domain: it takes over the source field of a
    // temporary column that has the master's own type.
    void DomainToOwnType() {
        // The order is required. The temporary column IBCTEMP, built from the master's definition,
        // is added first. The update then reads that column's source field by name and gives it to
        // the real column. Only after that is IBCTEMP dropped.
        const std::string temp = "IBCTEMP";
        TFldData tempColumn(M->Objs);
        tempColumn.Assign(M);
        tempColumn.SetObjName(temp);
        Add("Alter Table " + QI(table) + " ADD " + tempColumn.Def());
        TStatement *st =
            Add("Update Rdb$Relation_Fields Set Rdb$Field_Source=" + std::string(sLineBreak) +
                "(Select R.Rdb$Field_Source from Rdb$Relation_Fields R" + sLineBreak +
                "where R.Rdb$Relation_Name = " + Lit(table) + " and R.Rdb$Field_Name=" + Lit(temp) + ")" +
                sLineBreak + "WHERE RDB$FIELD_NAME=" + Lit(column) + " AND RDB$RELATION_NAME=" + Lit(table));
        Warn("Domain > SimpleType conversion", st);
        Add("Alter Table " + QI(table) + " DROP " + temp);
        ViewsRecreated();
    }

    // Firebird storage of an exact numeric of that precision: type code and length.
    std::pair<int, int> ExactNumericStorage(int aPrecision) const {
        // For example, precision 4 gives SMALLINT of length 2, and 9 gives INTEGER of length 4.
        // Precision 18 gives BIGINT of length 8 on ODS 10 or later, and DOUBLE of length 8
        // otherwise.
        if (aPrecision <= 4)
            return {ibtSmallInt, 2};
        if (aPrecision <= 9)
            return {ibtInteger, 4};
        return c->TgtObjs()->IBServerOptions->ODS_GE10() ? std::pair{int(ibtBigInt), 8}
                                                         : std::pair{int(ibtDouble), 8};
    }

    // The RDB$FIELDS update that gives the column's source field M's type.
    std::string SourceFieldTypeUpdate() const {
        // W1 and W3 differ only in spacing. Numeric types set length and type code; character
        // types also set the character length; date and time types set length and code.
        const std::string br = sLineBreak, W1 = SourceFieldWhere("="), W3 = SourceFieldWhere(" = ");
        auto simple = [&](int aLength, int aCode) {
            return "UPDATE RDB$FIELDS SET" + br + " RDB$FIELD_LENGTH=" + IntToStr(aLength) +
                   ", RDB$FIELD_TYPE=" + IntToStr(aCode) + W1;
        };
        auto character = [&](int aCode) {
            return "UPDATE RDB$FIELDS SET" + br + " RDB$FIELD_LENGTH=" + IntToStr(M->FieldLength) + "," +
                   " RDB$CHARACTER_LENGTH=" + IntToStr(M->CharLength) + "," + br +
                   " RDB$FIELD_TYPE=" + IntToStr(aCode) + W1 + br;
        };
        auto dateTime = [&](int aLength, int aCode) {
            return "UPDATE RDB$FIELDS" + br + " SET RDB$FIELD_LENGTH=" + IntToStr(aLength) + "," + br +
                   "  RDB$FIELD_TYPE = " + IntToStr(aCode) + W3 + br;
        };
        switch (M->FieldType) {
        case iftDoublePrecision:
            return simple(8, ibtDouble);
        case iftFloat:
            return simple(4, ibtFloat) + br;
        case iftBigInt:
            return simple(8, ibtBigInt);
        case iftInteger:
            return simple(4, ibtInteger);
        case iftSmallInt:
            return simple(2, ibtSmallInt);
        case iftVarchar:
            // A string with no positive length yields an empty text.
            return M->FieldLength > 0 ? character(ibtVarchar) : "";
        case iftChar:
            return M->FieldLength > 0 ? character(ibtChar) : "";
        case iftBlob:
            return "UPDATE RDB$FIELDS" + br + " SET RDB$FIELD_LENGTH=8," + br +
                   " RDB$FIELD_TYPE=261, RDB$FIELD_SUB_TYPE=" + IntToStr(M->BlobSubType) + W1 + br;
        case iftDate:
            // Dialect 1 knows only DATE, stored as a timestamp.
            return c->IBServerOptions->SQLDialect == 1 ? dateTime(8, ibtTimeStamp) : dateTime(4, ibtDate);
        case iftTime:
            return dateTime(4, ibtTime);
        case iftTimeStamp:
            return dateTime(8, ibtTimeStamp);
        case iftNumeric:
        case iftDecimal: {
            // Precision comes from the master and the scale is stored negated. So NUMERIC(10,2)
            // writes scale -2 and, on ODS 10 or later, the BIGINT code with length 8. The sub type
            // is 1 for NUMERIC and 2 for DECIMAL.
            auto [code, length] = ExactNumericStorage(M->Precision);
            return "UPDATE RDB$FIELDS SET RDB$FIELD_LENGTH=" + IntToStr(length) +
                   ", RDB$FIELD_TYPE=" + IntToStr(code) + "," + br + "RDB$CHARACTER_LENGTH=0, " +
                   "RDB$FIELD_PRECISION=" + IntToStr(M->Precision) + ", " +
                   "RDB$FIELD_SCALE=" + IntToStr(-M->Scale) + ", " +
                   "RDB$FIELD_SUB_TYPE=" + (M->FieldType == iftNumeric ? "1" : "2") + W1;
        }
        default:
            // Other types give an empty text, which still goes to Add.
            return "";
        }
    }

    // Writes a comment, the main type update, then any scale, precision and array-bound updates.
    // The warning attaches to the last statement registered.
    void UpdateSourceFieldType() {
        const std::string br = sLineBreak, W3 = SourceFieldWhere(" = ");
        const std::string note = "Alter Field: " + QI(table) + "." + QI(column) + ": (" + T->TypeDef() +
                                 " -> " + M->TypeDef() + ")";
        Comment(note);
        TStatement *last = nullptr;
        auto add = [&](const std::string &aText) {
            // Add may return null. Only non-null results replace last, so views are flagged only
            // when some statement was registered.
            if (TStatement *st = Add(aText))
                last = st;
        };
        add(SourceFieldTypeUpdate());
        // Between two exact numerics, scale and precision get their own updates. For example,
        // NUMERIC(9,2) to NUMERIC(9,4) adds only a scale update of -4.
        if (IsExactNumeric(M->FieldType) && IsExactNumeric(T->FieldType)) {
            if (M->Scale != T->Scale)
                add("UPDATE RDB$FIELDS SET RDB$FIELD_SCALE = " + IntToStr(-M->Scale) + W3 + br);
            if (M->Precision != T->Precision)
                add("UPDATE RDB$FIELDS SET RDB$FIELD_PRECISION = " + IntToStr(M->Precision) + W3 + br);
        }
        if (M->ArrayBoundsDiff(T)) {
            // Bounds are rewritten one dimension at a time, and only when both columns have the
            // same number of dimensions; i is written as the zero-based rdb$dimension. A different
            // count gets only a comment.
            if (M->ArrayBounds.size() == T->ArrayBounds.size()) {
                for (size_t i = 0; i < M->ArrayBounds.size(); ++i) {
                    const TDbArrayBound &b = M->ArrayBounds[i];
                    if (b == T->ArrayBounds[i])
                        continue;
                    add("update rdb$field_dimensions set rdb$lower_bound = " + IntToStr(b.LowerBound) +
                        ", rdb$upper_bound = " + IntToStr(b.UpperBound) + br +
                        "where rdb$field_name = (select rdb$field_source from rdb$relation_fields" + br +
                        "where rdb$relation_name = " + Lit(table) + " and rdb$field_name = " + Lit(column) +
                        ")" + br + "and rdb$dimension = " + IntToStr(static_cast<long long>(i)));
                }
            } else
                Comment("Array conversion - not supported: " + QI(table) + "(" + QI(column) + ")");
        }
        Warn(note, last);
        if (last)
            ViewsRecreated();
    }

    // ------------------------------------------------- other properties

    void AlterCollation() {
        // Runs only when charset comparison is on, the collations differ, the column is a
        // non-computed character column and conv is set.
        if (!c->CompareOptions()->FldCharsetCompare || M->Collation == T->Collation || M->Computed() ||
            !conv || !M->IsCharType())
            return;
        const std::string br = sLineBreak;
        const std::string where =
            "  WHERE RDB$FIELD_NAME=" + Lit(column) + " AND RDB$RELATION_NAME=" + Lit(table) + br;
        // A named collation is looked up within the master's default character set; an empty one
        // clears the collation id.
        if (!M->Collation.empty()) {
            TStatement *st = Add(
                "UPDATE RDB$RELATION_FIELDS SET RDB$Collation_ID =" + br +
                "(Select C.Rdb$Collation_ID from Rdb$Collations C" + br +
                "where C.Rdb$Collation_Name=" + Lit(M->Collation) + br +
                " and C.Rdb$Character_Set_ID = (select Rdb$Character_Set_ID from Rdb$character_Sets where "
                "Rdb$character_set_name = " +
                Lit(M->DefaultCharSet()) + "))" + br + where);
            Warn("DataType conversion: Collation difference (replace) " + Where(), st);
        } else {
            TStatement *st = Add("UPDATE RDB$RELATION_FIELDS SET RDB$Collation_ID = Null" + br + where);
            Warn("DataType conversion: Collation difference (clear) " + Where(), st);
        }
        ViewsRecreated();
    }

    // Sub type and segment changes apply only when both columns are plain BLOBs, not blob domains.
    bool BothBlobs() const { return M->FieldType == iftBlob && T->FieldType == iftBlob; }

    void AlterBlobSubType() {
        if (!BothBlobs() || M->BlobSubType == T->BlobSubType || !conv)
            return;
        TStatement *st = Add("UPDATE RDB$FIELDS SET RDB$FIELD_SUB_TYPE = " + IntToStr(M->BlobSubType) +
                             SourceFieldWhere("=") + sLineBreak);
        Warn("DataType conversion: Blob SUB_TYPE " + Where(), st);
    }

    void AlterBlobSegment() {
        // A master segment size of 0 counts as unset and is never written.
        if (!BothBlobs() || M->BlobSegSize == T->BlobSegSize || M->BlobSegSize == 0 || !conv)
            return;
        TStatement *st = Add("UPDATE RDB$FIELDS SET RDB$SEGMENT_LENGTH = " + IntToStr(M->BlobSegSize) +
                             SourceFieldWhere("=") + sLineBreak);
        Warn("DataType conversion: Blob SEGMENT_SIZE " + Where(), st);
    }

    void ReportDomainDifference() {
        // Two columns of unknown type on different domains are not altered; only a note goes to
        // the warning script.
        if (M->FieldType == iftUnknown && T->FieldType == iftUnknown && M->DomainName != T->DomainName)
            c->WrnScript.Add("-- Table: " + table + " Field: " + column +
                             " [Domain-defined Field's difference]");
    }

    void AlterNullability() {
        // Computed columns are left alone.
        if (M->Nullable == T->Nullable || M->Computed())
            return;
        Comment("Alter Field (Null / Not Null)...");
        closingLine = true;
        // Firebird 3.0 and later use ALTER with DROP or SET NOT NULL. Older servers set
        // RDB$NULL_FLAG to NULL or 1, and only when conv is set.
        if (V >= st_Firebird_30)
            Add("ALTER TABLE " + QI(table) + " ALTER " + QI(column) +
                (M->Nullable ? " DROP NOT NULL" : " SET NOT NULL") + sLineBreak);
        else if (conv) {
            TStatement *st = Add(
                "UPDATE RDB$RELATION_FIELDS SET RDB$NULL_FLAG = " + std::string(M->Nullable ? "NULL" : "1") +
                " WHERE RDB$FIELD_NAME=" + Lit(column) + " AND RDB$RELATION_NAME=" + Lit(table) + sLineBreak);
            Warn("DataType conversion: Nullable difference " + Where(), st);
        }
    }

    void AlterDefault() {
        const std::string def = M->GetDefValue();
        if (def == T->GetDefValue() || M->Computed())
            return;
        // From Firebird 2.1 on, ALTER COLUMN sets the master's default, or drops the default when
        // the master has none. Older servers copy it through a temporary domain, only when conv is
        // set.
        if (V >= st_Firebird_21) {
            T->DoBeforeDrop();
            Add("ALTER TABLE " + QI(table) + " ALTER COLUMN " + QI(column) + " " +
                (def.empty() ? std::string("DROP DEFAULT") : "SET DEFAULT " + def));
        } else if (conv)
            CopyDefaultThroughDomain();
    }

    // Old servers cannot alter a column's default: it is copied from a
    // temporary domain that carries the master's default.
    void CopyDefaultThroughDomain() {
        // The order is required. IBCXXX is created with the master's type (or its domain's, when
        // found) and the master's stored default. Its default source and value are then copied
        // onto the column, and only afterwards is the domain dropped.
        const std::string br = sLineBreak, temp = "IBCXXX";
        const bool mDomain = M->FieldType == iftDomain;
        const TFldData *source = mDomain && M->DomainFldData() ? M->DomainFldData() : M;
        TFldData tempDomain(M->Objs);
        tempDomain.Assign(source);
        tempDomain.SetObjName(temp);
        tempDomain.SetDefValue(M->StoredDefValue());
        Add("CREATE DOMAIN " + tempDomain.Def());
        TStatement *st =
            Add("UPDATE RDB$RELATION_FIELDS SET RDB$DEFAULT_SOURCE=" + br +
                "(SELECT RDB$DEFAULT_SOURCE FROM RDB$FIELDS where RDB$FIELD_NAME=" + Lit(temp) + ")," + br +
                "RDB$DEFAULT_VALUE=" + br +
                "(SELECT RDB$DEFAULT_VALUE FROM RDB$FIELDS where RDB$FIELD_NAME=" + Lit(temp) + ")" + br +
                "WHERE RDB$FIELD_NAME=" + Lit(column) + " AND RDB$RELATION_NAME=" + Lit(table));
        Warn("DataType conversion: DEFAULT difference " + Where(), st);
        Add("DROP DOMAIN " + temp);
        // A column with its own type also gets the default cleared on its source field.
        if (!mDomain)
            Add("UPDATE RDB$FIELDS SET RDB$DEFAULT_VALUE = NULL," + br +
                "RDB$DEFAULT_SOURCE = '' WHERE RDB$FIELD_NAME =" + br +
                "(SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS" + br +
                "WHERE RDB$FIELD_NAME = " + Lit(column) + " AND RDB$RELATION_NAME = " + Lit(table) + ")");
    }

    // The master column is based on a domain the target column does not use.
    void SwitchToDomain() {
        if (M->FieldType != iftDomain || T->FieldType == iftDomain)
            return;
        // With the option, an unsafe change or a server older than InterBase 6 goes through the
        // system tables. Without it, an unsafe change is only commented. A safe change uses
        // TypeStep from InterBase 6 on, and older servers get nothing.
        const bool unsafe = FieldConversion(M, T) == fcUnsafe;
        if (allowOption) {
            if (unsafe || V < st_InterBase_6x)
                SystemTableConversion();
            else
                TypeStep();
        } else if (unsafe)
            Comment("DataType conversion not supported: " + std::string(sLineBreak) + AlterColumnType());
        else if (V >= st_InterBase_6x)
            TypeStep();
    }
};

TTblData *TableAt(const TStringList &aList, int i) {
    // Tables are held as the objects of the string list.
    return aList.ObjectAs<TTblData>(i);
}
} // namespace

void AddTableFields(TDBComparer *c) {
    TStringList &tables = c->MObjs()->Tbl;
    // aPairedOnly keeps only master tables that have a target namesake. aSkipComputed skips
    // computed columns and is also set on the table.
    auto pass = [&](bool aPairedOnly, bool aSkipComputed) {
        for (int i = 0; i < tables.Count(); ++i) {
            TTblData *m = TableAt(tables, i);
            if (m->CompExclude || (aPairedOnly && !m->RefObj))
                continue;
            m->SetSkipComputed(aSkipComputed);
            for (int f = 0; f < m->Flds.Count(); ++f) {
                TFldData *M = m->Fld(f);
                // Excluded columns and columns already flagged as created are skipped.
                if (M->CompExclude || M->GetObjCreated() || (aSkipComputed && M->Computed()))
                    continue;
                // A failing column is reported and the loop goes on. The field position update is
                // requested only after a successful create.
                try {
                    M->CreateDependDef();
                    m->SetUpdateFieldPosition(true);
                } catch (const std::exception &e) {
                    dbcShowMessage("Create field: " + m->ObjName() + "/" + M->ObjName() + ": " + e.what());
                }
            }
        }
    };
    // Plain columns first; computed ones once every column exists.
    pass(true, true);
    // The second pass covers every table, including those without a target, and now includes
    // computed columns.
    pass(false, false);
}

void AlterTableFields(TDBComparer *c) {
    TCustomSQLExec *exec = c->SQLExec();
    const bool descriptions = c->CompareObjects.Contains(coDescription);
    bool closingLine = false;
    TStringList &tables = c->MObjs()->Tbl;
    for (int i = 0; i < tables.Count(); ++i) {
        TTblData *m = TableAt(tables, i);
        // Only master tables whose counterpart is a table are compared.
        auto *t = dynamic_cast<TTblData *>(m->RefObj);
        if (!t || m->CompExclude)
            continue;
        for (int f = 0; f < m->Flds.Count(); ++f) {
            TFldData *M = m->Fld(f);
            TFldData *T = t->FindFld(M->ObjName());
            if (!T || M->CompExclude)
                continue;
            // A column is altered only when its full definitions differ and the database type is
            // InterBase. Descriptions are compared independently of that.
            if (M->Def() != T->Def() && c->DatabaseType == dbInterBase && TColumnAlter(c, m, M, T).Run())
                closingLine = true;
            if (descriptions && M->Description != T->Description)
                exec->AddDescription(M);
        }
    }
    // A single blank comment line closes the run when any alter asked for it.
    if (closingLine)
        exec->AddComment(sLineBreak);
}
