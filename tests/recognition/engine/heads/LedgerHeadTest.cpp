// Heads on ledger lines at a coarse resolution: a staff space of 14 pixels with staff lines a pixel thick,
// where ledgers are often printed two or three pixels thick and the ledger search's row can sit off the
// line's middle.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"

#include <algorithm>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kSpace = 14;

class LedgerHeadTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
    }
};

// The features of an open head drawn on a ledger of the given thickness below the staff (the ledger reaching a
// third of a space past the head on both sides), measured as a candidate on the ledger's step would be.
std::vector<uint8_t> OpenHeadOnLedgerFeatures(int nLedgerThickness, int nMeasuredThickness)
{
    ResetAnalysis();
    MakePage(400, 300);
    AddStaff(100, kSpace, 20, 380, 0, 1);
    MusicCanvas canvas(400, 300, kSpace);
    const int x = 200;
    const int nCentre = FixToInt(GetStaffStepY(0, 6, x));
    InkBox head = canvas.DrawHead(kOpenHead, x, nCentre);
    const int nTop = nCentre - nLedgerThickness / 2;
    canvas.FillRect(nTop, head.nLeft - kSpace / 3, nTop + nLedgerThickness, head.nRight + kSpace / 3);
    canvas.CopyToPage();
    std::vector<uint8_t> features(kFeatureGridBytes);
    EXPECT_TRUE(MeasureHeadBox(features.data(), nCentre * 1024, head.nLeft, head.nRight, 1, GetStaffLineSpacing(0),
                               nMeasuredThickness));
    return features;
}

int FeatureDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += std::abs(a[i] - b[i]);
    return n;
}

TEST_F(LedgerHeadTest, AHeavyLedgerThroughAHeadIsMeasuredAtTheStaffLinesWeight)
{
    const std::vector<uint8_t> thin = OpenHeadOnLedgerFeatures(1, 0);
    // A ledger of the staff lines' weight is measured as printed.
    EXPECT_EQ(OpenHeadOnLedgerFeatures(1, 1), thin);
    for (int nThickness : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "ledger " << nThickness << " px");
        const int nAsPrinted = FeatureDifference(OpenHeadOnLedgerFeatures(nThickness, 0), thin);
        const int nThinned = FeatureDifference(OpenHeadOnLedgerFeatures(nThickness, 1), thin);
        EXPECT_GT(nAsPrinted, 0);
        EXPECT_LT(2 * nThinned, nAsPrinted);
    }
    // A band black across the box's margins for a quarter space is no ledger (a beam, or the head spilling past
    // its columns): left as it is.
    EXPECT_EQ(OpenHeadOnLedgerFeatures(5, 1), OpenHeadOnLedgerFeatures(5, 0));
    ResetAnalysis();
}

TEST_F(LedgerHeadTest, TheHeadLineOfALedgerLiesOnTheMiddleOfItsInk)
{
    // The ledger table's row as the ledger search may leave it (off the middle) against the row the head
    // search measures heads around.
    struct Case
    {
        int nThickness;
        int nTableOffset; // table row minus the ink's top row
        int nCrossLeft, nCrossRight; // a tall block over these of the ledger's columns 150 .. 199, as heads
        int nExpectedOffset;
    };
    const Case cases[] = {
        {3, 3, 0, 0, 1}, // a row just below the ink goes up to the middle
        {3, -2, 0, 0, 1},
        {1, 1, 0, 0, 0},
        {2, 2, 0, 0, 1},     // two rows: the lower one
        {3, 3, 155, 195, 1}, // the ends beside a chord's or a second's heads give the middle
        {3, 3, 151, 199, 3}, // too few clean columns to measure: the table's row stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nThickness << " px, table at " << c.nTableOffset << ", crossed "
                                        << c.nCrossLeft << ".." << c.nCrossRight);
        MakePage(400, 300);
        AddStaff(100, kSpace, 20, 380, 0, 1);
        const int nTop = 100 + 4 * kSpace + kSpace; // the first ledger below the staff
        FillRect(nTop, 150, nTop + c.nThickness, 200);
        if (c.nCrossRight > c.nCrossLeft)
            FillRect(nTop - kSpace, c.nCrossLeft, nTop + kSpace, c.nCrossRight);
        EngineAllocOrThrow(&gLedger.pstLedgLine, static_cast<int>(sizeof(LedgerLine)));
        gLedger.pstLedgLine[0] = {nTop + c.nTableOffset, 150, 200, kLedgerCost, 0, 6};
        gLedger.nLedgNum = 1;
        gLedger.nLedgMax = 1;
        BuildHeadPositionLines();
        ASSERT_EQ(gHeadSearch.nLineNum, 11 + 2);
        const HeadPositionLine& on = gHeadSearch.pstLines[11];
        const HeadPositionLine& beyond = gHeadSearch.pstLines[12];
        EXPECT_EQ(on.nStep, 6);
        EXPECT_EQ(on.nLedgerY, nTop + c.nExpectedOffset);
        EXPECT_EQ(beyond.nStep, 7);
        EXPECT_EQ(beyond.nLedgerY, nTop + c.nExpectedOffset + ScaleByStaffSpaceOf(0, 50));
        FreeNoteHeadBuffers();
        ResetAnalysis();
    }
}

} // namespace
