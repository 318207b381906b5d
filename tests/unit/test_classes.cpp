/*
 * Checks the basic library classes one behaviour at a time: sorted and owning TStringList, TSet
 * bit masks, free notifications between components, and the trimming, replacing, formatting and
 * text codec helpers.
 */
#include <gtest/gtest.h>

#include "dbcClasses.h"
#include "dbcTextCodec.h"

namespace {

// Counts live instances through a shared int, so a test can tell exactly which objects an owning
// list freed.
struct Counted : TObject {
    int *alive;
    explicit Counted(int *a) : alive(a) { ++*alive; }
    ~Counted() override { --*alive; }
};

TEST(StringList, SortedListKeepsOneEntryPerKeyUnderItsCaseRule) {
    TStringList l;
    l.SetSorted(true);
    l.SetCaseSensitive(true);
    l.Add("b");
    l.Add("A");
    l.Add("a");
    EXPECT_EQ(l.Add("A"), 0); // already there: index of the existing entry
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.JoinedText(","), "A,a,b");

    l.SetCaseSensitive(false);
    // With case ignored, "B" finds "b", which sits at index 2 of the sorted list A,a,b.
    EXPECT_EQ(l.IndexOf("B"), 2);
}

TEST(StringList, OwningListFreesDeletedAndClearedObjects) {
    int alive = 0;
    {
        TStringList l(true);
        l.AddObject("x", new Counted(&alive));
        l.AddObject("y", new Counted(&alive));
        TObject *kept = l.Extract(0);
        // Extract(0) has already taken "x" out without freeing it, so index 0 is now "y". Delete
        // frees "y", leaving only the extracted object alive.
        l.Delete(0);
        EXPECT_EQ(alive, 1);
        delete kept;
        // "z" stays in the list, so the closing brace checks that destroying an owning list frees
        // what it still holds.
        l.AddObject("z", new Counted(&alive));
    }
    EXPECT_EQ(alive, 0);
}

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
    TStringList l;
    l.SetText("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
    l.SetText("k=v");
    EXPECT_EQ(l.Values("K"), "v");
}

TEST(SetType, BitNStandsForOrdinalN) {
    enum E { e0, e1, e2 };
    TSet<E> s{e0, e2};
    // e0 and e2 set bits 0 and 2, giving a mask of 1 + 4 = 5.
    EXPECT_EQ(s.Mask(), 5u);
    EXPECT_TRUE(s.Contains(e2));
    s.Exclude(e2);
    EXPECT_FALSE(s.Contains(e2));
}

TEST(Component, FreeNotificationClearsTheOtherSidesReference) {
    struct Holder : TComponent {
        TComponent *ref = nullptr;
        void Notification(TComponent *c, TOperation op) override {
            if (op == opRemove && c == ref)
                ref = nullptr;
        }
    };
    Holder h;
    {
        TComponent other;
        h.ref = &other;
        other.FreeNotification(&h);
    }
    EXPECT_EQ(h.ref, nullptr);
    // The reverse order must not touch freed memory either.
    auto *other = new TComponent;
    {
        Holder h2;
        // h2 is destroyed first here, so deleting other afterwards must not notify it.
        other->FreeNotification(&h2);
    }
    delete other;
}

TEST(TextHelpers, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(Trim(" \t\r\nab c\r\n "), "ab c");
    EXPECT_EQ(ReplaceText("Drop drop", "DROP", "x"), "x x");
    EXPECT_EQ(Format("%d-%s", 5, "a"), "5-a");
}

TEST(TextHelpers, ReplaceAllMatchesExactlyReplaceTextIgnoresCase) {
    EXPECT_EQ(ReplaceAll("Drop drop DROP", "drop", "x"), "Drop x DROP");
    EXPECT_EQ(ReplaceText("Drop drop DROP", "drop", "x"), "x x x");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba") << "a replaced text is not searched again";
    EXPECT_EQ(ReplaceText("AbAb", "ab", "ab!"), "ab!ab!");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
}

TEST(TextCodec, FilesAreReadAsUtf8OrTheAnsiCodePage) {
    // "Да" in UTF-8 and in WIN1251.
    EXPECT_EQ(dbcDecodeFileText("\xD0\x94\xD0\xB0"), "\xD0\x94\xD0\xB0");
    EXPECT_EQ(dbcDecodeFileText("\xC4\xE0"), "\xD0\x94\xD0\xB0");
    // The leading FF FE is a UTF-16 little-endian byte order mark, followed by A and b as two-byte
    // units.
    EXPECT_EQ(dbcDecodeFileText(std::string("\xFF\xFE" "A\0" "b\0", 6)), "Ab");
    EXPECT_EQ(dbcToCharset("\xD0\x94", "WIN1251"), "\xC4");
}

} // namespace
