/*
 * Holds the glyph table of the classic music font to literal code points, and to the embedded
 * font's table where the two differ or agree. Each test builds its own table from a small concrete
 * subclass, calls the getters and compares the characters they give back. Indices just outside a
 * range are asked for as well as valid ones, so the fallback answers are fixed along with the
 * regular entries.
 */
#include "score/fonts/CScMusicClassicFontCode.h"

#include "foundation/strings/CMStringList.h"
#include "score/fonts/CScKayFontCode.h"

#include <gtest/gtest.h>

namespace {

// The classic table leaves the measure-repeat sign abstract; a test table completes it.
class TestClassicFontCode : public CScMusicClassicFontCode
{
public:
    // The index is ignored, and the expectations below do not read this answer. It only makes the
    // class concrete.
    QChar GetRepeatSign(int) const override { return QChar(0xF020); }
};

TEST(CScMusicClassicFontCodeTest, AllFontNamesAreMusicClassicWithoutStringTables)
{
    // With the global string list deleted first, the expected names have to come from the table
    // itself.
    CMStringList::DeleteGlobal();
    TestClassicFontCode table;
    EXPECT_EQ(table.GetMusicFontName(), CMString("MusicClassic"));
    EXPECT_EQ(table.GetTextFontName(), CMString("MusicClassic"));
    EXPECT_EQ(table.GetSmallFlagFontName(), CMString("MusicClassic"));
    EXPECT_EQ(table.GetLabelFontName(), CMString("MusicClassic"));
}

TEST(CScMusicClassicFontCodeTest, TablesWithArgumentsAndTheirDefaults)
{
    TestClassicFontCode t;
    // Each pair holds the table's answer and the expected code. Several rows fix what an index
    // outside the range gives: GetFlagUp(5) answers like GetFlagUp(0), GetNoteMark(57) like
    // GetNoteMark(0) and GetNoteHead(-1) like GetNoteHead(4), while GetAccidental(7) gives the
    // null character.
    const std::pair<QChar, int> cases[] = {
        {t.GetNoteHead(0), 0xF020},       {t.GetNoteHead(1), 0xF057},       {t.GetNoteHead(3), 0xF0FA},
        {t.GetNoteHead(4), 0xF0CF},       {t.GetNoteHead(-1), 0xF0CF},      {t.GetFilledNoteHead(1), 0xF0CF},
        {t.GetFilledNoteHead(3), 0xF0E1}, {t.GetFilledNoteHead(4), 0xF0D5}, {t.GetFilledNoteHead(99), 0xF020},
        {t.GetOpenNoteHead(4), 0xF0EE},   {t.GetFlagUp(0), 0xF0FB},         {t.GetFlagUp(1), 0xF03D},
        {t.GetFlagUp(4), 0xF040},         {t.GetFlagUp(5), 0xF0FB},         {t.GetFlagDown(0), 0xF04A},
        {t.GetFlagDown(2), 0xF08A},       {t.GetRest(0), 0xF0F2},           {t.GetRest(1), 0xF0F2},
        {t.GetRest(2), 0xF0EE},           {t.GetRest(8), 0xF0E5},           {t.GetRest(9), 0xF0F2},
        {t.GetTupletDigit(0), 0xF0BC},    {t.GetTupletDigit(9), 0xF088},    {t.GetTupletDigit(10), 0xF0AB},
        {t.GetNoteMark(0), 0xF076},       {t.GetNoteMark(1), 0xF05E},       {t.GetNoteMark(20), 0xF021},
        {t.GetNoteMark(47), 0xF06E},      {t.GetNoteMark(56), 0xF03E},      {t.GetNoteMark(57), 0xF076},
        {t.GetSingleMark(0), 0xF022},     {t.GetSingleMark(3), 0xF0A1},     {t.GetSingleMark(9), 0xF022},
        {t.GetWavyLine(true), 0xF0B5},    {t.GetWavyLine(false), 0xF07E},   {t.GetTrillWave(false), 0xF07E},
        {t.GetTrillSign(2), 0xF0D9},      {t.GetSymbolByIndex(3), 0xF020},  {t.GetOctaveLabel(0), 0xF0C3},
        {t.GetOctaveLabel(2), 0xF0A5},    {t.GetOctaveLabel(5), 0xF0DB},    {t.GetJumpSign(1), 0xF0DE},
        {t.GetJumpSign(2), 0xF025},       {t.GetJumpSign(0), 0xF0DE},       {t.GetMeasureRepeat(0), 0xF0D4},
        {t.GetMeasureRepeat(1), 0xF0C7},  {t.GetTempoNote(1), 0xF068},      {t.GetTempoNote(8), 0xF078},
        {t.GetTempoNote(0), 0xF077},      {t.GetAccidental(5), 0xF0BA},     {t.GetAccidental(7), 0},
        {t.GetTechniqueLetter(8), '0'},   {t.GetTimeDigit(3), 0xF033},      {t.GetChordMark(1), 0xF09A},
    };
    // A failed comparison prints its numbers in decimal, so the expected code is added in hex to
    // find its row in the table above.
    for (const auto& c : cases)
        EXPECT_EQ(c.first.unicode(), c.second) << std::hex << c.second;
}

TEST(CScMusicClassicFontCodeTest, GlyphsDifferFromTheEmbeddedFontWhereTheFontsDiffer)
{
    TestClassicFontCode classic;
    // The embedded table is a shared instance, so it is only borrowed here, while the classic one
    // is a local.
    const CScKayFontCode& kay = *CScKayFontCode::GetInstance();
    EXPECT_EQ(classic.GetFClef().unicode(), 0xF03F);
    EXPECT_EQ(kay.GetFClef().unicode(), 0xF024);
    EXPECT_EQ(classic.GetAllaBreve().unicode(), 0xF043);
    EXPECT_EQ(classic.GetRepeatDot().unicode(), 0xF06B);
    // The same code that GetAccidental(5) gives in the case table above. The double flat has to be
    // a glyph of its own and not the single flat again.
    EXPECT_EQ(classic.GetDoubleFlat().unicode(), 0xF0BA);
    EXPECT_NE(classic.GetDoubleFlat(), classic.GetFlat());
    // Shared entries answer alike.
    EXPECT_EQ(classic.GetGClef(), kay.GetGClef());
    // From the G clef on, the two tables are compared with each other and not with a literal, so a
    // code changed in both alike still passes.
    EXPECT_EQ(classic.GetOpenNoteHead(9), kay.GetOpenNoteHead(9));
    EXPECT_EQ(classic.GetFretLabel(3), kay.GetFretLabel(3));
}

} // namespace
