// Beam groups merged into the chords of their bars.

#include "InterpretFixture.h"

#include "recognition/engine/aiengine/BeamGroups.h"
#include "recognition/engine/aiengine/ChordsFromNoteGroups.h"

using namespace interprettest;

namespace {

struct StemLayout
{
    int x;                  // page column of the stem
    int nPageStaff;         // staff whose middle line the stem's heads sit on
    std::vector<int> steps; // heads; empty for a stem without heads
};

class ChordsFromNoteGroupsTest : public InterpretTest
{
protected:
    // One up-stemmed beam group placed on staff nStaff of system 0, bar 0; every head at offset 0.
    void MakeGroup(int nStaff, const std::vector<StemLayout>& stems)
    {
        gpstBeamGroup = new BeamGroup[1];
        gnBeamGroupNum = 1;
        gBeamGroupNotes.assign(1, BeamGroupNote{});
        BeamGroupNote& note = gBeamGroupNotes[0];
        note.nSystem = 0;
        note.nStaff = nStaff;
        note.nBar = 0;
        note.nStemCount = static_cast<int>(stems.size());
        for (size_t s = 0; s < stems.size(); ++s) {
            const int nMiddle = GetStaffMiddleLineY(stems[s].nPageStaff, stems[s].x);
            gpstBeamGroup[0].stems.push_back({stems[s].x, nMiddle - 70, nMiddle + 5, 0});
            BeamGroupStem stem;
            stem.nDirection = 1;
            for (int nStep : stems[s].steps)
                stem.heads.push_back(BeamGroupHead{0, nStep, {}});
            note.stems.push_back(stem);
            note.beamEnds.push_back({nMiddle - 70, stems[s].x});
            note.leftCounts.push_back(s == 0 ? 0 : 1);
            note.rightCounts.push_back(s + 1 == stems.size() ? 0 : 1);
        }
    }
};

TEST_F(ChordsFromNoteGroupsTest, ATwoStemGroupOverTwoPlacedChordsGivesThemOneNewBeamId)
{
    MakePageWithStaves({0, 0});
    AddBarAt(0, 0, 100, 1099);
    AddBarAt(0, 1, 100, 1099);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    AppendMsgCopy(pBar, Chord(0, 0, 300, {0}));
    AppendMsgCopy(pBar, Chord(0, 0, 360, {0}));
    SEMMsg other = Chord(0, 0, 700, {0});
    other.payload.chord.beam.nID = 7;
    AppendMsgCopy(pBar, other);
    MakeGroup(0, {{300, 0, {0}}, {360, 0, {0}}});
    MergeNoteGroupsIntoChords();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 3); // merged, none added
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        const SEMChord& chord = bar.pMsgs[m].payload.chord;
        EXPECT_EQ(chord.beam.nID, 8);
        EXPECT_EQ(chord.beam.nNodeCount, 2);
        EXPECT_EQ(chord.beam.nCountOfLeft, m == 0 ? 0 : 1);
        EXPECT_EQ(chord.beam.nCountOfRight, m == 0 ? 1 : 0);
    }
    EXPECT_EQ(bar.pMsgs[2].payload.chord.beam.nID, 7);
    EXPECT_TRUE(gBeamGroupNotes[0].stems.empty()); // the group's lists are released
}

TEST_F(ChordsFromNoteGroupsTest, AGroupOverChordsTheEngineBeamedKeepsTheirBeamId)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 1099);
    for (int x : {300, 360}) {
        SEMMsg msg = Chord(0, 0, x, {0});
        msg.payload.chord.beam.nID = 3;
        msg.payload.chord.beam.nNodeCount = 2;
        AppendMsgCopy(GetCurrentOcrBar(0, 0), msg);
    }
    SEMMsg other = Chord(0, 0, 700, {0});
    other.payload.chord.beam.nID = 7;
    AppendMsgCopy(GetCurrentOcrBar(0, 0), other);
    MakeGroup(0, {{300, 0, {0}}, {360, 0, {0}}});
    MergeNoteGroupsIntoChords();
    EXPECT_EQ(Bar(0, 0, 0).pMsgs[0].payload.chord.beam.nID, 3);
    EXPECT_EQ(Bar(0, 0, 0).pMsgs[1].payload.chord.beam.nID, 3);
}

TEST_F(ChordsFromNoteGroupsTest, AGroupWithoutPlacedChordsBecomesNewChords)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 1099);
    MakeGroup(0, {{300, 0, {0, -2}}, {360, 0, {1}}});
    MergeNoteGroupsIntoChords();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 2);
    const SEMChord& first = bar.pMsgs[0].payload.chord;
    EXPECT_EQ(first.beam.nID, 1);
    EXPECT_EQ(first.nNoteCount, 2);
    EXPECT_EQ(first.nHeadPos, 0); // the lowest head of an up stem
    EXPECT_EQ(first.bStemUp, 1);
    EXPECT_EQ(StaffColumnToPageX(0, 0, first.FlagPos.x), 300);
    EXPECT_EQ(bar.pMsgs[1].payload.chord.notes[0].nPitchPos, 1);
}

TEST_F(ChordsFromNoteGroupsTest, AGroupMatchingMoreChordsOnTheStaffBelowMovesThere)
{
    MakePageWithStaves({0, 0});
    AddBarAt(0, 0, 100, 1099);
    AddBarAt(0, 1, 100, 1099);
    AppendMsgCopy(GetCurrentOcrBar(0, 1), Chord(0, 1, 300, {0}));
    AppendMsgCopy(GetCurrentOcrBar(0, 1), Chord(0, 1, 360, {0}));
    // Placed on the upper staff, its heads on the lower staff's middle line.
    MakeGroup(0, {{300, 1, {0, -2}}, {360, 1, {0}}});
    MergeNoteGroupsIntoChords();
    EXPECT_EQ(Bar(0, 0, 0).nMsgCount, 0);
    const SEMBar& below = Bar(0, 1, 0);
    ASSERT_EQ(below.nMsgCount, 2);
    const SEMChord& chord = below.pMsgs[0].payload.chord;
    EXPECT_EQ(chord.beam.nNodeCount, 2);
    ASSERT_EQ(chord.nNoteCount, 2);
    EXPECT_EQ(chord.notes[1].nPitchPos, -2);
    EXPECT_EQ(chord.notes[1].nStaffOffset, -1);
    EXPECT_EQ(gBeamGroupNotes[0].nStaff, 1);
}

TEST_F(ChordsFromNoteGroupsTest, AGroupMatchingBothNeighboursAlikeStays)
{
    MakePageWithStaves({0, 0, 0});
    for (int j = 0; j < 3; ++j)
        AddBarAt(0, j, 100, 1099);
    // The first stem's heads lie on a chord of the staff above, the second's on one of the staff
    // below: one hit each, none on the group's own staff.
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, {0}));
    AppendMsgCopy(GetCurrentOcrBar(0, 2), Chord(0, 2, 360, {0}));
    MakeGroup(1, {{300, 0, {0}}, {360, 2, {0}}});
    MergeNoteGroupsIntoChords();
    EXPECT_EQ(gBeamGroupNotes[0].nStaff, 1);
    EXPECT_EQ(Bar(0, 1, 0).nMsgCount, 2);
}

TEST_F(ChordsFromNoteGroupsTest, AStemWithoutHeadsShiftsNoOtherStemsGeometry)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 1099);
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, {0}));
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 360, {0}));
    // The first stem lost its head; the other two must still be looked up at 300 and 360.
    MakeGroup(0, {{200, 0, {}}, {300, 0, {0}}, {360, 0, {0}}});
    MergeNoteGroupsIntoChords();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 2);
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(bar.pMsgs[m].payload.chord.beam.nNodeCount, 3) << m;
        EXPECT_EQ(bar.pMsgs[m].payload.chord.beam.nID, 1) << m;
    }
}

TEST_F(ChordsFromNoteGroupsTest, AChordTakesMissingNotesOnlyUpToItsNotePlaces)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 1099);
    // A chord one note short of full on even steps, and a stem carrying a full chord of heads on odd
    // steps, none of them among the chord's: only the first fits.
    std::vector<int> held, carried;
    for (int n = 0; n < kChordNoteSlots; ++n) {
        if (n + 1 < kChordNoteSlots)
            held.push_back(2 * (kChordNoteSlots / 2) - 2 * n);
        carried.push_back(2 * (kChordNoteSlots / 2) + 1 - 2 * n);
    }
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, held));
    MakeGroup(0, {{300, 0, carried}});
    MergeNoteGroupsIntoChords();
    const SEMChord& chord = Bar(0, 0, 0).pMsgs[0].payload.chord;
    EXPECT_EQ(chord.nNoteCount, kChordNoteSlots);
    EXPECT_EQ(chord.nFlagCount, 0); // the field after the notes is untouched
    std::vector<int> steps;
    for (int n = 0; n < kChordNoteSlots; ++n)
        steps.push_back(chord.notes[n].nPitchPos);
    std::vector<int> expected = held;
    expected.push_back(carried[0]);
    EXPECT_EQ(steps, expected);
}

TEST_F(ChordsFromNoteGroupsTest, AStemBesideTheOtherVoicesHeadsLeavesThemToTheirChord)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 1099);
    // Two voices in one column: the group's chord holds step 0, the other voice's down-stem chord steps -4
    // and -2 beside it, along the group's stem. The stem reads all three heads and a step 4 nobody holds.
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, {0}));
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 290, {-4, -2}, false));
    MakeGroup(0, {{300, 0, {-4, -2, 0, 4}}});
    MergeNoteGroupsIntoChords();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 2);
    auto steps = [](const SEMChord& chord) {
        std::vector<int> out;
        for (int n = 0; n < chord.nNoteCount; ++n)
            out.push_back(chord.notes[n].nPitchPos);
        return out;
    };
    EXPECT_EQ(steps(bar.pMsgs[0].payload.chord), (std::vector<int>{0, 4}));
    EXPECT_EQ(steps(bar.pMsgs[1].payload.chord), (std::vector<int>{-4, -2}));
}

TEST_F(ChordsFromNoteGroupsTest, AStemJoinsTheChordItsHeadsFillWhicheverTheBarListsFirst)
{
    // Two voices in one column: the group's up-stemmed chords hold step 0, and beside the first the other
    // voice's down-stemmed chord holds steps -4 and -2, its stem left of the column and its heads along the
    // group's stem. Both chords lie in the stem's head box; the engine lists them in either order.
    struct Case
    {
        const char* name;
        bool bOtherFirst;
    };
    const Case cases[] = {
        {"the group's chord listed first", false},
        {"the other voice's chord listed first", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePageWithStaves({0});
        AddBarAt(0, 0, 100, 1099);
        const SEMMsg own = Chord(0, 0, 300, {0});
        SEMMsg other = Chord(0, 0, 286, {-4, -2}, false);
        other.payload.chord.beam.nID = 5;
        AppendMsgCopy(GetCurrentOcrBar(0, 0), c.bOtherFirst ? other : own);
        AppendMsgCopy(GetCurrentOcrBar(0, 0), c.bOtherFirst ? own : other);
        AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 360, {0}));
        const int nOwn = c.bOtherFirst ? 1 : 0;
        const int nOther = 1 - nOwn;
        MakeGroup(0, {{300, 0, {0}}, {360, 0, {0}}});
        EXPECT_EQ(FindOverlappingChord(ElementHeadBox(0, 0), 0, 0, 0), nOwn);
        MergeNoteGroupsIntoChords();
        const SEMBar& bar = Bar(0, 0, 0);
        ASSERT_EQ(bar.nMsgCount, 3); // merged, none added
        const SEMChord& first = bar.pMsgs[nOwn].payload.chord;
        EXPECT_EQ(first.beam.nNodeCount, 2);
        EXPECT_EQ(first.beam.nID, bar.pMsgs[2].payload.chord.beam.nID);
        EXPECT_EQ(first.nNoteCount, 1);
        const SEMChord& beside = bar.pMsgs[nOther].payload.chord;
        EXPECT_EQ(beside.beam.nID, 5);
        EXPECT_EQ(beside.beam.nNodeCount, 1);
        EXPECT_EQ(beside.bStemUp, 0);
        ResetAnalysis();
    }
}

TEST_F(ChordsFromNoteGroupsTest, ABoxOverlapOfExactlyAThirdIsNoMatch)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 1099);
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, {0}));
    const EngineRect r = ChordPageRect(0, 0, Bar(0, 0, 0).pMsgs[0].payload.chord);
    // A probe three columns wide and as tall as the chord: one column inside is exactly a third of
    // the smaller area, two are more.
    const EngineRect third{r.right, r.top, r.right + 2, r.bottom};
    EXPECT_EQ(FindOverlappingChord(third, 0, 0, 0), kNoOverlappingChord);
    const EngineRect more{r.right - 1, r.top, r.right + 1, r.bottom};
    EXPECT_EQ(FindOverlappingChord(more, 0, 0, 0), 0);
}

} // namespace
