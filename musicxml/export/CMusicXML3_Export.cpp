// Writing a score as a score-partwise document: the header with work, identification and defaults, the part
// list with instruments, and every part's measures with attributes, notes, rests, chords, voices, backups
// and forwards, ties, beams, tuplets, multiple rests and bar lines; the page texts as credits and words; and
// what a bar holds besides its notes (marks, lines, lyrics, note marks) at the places the score gives them.

#include "musicxml/CMusicXML3.h"

#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"

#include "musicxml/export/MusicXmlExportTarget.h"
#include "musicxml/export/MxExportMarks.h"
#include "musicxml/import/MxImportTables.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScGuitarMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScBraceMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QMap>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

namespace {

using namespace MxKind;

// The most divisions a quarter is given: beyond it a score's durations are rounded to the nearest one.
constexpr long long kMaxDivisions = 1000000;

const char* const kNoteTypes[] = {"breve", "whole", "half", "quarter", "eighth", "16th", "32nd", "64th"};

// Sign, line and octave change of the score's clef types, and whether the clef is drawn.
struct ClefSpelling
{
    const char* sign;
    int line;
    int octaveChange;
    bool shown = true;
};

ClefSpelling GetClefSign(int clefType)
{
    switch (clefType) {
    // A staff without a clef, and a number staff, place their heads as under a treble clef: a reader does
    // so for a treble clef it does not print.
    case 0:
        return {"G", 2, 0, false};
    case 2: return {"F", 4, 0};
    case 3: return {"C", 1, 0};
    case 4: return {"C", 2, 0};
    // The combined clefs in alto and tenor position place their heads as the C clefs there do.
    case 5: return {"C", 3, 0};
    case 6: return {"C", 4, 0};
    case 7:
        return {"C", 3, 0};
    case 8:
        return {"C", 4, 0};
    case 9: return {"G", 2, 1};
    case 10: return {"G", 2, -1};
    case 11: return {"F", 4, 1};
    case 12: return {"F", 4, -1};
    case 13: return {"percussion", 0, 0};
    case 15: return {"TAB", 5, 0};
    case 16:
        return {"G", 2, 0, false};
    default: return {"G", 2, 0};
    }
}

// The bar display mode "always hide" of key and time signatures.
constexpr int kHiddenSignMode = 3;

// A key without its own signature object counts as major, as a new key does.
bool IsMinorKey(CScBar* bar)
{
    auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
    return key && !key->IsMajor();
}

int GetFifths(CScBar* bar)
{
    const int count = bar->GetKeyAcciCount();
    switch (bar->GetKeyAcciKind()) {
    case 1: return count;
    case 2: return -count;
    default: return 0;
    }
}

// How a bar's meter is written: the fractions (beats, beat type) of a <time>, and its symbol ("" for none).
struct WrittenTime
{
    QList<QPair<QString, int>> fractions;
    QString symbol;
    bool operator==(const WrittenTime& other) const
    {
        return fractions == other.fractions && symbol == other.symbol;
    }
};

WrittenTime WrittenTimeOf(CScBar* bar)
{
    WrittenTime written;
    const CMFraction time = bar->GetTimeSignFraction();
    if (time.GetNumerator() <= 0 || time.GetDenominator() <= 0)
        return written;
    auto* sign = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    if (sign && sign->IsStyleFlag3() && !sign->IsStyleFlag0() && sign->HasMixedPart(0)) {
        // Fractions shown side by side in place of the main figures go out as they are shown, when they
        // add up to the meter the bar counts in.
        QList<QPair<QString, int>> parts;
        long long sumUp = 0;
        const long long down = time.GetDenominator();
        bool adds = true;
        for (int i = 0; i < 4; ++i) {
            if (!sign->HasMixedPart(i))
                continue;
            const int partDown = sign->GetMixedTimeDnAt(i);
            parts << qMakePair(QString::number(sign->GetMixedTimeUpAt(i)), partDown);
            if (down % partDown != 0)
                adds = false;
            else
                sumUp += sign->GetMixedTimeUpAt(i) * (down / partDown);
        }
        if (adds && parts.size() > 1 && sumUp == time.GetNumerator()) {
            written.fractions = parts;
            return written;
        }
    }
    // A numerator split by "+" is written as it is drawn when its parts add up to the meter.
    QString beats = QString::number(time.GetNumerator());
    if (sign) {
        const QString text = sign->GetTimeText();
        if (text.contains(QLatin1Char('+')) && MxImport::IsSplitNumerator(text) && MxImport::SumOfBeats(text) == time.GetNumerator())
            beats = text;
        if (sign->IsStyleFlag1() && sign->IsStyleFlag0() && text == beats) {
            if (beats == QLatin1String("4") && time.GetDenominator() == 4)
                written.symbol = QStringLiteral("common");
            else if (beats == QLatin1String("2") && time.GetDenominator() == 2)
                written.symbol = QStringLiteral("cut");
        }
    }
    written.fractions << qMakePair(beats, time.GetDenominator());
    return written;
}

// The bar style of a bar-line kind; single bar lines are "regular".
const char* GetBarStyle(int kind)
{
    switch (kind) {
    case 0: return "none";
    case 2: return "heavy-light";
    case 3:
    case 4: return "light-heavy";
    case 5: return "light-light";
    // Dotted is a style of its own: written as dashed it reads back as a dashed line.
    case 6: return "dotted";
    case 7:
    case 8:
    case 9: return "dashed";
    default: return "regular";
    }
}

// A whole rest alone in its voice rests through its bar, whatever the bar's meter. A recognised score's
// rests count too: a reader sums their durations all the same.
bool IsWholeBarRest(CScRest* rest)
{
    return rest && rest->GetNoteType() == 1 && rest->GetDotCount() == 0 && rest->GetSuperBar() &&
           !rest->GetPrevNote(false, true, false) && !rest->GetNextNote(false, true, false);
}

// The side a tie or slur bends to, as it is drawn (the layout's choice or the one the user flipped it to): a
// reader that lays it out afresh would otherwise choose again.
QString OrientationOf(CScBaseTieSlur& curve)
{
    return curve.GetCurveDirection() == 1 ? QStringLiteral("over") : QStringLiteral("under");
}

// Whether a chord or rest of another staff of the part shows in the bar (a beam between a piano's hands).
bool ShowsHeadsOfOtherStaves(CScBar* bar, CScPart* part, int barIndex)
{
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScBar* other = part->GetStaffAt(s)->GetBarAt(barIndex);
        for (CScObject* sub = other && other != bar ? other->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* rest = qobject_cast<CScRest*>(sub); rest && rest->GetViewBarInStaffStep() == bar)
                return true;
            auto* chord = qobject_cast<CScStem*>(sub);
            for (CScNoteHead* head = chord ? chord->GetFirstNoteHead() : nullptr; head; head = head->GetNextNoteHead()) {
                if (head->GetViewBarInStaffStep() == bar)
                    return true;
            }
        }
    }
    return false;
}

// A part without a program is played on the drum channel; a drum staff's heads stand for instruments.
bool IsDrumPart(CScPart* part)
{
    if (!part)
        return false;
    bool drums = part->IsPercussionPart();
    for (int s = 0; s < part->GetStaffCount() && !drums; ++s)
        drums = part->GetStaffAt(s)->IsDrumStaff();
    return drums;
}

// How a part sounds, in the file's terms: the channel (1 to 16) its staves play on as the score plays them
// (the part's automatic channel, else the channel set on its first staff; the drums' channel 10 for a
// drum part), its General MIDI program (1 to 128; 0 when its sound is no General MIDI preset, 1 for the
// drums' standard kit), its volume in percent of full and its pan as an angle (-90 left, 90 right).
struct PlayValues
{
    int channel = 1;
    int program = 0;
    double volume = 0.0;
    double pan = 0.0;
};

PlayValues PlayValuesOf(CScPart* part)
{
    PlayValues values;
    CScStaff* staff = part->GetStaffAt(0);
    constexpr int kChannelsPerPort = 16;
    if (IsDrumPart(part))
        values.channel = CScStaff::kDrumChannel + 1;
    else if (staff)
        values.channel = staff->GetPlayChannelNo(false) % kChannelsPerPort + 1;
    if (part->IsPercussionPart())
        values.program = 1;
    else
        values.program = ScSoundCatalogue::FindPresetInstrumentByPatchID(part->GetProgramNo()) + 1;
    if (staff) {
        values.volume = staff->GetVolume() * 100.0 / 127.0;
        values.pan = staff->GetPan() * 90.0 / 64.0;
    }
    return values;
}

// The sound an instrument of the catalogue plays, by its name; empty for a name the catalogue lacks.
QString CatalogueSoundOf(const QString& name)
{
    ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    const int patch = catalogue ? catalogue->GetCataloguePatchID(name) : -1;
    return patch >= 0 ? QString(catalogue->GetSoundID(patch)) : QString();
}

// The sound a part plays: that of its program, the one its midi-program names too, so that the two agree
// wherever the part's sound was changed from its instrument's. A program the list lacks is known by the
// catalogue's sound of the part's instrument, the piano's for a part without one. A kit has no sound of its
// own in the list: only its instrument's name can tell one, and a kit is no piano.
QString OwnSoundOf(CScPart* part)
{
    ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    const bool kit = part->IsPercussionPart();
    const QString sound =
        catalogue && !kit ? QString(catalogue->GetSoundID(part->GetProgramNo())) : QString();
    if (!sound.isEmpty())
        return sound;
    const QString instrument = QString(part->GetInstrumentName());
    if (instrument.isEmpty())
        return kit ? QString() : CatalogueSoundOf(QStringLiteral("Piano"));
    return CatalogueSoundOf(instrument);
}

// How a further instrument of a part sounds: on the channel of the staff that names it, with the General
// MIDI program of its catalogue sound (the piano's, 1, when the catalogue has none).
PlayValues RangePlayValuesOf(CScPart* part, CScStaff* staff, const QString& name)
{
    PlayValues values;
    constexpr int kChannelsPerPort = 16;
    if (IsDrumPart(part))
        values.channel = CScStaff::kDrumChannel + 1;
    else if (staff)
        values.channel = staff->GetPlayChannelNo(false) % kChannelsPerPort + 1;
    ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    const int patch = catalogue ? catalogue->GetCataloguePatchID(name) : -1;
    const int preset = patch >= 0 ? ScSoundCatalogue::FindPresetInstrumentByPatchID(patch) : -1;
    values.program = std::max(0, preset) + 1;
    return values;
}

CScEndingMsg* EndingOf(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* ending = qobject_cast<CScEndingMsg*>(sub))
            return ending;
    }
    return nullptr;
}

// The numbers of an ending as the schema wants them, a list of numbers ("1, 2"): the numbers its label
// names ("1. 2." and "1,2." give "1, 2"), else the passes it is played in, else pass 1.
QString GetEndingNumber(CScEndingMsg* ending)
{
    QStringList numbers;
    QString digits;
    const QString label = ending->GetLabel() + QLatin1Char(' ');
    for (QChar c : label) {
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if (!digits.isEmpty()) {
            numbers << QString::number(digits.left(4).toInt());
            digits.clear();
        }
    }
    numbers.removeAll(QStringLiteral("0"));
    if (numbers.isEmpty()) {
        for (int pass = 0; pass < 31; ++pass) {
            if (ending->GetVerses() & (1 << pass))
                numbers << QString::number(pass + 1);
        }
    }
    if (numbers.isEmpty())
        numbers << QStringLiteral("1");
    return numbers.join(QStringLiteral(", "));
}

// The clef in force at a bar's end: its last clef change (one ahead of the bar line, at a time of 0 or
// less, is the last of all), else the bar's own clef.
int ClefAtEnd(CScBar* bar)
{
    int clef = bar->GetClefType();
    int latest = 0;
    bool ahead = false;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* change = qobject_cast<CScClefMsg*>(sub);
        if (!change || ahead)
            continue;
        if (change->GetTimePosition() <= 0) {
            clef = change->GetClefType();
            ahead = true;
        } else if (change->GetTimePosition() >= latest) {
            clef = change->GetClefType();
            latest = change->GetTimePosition();
        }
    }
    return clef;
}

MxElement* WriteClef(MxElement* attributes, int clefType, int staffNumber, int staves)
{
    const ClefSpelling spelling = GetClefSign(clefType);
    MxElement* clef = attributes->AddChild(kClef);
    if (staves > 1)
        clef->AddAttribute(QStringLiteral("number"), QString::number(staffNumber));
    if (!spelling.shown)
        clef->AddAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
    clef->AddChild(kSign, QLatin1String(spelling.sign));
    if (spelling.line > 0)
        clef->AddChild(kLine, QString::number(spelling.line));
    if (spelling.octaveChange != 0)
        clef->AddChild(kClefOctaveChange, QString::number(spelling.octaveChange));
    return clef;
}

long long Gcd(long long a, long long b)
{
    while (b) {
        const long long t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// A length or a place in quarters, exact: tuplets and dots make values no tick count holds (a nonuplet's
// ninth of a quarter).
struct Quarters
{
    long long num = 0;
    long long den = 1;

    static Quarters Of(long long n, long long d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const long long g = std::max<long long>(1, Gcd(n < 0 ? -n : n, d));
        return {n / g, d / g};
    }
    Quarters operator+(const Quarters& o) const { return Of(num * o.den + o.num * den, den * o.den); }
    Quarters operator-(const Quarters& o) const { return Of(num * o.den - o.num * den, den * o.den); }
    Quarters operator*(const Quarters& o) const { return Of(num * o.num, den * o.den); }
    bool operator<(const Quarters& o) const { return num * o.den < o.num * den; }
    bool operator==(const Quarters& o) const { return num == o.num && den == o.den; }
};

// The written value of a note in quarters: its type and dots, its tuplets, and the stretch of a bar written
// in another meter than its column.
Quarters ExactValue(CScBaseNote* note)
{
    const int code = std::clamp<int>(note->GetNoteType(), 0, 20);
    Quarters value = Quarters::Of(8, 1LL << code);
    const int dots = note->GetDotCount();
    if (dots >= 1 && dots <= 3)
        value = value * Quarters::Of((2LL << dots) - 1, 1LL << dots);
    for (int i = 0; i < note->GetTupletCount(); ++i) {
        CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
        if (tuplet && tuplet->GetKindA() > 0 && tuplet->GetKindB() > 0)
            value = value * Quarters::Of(tuplet->GetKindB(), tuplet->GetKindA());
    }
    auto* bar = qobject_cast<CScBar*>(note->GetSuperObject());
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (column) {
        const CMFraction columnTime = column->GetBarTime();
        const CMFraction barTime = bar->GetTimeSignFraction();
        const long long a = static_cast<long long>(columnTime.GetNumerator()) * barTime.GetDenominator();
        const long long b = static_cast<long long>(barTime.GetNumerator()) * columnTime.GetDenominator();
        if (a != b && a > 0 && b > 0)
            value = value * Quarters::Of(a, b);
    }
    return value;
}

class Exporter
{
public:
    Exporter(CScScore* score, const CMusicXML3& tables)
        : m_pScore(score), m_tables(tables), m_nQuarter(std::max(1, score->GetQuarterTicks()))
    {
    }

    std::unique_ptr<MxElement> BuildScorePartwise();
    std::vector<CMusicXML3::PictureFile> TakePictures() { return std::move(m_pictures); }

private:
    // Ticks of the score in divisions, rounded: used only for the places of marks.
    long long Divisions(long long ticks) const
    {
        return (2 * ticks * m_nDivisions + m_nQuarter) / (2 * m_nQuarter);
    }
    // An exact length or place in divisions; rounded only where the divisions could not be made to hold it.
    long long Divisions(const Quarters& q) const
    {
        const long long scaled = q.num * m_nDivisions;
        return scaled % q.den == 0 ? scaled / q.den : (2 * scaled + q.den) / (2 * q.den);
    }
    Quarters TicksToQuarters(long long ticks) const { return Quarters::Of(ticks, m_nQuarter); }
    // The onset and value of every note of one voice of a bar (in time order), exact: a note that starts
    // where the one before it ends (within the ticks the stored times lose to rounding) starts there exactly.
    struct Timed
    {
        Quarters onset;
        Quarters value;
        bool measureRest = false;
    };
    std::vector<Timed> TimeVoice(const std::vector<CScBaseNote*>& notes, CScBar* bar, int barIndex, bool printedPlaces);
    // The length a whole-bar rest stands for: its bar's meter, or what a pickup or a free bar holds.
    Quarters MeasureRestLength(CScBar* bar, int barIndex);
    // The voices of a staff's bar, each in time order.
    static std::vector<std::pair<int, std::vector<CScBaseNote*>>> VoicesOf(CScBar* bar);
    // The divisions of a quarter that hold every value and place the score writes.
    void ChooseDivisions();
    QString TenthsOfMM(double mm) const { return QString::number(static_cast<int>(mm * 40.0 / m_fStaffMM)); }

    // The words of the first page's first title text that has any, empty for none.
    QString GetFirstPageTitle() const;
    // The words of the first page's composer texts that have any, in page order.
    QStringList GetFirstPageComposerTexts() const;
    void AddWork(MxElement& root, const QString& title);
    void BuildIdentification(MxElement& root);
    void BuildDefaults(MxElement& root);
    // A length of the model in tenths of the printed staff: rounded, and unrounded for values written with
    // decimals.
    int TenthsOfModel(double units) const;
    double TenthsOfModelExactly(double units) const;
    // A colour as "#" and six hexadecimal digits, letters upper-cased.
    static QString ColorOf(const QColor& color);
    // Room under the first staff for three verses or more of the first bar.
    void AddLyricStaffLayout(MxElement& defaults);
    // The distance of the staves, where the program the file is prepared for does not lay them out itself.
    void AddStaffDistance(MxElement& defaults);
    // Titles, subtitles and composer names of the pages as credits placed on their pages.
    void AddCredits(MxElement& root);
    // The credits of one page (its index in the score), in the order of their kinds.
    void AddPageHeaderCredits(MxElement& root, CScPage* page, int pageIndex);
    // One credit: the text's words, of a type (none for a text of the page alone), placed and justified.
    void AddCredit(MxElement& root, CScTextMsg* text, const QString& type, const QString& words,
                   const QString& justify, int pageIndex, double x, double y);
    // The other texts of the pages, filed under the bar nearest each, to be written as its words.
    void CollectBarTexts(CScPage* page);
    // The texts that stand on a page outside its bars: those of its holder bar, then those the text
    // corrections put on the page itself, each list in its own order.
    static std::vector<CScTextMsg*> PageTextsOf(CScPage* page);
    // The texts a page's credits are made of: its page texts, then the titles, subtitles, composers and
    // lyricists standing in the column of its first system's first bar, each with the offset that puts it
    // on the page.
    static std::vector<std::pair<CScTextMsg*, CMPoint>> CreditTextsOf(CScPage* page);
    // The lyricist the score's information names, empty when it names none.
    static QString LyricistOf(CScScore* score);
    std::unique_ptr<MxElement> WriteBarTextWords(CScTextMsg* text, CScBar* bar);
    void BuildPartList(MxElement& root);
    // The score-part of a part, numbered number, named as its first staff shows it, with its instruments.
    void BuildScorePart(MxElement* list, CScPart* part, CScStaff* first, int number);
    // The further instruments the staves' ranges of a part name, sorted, each with the first staff naming it.
    static void CollectPartInstruments(CScPart* part, QStringList* names,
                                       std::map<QString, CScStaff*>* staves);
    void BuildPart(MxElement& root, CScPart* part, int number);
    // Where a system of the score starts, by the bar index it starts at.
    struct SystemStart
    {
        bool newPage;
        CScSystem* system;
        CScPage* page;
    };
    QMap<int, SystemStart> LayoutBreaks() const;
    // How the measures of a part are numbered as the walk goes: what the score's bar numbers make of them.
    struct MeasureNumbering
    {
        // An upbeat is bar 0, outside the count of the meter's bars: the first full bar is bar 1.
        bool upbeat = false;
        // The second half of a divided bar is no bar of the count: it is numbered apart, "X1", "X2", ..., so
        // the bars after it keep the numbers the score gives them.
        int halves = 0;
        // The offset the score's bar numbers give from a column on (a movement that counts from 1 again, a
        // start the user chose): the measures are numbered as the score shows them.
        int offset = 0;
    };
    // A new measure of the part for a bar index, with its number, its width and, where a system or page
    // starts, its print.
    MxElement* NewMeasure(MxElement& partElement, CScPart* part, int barIndex,
                          const QMap<int, SystemStart>& breaks, MeasureNumbering& numbering);
    // The content of a bar's measure; returns the bars the multiple rest it starts stands for (0 or 1: none).
    int WriteMeasure(MxElement& measure, CScPart* part, int barIndex,
                     const std::vector<std::vector<int>>& voices);
    // The measures of the bars a multiple rest starting at barIndex stands for after its first.
    void WriteMultiRestFillers(MxElement& partElement, CScPart* part, int barIndex, int restBars,
                               const QMap<int, SystemStart>& breaks, MeasureNumbering& numbering,
                               const std::vector<std::vector<int>>& voices);
    // The distance the system keeps to the system above it, or to the page's top margin when it opens a page.
    void AddSystemLayout(MxElement& print, const SystemStart& start);
    // The distance of the part's first staff to the last staff of the part above it, as they stand in the
    // bar; for the first part the room above the system's first staff.
    void AddStaffLayout(MxElement& print, CScPart* part, int barIndex, const SystemStart& start);
    void WriteAttributes(MxElement& measure, CScPart* part, int barIndex);
    void WriteKey(MxElement* attributes, CScPart* part, int barIndex);
    static void WriteTime(MxElement* attributes, CScBar* bar, CScBar* previous);
    void WriteMeasureRepeat(MxElement& measure, CScStaff* staff, int barIndex);
    void AddNotes(MxElement& measure, CScPart* part, int barIndex, const std::vector<std::vector<int>>& voices);
    // A rest through the bar on every staff of the part, in the staff's first voice.
    void AddWholeBarRests(MxElement& measure, CScPart* part, int barIndex,
                          const std::vector<std::vector<int>>& voices);
    // The number of a staff's first voice in the part's numbering, 0 when it has none.
    static int FirstVoiceNumber(const std::vector<int>& staffVoices);
    void WriteNote(MxElement& measure, CScPart* part, CScBaseNote* note, CScNoteHead* head, bool chordMember,
                   int voiceNumber, int staffNumber, int staves, long long duration, bool measureRest);
    // A grace chord's grace element, slashed as it is drawn.
    static void WriteGrace(MxElement& element, CScBaseNote* note);
    // The instrument of a part's staff ranges that plays the note, where the part has several.
    void WriteNoteInstrument(MxElement& element, CScPart* part, int staffNumber);
    // The accidental value of an accidental kind; empty for none.
    static QString GetAccidentalName(int kind);
    // The syllables filed under the chord, moved into its note.
    void WriteLyrics(CScBaseNote* note, MxElement& element);
    // The tied notations of each tie of the head, as drawn.
    static void WriteTiedNotations(MxElement& element, CScNoteHead* head);
    void WriteLeftBarline(MxElement& measure, CScBar* bar);
    void WriteRightBarline(MxElement& measure, CScBar* bar);

    // What a staff's bar (and, for the part's first staff, its column) writes besides its notes, at the
    // place the score gives it: clef changes, directions and chord symbols.
    struct BarMark
    {
        int place; // the mark's time position as the score holds it
        std::unique_ptr<MxElement> element;
        bool ends = false; // the end of a line: it goes before what starts at its place
    };
    std::vector<BarMark> MarksOf(CScBar* bar, int staffIndex, int barIndex);
    // The column index of the first coda sign after a bar's column, -1 when none follows.
    int CodaAfter(int barIndex) const;
    // Hairpins and octave lines start in their bar; their ends wait for the bar they end in.
    void AddSpanner(CScMultiBarMsg* spanner, int barIndex, std::unique_ptr<MxElement> start,
                    std::unique_ptr<MxElement> stop, std::vector<BarMark>& marks);
    // The notations a bar's trill lines, breath marks, caesuras and guitar slurs give the chords they belong to.
    void CollectNoteNotations(CScBar* bar, int barIndex);
    // Files the syllables of a staff's bar under the chords they are sung on, for the note writer.
    void CollectLyrics(CScBar* bar);
    // The lyrics after which a verse's printed line ends (its last on a system) and after which the verse
    // itself ends (its last on the staff), found once per staff.
    struct LyricEnds
    {
        std::set<const CScLyricMsg*> lineEnds;
        std::set<const CScLyricMsg*> verseEnds;
    };
    const LyricEnds& LyricEndsOf(CScStaff* staff);

    CScScore* m_pScore;
    const CMusicXML3& m_tables;
    // Column marks belong to every staff of a system: jump marks go into the first part written only, since
    // a reader makes one mark of every direction it meets; rehearsal marks once in the whole document.
    bool m_bFirstPart = true;
    std::set<const CScRehearsalMark*> m_setExportedRehearsalMarks;
    // The lyric elements of the bar being written, by the chord whose first note carries them.
    std::map<CScBaseNote*, std::vector<std::unique_ptr<MxElement>>> m_hashNoteLyrics;
    // Per staff and verse: the last word is carried on by a hyphen, so the next syllable goes on with it.
    std::map<std::pair<CScStaff*, short>, bool> m_openWords;
    std::map<const CScStaff*, LyricEnds> m_lyricEnds;
    // Ends of hairpins and octave lines by the staff and bar index they end in.
    std::map<std::pair<CScStaff*, int>, std::vector<BarMark>> m_pendingStops;
    // The numbers lines of one element kind (wedges, octave shifts, brackets) hold in a part, each from its
    // start to its stop in the file's order (bar, staff of the part, time): a reader pairs a stop with the
    // open start of its number.
    struct NumberedLine
    {
        std::tuple<int, int, int> start;
        std::tuple<int, int, int> stop;
        int number;
    };
    std::map<std::pair<CScPart*, int>, std::vector<NumberedLine>> m_lineNumbers;
    std::map<const CScMultiBarMsg*, int> m_lineNumberOf;
    int LineNumber(const CScMultiBarMsg* line, CScPart* part, int kind, const std::tuple<int, int, int>& start,
                   const std::tuple<int, int, int>& stop);
    // Trill ends by the staff and bar index they end in (the time they end at, the notations).
    std::map<std::pair<CScStaff*, int>, std::vector<BarMark>> m_pendingTrillEnds;
    // Notations of the bar being written, by the chord whose notes carry them.
    std::map<CScBaseNote*, std::vector<std::unique_ptr<MxElement>>> m_noteNotations;
    // Glissandi that slide to a chord of another staff of their part, and the stops that chord carries,
    // filed before any staff of the start column is written (the other staff may be written first).
    void CollectCrossStaffGlissandi(CScPart* part, int barIndex);
    std::set<const CScGlissandoMsg*> m_crossStaffGlissandi;
    std::map<CScBaseNote*, std::vector<std::unique_ptr<MxElement>>> m_crossStaffStops;
    // Chords of the bar with a bracket before them: not rolled, "non-arpeggiate" on the top and bottom notes.
    std::set<CScBaseNote*> m_nonArpeggioChords;
    // The pictures the document names, in the order of their numbers.
    std::vector<CMusicXML3::PictureFile> m_pictures;
    void AddCreditImages(MxElement& root, CScBar* holder, int pageIndex, double pageHeight,
                         const std::function<double(double)>& tenthsOfUnits);
    // Names a picture's file and keeps its bytes to be written; false for no picture.
    bool NamePicture(const CScImageMsg& image, QString* source, QString* type);
    // A picture in a bar, as a direction at its time.
    std::unique_ptr<MxElement> ImageDirection(CScImageMsg& image);
    // Page texts by the bar they are written in.
    std::map<CScBar*, std::vector<CScTextMsg*>> m_mapBarTexts;
    // Page texts written as credits, which no bar then takes as words.
    std::set<CScTextMsg*> m_creditTexts;
    // The number each open slur of a part goes by, from its start to its stop, and the numbers in use.
    std::map<const CScSlur*, int> m_slurNumbers;
    std::map<const CScPart*, std::set<int>> m_slurNumbersInUse;
    int SlurNumber(CScPart* part, const CScSlur* slur);
    void WriteSlurs(MxElement& element, CScPart* part, CScBaseNote* note);
    // The start and stop marks of the tuplets the chord or rest begins or ends, with their bracket and number.
    void AddTupletMarks(MxElement& element, CScBaseNote* note);
    double m_fUnitsPerMM = 0.0;
    int m_nQuarter;
    long long m_nDivisions = 1;
    std::map<CScGuideBar*, Quarters> m_filledLengths;
    // Per part, the score-instrument id of each instrument its staves' ranges name, and of its own instrument
    // under the empty name; empty for a part without ranges.
    std::map<const CScPart*, std::map<QString, QString>> m_rangeInstrumentIds;
    int m_nNoteBarIndex = 0; // the bar the notes being written belong to
    // The octaves a part is moved by for the program the document is prepared for: a glockenspiel two up
    // for Sibelius and a tuba two down for MuseScore, the octaves those programs expect their instruments
    // of that name in. Only a part of exactly that name: another name is no instrument of theirs.
    int TargetOctaveShift(CScPart* part) const;
    // A file gives the pitch a note sounds at, while a head under an octave line stands where it is printed:
    // the semitones the staff's octave lines move a note at its bar and time (0 outside every line).
    struct OctaveSpan
    {
        int startBar, startTime, endBar, endTime, semitones;
    };
    std::map<CScStaff*, std::vector<OctaveSpan>> m_octaveSpans;
    int OctaveShiftAt(CScStaff* staff, int barIndex, int time);
    double m_fStaffMM = 7.0;
    // How each staff was last written to be shown: seen or hidden, and with how many lines.
    struct StaffLook
    {
        bool visible;
        int lines;
    };
    std::map<const CScStaff*, StaffLook> m_staffLooks;
    // The lines a staff-line kind draws: none, a dashed one, one, two, three, four, five, six.
    static int LinesOfKind(unsigned char kind)
    {
        static const int kLines[] = {0, 1, 1, 2, 3, 4, 5, 6};
        return kind < 8 ? kLines[kind] : 5;
    }
    // The ending whose stop is still to be written and the bar it ends in.
    CScEndingMsg* m_pOpenEnding = nullptr;
    CScBar* m_pEndingEndBar = nullptr;
};

std::unique_ptr<MxElement> Exporter::BuildScorePartwise()
{
    auto root = std::make_unique<MxElement>(kScorePartwise);
    // No default namespace: the MusicXML schema declares its elements in none, and a document in the
    // MusicXML namespace would not be valid against it.
    root->AddAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    if (CScScoreHeadSize* size = m_pScore->GetHeadSize())
        m_fStaffMM = size->GetPrintStaffSize() > 0 ? size->GetPrintStaffSize() : 7.0;
    ChooseDivisions();
    AddWork(*root, GetFirstPageTitle());
    CScScoreHeadInfo* info = m_pScore->GetHeadInfo();
    root->AddChild(kMovementTitle, info ? CMusicXML3::SanitizeXmlText(info->GetTitle()) : QString());
    BuildIdentification(*root);
    BuildDefaults(*root);
    AddCredits(*root);
    BuildPartList(*root);
    CScPartList* parts = m_pScore->GetPartList();
    for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        if (part && part->GetStaffCount() > 0) {
            BuildPart(*root, part, p + 1);
            m_bFirstPart = false;
        }
    }
    MxWriter::SortIntoSchemaOrder(*root);
    return root;
}

// The words of a page text, cut before a NUL it holds; empty for none.
QString WordsOfPageText(CScTextMsg* text)
{
    QString words = text->GetText();
    words.truncate(words.indexOf(QChar(0)) < 0 ? words.size() : words.indexOf(QChar(0)));
    return words;
}

// The work is what the first page's title says and its composers are those the page names; the movement
// is the title of the score's information, which may be empty.
QString Exporter::GetFirstPageTitle() const
{
    if (CScPage* first = m_pScore->GetPageCount() > 0 ? m_pScore->GetPage(0) : nullptr) {
        for (const auto& entry : CreditTextsOf(first)) {
            const QString words = WordsOfPageText(entry.first);
            if (!words.isEmpty() && entry.first->GetKind() == CScTextMsg::kKindTitle)
                return CMusicXML3::SanitizeXmlText(words);
        }
    }
    return QString();
}

QStringList Exporter::GetFirstPageComposerTexts() const
{
    QStringList composers;
    if (CScPage* first = m_pScore->GetPageCount() > 0 ? m_pScore->GetPage(0) : nullptr) {
        for (const auto& entry : CreditTextsOf(first)) {
            const QString words = WordsOfPageText(entry.first);
            if (!words.isEmpty() && entry.first->GetKind() == CScTextMsg::kKindComposer)
                composers << CMusicXML3::SanitizeXmlText(words);
        }
    }
    return composers;
}

void Exporter::AddWork(MxElement& root, const QString& title)
{
    if (!title.isEmpty())
        root.AddChild(kWork)->AddChild(kWorkTitle, title);
}

void Exporter::BuildIdentification(MxElement& root)
{
    CScScoreHeadInfo* info = m_pScore->GetHeadInfo();
    QStringList composers = GetFirstPageComposerTexts();
    MxElement* identification = root.AddChild(kIdentification);
    // A composer the information holds and no page names would be lost: it stands in for the page's.
    if (composers.isEmpty() && info && !info->GetComposer().isEmpty())
        composers << CMusicXML3::SanitizeXmlText(info->GetComposer());
    for (const QString& composer : composers)
        identification->AddChild(kCreator, composer)
            ->AddAttribute(QStringLiteral("type"), QStringLiteral("composer"));
    // The score information keeps the lyricist the user typed in its part-score name field.
    if (const QString lyricist = LyricistOf(m_pScore); !lyricist.isEmpty())
        identification->AddChild(kCreator, lyricist)->AddAttribute(QStringLiteral("type"), QStringLiteral("lyricist"));
    if (info) {
        const std::pair<const char*, QString> creators[] = {{"writer", info->GetWriter()},
                                                            {"arranger", info->GetArranger()},
                                                            {"madeYear", info->GetMadeYear()}};
        for (const auto& creator : creators) {
            const QString text = CMusicXML3::SanitizeXmlText(creator.second);
            if (!text.isEmpty())
                identification->AddChild(kCreator, text)->AddAttribute(QStringLiteral("type"), QLatin1String(creator.first));
        }
        const QString rights = CMusicXML3::SanitizeXmlText(info->GetCopyright());
        if (!rights.isEmpty())
            identification->AddChild(kRights, rights);
    }
    identification->AddChild(kEncoding)->AddChild(kSoftware, QStringLiteral("Cantivo"));
}

void Exporter::BuildDefaults(MxElement& root)
{
    MxElement* defaults = root.AddChild(kDefaults);
    MxElement* scaling = defaults->AddChild(kScaling);
    scaling->AddChild(kMillimeters, QString::number(m_fStaffMM, 'g', 6));
    scaling->AddChild(kTenths, QStringLiteral("40"));
    if (CScScoreHeadSize* size = m_pScore->GetHeadSize()) {
        MxElement* page = defaults->AddChild(kPageLayout);
        page->AddChild(kPageHeight, TenthsOfMM(size->GetPrintPaperHeight()));
        page->AddChild(kPageWidth, TenthsOfMM(size->GetPrintPaperWidth()));
        MxElement* margins = page->AddChild(kPageMargins);
        margins->AddAttribute(QStringLiteral("type"), QStringLiteral("both"));
        margins->AddChild(kLeftMargin, TenthsOfMM(size->GetPrintPaperMarginL()));
        margins->AddChild(kRightMargin, TenthsOfMM(size->GetPrintPaperMarginR()));
        margins->AddChild(kTopMargin, TenthsOfMM(size->GetPrintPaperMarginT()));
        margins->AddChild(kBottomMargin, TenthsOfMM(size->GetPrintPaperMarginB()));
    }
    AddLyricStaffLayout(*defaults);
    if (CScScoreHeadFont* fonts = m_pScore->GetHeadFont(); fonts && fonts->GetFontLyric()) {
        const CMFont* lyricFont = fonts->GetFontLyric();
        MxElement* element = defaults->AddChild(kLyricFont);
        const QString family = CMusicXML3::SanitizeXmlText(lyricFont->GetFaceName()).trimmed();
        if (!family.isEmpty())
            element->AddAttribute(QStringLiteral("font-family"), family);
        // The size as the syllables keep it, which is what a reader gives the syllables it reads.
        if (lyricFont->GetSize() > 0)
            element->AddAttribute(QStringLiteral("font-size"), QString::number(lyricFont->GetSize()));
    }
    if (MusicXmlExportTarget::WritesStaffDistances())
        AddStaffDistance(*defaults);
}

QString Exporter::ColorOf(const QColor& color)
{
    return color.name().toUpper();
}

int Exporter::TenthsOfModel(double units) const
{
    return static_cast<int>(std::lround(TenthsOfModelExactly(units)));
}

double Exporter::TenthsOfModelExactly(double units) const
{
    if (m_fStaffMM <= 0.0 || !m_pScore->GetHeadSize())
        return 0.0;
    CScScoreHeadSize* size = m_pScore->GetHeadSize();
    const double viewport = size->GetViewportStaffSizeMM();
    const double printScale = viewport > 0.0 ? size->GetPrintStaffSize() / viewport : 1.0;
    // Model units are quarter points of the screen layout; printed, they are scaled to the print staff.
    const double mm = units * printScale * 25.4 / 72.0 / 4.0;
    return mm * 40.0 / m_fStaffMM;
}

void Exporter::AddLyricStaffLayout(MxElement& defaults)
{
    CScStaff* staff = m_pScore->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    if (!bar)
        return;
    // The height of one line of each verse of the first bar, counted until a verse comes again: three
    // verses or more need room under the staff that a reader's own spacing does not give them.
    std::set<short> verses;
    int height = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        if (!lyric)
            continue;
        if (!verses.insert(lyric->GetVerse()).second)
            break;
        // A syllable keeps no rectangle from its drawing; the one measured off-screen is the same text's.
        height += lyric->GetBoundRect().Height();
    }
    if (height > 0 && verses.size() >= 3)
        defaults.AddChild(kStaffLayout)->AddChild(kStaffDistance, QString::number(TenthsOfModel(height)));
}

void Exporter::AddStaffDistance(MxElement& defaults)
{
    // The largest distance between two staves following each other, top line to top line, as the first
    // bars stand.
    int distance = 0;
    int pairs = 0;
    CScStaff* staff = m_pScore->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    if (!bar)
        return;
    for (CScStaff* next = staff->GetNextStaff(); next; next = next->GetNextStaff()) {
        CScBar* nextBar = next->GetBarAt(0);
        if (!nextBar)
            break;
        // A bar belongs to its staff's list: where it stands is where the system showing it puts it.
        distance = std::max(distance, nextBar->GetPositionOnPages().y() - bar->GetPositionOnPages().y());
        ++pairs;
        bar = nextBar;
    }
    // A staff distance is the room between one staff's bottom line and the next staff's top line: the
    // staff's own height is not part of it. A single staff has no distance to give.
    if (pairs == 0)
        return;
    const int tenths = std::max(0, TenthsOfModel(distance) - 40);
    defaults.AddChild(kStaffLayout)->AddChild(kStaffDistance, QString::number(tenths));
}

void Exporter::AddCredits(MxElement& root)
{
    CScScoreHeadSize* size = m_pScore->GetHeadSize();
    if (!size)
        return;
    const double unitsPerMM = m_pScore->ConvertMMToUnits(1000.0) / 1000.0;
    m_fUnitsPerMM = unitsPerMM;
    if (unitsPerMM <= 0.0)
        return;
    auto tenthsOfUnits = [this](double units) { return units / m_fUnitsPerMM * 40.0 / m_fStaffMM; };
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        CScPage* page = m_pScore->GetPage(p);
        CScBar* holder = page ? page->GetAuxiSystemFirstBar() : nullptr;
        if (!holder)
            continue;
        AddPageHeaderCredits(root, page, p);
        // Counted from the page's own bottom edge, as the import counts it.
        AddCreditImages(root, holder, p, tenthsOfUnits(page->GetHeight()), tenthsOfUnits);
        CollectBarTexts(page);
    }
}

void Exporter::AddPageHeaderCredits(MxElement& root, CScPage* page, int p)
{
    CScScoreHeadSize* size = m_pScore->GetHeadSize();
    const double unitsPerMM = m_fUnitsPerMM;
    auto tenthsOfMM = [this](double mm) { return mm * 40.0 / m_fStaffMM; };
    auto tenthsOfUnits = [&](double units) { return tenthsOfMM(units / unitsPerMM); };
    const double width = tenthsOfMM(size->GetPrintPaperWidth());
    const double height = tenthsOfMM(size->GetPrintPaperHeight());
    const double left = tenthsOfMM(size->GetPrintPaperMarginL());
    const double right = tenthsOfMM(size->GetPrintPaperMarginR());
    CScScoreHeadInfo* info = m_pScore->GetHeadInfo();
    auto infoText = [](const QString& text) { return text.trimmed().isEmpty() ? QString() : CMusicXML3::SanitizeXmlText(text); };
    const QString rightsText = info ? infoText(info->GetCopyright()) : QString();
    const QString composerText = info ? infoText(info->GetComposer()) : QString();
    const QString writerText = info ? infoText(info->GetWriter()) : QString();
    const QString lyricistText = LyricistOf(m_pScore);
    // A common text above the page's first staff heads the page as the titles do (the poet's line, a
    // song's number): a credit of no type. The system's own top lies a tempo heading's height above
    // its first staff, so the top staff line is the bound: a header line ends above it.
    CScSystem* firstSystem = page->GetSystemAt(0);
    int headerBottom = firstSystem ? firstSystem->GetOffsetPoint().y() : page->GetHeight();
    CScSystemStaff* highest = firstSystem ? firstSystem->GetFirstVisibleSystemStaff() : nullptr;
    if (highest && highest->GetBarCount() > 0 && highest->GetBarAt(0))
        headerBottom = std::max(headerBottom, CScPage::GetBarOriginOnPage(highest->GetBarAt(0)).y() -
                                                  4 * highest->GetStaffHeightPt());
    // A common text whose baseline stands well below the page's last staff (six line spaces, below what
    // a lyric line or a word under the staff takes) is its footer (a page number, a copyright or source
    // line): a credit of the page too, not words of the bar nearest it.
    int footerTop = INT_MAX;
    CScSystem* lastSystem =
        page->GetSystemCount() > 0 ? page->GetSystemAt(page->GetSystemCount() - 1) : nullptr;
    CScSystemStaff* lowest = lastSystem ? lastSystem->GetLastVisibleSystemStaff() : nullptr;
    if (lowest && lowest->GetBarCount() > 0 && lowest->GetBarAt(0))
        footerTop = CScPage::GetBarOriginOnPage(lowest->GetBarAt(0)).y() + 6 * lowest->GetStaffHeightPt();
    // Titles first, then subtitles, composers and lyricists, then header texts, each in the page's order.
    for (unsigned char kind : {3, 4, 7, 9, 0}) {
        for (const auto& [text, offset] : CreditTextsOf(page)) {
            if (text->GetKind() != kind)
                continue;
            // A title or composer in a column places itself across the page: where it is drawn is where
            // its credit stands.
            const bool inColumn = qobject_cast<CScGuideBar*>(text->GetSuperObject()) != nullptr;
            const int baseX = offset.x() + (inColumn ? text->GetPosX() : text->GetBasePosX());
            const int baseY = offset.y() + (inColumn ? text->GetPosY() : text->GetBasePosY());
            QString words = text->GetText();
            words.truncate(words.indexOf(QChar(0)) < 0 ? words.size() : words.indexOf(QChar(0)));
            words = CMusicXML3::SanitizeXmlText(words);
            if (words.trimmed().isEmpty())
                continue;
            // A common text that says what the score's information says (its copyright, composer or
            // lyricist) is the page's credit wherever it stands, a footer's copyright line too.
            const bool rights = kind == 0 && words == rightsText;
            // The lyricist's line of a new score is a common text that names the information's lyricist.
            const bool lyricist = kind == 9 || (kind == 0 && !lyricistText.isEmpty() && words.trimmed() == lyricistText);
            const bool named =
                rights || lyricist || (kind == 0 && (words == composerText || words == writerText));
            const bool footer = kind == 0 && baseY > footerTop;
            if (kind == 0 && !named && !footer && baseY + text->GetHeight() / 2 > headerBottom)
                continue;
            m_creditTexts.insert(text);
            QString justify = kind == 7 ? QStringLiteral("right") : QStringLiteral("center");
            double x = width / 2.0;
            // The frame keeps room beyond the letters: the credit's point goes by the lines, as the
            // import sets them.
            int baseline = 0;
            int linesHeight = 0;
            int linesWidth = 0;
            if (!text->MeasureLines(&baseline, &linesHeight, &linesWidth))
                linesWidth = text->GetWidth();
            if (kind == 0 || kind == 9) {
                // The header text's (or the lyricist's) middle, where it stands.
                x = tenthsOfUnits(baseX + linesWidth / 2);
            }
            if (kind == 3 || kind == 4) {
                // A title or subtitle is centred on the page; one the page prints at a side (a poet's name
                // under the title, read from a scan as its subtitle) keeps that side, or reading the file
                // back would move it to the middle.
                const double middle = tenthsOfUnits(baseX + linesWidth / 2);
                if (middle < width * 3 / 8) {
                    x = std::max(left, tenthsOfUnits(baseX));
                    justify = QStringLiteral("left");
                } else if (middle > width * 5 / 8) {
                    x = std::min(width - right, tenthsOfUnits(baseX + linesWidth));
                    justify = QStringLiteral("right");
                }
            }
            if (kind == 7) {
                // A composer's name keeps to its side of the page, within the margins: one whose frame ends
                // at the right margin stands against it, its letters as far right as the frame lets them.
                const int reach = std::max(linesWidth, inColumn ? text->GetFrameRect().Width() : 0);
                if (tenthsOfUnits(baseX + reach) >= width - right - 0.5) {
                    x = width - right;
                } else {
                    x = std::max(left, tenthsOfUnits(baseX));
                    justify = QStringLiteral("left");
                }
            }
            // The text's top, counted up from the page's bottom edge.
            const double y = height - tenthsOfUnits(baseY);
            const QString type = kind == 3   ? QStringLiteral("title")
                                 : kind == 4 ? QStringLiteral("subtitle")
                                 : kind == 7 ? QStringLiteral("composer")
                                 : lyricist  ? QStringLiteral("lyricist")
                                 : rights    ? QStringLiteral("rights")
                                             : QString();
            AddCredit(root, text, type, words, justify, p, x, y);
        }
    }
}

namespace {

// A text's family and its style (1 bold, 2 italic, 4 underlined), each bit its own attribute so that a bold
// italic text is still bold and italic in the file; a plain text says "normal" only where the caller asks, as
// a direction's words do.
void AddFontFamilyAndStyle(MxElement* element, const QString& family, int nStyle, bool bSayNormal)
{
    if (!family.isEmpty())
        element->AddAttribute(QStringLiteral("font-family"), family);
    if (nStyle & 1)
        element->AddAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    if (nStyle & 2)
        element->AddAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    if (nStyle & 4)
        element->AddAttribute(QStringLiteral("underline"), QStringLiteral("1"));
    if ((nStyle & 7) == 0 && bSayNormal)
        element->AddAttribute(QStringLiteral("font-weight"), QStringLiteral("normal"));
}

} // namespace

void Exporter::AddCredit(MxElement& root, CScTextMsg* text, const QString& type, const QString& words,
                         const QString& justify, int p, double x, double y)
{
    MxElement* credit = root.AddChild(kCredit);
    credit->AddAttribute(QStringLiteral("page"), QString::number(p + 1));
    if (!type.isEmpty())
        credit->AddChild(kCreditType, type);
    MxElement* element = credit->AddChild(kCreditWords, words);
    element->AddAttribute(QStringLiteral("default-x"), QString::number(x, 'f', 2));
    element->AddAttribute(QStringLiteral("default-y"), QString::number(y, 'f', 2));
    element->AddAttribute(QStringLiteral("justify"), justify);
    element->AddAttribute(QStringLiteral("valign"), QStringLiteral("top"));
    const CMTE_FontInfo font = text->GetFontInfo();
    const QString family = CMusicXML3::SanitizeXmlText(font.faceName).trimmed();
    AddFontFamilyAndStyle(element, family, font.nStyle, false);
    // Measured by the staff the reader takes from the file's scaling, so the credit reads back
    // at its size.
    const QString points =
        MxExport::PointsOfModelSize(font.nSize, MxImport::StaffSizeFromScaling(m_fStaffMM, 40.0));
    if (!points.isEmpty())
        element->AddAttribute(QStringLiteral("font-size"), points);
}

namespace {

// The file type and MIME type of picture bytes, by their content; empty for bytes no reader takes.
std::pair<QString, QString> PictureTypeOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    if (format == "png")
        return {QStringLiteral("png"), QStringLiteral("image/png")};
    if (format == "jpeg" || format == "jpg")
        return {QStringLiteral("jpg"), QStringLiteral("image/jpeg")};
    if (format == "gif")
        return {QStringLiteral("gif"), QStringLiteral("image/gif")};
    if (format == "bmp")
        return {QStringLiteral("bmp"), QStringLiteral("image/bmp")};
    if (format == "tif" || format == "tiff")
        return {QStringLiteral("tif"), QStringLiteral("image/tiff")};
    return {};
}

} // namespace

bool Exporter::NamePicture(const CScImageMsg& image, QString* source, QString* type)
{
    const CMMemBuffer& data = image.GetImageData();
    if (data.GetBufferSize() <= 0)
        return false;
    const QByteArray bytes(reinterpret_cast<const char*>(data.GetBuffer()), data.GetBufferSize());
    const std::pair<QString, QString> kind = PictureTypeOf(bytes);
    // Bytes that are no picture have no file type to name: they stay in the program's own files.
    if (kind.first.isEmpty())
        return false;
    *source = QStringLiteral("%1-%2.%3")
                  .arg(m_tables.m_pictureBaseName)
                  .arg(static_cast<int>(m_pictures.size()) + 1)
                  .arg(kind.first);
    *type = kind.second;
    m_pictures.push_back({*source, bytes});
    return true;
}

void Exporter::AddCreditImages(MxElement& root, CScBar* holder, int pageIndex, double pageHeight,
                               const std::function<double(double)>& tenthsOfUnits)
{
    for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* image = qobject_cast<CScImageMsg*>(sub);
        QString source;
        QString type;
        if (!image || !NamePicture(*image, &source, &type))
            continue;
        MxElement* credit = root.AddChild(kCredit);
        credit->AddAttribute(QStringLiteral("page"), QString::number(pageIndex + 1));
        MxElement* element = credit->AddChild(kCreditImage);
        element->AddAttribute(QStringLiteral("source"), source);
        element->AddAttribute(QStringLiteral("type"), type);
        // Its top-left corner, counted up from the page's bottom edge.
        element->AddAttribute(QStringLiteral("default-x"), QString::number(tenthsOfUnits(image->GetPosX()), 'f', 2));
        element->AddAttribute(QStringLiteral("default-y"),
                              QString::number(pageHeight - tenthsOfUnits(image->GetPosY()), 'f', 2));
        element->AddAttribute(QStringLiteral("width"), QString::number(tenthsOfUnits(image->GetWidth()), 'f', 2));
        element->AddAttribute(QStringLiteral("height"), QString::number(tenthsOfUnits(image->GetHeight()), 'f', 2));
        element->AddAttribute(QStringLiteral("halign"), QStringLiteral("left"));
        element->AddAttribute(QStringLiteral("valign"), QStringLiteral("top"));
    }
}

std::unique_ptr<MxElement> Exporter::ImageDirection(CScImageMsg& image)
{
    QString source;
    QString type;
    if (m_fUnitsPerMM <= 0.0 || m_fStaffMM <= 0.0 || !NamePicture(image, &source, &type))
        return nullptr;
    // The picture's top is measured up from the staff's top line.
    auto tenths = [this](int units) { return QString::number(units / m_fUnitsPerMM * 40.0 / m_fStaffMM, 'f', 2); };
    auto direction = std::make_unique<MxElement>(kDirection);
    MxElement* element = direction->AddChild(kDirectionType)->AddChild(kImage);
    element->AddAttribute(QStringLiteral("source"), source);
    element->AddAttribute(QStringLiteral("type"), type);
    element->AddAttribute(QStringLiteral("default-y"), tenths(-image.GetPosY()));
    element->AddAttribute(QStringLiteral("width"), tenths(image.GetWidth()));
    element->AddAttribute(QStringLiteral("height"), tenths(image.GetHeight()));
    element->AddAttribute(QStringLiteral("halign"), QStringLiteral("left"));
    element->AddAttribute(QStringLiteral("valign"), QStringLiteral("top"));
    return direction;
}

QString Exporter::LyricistOf(CScScore* score)
{
    // A part score's field names its part: the lyricist is the main score's.
    CScScore* main = score ? score->GetParentScore() : nullptr;
    CScScoreHeadInfo* info = main ? main->GetHeadInfo() : score ? score->GetHeadInfo() : nullptr;
    return info ? CMusicXML3::SanitizeXmlText(info->GetPartScoreName()).trimmed() : QString();
}

std::vector<std::pair<CScTextMsg*, CMPoint>> Exporter::CreditTextsOf(CScPage* page)
{
    std::vector<std::pair<CScTextMsg*, CMPoint>> texts;
    CScScore* score = page->GetScore();
    const QString lyricistText = LyricistOf(score);
    for (CScTextMsg* text : PageTextsOf(page))
        texts.emplace_back(text, CMPoint(0, 0));
    // The names a new score is given stand in its first bar's column, placed relative to that bar.
    CScSystem* system = page->GetSystemAt(0);
    CScSystemStaff* first = system ? system->GetSystemStaffAt(0) : nullptr;
    CScBar* bar = first && first->GetBarCount() > 0 ? first->GetBarAt(0) : nullptr;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    const CMPoint origin = bar ? CScPage::GetBarOriginOnPage(bar) : CMPoint(0, 0);
    for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        const int kind = text && !text->IsDeleted() ? text->GetKind() : -1;
        const bool lyricist = kind == CScTextMsg::kKindCommon && !lyricistText.isEmpty() &&
                              QString(text->GetText()).trimmed() == lyricistText;
        if (kind == CScTextMsg::kKindTitle || kind == CScTextMsg::kKindSubTitle ||
            kind == CScTextMsg::kKindComposer || kind == CScTextMsg::kKindLyricText || lyricist)
            texts.emplace_back(text, origin);
    }
    return texts;
}

std::vector<CScTextMsg*> Exporter::PageTextsOf(CScPage* page)
{
    std::vector<CScTextMsg*> texts;
    for (CScObjectList* list : {static_cast<CScObjectList*>(page->GetAuxiSystemFirstBar()),
                                static_cast<CScObjectList*>(page)}) {
        for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub); text && !text->IsDeleted())
                texts.push_back(text);
        }
    }
    return texts;
}

void Exporter::CollectBarTexts(CScPage* page)
{
    for (unsigned char kind : {5, 6, 8, 0}) {
        for (CScTextMsg* text : PageTextsOf(page)) {
            if (text->GetKind() != kind || m_creditTexts.count(text) != 0)
                continue;
            // The text's middle, kept a little inside the page.
            constexpr int kInset = 12;
            const int x = std::clamp(text->GetBasePosX() + text->GetWidth() / 2, kInset, std::max(kInset, page->GetWidth() - kInset));
            const int y = std::clamp(text->GetBasePosY() - text->GetHeight() / 2, kInset, std::max(kInset, page->GetHeight() - kInset));
            CMPoint point(x, y);
            CMPoint local;
            CScBar* above = page->FindBarAtPoint(&point, &local, false, true);
            point = CMPoint(x, y);
            CScBar* nearest = page->FindBarAtPoint(&point, &local, false, false);
            CScBar* bar = above ? above : nearest;
            // A bar below the text that is nearer to it than the one above takes it.
            if (above && nearest && above != nearest) {
                auto distance = [&](CScBar* b) {
                    const CMPoint origin = CScPage::GetBarOriginOnPage(b);
                    const CMRect box = b->GetBoundRect();
                    return std::abs(origin.y() + box.center().y() - y);
                };
                if (distance(nearest) < distance(above))
                    bar = nearest;
            }
            if (bar)
                m_mapBarTexts[bar].push_back(text);
        }
    }
}

std::unique_ptr<MxElement> Exporter::WriteBarTextWords(CScTextMsg* text, CScBar* bar)
{
    QString words = text->GetText();
    words.truncate(words.indexOf(QChar(0)) < 0 ? words.size() : words.indexOf(QChar(0)));
    words = CMusicXML3::SanitizeXmlText(words);
    if (words.trimmed().isEmpty() || m_fUnitsPerMM <= 0.0)
        return nullptr;
    auto tenths = [this](double units) { return units / m_fUnitsPerMM * 40.0 / m_fStaffMM; };
    const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
    const CMRect box = bar->GetBoundRect();
    int barLeft = origin.x() + box.left();
    if (CScGuideBar* column = bar->GetSuperGuideBar())
        barLeft += column->GetPosNoteStart();
    const int barTop = origin.y() + box.top();
    const int textTop = text->GetBasePosY() - text->GetHeight();
    const bool above = textTop <= barTop;
    auto direction = std::make_unique<MxElement>(kDirection);
    direction->AddAttribute(QStringLiteral("placement"), above ? QStringLiteral("above") : QStringLiteral("below"));
    MxElement* element = direction->AddChild(kDirectionType)->AddChild(kWords, words);
    element->AddAttribute(QStringLiteral("relative-x"), QString::number(static_cast<int>(tenths(text->GetBasePosX() - barLeft))));
    // Above: up from the staff's top; below: down from its bottom.
    const double y = above ? tenths(barTop - textTop) : -tenths(textTop - (barTop + box.height()));
    element->AddAttribute(QStringLiteral("default-y"), QString::number(y, 'f', 2));
    element->AddAttribute(QStringLiteral("justify"), QStringLiteral("left"));
    element->AddAttribute(QStringLiteral("valign"), QStringLiteral("middle"));
    const CMTE_FontInfo font = text->GetFontInfo();
    QString family = CMusicXML3::SanitizeXmlText(font.faceName).trimmed();
    if (family.isEmpty() && m_pScore->GetHeadFont() && m_pScore->GetHeadFont()->GetFontText())
        family = CMusicXML3::SanitizeXmlText(m_pScore->GetHeadFont()->GetFontText()->GetFaceName()).trimmed();
    AddFontFamilyAndStyle(element, family, font.nStyle, true);
    const int points = static_cast<int>(font.nSize * m_fStaffMM / 8.54);
    if (points > 0)
        element->AddAttribute(QStringLiteral("font-size"), QString::number(points));
    return direction;
}

// The group symbol of a staff connection kind (1 bracket, 2 brace, 3 sub-bracket, 4 dotted line, 5 quarter
// bracket) among the schema's symbols; kind 0, bar lines through the staves, has none.
const char* GroupSymbolOf(int kind)
{
    static const char* const kSymbols[] = {"", "bracket", "brace", "line", "line", "square"};
    return kind > 0 && kind < 6 ? kSymbols[kind] : "";
}

MxElement* NewPartGroupStart(MxElement* list, int number, int kind)
{
    MxElement* group = list->AddChild(kPartGroup);
    group->AddAttribute(QStringLiteral("type"), QStringLiteral("start"));
    group->AddAttribute(QStringLiteral("number"), QString::number(number));
    // The staves carry no name of their groups: each is named by its number, so that a reader that
    // lists groups by name can tell them apart.
    group->AddChild(kGroupName, QStringLiteral("Group %1").arg(number));
    group->AddChild(kGroupAbbreviation, QStringLiteral("Gr%1").arg(number));
    if (kind == 0)
        group->AddChild(kGroupBarline, QStringLiteral("yes"));
    else
        group->AddChild(kGroupSymbol, QLatin1String(GroupSymbolOf(kind)));
    return group;
}

MxElement* NewPartGroupStop(MxElement* list, int number)
{
    MxElement* group = list->AddChild(kPartGroup);
    group->AddAttribute(QStringLiteral("type"), QStringLiteral("stop"));
    group->AddAttribute(QStringLiteral("number"), QString::number(number));
    return group;
}

void Exporter::BuildPartList(MxElement& root)
{
    MxElement* list = root.AddChild(kPartList);
    CScPartList* parts = m_pScore->GetPartList();
    constexpr int kConnectionKinds = 6;
    int open[kConnectionKinds] = {};
    int groups = 0;
    for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        if (!part || part->GetStaffCount() == 0)
            continue;
        // Groups start at a part's first staff and end at its last; a connection that starts and ends
        // within one part (a piano's brace) joins no parts and is no group.
        CScStaff* first = part->GetStaffAt(0);
        CScStaff* last = part->GetStaffAt(part->GetStaffCount() - 1);
        for (int k = 0; k < kConnectionKinds; ++k) {
            if (first->GetConnectionState(k) != 1)
                continue;
            bool inside = false;
            for (int s = 1; s < part->GetStaffCount(); ++s)
                inside |= part->GetStaffAt(s)->GetConnectionState(k) == 3;
            if (inside)
                continue;
            if (open[k] > 0)
                NewPartGroupStop(list, open[k]);
            open[k] = ++groups;
            NewPartGroupStart(list, open[k], k);
        }
        BuildScorePart(list, part, first, p + 1);
        for (int k = 0; k < kConnectionKinds; ++k) {
            if (open[k] > 0 && last->GetConnectionState(k) == 3) {
                NewPartGroupStop(list, open[k]);
                open[k] = 0;
            }
        }
    }
    // A group the staves never end is closed after the last part.
    for (int k = 0; k < kConnectionKinds; ++k) {
        if (open[k] > 0)
            NewPartGroupStop(list, open[k]);
    }
}

// A further instrument of a part: its name and the catalogue's sound of that name, and the channel and program
// it plays on.
void AddScoreInstrument(MxElement* scorePart, const QString& id, const QString& name, const PlayValues& play)
{
    MxElement* instrument = scorePart->AddChild(kScoreInstrument);
    instrument->AddAttribute(QStringLiteral("id"), id);
    instrument->AddChild(kInstrumentName, CMusicXML3::SanitizeXmlText(name));
    instrument->AddChild(kInstrumentSound, CMusicXML3::SanitizeXmlText(CatalogueSoundOf(name)));
    MxElement* midi = scorePart->AddChild(kMidiInstrument);
    midi->AddAttribute(QStringLiteral("id"), id);
    midi->AddChild(kMidiChannel, QString::number(play.channel));
    midi->AddChild(kMidiProgram, QString::number(play.program));
}

void Exporter::BuildScorePart(MxElement* list, CScPart* part, CScStaff* first, int number)
{
    const QString id = QStringLiteral("P%1").arg(number);
    MxElement* scorePart = list->AddChild(kScorePart);
    scorePart->AddAttribute(QStringLiteral("id"), id);
    scorePart->AddChild(kPartName, CMusicXML3::SanitizeXmlText(part->GetPartName()));
    // The names the part's first staff shows: its long name (a name set in two lines keeps its line
    // break), else the instrument's; its short name only where it has one, since a reader shows a short
    // name beside every later system.
    CScStaffNameMsg* longName = first->GetStaffNameAt(0);
    CScStaffNameMsg* shortName = first->GetStaffNameAt(1);
    QStringList lines;
    for (int l = 0; longName && l < CScStaffNameMsg::kLineCount; ++l) {
        const QString line = QString(longName->GetStringLine(l)).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    const QString shown = CMusicXML3::SanitizeXmlText(longName ? lines.join(QLatin1Char('\n'))
                                                               : QString(part->GetInstrumentName()));
    const QString shownShort =
        shortName ? CMusicXML3::SanitizeXmlText(QString(shortName->GetStringLine1()).trimmed()) : QString();
    if (!shown.isEmpty())
        scorePart->AddChild(kPartNameDisplay)->AddChild(kDisplayText, shown);
    const QString abbreviation = CMusicXML3::SanitizeXmlText(part->GetAbbrevName());
    if (!abbreviation.isEmpty())
        scorePart->AddChild(kPartAbbreviation, abbreviation);
    if (!shownShort.isEmpty())
        scorePart->AddChild(kPartAbbreviationDisplay)->AddChild(kDisplayText, shownShort);
    const QString instrument = id + QStringLiteral("-I1");
    MxElement* scoreInstrument = scorePart->AddChild(kScoreInstrument);
    scoreInstrument->AddAttribute(QStringLiteral("id"), instrument);
    const QString name = CMusicXML3::SanitizeXmlText(part->GetPartName());
    scoreInstrument->AddChild(kInstrumentName, name.isEmpty() ? id : name);
    scoreInstrument->AddChild(kInstrumentSound, CMusicXML3::SanitizeXmlText(OwnSoundOf(part)));
    // A staff that sounds as another instrument for some bars: each such instrument is a further
    // instrument of the part, and the notes say which one plays them. It plays on the channel of the
    // first staff that names it.
    QStringList rangeNames;
    std::map<QString, CScStaff*> rangeStaves;
    CollectPartInstruments(part, &rangeNames, &rangeStaves);
    std::map<QString, QString>& rangeIds = m_rangeInstrumentIds[part];
    if (!rangeNames.isEmpty())
        rangeIds[QString()] = instrument; // bars outside every range: the part's own
    MxElement* midi = scorePart->AddChild(kMidiInstrument);
    midi->AddAttribute(QStringLiteral("id"), instrument);
    const PlayValues play = PlayValuesOf(part);
    midi->AddChild(kMidiChannel, QString::number(play.channel));
    if (play.program > 0)
        midi->AddChild(kMidiProgram, QString::number(play.program));
    midi->AddChild(kVolume, QString::number(play.volume, 'f', 2));
    midi->AddChild(kPan, QString::number(play.pan, 'f', 2));
    // The schema's order, every score-instrument before the midi-instruments, is the sort's.
    for (int r = 0; r < rangeNames.size(); ++r) {
        const QString rangeId = id + QStringLiteral("-I%1").arg(r + 2);
        rangeIds[rangeNames[r]] = rangeId;
        AddScoreInstrument(scorePart, rangeId, rangeNames[r],
                           RangePlayValuesOf(part, rangeStaves[rangeNames[r]], rangeNames[r]));
    }
}

void Exporter::CollectPartInstruments(CScPart* part, QStringList* names, std::map<QString, CScStaff*>* staves)
{
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        for (const QString& rangeName : part->GetStaffAt(s)->GetInstrumentRanges().GetInstrumentNames()) {
            *names << rangeName;
            staves->emplace(rangeName, part->GetStaffAt(s));
        }
    }
    names->removeDuplicates();
    names->sort();
}

QMap<int, Exporter::SystemStart> Exporter::LayoutBreaks() const
{
    // Bar index -> the system it starts; the first system too, for its margins and its place on the page.
    QMap<int, SystemStart> breaks;
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        CScPage* page = m_pScore->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            if (system && system->GetFirstBarNo() >= 0 && system->GetBarCount() > 0 &&
                !breaks.contains(system->GetFirstBarNo()))
                breaks.insert(system->GetFirstBarNo(), SystemStart{s == 0, system, page});
        }
    }
    return breaks;
}

void Exporter::AddSystemLayout(MxElement& print, const SystemStart& start)
{
    MxElement* layout = print.AddChild(kSystemLayout);
    // The room the system leaves inside the page's margins: on the left that of the staff names, which a
    // reader cannot know before it lays them out.
    if (start.system->GetPosX() > 0) {
        MxElement* margins = layout->AddChild(kSystemMargins);
        const int left = std::max(0, start.system->GetPosX() - start.page->GetLeftMargin());
        margins->AddChild(kLeftMargin, QString::number(TenthsOfModelExactly(left), 'f', 2));
        const int right = std::max(0, start.page->GetWidth() - start.system->GetPosX() -
                                          start.system->GetWidth() - start.page->GetRightMargin());
        margins->AddChild(kRightMargin, QString::number(TenthsOfModel(right)));
    }
    if (start.newPage) {
        const int top = std::max(0, start.system->GetPosY() - start.page->GetTopMargin());
        layout->AddChild(kTopSystemDistance, QString::number(TenthsOfModel(top)));
    } else {
        layout->AddChild(kSystemDistance,
                         QString::number(std::max(0, TenthsOfModel(start.system->GetAboveSpace()))));
    }
}

// Where a chord stands in its beam: at its first note the beam begins, at its last it ends.
QString GetBeamValue(CScBaseNote* note, CScBeam* beam)
{
    return beam->GetFirstNoteInBeam() == note  ? QStringLiteral("begin")
           : beam->GetLastNoteInBeam() == note ? QStringLiteral("end")
                                               : QStringLiteral("continue");
}

// The beams of a chord as they are drawn, a level at a time: a line joined on both sides continues, one
// joined on one side begins or ends there, and a stub is a hook towards its side. A chord whose lines were
// never laid out counts as one line from the beam's first note to its last.
void WriteBeams(MxElement& element, CScBaseNote* note, CScBeam* beam)
{
    const int left = note->GetLeftBeamCount();
    const int right = note->GetRightBeamCount();
    const int leftStubs = note->GetLeftPartialBeamCount();
    const int rightStubs = note->GetRightPartialBeamCount();
    const int levels = std::max({left + leftStubs, right + rightStubs, left, right});
    if (levels == 0) {
        element.AddChild(kBeam, GetBeamValue(note, beam))->AddAttribute(QStringLiteral("number"), QStringLiteral("1"));
        return;
    }
    for (int level = 1; level <= levels; ++level) {
        QString state;
        if (left >= level && right >= level)
            state = QStringLiteral("continue");
        else if (right >= level)
            state = QStringLiteral("begin");
        else if (left >= level)
            state = QStringLiteral("end");
        else if (level <= left + leftStubs)
            state = QStringLiteral("backward hook");
        else if (level <= right + rightStubs)
            state = QStringLiteral("forward hook");
        else
            continue;
        element.AddChild(kBeam, state)->AddAttribute(QStringLiteral("number"), QString::number(level));
    }
}

void Exporter::AddStaffLayout(MxElement& print, CScPart* part, int barIndex, const SystemStart& start)
{
    CScBar* bar = part->GetStaffAt(0)->GetBarAt(barIndex);
    CScPart* previous = part->GetPrevPart();
    CScStaff* above = previous && previous->GetStaffCount() > 0
                          ? previous->GetStaffAt(previous->GetStaffCount() - 1)
                          : nullptr;
    CScBar* aboveBar = above ? above->GetBarAt(barIndex) : nullptr;
    int distance = 0;
    // A staff the system does not show has no place in it to measure from.
    if (bar && aboveBar && bar->GetSuperSystemStaff() && aboveBar->GetSuperSystemStaff()) {
        // From the bottom line of the staff above to the top line of this one.
        const int top = bar->GetPositionOnPages().y() + bar->GetBoundRect().top();
        const int bottom = aboveBar->GetPositionOnPages().y() + aboveBar->GetBoundRect().bottom();
        distance = top - bottom;
    } else if (CScSystemStaff* first = start.system->GetSystemStaffAt(0)) {
        distance = first->GetAboveSpace();
    }
    MxElement* layout = print.AddChild(kStaffLayout);
    layout->AddAttribute(QStringLiteral("number"), QStringLiteral("1"));
    layout->AddChild(kStaffDistance, QString::number(std::max(0, TenthsOfModel(distance))));
}

void Exporter::BuildPart(MxElement& root, CScPart* part, int number)
{
    MxElement* element = root.AddChild(kPart);
    element->AddAttribute(QStringLiteral("id"), QStringLiteral("P%1").arg(number));
    const int staves = part->GetStaffCount();
    const int barCount = part->GetStaffAt(0)->GetBarCount();

    // The voices of each staff over the whole part, numbered once for the part: staff 1's first, then staff
    // 2's, so one voice keeps its number in every measure.
    std::vector<std::vector<int>> voices(staves);
    int next = 1;
    for (int s = 0; s < staves; ++s) {
        bool used[9] = {};
        CScStaff* staff = part->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* note = qobject_cast<CScBaseNote*>(sub))
                    used[std::clamp<int>(note->GetVoice(), 1, 8)] = true;
            }
        }
        voices[s].assign(9, 0);
        for (int v = 1; v <= 8; ++v) {
            if (used[v])
                voices[s][v] = next++;
        }
        // A staff without any note still rests in its bars, in a voice of its own.
        if (FirstVoiceNumber(voices[s]) == 0)
            voices[s][1] = next++;
    }

    CScGuideStaff* columns = m_pScore->GetPartList()->GetGuideStaff();
    m_pOpenEnding = nullptr;
    m_pEndingEndBar = nullptr;
    const QMap<int, SystemStart> breaks = LayoutBreaks();
    MeasureNumbering numbering;
    CScGuideBar* opening = columns ? columns->GetGuideBarAt(0) : nullptr;
    numbering.upbeat = opening && opening->IsUpbeatBar();
    for (int b = 0; b < barCount; ++b) {
        MxElement* measure = NewMeasure(*element, part, b, breaks, numbering);
        const int restBars = WriteMeasure(*measure, part, b, voices);
        if (restBars > 1) {
            WriteMultiRestFillers(*element, part, b, restBars, breaks, numbering, voices);
            b += restBars - 1;
        }
    }
}

MxElement* Exporter::NewMeasure(MxElement& partElement, CScPart* part, int barIndex,
                                const QMap<int, SystemStart>& breaks, MeasureNumbering& numbering)
{
    const int b = barIndex;
    CScGuideStaff* columns = m_pScore->GetPartList()->GetGuideStaff();
    MxElement* measure = partElement.AddChild(kMeasure);
    CScBar* top = part->GetStaffAt(0)->GetBarAt(b);
    CScGuideBar* column = columns ? columns->GetGuideBarAt(b) : nullptr;
    if (auto* shown =
            column ? qobject_cast<CScBarNumberMsg*>(column->FindSubObject(ScKind::kBarNumber)) : nullptr)
        numbering.offset = shown->GetOffsetNumber();
    if (top && top->IsImplicitBar()) {
        measure->AddAttribute(QStringLiteral("number"), QStringLiteral("X%1").arg(++numbering.halves));
        measure->AddAttribute(QStringLiteral("implicit"), QStringLiteral("yes"));
    } else {
        measure->AddAttribute(QStringLiteral("number"), QString::number((numbering.upbeat ? b : b + 1) -
                                                                        numbering.halves + numbering.offset));
        if (numbering.upbeat && b == 0)
            measure->AddAttribute(QStringLiteral("implicit"), QStringLiteral("yes"));
    }
    // The width the bar's column has here, which a reader may keep.
    if (CScBar* first = part->GetStaffAt(0)->GetBarAt(b))
        measure->AddAttribute(QStringLiteral("width"),
                              QString::number(std::max(0, TenthsOfModel(first->GetBarRealWidth()))));
    // Where a system (or a page) of the score starts, so a reader lays the bars out as they stand here.
    if (breaks.contains(b)) {
        const SystemStart start = breaks.value(b);
        // The print leads the measure, before its attributes: the layout it gives holds from the
        // measure's start, which is where readers look for it.
        MxElement* print = measure->AddChild(kPrint);
        print->AddAttribute(start.newPage && b > 0 ? QStringLiteral("new-page")
                                                   : QStringLiteral("new-system"),
                            QStringLiteral("yes"));
        if (start.newPage)
            print->AddAttribute(QStringLiteral("page-number"), QString::number(start.page->GetPageNo() + 1));
        AddSystemLayout(*print, start);
        AddStaffLayout(*print, part, b, start);
    }
    return measure;
}

// The measure style of a multiple rest of restBars bars, in the measure's attributes.
void WriteMultipleRest(MxElement& measure, int restBars)
{
    MxElement* attributes = const_cast<MxElement*>(measure.GetChild(kAttributes));
    attributes->AddChild(kMeasureStyle)->AddChild(kMultipleRest, QString::number(restBars));
}

int Exporter::WriteMeasure(MxElement& measure, CScPart* part, int barIndex,
                           const std::vector<std::vector<int>>& voices)
{
    const int b = barIndex;
    const int barCount = part->GetStaffAt(0)->GetBarCount();
    CScGuideStaff* columns = m_pScore->GetPartList()->GetGuideStaff();
    CScGuideBar* column = columns ? columns->GetGuideBarAt(b) : nullptr;
    WriteAttributes(measure, part, b);
    WriteLeftBarline(measure, part->GetStaffAt(0)->GetBarAt(b));
    const int restBars = column ? std::min(column->GetLongRestBarCount(), barCount - b) : 0;
    if (restBars > 1)
        WriteMultipleRest(measure, restBars);
    WriteMeasureRepeat(measure, part->GetStaffAt(0), b);
    AddNotes(measure, part, b, voices);
    WriteRightBarline(measure, part->GetStaffAt(0)->GetBarAt(b));
    // A bar that changes neither key, time nor clef has no attributes to say.
    measure.RemoveEmptyChildren(kAttributes);
    return restBars;
}

void Exporter::WriteMultiRestFillers(MxElement& partElement, CScPart* part, int barIndex, int restBars,
                                     const QMap<int, SystemStart>& breaks, MeasureNumbering& numbering,
                                     const std::vector<std::vector<int>>& voices)
{
    const int staves = part->GetStaffCount();
    for (int b = barIndex + 1; b < barIndex + restBars; ++b) {
        // A bar a multiple rest stands for: nothing of its own is shown but its bar lines (a repeat or an
        // ending that closes with the rest). Lines ending in it end at the start of the bar after the
        // rest.
        MxElement* measure = NewMeasure(partElement, part, b, breaks, numbering);
        WriteLeftBarline(*measure, part->GetStaffAt(0)->GetBarAt(b));
        AddWholeBarRests(*measure, part, b, voices);
        WriteRightBarline(*measure, part->GetStaffAt(0)->GetBarAt(b));
        for (int s = 0; s < staves; ++s) {
            for (auto* pending : {&m_pendingStops, &m_pendingTrillEnds}) {
                auto it = pending->find({part->GetStaffAt(s), b});
                if (it == pending->end())
                    continue;
                std::vector<BarMark>& later = (*pending)[{part->GetStaffAt(s), b + 1}];
                for (BarMark& mark : it->second)
                    later.push_back({0, std::move(mark.element), mark.ends});
                pending->erase(it);
            }
        }
    }
}

int Exporter::TargetOctaveShift(CScPart* part) const
{
    constexpr int kMuseScore = 0;
    constexpr int kSibelius = 1;
    const QString name = part->GetPartName();
    if (m_tables.GetExportTarget() == kSibelius && name == QLatin1String("Glockenspiel"))
        return 2;
    if (m_tables.GetExportTarget() == kMuseScore && name == QLatin1String("Tuba"))
        return -2;
    return 0;
}

void Exporter::AddWholeBarRests(MxElement& measure, CScPart* part, int barIndex,
                                const std::vector<std::vector<int>>& voices)
{
    // Each staff rests through the bar, as a reader that sums durations expects.
    const int staves = part->GetStaffCount();
    for (int s = 0; s < staves; ++s) {
        CScBar* bar = part->GetStaffAt(s)->GetBarAt(barIndex);
        if (!bar)
            continue;
        const long long length = Divisions(MeasureRestLength(bar, barIndex));
        if (s > 0)
            measure.AddChild(kBackup)->AddChild(kDuration, QString::number(length));
        const int voice = FirstVoiceNumber(voices[s]);
        MxElement* rest = measure.AddChild(kNote);
        rest->AddChild(kRest)->AddAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
        rest->AddChild(kDuration, QString::number(std::max<long long>(1, length)));
        rest->AddChild(kVoice, QString::number(voice));
        if (staves > 1)
            rest->AddChild(kStaff, QString::number(s + 1));
    }
}

int Exporter::FirstVoiceNumber(const std::vector<int>& staffVoices)
{
    for (int v = 1; v < static_cast<int>(staffVoices.size()); ++v) {
        if (staffVoices[v] > 0)
            return staffVoices[v];
    }
    return 0;
}

void Exporter::WriteMeasureRepeat(MxElement& measure, CScStaff* staff, int barIndex)
{
    // The bars a repeat sign emptied carry the free-time flag: the first of a run starts the repeat, with as
    // many bars as its sign repeats, and the first bar after the run stops it.
    CScBar* bar = staff ? staff->GetBarAt(barIndex) : nullptr;
    if (!bar)
        return;
    auto signIn = [staff](int index) -> CScRepeatMsg* {
        CScBar* at = index >= 0 ? staff->GetBarAt(index) : nullptr;
        return at && at->IsFreeTimeFlag() ? qobject_cast<CScRepeatMsg*>(at->FindSubObject(ScKind::kRepeat)) : nullptr;
    };
    CScRepeatMsg* twoBack = signIn(barIndex - 2);
    // The bar before is covered by a sign: its own, or the two-bar sign of the bar before it.
    const bool repeated = signIn(barIndex - 1) || (twoBack && twoBack->GetKind() == 1);
    const bool repeats = signIn(barIndex) != nullptr;
    MxElement* attributes = const_cast<MxElement*>(measure.GetChild(kAttributes));
    if (!attributes)
        return;
    if (repeats) {
        auto* sign = qobject_cast<CScRepeatMsg*>(bar->FindSubObject(ScKind::kRepeat));
        if (repeated) {
            MxElement* stop = attributes->AddChild(kMeasureStyle)->AddChild(kMeasureRepeat);
            stop->AddAttribute(QStringLiteral("type"), QStringLiteral("stop"));
        }
        MxElement* start = attributes->AddChild(kMeasureStyle)
                               ->AddChild(kMeasureRepeat, QString::number(sign && sign->GetKind() == 1 ? 2 : 1));
        start->AddAttribute(QStringLiteral("type"), QStringLiteral("start"));
    } else if (repeated && !(signIn(barIndex - 1) && signIn(barIndex - 1)->GetKind() == 1)) {
        MxElement* stop = attributes->AddChild(kMeasureStyle)->AddChild(kMeasureRepeat);
        stop->AddAttribute(QStringLiteral("type"), QStringLiteral("stop"));
    }
}

void Exporter::WriteKey(MxElement* attributes, CScPart* part, int barIndex)
{
    CScBar* bar = part->GetStaffAt(0)->GetBarAt(barIndex);
    CScBar* previous = barIndex > 0 ? part->GetStaffAt(0)->GetBarAt(barIndex - 1) : nullptr;
    // A part's staves carry their keys apart. One key serves all of them while they agree; where they differ
    // (a key read in one staff of a piano and not in the other), each staff's key is written with its number,
    // and written again at every change of any of them.
    bool keyChanged = false;
    bool keysDiffer = false;
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScBar* staffBar = part->GetStaffAt(s)->GetBarAt(barIndex);
        CScBar* staffPrevious = previous ? part->GetStaffAt(s)->GetBarAt(barIndex - 1) : nullptr;
        if (!staffBar)
            continue;
        keyChanged |= !staffPrevious || GetFifths(staffPrevious) != GetFifths(staffBar) ||
                      IsMinorKey(staffPrevious) != IsMinorKey(staffBar);
        keysDiffer |= GetFifths(staffBar) != GetFifths(bar) || IsMinorKey(staffBar) != IsMinorKey(bar);
    }
    for (int s = 0; keyChanged && s < (keysDiffer ? part->GetStaffCount() : 1); ++s) {
        CScBar* staffBar = part->GetStaffAt(s)->GetBarAt(barIndex);
        if (!staffBar)
            continue;
        MxElement* key = attributes->AddChild(kKey);
        if (keysDiffer)
            key->AddAttribute(QStringLiteral("number"), QString::number(s + 1));
        if (staffBar->GetKeySignMode() == kHiddenSignMode)
            key->AddAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
        key->AddChild(kFifths, QString::number(GetFifths(staffBar)));
        key->AddChild(kMode, IsMinorKey(staffBar) ? QStringLiteral("minor") : QStringLiteral("major"));
    }
}

// The meter where it changes (always in a part's first measure).
void Exporter::WriteTime(MxElement* attributes, CScBar* bar, CScBar* previous)
{
    const WrittenTime time = WrittenTimeOf(bar);
    if (!time.fractions.isEmpty() && (!previous || !(WrittenTimeOf(previous) == time))) {
        MxElement* element = attributes->AddChild(kTime);
        if (bar->GetTimeSignMode() == kHiddenSignMode)
            element->AddAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
        if (!time.symbol.isEmpty())
            element->AddAttribute(QStringLiteral("symbol"), time.symbol);
        for (const auto& fraction : time.fractions) {
            element->AddChild(kBeats, fraction.first);
            element->AddChild(kBeatType, QString::number(fraction.second));
        }
    }
}

void Exporter::WriteAttributes(MxElement& measure, CScPart* part, int barIndex)
{
    MxElement* attributes = measure.AddChild(kAttributes);
    CScBar* bar = part->GetStaffAt(0)->GetBarAt(barIndex);
    CScBar* previous = barIndex > 0 ? part->GetStaffAt(0)->GetBarAt(barIndex - 1) : nullptr;
    if (!previous)
        attributes->AddChild(kDivisions, QString::number(m_nDivisions));
    WriteKey(attributes, part, barIndex);
    WriteTime(attributes, bar, previous);
    const int staves = part->GetStaffCount();
    if (!previous)
        attributes->AddChild(kStaves, QString::number(staves));
    for (int s = 0; s < staves; ++s) {
        CScBar* staffBar = part->GetStaffAt(s)->GetBarAt(barIndex);
        CScBar* staffPrevious = previous ? part->GetStaffAt(s)->GetBarAt(barIndex - 1) : nullptr;
        if (!staffBar || (staffPrevious && ClefAtEnd(staffPrevious) == staffBar->GetClefType()))
            continue;
        WriteClef(attributes, staffBar->GetClefType(), s + 1, staves);
    }
    // A staff hidden in a system, and a staff of one line, are written where they begin and where they end.
    for (int s = 0; s < staves; ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        CScBar* staffBar = staff->GetBarAt(barIndex);
        if (!staffBar)
            continue;
        CScSystemStaff* systemStaff = staffBar->GetSuperSystemStaff();
        const StaffLook look{!systemStaff || systemStaff->IsVisible(),
                             LinesOfKind(staffBar->GetStaffLineKind())};
        StaffLook& shown = m_staffLooks.try_emplace(staff, StaffLook{true, 5}).first->second;
        if (shown.visible == look.visible && shown.lines == look.lines)
            continue;
        MxElement* details = attributes->AddChild(kStaffDetails);
        details->AddAttribute(QStringLiteral("number"), QString::number(s + 1));
        if (shown.visible != look.visible)
            details->AddAttribute(QStringLiteral("print-object"),
                                  look.visible ? QStringLiteral("yes") : QStringLiteral("no"));
        if (shown.lines != look.lines)
            details->AddChild(kStaffLines, QString::number(look.lines));
        shown = look;
    }
    if (!previous && (part->GetPartTranspose() != 0 || part->GetPartDiat() != 0)) {
        // Heads hold the sounding pitch: the part is written at its written pitch with this transposition.
        MxElement* transpose = attributes->AddChild(kTranspose);
        const int chromatic = part->GetPartTranspose();
        const int diatonic = part->GetPartDiat();
        const int octaves = chromatic / 12;
        transpose->AddChild(kDiatonic, QString::number(diatonic - 7 * octaves));
        transpose->AddChild(kChromatic, QString::number(chromatic - 12 * octaves));
        transpose->AddChild(kOctaveChange, QString::number(octaves));
    }
}

int Exporter::LineNumber(const CScMultiBarMsg* line, CScPart* part, int kind, const std::tuple<int, int, int>& start,
                         const std::tuple<int, int, int>& stop)
{
    auto known = m_lineNumberOf.find(line);
    if (known != m_lineNumberOf.end())
        return known->second;
    // The lowest number no other line of the kind holds while this one is open; a line that ends where
    // this one begins has ended (its stop is written first). MusicXML has sixteen; past them lines share
    // the last.
    std::vector<NumberedLine>& lines = m_lineNumbers[{part, kind}];
    int number = 1;
    for (; number < 16; ++number) {
        const bool taken = std::any_of(lines.begin(), lines.end(), [&](const NumberedLine& other) {
            return other.number == number && other.start < stop && start < other.stop;
        });
        if (!taken)
            break;
    }
    lines.push_back({start, stop, number});
    m_lineNumberOf[line] = number;
    return number;
}

void Exporter::AddSpanner(CScMultiBarMsg* spanner, int barIndex, std::unique_ptr<MxElement> start,
                          std::unique_ptr<MxElement> stop, std::vector<BarMark>& marks)
{
    if (!start || !stop)
        return;
    CScBar* bar = qobject_cast<CScBar*>(spanner->GetSuperObject());
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    const int index = barIndex;
    // A line that ends past the staff's last bar ends there.
    const int end = staff ? std::min(index + std::max(0, spanner->GetInterBarNum()), staff->GetBarCount() - 1) : 0;
    const int time = end == index ? std::max(spanner->GetEndTimeSlice(), spanner->GetTimePosition()) : spanner->GetEndTimeSlice();
    // Lines of a part overlap, on one staff or on two: each is numbered apart from those open with it, so
    // every stop ends its own.
    const int staffInPart = staff ? staff->GetStaffIndexInPart() : 0;
    const auto& startTypes = start->GetChildren();
    MxElement* startLine = !startTypes.empty() && !startTypes.front()->GetChildren().empty()
                               ? startTypes.front()->GetChildren().front().get()
                               : nullptr;
    const int number =
        startLine ? LineNumber(spanner, staff ? staff->GetPart() : nullptr, startLine->GetKind(),
                               {index, staffInPart, std::max(0, spanner->GetTimePosition())}, {end, staffInPart, std::max(0, time)})
                  : 1;
    for (MxElement* direction : {start.get(), stop.get()}) {
        const auto& types = direction->GetChildren();
        if (!types.empty() && !types.front()->GetChildren().empty())
            types.front()->GetChildren().front()->AddAttribute(QStringLiteral("number"), QString::number(number));
    }
    marks.push_back({std::max(0, spanner->GetTimePosition()), std::move(start)});
    m_pendingStops[{staff, end}].push_back({std::max(0, time), std::move(stop), true});
}

int Exporter::OctaveShiftAt(CScStaff* staff, int barIndex, int time)
{
    if (!staff)
        return 0;
    auto found = m_octaveSpans.find(staff);
    if (found == m_octaveSpans.end()) {
        std::vector<OctaveSpan> spans;
        const int bars = staff->GetBarCount();
        for (int b = 0; b < bars; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* octave = qobject_cast<CSc8VABMsg*>(sub);
                if (!octave || octave->GetTransposition() == 0)
                    continue;
                int semitones = octave->GetTransposition();
                // The plain figures "8" and "15" go the way their written shift says: the line's place.
                if (octave->GetKind() == 2 || octave->GetKind() == 3)
                    semitones = octave->GetBasePosY() > 0 ? -std::abs(semitones) : std::abs(semitones);
                // The line covers what its start and stop enclose, as they are written.
                const int start = std::max(0, octave->GetTimePosition());
                const int endBar = std::min(b + std::max(0, octave->GetInterBarNum()), bars - 1);
                const int endTime = endBar == b ? std::max(octave->GetEndTimeSlice(), octave->GetTimePosition())
                                                : octave->GetEndTimeSlice();
                spans.push_back({b, start, endBar, std::max(0, endTime), semitones});
            }
        }
        found = m_octaveSpans.emplace(staff, std::move(spans)).first;
    }
    for (const OctaveSpan& span : found->second) {
        const bool afterStart = barIndex > span.startBar || (barIndex == span.startBar && time >= span.startTime);
        const bool beforeEnd = barIndex < span.endBar || (barIndex == span.endBar && time < span.endTime);
        if (afterStart && beforeEnd)
            return span.semitones;
    }
    return 0;
}

void Exporter::CollectNoteNotations(CScBar* bar, int barIndex)
{
    m_noteNotations.clear();
    m_nonArpeggioChords.clear();
    CScStaff* staff = bar->GetStaff();
    const int index = barIndex;
    auto ends = m_pendingTrillEnds.find({staff, index});
    bool any = ends != m_pendingTrillEnds.end();
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !any; sub = sub->GetNextObject())
        any = m_crossStaffStops.count(qobject_cast<CScBaseNote*>(sub)) > 0 || qobject_cast<CScTrillMsg*>(sub) || qobject_cast<CScGlissandoMsg*>(sub) ||
              qobject_cast<CScSingleMarkMsg*>(sub) || qobject_cast<CScArpeggioMsg*>(sub) ||
              qobject_cast<CScBraceMsg*>(sub) || qobject_cast<CScGuitarMsg*>(sub);
    if (!any)
        return;
    std::vector<CScBaseNote*> chords;
    std::vector<CScBaseNote*> graces;
    std::vector<CScBaseNote*> rests;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note)
            continue;
        if (!qobject_cast<CScRest*>(note))
            (note->IsGrace() ? graces : chords).push_back(note);
        else if (note->IsVisible())
            // A hidden rest may be written as a move on, which carries no notations.
            rests.push_back(note);
    }
    std::stable_sort(chords.begin(), chords.end(),
                     [](CScBaseNote* a, CScBaseNote* b) { return a->GetTimePosition() < b->GetTimePosition(); });
    // The first chord at or after a time, and the last one at or before it.
    auto from = [&](int time) -> CScBaseNote* {
        for (CScBaseNote* chord : chords) {
            if (chord->GetTimePosition() >= time)
                return chord;
        }
        return chords.empty() ? nullptr : chords.back();
    };
    auto upTo = [&](int time) -> CScBaseNote* {
        CScBaseNote* found = chords.empty() ? nullptr : chords.front();
        for (CScBaseNote* chord : chords) {
            if (chord->GetTimePosition() <= time)
                found = chord;
        }
        return found;
    };
    // A line may end on a grace note after the last chord it covers (a closing turn): the grace note at
    // the end's time, where no chord stands there.
    auto endChord = [&](int time) -> CScBaseNote* {
        CScBaseNote* chord = upTo(time);
        if (chord && chord->GetTimePosition() == time)
            return chord;
        for (CScBaseNote* grace : graces) {
            if (grace->GetTimePosition() == time)
                return grace;
        }
        return chord;
    };
    // The note a breath or a pause follows: a reader puts it where that note ends. A chord or rest of any
    // voice that ends right there, the chords first; else the chord sounding before it. Taking the last
    // chord that starts before the mark would give it to another voice's longer chord, or pass over the
    // rest the breath is taken in.
    auto endingAt = [&](int time) -> CScBaseNote* {
        for (const std::vector<CScBaseNote*>* notes : {&chords, &rests}) {
            for (CScBaseNote* note : *notes) {
                if (note->GetTimePosition() + note->GetDurationWithTuplets() == time)
                    return note;
            }
        }
        return upTo(time - 1);
    };
    auto give = [&](CScBaseNote* chord, std::unique_ptr<MxElement> notations) {
        if (chord && notations)
            m_noteNotations[chord].push_back(std::move(notations));
    };
    // A line that ends where the next begins ends first: a reader pairs a stop with the start before it.
    auto giveFirst = [&](CScBaseNote* chord, std::unique_ptr<MxElement> notations) {
        if (!chord || !notations)
            return;
        auto& held = m_noteNotations[chord];
        held.insert(held.begin(), std::move(notations));
    };
    struct SameBarEnd
    {
        int place;
        CScBaseNote* startChord;
        std::unique_ptr<MxElement> element;
    };
    std::vector<SameBarEnd> sameBarEnds;
    // A trill or glissando stops on a chord: in its end bar at its end time (a line past the staff's last
    // bar ends there), or, where the end bar holds no chord up to that time (a bar of rests), on the last
    // chord the line covers, which an earlier bar holds: the end bar would have none to carry the stop.
    struct LineStop
    {
        int barIndex;
        int time;
    };
    auto stopOf = [&](CScMultiBarMsg* line) -> LineStop {
        const int end =
            staff ? std::min(index + std::max(0, line->GetInterBarNum()), staff->GetBarCount() - 1) : index;
        CScBar* endBar = line->GetEndBar();
        CScStem* last = endBar && endBar != bar ? line->GetLastCoveredStem() : nullptr;
        auto* lastBar = last ? qobject_cast<CScBar*>(last->GetSuperObject()) : nullptr;
        if (lastBar && lastBar != endBar && lastBar->GetStaff() == staff)
            return {index + lastBar->GetBarNo() - bar->GetBarNo(), last->GetTimePosition()};
        return {end, line->GetEndTimeSlice()};
    };
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* trill = qobject_cast<CScTrillMsg*>(sub)) {
            CScBaseNote* startChord = from(trill->GetTimePosition());
            give(startChord, MxExport::WriteTrillLine(true));
            const LineStop stop = stopOf(trill);
            if (stop.barIndex == index)
                sameBarEnds.push_back({stop.time, startChord, MxExport::WriteTrillLine(false)});
            else
                m_pendingTrillEnds[{staff, stop.barIndex}].push_back(
                    {stop.time, MxExport::WriteTrillLine(false)});
        } else if (auto* glissando = qobject_cast<CScGlissandoMsg*>(sub)) {
            // From the chord at its start to the chord at its end time.
            const bool slide = glissando->GetPlayMode() == 1;
            CScBaseNote* startChord = from(glissando->GetTimePosition());
            give(startChord, MxExport::GlissandoNotations(true, slide, glissando->IsSolid(), QString(glissando->GetLabel())));
            // Its stop is filed under the other staff's chord already.
            if (m_crossStaffGlissandi.count(glissando) > 0)
                continue;
            const LineStop stop = stopOf(glissando);
            if (stop.barIndex == index)
                sameBarEnds.push_back({stop.time, startChord,
                                       MxExport::GlissandoNotations(false, slide, glissando->IsSolid())});
            else
                m_pendingTrillEnds[{staff, stop.barIndex}].push_back(
                    {stop.time, MxExport::GlissandoNotations(false, slide, glissando->IsSolid())});
        } else if (auto* single = qobject_cast<CScSingleMarkMsg*>(sub)) {
            // A breath or a pause follows the note sounding before it: a reader draws a note's breath mark
            // after the note, so the chord after it would show the breath one chord late. Two marks before
            // one chord are both kept. The mark is filed by its time, not held for the next note written:
            // that may be another voice's or another staff's, and a second mark would replace the first.
            give(endingAt(single->GetTimePosition()), MxExport::BreathNotations(*single));
        } else if (auto* guitar = qobject_cast<CScGuitarMsg*>(sub)) {
            // A hammer-on or pull-off starts at the chord under it: the first at or after its time.
            if (guitar->IsVisible())
                give(from(guitar->GetTimePosition()), MxExport::WriteGuitarTechnique(*guitar));
        } else if (auto* arpeggio = qobject_cast<CScArpeggioMsg*>(sub)) {
            // The chord it rolls: of the chords at its time, the one whose heads its line runs along (two
            // voices of a staff rolled at once have a line each); else the first chord at or after its time.
            CScBaseNote* rolled = from(arpeggio->GetTimePosition());
            const int top = std::min<int>(arpeggio->GetPosY(), arpeggio->GetPosY() + arpeggio->GetHeight());
            const int bottom = std::max<int>(arpeggio->GetPosY(), arpeggio->GetPosY() + arpeggio->GetHeight());
            int best = 0;
            for (CScBaseNote* chord : chords) {
                auto* stem = qobject_cast<CScStem*>(chord);
                if (!stem || chord->GetTimePosition() != arpeggio->GetTimePosition())
                    continue;
                const CMRect heads = stem->GetHeadsRect();
                const int along = std::min<int>(bottom, heads.bottom()) - std::max<int>(top, heads.top());
                if (along > best) {
                    best = along;
                    rolled = chord;
                }
            }
            give(rolled, MxExport::WriteArpeggio(*arpeggio));
        } else if (auto* bracket = qobject_cast<CScBraceMsg*>(sub)) {
            // A bracket opening towards a chord at its own time, beside its heads, keeps it from rolling; any
            // other bracket is a drawing of the user's and stays out of the file.
            CScBaseNote* chord = from(bracket->GetTimePosition());
            auto* stem = qobject_cast<CScStem*>(chord);
            if (stem && bracket->GetWidth() > 0 && stem->GetNoteHeadCount() > 1 &&
                chord->GetTimePosition() == bracket->GetTimePosition()) {
                CMRect heads = stem->GetHeadsRect();
                heads.NormalizeRect();
                const int top = std::min<int>(bracket->GetPosY(), bracket->GetPosY() + bracket->GetHeight());
                const int bottom = std::max<int>(bracket->GetPosY(), bracket->GetPosY() + bracket->GetHeight());
                if (top <= heads.bottom() && bottom >= heads.top())
                    m_nonArpeggioChords.insert(chord);
            }
        }
    }
    // Stops of glissandi from another staff of the part, each on its own chord.
    for (CScBaseNote* chord : chords) {
        auto stops = m_crossStaffStops.find(chord);
        if (stops == m_crossStaffStops.end())
            continue;
        for (auto& stopElement : stops->second)
            giveFirst(chord, std::move(stopElement));
        m_crossStaffStops.erase(stops);
    }
    ends = m_pendingTrillEnds.find({staff, index});
    if (ends != m_pendingTrillEnds.end()) {
        for (BarMark& end : ends->second)
            giveFirst(endChord(end.place), std::move(end.element));
        m_pendingTrillEnds.erase(ends);
    }
    // A line on one chord alone starts and stops there, in that order.
    for (SameBarEnd& end : sameBarEnds) {
        CScBaseNote* chord = endChord(std::max(end.place, 0));
        if (chord == end.startChord)
            give(chord, std::move(end.element));
        else
            giveFirst(chord, std::move(end.element));
    }
}

void Exporter::CollectCrossStaffGlissandi(CScPart* part, int barIndex)
{
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        CScBar* bar = staff ? staff->GetBarAt(barIndex) : nullptr;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* glissando = qobject_cast<CScGlissandoMsg*>(sub);
            if (!glissando || glissando->IsDeleted() || glissando->GetEndPitch() != CScGlissandoMsg::kAtNote)
                continue;
            // The chord it ends on is the one playback slides to: of its part, nearest to where its end is
            // drawn.
            CScStem* end = glissando->FindEndChord(barIndex, glissando->FindStartChord(barIndex));
            CScBar* endBar = end ? end->GetSuperBar() : nullptr;
            if (!endBar || endBar->GetStaff() == staff)
                continue;
            m_crossStaffGlissandi.insert(glissando);
            m_crossStaffStops[end].push_back(
                MxExport::GlissandoNotations(false, glissando->GetPlayMode() == 1, glissando->IsSolid()));
        }
    }
}

int Exporter::CodaAfter(int barIndex) const
{
    CScGuideStaff* columns = m_pScore->GetPartList() ? m_pScore->GetPartList()->GetGuideStaff() : nullptr;
    for (int b = barIndex + 1; columns && b < columns->GetGuideBarCount(); ++b) {
        CScGuideBar* column = columns->GetGuideBarAt(b);
        for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub;
             sub = sub->GetNextObject()) {
            auto* sign = qobject_cast<CScCodaMsg*>(sub);
            if (sign && sign->GetCodaKind() == CScCodaMsg::kCoda)
                return b;
        }
    }
    return -1;
}

std::unique_ptr<MxElement> WriteClefChange(const CScClefMsg& change, int staffIndex, int staves)
{
    auto attributes = std::make_unique<MxElement>(kAttributes);
    WriteClef(attributes.get(), change.GetClefType(), staffIndex + 1, staves);
    return attributes;
}

std::vector<Exporter::BarMark> Exporter::MarksOf(CScBar* bar, int staffIndex, int barIndex)
{
    std::vector<BarMark> marks;
    auto add = [&](CScObject* object, std::unique_ptr<MxElement> element) {
        if (element)
            marks.push_back({std::max(0, object->GetTimePosition()), std::move(element)});
    };
    const int staves = bar->GetStaff() && bar->GetStaff()->GetPart() ? bar->GetStaff()->GetPart()->GetStaffCount() : 1;
    // A mark is written at its time in the measure, and a reader places it there: a position along the
    // staff (relative-x, and a pedal's default-x) counts from that place, so what the file takes of the
    // mark's x is how far it is set off its time, never its x in the bar, which would move a mark at the
    // third beat by that beat's distance from the bar line a second time.
    auto offsetX = [this](int units) { return TenthsOfModel(units); };
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Most of a bar is its notes: they are no marks.
        if (qobject_cast<CScBaseNote*>(sub))
            continue;
        if (auto* change = qobject_cast<CScClefMsg*>(sub)) {
            // A clef at the bar's start or ahead of its bar line is the next bar's clef.
            if (change->GetTimePosition() > 0)
                marks.push_back({change->GetTimePosition(), WriteClefChange(*change, staffIndex, staves)});
        } else if (auto* lines = qobject_cast<CScStaffLineKind*>(sub)) {
            // A change of lines inside the bar stands before the note at its time, as a clef change does.
            StaffLook& shown = m_staffLooks.try_emplace(bar->GetStaff(), StaffLook{true, 5}).first->second;
            const int count = LinesOfKind(lines->GetStaffLineKind());
            if (count != shown.lines) {
                auto attributes = std::make_unique<MxElement>(kAttributes);
                MxElement* details = attributes->AddChild(kStaffDetails);
                details->AddAttribute(QStringLiteral("number"), QString::number(staffIndex + 1));
                details->AddChild(kStaffLines, QString::number(count));
                marks.push_back({std::max(0, lines->GetTimePosition()), std::move(attributes)});
                shown.lines = count;
            }
        } else if (auto* dynamic = qobject_cast<CScDynamicMsg*>(sub)) {
            add(sub, MxExport::WriteDynamic(
                         *dynamic, MxExport::StandsAboveStaff(dynamic->GetPosY(), bar->GetLineSpace())));
        } else if (auto* symbol = qobject_cast<CScChordSymbolMsg*>(sub)) {
            add(sub,
                MxExport::WriteChordSymbol(
                    *symbol, m_tables, ReadSettingsBool(QStringLiteral("ConvertGermanChordNames"), false)));
        } else if (auto* single = qobject_cast<CScSingleMarkMsg*>(sub)) {
            add(sub, MxExport::PedalDirection(*single, offsetX(single->GetTimeSliceOffsetX())));
        } else if (auto* text = qobject_cast<CScTextMsg*>(sub)) {
            // The reader's staff is the one the file's scaling gives it.
            MxExport::BarTextScale scale;
            scale.tenthsPerUnit = TenthsOfModelExactly(1.0);
            scale.staffMM = MxImport::StaffSizeFromScaling(m_fStaffMM, 40.0);
            add(sub, MxExport::BarTextDirection(*text, scale, offsetX(text->GetTimeSliceOffsetX())));
        } else if (auto* image = qobject_cast<CScImageMsg*>(sub)) {
            add(sub, ImageDirection(*image));
        } else if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(sub)) {
            const bool above = MxExport::StandsAboveStaff(hairpin->GetPosY(), bar->GetLineSpace());
            AddSpanner(
                hairpin, barIndex,
                MxExport::WriteWedge(true, hairpin->IsInversed(), hairpin->GetLineStyle(), above,
                                     offsetX(hairpin->GetTimeSliceOffsetX())),
                MxExport::WriteWedge(false, false, 0, above, offsetX(hairpin->GetEndTimeSliceOffsetX())),
                marks);
        } else if (auto* octave = qobject_cast<CSc8VABMsg*>(sub)) {
            AddSpanner(octave, barIndex, MxExport::WriteOctaveShiftStart(*octave),
                       MxExport::WriteOctaveShiftStop(*octave, offsetX(octave->GetEndTimeSliceOffsetX())),
                       marks);
        } else if (auto* line = qobject_cast<CScOtherLineMsg*>(sub)) {
            const int space = bar->GetLineSpace();
            AddSpanner(line, barIndex, MxExport::BracketDirection(*line, true, space), MxExport::BracketDirection(*line, false, space),
                       marks);
        }
    }
    // Page texts filed under the bar stand at its start.
    auto texts = m_mapBarTexts.find(bar);
    if (texts != m_mapBarTexts.end()) {
        for (CScTextMsg* text : texts->second) {
            if (std::unique_ptr<MxElement> words = WriteBarTextWords(text, bar))
                marks.push_back({0, std::move(words)});
        }
    }
    // Ends of lines that started in an earlier bar (or earlier in this one).
    auto pending = m_pendingStops.find({bar->GetStaff(), barIndex});
    if (pending != m_pendingStops.end()) {
        for (BarMark& stop : pending->second)
            marks.push_back(std::move(stop));
        m_pendingStops.erase(pending);
    }
    CScGuideBar* column = staffIndex == 0 ? bar->GetSuperGuideBar() : nullptr;
    for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* tempo = qobject_cast<CScTempoMsg*>(sub)) {
            // A tempo mark belongs to the whole score at its place: written in the first part only, since a
            // reader makes a mark of every metronome it meets. One that repeats the tempo before it is
            // written too, and one whose tempo is not set: each is printed (an "a tempo" after a ritardando
            // repeats the first tempo), and a file without it would lose the mark.
            if (m_bFirstPart)
                add(sub, MxExport::WriteMetronome(*tempo));
        } else if (auto* jump = qobject_cast<CScCodaMsg*>(sub)) {
            if (m_bFirstPart)
                add(sub, MxExport::WriteCodaDirection(
                             *jump, barIndex,
                             jump->GetCodaKind() == CScCodaMsg::kToCoda ? CodaAfter(barIndex) : -1));
        } else if (auto* rehearsal = qobject_cast<CScRehearsalMark*>(sub)) {
            if (m_setExportedRehearsalMarks.count(rehearsal) == 0) {
                std::unique_ptr<MxElement> element = MxExport::WriteRehearsalDirection(*rehearsal);
                // An empty mark is not recorded: it may be offered again.
                if (element)
                    m_setExportedRehearsalMarks.insert(rehearsal);
                add(sub, std::move(element));
            }
        }
    }
    // Marks at one place keep the score's order, a line ending there before one starting.
    std::stable_sort(marks.begin(), marks.end(), [](const BarMark& a, const BarMark& b) {
        return a.place != b.place ? a.place < b.place : a.ends > b.ends;
    });
    return marks;
}

namespace {

// A syllable that ends in a hyphen after some letters: the hyphen typed to join it to the next.
bool EndsWithTypedHyphen(const QString& syllable)
{
    const QString text = syllable.trimmed();
    return text.size() > 1 && text.endsWith(QLatin1Char('-')) && text.chopped(1).trimmed().size() > 0 &&
           !text.chopped(1).trimmed().endsWith(QLatin1Char('-'));
}

// The syllables a lyric puts under its chords: none for a number, a lone hyphen (it only joins the syllables
// around it), a kind that is no text, or a lyric with no chord to be sung on.
QStringList SungSyllablesOf(CScLyricMsg* lyric)
{
    if (lyric->IsNumber() || lyric->GetSyllables().isEmpty() || lyric->GetNoteList().isEmpty())
        return {};
    const QStringList syllables = lyric->GetKind() == 0   ? QStringList(lyric->GetText().trimmed())
                                  : lyric->GetKind() == 1 ? lyric->GetSyllables()
                                                          : QStringList();
    // An empty syllable holds the word on over its chord ("glo - - ry"); a lyric of nothing but those is
    // sung nowhere.
    const bool sung = std::any_of(syllables.begin(), syllables.end(),
                                  [](const QString& syllable) { return !syllable.trimmed().isEmpty(); });
    return sung ? syllables : QStringList();
}

} // namespace

const Exporter::LyricEnds& Exporter::LyricEndsOf(CScStaff* staff)
{
    auto known = m_lyricEnds.find(staff);
    if (known != m_lyricEnds.end())
        return known->second;
    // The last lyric of each verse, per system its bars stand in and over the whole staff; within a bar the
    // rightmost, the later of two at one x, as the syllables are written.
    std::map<std::pair<const CScSystemStaff*, short>, CScLyricMsg*> lastInLine;
    std::map<short, CScLyricMsg*> lastInVerse;
    for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
        CScBar* bar = staff->GetBarAt(b);
        const CScSystemStaff* line = bar ? bar->GetSuperSystemStaff() : nullptr;
        if (!line)
            continue;
        std::map<short, CScLyricMsg*> lastInBar;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            if (!lyric || SungSyllablesOf(lyric).isEmpty())
                continue;
            CScLyricMsg*& last = lastInBar[lyric->GetVerse()];
            if (!last || lyric->GetPosX() >= last->GetPosX())
                last = lyric;
        }
        for (const auto& verse : lastInBar) {
            lastInLine[{line, verse.first}] = verse.second;
            lastInVerse[verse.first] = verse.second;
        }
    }
    LyricEnds& ends = m_lyricEnds[staff];
    for (const auto& line : lastInLine)
        ends.lineEnds.insert(line.second);
    for (const auto& verse : lastInVerse)
        ends.verseEnds.insert(verse.second);
    return ends;
}

void Exporter::CollectLyrics(CScBar* bar)
{
    m_hashNoteLyrics.clear();
    std::map<short, std::vector<CScLyricMsg*>> verses;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            verses[lyric->GetVerse()].push_back(lyric);
    }
    // A lyric no system shows is sung nowhere.
    if (verses.empty() || !bar->GetSuperSystemStaff())
        return;
    const LyricEnds& lyricEnds = LyricEndsOf(bar->GetStaff());
    for (auto& verse : verses) {
        std::stable_sort(verse.second.begin(), verse.second.end(),
                         [](CScLyricMsg* a, CScLyricMsg* b) { return a->GetPosX() < b->GetPosX(); });
        bool& open = m_openWords[{bar->GetStaff(), verse.first}];
        for (CScLyricMsg* lyric : verse.second) {
            const QStringList syllables = SungSyllablesOf(lyric);
            if (syllables.isEmpty())
                continue;
            const QVector<CScBaseNote*> notes = lyric->GetNoteList();
            // A reader shows the words line by line as the page prints them: the line breaks after a verse's
            // last syllable on a system, the paragraph after the verse's last syllable of all.
            const bool endsLine = lyricEnds.lineEnds.count(lyric) != 0;
            const bool endsVerse = lyricEnds.verseEnds.count(lyric) != 0;
            const int count = syllables.size();
            // The word is written from its first sung syllable to its last: an empty one only holds it on.
            int first = 0;
            while (first < count && syllables[first].trimmed().isEmpty())
                ++first;
            int last = count - 1;
            while (last > first && syllables[last].trimmed().isEmpty())
                --last;
            // A syllable typed with its hyphen ("Ev-") goes on into the next one just as one a hyphen mark
            // follows; the hyphen is the syllabic's to say, not the text's.
            const bool typedHyphen = EndsWithTypedHyphen(syllables[last]);
            const bool goesOn = lyric->GetFollowingHyphen() != nullptr || typedHyphen;
            for (int i = first; i <= last; ++i) {
                QString syllable = syllables[i];
                if (i > first && i < last && syllable.trimmed().isEmpty())
                    continue;
                if (EndsWithTypedHyphen(syllable))
                    syllable = syllable.trimmed().chopped(1).trimmed();
                const QString text = CMusicXML3::SanitizeXmlText(syllable);
                // A word carried over by hyphens from the lyric before goes on here; one a hyphen follows
                // goes on after.
                const bool starts = i == first && !open;
                const bool ends = i == last && !goesOn;
                auto element = std::make_unique<MxElement>(kLyric);
                element->AddAttribute(QStringLiteral("number"), QString::number(verse.first + 1));
                element->AddAttribute(QStringLiteral("name"), QStringLiteral("verse"));
                element->AddChild(kSyllabic, starts && ends ? QStringLiteral("single")
                                             : starts       ? QStringLiteral("begin")
                                             : ends         ? QStringLiteral("end")
                                                            : QStringLiteral("middle"));
                element->AddChild(kText, text);
                // Syllables the bar has no chord left for are held on the last one.
                if (i > 0 && i < notes.size() && notes[i] == notes[i - 1])
                    element->AddChild(kExtend);
                if (i == last && (endsLine || endsVerse))
                    element->AddChild(kEndLine);
                if (i == last && endsVerse)
                    element->AddChild(kEndParagraph);
                m_hashNoteLyrics[notes[std::min(i, static_cast<int>(notes.size()) - 1)]].push_back(
                    std::move(element));
            }
            open = goesOn;
        }
    }
    // Verses in their numbers' order under each chord.
    for (auto& chord : m_hashNoteLyrics) {
        std::stable_sort(chord.second.begin(), chord.second.end(), [](const auto& a, const auto& b) {
            return a->GetAttributeInt("number", 0) < b->GetAttributeInt("number", 0);
        });
    }
}

std::vector<std::pair<int, std::vector<CScBaseNote*>>> Exporter::VoicesOf(CScBar* bar)
{
    std::vector<CScBaseNote*> byVoice[9];
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* note = qobject_cast<CScBaseNote*>(sub))
            byVoice[std::clamp<int>(note->GetVoice(), 1, 8)].push_back(note);
    }
    std::vector<std::pair<int, std::vector<CScBaseNote*>>> voices;
    for (int v = 1; v <= 8; ++v) {
        if (byVoice[v].empty())
            continue;
        std::stable_sort(byVoice[v].begin(), byVoice[v].end(), [](CScBaseNote* a, CScBaseNote* b) {
            return a->GetTimePosition() < b->GetTimePosition();
        });
        voices.emplace_back(v, std::move(byVoice[v]));
    }
    return voices;
}

std::vector<Exporter::Timed> Exporter::TimeVoice(const std::vector<CScBaseNote*>& notes, CScBar* bar, int barIndex,
                                                 bool printedPlaces)
{
    std::vector<Timed> timed;
    timed.reserve(notes.size());
    Quarters position;
    int sinceExact = 0; // notes since the voice last stood at a stored time of its own
    for (CScBaseNote* note : notes) {
        Timed t;
        auto* rest = qobject_cast<CScRest*>(note);
        t.measureRest = IsWholeBarRest(rest);
        t.value = t.measureRest ? MeasureRestLength(bar, barIndex) : ExactValue(note);
        if (note->IsGrace() || printedPlaces) {
            t.onset = position;
        } else {
            // Stored times are whole ticks, each rounded or cut from the exact one: a note within a tick per
            // note before it of where its voice stands starts there exactly.
            const Quarters stored = TicksToQuarters(std::max(0, note->GetTimePosition()));
            const Quarters gap = stored - position;
            const long long gapTicks = std::abs(gap.num) * m_nQuarter / gap.den;
            const long long slack = std::min(1 + sinceExact, 12);
            if (gapTicks <= slack) {
                t.onset = position;
                ++sinceExact;
            } else {
                t.onset = stored;
                sinceExact = 0;
            }
        }
        if (!note->IsGrace())
            position = t.onset + t.value;
        timed.push_back(t);
    }
    return timed;
}

Quarters Exporter::MeasureRestLength(CScBar* bar, int barIndex)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return Quarters::Of(4, 1);
    const CMFraction time = column->GetBarTime();
    const Quarters meter = time.GetDenominator() > 0 && time.GetNumerator() > 0
                               ? Quarters::Of(4LL * time.GetNumerator(), time.GetDenominator())
                               : Quarters::Of(4, 1);
    if (column->IsRegularBar())
        return meter;
    // A pickup or a free bar is as long as the longest voice of its column, if any holds more than rests.
    auto known = m_filledLengths.find(column);
    if (known != m_filledLengths.end())
        return known->second;
    Quarters filled;
    for (int s = 0; s < m_pScore->GetStaffCount(); ++s) {
        CScBar* other = m_pScore->GetStaffAt(s) ? m_pScore->GetStaffAt(s)->GetBarAt(barIndex) : nullptr;
        for (CScObject* sub = other ? other->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            auto* rest = qobject_cast<CScRest*>(sub);
            if (!note || note->IsGrace() || IsWholeBarRest(rest))
                continue;
            const Quarters end = TicksToQuarters(std::max(0, note->GetTimePosition())) + ExactValue(note);
            if (filled < end)
                filled = end;
        }
    }
    const Quarters length = filled.num > 0 ? filled : meter;
    m_filledLengths[column] = length;
    return length;
}

void Exporter::ChooseDivisions()
{
    const bool printedPlaces = ApplicationMode::Get() == ApplicationMode::kScan;
    long long divisions = 1;
    auto need = [&divisions](long long den) {
        const long long lcm = divisions / Gcd(divisions, den) * den;
        if (lcm <= kMaxDivisions)
            divisions = lcm;
    };
    CScPartList* parts = m_pScore->GetPartList();
    for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        for (int s = 0; part && s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                need(MeasureRestLength(bar, b).den);
                // Marks keep their places too: a dynamic half a beat late stays there. In the scan layout they
                // stand at the notes printed after them and their times are places on the page.
                CScGuideBar* column = s == 0 && !printedPlaces ? bar->GetSuperGuideBar() : nullptr;
                CScObjectList* own = printedPlaces ? nullptr : bar;
                for (CScObjectList* holder : {own, static_cast<CScObjectList*>(column)}) {
                    for (CScObject* sub = holder ? holder->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                        if (qobject_cast<CScBaseNote*>(sub))
                            continue;
                        // A line's stop is written at its end's place, which may fall between the notes.
                        if (auto* spanner = qobject_cast<CScMultiBarMsg*>(sub)) {
                            if (spanner->GetEndTimeSlice() > 0)
                                need(m_nQuarter / Gcd(spanner->GetEndTimeSlice(), m_nQuarter));
                        }
                        if (sub->GetTimePosition() <= 0)
                            continue;
                        need(m_nQuarter / Gcd(sub->GetTimePosition(), m_nQuarter));
                    }
                }
                for (auto& voice : VoicesOf(bar)) {
                    const std::vector<Timed> timed = TimeVoice(voice.second, bar, b, printedPlaces);
                    for (size_t i = 0; i < timed.size(); ++i) {
                        if (voice.second[i]->IsGrace())
                            continue;
                        need(timed[i].onset.den);
                        need(timed[i].value.den);
                    }
                }
            }
        }
    }
    m_nDivisions = divisions;
}

void Exporter::AddNotes(MxElement& measure, CScPart* part, int barIndex, const std::vector<std::vector<int>>& voices)
{
    const int staves = part->GetStaffCount();
    // In the scan layout a bar's notes keep the places the page printed them at, not musical times: there
    // a voice's notes follow one another, and marks go before the first note printed at or after them.
    const bool printedPlaces = ApplicationMode::Get() == ApplicationMode::kScan;
    long long position = 0; // where the measure's cursor stands, in divisions
    m_nNoteBarIndex = barIndex;
    CollectCrossStaffGlissandi(part, barIndex);
    for (int s = 0; s < staves; ++s) {
        CScBar* bar = part->GetStaffAt(s)->GetBarAt(barIndex);
        if (!bar)
            continue;
        std::vector<BarMark> marks = MarksOf(bar, s, barIndex);
        CollectLyrics(bar);
        CollectNoteNotations(bar, barIndex);
        // Clef changes stand right before the first note at or after them, directions at the note before.
        std::vector<BarMark> clefs;
        for (auto it = marks.begin(); it != marks.end();) {
            if (it->element->GetKind() == kAttributes) {
                clefs.push_back(std::move(*it));
                it = marks.erase(it);
            } else {
                ++it;
            }
        }
        size_t nextClef = 0;
        // Where each clef change is written, in divisions; -1: where the first voice stands then.
        std::vector<long long> clefOnsets;
        auto moveCursor = [&](long long by) {
            if (by < 0) {
                measure.AddChild(kBackup)->AddChild(kDuration, QString::number(-by));
            } else if (by > 0) {
                MxElement* forward = measure.AddChild(kForward);
                forward->AddChild(kDuration, QString::number(by));
                if (staves > 1)
                    forward->AddChild(kStaff, QString::number(s + 1));
            }
        };
        auto writeClefsUpTo = [&](long long place) {
            for (; nextClef < clefs.size() && clefs[nextClef].place <= place; ++nextClef) {
                const long long onset = nextClef < clefOnsets.size() ? clefOnsets[nextClef] : -1;
                const long long shift = onset < 0 ? 0 : onset - position;
                moveCursor(shift);
                measure.AddChild(std::move(clefs[nextClef].element));
                moveCursor(-shift);
            }
        };
        size_t nextMark = 0;
        // Marks before a place, written where the first voice of the staff stands: each at the last note that
        // starts at or before it, a direction or harmony that lies later saying how much later.
        auto writeMarksBefore = [&](long long place) {
            for (; nextMark < marks.size() && marks[nextMark].place < place; ++nextMark) {
                std::unique_ptr<MxElement>& element = marks[nextMark].element;
                const long long offset = printedPlaces ? 0 : Divisions(static_cast<long long>(marks[nextMark].place)) - position;
                if (offset != 0)
                    element->AddChild(kOffset, QString::number(offset));
                if (staves > 1)
                    element->AddChild(kStaff, QString::number(s + 1));
                measure.AddChild(std::move(element));
            }
        };
        bool firstVoice = true;
        // Asked of the notes, not of the bar's voice table: the table is not stored with the score, and a
        // project opened again writes what it wrote before.
        const bool filledWithHiddenRests = bar->HasVoiceFilledWithHiddenRests();
        const auto barVoices = VoicesOf(bar);
        // A reader takes a clef change by its time in the measure, for every voice of the staff: each is
        // written at the onset of the first note of the staff, in any voice, at or after it. Before the first
        // voice's next note it would come later than a note of another voice that it precedes, which would
        // then be read in the clef before. In the scan layout times are places, and the first voice decides.
        if (!printedPlaces && !clefs.empty()) {
            std::vector<std::pair<int, long long>> onsets; // ticks, divisions
            for (const auto& voice : barVoices) {
                const std::vector<Timed> timed = TimeVoice(voice.second, bar, barIndex, false);
                for (size_t i = 0; i < voice.second.size(); ++i) {
                    if (!voice.second[i]->IsGrace())
                        onsets.emplace_back(std::max(0, voice.second[i]->GetTimePosition()),
                                            Divisions(timed[i].onset));
                }
            }
            std::sort(onsets.begin(), onsets.end());
            for (BarMark& clef : clefs) {
                auto at =
                    std::lower_bound(onsets.begin(), onsets.end(), std::make_pair(clef.place, LLONG_MIN));
                if (at == onsets.end()) {
                    clefOnsets.push_back(-1);
                    continue;
                }
                clef.place = at->first;
                clefOnsets.push_back(at->second);
            }
        }
        if (barVoices.empty() && !ShowsHeadsOfOtherStaves(bar, part, barIndex)) {
            // A staff that holds nothing in the bar rests through it: a reader that sums durations needs
            // the bar filled. The bar shows no rest, so neither does the file's, and a file read back keeps
            // the bar as it looked. Heads another staff's chords show here are written here, and fill it.
            if (position > 0) {
                measure.AddChild(kBackup)->AddChild(kDuration, QString::number(position));
                position = 0;
            }
            writeClefsUpTo(0);
            writeMarksBefore(1);
            const long long length = std::max<long long>(1, Divisions(MeasureRestLength(bar, barIndex)));
            MxElement* rest = measure.AddChild(kNote);
            rest->AddAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
            rest->AddChild(kRest)->AddAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
            rest->AddChild(kDuration, QString::number(length));
            rest->AddChild(kVoice, QString::number(FirstVoiceNumber(voices[s])));
            if (staves > 1)
                rest->AddChild(kStaff, QString::number(s + 1));
            position = length;
        }
        for (auto& voice : barVoices) {
            const int v = voice.first;
            const std::vector<CScBaseNote*>& notes = voice.second;
            const std::vector<Timed> timed = TimeVoice(notes, bar, barIndex, printedPlaces);
            if (position > 0) {
                measure.AddChild(kBackup)->AddChild(kDuration, QString::number(position));
                position = 0;
            }
            for (size_t i = 0; i < notes.size(); ++i) {
                CScBaseNote* note = notes[i];
                const long long onset = Divisions(timed[i].onset);
                if (firstVoice && !note->IsGrace())
                    writeMarksBefore(std::max(0, note->GetTimePosition()));
                if (!note->IsGrace() && onset > position) {
                    // A voice that starts late, or leaves a gap, moves on without a rest of its own.
                    MxElement* forward = measure.AddChild(kForward);
                    forward->AddChild(kDuration, QString::number(onset - position));
                    forward->AddChild(kVoice, QString::number(voices[s][v]));
                    if (staves > 1)
                        forward->AddChild(kStaff, QString::number(s + 1));
                    position = onset;
                } else if (!note->IsGrace() && onset < position) {
                    // A note that starts before the previous one of its voice has ended (a value the score
                    // cannot show exactly) still stands at its own time.
                    measure.AddChild(kBackup)->AddChild(kDuration, QString::number(position - onset));
                    position = onset;
                }
                if (firstVoice && !note->IsGrace()) {
                    writeClefsUpTo(std::max(0, note->GetTimePosition()));
                    long long next = LLONG_MAX;
                    for (size_t j = i + 1; j < notes.size() && next == LLONG_MAX; ++j) {
                        if (!notes[j]->IsGrace())
                            next = std::max(0, notes[j]->GetTimePosition());
                    }
                    writeMarksBefore(next);
                }
                const long long duration = Divisions(timed[i].value);
                auto* chord = qobject_cast<CScStem*>(note);
                const int heads = chord ? chord->GetNoteHeadCount() : 0;
                auto* rest = qobject_cast<CScRest*>(note);
                if (rest && !rest->IsVisible() && rest->HoldsSilence() && filledWithHiddenRests) {
                    // A bar whose voices recognition filled with hidden rests: those rests stand for time
                    // the voice is silent in without a printed rest, which the file says with a move on.
                    MxElement* forward = measure.AddChild(kForward);
                    forward->AddChild(kDuration, QString::number(duration));
                    forward->AddChild(kVoice, QString::number(voices[s][v]));
                    if (staves > 1)
                        forward->AddChild(kStaff, QString::number(s + 1));
                } else if (chord && heads > 0) {
                    for (int h = 0; h < heads; ++h)
                        WriteNote(measure, part, note, chord->GetNoteHead(h), h > 0, voices[s][v], s + 1,
                                  staves, duration, false);
                } else {
                    WriteNote(measure, part, note, nullptr, false, voices[s][v], s + 1, staves, duration,
                              timed[i].measureRest);
                }
                if (!note->IsGrace())
                    position += duration;
            }
            if (firstVoice) {
                writeClefsUpTo(LLONG_MAX);
                writeMarksBefore(LLONG_MAX);
            }
            firstVoice = false;
        }
        // A staff without notes still says what its bar holds, counted from the bar's start.
        if (nextMark < marks.size() && position > 0) {
            measure.AddChild(kBackup)->AddChild(kDuration, QString::number(position));
            position = 0;
        }
        writeClefsUpTo(LLONG_MAX);
        writeMarksBefore(LLONG_MAX);
    }
}

void Exporter::WriteNote(MxElement& measure, CScPart* part, CScBaseNote* note, CScNoteHead* head,
                         bool chordMember, int voiceNumber, int staffNumber, int staves, long long duration,
                         bool measureRest)
{
    MxElement* element = measure.AddChild(kNote);
    // Where the chord or rest stands in its bar, and the colour its head (or the rest) is drawn in.
    element->AddAttribute(QStringLiteral("default-x"), QString::number(TenthsOfModel(note->GetPosX())));
    element->AddAttribute(QStringLiteral("color"), ColorOf(head ? head->GetColor() : note->GetColor()));
    if (!note->IsVisible() || (head && !head->IsVisible()))
        element->AddAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
    if (note->IsGrace())
        WriteGrace(*element, note);
    if (chordMember)
        element->AddChild(kChord);
    // A head or rest shown in another staff of its part (a beam crossing between a piano's hands) is
    // written in the staff it stands in: a reader places it there, under that staff's octave line.
    CScBar* bar = qobject_cast<CScBar*>(note->GetSuperObject());
    CScBar* shown = nullptr;
    if (head)
        shown = head->GetViewBarInStaffStep();
    else if (auto* rest = qobject_cast<CScRest*>(note))
        shown = rest->GetViewBarInStaffStep();
    for (int s = 0; shown && shown != bar && s < staves; ++s) {
        if (part->GetStaffAt(s) == shown->GetStaff()) {
            staffNumber = s + 1;
            bar = shown;
        }
    }
    if (head) {
        // Heads hold the sounding pitch; the part is written at its written pitch.
        const int shift = bar ? OctaveShiftAt(bar->GetStaff(), m_nNoteBarIndex, std::max(0, note->GetTimePosition())) : 0;
        const int diat = head->GetDiat() - part->GetPartDiat() - 7 + 7 * (shift / 12);
        const int key = head->GetMIDIKey() - part->GetPartTranspose() + shift;
        const int octave = diat >= 0 ? diat / 7 : (diat - 6) / 7;
        const int step = diat - 7 * octave;
        const int alter = key - (MxImport::SemitoneOfStep(step) + 12 * (octave + 1));
        // In a drum part a head stands for an instrument, not a pitch: it is written where it is shown.
        if (IsDrumPart(part)) {
            // The file counts the place from the staff's lowest line, which on fewer or more lines than five
            // stands elsewhere than the score's.
            const int kind = bar ? bar->GetStaffLineKindAtTime(static_cast<short>(std::max(0, note->GetTimePosition())))
                                 : CScBar::kDefaultStaffLineKind;
            const int shown = diat - MxImport::LowestLineStepOfKind(static_cast<unsigned char>(kind));
            const int shownOctave = shown >= 0 ? shown / 7 : (shown - 6) / 7;
            MxElement* unpitched = element->AddChild(kUnpitched);
            unpitched->AddChild(kDisplayStep, QString(QLatin1Char("CDEFGAB"[shown - 7 * shownOctave])));
            unpitched->AddChild(kDisplayOctave, QString::number(std::clamp(shownOctave, 0, 9)));
        } else {
            MxElement* pitch = element->AddChild(kPitch);
            pitch->AddChild(kStep, QString(QLatin1Char("CDEFGAB"[step])));
            if (alter != 0)
                pitch->AddChild(kAlter, QString::number(alter));
            pitch->AddChild(kOctave, QString::number(std::clamp(octave + TargetOctaveShift(part), 0, 9)));
        }
    } else {
        MxElement* rest = element->AddChild(kRest);
        if (measureRest)
            rest->AddAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
    }
    if (!note->IsGrace())
        element->AddChild(kDuration, QString::number(std::max<long long>(1, duration)));
    if (head) {
        for (int t = 0; t < head->GetTieCount(); ++t) {
            CScTie* tie = head->GetTie(static_cast<short>(t));
            if (!tie)
                continue;
            const bool start = tie->GetStartNoteHead() == head;
            element->AddChild(kTie)->AddAttribute(QStringLiteral("type"), start ? QStringLiteral("start") : QStringLiteral("stop"));
        }
    }
    WriteNoteInstrument(*element, part, staffNumber);
    element->AddChild(kVoice, QString::number(voiceNumber));
    // A whole-bar rest's duration is its bar's; a type would name a value it does not have.
    const int code = note->GetNoteType();
    if (code >= 0 && code < 8 && !measureRest)
        element->AddChild(kType, QLatin1String(kNoteTypes[code]));
    for (int d = 0; d < note->GetDotCount() && d < 4 && !measureRest; ++d)
        element->AddChild(kDot);
    if (head) {
        element->AddChild(kNotehead, QLatin1String(MxImport::GetNoteheadName(head->GetHeadType())));
        // A whole note or a breve has no stem to give.
        auto* chord = qobject_cast<CScStem*>(note);
        if (chord && code >= 2) {
            const QString direction =
                chord->GetAutoStemType() == 1 ? QStringLiteral("up") : QStringLiteral("down");
            element->AddChild(kStem, direction)
                ->AddAttribute(QStringLiteral("color"), ColorOf(chord->GetColor()));
        }
    }
    // The accidental the head shows, as printed: the pitch alone does not say whether a sign stands before
    // it (a sharp the bar already holds is not repeated, a courtesy natural is).
    if (head && !IsDrumPart(part)) {
        const QString shown = GetAccidentalName(head->CalcVarietyKind(true));
        if (!shown.isEmpty())
            element->AddChild(kAccidental, shown);
    }
    long long actualNotes = 1;
    long long normalNotes = 1;
    for (int i = 0; i < note->GetTupletCount() && !measureRest; ++i) {
        CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
        if (!tuplet || tuplet->GetKindA() <= 0 || tuplet->GetKindB() <= 0)
            continue;
        actualNotes *= tuplet->GetKindA();
        normalNotes *= tuplet->GetKindB();
        // The figures as they stand: a reader shows a tuplet's number from them, so six in the time of
        // four stays a sextuplet and is not read back as a triplet. Only figures nested too deep for a file
        // are brought down to their ratio.
        if (actualNotes > 0xFFFF || normalNotes > 0xFFFF) {
            const long long g = Gcd(actualNotes, normalNotes);
            actualNotes /= g;
            normalNotes /= g;
        }
    }
    if (actualNotes != normalNotes) {
        MxElement* modification = element->AddChild(kTimeModification);
        modification->AddChild(kActualNotes, QString::number(actualNotes));
        modification->AddChild(kNormalNotes, QString::number(normalNotes));
    }
    if (staves > 1)
        element->AddChild(kStaff, QString::number(staffNumber));
    if (!chordMember) {
        // A chord's syllables are sung once: its first note carries them.
        WriteLyrics(note, *element);
        if (CScBeam* beam = note->GetBeam())
            WriteBeams(*element, note, beam);
    }
    // Every note of a chord carries its trill lines, breaths and pauses.
    auto held = m_noteNotations.find(note);
    if (held != m_noteNotations.end()) {
        for (const std::unique_ptr<MxElement>& notations : held->second)
            element->AddChild(MxExport::Copy(*notations));
    }
    if (head && m_nonArpeggioChords.count(note)) {
        if (const char* end = MxExport::NonArpeggioEnd(*qobject_cast<CScStem*>(note), head))
            element->AddChild(MxExport::NonArpeggioNotations(QLatin1String(end)));
    }
    // Every note of a chord carries the chord's visible marks, one notations element each.
    for (CScObject* sub = note->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* mark = qobject_cast<CScNoteMarkMsg*>(sub);
        if (mark && mark->IsVisible()) {
            if (std::unique_ptr<MxElement> notations = MxExport::WriteNoteMark(*mark))
                element->AddChild(std::move(notations));
        }
    }
    if (!chordMember) {
        WriteSlurs(*element, part, note);
        if (!measureRest)
            AddTupletMarks(*element, note);
    }
    if (head && head->GetTieCount() > 0)
        WriteTiedNotations(*element, head);
}

void Exporter::WriteGrace(MxElement& element, CScBaseNote* note)
{
    // A grace chord is drawn slashed, a short one, unless its slash is hidden: then it is a long one and a
    // reader must not slash it.
    auto* graceChord = qobject_cast<CScStem*>(note);
    const bool slashed = !graceChord || !graceChord->IsHideSlantLineOfGrace();
    element.AddChild(kGrace)->AddAttribute(QStringLiteral("slash"),
                                           slashed ? QStringLiteral("yes") : QStringLiteral("no"));
}

void Exporter::WriteNoteInstrument(MxElement& element, CScPart* part, int staffNumber)
{
    const auto ids = m_rangeInstrumentIds.find(part);
    if (ids == m_rangeInstrumentIds.end() || ids->second.empty())
        return;
    CScStaff* staff = part->GetStaffAt(staffNumber - 1);
    const QString playing =
        staff ? staff->GetInstrumentRanges().GetRangeAtBar(m_nNoteBarIndex + 1).m_strName : QString();
    const auto id = ids->second.find(playing);
    if (id != ids->second.end())
        element.AddChild(kInstrument)->AddAttribute(QStringLiteral("id"), id->second);
}

QString Exporter::GetAccidentalName(int kind)
{
    static const char* const kNames[] = {"", "sharp", "flat", "natural", "double-sharp", "flat-flat"};
    return kind > 0 && kind <= 5 ? QLatin1String(kNames[kind]) : QString();
}

void Exporter::WriteLyrics(CScBaseNote* note, MxElement& element)
{
    auto lyrics = m_hashNoteLyrics.find(note);
    if (lyrics == m_hashNoteLyrics.end())
        return;
    for (std::unique_ptr<MxElement>& lyric : lyrics->second)
        element.AddChild(std::move(lyric));
    m_hashNoteLyrics.erase(lyrics);
}

void Exporter::WriteTiedNotations(MxElement& element, CScNoteHead* head)
{
    MxElement* notations = element.AddChild(kNotations);
    for (int t = 0; t < head->GetTieCount(); ++t) {
        CScTie* tie = head->GetTie(static_cast<short>(t));
        if (!tie)
            continue;
        const bool start = tie->GetStartNoteHead() == head;
        MxElement* tied = notations->AddChild(kTied);
        tied->AddAttribute(QStringLiteral("type"), start ? QStringLiteral("start") : QStringLiteral("stop"));
        if (start && MxExport::IsDashedCurve(*tie))
            tied->AddAttribute(QStringLiteral("line-type"), QStringLiteral("dashed"));
        tied->AddAttribute(QStringLiteral("orientation"), OrientationOf(*tie));
    }
}

int Exporter::SlurNumber(CScPart* part, const CScSlur* slur)
{
    auto found = m_slurNumbers.find(slur);
    if (found != m_slurNumbers.end())
        return found->second;
    // The lowest number no open slur of the part holds; past the sixteen MusicXML has, slurs share the last.
    std::set<int>& inUse = m_slurNumbersInUse[part];
    int number = 1;
    while (inUse.count(number) && number < 16)
        ++number;
    inUse.insert(number);
    m_slurNumbers[slur] = number;
    return number;
}

void Exporter::AddTupletMarks(MxElement& element, CScBaseNote* note)
{
    MxElement* notations = nullptr;
    // Stops before starts, so that a tuplet ending where the next one begins frees its number first; the
    // outermost tuplet is number 1.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < note->GetTupletCount(); ++i) {
            CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i));
            if (!tuplet || tuplet->IsDeleted() || tuplet->GetKindA() <= 0 || tuplet->GetKindB() <= 0)
                continue;
            const bool starts = tuplet->GetFirstNote() == note;
            const bool stops = tuplet->GetLastNote() == note;
            if ((pass == 0 && !stops) || (pass == 1 && !starts))
                continue;
            if (!notations)
                notations = element.AddChild(kNotations);
            MxElement* mark = notations->AddChild(kTuplet);
            mark->AddAttribute(QStringLiteral("type"), pass == 0 ? QStringLiteral("stop") : QStringLiteral("start"));
            mark->AddAttribute(QStringLiteral("number"), QString::number(i + 1));
            if (pass == 0)
                continue;
            // A hidden tuplet shows neither bracket nor number.
            const bool shown = tuplet->IsVisible();
            const bool bracket = shown && tuplet->GetBraceShape() != 2;
            mark->AddAttribute(QStringLiteral("bracket"), bracket ? QStringLiteral("yes") : QStringLiteral("no"));
            if (bracket)
                mark->AddAttribute(QStringLiteral("line-shape"), tuplet->GetBraceShape() == 1 ? QStringLiteral("curved")
                                                                                          : QStringLiteral("straight"));
            mark->AddAttribute(QStringLiteral("show-number"), !shown                        ? QStringLiteral("none")
                                                              : tuplet->IsViewTwoNumber() ? QStringLiteral("both")
                                                                                          : QStringLiteral("actual"));
            // The side it is drawn on: its chord's stem side, or the other one the user turned it to.
            mark->AddAttribute(QStringLiteral("placement"),
                               tuplet->GetPlacement() == 1 ? QStringLiteral("above") : QStringLiteral("below"));
        }
    }
}

namespace {

// The chord of a slur that the file holds first. The score keeps a slur's chords in staff order, so one
// drawn from a lower staff up to a chord of a staff above in a later bar starts at the later chord; a file
// is read in its own order (bar by bar, in a bar staff by staff, in a staff voice by voice), and a stop
// met before its start pairs with nothing.
CScStem* FirstSlurChordInFile(CScSlur& slur)
{
    CScStem* start = slur.GetStartStem();
    CScStem* end = slur.GetEndStem();
    CScBar* startBar = start ? start->GetSuperBar() : nullptr;
    CScBar* endBar = end ? end->GetSuperBar() : nullptr;
    if (!startBar || !endBar || !startBar->GetStaff() || !endBar->GetStaff())
        return start;
    auto placeOf = [](CScStem* chord, CScBar* bar) {
        return std::make_tuple(bar->GetBarNo(), bar->GetStaff()->GetStaffNo(), std::clamp<int>(chord->GetVoice(), 1, 8),
                               chord->GetTimePosition());
    };
    return placeOf(end, endBar) < placeOf(start, startBar) ? end : start;
}

} // namespace

void Exporter::WriteSlurs(MxElement& element, CScPart* part, CScBaseNote* note)
{
    auto* chord = qobject_cast<CScStem*>(note);
    if (!chord || chord->GetSlurCount() == 0)
        return;
    struct SlurMark
    {
        QString type;
        int number;
        bool dashed;
        QString orientation;
    };
    std::vector<SlurMark> marks;
    // Stops first: a slur may end on the chord another one starts on, under the same number.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < chord->GetSlurCount(); ++i) {
            CScSlur* slur = chord->GetSlur(static_cast<short>(i));
            if (!slur || slur->IsDeleted() || slur->GetStartStem() == slur->GetEndStem())
                continue;
            CScStem* first = FirstSlurChordInFile(*slur);
            CScStem* last = first == slur->GetStartStem() ? slur->GetEndStem() : slur->GetStartStem();
            if (pass == 0 && last == chord) {
                const int number = SlurNumber(part, slur);
                m_slurNumbersInUse[part].erase(number);
                m_slurNumbers.erase(slur);
                marks.push_back({QStringLiteral("stop"), number, false, OrientationOf(*slur)});
            } else if (pass == 1 && first == chord) {
                marks.push_back({QStringLiteral("start"), SlurNumber(part, slur), MxExport::IsDashedCurve(*slur),
                                 OrientationOf(*slur)});
            }
        }
    }
    if (marks.empty())
        return;
    MxElement* notations = element.AddChild(kNotations);
    for (const SlurMark& mark : marks) {
        MxElement* slur = notations->AddChild(kSlur);
        slur->AddAttribute(QStringLiteral("type"), mark.type);
        slur->AddAttribute(QStringLiteral("number"), QString::number(mark.number));
        if (mark.dashed)
            slur->AddAttribute(QStringLiteral("line-type"), QStringLiteral("dashed"));
        slur->AddAttribute(QStringLiteral("orientation"), mark.orientation);
    }
}

void Exporter::WriteLeftBarline(MxElement& measure, CScBar* bar)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    const bool forward = bar->GetStartBarLineKind() == 2 || (column && column->GetRepeatBarLine() == 1);
    CScEndingMsg* ending = EndingOf(bar);
    if (bar->GetStartBarLineKind() <= 1 && !forward && !ending)
        return;
    MxElement* barline = measure.AddChild(kBarline);
    barline->AddAttribute(QStringLiteral("location"), QStringLiteral("left"));
    // A bar starts without a bar line of its own (kinds 0 and 1): an ending alone has a regular one.
    const int kind = bar->GetStartBarLineKind() > 1 ? bar->GetStartBarLineKind() : forward ? 2 : 1;
    barline->AddChild(kBarStyle, QLatin1String(GetBarStyle(kind)));
    if (ending) {
        MxElement* element = barline->AddChild(kEnding);
        element->AddAttribute(QStringLiteral("number"), GetEndingNumber(ending));
        element->AddAttribute(QStringLiteral("type"), QStringLiteral("start"));
        // The label is what the bracket prints ("1."): a reader shows the text, not the numbers.
        element->SetText(CMusicXML3::SanitizeXmlText(ending->GetLabel()).trimmed());
        m_pOpenEnding = ending;
        m_pEndingEndBar = ending->GetEndBar();
        if (!m_pEndingEndBar)
            m_pEndingEndBar = bar->GetStaff() ? bar->GetStaff()->GetBarAt(bar->GetStaff()->GetBarCount() - 1) : bar;
    }
    if (forward)
        barline->AddChild(kRepeat)->AddAttribute(QStringLiteral("direction"), QStringLiteral("forward"));
}

void Exporter::WriteRightBarline(MxElement& measure, CScBar* bar)
{
    CScGuideBar* column = bar->GetSuperGuideBar();
    const int kind = bar->GetEndBarLineKind();
    const bool backward = kind == 3 || (column && column->GetRepeatBarLine() == 2);
    // An ending also ends where the next one starts: a bracket drawn on into the next would never close.
    CScBar* next = bar->GetNextBar();
    const bool closesEnding =
        m_pOpenEnding && (bar == m_pEndingEndBar || (next && next != bar && EndingOf(next)));
    // A single bar line is the default; every other kind, a repeat or an ending's end is written.
    if ((kind == 1 || kind == 16) && !backward && !closesEnding)
        return;
    MxElement* barline = measure.AddChild(kBarline);
    barline->AddAttribute(QStringLiteral("location"), QStringLiteral("right"));
    barline->AddChild(kBarStyle,
                      QLatin1String(GetBarStyle(backward && (kind == 1 || kind == 16) ? 3 : kind)));
    if (closesEnding) {
        MxElement* element = barline->AddChild(kEnding);
        element->AddAttribute(QStringLiteral("number"), GetEndingNumber(m_pOpenEnding));
        element->AddAttribute(QStringLiteral("type"), m_pOpenEnding->GetLineType() == 1 ? QStringLiteral("discontinue")
                                                                                      : QStringLiteral("stop"));
        m_pOpenEnding = nullptr;
        m_pEndingEndBar = nullptr;
    }
    if (backward)
        barline->AddChild(kRepeat)->AddAttribute(QStringLiteral("direction"), QStringLiteral("backward"));
}

} // namespace

QString CMusicXML3::SanitizeXmlText(const QString& text)
{
    QString clean = text;
    for (int i = 0; i < clean.size(); ++i) {
        const ushort u = clean.at(i).unicode();
        // A character beyond the Basic Multilingual Plane is a pair of halves and XML allows it: a tempo text's
        // note signs are kept. Only a half without its partner is no character.
        if (QChar::isHighSurrogate(u) && i + 1 < clean.size() && QChar::isLowSurrogate(clean.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        const bool allowed = u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
        if (!allowed)
            clean[i] = QLatin1Char(' ');
    }
    return clean;
}

std::unique_ptr<MxElement> CMusicXML3::BuildScorePartwise()
{
    if (!m_pScore)
        return nullptr;
    // A file's pitches and keys are the written ones, with each part's transposition beside them: a score
    // shown at concert pitch holds its concert keys in the bars, so it is written from its transposed view
    // and shown at concert pitch again afterwards.
    CScScoreHeadView* view = m_pScore->GetHeadView();
    const bool concertView = view && !view->IsViewTransScore();
    if (concertView)
        m_pScore->ToggleTransposedView(true);
    // The file holds the marks where the pages show them, also for pages no view drew yet.
    MarkPlacement::PlaceScore(m_pScore);
    Exporter exporter(m_pScore, *this);
    std::unique_ptr<MxElement> root = exporter.BuildScorePartwise();
    m_pictures = exporter.TakePictures();
    if (concertView)
        m_pScore->ToggleTransposedView(true);
    return root;
}

bool CMusicXML3::WriteFile(const QString& path, int exportTarget)
{
    m_nExportTarget = exportTarget;
    m_pictureBaseName = QFileInfo(path).completeBaseName();
    if (m_pictureBaseName.isEmpty())
        m_pictureBaseName = QStringLiteral("image");
    std::unique_ptr<MxElement> root = BuildScorePartwise();
    if (!root) {
        m_errorText = QStringLiteral("Could not write file: %1\nthere is no score to write").arg(path);
        return false;
    }
    QString reason;
    // The pictures first, beside the document, each written whole and renamed into place.
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const PictureFile& picture : m_pictures) {
        QSaveFile file(folder.filePath(picture.source));
        if (!file.open(QIODevice::WriteOnly) || file.write(picture.bytes) != picture.bytes.size() || !file.commit()) {
            m_errorText = QStringLiteral("Could not write file: %1\n%2").arg(folder.filePath(picture.source), file.errorString());
            return false;
        }
    }
    if (!MxWriter::WriteFile(*root, path, &reason)) {
        m_errorText = QStringLiteral("Could not write file: %1\n%2").arg(path, reason);
        return false;
    }
    m_errorText.clear();
    return true;
}
