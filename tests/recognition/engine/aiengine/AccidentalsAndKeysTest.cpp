// Accidentals and rests of the recognised-symbol list placed in the bars, key signatures counted
// from them, and keys made equal across braced staves.

#include "InterpretPageFixture.h"

#include "recognition/engine/aiengine/AccidentalsAndKeys.h"
#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/SymbolCollectors.h"

using namespace interprettest;

namespace {

using Keys = std::vector<int>;

class AccidentalsTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        BuildPage(20, {{0, 100}}); // lines 100 .. 180, middle line 140
    }
    // A sign one space wide and three tall, centred on (x, y).
    static void PutSign(const char* pszName, int x, int y)
    {
        // The right and bottom edges are inclusive: x - 10 to x + 9 is 20 columns, one space at
        // this spacing.
        Recognised(pszName, kRecogMusicSymbol, x - 10, y - 30, x + 9, y + 29);
    }
};

TEST_F(AccidentalsTest, SharpsBeforeTheFirstChordOfBarZeroMakeAKey)
{
    Put(0, 0, 0, Chord(0, 0, 400, 140));
    // All three lie within the key area, x 100 to 300, and well left of the chord at 400. They are
    // counted as a key of 3 sharps and none is given to the note.
    PutSign("#", 140, 100);
    PutSign("#", 165, 130);
    PutSign("#", 190, 90);
    InterpretAccidentals();
    EXPECT_EQ(KeysOf(0, 0, 0), Keys{3});
    EXPECT_EQ(ChordIn(0, 0, 0, 0).notes[0].nAccid, 0);
}

TEST_F(AccidentalsTest, OnlyTheFirstTenSpacesOfBarZeroHoldAKey)
{
    // Bar 0 starts at x 100: ten spaces reach x 300.
    PutSign("#", 250, 130);
    InterpretAccidentals();
    EXPECT_EQ(KeysOf(0, 0, 0), Keys{1});

    // Starts over with an empty page, so that the first sharp and the key made from it cannot
    // affect the second half.
    FreePieceTables();
    ResetOcrMusicData();
    BuildPage(20, {{0, 100}});
    PutSign("#", 350, 130);
    InterpretAccidentals();
    EXPECT_EQ(KeysOf(0, 0, 0), Keys{});
}

TEST_F(AccidentalsTest, AKeyAtLeastAsLargeInBarZeroIsKept)
{
    Put(0, 0, 0, KeySign(4));
    Put(0, 0, 0, Chord(0, 0, 400, 140));
    // Two sharps would make a key of 2, less than the 4 already there, so the bar keeps its key
    // and gets no second one.
    PutSign("#", 140, 100);
    PutSign("#", 165, 130);
    InterpretAccidentals();
    EXPECT_EQ(KeysOf(0, 0, 0), Keys{4});
}

TEST_F(AccidentalsTest, ASharpBesideANoteIsThatNotesAccidental)
{
    Put(0, 0, 0, Chord(0, 0, 400, 140, 0));
    // 25 pixels left of the chord is 1.25 spaces, near enough for the note on the same row. The
    // sign also stands beyond the key area.
    PutSign("#", 375, 140);
    InterpretAccidentals();
    EXPECT_EQ(ChordIn(0, 0, 0, 0).notes[0].nAccid, 1);
    EXPECT_EQ(KeysOf(0, 0, 0), Keys{}) << "a used accidental counts toward no key";
}

TEST_F(AccidentalsTest, NaturalsAtTheEndOfABarLowerTheNextBarsKey)
{
    Put(0, 0, 0, KeySign(-4));
    Put(0, 0, 0, Chord(0, 0, 200, 140));
    // Both naturals follow the last chord of bar 0, so they speak for bar 1: each takes one flat
    // from -4, which leaves -2. Bar 0 keeps its own key.
    PutSign("s_n", 520, 130);
    PutSign("s_n", 550, 150);
    InterpretAccidentals();
    EXPECT_EQ(KeysOf(0, 0, 0), Keys{-4});
    EXPECT_EQ(KeysOf(0, 0, 1), Keys{-2});
}

TEST_F(AccidentalsTest, ARestOnAChordAddsNothingAndElsewhereBecomesAChord)
{
    Put(0, 0, 0, Chord(0, 0, 300, 140));
    PutSign("s_r4", 300, 140); // on the chord
    PutSign("s_r4", 700, 140);
    InterpretAccidentals();
    EXPECT_EQ(Bar(0, 0, 0)->nMsgCount, 1);
    ASSERT_EQ(Bar(0, 0, 1)->nMsgCount, 1);
    const SEMChord& rest = ChordIn(0, 0, 1, 0);
    EXPECT_EQ(rest.notes[0].nShape, 8);
    EXPECT_EQ(rest.bVirtualStem, 1);
    EXPECT_EQ(rest.FlagPos.x, 480);
    // Results use 16 units per staff space, measured from the top line: (139 - 100) * 16 / 20 =
    // 31.2, cut to 31. The middle line is at 32.
    EXPECT_EQ(rest.FlagPos.y, 31) << "centre at y 139, just above the middle line";
}

// The windows in staff spaces answer alike whatever the page's line spacing.
class AccidentalWindowsTest : public InterpretPageTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        BuildPage(GetParam(), {{0, 100}});
    }
    void Rebuild()
    {
        // The old page and its symbols must go first, or the sign and chord of the offset before
        // would still count.
        FreePieceTables();
        ResetOcrMusicData();
        BuildPage(GetParam(), {{0, 100}});
    }
    // A sign a space wide and three tall (and a pixel), centred exactly on (x, y).
    void PutSign(const char* pszName, int x, int y)
    {
        Recognised(pszName, kRecogMusicSymbol, x - Space(0.5), y - Space(1.5), x + Space(0.5), y + Space(1.5));
    }
};

TEST_P(AccidentalWindowsTest, ASharpReachesAStemDownNoteWithinTwoSpaces)
{
    const double offsets[] = {1.5, 2.5};
    for (double d : offsets) {
        SCOPED_TRACE(d);
        Rebuild();
        // Bar 1 keeps the sharp out of the key area at the start of bar 0, so only the note's
        // reach decides.
        SEMChord& chord = Put(0, 0, 1, Chord(0, 0, 800, StepY(0, 2), 2));
        chord.bStemUp = 0;
        PutSign("#", 800 - Space(d), StepY(0, 2));
        InterpretAccidentals();
        EXPECT_EQ(ChordIn(0, 0, 1, 0).notes[0].nAccid, d < 2 ? 1 : 0);
    }
}

TEST_P(AccidentalWindowsTest, ARestNearAChordsPointAddsNothing)
{
    // Half a space is the limit: 0.4 is 4 or 8 pixels and the rest is dropped, 0.7 is 7 or 14
    // pixels and it becomes a second message in the bar.
    const double offsets[] = {0.0, 0.4, 0.7};
    for (double d : offsets) {
        SCOPED_TRACE(d);
        Rebuild();
        Put(0, 0, 0, Chord(0, 0, 300, 140));
        PutSign("s_r4", 300 + Space(d), 140);
        InterpretAccidentals();
        EXPECT_EQ(Bar(0, 0, 0)->nMsgCount, d < 0.5 ? 1 : 2);
    }
}

TEST_P(AccidentalWindowsTest, TheAccidentalBoxReachesAFifthOfASpaceBeyondItsEdges)
{
    const int y = StepY(0, 0);
    AccidentalRecord record{};
    record.byKind = 1;
    record.nLeft = 400;
    record.nRight = 400 + Space(1) - 1;
    record.nTop = y - Space(1.5);
    record.nBottom = y + Space(1.5) - 1;
    const interpretpass::StaffRef ref{0, 0};
    const int nRightColumn = StaffColumnToResult(0, record.nRight);
    struct Case
    {
        int nBeyond; // staff units right of the box's right edge
        bool bInside;
    };
    // A fifth of a space is 16 / 5 = 3.2 staff units, so 3 units beyond the edge are still inside
    // and 4 are not, at either spacing.
    const Case cases[] = {{0, true}, {3, true}, {4, false}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBeyond);
        SEMChord chord;
        InitChordPayload(&chord);
        // SEMPoint takes the row first and the column second.
        chord.FlagPos = SEMPoint{32, nRightColumn + c.nBeyond};
        EXPECT_EQ(PointInAccidentalBox(record, &chord, ref), c.bInside);
    }
    // A one-note "rest" under the sign was a misread head: it becomes a plain chord where it was.
    SEMChord rest;
    InitChordPayload(&rest);
    rest.notes[0].nShape = 8;
    rest.FlagPos = SEMPoint{32, nRightColumn};
    // The test is not read-only: a hit may rewrite the chord it is given, here its shape from 8 to
    // 3. Callers must expect the payload to change.
    EXPECT_TRUE(PointInAccidentalBox(record, &rest, ref));
    EXPECT_EQ(rest.notes[0].nShape, 3);
    EXPECT_EQ(rest.FlagPos.x, nRightColumn);
}

TEST_P(AccidentalWindowsTest, ChordNearPointIsHalfASpaceInRowAndColumn)
{
    Put(0, 0, 0, Chord(0, 0, 300, 140));
    const SEMPoint p = ChordIn(0, 0, 0, 0).FlagPos;
    EXPECT_TRUE(ChordNearPoint(p, *Bar(0, 0, 0)));
    // Half a space is 8 units and the limit itself is outside: 7 passes and 8 fails, for the row
    // and the column separately.
    EXPECT_TRUE(ChordNearPoint(SEMPoint{p.y + 7, p.x - 7}, *Bar(0, 0, 0)));
    EXPECT_FALSE(ChordNearPoint(SEMPoint{p.y + 8, p.x}, *Bar(0, 0, 0)));
    EXPECT_FALSE(ChordNearPoint(SEMPoint{p.y, p.x + 8}, *Bar(0, 0, 0)));
    // Bar 1 holds no chord, so the same point finds nothing there.
    EXPECT_FALSE(ChordNearPoint(p, *Bar(0, 0, 1)));
}

// A window coded in pixels for one spacing would fail at the other.
INSTANTIATE_TEST_SUITE_P(Spacings, AccidentalWindowsTest, ::testing::Values(10, 20));

TEST(GroupKeys, OneKeyForStavesThatDisagree)
{
    struct Case
    {
        Keys keys;
        int nExpected;
    };
    // The key with the most signs wins, whatever its direction: -3 beats 2. On a tie the earlier
    // staff decides, so {3, -3} gives 3. No keys at all give 0.
    const Case cases[] = {
        {{2, 1}, 2}, {{2, -3}, -3}, {{3, -3}, 3}, {{-1, -2}, -2}, {{0, 0}, 0}, {{0, -1}, -1}, {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseGroupKey(c.keys.data(), static_cast<int>(c.keys.size())), c.nExpected);
}

class GroupKeysTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        // Each pair is the system and the y of the staff's top line: two systems of two staves.
        BuildPage(20, {{0, 100}, {0, 300}, {1, 600}, {1, 800}});
    }
};

TEST_F(GroupKeysTest, BracedStavesEndWithOneKeyPerBar)
{
    // Joins staves 0 and 1 of system 0. Each bar is then settled by itself: 2 against 1 gives 2 in
    // bar 0, and 2 against -3 gives -3 in bar 1.
    AddBrace(0, 0, 1);
    Put(0, 0, 0, KeySign(2));
    Put(0, 1, 0, KeySign(1));
    Put(0, 0, 1, KeySign(2));
    Put(0, 1, 1, KeySign(-3));
    // System 1 has no brace: its staves keep their keys.
    Put(1, 0, 0, KeySign(2));
    Put(1, 1, 0, KeySign(1));
    InterpretAccidentals();
    EXPECT_EQ(KeysOf(0, 0, 0), Keys{2});
    EXPECT_EQ(KeysOf(0, 1, 0), Keys{2});
    EXPECT_EQ(KeysOf(0, 0, 1), Keys{-3});
    EXPECT_EQ(KeysOf(0, 1, 1), Keys{-3});
    EXPECT_EQ(KeysOf(1, 1, 0), Keys{1});
}

TEST_F(GroupKeysTest, AStaffWithFewerBarsKeepsItsLastKey)
{
    AddBrace(0, 0, 1);
    AddBar(0, 0); // the top staff has a third bar, the lower staff only two
    Put(0, 1, 1, KeySign(-2));
    Put(0, 0, 2, KeySign(1));
    InterpretAccidentals();
    // The lower staff has no bar 2, so its last key, -2 from bar 1, stands in for it and beats the
    // upper staff's 1. No bar is added to the shorter staff.
    EXPECT_EQ(KeysOf(0, 0, 2), Keys{-2});
    EXPECT_EQ(Staff(0, 1)->nBarCount, 2);
}

TEST_F(GroupKeysTest, EarliestStaffKeyLooksAtBarZeroOfTheSameStaffInEarlierSystems)
{
    Put(0, 1, 0, KeySign(-3));
    Put(1, 0, 0, KeySign(5));
    // Staff 1 of system 1 has no key of its own and takes the one from system 0.
    EXPECT_EQ(EarliestStaffKey(1, 1), -3);
    EXPECT_EQ(EarliestStaffKey(1, 0), 5);
    // Earlier systems and the staff's own are searched, never later ones: the 5 in system 1 does
    // not reach system 0.
    EXPECT_EQ(EarliestStaffKey(0, 0), 0);
}

} // namespace
