#include "editor/CCornerView.h"

#include <QApplication>
#include <QPainter>

CCornerView::CCornerView(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("widget_cornerView"));
}

void CCornerView::paintEvent(QPaintEvent*)
{
    // The square takes the colour of the application's buttons, so it follows a palette change.
    QPainter painter(this);
    painter.fillRect(rect(), QApplication::palette().color(QPalette::Button));
}
