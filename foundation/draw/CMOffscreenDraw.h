#pragma once

#include "foundation/core/CMRect.h"
#include "foundation/draw/CMOffscreenDC.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRegion>

class CMDC;
class QPaintDevice;

// Double buffering for one scope: while the object lives, everything drawn through the context lands in an
// off-screen buffer covering the device rectangle given; when the scope ends the buffer replaces that
// rectangle of the context's device in one copy, so a dragged or edited object never flickers. The scope
// owns every pixel of the rectangle: what it does not draw arrives transparent.
//
// The context keeps its mapping, pen, brush, font, text alignment, render hints and clip across the switch in
// both directions, so drawing inside the scope gives the pixels that drawing directly would give.
class CMOffscreenDraw
{
public:
    CMOffscreenDraw(CMDC* pDC, const CMRect& rectDevice) { Begin(pDC, rectDevice); }
    ~CMOffscreenDraw() { End(); }
    CMOffscreenDraw(const CMOffscreenDraw&) = delete;
    CMOffscreenDraw& operator=(const CMOffscreenDraw&) = delete;

private:
    // The painter state that a new paint pass would otherwise reset.
    struct PassState
    {
        QPen pen;
        QBrush brush;
        QFont font;
        int nTextAlign = 0;
        QPainter::RenderHints renderHints;
        bool bClipping = false;
        QRegion clipRegion;
    };
    static PassState CaptureState(CMDC* pDC);
    static void ApplyState(CMDC* pDC, const PassState& state);

    void Begin(CMDC* pDC, const CMRect& rectDevice);
    void End();

    CMDC* m_pDC = nullptr;
    CMRect m_rectTarget;
    CMOffscreenDC m_buffer;
    QPaintDevice* m_pOldDevice = nullptr;
    CMRect m_rectOldPaint;
    PassState m_stateBefore;
    bool m_bOnBuffer = false;
};
