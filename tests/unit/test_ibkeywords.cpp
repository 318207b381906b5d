/*
 * Checks the keyword table and the version rules built on it. IBKeywordTable lists words with
 * their symbol numbers. IBSymbolInVersion says whether a symbol is reserved under a server
 * version, and IBFurtherReservedWords gives each version's extra word list. IBKeywordSymbol looks
 * a word up in any letter case, and IBIdentNeedsQuotes combines name shape, the version's keywords
 * and its further words. The exact counts asserted below pin the table's contents, so editing the
 * table or a version group means updating them together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "dbcIBKeywords.h"

namespace {

using TVersions = TSet<TIBSQLServerVersionType>;

// The twelve server versions every loop checks one at a time; cAll is the set form, built as the
// enum range from st_InterBase_4x to st_Firebird_30 and used for set arithmetic in the case
// tables.
constexpr TIBSQLServerVersionType cVersions[] = {
    st_InterBase_4x, st_InterBase_5x, st_InterBase_6x, st_FireBird_1x, st_Yaffil_1x,   st_FireBird_15,
    st_InterBase_7x, st_InterBase_75, st_Firebird_20,  st_Firebird_21, st_Firebird_25, st_Firebird_30};

const TVersions cAll = TVersions::Range(st_InterBase_4x, st_Firebird_30);

// True only when every character is an uppercase ASCII letter, a digit, '_' or '$'. std::all_of
// returns true on an empty view, so an empty word would count as typable. The table's "_<charset>"
// fails on '<' and is the entry this filter keeps out.
bool IsTypable(std::string_view w) {
    return std::all_of(w.begin(), w.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
}

// Scans the table directly instead of calling the lookup under test, and returns the first
// matching entry's symbol, or 0 when the word is absent. For the four duplicated words the first
// entry decides, which only works because the loop at 480 proves duplicates share one symbol.
int TableSymbol(std::string_view aWord) {
    for (const TIBKeyword &k : IBKeywordTable())
        if (k.Word == aWord)
            return k.Sym;
    return 0;
}

TEST(IBKeywordTable, HoldsTheWordsSynonymsAndDuplicateEntries) {
    const auto table = IBKeywordTable();
    // ASSERT rather than EXPECT, so a table of another size stops the test before the counts below
    // give misleading failures.
    ASSERT_EQ(table.size(), 196u);

    std::set<std::string_view> typable;
    std::map<std::string_view, std::set<int>> symbolsOfWord;
    for (const TIBKeyword &k : table) {
        // Every symbol must lie in 30..254; IBSymbolInVersion answers false outside its range, as
        // the test at 571 checks with -1, 1 and 256.
        EXPECT_GE(k.Sym, 30) << k.Word;
        EXPECT_LE(k.Sym, 254) << k.Word;
        symbolsOfWord[k.Word].insert(k.Sym);
        if (IsTypable(k.Word))
            typable.insert(k.Word);
    }
    // Worked count: 196 entries minus one extra copy of each of the four duplicated words leaves
    // 192 distinct words, and dropping the non-typable "_<charset>" leaves 191.
    EXPECT_EQ(typable.size(), 191u);
    // A word listed twice must carry the same symbol both times, otherwise TableSymbol's
    // first-match answer would depend on table order.
    for (const auto &[word, symbols] : symbolsOfWord)
        EXPECT_EQ(symbols.size(), 1u) << word << " carries two symbols";

    for (const char *twice : {"PAGE_SIZE", "CURSOR", "GLOBAL", "RELEASE"})
        EXPECT_EQ(std::count_if(table.begin(), table.end(), [&](auto &k) { return k.Word == twice; }), 2)
            << twice;

    const std::pair<const char *, const char *> synonyms[] = {{"ASC", "ASCENDING"},
                                                              {"DESC", "DESCENDING"},
                                                              {"CHAR", "CHARACTER"},
                                                              {"DEC", "DECIMAL"},
                                                              {"INT", "INTEGER"}};
    for (const auto &[a, b] : synonyms)
        EXPECT_EQ(TableSymbol(a), TableSymbol(b)) << a;

    // Apart from the synonyms, every word has a symbol of its own.
    std::set<int> symbols;
    for (const TIBKeyword &k : table)
        symbols.insert(k.Sym);
    // 191 typable words, minus one shared symbol for each of the 5 synonym pairs, plus the
    // introducer's own symbol, gives 187 distinct symbols.
    EXPECT_EQ(symbols.size(), 191u - std::size(synonyms) + 1);

    EXPECT_EQ(TableSymbol("_<charset>"), 44);
    EXPECT_EQ(sym_CharSetIntroducer, 44);
}

TEST(IBKeywordTable, SymbolConstantsMatchTheTable) {
    EXPECT_EQ(TableSymbol("ASC"), sym_ASC);
    EXPECT_EQ(TableSymbol("ASCENDING"), sym_ASCENDING);
    EXPECT_EQ(TableSymbol("RDB$DB_KEY"), sym_RDB_DB_KEY);
    EXPECT_EQ(TableSymbol("YEARDAY"), sym_YEARDAY);
    EXPECT_EQ(TableSymbol("SELECT"), sym_SELECT);
}

TEST(IBVersionSets, KeepTheCommonWordsInEveryVersion) {
    // The 76 words of the version groups vary; the other 116 table words,
    // the character-set introducer among them, are keywords everywhere.
    std::set<std::string_view> everywhere;
    for (const TIBKeyword &k : IBKeywordTable())
        if (std::all_of(std::begin(cVersions), std::end(cVersions),
                        [&](auto v) { return IBSymbolInVersion(k.Sym, v); }))
            everywhere.insert(k.Word);
    EXPECT_EQ(everywhere.size(), 116u);
    EXPECT_TRUE(everywhere.contains("_<charset>"));
    EXPECT_TRUE(everywhere.contains("SELECT"));
    EXPECT_TRUE(everywhere.contains("MERGE"));
    EXPECT_TRUE(everywhere.contains("INTEGER"));
    // DOMAIN drops out of the common set because it is not reserved under Firebird 3.0, as its row
    // in the next test states.
    EXPECT_FALSE(everywhere.contains("DOMAIN"));
}

// One word of each group of words that are keywords only in some versions.
struct TKeywordVersionsCase {
    const char *Word;
    TVersions Versions;
};

// Each row gives a word's exact version set, built by union and difference of the groups above.
// The inner loop checks all twelve versions, so a row fails when the word is reserved in even one
// version too many or too few. DESCRIPTOR has an empty set: it is in the table but reserved under
// no version.
TEST(IBVersionSets, ReserveEachWordInItsVersionsOnly) {
    const TVersions ib7{st_InterBase_7x, st_InterBase_75};
    const TVersions fb20to25{st_Firebird_20, st_Firebird_21, st_Firebird_25};
    const TVersions fb20to30 = fb20to25 + TVersions{st_Firebird_30};
    const TVersions fromIB6 = cAll - TVersions{st_InterBase_4x, st_InterBase_5x};
    const TKeywordVersionsCase cases[] = {
        {"SELECT", cAll},
        {"DESCRIPTOR", {}},
        {"USING", fb20to25},
        {"FETCH", fb20to30},
        {"TIES", ib7},
        {"GLOBAL", ib7 + TVersions{st_Firebird_30}},
        {"PRESERVE", ib7 + fb20to25},
        {"BIGINT", fb20to30 + TVersions{st_FireBird_15}},
        {"RELEASE", ib7 + fb20to25 + TVersions{st_FireBird_15}},
        {"SAVEPOINT", ib7 + fb20to30 + TVersions{st_FireBird_15}},
        {"CASE", ib7 + fb20to30 + TVersions{st_Yaffil_1x, st_FireBird_15}},
        {"RECREATE", fb20to30 + TVersions{st_FireBird_1x, st_FireBird_15}},
        {"ROWS", ib7 + fb20to30 + TVersions{st_InterBase_6x}},
        {"TYPE", ib7 + fb20to25 + TVersions{st_InterBase_6x, st_FireBird_1x, st_FireBird_15}},
        {"EXTRACT", ib7 + fb20to30 + TVersions{st_InterBase_6x, st_FireBird_1x, st_FireBird_15}},
        {"YEARDAY", fromIB6 - TVersions{st_Firebird_30}},
        {"TIMESTAMP", fromIB6},
        {"CASCADE",
         ib7 + TVersions{st_InterBase_5x, st_InterBase_6x, st_FireBird_1x, st_Yaffil_1x, st_FireBird_15}},
        {"ADMIN", cAll - TVersions{st_InterBase_4x}},
        {"CACHE", cAll - fb20to25},
        {"DOMAIN", cAll - TVersions{st_Firebird_30}},
        {"DESCENDING", cAll - TVersions{st_Firebird_30}},
    };
    for (const auto &c : cases)
        for (auto v : cVersions)
            EXPECT_EQ(IBSymbolInVersion(TableSymbol(c.Word), v), c.Versions.Contains(v))
                << c.Word << " under version " << v;
}

TEST(IBVersionSets, SymbolsOutsideTheRangeAreNoKeywords) {
    EXPECT_FALSE(IBSymbolInVersion(-1, st_Firebird_30));
    EXPECT_FALSE(IBSymbolInVersion(1, st_Firebird_30));
    EXPECT_FALSE(IBSymbolInVersion(256, st_Firebird_30));
}

// List sizes per version. The Yaffil and InterBase 7.5 lists are empty, and InterBase 7.x has
// fewer further words than Firebird 1.5, so the sizes do not grow strictly along the enum.
TEST(IBFurtherReservedWords, GrowWithTheVersions) {
    const std::pair<TIBSQLServerVersionType, std::size_t> sizes[] = {
        {st_InterBase_4x, 35}, {st_InterBase_5x, 36}, {st_InterBase_6x, 44}, {st_FireBird_1x, 52},
        {st_Yaffil_1x, 0},     {st_FireBird_15, 54},  {st_InterBase_7x, 49}, {st_InterBase_75, 0},
        {st_Firebird_20, 60},  {st_Firebird_21, 60},  {st_Firebird_25, 61},  {st_Firebird_30, 91}};
    for (const auto &[version, size] : sizes)
        EXPECT_EQ(IBFurtherReservedWords(version).size(), size) << "version " << version;

    const auto &fb30 = IBFurtherReservedWords(st_Firebird_30);
    // Checked sorted because the std::binary_search two lines below gives meaningful results only
    // on a sorted range.
    EXPECT_TRUE(std::is_sorted(fb30.begin(), fb30.end()));
    const auto &ib5 = IBFurtherReservedWords(st_InterBase_5x);
    EXPECT_TRUE(std::binary_search(ib5.begin(), ib5.end(), "RESTRICT"));
}

TEST(IBKeywordSymbol, FindsWordsInAnyCaseUnderTheirVersions) {
    for (auto v : cVersions) {
        // Expected symbol for the "ascending"/"Asc" lookups: sym_ASC wherever the version reserves
        // ASC, and always under InterBase 7.5. Otherwise 1, the value IBKeywordSymbol returns for
        // any non-keyword. ASCENDING resolves to sym_ASC because the synonyms share a symbol.
        const int expected = IBSymbolInVersion(sym_ASC, v) || v == st_InterBase_75 ? int(sym_ASC) : 1;
        EXPECT_EQ(IBKeywordSymbol("ascending", v), expected) << "version " << v;
        EXPECT_EQ(IBKeywordSymbol("Asc", v), expected) << "version " << v;
    }
    EXPECT_EQ(IBKeywordSymbol("ascending", st_Firebird_25), sym_ASC);
    // Under Firebird 3.0 the ASC symbol is not reserved, so "ascending" falls back to 1, the same
    // as an unknown word or an empty string.
    EXPECT_EQ(IBKeywordSymbol("ascending", st_Firebird_30), 1);
    EXPECT_EQ(IBKeywordSymbol("CUSTOMER", st_Firebird_30), 1);
    EXPECT_EQ(IBKeywordSymbol("", st_Firebird_30), 1);
    EXPECT_EQ(IBKeywordSymbol("select", st_Firebird_30), sym_SELECT);
}

TEST(IBKeywordSymbol, TakesEveryTableWordUnderInterBase75) {
    // IBSymbolInVersion says DESCRIBE is not reserved under InterBase 7.5, yet IBKeywordSymbol
    // still resolves it there. Under Firebird 2.5 the same word gives 1.
    EXPECT_FALSE(IBSymbolInVersion(sym_DESCRIBE, st_InterBase_75));
    EXPECT_EQ(IBKeywordSymbol("describe", st_InterBase_75), sym_DESCRIBE);
    EXPECT_EQ(IBKeywordSymbol("USING", st_InterBase_75), sym_USING);
    EXPECT_EQ(IBKeywordSymbol("DESCRIBE", st_Firebird_25), 1);
}

struct TQuoteCase {
    const char *Ident;
    TVersions QuotedIn;
};

// Quoting rules by case. An empty name is never quoted. Names starting with '_', a digit, '$' or a
// non-ASCII byte, and names holding a space, a double quote or a lowercase letter, are quoted
// under every version. Plain uppercase names such as RDB$X or A_1 are quoted only when the version
// reserves them through its keyword set, its further-word list or, under InterBase 7.5, the whole
// table.
TEST(IBIdentNeedsQuotes, FollowsNameShapeKeywordsAndFurtherWords) {
    const TVersions fb20to25{st_Firebird_20, st_Firebird_21, st_Firebird_25};
    const TQuoteCase cases[] = {
        {"", {}},
        {"Name", cAll},
        {"_X", cAll},
        {"1X", cAll},
        {"$X", cAll},
        {"A B", cAll},
        {"A\"B", cAll},
        {"AbC", cAll},
        {"\xC3\x84X", cAll}, // a national letter first
        {"RDB$X", {}},
        {"A_1", {}},
        {"CUSTOMER", {}},
        {"SELECT", cAll},
        {"ROW", {st_Firebird_30}},
        {"OVER", {st_Firebird_25, st_Firebird_30}},
        // keyword in 2.0 to 2.5, further word in 3.0, table word in 7.5
        {"USING", fb20to25 + TVersions{st_Firebird_30, st_InterBase_75}},
        {"DOMAIN", cAll - TVersions{st_Firebird_30}},
        // only a further word, from InterBase 5.x on (not 2.0, whose list stands alone)
        {"RESTRICT", {st_InterBase_5x, st_InterBase_6x, st_FireBird_1x, st_InterBase_7x, st_FireBird_15}},
        // a table word that no version's set holds: quoted by InterBase 7.5 and the further lists
        {"DESCRIPTOR", {st_FireBird_1x, st_InterBase_75}},
    };
    for (const auto &c : cases)
        for (auto v : cVersions)
            EXPECT_EQ(IBIdentNeedsQuotes(c.Ident, v), c.QuotedIn.Contains(v))
                << "\"" << c.Ident << "\" under version " << v;
}

} // namespace
