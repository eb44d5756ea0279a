// Text, music-font characters, stretched glyph slices, images and the pixel query of hit testing.

#include "foundation/core/CMBrush.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "foundation/strings/CMStringList.h"

#include <QFontMetrics>
#include <QImage>
#include <cmath>

namespace {

constexpr ushort kMusicFontPage = 0xF000;
// The tall glyph has no slice of its own; its slice is cut from this glyph.
constexpr ushort kTallGlyph = 0xF0FD;
constexpr ushort kTallGlyphSource = 0xF0CC;

bool IsMusicFontChar(QChar ch)
{
    return (ch.unicode() & 0xFF00) == kMusicFontPage;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Extents

CMFontSize CMDC::GetCharExtent(QChar ch) const
{
    const QFontMetrics metrics(m_fontMeasure);
    QChar chMeasured = ch;
    if (IsMusicFontChar(ch)) {
        // Music-font characters are measured by their low byte, as symbol fonts answer both forms. A font
        // that maps only the private-use form is measured there, rather than by some other font's glyph.
        const QChar chLow(static_cast<ushort>(ch.unicode() & 0xFF));
        if (metrics.inFont(chLow) || !metrics.inFont(ch))
            chMeasured = chLow;
    }
    CMFontSize extent;
    extent.SetMetrics(metrics);
    extent.SetWidth(metrics.horizontalAdvance(chMeasured));
    return extent;
}

CMFontSize CMDC::GetTextExtent(const CMString& text) const
{
    if (text.isEmpty())
        return CMFontSize();
    if (text.size() == 1)
        return GetCharExtent(text.at(0));
    const QFontMetrics metrics(m_fontMeasure);
    CMFontSize extent;
    extent.SetMetrics(metrics);
    extent.SetWidth(metrics.horizontalAdvance(text));
    return extent;
}

int CMDC::GetTextAscent() const
{
    return GetTextExtent(CMString("A")).GetAscent();
}

CMFontSize CMDC::GetPrintableTextExtent(const CMString& text) const
{
    if (!isActive())
        return CMFontSize();
    QString printable = text;
    for (QChar& ch : printable) {
        if (!ch.isPrint() && !ch.isSpace())
            ch = QLatin1Char(' ');
    }
    if (printable.isEmpty())
        printable = QStringLiteral(" ");
    // The painter's font is a device font; 4 is 288 / 72, the zoom is not considered.
    const QFontMetrics metrics(font());
    CMFontSize extent;
    extent.SetWidth(metrics.horizontalAdvance(printable) * 4);
    extent.SetAscent(metrics.ascent() * 4);
    extent.SetDescent(metrics.descent() * 4);
    extent.SetLeading(metrics.leading() * 4);
    return extent;
}

// ---------------------------------------------------------------------------------------------------------
// Drawing text

CMFontSize CMDC::TextOut(int x, int y, const CMString& text)
{
    if (text.isEmpty())
        return CMFontSize();
    if (text.size() == 1)
        return DrawChar(x, y, text.at(0), true);

    const CMFontSize extent = GetTextExtent(text);
    if (m_nTextAlign != kAlignDefault) {
        if (m_nTextAlign & kAlignRight)
            x -= extent.GetWidth();
        else if (m_nTextAlign & kAlignCenter)
            x -= extent.GetWidth() / 2;
        if (m_nTextAlign & kAlignTop)
            y += extent.GetAscent();
        else if (m_nTextAlign & kAlignBottom)
            y -= extent.GetDescent();
    }
    if (isActive())
        DrawTextAt(LPtoDP(CMPoint(x, y)), text, font(), m_colorText, 0.0f);
    return extent;
}

CMFontSize CMDC::DrawChar(int x, int y, QChar ch, bool bTestVisible)
{
    const CMFontSize extent = GetCharExtent(ch);
    if (m_nTextAlign != kAlignDefault) {
        // A left-aligned single character under any other flags sits a tenth of its width to the right.
        if (m_nTextAlign & kAlignRight)
            x -= extent.GetWidth();
        else if (m_nTextAlign & kAlignCenter)
            x -= extent.GetWidth() / 2;
        else if (m_nTextAlign & kAlignLeft)
            x += extent.GetWidth() / 10;
        if (m_nTextAlign & kAlignTop)
            y += extent.GetAscent();
        else if (m_nTextAlign & kAlignBottom)
            y -= extent.GetDescent();
    }
    CMRect rectChar;
    rectChar.SetRect(x, y - extent.GetAscent(), x + extent.GetWidth(), y + extent.GetDescent());
    if (bTestVisible && !RectVisible(rectChar))
        return extent;
    if (isActive())
        drawText(static_cast<QPoint>(LPtoDPF(CMPoint(x, y))), QString(ch));
    return extent;
}

void CMDC::DrawTextAt(CMPoint ptDevice, const CMString& text, const QFont& fontText, const CMColorRef& color,
                      float fAngle)
{
    if (!GetDevice())
        return;
    drawText(static_cast<QPoint>(ptDevice), text);
    if (!fontText.underline())
        return;
    // The underline lies 12 logical units below the baseline, as long as the text, turned by the angle.
    const CMPen penUnderline(0, 4, color);
    SelectPen(&penUnderline);
    const int w = LPtoDP(GetTextWidth(text));
    const int d = LPtoDP(12);
    const float theta = fAngle * -0.017453292f;
    const float fSin = std::sin(theta);
    const float fCos = std::cos(theta);
    drawLine(static_cast<int>(ptDevice.x() + d * fSin), static_cast<int>(ptDevice.y() + d * fCos),
             static_cast<int>(ptDevice.x() + w * fCos + d * fSin),
             static_cast<int>(ptDevice.y() - w * fSin + d * fCos));
}

void CMDC::DrawTextInRect(const CMString& text, const CMRect& rect, int nFlags, bool)
{
    if (!isActive() || !RectVisible(rect))
        return;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (nFlags & kAlignCenter)
        horizontal = Qt::AlignHCenter;
    else if (nFlags & kAlignRight)
        horizontal = Qt::AlignRight;
    else if (nFlags & kAlignLeft)
        horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignVCenter;
    if (nFlags & kAlignTop)
        vertical = Qt::AlignTop;
    else if (nFlags & 0x81)
        vertical = Qt::AlignVCenter;
    else if (nFlags & kAlignBottom)
        vertical = Qt::AlignBottom;
    // The rectangle is handed over as it is: callers give device coordinates here.
    drawText(rect, static_cast<int>(horizontal | vertical), text);
}

CMSize CMDC::DrawArrowHead(CMPoint pt1, CMPoint pt2)
{
    const CMSize sizeNone(-1, -1);
    CMRect rectSpan;
    rectSpan.SetRect(pt1.x(), pt1.y(), pt2.x(), pt2.y());
    if (!isActive() || !RectVisible(rectSpan) || pen().width() == 0)
        return sizeNone;
    const double dx = pt2.x() - pt1.x();
    const double dy = pt2.y() - pt1.y();
    const double fLength = std::sqrt(dx * dx + dy * dy);
    // A line of no length has no direction to point the head along.
    if (fLength == 0.0)
        return sizeNone;

    // The head grows with the pen, by steps of 9 logical units up to 36 and a little beyond after that.
    const int w = std::max(1, pen().width());
    const int nSize = w < 4 ? static_cast<int>(w / 4.0f * 36) : 4 * w + 80 / w;

    // The head keeps the measure it had as a letter of the text font: as long as an "A" of that size and
    // as high as its ascent, so callers shorten their lines by the same amount.
    CMString family = LoadTableString(2, 4);
    if (family.isEmpty())
        family = CMString("Arial");
    CMFont fontHead;
    fontHead.SetFontForDC(family, nSize, this, 0, 0.0f);
    SelectFont(&fontHead);
    const int cw = GetTextWidth(CMString("A"));
    const int nAscent = GetTextAscent();

    // A filled triangle with its tip on the end point, cw long and cw wide at its base.
    const double ux = dx / fLength;
    const double uy = dy / fLength;
    const double baseX = pt2.x() - cw * ux;
    const double baseY = pt2.y() - cw * uy;
    const double half = cw / 2.0;
    const CMPoint triangle[3] = {
        pt2,
        CMPoint(static_cast<int>(baseX - half * uy), static_cast<int>(baseY + half * ux)),
        CMPoint(static_cast<int>(baseX + half * uy), static_cast<int>(baseY - half * ux)),
    };
    const QBrush brushOld = brush();
    setBrush(QBrush(pen().color()));
    FillPolygon(triangle, 3, 1);
    setBrush(brushOld);
    return CMSize(cw / 2, nAscent);
}

// ---------------------------------------------------------------------------------------------------------
// Stretched glyphs

void CMDC::DrawStretchedGlyph(int x, int y, QChar glyph, float fFactor)
{
    CMDCUtils* pUtils = CMDCUtils::GetCMDCUtils();
    if (!pUtils || !isActive())
        return;
    const QFont fontDevice = font();
    const int k = fontDevice.pointSize() < 0 ? fontDevice.pixelSize() : fontDevice.pointSize();
    const QColor colorGlyph = m_colorText.isValid() ? QColor(m_colorText) : QColor(0, 0, 0);
    const int nColorKey = static_cast<int>(m_colorText.GetRGB());

    const bool bTall = glyph.unicode() == kTallGlyph;
    CMOffscreenDC* pBuffer = pUtils->GetBuffer(bTall ? CMDCUtils::kTallGlyphSlice : CMDCUtils::kGlyphSlice);
    const int nSliceWidth = bTall ? 16 : LPtoDP(DPtoLP(GetCharWidth(glyph)) + 10);

    // The slice is cut once per font size, colour and glyph and then only scaled. The glyph is part of the
    // key because the up and down stems share one cache.
    const int nGlyphKey = glyph.unicode();
    if (pBuffer->GetUserData1() != k || pBuffer->GetUserData2() != nColorKey ||
        pBuffer->GetUserData3() != nGlyphKey) {
        pBuffer->SetUserData1(k);
        pBuffer->SetUserData2(nColorKey);
        pBuffer->SetUserData3(nGlyphKey);
        pBuffer->Release();
        if (pBuffer->Create(nSliceWidth, 4)) {
            pBuffer->FillColor();
            QPainter painter(pBuffer);
            painter.setFont(fontDevice);
            painter.setPen(colorGlyph);
            if (bTall) {
                // The 4 rows from 8 down to 5 pixels above the baseline.
                painter.drawText(QPoint(8, 8), QString(QChar(kTallGlyphSource)));
            } else {
                // The 4 rows just above the baseline.
                painter.drawText(QPoint(0, 4), QString(glyph));
                pBuffer->SetUserFloatData(0.0f);
            }
        }
    }

    const CMPoint P = LPtoDPF(CMPoint(x, y));
    const float h = LPtoDPF(static_cast<float>(DPtoLP(k)) * 7 / 8 * fFactor);
    QRect rectTarget;
    if (bTall)
        rectTarget = QRect(P.x() - 8, P.y(), 16, static_cast<int>(h));
    else
        rectTarget = QRect(P.x() + pBuffer->GetUserFloatData(), static_cast<int>(P.y() - h), pBuffer->width(),
                           static_cast<int>(h));
    if (!GetDevice() || pBuffer->isNull() || rectTarget.isEmpty())
        return;
    setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawImage(rectTarget, *pBuffer);
}

// ---------------------------------------------------------------------------------------------------------
// Images and pixels

void CMDC::DrawImage(const QImage* pImage, const CMRect& rect, const CMRect&, int)
{
    if (!pImage || pImage->isNull() || !isActive() || !RectVisible(rect))
        return;
    drawImage(SizedDeviceRect(rect), *pImage);
}

QImage* CMDC::GetDeviceImage() const
{
    QPaintDevice* pDevice = GetDevice();
    if (!pDevice || pDevice->devType() != QInternal::Image)
        return nullptr;
    QImage* pImage = static_cast<QImage*>(pDevice);
    return pImage->isNull() ? nullptr : pImage;
}

CMRect CMDC::GetDeviceRect() const
{
    CMRect r;
    QPaintDevice* pDevice = GetDevice();
    if (!pDevice)
        return r;
    r.SetRect(0, 0, pDevice->width() - 1, pDevice->height() - 1);
    return r;
}

bool CMDC::IsPixelSet(int x, int y)
{
    const QImage* pImage = GetDeviceImage();
    if (!pImage || !pImage->valid(x, y))
        return false;
    return pImage->pixel(x, y) != 0xFFFFFFFFu;
}
