// The judges that pair ledger lines and put a note head on a ledger line.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/linking/LinkRules.h"
#include "recognition/engine/staff/LedgerLines.h"

#include <vector>

using namespace analysistest;

namespace {

class LedgerJudges : public AnalysisTest
{
protected:
    // Two staves, space 20 px: lines at rows 100 .. 180 and 300 .. 380.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 500);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        AddStaff(300, 20, 50, 950, 1, 2, false);
    }

    static void SetLedgers(const std::vector<LedgerLine>& lines)
    {
        EngineFree(&gLedger.pstLedgLine);
        ASSERT_EQ(EngineAlloc(&gLedger.pstLedgLine, static_cast<int>(lines.size() * sizeof(LedgerLine))), 1);
        for (size_t i = 0; i < lines.size(); ++i)
            gLedger.pstLedgLine[i] = lines[i];
        gLedger.nLedgNum = static_cast<int>(lines.size());
        gLedger.nLedgMax = gLedger.nLedgNum;
    }

    static void SetHead(int nLeft, int nRow)
    {
        EngineFree(&gNoteHeads.pstNote);
        NoteHead head{};
        head.nLeft = nLeft;
        head.nRight = nLeft + 24;
        head.nRow = nRow;
        head.nStaff = 0;
        head.nStep = 0;
        gNoteHeads.nNoteNum = 0;
        AppendNoteHead(head);
    }
};

TEST_F(LedgerJudges, TwoLedgerLinesPairWhenTheyAreNeighboursOnOneSideOfOneStaff)
{
    // Rows 80 and 60 above the first staff (steps -6 and -8), 200 below it (6), 280 above the second
    // staff (-6); the last starts right of the others' ends.
    SetLedgers({{80, 290, 330, 500, 0, -6},
                {60, 290, 330, 500, 0, -8},
                {40, 290, 330, 500, 0, -10},
                {200, 290, 330, 500, 0, 6},
                {280, 290, 330, 500, 1, -6},
                {60, 331, 360, 500, 0, -8},
                {60, 330, 360, 500, 0, -8}});
    const struct
    {
        int a, b;
        LinkVerdict verdict;
        const char* pszWhy;
    } cases[] = {
        {0, 1, {8, 7, 1024}, "the second lies further out"},
        {1, 0, {7, 8, 1024}, "the second lies nearer the staff"},
        {0, 2, {0, 0, 1024}, "two steps of space between them"},
        {0, 3, {0, 0, 1024}, "on either side of the staff"},
        {0, 4, {0, 0, 1024}, "of two staves"},
        {0, 5, {0, 0, 1024}, "side by side, not over each other"},
        {0, 6, {8, 7, 1024}, "touching at the end column"},
    };
    for (const auto& c : cases) {
        const LinkVerdict v = JudgeLedgerPair(c.a, c.b);
        EXPECT_EQ(v.nRoleA, c.verdict.nRoleA) << c.pszWhy;
        EXPECT_EQ(v.nRoleB, c.verdict.nRoleB) << c.pszWhy;
        EXPECT_EQ(v.nCost, c.verdict.nCost) << c.pszWhy;
    }
}

TEST_F(LedgerJudges, AHeadIsOnALedgerLineThatItsRowAndColumnsFit)
{
    // A ledger line above the staff at row 80 and one below it at row 200, both columns 290 .. 329.
    // A head on the upper one may lie up to three quarters of a space above it and less than a quarter
    // below; on the lower one the other way round; it may reach 3 columns past either end.
    SetLedgers({{80, 290, 330, 500, 0, -6}, {200, 290, 330, 500, 0, 6}});
    const struct
    {
        int nLedger;
        int nLeft;
        int nRow;
        bool bLinked;
        const char* pszWhy;
    } cases[] = {
        {0, 298, 80, 1, "on the line"},
        {0, 298, 66, 1, "14 rows above the line above the staff"},
        {0, 298, 65, 0, "15 rows above it"},
        {0, 298, 84, 1, "4 rows below it"},
        {0, 298, 85, 0, "5 rows below it"},
        {1, 298, 214, 1, "14 rows below the line below the staff"},
        {1, 298, 215, 0, "15 rows below it"},
        {1, 298, 196, 1, "4 rows above it"},
        {1, 298, 195, 0, "5 rows above it"},
        {0, 287, 80, 1, "3 columns left of the line's start"},
        {0, 286, 80, 0, "4 columns left of it"},
        {0, 309, 80, 1, "its right 3 columns past the line's right"},
        {0, 310, 80, 0, "its right 4 columns past it"},
    };
    for (const auto& c : cases) {
        SetHead(c.nLeft, c.nRow);
        const LinkVerdict v = JudgeLedgerNote(c.nLedger, 0);
        EXPECT_EQ(v.nRoleA, c.bLinked ? 11 : 0) << c.pszWhy;
    }
}

} // namespace
