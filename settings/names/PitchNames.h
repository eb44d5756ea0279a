#pragma once

#include "foundation/core/CMString.h"

// Display names by index. Pitch names run through the chromatic scale from B sharp up, each pitch class with
// its sharp and flat spelling, and end with the German "H" (0 "B#", 1 "C", 2 "C#", 3 "Db", ... 20 "Cb",
// 21 "H"); callers map their note numbers onto this fixed order. The other three read string table 7.

// Empty for an index outside 0..21.
CMString GetPitchName(int index);
// Paper sizes 0..15 of the page set-up: table 7, id index + 275; empty for any other index.
CMString GetPaperSizeName(int index);
// Table 7, id index + 7.
CMString GetFileNameText(int index);
// Step texts 0..10: table 7, id index + 470; empty for any other index.
CMString GetStepText(int index);
