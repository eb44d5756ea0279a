// Merging small fragments into their neighbours: the walk through a grid of nearby components must merge
// exactly what a walk over every pair merges, in the same order, so the pieces of a page do not change.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/ComponentTables.h"
#include "recognition/engine/core/EngineMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace analysistest;

namespace {

// A component as plain data: its box and its pixels (0 ink, 1 background), row by row.
struct Piece
{
    // The default edges make an empty piece: nRight of -1 lies left of nLeft, so Live() is false
    // and Width() is 0.
    int nLeft = 0, nTop = 0, nRight = -1, nBottom = -1;
    std::vector<uint8_t> pixels;
    bool Live() const { return nRight >= nLeft; }
    int Width() const { return nRight - nLeft + 1; }
    int Height() const { return nBottom - nTop + 1; }
};

// The merge as a walk over every pair (i, j), pass after pass until nothing merges: the rule the grid walk
// must keep.
std::vector<Piece> MergeEveryPair(std::vector<Piece> p, int nSmall, int nGap, int nVertical, bool bCentre,
                                  int nPageHeight)
{
    // Both sides must be below the limit: with nSmall at 12, a stroke 12 wide and 3 high is not
    // small.
    auto small = [&](const Piece& c) { return c.Width() < nSmall && c.Height() < nSmall; };
    auto merge = [](Piece* into, Piece* from) {
        Piece m;
        m.nLeft = std::min(into->nLeft, from->nLeft);
        m.nTop = std::min(into->nTop, from->nTop);
        m.nRight = std::max(into->nRight, from->nRight);
        m.nBottom = std::max(into->nBottom, from->nBottom);
        // The joined box starts as background and only ink is copied in, so where the two boxes
        // overlap the background of one piece cannot erase ink of the other.
        m.pixels.assign(static_cast<size_t>(m.Width()) * m.Height(), 1);
        for (const Piece* c : {into, from})
            for (int r = 0; r < c->Height(); ++r)
                for (int x = 0; x < c->Width(); ++x)
                    if (c->pixels[r * c->Width() + x] == 0)
                        m.pixels[(r + c->nTop - m.nTop) * m.Width() + x + c->nLeft - m.nLeft] = 0;
        *into = m;
        *from = Piece();
    };
    const int n = static_cast<int>(p.size());
    bool bMerged = true;
    while (bMerged) {
        bMerged = false;
        // Repeated at the start of each pass, so a piece that merging made too tall goes before
        // the next pass can join anything to it. The pass that merges nothing also begins with
        // this, so no such piece reaches the result.
        for (Piece& c : p)
            if (c.Live() && c.Height() > nPageHeight / 2)
                c = Piece();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // One small partner is enough. Liveness and size are read afresh for each pair,
                // because earlier merges of the same pass empty some slots and enlarge others.
                if (i == j || !p[i].Live() || !p[j].Live() || (!small(p[i]) && !small(p[j])))
                    continue;
                const Piece& a = p[i];
                const Piece& b = p[j];
                // Edges are inclusive, hence the extra 1: with nGap at 0, a piece ending at column
                // 10 joins one starting at 11, but not one starting at 12.
                if (a.nRight + nGap + 1 < b.nLeft || b.nRight + nGap + 1 < a.nLeft)
                    continue;
                bool bMerge;
                if (!bCentre) {
                    bMerge = a.nBottom + nVertical + 1 >= b.nTop && b.nBottom + nVertical + 1 >= a.nTop;
                } else {
                    // Each centre row must lie strictly inside the other's rows, so a piece one or
                    // two rows high never merges in this mode. nVertical plays no part here.
                    const int ca = (a.nTop + a.nBottom) / 2, cb = (b.nTop + b.nBottom) / 2;
                    bMerge = ca > b.nTop && ca < b.nBottom && cb > a.nTop && cb < a.nBottom;
                }
                if (bMerge) {
                    // The union stays in slot i and slot j is emptied without shifting the rest,
                    // so the next j is already tested against the larger box.
                    merge(&p[i], &p[j]);
                    bMerged = true;
                }
            }
    }
    std::vector<Piece> kept;
    // Fragments still small after the last pass are dropped. The others keep their slot order,
    // which the test compares index by index.
    for (const Piece& c : p)
        if (c.Live() && !small(c))
            kept.push_back(c);
    return kept;
}

class ComponentMergeTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1200, 800);
        // With this space the hundredths in the cases become pixels: 60 gives a small limit of 12,
        // and 80, 20, 10 give 16, 4 and 2.
        AddStaff(100, 20, 100, 1100, 0, 2, false); // staff space 20
    }
};

TEST_F(ComponentMergeTest, TheGridWalkMergesWhatAWalkOverEveryPairMerges)
{
    // Specks and strokes scattered densely enough that fragments chain into larger pieces over several
    // passes; one tall stroke is dropped as taller than half the page.
    struct Case
    {
        unsigned seed;
        int nPieces;
        int nSmall, nGap, nVertical; // hundredths of a space
        bool bCentre;
    };
    const Case cases[] = {{1, 400, 60, 0, 0, false}, {2, 900, 60, 0, 0, false}, {3, 600, 80, 20, 10, false},
                          {4, 600, 60, 10, 0, true},  {5, 1500, 60, 0, 0, false}};
    for (const Case& test : cases) {
        std::mt19937 random(test.seed);
        std::vector<Piece> pieces;
        for (int k = 0; k < test.nPieces; ++k) {
            Piece c;
            const bool bStroke = random() % 10 == 0;
            // Specks measure 1 to 6 pixels a side, below every case's small limit; strokes measure
            // 3 to 62, so some of them are small too.
            const int w = bStroke ? 3 + random() % 60 : 1 + random() % 6;
            const int h = bStroke ? 3 + random() % 60 : 1 + random() % 6;
            c.nLeft = random() % (1200 - w);
            c.nTop = random() % (800 - h);
            c.nRight = c.nLeft + w - 1;
            c.nBottom = c.nTop + h - 1;
            c.pixels.resize(static_cast<size_t>(w) * h);
            // About a third of the pixels are background, so the pixel comparison also notices
            // holes that a merge fills or misplaces.
            for (uint8_t& v : c.pixels)
                v = random() % 3 == 0 ? 1 : 0;
            pieces.push_back(c);
        }
        Piece tall;
        // 691 rows exceed half of 800, so the reference walk drops this stroke before its first
        // merge.
        tall.nLeft = 600, tall.nRight = 603, tall.nTop = 10, tall.nBottom = 700;
        tall.pixels.assign(4 * 691, 0);
        pieces.push_back(tall);

        const int n = static_cast<int>(pieces.size());
        Component* pComponents = nullptr;
        EngineAllocOrThrow(&pComponents, EngineByteCount(n, static_cast<int>(sizeof(Component))));
        for (int k = 0; k < n; ++k) {
            const Piece& c = pieces[k];
            Component& out = pComponents[k];
            out = Component{};
            out.nLeft = c.nLeft, out.nTop = c.nTop, out.nRight = c.nRight, out.nBottom = c.nBottom;
            out.nWidth = c.Width(), out.nHeight = c.Height();
            EngineAllocOrThrow(&out.pPixels, EngineByteCount(out.nWidth, out.nHeight));
            std::copy(c.pixels.begin(), c.pixels.end(), out.pPixels);
        }
        Component* pMerged = nullptr;
        int nMerged =
            MergeComponents(&pComponents, n, &pMerged, test.nSmall, test.nGap, test.nVertical, test.bCentre);

        // MergeComponents takes hundredths of a space, the reference walk takes pixels.
        // Multiplying first matters in integers: 20 * 60 / 100 is 12, while 60 / 100 alone would
        // be 0.
        const std::vector<Piece> expected = MergeEveryPair(pieces, 20 * test.nSmall / 100, 20 * test.nGap / 100,
                                                           20 * test.nVertical / 100, test.bCentre, 800);
        // A differing count must end the test here, since the loop below indexes both lists up to
        // nMerged.
        ASSERT_EQ(nMerged, static_cast<int>(expected.size())) << "seed " << test.seed;
        // Guards against agreement on a nearly empty result, which would prove little.
        EXPECT_GT(nMerged, 10) << "seed " << test.seed;
        EXPECT_LT(nMerged, test.nPieces / 2) << "seed " << test.seed << ": too few merges to show the walk";
        for (int k = 0; k < nMerged; ++k) {
            const Component& got = pMerged[k];
            const Piece& want = expected[k];
            ASSERT_EQ(got.nLeft, want.nLeft) << "seed " << test.seed << " piece " << k;
            ASSERT_EQ(got.nTop, want.nTop) << "seed " << test.seed << " piece " << k;
            ASSERT_EQ(got.nRight, want.nRight) << "seed " << test.seed << " piece " << k;
            ASSERT_EQ(got.nBottom, want.nBottom) << "seed " << test.seed << " piece " << k;
            // The length comes from the expected piece alone; the box assertions above have
            // already established that both pieces have the same size.
            EXPECT_TRUE(std::equal(want.pixels.begin(), want.pixels.end(), got.pPixels))
                << "seed " << test.seed << " piece " << k;
        }
        FreeComponentArray(&pMerged, &nMerged);
    }
}

} // namespace
