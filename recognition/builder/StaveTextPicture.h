#pragma once

#include "recognition/builder/SemPageServices.h"

#include <QPoint>

#include <QVector>

// The text pieces of a page that are noise and no part of a word: small specks with no other text piece
// near them. isText marks the pieces handed to the text passes; nSpacing is the page's staff space in
// pixels times 1024. The answer holds one flag per piece.
QVector<bool> FindLoneTextSpecks(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& isText,
                                 int nSpacing);

// Where a piece whose top-left corner stands at (x, y) on the scanned page is painted in a picture whose
// rows run level: the page's skew (1/1024 pixel per pixel, as the engine measures it) taken out, the
// offsets left. A skewed row of marks read as one row of text, not as the ends of two.
QPoint LevelledOffset(int x, int y, int nSkew);
struct OcrReading;
// The reading of a levelled picture moved back onto the scanned page: every box as a whole, by where its
// top-left corner came from (the skew is small: a box keeps its size).
void UnlevelReading(OcrReading* pReading, int nSkew);
