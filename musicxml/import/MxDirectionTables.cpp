/*
 * These functions turn the texts of a MusicXML file into the small codes the score's marks are set
 * with. They keep no state between calls, and a text they don't know gets a fallback value instead
 * of an error. A metronome mark takes two of them in turn: BeatUnitToNoteType gives the note's
 * length, from which QuarterTempoOf works out the play value. The words of a direction are tested
 * for a jump as they were read; their music-font characters are replaced only when they are
 * printed as a text.
 */
#include "musicxml/import/MxDirectionTables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace MxImport {

QString WordsWithoutMusicFontCharacters(const QString& words)
{
    struct Replacement
    {
        ushort code;
        uint symbol;
    };
    static constexpr Replacement kSymbols[] = {
        {0xE047, 0x1D10B}, // segno
        {0xE048, 0x1D10C}, // coda
        {0xECA2, 0x1D15D}, // whole note
        {0xECA3, 0x1D15E}, // half note, stem up and stem down
        {0xECA4, 0x1D15E},
        {0xECA5, 0x1D15F}, // quarter note
        {0xECA6, 0x1D15F},
        {0xECA7, 0x1D160}, // eighth note
        {0xECA8, 0x1D160},
        {0xECA9, 0x1D161}, // sixteenth note
        {0xECAA, 0x1D161},
        {0xECB7, '.'},     // the augmentation dot after a note
    };
    QString out;
    out.reserve(words.size());
    for (const QChar c : words) {
        const ushort code = c.unicode();
        if (code >= 0xE520 && code <= 0xE526) {
            out.append(QLatin1Char("pmfrszn"[code - 0xE520]));
            continue;
        }
        const auto* found = std::find_if(std::begin(kSymbols), std::end(kSymbols),
                                         [code](const Replacement& r) { return r.code == code; });
        // The metronome and sign symbols lie above 0xFFFF, so each takes two QChars, and the
        // result can be longer than the words that came in.
        if (found != std::end(kSymbols))
            out.append(QString::fromUcs4(&found->symbol, 1));
        else
            out.append(c);
    }
    return out;
}

int JumpKindOfWords(const QString& words)
{
    // Longer texts stand before the texts they begin with, so "D.S. al Fine" is not read as "D.S.".
    static const char* const kJumpTexts[] = {"D.C. al Coda", "D.S. al Coda", "D.C. al Fine", "D.S. al Fine", "Fine",
                                             "D.C.",         "D.S.",         "Coda",         "To Coda"};
    // The index found is the jump kind itself, so the table's order sets the codes as well as the
    // priority. They share their numbering with the visitor's kSound constants: "Fine" is 4 in
    // both.
    for (int i = 0; i < static_cast<int>(std::size(kJumpTexts)); ++i) {
        if (words.startsWith(QLatin1String(kJumpTexts[i])))
            return i;
    }
    return -1;
}

TempoUnit BeatUnitToNoteType(const QString& unit, int dots)
{
    const bool dotted = dots == 1;
    if (unit == QLatin1String("whole"))
        return {0, 32};
    if (unit == QLatin1String("half"))
        return dotted ? TempoUnit{5, 24} : TempoUnit{1, 16};
    if (unit == QLatin1String("quarter"))
        return dotted ? TempoUnit{6, 12} : TempoUnit{2, 8};
    if (unit == QLatin1String("eighth"))
        return dotted ? TempoUnit{7, 6} : TempoUnit{3, 4};
    if (unit == QLatin1String("16th"))
        return dotted ? TempoUnit{8, 3} : TempoUnit{4, 2};
    // An unknown unit counts as a plain quarter.
    return {2, 8};
}

int QuarterTempoOf(long perMinute, int thirtySeconds)
{
    if (perMinute <= 0 || thirtySeconds <= 0)
        return 0;
    // Eight thirty-seconds make a quarter: 80 dotted quarters give 80 * 12 / 8 = 120. A slow value
    // that rounds to 0 is raised to 1, because 0 means no tempo.
    const double quarters = std::round(static_cast<double>(perMinute) * thirtySeconds / 8.0);
    return static_cast<int>(std::clamp(quarters, 1.0, 32767.0));
}

unsigned char FontStyleBits(const QString& style)
{
    if (style == QLatin1String("bold"))
        return 1;
    if (style == QLatin1String("italic"))
        return 2;
    if (style == QLatin1String("underline"))
        return 4;
    return 0;
}

int OctaveShiftKind(const QString& type, int size, int previous)
{
    const bool down = type == QLatin1String("down");
    const bool up = type == QLatin1String("up");
    // MakeOctaveLines draws kinds 1 and 5 below the staff, so these numbers must agree with it.
    if (size == 8)
        return down ? 0 : up ? 1 : 2;
    if (size == 15)
        return down ? 4 : up ? 5 : 3;
    return previous;
}

int BarStyleToEndKind(const QString& style, int current)
{
    if (style == QLatin1String("dashed"))
        return 9;
    // The styles are listed because BarStyleToKind answers 1 for a text it doesn't know, which
    // would overwrite the current kind. "heavy" gets its 1 through that same fallback.
    if (style == QLatin1String("none") || style == QLatin1String("heavy") || style == QLatin1String("light-light") ||
        style == QLatin1String("light-heavy") || style == QLatin1String("dotted"))
        return BarStyleToKind(style);
    return current;
}

int BarStyleToKind(const QString& style)
{
    if (style == QLatin1String("none"))
        return 0;
    if (style == QLatin1String("light-light"))
        return 5;
    if (style == QLatin1String("light-heavy"))
        return 4;
    if (style == QLatin1String("dotted"))
        return 6;
    return 1;
}

int EndingPassMask(const QString& number)
{
    int mask = 0;
    // -1 means that no digit has been read since the last separator, so the space in "1, 2" adds
    // nothing.
    long value = -1;
    auto finish = [&]() {
        if (value >= 1 && value <= 32)
            mask |= 1 << (value - 1);
        value = -1;
    };
    for (QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // The cap keeps a long run of digits from overflowing, and 1000 is still too high for
            // finish to accept.
            value = std::min<long>((value < 0 ? 0 : value) * 10 + (c.unicode() - '0'), 1000);
        } else {
            finish();
        }
    }
    // The last number has no separator behind it; without this call "1, 2" would give 1 instead of
    // 3.
    finish();
    return mask;
}

} // namespace MxImport
