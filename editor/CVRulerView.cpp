#include "editor/CVRulerView.h"

#include "editor/CFrameView.h"
#include "editor/CHRulerView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/RulerScale.h"
#include "score/structure/CScPage.h"

#include <QPainter>

CVRulerView::CVRulerView(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("widget_VRulerView"));
    setMinimumSize(CFrameView::kRulerThickness, 0);
    setMaximumSize(CFrameView::kRulerThickness, QWIDGETSIZE_MAX);
}

void CVRulerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(232, 232, 232));
    painter.setPen(QColor(206, 206, 206));
    painter.drawLine(width() - 2, 0, width() - 2, height() - 1);
    painter.setPen(QColor(108, 108, 108));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    auto* frame = qobject_cast<CFrameView*>(parentWidget());
    CScoreView* view = frame ? frame->GetScoreView() : nullptr;
    CScoreDoc* doc = frame ? frame->GetScoreDoc() : nullptr;
    CScPage* page = doc ? doc->GetShownPage() : nullptr;
    if (!view || !page || !page->IsVisible())
        return;
    CMRect rect = view->GetPageDeviceRect(page);
    rect.OffsetRect(0, view->geometry().top() - geometry().top());
    const int top = rect.top() + view->GetMDC()->LPtoDP(page->GetTopMargin());
    const int bottom = rect.bottom() - view->GetMDC()->LPtoDP(page->GetBottomMargin());
    const QRect band(5, rect.top(), 16, rect.Height());
    painter.fillRect(band, QColor(25, 25, 25));
    if (bottom > top)
        painter.fillRect(QRect(5, top, 16, bottom - top), QColor(127, 127, 127));
    const bool metric = frame->GetRulerKind() != 0;
    const double u = frame->GetHRulerView() ? frame->GetHRulerView()->GetPixelsPerUnit(metric) : 0;
    painter.setPen(Qt::white);
    painter.setClipRect(band);
    for (const RulerTick& tick : MakeRulerTicks(u, top, rect.top(), rect.bottom(), metric)) {
        const int length = tick.kind == RulerTick::kMajor ? 9 : tick.kind == RulerTick::kHalf ? 5 : 3;
        painter.drawLine(20 - length, tick.nPos, 20, tick.nPos);
    }
}
