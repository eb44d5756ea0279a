#pragma once

// The stage functions the pipeline calls for the line-like symbols. Each returns 0, or -1 when one
// of its progress checks asked to stop.

// Stages 56 to 61: the column bars (stem candidates).
int BuildColumnBars();
// Stages 63 to 69: the beam lines.
int BuildBeamLines();
// Stages 71 to 73: the traced curves (slurs and ties).
int FindSlurs();
