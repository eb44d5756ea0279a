#pragma once

// Heads set close after a chord touch that chord's stem with their other side: a grace chord set
// against the last one's stem, a tight run of chords. The linking joins such a head to both stems;
// the prune would then read it as a second printed beside the neighbour's stem and, finding no head
// a step from it there, drop it. Before the prune, a head that stands in its own stem's usual place
// (left of an up-stem in the stem's lower half, right of a down-stem in its upper half) lets go of a
// stem it touches on its other side, unless a head a step from it stands on that stem's far side (a
// second across the stem) or the line is one two voices share.

// One pass over the heads of the object graph.
void DropNeighbourStemLinks();
// The same for one head; true when a link was dropped. Open for the tests.
bool DropNeighbourStemLink(int nHead);
