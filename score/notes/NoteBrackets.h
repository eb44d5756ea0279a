#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"

class CMDC;

// One side of the brackets that enclose a note or a head, from top to bottom, in the dc's text colour:
// curved or square, bulging outward (-1 to the left, +1 to the right), slanted with its top leaning outward.
// The depth grows with the height and the size percent. Returns the rectangle drawn.
CMRect DrawNoteBracketSide(CMDC* dc, CMPoint top, CMPoint bottom, int sizePercent, bool square, int outward,
                           bool slanted);
