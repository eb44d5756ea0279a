// The bars of a system: barlines are decided over all staves of a system and written to every
// staff with the bar's contents.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/result/SystemBars.h"

#include <cstring>
#include <vector>

using namespace analysistest;

namespace {

class SystemBars : public AnalysisTest
{
protected:
    // nStaves staves of one system, space 20 px, 120 px apart, columns 50 .. 1550.
    void MakeSystem(int nStaves)
    {
        MakePage(1600, 200 + 120 * nStaves);
        for (int k = 0; k < nStaves; ++k)
            AddStaff(100 + 120 * k, 20, 50, 1550, 0, 2, false);
        InitLnHeadpts();
    }

    // A thin bar line of staff k centred on column x.
    static void AddLine(int k, int x) { AddBarInfo(k, x - 1, x + 2, 100); }

    static int AcceptedBarlines()
    {
        std::vector<int> list;
        for (int b = 0; b < gnBarInfosCount; ++b)
            list.push_back(b);
        AllocSystemBarBuffers(gnBarInfosCount);
        FindSystemBars(0, list.data(), static_cast<int>(list.size()));
        int n = gSystemBars.nSystemBarlineNum;
        FreeSystemBarBuffers();
        return n;
    }
};

TEST_F(SystemBars, ABarlineCountsWhenMoreThanHalfOfTheStavesShowIt)
{
    struct Case
    {
        int nStaves;
        int nShowing;
        int nAccepted;
    } cases[] = {
        {3, 1, 0}, {3, 2, 1}, {3, 3, 1}, {4, 2, 0}, {4, 3, 1}, {1, 1, 1}, {2, 1, 0},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        MakeSystem(c.nStaves);
        for (int k = 0; k < c.nShowing; ++k)
            AddLine(k, 800);
        AddLine(0, 1200); // on the first staff alone, always
        int nExpected = c.nAccepted + (c.nStaves == 1 ? 1 : 0);
        EXPECT_EQ(AcceptedBarlines(), nExpected) << c.nShowing << " of " << c.nStaves;
    }
}

TEST_F(SystemBars, ABarHoldingOneNoteIsKeptButAFirstLineAmongTheClefAndKeyIsNot)
{
    // Two staves (space 20, starting at column 50) with a double barline at 800 and 812, then a line a
    // given number of spaces after the double barline's middle; or a first line that far from the
    // staff's start.
    struct Case
    {
        bool bAfterDouble;
        int nSpaces;
        int nAccepted;
    } cases[] = {
        {true, 3, 1}, {true, 5, 2}, {true, 7, 2}, {false, 5, 0}, {false, 8, 1},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        MakeSystem(2);
        for (int k = 0; k < 2; ++k) {
            if (c.bAfterDouble) {
                AddLine(k, 800);
                AddLine(k, 812);
                AddLine(k, 806 + 20 * c.nSpaces);
            } else {
                AddLine(k, 50 + 20 * c.nSpaces);
            }
        }
        EXPECT_EQ(AcceptedBarlines(), c.nAccepted) << c.bAfterDouble << ", " << c.nSpaces << " spaces";
    }
}

TEST_F(SystemBars, LinesCloseTogetherFormOneGroupOfAtMostFourLines)
{
    MakeSystem(1);
    for (int k = 0; k < 5; ++k)
        AddLine(0, 600 + 30 * k); // 1.5 staff spaces apart
    std::vector<int> list = {0, 1, 2, 3, 4};
    AllocSystemBarBuffers(5);
    CollectStaffBarlines(0, 0, list.data(), 5);
    ASSERT_EQ(gSystemBars.aStaff[0].nCount, 1);
    EXPECT_EQ(gSystemBars.aStaff[0].pGroups[0].nLines, 4);
    EXPECT_EQ(BarlineGroupWidth(gSystemBars.aStaff[0].pGroups[0]), 90);
    EXPECT_EQ(ClassifyBarline(0, 0, gSystemBars.aStaff[0].pGroups[0]), 1);
    FreeSystemBarBuffers();
}

TEST_F(SystemBars, EachStaffEndsItsBarWithThePlainLineItPrints)
{
    // Lines per staff at one place: 's' a thin line at 812, 'd' thin lines at 800 and 812, 'f' a thin line
    // at 800 and a thick one from 808 to 816, '-' nothing there.
    struct Case
    {
        const char* pszStaves;
        const char* pszKinds; // the barline kind each staff's first bar ends with
    } cases[] = {
        {"dds", "110"}, {"ssd", "001"}, {"ffs", "550"}, {"ddf", "115"}, {"dd", "11"}, {"dd-", "111"},
    };
    for (const Case& c : cases) {
        ResetAnalysis();
        int nStaves = static_cast<int>(std::strlen(c.pszStaves));
        MakeSystem(nStaves);
        InitOcrMusicData("");
        AddOcrMusicPage("");
        for (int k = 0; k < nStaves; ++k) {
            char cLines = c.pszStaves[k];
            if (cLines == 'd' || cLines == 'f')
                AddLine(k, 800);
            if (cLines == 's' || cLines == 'd')
                AddLine(k, 812);
            if (cLines == 'f')
                AddBarInfo(k, 808, 816, 100);
        }
        std::vector<int> list;
        for (int b = 0; b < gnBarInfosCount; ++b)
            list.push_back(b);
        AllocSystemBarBuffers(gnBarInfosCount);
        FindSystemBars(0, list.data(), static_cast<int>(list.size()));
        ASSERT_EQ(gSystemBars.nSystemBarlineNum, 1) << c.pszStaves;
        BuildSystemStaffBars(0);
        FreeSystemBarBuffers();
        for (int k = 0; k < nStaves; ++k) {
            const SEMStaff* pStaff = GetOcrStaff(0, k);
            ASSERT_GE(pStaff->nBarCount, 1) << c.pszStaves;
            const SEMBar& bar = pStaff->pBars[0];
            ASSERT_GE(bar.nMsgCount, 1) << c.pszStaves;
            const SEMMsg& last = bar.pMsgs[bar.nMsgCount - 1];
            ASSERT_EQ(last.nType, kMsgBarline) << c.pszStaves;
            EXPECT_EQ(last.payload.barline.nType, c.pszKinds[k] - '0') << c.pszStaves << ", staff " << k;
        }
    }
}

TEST_F(SystemBars, RepeatDotsInThePagesInkMakeTheBarlineARepeat)
{
    // Two drawn staves (space 20, line rows 100 .. 180 and 220 .. 300, from column 50) with a barline from
    // column nColumn on: 't' a thin line (3 px), 'T' a thick one (8 px), 'm' a thin line drawn but missed
    // by the bar search, from left to right 2 px apart. Dots (8 x 8 px) are drawn in the two spaces around
    // the middle line, a third of a space beside the outer lines, on the sides asked; 'o' draws the upper
    // dot alone (an augmentation dot, not a repeat), 'n' adds a scan's noise: a lone speck in each gap and
    // the staff lines around the dots two rows thicker, 'r' the stepped edge of a line on a turned page: the
    // column beside the barline on the dots' side inked from the upper space's middle down. Kind -1: no barline is kept (a plain line 6.5
    // spaces from the staff's start stands among the clef and key).
    struct Case
    {
        const char* pszLines;
        bool bDotsLeft;
        bool bDotsRight;
        char cDrawing; // ' ', 'o' or 'n'
        int nExtraGap; // the dots this much further out
        int nColumn;
        int nKind;
    } cases[] = {
        {"tT", true, false, ' ', 0, 799, 2},  {"Tt", false, true, ' ', 0, 799, 3},
        {"tTt", true, true, ' ', 0, 799, 4},  {"tT", false, false, ' ', 0, 799, 5},
        {"Tt", false, false, ' ', 0, 799, 1}, {"tT", true, false, 'o', 0, 799, 5},
        {"tT", true, false, ' ', 20, 799, 5}, {"mT", true, false, ' ', 0, 799, 2},
        {"t", false, true, ' ', 0, 799, 3},   {"Tt", false, true, ' ', 0, 179, 7},
        {"t", false, false, ' ', 0, 179, -1}, {"tT", true, false, 'n', 0, 799, 2},
        {"Tt", false, true, 'n', 0, 799, 3},  {"tT", false, false, 'n', 0, 799, 5},
        {"tT", true, false, 'r', 0, 799, 2},  {"Tt", false, true, 'r', 0, 799, 3},
        {"tT", false, false, 'r', 0, 799, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pszLines << " left " << c.bDotsLeft << " right " << c.bDotsRight << " drawing '"
                     << c.cDrawing << "' gap " << c.nExtraGap << " at " << c.nColumn);
        ResetAnalysis();
        MakePage(1600, 440);
        for (int k = 0; k < 2; ++k)
            AddStaff(100 + 120 * k, 20, 50, 1550, 0, 2, true);
        InitLnHeadpts();
        int nLeft = 0, nRight = 0;
        int x = c.nColumn;
        for (const char* p = c.pszLines; *p; ++p) {
            int w = *p == 'T' ? 8 : 3;
            for (int k = 0; k < 2; ++k) {
                FillRect(100 + 120 * k, x, 182 + 120 * k, x + w);
                if (*p != 'm')
                    AddBarInfo(k, x, x + w - 1, 100);
            }
            if (p == c.pszLines)
                nLeft = x;
            nRight = x + w;
            x += w + 2;
        }
        for (int k = 0; k < 2; ++k) {
            // Middle line at rows 140 .. 141 of the first staff: the spaces' middles are 11 px above and
            // below.
            for (int nMiddle : {130 + 120 * k, 151 + 120 * k}) {
                if (c.cDrawing == 'o' && nMiddle != 130 + 120 * k)
                    continue;
                int nGap = 7 + c.nExtraGap;
                if (c.cDrawing == 'n') {
                    SetBlack(nMiddle, nLeft - 4);
                    SetBlack(nMiddle, nRight + 3);
                }
                if (c.bDotsLeft)
                    FillRect(nMiddle - 4, nLeft - nGap - 8, nMiddle + 4, nLeft - nGap);
                if (c.bDotsRight)
                    FillRect(nMiddle - 4, nRight + nGap, nMiddle + 4, nRight + nGap + 8);
            }
        }
        if (c.cDrawing == 'r') {
            for (int k = 0; k < 2; ++k) {
                const int nColumn = c.bDotsRight ? nRight : nLeft - 1;
                FillRect(131 + 120 * k, nColumn, 182 + 120 * k, nColumn + 1);
            }
        }
        if (c.cDrawing == 'n') {
            for (int k = 0; k < 2; ++k) {
                FillRect(122 + 120 * k, nLeft - 30, 124 + 120 * k, nRight + 30);
                FillRect(158 + 120 * k, nLeft - 30, 160 + 120 * k, nRight + 30);
            }
        }
        std::vector<int> list;
        for (int b = 0; b < gnBarInfosCount; ++b)
            list.push_back(b);
        AllocSystemBarBuffers(gnBarInfosCount);
        FindSystemBars(0, list.data(), static_cast<int>(list.size()));
        ASSERT_EQ(gSystemBars.nSystemBarlineNum, c.nKind < 0 ? 0 : 1);
        if (c.nKind >= 0) {
            EXPECT_EQ(gSystemBars.pstSystemBarline[0].nType, c.nKind);
        }
        FreeSystemBarBuffers();
    }
}

TEST_F(SystemBars, TheStartBarlineEntersTheFirstBarInResultUnits)
{
    MakeSystem(1);
    InitOcrMusicData("");
    AddOcrMusicPage("");
    // A start barline 6.5 spaces after the staff start and a single barline in the middle.
    AllocSystemBarBuffers(2);
    BarlineGroup start{1, {{130, 0}}};
    BarlineGroup middle{1, {{800, 0}}};
    gSystemBars.pstBarGroup[0] = start;
    gSystemBars.pstBarGroup[1] = middle;
    gSystemBars.pstSystemBarline[0] = BarlineRecord{7, -1, 50 + 130, 129, 132, 0, 0};
    gSystemBars.pstSystemBarline[1] = BarlineRecord{0, -1, 50 + 800, 799, 802, 0, 0};
    gSystemBars.nSystemBarlineNum = 2;
    BuildSystemStaffBars(0);
    FreeSystemBarBuffers();

    const SEMStaff* pStaff = GetOcrStaff(0, 0);
    ASSERT_EQ(pStaff->nBarCount, 2) << "the middle barline and the invented closing one";
    const SEMBar& first = pStaff->pBars[0];
    const SEMBarline* pStart = nullptr;
    const SEMBarline* pMiddle = nullptr;
    for (int m = 0; m < first.nMsgCount; ++m) {
        if (first.pMsgs[m].nType != kMsgBarline)
            continue;
        const SEMBarline& b = first.pMsgs[m].payload.barline;
        (b.nType == 7 ? pStart : pMiddle) = &b;
    }
    ASSERT_NE(pStart, nullptr);
    ASSERT_NE(pMiddle, nullptr);
    EXPECT_EQ(pStart->nLeftPos, PixelsToResult(129));
    EXPECT_EQ(pStart->nRightPos, PixelsToResult(132));
    EXPECT_EQ(pMiddle->nLeftPos, PixelsToResult(799));
    const SEMBar& last = pStaff->pBars[1];
    ASSERT_GE(last.nMsgCount, 1);
    EXPECT_EQ(last.pMsgs[last.nMsgCount - 1].payload.barline.bInvented, 1);
}

} // namespace
