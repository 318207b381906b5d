// Field and parameter objects through which the engine reads rows and binds
// values: a field holds one column of the current row, a parameter one input
// value of a statement.
// Text is UTF-8 on this side; the statement converts to and from the
// attachment's character set.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "dbcClasses.h"

// Field data types, in the toolkit's order.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd
};

// Days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

// Calendar helpers for TDateTime.
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec = 0);
void DecodeDate(TDateTime Value, int &Year, int &Month, int &Day);

bool IsBlobFieldType(TFieldType DataType);
bool IsTextFieldType(TFieldType DataType);

// A value as the components move it: the field and the parameter share it.
// Dates and times are kept as Firebird keeps them (days since 1858-11-17 and
// ten-thousandths of a second) so that no precision is lost on the way.
struct TIBValue {
    bool Null = true;
    int64_t Int = 0;   // integers, scaled numerics (with Scale), booleans
    int Scale = 0;     // power of ten of Int (0 or negative)
    double Float = 0;  // floating-point numbers
    int32_t Date = 0;  // date part of dates and time stamps
    uint32_t Time = 0; // time part of times and time stamps
    std::string Bytes; // text (UTF-8) or binary content
};

// A typed value with the reads that a field and a parameter share.
class TDataValue : public TObject {
public:
    TFieldType DataType = ftUnknown;

    std::string ClassName() const override { return "TDataValue"; }

    bool IsNull() const { return fValue.Null; }
    // Numbers with '.' as separator, dates as yyyy-mm-dd, times as hh:mm:ss
    // (with ".ffff" when there are fractions), booleans as True/False, text
    // and blobs as they are (text in UTF-8, binary as raw bytes). NULL gives "".
    std::string AsString() const;
    int AsInteger() const;
    int64_t AsInt64() const;
    int64_t AsLargeInt() const { return AsInt64(); }
    double AsFloat() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

    const TIBValue &Value() const { return fValue; }

protected:
    TIBValue fValue;
};

// One column of the current row of a statement.
class TField : public TDataValue {
public:
    std::string FieldName;
    int Size = 0;  // characters of a text column, bytes of others
    int Scale = 0; // digits after the point of a scaled numeric
    bool Required = false;
    // Where the column comes from (empty for expressions).
    std::string RelationName;
    std::string OriginName;

    std::string ClassName() const override { return "TField"; }

    bool IsBlob() const { return IsBlobFieldType(DataType); }
    double AsCurrency() const { return AsFloat(); }
    // The raw content: blob bytes, text bytes (UTF-8) or the text form.
    std::string AsBytes() const;
    void SaveToStream(std::ostream &Stream) const;
    void SaveToFile(const std::string &FileName) const;

    // Used by the statement when it loads a row.
    void SetValue(TIBValue Value) { fValue = std::move(Value); }
    void SetNull() { fValue = TIBValue(); }
};

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// One input value of a statement, found by name or position.
class TParam : public TDataValue {
public:
    std::string Name;
    TParamType ParamType = ptInput;
    // Set by every assignment; Clear leaves it set (an explicit NULL).
    bool Bound = false;

    explicit TParam(const std::string &AName = "") : Name(AName) {}
    std::string ClassName() const override { return "TParam"; }

    // Makes the value NULL.
    void Clear();

    void SetAsString(const std::string &Value);
    void SetAsInteger(int Value);
    void SetAsInt64(int64_t Value);
    void SetAsLargeInt(int64_t Value) { SetAsInt64(Value); }
    void SetAsFloat(double Value);
    void SetAsCurrency(double Value);
    // A scaled numeric: Value * 10^Scale (Scale 0 or negative), kept exact.
    void SetAsBCD(int64_t Value, int Scale);
    void SetAsDateTime(TDateTime Value);
    void SetAsDate(TDateTime Value);
    void SetAsTime(TDateTime Value);
    void SetAsBoolean(bool Value);
    // Binary content for a blob (raw bytes, never converted).
    void SetAsBlob(const std::string &Bytes);
    // Text content for a text blob (UTF-8, converted like other text).
    void SetAsMemo(const std::string &Text);
    void LoadFromStream(std::istream &Stream, TFieldType BlobType = ftBlob);
    void LoadFromFile(const std::string &FileName, TFieldType BlobType = ftBlob);
    // The value and type of a field.
    void AssignField(const TField *Field);
    void Assign(const TParam &Source);

private:
    void SetKind(TFieldType AType);
};

// The parameters of a statement, owned.
class TParams : public TObject {
public:
    TParams() = default;
    TParams(const TParams &) = delete;
    TParams &operator=(const TParams &) = delete;
    std::string ClassName() const override { return "TParams"; }

    int Count() const { return static_cast<int>(fItems.size()); }
    TParam *Items(int Index) const;
    TParam *operator[](int Index) const { return Items(Index); }
    // Case-insensitive; FindParam gives nullptr, ParamByName raises EDbcError.
    TParam *FindParam(const std::string &Name) const;
    TParam *ParamByName(const std::string &Name) const;
    TParam *CreateParam(TFieldType DataType, const std::string &Name, TParamType ParamType = ptInput);
    TParam *Add(const std::string &Name = "") { return CreateParam(ftUnknown, Name); }
    void Clear() { fItems.clear(); }
    // Same names and values as Source.
    void Assign(const TParams &Source);
    // Takes over the values of Source's parameters of the same names.
    void AssignValues(const TParams &Source);

private:
    std::vector<std::unique_ptr<TParam>> fItems;
};

// The columns of a statement's current row, owned.
class TFields : public TObject {
public:
    TFields() = default;
    TFields(const TFields &) = delete;
    TFields &operator=(const TFields &) = delete;
    std::string ClassName() const override { return "TFields"; }

    int Count() const { return static_cast<int>(fItems.size()); }
    TField *Fields(int Index) const;
    TField *operator[](int Index) const { return Fields(Index); }
    // An exact match first, then one that differs only in case; FindField
    // gives nullptr, FieldByName raises EDbcError.
    TField *FindField(const std::string &FieldName) const;
    TField *FieldByName(const std::string &FieldName) const;
    TField *Add(const std::string &FieldName, TFieldType DataType);
    void Clear() { fItems.clear(); }

private:
    std::vector<std::unique_ptr<TField>> fItems;
};
