/*
 * Implements the shared option records, the encoding selector and small SQL text helpers. The
 * three option records copy through dbcAssignSameClass and render their clauses with Def, which
 * skips zero and false values. TTableSpace can also diff itself against another instance to keep
 * only the changed values. The helpers choose statement terminators and literal escaping by server
 * family and parse plain decimal integers.
 */
#include "dbcTypes.h"

#include <charconv>
#include <type_traits>

#include "dbcTextCodec.h"

// -------------------------------------------------------- option records

void TTableSpace::Assign(const TPersistent *Source) {
    dbcAssignSameClass(*this, Source);
}
void TTableSpace::AssignTo(TPersistent *Dest) const {
    dbcAssignToSameClass(*this, Dest);
}

std::string TTableSpace::Def() const {
    std::string Result;
    // Zero means "not set", so that clause is left out entirely.
    auto Number = [&Result](const char *Clause, int Value) {
        if (Value != 0)
            Result += Clause + IntToStr(Value) + sLineBreak;
    };
    Number("   pctfree ", PctFree);
    Number("   pctused ", PctUsed);
    Number("   initrans ", IniTrans);
    Number("   maxtrans ", MaxTrans);
    if (!Storage.empty())
        Result += std::string("   storage") + sLineBreak + Storage + sLineBreak;
    if (!Cache.empty())
        Result += "   " + Cache + sLineBreak;
    // Trim drops the indent of the first clause and the final line break, e.g. only PctFree = 10
    // gives "pctfree 10".
    return Trim(Result);
}

void TTableSpace::Clear() {
    *this = TTableSpace();
}

bool TTableSpace::IsEmpty() const {
    return PctFree == 0 && PctUsed == 0 && IniTrans == 0 && MaxTrans == 0 && Storage.empty();
}

void TTableSpace::AssignDiffs(const TTableSpace *ATblSpace) {
    if (!ATblSpace)
        return;
    // Equal values are cleared, differing ones taken over.
    auto TakeDiff = [](auto &Mine, const auto &Theirs) {
        using Value = std::remove_cvref_t<decltype(Theirs)>;
        // E.g. mine 10, theirs 20 -> 20; mine 10, theirs 10 -> 0, which Def then omits.
        Mine = Mine != Theirs ? Theirs : Value{};
    };
    TakeDiff(PctFree, ATblSpace->PctFree);
    TakeDiff(PctUsed, ATblSpace->PctUsed);
    TakeDiff(IniTrans, ATblSpace->IniTrans);
    TakeDiff(MaxTrans, ATblSpace->MaxTrans);
    TakeDiff(Storage, ATblSpace->Storage);
    TakeDiff(Cache, ATblSpace->Cache);
}

void TTypeDirective::Assign(const TPersistent *Source) {
    dbcAssignSameClass(*this, Source);
}
void TTypeDirective::AssignTo(TPersistent *Dest) const {
    dbcAssignToSameClass(*this, Dest);
}

std::string TTypeDirective::Def() const {
    std::string Result;
    if (Overriding)
        Result += "OVERRIDING ";
    if (NotInstantiable)
        Result += "NOT INSTANTIABLE ";
    if (NotFinal)
        Result += "NOT FINAL";
    if (Instantiable)
        Result += "INSTANTIABLE ";
    if (Final)
        Result += "FINAL ";
    return Result;
}

void TIndexOptions::Assign(const TPersistent *Source) {
    dbcAssignSameClass(*this, Source);
}
void TIndexOptions::AssignTo(TPersistent *Dest) const {
    dbcAssignToSameClass(*this, Dest);
}

std::string TIndexOptions::Def() const {
    std::string Result;
    auto Flag = [&Result](const char *Clause, bool Value) {
        if (Value)
            Result += Clause;
    };
    // Each set option adds its text with a trailing ", ".
    Flag("PAD_INDEX = ON, ", PadIndex);
    if (FillFactor != 0)
        Result += "FILLFACTOR = " + IntToStr(FillFactor) + ", ";
    Flag("IGNORE_DUP_KEY = ON, ", IgnoreDupKey);
    Flag("STATISTICS_NORECOMPUTE = ON, ", StatisticsNorecompute);
    Flag("ALLOW_ROW_LOCKS = ON, ", AllowRowLocks);
    Flag("ALLOW_PAGE_LOCKS = ON, ", AllowPageLocks);
    Flag("SORT_IN_TEMPDB = ON, ", SortInTempDb);
    Flag("ONLINE = ON, ", Online);
    if (MaxDop != 0)
        Result += "MAXDOP = " + IntToStr(MaxDop) + ", ";
    // With no options set, the result is empty and carries no parentheses.
    if (Result.empty())
        return Result;
    // E.g. only FillFactor = 80 gives "(FILLFACTOR = 80)".
    Result.resize(Result.size() - 2); // the last ", "
    return "(" + Result + ")";
}

// -------------------------------------------------------- encoding selector

std::string TdbcEncoding::dbcGetEncoding(TdbcEncode aEncode) {
    switch (aEncode) {
    case encUnicode:
        return "UTF-16LE";
    case encUTF8:
        return "UTF-8";
    case encUTF7:
        return "UTF-7";
    case encDefault:
    case encANSI:
        // encDefault and encANSI both fall through to the ANSI code page.
        break;
    }
    // Read each time: the ANSI code page is a setting that may change.
    return dbcIconvCharsetName(dbcAnsiCodePage());
}

std::string TdbcEncoding::dbcGetBytes(const std::string &aValue, TdbcEncode aEncode) {
    // Same-name encodings return aValue unchanged; an encoding iconv does not know throws
    // EDbcError.
    return dbcConvertText(aValue, "UTF-8", dbcGetEncoding(aEncode));
}

// iconv descriptors are opened per conversion, so nothing is cached to free.
void TdbcEncoding::FreeEncodings() {}

// -------------------------------------------------------- shared routines

std::string DefaultTermString(TDatabaseType DatabaseType) {
    switch (DatabaseType) {
    case dbSybaseASA:
    case dbSybaseASE:
        // Sybase uses lower-case "go" and SQL Server upper-case "GO", each on its own line; every
        // other family ends with a semicolon.
        return "\r\ngo\r\n";
    case dbMSSQL:
        return "\r\nGO\r\n";
    default:
        return ";\r\n";
    }
}

namespace {

std::string EscapeMySQL(const std::string &Text) {
    std::string Result;
    Result.reserve(Text.size() + 8);
    for (char c : Text) {
        switch (c) {
        // Both quote characters and the backslash are escaped with a backslash, so the literal can
        // go in either quote style.
        case '"':
        case '\'':
        case '\\':
            Result += '\\';
            Result += c;
            break;
        case '\r':
            Result += "\\r";
            break;
        case '\n':
            Result += "\\n";
            break;
        case '\b':
            Result += "\\b";
            break;
        case '\x1a':
            Result += "\\Z"; // MySQL's escape for character 26 is upper-case
            break;
        case '\t':
            Result += "\\t";
            break;
        case '\0':
            Result += "\\0";
            break;
        default:
            Result += c;
        }
    }
    return Result;
}

std::string EscapePostgreSQL(const std::string &Text) {
    std::string Result;
    Result.reserve(Text.size() + 8);
    for (char c : Text) {
        switch (c) {
        case '\'':
            // A single quote is doubled; a backslash and NUL are written as hexadecimal escapes.
            Result += "''";
            break;
        case '\\':
            Result += "\\x5c";
            break;
        case '\b':
            Result += "\\b";
            break;
        case '\t':
            Result += "\\t";
            break;
        case '\0':
            Result += "\\x00";
            break;
        default:
            Result += c;
        }
    }
    return Result;
}

} // namespace

std::string QuoteStrLiteral(const std::string &Text, TDatabaseType DatabaseType) {
    switch (DatabaseType) {
    case dbMySQL:
        return "'" + EscapeMySQL(Text) + "'";
    case dbPostgreSQL:
        return "'" + EscapePostgreSQL(Text) + "'";
    default:
        // Other families only double single quotes, e.g. O'Neil -> 'O''Neil'.
        return "'" + ReplaceAll(Text, "'", "''") + "'";
    }
}

std::string SchemaQualifiedName(const std::string &Schema, const std::string &Name) {
    // No quoting is applied; an empty schema gives the bare name.
    return Schema.empty() ? Name : Schema + "." + Name;
}

bool TryParseInt(const std::string &Text, int &Value) {
    // An optional sign, then decimal digits only: no blanks, no hexadecimal.
    const char *First = Text.data();
    const char *Last = First + Text.size();
    // from_chars takes a leading "-" but not "+"; "+-1" is no number.
    if (First != Last && *First == '+') {
        ++First;
        if (First != Last && *First == '-')
            return false;
    }
    int Parsed = 0;
    // Empty text gives invalid_argument and too large a value gives result_out_of_range, so both
    // return false.
    auto [End, Error] = std::from_chars(First, Last, Parsed, 10);
    if (Error != std::errc() || End != Last)
        return false;
    // Value is written only on success and is otherwise left as the caller had it.
    Value = Parsed;
    return true;
}

bool IsConstraintKind(TDbObject aKind) {
    // Matches the generic constraint kind and its six specific kinds; every other kind, including
    // the list kinds, gives false.
    switch (aKind) {
    case dboConstraint:
    case dboPKey:
    case dboFKey:
    case dboUnique:
    case dboCheck:
    case dboReferences:
    case dboCtrDefault:
        return true;
    default:
        return false;
    }
}
