/*
 * Expresses the fill through QBrush's colour and style, where hollow means Qt::NoBrush.
 */
#include "foundation/core/CMBrush.h"

CMBrush::CMBrush() : QBrush(QColor(0, 0, 0), Qt::SolidPattern) {}

CMBrush::CMBrush(const CMColorRef& color, bool bHollow)
    : QBrush(color, bHollow ? Qt::NoBrush : Qt::SolidPattern)
{
}

void CMBrush::SetSolidColor(const CMColorRef& color)
{
    setColor(color);
    setStyle(Qt::SolidPattern);
}

void CMBrush::SetColor(const CMColorRef& color)
{
    // The style is left alone, so a hollow brush stays hollow, whereas SetSolidColor also makes it
    // solid.
    setColor(color);
}

int CMBrush::GetStyle() const
{
    return style() == Qt::SolidPattern ? 0 : -1;
}

void CMBrush::SetHollow(int nHollow)
{
    setStyle(nHollow != 0 ? Qt::NoBrush : Qt::SolidPattern);
}
