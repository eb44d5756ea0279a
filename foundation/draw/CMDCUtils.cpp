/*
 * Keeps one process-wide set of offscreen buffers and paints ruler backgrounds from one of them.
 * The set exists from CreateCMDCUtils to DeleteCMDCUtils, and GetCMDCUtils gives null outside that
 * time. The ruler tile is made on first use and then reused.
 */
#include "foundation/draw/CMDCUtils.h"

#include "foundation/core/CMColorRef.h"
#include "foundation/draw/CMDC.h"

CMDCUtils* CMDCUtils::g_pDCUtils = nullptr;

CMDCUtils::~CMDCUtils() = default;

CMDCUtils* CMDCUtils::GetCMDCUtils()
{
    return g_pDCUtils;
}

// Replaces an existing instance, so buffer pointers taken from the old one dangle afterwards.
CMDCUtils* CMDCUtils::CreateCMDCUtils()
{
    delete g_pDCUtils;
    g_pDCUtils = new CMDCUtils();
    return g_pDCUtils;
}

void CMDCUtils::DeleteCMDCUtils()
{
    delete g_pDCUtils;
    g_pDCUtils = nullptr;
}

CMOffscreenDC* CMDCUtils::GetBuffer(int nIndex)
{
    if (nIndex < 0 || nIndex >= kBufferCount)
        return nullptr;
    return &m_buffers[nIndex];
}

void CMDCUtils::FillRulerBackground(CMDC* pDC, const CMRect& rect)
{
    if (!pDC || !pDC->isActive() || rect.IsRectEmpty())
        return;
    CMOffscreenDC& tile = m_buffers[kRulerTile];
    if (tile.isNull()) {
        if (!tile.Create(8, 4))
            return;
        tile.FillColor();
        CMDC dcTile(&tile);
        // With both resolutions at 72 and the default zoom, one logical unit is one pixel, so the
        // rectangle below covers the tile.
        dcTile.SetResolution(72);
        dcTile.SetDeviceResolution(72);
        dcTile.FillSolidRect(CMRect(0, 0, tile.width(), tile.height()), CMColorRef(232, 232, 232));
        dcTile.end();
    }
    // Drawn over the target: the "destination" code of StretchBlt would leave the target as it was and the
    // rulers without their background.
    const QPainter::CompositionMode modeOld = pDC->compositionMode();
    pDC->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pDC->drawImage(rect, tile);
    pDC->setCompositionMode(modeOld);
}
