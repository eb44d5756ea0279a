#pragma once

// Pages printed with staff spaces smaller than the engine's templates and the classifier were made for (a
// coarse scan, a small staff size) are read enlarged by a whole factor: at some seven pixels a space a head
// is a blot of thirty pixels, a flat's bowl a couple of pixels across, and the shapes the models learnt at
// ten pixels and more are not there to be matched.

class CxImage;

// Smallest staff space (pixels) a page is read at as it stands.
constexpr int kSmallestReadStaffSpace = 10;

// The staff space (pixels, the nearest whole one) that the page's thin, evenly spaced dark runs suggest:
// wherever a column crosses a staff, its five lines give four equal distances. 0 when no column shows two
// equal distances in a row (no staff, or a page of one-line staves).
int EstimateImageStaffSpace(const CxImage& image);

// The whole factor that brings a staff space of nSpace pixels to kSmallestReadStaffSpace or more; 1 for a
// space that needs none, or none was measured (0).
int PageEnlargementFor(int nSpace);

// Enlarges the one-bit page by nFactor, each pixel becoming a square of nFactor by nFactor: the enlarged page
// holds exactly the strokes the scan held, only measured in more pixels (an interpolation before the
// threshold thickens every stroke by its gray edges and closes the gaps of digits and beams). Its resolution
// grows with it. False (the page unchanged) for a factor below 2 or an image without pixels.
bool EnlargePage(CxImage* pImage, int nFactor);
