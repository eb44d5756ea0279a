#pragma once

// The octave figure of a clef: a small 8 printed just above or below the clef's body, which moves every
// pitch of the staff by an octave (a tenor's treble clef with an 8 below). Read from the page bitmap around
// the clef's rectangle, so a figure cut as a piece of its own is found as well as one cut with the clef.

// +1 for an 8 above the clef, -1 for one below, 0 for none. The clef's rectangle in page pixels; nStaff its
// staff. A figure is the first ink in the clef's columns within 2.8 staff spaces beyond the rectangle (or
// inside it, where the figure was cut with the clef), 0.5 to 1.6 spaces tall and 0.35 to 1.1 spaces wide,
// with half a space of white beside it (a word or a note beside the clef is no figure; a bar line running
// on past the clef and the figure, as a system's opening line does, is not counted), and a gap of one
// row to 0.6 spaces between it and the body. An 8 shows its two loops, or, where a heavy print filled them,
// is one solid shape taller than wide with a waist between its rounds. A wider figure (a 15) is not an 8 and
// gives 0.
int ClefOctaveFigure(int nLeft, int nTop, int nRight, int nBottom, int nStaff);
