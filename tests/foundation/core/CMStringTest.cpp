/*
 * Checks a string type built on QString: decoding of its sources, searching and editing, number
 * parsing, Latin-1 conversion, printf formatting and the stored binary forms. Stored text carries
 * a signed 16-bit count, followed by UTF-16 units or, for kind 3, by single bytes. Tests of byte
 * decoding replace the process-wide locale codec and put the old one back at the end. The read and
 * write tests use devices that run short, refuse bytes or hide their size, to check what is
 * reported and what the string then holds.
 */
#include "foundation/core/CMString.h"

#include "foundation/core/SequentialTestDevice.h"
#include "kit/Bytes.h"

#include <QBuffer>
#include <QTextCodec>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

using kit::FromHex;
using kit::ReadDevice;
using kit::Written;

namespace {

// Stored bytes as readable text for comparisons.
std::string Hex(const QByteArray& bytes)
{
    // A std::string is printed as plain text when a gtest comparison fails.
    return kit::Hex(bytes).toStdString();
}

// A buffer that reports itself sequential, as a pipe or socket would: its size is unknown to the reader.

// A device that accepts only the first `capacity` bytes, like a full disk.
class FullDevice : public QIODevice
{
public:
    // The device opens itself, because QIODevice refuses writes on a closed device before
    // writeData is reached.
    explicit FullDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }
    QByteArray m_written;

protected:
    // QIODevice declares this pure virtual, so it has to be defined although the device is opened
    // for writing only.
    qint64 readData(char*, qint64) override { return -1; }
    // A write that does not fit is accepted in part and returns the short count; once the device
    // is full it returns -1. A writer therefore has to compare the count with what it asked for,
    // not just look for -1.
    qint64 writeData(const char* data, qint64 n) override
    {
        const qint64 room = m_capacity - m_written.size();
        if (room <= 0)
            return -1;
        const qint64 taken = qMin(room, n);
        m_written.append(data, int(taken));
        return taken;
    }

private:
    qint64 m_capacity;
};

// Uses the UTF-8 constructor, so test texts do not depend on the locale codec that some tests
// replace.
CMString Str(const char* utf8)
{
    return CMString(utf8);
}

} // namespace

TEST(CMStringTest, ConstructorsDecodeTheirSources)
{
    // The zero unit in the middle separates the two length rules: -1 stops at the first zero,
    // while an explicit 4 keeps the units up to and including z.
    const QChar units[] = {QChar('a'), QChar(0x00e9), QChar(0), QChar('z')};
    EXPECT_EQ(CMString(units, -1), QString::fromUtf8("a\xc3\xa9"));
    EXPECT_EQ(CMString(units, 4).size(), 4);
    // Both argument orders, character first and count first, repeat the character.
    EXPECT_EQ(CMString(QChar('x'), 3), QString("xxx"));
    EXPECT_EQ(CMString(2, QChar('y')), QString("yy"));
    EXPECT_EQ(CMString("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(CMString("abcdef", 3, true), QString("abc"));
    EXPECT_EQ(CMString("abcdef", -1, 0), QString("abcdef"));
    // The expected literal is split because a hex escape takes as many hex digits as follow, and
    // would swallow the d and e.
    EXPECT_EQ(CMString(L"w\u00e9de", -1), QString::fromUtf8("w\xc3\xa9"
                                                            "de"));
    EXPECT_EQ(CMString(L"wide", 2), QString("wi"));
    EXPECT_EQ(CMString(QLatin1String("\xe9")), QString(QChar(0xe9)));
    // The byte array holds five bytes, but decoding stops at the zero after ab.
    EXPECT_EQ(CMString(QByteArray("ab\0cd", 5)), QString("ab"));
    EXPECT_EQ(CMString(-42), QString("-42"));
}

TEST(CMStringTest, NumbersAndEightBitAssignment)
{
    CMString s;
    s = 17;
    EXPECT_EQ(s, QString("17"));
    s.SetNum(4294967295u);
    EXPECT_EQ(s, QString("4294967295"));
    s = 0.5;
    EXPECT_EQ(s, QString("0.5"));
    // Doubles are written with six significant digits: 1234567 becomes 1.23457e+06, while 100000
    // still fits without an exponent.
    s = 1234567.0;
    EXPECT_EQ(s, QString("1.23457e+06"));
    s.SetNum(100000.0);
    EXPECT_EQ(s, QString("100000"));

    // 8-bit setters apply the fallback to the local encoding; the UTF-8 constructors do not.
    const QTextCodec* previous = QTextCodec::codecForLocale();
    // The codec belongs to the whole process, so the previous one is restored at the end of the
    // test; later tests would otherwise decode with ISO-8859-1.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    // A lone E9 byte is not valid UTF-8, so the setter falls back to the locale codec. The next
    // assignment holds valid UTF-8 and must give one character, not two Latin-1 ones.
    s.SetString("\xe9t\xe9", -1);
    EXPECT_EQ(s, QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    s = "\xc3\xa9";
    EXPECT_EQ(s, QString(QChar(0xe9)));
    // The constructor has no fallback, so the invalid byte becomes the replacement character.
    EXPECT_EQ(CMString("\xe9"), QString(QChar::ReplacementCharacter));
    QTextCodec::setCodecForLocale(const_cast<QTextCodec*>(previous));
}

TEST(CMStringTest, LeftRightMidFollowTheSubstringRule)
{
    struct Case
    {
        const char* op;
        const char* text;
        int start;
        int n;
        const char* expected;
    };
    // A count of -1 means the rest of the text. With a negative start the count still runs from
    // that position: start -2 with 5 units covers -2 to 2, of which 0 to 2 exist, giving abc. With
    // 2 units it ends before the text begins and gives nothing.
    const Case cases[] = {
        {"Left", "abcdef", 0, -1, "abcdef"},  {"Left", "abcdef", 0, 6, "abcdef"},
        {"Left", "abcdef", 0, 11, "abcdef"},  {"Left", "abcdef", 0, 0, ""},
        {"Left", "abcdef", 0, 2, "ab"},       {"Right", "abcdef", 0, 0, ""},
        {"Right", "abcdef", 0, -1, "abcdef"}, {"Right", "abcdef", 0, 9, "abcdef"},
        {"Right", "abcdef", 0, 2, "ef"},      {"Mid", "abcdef", 2, 0, ""},
        {"Mid", "abcdef", 2, -1, "cdef"},     {"Mid", "abcdef", 7, 2, ""},
        {"Mid", "abcdef", 6, 2, ""},          {"Mid", "abcdef", -2, 5, "abc"},
        {"Mid", "abcdef", -2, 2, ""},         {"Mid", "abcdef", -2, 8, "abcdef"},
        {"Mid", "abcdef", -2, -1, "abcdef"},  {"Mid", "abcdef", 1, 3, "bcd"},
        {"Mid", "abcdef", 4, 10, "ef"},       {"Mid", "", 0, 3, ""},
        {"SubString", "abcdef", 2, 0, ""},    {"SubString", "abcdef", 3, -1, "def"},
    };
    for (const Case& c : cases) {
        const CMString text = Str(c.text);
        CMString result;
        if (!std::strcmp(c.op, "Left"))
            result = text.Left(c.n);
        else if (!std::strcmp(c.op, "Right"))
            result = text.Right(c.n);
        else if (!std::strcmp(c.op, "Mid"))
            result = text.Mid(c.start, c.n);
        else
            result = text.SubString(c.start, c.n);
        EXPECT_EQ(result, QString(c.expected))
            << c.op << "('" << c.text << "', " << c.start << ", " << c.n << ")";
    }
}

TEST(CMStringTest, FindAndReverseFind)
{
    struct Case
    {
        const char* text;
        const char* what;
        int start;
        bool caseSensitive;
        int expected;
    };
    // A negative start counts from the end: -2 in a text of six starts at 4 and finds the c at 5.
    // A start of -10 reaches before the text and searches from 0. An empty pattern is found at the
    // start position, except in an empty text, where the result is -1.
    const Case cases[] = {
        {"abcabc", "c", 0, true, 2},   {"abcabc", "c", -2, true, 5}, {"abcabc", "c", 6, true, -1},
        {"abcabc", "c", -10, true, 2}, {"", "a", 0, true, -1},       {"", "", 0, true, -1},
        {"abcabc", "", 3, true, 3},    {"abcABC", "BC", 0, true, 4}, {"abcABC", "BC", 0, false, 1},
        {"abcabc", "ca", 0, true, 2},  {"abc", "x", 0, true, -1},
    };
    for (const Case& c : cases) {
        const CMString text = Str(c.text);
        EXPECT_EQ(text.Find(Str(c.what), c.start, c.caseSensitive), c.expected)
            << "'" << c.text << "'.Find('" << c.what << "', " << c.start << ")";
        // The overload for a single character is called without a case argument, so it can be held
        // to the same expectation only for case-sensitive rows with a pattern of one character.
        if (std::strlen(c.what) == 1 && c.caseSensitive) {
            EXPECT_EQ(text.Find(QChar(c.what[0]), c.start), c.expected)
                << "character form on '" << c.text << "'";
        }
    }
    EXPECT_EQ(Str("abcabc").ReverseFind('b'), 4);
    EXPECT_EQ(Str("abc").ReverseFind('x'), -1);
}

TEST(CMStringTest, ComparisonsGiveOnlyMinusOneZeroOrOne)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool ignoreCase;
        int expected;
    };
    // The result is reduced to its sign. For a against zzzz the code units differ by 25, yet -1 is
    // expected.
    const Case cases[] = {
        {"abc", "ABC", true, 0},  {"abc", "ABC", false, 1}, {"a", "zzzz", false, -1},
        {"ab", "abc", false, -1}, {"", "", false, 0},       {"b", "A", true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(c.a).Compare(Str(c.b), c.ignoreCase), c.expected) << c.a << " vs " << c.b;

    EXPECT_TRUE(Str("Staff").IsEqualNoCase(Str("sTAFF")));
    // The same comparison through the overload that takes a character pointer.
    EXPECT_TRUE(Str("Staff").IsEqualNoCase(Str("STAFF").GetData()));
    EXPECT_TRUE(Str("Staff").IsNotEqualNoCase(Str("Staffs")));
    EXPECT_FALSE(Str("Staff").IsNotEqualNoCase(Str("staff").GetData()));
    EXPECT_TRUE(Str("abc").IsAtLeast(Str("ab")));
    EXPECT_TRUE(Str("abc").IsAtLeast(Str("abc")));
    EXPECT_FALSE(Str("ab").IsAtLeast(Str("abc")));
    EXPECT_TRUE(Str("ab").IsAtMost(Str("abc")));
    EXPECT_FALSE(Str("b").IsAtMost(Str("abc")));
    // Equality and order stay the exact code-unit comparison.
    EXPECT_FALSE(Str("a") == Str("A"));
    // Order goes by code unit, and B (66) comes before a (97), unlike in a dictionary.
    EXPECT_TRUE(Str("B") < Str("a"));
}

TEST(CMStringTest, ReplaceAndRemoveCounts)
{
    CMString s = Str("aAb");
    // Replacing a character ignores case, so both a and A are changed and counted.
    EXPECT_EQ(s.Replace(QChar('a'), QChar('x')), 2);
    EXPECT_EQ(s, QString("xxb"));

    s = Str("aAb");
    // When the two characters are equal nothing is replaced: the count is 0 and the A keeps its
    // case.
    EXPECT_EQ(s.Replace(QChar('a'), QChar('a')), 0);
    EXPECT_EQ(s, QString("aAb"));

    s = Str("aaa");
    // Matches do not overlap. The first two letters become b and the one left over no longer
    // matches.
    EXPECT_EQ(s.Replace(Str("aa"), Str("b")), 1);
    EXPECT_EQ(s, QString("ba"));

    // The search resumes after the replacement, so a replacement containing the pattern is not rescanned.
    s = Str("a.a.a");
    EXPECT_EQ(s.Replace(Str("a"), Str("aa")), 3);
    EXPECT_EQ(s, QString("aa.aa.aa"));

    s = Str("Aaa");
    EXPECT_EQ(s.Replace(Str("a"), Str("a")), 0);
    // An empty pattern matches nothing, so the call returns 0 instead of inserting text between
    // the characters.
    EXPECT_EQ(s.Replace(Str(""), Str("x")), 0);
    EXPECT_EQ(s, QString("Aaa"));

    s = Str("abcdef");
    // This form replaces by position, here the 3 units from index 1, and the new text may have
    // another length.
    s.Replace(1, 3, Str("XY"));
    EXPECT_EQ(s, QString("aXYef"));

    s = Str("banana");
    // Both forms of Remove ignore case, and an empty pattern removes nothing.
    s.Remove(QChar('A'));
    EXPECT_EQ(s, QString("bnn"));
    s = Str("Na-na-NA");
    s.Remove(Str("na"));
    EXPECT_EQ(s, QString("--"));
    s.Remove(Str(""));
    EXPECT_EQ(s, QString("--"));
}

TEST(CMStringTest, EditingInPlace)
{
    CMString s = Str("abc");
    s.SetAt(1, 'X');
    // Writing at the index equal to the length appends. Indexes beyond that, or below 0, are
    // ignored, so 5 and -1 have no effect on a text of four.
    s.SetAt(3, 'd');
    s.SetAt(5, 'z');
    s.SetAt(-1, 'z');
    EXPECT_EQ(s, QString("aXcd"));

    s = Str("abc");
    s.Insert(1, QChar('-'));
    EXPECT_EQ(s, QString("a-bc"));
    // An index of -1 counts from the end and inserts before the last character.
    s.Insert(-1, Str("+"));
    EXPECT_EQ(s, QString("a-b+c"));
    // Inserting beyond the end pads with spaces up to the index: the text has 5 units, so 2 spaces
    // precede the mark at 7.
    s.Insert(7, Str("!"));
    EXPECT_EQ(s, QString("a-b+c  !"));

    s = Str("abcdef");
    s.Delete(1, 2);
    EXPECT_EQ(s, QString("adef"));
    // A start of -2 in adef means index 2, so the e goes.
    s.Delete(-2, 1);
    EXPECT_EQ(s, QString("adf"));
    // A count that runs past the end is cut to what is there. The zero count and the start beyond
    // the end that follow change nothing.
    s.Delete(1, 100);
    EXPECT_EQ(s, QString("a"));
    s.Delete(0, 0);
    s.Delete(5, 1);
    EXPECT_EQ(s, QString("a"));

    s = Str("ab");
    // Zero characters are not appended, so the length stays 2.
    s += QChar(0);
    s += '\0';
    EXPECT_EQ(s.GetLength(), 2);
    s += QChar('c');
    s += Str("d").GetData();
    // Append returns the string itself, so the following += acts on s and not on a copy.
    s.Append(Str("e")) += Str("f");
    EXPECT_EQ(s, QString("abcdef"));

    // The sharp s has no single upper-case unit here and grows to SS, so MakeLower afterwards
    // gives strasse and not the first spelling. The literal is split so that the hex escape does
    // not swallow the e.
    s = Str("  Stra\xc3\x9f"
            "e \t");
    s.Trim();
    s.MakeUpper();
    EXPECT_EQ(s, QString::fromUtf8("STRASSE"));
    s.MakeLower();
    EXPECT_EQ(s, QString("strasse"));
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(CMString().IsEmpty());
    // Even an empty string yields a pointer to a zero unit, so callers can read up to the
    // terminator.
    EXPECT_EQ(CMString().GetData()[0].unicode(), 0);
    // The byte length counts two bytes for a UTF-16 unit and leaves out the terminator.
    EXPECT_EQ(Str("ab").GetByteLength(), 4);
}

TEST(CMStringTest, NumberParsing)
{
    struct Case
    {
        const char* text;
        long long number;
        double real;
    };
    // The whole text must be a number, apart from spaces around it: 12abc gives 0, not 12. The
    // decimal separator is a point, so 1,5 gives 0 as well. Twenty nines exceed 64 bits and give 0
    // as an integer, while the double still holds about 1e20.
    const Case cases[] = {
        {"12abc", 0, 0.0},
        {" 42 ", 42, 42.0},
        {"-7", -7, -7.0},
        {"", 0, 0.0},
        {"1.5", 0, 1.5},
        {"1,5", 0, 0.0},
        {"9999999999", 9999999999LL, 9999999999.0},
        {"99999999999999999999", 0, 1e20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(c.text).ToLong(), c.number) << c.text;
        EXPECT_EQ(Str(c.text).ToLongLong(), c.number) << c.text;
        EXPECT_DOUBLE_EQ(Str(c.text).ToDouble(), c.real) << c.text;
    }
}

TEST(CMStringTest, Latin1Conversion)
{
    char buffer[8];
    // The filler shows which bytes were touched: with size 0 none may change, and with size 1 just
    // the terminator is written.
    std::memset(buffer, 'Q', sizeof buffer);
    EXPECT_FALSE(Str("abc").GetLatin1(buffer, 0));
    EXPECT_EQ(buffer[0], 'Q');
    EXPECT_TRUE(Str("abc").GetLatin1(buffer, 1));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'Q');
    // The size includes the terminator, so 5 bytes leave room for 4 characters. The euro sign has
    // no Latin-1 code and becomes a question mark.
    EXPECT_TRUE(Str("\xc3\xa9\xe2\x82\xac"
                    "abcdefgh")
                    .GetLatin1(buffer, 5));
    EXPECT_STREQ(buffer, "\xe9?ab");

    const CMString text = Str("x\xe2\x82\xacy");
    char* shared = text.GetLatin1Buffer();
    EXPECT_STREQ(shared, "x?y");
    // The buffer only grows: a shorter text reuses it.
    EXPECT_EQ(Str("z").GetLatin1Buffer(), shared);
    // The pointer obtained from the first text now shows the second one. A caller who needs the
    // text beyond the next conversion on the same thread must copy it.
    EXPECT_STREQ(shared, "z");
    CMString::FreeLatin1Buffer();
    // After the buffer is freed, the next conversion has to allocate a new one.
    EXPECT_STREQ(Str("again").GetLatin1Buffer(), "again");
    CMString::FreeLatin1Buffer();
}

TEST(CMStringTest, Latin1BufferIsPerThread)
{
    // The GUI thread and the recognition worker convert at the same time; neither may see the other's text
    // or lose its buffer to the other's FreeLatin1Buffer.
    const char* mine = Str("gui thread").GetLatin1Buffer();
    const char* theirs = nullptr;
    std::string theirText;
    // The worker converts, formats and frees its own buffer while the main thread still holds a
    // pointer into another. The formatted text is copied to theirText before the buffer goes.
    std::thread worker([&] {
        theirs = Str("worker").GetLatin1Buffer();
        CMString formatted;
        formatted.Format(Str("%d-%s"), 7, Str("w").GetData());
        theirText = formatted.toStdString();
        CMString::FreeLatin1Buffer();
    });
    // Joining first makes it certain that the variables written by the worker are complete before
    // they are read here.
    worker.join();
    // EXPECT_NE compares the addresses, not the characters. The main thread has not released its
    // buffer, so the worker cannot have been given the same one.
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirText, "7-w");
    EXPECT_STREQ(mine, "gui thread");
    CMString::FreeLatin1Buffer();
}

TEST(CMStringTest, FormatFollowsPrintf)
{
    struct Case
    {
        CMString result;
        const char* expected;
    };
    CMString a, b, c, d, e, f, g;
    // The argument for %s is a pointer to UTF-16 units from GetData, not a char pointer as in
    // printf.
    a.Format(Str("%s="), Str("GroupName").GetData());
    b.Format(Str("%d%%"), 5);
    c.Format("%s=%s%s", Str("Key").GetData(), Str("\xc3\xa9").GetData(), Str("\xe2\x82\xac").GetData());
    d.Format(Str("[%5.2f|%-4d|%04x|%X]"), 3.14159, 42, 255, 255u);
    // An asterisk takes the width or precision from the arguments: 4 and 7 give the 7 padded to
    // four places, and 1 with 2.71 gives 2.7. One slip in counting them would shift the arguments
    // that follow.
    e.Format(Str("%*d|%.*f|%e"), 4, 7, 1, 2.71, 1234.5);
    // The %c argument is a UTF-16 unit passed as an int, so 0x20ac prints the euro sign. The other
    // two values do not fit in a signed 32-bit int.
    f.Format(Str("%c%c|%lld|%u"), int('A'), 0x20ac, 1234567890123LL, 4000000000u);
    g.Format(Str("GroupName_%s"), CMString().GetData());
    const Case cases[] = {
        {a, "GroupName="},
        {b, "5%"},
        {c, "Key=\xc3\xa9\xe2\x82\xac"},
        {d, "[ 3.14|42  |00ff|FF]"},
        {e, "   7|2.7|1.234500e+03"},
        {f, "A\xe2\x82\xac|1234567890123|4000000000"},
        {g, "GroupName_"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.result, QString::fromUtf8(k.expected));
    CMString::FreeLatin1Buffer();
}

TEST(CMStringTest, WritesTheCharacterForm)
{
    struct Case
    {
        CMString text;
        const char* bytes;
    };
    // The count comes first as a 16-bit little-endian number, then the units in the same byte
    // order: the euro sign 20AC is stored as AC 20. The count is in units, not characters, so the
    // clef counts as 2.
    const Case cases[] = {
        {Str("AB"), "02 00 41 00 42 00"},
        {CMString(), "00 00"},
        {Str("\xc3\xa9\xe2\x82\xac"), "02 00 E9 00 AC 20"},
        {Str("\xf0\x9d\x84\x9e"), "02 00 34 D8 1E DD"}, // G clef outside the BMP: two units
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Hex(Written([&](QIODevice* d) { return c.text.Write(d); }, &ok)), Hex(FromHex(c.bytes)));
        EXPECT_TRUE(ok);
        EXPECT_EQ(Hex(Written([&](QIODevice* d) { return c.text.WriteTo(d); })), Hex(FromHex(c.bytes)));
    }

    bool ok = false;
    // Given a second string, an empty text writes no bytes at all, not even a count of 0, and
    // still succeeds. A text that is not empty is written in the usual form.
    EXPECT_EQ(Written([](QIODevice* d) { return CMString().Write(d, Str("Arial")); }, &ok), QByteArray());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Hex(Written([](QIODevice* d) { return Str("A").Write(d, Str("Arial")); })), "01 00 41 00");
    // WriteChars stores the first units without a count, so the reader has to know their number
    // from elsewhere.
    EXPECT_EQ(Hex(Written([](QIODevice* d) { return Str("ABC").WriteChars(d, 2); }, &ok)), "41 00 42 00");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Written([](QIODevice* d) { return Str("ABC").WriteChars(d, 0); }, &ok), QByteArray());
    EXPECT_TRUE(ok);
}

TEST(CMStringTest, WritersRefuseWhatTheCountCannotHold)
{
    // The longest string has 32767 units, the largest signed 16-bit count, stored as FF 7F. It
    // takes 2 + 2 * 32767 = 65536 bytes.
    const CMString longest(QChar('x'), CMString::kMaxStoredLength);
    const CMString tooLong(QChar('x'), CMString::kMaxStoredLength + 1);
    bool ok = false;
    const QByteArray written = Written([&](QIODevice* d) { return longest.Write(d); }, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(written.size(), 2 + 2 * CMString::kMaxStoredLength);
    EXPECT_EQ(Hex(written.left(2)), "FF 7F");

    // A longer string would wrap to a negative count and corrupt the stream: nothing is written.
    EXPECT_EQ(Written([&](QIODevice* d) { return tooLong.Write(d); }, &ok), QByteArray());
    EXPECT_FALSE(ok);
    EXPECT_EQ(Written([&](QIODevice* d) { return tooLong.Write(d, Str("Arial")); }, &ok), QByteArray());
    EXPECT_FALSE(ok);
}

TEST(CMStringTest, WriteFailsOnAFullDevice)
{
    // AB needs 6 bytes. The capacities stop the write before the count, inside it, inside the
    // first unit and inside the last one.
    for (qint64 capacity : {0, 1, 3, 5}) {
        FullDevice device(capacity);
        EXPECT_FALSE(Str("AB").Write(&device)) << capacity;
    }
    FullDevice roomy(6);
    EXPECT_TRUE(Str("AB").Write(&roomy));
    EXPECT_EQ(Hex(roomy.m_written), "02 00 41 00 42 00");
}

TEST(CMStringTest, ReadsTheCharacterForm)
{
    const QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    struct Case
    {
        const char* bytes;
        int kind;
        QString expected;
        int consumed;
    };
    // For kinds 0 and 1 the count is in UTF-16 units, for kind 3 in bytes. The count FF FF is -1:
    // the result is an empty string, and just the two count bytes are consumed. A zero byte inside
    // kind 3 text is kept here, unlike in ReadFontName.
    const Case cases[] = {
        {"02 00 41 00 42 00", 0, "AB", 6},
        {"02 00 41 00 42 00 43 00", 1, "AB", 6},
        {"FF FF 41 00", 0, "", 2},
        {"00 00", 0, "", 2},
        {"02 00 C3 A9", 3, QString::fromUtf8("\xc3\xa9"), 4},
        {"01 00 E9", 3, QString::fromUtf8("\xc3\xa9"), 3}, // not UTF-8: the local encoding
        {"03 00 61 00 62", 3, QString::fromUtf8("a\0b", 3), 5},
        {"02 00 34 D8 1E DD", 0, QString::fromUtf8("\xf0\x9d\x84\x9e"), 6},
    };
    for (const Case& c : cases) {
        ReadDevice device(FromHex(c.bytes));
        CMString s = Str("old");
        EXPECT_TRUE(s.Read(device.get(), c.kind)) << c.bytes;
        EXPECT_EQ(s, c.expected) << c.bytes;
        // The device must stand right behind the record, because in a stream the next field starts
        // there. In the second case the bytes 43 00 stay unread.
        EXPECT_EQ(device.get()->pos(), c.consumed) << c.bytes;
    }
    QTextCodec::setCodecForLocale(const_cast<QTextCodec*>(previous));
}

TEST(CMStringTest, ShortReadsFailAndKeepTheString)
{
    struct Case
    {
        const char* bytes;
        int kind;
    };
    // The inputs end inside the count, between units or inside a unit. FF 7F announces 32767 units
    // while two bytes follow.
    const Case cases[] = {
        {"", 0},
        {"02", 0},
        {"02 00 41", 0},
        {"02 00 41 00 42", 0},
        {"03 00 41 00 42 00", 0},
        {"FF 7F 41 00", 0},
        {"", 3},
        {"02", 3},
        {"02 00 41", 3},
        {"05 00 41 00 42 00", 3},
        {"FF 7F 41 00", 3},
    };
    for (const Case& c : cases) {
        ReadDevice device(FromHex(c.bytes));
        CMString s = Str("kept");
        EXPECT_FALSE(s.Read(device.get(), c.kind)) << "'" << c.bytes << "' kind " << c.kind;
        EXPECT_EQ(s, QString("kept"));
        // The second run hides the number of bytes left, so the shortage can be noticed only from
        // what the device really delivers.
        SequentialDevice pipe(FromHex(c.bytes));
        EXPECT_FALSE(s.Read(&pipe, c.kind)) << "sequential '" << c.bytes << "' kind " << c.kind;
        EXPECT_EQ(s, QString("kept"));
    }
    // A complete record must still be read from a sequential device, so an unknown size alone is
    // no reason to fail.
    SequentialDevice pipe(FromHex("02 00 41 00 42 00"));
    CMString s;
    EXPECT_TRUE(s.Read(&pipe, 0));
    EXPECT_EQ(s, QString("AB"));
    EXPECT_FALSE(s.Read(nullptr, 0));
}

TEST(CMStringTest, ReadVariants)
{
    CMString s;
    // ReadChars is told the number of units, so the data has no count in front.
    ReadDevice chars(FromHex("41 00 42 00"));
    EXPECT_TRUE(s.ReadChars(chars.get(), 2, 0));
    EXPECT_EQ(s, QString("AB"));

    ReadDevice withFont(FromHex("01 00 5A 00"));
    EXPECT_TRUE(s.Read(withFont.get(), Str("Arial"), 1));
    EXPECT_EQ(s, QString("Z"));

    struct FontCase
    {
        const char* bytes;
        int kind;
        QString expected;
    };
    // An empty name, whether from a zero or negative count or a zero byte at the start, is
    // replaced by Verdana. For kind 0 the units behind A are kept, so the zero unit stays in the
    // name.
    const FontCase fonts[] = {
        {"00 00", 0, "Verdana"},
        {"FF FF", 1, "Verdana"},
        {"05 00 41 72 69 61 6C", 3, "Arial"},
        {"04 00 41 42 00 43", 3, "AB"}, // kind 3 stops at the first zero byte
        {"02 00 00 00 00 00", 3, "Verdana"},
        {"02 00 41 00 00 00", 0, QString::fromUtf8("A\0", 2)},
    };
    for (const FontCase& f : fonts) {
        ReadDevice device(FromHex(f.bytes));
        CMString name = Str("old");
        EXPECT_TRUE(name.ReadFontName(device.get(), f.kind)) << f.bytes;
        EXPECT_EQ(name, f.expected) << f.bytes;
    }
    ReadDevice shortFont(FromHex("03 00 41"));
    CMString name = Str("kept");
    // A short read must not fall back to Verdana: it fails and the old name stays.
    EXPECT_FALSE(name.ReadFontName(shortFont.get(), 3));
    EXPECT_EQ(name, QString("kept"));
}

TEST(CMStringTest, ReadUtf8)
{
    const QTextCodec* previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    struct Case
    {
        const char* bytes;
        bool ok;
        const char* expected;
    };
    // The count is in bytes, and bytes that are not valid UTF-8 go through the locale codec, which
    // is why E9 gives the same letter as C3 A9. The count F0 FF is -16 and gives an empty string
    // with success. A count larger than the data fails and keeps the old text.
    const Case cases[] = {
        {"03 00 61 C3 A9", true, "a\xc3\xa9"},
        {"02 00 61 E9", true, "a\xc3\xa9"},
        {"00 00", true, ""},
        {"F0 FF 41", true, ""},
        {"05 00 61 62", false, "kept"},
        {"05", false, "kept"},
    };
    for (const Case& c : cases) {
        ReadDevice device(FromHex(c.bytes));
        CMString s = Str("kept");
        EXPECT_EQ(s.ReadUtf8(device.get()), c.ok) << c.bytes;
        EXPECT_EQ(s, QString::fromUtf8(c.expected)) << c.bytes;
    }
    QTextCodec::setCodecForLocale(const_cast<QTextCodec*>(previous));
}

TEST(CMStringTest, WrittenStringsReadBack)
{
    // The last text consists of 300 units of FFFF, which is not a character. It comes back intact
    // only if units are stored as numbers and not passed through a text codec. Its length also
    // needs both bytes of the count.
    const CMString texts[] = {Str(""), Str("Allegro ma non troppo"),
                              Str("\xe2\x99\xad\xe2\x99\xaf \xf0\x9d\x84\x9e"), CMString(QChar(0xffff), 300)};
    QByteArray stream;
    QBuffer out(&stream);
    out.open(QIODevice::WriteOnly);
    for (const CMString& t : texts)
        ASSERT_TRUE(t.Write(&out));
    // The strings are read one after another from a single stream, so reading too much or too
    // little of one would spoil the next. The check after the loop makes sure that no byte is left
    // over.
    ReadDevice in(stream);
    for (const CMString& t : texts) {
        CMString back = Str("x");
        ASSERT_TRUE(back.Read(in.get(), 1));
        EXPECT_EQ(back, t);
    }
    EXPECT_EQ(in.remaining(), 0);
}
