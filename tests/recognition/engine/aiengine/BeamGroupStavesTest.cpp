// Beam groups of stage 52 placed on the page's staves at stage 99: the bar of a group and, per head, the
// staff step and the staff it is printed on when the beam crosses between two staves.

#include "recognition/engine/AnalysisPage.h"

#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/InterpretTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace analysistest;

namespace {

constexpr int kSpace = 20;

class BeamGroupStavesTest : public AnalysisTest
{
protected:
    void TearDown() override
    {
        FreePieceTables();
        AnalysisTest::TearDown();
    }
};

TEST_F(BeamGroupStavesTest, AHeadOnTheNeighbourStaffOfItsSystemIsPrintedThere)
{
    // Two staves of one system (top lines at rows 200 and 400), perhaps followed by a further system. One
    // stem of the group rises from a head on the other staff's middle line, the other falls to a head on
    // the group's own staff.
    struct Case
    {
        const char* pszName;
        bool bGroupOnLowerStaff;
        bool bFurtherSystem;
    };
    const Case cases[] = {
        {"down to the staff below, on a page of one system", false, false},
        {"down to the staff below, with a system after it", false, true},
        {"up to the staff above, on a page of one system", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakePage(1100, 900);
        AddStaff(200, kSpace, 100, 1000, 0);
        AddStaff(400, kSpace, 100, 1000, 0);
        if (c.bFurtherSystem)
            AddStaff(650, kSpace, 100, 1000, 1);
        BuildStaffLineSegments();
        InitBarRectTable();
        AddBarRect(0, 0, 100, 150, 1000, 330);
        AddBarRect(0, 1, 100, 350, 1000, 530);
        if (c.bFurtherSystem)
            AddBarRect(1, 0, 100, 600, 1000, 780);

        // Own staff: a head centred on its fourth line (step 2); other staff: one on its middle line.
        const int nOwnTop = c.bGroupOnLowerStaff ? 400 : 200;
        const int nOtherTop = c.bGroupOnLowerStaff ? 200 : 400;
        // A head sits left of a stem that rises from it and right of one that falls to it.
        const bool bLower = c.bGroupOnLowerStaff;
        const BlobBox own = bLower ? BlobBox{385, nOwnTop + 55, 400, nOwnTop + 65}
                                   : BlobBox{400, nOwnTop + 55, 415, nOwnTop + 65};
        const BlobBox other = bLower ? BlobBox{300, nOtherTop + 35, 315, nOtherTop + 45}
                                     : BlobBox{285, nOtherTop + 35, 300, nOtherTop + 45};
        gnBeamGroupNum = 1;
        gpstBeamGroup = new BeamGroup[1];
        BeamGroup& g = gpstBeamGroup[0];
        // The beam runs between the staves, at row 320.
        g.stems = {{300, std::min(other.nTop, 320), std::max(other.nBottom, 320), 0},
                   {400, std::min(own.nTop, 320), std::max(own.nBottom, 320), 0}};
        g.directions = bLower ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{1, 0};
        g.heads = {other, own};
        g.segments = {{320, 300, 320, 400, 1}};
        g.box = BlobBox{own.nLeft, own.nTop - 10, own.nRight, own.nBottom + 10};
        BuildBeamGroupNotes();

        ASSERT_EQ(gBeamGroupNotes.size(), 1u);
        const BeamGroupNote& note = gBeamGroupNotes[0];
        EXPECT_EQ(note.nSystem, 0);
        EXPECT_EQ(note.nStaff, bLower ? 1 : 0);
        ASSERT_EQ(note.nStemCount, 2);
        ASSERT_EQ(note.stems[0].heads.size(), 1u);
        EXPECT_EQ(note.stems[0].heads[0].nStep, 0);
        EXPECT_EQ(note.stems[0].heads[0].nStaffShift, bLower ? -1 : 1);
        ASSERT_EQ(note.stems[1].heads.size(), 1u);
        EXPECT_EQ(note.stems[1].heads[0].nStep, 2);
        EXPECT_EQ(note.stems[1].heads[0].nStaffShift, 0);
        FreePieceTables();
        ResetAnalysis();
    }
}

TEST_F(BeamGroupStavesTest, AGroupFarFromTheStavesStaysEmptyAndAHeadOutsideTheBarsHasNoStep)
{
    // One staff (lines at rows 200 to 280) with one bar over columns 100 to 600.
    struct Case
    {
        const char* pszName;
        int nBoxTop;   // the group's box, 30 rows high
        int nHeadLeft; // the second stem's head, 15 columns wide, left of its stem
        bool bPlaced;
        int nSecondStep;
    };
    const Case cases[] = {
        {"on the staff", 245, 385, true, 2},
        {"more than five spaces below every line", 390, 385, false, 0},
        {"a head right of the bar", 245, 605, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakePage(1100, 600);
        AddStaff(200, kSpace, 100, 1000, 0);
        BuildStaffLineSegments();
        InitBarRectTable();
        AddBarRect(0, 0, 100, 150, 600, 330);
        gnBeamGroupNum = 1;
        gpstBeamGroup = new BeamGroup[1];
        BeamGroup& g = gpstBeamGroup[0];
        const int nSecondStem = c.nHeadLeft + 15;
        g.stems = {{300, 180, c.nBoxTop + 20, 0}, {nSecondStem, 180, c.nBoxTop + 20, 0}};
        g.directions = {1, 1};
        g.heads = {BlobBox{285, c.nBoxTop + 10, 300, c.nBoxTop + 20},
                   BlobBox{c.nHeadLeft, c.nBoxTop + 10, nSecondStem, c.nBoxTop + 20}};
        g.segments = {{180, 300, 180, nSecondStem, 1}};
        g.box = BlobBox{285, c.nBoxTop, 400, c.nBoxTop + 30};
        BuildBeamGroupNotes();
        ASSERT_EQ(gBeamGroupNotes.size(), 1u);
        const BeamGroupNote& note = gBeamGroupNotes[0];
        if (!c.bPlaced) {
            EXPECT_EQ(note.nStemCount, 0);
            EXPECT_TRUE(note.stems.empty());
        } else {
            ASSERT_EQ(note.nStemCount, 2);
            ASSERT_EQ(note.stems[1].heads.size(), 1u);
            EXPECT_EQ(note.stems[0].heads[0].nStep, 2);
            EXPECT_EQ(note.stems[1].heads[0].nStep, c.nSecondStep);
        }
        FreePieceTables();
        ResetAnalysis();
    }
}

} // namespace
