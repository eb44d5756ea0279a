#include "recognition/engine/segments/Segmentation.h"

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <vector>

namespace {

using namespace analysistest;

// Sets the first nBlack pixels (row by row) of a piece's zero-filled bits.
void Blacken(uint32_t* pdwBits, int nBlack)
{
    for (int i = 0; i < nBlack; ++i)
        pdwBits[i / 32] |= 1u << (i % 32);
}

IMAGEPIECE Piece(int nTop, int nLeft, int nWidth, int nHeight, int nBlack)
{
    IMAGEPIECE piece = {nTop, nLeft, nHeight, nWidth, nullptr, -1, 0};
    EXPECT_EQ(AllocPieceBits(&piece), 1);
    Blacken(piece.pdwBits, nBlack);
    return piece;
}

// One staff with a line spacing of 20 pixels: lines at rows 101, 121, ... 181; columns 50 .. 249.
class BitmapPiecesTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(300, 300);
        AddStaff(100, 20, 50, 250, 0);
        CreatePageSymbolLists();
    }
};

TEST_F(BitmapPiecesTest, StaffZoneOfAPoint)
{
    EXPECT_TRUE(IsPointInStaffZone(101, 100));
    EXPECT_TRUE(IsPointInStaffZone(181, 100));
    EXPECT_FALSE(IsPointInStaffZone(60, 100));  // above the staff, within its extent
    EXPECT_FALSE(IsPointInStaffZone(250, 100)); // below
    EXPECT_TRUE(IsPointInStaffZone(10, 50));    // at or left of the staff's start, however high
    EXPECT_FALSE(IsPointInStaffZone(60, 329));  // right of the end, but within a staff height
    EXPECT_TRUE(IsPointInStaffZone(60, 330));
}

TEST_F(BitmapPiecesTest, TupletCheckBySizeAspectAndDensity)
{
    struct Case
    {
        int nWidth, nHeight, nBlack;
        bool bExpected;
    };
    // Sizes from 12 to 30 pixels (60 and 150 % of 20), aspect 0.5 .. 2.0, at most 55 % ink.
    const Case kCases[] = {
        {10, 10, 20, false},  {14, 20, 154, true}, {14, 20, 168, false},
        {30, 12, 100, false}, {12, 24, 100, true}, {12, 31, 100, false},
    };
    for (const Case& c : kCases) {
        IMAGEPIECE piece = Piece(130, 100, c.nWidth, c.nHeight, c.nBlack);
        EXPECT_EQ(TupletCheck(&piece), c.bExpected) << c.nWidth << "x" << c.nHeight << " " << c.nBlack;
        EngineFree(&piece.pdwBits);
    }
    IMAGEPIECE empty = {130, 100, 0, 14, nullptr, -1, 0};
    EXPECT_EQ(PieceFillRatio(&empty), 0.0);
}

TEST_F(BitmapPiecesTest, PiecesOutsideStavesAndTupletCandidatesBecomeBitmapPieces)
{
    ResetImagePieces();
    Blacken(AddImagePiece(40, 100, 40, 60, -1, 0), 2400); // outside: kept without a size test
    uint32_t* pdwTuplet = AddImagePiece(130, 100, 20, 14, -1, 1);
    pdwTuplet[0] = 0x5u;                                   // pixels (0, 0) and (0, 2)
    Blacken(AddImagePiece(130, 150, 40, 40, -1, 2), 1600); // inside and too large
    MakeAllBitmapPieces();
    ASSERT_EQ(gpSemPageSymbols->nPieceCount, 2);
    const SEMBitmapPiece& outside = gpSemPageSymbols->pPieces[0];
    EXPECT_EQ(outside.x, 100);
    EXPECT_EQ(outside.y, 40);
    EXPECT_EQ(outside.image.GetWidth(), 60);
    EXPECT_EQ(outside.image.GetHeight(), 40);
    const SEMBitmapPiece& tuplet = gpSemPageSymbols->pPieces[1];
    EXPECT_EQ(tuplet.x, 100);
    EXPECT_EQ(tuplet.y, 130);
    // One bit per pixel, black is index 0; the first stored row is the piece's top row.
    EXPECT_EQ(tuplet.image.GetBpp(), 1);
    EXPECT_EQ(tuplet.image.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(tuplet.image.GetPixelIndex(1, 0), 1);
    EXPECT_EQ(tuplet.image.GetPixelIndex(2, 0), 0);
    EXPECT_EQ(tuplet.image.GetPixelIndex(0, 1), 1);
    RGBQUAD black = tuplet.image.GetPixelColor(0, 0);
    EXPECT_EQ(black.rgbRed + black.rgbGreen + black.rgbBlue, 0);
}

TEST_F(BitmapPiecesTest, NoImagePiecesGiveAnEmptyList)
{
    ResetImagePieces();
    MakeAllBitmapPieces();
    EXPECT_EQ(gpSemPageSymbols->nPieceCount, 0);
}

TEST_F(BitmapPiecesTest, AppendsKeepEarlierPieces)
{
    ResetImagePieces();
    MakeAllBitmapPieces();
    for (int i = 0; i < 40; ++i) {
        IMAGEPIECE piece = Piece(10 + i, 20 + i, 3, 2, i % 6);
        AppendBitmapPieceFromImagePiece(&piece);
        EngineFree(&piece.pdwBits);
    }
    ASSERT_EQ(gpSemPageSymbols->nPieceCount, 40);
    for (int i = 0; i < 40; ++i) {
        const SEMBitmapPiece& piece = gpSemPageSymbols->pPieces[i];
        EXPECT_EQ(piece.x, 20 + i);
        EXPECT_EQ(piece.y, 10 + i);
        EXPECT_EQ(piece.image.GetWidth(), 3);
        EXPECT_EQ(piece.image.GetPixelIndex(0, 0), i % 6 >= 1 ? 0 : 1) << i;
    }
}

TEST(PackPieceBitsTest, WhitePixelsSetMostSignificantBitFirst)
{
    uint32_t dwBits = 0;
    // "#.#" over ".#." (pixel (r, c) is bit r * 3 + c).
    dwBits = (1u << 0) | (1u << 2) | (1u << 4);
    uint8_t aOut[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    PackPieceBits(aOut, &dwBits, 3, 2);
    EXPECT_EQ(PackedPieceRowBytes(3), 2);
    EXPECT_EQ(PackedPieceRowBytes(17), 4);
    EXPECT_EQ(aOut[0], 0x40);
    EXPECT_EQ(aOut[1], 0x00);
    EXPECT_EQ(aOut[2], 0xA0);
    EXPECT_EQ(aOut[3], 0x00);
}

} // namespace
