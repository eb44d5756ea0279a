// Whole pages through the pipeline with a tiny letter model: texts drawn with QPainter in
// Liberation Sans above the first of two staves (staff space 20 px).

#include "TextTestKit.h"

#include "recognition/engine/StaffSearchPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/RecognizePage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineOptions.h"
#include "recognition/engine/text/ChordTexts.h"
#include "recognition/engine/text/TextAreas.h"
#include "recognition/engine/text/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace texttest;

constexpr int kSpace = 20;
constexpr int kTextSize = 32;

class TextPageTest : public stafftest::StaffSearchTest
{
protected:
    void SetUp() override
    {
        StaffSearchTest::SetUp();
        InstallTinyLetterModel(QStringLiteral("Alegrom7"), kTextSize);
    }
    void TearDown() override
    {
        SetTextRecogPreference(true);
        SetEngineOptions("");
        StaffSearchTest::TearDown();
    }

    static stafftest::DrawnPage MakePage(const std::vector<std::pair<QString, int>>& texts)
    {
        stafftest::DrawnPage page(1600, 900);
        page.Staff(300, kSpace, 100, 1500, 2);
        page.Staff(600, kSpace, 100, 1500, 2);
        for (const auto& text : texts) {
            InkImage ink = RenderText(text.first, kTextSize, 300, 60, 0, 44);
            for (int r = 0; r < ink.nHeight; ++r)
                for (int c = 0; c < ink.nWidth; ++c)
                    if (ink.At(r, c))
                        page.Set(206 + r, text.second + c); // baseline at row 250
        }
        return page;
    }

    // Texts of the page's staff k (the two staves are two systems of one staff each).
    static std::vector<std::string> StaffTexts(int k)
    {
        std::vector<std::string> texts;
        const SEMPage* pPage = GetLastOcrPage();
        if (!pPage || k >= pPage->nSystemCount)
            return texts;
        const SEMStaff* pStaff = GetOcrStaff(k, 0);
        for (int i = 0; pStaff && i < pStaff->nTextCount; ++i)
            texts.emplace_back(pStaff->pTexts[i].szText);
        return texts;
    }
};

TEST_F(TextPageTest, AWordAboveTheFirstStaffBecomesOneStaffTextOfThatStaff)
{
    ASSERT_EQ(Run(MakePage({{QStringLiteral("Allegro"), 200}})), nullptr);
    ASSERT_EQ(GetLastOcrPage()->nSystemCount, 2);
    EXPECT_EQ(StaffTexts(0), std::vector<std::string>{"Allegro"});
    EXPECT_TRUE(StaffTexts(1).empty());
    EXPECT_EQ(gnActualTextNum, 0); // no chord name
}

TEST_F(TextPageTest, AChordNameAboveAStaffIsReadAsAChordText)
{
    ASSERT_EQ(Run(MakePage({{QStringLiteral("Am7"), 700}})), nullptr);
    ASSERT_EQ(gTextLines.nLineNum, 1);
    // The staff-text pass was the last reader of the lines' piece lists: stage 99 let them go.
    EXPECT_EQ(gpstTextLineClusters.nCount, 0);
    EXPECT_EQ(gpstTextLineClusters.pClusters, nullptr);
    char text[kChordTextRoom];
    int nIndividual = -1;
    EXPECT_FALSE(CorrectChordText(0, text, &nIndividual));
    // The run's own chord reading left one rectangle per letter piece, each inside the line's word.
    ASSERT_EQ(gnActualTextNum, 3);
    const TextWord& word = gTextLines.pstLines[0].pstWord[0];
    for (int i = 0; i < gnActualTextNum; ++i) {
        EXPECT_GE(gaAcutualTextRect[i].nLeft, word.nLeft - 1);
        EXPECT_LE(gaAcutualTextRect[i].nRight, word.nRight + 1);
    }
    EXPECT_EQ(StaffTexts(0), std::vector<std::string>{"Am7"});
}

// Pieces of one text line join while their gap stays under two staff spaces (40 px here) beside an
// overlap of their heights: two words with a word space are one line; set further apart than that, each
// is a line of its own. Every entry of the line table belongs to one cluster, read or not.
TEST_F(TextPageTest, WordsJoinIntoOneTextLineOnlyWhileTheGapIsUnderTwoSpaces)
{
    const InkImage first = RenderText(QStringLiteral("Allegro"), kTextSize, 300, 60, 0, 44);
    int nInkRight = 0;
    for (int r = 0; r < first.nHeight; ++r)
        for (int c = 0; c < first.nWidth; ++c)
            if (first.At(r, c))
                nInkRight = std::max(nInkRight, c + 1);
    struct Case
    {
        int nGap;
        int nLines;
    } cases[] = {{14, 1}, {60, 2}};
    // The page stops before stage 99, which lets the lines' piece lists go.
    gpfnOcrProgress = [](int n) { return n == 99 ? 1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nGap);
        ASSERT_STREQ(Run(MakePage({{QStringLiteral("Allegro"), 200}, {QStringLiteral("Am7"), 200 + nInkRight + c.nGap}})),
                     kEngineUserStop);
        int nRead = 0;
        int nWords = 0;
        for (int l = 0; l < gTextLines.nLineNum; ++l) {
            nRead += gTextLines.pstLines[l].nWordNum > 0 ? 1 : 0;
            nWords += gTextLines.pstLines[l].nWordNum;
        }
        EXPECT_EQ(nRead, c.nLines);
        EXPECT_GE(nWords, c.nLines);
        EXPECT_EQ(gTextLines.nLineNum, gpstTextLineClusters.nCount);
        ResetRecognitionEngine();
        FreePageImages();
    }
}

TEST_F(TextPageTest, AFailedAllocationWhileReadingEndsThePageAndTheResetFreesEverything)
{
    // The page takes some 1,150 allocations; a failure every 25 reaches each of its stages.
    stafftest::DrawnPage page = MakePage({{QStringLiteral("Allegro"), 200}, {QStringLiteral("Am7"), 700}});
    for (int n = 25; n <= 1200; n += 25) {
        SetEngineAllocFailAfter(n);
        const char* pszResult = nullptr;
        EXPECT_NO_THROW(pszResult = Run(page)) << n;
        SetEngineAllocFailAfter(-1);
        ResetRecognitionEngine();
        FreePageImages();
        EXPECT_EQ(GetEngineBlockCount(), 0) << n << " " << (pszResult ? pszResult : "ok");
    }
}

TEST_F(TextPageTest, WithTextReadingOffStage42ReadsNothing)
{
    SetTextRecogPreference(false);
    SetEngineOptions("");
    ASSERT_EQ(Run(MakePage({{QStringLiteral("Allegro"), 200}})), nullptr);
    EXPECT_EQ(gTextLines.nLineNum, 0);
    EXPECT_EQ(gIndividuals.nLineNum, 0);
    EXPECT_TRUE(StaffTexts(0).empty());
}

// The user's choice comes with the page's request: whatever the thread's engine held before, a page asked
// without texts reads none, and the next page asked with texts reads its word again.
TEST_F(TextPageTest, ThePagesRequestDecidesWhetherItsTextsAreRead)
{
    const stafftest::DrawnPage page = MakePage({{QStringLiteral("Allegro"), 200}});
    struct Case
    {
        bool bTexts;
        std::vector<std::string> expected;
    } cases[] = {{false, {}}, {true, {"Allegro"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bTexts);
        SetTextRecogPreference(!c.bTexts);
        RecognizePageRequest request;
        request.bRecognizeTexts = c.bTexts;
        RecognizePageResult result = RecognizePage(std::unique_ptr<CxImage>(page.MakeImage()), request);
        ASSERT_EQ(result.status, RecognizeStatus::Ok) << result.message.toStdString();
        ASSERT_NE(result.resultTree, nullptr);
        const SEMPage& tree = result.resultTree->pPages[0];
        ASSERT_GT(tree.nSystemCount, 0);
        ASSERT_GT(tree.pSystems[0].nStaffCount, 0);
        const SEMStaff& staff = tree.pSystems[0].pStaves[0];
        std::vector<std::string> texts;
        for (int i = 0; i < staff.nTextCount; ++i)
            texts.emplace_back(staff.pTexts[i].szText);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST_F(TextPageTest, AModelWithoutLettersLeavesTheTextReadingOffAndThePageRuns)
{
    std::vector<uint8_t> model;
    ModelWriter().Build(&model);
    SetOcrModelData(model.data(), static_cast<int>(model.size()));
    ASSERT_EQ(Run(MakePage({{QStringLiteral("Allegro"), 200}})), nullptr);
    EXPECT_EQ(gTextLines.nLineNum, 0);
    EXPECT_TRUE(StaffTexts(0).empty());
}

} // namespace
