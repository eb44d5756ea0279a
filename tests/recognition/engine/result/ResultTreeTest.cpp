/*
 * Checks the result tree from its start to its release: the page, systems and staves built from
 * the staff table, the conversion from page pixels to result units, and the freeing of its arrays.
 * The first fixture builds trees from hand-made staff tables, in the order staff table, slant,
 * initialisation, page. The second runs the whole engine on drawn pages and looks at the tree that
 * is left behind. Both note the engine's block count after a reset, and the tests compare with it
 * to see that nothing stays allocated.
 */
#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePageFixture.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/Progress.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/staff/StaffTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace enginetest;

namespace {

// A page 2000 x 3000 with a staff space of 20 pixels (16 result units = 20 pixels, so one result
// unit is 1.25 pixels): two systems, the second ending with a one-line staff.
std::vector<HandStaff> TwoSystems()
{
    // The fields are system, first column, exclusive end column, top row and staff space, then
    // optionally the slope and the one-line flag. The last staff starts at column 150, further
    // right than the others of its system.
    return {
        {0, 100, 1900, 200.0, 20.0},
        {0, 100, 1900, 320.0, 20.0},
        {1, 100, 1900, 600.0, 20.0},
        {1, 100, 1900, 720.0, 20.0},
        {1, 150, 1900, 850.0, 20.0, 0.0, true},
    };
}

class ResultTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        nBaseBlocks = GetEngineBlockCount();
    }

    void TearDown() override { ResetRecognitionEngine(); }

    // The slant is set before the page is added, because the page's offsets and the corners of its
    // systems are computed from it.
    static void BuildTree(const std::vector<HandStaff>& staves, int nSlant = 0)
    {
        FillStaffTable(staves, 2000, 3000);
        SetGlobalSlant(nSlant);
        InitOcrMusicData("");
        AddOcrMusicPage("");
    }

    int nBaseBlocks = 0;
};

} // namespace

TEST_F(ResultTree, ThePageHoldsOneSystemPerSystemAndOneStaffPerStaff)
{
    BuildTree(TwoSystems());
    ASSERT_EQ(gOcrMusicData.m_nPageCount, 1);
    EXPECT_EQ(gOcrMusicData.m_nPreedit, 1);
    EXPECT_EQ(gOcrMusicData.m_nMiditempo, 120);
    EXPECT_EQ(gOcrMusicData.m_nMidivelocity, 64);

    const SEMPage& page = gOcrMusicData.pPages[0];
    EXPECT_EQ(page.nOrigWidth, 2000);
    EXPECT_EQ(page.nOrigHeight, 3000);
    EXPECT_EQ(page.nWidth, 1600);
    EXPECT_EQ(page.nHeight, 2400);
    // The spacing is kept in 1024ths of a pixel.
    EXPECT_EQ(page.nSpacing, 20 * 1024);
    EXPECT_EQ(page.nSkewAngle, 0);
    ASSERT_EQ(page.nSystemCount, 2);

    const SEMSystem& first = page.pSystems[0];
    ASSERT_EQ(first.nStaffCount, 2);
    EXPECT_EQ(first.nTop, 160);    // row 200
    EXPECT_EQ(first.nLeft, 80);    // column 100
    EXPECT_EQ(first.nWidth, 1440); // to column 1900, the staff's exclusive end
    // The second staff starts at row 320 and is four spaces tall, so it ends at row 400, or 320
    // units; less the top at 160 that leaves 160.
    EXPECT_EQ(first.nHeight, 160); // bottom line of the second staff at row 400
    EXPECT_EQ(first.pStaves[1].nTop, 256);

    const SEMSystem& second = page.pSystems[1];
    ASSERT_EQ(second.nStaffCount, 3);
    EXPECT_EQ(second.nTop, 480);
    EXPECT_EQ(second.nHeight, 200) << "the one-line staff's line closes the system";
    for (int j = 0; j < 3; ++j) {
        const SEMStaff& staff = second.pStaves[j];
        EXPECT_EQ(staff.nStaffSize, 64) << j;
        EXPECT_EQ(staff.nStaveLink, -1) << j;
        // Staves take the left edge and width of their system, not their own: the third staff
        // starts at column 150 but gets the same values as the two above it.
        EXPECT_EQ(staff.nLeft, second.nLeft) << j;
        EXPECT_EQ(staff.nWidth, second.nWidth) << j;
        EXPECT_EQ(staff.nBarCount, 0) << j;
        EXPECT_EQ(staff.pBars, nullptr) << j;
        EXPECT_EQ(staff.bOneLine, j == 2 ? 1 : 0) << j;
    }
    // Row 850 is the single line itself: 850 / 1.25 = 680, which is also the system's top 480 plus
    // its height 200.
    EXPECT_EQ(second.pStaves[2].nTop, 680) << "line 2 is the top of a one-line staff";
}

TEST_F(ResultTree, AStaffOfLargerSpacingIsTallerThan64)
{
    // The page's scale comes out as 20 pixels to 16 units, so the second staff, four spaces of 25
    // or 100 pixels tall, measures 80.
    BuildTree({{0, 100, 1900, 200.0, 20.0}, {0, 100, 1900, 400.0, 25.0}});
    EXPECT_EQ(gOcrMusicData.pPages[0].pSystems[0].pStaves[0].nStaffSize, 64);
    EXPECT_EQ(gOcrMusicData.pPages[0].pSystems[0].pStaves[1].nStaffSize, 80);
}

TEST_F(ResultTree, StaffPointsCountFromTheMiddleLine)
{
    FillStaffTable({{0, 100, 1900, 200.0, 20.0}, {0, 100, 1900, 400.0, 25.0}}, 2000, 3000);
    struct Case
    {
        // Rows are measured from the middle line, which is 32, in sixteenths of the staff's own
        // space. Row 500 on the second staff is 50 pixels below its middle line, 50 * 16 / 25 =
        // 32, hence 64; the page's scale would give 72.
        int nStaff, y, nRow;
    } cases[] = {
        {0, 200, 0},   {0, 240, 32}, {0, 280, 64}, {0, 250, 40}, {0, 190, -8},
        {0, 150, -40}, {1, 450, 32}, {1, 400, 0},  {1, 500, 64}, // each staff in its own spacing
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaffRowToResult(c.nStaff, c.y, 500), c.nRow) << c.nStaff << " " << c.y;

    // Columns count from the staff's start: (600 - 100) / 1.25 = 400.
    EXPECT_EQ(StaffColumnToResult(0, 600), 400);
    EXPECT_EQ(StaffColumnToResult(0, 40), 0) << "left of the staff clamps to its start";
    // The free variant skips the clamp: (40 - 100) / 1.25 = -48.
    EXPECT_EQ(StaffPointToResultFree(0, 240, 40).x, -48) << "texts may begin left of the staff";
    SEMPoint point = StaffPointToResult(0, 280, 350);
    EXPECT_EQ(point.y, 64);
    EXPECT_EQ(point.x, 200);

    // The second staff lies 200 pixels (160 result units) below the system's top.
    SEMPoint inSystem = SystemPointToResult(0, 1, 450, 350);
    EXPECT_EQ(inSystem.y, 32 + 160);
    EXPECT_EQ(inSystem.x, 200);
}

TEST_F(ResultTree, PixelsBecomeEvenSixteenthsOfTheStaffSpace)
{
    FillStaffTable({{0, 100, 1900, 200.0, 20.0}}, 2000, 3000);
    struct Case
    {
        // Results are rounded to the nearest even number: 3 pixels are 2.4 units and become 2, 4
        // pixels are 3.2 and become 4. Negative values mirror the positive ones.
        int nPixels, nResult;
    } cases[] = {{0, 0}, {20, 16}, {3, 2}, {4, 4}, {-3, -2}, {5, 4}, {1000, 800}};
    for (const Case& c : cases)
        EXPECT_EQ(PixelsToResult(c.nPixels), c.nResult) << c.nPixels;
    // The largest distance accepted here; one pixel more ends the page in either direction.
    EXPECT_EQ(PixelsToResult(131070), 104856);
    EXPECT_THROW(PixelsToResult(131071), OCRException);
    EXPECT_THROW(PixelsToResult(-131071), OCRException);
}

TEST_F(ResultTree, ASlantedPageIsLevelledWithNonNegativeOffsets)
{
    // Slant 10/1024: the lines descend 1 pixel per 102.4 columns.
    BuildTree({{0, 100, 1900, 200.0, 20.0, 10.0 / 1024}}, 10);
    const SEMPage& page = gOcrMusicData.pPages[0];
    EXPECT_EQ(page.nSkewAngle, 10);
    // Slant times page width, 10 * 2000. It is added before the division by 1024, so that the
    // right end of the page, which levelling moves up the most, does not fall below row 0.
    EXPECT_EQ(page.nRowOffset, 20000);
    EXPECT_EQ(page.nColOffset, 0);
    // Top-left corner (row 200, column 100): row' = 200 + round((20000 - 1000) / 1024) = 219.
    EXPECT_EQ(page.pSystems[0].nTop, PixelsToResult(219));
    // Columns shift with the row: 10 * 200 / 1024 is 1.95, rounded to 2.
    EXPECT_EQ(page.pSystems[0].nLeft, PixelsToResult(100 + 2));
    // At the far right (20000 - 19990) / 1024 rounds to 0, and at column 0 the full 20000 / 1024
    // rounds to 20.
    EXPECT_EQ(DeskewToResult(0, 1999).y, 0);
    EXPECT_EQ(DeskewToResult(0, 0).y, PixelsToResult(20));

    FreeOcrMusicData(&gOcrMusicData);
    // A negative slant moves the offset to the columns, slant times page height, 10 * 3000, and
    // the rows need none.
    BuildTree({{0, 100, 1900, 200.0, 20.0}}, -10);
    EXPECT_EQ(gOcrMusicData.pPages[0].nRowOffset, 0);
    EXPECT_EQ(gOcrMusicData.pPages[0].nColOffset, 30000);
}

TEST_F(ResultTree, TitleAndImagePathAreCutToTheirFields)
{
    FillStaffTable(TwoSystems(), 2000, 3000);
    std::string title(300, 't');
    std::string path(400, 'p');
    InitOcrMusicData(title.c_str());
    AddOcrMusicPage(path.c_str());
    // One character less than a field of 256, so the terminator still fits; the path is cut in the
    // same way at 259.
    EXPECT_EQ(std::strlen(gOcrMusicData.m_szScoreTitle), 255u);
    EXPECT_EQ(std::strlen(gOcrMusicData.pPages[0].szImagefPath), 259u);
}

TEST_F(ResultTree, ASecondPageOrASecondInitialisationEndsThePage)
{
    BuildTree(TwoSystems());
    // The tree takes a single page. The refused call must leave the count as it was.
    EXPECT_THROW(AddOcrMusicPage(""), OCRException);
    EXPECT_EQ(gOcrMusicData.m_nPageCount, 1);
    EXPECT_THROW(InitOcrMusicData(""), OCRException);
    EXPECT_NE(gOcrMusicData.pPages, nullptr) << "the live tree is kept, not dropped";
    FreeOcrMusicData(&gOcrMusicData);
    // The staff table owns engine blocks too, so it has to go before the count can be back at the
    // base.
    FreeStaffTable();
    EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
}

TEST_F(ResultTree, APageWithoutInitialisationOrStavesEndsThePage)
{
    FillStaffTable(TwoSystems(), 2000, 3000);
    EXPECT_THROW(AddOcrMusicPage(""), OCRException);
    FreeStaffTable();
    // The header is initialised this time, so the throw below comes from the empty staff table
    // alone.
    InitOcrMusicData("");
    EXPECT_THROW(AddOcrMusicPage(""), OCRException) << "no staff, no system";
    FreeOcrMusicData(&gOcrMusicData);
    EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
}

TEST_F(ResultTree, FreeingReleasesEveryArrayOfAFilledTree)
{
    BuildTree(TwoSystems());
    for (int i = 0; i < 2; ++i) {
        SEMSystem& system = gOcrMusicData.pPages[0].pSystems[i];
        for (int j = 0; j < system.nStaffCount; ++j) {
            for (int b = 0; b < 3; ++b) {
                AddBar(i, j);
                SEMClef clef{};
                // The staff table is still needed here for the row of the middle line, which is
                // why it is freed only after the filling.
                clef.posCentre = {GetStaffMiddleLineY(GetSystemStaff(i, j), 300), 300};
                for (int m = 0; m < 3; ++m)
                    AddClefMsg(i, j, clef);
            }
            // The other staff-level arrays, as their builders allocate them.
            SEMStaff& staff = system.pStaves[j];
            EngineAllocOrThrow(&staff.pLyricLines, static_cast<int>(sizeof(SEMLyricLine)));
            // The counts matter for nested arrays: the release has to walk the lines to reach the
            // elements of each one.
            staff.nLyricLineCount = 1;
            EngineAllocOrThrow(&staff.pLyricLines[0].pElements,
                               2 * static_cast<int>(sizeof(SEMLyricElement)));
            staff.pLyricLines[0].nElementCount = 2;
            // No count is set for texts, dynamics and endings, nor for slurs and tremolos below,
            // so their arrays have to be released even when the tree counts nothing in them.
            EngineAllocOrThrow(&staff.pTexts, static_cast<int>(sizeof(SEMText)));
            EngineAllocOrThrow(&staff.pDynamics, static_cast<int>(sizeof(SEMDynamic)));
            EngineAllocOrThrow(&staff.pEndings, static_cast<int>(sizeof(SEMEnding)));
            EngineAllocOrThrow(&staff.pRecognizedTexts, static_cast<int>(sizeof(SEMRecognizedText)));
            staff.nRecognizedTextCount = 1;
            EngineAllocOrThrow(&staff.pRecognizedTexts[0].pText, 8);
        }
        EngineAllocOrThrow(&system.pSlurs, 20 * static_cast<int>(sizeof(SEMSlur)));
        EngineAllocOrThrow(&system.pTremols, 20 * static_cast<int>(sizeof(SEMTremol)));
    }
    // With the staff table gone, the blocks above the base belong to the tree, and the assertion
    // proves that there is something to free.
    FreeStaffTable();
    ASSERT_GT(GetEngineBlockCount(), nBaseBlocks);

    FreeOcrMusicData(&gOcrMusicData);
    EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
    EXPECT_EQ(gOcrMusicData.pPages, nullptr);
    EXPECT_EQ(gOcrMusicData.m_nPageCount, 0);
    EXPECT_EQ(gOcrMusicData.m_nMiditempo, 0);
    EXPECT_EQ(gOcrMusicData.m_nMidivelocity, 0);
    EXPECT_EQ(gOcrMusicData.m_nPreedit, 0);

    // Freeing an empty tree a second time, or a null one, changes nothing.
    FreeOcrMusicData(&gOcrMusicData);
    FreeOcrMusicData(nullptr);
    EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
}

TEST_F(ResultTree, TheEngineResetFreesTheTree)
{
    BuildTree(TwoSystems());
    AddBar(0, 0);
    ResetRecognitionEngine();
    EXPECT_EQ(gOcrMusicData.pPages, nullptr);
    EXPECT_EQ(gOcrMusicData.m_nPageCount, 0);
    EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
    // And a new page can be built at once.
    BuildTree(TwoSystems());
    EXPECT_EQ(gOcrMusicData.m_nPageCount, 1);
}

TEST_F(ResultTree, AFailedAllocationLeavesNothingBehind)
{
    for (int nAllowed = 0; nAllowed < 8; ++nAllowed) {
        // Filled before the limit is set, so its own allocations do not use up the allowed ones.
        FillStaffTable(TwoSystems(), 2000, 3000);
        SetEngineAllocFailAfter(nAllowed);
        bool bThrown = false;
        try {
            InitOcrMusicData("");
            AddOcrMusicPage("");
        } catch (const EngineMemoryError&) {
            bThrown = true;
        }
        // Lifts the limit again before anything else allocates.
        SetEngineAllocFailAfter(-1);
        // The tree holds the page array, one system array and one staff array per system.
        EXPECT_EQ(bThrown, nAllowed < 4) << nAllowed;
        ResetRecognitionEngine();
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks) << nAllowed;
        EXPECT_EQ(gOcrMusicData.m_nMiditempo, 0) << nAllowed << ": the reset clears the header too";
    }
}

// The tree through the driver: built after the staff stages from the staff table, never started
// on a page without staves, and gone with the engine's reset.
namespace {

class ResultTreePipeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        FreePageImages();
        // Taken before the model is set, and compared while it is still set, so a reset has to
        // leave no engine block on the model's account either.
        nBaseBlocks = GetEngineBlockCount();
        ModelWriter writer;
        std::vector<uint8_t> model;
        ASSERT_TRUE(writer.Build(&model));
        ASSERT_TRUE(SetOcrModelData(model.data(), static_cast<int>(model.size())));
    }

    void TearDown() override
    {
        // The callback is a global, so it is cleared here as well, in case a test ends before its
        // own clearing.
        gpfnOcrProgress = nullptr;
        ResetRecognitionEngine();
        FreePageImages();
        FreeOcrModel();
    }

    // The image is handed over: the global keeps the pointer itself and the engine works on it,
    // while the second global gets a separate copy. Images of an earlier page are released first.
    static void InstallPage(CxImage* pImage)
    {
        FreePageImages();
        gPageWorkImage = pImage;
        gPageWorkImageCopy = new CxImage(*pImage);
    }

    // The reset must drop the tree and the staff table but is not expected to unload the model,
    // which TearDown frees.
    void ExpectEverythingFreedByTheReset()
    {
        ResetRecognitionEngine();
        EXPECT_EQ(gOcrMusicData.pPages, nullptr);
        EXPECT_EQ(gOcrMusicData.m_nPageCount, 0);
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
        EXPECT_EQ(gpstStaff, nullptr);
    }

    int nBaseBlocks = 0;
};

// The bottom row and right column are exclusive, so a height of 2 blackens two rows.
void DrawRect(CxImage* pImage, int nTop, int nLeft, int nBottom, int nRight)
{
    for (int y = nTop; y < nBottom; ++y)
        for (int x = nLeft; x < nRight; ++x)
            SetBlack(pImage, y, x);
}

// Two staves of five 2-pixel lines 20 pixels apart, joined at both ends by a bar line, with a few
// note-like blobs.
CxImage* StaffPage()
{
    CxImage* pImage = MakePageImage(1400, 1000);
    for (int nStaffTop : {200, 400}) {
        for (int k = 0; k < 5; ++k)
            DrawRect(pImage, nStaffTop + 20 * k, 100, nStaffTop + 20 * k + 2, 1300);
        // Eight blobs of 14 by 22 pixels, 120 columns apart and stepping down by 10 rows in turns
        // of four: the first covers rows 225 to 238 of the upper staff.
        for (int n = 0; n < 8; ++n)
            DrawRect(pImage, nStaffTop + 25 + (n % 4) * 10, 200 + 120 * n, nStaffTop + 39 + (n % 4) * 10,
                     222 + 120 * n);
    }
    // The bars run from the top line of the upper staff to row 481, the last row of the lower
    // staff's bottom line.
    for (int x : {100, 1298})
        DrawRect(pImage, 200, x, 482, x + 2);
    return pImage;
}

// Lines of word-like blobs and no staff.
CxImage* TextPage()
{
    CxImage* pImage = MakePageImage(1400, 1000);
    for (int nLine = 0; nLine < 12; ++nLine) {
        int y = 100 + 60 * nLine;
        // Widths between blobs vary with the column but are the same on every run: from 100 the
        // step is 18 + 14 % 9 = 23. The blobs of a line share a bottom edge and are 20 or 30
        // pixels tall, like letters.
        for (int x = 100; x < 1250; x += 18 + (x / 7) % 9) {
            int nHeight = (x / 3) % 3 == 0 ? 30 : 20;
            DrawRect(pImage, y + 30 - nHeight, x, y + 30, x + 11);
        }
    }
    return pImage;
}

} // namespace

TEST_F(ResultTreePipeline, AStaffPageEndsWithATreeOfItsStaffTable)
{
    InstallPage(StaffPage());
    ASSERT_EQ(RunRecognitionEngine(), 1) << (GetLastEngineResult() ? GetLastEngineResult() : "");
    ASSERT_EQ(GetStaffCount(), 2);
    ASSERT_EQ(gOcrMusicData.m_nPageCount, 1);
    const SEMPage& page = gOcrMusicData.pPages[0];
    EXPECT_EQ(page.nOrigWidth, 1400);
    EXPECT_EQ(page.nOrigHeight, 1000);
    EXPECT_EQ(page.nSpacing, GetPageStaffSpacing());
    ASSERT_EQ(page.nSystemCount, GetSystemCount());
    int nStaves = 0;
    for (int i = 0; i < page.nSystemCount; ++i) {
        ASSERT_EQ(page.pSystems[i].nStaffCount, GetSystemStaffCount(i));
        for (int j = 0; j < page.pSystems[i].nStaffCount; ++j) {
            const SEMStaff& staff = page.pSystems[i].pStaves[j];
            int s = GetSystemStaff(i, j);
            // The spacing is measured from the image here, so the size may be off by a little,
            // while the middle line below is exactly 32 by construction.
            EXPECT_NEAR(staff.nStaffSize, 64, 2) << s;
            EXPECT_EQ(staff.nTop, DeskewToResult(GetStaffLineY(s, 0, GetStaffLeft(s)), GetStaffLeft(s)).y)
                << s;
            EXPECT_EQ(StaffRowToResult(s, GetStaffMiddleLineY(s, 700), 700), 32) << s;
            ++nStaves;
        }
    }
    // Counted over all systems, so the test holds however the two staves are grouped and cannot
    // pass with the loops left empty.
    EXPECT_EQ(nStaves, 2);
    EXPECT_EQ(gPageWorkImage, nullptr) << "the last stage frees the page images";
    ExpectEverythingFreedByTheReset();
}

TEST_F(ResultTreePipeline, ABlankOrTextPageEndsWithErrorAndNoTree)
{
    struct Case
    {
        const char* pszName;
        CxImage* (*pfnPage)();
    } cases[] = {
        {"blank", [] { return MakePageImage(1400, 1000); }},
        {"text", TextPage},
    };
    for (const Case& c : cases) {
        InstallPage(c.pfnPage());
        EXPECT_EQ(RunRecognitionEngine(), 0) << c.pszName;
        EXPECT_STREQ(GetLastEngineResult(), "error") << c.pszName;
        EXPECT_EQ(GetStaffCount(), 0) << c.pszName;
        EXPECT_EQ(gOcrMusicData.pPages, nullptr) << c.pszName << ": no tree is started";
        ExpectEverythingFreedByTheReset();
        // A run that ends early may leave its page images, so they are dropped before the next
        // case.
        FreePageImages();
    }
}

TEST_F(ResultTreePipeline, AStopAfterTheTreeLeavesItToTheReset)
{
    // A negative return asks the engine to stop. Stage 98 builds the tree, so stopping from 99 on
    // ends the run with the tree already in place.
    gpfnOcrProgress = [](int n) { return n >= 99 ? -1 : 0; };
    InstallPage(StaffPage());
    EXPECT_EQ(RunRecognitionEngine(), 0);
    EXPECT_STREQ(GetLastEngineResult(), "UserStop");
    // The stopped run does not clean up after itself; the tree stays until the reset, which the
    // last line checks.
    EXPECT_EQ(gOcrMusicData.m_nPageCount, 1) << "stage 98 ran";
    gpfnOcrProgress = nullptr;
    ExpectEverythingFreedByTheReset();
}
