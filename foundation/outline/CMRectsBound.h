#pragma once

#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"

class CMBoundEntry;
class CMPointArray;

// The top and bottom outlines (skylines) of a set of rectangles, in model units with y growing downward.
// For every horizontal span the top outline keeps the smallest top and the bottom outline the largest bottom
// of the rectangles covering it, and gap entries mark spans that no rectangle covers. The layout uses it to
// keep marks and staves apart: it measures how far one set must move up or down to clear another.
//
// A rectangle's edges are taken as boundaries: it covers the span from its left edge value to its right edge
// value, so rectangles whose edges are 10 and 11 leave a span of width 1 between them.
//
// Each outline of a non-empty set is sorted by strictly increasing x, starts at the left extent, and never
// holds two gaps in a row nor two covered entries in a row with the same y. The set owns its entries.
class CMRectsBound
{
public:
    CMRectsBound() = default;
    explicit CMRectsBound(const CMRect& r);
    // r and b are exclusive, as in CMRect's four-int constructor.
    CMRectsBound(int l, int t, int r, int b);
    ~CMRectsBound();

    // The set owns its entries; a copy would delete them twice.
    CMRectsBound(const CMRectsBound&) = delete;
    CMRectsBound& operator=(const CMRectsBound&) = delete;

    void RemoveAll();
    bool IsEmpty() const { return m_topBound.isEmpty() && m_bottomBound.isEmpty(); }

    // The set of one rectangle, normalized first; an empty rectangle (IsRectEmpty) leaves the set empty.
    void SetRect(const CMRect& r);
    // Adds one rectangle; an empty one (IsRectEmpty, tested before any normalization) is ignored.
    void AddRect(const CMRect& r);
    // Adds every rectangle that other describes.
    void MergeRectsBound(const CMRectsBound& other);
    // Moves both extents and every entry, gap entries included.
    void Offset(CMPoint d);

    // The smallest y of the covered top entries, or 0 when there is none.
    int GetTop() const;
    // The largest y of the covered bottom entries, or 0 when there is none.
    int GetBottom() const;

    // How far other must move up (*up) or down (*down) to clear this set. Both are stored where the pointers
    // are not null; the result is true when both are positive, that is when the outlines interpenetrate.
    // False with up and down untouched when either set is empty or other is null.
    bool GetOverlap(const CMRectsBound* other, int* up, int* down) const;
    // The same against a set holding only r; false when this set or r is empty.
    bool GetOverlap(const CMRect& r, int* up, int* down) const;

    // Prints both outlines to the C standard output, each line ended by a carriage return.
    void Dump() const;

private:
    CMPtrArray& Outline(bool top) { return top ? m_topBound : m_bottomBound; }
    const CMPtrArray& Outline(bool top) const { return top ? m_topBound : m_bottomBound; }
    CMBoundEntry* EntryAt(bool top, int index) const;
    // Where entry index of an outline ends: the next entry's x, or the right extent for the last one.
    int SpanEnd(bool top, int index) const;
    // Whether y replaces an entry's edge: higher (smaller) on the top outline, lower (larger) on the bottom.
    static bool Beats(int y, const CMBoundEntry* e, bool top);

    void MergeEdge(int a, int b, int y, bool top);
    void MergeOutline(const CMPtrArray* entries, int right, bool top);
    void Simplify(bool top);
    void GetOutlinePoints(CMPointArray* points, bool top) const;
    int GetMaxDepth(const CMPointArray* points, bool top) const;

    int m_nLeft = 0;
    int m_nRight = 0;
    CMPtrArray m_topBound;
    CMPtrArray m_bottomBound;
};
