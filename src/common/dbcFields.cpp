/*
 * Converts between the typed values that fields and parameters hold and the forms callers ask for:
 * text, integers, floats, TDateTime and booleans. A TIBValue keeps dates and times in Firebird's
 * day and ten-thousandth-of-a-second units, and the helpers in the unnamed namespace move them to
 * and from TDateTime and calendar text. The TDataValue readers pass the stored value and the
 * DataType to one converter per target type. TParam setters first reset the value through SetKind
 * and then fill the member that the new type uses. TParams and TFields own their items and look
 * them up by position or by name.
 */
#include "dbcFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>


namespace {

// Firebird counts days from 1858-11-17, TDateTime from 1899-12-30.
constexpr int32_t kIscDateOfDateTimeZero = 15018;
// One day holds 86400 seconds of 10000 units each.
constexpr double kIscTimeUnitsPerDay = 864000000.0; // ten-thousandths of a second
constexpr int64_t kIscTimeUnitsPerSecond = 10000;

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end of a counting year; era is a
    // 400-year cycle of 146097 days.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: it moves the day number to the same March-based era count and takes
// the year, month and day back out.
void CivilFromDays(int64_t z, int &y, int &m, int &d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// 1858-11-17 is day 40587 before 1970-01-01.
constexpr int64_t kUnixDayOfIscZero = -40587;

std::string FormatIscDate(int32_t IscDate) {
    int y, m, d;
    CivilFromDays(IscDate + kUnixDayOfIscZero, y, m, d);
    return Format("%04d-%02d-%02d", y, m, d);
}

// 452960005 gives 45296 seconds and a fraction of 5, which formats as "12:34:56.0005"; with a zero
// fraction no fraction part is added.
std::string FormatIscTime(uint32_t IscTime) {
    const uint32_t seconds = IscTime / kIscTimeUnitsPerSecond;
    const uint32_t fraction = IscTime % kIscTimeUnitsPerSecond;
    std::string s = Format("%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (fraction != 0)
        s += Format(".%04u", fraction);
    return s;
}

int64_t Pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::string FormatScaled(int64_t Value, int Scale) {
    // A positive scale multiplies the value out, so Value 12 with Scale 2 gives "1200".
    if (Scale >= 0)
        return IntToStr(Value * Pow10(Scale));
    const bool negative = Value < 0;
    // Work on the magnitude as unsigned so that INT64_MIN formats too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    std::string digits = std::to_string(magnitude);
    const size_t decimals = static_cast<size_t>(-Scale);
    // Pads with zeros so there is a digit before the point: -5 at Scale -2 becomes "005", then
    // "0.05", then "-0.05".
    if (digits.size() <= decimals)
        digits.insert(0, decimals - digits.size() + 1, '0');
    digits.insert(digits.size() - decimals, ".");
    return (negative ? "-" : "") + digits;
}

std::string FormatFloat(double Value) {
    char buffer[64];
    // to_chars with no format gives the shortest text that reads back to the same double, using
    // '.' whatever the locale.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), Value);
    return std::string(buffer, result.ptr);
}

[[noreturn]] void ConversionError(const std::string &Text, const char *Kind) {
    throw EDbcError("'" + Text + "' is not a valid " + Kind + " value");
}

// from_chars does not accept a leading '+', so one is stepped over. Empty text, overflow and
// trailing characters all raise EDbcError.
int64_t ParseInt64(const std::string &Text) {
    const std::string s = Trim(Text);
    int64_t value = 0;
    const char *first = s.data();
    if (!s.empty() && s[0] == '+')
        ++first;
    auto result = std::from_chars(first, s.data() + s.size(), value);
    if (s.empty() || result.ec != std::errc() || result.ptr != s.data() + s.size())
        ConversionError(Text, "integer");
    return value;
}

double ParseFloat(const std::string &Text) {
    const std::string s = Trim(Text);
    double value = 0;
    const char *first = s.data();
    if (!s.empty() && s[0] == '+')
        ++first;
    auto result = std::from_chars(first, s.data() + s.size(), value);
    if (s.empty() || result.ec != std::errc() || result.ptr != s.data() + s.size())
        ConversionError(Text, "floating point");
    return value;
}

// The Firebird date 15018 with time 0 gives 0.0, and a time of 432000000 adds 0.5 (noon).
TDateTime IscToDateTime(int32_t IscDate, uint32_t IscTime) {
    return static_cast<double>(IscDate - kIscDateOfDateTimeZero) + IscTime / kIscTimeUnitsPerDay;
}

void DateTimeToIsc(TDateTime Value, int32_t &IscDate, uint32_t &IscTime) {
    // floor keeps the fraction non-negative for values before day zero: -0.25 gives day -1 with
    // 648000000 time units.
    double days = std::floor(Value);
    int64_t units = std::llround((Value - days) * kIscTimeUnitsPerDay);
    // Rounding a fraction just under 1 can reach a full day, so the value rolls to midnight of the
    // next day.
    if (units >= static_cast<int64_t>(kIscTimeUnitsPerDay)) {
        days += 1;
        units = 0;
    }
    IscDate = static_cast<int32_t>(days) + kIscDateOfDateTimeZero;
    IscTime = static_cast<uint32_t>(units);
}

// "yyyy-mm-dd", "hh:mm:ss[.ffff]" or both separated by a blank or 'T'.
TDateTime ParseDateTime(const std::string &Text) {
    const std::string s = Trim(Text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    double fraction = 0;
    int consumed = 0;
    double days = 0;
    const char *rest = s.c_str();
    // %n is stored only when the whole date matched, so consumed stays 0 when there is no date
    // part.
    if (std::sscanf(rest, "%d-%d-%d%n", &y, &mo, &d, &consumed) == 3) {
        days = EncodeDate(y, mo, d);
        rest += consumed;
        while (*rest == ' ' || *rest == 'T')
            ++rest;
    }
    // A time may follow a date or stand alone. Without seconds, the first sscanf returns 2 and the
    // hours:minutes form is tried. A fraction is only read after seconds.
    if (*rest) {
        if (std::sscanf(rest, "%d:%d:%d%n", &h, &mi, &sec, &consumed) == 3) {
            rest += consumed;
            if (*rest == '.') {
                char *end = nullptr;
                fraction = std::strtod(rest, &end);
                rest = end;
            }
        } else if (std::sscanf(rest, "%d:%d%n", &h, &mi, &consumed) == 2) {
            rest += consumed;
        }
        if (*rest)
            ConversionError(Text, "date and time");
    } else if (consumed == 0) {
        ConversionError(Text, "date and time");
    }
    // Seconds of the day go over 86400, so 12:30 adds 45000 / 86400 = 0.520833 to the date's day
    // count.
    return days + (h * 3600 + mi * 60 + sec + fraction) / 86400.0;
}

bool ParseBoolean(const std::string &Text) {
    const std::string s = UpperCase(Trim(Text));
    // "-1" counts as true next to "1". Any other text raises EDbcError.
    if (s == "TRUE" || s == "T" || s == "Y" || s == "YES" || s == "1" || s == "-1")
        return true;
    if (s == "FALSE" || s == "F" || s == "N" || s == "NO" || s == "0")
        return false;
    ConversionError(Text, "boolean");
}

bool IsIntegerType(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftAutoInc;
}

bool IsScaledType(TFieldType t) {
    return t == ftBCD || t == ftFMTBcd || t == ftCurrency;
}

// NULL gives "" for every type. Types not matched here return Bytes as they are.
std::string ValueToString(const TIBValue &v, TFieldType t) {
    if (v.Null)
        return {};
    if (IsIntegerType(t))
        return IntToStr(v.Int);
    if (IsScaledType(t))
        return FormatScaled(v.Int, v.Scale);
    switch (t) {
    case ftFloat:
        return FormatFloat(v.Float);
    case ftBoolean:
        return v.Int ? "True" : "False";
    case ftDate:
        return FormatIscDate(v.Date);
    case ftTime:
        return FormatIscTime(v.Time);
    case ftDateTime:
    case ftTimeStamp:
        return FormatIscDate(v.Date) + " " + FormatIscTime(v.Time);
    default:
        return v.Bytes;
    }
}

double ValueToFloat(const TIBValue &v, TFieldType t) {
    if (v.Null)
        return 0;
    if (IsIntegerType(t) || t == ftBoolean)
        return static_cast<double>(v.Int);
    // Int 12345 at Scale -2 gives 123.45.
    if (IsScaledType(t))
        return static_cast<double>(v.Int) / static_cast<double>(Pow10(-v.Scale));
    switch (t) {
    case ftFloat:
        return v.Float;
    case ftDate:
        return IscToDateTime(v.Date, 0);
    case ftTime:
        // Passing the zero date makes a time read as a fraction of a day only.
        return IscToDateTime(kIscDateOfDateTimeZero, v.Time);
    case ftDateTime:
    case ftTimeStamp:
        return IscToDateTime(v.Date, v.Time);
    default:
        // Text and other byte types are parsed, so text that is not a number raises EDbcError.
        return ParseFloat(v.Bytes);
    }
}

int64_t ValueToInt64(const TIBValue &v, TFieldType t) {
    if (v.Null)
        return 0;
    if (IsIntegerType(t) || t == ftBoolean)
        return v.Int;
    if (IsScaledType(t)) {
        // Rounded half away from zero, as the toolkit's decimal fields do.
        const int64_t divisor = Pow10(-v.Scale);
        // Int -125 at Scale -2 gives quotient -1 and remainder -25; 50 is below 100, so the result
        // is -1. Int -150 reaches 100 and gives -2.
        const int64_t quotient = v.Int / divisor, remainder = v.Int % divisor;
        if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
            return quotient + (v.Int < 0 ? -1 : 1);
        return quotient;
    }
    if (IsTextFieldType(t) || IsBlobFieldType(t) || t == ftUnknown)
        return ParseInt64(v.Bytes);
    // Floats and date types are rounded to the nearest integer.
    return std::llround(ValueToFloat(v, t));
}

TDateTime ValueToDateTime(const TIBValue &v, TFieldType t) {
    if (v.Null)
        return 0;
    if (IsTextFieldType(t) || t == ftUnknown)
        return ParseDateTime(v.Bytes);
    return ValueToFloat(v, t);
}

bool ValueToBoolean(const TIBValue &v, TFieldType t) {
    if (v.Null)
        return false;
    if (IsTextFieldType(t) || t == ftUnknown)
        return ParseBoolean(v.Bytes);
    // Goes through ValueToInt64, so a float 0.4 or a scaled 0.40 reads as false.
    return ValueToInt64(v, t) != 0;
}

std::string ReadAll(std::istream &Stream) {
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

} // namespace

// ------------------------------------------------------------- date helpers

TDateTime EncodeDate(int Year, int Month, int Day) {
    // The TDateTime zero day gives DaysFromCivil -25569, and -25569 + 40587 - 15018 = 0.
    return static_cast<double>(DaysFromCivil(Year, Month, Day) - kUnixDayOfIscZero - kIscDateOfDateTimeZero);
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    return (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / 86400000.0;
}

// Works on whole days only; floor puts a negative value with a fraction on the day before.
void DecodeDate(TDateTime Value, int &Year, int &Month, int &Day) {
    const int64_t days = static_cast<int64_t>(std::floor(Value)) + kIscDateOfDateTimeZero + kUnixDayOfIscZero;
    CivilFromDays(days, Year, Month, Day);
}

bool IsBlobFieldType(TFieldType t) {
    return t == ftBlob || t == ftMemo || t == ftGraphic || t == ftFmtMemo || t == ftTypedBinary ||
           t == ftOraBlob || t == ftOraClob;
}

bool IsTextFieldType(TFieldType t) {
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftGuid;
}

// --------------------------------------------------------------- TDataValue

std::string TDataValue::AsString() const {
    return ValueToString(fValue, DataType);
}
int TDataValue::AsInteger() const {
    // Narrows the 64-bit result of AsInt64.
    return static_cast<int>(AsInt64());
}
int64_t TDataValue::AsInt64() const {
    return ValueToInt64(fValue, DataType);
}
double TDataValue::AsFloat() const {
    return ValueToFloat(fValue, DataType);
}
TDateTime TDataValue::AsDateTime() const {
    return ValueToDateTime(fValue, DataType);
}
bool TDataValue::AsBoolean() const {
    return ValueToBoolean(fValue, DataType);
}

// ------------------------------------------------------------------- TField

std::string TField::AsBytes() const {
    // Blob and text content are returned raw. Other types fall back to their text form.
    if (IsBlob() || IsTextFieldType(DataType))
        return fValue.Bytes;
    return AsString();
}

void TField::SaveToStream(std::ostream &Stream) const {
    const std::string bytes = AsBytes();
    Stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TField::SaveToFile(const std::string &FileName) const {
    // Opens the file in binary mode so bytes are written unchanged, and replaces any existing
    // content.
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EDbcError("Cannot create file \"" + FileName + "\"");
    SaveToStream(out);
}

// ------------------------------------------------------------------- TParam

void TParam::SetKind(TFieldType AType) {
    // Resets every member so that Bytes or Scale from an earlier kind does not survive. Each
    // setter must call this before filling its member.
    fValue = TIBValue();
    fValue.Null = false;
    DataType = AType;
    Bound = true;
}

// Gives a NULL value but keeps DataType, and marks the parameter as bound.
void TParam::Clear() {
    fValue = TIBValue();
    Bound = true;
}

void TParam::SetAsString(const std::string &Value) {
    SetKind(ftString);
    fValue.Bytes = Value;
}

void TParam::SetAsInteger(int Value) {
    SetKind(ftInteger);
    fValue.Int = Value;
}

void TParam::SetAsInt64(int64_t Value) {
    SetKind(ftLargeint);
    fValue.Int = Value;
}

void TParam::SetAsFloat(double Value) {
    SetKind(ftFloat);
    fValue.Float = Value;
}

void TParam::SetAsCurrency(double Value) {
    SetKind(ftCurrency);
    // Stored with four decimals: 1.23456 gives llround(12345.6) = 12346 at Scale -4, which reads
    // as "1.2346".
    fValue.Int = std::llround(Value * 10000);
    fValue.Scale = -4;
}

void TParam::SetAsBCD(int64_t Value, int Scale) {
    SetKind(ftBCD);
    fValue.Int = Value;
    // A positive scale is folded into Int: Value 5 at Scale 2 becomes Int 500 at Scale 0, keeping
    // Scale at 0 or below.
    fValue.Scale = Scale > 0 ? 0 : Scale;
    if (Scale > 0)
        fValue.Int = Value * Pow10(Scale);
}

void TParam::SetAsDateTime(TDateTime Value) {
    SetKind(ftDateTime);
    DateTimeToIsc(Value, fValue.Date, fValue.Time);
}

void TParam::SetAsDate(TDateTime Value) {
    SetKind(ftDate);
    uint32_t unusedTime;
    // Only the date is kept; the time is dropped.
    DateTimeToIsc(std::floor(Value), fValue.Date, unusedTime);
}

void TParam::SetAsTime(TDateTime Value) {
    SetKind(ftTime);
    int32_t unusedDate;
    // Only the fraction is passed, so Date stays 0. A fraction that rounds up to a full day
    // becomes midnight.
    DateTimeToIsc(Value - std::floor(Value), unusedDate, fValue.Time);
}

void TParam::SetAsBoolean(bool Value) {
    SetKind(ftBoolean);
    fValue.Int = Value ? 1 : 0;
}

void TParam::SetAsBlob(const std::string &Bytes) {
    SetKind(ftBlob);
    fValue.Bytes = Bytes;
}

void TParam::SetAsMemo(const std::string &Text) {
    SetKind(ftMemo);
    fValue.Bytes = Text;
}

void TParam::LoadFromStream(std::istream &Stream, TFieldType BlobType) {
    SetKind(BlobType);
    // Reads the stream to its end and keeps the bytes unconverted.
    fValue.Bytes = ReadAll(Stream);
}

void TParam::LoadFromFile(const std::string &FileName, TFieldType BlobType) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EDbcError("Cannot open file \"" + FileName + "\"");
    LoadFromStream(in, BlobType);
}

void TParam::AssignField(const TField *Field) {
    // A null field leaves the parameter bound to NULL.
    if (!Field) {
        Clear();
        return;
    }
    // Takes the field's type and value but not its name.
    DataType = Field->DataType;
    fValue = Field->Value();
    Bound = true;
}

void TParam::Assign(const TParam &Source) {
    Name = Source.Name;
    DataType = Source.DataType;
    ParamType = Source.ParamType;
    Bound = Source.Bound;
    fValue = Source.fValue;
}

// ------------------------------------------------------------------ TParams

TParam *TParams::Items(int Index) const {
    // Indexes outside 0..Count()-1 raise EDbcError instead of returning nullptr.
    if (Index < 0 || Index >= Count())
        throw EDbcError("Parameter index out of range: " + IntToStr(Index));
    return fItems[Index].get();
}

TParam *TParams::FindParam(const std::string &Name) const {
    // When names repeat, the first parameter in creation order wins.
    for (const auto &p : fItems)
        if (SameText(p->Name, Name))
            return p.get();
    return nullptr;
}

TParam *TParams::ParamByName(const std::string &Name) const {
    TParam *p = FindParam(Name);
    if (!p)
        throw EDbcError("Parameter \"" + Name + "\" not found");
    return p;
}

// Does not check for duplicate names. The pointer stays owned by the list and is valid until
// Clear.
TParam *TParams::CreateParam(TFieldType DataType, const std::string &Name, TParamType ParamType) {
    auto p = std::make_unique<TParam>(Name);
    p->DataType = DataType;
    p->ParamType = ParamType;
    fItems.push_back(std::move(p));
    return fItems.back().get();
}

void TParams::Assign(const TParams &Source) {
    // Without this guard, Clear would free the source's items before they were copied.
    if (&Source == this)
        return;
    Clear();
    for (const auto &p : Source.fItems)
        CreateParam(ftUnknown, p->Name)->Assign(*p);
}

void TParams::AssignValues(const TParams &Source) {
    for (const auto &p : fItems)
        if (TParam *s = Source.FindParam(p->Name); s && s != p.get()) {
            // Assign overwrites Name, so the destination's own spelling is put back after the
            // copy. Parameters with no match in Source keep their values.
            const std::string name = p->Name;
            p->Assign(*s);
            p->Name = name;
        }
}

// ------------------------------------------------------------------ TFields

TField *TFields::Fields(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EDbcError("Field index out of range: " + IntToStr(Index));
    return fItems[Index].get();
}

TField *TFields::FindField(const std::string &FieldName) const {
    // An exact match is searched first over all fields, so with fields "ID" and "id" a lookup of
    // "id" finds the second.
    for (const auto &f : fItems)
        if (f->FieldName == FieldName)
            return f.get();
    for (const auto &f : fItems)
        if (SameText(f->FieldName, FieldName))
            return f.get();
    return nullptr;
}

TField *TFields::FieldByName(const std::string &FieldName) const {
    TField *f = FindField(FieldName);
    if (!f)
        throw EDbcError("Field \"" + FieldName + "\" not found");
    return f;
}

// Does not check for duplicate names. The field starts NULL until the statement sets its value.
TField *TFields::Add(const std::string &FieldName, TFieldType DataType) {
    auto f = std::make_unique<TField>();
    f->FieldName = FieldName;
    f->DataType = DataType;
    fItems.push_back(std::move(f));
    return fItems.back().get();
}
