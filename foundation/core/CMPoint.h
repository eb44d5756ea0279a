#pragma once

#include "foundation/core/CMPointF.h"

#include <QPoint>

class CMRect;

// The plain point record of the recognition engine and older interfaces.
struct tagPOINT
{
    int x;
    int y;
};

// An integer point in logical units.
class CMPoint : public QPoint
{
public:
    CMPoint() = default;
    CMPoint(int x, int y) : QPoint(x, y) {}
    CMPoint(tagPOINT p) : QPoint(p.x, p.y) {}
    CMPoint(const QPoint& p) : QPoint(p) {}

    CMPoint& operator=(const CMPoint&) = default;

    void SetPoint(int x, int y)
    {
        setX(x);
        setY(y);
    }
    void Offset(int dx, int dy)
    {
        rx() += dx;
        ry() += dy;
    }

    int DistanceSquared(const CMPoint& p) const;
    // Maps the point from the frame of one rectangle into another, each axis by itself.
    void MapRectToRect(const CMRect& from, const CMRect& to);
};

// Adds no data to a movable platform type, so containers may move it as raw memory.
Q_DECLARE_TYPEINFO(CMPoint, Q_MOVABLE_TYPE);
