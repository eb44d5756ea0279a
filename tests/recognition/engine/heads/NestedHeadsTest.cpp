// Small heads read from the rim of a hollow head. A hand-copied open head drawn heavy on its stem side gives
// the search, besides the open head, a small black head of the rim and the stem's foot a step off; the heads
// here stand in the table as the search left them on such a page at 200 dpi (space 17 px, heads 22 px wide).

#include "recognition/engine/heads/HeadPage.h"
#include "recognition/engine/heads/NestedHeads.h"

#include "recognition/engine/core/EngineMemory.h"

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kSpace = 17;

class NestedHeadsTest : public AnalysisTest
{
};

NoteHead Head(int nLeft, int nRight, int nStep, int nKind, int nValidity)
{
    NoteHead head = {};
    head.nLeft = nLeft;
    head.nRight = nRight;
    head.nStaff = 0;
    head.nStep = nStep;
    head.nKind = nKind;
    head.nValidity = nValidity;
    return head;
}

TEST_F(NestedHeadsTest, ASmallHeadOnTheRimOfAHollowHeadIsTheHollowHeadsInk)
{
    struct Case
    {
        const char* pszWhat;
        NoteHead hollow;
        NoteHead small;
        bool bDropped;
    };
    const Case cases[] = {
        // Stem up: the rim on the right, the small head a step above the open head's line.
        {"rim at the right edge, a step above", Head(225, 247, 2, 1, 2963), Head(239, 247, 1, 4, 2612), true},
        // Stem down: the rim on the left, a step below.
        {"rim at the left edge, a step below", Head(1016, 1037, -2, 1, 2894), Head(1015, 1023, -1, 4, 2472), true},
        {"rim of a whole-note ring", Head(1399, 1425, -3, 2, 2446), Head(1417, 1425, -4, 4, 2355), true},
        // On the head's own step the rim marks the head's place and stays.
        {"rim on the head's own step", Head(480, 507, 6, 1, 2818), Head(497, 507, 6, 4, 2524), false},
        // Two steps off is a head of its own, a third away in the same column.
        {"two steps off", Head(225, 247, 2, 1, 2963), Head(239, 247, 0, 4, 2612), false},
        // A small head a second beside the open head stands beside its columns.
        {"a second beside", Head(225, 247, 2, 1, 2963), Head(246, 256, 1, 4, 2612), false},
        // Inside the columns but touching neither edge: no rim.
        {"in the middle", Head(225, 247, 2, 1, 2963), Head(232, 240, 1, 4, 2612), false},
        // As wide as the head: the same head read as small, not a rim; its kind is the rating's choice.
        {"as wide as the head", Head(225, 247, 2, 1, 2963), Head(226, 247, 2, 4, 2612), false},
        // A black head has no hole whose rim could be read apart.
        {"inside a black head", Head(225, 247, 2, 0, 2963), Head(239, 247, 1, 4, 2612), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        MakePage(1600, 400);
        AddStaff(100, kSpace, 50, 1550, 0, 1);
        // A head elsewhere on the staff stays whatever happens to the pair.
        const NoteHead other = Head(700, 722, 3, 0, 2500);
        for (NoteHead head : {c.small, other, c.hollow}) {
            head.nRow = FixToInt(GetStaffStepY(0, head.nStep, (head.nLeft + head.nRight) / 2));
            AppendNoteHead(head);
        }
        DropSmallHeadsInsideOpenHeads();
        ASSERT_EQ(GetNoteCount(), c.bDropped ? 2 : 3);
        int nSmall = 0;
        for (int i = 0; i < GetNoteCount(); ++i)
            nSmall += GetNoteKind(i) == 4 && GetNoteLeft(i) == c.small.nLeft;
        EXPECT_EQ(nSmall, c.bDropped ? 0 : 1);
        EXPECT_EQ(GetNoteLeft(c.bDropped ? 1 : 2), c.hollow.nLeft);
        EXPECT_EQ(GetNoteLeft(c.bDropped ? 0 : 1), other.nLeft);
        FreeNoteHeads();
        ResetAnalysis();
    }
}

} // namespace
