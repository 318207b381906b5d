/*
 * Runtime support shared by the program: object assignment where the source copies itself into the
 * destination, components that tell each other when one is destroyed, an ordered string list with
 * optional sorting, duplicate rules and owned objects, hooks through which a host shows messages
 * and pumps its event loop, and byte-wise text helpers that fold case for ASCII letters only.
 * TStringList keeps its entries in a vector of string and object pairs; while fSorted is set every
 * add goes through the binary search in Find, and a change of the comparison re-sorts, so lookups
 * can rely on the order.
 */
#include "dbcClasses.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "dbcTextCodec.h"

// ----------------------------------------------------------------- objects

void TPersistent::Assign(const TPersistent *Source) {
    // The copy is done by Source->AssignTo; since the base AssignTo always throws, a pair of
    // classes with no override raises EDbcError naming both, and a nil Source raises too.
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    throw EDbcError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent *Dest) const {
    throw EDbcError("Cannot assign a " + ClassName() + " to a " + (Dest ? Dest->ClassName() : "nil"));
}

TComponent::~TComponent() {
    // Tell everyone who asked, then drop our entries from their lists.
    auto notifies = fFreeNotifies;
    // The list is copied and emptied first: ForgetNotify and Notification run code on other
    // components, and iterating the copy stays valid even if that code changes the lists.
    fFreeNotifies.clear();
    for (TComponent *c : notifies) {
        // Removing this from c's list first means c never calls back into this dying object when c
        // itself is destroyed later.
        c->ForgetNotify(this);
        c->Notification(this, opRemove);
    }
}

void TComponent::FreeNotification(TComponent *AComponent) {
    // Null and self are ignored, and neither side's list ever holds the same component twice.
    if (!AComponent || AComponent == this)
        return;
    if (std::find(fFreeNotifies.begin(), fFreeNotifies.end(), AComponent) == fFreeNotifies.end())
        fFreeNotifies.push_back(AComponent);
    // Both sides know each other, so whichever goes first unregisters.
    if (std::find(AComponent->fFreeNotifies.begin(), AComponent->fFreeNotifies.end(), this) ==
        AComponent->fFreeNotifies.end())
        AComponent->fFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent *AComponent) {
    if (!AComponent)
        return;
    // Clears the link in both directions, the counterpart of FreeNotification.
    ForgetNotify(AComponent);
    AComponent->ForgetNotify(this);
}

void TComponent::ForgetNotify(TComponent *AComponent) {
    // Removes every occurrence; a component that is not listed leaves the list unchanged.
    fFreeNotifies.erase(std::remove(fFreeNotifies.begin(), fFreeNotifies.end(), AComponent), fFreeNotifies.end());
}

// ------------------------------------------------------------- string list

TStringList::~TStringList() { Clear(); }

void TStringList::FreeObject(TObject *O) {
    // Objects are deleted only when the list owns them; otherwise the caller keeps ownership.
    if (OwnsObjects)
        delete O;
}

void TStringList::SetString(int i, const std::string &s) {
    // at() throws std::out_of_range for a bad index; in a sorted list the new string then moves to
    // its place, so index i may afterwards hold another entry.
    fItems.at(i).S = s;
    if (fSorted)
        Sort();
}

void TStringList::SetSorted(bool Value) {
    // Turning sorting on sorts at once; turning it off keeps the current order.
    if (Value && !fSorted) {
        fSorted = true;
        Sort();
    } else
        fSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (Value == fCaseSensitive)
        return;
    fCaseSensitive = Value;
    // The order depends on the comparison, so a sorted list is re-sorted when case sensitivity
    // changes.
    if (fSorted)
        Sort();
}

int TStringList::CompareStrings(const std::string &A, const std::string &B) const {
    if (fCaseSensitive)
        return A.compare(B) < 0 ? -1 : (A == B ? 0 : 1);
    return CompareText(A, B);
}

int TStringList::AddObject(const std::string &S, TObject *O) {
    // An unsorted list appends whatever Duplicates says.
    if (!fSorted) {
        fItems.push_back({S, O});
        return Count() - 1;
    }
    int index;
    // Find leaves index at the matching entry or at the insertion point; dupIgnore returns the
    // existing entry's index and stores neither S nor O.
    if (Find(S, index)) {
        switch (Duplicates) {
        case dupIgnore:
            return index;
        case dupError:
            throw EDbcError("String list does not allow duplicates");
        case dupAccept:
            break;
        }
    }
    // With dupAccept the new entry goes before its equal strings, because Find then stops at the
    // first of them.
    fItems.insert(fItems.begin() + index, {S, O});
    return index;
}

void TStringList::Insert(int Index, const std::string &S, TObject *O) {
    // Index equal to Count() appends; the entry goes exactly where asked, even in a sorted list.
    if (Index < 0 || Index > Count())
        throw EDbcError("List index out of bounds (" + IntToStr(Index) + ")");
    fItems.insert(fItems.begin() + Index, {S, O});
}

void TStringList::AddStrings(const TStringList &Other) {
    // Each entry goes through AddObject, so this list's sorting and duplicate rules apply, and the
    // object pointers are shared with Other.
    for (const auto &e : Other.fItems)
        AddObject(e.S, e.Obj);
}

void TStringList::Delete(int Index) {
    // Extract checks the index; the object is then deleted only if the list owns it.
    TObject *o = Extract(Index);
    FreeObject(o);
}

TObject *TStringList::Extract(int Index) {
    if (Index < 0 || Index >= Count())
        throw EDbcError("List index out of bounds (" + IntToStr(Index) + ")");
    // Hands the object to the caller without freeing it.
    TObject *o = fItems[Index].Obj;
    fItems.erase(fItems.begin() + Index);
    return o;
}

void TStringList::Clear() {
    // The entries are moved out before freeing, so a destructor run by FreeObject finds the list
    // already empty.
    auto items = std::move(fItems);
    fItems.clear();
    for (auto &e : items)
        FreeObject(e.Obj);
}

void TStringList::Exchange(int i, int j) { std::swap(fItems.at(i), fItems.at(j)); }

void TStringList::Move(int From, int To) {
    if (From == To)
        return;
    // To indexes the list after From was removed: Move(0, 2) on a, b, c gives b, c, a.
    Entry e = fItems.at(From);
    fItems.erase(fItems.begin() + From);
    fItems.insert(fItems.begin() + To, e);
}

int TStringList::IndexOf(const std::string &S) const {
    // A sorted list answers by binary search, an unsorted one by a linear scan with the same
    // comparison.
    if (fSorted) {
        int index;
        return Find(S, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(fItems[i].S, S) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(const TObject *O) const {
    for (int i = 0; i < Count(); ++i)
        if (fItems[i].Obj == O)
            return i;
    return -1;
}

bool TStringList::Find(const std::string &S, int &Index) const {
    // Binary search that keeps moving left on a match, returning the insertion point when absent.
    // Example with case sensitivity: in A, B, B, C searching B gives true with Index 1, the first
    // B, under any Duplicates value; searching BB gives false with Index 3, before C.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = CompareStrings(fItems[mid].S, S);
        if (c < 0)
            lo = mid + 1;
        else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // lo = mid ends the loop at once, since hi is now below it, leaving Index on this
                // match.
                if (Duplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

void TStringList::Sort() {
    // Stable, so entries with equal strings keep their relative order.
    std::stable_sort(fItems.begin(), fItems.end(),
                     [this](const Entry &a, const Entry &b) { return CompareStrings(a.S, b.S) < 0; });
}

void TStringList::CustomSort(const std::function<int(const TStringList &, int, int)> &Compare) {
    // Sort an index permutation with the caller's comparison, then apply it.
    std::vector<int> order(fItems.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Compare receives indexes into the unchanged list, which stays intact until the sorted
    // permutation is applied.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(*this, a, b) < 0; });
    std::vector<Entry> sorted;
    sorted.reserve(fItems.size());
    for (int i : order)
        sorted.push_back(fItems[i]);
    fItems = std::move(sorted);
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto &e : fItems) {
        out += e.S;
        // Every line, the last one included, ends with CR LF; an empty list gives an empty string.
        out += "\r\n";
    }
    return out;
}

std::string TStringList::JoinedText(const std::string &Separator) const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        // No separator follows the last item.
        if (i > 0)
            out += Separator;
        out += fItems[i].S;
    }
    return out;
}

void TStringList::SetText(const std::string &Value) {
    Clear();
    size_t i = 0, n = Value.size();
    while (i < n) {
        size_t j = i;
        // Splits at CR, LF or CR LF, each counted as one break; a final break adds no empty line,
        // while "a\n\nb" gives a, an empty line and b.
        while (j < n && Value[j] != '\r' && Value[j] != '\n')
            ++j;
        Add(Value.substr(i, j - i));
        if (j < n && Value[j] == '\r')
            ++j;
        if (j < n && Value[j] == '\n')
            ++j;
        i = j;
    }
}

std::string TStringList::Names(int i) const {
    const std::string &s = Strings(i);
    // Splits at the first '=': "A=B=C" has name A and value B=C, and a line without '=' has an
    // empty name and value.
    size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int i) const {
    const std::string &s = Strings(i);
    size_t p = s.find('=');
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

int TStringList::IndexOfName(const std::string &Name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string &s = fItems[i].S;
        size_t p = s.find('=');
        // Uses the list's case rule and a linear scan even when sorted, because the order is by
        // the whole string.
        if (p != std::string::npos && CompareStrings(s.substr(0, p), Name) == 0)
            return i;
    }
    return -1;
}

std::string TStringList::Values(const std::string &Name) const {
    int i = IndexOfName(Name);
    // A missing name gives an empty string, the same as a name with an empty value.
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::LoadFromFile(const std::string &FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EDbcError("Cannot open file \"" + FileName + "\"");
    std::stringstream ss;
    // The raw bytes pass through dbcDecodeFileText before splitting, and SetText replaces the
    // current contents.
    ss << in.rdbuf();
    SetText(dbcDecodeFileText(ss.str()));
}

void TStringList::SaveToFile(const std::string &FileName) const {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EDbcError("Cannot create file \"" + FileName + "\"");
    // Each line ends with a lone LF here, unlike Text, which uses CR LF.
    for (const auto &e : fItems)
        out << e.S << '\n';
}

// -------------------------------------------------------------- host hooks

bool dbcAbort = false;

namespace {
std::function<void(const std::string &)> &ShowMessageHook() {
    // Function-local statics are built on first use, so a hook set during another file's static
    // initialization finds the object constructed.
    static std::function<void(const std::string &)> hook;
    return hook;
}
std::function<void()> &ProcessMessagesHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void dbcShowMessage(const std::string &Text) {
    // Without a hook the message goes to standard error.
    if (ShowMessageHook())
        ShowMessageHook()(Text);
    else
        std::cerr << Text << std::endl;
}

void dbcProcessMessages() {
    // Without a hook nothing happens.
    if (ProcessMessagesHook())
        ProcessMessagesHook()();
}

void dbcSetShowMessageHook(std::function<void(const std::string &)> Hook) { ShowMessageHook() = std::move(Hook); }
void dbcSetProcessMessagesHook(std::function<void()> Hook) { ProcessMessagesHook() = std::move(Hook); }

// ------------------------------------------------------------ text helpers

namespace {
// Every byte up to the space counts as trim, control characters included; the unsigned cast keeps
// bytes 128 and above untouched.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }
// ASCII letters only; every other byte is returned unchanged.
char UpChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char LoChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
} // namespace

std::string TrimLeft(const std::string &S) {
    size_t b = 0;
    while (b < S.size() && IsTrimmed(S[b]))
        ++b;
    return S.substr(b);
}

std::string TrimRight(const std::string &S) {
    size_t e = S.size();
    while (e > 0 && IsTrimmed(S[e - 1]))
        --e;
    return S.substr(0, e);
}

std::string Trim(const std::string &S) { return TrimLeft(TrimRight(S)); }

std::string UpperCase(const std::string &S) {
    std::string r = S;
    for (char &c : r)
        c = UpChar(c);
    return r;
}

std::string LowerCase(const std::string &S) {
    std::string r = S;
    for (char &c : r)
        c = LoChar(c);
    return r;
}

// Example: "abc" against "ABD" gives -1 at the third byte, and "AB" against "abc" gives -1 because
// the shorter string with a common prefix sorts first.
int CompareText(const std::string &A, const std::string &B) {
    size_t n = std::min(A.size(), B.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(UpChar(A[i]));
        unsigned char b = static_cast<unsigned char>(UpChar(B[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// The size check returns false without comparing when lengths differ.
bool SameText(const std::string &A, const std::string &B) { return A.size() == B.size() && CompareText(A, B) == 0; }

bool StartsText(const std::string &Prefix, const std::string &S) {
    // Case-insensitive; an empty prefix matches any string.
    return S.size() >= Prefix.size() && SameText(S.substr(0, Prefix.size()), Prefix);
}

// Case-sensitive; when S is shorter than Prefix the compared part is unequal, giving false.
bool StartsStr(const std::string &Prefix, const std::string &S) { return S.compare(0, Prefix.size(), Prefix) == 0; }

bool EndsStr(const std::string &Suffix, const std::string &S) {
    return S.size() >= Suffix.size() && S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

namespace {
// S with To in place of every occurrence of Find in Searched, which is S
// itself or a copy of S of the same length (upper-cased, for a search that
// ignores case).
std::string ReplaceFound(const std::string &S, const std::string &Searched, const std::string &Find,
                         const std::string &To) {
    // An empty Find would match at the same position forever, so S comes back unchanged.
    if (Find.empty())
        return S;
    std::string r;
    size_t pos = 0;
    for (;;) {
        size_t p = Searched.find(Find, pos);
        if (p == std::string::npos)
            break;
        // Text is copied from S while positions come from Searched, which is why both must be the
        // same length; matches do not overlap, so replacing "aa" in "aaa" makes one replacement
        // and keeps the last a.
        r.append(S, pos, p - pos);
        r += To;
        pos = p + Find.size();
    }
    r.append(S, pos, std::string::npos);
    return r;
}
} // namespace

std::string ReplaceAll(const std::string &S, const std::string &From, const std::string &To) {
    return ReplaceFound(S, S, From, To);
}

std::string ReplaceText(const std::string &S, const std::string &From, const std::string &To) {
    // UpperCase changes only ASCII letters and keeps the length, so positions found in the
    // upper-cased copy are valid in S.
    return ReplaceFound(S, UpperCase(S), UpperCase(From), To);
}

std::string IntToStr(long long Value) { return std::to_string(Value); }

std::string Format(const char *Fmt, ...) {
    va_list ap;
    va_start(ap, Fmt);
    va_list ap2;
    // vsnprintf consumes a va_list, so the measuring call and the writing call each get their own.
    va_copy(ap2, ap);
    // With a null buffer vsnprintf returns the length needed without writing; a negative result
    // from a format error gives an empty string.
    int n = std::vsnprintf(nullptr, 0, Fmt, ap);
    va_end(ap);
    std::string r(n > 0 ? n : 0, '\0');
    if (n > 0)
        std::vsnprintf(r.data(), n + 1, Fmt, ap2);
    va_end(ap2);
    return r;
}
