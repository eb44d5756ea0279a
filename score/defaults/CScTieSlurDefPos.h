#pragma once

#include "foundation/core/CMPoint.h"

// The default positions of slur and tie ends and the default curve shapes. The tables are built in and never
// change, so every accessor is static and nothing needs creating or resetting.
//
// End offsets are in tenths of the staff size. Lookups try the rows in order and the first match wins: a
// row's note kind 0 matches every kind, the other keys must be equal; no match gives (0, 0).
class CScTieSlurDefPos
{
public:
    // Percent of a curve's chord length L (model units) that forms the horizontal part of its vectors.
    static int GetCurveVectorRatio(short length);
    static int GetSlurHeight(short length);
    static int GetTieHeight(short length);
    // noteKind 1 half or longer, 2 eighth or shorter, 3 beamed; end 1 start, 2 end; direction 1 above,
    // 2 below; attachment 1 head, 2 stem end.
    static CMPoint GetSlurDefPos(unsigned char noteKind, unsigned char end, unsigned char direction,
                                 unsigned char attachment);
    // noteKind 1 quarter or longer or beamed, 2 eighth or shorter; stemSide 1 up, 2 down.
    static CMPoint GetTieDefPos(unsigned char noteKind, unsigned char end, unsigned char direction,
                                unsigned char stemSide);
};
