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

    // The compound time alone, whatever the signature's boxes say about the main time and about showing
    // the compound time in the score: what the compound dialog edits, drawn while it is edited.
    void SetCompoundAlone(bool alone) { m_bCompoundAlone = alone; }
    bool IsCompoundAlone() const { return m_bCompoundAlone; }

    // The staff picture behind the preview, 210 x 135 pixels: staff lines at y 52, 60, 68, 76 and 84 with a
    // treble clef, and a frame line at y 0 and 134.
    static void FillStaffPicture(QGraphicsView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CScObject> m_pTimeSign;
    bool m_bCompoundAlone = false;
};
