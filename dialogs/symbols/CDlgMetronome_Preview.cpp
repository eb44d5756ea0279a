#include "dialogs/symbols/CDlgMetronome_Preview.h"

#include "foundation/draw/CMDC.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/root/CScScore.h"

#include <QPaintEvent>

CDlgMetronome_Preview::CDlgMetronome_Preview(QWidget* parent) : QWidget(parent) {}

void CDlgMetronome_Preview::paintEvent(QPaintEvent*)
{
    CScScore* score = m_pTempoMsg ? m_pTempoMsg->GetScore() : nullptr;
    if (!score)
        return;
    // The mark's box is known only once it has drawn itself: measure on a context that paints nothing,
    // then draw it again with its box's centre on the widget's.
    CMRect box;
    {
        CMDC measure;
        if (!measure.BeginPaint(nullptr, CMRect()))
            return;
        m_pTempoMsg->DrawSymbol(&measure, score, nullptr);
        box = m_pTempoMsg->GetCachedRect();
        measure.EndPaint();
    }
    CMDC dc;
    if (!dc.BeginPaint(this, CMRect(0, 0, width(), height())))
        return;
    dc.SetAntialiasing(true);
    const CMPoint centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    const int halfWidth = dc.DPtoLP(width() / 2);
    const int halfHeight = dc.DPtoLP(height() / 2);
    // The window origin is added to a logical point before it is scaled.
    dc.SetWindowOrg(halfWidth - centre.x(), halfHeight - centre.y());
    m_pTempoMsg->DrawSymbol(&dc, score, nullptr);
    dc.EndPaint();
}
