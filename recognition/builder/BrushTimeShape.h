#pragma once

// How a brush common-time or cut-time sign is compared with the templates. A common C is compared whole. A
// cut C is compared within the rows of its C: how far its stroke runs out above and below the C varies
// between hands more than anything else of the sign, and a box that held the whole stroke would let that
// length outweigh the C's own shape. The stroke must run out on both sides, which a flat's stem (above only)
// or a plain C does not. Header only, like BrushMarkShape.h: the model tool measures its drawings with it.

#include "recognition/builder/BrushMarkShape.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace brushtime {

// Share of the C's height the stroke must run out of it on each side.
constexpr int kOutPercent = 15;

// The rows [*pTop, *pBottom] of a cut sign's C inside a w x h picture (bInk(x, y) says whether a pixel is
// ink): the rows from the first to the last that are wider than the stroke, where the topmost and lowest rows
// of the ink are the stroke alone, as narrow as a third of the sign or less, running out of the C by
// kOutPercent of its height or more on each side. False when the ink is no such sign.
template <typename InkAt> bool CutRows(int w, int h, InkAt bInk, int* pTop, int* pBottom)
{
    std::vector<int> extent(static_cast<size_t>(h), 0);
    int top = -1, bottom = -1, widest = 0;
    for (int y = 0; y < h; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < w; ++x) {
            if (!bInk(x, y))
                continue;
            left = left < 0 ? x : left;
            right = x;
        }
        if (left < 0)
            continue;
        extent[static_cast<size_t>(y)] = right - left + 1;
        widest = std::max(widest, right - left + 1);
        top = top < 0 ? y : top;
        bottom = y;
    }
    const int nEnd = 5;
    if (top < 0 || bottom - top + 1 < 4 * nEnd)
        return false;
    // The stroke's width: the middle of its first and of its last rows, so a tapered end or a staff line's
    // stub left where the stroke crossed it does not count.
    const auto middleOf = [&](int from) {
        std::vector<int> rows(extent.begin() + from, extent.begin() + from + nEnd);
        std::nth_element(rows.begin(), rows.begin() + nEnd / 2, rows.end());
        return rows[nEnd / 2];
    };
    const int stroke = std::max(middleOf(top), middleOf(bottom - nEnd + 1));
    if (stroke * 3 > widest)
        return false;
    // A row is the C's once it is wider than the stroke with the stubs a staff line leaves beside it.
    const int wider = stroke + std::max(3, stroke / 2);
    int cTop = top, cBottom = bottom;
    while (cTop <= bottom && extent[static_cast<size_t>(cTop)] <= wider)
        ++cTop;
    while (cBottom >= cTop && extent[static_cast<size_t>(cBottom)] <= wider)
        --cBottom;
    if (cBottom < cTop)
        return false;
    const int cHeight = cBottom - cTop + 1;
    if ((cTop - top) * 100 < kOutPercent * cHeight || (bottom - cBottom) * 100 < kOutPercent * cHeight)
        return false;
    *pTop = cTop;
    *pBottom = cBottom;
    return true;
}

// The shape of a cut sign (the ink of its C's rows), or false when the ink is no cut sign.
template <typename InkAt> bool CutShapeOf(int w, int h, InkAt bInk, brushmark::Shape* pShape)
{
    int cTop = 0, cBottom = 0;
    if (!CutRows(w, h, bInk, &cTop, &cBottom))
        return false;
    return brushmark::ShapeOf(
        w, cBottom - cTop + 1, [&](int x, int y) { return bInk(x, y + cTop); }, pShape, false);
}

// Which sign a piece of ink is nearest: the common templates are measured against its whole shape, the cut
// templates against its cut shape (pCut null when it has none). nKind 0 is common time, 1 cut time, -1 none;
// bClear when the other sign lies farther by the margin marks are read with.
struct Reading
{
    int nKind = -1;
    double dDistance = 0;
    bool bClear = false;
};

// n templates; kindOf(i) is template i's sign (0 or 1), shapeOf(i) its shape.
template <typename KindOf, typename ShapeAt>
Reading Nearest(const brushmark::Shape& whole, const brushmark::Shape* pCut, int n, KindOf kindOf, ShapeAt shapeOf)
{
    double best[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int i = 0; i < n; ++i) {
        const int k = kindOf(i);
        if (k == 1 && !pCut)
            continue;
        best[k] = std::min(best[k], brushmark::Distance(k == 1 ? *pCut : whole, shapeOf(i)));
    }
    Reading reading;
    const int k = best[1] < best[0] ? 1 : 0;
    if (best[k] == std::numeric_limits<double>::infinity())
        return reading;
    reading.nKind = k;
    reading.dDistance = best[k];
    reading.bClear = best[k] <= brushmark::kClearMargin * best[1 - k];
    return reading;
}

} // namespace brushtime
