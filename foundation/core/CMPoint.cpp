#include "foundation/core/CMPoint.h"

#include "foundation/core/CMRect.h"

int CMPoint::DistanceSquared(const CMPoint& p) const
{
    const int dx = x() - p.x();
    const int dy = y() - p.y();
    return dx * dx + dy * dy;
}

namespace {

// The product is taken before the division (in 64 bits), so mapping into a smaller rectangle shrinks the
// offsets instead of collapsing them all onto the destination's edge.
int MapCoordinate(int value, int fromStart, int fromExtent, int toStart, int toExtent)
{
    if (fromExtent == 0)
        return value;
    return int(qint64(value - fromStart) * toExtent / fromExtent + toStart);
}

} // namespace

void CMPoint::MapRectToRect(const CMRect& from, const CMRect& to)
{
    setX(MapCoordinate(x(), from.left(), from.Width(), to.left(), to.Width()));
    setY(MapCoordinate(y(), from.top(), from.Height(), to.top(), to.Height()));
}
