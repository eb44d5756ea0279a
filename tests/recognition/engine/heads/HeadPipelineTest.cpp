// Note heads through the whole pipeline: a drawn page handed to the engine as the recognition run
// hands it over.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/lines/ColumnBars.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace headtest;

namespace {

class HeadPipelineTest : public EnginePageTest
{
protected:
    // A staff of five two-pixel lines (space 20) at rows 200.. with a scale of quarters from C4.
    static CxImage* ScalePage()
    {
        const int nWidth = 1400, nHeight = 600;
        MusicCanvas canvas(nWidth, nHeight, 20);
        for (int k = 0; k < 5; ++k)
            canvas.FillRect(200 + 20 * k, 100, 202 + 20 * k, 1300);
        for (int i = 0; i < 8; ++i) {
            int x = 400 + 100 * i;
            int y = 240 + 10 * (6 - i); // the middle line's centre is row 240.5
            InkBox box = canvas.DrawHead(kBlackHead, x, y);
            canvas.FillRect(y - 70, box.nRight - 3, y, box.nRight);
        }
        canvas.FillRect(299, 392, 302, 432); // C4's ledger line
        return PageImageOf(canvas.Image());
    }

    // A percussion part: three one-line staves (two-pixel lines at rows 200, 600 and 1000) and no
    // five-line staff anywhere, each with bar lines reaching a space above and below its line and
    // black heads on the line with stems up.
    static constexpr int kOneLineRows[3] = {200, 600, 1000};
    static constexpr int kHeadsPerStaff = 10;
    static int OneLineHeadLeft(int i) { return 300 + 200 * i + (i / 5) * 100; }

    static CxImage* PercussionPage()
    {
        const int nWidth = 2500, nHeight = 1200;
        MusicCanvas canvas(nWidth, nHeight, 20);
        for (int nRow : kOneLineRows) {
            canvas.FillRect(nRow, 100, nRow + 2, 2400);
            for (int x : {100, 1250, 2397})
                canvas.FillRect(nRow - 20, x, nRow + 22, x + 3);
            for (int i = 0; i < kHeadsPerStaff; ++i) {
                InkBox box = canvas.DrawHead(kBlackHead, OneLineHeadLeft(i), nRow + 1);
                canvas.FillRect(nRow + 1 - 70, box.nRight - 3, nRow + 1, box.nRight);
            }
        }
        return PageImageOf(canvas.Image());
    }

    static void InstallPage(CxImage* pImage)
    {
        FreePageImages();
        gPageWorkImage = pImage;
        gPageWorkImageCopy = new CxImage(*pImage);
    }
};

TEST_F(HeadPipelineTest, AScaleWithStemsGivesItsHeadsAndStems)
{
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    InstallPage(ScalePage());
    ASSERT_EQ(RunRecognitionEngine(), 1) << (GetLastEngineResult() ? GetLastEngineResult() : "");
    ASSERT_EQ(GetStaffCount(), 1);
    std::vector<std::pair<int, int>> heads; // (left column, step) of the black heads
    for (int i = 0; i < GetNoteCount(); ++i) {
        NoteHeadInfo info;
        heads.push_back({GetNoteLeft(i), GetNoteInfo(&info, i)->nStep});
        EXPECT_EQ(GetNoteKind(i), 0);
    }
    std::sort(heads.begin(), heads.end());
    ASSERT_EQ(heads.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(heads[i].first, 400 + 100 * i, 2);
        EXPECT_EQ(heads[i].second, 6 - i);
    }
    EXPECT_EQ(GetColBarCount(), 8);
}

TEST_F(HeadPipelineTest, APageOfOneLineStavesOnlyGivesItsStavesAndTheirHeads)
{
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    InstallPage(PercussionPage());
    ASSERT_EQ(RunRecognitionEngine(), 1) << (GetLastEngineResult() ? GetLastEngineResult() : "");
    ASSERT_EQ(GetStaffCount(), 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(gpstStaff[s].bOneLine) << s;
        EXPECT_NEAR(gpstStaff[s].nSpacing / 1024.0, 20, 1.0) << s; // read from the bar lines
        EXPECT_NEAR(GetStaffLineYFix(s, 2, 1000) / 1024.0, kOneLineRows[s] + 1, 1.0) << s;
        EXPECT_NEAR(GetStaffLeft(s), 100, 3) << s;
        EXPECT_NEAR(GetStaffRight(s), 2400, 3) << s;
    }
    std::vector<std::vector<int>> lefts(3); // the heads' left columns, by staff
    for (int i = 0; i < GetNoteCount(); ++i) {
        NoteHeadInfo info;
        int nStaff = GetNoteInfo(&info, i)->nStaff;
        ASSERT_GE(nStaff, 0);
        ASSERT_LT(nStaff, 3);
        EXPECT_NEAR(GetNoteRow(i), kOneLineRows[nStaff] + 1, 3) << "head " << i; // on the line
        lefts[static_cast<size_t>(nStaff)].push_back(GetNoteLeft(i));
    }
    // Every drawn head is found on its staff, and nothing else is read as a head.
    auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    for (int s = 0; s < 3; ++s) {
        const std::vector<int>& found = lefts[static_cast<size_t>(s)];
        for (int i = 0; i < kHeadsPerStaff; ++i) {
            EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](int x) { return near(x, OneLineHeadLeft(i)); }))
                << "staff " << s << " head " << i;
        }
        for (int x : found) {
            bool bDrawn = false;
            for (int i = 0; i < kHeadsPerStaff; ++i)
                bDrawn = bDrawn || near(x, OneLineHeadLeft(i));
            EXPECT_TRUE(bDrawn) << "staff " << s << " column " << x;
        }
    }
}

TEST_F(HeadPipelineTest, HeadsOnAndBesideAOneLineStaffsLineStandHalfASpaceApart)
{
    // Two one-line staves (space 20, two-pixel lines at rows 300 and 700) whose heads sit on the line,
    // on it from above and on it from below, in turn: steps 0, -1 and 1, half a space from the line.
    const int anRows[2] = {300, 700};
    const int anSteps[3] = {0, -1, 1};
    MusicCanvas canvas(2500, 1000, 20);
    for (int nRow : anRows) {
        canvas.FillRect(nRow, 100, nRow + 2, 2400);
        for (int x : {100, 1250, 2397})
            canvas.FillRect(nRow - 20, x, nRow + 22, x + 3);
        for (int i = 0; i < 9; ++i) {
            const int y = nRow + 1 + 10 * anSteps[i % 3];
            InkBox box = canvas.DrawHead(kBlackHead, OneLineHeadLeft(i), y);
            canvas.FillRect(y - 70, box.nRight - 3, y, box.nRight);
        }
    }
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    InstallPage(PageImageOf(canvas.Image()));
    ASSERT_EQ(RunRecognitionEngine(), 1) << (GetLastEngineResult() ? GetLastEngineResult() : "");
    ASSERT_EQ(GetStaffCount(), 2);
    std::vector<std::vector<std::pair<int, int>>> heads(2); // (left column, step) by staff
    for (int i = 0; i < GetNoteCount(); ++i) {
        NoteHeadInfo info;
        GetNoteInfo(&info, i);
        ASSERT_GE(info.nStaff, 0);
        ASSERT_LT(info.nStaff, 2);
        heads[static_cast<size_t>(info.nStaff)].push_back({GetNoteLeft(i), info.nStep});
    }
    for (int s = 0; s < 2; ++s) {
        std::vector<std::pair<int, int>>& found = heads[static_cast<size_t>(s)];
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), 9u) << "staff " << s;
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(found[static_cast<size_t>(i)].first, OneLineHeadLeft(i), 2) << "staff " << s << " head " << i;
            EXPECT_EQ(found[static_cast<size_t>(i)].second, anSteps[i % 3]) << "staff " << s << " head " << i;
        }
    }
}

TEST_F(HeadPipelineTest, AModelWithoutHeadTemplatesOfAKindEndsThePageWithAnError)
{
    InstallHeadModel({m_templates[0], m_templates[4]}); // black heads only
    ResetRecognitionEngine();
    InstallPage(ScalePage());
    EXPECT_EQ(RunRecognitionEngine(), 0);
    ASSERT_NE(GetLastEngineResult(), nullptr);
    EXPECT_STREQ(GetLastEngineResult(), "error");
    EXPECT_EQ(GetNoteCount(), 0);
}

} // namespace
