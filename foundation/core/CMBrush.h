#pragma once

#include "foundation/core/CMColorRef.h"

#include <QBrush>

// The fill of the drawing context. The program uses two styles only: solid and no fill; a hollow brush keeps
// its colour so that making it solid again restores the fill it had.
class CMBrush : public QBrush
{
public:
    // Solid black.
    CMBrush();
    CMBrush(const CMColorRef& color, bool bHollow);

    void SetSolidColor(const CMColorRef& color);
    void SetColor(const CMColorRef& color);
    CMColorRef GetColor() const { return CMColorRef(color()); }
    // 0 for a solid brush, -1 for any other style.
    int GetStyle() const;
    void SetHollow(int nHollow);
};
