// The page-shape repairs of the interpretation: system left edges, flags read from beam fragments,
// chords a beam runs through, and several false bars of one system.

#include "InterpretFixture.h"

#include "recognition/engine/aiengine/BarMerging.h"
#include "recognition/engine/aiengine/BarSystemCleanup.h"
#include "recognition/engine/aiengine/ChordCleanup.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/lines/BeamLineRecords.h"

using namespace interprettest;

namespace {

class BarSystemCleanupTest : public InterpretTest
{
protected:
    void TearDown() override
    {
        // The beam lines are a global table that a test may leave filled when an assertion ends it
        // early, so they are released here as well, before the base fixture goes.
        FreeBeamLines();
        InterpretTest::TearDown();
    }
};

TEST_F(BarSystemCleanupTest, ASystemWithoutAClefMovesToTheCommonLeftEdgeAndItsSymbolsStayPut)
{
    // The indented system has two staves. What it was seen to open with: nothing, a clef on its first
    // staff, or (its first staff's clef missed) only a key signature on its second staff.
    struct Case
    {
        const char* pszName;
        int nStaff; // the staff of the opening sign, -1 for none
        int nType;
    };
    const Case cases[] = {{"without a clef", -1, 0},
                          {"with a clef", 0, kMsgClef},
                          {"a key on the second staff", 1, kMsgKeySign}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const bool bOpened = c.nStaff >= 0;
        // Order matters: the page and its staves must exist before the result tree is set up, and
        // the tree's page before bars are added to it.
        analysistest::MakePage(1200, 800);
        analysistest::AddStaff(100, kSpace, 100, 1100, 0, 2, false);
        analysistest::AddStaff(400, kSpace, 180, 1100, 1, 2, false); // an indented second system
        analysistest::AddStaff(550, kSpace, 180, 1100, 1, 2, false);
        SetGlobalSlant(0);
        InitOcrMusicData("");
        AddOcrMusicPage("");
        AddBar(1, 0);
        AddBar(1, 1);
        if (c.nStaff >= 0) {
            // Ten pixels above the top line of the staff concerned, 400 or 550.
            const int nTop = c.nStaff == 0 ? 390 : 540;
            AppendMsgCopy(GetCurrentOcrBar(1, c.nStaff),
                          SignWithRect(c.nType, SEMRect{180, nTop, 200, nTop + 110}));
        }
        AppendMsgCopy(GetCurrentOcrBar(1, 0), Chord(1, 0, 400, {0}));
        PushStaffText(&Staff(1, 0), 0, StaffColumnToResult(1, 500), StaffColumnToResult(1, 560), 0, 0,
                      "dolce");
        const SEMPage& page = gOcrMusicData.pPages[0];
        const int nLeftBefore = page.pSystems[1].nLeft;
        ASSERT_GT(nLeftBefore, page.pSystems[0].nLeft);
        // A sign on staff 0 was appended before the chord and is message 0, which makes the chord
        // message 1. A sign on staff 1 is in another bar, so the chord stays message 0.
        const int nChord = c.nStaff == 0 ? 1 : 0;
        // Positions are noted as page x, because stored columns count from the staff's left edge.
        // When that edge moves, the columns must change for the symbols to stay where they are on
        // the page.
        const int xChord = StaffColumnToPageX(1, 0, Bar(1, 0, 0).pMsgs[nChord].payload.chord.FlagPos.x);
        const int xText = StaffColumnToPageX(1, 0, Staff(1, 0).pTexts[0].nC0);

        AlignSystemLeftEdges();

        if (bOpened) {
            // Any opening clef or key, on whichever staff of the system, shows that the indent is
            // real, so the edge stays.
            EXPECT_EQ(page.pSystems[1].nLeft, nLeftBefore);
        } else {
            // System and staff must move together: columns are converted with the staff's edge,
            // and the system is drawn from its own.
            EXPECT_EQ(page.pSystems[1].nLeft, page.pSystems[0].nLeft);
            EXPECT_EQ(Staff(1, 0).nLeft, page.pSystems[0].nLeft);
        }
        // One pixel of play for the rounding from page to staff units and back.
        EXPECT_NEAR(StaffColumnToPageX(1, 0, Bar(1, 0, 0).pMsgs[nChord].payload.chord.FlagPos.x), xChord, 1);
        EXPECT_NEAR(StaffColumnToPageX(1, 0, Staff(1, 0).pTexts[0].nC0), xText, 1);
        ResetAnalysis();
    }
}

TEST_F(BarSystemCleanupTest, AQuarterGetsAFlagFromABeamFragmentRightOfItsStem)
{
    struct Case
    {
        const char* pszName;
        int nFragmentLeft, nFragmentRight; // relative to the stem
        int nFurther;                      // hundredths of a space further from the stem's end than 10 pixels
        bool bNextHasAccidental;
        bool bLast;
        int nFlags;
    };
    // The first case meets every condition; each later one breaks a single condition and so loses
    // the flag. 250 hundredths puts the fragment 2.5 spaces further from the stem's end.
    const Case cases[] = {
        {"fragment right of the stem", 6, 20, 0, false, false, 1},
        {"the next chord has an accidental", 6, 20, 0, true, false, 0},
        {"nothing follows in the bar", 6, 20, 0, false, true, 0},
        {"fragment nearer the stem than the box's end", -1, 8, 0, false, false, 0},
        {"fragment down among the heads, far from the stem's end", 6, 20, 250, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakePageWithStaves({0});
        AddBarAt(0, 0, 100, 1099);
        const SEMMsg quarter = Chord(0, 0, 300, {0});
        AppendMsgCopy(GetCurrentOcrBar(0, 0), quarter);
        // Without a following chord the quarter is the last in its bar, which alone is enough to
        // refuse the flag.
        if (!c.bLast) {
            SEMMsg next = Chord(0, 0, 500, {0});
            next.payload.chord.notes[0].nAccid = c.bNextHasAccidental ? 1 : 0;
            AppendMsgCopy(GetCurrentOcrBar(0, 0), next);
        }
        const int x = StaffColumnToPageX(0, 0, quarter.payload.chord.FlagPos.x);
        // Measured from the chord's flag position, the stem's end: 10 pixels below it, plus the
        // case's share of a staff space.
        const int y =
            StaffRowToPageY(0, 0, quarter.payload.chord.FlagPos.y, quarter.payload.chord.FlagPos.x) + 10 +
            ScaleByStaffSpace(c.nFurther);
        // The detector reads the global table, so the test fills it with one line. Pointer and
        // count must agree, and the table is freed at the end of each case before the next one
        // allocates.
        ASSERT_EQ(EngineAlloc(&gBeamLines.pstBeamLine, static_cast<int>(sizeof(BeamLine))), 1);
        gBeamLines.nBeamlineNum = 1;
        gBeamLines.pstBeamLine[0] = BeamLine{x + c.nFragmentLeft, x + c.nFragmentRight, y, y, 3 << 10, 0, 0};
        DetectFlagsFromBeamLines();
        EXPECT_EQ(Bar(0, 0, 0).pMsgs[0].payload.chord.nFlagCount, c.nFlags);
        FreeBeamLines();
        ResetAnalysis();
    }
}

TEST_F(BarSystemCleanupTest, AnUnbeamedChordABeamRunsThroughIsRemoved)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 1099);
    // Two chords sharing beam 1 span x 200 to 400, with their heads at the same height.
    for (int x : {200, 400}) {
        SEMMsg beamed = Chord(0, 0, x, {0});
        beamed.payload.chord.beam.nID = 1;
        beamed.payload.chord.beam.nNodeCount = 2;
        AppendMsgCopy(GetCurrentOcrBar(0, 0), beamed);
    }
    // Stands between them at the same height, so the beam passes through its stem. Its beam has an
    // ID but no partner in the bar, which makes it unbeamed.
    SEMMsg crossed = Chord(0, 0, 300, {0});
    crossed.payload.chord.beam.nID = 2;
    AppendMsgCopy(GetCurrentOcrBar(0, 0), crossed);
    SEMMsg below = Chord(0, 0, 330, {8}); // its stem ends below the beam
    below.payload.chord.beam.nID = 3;
    AppendMsgCopy(GetCurrentOcrBar(0, 0), below);
    RemoveChordsCrossedByBeams();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 3);
    // Three messages are left, and the last is the low chord with ID 3. The separate IDs show
    // which chord went: the one at x 300, not the one at 330.
    EXPECT_EQ(bar.pMsgs[2].payload.chord.beam.nID, 3);
}

TEST_F(BarSystemCleanupTest, TwoFalseBarsOfOneStaffBothMerge)
{
    MakePageWithStaves({0});
    // Widths 200, 40, 300, 40, 420; the narrow ones are chordless.
    const int edges[] = {100, 300, 340, 640, 680, 1100};
    for (int k = 0; k < 5; ++k) {
        AddBarAt(0, 0, edges[k], edges[k + 1] - 1);
        // Even bars get a chord; bars 1 and 3 stay without one, which together with their width of
        // 40 marks them as false.
        if (k % 2 == 0)
            AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, edges[k] + 100, {0}));
        AppendMsgCopy(GetCurrentOcrBar(0, 0), Barline(kBarlineSingle, edges[k + 1] - 1, 140));
    }
    // The first merge moves the later bars down one index, so the pass must not lose the second
    // false bar on the way.
    MergeFalseBars();
    const SEMStaff& staff = Staff(0, 0);
    ASSERT_EQ(staff.nBarCount, 3);
    // The merged bar has one chord and a single barline: the false bar leaves no barline of its
    // own behind. The lines that remain are those at 639 and 1099; the one at 679 is in neither
    // bar.
    EXPECT_EQ(Kinds(staff.pBars[1]), (std::vector<int>{kMsgChord, kMsgBarline}));
    EXPECT_EQ(staff.pBars[1].pMsgs[1].payload.barline.posOrigCentre.x, 639);
    EXPECT_EQ(staff.pBars[2].pMsgs[1].payload.barline.posOrigCentre.x, 1099);
}

} // namespace
