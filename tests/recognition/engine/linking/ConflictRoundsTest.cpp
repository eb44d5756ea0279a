// One round of conflict resolution deletes many losers at once; a loser whose winner falls in the same
// round keeps its place.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/ConflictResolution.h"
#include "recognition/engine/linking/ObjectProbability.h"
#include "recognition/engine/registry/ObjectRegistry.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"

#include <cmath>

using namespace analysistest;

namespace {

class ConflictRounds : public AnalysisTest
{
protected:
    // One staff, space 20 px, top line at row 100.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 400);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        InitLnHeadpts();
    }

    static int AddHead(int nLeft, int nRow, int nStep, int nCost)
    {
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 24;
        head.nRow = nRow;
        head.nStaff = 0;
        head.nStep = nStep;
        head.nValidity = nCost;
        int i = AppendNoteHead(head);
        AddDistinctObject(2, i);
        return i;
    }

    static int AddBar(int nColumn, int nTop, int nBottom)
    {
        int n = gColBars.nColBarNumTmp_2;
        if (!gColBars.pstColBar) {
            EXPECT_EQ(EngineAlloc(&gColBars.pstColBar, 16 * static_cast<int>(sizeof(ColBar))), 1);
            gColBars.nColBarRoom = 16;
        }
        gColBars.pstColBar[n] = {nTop, nColumn, nBottom, nColumn, 2048, 0, 50};
        gColBars.nColBarNumTmp_2 = n + 1;
        AddDistinctObject(1, n);
        return n;
    }
};

TEST_F(ConflictRounds, AHeadLosingOnlyToARemovedHeadStays)
{
    // A stem with heads at both ends, which exclude each other (as heads of two voices sharing a stem do):
    // the top head loses to the likelier foot head; the weaker foot head loses to the top head, by a
    // smaller margin. Deleting both would leave the foot head alone only by luck of the order.
    int nBar = AddBar(224, 100, 190);
    int nTop = AddHead(200, 100, -4, 2000);
    int nFoot = AddHead(200, 190, 5, 0);
    int nWeak = AddHead(200, 190, 5, 2550);
    LinkObjects(2, nTop, 6, 1, nBar, 9, 100);
    LinkObjects(2, nFoot, 6, 1, nBar, 10, 100);
    LinkObjects(2, nWeak, 6, 1, nBar, 10, 100);
    auto logit = [](int nHead) {
        const double p = GetObjectProbability(2, nHead);
        return std::log(p / (1 - p));
    };
    // Both conflicts are settled in one round (the smaller margin is within a tenth of the larger).
    const double dTopLoses = logit(nFoot) - logit(nTop);
    const double dWeakLoses = logit(nTop) - logit(nWeak);
    ASSERT_GT(dWeakLoses, 0);
    ASSERT_LT(dWeakLoses, dTopLoses);
    ASSERT_GE(dWeakLoses, 0.9 * dTopLoses - 0.1);
    ResolveConflicts(0);
    auto alive = [](int nType, int nIndex) {
        return gDistinct.pstDistincpt[FindDistinctObject(nType, nIndex)].nDeleted == 0;
    };
    EXPECT_FALSE(alive(2, nTop));
    EXPECT_TRUE(alive(2, nFoot));
    EXPECT_TRUE(alive(2, nWeak)) << "its only rival is gone";
}

} // namespace
