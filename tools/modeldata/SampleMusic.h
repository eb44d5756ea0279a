#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// Metered music for the pages on which recognition is measured note by note: a melody on one staff, or a
// piano's two, in one clef per staff, one key and one metre, each bar filled exactly from rhythm cells. The
// composer draws it (SamplePageComposer::ComposeMusic) and the truth is written from it as MusicXML, so what
// is printed and what is expected are one description.

// Durations are in ticks of a 504th of a quarter, which hold sixteenths and triplets of eighths and
// sixteenths exactly, and so do sevens and nines of 32nds in a quarter's time (504 = 8 x 7 x 9); the
// MusicXML truth uses them as its divisions.
constexpr int kMusicTicksPerQuarter = 504;

enum SampleMusicClef
{
    kMusicTreble,
    kMusicBass,
    kMusicAlto,    // C on the middle line
    kMusicTenor,   // C on the fourth line
    kMusicTreble8, // a G clef with an 8 below: sounds an octave below the written notes
    kMusicClefs
};

// The metres the pages print: 4/4, 3/4, 2/4, 6/8, 3/8, 2/2 and common time (4/4 printed as a C).
struct SampleMetre
{
    int nBeats;
    int nBeatType;
    bool bCommon;
    int BarTicks() const { return nBeats * 4 * kMusicTicksPerQuarter / nBeatType; }
    bool Compound() const { return nBeatType == 8; }
};
extern const SampleMetre kMusicMetres[];
extern const int kMusicMetreCount;

// Printed accidentals of a head.
enum SampleMusicAccidental
{
    kNoAccidental = -1,
    kMusicSharp = 0,
    kMusicFlat = 1,
    kMusicNatural = 2,
};

// A note, chord or rest of one staff. Staff positions count half spaces above the bottom line.
// What a score may hold beyond plain metered music.
struct SampleMusicExtras
{
    // Sevens and nines of 32nds under one beam, each group in a quarter's time (simple metres of quarters).
    bool bTuplets = false;
    // A staff in the G or the F clef changes to the other before a note within a bar, a small clef
    // printed there; the staff keeps the new clef until it changes back.
    bool bClefChanges = false;
    // Systems as other engravers set them: a quartet's staves stand in a bracket with hooks at its ends, the
    // clefs close after it (a piano's keep their brace).
    bool bBrackets = false;
    // Heavier print than the model data is drawn in: clefs and time digits of a stronger weight, the digits
    // broader, as another engraver's face prints them.
    bool bHeavy = false;
};

struct SampleMusicNote
{
    QVector<int> positions;          // ascending; empty for a rest
    int nAccidental = kNoAccidental; // printed before the lowest head (a chord prints at most that one)
    int nTicks = 0;                  // as played (a triplet's eighth is 4)
    int nType = 4;                   // 1 whole, 2 half, 4 quarter, 8 eighth, 16 sixteenth, 32 32nd
    int nDots = 0;
    bool bTriplet = false; // three in the time of two
    int nTuplet = 0;       // else a group of this many (7 or 9) in the time of 8
    int nBeam = -1;        // beam group within the bar's staff, -1 for none
    bool bBarRest = false; // a whole rest filling the bar, whatever the metre
    int nClefBefore = -1;  // a clef (SampleMusicClef) the staff changes to just before this note
    bool IsRest() const { return positions.isEmpty(); }
    // Beams or flags the note's value carries.
    int Levels() const { return nType >= 32 ? 3 : nType == 16 ? 2 : nType == 8 ? 1 : 0; }
    // The figure printed over its group: 3 for a triplet, 7 or 9, 0 for none.
    int TupletFigure() const { return bTriplet ? 3 : nTuplet; }
};

struct SampleMusicBar
{
    QVector<QVector<SampleMusicNote>> staves; // each staff's notes in time order
};

struct SampleMusicScore
{
    QVector<int> clefs; // per staff (SampleMusicClef)
    // The parts top down, as their names and staff counts; none: one part of every staff.
    QStringList partNames;
    QVector<int> partStaves;
    int nKey = 0;       // sharps (> 0) or flats (< 0)
    int nMetre = 0;     // into kMusicMetres
    QVector<SampleMusicBar> bars;
};

// A written pitch: step letter, alteration in semitones and octave (4 from middle C up), as sounding.
struct SampleMusicPitch
{
    char cStep = 'C';
    int nAlter = 0;
    int nOctave = 4;
    bool operator==(const SampleMusicPitch& other) const
    {
        return cStep == other.cStep && nAlter == other.nAlter && nOctave == other.nOctave;
    }
};

namespace SampleMusic {
// Composes nBars bars from nSeed; a third of the scores are for piano.
SampleMusicScore Compose(uint64_t nSeed, int nBars, const SampleMusicExtras& extras = SampleMusicExtras());
// A string quartet's nBars bars from nSeed: treble, treble, alto, and tenor or bass.
SampleMusicScore ComposeQuartet(uint64_t nSeed, int nBars);
// A song's nBars bars from nSeed: a voice's staff over a piano's two.
SampleMusicScore ComposeSong(uint64_t nSeed, int nBars);

// The key's alteration of the step at nPosition under nClef (-1, 0, +1).
int KeyAlter(int nClef, int nPosition, int nKey);

// The pitch of a head at nPosition under nClef and nKey, where nAlterInForce is the alteration an earlier
// accidental of the bar set at that position (or this head's own), or kNoAlterInForce for the key's.
constexpr int kNoAlterInForce = 100;
SampleMusicPitch Pitch(int nClef, int nPosition, int nKey, int nAlterInForce = kNoAlterInForce);

// The pitches of each note of a bar's staff (an empty list for a rest), with every accidental held for the
// rest of the bar at its staff position, or up to a clef change, which starts the bar's accidentals afresh.
// nClef is the clef in force at the bar's start.
QVector<QVector<SampleMusicPitch>> BarPitches(const QVector<SampleMusicNote>& notes, int nClef, int nKey);

// The clef in force on staff k at the start of each bar.
QVector<int> ClefsAtBarStarts(const SampleMusicScore& score, int k);

// The score as partwise MusicXML 4.0: a part per instrument, two staves for a piano.
QByteArray ToMusicXml(const SampleMusicScore& score, const QString& title);
} // namespace SampleMusic
