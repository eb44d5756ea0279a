#include "score/chordsymbols/ChordNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ChordNamesTest, RecognisedTextsThatAreChordNames)
{
    struct Case
    {
        const char* psz;
        bool bChord;
    };
    for (Case c :
         {Case{"Am7", true}, Case{"Cm7", true}, Case{"F#", true}, Case{"C 7", true}, Case{"Bbm7/F", true},
          Case{"C6/9", true}, Case{"G(a)", true}, Case{"H7", false}, Case{"hm7", false},
          Case{"Cm(maj7)", false}, Case{"Allegro", false}, Case{"", false}, Case{"am7", false}})
        EXPECT_EQ(IsChordName(QString::fromLatin1(c.psz)), c.bChord) << c.psz;
}

TEST(ChordNamesTest, PartsOfAnOrdinaryChordName)
{
    ChordNameParts parts;
    ASSERT_TRUE(ParseChordName("Am7b5", &parts));
    EXPECT_EQ(parts.cRoot, 'A');
    EXPECT_EQ(parts.suffix, QStringLiteral("m7b")); // every 5 is removed
    ASSERT_TRUE(ParseChordName("Bbm7/F", &parts));
    EXPECT_EQ(parts.cRoot, 'B');
    EXPECT_EQ(parts.nRootAccidental, 2);
    EXPECT_EQ(parts.suffix, QStringLiteral("m7"));
    EXPECT_EQ(parts.cBass, 'F');
    ASSERT_TRUE(ParseChordName("C6/9", &parts));
    EXPECT_EQ(parts.suffix, QStringLiteral("6/9"));
    EXPECT_EQ(parts.cBass, 0);
}

} // namespace
