#include "foundation/draw/CMDC.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/strings/CMStringList.h"

#include <QImage>
#include <QRegion>
#include <cmath>

namespace {

// Halves go away from zero: 1.5 gives 2, -1.5 gives -2. The sign of the value, not of the product,
// chooses the direction, as the mapping has always done.
int RoundAwayFromZero(int nValue, double fProduct)
{
    return static_cast<int>(nValue >= 0 ? fProduct + 0.5 : fProduct - 0.5);
}

bool Meets(const CMRect& a, const CMRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

CMDC::CMDC()
{
    CMFont::InstallTextFontSubstitutes();
    // Before anything is measured: the platform keeps the family it found for a font's size, so a music
    // character resolved while the music fonts are not registered yet would stay in a fallback text font.
    RegisterMusicFonts();
    SetUpdateRect(nullptr, nullptr);
    m_fontMeasure.setFamily(LoadTableString(2, 1));
    m_fontMeasure.setPixelSize(12);
    m_fontInitial = m_fontMeasure;
}

CMDC::CMDC(QPaintDevice* pDevice) : QPainter(pDevice)
{
    CMFont::InstallTextFontSubstitutes();
    RegisterMusicFonts();
    SetUpdateRect(nullptr, nullptr);
}

CMDC::~CMDC()
{
    // The painter must let go of the own image before it is deleted.
    if (isActive() && m_pOwnImage && device() == m_pOwnImage)
        end();
    delete m_pOwnImage;
    m_pOwnImage = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Paint pass and culling

bool CMDC::BeginPaint(QPaintDevice* pDevice, const CMRect& rect)
{
    m_rectPaint = rect;
    bool bBegan = false;
    if (pDevice) {
        bBegan = begin(pDevice);
    } else {
        // A context without a device measures text only: its update rectangle lies far outside any page.
        const CMRect rectNowhere(-10000, -10000, -9999, -9999);
        SetUpdateRect(&rectNowhere, nullptr);
        if (m_pOwnImage) {
            if (rect.isValid() &&
                (m_pOwnImage->width() < rect.Width() || m_pOwnImage->height() < rect.Height())) {
                delete m_pOwnImage;
                m_pOwnImage = new QImage(rect.Width(), rect.Height(), QImage::Format_RGB32);
            }
        } else if (rect.IsRectEmpty()) {
            m_pOwnImage = new QImage(1, 1, QImage::Format_RGB32);
        } else {
            m_pOwnImage = new QImage(rect.Width(), rect.Height(), QImage::Format_RGB32);
        }
        // Only measured on, never shown; filled so that nothing reads undefined pixels.
        m_pOwnImage->fill(Qt::white);
        bBegan = begin(m_pOwnImage);
    }
    if (bBegan) {
        setRenderHint(QPainter::Antialiasing, true);
        setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_nTextAlign = kAlignDefault;
        // Every pass starts from the context's first font, so that a context painting several passes does
        // not scale its measuring font again each time.
        setFont(m_fontInitial);
        SelectFont(&m_fontInitial);
    }
    return bBegan;
}

bool CMDC::EndPaint()
{
    return end();
}

void CMDC::SetUpdateRect(const CMRect* pRect1, const CMRect* pRect2)
{
    if (pRect1) {
        m_rectUpdate1 = *pRect1;
        m_rectUpdate1Device = *pRect1;
        LPtoDP(&m_rectUpdate1Device);
    } else {
        m_rectUpdate1.SetRectEmpty();
        m_rectUpdate1Device.SetRectEmpty();
    }
    if (pRect2) {
        m_rectUpdate2 = *pRect2;
        m_rectUpdate2Device = *pRect2;
        LPtoDP(&m_rectUpdate2Device);
    } else {
        m_rectUpdate2.SetRectEmpty();
        m_rectUpdate2Device.SetRectEmpty();
    }
}

bool CMDC::RectVisible(const CMRect& rect) const
{
    if (m_bPrinting)
        return true;
    if (m_pOwnImage)
        return false;
    const bool bEmpty1 = m_rectUpdate1.IsRectEmpty();
    const bool bEmpty2 = m_rectUpdate2.IsRectEmpty();
    if (bEmpty1 && bEmpty2)
        return true;

    CMRect r = rect;
    r.NormalizeRect();
    // The pen reaches beyond the geometry; its device width is applied to the logical rectangle, which
    // errs on the side of drawing.
    const int nPen = isActive() ? std::abs(pen().width()) : 0;
    r.InflateRect(nPen, nPen);
    LPtoDP(&r);
    r.InflateRect(1, 1);
    return (!bEmpty1 && Meets(m_rectUpdate1Device, r)) || (!bEmpty2 && Meets(m_rectUpdate2Device, r));
}

// ---------------------------------------------------------------------------------------------------------
// Mapping

int CMDC::SetResolution(int nResolution)
{
    const int nOld = m_nResolution;
    m_nResolution = nResolution;
    return nOld;
}

int CMDC::SetDeviceResolution(int nResolution)
{
    const int nOld = m_nDeviceResolution;
    m_nDeviceResolution = nResolution;
    return nOld;
}

int CMDC::SetZoom(int nZoom)
{
    const int nOld = m_nZoom;
    m_nZoom = nZoom;
    return nOld;
}

CMPoint CMDC::SetWindowOrg(int x, int y)
{
    const CMPoint ptOld = m_ptWindowOrg;
    m_ptWindowOrg.SetPoint(x, y);
    return ptOld;
}

void CMDC::CopyMapping(const CMDC& other)
{
    m_nResolution = other.m_nResolution;
    m_ptWindowOrg = other.m_ptWindowOrg;
    m_nDeviceResolution = other.m_nDeviceResolution;
    m_ptViewportOrg = other.m_ptViewportOrg;
    m_nZoom = other.m_nZoom;
}

double CMDC::Scale() const
{
    return static_cast<double>(m_nDeviceResolution) * static_cast<double>(m_nZoom) /
           static_cast<double>(m_nResolution * 100);
}

int CMDC::LPtoDP(int nLogical) const
{
    return RoundAwayFromZero(nLogical, nLogical * Scale());
}

double CMDC::LPtoDPD(int nLogical) const
{
    return nLogical * Scale();
}

float CMDC::LPtoDPF(float fLogical) const
{
    if (!m_bPrinting)
        return static_cast<float>(LPtoDP(static_cast<int>(fLogical)));
    const float fFactor = static_cast<float>(
        static_cast<double>(static_cast<float>(m_nDeviceResolution) * static_cast<float>(m_nZoom)) /
        (static_cast<float>(m_nResolution) * 100.0));
    return fLogical * fFactor;
}

CMPoint CMDC::LPtoDP(CMPoint pt) const
{
    return CMPoint(LPtoDP(pt.x() + m_ptWindowOrg.x()) + m_ptViewportOrg.x(),
                   LPtoDP(pt.y() + m_ptWindowOrg.y()) + m_ptViewportOrg.y());
}

CMPoint CMDC::LPtoDPF(CMPoint pt) const
{
    if (!m_bPrinting)
        return LPtoDP(pt);
    const double s = Scale();
    return CMPoint(static_cast<int>((pt.x() + m_ptWindowOrg.x()) * s + m_ptViewportOrg.x()),
                   static_cast<int>((pt.y() + m_ptWindowOrg.y()) * s + m_ptViewportOrg.y()));
}

void CMDC::LPtoDP(CMRect* pRect) const
{
    if (!pRect)
        return;
    const CMPoint ptTopLeft = LPtoDP(CMPoint(pRect->left(), pRect->top()));
    const CMPoint ptBottomRight = LPtoDP(CMPoint(pRect->right(), pRect->bottom()));
    pRect->SetRect(ptTopLeft.x(), ptTopLeft.y(), ptBottomRight.x(), ptBottomRight.y());
}

CMRect CMDC::LPtoDPF(const CMRect& rect) const
{
    if (!m_bPrinting) {
        CMRect r = rect;
        LPtoDP(&r);
        return r;
    }
    const double s = Scale();
    const CMPoint ptCorner = LPtoDPF(CMPoint(rect.left(), rect.top()));
    const int nWidth = static_cast<int>(rect.Width() * s);
    const int nHeight = static_cast<int>(rect.Height() * s);
    return CMRect(ptCorner, CMSize(nWidth, nHeight));
}

int CMDC::DPtoLP(int nDevice) const
{
    const double fInverse =
        static_cast<double>(m_nResolution) * 100.0 / static_cast<double>(m_nDeviceResolution * m_nZoom);
    return RoundAwayFromZero(nDevice, nDevice * fInverse);
}

double CMDC::DPtoLPD(double fDevice) const
{
    return fDevice *
           (static_cast<double>(m_nResolution) * 100.0 / static_cast<double>(m_nDeviceResolution * m_nZoom));
}

CMPoint CMDC::DPtoLP(CMPoint pt) const
{
    return CMPoint(DPtoLP(pt.x() - m_ptViewportOrg.x()) - m_ptWindowOrg.x(),
                   DPtoLP(pt.y() - m_ptViewportOrg.y()) - m_ptWindowOrg.y());
}

void CMDC::DPtoLP(CMRect* pRect) const
{
    if (!pRect)
        return;
    const CMPoint ptTopLeft = DPtoLP(CMPoint(pRect->left(), pRect->top()));
    const CMPoint ptBottomRight = DPtoLP(CMPoint(pRect->right(), pRect->bottom()));
    pRect->SetRect(ptTopLeft.x(), ptTopLeft.y(), ptBottomRight.x(), ptBottomRight.y());
}

int CMDC::PointsToLogical(int nPoints) const
{
    return static_cast<int>(static_cast<qint64>(nPoints) * m_nResolution / 72);
}

int CMDC::PointsToDevice(int nPoints) const
{
    return static_cast<int>(nPoints * (static_cast<double>(m_nDeviceResolution) * m_nZoom / 100.0) / 72.0);
}

float CMDC::GetPenWidthF(int nLogicalWidth) const
{
    // Hit testing draws every pen 4 pixels wider so that thin lines can be grabbed.
    const float fExtra = m_bHitDraw ? 4.0f : 0.0f;
    if (nLogicalWidth == 0)
        return 0.25f + fExtra;
    float fWidth = static_cast<float>(LPtoDPD(nLogicalWidth));
    if (fWidth < 0.25f)
        fWidth = 0.25f;
    return fWidth + fExtra;
}

void CMDC::MapPoints(CMPoint* pPoints, int n, const CMRect& from, const CMRect& to)
{
    if (!pPoints)
        return;
    for (int i = 0; i < n; ++i)
        pPoints[i].MapRectToRect(from, to);
}

// ---------------------------------------------------------------------------------------------------------
// Text settings and selections

int CMDC::SetTextAlign(int nFlags)
{
    const int nOld = m_nTextAlign;
    m_nTextAlign = static_cast<short>(nFlags);
    return nOld;
}

CMColorRef CMDC::SetTextColor(const CMColorRef& color)
{
    const CMColorRef colorOld = m_colorText;
    m_colorText = color;
    if (isActive()) {
        QPen penNew = pen();
        penNew.setColor(color);
        setPen(penNew);
    }
    return colorOld;
}

QFont* CMDC::SelectFont(const QFont* pFont)
{
    // Measuring needs no painter, so the measuring font follows the selection even on an inactive one.
    if (isActive())
        m_fontSaved = font();
    if (pFont) {
        // Work on a copy: the caller's font may be the measuring font itself.
        QFont fontDevice = *pFont;
        m_fontMeasure = fontDevice;
        if (fontDevice.pixelSize() > 0) {
            m_fontMeasure.setPixelSize(std::max(1, DPtoLP(fontDevice.pixelSize())));
        } else {
            // One point is one pixel at 72 device units per inch; the zoom is not applied.
            const int nPoints = fontDevice.pointSize();
            const int nLogical = PointsToLogical(nPoints);
            if (nLogical > 0)
                m_fontMeasure.setPointSize(nLogical);
            if (nPoints > 0)
                fontDevice.setPixelSize(nPoints);
        }
        if (isActive())
            setFont(fontDevice);
    }
    return &m_fontSaved;
}

QFont* CMDC::SelectFont(const CMFont* pFont)
{
    return SelectFont(pFont ? &pFont->GetFont() : static_cast<const QFont*>(nullptr));
}

QPen* CMDC::SelectPen(const QPen* pPen)
{
    if (!isActive())
        return &m_penSaved;
    m_penSaved = pen();
    // The returned slot handed back holds the current pen and leaves it in place.
    if (pPen && pPen != &m_penSaved) {
        // The caller's pen keeps its logical width: a pen kept as a member and selected again must not be
        // scaled a second time. The scaled pen, not the logical one, is compared with the current pen: a
        // logical pen that happens to equal the current device pen (a 1-unit black pen against the
        // default pen) must still be widened, or hit testing would miss thin lines.
        QPen penDevice = *pPen;
        penDevice.setWidth(static_cast<int>(GetPenWidthF(pPen->width())));
        if (penDevice != m_penSaved)
            setPen(penDevice);
    }
    return &m_penSaved;
}

void CMDC::RestorePen(const QPen& devicePen)
{
    if (isActive() && pen() != devicePen)
        setPen(devicePen);
}

QBrush* CMDC::SelectBrush(const QBrush* pBrush)
{
    if (!isActive())
        return &m_brushSaved;
    m_brushSaved = brush();
    if (pBrush && *pBrush != m_brushSaved)
        setBrush(*pBrush);
    return &m_brushSaved;
}

bool CMDC::SetAntialiasing(bool bOn)
{
    const bool bWasOn = IsAntialiasing();
    if (!m_bPrinting && isActive())
        setRenderHint(QPainter::Antialiasing, bOn);
    return bWasOn;
}

bool CMDC::IsAntialiasing() const
{
    return isActive() && renderHints().testFlag(QPainter::Antialiasing);
}

// ---------------------------------------------------------------------------------------------------------
// Clipping

void CMDC::SetClipRect(const CMRect& rect)
{
    if (!isActive() || !RectVisible(rect))
        return;
    CMRect r = rect;
    LPtoDP(&r);
    setClipRect(r, Qt::ReplaceClip);
}

CMRect CMDC::GetClipBox() const
{
    if (!isActive())
        return CMRect();
    CMRect r(clipRegion().boundingRect());
    DPtoLP(&r);
    return r;
}

bool CMDC::SetClipExcluding(const CMRectArray* pRects, CMRect* pRect)
{
    if (!pRects || !pRect || pRects->isEmpty())
        return false;
    LPtoDP(pRect);
    const QRegion regionWhole(*pRect);
    QRegion regionCovered;
    for (const CMRect& rect : *pRects) {
        CMRect r = rect;
        LPtoDP(&r);
        regionCovered += regionWhole.intersected(r);
    }
    const QRegion regionLeft = regionWhole.subtracted(regionCovered);
    if (regionLeft.isEmpty())
        return false;
    if (isActive())
        setClipRegion(regionLeft, Qt::ReplaceClip);
    return true;
}
