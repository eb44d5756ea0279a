#pragma once

// The shape of a found object named by its kind and its index in that kind's table, for the whitening and
// the other-symbol passes. The shapes themselves and their rasterising are in segments/ObjectShapes.h; the
// tables of the kinds (the column bars and slurs of lines/, the note heads of heads/) stand below this
// folder.

#include "recognition/engine/segments/ObjectShapes.h"

#include <cstdint>

// Kinds: 1 column bar, 2 note head, 5 slur, 6 bar line; another kind is a program error.
void BuildObjectShape(int nKind, int nIndex, ObjectShape* pShape);
void WhitenObjectShape(int nKind, int nIndex);
ObjectPiece CutObjectPiece(int nKind, int nIndex);
// Total shape pixels in the upper 32 bits, those on a non-zero mask byte in the lower 32 bits.
int64_t CountObjectOnMask(int nKind, int nIndex, const uint8_t* pMask, int nMaskLeft, int nMaskTop,
                          int nMaskRight, int nMaskBottom);
