// Text conversion between UTF-8 (the engine's text) and other byte encodings,
// through iconv, and the installation's ANSI code page setting.
#pragma once

#include <string>

// The code page that stands for "the system ANSI code page": a setting of the
// installation, default WIN1251. Firebird character set names are accepted
// (WIN1251, WIN1252, ISO8859_1, ...), as are iconv names (CP1251).
const std::string &dbcAnsiCodePage();
void dbcSetAnsiCodePage(const std::string &CodePage);

// iconv's name for a Firebird character set name ("WIN1251" -> "CP1251",
// "UTF8" -> "UTF-8"); NONE and OCTETS give the ANSI code page's name.
std::string dbcIconvCharsetName(const std::string &FirebirdCharset);

// Converts Text from one iconv encoding to another; bytes that cannot be
// converted become "?". Throws EDbcError for an unknown encoding.
std::string dbcConvertText(const std::string &Text, const std::string &FromIconv, const std::string &ToIconv);

// UTF-8 <-> a Firebird character set (NONE means the ANSI code page).
std::string dbcFromCharset(const std::string &Bytes, const std::string &FirebirdCharset);
std::string dbcToCharset(const std::string &Utf8, const std::string &FirebirdCharset);

bool dbcIsValidUtf8(const std::string &Bytes);

// Decodes the content of a script or text file: UTF-16 with a byte-order
// mark, UTF-8 (with or without its mark) when valid, else the ANSI code page.
std::string dbcDecodeFileText(const std::string &Bytes);
