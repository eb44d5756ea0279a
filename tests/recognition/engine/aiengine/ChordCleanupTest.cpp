// The chord clean-up passes, the bar merge and the trimming of the page's bars, on result trees
// built by hand.

#include "InterpretFixture.h"

#include "recognition/engine/aiengine/BarMerging.h"
#include "recognition/engine/aiengine/BarSystemCleanup.h"
#include "recognition/engine/aiengine/ChordBoxes.h"
#include "recognition/engine/aiengine/ChordCleanup.h"

using namespace interprettest;

namespace {

class ChordCleanupTest : public InterpretTest
{
};

TEST_F(ChordCleanupTest, ABoxOfAFlaglessStemUpChordLiesLeftOfItsStem)
{
    MakePageWithStaves({0});
    const SEMMsg msg = Chord(0, 0, 400, {0});
    const EngineRect box = ChordPageRect(0, 0, msg.payload.chord);
    const int x = StaffColumnToPageX(0, 0, msg.payload.chord.FlagPos.x);
    // 1.4 spaces left of the stem plus the 0.2-space margin, to 0.1 space right minus the margin.
    EXPECT_EQ(box.left, x - 28 + 4);
    EXPECT_EQ(box.right, x + 2 - 4);
    // From 0.1 space above the stem end to 0.6 space below the note's line.
    EXPECT_EQ(box.bottom, GetStaffMiddleLineY(0, x) + 10 + 2);
    SEMMsg reversed = msg;
    reversed.payload.chord.notes[0].bNormalSide = 0;
    EXPECT_EQ(ChordPageRect(0, 0, reversed.payload.chord).right, x + 26 + 2 - 4);
    // A note drawn on the staff above the page's first staff has no place: the empty box.
    SEMMsg above = msg;
    above.payload.chord.notes[0].nStaffOffset = -1;
    EXPECT_TRUE(IsEmptyBox(ChordPageRect(0, 0, above.payload.chord)));
}

TEST_F(ChordCleanupTest, ChordRanks)
{
    struct Case
    {
        int nFlags, nLeft, nRight, nShape, nRank;
    };
    const Case cases[] = {{1, 0, 0, 3, 8}, {0, 1, 0, 3, 8}, {0, 0, 2, 3, 7}, {3, 0, 0, 3, 5},
                          {0, 4, 4, 3, 3}, {5, 0, 0, 3, 1}, {0, 0, 0, 3, 6}, {0, 0, 0, 2, 4},
                          {0, 0, 0, 1, 2}, {0, 0, 0, 0, 0}, {6, 0, 0, 3, 0}};
    for (const Case& c : cases) {
        SEMChord chord;
        InitChordPayload(&chord);
        chord.nFlagCount = c.nFlags;
        chord.beam.nCountOfLeft = c.nLeft;
        chord.beam.nCountOfRight = c.nRight;
        chord.notes[0].nShape = c.nShape;
        EXPECT_EQ(GetChordRank(chord), c.nRank)
            << c.nFlags << " " << c.nLeft << " " << c.nRight << " " << c.nShape;
    }
}

TEST_F(ChordCleanupTest, AChordOnTheBarsClefIsRemovedAndTheOthersKeepTheirOrder)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    AppendMsgCopy(pBar, SignWithRect(kMsgClef, SEMRect{100, 90, 130, 190}));
    AppendMsgCopy(pBar, Chord(0, 0, 125, {0}));
    AppendMsgCopy(pBar, Chord(0, 0, 300, {2}));
    AppendMsgCopy(pBar, Chord(0, 0, 400, {-2}));
    RemoveChordsOnBarSymbols();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(Kinds(bar), (std::vector<int>{kMsgClef, kMsgChord, kMsgChord}));
    EXPECT_EQ(bar.pMsgs[1].payload.chord.notes[0].nPitchPos, 2);
    EXPECT_EQ(bar.pMsgs[2].payload.chord.notes[0].nPitchPos, -2);
}

// An eighth ending its bar, stem up a space and a quarter before the bar line: its flag reaches the bar
// line's box, its head and stem do not, and it stays. A head read on the bar line itself goes.
TEST_F(ChordCleanupTest, AnEighthWhoseFlagNearsTheBarLineStays)
{
    struct Case
    {
        const char* pszName;
        int nStem;     // page column of the stem; the bar line stands at 400
        int nExpected; // chords left
    };
    const Case cases[] = {{"a space and a quarter before it", 375, 1}, {"on the bar line", 405, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakePageWithStaves({0});
        AddBarAt(0, 0, 100, 400);
        SEMBar* pBar = GetCurrentOcrBar(0, 0);
        SEMMsg eighth = Chord(0, 0, c.nStem, {0});
        eighth.payload.chord.nFlagCount = 1;
        AppendMsgCopy(pBar, eighth);
        AppendMsgCopy(pBar, Barline(kBarlineSingle, 400, 140));
        RemoveChordsOnBarSymbols();
        const SEMBar& bar = Bar(0, 0, 0);
        int nChords = 0;
        for (int m = 0; m < bar.nMsgCount; ++m)
            nChords += bar.pMsgs[m].nType == kMsgChord ? 1 : 0;
        EXPECT_EQ(nChords, c.nExpected);
        ResetAnalysis();
    }
}

TEST_F(ChordCleanupTest, OfTwoIdenticalChordsOneStays)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    AppendMsgCopy(pBar, Chord(0, 0, 300, {0, -4}));
    AppendMsgCopy(pBar, Chord(0, 0, 300, {0, -4}));
    AppendMsgCopy(pBar, Chord(0, 0, 300, {0, -4}, false)); // the other voice stays
    AppendMsgCopy(pBar, Chord(0, 0, 450, {0, -4}));        // elsewhere in the bar
    RemoveDuplicateChords();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 3);
    EXPECT_EQ(bar.pMsgs[0].payload.chord.bStemUp, 1);
    EXPECT_EQ(bar.pMsgs[1].payload.chord.bStemUp, 0);
}

TEST_F(ChordCleanupTest, ARestBesideAHeadOnItsLineIsNoSecondReadingOfIt)
{
    // An eighth on the middle line, stem up at column 300 with its flag, and after it a record on the same
    // line whose box meets the flag's: a rest printed there is a rest of its own, a note there the head
    // read twice.
    struct Case
    {
        const char* pszName;
        int nShape;
        int nExpected; // records left
    };
    const Case cases[] = {
        {"an eighth rest against the flag", 9, 2},
        {"a quarter rest against the flag", 8, 2},
        {"the head read again", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakePageWithStaves({0});
        AddBarAt(0, 0, 100, 599);
        SEMBar* pBar = GetCurrentOcrBar(0, 0);
        SEMMsg eighth = Chord(0, 0, 300, {0});
        eighth.payload.chord.nFlagCount = 1;
        AppendMsgCopy(pBar, eighth);
        SEMMsg second = Chord(0, 0, 330, {0});
        if (c.nShape != 3) {
            second.payload.chord.notes[0].nShape = c.nShape;
            second.payload.chord.bVirtualStem = 1;
            const int p = GetSystemStaff(0, 0);
            second.payload.chord.FlagPos.y = StaffRowToResult(p, GetStaffMiddleLineY(p, 330), 330);
        }
        ASSERT_LE(
            RectGapX(ChordPageRect(0, 0, eighth.payload.chord), ChordPageRect(0, 0, second.payload.chord)),
            0);
        AppendMsgCopy(pBar, second);
        RemoveDuplicateChords();
        const SEMBar& bar = Bar(0, 0, 0);
        ASSERT_EQ(bar.nMsgCount, c.nExpected);
        EXPECT_EQ(bar.pMsgs[0].payload.chord.nFlagCount, 1);
        if (c.nExpected == 2) {
            EXPECT_EQ(bar.pMsgs[1].payload.chord.notes[0].nShape, c.nShape);
        }
        ResetAnalysis();
    }
}

TEST_F(ChordCleanupTest, OverlappingChordsKeepTheLikelierReading)
{
    struct Case
    {
        const char* pszName;
        bool bSecondUp;
        int nSecondFlags;
        std::vector<int> secondSteps;
        int nExpected; // records left
    };
    const Case cases[] = {
        {"two voices sharing a head", false, 0, {0}, 2},
        {"same stem, the eighth wins over the quarter", true, 1, {0}, 1},
        {"same stem and rank", true, 0, {0}, 2},
    };
    // Overlap is judged within two hundredths of a space, so only pages with staff spaces of 50 px
    // and more judge at all (see AtUsualSpacingsOverlappingChordsAreLeftAlone).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakePageWithStaves({0}, 60);
        AddBarAt(0, 0, 100, 599);
        SEMBar* pBar = GetCurrentOcrBar(0, 0);
        AppendMsgCopy(pBar, Chord(0, 0, 300, {0}));
        SEMMsg second = Chord(0, 0, 300, c.secondSteps, c.bSecondUp);
        second.payload.chord.nFlagCount = c.nSecondFlags;
        AppendMsgCopy(pBar, second);
        ResolveOverlappingChords();
        ASSERT_EQ(Bar(0, 0, 0).nMsgCount, c.nExpected);
        if (c.nExpected == 1) {
            EXPECT_EQ(Bar(0, 0, 0).pMsgs[0].payload.chord.nFlagCount, 1);
        }
        ResetAnalysis();
    }
}

TEST_F(ChordCleanupTest, ARestTouchingAChordIsRemovedWhateverItsRank)
{
    MakePageWithStaves({0}, 60);
    AddBarAt(0, 0, 100, 599);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    AppendMsgCopy(pBar, Chord(0, 0, 300, {0}));
    SEMMsg rest = Chord(0, 0, 295, {0});
    rest.payload.chord.notes[0].nShape = 9;
    rest.payload.chord.FlagPos.y = 32;
    AppendMsgCopy(pBar, rest);
    ResolveOverlappingChords();
    ASSERT_EQ(Bar(0, 0, 0).nMsgCount, 1);
    EXPECT_EQ(Bar(0, 0, 0).pMsgs[0].payload.chord.notes[0].nShape, 3);
}

TEST_F(ChordCleanupTest, AtUsualSpacingsOverlappingChordsAreLeftAlone)
{
    // Two voices in one column at 20 px a space (two hundredths of it is no pixel): both stay, the
    // eighth and the quarter of one stem direction as well.
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    AppendMsgCopy(pBar, Chord(0, 0, 300, {0}));
    SEMMsg second = Chord(0, 0, 300, {0}, true);
    second.payload.chord.nFlagCount = 1;
    AppendMsgCopy(pBar, second);
    ResolveOverlappingChords();
    EXPECT_EQ(Bar(0, 0, 0).nMsgCount, 2);
}

TEST_F(ChordCleanupTest, HeadsInTheFlagZoneOfAStemAreRemoved)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    // The stem ends 1.5 spaces above the middle line (its flag zone reaches 1.5 spaces from
    // there): the head half a space above the middle line lies in it, the one two spaces below not.
    SEMMsg one = Chord(0, 0, 300, {4, -1});
    one.payload.chord.FlagPos.y = StaffRowToResult(0, GetStaffMiddleLineY(0, 300) - 30, 300);
    AppendMsgCopy(pBar, one);
    // Both heads near the end: the chord goes.
    SEMMsg both = Chord(0, 0, 450, {0, -1});
    both.payload.chord.FlagPos.y = StaffRowToResult(0, GetStaffMiddleLineY(0, 450) - 15, 450);
    AppendMsgCopy(pBar, both);
    // A single note is never examined.
    SEMMsg single = both;
    single.payload.chord.nNoteCount = 1;
    single.payload.chord.FlagPos.x = StaffColumnToResult(0, 500);
    AppendMsgCopy(pBar, single);
    RemoveNotesInFlagZone();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 2);
    EXPECT_EQ(bar.pMsgs[1].payload.chord.nNoteCount, 1);
    ASSERT_EQ(bar.pMsgs[0].payload.chord.nNoteCount, 1);
    EXPECT_EQ(bar.pMsgs[0].payload.chord.notes[0].nPitchPos, 4);
    EXPECT_EQ(bar.pMsgs[0].payload.chord.notes[1].nPitchPos, 0); // the freed slot is cleared
}

TEST_F(ChordCleanupTest, TheFlagZoneOfABeamedChordOfSmallHeadsShrinksWithThem)
{
    // The stem ends 1.75 spaces above the upper head: inside the zone of a full-size chord under one
    // beam (2.3 spaces), outside that of a beamed chord printed small throughout (two thirds of it),
    // inside again where one of its heads is full size, and inside the zone of an unbeamed small
    // chord with its flag (1.9 spaces), which keeps the full size.
    struct Case
    {
        std::vector<int> shapes;
        bool bBeamed;
        int nNotesLeft;
    };
    const Case cases[] = {{{3, 3}, true, 1}, {{4, 4}, true, 2}, {{4, 3}, true, 1}, {{4, 4}, false, 1}};
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 699);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    int x = 200;
    for (const Case& c : cases) {
        SEMMsg msg = Chord(0, 0, x, {4, 0});
        for (size_t k = 0; k < c.shapes.size(); ++k)
            msg.payload.chord.notes[k].nShape = c.shapes[k];
        msg.payload.chord.beam.nCountOfRight = c.bBeamed ? 1 : 0;
        msg.payload.chord.nFlagCount = c.bBeamed ? 0 : 1;
        msg.payload.chord.FlagPos.y = StaffRowToResult(0, GetStaffMiddleLineY(0, x) - 35, x);
        AppendMsgCopy(pBar, msg);
        x += 120;
    }
    RemoveNotesInFlagZone();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(bar.nMsgCount, 4);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(bar.pMsgs[m].payload.chord.nNoteCount, cases[m].nNotesLeft) << m;
}

TEST_F(ChordCleanupTest, ABeamSplitIntoTwoIdsIsJoinedUnderTheLargerPart)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    SEMBar* pBar = GetCurrentOcrBar(0, 0);
    const int ids[] = {5, 6, 6, 6};
    for (int n = 0; n < 4; ++n) {
        SEMMsg msg = Chord(0, 0, 200 + 60 * n, {0});
        msg.payload.chord.beam.nID = ids[n];
        msg.payload.chord.beam.nNodeCount = 4;
        AppendMsgCopy(pBar, msg);
    }
    MergeSplitBeamGroups();
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(Bar(0, 0, 0).pMsgs[m].payload.chord.beam.nID, 6) << m;
}

TEST_F(ChordCleanupTest, AChordOnTheUpperStavesTimeSignatureIsRemovedOnTheLowerStaffToo)
{
    MakePageWithStaves({0, 0});
    AddBarAt(0, 0, 100, 599);
    AddBarAt(0, 1, 100, 599);
    AppendMsgCopy(GetCurrentOcrBar(0, 0), SignWithRect(kMsgTimeSign, SEMRect{150, 90, 175, 500}));
    AppendMsgCopy(GetCurrentOcrBar(0, 1), Chord(0, 1, 170, {0}));
    AppendMsgCopy(GetCurrentOcrBar(0, 1), Chord(0, 1, 400, {0}));
    RemoveChordsOnTimeSignature();
    ASSERT_EQ(Bar(0, 1, 0).nMsgCount, 1);
    EXPECT_EQ(StaffColumnToPageX(0, 1, Bar(0, 1, 0).pMsgs[0].payload.chord.FlagPos.x), 400);
}

TEST_F(ChordCleanupTest, AClefBeforeTheBarLineStretchesNoHeaderOverTheBarsChords)
{
    // Two staves; the second bar opens with a time signature on both and the lower staff changes clef
    // just before the bar's end, as for the next bar. Only the signs that open a bar make its header.
    MakePageWithStaves({0, 0});
    for (int j = 0; j < 2; ++j) {
        const int top = TopLine(j);
        AddBarAt(0, j, 100, 399);
        AddBarAt(0, j, 400, 999);
        SEMBar* pBar = GetCurrentOcrBar(0, j);
        AppendMsgCopy(pBar, SignWithRect(kMsgTimeSign, SEMRect{410, top - 10, 430, top + 90}));
        for (int x : {500, 700, 900})
            AppendMsgCopy(pBar, Chord(0, j, x, {0}));
    }
    AppendMsgCopy(GetCurrentOcrBar(0, 1), Chord(0, 1, 425, {0}));
    AppendMsgCopy(GetCurrentOcrBar(0, 1), SignWithRect(kMsgClef, SEMRect{950, 290, 980, 390}));
    const EngineRect header = GetBarHeaderRect(0, 1);
    EXPECT_EQ(header.left, 410);
    EXPECT_EQ(header.right, 430);
    RemoveChordsOnBarSymbols();
    for (int j = 0; j < 2; ++j) {
        std::vector<int> stems;
        for (int m = 0; m < Bar(0, j, 1).nMsgCount; ++m)
            if (Bar(0, j, 1).pMsgs[m].nType == kMsgChord)
                stems.push_back(StaffColumnToPageX(0, j, Bar(0, j, 1).pMsgs[m].payload.chord.FlagPos.x));
        // The chord printed on the time signature still goes.
        EXPECT_EQ(stems, (std::vector<int>{500, 700, 900})) << "staff " << j;
    }
}

TEST_F(ChordCleanupTest, ASystemsFirstBarLeavesRoomForTheStaffsClefBeforeItsHeader)
{
    // The first bar [100, 399] holds no clef record: the staff's clef takes four spaces (80 px) first.
    // A key one space wide opens the bar within two of its widths after that room.
    struct Case
    {
        int nKeyLeft;
        bool bHeader;
    };
    for (const Case& c : {Case{185, true}, Case{215, true}, Case{225, false}, Case{300, false}}) {
        ResetAnalysis();
        MakePageWithStaves({0});
        AddBarAt(0, 0, 100, 399);
        const SEMRect key{c.nKeyLeft, 90, c.nKeyLeft + 20, 190};
        AppendMsgCopy(GetCurrentOcrBar(0, 0), SignWithRect(kMsgKeySign, key));
        EXPECT_EQ(GetBarHeaderRect(0, 0).left, c.bHeader ? c.nKeyLeft : 0) << c.nKeyLeft;
    }
}

class BarMergeTest : public InterpretTest
{
protected:
    // A two-staff system whose staves have bars [100, 100 + w0), [.., + 300) and the rest; only
    // the upper staff has bar lines; the second bar holds a chord.
    void MakeBars(int nFirstWidth)
    {
        MakePageWithStaves({0, 0});
        const int x1 = 100 + nFirstWidth, x2 = x1 + 300;
        for (int j = 0; j < 2; ++j) {
            AddBarAt(0, j, 100, x1 - 1);
            if (j == 0)
                AppendMsgCopy(GetCurrentOcrBar(0, j), Barline(kBarlineRightRepeat, x1 - 1, 140));
            AddBarAt(0, j, x1, x2 - 1);
            AppendMsgCopy(GetCurrentOcrBar(0, j), Chord(0, j, x1 + 150, {0}));
            if (j == 0)
                AppendMsgCopy(GetCurrentOcrBar(0, j), Barline(kBarlineSingle, x2 - 1, 140));
            AddBarAt(0, j, x2, 1099);
            AppendMsgCopy(GetCurrentOcrBar(0, j), Chord(0, j, x2 + 150, {0}));
        }
    }
};

TEST_F(BarMergeTest, AChordlessBar40PixelsWideBeforeA300PixelBarMergesOnEveryStaff)
{
    MakeBars(40);
    MergeFalseBars();
    for (int j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const SEMStaff& staff = Staff(0, j);
        ASSERT_EQ(staff.nBarCount, 2);
        const SEMBar& merged = staff.pBars[0];
        ASSERT_EQ(Kinds(merged), (std::vector<int>{kMsgChord, kMsgBarline}));
        // The first bar's kind, the second bar's place.
        EXPECT_EQ(merged.pMsgs[1].payload.barline.nType, kBarlineRightRepeat);
        if (j == 0) {
            EXPECT_EQ(merged.pMsgs[1].payload.barline.posOrigCentre.x, 439);
        }
    }
    // The lower staff had no bar lines: the first bar's came from the upper staff, on the lower
    // staff's own middle line, so the merged bar is a repeat end there too.
    const SEMBarline& copied = Staff(0, 1).pBars[0].pMsgs[1].payload.barline;
    EXPECT_EQ(copied.posOrigCentre.y, GetStaffMiddleLineY(1, copied.posOrigCentre.x));
}

// A double line closing a narrow chordless first bar stands right after the system's clef and key: it opens
// the music, and the bar after it keeps its own end line. Further on, such a narrow bar is the music's own.
TEST_F(BarMergeTest, ANarrowFirstBarClosedByADoubleLineOpensTheNextBar)
{
    struct Case
    {
        int nNarrow; // index of the chordless 40-pixel bar
        int nBarsLeft;
    };
    for (const Case& c : {Case{0, 3}, Case{1, 4}}) {
        SCOPED_TRACE(c.nNarrow);
        MakePageWithStaves({0});
        std::vector<int> edges = {100};
        for (int k = 0; k < 4; ++k)
            edges.push_back(edges.back() + (k == c.nNarrow ? 40 : 300));
        for (int k = 0; k < 4; ++k) {
            AddBarAt(0, 0, edges[k], edges[k + 1] - 1);
            if (k != c.nNarrow)
                AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, edges[k] + 150, {0}));
            const int kind = k == c.nNarrow       ? kBarlineDouble
                             : k == c.nNarrow + 1 ? kBarlineThinThick
                                                  : kBarlineSingle;
            AppendMsgCopy(GetCurrentOcrBar(0, 0), Barline(kind, edges[k + 1] - 1, 140));
        }
        MergeFalseBars();
        const SEMStaff& staff = Staff(0, 0);
        ASSERT_EQ(staff.nBarCount, c.nBarsLeft);
        const SEMBar& opened = staff.pBars[c.nNarrow == 0 ? 0 : 2];
        ASSERT_EQ(Kinds(opened), (std::vector<int>{kMsgChord, kMsgBarline}));
        EXPECT_EQ(opened.pMsgs[1].payload.barline.nType, kBarlineThinThick);
        EXPECT_EQ(opened.pMsgs[1].payload.barline.posOrigCentre.x, edges[c.nNarrow + 2] - 1);
        ResetAnalysis();
    }
}

TEST_F(BarMergeTest, AChordlessBarExactlyASixthAsWideStays)
{
    MakeBars(50);
    MergeFalseBars();
    EXPECT_EQ(Staff(0, 0).nBarCount, 3);
    EXPECT_EQ(Staff(0, 1).nBarCount, 3);
    // Every examined bar of the lower staff received a copied bar line.
    EXPECT_EQ(Kinds(Staff(0, 1).pBars[0]), (std::vector<int>{kMsgBarline}));
    EXPECT_EQ(Kinds(Staff(0, 1).pBars[2]), (std::vector<int>{kMsgChord})); // the last bar is never examined
}

TEST_F(BarMergeTest, ABarWithoutAnyBarLineInTheSystemGetsAnInventedOne)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    AppendMsgCopy(GetCurrentOcrBar(0, 0), Chord(0, 0, 300, {0}));
    AddBarAt(0, 0, 600, 1099);
    MergeFalseBars();
    const SEMBar& bar = Bar(0, 0, 0);
    ASSERT_EQ(Kinds(bar), (std::vector<int>{kMsgChord, kMsgBarline}));
    const SEMBarline& barline = bar.pMsgs[1].payload.barline;
    EXPECT_EQ(barline.bInvented, 1);
    EXPECT_EQ(barline.nType, kBarlineSingle);
    EXPECT_EQ(barline.posOrigCentre.x, 598);
    EXPECT_EQ(barline.posOrigCentre.y, GetStaffMiddleLineY(0, 598));
}

TEST_F(BarMergeTest, AStaffKeepsItsOnlyBar)
{
    MakePageWithStaves({0});
    AddBarAt(0, 0, 100, 599);
    EXPECT_FALSE(RemoveBarFromStaff(&Staff(0, 0), &Bar(0, 0, 0)));
    EXPECT_EQ(Staff(0, 0).nBarCount, 1);
}

// A strip narrower than seven spaces after a system's last bar line goes; a bar that narrow holding a note
// (a bar of one note on a large staff) is the system's last bar and stays.
TEST_F(BarMergeTest, ATooNarrowLastBarGoesWithItsBarTableEntry)
{
    struct Case
    {
        int nLastWidth;
        bool bNote;
        int nBarsLeft;
    };
    for (const Case& c :
         {Case{6 * kSpace, false, 1}, Case{7 * kSpace, false, 2}, Case{6 * kSpace, true, 2}}) {
        SCOPED_TRACE(testing::Message() << c.nLastWidth << (c.bNote ? " with a note" : ""));
        MakePageWithStaves({0, 0});
        for (int j = 0; j < 2; ++j) {
            AddBarAt(0, j, 100, 599);
            AddBarAt(0, j, 600, 600 + c.nLastWidth - 1);
            if (c.bNote)
                AppendMsgCopy(GetCurrentOcrBar(0, j), Chord(0, j, 640, {0}));
        }
        TrimLastBarsAndWholeNoteDots();
        EXPECT_EQ(Staff(0, 0).nBarCount, c.nBarsLeft);
        EXPECT_EQ(Staff(0, 1).nBarCount, c.nBarsLeft);
        EXPECT_EQ(gnBarRectNum, 2 * c.nBarsLeft);
        // The table still follows the bars: the lower staff's first bar is found where it was.
        EXPECT_EQ(gpstBarRect[FindBarEntry(0, 1, 0)].nY1, TopLine(1) - 2 * kSpace);
        ResetAnalysis();
    }
}

// A time holds in the bars after it; where the page shows none before the note, the score's builder, which
// knows the meter of the pages before, judges the dot.
TEST_F(BarMergeTest, AWholeNoteKeepsItsDotOnlyWhereTheBarHoldsIt)
{
    struct Case
    {
        const char* pszName;
        bool bTime;
        int nTop, nBottom;
        bool bInBarBefore;
        int nDots;
    };
    const Case cases[] = {{"no time signature on the page", false, 0, 0, false, 1},
                          {"4/4", true, 4, 4, false, 0},
                          {"3/2", true, 3, 2, false, 1},
                          {"0/0 counts as 4/4", true, 0, 0, false, 0},
                          {"3/2 in the bar before", true, 3, 2, true, 1},
                          {"4/4 in the bar before", true, 4, 4, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        MakePageWithStaves({0});
        AddBarAt(0, 0, 100, 599);
        if (c.bInBarBefore)
            AddBarAt(0, 0, 600, 1099);
        if (c.bTime) {
            SEMMsg time = SignWithRect(kMsgTimeSign, SEMRect{110, 100, 130, 180});
            time.payload.timeSign.nTopNumber = c.nTop;
            time.payload.timeSign.nBottomNumber = c.nBottom;
            AppendMsgCopy(c.bInBarBefore ? &Bar(0, 0, 0) : GetCurrentOcrBar(0, 0), time);
        }
        SEMMsg whole = Chord(0, 0, c.bInBarBefore ? 800 : 400, {0});
        whole.payload.chord.notes[0].nShape = 1;
        whole.payload.chord.nDotCount = 1;
        AppendMsgCopy(GetCurrentOcrBar(0, 0), whole);
        TrimLastBarsAndWholeNoteDots();
        const SEMBar& bar = Bar(0, 0, c.bInBarBefore ? 1 : 0);
        EXPECT_EQ(bar.pMsgs[bar.nMsgCount - 1].payload.chord.nDotCount, c.nDots);
        ResetAnalysis();
    }
}

} // namespace
