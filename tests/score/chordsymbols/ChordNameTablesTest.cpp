#include "score/chordsymbols/ChordNameTables.h"
#include "score/chordsymbols/ChordNames.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The keys of one octave from C, each black key as "sharp/flat".
const char* const kOctave[12] = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                 "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};

int KeyIndex(const QString& name)
{
    for (int i = 0; i < 12; ++i)
        if (QString::fromLatin1(kOctave[i]).split(QLatin1Char('/')).contains(name))
            return i;
    return -1;
}

// The sounding names of a group climbing from the key above the shape: a full group ends on the shape and
// names both spellings of every black key; a short group names sharps only and stops a key below it.
QStringList GroupNames(const QString& shape, bool bFull)
{
    const bool bMinor = shape.endsWith(QLatin1Char('m'));
    const QString key = bMinor ? shape.left(shape.size() - 1) : shape;
    const int nKey = KeyIndex(key);
    QStringList names;
    for (int i = 1; i <= (bFull ? 12 : 11); ++i) {
        QStringList spellings = QString::fromLatin1(kOctave[(nKey + i) % 12]).split(QLatin1Char('/'));
        if (!bFull)
            spellings = spellings.mid(0, 1);
        for (const QString& s : spellings)
            names << shape + QLatin1Char('(') + s + (bMinor ? QStringLiteral("m)") : QStringLiteral(")"));
    }
    return names;
}

TEST(ChordNameTablesTest, NoteNamesRunFromCToCFlat)
{
    EXPECT_STREQ(NoteNameTable[0], "C");
    EXPECT_STREQ(NoteNameTable[kNoteNameCount - 1], "Cb");
    // Every key of the octave is named, black keys sharp first.
    QStringList names;
    for (const char* psz : NoteNameTable)
        names << QString::fromLatin1(psz);
    EXPECT_EQ(names.mid(0, 17).join(QLatin1Char('/')),
              QStringLiteral("C/C#/Db/D/D#/Eb/E/F/F#/Gb/G/G#/Ab/A/A#/Bb/B"));
    for (const QString& name : names)
        EXPECT_TRUE(StartsWithKeyName(name + QStringLiteral("m7"))) << name.toStdString();
}

TEST(ChordNameTablesTest, ChordNamesFollowTheTenGroups)
{
    struct Group
    {
        const char* pszShape;
        bool bFull;
    };
    QStringList expected;
    for (Group g :
         {Group{"A", false}, Group{"C", true}, Group{"D", true}, Group{"E", true}, Group{"F", true},
          Group{"G", true}, Group{"Am", true}, Group{"Bm", false}, Group{"Dm", true}, Group{"Em", true}})
        expected << GroupNames(QString::fromLatin1(g.pszShape), g.bFull);
    ASSERT_EQ(expected.size(), kChordNameCount);
    for (int i = 0; i < kChordNameCount; ++i)
        EXPECT_EQ(QString::fromLatin1(ChordNameTable[i]), expected[i]) << "entry " << i;
    EXPECT_STREQ(ChordNameTable[0], "A(A#)");
    EXPECT_STREQ(ChordNameTable[11], "C(C#)");
    EXPECT_STREQ(ChordNameTable[kChordNameCount - 1], "Em(Em)");
}

TEST(ChordNameTablesTest, EveryChordNameReadsAsACapoChordWithoutBlanks)
{
    for (const char* psz : ChordNameTable) {
        const QString name = QString::fromLatin1(psz);
        EXPECT_FALSE(name.contains(QLatin1Char(' '))) << psz;
        EXPECT_TRUE(IsCapoChordName(name)) << psz;
    }
}

} // namespace
