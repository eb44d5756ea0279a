/*
 * Checks the page, paper and staff sizes in CScScoreHeadSize: how they are stored, how they follow
 * from each other, and how they are undone. The setters store the inputs, and UpdatePageSize then
 * derives the page in model units and the model staff size from the paper, the print staff size
 * and the resolution, so tests of derived values call it after the setters. At 72 dpi a length in
 * model units is the millimetres times 96, divided by the print staff size: 210 * 96 / 7.0 = 2880.
 * Other tests read bodies from the oldest version or with unusable values, and make sure that the
 * cached line space does not go stale.
 */
#include "score/settings/CScScoreHeadSize.h"

#include "SettingsFixture.h"

#include <limits>

namespace {

class CScScoreHeadSizeTest : public SettingsTest
{
protected:
    // Returns the settings that belong to the fixture's score, so edits made through it can be
    // undone by the fixture's action manager. Objects built with nullptr serve as copy sources or
    // as targets for reading.
    CScScoreHeadSize* Size() { return m_score->GetHeadSize(); }
};

// The records of a new object: page 2880 x 4073, staff size 8, 72 dpi, A4 at 100 %, 210 x 297 mm, 7.0 mm,
// margins 15, flip on, gaps 25, 15 and 10 mm.
const char* const kNewBody = "32 40 0B 33 E9 0F 34 08 35 48 36 01 37 64 38 D2 00 39 29 01 3A 00 00 E0 40 "
                             "3B 0F 00 3C 0F 00 3D 0F 00 3E 0F 00 3F 01 40 19 00 41 0F 00 42 0A 00";

TEST_F(CScScoreHeadSizeTest, NewSettingsWriteSeventeenTagsAndReadBackAsA4)
{
    CScStreamContext context = Context();
    const QByteArray body = Body(Size(), &context);
    EXPECT_EQ(kit::Hex(body), kit::Hex(kit::FromHex(kNewBody)));
    EXPECT_EQ(body.size(), 48);

    CScScoreHeadSize read(nullptr);
    // Moves three values away from their defaults first. Otherwise the checks below would pass
    // even if the body were not read at all.
    read.SetPaperKind(9);
    read.SetPrintStaffSize(5.0f);
    read.SetPageWidth(1);
    ASSERT_TRUE(ReadBody(&read, body, &context));
    EXPECT_EQ(read.GetPaperKind(), CScScoreHeadSize::kPaperKindA4);
    EXPECT_EQ(read.GetPaperPercent(), 100);
    EXPECT_EQ(read.GetPrintPaperWidth(), 210);
    EXPECT_EQ(read.GetPrintPaperHeight(), 297);
    EXPECT_FLOAT_EQ(read.GetPrintStaffSize(), 7.0f);
    EXPECT_EQ(read.GetPageWidth(), 2880);
    EXPECT_EQ(read.GetPageHeight(), 4073);
    EXPECT_EQ(read.GetStaffSize(), 8);
    EXPECT_EQ(read.GetStaffHeightPt(), 24);
    EXPECT_TRUE(read.GetFlipOddEven());
    EXPECT_EQ(read.GetSystemFirstTopGapMM(), 25);
    EXPECT_EQ(read.GetSystemSecondTopGapMM(), 15);
    EXPECT_EQ(read.GetSystemBottomGapMM(), 10);
}

TEST_F(CScScoreHeadSizeTest, EveryPropertySurvivesARoundTrip)
{
    CScScoreHeadSize written(nullptr);
    // The page does not match the 215 x 279 paper set below. It must come back as written, so
    // reading may not derive a usable page again.
    written.SetPageWidth(3000);
    written.SetPageHeight(4200);
    written.SetPaperKind(14);
    written.SetPaperPercent(80);
    written.SetStaffSize(6);
    written.SetPrintPaperWidth(215);
    written.SetPrintPaperHeight(279);
    written.SetPrintStaffSize(6.2f);
    written.SetPrintPaperMarginL(12);
    written.SetPrintPaperMarginR(13);
    written.SetPrintPaperMarginT(14);
    written.SetPrintPaperMarginB(5);
    written.SetFlipOddEven(false);
    written.SetViewportResolution(96);
    written.SetSystemFirstTopGapMM(22);
    written.SetSystemSecondTopGapMM(21);
    written.SetSystemBottomGapMM(20);
    CScStreamContext context = Context();
    const QByteArray body = Body(&written, &context);

    CScScoreHeadSize read(nullptr);
    ASSERT_TRUE(ReadBody(&read, body, &context));
    EXPECT_EQ(read.GetPageWidth(), 3000);
    EXPECT_EQ(read.GetPageHeight(), 4200);
    EXPECT_EQ(read.GetPaperKind(), 14);
    EXPECT_EQ(read.GetPaperPercent(), 80);
    EXPECT_EQ(read.GetStaffSize(), 6);
    EXPECT_EQ(read.GetPrintPaperWidth(), 215);
    EXPECT_EQ(read.GetPrintPaperHeight(), 279);
    EXPECT_FLOAT_EQ(read.GetPrintStaffSize(), 6.2f);
    EXPECT_EQ(read.GetPrintPaperMarginL(), 12);
    EXPECT_EQ(read.GetPrintPaperMarginR(), 13);
    EXPECT_EQ(read.GetPrintPaperMarginT(), 14);
    EXPECT_EQ(read.GetPrintPaperMarginB(), 5);
    EXPECT_FALSE(read.GetFlipOddEven());
    EXPECT_EQ(read.GetViewportResolution(), 96);
    EXPECT_EQ(read.GetSystemFirstTopGapMM(), 22);
    EXPECT_EQ(read.GetSystemSecondTopGapMM(), 21);
    EXPECT_EQ(read.GetSystemBottomGapMM(), 20);
    EXPECT_EQ(Body(&read, &context), body);
}

TEST_F(CScScoreHeadSizeTest, PrintStaffSizeSnapsToTenthsInSinglePrecision)
{
    const struct
    {
        float given;
        float stored;
    } cases[] = {{6.449f, 6.4f}, {6.45f, 6.5f}, {7.04f, 7.0f}, {7.05f, 7.1f}, {6.96f, 7.0f}};
    // 6.45f is slightly below 6.45. Ten times that is 64.499998 in double precision and would
    // round down to 6.4, but in float the product becomes 64.5 and rounds up to 6.5. The stored
    // value is compared exactly, so it must be the float closest to the decimal.
    for (const auto& c : cases) {
        Size()->SetPrintStaffSize(c.given);
        EXPECT_EQ(Size()->GetPrintStaffSize(), c.stored) << c.given;
    }
}

TEST_F(CScScoreHeadSizeTest, PageFollowsThePrintStaffSize)
{
    Size()->SetPrintStaffSize(6.45f);
    EXPECT_EQ(Size()->GetPrintStaffSize(), 6.5f);
    // The setter alone changes nothing else.
    EXPECT_EQ(Size()->GetPageWidth(), 2880);
    // Returns the scale from paper to model, the viewport staff of 8.4667 mm over the print staff
    // of 6.5 mm, about 1.3026. The page becomes 210 * 96 / 6.5 = 3101.5 by 297 * 96 / 6.5 =
    // 4386.5, both cut to whole units.
    const float ratio = Size()->UpdatePageSize();
    EXPECT_NEAR(ratio, 8.4666667f / 6.5f, 1e-6);
    EXPECT_EQ(Size()->GetPageWidth(), 3101);
    EXPECT_EQ(Size()->GetPageHeight(), 4386);
    // The model staff stays 24 dots at 72 dpi; only the paper grows around it.
    EXPECT_EQ(Size()->GetStaffSize(), 8);
    EXPECT_EQ(Size()->GetStaffHeightPt(), 24);
    // The margin grows with the page: 15 * 96 / 6.5 = 221.5, cut to 221.
    EXPECT_EQ(Size()->GetPageMarginL(), 221);
}

TEST_F(CScScoreHeadSizeTest, CopySettingsInATransactionIsUndoneInOneStep)
{
    CScScoreHeadSize other(nullptr);
    other.SetPaperKind(0);
    other.SetPrintPaperWidth(297);
    other.SetPrintPaperHeight(420);
    other.SetPrintStaffSize(6.0f);
    other.SetPaperPercent(90);
    other.SetPrintPaperMarginL(10);
    other.SetPrintPaperMarginR(11);
    other.SetPrintPaperMarginT(12);
    other.SetPrintPaperMarginB(13);
    other.SetFlipOddEven(false);
    other.SetViewportResolution(144);
    other.SetSystemFirstTopGapMM(1);
    other.SetSystemSecondTopGapMM(2);
    other.SetSystemBottomGapMM(3);
    // Brings the page of the source in line with its new paper before the bytes are taken, as the
    // setters leave the page alone.
    other.UpdatePageSize();
    CScStreamContext context = Context();
    const QByteArray before = Body(Size(), &context);
    // Taken from the source, so it tells what the target must look like after the copy and again
    // after Redo.
    const QByteArray copied = Body(&other, &context);

    BeginEdit();
    Size()->CopySettings(&other);
    EndEdit();
    EXPECT_EQ(Body(Size(), &context), copied);
    ASSERT_EQ(Manager()->GetActionCount(), 1);
    EXPECT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Body(Size(), &context), before);
    EXPECT_EQ(Manager()->Redo(), CScActionManager::kDone);
    EXPECT_EQ(Body(Size(), &context), copied);
}

TEST_F(CScScoreHeadSizeTest, PaperSizesByKindAndPercent)
{
    const struct
    {
        short kind;
        short percent;
        short mm;
        int width;
        // With mm at 0 the result is in model units, 288 to the inch. The percent is applied
        // first, in millimetres, and the result is cut: 210 / 0.8 = 262.5 gives 262, then 262 *
        // 288 / 25.4 = 2970.7 gives 2970. Scaling the 2381 units directly would give 2976. Kind 15
        // has no size of its own and yields -1, which goes through the same steps: -1 / 0.4 = -2.5
        // is cut towards zero to -2.
        int height;
    } cases[] = {
        {1, 100, 0, 2381, 3367}, {1, 80, 1, 262, 371}, {1, 80, 0, 2970, 4206}, {0, 100, 1, 297, 420},
        {14, 100, 1, 215, 279},  {15, 100, 1, -1, -1}, {15, 40, 1, -2, -2},    {15, 100, 0, -11, -11},
    };
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        CScScoreHeadSize::GetPaperSize(c.kind, c.percent, &width, &height, c.mm);
        EXPECT_EQ(width, c.width) << c.kind << " " << c.percent;
        EXPECT_EQ(height, c.height) << c.kind << " " << c.percent;
    }
    // Values that no paper has, so it shows that the unknown kind 16 leaves both outputs
    // untouched.
    int width = 7;
    int height = 8;
    CScScoreHeadSize::GetPaperSize(16, 100, &width, &height, 1);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 8);
    // Either output may be null when the caller needs just one side.
    CScScoreHeadSize::GetPaperSize(1, 100, nullptr, &height, 1);
    EXPECT_EQ(height, 297);
    // A percent of 0 cannot divide; it counts as 100.
    CScScoreHeadSize::GetPaperSize(1, 0, &width, nullptr, 1);
    EXPECT_EQ(width, 210);
}

TEST_F(CScScoreHeadSizeTest, PaperKindIsMatchedOnlyByWholeEquality)
{
    // The last argument selects millimetres, otherwise the sizes are model units. There is no
    // tolerance: one unit more in width, as in the last check, already gives 15, the kind for no
    // match.
    EXPECT_EQ(CScScoreHeadSize::MatchPaperKind(2381, 3367, false), 1); // not 11, which shares the width
    EXPECT_EQ(CScScoreHeadSize::MatchPaperKind(210, 297, true), 1);
    EXPECT_EQ(CScScoreHeadSize::MatchPaperKind(2381, 3288, false), 11);
    EXPECT_EQ(CScScoreHeadSize::MatchPaperKind(2382, 3367, false), 15);
}

TEST_F(CScScoreHeadSizeTest, StaffHeightIsAWholeNumberOfDots)
{
    const struct
    {
        unsigned char staffSize;
        unsigned char dpi;
        int heightPt;
    } cases[] = {{8, 72, 24}, {9, 72, 24}, {7, 72, 20}, {10, 72, 28}, {8, 144, 22}, {11, 96, 30}};
    for (const auto& c : cases) {
        Size()->SetStaffSize(c.staffSize);
        // UpdatePageSize is left out on purpose here: it would replace the staff size under test
        // with one derived from the resolution.
        Size()->SetViewportResolution(c.dpi);
        EXPECT_EQ(Size()->GetStaffHeightPt(), c.heightPt) << int(c.staffSize) << " at " << int(c.dpi);
    }
}

TEST_F(CScScoreHeadSizeTest, ViewportResolutionSetsTheModelStaff)
{
    const struct
    {
        unsigned char dpi;
        float staffMM;
        unsigned char staffSize;
    } cases[] = {{72, 8.4666667f, 8}, {96, 6.35f, 6}, {144, 4.2333333f, 4}};
    for (const auto& c : cases) {
        Size()->SetViewportResolution(c.dpi);
        EXPECT_NEAR(Size()->GetViewportStaffSizeMM(), c.staffMM, 1e-5) << int(c.dpi);
        // The staff size changes here and not in the setter, so this call has to come before the
        // check.
        Size()->UpdatePageSize();
        EXPECT_EQ(Size()->GetStaffSize(), c.staffSize) << int(c.dpi);
    }
}

TEST_F(CScScoreHeadSizeTest, MarginsInModelUnitsAreTruncated)
{
    const struct
    {
        int mm;
        int units;
    } cases[] = {{15, 205}, {12, 164}, {5, 68}, {0, 0}};
    for (const auto& c : cases) {
        Size()->SetPrintPaperMarginL(c.mm);
        Size()->SetPrintPaperMarginB(c.mm);
        EXPECT_EQ(Size()->GetPageMarginL(), c.units) << c.mm;
        EXPECT_EQ(Size()->GetPageMarginB(), c.units) << c.mm;
    }
}

TEST_F(CScScoreHeadSizeTest, OldestFilesRecogniseThePaperFromThePage)
{
    const struct
    {
        unsigned short version;
        unsigned short width;
        unsigned short height;
        unsigned char kind;
        unsigned char percent;
    } cases[] = {{768, 2381, 3367, 1, 100}, {768, 2500, 3367, 15, 100}, {769, 2381, 3367, 3, 50}};
    for (const auto& c : cases) {
        CScScoreHeadSize written(nullptr);
        written.SetPageWidth(c.width);
        written.SetPageHeight(c.height);
        written.SetPaperKind(3);
        written.SetPaperPercent(50);
        CScStreamContext context = Context(c.version);
        CScScoreHeadSize read(nullptr);
        ASSERT_TRUE(ReadBody(&read, Body(&written, &context), &context));
        EXPECT_EQ(read.GetPaperKind(), c.kind) << c.version << " " << c.width;
        EXPECT_EQ(read.GetPaperPercent(), c.percent) << c.version << " " << c.width;
    }
}

// A damaged or hostile file must not leave a divisor of 0 (or a page of 0) behind: each unusable value
// reads as its default and the derived values are derived again.
TEST_F(CScScoreHeadSizeTest, UnusableValuesFromAFileFallBackToTheirDefaults)
{
    // NaN needs a case of its own: a comparison with it is false, so a plain test for zero or less
    // would let it pass.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* what;
        int tag;
        QByteArray value;
    } cases[] = {
        {"resolution 0", CScScoreHeadSize::kPropViewportResolution, kit::FromHex("00")},
        {"percent 0", CScScoreHeadSize::kPropPaperPercent, kit::FromHex("00")},
        {"print staff 0", CScScoreHeadSize::kPropPrintStaffSize, kit::FromHex("00 00 00 00")},
        {"print staff negative", CScScoreHeadSize::kPropPrintStaffSize, kit::FromHex("00 00 E0 C0")},
        {"print staff NaN", CScScoreHeadSize::kPropPrintStaffSize,
         QByteArray(reinterpret_cast<const char*>(&nan), 4)},
        {"staff size 0", CScScoreHeadSize::kPropStaffSize, kit::FromHex("00")},
        {"page width 0", CScScoreHeadSize::kPropPageWidth, kit::FromHex("00 00")},
        {"page height 0", CScScoreHeadSize::kPropPageHeight, kit::FromHex("00 00")},
        {"paper width 0", CScScoreHeadSize::kPropPrintPaperWidth, kit::FromHex("00 00")},
        {"paper height 0", CScScoreHeadSize::kPropPrintPaperHeight, kit::FromHex("00 00")},
    };
    for (const auto& c : cases) {
        CScScoreHeadSize defaults(nullptr);
        CScStreamContext context = Context();
        // Appends a second record for a tag that the full default body already holds, so the bad
        // value is read last, after the good one.
        const QByteArray body = Body(&defaults, &context) + char(c.tag) + c.value;
        CScScoreHeadSize read(nullptr);
        // An unusable value is replaced and does not make the read fail.
        ASSERT_TRUE(ReadBody(&read, body, &context)) << c.what;
        EXPECT_EQ(read.GetViewportResolution(), 72) << c.what;
        EXPECT_EQ(read.GetPaperPercent(), 100) << c.what;
        EXPECT_FLOAT_EQ(read.GetPrintStaffSize(), 7.0f) << c.what;
        EXPECT_EQ(read.GetPrintPaperWidth(), 210) << c.what;
        EXPECT_EQ(read.GetPrintPaperHeight(), 297) << c.what;
        // Checked in each case, because a bad paper or staff value must not leave a page derived
        // from it.
        EXPECT_EQ(read.GetPageWidth(), 2880) << c.what;
        EXPECT_EQ(read.GetPageHeight(), 4073) << c.what;
        EXPECT_EQ(read.GetStaffHeightPt(), 24) << c.what;
    }
}

} // namespace

namespace {

// The line space is kept between calls: every way the staff size or the resolution changes must show.
TEST_F(CScScoreHeadSizeTest, LineSpaceFollowsEveryChangeOfItsInputs)
{
    ASSERT_EQ(Size()->GetStaffHeightPt(), 24);
    BeginEdit();
    Size()->SetStaffSize(16);
    EndEdit();
    // Each of these calls also fills the cache, so the next change of the staff size or the
    // resolution has to discard it.
    const int larger = Size()->GetStaffHeightPt();
    EXPECT_GT(larger, 24);
    // Undo and Redo put the staff size back without a direct call of the setter here, and the
    // cached line space must follow them too.
    EXPECT_EQ(Manager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Size()->GetStaffHeightPt(), 24);
    EXPECT_EQ(Manager()->Redo(), CScActionManager::kDone);
    EXPECT_EQ(Size()->GetStaffHeightPt(), larger);
    Size()->SetViewportResolution(144);
    EXPECT_NE(Size()->GetStaffHeightPt(), larger);

    CScStreamContext context = Context();
    CScScoreHeadSize read(nullptr);
    // This has two uses: it fills the cache of the new object with the default line space, and it
    // makes sure that the expected value differs. Without it, a read that keeps a stale cache
    // could go unnoticed.
    ASSERT_NE(read.GetStaffHeightPt(), Size()->GetStaffHeightPt()) << "the value kept before the read";
    ASSERT_TRUE(ReadBody(&read, Body(Size(), &context), &context));
    EXPECT_EQ(read.GetStaffHeightPt(), Size()->GetStaffHeightPt());
}

} // namespace
