#include "recognition/engine/links/SpatialGrid.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Centres of the test items as (row, column).
std::vector<CMPoint> gCenters;

CMPoint TestCenter(int nItem)
{
    return gCenters[nItem];
}

class SpatialGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCenters.clear();
        m_nBlocks = GetEngineBlockCount();
    }
    void TearDown() override
    {
        SetEngineAllocFailAfter(-1);
        FreeSegGrid(&m_pGrid);
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }

    int AddItem(int nRow, int nColumn)
    {
        gCenters.push_back(CMPoint(nRow, nColumn));
        int nItem = static_cast<int>(gCenters.size()) - 1;
        AddToSegGrid(m_pGrid, nItem);
        return nItem;
    }

    std::vector<int> Query(tagRECT rect, int nMax = 100)
    {
        std::vector<int> out(nMax);
        int n = QuerySegGrid(m_pGrid, &rect, out.data(), nMax);
        out.resize(n > nMax ? nMax : n);
        return out;
    }

    // A 64 x 64 page with 16-pixel cells and five items spread over four cells.
    void MakeFiveItems()
    {
        CreateSegGrid(&m_pGrid, TestCenter, 16, 16, 64, 64);
        AddItem(5, 5);   // 0: column cell 0, row cell 0
        AddItem(20, 5);  // 1: column cell 0, row cell 1
        AddItem(6, 7);   // 2: column cell 0, row cell 0, after item 0
        AddItem(5, 40);  // 3: column cell 2, row cell 0
        AddItem(40, 20); // 4: column cell 1, row cell 2
    }

    SEGGRID* m_pGrid = nullptr;
    int m_nBlocks = 0;
};

} // namespace

TEST_F(SpatialGrid, BitsForRoundsDownByAThirdBeforeThePowerOfTwo)
{
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1},  {3, 2},  {4, 2},  {5, 2},   {6, 2},
                            {7, 3}, {8, 3}, {12, 3}, {13, 4}, {32, 5}, {100, 7}, {1000, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(SegGridBitsFor(c[0]), c[1]) << c[0];
}

TEST_F(SpatialGrid, CreateLaysOutCellsAndEmptyHeads)
{
    struct Case
    {
        int nCellWidth, nCellHeight, nWidth, nHeight;
        int nHoriBits, nVertBits, nHoriCount, nVertCount;
    };
    const Case cases[] = {
        {32, 8, 100, 50, 5, 3, 4, 7},
        // Narrower or lower than one cell: about half the page side, rounded the same way.
        {32, 32, 10, 1, 2, 0, 3, 1},
        {4, 32, 4, 40, 2, 5, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWidth);
        CreateSegGrid(&m_pGrid, TestCenter, c.nCellWidth, c.nCellHeight, c.nWidth, c.nHeight);
        ASSERT_NE(m_pGrid, nullptr);
        EXPECT_EQ(m_pGrid->m_nSegWidth, c.nWidth);
        EXPECT_EQ(m_pGrid->m_nSegHeight, c.nHeight);
        EXPECT_EQ(m_pGrid->m_nHoriSegBits, c.nHoriBits);
        EXPECT_EQ(m_pGrid->m_nVertSegBits, c.nVertBits);
        EXPECT_EQ(m_pGrid->m_nHoriSegCount, c.nHoriCount);
        EXPECT_EQ(m_pGrid->m_nVertSegCount, c.nVertCount);
        int nCells = c.nHoriCount * c.nVertCount;
        EXPECT_EQ(m_pGrid->m_nCurrentSegCount, nCells);
        EXPECT_EQ(m_pGrid->m_nAllocatedSegCount, nCells);
        for (int k = 0; k < nCells; ++k) {
            EXPECT_EQ(m_pGrid->m_pstEntries[k].nValue, kSegEmptyHead);
            EXPECT_EQ(m_pGrid->m_pstEntries[k].nNext, -1);
        }
        FreeSegGrid(&m_pGrid);
        EXPECT_EQ(m_pGrid, nullptr);
    }
}

TEST_F(SpatialGrid, CreateRefusesBadArgumentsAndAnExistingGrid)
{
    const int bad[][4] = {{0, 8, 10, 10}, {8, 0, 10, 10}, {8, 8, 0, 10}, {8, 8, 10, -1}};
    for (const auto& b : bad) {
        EXPECT_THROW(CreateSegGrid(&m_pGrid, TestCenter, b[0], b[1], b[2], b[3]), OCRException);
        EXPECT_EQ(m_pGrid, nullptr);
    }
    CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 10, 10);
    SEGGRID* pFirst = m_pGrid;
    EXPECT_THROW(CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 10, 10), OCRException);
    EXPECT_EQ(m_pGrid, pFirst);
}

TEST_F(SpatialGrid, FailedAllocationLeavesNoGridAndNoBlock)
{
    for (int nAllowed = 0; nAllowed < 3; ++nAllowed) {
        SetEngineAllocFailAfter(nAllowed);
        EXPECT_THROW(CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 100, 100), EngineMemoryError);
        EXPECT_EQ(m_pGrid, nullptr);
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }
    SetEngineAllocFailAfter(-1);
    // A grid whose cell array cannot be addressed in an int is refused the same way.
    EXPECT_THROW(CreateSegGrid(&m_pGrid, TestCenter, 1, 1, 100000, 100000), EngineMemoryError);
    EXPECT_EQ(m_pGrid, nullptr);
}

TEST_F(SpatialGrid, QueryGoesByColumnCellThenRowCellNewestFirst)
{
    MakeFiveItems();
    EXPECT_EQ(Query({0, 0, 64, 64}), (std::vector<int>{2, 0, 1, 4, 3}));
    // Right and bottom are exclusive: item 2 lies on row 6, item 0 on column 5.
    EXPECT_EQ(Query({0, 0, 8, 6}), (std::vector<int>{0}));
    EXPECT_EQ(Query({0, 0, 5, 64}), (std::vector<int>{}));
    EXPECT_EQ(Query({5, 5, 41, 41}), (std::vector<int>{2, 0, 1, 4, 3}));
    EXPECT_EQ(Query({16, 0, 64, 64}), (std::vector<int>{4, 3}));
}

TEST_F(SpatialGrid, TallColumnsOfCellsKeepTheOrderAcrossTheirUsedWords)
{
    // 8-pixel cells on a page 2,000 rows high: each column of cells spans four words of used bits, and
    // rectangles that start and end inside a word, on a word's first or last cell, or cross several words must
    // give the order of a walk over every cell, also once some cells are emptied again.
    CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 40, 2000);
    for (int i = 0; i < 300; ++i)
        AddItem((i * 397) % 2000, (i * 11) % 40);
    std::vector<int> registered(gCenters.size(), 1);
    for (int i = 0; i < 300; i += 4) {
        RemoveFromSegGrid(m_pGrid, i);
        registered[static_cast<size_t>(i)] = 0;
    }
    const tagRECT rects[] = {{0, 0, 40, 2000}, {3, 500, 30, 520},   {0, 504, 40, 512},
                             {0, 511, 40, 513}, {9, 100, 17, 1900}, {0, 1535, 40, 1537}};
    for (const tagRECT& rect : rects) {
        // Column cell, row cell, then the later registration first.
        std::vector<int> expected;
        for (size_t k = 0; k < gCenters.size(); ++k)
            if (registered[k] && gCenters[k].y() >= rect.left && gCenters[k].y() < rect.right &&
                gCenters[k].x() >= rect.top && gCenters[k].x() < rect.bottom)
                expected.push_back(static_cast<int>(k));
        std::sort(expected.begin(), expected.end(), [](int a, int b) {
            const int nColumnA = gCenters[a].y() / 8, nColumnB = gCenters[b].y() / 8;
            if (nColumnA != nColumnB)
                return nColumnA < nColumnB;
            const int nRowA = gCenters[a].x() / 8, nRowB = gCenters[b].x() / 8;
            if (nRowA != nRowB)
                return nRowA < nRowB;
            return a > b;
        });
        EXPECT_EQ(Query(rect, 400), expected) << "rectangle " << rect.left << "," << rect.top;
    }
}

TEST_F(SpatialGrid, QueryStopsAtMaxPlusOneWhenAnotherEntryIsDue)
{
    MakeFiveItems();
    std::vector<int> out(2);
    tagRECT all = {0, 0, 64, 64};
    EXPECT_EQ(QuerySegGrid(m_pGrid, &all, out.data(), 2), 3);
    EXPECT_EQ(out, (std::vector<int>{2, 0}));

    // The next entry counts even when it lies outside the rectangle.
    AddItem(1, 1); // 5: newest in cell (0, 0), ahead of items 2 and 0
    tagRECT corner = {0, 0, 3, 3};
    EXPECT_EQ(QuerySegGrid(m_pGrid, &corner, out.data(), 1), 2);
    EXPECT_EQ(out[0], 5);
    // Exactly max items and no further entry in the visited cells: no overflow.
    tagRECT lower = {0, 16, 64, 64};
    EXPECT_EQ(QuerySegGrid(m_pGrid, &lower, out.data(), 2), 2);
    EXPECT_EQ(out, (std::vector<int>{1, 4}));
}

TEST_F(SpatialGrid, FarOutRectanglesYieldNothingOthersAreClamped)
{
    CreateSegGrid(&m_pGrid, TestCenter, 16, 16, 100, 50);
    AddItem(0, 0);
    AddItem(49, 99);
    struct Case
    {
        tagRECT rect;
        int nFound;
    };
    const Case cases[] = {
        {{-1001, 0, 10, 10}, 0}, {{-1000, 0, 10, 10}, 1}, {{0, -1001, 10, 10}, 0},   {{0, -1000, 10, 10}, 1},
        {{0, 0, 2601, 50}, 0},   {{0, 0, 2600, 50}, 2},   {{0, 0, 100, 1051}, 0},    {{0, 0, 100, 1050}, 2},
        {{10, 0, 10, 50}, 0},    {{0, 20, 100, 20}, 0},   {{-50, -50, -10, -10}, 0}, {{150, 60, 300, 90}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
        EXPECT_EQ(Query(c.rect).size(), static_cast<size_t>(c.nFound));
    }
    tagRECT rect = {-5, -7, 200, 300};
    int out[4];
    EXPECT_EQ(QuerySegGrid(m_pGrid, &rect, out, 4), 2);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 50);
}

TEST_F(SpatialGrid, RemoveUnlinksOneEntryAndNeverReusesIt)
{
    MakeFiveItems();
    int nEntries = m_pGrid->m_nCurrentSegCount;
    RemoveFromSegGrid(m_pGrid, 0);
    EXPECT_EQ(Query({0, 0, 64, 64}), (std::vector<int>{2, 1, 4, 3}));
    // Absent items: removed already, or never added to this cell.
    RemoveFromSegGrid(m_pGrid, 0);
    gCenters.push_back(CMPoint(50, 50));
    RemoveFromSegGrid(m_pGrid, 5);
    EXPECT_EQ(Query({0, 0, 64, 64}), (std::vector<int>{2, 1, 4, 3}));
    EXPECT_EQ(m_pGrid->m_nCurrentSegCount, nEntries);

    // Registered again at a new centre, the item takes a fresh entry.
    gCenters[0] = CMPoint(60, 60);
    AddToSegGrid(m_pGrid, 0);
    EXPECT_EQ(m_pGrid->m_nCurrentSegCount, nEntries + 1);
    EXPECT_EQ(Query({0, 0, 64, 64}), (std::vector<int>{2, 1, 4, 3, 0}));

    // A twice-registered item is unlinked one entry at a time.
    AddToSegGrid(m_pGrid, 0);
    EXPECT_EQ(Query({48, 48, 64, 64}), (std::vector<int>{0, 0}));
    RemoveFromSegGrid(m_pGrid, 0);
    EXPECT_EQ(Query({48, 48, 64, 64}), (std::vector<int>{0}));
}

TEST_F(SpatialGrid, CellsEmptiedAndFilledAgainAnswerLikeAFullScan)
{
    // Items crowd a few cells and leave others empty; cells are emptied one entry at a time, some items
    // come back, and every query must still find exactly the registered items in its rectangle.
    CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 64, 64);
    for (int i = 0; i < 60; ++i)
        AddItem((i * 13) % 24, (i * 29) % 64);
    std::vector<int> registered(gCenters.size(), 1);
    const tagRECT rects[] = {{0, 0, 64, 64}, {0, 0, 8, 8}, {5, 3, 37, 20}, {40, 0, 64, 30}, {16, 16, 17, 17}};
    auto check = [&](int nStep) {
        for (const tagRECT& rect : rects) {
            std::vector<int> expected;
            for (size_t k = 0; k < gCenters.size(); ++k)
                for (int n = 0; n < registered[k]; ++n)
                    if (gCenters[k].y() >= rect.left && gCenters[k].y() < rect.right &&
                        gCenters[k].x() >= rect.top && gCenters[k].x() < rect.bottom)
                        expected.push_back(static_cast<int>(k));
            std::vector<int> found = Query(rect, 200);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "step " << nStep << ", rectangle " << rect.left << "," << rect.top;
        }
    };
    check(0);
    for (int i = 0; i < 60; ++i) {
        const int nItem = (i * 37) % 60;
        RemoveFromSegGrid(m_pGrid, nItem);
        registered[static_cast<size_t>(nItem)] = 0;
        if (i % 3 == 0) {
            const int nBack = (i * 7) % 60;
            if (!registered[static_cast<size_t>(nBack)]) {
                AddToSegGrid(m_pGrid, nBack);
                registered[static_cast<size_t>(nBack)] = 1;
            }
        }
        check(i + 1);
    }
}

TEST_F(SpatialGrid, RelinkAnswersAsARemovalAndAFreshRegistration)
{
    // Item 0 is last in its cell's list; after a relink it must come first, as after Remove and Add. One
    // grid takes the relinks, a twin the removals and registrations, and their queries must agree.
    MakeFiveItems();
    SEGGRID* pTwin = nullptr;
    CreateSegGrid(&pTwin, TestCenter, 16, 16, 64, 64);
    AddAllToSegGrid(pTwin, 5);
    const int nEntries = m_pGrid->m_nCurrentSegCount;
    const struct
    {
        int nItem;
        CMPoint moveTo; // (-1, -1): the centre stays
    } steps[] = {{0, CMPoint(-1, -1)}, {2, CMPoint(-1, -1)}, {3, CMPoint(-1, -1)}, {1, CMPoint(50, 9)},
                 {0, CMPoint(-1, -1)}, {4, CMPoint(41, 20)}};
    int nFresh = 0;
    for (const auto& step : steps) {
        const int nEntry = UnlinkFromSegGrid(m_pGrid, step.nItem);
        ASSERT_GE(nEntry, 0);
        RemoveFromSegGrid(pTwin, step.nItem);
        if (step.moveTo.x() >= 0) {
            gCenters[static_cast<size_t>(step.nItem)] = step.moveTo;
            ++nFresh;
        }
        RelinkInSegGrid(m_pGrid, step.nItem, nEntry);
        AddToSegGrid(pTwin, step.nItem);
        for (const tagRECT& rect : {tagRECT{0, 0, 64, 64}, tagRECT{0, 0, 16, 16}, tagRECT{0, 16, 32, 64}}) {
            tagRECT copy = rect;
            std::vector<int> twin(10);
            twin.resize(static_cast<size_t>(QuerySegGrid(pTwin, &copy, twin.data(), 10)));
            EXPECT_EQ(Query(rect), twin) << "item " << step.nItem;
        }
    }
    // Only the moved centres took new entries.
    EXPECT_EQ(m_pGrid->m_nCurrentSegCount, nEntries + nFresh);
    // An item that was not registered gives no entry, and relinking that registers it afresh.
    gCenters.push_back(CMPoint(30, 30));
    EXPECT_EQ(UnlinkFromSegGrid(m_pGrid, 5), -1);
    RelinkInSegGrid(m_pGrid, 5, -1);
    EXPECT_EQ(Query({16, 16, 32, 32}), (std::vector<int>{5}));
    FreeSegGrid(&pTwin);
}

TEST_F(SpatialGrid, EntriesGrowByTenThousandThenDouble)
{
    CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 8, 8);
    ASSERT_EQ(m_pGrid->m_nAllocatedSegCount, 1);
    AddItem(3, 3);
    EXPECT_EQ(m_pGrid->m_nAllocatedSegCount, 1 + 10000);
    for (int i = 1; i < 10001; ++i)
        AddItem(i % 8, (i / 8) % 8);
    EXPECT_EQ(m_pGrid->m_nCurrentSegCount, 1 + 10001);
    EXPECT_EQ(m_pGrid->m_nAllocatedSegCount, 1 + 20000);
    for (int i = 10001; i < 20001; ++i)
        AddItem(i % 8, (i / 8) % 8);
    EXPECT_EQ(m_pGrid->m_nCurrentSegCount, 1 + 20001);
    EXPECT_EQ(m_pGrid->m_nAllocatedSegCount, 1 + 40000);
    // The moves keep every entry and the newest-first order of the cell.
    std::vector<int> found = Query({0, 0, 8, 8}, 40000);
    ASSERT_EQ(found.size(), 20001u);
    for (int k = 0; k < 20001; ++k)
        ASSERT_EQ(found[k], 20000 - k);

    // Also AddAllToSegGrid registers items 0 .. n - 1 in order.
    FreeSegGrid(&m_pGrid);
    CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 8, 8);
    AddAllToSegGrid(m_pGrid, 3);
    EXPECT_EQ(Query({0, 0, 8, 8}, 10), (std::vector<int>{2, 1, 0}));
}

TEST_F(SpatialGrid, ReservedRoomKeepsTheEntriesAndTakesTheRegistrationsWithoutGrowing)
{
    CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 16, 16);
    const int nCells = m_pGrid->m_nAllocatedSegCount;
    AddItem(3, 3);
    AddItem(12, 3);
    const int nGrown = m_pGrid->m_nAllocatedSegCount;
    ReserveSegGrid(m_pGrid, nGrown - 1); // less than there is: nothing changes
    EXPECT_EQ(m_pGrid->m_nAllocatedSegCount, nGrown);
    ReserveSegGrid(m_pGrid, nGrown + 50000);
    EXPECT_EQ(m_pGrid->m_nAllocatedSegCount, nGrown + 50000);
    EXPECT_EQ(m_pGrid->m_nCurrentSegCount, nCells + 2);
    EXPECT_EQ(Query({0, 0, 16, 16}), (std::vector<int>{0, 1}));
    for (int i = 2; i < nGrown + 50000 - nCells; ++i)
        AddItem(i % 16, 8);
    EXPECT_EQ(m_pGrid->m_nAllocatedSegCount, nGrown + 50000);
    EXPECT_EQ(m_pGrid->m_nCurrentSegCount, nGrown + 50000);
}

TEST_F(SpatialGrid, CentresOutsideTheGridAreRefused)
{
    CreateSegGrid(&m_pGrid, TestCenter, 8, 8, 20, 10);
    const CMPoint outside[] = {CMPoint(0, 20), CMPoint(10, 0), CMPoint(-1, 0), CMPoint(0, -1)};
    for (const CMPoint& pt : outside) {
        gCenters.assign(1, pt);
        EXPECT_THROW(AddToSegGrid(m_pGrid, 0), OCRException);
        EXPECT_THROW(RemoveFromSegGrid(m_pGrid, 0), OCRException);
    }
    EXPECT_THROW(AddToSegGrid(nullptr, 0), OCRException);
    int out[1];
    tagRECT rect = {0, 0, 5, 5};
    EXPECT_THROW(QuerySegGrid(nullptr, &rect, out, 1), OCRException);
    EXPECT_THROW(QuerySegGrid(m_pGrid, &rect, nullptr, 1), OCRException);
    EXPECT_THROW(QuerySegGrid(m_pGrid, &rect, out, 0), OCRException);
}
