#include "foundation/outline/CMRectsBound.h"

#include "foundation/containers/CMPointArray.h"
#include "foundation/outline/CMBoundEntry.h"

#include <algorithm>
#include <cstdio>

CMRectsBound::CMRectsBound(const CMRect& r)
{
    SetRect(r);
}

CMRectsBound::CMRectsBound(int l, int t, int r, int b)
{
    SetRect(CMRect(l, t, r, b));
}

CMRectsBound::~CMRectsBound()
{
    RemoveAll();
}

void CMRectsBound::RemoveAll()
{
    for (void* p : m_topBound)
        delete static_cast<CMBoundEntry*>(p);
    for (void* p : m_bottomBound)
        delete static_cast<CMBoundEntry*>(p);
    m_topBound.RemoveAll();
    m_bottomBound.RemoveAll();
    m_nLeft = 0;
    m_nRight = 0;
}

CMBoundEntry* CMRectsBound::EntryAt(bool top, int index) const
{
    return static_cast<CMBoundEntry*>(Outline(top).GetAt(index));
}

int CMRectsBound::SpanEnd(bool top, int index) const
{
    const CMPtrArray& outline = Outline(top);
    return index + 1 < outline.GetSize() ? EntryAt(top, index + 1)->m_nX : m_nRight;
}

bool CMRectsBound::Beats(int y, const CMBoundEntry* e, bool top)
{
    return top ? y < e->m_nY : y > e->m_nY;
}

void CMRectsBound::SetRect(const CMRect& rect)
{
    RemoveAll();
    CMRect r(rect);
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    m_topBound.Add(new CMBoundEntry(r.left(), r.top(), false));
    m_bottomBound.Add(new CMBoundEntry(r.left(), r.bottom(), false));
    m_nLeft = r.left();
    m_nRight = r.right();
}

void CMRectsBound::AddRect(const CMRect& r)
{
    if (r.IsRectEmpty())
        return;
    if (IsEmpty()) {
        SetRect(r);
        return;
    }
    if (r.left() < m_nLeft) {
        m_nLeft = r.left();
        m_topBound.InsertAt(0, new CMBoundEntry(r.left(), 0, true));
        m_bottomBound.InsertAt(0, new CMBoundEntry(r.left(), 0, true));
    }
    if (r.right() > m_nRight) {
        m_topBound.Add(new CMBoundEntry(m_nRight, 0, true));
        m_bottomBound.Add(new CMBoundEntry(m_nRight, 0, true));
        m_nRight = r.right();
    }
    MergeEdge(r.left(), r.right(), r.top(), true);
    MergeEdge(r.left(), r.right(), r.bottom(), false);
}

// Lays the edge y over the span [a, b] of one outline, splitting entries at a and b so that only the
// covered part changes; the extents already include [a, b].
void CMRectsBound::MergeEdge(int a, int b, int y, bool top)
{
    CMPtrArray& outline = Outline(top);
    int i = 0;
    while (i < outline.GetSize()) {
        CMBoundEntry* e = EntryAt(top, i);
        int end = SpanEnd(top, i);
        if (e->m_nX < a && a < end) {
            // The edge starts inside this span: split it and go on with the part from a.
            outline.InsertAt(i + 1, new CMBoundEntry(a, e->m_nY, e->m_bGap));
            ++i;
            continue;
        }
        if (e->m_nX == a) {
            bool bReplace = e->m_bGap || Beats(y, e, top);
            if (b < end) {
                if (bReplace) {
                    // The rest of the span keeps its old state.
                    outline.InsertAt(i + 1, new CMBoundEntry(b, e->m_nY, e->m_bGap));
                    e->SetEntryInfo(a, y, false);
                }
                break;
            }
            if (bReplace)
                e->SetEntryInfo(a, y, false);
            if (b == end)
                break;
            a = end;
        }
        ++i;
    }
    Simplify(top);
}

void CMRectsBound::MergeRectsBound(const CMRectsBound& other)
{
    // Merging a set into itself changes nothing.
    if (other.IsEmpty() || &other == this)
        return;
    if (IsEmpty()) {
        for (void* p : other.m_topBound) {
            const CMBoundEntry* e = static_cast<const CMBoundEntry*>(p);
            m_topBound.Add(new CMBoundEntry(e->m_nX, e->m_nY, e->m_bGap));
        }
        for (void* p : other.m_bottomBound) {
            const CMBoundEntry* e = static_cast<const CMBoundEntry*>(p);
            m_bottomBound.Add(new CMBoundEntry(e->m_nX, e->m_nY, e->m_bGap));
        }
        m_nLeft = other.m_nLeft;
        m_nRight = other.m_nRight;
        return;
    }
    if (other.m_nLeft < m_nLeft) {
        m_nLeft = other.m_nLeft;
        m_topBound.InsertAt(0, new CMBoundEntry(m_nLeft, 0, true));
        m_bottomBound.InsertAt(0, new CMBoundEntry(m_nLeft, 0, true));
    }
    if (other.m_nRight > m_nRight) {
        m_topBound.Add(new CMBoundEntry(m_nRight, 0, true));
        m_bottomBound.Add(new CMBoundEntry(m_nRight, 0, true));
        m_nRight = other.m_nRight;
    }
    MergeOutline(&other.m_topBound, other.m_nRight, true);
    MergeOutline(&other.m_bottomBound, other.m_nRight, false);
}

// Combines another outline (its entries and its right extent) into this one pointwise: gaps yield to covered
// spans, and between covered spans the higher top or lower bottom wins.
void CMRectsBound::MergeOutline(const CMPtrArray* entries, int right, bool top)
{
    if (!entries || entries->isEmpty())
        return;
    CMPtrArray& outline = Outline(top);
    auto otherEntry = [entries](int k) { return static_cast<const CMBoundEntry*>(entries->GetAt(k)); };
    int nOther = entries->GetSize();
    auto boundary = [&](int k) { return k < nOther ? otherEntry(k)->m_nX : right; };

    // Split this outline at every boundary of the other that lies strictly inside one of its spans, so that
    // each span below lies within one span of the other.
    int i = 0;
    int k = 0;
    while (i < outline.GetSize() && k <= nOther) {
        CMBoundEntry* e = EntryAt(top, i);
        int x = boundary(k);
        if (x <= e->m_nX) {
            ++k;
            continue;
        }
        if (x < SpanEnd(top, i)) {
            outline.InsertAt(i + 1, new CMBoundEntry(x, e->m_nY, e->m_bGap));
            ++k;
        }
        ++i;
    }

    // Apply the other's spans to the entries that start inside them.
    i = 0;
    k = 0;
    while (i < outline.GetSize() && k < nOther) {
        CMBoundEntry* t = EntryAt(top, i);
        const CMBoundEntry* p = otherEntry(k);
        int pEnd = boundary(k + 1);
        if (p->m_nX <= t->m_nX && t->m_nX < pEnd) {
            if (t->m_bGap || (!p->m_bGap && Beats(p->m_nY, t, top)))
                t->SetEntryInfo(t->m_nX, p->m_nY, p->m_bGap);
            ++i;
        } else if (t->m_nX < p->m_nX) {
            ++i;
        } else {
            ++k;
        }
    }
    Simplify(top);
}

void CMRectsBound::Simplify(bool top)
{
    CMPtrArray& outline = Outline(top);
    if (outline.isEmpty())
        return;
    const CMBoundEntry* p = EntryAt(top, 0);
    int i = 1;
    while (i < outline.GetSize()) {
        CMBoundEntry* e = EntryAt(top, i);
        bool bRedundant = e->m_bGap ? p->m_bGap : (!p->m_bGap && p->m_nY == e->m_nY);
        if (bRedundant) {
            outline.RemoveAt(i);
            delete e;
        } else {
            p = e;
            ++i;
        }
    }
}

void CMRectsBound::Offset(CMPoint d)
{
    if (IsEmpty())
        return;
    m_nLeft += d.x();
    m_nRight += d.x();
    for (void* p : m_topBound) {
        CMBoundEntry* e = static_cast<CMBoundEntry*>(p);
        e->SetEntryInfo(e->m_nX + d.x(), e->m_nY + d.y(), e->m_bGap);
    }
    for (void* p : m_bottomBound) {
        CMBoundEntry* e = static_cast<CMBoundEntry*>(p);
        e->SetEntryInfo(e->m_nX + d.x(), e->m_nY + d.y(), e->m_bGap);
    }
}

int CMRectsBound::GetTop() const
{
    bool bFound = false;
    int nTop = 0;
    for (void* p : m_topBound) {
        const CMBoundEntry* e = static_cast<const CMBoundEntry*>(p);
        if (!e->m_bGap && (!bFound || e->m_nY < nTop)) {
            nTop = e->m_nY;
            bFound = true;
        }
    }
    return nTop;
}

int CMRectsBound::GetBottom() const
{
    bool bFound = false;
    int nBottom = 0;
    for (void* p : m_bottomBound) {
        const CMBoundEntry* e = static_cast<const CMBoundEntry*>(p);
        if (!e->m_bGap && (!bFound || e->m_nY > nBottom)) {
            nBottom = e->m_nY;
            bFound = true;
        }
    }
    return nBottom;
}

// The vertices of one outline in order: the start of every covered span, the point that closes a covered
// span before a gap, and the close of the last span when it is covered.
void CMRectsBound::GetOutlinePoints(CMPointArray* points, bool top) const
{
    if (!points)
        return;
    const CMPtrArray& outline = Outline(top);
    const CMBoundEntry* prev = nullptr;
    for (void* p : outline) {
        const CMBoundEntry* e = static_cast<const CMBoundEntry*>(p);
        if (e->m_bGap) {
            if (prev)
                points->Add(CMPoint(e->m_nX, prev->m_nY));
        } else {
            points->Add(CMPoint(e->m_nX, e->m_nY));
        }
        prev = e;
    }
    if (prev && !prev->m_bGap)
        points->Add(CMPoint(m_nRight, prev->m_nY));
}

// How far the points (in increasing x) reach past this set's outline: below the top outline for top, above
// the bottom outline otherwise. A span includes both its ends. The largest depth found, which may be
// negative, or 0 when no point lies over a covered span.
int CMRectsBound::GetMaxDepth(const CMPointArray* points, bool top) const
{
    if (!points)
        return 0;
    const CMPtrArray& outline = Outline(top);
    bool bFound = false;
    int nDepth = 0;
    int i = 0;
    int k = 0;
    while (i < points->GetSize() && k < outline.GetSize()) {
        CMPoint pt = points->GetAt(i);
        const CMBoundEntry* span = EntryAt(top, k);
        int end = SpanEnd(top, k);
        if (!span->m_bGap && span->m_nX <= pt.x() && pt.x() <= end) {
            int d = top ? pt.y() - span->m_nY : span->m_nY - pt.y();
            if (!bFound || d > nDepth)
                nDepth = d;
            bFound = true;
        }
        if (pt.x() > end)
            ++k;
        else
            ++i;
    }
    return nDepth;
}

bool CMRectsBound::GetOverlap(const CMRectsBound* other, int* up, int* down) const
{
    if (IsEmpty() || !other || other->IsEmpty())
        return false;
    CMPointArray thisTop, thisBottom, otherTop, otherBottom;
    GetOutlinePoints(&thisTop, true);
    GetOutlinePoints(&thisBottom, false);
    other->GetOutlinePoints(&otherTop, true);
    other->GetOutlinePoints(&otherBottom, false);

    // How far other's bottom reaches below this set's top: other must move up that far to clear it.
    int nUp = std::max(other->GetMaxDepth(&thisTop, false), GetMaxDepth(&otherBottom, true));
    // How far this set's bottom reaches below other's top: other must move down that far.
    int nDown = std::max(other->GetMaxDepth(&thisBottom, true), GetMaxDepth(&otherTop, false));
    if (up)
        *up = nUp;
    if (down)
        *down = nDown;
    return nUp > 0 && nDown > 0;
}

bool CMRectsBound::GetOverlap(const CMRect& r, int* up, int* down) const
{
    if (IsEmpty() || r.IsRectEmpty())
        return false;
    CMRectsBound single(r);
    return GetOverlap(&single, up, down);
}

void CMRectsBound::Dump() const
{
    std::printf("---------------- <RectsBound> ---------------\r");
    std::printf("L:%d     R:%d \r", m_nLeft, m_nRight);
    for (void* p : m_topBound) {
        const CMBoundEntry* e = static_cast<const CMBoundEntry*>(p);
        if (e->m_bGap)
            std::printf("(Top X = %d     ~~ \r", e->m_nX);
        else
            std::printf("(Top X = %d     Y = %d \r", e->m_nX, e->m_nY);
    }
    std::printf("--------------------------------- \r");
    for (void* p : m_bottomBound) {
        const CMBoundEntry* e = static_cast<const CMBoundEntry*>(p);
        if (e->m_bGap)
            std::printf("(Bottom X = %d     ~~ \r", e->m_nX);
        else
            std::printf("(Bottom X = %d     Y = %d \r", e->m_nX, e->m_nY);
    }
    std::fflush(stdout);
}
