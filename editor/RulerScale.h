#pragma once

#include <vector>

// The ticks of a ruler's scale, shared by the horizontal and the vertical ruler. A scale has its zero at
// origin and is numbered in both directions; it covers positions from first to last (pixels, inclusive
// first, exclusive last). u is the pixels per unit (an inch, or a centimetre when metric).
//
// Inches: a major tick per inch (numbered), a half tick when u/2 > 2, quarter ticks when u/4 > 2, eighths when
// u/8 > 2, sixteenths when u/16 > 2. Centimetres: the half tick when u/2 > 2 and millimetre ticks when
// u/10 > 2. A subdivision closer than 3 pixels to its neighbour would only blacken the band.
struct RulerTick
{
    enum Kind
    {
        kMajor = 0,
        kHalf = 1,
        kMinor = 2,
    };
    int nPos = 0;
    Kind kind = kMajor;
    // Units from the zero for major ticks (always positive), -1 for subdivisions and for the zero itself.
    int nNumber = -1;
    // Subdivision of a unit the tick marks: 2 half, 4 quarter, 8 eighth, 16 sixteenth, 10 millimetre.
    int nDivision = 1;
};

std::vector<RulerTick> MakeRulerTicks(double u, int origin, int first, int last, bool metric);
