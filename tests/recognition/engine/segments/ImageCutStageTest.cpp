// The cutting stage: blobs cut from the page, thin ones dropped, the page given back whole.

#include "recognition/engine/segments/LinkRectangleStage.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/Progress.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <utility>
#include <vector>

namespace {

using namespace analysistest;

int gnStopAt = -1;

int StopAtOrAfter(int n)
{
    return gnStopAt >= 0 && n >= gnStopAt ? -1 : 0;
}

// A staff with a spacing of 20 pixels and no ink of its own: the thin-line limit of 10 % is 2 pixels.
class ImageCutStage : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakeStaffPage();
    }
    void TearDown() override
    {
        gpfnOcrProgress = nullptr;
        gnStopAt = -1;
        AnalysisTest::TearDown();
    }
    static void MakeStaffPage()
    {
        MakePage(400, 800);
        AddStaff(400, 20, 40, 360, 0, 2, false);
        CreatePageSymbolLists();
        gnOcrThinLinePercent = 10;
    }
};

TEST_F(ImageCutStage, APieceIsThinWhenEitherSideIsAtMostTheLimit)
{
    const struct
    {
        int nHeight, nWidth, bThin;
    } cases[] = {{2, 30, 1}, {30, 2, 1}, {3, 3, 0}, {3, 30, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        IMAGEPIECE piece = {0, 0, c.nHeight, c.nWidth, nullptr, -1, 0};
        EXPECT_EQ(IsThinImagePiece(&piece), c.bThin) << c.nHeight << " x " << c.nWidth;
    }
}

TEST_F(ImageCutStage, ThinPiecesGoAndThePageKeepsEveryPixel)
{
    FillRect(300, 60, 302, 90);   // 2 rows high: thin
    FillRect(330, 60, 350, 62);   // 2 columns wide: thin
    FillRect(360, 100, 363, 103); // 3 x 3: kept
    FillRect(370, 200, 390, 230); // a blob: kept
    FillRect(150, 300, 660, 303); // 510 rows: never a piece
    const int nBlack = CountPageBlack();
    EXPECT_EQ(FindLinkRectangles(), 0);
    EXPECT_EQ(CountPageBlack(), nBlack) << "the cut's erasures are given back";
    EXPECT_EQ(gpSavedPageBitmap, nullptr);
    std::vector<std::pair<int, int>> kept;
    for (int i = 0; i < GetImagePieceCount(); ++i) {
        IMAGEPIECE piece;
        GetImagePiece(i, &piece);
        kept.push_back({piece.nLeft, piece.nWidth * 1000 + piece.nHeight});
    }
    // Lowest first, as the cut scans upwards.
    EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{{200, 30 * 1000 + 20}, {100, 3 * 1000 + 3}}));
}

// The page copy stays held after a stop; the engine's release frees it with the page.
TEST_F(ImageCutStage, AStopAtEitherCheckEndsTheStageWithThePageCopyHeld)
{
    for (int nStop : {40, 41}) {
        ResetAnalysis();
        MakeStaffPage();
        FillRect(370, 200, 390, 230);
        gpfnOcrProgress = StopAtOrAfter;
        gnStopAt = nStop;
        EXPECT_EQ(FindLinkRectangles(), -1) << nStop;
        EXPECT_NE(gpSavedPageBitmap, nullptr) << nStop;
        EXPECT_EQ(CountPageBlack(), nStop == 40 ? 20 * 30 : 0) << nStop;
    }
}

} // namespace
