#pragma once

class CScoreView;
class QKeyEvent;

// The command of a letter typed as a pitch name, 57083 to 57089 for C, D, E, F, G, A, B (the view's
// note-input command enters the note at the caret), or 0: only a plain letter A to G while the view's score
// enters notes at its caret with the chord, no in-place editor open. The window's shortcuts on those letters
// (C the chord tool, D the hand, B the flat) give way to it then.
int PitchNameCommandOf(const CScoreView* view, const QKeyEvent* event);
