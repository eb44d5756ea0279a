/*
 * Checks how a chord symbol is stored, played, transposed, placed in a bar and undone. The stream
 * tests build object bytes by hand or by writing a symbol, read them back, and compare both the
 * fields and the rewritten bytes. The key tests follow a suffix to its key numbers and those
 * numbers to played pitches, while the fret test takes diagrams from a small library parsed from
 * text. The placement tests run inside a real score, where a column shared by the staves turns
 * times into x positions, and where changes made between starting and ending a process are undone
 * together.
 */
#include "../selection/SelectionFixture.h"
#include "../structure/StructureFixture.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/spacing/CScGuideBar.h"
#include "settings/fretboard/CFretBoardData.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// Spaces are stripped before decoding, so the test bodies can be laid out in readable pairs.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The body of one object as a list writes it: kind, int32 length, then the tags.
QByteArray Body(const QByteArray& object)
{
    // Eight bytes are skipped: four of kind and four of length.
    return object.mid(8);
}

// Puts the kind and a freshly counted length back in front of a body, so a body that was cut or
// written by hand still carries a length that matches it. Damage in a test then lies in the tags
// and not in the frame around them.
QByteArray ObjectOf(const QByteArray& body)
{
    QByteArray bytes("ChoS");
    const qint32 length = body.size();
    // The length is copied as raw memory, so its byte order is that of the machine running the
    // test.
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    return bytes + body;
}

// Copies a raw buffer into a vector, because comparing two pointers would compare addresses and
// not the bytes behind them.
std::vector<int> Bytes(const unsigned char* data, int count)
{
    return std::vector<int>(data, data + count);
}

TEST(ChordSymbolStreamTest, ADefaultSymbolWritesItsThirtyOwnBytesFirstAndReadsBack)
{
    CScChordSymbolMsg fresh(nullptr);
    CScStreamContext context;
    const QByteArray body = Body(WriteObjectBytes(&fresh, &context));
    // The bytes are hexadecimal while the comments here give tags in decimal, so 40 is tag 64. The
    // sum is four two-byte properties (8), the fingers with tag, two-byte count and six values
    // (9), the arcs with tag, count and eight values (11), and a last two-byte property (2), which
    // makes 30.
    const QByteArray own = Hex("32 43 33 00 34 00 35 00 40 06 00 01 01 01 01 01 01 41 08 00"
                               "00 00 00 00 00 00 00 00 42 00");
    ASSERT_EQ(own.size(), 30);
    EXPECT_EQ(body.left(30).toHex(' '), own.toHex(' '));

    // Each value set below differs from what a fresh symbol holds, or is checked against the text,
    // so a property lost in the stream shows up as a failed comparison.
    CScChordSymbolMsg symbol(nullptr);
    symbol.SetChordText(CMString(QStringLiteral("Bbm7/F#")));
    symbol.SetSizePercent(150);
    symbol.SetFretTop(-12);
    symbol.SetFretLeft(7);
    symbol.SetFretSizePercent(80);
    symbol.SetStringOfFrets(4);
    symbol.SetNumOfFrets(5);
    symbol.SetFretBaseLineNo(2);
    const unsigned char fingers[] = {3, 0, 7, 2};
    symbol.SetFingerPos(fingers, 4);
    // Ten arcs, not the usual eight, show that the count travels with the buffer and is not
    // assumed.
    const unsigned char arcs[] = {0, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    symbol.SetArcPos(arcs, 10);
    symbol.SetCapoChord(true);
    const QByteArray bytes = WriteObjectBytes(&symbol, &context);
    std::unique_ptr<CScObject> back(ReadObjectBytes(bytes, nullptr, &context));
    auto* read = qobject_cast<CScChordSymbolMsg*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(QString(read->GetChordText()), QStringLiteral("Bbm7/F#"));
    // No key numbers were set by hand: 3, 4, 3 come from the suffix m7 when the text was parsed.
    EXPECT_EQ(*read->GetKeyNumbers(), QByteArray("\x03\x04\x03"));
    EXPECT_EQ(read->GetSizePercent(), 150);
    EXPECT_EQ(read->GetFretTop(), -12);
    EXPECT_EQ(read->GetFretLeft(), 7);
    EXPECT_EQ(read->GetFretSizePercent(), 80);
    EXPECT_EQ(read->GetStringOfFrets(), 4);
    EXPECT_EQ(read->GetNumOfFrets(), 5);
    EXPECT_EQ(read->GetFretBaseLineNo(), 2);
    EXPECT_EQ(Bytes(read->GetFingerPos(), read->GetFingerPosCount()), (std::vector<int>{3, 0, 7, 2}));
    EXPECT_EQ(Bytes(read->GetArcPos(), read->GetArcPosCount()), Bytes(arcs, 10));
    EXPECT_TRUE(read->IsCapoChord());
    EXPECT_TRUE(read->FretLoadedFromFile());
    EXPECT_EQ(WriteObjectBytes(read, &context).toHex(), bytes.toHex()) << "what was read writes the same bytes";

    // Without tag 64 the diagram is not the file's: the library gives it after loading.
    QByteArray noFingers = Body(WriteObjectBytes(&fresh, &context));
    // Offset 8 lies just behind the four two-byte properties, and 9 bytes are the whole finger
    // property: tag, two count bytes and six fingers. Any other cut would leave stray bytes to be
    // read as tags.
    noFingers.remove(8, 9);
    back.reset(ReadObjectBytes(ObjectOf(noFingers), nullptr, &context));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(qobject_cast<CScChordSymbolMsg*>(back.get())->FretLoadedFromFile());
}

TEST(ChordSymbolStreamTest, TheFormBeforeVersion1045StillOpens)
{
    // Written with version 1044: A, no accidental, "m7", capo byte (55), a library diagram (56: 4 frets, 6
    // strings, fingers "x02210", arcs "00000000", base '0').
    const QByteArray body = Hex("32 41 33 00 36 02 00 6d 00 37 00 37 01"
                                "38 04 06 06 00 78 00 30 00 32 00 32 00 31 00 30 00"
                                "08 00 30 00 30 00 30 00 30 00 30 00 30 00 30 00 30 00 30");
    CScStreamContext old;
    // The version in the context, not anything in the bytes, selects the old reading of the tags.
    old.nVersion = 1044;
    std::unique_ptr<CScObject> back(ReadObjectBytes(ObjectOf(body), nullptr, &old));
    auto* read = qobject_cast<CScChordSymbolMsg*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(QString(read->GetChordText()), QStringLiteral("Am7"));
    EXPECT_EQ(read->GetBaseKeyChar(), 0);
    EXPECT_TRUE(read->IsCapoChord());
    EXPECT_TRUE(read->FretLoadedFromFile());
    EXPECT_EQ(read->GetStringOfFrets(), 6);
    EXPECT_EQ(read->GetNumOfFrets(), 4);
    // In the finger text "x02210" both x and 0 come out as 0, so the first two strings read alike.
    EXPECT_EQ(Bytes(read->GetFingerPos(), read->GetFingerPosCount()), (std::vector<int>{0, 0, 2, 2, 1, 0}));
    EXPECT_EQ(read->GetArcPosCount(), 8);
    // The old form stored no key numbers: the suffix table's take their place.
    EXPECT_EQ(*read->GetKeyNumbers(), QByteArray("\x03\x04\x03"));

    // An imported frame of the old form: 60 four strings, 64 a count byte and the fingers.
    const QByteArray frame = Hex("32 43 33 00 3c 04 40 04 03 00 07 02");
    // The reset destroys the first symbol, so the old value of read must not be used until it is
    // assigned again below.
    back.reset(ReadObjectBytes(ObjectOf(frame), nullptr, &old));
    read = qobject_cast<CScChordSymbolMsg*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStringOfFrets(), 4);
    EXPECT_EQ(Bytes(read->GetFingerPos(), read->GetFingerPosCount()), (std::vector<int>{3, 0, 7, 2}));
    EXPECT_TRUE(read->FretLoadedFromFile());
}

TEST(ChordSymbolStreamTest, DamagedBodiesAreRefused)
{
    CScStreamContext current;
    CScStreamContext old;
    old.nVersion = 1044;
    // Each body is damaged in one way and must be refused as a whole. The key numbers claim hex
    // 10, that is 16 bytes, where two follow. The long-form arc count 00 00 01 00 is 65536 with no
    // data behind it. The old list of seven fingers is complete, so it is the limit of six that
    // refuses it and not a shortage of bytes.
    const struct
    {
        const char* body;
        CScStreamContext* context;
        const char* why;
    } cases[] = {
        {"32 5a", &current, "a root letter no chord has"},
        {"34 09", &current, "a bass letter no chord has"},
        {"33 09", &current, "an accidental code beyond the double flat"},
        {"32", &current, "a tag without its byte"},
        {"37 10 00 00 00 03 04", &current, "key numbers claiming more bytes than the body holds"},
        {"40 06 00 01 01", &current, "finger positions cut short"},
        {"41 ff ff 00 00 01 00", &current, "a long-form arc buffer longer than the body"},
        {"38 64", &current, "a size percent cut short"},
        {"39 00", &current, "a tag that is no property"},
        {"40 07 01 01 01 01 01 01 01", &old, "an old finger list longer than six strings"},
        {"38 04 06 06 00 78 00 30 00", &old, "an old library diagram cut short"},
    };
    for (const auto& c : cases) {
        // Refusal shows as a null result, with no half-filled symbol handed back.
        std::unique_ptr<CScObject> back(ReadObjectBytes(ObjectOf(Hex(c.body)), nullptr, c.context));
        EXPECT_EQ(back, nullptr) << c.why;
    }
    // A buffer that does not match its count is read as it is; the drawing skips such a diagram.
    std::unique_ptr<CScObject> odd(ReadObjectBytes(ObjectOf(Hex("40 02 00 05 05")), nullptr, &current));
    ASSERT_NE(odd, nullptr);
    // Both bytes are present for the count of two, so this body is complete as a stream even
    // though a default symbol has six fingers.
    EXPECT_EQ(qobject_cast<CScChordSymbolMsg*>(odd.get())->GetFingerPosCount(), 2);
}

TEST(ChordSymbolKeysTest, ASuffixOfTheTableGivesItsKeyNumbersAndOthersKeepTheStoredOnes)
{
    // Key numbers are semitone steps, each counted from the note before it. For m7 the steps 3, 4,
    // 3 put the notes 3, 7 and 10 semitones above the root.
    const struct
    {
        const char* suffix;
        QByteArray keys;
    } rows[] = {
        {"(major)", QByteArray("\x04\x03")},
        {"m7", QByteArray("\x03\x04\x03")},
        {"7~(9,#11,13)", QByteArray("\x04\x03\x03\x04\x04\x03")},
        {"m7~(b5)", QByteArray("\x03\x03\x04")},
        {"7~(#9)", QByteArray("\x02\x01\x04\x08\x04\x03")},
    };
    for (const auto& row : rows) {
        // A new symbol for each row keeps one row's key numbers from passing as the next row's
        // result.
        CScChordSymbolMsg symbol(nullptr);
        symbol.SetSuffixString(CMString(QString::fromLatin1(row.suffix)));
        EXPECT_EQ(symbol.GetKeyNumbers()->toHex(), row.keys.toHex()) << row.suffix;
    }
    CScChordSymbolMsg symbol(nullptr);
    // The numbers are stored before the suffix is set, since a suffix found in the table would
    // replace them.
    symbol.SetKeyNumbers(CMByteArray(QByteArray("\x03\x03\x03")));
    symbol.SetSuffixString(CMString(QStringLiteral("dim7")));
    EXPECT_EQ(*symbol.GetKeyNumbers(), QByteArray("\x03\x03\x03")) << "a suffix the table lacks keeps them";
    EXPECT_TRUE(KeyNumbersOfKeyNum(0).isEmpty());
    // The decimal digits of the number become one byte each, highest digit first: 433 gives 4, 3,
    // 3.
    EXPECT_EQ(KeyNumbersOfKeyNum(433), QByteArray("\x04\x03\x03"));
}

TEST(ChordSymbolKeysTest, PatternKeysOnCMajorMapIntoTheChordInForce)
{
    // D with steps 3, 4, 3 is D, F, A, C. Pattern 48 gives the root 50, 52 gives 50 + 3 = 53, and
    // 55 gives 50 + 3 + 4 = 57.
    CScChordSymbolMsg dminor7(nullptr);
    dminor7.SetRootKeyChar('D');
    dminor7.SetKeyNumbers(CMByteArray(QByteArray("\x03\x04\x03")));
    CScChordSymbolMsg withBass(nullptr);
    // Root and key numbers come over with the copy, so the bass set afterwards is the one
    // difference between the two chords. It shows in the low keys: 36 gives 42 and 48 gives 54,
    // both F sharp, while 60 still gives the root at 62.
    withBass.CopyData(&dminor7);
    withBass.SetBaseKeyChar('F');
    withBass.SetBaseAcci(1);
    // A single number fixes the third alone. The fifth falls back to seven semitones, so pattern
    // 55 still gives 50 + 7 = 57.
    CScChordSymbolMsg oneNumber(nullptr);
    oneNumber.SetRootKeyChar('D');
    oneNumber.SetKeyNumbers(CMByteArray(QByteArray("\x03")));
    CScChordSymbolMsg aminor7(nullptr);
    aminor7.SetChordText(CMString(QStringLiteral("Am7")));
    CScChordSymbolMsg bare(nullptr);
    bare.SetRootKeyChar('E');
    // The highest key depends on the chord having a seventh. For D minor seven, 72 stays 72, which
    // is 62 + 10, while the bare E has no seventh and plays its root at 76. A key outside the
    // pattern's triad moves with the root, as 50 to 52 does for D.
    const struct
    {
        CScChordSymbolMsg* chord;
        int pattern;
        int played;
    } rows[] = {
        {&dminor7, 48, 50},  {&dminor7, 52, 53},  {&dminor7, 55, 57}, {&dminor7, 60, 62},
        {&dminor7, 72, 72},  {&dminor7, 50, 52},  {&withBass, 36, 42}, {&withBass, 48, 54},
        {&withBass, 60, 62}, {&oneNumber, 52, 53}, {&oneNumber, 55, 57},
        {&aminor7, 52, 60}, // the E of the pattern is the minor third C, not C sharp
        {&bare, 52, 56},     {&bare, 55, 59},     {&bare, 72, 76}, // no key numbers: a major triad on the root
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.chord->GetPlaybackKey(static_cast<unsigned char>(row.pattern)), row.played)
            << row.chord->GetChordText().toStdString() << " pattern key " << row.pattern;
}

TEST(ChordSymbolKeysTest, PitchClassesAndLibraryKeyTexts)
{
    // Accidental 1 raises by one semitone, 2 lowers by one, 3 leaves the letter as it is and 5
    // lowers by two, so C with 5 lands on 10. H is read as B. A missing letter has pitch class 0
    // just as C has, and only its empty key text tells the two apart.
    const struct
    {
        char letter;
        char acci;
        int pitchClass;
        const char* keyText;
    } rows[] = {{'B', 1, 0, "C"},  {'C', 5, 10, "A#"}, {'H', 0, 11, "B"}, {'C', 3, 0, "C"},
                {'D', 2, 1, "C#"}, {'B', 2, 10, "A#"}, {0, 0, 0, ""}};
    for (const auto& row : rows) {
        EXPECT_EQ(GetKeyPitchClass(row.letter, row.acci), row.pitchClass) << row.letter << int(row.acci);
        EXPECT_EQ(GetChordKeyText(row.letter, row.acci), QByteArray(row.keyText)) << row.letter << int(row.acci);
    }
    // Digits stand for themselves and lower-case letters go on from 10, so z is 10 + 25 = 35.
    // Upper-case A and the dash give 0.
    const std::pair<char, int> frets[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'z', 35}, {'A', 0}, {'-', 0}};
    for (const auto& f : frets)
        EXPECT_EQ(GetBaseFretFromChar(f.first), f.second) << f.first;
}

TEST(ChordSymbolAttributesTest, SizeAndViewCodes)
{
    CScChordSymbolMsg symbol(nullptr);
    int size = 150;
    EXPECT_EQ(symbol.SetAttribute(MakeActionCode("SymZ"), 0, &size), 0);
    EXPECT_EQ(symbol.GetSizePercent(), 150);

    // View 1 shows the diagram alone and 2 shows both. The other values tried, including a
    // negative one, fall back to the name alone.
    const struct
    {
        int view;
        bool name;
        bool diagram;
    } views[] = {{1, false, true}, {2, true, true}, {0, true, false}, {7, true, false}, {-1, true, false}};
    // One symbol goes through all the rows, so a view must clear the part it does not show as well
    // as set the part it does. Row 0 comes after row 2 and would otherwise keep the diagram.
    for (const auto& v : views) {
        // The attribute call takes a pointer to a plain int, so the value is copied out of the
        // constant row.
        int value = v.view;
        symbol.SetAttribute(MakeActionCode("ChCV"), 0, &value);
        EXPECT_EQ(symbol.GetFlag8(), v.name) << v.view;
        EXPECT_EQ(symbol.GetFlag9(), v.diagram) << v.view;
    }

}

TEST(ChordSymbolCopyTest, ACopyKeepsTheStoredFieldsButNotTheFileMarkOrTheEditFlag)
{
    CScStreamContext context;
    CScChordSymbolMsg written(nullptr);
    written.SetChordText(CMString(QStringLiteral("Am7/G")));
    written.SetCapoChord(true);
    // The symbol makes a trip through the stream because that gives it the file mark, which a
    // symbol built in memory would not show.
    std::unique_ptr<CScObject> back(ReadObjectBytes(WriteObjectBytes(&written, &context), nullptr, &context));
    auto* read = qobject_cast<CScChordSymbolMsg*>(back.get());
    ASSERT_TRUE(read && read->FretLoadedFromFile());
    read->SetFlag(CScChordSymbolMsg::kFlagInEdit, true, false);
    CScChordSymbolMsg copy(nullptr);
    copy.CopyData(read);
    EXPECT_EQ(QString(copy.GetChordText()), QStringLiteral("Am7/G"));
    EXPECT_EQ(*copy.GetKeyNumbers(), QByteArray("\x03\x04\x03"));
    EXPECT_TRUE(copy.IsCapoChord());
    EXPECT_EQ(copy.GetFingerPosCount(), 6);
    EXPECT_FALSE(copy.FretLoadedFromFile());
    // The edit flag belongs to the symbol being edited, so a copy must start without it.
    EXPECT_FALSE(copy.GetFlag(CScChordSymbolMsg::kFlagInEdit));
}

TEST(ChordSymbolFretTest, TheLibraryGivesTheChordsShapeAndNothingGivesSixMutedStrings)
{
    CFretBoardData library;
    // A section is headed by a suffix, and its rows are keyed by root with fingers, arcs and base
    // fret. The second row has further fields before these. Its root is A#, since the lookup names
    // flats by their sharps.
    const QByteArray text("[m7]\r\nA=x02010,00000000,0\r\n[7(9)]\r\nA#=%A,4,6,x10111,11000000,5\r\n");
    ASSERT_TRUE(library.ParseText(text.constData(), text.size()));
    CScChordSymbolMsg chord(nullptr);
    chord.SetChordText(CMString(QStringLiteral("Am7")));
    chord.LoadFretDiagram(&library);
    EXPECT_EQ(chord.GetStringOfFrets(), 6);
    EXPECT_EQ(Bytes(chord.GetFingerPos(), chord.GetFingerPosCount()), (std::vector<int>{0, 0, 2, 0, 1, 0}));
    EXPECT_EQ(chord.GetArcPosCount(), 8);

    // The text is matched after conversion: Bb is looked up as A#, and the suffix 7~(9) finds the
    // section 7(9) without its tilde.
    chord.SetChordText(CMString(QStringLiteral("Bb7~(9)/A")));
    chord.LoadFretDiagram(&library);
    EXPECT_EQ(Bytes(chord.GetFingerPos(), chord.GetFingerPosCount()), (std::vector<int>{0, 1, 0, 1, 1, 1}));
    EXPECT_EQ(Bytes(chord.GetArcPos(), 2), (std::vector<int>{1, 1}));
    // The base fret is the last field of the row, here the character 5.
    EXPECT_EQ(chord.GetFretBaseLineNo(), 5);

    // The same chord object is used again while it still holds the previous shape, so a lookup
    // that finds nothing must overwrite every part of it. The base fret goes from 5 back to 0, and
    // the fingers return to the six ones a default symbol has.
    CFretBoardData empty;
    chord.SetChordText(CMString(QStringLiteral("Am7")));
    chord.LoadFretDiagram(&empty);
    EXPECT_EQ(chord.GetStringOfFrets(), 6);
    EXPECT_EQ(chord.GetNumOfFrets(), 4);
    EXPECT_EQ(chord.GetFretBaseLineNo(), 0);
    EXPECT_EQ(Bytes(chord.GetFingerPos(), chord.GetFingerPosCount()), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Bytes(chord.GetArcPos(), chord.GetArcPosCount()), (std::vector<int>(8, 0)));
}

// Adds nothing to the selection fixture; it gives these tests a suite name of their own.
class ChordSymbolPlacementTest : public SelectionTest
{
};

TEST_F(ChordSymbolPlacementTest, TheTimeSnapsToTheBeatGridOfAnEmptyBar)
{
    // The other staff's notes fill the column; this bar has none.
    for (int time : {0, 1440})
        AddChord(Bar(1, 1), time, {4});
    CScBar* bar = Bar(0, 1);
    ASSERT_NE(bar->GetTimeSign(), nullptr);
    ASSERT_EQ(bar->GetGuideBarMaxDuration(), 1920);
    // Both staves share this column, so the times written in the other staff give this empty bar
    // its x positions.
    CScGuideBar* column = bar->GetSuperGuideBar();
    // Each time is turned into an x and must come back as the nearest multiple of 480. The middle
    // between 480 and 960 is 720, so 700 falls back to 480 and 730 goes on to 960. The end of the
    // bar counts as a grid point too, which is why 1900 gives 1920.
    for (const auto& row : {std::pair<int, int>{700, 480}, {730, 960}, {0, 0}, {1900, 1920}}) {
        CScChordSymbolMsg chord(bar);
        chord.PlaceInBar(bar, CMPoint(column->GetPosXAtTime(row.first, 0), -90));
        EXPECT_EQ(chord.GetTimePosition(), row.second) << row.first;
        EXPECT_EQ(chord.GetTimeSliceOffsetX(), 0) << row.first;
        EXPECT_EQ(chord.GetSuperObject(), bar);
    }
}

TEST_F(ChordSymbolPlacementTest, AKeyMoveGivesTheSymbolTheBeatItNowStandsAtAndKeepsItsPlace)
{
    for (int time : {0, 1440})
        AddChord(Bar(1, 1), time, {4});
    CScBar* bar = Bar(0, 1);
    CScGuideBar* column = bar->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    auto* chord = new CScChordSymbolMsg(bar);
    bar->AddSubObject(chord);
    chord->SetChordText(CMString("C7"));
    chord->PlaceInBar(bar, CMPoint(column->GetPosXAtTime(0, 0), -90));
    // Arrow keys move what is selected.
    score.GetSelect()->AddSelectObject(chord, true);
    struct Case
    {
        int time;  // the beat the symbol is moved near
        int slack; // how far from that beat's x it is let go
    };
    // The slack falls on either side of a beat and the beats go both forwards and backwards. The
    // last case has no slack and leaves the symbol at 1440, which the checks after the loop rely
    // on.
    const Case cases[] = {{960, 2}, {480, -3}, {0, 4}, {1440, 0}};
    for (const Case& c : cases) {
        const int to = column->GetPosXAtTime(c.time, 0) + c.slack;
        CScMoveRequest request;
        // A request carries a distance and not a target, so it is worked out anew from where the
        // previous move left the symbol.
        request.nStep = to - chord->GetPosX();
        chord->SetAttribute(MakeActionCode("OffX"), 0, &request);
        EXPECT_EQ(chord->GetTimePosition(), c.time) << "played on the beat, not " << c.slack << " ticks off it";
        EXPECT_EQ(chord->GetPosX(), to) << "the symbol stays where the key put it";
        EXPECT_EQ(chord->GetSuperObject(), bar);
    }
    // Up and down leaves the beat and the x as they are.
    const int x = chord->GetPosX();
    CScMoveRequest up;
    up.nStep = -30;
    chord->SetAttribute(MakeActionCode("OffY"), 0, &up);
    EXPECT_EQ(chord->GetTimePosition(), 1440);
    EXPECT_EQ(chord->GetPosX(), x);

    // One key move is one undo step: its beat goes back with its place.
    score.GetActionManager()->Reset();
    CMString name("key move");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("OffX"), &score, &name, true));
    CScMoveRequest left;
    // The step is negative, from the beat at 1440 back to the one at 480. Time and place must be
    // recorded together, or the undo below would put the symbol back while it still plays at 480.
    left.nStep = column->GetPosXAtTime(480, 0) - x;
    chord->SetAttribute(MakeActionCode("OffX"), 0, &left);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    ASSERT_EQ(chord->GetTimePosition(), 480);
    score.GetActionManager()->Undo();
    EXPECT_EQ(chord->GetTimePosition(), 1440);
    EXPECT_EQ(chord->GetPosX(), x);
}

TEST_F(ChordSymbolPlacementTest, AKeyChangeTransposesRootAndBassSpelledByTheBarsKey)
{
    CScBar* bar = Bar(0, 1);
    ASSERT_EQ(bar->GetKeyAcciKind(), 0);
    // Going from no accidentals to one flat moves C to F, so roots and basses shift by five
    // semitones up or seven down, which give the same letters. The bass follows its root: in C/E
    // the E becomes A.
    const struct
    {
        const char* before;
        unsigned char direction;
        const char* after;
    } rows[] = {{"C7", 1, "F7"}, {"C7", 2, "F7"}, {"C/E", 1, "F/A"}, {"Am", 0, "Dm"}};
    for (const auto& row : rows) {
        auto* chord = new CScChordSymbolMsg(bar);
        bar->AddSubObject(chord);
        chord->SetChordText(CMString(QString::fromLatin1(row.before)));
        // The key of one flat, given as written.
        unsigned char record[4] = {row.direction, 8, 1, 0};
        chord->SetAttribute(MakeActionCode("CPbK"), 0, record);
        EXPECT_EQ(QString(chord->GetChordText()), QString::fromLatin1(row.after))
            << row.before << " direction " << int(row.direction);
        // The symbol is deleted before the next row so that each row has its own.
        chord->Delete(false);
    }
    auto* chord = new CScChordSymbolMsg(bar);
    bar->AddSubObject(chord);
    chord->SetChordText(CMString(QStringLiteral("C")));
    chord->TransposeBySemitones(true, 1);
    EXPECT_EQ(QString(chord->GetChordText()), QStringLiteral("Db")) << "C major spells with flats";
    // A missing bass has the same pitch class as C, so transposing it like any letter would invent
    // a bass of Db.
    EXPECT_EQ(chord->GetBaseKeyChar(), 0) << "no bass stays no bass";
}

TEST_F(ChordSymbolPlacementTest, SettersRecordOneUndoStepAndUndoForgetsTheLayout)
{
    CScBar* bar = Bar(0, 1);
    auto* chord = new CScChordSymbolMsg(bar);
    bar->AddSubObject(chord);
    // Set before the process starts, so this text is the state the undo returns to.
    chord->SetChordText(CMString(QStringLiteral("A")));
    CMString name(QStringLiteral("chord"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MOFS"), &score, &name, true));
    chord->SetSuffixString(CMString(QStringLiteral("m7")));
    // A fresh symbol holds ones, so a row of twos makes the change and its undo visible.
    const unsigned char open[6] = {2, 2, 2, 2, 2, 2};
    chord->SetFingerPos(open, 6);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    EXPECT_EQ(*chord->GetKeyNumbers(), QByteArray("\x03\x04\x03"));
    score.GetActionManager()->Undo();
    // A chord text without a suffix is held as "(major)", and this is what comes back, not an
    // empty string.
    EXPECT_EQ(QString(chord->GetSuffixString()), QStringLiteral("(major)"));
    EXPECT_EQ(*chord->GetKeyNumbers(), QByteArray("\x04\x03")) << "the key numbers go back with the suffix";
    EXPECT_EQ(Bytes(chord->GetFingerPos(), chord->GetFingerPosCount()), (std::vector<int>(6, 1)));
    // A width of -1 means no measured name is kept. A width from before the undo would belong to
    // the text that has just been replaced.
    EXPECT_EQ(chord->GetNameWidth(), -1);
}

} // namespace
