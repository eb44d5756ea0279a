/*
 * Overwrites all three fields of an outline entry in place.
 */
#include "foundation/outline/CMBoundEntry.h"

void CMBoundEntry::SetEntryInfo(int x, int y, bool gap)
{
    m_nX = x;
    m_nY = y;
    m_bGap = gap;
}
