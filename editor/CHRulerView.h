#pragma once

#include "foundation/core/CMRect.h"

#include <QImage>
#include <QWidget>

class CFrameView;
class CScPage;

// The horizontal ruler above the score view (25 pixels high; it shares the view's x coordinates). It shows
// the shown page as a band, dark outside its left and right margins and grey between them, an inch or
// centimetre scale with its zero on the left margin, a red mark at the mouse's x, and the two margin
// boundaries, which the user drags to change the page's margins. A drag from press to release is one edit
// transaction: one undo step.
class CHRulerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBandTop = 5;
    static constexpr int kBandHeight = 16;

    explicit CHRulerView(QWidget* pParent = nullptr);
    ~CHRulerView() override;

    // Records a mouse position (view or ruler pixels) for the red mark and the boundary under it.
    void SetMousePos(QPoint point);
    // Recomputes the page rectangle and the margins' indents; true when any changed. A boundary under the
    // mouse keeps its place.
    bool UpdateMargins();
    CMRect GetPageRect() const { return m_pageRect; }
    int GetLeftBoundary() const { return m_pageRect.left() + m_nLeftIndent; }
    int GetRightBoundary() const { return m_pageRect.right() - m_nRightIndent; }
    // Pixels per inch (or per centimetre when metric) at the view's zoom, at the paper's scale.
    double GetPixelsPerUnit(bool metric) const;
    bool IsDragging() const { return m_bLeftPressed || m_bRightPressed; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CFrameView* GetFrame() const;
    CScPage* GetShownPage() const;
    // 0 none, 1 left boundary, 2 right boundary.
    int HitBoundary(QPoint point) const;
    void RenderBand();
    void EndDrag();

    int m_nHotMarker = 0;
    int m_nMouseMark = -1;
    CMRect m_pageRect;
    int m_nLeftIndent = 0;
    int m_nRightIndent = 0;
    QImage m_band;
    int m_bandKey[4] = {-1, -1, -1, -1};
    bool m_bLeftPressed = false;
    bool m_bRightPressed = false;
    bool m_bTransactionOpen = false;
};
