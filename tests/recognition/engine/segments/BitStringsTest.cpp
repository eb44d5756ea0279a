/*
 * Checks the range operations on bit strings and the cropping and splitting of image pieces stored
 * in them. Bit i is bit i % 32 of word i / 32, lowest bit first, and a piece packs its rows
 * without padding, so pixel (r, c) is bit r * width + c. The range operations are compared with a
 * one-bit-at-a-time reader, while pieces are drawn from text rows and read back as text. Whoever
 * holds a piece must release its bits with EngineFree.
 */
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/segments/ImageComponents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

bool NaiveBit(const std::vector<uint32_t>& words, int i)
{
    return (words[i / 32] >> (i % 32)) & 1u;
}

TEST(BitStringsTest, GetBitsReadsAcrossWordBoundaries)
{
    // The first bit read becomes the lowest bit of the result, so the five bits across the
    // boundary give 1 + 2 + 4 + 16 = 0x17.
    std::vector<uint32_t> words = {0xC0000000u, 0x00000005u};
    EXPECT_EQ(GetBits(words.data(), 0, 32), 0xC0000000u);
    EXPECT_EQ(GetBits(words.data(), 32, 32), 0x5u);
    // Bits 30, 31 of the first word and 0..2 of the second: 1, 1, 1, 0, 1.
    EXPECT_EQ(GetBits(words.data(), 30, 5), 0x17u);
    // A count of 0 is valid and gives 0, while 33 bits no longer fit the returned word and throw.
    EXPECT_EQ(GetBits(words.data(), 3, 0), 0u);
    EXPECT_THROW(GetBits(words.data(), 0, 33), OCRException);
}

// Every range operation against a bit-by-bit model on random strings and ranges.
TEST(BitStringsTest, RangeOperationsMatchBitByBitModel)
{
    // The fixed seed repeats the same trials on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int nTrial = 0; nTrial < 300; ++nTrial) {
        std::vector<uint32_t> source(6), target(6);
        for (auto& w : source)
            w = random();
        for (auto& w : target)
            w = random();
        // The end is at most 149 + 40 = 189, inside the 192 bits of six words. Counts above 32 let
        // a range touch three words, for example bits 31 to 70.
        int nFirst = random() % 150;
        int nCount = 1 + random() % 40;
        int nEnd = nFirst + nCount;

        int nExpected = 0;
        for (int i = nFirst; i < nEnd; ++i)
            nExpected += NaiveBit(source, i);
        ASSERT_EQ(CountBits(source.data(), nFirst, nEnd), nExpected) << nFirst << " " << nEnd;

        int nDestination = random() % 150;
        std::vector<uint32_t> copied = target;
        CopyBits(source.data(), nFirst, copied.data(), nDestination, nCount);
        // All 192 bits are compared, so a write outside the destination range is caught too.
        for (int i = 0; i < 192; ++i) {
            bool bInRange = i >= nDestination && i < nDestination + nCount;
            // CopyBits ORs into the destination: a bit already set there stays set even where the
            // source bit is 0.
            bool bExpected = NaiveBit(target, i) || (bInRange && NaiveBit(source, nFirst + i - nDestination));
            ASSERT_EQ(NaiveBit(copied, i), bExpected) << "copy bit " << i;
        }

        std::vector<uint32_t> cleared = source;
        ClearBits(cleared.data(), nFirst, nCount);
        for (int i = 0; i < 192; ++i)
            ASSERT_EQ(NaiveBit(cleared, i), i >= nFirst && i < nEnd ? false : NaiveBit(source, i)) << i;
    }
}

TEST(BitStringsTest, ClearBitsEndingOnWordBoundaryLeavesNextWord)
{
    std::vector<uint32_t> words = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // The range is bits 8 to 63 and ends exactly where word 2 begins; 8 + 32 = 40 bits remain set.
    ClearBits(words.data(), 8, 56);
    EXPECT_EQ(words[0], 0x000000FFu);
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(words[2], 0xFFFFFFFFu);
    EXPECT_EQ(CountBits(words.data(), 0, 96), 40);
}

// A piece of w x h pixels from rows of '#' and '.'.
IMAGEPIECE MakePiece(int nTop, int nLeft, const std::vector<const char*>& rows)
{
    // The rows must be as long as the first one, which sets the width. The sequence number 7 lets
    // the split test see that a half gets -1 instead.
    IMAGEPIECE piece = {
        nTop, nLeft, static_cast<int>(rows.size()), static_cast<int>(std::strlen(rows[0])), nullptr, -1, 7};
    EXPECT_EQ(AllocPieceBits(&piece), 1);
    for (int r = 0; r < piece.nHeight; ++r)
        for (int c = 0; c < piece.nWidth; ++c)
            if (rows[r][c] == '#')
                piece.pdwBits[(r * piece.nWidth + c) / 32] |= 1u << ((r * piece.nWidth + c) % 32);
    return piece;
}

std::vector<std::string> Rows(const IMAGEPIECE& piece)
{
    std::vector<std::string> rows;
    for (int r = 0; r < piece.nHeight; ++r) {
        std::string row;
        for (int c = 0; c < piece.nWidth; ++c)
            row += GetPieceBit(&piece, r, c) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(BitStringsTest, CropPieceToInkShrinksToTheInkBox)
{
    int nBlocks = GetEngineBlockCount();
    // The ink is at (1, 2) and (2, 3), so the box starts at 10 + 1 and 20 + 2 and measures 2 x 2.
    IMAGEPIECE piece = MakePiece(10, 20, {".....", "..#..", "...#.", "....."});
    CropPieceToInk(&piece);
    EXPECT_EQ(piece.nTop, 11);
    EXPECT_EQ(piece.nLeft, 22);
    EXPECT_EQ(Rows(piece), (std::vector<std::string>{"#.", ".#"}));
    EXPECT_EQ(GetPieceBit(&piece, -1, 0), 0);
    EXPECT_EQ(GetPieceBit(&piece, 0, 2), 0);

    // Cropping a piece without ink releases its bits, so only the first piece is freed below; the
    // block count confirms it.
    IMAGEPIECE white = MakePiece(3, 4, {"...", "..."});
    CropPieceToInk(&white);
    EXPECT_EQ(white.nTop, -1);
    EXPECT_EQ(white.nLeft, -1);
    EXPECT_EQ(white.nHeight, 0);
    EXPECT_EQ(white.nWidth, 0);
    EXPECT_EQ(white.pdwBits, nullptr);
    EngineFree(&piece.pdwBits);
    EXPECT_EQ(GetEngineBlockCount(), nBlocks);
}

TEST(BitStringsTest, SplitPieceAtGapCutsAtTheWhiteColumnNearestTheMiddle)
{
    // Width 8: the gap is searched in columns 4, 4, 5, 3, 6, 2; column 5 is the first white one.
    IMAGEPIECE piece = MakePiece(5, 100, {"#####.##", "####..##"});
    // Column 4 has ink in the first row, so the cut falls on column 5, which goes to neither half:
    // the left keeps columns 0 to 4, and the right starts at 100 + 6.
    IMAGEPIECE left, right;
    ASSERT_EQ(SplitPieceAtGap(&piece, &left, &right), 1);
    EXPECT_EQ(left.nLeft, 100);
    EXPECT_EQ(left.nWidth, 5);
    EXPECT_EQ(right.nLeft, 106);
    EXPECT_EQ(right.nWidth, 2);
    EXPECT_EQ(left.nTop, 5);
    EXPECT_EQ(right.nKind, -1);
    EXPECT_EQ(right.nSeq, -1);
    EXPECT_EQ(Rows(left), (std::vector<std::string>{"#####", "####."}));
    EXPECT_EQ(Rows(right), (std::vector<std::string>{"##", "##"}));
    EngineFree(&left.pdwBits);
    EngineFree(&right.pdwBits);

    // A white column that leaves ink on one side only trims a margin: no split.
    IMAGEPIECE margin = MakePiece(0, 0, {"####....", "####...."});
    EXPECT_EQ(SplitPieceAtGap(&margin, &left, &right), 0);
    // No white column near the middle: no split.
    IMAGEPIECE solid = MakePiece(0, 0, {"#.######", "#.######"});
    // The only white column is 1, outside the searched columns 2 to 6.
    EXPECT_EQ(SplitPieceAtGap(&solid, &left, &right), 0);
    // The source pieces keep their own bits after a split, so they are freed separately from the
    // halves.
    EngineFree(&piece.pdwBits);
    EngineFree(&margin.pdwBits);
    EngineFree(&solid.pdwBits);
}

} // namespace
