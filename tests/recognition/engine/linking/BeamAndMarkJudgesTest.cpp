// The judges that link a beam line to a stem it touches or crosses, and an articulation to an end of
// a stem.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/linking/LinkRules.h"
#include "recognition/engine/registry/FoundSymbols.h"

#include <vector>

using namespace analysistest;

namespace {

class BeamAndMarkJudges : public AnalysisTest
{
protected:
    // One staff, space 20 px, lines at rows 100 .. 180, and one stem at column 300 over the staff.
    void SetUp() override
    {
        AnalysisTest::SetUp();
        MakePage(1000, 400);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, static_cast<int>(sizeof(ColBar))), 1);
        gColBars.nColBarRoom = 1;
        gColBars.nColBarNumTmp_2 = 1;
    }

    static void SetStem(int nTop, int nBottom)
    {
        gColBars.pstColBar[0] = {nTop, 300, nBottom, 300, 2048, 0, 0};
    }

    static void SetBeam(int x1, int y1, int x2, int y2)
    {
        if (!gBeamLines.pstBeamLine) {
            ASSERT_EQ(EngineAlloc(&gBeamLines.pstBeamLine, static_cast<int>(sizeof(BeamLine))), 1);
        }
        gBeamLines.pstBeamLine[0] = {x1, x2, y1, y2, 6 << 10, 100, 0};
        gBeamLines.nBeamlineNum = 1;
    }
};

TEST_F(BeamAndMarkJudges, ABeamIsLinkedByTheEndThatMeetsTheStemOrWhereItCrossesIt)
{
    SetStem(100, 180);
    // Half a space (10 px) left of the stem to 0.3 space (6 px) right of it counts as the start touching
    // it, the other way round for the end; a beam that runs 0.75 space (15 px) past the stem on both
    // sides crosses it. Where the beam meets the stem's line the contact costs its least, 100.
    const struct
    {
        int x1, y1, x2, y2;
        LinkVerdict verdict;
        const char* pszWhy;
    } cases[] = {
        {300, 105, 360, 105, {4, 1, 100}, "starts at the stem's top end"},
        {291, 105, 360, 105, {4, 1, 100}, "starts 9 px left of the stem"},
        {240, 175, 300, 175, {6, 3, 100}, "ends at the stem's bottom end"},
        {240, 175, 309, 175, {6, 3, 100}, "ends 9 px past the stem"},
        {270, 140, 330, 140, {11, 11, 100}, "crosses the stem's middle"},
        {270, 130, 330, 150, {11, 11, 100}, "crosses it on a slope"},
        {289, 140, 349, 140, {0, 0, 1024}, "starts 11 px left, not across"},
        {320, 105, 380, 105, {0, 0, 1024}, "starts right of the stem"},
        {250, 140, 290, 140, {0, 0, 1024}, "ends 10 px short of the stem"},
    };
    for (const auto& c : cases) {
        SetBeam(c.x1, c.y1, c.x2, c.y2);
        const LinkVerdict v = JudgeBeamStem(0, 0);
        EXPECT_EQ(v.nRoleA, c.verdict.nRoleA) << c.pszWhy;
        EXPECT_EQ(v.nRoleB, c.verdict.nRoleB) << c.pszWhy;
        EXPECT_EQ(v.nCost, c.verdict.nCost) << c.pszWhy;
    }
}

TEST_F(BeamAndMarkJudges, AMarkIsLinkedToTheStemEndItStandsBeyond)
{
    SetStem(100, 180);
    // A staccato (49) stands on the stem's line, the others (accents and marks, 50) 0.75 space beside
    // its top end on the left and its bottom end on the right.
    const struct
    {
        int nKind;
        int nLeft, nTop, nRight, nBottom;
        bool bLinked;
        const char* pszWhy;
    } cases[] = {
        {49, 296, 88, 305, 96, 1, "staccato just above the top end"},
        {49, 296, 184, 305, 192, 1, "staccato just below the bottom end"},
        {49, 281, 88, 290, 96, 0, "staccato 15 px left of the stem"},
        {49, 296, 40, 305, 48, 0, "staccato 52 px above the stem"},
        {50, 281, 88, 290, 96, 1, "accent 15 px left of the top end"},
        {50, 310, 184, 320, 192, 1, "accent 15 px right of the bottom end"},
        {50, 296, 88, 305, 96, 0, "accent on the stem's line"},
    };
    for (const auto& c : cases) {
        const int nMark =
            AddFoundSymbol(c.nLeft, c.nTop, c.nRight, c.nBottom, c.nKind, 100, (c.nTop + c.nBottom) / 2);
        const LinkVerdict v = JudgeMarkStem(nMark, 0);
        if (c.bLinked) {
            EXPECT_EQ(v.nRoleA, 3) << c.pszWhy;
            EXPECT_EQ(v.nRoleB, 1) << c.pszWhy;
            EXPECT_LT(v.nCost, 1024) << c.pszWhy;
        } else {
            EXPECT_EQ(v.nRoleA, 0) << c.pszWhy;
        }
    }
}

TEST_F(BeamAndMarkJudges, AMarkNearBothEndsOfAShortStemTakesTheBottomOne)
{
    SetStem(100, 120);
    // 15 rows from the top end and 10 from the bottom one: both qualify, the bottom's verdict stands.
    const int nMark = AddFoundSymbol(296, 110, 305, 115, 49, 100, 112);
    const LinkVerdict v = JudgeMarkStem(nMark, 0);
    EXPECT_EQ(v.nRoleA, 3);
    EXPECT_EQ(v.nCost, GaussPairCost(10, 30, 0, 6));
    EXPECT_NE(v.nCost, GaussPairCost(15, 30, 0, 6));
}

TEST_F(BeamAndMarkJudges, AMarkOfAnotherKindIsAProgramError)
{
    SetStem(100, 180);
    const int nDot = AddFoundSymbol(296, 88, 305, 96, 48, 100, 92);
    EXPECT_THROW(JudgeMarkStem(nDot, 0), OCRException);
}

} // namespace
