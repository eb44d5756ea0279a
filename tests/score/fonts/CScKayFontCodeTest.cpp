/*
 * Checks the glyph codes and font names that the shared CScKayFontCode instance hands out. Getters
 * with an int argument run through a parameterized table, where each row holds the getter's name,
 * a callable, an argument and the expected code. Getters with a bool flag or no argument have
 * plain tests of their own. Calls to the instance go through one accessor or straight to
 * GetInstance. The font name test is the one that touches other global state: it deletes and
 * rebuilds the global string tables, so its steps depend on their order.
 */
#include "score/fonts/CScKayFontCode.h"

#include "foundation/strings/CMStringList.h"
#include "settings/strings/StringTables.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Fetches the instance on every call instead of keeping a reference, and dereferences it without a
// null check, so GetInstance must return an object before any case runs.
const CScKayFontCode& Kay()
{
    return *CScKayFontCode::GetInstance();
}

// One getter with an argument, an argument and the answer the table must give.
struct ArgumentCase
{
    // Used only to label the case in test output; it points to a string literal made by
    // KAY_GETTER, so nothing has to free it.
    const char* pszGetter;
    // Building a row stores only the callable. The font code instance is first asked when the case
    // runs.
    std::function<QChar(int)> getter;
    int nArgument;
    // A UTF-16 code held as int, so hex codes and character literals such as 'p' fit the same
    // column. 0 stands for a null QChar, as for GetAccidental(0).
    int nExpected;
};

// Google Test finds this operator by argument-dependent lookup, so it must stay in the same
// namespace as ArgumentCase. It makes a failing parameter print as, for example, GetRest(9)
// instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const ArgumentCase& c)
{
    return os << c.pszGetter << "(" << c.nArgument << ")";
}

// Has no state of its own; TEST_P needs a fixture class that carries the parameter type.
class KayArgumentTest : public ::testing::TestWithParam<ArgumentCase>
{
};

// Runs once per table row as a separate test, so one wrong glyph does not hide the others. For the
// row GetRest, 9, 0xF0B3 the lambda calls Kay().GetRest(9), which must answer the same glyph as
// index 0.
TEST_P(KayArgumentTest, AnswersTheTableEntryOrTheDefault)
{
    const ArgumentCase& c = GetParam();
    // The expected value is a plain int, so a failure shows it in decimal: 0xF0B3 appears as
    // 61619.
    EXPECT_EQ(c.getter(c.nArgument).unicode(), c.nExpected);
}

// Expands to two initializers, the name as text and a lambda that captures nothing, so a row needs
// just the argument and the code after it. The text and the called method cannot drift apart
// because both come from the same token.
#define KAY_GETTER(name) #name, [](int n) { return Kay().name(n); }

// Rows probe the ends of a range and often a value just outside it. Head glyph 25 is 0xF0D6 + 24 =
// 0xF0EE, while 26 and -1 both fall back to 0xF0D9, the glyph of index 4. Fallbacks differ by
// getter: GetFlagUp(5) answers level 0's glyph, GetTupletDigit(10) a glyph of its own, and
// GetAccidental(6) the null character. Cases are numbered by position, so inserting a row shifts
// the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(
    Tables, KayArgumentTest,
    ::testing::Values(
        // Head glyph by glyph index: 0 is the empty glyph, 1 to 25 follow one another from U+F0D6.
        ArgumentCase{KAY_GETTER(GetNoteHead), 0, 0xF020}, ArgumentCase{KAY_GETTER(GetNoteHead), 1, 0xF0D6},
        ArgumentCase{KAY_GETTER(GetNoteHead), 4, 0xF0D9}, ArgumentCase{KAY_GETTER(GetNoteHead), 25, 0xF0EE},
        ArgumentCase{KAY_GETTER(GetNoteHead), 26, 0xF0D9}, ArgumentCase{KAY_GETTER(GetNoteHead), -1, 0xF0D9},
        // Head shapes, filled and open, with the default entry 0 outside 0 to 15.
        ArgumentCase{KAY_GETTER(GetFilledNoteHead), 1, 0xF0D9},
        ArgumentCase{KAY_GETTER(GetFilledNoteHead), 4, 0xF0DA},
        ArgumentCase{KAY_GETTER(GetFilledNoteHead), 13, 0xF020},
        ArgumentCase{KAY_GETTER(GetFilledNoteHead), 15, 0xF0DE},
        ArgumentCase{KAY_GETTER(GetFilledNoteHead), 16, 0xF020},
        ArgumentCase{KAY_GETTER(GetOpenNoteHead), 1, 0xF0D8},
        ArgumentCase{KAY_GETTER(GetOpenNoteHead), 4, 0xF0EE},
        ArgumentCase{KAY_GETTER(GetOpenNoteHead), 13, 0xF0D8},
        ArgumentCase{KAY_GETTER(GetOpenNoteHead), -3, 0xF020},
        // Flags: level 0 to 4 from the eighth to the 128th.
        ArgumentCase{KAY_GETTER(GetFlagUp), 0, 0xF0BF}, ArgumentCase{KAY_GETTER(GetFlagUp), 4, 0xF0C3},
        ArgumentCase{KAY_GETTER(GetFlagUp), 5, 0xF0BF}, ArgumentCase{KAY_GETTER(GetFlagDown), 2, 0xF0C7},
        ArgumentCase{KAY_GETTER(GetFlagDown), -1, 0xF0C5},
        // Rests: the whole and the half share the block; out of range is the breve rest.
        ArgumentCase{KAY_GETTER(GetRest), 0, 0xF0B3}, ArgumentCase{KAY_GETTER(GetRest), 1, 0xF0B4},
        ArgumentCase{KAY_GETTER(GetRest), 2, 0xF0B4}, ArgumentCase{KAY_GETTER(GetRest), 3, 0xF0B6},
        ArgumentCase{KAY_GETTER(GetRest), 8, 0xF0BB}, ArgumentCase{KAY_GETTER(GetRest), 9, 0xF0B3},
        // Tuplet digits: 0 and the italic 1 to 9; anything else is the colon.
        ArgumentCase{KAY_GETTER(GetTupletDigit), 0, 0xF06E},
        ArgumentCase{KAY_GETTER(GetTupletDigit), 1, 0xF080},
        ArgumentCase{KAY_GETTER(GetTupletDigit), 9, 0xF088},
        ArgumentCase{KAY_GETTER(GetTupletDigit), 10, 0xF07E},
        ArgumentCase{KAY_GETTER(GetTimeDigit), 7, 0xF037}, ArgumentCase{KAY_GETTER(GetTimeDigit), 10, 0xF030},
        // Accidentals by kind, through the single getters; 5 is the single flat.
        ArgumentCase{KAY_GETTER(GetAccidental), 0, 0}, ArgumentCase{KAY_GETTER(GetAccidental), 1, 0xF0A9},
        ArgumentCase{KAY_GETTER(GetAccidental), 4, 0xF0AC},
        ArgumentCase{KAY_GETTER(GetAccidental), 5, 0xF0AA}, ArgumentCase{KAY_GETTER(GetAccidental), 6, 0},
        // Note marks: entry 0 then ids 1 to 56.
        ArgumentCase{KAY_GETTER(GetNoteMark), 0, 0xF05D}, ArgumentCase{KAY_GETTER(GetNoteMark), 1, 0xF05E},
        ArgumentCase{KAY_GETTER(GetNoteMark), 18, 0xF063}, ArgumentCase{KAY_GETTER(GetNoteMark), 25, 0xF02C},
        ArgumentCase{KAY_GETTER(GetNoteMark), 33, 0xF075}, ArgumentCase{KAY_GETTER(GetNoteMark), 47, 0xF0A8},
        ArgumentCase{KAY_GETTER(GetNoteMark), 53, 0xF0D5}, ArgumentCase{KAY_GETTER(GetNoteMark), 56, 0xF055},
        ArgumentCase{KAY_GETTER(GetNoteMark), 57, 0xF05D}, ArgumentCase{KAY_GETTER(GetNoteMark), -1, 0xF05D},
        // Single marks, technique letters.
        ArgumentCase{KAY_GETTER(GetSingleMark), 3, 0xF06B},
        ArgumentCase{KAY_GETTER(GetSingleMark), 7, 0xF0EF},
        ArgumentCase{KAY_GETTER(GetSingleMark), 8, 0xF06A},
        ArgumentCase{KAY_GETTER(GetTechniqueLetter), 0, 'p'},
        ArgumentCase{KAY_GETTER(GetTechniqueLetter), 5, 'T'},
        ArgumentCase{KAY_GETTER(GetTechniqueLetter), 8, '0'},
        ArgumentCase{KAY_GETTER(GetTechniqueLetter), 17, '9'},
        ArgumentCase{KAY_GETTER(GetTechniqueLetter), 18, 'p'},
        // Lines, signs and labels.
        ArgumentCase{KAY_GETTER(GetTrillSign), 1, 0xF074}, ArgumentCase{KAY_GETTER(GetTrillSign), 3, 0xF076},
        ArgumentCase{KAY_GETTER(GetTrillSign), 4, 0xF073},
        ArgumentCase{KAY_GETTER(GetSymbolByIndex), 25, 0xF05A},
        ArgumentCase{KAY_GETTER(GetSymbolByIndex), 26, 0xF061},
        ArgumentCase{KAY_GETTER(GetSymbolByIndex), 27, 0xF062},
        ArgumentCase{KAY_GETTER(GetSymbolByIndex), 28, 0xF041},
        ArgumentCase{KAY_GETTER(GetOctaveLabel), 0, 0xF08C},
        ArgumentCase{KAY_GETTER(GetOctaveLabel), 1, 0xF08D},
        ArgumentCase{KAY_GETTER(GetOctaveLabel), 5, 0xF0FA},
        ArgumentCase{KAY_GETTER(GetOctaveLabel), 6, 0xF08C}, ArgumentCase{KAY_GETTER(GetJumpSign), 1, 0xF04D},
        ArgumentCase{KAY_GETTER(GetJumpSign), 2, 0xF08E}, ArgumentCase{KAY_GETTER(GetJumpSign), 3, 0xF08B},
        ArgumentCase{KAY_GETTER(GetMeasureRepeat), 0, 0xF090},
        ArgumentCase{KAY_GETTER(GetMeasureRepeat), 2, 0xF08F},
        ArgumentCase{KAY_GETTER(GetRepeatSign), 1, 0xF08F},
        ArgumentCase{KAY_GETTER(GetRepeatSign), 0, 0xF090}, ArgumentCase{KAY_GETTER(GetTempoNote), 1, 0xF0C4},
        ArgumentCase{KAY_GETTER(GetTempoNote), 4, 0xF093}, ArgumentCase{KAY_GETTER(GetTempoNote), 6, 0xF089},
        ArgumentCase{KAY_GETTER(GetTempoNote), 9, 0xF0D7},
        ArgumentCase{KAY_GETTER(GetFretboardGrid), 1, 0xF098},
        ArgumentCase{KAY_GETTER(GetFretboardGrid), 2, 0xF097}, ArgumentCase{KAY_GETTER(GetArc), 4, 0xF0A0},
        ArgumentCase{KAY_GETTER(GetArc), 5, 0xF09C}, ArgumentCase{KAY_GETTER(GetFretLabel), 5, 0xF0A6},
        ArgumentCase{KAY_GETTER(GetFretLabel), 0, 0xF0A1}, ArgumentCase{KAY_GETTER(GetChordMark), 2, 0xF09B},
        ArgumentCase{KAY_GETTER(GetChordMark), 3, 0xF099}));

#undef KAY_GETTER

TEST(CScKayFontCodeTest, WavesAskForThickOrThinSegments)
{
    EXPECT_EQ(Kay().GetWavyLine(true).unicode(), 0xF078);
    EXPECT_EQ(Kay().GetWavyLine(false).unicode(), 0xF07B);
    EXPECT_EQ(Kay().GetTrillWave(true).unicode(), 0xF078);
    // Both getters share the thick segment 0xF078, so only the thin one tells them apart: 0xF07A
    // here against 0xF07B for the wavy line.
    EXPECT_EQ(Kay().GetTrillWave(false).unicode(), 0xF07A);
}

TEST(CScKayFontCodeTest, GettersWithoutArgumentAnswerTheirGlyphs)
{
    // The getters are called while this array is built. Codes are unique within the list but not
    // across getters: 0xF0D7 is also GetTempoNote(9), and 0xF0DA is also GetFilledNoteHead(4).
    const std::pair<QChar, int> cases[] = {
        {Kay().GetBracketTop(), 0xF046},      {Kay().GetBracketBottom(), 0xF047},
        {Kay().GetBracketLine(), 0xF03F},     {Kay().GetHorizontalLineA(), 0xF0CB},
        {Kay().GetThinBarLine(), 0xF03E},     {Kay().GetRepeatDot(), 0xF0A7},
        {Kay().GetParenthesisOpen(), 0xF028}, {Kay().GetAllaBreve(), 0xF03A},
        {Kay().GetCommonTime(), 0xF03B},      {Kay().GetTimePlus(), 0xF02B},
        {Kay().GetDoubleFlat(), 0xF0AA},      {Kay().GetDoubleFlatInBrackets(), 0xF0B2},
        {Kay().GetGClef(), 0xF026},           {Kay().GetFClef(), 0xF024},
        {Kay().GetCClef(), 0xF025},           {Kay().GetPercussionClef(), 0xF023},
        {Kay().GetGClefVariantA(), 0xF0FF},   {Kay().GetGClefVariantB(), 0xF0FE},
        {Kay().GetClefOctaveDigit(), 0xF087}, {Kay().GetVerticalBar(), 0xF02D},
        {Kay().GetWholeNoteHead(), 0xF0D7},   {Kay().GetBreveNoteHead(), 0xF0D6},
        {Kay().GetGraceSlashUp(), 0xF0BD},    {Kay().GetStemUp(), 0xF0FC},
        {Kay().GetStemDown(), 0xF0FD},        {Kay().GetStemPieceUp(), 0xF0CC},
        {Kay().GetStemPieceDown(), 0xF0CE},   {Kay().GetStemTipUp(), 0xF072},
        {Kay().GetStemTipDown(), 0xF0CF},     {Kay().GetShortLedgerLine(), 0xF0CA},
        {Kay().GetDoubleDot(), 0xF0A8},       {Kay().GetSlashHead(), 0xF0DA},
        {Kay().GetDynamicP(), 0xF0F2},        {Kay().GetDynamicM(), 0xF0F3},
        {Kay().GetDynamicF(), 0xF0F5},        {Kay().GetDynamicS(), 0xF0F4},
        {Kay().GetDynamicZ(), 0xF0F1},        {Kay().GetDynamicR(), 0xF0F6},
    };
    // Rows carry no getter name, so the message prints the expected code in hex to find the row:
    // f0a7 leads to GetRepeatDot. EXPECT_EQ lets the loop go on after a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(c.first.unicode(), c.second) << std::hex << c.second;
}

TEST(CScKayFontCodeTest, OneSharedInstance)
{
    EXPECT_EQ(CScKayFontCode::GetInstance(), CScKayFontCode::GetInstance());
    // Reads through a base class pointer, as code that knows only the general font table would.
    // The sharp must match GetAccidental(1).
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    EXPECT_EQ(table->GetSharp().unicode(), 0xF0A9);
}

TEST(CScKayFontCodeTest, FontNamesComeFromTheStringTable)
{
    // Drops any tables registered earlier in the same process; the check for an empty name holds
    // only when none are left.
    CMStringList::DeleteGlobal();
    // Before the string tables are registered every lookup is empty.
    EXPECT_TRUE(Kay().GetMusicFontName().IsEmpty());

    // The same instance was just asked for its music font name and gave an empty one. The checks
    // below therefore also prove that it does not keep that first answer.
    CreateStringTableRegistry();
    EXPECT_EQ(Kay().GetMusicFontName(), CMString("NeumalisSc"));
    EXPECT_EQ(Kay().GetTextFontName(), CMString("Arial"));
    EXPECT_EQ(Kay().GetSmallFlagFontName(), CMString("NeumalisSce"));
    EXPECT_EQ(Kay().GetLabelFontName(), CMString("Arial"));
    // Leaves no tables behind for later tests. The checks above are EXPECT and not ASSERT, so a
    // wrong name still lets control reach this cleanup.
    CMStringList::DeleteGlobal();
}

} // namespace
