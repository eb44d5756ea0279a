#pragma once

#include "foundation/core/CMColorRef.h"

// The colour of a part from its part id: -1 gives black, 0 to 15 the entries of gPaletteColors, 16 to 19 four
// further fixed colours, and every other value a new random colour whose red, green and blue each lie between
// 50 and 255, so that it never comes out too dark to tell from black.
CMColorRef GetPaletteColor(short nIndex);
