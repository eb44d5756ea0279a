#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMSize.h"
#include "foundation/core/CMString.h"
#include "foundation/draw/CMImage.h"
#include "foundation/draw/CMOffscreenDC.h"

class CMDC;

// The editor's theme: how the desktop (the area around the pages) and the paper of the pages are painted,
// with a plain colour or with an image from the environment folder, tiled or stretched over the area.
// Images are used only in the notation layout (application mode 1, and 3 likewise); every other mode
// paints the colours. Each image is scaled once into a cache of the tile or area size; painting then only
// copies pixels. A process-wide singleton, GUI thread only.
class CMQuickDrawImage
{
public:
    enum
    {
        kModeTile = 0,
        kModeStretch = 1
    };

    // Created on first use; reads the application mode then to choose between the theme images and the
    // colours.
    static CMQuickDrawImage* GetInstance();
    static void DeleteInstance();

    // An image that does not load turns the desktop into dim grey, the paper into white.
    void SetDesktopImage(const CMString& path);
    // Drops the image name, so the colour is painted from now on.
    void SetDesktopColor(const CMColorRef& color);
    void SetPaperImage(const CMString& path);
    void SetPaperColor(const CMColorRef& color);
    // 1 stretches the image over the area; any other value tiles it.
    void SetDesktopImageDrawMode(int nMode);
    void SetPaperImageDrawMode(int nMode);
    int GetDesktopImageDrawMode() const { return m_nDesktopDrawMode; }
    int GetPaperImageDrawMode() const { return m_nPaperDrawMode; }
    CMString GetDesktopImageName() const { return m_strDesktopImage; }
    CMColorRef GetDesktopColor() const { return m_colorDesktop; }
    CMString GetPaperImageName() const { return m_strPaperImage; }
    CMColorRef GetPaperColor() const { return m_colorPaper; }

    // Paint into a logical rectangle of the context. Desktop tiles are whole tiles from the rectangle's
    // top-left corner and may reach past its right and bottom edges; paper tiles are clipped to the sheet
    // (the clip is left narrowed for the caller's CMDCState to restore).
    void DrawDesktop(CMDC* pDC, const CMRect& rect);
    void DrawPaper(CMDC* pDC, const CMRect& rect);

private:
    CMQuickDrawImage();
    CMQuickDrawImage(const CMQuickDrawImage&) = delete;
    CMQuickDrawImage& operator=(const CMQuickDrawImage&) = delete;

    static bool IsNotationLayout();
    // Scales the desktop's or the paper's image into its cache at the size given.
    void PrepareCache(bool bDesktop, CMSize size);

    CMString m_strDesktopImage;
    CMString m_strPaperImage;
    CMImage m_imgDesktop;
    CMImage m_imgPaper;
    CMColorRef m_colorDesktop;
    CMColorRef m_colorPaper;
    int m_nDesktopDrawMode = kModeStretch;
    int m_nPaperDrawMode = kModeTile;
    CMOffscreenDC m_cacheDesktop;
    CMOffscreenDC m_cachePaper;
};
