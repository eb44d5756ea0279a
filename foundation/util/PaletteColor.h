#pragma once

#include "foundation/core/CMColorRef.h"

// The colour of a part from its part id: -1 gives black, 0 to 15 the entries of gPaletteColors, 16 to 19 four
// further fixed colours, and every other value a new random colour whose red, green and blue each lie between
// 50 and 255, so that it never comes out too dark to tell from black.
CMColorRef GetPaletteColor(short nIndex);

// The colour a part of that id takes when loading finds it without one: the palette colour for -1 to 19,
// and for any other id a colour of the same range as above, drawn from a generator seeded with the id, so
// that every read of a file gives its parts the same colours.
CMColorRef GetPaletteColorOfPartID(short nPartID);
