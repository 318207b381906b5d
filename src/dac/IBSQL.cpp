/*
 * Implements a Firebird DSQL statement over the C client API. The text is preprocessed so that
 * named markers become "?", then prepared into a statement handle with an output descriptor and an
 * input descriptor (TIBSQLDA), and executed with Params bound into the input descriptor. Fetched
 * rows land in the output buffers, are converted into TIBValue rows and are loaded into fFields;
 * RecordCount can read the rest of a result into fAhead, which Next drains before it fetches
 * again. Text crosses the wire in the attachment's or the column's character set, and blobs are
 * read or written whole in 32 KB segments. The expected order is Prepare, then ExecQuery, then
 * Next until Eof.
 */
#include "IBSQL.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "dbcTextCodec.h"

// ------------------------------------------------------------ descriptor

// An XSQLDA with room for a number of columns, and the data buffers that
// its variables point at.
class TIBSQLDA {
public:
    // The descriptor starts with room for Capacity variables and is zeroed, so Count() is 0 until
    // the server describes into it.
    explicit TIBSQLDA(int Capacity) { Resize(Capacity); }

    XSQLDA *Da() { return reinterpret_cast<XSQLDA *>(fMem.data()); }
    int Count() { return Da()->sqld; }
    int Capacity() { return Da()->sqln; }
    XSQLVAR &Var(int i) { return Da()->sqlvar[i]; }

    // Used again when the server reports more columns than sqln. It zeroes the whole block, so any
    // earlier description is lost and the caller must describe again. A Capacity of 0 becomes 1,
    // so the block is never empty.
    void Resize(int Capacity) {
        Capacity = std::max(Capacity, 1);
        fMem.assign(XSQLDA_LENGTH(Capacity), 0);
        Da()->version = SQLDA_VERSION1;
        Da()->sqln = static_cast<ISC_SHORT>(Capacity);
    }

    // Keeps a copy of each variable as the server described it: binding
    // changes the types, and each execution starts again from these.
    void KeepDescription() { fDescribed.assign(Da()->sqlvar, Da()->sqlvar + Count()); }
    const XSQLVAR &Described(int i) const { return fDescribed[i]; }

    // Points every variable at a buffer of its described size.
    void AllocateBuffers() {
        // Each variable's data and indicator must point into fData and fNull. Both vectors are
        // re-filled here, so any earlier pointers go stale, and this must run after every
        // describe.
        const int n = Count();
        fData.assign(n, std::vector<char>());
        fNull.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            XSQLVAR &v = Var(i);
            // A VARCHAR buffer gets a 2-byte length prefix in front of its sqllen bytes. For
            // example, sqllen 10 needs 12 bytes.
            size_t size = v.sqllen + ((v.sqltype & ~1) == SQL_VARYING ? sizeof(short) : 0);
            // A size of at least 1 byte gives even a zero-length variable a real data pointer.
            fData[i].assign(std::max<size_t>(size, 1), 0);
            v.sqldata = fData[i].data();
            v.sqlind = &fNull[i];
        }
    }

    // Gives variable i a fresh buffer of Size bytes with the given null flag.
    char *SetBuffer(int i, size_t Size, bool IsNull) {
        // Re-assigning fData[i] may move its storage, so sqldata is pointed at the buffer again.
        // Null flag -1 marks the value as null for the server.
        fData[i].assign(std::max<size_t>(Size, 1), 0);
        fNull[i] = IsNull ? -1 : 0;
        Var(i).sqldata = fData[i].data();
        Var(i).sqlind = &fNull[i];
        return fData[i].data();
    }

private:
    std::vector<char> fMem;
    std::vector<XSQLVAR> fDescribed;
    std::vector<std::vector<char>> fData;
    std::vector<short> fNull;
};

namespace {

// Text in this character set is passed through byte for byte by DecodeText and EncodeText.
const char *const kOctets = "OCTETS";

// Firebird's character set ids.
std::string CharSetNameById(int Id) {
    static const struct {
        int Id;
        const char *Name;
    } kCharSets[] = {
        {0, "NONE"},       {1, "OCTETS"},     {2, "ASCII"},       {3, "UNICODE_FSS"}, {4, "UTF8"},
        {5, "SJIS_0208"},  {6, "EUCJ_0208"},  {9, "DOS737"},      {10, "DOS437"},     {11, "DOS850"},
        {12, "DOS865"},    {13, "DOS860"},    {14, "DOS863"},     {15, "DOS775"},     {16, "DOS858"},
        {17, "DOS862"},    {18, "DOS864"},    {19, "NEXT"},       {21, "ISO8859_1"},  {22, "ISO8859_2"},
        {23, "ISO8859_3"}, {34, "ISO8859_4"}, {35, "ISO8859_5"},  {36, "ISO8859_6"},  {37, "ISO8859_7"},
        {38, "ISO8859_8"}, {39, "ISO8859_9"}, {40, "ISO8859_13"}, {44, "KSC_5601"},   {45, "DOS852"},
        {46, "DOS857"},    {47, "DOS861"},    {48, "DOS866"},     {49, "DOS869"},     {50, "CYRL"},
        {51, "WIN1250"},   {52, "WIN1251"},   {53, "WIN1252"},    {54, "WIN1253"},    {55, "WIN1254"},
        {56, "BIG_5"},     {57, "GB_2312"},   {58, "WIN1255"},    {59, "WIN1256"},    {60, "WIN1257"},
        {63, "KOI8R"},     {64, "KOI8U"},     {65, "WIN1258"},    {66, "TIS620"},     {67, "GBK"},
        {68, "CP943C"},    {69, "GB18030"},
    };
    // A linear search by id; an id not in the table gives an empty name.
    for (const auto &c : kCharSets)
        if (c.Id == Id)
            return c.Name;
    return {};
}

std::string DecodeText(const std::string &Bytes, const std::string &CharSet) {
    return CharSet == kOctets ? Bytes : dbcFromCharset(Bytes, CharSet);
}

std::string EncodeText(const std::string &Utf8, const std::string &CharSet) {
    return CharSet == kOctets ? Utf8 : dbcToCharset(Utf8, CharSet);
}

int BaseType(const XSQLVAR &v) {
    return v.sqltype & ~1;
}

bool IsTextType(int t) {
    return t == SQL_TEXT || t == SQL_VARYING;
}

// The character set the server names for a column or parameter (id 0 or an
// unknown id: the attachment's).
std::string CharSetOfId(int Id, const std::string &Attachment) {
    // Only the low byte is the character set id; the higher bits are cut off. For example, 0x0104
    // gives id 4, which the table maps to "UTF8".
    const int id = Id & 0xFF;
    if (id == 0)
        return Attachment;
    std::string name = CharSetNameById(id);
    // An id missing from the table falls back to the attachment's character set, the same as id 0.
    return name.empty() ? Attachment : name;
}

// Text columns carry the character set in the sub type, text blobs in the
// scale. It is the attachment's, or the column's own on a NONE attachment.
std::string TextCharSet(const XSQLVAR &v, const std::string &Attachment) {
    return CharSetOfId(v.sqlsubtype, Attachment);
}

std::string BlobCharSet(const XSQLVAR &v, const std::string &Attachment) {
    return CharSetOfId(v.sqlscale, Attachment);
}

TFieldType ScaledType(int Scale) {
    // Scales from -1 to -4 (for example -2) map to ftBCD. Smaller scales such as -6 map to
    // ftFMTBcd.
    return Scale >= -4 ? ftBCD : ftFMTBcd;
}

TFieldType FieldTypeOf(const XSQLVAR &v) {
    switch (BaseType(v)) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ftString;
    case SQL_SHORT:
        // A negative scale marks an exact numeric stored as a scaled integer. Scale 0 keeps the
        // plain integer type.
        return v.sqlscale < 0 ? ScaledType(v.sqlscale) : ftSmallint;
    case SQL_LONG:
        return v.sqlscale < 0 ? ScaledType(v.sqlscale) : ftInteger;
    case SQL_INT64:
        return v.sqlscale < 0 ? ScaledType(v.sqlscale) : ftLargeint;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ftFloat;
    case SQL_TYPE_DATE:
        return ftDate;
    case SQL_TYPE_TIME:
        return ftTime;
    case SQL_TIMESTAMP:
        return ftDateTime;
    case SQL_BLOB:
        // Only text blobs become memos; every other blob sub type stays binary.
        return v.sqlsubtype == isc_blob_text ? ftMemo : ftBlob;
    case SQL_BOOLEAN:
        return ftBoolean;
    default:
        return ftUnknown;
    }
}

// memcpy is used because the buffers are char vectors whose alignment need not suit T.
template <typename T> T ReadAs(const char *Data) {
    T value;
    std::memcpy(&value, Data, sizeof(T));
    return value;
}

template <typename T> void WriteAs(char *Data, T Value) {
    std::memcpy(Data, &Value, sizeof(T));
}

// Kinds whose Bytes go to the server unconverted.
bool IsBinaryParam(TFieldType t) {
    return t == ftBlob || t == ftGraphic || t == ftBytes || t == ftVarBytes || t == ftTypedBinary ||
           t == ftOraBlob;
}

bool IsTextParam(TFieldType t) {
    // ftUnknown counts as text, so a parameter without a type is sent as a string.
    return IsTextFieldType(t) || t == ftMemo || t == ftFmtMemo || t == ftOraClob || t == ftUnknown;
}

// Scaled kinds (BCD, FMTBcd, currency) count as integers because their value is kept as Int plus
// Scale.
bool IsIntegerParam(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftAutoInc ||
           t == ftBCD || t == ftFMTBcd || t == ftCurrency;
}

// 32768 fits the unsigned short length that the segment calls take.
constexpr unsigned short kSegmentSize = 32 * 1024;

std::string ReadBlob(isc_db_handle *Db, isc_tr_handle *Tr, ISC_QUAD Id, const std::string &CharSet) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    // The blob is opened in the transaction the statement runs in.
    isc_open_blob2(status, Db, Tr, &blob, &Id, 0, nullptr);
    IBCheck(status, CharSet);
    std::string content;
    std::vector<char> segment(kSegmentSize);
    for (;;) {
        unsigned short length = 0;
        ISC_STATUS rc = isc_get_segment(status, &blob, &length, kSegmentSize, segment.data());
        // isc_segment means the segment filled the buffer and more of it follows, so its bytes are
        // appended and the loop goes on. isc_segstr_eof ends the blob.
        if (rc != 0 && status[1] != isc_segment) {
            if (status[1] == isc_segstr_eof)
                break;
            // The blob is closed with a separate status so that the fetch error, not the close
            // result, is the one IBCheck raises.
            ISC_STATUS_ARRAY closeStatus;
            isc_close_blob(closeStatus, &blob);
            IBCheck(status, CharSet);
        }
        content.append(segment.data(), length);
    }
    isc_close_blob(status, &blob);
    IBCheck(status, CharSet);
    return content;
}

ISC_QUAD WriteBlob(isc_db_handle *Db, isc_tr_handle *Tr, const std::string &Content,
                   const std::string &CharSet) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, Db, Tr, &blob, &id, 0, nullptr);
    IBCheck(status, CharSet);
    // The content goes in pieces of at most kSegmentSize. For example, 70000 bytes are sent as
    // 32768, 32768 and 4464. Empty content writes no segment and yields an empty blob.
    for (size_t pos = 0; pos < Content.size(); pos += kSegmentSize) {
        const size_t length = std::min<size_t>(kSegmentSize, Content.size() - pos);
        isc_put_segment(status, &blob, static_cast<unsigned short>(length), Content.data() + pos);
        if (status[0] == 1 && status[1] != 0) {
            // The failed blob is cancelled rather than closed, and the put error in status is then
            // raised.
            ISC_STATUS_ARRAY cancelStatus;
            isc_cancel_blob(cancelStatus, &blob);
            IBCheck(status, CharSet);
        }
    }
    isc_close_blob(status, &blob);
    IBCheck(status, CharSet);
    // The id is only known once the blob is closed; it is what the parameter buffer carries.
    return id;
}

// A single-precision value as the double of its shortest text, so that a
// FLOAT holding 0.1 reads as 0.1 and not as 0.10000000149011612.
double FloatAsDouble(float Value) {
    char buffer[32];
    // to_chars without a format writes the shortest text that reads back to the same float.
    // Parsing that text as a double gives the decimal the user sees.
    auto end = std::to_chars(buffer, buffer + sizeof(buffer), Value).ptr;
    // If parsing fails, the plain widened value is kept.
    double result = Value;
    std::from_chars(buffer, end, result);
    return result;
}

bool IsNameChar(unsigned char c) {
    // Bytes from 0x80 up count as name characters, so multi-byte UTF-8 names are taken whole.
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

} // namespace

// ----------------------------------------------------------- TIBSQLStrings

void TIBSQLStrings::Changed() {
    if (OnChange)
        OnChange(this);
}

int TIBSQLStrings::Add(const std::string &S) {
    return AddObject(S, nullptr);
}

int TIBSQLStrings::AddObject(const std::string &S, TObject *O) {
    // Each change made through this class calls the base list first and notifies only afterwards,
    // so OnChange sees the new text.
    int i = TStringList::AddObject(S, O);
    Changed();
    return i;
}

void TIBSQLStrings::Insert(int Index, const std::string &S, TObject *O) {
    TStringList::Insert(Index, S, O);
    Changed();
}

void TIBSQLStrings::AddStrings(const TStringList &Other) {
    TStringList::AddStrings(Other);
    Changed();
}

void TIBSQLStrings::Delete(int Index) {
    TStringList::Delete(Index);
    Changed();
}

void TIBSQLStrings::SetString(int i, const std::string &S) {
    TStringList::SetString(i, S);
    Changed();
}

void TIBSQLStrings::Clear() {
    TStringList::Clear();
    Changed();
}

void TIBSQLStrings::SetText(const std::string &Value) {
    TStringList::SetText(Value);
    Changed();
}

void TIBSQLStrings::Assign(const TStringList &Source) {
    // Assigning the list to itself neither clears it nor notifies.
    if (&Source == this)
        return;
    // The base class calls are used here so that the replacement raises one notification, not two.
    TStringList::Clear();
    TStringList::AddStrings(Source);
    Changed();
}

// ---------------------------------------------------------- preprocessing

std::string IBPreprocessSQL(const std::string &SQL, std::vector<std::string> &Names) {
    // Names gets one entry per marker, in text order, and its size must equal the server's
    // parameter count in Prepare. Example: "a = :x and b = ? and c = :\"Y\"" becomes "a = ? and b
    // = ? and c = ?" with Names {"x", "", "Y"}.
    Names.clear();
    std::string out;
    out.reserve(SQL.size());
    const size_t n = SQL.size();
    size_t i = 0;
    auto copyThrough = [&](size_t end) {
        end = std::min(end, n);
        out.append(SQL, i, end - i);
        i = end;
    };
    while (i < n) {
        const char c = SQL[i];
        const char next = i + 1 < n ? SQL[i + 1] : '\0';
        // Literals and quoted identifiers are copied untouched up to their closing quote, or to
        // the end of the text when it is unclosed. A colon inside them is never a marker.
        if (c == '\'' || c == '"') {
            size_t close = SQL.find(c, i + 1);
            copyThrough(close == std::string::npos ? n : close + 1);
        } else if (c == '-' && next == '-') {
            size_t eol = SQL.find('\n', i);
            copyThrough(eol == std::string::npos ? n : eol + 1);
        } else if (c == '/' && next == '*') {
            size_t close = SQL.find("*/", i + 2);
            copyThrough(close == std::string::npos ? n : close + 2);
        } else if (c == '?') {
            Names.emplace_back();
            out += '?';
            ++i;
        } else if (c == ':' && next == ':') {
            out += ':';
            i += 2;
        } else if (c == ':' && next == '"') {
            size_t close = SQL.find('"', i + 2);
            // An unclosed quoted name runs to the end of the text.
            if (close == std::string::npos)
                close = n;
            Names.push_back(SQL.substr(i + 2, close - i - 2));
            out += '?';
            i = std::min(close + 1, n);
        } else if (c == ':' && IsNameChar(static_cast<unsigned char>(next))) {
            size_t end = i + 1;
            while (end < n && IsNameChar(static_cast<unsigned char>(SQL[end])))
                ++end;
            Names.push_back(SQL.substr(i + 1, end - i - 1));
            out += '?';
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ------------------------------------------------------------------ TIBSQL

TIBSQL::TIBSQL() {
    // Every edit of the text goes through SQLChanged, which unprepares the statement and, with
    // ParamCheck set, rebuilds Params.
    SQL.OnChange = [this](TObject *) { SQLChanged(); };
}

TIBSQL::~TIBSQL() {
    // The statement handle is dropped before the statement leaves the users of the database and
    // transaction.
    FreeHandle();
    if (fDatabase)
        fDatabase->RemoveHandleUser(this);
    if (fUsedTransaction)
        fUsedTransaction->RemoveHandleUser(this);
}

void TIBSQL::SetDatabase(TIBDatabase *Value) {
    if (fDatabase == Value)
        return;
    // The statement handle belongs to the old attachment, so it is dropped before switching.
    Unprepare();
    if (fDatabase)
        fDatabase->RemoveHandleUser(this);
    fDatabase = Value;
    if (Value) {
        Value->AddHandleUser(this);
        // Asks to be told when the database is freed, which Notification handles.
        FreeNotification(Value);
    }
}

TIBTransaction *TIBSQL::GetTransaction() const {
    if (fTransaction)
        return fTransaction;
    return fDatabase ? fDatabase->GetDefaultTransaction() : nullptr;
}

void TIBSQL::SetTransaction(TIBTransaction *Value) {
    if (fTransaction == Value)
        return;
    // A cursor open in the old transaction is closed before the switch.
    Close();
    fTransaction = Value;
    if (Value)
        FreeNotification(Value);
}

void TIBSQL::Notification(TComponent *AComponent, TOperation Operation) {
    if (Operation != opRemove)
        return;
    if (AComponent == fDatabase) {
        // The database freed our handles when it detached.
        fDatabase = nullptr;
        fHandle = 0;
        fCursorOpen = false;
    }
    if (AComponent == fTransaction)
        fTransaction = nullptr;
    if (AComponent == fUsedTransaction) {
        fUsedTransaction = nullptr;
        fCursorOpen = false;
    }
}

std::string TIBSQL::CharSet() const {
    // Without a database, text is treated as "NONE".
    return fDatabase ? fDatabase->AttachmentCharSet() : std::string("NONE");
}

TIBTransaction *TIBSQL::ActiveTransaction() {
    if (!fDatabase)
        throw EIBError("Database not assigned" + (Name.empty() ? std::string() : " (" + Name + ")"));
    // Fails early when the database is not connected.
    fDatabase->CheckActive();
    TIBTransaction *tr = GetTransaction();
    if (!tr)
        throw EIBError("Transaction not assigned" + (Name.empty() ? std::string() : " (" + Name + ")"));
    // A statement run outside a transaction starts one.
    if (!tr->InTransaction())
        tr->StartTransaction();
    // Registering lets the transaction call TransactionEnding to close the cursor when it ends.
    UseTransaction(tr);
    return tr;
}

void TIBSQL::UseTransaction(TIBTransaction *Transaction) {
    if (Transaction == fUsedTransaction)
        return;
    // Only the transaction last used is registered, so moving to another drops the old
    // registration.
    if (fUsedTransaction)
        fUsedTransaction->RemoveHandleUser(this);
    fUsedTransaction = Transaction;
    Transaction->AddHandleUser(this);
    FreeNotification(Transaction);
}

void TIBSQL::SQLChanged() {
    Unprepare();
    if (ParamCheck)
        RebuildParams();
}

void TIBSQL::RebuildParams() {
    std::vector<std::string> names;
    IBPreprocessSQL(SQL.JoinedText(), names);
    TParams fresh;
    // A repeated name yields one parameter, while each "?" yields its own. Example: ":x or :x or
    // ?" gives parameters x and "".
    for (const std::string &name : names) {
        if (!name.empty() && fresh.FindParam(name))
            continue;
        TParam *p = fresh.Add(name);
        // A name that survives copies its old value, and the name is set back after Assign.
        // Unnamed parameters always start empty.
        if (TParam *old = name.empty() ? nullptr : Params.FindParam(name)) {
            p->Assign(*old);
            p->Name = name;
        }
    }
    Params.Assign(fresh);
}

void TIBSQL::Prepare() {
    // A prepared statement is kept as it is; a text change unprepares it first.
    if (Prepared())
        return;
    TIBTransaction *tr = ActiveTransaction();
    const std::string text = SQL.JoinedText();
    if (Trim(text).empty())
        throw EIBError("Empty SQL statement" + (Name.empty() ? std::string() : " (" + Name + ")"));
    if (ParamCheck) {
        // fMarkerNames keeps the names in marker order for BindParams to look up.
        fProcessedSQL = IBPreprocessSQL(text, fMarkerNames);
    } else {
        fProcessedSQL = text;
        fMarkerNames.clear();
    }
    // The server reads the statement in the attachment's character set.
    const std::string wire = EncodeText(fProcessedSQL, CharSet());
    const unsigned short dialect = static_cast<unsigned short>(fDatabase->SQLDialect);

    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, fDatabase->Handle(), &fHandle);
    IBCheck(status, CharSet());
    try {
        fOut = std::make_unique<TIBSQLDA>(16);
        isc_dsql_prepare(status, tr->Handle(), &fHandle, 0, wire.c_str(), dialect, fOut->Da());
        IBCheck(status, CharSet());
        // The first describe fills at most 16 variables but reports the real count. With 20
        // columns, sqld is 20 against sqln 16, so the descriptor grows to 20 and the server
        // describes again.
        if (fOut->Count() > fOut->Capacity()) {
            fOut->Resize(fOut->Count());
            isc_dsql_describe(status, &fHandle, SQLDA_VERSION1, fOut->Da());
            IBCheck(status, CharSet());
        }
        fIn = std::make_unique<TIBSQLDA>(16);
        isc_dsql_describe_bind(status, &fHandle, SQLDA_VERSION1, fIn->Da());
        IBCheck(status, CharSet());
        if (fIn->Count() > fIn->Capacity()) {
            fIn->Resize(fIn->Count());
            isc_dsql_describe_bind(status, &fHandle, SQLDA_VERSION1, fIn->Da());
            IBCheck(status, CharSet());
        }
        fSQLType = QueryStatementType();
        // With ParamCheck off, every server parameter is positional, so the count check below
        // always passes.
        if (!ParamCheck)
            fMarkerNames.assign(fIn->Count(), std::string());
        // A text whose marker count differs from the server's parameter count is refused before
        // any buffer is bound.
        if (static_cast<int>(fMarkerNames.size()) != fIn->Count())
            throw EIBError(Format("The statement has %d parameters, its text %d markers", fIn->Count(),
                                  static_cast<int>(fMarkerNames.size())));
        // Positional markers without a parameter of their own get one.
        for (int i = 0; i < fIn->Count(); ++i)
            if (fMarkerNames[i].empty() && i >= Params.Count())
                while (Params.Count() <= i)
                    Params.Add();
        // The description is kept before buffers are pointed at it, because BindParams later
        // overwrites types and lengths.
        fIn->KeepDescription();
        fIn->AllocateBuffers();
        fOut->AllocateBuffers();
        DefineFields();
    } catch (...) {
        // Whatever failed, the half-made statement is dropped, so Prepared() stays false.
        FreeHandle();
        throw;
    }
}

bool TIBSQL::StatementInfo(char Item, char *Buffer, short Size) {
    // Asks for a single item.
    const char items[] = {Item};
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &fHandle, sizeof(items), items, Size, Buffer);
    IBCheck(status, CharSet());
    return Buffer[0] == Item;
}

TIBSQLTypes TIBSQL::QueryStatementType() {
    char buffer[16] = {};
    if (!StatementInfo(isc_info_sql_stmt_type, buffer, sizeof(buffer)))
        return SQLUnknown;
    // The reply holds the item byte, a 2-byte little-endian length, then the value.
    const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    const long type = isc_vax_integer(buffer + 3, length);
    // The enum order mirrors the server's statement type numbers, so values 1 to 14 cast directly.
    // Anything else becomes SQLUnknown.
    return type >= SQLSelect && type <= SQLSavePoint ? static_cast<TIBSQLTypes>(type) : SQLUnknown;
}

void TIBSQL::DefineFields() {
    fFields.Clear();
    const std::string cs = CharSet();
    for (int i = 0; i < fOut->Count(); ++i) {
        const XSQLVAR &v = fOut->Var(i);
        // Field names come from the column alias, decoded from the attachment's character set.
        TField *f = fFields.Add(DecodeText(std::string(v.aliasname, v.aliasname_length), cs), FieldTypeOf(v));
        f->Size = v.sqllen;
        // Scale is kept positive, as the number of decimals. For example, sqlscale -2 gives Scale
        // 2.
        f->Scale = v.sqlscale < 0 ? -v.sqlscale : 0;
        // Bit 0 of sqltype marks a nullable column, so a clear bit means the field is required.
        f->Required = (v.sqltype & 1) == 0;
        f->RelationName = DecodeText(std::string(v.relname, v.relname_length), cs);
        f->OriginName = DecodeText(std::string(v.sqlname, v.sqlname_length), cs);
    }
}

void TIBSQL::FreeHandle() {
    // Also resets the cursor state, since rows and cursor die with the handle.
    fAhead.clear();
    fCursorOpen = false;
    fEof = true;
    fRecordNo = 0;
    if (fHandle) {
        ISC_STATUS_ARRAY status;
        // The handle is gone whatever the server answers.
        isc_dsql_free_statement(status, &fHandle, DSQL_drop);
        fHandle = 0;
    }
    // The descriptors go with the handle, so a later execution must prepare again.
    fIn.reset();
    fOut.reset();
    fSQLType = SQLUnknown;
}

void TIBSQL::Unprepare() {
    FreeHandle();
    fFields.Clear();
}

void TIBSQL::Close() {
    // Rows read ahead belong to the result being closed.
    fAhead.clear();
    // The handle stays prepared; DSQL_close only ends the open cursor.
    if (fCursorOpen && fHandle) {
        ISC_STATUS_ARRAY status;
        // A cursor the server already closed (its transaction ended) needs
        // nothing more.
        isc_dsql_free_statement(status, &fHandle, DSQL_close);
    }
    fCursorOpen = false;
    fEof = true;
    fRecordNo = 0;
}

void TIBSQL::DatabaseDetaching() {
    Unprepare();
}

void TIBSQL::TransactionEnding() {
    Close();
}

void TIBSQL::BindParams() {
    const std::string attachment = CharSet();
    isc_tr_handle *tr = fUsedTransaction->Handle();
    for (int i = 0; i < fIn->Count(); ++i) {
        // Each pass starts from the server's description, so types changed in an earlier execution
        // do not carry over.
        const XSQLVAR &d = fIn->Described(i);
        XSQLVAR &v = fIn->Var(i);
        const std::string &name = fMarkerNames[i];
        // A named marker finds its parameter by name. A "?" takes the parameter at its marker
        // index, counting every marker, named ones included.
        const TParam *p =
            !name.empty() ? Params.ParamByName(name) : (i < Params.Count() ? Params[i] : nullptr);
        // The nullable bit is forced on so the server always reads the indicator.
        v.sqltype = static_cast<ISC_SHORT>(d.sqltype | 1);
        v.sqlsubtype = d.sqlsubtype;
        v.sqlscale = d.sqlscale;
        v.sqllen = d.sqllen;
        if (!p || p->IsNull()) {
            // Null is sent in the described type, with a buffer of the described size plus room
            // for a length prefix.
            fIn->SetBuffer(i, d.sqllen + sizeof(short), true);
            continue;
        }
        const int target = BaseType(d);
        const TFieldType kind = p->DataType;
        const TIBValue &value = p->Value();

        auto sendText = [&](const std::string &bytes, ISC_SHORT subType) {
            // sqllen is a signed 16-bit field, so text longer than 32767 bytes cannot be
            // described. A 40000-byte value is refused.
            if (bytes.size() > 0x7FFF)
                throw EIBError("Value of parameter " + (name.empty() ? IntToStr(i + 1) : name) +
                               " is too long");
            // Text is always sent as CHAR of its exact byte length. The server converts it to the
            // target type.
            v.sqltype = SQL_TEXT | 1;
            v.sqlsubtype = subType;
            v.sqlscale = 0;
            v.sqllen = static_cast<ISC_SHORT>(bytes.size());
            std::memcpy(fIn->SetBuffer(i, bytes.size(), false), bytes.data(), bytes.size());
        };
        // The parameter's content as text in the given character set.
        auto textIn = [&](const std::string &charSet) {
            // Binary content is never re-encoded.
            if (IsBinaryParam(kind))
                return value.Bytes;
            return EncodeText(IsTextParam(kind) ? value.Bytes : p->AsString(), charSet);
        };

        if (target == SQL_BLOB) {
            const bool isText = d.sqlsubtype == isc_blob_text;
            // Text blobs are encoded in the blob's character set. Other blobs get text and binary
            // values as raw bytes, and any other value as its string form.
            const std::string content = isText ? textIn(BlobCharSet(d, attachment))
                                        : IsTextParam(kind) || IsBinaryParam(kind) ? value.Bytes
                                                                                   : p->AsString();
            // The blob is written in the statement's transaction before execution, and only its id
            // is bound.
            ISC_QUAD id = WriteBlob(fDatabase->Handle(), tr, content, attachment);
            v.sqllen = sizeof(ISC_QUAD);
            WriteAs(fIn->SetBuffer(i, sizeof(ISC_QUAD), false), id);
        } else if (IsTextType(target)) {
            // The column's sub type, which holds its character set, travels with the text so the
            // server reads the bytes in that set.
            sendText(textIn(TextCharSet(d, attachment)), d.sqlsubtype);
        } else if (IsTextParam(kind) || IsBinaryParam(kind)) {
            // A text or binary value bound to a non-text target, for example "42" to an integer,
            // is sent as attachment text and converted by the server.
            sendText(textIn(attachment), 0);
        } else if (target == SQL_BOOLEAN && (IsIntegerParam(kind) || kind == ftBoolean || kind == ftFloat)) {
            v.sqltype = SQL_BOOLEAN | 1;
            v.sqllen = 1;
            WriteAs<FB_BOOLEAN>(fIn->SetBuffer(i, 1, false), p->AsBoolean() ? FB_TRUE : FB_FALSE);
        } else if (IsIntegerParam(kind) || kind == ftBoolean) {
            v.sqltype = SQL_INT64 | 1;
            // The value's own scale goes with it. For example, Int 12345 with Scale -2 reaches the
            // server as 123.45.
            v.sqlscale = static_cast<ISC_SHORT>(value.Scale);
            v.sqllen = sizeof(ISC_INT64);
            WriteAs<ISC_INT64>(fIn->SetBuffer(i, sizeof(ISC_INT64), false), value.Int);
        } else if (kind == ftFloat) {
            v.sqltype = SQL_DOUBLE | 1;
            v.sqlscale = 0;
            v.sqllen = sizeof(double);
            WriteAs<double>(fIn->SetBuffer(i, sizeof(double), false), value.Float);
        } else if (kind == ftDate) {
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = sizeof(ISC_DATE);
            WriteAs<ISC_DATE>(fIn->SetBuffer(i, sizeof(ISC_DATE), false), value.Date);
        } else if (kind == ftTime) {
            v.sqltype = SQL_TYPE_TIME | 1;
            v.sqllen = sizeof(ISC_TIME);
            WriteAs<ISC_TIME>(fIn->SetBuffer(i, sizeof(ISC_TIME), false), value.Time);
        } else if (kind == ftDateTime || kind == ftTimeStamp) {
            v.sqltype = SQL_TIMESTAMP | 1;
            v.sqllen = sizeof(ISC_TIMESTAMP);
            // The date and time parts of the value are combined into one timestamp.
            ISC_TIMESTAMP ts{value.Date, value.Time};
            WriteAs<ISC_TIMESTAMP>(fIn->SetBuffer(i, sizeof(ISC_TIMESTAMP), false), ts);
        } else {
            // Any other kind is sent as its string form.
            sendText(EncodeText(p->AsString(), attachment), 0);
        }
    }
}

void TIBSQL::ExecQuery() {
    if (!Prepared())
        Prepare();
    // A cursor left from an earlier execution is closed before parameters are rebound.
    Close();
    // Runs again because the transaction may have ended since Prepare. This also keeps
    // fUsedTransaction current for BindParams.
    ActiveTransaction();
    BindParams();
    const unsigned short dialect = static_cast<unsigned short>(fDatabase->SQLDialect);
    XSQLDA *in = fIn->Count() > 0 ? fIn->Da() : nullptr;
    ISC_STATUS_ARRAY status;
    fRecordsFetched = 0;
    switch (fSQLType) {
    case SQLSelect:
    case SQLSelectForUpdate:
        isc_dsql_execute2(status, fUsedTransaction->Handle(), &fHandle, dialect, in, nullptr);
        IBCheck(status, CharSet());
        fCursorOpen = true;
        fAllFetched = false;
        // Eof is cleared first, because Next returns at once while Eof is set. Next then stands on
        // the first row, or sets Eof for an empty result.
        fEof = false;
        Next();
        break;
    case SQLExecProcedure: {
        // EXECUTE PROCEDURE returns its single output row with the execution, with no cursor to
        // fetch from.
        XSQLDA *out = fOut->Count() > 0 ? fOut->Da() : nullptr;
        isc_dsql_execute2(status, fUsedTransaction->Handle(), &fHandle, dialect, in, out);
        IBCheck(status, CharSet());
        if (out) {
            std::vector<TIBValue> row;
            ReadOutputRow(row);
            LoadRow(std::move(row));
            fRecordNo = 1;
            fRecordsFetched = 1;
            fEof = false;
        }
        break;
    }
    default:
        isc_dsql_execute(status, fUsedTransaction->Handle(), &fHandle, dialect, in);
        IBCheck(status, CharSet());
        break;
    }
}

bool TIBSQL::FetchRow(std::vector<TIBValue> &Row) {
    // Once the end was seen, the server is not asked again.
    if (fAllFetched)
        return false;
    ISC_STATUS_ARRAY status;
    ISC_STATUS rc = isc_dsql_fetch(status, &fHandle, SQLDA_VERSION1, fOut->Da());
    // 100 is the fetch result for "no more rows", so it is not an error.
    if (rc == 100) {
        fAllFetched = true;
        return false;
    }
    IBCheck(status, CharSet());
    ReadOutputRow(Row);
    ++fRecordsFetched;
    return true;
}

bool TIBSQL::Next() {
    if (!fCursorOpen || fEof) {
        fEof = true;
        return false;
    }
    std::vector<TIBValue> row;
    // Rows that RecordCount read ahead are served first, in order, before any new fetch.
    if (!fAhead.empty()) {
        row = std::move(fAhead.front());
        fAhead.pop_front();
    } else if (!FetchRow(row)) {
        fEof = true;
        return false;
    }
    LoadRow(std::move(row));
    ++fRecordNo;
    return true;
}

void TIBSQL::LoadRow(std::vector<TIBValue> &&Row) {
    // Copies only as many values as both the fields and the row hold.
    for (int i = 0; i < fFields.Count() && i < static_cast<int>(Row.size()); ++i)
        fFields[i]->SetValue(std::move(Row[i]));
}

void TIBSQL::ReadOutputRow(std::vector<TIBValue> &Row) {
    const std::string attachment = CharSet();
    const int n = fOut->Count();
    Row.assign(n, TIBValue());
    for (int i = 0; i < n; ++i) {
        const XSQLVAR &v = fOut->Var(i);
        TIBValue &value = Row[i];
        // A nullable column with indicator -1 keeps the default TIBValue.
        if ((v.sqltype & 1) && *v.sqlind == -1)
            continue;
        value.Null = false;
        const char *data = v.sqldata;
        switch (BaseType(v)) {
        case SQL_TEXT:
            value.Bytes = DecodeText(std::string(data, v.sqllen), TextCharSet(v, attachment));
            break;
        case SQL_VARYING:
            // A VARCHAR buffer starts with its 2-byte length; only that many bytes follow as text.
            value.Bytes = DecodeText(std::string(data + sizeof(short), ReadAs<short>(data)),
                                     TextCharSet(v, attachment));
            break;
        case SQL_SHORT:
            value.Int = ReadAs<ISC_SHORT>(data);
            value.Scale = v.sqlscale;
            break;
        case SQL_LONG:
            value.Int = ReadAs<ISC_LONG>(data);
            value.Scale = v.sqlscale;
            break;
        case SQL_INT64:
            value.Int = ReadAs<ISC_INT64>(data);
            value.Scale = v.sqlscale;
            break;
        case SQL_FLOAT:
            // FLOAT columns are widened via their shortest text; see FloatAsDouble.
            value.Float = FloatAsDouble(ReadAs<float>(data));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            value.Float = ReadAs<double>(data);
            break;
        case SQL_TYPE_DATE:
            value.Date = ReadAs<ISC_DATE>(data);
            break;
        case SQL_TYPE_TIME:
            value.Time = ReadAs<ISC_TIME>(data);
            break;
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = ReadAs<ISC_TIMESTAMP>(data);
            value.Date = ts.timestamp_date;
            value.Time = ts.timestamp_time;
            break;
        }
        case SQL_BOOLEAN:
            value.Int = ReadAs<FB_BOOLEAN>(data) ? 1 : 0;
            break;
        case SQL_BLOB: {
            // The whole blob is read within the transaction the statement used. Text blobs are
            // decoded from their own character set.
            std::string content =
                ReadBlob(fDatabase->Handle(), fUsedTransaction->Handle(), ReadAs<ISC_QUAD>(data), attachment);
            value.Bytes = v.sqlsubtype == isc_blob_text ? DecodeText(content, BlobCharSet(v, attachment))
                                                        : std::move(content);
            break;
        }
        case SQL_NULL:
            value.Null = true;
            break;
        default:
            // Arrays are not read.
            break;
        }
    }
}

int TIBSQL::RecordCount() {
    // Reads every remaining row into fAhead without changing the current row. For example, on row
    // 1 of 10 rows, fRecordsFetched is 1, nine rows are queued, and 10 is returned.
    if (fCursorOpen && !fEof) {
        std::vector<TIBValue> row;
        while (FetchRow(row))
            fAhead.push_back(std::move(row));
    }
    return fRecordsFetched;
}

int64_t TIBSQL::RowsAffected() {
    if (!fHandle)
        return 0;
    char buffer[128] = {};
    if (!StatementInfo(isc_info_sql_records, buffer, sizeof(buffer)))
        return 0;
    int64_t changed = 0, selected = 0;
    // Skips the item byte and the 2-byte length of the reply. Each entry that follows is a
    // sub-item byte, a 2-byte length and a count.
    const char *p = buffer + 3;
    const char *end = buffer + sizeof(buffer);
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short length = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const long count = isc_vax_integer(p, length);
        p += length;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
            item == isc_info_req_delete_count)
            changed += count;
        else if (item == isc_info_req_select_count)
            selected = count;
    }
    // A select reports rows selected; any other statement reports the sum of inserts, updates and
    // deletes. For example, 3 updated plus 2 deleted gives 5.
    return fSQLType == SQLSelect || fSQLType == SQLSelectForUpdate ? selected : changed;
}
