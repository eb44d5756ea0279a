/*
 * Answers each symbol request of a score with a fixed character code of one music font family, and
 * the font names with entries of a string table. Getters with an argument work in one of three
 * ways: a bounds-checked lookup in a local array, an offset added to the first code of a
 * consecutive run, or a call to FontCodeTables for codes that are shared between font tables.
 * Nothing is stored between calls, so the getters need no order and one global object can serve
 * all callers.
 */
#include "score/fonts/CScKayFontCode.h"

#include "foundation/strings/CMStringList.h"
#include "score/fonts/FontCodeTables.h"

using FontCodeTables::EntryOrDefault;
using FontCodeTables::Glyph;

namespace {

// String table 2 holds the font family names.
constexpr int kFontNameTable = 2;

CScKayFontCode gKayFontCode;

// Filled note heads by head shape 0 to 15.
const ushort kFilledNoteHeads[16] = {0xF020, 0xF0D9, 0xF0DD, 0xF0DF, 0xF0DA, 0xF0DD, 0xF0E4, 0xF0E2,
                                     0xF0E0, 0xF0EA, 0xF0EC, 0xF0E6, 0xF0E8, 0xF020, 0xF0DC, 0xF0DE};

// Note marks by kind; entry 0 answers every kind outside 1 to 56.
const ushort kNoteMarks[57] = {
    0xF05D,                                                         // 0
    0xF05E, 0xF05F, 0xF060, 0xF061, 0xF062, 0xF056, 0xF057, 0xF058, // 1-8 accents, marcato, staccato,
    0xF059, 0xF05A, 0xF05B, 0xF051, 0xF052, 0xF050, 0xF04F, 0xF054, // 9-16 tenuto and their combinations
    0xF053,                                                         // 17
    0xF063, 0xF064,                                                 // 18-19 fermata above, below
    0xF066, 0xF067, 0xF068, 0xF069,                                 // 20-23 tremolo of 1 to 4 strokes
    0xF04C, 0xF02C, 0xF04B, 0xF04A, 0xF05C, 0xF055, 0xF065, 0xF04E, // 24-31 plus, minus, circle, diamond,
                                                                    // up-bow, accent, down-bow, staccato
    0xF073, 0xF075, 0xF074, 0xF076, 0xF073, 0xF073,                 // 32-37 trill signs
    0xF07D, 0xF07C,                                                 // 38-39 turns
    0xF070, 0xF06F, 0xF071, 0xF07A, 0xF077, 0xF079, 0xF078,         // 40-46 small accidentals, mordents
    0xF0A8,                                                         // 47
    0xF0D0, 0xF0D1, 0xF0D2, 0xF0D3, 0xF0D4, 0xF0D5,                 // 48-53 fingering 0 to 5
    0xF0A9, 0xF0AA, 0xF055,                                         // 54-56 sharp, flat, accent
};

// Single marks by kind; entry 0 answers every kind outside 1 to 7.
const ushort kSingleMarks[8] = {0xF06A, 0xF027, 0xF06C, 0xF06B, 0xF02F, 0xF02E, 0xF06D, 0xF0EF};

} // namespace

CScKayFontCode::~CScKayFontCode() = default;

CScKayFontCode* CScKayFontCode::GetInstance()
{
    return &gKayFontCode;
}

CMString CScKayFontCode::GetMusicFontName() const
{
    // The entry numbers do not follow the order of the getters: the symbol family is entry 2 and
    // the text family entry 1.
    return LoadTableString(kFontNameTable, 2);
}
CMString CScKayFontCode::GetTextFontName() const
{
    return LoadTableString(kFontNameTable, 1);
}
CMString CScKayFontCode::GetSmallFlagFontName() const
{
    return LoadTableString(kFontNameTable, 3);
}
CMString CScKayFontCode::GetLabelFontName() const
{
    return LoadTableString(kFontNameTable, 4);
}

QChar CScKayFontCode::GetBracketTop() const
{
    return Glyph(0xF046);
}
QChar CScKayFontCode::GetBracketBottom() const
{
    return Glyph(0xF047);
}
QChar CScKayFontCode::GetBracketLine() const
{
    return Glyph(0xF03F);
}
QChar CScKayFontCode::GetHorizontalLineA() const
{
    return Glyph(0xF0CB);
}
QChar CScKayFontCode::GetHorizontalLineB() const
{
    // Same code as line A and as the ledger line, so a change of this glyph in the font shows in
    // all three.
    return Glyph(0xF0CB);
}
QChar CScKayFontCode::GetThinBarLine() const
{
    return Glyph(0xF03E);
}
QChar CScKayFontCode::GetRepeatDot() const
{
    return Glyph(0xF0A7);
}
QChar CScKayFontCode::GetParenthesisOpen() const
{
    return Glyph(0xF028);
}
QChar CScKayFontCode::GetParenthesisClose() const
{
    return Glyph(0xF029);
}

QChar CScKayFontCode::GetAllaBreve() const
{
    return Glyph(0xF03A);
}
QChar CScKayFontCode::GetCommonTime() const
{
    return Glyph(0xF03B);
}
QChar CScKayFontCode::GetTimePlus() const
{
    return Glyph(0xF02B);
}
QChar CScKayFontCode::GetTimeDigit(int digit) const
{
    // The digits come from the shared tables, so a font used with this class must keep its time
    // digits at the shared codes.
    return FontCodeTables::TimeDigit(digit);
}

QChar CScKayFontCode::GetSharp() const
{
    return Glyph(0xF0A9);
}
QChar CScKayFontCode::GetFlat() const
{
    return Glyph(0xF0AA);
}
QChar CScKayFontCode::GetNatural() const
{
    return Glyph(0xF0AB);
}
QChar CScKayFontCode::GetDoubleSharp() const
{
    return Glyph(0xF0AC);
}
QChar CScKayFontCode::GetDoubleFlat() const
{
    // Equal to the code of GetFlat, so GetAccidental gives the same character for kinds 2 and 5
    // and the caller has to tell them apart by kind.
    return Glyph(0xF0AA);
}


QChar CScKayFontCode::GetSharpInBrackets() const
{
    return Glyph(0xF0AE);
}
QChar CScKayFontCode::GetFlatInBrackets() const
{
    return Glyph(0xF0AF);
}
QChar CScKayFontCode::GetNaturalInBrackets() const
{
    return Glyph(0xF0B0);
}
QChar CScKayFontCode::GetDoubleSharpInBrackets() const
{
    return Glyph(0xF0B1);
}
QChar CScKayFontCode::GetDoubleFlatInBrackets() const
{
    return Glyph(0xF0B2);
}

QChar CScKayFontCode::GetGClef() const
{
    return Glyph(0xF026);
}
QChar CScKayFontCode::GetFClef() const
{
    return Glyph(0xF024);
}
QChar CScKayFontCode::GetCClef() const
{
    return Glyph(0xF025);
}
QChar CScKayFontCode::GetPercussionClef() const
{
    return Glyph(0xF023);
}
QChar CScKayFontCode::GetDoubleGClef() const
{
    return Glyph(0xF08A);
}
QChar CScKayFontCode::GetGClefVariantA() const
{
    return Glyph(0xF0FF);
}
QChar CScKayFontCode::GetGClefVariantB() const
{
    return Glyph(0xF0FE);
}
QChar CScKayFontCode::GetClefOctaveDigit() const
{
    return Glyph(0xF087);
}
QChar CScKayFontCode::GetVerticalBar() const
{
    return Glyph(0xF02D);
}

// Glyph index 1 to 25 (breve, whole, half, black, slash, ... double slash) follow one another from U+F0D6.
QChar CScKayFontCode::GetNoteHead(int kind) const
{
    if (kind == 0)
        return Glyph(0xF020);
    // The run ends at U+F0EE: kind 1 gives 0xF0D5 + 1 = U+F0D6 and kind 25 gives 0xF0D5 + 25 =
    // U+F0EE.
    if (kind >= 1 && kind <= 25)
        return Glyph(0xF0D5 + kind);
    // Kinds below 0 or above 25 fall back to the black head, the same code that kind 4 gives.
    return Glyph(0xF0D9);
}

QChar CScKayFontCode::GetFilledNoteHead(int shape) const
{
    // Shapes outside 0 to 15 take entry 0, the empty glyph, so an unknown shape draws no head.
    // Shape 13 is empty as well.
    return QChar(kFilledNoteHeads[EntryOrDefault(shape, 16, 0)]);
}

QChar CScKayFontCode::GetOpenNoteHead(int shape) const
{
    // Open heads are not part of the local array; a new head shape needs an entry both in
    // kFilledNoteHeads and in the shared table.
    return FontCodeTables::OpenNoteHead(shape);
}
QChar CScKayFontCode::GetWholeNoteHead() const
{
    return Glyph(0xF0D7);
}
QChar CScKayFontCode::GetBreveNoteHead() const
{
    return Glyph(0xF0D6);
}

QChar CScKayFontCode::GetFlagUp(int level) const
{
    // Levels 0 to 4 give U+F0BF to U+F0C3. Without the range check level 5 would reach U+F0C4,
    // which GetTempoNote uses for the half note; it falls back to level 0 instead.
    return Glyph(0xF0BF + (level >= 0 && level <= 4 ? level : 0));
}

QChar CScKayFontCode::GetFlagDown(int level) const
{
    // Levels 0 to 4 give U+F0C5 to U+F0C9, and the next code is already the short ledger line, so
    // other levels fall back to 0.
    return Glyph(0xF0C5 + (level >= 0 && level <= 4 ? level : 0));
}

QChar CScKayFontCode::GetGraceSlashUp() const
{
    return Glyph(0xF0BD);
}
QChar CScKayFontCode::GetGraceSlashDown() const
{
    return Glyph(0xF0BE);
}
QChar CScKayFontCode::GetStemUp() const
{
    return Glyph(0xF0FC);
}
QChar CScKayFontCode::GetStemDown() const
{
    return Glyph(0xF0FD);
}
QChar CScKayFontCode::GetStemPieceUp() const
{
    return Glyph(0xF0CC);
}
QChar CScKayFontCode::GetStemPieceDown() const
{
    return Glyph(0xF0CE);
}
QChar CScKayFontCode::GetStemTipUp() const
{
    return Glyph(0xF072);
}
QChar CScKayFontCode::GetStemTipDown() const
{
    return Glyph(0xF0CF);
}
QChar CScKayFontCode::GetShortLedgerLine() const
{
    return Glyph(0xF0CA);
}
QChar CScKayFontCode::GetLedgerLine() const
{
    return Glyph(0xF0CB);
}
QChar CScKayFontCode::GetDot() const
{
    // The augmentation dot and the repeat dot are one glyph.
    return Glyph(0xF0A7);
}
QChar CScKayFontCode::GetDoubleDot() const
{
    return Glyph(0xF0A8);
}

// The whole and the half rest share one block; the rest object places it hanging or standing.
QChar CScKayFontCode::GetRest(int level) const
{
    if (level == 1 || level == 2)
        return Glyph(0xF0B4);
    // From the quarter on, the code follows the level: 3 gives U+F0B6 and 8 gives U+F0BB. U+F0B5
    // is skipped, which is why levels 1 and 2 cannot use the same sum.
    if (level >= 3 && level <= 8)
        return Glyph(0xF0B3 + level);
    // Level 0, the breve, and every level outside 0 to 8 end here.
    return Glyph(0xF0B3);
}

QChar CScKayFontCode::GetSlashHead() const
{
    // The same code as GetNoteHead(5).
    return Glyph(0xF0DA);
}

QChar CScKayFontCode::GetTupletDigit(int digit) const
{
    // Zero lies apart from the other digits and needs its own case; 0xF07F + 0 would miss it.
    if (digit == 0)
        return Glyph(0xF06E);
    // Digits 1 to 9 give U+F080 to U+F088. The code after them is the quarter note of
    // GetTempoNote, so 10 must not pass; a number of several digits has to be asked for digit by
    // digit.
    if (digit >= 1 && digit <= 9)
        return Glyph(0xF07F + digit);
    return GetTupletColon();
}

QChar CScKayFontCode::GetTupletColon() const
{
    return Glyph(0xF07E);
}

QChar CScKayFontCode::GetDynamicP() const
{
    // Each dynamic getter gives a single letter, so a sign such as mf is put together by the
    // caller from M and F.
    return Glyph(0xF0F2);
}
QChar CScKayFontCode::GetDynamicM() const
{
    return Glyph(0xF0F3);
}
QChar CScKayFontCode::GetDynamicF() const
{
    return Glyph(0xF0F5);
}
QChar CScKayFontCode::GetDynamicS() const
{
    return Glyph(0xF0F4);
}
QChar CScKayFontCode::GetDynamicZ() const
{
    return Glyph(0xF0F1);
}
QChar CScKayFontCode::GetDynamicR() const
{
    return Glyph(0xF0F6);
}

QChar CScKayFontCode::GetNoteMark(int id) const
{
    // The fallback entry is U+F05D and not the empty glyph, so an unknown id is not answered with
    // "no symbol".
    return QChar(kNoteMarks[EntryOrDefault(id, 57, 0)]);
}
QChar CScKayFontCode::GetTechniqueLetter(int index) const
{
    return FontCodeTables::TechniqueLetter(index);
}
QChar CScKayFontCode::GetSingleMark(int kind) const
{
    return QChar(kSingleMarks[EntryOrDefault(kind, 8, 0)]);
}

// Arpeggios and glissandi draw the thin upright zigzag, trill lines the thin tilde; both thick forms are the
// bold zigzag.
QChar CScKayFontCode::GetWavyLine(bool thick) const
{
    return Glyph(thick ? 0xF078 : 0xF07B);
}
QChar CScKayFontCode::GetTrillWave(bool thick) const
{
    return Glyph(thick ? 0xF078 : 0xF07A);
}

QChar CScKayFontCode::GetTrillSign(int kind) const
{
    // Kinds 1 to 3 give U+F074 to U+F076; 0 and anything else give the plain U+F073.
    if (kind >= 1 && kind <= 3)
        return Glyph(0xF073 + kind);
    return Glyph(0xF073);
}

QChar CScKayFontCode::GetSymbolByIndex(int index) const
{
    // Indices 26 and 27 lie outside the consecutive run and reuse the codes of note marks 4 and 5.
    // They are tested first because the fallback below would turn them into index 0.
    if (index == 26)
        return Glyph(0xF061);
    if (index == 27)
        return Glyph(0xF062);
    // Index 0 gives U+F041 and 25 gives U+F05A; any index not handled so far gives U+F041.
    return Glyph(0xF041 + (index >= 0 && index <= 25 ? index : 0));
}

QChar CScKayFontCode::GetOctaveLabel(int kind) const
{
    static const ushort kLabels[6] = {0xF08C, 0xF08D, 0xF0F7, 0xF0F8, 0xF0F9, 0xF0FA};
    return QChar(kLabels[EntryOrDefault(kind, 6, 0)]);
}

QChar CScKayFontCode::GetJumpSign(int kind) const
{
    if (kind == 1)
        return Glyph(0xF04D);
    if (kind == 2)
        return Glyph(0xF08E);
    return Glyph(0xF08B);
}

QChar CScKayFontCode::GetMeasureRepeat(short kind) const
{
    // Only kind 0 selects U+F090 here, whereas GetRepeatSign selects U+F08F only for kind 1. The
    // two agree for 0 and 1 but differ for other kinds: 2 gives U+F08F here and U+F090 there.
    return Glyph(kind == 0 ? 0xF090 : 0xF08F);
}

// Kinds 5 to 8 repeat the note values of kinds 1 to 4 (half, quarter, eighth, sixteenth).
QChar CScKayFontCode::GetTempoNote(int kind) const
{
    static const ushort kNotes[4] = {0xF0C4, 0xF089, 0xF092, 0xF093};
    // Kind 6 gives (6 - 1) % 4 = 1, the quarter, just as kind 2 does. The range check also keeps
    // the index from turning negative for kinds below 1.
    if (kind >= 1 && kind <= 8)
        return QChar(kNotes[(kind - 1) % 4]);
    // The remaining kinds show the whole note head, which needs no stem.
    return Glyph(0xF0D7);
}

QChar CScKayFontCode::GetFretboardGrid(int kind) const
{
    // This and the next three getters pass the kind on unchanged; its range and default are
    // decided in FontCodeTables.
    return FontCodeTables::FretboardGrid(kind);
}
QChar CScKayFontCode::GetArc(int kind) const
{
    return FontCodeTables::Arc(kind);
}
QChar CScKayFontCode::GetFretLabel(int kind) const
{
    return FontCodeTables::FretLabel(kind);
}
QChar CScKayFontCode::GetChordMark(int kind) const
{
    return FontCodeTables::ChordMark(kind);
}
QChar CScKayFontCode::GetRepeatSign(int kind) const
{
    return Glyph(kind == 1 ? 0xF08F : 0xF090);
}
