#include "recognition/engine/staff/StaffConnections.h"

#include "recognition/engine/AnalysisPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

using namespace analysistest;

// system, kind, bar line, first, last
using Connection = std::tuple<int, int, int, int, int>;

std::vector<Connection> Connections()
{
    std::vector<Connection> list;
    const SEMPageSymbols* pPage = gpSemPageSymbols;
    for (int i = 0; i < pPage->nConnectionCount; ++i) {
        const STAFFCONNECTION& c = pPage->pConnections[i];
        list.emplace_back(c.nSystem, c.nKind, c.bBarline, c.nFirst, c.nLast);
    }
    return list;
}

class StaffConnectionsTest : public AnalysisTest
{
protected:
    // Four staves of one system, 40 rows tall with 30 rows between them.
    void MakeFourStaves()
    {
        MakePage(300, 400);
        for (int k = 0; k < 4; ++k)
            AddStaff(40 + 70 * k, 10, 30, 270, 0);
    }
    void DrawBarline(int nFirstStaff, int nLastStaff, int x)
    {
        FillRect(40 + 70 * nFirstStaff, x, 40 + 70 * nLastStaff + 42, x + 3);
    }
};

TEST_F(StaffConnectionsTest, BarLinesGroupTheStavesTheyJoin)
{
    MakeFourStaves();
    DrawBarline(0, 1, 150);
    DrawBarline(2, 3, 150);
    DrawBarline(0, 0, 220); // a bar line of one staff joins nothing
    EXPECT_EQ(CreatePageSymbolLists(), 2);
    EXPECT_EQ(Connections(), (std::vector<Connection>{{0, 0, 1, 0, 1}, {0, 0, 1, 2, 3}}));
    EXPECT_EQ(gpSemPageSymbols->pConnections[2].nSystem, -1);
    EXPECT_FALSE(AreStavesJoinedByBarline(1, 2));
    EXPECT_FALSE(AreStavesJoinedByBarline(0, 3));
    EXPECT_FALSE(AreStavesJoinedByBarline(2, 1));
    EXPECT_FALSE(AreStavesJoinedByBarline(3, 4));
}

TEST_F(StaffConnectionsTest, ABarLineJoinsTwoStavesThroughShortBreaksAndSlantButNotThroughSpecks)
{
    // Staves 0 and 1: rows 40 to 82 and 110 to 152; a staff space of 10 lets a line miss 5 rows in a row.
    const struct
    {
        const char* pszName;
        void (*pfnDraw)();
        bool bJoined;
    } kCases[] = {
        {"straight", [] { FillRect(40, 150, 152, 153); }, true},
        {"broken for 5 rows between the staves",
         [] {
             FillRect(40, 150, 94, 153);
             FillRect(99, 150, 152, 153);
         },
         true},
        {"broken for 6 rows",
         [] {
             FillRect(40, 150, 94, 153);
             FillRect(100, 150, 152, 153);
         },
         false},
        {"slanted by 6 columns",
         [] {
             for (int r = 40; r < 152; ++r) {
                 const int x = 156 - (r - 40) * 6 / 112;
                 FillRect(r, x, r + 1, x + 3);
             }
         },
         true},
        {"specks between the staves, no line",
         [] {
             for (int r = 84; r < 108; r += 3)
                 for (int c = 40 + r % 7; c < 260; c += 7)
                     SetBlack(r, c);
         },
         false},
        {"specks and a line",
         [] {
             for (int r = 84; r < 108; r += 3)
                 for (int c = 40 + r % 7; c < 260; c += 7)
                     SetBlack(r, c);
             FillRect(40, 200, 152, 203);
         },
         true},
    };
    for (const auto& c : kCases) {
        ResetAnalysis();
        MakeFourStaves();
        c.pfnDraw();
        EXPECT_EQ(AreStavesJoinedByBarline(0, 1), c.bJoined) << c.pszName;
    }
}

TEST_F(StaffConnectionsTest, ABarLineThroughAllStavesIsOneGroup)
{
    MakeFourStaves();
    DrawBarline(0, 3, 150);
    EXPECT_EQ(CreatePageSymbolLists(), 1);
    EXPECT_EQ(Connections(), (std::vector<Connection>{{0, 0, 1, 0, 3}}));
}

TEST_F(StaffConnectionsTest, SingleStaffSystemsHaveNoConnection)
{
    MakePage(300, 300);
    AddStaff(40, 10, 30, 270, 0);
    AddStaff(150, 10, 30, 270, 1);
    FillRect(40, 150, 192, 153); // ink across both, but they are different systems
    EXPECT_EQ(CreatePageSymbolLists(), 0);
    EXPECT_EQ(gpSemPageSymbols->pConnections[0].nSystem, -1);
}

// Staff from column 30, a space of 10 rows: strokes count from column 35 up to, not including, 60.
TEST_F(StaffConnectionsTest, AStaffStartsWithTwoStrokesAcrossItsInnerLinesMoreThanHalfASpaceApart)
{
    struct Stroke
    {
        int nColumn;
        int nBottom; // the stroke runs from row 44, above line 1, to this row
    };
    const struct
    {
        const char* pszName;
        std::vector<Stroke> strokes;
        int nColumn16; // -1: nothing recorded
    } kCases[] = {
        {"two strokes 1.5 sp apart", {{40, 78}, {55, 78}}, 64},
        {"three strokes: the outer two count", {{38, 78}, {42, 78}, {58, 78}}, 60},
        {"a single stroke", {{40, 78}}, -1},
        {"half a space apart", {{40, 78}, {45, 78}}, -1},
        {"just over half a space apart", {{40, 78}, {46, 78}}, 64},
        {"the first within half a space of the staff's start", {{33, 78}, {50, 78}}, -1},
        {"the second at 3 sp", {{40, 78}, {60, 78}}, -1},
        {"the first ends above line 3", {{40, 62}, {55, 78}}, -1},
    };
    for (const auto& c : kCases) {
        ResetAnalysis();
        MakePage(300, 200);
        AddStaff(40, 10, 30, 270, 0);
        for (const Stroke& stroke : c.strokes)
            FillRect(44, stroke.nColumn, stroke.nBottom, stroke.nColumn + 1);
        CreatePageSymbolLists();
        const SEMPageSymbols* pPage = gpSemPageSymbols;
        if (c.nColumn16 < 0) {
            EXPECT_EQ(pPage->nStaffStartCount, 0) << c.pszName;
            continue;
        }
        ASSERT_EQ(pPage->nStaffStartCount, 1) << c.pszName;
        EXPECT_EQ(pPage->pStaffStarts[0].nSystem, 0) << c.pszName;
        EXPECT_EQ(pPage->pStaffStarts[0].nIndexInSystem, 0) << c.pszName;
        EXPECT_EQ(pPage->pStaffStarts[0].nColumn16, c.nColumn16) << c.pszName;
    }
}

TEST_F(StaffConnectionsTest, StaffStartStrokesAreRecordedWithTheStaffsSystemAndPlaceInIt)
{
    MakePage(300, 400);
    AddStaff(40, 10, 30, 270, 0);
    AddStaff(110, 10, 30, 270, 1);
    AddStaff(180, 10, 30, 270, 1);
    FillRect(184, 40, 218, 41); // the third staff's strokes only
    FillRect(184, 55, 218, 56);
    CreatePageSymbolLists();
    const SEMPageSymbols* pPage = gpSemPageSymbols;
    ASSERT_EQ(pPage->nStaffStartCount, 1);
    EXPECT_EQ(pPage->pStaffStarts[0].nSystem, 1);
    EXPECT_EQ(pPage->pStaffStarts[0].nIndexInSystem, 1);
    EXPECT_EQ(pPage->pStaffStarts[0].nColumn16, 64);
}

// The left edge between staves 0 and 1 (staff starts at column 60, rows 68 to 124 examined).
TEST_F(StaffConnectionsTest, LeftEdgeIsClassifiedAsBraceBracketOrDoubleBracket)
{
    struct Case
    {
        const char* pszName;
        void (*pfnDraw)();
        int nExpected;
    };
    const Case kCases[] = {
        {"nothing", [] {}, 0},
        {"bracket", [] { FillRect(30, 50, 170, 53); }, 2},
        {"double bracket",
         [] {
             FillRect(30, 50, 170, 53);
             FillRect(30, 44, 170, 46);
         },
         3},
        {"brace",
         [] {
             for (int r = 30; r < 170; ++r) {
                 int x = 50 + static_cast<int>(std::lround(3 * std::sin(r / 6.0)));
                 FillRect(r, x, r + 1, x + 3);
             }
         },
         1},
        {"crowded",
         [] {
             FillRect(30, 50, 170, 53);
             FillRect(30, 46, 170, 47);
             FillRect(30, 42, 170, 43);
         },
         0},
    };
    for (const Case& c : kCases) {
        ResetAnalysis();
        MakePage(300, 250);
        AddStaff(40, 10, 60, 270, 0);
        AddStaff(110, 10, 60, 270, 0);
        c.pfnDraw();
        EXPECT_EQ(ClassifyStaffConnection(0, 1), c.nExpected) << c.pszName;
    }
}

// Two staves of spacing 20 starting at column 100 with ten spaces between them, as a piano's hands stand when
// notes far above and below the staves need the room: rows 130 to 310 are examined.
void MakeDistantStaves()
{
    MakePage(400, 460);
    AddStaff(40, 20, 100, 370, 0);
    AddStaff(320, 20, 100, 370, 0);
}

// A brace as tall as both staves, six columns thick, whose arms run nearly straight from their ends at
// column 85 to its point at column 71 in the middle, row 220.
void DrawTallBrace()
{
    for (int r = 30; r < 411; ++r) {
        const int x = 85 - static_cast<int>(std::lround(14.0 * (1.0 - std::abs(r - 220) / 190.0)));
        FillRect(r, x, r + 1, x + 6);
    }
}

// Pairs of specks on ten rows, one between the stroke and the staves' start, one left of the stroke: the
// marks a noisy scan leaves about a brace.
void DrawSpecksAroundTheStroke()
{
    for (int r = 150; r < 300; r += 30) {
        FillRect(r, 92, r + 2, 94);
        FillRect(r, 62, r + 2, 64);
    }
}

TEST_F(StaffConnectionsTest, ATallBraceIsABraceAndAStraightStrokeStaysABracket)
{
    struct Case
    {
        const char* pszName;
        void (*pfnDraw)();
        int nExpected;
    };
    const Case kCases[] = {
        {"tall brace", [] { DrawTallBrace(); }, 1},
        {"tall brace with specks about it",
         [] {
             DrawTallBrace();
             DrawSpecksAroundTheStroke();
         },
         1},
        {"bracket", [] { FillRect(30, 80, 411, 85); }, 2},
        {"bracket on a turned page",
         [] {
             for (int r = 30; r < 411; ++r) {
                 const int x = 76 + (r - 30) * 10 / 380;
                 FillRect(r, x, r + 1, x + 5);
             }
         },
         2},
        {"bracket with specks about it",
         [] {
             FillRect(30, 80, 411, 85);
             DrawSpecksAroundTheStroke();
         },
         2},
        {"three strokes",
         [] {
             FillRect(30, 80, 411, 85);
             FillRect(30, 72, 411, 74);
             FillRect(30, 64, 411, 66);
         },
         0},
    };
    for (const Case& c : kCases) {
        ResetAnalysis();
        MakeDistantStaves();
        c.pfnDraw();
        EXPECT_EQ(ClassifyStaffConnection(0, 1), c.nExpected) << c.pszName;
    }
}

// A brace's curved stroke down the rows, about column 50.
void DrawWavyLine(int nTop, int nBottom)
{
    for (int r = nTop; r < nBottom; ++r) {
        const int x = 50 + static_cast<int>(std::lround(3 * std::sin(r / 6.0)));
        FillRect(r, x, r + 1, x + 3);
    }
}

// Three staves of one system starting at column 60, 70 rows apart; what stands at their left edge becomes one
// record per run of neighbours that one brace or bracket joins.
TEST_F(StaffConnectionsTest, BracesAndBracketsAtTheLeftEdgeAreRecordedAsRunsOfStaves)
{
    struct Case
    {
        const char* pszName;
        void (*pfnDraw)();
        std::vector<Connection> expected;
    };
    const Case kCases[] = {
        {"nothing", [] {}, {}},
        {"a brace over the lower two", [] { DrawWavyLine(105, 230); }, {{0, 1, 0, 1, 2}}},
        {"a bracket over all three", [] { FillRect(35, 50, 230, 53); }, {{0, 2, 0, 0, 2}}},
    };
    for (const Case& c : kCases) {
        ResetAnalysis();
        MakePage(300, 300);
        for (int k = 0; k < 3; ++k)
            AddStaff(40 + 70 * k, 10, 60, 270, 0);
        c.pfnDraw();
        CreatePageSymbolLists();
        EXPECT_EQ(Connections(), c.expected) << c.pszName;
    }
}

TEST_F(StaffConnectionsTest, StaffRectanglesAndNearStaffTest)
{
    MakePage(400, 600);
    AddStaff(300, 10, 50, 350, 0); // lines at rows 301 .. 341
    AddStaff(400, 10, 60, 340, 0); // lines at rows 401 .. 441
    EngineRect all = GetAllStavesRect();
    EXPECT_EQ(all.left, 10);
    EXPECT_EQ(all.right, 390);
    EXPECT_EQ(all.top, 201);
    EXPECT_EQ(all.bottom, 521);
    EngineRect scan = GetResegmentRect();
    EXPECT_EQ(scan.top, 141);
    EXPECT_EQ(scan.bottom, 521);

    EXPECT_TRUE(IsPointNearStaff(320, 350, 50)); // exactly on the right column
    EXPECT_FALSE(IsPointNearStaff(320, 351, 50));
    EXPECT_TRUE(IsPointNearStaff(296, 100, 50)); // half a space above the top line
    EXPECT_FALSE(IsPointNearStaff(295, 100, 50));
}

TEST_F(StaffConnectionsTest, LeftwardSearchesStopAtColourChangesAndTheLimit)
{
    MakePage(200, 10);
    FillRect(5, 20, 6, 90); // black 20 .. 89 across word boundaries
    EXPECT_EQ(FindRunStartLeft(5, 80, 0), 19);
    EXPECT_EQ(FindRunStartLeft(5, 80, 40), 40);
    EXPECT_EQ(FindRunStartLeft(5, 95, 0), 95); // already white
    EXPECT_EQ(FindGapStartLeft(5, 150, 0), 89);
    EXPECT_EQ(FindGapStartLeft(5, 150, 100), 100);
    EXPECT_EQ(FindGapStartLeft(5, 10, -5), 0);
    EXPECT_EQ(FindGapStartLeft(5, 50, 0), 50); // already black
}

// A refused allocation while the staves' left edges are read ends the page; the connection list being built
// goes with it instead of staying until the next page.
TEST_F(StaffConnectionsTest, ARefusedAllocationLeavesNoConnectionListBehind)
{
    MakePage(300, 300);
    for (int k = 0; k < 3; ++k)
        AddStaff(40 + 70 * k, 10, 60, 270, 0);
    FillRect(35, 50, 230, 53); // a bracket over all three
    const int nBase = GetEngineBlockCount();
    const std::vector<Connection> whole{{0, 2, 0, 0, 2}};
    bool bDone = false;
    int nFailures = 0;
    for (int nAllowed = 0; !bDone; ++nAllowed) {
        ASSERT_LT(nAllowed, 100) << "the lists were never made";
        SetEngineAllocFailAfter(nAllowed);
        try {
            CreatePageSymbolLists();
            bDone = true;
        } catch (const OCRException&) {
            ++nFailures;
        }
        SetEngineAllocFailAfter(-1);
        if (bDone) {
            EXPECT_EQ(Connections(), whole);
        }
        FreePageSymbolLists();
        EXPECT_EQ(GetEngineBlockCount(), nBase) << "allowed " << nAllowed;
    }
    EXPECT_GT(nFailures, 2) << "the edge tests were reached";
}

} // namespace
