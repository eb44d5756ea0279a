#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"

class CMDC;

// The marks that show where a selected or dragged object can be grabbed: square markers 4 pixels wide
// whatever the zoom, centred on logical points. Both draw only while the preference that shows control
// points is on.
void DrawCtrlPoint(CMDC* dc, int x, int y, const CMColorRef& color);
inline void DrawCtrlPoint(CMDC* dc, CMPoint point, const CMColorRef& color)
{
    DrawCtrlPoint(dc, point.x(), point.y(), color);
}
// Markers on the four corners of a rectangle.
void DrawCtrlRect(CMDC* dc, const CMRect* rect, const CMColorRef& color);

// The outline of one side of the brackets that enclose a note or a symbol, as the bracket kind asks for it.
// Kinds: 1 parentheses, 2 square brackets, 3 and 5 a parenthesis or bracket on the left side only, 4 and 6
// on the right side only; 7 to 12 the same leaning (slanted).
struct BracketSideShape
{
    enum Form
    {
        kNone,
        kParenthesis,
        kSquare,
    };
    Form form = kNone;
    // Horizontal lean of the top and bottom ends (0 upright).
    int slant = 0;
    // The thickness of a parenthesis in model units, or the pen width of a square bracket.
    int thickness = 0;
    // A parenthesis: the closed crescent (seven points, two cubic pieces) and its middle line (four points).
    // A square bracket: the four corners of its polyline in points[0..3].
    CMPoint crescent[7];
    CMPoint points[4];

    // The shape of side left (else right) of bracket kind kind between top and bottom at a size in percent;
    // form kNone when the kind shows nothing on that side.
    static BracketSideShape Make(unsigned char kind, CMPoint top, CMPoint bottom, bool left, int sizePercent);
};
