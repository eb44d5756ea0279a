#pragma once

// Repairs of the page's shape in the result tree before the symbol passes read it: a too-narrow
// last bar of a staff goes, whole notes lose dots their bar cannot hold, systems that start
// without a clef are widened to the page's common left edge (their symbols keep their page
// positions), and a flagless quarter gets a flag from a beam fragment at its stem. Then the chord
// clean-up passes and the bar merge run.

void NormalizeBarsAndSystems();
void TrimLastBarsAndWholeNoteDots();
void AlignSystemLeftEdges();
void DetectFlagsFromBeamLines();
