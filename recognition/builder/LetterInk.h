#pragma once

// The reader spends a full layout pass on any picture it is handed, even one that holds only a brace, the
// ends of staff lines and specks, and reads nothing from it. A strip without a single piece of a letter's
// height is passed over before the reader sees it.

class QImage;

// True when an 8-bit grey picture holds an 8-connected part of dark (below mid-grey) pixels whose height is
// that of a letter: from a third of a staff space (nSpace pixels) up to three spaces. Specks and line ends
// are lower, braces and brackets taller; a word whose letters touch is one part and counts whatever its
// width. True as well for any other picture, or a space below one pixel: the reader decides then.
// Only a part whose lowest row is nReachRow or below counts: a caller that knows where letters must stand
// passes over those that end higher (the bar number over a system's first staff, in its name strip).
bool HoldsLetterSizedInk(const QImage& grey, int nSpace, int nReachRow = 0);
