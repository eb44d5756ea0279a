#pragma once

#include <QPointF>

// The floating-point point of the drawing context's fractional arithmetic; takes floats, stores doubles.
class CMPointF : public QPointF
{
public:
    CMPointF() = default;
    CMPointF(float x, float y) : QPointF(double(x), double(y)) {}
    CMPointF(const QPointF& p) : QPointF(p) {}

    CMPointF& operator=(const CMPointF&) = default;

    void SetPoint(float x, float y)
    {
        setX(double(x));
        setY(double(y));
    }
    void Offset(float dx, float dy)
    {
        rx() += double(dx);
        ry() += double(dy);
    }
};

// Adds no data to a movable platform type, so containers may move it as raw memory.
Q_DECLARE_TYPEINFO(CMPointF, Q_MOVABLE_TYPE);
