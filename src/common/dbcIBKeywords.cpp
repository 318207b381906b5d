/*
 * Decides, for each InterBase, Firebird or Yaffil server version, which words are keywords and
 * which identifiers must be written in double quotes. One constant table maps each keyword to its
 * parser symbol. Group lists say in which versions a word that is not always a keyword becomes
 * one, and per-version lists add further reserved words that have no symbol. Both kinds of list
 * are built lazily into per-version sets and sorted word lists on first use. IBIdentNeedsQuotes
 * combines the shape of the name, the version's keyword set and the further-word list to give its
 * answer.
 */
#include "dbcIBKeywords.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "dbcClasses.h"

namespace {

// The symbol of an ordinary identifier.
constexpr int cIdentSymbol = 1;

// One slot per version value from 0 through st_Firebird_30; the symbol sets and further-word lists
// are arrays of this size indexed by the version.
constexpr std::size_t cVersionCount = st_Firebird_30 + 1;

// The keyword table. The character-set introducer of a string literal
// (_WIN1251 'text') has its own entry and symbol, but no word of a script
// ever matches it.
constexpr TIBKeyword cKeywords[] = {
    {"ACTION", sym_ACTION},
    {"ACTIVE", sym_ACTIVE},
    {"ADD", sym_ADD},
    {"ADMIN", sym_ADMIN},
    {"AFTER", sym_AFTER},
    {"ALL", sym_ALL},
    {"ALTER", sym_ALTER},
    {"AND", sym_AND},
    {"ANY", sym_ANY},
    {"AS", sym_AS},
    {"ASC", sym_ASC},
    {"ASCENDING", sym_ASC},
    {"AT", sym_AT},
    {"AUTO", sym_AUTO},
    {"AVG", sym_AVG},
    {"BEFORE", sym_BEFORE},
    {"BEGIN", sym_BEGIN},
    {"BETWEEN", sym_BETWEEN},
    {"BIGINT", sym_BIGINT},
    {"BLOB", sym_BLOB},
    {"BOOLEAN", sym_BOOLEAN},
    {"BY", sym_BY},
    {"CACHE", sym_CACHE},
    {"CASCADE", sym_CASCADE},
    {"CASE", sym_CASE},
    {"CAST", sym_CAST},
    {"CHAR", sym_CHAR},
    {"CHARACTER", sym_CHAR},
    {"CHECK", sym_CHECK},
    {"CHECK_POINT_LENGTH", sym_CHECK_POINT_LENGTH},
    {"CLOSE", sym_CLOSE},
    {"COLLATE", sym_COLLATE},
    {"COLUMN", sym_COLUMN},
    {"COMMIT", sym_COMMIT},
    {"COMPUTED", sym_COMPUTED},
    {"CONDITIONAL", sym_CONDITIONAL},
    {"CONSTRAINT", sym_CONSTRAINT},
    {"CONTAINING", sym_CONTAINING},
    {"COUNT", sym_COUNT},
    {"CREATE", sym_CREATE},
    {"CROSS", sym_CROSS},
    {"CSTRING", sym_CSTRING},
    {"CURRENT", sym_CURRENT},
    {"CURRENT_DATE", sym_CURRENT_DATE},
    {"CURRENT_TIME", sym_CURRENT_TIME},
    {"CURRENT_TIMESTAMP", sym_CURRENT_TIMESTAMP},
    {"CURSOR", sym_CURSOR},
    {"CURSOR", sym_CURSOR}, // entered twice
    {"DATABASE", sym_DATABASE},
    {"DATE", sym_DATE},
    {"DEC", sym_DEC},
    {"DECIMAL", sym_DEC},
    {"DECLARE", sym_DECLARE},
    {"DEFAULT", sym_DEFAULT},
    {"DELETE", sym_DELETE},
    {"DESC", sym_DESC},
    {"DESCENDING", sym_DESC},
    {"DESCRIBE", sym_DESCRIBE},
    {"DESCRIPTOR", sym_DESCRIPTOR},
    {"DISTINCT", sym_DISTINCT},
    {"DO", sym_DO},
    {"DOMAIN", sym_DOMAIN},
    {"DOUBLE", sym_DOUBLE},
    {"DROP", sym_DROP},
    {"ELSE", sym_ELSE},
    {"END", sym_END},
    {"ENTRY_POINT", sym_ENTRY_POINT},
    {"ESCAPE", sym_ESCAPE},
    {"EXCEPTION", sym_EXCEPTION},
    {"EXECUTE", sym_EXECUTE},
    {"EXISTS", sym_EXISTS},
    {"EXIT", sym_EXIT},
    {"EXTERNAL", sym_EXTERNAL},
    {"EXTRACT", sym_EXTRACT},
    {"FETCH", sym_FETCH},
    {"FILE", sym_FILE},
    {"FILTER", sym_FILTER},
    {"FLOAT", sym_FLOAT},
    {"FOR", sym_FOR},
    {"FOREIGN", sym_FOREIGN},
    {"FREE_IT", sym_FREE_IT},
    {"FROM", sym_FROM},
    {"FULL", sym_FULL},
    {"FUNCTION", sym_FUNCTION},
    {"GDSCODE", sym_GDSCODE},
    {"GENERATOR", sym_GENERATOR},
    {"GEN_ID", sym_GEN_ID},
    {"GLOBAL", sym_GLOBAL},
    {"GLOBAL", sym_GLOBAL}, // entered twice
    {"GRANT", sym_GRANT},
    {"GROUP", sym_GROUP},
    {"HAVING", sym_HAVING},
    {"IF", sym_IF},
    {"IN", sym_IN},
    {"INACTIVE", sym_INACTIVE},
    {"INDEX", sym_INDEX},
    {"INNER", sym_INNER},
    {"INSERT", sym_INSERT},
    {"INT", sym_INT},
    {"INTEGER", sym_INT},
    {"INTO", sym_INTO},
    {"IS", sym_IS},
    {"JOIN", sym_JOIN},
    {"KEY", sym_KEY},
    {"LEFT", sym_LEFT},
    {"LIKE", sym_LIKE},
    {"MAX", sym_MAX},
    {"MERGE", sym_MERGE},
    {"MIN", sym_MIN},
    {"MODULE_NAME", sym_MODULE_NAME},
    {"NAMES", sym_NAMES},
    {"NATIONAL", sym_NATIONAL},
    {"NATURAL", sym_NATURAL},
    {"NCHAR", sym_NCHAR},
    {"NO", sym_NO},
    {"NOT", sym_NOT},
    {"NULL", sym_NULL},
    {"NUMERIC", sym_NUMERIC},
    {"OF", sym_OF},
    {"ON", sym_ON},
    {"OPEN", sym_OPEN},
    {"OPTION", sym_OPTION},
    {"OR", sym_OR},
    {"ORDER", sym_ORDER},
    {"OUTER", sym_OUTER},
    {"PAGE_SIZE", sym_PAGE_SIZE},
    {"PAGE_SIZE", sym_PAGE_SIZE}, // entered twice
    {"PARAMETER", sym_PARAMETER},
    {"PASSWORD", sym_PASSWORD},
    {"PERCENT", sym_PERCENT},
    {"PLAN", sym_PLAN},
    {"POSITION", sym_POSITION},
    {"POST_EVENT", sym_POST_EVENT},
    {"PRECISION", sym_PRECISION},
    {"PRESERVE", sym_PRESERVE},
    {"PRIMARY", sym_PRIMARY},
    {"PRIVILEGES", sym_PRIVILEGES},
    {"PROCEDURE", sym_PROCEDURE},
    {"RDB$DB_KEY", sym_RDB_DB_KEY},
    {"REAL", sym_REAL},
    {"RECREATE", sym_RECREATE},
    {"REFERENCES", sym_REFERENCES},
    {"RELEASE", sym_RELEASE},
    {"RELEASE", sym_RELEASE}, // entered twice
    {"RETURNING_VALUES", sym_RETURNING_VALUES},
    {"RETURNS", sym_RETURNS},
    {"REVOKE", sym_REVOKE},
    {"RIGHT", sym_RIGHT},
    {"ROLE", sym_ROLE},
    {"ROWS", sym_ROWS},
    {"SAVEPOINT", sym_SAVEPOINT},
    {"SEGMENT", sym_SEGMENT},
    {"SELECT", sym_SELECT},
    {"SET", sym_SET},
    {"SIMILAR", sym_SIMILAR},
    {"SINGULAR", sym_SINGULAR},
    {"SIZE", sym_SIZE},
    {"SMALLINT", sym_SMALLINT},
    {"SOME", sym_SOME},
    {"SORT", sym_SORT},
    {"SQLCODE", sym_SQLCODE},
    {"STARTING", sym_STARTING},
    {"STARTS", sym_STARTS},
    {"STATISTICS", sym_STATISTICS},
    {"SUB_TYPE", sym_SUB_TYPE},
    {"SUM", sym_SUM},
    {"SUSPEND", sym_SUSPEND},
    {"TABLE", sym_TABLE},
    {"TEMPORARY", sym_TEMPORARY},
    {"THEN", sym_THEN},
    {"TIES", sym_TIES},
    {"TIME", sym_TIME},
    {"TIMESTAMP", sym_TIMESTAMP},
    {"TO", sym_TO},
    {"TRIGGER", sym_TRIGGER},
    {"TYPE", sym_TYPE},
    {"UNION", sym_UNION},
    {"UNIQUE", sym_UNIQUE},
    {"UPDATE", sym_UPDATE},
    {"UPPER", sym_UPPER},
    {"USER", sym_USER},
    {"USING", sym_USING},
    {"VALUE", sym_VALUE},
    {"VALUES", sym_VALUES},
    {"VARCHAR", sym_VARCHAR},
    {"VARIABLE", sym_VARIABLE},
    {"VARYING", sym_VARYING},
    {"VIEW", sym_VIEW},
    {"WHEN", sym_WHEN},
    {"WHERE", sym_WHERE},
    {"WHILE", sym_WHILE},
    {"WITH", sym_WITH},
    {"WORK", sym_WORK},
    {"YEAR", sym_YEAR},
    {"YEARDAY", sym_YEARDAY},
    {"_<charset>", sym_CharSetIntroducer},
};
// A compile-time check that the table has 196 entries, repeated words included, so an added or
// lost row stops the build.
static_assert(std::size(cKeywords) == 196);

using TIBVersions = TSet<TIBSQLServerVersionType>;

// Every version from st_InterBase_4x through st_Firebird_30, as the enumeration orders them; the
// base from which the groups below subtract.
constexpr TIBVersions cEveryVersion = TIBVersions::Range(st_InterBase_4x, st_Firebird_30);
// Every version except InterBase 4 and 5, used by the words that became keywords with InterBase 6.
constexpr TIBVersions cFromInterBase6 = cEveryVersion - TIBVersions{st_InterBase_4x, st_InterBase_5x};

// Words that are not keywords in every version, and the versions in which
// they are. Every other word of the table is a keyword everywhere.
struct TKeywordGroup {
    // Parsed with ForEachWord, so a double blank would yield an empty word that the table cannot
    // match.
    std::string_view Words; // separated by blanks
    // An empty set means the word is a keyword in no version's set; for example DESCRIBE and
    // DESCRIPTOR are cleared everywhere, and USING stays only in Firebird 2.0, 2.1 and 2.5.
    TIBVersions Versions;
};

// Words that share a symbol, such as ASC and ASCENDING, clear that one symbol, so they are kept in
// the same group.
constexpr TKeywordGroup cKeywordGroups[] = {
    {"DESCRIBE DESCRIPTOR", {}},
    {"USING", {st_Firebird_20, st_Firebird_21, st_Firebird_25}},
    {"OPEN CLOSE CROSS FETCH", {st_Firebird_20, st_Firebird_21, st_Firebird_25, st_Firebird_30}},
    {"BOOLEAN PERCENT TEMPORARY TIES", {st_InterBase_7x, st_InterBase_75}},
    {"GLOBAL", {st_InterBase_7x, st_InterBase_75, st_Firebird_30}},
    {"PRESERVE", {st_InterBase_7x, st_InterBase_75, st_Firebird_20, st_Firebird_21, st_Firebird_25}},
    {"BIGINT", {st_FireBird_15, st_Firebird_20, st_Firebird_21, st_Firebird_25, st_Firebird_30}},
    {"RELEASE",
     {st_FireBird_15, st_InterBase_7x, st_InterBase_75, st_Firebird_20, st_Firebird_21, st_Firebird_25}},
    {"SAVEPOINT",
     {st_FireBird_15, st_InterBase_7x, st_InterBase_75, st_Firebird_20, st_Firebird_21, st_Firebird_25,
      st_Firebird_30}},
    {"CASE",
     {st_Yaffil_1x, st_FireBird_15, st_InterBase_7x, st_InterBase_75, st_Firebird_20, st_Firebird_21,
      st_Firebird_25, st_Firebird_30}},
    {"RECREATE",
     {st_FireBird_1x, st_FireBird_15, st_Firebird_20, st_Firebird_21, st_Firebird_25, st_Firebird_30}},
    {"ROWS",
     {st_InterBase_6x, st_InterBase_7x, st_InterBase_75, st_Firebird_20, st_Firebird_21, st_Firebird_25,
      st_Firebird_30}},
    {"TYPE",
     {st_InterBase_6x, st_FireBird_1x, st_FireBird_15, st_InterBase_7x, st_InterBase_75, st_Firebird_20,
      st_Firebird_21, st_Firebird_25}},
    {"COLUMN CURRENT_TIME CURRENT_DATE CURRENT_TIMESTAMP EXTRACT",
     {st_InterBase_6x, st_FireBird_1x, st_FireBird_15, st_InterBase_7x, st_InterBase_75, st_Firebird_20,
      st_Firebird_21, st_Firebird_25, st_Firebird_30}},
    {"YEARDAY", cFromInterBase6 - TIBVersions{st_Firebird_30}},
    {"TIME TIMESTAMP YEAR", cFromInterBase6},
    {"FREE_IT ACTION CASCADE ROLE",
     {st_InterBase_5x, st_InterBase_6x, st_FireBird_1x, st_Yaffil_1x, st_FireBird_15, st_InterBase_7x,
      st_InterBase_75}},
    {"ADMIN", cEveryVersion - TIBVersions{st_InterBase_4x}},
    {"CHECK_POINT_LENGTH CACHE", cEveryVersion - TIBVersions{st_Firebird_20, st_Firebird_21, st_Firebird_25}},
    {"PAGE_SIZE CONDITIONAL AUTO DATABASE PASSWORD KEY CSTRING SUB_TYPE SEGMENT NAMES SIZE ENTRY_POINT "
     "MODULE_NAME ASC ASCENDING DESC DESCENDING GENERATOR EXCEPTION WORK DOMAIN BEFORE AFTER ACTIVE "
     "INACTIVE COMPUTED PRIVILEGES OPTION FILE IF EXIT SUSPEND GEN_ID DO STARTING STARTS SORT SINGULAR "
     "CONTAINING STATISTICS",
     cEveryVersion - TIBVersions{st_Firebird_30}},
};

// Further words that must be quoted as names, per version. A list either
// stands alone or extends the list of an older version.
constexpr int cStandAlone = -1;

// One further-word list; the build copies the list of Extends before adding Words.
struct TFurtherWords {
    TIBSQLServerVersionType Version;
    // The version whose already built list is copied first, so it must appear earlier in
    // cFurtherWords.
    int Extends; // a version whose list comes first, or cStandAlone
    std::string_view Words;
};

// Example: Firebird 2.1 extends 2.0 and adds nothing, so its list equals 2.0's, while 2.5 gets
// 2.0's list plus OVER. Versions with no row here, such as st_Yaffil_1x and st_InterBase_75, keep
// an empty list.
constexpr TFurtherWords cFurtherWords[] = {
    {st_InterBase_4x, cStandAlone,
     "BASE_NAME DEBUG INPUT_TYPE ISOLATION LENGTH LEVEL LOG_BUFFER_SIZE LOGFILE LONG MANUAL "
     "MAXIMUM_SEGMENT MESSAGE NUM_LOG_BUFFERS ONLY OUTPUT_TYPE OVERFLOW PAGE PAGES PROTECTED "
     "RAW_PARTITIONS READ RECORD_VERSION RESERV RESERVING RETAIN ROLLBACK SCHEMA SHADOW SHARED SNAPSHOT "
     "STABILITY STARTS TRANSACTION WAIT WRITE"},
    {st_InterBase_5x, st_InterBase_4x, "RESTRICT"},
    {st_InterBase_6x, st_InterBase_5x, "DAY HOUR MINUTE MONTH SECOND WEEKDAY YEAR YEARDAY"},
    {st_FireBird_1x, st_InterBase_6x,
     "BREAK CURRENT_ROLE CURRENT_USER DESCRIPTOR FIRST RECREATE SKIP SUBSTRING"},
    {st_InterBase_7x, st_InterBase_6x, "COALESCE FALSE NULLIF TRUE UNKNOWN"},
    {st_FireBird_15, st_InterBase_6x,
     "BIGINT CASE CURRENT_CONNECTION CURRENT_ROLE CURRENT_TRANSACTION CURRENT_USER RECREATE RELEASE "
     "ROW_COUNT SAVEPOINT"},
    {st_Firebird_20, cStandAlone,
     "BIGINT BIT_LENGTH BOTH CASE CHAR_LENGTH CHARACTER_LENGTH CLOSE CROSS CURRENT_CONNECTION CURRENT_ROLE "
     "CURRENT_TRANSACTION CURRENT_USER DAY DEBUG FETCH HOUR INPUT_TYPE ISOLATION LEADING LENGTH LEVEL LONG "
     "LOWER MANUAL MESSAGE MINUTE MONTH OCTET_LENGTH ONLY OPEN OUTPUT_TYPE OVERFLOW PAGE PAGES PROTECTED "
     "READ RECORD_VERSION RECREATE RELEASE RESERV RESERVING RETAIN ROLLBACK SCHEMA SECOND SHADOW SHARED "
     "SNAPSHOT STABILITY STARTS TRANSACTION WAIT WRITE YEAR ROW_COUNT ROWS SAVEPOINT TRAILING TRIM USING"},
    {st_Firebird_21, st_Firebird_20, ""},
    {st_Firebird_25, st_Firebird_20, "OVER"},
    {st_Firebird_30, st_Firebird_20,
     "BOOLEAN REGR_AVGX SCROLL CORR REGR_AVGY SQLSTATE COVAR_POP REGR_COUNT STDDEV_POP COVAR_SAMP "
     "REGR_INTERCEPT STDDEV_SAMP DELETING REGR_R2 TRUE DETERMINISTIC REGR_SLOPE UNKNOWN FALSE REGR_SXX "
     "UPDATING INSERTING REGR_SXY VAR_POP OFFSET REGR_SYY VAR_SAMP OVER RETURN RDB$RECORD_VERSION ROW"},
};

// Calls aVisit for every word of a blank-separated list.
template <typename F> constexpr bool ForEachWord(std::string_view aWords, F aVisit) {
    // Trace for "OPEN CLOSE": the blank at 4 gives "OPEN" and leaves "CLOSE"; then find gives
    // npos, substr takes the rest, and the view becomes empty.
    while (!aWords.empty()) {
        const auto blank = aWords.find(' ');
        // Stops at the first word the visitor rejects and reports false, which lets the caller
        // turn this into an all-of test.
        if (!aVisit(aWords.substr(0, blank)))
            return false;
        aWords = blank == std::string_view::npos ? std::string_view() : aWords.substr(blank + 1);
    }
    return true;
}

// A linear search in table order, constexpr so the static check below can run it during
// compilation; the first entry of a repeated word is returned.
constexpr std::optional<TIBKeywordSym> FindInTable(std::string_view aUpperWord) {
    for (const TIBKeyword &k : cKeywords)
        if (k.Word == aUpperWord)
            return k.Sym;
    return std::nullopt;
}

// Every word of the version groups must be a word of the table, and stand in
// one group only, or the sets built from them would silently be wrong.
constexpr bool GroupWordsAreTableWordsOnce() {
    // Checks that each word of group g is in the table, then scans only the later groups for it,
    // so every pair of groups is compared exactly once.
    for (std::size_t g = 0; g < std::size(cKeywordGroups); ++g) {
        const bool ok = ForEachWord(cKeywordGroups[g].Words, [g](std::string_view w) {
            if (!FindInTable(w))
                return false;
            for (std::size_t other = g + 1; other < std::size(cKeywordGroups); ++other)
                if (!ForEachWord(cKeywordGroups[other].Words, [w](std::string_view o) { return o != w; }))
                    return false;
            return true;
        });
        if (!ok)
            return false;
    }
    return true;
}
// A misspelt or doubled group word fails the build instead of producing wrong version sets.
static_assert(GroupWordsAreTableWordsOnce());

// Each version starts with every symbol of the table. Then each group word has its symbol cleared
// in every version outside its group. Example: USING is cleared in all versions except Firebird
// 2.0, 2.1 and 2.5.
std::array<TIBSymbolSet, cVersionCount> BuildVersionSets() {
    TIBSymbolSet tableSymbols;
    for (const TIBKeyword &k : cKeywords)
        tableSymbols.set(k.Sym);
    std::array<TIBSymbolSet, cVersionCount> sets;
    sets.fill(tableSymbols);
    for (const TKeywordGroup &group : cKeywordGroups)
        ForEachWord(group.Words, [&](std::string_view w) {
            for (std::size_t v = 0; v < cVersionCount; ++v)
                if (!group.Versions.Contains(static_cast<TIBSQLServerVersionType>(v)))
                    sets[v].reset(*FindInTable(w));
            return true;
        });
    return sets;
}

std::array<std::vector<std::string>, cVersionCount> BuildFurtherWordLists() {
    std::array<std::vector<std::string>, cVersionCount> lists;
    // Each row either starts from a copy of an earlier row's finished list or starts empty, then
    // appends its own words.
    for (const TFurtherWords &f : cFurtherWords) { // an extended list always stands earlier
        auto &list = lists[f.Version];
        if (f.Extends != cStandAlone)
            list = lists[f.Extends];
        ForEachWord(f.Words, [&list](std::string_view w) {
            list.emplace_back(w);
            return true;
        });
    }
    for (auto &list : lists) {
        // Sorting is what lets IBIdentNeedsQuotes use binary_search. Unique then drops words that
        // a list and its extension both contain.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return lists;
}

// Word -> symbol; the first entry of a word wins, as a search in table order.
const std::unordered_map<std::string_view, TIBKeywordSym> &KeywordIndex() {
    // Built once on first call, and C++ guarantees the static initialisation runs once even with
    // concurrent callers. The string_view keys point into the constant table, which lives for the
    // whole program.
    static const auto index = [] {
        std::unordered_map<std::string_view, TIBKeywordSym> m;
        for (const TIBKeyword &k : cKeywords)
            m.emplace(k.Word, k.Sym);
        return m;
    }();
    return index;
}

// Expects the word already upper-cased and returns its symbol, or cIdentSymbol when the word is
// not in the table or is not a keyword in aVersion.
int KeywordSymbolOfUpper(std::string_view aUpperWord, TIBSQLServerVersionType aVersion) {
    const auto &index = KeywordIndex();
    const auto found = index.find(aUpperWord);
    if (found == index.end())
        return cIdentSymbol;
    // InterBase 7.5 rejects every word of the table as a bare name.
    if (aVersion == st_InterBase_75 || IBSymbolInVersion(found->second, aVersion))
        return found->second;
    return cIdentSymbol;
}

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Characters allowed after the first one of a name written without quotes.
bool IsBareNameChar(char c) {
    return IsUpperLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

} // namespace

// The whole table in order, including repeated entries and the character-set introducer row.
std::span<const TIBKeyword> IBKeywordTable() {
    return cKeywords;
}

// The sets are built on the first call. at() throws std::out_of_range for a version value beyond
// the array.
const TIBSymbolSet &IBVersionSymbols(TIBSQLServerVersionType aVersion) {
    static const auto sets = BuildVersionSets();
    return sets.at(aVersion);
}

bool IBSymbolInVersion(int aSymbol, TIBSQLServerVersionType aVersion) {
    const TIBSymbolSet &set = IBVersionSymbols(aVersion);
    // A negative symbol, or one past the set's size, answers false without reaching test.
    return aSymbol >= 0 && static_cast<std::size_t>(aSymbol) < set.size() && set.test(aSymbol);
}

// Sorted and free of duplicates; empty for versions without a row in cFurtherWords.
const std::vector<std::string> &IBFurtherReservedWords(TIBSQLServerVersionType aVersion) {
    static const auto lists = BuildFurtherWordLists();
    return lists.at(aVersion);
}

int IBKeywordSymbol(const std::string &aWord, TIBSQLServerVersionType aVersion) {
    // Upper-casing first makes the lookup case-insensitive: "using" finds USING.
    return KeywordSymbolOfUpper(UpperCase(aWord), aVersion);
}

// Example: "TYPE" needs quotes on Firebird 2.5, where its group makes it a keyword. On Firebird
// 3.0 it does not, since that version is outside its group and the 3.0 further list lacks it.
bool IBIdentNeedsQuotes(const std::string &aIdent, TIBSQLServerVersionType aVersion) {
    // An empty name is reported as not needing quotes.
    if (aIdent.empty())
        return false;
    // Any first character other than A–Z needs quotes, so "1ABC", "_X" and lower-case "abc" are
    // all quoted.
    if (!IsUpperLetter(aIdent.front()))
        return true;
    // Digits, '_' and '$' are allowed only after the first letter: "MY_TABLE$1" passes this test.
    if (!std::all_of(aIdent.begin() + 1, aIdent.end(), IsBareNameChar))
        return true;
    // The name is passed without upper-casing because the checks above already proved it holds
    // only A–Z, digits, '_' and '$'.
    if (KeywordSymbolOfUpper(aIdent, aVersion) != cIdentSymbol)
        return true;
    const auto &further = IBFurtherReservedWords(aVersion);
    // Words such as ROLLBACK on InterBase 4 have no symbol yet still need quotes; the sorted list
    // makes this a logarithmic search.
    return std::binary_search(further.begin(), further.end(), aIdent);
}
