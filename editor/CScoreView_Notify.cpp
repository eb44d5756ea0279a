// The pointer over the score view, as far as the view's notification callback is told of it.

#include "editor/CScoreView.h"
#include "editor/services/EditorHost.h"

#include <QMouseEvent>

void CScoreView::mousePressEvent(QMouseEvent* event)
{
    // The notification goes out from the mouse handling, where the press reaches the score.
    const int modifiers = static_cast<int>(event->modifiers());
    if (event->button() == Qt::LeftButton)
        OnLeftButtonDownBody(event->pos(), modifiers);
    else if (event->button() == Qt::RightButton)
        ShowContextMenu(event->pos(), modifiers);
    else if (event->button() == Qt::MiddleButton)
        OnMiddleButtonDownBody(event->pos(), modifiers);
    QWidget::mousePressEvent(event);
}

void CScoreView::mouseMoveEvent(QMouseEvent* event)
{
    const int modifiers = static_cast<int>(event->modifiers());
    // The hover (cursor and mouse state) is for a pointer passing by: during a drag it would show the
    // symbols' own cursors under the hand, and with the hand tool on it would drop the tool's state, so
    // that the tool's button no longer switched it off.
    const bool passingBy = event->buttons() == Qt::NoButton && !EditorHost::Get()->IsDragMode();
    OnMouseMoveBody(event->pos(), modifiers);
    if (passingBy)
        UpdateCursor(event->pos(), modifiers);
    TellRulersMousePos(event->pos(), modifiers);
    QWidget::mouseMoveEvent(event);
}
