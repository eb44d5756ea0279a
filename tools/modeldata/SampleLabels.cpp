/*
 * Holds the fixed vocabulary of labels for the marks on a score page and answers questions about
 * it. One constant table carries it all: each row joins a dotted label to the name of an element
 * kind and a short description in words. SampleLabels hands out that table itself, and
 * IsSampleLabel searches the same rows, so the list and the membership test cannot drift apart.
 * Nothing here changes the table once it is built, and neither function keeps state between calls.
 */
#include "SampleLabels.h"

namespace {

// The label is the key of a row; the second string is coarser and cannot lead back to it. All
// flags share "Hook", for example, and both the art. and the orn. labels are "Articulation". Row
// order is visible to callers through SampleLabels: "stem.up" is at index 5, and a row put in
// ahead of it would move it and everything after it up by one, so code or data that keeps
// positions depends on this order. The vector is filled during start-up, so the initialiser of a
// global in another source file must not count on it being there yet.
const std::vector<SampleLabel> kLabels = {
    // Note heads, at every staff position with ledger lines where they need them.
    {"head.filled", "Note", "black head"},
    {"head.open", "Note", "half-note head"},
    {"head.whole", "Note", "whole-note head"},
    {"head.small", "Note", "black head of a grace or cue note"},
    {"head.small.open", "Note", "half-note head of a cue note"},
    {"stem.up", "Stem", "stem right of its head, upward"},
    {"stem.down", "Stem", "stem left of its head, downward"},
    {"ledger", "LedgerLine", "ledger line"},
    // Flags: value and direction; the small ones belong to grace notes.
    {"flag.8th.up", "Hook", "eighth flag, up stem"},
    {"flag.16th.up", "Hook", "16th flag, up stem"},
    {"flag.32nd.up", "Hook", "32nd flag, up stem"},
    {"flag.64th.up", "Hook", "64th flag, up stem"},
    {"flag.128th.up", "Hook", "128th flag, up stem"},
    {"flag.8th.down", "Hook", "eighth flag, down stem"},
    {"flag.16th.down", "Hook", "16th flag, down stem"},
    {"flag.32nd.down", "Hook", "32nd flag, down stem"},
    {"flag.64th.down", "Hook", "64th flag, down stem"},
    {"flag.128th.down", "Hook", "128th flag, down stem"},
    {"flag.small.8th.up", "Hook", "eighth flag of a grace note"},
    {"grace.slash", "StemSlash", "slash through the stem of a grace note"},
    // Beams: one element per beamed group, the number is the count of beam levels.
    {"beam.1", "Beam", "beamed group, one level"},
    {"beam.2", "Beam", "beamed group, two levels"},
    {"beam.3", "Beam", "beamed group, three levels"},
    {"beam.4", "Beam", "beamed group, four levels"},
    // Rests.
    {"rest.breve", "Rest", "breve rest"},
    {"rest.whole", "Rest", "whole rest"},
    {"rest.half", "Rest", "half rest"},
    {"rest.quarter", "Rest", "quarter rest"},
    {"rest.quarter.dotted", "Rest", "dotted quarter rest, clear of the staff"},
    {"rest.8th", "Rest", "eighth rest"},
    {"rest.16th", "Rest", "16th rest"},
    {"rest.32nd", "Rest", "32nd rest"},
    {"rest.64th", "Rest", "64th rest"},
    {"rest.128th", "Rest", "128th rest"},
    // Clefs; the octave variants carry their small figure in the same element.
    {"clef.treble", "Clef", "G clef on the second line"},
    {"clef.bass", "Clef", "F clef on the fourth line"},
    {"clef.alto", "Clef", "C clef on the middle line"},
    {"clef.tenor", "Clef", "C clef on the fourth line"},
    {"clef.percussion", "Clef", "percussion clef"},
    {"clef.treble.8vb", "Clef", "G clef with an 8 below"},
    {"clef.treble.8va", "Clef", "G clef with an 8 above"},
    {"clef.treble.15ma", "Clef", "G clef with a 15 above"},
    {"clef.bass.8vb", "Clef", "F clef with an 8 below"},
    {"clef.bass.8va", "Clef", "F clef with an 8 above"},
    // Accidentals, before notes (Accidental) and in key signatures (KeySig).
    {"acc.sharp", "Accidental", "sharp"},
    {"acc.flat", "Accidental", "flat"},
    {"acc.natural", "Accidental", "natural"},
    {"acc.dsharp", "Accidental", "double sharp"},
    {"acc.dflat", "Accidental", "double flat"},
    // Time signatures: one element per digit.
    {"time.0", "TimeSig", "time-signature digit 0"},
    {"time.1", "TimeSig", "time-signature digit 1"},
    {"time.2", "TimeSig", "time-signature digit 2"},
    {"time.3", "TimeSig", "time-signature digit 3"},
    {"time.4", "TimeSig", "time-signature digit 4"},
    {"time.5", "TimeSig", "time-signature digit 5"},
    {"time.6", "TimeSig", "time-signature digit 6"},
    {"time.7", "TimeSig", "time-signature digit 7"},
    {"time.8", "TimeSig", "time-signature digit 8"},
    {"time.9", "TimeSig", "time-signature digit 9"},
    {"time.common", "TimeSig", "common time C"},
    {"time.cut", "TimeSig", "alla breve"},
    // Dots.
    {"dot", "NoteDot", "augmentation dot"},
    // Articulations and signs over or under notes.
    {"art.staccato", "Articulation", "staccato dot"},
    {"art.staccatissimo", "Articulation", "staccatissimo wedge above"},
    {"art.accent", "Articulation", "accent"},
    {"art.tenuto", "Articulation", "tenuto"},
    {"art.marcato.up", "Articulation", "marcato above"},
    {"art.marcato.down", "Articulation", "marcato below"},
    {"art.upbow", "Articulation", "up-bow"},
    {"art.downbow", "Articulation", "down-bow"},
    {"fermata.up", "Fermata", "fermata above"},
    {"fermata.down", "Fermata", "fermata below"},
    {"orn.trill", "Articulation", "trill sign tr"},
    {"orn.trill.flat", "Articulation", "tr with a flat"},
    {"orn.trill.sharp", "Articulation", "tr with a sharp"},
    {"orn.turn", "Articulation", "turn"},
    {"orn.turn.flat", "Articulation", "turn with a small flat above"},
    {"orn.turn.sharp", "Articulation", "turn with a small sharp above"},
    {"orn.turn.natural", "Articulation", "turn with a small natural above"},
    {"orn.mordent", "Articulation", "upper mordent"},
    {"orn.mordent.double", "Articulation", "long (double) mordent"},
    {"orn.mordent.lower", "Articulation", "lower mordent"},
    {"sign.coda", "Marker", "coda sign"},
    {"sign.segno", "Marker", "segno"},
    {"pedal.ped", "PedalSegment", "pedal sign Ped."},
    {"pedal.star", "PedalSegment", "pedal release star"},
    {"pedal.ped.star", "PedalSegment", "Ped. with its release star touching it"},
    {"octave.8va", "OttavaSegment", "8va sign"},
    {"octave.15ma", "OttavaSegment", "15ma sign"},
    {"volta", "Volta", "ending bracket with its number"},
    // Dynamics: one element per letter, as the letters are read one by one.
    {"dyn.p", "Dynamic", "dynamic letter p"},
    {"dyn.m", "Dynamic", "dynamic letter m"},
    {"dyn.f", "Dynamic", "dynamic letter f"},
    {"dyn.s", "Dynamic", "dynamic letter s"},
    {"dyn.z", "Dynamic", "dynamic letter z"},
    {"dyn.r", "Dynamic", "dynamic letter r"},
    {"hairpin.cresc", "HairpinSegment", "opening hairpin"},
    {"hairpin.dim", "HairpinSegment", "closing hairpin"},
    // Numbers that are not time signatures.
    {"tuplet.2", "Tuplet", "tuplet number 2"},
    {"tuplet.3", "Tuplet", "tuplet number 3"},
    {"tuplet.4", "Tuplet", "tuplet number 4"},
    {"tuplet.5", "Tuplet", "tuplet number 5"},
    {"tuplet.6", "Tuplet", "tuplet number 6"},
    {"tuplet.7", "Tuplet", "tuplet number 7"},
    {"tuplet.8", "Tuplet", "tuplet number 8"},
    {"tuplet.9", "Tuplet", "tuplet number 9"},
    // Tuplet brackets open around their number: the half before and the half after it, above ("up") or below
    // ("down") the notes.
    {"tuplet.bracket.start.up", "Tuplet", "first half of a tuplet bracket above the notes"},
    {"tuplet.bracket.end.up", "Tuplet", "second half of a tuplet bracket above the notes"},
    {"tuplet.bracket.start.down", "Tuplet", "first half of a tuplet bracket below the notes"},
    {"tuplet.bracket.end.down", "Tuplet", "second half of a tuplet bracket below the notes"},
    {"finger.0", "Fingering", "fingering digit 0"},
    {"finger.1", "Fingering", "fingering digit 1"},
    {"finger.2", "Fingering", "fingering digit 2"},
    {"finger.3", "Fingering", "fingering digit 3"},
    {"finger.4", "Fingering", "fingering digit 4"},
    {"finger.5", "Fingering", "fingering digit 5"},
    // Curves.
    {"tie", "TieSegment", "tie between two heads of one pitch"},
    {"slur", "SlurSegment", "slur over a group"},
    // Bar lines (also listed among the page's bar-line boxes).
    {"bar.single", "BarLine", "thin bar line"},
    {"bar.double", "BarLine", "double bar line"},
    {"bar.final", "BarLine", "final bar line"},
    {"bar.repeat.start", "BarLine", "start-repeat bar line"},
    {"bar.repeat.end", "BarLine", "end-repeat bar line"},
    {"bar.repeat.both", "BarLine", "end-and-start repeat bar line"},
    {"bar.system", "BarLine", "bar line joining the staves of a system"},
    // Words in text fonts: what is not music.
    {"text", "Text", "a word of text (tempo, expression, lyrics)"},
};

} // namespace

// Gives the whole table in the order it is written, without copying. The vector belongs to this
// file and lives until the program ends, so a caller may keep the reference or pointers to its
// rows but must not free them. As the rows stay constant after start-up, several threads can read
// them at once without a lock.
const std::vector<SampleLabel>& SampleLabels()
{
    // Each call refers to the same vector, so begin() from one call and end() from another form a
    // valid range. Returning by value would break that, and would leave pointers into a temporary
    // dangling.
    return kLabels;
}

// True only for a complete label, compared exactly and with regard to case. "time.4" is found,
// while "time", "Time.4" and "time.10" are not; likewise "flag.small.8th.up" is found but
// "flag.small.8th.down" is not, as only the upward form has a row. An empty string gives false,
// since no row has an empty label.
bool IsSampleLabel(const QString& label)
{
    // A plain scan in table order that stops at the first match: "head.filled" takes one
    // comparison, "text" in the last row takes as many as there are rows. The text is read as
    // Latin-1 in place, with no temporary QString for each row. That suits labels in plain ASCII;
    // one with UTF-8 letters beyond ASCII would be read byte by byte and not equal the same text
    // in a QString.
    for (const SampleLabel& entry : kLabels)
        if (label == QLatin1String(entry.pszLabel))
            return true;
    // Reached only after every row has been compared, so an unknown label costs a full pass. It is
    // an ordinary answer, with no message or error state; the caller decides what an unknown label
    // means.
    return false;
}
