/*
 * Builds, combines, moves and scales rectangles by working on the stored edges, where right and
 * bottom are the last units inside. Changes go through QRect's setCoords, translate or single-edge
 * setters, with no check that the result still has an extent. Fitting chains the methods:
 * containment is tested first, then the size is scaled, and centring comes last because it needs
 * the final size.
 */
#include "foundation/core/CMRect.h"

#include <algorithm>

CMRect::CMRect(int l, int t, int r, int b) : QRect(QPoint(l, t), QPoint(r - 1, b - 1)) {}

CMRect::CMRect(tagPOINT topLeft, tagPOINT bottomRight)
    : QRect(QPoint(topLeft.x, topLeft.y), QPoint(bottomRight.x - 1, bottomRight.y - 1))
{
}

CMRect::CMRect(const tagRECT& r) : QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)) {}

// Stores both corners as given, so (0, 0) and (9, 9) make a width of 10, while the tagPOINT
// overload makes 9.
CMRect::CMRect(const QPoint& topLeft, const QPoint& bottomRight) : QRect(topLeft, bottomRight) {}

CMRect::CMRect(const CMPoint& p, const CMSize& s)
    : QRect(QPoint(p.x(), p.y()), QPoint(p.x() + s.width() - 1, p.y() + s.height() - 1))
{
}

CMRect::CMRect(const QRect& r) : QRect(r) {}

// Keeps right and bottom unchanged: a record with left 0 and right 10 gives a width of 11 here,
// but 10 through the constructor.
CMRect& CMRect::operator=(const tagRECT& r)
{
    SetRect(&r);
    return *this;
}

void CMRect::SetRect(int l, int t, int r, int b)
{
    setCoords(l, t, r, b);
}

void CMRect::SetRect(const QRect& r)
{
    setCoords(r.left(), r.top(), r.right(), r.bottom());
}

// A null pointer leaves the rectangle as it was.
void CMRect::SetRect(const tagRECT* r)
{
    if (r)
        setCoords(r->left, r->top, r->right, r->bottom);
}

bool CMRect::PtInRect(const CMPoint& p) const
{
    return left() <= p.x() && p.x() <= right() && top() <= p.y() && p.y() <= bottom();
}

bool CMRect::ContainsRect(const CMRect& r) const
{
    return PtInRect(CMPoint(r.left(), r.top())) && PtInRect(CMPoint(r.right(), r.top())) &&
           PtInRect(CMPoint(r.left(), r.bottom())) && PtInRect(CMPoint(r.right(), r.bottom()));
}

int CMRect::GetHorizontalOverlap(const CMRect& r) const
{
    if (IsRectEmpty() || r.IsRectEmpty())
        return 0;
    // Two spans share a row exactly when the top of one lies within the other.
    const bool verticalOverlap =
        (r.top() <= top() && top() <= r.bottom()) || (top() <= r.top() && r.top() <= bottom());
    if (!verticalOverlap)
        return 0;
    return std::max(0, right() - r.left());
}

// Positive amounts move an edge outward. Nothing clamps negative ones: a width of 10 deflated by 6
// on both sides becomes -2.
void CMRect::InflateRect(int l, int t, int r, int b)
{
    setCoords(left() - l, top() - t, right() + r, bottom() + b);
}

void CMRect::NormalizeRect()
{
    int l = left(), t = top(), r = right(), b = bottom();
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    setCoords(l, t, r, b);
}

// Edges only move outward, so the null rectangle extended by (5, 5) becomes (0, 0, 5, 5), not a
// single unit at the point.
void CMRect::IncludePoint(const CMPoint& p)
{
    if (p.x() < left())
        setLeft(p.x());
    if (p.x() > right())
        setRight(p.x());
    if (p.y() < top())
        setTop(p.y());
    if (p.y() > bottom())
        setBottom(p.y());
}

bool CMRect::UnionRect(const CMRect* a, const CMRect* b, bool includeEmpty)
{
    if (!a || !b)
        return false;
    if (!includeEmpty) {
        // When both are empty, this branch wins and the result is b.
        if (a->IsRectEmpty()) {
            SetRect(b->left(), b->top(), b->right(), b->bottom());
            return true;
        }
        if (b->IsRectEmpty()) {
            SetRect(a->left(), a->top(), a->right(), a->bottom());
            return true;
        }
    }
    SetRect(std::min(a->left(), b->left()), std::min(a->top(), b->top()), std::max(a->right(), b->right()),
            std::max(a->bottom(), b->bottom()));
    return true;
}

bool CMRect::IntersectRect(const CMRect* a, const CMRect* b)
{
    if (!a || !b)
        return false;
    // The edges are worked out before any is stored, because a or b may be this rectangle.
    const int l = std::max(a->left(), b->left());
    const int t = std::max(a->top(), b->top());
    const int r = std::min(a->right(), b->right());
    const int bt = std::min(a->bottom(), b->bottom());
    if (r < l || bt < t)
        return false;
    // Callers clip with the rectangle whenever the result is true, so it always becomes the common part, also
    // when the two only touch in one row or column.
    SetRect(l, t, r, bt);
    return true;
}

bool CMRect::IntersectRect(const CMRect& r) const
{
    return std::max(left(), r.left()) <= std::min(right(), r.right()) &&
           std::max(top(), r.top()) <= std::min(bottom(), r.bottom());
}

bool CMRect::IntersectRectInclusive(const CMRect& a, const CMRect& b)
{
    const int l = std::max(a.left(), b.left());
    const int t = std::max(a.top(), b.top());
    const int r = std::min(a.right(), b.right());
    const int bt = std::min(a.bottom(), b.bottom());
    if (r >= l && bt >= t) {
        SetRect(l, t, r, bt);
        return true;
    }
    SetRectEmpty();
    return false;
}

void CMRect::CenterOn(const CMRect& r)
{
    // An odd spare unit ends up right or below: width 4 on 0 to 8 gives (9 - 4) / 2 = 2, whereas
    // CenterInRect rounds up to 3.
    const int dx = r.left() + (r.Width() - Width()) / 2 - left();
    const int dy = r.top() + (r.Height() - Height()) / 2 - top();
    OffsetRect(dx, dy);
}

void CMRect::CenterInRect(const CMRect& r)
{
    MoveToXY(r.left() + (r.Width() - Width() + 1) / 2, r.top() + (r.Height() - Height() + 1) / 2);
}

// A rectangle already inside keeps its size and position; any other is scaled, which can also
// enlarge a small one that sticks out.
void CMRect::FitInto(const CMRect& r)
{
    if (r.ContainsRect(*this))
        return;
    ScaleToFitAndCenter(r);
}

void CMRect::ScaleToFitAndCenter(const CMRect& r)
{
    const int width = Width();
    const int height = Height();
    // A rectangle without extent has no scale that fits it (the ratio would be infinite or undefined).
    if (width <= 0 || height <= 0)
        return;
    // Scaling is done in single precision; the new right and bottom are left + width x s (one unit wider than
    // the scaled width with inclusive edges), which the layout of fitted pictures relies on.
    const float sx = float(r.Width()) / float(width);
    const float sy = float(r.Height()) / float(height);
    // The smaller ratio suits both axes: 20 by 10 into 10 by 10 takes 0.5, not 1.
    const float s = sy > sx ? sx : sy;
    setRight(int(float(width) * s + float(left())));
    setBottom(int(float(height) * s + float(top())));
    CenterOn(r);
}

CMRect& CMRect::operator+=(tagPOINT p)
{
    translate(p.x, p.y);
    return *this;
}

CMRect& CMRect::operator-=(tagPOINT p)
{
    translate(-p.x, -p.y);
    return *this;
}

CMRect CMRect::operator+(tagPOINT p) const
{
    CMRect moved(*this);
    moved += p;
    return moved;
}

CMRect CMRect::operator-(tagPOINT p) const
{
    CMRect moved(*this);
    moved -= p;
    return moved;
}

// Adds edge to edge, so unlike the tagPOINT overload it can change the size as well as the
// position.
CMRect& CMRect::operator+=(const CMRect& r)
{
    setCoords(left() + r.left(), top() + r.top(), right() + r.right(), bottom() + r.bottom());
    return *this;
}
