/*
 * Implements a rotary knob drawn from a base image and a value image clipped to the sector turned
 * so far. Angles run clockwise from straight down: left is 90 degrees, up 180 and right 270, with
 * a gap kept free at each end of the turn. A left-button drag passes through TrackMouse,
 * FollowCursor and EndTrackMouse. Each move turns the cursor position into a value, and painting
 * turns that value back into an angle.
 */
#include "foundation/ui/CMKnobCtrl.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <cmath>

namespace {

// The single-precision pi the angle conversions have always used.
constexpr float kPiF = 3.1415927f;
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

} // namespace

CMKnobCtrl::CMKnobCtrl(QWidget* pParent) : QWidget(pParent), m_colorPointer(gColorWhite) {}

void CMKnobCtrl::Init()
{
    m_nMin = 0;
    m_nMax = 100;
    // Comes after the limits, because SetValue clamps to them.
    SetValue(0, false);
}

// Changes only the limits; the stored value and the tooltip stay as they are until the next
// SetValue.
void CMKnobCtrl::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = nMax;
}

// Clamps to the range and refreshes the tooltip but requests no repaint, so a caller that wants
// the knob redrawn calls update itself. The second parameter is ignored.
void CMKnobCtrl::SetValue(int nValue, bool)
{
    if (nValue < m_nMin)
        nValue = m_nMin;
    if (nValue > m_nMax)
        nValue = m_nMax;
    m_nValue = nValue;
    ShowValueText(QString::number(nValue));
}

void CMKnobCtrl::ShowValueText(const CMString& text)
{
    setToolTip(m_strTipPrefix + text);
    QToolTip::setFont(QFont(QStringLiteral("Verdana"), 12));
}

void CMKnobCtrl::SetGapAngles(int nStartGap, int nEndGap)
{
    m_nStartGap = nStartGap;
    m_nEndGap = nEndGap;
}

void CMKnobCtrl::LoadImages(int nNumber)
{
    // This image's size also sets the centre for hit testing and the area that is drawn.
    m_imgKnob.LoadImage(nNumber, 0);
    m_imgValue.LoadImage(nNumber, 1);
}

// Maps the value linearly onto the arc between the gaps and returns radians. With gaps of 45
// degrees and a range of 0 to 100, value 50 gives 270 * 50 / 100 + 45 = 180 degrees, straight up.
double CMKnobCtrl::ValueToAngle(int nValue) const
{
    // An empty range would divide by zero below.
    if (m_nMax == m_nMin)
        return 0.0;
    const float fDegrees = static_cast<float>(360 - m_nStartGap - m_nEndGap) *
                               static_cast<float>(nValue - m_nMin) / static_cast<float>(m_nMax - m_nMin) +
                           static_cast<float>(m_nStartGap);
    return static_cast<double>(fDegrees) * static_cast<double>(kPiF) / 180.0;
}

int CMKnobCtrl::PointToValue(int, CMPoint ptScreen)
{
    const CMPoint ptCentre = mapToGlobal(QPoint(m_imgKnob.width() / 2, m_imgKnob.height() / 2));
    // The signs make dx positive to the left of the centre and dy positive below it.
    const int dx = ptCentre.x() - ptScreen.x();
    const int dy = ptScreen.y() - ptCentre.y();
    double fAngle;
    // Taken first, so the division by dy below never meets zero; the exact centre counts as 90
    // degrees.
    if (dy == 0) {
        fAngle = dx >= 0 ? 90.0 : 270.0;
    } else if (dx == 0) {
        fAngle = dy >= 0 ? 0.0 : 180.0;
    } else {
        // The acute angle from the vertical, which the quadrant then places on the full circle: dx
        // 10 and dy -10, up and to the left, give 45 and so 180 - 45 = 135.
        const double e =
            std::atan(std::fabs(double(dx)) / std::fabs(double(dy))) * 180.0 / 3.14159265358979323846;
        if (dx >= 0 && dy < 0)
            fAngle = 180.0 - e;
        else if (dx < 0 && dy < 0)
            fAngle = 180.0 + e;
        else if (dx < 0 && dy > 0)
            fAngle = 360.0 - e;
        else
            fAngle = e;
    }
    // A cursor inside a gap snaps to the end of the range that borders it.
    if (fAngle < m_nStartGap)
        return m_nMin;
    if (fAngle > 360 - m_nEndGap)
        return m_nMax;
    // An empty range has no angle per step; every position maps to the minimum.
    if (m_nMax == m_nMin)
        return m_nMin;
    const double fDegreesPerStep = double(360 - m_nStartGap - m_nEndGap) / double(m_nMax - m_nMin);
    // The cast drops the fraction. With gaps of 45 degrees and a range of 0 to 100 a step is 2.7
    // degrees, so 90 degrees gives 45 / 2.7 = 16.67 and the value 16.
    return m_nMin + static_cast<int>((fAngle - m_nStartGap) / fDegreesPerStep);
}

// Starts with the whole image rectangle and cuts out, row by row, each run of pixels whose angle
// lies before the minimum's or beyond the current value's.
void CMKnobCtrl::GetValueRegion(QRegion* pRegion)
{
    if (!pRegion)
        return;
    const int nWidth = m_imgKnob.width();
    const int nHeight = m_imgKnob.height();
    const int cx = nWidth / 2;
    const int cy = nHeight / 2;
    const double a1 = ValueToAngle(m_nMin);
    const double a2 = ValueToAngle(m_nValue);
    QRegion region(0, 0, nWidth, nHeight);
    for (int y = 0; y < nHeight; ++y) {
        int nRunStart = -1;
        // Goes one past the last column, where bOutside stays false, so that a run reaching the
        // right edge is still closed and cut.
        for (int x = 0; x <= nWidth; ++x) {
            bool bOutside = false;
            if (x < nWidth) {
                const int dx = x - cx;
                const int dy = y - cy;
                // The argument order and sign put zero straight down and count clockwise, matching
                // ValueToAngle. The centre pixel has no direction and is given a quarter turn.
                double fAngle = (dx == 0 && dy == 0) ? kTwoPi / 4.0 : std::atan2(double(-dx), double(dy));
                // The right half comes out negative and is moved up to between pi and two pi.
                if (fAngle < 0.0)
                    fAngle += kTwoPi;
                bOutside = fAngle < a1 || fAngle > a2;
            }
            if (bOutside && nRunStart < 0) {
                nRunStart = x;
            } else if (!bOutside && nRunStart >= 0) {
                region -= QRegion(nRunStart, y, x - nRunStart, 1);
                nRunStart = -1;
            }
        }
    }
    *pRegion = region;
}

// Ignores both arguments and paints the whole knob each time.
void CMKnobCtrl::Draw(QPainter*, const QRegion&)
{
    CMDC dc;
    dc.SetResolution(72);
    dc.SetDeviceResolution(72);
    if (!dc.BeginPaint(this, CMRect(rect())))
        return;
    const CMRect rectKnob = m_imgKnob.GetRect();
    dc.DrawImage(&m_imgKnob, rectKnob, rectKnob, 0);

    QRegion regionValue;
    GetValueRegion(&regionValue);
    if (!regionValue.isEmpty()) {
        CMDCState state(&dc);
        state.IntersectClipRegion(regionValue);
        dc.DrawImage(&m_imgValue, rectKnob, rectKnob, 0);
    }

    {
        CMDCState state(&dc);
        const CMPen pen(0, 1, m_colorPointer);
        dc.SelectPen(&pen);
        const double a = ValueToAngle(m_nValue);
        const double w2 = m_imgKnob.width() / 2.0;
        const double h2 = m_imgKnob.height() / 2.0;
        const double r = m_nPointerRadius;
        // The pointer is a short stroke from radius r inwards to r - 4. At 90 degrees the sine is
        // 1 and the cosine 0, so it starts r to the left of the centre.
        dc.MoveTo(static_cast<int>(w2 - r * std::sin(a)), static_cast<int>(h2 + r * std::cos(a)));
        dc.LineTo(static_cast<int>(w2 - (r - 4) * std::sin(a)), static_cast<int>(h2 + (r - 4) * std::cos(a)));
    }
    dc.EndPaint();
}

void CMKnobCtrl::paintEvent(QPaintEvent* pEvent)
{
    Draw(nullptr, pEvent->region());
}

// ---------------------------------------------------------------------------------------------------------
// Dragging

void CMKnobCtrl::TrackMouse(CMPoint ptScreen, int, bool)
{
    // State 1 is pressed but not yet moved, 2 is dragging and 0 is idle; a press alone leaves the
    // value unchanged.
    m_nDragState = 1;
    if (m_bValueTip && !toolTip().isEmpty())
        BeginValueTip();
    m_ptLast = ptScreen;
}

void CMKnobCtrl::FollowCursor(CMPoint ptScreen)
{
    if (ptScreen == m_ptLast)
        return;
    m_ptLast = ptScreen;
    m_nDragState = 2;
    // Precedes MoveValueTip, which copies the tooltip text set here.
    SetValue(PointToValue(0, ptScreen), false);
    update();
    MoveValueTip();
}

void CMKnobCtrl::EndTrackMouse()
{
    EndValueTip();
    m_nDragState = 0;
    update();
}

void CMKnobCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    TrackMouse(pEvent->globalPos(), static_cast<int>(pEvent->modifiers()), false);
    pEvent->accept();
}

void CMKnobCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    // The state is nonzero only after a left press on this knob, so other moves go to the base
    // class.
    if (m_nDragState == 0 || !(pEvent->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(pEvent);
        return;
    }
    FollowCursor(pEvent->globalPos());
    pEvent->accept();
}

void CMKnobCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (m_nDragState == 0 || pEvent->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(pEvent);
        return;
    }
    EndTrackMouse();
    pEvent->accept();
}

void CMKnobCtrl::BeginValueTip()
{
    // At most one tip widget exists at a time; as a child of the knob it is also destroyed with
    // it.
    if (!m_pTipWindow)
        m_pTipWindow = new QWidget(this);
}

void CMKnobCtrl::MoveValueTip()
{
    if (!m_bValueTip || !m_pTipWindow)
        return;
    m_pTipWindow->move(mapToGlobal(QPoint(0, height() + 5)));
    m_pTipWindow->setToolTip(toolTip());
}

void CMKnobCtrl::EndValueTip()
{
    if (m_pTipWindow && m_bValueTip) {
        delete m_pTipWindow;
        // Cleared so that the next drag creates a new widget.
        m_pTipWindow = nullptr;
    }
}
