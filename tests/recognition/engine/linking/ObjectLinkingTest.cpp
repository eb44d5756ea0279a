// The found objects enter the link graph: heads with their stems, ledger lines with their heads, and
// the conflicts between objects that cannot both be real.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/ObjectLinking.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/LedgerLines.h"

using namespace analysistest;

namespace {

// One staff, space 20 px, lines at rows 100 .. 180, columns 50 .. 950. Below it a head on the first
// ledger line (row 200) with its stem rising from its right edge, and a second stroke lying along the
// stem: the two strokes cannot both be stems.
class ObjectLinking : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 400);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();

        NoteHead head{};
        head.nLeft = 300;
        head.nRight = 324;
        head.nRow = 200;
        head.nStaff = 0;
        head.nStep = 6;
        AppendNoteHead(head);

        ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 2 * static_cast<int>(sizeof(ColBar))), 1);
        gColBars.nColBarRoom = 2;
        gColBars.pstColBar[0] = {130, 323, 200, 323, 2048, 0, 0};
        gColBars.pstColBar[1] = {140, 324, 196, 324, 2048, 0, 0};
        gColBars.nColBarNumTmp_2 = 2;

        ASSERT_EQ(EngineAlloc(&gLedger.pstLedgLine, static_cast<int>(sizeof(LedgerLine))), 1);
        gLedger.nLedgMax = 1;
        gLedger.pstLedgLine[0] = {200, 292, 332, kLedgerCost, 0, 6};
        gLedger.nLedgNum = 1;

        RegisterNoteHeadPoints();
        for (int i = 0; i < 2; ++i) {
            const ColBar& bar = gColBars.pstColBar[i];
            RegisterObjectPoint(6, i, bar.nTopY, bar.nTopX);
            RegisterObjectPoint(7, i, bar.nBottomY, bar.nBottomX);
        }
        RegisterObjectPoint(2, 0, 200, 292);
        RegisterObjectPoint(3, 0, 200, 332);
    }

    // The value of the link from (type A, index A) to (type B, index B); 0 when they are not linked.
    static int LinkValue(int nTypeA, int nIndexA, int nTypeB, int nIndexB)
    {
        const int a = FindDistinctObject(nTypeA, nIndexA);
        const int b = FindDistinctObject(nTypeB, nIndexB);
        for (int i = 0; i < GetLinkCount(a); ++i)
            if (GetLinkedObject(a, i) == b)
                return GetLinkValue(a, i);
        return 0;
    }
};

TEST_F(ObjectLinking, HeadsMeetTheirStemsAndLedgerLinesAndOverlappingStemsExcludeEachOther)
{
    ASSERT_EQ(LinkFoundSymbols(), 0);
    EXPECT_EQ(CountLiveDistinct(), 4) << "a head, two stems, a ledger line";
    EXPECT_GT(LinkValue(2, 0, 1, 0), 0) << "the head carries its stem";
    EXPECT_GT(LinkValue(7, 0, 2, 0), 0) << "the ledger line carries the head";
    EXPECT_EQ(LinkValue(1, 0, 1, 1), -1) << "two stems on one column are a conflict";
    EXPECT_EQ(LinkValue(1, 1, 1, 0), -1);
}

// However far the linking gets before an allocation is refused, what it leaves is the graph, which the
// engine's release frees: no list of its own stays behind.
TEST_F(ObjectLinking, ARefusedAllocationLeavesNothingButTheGraph)
{
    // The registry's query buffer is the registry's, kept for the page: made once before counting.
    ASSERT_EQ(LinkFoundSymbols(), 0);
    FreeDistinctAll();
    const int nBase = GetEngineBlockCount();
    bool bDone = false;
    for (int nAllowed = 0; !bDone; ++nAllowed) {
        ASSERT_LT(nAllowed, 200) << "the linking never succeeded";
        SetEngineAllocFailAfter(nAllowed);
        try {
            EXPECT_EQ(LinkFoundSymbols(), 0);
            bDone = true;
        } catch (const OCRException&) {
        }
        SetEngineAllocFailAfter(-1);
        FreeDistinctAll();
        EXPECT_EQ(GetEngineBlockCount(), nBase) << "allowed " << nAllowed;
    }
}

} // namespace
