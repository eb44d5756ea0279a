// A piece that reads as a flag first and a flat after it is the flat where its ink closes a bowl in its
// lower half: a flag's hooks stay open.

#include "SharpPageKit.h"

#include "recognition/engine/symbols/FlatBowls.h"

#include <cmath>
#include <vector>

using namespace sharppage;

namespace {

// A flat of space sp in a box whose top left corner is (x0, y0): a stem three spaces tall and, at its
// foot, a round bowl to its right, a ring a sixth of a space thick that closes on the stem.
void DrawFlat(Image* pImage, int x0, int y0, int sp)
{
    const int nStroke = std::max(2, sp / 6);
    for (int y = 0; y < 3 * sp; ++y)
        for (int d = 0; d < nStroke; ++d)
            pImage->Set(x0 + d, y0 + y);
    const double cx = x0 + 0.45 * sp;
    const double cy = y0 + 2.45 * sp;
    const double rx = 0.45 * sp;
    const double ry = 0.5 * sp;
    for (int y = y0 + 3 * sp / 2; y < y0 + 3 * sp; ++y)
        for (int x = x0; x <= x0 + sp; ++x) {
            const double e = std::hypot((x - cx) / rx, (y - cy) / ry);
            if (e <= 1.0 && e >= 1.0 - static_cast<double>(nStroke) / std::min(rx, ry))
                pImage->Set(x, y);
        }
}

// A flag of two hooks as the same piece would hold it once its stem is taken away: strokes falling from
// the top left to the right and turning down, open below and to the left.
void DrawFlag(Image* pImage, int x0, int y0, int sp)
{
    const int nStroke = std::max(2, sp / 6);
    for (int hook = 0; hook < 2; ++hook) {
        const int yStart = y0 + hook * sp;
        for (int x = 0; x <= sp; ++x) {
            const int y = yStart + x * 3 / 2;
            for (int d = 0; d < nStroke; ++d)
                pImage->Set(x0 + x, y + d);
        }
    }
}

class FlatBowls : public SharpPageTest
{
};

TEST_F(FlatBowls, AFlagReadingGivesWayToAFlatOnlyWhereTheInkClosesABowl)
{
    struct Case
    {
        int staff;
        bool flat;      // a flat is drawn, else a flag
        int first;      // the best reading's kind
        bool flatAfter; // a flat reading follows it
        bool moved;     // the flat comes to the front
    };
    const Case cases[] = {
        {0, true, 70, true, true},   // a flat read nearer a down flag
        {1, true, 41, true, true},   // and nearer an up flag, at 200 dpi proportions
        {0, false, 70, true, false}, // a flag's open hooks stay a flag
        {0, true, 70, false, false}, // no flat reading to take
        {0, true, 46, true, false},  // the best reading is a sharp, no flag: left as it is
    };
    for (const Case& c : cases) {
        const int sp = kSpace[c.staff];
        Image image(sp + 4, 3 * sp + 4);
        if (c.flat)
            DrawFlat(&image, 2, 2, sp);
        else
            DrawFlag(&image, 2, 2, sp);
        const int nTop = GetStaffMiddleLineY(c.staff, 300) - 3 * sp / 2;
        const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
        SymbolCandidates readings{};
        readings.anKind[0] = c.first;
        readings.anCost[0] = 1200;
        readings.anKind[1] = c.flatAfter ? 45 : 47;
        readings.anCost[1] = 1400;
        readings.nCount = 2;
        EXPECT_EQ(PreferClosedBowlFlat(&readings, image.ink.data(), rect), c.moved)
            << c.staff << c.flat << c.first << c.flatAfter;
        if (c.moved) {
            EXPECT_EQ(readings.anKind[0], 45);
            EXPECT_EQ(readings.anCost[0], 1200); // the flag's cost
            EXPECT_EQ(readings.anKind[1], c.first);
        } else {
            EXPECT_EQ(readings.anKind[0], c.first);
            EXPECT_EQ(readings.anKind[1], c.flatAfter ? 45 : 47);
        }
        EXPECT_EQ(readings.nCount, 2);
    }
}

TEST_F(FlatBowls, AFlatReadOnlyBeyondItsTemplatesLimitIsTakenAtTheLimitWhereTheInkClosesABowl)
{
    // On a blurred copy a flat's strokes are thicker than the templates' and the flat reads first, but only
    // in the margin beyond its template's limit, where a lone sign is weighed as hardly one and dropped.
    struct Case
    {
        bool flat; // a flat is drawn, else a flag
        int cost;  // the flat reading's cost
        int after; // its cost afterwards
    };
    const Case cases[] = {
        {true, 1400, 1023}, // beyond the limit: the bowl settles it at the limit
        {false, 1400, 1400}, // a flag's open hooks get no help
        {true, 800, 800},    // within the limit: nothing to settle
    };
    for (const Case& c : cases) {
        const int sp = kSpace[0];
        Image image(sp + 4, 3 * sp + 4);
        if (c.flat)
            DrawFlat(&image, 2, 2, sp);
        else
            DrawFlag(&image, 2, 2, sp);
        const int nTop = GetStaffMiddleLineY(0, 300) - 3 * sp / 2;
        const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
        SymbolCandidates readings{};
        readings.anKind[0] = 45;
        readings.anCost[0] = c.cost;
        readings.nCount = 1;
        EXPECT_EQ(PreferClosedBowlFlat(&readings, image.ink.data(), rect), c.after != c.cost)
            << c.flat << " " << c.cost;
        EXPECT_EQ(readings.anKind[0], 45);
        EXPECT_EQ(readings.anCost[0], c.after) << c.flat << " " << c.cost;
        EXPECT_EQ(readings.nCount, 1);
    }
}

} // namespace
