// Small base classes the whole engine shares: the object and component bases,
// the string list, set types as bit masks, the engine's exception and the host
// hooks (message box, message processing, abort flag), plus the text helpers
// that the DDL writers use everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// ---------------------------------------------------------------- objects

class TObject {
public:
    virtual ~TObject() = default;
    // Class name as the design writes it ("TTblData"); used in messages.
    virtual std::string ClassName() const { return "TObject"; }
};

// Raised where the engine reports a failure by exception.
class EDbcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copyable value object: Assign copies from a source of a compatible class.
class TPersistent : public TObject {
public:
    std::string ClassName() const override { return "TPersistent"; }
    // Copies Source into this object; the base asks Source to do it and fails
    // when neither side knows the other's class.
    virtual void Assign(const TPersistent *Source);
    // Copies this object into Dest (the reverse direction of Assign).
    virtual void AssignTo(TPersistent *Dest) const;
};

enum TOperation { opInsert, opRemove };

// A long-lived part with a name. Components that refer to each other register
// with FreeNotification and clear their reference in Notification when the
// other side is destroyed.
class TComponent : public TPersistent {
public:
    std::string Name;

    TComponent() = default;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;
    ~TComponent() override;
    std::string ClassName() const override { return "TComponent"; }

    // AComponent is told (Notification with opRemove) when this one goes.
    void FreeNotification(TComponent *AComponent);
    void RemoveFreeNotification(TComponent *AComponent);

protected:
    virtual void Notification(TComponent *AComponent, TOperation Operation) {}

private:
    std::vector<TComponent *> fFreeNotifies;
    void ForgetNotify(TComponent *AComponent);
};

// --------------------------------------------------------------- set types

// A set of enumeration members as a bit mask: bit n stands for ordinal n.
template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E m : members)
            Include(m);
    }
    static constexpr TSet FromMask(uint64_t mask) {
        TSet s;
        s.fMask = mask;
        return s;
    }
    // Every member from ordinal 0 to Last.
    static constexpr TSet Range(E First, E Last) {
        TSet s;
        for (int i = static_cast<int>(First); i <= static_cast<int>(Last); ++i)
            s.Include(static_cast<E>(i));
        return s;
    }
    constexpr bool Contains(E m) const { return (fMask >> static_cast<unsigned>(m)) & 1u; }
    constexpr TSet &Include(E m) {
        fMask |= uint64_t(1) << static_cast<unsigned>(m);
        return *this;
    }
    constexpr TSet &Exclude(E m) {
        fMask &= ~(uint64_t(1) << static_cast<unsigned>(m));
        return *this;
    }
    constexpr uint64_t Mask() const { return fMask; }
    constexpr bool Empty() const { return fMask == 0; }
    constexpr TSet operator+(TSet o) const { return FromMask(fMask | o.fMask); }
    constexpr TSet operator-(TSet o) const { return FromMask(fMask & ~o.fMask); }
    constexpr TSet operator*(TSet o) const { return FromMask(fMask & o.fMask); }
    constexpr bool operator==(const TSet &o) const = default;

private:
    uint64_t fMask = 0;
};

// ------------------------------------------------------------- string list

enum TDuplicates { dupIgnore, dupAccept, dupError };

// The design's string list: entries of (text, object), optionally sorted with
// binary search, case-sensitive or not, optionally owning its objects.
// Sorting compares bytes (case-sensitive) or ASCII-folded bytes.
class TStringList : public TObject {
public:
    struct Entry {
        std::string S;
        TObject *Obj = nullptr;
    };

    bool OwnsObjects = false;
    TDuplicates Duplicates = dupIgnore;

    explicit TStringList(bool AOwnsObjects = false) : OwnsObjects(AOwnsObjects) {}
    TStringList(const TStringList &) = delete;
    TStringList &operator=(const TStringList &) = delete;
    ~TStringList() override;
    std::string ClassName() const override { return "TStringList"; }

    int Count() const { return static_cast<int>(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }
    const std::string &operator[](int i) const { return fItems.at(i).S; }
    const std::string &Strings(int i) const { return fItems.at(i).S; }
    void SetString(int i, const std::string &s);
    TObject *Objects(int i) const { return fItems.at(i).Obj; }
    void SetObject(int i, TObject *o) { fItems.at(i).Obj = o; }
    template <typename T> T *ObjectAs(int i) const { return static_cast<T *>(Objects(i)); }

    bool Sorted() const { return fSorted; }
    void SetSorted(bool Value);
    bool CaseSensitive() const { return fCaseSensitive; }
    void SetCaseSensitive(bool Value);

    // Adds and returns the index; a sorted list inserts in order and, with
    // dupIgnore, returns the index of the existing entry without adding.
    int Add(const std::string &S) { return AddObject(S, nullptr); }
    int AddObject(const std::string &S, TObject *O);
    void Insert(int Index, const std::string &S, TObject *O = nullptr);
    void AddStrings(const TStringList &Other);
    // Removes the entry; an owning list frees its object.
    void Delete(int Index);
    // Removes the entry and hands its object back without freeing it.
    TObject *Extract(int Index);
    void Clear();
    void Exchange(int i, int j);
    void Move(int From, int To);

    int IndexOf(const std::string &S) const;
    int IndexOfObject(const TObject *O) const;
    // Binary search of a sorted list: true when found; Index is the match or
    // the insertion point.
    bool Find(const std::string &S, int &Index) const;
    void Sort();
    void CustomSort(const std::function<int(const TStringList &, int, int)> &Compare);
    int CompareStrings(const std::string &A, const std::string &B) const;

    // Lines joined, each followed by CR LF.
    std::string Text() const;
    // Splits at CR LF, LF or CR; a trailing line break adds no empty line.
    void SetText(const std::string &Value);
    // Lines joined by CR LF without a trailing break.
    std::string JoinedText(const std::string &Separator = "\r\n") const;

    // name=value access.
    std::string Names(int i) const;
    std::string ValueFromIndex(int i) const;
    std::string Values(const std::string &Name) const;
    int IndexOfName(const std::string &Name) const;

    void BeginUpdate() {}
    void EndUpdate() {}

    // Reads a text file: UTF-16 with a byte-order mark, UTF-8, or else the
    // ANSI code page.
    void LoadFromFile(const std::string &FileName);
    // Writes the lines separated by "\n" (with a trailing "\n"), UTF-8.
    void SaveToFile(const std::string &FileName) const;

    std::vector<Entry>::const_iterator begin() const { return fItems.begin(); }
    std::vector<Entry>::const_iterator end() const { return fItems.end(); }

private:
    std::vector<Entry> fItems;
    bool fSorted = false;
    bool fCaseSensitive = false;
    void FreeObject(TObject *O);
};

// -------------------------------------------------------------- host hooks

// Engine-wide abort flag: read before each extraction phase, inside long
// loops and before each statement of a script run. Nothing in the engine
// sets it; a host may, to cancel a run.
extern bool dbcAbort;

// Shows a message to the operator: a message box in the window, stderr
// otherwise.
void dbcShowMessage(const std::string &Text);
// Lets the window repaint during long work; nothing without a window.
void dbcProcessMessages();
// Installed once by the application.
void dbcSetShowMessageHook(std::function<void(const std::string &)> Hook);
void dbcSetProcessMessagesHook(std::function<void()> Hook);

// ------------------------------------------------------------ text helpers

// Removes leading and trailing blanks and control characters.
std::string Trim(const std::string &S);
std::string TrimLeft(const std::string &S);
std::string TrimRight(const std::string &S);
// ASCII case mapping (identifiers and keywords are ASCII on Firebird).
std::string UpperCase(const std::string &S);
std::string LowerCase(const std::string &S);
bool SameText(const std::string &A, const std::string &B);
int CompareText(const std::string &A, const std::string &B);
bool StartsText(const std::string &Prefix, const std::string &S);
bool StartsStr(const std::string &Prefix, const std::string &S);
bool EndsStr(const std::string &Suffix, const std::string &S);
std::string ReplaceAll(const std::string &S, const std::string &From, const std::string &To);
std::string ReplaceText(const std::string &S, const std::string &From, const std::string &To);
std::string IntToStr(long long Value);
// printf-style formatting into a std::string.
std::string Format(const char *Fmt, ...) __attribute__((format(printf, 1, 2)));

// The line break inside generated statement texts.
inline constexpr const char *sLineBreak = "\r\n";
