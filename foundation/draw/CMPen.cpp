/*
 * Translates between numeric line style codes and the platform pen's styles, in both directions.
 */
#include "foundation/draw/CMPen.h"

#include "foundation/core/Colors.h"

#include <QVector>

// A default pen draws no line until a style is set.
CMPen::CMPen()
{
    SetPen(-1, 1, gColorBlack);
}

CMPen::CMPen(int nStyle, int nWidth, const CMColorRef& color)
{
    SetPen(nStyle, nWidth, color);
}

void CMPen::SetPen(int nStyle, int nWidth, const CMColorRef& color)
{
    // The code is cut to 16 bits, so 65535 counts as -1.
    switch (static_cast<short>(nStyle)) {
    case -1:
        setStyle(Qt::NoPen);
        break;
    case 0:
        setStyle(Qt::SolidLine);
        break;
    case 1:
    case 6:
        setStyle(Qt::CustomDashLine);
        break;
    case 2:
        setStyle(Qt::DotLine);
        break;
    case 3:
        setStyle(Qt::DashLine);
        break;
    case 4:
        setStyle(Qt::DashDotLine);
        break;
    case 5:
        setStyle(Qt::DashDotDotLine);
        break;
    // An unknown code keeps the style the pen already had, which is solid for a newly constructed
    // one.
    default:
        break;
    }
    setWidth(static_cast<short>(nWidth));
    setColor(color);
    // The numbers alternate dash and gap in pen widths: a pen 2 wide draws dashes of 10 and gaps
    // of 6.
    if (static_cast<short>(nStyle) == 1 || static_cast<short>(nStyle) == 6)
        setDashPattern(QVector<qreal>{5, 3, 5, 3});
}

int CMPen::GetPenStyle() const
{
    switch (style()) {
    case Qt::NoPen:
        return -1;
    case Qt::SolidLine:
        return 0;
    case Qt::CustomDashLine:
        return 1;
    case Qt::DotLine:
        return 2;
    case Qt::DashLine:
        return 3;
    case Qt::DashDotLine:
        return 4;
    case Qt::DashDotDotLine:
        return 5;
    default:
        return -1;
    }
}
