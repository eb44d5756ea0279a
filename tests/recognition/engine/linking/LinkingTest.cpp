// The linking passes over hand-made tables: pair judges, probabilities, pruning, conflicts and the
// splitting of stems that carry two voices.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/FinalCleanup.h"
#include "recognition/engine/linking/LinkRules.h"
#include "recognition/engine/linking/NeighbourStems.h"
#include "recognition/engine/linking/ObjectProbability.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/text/TextLines.h"

#include <cmath>
#include <vector>

using namespace analysistest;

namespace {

class Linking : public AnalysisTest
{
protected:
    // One staff, space 20 px, top line at row 100, columns 50 .. 950.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 400);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();
    }

    static int AddHead(int nLeft, int nRow, int nStep, int nKind = 0)
    {
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 24;
        head.nRow = nRow;
        head.nStaff = 0;
        head.nStep = nStep;
        head.nKind = nKind;
        int i = AppendNoteHead(head);
        AddDistinctObject(2, i);
        return i;
    }

    static int AddBar(int nColumn, int nTop, int nBottom)
    {
        int n = gColBars.nColBarNumTmp_2;
        if (!gColBars.pstColBar) {
            EXPECT_EQ(EngineAlloc(&gColBars.pstColBar, 16 * static_cast<int>(sizeof(ColBar))), 1);
            gColBars.nColBarRoom = 16;
        }
        gColBars.pstColBar[n] = {nTop, nColumn, nBottom, nColumn, 2048, 0, 0};
        gColBars.nColBarNumTmp_2 = n + 1;
        AddDistinctObject(1, n);
        return n;
    }
};

// Judges -----------------------------------------------------------------------------------------

TEST_F(Linking, GaussPairCostGrowsTowardsTheEdgeOfItsBox)
{
    struct Case
    {
        int dx, sx, dy, sy, nCost;
    } cases[] = {
        {0, 20, 0, 20, 125},   // a perfect fit, tolerances of one staff space
        {20, 20, 0, 20, 1025}, // at the edge the factor is 0
        {21, 20, 0, 20, 1025}, // outside
        {-10, 20, 0, 20, 177}, // 125 / sqrt(0.5)
        {0, 40, 0, 40, 250},   // twice the tolerance, half the density
        {0, 1, 0, 1, 10},      // clamped below
    };
    for (const Case& c : cases)
        EXPECT_EQ(GaussPairCost(c.dx, c.sx, c.dy, c.sy), c.nCost) << c.dx << " " << c.sx;
    EXPECT_THROW(GaussPairCost(0, 0, 0, 20), OCRException);
}

TEST_F(Linking, AStemEndRelationPrefersTheTopEnd)
{
    EXPECT_EQ(StemEndRelation(100, 130, 115, 0), 1); // within a space of both ends
    EXPECT_EQ(StemEndRelation(100, 200, 195, 0), 3);
    EXPECT_EQ(StemEndRelation(100, 200, 150, 0), 11);
}

TEST_F(Linking, KeySignaturesAfterACClefFitItsReferenceLine)
{
    struct Case
    {
        int nReference, nSharp, nFlat;
    } cases[] = {
        {0, -3, 1},  // alto: F4 and B3
        {-2, 2, -1}, // tenor: F3 and B3
        {2, -1, 3},  // mezzo-soprano
        {4, 1, -2},  // soprano: B4, inside the staff
        {-4, 0, -3}, // baritone
        {1, 99, 99}, // not a line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CClefFirstSharpStep(c.nReference), c.nSharp) << c.nReference;
        EXPECT_EQ(CClefFirstFlatStep(c.nReference), c.nFlat) << c.nReference;
    }
}

TEST_F(Linking, AFlatKeyLinksToAnAltoAndATenorClef)
{
    // Steps are half spaces from the middle line (row 141), down positive: 10 px each.
    auto rowOfStep = [](int nStep) { return 141 + 10 * nStep; };
    struct Case
    {
        int nClefStep, nKeyStep, nKind, bLinked;
    } cases[] = {
        {0, 1, 511, 1},   // alto, one flat on B3
        {-2, -1, 511, 1}, // tenor, one flat on B3
        {0, -1, 511, 0},  // alto with the tenor's position
        {0, -3, 501, 1},  // alto, one sharp on F4
        {-2, 2, 501, 1},  // tenor, one sharp on F3
    };
    for (const Case& c : cases) {
        int nClefRow = rowOfStep(c.nClefStep);
        int nClef = AddFoundSymbol(60, nClefRow - 40, 90, nClefRow + 41, 59, 100, nClefRow);
        int nKeyRow = rowOfStep(c.nKeyStep);
        int nKey = AddFoundSymbol(100, nKeyRow - 15, 110, nKeyRow + 16, c.nKind, 100, nKeyRow);
        LinkVerdict v = JudgeKeySigClef(nKey, nClef);
        EXPECT_EQ(v.nRoleA != 0, c.bLinked != 0) << c.nClefStep << " " << c.nKeyStep;
        if (c.bLinked) {
            EXPECT_EQ(v.nCost, 400);
        }
    }
}

TEST_F(Linking, AHeadBesideTheLowerEndOfAStemIsLinkedOnItsRight)
{
    int nHead = AddHead(100, 190, 5); // right edge at 124
    int nBar = AddBar(124, 120, 190); // the stem rises from the head's right edge
    LinkVerdict v = JudgeNoteStem(nHead, nBar);
    EXPECT_EQ(v.nRoleA, 6);
    EXPECT_EQ(v.nRoleB, 10);
    EXPECT_EQ(v.nCost, 100) << "a head point exactly at the bar";
    int nMiddle = AddBar(124, 170, 210); // the head within 1.5 spaces of both ends
    EXPECT_EQ(JudgeNoteStem(nHead, nMiddle).nRoleA, 0);
    int nWhole = AddHead(300, 190, 5, 2);
    EXPECT_EQ(JudgeNoteStem(nWhole, nBar).nRoleA, 0) << "a whole note takes no stem";
}

// Where a stem joins its head, the head's edge meets the stem's outer edge, half the stem's width out from
// the axis the stem is kept as, and on a turned or noisy page it may lie a pixel further. A thin stem leaves
// the head's edge within the fixed margin of the axis; a thick one (a face with heavy stems) puts it further
// out, and the head must still be carried, on either side. A head further off still is not.
TEST_F(Linking, AHeadMeetingTheOuterEdgeOfAThickStemIsLinkedToIt)
{
    struct Case
    {
        int nStemWidth; // pixels, at a space of 20
        int nOut;       // how far the head's edge lies outside the stem's axis
        bool bLinked;
    } cases[] = {
        {2, 3, true},  // a thin stem, the head's edge a pixel beyond the stem's
        {2, 5, false}, // a thin stem, the head three pixels off
        {6, 5, true},  // a thick stem, the head's edge two pixels beyond the stem's
        {6, 7, false}, // a thick stem, the head four pixels off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stem " << c.nStemWidth << ", out " << c.nOut);
        // Stem down from a head above: the stem stands at the head's left.
        int nDownHead = AddHead(200 - c.nOut, 110, -3);
        int nDown = AddBar(200, 110, 180);
        gColBars.pstColBar[nDown].nWidth = c.nStemWidth << 10;
        LinkVerdict down = JudgeNoteStem(nDownHead, nDown);
        EXPECT_EQ(down.nRoleA == 4, c.bLinked);
        // Stem up from a head below: the stem stands at the head's right.
        int nUpHead = AddHead(400 + c.nOut - 24, 190, 5);
        int nUp = AddBar(400, 120, 190);
        gColBars.pstColBar[nUp].nWidth = c.nStemWidth << 10;
        LinkVerdict up = JudgeNoteStem(nUpHead, nUp);
        EXPECT_EQ(up.nRoleA == 6, c.bLinked);
    }
}

// An augmentation dot is a disc in the space beside its head, a fixed gap right of it: half a space to its
// middle, or a head's width further where a second put the head on the stem's other side. A sliver, or a
// disc two and a half spaces on (a repeat sign's dot beside the next bar line), is no dot of the head.
TEST_F(Linking, ADotIsARoundPieceAFixedGapRightOfItsHead)
{
    struct Case
    {
        const char* name;
        int nCentre; // the piece's middle column; the head's right edge is at 124
        int nWidth, nHeight;
        bool bLinked;
    };
    const Case cases[] = {
        {"a disc half a space on", 134, 6, 6, true},
        {"a disc a head's width further", 160, 6, 6, true},
        {"a sliver half a space on", 134, 2, 7, false},
        {"a disc two and a half spaces on", 174, 6, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int nHead = AddHead(100, 150, 5); // in the space between the second and third lines
        int nDot =
            AddFoundSymbol(c.nCentre - c.nWidth / 2, 150 - c.nHeight / 2, c.nCentre - c.nWidth / 2 + c.nWidth,
                           150 - c.nHeight / 2 + c.nHeight, 48, c.nCentre, 150);
        const LinkVerdict v = JudgeDotNote(nDot, nHead);
        EXPECT_EQ(v.nRoleA != 0, c.bLinked);
    }
}

// Probabilities and conflicts ---------------------------------------------------------------------

TEST_F(Linking, ProbabilitiesFollowCostPriorAndSupport)
{
    double b = std::exp(4.5);
    EXPECT_NEAR(CostToProbability(0, b), 0.98901, 1e-5);
    EXPECT_DOUBLE_EQ(CostToProbability(1024, b), 0.5);
    EXPECT_DOUBLE_EQ(CostToProbability(1024, std::exp(2.5)), 0.5);
    for (double q : {0.1, 0.5, 0.9})
        EXPECT_DOUBLE_EQ(ApplySupport(0.3, q, 1024), 0.3);
    EXPECT_NEAR(ApplySupport(0.3, 0.9, 100), 0.76298, 1e-5);
    // A head of cost 0 without links: its own prior alone.
    int nHead = AddHead(100, 150, 0);
    gNoteHeads.pstNote[nHead].nValidity = -1000000;
    EXPECT_NEAR(GetObjectProbability(2, nHead), 0.98901, 1e-5);
}

TEST_F(Linking, AWordsProbabilityIsSharedAmongTheWordsOfItsLine)
{
    // Words read at cost 1024 are even odds on their own; a line's words stand or fall together, so each
    // word's probability is the n-th root, n the words of its line: of the page's text line for a word
    // (type 29), of the second table's line for an item (type 30).
    auto fill = [](TextLineTable* pTable, int nWords) {
        EngineAllocOrThrow(&pTable->pstLines, static_cast<int>(sizeof(TextLine)));
        pTable->nLineNum = 1;
        TextLine& line = pTable->pstLines[0];
        line.nWordNum = nWords;
        EngineAllocOrThrow(&line.pstWord, nWords * static_cast<int>(sizeof(TextWord)));
        for (int w = 0; w < nWords; ++w)
            line.pstWord[w] = TextWord{100 + 60 * w, 300, 140 + 60 * w, 320, 1024, {'a', 0}};
    };
    fill(&gTextLines, 4);
    fill(&gSecondTextLines, 2);
    struct Case
    {
        int nType, nWord;
        double dExpected;
    } cases[] = {
        {29, 0, std::pow(0.5, 1.0 / 4)},
        {29, 3, std::pow(0.5, 1.0 / 4)},
        {30, 1, std::pow(0.5, 1.0 / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType * 10 + c.nWord);
        const int nId = MakeTextWordId(0, c.nWord);
        EXPECT_DOUBLE_EQ(GetBaseProbability(c.nType, nId), 0.5);
        EXPECT_NEAR(GetObjectProbability(c.nType, nId), c.dExpected, 1e-12);
    }
}

TEST_F(Linking, TheLessProbableOfTwoConflictingReadingsIsDeleted)
{
    // Two bar lines read from one blob; unconfirmed bar lines have the prior e^2.5, so these costs
    // give them probabilities of about 0.6 and 0.4.
    AddBarInfo(0, 500, 503, 858);
    AddBarInfo(0, 501, 504, 1190);
    AddDistinctObject(6, 0);
    AddDistinctObject(6, 1);
    double pA = GetObjectProbability(6, 0);
    double pB = GetObjectProbability(6, 1);
    EXPECT_NEAR(pA, 0.6, 1e-3);
    EXPECT_NEAR(pB, 0.4, 1e-3);
    LinkPlain(6, 0, 6, 1);
    AddConflict(FindDistinctObject(6, 0), FindDistinctObject(6, 1));
    ASSERT_EQ(gConflicts.nConflictNum, 1);
    EXPECT_EQ(gConflicts.pstConflict[0].nVictimNode, FindDistinctObject(6, 1));
    EXPECT_NEAR(gConflicts.pstConflict[0].dScore, 2 * std::log(1.5), 2e-3);
    EXPECT_NEAR(gConflicts.pstConflict[0].dScore, 0.81093, 2e-3);
    gConflicts.nConflictNum = 0;
    AddConflict(FindDistinctObject(6, 0), FindDistinctObject(6, 0));
    EXPECT_EQ(gConflicts.pstConflict[0].nVictimNode, FindDistinctObject(6, 0)) << "equal: the first loses";
    EXPECT_DOUBLE_EQ(gConflicts.pstConflict[0].dScore, 0.0);

    ResolveConflicts(0);
    EXPECT_EQ(CountLiveDistinct(), 1);
    EXPECT_NO_THROW(FindDistinctObject(6, 0));
    EXPECT_EQ(GetLinkCount(FindDistinctObject(6, 0)), 0);
}

// A hand-drawn face fills most of a hollow head: its rim reads as a small head of its own at the head's
// step and edge, likelier than the hollow head. It gives way to the head it is part of; a small head of its
// own (a step off, or as wide as the other) still loses or wins by its likelihood.
TEST_F(Linking, ASmallHeadReadFromAHollowHeadsRimGivesWayToIt)
{
    struct Case
    {
        const char* name;
        int nHollowKind;
        int nSmallLeft; // the hollow head spans columns 200 .. 224
        int nSmallWidth;
        int nSmallStep; // the hollow head's is 0
        bool bSmallLoses;
    };
    const Case cases[] = {
        {"rim at the left edge of an open head", 1, 200, 10, 0, true},
        {"rim at the right edge of a whole head", 2, 214, 10, 0, true},
        {"a step off", 1, 200, 10, 1, false},
        {"as wide as the head", 1, 200, 22, 0, false},
        {"inside, off both edges", 1, 207, 10, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(1000, 400);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();
        const int nHollow = AddHead(200, 140, 0, c.nHollowKind);
        gNoteHeads.pstNote[nHollow].nValidity = 2500;
        const int nSmall = AddHead(c.nSmallLeft, 140 + 10 * c.nSmallStep, c.nSmallStep, 4);
        gNoteHeads.pstNote[nSmall].nRight = c.nSmallLeft + c.nSmallWidth;
        gNoteHeads.pstNote[nSmall].nValidity = 0;
        ASSERT_GT(GetObjectProbability(2, nSmall), GetObjectProbability(2, nHollow));
        gConflicts.nConflictNum = 0;
        AddConflict(FindDistinctObject(2, nHollow), FindDistinctObject(2, nSmall));
        ASSERT_EQ(gConflicts.nConflictNum, 1);
        EXPECT_EQ(gConflicts.pstConflict[0].nVictimNode,
                  FindDistinctObject(2, c.bSmallLoses ? nSmall : nHollow));
    }
}

TEST_F(Linking, AHeadLosingOnlyToAHeadRemovedInTheSameRoundStays)
{
    // A stem with heads at both ends, which exclude each other (as heads of two voices sharing a stem do):
    // the top head loses to the likelier foot head; the weaker foot head loses to the top head, by a
    // smaller margin. Deleting both would leave the foot head alone only by luck of the order.
    int nBar = AddBar(224, 100, 190);
    gColBars.pstColBar[nBar].nMaxGap = 50;
    auto addHead = [](int nRow, int nStep, int nCost) {
        int i = AddHead(200, nRow, nStep);
        gNoteHeads.pstNote[i].nValidity = nCost;
        return i;
    };
    int nTop = addHead(100, -4, 2000);
    int nFoot = addHead(190, 5, 0);
    int nWeak = addHead(190, 5, 2550);
    LinkObjects(2, nTop, 6, 1, nBar, 9, 100);
    LinkObjects(2, nFoot, 6, 1, nBar, 10, 100);
    LinkObjects(2, nWeak, 6, 1, nBar, 10, 100);
    auto logit = [](int nHead) {
        const double p = GetObjectProbability(2, nHead);
        return std::log(p / (1 - p));
    };
    // Both conflicts are settled in one round (the smaller margin is within a tenth of the larger).
    const double dTopLoses = logit(nFoot) - logit(nTop);
    const double dWeakLoses = logit(nTop) - logit(nWeak);
    ASSERT_GT(dWeakLoses, 0);
    ASSERT_LT(dWeakLoses, dTopLoses);
    ASSERT_GE(dWeakLoses, 0.9 * dTopLoses - 0.1);
    ResolveConflicts(0);
    auto alive = [](int nType, int nIndex) {
        return gDistinct.pstDistincpt[FindDistinctObject(nType, nIndex)].nDeleted == 0;
    };
    EXPECT_FALSE(alive(2, nTop));
    EXPECT_TRUE(alive(2, nFoot));
    EXPECT_TRUE(alive(2, nWeak)) << "its only rival is gone";
}

TEST_F(Linking, PruningRemovesWhatLacksItsPartner)
{
    int nStemless = AddHead(100, 150, 0, 0); // a black head with no stem
    int nWhole = AddHead(300, 150, 0, 2);    // a whole note needs none
    int nAlong = AddHead(500, 160, 1, 0);    // a head along a bar, far from its ends
    int nBar = AddBar(524, 100, 220);
    LinkObjects(2, nAlong, 6, 1, nBar, 11, 300);
    int nFoot = AddHead(700, 190, 5, 0); // a head at the lower end of its stem
    int nStem = AddBar(724, 120, 190);
    LinkObjects(2, nFoot, 6, 1, nStem, 10, 100);
    gColBars.pstColBar[nStem].nMaxGap = 50; // not solid: it never condemns anything

    PruneUnsupportedObjects(0);
    auto alive = [](int nType, int nIndex) {
        return gDistinct.pstDistincpt[FindDistinctObject(nType, nIndex)].nDeleted == 0;
    };
    EXPECT_FALSE(alive(2, nStemless));
    EXPECT_TRUE(alive(2, nWhole));
    EXPECT_FALSE(alive(1, nBar)) << "its only head sits two spaces from both ends";
    EXPECT_FALSE(alive(2, nAlong)) << "and the head then has no stem";
    EXPECT_TRUE(alive(1, nStem));
    EXPECT_TRUE(alive(2, nFoot));
}

// A whole note printed with a thin hole reads as an open head that no stem reaches: as wide as a whole
// note's head it is one and stays, while an open head of a half note's width without its stem still goes.
TEST_F(Linking, AStemlessOpenHeadAsWideAsAWholeNoteIsOne)
{
    struct Case
    {
        const char* name;
        int nWidthSpaces10; // tenths of a space of 20 px
        bool bWhole;
    };
    const Case cases[] = {
        {"a hand-drawn whole note", 18, true},
        {"a space and a half", 15, true},
        {"a half note's head", 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(1000, 400);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();
        const int nHead = AddHead(300, 150, 0, 1);
        gNoteHeads.pstNote[nHead].nRight = 300 + 2 * c.nWidthSpaces10;
        PruneUnsupportedObjects(0);
        EXPECT_EQ(gDistinct.pstDistincpt[FindDistinctObject(2, nHead)].nDeleted == 0, c.bWhole);
        EXPECT_EQ(GetNoteKind(nHead), c.bWhole ? 2 : 1);
    }
}

TEST_F(Linking, AStemWithASecondOnEachSideIsSplitBetweenThem)
{
    int nBar = AddBar(200, 100, 200);
    int nLeft = AddHead(176, 150, 4);  // centre 188, left of the bar
    int nRight = AddHead(200, 160, 5); // centre 212, right of it, one step below
    LinkObjects(2, nLeft, 6, 1, nBar, 11, 300);
    LinkObjects(2, nRight, 4, 1, nBar, 11, 300);
    ASSERT_TRUE(CarriesPairAcross(nBar));
    int nBefore = GetColBarCount();
    SplitBarWithPairAcross(nBar);
    ASSERT_EQ(GetColBarCount(), nBefore + 2);
    int x, y;
    GetColBarBottom(nBefore, &x, &y);
    EXPECT_EQ(y, 155);
    GetColBarTop(nBefore + 1, &x, &y);
    EXPECT_EQ(y, 156);
    EXPECT_TRUE(gDistinct.pstDistincpt[FindDistinctObject(1, nBar)].nDeleted);
    EXPECT_FALSE(gDistinct.pstDistincpt[FindDistinctObject(1, nBefore)].nDeleted);
    EXPECT_FALSE(gDistinct.pstDistincpt[FindDistinctObject(1, nBefore + 1)].nDeleted);
    // A bar reported as carrying a pair that has none is a fault of the caller.
    int nLone = AddBar(600, 100, 200);
    EXPECT_THROW(SplitBarWithPairAcross(nLone), OCRException);
}

TEST_F(Linking, ALineTwoVoicesShareIsKeptAndSplitBetweenThem)
{
    // The upper voice's head left of the line with its stem up, the lower voice's head right of it
    // two spaces lower with its stem down: one line from row 60 to 240, both heads along it.
    int nBar = AddBar(300, 60, 240);
    int nUpper = AddHead(276, 130, -1, 0);
    int nLower = AddHead(300, 170, 3, 1);
    LinkObjects(2, nUpper, 6, 1, nBar, 11, 300);
    LinkObjects(2, nLower, 4, 1, nBar, 11, 300);
    EXPECT_EQ(TwoVoiceSplitRow(nBar), 150);

    // Voices a second apart share the line too: one chord's second has its upper head on the
    // right, so a right head one step below a left one belongs to the other voice.
    int nSecondBar = AddBar(400, 60, 240);
    int nSecondUpper = AddHead(376, 150, 0, 0);
    int nSecondLower = AddHead(400, 160, 1, 1);
    LinkObjects(2, nSecondUpper, 6, 1, nSecondBar, 11, 300);
    LinkObjects(2, nSecondLower, 4, 1, nSecondBar, 11, 300);
    EXPECT_EQ(TwoVoiceSplitRow(nSecondBar), 155);

    // Lines that are no such pair of stems.
    struct Case
    {
        const char* pszWhat;
        int nTop, nBottom, nLeftRow, nRightRow, nLeftBarRole;
    };
    const Case cases[] = {{"one chord's second across its stem", 60, 240, 160, 150, 11},
                          {"two heads on one row", 60, 240, 150, 150, 11},
                          {"the left head below the right one", 60, 240, 170, 130, 11},
                          {"no stem's length above the upper head", 110, 240, 130, 170, 11},
                          {"no stem's length below the lower head", 60, 190, 130, 170, 11},
                          {"a head at the line's end", 130, 240, 130, 170, 10}};
    int nColumn = 500;
    for (const Case& c : cases) {
        int nCaseBar = AddBar(nColumn, c.nTop, c.nBottom);
        int nLeft = AddHead(nColumn - 24, c.nLeftRow, 0);
        int nRight = AddHead(nColumn, c.nRightRow, 0);
        LinkObjects(2, nLeft, 6, 1, nCaseBar, c.nLeftBarRole, 300);
        LinkObjects(2, nRight, 4, 1, nCaseBar, 11, 300);
        EXPECT_EQ(TwoVoiceSplitRow(nCaseBar), -1) << c.pszWhat;
        nColumn += 60;
    }

    auto alive = [](int nType, int nIndex) {
        return gDistinct.pstDistincpt[FindDistinctObject(nType, nIndex)].nDeleted == 0;
    };
    PruneUnsupportedObjects(0);
    EXPECT_TRUE(alive(1, nBar)) << "the shared line stays for its split";
    EXPECT_TRUE(alive(2, nUpper));
    EXPECT_TRUE(alive(2, nLower));

    int nBefore = GetColBarCount();
    SplitSharedStems();
    ASSERT_GE(GetColBarCount(), nBefore + 2);
    EXPECT_FALSE(alive(1, nBar));
    EXPECT_EQ(GetNoteStem(nUpper, true), nBefore) << "the upper voice's stem, right of its head";
    EXPECT_EQ(GetNoteStem(nLower, false), nBefore + 1) << "the lower voice's stem, left of its head";
    EXPECT_TRUE(alive(2, nUpper));
    EXPECT_TRUE(alive(2, nLower));
    int x, y;
    GetColBarBottom(nBefore, &x, &y);
    EXPECT_EQ(y, 130) << "the up-stem ends at its head";
    GetColBarTop(nBefore + 1, &x, &y);
    EXPECT_EQ(y, 170) << "the down-stem starts at its head";
    EXPECT_EQ(GetNoteStem(nSecondUpper, true), nBefore + 2) << "voices a second apart get a stem each";
    EXPECT_EQ(GetNoteStem(nSecondLower, false), nBefore + 3);
}

TEST_F(Linking, TwoVoicesOnOneSideOfALineKeepBothKindsAndGetAStemEach)
{
    // A held voice's open head at the top end of a line on the heads' left, the moving voice's black head
    // two and a half spaces lower, the line running down to a beam far below: the two voices' stems
    // printed as one. Before, the kinds excluded each other and one head was lost.
    int nBar = AddBar(300, 90, 260);
    int nOpen = AddHead(300, 90, -5, 1);
    int nBlack = AddHead(300, 140, 0, 0);
    LinkObjects(2, nOpen, 4, 1, nBar, 9, 300);
    LinkObjects(2, nBlack, 4, 1, nBar, 11, 300);
    EXPECT_EQ(SameSideVoicesSplitRow(nBar), 130) << "half a space above the black head";

    // Held notes below a stem up: open heads at the bottom end of a line on their right, black above.
    int nUpBar = AddBar(424, 20, 190);
    int nUpOpen = AddHead(400, 190, 5, 1);
    int nUpBlack = AddHead(400, 130, -1, 0);
    LinkObjects(2, nUpOpen, 6, 1, nUpBar, 10, 300);
    LinkObjects(2, nUpBlack, 6, 1, nUpBar, 11, 300);
    EXPECT_EQ(SameSideVoicesSplitRow(nUpBar), 140);

    // Heads of two kinds on one stem in any other order: one chord, one of its heads misread.
    struct Head
    {
        int nRow, nKind, nBarRole;
    };
    struct Case
    {
        const char* pszWhat;
        int nBottom;
        std::vector<Head> heads; // top down, all right of a line running down from row 90
    };
    const Case cases[] = {
        {"the black head at the end, the open one along", 260, {{90, 0, 9}, {140, 1, 11}}},
        {"the kinds interleaved", 260, {{90, 1, 9}, {120, 0, 11}, {160, 1, 11}}},
        {"a second apart", 260, {{90, 1, 9}, {100, 0, 11}}},
        {"no stem's length past the black head", 160, {{90, 1, 9}, {140, 0, 11}}},
        {"a small head", 260, {{90, 1, 9}, {140, 4, 11}}},
        {"the black head at the other end", 140, {{90, 1, 9}, {140, 0, 10}}},
    };
    int nColumn = 500;
    for (const Case& c : cases) {
        int nCaseBar = AddBar(nColumn, 90, c.nBottom);
        for (const Head& h : c.heads) {
            int nHead = AddHead(nColumn, h.nRow, (h.nRow - 141) / 10, h.nKind);
            LinkObjects(2, nHead, 4, 1, nCaseBar, h.nBarRole, 300);
        }
        EXPECT_EQ(SameSideVoicesSplitRow(nCaseBar), -1) << c.pszWhat;
        nColumn += 60;
    }

    auto alive = [](int nType, int nIndex) {
        return gDistinct.pstDistincpt[FindDistinctObject(nType, nIndex)].nDeleted == 0;
    };
    ResolveConflicts(0);
    EXPECT_TRUE(alive(2, nOpen));
    EXPECT_TRUE(alive(2, nBlack));
    EXPECT_TRUE(alive(2, nUpOpen));
    EXPECT_TRUE(alive(2, nUpBlack));

    int nBefore = GetColBarCount();
    SplitSharedStems();
    ASSERT_GE(GetColBarCount(), nBefore + 4);
    EXPECT_FALSE(alive(1, nBar));
    EXPECT_EQ(GetNoteStem(nOpen, false), nBefore) << "the held voice's stem, down from its head";
    EXPECT_EQ(GetNoteStem(nBlack, false), nBefore + 1) << "the moving voice's, down from its own";
    EXPECT_EQ(GetNoteStem(nUpBlack, true), nBefore + 2);
    EXPECT_EQ(GetNoteStem(nUpOpen, true), nBefore + 3);
    int x, y;
    GetColBarTop(nBefore + 1, &x, &y);
    EXPECT_EQ(y, 140) << "the moving voice's stem starts at its head";
    GetColBarBottom(nBefore + 2, &x, &y);
    EXPECT_EQ(y, 130) << "and the stem up ends at its";
    for (int nHead : {nOpen, nBlack, nUpOpen, nUpBlack})
        EXPECT_TRUE(alive(2, nHead));
}

TEST_F(Linking, AHeadAtItsOwnStemLetsGoOfTheNeighboursStemItTouches)
{
    auto alive = [](int nType, int nIndex) {
        return gDistinct.pstDistincpt[FindDistinctObject(nType, nIndex)].nDeleted == 0;
    };
    // Up-stems: a chord's heads left of its stem (the lowest at its foot), and the next chord's head
    // set against that stem at the foot of a stem of its own. Where the first chord has a head a step
    // from it on the far side, the head is that chord's second and keeps the link.
    struct Case
    {
        const char* pszWhat;
        int nFootRow, nFootStep;
        bool bDropped;
    };
    const Case cases[] = {{"a sixth below it", 200, 6, true}, {"a step below it", 180, 4, false}};
    int nColumn = 200;
    for (const Case& c : cases) {
        int nFirst = AddBar(nColumn, 100, c.nFootRow);
        int nFoot = AddHead(nColumn - 24, c.nFootRow, c.nFootStep);
        int nUpper = AddHead(nColumn - 24, 140, 0);
        LinkObjects(2, nFoot, 6, 1, nFirst, 10, 300);
        LinkObjects(2, nUpper, 6, 1, nFirst, 11, 300);
        int nSecond = AddBar(nColumn + 24, 90, 170);
        int nHead = AddHead(nColumn, 170, 3);
        LinkObjects(2, nHead, 4, 1, nFirst, 11, 300);
        LinkObjects(2, nHead, 6, 1, nSecond, 10, 300);
        EXPECT_EQ(DropNeighbourStemLink(nHead), c.bDropped) << c.pszWhat;
        EXPECT_EQ(GetNoteStem(nHead, false), c.bDropped ? -1 : nFirst) << c.pszWhat;
        EXPECT_EQ(GetNoteStem(nHead, true), nSecond) << c.pszWhat;
        nColumn += 150;
    }
    // Down-stems, the mirror: a head right of its stem at its top, touching with its right side the
    // upper half of the next chord's stem, whose heads stand right of it and no step from this one.
    int nOwn = AddBar(600, 130, 230);
    int nNext = AddBar(624, 110, 210);
    int nHead = AddHead(600, 130, -1);
    int nNextTop = AddHead(624, 110, -3);
    int nNextLower = AddHead(624, 160, 2);
    LinkObjects(2, nHead, 4, 1, nOwn, 9, 300);
    LinkObjects(2, nHead, 6, 1, nNext, 11, 300);
    LinkObjects(2, nNextTop, 4, 1, nNext, 9, 300);
    LinkObjects(2, nNextLower, 4, 1, nNext, 11, 300);
    DropNeighbourStemLinks();
    EXPECT_EQ(GetNoteStem(nHead, true), -1);
    EXPECT_EQ(GetNoteStem(nHead, false), nOwn);

    // Left linked to both, the first case's head and the down-stem's would be read as seconds
    // without a partner and pruned; now every head and stem stays.
    PruneUnsupportedObjects(0);
    for (int i = 0; i < GetNoteCount(); ++i)
        EXPECT_TRUE(alive(2, i)) << "head " << i;
    for (int i = 0; i < GetColBarCount(); ++i)
        EXPECT_TRUE(alive(1, i)) << "stem " << i;
}

} // namespace
