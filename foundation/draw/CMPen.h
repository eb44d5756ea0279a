#pragma once

#include "foundation/core/CMColorRef.h"

#include <QPen>

// The pen of every line the score objects draw, chosen by a style code that graphic symbols also store:
// -1 no pen, 0 solid, 1 and 6 dashes of 5, 3, 5, 3 (in pen widths), 2 dotted, 3 dashed, 4 dash-dot,
// 5 dash-dot-dot. The width is logical when the pen goes through CMDC::SelectPen, device pixels when it is
// set on a painter directly.
class CMPen : public QPen
{
public:
    CMPen();
    CMPen(int nStyle, int nWidth, const CMColorRef& color);

    void SetPen(int nStyle, int nWidth, const CMColorRef& color);
    // The style code of the platform style; a custom dash always reads back as 1.
    int GetPenStyle() const;
    short GetWidth() const { return static_cast<short>(width()); }
    CMColorRef GetColor() const { return CMColorRef(color()); }
    void SetWidthF(float fWidth) { setWidthF(fWidth); }
};
