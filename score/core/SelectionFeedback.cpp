/*
 * Draws grab markers for control points and rectangles, and computes the outline of one bracket
 * side without drawing it. BracketSideShape::Make splits the kind into form, side and lean,
 * derives width and lean from the height, and then fills in the points.
 */
#include "score/core/SelectionFeedback.h"

#include "foundation/draw/CMDC.h"
#include "score/services/ScPreferenceStates.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Device pixels, so a marker stays the same size at every zoom.
constexpr int kMarkerSize = 4;
// The lean of slanted brackets per unit of height, and how far down their bulges sit.
constexpr double kSlantPerHeight = 0.186;
constexpr double kUpperBulge = 0.2;
constexpr double kLowerBulge = 0.8;
constexpr double kBulgeLean = 0.65;
} // namespace

void DrawCtrlPoint(CMDC* dc, int x, int y, const CMColorRef& color)
{
    if (!dc || !ScPreferenceStates::Get()->GetState_CtrlPointVisible())
        return;
    const CMPoint point(x, y);
    dc->Polygon(&point, kMarkerSize, color, 1);
}

void DrawCtrlRect(CMDC* dc, const CMRect* rect, const CMColorRef& color)
{
    if (!dc || !rect || !ScPreferenceStates::Get()->GetState_CtrlPointVisible())
        return;
    dc->DrawRectMarks(*rect, kMarkerSize, color, 1);
}

BracketSideShape BracketSideShape::Make(unsigned char kind, CMPoint top, CMPoint bottom, bool left,
                                        int sizePercent)
{
    BracketSideShape shape;
    bool slanted = false;
    int k = kind;
    // Kind 9 becomes 3 with the lean set: a slanted parenthesis on the left only.
    if (k > 6) {
        k -= 6;
        slanted = true;
    }
    const bool parenthesis = k == 1 || k == 3 || k == 4;
    const bool square = k == 2 || k == 5 || k == 6;
    // Kind 0 and kinds above 12 match neither form, so they end here with kNone, like a one-sided
    // kind asked for its other side.
    if ((!parenthesis && !square) || (left && (k == 4 || k == 6)) || (!left && (k == 3 || k == 5)))
        return shape;
    // Only the height is taken from bottom; its x plays no part, and the outline runs from top
    // towards larger y.
    const int h = std::abs(bottom.y() - top.y());
    // A negative width bulges to the left. A height of 100 gives -25 on the left and 25 on the
    // right, and a slant of 18 when leaning.
    const int w = left ? -h / 4 : h / 4;
    const int s = slanted ? static_cast<int>(h * kSlantPerHeight) : 0;
    shape.slant = s;
    if (parenthesis) {
        // A size of 100 gives a thickness of 5; a size of 10 would give 0 and is raised to 1.
        shape.form = kParenthesis;
        // The thickness is held in one byte, at least one unit.
        const auto p = static_cast<unsigned char>(std::max(sizePercent * 5 / 100, 1));
        shape.thickness = p;
        // Moves both bulges of a leaning parenthesis up on the left and down on the right; an
        // upright one has s 0 and is unaffected.
        const double f = left ? -kBulgeLean : kBulgeLean;
        const CMPoint a0(top.x() + s, top.y());
        const CMPoint a1(top.x() + w + s, static_cast<int>(top.y() + h * kUpperBulge + s * f));
        const CMPoint a2(top.x() + w - s, static_cast<int>(top.y() + h * kLowerBulge + s * f));
        const CMPoint a3(top.x() - s, top.y() + h);
        // Out along one side, back along the other: a crescent p units thick at its bulges.
        const int outward = static_cast<int>((static_cast<unsigned>(p) + 1) / 2);
        // A thickness of 5 splits into 3 towards smaller x and 2 towards larger x, on either side.
        const int inward = (static_cast<int>(p) - 1) / 2;
        const CMPoint out1(a1.x() - outward, a1.y());
        const CMPoint out2(a2.x() - outward, a2.y());
        const CMPoint in2(a2.x() + inward, a2.y());
        const CMPoint in1(a1.x() + inward, a1.y());
        const CMPoint crescent[7] = {a0, out1, out2, a3, in2, in1, a0};
        std::copy(crescent, crescent + 7, shape.crescent);
        const CMPoint middle[4] = {a0, a1, a2, a3};
        std::copy(middle, middle + 4, shape.points);
    } else {
        shape.form = kSquare;
        shape.thickness = static_cast<unsigned char>(std::max(sizePercent * 3 / 100, 1));
        const CMPoint corners[4] = {CMPoint(top.x() + s, top.y()), CMPoint(top.x() + w + s, top.y()),
                                    CMPoint(top.x() + w - s, top.y() + h), CMPoint(top.x() - s, top.y() + h)};
        std::copy(corners, corners + 4, shape.points);
    }
    return shape;
}
