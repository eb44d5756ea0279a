/*
 * Gives the symbol codes of the MusicClassic font, a second table behind the same interface as
 * CScKayFontCode. Because the font arranges its glyphs differently, most answers are separate
 * constants or array entries, and a few short runs are computed from an offset. Where the font has
 * no distinct glyph for a kind, several kinds share one code. Time digits, open heads, technique
 * letters and fret diagram signs come from FontCodeTables and match those of the other table.
 */
#include "score/fonts/CScMusicClassicFontCode.h"

#include "score/fonts/FontCodeTables.h"

using FontCodeTables::EntryOrDefault;
using FontCodeTables::Glyph;

namespace {

// One family answers all four name getters, so letters, dashed-stem flags and arrowheads are drawn
// from the same font as the symbols.
const char kFamily[] = "MusicClassic";

// Indexed by head shape 0 to 15. Entries 0 and 13 are the empty glyph, shapes 2 and 5 share a
// code, and from shape 6 on the codes equal those of the Kay table.
const ushort kFilledNoteHeads[16] = {0xF020, 0xF0CF, 0xF0C0, 0xF0E1, 0xF0D5, 0xF0C0, 0xF0E4, 0xF0E2,
                                     0xF0E0, 0xF0EA, 0xF0EC, 0xF0E6, 0xF0E8, 0xF020, 0xF0DC, 0xF0DE};

// Note marks by kind; entry 0 answers every kind outside 1 to 56.
const ushort kNoteMarks[57] = {
    0xF076, 0xF05E, 0xF08E, 0xF08F, 0xF095, 0xF094, 0xF091, 0xF090, 0xF0DF, 0xF0F9, 0xF093, 0xF092,
    0xF0F8, 0xF03C, 0xF0AE, 0xF027, 0xF054, 0xF053, 0xF055, 0xF075, 0xF021, 0xF040, 0xF0BE, 0xF069,
    0xF0F6, 0xF02D, 0xF0B6, 0xF04F, 0xF0B2, 0xF03E, 0xF0B3, 0xF02E, 0xF0D9, 0xF075, 0xF074, 0xF076,
    0xF0D9, 0xF0D9, 0xF054, 0xF07C, 0xF069, 0xF049, 0xF0E9, 0xF07E, 0xF06D, 0xF04D, 0xF0B5, 0xF06E,
    0xF0BC, 0xF0C1, 0xF0AA, 0xF0A3, 0xF0A2, 0xF0B0, 0xF023, 0xF062, 0xF03E,
};

// Indexed by kind 1 to 7; entry 0 answers any other kind.
const ushort kSingleMarks[8] = {0xF022, 0xF027, 0xF02A, 0xF0A1, 0xF02F, 0xF02E, 0xF02C, 0xF0EF};

} // namespace

CScMusicClassicFontCode::~CScMusicClassicFontCode() = default;

CMString CScMusicClassicFontCode::GetMusicFontName() const
{
    return CMString(kFamily);
}
CMString CScMusicClassicFontCode::GetTextFontName() const
{
    return CMString(kFamily);
}
CMString CScMusicClassicFontCode::GetSmallFlagFontName() const
{
    return CMString(kFamily);
}
CMString CScMusicClassicFontCode::GetLabelFontName() const
{
    return CMString(kFamily);
}

QChar CScMusicClassicFontCode::GetBracketTop() const
{
    return Glyph(0xF03A);
}
QChar CScMusicClassicFontCode::GetBracketBottom() const
{
    return Glyph(0xF03B);
}
QChar CScMusicClassicFontCode::GetBracketLine() const
{
    return Glyph(0xF039);
}
QChar CScMusicClassicFontCode::GetHorizontalLineA() const
{
    return Glyph(0xF060);
}
QChar CScMusicClassicFontCode::GetHorizontalLineB() const
{
    // Lines A and B are one glyph here, but the ledger lines have a code of their own, unlike in
    // the Kay table.
    return Glyph(0xF060);
}
QChar CScMusicClassicFontCode::GetThinBarLine() const
{
    return Glyph(0xF03E);
}
QChar CScMusicClassicFontCode::GetRepeatDot() const
{
    return Glyph(0xF06B);
}
QChar CScMusicClassicFontCode::GetParenthesisOpen() const
{
    return Glyph(0xF028);
}
QChar CScMusicClassicFontCode::GetParenthesisClose() const
{
    return Glyph(0xF029);
}

QChar CScMusicClassicFontCode::GetAllaBreve() const
{
    return Glyph(0xF043);
}
QChar CScMusicClassicFontCode::GetCommonTime() const
{
    return Glyph(0xF063);
}
QChar CScMusicClassicFontCode::GetTimePlus() const
{
    return Glyph(0xF02B);
}
QChar CScMusicClassicFontCode::GetTimeDigit(int digit) const
{
    return FontCodeTables::TimeDigit(digit);
}

QChar CScMusicClassicFontCode::GetSharp() const
{
    // Sharp and flat use the same codes as note marks 54 and 55.
    return Glyph(0xF023);
}
QChar CScMusicClassicFontCode::GetFlat() const
{
    return Glyph(0xF062);
}
QChar CScMusicClassicFontCode::GetNatural() const
{
    return Glyph(0xF06E);
}
QChar CScMusicClassicFontCode::GetDoubleSharp() const
{
    return Glyph(0xF0DC);
}
QChar CScMusicClassicFontCode::GetDoubleFlat() const
{
    // A code distinct from GetFlat, whereas the Kay table answers with its single flat. A caller
    // that draws the character twice for one table has to tell the two apart.
    return Glyph(0xF0BA);
}


QChar CScMusicClassicFontCode::GetSharpInBrackets() const
{
    return Glyph(0xF061);
}
QChar CScMusicClassicFontCode::GetFlatInBrackets() const
{
    return Glyph(0xF041);
}
QChar CScMusicClassicFontCode::GetNaturalInBrackets() const
{
    return Glyph(0xF0B0);
}
QChar CScMusicClassicFontCode::GetDoubleSharpInBrackets() const
{
    return Glyph(0xF0D2);
}
QChar CScMusicClassicFontCode::GetDoubleFlatInBrackets() const
{
    return Glyph(0xF0D3);
}

QChar CScMusicClassicFontCode::GetGClef() const
{
    return Glyph(0xF026);
}
QChar CScMusicClassicFontCode::GetFClef() const
{
    return Glyph(0xF03F);
}
QChar CScMusicClassicFontCode::GetCClef() const
{
    return Glyph(0xF042);
}
QChar CScMusicClassicFontCode::GetPercussionClef() const
{
    return Glyph(0xF02F);
}
QChar CScMusicClassicFontCode::GetDoubleGClef() const
{
    return Glyph(0xF08A);
}
QChar CScMusicClassicFontCode::GetGClefVariantA() const
{
    return Glyph(0xF0FF);
}
QChar CScMusicClassicFontCode::GetGClefVariantB() const
{
    return Glyph(0xF0FE);
}
QChar CScMusicClassicFontCode::GetClefOctaveDigit() const
{
    return Glyph(0xF0A5);
}
QChar CScMusicClassicFontCode::GetVerticalBar() const
{
    return Glyph(0xF0EE);
}

QChar CScMusicClassicFontCode::GetNoteHead(int kind) const
{
    static const ushort kHeads[4] = {0xF020, 0xF057, 0xF077, 0xF0FA};
    // Only none, breve, whole and half have entries. Every other kind, the slash and the special
    // heads 5 to 25 included, becomes the black head U+F0CF, which is also filled shape 1.
    return kind >= 0 && kind <= 3 ? QChar(kHeads[kind]) : Glyph(0xF0CF);
}

QChar CScMusicClassicFontCode::GetFilledNoteHead(int shape) const
{
    // An unknown shape takes entry 0 and so draws nothing, while an unknown kind in GetNoteHead
    // draws a black head.
    return QChar(kFilledNoteHeads[EntryOrDefault(shape, 16, 0)]);
}

QChar CScMusicClassicFontCode::GetOpenNoteHead(int shape) const
{
    return FontCodeTables::OpenNoteHead(shape);
}
QChar CScMusicClassicFontCode::GetWholeNoteHead() const
{
    return Glyph(0xF077);
}
QChar CScMusicClassicFontCode::GetBreveNoteHead() const
{
    return Glyph(0xF057);
}

QChar CScMusicClassicFontCode::GetFlagUp(int level) const
{
    // Level 0 lies apart from the run and shares its code with the fallback: 0, negative levels
    // and 5 upward give U+F0FB, while 1 to 4 give U+F03D to U+F040.
    return level >= 1 && level <= 4 ? Glyph(0xF03C + level) : Glyph(0xF0FB);
}

QChar CScMusicClassicFontCode::GetFlagDown(int level) const
{
    // Built like GetFlagUp: 1 to 4 give U+F089 to U+F08C, everything else the single flag U+F04A.
    return level >= 1 && level <= 4 ? Glyph(0xF088 + level) : Glyph(0xF04A);
}

QChar CScMusicClassicFontCode::GetGraceSlashUp() const
{
    return Glyph(0xF021);
}
QChar CScMusicClassicFontCode::GetGraceSlashDown() const
{
    return Glyph(0xF047);
}
QChar CScMusicClassicFontCode::GetStemUp() const
{
    // One stem glyph serves both directions as well as the pieces and tips below, so code that
    // builds a stem from parts draws the same character throughout.
    return Glyph(0xF05C);
}
QChar CScMusicClassicFontCode::GetStemDown() const
{
    return Glyph(0xF05C);
}
QChar CScMusicClassicFontCode::GetStemPieceUp() const
{
    return Glyph(0xF05C);
}
QChar CScMusicClassicFontCode::GetStemPieceDown() const
{
    return Glyph(0xF05C);
}
QChar CScMusicClassicFontCode::GetStemTipUp() const
{
    return Glyph(0xF05C);
}
QChar CScMusicClassicFontCode::GetStemTipDown() const
{
    return Glyph(0xF05C);
}
QChar CScMusicClassicFontCode::GetShortLedgerLine() const
{
    // Short and normal ledger lines are the same glyph, so asking for the short one does not
    // change the length.
    return Glyph(0xF05F);
}
QChar CScMusicClassicFontCode::GetLedgerLine() const
{
    return Glyph(0xF05F);
}
QChar CScMusicClassicFontCode::GetDot() const
{
    return Glyph(0xF02E);
}
QChar CScMusicClassicFontCode::GetDoubleDot() const
{
    return Glyph(0xF0A8);
}

QChar CScMusicClassicFontCode::GetRest(int level) const
{
    // Indexed by note type, 0 the breve to 8 the 128th. Breve and whole share U+F0F2, which is
    // also the answer for levels outside 0 to 8; whole and half have separate glyphs, so the Kay
    // table's shared block does not apply.
    static const ushort kRests[9] = {0xF0F2, 0xF0F2, 0xF0EE, 0xF0CE, 0xF0E4, 0xF0C5, 0xF0A8, 0xF0F4, 0xF0E5};
    return QChar(kRests[EntryOrDefault(level, 9, 0)]);
}

QChar CScMusicClassicFontCode::GetSlashHead() const
{
    // The same code as filled shape 4.
    return Glyph(0xF0D5);
}

QChar CScMusicClassicFontCode::GetTupletDigit(int digit) const
{
    // Zero is borrowed from the fingering digits, note mark 48, as it does not precede the run of
    // 1 to 9.
    if (digit == 0)
        return Glyph(0xF0BC);
    // Digit 1 gives U+F080 and 9 gives U+F088, the same run as in the Kay table.
    if (digit >= 1 && digit <= 9)
        return Glyph(0xF07F + digit);
    // Anything that is not a single digit gives the colon.
    return GetTupletColon();
}

QChar CScMusicClassicFontCode::GetTupletColon() const
{
    return Glyph(0xF0AB);
}

QChar CScMusicClassicFontCode::GetDynamicP() const
{
    return Glyph(0xF070);
}
QChar CScMusicClassicFontCode::GetDynamicM() const
{
    return Glyph(0xF0BD);
}
QChar CScMusicClassicFontCode::GetDynamicF() const
{
    return Glyph(0xF066);
}
QChar CScMusicClassicFontCode::GetDynamicS() const
{
    return Glyph(0xF073);
}
QChar CScMusicClassicFontCode::GetDynamicZ() const
{
    return Glyph(0xF07A);
}
QChar CScMusicClassicFontCode::GetDynamicR() const
{
    return Glyph(0xF0F6);
}

QChar CScMusicClassicFontCode::GetNoteMark(int id) const
{
    // Ids outside 0 to 56 take entry 0, U+F076, and not the empty glyph.
    return QChar(kNoteMarks[EntryOrDefault(id, 57, 0)]);
}

QChar CScMusicClassicFontCode::GetTechniqueLetter(int index) const
{
    return FontCodeTables::TechniqueLetter(index);
}

QChar CScMusicClassicFontCode::GetSingleMark(int kind) const
{
    return QChar(kSingleMarks[EntryOrDefault(kind, 8, 0)]);
}

QChar CScMusicClassicFontCode::GetWavyLine(bool thick) const
{
    // Same pair of codes as GetTrillWave, so arpeggio, glissando and trill lines look alike in
    // this font. They are also note marks 46 and 43.
    return Glyph(thick ? 0xF0B5 : 0xF07E);
}
QChar CScMusicClassicFontCode::GetTrillWave(bool thick) const
{
    return Glyph(thick ? 0xF0B5 : 0xF07E);
}
QChar CScMusicClassicFontCode::GetTrillSign(int) const
{
    // The kind is ignored: there is one trill sign, the code of note mark 32.
    return Glyph(0xF0D9);
}
QChar CScMusicClassicFontCode::GetSymbolByIndex(int) const
{
    // No index has a symbol in this table; the empty glyph tells the caller that there is nothing
    // to draw.
    return Glyph(0xF020);
}

QChar CScMusicClassicFontCode::GetOctaveLabel(int kind) const
{
    // Kinds 3 to 5 share one label, and a kind outside 0 to 5 is answered like kind 0.
    static const ushort kLabels[6] = {0xF0C3, 0xF0D7, 0xF0A5, 0xF0DB, 0xF0DB, 0xF0DB};
    return QChar(kLabels[EntryOrDefault(kind, 6, 0)]);
}

QChar CScMusicClassicFontCode::GetJumpSign(int kind) const
{
    // Kind 2 is the only one told apart; kind 1, which has its own sign in the Kay table, gets the
    // default here.
    return Glyph(kind == 2 ? 0xF025 : 0xF0DE);
}
QChar CScMusicClassicFontCode::GetMeasureRepeat(short kind) const
{
    return Glyph(kind == 0 ? 0xF0D4 : 0xF0C7);
}

QChar CScMusicClassicFontCode::GetTempoNote(int kind) const
{
    static const ushort kNotes[4] = {0xF068, 0xF071, 0xF065, 0xF078};
    // Kinds 5 to 8 wrap onto 1 to 4: kind 7 gives (7 - 1) % 4 = 2, so U+F065, as kind 3 does.
    // Other kinds give the whole note head.
    if (kind >= 1 && kind <= 8)
        return QChar(kNotes[(kind - 1) % 4]);
    return Glyph(0xF077);
}

QChar CScMusicClassicFontCode::GetFretboardGrid(int kind) const
{
    // These last four getters leave range checks and defaults to the shared tables.
    return FontCodeTables::FretboardGrid(kind);
}
QChar CScMusicClassicFontCode::GetArc(int kind) const
{
    return FontCodeTables::Arc(kind);
}
QChar CScMusicClassicFontCode::GetFretLabel(int kind) const
{
    return FontCodeTables::FretLabel(kind);
}
QChar CScMusicClassicFontCode::GetChordMark(int kind) const
{
    return FontCodeTables::ChordMark(kind);
}
