#pragma once

#include <QSize>

// An integer size; the default (-1, -1) is the platform's invalid size.
class CMSize : public QSize
{
public:
    CMSize() = default;
    CMSize(int width, int height) : QSize(width, height) {}
    CMSize(const QSize& s) : QSize(s) {}

    CMSize& operator=(const CMSize&) = default;

    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(int width) { setWidth(width); }
    void SetHeight(int height) { setHeight(height); }
};

// Adds no data to a movable platform type, so containers may move it as raw memory.
Q_DECLARE_TYPEINFO(CMSize, Q_MOVABLE_TYPE);
