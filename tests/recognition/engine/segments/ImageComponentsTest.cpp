#include "recognition/engine/segments/ImageComponents.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/segments/BitStrings.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace analysistest;

std::vector<std::string> PieceRows(int nIndex)
{
    IMAGEPIECE piece;
    GetImagePiece(nIndex, &piece);
    std::vector<std::string> rows;
    for (int r = 0; r < piece.nHeight; ++r) {
        std::string row;
        for (int c = 0; c < piece.nWidth; ++c)
            row += GetPieceBit(&piece, r, c) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A page with a staff table but no staff ink, so that the scan rectangle covers the page.
class ImagePiecesTest : public AnalysisTest
{
protected:
    void MakeStaffPage(int nWidth, int nHeight)
    {
        MakePage(nWidth, nHeight);
        // The scan reaches 16 spacings above the staff, 12 below its top line and 4 to each side.
        AddStaff(nHeight / 2, nHeight / 16, 40, nWidth - 40, 0, 2, false);
        ResetImagePieces();
    }
};

TEST_F(ImagePiecesTest, WhitePageYieldsNoPieces)
{
    MakeStaffPage(200, 300);
    ExtractImagePieces(5000, 500, 500);
    EXPECT_EQ(GetImagePieceCount(), 0);
    EXPECT_EQ(gnRectMinX, INT_MAX);
    EXPECT_EQ(gnRectMaxX, 0);
}

TEST_F(ImagePiecesTest, PixelsTouchingAtACornerAreOnePiece)
{
    MakeStaffPage(200, 300);
    SetBlack(50, 60);
    SetBlack(51, 61);
    SetBlack(80, 100); // alone
    DrawRows(120, 120, {"#..#", ".##.", "#..."});
    ExtractImagePieces(5000, 500, 500);
    ASSERT_EQ(GetImagePieceCount(), 3);
    // The scan runs upwards from the bottom, so the lowest component comes first.
    EngineRect rect;
    GetImagePieceRect(0, &rect);
    EXPECT_EQ(rect.left, 120);
    EXPECT_EQ(rect.top, 120);
    EXPECT_EQ(rect.right, 124);
    EXPECT_EQ(rect.bottom, 123);
    EXPECT_EQ(PieceRows(0), (std::vector<std::string>{"#..#", ".##.", "#..."}));
    EXPECT_EQ(PieceRows(1), (std::vector<std::string>{"#"}));
    EXPECT_EQ(PieceRows(2), (std::vector<std::string>{"#.", ".#"}));
    IMAGEPIECE piece;
    GetImagePiece(2, &piece);
    EXPECT_EQ(piece.nTop, 50);
    EXPECT_EQ(piece.nLeft, 60);
    EXPECT_EQ(piece.nKind, -1);
    EXPECT_EQ(piece.nSeq, 2);
    EXPECT_EQ(gnRectMinX, 60);
    EXPECT_EQ(gnRectMinY, 50);
    EXPECT_EQ(gnRectMaxX, 124);
    EXPECT_EQ(gnRectMaxY, 123);
    // The cut erased every component it visited.
    EXPECT_EQ(CountPageBlack(), 0);
    EXPECT_THROW(GetImagePiece(3, &piece), OCRException);
}

// Two vertical strokes two columns apart joined by a bar on top: two runs per row below the bar.
void DrawLadder(int nTop, int nLeft, int nRows)
{
    FillRect(nTop, nLeft, nTop + 1, nLeft + 3);
    FillRect(nTop + 1, nLeft, nTop + 1 + nRows, nLeft + 1);
    FillRect(nTop + 1, nLeft + 2, nTop + 1 + nRows, nLeft + 3);
}

TEST_F(ImagePiecesTest, RunAndSizeLimitsDropComponentsAndSequenceNumbersKeepGaps)
{
    MakeStaffPage(300, 700);
    DrawLadder(400, 50, 250);     // 501 runs: over the limit, erased, no sequence number
    DrawLadder(400, 100, 249);    // 499 runs: kept
    FillRect(300, 150, 301, 260); // 110 wide: over the width limit of 100, but uses a number
    SetBlack(200, 200);
    ExtractImagePieces(100, 500, 500);
    ASSERT_EQ(GetImagePieceCount(), 2);
    IMAGEPIECE a, b;
    GetImagePiece(0, &a);
    GetImagePiece(1, &b);
    EXPECT_EQ(a.nLeft, 100);
    EXPECT_EQ(a.nHeight, 250);
    EXPECT_EQ(a.nSeq, 0);
    EXPECT_EQ(b.nLeft, 200);
    EXPECT_EQ(b.nSeq, 2);
    EXPECT_EQ(CountPageBlack(), 0);
}

TEST_F(ImagePiecesTest, HeightLimitsOfTheTwoStages)
{
    MakeStaffPage(300, 900);
    FillRect(200, 100, 701, 101); // 501 rows tall
    ExtractImagePieces(5000, 500, 500);
    EXPECT_EQ(GetImagePieceCount(), 0);
    EXPECT_EQ(CountPageBlack(), 0);

    FillRect(200, 100, 701, 101);
    ExtractImagePieces(500, 900, 1600);
    ASSERT_EQ(GetImagePieceCount(), 1);
    IMAGEPIECE piece;
    GetImagePiece(0, &piece);
    EXPECT_EQ(piece.nHeight, 501);
}

// More runs than the queue holds: the queue makes room without overrunning, the whole component
// is erased and nothing is saved; the page around it is cut as usual.
TEST_F(ImagePiecesTest, ComponentLargerThanTheRunQueueIsErasedCompletely)
{
    MakeStaffPage(400, 1500);
    DrawLadder(150, 100, 1200); // 2401 runs
    for (int r = 160; r < 1300; r += 3)
        FillRect(r, 103, r + 1, 110); // teeth: more runs on the same component
    SetBlack(700, 300);
    ExtractImagePieces(500, 900, 1600);
    EXPECT_EQ(CountPageBlack(), 0);
    ASSERT_EQ(GetImagePieceCount(), 1);
    IMAGEPIECE piece;
    GetImagePiece(0, &piece);
    EXPECT_EQ(piece.nLeft, 300);
}

TEST_F(ImagePiecesTest, ComponentOnThePageBorderIsCutWithoutLeavingThePage)
{
    MakePage(100, 60);
    AddStaff(20, 4, 10, 90, 0, 1, false);
    ResetImagePieces();
    // Ink on the first and last rows, which the cut must not look beyond.
    FillRect(0, 50, 60, 51);
    EXPECT_NO_THROW(ExtractImagePieces(5000, 500, 500));
    ASSERT_EQ(GetImagePieceCount(), 1);
    IMAGEPIECE piece;
    GetImagePiece(0, &piece);
    EXPECT_EQ(piece.nTop, 0);
    EXPECT_EQ(piece.nHeight, 60);
}

int IsWide(const IMAGEPIECE* pPiece)
{
    return pPiece->nWidth > 2;
}

TEST_F(ImagePiecesTest, FilterRemovesMarkedPiecesAndFreesTheirBits)
{
    MakeStaffPage(200, 300);
    int nBlocks = GetEngineBlockCount();
    const int kWidths[] = {1, 5, 2, 4, 1, 3};
    for (int i = 0; i < 6; ++i)
        AddImagePiece(10 * i, 0, 1, kWidths[i], -1, i);
    FilterImagePieces(IsWide);
    ASSERT_EQ(GetImagePieceCount(), 3);
    std::vector<int> seqs;
    for (int i = 0; i < 3; ++i) {
        IMAGEPIECE piece;
        GetImagePiece(i, &piece);
        EXPECT_NE(piece.nKind, -2);
        EXPECT_LE(piece.nWidth, 2);
        seqs.push_back(piece.nSeq);
    }
    EXPECT_EQ(seqs, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(GetEngineBlockCount(), nBlocks + 3);
}

TEST_F(ImagePiecesTest, PasteOrsAContainedPiece)
{
    MakeStaffPage(200, 300);
    uint32_t* pdwOuter = AddImagePiece(10, 10, 3, 4, -1, 0);
    pdwOuter[0] |= 1u; // (0, 0)
    uint32_t* pdwInner = AddImagePiece(11, 12, 2, 2, -1, 1);
    pdwInner[0] |= 1u | 8u;             // (0, 0) and (1, 1) of the inner piece
    AddImagePiece(12, 12, 2, 4, -1, 2); // reaches below the outer piece
    EXPECT_EQ(PasteImagePiece(1, 0), 1);
    EXPECT_EQ(PieceRows(0), (std::vector<std::string>{"#...", "..#.", "...#"}));
    EXPECT_EQ(PasteImagePiece(2, 0), 0);
}

TEST_F(ImagePiecesTest, FailedPieceAllocationEndsThePageCleanly)
{
    MakeStaffPage(200, 300);
    SetBlack(50, 60);
    SetEngineAllocFailAfter(1); // the run queue, then the piece's bits fail
    EXPECT_THROW(ExtractImagePieces(5000, 500, 500), EngineMemoryError);
    SetEngineAllocFailAfter(-1);
    EXPECT_EQ(GetImagePieceCount(), 0);
}

} // namespace
