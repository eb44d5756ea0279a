#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRegion>

class CMDC;
class CMRect;
class CMRectArray;

// Records a context's brush, pen, font, clip and render hints and puts them back when it ends. Its clip
// operations narrow or widen the clip for the life of the scope; logical rectangles are mapped with the
// context's current mapping. Bound to one paint pass: after the painter has ended it restores nothing.
class CMDCState
{
public:
    explicit CMDCState(CMDC* pDC);
    ~CMDCState();
    CMDCState(const CMDCState&) = delete;
    CMDCState& operator=(const CMDCState&) = delete;

    void Save();
    void Restore();

    void SetClipRect(const CMRect& rect) { IntersectClipRect(rect); }
    void IntersectClipRect(const CMRect& rect);
    void IntersectClipRegion(const QRegion& region);
    void AddClipRect(const CMRect& rect);
    // The second rectangle takes part only when its device form is not empty.
    void IntersectClipRects(const CMRect& rect1, const CMRect& rect2);
    void IntersectClipRects(const CMRectArray* pRects);

private:
    CMDC* m_pDC;
    QBrush m_brush;
    QPen m_pen;
    QFont m_font;
    QRegion m_clipRegion;
    QPainter::RenderHints m_renderHints;
    // A painter without a clip has an empty clip region; restoring that region would clip everything away.
    bool m_bHadClipping = false;
    bool m_bSaved = false;
};
