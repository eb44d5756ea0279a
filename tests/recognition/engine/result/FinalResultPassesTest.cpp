// The final result passes over hand-filled tables: two staves of one system (staff space 20 px,
// top lines at rows 200 and 400, columns 100 to 1900), note heads and curves registered in the
// object position registry, found dynamic letters and hairpins.

#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EnginePipeline.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/ImageComponents.h"
#include "recognition/engine/lines/Hairpins.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/ObjectRegistry.h"
#include "recognition/engine/result/FinalResultPasses.h"

#include <gtest/gtest.h>

#include <vector>

using namespace enginetest;

namespace {

struct Head
{
    int nLeft;
    int nRight;
    int nRow;
    int nStaff;
};

class FinalResultPasses : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        m_nBlocks = GetEngineBlockCount();
        FillStaffTable({{0, 100, 1900, 200.0, 20.0}, {0, 100, 1900, 400.0, 20.0}}, 2000, 3000);
        InitLnHeadpts();
        InitOcrMusicData("");
        AddOcrMusicPage("");
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        EXPECT_EQ(GetEngineBlockCount(), m_nBlocks);
    }

    static void AddHeads(const std::vector<Head>& heads)
    {
        int n = static_cast<int>(heads.size());
        EngineAllocOrThrow(&gNoteHeads.pstNote, n * static_cast<int>(sizeof(NoteHead)));
        gNoteHeads.nNoteNum = n;
        for (int i = 0; i < n; ++i) {
            NoteHead& h = gNoteHeads.pstNote[i];
            h.nLeft = heads[static_cast<size_t>(i)].nLeft;
            h.nRight = heads[static_cast<size_t>(i)].nRight;
            h.nRow = heads[static_cast<size_t>(i)].nRow;
            h.nStaff = heads[static_cast<size_t>(i)].nStaff;
            RegisterObjectPoint(4, i, h.nRow, h.nLeft);
            RegisterObjectPoint(5, i, h.nRow, h.nRight);
        }
    }

    // One curve from (row, column) to (row, column), bulging upwards.
    static void AddCurve(int y1, int x1, int y2, int x2)
    {
        EngineAllocOrThrow(&gCurves.pstCurve, static_cast<int>(sizeof(TracedCurve)));
        gCurves.nCurveNum = 1;
        TracedCurve& c = gCurves.pstCurve[0];
        c.nStartRow = y1;
        c.nStartColumn = x1;
        c.nEndRow = y2;
        c.nEndColumn = x2;
        c.nRadius = 30;
        c.bBulgesUp = 1;
        RegisterObjectPoint(10, 0, y1, x1);
    }

    static const SEMSystem& System() { return GetLastOcrPage()->pSystems[0]; }
    static const SEMStaff& Staff(int j) { return *GetOcrStaff(0, j); }

private:
    int m_nBlocks = 0;
};

TEST_F(FinalResultPasses, ASlurBetweenTwoNotesIsWrittenOnTheirStaff)
{
    AddHeads({{300, 320, 250, 0}, {600, 620, 250, 0}});
    AddCurve(235, 312, 235, 608);
    WriteSlurs();
    ASSERT_EQ(System().nSlurCount, 1);
}

TEST_F(FinalResultPasses, ASlurWhoseEndsFindNotesOfTwoStavesIsNotWritten)
{
    AddHeads({{300, 320, 250, 0}, {600, 620, 450, 1}});
    AddCurve(235, 312, 435, 608);
    WriteSlurs();
    EXPECT_EQ(System().nSlurCount, 0);
}

TEST_F(FinalResultPasses, ASlurWithANoteAtOneEndOnlyGoesToThatNotesStaff)
{
    AddHeads({{600, 620, 450, 1}});
    AddCurve(435, 200, 435, 608);
    WriteSlurs();
    EXPECT_EQ(System().nSlurCount, 1);
}

TEST_F(FinalResultPasses, DynamicLettersSideBySideBecomeOneRecord)
{
    // "p" is kind 4: two make "pp" (3), three "ppp" (2); an "f" far away stays alone.
    AddFoundSymbol(300, 290, 312, 310, 302, 0, 300);
    AddFoundSymbol(314, 290, 326, 310, 302, 0, 300);
    AddFoundSymbol(900, 290, 912, 310, 302, 0, 300);
    AddFoundSymbol(914, 290, 926, 310, 302, 0, 300);
    AddFoundSymbol(928, 290, 940, 310, 302, 0, 300);
    WriteDynamics();
    const SEMStaff& staff = Staff(0);
    ASSERT_EQ(staff.nDynamicCount, 2);
    EXPECT_EQ(staff.pDynamics[0].nType, 3);
    EXPECT_EQ(staff.pDynamics[1].nType, 2);
    EXPECT_EQ(Staff(1).nDynamicCount, 0);
}

TEST_F(FinalResultPasses, AHairpinIsADynamicOfTheWedgeKind)
{
    IMAGEPIECE wedge{};
    wedge.nTop = 290;
    wedge.nLeft = 400;
    wedge.nHeight = 30;
    wedge.nWidth = 200;
    AddHairpin(wedge, 1);
    wedge.nLeft = 800;
    AddHairpin(wedge, 0);
    WriteDynamics();
    const SEMStaff& staff = Staff(0);
    ASSERT_EQ(staff.nDynamicCount, 2);
    EXPECT_EQ(staff.pDynamics[0].nType, 1);
    EXPECT_EQ(staff.pDynamics[1].nType, 0);
}

TEST_F(FinalResultPasses, StaffChoiceOfDynamicsAndEndings)
{
    // Halfway between two staves of one system: the staff above.
    EXPECT_EQ(ChooseDynamicStaff(340, 500), 0);
    // Just above the second staff: the staff below.
    EXPECT_EQ(ChooseDynamicStaff(390, 500), 1);
    // Far below the last staff: none.
    EXPECT_EQ(ChooseDynamicStaff(1000, 500), -1);
    // Closer to the staff below but not three times closer: neither staff.
    EXPECT_EQ(ChooseDynamicStaff(345, 500), -1);
    EXPECT_EQ(ChooseEndingStaff(345, 500), -1);
    EXPECT_EQ(ChooseEndingStaff(385, 500), 1);
    // No ending line is ever found: the pass writes nothing.
    WriteEndings();
    WriteLyricLines();
    EXPECT_EQ(Staff(0).nEndingCount, 0);
    EXPECT_EQ(Staff(0).nLyricLineCount, 0);
}

} // namespace
