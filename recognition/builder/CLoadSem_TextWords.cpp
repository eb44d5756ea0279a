// The words between the staves: lyric syllables cut at dashes, bar-number texts, and the lyric rows
// numbered as verses.

#include "recognition/builder/CLoadSem.h"

#include "foundation/draw/CMFont.h"
#include "foundation/io/CMFile.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/StaveTextGaps.h"
#include "recognition/builder/StaveTextPicture.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

#include <map>

namespace {

Q_LOGGING_CATEGORY(lcStaveWords, "cantivo.recognition.stavewords", QtWarningMsg)

// A word the engine is not sure of is kept only when every one of its symbols is sure.
constexpr float kSureWord = 60.0f;
constexpr float kSureSymbol = 60.0f;
// Pepper specks left out of the stave text picture above which the page is a noisy scan (clean pages have
// a handful at most, noisy ones thousands).
constexpr int kNoisyPepper = 500;
// Paper rows kept between two rows of words, in staff spaces: shorter, the reader's rows were read otherwise
// on some pages (its layout measures the spacing of the rows).
constexpr int kKeptPaperRows = 4;

// The symbols of element e: from its first symbol up to the next element's first (its word's end).
int SymbolEnd(const OcrReading& reading, int e)
{
    return e + 1 < reading.elements.size() ? reading.elements[e + 1].nFirstSymbol : reading.symbols.size();
}

// UTF-16 count, then the code units, both little-endian; longer texts are cut at the count's limit.
void AppendText(QByteArray* block, const QString& text)
{
    const int count = qMin(text.size(), 0xFFFF);
    block->append(static_cast<char>(count & 0xFF));
    block->append(static_cast<char>((count >> 8) & 0xFF));
    for (int i = 0; i < count; ++i) {
        const ushort unit = text.at(i).unicode();
        block->append(static_cast<char>(unit & 0xFF));
        block->append(static_cast<char>(unit >> 8));
    }
}

bool HasLetterOrDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return true;
    }
    return false;
}

// A dynamic mark read as a word ("mf", "pp", "sfz"): it stands between the staves like a syllable but is
// none. Lower case only, as marks are printed; a capital makes it a word.
bool IsDynamicWord(const QString& text)
{
    static const QRegularExpression kDynamic(
        QStringLiteral("^(p{1,4}|f{1,4}|m[pf]|s?f{1,2}z|s?fp{1,2}|sf|rfz?)$"));
    return kDynamic.match(text).hasMatch();
}

// The letters of the dynamic mark a word is, empty when it is none. The reader takes the mark font's
// swash s for a capital; no word opens with "Sf" followed by nothing but a mark's letters. It takes the
// mark font's heavy p for a capital as often ("Pp", "pP", "P"): a word of p's alone is a piano mark.
QString DynamicOfWord(const QString& read)
{
    // A hairpin that opens or closes at the mark has its tip read with it ("p<", "fp>", "=p"): the tip is
    // no letter of the mark. So is the dash, underscore or tilde the reader adds beside a bold italic mark
    // with nothing drawn there ("p_", "sf_", "pp-", "mp~" on pages of our own).
    QString text = read;
    static const QRegularExpression kHairpinTips(QStringLiteral("^[<>=_~\\-]+|[<>=_~\\-]+$"));
    text.remove(kHairpinTips);
    if (text.isEmpty())
        return QString();
    if (IsDynamicWord(text))
        return text;
    static const QRegularExpression kPianoLetters(QStringLiteral("^[Pp]{1,4}$"));
    if (kPianoLetters.match(text).hasMatch())
        return text.toLower();
    if (text.size() >= 2 && text.startsWith(QLatin1String("Sf"))) {
        const QString folded = QLatin1Char('s') + text.mid(1);
        if (IsDynamicWord(folded))
            return folded;
    }
    return QString();
}

// The mark a word alone in its row stands for when the reader took a mark's letters for others. On pages
// of our own, bold italic marks in the text faces Debian ships, set as printed and set tight (the letters
// touching), were read so: the heavy f before another as a capital or small i ("If", "if", "iff" of an
// "fff"), before a p as an I or J ("Ip", "Jp", "ip", "jp"), the f of an "sfp" swallowed by the capital S
// beside it ("Sp", and "Spp" or "spp" of an "sfpp"), the f before a z as an i ("riz", "siz"), and the m
// of an "mf" as an n ("nf"). Each of these came back for one mark only, but for "Sp", which came back for
// an "sfp" or "sfpp" 37 times in 41 and for an "fp" 4 times. A small "sp" came back for an "sfp" too, but
// it is a mark of its own (subito piano) and stays one. The heavy p is read as a capital as
// often as in a mark read whole ("JP"). "if" is a lyric's word too, so only a word with no other word near
// it in its row is taken for the mark. On engraved pages the heavy f alone, with its curled head and tail,
// came back as a capital S (two of two over a song's voice), and the pair of them at a hairpin's end as "IS",
// the first as the capital I it is read as before another f, the second as that S (three of four over a
// quartet's staves).
QString MarkOfLoneWord(const QString& read)
{
    struct Misread
    {
        const char* pszRead;
        const char* pszMark;
    };
    static const Misread kMisreads[] = {
        {"If", "ff"},   {"if", "ff"},   {"iff", "fff"}, {"Ip", "fp"},    {"Jp", "fp"},
        {"ip", "fp"},   {"jp", "fp"},   {"Sp", "sfp"},  {"Spp", "sfpp"}, {"spp", "sfpp"},
        {"riz", "rfz"}, {"siz", "sfz"}, {"nf", "mf"},   {"S", "f"},      {"IS", "ff"},
    };
    QString text = read;
    if (text.size() >= 2 && text.endsWith(QLatin1Char('P')))
        text[text.size() - 1] = QLatin1Char('p');
    for (const Misread& misread : kMisreads) {
        if (text == QLatin1String(misread.pszRead))
            return QString::fromLatin1(misread.pszMark);
    }
    return QString();
}

// No other word of the reading stands in the element's row within three of its heights before or after
// it. Lyrics run on in their row; marks stand apart from any syllable. Another mark or a reading without a
// letter or digit (a hairpin read as "=" or ">") is no word: a row of marks and hairpins ("ff", "pp", "ff")
// leaves each mark alone.
bool IsLoneElement(const OcrReading& reading, int index)
{
    const OcrElement& own = reading.elements[index];
    const int height = own.bottom - own.top;
    if (height <= 0)
        return false;
    for (int e = 0; e < reading.elements.size(); ++e) {
        const OcrElement& other = reading.elements[e];
        if (e == index || other.bottom <= own.top || other.top >= own.bottom ||
            !HasLetterOrDigit(other.text) || !DynamicOfWord(other.text.trimmed()).isEmpty())
            continue;
        const int gap = qMax(other.left - own.right, own.left - other.right);
        if (gap < 3 * height)
            return false;
    }
    return true;
}

// What stands at the left of a mark read with an f as its first letter or its second after an s.
enum class MarkOpening
{
    Unclear,
    Swash, // a swash s on the baseline before the f
    Tail   // the f's own tail, hanging below the baseline, and nothing else
};

bool IsInk(const QImage& picture, int x, int y)
{
    return qGray(picture.pixel(x, y)) < 128;
}

// The reader takes the heavy f's tail, which hangs left below the baseline, for a swash s ("Sp" of an fp,
// "Sf" of an f), and passes over the swash s before the f of an "sfz" or "sfpp" as often. The ink tells
// them apart at the lower middle of the x height, two fifths to two thirds down the mark's box (which runs
// from the f's head to its foot or a p's): the first stroke there from the left is the f's stem, which
// runs on up to the f's head in the box's top quarter, or an s, which ends at the x height. The f is read
// first only where its tail is the leftmost ink, below that band and a fifth of the height or more left of
// the stem (an s joined to the f's bar leads up to the head too, but stands at the left edge itself); the
// s only where it stands at the mark's left edge.
MarkOpening ReadMarkOpening(const QImage& picture, const QRect& box)
{
    const QRect area = box & picture.rect();
    const int height = area.height();
    if (height < 12)
        return MarkOpening::Unclear;
    auto ink = [&](int x, int row) { return IsInk(picture, area.left() + x, area.top() + row); };
    const int width = area.width();
    int left = width;
    int leftRow = -1;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < left; ++x) {
            if (ink(x, row)) {
                left = x;
                leftRow = row;
                break;
            }
        }
    }
    const int bandTop = height * 2 / 5;
    const int bandBottom = height * 2 / 3;
    const int middle = (bandTop + bandBottom) / 2;
    int from = 0;
    while (from < width && !ink(from, middle))
        ++from;
    if (from >= width)
        return MarkOpening::Unclear;
    const int first = from;
    int to = from;
    while (to + 1 < width && ink(to + 1, middle))
        ++to;
    // The first stroke followed up row by row through the ink that touches it.
    bool bReachesHead = false;
    for (int row = middle - 1; row >= 0; --row) {
        int nextFrom = width;
        int nextTo = -1;
        for (int x = std::max(0, from - 1); x <= std::min(width - 1, to + 1); ++x) {
            if (!ink(x, row))
                continue;
            int runFrom = x;
            while (runFrom > 0 && ink(runFrom - 1, row))
                --runFrom;
            int runTo = x;
            while (runTo + 1 < width && ink(runTo + 1, row))
                ++runTo;
            nextFrom = std::min(nextFrom, runFrom);
            nextTo = std::max(nextTo, runTo);
            x = runTo;
        }
        if (nextTo < 0)
            break;
        from = nextFrom;
        to = nextTo;
        if (row < height / 4) {
            bReachesHead = true;
            break;
        }
    }
    if (bReachesHead)
        return leftRow >= bandBottom && first > left + height / 5 ? MarkOpening::Tail : MarkOpening::Unclear;
    return first <= left + height / 5 ? MarkOpening::Swash : MarkOpening::Unclear;
}

} // namespace

namespace {

// The chord a mark read as a word belongs to: the one nearest it that it stands over, within three spaces of
// the staff, the chord's top head or its up stem's tip (over a head, nHeadReach where the caller gives it),
// or, where bUnder allows, under, within two of the lowest head or the bottom line, where no lyric row
// starts; within a space of the chord's heads across. A mark is a space high, a boxed rehearsal letter
// taller, and no wider than two. Model units, the bar's frame (its y origin on the bottom line).
CScStem* ChordOfMarkWord(const CLoadSem::StaveTextItem& item, bool bUnder, bool* pAbove, int nHeadReach = 0)
{
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    if (space <= 0 || 2 * item.modelHeight > 3 * space || item.modelWidth > 2 * space)
        return nullptr;
    const int centre = item.relX + item.modelWidth / 2;
    const int middle = item.relY + item.modelHeight / 2;
    CScStem* nearest = nullptr;
    int nearestDistance = space + 1;
    for (CScObject* sub = item.bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord || chord->IsGrace() || chord->GetNoteHeadCount() == 0)
            continue;
        int top = -4 * space;
        int bottom = 0;
        int x = 0;
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
            CScNoteHead* head = chord->GetNoteHead(h);
            top = std::min(top, head->GetPosY());
            bottom = std::max(bottom, head->GetPosY());
            x = chord->GetPosX() + head->GetPosX() + head->CalcHeadSize() / 2;
        }
        // Over a chord whose stem points up, a mark stands over the stem's tip.
        const int reach = nHeadReach > 0 && top <= chord->GetStemTipY() ? nHeadReach : 3 * space;
        top = std::min(top, chord->GetStemTipY());
        const bool over = middle < top && middle > top - reach;
        const bool under = bUnder && middle > bottom && middle < bottom + 2 * space;
        const int distance = std::abs(centre - x);
        if ((over || under) && distance < nearestDistance) {
            nearest = chord;
            nearestDistance = distance;
            if (pAbove)
                *pAbove = over;
        }
    }
    return nearest;
}

// Whether a chord of the word's bar stands over it, within a space of its middle across: a syllable is sung
// to a note over it, never under a rest.
bool NoteOverWord(const CLoadSem::StaveTextItem& item, int space)
{
    const int centre = item.relX + item.modelWidth / 2;
    for (CScObject* sub = item.bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord || chord->IsGrace())
            continue;
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
            CScNoteHead* head = chord->GetNoteHead(h);
            if (std::abs(chord->GetPosX() + head->GetPosX() + head->CalcHeadSize() / 2 - centre) <= space)
                return true;
        }
    }
    return false;
}

// A word between two staves is filed with the staff over it, where a syllable of its would stand; a mark
// printed over a chord of the staff under it, nearer to that staff than to its own or under no note of its
// own staff, is that chord's: the chord, or null.
CScStem* ChordUnderMarkOfStaffBelow(const CLoadSem::StaveTextItem& item)
{
    CScBar* below = item.bar ? item.bar->GetBarInNextStaff() : nullptr;
    CScSystemStaff* staff = below ? below->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    if (!below || space <= 0 ||
        below->GetSuperObjectOfKind(ScKind::kSystem) != item.bar->GetSuperObjectOfKind(ScKind::kSystem))
        return nullptr;
    const CMPoint from = CLoadSem::GetBarOrigin(item.bar);
    const CMPoint to = CLoadSem::GetBarOrigin(below);
    CLoadSem::StaveTextItem moved = item;
    moved.bar = below;
    moved.relX = item.relX + from.x() - to.x();
    moved.relY = item.relY + from.y() - to.y();
    // Over the piano's staff under a song's voice a mark may stand higher than over a lone staff: up to
    // three and a half spaces over the chord's top head.
    bool above = false;
    CScStem* chord = ChordOfMarkWord(moved, false, &above, 7 * space / 2);
    if (!chord || !above)
        return nullptr;
    // Both frames' y origin is their staff's bottom line, y growing downwards: the word's middle is nearer
    // to the chord's top (its highest head, the staff's top line or its up stem's tip) than to its own staff.
    int top = std::min(-4 * space, chord->GetStemTipY());
    for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
        top = std::min(top, chord->GetNoteHead(h)->GetPosY());
    const int middle = moved.relY + moved.modelHeight / 2;
    const bool nearer = top - middle < item.relY + item.modelHeight / 2;
    return nearer || !NoteOverWord(item, space) ? chord : nullptr;
}

// A marcato's wedge printed over or under a note, read as a capital ("A") or as the sign itself: alone over
// the chord nearest it, clear of the rows where syllables stand, it is the chord's mark, tried before the
// word becomes a text or a syllable. True when the mark was made.
bool TakeMarcatoRead(const CLoadSem::StaveTextItem& item)
{
    static const QStringList kWedges{QStringLiteral("A"), QStringLiteral("^"), QString(QChar(0x039B)),
                                     QString(QChar(0x2227))};
    if (!kWedges.contains(item.text.trimmed()))
        return false;
    bool above = false;
    CScStem* chord = ChordOfMarkWord(item, true, &above);
    if (!chord)
        chord = ChordUnderMarkOfStaffBelow(item);
    if (!chord)
        return false;
    above = above || chord->GetSuperBar() != item.bar;
    // The engine may have found the wedge itself: the same print read twice is one mark.
    bool held = false;
    for (CScNoteMarkMsg* mark : chord->GetNoteMarks())
        held = held || mark->GetKind() == CScNoteMarkMsg::kMarcato;
    if (!held)
        CLoadSem::AddNoteMark(chord, CScNoteMarkMsg::kMarcato, above ? 0 : 1);
    return true;
}

// A trill's sign over a note, read as its letters ("tr") or as what the reader makes of its italic letters
// and the wavy line after them ("r", "ro", "rm", "tr~"): over the chord nearest it, it is the chord's trill,
// tried before the word becomes the label of a trill line, a text or a syllable. True when the mark was made.
bool TakeTrillRead(const CLoadSem::StaveTextItem& item)
{
    static const QRegularExpression kTrill(QStringLiteral("^(?:tr[~.]?|r|ro|rm)$"));
    if (!kTrill.match(item.text.trimmed()).hasMatch())
        return false;
    CScStem* chord = ChordOfMarkWord(item, false, nullptr);
    // Between two staves the reader's "r", "ro" or "rm" is as often a stroke, a wedge or a syllable sung to
    // the staff over them ("ro" of "roses"): only the sign's two letters are the trill of a chord under them.
    static const QRegularExpression kLetters(QStringLiteral("^tr[~.]?$"));
    if (!chord && kLetters.match(item.text.trimmed()).hasMatch())
        chord = ChordUnderMarkOfStaffBelow(item);
    if (!chord)
        return false;
    bool held = false;
    for (CScNoteMarkMsg* mark : chord->GetNoteMarks())
        held = held || mark->GetKind() == CScNoteMarkMsg::kTrill;
    if (!held)
        CLoadSem::AddNoteMark(chord, CScNoteMarkMsg::kTrill, 0);
    return true;
}

} // namespace

bool CLoadSem::TakeMarcatoWord(const StaveTextItem& item)
{
    return TakeMarcatoRead(item);
}

bool CLoadSem::IsStaveMarkWord(const QString& text)
{
    return !DynamicOfWord(text).isEmpty();
}

bool CLoadSem::IsMisreadMarkWord(const QString& text)
{
    return !MarkOfLoneWord(text).isEmpty();
}

QString CLoadSem::MarkOfMisreadWord(const QString& text)
{
    return MarkOfLoneWord(text);
}

void CLoadSem::SettleMarkOpenings(const QImage& picture, OcrReading* pReading)
{
    if (!pReading || picture.isNull())
        return;
    for (int e = 0; e < pReading->elements.size(); ++e) {
        OcrElement& element = pReading->elements[e];
        const QString text = element.text;
        const int first = element.nFirstSymbol;
        // Only a reading whose symbols are its letters one by one is read letter by letter here.
        if (text.size() < 1 || first < 0 || SymbolEnd(*pReading, e) - first != text.size())
            continue;
        bool bLetters = true;
        for (int k = 0; k < text.size(); ++k)
            bLetters = bLetters && text[k].isLetter() && pReading->symbols[first + k].text == text.mid(k, 1);
        if (!bLetters)
            continue;
        const bool bSwashRead = text.size() >= 2 && text[0].toLower() == QLatin1Char('s') &&
                                (text[1] == QLatin1Char('f') || text[1] == QLatin1Char('p'));
        // With its tail taken for a capital S, the rest of an engraved heavy f, its stem crossed by its bar,
        // comes back as a t, an I or an F ("St" of an f, "SIF" of an ff): after such an S, each of those
        // letters is an f when nothing but them follows.
        const QString fBodies = text.size() >= 2 && text.size() <= 3 && text[0] == QLatin1Char('S')
                                    ? QString(text.size() - 1, QLatin1Char('f'))
                                    : QString();
        bool bFBodiesRead = !fBodies.isEmpty();
        for (int k = 1; bFBodiesRead && k < text.size(); ++k)
            bFBodiesRead = QStringLiteral("tIFf").contains(text[k]);
        // The letters after the s the reader gave (its "S" stands for the f itself before a p), and those
        // of a mark of two letters or more read with its f first, with an s before them. A lone f is not
        // given one: the reader reads a swash s clear of the f apart, and one joined to it with the f.
        const QString withoutSwash = bFBodiesRead                  ? fBodies
                                     : !bSwashRead                 ? QString()
                                     : text[1] == QLatin1Char('f') ? text.mid(1)
                                                                   : QLatin1Char('f') + text.mid(1);
        const QString withSwash =
            text.size() >= 2 && text.startsWith(QLatin1Char('f')) ? QLatin1Char('s') + text : QString();
        const bool bTailRead = bSwashRead || bFBodiesRead;
        if (!(bTailRead && IsDynamicWord(withoutSwash)) &&
            !(!withSwash.isEmpty() && IsDynamicWord(withSwash)))
            continue;
        const QRect box(QPoint(element.left, element.top), QPoint(element.right - 1, element.bottom - 1));
        const MarkOpening opening = ReadMarkOpening(picture, box);
        if (bTailRead && opening == MarkOpening::Tail && IsDynamicWord(withoutSwash)) {
            OcrSymbol& read = pReading->symbols[first];
            if (bFBodiesRead) {
                for (int k = 1; k < text.size(); ++k)
                    pReading->symbols[first + k].text = QStringLiteral("f");
            }
            if (bFBodiesRead || text[1] == QLatin1Char('f')) {
                // The s the reader saw is the f's tail: the f's symbol takes its place and its box.
                OcrSymbol& f = pReading->symbols[first + 1];
                f.left = std::min(f.left, read.left);
                f.top = std::min(f.top, read.top);
                f.bottom = std::max(f.bottom, read.bottom);
                pReading->symbols.remove(first);
                for (int later = e + 1; later < pReading->elements.size(); ++later)
                    --pReading->elements[later].nFirstSymbol;
            } else {
                read.text = QStringLiteral("f");
            }
            element.text = withoutSwash;
        } else if (!withSwash.isEmpty() && opening == MarkOpening::Swash && IsDynamicWord(withSwash)) {
            // The f's symbol holds the s the reader passed over; the s is given the same box.
            OcrSymbol swash = pReading->symbols[first];
            swash.text = QStringLiteral("s");
            pReading->symbols.insert(first, swash);
            for (int later = e + 1; later < pReading->elements.size(); ++later)
                ++pReading->elements[later].nFirstSymbol;
            element.text = withSwash;
        }
    }
}

void CLoadSem::ReadStaveTextWords(OcrTextReader* engine, LyricLines* pLines, const QImage& picture,
                                  int nScale, int nSpacing, int nSkew, int nRowOffset, int nColOffset)
{
    if (!engine || !pLines)
        return;
    // The reader is handed the picture with the wide paper between far-apart syllables shortened to a
    // space (a word space is a third of one or less, so the syllables stay words apart), and its boxes are
    // moved back onto the picture before anything reads them. Rows closer than half a space stay in one
    // band, as the dot of an i stays over its stem. A noisy scan's picture keeps its columns: its ragged
    // glyphs and leftover specks were read worse close together. On every page the paper rows where the
    // staves stood are shortened to a few spaces, since the reader's layout stage walks every pixel.
    const int space = nSpacing / 1024;
    const QRect area = TextPictureArea(picture);
    NarrowedColumns columns;
    const bool bNoisy = m_nStaveTextPepper > kNoisyPepper;
    const QImage narrowed = space > 0 ? NarrowWideGaps(picture, area, bNoisy ? area.width() : space,
                                                       qMax(1, space / 2), &columns, kKeptPaperRows * space)
                                      : QImage();
    qCDebug(lcStaveWords) << "stave text pepper" << m_nStaveTextPepper << "bands" << columns.bands.size()
                          << "widths" << columns.nSourceWidths << "->" << columns.nNarrowedWidths;
    // A blank picture would leave the engine with nothing (or an old picture) to read.
    if (!(narrowed.isNull() ? engine->SetPicture(picture, area)
                            : engine->SetPicture(narrowed, narrowed.rect())))
        return;
    engine->Recognize();
    OcrReading reading;
    if (!engine->ReadElements(OcrTextReader::kLevelWord, &reading))
        return;
    if (!narrowed.isNull())
        WidenReading(columns, &reading);
    SettleMarkOpenings(picture, &reading);
    RereadUnreadMarks(engine, picture, nSpacing, &reading);
    RereadUnreadDirections(engine, picture, nSpacing, &reading);
    // The picture was painted level (CreateStaveTextImage).
    UnlevelReading(&reading, nSkew);
    ReadStaveTextReading(reading, pLines, nScale, nSpacing, nSkew, nRowOffset, nColOffset);
}

void CLoadSem::ReadStaveTextReading(const OcrReading& reading, LyricLines* pLines, int nScale, int nSpacing,
                                    int nSkew, int nRowOffset, int nColOffset)
{
    m_pLastStaveSyllable = nullptr;
    m_staveSyllablesBefore.clear();
    m_lastStaveDirection = {};
    m_bLastStaveWordTookMark = false;
    m_pOpenHeading = nullptr;
    m_pBracketChange = nullptr;
    m_syllableNoteTypes.clear();
    // The reader's own lone letters become marks during the reading: a word's letters it read apart are
    // joined by the rules for a mark before a word; those after or inside a word are the engine's.
    m_engineMarks.clear();
    // Where the picture was given letters back from the page: a mark the engine made of such a letter is read
    // with its word already.
    m_givenBackModel.clear();
    for (const QRect& gap : qAsConst(m_givenBackLetters)) {
        StaveTextItem where;
        if (!LocateStaveTextItem(&where, gap.left(), gap.top(), gap.right() + 1, gap.bottom() + 1, nScale,
                                 nSpacing, nSkew, nRowOffset, nColOffset))
            continue;
        const CMPoint origin = GetBarOrigin(where.bar);
        m_givenBackModel.append(
            QRect(origin.x() + where.relX, origin.y() + where.relY, where.modelWidth, where.modelHeight));
    }
    for (int s = 0; m_pPage && s < m_pPage->GetSystemCount(); ++s) {
        CScSystem* system = m_pPage->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* staff = system->GetSystemStaffAt(k);
            for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
                for (CScObject* sub = staff->GetBarAt(b) ? staff->GetBarAt(b)->GetFirstSubObject() : nullptr;
                     sub; sub = sub->GetNextObject()) {
                    if (auto* mark = qobject_cast<CScDynamicMsg*>(sub))
                        m_engineMarks.insert(mark);
                }
            }
        }
    }
    float confidence = 0.0f;
    bool bLone = false;
    auto makeItem = [&](const QString& text, int left, int top, int right, int bottom) {
        StaveTextItem item;
        if (!LocateStaveTextItem(&item, left, top, right, bottom, nScale, nSpacing, nSkew, nRowOffset,
                                 nColOffset))
            return;
        const QString misread = bLone ? MarkOfLoneWord(text) : QString();
        const QString dynamic = misread.isEmpty() ? DynamicOfWord(text) : misread;
        item.text = dynamic.isEmpty() ? text : dynamic;
        if (!dynamic.isEmpty()) {
            // A mark belongs to the bar its letters stand in. Its box reaches further left than they do,
            // with the slanted descender of an italic p (or a hairpin's tip read with it), and past the bar
            // line of a mark set close after it: the bar is found a little inside the letters, the mark
            // still standing at its box's left edge.
            const int inside = left + std::min((right - left) / 2, nSpacing / 1024);
            StaveTextItem letters;
            if (LocateStaveTextItem(&letters, inside, top, right, bottom, nScale, nSpacing, nSkew, nRowOffset,
                                    nColOffset) &&
                letters.bar != item.bar) {
                item.relX = letters.relX - (letters.x - item.x);
                item.relY = letters.relY;
                item.bar = letters.bar;
            }
            MakeStaveDynamic(item);
        } else {
            // The z of an "fz" or "sfz" read apart from the heavy f the engine found completes the mark
            // before it; with none there it is read on as any word.
            StaveTextItem letter = item;
            letter.text = QStringLiteral("z");
            const bool bCompletes = text.trimmed().compare(letter.text, Qt::CaseInsensitive) == 0 &&
                                    MakeStaveDynamic(letter, true);
            if (!bCompletes && !OpenEngineMarkAfter(item) && !CloseEngineMarkAround(item)) {
                CScLyricMsg* before = m_pLastStaveSyllable;
                // A metronome mark's number is read without its note, which the engine took: the page
                // tells a half note's open head from a quarter's.
                m_nWordNoteType =
                    m_pServices && MetronomeNumberOfWord(item.text, nullptr) > 0
                        ? MetronomeNoteTypeBefore(m_pServices->pageBitmap,
                                                  QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                                                  nSpacing / 1024)
                        : -1;
                MakeStaveTextObject(item, pLines);
                if (m_pLastStaveSyllable && m_pLastStaveSyllable != before) {
                    m_syllableConfidence[m_pLastStaveSyllable] = confidence;
                    if (m_nWordNoteType >= 0)
                        m_syllableNoteTypes[m_pLastStaveSyllable] = m_nWordNoteType;
                }
                m_nWordNoteType = -1;
            }
        }
    };
    // A lone p or f is read first: a word read before it on the page could not take it back as its
    // letter (the reader may give the p of "tempo" after its "o", the descender putting it a row lower).
    auto isMarkLetter = [](const OcrElement& element) {
        const QString mark = DynamicOfWord(element.text.trimmed());
        return mark == QLatin1String("p") || mark == QLatin1String("f");
    };
    QVector<int> order;
    for (int pass = 0; pass < 2; ++pass) {
        for (int e = 0; e < reading.elements.size(); ++e) {
            if (isMarkLetter(reading.elements[e]) == (pass == 0))
                order.append(e);
        }
    }
    // A p or f read over a letter of a sure word ("tempo" and its p read once more, where the page gave
    // the word's letter back across a bar line) is that letter read twice: the word holds it.
    auto isLetterOfSureWord = [&](int e) {
        const OcrElement& own = reading.elements[e];
        const QPoint middle((own.left + own.right) / 2, (own.top + own.bottom) / 2);
        for (int w = 0; w < reading.elements.size(); ++w) {
            const OcrElement& word = reading.elements[w];
            const QString text = word.text.trimmed();
            if (w != e && word.fConfidence > kSureWord && text.size() > 1 && DynamicOfWord(text).isEmpty() &&
                QRect(QPoint(word.left, word.top), QPoint(word.right - 1, word.bottom - 1))
                    .contains(middle) &&
                text.contains(own.text.trimmed()))
                return true;
        }
        return false;
    };
    for (const int e : order) {
        const OcrElement& element = reading.elements[e];
        if (isMarkLetter(element) && isLetterOfSureWord(e))
            continue;
        confidence = element.fConfidence;
        bLone = IsLoneElement(reading, e);
        QString word = element.text;
        const int first = element.nFirstSymbol;
        const int end = SymbolEnd(reading, e);
        if (word.isEmpty() || element.fConfidence <= kSureWord) {
            QString kept;
            int keptCount = 0;
            int visited = 0;
            for (int k = first; k < end; ++k) {
                const OcrSymbol& symbol = reading.symbols[k];
                if (!symbol.text.isEmpty() && symbol.fConfidence >= kSureSymbol) {
                    kept += symbol.text;
                    ++keptCount;
                }
                ++visited;
                if (visited >= word.size())
                    break;
            }
            if (keptCount != word.size() || word.isEmpty())
                continue;
            word = kept;
        }
        QString pending;
        int left = -1, top = -1, right = 0, bottom = 0;
        bool bExtender = false;
        // Lyrics set tight under their notes leave word spaces the reader takes for letter gaps ("word and
        // deed" read as one word). Letters of a word stand a twentieth of an em apart or less, a word space
        // is a fifth of an em or more: a gap over an eighth of an em parts two words. The tallest letter,
        // about three quarters of an em, measures the em. Noise read as letters has wide gaps too: only
        // parts of two letters or more on both sides are words. Italics open wide gaps inside a word
        // ("mol to"): a direction read whole stays whole.
        const int count = qMin(end, first + static_cast<int>(word.size())) - first;
        const bool bWhole = IsStaveDirectionWord(word);
        int tallest = 0;
        for (int k = first; k < first + count && !bWhole; ++k)
            tallest = qMax(tallest, reading.symbols[k].bottom - reading.symbols[k].top);
        const int wordSpace = tallest / 6;
        QVector<bool> wide(count, false);
        for (int i = 1; i < count && wordSpace > 0; ++i)
            wide[i] = reading.symbols[first + i].left - reading.symbols[first + i - 1].right > wordSpace;
        auto lettersBetween = [&](int from, int to) {
            int letters = 0;
            for (int i = from; i < to; ++i)
                letters += reading.symbols[first + i].text.size() == 1 &&
                           reading.symbols[first + i].text[0].isLetter();
            return letters;
        };
        QVector<bool> parts(count, false);
        int partStart = 0;
        for (int i = 1; i < count; ++i) {
            if (!wide[i])
                continue;
            int next = i + 1;
            while (next < count && !wide[next])
                ++next;
            if (lettersBetween(partStart, i) >= 2 && lettersBetween(i, next) >= 2) {
                parts[i] = true;
                partStart = i;
            }
        }
        // A mark set close after a direction ("poco f", "sempre pp") is read with it as one word, the
        // italic word's last letter leaning over the mark's first: the two are parted where the direction
        // ends and the mark's letters alone follow.
        if (!bWhole && !std::any_of(parts.begin(), parts.end(), [](bool part) { return part; })) {
            QString head;
            for (int i = 1; i < count; ++i) {
                head += reading.symbols[first + i - 1].text;
                QString tail;
                for (int k = i; k < count; ++k)
                    tail += reading.symbols[first + k].text;
                if (IsStaveDirectionWord(head) && IsStaveMarkWord(tail)) {
                    parts[i] = true;
                    break;
                }
            }
        }
        for (int k = first; k < end && k - first < word.size(); ++k) {
            const OcrSymbol& symbol = reading.symbols[k];
            if (parts[k - first] && HasLetterOrDigit(pending)) {
                makeItem(pending.trimmed(), left, top, right, bottom);
                pending.clear();
                left = -1;
                top = -1;
                right = 0;
                bottom = 0;
            }
            // A melisma's extender line is read as low lines (with dots where it is broken): it holds a
            // syllable out and is no text of its own, nor part of the syllable's box.
            if (symbol.text.contains(QLatin1Char('_')) || (bExtender && !HasLetterOrDigit(symbol.text))) {
                bExtender = true;
                continue;
            }
            bExtender = false;
            if (m_dashPattern.indexIn(symbol.text) == 0) {
                if (HasLetterOrDigit(pending))
                    makeItem(pending.trimmed(), left, top, right, bottom);
                pending.clear();
                // Every dash is written as a hyphen-minus, whichever dash was printed.
                makeItem(QStringLiteral("-"), symbol.left, symbol.top, symbol.right, symbol.bottom);
                left = -1;
                top = -1;
                right = 0;
                bottom = 0;
                continue;
            }
            pending += symbol.text;
            if (left < 0 || symbol.left < left)
                left = symbol.left;
            if (top < 0 || symbol.top < top)
                top = symbol.top;
            right = qMax(right, symbol.right);
            bottom = qMax(bottom, symbol.bottom);
        }
        // Marks read as text (bar lines, hairpin ends, brackets) are no syllables: a syllable has a letter
        // or a digit. A dynamic mark becomes the mark it is.
        if (HasLetterOrDigit(pending))
            makeItem(pending.trimmed(), left, top, right, bottom);
    }
    // Later passes may delete the syllables: none is kept beyond the reading.
    m_givenBackModel.clear();
    m_pLastStaveSyllable = nullptr;
    m_staveSyllablesBefore.clear();
    m_lastStaveDirection = {};
    m_bLastStaveWordTookMark = false;
    m_engineMarks.clear();
}

bool CLoadSem::LocateStaveTextItem(StaveTextItem* pItem, int left, int top, int right, int bottom, int nScale,
                                   int nSpacing, int nSkew, int nRowOffset, int nColOffset)
{
    if (!pItem)
        return false;
    int y = top;
    int x = left;
    MapFromSourceImage(&y, &x, nSkew, nRowOffset, nColOffset, nSpacing);
    QPoint relative;
    CScBar* bar = FindBarAtPixel(QPoint(x, y), &relative, true);
    if (!bar)
        return false;
    pItem->left = left;
    pItem->top = top;
    pItem->width = right - left;
    pItem->modelWidth = PixelToModel((right - left) * nScale / 100);
    pItem->modelHeight = PixelToModel((bottom - top) * nScale / 100);
    pItem->bar = bar;
    pItem->x = PixelToModel(x);
    pItem->y = PixelToModel(y);
    pItem->relX = relative.x();
    pItem->relY = relative.y();
    return true;
}

bool CLoadSem::MakeStaveDynamic(const StaveTextItem& item, bool bOnlyCompleting)
{
    if (!item.bar)
        return false;
    CScSystemStaff* systemStaff = item.bar->GetSuperSystemStaff();
    const int lineSpace = systemStaff ? systemStaff->GetStaffHeightPt() : 0;
    // The mark stands on its baseline; the descender of a "p", and the tail of a mark's italic "f", hang a
    // quarter of the word's height below. Stood on the f's tail, an "mf" read a space low.
    const bool bDescends = item.text.contains(QLatin1Char('p')) || item.text.contains(QLatin1Char('f'));
    const int baseline = item.relY + (bDescends ? item.modelHeight * 3 / 4 : item.modelHeight);
    // A mark is printed outside its staff, never across the lines: a word read there is part of a clef, a
    // head or a stem (a lone "p" or "f" is what the reader most often makes of them). The bar's y origin is
    // its bottom line, the top line four spaces above.
    const int middle = item.relY + item.modelHeight / 2;
    if (lineSpace > 0 && middle > -4 * lineSpace && middle < 0)
        return false;
    // The kind whose printed letters are the word's; marks without a kind of their own ("pppp", "rfz") show
    // their letters as free text.
    const auto setLetters = [](CScDynamicMsg* mark, const QString& letters) {
        short kind = CScDynamicMsg::kMaxKind;
        for (; kind > 0; --kind) {
            mark->SetDynamicKind(kind);
            if (mark->GetDynamicText() == letters)
                break;
        }
        mark->SetDynamicKind(kind);
        if (kind == 0)
            mark->SetDynamicString(CMString(letters));
    };
    // The engine may have found the same mark among its symbols: one mark within two spaces is the same.
    // Its letters are those of the reading that holds more of them. Letters read after the other's own
    // (the p of an "fp" the reader gave as "p>", the hairpin after it taken for a tip, beside the engine's f)
    // complete it; a reading that holds the other's letters and more ("sfpp" over the engine's "pp") is
    // the whole mark. A reading that starts within the other's letters is the same print read twice.
    const int letterWidth = item.modelWidth / std::max(1, static_cast<int>(item.text.size()));
    for (CScObject* sub = item.bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* other = qobject_cast<CScDynamicMsg*>(sub);
        if (!other || other->IsDeleted() || std::abs(other->GetPosX() - item.relX) > 2 * lineSpace ||
            std::abs(other->GetPosY() - baseline) > 2 * lineSpace)
            continue;
        const QString held = other->GetDynamicText();
        // Until the words are read the engine's marks stand at their middle, the others at their left edge.
        int left = other->GetPosX();
        int width = held.size() * letterWidth;
        for (const QPair<QPointer<CScObject>, int>& placed : m_middlePlacedMarks) {
            if (placed.first.data() == other) {
                left = other->GetPosX() - placed.second;
                width = 2 * placed.second;
            }
        }
        if (item.relX - left >= width * 3 / 5 && IsDynamicWord(held + item.text)) {
            setLetters(other, held + item.text);
            return true;
        }
        if (bOnlyCompleting || item.text.size() <= held.size() || !item.text.contains(held))
            return !bOnlyCompleting;
        m_engineMarks.remove(other);
        other->Delete(false);
        break;
    }
    if (bOnlyCompleting)
        return false;
    auto* mark = new CScDynamicMsg(item.bar);
    setLetters(mark, item.text);
    mark->SetPosX(item.relX);
    mark->SetPosY(baseline);
    item.bar->AddSubObject(mark);
    return true;
}

bool CLoadSem::OpenEngineMarkAfter(const StaveTextItem& item)
{
    // The letters a mark opens with, as the reader gives them alone: the mark font's s (its swash often read
    // twice, as "Ss") and the m of an "mp" or "mf".
    static const QRegularExpression kOpening(QStringLiteral("^(?:[Ss]s?|m)$"));
    const QString read = item.text.trimmed();
    if (!item.bar || !kOpening.match(read).hasMatch())
        return false;
    const QString opening = read.left(1).toLower();
    CScSystemStaff* systemStaff = item.bar->GetSuperSystemStaff();
    const int space = systemStaff ? systemStaff->GetStaffHeightPt() : 0;
    if (space <= 0)
        return false;
    const int wordRight = item.relX + item.modelWidth;
    for (CScObject* sub = item.bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* mark = qobject_cast<CScDynamicMsg*>(sub);
        if (!mark || mark->IsDeleted() || !m_engineMarks.contains(mark))
            continue;
        const QString held = mark->GetDynamicText();
        const CMPoint middle = EngineMarkMiddle(mark);
        int left = middle.x();
        for (const QPair<QPointer<CScObject>, int>& placed : m_middlePlacedMarks) {
            if (placed.first.data() == mark)
                left = middle.x() - placed.second;
        }
        // Set tight, as a mark's letters are: the word ends within half a space of the mark's left edge and
        // before its middle, and the mark's middle row lies inside the word's height.
        if (!IsDynamicWord(opening + held) || item.relX >= left || wordRight > middle.x() ||
            wordRight < left - space / 2 || middle.y() < item.relY ||
            middle.y() > item.relY + item.modelHeight)
            continue;
        StaveTextItem whole = item;
        whole.text = opening + held;
        whole.modelWidth = std::max(item.modelWidth, 2 * middle.x() - left - item.relX);
        // The whole mark takes the place of the engine's letters.
        m_engineMarks.remove(mark);
        mark->Delete(false);
        return MakeStaveDynamic(whole);
    }
    return false;
}

bool CLoadSem::CloseEngineMarkAround(const StaveTextItem& item)
{
    static const QRegularExpression kSides(QStringLiteral("^[Ss][Zz]$"));
    const QString read = item.text.trimmed();
    CScSystemStaff* systemStaff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    if (!systemStaff || systemStaff->GetStaffHeightPt() <= 0 || !kSides.match(read).hasMatch())
        return false;
    for (CScObject* sub = item.bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* mark = qobject_cast<CScDynamicMsg*>(sub);
        if (!mark || mark->IsDeleted() || !m_engineMarks.contains(mark) ||
            QString(mark->GetDynamicText()) != QLatin1String("f"))
            continue;
        // The f's middle stands between the word's first and last letters, on the word's row.
        const CMPoint middle = EngineMarkMiddle(mark);
        if (middle.x() <= item.relX || middle.x() >= item.relX + item.modelWidth || middle.y() < item.relY ||
            middle.y() > item.relY + item.modelHeight)
            continue;
        StaveTextItem whole = item;
        whole.text = QStringLiteral("sfz");
        m_engineMarks.remove(mark);
        mark->Delete(false);
        return MakeStaveDynamic(whole);
    }
    return false;
}

void CLoadSem::MakeStaveTextObject(const StaveTextItem& read, LyricLines* pLines)
{
    // A letter the engine took for a mark goes back into the word (below), which then stands for it.
    StaveTextItem item = read;
    if (!item.bar || !m_pScore)
        return;
    // Words, syllables and bar numbers are printed between the staves, never across a staff's lines: a word
    // whose middle lies inside the staff, half a space or more from its outer lines, is the staff's own
    // signs read as letters (a key's flats as "y", "a", "b"). The bar's y origin is its bottom line.
    if (CScSystemStaff* ownStaff = item.bar->GetSuperSystemStaff()) {
        const int space = ownStaff->GetStaffHeightPt();
        const int middle = item.relY + item.modelHeight / 2;
        if (space > 0 && 2 * middle > -7 * space && 2 * middle < -space)
            return;
    }
    if (TakeMarcatoRead(item) || TakeTrillRead(item))
        return;
    CScScoreHeadFont* headFont = m_pScore->GetHeadFont();
    bool bDigits = !item.text.isEmpty();
    bool bAnyDigit = false;
    for (const QChar c : item.text) {
        bDigits = bDigits && c.isDigit();
        bAnyDigit = bAnyDigit || c.isDigit();
    }
    // The clef opens every system within two spaces of the staff's start. A syllable stands under its note,
    // so a word that begins there and ends before the bar's first note is the clef read as letters ("é" or
    // "b" of a treble clef, "yi," of a bass clef). A word wholly above the staff (a tempo heading set flush
    // with the staff), one starting two spaces or more below it (where the clef's tail ends: a heading of
    // the next system filed with this staff) and a bar number (digits) stay.
    CScSystemStaff* clefStaff = item.bar->GetSuperSystemStaff();
    auto* system = qobject_cast<CScSystem*>(item.bar->GetSuperObjectOfKind(ScKind::kSystem));
    const int clefSpace = clefStaff ? clefStaff->GetStaffHeightPt() : 0;
    if (!bAnyDigit && clefSpace > 0 && system && item.bar->GetBarNo() == system->GetFirstBarNo() &&
        item.relX >= 0 && item.relX <= 2 * clefSpace && item.relY + item.modelHeight > -4 * clefSpace &&
        item.relY < 2 * clefSpace) {
        int firstNoteX = -1;
        for (CScObject* sub = item.bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* note = qobject_cast<CScBaseNote*>(sub)) {
                if (firstNoteX < 0 || note->GetPosX() < firstNoteX)
                    firstNoteX = note->GetPosX();
            }
        }
        if (firstNoteX >= 0 && item.relX + item.modelWidth < firstNoteX)
            return;
    }
    if (bDigits) {
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Arial"));
        if (headFont) {
            font.nSize = static_cast<short>(headFont->GetFontText()->GetSize());
            font.nStyle = static_cast<unsigned char>(headFont->GetFontText()->GetStyle());
        }
        CScObject* page = item.bar->GetSuperObjectOfKind(ScKind::kPage);
        if (!page)
            return;
        CScTextMsg* text =
            CScTextMsg::MakeTextMsg(page, QStringList{item.text}, font, CScTextMsg::kKindBarNumber);
        if (text) {
            text->SetPosX(item.x);
            text->SetPosY(item.y);
            text->Invalidate();
        }
        return;
    }
    // The engine takes the italic p of "poco" or "tempo" for a piano mark and leaves the reader the rest of
    // the word ("oco", "tem" "o"). A one-letter mark whose word goes on within a space after its left edge,
    // on the word's row, is that letter; a printed mark stands a word space or more before a word. A word
    // of a mark's letters alone, in either case ("p>" of an "fp" before a hairpin, "Zz" of an "fz"), is the
    // rest of the mark.
    int wordLetters = 0;
    for (const QChar c : item.text)
        wordLetters += c.isLetter() && !QStringLiteral("pmfrsz").contains(c.toLower());
    const bool bWordLetters = wordLetters > 0;
    const bool bBeforeTookMark = m_bLastStaveWordTookMark;
    m_bLastStaveWordTookMark = false;
    bool bTookMark = false;
    if (clefSpace > 0 && bWordLetters && system) {
        // The engine files its marks with a staff of its own choice, the reader its words with the nearest
        // staff: a word between two staves, or between two systems, may have its letter in another staff's
        // bar. Compared on the page, in the word's bar's frame.
        const CMPoint wordOrigin = GetBarOrigin(item.bar);
        QVector<CScBar*> markBars;
        for (int s = 0; m_pPage && s < m_pPage->GetSystemCount(); ++s) {
            CScSystem* markSystem = m_pPage->GetSystemAt(s);
            for (int k = 0; markSystem && k < markSystem->GetSystemStaffCount(); ++k) {
                CScSystemStaff* markStaff = markSystem->GetSystemStaffAt(k);
                for (int b = 0; markStaff && b < markStaff->GetBarCount(); ++b)
                    markBars.append(markStaff->GetBarAt(b));
            }
        }
        QString taken;
        int takenX = item.relX;
        {
            for (CScBar* markBar : markBars) {
                if (!markBar)
                    continue;
                const CMPoint markOrigin = GetBarOrigin(markBar);
                for (CScObject* sub = markBar->GetFirstSubObject(); sub;) {
                    CScObject* next = sub->GetNextObject();
                    auto* mark = qobject_cast<CScDynamicMsg*>(sub);
                    const QString letters = mark ? QString(mark->GetDynamicText()) : QString();
                    const long markX =
                        mark ? markOrigin.x() + EngineMarkMiddle(mark).x() - wordOrigin.x() : 0;
                    const long markY =
                        mark ? markOrigin.y() + EngineMarkMiddle(mark).y() - wordOrigin.y() : 0;
                    if ((letters == QLatin1String("p") || letters == QLatin1String("f")) &&
                        item.relX - markX >= 0 && item.relX - markX <= clefSpace && markY >= item.relY &&
                        markY <= item.relY + item.modelHeight) {
                        // The mark nearest the word is its first letter.
                        if (taken.isEmpty() || markX > takenX) {
                            taken = letters;
                            takenX = static_cast<int>(markX);
                        }
                        m_engineMarks.remove(mark);
                        mark->Delete(false);
                    }
                    sub = next;
                }
            }
        }
        if (!taken.isEmpty())
            JoinTakenLetter(&item, taken, takenX, pLines);
        else if (bBeforeTookMark)
            // The word before took the letter this word went on from ("Temp" "o"): one word.
            JoinTakenLetter(&item, QString(), item.relX, pLines);
        // The same inside the word or at its end ("dee," or "slee" and the p of "deep," or "sleep"). The
        // engine places a mark by its middle: the letter's middle stands inside the word's box or within
        // three quarters of a space after its last letter, half the letter and the gap before it. A printed
        // mark stands a word space and half its width or more after a word. After the word, only a p: on our
        // own pages a heavy f follows a misread word as closely ("sfz" read as a word and an f). Inside the
        // box an f or ff too, in a word of two letters or more that no mark has: the engine takes an italic t
        // or l for them ("a tempo", "ritard.", "molto"), and a mark is seldom printed between a word's
        // letters. The rest of a mark the reader misread around the engine's f ("IZ" of an "sfz", on our own
        // pages) has one such letter at most.
        const int wordRight = item.relX + item.modelWidth;
        struct Letter
        {
            CScDynamicMsg* mark;
            long x;
        };
        QVector<Letter> inside;
        QVector<CScDynamicMsg*> givenBack;
        CScDynamicMsg* after = nullptr;
        long afterX = 0;
        for (CScBar* markBar : markBars) {
            const CMPoint markOrigin = markBar ? GetBarOrigin(markBar) : CMPoint();
            for (CScObject* sub = markBar ? markBar->GetFirstSubObject() : nullptr; sub;
                 sub = sub->GetNextObject()) {
                auto* mark = qobject_cast<CScDynamicMsg*>(sub);
                if (!mark || !m_engineMarks.contains(mark))
                    continue;
                const QString letters = mark->GetDynamicText();
                const long markX = markOrigin.x() + EngineMarkMiddle(mark).x() - wordOrigin.x();
                const long markY = markOrigin.y() + EngineMarkMiddle(mark).y() - wordOrigin.y();
                if (markX <= item.relX || markY < item.relY || markY > item.relY + item.modelHeight)
                    continue;
                const bool bP = letters == QLatin1String("p");
                const QPoint markPage(markOrigin.x() + EngineMarkMiddle(mark).x(),
                                      markOrigin.y() + EngineMarkMiddle(mark).y());
                const bool bGivenBack = std::any_of(m_givenBackModel.cbegin(), m_givenBackModel.cend(),
                                                    [&](const QRect& gap) { return gap.contains(markPage); });
                if (markX < wordRight && bGivenBack)
                    givenBack.append(mark);
                else if (markX < wordRight && (bP || (wordLetters >= 2 && (letters == QLatin1String("f") ||
                                                                           letters == QLatin1String("ff")))))
                    inside.append({mark, markX});
                else if (bP && markX <= wordRight + clefSpace * 3 / 4 && (!after || markX < afterX)) {
                    after = mark;
                    afterX = markX;
                }
            }
        }
        // A letter the picture was given back from the page is in the word as read: its mark goes.
        for (CScDynamicMsg* mark : qAsConst(givenBack)) {
            m_engineMarks.remove(mark);
            mark->Delete(false);
        }
        // Inside the box, each letter goes where its middle falls among the word's letters as read, the
        // rightmost first so that the others' places stay; after it, at the end. A word that ends in a stop
        // or a comma ends there: a letter after it starts another word.
        std::sort(inside.begin(), inside.end(), [](const Letter& a, const Letter& b) { return a.x > b.x; });
        const int count = item.text.size();
        for (const Letter& letter : inside) {
            const int at =
                item.modelWidth > 0
                    ? qBound(1, static_cast<int>((letter.x - item.relX) * count / item.modelWidth), count)
                    : count;
            item.text.insert(at, QString(letter.mark->GetDynamicText()));
            m_engineMarks.remove(letter.mark);
            letter.mark->Delete(false);
            bTookMark = bTookMark || at == count;
        }
        if (inside.isEmpty() && after && item.text.back().isLetter()) {
            item.text.append(QString(after->GetDynamicText()));
            // The letter is about as wide as the space it stands in.
            item.modelWidth = std::max(item.modelWidth, static_cast<int>(afterX) + clefSpace / 2 - item.relX);
            m_engineMarks.remove(after);
            after->Delete(false);
            bTookMark = true;
        }
    }
    // A tempo heading above the staff ("Andante", "Langsam") is the bar's tempo mark, not a syllable.
    CScSystemStaff* systemStaff = item.bar->GetSuperSystemStaff();
    const int lineSpace = systemStaff ? systemStaff->GetStaffHeightPt() : 0;
    QString tempoLabel;
    int tempoValue = 0;
    if (ContinueTempoChangeBracket(item))
        return;
    if (ContinueStaveHeading(item))
        return;
    if (lineSpace > 0 && item.relY + item.modelHeight <= -4 * lineSpace &&
        IsTempoHeadingWord(item.text, &tempoLabel, &tempoValue)) {
        if (CScTempoMsg* heading =
                CreateTempoMsg(item.bar->GetSuperGuideBar(), tempoLabel, tempoValue, false, false)) {
            m_pOpenHeading = heading;
            m_openHeadingWord = item;
            return;
        }
    }
    if (MakeStaveTempoChange(item, pLines))
        return;
    if (MakeStaveTwoWordDirection(item, pLines) || IsStaveLineLabel(item.text) || MakeStaveDirection(item) ||
        MakeStaveChordName(item))
        return;
    JoinVerseNumberBefore(&item, pLines);
    long anchorX = 0;
    // Heads tell where they are drawn through their objects' absolute positions, which need not start where
    // the bar's page origin does (a bar inside a column is offset by the column); the text's page point is
    // moved into the heads' frame, or the test finds a head a column's offset away from the syllable.
    const CMPoint headFrame = item.bar->GetAbsolutePos();
    const CMPoint pageFrame = GetBarOrigin(item.bar);
    FindNoteHeadAboveText(item.bar, item.x + headFrame.x() - pageFrame.x(),
                          item.y + headFrame.y() - pageFrame.y(), item.modelWidth, &anchorX);
    CMString face(QStringLiteral("Arial"));
    int size = 12;
    int style = 0;
    if (headFont) {
        face = headFont->GetFontLyric()->GetFaceName();
        size = headFont->GetFontLyric()->GetSize();
        style = headFont->GetFontLyric()->GetStyle();
    }
    if (IsTempoOrExpressionText(item.text) || IsJumpText(item.text)) {
        qCDebug(lcStaveWords) << "Matched string: " << item.text;
        size = 15;
        style = 2;
    } else {
        qCDebug(lcStaveWords) << "Regular string: " << item.text;
    }
    QByteArray block;
    AppendText(&block, face);
    // The size is the block's one big-endian field.
    block.append(static_cast<char>((size >> 8) & 0xFF));
    block.append(static_cast<char>(size & 0xFF));
    block.append(static_cast<char>(style));
    // Opaque black as alpha, red, green, blue, least significant byte first.
    block.append(static_cast<char>(0x00));
    block.append(static_cast<char>(0x00));
    block.append(static_cast<char>(0x00));
    block.append(static_cast<char>(0xFF));

    auto* syllable = qobject_cast<CScLyricMsg*>(CreateScObject(&CScLyricMsg::staticMetaObject, item.bar));
    if (!syllable)
        return;
    syllable->SetPosX(anchorX >= 1 ? static_cast<int>(anchorX) : item.relX);
    syllable->SetPosY(item.relY + item.modelHeight);
    item.bar->AddSubObject(syllable);
    syllable->m_strText = CMString(item.text);
    AppendText(&block, item.text);
    syllable->SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    FileLyricSyllable(pLines, syllable, item.y, item.modelHeight);
    m_lastStaveWord = item;
    m_pLastStaveSyllable = syllable;
    m_staveSyllablesBefore.append(qMakePair(item, syllable));
    while (m_staveSyllablesBefore.size() > 3)
        m_staveSyllablesBefore.removeFirst();
    m_bLastStaveWordTookMark = bTookMark;
}

void CLoadSem::JoinVerseNumberBefore(StaveTextItem* pItem, LyricLines* pLines)
{
    // A verse number printed before the verse's first word ("1. Wach") is often read as a word of its own:
    // the two would stand under one note as two syllables of one verse, the number drawn over the word once
    // the note moves. The number opens the word, as it does when the reader gives both as one ("3.Kna").
    StaveTextItem& item = *pItem;
    // Read as one word, the number still stands apart from the word on the page ("3. Kna").
    static const QRegularExpression kNumberOnWord(QStringLiteral("^([1-9][0-9]?\\.)(?=\\p{L})"));
    item.text.replace(kNumberOnWord, QStringLiteral("\\1 "));
    const StaveTextItem& before = m_lastStaveWord;
    static const QRegularExpression kVerseNumber(QStringLiteral("^[1-9][0-9]?\\.$"));
    if (!m_pLastStaveSyllable || !before.bar || !item.bar || item.text.isEmpty() || !item.text.front().isLetter() ||
        !kVerseNumber.match(before.text.trimmed()).hasMatch())
        return;
    CScSystemStaff* staff = item.bar->GetSuperSystemStaff();
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    if (space <= 0 || before.bar->GetSuperSystemStaff() != staff)
        return;
    // On the same row, and after the number within the gap between two words (a space and a half).
    const int centre = item.y + item.modelHeight / 2;
    const int beforeCentre = before.y + before.modelHeight / 2;
    const int gap = item.x - (before.x + before.modelWidth);
    if (3 * std::abs(centre - beforeCentre) >= qMax(item.modelHeight, before.modelHeight) || gap < -space / 2 ||
        2 * gap > 3 * space)
        return;
    const int right = item.x + item.modelWidth;
    const int bottom = qMax(item.y + item.modelHeight, before.y + before.modelHeight);
    item.text = before.text.trimmed() + QLatin1Char(' ') + item.text;
    item.relX -= item.x - before.x;
    item.relY -= item.y - qMin(item.y, before.y);
    item.x = before.x;
    item.y = qMin(item.y, before.y);
    item.modelWidth = right - item.x;
    item.modelHeight = bottom - item.y;
    if (pLines) {
        for (LyricLine& line : *pLines)
            line.syllables.removeAll(m_pLastStaveSyllable);
    }
    // The maps are keyed by the syllable's address, which a later syllable may be given.
    m_syllableConfidence.remove(m_pLastStaveSyllable);
    m_syllableNoteTypes.remove(m_pLastStaveSyllable);
    ForgetStaveSyllable(m_pLastStaveSyllable);
    m_pLastStaveSyllable->Delete(false);
    m_pLastStaveSyllable = nullptr;
}

void CLoadSem::JoinTakenLetter(StaveTextItem* pItem, const QString& letter, int nLetterX, LyricLines* pLines)
{
    StaveTextItem& item = *pItem;
    const int shift = qMax(0, item.relX - nLetterX);
    item.text = letter + item.text;
    item.relX -= shift;
    item.x -= shift;
    item.modelWidth += shift;
    // The word before the letter, when the letter went on from it: the reader saw a gap where the letter
    // was ("atem" "o" of "a tempo"), and the three are one word. Within half a space of the letter, on the
    // same row and in the same bar.
    const StaveTextItem& before = m_lastStaveWord;
    CScSystemStaff* staff = item.bar ? item.bar->GetSuperSystemStaff() : nullptr;
    const int space = staff ? staff->GetStaffHeightPt() : 0;
    // A word that ends in a stop or a comma ends there.
    if (!m_pLastStaveSyllable || before.bar != item.bar || space <= 0 || before.text.isEmpty() ||
        !before.text.back().isLetter())
        return;
    const int beforeRight = before.relX + before.modelWidth;
    const int centre = item.relY + item.modelHeight / 2;
    const int beforeCentre = before.relY + before.modelHeight / 2;
    if (3 * std::abs(centre - beforeCentre) >= qMax(item.modelHeight, before.modelHeight) ||
        nLetterX < beforeRight - space / 2 || nLetterX - beforeRight > space / 2)
        return;
    const int right = item.relX + item.modelWidth;
    const int bottom = qMax(item.relY + item.modelHeight, before.relY + before.modelHeight);
    item.text = before.text + item.text;
    item.x -= item.relX - before.relX;
    item.y = qMin(item.y, before.y);
    item.relX = before.relX;
    item.relY = qMin(item.relY, before.relY);
    item.modelWidth = right - item.relX;
    item.modelHeight = bottom - item.relY;
    if (pLines) {
        for (LyricLine& line : *pLines)
            line.syllables.removeAll(m_pLastStaveSyllable);
    }
    ForgetStaveSyllable(m_pLastStaveSyllable);
    m_pLastStaveSyllable->Delete(false);
    m_pLastStaveSyllable = nullptr;
}

void CLoadSem::FileLyricSyllable(LyricLines* pLines, CScLyricMsg* syllable, int nTextTop, int nTextHeight)
{
    if (!pLines || !syllable)
        return;
    const int newTop = nTextTop + 4;
    const int newBottom = newTop + nTextHeight - 4;
    for (LyricLine& line : *pLines) {
        const int t = static_cast<int>(0.4 * (line.bottom - line.top));
        const bool bStartsInUpperPart = line.top <= newTop && newTop <= line.bottom - t;
        const bool bEndsInLowerPart = line.top + t <= newBottom && newBottom <= line.bottom;
        const bool bInside = line.top <= newTop && newBottom <= line.bottom;
        const bool bCovers = newTop <= line.top && line.bottom <= newBottom;
        if (bStartsInUpperPart || bEndsInLowerPart || bInside || bCovers) {
            line.top = qMin(line.top, newTop);
            line.bottom = qMax(line.bottom, newBottom);
            line.syllables.append(syllable);
            return;
        }
    }
    LyricLine line;
    line.top = newTop;
    line.bottom = newBottom;
    line.syllables.append(syllable);
    pLines->push_back(line);
}

void CLoadSem::NumberLyricVerses(LyricLines* pLines)
{
    if (!pLines)
        return;
    // Rows are numbered per system staff from the top; a later row with the same top takes the earlier's
    // place.
    std::map<CScSystemStaff*, std::map<int, LyricLine*>> rows;
    for (LyricLine& line : *pLines) {
        if (line.syllables.isEmpty())
            continue;
        auto* bar = qobject_cast<CScBar*>(line.syllables.first()->GetSuperObjectOfKind(ScKind::kBar));
        CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
        rows[systemStaff][line.top] = &line;
    }
    for (auto& staffRows : rows) {
        unsigned char verse = 0;
        for (auto& row : staffRows.second) {
            for (CScLyricMsg* syllable : row.second->syllables)
                syllable->SetVerse(verse);
            ++verse;
        }
    }
}
