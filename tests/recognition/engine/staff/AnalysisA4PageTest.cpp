/*
 * Draws one synthetic page of music and runs the analysis stages over it in a single sequence. The
 * stages pass their results on through shared engine state, so their order matters. Pieces are
 * extracted twice with different limits, each time between a save and a restore of the page
 * bitmap. Only the bar scan's results and two final counts are checked; the other stages just have
 * to complete.
 */
#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/SeamSplit.h"
#include "recognition/engine/segments/SegmentListOps.h"
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <random>

namespace {

using namespace analysistest;

// Nonzero when either side is at or below the limit, so a long but narrow piece counts as thin.
int IsThin(const IMAGEPIECE* pPiece)
{
    int nLimit = ScaleByStaffSpace(10);
    return pPiece->nHeight <= nLimit || pPiece->nWidth <= nLimit;
}

// An A4 page at 300 dpi: six systems of two staves, bar lines through each system, note heads with
// stems, clefs touching their key signatures, and specks of noise.
void DrawA4Page()
{
    MakePage(2480, 3508);
    std::mt19937 random(5);
    for (int s = 0; s < 12; ++s) {
        // Odd staves move up 40 rows, so tops run 250, 470, 770: 220 rows within a system, 300 to
        // the next.
        int nTop = 250 + s * 260 + (s % 2 == 1 ? -40 : 0);
        AddStaff(nTop, 24, 150, 2330, s / 2, 3);
        FillRect(nTop - 12, 220, nTop + 110, 250); // clef
        FillRect(nTop + 40, 250, nTop + 41, 254);  // touching the key signature
        FillRect(nTop + 20, 254, nTop + 70, 264);
        for (int x = 320; x < 2300; x += 60) {
            int nRow = nTop + 12 * static_cast<int>(random() % 9);
            for (int r = 0; r < 20; ++r) {
                // Half-width follows a parabola: 0 at r = 0, 11 at r = 5, 14 at r = 10.
                int nHalf = 14 - (r - 10) * (r - 10) * 14 / 100;
                FillRect(nRow + r - 10, x - nHalf, nRow + r - 9, x + nHalf);
            }
            FillRect(nRow - 84, x + 11, nRow, x + 14);
        }
    }
    for (int nSystem = 0; nSystem < 6; ++nSystem) {
        int nTop = 250 + 2 * nSystem * 260;
        // Bar lines at 600, 1050, 1500 and 1950 give four per staff, the 12 * 4 expected below.
        for (int x = 600; x < 2330; x += 450)
            FillRect(nTop, x, nTop + 260 - 40 + 99, x + 4);
    }
    for (int i = 0; i < 3000; ++i)
        SetBlack(1 + random() % 3500, 1 + random() % 2470);
}

class AnalysisA4PageTest : public AnalysisTest
{
};

TEST_F(AnalysisA4PageTest, A4PageAt300DpiPassesThroughEveryAnalysisStage)
{
    DrawA4Page();
    ASSERT_EQ(ScanVerticalRuns(), nullptr);
    ASSERT_EQ(FindBarlines(), 0);
    CreatePageSymbolLists();
    SavePageBitmap();
    ResetImagePieces();
    ExtractImagePieces(5000, 500, 500);
    FilterImagePieces(IsThin);
    RestorePageBitmap();
    MakeAllBitmapPieces();
    RemoveStaffLinesAndResegment();
    FreeImagePieces();
    SavePageBitmap();
    ResetImagePieces();
    ExtractImagePieces(500, 900, 1600);
    SplitPiecesAtSeams();
    RestorePageBitmap();
    MergeClosePieces();

    EXPECT_EQ(gpSemPageSymbols->nConnectionCount, 6);
    EXPECT_GE(gnBarInfosCount, 12 * 4); // the solid clef blocks read as thick bar lines too
}

} // namespace
