/*
 * Converts text between UTF-8 and other byte encodings through iconv, after mapping Firebird
 * character set names to iconv names. One process-wide ANSI code page setting stands in for NONE,
 * OCTETS and an empty name. It is also used for file text that has no byte-order mark and is not
 * valid UTF-8. dbcFromCharset and dbcToCharset wrap dbcConvertText with that name mapping. Each
 * conversion opens and closes its own iconv descriptor.
 */
#include "dbcTextCodec.h"

#include <cerrno>
#include <iconv.h>

#include "dbcClasses.h"

namespace {
std::string &AnsiCodePageSetting() {
    static std::string codePage = "WIN1251";
    return codePage;
}
} // namespace

const std::string &dbcAnsiCodePage() { return AnsiCodePageSetting(); }

void dbcSetAnsiCodePage(const std::string &CodePage) {
    // Stored upper-cased so the name checks in dbcIconvCharsetName match; an empty value restores
    // the default.
    AnsiCodePageSetting() = CodePage.empty() ? std::string("WIN1251") : UpperCase(CodePage);
}

std::string dbcIconvCharsetName(const std::string &FirebirdCharset) {
    std::string cs = UpperCase(Trim(FirebirdCharset));
    if (cs.empty() || cs == "NONE" || cs == "OCTETS")
        cs = dbcAnsiCodePage();
    if (cs == "UTF8" || cs == "UNICODE_FSS" || cs == "UTF-8")
        return "UTF-8";
    // Only seven-character WIN names map here, e.g. WIN1252 -> CP1252.
    if (StartsStr("WIN", cs) && cs.size() == 7)
        return "CP" + cs.substr(3);
    if (StartsStr("DOS", cs))
        return "CP" + cs.substr(3);
    if (StartsStr("ISO8859_", cs))
        return "ISO-8859-" + cs.substr(8);
    if (cs == "KOI8R")
        return "KOI8-R";
    if (cs == "KOI8U")
        return "KOI8-U";
    if (cs == "ASCII")
        return "ASCII";
    return cs;
}

std::string dbcConvertText(const std::string &Text, const std::string &FromIconv, const std::string &ToIconv) {
    if (Text.empty() || FromIconv == ToIconv)
        return Text;
    iconv_t cd = iconv_open(ToIconv.c_str(), FromIconv.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EDbcError("Unknown text encoding: " + FromIconv + " -> " + ToIconv);
    std::string out;
    // Starts with four output bytes per input byte plus slack; the E2BIG branch grows it when that
    // is not enough.
    out.resize(Text.size() * 4 + 16);
    char *in = const_cast<char *>(Text.data());
    size_t inLeft = Text.size();
    char *dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        // A result other than -1 means all remaining input was converted.
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            // The written length is saved because resize may move the buffer, which would leave
            // dst pointing into freed memory.
            size_t used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = out.size() - used;
        } else {
            // An invalid or incomplete sequence: write "?" and skip one byte.
            if (outLeft == 0) {
                size_t used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = out.size() - used;
            }
            *dst++ = '?';
            --outLeft;
            // Only one input byte is skipped, so a bad multi-byte sequence can yield several "?".
            ++in;
            --inLeft;
        }
    }
    // Flushes any pending shift state; the buffer is then cut to the bytes actually written.
    iconv(cd, nullptr, nullptr, &dst, &outLeft);
    iconv_close(cd);
    out.resize(dst - out.data());
    return out;
}

std::string dbcFromCharset(const std::string &Bytes, const std::string &FirebirdCharset) {
    return dbcConvertText(Bytes, dbcIconvCharsetName(FirebirdCharset), "UTF-8");
}

std::string dbcToCharset(const std::string &Utf8, const std::string &FirebirdCharset) {
    return dbcConvertText(Utf8, "UTF-8", dbcIconvCharsetName(FirebirdCharset));
}

bool dbcIsValidUtf8(const std::string &Bytes) {
    size_t i = 0, n = Bytes.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(Bytes[i]);
        // Sequence length from the lead byte: 110xxxxx takes one continuation byte, 1110xxxx two,
        // 11110xxx three; any other byte of 0x80 or more is rejected.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= n + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || (static_cast<unsigned char>(Bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

std::string dbcDecodeFileText(const std::string &Bytes) {
    if (Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0xFF && static_cast<unsigned char>(Bytes[1]) == 0xFE)
        return dbcConvertText(Bytes.substr(2), "UTF-16LE", "UTF-8");
    if (Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0xFE && static_cast<unsigned char>(Bytes[1]) == 0xFF)
        return dbcConvertText(Bytes.substr(2), "UTF-16BE", "UTF-8");
    // A UTF-8 byte-order mark is only stripped; the rest is returned as is without a validity
    // check.
    if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Bytes.substr(3);
    if (dbcIsValidUtf8(Bytes))
        return Bytes;
    return dbcConvertText(Bytes, dbcIconvCharsetName(dbcAnsiCodePage()), "UTF-8");
}
