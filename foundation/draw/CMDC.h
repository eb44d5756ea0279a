#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMSize.h"
#include "foundation/core/CMString.h"
#include "foundation/draw/CMFontSize.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <cstddef>

class CMBrush;
class CMFont;
class CMRectArray;
class QImage;

// The drawing context of every view and score object. All drawing operations take logical coordinates,
// 288 units to the inch by default; the context maps them to device pixels through a device resolution
// (72 per inch by default), a zoom in percent, a window origin (added before scaling) and a viewport origin
// (added after scaling). It keeps the culling state of one paint pass (two update rectangles), the text
// settings and a measuring font whose size is in logical units, so that text extents come out logical.
//
// Two mapping paths exist: the screen path (LPtoDP) takes the nearest integer, the exact path (the names
// ending in F) truncates the exact product while printing and is the screen path otherwise.
//
// Every drawing operation asks RectVisible about its bounding rectangle first and does nothing outside the
// update rectangles. Pens given to SelectPen have logical widths; fonts given to SelectFont are device fonts
// (CMFont::SetFontForDC makes them from logical sizes).
class CMDC : public QPainter
{
public:
    // Text alignment flags.
    enum
    {
        kAlignLeft = 0x01,
        kAlignRight = 0x02,
        kAlignCenter = 0x04,
        kAlignTop = 0x10,
        kAlignBottom = 0x20,
        kAlignBaseline = 0x40,
        kAlignDefault = kAlignLeft | kAlignBaseline
    };

    CMDC();
    explicit CMDC(QPaintDevice* pDevice);
    virtual ~CMDC();

    // ---- Paint pass and culling ----
    // Begins on the device, or without one on an image of the context's own (a measuring context on which
    // nothing counts as visible). True when painting began.
    bool BeginPaint(QPaintDevice* pDevice, const CMRect& rect);
    bool EndPaint();
    QPaintDevice* GetDevice() const { return isActive() ? device() : nullptr; }
    bool HasOwnImage() const { return m_pOwnImage != nullptr; }
    CMRect GetGCRect() { return m_rectPaint; }
    CMRect GetUpdateRect1() { return m_rectUpdate1; }
    CMRect GetUpdateRect2() { return m_rectUpdate2; }
    // Stores the logical update rectangles and their device forms at the current mapping; null clears one.
    virtual void SetUpdateRect(const CMRect* pRect1, const CMRect* pRect2);
    virtual bool RectVisible(const CMRect& rect) const;

    bool IsPrinting() const { return m_bPrinting; }
    void SetPrintingState(bool bPrinting) { m_bPrinting = bPrinting; }
    bool GetHitDraw() const { return m_bHitDraw; }
    void SetHitDraw(bool bHitDraw) { m_bHitDraw = bHitDraw; }
    bool GetHighSpeedDrawMode() const { return m_bHighSpeedDraw; }

    // ---- Mapping settings ----
    int GetResolution() const { return m_nResolution; }
    int SetResolution(int nResolution);
    int GetDeviceResolution() const { return m_nDeviceResolution; }
    int SetDeviceResolution(int nResolution);
    int GetZoom() const { return m_nZoom; }
    int SetZoom(int nZoom);
    CMPoint GetWindowOrg() const { return m_ptWindowOrg; }
    CMPoint SetWindowOrg(int x, int y);
    CMPoint SetWindowOrg(CMPoint pt) { return SetWindowOrg(pt.x(), pt.y()); }
    void OffsetWindowOrg(int dx, int dy) { m_ptWindowOrg.Offset(dx, dy); }
    void OffsetWindowOrg(CMPoint d) { OffsetWindowOrg(d.x(), d.y()); }
    CMPoint GetViewportOrg() const { return m_ptViewportOrg; }
    void SetViewportOrg(int x, int y) { m_ptViewportOrg.SetPoint(x, y); }
    void SetViewportOrg(CMPoint pt) { SetViewportOrg(pt.x(), pt.y()); }
    void OffsetViewportOrg(int dx, int dy) { m_ptViewportOrg.Offset(dx, dy); }
    void OffsetViewportOrg(CMPoint d) { OffsetViewportOrg(d.x(), d.y()); }
    // Resolutions, origins and zoom of another context; nothing else.
    void CopyMapping(const CMDC& other);

    // ---- Mapping functions ----
    int LPtoDP(int nLogical) const;
    double LPtoDPD(int nLogical) const;
    float LPtoDPF(float fLogical) const;
    CMPoint LPtoDP(CMPoint pt) const;
    CMPoint LPtoDPF(CMPoint pt) const;
    void LPtoDP(CMRect* pRect) const;
    CMRect LPtoDPF(const CMRect& rect) const;
    int DPtoLP(int nDevice) const;
    double DPtoLPD(double fDevice) const;
    CMPoint DPtoLP(CMPoint pt) const;
    void DPtoLP(CMRect* pRect) const;
    int PointsToLogical(int nPoints) const;
    int PointsToDevice(int nPoints) const;
    // Device width of a pen of a logical width: at least 0.25, and 4 pixels wider in hit-draw mode.
    float GetPenWidthF(int nLogicalWidth) const;
    // Maps n points from the frame of one rectangle to another; independent of the context's mapping.
    void MapPoints(CMPoint* pPoints, int n, const CMRect& from, const CMRect& to);

    // ---- Text settings and selections ----
    int SetTextAlign(int nFlags);
    int GetTextAlign() const { return m_nTextAlign; }
    CMColorRef GetTextColor() const { return m_colorText; }
    // Also gives the painter's pen the colour (width and style kept).
    CMColorRef SetTextColor(const CMColorRef& color);
    // Each selection copies the painter's current object into the context's saved slot and returns that
    // slot, which the next selection overwrites; code that must restore state uses a CMDCState.
    QFont* SelectFont(const QFont* pFont);
    QFont* SelectFont(const CMFont* pFont);
    QFont* SelectFont(std::nullptr_t) { return SelectFont(static_cast<const QFont*>(nullptr)); }
    QPen* SelectPen(const QPen* pPen);
    // Puts back a pen as the painter had it, a copy of the slot SelectPen returned: its width is a device
    // width already, which SelectPen would scale a second time (on a printer, four times wider at each
    // restore until the width leaves what a pen can hold).
    void RestorePen(const QPen& devicePen);
    QBrush* SelectBrush(const QBrush* pBrush);
    // Returns the previous hint; ignored while printing.
    bool SetAntialiasing(bool bOn);
    bool IsAntialiasing() const;

    // ---- Clipping (logical rectangles, device clip) ----
    void SetClipRect(const CMRect& rect);
    CMRect GetClipBox() const;
    // Clips to the part of *pRect outside the listed rectangles. *pRect is mapped to device units in place.
    bool SetClipExcluding(const CMRectArray* pRects, CMRect* pRect);

    // ---- Lines ----
    void MoveTo(int x, int y) { m_ptCurrent.SetPoint(x, y); }
    void MoveTo(CMPoint pt) { MoveTo(pt.x(), pt.y()); }
    void LineTo(int x, int y);
    void LineTo(CMPoint pt) { LineTo(pt.x(), pt.y()); }
    void BandLineTo(int x, int y);
    void Polyline(const CMPoint* pPoints, int n);
    void DrawLine(CMPoint pt1, CMPoint pt2, int nDeviceWidth, const CMColorRef& color);
    void DrawHLine(int x1, int x2, int y, int nWidth, const CMColorRef& color);
    void DrawVLine(int x, int y1, int y2, int nWidth, const CMColorRef& color);
    void DrawDottedHLine(int x1, int x2, int y, int nDeviceWidth);
    void DrawDottedVLine(int x, int y1, int y2, int nDeviceWidth);

    // ---- Bands and thick lines ----
    // The band grows from the line toward positive x (bAcrossX) or positive y.
    void DrawThickLine(int x1, int y1, int x2, int y2, int nThickness, int bAcrossX);
    void DrawParallelogram(int x1, int y1, int x2, int y2, int nThickness, int bAcrossX);
    void DrawArrow(int x1, int x2, int nThickness, const CMColorRef& color, double y1, double y2);
    void DrawClippedBand(int x1, int y1, int x2, int y2, int nClipLeft, int nClipRight, int nThickness,
                         const CMColorRef& color);
    void DrawDashedThickLine(int x1, int x2, int y, int nDash, int nGap, int nThickness);

    // ---- Rectangles and ellipses ----
    void FillRect(const CMRect& rect, const CMColorRef& color);
    void FillRect(const CMRect& rect, const CMBrush& brush);
    void FillSolidRect(const CMRect& rect, const CMColorRef& color);
    void FrameRect(const CMRect& rect);
    void FrameRect(const CMRect& rect, int nDeviceWidth, const CMColorRef& color);
    void DrawRectFrame(const CMRect& rect, const CMColorRef& color, int nDeviceWidth);
    void DrawDottedRect(const CMRect& rect);
    void RoundRect(const CMRect& rect, CMPoint ptRound, bool bFill);
    void Ellipse(const CMRect& rect, bool bFill);
    void Ellipse(int l, int t, int r, int b, bool bFill);
    // Kind 1 upper-left, 2 upper-right, 3 lower-right, 4 lower-left quarter.
    void DrawQuarterArc(const CMRect& rect, int nKind);

    // ---- Polygons, marks and curves ----
    void FillPolygon(const CMPoint* pPoints, int n, int nFill);
    // The edit handle mark at one point: kind 1 a filled square, any other kind its outline.
    void Polygon(const CMPoint* pPoint, int nSize, const CMColorRef& color, int nKind);
    void DrawRectMarks(const CMRect& rect, int nSize, const CMColorRef& color, int nKind);
    // Strokes cubic segments given as device control points (n = 1 + 3k).
    void PolyBezier(const CMPoint* pPoints, int n, int nFill);
    CMRect DrawCurve(const CMPoint* pPoints, int n, int nFill);
    // Seven logical control points of two quarter ellipses from a start over a peak to an end.
    void DrawBezierCurve(CMPoint ptStart, CMPoint ptPeak, CMPoint ptEnd, CMPoint* pOut);
    // A line thinner than 0.9 device pixels is drawn lighter in proportion.
    CMColorRef GetBlendColor(int nLogicalWidth, const CMColorRef& color);

    // ---- Text, glyphs and images ----
    // Extents are measured with the measuring font and so come out in logical units. A single character
    // of the music font's range 0xF000-0xF0FF is measured by its low byte.
    CMFontSize GetTextExtent(const CMString& text) const;
    CMFontSize GetCharExtent(QChar ch) const;
    int GetTextWidth(const CMString& text) const { return GetTextExtent(text).GetWidth(); }
    int GetCharWidth(QChar ch) const { return GetCharExtent(ch).GetWidth(); }
    int GetTextAscent() const;
    // Measured in the painter's (device) font and multiplied by 4; the empty extent on an inactive painter.
    CMFontSize GetPrintableTextExtent(const CMString& text) const;
    CMFontSize TextOut(int x, int y, const CMString& text);
    CMFontSize DrawChar(int x, int y, QChar ch, bool bTestVisible);
    void DrawTextAt(CMPoint ptDevice, const CMString& text, const QFont& font, const CMColorRef& color,
                    float fAngle);
    void DrawTextInRect(const CMString& text, const CMRect& rect, int nFlags, bool bUnused);
    CMSize DrawArrowHead(CMPoint pt1, CMPoint pt2);
    void DrawStretchedGlyph(int x, int y, QChar glyph, float fFactor);
    void DrawImage(const QImage* pImage, const CMRect& rect, const CMRect& rectUnused, int nUnused);
    QImage* GetDeviceImage() const;
    CMRect GetDeviceRect() const;
    bool IsPixelSet(int x, int y);

private:
    double Scale() const;
    CMRect SizedDeviceRect(const CMRect& rect) const;
    void DrawMark(const QPoint& ptDevice, int nSize, const CMColorRef& color, int nKind);
    void DrawBand(int x1, int y1, int x2, int y2, double fThickness, int bAcrossX);

    int m_nResolution = 288;
    CMPoint m_ptWindowOrg;
    int m_nDeviceResolution = 72;
    CMPoint m_ptViewportOrg;
    int m_nZoom = 100;
    QFont m_fontMeasure;
    QFont m_fontInitial; // the device font every paint pass starts with
    CMPoint m_ptCurrent;
    CMRect m_rectUpdate1;
    CMRect m_rectUpdate1Device;
    CMRect m_rectUpdate2;
    CMRect m_rectUpdate2Device;
    bool m_bPrinting = false;
    bool m_bHitDraw = false;
    bool m_bHighSpeedDraw = true;
    short m_nTextAlign = kAlignDefault;
    CMColorRef m_colorText;
    CMRect m_rectPaint;
    QImage* m_pOwnImage = nullptr;
    QFont m_fontSaved;
    QPen m_penSaved;
    QBrush m_brushSaved;
};
