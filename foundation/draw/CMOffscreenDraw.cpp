#include "foundation/draw/CMOffscreenDraw.h"

#include "foundation/draw/CMDC.h"

CMOffscreenDraw::PassState CMOffscreenDraw::CaptureState(CMDC* pDC)
{
    PassState state;
    state.pen = pDC->pen();
    state.brush = pDC->brush();
    state.font = pDC->font();
    state.nTextAlign = pDC->GetTextAlign();
    state.renderHints = pDC->renderHints();
    state.bClipping = pDC->hasClipping();
    if (state.bClipping)
        state.clipRegion = pDC->clipRegion();
    return state;
}

void CMOffscreenDraw::ApplyState(CMDC* pDC, const PassState& state)
{
    pDC->setPen(state.pen);
    pDC->setBrush(state.brush);
    pDC->setFont(state.font);
    pDC->SetTextAlign(state.nTextAlign);
    pDC->setRenderHints(QPainter::RenderHints(~0), false);
    pDC->setRenderHints(state.renderHints, true);
    if (state.bClipping)
        pDC->setClipRegion(state.clipRegion, Qt::ReplaceClip);
    else
        pDC->setClipping(false);
}

void CMOffscreenDraw::Begin(CMDC* pDC, const CMRect& rectDevice)
{
    m_pDC = pDC;
    m_rectTarget = rectDevice;
    if (!m_pDC)
        return;
    m_rectOldPaint = m_pDC->GetGCRect();
    m_pOldDevice = m_pDC->GetDevice();
    if (!m_pOldDevice)
        return;
    m_stateBefore = CaptureState(m_pDC);
    m_pDC->EndPaint();

    if (!m_buffer.Create(m_rectTarget.Width(), m_rectTarget.Height()))
        return; // nothing to cover: drawing goes nowhere until the scope ends
    m_buffer.Lock();
    if (!m_pDC->BeginPaint(&m_buffer, CMRect(0, 0, m_rectTarget.Width(), m_rectTarget.Height())))
        return;
    m_bOnBuffer = true;
    // Device point (x, y) must land on the buffer pixel that is copied back to (x, y), also when the
    // rectangle does not start at the device's origin.
    m_pDC->translate(-m_rectTarget.left(), -m_rectTarget.top());
    ApplyState(m_pDC, m_stateBefore);
}

void CMOffscreenDraw::End()
{
    if (!m_pDC || !m_pOldDevice)
        return;
    const bool bOnBuffer = m_bOnBuffer && m_pDC->isActive();
    // What the scope changed stays changed, as it would have without the buffer.
    const PassState state = bOnBuffer ? CaptureState(m_pDC) : m_stateBefore;
    m_buffer.Unlock();
    if (m_pDC->isActive())
        m_pDC->EndPaint();

    if (!m_pDC->BeginPaint(m_pOldDevice, m_rectOldPaint))
        return;
    ApplyState(m_pDC, state);
    if (bOnBuffer) {
        const QPainter::CompositionMode mode = m_pDC->compositionMode();
        m_buffer.BitBlt(m_pDC, CMPoint(0, 0), m_rectTarget, 0);
        m_pDC->setCompositionMode(mode);
    }
    m_buffer.Release();
}
