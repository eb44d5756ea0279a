/*
 * Tests the fretboard chord library: parsing its text, looking diagrams up, changing them, and
 * saving and loading the file. A diagram is addressed by suffix, root, bass note and an index
 * among those that share all three. Parse feeds text straight into a CFretBoardData, and Lookup
 * collects all outputs of GetChordFrets in one Diagram for comparison. Many checks concern the
 * limits of the fixed-size text fields, where adding refuses a text that is too long but replacing
 * cuts it.
 */
#include "../env/EnvFixture.h"

#include "settings/fretboard/CFretBoardData.h"

#include <QFile>
#include <cstring>

namespace envtest {
namespace {

struct Diagram
{
    bool found = false;
    // No diagram in these tests uses -9, so a number the lookup leaves alone can be recognised.
    signed char frets = -9;
    signed char strings = -9;
    char fingers[CFretBoardData::kTextSize];
    char arcs[CFretBoardData::kTextSize];
    unsigned char base = 0;
};

Diagram Lookup(const CFretBoardData& data, const char* suffix, const char* root, const char* bass,
               int index = 0)
{
    Diagram d;
    // The buffers start full of a letter, so that a text without its ending zero, or a miss that
    // does not clear them, cannot pass unnoticed.
    std::memset(d.fingers, 'Z', sizeof d.fingers);
    std::memset(d.arcs, 'Z', sizeof d.arcs);
    d.found = data.GetChordFrets(suffix, root, bass, index, &d.frets, &d.strings, d.fingers, d.arcs, &d.base);
    return d;
}

// Looks at the whole buffer, because a miss has to clear every byte and not just the first.
bool IsZeroFilled(const char* buffer)
{
    for (int i = 0; i < CFretBoardData::kTextSize; ++i) {
        if (buffer[i] != 0)
            return false;
    }
    return true;
}

class CFretBoardDataTest : public EnvTest
{
protected:
    bool Parse(CFretBoardData& data, const QByteArray& text)
    {
        return data.ParseText(text.constData(), text.size());
    }
};

TEST_F(CFretBoardDataTest, DiagramsAreFoundBySuffixRootAndBass)
{
    CFretBoardData data;
    // One root line can carry several diagrams. Each long form reads bass after the percent sign,
    // frets, strings, fingers, arcs and base, so the A line holds one diagram over G and one over
    // E.
    ASSERT_TRUE(Parse(data, "[m7]\r\nA=%G,5,6,x02010,0012,1,%E,4,6,002010,00,3\r\nC=x35343,1011,3\r\n"));

    const Diagram overG = Lookup(data, "m7", "A", "G");
    ASSERT_TRUE(overG.found);
    EXPECT_EQ(overG.frets, 5);
    EXPECT_EQ(overG.strings, 6);
    EXPECT_STREQ(overG.fingers, "x02010");
    EXPECT_STREQ(overG.arcs, "0012");
    // The base is kept as the character from the file, not as a number.
    EXPECT_EQ(overG.base, '1');
    EXPECT_TRUE(Lookup(data, "m7", "A", "E").found);
    int bass = -1;
    EXPECT_TRUE(data.FindBass("E", 0, 0, &bass));
    // Positions count from 0, and E is the second bass note of the first root of the first suffix.
    EXPECT_EQ(bass, 1);

    // The short form: no bass note, four frets shown, six strings.
    const Diagram shortForm = Lookup(data, "m7", "C", " ");
    ASSERT_TRUE(shortForm.found);
    EXPECT_EQ(shortForm.frets, 4);
    EXPECT_EQ(shortForm.strings, 6);
    EXPECT_STREQ(shortForm.fingers, "x35343");
    EXPECT_EQ(shortForm.base, '3');

    // The misses are an index past the only diagram, a suffix in the wrong case, an unknown root
    // and an unknown bass note.
    for (const Diagram& miss : {Lookup(data, "m7", "C", " ", 1), Lookup(data, "M7", "A", "G"),
                                Lookup(data, "m7", "Bb", "G"), Lookup(data, "m7", "A", "F")}) {
        EXPECT_FALSE(miss.found);
        EXPECT_TRUE(IsZeroFilled(miss.fingers));
        EXPECT_TRUE(IsZeroFilled(miss.arcs));
    }
    // The diagram exists, but without places for the results the call reports failure.
    EXPECT_FALSE(data.GetChordFrets("m7", "A", "G", 0, nullptr, nullptr, nullptr, nullptr, nullptr));
}

struct MalformedCase
{
    const char* name;
    const char* text;
};

TEST_F(CFretBoardDataTest, AMalformedLineKeepsEverythingReadBeforeIt)
{
    // Every text has a good G line before the bad line and a good B line after it. Finding G but
    // not B shows that reading stops at the fault and that the earlier diagrams stay.
    const MalformedCase cases[] = {
        {"trailing comma", "[7]\r\nG=320001,00,1\r\nA=x02020,00,1,\r\nB=x21202,00,2\r\n"},
        {"section without bracket", "[7]\r\nG=320001,00,1\r\n[9\r\nB=x21202,00,2\r\n"},
        {"root line without equals", "[7]\r\nG=320001,00,1\r\nGx02020\r\nB=x21202,00,2\r\n"},
        {"equals at the end", "[7]\r\nG=320001,00,1\r\nA=\r\nB=x21202,00,2\r\n"},
        {"too few fields", "[7]\r\nG=320001,00,1\r\nA=%E,4,6,x02020\r\nB=x21202,00,2\r\n"},
    };
    for (const MalformedCase& c : cases) {
        CFretBoardData data;
        EXPECT_FALSE(Parse(data, c.text)) << c.name;
        EXPECT_TRUE(Lookup(data, "7", "G", " ").found) << c.name;
        EXPECT_FALSE(Lookup(data, "7", "B", " ").found) << c.name;
    }
}

TEST_F(CFretBoardDataTest, LineRulesOfTheFile)
{
    CFretBoardData data;
    // Root lines before any section are dropped; "~" and one character lead a suffix; short lines are
    // skipped; the last line without CR LF is not read.
    ASSERT_TRUE(Parse(data, "C=x32010,00,1\r\n[~a6]\r\n\r\nx\r\nC=x32210,00,1\r\n[~b]\r\nC=x3221x,00,1\r\n"
                            "[9]\r\nD=xx0212,00,1"));
    // The section ~a6 is stored as 6, without its two leading characters. In ~b nothing would
    // remain after them, so it keeps its full name.
    EXPECT_TRUE(Lookup(data, "6", "C", " ").found);
    EXPECT_FALSE(Lookup(data, "~a6", "C", " ").found);
    EXPECT_TRUE(Lookup(data, "~b", "C", " ").found);
    EXPECT_FALSE(Lookup(data, "9", "D", " ").found);
    int index = -1;
    EXPECT_FALSE(data.FindSuffix("", &index));
    EXPECT_EQ(index, -1);
}

TEST_F(CFretBoardDataTest, OverLongFieldsNeverOverflow)
{
    CFretBoardData data;
    // One character too many: a text field takes 31 characters and the ending zero.
    const QByteArray fingers32(32, '1');
    // An eight-character root or a 32-character finger text drops that diagram only.
    ASSERT_TRUE(Parse(data, "[7]\r\nABCDEFGH=320001,00,1\r\nG=" + fingers32 + ",00,1,320001,00,2\r\n"));
    EXPECT_FALSE(data.FindRoot("ABCDEFGH", 0, nullptr));
    const Diagram kept = Lookup(data, "7", "G", " ");
    // The first diagram of the line was dropped, so the second, with base 2, moves up to index 0
    // and index 1 is empty.
    ASSERT_TRUE(kept.found);
    EXPECT_EQ(kept.base, '2');
    EXPECT_FALSE(Lookup(data, "7", "G", " ", 1).found);
    EXPECT_FALSE(data.AddChordFrets("7", "G", " ", 4, 6, fingers32.constData(), "00", '1'));
    // An empty finger text is refused just like one that is too long.
    EXPECT_FALSE(data.AddChordFrets("7", "G", " ", 4, 6, "", "00", '1'));
    // Sixteen characters are too many for a suffix, and fifteen are the most it takes.
    EXPECT_FALSE(data.AddSuffix("0123456789abcdef"));
    EXPECT_TRUE(data.AddSuffix("0123456789abcde"));

    // Replacing a diagram cuts texts that are too long instead of writing past their fields.
    const QByteArray fingers40(40, '7');
    const QByteArray arcs50(50, '5');
    ASSERT_TRUE(data.SetChordFrets("7", "G", " ", 0, 3, 5, fingers40.constData(), arcs50.constData(), 'a'));
    const Diagram cut = Lookup(data, "7", "G", " ");
    ASSERT_TRUE(cut.found);
    EXPECT_EQ(QByteArray(cut.fingers), QByteArray(31, '7'));
    EXPECT_EQ(QByteArray(cut.arcs), QByteArray(31, '5'));
    EXPECT_EQ(cut.frets, 3);
    EXPECT_EQ(cut.base, 'a');
    // Replacing needs an existing diagram. With only index 0 present, index 1 fails and nothing is
    // added.
    EXPECT_FALSE(data.SetChordFrets("7", "G", " ", 1, 3, 5, "1", "1", 'a'));
}

TEST_F(CFretBoardDataTest, LibrarySurvivesSaveAndLoad)
{
    // The store is fresh, so there is no library file yet and loading reports failure.
    EXPECT_FALSE(CFretBoardData().Load());
    {
        CFretBoardData data;
        ASSERT_TRUE(data.AddChordFrets("7", "G", " ", 4, 6, "320001", "00", '1'));
        ASSERT_TRUE(data.AddChordFrets("7", "G", "B", 5, 6, "x20001", "0011", '3'));
        ASSERT_TRUE(data.AddChordFrets("7", "G", "D", 4, 6, "xx0001", "00", '1'));
        ASSERT_TRUE(data.AddChordFrets("m", "A", " ", 4, 6, "x02210", "00", '1'));
        // The diagram over D is removed before saving and must be missing from the bytes, while
        // its neighbours under the same root stay.
        ASSERT_TRUE(data.RemoveChordFrets("7", "G", "D", 0));
        ASSERT_TRUE(data.Save());
    }
    // Saving uses the long form throughout: a diagram without a bass note is written with a space
    // after the percent sign, not in the short form.
    EXPECT_EQ(ReadBytes(CFretBoardData::GetFilePath()),
              QByteArray("[7]\r\nG=%"
                         " ,4,6,320001,00,1,%B,5,6,x20001,0011,3\r\n[m]\r\nA=% ,4,6,x02210,00,1\r\n"));
    CFretBoardData reread;
    ASSERT_TRUE(reread.Load());
    const Diagram overB = Lookup(reread, "7", "G", "B");
    ASSERT_TRUE(overB.found);
    EXPECT_EQ(overB.frets, 5);
    EXPECT_STREQ(overB.arcs, "0011");
    EXPECT_TRUE(Lookup(reread, "m", "A", " ").found);
    EXPECT_TRUE(reread.RemoveSuffix("m"));
    EXPECT_FALSE(Lookup(reread, "m", "A", " ").found);
}

TEST_F(CFretBoardDataTest, NumberListsConvertBothWays)
{
    // Digits turn into their values and x turns into 0. With -1 as the length, all seven
    // characters before the ending zero are converted.
    char digits[] = "032010x";
    CFretBoardData::ParseNumberList(digits, true, -1);
    EXPECT_EQ(QByteArray(digits, 7), QByteArray("\x00\x03\x02\x00\x01\x00\x00", 7));
    // Going back, each value leaves only the first character of its decimal text: 12 gives 1 and
    // -4 gives the minus sign. The array has no ending zero, so its length of 5 must be passed.
    char values[] = {0, 3, 9, 12, -4};
    CFretBoardData::ParseNumberList(values, false, 5);
    EXPECT_EQ(QByteArray(values, 5), QByteArray("0391-"));
    CFretBoardData::ParseNumberList(nullptr, true, -1);
}

} // namespace
} // namespace envtest
