#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMSize.h"

#include <QRect>

// The plain rectangle record of the recognition engine and older interfaces. Whether right and bottom are
// inclusive depends on the CMRect operation that reads it.
struct tagRECT
{
    int left;
    int top;
    int right;
    int bottom;
};

// An integer rectangle in logical units. Right and bottom are inclusive (the last unit inside), so
// width = right - left + 1; the default is the null rectangle (0, 0, -1, -1). Note that the four-int and
// tagRECT constructors take right and bottom exclusive, while SetRect and assignment from a tagRECT take them
// inclusive.
class CMRect : public QRect
{
public:
    CMRect() = default;
    CMRect(int l, int t, int r, int b);
    CMRect(tagPOINT topLeft, tagPOINT bottomRight);
    CMRect(const tagRECT& r);
    CMRect(const QPoint& topLeft, const QPoint& bottomRight);
    CMRect(const CMPoint& p, const CMSize& s);
    CMRect(const QRect& r);

    CMRect& operator=(const CMRect&) = default;
    CMRect& operator=(const tagRECT& r);

    void SetRect(int l, int t, int r, int b);
    void SetRect(const QRect& r);
    void SetRect(const tagRECT* r);
    void CopyRect(const CMRect& r) { *this = r; }
    void SetRectEmpty() { SetRect(0, 0, -1, -1); }
    void SetWidth(int w) { setRight(left() + w - 1); }
    void SetHeight(int h) { setBottom(top() + h - 1); }

    // Queries.
    int Width() const { return right() - left() + 1; }
    int Height() const { return bottom() - top() + 1; }
    // A rectangle one unit wide or high counts as empty, unlike QRect::isEmpty.
    bool IsRectEmpty() const { return bottom() <= top() || right() <= left(); }
    bool IsRectNull() const { return left() == 0 && top() == 0 && right() == -1 && bottom() == -1; }
    bool PtInRect(const CMPoint& p) const;
    bool ContainsRect(const CMRect& r) const;
    CMSize Size() const { return CMSize(Width(), Height()); }
    CMPoint TopLeft() const { return CMPoint(left(), top()); }
    CMPoint BottomRight() const { return CMPoint(right(), bottom()); }
    CMPoint CenterPoint() const { return CMPoint((left() + right()) / 2, (top() + bottom()) / 2); }
    tagRECT GetRECT() const { return tagRECT{left(), top(), right(), bottom()}; }
    int GetHorizontalOverlap(const CMRect& r) const;

    // Changes.
    void OffsetRect(int dx, int dy) { translate(dx, dy); }
    void OffsetRect(const CMPoint& d) { translate(d.x(), d.y()); }
    void MoveToXY(int x, int y) { OffsetRect(x - left(), y - top()); }
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy, -dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect();
    void IncludePoint(const CMPoint& p);
    // The smallest rectangle around a and b; with includeEmpty false an empty one is ignored. a or b may be
    // this rectangle. False (and no change) when either pointer is null.
    bool UnionRect(const CMRect* a, const CMRect* b, bool includeEmpty);
    // True when a and b share at least one unit (edges inclusive); the rectangle then becomes their common
    // part. Otherwise false and the rectangle is unchanged. a or b may be this rectangle.
    bool IntersectRect(const CMRect* a, const CMRect* b);
    bool IntersectRect(const CMRect& a, const CMRect& b) { return IntersectRect(&a, &b); }
    // Tests only: whether this rectangle and r share at least one unit.
    bool IntersectRect(const CMRect& r) const;
    // Common part with inclusive edges, or the null rectangle (and false) when there is none.
    bool IntersectRectInclusive(const CMRect& a, const CMRect& b);
    void CenterOn(const CMRect& r);
    void CenterInRect(const CMRect& r);
    void FitInto(const CMRect& r);
    void ScaleToFitAndCenter(const CMRect& r);

    CMRect& operator+=(tagPOINT p);
    CMRect& operator-=(tagPOINT p);
    CMRect operator+(tagPOINT p) const;
    CMRect operator-(tagPOINT p) const;
    CMRect& operator+=(const CMRect& r);
};

// Adds no data to a movable platform type, so containers may move it as raw memory.
Q_DECLARE_TYPEINFO(CMRect, Q_MOVABLE_TYPE);
