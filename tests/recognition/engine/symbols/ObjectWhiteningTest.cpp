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

    // A head (black unless told) at (row, left .. left + 24) with a stem up from its right edge, drawn and
    // linked; the stem's badness sets how sure it is, the head's validity how sure that is.
    static void AddStemmedHead(int nLeft, int nRow, int nBadness, int nLinkValue, int* pnHead, int* pnBar,
                               int nKind = 0, int nValidity = 0)
    {
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 24;
        head.nRow = nRow;
        head.nKind = nKind;
        head.nValidity = nValidity;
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

// A stem in some doubt is made sure by a sure head at its end; a small head in doubt does not make it sure
// (a G clef's ball at the foot of its upright is read as such a head on such a stem), and the pair is cut out
// for the sign search. A sure stem is whitened with any head.
TEST_F(ObjectWhitening, ASmallHeadInDoubtLeavesItsDoubtfulStemForTheSignSearch)
{
    constexpr int kDoubtfulStem = 677; // some 0.7 sure
    constexpr int kSureStem = 0;
    constexpr int kSmallInDoubt = 2005;    // a small head some 0.89 sure
    constexpr int kSmallFairlySure = 1900; // some 0.92 sure: a bolder print's ball
    constexpr int kSmallSure = 1600;       // some 0.96 sure: a grace note
    constexpr int kBlackInDoubt = 2259;    // a black head as sure
    struct Case
    {
        const char* name;
        int nKind;
        int nValidity;
        int nBadness;
        bool bCut;
    };
    const Case cases[] = {
        {"sure small head, doubtful stem", 4, 0, kDoubtfulStem, false},
        {"small head in doubt, doubtful stem", 4, kSmallInDoubt, kDoubtfulStem, true},
        {"small head in doubt, sure stem", 4, kSmallInDoubt, kSureStem, false},
        {"small head fairly sure, doubtful stem", 4, kSmallFairlySure, kDoubtfulStem, true},
        {"small head sure, doubtful stem", 4, kSmallSure, kDoubtfulStem, false},
        {"black head in doubt, doubtful stem", 0, kBlackInDoubt, kDoubtfulStem, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        int h, k;
        AddStemmedHead(400, 160, c.nBadness, 100, &h, &k, c.nKind, c.nValidity);
        ASSERT_EQ(WhitenObjectPoints(), 0);
        if (c.bCut) {
            ASSERT_EQ(GetOtherSymbolCount(), 2);
            EXPECT_TRUE(HasSymbolPair(0, 1));
        } else {
            EXPECT_EQ(GetOtherSymbolCount(), 0);
            EXPECT_EQ(CountBlackInRect(100, 421, 160, 424), 0) << "the stem is whitened";
        }
    }
}

// A G clef's upright reads as a doubtful stem with a small head in doubt at its ball and another where the
// body crosses it: two such heads make the stem no surer, and all is cut out for the sign search. Two sure
// small heads on it are a chord of grace notes, and a sure one among doubtful ones speaks for the stem.
TEST_F(ObjectWhitening, TwoSmallHeadsInDoubtOnOneStemLeaveItForTheSignSearch)
{
    constexpr int kDoubtfulStem = 677; // some 0.7 sure
    constexpr int kSmallInDoubt = 2005;
    constexpr int kSmallSure = 1600;
    struct Case
    {
        const char* name;
        int nFootValidity, nUpperValidity;
        bool bCut;
    };
    const Case cases[] = {
        {"both in doubt", kSmallInDoubt, kSmallInDoubt, true},
        {"both sure", kSmallSure, kSmallSure, false},
        {"the foot in doubt, the upper one sure", kSmallInDoubt, kSmallSure, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        int h, k;
        AddStemmedHead(400, 160, kDoubtfulStem, 100, &h, &k, 4, c.nFootValidity);
        NoteHead upper{};
        upper.nLeft = 400;
        upper.nRight = 424;
        upper.nRow = 120;
        upper.nKind = 4;
        upper.nValidity = c.nUpperValidity;
        const int h2 = AppendNoteHead(upper);
        FillRect(112, 400, 129, 424);
        AddDistinctObject(2, h2);
        LinkObjects(2, h2, 6, 1, k, 10, 100);
        ASSERT_EQ(WhitenObjectPoints(), 0);
        if (c.bCut) {
            EXPECT_GE(GetOtherSymbolCount(), 2);
        } else {
            EXPECT_EQ(GetOtherSymbolCount(), 0);
            EXPECT_EQ(CountBlackInRect(100, 421, 160, 424), 0) << "the stem is whitened";
        }
    }
}

// A refused allocation anywhere in the pass ends the page, and the release leaves no block behind: no piece
// cut for the sign search is lost on the way to the symbol list, be it a stem and head cut as a pair or an
// unconfirmed bar line cut alone.
TEST_F(ObjectWhitening, ARefusedAllocationLeavesNoCutPieceBehind)
{
    ResetAnalysis();
    const int nBase = GetEngineBlockCount();
    bool bDone = false;
    int nFailures = 0;
    for (int nAllowed = 0; !bDone; ++nAllowed) {
        ASSERT_LT(nAllowed, 200) << "the pass never ran through";
        SetUp();
        int h, k;
        AddStemmedHead(500, 160, 2048, 1000, &h, &k); // cut as a pair
        AddBarInfo(0, 700, 703, 858);
        AddDistinctObject(6, 0); // linked to no bar: cut alone
        FillRect(100, 700, 181, 704);
        SetEngineAllocFailAfter(nAllowed);
        try {
            bDone = WhitenObjectPoints() == 0;
        } catch (const OCRException&) {
            ++nFailures;
        }
        SetEngineAllocFailAfter(-1);
        if (bDone) {
            EXPECT_EQ(GetOtherSymbolCount(), 3) << "the pair's halves and the bar line";
        }
        ResetAnalysis();
        EXPECT_EQ(GetEngineBlockCount(), nBase) << "allowed " << nAllowed;
    }
    EXPECT_GT(nFailures, 0);
}

} // namespace
