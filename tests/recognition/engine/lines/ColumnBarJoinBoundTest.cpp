// The column-bar join stops weighing a pair once it cannot beat the closest candidate the search has: below
// that bound a pair's distance must be the one worked out without it, at or above it any value not below it.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/lines/ColumnBarSearch.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <utility>
#include <vector>

using namespace analysistest;

namespace {

class ColumnBarJoinBoundTest : public AnalysisTest
{
protected:
    void TearDown() override
    {
        gnBLLinkDistanceBound = kBLLinkNever;
        AnalysisTest::TearDown();
    }
};

// A cluster of stacked pieces as the join holds it: the head carries the summed weight and the tail.
struct Chain
{
    std::vector<ColBarPiece> pieces;
    std::vector<BLLINK> nodes;
};

void Link(Chain* pChain)
{
    pChain->nodes.resize(pChain->pieces.size());
    int nWeight = 0;
    for (size_t i = 0; i < pChain->pieces.size(); ++i) {
        nWeight += pChain->pieces[i].nHeight;
        pChain->nodes[i] = {&pChain->pieces[i],
                            i + 1 < pChain->pieces.size() ? &pChain->nodes[i + 1] : nullptr, nullptr};
    }
    pChain->pieces[0].nWeight = nWeight;
    pChain->nodes[0].pTail = &pChain->nodes.back();
}

int DistanceWithBound(Chain& a, Chain& b, int nBound)
{
    gnBLLinkDistanceBound = nBound;
    const int d = ColPieceDistance(&a.nodes[0], &b.nodes[0]);
    gnBLLinkDistanceBound = kBLLinkNever;
    return d;
}

} // namespace

TEST_F(ColumnBarJoinBoundTest, BelowTheBoundTheDistanceIsExactAndAtItNeverBelow)
{
    constexpr int kSpace = 20;
    MakePage(400, 700);
    AddStaff(100, kSpace, 20, 380, 0);
    // Stems broken by gaps of white and by specks, so the gaps' white rows differ from their lengths.
    std::mt19937 random(6301);
    const int anColumns[] = {60, 63, 70, 150, 152, 260};
    for (int c : anColumns)
        for (int r = 40; r < 660; ++r)
            if ((r / 37) % 3 != 2 || random() % 5 == 0)
                FillRect(r, c - 1, r + 1, c + 2);
    for (int i = 0; i < 3000; ++i)
        SetBlack(40 + static_cast<int>(random() % 620), static_cast<int>(random() % 400));
    SetGlobalSlant(0);
    gnAvgLinkHeight = 2 << 10;
    RescanVerticalRuns();
    InitLnHeadpts();
    // The search sets the page's scale that the distance reads.
    ASSERT_EQ(RunColumnBarSearch(), 0);

    std::uniform_int_distribution<int> column(0, 5);
    std::uniform_int_distribution<int> shift(-3, 3);
    std::uniform_int_distribution<int> top(40, 600);
    std::uniform_int_distribution<int> height(1, 40);
    std::uniform_int_distribution<int> gap(0, 60);
    std::uniform_int_distribution<int> width(1, 6);
    std::uniform_int_distribution<int> count(1, 3);
    std::vector<Chain> chains(60);
    for (Chain& chain : chains) {
        const int c = anColumns[column(random)];
        int r = top(random);
        const int n = count(random);
        for (int k = 0; k < n; ++k) {
            const int h = height(random);
            const int w = width(random) << 10;
            chain.pieces.push_back({(c + shift(random)) * 1024 + 512, w, r, r + h, h, h});
            r += h + gap(random);
        }
        Link(&chain);
    }

    int nFinite = 0, nCut = 0;
    for (Chain& a : chains)
        for (Chain& b : chains) {
            if (&a == &b)
                continue;
            const int nExact = DistanceWithBound(a, b, kBLLinkNever);
            if (nExact >= INT_MAX - 1)
                continue;
            ++nFinite;
            for (int nBound :
                 {0, 1, nExact / 4, nExact / 2, nExact - 1, nExact, nExact + 1, 2 * nExact + 7, 3072}) {
                const int d = DistanceWithBound(a, b, nBound);
                if (nExact < nBound) {
                    ASSERT_EQ(d, nExact) << "bound " << nBound;
                } else {
                    ASSERT_GE(d, nBound) << "exact " << nExact;
                    if (d != nExact)
                        ++nCut;
                }
            }
        }
    // The pairs reach both sides of their bounds, and many are cut short.
    EXPECT_GT(nFinite, 300);
    EXPECT_GT(nCut, 300);
}

TEST_F(ColumnBarJoinBoundTest, WhiteRowsReadFromTheColumnCopyAreThoseOfThePage)
{
    // A page whose height and width are no multiple of 32, with stems, specks and a blank strip (blocks of
    // 32 columns by 32 rows without ink); the counts are asked for gaps that start or end off the page and
    // for stops below, at and above the gaps' white rows.
    MakePage(203, 171);
    std::mt19937 random(977);
    for (int i = 0; i < 2500; ++i)
        SetBlack(static_cast<int>(random() % 171), static_cast<int>(random() % 150));
    FillRect(20, 60, 150, 62);
    FillRect(0, 200, 171, 203);
    auto Naive = [](int c, int nFrom, int nTo, int nStop) {
        int n = 0;
        for (int r = nFrom; r < nTo && n < nStop; ++r)
            n += !GetPagePixel(r, c - 1) && !GetPagePixel(r, c) && !GetPagePixel(r, c + 1) ? 1 : 0;
        return n;
    };
    std::uniform_int_distribution<int> column(0, 202);
    std::uniform_int_distribution<int> row(-40, 210);
    std::uniform_int_distribution<int> stop(-1, 120);
    MakeColumnPageCopy();
    for (int k = 0; k < 20000; ++k) {
        const int c = k < 4 ? (k % 2 == 0 ? 0 : 202) : column(random);
        int nFrom = row(random), nTo = row(random);
        if (nTo < nFrom && k % 3 != 0)
            std::swap(nFrom, nTo);
        const int nStop = k % 5 == 0 ? INT_MAX : stop(random);
        ASSERT_EQ(CountWhiteRowsOnColumn(c, nFrom, nTo, nStop), Naive(c, nFrom, nTo, nStop))
            << "column " << c << " rows " << nFrom << ".." << nTo << " stop " << nStop;
    }
    // Once the copy is freed, the counts are read from the page itself.
    FreeColumnPageCopy();
    SetBlack(100, 100);
    EXPECT_EQ(CountWhiteRowsOnColumn(100, 100, 101, INT_MAX), 0);
}
