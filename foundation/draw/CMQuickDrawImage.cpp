/*
 * Paints the area around the pages and the pages themselves with a colour or an image. The setters
 * record the choice and drop the matching cache. The draw methods check the image name and the
 * application mode, convert the area to device pixels, have PrepareCache rebuild a cache that is
 * missing or has another size, and copy it once or tile by tile. An empty image name means the
 * colour is painted, which is also how a failed load is recorded.
 */
#include "foundation/draw/CMQuickDrawImage.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/CMAppServices.h"

namespace {

CMQuickDrawImage* gpQuickDrawImage = nullptr;

} // namespace

CMQuickDrawImage* CMQuickDrawImage::GetInstance()
{
    if (!gpQuickDrawImage)
        gpQuickDrawImage = new CMQuickDrawImage;
    return gpQuickDrawImage;
}

// Pointers handed out earlier dangle after this. The next GetInstance builds a new object with the
// constructor's choices, so settings made since then are lost.
void CMQuickDrawImage::DeleteInstance()
{
    delete gpQuickDrawImage;
    gpQuickDrawImage = nullptr;
}

CMQuickDrawImage::CMQuickDrawImage()
{
    // The theme folder belongs to the environment files above foundation; without one there are no images.
    const CMString themeFolder = CMAppServices::Get()->GetThemeFolder();
    // The choice between images and colours is made once here, but the draw methods ask for the
    // mode again on each paint. An object built in another mode therefore has no images until a
    // setter names them.
    if (IsNotationLayout() && !themeFolder.isEmpty()) {
        SetDesktopImage(themeFolder + QStringLiteral("/NatureImage") + QStringLiteral("/01.jpg"));
        SetPaperImage(themeFolder + QStringLiteral("/TileImage") + QStringLiteral("/1.jpg"));
    } else {
        SetDesktopColor(gColorDimGray);
        SetPaperColor(gColorWhite);
    }
}

bool CMQuickDrawImage::IsNotationLayout()
{
    return ApplicationMode::IsNotationLayout();
}

// ---------------------------------------------------------------------------------------------------------
// Settings

void CMQuickDrawImage::SetDesktopImage(const CMString& path)
{
    // The draw code compares just the cache's size, so without this a new image painted at the
    // same size would still show the old pixels.
    m_cacheDesktop.Release();
    m_strDesktopImage = path;
    // The name is stored before loading because SetDesktopColor empties it again on failure.
    if (!m_imgDesktop.LoadFile(path))
        SetDesktopColor(gColorDimGray);
}

void CMQuickDrawImage::SetDesktopColor(const CMColorRef& color)
{
    // The loaded image stays in memory; the empty name is what makes DrawDesktop choose the
    // colour.
    m_strDesktopImage.Empty();
    m_cacheDesktop.Release();
    m_colorDesktop = color;
}

void CMQuickDrawImage::SetPaperImage(const CMString& path)
{
    m_cachePaper.Release();
    m_strPaperImage = path;
    if (!m_imgPaper.LoadFile(path))
        SetPaperColor(gColorWhite);
}

void CMQuickDrawImage::SetPaperColor(const CMColorRef& color)
{
    m_strPaperImage.Empty();
    m_cachePaper.Release();
    m_colorPaper = color;
}

void CMQuickDrawImage::SetDesktopImageDrawMode(int nMode)
{
    // Setting the same mode again keeps the cache and spares a rescale.
    if (nMode == m_nDesktopDrawMode)
        return;
    m_cacheDesktop.Release();
    m_nDesktopDrawMode = nMode;
}

void CMQuickDrawImage::SetPaperImageDrawMode(int nMode)
{
    if (nMode == m_nPaperDrawMode)
        return;
    m_cachePaper.Release();
    m_nPaperDrawMode = nMode;
}

// ---------------------------------------------------------------------------------------------------------
// Painting

void CMQuickDrawImage::PrepareCache(bool bDesktop, CMSize size)
{
    CMOffscreenDC& cache = bDesktop ? m_cacheDesktop : m_cachePaper;
    const CMImage& image = bDesktop ? m_imgDesktop : m_imgPaper;
    // A zero width or height leaves the cache null, which the draw methods test before falling
    // back to the colour.
    if (!cache.Create(size.Width(), size.Height()))
        return;
    cache.Lock();
    CMDC dc;
    dc.SetResolution(72);
    dc.SetDeviceResolution(72);
    const CMRect rectCache(0, 0, size.Width(), size.Height());
    if (dc.BeginPaint(&cache, rectCache)) {
        // Source mode writes the image's pixels with their alpha instead of blending them with the
        // buffer.
        dc.setCompositionMode(QPainter::CompositionMode_Source);
        dc.setRenderHint(QPainter::SmoothPixmapTransform, true);
        dc.DrawImage(&image, rectCache, rectCache, 0);
        dc.EndPaint();
    }
    cache.Unlock();
}

void CMQuickDrawImage::DrawDesktop(CMDC* pDC, const CMRect& rect)
{
    if (!pDC)
        return;
    if (m_strDesktopImage.IsEmpty() || !IsNotationLayout()) {
        pDC->FillRect(rect, m_colorDesktop);
        return;
    }
    // LPtoDP converts in place, so a copy is used and the logical rectangle stays available for
    // FillRect.
    CMRect rectDevice = rect;
    pDC->LPtoDP(&rectDevice);
    const bool bStretch = m_nDesktopDrawMode == kModeStretch;
    const CMSize sizeTile = bStretch ? rectDevice.Size() : m_imgDesktop.GetSize();
    // When stretching, the cache follows the area: going from 800 x 600 to 1600 x 1200 pixels
    // forces a rescale. A tile cache has the image's own size and survives such a change.
    if (!m_cacheDesktop.isNull() && m_cacheDesktop.size() != sizeTile)
        m_cacheDesktop.Release();
    if (m_cacheDesktop.isNull())
        PrepareCache(true, sizeTile);
    if (m_cacheDesktop.isNull()) {
        // An area or image without pixels leaves nothing to copy.
        pDC->FillRect(rect, m_colorDesktop);
        return;
    }

    // BitBlt leaves its mode on the painter, so the caller's mode is kept here and put back at the
    // end.
    const QPainter::CompositionMode modeBefore = pDC->compositionMode();
    if (bStretch) {
        m_cacheDesktop.BitBlt(pDC, CMPoint(0, 0), rectDevice, 0);
    } else {
        // The origin and update rectangles are cleared for the tile loop and restored after it.
        const CMPoint ptViewport = pDC->GetViewportOrg();
        const CMRect rectUpdate1 = pDC->GetUpdateRect1();
        const CMRect rectUpdate2 = pDC->GetUpdateRect2();
        pDC->SetViewportOrg(0, 0);
        pDC->SetUpdateRect(nullptr, nullptr);
        const int w = sizeTile.Width();
        const int h = sizeTile.Height();
        CMRect rectTile;
        // The division rounds down and one tile is added: an area 250 wide with tiles of 100 gets
        // three columns reaching 300. The width and height cannot be zero here, because such a
        // size leaves the cache null and has already returned.
        for (int i = 0; i < rectDevice.Width() / w + 1; ++i) {
            for (int j = 0; j < rectDevice.Height() / h + 1; ++j) {
                // Inclusive edges: neighbouring tiles meet on one shared column and row.
                rectTile.SetRect(rectDevice.left() + i * w, rectDevice.top() + j * h,
                                 rectDevice.left() + (i + 1) * w, rectDevice.top() + (j + 1) * h);
                m_cacheDesktop.BitBlt(pDC, CMPoint(0, 0), rectTile, 0);
            }
        }
        pDC->SetViewportOrg(ptViewport);
        pDC->SetUpdateRect(&rectUpdate1, &rectUpdate2);
    }
    pDC->setCompositionMode(modeBefore);
}

void CMQuickDrawImage::DrawPaper(CMDC* pDC, const CMRect& rect)
{
    if (!pDC)
        return;
    // The paper follows the same steps as DrawDesktop with its own image, cache and mode.
    if (m_strPaperImage.IsEmpty() || !IsNotationLayout()) {
        pDC->FillRect(rect, m_colorPaper);
        return;
    }
    CMRect rectDevice = rect;
    pDC->LPtoDP(&rectDevice);
    const bool bStretch = m_nPaperDrawMode == kModeStretch;
    const CMSize sizeTile = bStretch ? rectDevice.Size() : m_imgPaper.GetSize();
    if (!m_cachePaper.isNull() && m_cachePaper.size() != sizeTile)
        m_cachePaper.Release();
    if (m_cachePaper.isNull())
        PrepareCache(false, sizeTile);
    if (m_cachePaper.isNull()) {
        pDC->FillRect(rect, m_colorPaper);
        return;
    }

    const QPainter::CompositionMode modeBefore = pDC->compositionMode();
    if (bStretch) {
        m_cachePaper.BitBlt(pDC, CMPoint(0, 0), rectDevice, 0);
    } else {
        // The last row and column of tiles may overshoot the sheet, and the clip cuts them off.
        // Intersecting keeps any narrower clip the caller had set.
        pDC->setClipRect(rectDevice, Qt::IntersectClip);
        const int w = sizeTile.Width();
        const int h = sizeTile.Height();
        for (int i = 0; i < rectDevice.Width() / w + 1; ++i)
            for (int j = 0; j < rectDevice.Height() / h + 1; ++j)
                m_cachePaper.BitBlt(pDC, CMPoint(0, 0),
                                    CMRect(rectDevice.left() + i * w, rectDevice.top() + j * h,
                                           rectDevice.left() + (i + 1) * w, rectDevice.top() + (j + 1) * h),
                                    0);
    }
    pDC->setCompositionMode(modeBefore);
}
