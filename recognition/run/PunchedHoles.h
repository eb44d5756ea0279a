#pragma once

// Fills the lone white pixels a noisy scan punches into the ink of a one-bit page.

class CxImage;

// A scan sprinkled with salt noise holds white pixels inside strokes, each alone among black ones: the
// classifier then sees a loop in a solid stroke (a flat's bowl, a head) and loses the sign or misreads the
// head. A white pixel whose four side neighbours are black is such a hole, but clean print has a few of
// them too, where a staff line crosses the thin slit of a hollow head. So the holes are filled only on a
// page that holds many: one or more in every kSaltedPagePixelsPerHole pixels of the page. A salted page
// holds one in some ten thousand, clean print one in a hundred thousand at the most, slanted or at a low
// resolution too. Each pixel is judged on the page as it came.
// True when the page was changed; a page of another depth than one bit is left as it is.
constexpr int kSaltedPagePixelsPerHole = 30000;
bool FillPunchedHoles(CxImage* pImage);
