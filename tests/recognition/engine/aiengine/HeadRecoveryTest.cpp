// Stage 70: size classes of components, the note-head filter by stem links and the recovery of
// heads from fragments.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/heads/InkAcrossHead.h"
#include "recognition/engine/heads/NoteHeadSearch.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/aiengine/HeadRecovery.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ComponentTables.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace analysistest;

namespace {

constexpr int kTop = 200; // staff lines at rows 200 .. 280, space 20

class HeadRecoveryTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1100, 500);
        AddStaff(kTop, 20, 100, 1000, 0, 2, false);
        SetGlobalSlant(0);
        BuildHeadPositionLines();
    }
    // The stage-25 component tables of the page as drawn, then the size classing.
    static void ClassifyComponentsBySizeOnPage()
    {
        BuildPieceTables();
        ClassifyComponentsBySize();
    }
    void TearDown() override
    {
        FreeGroupingTables();
        FreePieceTables();
        AnalysisTest::TearDown();
    }

    // Component records with the given rectangles (edges included), listed as head fragments (or,
    // from index nFirstStemLike on, as stem-like pieces).
    static void SetFragments(const std::vector<std::array<int, 4>>& rects, int nFirstStemLike = INT_MAX)
    {
        FreePieceTables();
        const int n = static_cast<int>(rects.size());
        ASSERT_EQ(EngineAlloc(&gPieces.pSymbolComps, n * static_cast<int>(sizeof(Component))), 1);
        gPieces.nSymbolCompNum = n;
        ASSERT_TRUE(AllocGroupingTables(n));
        for (int i = 0; i < n; ++i) {
            Component& c = gPieces.pSymbolComps[i];
            c.nLeft = rects[i][0], c.nTop = rects[i][1], c.nRight = rects[i][2], c.nBottom = rects[i][3];
            c.nWidth = c.nRight - c.nLeft + 1;
            c.nHeight = c.nBottom - c.nTop + 1;
            if (i < nFirstStemLike)
                gGrouping.pnHeadFragments[gGrouping.nHeadFragments++] = i;
            else
                gGrouping.pnStemLikePieces[gGrouping.nStemLikePieces++] = i;
        }
    }
};

TEST_F(HeadRecoveryTest, AHollowHeadCutByAStaffLineIsOneHeadOfTheWholeKind)
{
    struct Case
    {
        const char* pszName;
        int nGapX, nShiftY;
        bool bJoined;
    };
    // 0.7 spaces are 14 pixels, 0.3 spaces 6.
    const Case cases[] = {{"touching", 0, 0, true},
                          {"0.7 across", 14, 0, true},
                          {"0.75 across", 15, 0, false},
                          {"0.3 down", 4, 6, true},
                          {"0.35 down", 4, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        FreeNoteHeads();
        // The second fragment lies right of the first and lower by the shift: the gaps are the
        // distances between the facing edges.
        SetFragments(
            {{300, 221, 309, 238}, {309 + c.nGapX, 238 + c.nShiftY, 320 + c.nGapX, 255 + c.nShiftY}});
        RecoverHeadsFromFragments();
        ASSERT_EQ(GetNoteCount(), c.bJoined ? 1 : 0);
        if (c.bJoined) {
            const NoteHead& h = gNoteHeads.pstNote[0];
            EXPECT_EQ(h.nKind, 2);
            EXPECT_EQ(h.nLeft, 300);
            EXPECT_EQ(h.nRight, 320 + c.nGapX);
            EXPECT_EQ(h.nStaff, 0);
            EXPECT_EQ(h.nStep, -1); // the head-position row nearest the first fragment's middle
            EXPECT_EQ(h.nValidity, 500);
        }
    }
    // A second join at the same place is a duplicate.
    RecoverHeadsFromFragments();
    EXPECT_EQ(GetNoteCount(), 0);
}

TEST_F(HeadRecoveryTest, APairFarFromEveryHeadLineIsNoHead)
{
    // Above the staff without ledgers the topmost head line is step -5, row 190. Two touching pieces whose
    // first one's middle lies at the given row: within half a space (10 pixels) of that line they are a
    // head there; further up (the letters of a chord name) they are none.
    struct Case
    {
        int nMiddle;
        bool bJoined;
    };
    const Case cases[] = {{192, true}, {181, true}, {178, false}, {150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMiddle);
        FreeNoteHeads();
        SetFragments({{300, c.nMiddle - 8, 309, c.nMiddle + 8}, {309, c.nMiddle - 8, 320, c.nMiddle + 8}});
        RecoverHeadsFromFragments();
        ASSERT_EQ(GetNoteCount(), c.bJoined ? 1 : 0);
        if (c.bJoined) {
            EXPECT_EQ(gNoteHeads.pstNote[0].nStep, -5);
        }
    }
}

TEST_F(HeadRecoveryTest, AFragmentAndAStemLikePieceThatOverlapAreNeverJoined)
{
    SetFragments({{300, 221, 309, 238}, {305, 221, 312, 300}}, 1);
    RecoverHeadsFromMixedPairs();
    EXPECT_EQ(GetNoteCount(), 0);
}

TEST_F(HeadRecoveryTest, AHeadWhoseNearestStrokeIsTooShortForAStemIsRemoved)
{
    auto addHead = [](int nLeft, int nKind) {
        FillRect(224, nLeft, 238, nLeft + 22); // solid: passes the head-shape test
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 22;
        head.nRow = 231;
        head.nKind = nKind;
        AppendNoteHead(head);
    };
    auto addBar = [](int x, int nLength) {
        ColBarTable& t = gColBars;
        ASSERT_EQ(t.pstColBar ? EngineResize(&t.pstColBar, t.nColBarRoom, t.nColBarRoom + 1, sizeof(ColBar))
                              : EngineAlloc(&t.pstColBar, sizeof(ColBar)),
                  1);
        ++t.nColBarRoom;
        t.pstColBar[t.nColBarNumTmp_2++] = {231 - nLength, x, 231, x, 2 << 10, 0, 0};
    };
    addHead(200, 1);
    addBar(221, 30); // 1.5 spaces: removed
    addHead(300, 1);
    addBar(321, 40); // exactly 2 spaces: kept
    addHead(400, 0); // no stroke at all: kept by its shape
    addHead(500, 4); // a small head: from here on one space is enough
    addBar(521, 25);
    addHead(600, 1);
    addBar(621, 30); // 1.5 spaces after a small head: kept
    FilterNoteHeadFromStemLinks();
    std::vector<int> lefts;
    for (int i = 0; i < GetNoteCount(); ++i)
        lefts.push_back(gNoteHeads.pstNote[i].nLeft);
    EXPECT_EQ(lefts, (std::vector<int>{300, 400, 500, 600}));
}

TEST_F(HeadRecoveryTest, AShortStrokeBesideAHeadIsItsStemOnlyWhereItReachesTheHeadsMiddleRow)
{
    // Whole heads (solid blocks, which pass the head-shape test) at row 231, each with a stroke a space
    // long, too short for a stem, within a third of a space of it. Beside the head it is the head's stem
    // only where it reaches to within a quarter space of the middle row; one that starts a third of a
    // space below it is another note's (a grace note's stem set close before its main note). A stroke
    // through the head's own columns counts wherever it starts.
    struct Case
    {
        const char* name;
        int nColumn; // of the stroke, from the head's left column
        int nTop;    // first row of the stroke, a space long
        bool bKept;
    };
    const Case cases[] = {
        {"beside the head, starting a third of a space below its middle", -4, 238, true},
        {"beside the head, from its middle row down", -4, 231, false},
        {"beside the head, stopping a pixel short of its middle", -4, 232, false},
        {"beside the head, ending a third of a space above its middle", 25, 204, true},
        {"through the head's columns, below its middle", 11, 238, false},
    };
    int nLeft = 100;
    std::vector<int> expected;
    for (const Case& c : cases) {
        FillRect(224, nLeft, 238, nLeft + 22);
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 22;
        head.nRow = 231;
        head.nKind = 2;
        AppendNoteHead(head);
        ColBarTable& t = gColBars;
        ASSERT_EQ(t.pstColBar ? EngineResize(&t.pstColBar, t.nColBarRoom, t.nColBarRoom + 1, sizeof(ColBar))
                              : EngineAlloc(&t.pstColBar, sizeof(ColBar)),
                  1);
        ++t.nColBarRoom;
        const int x = nLeft + c.nColumn;
        t.pstColBar[t.nColBarNumTmp_2++] = {c.nTop, x, c.nTop + 20, x, 2 << 10, 0, 0};
        if (c.bKept)
            expected.push_back(nLeft);
        nLeft += 200;
    }
    FilterNoteHeadFromStemLinks();
    std::vector<int> lefts;
    for (int i = 0; i < GetNoteCount(); ++i)
        lefts.push_back(gNoteHeads.pstNote[i].nLeft);
    EXPECT_EQ(lefts, expected);
}

TEST_F(HeadRecoveryTest, TheJoinedSidesOfRingsStackedInThirdsAreNoStemLink)
{
    // Rings of a chord in thirds touch, and their sides join into one short upright stroke through
    // them. Heads are solid blocks (they pass the head-shape test); rows a staff space apart touch.
    auto addHead = [](int nLeft, int nRow, int nStep, int nKind) {
        FillRect(nRow - 7, nLeft, nRow + 7, nLeft + 22);
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 22;
        head.nRow = nRow;
        head.nStep = nStep;
        head.nKind = nKind;
        AppendNoteHead(head);
    };
    auto addBar = [](int x, int nTop, int nBottom) {
        ColBarTable& t = gColBars;
        ASSERT_EQ(t.pstColBar ? EngineResize(&t.pstColBar, t.nColBarRoom, t.nColBarRoom + 1, sizeof(ColBar))
                              : EngineAlloc(&t.pstColBar, sizeof(ColBar)),
                  1);
        ++t.nColBarRoom;
        t.pstColBar[t.nColBarNumTmp_2++] = {nTop, x, nBottom, x, 2 << 10, 0, 0};
    };
    // Two whole rings a third apart with their joined sides (1.9 spaces): both stay.
    addHead(200, 221, -2, 2);
    addHead(200, 241, 0, 2);
    addBar(201, 212, 250);
    // Three hollow heads in thirds, a little out of line as printed: all stay.
    addHead(300, 221, -2, 1);
    addHead(302, 241, 0, 1);
    addHead(299, 261, 2, 1);
    addBar(301, 212, 250);
    // The same pair with a short stroke reaching a space and more below it: the lower ring is
    // touched by a stroke that is not the stack's own and goes; the upper one stays.
    addHead(400, 221, -2, 2);
    addHead(400, 241, 0, 2);
    addBar(401, 236, 268);
    // Rings a fifth apart do not touch: each with a short stroke of its own goes.
    addHead(500, 211, -3, 2);
    addHead(500, 251, 1, 2);
    addBar(501, 200, 225);
    addBar(501, 240, 265);
    // A black head is no ring: the open head stacked on it keeps the short stroke and goes.
    addHead(600, 221, -2, 1);
    addHead(600, 241, 0, 0);
    addBar(601, 212, 250);
    FilterNoteHeadFromStemLinks();
    std::vector<std::pair<int, int>> kept;
    for (int i = 0; i < GetNoteCount(); ++i)
        kept.push_back({gNoteHeads.pstNote[i].nLeft, gNoteHeads.pstNote[i].nRow});
    EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{
                        {200, 221}, {200, 241}, {300, 221}, {302, 241}, {299, 261}, {400, 221}, {600, 241}}));
}

TEST_F(HeadRecoveryTest, HeadShapeAndRingTests)
{
    NoteHead head{};
    head.nLeft = 300;
    head.nRight = 324;
    head.nRow = 230;
    FillRect(221, 300, 240, 324);
    EXPECT_TRUE(IsHeadShapeSolid(head));
    // Two bars with a wide white gap between them.
    head.nLeft = 400;
    head.nRight = 424;
    FillRect(221, 400, 240, 403);
    FillRect(221, 421, 240, 424);
    EXPECT_FALSE(IsHeadShapeSolid(head));
    // Ink reaching out less than 0.4 spaces from the middle is too small for a head.
    head.nLeft = 300;
    head.nRight = 324;
    EXPECT_TRUE(HasHeadSizedInk(head));
    head.nLeft = 500;
    head.nRight = 524;
    FillRect(221, 510, 240, 515);
    EXPECT_FALSE(HasHeadSizedInk(head));
}

TEST_F(HeadRecoveryTest, ACandidateIsAHeadOnlyWithAFifthOfABandAcrossItsMiddleInked)
{
    // Space 20: the band runs from 8 rows above the centre row for 16 rows, over the columns from left up
    // to right (20 here), and needs 16 * 20 / 5 = 64 ink pixels. Each case inks its own column block.
    struct Case
    {
        const char* pszName;
        std::vector<std::array<int, 4>> ink; // rows [top, bottom), columns [left, right): from centre, left
        bool bHead;
    };
    const Case cases[] = {
        {"four full rows about the middle", {{-2, 2, 0, 16}}, true},
        {"one pixel short", {{-2, 1, 0, 16}, {1, 2, 0, 15}}, false},
        {"the band's first and last rows", {{-8, -6, 0, 16}, {6, 8, 0, 16}}, true},
        {"rows just above the band", {{-12, -8, 0, 20}}, false},
        {"the band's last row and those below it", {{7, 12, 0, 20}}, false},
        {"columns right of the box", {{-8, 8, 20, 30}}, false},
    };
    const int nRow = 400;
    int nLeft = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        for (const std::array<int, 4>& r : c.ink)
            FillRect(nRow + r[0], nLeft + r[2], nRow + r[1], nLeft + r[3]);
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 20;
        head.nRow = nRow;
        EXPECT_EQ(HasInkAcrossHead(head) != 0, c.bHead);
        nLeft += 60;
    }
}

TEST_F(HeadRecoveryTest, SizeCodes)
{
    struct Case
    {
        int nWidth, nHeight; // hundredths of a space
        int nCode;
    };
    const Case cases[] = {{60, 110, 6}, {150, 400, 4}, {70, 400, 7},
                          {60, 150, 8}, {180, 100, 2}, {100, 300, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(SizeClassCode(ScaleByStaffSpace(c.nWidth), ScaleByStaffSpace(c.nHeight)), c.nCode)
            << c.nWidth << " x " << c.nHeight;
}

} // namespace

namespace {

TEST_F(HeadRecoveryTest, ComponentsAreSortedIntoTheGroupingListsBySize)
{
    // A lone head-sized fragment in a space (code 6), a stem with a head beside it (1.5 x 4 spaces,
    // code 4), a thin open stroke (0.7 x 4, code 7) and a solid bar of that size (not taken), and a
    // piece 3.5 spaces wide (never classed).
    FillRect(221, 300, 240, 313);
    FillRect(170, 400, 252, 403);
    FillRect(236, 403, 252, 430);
    FillRect(170, 500, 252, 502);
    FillRect(170, 512, 252, 514);
    FillRect(170, 500, 172, 514);
    FillRect(170, 600, 252, 614);
    FillRect(300, 700, 320, 770);
    ClassifyComponentsBySizeOnPage();
    auto lefts = [](const int* pn, int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(gPieces.pSymbolComps[pn[i]].nLeft);
        return v;
    };
    EXPECT_EQ(lefts(gGrouping.pnHeadFragments, gGrouping.nHeadFragments), std::vector<int>{300});
    EXPECT_EQ(lefts(gGrouping.pnStemmedPieces, gGrouping.nStemmedPieces), std::vector<int>{400});
    EXPECT_EQ(lefts(gGrouping.pnStemLikePieces, gGrouping.nStemLikePieces), std::vector<int>{500});
}

TEST_F(HeadRecoveryTest, AHeadBesideAStemIsFoundOnTheHeadRowsBetweenItsEnds)
{
    // A stem over five spaces long with a filled head at its lower left end, in the space below
    // the middle line (step 1, row 250).
    const int y = 250;
    FillRect(150, 420, y + 8, 423);
    for (int dy = -9; dy <= 9; ++dy)
        for (int dx = -13; dx <= 13; ++dx)
            if (dx * dx * 81 + dy * dy * 169 <= 81 * 169)
                SetBlack(y + dy, 408 + dx);
    BuildPieceTables();
    ASSERT_EQ(gPieces.nSymbolCompNum, 1);
    FindHeadBesideStem(gPieces.pSymbolComps[0]);
    ASSERT_EQ(GetNoteCount(), 1);
    const NoteHead& h = gNoteHeads.pstNote[0];
    EXPECT_EQ(h.nStep, 1);
    EXPECT_EQ(h.nKind, 0);
    EXPECT_EQ(h.nRight, 421);
    EXPECT_EQ(h.nValidity, 2500);
}

} // namespace
