// The chords and rests of one bar on hand-filled note heads, symbols and chord work lists.

#include "recognition/engine/AnalysisPage.h"
#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/result/ChordWork.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"

#include <algorithm>
#include <vector>

using namespace analysistest;

namespace {

class ChordWork : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        ResetChordWork();
        MakePage(1000, 600);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        AddStaff(300, 20, 50, 950, 0, 2, false);
    }
    void TearDown() override
    {
        ResetChordWork();
        AnalysisTest::TearDown();
    }
    // Heads of staff 0 as (left, right, row, kind); the bar pass's head list in that order.
    void SetHeads(const std::vector<NoteHead>& heads)
    {
        ASSERT_EQ(EngineAlloc(&gNoteHeads.pstNote, static_cast<int>(heads.size() * sizeof(NoteHead)) + 1), 1);
        std::copy(heads.begin(), heads.end(), gNoteHeads.pstNote);
        gNoteHeads.nNoteNum = static_cast<int>(heads.size());
        for (int i = 0; i < gNoteHeads.nNoteNum; ++i)
            AddBarHead(i);
    }
    static NoteHead Head(int nLeft, int nRow, int nKind, int nStaff = 0)
    {
        NoteHead head = {};
        head.nLeft = nLeft;
        head.nRight = nLeft + 26;
        head.nRow = nRow;
        head.nStaff = nStaff;
        head.nKind = nKind;
        return head;
    }
    // A record holding notes of the given shapes (heads 0, 1, ...), without a found stem.
    static CHORDWORK Record(const std::vector<int>& shapes, int nDots = 0)
    {
        CHORDWORK record;
        InitChordWork(&record);
        record.stem = -1;
        record.payload.bVirtualStem = 1;
        record.payload.nDotCount = nDots;
        record.payload.nNoteCount = static_cast<int>(shapes.size());
        for (size_t k = 0; k < shapes.size(); ++k) {
            record.payload.notes[k].nShape = shapes[k];
            record.payload.notes[k].bNormalSide = 1;
            record.heads[k] = static_cast<int>(k);
        }
        return record;
    }
    static void SetRecords(const std::vector<CHORDWORK>& records)
    {
        std::copy(records.begin(), records.end(), gChordWork.aChordWork);
        gChordWork.nChordWorkCount = static_cast<int>(records.size());
    }
    static std::vector<int> Shapes(int i)
    {
        std::vector<int> shapes;
        const SEMChord& chord = gChordWork.aChordWork[i].payload;
        for (int k = 0; k < chord.nNoteCount; ++k)
            shapes.push_back(chord.notes[k].nShape);
        return shapes;
    }
};

TEST_F(ChordWork, OverlappingWholeHeadsOfOneKindMakeOneChord)
{
    // Two whole heads a third apart, then an overlapping head of the other whole kind, then one
    // apart, and a black head (never stemless).
    SetHeads({Head(200, 150, 2), Head(205, 130, 2), Head(210, 110, 3), Head(400, 150, 2), Head(600, 150, 0)});
    MakeStemlessChords(0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 3);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.nNoteCount, 2);
    EXPECT_EQ(Shapes(0), (std::vector<int>{1, 1}));
    EXPECT_EQ(gChordWork.aChordWork[0].top, 130);
    EXPECT_EQ(gChordWork.aChordWork[0].bottom, 150);
    EXPECT_EQ(gChordWork.aChordWork[0].stem, -1);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.bVirtualStem, 1);
    EXPECT_EQ(Shapes(1), std::vector<int>{0});
    EXPECT_EQ(gChordWork.aChordWork[2].payload.beam.nID, 2);
    EXPECT_EQ(gChordWork.nBeamGroupCount, 3);
}

TEST_F(ChordWork, AHeadPastAFullChordStartsANewOneAndNoHeadIsLost)
{
    // Overlapping whole heads, one more than a chord has note places.
    std::vector<NoteHead> heads;
    for (int k = 0; k <= kChordNoteSlots; ++k)
        heads.push_back(Head(200 + k, 560 - 14 * k, 2));
    SetHeads(heads);
    MakeStemlessChords(0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 2);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.nNoteCount, kChordNoteSlots);
    EXPECT_EQ(gChordWork.aChordWork[1].payload.nNoteCount, 1);
    EXPECT_EQ(gChordWork.aChordWork[1].heads[0], kChordNoteSlots);
    EXPECT_EQ(gChordWork.aChordWork[1].payload.notes[1].nPitchPos, 100) << "the next place is untouched";
}

TEST_F(ChordWork, APoorRingNothingLinksToMakesNoChord)
{
    // Two rings stacked in one column as a clef's bowls read them, matched poorly and linked to
    // nothing; then a ring as poor that a dot links to, and two well-matched rings, one of them
    // linked to nothing: only the unsupported poor ones are no notes.
    const int nFloor = GetHeadValidityFloor(2);
    const int nPoor = nFloor + (GetHeadValidityScale(2) - nFloor) / 2;
    std::vector<NoteHead> heads = {Head(200, 110, 2), Head(200, 150, 2), Head(400, 150, 2), Head(600, 150, 2),
                                   Head(800, 130, 2)};
    const int anValidity[] = {nPoor, nPoor, nPoor, nFloor - 200, nFloor};
    for (size_t i = 0; i < heads.size(); ++i)
        heads[i].nValidity = anValidity[i];
    SetHeads(heads);
    for (int i = 0; i < 5; ++i)
        AddDistinctObject(2, i);
    AddDistinctObject(69, 0);
    LinkObjects(2, 2, 2, 69, 0, 2, 30);
    LinkObjects(2, 3, 2, 69, 0, 2, 30);
    MakeStemlessChords(0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 3);
    EXPECT_EQ(gChordWork.aChordWork[0].heads[0], 2) << "a poor ring something leans on stays";
    EXPECT_EQ(gChordWork.aChordWork[1].heads[0], 3);
    EXPECT_EQ(gChordWork.aChordWork[2].heads[0], 4) << "a well-matched ring needs no support";
}

TEST_F(ChordWork, APoorRingATieOrSlurEndsAtMakesAChord)
{
    // Three poor rings linked to nothing; curves end at the first (a tie leaving it) and beside the
    // second but a staff space and more away, and a deleted curve ends at the third. Only the first
    // is leaned on.
    const int nFloor = GetHeadValidityFloor(2);
    const int nPoor = nFloor + (GetHeadValidityScale(2) - nFloor) / 2;
    std::vector<NoteHead> heads = {Head(200, 150, 2), Head(400, 150, 2), Head(600, 150, 2)};
    for (NoteHead& head : heads)
        head.nValidity = nPoor;
    SetHeads(heads);
    for (int i = 0; i < 3; ++i)
        AddDistinctObject(2, i);
    struct Curve
    {
        int nStartColumn, nStartRow, nEndColumn, nEndRow, bDeleted;
    };
    const Curve curves[] = {{224, 140, 380, 140, 0}, {460, 120, 560, 175, 0}, {500, 140, 610, 145, 1}};
    ASSERT_EQ(EngineAlloc(&gCurves.pstCurve, static_cast<int>(sizeof(TracedCurve) * 3)), 1);
    gCurves.nCurveNum = 3;
    for (int i = 0; i < 3; ++i) {
        TracedCurve& curve = gCurves.pstCurve[i];
        curve.nStartColumn = curves[i].nStartColumn;
        curve.nStartRow = curves[i].nStartRow;
        curve.nEndColumn = curves[i].nEndColumn;
        curve.nEndRow = curves[i].nEndRow;
        curve.bDeleted = curves[i].bDeleted;
    }
    MakeStemlessChords(0);
    EngineFree(&gCurves.pstCurve);
    gCurves.nCurveNum = 0;
    ASSERT_EQ(gChordWork.nChordWorkCount, 1);
    EXPECT_EQ(gChordWork.aChordWork[0].heads[0], 0);
}

TEST_F(ChordWork, APoorRingStandingAloneMakesAChord)
{
    // Printed whole notes a spacing of 20 reads poorly and nothing links to: one in a space, one on a
    // ledger line above the staff and one hanging under the staff on a ledger line; then rings that
    // are loops of other signs: the lower loop of an 8, a letter's o with the next letter close
    // beside it, and a bowl joined to a clef's stroke.
    for (int k = 0; k < 5; ++k)
        FillRect(100 + 20 * k, 50, 102 + 20 * k, 950);
    struct Ring
    {
        int nCentreColumn, nCentreRow;
        bool bHead;
    };
    const Ring rings[] = {{200, 130, true},  {300, 80, true},  {400, 191, true},
                          {600, 130, true},  {600, 110, false}, {700, 150, true},
                          {800, 150, true}};
    for (const Ring& ring : rings) {
        for (int r = -10; r <= 10; ++r)
            for (int c = -16; c <= 16; ++c) {
                const double dOuter = (c / 16.0) * (c / 16.0) + (r / 10.0) * (r / 10.0);
                const double dInner = (c / 11.0) * (c / 11.0) + (r / 6.0) * (r / 6.0);
                if (dOuter <= 1.0 && dInner > 1.0)
                    SetBlack(ring.nCentreRow + r, ring.nCentreColumn + c);
            }
    }
    FillRect(80, 280, 82, 321);  // the ledger line through the ring above the staff
    FillRect(200, 380, 202, 421); // the ledger line under the hanging ring
    FillRect(140, 719, 161, 725); // the next letter, two pixels right of the o
    FillRect(95, 816, 175, 819);  // the clef's stroke along the bowl's right side
    const int nFloor = GetHeadValidityFloor(2);
    const int nPoor = nFloor + (GetHeadValidityScale(2) - nFloor) / 2;
    std::vector<NoteHead> heads;
    for (const Ring& ring : rings) {
        if (!ring.bHead)
            continue;
        NoteHead head = Head(ring.nCentreColumn - 16, ring.nCentreRow, 2);
        head.nRight = ring.nCentreColumn + 16;
        head.nValidity = nPoor;
        heads.push_back(head);
    }
    SetHeads(heads);
    for (int i = 0; i < static_cast<int>(heads.size()); ++i)
        AddDistinctObject(2, i);
    MakeStemlessChords(0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gChordWork.aChordWork[i].heads[0], i) << "the printed whole notes stay";
}

TEST_F(ChordWork, PoorRingsTwoSpacesWideOnATurnedStaffMakeChords)
{
    // A page turned about a degree: staff 0's lines fall a row every fifty columns, two rows thick.
    // Poor rings two spaces wide (a broad face's whole notes) that nothing links to: one in a space,
    // one with a line through its middle; then one as wide with a letter two pixels beside it, which
    // is no note.
    auto lineRow = [](int k, int x) { return 100 + 20 * k + (x - 50) / 50; };
    for (int k = 0; k < 5; ++k) {
        for (int x = 0; x < gnPageWidth; ++x)
            gpstStaff[0].pnLineY[k][x] = (2 * lineRow(k, x) + 1) * 512;
        for (int x = 50; x < 950; ++x)
            FillRect(lineRow(k, x), x, lineRow(k, x) + 2, x + 1);
    }
    struct Ring
    {
        int nCentreColumn, nCentreRow;
    };
    const Ring rings[] = {
        {200, lineRow(1, 200) + 10}, {400, lineRow(2, 400) + 1}, {600, lineRow(1, 600) + 10}};
    for (const Ring& ring : rings) {
        for (int r = -10; r <= 10; ++r)
            for (int c = -20; c <= 20; ++c) {
                const double dOuter = (c / 20.0) * (c / 20.0) + (r / 10.0) * (r / 10.0);
                const double dInner = (c / 14.0) * (c / 14.0) + (r / 6.0) * (r / 6.0);
                if (dOuter <= 1.0 && dInner > 1.0)
                    SetBlack(ring.nCentreRow + r, ring.nCentreColumn + c);
            }
    }
    FillRect(rings[2].nCentreRow - 10, 623, rings[2].nCentreRow + 10, 627); // the next letter
    const int nFloor = GetHeadValidityFloor(2);
    const int nPoor = nFloor + (GetHeadValidityScale(2) - nFloor) / 2;
    std::vector<NoteHead> heads;
    for (const Ring& ring : rings) {
        NoteHead head = Head(ring.nCentreColumn - 20, ring.nCentreRow, 2);
        head.nRight = ring.nCentreColumn + 20;
        head.nValidity = nPoor;
        heads.push_back(head);
    }
    SetHeads(heads);
    for (int i = 0; i < static_cast<int>(heads.size()); ++i)
        AddDistinctObject(2, i);
    MakeStemlessChords(0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 2);
    EXPECT_EQ(gChordWork.aChordWork[0].heads[0], 0) << "the ring in a space stays";
    EXPECT_EQ(gChordWork.aChordWork[1].heads[0], 1) << "the ring on a line stays";
}

TEST_F(ChordWork, APoorRingFillingItsSpaceToTheLinesOuterRowsMakesAChord)
{
    // A coarse scan: spacing 14, lines two rows thick. A brush whole note fills its space out to the far
    // rows of both lines, and the search's centre row lies a row below the ring's middle, so the ring's
    // top is the top line's first row, as far from the centre as a ring may reach. Beside it a loop as
    // poor that rises two rows above the line, too tall for a whole note in that space.
    ResetAnalysis();
    MakePage(1000, 400);
    AddStaff(100, 14, 50, 950, 0, 2);
    struct Ring
    {
        int nCentreColumn;
        int nTopRow; // the ring's ink runs from here to the lower line's last row, 129
        bool bHead;
    };
    const Ring rings[] = {{200, 114, true}, {400, 112, false}};
    const int nFloor = GetHeadValidityFloor(2);
    const int nPoor = nFloor + (GetHeadValidityScale(2) - nFloor) / 2;
    std::vector<NoteHead> heads;
    for (const Ring& ring : rings) {
        const double dMiddle = (ring.nTopRow + 129) / 2.0;
        const double dHalf = (129 - ring.nTopRow) / 2.0 + 0.5;
        for (int r = ring.nTopRow; r <= 129; ++r)
            for (int c = -13; c <= 13; ++c) {
                const double dy = (r - dMiddle) / dHalf;
                const double dOuter = (c / 13.5) * (c / 13.5) + dy * dy;
                const double dInner = (c / 7.0) * (c / 7.0) + ((r - dMiddle) / 4.0) * ((r - dMiddle) / 4.0);
                if (dOuter <= 1.0 && dInner > 1.0)
                    SetBlack(r, ring.nCentreColumn + c);
            }
        NoteHead head = Head(ring.nCentreColumn - 13, 123, 2);
        head.nRight = ring.nCentreColumn + 13;
        head.nValidity = nPoor;
        heads.push_back(head);
    }
    SetHeads(heads);
    for (int i = 0; i < static_cast<int>(heads.size()); ++i)
        AddDistinctObject(2, i);
    MakeStemlessChords(0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 1);
    EXPECT_EQ(gChordWork.aChordWork[0].heads[0], 0) << "the whole note filling its space stays";
}

TEST_F(ChordWork, APoorRingBetweenTheTipsOfItsTiesAtACoarseScanMakesAChord)
{
    // A coarse scan: spacing 14, lines two rows thick. Poor rings nothing links to, each poking two rows
    // above the line through their top: one with the tie that comes in and the tie that goes on ending a
    // white row above it, two rows thick at their tips as a stroke stays at this resolution; one with a
    // clef's stroke two columns from its side, which is a bowl of that sign and no note.
    ResetAnalysis();
    MakePage(1000, 400);
    AddStaff(100, 14, 50, 950, 0, 2);
    struct Case
    {
        int nCentreColumn;
        bool bTies;
        bool bStroke;
    };
    const Case cases[] = {{200, true, false}, {400, false, true}};
    const int nFloor = GetHeadValidityFloor(2);
    const int nPoor = nFloor + (GetHeadValidityScale(2) - nFloor) / 2;
    std::vector<NoteHead> heads;
    for (const Case& c : cases) {
        // The ring: rows 113 to 127, columns 13 either side of its centre.
        for (int r = 113; r <= 127; ++r)
            for (int x = -13; x <= 13; ++x) {
                const double dy = (r - 120) / 7.5;
                const double dOuter = (x / 13.5) * (x / 13.5) + dy * dy;
                const double dInner = (x / 7.0) * (x / 7.0) + ((r - 120) / 4.0) * ((r - 120) / 4.0);
                if (dOuter <= 1.0 && dInner > 1.0)
                    SetBlack(r, c.nCentreColumn + x);
            }
        // Each tie's tip lies over the ring's side, rows 110 and 111; the tie rises away from it a row
        // every two columns.
        for (int d = 0; c.bTies && d <= 20; ++d) {
            const int nRow = 111 - d / 2;
            FillRect(nRow - 1, c.nCentreColumn - 6 - d, nRow + 1, c.nCentreColumn - 5 - d);
            FillRect(nRow - 1, c.nCentreColumn + 6 + d, nRow + 1, c.nCentreColumn + 7 + d);
        }
        if (c.bStroke)
            FillRect(100, c.nCentreColumn + 15, 142, c.nCentreColumn + 17);
        NoteHead head = Head(c.nCentreColumn - 13, 121, 2);
        head.nRight = c.nCentreColumn + 13;
        head.nValidity = nPoor;
        heads.push_back(head);
    }
    SetHeads(heads);
    for (int i = 0; i < static_cast<int>(heads.size()); ++i)
        AddDistinctObject(2, i);
    MakeStemlessChords(0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 1);
    EXPECT_EQ(gChordWork.aChordWork[0].heads[0], 0) << "the tied whole note stays";
}

TEST_F(ChordWork, OddShapesLeaveTheChord)
{
    CHORDWORK beamedSmall = Record({4, 4, 4});
    beamedSmall.payload.beam.nCountOfRight = 2;
    SetRecords({Record({3, 3, 0}), Record({4, 4, 3}), Record({2, 1, 2, 1}), beamedSmall, Record({4, 4})});
    TidyChordWork();
    ASSERT_EQ(gChordWork.nChordWorkCount, 5);
    EXPECT_EQ(Shapes(0), (std::vector<int>{3, 3}));
    EXPECT_EQ(Shapes(1), std::vector<int>{3});
    EXPECT_EQ(Shapes(2), (std::vector<int>{2, 2})) << "a tie between shapes keeps the higher code";
    EXPECT_EQ(Shapes(3), (std::vector<int>{4, 4, 4})) << "a beamed chord of small heads only keeps them all";
    EXPECT_EQ(Shapes(4), std::vector<int>{4}) << "an unbeamed one keeps one, as a sign read as heads does";
}

TEST_F(ChordWork, DotsAreAveragedPerNoteRoundedUpToAtMostThree)
{
    SetRecords({Record({3, 3}, 3), Record({3}, 7), Record({3, 3, 3}, 0), Record({}, 2)});
    TidyChordWork();
    ASSERT_EQ(gChordWork.nChordWorkCount, 3) << "the record without notes is gone";
    EXPECT_EQ(gChordWork.aChordWork[0].payload.nDotCount, 2);
    EXPECT_EQ(gChordWork.aChordWork[1].payload.nDotCount, 3);
    EXPECT_EQ(gChordWork.aChordWork[2].payload.nDotCount, 0);
}

TEST_F(ChordWork, AFlaggedStemThatABeamReachesKeepsNoFlag)
{
    SetHeads({Head(200, 150, 0), Head(300, 150, 0), Head(400, 150, 4)});
    CHORDWORK beamed = Record({3});
    beamed.stem = 0;
    beamed.payload.bVirtualStem = 0;
    beamed.top = 80; // stem up from the head at row 150
    beamed.bottom = 150;
    beamed.payload.nFlagCount = 2;
    beamed.payload.beam.nCountOfRight = 6;
    CHORDWORK flagged = beamed;
    flagged.heads[0] = 1;
    flagged.payload.beam.nCountOfRight = 0;
    CHORDWORK small = Record({4});
    small.heads[0] = 2;
    SetRecords({beamed, flagged, small});
    TidyChordWork();
    EXPECT_EQ(gChordWork.aChordWork[0].payload.nFlagCount, 0);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.beam.nCountOfRight, 4);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.bStemUp, 1);
    EXPECT_EQ(gChordWork.aChordWork[1].payload.nFlagCount, 2);
    EXPECT_EQ(gChordWork.aChordWork[2].payload.nFlagCount, 1) << "an unbeamed small head gets one flag";
}

// A stem-down eighth (stem at column 200, rows 110 to 180) whose heavy flag reads as a small head at row 160
// on a stem of its own, up from it to row 115: within the flag's reach right of the stem it is the flag and
// goes; a small note further right, one before the stem, or one beside a stem that has no flag stays.
TEST_F(ChordWork, AFlagReadAsASmallNoteOnItsOwnStemGoes)
{
    struct Case
    {
        const char* pszName;
        int nGhostStem; // column of the small note's stem
        int nFlags;     // of the stem-down chord
        int nExpected;  // records left
    };
    const Case cases[] = {
        {"inside the flag", 215, 1, 1},
        {"two spaces right of the stem", 240, 1, 2},
        {"before the stem", 170, 1, 2},
        {"beside a stem without a flag", 215, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ResetAnalysis();
        ResetChordWork();
        MakePage(1000, 600);
        AddStaff(100, 20, 50, 950, 0, 2, false);
        SetHeads({Head(200, 110, 0), Head(c.nGhostStem - 12, 160, 4)});
        CHORDWORK flagged = Record({3});
        flagged.stem = 0;
        flagged.payload.bVirtualStem = 0;
        flagged.left = flagged.right = 200;
        flagged.top = 110;
        flagged.bottom = 180;
        flagged.payload.nFlagCount = c.nFlags;
        CHORDWORK ghost = Record({4});
        ghost.heads[0] = 1;
        ghost.stem = 1;
        ghost.payload.bVirtualStem = 0;
        ghost.left = ghost.right = c.nGhostStem;
        ghost.top = 115;
        ghost.bottom = 160;
        ghost.payload.nFlagCount = 1;
        SetRecords({flagged, ghost});
        TidyChordWork();
        ASSERT_EQ(gChordWork.nChordWorkCount, c.nExpected);
        EXPECT_EQ(gChordWork.aChordWork[0].heads[0], 0) << "the flagged eighth stays";
    }
}

TEST_F(ChordWork, AHeadOnTwoStemsStaysWithTheStemItIsNormalTo)
{
    SetHeads({Head(200, 150, 0), Head(200, 170, 0)});
    CHORDWORK up = Record({3, 3});
    up.stem = 0;
    up.payload.bVirtualStem = 0;
    up.top = 80;
    up.bottom = 170;
    CHORDWORK down = Record({3});
    down.heads[0] = 1;
    down.stem = 1;
    down.payload.bVirtualStem = 0;
    down.top = 170;
    down.bottom = 240;
    SetRecords({up, down});
    TidyChordWork();
    // The down-stem's head is on its abnormal side and leaves it; the record, now empty, goes.
    ASSERT_EQ(gChordWork.nChordWorkCount, 1);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.nNoteCount, 2);
}

TEST_F(ChordWork, AUnisonHeadOfTwoVoicesPrintsItsSignWithOneChordOnly)
{
    SetHeads({Head(200, 150, 0), Head(200, 180, 0)});
    CHORDWORK up = Record({3});
    up.stem = 0;
    up.payload.bVirtualStem = 0;
    up.top = 80;
    up.bottom = 150;
    CHORDWORK down = Record({3, 3});
    down.stem = 1;
    down.payload.bVirtualStem = 0;
    down.top = 150;
    down.bottom = 250;
    // Both heads stand right of the down stem, on its normal side once the stem is known to point down.
    for (int k = 0; k < 2; ++k) {
        down.payload.notes[k].bNormalSide = 0;
        down.payload.notes[k].nAccid = k == 0 ? 2 : 0;
    }
    up.payload.notes[0].nAccid = 2;
    SetRecords({up, down});
    TidyChordWork();
    ASSERT_EQ(gChordWork.nChordWorkCount, 2);
    const bool bFirstUp = gChordWork.aChordWork[0].payload.bStemUp != 0;
    const CHORDWORK& up2 = gChordWork.aChordWork[bFirstUp ? 0 : 1];
    const CHORDWORK& down2 = gChordWork.aChordWork[bFirstUp ? 1 : 0];
    ASSERT_EQ(up2.payload.nNoteCount, 1);
    ASSERT_EQ(down2.payload.nNoteCount, 2) << "each voice keeps the head";
    // The flat is printed once: one of the two chords leaves it to the other, and the down chord's own
    // head below is untouched.
    const int nSharedAt = down2.heads[0] == 0 ? 0 : 1;
    EXPECT_EQ(up2.payload.notes[0].bSignOnOtherVoice + down2.payload.notes[nSharedAt].bSignOnOtherVoice, 1u);
    EXPECT_EQ(down2.payload.notes[1 - nSharedAt].bSignOnOtherVoice, 0u);
}

TEST_F(ChordWork, RestsGoToTheNearestStaffAndATieToTheUpperOne)
{
    const EngineRect box = {50, 0, 950, 600};
    int m0 = GetStaffMiddleLineY(0, 500);
    int m1 = GetStaffMiddleLineY(1, 500);
    AddFoundSymbol(500, m0 + 30, 510, m0 + 60, 54, 10, m0 + 45); // near staff 0
    int nHalf = (m1 - m0) / 2;
    AddFoundSymbol(600, m0 + nHalf - 10, 610, m1 - nHalf + 10, 705, 10, m0 + nHalf); // exactly between
    AddFoundSymbol(700, m1 - 20, 710, m1 + 10, 56, 10, m1);                          // on staff 1
    ASSERT_EQ((m0 + nHalf - 10) - m0, m1 - (m1 - nHalf + 10)) << "the second rest is equally far from both";

    MakeRests(box, 0);
    ASSERT_EQ(gChordWork.nChordWorkCount, 2);
    EXPECT_EQ(gChordWork.aChordWork[0].left, 505);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.notes[0].nShape, 9);
    EXPECT_EQ(gChordWork.aChordWork[1].payload.notes[0].nShape, 10);
    EXPECT_EQ(gChordWork.aChordWork[1].payload.nDotCount, 1);

    ResetChordWork();
    MakeRests(box, 1);
    ASSERT_EQ(gChordWork.nChordWorkCount, 1) << "the tie is not taken by the lower staff too";
    EXPECT_EQ(gChordWork.aChordWork[0].payload.notes[0].nShape, 7);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.notes[0].nPitchPos, GetStaffStep(m1 + 10, 705, 1))
        << "a half rest is read at its bottom";

    ResetChordWork();
    MakeRests({50, 0, 650, 600}, 0);
    EXPECT_EQ(gChordWork.nChordWorkCount, 2) << "outside the bar box: only the first two";
    ResetChordWork();
    MakeRests({50, 0, 550, 600}, 0);
    EXPECT_EQ(gChordWork.nChordWorkCount, 1);
}

TEST_F(ChordWork, TheListStopsAtAHundredRecords)
{
    SetHeads({Head(200, 150, 2), Head(400, 150, 2), Head(600, 150, 2)});
    for (int i = 0; i < kChordWorkMax - 2; ++i)
        gChordWork.aChordWork[i] = Record({3});
    gChordWork.nChordWorkCount = kChordWorkMax - 2;
    MakeStemlessChords(0);
    EXPECT_EQ(gChordWork.nChordWorkCount, kChordWorkMax);
    int m0 = GetStaffMiddleLineY(0, 500);
    AddFoundSymbol(500, m0 - 10, 510, m0 + 10, 54, 10, m0);
    MakeRests({50, 0, 950, 600}, 0);
    EXPECT_EQ(gChordWork.nChordWorkCount, kChordWorkMax);
}

TEST_F(ChordWork, AStemsFlagGivesItsHookCount)
{
    SetRecords({Record({3}), Record({3})});
    gChordWork.aChordWork[0].stem = 0;
    AddDistinctObject(1, 0);
    AddDistinctObject(69, 0);
    LinkObjects(1, 0, 2, 69, 0, 2, 30);
    SetFlagCountsFromStems(0);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.nFlagCount, 4);
    EXPECT_EQ(gChordWork.aChordWork[1].payload.nFlagCount, 0);
}

// A hand-drawn face's flag leaves a down stem's free end as a blob the head search takes for a head: that
// head, half a space from the end, is no bound for the flag, which is read up to the chord's true head (a
// stem runs on well past its last head).
TEST_F(ChordWork, AHeadFoundAtTheFlagsFootDoesNotHideTheFlag)
{
    ASSERT_TRUE(RegisterMusicFonts());
    headtest::MusicCanvas canvas(1000, 600, 20);
    // A black head on the staff's top line, its stem down on its left three and a half spaces.
    const headtest::InkBox head = canvas.DrawHead(headtest::kBlackHead, 300, 100);
    const int nEnd = 170;
    canvas.FillRect(100, head.nLeft, nEnd, head.nLeft + 3);
    const headtest::InkBox flag = canvas.GlyphInk(0xF0C5);
    {
        QPainter painter(&canvas.Image());
        painter.setFont(canvas.Font());
        painter.setPen(Qt::black);
        painter.drawText(QPointF(head.nLeft - flag.nLeft, nEnd - flag.nBottom), QString(QChar(0xF0C5)));
    }
    canvas.CopyToPage();
    SetHeads({Head(head.nLeft, 100, 0), Head(head.nLeft, nEnd - 10, 0)});
    CHORDWORK record = Record({3, 3});
    record.stem = 0;
    record.payload.bVirtualStem = 0;
    record.top = 100;
    record.bottom = nEnd;
    record.left = record.right = head.nLeft + 1;
    AddDistinctObject(1, 0);
    SetRecords({record});
    SetFlagCountsFromStems(0);
    EXPECT_EQ(gChordWork.aChordWork[0].payload.nFlagCount, 1);
}

} // namespace
