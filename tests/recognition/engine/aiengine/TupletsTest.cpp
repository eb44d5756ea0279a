// Printed tuplet numbers over beam groups and the ratios they write into the chords.

#include "InterpretPageFixture.h"

#include "recognition/engine/aiengine/InterpretPasses.h"
#include "recognition/engine/aiengine/SymbolCollectors.h"
#include "recognition/engine/aiengine/TupletFinder.h"

using namespace interprettest;

namespace {

// Checks how a printed number near a beam group becomes a tuplet record, and how that record
// writes a group id and a packed ratio into the group's chords. Most tests build beam groups and
// recognised numbers on a two-bar page, run both interpretation passes and then read the shared
// gTuplets table and the chords. The ratio test fills that table by hand and calls only the last
// step. The capacity tests show that the estimated table size is no limit on the tuplets found.
class TupletsTest : public InterpretPageTest
{
protected:
    void SetUp() override
    {
        InterpretPageTest::SetUp();
        BuildPage(20, {{0, 100}}); // lines 100 .. 180; bars 100..600 and 600..1100
    }
    // A beam group of n chords 40 px apart from x, stems up ending at row 60, each with the given
    // number of beams (the outer ends have none).
    void PutBeamGroup(int b, int nId, int x, int n, int nBeams)
    {
        for (int i = 0; i < n; ++i) {
            SEMChord& chord = Put(0, 0, b, Chord(0, 0, x + 40 * i, 60));
            chord.beam.nID = nId;
            chord.beam.nNodeCount = n;
            // For three eighths the left counts are 0, 1, 1 and the right counts 1, 1, 0.
            chord.beam.nCountOfLeft = i == 0 ? 0 : nBeams;
            chord.beam.nCountOfRight = i == n - 1 ? 0 : nBeams;
        }
    }
    // A printed number just above the stem ends of a group starting at x.
    static void PutNumber(const char* pszNumber, int x) { Recognised(pszNumber, kRecogNumber, x + 30, 35, x + 45, 50); }
    static void RunPass()
    {
        // The recognised digits go through the number pass first, then the tuplet pass runs over
        // the beam groups.
        InterpretNumbers();
        InterpretTuplets();
    }
};

TEST_F(TupletsTest, AThreeOverThreeBeamedEighthsMakesATriplet)
{
    PutBeamGroup(0, 4, 200, 3, 1);
    PutBeamGroup(0, 6, 400, 2, 1); // two chords are never examined
    PutNumber("3", 200);
    PutNumber("3", 400);
    RunPass();
    ASSERT_EQ(gTuplets.nRecordNum, 1);
    EXPECT_EQ(gTuplets.pstRecord[0].nBeamId, 4);
    EXPECT_EQ(gTuplets.pstRecord[0].nNumber, 3);
    for (int m = 0; m < 3; ++m) {
        // 131075 is (2 << 16) + 3: three notes in the time of two.
        EXPECT_EQ(ChordIn(0, 0, 0, m).nTupleID, 4);
        EXPECT_EQ(ChordIn(0, 0, 0, m).nTupletTransform, 131075);
    }
    // A freshly initialised chord supplies the default ratio, so the untouched group is compared
    // without fixing that value here.
    SEMChord other;
    InitChordPayload(&other);
    EXPECT_EQ(ChordIn(0, 0, 0, 3).nTupleID, -1);
    EXPECT_EQ(ChordIn(0, 0, 0, 3).nTupletTransform, other.nTupletTransform);
}

TEST_F(TupletsTest, TheNumberMustFitTheGroupAndLieNearIt)
{
    struct Case
    {
        const char* pszName;
        int nChords, nBeams;
        const char* pszNumber;
        int dx, dy; // shift of the number from just above the middle of the stem ends
        int nExpected; // 0: no tuplet
    };
    const Case cases[] = {
        {"three eighths, 3", 3, 1, "3", 0, 0, 3},
        {"six sixteenths, 6", 6, 2, "6", 0, 0, 6},
        {"six sixteenths, 3: fewer than the notes", 6, 2, "3", 0, 0, 0},
        {"a 1 is no tuplet number", 3, 1, "1", 0, 0, 0},
        {"3 more than 3 spaces below the stem ends", 3, 1, "3", 0, 100, 0},
        {"3 left of the box shifted by a quarter of its width", 3, 1, "3", -30, 0, 0},
        {"four eighths, 3 does not divide", 4, 1, "3", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Every case rebuilds the page, or pieces and chords of the case before would still take
        // part.
        FreePieceTables();
        ResetOcrMusicData();
        BuildPage(20, {{0, 100}});
        PutBeamGroup(0, 2, 200, c.nChords, c.nBeams);
        // The 15 wide box is centred on the stems: three chords span 200 to 280, so it covers 232
        // to 247. A dx of -30 moves it to 202 to 217, left of 220, where the span shifted by a
        // quarter begins.
        const int x = 200 + 20 * (c.nChords - 1) - 8 + c.dx;
        Recognised(c.pszNumber, kRecogNumber, x, 35 + c.dy, x + 15, 50 + c.dy);
        RunPass();
        EXPECT_EQ(gTuplets.nRecordNum, c.nExpected ? 1 : 0);
        if (c.nExpected && gTuplets.nRecordNum == 1) {
            EXPECT_EQ(gTuplets.pstRecord[0].nNumber, c.nExpected);
        }
    }
}

TEST_F(TupletsTest, RatiosComeFromThePrintedNumber)
{
    EXPECT_EQ(PackRatio(2, 3), 131075);
    PutBeamGroup(0, 4, 200, 3, 1);
    PutBeamGroup(1, 4, 700, 3, 1);
    ASSERT_EQ(EngineAlloc(&gTuplets.pstRecord, 2 * static_cast<int>(sizeof(TupletRecord))), 1);
    gTuplets.nRecordRoom = 2;
    gTuplets.pstRecord[0] = TupletRecord{0, 0, 0, 4, 12};
    // Both groups carry beam id 4, so the bar must tell them apart. The number 5 stands over three
    // chords: the ratio follows the number, not the chord count.
    gTuplets.pstRecord[1] = TupletRecord{0, 0, 1, 4, 5};
    gTuplets.nRecordNum = 2;
    const int nBefore = ChordIn(0, 0, 0, 0).nTupletTransform;
    ApplyTupletRatios();
    EXPECT_EQ(ChordIn(0, 0, 0, 0).nTupleID, 4);
    EXPECT_EQ(ChordIn(0, 0, 0, 0).nTupletTransform, nBefore) << "12 has no ratio";
    EXPECT_EQ(ChordIn(0, 0, 1, 2).nTupleID, 4);
    EXPECT_EQ(ChordIn(0, 0, 1, 2).nTupletTransform, (4 << 16) + 5);
}

TEST_F(TupletsTest, TheCapacityCountsTheTopNumberInForcePerBar)
{
    EXPECT_EQ(TupletListCapacity(), 8) << "4/4 until a time signature says otherwise";
    // The signature counts from its own bar on: 4 for bar 0 plus 3 for bar 1.
    Put(0, 0, 1, TimeSign(3, 4));
    EXPECT_EQ(TupletListCapacity(), 7);
}

TEST_F(TupletsTest, MoreTupletsThanTheCapacityAllGetTheirRecords)
{
    // 1/4 in both bars: room for 2, but bar 0 holds three triplets.
    Put(0, 0, 0, TimeSign(1, 4));
    PutBeamGroup(0, 2, 150, 3, 1);
    PutBeamGroup(0, 4, 300, 3, 1);
    PutBeamGroup(0, 6, 450, 3, 1);
    PutNumber("3", 150);
    PutNumber("3", 300);
    PutNumber("3", 450);
    ASSERT_EQ(TupletListCapacity(), 2);
    RunPass();
    ASSERT_EQ(gTuplets.nRecordNum, 3);
    EXPECT_GE(gTuplets.nRecordRoom, 3);
    // Index 0 in the bar is the time signature, so the nine chords start at 1.
    for (int m = 1; m <= 9; ++m)
        EXPECT_EQ(ChordIn(0, 0, 0, m).nTupletTransform, 131075) << m;
}

TEST_F(TupletsTest, APageWithoutRoomStillKeepsItsTuplets)
{
    // A top number of 0 brings the capacity to nothing, so the record needs room made during the
    // pass.
    Put(0, 0, 0, TimeSign(0, 0));
    PutBeamGroup(0, 2, 200, 3, 1);
    PutNumber("3", 200);
    ASSERT_EQ(TupletListCapacity(), 0);
    RunPass();
    ASSERT_EQ(gTuplets.nRecordNum, 1);
    EXPECT_EQ(ChordIn(0, 0, 0, 1).nTupleID, 2);
}

} // namespace
