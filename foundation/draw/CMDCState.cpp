/*
 * Snapshots the painter's state on construction and puts it back on destruction, so pens, brushes
 * and clips set in between last only as long as the scope. The clip operations change the
 * painter's clip directly and keep no record of their own; the one saved clip undoes them
 * together. Without an active painter they do nothing.
 */
#include "foundation/draw/CMDCState.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/draw/CMDC.h"

CMDCState::CMDCState(CMDC* pDC) : m_pDC(pDC)
{
    Save();
}

CMDCState::~CMDCState()
{
    Restore();
}

void CMDCState::Save()
{
    if (!m_pDC || !m_pDC->isActive())
        return;
    m_brush = m_pDC->brush();
    m_pen = m_pDC->pen();
    m_font = m_pDC->font();
    m_bHadClipping = m_pDC->hasClipping();
    m_clipRegion = m_bHadClipping ? m_pDC->clipRegion() : QRegion();
    m_renderHints = m_pDC->renderHints();
    m_bSaved = true;
}

// The saved state stays valid afterwards, so an explicit call followed by the destructor puts the
// same state back twice.
void CMDCState::Restore()
{
    if (!m_bSaved || !m_pDC || !m_pDC->isActive())
        return;
    m_pDC->setBrush(m_brush);
    m_pDC->setPen(m_pen);
    m_pDC->setFont(m_font);
    if (m_bHadClipping)
        m_pDC->setClipRegion(m_clipRegion, Qt::ReplaceClip);
    else
        m_pDC->setClipping(false);
    // Each call touches only the hints it is given: the first clears those that were off at Save,
    // the second sets those that were on.
    m_pDC->setRenderHints(~m_renderHints, false);
    m_pDC->setRenderHints(m_renderHints, true);
}

void CMDCState::IntersectClipRect(const CMRect& rect)
{
    if (!m_pDC || !m_pDC->isActive())
        return;
    m_pDC->setClipRect(m_pDC->LPtoDPF(rect), Qt::IntersectClip);
}

void CMDCState::IntersectClipRegion(const QRegion& region)
{
    if (!m_pDC || !m_pDC->isActive())
        return;
    m_pDC->setClipRegion(region, Qt::IntersectClip);
}

void CMDCState::AddClipRect(const CMRect& rect)
{
    if (!m_pDC || !m_pDC->isActive())
        return;
    // Without a clip everything is already inside.
    if (!m_pDC->hasClipping())
        return;
    CMRect r = rect;
    m_pDC->LPtoDP(&r);
    m_pDC->setClipRegion(m_pDC->clipRegion().united(r), Qt::ReplaceClip);
}

void CMDCState::IntersectClipRects(const CMRect& rect1, const CMRect& rect2)
{
    if (!m_pDC || !m_pDC->isActive())
        return;
    CMRect r1 = rect1;
    m_pDC->LPtoDP(&r1);
    QRegion region(r1);
    CMRect r2 = rect2;
    m_pDC->LPtoDP(&r2);
    if (!r2.IsRectEmpty())
        region += r2;
    m_pDC->setClipRegion(region, Qt::IntersectClip);
}

void CMDCState::IntersectClipRects(const CMRectArray* pRects)
{
    if (!pRects || pRects->isEmpty() || !m_pDC || !m_pDC->isActive())
        return;
    // The rectangles are united first and cut once; intersecting one by one would leave only their
    // common part.
    QRegion region;
    for (const CMRect& rect : *pRects) {
        CMRect r = rect;
        m_pDC->LPtoDP(&r);
        region += r;
    }
    m_pDC->setClipRegion(region, Qt::IntersectClip);
}
