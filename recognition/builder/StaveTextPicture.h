#pragma once

#include "recognition/builder/SemPageServices.h"

#include <QPoint>

#include <QVector>

#include <climits>

class QImage;

// The text pieces of a page that are noise and no part of a word: small specks with no other text piece
// near them. isText marks the pieces handed to the text passes; nSpacing is the page's staff space in
// pixels times 1024. The answer holds one flag per piece.
QVector<bool> FindLoneTextSpecks(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& isText,
                                 int nSpacing);

// The pieces among those marked that are pepper: specks as above, of which no chain of specks, each within
// the reach above of the next, leads to a larger piece. Pepper lies so thick on a noisy scan that most of
// its specks have another near, where the dots of an ellipsis or an umlaut still reach their letters.
QVector<bool> FindStraySpecks(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& isText,
                              int nSpacing);

// Whether the piece at index stands in a row of text letters: a text piece of its row (about its height,
// an ascender or descender allowed, across its middle row) stands within a quarter staff space beside it,
// and another of its row follows that one on the same side, within a quarter space or a word space (one
// staff space) on. A letter the symbol classifier took for a mark (the "u" of "più" or of "un poco" read
// as a pedal sign) belongs to its word.
bool IsLetterOfTextRow(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& isText, int index,
                       int nSpacing);

// Where letters stood that the engine took from a row of text pieces before the text passes saw them (an
// italic r read as a rest, a bold a or o as a note head): the gaps, in page pixels, between two painted
// pieces of one row, the right one the nearest of the row after the left one, half to twice the smaller
// one's height apart with no other painted piece (specks aside) between them, where the page holds ink of
// a letter's height that stands clear of the row's band a quarter space over and under the letters (a stem,
// a slur or a bar line crossing the row runs out of it); and, beside a word's first or last letter with no
// other letter of its row within two letters on that side, the box of the ink of a letter's height that
// nearly touches it and stands clear of the band half a letter over and under it. painted marks the pieces
// in the picture; page is the scanned page, dark below mid-grey.
QVector<QRect> LostLetterGaps(const QVector<SemBitmapPiece>& pieces, const QVector<bool>& painted,
                              const QImage& page, int nSpacing);

// Paints white, in an 8-bit grey picture of the scanned page, its pepper: the 8-connected parts of dark
// (below mid-grey) pixels that FindStraySpecks would take for pepper were they pieces. Most of a noisy
// scan's pepper is too small for the engine to make pieces of. Only the rows down to the last are looked
// at (a picture cleared below them has nothing more). Other pictures are left as they are.
void ClearStrayPepper(QImage* pGrey, int nSpacing, int nLastRow = INT_MAX);

// Where a piece whose top-left corner stands at (x, y) on the scanned page is painted in a picture whose
// rows run level: the page's skew (1/1024 pixel per pixel, as the engine measures it) taken out, the
// offsets left. A skewed row of marks read as one row of text, not as the ends of two.
QPoint LevelledOffset(int x, int y, int nSkew);
struct OcrReading;
// The reading of a levelled picture moved back onto the scanned page: every box as a whole, by where its
// top-left corner came from (the skew is small: a box keeps its size).
void UnlevelReading(OcrReading* pReading, int nSkew);
