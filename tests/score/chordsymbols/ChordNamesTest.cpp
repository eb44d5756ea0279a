/*
 * Covers the two ways chord text is read. IsChordName, ParseChordName, ParseCapoChordName and
 * BuildCapoChordPattern judge recognised text, while CScChordSymbolMsg::SetChordText takes a typed
 * name that GetChordText then gives back. The typed way is more lenient: it accepts a lower-case
 * root and the letter H, which the recognised way refuses. The tests walk tables of texts and
 * print the text of a row that fails.
 */
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/chordsymbols/ChordNames.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(ChordNamesTest, RecognisedTextsThatAreChordNames)
{
    struct Case
    {
        const char* psz;
        bool bChord;
    };
    // The root must be a capital: Am7 passes and am7 does not. A blank before the suffix and a
    // lower-case letter in the parentheses do no harm, but a parenthesised maj7 after the m is
    // refused.
    for (Case c :
         {Case{"Am7", true}, Case{"Cm7", true}, Case{"F#", true}, Case{"C 7", true}, Case{"Bbm7/F", true},
          Case{"C6/9", true}, Case{"G(a)", true}, Case{"H7", false}, Case{"hm7", false},
          Case{"Cm(maj7)", false}, Case{"Allegro", false}, Case{"", false}, Case{"am7", false}})
        EXPECT_EQ(IsChordName(QString::fromLatin1(c.psz)), c.bChord) << c.psz;
}

TEST(ChordNamesTest, PartsOfAnOrdinaryChordName)
{
    struct Case
    {
        const char* text;
        char root;
        int rootAccidental;
        const char* suffix;
        // 0 when the name has no bass. The slash in C6/9 starts no bass, since no key letter
        // follows it, and stays in the suffix.
        char bass;
    } cases[] = {
        // An altered fifth stays; a plain fifth goes.
        {"Am7b5", 'A', 0, "m7b5", 0},
        {"C7#5", 'C', 0, "7#5", 0},
        {"C7+5", 'C', 0, "7+5", 0},
        {"Cdim5", 'C', 0, "dim", 0},
        {"C5", 'C', 0, "", 0},
        {"Bbm7/F", 'B', 2, "m7", 'F'},
        {"C6/9", 'C', 0, "6/9", 0},
        {"C 7", 'C', 0, "7", 0},
    };
    for (const Case& c : cases) {
        ChordNameParts parts;
        ASSERT_TRUE(ParseChordName(c.text, &parts)) << c.text;
        EXPECT_EQ(parts.cRoot, c.root) << c.text;
        EXPECT_EQ(parts.nRootAccidental, c.rootAccidental) << c.text;
        EXPECT_EQ(parts.suffix, QString::fromLatin1(c.suffix)) << c.text;
        EXPECT_EQ(parts.cBass, c.bass) << c.text;
    }
    // The parts pointer may be null when a name is refused.
    EXPECT_FALSE(ParseChordName("Cm(maj7)", nullptr));
}

TEST(ChordNamesTest, RecognisedCapoChordNamesAreSetRight)
{
    // A misread z is set right according to the shape before the parenthesis: after the major G it
    // becomes a flat, G(Ab), and after the minor Am it becomes an m, Am(Bm). A missing closing
    // parenthesis or a letter that is no key is not repaired.
    const struct
    {
        const char* text;
        const char* corrected; // null: no capo chord name
    } cases[] = {
        {"G(a)", "G(A)"}, {"G (A)", "G(A)"}, {"G(Az)", "G(Ab)"}, {"Am(Bz)", "Am(Bm)"}, {"G(A", nullptr},
        {"G(X)", nullptr},
    };
    for (const auto& c : cases) {
        // The marker text shows that a refused name leaves the output string alone.
        QString corrected = QStringLiteral("untouched");
        EXPECT_EQ(ParseCapoChordName(QString::fromLatin1(c.text), &corrected), c.corrected != nullptr) << c.text;
        EXPECT_EQ(corrected, c.corrected ? QString::fromLatin1(c.corrected) : QStringLiteral("untouched"))
            << c.text;
    }
}

TEST(ChordNamesTest, TheCapoPatternAdmitsMisreadLettersOnlyWhenLoose)
{
    const struct
    {
        int strictness;
        const char* text;
        bool matches;
    } cases[] = {
        {0, "G(A)", true}, {0, "G(Az)", true}, {0, "G(Azz)", true}, {1, "G(A)", true},
        {1, "G(Am)", true}, {1, "G(Az)", false}, {1, "G(Azz)", false},
    };
    for (const auto& c : cases) {
        QString pattern;
        BuildCapoChordPattern(pattern, c.strictness);
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(QString::fromLatin1(c.text));
        // A match of length zero counts as no match.
        EXPECT_EQ(m.hasMatch() && m.capturedLength() > 0, c.matches) << c.strictness << " " << c.text;
    }
    // Any other strictness gives no pattern at all, whatever was in the text before.
    QString pattern = QStringLiteral("left over");
    BuildCapoChordPattern(pattern, 2);
    EXPECT_TRUE(pattern.isEmpty());
}

TEST(ChordNamesTest, TypedNamesGiveRootSuffixAndBass)
{
    // A root takes one flat at most, so Bbb is B flat with the suffix b, while a bass takes two:
    // C/Bbb has bass accidental 5. An x after the bass letter gives 4. A name without a suffix is
    // stored with "(major)", which the text given back leaves out. In C6/9 no key letter follows
    // the slash, so there is no bass and the suffix is 6 alone.
    const struct
    {
        const char* typed;
        char root;
        char rootAccidental;
        const char* suffix;
        char bass;
        char bassAccidental;
        const char* text; // as the symbol gives it back
    } cases[] = {
        {"cm7/g", 'C', 0, "m7", 'G', 0, "Cm7/G"},
        {"Bb", 'B', 2, "(major)", 0, 0, "Bb"},
        {"Bbb", 'B', 2, "b", 0, 0, "Bbb"},
        {"C/Bbb", 'C', 0, "(major)", 'B', 5, "C/Bbb"},
        {"C/Fx", 'C', 0, "(major)", 'F', 4, "C/Fx"},
        {"C6/9", 'C', 0, "6", 0, 0, "C6"},
        {"H7", 'H', 0, "7", 0, 0, "H7"},
        {"am7/g", 'A', 0, "m7", 'G', 0, "Am7/G"},
        {"F#m7/A", 'F', 1, "m7", 'A', 0, "F#m7/A"},
    };
    for (const auto& c : cases) {
        CScChordSymbolMsg symbol(nullptr);
        ASSERT_TRUE(symbol.SetChordText(CMString(QString::fromLatin1(c.typed)))) << c.typed;
        EXPECT_EQ(symbol.GetRootKeyChar(), c.root) << c.typed;
        EXPECT_EQ(symbol.GetRootAcci(), c.rootAccidental) << c.typed;
        EXPECT_EQ(QString(symbol.GetSuffixString()), QString::fromLatin1(c.suffix)) << c.typed;
        EXPECT_EQ(symbol.GetBaseKeyChar(), c.bass) << c.typed;
        EXPECT_EQ(symbol.GetBaseAcci(), c.bassAccidental) << c.typed;
        EXPECT_EQ(QString(symbol.GetChordText()), QString::fromLatin1(c.text)) << c.typed;
    }
    CScChordSymbolMsg symbol(nullptr);
    symbol.SetChordText(CMString(QStringLiteral("Dm")));
    EXPECT_FALSE(symbol.SetChordText(CMString(QStringLiteral("x7"))));
    EXPECT_EQ(QString(symbol.GetChordText()), QStringLiteral("Dm")) << "a name without a root changes nothing";
    // IsChordRootValid writes to the string it is given, so the test needs a variable of its own.
    // The bass g stays small here, whereas SetChordText also raises the bass.
    CMString raised(QStringLiteral("cm7/g"));
    EXPECT_TRUE(IsChordRootValid(raised));
    EXPECT_EQ(QString(raised), QStringLiteral("Cm7/g")) << "only the root letter is raised in the text";
}

} // namespace
