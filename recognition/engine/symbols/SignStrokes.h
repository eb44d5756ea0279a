#pragma once

// The two strokes of a sharp, or of two sharps stacked in a chord column, stand as tall as a short bar
// line and are taken as bar line candidates. Left unlinked, such a candidate is cut out as a symbol of its
// own, and with the two strokes the sign's bars go too: the sign search then sees two strokes, which read as
// nothing. A sign's stroke is told from a bar line by its partner: a second stroke of its own (white columns
// between), a sign's stroke gap away, joined to it by at least two bars of ink no wider than a sign. The
// staff lines are gone from the page by then, so a double bar has nothing between its strokes but a slur or a
// staff line's remnant, and those run on far past them; a heavy bar notched by the scan is one stroke.

// nLeft..nRight and nTop..nBottom (ends excluded) bound the candidate on the page.
bool IsSignStrokeCandidate(int nLeft, int nTop, int nRight, int nBottom);
