// Reading a score-partwise document into a new score: the part list, the parts with their staves and bars,
// attributes (divisions, keys, times, clefs, transposition), notes, rests and chords with their voices,
// ties, slurs and tuplets, the header texts and the page settings; a layout pass at the end.

#include "musicxml/CMusicXML3.h"

#include "musicxml/import/MxImportTables.h"
#include "musicxml/import/MxMeasureSymbols.h"
#include "musicxml/import/MxNoteMarks.h"
#include "musicxml/tree/MxReader.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/BarArrangement.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/StoredKeyAccidentals.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QPointer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace MxImport;

namespace {

using MxKind::FromName;

// One score-part of the part list.
struct ScorePart
{
    QString id;
    QString name;
    QString abbreviation;
    bool nameShown = true; // the part-name is printed (its print-object is not "no")
    int program = 0; // midi-program, 1-based; 0 none
    bool percussion = false;
    int channel = 0;     // midi-channel, 1-based; 0 none
    int volume = -1;     // the staves' volume (0 to 127) the file's percentage gives; -1 none
    int pan = 0;         // the staves' pan (-64 to 63) the file's angle gives
    bool hasPan = false;
    // The name of the part's first score-instrument, its own instrument.
    QString instrumentName;
    // The names of the part's further score-instruments by id; the first one is the part's own instrument.
    QHash<QString, QString> furtherInstruments;
};

// What the first pass learns of a part before anything is built.
struct PartShape
{
    const MxElement* part = nullptr;
    int scorePart = -1;
    int staves = 1;
    int measures = 0;
    int firstClef[kMaxStaves] = {};
    // The symbol that joins the part's staves (a staff connection kind; 0 none): a part of several staves
    // is joined by a brace unless its part-symbol says otherwise.
    int partSymbol = 2;
};

// The name without the number a section gives its players ("Flute 1", "Horn in F 2", "Violin II"): the
// dictionary knows the instrument, not the player. A name without such a number comes back as it is.
QString WithoutPlayerNumber(const QString& name)
{
    static const QRegularExpression kPlayerNumber(QStringLiteral(R"(\s+(\d+|[IVX]+)\.?$)"));
    return name.trimmed().remove(kPlayerNumber);
}

// The dictionary's instrument a part's names name: its part name, its instrument's name, then each of them
// without a player's number; -1 when none does.
int FindInstrumentOfNames(const QString& partName, const QString& instrumentName, bool percussion)
{
    const ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    for (const QString& name : {partName.trimmed(), instrumentName.trimmed(), WithoutPlayerNumber(partName),
                                WithoutPlayerNumber(instrumentName)}) {
        if (name.isEmpty())
            continue;
        // Names are shared: "Bass" and "Tenor" are drums of a kit as well as voices. A name alone never makes
        // a part percussion, so a pitched part looks only among the pitched rows (a kit has no patch).
        for (int i = 0; catalogue && i < catalogue->GetInstrumentCount(); ++i) {
            const ScInstrumentDef* row = catalogue->GetInstrument(i);
            if (row && row->strLongName == name && (percussion || row->nPatchId >= 0))
                return i;
        }
    }
    return -1;
}

// The instrument catalogue row a part is known by: the first of the part's name, its instrument's name and
// the dictionary's names of the chosen instrument, then of these without a player's number, that names a
// row playing the part's sound; empty when none does, so that the part never names a row it does not play.
CMString CatalogueNameOf(const ScorePart* scorePart, const ScInstrumentDef* instrument, int program,
                         const ScSoundCatalogue* catalogue)
{
    if (!catalogue || program < 0)
        return CMString();
    QStringList names;
    if (scorePart)
        names << scorePart->name.trimmed() << scorePart->instrumentName.trimmed();
    if (instrument)
        names << QString(instrument->strStaffName) << QString(instrument->strLongName);
    // The catalogue's rows name instruments, not players: "Violin II" is found as "Violin".
    for (int i = 0, count = names.size(); i < count; ++i)
        names << WithoutPlayerNumber(names[i]);
    for (const QString& name : names) {
        if (!name.isEmpty() && catalogue->GetCataloguePatchID(name) == program)
            return CMString(name);
    }
    return CMString();
}

// The line kind of a tie or slur for its line-type: a curve is solid or dashed, so a dotted one is dashed.
unsigned char CurveLineKindOf(const QString& lineType)
{
    return lineType == QLatin1String("dashed") || lineType == QLatin1String("dotted") ? 1 : 0;
}

// The side a tie or slur bends to (1 above the notes, 2 below) as the file shapes it, or as it places it
// where the shape is not given; 0 leaves the side to the layout.
unsigned char CurveSideOf(const MxElement& curve)
{
    const QString orientation = curve.GetAttribute("orientation");
    if (orientation == QLatin1String("over"))
        return 1;
    if (orientation == QLatin1String("under"))
        return 2;
    const QString placement = curve.GetAttribute("placement");
    return placement == QLatin1String("above") ? 1 : placement == QLatin1String("below") ? 2 : 0;
}

// A tuplet being collected in one voice of a part.
struct OpenTuplet
{
    CScBaseNote* first = nullptr;
    CScBaseNote* last = nullptr;
    int actual = 0;
    int normal = 0;
    int count = 0;
    bool explicitBracket = false;
    // How the start mark asks the bracket and the number to show; empty attributes leave the tuplet's own.
    QString bracket;
    QString lineShape;
    QString showNumber;
    QString placement;
    // The notes in the order they were read: the bar's object list need not keep that order (a note read
    // after a direction may stand before its neighbour there), so walking it from first to last could take
    // in a note outside the tuplet.
    std::vector<CScBaseNote*> notes;
};

// The reading state of one part.
namespace {

// A font size in points from a file: 0 for what is no number, at most 500.
double FiniteSize(const QString& text)
{
    bool ok = false;
    const double size = text.toDouble(&ok);
    return ok && std::isfinite(size) ? std::clamp(size, 0.0, 500.0) : 0.0;
}

// Where the score's first bar stands: its system staff and its page (null where there is none).
struct FirstBarPlace
{
    CScBar* bar = nullptr;
    CScSystemStaff* systemStaff = nullptr;
    CScPage* page = nullptr;
};

FirstBarPlace FirstBarPlaceOf(CScScore* score)
{
    FirstBarPlace place;
    CScStaff* staff = score->GetStaffAt(0);
    place.bar = staff ? staff->GetBarAt(0) : nullptr;
    place.systemStaff = place.bar ? place.bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = place.systemStaff ? place.systemStaff->GetSystem() : nullptr;
    place.page = system ? system->GetPage() : nullptr;
    return place;
}

} // namespace

struct PartState
{
    CScPart* part = nullptr;
    int index = 0;
    int staves = 1;
    int divisions = 1;
    // Where the measure's cursor stands, in the file's divisions: times are counted there and turned into
    // ticks only when something is placed, so a division the ticks cannot hold never adds up along a measure.
    long long units = 0;
    long long lastStartUnits = 0;
    QHash<QString, unsigned char> voiceOfStaff[kMaxStaves];
    QHash<int, CScNoteHead*> openTies;              // sounding key -> head the tie starts at
    QHash<int, unsigned char> openTieKinds;         // sounding key -> line kind of the open tie
    QHash<int, unsigned char> openTieSides;         // sounding key -> side the open tie asks for
    QHash<int, CScBaseNote*> openSlurs;              // slur number -> chord it starts at
    QHash<int, unsigned char> openSlurKinds;         // slur number -> line kind of the open slur
    QHash<int, unsigned char> openSlurSides;         // slur number -> side the open slur asks for
    // A slur stop of the measure read before any start of its number (a file that backs up, or writes a
    // lower voice first, holds the stop ahead of its start): a start later in the measure, at or before the
    // stop's time, takes it.
    struct EarlySlurStop
    {
        int measure;
        int time;
        CScBaseNote* note;
        unsigned char side;
    };
    QHash<int, EarlySlurStop> earlySlurStops;        // slur number -> the stop waiting for its start
    QHash<int, OpenTuplet> openTuplets;              // staff * 16 + voice -> tuplet
    QHash<int, CScBaseNote*> openBeams;               // staff * 16 + voice -> first chord of the beam
    CScStem* lastChord = nullptr;
    int lastChordStaff = 0;
    // The last chord or rest of each staff's voice (staff * 16 + voice) and the one before it: a tie stop
    // whose start the file left out ties to the chord before.
    QHash<int, CScBaseNote*> lastNoteOfVoice;
    QHash<int, CScBaseNote*> noteBeforeOfVoice;
    // The staff each open beam began in, by the file's voice (grace beams apart): notes of the beam that the
    // file puts in a neighbouring staff stand in this one, their heads shown across.
    QHash<QString, int> beamStaffOfVoice;
    int lastStart = 0;
    unsigned char lastStemDir = 0; // the stem the last chord's first note asked for: 0 none, 1 up, 2 down
    int chromatic = 0;
    int diatonic = 0;
    const ScorePart* scorePart = nullptr;
};

// Attribute changes of a staff, applied over the bars in one pass at the end.
struct StaffChange
{
    int measure = 0;
    int clef = -1;
    int fifths = 99;
    // With fifths: 1 major, 0 minor, -1 the mode in force (a key that names none). The score knows only the
    // two, so the church modes go to the one whose third they share.
    int major = 1;
    // print-object="no": the bar of the measure hides its key or time signature.
    bool hideKey = false;
    bool hideTime = false;
};

// The bar display mode "always hide" of key and time signatures.
constexpr int kHiddenSignMode = 3;

int IsMajorMode(const QString& mode)
{
    static const QStringList minorThird = {QStringLiteral("minor"), QStringLiteral("aeolian"),
                                           QStringLiteral("dorian"), QStringLiteral("phrygian"),
                                           QStringLiteral("locrian")};
    static const QStringList majorThird = {QStringLiteral("major"), QStringLiteral("ionian"),
                                           QStringLiteral("lydian"), QStringLiteral("mixolydian")};
    const QString name = mode.trimmed();
    if (minorThird.contains(name))
        return 0;
    // A key that names no mode (or "none", or one we do not know) changes the accidentals only: a minor
    // piece's modulation keeps it minor.
    return majorThird.contains(name) ? 1 : -1;
}

int BoundedInt(long value, int low, int high)
{
    return static_cast<int>(std::clamp<long>(value, low, high));
}

QString TextOf(const MxElement* element)
{
    return element ? element->GetText() : QString();
}

// The clef type a clef element gives: a clef the file does not print is the staff's "no clef" (type 0),
// as a staff without one is written; -1 for a sign we have no clef for.
int ClefOfElement(const MxElement& clef)
{
    if (clef.GetAttribute("print-object") == QLatin1String("no"))
        return 0;
    const int type = ClefTypeOf(TextOf(clef.GetChild(MxKind::kSign)), clef.FindInt(MxKind::kLine, 0),
                                clef.FindInt(MxKind::kClefOctaveChange, 0));
    return type > 0 ? type : -1;
}

// The staff of the part (0-based) that an element names with its staff child, within the part's staves.
int StaffIndexOf(const MxElement& element, int staves)
{
    const MxElement* staff = element.GetChild(MxKind::kStaff);
    if (!staff)
        return 0;
    return BoundedInt(staff->GetTextLong() - 1, 0, staves - 1);
}

class Importer
{
public:
    Importer(CScScore* score, const CMusicXML3::ProgressCallback& progress) : m_pScore(score), m_progress(progress) {}

    bool Prepare(const MxElement& root, QString* error);
    void Build();
    // The layout pass once every bar is filled: the systems and pages are laid out afresh, then the texts,
    // lines and curves that depend on where the bars stand are placed.
    void FinishImport();
    void ApplyTies();
    void ApplyBeams();
    void ApplySlurs();
    void SetResourceReader(std::function<bool(const QString&, QByteArray*)> reader) { m_readResource = std::move(reader); }

private:
    void ReadPartList(const MxElement& partList);
    void ReadDefaults(const MxElement& defaults);
    void ReadHeader(const MxElement& root);
    void ReadPart(PartShape& shape, int partIndex);
    void ReadAttributes(const MxElement& attributes, PartState& state, int measure, int staffBase, int time);
    void ReadNote(const MxElement& note, PartState& state, int measure);
    // The rest of a note element, at its time in its voice.
    CScRest* CreateRest(const MxElement& note, PartState& state, CScBar* bar, int staff, unsigned char voice, int start,
                        unsigned char code, unsigned char dots, unsigned char crossStaff);
    // The head of a pitched or unpitched note, in the chord it joins or in a new one; its head type and the
    // stem its chord takes.
    CScNoteHead* CreateChordNote(const MxElement& note, PartState& state, CScBar* bar, int start, unsigned char voice,
                                 unsigned char code, unsigned char dots, bool inTuplet, int key, int diat,
                                 bool unpitched, unsigned char crossStaff);
    // Runs of bars whose notes name one further instrument of their part become that staff's instrument
    // ranges.
    void AddInstrumentRanges();
    void ReadTime(const MxElement& time, int partIndex, int measure);
    void ApplyStaffChanges();
    // The staff lines the file gives a staff from a place on: from a measure's start the bars take them,
    // from inside a measure a change of lines stands there, placed once the bar is laid out.
    struct StaffLines
    {
        int staff = 0; // in the score
        int measure = 0;
        int time = 0;
        unsigned char kind = CScStaffLineKind::kDefaultKind;
    };
    std::vector<StaffLines> m_staffLines;
    // The staves the file hides (print-object "no" on their details) and shows again, from a measure on: a
    // system whose first bar falls where a staff is hidden leaves it out.
    struct StaffShown
    {
        int staff = 0; // in the score
        int measure = 0;
        bool shown = true;
    };
    std::vector<StaffShown> m_staffShown;
    void HideStavesTheFileHides();
    std::vector<std::pair<CScStaffLineKind*, int>> m_lineChangesToPlace;
    // Heads of unpitched notes: their place counts from the lowest line of their staff.
    std::vector<CScNoteHead*> m_unpitchedHeads;
    void ApplyStaffLines();
    void PlaceLineChanges();
    void AddClef(PartState& state, int staffBase, int staff, int measure, int time, int clef);
    void FinishTuplet(PartState& state, int key);
    unsigned char VoiceFor(PartState& state, int staff, const QString& text);
    int Ticks(long duration, int divisions) const;
    // The ticks of the measure's cursor, rounded once from the exact place.
    int TicksAt(const PartState& state) const;
    // The meter of every column and of every part's bars.
    void ApplyTimes();

    CScScore* m_pScore;
    const CMusicXML3::ProgressCallback& m_progress;
    std::vector<ScorePart> m_scoreParts;
    std::vector<PartShape> m_shapes;
    int m_nMeasures = 0;
    CScScoreHeadInfo m_headInfo{nullptr};
    CScScoreHeadSize m_headSize{nullptr};
    bool m_bPageSet = false;
    double m_fMMPerTenth = 0.0;
    double m_fStaffSizeMM = 0.0;
    double m_fStaffDistance = 0.0;
    double m_fStaffDistance2 = 0.0;
    void ApplyStaffDistances();
    // The meters each part writes, by the measure they start in (beats, beat type). Parts may name meters
    // of their own (a 3/2 voice over a 9/4 piano); the column takes the one its measure's notes fill.
    struct Meter
    {
        int up = 4;
        int down = 4;
        // The figures as written: a numerator split by "+" ("3+2+2"), empty when it is the plain number.
        QString text;
        // Fractions written side by side (3/8 2/8 3/4), whose sum is up/down; none for a single fraction.
        std::vector<std::pair<int, int>> pairs;
        // The common-time or alla-breve sign stands for the figures.
        bool symbol = false;
    };
    std::vector<QMap<int, Meter>> m_partTimes;
    // The longest any part's content reaches into each measure, in ticks; and the measures a file marks
    // as implicit (pickups, bars split at a repeat), whose length is what they hold.
    QMap<int, int> m_measureEnds;
    // Parts the file plays on the drum channel or whose notes are unpitched: parts without a program.
    QSet<int> m_drumParts;
    // Per staff, the further instrument the notes of a measure (by index) name.
    std::map<CScStaff*, std::map<int, QString>> m_rangeInstruments;
    QSet<int> m_implicitMeasures;
    std::vector<std::vector<StaffChange>> m_staffChanges; // per score staff
    std::vector<int> m_firstStaffOfPart;
    int m_nQuarter = 480;
    // Ties and slurs are connected once the notes stand where the layout puts them.
    struct TiePair
    {
        CScPart* part;
        CScNoteHead* from;
        CScNoteHead* to;
        unsigned char lineKind = 0;
        unsigned char side = 0; // 1 above, 2 below, 0 the layout's choice
    };
    struct SlurPair
    {
        CScPart* part;
        CScBaseNote* from;
        CScBaseNote* to;
        unsigned char lineKind = 0;
        unsigned char side = 0;
    };
    std::vector<TiePair> m_ties;
    QSet<CScNoteHead*> m_tiedFrom; // heads a tie of m_ties starts at
    std::vector<SlurPair> m_slurs;
    std::vector<SlurPair> m_beams;
    // Part groups by part index, with their connection kind.
    struct Group
    {
        int firstPart;
        int lastPart;
        int symbol;
    };
    std::vector<Group> m_groups;
    QMap<int, int> m_multiRests; // first measure -> bar count
    // Measure repeats: (first staff of the part, staves) of the measure that starts repeating the bars before,
    // with how many bars a sign repeats.
    struct MeasureRepeat
    {
        int firstStaff;
        int staves;
        int measure;
        int bars;
    };
    std::vector<MeasureRepeat> m_measureRepeats;
    // Breaks a print element of the first part asks for: measure that starts the new system -> layout mark
    // kind of the column before it (1 system break, 2 page break).
    QMap<int, unsigned char> m_breaks;
    // New-system prints after the first measure, counted in every part: a layout the file wrote out in full
    // repeats each of its system breaks in every part.
    int m_nSystemBreaks = 0;
    QMap<int, int> m_widths; // measure -> width in tenths the file gives it; a later part's wins
    void ApplyMeasureWidths();
    // Stem directions the file gives (1 up, 2 down); a chord missing here takes the automatic one.
    QHash<CScStem*, unsigned char> m_stemDirs;
    // Chords the file rolls ("arpeggiate" on one of their notes): true when from the top down.
    QHash<CScStem*, bool> m_arpeggioChords;
    // Heads shown in the staff above (1) or below (2) the one their chord stands in.
    std::vector<std::pair<CScNoteHead*, unsigned char>> m_crossStaffHeads;
    std::vector<std::pair<CScRest*, unsigned char>> m_crossStaffRests;
    // Beamed notes and the lines the file joins them by to the note before, in the file's order.
    std::vector<std::pair<CScBaseNote*, int>> m_leftBeamLines;
    // Tuplets and the side the file places them on (1 above, 2 below).
    std::vector<std::pair<CScTuplet*, unsigned char>> m_tupletSides;
    // Chords the file marks as not rolled ("non-arpeggiate"): a bracket before each.
    QSet<CScStem*> m_nonArpeggioChords;
    std::function<bool(const QString&, QByteArray*)> m_readResource;
    // A picture the document names on a page ("credit-image"), placed in the page's holder bar.
    void PlaceCreditImage(const MxElement& image, CScPage* page);
    // The side the file gives each note mark (1 above, 2 below, 0 the layout's), applied once the bar's
    // voices and stems are known.
    QHash<CScNoteMarkMsg*, int> m_markSides;
    void ReadNoteMarks(const MxElement& element, CScBaseNote* note, CScBar* bar, int end);
    void PlaceNoteMarks(CScBar* bar);
    void SeparateVoices(CScBar* bar);
    void PlaceVoiceRests(CScBaseNote* first, CScBaseNote* second);
    QString m_workTitle;
    QString m_movementTitle;
    QString m_composer;
    QString m_writer;
    QString m_lyricist;
    // The lyricist's line at the head of the first page, set at the left margin once the page is laid out.
    QPointer<CScTextMsg> m_lyricistText;
    std::vector<const MxElement*> m_credits;
    void AddHeaderTexts();
    // The header's texts stacked from the top margin down, the first system moved down if they need room.
    void PlaceHeaderTexts();
    void PlaceLyricistAtMargin();
    std::vector<QPointer<CScTextMsg>> m_headerTexts;
    void PlaceCredits();
    // One run of a credit's words as a text of the page, at its own place.
    void PlaceCreditWords(const MxElement& words, const QString& runText, const QString& type, CScPage* page, CScBar* bar);
    // A file with credits set them clear of its first system, which stands the file's top system distance
    // below the top margin: the first system comes down that far when it stands higher.
    void KeepFirstSystemBelowCredits();
    // Each part's staves play on the channel the file gives it, else on the one the score's automatic
    // numbering gives it (drums on theirs); volume and pan where the file gives them.
    void AssignChannels();
    // Lyrics: read with their notes, placed once the chords stand where the layout puts them.
    struct PendingLyric
    {
        CScBaseNote* chord = nullptr;
        short verse = 0;
        QString text;
        bool goesOn = false; // begin or middle: a hyphen carries the word on to the next syllable
        QString face;
        short size = 0;
        unsigned char style = 0;
    };
    std::vector<PendingLyric> m_lyrics;
    QHash<QString, short> m_lyricNumbers; // a number that is no verse number, to the verse it stands for
    QString m_lyricFace;
    short m_nLyricSize = 0;
    // The document's word font: the score's text font, which its words without a font of their own take.
    QString m_wordFace;
    double m_fWordPoints = 0.0;
    void ReadLyrics(const MxElement& note, CScBaseNote* chord);
    // The syllables go in before the systems are laid out, so that the spacing gives them room; the hyphens
    // after it, halfway between the notes where they came to stand.
    void PlaceSyllables();
    void PlaceHyphens();
    void MarkGroups();
    // A part's own staves are joined by the symbol its part-symbol names (a brace where it names none).
    void MarkPartSymbols();
    // The parts' names are shown beside the systems where the file prints them.
    void ShowStaffNames();
    void MakeRoomForStaffNames();
    // Directions, bar lines and harmonies, made once the score has its bars.
    std::unique_ptr<MxMeasureSymbols> m_symbols;
    const MxElement* m_pSystemLayout = nullptr;
};

bool Importer::Prepare(const MxElement& root, QString* error)
{
    if (root.GetKind() != MxKind::kScorePartwise) {
        *error = QStringLiteral("the document is no score-partwise MusicXML");
        return false;
    }
    if (const MxElement* partList = root.GetChild(MxKind::kPartList))
        ReadPartList(*partList);
    int order = 0;
    for (const auto& child : root.GetChildren()) {
        if (child->GetKind() != MxKind::kPart)
            continue;
        PartShape shape;
        shape.part = child.get();
        // A part finds its score-part by id, else by order.
        const QString id = child->GetAttribute("id");
        for (size_t i = 0; i < m_scoreParts.size(); ++i) {
            if (m_scoreParts[i].id == id) {
                shape.scorePart = static_cast<int>(i);
                break;
            }
        }
        if (shape.scorePart < 0 && order < static_cast<int>(m_scoreParts.size()))
            shape.scorePart = order;
        ++order;
        for (int s = 0; s < kMaxStaves; ++s)
            shape.firstClef[s] = -1;
        for (const auto& measure : child->GetChildren()) {
            if (measure->GetKind() != MxKind::kMeasure)
                continue;
            // The staves start with the clefs of the first measure at its start; later ones are changes. A clef
            // read after notes that moved the cursor on is a change inside the measure, as the walk places it.
            const bool first = shape.measures == 0;
            ++shape.measures;
            long units = 0;
            for (const auto& item : measure->GetChildren()) {
                if (first) {
                    const int kind = item->GetKind();
                    if ((kind == MxKind::kNote && !item->HasChild(MxKind::kChord) && !item->HasChild(MxKind::kGrace)) ||
                        kind == MxKind::kForward)
                        units += item->FindInt(MxKind::kDuration, 0);
                    else if (kind == MxKind::kBackup)
                        units -= item->FindInt(MxKind::kDuration, 0);
                }
                if (item->GetKind() != MxKind::kAttributes)
                    continue;
                if (const MxElement* staves = item->GetChild(MxKind::kStaves))
                    shape.staves = std::max(shape.staves, BoundedInt(staves->GetTextLong(), 1, kMaxStaves));
                if (const MxElement* symbol = item->GetChild(MxKind::kPartSymbol); symbol && first)
                    shape.partSymbol = GroupSymbolOf(TextOf(symbol));
                for (const auto& clef : item->GetChildren()) {
                    if (clef->GetKind() != MxKind::kClef)
                        continue;
                    const int s = BoundedInt(clef->GetAttributeLong("number", 1) - 1, 0, kMaxStaves - 1);
                    const int type = ClefOfElement(*clef);
                    if (first && units <= 0 && shape.firstClef[s] < 0)
                        shape.firstClef[s] = type;
                    // A percussion clef is the file's own word that the part is a kit.
                    if (type == kPercussionClef && shape.scorePart >= 0)
                        m_scoreParts[static_cast<size_t>(shape.scorePart)].percussion = true;
                }
            }
        }
        m_nMeasures = std::max(m_nMeasures, shape.measures);
        m_shapes.push_back(shape);
    }
    // A document without parts is still a score: each part it lists (else a single one) gets its staff with
    // one empty bar, as a new score would, so that the user has somewhere to write.
    if (m_shapes.empty()) {
        const int listed = std::max<int>(1, static_cast<int>(m_scoreParts.size()));
        for (int i = 0; i < listed; ++i) {
            PartShape shape;
            shape.scorePart = i < static_cast<int>(m_scoreParts.size()) ? i : -1;
            for (int s = 0; s < kMaxStaves; ++s)
                shape.firstClef[s] = -1;
            m_shapes.push_back(shape);
        }
    }
    if (m_nMeasures > kMaxMeasures) {
        *error = QStringLiteral("the document has too many measures");
        return false;
    }
    int staves = 0;
    for (const PartShape& shape : m_shapes)
        staves += shape.staves;
    if (staves > kMaxScoreStaves) {
        *error = QStringLiteral("the document has too many staves");
        return false;
    }
    m_nMeasures = std::max(m_nMeasures, 1);
    if (const MxElement* defaults = root.GetChild(MxKind::kDefaults)) {
        ReadDefaults(*defaults);
        if (const MxElement* font = defaults->GetChild(MxKind::kLyricFont)) {
            m_lyricFace = font->GetAttribute("font-family").trimmed();
            m_nLyricSize = static_cast<short>(std::lround(FiniteSize(font->GetAttribute("font-size"))));
        }
        if (const MxElement* font = defaults->GetChild(MxKind::kWordFont)) {
            m_wordFace = font->GetAttribute("font-family").trimmed();
            m_fWordPoints = FiniteSize(font->GetAttribute("font-size"));
        }
    }
    ReadHeader(root);
    return true;
}

void Importer::ReadPartList(const MxElement& partList)
{
    struct OpenGroup
    {
        int number;
        int firstPart;
        int symbol;
    };
    std::vector<OpenGroup> open;
    for (const auto& child : partList.GetChildren()) {
        if (child->GetKind() == MxKind::kPartGroup) {
            const int number = child->GetAttributeInt("number", 0);
            const QString type = child->GetAttribute("type");
            if (number < 0)
                continue;
            if (type == QLatin1String("start")) {
                open.push_back({number, static_cast<int>(m_scoreParts.size()),
                                GroupSymbolOf(TextOf(child->GetChild(MxKind::kGroupSymbol)))});
            } else if (type == QLatin1String("stop")) {
                // The latest open group of that number closes; groups may nest and overlap.
                for (int i = static_cast<int>(open.size()) - 1; i >= 0; --i) {
                    if (open[i].number != number)
                        continue;
                    const int last = static_cast<int>(m_scoreParts.size()) - 1;
                    if (last >= open[i].firstPart)
                        m_groups.push_back({open[i].firstPart, last, open[i].symbol});
                    open.erase(open.begin() + i);
                    break;
                }
            }
            continue;
        }
        if (child->GetKind() != MxKind::kScorePart)
            continue;
        ScorePart part;
        part.id = child->GetAttribute("id");
        part.name = TextOf(child->GetChild(MxKind::kPartName));
        if (const MxElement* name = child->GetChild(MxKind::kPartName))
            part.nameShown = name->GetAttribute("print-object") != QLatin1String("no");
        part.abbreviation = TextOf(child->GetChild(MxKind::kPartAbbreviation));
        if (const MxElement* program = child->Find(MxKind::kMidiProgram))
            part.program = BoundedInt(program->GetTextLong(), 0, 128);
        if (const MxElement* channel = child->Find(MxKind::kMidiChannel)) {
            part.channel = BoundedInt(channel->GetTextLong(), 0, 16);
            part.percussion = part.channel == 10;
        }
        // A drum the file's MIDI instrument names by its key is the file's own word that the part is a kit.
        if (child->Find(MxKind::kMidiUnpitched))
            part.percussion = true;
        // The file's volume is a percentage of full, its pan an angle from -90 (left) to 90 (right); beyond
        // the sides (up to 180, from behind) it sounds as far to the side as the score can play.
        if (const MxElement* volume = child->Find(MxKind::kVolume))
            part.volume = static_cast<int>(std::lround(std::clamp(volume->GetTextFloat(), 0.0, 100.0) * 127.0 / 100.0));
        if (const MxElement* pan = child->Find(MxKind::kPan)) {
            part.pan = static_cast<int>(std::lround(std::clamp(pan->GetTextFloat(), -90.0, 90.0) * 64.0 / 90.0));
            part.pan = std::clamp(part.pan, -64, 63);
            part.hasPan = true;
        }
        bool first = true;
        for (const auto& instrument : child->GetChildren()) {
            if (instrument->GetKind() != MxKind::kScoreInstrument)
                continue;
            const QString name = TextOf(instrument->GetChild(MxKind::kInstrumentName));
            if (first)
                part.instrumentName = name;
            else
                part.furtherInstruments.insert(instrument->GetAttribute("id"), name);
            first = false;
        }
        m_scoreParts.push_back(part);
    }
}

void Importer::ReadDefaults(const MxElement& defaults)
{
    // The values a document leaves out: 7 mm per 40 tenths, a page of 227 x 315 mm with 17 mm margins, systems
    // 100 tenths below the top margin and 150 tenths apart.
    double mm = 7.0;
    double tenths = 40.0;
    if (const MxElement* millimeters = defaults.Find(MxKind::kMillimeters))
        mm = millimeters->GetTextFloat();
    if (const MxElement* tenthsElement = defaults.Find(MxKind::kTenths))
        tenths = static_cast<int>(tenthsElement->GetTextFloat());
    if (tenths <= 0.0 || tenths > 100000.0)
        tenths = 40.0;
    if (mm <= 0.0 || mm > 1000.0)
        mm = 7.0;
    m_fMMPerTenth = mm / tenths;
    m_fStaffSizeMM = StaffSizeFromScaling(mm, tenths);
    m_headSize.SetPrintStaffSize(static_cast<float>(m_fStaffSizeMM));

    auto toMM = [this](const MxElement* element, double defaultMM) {
        if (!element)
            return static_cast<int>(defaultMM);
        // Rounded: the tenths a whole millimetre is written in seldom come back to exactly that millimetre.
        const double value = element->GetTextFloat() * m_fMMPerTenth;
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 2000.0)));
    };
    const MxElement* page = defaults.GetChild(MxKind::kPageLayout);
    const int heightMM = toMM(page ? page->GetChild(MxKind::kPageHeight) : nullptr, 315);
    const int widthMM = toMM(page ? page->GetChild(MxKind::kPageWidth) : nullptr, 227);
    if (widthMM >= 50 && heightMM >= 50) {
        m_headSize.SetPaperKind(CScScoreHeadSize::kPaperKindCustom);
        m_headSize.SetPrintPaperWidth(widthMM);
        m_headSize.SetPrintPaperHeight(heightMM);
        m_bPageSet = true;
    }
    const MxElement* margins = page ? page->GetChild(MxKind::kPageMargins) : nullptr;
    auto margin = [&](int kind) {
        const MxElement* element = margins ? margins->GetChild(kind) : nullptr;
        return std::min(toMM(element, 17), std::min(widthMM, heightMM) / 3);
    };
    m_headSize.SetPrintPaperMarginL(margin(MxKind::kLeftMargin));
    m_headSize.SetPrintPaperMarginR(margin(MxKind::kRightMargin));
    m_headSize.SetPrintPaperMarginT(margin(MxKind::kTopMargin));
    m_headSize.SetPrintPaperMarginB(margin(MxKind::kBottomMargin));
    // The document's own system distances reach the size settings.
    const MxElement* system = defaults.GetChild(MxKind::kSystemLayout);
    m_pSystemLayout = system;
    m_headSize.SetSystemFirstTopGapMM(static_cast<unsigned short>(
        toMM(system ? system->GetChild(MxKind::kTopSystemDistance) : nullptr, 100 * m_fMMPerTenth)));
    m_headSize.SetSystemSecondTopGapMM(static_cast<unsigned short>(
        toMM(system ? system->GetChild(MxKind::kSystemDistance) : nullptr, 150 * m_fMMPerTenth)));
    // The staff distance of the defaults between the parts' first staves and the staves above them (staff
    // 1) and between the further staves of a part; a layout without a number is that of every staff. Where
    // the file gives none, the staves keep the room a new score gives them.
    m_fStaffDistance = m_fStaffDistance2 = -1.0;
    for (const auto& child : defaults.GetChildren()) {
        if (child->GetKind() != MxKind::kStaffLayout)
            continue;
        const MxElement* distance = child->GetChild(MxKind::kStaffDistance);
        if (!distance)
            continue;
        const double mm = std::clamp(distance->GetTextFloat() * m_fMMPerTenth, 0.0, 500.0);
        const int number = child->GetAttributeInt("number", 0);
        if (number <= 1)
            m_fStaffDistance = mm;
        if (number != 1)
            m_fStaffDistance2 = mm;
    }
}

void Importer::ApplyStaffDistances()
{
    if (m_fStaffSizeMM <= 0.0)
        return;
    // The layout stacks the staves of a system where they stand in it: each staff goes that far below the
    // bottom line of the visible staff above it.
    std::vector<int> gaps(static_cast<size_t>(m_pScore->GetStaffCount()), -1);
    for (size_t part = 0; part < m_firstStaffOfPart.size(); ++part) {
        const int staff = m_firstStaffOfPart[part];
        const int end =
            part + 1 < m_firstStaffOfPart.size() ? m_firstStaffOfPart[part + 1] : m_pScore->GetStaffCount();
        for (int s = std::max(staff, 1); s < end && s < static_cast<int>(gaps.size()); ++s) {
            const double mm = s == staff ? m_fStaffDistance : m_fStaffDistance2;
            if (mm >= 0.0)
                gaps[s] = m_pScore->ConvertMMToUnits(mm);
        }
    }
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        CScPage* page = m_pScore->GetPage(p);
        if (!page)
            continue;
        for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            // A staff the file gives no distance for keeps its own room and follows the staff above it.
            CScSystemStaff* above = nullptr;
            int shift = 0;
            for (int s = 0; s < system->GetSystemStaffCount(); ++s) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(s);
                if (!systemStaff)
                    continue;
                const int was = systemStaff->GetPosY();
                if (!systemStaff->IsVisible()) {
                    systemStaff->SetPosY(was + shift);
                    continue;
                }
                if (above && s < static_cast<int>(gaps.size()) && gaps[s] >= 0)
                    systemStaff->SetPosY(above->GetPosY() + above->GetStaffHeight() + gaps[s]);
                else
                    systemStaff->SetPosY(was + shift);
                shift = systemStaff->GetPosY() - was;
                above = systemStaff;
            }
        }
        page->ArrangeSystemsVertically();
    }
}

void Importer::ReadHeader(const MxElement& root)
{
    struct Collector : MxVisitor
    {
        Importer* importer;
        void Enter(const MxElement& element) override
        {
            switch (element.GetKind()) {
            case MxKind::kWorkTitle:
                importer->m_workTitle = element.GetText();
                break;
            case MxKind::kMovementTitle:
                importer->m_movementTitle = element.GetText();
                break;
            case MxKind::kCreator:
                if (element.GetAttribute("type") == QLatin1String("composer"))
                    importer->m_composer = element.GetText();
                else if (element.GetAttribute("type") == QLatin1String("writer"))
                    importer->m_writer = element.GetText();
                else if (element.GetAttribute("type") == QLatin1String("lyricist"))
                    importer->m_lyricist = element.GetText();
                break;
            case MxKind::kRights:
                importer->m_headInfo.SetCopyright(element.GetText());
                break;
            case MxKind::kCredit:
                importer->m_credits.push_back(&element);
                break;
            default:
                break;
            }
        }
    } collector;
    collector.importer = this;
    // Only the header's own elements: a part's measures hold none of them.
    for (const auto& child : root.GetChildren()) {
        if (child->GetKind() != MxKind::kPart)
            MxBrowse(*child, collector);
    }
    m_headInfo.SetTitle(m_workTitle.isEmpty() ? m_movementTitle : m_workTitle);
    m_headInfo.SetComposer(m_composer);
    m_headInfo.SetWriter(m_writer);
    // The score's information keeps the lyricist in its part-score name field, as a new score's does.
    m_headInfo.SetPartScoreName(m_lyricist.trimmed());
}

void Importer::AddHeaderTexts()
{
    // Credits, where the document has them, are its header: then they alone become texts.
    if (!m_credits.empty())
        return;
    CScStaff* staff = m_pScore->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    CScScoreHeadFont* fonts = m_pScore->GetHeadFont();
    auto fontOf = [](CMFont* font) {
        CMTE_FontInfo info;
        if (font) {
            info.faceName = font->GetFaceName();
            info.nSize = static_cast<short>(font->GetSize());
        }
        return info;
    };
    // In the order they stand from the top of the page: PlaceHeaderTexts places them once the systems are
    // laid out.
    const struct
    {
        const QString& text;
        CMFont* font;
        int kind;
    } texts[] = {
        {m_workTitle, fonts ? fonts->GetFontSubTitle() : nullptr, CScTextMsg::kKindTitle},
        {m_movementTitle, fonts ? fonts->GetFontSubTitle() : nullptr, CScTextMsg::kKindSubTitle},
        {m_composer, fonts ? fonts->GetFontComposer() : nullptr, CScTextMsg::kKindComposer},
        {m_writer, fonts ? fonts->GetFontComposer() : nullptr, 9},
    };
    for (const auto& t : texts) {
        if (t.text.isEmpty())
            continue;
        if (CScTextMsg* text = CScTextMsg::MakeTextMsg(column, t.text.split(QLatin1Char('\n')),
                                                       fontOf(t.font), static_cast<unsigned char>(t.kind)))
            m_headerTexts.emplace_back(text);
    }
    // The lyricist in the composer's style on the composer's line, as a common text that keeps its place.
    if (const QString lyricist = m_lyricist.trimmed(); !lyricist.isEmpty()) {
        if (CScTextMsg* text = CScTextMsg::MakeTextMsg(column, QStringList{lyricist},
                                                       fontOf(fonts ? fonts->GetFontComposer() : nullptr),
                                                       CScTextMsg::kKindCommon)) {
            m_headerTexts.emplace_back(text);
            m_lyricistText = text;
        }
    }
    if (!m_movementTitle.isEmpty())
        m_pScore->GetHeadInfo()->SetTitle(m_movementTitle);
}

void Importer::PlaceHeaderTexts()
{
    const auto [bar, systemStaff, page] = FirstBarPlaceOf(m_pScore);
    if (!page || m_headerTexts.empty())
        return;
    // Title and subtitle one under the other, composer and lyricist side by side under them, a line space
    // apart; then two staff heights of room to the first staff's top line, clear of notes above it.
    const int lineSpace = systemStaff->GetStaffHeightPt();
    int y = page->GetTopMargin();
    int lineBottom = y;
    std::vector<std::pair<CScTextMsg*, int>> tops;
    for (const QPointer<CScTextMsg>& text : m_headerTexts) {
        if (!text)
            continue;
        const int height = text->GetFrameRect().Height();
        const bool sideBySide =
            text->GetKind() != CScTextMsg::kKindTitle && text->GetKind() != CScTextMsg::kKindSubTitle;
        if (!sideBySide) {
            tops.emplace_back(text, y);
            y += height + lineSpace;
            lineBottom = y;
        } else {
            tops.emplace_back(text, lineBottom);
            y = std::max(y, lineBottom + height + lineSpace);
        }
    }
    CScPage::PlaceHeaderTextsAbove(bar, tops, y);
}

void Importer::PlaceLyricistAtMargin()
{
    // Once the first system stands after its staff names: the lyricist keeps to the page's left margin, not
    // to where the first bar began before the names made room.
    const FirstBarPlace place = FirstBarPlaceOf(m_pScore);
    CScBar* bar = place.bar;
    CScPage* page = place.page;
    if (m_lyricistText && page)
        m_lyricistText->SetPosX(page->GetLeftMargin() - CScPage::GetBarOriginOnPage(bar).x());
}

void Importer::AssignChannels()
{
    m_pScore->SetAutoChannels(1);
    m_pScore->ResetAutoChannels();
    CScPartList* parts = m_pScore->GetPartList();
    for (size_t p = 0; p < m_shapes.size(); ++p) {
        auto* part = qobject_cast<CScPart*>(parts->GetSubObjectAt(static_cast<int>(p)));
        const ScorePart* scorePart = m_shapes[p].scorePart >= 0 ? &m_scoreParts[m_shapes[p].scorePart] : nullptr;
        if (!part || !scorePart)
            continue;
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            if (scorePart->channel > 0)
                staff->SetStaffChannelNo(static_cast<unsigned char>(scorePart->channel - 1), false);
            if (scorePart->volume >= 0)
                staff->SetVolume(scorePart->volume);
            if (scorePart->hasPan)
                staff->SetPan(scorePart->pan);
        }
    }
}

void Importer::PlaceCredits()
{
    for (size_t i = 0; i < m_credits.size(); ++i) {
        const MxElement& credit = *m_credits[i];
        const int pageNumber = BoundedInt(credit.GetAttributeLong("page", 0), 0, 100000);
        CScPage* page = m_pScore->GetPage(pageNumber >= 1 ? pageNumber - 1 : 0);
        const MxElement* words = credit.GetChild(MxKind::kCreditWords);
        if (page && !words) {
            if (const MxElement* image = credit.GetChild(MxKind::kCreditImage))
                PlaceCreditImage(*image, page);
        }
        if (!page || !words)
            continue;
        // Credits stand on the page, outside the systems of bars: in the holder bar of its auxiliary system.
        CScBar* bar = page->GetAuxiSystemFirstBar();
        if (!bar)
            continue;
        const QString type = TextOf(credit.GetChild(MxKind::kCreditType));
        // A credit may write its words in several runs: a run without a place of its own goes on after the
        // one before, in that one's text; a run placed by itself is a text of its own.
        std::vector<std::pair<const MxElement*, QString>> runs;
        for (const auto& child : credit.GetChildren()) {
            if (child->GetKind() != MxKind::kCreditWords)
                continue;
            if (runs.empty() || child->HasAttribute("default-x") || child->HasAttribute("default-y"))
                runs.emplace_back(child.get(), child->GetText());
            else
                runs.back().second += child->GetText();
        }
        for (const auto& [run, runText] : runs)
            PlaceCreditWords(*run, runText.trimmed(), type, page, bar);
    }
}

void Importer::PlaceCreditWords(const MxElement& words, const QString& runText, const QString& type, CScPage* page,
                                CScBar* bar)
{
    CScScoreHeadFont* fonts = m_pScore->GetHeadFont();
    const QString text = runText.isEmpty() ? QStringLiteral(" ") : runText;
    CMTE_FontInfo font;
    if (CMFont* textFont = fonts ? fonts->GetFontText() : nullptr) {
        font.faceName = textFont->GetFaceName();
        font.nSize = static_cast<short>(textFont->GetSize());
    }
    const QString family = words.GetAttribute("font-family");
    if (!family.isEmpty())
        font.faceName = family;
    // A fraction of a point is kept: a size written to the hundredth is a whole model size.
    const double size = words.GetAttribute("font-size").toDouble();
    if (m_fStaffSizeMM > 0.0 && std::isfinite(size)) {
        const int scaled = static_cast<int>(std::clamp(size * 8.54 / m_fStaffSizeMM + 1e-6, 0.0, 1000.0));
        if (scaled >= 1)
            font.nSize = static_cast<short>(scaled);
    }
    const QString style = words.GetAttribute("font-style");
    font.nStyle = style == QLatin1String("bold") ? 1 : style == QLatin1String("italic") ? 2 : style == QLatin1String("underline") ? 4 : 0;
    // The weight, the slant and the underline are separate attributes, so a bold italic credit is both.
    if (words.GetAttribute("font-weight") == QLatin1String("bold"))
        font.nStyle |= 1;
    if (words.GetAttribute("underline").toInt() > 0)
        font.nStyle |= 4;
    const int kind = type == QLatin1String("title")      ? 3
                     : type == QLatin1String("subtitle") ? 4
                     : type == QLatin1String("composer") ? 7
                     : type == QLatin1String("lyricist") ? 9
                                                         : 0;
    CScTextMsg* message = CScTextMsg::MakeTextMsg(bar, text.split(QLatin1Char('\n')), font, static_cast<unsigned char>(kind));
    if (!message)
        return;
    const double tenths = m_fMMPerTenth;
    // The point's fraction is kept and the units rounded, not cut: a credit this program wrote reads back at
    // its place, where dropping both moved it at every reading.
    const double unitsPerMM = m_pScore->ConvertMMToUnits(1000.0) / 1000.0;
    auto pointUnits = [&](const char* name) {
        const double value = words.GetAttribute(name).toDouble();
        return static_cast<int>(std::lround(std::clamp(std::isfinite(value) ? value : 0.0, -100000.0, 100000.0) * tenths * unitsPerMM));
    };
    const int x0 = pointUnits("default-x");
    const int y0 = pointUnits("default-y");
    // The frame keeps room beyond the letters: the file's point is set against the lines themselves.
    const int height = static_cast<short>(message->GetHeight());
    int baseline = 0;
    int lines = 0;
    int width = 0;
    if (!message->MeasureLines(&baseline, &lines, &width)) {
        lines = baseline = height;
        width = message->GetWidth();
    }
    const QString halign = words.GetAttribute("halign");
    const QString justify = words.GetAttribute("justify");
    int x = x0;
    if (halign == QLatin1String("center") || justify == QLatin1String("center"))
        x = x0 - width / 2;
    else if (halign == QLatin1String("right") || justify == QLatin1String("right"))
        x = x0 - width;
    // Every page has its own left edge: the file's point is never mirrored, whatever the page.
    // The file's point counts up from the page's bottom edge. A text hangs down from its position, the
    // top of its frame, where its first line starts: valign says which part of the lines stands at the
    // point (the baseline of the first one unless it says otherwise). The export writes that top back.
    const int point = page->GetHeight() - y0;
    const QString valign = words.GetAttribute("valign");
    int y = point;
    if (valign == QLatin1String("bottom"))
        y = point - lines;
    else if (valign == QLatin1String("middle"))
        y = point - lines / 2;
    else if (valign != QLatin1String("top"))
        y = point - baseline;
    message->SetOffsetPoint(x, y);
}

void Importer::KeepFirstSystemBelowCredits()
{
    const double distance = m_symbols ? m_symbols->GetFirstTopSystemDistance() : -1.0;
    CScStaff* staff = m_pScore->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    CScPage* page = system ? system->GetPage() : nullptr;
    if (m_credits.empty() || distance < 0.0 || !page)
        return;
    const int wanted = page->GetTopMargin() + m_pScore->ConvertMMToUnits(distance);
    const int topLine = CScPage::GetBarOriginOnPage(bar).y() - systemStaff->GetStaffHeight();
    if (topLine >= wanted)
        return;
    system->SetPosY(system->GetPosY() + wanted - topLine);
    m_pScore->FitPagesFrom(system, true, -1, true, true, true);
}

void Importer::PlaceCreditImage(const MxElement& element, CScPage* page)
{
    QByteArray bytes;
    CScBar* bar = page->GetAuxiSystemFirstBar();
    // A picture that cannot be read, or does not decode, leaves nothing behind.
    if (!bar || !m_readResource || !m_readResource(element.GetAttribute("source"), &bytes))
        return;
    auto* image = qobject_cast<CScImageMsg*>(CreateScObject(&CScImageMsg::staticMetaObject, bar));
    if (!image)
        return;
    if (!image->LoadImageBytes(bytes)) {
        delete image;
        return;
    }
    auto units = [this](long tenths) {
        return m_pScore->ConvertMMToUnits(std::clamp(tenths, -100000L, 100000L) * m_fMMPerTenth);
    };
    // Only one side given scales the other in proportion.
    const long tenthsWide = element.GetAttributeLong("width", 0);
    const long tenthsHigh = element.GetAttributeLong("height", 0);
    const double ratio = image->GetWidth() > 0 ? double(image->GetHeight()) / image->GetWidth() : 1.0;
    int width = image->GetWidth();
    int height = image->GetHeight();
    if (tenthsWide > 0 && tenthsHigh > 0) {
        width = units(tenthsWide);
        height = units(tenthsHigh);
    } else if (tenthsWide > 0) {
        width = units(tenthsWide);
        height = static_cast<int>(width * ratio);
    } else if (tenthsHigh > 0) {
        height = units(tenthsHigh);
        width = ratio > 0.0 ? static_cast<int>(height / ratio) : height;
    }
    image->SetWidth(static_cast<short>(std::clamp(width, 1, 32767)));
    image->SetHeight(static_cast<short>(std::clamp(height, 1, 32767)));
    int x = units(element.GetAttributeLong("default-x", 0));
    const QString halign = element.GetAttribute("halign");
    if (halign == QLatin1String("center"))
        x -= image->GetWidth() / 2;
    else if (halign == QLatin1String("right"))
        x -= image->GetWidth();
    // Counted up from the page's bottom edge; by default the picture stands on that point.
    int y = page->GetHeight() - units(element.GetAttributeLong("default-y", 0));
    const QString valign = element.GetAttribute("valign");
    if (valign == QLatin1String("middle"))
        y -= image->GetHeight() / 2;
    else if (valign != QLatin1String("top"))
        y -= image->GetHeight();
    image->SetOffsetPoint(x, y);
    bar->AddSubObject(image);
}

void Importer::ShowStaffNames()
{
    // The names stand beside the systems as a new score shows them, unless the file prints none of them.
    const bool printed = std::any_of(m_scoreParts.begin(), m_scoreParts.end(), [](const ScorePart& part) {
        return part.nameShown && !part.name.trimmed().isEmpty();
    });
    if (!printed)
        return;
    m_pScore->PrepareStaffNames();
}

void Importer::MarkPartSymbols()
{
    CScPartList* parts = m_pScore->GetPartList();
    for (size_t p = 0; p < m_shapes.size() && p < m_firstStaffOfPart.size(); ++p) {
        CScPart* part = parts->GetPartAt(static_cast<int>(p));
        const int symbol = m_shapes[p].partSymbol;
        if (!part || part->GetStaffCount() < 2 || symbol <= 0)
            continue;
        const int first = m_firstStaffOfPart[p];
        const int last = first + part->GetStaffCount() - 1;
        // A group of the part list that joins these staves with the same symbol says it already; the bar
        // lines run through the part's staves unless a group joins them with others.
        bool symbolSet = false;
        bool barLinesSet = false;
        for (int s = first; s <= last; ++s) {
            if (CScStaff* staff = m_pScore->GetStaffAt(s)) {
                symbolSet = symbolSet || staff->GetStaffConnection(symbol) != 0;
                barLinesSet = barLinesSet || staff->GetStaffConnection(0) != 0;
            }
        }
        for (int s = first; s <= last; ++s) {
            CScStaff* staff = m_pScore->GetStaffAt(s);
            if (!staff)
                continue;
            const int mark = s == first ? 1 : s == last ? 3 : 2;
            if (!symbolSet)
                staff->SetStaffConnection(symbol, mark);
            if (!barLinesSet)
                staff->SetStaffConnection(0, mark);
        }
    }
}

void Importer::MarkGroups()
{
    for (const Group& group : m_groups) {
        if (group.firstPart >= static_cast<int>(m_firstStaffOfPart.size()) ||
            group.lastPart >= static_cast<int>(m_firstStaffOfPart.size()))
            continue;
        const int first = m_firstStaffOfPart[group.firstPart];
        CScPart* lastPart = m_pScore->GetPartList()->GetPartAt(group.lastPart);
        if (!lastPart)
            continue;
        const int last = m_firstStaffOfPart[group.lastPart] + lastPart->GetStaffCount() - 1;
        for (int s = first; s <= last; ++s) {
            CScStaff* staff = m_pScore->GetStaffAt(s);
            if (!staff)
                continue;
            const int mark = s == first ? 1 : s == last ? 3 : 2;
            if (group.symbol > 0)
                staff->SetStaffConnection(group.symbol, mark);
            staff->SetStaffConnection(0, mark);
        }
    }
}

int Importer::Ticks(long duration, int divisions) const
{
    const long long ticks = static_cast<long long>(duration) * m_nQuarter / std::max(divisions, 1);
    return static_cast<int>(std::clamp<long long>(ticks, 0, kMaxDurationQuarters * m_nQuarter));
}

int Importer::TicksAt(const PartState& state) const
{
    const long long divisions = std::max(state.divisions, 1);
    const long long ticks = (state.units * m_nQuarter * 2 + divisions) / (2 * divisions);
    return static_cast<int>(std::clamp<long long>(ticks, 0, kMaxDurationQuarters * m_nQuarter));
}

// Arranges an imported bar as its layout does; true when an object of it got another time or offset.
bool ArrangeImportedBar(CScBar* bar)
{
    QHash<CScObject*, QPair<int, int>> before;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        before.insert(sub, qMakePair(sub->GetTimePosition(), int(sub->GetTimeSliceOffsetX())));
    ArrangeBarObjects(bar);
    int count = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject(), ++count) {
        auto it = before.constFind(sub);
        if (it == before.constEnd() ||
            it.value() != qMakePair(sub->GetTimePosition(), int(sub->GetTimeSliceOffsetX())))
            return true;
    }
    return count != before.size();
}

void Importer::Build()
{
    // The parts with their staves, then the pages with one system; the bars are filled after.
    CScScore prepared;
    CScPartList* preparedParts = prepared.GetPartList();
    for (size_t p = 0; p < m_shapes.size(); ++p) {
        PartShape& shape = m_shapes[p];
        CScPart* part = preparedParts->AddPart();
        if (!part)
            continue;
        const ScorePart* scorePart = shape.scorePart >= 0 ? &m_scoreParts[shape.scorePart] : nullptr;
        part->SetPartName(scorePart ? scorePart->name : QString());
        part->SetAbbrevName(scorePart ? scorePart->abbreviation : QString());
        for (int s = 1; s < shape.staves; ++s)
            part->AddStaff();
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            if (shape.firstClef[s] >= 0)
                part->GetStaffAt(s)->SetClefTypeNewScore(static_cast<unsigned char>(shape.firstClef[s]));
            else if (s == 1)
                part->GetStaffAt(s)->SetClefTypeNewScore(2);
        }
    }
    if (!m_bPageSet)
        m_headSize.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    m_headSize.UpdatePageSize();
    m_pScore->InitializeScore(preparedParts, &m_headInfo, &m_headSize, false, m_nMeasures);
    // The file's lyric font is the score's own, which the syllables entered later take and the export writes.
    if (CScScoreHeadFont* fonts = m_pScore->GetHeadFont();
        fonts && (!m_lyricFace.isEmpty() || m_nLyricSize > 0)) {
        const CMFont* current = fonts->GetFontLyric();
        fonts->SetFontLyric(CMFont(m_lyricFace.isEmpty() ? current->GetFaceName() : CMString(m_lyricFace),
                                   m_nLyricSize > 0 ? m_nLyricSize : current->GetSize(),
                                   current->GetStyle()));
    }
    // The word font's points are a size of the score's own at the file's staff size, as a word's own font is.
    if (CScScoreHeadFont* fonts = m_pScore->GetHeadFont(); fonts && fonts->GetFontText()) {
        const CMFont* current = fonts->GetFontText();
        const int size = m_fWordPoints > 0.0 && m_fStaffSizeMM > 0.0
                             ? static_cast<int>(std::min(m_fWordPoints * 8.54 / m_fStaffSizeMM + 1e-6, 1000.0))
                             : 0;
        if (!m_wordFace.isEmpty() || size >= 1)
            fonts->SetFontText(CMFont(m_wordFace.isEmpty() ? current->GetFaceName() : CMString(m_wordFace),
                                      size >= 1 ? size : current->GetSize(), current->GetStyle()));
    }
    m_nQuarter = std::max(1, m_pScore->GetQuarterTicks());
    m_symbols = std::make_unique<MxMeasureSymbols>(m_pScore);
    m_symbols->SetScaling(m_fMMPerTenth, m_fStaffSizeMM);
    m_symbols->SetResourceReader(m_readResource);
    if (m_pSystemLayout)
        m_symbols->ReadSystemLayout(*m_pSystemLayout);

    // Every part gets an instrument: the one its MIDI program names, else the one its name names, else the
    // piano.
    CScPartList* parts = m_pScore->GetPartList();
    ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    int staffBase = 0;
    for (size_t p = 0; p < m_shapes.size(); ++p) {
        auto* part = qobject_cast<CScPart*>(parts->GetSubObjectAt(static_cast<int>(p)));
        if (!part)
            continue;
        const ScorePart* scorePart = m_shapes[p].scorePart >= 0 ? &m_scoreParts[m_shapes[p].scorePart] : nullptr;
        const ScInstrumentDef* instrument = nullptr;
        if (catalogue && scorePart) {
            if (scorePart->program > 0)
                instrument = catalogue->GetPresetInstrument(scorePart->program - 1);
            if (!instrument) {
                const int index =
                    FindInstrumentOfNames(scorePart->name, scorePart->instrumentName, scorePart->percussion);
                if (index >= 0)
                    instrument = catalogue->GetInstrument(index);
            }
        }
        // Nothing in the document names a sound the catalogue knows: the part plays the piano's, but is not
        // the piano.
        const bool playsFallback = !instrument;
        if (!instrument && catalogue)
            instrument = catalogue->GetPresetInstrument(0);
        if (instrument) {
            part->SetSynthSound(instrument);
            // The document says how its part is written: its transpose elements, not the instrument's
            // usual transposition, set that.
            part->SetPartTranspose(0);
            part->SetPartDiat(0);
        }
        else
            part->SetProgramNo(static_cast<short>(scorePart && scorePart->program > 0 ? scorePart->program - 1 : 0));
        // The instrument names the part after itself; the document's names win. A part the part list leaves
        // out is named nothing: named after the piano it falls back to, it would be written as a part named
        // so and read back as the piano.
        part->SetPartName(scorePart ? scorePart->name : QString());
        part->SetAbbrevName(scorePart ? scorePart->abbreviation : QString());
        // Like a recognised part, the part is known by its catalogue row and shows its name on its first staff:
        // the mixer and the instrument dialogs read them there.
        CMString catalogueName =
            CatalogueNameOf(scorePart, playsFallback ? nullptr : instrument, part->GetProgramNo(), catalogue);
        // A part no catalogue row names keeps its own name, which no row can be mistaken for; left empty it
        // would read as the piano everywhere an empty instrument name means the piano.
        if (catalogueName.isEmpty() && scorePart && catalogue) {
            const QString own = scorePart->name.trimmed();
            if (!own.isEmpty() && catalogue->GetCataloguePatchID(own) < 0)
                catalogueName = CMString(own);
        }
        part->SetInstrumentName(catalogueName);
        CScStaff* firstStaff = part->GetStaffCount() > 0 ? part->GetStaffAt(0) : nullptr;
        if (firstStaff && scorePart && !scorePart->name.trimmed().isEmpty() && firstStaff->GetStaffNameCount() == 0)
            firstStaff->AddStaffName(CMString(scorePart->name.trimmed()), CMString(), CMString(), CMString(), 2, 0,
                                     CMString(scorePart->abbreviation.trimmed()), 0);
        m_firstStaffOfPart.push_back(staffBase);
        staffBase += part->GetStaffCount();
    }
    m_staffChanges.resize(staffBase);
    m_partTimes.assign(m_shapes.size(), QMap<int, Meter>());
    MarkGroups();
    MarkPartSymbols();
    AddHeaderTexts();

    for (size_t p = 0; p < m_shapes.size(); ++p) {
        ReadPart(m_shapes[p], static_cast<int>(p));
        if (m_progress)
            m_progress(static_cast<int>(p) + 1, static_cast<int>(m_shapes.size()));
        const ScorePart* scorePart = m_shapes[p].scorePart >= 0 ? &m_scoreParts[m_shapes[p].scorePart] : nullptr;
        if (scorePart && scorePart->percussion)
            m_drumParts.insert(static_cast<int>(p));
    }
    AddInstrumentRanges();
    for (int p : m_drumParts) {
        if (auto* part = qobject_cast<CScPart*>(parts->GetSubObjectAt(p))) {
            part->SetProgramNo(-1);
            // A kit plays none of the pitched rows its name may have matched.
            part->SetInstrumentName(CMString());
        }
    }
    AssignChannels();
    ApplyStaffChanges();
    ApplyStaffLines();
    // Part ids are the numbers system staves and the staff dialogs find staves by: every read part has one.
    m_pScore->AssignMissingPartIDs();
    m_pScore->RepairSystemStaffNumbers();
    // Multi-bar rests cover their bars; one never runs past the last bar.
    CScGuideStaff* columns = m_pScore->GetPartList()->GetGuideStaff();
    for (auto it = m_multiRests.begin(); it != m_multiRests.end(); ++it) {
        const int count = std::min(it.value(), columns->GetGuideBarCount() - it.key());
        if (count > 1)
            m_pScore->GetPartList()->MakeLongRest(columns->GetGuideBarAt(it.key()), count, false, false);
    }

    // A measure repeat runs from its start to the next stop or start: each run of its length gets a sign in
    // every staff of the part, which empties those bars and plays them as repeats.
    for (const MeasureRepeat& repeat : m_measureRepeats) {
        for (int s = repeat.firstStaff; s < repeat.firstStaff + repeat.staves && s < m_pScore->GetStaffCount(); ++s) {
            CScStaff* staff = m_pScore->GetStaffAt(s);
            CScBar* bar = staff ? staff->GetBarAt(repeat.measure) : nullptr;
            CScRepeatMsg sign;
            sign.SetKind(static_cast<short>(repeat.bars == 2 ? 1 : 0));
            if (bar && sign.CanPlaceInBar(bar))
                CScRepeatMsg::SetRepeatMsgInBar(bar, &sign, true);
        }
    }

    // Layout: every bar's content, then the systems over the pages once, from the first.
    QSet<CScGuideBar*> rearranged;
    for (int s = 0; s < m_pScore->GetStaffCount(); ++s) {
        CScStaff* staff = m_pScore->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            bar->SortNotesByTime();
            // A head takes its staff place from the clef changes left of it: each clef stands where the bar's
            // arrangement below puts it (between its notes, or at the bar's end) before the heads are placed.
            QVector<CScObject*> clefs;
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kClef))
                    clefs.append(sub);
            }
            for (CScObject* clef : clefs)
                PlaceBarClef(clef);
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* chord = qobject_cast<CScStem*>(sub)) {
                    for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                        if (CScNoteHead* head = chord->GetNoteHead(h))
                            head->UpdatePosY(true, false, false);
                    }
                    // The file lists a chord's notes in its own order, mostly from the bottom: the chord keeps
                    // its heads from the top, which its stem, its head offsets and "Top Note" read.
                    chord->RemoveAllSubObjects();
                    chord->ArrangeNoteHeads(true);
                    // A new chord has no stem yet: the direction the file gives is laid out, not kept (a
                    // head on the bottom line already looked up-stemmed and kept a stem of no length).
                    chord->UpdateStemDirection(m_stemDirs.value(chord, 0), true);
                    chord->ArrangeVarieties();
                }
            }
            SeparateVoices(bar);
            PlaceNoteMarks(bar);
            // The file gives pitches, not staff steps: the heads show the accidentals their pitches need
            // against the key and the notes before them, whatever layout the import runs in.
            ShowAccidentalsOfStoredKeys(bar);
            // With the heads, accidentals and stems in place: grace notes move before their chord, clefs
            // between their notes or to the bar's end, and colliding voices aside, as an edited bar has them.
            if (ArrangeImportedBar(bar)) {
                if (CScGuideBar* column = bar->GetSuperGuideBar())
                    rearranged.insert(column);
            }
        }
    }
    // The columns were spaced while their bars were filled: those whose objects the arrangement moved are
    // spaced again, so that grace notes and shifted chords get their room. The others keep their spacing.
    for (CScGuideBar* column : rearranged) {
        column->SetResetSpaceState(true);
        column->RecalcSpacing();
    }
    PlaceSyllables();
    ShowStaffNames();
}

void Importer::FinishImport()
{
    CScGuideStaff* columns = m_pScore->GetPartList()->GetGuideStaff();
    // The breaks the file asks for end the system (or page) at the bar before them; the re-flow keeps them.
    for (auto it = m_breaks.begin(); it != m_breaks.end(); ++it) {
        if (CScGuideBar* column = columns->GetGuideBarAt(it.key() - 1))
            column->SetLayoutMarkKind(it.value());
    }
    // A file whose every part breaks its systems at the same bars gives its own systems: each keeps the bars
    // up to its next break, where the fill by width may take fewer and leave a bar alone before the break.
    // Other files are filled by width.
    const int fileSystemBreaks =
        static_cast<int>(std::count(m_breaks.begin(), m_breaks.end(), static_cast<unsigned char>(1)));
    const bool keepFileSystems =
        fileSystemBreaks > 0 && m_nSystemBreaks == fileSystemBreaks * static_cast<int>(m_shapes.size());
    if (CScPage* page = m_pScore->GetPage(0)) {
        if (CScSystem* first = page->GetSystemAt(0)) {
            const int bars = columns->GetGuideBarCount();
            if (keepFileSystems) {
                // A kept count ends at the next break, so every system is handed all bars: the ones the score
                // was first laid out with hold fewer than the file's. The re-flow places each one after the
                // one before and drops those left over.
                for (CScSystem* system = first; system; system = system->GetNextSystem()) {
                    system->SetFirstBarNo(0, true, false);
                    system->SetBarCount(bars, true, false);
                }
            }
            ReflowSystems(page, first, keepFileSystems ? 0 : 1, 1, true, keepFileSystems ? bars : -1, true);
        }
    }
    m_symbols->PlaceSystemBreaks();
    ApplyStaffDistances();
    m_pScore->FitPagesFrom(nullptr, true, -1, true, true, true);
    PlaceHeaderTexts();
    KeepFirstSystemBelowCredits();
    ApplyMeasureWidths();
    MakeRoomForStaffNames();
    PlaceLyricistAtMargin();
    PlaceLineChanges();
    // Before the octave lines: a head is printed under the lines of the staff it is shown in.
    // The file spells the pitch: the head keeps its letter where the other staff's key would choose another.
    for (const auto& [rest, side] : m_crossStaffRests)
        rest->MoveToStaff(side);
    for (const auto& [head, side] : m_crossStaffHeads) {
        const unsigned char diat = head->GetDiat();
        head->SetViewStaff(side);
        if (head->GetDiat() != diat) {
            head->SetDiat(diat);
            head->UpdatePosY(true, true, false);
        }
    }
    m_symbols->Finish();
    // One arpeggio before each rolled chord, as long as its heads span, once they stand in place.
    for (auto it = m_arpeggioChords.begin(); it != m_arpeggioChords.end(); ++it) {
        if (CScArpeggioMsg* arpeggio = it.key()->CreateArpeggio(false))
            arpeggio->SetPlayToDown(it.value());
    }
    for (CScStem* chord : m_nonArpeggioChords) {
        if (!m_arpeggioChords.contains(chord))
            chord->CreateNonArpeggio();
    }

    ApplyTies();
    ApplyBeams();
    ApplySlurs();
    // A tuplet takes its side from its first chord's stem, which the beams have settled by now; one the file
    // places on the other side is turned there, as the user turns it.
    for (const auto& [tuplet, side] : m_tupletSides) {
        if (tuplet->GetPlacement() != side) {
            tuplet->SetJoinToNoteHead(!tuplet->IsJoinToNoteHead());
            tuplet->UpdateLayout();
        }
    }
    PlaceCredits();
    PlaceHyphens();
    HideStavesTheFileHides();
    // Only now do the marks, the hyphens and the file's measure widths all stand: the staves and systems of
    // each page make room for what they hold once more. The systems stay on their pages (moving them would
    // undo the file's page breaks and the pages' margins).
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        if (CScPage* page = m_pScore->GetPage(p))
            page->ArrangeSystemsVertically();
    }
}

// The ties, beams and slurs read join their notes once every note stands in its bar: a note's partner may
// be read later than the note (in a later measure, or in another voice of the part).
void Importer::ApplyTies()
{
    for (const TiePair& pair : m_ties) {
        if (auto* tie = qobject_cast<CScTie*>(pair.part->CreateMultiNodeObject(ScKind::kTie))) {
            if (!tie->Connect(pair.from, pair.to, true)) {
                tie->Delete(false);
                continue;
            }
            if (pair.lineKind != 0)
                tie->SetLineKind(pair.lineKind);
            if (pair.side != 0 && pair.side != tie->GetCurveDirection())
                tie->SetDefaultShape(static_cast<char>(pair.side));
        }
    }
}

void Importer::ApplyBeams()
{
    for (const SlurPair& pair : m_beams) {
        if (auto* beam = qobject_cast<CScBeam*>(pair.part->CreateMultiNodeObject(ScKind::kBeam))) {
            if (!beam->SetBeamNotes(pair.from, pair.to, true)) {
                beam->Delete(false);
                continue;
            }
            // The side the file's stems give the beam; the voice's own side only where it gives none.
            auto* first = qobject_cast<CScStem*>(pair.from);
            const unsigned char direction = first ? m_stemDirs.value(first, 0) : 0;
            if (direction != 0)
                beam->UpdateBeamLayout(direction);
        }
    }
    // The beams join every line their notes' values give; where the file joins fewer, the inner lines break.
    for (const auto& [note, lines] : m_leftBeamLines) {
        if (note->GetBeam() && note->GetLeftBeamJoined() > lines)
            note->SetSubBeams(1, static_cast<short>(lines), false);
    }
}

void Importer::ApplySlurs()
{
    for (const SlurPair& pair : m_slurs) {
        if (auto* slur = qobject_cast<CScSlur*>(pair.part->CreateMultiNodeObject(ScKind::kSlur))) {
            if (!slur->Connect(pair.from, pair.to)) {
                slur->Delete(false);
                continue;
            }
            if (pair.lineKind != 0)
                slur->SetLineKind(pair.lineKind);
            // A side the file gives is kept; the slur still rises over what lies between its chords.
            if (pair.side != 0 && pair.side != slur->GetCurveDirection()) {
                slur->SetDefaultPosition(static_cast<char>(pair.side));
                slur->SetSlurShape(pair.side, slur->AvoidCollisions(pair.side));
            }
        }
    }
}

void Importer::ReadLyrics(const MxElement& element, CScBaseNote* chord)
{
    for (const auto& child : element.GetChildren()) {
        if (child->GetKind() != MxKind::kLyric || child->GetAttribute("print-object") == QLatin1String("no"))
            continue;
        // Verse numbers count from 1; a number that is a name gets the next verse of its own.
        const QString number = child->GetAttribute("number").trimmed();
        bool numeric = false;
        const int n = number.toInt(&numeric);
        short verse = 0;
        if (numeric && n >= 1)
            verse = static_cast<short>(std::min(n - 1, 63));
        else if (!number.isEmpty())
            verse = m_lyricNumbers.contains(number) ? m_lyricNumbers.value(number)
                                                    : m_lyricNumbers.insert(number, static_cast<short>(std::min<int>(m_lyricNumbers.size(), 63))).value();
        PendingLyric lyric;
        lyric.chord = chord;
        lyric.verse = verse;
        lyric.face = m_lyricFace;
        lyric.size = m_nLyricSize;
        QString syllabic;
        for (const auto& part : child->GetChildren()) {
            if (part->GetKind() == MxKind::kSyllabic)
                syllabic = part->GetText().trimmed();
            if (part->GetKind() != MxKind::kText)
                continue;
            // Syllables an elision joins are sung on one note: one text with the tie between them.
            if (!lyric.text.isEmpty())
                lyric.text += QChar(0x203F);
            lyric.text += part->GetText();
            if (!part->GetAttribute("font-family").trimmed().isEmpty())
                lyric.face = part->GetAttribute("font-family").trimmed();
            const double size = FiniteSize(part->GetAttribute("font-size"));
            if (size >= 1.0)
                lyric.size = static_cast<short>(std::lround(size));
            lyric.style = static_cast<unsigned char>((part->GetAttribute("font-weight") == QLatin1String("bold") ? 1 : 0) |
                                                     (part->GetAttribute("font-style") == QLatin1String("italic") ? 2 : 0));
        }
        // The last syllable of a word that goes on ("begin", "middle") a hyphen follows.
        lyric.goesOn = syllabic == QLatin1String("begin") || syllabic == QLatin1String("middle");
        if (lyric.text.trimmed().isEmpty())
            continue;
        // A chord sings one syllable of a verse.
        const bool taken = std::any_of(m_lyrics.begin(), m_lyrics.end(), [&](const PendingLyric& other) {
            return other.chord == chord && other.verse == verse;
        });
        if (!taken)
            m_lyrics.push_back(lyric);
    }
}

// The baseline of a verse line: verse lines below the staff, one lyric line apart, the first a little more
// than a line of text under the bottom line.
int LyricBaselineY(CScBar* bar, short verse, short size)
{
    CScSystemStaff* shown = bar->GetSuperSystemStaff();
    const int bottom = shown ? shown->GetStaffHeight() : 96;
    const int line = 4 * (size > 0 ? size : 12) * 3 / 2;
    return bottom + line + verse * line;
}

void Importer::PlaceSyllables()
{
    QSet<CScGuideBar*> sung;
    for (const PendingLyric& pending : m_lyrics) {
        auto* bar = qobject_cast<CScBar*>(pending.chord->GetSuperObject());
        if (!bar)
            continue;
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetTextRun(pending.face.isEmpty() ? QStringLiteral("Verdana") : pending.face,
                          pending.size > 0 ? pending.size : 12, pending.style, CMColorRef(0, 0, 0), pending.text);
        lyric->SetVerse(pending.verse);
        lyric->SetVoice(pending.chord->GetVoice());
        // Under its chord wherever the layout puts it: the chord's onset and its offset from it.
        lyric->SetTimePosition(pending.chord->GetTimePosition());
        lyric->SetTimeSliceOffsetX(pending.chord->GetTimeSliceOffsetX());
        lyric->SetPosY(LyricBaselineY(bar, pending.verse, pending.size));
        bar->AddSubObject(lyric);
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            sung.insert(column);
    }
    // The columns were spaced while their bars were filled: their springs are built again with the syllables.
    for (CScGuideBar* column : sung) {
        column->SetResetSpaceState(true);
        column->RecalcSpacing();
    }
}

void Importer::PlaceHyphens()
{
    QSet<CScGuideBar*> joined;
    for (const PendingLyric& pending : m_lyrics) {
        auto* bar = qobject_cast<CScBar*>(pending.chord->GetSuperObject());
        if (!bar || !pending.goesOn)
            continue;
        auto* hyphen = new CScLyricMsg(bar);
        hyphen->SetTextRun(pending.face.isEmpty() ? QStringLiteral("Verdana") : pending.face,
                           pending.size > 0 ? pending.size : 12, pending.style, CMColorRef(0, 0, 0), QStringLiteral("-"));
        hyphen->SetVerse(pending.verse);
        hyphen->SetVoice(pending.chord->GetVoice());
        // Just after its syllable, by time, as the syllable stands by its chord: the mark placement stands it
        // midway to the next syllable wherever the layout puts the chords. Their x here is not the
        // notation's yet when the window reads the file in its scan layout.
        hyphen->SetTimePosition(pending.chord->GetTimePosition());
        hyphen->SetTimeSliceOffsetX(static_cast<short>(pending.chord->GetTimeSliceOffsetX() + 1));
        hyphen->SetPosY(LyricBaselineY(bar, pending.verse, pending.size));
        bar->AddSubObject(hyphen);
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            joined.insert(column);
    }
    m_lyrics.clear();
    // The syllables a hyphen joins keep room for it: the columns are spaced again with the hyphens.
    for (CScGuideBar* column : joined) {
        column->SetResetSpaceState(true);
        column->RecalcSpacing();
    }
}

// The widths the file gives its measures, in proportion within each system, which keeps spanning its page.
void Importer::MakeRoomForStaffNames()
{
    // A system stands where the file's margins put it unless the names it shows need more room at its left:
    // then it starts after them and its bars share the narrower width (a long name ran off the paper).
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        CScPage* page = m_pScore->GetPage(p);
        for (CScSystem* system = page->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            if (system->GetPosX() < page->GetLeftMargin() + system->GetLeftIndent())
                system->FitLeftEdgeToStaffNames();
        }
    }
}

void Importer::ApplyMeasureWidths()
{
    if (m_widths.isEmpty())
        return;
    CScPartList* parts = m_pScore->GetPartList();
    for (auto it = m_widths.begin(); it != m_widths.end(); ++it) {
        if (CScGuideBar* column = parts->GetGuideBarAt(it.key()))
            column->SetViewWidth(std::max(1, m_pScore->ConvertMMToUnits(it.value() * m_fMMPerTenth)));
    }
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        for (CScSystem* system = m_pScore->GetPage(p)->GetSystemAt(0); system; system = system->GetNextSystemInPage()) {
            const int first = system->GetFirstBarNo();
            auto it = m_widths.lowerBound(first);
            if (it != m_widths.end() && it.key() < first + system->GetBarCount())
                system->UpdateStaffBars(true, true);
        }
    }
}

// Two voices that start together in a bar: a stem the file left open points away from the other voice's, and
// rests step out of the other entry's way.
void Importer::SeparateVoices(CScBar* bar)
{
    CScBaseNote* previous = nullptr;
    unsigned char previousDir = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note || note->IsGrace())
            continue;
        auto* chord = qobject_cast<CScStem*>(note);
        if (previous && previous->GetTimePosition() == note->GetTimePosition()) {
            if (chord && !m_stemDirs.contains(chord))
                chord->UpdateStemDirection(previousDir == 2 ? 1 : 2, false);
            PlaceVoiceRests(previous, note);
        }
        previous = note;
        previousDir = chord ? chord->GetAutoStemType() : 0;
    }
}

void Importer::PlaceVoiceRests(CScBaseNote* first, CScBaseNote* second)
{
    auto* firstRest = qobject_cast<CScRest*>(first);
    auto* secondRest = qobject_cast<CScRest*>(second);
    const int a = second->GetStaffSize();
    if (firstRest && secondRest) {
        firstRest->SetPosY(-a);
        secondRest->SetPosY(2 * a);
    } else if (secondRest) {
        const CMRect rect = first->GetBoundRect();
        secondRest->SetPosY(std::max(rect.top(), rect.bottom()) + a);
    } else if (firstRest) {
        const CMRect rect = second->GetBoundRect();
        firstRest->SetPosY(std::min(rect.top(), rect.bottom()) - a);
    }
}

void Importer::ReadPart(PartShape& shape, int partIndex)
{
    PartState state;
    state.index = partIndex;
    state.part = qobject_cast<CScPart*>(m_pScore->GetPartList()->GetSubObjectAt(partIndex));
    if (!state.part)
        return;
    state.staves = state.part->GetStaffCount();
    state.scorePart = shape.scorePart >= 0 ? &m_scoreParts[shape.scorePart] : nullptr;
    const int staffBase = m_firstStaffOfPart[partIndex];
    m_symbols->StartPart(state.part, staffBase);
    int measure = 0;
    // A part the document only lists has no measures of its own.
    static const std::vector<std::unique_ptr<MxElement>> kNoMeasures;
    for (const auto& measureElement : shape.part ? shape.part->GetChildren() : kNoMeasures) {
        if (measureElement->GetKind() != MxKind::kMeasure)
            continue;
        state.units = 0;
        state.lastStartUnits = 0;
        state.lastChord = nullptr;
        m_symbols->StartMeasure(measure);
        if (measureElement->GetAttribute("implicit") == QLatin1String("yes"))
            m_implicitMeasures.insert(measure);
        int reached = 0;
        const int width = BoundedInt(measureElement->GetAttributeLong("width", 0), 0, kMaxMeasureWidth);
        if (width > 0)
            m_widths.insert(measure, width);
        for (const auto& item : measureElement->GetChildren()) {
            switch (item->GetKind()) {
            case MxKind::kAttributes:
                ReadAttributes(*item, state, measure, staffBase, TicksAt(state));
                break;
            case MxKind::kNote:
                ReadNote(*item, state, measure);
                break;
            case MxKind::kBackup:
                // A grace note's pending advance is no part of where a backup leads.
                state.units = std::max<long long>(0, state.units - std::max(0, item->FindInt(MxKind::kDuration, 0)));
                state.lastChord = nullptr;
                break;
            case MxKind::kForward:
                state.units += std::max(0, item->FindInt(MxKind::kDuration, 0));
                state.units = std::min<long long>(state.units, static_cast<long long>(kMaxDurationQuarters) * state.divisions);
                state.lastChord = nullptr;
                break;
            case MxKind::kDirection:
                m_symbols->ReadDirection(*item, TicksAt(state), state.divisions);
                break;
            case MxKind::kBarline:
                m_symbols->ReadBarline(*item, TicksAt(state));
                break;
            case MxKind::kHarmony:
                // A harmony later than its note says by how much.
                m_symbols->ReadHarmony(*item, TicksAt(state) + Ticks(item->FindInt(MxKind::kOffset, 0), state.divisions));
                break;
            case MxKind::kPrint:
                m_symbols->ReadPrint(*item, partIndex == 0);
                if (measure > 0 && item->GetAttribute("new-page") != QLatin1String("yes") &&
                    item->GetAttribute("new-system") == QLatin1String("yes"))
                    ++m_nSystemBreaks;
                // Only the first part's breaks place systems; the first bar always starts one.
                if (partIndex == 0 && measure > 0) {
                    if (item->GetAttribute("new-page") == QLatin1String("yes"))
                        m_breaks.insert(measure, 2);
                    else if (item->GetAttribute("new-system") == QLatin1String("yes"))
                        m_breaks.insert(measure, 1);
                }
                break;
            default:
                break;
            }
            reached = std::max(reached, TicksAt(state));
        }
        if (reached > m_measureEnds.value(measure, 0))
            m_measureEnds.insert(measure, reached);
        ++measure;
    }
    // Finishing takes a tuplet out of the open ones.
    const QList<int> open = state.openTuplets.keys();
    for (int key : open)
        FinishTuplet(state, key);
}

void Importer::ReadTime(const MxElement& time, int partIndex, int measure)
{
    // Senza-misura keeps the bar time the bars had.
    if (time.HasChild(MxKind::kSenzaMisura) && !time.HasChild(MxKind::kBeats))
        return;
    // Each beats with the beat type after it; the ones of an interchangeable meter are children of their own.
    std::vector<std::pair<QString, int>> written;
    for (const auto& child : time.GetChildren()) {
        if (child->GetKind() == MxKind::kBeats)
            written.emplace_back(child->GetText().trimmed().remove(QLatin1Char(' ')), 0);
        else if (child->GetKind() == MxKind::kBeatType && !written.empty() && written.back().second == 0)
            written.back().second = child->GetTextInt();
    }
    if (written.empty())
        return;
    Meter meter;
    if (written.size() == 1) {
        meter.up = SumOfBeats(written.front().first);
        meter.down = written.front().second;
        if (written.front().first.contains(QLatin1Char('+')) && IsSplitNumerator(written.front().first))
            meter.text = written.front().first;
    } else {
        // Side by side fractions count in the finest of their beat types; each keeps its own figures when a
        // time signature can hold them (four fractions of numbers up to 255).
        meter.down = 0;
        for (const auto& pair : written)
            meter.down = std::max(meter.down, pair.second);
        meter.up = 0;
        bool storable = written.size() <= 4;
        for (const auto& pair : written) {
            const int up = SumOfBeats(pair.first);
            if (up <= 0 || pair.second <= 0 || meter.down % pair.second != 0)
                return;
            meter.up += up * (meter.down / pair.second);
            storable = storable && up <= 255 && pair.second <= 255;
            meter.pairs.emplace_back(up, pair.second);
        }
        if (!storable)
            meter.pairs.clear();
    }
    if (meter.up <= 0 || meter.up > 255 || meter.down <= 0 || meter.down > 128)
        return;
    // A sign whose figures it does not stand for keeps the figures: the meter counts, not the picture.
    const QString symbol = time.GetAttribute("symbol");
    meter.symbol = meter.pairs.empty() && meter.text.isEmpty() &&
                   ((symbol == QLatin1String("common") && meter.up == 4 && meter.down == 4) ||
                    (symbol == QLatin1String("cut") && meter.up == 2 && meter.down == 2));
    if (partIndex >= 0 && partIndex < static_cast<int>(m_partTimes.size()))
        m_partTimes[partIndex].insert(measure, meter);
}

void Importer::ReadAttributes(const MxElement& attributes, PartState& state, int measure, int staffBase, int time)
{
    for (const auto& child : attributes.GetChildren()) {
        switch (child->GetKind()) {
        case MxKind::kDivisions: {
            // A change inside a measure carries the cursor over into the new unit. A unit that is no positive
            // number keeps the one in force: taking it as one division per quarter would stretch every later
            // duration of the part by the old unit.
            if (child->GetTextLong() < 1)
                break;
            const int divisions = BoundedInt(child->GetTextLong(), 1, kMaxDivisions);
            state.units = state.units * divisions / std::max(state.divisions, 1);
            state.lastStartUnits = state.lastStartUnits * divisions / std::max(state.divisions, 1);
            state.divisions = divisions;
            break;
        }
        case MxKind::kKey: {
            const MxElement* fifths = child->GetChild(MxKind::kFifths);
            if (!fifths)
                break;
            StaffChange change{measure, -1, BoundedInt(fifths->GetTextLong(), -7, 7)};
            change.major = IsMajorMode(TextOf(child->GetChild(MxKind::kMode)));
            change.hideKey = child->GetAttribute("print-object") == QLatin1String("no");
            const long number = child->GetAttributeLong("number", 0);
            for (int s = 0; s < state.staves; ++s) {
                if (number == 0 || number == s + 1)
                    m_staffChanges[staffBase + s].push_back(change);
            }
            break;
        }
        case MxKind::kTime: {
            ReadTime(*child, state.index, measure);
            if (child->GetAttribute("print-object") != QLatin1String("no"))
                break;
            StaffChange hidden{measure, -1, 99};
            hidden.hideTime = true;
            const long number = child->GetAttributeLong("number", 0);
            for (int s = 0; s < state.staves; ++s) {
                if (number == 0 || number == s + 1)
                    m_staffChanges[staffBase + s].push_back(hidden);
            }
            break;
        }
        case MxKind::kClef: {
            const int s = BoundedInt(child->GetAttributeLong("number", 1) - 1, 0, state.staves - 1);
            const int clef = ClefOfElement(*child);
            if (clef >= 0)
                AddClef(state, staffBase, s, measure, time, clef);
            break;
        }
        case MxKind::kMeasureStyle:
            if (const MxElement* rest = child->GetChild(MxKind::kMultipleRest)) {
                const int count = BoundedInt(rest->GetTextLong(), 0, kMaxMultiRest);
                if (count > 1 && !m_multiRests.contains(measure))
                    m_multiRests.insert(measure, count);
            }
            if (const MxElement* repeat = child->GetChild(MxKind::kMeasureRepeat)) {
                // Our signs repeat one bar or two; a start marks the first bar that repeats.
                const int bars = BoundedInt(repeat->GetTextLong(), 1, 2);
                if (repeat->GetAttribute("type") == QLatin1String("start"))
                    m_measureRepeats.push_back({staffBase, state.staves, measure, bars});
            }
            break;
        case MxKind::kStaffDetails: {
            // The bar's line kinds by the lines they draw: none, one, two, three, four, five, six. A
            // count the staff cannot draw keeps the lines in force.
            static const unsigned char kKindOfLines[] = {0, 2, 3, 4, 5, 6, 7};
            const MxElement* lines = child->GetChild(MxKind::kStaffLines);
            const long count = lines ? lines->GetTextLong() : -1;
            const QString printed = child->GetAttribute("print-object");
            // Without a number the details are every staff's of the part.
            const long number = child->GetAttributeLong("number", 0);
            for (int s = 0; s < state.staves; ++s) {
                if (number != 0 && number != s + 1)
                    continue;
                if (count >= 0 && count <= 6)
                    m_staffLines.push_back({staffBase + s, measure, time, kKindOfLines[count]});
                if (printed == QLatin1String("no") || printed == QLatin1String("yes"))
                    m_staffShown.push_back({staffBase + s, measure, printed == QLatin1String("yes")});
            }
            break;
        }
        case MxKind::kTranspose:
            state.chromatic = BoundedInt(child->FindInt(MxKind::kChromatic, 0), -24, 24);
            state.diatonic = BoundedInt(child->FindInt(MxKind::kDiatonic, 0), -14, 14);
            if (const MxElement* octave = child->GetChild(MxKind::kOctaveChange)) {
                const int octaves = BoundedInt(octave->GetTextLong(), -3, 3);
                state.chromatic += 12 * octaves;
                state.diatonic += 7 * octaves;
            }
            state.part->SetPartTranspose(static_cast<char>(state.chromatic));
            state.part->SetPartDiat(static_cast<char>(state.diatonic));
            break;
        default:
            break;
        }
    }
}

void Importer::AddClef(PartState& state, int staffBase, int staff, int measure, int time, int clef)
{
    CScStaff* scoreStaff = state.part->GetStaffAt(staff);
    CScBar* bar = scoreStaff ? scoreStaff->GetBarAt(measure) : nullptr;
    if (!bar)
        return;
    bool notesBefore = false;
    for (CScObject* sub = bar->GetFirstSubObject(); sub && !notesBefore; sub = sub->GetNextObject())
        notesBefore = qobject_cast<CScBaseNote*>(sub) != nullptr;
    if (time <= 0) {
        // A clef at the start of a measure holds from that bar on; read after the measure's notes, it is
        // drawn at the end of the bar before, as a change ahead of the bar line. It stands at that bar's end,
        // after every note of it: the bar's arrangement keeps a clef there flush with the bar line, and the
        // notes before it keep the clef they were read in.
        m_staffChanges[staffBase + staff].push_back(StaffChange{measure, clef, 99});
        CScBar* previous = measure > 0 ? scoreStaff->GetBarAt(measure - 1) : nullptr;
        const int previousEnd = measure > 0 ? m_measureEnds.value(measure - 1, 0) : 0;
        if (notesBefore && previous && previousEnd > 0) {
            auto* change = new CScClefMsg(previous);
            change->SetClefType(static_cast<unsigned char>(clef));
            change->SetClefSize(75);
            change->SetTimePosition(previousEnd);
            previous->AddSubObject(change);
        }
        return;
    }
    // Inside the bar: a clef change there, and the clef of the bars that follow.
    auto* change = new CScClefMsg(bar);
    change->SetClefType(static_cast<unsigned char>(clef));
    change->SetClefSize(75);
    change->SetTimePosition(time);
    bar->AddSubObject(change);
    m_staffChanges[staffBase + staff].push_back(StaffChange{measure + 1, clef, 99});
}

unsigned char Importer::VoiceFor(PartState& state, int staff, const QString& text)
{
    QHash<QString, unsigned char>& voices = state.voiceOfStaff[staff];
    const QString key = text.isEmpty() ? QStringLiteral("1") : text;
    auto it = voices.find(key);
    if (it != voices.end())
        return it.value();
    bool used[kVoiceCount + 1] = {};
    for (unsigned char v : voices)
        used[v] = true;
    const long number = MxLeadingLong(key);
    unsigned char voice = 0;
    if (number >= 1 && number <= kVoiceCount && !used[number])
        voice = static_cast<unsigned char>(number);
    for (int v = 1; voice == 0 && v <= kVoiceCount; ++v) {
        if (!used[v])
            voice = static_cast<unsigned char>(v);
    }
    // All eight voices of the staff are taken: the further ones share the last.
    if (voice == 0)
        voice = kVoiceCount;
    voices.insert(key, voice);
    return voice;
}

void Importer::FinishTuplet(PartState& state, int key)
{
    auto it = state.openTuplets.find(key);
    if (it == state.openTuplets.end())
        return;
    const OpenTuplet open = it.value();
    state.openTuplets.erase(it);
    if (!open.first || !open.last || open.actual <= 0 || open.normal <= 0)
        return;
    auto* tuplet = qobject_cast<CScTuplet*>(state.part->CreateMultiNodeObject(ScKind::kTuplet));
    if (!tuplet)
        return;
    tuplet->SetKind(static_cast<short>(open.actual), static_cast<short>(open.normal));
    // A bracket is straight unless drawn curved; without one only the number shows, and with no number
    // either nothing of the tuplet shows. A number alone cannot be hidden under a bracket: it then shows.
    if (open.bracket == QLatin1String("yes"))
        tuplet->SetBraceShape(open.lineShape == QLatin1String("curved") ? 1 : 0);
    else if (open.bracket == QLatin1String("no"))
        tuplet->SetBraceShape(2);
    if (open.showNumber == QLatin1String("both"))
        tuplet->SetViewTwoNumber(true);
    else if (open.showNumber == QLatin1String("none") && open.bracket == QLatin1String("no"))
        tuplet->SetVisible(false);
    tuplet->SetFirstNote(open.first);
    tuplet->SetLastNote(open.last);
    for (CScBaseNote* note : open.notes)
        note->AddTuplet(tuplet);
    if (open.placement == QLatin1String("above") || open.placement == QLatin1String("below"))
        m_tupletSides.emplace_back(tuplet, open.placement == QLatin1String("above") ? 1 : 2);
}

void Importer::AddInstrumentRanges()
{
    for (const auto& [staff, bars] : m_rangeInstruments) {
        auto it = bars.begin();
        while (it != bars.end()) {
            const int start = it->first;
            int end = start;
            const QString name = it->second;
            for (++it; it != bars.end() && it->first == end + 1 && it->second == name; ++it)
                end = it->first;
            staff->AddInstrumentRange(name, start + 1, end + 1);
        }
    }
}

void Importer::ReadNote(const MxElement& element, PartState& state, int measure)
{
    const bool chordMember = element.HasChild(MxKind::kChord);
    const bool grace = element.HasChild(MxKind::kGrace);
    const MxElement* restElement = element.GetChild(MxKind::kRest);
    const int fileStaff = StaffIndexOf(element, state.staves);
    const QString voiceText = TextOf(element.GetChild(MxKind::kVoice));
    const QString beamVoice = (grace ? QStringLiteral("g") : QString()) + (voiceText.isEmpty() ? QStringLiteral("1") : voiceText);
    // A chord's note or a beamed note the file puts in the staff next to its chord's or beam's stands with
    // them, its head shown in its own staff: the chord and the beam stay one.
    int staff = fileStaff;
    if (restElement && !chordMember && state.beamStaffOfVoice.contains(beamVoice)) {
        // A rest inside a beam the file puts in the next staff stands in the beam's, shown across.
        const int home = state.beamStaffOfVoice.value(beamVoice);
        if (std::abs(home - fileStaff) == 1)
            staff = home;
    } else if (!restElement) {
        int home = -1;
        if (chordMember && state.lastChord) {
            home = state.lastChordStaff;
        } else if (!chordMember) {
            for (const auto& child : element.GetChildren()) {
                if (child->GetKind() == MxKind::kBeam && child->GetAttributeInt("number", 1) == 1 &&
                    child->GetText() != QLatin1String("begin") && state.beamStaffOfVoice.contains(beamVoice))
                    home = state.beamStaffOfVoice.value(beamVoice);
            }
        }
        if (home >= 0 && std::abs(home - fileStaff) == 1)
            staff = home;
    }
    const unsigned char crossStaff = staff == fileStaff ? 0 : fileStaff > staff ? 2 : 1;
    CScStaff* scoreStaff = state.part->GetStaffAt(staff);
    CScBar* bar = scoreStaff ? scoreStaff->GetBarAt(measure) : nullptr;
    if (!bar)
        return;
    if (const MxElement* instrument = element.GetChild(MxKind::kInstrument); instrument && state.scorePart) {
        const auto name = state.scorePart->furtherInstruments.constFind(instrument->GetAttribute("id"));
        if (name != state.scorePart->furtherInstruments.constEnd() && !name->isEmpty())
            m_rangeInstruments[scoreStaff][measure] = *name;
    }
    const unsigned char voice = VoiceFor(state, staff, voiceText);
    const long long durationUnits = grace ? 0 : std::max(0, element.FindInt(MxKind::kDuration, 0));
    const int duration = Ticks(static_cast<long>(durationUnits), state.divisions);
    const bool onChord = chordMember && state.lastChord;
    const long long startUnits = onChord ? state.lastStartUnits : state.units;
    int start = onChord ? state.lastStart : TicksAt(state);

    int actual = 0;
    int normal = 0;
    if (const MxElement* modification = element.GetChild(MxKind::kTimeModification)) {
        actual = BoundedInt(modification->FindInt(MxKind::kActualNotes, 0), 0, 255);
        normal = BoundedInt(modification->FindInt(MxKind::kNormalNotes, 0), 0, 255);
        if (actual <= 0 || normal <= 0)
            actual = normal = 0;
    }

    unsigned char code = 0;
    unsigned char dots = 0;
    const MxElement* type = element.GetChild(MxKind::kType);
    int dotCount = 0;
    for (const auto& child : element.GetChildren()) {
        if (child->GetKind() == MxKind::kDot)
            ++dotCount;
    }
    const bool measureRest = restElement && restElement->GetAttribute("measure") == QLatin1String("yes");
    if (measureRest) {
        // A whole-bar rest is the score's whole rest alone in its voice, whatever value the file names:
        // its length is its bar's.
        code = 1;
        dots = 0;
        actual = normal = 0;
    } else if (type && NoteCodeOf(type->GetText()) >= 0) {
        code = static_cast<unsigned char>(NoteCodeOf(type->GetText()));
        dots = static_cast<unsigned char>(std::min(dotCount, 2));
    } else {
        // No type: the value the duration stands for, before the tuplet shortened it.
        int written = duration;
        if (actual > 0)
            written = static_cast<int>(static_cast<long long>(duration) * actual / normal);
        if (restElement && (restElement->GetAttribute("measure") == QLatin1String("yes") || written <= 0)) {
            code = 1;
        } else {
            m_pScore->GetDurationCodeForTicks(std::max(written, 1), &code, &dots);
        }
    }

    if (restElement && !measureRest && duration > 0) {
        // A rest lasts what its duration says; a file that names another value for it (a rest stretched to
        // a part's own meter) gets the value its duration holds, where one does.
        const long long named = static_cast<long long>(m_pScore->GetNoteTicks(code, static_cast<char>(dots)));
        const long long lasts = actual > 0 ? named * normal / actual : named;
        if (std::llabs(lasts - duration) > 1) {
            const int written = actual > 0 ? static_cast<int>(static_cast<long long>(duration) * actual / normal) : duration;
            unsigned char fitCode = 0;
            unsigned char fitDots = 0;
            m_pScore->GetDurationCodeForTicks(written, &fitCode, &fitDots);
            if (std::abs(m_pScore->GetNoteTicks(fitCode, static_cast<char>(fitDots)) - written) <= 1) {
                code = fitCode;
                dots = fitDots;
            }
        }
    }

    CScBaseNote* note = nullptr;
    if (restElement) {
        note = CreateRest(element, state, bar, staff, voice, start, code, dots, crossStaff);
    } else {
        // The written pitch, or the place an unpitched note is shown at.
        QString step;
        double alter = 0.0;
        int octave = 4;
        bool unpitchedNote = false;
        if (const MxElement* pitch = element.GetChild(MxKind::kPitch)) {
            step = TextOf(pitch->GetChild(MxKind::kStep));
            alter = pitch->GetChild(MxKind::kAlter) ? pitch->GetChild(MxKind::kAlter)->GetTextFloat() : 0.0;
            octave = pitch->FindInt(MxKind::kOctave, 4);
        } else if (const MxElement* unpitched = element.GetChild(MxKind::kUnpitched)) {
            m_drumParts.insert(state.index);
            unpitchedNote = true;
            step = unpitched->FindText(MxKind::kDisplayStep, QStringLiteral("C"));
            octave = unpitched->FindInt(MxKind::kDisplayOctave, 4);
        }
        const int stepIndex = StepIndexOf(step);
        if (stepIndex < 0)
            return;
        octave = std::clamp(octave, 0, 9);
        const int semitones = static_cast<int>(std::lround(std::clamp(alter, -3.0, 3.0)));
        const int key = std::clamp(SemitoneOfStep(stepIndex) + 12 * (octave + 1) + semitones + state.chromatic, 0, 127);
        const int diat = std::clamp(7 * octave + stepIndex + 7 + state.diatonic, 0, static_cast<int>(CScNoteHead::kMaxDiat));

        CScNoteHead* head =
            CreateChordNote(element, state, bar, start, voice, code, dots, actual != 0, key, diat, unpitchedNote, crossStaff);
        auto* chord = static_cast<CScStem*>(head->GetSuperObject());
        note = chord;
        state.lastChord = chord;
        state.lastChordStaff = staff;
        ReadLyrics(element, chord);

        // Ties: a stop ties to the open start of the same key.
        bool tieStart = false;
        bool tieStop = false;
        unsigned char tieKind = 0;
        // The side the starting tie asks for, and the one the stopping tie's end asks for.
        unsigned char startSide = 0;
        unsigned char stopSide = 0;
        for (const auto& child : element.GetChildren()) {
            if (child->GetKind() == MxKind::kTie) {
                tieStart |= child->GetAttribute("type") == QLatin1String("start");
                tieStop |= child->GetAttribute("type") == QLatin1String("stop");
            }
        }
        // A note may carry several notations elements (a mark's, the slurs', the ties'): each counts.
        for (const auto& notations : element.GetChildren()) {
            if (notations->GetKind() != MxKind::kNotations)
                continue;
            for (const auto& child : notations->GetChildren()) {
                if (child->GetKind() == MxKind::kTied) {
                    const bool starts = child->GetAttribute("type") == QLatin1String("start");
                    tieStart |= starts;
                    tieStop |= child->GetAttribute("type") == QLatin1String("stop");
                    if (starts) {
                        tieKind = CurveLineKindOf(child->GetAttribute("line-type"));
                        startSide = CurveSideOf(*child);
                    } else if (child->GetAttribute("type") == QLatin1String("stop")) {
                        stopSide = CurveSideOf(*child);
                    }
                }
            }
        }
        const int voiceKey = staff * 16 + voice;
        if (!grace && state.lastNoteOfVoice.value(voiceKey) != chord) {
            state.noteBeforeOfVoice.insert(voiceKey, state.lastNoteOfVoice.value(voiceKey));
            state.lastNoteOfVoice.insert(voiceKey, chord);
        }
        if (tieStop && !state.openTies.contains(key) && !grace) {
            // No start is open: the head of the chord before in the voice that sounds the same key.
            auto* before = qobject_cast<CScStem*>(state.noteBeforeOfVoice.value(voiceKey));
            for (int h = 0; before && h < before->GetNoteHeadCount(); ++h) {
                CScNoteHead* from = before->GetNoteHead(h);
                if (from && from->GetMIDIKey() == key && !m_tiedFrom.contains(from)) {
                    m_ties.push_back({state.part, from, head, 0, stopSide});
                    m_tiedFrom.insert(from);
                    break;
                }
            }
        }
        if (tieStop) {
            auto it = state.openTies.find(key);
            if (it != state.openTies.end()) {
                CScNoteHead* from = it.value();
                state.openTies.erase(it);
                const unsigned char kind = state.openTieKinds.take(key);
                // The start's side; a stop says it where the start did not.
                unsigned char side = state.openTieSides.take(key);
                if (side == 0)
                    side = stopSide;
                if (from != head) {
                    m_ties.push_back({state.part, from, head, kind, side});
                    m_tiedFrom.insert(from);
                }
            }
        }
        if (tieStart) {
            state.openTies.insert(key, head);
            state.openTieKinds.insert(key, tieKind);
            state.openTieSides.insert(key, startSide);
        }
        for (const auto& notations : element.GetChildren()) {
            if (notations->GetKind() != MxKind::kNotations)
                continue;
            for (const auto& child : notations->GetChildren()) {
                if (child->GetKind() == MxKind::kArpeggiate)
                    m_arpeggioChords.insert(chord, child->GetAttribute("direction") == QLatin1String("down"));
                else if (child->GetKind() == MxKind::kNonArpeggiate)
                    m_nonArpeggioChords.insert(chord);
            }
        }
    }

    ReadNoteMarks(element, note, bar, chordMember ? -1 : start + duration);

    // Slurs and tuplet brackets of the notations.
    bool tupletStart = false;
    bool tupletStop = false;
    const MxElement* tupletStartMark = nullptr;
    for (const auto& notations : element.GetChildren()) {
        if (notations->GetKind() != MxKind::kNotations)
            continue;
        for (const auto& child : notations->GetChildren()) {
            // A slur a file hangs on another note of a chord (one above, one below) is the chord's.
            if (child->GetKind() == MxKind::kSlur && !restElement) {
                const int number = child->GetAttributeInt("number", 1);
                const QString slurType = child->GetAttribute("type");
                if (slurType == QLatin1String("start")) {
                    const unsigned char kind = CurveLineKindOf(child->GetAttribute("line-type"));
                    const unsigned char side = CurveSideOf(*child);
                    auto early = state.earlySlurStops.find(number);
                    if (early != state.earlySlurStops.end() && early->measure == measure && early->time >= start &&
                        early->note != note) {
                        m_slurs.push_back({state.part, note, early->note, kind, side != 0 ? side : early->side});
                        state.earlySlurStops.erase(early);
                        continue;
                    }
                    state.openSlurs.insert(number, note);
                    state.openSlurKinds.insert(number, kind);
                    state.openSlurSides.insert(number, side);
                } else if (slurType == QLatin1String("stop")) {
                    CScBaseNote* from = state.openSlurs.take(number);
                    const unsigned char kind = state.openSlurKinds.take(number);
                    unsigned char side = state.openSlurSides.take(number);
                    if (side == 0)
                        side = CurveSideOf(*child);
                    if (!from)
                        state.earlySlurStops.insert(number, {measure, start, note, CurveSideOf(*child)});
                    else if (from != note)
                        m_slurs.push_back({state.part, from, note, kind, side});
                }
            } else if (child->GetKind() == MxKind::kTuplet) {
                if (child->GetAttribute("type") == QLatin1String("start") && !tupletStartMark)
                    tupletStartMark = child.get();
                tupletStart |= child->GetAttribute("type") == QLatin1String("start");
                tupletStop |= child->GetAttribute("type") == QLatin1String("stop");
            }
        }
    }
    // Wavy lines in every notations element of the note, in the file's order: a line that stops on a note
    // may come before one that starts there.
    if (!chordMember && !restElement) {
        for (const auto& notations : element.GetChildren()) {
            if (notations->GetKind() != MxKind::kNotations)
                continue;
            for (const auto& child : notations->GetChildren()) {
                if (child->GetKind() == MxKind::kGlissando || child->GetKind() == MxKind::kSlide)
                    m_symbols->ReadGlissando(*child, note);
                if (child->GetKind() != MxKind::kOrnaments)
                    continue;
                for (const auto& ornament : child->GetChildren()) {
                    if (ornament->GetKind() == MxKind::kWavyLine)
                        m_symbols->ReadWavyLine(*ornament, note);
                }
            }
        }
    }
    if (!chordMember && !restElement) {
        // The lines the note joins towards the one before, where the file gives more than the first level: a
        // level that begins again below one that continues breaks the inner lines there (sixteenths beamed
        // as one group with their inner lines in twos).
        std::map<int, QString> levels;
        for (const auto& child : element.GetChildren()) {
            if (child->GetKind() == MxKind::kBeam)
                levels.emplace(child->GetAttributeInt("number", 1), child->GetText().trimmed());
        }
        if (levels.size() > 1) {
            int joined = 0;
            for (auto level = levels.find(1); level != levels.end() && level->first == joined + 1 &&
                                              (level->second == QLatin1String("continue") || level->second == QLatin1String("end"));
                 ++level)
                ++joined;
            if (joined > 0)
                m_leftBeamLines.emplace_back(note, joined);
        }
        // The first beam level joins chords from its begin to its end.
        for (const auto& child : element.GetChildren()) {
            if (child->GetKind() != MxKind::kBeam || child->GetAttributeInt("number", 1) != 1)
                continue;
            const int beamKey = staff * 16 + voice + (grace ? 8 * 16 * kMaxStaves : 0);
            const QString value = child->GetText();
            if (value == QLatin1String("begin")) {
                state.openBeams.insert(beamKey, note);
                state.beamStaffOfVoice.insert(beamVoice, staff);
            } else if (value == QLatin1String("end")) {
                state.beamStaffOfVoice.remove(beamVoice);
                CScBaseNote* from = state.openBeams.take(beamKey);
                if (from && from != note)
                    m_beams.push_back({state.part, from, note});
            }
        }
    }
    if (!chordMember && !grace) {
        const int tupletKey = staff * 16 + voice;
        if (actual > 0) {
            auto it = state.openTuplets.find(tupletKey);
            if (it != state.openTuplets.end() && (tupletStart || it->actual != actual || it->normal != normal)) {
                FinishTuplet(state, tupletKey);
                it = state.openTuplets.end();
            }
            if (it == state.openTuplets.end()) {
                OpenTuplet open;
                open.first = note;
                open.actual = actual;
                open.normal = normal;
                open.explicitBracket = tupletStart;
                if (tupletStartMark) {
                    open.bracket = tupletStartMark->GetAttribute("bracket");
                    open.lineShape = tupletStartMark->GetAttribute("line-shape");
                    open.showNumber = tupletStartMark->GetAttribute("show-number");
                    open.placement = tupletStartMark->GetAttribute("placement");
                }
                it = state.openTuplets.insert(tupletKey, open);
            }
            it->last = note;
            it->notes.push_back(note);
            // Without brackets in the file, a tuplet is as many notes as its actual notes.
            const int units = (note->GetNoteType() == 0) ? 1 : 1;
            it->count += units;
            if (tupletStop || (!it->explicitBracket && it->count >= it->actual))
                FinishTuplet(state, tupletKey);
        } else {
            FinishTuplet(state, tupletKey);
        }
    }

    if (!chordMember || !state.lastChord) {
        state.lastStart = start;
        state.lastStartUnits = startUnits;
    }
    if (!chordMember && !grace) {
        state.lastStart = start;
        state.lastStartUnits = startUnits;
        state.units = std::min<long long>(startUnits + durationUnits, static_cast<long long>(kMaxDurationQuarters) * state.divisions);
    }
}

CScRest* Importer::CreateRest(const MxElement& element, PartState& state, CScBar* bar, int staff, unsigned char voice,
                              int start, unsigned char code, unsigned char dots, unsigned char crossStaff)
{
    auto* rest = new CScRest(bar);
    rest->SetNoteDuration(code, dots);
    rest->SetVoice(voice);
    rest->SetTimePosition(start);
    if (element.GetAttribute("print-object") == QLatin1String("no"))
        rest->SetVisible(false);
    bar->AddSubObject(rest);
    if (crossStaff != 0)
        m_crossStaffRests.emplace_back(rest, crossStaff);
    state.lastChord = nullptr;
    const int voiceKey = staff * 16 + voice;
    state.noteBeforeOfVoice.insert(voiceKey, state.lastNoteOfVoice.value(voiceKey));
    state.lastNoteOfVoice.insert(voiceKey, rest);
    return rest;
}

CScNoteHead* Importer::CreateChordNote(const MxElement& element, PartState& state, CScBar* bar, int start,
                                       unsigned char voice, unsigned char code, unsigned char dots, bool inTuplet,
                                       int key, int diat, bool unpitched, unsigned char crossStaff)
{
    const bool chordMember = element.HasChild(MxKind::kChord);
    const bool grace = element.HasChild(MxKind::kGrace);
    CScStem* chord = nullptr;
    if (chordMember && state.lastChord && state.lastChord->GetSuperObject() == bar)
        chord = state.lastChord;
    if (!chord && !grace) {
        // A note at a chord's time in the same voice with the same value joins it (after a backup).
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* other = qobject_cast<CScStem*>(sub);
            if (other && other->GetTimePosition() == start && other->GetVoice() == voice && !other->IsGrace() &&
                other->GetLogicDuration() == ((code << 4) | dots) && other->GetTupletCount() == 0 && !inTuplet) {
                chord = other;
                break;
            }
        }
    }
    if (!chord) {
        chord = new CScStem(bar);
        chord->SetNoteDuration(code, dots);
        chord->SetVoice(voice);
        chord->SetTimePosition(start);
        if (grace) {
            chord->SetGrace(true);
            // A grace note is slashed only where the file says so: without it, it is a long one.
            const MxElement* graceElement = element.GetChild(MxKind::kGrace);
            chord->SetHideSlantLineOfGrace(graceElement->GetAttribute("slash") != QLatin1String("yes"));
        }
        bar->AddSubObject(chord);
    }
    auto* head = new CScNoteHead(chord);
    if (unpitched)
        m_unpitchedHeads.push_back(head);
    head->SetVelocity(64);
    chord->AddSubObject(head);
    head->SetDiat(static_cast<unsigned char>(diat));
    head->SetMIDIKey(static_cast<unsigned char>(key));
    if (element.GetAttribute("print-object") == QLatin1String("no"))
        head->SetVisible(false);
    if (const int headType = HeadTypeOf(TextOf(element.GetChild(MxKind::kNotehead))))
        head->SetHeadType(static_cast<unsigned char>(headType));
    // The stem the file gives: a chord's first note decides, its other notes follow it.
    if (!chordMember || !state.lastChord) {
        const QString stem = TextOf(element.GetChild(MxKind::kStem));
        state.lastStemDir = stem == QLatin1String("down") ? 2 : stem == QLatin1String("up") ? 1 : 0;
    }
    if (state.lastStemDir != 0)
        m_stemDirs.insert(chord, state.lastStemDir);
    if (crossStaff != 0)
        m_crossStaffHeads.emplace_back(head, crossStaff);
    return head;
}

// The note's marks go to its chord or rest once, whichever of the chord's notes carries them; breath marks
// and caesuras follow the note in its bar (end -1: a chord's later note, which adds none).
void Importer::ReadNoteMarks(const MxElement& element, CScBaseNote* note, CScBar* bar, int end)
{
    if (!note)
        return;
    for (const MxImport::NoteMarkRead& read : MxImport::ReadNoteMarks(element)) {
        bool present = false;
        for (CScNoteMarkMsg* mark : note->GetNoteMarks())
            present |= mark->GetKind() == read.kind;
        if (present)
            continue;
        auto* mark = new CScNoteMarkMsg(note);
        mark->SetKind(read.kind);
        mark->SetVoice(note->GetVoice());
        note->AddSubObject(mark);
        m_markSides.insert(mark, read.side);
    }
    if (end < 0)
        return;
    for (short kind : MxImport::ReadBreathMarks(element)) {
        auto* mark = new CScSingleMarkMsg(bar);
        mark->SetKind(kind);
        mark->SetTimePosition(std::max(end, 0));
        // Above the staff, where a breath is printed.
        mark->SetPosY(-5 * bar->GetLineSpace());
        bar->AddSubObject(mark);
    }
}

void Importer::PlaceNoteMarks(CScBar* bar)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note)
            continue;
        for (CScNoteMarkMsg* mark : note->GetNoteMarks()) {
            const int side = m_markSides.value(mark, 0);
            if (side != 0)
                mark->SetPlacementSide(note, side == 1);
            mark->ApplyToNote(false, static_cast<unsigned long>(-1));
        }
    }
}

void Importer::ApplyTimes()
{
    CScGuideStaff* columns = m_pScore->GetPartList()->GetGuideStaff();
    CScPartList* parts = m_pScore->GetPartList();
    const int partCount = static_cast<int>(m_partTimes.size());
    std::vector<Meter> current(partCount);
    std::vector<bool> known(partCount, false);
    Meter column;
    for (int m = 0; m < columns->GetGuideBarCount(); ++m) {
        bool change = false;
        for (int p = 0; p < partCount; ++p)
            change |= m_partTimes[p].contains(m);
        for (int p = 0; p < partCount; ++p) {
            auto it = m_partTimes[p].find(m);
            if (it != m_partTimes[p].end()) {
                current[p] = it.value();
                known[p] = true;
            }
        }
        // The column counts in the meter whose length the measure's notes fill, where parts disagree (a 3/2
        // voice written over a 9/4 piano).
        const long long whole = m_pScore->GetWholeNoteTicks();
        const long long reached = m_measureEnds.value(m, 0);
        bool first = true;
        long long best = 0;
        for (int p = 0; p < partCount; ++p) {
            if (!known[p])
                continue;
            const long long length = whole * current[p].up / current[p].down;
            const long long off = std::llabs(length - reached);
            if (first || off < best) {
                column = current[p];
                best = off;
                first = false;
            }
        }
        CScGuideBar* guide = columns->GetGuideBarAt(m);
        if (guide) {
            guide->SetBarTime(CMFraction(column.up, column.down), false);
            // A first or implicit measure that holds less than its meter is a pickup: its length is what it holds.
            const long long length = whole * column.up / column.down;
            if ((m == 0 || m_implicitMeasures.contains(m)) && reached > 0 && reached < length)
                guide->SetUpbeatBar(true);
            // A measure whose notes run past its meter (a cadenza written into one bar) lasts what they fill:
            // counted in its meter, its last notes would sound over the next bar's first.
            if (reached > length)
                guide->SetFreeTimeBar(true);
        }
        // The score stretches a bar written in another meter than its column to the column's length; a file's
        // durations are already the column's, so every bar counts in the column's meter.
        for (int p = 0; p < partCount && p < parts->GetPartCount(); ++p) {
            CScPart* part = parts->GetPartAt(p);
            const Meter meter = column;
            for (int s = 0; part && s < part->GetStaffCount(); ++s) {
                CScBar* bar = part->GetStaffAt(s)->GetBarAt(m);
                if (auto* sign = bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr) {
                    sign->SetTimeUp(meter.up);
                    sign->SetTimeDn(meter.down);
                    sign->SetTimeText(CMString(meter.text.isEmpty() ? QString::number(meter.up) : meter.text));
                    sign->SetStyleFlag1(meter.symbol);
                    // Side by side fractions show in place of the main figures, with a "+" between them.
                    const bool pairs = !meter.pairs.empty();
                    sign->SetStyleFlag0(!pairs);
                    sign->SetStyleFlag3(pairs);
                    sign->SetStyleFlag5(pairs);
                    for (int i = 0; i < 4; ++i) {
                        const bool has = i < static_cast<int>(meter.pairs.size());
                        sign->SetMixedTimeUpAt(i, has ? meter.pairs[static_cast<size_t>(i)].first : 0);
                        sign->SetMixedTimeDnAt(i, has ? meter.pairs[static_cast<size_t>(i)].second : 0);
                    }
                    sign->SetVisible(change);
                }
            }
        }
    }
}

void Importer::ApplyStaffChanges()
{
    ApplyTimes();
    // Clefs and keys staff by staff.
    for (int s = 0; s < m_pScore->GetStaffCount() && s < static_cast<int>(m_staffChanges.size()); ++s) {
        CScStaff* staff = m_pScore->GetStaffAt(s);
        std::vector<StaffChange>& changes = m_staffChanges[s];
        std::stable_sort(changes.begin(), changes.end(),
                         [](const StaffChange& a, const StaffChange& b) { return a.measure < b.measure; });
        int clef = staff->GetBarAt(0) ? staff->GetBarAt(0)->GetClefType() : 1;
        int fifths = 0;
        int major = 1;
        size_t next = 0;
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            bool hideKey = false;
            bool hideTime = false;
            while (next < changes.size() && changes[next].measure <= b) {
                const StaffChange& change = changes[next];
                // -1: no clef change; 0 is the staff without a clef.
                if (change.clef >= 0)
                    clef = change.clef;
                if (change.fifths != 99) {
                    fifths = change.fifths;
                    if (change.major >= 0)
                        major = change.major;
                }
                // A hidden signature hides only where it stands.
                hideKey |= change.hideKey && change.measure == b;
                hideTime |= change.hideTime && change.measure == b;
                ++next;
            }
            CScBar* bar = staff->GetBarAt(b);
            bar->SetClefType(clef);
            bar->SetKeySign(fifths > 0 ? 1 : fifths < 0 ? 2 : 0, static_cast<unsigned char>(std::abs(fifths)));
            if (auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign()))
                key->SetMajor(major != 0);
            if (hideKey)
                bar->SetKeySignMode(kHiddenSignMode);
            if (hideTime)
                bar->SetTimeSignMode(kHiddenSignMode);
        }
    }
}

void Importer::ApplyStaffLines()
{
    // In the file's order per staff: a later change holds from its place on.
    std::stable_sort(m_staffLines.begin(), m_staffLines.end(), [](const StaffLines& a, const StaffLines& b) {
        return a.staff != b.staff ? a.staff < b.staff : a.measure < b.measure;
    });
    for (const StaffLines& lines : m_staffLines) {
        CScStaff* staff = m_pScore->GetStaffAt(lines.staff);
        CScBar* bar = staff ? staff->GetBarAt(lines.measure) : nullptr;
        if (!bar)
            continue;
        if (lines.time > 0) {
            auto* change = new CScStaffLineKind(bar);
            change->SetStaffLineKind(lines.kind);
            change->SetTimePosition(lines.time);
            bar->AddSubObject(change);
            m_lineChangesToPlace.emplace_back(change, lines.time);
        }
        for (int b = lines.measure + (lines.time > 0 ? 1 : 0); b < staff->GetBarCount(); ++b)
            staff->GetBarAt(b)->SetStaffLineKind(lines.kind);
        // A clef change draws the lines it carries from its place on: those in force there.
        for (int b = lines.measure; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* clef = qobject_cast<CScClefMsg*>(sub);
                if (clef && (b > lines.measure || clef->GetTimePosition() >= lines.time))
                    clef->SetStaffLineKind(static_cast<char>(lines.kind));
            }
        }
    }
    // An unpitched note stands where the file places it against its staff's lowest line.
    for (CScNoteHead* head : m_unpitchedHeads) {
        auto* chord = qobject_cast<CScBaseNote*>(head->GetSuperObject());
        auto* bar = chord ? qobject_cast<CScBar*>(chord->GetSuperObject()) : nullptr;
        if (!bar)
            continue;
        unsigned char kind = bar->GetStaffLineKind();
        int changedAt = -1;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* change = qobject_cast<CScStaffLineKind*>(sub);
            if (change && change->GetTimePosition() <= chord->GetTimePosition() && change->GetTimePosition() > changedAt) {
                kind = change->GetStaffLineKind();
                changedAt = change->GetTimePosition();
            }
        }
        if (const int shift = LowestLineStepOfKind(kind))
            head->SetDiat(static_cast<unsigned char>(
                std::clamp(head->GetDiat() + shift, 0, static_cast<int>(CScNoteHead::kMaxDiat))));
    }
}

void Importer::HideStavesTheFileHides()
{
    if (m_staffShown.empty())
        return;
    std::stable_sort(m_staffShown.begin(), m_staffShown.end(),
                     [](const StaffShown& a, const StaffShown& b) { return a.measure < b.measure; });
    auto shownAt = [this](int staff, int bar) {
        bool shown = true;
        for (const StaffShown& change : m_staffShown) {
            if (change.measure > bar)
                break;
            if (change.staff == staff)
                shown = change.shown;
        }
        return shown;
    };
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        CScPage* page = m_pScore->GetPage(p);
        for (int n = 0; page && n < page->GetSystemCount(); ++n) {
            CScSystem* system = page->GetSystemAt(n);
            if (!system || system->GetFirstBarNo() < 0)
                continue;
            for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
                CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
                if (!staff || !systemStaff->IsVisible() || shownAt(staff->GetStaffNo(), system->GetFirstBarNo()))
                    continue;
                // A system keeps one staff to show; the staves below close up over the room this one took,
                // as hiding it in the window does. The systems of the page are stacked again after.
                bool another = false;
                for (int other = 0; other < system->GetSystemStaffCount() && !another; ++other) {
                    CScSystemStaff* candidate = system->GetSystemStaffAt(other);
                    another = other != k && candidate && candidate->IsVisible();
                }
                if (!another)
                    continue;
                int room = 0;
                if (CScSystemStaff* next = system->GetSystemStaffAt(k + 1)) {
                    room = next->GetPosY() - systemStaff->GetPosY();
                } else {
                    for (int above = k - 1; above >= 0 && room == 0; --above) {
                        CScSystemStaff* previous = system->GetSystemStaffAt(above);
                        if (previous && previous->IsVisible())
                            room = systemStaff->GetPosY() - previous->GetPosY();
                    }
                }
                room = std::max(room, 0);
                systemStaff->SetVisible(false);
                systemStaff->SetClosedRoom(room);
                for (int below = k + 1; below < system->GetSystemStaffCount(); ++below) {
                    if (CScSystemStaff* lower = system->GetSystemStaffAt(below))
                        lower->SetOffsetPoint(lower->GetPosX(), lower->GetPosY() - room);
                }
            }
        }
    }
}

void Importer::PlaceLineChanges()
{
    // A change inside a bar draws its lines from its x: just before the note at its time.
    for (const auto& [change, time] : m_lineChangesToPlace) {
        auto* bar = qobject_cast<CScBar*>(change->GetSuperObject());
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        if (column)
            change->SetOffsetPoint(std::max(0, column->GetPosXAtTime(time, 0) - column->GetNoteHeadWidth()), 0);
    }
}

} // namespace

bool CMusicXML3::ReadFile(const QString& path)
{
    QString reason;
    // The path goes to the file system as it is: paths are UTF-8 here, whatever their characters.
    std::unique_ptr<MxElement> root = MxReader::ReadFile(path, &reason);
    if (!root) {
        m_errorText = QStringLiteral("Could not open file: %1\n%2").arg(path, reason);
        return false;
    }
    // Pictures come from beside the document, or from inside its archive: never from anywhere else.
    QFile probe(path);
    const bool archive = probe.open(QIODevice::ReadOnly) && probe.peek(4) == QByteArray("PK\x03\x04", 4);
    probe.close();
    if (archive) {
        m_readResource = [path](const QString& source, QByteArray* bytes) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.size() > MxReader::Limits().maxFileBytes)
                return false;
            return MxReader::ReadResourceInArchive(file.readAll(), source, bytes);
        };
    } else {
        const QString folder = QFileInfo(path).absolutePath();
        m_readResource = [folder](const QString& source, QByteArray* bytes) {
            return MxReader::ReadResourceInFolder(folder, source, bytes);
        };
    }
    return ImportDocument(*root, path);
}

bool CMusicXML3::ReadBytes(const QByteArray& bytes, const QString& name)
{
    QString reason;
    std::unique_ptr<MxElement> root;
    m_readResource = nullptr;
    if (bytes.startsWith("PK\x03\x04")) {
        m_readResource = [bytes](const QString& source, QByteArray* out) {
            return MxReader::ReadResourceInArchive(bytes, source, out);
        };
        QByteArray score;
        if (MxReader::ExtractArchiveScore(bytes, &score, &reason))
            root = MxReader::ParseBytes(score, &reason);
    } else {
        root = MxReader::ParseBytes(bytes, &reason);
    }
    if (!root) {
        m_errorText = QStringLiteral("Could not open file: %1\n%2").arg(name, reason);
        return false;
    }
    return ImportDocument(*root, name);
}

bool CMusicXML3::ImportDocument(const MxElement& root, const QString& name)
{
    if (!m_pScore) {
        m_errorText = QStringLiteral("Could not open file: %1\nthere is no score to read into").arg(name);
        return false;
    }
    Importer importer(m_pScore, m_progress);
    importer.SetResourceReader(m_readResource);
    QString reason;
    if (!importer.Prepare(root, &reason)) {
        m_errorText = QStringLiteral("Could not open file: %1\n%2").arg(name, reason);
        return false;
    }
    importer.Build();
    importer.FinishImport();
    m_errorText.clear();
    return true;
}
