#pragma once

// Changes of a bar's attributes carried into its content and into the bars that follow: a key change with
// the transposition of notes and chord symbols, a clef taking effect from a bar on with its courtesy clef at
// the end of the bar before, a staff type change with its clef, and the bar-line kinds with the column's
// repeat marks. Every change goes through recorded setters, inside the caller's edit transaction, so one
// undo step takes it back whole.

class CScBar;
class CScKeySignMsg;

// The bar has a staff and the staff takes key signatures.
bool CanChangeKeySign(CScBar* bar);
// Gives the bar the template's key (the template's major flag too). With soundingKey the template is a
// sounding key and is first moved to the key written for the bar's part. With transposeNotes the bar's heads
// move by the interval from the old key to the new one (direction 0 the nearer way, 1 up, 2 down), and with
// transposeChords its chord symbols' roots too; without it only the pitches are derived again.
void ChangeKeySign(CScBar* bar, CScKeySignMsg* keyTemplate, bool transposeNotes, char direction,
                   bool transposeChords, bool soundingKey);
// Moves every head of every chord of the bar by steps and semitones, up or down. Keys stay within 0..127
// and steps within 0..74; a head whose new spelling would need a double accidental is spelled again.
void TransposeBarNotes(CScBar* bar, bool up, short steps, short semitones);
// Moves the roots and bass notes of the bar's chord symbols, spelled in the bar's key.
void TransposeBarChordSymbols(CScBar* bar, bool up, short semitones);
// The clef type from this bar on, up to the first bar with a clef change of its own or showing another
// start clef; the bar before gets a 75 % courtesy clef at its end (none for the first bar). Mode 0: notes
// keep their pitch and move; 1: notes keep their place and take its pitch. Nothing on drum, tablature and
// number staves.
void SetClefFromBar(CScBar* bar, int clef, int mode);
// The clef change of one bar: the bar (fromX -1) or the part right of fromX takes newClef, and its heads
// are placed again by the mode (-1 spelling and place derived again, 0 pitch kept, 1 place kept). False
// when the change is not to be carried on: clefs without pitches, a bar showing a start clef of its own, or
// a clef change inside the bar.
bool ApplyClefChangeToBar(CScBar* bar, unsigned char newClef, unsigned char oldClef, int fromX, int mode);
// The bar's staff takes the staff type; a normal staff then takes the clef from the bar on.
void ChangeStaffTypeAndClef(CScBar* bar, int clef, int staffType, int mode);
// Applies a bar-line kind to the bar, or to the bar of that number in every staff: 2 becomes the start
// kind, 1 the end kind with the start kind reset, any other the end kind. The column's repeat bits follow
// unless only this bar of a score of several staves changes.
void SetBarLineKind(CScBar* bar, unsigned char kind, bool thisBarOnly);
