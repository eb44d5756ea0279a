/*
 * Puts small made-up pages through the stage that turns the page image into a packed bitmap of
 * 32-bit words, then checks the functions that read, change, search, save and unpack that bitmap.
 * The page lives in global engine state: Read installs an image and runs the stage, and the
 * accessors then work on the result without being handed a page. Expected counts therefore depend
 * on the outermost rows and columns, which the stage turns white. Only the last test works on a
 * bitmap in its own buffer, with no page read.
 */
#include "recognition/engine/EnginePageFixture.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace enginetest;

namespace {

// The engine state is global, so the fixture resets it on both sides of a test and no page, saved
// copy or allocation limit carries over.
class PageBitmap : public ::testing::Test
{
protected:
    void SetUp() override { ResetRecognitionEngine(); }
    void TearDown() override
    {
        // The out-of-memory test ends with its limit still set, so it is lifted here before the
        // next test needs memory.
        SetEngineAllocFailAfter(-1);
        ResetRecognitionEngine();
        FreePageImages();
    }

    // Installs the image as the page and reads it at stage 01.
    const char* Read(CxImage* pImage)
    {
        // The image handed in before is released before its pointer is overwritten. Tests give
        // their image away here and never delete it themselves; the last one goes in TearDown. The
        // result is null on success and the text "error" on failure.
        FreePageImages();
        gPageWorkImage = pImage;
        return ReadPageBitmap();
    }
};

} // namespace

TEST_F(PageBitmap, ReadingClearsTheFrameAndThePadding)
{
    // A width of 100 needs four words, 128 bits, so 28 bits of each row lie beyond the page.
    ASSERT_EQ(Read(MakeBlackPage(100, 20)), nullptr);
    EXPECT_EQ(GetPageWidth(), 100);
    EXPECT_EQ(GetPageHeight(), 20);
    EXPECT_EQ(GetPageRowWords(), 4);
    for (int r = 0; r < 20; ++r) {
        EXPECT_EQ(GetPagePixel(r, 0), 0) << r;
        EXPECT_EQ(GetPagePixel(r, 99), 0) << r;
        // Column c is bit c % 32 of word c / 32, lowest bit first. Word 3 begins at column 96, so
        // the shift drops columns 96 to 99 and leaves just the padding.
        EXPECT_EQ(GetPageRow(r)[3] >> 4, 0u) << "bits 100 to 127 of row " << r;
    }
    for (int c = 0; c < 100; ++c) {
        EXPECT_EQ(GetPagePixel(0, c), 0) << c;
        EXPECT_EQ(GetPagePixel(19, c), 0) << c;
    }
    // Everything inside the frame stays black.
    EXPECT_EQ(CountBlackInRect(1, 1, 19, 99), 18 * 98);
}

TEST_F(PageBitmap, OneBitInTheLastWordLeavesThatWordEmpty)
{
    // Column 32 is the only pixel in the second word and also the right frame column, so clearing
    // the frame empties the word. Columns 1 to 31 remain, 31 pixels.
    ASSERT_EQ(Read(MakeBlackPage(33, 5)), nullptr);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(GetPageRow(r)[1], 0u) << r;
    EXPECT_EQ(CountBlackInRow(2, 0, 33), 31);
}

TEST_F(PageBitmap, TheTopImageRowBecomesEngineRowZero)
{
    // The image stores its bottom row first; mark the second row from the top.
    CxImage* pImage = MakePageImage({
        "........",
        ".####...",
        "........",
        "........",
    });
    // Index 0 is ink in these images. With four rows, page row r is stored row 3 - r.
    ASSERT_EQ(pImage->GetPixelIndex(1, 2), 0); // stored row 2 is page row 1
    ASSERT_EQ(Read(pImage), nullptr);
    EXPECT_EQ(CountBlackInRow(1, 0, 8), 4);
    EXPECT_EQ(GetPagePixel(1, 1), 1);
    EXPECT_EQ(CountBlackInRow(2, 0, 8), 0);
}

TEST_F(PageBitmap, ASetBitIsTheDarkerPaletteEntry)
{
    struct Case
    {
        // Grey levels of palette entries 0 and 1. When both are equal, as in the 128/128 case,
        // index 1 counts as ink.
        uint8_t nGreen0;
        uint8_t nGreen1;
        int nInkIndex; // the index whose pixels must come out black
    } cases[] = {{0, 255, 0}, {255, 0, 1}, {128, 128, 1}};
    for (const Case& c : cases) {
        CxImage* pImage = MakePageImage(40, 6);
        pImage->SetPaletteColor(0, c.nGreen0, c.nGreen0, c.nGreen0);
        pImage->SetPaletteColor(1, c.nGreen1, c.nGreen1, c.nGreen1);
        // The whole image gets the paper index first, so a wrong choice of ink would turn up as
        // far more than ten black pixels. The ink stays clear of the frame, which would otherwise
        // eat into the count.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 6; ++y)
                pImage->SetPixelIndex(x, y, static_cast<uint8_t>(1 - c.nInkIndex));
        for (int x = 5; x < 15; ++x)
            pImage->SetPixelIndex(x, 3, static_cast<uint8_t>(c.nInkIndex));
        ASSERT_EQ(Read(pImage), nullptr);
        EXPECT_EQ(CountBlackInRect(0, 0, 6, 40), 10) << int(c.nGreen0) << "/" << int(c.nGreen1);
        EXPECT_EQ(CountBlackInRow(2, 5, 15), 10); // stored row 3 of 6 is page row 2
        ResetRecognitionEngine();
    }
}

TEST_F(PageBitmap, SizeAndDepthLimits)
{
    // The largest accepted width is 15000 and the largest height 30000, each tried with one more
    // pixel. The 64x8 images are small enough and fail on their depth alone.
    struct Case
    {
        int nWidth;
        int nHeight;
        int nBpp;
        bool bAccepted;
    } cases[] = {
        {15000, 3, 1, true},  {15001, 3, 1, false}, {3, 30000, 1, true},
        {3, 30001, 1, false}, {64, 8, 4, false},    {64, 8, 8, false},
    };
    for (const Case& c : cases) {
        auto* pImage = new CxImage;
        ASSERT_NE(pImage->Create(c.nWidth, c.nHeight, c.nBpp), nullptr);
        const char* pszResult = Read(pImage);
        if (c.bAccepted) {
            EXPECT_EQ(pszResult, nullptr) << c.nWidth << "x" << c.nHeight;
            EXPECT_EQ(GetPageWidth(), c.nWidth);
        } else {
            ASSERT_NE(pszResult, nullptr) << c.nWidth << "x" << c.nHeight << "x" << c.nBpp;
            EXPECT_STREQ(pszResult, "error");
            // A refused page leaves neither a bitmap nor a size behind, so the getters report 0.
            EXPECT_EQ(gpPageBitmap, nullptr);
            EXPECT_EQ(GetPageWidth(), 0);
        }
        ResetRecognitionEngine();
    }
}

TEST_F(PageBitmap, NoImageOrNoMemoryGivesError)
{
    EXPECT_STREQ(Read(nullptr), "error");
    // Taken after the failed read without an image, as the level each failed read below must
    // return to.
    int nBlocks = GetEngineBlockCount();
    // First the temporary rows, then the bitmap itself cannot be had.
    for (int nAllowed : {0, 1}) {
        // The number is how many allocations still succeed: 0 refuses the temporary rows, 1 grants
        // them and refuses the bitmap.
        SetEngineAllocFailAfter(nAllowed);
        EXPECT_STREQ(Read(MakeBlackPage(64, 16)), "error") << nAllowed;
        EXPECT_EQ(gpPageBitmap, nullptr);
        EXPECT_EQ(GetPageHeight(), 0);
        EXPECT_EQ(GetEngineBlockCount(), nBlocks) << "the temporary rows are freed";
    }
}

TEST_F(PageBitmap, PixelAccessOutsideThePageIsWhiteAndHarmless)
{
    // With the frame cleared, columns 1 to 38 and rows 1 to 8 are black, which gives the 38 and 8
    // below.
    ASSERT_EQ(Read(MakeBlackPage(40, 10)), nullptr);
    EXPECT_EQ(GetPagePixel(-1, 5), 0);
    EXPECT_EQ(GetPagePixel(5, 40), 0);
    EXPECT_EQ(GetPagePixel(10, 5), 0);
    EXPECT_EQ(GetPagePixel(5, 5), 1);
    // Writes off the page are dropped without an exception, and the counts below show that row 5
    // is unchanged.
    SetPagePixel(-1, 5, 1);
    SetPagePixel(5, 400, 1);
    ClearPageRowRange(50, 0, 40);
    // A range whose end lies before its start counts as empty; one that reaches past the page is
    // clipped to it.
    EXPECT_EQ(CountBlackInRow(5, 30, 10), 0);
    EXPECT_EQ(CountBlackInRow(5, -100, 1000), 38);
    EXPECT_EQ(CountBlackInRow(-3, 0, 40), 0);
    EXPECT_EQ(CountBlackInColumn(5, -100, 1000), 8);
    EXPECT_EQ(CountBlackInColumn(40, 0, 10), 0);
    // Asking for a row pointer is stricter than the pixel calls: a row off the page throws.
    EXPECT_THROW(GetPageRow(10), OCRException);

    // The end column is exclusive: columns 3 to 19 are cleared, 17 pixels that were all black.
    ClearPageRowRange(5, 3, 20);
    EXPECT_EQ(CountBlackInRow(5, 0, 40), 38 - 17);
    ClearPagePixel(6, 7);
    EXPECT_EQ(GetPagePixel(6, 7), 0);
    SetPagePixel(6, 7, 1);
    EXPECT_EQ(GetPagePixel(6, 7), 1);
}

TEST_F(PageBitmap, HasBlackInRowFindsSinglePixelsAtWordEdges)
{
    ASSERT_EQ(Read(MakeBlackPage(100, 10)), nullptr);
    ClearPageRowRange(5, 0, 100);
    // Column 31 is the last bit of word 0, 32 and 64 are the first bits of words 1 and 2, and 98
    // is the last column inside the frame.
    for (int c : {31, 32, 64, 98})
        SetPagePixel(5, c, 1);
    struct Case
    {
        int nRow, nFrom, nTo;
        bool bBlack;
    };
    // Ranges are half open, so 0 to 31 misses the pixel at 31 while 0 to 32 finds it. Reversed and
    // empty ranges and rows off the page give false. Row 4 is still black up to column 98.
    const Case aCases[] = {
        {5, 0, 31, false},    {5, 0, 32, true},     {5, 31, 32, true},    {5, 32, 33, true},
        {5, 33, 64, false},   {5, 33, 65, true},    {5, 1, 97, true},     {5, 65, 98, false},
        {5, 65, 1000, true},  {5, 99, 1000, false}, {5, -100, 31, false}, {5, -100, 32, true},
        {5, 40, 10, false},   {5, 64, 64, false},   {-1, 0, 100, false},  {10, 0, 100, false},
        {4, 98, 99, true},    {4, 99, 100, false},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(HasBlackInRow(c.nRow, c.nFrom, c.nTo), c.bBlack) << c.nRow << ": " << c.nFrom << " to " << c.nTo;
        EXPECT_EQ(HasBlackInRow(c.nRow, c.nFrom, c.nTo), CountBlackInRow(c.nRow, c.nFrom, c.nTo) > 0);
    }
}

// Each step looks at three pixels across the line and counts as a gap when all are white. The far
// end point is not examined: rows 0 to 19 make 19 steps, three of them on the band, hence 16 gaps.
TEST_F(PageBitmap, CountLineGapsCountsStepsWithAWhiteCrossSection)
{
    CxImage* pImage = MakePageImage(120, 20);
    for (int r = 9; r <= 11; ++r)
        for (int c = 1; c < 110; ++c)
            SetBlack(pImage, r, c);
    ASSERT_EQ(Read(pImage), nullptr);
    // Column 0 is the white frame: the walk examines rows 9 to 11 of columns 0 to 99.
    EXPECT_EQ(CountLineGaps(11, 0, 11, 100), 1);
    EXPECT_EQ(CountLineGaps(11, 1, 11, 101), 0);
    for (int r = 9; r <= 11; ++r)
        ClearPageRowRange(r, 40, 45);
    EXPECT_EQ(CountLineGaps(11, 1, 11, 101), 5);
    // The walk does not depend on the order of the end points.
    EXPECT_EQ(CountLineGaps(11, 101, 11, 1), 5);
    // A steep line is walked row by row: the band crosses it on three rows.
    EXPECT_EQ(CountLineGaps(0, 60, 19, 60), 16);
}

// Arguments are row, column and limit. Searches to the right or downwards return an exclusive end,
// or the limit if it comes first; searches upwards return the topmost row of the run itself. The
// black run in row 1 covers columns 2 to 64 and so crosses two word boundaries.
TEST_F(PageBitmap, RunSearches)
{
    CxImage* pImage = MakePageImage({
        "..................................................................",
        "..###############################################################.",
        "..................................................................",
        "....#.............................................................",
        "....#.............................................................",
        "....#.............................................................",
        "..................................................................",
    });
    ASSERT_EQ(Read(pImage), nullptr);
    EXPECT_EQ(FindBlackRunRight(1, 2, 1000), 65);
    EXPECT_EQ(FindBlackRunRight(1, 2, 40), 40);
    // Starting on white, the search to the right returns its start column, an empty run. The
    // vertical searches at the end of this test throw when started on the wrong colour.
    EXPECT_EQ(FindBlackRunRight(1, 0, 1000), 0);
    EXPECT_EQ(FindNextBlackRight(1, 0, 1000), 2);
    EXPECT_EQ(FindNextBlackRight(3, 5, 1000), 66); // none: the width
    EXPECT_EQ(FindNextBlackRight(2, 0, 30), 30);
    EXPECT_EQ(FindBlackRunTop(5, 4, 0), 3);
    EXPECT_EQ(FindBlackRunTop(5, 4, 4), 4);
    EXPECT_EQ(FindBlackRunBottom(3, 4, 100), 6);
    EXPECT_EQ(FindBlackRunBottom(3, 4, 5), 5);
    EXPECT_EQ(FindWhiteRunTop(2, 4, -10), 2);
    EXPECT_EQ(FindWhiteRunTop(2, 10, -10), 2);
    EXPECT_EQ(FindWhiteRunTop(6, 10, -10), 2);
    EXPECT_EQ(FindNextBlackBelow(2, 4, 100), 3);
    EXPECT_EQ(FindNextBlackBelow(2, 10, 4), 4);
    EXPECT_EQ(FindNextBlackBelow(2, 10, 100), 7); // the walk ends on the last row: the height
    EXPECT_THROW(FindBlackRunTop(2, 4, 0), OCRException);
    EXPECT_THROW(FindNextBlackBelow(4, 4, 10), OCRException);
}

TEST_F(PageBitmap, SaveAndRestoreKeepOneCopy)
{
    ASSERT_EQ(Read(MakeBlackPage(70, 12)), nullptr);
    uint32_t* pRows = gpdwPageRows;
    SavePageBitmap();
    // There is room for one saved copy, and a second save throws instead of replacing it.
    EXPECT_THROW(SavePageBitmap(), OCRException);
    for (int r = 0; r < 12; ++r)
        ClearPageRowRange(r, 0, 70);
    EXPECT_EQ(CountBlackInRect(0, 0, 12, 70), 0);
    RestorePageBitmap();
    EXPECT_EQ(CountBlackInRect(0, 0, 12, 70), 10 * 68);
    // The restored rows sit at the same address, so a row pointer taken before the save still
    // points at the page.
    EXPECT_EQ(gpdwPageRows, pRows);
    // Restoring uses up the copy, which is why a second restore throws.
    EXPECT_EQ(gpSavedPageBitmap, nullptr);
    EXPECT_THROW(RestorePageBitmap(), OCRException);
}

TEST_F(PageBitmap, ByteGridUnpacksARectThatReachesOffThePage)
{
    CxImage* pImage = MakePageImage({
        "......",
        ".##...",
        ".#....",
        "......",
    });
    ASSERT_EQ(Read(pImage), nullptr);
    // The grid starts one row above and one column left of the page, so grid cell i,j is page
    // pixel i - 1, j - 1: page pixel 1,1 lands in cell 2,2. Cells off the page are 0.
    ByteGrid grid{-1, -1, 4, 4, nullptr, nullptr};
    MakeByteGrid(&grid);
    const char* expected[4] = {"....", "....", "..##", "..#."};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(grid.ppRows[i][j], expected[i][j] == '#' ? 1 : 0) << i << "," << j;
    // A grid that already holds rows must be freed before it is filled again.
    EXPECT_THROW(MakeByteGrid(&grid), OCRException);
    FreeByteGrid(&grid);
    EXPECT_EQ(grid.ppRows, nullptr);
    EXPECT_EQ(grid.pBytes, nullptr);
}

TEST_F(PageBitmap, UnpackedRectsHoldEveryPixelAtAnyOffsetAndWidth)
{
    // Ink in stripes and specks, with a band of paper wider than a word in each row.
    CxImage* pImage = MakePageImage(100, 12);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 100; ++c)
            if ((c < 30 || c >= 70) && ((c * 7 + r * 3) % 5 == 0 || c % 13 == r))
                SetBlack(pImage, r, c);
    ASSERT_EQ(Read(pImage), nullptr);
    struct Case
    {
        int nTop, nLeft, nRows, nColumns;
    };
    // The rects start and end inside words, cross word boundaries and reach past the page edges;
    // 96 with 8 columns runs four columns beyond the right edge.
    const Case aCases[] = {{0, 0, 12, 100}, {-2, -5, 16, 120}, {3, 3, 2, 1},   {1, 8, 3, 7}, {2, 31, 4, 9},
                           {0, 33, 12, 40}, {5, 60, 3, 45},   {4, 96, 2, 8}, {0, 24, 12, 64}};
    for (const Case& c : aCases) {
        // The filler 0xAA is neither 0 nor 1, so a byte left unwritten fails the comparison even
        // where the pixel is white or off the page.
        std::vector<uint8_t> bytes(static_cast<size_t>(c.nRows) * c.nColumns, 0xAA);
        UnpackPageRect(bytes.data(), c.nTop, c.nLeft, c.nRows, c.nColumns);
        for (int i = 0; i < c.nRows; ++i)
            for (int j = 0; j < c.nColumns; ++j)
                ASSERT_EQ(bytes[static_cast<size_t>(i) * c.nColumns + j], GetPagePixel(c.nTop + i, c.nLeft + j))
                    << "rect from " << c.nTop << "/" << c.nLeft << ", pixel " << i << "/" << j;
    }
}

TEST_F(PageBitmap, BitmapBlocksOfTheirOwn)
{
    // Forty pixels take two words, so three rows need 24 bytes; with the other 76 the block is 100
    // bytes.
    int nBytes = GetBitmapByteSize(40, 3);
    EXPECT_EQ(nBytes, 2 * 4 * 3 + 76);
    // Filled with ones so that the count of 2 further down proves that the initialisation cleared
    // the row.
    std::vector<uint8_t> block(static_cast<size_t>(nBytes), 0xFF);
    auto* pBitmap = reinterpret_cast<EngineBitmap*>(block.data());
    InitBitmapHeader(pBitmap, 40, 3);
    EXPECT_EQ(pBitmap->nByteSize, nBytes);
    EXPECT_EQ(GetBitmapWidth(pBitmap), 40);
    EXPECT_EQ(GetBitmapHeight(pBitmap), 3);
    EXPECT_EQ(GetBitmapRowWords(pBitmap), 2);
    SetBitmapPixel(pBitmap, 2, 39, 1);
    SetBitmapPixel(pBitmap, 2, 3, 1);
    EXPECT_EQ(CountBlackInBitmapRow(pBitmap, 2, 0, 40), 2);
    // Column 39 is bit 7 of the second word, 39 - 32.
    EXPECT_EQ(GetBitmapRow(pBitmap, 2)[1], 1u << 7);
    // Unlike the page calls, these throw on a pixel outside the bitmap and on an empty range. An
    // end of 65 lies beyond the 64 bits of a row's two words.
    EXPECT_THROW(SetBitmapPixel(pBitmap, 3, 0, 1), OCRException);
    EXPECT_THROW(SetBitmapPixel(pBitmap, 0, 40, 1), OCRException);
    EXPECT_THROW(CountBlackInBitmapRow(pBitmap, 0, 5, 5), OCRException);
    EXPECT_THROW(CountBlackInBitmapRow(pBitmap, 0, 0, 65), OCRException);
}
