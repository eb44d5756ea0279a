#include "recognition/engine/links/LinkPool.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/links/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

// A point record; nValue is the order key of the compare tests.
struct TestPoint
{
    int nRow;
    int nColumn;
    int nValue;
};

TestPoint* PointOf(const BLLINK* pNode)
{
    return static_cast<TestPoint*>(pNode->pRecord);
}

int NodeNumber(const BLLINK* pNode)
{
    return static_cast<int>(pNode - gpstBLLinks);
}

std::vector<std::pair<int, int>> gMerges; // (survivor, absorbed) in join order
int gnSearchReach = 1000;                 // columns a chain looks beyond its own extent
int gnConstantDistance = 5;

CMPoint HeadCenter(BLLINK* pNode)
{
    return CMPoint(PointOf(pNode)->nRow, PointOf(pNode)->nColumn);
}

int RecordMerge(BLLINK* pA, BLLINK* pB)
{
    gMerges.emplace_back(NodeNumber(pA), NodeNumber(pB));
    return 0;
}

// Single linkage: the closest pair of members of the two chains, in city-block pixels.
int SingleLinkDistance(BLLINK* pA, BLLINK* pB)
{
    int nBest = kBLLinkNever;
    for (BLLINK* a = pA; a; a = a->pNext)
        for (BLLINK* b = pB; b; b = b->pNext) {
            int d = std::abs(PointOf(a)->nRow - PointOf(b)->nRow) +
                    std::abs(PointOf(a)->nColumn - PointOf(b)->nColumn);
            nBest = std::min(nBest, d);
        }
    return nBest;
}

// The chain's bounding box widened by gnSearchReach on every side.
void ReachRect(tagRECT* pRect, BLLINK* pNode)
{
    int nLeft = PointOf(pNode)->nColumn, nRight = nLeft, nTop = PointOf(pNode)->nRow, nBottom = nTop;
    for (BLLINK* p = pNode; p; p = p->pNext) {
        nLeft = std::min(nLeft, PointOf(p)->nColumn);
        nRight = std::max(nRight, PointOf(p)->nColumn);
        nTop = std::min(nTop, PointOf(p)->nRow);
        nBottom = std::max(nBottom, PointOf(p)->nRow);
    }
    *pRect = {nLeft - gnSearchReach, nTop - gnSearchReach, nRight + gnSearchReach + 1,
              nBottom + gnSearchReach + 1};
}

void WholePageRect(tagRECT* pRect, BLLINK*)
{
    *pRect = {0, 0, 1000, 1000};
}

int ConstantDistance(BLLINK*, BLLINK*)
{
    return gnConstantDistance;
}

// Offers a pair only when the first records are in order, as the contract with an order asks.
int OrderedDistance(BLLINK* pA, BLLINK* pB)
{
    return PointOf(pA)->nValue <= PointOf(pB)->nValue ? 1 : kBLLinkNever;
}

int CompareValues(void* pA, void* pB)
{
    return static_cast<TestPoint*>(pA)->nValue - static_cast<TestPoint*>(pB)->nValue;
}

std::vector<int> ChainOf(const BLLINK* pHead)
{
    std::vector<int> chain;
    for (const BLLINK* p = pHead; p; p = p->pNext)
        chain.push_back(NodeNumber(p));
    return chain;
}

std::vector<int> LiveNodes()
{
    std::vector<int> live(gnBLLinkTotal + 1);
    live.resize(ListLiveBLLinks(live.data()));
    return live;
}

// Every live node's chain must end at its tail.
void ExpectTailsAtChainEnds()
{
    for (int n : LiveNodes()) {
        const BLLINK* p = &gpstBLLinks[n];
        while (p->pNext)
            p = p->pNext;
        EXPECT_EQ(p, gpstBLLinks[n].pTail) << n;
    }
}

// Partition of the points as labels (smallest member index of each part).
std::vector<int> ClusterLabels(int nPoints)
{
    std::vector<int> label(nPoints, -1);
    for (int n : LiveNodes()) {
        std::vector<int> chain = ChainOf(&gpstBLLinks[n]);
        int nSmallest = *std::min_element(chain.begin(), chain.end());
        for (int m : chain) {
            EXPECT_EQ(label[m], -1) << "node " << m << " in two clusters";
            label[m] = nSmallest;
        }
    }
    return label;
}

// Connected components of the graph whose edges join points closer than nLimit.
std::vector<int> ReferenceLabels(const std::vector<TestPoint>& points, int nLimit)
{
    int n = static_cast<int>(points.size());
    std::vector<int> parent(n);
    for (int i = 0; i < n; ++i)
        parent[i] = i;
    std::function<int(int)> find = [&](int i) { return parent[i] == i ? i : parent[i] = find(parent[i]); };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            int d =
                std::abs(points[i].nRow - points[j].nRow) + std::abs(points[i].nColumn - points[j].nColumn);
            if (d < nLimit)
                parent[std::max(find(i), find(j))] = std::min(find(i), find(j));
        }
    std::vector<int> label(n);
    for (int i = 0; i < n; ++i)
        label[i] = find(i);
    // Roots are the smallest members because the smaller root always wins.
    return label;
}

class LinkPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeBLLinks();
        gMerges.clear();
        gnSearchReach = 1000;
        gnConstantDistance = 5;
        m_nBlocks = GetEngineBlockCount();
    }
    void TearDown() override
    {
        SetEngineAllocFailAfter(-1);
        FreeBLLinks();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }

    // Starts a pool of caller-owned point records.
    void StartPool(std::vector<TestPoint>& points)
    {
        InitBLLinks();
        for (TestPoint& p : points)
            AddBLLink(&p);
    }

    int MergeSingleLinkage(int nLimit)
    {
        return MergeBLLinks(SingleLinkDistance, RecordMerge, HeadCenter, ReachRect, nullptr, 8, 8, nLimit);
    }

    int m_nBlocks = 0;
};

} // namespace

TEST_F(LinkPool, EmptyPoolMakesAOnePixelGridAndJoinsNothing)
{
    InitBLLinks();
    EXPECT_EQ(MergeSingleLinkage(100), kBLLinkNever);
    EXPECT_EQ(gnBLLinkNum, 0);
    EXPECT_EQ(CountBLLinks(), 0);
    ASSERT_NE(gpstSegments, nullptr);
    EXPECT_EQ(gpstSegments->m_nSegWidth, 1);
    EXPECT_EQ(gpstSegments->m_nSegHeight, 1);
    EXPECT_EQ(gnPqHeapSize, 0);
    EXPECT_TRUE(gMerges.empty());
    EXPECT_EQ(gppBLLinkPool, nullptr);
}

TEST_F(LinkPool, OnlyDistancesBelowTheLimitAreJoined)
{
    struct Case
    {
        int nLimit;
        int nClusters;
        int nLeft; // what RunBLLinkMerge reports as the smallest distance still queued
    };
    // Two points 5 pixels apart.
    const Case cases[] = {{5, 2, 5}, {6, 1, kBLLinkNever}, {1, 2, 5}, {kBLLinkNever, 1, kBLLinkNever}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLimit);
        std::vector<TestPoint> points = {{10, 10, 0}, {12, 13, 0}};
        gMerges.clear();
        StartPool(points);
        EXPECT_EQ(MergeSingleLinkage(c.nLimit), c.nLeft);
        EXPECT_EQ(gnBLLinkNum, c.nClusters);
        EXPECT_EQ(CountBLLinks(), c.nClusters);
        EXPECT_EQ(gMerges.size(), static_cast<size_t>(2 - c.nClusters));
        FreeBLLinks();
    }
}

TEST_F(LinkPool, ClustersMatchSingleLinkageComponents)
{
    for (unsigned nSeed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<int> coordinate(0, 99);
        std::vector<TestPoint> points(70);
        for (TestPoint& p : points)
            p = {coordinate(random), coordinate(random), 0};
        for (int nLimit : {3, 7, 12, 25}) {
            SCOPED_TRACE(testing::Message() << "seed " << nSeed << " limit " << nLimit);
            gMerges.clear();
            StartPool(points);
            MergeSingleLinkage(nLimit);
            std::vector<int> expected = ReferenceLabels(points, nLimit);
            EXPECT_EQ(ClusterLabels(70), expected);
            int nComponents = 0;
            for (int i = 0; i < 70; ++i)
                nComponents += expected[i] == i;
            EXPECT_EQ(gnBLLinkNum, nComponents);
            EXPECT_EQ(static_cast<int>(gMerges.size()), 70 - nComponents);
            ExpectTailsAtChainEnds();
            FreeBLLinks();
        }
    }
}

namespace {

// Vertical runs chained column by column, as the staff search links line fragments: a chain looks
// for a run starting in the next column whose top and bottom are close to its last run's.
struct TestRun
{
    int nColumn;
    int nTop;
    int nBottom;
};

TestRun* RunOf(const BLLINK* pNode)
{
    return static_cast<TestRun*>(pNode->pRecord);
}

int RunDistance(BLLINK* pA, BLLINK* pB)
{
    const TestRun* p = RunOf(pA->pTail);
    const TestRun* q = RunOf(pB);
    if (q->nColumn != p->nColumn + 1)
        return kBLLinkNever;
    return std::abs(p->nTop - q->nTop) + std::abs(p->nBottom - q->nBottom);
}

CMPoint RunPosition(BLLINK* pNode)
{
    return CMPoint(RunOf(pNode)->nTop, RunOf(pNode)->nColumn);
}

void RunSearchRect(tagRECT* pRect, BLLINK* pNode)
{
    const TestRun* p = RunOf(pNode->pTail);
    *pRect = {p->nColumn + 1, p->nTop - 8, p->nColumn + 3, p->nTop + 9};
}

int JoinOnly(BLLINK*, BLLINK*)
{
    return 0;
}

} // namespace

TEST_F(LinkPool, RunsChainColumnByColumn)
{
    std::vector<TestRun> runs = {
        {0, 10, 11}, {1, 10, 11}, {2, 11, 12}, {3, 10, 11}, {4, 10, 11}, {5, 11, 11}, // 0-5: one line
        {6, 14, 15},                                                                  // 6: jumps 8, too far
        {2, 30, 31}, {3, 30, 32}, {4, 31, 33},                                        // 7-9: a second line
        {9, 10, 11},                                                                  // 10: a gap of columns
    };
    InitBLLinks();
    for (TestRun& r : runs)
        AddBLLink(&r);
    MergeBLLinks(RunDistance, JoinOnly, RunPosition, RunSearchRect, nullptr, 4, 32, 4);
    EXPECT_EQ(LiveNodes(), (std::vector<int>{0, 6, 7, 10}));
    EXPECT_EQ(ChainOf(&gpstBLLinks[0]), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ChainOf(&gpstBLLinks[7]), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(CountChainRecords(&gpstBLLinks[0]), 6);
    EXPECT_EQ(CountChainRecords(&gpstBLLinks[6]), 1);
    EXPECT_EQ(CountChainRecords(&gpstBLLinks[8]), 2); // from inside a chain: to its end
    ExpectTailsAtChainEnds();
}

TEST_F(LinkPool, TiesGoToTheFirstCandidateAndTheLaterQueuedNode)
{
    // Three nodes on one spot, all 5 apart. The grid offers the newest first, so nodes 0 and 1 pick
    // node 2 and node 2 picks node 1; in the heap each later node rises above its equal parent.
    std::vector<TestPoint> points = {{4, 4, 0}, {4, 4, 0}, {4, 4, 0}};
    StartPool(points);
    PrepareBLLinkMerge(ConstantDistance, HeadCenter, WholePageRect, 8, 8);
    EXPECT_EQ(gpstContNbrs[0].nNearest, 2);
    EXPECT_EQ(gpstContNbrs[1].nNearest, 2);
    EXPECT_EQ(gpstContNbrs[2].nNearest, 1);
    EXPECT_EQ(gnPqHeapSize, 3);
    EXPECT_EQ((std::vector<int>{gpnPqArray[1], gpnPqArray[2], gpnPqArray[3]}), (std::vector<int>{2, 0, 1}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gpnPqArray[gpnPqHeapPos[i]], i);
    EXPECT_EQ(gppBLLinkPool, nullptr);

    EXPECT_EQ(RunBLLinkMerge(ConstantDistance, RecordMerge, WholePageRect, nullptr, 6), kBLLinkNever);
    EXPECT_EQ(gMerges, (std::vector<std::pair<int, int>>{{2, 1}, {0, 2}}));
    EXPECT_EQ(LiveNodes(), (std::vector<int>{0}));
    EXPECT_EQ(ChainOf(&gpstBLLinks[0]), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(gpstBLLinks[0].pTail, &gpstBLLinks[1]);
}

TEST_F(LinkPool, AnOrderKeepsEveryChainSorted)
{
    std::vector<TestPoint> points = {{0, 0, 5}, {0, 0, 1}, {0, 0, 3}, {0, 0, 3}, {0, 0, 2}, {0, 0, 4}};
    StartPool(points);
    MergeBLLinks(OrderedDistance, RecordMerge, HeadCenter, WholePageRect, CompareValues, 8, 8, 2);
    ASSERT_EQ(LiveNodes(), (std::vector<int>{1}));
    std::vector<int> values;
    for (int n : ChainOf(&gpstBLLinks[1]))
        values.push_back(points[n].nValue);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 3, 4, 5}));
    ExpectTailsAtChainEnds();
}

TEST_F(LinkPool, EqualLastRecordsLeaveTheTailAtTheRealEnd)
{
    // Two single-member chains with equal records: the absorbed one ends the merged chain.
    std::vector<TestPoint> points = {{0, 0, 3}, {0, 0, 3}};
    StartPool(points);
    MergeBLLinks(OrderedDistance, RecordMerge, HeadCenter, WholePageRect, CompareValues, 8, 8, 2);
    ASSERT_EQ(gMerges.size(), 1u);
    int nHead = gMerges[0].first;
    int nOther = gMerges[0].second;
    EXPECT_EQ(ChainOf(&gpstBLLinks[nHead]), (std::vector<int>{nHead, nOther}));
    EXPECT_EQ(gpstBLLinks[nHead].pTail, &gpstBLLinks[nOther]);
}

TEST_F(LinkPool, JoiningOutOfOrderFirstRecordsRaises)
{
    // The constant distance offers the pair in both directions; node 1 (value 2) is queued later and
    // comes out first, so its first record would have to follow node 0's.
    std::vector<TestPoint> points = {{0, 0, 1}, {0, 0, 2}};
    StartPool(points);
    gnConstantDistance = 1;
    EXPECT_THROW(
        MergeBLLinks(ConstantDistance, RecordMerge, HeadCenter, WholePageRect, CompareValues, 8, 8, 2),
        OCRException);
}

TEST_F(LinkPool, FilterDropsClustersAndTheCountFollows)
{
    std::vector<TestPoint> points = {{0, 0, 0}, {0, 2, 0}, {50, 50, 0}, {0, 4, 0}, {90, 10, 0}, {91, 10, 0}};
    StartPool(points);
    MergeSingleLinkage(3);
    ASSERT_EQ(gnBLLinkNum, 3);
    FilterBLLinks([](BLLINK* pNode) { return CountChainRecords(pNode) >= 3 ? 1 : 0; });
    EXPECT_EQ(gnBLLinkNum, 1);
    EXPECT_EQ(CountBLLinks(), 1);
    std::vector<int> live = LiveNodes();
    ASSERT_EQ(live.size(), 1u);
    std::vector<int> chain = ChainOf(&gpstBLLinks[live[0]]);
    std::sort(chain.begin(), chain.end());
    EXPECT_EQ(chain, (std::vector<int>{0, 1, 3}));

    static std::vector<int> visited;
    visited.clear();
    ForEachBLLink([](BLLINK* pNode) { visited.push_back(NodeNumber(pNode)); });
    EXPECT_EQ(visited, live);

    // A count that disagrees with the live nodes is a broken table.
    ++gnBLLinkNum;
    EXPECT_THROW(CountBLLinks(), OCRException);
    --gnBLLinkNum;
}

TEST_F(LinkPool, DroppedNodesAreNeverJoinedLater)
{
    std::vector<TestPoint> points = {{0, 0, 0}, {0, 5, 0}, {0, 100, 0}};
    StartPool(points);
    PrepareBLLinkMerge(SingleLinkDistance, HeadCenter, ReachRect, 8, 8);
    EXPECT_EQ(RunBLLinkMerge(SingleLinkDistance, RecordMerge, ReachRect, nullptr, 3), 5);
    FilterBLLinks([](BLLINK* pNode) { return NodeNumber(pNode) != 1 ? 1 : 0; });
    RecomputeAllNearest(SingleLinkDistance, ReachRect);
    EXPECT_EQ(RunBLLinkMerge(SingleLinkDistance, RecordMerge, ReachRect, nullptr, 200), kBLLinkNever);
    ASSERT_EQ(gMerges.size(), 1u);
    EXPECT_NE(gMerges[0].first, 1);
    EXPECT_NE(gMerges[0].second, 1);
    EXPECT_EQ(gpstBLLinks[1].pTail, nullptr);
    EXPECT_EQ(CountBLLinks(), 1);
    ExpectTailsAtChainEnds();
}

TEST_F(LinkPool, ASecondLoopWithAWiderSearchJoinsFurther)
{
    std::vector<TestPoint> points = {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 10, 0}, {0, 12, 0}, {0, 30, 0}};
    StartPool(points);
    gnSearchReach = 3;
    PrepareBLLinkMerge(SingleLinkDistance, HeadCenter, ReachRect, 8, 8);
    // The limit would allow more, but no chain sees another one beyond 3 columns.
    EXPECT_EQ(RunBLLinkMerge(SingleLinkDistance, RecordMerge, ReachRect, nullptr, 100), kBLLinkNever);
    EXPECT_EQ(ClusterLabels(6), (std::vector<int>{0, 0, 0, 3, 3, 5}));

    gnSearchReach = 20;
    RecomputeAllNearest(SingleLinkDistance, ReachRect);
    EXPECT_EQ(RunBLLinkMerge(SingleLinkDistance, RecordMerge, ReachRect, nullptr, 10), 18);
    EXPECT_EQ(ClusterLabels(6), (std::vector<int>{0, 0, 0, 0, 0, 5}));
    ExpectTailsAtChainEnds();
}

namespace {

int gnRunDistanceCalls = 0;

int CountedRunDistance(BLLINK* pA, BLLINK* pB)
{
    ++gnRunDistanceCalls;
    return RunDistance(pA, pB);
}

// What a clustering leaves: its joins in order, the distance it stopped at, and every node's nearest
// neighbour with its place in the queue.
struct ClusteringTrace
{
    std::vector<std::pair<int, int>> joins;
    int nLeft = 0;
    std::vector<std::vector<int>> neighbours; // node: nearest, distance, heap position
    std::vector<int> queue;
    bool operator==(const ClusteringTrace& o) const
    {
        return joins == o.joins && nLeft == o.nLeft && neighbours == o.neighbours && queue == o.queue;
    }
};

ClusteringTrace TraceLeft(int nLeft)
{
    ClusteringTrace trace;
    trace.joins = gMerges;
    trace.nLeft = nLeft;
    for (int i = 0; i < gnBLLinkTotal; ++i)
        trace.neighbours.push_back(
            {gpstContNbrs[i].nNearest, gpstContNbrs[i].nDistance, gpnPqHeapPos[i]});
    trace.queue.assign(gpnPqArray + 1, gpnPqArray + 1 + gnPqHeapSize);
    return trace;
}

// Columns of short runs, crowded so that many chains compete for the same run and ties are common.
std::vector<TestRun> CrowdedRuns(unsigned nSeed)
{
    std::mt19937 random(nSeed);
    std::uniform_int_distribution<int> gap(0, 3);
    std::uniform_int_distribution<int> height(0, 3);
    std::uniform_int_distribution<int> count(0, 7);
    std::vector<TestRun> runs;
    for (int x = 0; x < 40; ++x) {
        int nTop = gap(random);
        for (int n = count(random); n > 0; --n) {
            const int nBottom = nTop + height(random);
            runs.push_back({x, nTop, nBottom});
            nTop = nBottom + 1 + gap(random);
        }
    }
    return runs;
}

} // namespace

TEST_F(LinkPool, ChainClusteringJoinsAsTheGeneralOneWithFewerSearches)
{
    int nGeneralCalls = 0;
    int nChainCalls = 0;
    // Runs in column order (one-column cells use the column index), shuffled (they cannot) and with wider
    // cells (the grid).
    for (unsigned nSeed : {11u, 12u, 13u, 14u, 15u}) {
        std::vector<TestRun> runs = CrowdedRuns(nSeed);
        if (nSeed == 15u)
            std::shuffle(runs.begin(), runs.end(), std::mt19937(nSeed));
        for (int nCellWidth : {1, 4})
            for (int nLimit : {1, 4, 20}) {
                SCOPED_TRACE(testing::Message() << "seed " << nSeed << " cells " << nCellWidth << " limit "
                                                << nLimit);
                std::vector<ClusteringTrace> traces;
                for (bool bChains : {false, true}) {
                    gMerges.clear();
                    gnRunDistanceCalls = 0;
                    InitBLLinks();
                    for (TestRun& r : runs)
                        AddBLLink(&r);
                    const int nLeft =
                        bChains ? MergeBLLinkChains(CountedRunDistance, RecordMerge, RunPosition, RunSearchRect,
                                                    nCellWidth, 32, nLimit)
                                : MergeBLLinks(CountedRunDistance, RecordMerge, RunPosition, RunSearchRect,
                                               nullptr, nCellWidth, 32, nLimit);
                    traces.push_back(TraceLeft(nLeft));
                    (bChains ? nChainCalls : nGeneralCalls) += gnRunDistanceCalls;
                    ExpectTailsAtChainEnds();
                    FreeBLLinks();
                }
                EXPECT_EQ(traces[1].joins, traces[0].joins);
                EXPECT_TRUE(traces[1] == traces[0]);
                if (nLimit > 1) {
                    EXPECT_FALSE(traces[0].joins.empty());
                }
            }
    }
    EXPECT_LT(nChainCalls, nGeneralCalls);
}

namespace {

// A run's distance to the next column with a share of its chain's length, as a join that sums its records
// would give: the nearest neighbour of a node that chose a joined cluster may change.
int ChainWeighedRunDistance(BLLINK* pA, BLLINK* pB)
{
    const int nDistance = RunDistance(pA, pB);
    return nDistance == kBLLinkNever ? nDistance : nDistance + CountChainRecords(pA) % 3;
}

void NextColumnRect(tagRECT* pRect, BLLINK* pNode)
{
    const TestRun* p = RunOf(pNode->pTail);
    *pRect = {p->nColumn + 1, std::max(0, p->nTop - 8), p->nColumn + 2, p->nTop + 9};
}

} // namespace

TEST_F(LinkPool, OneColumnSearchesThroughTheColumnIndexJoinAsTheGrid)
{
    // Runs in column order (the column index, whatever the cells' width) and shuffled (the grid).
    for (unsigned nSeed : {21u, 22u, 23u, 24u}) {
        std::vector<TestRun> runs = CrowdedRuns(nSeed);
        if (nSeed == 24u)
            std::shuffle(runs.begin(), runs.end(), std::mt19937(nSeed));
        for (int nCellWidth : {1, 8})
            for (int nLimit : {2, 6}) {
                SCOPED_TRACE(testing::Message() << "seed " << nSeed << " cells " << nCellWidth << " limit "
                                                << nLimit);
                std::vector<ClusteringTrace> traces;
                for (bool bByColumn : {false, true}) {
                    gMerges.clear();
                    InitBLLinks();
                    for (TestRun& r : runs)
                        AddBLLink(&r);
                    const int nLeft = bByColumn ? MergeBLLinksByColumn(ChainWeighedRunDistance, RecordMerge,
                                                                       RunPosition, NextColumnRect, nCellWidth,
                                                                       8, nLimit)
                                                : MergeBLLinks(ChainWeighedRunDistance, RecordMerge, RunPosition,
                                                               NextColumnRect, nullptr, nCellWidth, 8, nLimit);
                    traces.push_back(TraceLeft(nLeft));
                    ExpectTailsAtChainEnds();
                    FreeBLLinks();
                }
                EXPECT_FALSE(traces[0].joins.empty());
                EXPECT_TRUE(traces[1] == traces[0]);
            }
    }
}

namespace {

int NearestHighNumber(BLLINK*, BLLINK* pB)
{
    return 4000 - NodeNumber(pB);
}

void WholeColumnsRect(tagRECT* pRect, BLLINK*)
{
    *pRect = {0, 0, 3, 4000};
}

} // namespace

TEST_F(LinkPool, ChainClusteringKeepsTheGridsCandidateLimit)
{
    // 3,100 nodes of one column, all in every search, and the highest node number looked at is the nearest.
    // Cells of 32 rows offer their nodes newest first, so the 3,000 looked at end inside the cell of rows
    // 2976 to 3007 with its 24 newest: node 3007 is chosen, not 3099 (no limit) or 2999 (the cell's oldest).
    std::vector<TestRun> runs;
    for (int i = 0; i < 3100; ++i)
        runs.push_back({1, i, i});
    std::vector<ClusteringTrace> traces;
    for (bool bChains : {false, true}) {
        gMerges.clear();
        InitBLLinks();
        for (TestRun& r : runs)
            AddBLLink(&r);
        const int nLeft = bChains ? MergeBLLinkChains(NearestHighNumber, RecordMerge, RunPosition,
                                                      WholeColumnsRect, 1, 32, 1)
                                  : MergeBLLinks(NearestHighNumber, RecordMerge, RunPosition, WholeColumnsRect,
                                                 nullptr, 1, 32, 1);
        traces.push_back(TraceLeft(nLeft));
        EXPECT_EQ(gpstContNbrs[0].nNearest, 3007) << bChains;
        FreeBLLinks();
    }
    EXPECT_TRUE(traces[1] == traces[0]);
}

TEST_F(LinkPool, EmptyChainClusteringJoinsNothing)
{
    InitBLLinks();
    EXPECT_EQ(MergeBLLinkChains(RunDistance, JoinOnly, RunPosition, RunSearchRect, 1, 32, 4), kBLLinkNever);
    EXPECT_EQ(CountBLLinks(), 0);
    EXPECT_EQ(gnPqHeapSize, 0);
}

namespace {

int IndexDistance(BLLINK*, BLLINK* pB)
{
    return NodeNumber(pB) + 1;
}

} // namespace

TEST_F(LinkPool, ANeighbourSearchExaminesAtMost3000Candidates)
{
    // 3005 nodes on one spot; the closest is the lowest node number, but the grid offers the
    // newest first and only the first 3000 offers (nodes 3004 down to 5) are examined.
    std::vector<TestPoint> points(3005, TestPoint{7, 7, 0});
    StartPool(points);
    PrepareBLLinkMerge(IndexDistance, HeadCenter, WholePageRect, 8, 8);
    EXPECT_EQ(gpstContNbrs[3004].nNearest, 5);
    EXPECT_EQ(gpstContNbrs[3004].nDistance, 6);
    EXPECT_EQ(gpstContNbrs[0].nNearest, 5);
    EXPECT_EQ(gpstContNbrs[5].nNearest, 6);
}

TEST_F(LinkPool, PoolGrowsByFiveThousandSlotsThenDoubles)
{
    std::vector<TestPoint> points(5001, TestPoint{0, 0, 0});
    StartPool(points);
    EXPECT_EQ(gnBLLinkPoolNum, 5001);
    EXPECT_EQ(gnBLLinkPoolMax, 10000);
    EXPECT_EQ(gppBLLinkPool[0], &points[0]);
    EXPECT_EQ(gppBLLinkPool[5000], &points[5000]);
    EXPECT_EQ(gppBLLinkPool[5001], nullptr);
    FreeBLLinks();

    std::vector<TestPoint> more(10001, TestPoint{0, 0, 0});
    StartPool(more);
    EXPECT_EQ(gnBLLinkPoolNum, 10001);
    EXPECT_EQ(gnBLLinkPoolMax, 20000);
    for (int i : {0, 4999, 5000, 9999, 10000})
        EXPECT_EQ(gppBLLinkPool[i], &more[i]);
    EXPECT_EQ(gppBLLinkPool[10001], nullptr);
}

TEST_F(LinkPool, OwnedRecordsAreFreedBeforeAndAfterTheMerge)
{
    for (bool bMerge : {false, true}) {
        SCOPED_TRACE(bMerge);
        InitBLLinks();
        for (int i = 0; i < 4; ++i) {
            TestPoint* p = static_cast<TestPoint*>(NewBLLink(sizeof(TestPoint)));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->nRow, 0); // zero-filled
            *p = {i, 3 * i, 0};
        }
        EXPECT_TRUE(gbBLLinkPoolOwns);
        if (bMerge) {
            MergeSingleLinkage(5); // neighbours are 4 apart
            EXPECT_EQ(gnBLLinkNum, 1);
        }
        FreeBLLinks();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
        FreeBLLinks(); // a second release is harmless
    }
}

TEST_F(LinkPool, APoolOwnsAllItsRecordsOrNone)
{
    TestPoint point = {0, 0, 0};
    InitBLLinks();
    AddBLLink(&point);
    EXPECT_THROW(NewBLLink(8), OCRException);
    FreeBLLinks();
    InitBLLinks();
    NewBLLink(8);
    EXPECT_THROW(AddBLLink(&point), OCRException);
}

TEST_F(LinkPool, BrokenPreconditionsRaise)
{
    TestPoint point = {1, 1, 0};
    TestPoint negative = {-1, 3, 0};
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"add without a pool", [&] { AddBLLink(&point); }},
        {"second start",
         [&] {
             InitBLLinks();
             InitBLLinks();
         }},
        {"start while the merged pool is in use",
         [&] {
             InitBLLinks();
             MergeSingleLinkage(2);
             InitBLLinks();
         }},
        {"merge without a pool", [&] { MergeSingleLinkage(2); }},
        {"second merge",
         [&] {
             InitBLLinks();
             MergeSingleLinkage(2);
             MergeSingleLinkage(2);
         }},
        {"no distance",
         [&] {
             InitBLLinks();
             MergeBLLinks(nullptr, RecordMerge, HeadCenter, ReachRect, nullptr, 8, 8, 2);
         }},
        {"no centre",
         [&] {
             InitBLLinks();
             MergeBLLinks(SingleLinkDistance, RecordMerge, nullptr, ReachRect, nullptr, 8, 8, 2);
         }},
        {"no search rectangle",
         [&] {
             InitBLLinks();
             MergeBLLinks(SingleLinkDistance, RecordMerge, HeadCenter, nullptr, nullptr, 8, 8, 2);
         }},
        {"no merge",
         [&] {
             InitBLLinks();
             MergeBLLinks(SingleLinkDistance, nullptr, HeadCenter, ReachRect, nullptr, 8, 8, 2);
         }},
        {"zero cell width",
         [&] {
             InitBLLinks();
             MergeBLLinks(SingleLinkDistance, RecordMerge, HeadCenter, ReachRect, nullptr, 0, 8, 2);
         }},
        {"negative cell height",
         [&] {
             InitBLLinks();
             MergeBLLinks(SingleLinkDistance, RecordMerge, HeadCenter, ReachRect, nullptr, 8, -8, 2);
         }},
        {"centre left of the page",
         [&] {
             InitBLLinks();
             AddBLLink(&point);
             AddBLLink(&negative);
             MergeSingleLinkage(2);
         }},
        {"loop before the setup",
         [&] { RunBLLinkMerge(SingleLinkDistance, RecordMerge, ReachRect, nullptr, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_THROW(c.second(), OCRException);
        FreeBLLinks();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }
}

TEST_F(LinkPool, AnyFailedAllocationEndsWithNothingLeftBehind)
{
    std::vector<TestPoint> reference(40);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 60);
    for (TestPoint& p : reference)
        p = {coordinate(random), coordinate(random), 0};
    std::vector<int> expected = ReferenceLabels(reference, 8);

    int nFailures = 0;
    for (int nAllowed = 0;; ++nAllowed) {
        ASSERT_LT(nAllowed, 10000);
        SetEngineAllocFailAfter(nAllowed);
        bool bFailed = false;
        try {
            InitBLLinks();
            for (const TestPoint& p : reference)
                *static_cast<TestPoint*>(NewBLLink(sizeof(TestPoint))) = p;
            MergeSingleLinkage(8);
        } catch (const EngineMemoryError&) {
            bFailed = true;
        }
        SetEngineAllocFailAfter(-1);
        if (!bFailed) {
            EXPECT_EQ(ClusterLabels(40), expected);
            break;
        }
        ++nFailures;
        FreeBLLinks();
        ASSERT_EQ(GetEngineBlockCount(), m_nBlocks) << "after failing allocation " << nAllowed;
    }
    // Pool, candidates, the arena's chunk list and its first chunks (records, reverse lists), live bytes,
    // nodes, grid (three blocks and its growth), neighbour records, heap (two blocks) and the join list.
    EXPECT_GT(nFailures, 14);
}

TEST_F(LinkPool, EngineReleaseFreesAPoolLeftMidCycle)
{
    // Other modules' leftovers from earlier tests go first, so that the count below is the pool's.
    ReleaseEngineBuffers();
    m_nBlocks = GetEngineBlockCount();
    InitBLLinks();
    for (int i = 0; i < 3; ++i)
        *static_cast<TestPoint*>(NewBLLink(sizeof(TestPoint))) = {i, i, 0};
    PrepareBLLinkMerge(SingleLinkDistance, HeadCenter, ReachRect, 8, 8);
    ReleaseEngineBuffers();
    EXPECT_EQ(gpstBLLinks, nullptr);
    EXPECT_EQ(gpstSegments, nullptr);
    EXPECT_EQ(gpstContNbrs, nullptr);
    EXPECT_EQ(gnBLLinkNum, 0);
    EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    InitBLLinks(); // the next user starts cleanly
}

namespace {

// The exact single-linkage distance where the pair is closer than the search's best so far, else the
// bound itself: the least a callback that stops early may answer, so ties with the best are as close as
// they can be.
int StopAtBoundDistance(BLLINK* pA, BLLINK* pB)
{
    const int nExact = SingleLinkDistance(pA, pB);
    return nExact < gnBLLinkDistanceBound ? nExact : gnBLLinkDistanceBound;
}

} // namespace

TEST_F(LinkPool, ACallbackThatStopsAtTheBoundJoinsAsTheExactOneDoes)
{
    // Points on a small square so that many pairs are equally far apart and the tie rules decide.
    for (unsigned nSeed : {5u, 6u, 7u}) {
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<int> coordinate(0, 24);
        std::vector<TestPoint> points(90);
        for (TestPoint& p : points)
            p = {coordinate(random), coordinate(random), 0};
        for (int nLimit : {4, 9, 30}) {
            SCOPED_TRACE(testing::Message() << "seed " << nSeed << " limit " << nLimit);
            std::vector<std::vector<std::pair<int, int>>> joins;
            std::vector<int> left;
            for (BLLinkDistanceFunc pfnDistance : {&SingleLinkDistance, &StopAtBoundDistance}) {
                gMerges.clear();
                StartPool(points);
                left.push_back(
                    MergeBLLinks(pfnDistance, RecordMerge, HeadCenter, ReachRect, nullptr, 8, 8, nLimit));
                joins.push_back(gMerges);
                EXPECT_EQ(gnBLLinkDistanceBound, kBLLinkNever) << "the bound outlived the search";
                FreeBLLinks();
            }
            EXPECT_FALSE(joins[0].empty());
            EXPECT_EQ(joins[1], joins[0]);
            EXPECT_EQ(left[1], left[0]);
        }
    }
}

namespace {

// Every node but node 0 is closest to node 0; all other pairs are equally far.
int HubDistance(BLLINK*, BLLINK* pB)
{
    return NodeNumber(pB) == 0 ? 1 : 100;
}

std::vector<int> ReverseListOf(int nNode)
{
    const CONTNBR& rec = gpstContNbrs[nNode];
    const int* pnEntries = ReverseEntries(rec);
    return std::vector<int>(pnEntries, pnEntries + rec.nReverseCount);
}

// What the joining loop relies on: a queued live node is in the reverse list of the node it chose, so a
// join searches again for every node that had chosen either member.
void ExpectEveryChoiceInItsReverseList()
{
    for (int n : LiveNodes()) {
        const CONTNBR& rec = gpstContNbrs[n];
        if (gpnPqHeapPos[n] < 0 || rec.nNearest < 0)
            continue;
        std::vector<int> reverse = ReverseListOf(rec.nNearest);
        EXPECT_NE(std::find(reverse.begin(), reverse.end(), n), reverse.end())
            << n << " chose " << rec.nNearest << " but is not in its reverse list";
    }
}

} // namespace

TEST_F(LinkPool, AReverseListKeepsEveryChooserInOrderAcrossItsGrowth)
{
    // Sizes around the room in the record and around each doubling of the list, up to lists long enough to
    // need a block of their own.
    for (int nChoosers : {1, 3, 4, 8, 9, 16, 17, 100, 2100, 4000}) {
        SCOPED_TRACE(nChoosers);
        std::vector<TestPoint> points(nChoosers + 1);
        for (int i = 0; i <= nChoosers; ++i)
            points[i] = {i % 40, i / 40, 0};
        gMerges.clear();
        StartPool(points);
        PrepareBLLinkMerge(HubDistance, HeadCenter, WholePageRect, 8, 8);
        std::vector<int> expected(nChoosers);
        for (int i = 0; i < nChoosers; ++i)
            expected[i] = i + 1;
        EXPECT_EQ(ReverseListOf(0), expected);
        // The first join takes node 0 away: its list is given up, and every chooser searches again and
        // lands in the list of another node.
        EXPECT_EQ(RunBLLinkMerge(HubDistance, RecordMerge, WholePageRect, nullptr, 2),
                  nChoosers > 1 ? 100 : kBLLinkNever);
        EXPECT_EQ(gMerges.size(), 1u);
        ExpectEveryChoiceInItsReverseList();
        FreeBLLinks();
    }
}

TEST_F(LinkPool, ListsGivenUpAndReusedStillHoldEveryChooser)
{
    // Dense points, joined in stages of rising limits: every stage empties reverse lists and grows others
    // from the blocks they gave up.
    for (unsigned nSeed : {11u, 12u, 13u}) {
        SCOPED_TRACE(nSeed);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<int> coordinate(0, 30);
        std::vector<TestPoint> points(400);
        for (TestPoint& p : points)
            p = {coordinate(random), coordinate(random), 0};
        gMerges.clear();
        StartPool(points);
        PrepareBLLinkMerge(SingleLinkDistance, HeadCenter, ReachRect, 8, 8);
        ExpectEveryChoiceInItsReverseList();
        for (int nLimit : {1, 2, 3, 4, 6, 9}) {
            SCOPED_TRACE(nLimit);
            RunBLLinkMerge(SingleLinkDistance, RecordMerge, ReachRect, nullptr, nLimit);
            ExpectEveryChoiceInItsReverseList();
            EXPECT_EQ(ClusterLabels(400), ReferenceLabels(points, nLimit));
        }
        FreeBLLinks();
    }
}

TEST_F(LinkPool, OwnedRecordsOfAnySizeAreZeroAlignedAndApart)
{
    // Sizes around the rounding step, around the first chunks' room and beyond what a shared chunk takes;
    // the second pass runs in a fresh pool after the first one's chunks went back.
    const int anSizes[] = {0, 1, 15, 16, 17, 100, 4000, 4096, 5000, 8192, 8193, 20000, 3, 64000, 12};
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE(nPass);
        InitBLLinks();
        std::vector<std::pair<unsigned char*, int>> records;
        for (int nRound = 0; nRound < 3; ++nRound)
            for (int nBytes : anSizes) {
                auto* p = static_cast<unsigned char*>(NewBLLink(nBytes));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << nBytes;
                EXPECT_EQ(std::count(p, p + nBytes, 0), nBytes) << "record of " << nBytes << " not zero";
                const unsigned char nMark = static_cast<unsigned char>(records.size() + 1);
                std::fill(p, p + nBytes, nMark);
                records.emplace_back(p, nBytes);
            }
        for (size_t k = 0; k < records.size(); ++k)
            EXPECT_EQ(std::count(records[k].first, records[k].first + records[k].second,
                                 static_cast<unsigned char>(k + 1)),
                      records[k].second)
                << "record " << k << " was overwritten";
        std::vector<unsigned char*> starts;
        for (const auto& r : records)
            starts.push_back(r.first);
        std::sort(starts.begin(), starts.end());
        EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end())
            << "two records share a place";
        EXPECT_EQ(gnBLLinkPoolNum, static_cast<int>(records.size()));
        FreeBLLinks();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }
}
