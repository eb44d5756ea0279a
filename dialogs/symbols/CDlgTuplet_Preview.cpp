#include "dialogs/symbols/CDlgTuplet_Preview.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/connectors/CScTuplet.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/CScScore.h"

#include <QPainter>
#include <QStyleOption>

CDlgTuplet_Preview::CDlgTuplet_Preview(QWidget* parent) : QWidget(parent) {}

void CDlgTuplet_Preview::SetData(CScObject* score, CScObject* tuplet)
{
    m_pScore = qobject_cast<CScScore*>(score);
    m_pTuplet = qobject_cast<CScTuplet*>(tuplet);
}

CScTuplet* CDlgTuplet_Preview::GetTuplet() const
{
    return m_pTuplet.data();
}

void CDlgTuplet_Preview::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    {
        // The staff picture comes from the style sheet, which a plain widget paints only when asked to.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    if (!m_pTuplet || !m_pScore)
        return;
    CMDC dc(this);
    dc.SetZoom(100);
    CMFont font;
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), 128, &dc, 0, 0.0f);
    QFont* previous = dc.SelectFont(&font);
    dc.SetWindowOrg(0, 0);
    // Model units: a staff space of 32 over the background's staff, whose top line stands at y 199.
    constexpr int kUnit = 32;
    constexpr int kTextHeight = static_cast<int>(kUnit * 1.4);
    constexpr int kBaseY = 199;
    constexpr int kLeft = 248;
    constexpr int kRight = 660;
    m_pTuplet->SetTextPosY(0);
    int y = 0;
    if (m_pTuplet->GetHeight() >= 0) {
        y = kBaseY - 3 * kUnit / 2;
        m_pTuplet->SetHeight(kUnit);
        if (m_pTuplet->IsLinkLine())
            m_pTuplet->SetTextPosY(static_cast<short>(-kUnit / 2 - kTextHeight / 2));
    } else {
        // Toward the note heads: two spaces below the bottom line.
        y = kBaseY + 6 * kUnit;
        m_pTuplet->SetHeight(-kUnit);
        if (m_pTuplet->IsLinkLine())
            m_pTuplet->SetTextPosY(static_cast<short>(kUnit / 2 + kTextHeight / 2));
    }
    m_pTuplet->DrawPreview(&dc, m_pScore, CMPoint(kLeft, y), CMPoint(kRight, y), kUnit);
    dc.SelectFont(previous);
    dc.SetZoom(100);
}
