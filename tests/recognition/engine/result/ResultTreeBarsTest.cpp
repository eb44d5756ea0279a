/*
 * Checks how note groups, signs and barlines given in page pixels are stored as messages of a bar,
 * and how finishing a bar sorts, filters and links them. The fixture resets the engine, fills a
 * table of one staff and opens a tree with one page; a test then adds a bar, puts messages into it
 * through the small helpers and reads them back from the global tree. Messages go to the staff's
 * last bar, so a bar has to exist first, and FinishBar is called once its barline is in. The two
 * tests at the end need no tree and work on a bare chord payload.
 */
#include "recognition/engine/HandStaffTable.h"

#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace enginetest;

namespace {

// One staff from column 100, top line at row 200, staff space 20 pixels (middle line at row 240;
// one result unit is 1.25 pixels).
class ResultTreeBars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        // Taken after the reset, so that blocks left by an earlier test are not part of the base
        // TearDown compares with.
        nBaseBlocks = GetEngineBlockCount();
        FillStaffTable({{0, 100, 1900, 200.0, 20.0}}, 2000, 3000);
        // The page is built from the staff table and needs an initialised tree, which fixes the
        // order of these three calls.
        InitOcrMusicData("");
        AddOcrMusicPage("");
    }

    void TearDown() override
    {
        ResetRecognitionEngine();
        // A block that the reset does not give back fails the test that allocated it, whatever
        // else that test checks.
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
    }

    static SEMStaff& Staff() { return gOcrMusicData.pPages[0].pSystems[0].pStaves[0]; }
    // Looked up anew on each use, since a reference kept across AddBar may go stale when the bar
    // array grows. The staff must have at least one bar, or the index is -1.
    static SEMBar& Bar() { return Staff().pBars[Staff().nBarCount - 1]; }

    // Rows and columns are page pixels, in the order top, left, bottom, right. The payload gets
    // its defaults first, and the stem direction, count and notes are then laid over them.
    static NoteGroup Group(int nTop, int nLeft, int nBottom, int nRight, const std::vector<int>& pitches,
                           bool bStemUp = true)
    {
        NoteGroup group{};
        group.top = nTop;
        group.left = nLeft;
        group.bottom = nBottom;
        group.right = nRight;
        group.stem = -1;
        InitChordPayload(&group.payload);
        group.payload.bStemUp = bStemUp ? 1 : 0;
        group.payload.nNoteCount = static_cast<int>(pitches.size());
        // The count takes the full number of pitches, while no more than six notes are written.
        for (size_t k = 0; k < pitches.size() && k < 6; ++k) {
            group.payload.notes[k].nPitchPos = pitches[k];
            group.payload.notes[k].nShape = 3;
        }
        return group;
    }

    // The rectangle has no width, so its centre is the column itself: column 400 is stored as (400
    // - 100) / 1.25 = 240.
    static void AddChord(int nColumn, int nBeamId = 0, bool bStemUp = true, int nVoice = 0)
    {
        NoteGroup group = Group(180, nColumn, 250, nColumn, {32}, bStemUp);
        group.payload.beam.nID = nBeamId;
        group.payload.nVoice = nVoice;
        AddChordMsgs(0, 0, &group, 1);
    }

    // Row 240 is the middle line, so the stored height is 32.
    static void AddClefAt(int nColumn)
    {
        SEMClef clef{};
        clef.posCentre = {240, nColumn};
        AddClefMsg(0, 0, clef);
    }

    static void AddKeyAt(int nColumn, int nKey = 2)
    {
        SEMKeySign key{};
        key.nKey = nKey;
        key.posCentre = {230, nColumn};
        AddKeySignMsg(0, 0, key);
    }

    static void AddBarline(int nColumn, int nKind = kBarlineSingle)
    {
        // The centre is a page column, while the two edges count from the staff's start at column
        // 100: a barline at 500 has its edges at 398 and 402.
        BarlineRecord record{nKind, -1, nColumn, nColumn - 100 - 2, nColumn - 100 + 2, 0, 0};
        AddBarlineMsg(0, 0, record);
    }

    // Message kinds in stored order, so that one comparison checks both what a bar holds and how
    // it is sorted.
    static std::vector<int> Kinds(const SEMBar& bar)
    {
        std::vector<int> kinds;
        for (int m = 0; m < bar.nMsgCount; ++m)
            kinds.push_back(bar.pMsgs[m].nType);
        return kinds;
    }

    int nBaseBlocks = 0;
};

} // namespace

TEST_F(ResultTreeBars, BarsAndMessagesGrowInTheirSteps)
{
    // Capacity runs ahead of the count: 101 bars stand in an array of 200, and further down five
    // messages in an array of six.
    for (int b = 0; b < 101; ++b)
        AddBar(0, 0);
    EXPECT_EQ(Staff().nBarCount, 101);
    EXPECT_EQ(Staff().nBarArraySize, 200u);
    for (int m = 0; m < 5; ++m)
        AddClefAt(300 + m);
    EXPECT_EQ(Bar().nMsgCount, 5);
    EXPECT_EQ(Bar().nMsgArraySize, 6u);
    EXPECT_EQ(Staff().pBars[0].nMsgCount, 0) << "messages go to the current bar";
}

TEST_F(ResultTreeBars, AChordIsSortedByPitchAndPlacedAtItsStemEnd)
{
    AddBar(0, 0);
    // The pitches are out of order on purpose. The offset is put on the note of pitch 40, which
    // sorting moves from the first place to the last.
    NoteGroup up = Group(150, 300, 260, 310, {40, 24, 32});
    up.payload.notes[0].nAccidPosOffset = 25;
    NoteGroup down = Group(230, 400, 330, 410, {40, 24, 32}, false);
    NoteGroup groups[] = {up, down};
    AddChordMsgs(0, 0, groups, 2);
    ASSERT_EQ(Bar().nMsgCount, 2);

    const SEMChord& chordUp = Bar().pMsgs[0].payload.chord;
    EXPECT_EQ(Bar().pMsgs[0].nType, kMsgChord);
    EXPECT_EQ(chordUp.notes[0].nPitchPos, 24);
    EXPECT_EQ(chordUp.notes[1].nPitchPos, 32);
    EXPECT_EQ(chordUp.notes[2].nPitchPos, 40);
    EXPECT_EQ(chordUp.notes[2].nAccidPosOffset, 20) << "25 pixels in result units, moved with its note";
    EXPECT_EQ(chordUp.nHeadPos, 40) << "an up-stem's far head is the lowest";
    EXPECT_EQ(chordUp.FlagPos.y, -40) << "row 150 is 4.5 spaces above the middle line";
    // The centre column of the rectangle is 305, and (305 - 100) / 1.25 = 164.
    EXPECT_EQ(chordUp.FlagPos.x, 164);

    const SEMChord& chordDown = Bar().pMsgs[1].payload.chord;
    // Positions grow downwards, so 24 is the highest of the three heads, the far one for a stem
    // that points down.
    EXPECT_EQ(chordDown.nHeadPos, 24);
    EXPECT_EQ(chordDown.FlagPos.y, 104) << "row 330, the rectangle's bottom";
}

TEST_F(ResultTreeBars, ARestKeepsItsNotesAndIsPlacedAtItsCentre)
{
    AddBar(0, 0);
    NoteGroup rest = Group(220, 500, 260, 520, {40, 24});
    // Shape 7 on the first note makes the group a rest: its notes are neither sorted nor is their
    // offset converted, so 25 stays 25 where a chord would get 20.
    rest.payload.notes[0].nShape = 7;
    rest.payload.notes[0].nAccidPosOffset = 25;
    AddChordMsgs(0, 0, &rest, 1);
    const SEMChord& chord = Bar().pMsgs[0].payload.chord;
    EXPECT_EQ(chord.notes[0].nPitchPos, 40);
    EXPECT_EQ(chord.notes[1].nPitchPos, 24);
    EXPECT_EQ(chord.notes[0].nAccidPosOffset, 25);
    // Centre of the rectangle: row 240 is the middle line, 32, and column 510 gives (510 - 100) /
    // 1.25 = 328.
    EXPECT_EQ(chord.FlagPos.y, 32);
    EXPECT_EQ(chord.FlagPos.x, 328);
    EXPECT_EQ(chord.nHeadPos, 0);
}

TEST_F(ResultTreeBars, SignsAreConvertedAndBarlinesKeepTheirPageCentre)
{
    AddBar(0, 0);
    AddClefAt(150);
    SEMTimeSign time{};
    time.nTopNumber = 3;
    time.nBottomNumber = 4;
    // Points are given row first, while the rectangle runs left, top, right, bottom, which is why
    // its last number is read back as nBottom.
    time.posCentre = {250, 200};
    time.rect = {190, 220, 210, 280};
    AddTimeSignMsg(0, 0, time);
    // The centre lies at column 95, five pixels before the staff. The left edge -5 is clamped to
    // 0, and the right edge 3 becomes 2.4 and is rounded to the even 2.
    BarlineRecord record{kBarlineDouble, -1, 95, -5, 3, 9, 1};
    AddBarlineMsg(0, 0, record);

    ASSERT_EQ(Kinds(Bar()), (std::vector<int>{kMsgClef, kMsgTimeSign, kMsgBarline}));
    EXPECT_EQ(Bar().pMsgs[0].payload.clef.posCentre.y, 32);
    EXPECT_EQ(Bar().pMsgs[0].payload.clef.posCentre.x, 40);
    const SEMTimeSign& storedTime = Bar().pMsgs[1].payload.timeSign;
    EXPECT_EQ(storedTime.posCentre.y, 40);
    EXPECT_EQ(storedTime.posCentre.x, 80);
    EXPECT_EQ(storedTime.nTopNumber, 3);
    EXPECT_EQ(storedTime.rect.nBottom, 280) << "the rectangle stays in page pixels";
    const SEMBarline& barline = Bar().pMsgs[2].payload.barline;
    EXPECT_EQ(barline.nType, kBarlineDouble);
    EXPECT_EQ(barline.posOrigCentre.y, 240);
    EXPECT_EQ(barline.posOrigCentre.x, 95);
    EXPECT_EQ(barline.nLeftPos, 0) << "left of the staff's start";
    EXPECT_EQ(barline.nRightPos, 2);
    EXPECT_EQ(barline.nReserved, 9);
    EXPECT_EQ(barline.bInvented, 1);
}

TEST_F(ResultTreeBars, OnlySignKindsGoThroughTheSingleMessagePath)
{
    AddBar(0, 0);
    SEMMsg msg{};
    // Chords have their own entry, AddChordMsgs, so their kind is refused here just like an
    // unknown one. The throw comes before anything is stored.
    for (int nKind : {static_cast<int>(kMsgChord), 5, -1}) {
        msg.nType = nKind;
        EXPECT_THROW(AddMsgToCurrentBar(0, 0, msg), OCRException) << nKind;
    }
    EXPECT_EQ(Bar().nMsgCount, 0);
}

TEST_F(ResultTreeBars, MessagesWithoutABarEndThePage)
{
    // The fixture opens a page but no bar, so neither a sign nor a chord has a place to go.
    EXPECT_THROW(AddClefAt(300), OCRException);
    EXPECT_THROW(AddChord(300), OCRException);
    EXPECT_THROW(AddBar(1, 0), OCRException) << "no such system";
}

TEST_F(ResultTreeBars, FinishingOrdersByColumnWithTheBarlineLast)
{
    AddBar(0, 0);
    AddBarline(120); // a barline ends the bar even with the smallest column
    AddChord(400, 0, true, 1);
    AddClefAt(150);
    AddChord(400, 0, true, 2); // same column as the first chord: stays after it
    NoteGroup stemless = Group(230, 150, 250, 150, {32});
    // An up-stem chord is sorted 10 units left of its flag column. With that shift this one would
    // stand at 30, before the clef at 40; without it the two tie and the clef stays first, as it
    // was added first.
    stemless.payload.bVirtualStem = 1; // its column is the flag column itself
    stemless.payload.nVoice = 3;
    AddChordMsgs(0, 0, &stemless, 1);
    FinishBar(0, 0);

    ASSERT_EQ(Kinds(Bar()), (std::vector<int>{kMsgClef, kMsgChord, kMsgChord, kMsgChord, kMsgBarline}));
    EXPECT_EQ(Bar().pMsgs[1].payload.chord.nVoice, 3)
        << "the stemless chord sits at the clef's column, after it";
    EXPECT_EQ(Bar().pMsgs[2].payload.chord.nVoice, 1);
    EXPECT_EQ(Bar().pMsgs[3].payload.chord.nVoice, 2);
}

TEST_F(ResultTreeBars, AnUpStemSortsLeftOfADownStemAtTheSameColumn)
{
    AddBar(0, 0);
    AddChord(400, 0, false); // head right of the stem
    AddChord(420, 1, true);  // head 10 units left of the stem: before the down-stem's head
    NoteGroup down = Group(180, 380, 250, 380, {32}, false);
    down.payload.beam.nID = 2;
    AddChordMsgs(0, 0, &down, 1);
    FinishBar(0, 0);
    // The three stem columns differ, so the stored FlagPos.x tells which chord ended up where.
    std::vector<int> order;
    for (int m = 0; m < Bar().nMsgCount; ++m)
        order.push_back(Bar().pMsgs[m].payload.chord.FlagPos.x);
    // Stem columns 224 and 240 (down) and 256 (up); the heads lie at 234, 250 and 246.
    EXPECT_EQ(order, (std::vector<int>{224, 256, 240}));
}

TEST_F(ResultTreeBars, KeyChangesStandOnlyWhereAKeyMayChange)
{
    struct Case
    {
        const char* pszName;
        bool bFirstBar;
        int nPreviousBarline;
        bool bChord;
        bool bClef;
        bool bKeyKept;
    } cases[] = {
        {"first bar", true, 0, true, false, true},
        {"after a single barline", false, kBarlineSingle, true, false, false},
        {"after a double barline", false, kBarlineDouble, true, false, true},
        {"after a repeat", false, kBarlineLeftRepeat, true, false, true},
        {"with a clef", false, kBarlineSingle, true, true, true},
        {"in a bar without chords", false, kBarlineSingle, false, false, true},
    };
    for (const Case& c : cases) {
        // Initialising over a live tree throws, so each case drops the old one first. The staff
        // table is kept from SetUp.
        FreeOcrMusicData(&gOcrMusicData);
        InitOcrMusicData("");
        AddOcrMusicPage("");
        if (!c.bFirstBar) {
            AddBar(0, 0);
            AddChord(300);
            // FinishBar on the second bar looks back at this barline to decide about the keys.
            AddBarline(500, c.nPreviousBarline);
            FinishBar(0, 0);
        }
        AddBar(0, 0);
        AddKeyAt(600);
        // A second key with a negative value shows that the keys of a bar are kept or dropped
        // together: the count is 2 or 0.
        AddKeyAt(610, -1);
        if (c.bChord)
            AddChord(700);
        if (c.bClef)
            AddClefAt(550);
        AddBarline(900);
        FinishBar(0, 0);
        int nKeys = 0;
        for (int kind : Kinds(Bar()))
            nKeys += kind == kMsgKeySign ? 1 : 0;
        EXPECT_EQ(nKeys, c.bKeyKept ? 2 : 0) << c.pszName;
        EXPECT_EQ(Kinds(Bar()).back(), kMsgBarline) << c.pszName;
    }
}

TEST_F(ResultTreeBars, ABarAfterABarWithoutBarlineEndsThePage)
{
    AddBar(0, 0);
    AddChord(300);
    // The first bar has no barline to look back at. The throw does not depend on a key, as the
    // second bar holds none.
    AddBar(0, 0);
    AddBarline(500);
    EXPECT_THROW(FinishBar(0, 0), OCRException);
}

TEST_F(ResultTreeBars, BeamGroupsAreNumberedInOrderAndLinked)
{
    AddBar(0, 0);
    // New numbers follow first appearance: 7 becomes 0, 3 becomes 1 and 12 becomes 2.
    int ids[] = {7, 7, 3, 7, 3, 12};
    for (int k = 0; k < 6; ++k)
        AddChord(300 + 40 * k, ids[k]);
    AddBarline(700);
    FinishBar(0, 0);
    struct Expected
    {
        // The counts tell whether a neighbour exists on that side, not how many: the third chord
        // of group 0 has two members before it and still gets a left count of 1.
        int nID, nLeft, nRight;
    } expected[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}};
    for (int k = 0; k < 6; ++k) {
        const SEMBeamInfo& beam = Bar().pMsgs[k].payload.chord.beam;
        EXPECT_EQ(beam.nID, expected[k].nID) << k;
        EXPECT_EQ(beam.nCountOfLeft, expected[k].nLeft) << k;
        EXPECT_EQ(beam.nCountOfRight, expected[k].nRight) << k;
        EXPECT_EQ(beam.nNodeCount, 1) << k;
    }
}

TEST_F(ResultTreeBars, OnlyTheFirstHundredBeamIdsAreRenumbered)
{
    AddBar(0, 0);
    // The columns rise with k, so sorting leaves chord k at index k and the checks below can
    // address it directly.
    for (int k = 0; k < 101; ++k)
        AddChord(200 + 10 * k, 1000 + k);
    // A value that linking would overwrite, planted in the 101st chord to show that it is passed
    // over.
    Bar().pMsgs[100].payload.chord.beam.nCountOfLeft = 5;
    AddBarline(1800);
    FinishBar(0, 0);
    EXPECT_EQ(Bar().pMsgs[0].payload.chord.beam.nID, 0);
    EXPECT_EQ(Bar().pMsgs[99].payload.chord.beam.nID, 99);
    EXPECT_EQ(Bar().pMsgs[100].payload.chord.beam.nID, 1100);
    EXPECT_EQ(Bar().pMsgs[100].payload.chord.beam.nCountOfLeft, 5) << "an unnumbered chord is not linked";
}

TEST_F(ResultTreeBars, CopiesCarryOnlyTheirKindsPayload)
{
    AddBar(0, 0);
    SEMMsg clef{};
    clef.nType = kMsgClef;
    clef.payload.clef.nShape = 1;
    clef.payload.chord.FlagPos.x = 77; // beyond the clef record: not copied
    AppendMsgCopy(&Bar(), clef);
    // A null bar is accepted and ignored; the count of 1 below comes from the call before it.
    AppendMsgCopy(nullptr, clef);
    ASSERT_EQ(Bar().nMsgCount, 1);
    EXPECT_EQ(Bar().pMsgs[0].payload.clef.nShape, 1);
    EXPECT_EQ(Bar().pMsgs[0].payload.chord.FlagPos.x, 0);
}

TEST_F(ResultTreeBars, AMessageOfNoKnownKindIsRefusedWhenAppended)
{
    AddBar(0, 0);
    for (int nKind : {-1, 5, 9}) {
        SEMMsg odd{};
        odd.nType = nKind;
        EXPECT_THROW(AppendMsgCopy(&Bar(), odd), OCRException) << nKind;
        // The kind is checked before the bar grows, so a refused message leaves no half-made
        // entry.
        EXPECT_EQ(Bar().nMsgCount, 0) << nKind;
    }
    SEMMsg barline{};
    barline.nType = kMsgBarline;
    AppendMsgCopy(&Bar(), barline);
    EXPECT_EQ(Bar().nMsgCount, 1) << "the last known kind is kept";
}

TEST(ResultTreeChords, ANewPayloadHoldsOneDefaultNote)
{
    SEMChord chord;
    // Filled with garbage first, so that a field the initialiser forgets shows up instead of
    // passing as zero.
    std::memset(&chord, 0x5A, sizeof chord);
    InitChordPayload(&chord);
    EXPECT_EQ(chord.nNoteCount, 1);
    EXPECT_EQ(chord.notes[0].nShape, 3);
    EXPECT_EQ(chord.notes[0].bNormalSide, 1);
    EXPECT_EQ(chord.notes[0].nPitchPos, 0);
    EXPECT_EQ(chord.notes[kChordNoteSlots - 1].nShape, 0);
    EXPECT_EQ(chord.bStemUp, 1);
    EXPECT_EQ(chord.nTupletTransform, 65537);
    EXPECT_EQ(chord.nTupleID, -1);
    EXPECT_EQ(chord.beam.nNodeCount, 1);
    EXPECT_EQ(chord.beam.nID, 0);
    EXPECT_EQ(chord.nPadding_EC, -1);
    EXPECT_EQ(chord.nPadding_F0, -1);
    EXPECT_EQ(chord.bStaccato, 0);
    EXPECT_EQ(chord.bInvmordent, 0);
    EXPECT_EQ(chord.nVoice, 0);
}

TEST(ResultTreeChords, AllShape4LooksAtTheUsedNotesOnly)
{
    SEMChord chord;
    InitChordPayload(&chord);
    // Shapes of the first places, and the shape every later place holds.
    struct Case
    {
        int nCount;
        std::vector<int> shapes;
        int nRest;
        bool bAll4;
    } cases[] = {
        {0, {}, 3, true},
        {1, {4}, 3, true},
        {2, {4, 3}, 4, false},
        {kChordNoteSlots, {}, 4, true},
        {kChordNoteSlots + 3, {}, 4, true},
        {kChordNoteSlots, std::vector<int>(static_cast<size_t>(kChordNoteSlots - 1), 4), 0, false},
    };
    for (const Case& c : cases) {
        // An empty chord counts as all shape 4, and a count above the slots is cut to them. In the
        // last case only the final slot differs, which proves that the scan reaches it.
        chord.nNoteCount = c.nCount;
        for (int k = 0; k < kChordNoteSlots; ++k)
            chord.notes[k].nShape = static_cast<size_t>(k) < c.shapes.size() ? c.shapes[static_cast<size_t>(k)] : c.nRest;
        EXPECT_EQ(IsChordAllShape4(chord), c.bAll4) << c.nCount;
    }
}
