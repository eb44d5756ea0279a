#pragma once

// One entry of an outline of CMRectsBound: the span from m_nX to the next entry's x (or the set's right
// extent), with the edge m_nY of the rectangles covering it. A gap entry covers nothing and its y means
// nothing. Coordinates are model units, y growing downward.
class CMBoundEntry
{
public:
    CMBoundEntry() = default;
    CMBoundEntry(int x, int y, bool gap) : m_nX(x), m_nY(y), m_bGap(gap) {}

    void SetEntryInfo(int x, int y, bool gap);

    int m_nX = 0;
    int m_nY = 0;
    bool m_bGap = true;
};
