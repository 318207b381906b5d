// Firebird and InterBase keywords: the keyword table with its symbols, the
// server versions that reserve each word, and the dialect-3 rule that says
// when a name must be written in double quotes.
#pragma once

#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dbcDBOptions.h"

// Parser symbols of the Firebird keywords. Symbols 0 to 29 are the
// dialect-neutral symbols of the scanner; keywords use 30 to 254. Synonyms
// share one symbol (the second spelling is an alias below).
enum TIBKeywordSym {
    sym_ACTION = 30,
    sym_ACTIVE = 31,
    sym_ADD = 32,
    sym_ADMIN = 33,
    sym_AFTER = 34,
    sym_ALL = 35,
    sym_ALTER = 36,
    sym_AND = 37,
    sym_ANY = 38,
    sym_AS = 39,
    sym_ASC = 40,
    sym_AT = 41,
    sym_AUTO = 42,
    sym_AVG = 43,
    sym_CharSetIntroducer = 44, // "_<charset>": the introducer of _WIN1251 'text', never a typed word
    sym_BEFORE = 45,
    sym_BEGIN = 46,
    sym_BETWEEN = 47,
    sym_BIGINT = 48,
    sym_BLOB = 49,
    sym_BOOLEAN = 50,
    sym_BY = 51,
    sym_CACHE = 52,
    sym_CASCADE = 53,
    sym_CASE = 54,
    sym_CAST = 55,
    sym_CHAR = 56,
    sym_CHECK = 57,
    sym_CHECK_POINT_LENGTH = 58,
    sym_CLOSE = 59,
    sym_COLLATE = 60,
    sym_COLUMN = 61,
    sym_COMMIT = 62,
    sym_COMPUTED = 63,
    sym_CONDITIONAL = 64,
    sym_CONSTRAINT = 65,
    sym_CONTAINING = 66,
    sym_COUNT = 67,
    sym_CREATE = 68,
    sym_CROSS = 69,
    sym_CSTRING = 70,
    sym_CURRENT = 71,
    sym_CURRENT_DATE = 72,
    sym_CURRENT_TIME = 73,
    sym_CURRENT_TIMESTAMP = 74,
    sym_CURSOR = 75,
    sym_DATABASE = 76,
    sym_DATE = 77,
    sym_DEC = 78,
    sym_DECLARE = 79,
    sym_DEFAULT = 80,
    sym_DELETE = 81,
    sym_DESC = 82,
    sym_DESCRIBE = 83,
    sym_DESCRIPTOR = 84,
    sym_DISTINCT = 85,
    sym_DO = 86,
    sym_DOMAIN = 87,
    sym_DOUBLE = 88,
    sym_DROP = 89,
    sym_ELSE = 90,
    sym_END = 91,
    sym_ENTRY_POINT = 92,
    sym_ESCAPE = 93,
    sym_EXCEPTION = 94,
    sym_EXECUTE = 95,
    sym_EXISTS = 96,
    sym_EXIT = 97,
    sym_EXTERNAL = 98,
    sym_EXTRACT = 99,
    sym_FETCH = 100,
    sym_FILE = 101,
    sym_FILTER = 102,
    sym_FLOAT = 103,
    sym_FOR = 104,
    sym_FOREIGN = 105,
    sym_FREE_IT = 106,
    sym_FROM = 107,
    sym_FULL = 108,
    sym_FUNCTION = 109,
    sym_GDSCODE = 110,
    sym_GENERATOR = 111,
    sym_GEN_ID = 112,
    sym_GLOBAL = 113,
    sym_GRANT = 114,
    sym_GROUP = 115,
    sym_HAVING = 116,
    sym_IF = 117,
    sym_IN = 118,
    sym_INACTIVE = 119,
    sym_INDEX = 120,
    sym_INNER = 121,
    sym_INSERT = 122,
    sym_INT = 123,
    sym_INTO = 124,
    sym_IS = 125,
    sym_JOIN = 126,
    sym_KEY = 127,
    sym_LEFT = 128,
    sym_LIKE = 129,
    sym_MAX = 130,
    sym_MERGE = 131,
    sym_MIN = 132,
    sym_MODULE_NAME = 133,
    sym_NAMES = 134,
    sym_NATIONAL = 135,
    sym_NATURAL = 136,
    sym_NCHAR = 137,
    sym_NO = 138,
    sym_NOT = 139,
    sym_NULL = 140,
    sym_NUMERIC = 141,
    sym_OF = 142,
    sym_ON = 143,
    sym_OPEN = 144,
    sym_OPTION = 145,
    sym_OR = 146,
    sym_ORDER = 147,
    sym_OUTER = 148,
    sym_PAGE_SIZE = 149,
    sym_PARAMETER = 150,
    sym_PASSWORD = 151,
    sym_PERCENT = 152,
    sym_PLAN = 153,
    sym_POSITION = 154,
    sym_POST_EVENT = 155,
    sym_PRECISION = 156,
    sym_PRESERVE = 157,
    sym_PRIMARY = 158,
    sym_PRIVILEGES = 159,
    sym_PROCEDURE = 160,
    sym_RDB_DB_KEY = 161,
    sym_REAL = 162,
    sym_RECREATE = 163,
    sym_REFERENCES = 164,
    sym_RELEASE = 165,
    sym_RETURNING_VALUES = 166,
    sym_RETURNS = 167,
    sym_REVOKE = 168,
    sym_RIGHT = 169,
    sym_ROLE = 170,
    sym_ROWS = 171,
    sym_SAVEPOINT = 172,
    sym_SEGMENT = 173,
    sym_SELECT = 174,
    sym_SET = 175,
    sym_SIMILAR = 176,
    sym_SINGULAR = 177,
    sym_SIZE = 178,
    sym_SMALLINT = 179,
    sym_SOME = 180,
    sym_SORT = 181,
    sym_SQLCODE = 182,
    sym_STARTING = 183,
    sym_STARTS = 184,
    sym_STATISTICS = 185,
    sym_SUB_TYPE = 186,
    sym_SUM = 187,
    sym_SUSPEND = 188,
    sym_TABLE = 189,
    sym_TEMPORARY = 190,
    sym_THEN = 191,
    sym_TIES = 192,
    sym_TIME = 193,
    sym_TIMESTAMP = 194,
    sym_TO = 195,
    sym_TRIGGER = 196,
    sym_TYPE = 197,
    sym_UNION = 198,
    sym_UNIQUE = 199,
    sym_UPDATE = 200,
    sym_UPPER = 201,
    sym_USER = 202,
    sym_USING = 203,
    sym_VALUE = 204,
    sym_VALUES = 205,
    sym_VARCHAR = 206,
    sym_VARIABLE = 207,
    sym_VARYING = 208,
    sym_VIEW = 209,
    sym_WHEN = 210,
    sym_WHERE = 211,
    sym_WHILE = 212,
    sym_WITH = 213,
    sym_WORK = 214,
    sym_YEAR = 215,
    sym_YEARDAY = 216,
    sym_ASCENDING = sym_ASC,
    sym_CHARACTER = sym_CHAR,
    sym_DECIMAL = sym_DEC,
    sym_DESCENDING = sym_DESC,
    sym_INTEGER = sym_INT,
};

// One entry of the keyword table: an upper-case word and its symbol.
struct TIBKeyword {
    std::string_view Word;
    TIBKeywordSym Sym;
};

// One bit per symbol number: the symbols that are keywords in a version.
using TIBSymbolSet = std::bitset<256>;

// The keyword table in its fixed order (196 entries; synonyms and the words
// entered twice included), for parsers that register the words.
std::span<const TIBKeyword> IBKeywordTable();

// The symbols that are keywords under aVersion.
const TIBSymbolSet &IBVersionSymbols(TIBSQLServerVersionType aVersion);

// Whether aSymbol is a keyword under aVersion (false outside 0..255). For
// InterBase 7.5 this is that version's own set, which is what the parser
// uses; quoting treats every table word as reserved there.
bool IBSymbolInVersion(int aSymbol, TIBSQLServerVersionType aVersion);

// Further words that must be quoted under aVersion although most of them are
// not keywords of the table; sorted, upper case. Empty for Yaffil 1.x and
// InterBase 7.5.
const std::vector<std::string> &IBFurtherReservedWords(TIBSQLServerVersionType aVersion);

// The keyword symbol of aWord (compared in upper case) under aVersion, or 1
// (an ordinary identifier) when the word is not in the table or its symbol
// is not a keyword of the version. Under InterBase 7.5 every table word is a
// keyword.
int IBKeywordSymbol(const std::string &aWord, TIBSQLServerVersionType aVersion);

// True when aIdent must be enclosed in double quotes in SQL dialect 3 under
// aVersion: it is not a plain upper-case name, or the version reserves it.
bool IBIdentNeedsQuotes(const std::string &aIdent, TIBSQLServerVersionType aVersion);
