/*
 * Checks the built-in catalogue of 276 default instruments, the program names and the conversion
 * between note names and keys. Catalogue prepares the shared tables and hands out the rows. These
 * are then checked in three ways: some rows spelled out in full, rules that hold for every row,
 * and lists that give each column's values by row number. Row numbers are positions in the
 * catalogue, so inserting or moving a row means renumbering the lists here as well as the rows
 * used by the instrument list tests.
 */
#include "foundation/strings/CMStringList.h"
#include "settings/strings/StringTables.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/NoteNames.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The string tables are created first because twenty rows take their names from them. Several
// tests call this in one process, so both set-up calls have to bear being repeated, leaving 276
// rows each time.
const std::vector<CDefaultInstrument_Info>& Catalogue()
{
    CreateStringTableRegistry();
    InitInstrumentCatalogue();
    return GetDefaultInstruments();
}

TEST(InstrumentCatalogue, TellingRowsCarryAllTheirValues)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    // Fatal, because the cases below index rows up to 275 without a further check.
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
        // Counted from 1, with 0 for no program: the Piano of row 200 has 1, while GetProgramName
        // knows it as 0.
        int program;
        const char* transpose;
        const char* lowest;
        const char* highest;
    };
    // A name is no unique key: rows 128 and 141 are both Glockenspiel but differ in group,
    // transposition and range. That is why the cases go by row number.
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
        // Each row is compared with all 128 names. A row whose name is no program name, such as a
        // translated one, passes without a check of its program here.
        for (int program = 0; program < 128; ++program) {
            if (GetProgramName(quint8(program)) == r.m_strName) {
                EXPECT_EQ(r.m_nProgram, program + 1);
                ++named;
            }
        }
        // Only whether the text parses matters, so the value is not read. The variable is still
        // needed, because ParseNoteName fails when given null for the note; null for the octave is
        // accepted.
        int note = -1;
        EXPECT_TRUE(ParseNoteName(r.m_strTranspose, &note, nullptr));
        EXPECT_TRUE(ParseNoteName(r.m_strLowest, &note, nullptr));
        EXPECT_TRUE(ParseNoteName(r.m_strHighest, &note, nullptr));
        // NoteNameToKey gives 0 for a text it cannot read, which would pass as a very low note.
        // The three parse checks above rule that out.
        EXPECT_LE(NoteNameToKey(r.m_strLowest), NoteNameToKey(r.m_strHighest));
        // The second clef depends on the staff count alone: 2 on a two-staff row, 0 on the others.
        EXPECT_EQ(r.m_nClef2, r.m_nStaffCount == 2 ? 2 : 0);
    }
    // Keeps the loop from passing with nothing compared if the names stop matching. It counts
    // matches and not programs, so a name carried by two rows counts twice; the program name
    // "Timpani(No Key)" adds none, as its row is written with a blank.
    EXPECT_EQ(named, 129);
}

// Rows written as "a, b-c, ...".
QSet<int> Rows(const char* list)
{
    QSet<int> rows;
    for (const QString& item : QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // An item without a dash gives a single part that is both first and last, so "7" adds row
        // 7 alone, while "29-33" adds five rows. A range written backwards adds nothing.
        const QStringList ends = item.trimmed().split(QLatin1Char('-'));
        for (int row = ends.first().toInt(); row <= ends.last().toInt(); ++row)
            rows.insert(row);
    }
    return rows;
}

// The first list containing the row decides, and a row in none of them gets the default. With
// staffTypes and 0, row 118 gives 2 and row 9 gives 0. Both arguments must agree on T, which is
// why callers wrap text defaults in QString.
template <typename T> T ValueOf(int row, const std::vector<std::pair<T, const char*>>& lists, T otherwise)
{
    for (const auto& [value, rows] : lists) {
        if (Rows(rows).contains(row))
            return value;
    }
    return otherwise;
}

// Every row's staff set-up, key signature, transposition and group, read against the lists by row; a row
// that repeats another one differs from it only in its names.
TEST(InstrumentCatalogue, EveryRowHasTheValuesOfItsLists)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    ASSERT_EQ(rows.size(), 276u);
    // This and the lists of clefs and transpositions name just the rows that differ from the usual
    // value. The usual value is the last argument of the matching ValueOf call in the loop, so
    // changing a default affects every row not listed.
    const std::vector<std::pair<int, const char*>> staffTypes = {{1, "117, 119, 124-126"}, {2, "118, 120-123"}};
    const std::vector<std::pair<int, const char*>> clefs = {
        {2, "7, 8, 26, 29-33, 57, 58, 61-65, 72, 87-94, 106-108, 115, 116, 146, 147, 168-171, 178, 179, 184, 185, "
            "192, 209, 244, 246, 249-252, 263"},
        {5, "86, 105, 245, 248, 265, 266"},
        {10, "177, 183, 191"},
        {13, "117-126"}};
    // C5 is the default and means no shift. A text stands for its distance from it: C6 is an
    // octave up, Bb4 two semitones down.
    const std::vector<std::pair<QString, const char*>> transpositions = {
        {"Bb2", "26, 31, 58, 63"},
        {"Eb3", "30, 62"},
        {"Bb3", "25, 29, 57, 61, 198"},
        {"C4", "13, 16, 17, 33, 47-49, 65, 150-163, 166-171, 177, 183, 191, 250-253, 263, 267-275"},
        {"Eb4", "21, 28, 53, 60, 74"},
        {"F4", "18, 19, 24, 42, 50, 51, 56, 76-78, 98"},
        {"G4", "12, 46"},
        {"A4", "15, 23, 55, 75"},
        {"Bb4", "4, 6-8, 22, 27, 54, 59, 71, 81-84, 101-103, 109, 140, 172, 243-246"},
        {"D5", "79, 99, 110, 112, 113"},
        {"Eb5", "3, 5, 10, 44, 114"},
        {"Ab5", "20, 52"},
        {"Bb5", "0-2"},
        {"C6", "9, 43, 131, 149, 199"},
        {"C7", "127, 128, 145"}};
    // The two-staff "Brass" row is listed with the brass and the Kalimba with the percussion, where a user
    // of the instrument lists looks for them.
    const std::vector<std::pair<QString, const char*>> groups = {
        {"Woodwinds", "0-75"},   {"Brass", "76-114"},   {"Keyboards", "141-144, 197-242"},
        {"Percussion", "115-140, 145-149"}, {"Guitars", "150-172"}, {"Singers", "173-196"},
        {"Strings", "243-266"}, {"Other", "267-275"}};
    // Unlike the other lists, this one leaves out rows without giving them a default. Row 124 is
    // listed with 0, the value for no program.
    const std::vector<std::pair<int, const char*>> programs = {
        {0, "124"},        {1, "209"},          {12, "127, 140"},    {28, "172"},           {35, "119"},
        {36, "117"},       {38, "118"},         {40, "120"},         {47, "197, 198"},      {48, "115, 116"},
        {49, "121, 243-246, 251, 253"},         {53, "174-185"},     {54, "122"},
        {57, "79, 80, 82, 84, 90, 101"},        {58, "86-88, 93, 94"}, {59, "78, 89"},      {61, "77, 112, 114"},
        {68, "31"},        {69, "5, 6, 15, 16"}, {71, "33"},          {72, "20, 21, 23-26, 57"},
        {74, "10, 12, 13"}, {76, "0-4, 7, 8"},   {81, "123"}};
    const QSet<int> twoStaves = Rows("97, 186, 193, 197, 199-208, 210-216, 241, 242");
    const QSet<int> noKeySign = Rows("77, 82, 115, 117-126, 146");
    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE(i);
        const CDefaultInstrument_Info& r = rows[i];
        EXPECT_EQ(r.m_nStaffCount, twoStaves.contains(i) ? 2 : 1);
        EXPECT_EQ(r.m_nClef2, twoStaves.contains(i) ? 2 : 0);
        EXPECT_EQ(r.m_nStaffType, ValueOf(i, staffTypes, 0));
        EXPECT_EQ(r.m_nClef, ValueOf(i, clefs, 1));
        EXPECT_EQ(r.m_bNoKeySign, noKeySign.contains(i));
        EXPECT_EQ(QString(r.m_strTranspose), ValueOf(i, transpositions, QString("C5")));
        // The group lists cover rows 0 to 275 without a gap, so the empty default is reached only
        // if a new row is not added to them, and then the comparison fails.
        EXPECT_EQ(QString(r.m_strGroup), ValueOf(i, groups, QString()));
        // -1 marks a row that is not listed. Zero could not do so, being the expected value of row
        // 124.
        const int listed = ValueOf(i, programs, -1);
        if (listed >= 0) {
            EXPECT_EQ(r.m_nProgram, listed);
        }
        EXPECT_EQ(r.m_nLevel, 100);
        EXPECT_FALSE(r.m_bHidden);
    }
    // Pairs of a row and the earlier row it repeats. Row 57 is missing although it shares sound,
    // program and range with row 25, because its clef is 2 and not 1.
    const std::pair<int, int> repeats[] = {{17, 16}, {19, 18}, {42, 18}, {43, 9},   {44, 10},  {45, 11},  {46, 12},  {47, 13},  {48, 16},  {49, 16},  {50, 18},  {51, 18},  {52, 20},  {53, 21},  {54, 22},  {55, 23},  {56, 24},  {58, 26},  {59, 27},  {60, 28},  {61, 29},  {62, 30},  {63, 31},  {64, 32},  {65, 33},  {66, 34},  {67, 37},  {68, 38},  {69, 39},  {70, 41},  {71, 22},  {72, 32},  {73, 11},  {74, 21},  {75, 23},  {92, 91},  {98, 78},  {99, 79},  {100, 80}, {102, 83}, {103, 84}, {104, 85}, {105, 86}, {106, 87}, {107, 88}, {108, 89}, {109, 81}, {110, 79}, {111, 80}, {113, 112}, {146, 115}, {147, 116}, {148, 129}, {149, 131}, {156, 155}, {159, 158}, {188, 173}, {189, 181}, {190, 182}, {191, 183}, {192, 184}, {193, 186}, {194, 173}, {195, 173}, {196, 173}, {241, 200}, {242, 200}, {252, 251}, {262, 247}, {263, 250}, {264, 247}, {265, 248}, {266, 248}};
    for (const auto& [row, model] : repeats) {
        SCOPED_TRACE(row);
        const CDefaultInstrument_Info& r = rows[row];
        const CDefaultInstrument_Info& m = rows[model];
        EXPECT_EQ(r.m_strSoundID, m.m_strSoundID);
        EXPECT_EQ(r.m_nProgram, m.m_nProgram);
        EXPECT_EQ(r.m_strLowest, m.m_strLowest);
        EXPECT_EQ(r.m_strHighest, m.m_strHighest);
        EXPECT_EQ(r.m_nStaffType, m.m_nStaffType);
        EXPECT_EQ(r.m_nClef, m.m_nClef);
        EXPECT_EQ(r.m_strTranspose, m.m_strTranspose);
        EXPECT_EQ(r.m_bNoKeySign, m.m_bNoKeySign);
    }
}

TEST(InstrumentCatalogue, RowsNamedFromTheStringTableHaveNamesOfTheirOwn)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    // The order matters: the position in this array, not the row number, selects the string. Row
    // 124 is at position 9 and so must carry string 59; the last, row 246, carries string 69.
    const int tableRows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 124, 125, 126, 140, 172, 197, 198, 243, 244, 245, 246};
    QSet<QString> names;
    for (int id = 0; id < 20; ++id) {
        const CDefaultInstrument_Info& r = rows[tableRows[id]];
        SCOPED_TRACE(tableRows[id]);
        EXPECT_EQ(r.m_strName, QString(LoadTableString(11, 50 + id)));
        EXPECT_FALSE(r.m_strName.trimmed().isEmpty());
        // One string serves as full, staff and short name, and these rows have no sound ID.
        EXPECT_EQ(r.m_strStaffName, r.m_strName);
        EXPECT_EQ(r.m_strShortName, r.m_strName);
        EXPECT_TRUE(r.m_strSoundID.isEmpty());
        names.insert(r.m_strName);
    }
    // A set keeps equal names once, so 20 means that no two of these rows share a name.
    EXPECT_EQ(names.size(), 20);
    // None of them may shadow another row: a first-match lookup must find the table row itself.
    for (int row : tableRows)
        EXPECT_EQ(FindDefaultInstrument(rows[row].m_strName), &rows[row]) << row;
}

TEST(InstrumentCatalogue, LookupsCompareNamesExactly)
{
    const std::vector<CDefaultInstrument_Info>& rows = Catalogue();
    // Of the two rows with this name the lower one is returned; row 141 cannot be reached by name.
    EXPECT_EQ(FindDefaultInstrument(CMString("Glockenspiel")), &rows[128]);
    // The program name is written without a blank and the row's name with one, so a program name
    // cannot be relied on to find its row.
    EXPECT_EQ(FindDefaultInstrument(CMString("Timpani(No Key)")), nullptr);
    EXPECT_EQ(FindDefaultInstrument(CMString("Timpani (No Key)")), &rows[115]);
    EXPECT_EQ(FindDefaultInstrument(CMString("piccolo")), nullptr);
    EXPECT_EQ(FindDefaultInstrument(QString::fromUtf8("Piccoloflöte"))->m_nProgram, 73);
}

TEST(InstrumentCatalogue, ProgramNames)
{
    // Called for its set-up alone.
    Catalogue();
    EXPECT_EQ(GetProgramName(0), QString("Piano"));
    EXPECT_EQ(GetProgramName(47), QString("Timpani(No Key)"));
    EXPECT_EQ(GetProgramName(127), QString("Gunshot"));
    // Numbers from 128 on are outside the General MIDI programs; the first and the last a quint8
    // can hold both give the drum set.
    EXPECT_EQ(GetProgramName(128), QString("Drum Set"));
    EXPECT_EQ(GetProgramName(255), QString("Drum Set"));
}

TEST(NoteNames, NamesToKeys)
{
    // The key is twelve times the octave plus the semitone: G10 is 120 + 7 = 127, and Cb5 is 60 -
    // 1 = 59. Without a usable octave just the note counts, so "Eb11" gives 3 and "C#x" gives 1.
    // An unreadable note gives 0, the same as a real C0, so a caller that must tell them apart
    // needs ParseNoteName.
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
    // 99 is neither a note nor an octave that these texts could give, so finding it unchanged
    // shows that the failed call wrote nothing.
    int note = 99;
    int octave = 99;
    EXPECT_FALSE(ParseNoteName(CMString("H4"), &note, &octave));
    EXPECT_EQ(note, 99);
    EXPECT_EQ(octave, 99);
    // A good name still fails when there is nowhere to put the note.
    EXPECT_FALSE(ParseNoteName(CMString("C5"), nullptr, &octave));
    EXPECT_TRUE(ParseNoteName(CMString("C5"), &note, &octave));
    EXPECT_EQ(note, 0);
    EXPECT_EQ(octave, 5);
    EXPECT_TRUE(ParseNoteName(CMString("Bb"), &note, &octave));
    // The note value is a code and not a semitone count: Bb is ten semitones above C but has the
    // code 17. C has 0 in both senses.
    EXPECT_EQ(note, 17);
    // -1 stands for a name without an octave.
    EXPECT_EQ(octave, -1);
}

TEST(NoteNames, KeysToNames)
{
    // Keys are spelled with sharps, so 65 comes out as E#5 and 70 as A#5. Just below zero the
    // results vary: -1 has a name, -2 gives an empty text. Not every name reads back to its key,
    // since -12 gives "C-1", which NoteNameToKey turns into 0.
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
