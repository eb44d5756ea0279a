#pragma once

#include <QPointer>
#include <QWidget>

class CScObject;
class QGraphicsView;

// One time signature drawn over the staff picture of the time dialogs: the widget is transparent and lies
// over a graphics view that shows a five-line staff, the signature's reference point on pixel (37, 85). The
// signature belongs to the dialog; the widget only looks at it.
class CDlgTimeSign_Preview : public QWidget
{
public:
    explicit CDlgTimeSign_Preview(QWidget* parent = nullptr);

    void SetTimeSign(CScObject* timeSign) { m_pTimeSign = timeSign; }
    CScObject* GetTimeSign() const { return m_pTimeSign.data(); }

    // The staff picture behind the preview, 210 x 135 pixels: staff lines at y 52, 60, 68, 76 and 84 with a
    // treble clef, and a frame line at y 0 and 134.
    static void FillStaffPicture(QGraphicsView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CScObject> m_pTimeSign;
};
