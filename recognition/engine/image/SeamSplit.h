#pragma once

// Cuts joined clef, key and time signatures at the start of a staff apart along the vertical path
// of least ink (stages 89 to 90, right after the other symbols' image pieces are extracted).

// Works in place on the image-piece table: a split piece keeps its left part and the right part
// is appended; the left part is examined again.
void SplitPiecesAtSeams();
