#pragma once

#include <QList>

class CScObject;
class CScPage;
class CScScore;
class CScSystem;

// The placement of the marks around each staff of a system: chord symbols (with their fret diagrams), words,
// dynamics and hairpins, volta brackets, tempo and rehearsal marks, and the lines of lyrics. It is the one pass the
// drawing of a system runs (so the view, print and PDF export show the same places) and that the stacking of
// systems on a page asks before it measures the room between two systems.
//
// A mark keeps the place its import, its palette or the user gave it (its stored place) wherever that meets
// nothing. Where it meets ink placed before it, it moves straight away from its staff, to the nearest height
// that keeps a gap from all ink placed before it on that side (a room under a mark placed farther out
// included); it never moves towards the staff nor sideways. A text counts by its letters, not its frame. Only
// a lyric hyphen moves along its line: it stands midway between the syllables it joins, and is left out where
// they leave it no room. The moves are the object's placement shifts: derived, not stored, recomputed by
// every pass.
//
// Per staff and side the order is: the staff lines and the notes (with their tuplets and slurs), the marks the user placed by hand (they
// stay where they are and the others give way around them), then outwards chord symbols, words, dynamics
// and hairpins, volta brackets, tempo marks and rehearsal marks above; chord symbols, the lyric lines verse
// by verse, then dynamics, hairpins and words below. A lyric line moves as one, so that its syllables stay on one
// baseline, and so do a staff's volta brackets, so that one ending follows another at one height.
namespace MarkPlacement {

// The gap kept between a placed mark and the ink it clears, in line spaces of its staff: a quarter.
constexpr int kGapQuarters = 1;

// True for the objects the pass places (a chord symbol, a text, a dynamic, a syllable, a tempo or rehearsal
// mark's piece in a bar, a volta bracket's or a hairpin's piece).
bool IsPlacedKind(CScObject* object);

// Places the marks of every shown staff of the system and records how far the ink of the system reaches
// above its top and below its last shown staff's bottom line. With spreadStaves a shown staff moves down
// (with the staves below it) where the ink below the staff above and the ink above it would come closer
// than a line space; never closer than its stored place. The move is the staff's placement shift, derived
// anew from the stored places each time; the score stores it with the staff, so that a score opened again
// shows its staves where they stood. The drawing places without spreading and keeps the staves where the
// last stacking put them; the stacking of systems on a page spreads.
void PlaceSystem(CScSystem* system, bool spreadStaves = false);

// Places the marks of every system of the score, without spreading, as drawing every page would: what leaves
// the program (an export, the clean-up after a recognition that reads where texts stand) is the same whether
// or not a view drew the pages before.
void PlaceScore(CScScore* score);

// After an edit that added or changed marks without fitting the pages: the page's systems (and its first one
// under the top margin) move down as far as their marks now need, never up, each carrying those below it, so
// that a new chord name or verse line keeps clear of the system above or below it.
void MakeRoomForMarks(CScPage* page);

// Called as an edit step closes, with the objects it recorded: the pages that hold the marks among them make
// room for them, inside the same step.
void MakeRoomForEditedMarks(const QList<CScObject*>& edited);

// While a stacking scope is open, a system is placed (and its staves spread) at most once: fitting systems
// onto pages moves them between pages and measures each pair again and again, but changes nothing they
// hold. A system's first bar, bar count, width and column widths are checked too, so that one whose bars
// changed or were spaced anew meanwhile is placed again. GUI-thread state; scopes nest, and the last one to
// close forgets what was placed.
class StackingScope
{
public:
    StackingScope();
    ~StackingScope();
    StackingScope(const StackingScope&) = delete;
    StackingScope& operator=(const StackingScope&) = delete;
};

} // namespace MarkPlacement
