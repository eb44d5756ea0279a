// The object position registry, the registration of the pruned bar table, and a page of bare
// staves through the driver.

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/StaffSearchPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/BarInfoRegistration.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <vector>

using namespace analysistest;

namespace {

// The object indices of nKind found in the rectangle, sorted.
std::vector<int> Found(int nKind, tagRECT rect)
{
    // The array comes from the engine's allocator, so it is copied and released here with
    // EngineFree. With no hit n is 0 and the copy is an empty range. Sorting makes the expected
    // lists independent of the order in which the search walks the points.
    int* pnOut = nullptr;
    int n = FindObjectsInRect(nKind, &rect, &pnOut);
    std::vector<int> result(pnOut, pnOut + n);
    EngineFree(&pnOut);
    std::sort(result.begin(), result.end());
    return result;
}

// Right and bottom are exclusive, so this covers columns 0 to width - 1 and rows 0 to height - 1.
// It reads the current page size and therefore needs MakePage first.
tagRECT WholePage()
{
    return {0, 0, GetPageWidth(), GetPageHeight()};
}

class ObjectRegistry : public AnalysisTest
{
};

TEST_F(ObjectRegistry, EveryKindIsFoundInARectangleThatHoldsItsPointAndNotOtherwise)
{
    MakePage(500, 400);
    InitLnHeadpts();
    struct Case
    {
        int nKind;
        int nRow;
        int nColumn;
    };
    std::vector<Case> cases;
    // Every kind gets a point of its own, 29 rows and 41 columns from the next. The last, kind 11,
    // lies at row 332 and column 458, still on the 500 x 400 page. The small rectangles below can
    // thus hold one point at most.
    for (int k = 0; k < kRegistryKindCount; ++k)
        cases.push_back({k, 13 + 29 * k, 7 + 41 * k});
    for (const Case& c : cases)
        RegisterObjectPoint(c.nKind, 100 + c.nKind, c.nRow, c.nColumn);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        // A one-pixel rectangle proves that left and top are inclusive. The rectangle names the
        // column first, while RegisterObjectPoint takes the row first.
        tagRECT holds = {c.nColumn, c.nRow, c.nColumn + 1, c.nRow + 1};
        EXPECT_EQ(Found(c.nKind, holds), std::vector<int>{100 + c.nKind});
        // Right and bottom are exclusive.
        EXPECT_TRUE(Found(c.nKind, {c.nColumn - 5, c.nRow - 5, c.nColumn, c.nRow + 5}).empty());
        EXPECT_TRUE(Found(c.nKind, {c.nColumn - 5, c.nRow - 5, c.nColumn + 5, c.nRow}).empty());
        EXPECT_TRUE(Found(c.nKind, {c.nColumn + 1, c.nRow + 1, c.nColumn + 9, c.nRow + 9}).empty());
        // Another kind's point in the same rectangle is not an object of this kind.
        EXPECT_TRUE(Found((c.nKind + 1) % kRegistryKindCount, holds).empty());
    }
}

TEST_F(ObjectRegistry, KindsNameTheTablesOfTheLinkGraph)
{
    // Kinds come in pairs that share a type, so k and k + 1 for even k are two points of the same
    // object. Kinds 6 and 7 both give type 1, for example, and 8 and 9 give type 6.
    const int kTypes[kRegistryKindCount] = {3, 3, 7, 7, 2, 2, 1, 1, 6, 6, 5, 5};
    for (int k = 0; k < kRegistryKindCount; ++k)
        EXPECT_EQ(ObjectTypeOfKind(k), kTypes[k]) << k;
    EXPECT_THROW(ObjectTypeOfKind(12), OCRException);
    EXPECT_THROW(ObjectTypeOfKind(-1), OCRException);
}

TEST_F(ObjectRegistry, PointsOnThePageEdgeAreKeptAndBeyondItDropped)
{
    MakePage(300, 200);
    InitLnHeadpts();
    RegisterObjectPoint(4, 1, 50, 300); // column = page width
    RegisterObjectPoint(4, 2, 50, 299);
    RegisterObjectPoint(4, 3, 200, 10); // row = page height
    RegisterObjectPoint(4, 4, 199, 10);
    EXPECT_EQ(Found(4, WholePage()), (std::vector<int>{2, 4}));
    // The search alone could not show the drop, because WholePage itself excludes column 300 and
    // row 200. The count proves that the two points took no slot. Negative positions are refused
    // with an exception instead of being dropped.
    EXPECT_EQ(gLnHeadpt.nLnHeadptCur, 2);
    EXPECT_THROW(RegisterObjectPoint(4, 5, -1, 10), OCRException);
    EXPECT_THROW(RegisterObjectPoint(4, 5, 10, -1), OCRException);
}

TEST_F(ObjectRegistry, AnObjectWithOneEndRemovedIsFoundThroughTheOtherOnly)
{
    MakePage(300, 300);
    InitLnHeadpts();
    RegisterObjectPoint(6, 3, 40, 100);  // top end
    RegisterObjectPoint(7, 3, 160, 104); // bottom end
    RegisterObjectPoint(6, 5, 40, 200);
    // Removal goes by kind and index together: the other end of object 3 is filed under kind 7 and
    // object 5 has another index, so both must survive.
    UnregisterObjectPoints(6, 3);
    EXPECT_EQ(Found(6, WholePage()), std::vector<int>{5});
    EXPECT_EQ(Found(7, {90, 150, 110, 170}), std::vector<int>{3});
    EXPECT_TRUE(Found(6, {90, 30, 110, 50}).empty());
    UnregisterObjectPoints(6, 3); // already removed: nothing
    UnregisterObjectPoints(8, 9); // never registered: nothing

    // A registration discards the sorted index; the next removal finds the new point too.
    RegisterObjectPoint(6, 4, 60, 60);
    UnregisterObjectPoints(6, 4);
    EXPECT_EQ(Found(6, WholePage()), std::vector<int>{5});
}

TEST_F(ObjectRegistry, AnEmptyRegistryHoldsNoObjects)
{
    MakePage(300, 300);
    EXPECT_TRUE(Found(4, WholePage()).empty()) << "before the registry exists";
    InitLnHeadpts();
    // The pointer starts out as a non-null value that is not dereferenced, so the null check below
    // shows that the search itself cleared it.
    int* pnOut = reinterpret_cast<int*>(this);
    tagRECT rect = WholePage();
    EXPECT_EQ(FindObjectsInRect(4, &rect, &pnOut), 0);
    EXPECT_EQ(pnOut, nullptr);
}

TEST_F(ObjectRegistry, GrowsPastItsFirstBlockKeepingEveryPoint)
{
    MakePage(1000, 1000);
    InitLnHeadpts();
    // The loop runs to kRegistryGrowth inclusive, one point more than the first block holds, which
    // forces exactly one growth. The remainders keep all positions on the page, and since each
    // point has its own index, positions that repeat still count separately.
    for (int i = 0; i <= kRegistryGrowth; ++i)
        RegisterObjectPoint(0, i, (i * 7) % 1000, (i * 13) % 1000);
    EXPECT_EQ(gLnHeadpt.nLnHeadptMax, 2 * kRegistryGrowth);
    EXPECT_EQ(static_cast<int>(Found(0, WholePage()).size()), kRegistryGrowth + 1);
}

TEST_F(ObjectRegistry, AFailedGrowthEndsThePageAndLeavesNothingBehind)
{
    MakePage(1000, 1000);
    InitLnHeadpts();
    for (int i = 0; i < kRegistryGrowth; ++i)
        RegisterObjectPoint(0, i, i % 1000, i % 997);
    // The block is exactly full and no further allocation may succeed, so the next registration
    // has to grow and fails. The count must not include the point that found no room.
    SetEngineAllocFailAfter(0);
    EXPECT_THROW(RegisterObjectPoint(0, kRegistryGrowth, 5, 5), OCRException);
    EXPECT_EQ(gLnHeadpt.nLnHeadptCur, kRegistryGrowth);
}

// Bar pruning -----------------------------------------------------------------------------------

class BarPruning : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(800, 400);
        AddStaff(100, 20, 50, 750, 0);
        AddStaff(250, 20, 50, 750, 0);
        InitLnHeadpts();
    }
    void SetBars(const std::vector<BarInfo>& bars)
    {
        FreeBarInfos();
        // The extra byte keeps the request above zero for an empty list. A failed ASSERT leaves
        // just this helper, not the calling test.
        ASSERT_EQ(EngineAlloc(&gpBarInfos, static_cast<int>(bars.size() * sizeof(BarInfo)) + 1), 1);
        std::copy(bars.begin(), bars.end(), gpBarInfos);
        gnBarInfosCount = static_cast<int>(bars.size());
    }
    // One round of stage 30 after the pairing.
    static bool Round()
    {
        // Halving must precede marking, as a linked bar is judged by its halved cost. Compaction
        // comes last because it removes what was marked and renumbers the rest. The result tells
        // whether another round is due.
        HalveLinkedBarCosts();
        bool bAny = MarkCostlyBars();
        CompactBarInfos();
        return bAny;
    }
};

TEST_F(BarPruning, CostsAboveTheLimitGoAndLinkedBarsAreHalvedFirst)
{
    //        staff left right above below link cost rejected
    SetBars({{0, 300, 303, 0, 0, -1, 1024, 0},
             {0, 400, 403, 0, 0, -1, 1025, 0},
             {0, 500, 503, 0, 1, -1, 2000, 0},
             {1, 500, 503, 1, 0, -1, 2049, 0}});
    // The limit is 1024 inclusive: 1024 stays and 1025 goes. The linked bars drop from 2000 to
    // 1000 and from 2049 to 1024 by integer division. Marking first would have removed them too
    // and left a single bar.
    EXPECT_TRUE(Round());
    ASSERT_EQ(gnBarInfosCount, 3);
    EXPECT_EQ(gpBarInfos[0].nCost, 1024);
    EXPECT_EQ(gpBarInfos[0].nLeft, 300);
    EXPECT_EQ(gpBarInfos[1].nCost, 1000);
    EXPECT_EQ(gpBarInfos[2].nCost, 1024) << "2049 halved";
    EXPECT_EQ(gpBarInfos[2].nStaff, 1);
    // The next round halves the linked bars again, and now nothing is marked.
    EXPECT_FALSE(Round());
    ASSERT_EQ(gnBarInfosCount, 3);
    EXPECT_EQ(gpBarInfos[1].nCost, 500);

    // Registration follows the pruning, since the registry stores table indices and compaction
    // shifts them: the bar at column 500 of the first staff moved from 2 to 1.
    RegisterBarInfos();
    EXPECT_EQ(Found(8, WholePage()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Found(9, WholePage()), (std::vector<int>{0, 1, 2}));
    // The ends lie on the staff's top and bottom line at the bar's middle column.
    EXPECT_EQ(Found(8, {301, 100, 302, 102}), std::vector<int>{0});
    // The middle column is (300 + 303) / 2 = 301, and the bottom line lies at 100 + 4 * 20 = 180.
    EXPECT_EQ(Found(9, {301, 180, 302, 182}), std::vector<int>{0});
    UnregisterBarInfo(0);
    EXPECT_EQ(Found(8, WholePage()), (std::vector<int>{1, 2}));
}

TEST_F(BarPruning, AnEmptyBarTableEndsTheRoundsAndRegistersNothing)
{
    // No bar was set, so nothing is marked and the false result stops a caller that repeats rounds
    // while bars are being marked.
    EXPECT_FALSE(Round());
    RegisterBarInfos();
    EXPECT_EQ(gLnHeadpt.nLnHeadptCur, 0);
}

// A page of bare staves through the driver ------------------------------------------------------

class BareStaves : public stafftest::StaffSearchTest
{
};

TEST_F(BareStaves, EndWithTheirStavesAndNoSymbols)
{
    stafftest::DrawnPage page(1400, 1000);
    for (int s = 0; s < 4; ++s)
        page.Staff(150.0 + 200.0 * s, 20, 150, 1250, 2);
    ASSERT_EQ(Run(page), nullptr);
    EXPECT_EQ(GetStaffCount(), 4);
    EXPECT_EQ(GetLedgerCount(), 0);
    // Each bar contributes two points, its top and bottom end. Equality therefore shows that no
    // other object was registered, whatever number of bars the page yields.
    EXPECT_EQ(gLnHeadpt.nLnHeadptCur, 2 * gnBarInfosCount);
    tagRECT page1 = {0, 0, GetPageWidth(), GetPageHeight()};
    int* pnOut = nullptr;
    EXPECT_EQ(FindObjectsInRect(4, &page1, &pnOut), 0);
    EngineFree(&pnOut);
}

} // namespace
