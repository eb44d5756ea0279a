// The pointer over the score view, as far as the view's notification callback is told of it.

#include "editor/CScoreView.h"

#include <QMouseEvent>

void CScoreView::mousePressEvent(QMouseEvent* event)
{
    QPoint point = event->pos();
    Notify(kNotifyMousePress, &point);
    QWidget::mousePressEvent(event);
}

void CScoreView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint point = event->pos();
    Notify(kNotifyMouseMove, &point);
    QWidget::mouseMoveEvent(event);
}
