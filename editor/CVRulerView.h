#pragma once

#include "editor/RulerScale.h"
#include "foundation/core/CMRect.h"

#include <QImage>
#include <QWidget>

#include <vector>

class CFrameView;
class CMDC;
class CScPage;
class CScoreView;

// The vertical ruler beside the score view. For the current page it shows the page's extent as a band with
// the top and bottom margins as two lines, an inch or centimetre scale whose zero lies on the top margin
// line, and a short red mark at the mouse's height. While an in-place text, lyric or chord-symbol editor is
// open, the lines mark that editor's extent. The user drags either margin line; a drag from press to release
// is one edit transaction, one undo step.
//
// The band and its scale are rendered once into an image and again only when the page height, a margin or
// the unit changes.
class CVRulerView : public QWidget
{
    Q_OBJECT

public:
    // The band's columns in the ruler, and what the image holds above and below the page.
    static constexpr int kBandLeft = 5;
    static constexpr int kBandWidth = 15;
    static constexpr int kImageMargin = 6;

    explicit CVRulerView(QWidget* pParent = nullptr);
    ~CVRulerView() override;

    // True when its play marker moved and it needs a repaint; it keeps no play marker.
    bool IsPlayMarkerMoved() const { return false; }
    // A mouse position in ruler pixels (the score view passes its own, which share the ruler's y): the mark
    // follows it and the margin line under it becomes the hot one.
    bool TrackMouse(QPoint point, int modifiers);
    // A y outside the band's height clears the mark.
    void SetMarkerY(int y);
    int GetMarkerY() const { return m_markerY; }
    // 1 over the top margin line, 2 over the bottom one (within 2 pixels, inside the band), else 0.
    int HitTestMargin(QPoint point) const;
    // Recomputes the page rectangle and the two lines from the frame's view; true when any of them changed.
    // Nothing changes while the mouse is over a line.
    bool UpdateGeometry();
    CMRect GetPageRect() const { return m_pageRect; }
    int GetTopLine() const { return m_pageRect.top() + m_topMargin; }
    int GetBottomLine() const { return m_pageRect.bottom() - m_bottomMargin; }
    int GetEditorKind() const { return m_editorKind; }
    bool IsDragging() const { return m_dragTop || m_dragBottom; }
    // The ticks of the scale last rendered, in the image's pixels (the page's top at kImageMargin).
    const std::vector<RulerTick>& GetScaleTicks() const { return m_ticks; }
    const QImage& GetRulerImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CFrameView* GetFrame() const;
    CScoreView* GetView() const;
    CScPage* GetPage() const;
    // Pixels per inch (or centimetre) at the view's zoom, at the paper's scale.
    double GetUnit(bool metric) const;
    // The background, the two frame lines and the band with its scale (rendered when stale).
    void DrawRuler(CMDC* dc);
    // The mouse mark, when it lies within the band's height.
    void DrawMarker(CMDC* dc);
    void RenderImage();
    void EndDrag();

    int m_hoverZone = 0;
    int m_markerY = -1;
    CMRect m_pageRect;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    int m_editorKind = 0;
    QImage m_image;
    // Page height, top margin, bottom margin and unit of the rendered image.
    int m_imageKey[4] = {-1, -1, -1, -1};
    std::vector<RulerTick> m_ticks;
    bool m_dragging = false;
    bool m_dragTop = false;
    bool m_dragBottom = false;
    bool m_transactionOpen = false;
};
