/*
 * Keeps one line position and repaints it in the score view's overlay: MoveTo erases the old line,
 * stores the new position and draws, and the destructor erases what is left.
 */
#include "editor/CVirtualLineDraw.h"

#include "editor/CScoreView.h"

#include <QPainter>
#include <QPen>

CVirtualLineDraw::CVirtualLineDraw(QWidget* widget, const CMRect& area, int orientation)
    : m_widget(widget), m_area(area), m_orientation(orientation)
{
}

CVirtualLineDraw::~CVirtualLineDraw()
{
    Erase();
}

void CVirtualLineDraw::MoveTo(int position)
{
    // Has to run before the new position is stored, because Erase resets it to -1. MoveTo(-1)
    // therefore only erases.
    Erase();
    m_position = position;
    Draw();
}

void CVirtualLineDraw::Erase()
{
    if (m_position != -1 && m_widget) {
        // The score image underneath stays as it is; only the overlay goes.
        if (auto* view = qobject_cast<CScoreView*>(m_widget))
            view->RestoreViewImage();
        else
            m_widget->update();
    }
    m_position = -1;
}

void CVirtualLineDraw::Draw()
{
    auto* view = qobject_cast<CScoreView*>(m_widget);
    if (m_position == -1 || !view)
        return;
    CMDC* dc = view->GetOverlayDC();
    if (dc->isActive()) {
        // Device pixels: the overlay's own mapping is that of the score.
        QPainter* painter = dc;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter->setPen(pen);
        // The area's right and bottom are exclusive, so the line ends one pixel before them.
        if (m_orientation != 0)
            painter->drawLine(m_position, m_area.top(), m_position, m_area.bottom() - 1);
        else
            painter->drawLine(m_area.left(), m_position, m_area.right() - 1, m_position);
        painter->restore();
    }
    // Released even when the painter was not active and nothing was drawn.
    view->ReleaseOverlayDC(dc);
    view->update();
}
