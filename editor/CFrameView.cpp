#include "editor/CFrameView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

CFrameView::CFrameView(QWidget* pParent) : QFrame(pParent)
{
    SetOwner(this);
}

// The frame is the widget of a scroll area: its parent is the area's viewport, whose parent is the area.
static QAbstractScrollArea* EnclosingScrollArea(const QWidget* pFrame)
{
    for (QWidget* pWidget = pFrame->parentWidget(); pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pArea = qobject_cast<QAbstractScrollArea*>(pWidget))
            return pArea;
    }
    return nullptr;
}

QScrollBar* CFrameView::GetHorizontalScrollBar() const
{
    QAbstractScrollArea* pArea = EnclosingScrollArea(this);
    return pArea ? pArea->horizontalScrollBar() : nullptr;
}

QScrollBar* CFrameView::GetVerticalScrollBar() const
{
    QAbstractScrollArea* pArea = EnclosingScrollArea(this);
    return pArea ? pArea->verticalScrollBar() : nullptr;
}
