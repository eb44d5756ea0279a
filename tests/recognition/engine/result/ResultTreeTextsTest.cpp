// The result tree's lyric, text, dynamic, ending and slur adders on a page made with
// AddOcrMusicPage over a hand-filled staff table (staff space 20 px, staff 0 from column 100).

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace enginetest;

namespace {

// Each test starts on a fresh tree, and TearDown compares the block count with SetUp's, so a leak
// fails the test that caused it. The adders take page pixels, while the tree holds sixteenths of a
// staff space counted from the staff's left end: column 200 becomes (200 - 100) * 16 / 20 = 80.
class ResultTreeTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting before counting keeps blocks left by an earlier test out of the baseline.
        ResetRecognitionEngine();
        m_nBlocks = GetEngineBlockCount();
        FillStaffTable({{0, 100, 1900, 200.0, 20.0}, {0, 100, 1900, 400.0, 20.0}}, 2000, 3000);
        InitOcrMusicData("");
        AddOcrMusicPage("");
    }
    void TearDown() override
    {
        // A test that stops early can leave the failure limit set, so it is lifted before anything
        // else runs.
        SetEngineAllocFailAfter(-1);
        ResetRecognitionEngine();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }
    static SEMStaff* Staff(int j) { return GetOcrStaff(0, j); }

private:
    int m_nBlocks = 0;
};

TEST_F(ResultTreeTexts, SyllablesKeep31CharactersAndAHyphenOnlyWhenItFits)
{
    EXPECT_EQ(AddLyricLine(0, 300, 200, 320, 400, 12 * 1024, 3), 1);
    // The lengths sit around the limit of 31 characters: 31 leave no room for the hyphen asked
    // for, 30 plus the hyphen fill it exactly, and 40 are cut.
    const std::string s31(31, 'a');
    const std::string s30(30, 'b');
    const std::string s40(40, 'c');
    AddLyricElement(0, 0, 0, 200, 240, s31.c_str(), 1, 220);
    AddLyricElement(0, 0, 0, 250, 290, s30.c_str(), 1, 270);
    AddLyricElement(0, 0, 1, 300, 340, s40.c_str(), 0, 320);
    const SEMLyricLine& line = Staff(0)->pLyricLines[0];
    ASSERT_EQ(line.nElementCount, 3);
    EXPECT_EQ(std::string(line.pElements[0].szText), s31);
    EXPECT_EQ(std::string(line.pElements[1].szText), s30 + "-");
    EXPECT_EQ(std::string(line.pElements[2].szText), std::string(31, 'c'));
    EXPECT_EQ(line.pElements[2].bExtender, 1);
    EXPECT_EQ(line.pElements[0].nC0, 80) << "100 px right of the staff's left end";
    EXPECT_EQ(line.nHeight, 10) << "12 px in sixteenths of a 20 px space, rounded";
    EXPECT_EQ(line.nStyle, 3);
}

TEST_F(ResultTreeTexts, ASyllableForALineThatDoesNotExistEndsThePage)
{
    // With no lyric line yet, even index 0 is out of range; once one line exists, 1 and -1 test
    // both sides of the valid range.
    EXPECT_THROW(AddLyricElement(0, 0, 0, 200, 240, "la", 0, 220), OCRException);
    AddLyricLine(0, 300, 200, 320, 400, 12 * 1024, 3);
    EXPECT_THROW(AddLyricElement(0, 1, 0, 200, 240, "la", 0, 220), OCRException);
    EXPECT_THROW(AddLyricElement(0, -1, 0, 200, 240, "la", 0, 220), OCRException);
}

TEST_F(ResultTreeTexts, ATextKeepsItsFirstHundredCharacters)
{
    const std::string s(150, 'x');
    // Column 60 lies 40 px left of the staff, so nC0 is -40 * 16 / 20 = -32 and is not clamped to
    // 0.
    AddStaffText(1, 380, 60, 300, 20 * 1024, 2, s.c_str());
    const SEMText& text = Staff(1)->pTexts[0];
    EXPECT_EQ(std::string(text.szText), std::string(100, 'x'));
    EXPECT_EQ(text.nC0, -32) << "a text may begin left of the staff";
    EXPECT_EQ(text.nHeight, 16);
    EXPECT_EQ(text.nStyle, 2);
}

TEST_F(ResultTreeTexts, ALetterDynamicSpansOneStaffSpaceEitherSide)
{
    // Column 150 is 50 px = 40 result units right of the staff's left end.
    AddDynamic(0, {4, 300, 150, 120, 400});
    // Only the first value differs from the call above. With 4 the ends 120 and 400 are ignored in
    // favour of 40 - 16 and 40 + 16; with 0 they are converted, to 20 * 0.8 = 16 and 300 * 0.8 =
    // 240.
    AddDynamic(0, {0, 300, 150, 120, 400});
    const SEMDynamic* pDynamics = Staff(0)->pDynamics;
    ASSERT_EQ(Staff(0)->nDynamicCount, 2);
    EXPECT_EQ(pDynamics[0].nC, 40);
    EXPECT_EQ(pDynamics[0].nC0, 24);
    EXPECT_EQ(pDynamics[0].nC1, 56);
    EXPECT_EQ(pDynamics[1].nC0, 16) << "a wedge keeps its own ends";
    EXPECT_EQ(pDynamics[1].nC1, 240);
    AddEnding(1, {1, 380, 150, 120, 400});
    EXPECT_EQ(Staff(1)->pEndings[0].nC0, 16);
    EXPECT_EQ(Staff(1)->pEndings[0].nR1, 0);
}

TEST_F(ResultTreeTexts, ASlurRadiusIsAtLeastHalfItsEndDistanceWithItsSign)
{
    // A radius of 0 is raised to the minimum and takes the negative sign; 1000 px give 800 units,
    // already above 40, and are kept.
    AddSlur(0, 190, 200, 190, 300, 0);
    AddSlur(0, 190, 200, 190, 300, 1000);
    const SEMSystem& system = GetLastOcrPage()->pSystems[0];
    ASSERT_EQ(system.nSlurCount, 2);
    // 100 px = 80 result units apart: a = 40.
    EXPECT_EQ(system.pSlurs[0].nRadius_10, -40);
    EXPECT_EQ(system.pSlurs[1].nRadius_10, 800);
    EXPECT_EQ(system.pSlurs[0].nUnkMem_14, -1);
    EXPECT_EQ(system.pSlurs[0].unkMember_24, 0xFFFFFFFFu);
    EXPECT_EQ(system.nSlurArraySize, 20);
}

TEST_F(ResultTreeTexts, AFailedGrowthEndsThePageAndTheTreeStaysFreeable)
{
    AddStaffText(0, 180, 200, 300, 20 * 1024, 2, "Allegro");
    // From here the very next allocation fails, so the text that has to survive is added first.
    SetEngineAllocFailAfter(0);
    EXPECT_THROW(AddStaffText(0, 180, 200, 300, 20 * 1024, 2, "moderato"), OCRException);
    EXPECT_THROW(AddLyricLine(0, 300, 200, 320, 400, 12 * 1024, 3), OCRException);
    EXPECT_THROW(AddDynamic(0, {4, 300, 150, 120, 400}), OCRException);
    EXPECT_THROW(AddSlur(0, 190, 200, 190, 300, 0), OCRException);
    SetEngineAllocFailAfter(-1);
    // A failed add must leave the counts and the earlier text as they were; TearDown then checks
    // that the tree still frees without a leak.
    EXPECT_EQ(Staff(0)->nTextCount, 1);
    EXPECT_STREQ(Staff(0)->pTexts[0].szText, "Allegro");
    EXPECT_EQ(Staff(0)->nLyricLineCount, 0);
}

TEST_F(ResultTreeTexts, FreeingAnEmptyTreeOrTwiceIsHarmless)
{
    AddLyricLine(0, 300, 200, 320, 400, 12 * 1024, 3);
    AddLyricElement(0, 0, 0, 200, 240, "la", 1, 220);
    AddSlur(0, 190, 200, 190, 300, 0);
    FreeOcrMusicData(&gOcrMusicData);
    EXPECT_EQ(gOcrMusicData.pPages, nullptr);
    FreeOcrMusicData(&gOcrMusicData);
    SEMMusicData empty;
    // A local struct starts with indeterminate pointers, which the free must not follow.
    std::memset(&empty, 0, sizeof empty);
    FreeOcrMusicData(&empty);
    FreeOcrMusicData(nullptr);
    EXPECT_EQ(empty.pPages, nullptr);
}

} // namespace
