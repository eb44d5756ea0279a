// Engine object ids, the found-symbol table and the symbol link graph.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/LedgerLines.h"
#include "recognition/engine/text/TextLines.h"

#include <vector>

using namespace analysistest;

namespace {

class EngineObjects : public AnalysisTest
{
};

TEST_F(EngineObjects, IdsPackTheTypeAboveTheIndex)
{
    struct Case
    {
        int nType;
        int nIndex;
        int64_t nPacked;
    };
    // The type fills the upper 32 bits, so type 2 with index 0 is 8589934592. In the last case the
    // index must enter as 32 unsigned bits: -1 over -1 then sets all 64 bits and reads as -1,
    // whereas plain addition would give -4294967297.
    const Case cases[] = {{2, 0, int64_t{2} << 32},
                          {1999, 5, (int64_t{1999} << 32) + 5},
                          {29, 3007, (int64_t{29} << 32) + 3007},
                          {-1, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MakeObjectId(c.nType, c.nIndex), c.nPacked);
        EXPECT_EQ(ObjectIdType(c.nPacked), c.nType);
        EXPECT_EQ(ObjectIdIndex(c.nPacked), c.nIndex);
    }
    EXPECT_EQ(GetTextWordLine(3007), 3);
    int nLine = 0;
    int nWord = 0;
    SplitTextWordId(3007, &nLine, &nWord);
    EXPECT_EQ(nLine, 3);
    EXPECT_EQ(nWord, 7);
}

// Bars and heads are taken from left to right by the column of their centre, not of an edge, and never by
// row; two at the same column keep their table order, so a sort with this order is the same on every run.
TEST_F(EngineObjects, ObjectsOrderByTheColumnOfTheirCentreAndThenByIndex)
{
    MakePage(800, 400);
    AddStaff(100, 20, 50, 750, 0, 2, false);
    struct Head
    {
        int nLeft;
        int nRight;
        int nRow;
    };
    // Centres 130, 120, 130 and 131: head 1 starts right of head 0 but is centred left of it, head 2 shares
    // head 0's column from a higher row, head 3 starts leftmost.
    for (const Head& h : {Head{100, 160, 150}, Head{110, 130, 190}, Head{125, 135, 110}, Head{90, 172, 170}}) {
        NoteHead head{};
        head.nLeft = h.nLeft;
        head.nRight = h.nRight;
        head.nRow = h.nRow;
        AppendNoteHead(head);
    }
    // Centres 501, 301 and 501.
    AddBarInfo(0, 500, 503, 858);
    // The halves are cut to whole columns, as in (300 + 303) / 2 = 301. Bar 2 starts one column
    // left of bar 0 but shares its centre, so an order by left edge would swap the two.
    AddBarInfo(0, 300, 303, 858);
    AddBarInfo(0, 499, 504, 858);
    ASSERT_EQ(gnBarInfosCount, 3);
    struct Case
    {
        int nType;
        int nA;
        int nB;
        int nSign;
    };
    // Heads 0 and 2 tie at column 130 and bars 0 and 2 at column 501, so the lower index goes
    // first. Head 3 begins at column 90 yet follows head 2, because its centre is 131.
    const Case cases[] = {{2, 0, 1, 1}, {2, 0, 2, -1}, {2, 2, 3, -1}, {2, 3, 1, 1}, {2, 2, 2, 0},
                          {6, 0, 1, 1}, {6, 0, 2, -1}, {6, 1, 2, -1}, {6, 1, 1, 0}};
    // The comparison promises a sign, not a size, so its result is reduced to -1, 0 or 1.
    const auto sign = [](int n) { return (n > 0) - (n < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.nType << ": " << c.nA << " against " << c.nB);
        EXPECT_EQ(sign(CompareObjectsByCentre(c.nA, c.nB, c.nType)), c.nSign);
        // Swapping the arguments must flip the sign, and equal objects must stay at 0. A sort
        // needs this to give a consistent order.
        EXPECT_EQ(sign(CompareObjectsByCentre(c.nB, c.nA, c.nType)), -c.nSign);
    }
    EXPECT_THROW(CompareObjectsByCentre(0, 1, 4), OCRException) << "type 4 has no centre";
}

TEST_F(EngineObjects, SymbolKindsDecode)
{
    // Positive counts are measured from 500 and negative ones from 510: 503 gives 3 and 512 gives
    // -2. Kind 508 belongs to neither run and is refused.
    EXPECT_EQ(KeySigCount(503), 3);
    EXPECT_EQ(KeySigCount(512), -2);
    EXPECT_EQ(KeySigCount(500), 0);
    EXPECT_THROW(KeySigCount(508), OCRException);
    struct TimeCase
    {
        int nKind;
        int nNumerator;
        int nDenominator;
        int bSign;
    };
    // The kind less 1000 holds the numerator in front of a last digit that is the denominator's
    // power of two: 1103 leaves 103, so 10 over 2^3 = 8. Kinds 490 and 491 stand for a sign and
    // set the third output.
    for (const TimeCase& c : {TimeCase{1032, 3, 4, 0}, TimeCase{1063, 6, 8, 0}, TimeCase{1012, 1, 4, 0},
                              TimeCase{1103, 10, 8, 0}, TimeCase{490, 4, 4, 1}, TimeCase{491, 2, 2, 1}}) {
        int n = 0, d = 0, s = 0;
        DecodeTimeSigKind(c.nKind, &n, &d, &s);
        EXPECT_EQ(n, c.nNumerator) << c.nKind;
        EXPECT_EQ(d, c.nDenominator) << c.nKind;
        EXPECT_EQ(s, c.bSign) << c.nKind;
    }
    int n, d, s;
    // By the same reading this kind would have numerator 0, so it is refused.
    EXPECT_THROW(DecodeTimeSigKind(1000, &n, &d, &s), OCRException);

    // Both runs of four kinds count from one to four hooks. The numbers are not contiguous, 42
    // being followed by 68, so the count cannot be had by subtracting a base.
    const int kFlags[] = {41, 42, 68, 69, 43, 44, 70, 71};
    const int kHooks[] = {1, 2, 3, 4, 1, 2, 3, 4};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(FlagHookCount(kFlags[i]), kHooks[i]) << kFlags[i];
    EXPECT_THROW(FlagHookCount(45), OCRException);
    // The code is the position in this list plus 1 and does not follow the kind numbers: 46 gives
    // 1 but 45 gives 2.
    const int kAccidentals[] = {46, 45, 47, 74, 73, 102, 101};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(AccidentalCode(kAccidentals[i]), i + 1);
    EXPECT_THROW(AccidentalCode(48), OCRException);
    EXPECT_EQ(ClefCode(58), 0);
    EXPECT_EQ(ClefCode(60), 1);
    EXPECT_EQ(ClefCode(59), 2);
}

TEST_F(EngineObjects, TheThousandAndFirstSymbolGrowsTheTableKeepingNumbers)
{
    // Numbers are handed out in order from 0. Each symbol gets its own left edge and cost, so an
    // entry misplaced by the later growth would show.
    for (int i = 0; i < kFoundSymbolGrowth; ++i)
        ASSERT_EQ(AddFoundSymbol(i, i + 1, i + 2, i + 3, 48, i, i + 2), i);
    EXPECT_EQ(gFoundSymbols.nFoundSymbolMax, 1000);
    // Symbol 1000 is the first that does not fit. Links and callers hold symbols by number, so the
    // old entries must keep theirs when the table grows.
    EXPECT_EQ(AddFoundSymbol(5, 6, 7, 8, 46, 99, 7), 1000);
    EXPECT_EQ(gFoundSymbols.nFoundSymbolMax, 2000);
    EXPECT_EQ(GetFoundSymbolCount(), 1001);
    EXPECT_EQ(GetFoundSymbolRect(999).nLeft, 999);
    EXPECT_EQ(GetFoundSymbolCost(999), 999);
    EXPECT_EQ(GetFoundSymbolKind(1000), 46);
}

TEST_F(EngineObjects, DeletedSymbolsAreSkippedAndUnreadable)
{
    int* pnOut = nullptr;
    EXPECT_EQ(CollectFoundSymbols(FoundIsDot, &pnOut), 0) << "empty table";
    EngineFree(&pnOut);
    AddFoundSymbol(0, 0, 4, 4, 48, 10, 2);
    AddFoundSymbol(0, 0, 4, 4, 46, 10, 2);
    AddFoundSymbol(0, 0, 4, 4, 48, 10, 2);
    // Deletion marks the slot and does not close the gap, which is why the third symbol is still
    // number 2 below. Symbol 1 is left out for its kind, symbol 0 for being deleted.
    DeleteFoundSymbol(0);
    EXPECT_EQ(CollectFoundSymbols(FoundIsDot, &pnOut), 1);
    EXPECT_EQ(pnOut[0], 2);
    EngineFree(&pnOut);
    EXPECT_THROW(GetFoundSymbolKind(0), OCRException);
    // The table holds three symbols, so 3 is the first number past its end. It fails in the same
    // way as a deleted one.
    EXPECT_THROW(GetFoundSymbolKind(3), OCRException);
    EXPECT_EQ(IsFoundSymbolDeleted(0), 1);
}

TEST_F(EngineObjects, EveryFlagKindIsLinkedToItsStem)
{
    // The flag linking takes what this predicate collects: a flag kind left out never reaches its stem, and
    // its notes lose their flags' duration.
    const int anFlags[] = {41, 42, 68, 69, 43, 44, 70, 71};
    for (int nKind : anFlags)
        AddFoundSymbol(0, 0, 4, 4, nKind, 10, 2);
    // A dot is no flag. It keeps the test from passing with a predicate that accepts every kind.
    AddFoundSymbol(0, 0, 4, 4, 48, 10, 2);
    int* pnOut = nullptr;
    EXPECT_EQ(CollectFoundSymbols(FoundIsShortStemMark, &pnOut), 8);
    EngineFree(&pnOut);
}

TEST_F(EngineObjects, DotsAdvanceARestThroughItsStages)
{
    int r = AddFoundSymbol(0, 0, 4, 4, 53, 10, 2);
    EXPECT_EQ(GetFoundSymbolKindStage(r), 0);
    AdvanceFoundSymbolKind(r);
    EXPECT_EQ(GetFoundSymbolKind(r), 705);
    EXPECT_EQ(GetFoundSymbolKindStage(r), 1);
    AdvanceFoundSymbolKind(r);
    EXPECT_EQ(GetFoundSymbolKind(r), 715);
    // The last stage is final: a third dot leaves the kind at 715 without an error, while a symbol
    // that is no rest is refused.
    AdvanceFoundSymbolKind(r);
    EXPECT_EQ(GetFoundSymbolKind(r), 715);
    int s = AddFoundSymbol(0, 0, 4, 4, 46, 10, 2);
    EXPECT_THROW(AdvanceFoundSymbolKind(s), OCRException);
}

// The link graph ----------------------------------------------------------------------------

class LinkGraph : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // The nodes need no entries in the tables of heads and stems, since a link knows just type
        // and index. Later counts start from these 4 + 3 = 7 nodes.
        for (int i = 0; i < 4; ++i)
            AddDistinctObject(2, i); // heads
        for (int i = 0; i < 3; ++i)
            AddDistinctObject(1, i); // stems
    }
};

TEST_F(LinkGraph, ASecondLinkOfAPairKeepsTheFirstRolesAndValue)
{
    LinkObjects(2, 0, 4, 1, 0, 7, 300);
    // The pair is already linked, so this call adds nothing on either side. Its lower value of 100
    // does not replace the 300 either.
    LinkObjects(2, 0, 6, 1, 0, 8, 100);
    int a = FindDistinctObject(2, 0);
    int b = FindDistinctObject(1, 0);
    ASSERT_EQ(GetLinkCount(a), 1);
    ASSERT_EQ(GetLinkCount(b), 1);
    EXPECT_EQ(GetLinkRole(a, 0), 4);
    EXPECT_EQ(GetLinkRole(b, 0), 7);
    EXPECT_EQ(GetLinkValue(a, 0), 300);
    EXPECT_EQ(GetBackLinkRole(a, 0), 7);
    EXPECT_EQ(GetLinkedObject(a, 0), b);
    // The key holds the index first and the type second, the reverse of the argument order of the
    // lookup.
    EXPECT_EQ(GetDistinctKey(b), CMPoint(0, 1));
    LinkIfRole(2, 1, 1, 0, 0, 3, 50); // role 0: no link
    EXPECT_EQ(GetLinkCount(FindDistinctObject(2, 1)), 0);
    EXPECT_THROW(GetLinkRole(a, 1), OCRException);
    EXPECT_THROW(FindDistinctObject(2, 9), OCRException);
}

TEST_F(LinkGraph, TheBestLinkSkipsLinksWithoutCostAndTakesTheFirstOfEquals)
{
    LinkPlain(1, 0, 2, 0);               // value -1
    LinkObjects(1, 0, 5, 2, 1, 5, 0);    // value 0
    LinkObjects(1, 0, 5, 2, 2, 5, 40);
    LinkObjects(1, 0, 6, 2, 3, 5, 40);
    // Values -1 and 0 mean no cost and do not compete, although both are below 40. Heads 2 and 3
    // tie at 40 and the link made first wins.
    EXPECT_EQ(FindBestLinked(1, 0, 2, kAnyRole), 2);
    // The role asked for is the one on the stem's own side. Head 3 was linked with 6 there and 5
    // on its own side.
    EXPECT_EQ(FindBestLinked(1, 0, 2, 6), 3);
    EXPECT_EQ(FindBestLinked(1, 0, 2, 9), -1);
    EXPECT_EQ(FindBestLinked(1, 0, 1, kAnyRole), -1);
    int anOut[6];
    // Heads 0 and 1 are linked to the stem as well, but their links carry no cost and are passed
    // over.
    EXPECT_EQ(GetStemNotes(0, anOut), 2);
    EXPECT_EQ(anOut[0], 2);
    EXPECT_EQ(anOut[1], 3);
}

TEST_F(LinkGraph, FlagsAndNoteLikeNeighboursAreFoundByTheirKind)
{
    AddDistinctObject(43, 0); // a flag hanging from the lower end
    AddDistinctObject(48, 1); // a dot
    LinkObjects(1, 2, 1, 43, 0, 1, 70);
    // This link names the dot first, whereas the one above names the stem first. Either end can be
    // asked for its partner, because a link is entered at both.
    LinkObjects(48, 1, 1, 2, 3, 1, 20);
    int64_t nFlag = GetStemFlag(2);
    EXPECT_EQ(ObjectIdType(nFlag), 43);
    EXPECT_EQ(ObjectIdIndex(nFlag), 0);
    EXPECT_EQ(GetStemFlag(1), kNoObjectId);
    EXPECT_EQ(GetLinkedNoteLike(48, 1), MakeObjectId(2, 3));
}

TEST_F(LinkGraph, DeletingDropsThePartnersLinksAndRemovesTheObject)
{
    MakePage(400, 300);
    InitLnHeadpts();
    // Deleting a stem with its record reaches into the column bar table and the registry, so both
    // need an entry for stem 1. The two registered points repeat the ends given in the record.
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 3 * static_cast<int>(sizeof(ColBar))), 1);
    gColBars.nColBarNumTmp_2 = 3;
    gColBars.pstColBar[1] = {50, 100, 150, 100, 2048, 10, 0};
    RegisterObjectPoint(6, 1, 50, 100);
    RegisterObjectPoint(7, 1, 150, 100);

    LinkObjects(2, 0, 4, 1, 1, 1, 10);
    LinkObjects(2, 1, 4, 1, 1, 1, 10);
    DeleteDistinctObject(1, 1, true);
    EXPECT_EQ(GetLinkCount(FindDistinctObject(2, 0)), 0);
    EXPECT_EQ(GetLinkCount(FindDistinctObject(1, 1)), 2) << "the node keeps its own entries";
    // The record stays in the table and is marked through this field; none of the values it was
    // filled with is 2.
    EXPECT_EQ(gColBars.pstColBar[1].nMaxGap, 2);
    tagRECT rect = {0, 0, 400, 300};
    int* pnOut = nullptr;
    EXPECT_EQ(FindObjectsInRect(6, &rect, &pnOut), 0);
    EngineFree(&pnOut);
    // One of the seven nodes is no longer live. It can still be looked up, as the link count above
    // shows, but it is neither counted nor visited.
    EXPECT_EQ(CountLiveDistinct(), 6);
    DeleteDistinctObject(1, 1, true); // already deleted: nothing

    std::vector<int> visited;
    // The callback is a plain function pointer, so the lambda may capture nothing and receives the
    // vector through pUser.
    ForEachDistinctObject([](int nNode, void* pUser) { static_cast<std::vector<int>*>(pUser)->push_back(nNode); },
                          &visited);
    EXPECT_EQ(visited.size(), 6u);
    for (int nNode : visited)
        EXPECT_NE(nNode, FindDistinctObject(1, 1));

    AddDistinctObject(8, 0);
    EXPECT_THROW(DeleteDistinctObject(8, 0, true), OCRException) << "type 8 has no table";
}

TEST_F(LinkGraph, ARestoredSnapshotBringsBackTheOldGraph)
{
    LinkObjects(2, 0, 4, 1, 0, 1, 10);
    SaveDistinctSnapshot();
    // One snapshot is held at a time, and a second save must not overwrite it before a restore.
    EXPECT_THROW(SaveDistinctSnapshot(), OCRException);
    AddDistinctObject(2, 10);
    AddDistinctObject(2, 11);
    LinkObjects(2, 1, 4, 1, 0, 1, 10);
    // Stem 0 now has head 1 in place of head 0, and the two new heads bring the nodes to 9. The
    // restore has to undo links added, links removed and nodes added.
    UnlinkObjects(2, 0, 1, 0);
    EXPECT_EQ(gDistinct.nDistincptNum, 9);
    RestoreDistinctSnapshot();
    EXPECT_EQ(gDistinct.nDistincptNum, 7);
    EXPECT_THROW(FindDistinctObject(2, 10), OCRException) << "the lookup sorts the restored nodes";
    EXPECT_EQ(GetLinkCount(FindDistinctObject(1, 0)), 1);
    // The link count is 1 before and after the restore, so it proves little. That the partner is
    // head 0 and not head 1 shows the old link is back.
    EXPECT_EQ(FindBestLinked(1, 0, 2, kAnyRole), 0);
    SaveDistinctSnapshot(); // allowed again after a restore
}

TEST_F(LinkGraph, CentresComeFromTheOwningTables)
{
    AddFoundSymbol(10, 20, 30, 60, 46, 5, 40);
    // The centre is given column first, then row: (10 + 30) / 2 = 20 and (20 + 60) / 2 = 40.
    EXPECT_EQ(GetObjectCentre(46, 0), CMPoint(20, 40));
    EXPECT_EQ(GetObjectMatchCost(46, 0), 5);
    EXPECT_THROW(GetObjectCentre(4, 0), OCRException);
    EXPECT_THROW(GetObjectMatchCost(31, 0), OCRException);
    EXPECT_THROW(GetObjectCentre(7, 0), OCRException) << "no ledger line 0";
}

} // namespace
