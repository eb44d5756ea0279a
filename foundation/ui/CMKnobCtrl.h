#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMString.h"
#include "foundation/draw/CMImage.h"

#include <QRegion>
#include <QWidget>

class QPainter;

// A rotary knob: an integer value between a minimum and a maximum shown as the angle of a pointer on a
// round knob image, with a second image lighting the arc from the minimum to the value. The user sets it by
// dragging around the knob; the value is the knob's tooltip.
//
// Angles are measured around the centre of the knob image, 0 pointing straight down and growing clockwise
// on the screen (90 degrees points left, 180 up, 270 right). The usable range runs from the start gap to
// 360 minus the end gap.
class CMKnobCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CMKnobCtrl(QWidget* pParent = nullptr);

    // Range 0 to 100 and the value 0; a creator calls it (or SetRange and SetValue) before showing the knob.
    void Init();
    // The value is not clamped again.
    void SetRange(int nMin, int nMax);
    void SetMin(int nMin) { m_nMin = nMin; }
    void SetMax(int nMax) { m_nMax = nMax; }
    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    int GetValue() const { return m_nValue; }
    // Clamps to the range, stores and shows the value as the tooltip. The flag has no effect.
    void SetValue(int nValue, bool bUnused = false);
    // The tooltip becomes the tip prefix followed by the text.
    void ShowValueText(const CMString& text);
    void SetGapAngles(int nStartGap, int nEndGap);
    // Resource image n, variant 0 as the knob and variant 1 as the lit arc.
    void LoadImages(int nNumber);
    void SetPointerRadius(int nRadius) { m_nPointerRadius = nRadius; }
    void SetPointerColor(const CMColorRef& color) { m_colorPointer = color; }
    void SetTipPrefix(const CMString& prefix) { m_strTipPrefix = prefix; }

    // Radians; 0 when the range is empty.
    double ValueToAngle(int nValue) const;
    // The value at a cursor position in screen coordinates. The first argument has no effect.
    int PointToValue(int nUnused, CMPoint ptScreen);
    // The pixels of the knob image whose angle lies between the minimum's and the value's.
    void GetValueRegion(QRegion* pRegion);
    // Knob image, lit arc and pointer. The knob paints through its own drawing context; the painter
    // argument is not used.
    void Draw(QPainter* pPainter, const QRegion& region);
    // Starts a drag at a press (screen coordinates); the modifiers and the flag have no effect. The drag
    // then follows the mouse-move events and ends with the release, so the knob never holds the event loop.
    void TrackMouse(CMPoint ptScreen, int nModifiers, bool bUnused);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    void FollowCursor(CMPoint ptScreen);
    void EndTrackMouse();
    void BeginValueTip();
    void MoveValueTip();
    void EndValueTip();

    CMImage m_imgKnob;
    CMImage m_imgValue;
    int m_nStartGap = 30;
    int m_nEndGap = 30;
    int m_nDragState = 0; // 0 idle, 1 pressed, 2 dragging
    CMPoint m_ptLast;
    bool m_bValueTip = true;
    int m_nPointerRadius = 10;
    CMColorRef m_colorPointer;
    CMString m_strTipPrefix;
    QWidget* m_pTipWindow = nullptr;
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nValue = 0;
};
