/*
 * Tests the shared type helpers: statement terminators and string-literal escaping for each server
 * family, schema qualification, strict integer parsing, the option records that render DDL clauses
 * and copy or diff themselves, and the helper that turns text into bytes in a chosen encoding. The
 * Encoding fixture saves the process-wide ANSI code page when it is built and restores it in
 * TearDown, because dbcSetAnsiCodePage changes it for every later test.
 */
#include <gtest/gtest.h>

#include "dbcTextCodec.h"
#include "dbcTypes.h"

namespace {

// The Sybase families use lowercase "go" and MSSQL uses uppercase "GO", each on a line of its own.
// All other families end statements with a semicolon.
TEST(DefaultTermString, PerServerFamily) {
    const struct {
        TDatabaseType Type;
        const char *Expected;
    } Cases[] = {
        {dbInterBase, ";\r\n"},      {dbOracle, ";\r\n"},     {dbMySQL, ";\r\n"},
        {dbPostgreSQL, ";\r\n"},     {dbAbstract, ";\r\n"},   {dbSybaseASA, "\r\ngo\r\n"},
        {dbSybaseASE, "\r\ngo\r\n"}, {dbMSSQL, "\r\nGO\r\n"},
    };
    for (const auto &c : Cases)
        EXPECT_EQ(DefaultTermString(c.Type), c.Expected) << "type " << c.Type;
}

// Most families only double single quotes. MySQL backslash-escapes quotes, backslashes and control
// characters. PostgreSQL doubles quotes and writes a backslash and a NUL as hex escapes.
TEST(QuoteStrLiteral, EscapesAsEachServerFamilyNeeds) {
    const struct {
        TDatabaseType Type;
        std::string Text;
        std::string Expected;
    } Cases[] = {
        {dbInterBase, "", "''"},
        {dbInterBase, "O'Brien", "'O''Brien'"},
        {dbInterBase, "a\\b\"c\r\n", "'a\\b\"c\r\n'"}, // only quotes matter
        {dbOracle, "it's", "'it''s'"},
        {dbMSSQL, "''", "''''''"},
        {dbMySQL, "a'b\"c\\d", "'a\\'b\\\"c\\\\d'"},
        {dbMySQL, std::string("\r\n\b\x1a\t\0x", 7), "'\\r\\n\\b\\Z\\t\\0x'"},
        {dbPostgreSQL, "it's", "'it''s'"},
        {dbPostgreSQL, "a\\b", "'a\\x5cb'"},
        {dbPostgreSQL, std::string("\b\t\0\r", 4), "'\\b\\t\\x00\r'"},
    };
    for (const auto &c : Cases)
        EXPECT_EQ(QuoteStrLiteral(c.Text, c.Type), c.Expected) << "type " << c.Type;
}

TEST(SchemaQualifiedName, PrefixesOnlyAGivenSchema) {
    EXPECT_EQ(SchemaQualifiedName("", "T1"), "T1");
    EXPECT_EQ(SchemaQualifiedName("dbo", "T1"), "dbo.T1");
}

// Accepts an optional single sign followed by decimal digits that fit in int. 2147483648 overflows
// and fails. Whitespace, a decimal point, and hex prefixes are all rejected.
TEST(TryParseInt, AcceptsWholeDecimalIntegersOnly) {
    const struct {
        const char *Text;
        bool Ok;
        int Value;
    } Cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"+8", true, 8},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1.5", false, 0},
        {"$1A", false, 0},
        {"0x10", false, 0},
        {"12a", false, 0},
    };
    for (const auto &c : Cases) {
        // The -999 sentinel shows that a failed parse leaves Value untouched.
        int Value = -999;
        EXPECT_EQ(TryParseInt(c.Text, Value), c.Ok) << '"' << c.Text << '"';
        EXPECT_EQ(Value, c.Ok ? c.Value : -999) << '"' << c.Text << '"'; // untouched on failure
    }
}

// ------------------------------------------------------------ TTableSpace

TEST(TableSpace, DefWritesTheSetClausesTrimmed) {
    TTableSpace ts;
    EXPECT_EQ(ts.Def(), "");
    EXPECT_TRUE(ts.IsEmpty());

    ts.PctFree = 10;
    EXPECT_EQ(ts.Def(), "pctfree 10");

    ts.IniTrans = 2;
    ts.MaxTrans = 255;
    ts.Storage = "(INITIAL 64K)";
    ts.Cache = "NOCACHE";
    // The first clause is rendered bare and each later one on a new line indented by three spaces.
    // "storage" sits on its own line with its text on the next line, and Cache is written as
    // given.
    EXPECT_EQ(ts.Def(), "pctfree 10\r\n"
                        "   initrans 2\r\n"
                        "   maxtrans 255\r\n"
                        "   storage\r\n"
                        "(INITIAL 64K)\r\n"
                        "   NOCACHE");
}

// IsEmpty ignores Cache, but Clear resets Cache along with everything else.
TEST(TableSpace, IsEmptyIgnoresCacheAndClearEmptiesAll) {
    TTableSpace ts;
    ts.Cache = "CACHE";
    EXPECT_TRUE(ts.IsEmpty());
    ts.Storage = "(NEXT 1M)";
    EXPECT_FALSE(ts.IsEmpty());
    ts.Storage.clear();
    ts.PctUsed = 40;
    EXPECT_FALSE(ts.IsEmpty());

    ts.Clear();
    EXPECT_TRUE(ts.IsEmpty());
    EXPECT_EQ(ts.Cache, "");
}

TEST(TableSpace, AssignDiffsKeepsOnlyTheChangedValues) {
    TTableSpace mine, theirs;
    mine.PctFree = 10;
    mine.PctUsed = 40;
    mine.Storage = "(INITIAL 64K)";
    theirs = mine;
    theirs.PctUsed = 60;
    theirs.Cache = "CACHE";

    // Values equal in both records are cleared and changed values take theirs. PctFree 10 vs 10
    // gives 0, PctUsed 40 vs 60 gives 60, equal Storage becomes empty, and Cache "" vs "CACHE"
    // gives "CACHE".
    mine.AssignDiffs(&theirs);
    EXPECT_EQ(mine.PctFree, 0);
    EXPECT_EQ(mine.PctUsed, 60);
    EXPECT_EQ(mine.Storage, "");
    EXPECT_EQ(mine.Cache, "CACHE");
    EXPECT_EQ(mine.Def(), "pctused 60\r\n   CACHE");
}

// Assign and AssignTo copy between records of the same class. A record of another class, or null,
// throws EDbcError.
TEST(OptionRecords, AssignCopiesTheSameClassAndRefusesAnother) {
    TTableSpace a, b;
    a.PctFree = 5;
    a.Storage = "S";
    b.Assign(&a);
    EXPECT_EQ(b.Def(), a.Def());

    TIndexOptions io, io2;
    io.FillFactor = 80;
    io.Using = "BTREE";
    io.AssignTo(&io2);
    EXPECT_EQ(io2.FillFactor, 80);
    EXPECT_EQ(io2.Using, "BTREE");

    TTypeDirective td;
    EXPECT_THROW(td.Assign(&a), EDbcError);
    EXPECT_THROW(a.Assign(nullptr), EDbcError);
}

// --------------------------------------------------------- TTypeDirective

TEST(TypeDirective, DefConcatenatesTheSetFlagsInFixedOrder) {
    TTypeDirective td;
    EXPECT_EQ(td.Def(), "");
    // With every flag set, the output follows a fixed order: OVERRIDING, NOT INSTANTIABLE, NOT
    // FINAL, INSTANTIABLE, FINAL.
    td.Final = td.NotFinal = td.Overriding = td.NotInstantiable = td.Instantiable = true;
    EXPECT_EQ(td.Def(), "OVERRIDING NOT INSTANTIABLE NOT FINALINSTANTIABLE FINAL ");
    TTypeDirective onlyNotFinal;
    onlyNotFinal.NotFinal = true;
    EXPECT_EQ(onlyNotFinal.Def(), "NOT FINAL");
}

// ---------------------------------------------------------- TIndexOptions

TEST(IndexOptions, DefListsWhatIsSetInParentheses) {
    TIndexOptions io;
    EXPECT_EQ(io.Def(), "");

    io.DropExisting = true; // never rendered
    io.Using = "HASH";      // never rendered
    EXPECT_EQ(io.Def(), "");

    io.FillFactor = 90;
    EXPECT_EQ(io.Def(), "(FILLFACTOR = 90)");

    // Every set option is listed comma-separated inside one pair of parentheses, with PAD_INDEX
    // ahead of FILLFACTOR.
    io.PadIndex = io.IgnoreDupKey = io.StatisticsNorecompute = io.AllowRowLocks = io.AllowPageLocks =
        io.SortInTempDb = io.Online = true;
    io.MaxDop = 4;
    EXPECT_EQ(io.Def(), "(PAD_INDEX = ON, FILLFACTOR = 90, IGNORE_DUP_KEY = ON, STATISTICS_NORECOMPUTE = ON, "
                        "ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON, SORT_IN_TEMPDB = ON, ONLINE = ON, "
                        "MAXDOP = 4)");
}

// ----------------------------------------------------------- TdbcEncoding

class Encoding : public ::testing::Test {
protected:
    // The code page is captured when the fixture is built and restored in TearDown.
    std::string Saved = dbcAnsiCodePage();
    void TearDown() override { dbcSetAnsiCodePage(Saved); }
};

TEST_F(Encoding, NamesFollowTheSelectorAndTheAnsiSetting) {
    dbcSetAnsiCodePage("WIN1251");
    // encDefault follows the ANSI setting, so WIN1251 maps to the name CP1251.
    EXPECT_EQ(TdbcEncoding::dbcGetEncoding(encDefault), "CP1251");
    EXPECT_EQ(TdbcEncoding::dbcGetEncoding(encANSI), "CP1251");
    EXPECT_EQ(TdbcEncoding::dbcGetEncoding(encUnicode), "UTF-16LE");
    EXPECT_EQ(TdbcEncoding::dbcGetEncoding(encUTF8), "UTF-8");
    EXPECT_EQ(TdbcEncoding::dbcGetEncoding(encUTF7), "UTF-7");

    dbcSetAnsiCodePage("WIN1252");
    EXPECT_EQ(TdbcEncoding::dbcGetEncoding(encANSI), "CP1252");
}

TEST_F(Encoding, BytesAreTheTextInTheSelectedEncodingWithoutMark) {
    dbcSetAnsiCodePage("WIN1251");
    const std::string Text = "Я1"; // Cyrillic capital YA, then a digit
    EXPECT_EQ(TdbcEncoding::dbcGetBytes(Text, encANSI), "\xDF"
                                                        "1");
    EXPECT_EQ(TdbcEncoding::dbcGetBytes(Text, encDefault), "\xDF"
                                                           "1");
    EXPECT_EQ(TdbcEncoding::dbcGetBytes(Text, encUnicode), std::string("\x2F\x04\x31\x00", 4));
    EXPECT_EQ(TdbcEncoding::dbcGetBytes(Text, encUTF8), Text);
    // UTF-7 writes a literal plus sign as "+-".
    EXPECT_EQ(TdbcEncoding::dbcGetBytes("A+B", encUTF7), "A+-B");
    EXPECT_EQ(TdbcEncoding::dbcGetBytes("", encUnicode), "");
    TdbcEncoding::FreeEncodings(); // harmless, and the selector still works after it
    EXPECT_EQ(TdbcEncoding::dbcGetBytes("A", encUnicode), std::string("A\0", 2));
}

} // namespace
