#pragma once

#include "foundation/draw/CMOffscreenDC.h"

class CMDC;
class CMRect;

// The drawing utilities of the editor: scratch buffers for the rulers' background tile and for the two
// glyph-slice caches of CMDC::DrawStretchedGlyph. One per process, created with the first editor host and
// deleted with the last; GUI thread only.
class CMDCUtils
{
public:
    enum
    {
        kRulerTile = 0,
        kSpare = 1,
        kTallGlyphSlice = 2,
        kGlyphSlice = 3,
        kBufferCount = 4
    };

    virtual ~CMDCUtils();

    static CMDCUtils* GetCMDCUtils();
    static CMDCUtils* CreateCMDCUtils();
    static void DeleteCMDCUtils();

    // Paints the light grey ruler tile into a device rectangle of the context's painter.
    void FillRulerBackground(CMDC* pDC, const CMRect& rect);

    // One of the buffers above; an index outside them gives null.
    CMOffscreenDC* GetBuffer(int nIndex);

private:
    CMDCUtils() = default;

    CMOffscreenDC m_buffers[kBufferCount];

    static CMDCUtils* g_pDCUtils;
};
