// Arpeggio and hairpin shape tests on synthetic pieces, and the duplicate-arpeggio clean-up.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ShapeTests.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/Segmentation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace analysistest;

namespace {

constexpr int kSpace = 20;

class ShapeTestsTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1200, 800);
        AddStaff(100, kSpace, 100, 1100, 0, 2, false); // sets the page's staff space
        ASSERT_EQ(EngineAlloc(&gpSemPageSymbols, static_cast<int>(sizeof(SEMPageSymbols))), 1);
    }

    // An image piece whose row r holds ink in the columns for which ink(r, c) is true.
    static void AddPiece(int nTop, int nLeft, int nHeight, int nWidth,
                         const std::function<bool(int, int)>& ink)
    {
        uint32_t* pBits = AddImagePiece(nTop, nLeft, nHeight, nWidth, -1, 0);
        ASSERT_NE(pBits, nullptr);
        for (int r = 0; r < nHeight; ++r)
            for (int c = 0; c < nWidth; ++c)
                if (ink(r, c)) {
                    const int i = r * nWidth + c;
                    pBits[i >> 5] |= 1u << (i & 31);
                }
    }

    // A bitmap piece of the segmentation result drawn by ink(x, y) (y from the piece's top).
    static void AddBitmapPiece(int x, int y, int nWidth, int nHeight,
                               const std::function<bool(int, int)>& ink)
    {
        SEMPageSymbols* pPage = gpSemPageSymbols;
        ReserveBitmapPieces(pPage->nPieceCount + 1);
        SEMBitmapPiece& piece = pPage->pPieces[pPage->nPieceCount++];
        piece.x = x;
        piece.y = y;
        piece.image.Create(nWidth, nHeight, 1);
        for (int r = 0; r < nHeight; ++r)
            for (int c = 0; c < nWidth; ++c)
                piece.image.SetPixelIndex(c, r, ink(c, r) ? 0 : 1);
    }
};

// Row widths that keep changing, as a wavy line gives: 4, 6, .., 14, 12, .., 6, 4, ...
int WavyWidth(int r)
{
    static const int kWidths[10] = {4, 6, 8, 10, 12, 14, 12, 10, 8, 6};
    return kWidths[r % 10];
}

TEST_F(ShapeTestsTest, OnlyANarrowTallWavyPieceIsAnArpeggio)
{
    ResetImagePieces();
    // 0.7 spaces wide, 5 spaces tall, wavy: an arpeggio.
    AddPiece(200, 300, 100, 14, [](int r, int c) { return c < WavyWidth(r); });
    // A straight stroke 0.3 spaces wide: one width on every row.
    AddPiece(200, 400, 100, 6, [](int, int) { return true; });
    // Wavy but a whole space wide.
    AddPiece(200, 500, 100, 20, [](int r, int c) { return c < WavyWidth(r) || (r == 3 && c == 19); });
    // Wavy with one empty row.
    AddPiece(200, 600, 100, 14, [](int r, int c) { return r != 50 && c < WavyWidth(r); });
    // Wavy but only 3.5 spaces tall.
    AddPiece(200, 700, 70, 14, [](int r, int c) { return c < WavyWidth(r); });
    FindArpeggios();
    ASSERT_EQ(gpSemPageSymbols->nArpeggioCount, 1);
    const SEMArpeggio& arpeggio = gpSemPageSymbols->pArpeggios[0];
    EXPECT_EQ(arpeggio.nLeft, 300);
    EXPECT_EQ(arpeggio.nTop, 200);
    EXPECT_EQ(arpeggio.nHeight, 100);
}

TEST_F(ShapeTestsTest, AnArpeggioIsDroppedWhenALaterOneStandsInItsColumnAndOverlapsIt)
{
    const SEMArpeggio list[] = {{100, 50, 80}, {101, 60, 80}, {300, 50, 80},
                                {302, 50, 80}, {500, 50, 10}, {500, 60, 10}};
    const int n = static_cast<int>(sizeof list / sizeof list[0]);
    ASSERT_EQ(EngineAlloc(&gpSemPageSymbols->pArpeggios, n * static_cast<int>(sizeof(SEMArpeggio))), 1);
    for (int i = 0; i < n; ++i)
        gpSemPageSymbols->pArpeggios[i] = list[i];
    gpSemPageSymbols->nArpeggioCount = n;
    RemoveDuplicateArpeggios();
    std::vector<int> kept;
    for (int i = 0; i < gpSemPageSymbols->nArpeggioCount; ++i)
        kept.push_back(gpSemPageSymbols->pArpeggios[i].nLeft * 1000 + gpSemPageSymbols->pArpeggios[i].nTop);
    // 100 yields to 101; 300 and 302 are two pixels apart; 500 at 50 ends just before 60 starts.
    EXPECT_EQ(kept, (std::vector<int>{101060, 300050, 302050, 500050, 500060}));
}

// A line of ink from (x0, y0) to (x1, y1) through the piece, one pixel per column.
bool OnLine(int x, int y, int x0, int y0, int x1, int y1)
{
    const int yl = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    return y == yl;
}

TEST_F(ShapeTestsTest, HairpinDirectionFollowsTheWiderEnd)
{
    const int w = 8 * kSpace, h = 2 * kSpace;
    // Opening: legs from the middle of the left end to both corners on the right.
    AddBitmapPiece(200, 400, w, h, [=](int x, int y) {
        return OnLine(x, y, 0, h / 2, w - 1, 0) || OnLine(x, y, 0, h / 2, w - 1, h - 1);
    });
    // Closing: the mirror image.
    AddBitmapPiece(200, 500, w, h, [=](int x, int y) {
        return OnLine(x, y, 0, 0, w - 1, h / 2) || OnLine(x, y, 0, h - 1, w - 1, h / 2);
    });
    // A rectangle outline spreads alike on both halves.
    AddBitmapPiece(200, 600, w, h,
                   [=](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; });
    // Not examined: exactly 5 spaces wide; exactly 0.8 spaces tall; exactly 5 spaces tall.
    AddBitmapPiece(200, 700, 5 * kSpace, h, [](int, int y) { return y == 0; });
    AddBitmapPiece(200, 750, w, 16, [](int, int y) { return y == 0; });
    AddBitmapPiece(600, 100, 12 * kSpace, 5 * kSpace, [](int, int y) { return y == 0; });
    AnalyseHairpinPieces();
    ASSERT_EQ(gnHairpinCandidateNum, 3);
    EXPECT_EQ(gpstHairpinCandidate[0].nKind, kHairpinWiderRight);
    EXPECT_EQ(gpstHairpinCandidate[1].nKind, kHairpinWiderLeft);
    EXPECT_EQ(gpstHairpinCandidate[2].nKind, kHairpinUndecided);
    const HairpinCandidate& first = gpstHairpinCandidate[0];
    EXPECT_EQ(first.nLeft, 200);
    EXPECT_EQ(first.nTop, 400);
    EXPECT_EQ(first.nRight, 200 + w - 1);
    EXPECT_EQ(first.nBottom, 400 + h - 1);
    // The list is one of the page's interpretation tables.
    FreePieceTables();
    EXPECT_EQ(gnHairpinCandidateNum, 0);
    EXPECT_EQ(gpstHairpinCandidate, nullptr);
}

} // namespace
