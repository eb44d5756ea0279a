#include "editor/CCornerView.h"

#include <QPainter>

CCornerView::CCornerView(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("widget_cornerView"));
}

void CCornerView::paintEvent(QPaintEvent*)
{
    // The rulers' ground, with their border lines meeting at the lower right corner.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(232, 232, 232));
    painter.setPen(QColor(108, 108, 108));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}
