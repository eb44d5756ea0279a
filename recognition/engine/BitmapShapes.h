#pragma once

// Shape tests of single bitmap pieces that the builder also asks after the engine has finished a page.

class CxImage;

// Whether the image is a rectangular frame (dark bands along all four sides): at least 40 pixels each way,
// a width-to-height ratio of 0.45 to 4.5, and ink within the outer eighth (1 to 3 pixels) of at least 35 %
// of the columns at top and bottom and of the rows at left and right.
bool IsBoxedImage(const CxImage& image);
