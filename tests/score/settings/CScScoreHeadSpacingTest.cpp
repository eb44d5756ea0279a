/*
 * Checks how the distance settings are stored, read back, scaled and undone. Most tests turn an
 * object into its property records with Written and feed these bytes to a second object through
 * ReadBody, so that getters and bytes can both be compared. Objects made with a null owner only
 * carry values; the undo test gives its object the fixture's score, whose action manager records
 * the changes.
 */
#include "score/settings/CScScoreHeadSpacing.h"

#include "SettingsFixture.h"

namespace {

class CScScoreHeadSpacingTest : public SettingsTest
{
protected:
    static QByteArray Written(CScScoreHeadSpacing* spacing)
    {
        CScStreamContext context = Context();
        return Body(spacing, &context);
    }
};

TEST_F(CScScoreHeadSpacingTest, NewSettingsWriteFifteenTagsInTheirOrder)
{
    CScScoreHeadSpacing spacing(nullptr);
    const QByteArray body = Written(&spacing);
    // Eleven records hold one byte and four hold 16 bits, so the body takes 11 * 2 + 4 * 3 = 34
    // bytes. The tags do not simply ascend: 6A stands before 68, and 73 between 69 and 6B.
    EXPECT_EQ(kit::Hex(body),
              kit::Hex(kit::FromHex("65 02 66 02 67 02 6A 01 68 04 69 06 73 0A 6B 02 6C 03 6D 04 "
                                    "6E 32 00 6F 32 00 70 32 00 71 32 00 72 04")));
    EXPECT_EQ(body.size(), 34);
}

TEST_F(CScScoreHeadSpacingTest, EveryDistanceSurvivesARoundTrip)
{
    CScScoreHeadSpacing written(nullptr);
    // Each setter gets a different value, so two fields swapped in writing or reading would show.
    // Of the margins, -10 needs the sign and 300 does not fit in one byte.
    written.SetSpaceBeforeClef(11);
    written.SetSpaceBeforeKey(12);
    written.SetGapKeySigns(13);
    written.SetSpaceBeforeTime(14);
    written.SetSpaceBeforeNoteInFirstBar(15);
    written.SetSpaceBeforeNote(16);
    written.SetGapNoteAndFS(17);
    written.SetGapNoteAndDot(18);
    written.SetSpaceBeforeBarline(19);
    written.SetTieSlurWidth(20);
    written.SetRUpMargin(-10);
    written.SetRDownMargin(300);
    written.SetRLeftMargin(21);
    written.SetRRightMargin(22);
    written.SetRFrameThick(23);
    const QByteArray body = Written(&written);
    // A negative margin is stored as a signed 16-bit value.
    EXPECT_NE(body.indexOf(kit::FromHex("6E F6 FF")), -1);

    CScScoreHeadSpacing read(nullptr);
    CScStreamContext context = Context();
    ASSERT_TRUE(ReadBody(&read, body, &context));
    EXPECT_EQ(read.GetSpaceBeforeClef(), 11);
    EXPECT_EQ(read.GetSpaceBeforeKey(), 12);
    EXPECT_EQ(read.GetGapKeySigns(), 13);
    EXPECT_EQ(read.GetSpaceBeforeTime(), 14);
    EXPECT_EQ(read.GetSpaceBeforeNoteInFirstBar(), 15);
    EXPECT_EQ(read.GetSpaceBeforeNote(), 16);
    EXPECT_EQ(read.GetGapNoteAndFS(), 17);
    EXPECT_EQ(read.GetGapNoteAndDot(), 18);
    EXPECT_EQ(read.GetSpaceBeforeBarline(), 19);
    EXPECT_EQ(read.GetTieSlurWidth(), 20);
    EXPECT_EQ(read.GetRUpMargin(), -10);
    EXPECT_EQ(read.GetRDownMargin(), 300);
    EXPECT_EQ(read.GetRLeftMargin(), 21);
    EXPECT_EQ(read.GetRRightMargin(), 22);
    EXPECT_EQ(read.GetRFrameThick(), 23);
    EXPECT_EQ(Written(&read), body);
}

TEST_F(CScScoreHeadSpacingTest, OldestFilesUseOneSpaceBeforeTheFirstNote)
{
    CScScoreHeadSpacing written(nullptr);
    written.SetSpaceBeforeNote(8);
    written.SetSpaceBeforeNoteInFirstBar(10);
    const struct
    {
        unsigned short version;
        unsigned char firstBar;
    } cases[] = {{768, 8}, {769, 10}};
    for (const auto& c : cases) {
        CScScoreHeadSpacing read(nullptr);
        // The body is the same in both cases and stores both distances; only the version used for
        // reading differs. At 768 the stored 10 gives way to the general note distance of 8, at
        // 769 it is kept.
        CScStreamContext context = Context(c.version);
        ASSERT_TRUE(ReadBody(&read, Written(&written), &context));
        EXPECT_EQ(read.GetSpaceBeforeNoteInFirstBar(), c.firstBar) << c.version;
        EXPECT_EQ(read.GetSpaceBeforeNote(), 8);
    }
}

TEST_F(CScScoreHeadSpacingTest, RehearsalFrameScalesByWholePercent)
{
    // A new object has margins of 50 and a thickness of 4. 24 over 17 is 141 percent: 50 becomes
    // 70.5, cut to 70, and 4 becomes 5.64, cut to 5. An old size of 0 leaves the values as they
    // are.
    const struct
    {
        int newSize;
        int oldSize;
        short margin;
        unsigned char thickness;
    } cases[] = {{24, 17, 70, 5}, {17, 24, 35, 2}, {24, 0, 50, 4}, {24, 24, 50, 4}};
    for (const auto& c : cases) {
        CScScoreHeadSpacing spacing(nullptr);
        spacing.ScaleRehearsalFrame(c.newSize, c.oldSize);
        EXPECT_EQ(spacing.GetRUpMargin(), c.margin) << c.newSize << "/" << c.oldSize;
        EXPECT_EQ(spacing.GetRDownMargin(), c.margin);
        EXPECT_EQ(spacing.GetRLeftMargin(), c.margin);
        EXPECT_EQ(spacing.GetRRightMargin(), c.margin);
        EXPECT_EQ(spacing.GetRFrameThick(), c.thickness);
    }
}

TEST_F(CScScoreHeadSpacingTest, CopyAndScalingAreUndoneInOneStep)
{
    auto* spacing = new CScScoreHeadSpacing(m_score.get());
    std::unique_ptr<CScScoreHeadSpacing> owner(spacing);
    CScScoreHeadSpacing other(nullptr);
    other.SetSpaceBeforeClef(9);
    other.SetTieSlurWidth(7);
    other.SetRLeftMargin(80);
    const QByteArray before = Written(spacing);
    BeginEdit();
    spacing->CopySettings(&other);
    // Scaling starts from the copied margin, so 80 at 200 percent gives 160. Both calls lie in one
    // edit and must end up as a single action.
    spacing->ScaleRehearsalFrame(34, 17);
    EndEdit();
    EXPECT_EQ(spacing->GetRLeftMargin(), 160);
    ASSERT_EQ(Manager()->GetActionCount(), 1);
    ASSERT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Written(spacing), before);
}

} // namespace
