/*
 * Checks the display settings in three respects: the bytes they write and read, the undo records
 * their setters leave, and the treatment of unusual stored values. The stream tests use objects
 * without an owner, while the undo tests create theirs on the fixture's score and put the changes
 * between BeginEdit and EndEdit.
 */
#include "score/settings/CScScoreHeadView.h"

#include "SettingsFixture.h"
#include "score/core/CScTypedChangeAction.h"

namespace {

class CScScoreHeadViewTest : public SettingsTest
{
protected:
    static QByteArray Written(CScScoreHeadView* view)
    {
        CScStreamContext context = Context();
        return Body(view, &context);
    }
};

TEST_F(CScScoreHeadViewTest, NewSettingsWriteTenTags)
{
    CScScoreHeadView view(nullptr);
    const QByteArray body = Written(&view);
    // Nine records hold one byte and tag 38 holds 16 bits, low byte first: 9 * 2 + 3 = 21 bytes.
    EXPECT_EQ(kit::Hex(body),
              kit::Hex(kit::FromHex("32 00 33 00 34 01 35 03 36 00 37 00 38 03 00 39 01 3A 04 3B 01")));
    EXPECT_EQ(body.size(), 21);
}

TEST_F(CScScoreHeadViewTest, EverySettingSurvivesARoundTrip)
{
    CScScoreHeadView written(nullptr);
    written.SetShowSystemBar(1);
    written.SetShowStaffName(3);
    written.SetShowNatural(2);
    written.SetShowPreChange(1);
    written.SetViewFlag0(true);
    written.SetViewFlag3(true);
    written.SetViewByte(4);
    written.SetViewValue(5);
    written.SetViewTransScore(false);
    const QByteArray body = Written(&written);

    CScScoreHeadView read(nullptr);
    CScStreamContext context = Context();
    ASSERT_TRUE(ReadBody(&read, body, &context));
    EXPECT_EQ(read.GetShowSystemBar(), 1);
    EXPECT_EQ(read.GetShowStaffName(), 3);
    EXPECT_EQ(read.GetShowNatural(), 2);
    // A stored value of 1 switches on the key query but not the time query, so the two are told
    // apart within one setting.
    EXPECT_TRUE(read.IsShowPreChangeKey());
    EXPECT_FALSE(read.IsShowPreChangeTime());
    EXPECT_TRUE(read.IsViewFlag0());
    EXPECT_FALSE(read.IsViewFlag1());
    EXPECT_TRUE(read.IsViewFlag3());
    EXPECT_EQ(read.GetViewByte(), 4);
    EXPECT_EQ(read.GetViewValue(), 5);
    // The part name mode is not set above, so this is the value of an untouched object.
    EXPECT_EQ(read.GetPartNameMode(), 1);
    EXPECT_FALSE(read.IsViewTransScore());
    EXPECT_EQ(Written(&read), body);
}

TEST_F(CScScoreHeadViewTest, FlagSettersRecordTheWholeFlagsByte)
{
    auto* view = new CScScoreHeadView(m_score.get());
    std::unique_ptr<CScScoreHeadView> owner(view);
    // Bits 0 and 4 are set, so the test can see that changing bit 2 leaves its neighbours alone.
    const unsigned char flags = 0x11;
    view->SetProperty(CScScoreHeadView::kPropViewFlags, &flags);

    BeginEdit();
    // Bit 2 is already clear, so this call changes nothing and must not leave an action behind.
    view->SetViewFlag2(false);
    EXPECT_EQ(Manager()->GetLastAction(), nullptr);
    view->SetViewFlag2(true);
    auto* record = dynamic_cast<CScTypedChangeAction<unsigned char>*>(Manager()->GetLastAction());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPropertyID(), CScScoreHeadView::kPropViewFlags);
    EXPECT_EQ(record->GetOldValue(), 0x11);
    // 0x11 with bit 2 (0x04) added is 0x15. The record holds the whole byte before and after, not
    // the single bit, so undo puts back all flags at once.
    EXPECT_EQ(record->GetNewValue(), 0x15);
    EndEdit();
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(view->GetViewFlags(), 0x11);
}

TEST_F(CScScoreHeadViewTest, UndoOfACopyRestoresOnlyTheRecordedProperties)
{
    auto* view = new CScScoreHeadView(m_score.get());
    std::unique_ptr<CScScoreHeadView> owner(view);
    CScScoreHeadView other(nullptr);
    other.SetShowSystemBar(1);
    other.SetShowStaffName(2);
    other.SetShowNatural(0);
    other.SetShowPreChange(0);
    other.SetViewFlag4(true);
    other.SetViewByte(2);
    other.SetViewValue(7);
    other.SetViewTransScore(false);
    BeginEdit();
    view->CopySettings(&other);
    EndEdit();
    EXPECT_EQ(Written(view), Written(&other));
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    // These four return to the values of a new object, because the copy records them. The flags,
    // the view byte, the view value and the transposed view below are copied without a record and
    // keep the other object's values after undo.
    EXPECT_EQ(view->GetShowSystemBar(), 0);
    EXPECT_EQ(view->GetShowStaffName(), 0);
    EXPECT_EQ(view->GetShowNatural(), 1);
    EXPECT_EQ(view->GetShowPreChange(), 3);
    EXPECT_TRUE(view->IsViewFlag4());
    EXPECT_EQ(view->GetViewByte(), 2);
    EXPECT_EQ(view->GetViewValue(), 7);
    EXPECT_FALSE(view->IsViewTransScore());
}

TEST_F(CScScoreHeadViewTest, StoredTransposedViewIsKeptAndOnlyBitZeroCounts)
{
    CScScoreHeadView read(nullptr);
    CScStreamContext context = Context();
    // A body may consist of a single record. The value 2 has bit 0 clear and so reads as off, yet
    // the byte is written back as 2 and not reduced to 0 or 1.
    ASSERT_TRUE(ReadBody(&read, kit::FromHex("3B 02"), &context));
    EXPECT_FALSE(read.IsViewTransScore());
    EXPECT_EQ(Written(&read).right(2), kit::FromHex("3B 02"));
}

// The bar numbers sit on every interval-th bar; a file must not bring an interval that divides by zero.
TEST_F(CScScoreHeadViewTest, UnusableBarNumberIntervalFromAFileReadsAsTheDefault)
{
    // As signed 16-bit values, low byte first, these are 0, -1 and -32768. The read still succeeds
    // and only the interval falls back to 3.
    for (const char* interval : {"38 00 00", "38 FF FF", "38 00 80"}) {
        CScScoreHeadView read(nullptr);
        CScStreamContext context = Context();
        ASSERT_TRUE(ReadBody(&read, kit::FromHex(interval), &context)) << interval;
        EXPECT_EQ(read.GetViewValue(), 3) << interval;
    }
    CScScoreHeadView read(nullptr);
    CScStreamContext context = Context();
    // 1 is the smallest usable interval and must not be replaced.
    ASSERT_TRUE(ReadBody(&read, kit::FromHex("38 01 00"), &context));
    EXPECT_EQ(read.GetViewValue(), 1);
    // Unlike an unusable value, a tag after the last known one, 3B, makes the whole read fail.
    EXPECT_FALSE(ReadBody(&read, kit::FromHex("3C 00"), &context));
}

} // namespace
