/*
 * Composes random scores from a seed and writes them out as MusicXML. The three Compose functions
 * draw metre, key and clefs from one random stream, then FillScore goes bar by bar and staff by
 * staff, where FillBar strings rhythm cells together until the bar is full and ChangeClefInBar may
 * switch the clef. Notes are stored as staff positions with printed accidentals, never as pitches;
 * BarPitches derives those later by replaying the bar's accidentals and clef changes. ToMusicXml
 * relies on that replay and on staves that add up exactly to the metre's bar length. As all draws
 * share one stream, adding or reordering one changes everything composed after it.
 */
#include "SampleMusic.h"

#include "SampleRandom.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>

// A score stores its metre as an index into this table, and the index is drawn at random, so
// reordering or adding rows changes what a given seed composes.
const SampleMetre kMusicMetres[] = {{4, 4, false}, {3, 4, false}, {2, 4, false}, {6, 8, false},
                                    {3, 8, false}, {2, 2, false}, {4, 4, true}};
const int kMusicMetreCount = sizeof(kMusicMetres) / sizeof(kMusicMetres[0]);

namespace {

// A cell unit is 504 / 12 = 42 ticks, so a quarter is 12 units, a dotted quarter 18 and a whole
// note 48.
constexpr int kQuarter = kMusicTicksPerQuarter;
// The rhythm cells count in twelfths of a quarter.
constexpr int kCellTick = kQuarter / 12;

// The diatonic degree (steps above C0) of each clef's bottom line, as sounding: E4, G2, F3, D3 and, for the
// G clef with an 8 below, E3.
const int kBottomLineDegree[kMusicClefs] = {4 * 7 + 2, 2 * 7 + 4, 3 * 7 + 3, 3 * 7 + 1, 3 * 7 + 2};
// Indexed by degree modulo 7, so the letters must start at C like the degrees do.
const char kSteps[] = "CDEFGAB";
// Steps (0 = C) in the order a key signature adds its sharps, and its flats.
const int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};
// The sharp order read backwards. Both tables hold seven steps, which limits a key to seven sharps
// or flats either way.
const int kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};

// Staff positions and diatonic degrees both advance one per line or space, so a plain sum is
// enough: position 4 under the G clef is 30 + 4 = 34, the B of octave 4.
int Degree(int nClef, int nPosition)
{
    return kBottomLineDegree[nClef] + nPosition;
}

// Gives 0 both for a natural and for no accidental at all. Callers must rule out kNoAccidental
// first, because a 0 held in force cancels the key's sharp or flat.
int AccidentalAlter(int nAccidental)
{
    return nAccidental == kMusicSharp ? 1 : nAccidental == kMusicFlat ? -1 : 0;
}

// One value of a rhythm cell.
struct CellNote
{
    int nType;
    int nDots;
    bool bRest;
    // A note uses either this or nTuplet; TicksOf looks at nTuplet first.
    bool bTriplet = false;
    int nTuplet = 0; // a group of this many in the time of 8
};

struct Cell
{
    // In twelfths of a quarter, and equal to what TicksOf gives for the notes together. FillBar
    // advances by this number but stores the notes' own ticks, so a mismatch would leave the bar
    // too long or too short. Two eighths: 12 x 42 = 504 = 2 x 252.
    int nTicks;
    int nAlign;    // starts only at multiples of this within the bar
    int nBarTicks; // only in bars of this length (0: any)
    double dWeight;
    bool bBeamed; // its notes form one beamed group (rests at its ends stand outside it)
    QVector<CellNote> notes;
};

// Starts from the plain value, 2016 / nType, then applies the dot or the group's ratio. A dotted
// quarter is 504 + 252 = 756 and a triplet eighth 252 x 2 / 3 = 168. The cells carry at most one
// dot, worth half the value.
int TicksOf(const CellNote& note)
{
    int nTicks = 4 * kQuarter / note.nType;
    if (note.nDots > 0)
        nTicks += nTicks / 2;
    // A 32nd is 63 ticks; in a seven it lasts 63 x 8 / 7 = 72 and in a nine 63 x 8 / 9 = 56. Both
    // divide without remainder, so 7 x 72 and 9 x 56 each come to exactly 504.
    if (note.nTuplet > 0)
        return nTicks * 8 / note.nTuplet;
    return note.bTriplet ? nTicks * 2 / 3 : nTicks;
}

// The cells of simple metres (the beat a quarter or a half) and of compound ones (a dotted quarter).
// A beamed group of n 32nds in a quarter's time.
Cell ThirtySecondsCell(int n, double dWeight)
{
    // Aligned to 12 as well as 12 long, so the group starts on a quarter and never straddles two.
    Cell cell{12, 12, 0, dWeight, true, {}};
    for (int i = 0; i < n; ++i)
        cell.notes << CellNote{32, 0, false, false, n};
    return cell;
}

// Every cell here is a multiple of 12 units long, so a bar filled from them stays on quarter
// boundaries, and the plain quarter always fits in what is left.
QVector<Cell> SimpleCells(bool bTriplets, bool bTuplets)
{
    // Columns are length, alignment, required bar length, weight, beamed and notes. The alignment
    // keeps long values on strong beats: in 4/4 a half (24) may start at 0 or 24, a dotted half
    // (36) only at 0, while a dotted quarter with its eighth is 24 long but may start on any
    // quarter that leaves room. The whole note also demands a bar of 48.
    QVector<Cell> cells = {
        {48, 48, 48, 1.0, false, {{1, 0, false}}},
        {36, 36, 0, 1.2, false, {{2, 1, false}}},
        {24, 24, 0, 3.0, false, {{2, 0, false}}},
        {24, 24, 0, 0.5, false, {{2, 0, true}}},
        {12, 12, 0, 5.0, false, {{4, 0, false}}},
        {12, 12, 0, 1.2, false, {{4, 0, true}}},
        {24, 12, 0, 2.0, false, {{4, 1, false}, {8, 0, false}}},
        {12, 12, 0, 5.0, true, {{8, 0, false}, {8, 0, false}}},
        {12, 12, 0, 2.0, true, {{16, 0, false}, {16, 0, false}, {16, 0, false}, {16, 0, false}}},
        {12, 12, 0, 1.5, true, {{8, 0, false}, {16, 0, false}, {16, 0, false}}},
        {12, 12, 0, 0.6, false, {{8, 0, false}, {8, 0, true}}},
        {12, 12, 0, 0.6, false, {{8, 0, true}, {8, 0, false}}},
        {12, 12, 0, 0.5, true, {{8, 0, true}, {16, 0, false}, {16, 0, false}}},
        {12, 12, 0, 0.4, true, {{16, 0, true}, {16, 0, false}, {16, 0, false}, {16, 0, false}}},
    };
    if (bTriplets)
        cells << Cell{12, 12, 0, 1.5, true, {{8, 0, false, true}, {8, 0, false, true}, {8, 0, false, true}}};
    // About one quarter in three.
    if (bTuplets)
        cells << ThirtySecondsCell(7, 5.0) << ThirtySecondsCell(9, 5.0);
    return cells;
}

// The unit is the dotted quarter, 18: one fills a 3/8 bar (756 ticks) and two a 6/8 bar (1512).
// The dotted half requires a bar of 36, so only 6/8 gets it.
QVector<Cell> CompoundCells()
{
    return {
        {36, 36, 36, 1.0, false, {{2, 1, false}}},
        {18, 18, 0, 5.0, true, {{8, 0, false}, {8, 0, false}, {8, 0, false}}},
        {18, 18, 0, 3.0, false, {{4, 1, false}}},
        {18, 18, 0, 3.0, false, {{4, 0, false}, {8, 0, false}}},
        {18, 18, 0, 0.7, false, {{4, 0, true}, {8, 0, false}}},
        {18, 18, 0, 0.7, true, {{8, 0, true}, {8, 0, false}, {8, 0, false}}},
    };
}

// A staff's melody: where its next note goes.
struct Melody
{
    int nPosition = 4;

    // Position 0 is the bottom line and 8 the top one, so -6 and 14 are the third ledger lines. An
    // excursion lasts for one note unless another is drawn: from 14 the next ordinary move lands
    // between 11 and 17 and is clamped to 11.
    int Next(SampleRandom& random)
    {
        // Mostly steps and small leaps within the staff and a line beyond it; now and then out to the third
        // ledger line above or below.
        if (random.Chance(0.06))
            nPosition = random.Chance(0.5) ? random.Int(-6, -3) : random.Int(11, 14);
        else
            nPosition = std::clamp(nPosition + random.Int(-3, 3), -3, 11);
        return nPosition;
    }
};

// The other clef of a staff that changes between G and F; -1 for the other clefs.
int ChangedClef(int nClef)
{
    return nClef == kMusicTreble ? kMusicBass : nClef == kMusicBass ? kMusicTreble : -1;
}

// Now and then a change of clef before a note of the bar other than its first, never inside a beamed
// group. The accidentals before it hold only up to it: a note after it at a position one of them altered
// drops its own accidental, so that no reading of the bar depends on whether they reach over the change.
void ChangeClefInBar(SampleRandom& random, int* pnClef, QVector<SampleMusicNote>* pNotes)
{
    QVector<SampleMusicNote>& notes = *pNotes;
    const int nOther = ChangedClef(*pnClef);
    if (nOther < 0 || !random.Chance(0.4))
        return;
    // A note qualifies if it is unbeamed or its group differs from the previous note's, so the
    // first note of a beamed group counts and the ones inside it don't. A bar with a single note
    // or rest offers no place and keeps its clef.
    QVector<int> places;
    for (int i = 1; i < notes.size(); ++i)
        if (!notes[i].IsRest() && (notes[i].nBeam < 0 || notes[i].nBeam != notes[i - 1].nBeam))
            places << i;
    if (places.isEmpty())
        return;
    const int nAt = places[random.Int(0, places.size() - 1)];
    notes[nAt].nClefBefore = nOther;
    *pnClef = nOther;
    // Only the lowest head carries a printed accidental, so the first position is the one to
    // remember.
    QSet<int> altered;
    for (int i = 0; i < nAt; ++i)
        if (notes[i].nAccidental != kNoAccidental)
            altered.insert(notes[i].positions.first());
    for (int i = nAt; i < notes.size(); ++i)
        if (!notes[i].IsRest() && altered.contains(notes[i].positions.first()))
            notes[i].nAccidental = kNoAccidental;
}

// Appends cells until the bar is full. The melody is passed by reference and carries its position
// into the staff's next bar; beam numbers and accidentals start afresh in each bar. nClef is the
// clef at the bar's start and serves only to look up the key's alterations.
void FillBar(SampleRandom& random, const SampleMetre& metre, int nClef, int nKey, Melody& melody,
             const SampleMusicExtras& extras, QVector<SampleMusicNote>* pNotes)
{
    const int nBarTicks = metre.BarTicks();
    QVector<SampleMusicNote>& notes = *pNotes;
    // The rest takes its ticks from the metre although its type is a whole: in 3/4 it lasts 1512
    // ticks, not 2016. bBarRest tells ToMusicXml to leave the type out.
    if (random.Chance(0.05)) {
        SampleMusicNote rest;
        rest.nTicks = nBarTicks;
        rest.nType = 1;
        rest.bBarRest = true;
        notes << rest;
        return;
    }
    // Metres in halves get neither triplets nor sevens and nines, since those cells span a
    // quarter. The list must outlive the loop below, which keeps pointers into it.
    const QVector<Cell> cells =
        metre.Compound() ? CompoundCells()
                         : SimpleCells(metre.nBeatType == 4, extras.bTuplets && metre.nBeatType == 4);
    // The alteration each accidental of the bar holds at its staff position.
    QHash<int, int> inForce;
    int nAt = 0;
    int nBeam = 0;
    // At the top of the loop nAt is a multiple of the metre's unit, a quarter or a dotted quarter.
    // A cell one unit long therefore always fits, and the bar ends exactly at nBarTicks.
    while (nAt < nBarTicks) {
        double dTotal = 0;
        QVector<const Cell*> fitting;
        // Alignment and lengths are in cell units, nAt and nBarTicks in ticks, hence the factor.
        // At tick 1008 of a 4/4 bar a half fits (1008 % 1008 = 0), but a dotted half doesn't (1008
        // % 1512 = 1008).
        for (const Cell& cell : cells)
            if (nAt % (cell.nAlign * kCellTick) == 0 && nAt + cell.nTicks * kCellTick <= nBarTicks &&
                (cell.nBarTicks == 0 || cell.nBarTicks * kCellTick == nBarTicks)) {
                fitting << &cell;
                dTotal += cell.dWeight;
            }
        double dPick = random.Uniform(0, dTotal);
        // A weighted pick: dPick is reduced by each weight passed over until it falls within one.
        // With weights 3, 5 and 2, a draw of 6 skips the first, leaving 3, and takes the second.
        // The last cell is the fallback should rounding carry the draw past the end.
        const Cell* pCell = fitting.last();
        for (const Cell* pCandidate : fitting) {
            if (dPick < pCandidate->dWeight) {
                pCell = pCandidate;
                break;
            }
            dPick -= pCandidate->dWeight;
        }
        for (const CellNote& value : pCell->notes) {
            SampleMusicNote note;
            note.nType = value.nType;
            note.nDots = value.nDots;
            note.bTriplet = value.bTriplet;
            note.nTuplet = value.nTuplet;
            note.nTicks = TicksOf(value);
            // A rest in a beamed cell keeps -1, so the group begins at the first sounding note and
            // ChangeClefInBar may put a clef there.
            if (pCell->bBeamed && !value.bRest)
                note.nBeam = nBeam;
            if (!value.bRest) {
                const int nPosition = melody.Next(random);
                note.positions << nPosition;
                // Chords on the longer values, of thirds and fourths, so no two heads stand a step apart.
                if (note.nType <= 4 && random.Chance(0.15)) {
                    // Positions stay ascending and within the third ledger line, 14. From 11 a
                    // second head 4 steps up would be 15 and is dropped, and the third, 2 higher
                    // still, fails the same limit.
                    const int nSecond = nPosition + random.Int(2, 4);
                    if (nSecond <= 14)
                        note.positions << nSecond;
                    if (nSecond + 2 <= 14 && random.Chance(0.5))
                        note.positions << nSecond + 2;
                }
                // An accidental alters what the key and the bar so far give that position: a plain step
                // becomes sharp or flat, an altered one natural.
                if (random.Chance(0.12)) {
                    // The accidental already in force at this position wins over the key. With one
                    // sharp, the G clef's top line (position 8, degree 38, an F) is already
                    // raised, so it gets a natural; that records 0, and a later accidental there
                    // is a sharp or flat again.
                    const int nAlter =
                        inForce.value(nPosition, SampleMusic::KeyAlter(nClef, nPosition, nKey));
                    note.nAccidental = nAlter != 0          ? kMusicNatural
                                       : random.Chance(0.5) ? kMusicSharp
                                                            : kMusicFlat;
                    inForce.insert(nPosition, AccidentalAlter(note.nAccidental));
                }
            }
            notes << note;
        }
        // Each beamed cell takes its own number, so two pairs of eighths side by side become
        // groups 0 and 1 rather than one beam of four.
        if (pCell->bBeamed)
            ++nBeam;
        nAt += pCell->nTicks * kCellTick;
    }
}

// Every staff's melody and bars, from the random stream after the score's metre, key and clefs.
void FillScore(SampleRandom& random, int nBars, SampleMusicScore* pScore,
               const SampleMusicExtras& extras = SampleMusicExtras());

} // namespace

// Leaves partNames and partStaves empty, which ToMusicXml reads as a single part holding all the
// staves.
SampleMusicScore SampleMusic::Compose(uint64_t nSeed, int nBars, const SampleMusicExtras& extras)
{
    SampleRandom random(nSeed);
    SampleMusicScore score;
    // The redraws below happen only when tuplets are wanted, so they don't disturb the random
    // stream of other scores. They end because the table has metres in quarters.
    score.nMetre = random.Int(0, kMusicMetreCount - 1);
    // Tuplets of 32nds stand in a quarter's time: the metre counts quarters.
    while (extras.bTuplets && kMusicMetres[score.nMetre].nBeatType != 4)
        score.nMetre = random.Int(0, kMusicMetreCount - 1);
    score.nKey = random.Int(-5, 5);
    if (random.Chance(1.0 / 3.0))
        score.clefs = {kMusicTreble, kMusicBass};
    else if (extras.bClefChanges)
        score.clefs = {random.Chance(0.5) ? kMusicTreble : kMusicBass};
    else
        score.clefs = {random.Int(0, kMusicClefs - 1)};
    FillScore(random, nBars, &score, extras);
    return score;
}

SampleMusicScore SampleMusic::ComposeQuartet(uint64_t nSeed, int nBars)
{
    SampleRandom random(nSeed);
    SampleMusicScore score;
    score.nMetre = random.Int(0, kMusicMetreCount - 1);
    score.nKey = random.Int(-4, 4);
    // Two violins, a viola and a cello, which reads its higher passages in the tenor clef.
    score.clefs = {kMusicTreble, kMusicTreble, kMusicAlto, random.Chance(0.5) ? kMusicTenor : kMusicBass};
    score.partNames = QStringList{QStringLiteral("Violin 1"), QStringLiteral("Violin 2"),
                                  QStringLiteral("Viola"), QStringLiteral("Cello")};
    // One entry per part, adding up to the number of clefs; ToMusicXml finds a part's first staff
    // by summing these.
    score.partStaves = {1, 1, 1, 1};
    FillScore(random, nBars, &score);
    return score;
}

SampleMusicScore SampleMusic::ComposeSong(uint64_t nSeed, int nBars)
{
    SampleRandom random(nSeed);
    SampleMusicScore score;
    score.nMetre = random.Int(0, kMusicMetreCount - 1);
    score.nKey = random.Int(-4, 4);
    // A voice over a piano; a tenor's part is written in the treble clef an octave up.
    score.clefs = {random.Chance(0.3) ? kMusicTreble8 : kMusicTreble, kMusicTreble, kMusicBass};
    score.partNames = QStringList{QStringLiteral("Voice"), QStringLiteral("Piano")};
    // The voice takes staff 0 and the piano staves 1 and 2, in the order of the clefs above.
    score.partStaves = {1, 2};
    FillScore(random, nBars, &score);
    return score;
}

namespace {

void FillScore(SampleRandom& random, int nBars, SampleMusicScore* pScore, const SampleMusicExtras& extras)
{
    SampleMusicScore& score = *pScore;
    // One melody per staff, kept for the whole score so the line runs on over the barlines. They
    // start at 1 to 7, inside the staff.
    QVector<Melody> melodies(score.clefs.size());
    for (Melody& melody : melodies)
        melody.nPosition = random.Int(1, 7);
    // A running copy: clef changes update it, while score.clefs keeps the opening clefs that
    // ClefsAtBarStarts starts from.
    QVector<int> clefs = score.clefs;
    const SampleMetre& metre = kMusicMetres[score.nMetre];
    for (int n = 0; n < nBars; ++n) {
        SampleMusicBar bar;
        bar.staves.resize(score.clefs.size());
        for (int k = 0; k < score.clefs.size(); ++k) {
            FillBar(random, metre, clefs[k], score.nKey, melodies[k], extras, &bar.staves[k]);
            if (extras.bClefChanges)
                ChangeClefInBar(random, &clefs[k], &bar.staves[k]);
        }
        score.bars << bar;
    }
}

} // namespace

// Reduces the position to a step and looks for it among the first |nKey| entries of the key's
// order. With two flats these are B and E, so the G clef's bottom line (degree 30, step 2, an E)
// gives -1 and the space above it (an F) gives 0.
int SampleMusic::KeyAlter(int nClef, int nPosition, int nKey)
{
    const int nStep = ((Degree(nClef, nPosition) % 7) + 7) % 7;
    const int* pOrder = nKey > 0 ? kSharpOrder : kFlatOrder;
    for (int i = 0; i < std::abs(nKey); ++i)
        if (pOrder[i] == nStep)
            return nKey > 0 ? 1 : -1;
    return 0;
}

// nAlterInForce replaces the key's alteration rather than adding to it, so a natural (0) cancels a
// key's sharp; this is why "none" needs a value of its own. Step and octave are the degree's
// remainder and quotient by 7, which needs a degree of 0 or more: under the G clef position -2 is
// 28, C of octave 4.
SampleMusicPitch SampleMusic::Pitch(int nClef, int nPosition, int nKey, int nAlterInForce)
{
    const int nDegree = Degree(nClef, nPosition);
    SampleMusicPitch pitch;
    pitch.cStep = kSteps[nDegree % 7];
    pitch.nOctave = nDegree / 7;
    pitch.nAlter = nAlterInForce != kNoAlterInForce ? nAlterInForce : KeyAlter(nClef, nPosition, nKey);
    return pitch;
}

// Replays the bar in time order and returns one list per note, rests included, so the result can
// be indexed alongside notes, and each list alongside that note's positions.
QVector<QVector<SampleMusicPitch>> SampleMusic::BarPitches(const QVector<SampleMusicNote>& notes, int nClef,
                                                           int nKey)
{
    QVector<QVector<SampleMusicPitch>> pitches;
    QHash<int, int> inForce;
    for (const SampleMusicNote& note : notes) {
        // The clef must switch before this note's heads are read, since the change is printed in
        // front of it.
        if (note.nClefBefore >= 0) {
            nClef = note.nClefBefore;
            inForce.clear();
        }
        QVector<SampleMusicPitch> heads;
        for (int i = 0; i < note.positions.size(); ++i) {
            const int nPosition = note.positions[i];
            // Recorded before the pitch is taken, so the accidental applies to its own head as
            // well as to later ones at that position, including upper heads of chords.
            if (i == 0 && note.nAccidental != kNoAccidental)
                inForce.insert(nPosition, AccidentalAlter(note.nAccidental));
            heads << Pitch(nClef, nPosition, nKey, inForce.value(nPosition, kNoAlterInForce));
        }
        pitches << heads;
    }
    return pitches;
}

// The clef is noted before the bar's own changes are scanned, so a change inside bar 0 first shows
// in entry 1. A staff index the score lacks gives treble throughout.
QVector<int> SampleMusic::ClefsAtBarStarts(const SampleMusicScore& score, int k)
{
    QVector<int> clefs;
    int nClef = score.clefs.value(k, kMusicTreble);
    for (const SampleMusicBar& bar : score.bars) {
        clefs << nClef;
        for (const SampleMusicNote& note : bar.staves.value(k))
            if (note.nClefBefore >= 0)
                nClef = note.nClefBefore;
    }
    return clefs;
}

// Writes part by part, and within a part bar by bar with its staves one after another. MusicXML
// fixes the order of child elements in attributes and note, so the write calls below can't be
// rearranged freely.
QByteArray SampleMusic::ToMusicXml(const SampleMusicScore& score, const QString& title)
{
    const auto typeName = [](int nType) {
        return nType == 1    ? "whole"
               : nType == 2  ? "half"
               : nType == 4  ? "quarter"
               : nType == 8  ? "eighth"
               : nType == 16 ? "16th"
                             : "32nd";
    };
    // Indexed by SampleMusicAccidental from sharp = 0; kNoAccidental is -1 and has to be excluded
    // before the lookup.
    static const char* const kAccidentalNames[] = {"sharp", "flat", "natural"};
    struct ClefSign
    {
        const char* pszSign;
        int nLine;
        int nOctaveChange;
    };
    // Rows follow the SampleMusicClef enum. The last one lowers the clef by an octave, in line
    // with the bottom line degree of that clef, so the pitches written are the sounding ones.
    static const ClefSign kClefSigns[kMusicClefs] = {
        {"G", 2, 0}, {"F", 4, 0}, {"C", 3, 0}, {"C", 4, 0}, {"G", 2, -1}};

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(
        QStringLiteral("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                       "\"http://www.musicxml.org/dtds/partwise.dtd\">"));
    xml.writeStartElement(QStringLiteral("score-partwise"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    xml.writeTextElement(QStringLiteral("movement-title"), title);
    // Each part's first staff and staff count: a piano's two staves are one part, a voice or a string
    // its own.
    QVector<int> firstStaves;
    QVector<int> staffCounts = score.partStaves;
    QStringList names = score.partNames;
    if (staffCounts.isEmpty()) {
        staffCounts = {static_cast<int>(score.clefs.size())};
        names = QStringList{score.clefs.size() > 1 ? QStringLiteral("Piano") : QStringLiteral("Melody")};
    }
    // Running sums of the staff counts: a song's {1, 2} gives first staves {0, 1}. The step reads
    // staffCounts[p] before it advances p.
    for (int p = 0, first = 0; p < staffCounts.size(); first += staffCounts[p++])
        firstStaves << first;
    xml.writeStartElement(QStringLiteral("part-list"));
    for (int p = 0; p < staffCounts.size(); ++p) {
        xml.writeStartElement(QStringLiteral("score-part"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P%1").arg(p + 1));
        xml.writeTextElement(QStringLiteral("part-name"), names.value(p));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    const SampleMetre& metre = kMusicMetres[score.nMetre];
    // Worked out once for all staves, because BarPitches needs the clef at each bar's start and an
    // earlier bar may have changed it.
    QVector<QVector<int>> barClefs;
    for (int k = 0; k < score.clefs.size(); ++k)
        barClefs << ClefsAtBarStarts(score, k);
    for (int p = 0; p < staffCounts.size(); ++p) {
        const int nFirstStaff = firstStaves[p];
        const int nStaves = staffCounts[p];
        const bool bPiano = nStaves > 1;
        xml.writeStartElement(QStringLiteral("part"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("P%1").arg(p + 1));
        const auto writeClef = [&](int nClef, int k) {
            const ClefSign& clef = kClefSigns[nClef];
            xml.writeStartElement(QStringLiteral("clef"));
            // The staff number counts within the part, from 1: a song's staff 2 is the piano's
            // second staff. Parts with one staff omit it.
            if (bPiano)
                xml.writeAttribute(QStringLiteral("number"), QString::number(k - nFirstStaff + 1));
            xml.writeTextElement(QStringLiteral("sign"), QString::fromLatin1(clef.pszSign));
            xml.writeTextElement(QStringLiteral("line"), QString::number(clef.nLine));
            if (clef.nOctaveChange != 0)
                xml.writeTextElement(QStringLiteral("clef-octave-change"),
                                     QString::number(clef.nOctaveChange));
            xml.writeEndElement();
        };
        for (int m = 0; m < score.bars.size(); ++m) {
            const SampleMusicBar& bar = score.bars[m];
            xml.writeStartElement(QStringLiteral("measure"));
            xml.writeAttribute(QStringLiteral("number"), QString::number(m + 1));
            // Divisions, key, time and opening clefs stand only in the first bar and hold from
            // there on; later clef changes get their own attributes element in front of their
            // note.
            if (m == 0) {
                xml.writeStartElement(QStringLiteral("attributes"));
                xml.writeTextElement(QStringLiteral("divisions"), QString::number(kMusicTicksPerQuarter));
                xml.writeStartElement(QStringLiteral("key"));
                xml.writeTextElement(QStringLiteral("fifths"), QString::number(score.nKey));
                xml.writeEndElement();
                xml.writeStartElement(QStringLiteral("time"));
                if (metre.bCommon)
                    xml.writeAttribute(QStringLiteral("symbol"), QStringLiteral("common"));
                xml.writeTextElement(QStringLiteral("beats"), QString::number(metre.nBeats));
                xml.writeTextElement(QStringLiteral("beat-type"), QString::number(metre.nBeatType));
                xml.writeEndElement();
                if (bPiano)
                    xml.writeTextElement(QStringLiteral("staves"), QString::number(nStaves));
                for (int k = nFirstStaff; k < nFirstStaff + nStaves; ++k)
                    writeClef(score.clefs[k], k);
                xml.writeEndElement();
            }
            for (int k = nFirstStaff; k < nFirstStaff + nStaves && k < bar.staves.size(); ++k) {
                // Notes move the bar's time forward, so after one staff it must go back a full bar
                // before the next begins at the start. This holds because FillBar fills staves to
                // exactly BarTicks().
                if (k > nFirstStaff) {
                    xml.writeStartElement(QStringLiteral("backup"));
                    xml.writeTextElement(QStringLiteral("duration"), QString::number(metre.BarTicks()));
                    xml.writeEndElement();
                }
                const QVector<SampleMusicNote>& notes = bar.staves[k];
                const QVector<QVector<SampleMusicPitch>> pitches =
                    BarPitches(notes, barClefs[k][m], score.nKey);
                for (int i = 0; i < notes.size(); ++i) {
                    const SampleMusicNote& note = notes[i];
                    if (note.nClefBefore >= 0) {
                        xml.writeStartElement(QStringLiteral("attributes"));
                        writeClef(note.nClefBefore, k);
                        xml.writeEndElement();
                    }
                    // One note element per head; a rest has no positions but still needs one
                    // element, hence at least one pass. Heads after the first carry the chord
                    // mark, so they sound with it instead of adding time.
                    for (int j = 0; j < std::max(1, static_cast<int>(note.positions.size())); ++j) {
                        xml.writeStartElement(QStringLiteral("note"));
                        if (j > 0)
                            xml.writeEmptyElement(QStringLiteral("chord"));
                        if (note.IsRest()) {
                            xml.writeEmptyElement(QStringLiteral("rest"));
                            // Qt still accepts attributes right after writeEmptyElement, so this
                            // one lands on the rest element.
                            if (note.bBarRest)
                                xml.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
                        } else {
                            const SampleMusicPitch& pitch = pitches[i][j];
                            xml.writeStartElement(QStringLiteral("pitch"));
                            xml.writeTextElement(QStringLiteral("step"), QString(QLatin1Char(pitch.cStep)));
                            if (pitch.nAlter != 0)
                                xml.writeTextElement(QStringLiteral("alter"), QString::number(pitch.nAlter));
                            xml.writeTextElement(QStringLiteral("octave"), QString::number(pitch.nOctave));
                            xml.writeEndElement();
                        }
                        xml.writeTextElement(QStringLiteral("duration"), QString::number(note.nTicks));
                        xml.writeTextElement(QStringLiteral("voice"), QString::number(k - nFirstStaff + 1));
                        if (!note.bBarRest)
                            xml.writeTextElement(QStringLiteral("type"),
                                                 QString::fromLatin1(typeName(note.nType)));
                        for (int d = 0; d < note.nDots; ++d)
                            xml.writeEmptyElement(QStringLiteral("dot"));
                        if (j == 0 && note.nAccidental != kNoAccidental)
                            xml.writeTextElement(QStringLiteral("accidental"),
                                                 QString::fromLatin1(kAccidentalNames[note.nAccidental]));
                        // The duration above already includes the ratio; this states it for the
                        // notation: 3 in the time of 2, or 7 or 9 in the time of 8.
                        if (note.TupletFigure() > 0) {
                            xml.writeStartElement(QStringLiteral("time-modification"));
                            xml.writeTextElement(QStringLiteral("actual-notes"),
                                                 QString::number(note.TupletFigure()));
                            xml.writeTextElement(QStringLiteral("normal-notes"),
                                                 note.bTriplet ? QStringLiteral("2") : QStringLiteral("8"));
                            xml.writeEndElement();
                        }
                        if (bPiano)
                            xml.writeTextElement(QStringLiteral("staff"),
                                                 QString::number(k - nFirstStaff + 1));
                        xml.writeEndElement();
                    }
                }
            }
            // The final barline closes the last bar of every part, after all of its staves.
            if (m == score.bars.size() - 1) {
                xml.writeStartElement(QStringLiteral("barline"));
                xml.writeAttribute(QStringLiteral("location"), QStringLiteral("right"));
                xml.writeTextElement(QStringLiteral("bar-style"), QStringLiteral("light-heavy"));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}
