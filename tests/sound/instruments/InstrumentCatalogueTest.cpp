#include "foundation/strings/CMStringList.h"
#include "settings/strings/StringTables.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/NoteNames.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const std::vector<CDefaultInstrument_Info>& Catalogue()
{
    CreateStringTableRegistry();
    InitInstrumentCatalogue();
    return GetDefaultInstruments();
}

TEST(InstrumentCatalogue, TellingRowsCarryAllTheirValues)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    ASSERT_EQ(rows.size(), 276u);
    struct Case
    {
        int row;
        const char* name;
        const char* staffName;
        const char* shortName;
        const char* soundID;
        int staves, type, clef, clef2;
        const char* group;
        bool noKey;
        int program;
        const char* transpose;
        const char* lowest;
        const char* highest;
    };
    const Case cases[] = {
        {9, "Piccolo", "Piccolo", "Picc.", "Woodwinds.Piccolo", 1, 0, 1, 0, "Woodwinds", false, 73, "C6", "D6", "C9"},
        {21, "Clarinet in Eb", "Clarinet in Eb", "Eb Cl.", "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds", false, 72,
         "Eb4", "G4", "C8"},
        {25, "Bass Clarinet in Bb", "Bass Clarinet in Bb", "B.Cl.", "Woodwinds.Clarinet", 1, 0, 1, 0, "Woodwinds",
         false, 72, "Bb3", "A#2", "G6"},
        {57, "Bassklarinette in B", "Bassklarinette in B", "B.Cl.", "Woodwinds.Clarinet", 1, 0, 2, 0, "Woodwinds",
         false, 72, "Bb3", "A#2", "G6"},
        {77, "Horn in F(No Key)", "Horn in F", "Hn.", "Brass.Horn", 1, 0, 1, 0, "Brass", true, 61, "F4", "E2", "F6"},
        {97, "Brass", "Brass", "Br.", "brass.brass group", 2, 0, 1, 2, "Brass", false, 62, "C5", "C0", "G10"},
        {101, "Trompete in B", "Trompete in B", "Tpt.", "Brass.Trompete", 1, 0, 1, 0, "Brass", false, 57, "Bb4", "E4",
         "F7"},
        {118, "Percussion(1-Line)", "Percussion", "Perc.", "Percussion.Percussion", 1, 2, 13, 0, "Percussion", true,
         38, "C5", "C0", "G10"},
        {128, "Glockenspiel", "Glockenspiel", "Glock.", "Percussion.Glockenspiel", 1, 0, 1, 0, "Percussion", false,
         10, "C7", "F6", "D9"},
        {141, "Glockenspiel", "Glockenspiel", "Glock.", "Percussion.Glockenspiel", 1, 0, 1, 0, "Keyboards", false, 10,
         "C5", "A1", "C9"},
        {177, "Solo Tenor", "Tenor Solo", "T.Solo", "Singers.Tenor.Solo", 1, 0, 10, 0, "Singers", false, 53, "C4",
         "A3", "C6"},
        {200, "Piano", "Piano", "Pno.", "Keyboards.piano.grand", 2, 0, 1, 2, "Keyboards", false, 1, "C5", "A1", "C9"},
        {209, "Ped.", "Ped.", "Ped.", "Keyboards.Ped", 1, 0, 2, 0, "Keyboards", false, 1, "C5", "C3", "G5"},
        {270, "Sea Shore", "Seashore", "Seash.", "Other.Sea Shore", 1, 0, 1, 0, "Other", false, 123, "C4", "C0",
         "G10"},
        {275, "Gunshot", "Gunshot", "Gun.", "Other.Gunshot", 1, 0, 1, 0, "Other", false, 128, "C4", "C0", "G10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const CDefaultInstrument_Info& r = rows[c.row];
        EXPECT_EQ(r.m_strName, QString::fromUtf8(c.name));
        EXPECT_EQ(r.m_strStaffName, QString::fromUtf8(c.staffName));
        EXPECT_EQ(r.m_strShortName, QString::fromUtf8(c.shortName));
        EXPECT_EQ(r.m_strSoundID, QString::fromUtf8(c.soundID));
        EXPECT_EQ(r.m_nStaffCount, c.staves);
        EXPECT_EQ(r.m_nStaffType, c.type);
        EXPECT_EQ(r.m_nClef, c.clef);
        EXPECT_EQ(r.m_nClef2, c.clef2);
        EXPECT_EQ(r.m_strGroup, QString::fromUtf8(c.group));
        EXPECT_EQ(r.m_bNoKeySign, c.noKey);
        EXPECT_EQ(r.m_nProgram, c.program);
        EXPECT_EQ(r.m_strTranspose, QString::fromUtf8(c.transpose));
        EXPECT_EQ(r.m_strLowest, QString::fromUtf8(c.lowest));
        EXPECT_EQ(r.m_strHighest, QString::fromUtf8(c.highest));
        EXPECT_EQ(r.m_nLevel, 100);
        EXPECT_FALSE(r.m_bHidden);
    }
}

// Every row's program: a row named like a General MIDI program has that program; a row copying another row
// has its program; and each pitch text is a note name whose range is not inverted.
TEST(InstrumentCatalogue, ProgramsFollowTheProgramNamesAndRangesParse)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    int named = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE(i);
        const CDefaultInstrument_Info& r = rows[i];
        for (int program = 0; program < 128; ++program) {
            if (GetProgramName(quint8(program)) == r.m_strName) {
                EXPECT_EQ(r.m_nProgram, program + 1);
                ++named;
            }
        }
        int note = -1;
        EXPECT_TRUE(ParseNoteName(r.m_strTranspose, &note, nullptr));
        EXPECT_TRUE(ParseNoteName(r.m_strLowest, &note, nullptr));
        EXPECT_TRUE(ParseNoteName(r.m_strHighest, &note, nullptr));
        EXPECT_LE(NoteNameToKey(r.m_strLowest), NoteNameToKey(r.m_strHighest));
        EXPECT_EQ(r.m_nClef2, r.m_nStaffCount == 2 ? 2 : 0);
    }
    EXPECT_EQ(named, 129);
}

TEST(InstrumentCatalogue, RowsNamedFromTheStringTableHaveNamesOfTheirOwn)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    const int tableRows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 124, 125, 126, 140, 172, 197, 198, 243, 244, 245, 246};
    QSet<QString> names;
    for (int id = 0; id < 20; ++id) {
        const CDefaultInstrument_Info& r = rows[tableRows[id]];
        SCOPED_TRACE(tableRows[id]);
        EXPECT_EQ(r.m_strName, QString(LoadTableString(11, 50 + id)));
        EXPECT_FALSE(r.m_strName.trimmed().isEmpty());
        EXPECT_EQ(r.m_strStaffName, r.m_strName);
        EXPECT_EQ(r.m_strShortName, r.m_strName);
        EXPECT_TRUE(r.m_strSoundID.isEmpty());
        names.insert(r.m_strName);
    }
    EXPECT_EQ(names.size(), 20);
    // None of them may shadow another row: a first-match lookup must find the table row itself.
    for (int row : tableRows)
        EXPECT_EQ(FindDefaultInstrument(rows[row].m_strName), &rows[row]) << row;
}

TEST(InstrumentCatalogue, LookupsCompareNamesExactly)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    EXPECT_EQ(FindDefaultInstrument(CMString("Glockenspiel")), &rows[128]);
    EXPECT_EQ(FindDefaultInstrument(CMString("Timpani(No Key)")), nullptr);
    EXPECT_EQ(FindDefaultInstrument(CMString("Timpani (No Key)")), &rows[115]);
    EXPECT_EQ(FindDefaultInstrument(CMString("piccolo")), nullptr);
    EXPECT_EQ(FindDefaultInstrument(QString::fromUtf8("Piccoloflöte"))->m_nProgram, 73);
}

TEST(InstrumentCatalogue, ProgramNames)
{
    Catalogue();
    EXPECT_EQ(GetProgramName(0), QString("Piano"));
    EXPECT_EQ(GetProgramName(47), QString("Timpani(No Key)"));
    EXPECT_EQ(GetProgramName(127), QString("Gunshot"));
    EXPECT_EQ(GetProgramName(128), QString("Drum Set"));
    EXPECT_EQ(GetProgramName(255), QString("Drum Set"));
}

TEST(NoteNames, NamesToKeys)
{
    const struct
    {
        const char* text;
        int key;
    } cases[] = {{"C5", 60},  {"G10", 127}, {"C0", 0},   {"A#2", 34},  {"B#4", 60}, {"Cb5", 59}, {"Cb", -1},
                 {"Cb0", -1}, {"C", 0},     {"C#", 1},   {"H4", 0},    {"c5", 0},   {"X", 0},    {"C123", 0},
                 {"C#x", 1},  {"Eb11", 3},  {"C-1", 0},  {"C#b4", 1},  {"", 0},     {"A5", 69}};
    for (const auto& c : cases)
        EXPECT_EQ(NoteNameToKey(CMString(c.text)), c.key) << c.text;
}

TEST(NoteNames, ParseWritesNothingOnFailure)
{
    int note = 99;
    int octave = 99;
    EXPECT_FALSE(ParseNoteName(CMString("H4"), &note, &octave));
    EXPECT_EQ(note, 99);
    EXPECT_EQ(octave, 99);
    EXPECT_FALSE(ParseNoteName(CMString("C5"), nullptr, &octave));
    EXPECT_TRUE(ParseNoteName(CMString("C5"), &note, &octave));
    EXPECT_EQ(note, 0);
    EXPECT_EQ(octave, 5);
    EXPECT_TRUE(ParseNoteName(CMString("Bb"), &note, &octave));
    EXPECT_EQ(note, 17);
    EXPECT_EQ(octave, -1);
}

TEST(NoteNames, KeysToNames)
{
    const struct
    {
        int key;
        const char* text;
    } cases[] = {{60, "C5"}, {61, "C#5"}, {65, "E#5"}, {64, "E5"}, {70, "A#5"}, {127, "G10"},
                 {-1, "Cb0"}, {-2, ""},    {-12, "C-1"}, {0, "C0"}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyToNoteName(c.key), QString(c.text)) << c.key;
}

} // namespace
