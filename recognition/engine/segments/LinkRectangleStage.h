#pragma once

// Stages 40 and 41: the page is cut into image pieces around the staves; pieces that are only a
// thin line are dropped and the bitmap pieces the classifier reads are made from the rest.

struct IMAGEPIECE;

// 0, or -1 when a stop was requested.
int FindLinkRectangles();
// 1 when the piece is no higher or no wider than OcrThinLinePercent of the staff space.
int IsThinImagePiece(const IMAGEPIECE* pPiece);
