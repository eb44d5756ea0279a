// Whitening of found objects: certain ones leave the page, uncertain ones are cut into pieces for
// the other-symbol search, and the link graph leaves the pass as it came in.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/symbols/ObjectWhitening.h"
#include "recognition/engine/symbols/OtherSymbols.h"

#include <tuple>
#include <vector>

using namespace analysistest;

namespace {

class ObjectWhitening : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(800, 400);
        AddStaff(100, 20, 50, 750, 0, 2, false);
        InitLnHeadpts();
        ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 8 * static_cast<int>(sizeof(ColBar))), 1);
        gColBars.nColBarRoom = 8;
    }

    // A black head at (row, left .. left + 24) with a stem up from its right edge, drawn and linked;
    // the stem's badness sets how sure it is.
    static void AddStemmedHead(int nLeft, int nRow, int nBadness, int nLinkValue, int* pnHead, int* pnBar)
    {
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 24;
        head.nRow = nRow;
        int h = AppendNoteHead(head);
        FillRect(nRow - 8, nLeft, nRow + 9, nLeft + 24);
        int k = gColBars.nColBarNumTmp_2++;
        gColBars.pstColBar[k] = {nRow - 70, nLeft + 22, nRow, nLeft + 22, 3072, nBadness, 0};
        FillRect(nRow - 70, nLeft + 21, nRow, nLeft + 24);
        AddDistinctObject(2, h);
        AddDistinctObject(1, k);
        LinkObjects(2, h, 6, 1, k, 10, nLinkValue);
        *pnHead = h;
        *pnBar = k;
    }

    // Every live node with its links (target key, roles, value).
    static std::vector<std::tuple<int, int, int, int, int, int>> GraphPicture()
    {
        std::vector<std::tuple<int, int, int, int, int, int>> picture;
        for (int n = 0; n < gDistinct.nDistincptNum; ++n) {
            const DistinctNode& node = gDistinct.pstDistincpt[n];
            picture.emplace_back(node.nType, node.nIndex, static_cast<int>(node.nDeleted), -1, -1,
                                 node.nLinkCount);
            for (int i = 0; i < node.nLinkCount; ++i)
                picture.emplace_back(node.nType, node.nIndex, node.pLinks[i].nTarget, node.pLinks[i].nRole,
                                     node.pLinks[i].nValue, GetBackLinkRole(n, i));
        }
        return picture;
    }
};

TEST_F(ObjectWhitening, TheGraphLeavesThePassAsItCameIn)
{
    int h0, k0, h1, k1;
    AddStemmedHead(300, 160, 0, 100, &h0, &k0);     // certain: whitened
    AddStemmedHead(500, 160, 2048, 1000, &h1, &k1); // a doubtful stem: cut as a pair with its head
    NoteHead whole{};
    whole.nLeft = 302;
    whole.nRight = 322;
    whole.nRow = 150;
    whole.nKind = 2;
    int h2 = AppendNoteHead(whole);
    AddDistinctObject(2, h2);
    LinkPlain(2, h0, 2, h2); // another reading of the same ink, resolved on the pass's copy only
    auto before = GraphPicture();
    int nBlackBefore = CountPageBlack();

    ASSERT_EQ(WhitenObjectPoints(), 0);
    EXPECT_EQ(GraphPicture(), before);
    EXPECT_LT(CountPageBlack(), nBlackBefore);
    EXPECT_LT(CountBlackInRect(152, 300, 168, 324), 24 * 16 / 4) << "the certain head is white";
    EXPECT_EQ(CountBlackInRect(100, 321, 150, 324), 0) << "and so is its stem";
    ASSERT_EQ(GetOtherSymbolCount(), 2) << "the uncertain stem and head";
    EXPECT_EQ(GetOtherSymbol(0).nCost, 50000);
    EXPECT_EQ(GetOtherSymbol(1).nOrigin, 2);
    EXPECT_TRUE(HasSymbolPair(0, 1));
    EXPECT_FALSE(HasSymbolPair(1, 0)) << "pairs are ordered";
}

} // namespace
