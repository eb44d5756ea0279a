// The second stage-25 pass: strokes that run through a whole system, found without the braces.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/staff/StaffConnections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace analysistest;

namespace {

class SystemStrokesTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1200, 800);
        SetGlobalSlant(0);
    }
    void TearDown() override
    {
        FreePieceTables();
        AnalysisTest::TearDown();
    }

    // A component of the given row widths (ink from column 0 of each row), as wide as its widest row.
    static Component Shape(const std::vector<int>& widths, std::vector<uint8_t>* pStore)
    {
        int w = 0;
        for (int v : widths)
            w = std::max(w, v);
        const int h = static_cast<int>(widths.size());
        pStore->assign(static_cast<size_t>(w) * h, 1);
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < widths[r]; ++x)
                (*pStore)[r * w + x] = 0;
        Component c{};
        c.pPixels = pStore->data();
        c.nLeft = 100, c.nTop = 100, c.nRight = 100 + w - 1, c.nBottom = 100 + h - 1;
        c.nWidth = w, c.nHeight = h;
        return c;
    }
};

TEST_F(SystemStrokesTest, ABraceChangesWidthAllAlongItAndABarDoesNot)
{
    AddStaff(100, 20, 100, 1100, 0, 2, false); // staff space 20
    struct Case
    {
        const char* name;
        std::vector<int> widths;
        bool brace;
    };
    std::vector<int> swelling, straight(100, 10), flat(100), tooShort;
    for (int r = 0; r < 100; ++r)
        swelling.push_back(10 + r % 10);
    for (int r = 0; r < 100; ++r)
        flat[r] = r < 30 ? 10 : 10 + r % 10; // 30 rows at one width
    for (int r = 0; r < 60; ++r)
        tooShort.push_back(10 + r % 10); // 3 spaces tall
    std::vector<int> gap = swelling;
    gap[50] = 0; // a row without ink
    const Case cases[] = {{"swelling", swelling, true},
                          {"straight bar", straight, false},
                          {"a long stretch at one width", flat, false},
                          {"shorter than 4 spaces", tooShort, false},
                          {"a row without ink", gap, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> store;
        EXPECT_EQ(IsBraceShape(Shape(c.widths, &store)), c.brace) << c.name;
    }
}

TEST_F(SystemStrokesTest, ShortVerticalGapsAreClosedCountingTheInkThatEndsThem)
{
    AddStaff(100, 20, 100, 1100, 0, 2, false); // half a space: 10 pixels
    struct Case
    {
        const char* name;
        int from, to; // white rows [from, to) in a black column of 40 rows
        bool filled;
    };
    const Case cases[] = {{"9 white and the ink below", 10, 19, true},
                          {"10 white and the ink below", 10, 20, false},
                          {"10 white reaching the bottom", 30, 40, true},
                          {"11 white reaching the bottom", 29, 40, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> column(40, 0);
        for (int r = c.from; r < c.to; ++r)
            column[r] = 1;
        FillShortVerticalGaps(column.data(), 1, 40);
        EXPECT_EQ(column[c.from] == 0, c.filled) << c.name;
    }
}

TEST_F(SystemStrokesTest, VerticalRunsComeColumnByColumnEachFromTheTop)
{
    AddStaff(100, 20, 100, 1100, 0, 2, true);
    AddStaff(220, 20, 100, 1100, 0, 2, true);
    const EngineRect area = GetAllStavesRect();
    ASSERT_LT(area.left, area.right);
    ASSERT_LT(area.top, area.bottom);
    FillRect(area.top, 300, area.top + 7, 303);       // from the area's first row
    FillRect(150, 300, area.bottom, 301);             // down to the area's last row
    FillRect(area.bottom - 1, 500, area.bottom, 504); // on the last row alone
    std::mt19937 random(5);
    std::uniform_int_distribution<int> row(area.top, area.bottom - 1), column(area.left, area.right - 1);
    for (int k = 0; k < 400; ++k)
        SetBlack(row(random), column(random));
    // What a walk down each column finds.
    std::vector<VerticalRun> expected;
    const int nLast = area.bottom - 1;
    for (int x = area.left; x < area.right; ++x)
        for (int r = area.top; r <= nLast;) {
            if (!WorkImagePixel(r, x)) {
                ++r;
                continue;
            }
            const int nFirst = r;
            while (r <= nLast && WorkImagePixel(r, x))
                ++r;
            expected.push_back(VerticalRun{x, nFirst, r > nLast ? nLast : r, 0});
        }
    VerticalRun* pRuns = nullptr;
    int nRuns = 0;
    ScanVerticalBlackRuns(&pRuns, &nRuns);
    ASSERT_EQ(nRuns, static_cast<int>(expected.size()));
    for (int i = 0; i < nRuns; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pRuns[i].x, expected[i].x);
        EXPECT_EQ(pRuns[i].nFirst, expected[i].nFirst);
        EXPECT_EQ(pRuns[i].nEnd, expected[i].nEnd);
    }
    EngineFree(&pRuns);
}

TEST_F(SystemStrokesTest, ComponentsJoinTheRunsThatTouchInTheirOwnOrTheNextColumn)
{
    AddStaff(100, 20, 100, 1100, 0, 2, false);
    const EngineRect area = GetAllStavesRect();
    std::mt19937 random(9);
    std::uniform_int_distribution<int> row(area.top, area.top + 59), column(area.left, area.left + 79);
    std::uniform_int_distribution<int> size(1, 4);
    for (int k = 0; k < 350; ++k) {
        const int r = row(random), x = column(random);
        FillRect(r, x, r + size(random), x + size(random));
    }
    // One white row between two runs of a column joins them, two rows do not.
    FillRect(area.top + 70, area.left + 100, area.top + 73, area.left + 101);
    FillRect(area.top + 74, area.left + 100, area.top + 77, area.left + 101);
    FillRect(area.top + 79, area.left + 100, area.top + 82, area.left + 101);
    VerticalRun* pRuns = nullptr;
    int nRuns = 0;
    ScanVerticalBlackRuns(&pRuns, &nRuns);
    ASSERT_GT(nRuns, 100);
    // Every pair of runs in one column or in neighbouring ones, tried as the later run against the earlier.
    std::vector<int> parent(static_cast<size_t>(nRuns));
    for (int i = 0; i < nRuns; ++i)
        parent[i] = i;
    std::function<int(int)> find = [&](int i) { return parent[i] == i ? i : parent[i] = find(parent[i]); };
    for (int i = 0; i < nRuns; ++i)
        for (int j = i + 1; j < nRuns; ++j) {
            const VerticalRun& a = pRuns[i];
            const VerticalRun& b = pRuns[j];
            if (b.x == pRuns[0].x || b.x - a.x > 1)
                continue;
            if ((b.nFirst >= a.nFirst && b.nFirst <= a.nEnd + 1) || (b.nEnd >= a.nFirst - 1 && b.nEnd <= a.nEnd) ||
                (b.nFirst <= a.nFirst && b.nEnd >= a.nEnd))
                parent[find(i)] = find(j);
        }
    std::map<int, std::vector<int>> expected; // root -> box left, top, right, bottom
    std::vector<int> order;
    for (int i = 0; i < nRuns; ++i) {
        const int r = find(i);
        const VerticalRun& run = pRuns[i];
        auto it = expected.find(r);
        if (it == expected.end()) {
            expected[r] = {run.x, run.nFirst, run.x, run.nEnd};
            order.push_back(r);
            continue;
        }
        std::vector<int>& box = it->second;
        box = {std::min(box[0], run.x), std::min(box[1], run.nFirst), std::max(box[2], run.x),
               std::max(box[3], run.nEnd)};
    }
    Component* pComps = nullptr;
    int nComps = BuildComponents(pRuns, nRuns, &pComps);
    ASSERT_EQ(nComps, static_cast<int>(order.size()));
    for (int k = 0; k < nComps; ++k) {
        SCOPED_TRACE(k);
        const std::vector<int>& box = expected[order[k]];
        EXPECT_EQ((std::vector<int>{pComps[k].nLeft, pComps[k].nTop, pComps[k].nRight, pComps[k].nBottom}), box);
    }
    FreeComponentArray(&pComps, &nComps);
    EngineFree(&pRuns);
}

TEST_F(SystemStrokesTest, OnlyAStrokeThroughTheWholeSystemIsKept)
{
    AddStaff(100, 20, 100, 1100, 0, 2, true); // lines 100 .. 181
    AddStaff(220, 20, 100, 1100, 0, 2, true); // lines 220 .. 301
    FillRect(100, 200, 302, 203);             // the system's bar line
    FillRect(110, 500, 180, 503);             // a stem in the upper staff
    FillRect(230, 700, 300, 703);             // a stem reaching the lower staff's bottom line
    BuildPieceTables();
    ASSERT_EQ(gPieces.nSystemStrokeNum, 1);
    const SystemStroke& s = gPieces.pSystemStrokes[0];
    EXPECT_EQ(s.nSystem, 0);
    EXPECT_EQ(s.nMark, 1);
    EXPECT_EQ(s.nLeft, 200);
    EXPECT_EQ(s.nRight, 202);
    EXPECT_EQ(s.nTop, 100);
    EXPECT_GE(s.nBottom, 301);
    FreePieceTables();
    EXPECT_EQ(gPieces.pSystemStrokes, nullptr);
}

// A refused allocation anywhere in building the piece tables ends the page, and the release leaves no block
// behind: a speck beside a stem makes the merge paint a joined piece, the bar line gives the system-stroke
// search its stroke.
TEST_F(SystemStrokesTest, ARefusedAllocationWhileBuildingThePiecesLeavesNoBlockBehind)
{
    AddStaff(100, 20, 100, 1100, 0, 2, true);
    AddStaff(220, 20, 100, 1100, 0, 2, true);
    FillRect(100, 200, 302, 203);
    FillRect(110, 500, 180, 503);
    FillRect(150, 503, 152, 505); // touches the stem: merged into it
    const int nBase = GetEngineBlockCount();
    bool bDone = false;
    int nFailures = 0;
    for (int nAllowed = 0; !bDone; ++nAllowed) {
        ASSERT_LT(nAllowed, 500) << "the tables were never built";
        SetEngineAllocFailAfter(nAllowed);
        try {
            BuildPieceTables();
            bDone = true;
        } catch (const OCRException&) {
            ++nFailures;
        }
        SetEngineAllocFailAfter(-1);
        if (bDone) {
            EXPECT_EQ(gPieces.nSystemStrokeNum, 1);
        }
        FreePieceTables();
        EXPECT_EQ(GetEngineBlockCount(), nBase) << "allowed " << nAllowed;
    }
    EXPECT_GT(nFailures, 0);
}

} // namespace
