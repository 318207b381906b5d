/*
 * TMsgManager keeps an ordered list of TMsgData records, each holding text, severity, file name,
 * two positions and an object pointer. The Add variants append one record each, the counts and Is*
 * checks are derived from severities, and ErrSummary joins the error texts only. CopyFrom appends
 * independent copies of another manager's records that still point at the same objects.
 */
#include <gtest/gtest.h>

#include "dbcMsgMngr.h"

namespace {

// Joins each message text followed by "|", so both the order of messages and any duplicates show
// up in one comparable string.
std::string Texts(const TMsgManager &m) {
    std::string s;
    for (const auto &d : m.Messages())
        s += d->Msg + "|";
    return s;
}

TEST(MsgManager, EmptyManagerHasNothing) {
    TMsgManager m;
    EXPECT_EQ(m.MsgCount(), 0);
    EXPECT_EQ(m.ErrCount(), 0);
    EXPECT_EQ(m.WrnCount(), 0);
    EXPECT_EQ(m.InfCount(), 0);
    EXPECT_FALSE(m.IsMsg());
    EXPECT_FALSE(m.IsErr());
    EXPECT_FALSE(m.IsWrn());
    EXPECT_FALSE(m.IsInf());
    EXPECT_EQ(m.ErrSummary(), "");
}

TEST(MsgManager, AddOperationsFillTheirOwnFieldsOnly) {
    TObject obj;
    TMsgManager m;
    m.AddMsg("plain", mt_Wrn, &obj);
    m.AddScriptMsg("script", "upd.sql", 3, 7, mt_Err);
    // Each Add form sets only the fields it takes. The rest keep their defaults: an empty file
    // name, zero positions and a null object, as the checks below confirm for each record.
    m.AddObjMsg("object", &obj, 5, 9, mt_Inf);
    ASSERT_EQ(m.MsgCount(), 3);

    const TMsgData &plain = *m.Messages()[0];
    EXPECT_EQ(plain.Msg, "plain");
    EXPECT_EQ(plain.MsgType, mt_Wrn);
    EXPECT_EQ(plain.Obj, &obj);
    EXPECT_EQ(plain.FileName, "");
    EXPECT_EQ(plain.PosX, 0);
    EXPECT_EQ(plain.PosY, 0);

    const TMsgData &script = *m.Messages()[1];
    EXPECT_EQ(script.MsgType, mt_Err);
    EXPECT_EQ(script.FileName, "upd.sql");
    EXPECT_EQ(script.PosX, 3);
    EXPECT_EQ(script.PosY, 7);
    EXPECT_EQ(script.Obj, nullptr);

    const TMsgData &object = *m.Messages()[2];
    EXPECT_EQ(object.MsgType, mt_Inf);
    EXPECT_EQ(object.Obj, &obj);
    EXPECT_EQ(object.PosX, 5);
    EXPECT_EQ(object.PosY, 9);
    EXPECT_EQ(object.FileName, "");
}

TEST(MsgManager, CountsAndSummaryBySeverity) {
    TMsgManager m;
    m.AddMsg("first error", mt_Err);
    m.AddMsg("a warning", mt_Wrn);
    m.AddMsg("", mt_Err); // an empty text still takes its line
    m.AddMsg("second error", mt_Err);
    EXPECT_EQ(m.ErrCount(), 3);
    EXPECT_EQ(m.WrnCount(), 1);
    EXPECT_EQ(m.InfCount(), 0);
    EXPECT_EQ(m.MsgCount(), 4);
    EXPECT_TRUE(m.IsErr());
    EXPECT_TRUE(m.IsWrn());
    EXPECT_FALSE(m.IsInf());
    // Only error texts are joined with CRLF; the warning is skipped. The empty error text still
    // adds its own empty line, which is why a doubled CRLF sits between the two real errors.
    EXPECT_EQ(m.ErrSummary(), "first error\r\n\r\nsecond error");

    m.Clear();
    EXPECT_FALSE(m.IsMsg());
    EXPECT_EQ(m.ErrSummary(), "");
}

TEST(MsgManager, SummaryOfOneWarningAndTwoErrorsIsTwoLines) {
    TMsgManager m;
    m.AddMsg("E1", mt_Err);
    m.AddMsg("W", mt_Wrn);
    m.AddMsg("E2", mt_Err);
    EXPECT_EQ(m.ErrSummary(), "E1\r\nE2");
}

TEST(MsgManager, CopyFromAppendsIndependentCopiesSharingObjects) {
    TObject obj;
    TMsgManager src, dst;
    src.AddScriptMsg("s", "f.sql", 1, 2, mt_Wrn);
    src.AddObjMsg("o", &obj, 3, 4, mt_Err);
    dst.AddMsg("own", mt_Inf);

    // CopyFrom appends after what dst already holds and does not deduplicate, and a null source is
    // ignored without effect.
    dst.CopyFrom(&src);
    dst.CopyFrom(&src); // twice: duplicated
    dst.CopyFrom(nullptr);
    EXPECT_EQ(Texts(dst), "own|s|o|s|o|");

    const TMsgData &copy = *dst.Messages()[2];
    // The copy is a separate record from the source's, but its Obj pointer is the same object, not
    // a copy.
    EXPECT_NE(&copy, src.Messages()[1].get());
    EXPECT_EQ(copy.Obj, &obj);
    EXPECT_EQ(copy.PosX, 3);
    EXPECT_EQ(copy.PosY, 4);
    EXPECT_EQ(copy.MsgType, mt_Err);
    EXPECT_EQ(dst.Messages()[1]->FileName, "f.sql");

    src.Clear(); // the copies outlive the source's messages
    EXPECT_EQ(dst.MsgCount(), 5);
    EXPECT_EQ(dst.Messages()[2]->Msg, "o");
}

TEST(MsgManager, CopyIntoItselfAppendsOneCopyOfWhatItHeld) {
    TMsgManager m;
    m.AddMsg("a", mt_Err);
    m.AddMsg("b", mt_Wrn);
    // Copying into itself appends one copy of the two messages held when the call began, so it
    // does not keep copying the records it has just appended.
    m.CopyFrom(&m);
    EXPECT_EQ(Texts(m), "a|b|a|b|");
    // The summary now holds the original and the copied error "a", while the copied warning "b"
    // stays out of it.
    EXPECT_EQ(m.ErrSummary(), "a\r\na");
}

// Assign copies all six fields, including the object pointer, which stays shared rather than being
// duplicated.
TEST(MsgData, AssignCopiesAllSixFields) {
    TObject obj;
    TMsgData a, b;
    a.Msg = "m";
    a.MsgType = mt_Err;
    a.FileName = "x.sql";
    a.PosX = 1;
    a.PosY = 2;
    a.Obj = &obj;
    b.Assign(&a);
    EXPECT_EQ(b.Msg, "m");
    EXPECT_EQ(b.MsgType, mt_Err);
    EXPECT_EQ(b.FileName, "x.sql");
    EXPECT_EQ(b.PosX, 1);
    EXPECT_EQ(b.PosY, 2);
    EXPECT_EQ(b.Obj, &obj);
}

} // namespace
