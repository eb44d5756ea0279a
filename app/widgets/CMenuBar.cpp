/*
 * Fits the corner widget between the menu titles and the right edge again before every paint, so
 * it follows changes of titles and width without a resize handler.
 */
#include "app/widgets/CMenuBar.h"

CMenuBar::CMenuBar(QWidget* pParent) : QMenuBar(pParent) {}

void CMenuBar::FitCornerWidget()
{
    QWidget* pCorner = cornerWidget(Qt::TopRightCorner);
    if (!pCorner)
        return;
    // The room the corner's own controls need: their widths with 10 pixels between neighbours.
    int nNeeded = 0;
    int nChildren = 0;
    for (QObject* pChild : pCorner->children()) {
        if (auto* pWidget = qobject_cast<QWidget*>(pChild)) {
            nNeeded += pWidget->width() + (nChildren > 0 ? 10 : 0);
            ++nChildren;
        }
    }
    const int nWidth = width();
    const int nLimit = nWidth - nNeeded;
    int nLeft = 0;
    int nActionWidth = 0;
    const QList<QAction*> menuActions = actions();
    // Finds the rightmost title that starts left of the limit; titles beyond it may end up under
    // the corner.
    for (int i = menuActions.size() - 1; i >= 0; --i) {
        const QRect geometry = actionGeometry(menuActions[i]);
        if (geometry.left() > nLeft && geometry.left() < nLimit) {
            nLeft = geometry.left();
            nActionWidth = geometry.width();
        }
    }
    pCorner->setMinimumWidth(nNeeded);
    // With a bar 1000 wide and the chosen title at 300, 60 wide, the corner starts at 370 and gets
    // the remaining 630.
    pCorner->move(nLeft + nActionWidth + 10, pCorner->y());
    pCorner->resize(nWidth - nActionWidth - nLeft - 10, pCorner->height());
}

void CMenuBar::paintEvent(QPaintEvent* pEvent)
{
    FitCornerWidget();
    QMenuBar::paintEvent(pEvent);
}
