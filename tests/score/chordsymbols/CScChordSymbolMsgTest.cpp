/*
 * Checks the pitch-class helpers for chord keys and the stream round trips of chord symbols,
 * endings and tempo marks. The round-trip tests turn an object into bytes with WriteObjectBytes,
 * build a second object from them with ReadObjectBytes and compare the getters of that copy with
 * the values set. Within a test the same StreamContextHolder serves both directions. The object
 * read back belongs to the test, which deletes it through the CScObject pointer once the checks
 * are done.
 */
#include "../structure/StructureFixture.h"

#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/spanners/CScEndingMsg.h"

namespace {

using CScChordSymbolMsgTest = StructureTest;

TEST(ChordKeysTest, SemitonesOfLettersAndAccidentals)
{
    // Accidental 1 raises by a semitone, 2 lowers by one, 4 raises by two and 5 lowers by two, and
    // the result wraps within the octave. C with 2 is 0 - 1, so 11; B with 1 is 11 + 1, so 0; A
    // with 4 is 9 + 2 = 11. H counts as B, and a letter that names no key, such as X, counts as 0.
    const struct
    {
        char letter;
        char acci;
        int semitone;
    } cases[] = {{'C', 0, 0},  {'D', 0, 2},  {'E', 0, 4},  {'F', 0, 5}, {'G', 0, 7},
                 {'A', 0, 9},  {'B', 0, 11}, {'H', 0, 11}, {'X', 0, 0}, {'C', 1, 1},
                 {'C', 2, 11}, {'B', 1, 0},  {'C', 5, 10}, {'A', 4, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(GetKeyPitchClass(c.letter, c.acci), c.semitone) << c.letter << int(c.acci);
}

TEST(ChordKeysTest, SpellingBySharpsOrFlats)
{
    const char* sharps[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const char* flats[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    for (int i = 0; i < 12; ++i) {
        // Only kind 1 spells with sharps; 2 and 0 both spell with flats. Pitch class 1 comes back
        // as C with accidental 1 for kind 1, and as D with accidental 2 for the other two.
        for (unsigned char kind : {1, 2, 0}) {
            char letter = 0;
            char acci = 0;
            SpellPitchClass(i, &letter, &acci, kind);
            std::string spelled(1, letter);
            if (acci)
                spelled += acci == 1 ? "#" : "b";
            EXPECT_EQ(spelled, kind == 1 ? sharps[i] : flats[i]) << i << " kind " << int(kind);
        }
    }
}

TEST(ChordSymbolAttributesTest, AStaffSizeChangeScalesTheHeightOffsetAndASizeFromNothingLeavesIt)
{
    CScChordSymbolMsg symbol(nullptr);
    symbol.SetStaffStepOffsetY(-40);
    // The attribute value carries the old size times 1000 plus the new size. These values are
    // below 1000, so the old size is 0 and there is no ratio to scale by.
    for (int fromNothing : {0, 75, 999}) {
        symbol.SetAttribute(MakeActionCode("ChSS"), fromNothing, &fromNothing);
        EXPECT_EQ(symbol.GetStaffStepOffsetY(), -40) << fromNothing;
    }
    // 100050 is old size 100 and new size 50, so the offset becomes -40 * 50 / 100 = -20.
    int halved = 100050;
    symbol.SetAttribute(MakeActionCode("ChSS"), halved, &halved);
    EXPECT_EQ(symbol.GetStaffStepOffsetY(), -20);
}

TEST_F(CScChordSymbolMsgTest, RootsRoundTripAndDamagedLettersAreRefused)
{
    CScChordSymbolMsg symbol(nullptr);
    symbol.SetRootKeyChar('B');
    symbol.SetRootAcci(2);
    symbol.SetBaseKeyChar('F');
    StreamContextHolder context(false);
    QByteArray bytes = WriteObjectBytes(&symbol, context.Get());
    CScObject* back = ReadObjectBytes(bytes, nullptr, context.Get());
    auto* read = qobject_cast<CScChordSymbolMsg*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRootKeyChar(), 'B');
    EXPECT_EQ(read->GetRootAcci(), 2);
    EXPECT_EQ(read->GetBaseKeyChar(), 'F');
    // The bass accidental was not set before writing and must come back as 0.
    EXPECT_EQ(read->GetBaseAcci(), 0);
    delete back;

    bytes.replace(bytes.indexOf("\x32\x42"), 2, QByteArray("\x32\x5A", 2)); // root letter 'Z'
    // One letter replaced another, so the length of the stream is unchanged and the refusal comes
    // from the letter itself. The answer is null, which leaves nothing to delete.
    EXPECT_EQ(ReadObjectBytes(bytes, nullptr, context.Get()), nullptr);
}

TEST_F(CScChordSymbolMsgTest, AFileFrameRoundTripsAndAFreshOneWritesTheDefaultDiagram)
{
    StreamContextHolder context(false);
    CScChordSymbolMsg fresh(nullptr);
    const QByteArray plain = WriteObjectBytes(&fresh, context.Get());

    CScChordSymbolMsg symbol(nullptr);
    symbol.SetStringOfFrets(4);
    symbol.SetNumOfFrets(5);
    symbol.SetFretBaseLineNo(2);
    // One value for each of the four strings set above.
    const unsigned char fingers[] = {3, 0, 7, 2};
    symbol.SetFingerPos(fingers, 4);
    symbol.SetFlag9(true);
    const QByteArray bytes = WriteObjectBytes(&symbol, context.Get());
    // The set symbol may be up to three bytes shorter than the fresh one: it writes four finger
    // values where the fresh one writes six.
    EXPECT_GT(bytes.size(), plain.size() - 4);
    CScObject* back = ReadObjectBytes(bytes, nullptr, context.Get());
    auto* read = qobject_cast<CScChordSymbolMsg*>(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStringOfFrets(), 4);
    EXPECT_EQ(read->GetNumOfFrets(), 5);
    EXPECT_EQ(read->GetFretBaseLineNo(), 2);
    EXPECT_EQ(std::vector<int>(read->GetFingerPos(), read->GetFingerPos() + read->GetFingerPosCount()),
              (std::vector<int>{3, 0, 7, 2}));
    EXPECT_TRUE(read->GetFlag9());
    delete back;

    // The fresh symbol's six muted strings and empty barres are written all the same: they are what a
    // reader must not take from the library.
    EXPECT_TRUE(plain.contains(QByteArray("\x40\x06\x00\x01\x01\x01\x01\x01\x01", 9)));
}

TEST_F(CScChordSymbolMsgTest, EndingBreakAnchorsAndTempoLabelStylesRoundTrip)
{
    StreamContextHolder context(false);
    CScEndingMsg ending(nullptr);
    ending.SetBrkStaInterBarNum(1);
    ending.SetBrkEndInterBarNum(2);
    ending.SetBrkStaTimeSlice(1920);
    ending.SetBrkStaTimeSliceOffsetX(-4);
    // Negative values are among the anchors, so a time slice of -1 and an offset of -4 must keep
    // their sign through the stream.
    ending.SetBrkEndTimeSlice(-1);
    ending.SetBrkEndTimeSliceOffsetX(6);
    CScObject* back = ReadObjectBytes(WriteObjectBytes(&ending, context.Get()), nullptr, context.Get());
    auto* readEnding = qobject_cast<CScEndingMsg*>(back);
    ASSERT_NE(readEnding, nullptr);
    EXPECT_EQ(readEnding->GetBrkStaInterBarNum(), 1);
    EXPECT_EQ(readEnding->GetBrkEndInterBarNum(), 2);
    EXPECT_EQ(readEnding->GetBrkStaTimeSlice(), 1920);
    EXPECT_EQ(readEnding->GetBrkStaTimeSliceOffsetX(), -4);
    EXPECT_EQ(readEnding->GetBrkEndTimeSlice(), -1);
    EXPECT_EQ(readEnding->GetBrkEndTimeSliceOffsetX(), 6);
    // The pointer is used again for the tempo mark below, so the ending has to be deleted first.
    delete back;

    CScTempoMsg tempo(nullptr);
    tempo.SetFontStyle(3);
    back = ReadObjectBytes(WriteObjectBytes(&tempo, context.Get()), nullptr, context.Get());
    auto* readTempo = qobject_cast<CScTempoMsg*>(back);
    ASSERT_NE(readTempo, nullptr);
    EXPECT_EQ(readTempo->GetFontStyle(), 3);
    delete back;
}

} // namespace
