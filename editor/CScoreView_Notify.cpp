// The pointer over the score view, as far as the view's notification callback is told of it.

#include "editor/CScoreView.h"

#include <QMouseEvent>

void CScoreView::mousePressEvent(QMouseEvent* event)
{
    // The notification goes out from the mouse handling, where the press reaches the score.
    const int modifiers = static_cast<int>(event->modifiers());
    if (event->button() == Qt::LeftButton)
        OnLeftButtonDownBody(event->pos(), modifiers);
    else if (event->button() == Qt::RightButton)
        ShowContextMenu(event->pos(), modifiers);
    QWidget::mousePressEvent(event);
}

void CScoreView::mouseMoveEvent(QMouseEvent* event)
{
    const int modifiers = static_cast<int>(event->modifiers());
    OnMouseMoveBody(event->pos(), modifiers);
    UpdateCursor(event->pos(), modifiers);
    TellRulersMousePos(event->pos(), modifiers);
    QWidget::mouseMoveEvent(event);
}
