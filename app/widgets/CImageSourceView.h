#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/draw/CMDC.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class COCRMusic;
class CScPage;
class CScScore;
class CScSystemStaff;
class CScoreView;
class ScanLayoutHost;

// The scan layout's pane with the page image a recognised score was read from, drawn at the scale and
// position at which the score view draws the score page beside it. It follows the view's zoom and scroll
// position, re-centres on the staff under the pointer (splitter vertical) and marks that point with a
// cross-hair. Model units are quarter points (288 per inch); the pane's mapping is the score view's with the
// pane's own viewport origin.
class CImageSourceView : public QWidget
{
    Q_OBJECT

public:
    explicit CImageSourceView(QWidget* pParent = nullptr);

    // The window whose scan project and score view the pane follows, handed over when the window builds its
    // form. Null: the pane shows its image on its own and follows no score.
    void SetHost(ScanLayoutHost* pHost) { m_pHost = pHost; }

    // Loads the page image; the resolution is the image's dots per inch (300 when the scan project takes its
    // pages at a fixed resolution). The score page read from the image, when there is one, is where the image
    // is drawn; otherwise it goes where the score view's first visible page is.
    void SetImage(const CMString& path, int nResolution, int nScorePage = -1);
    void ClearImage(bool bClear);
    void SetZoom(int nPercent) { m_dc.SetZoom(nPercent); }
    void ScrollTo(QPoint position);
    void Refresh();
    void RefreshView() { Refresh(); }
    // Places the marker at a score-view point and re-centres; true when the pane was re-centred or reset, or
    // the point lies off the image.
    bool SyncToPoint(QPoint point);
    void ResetScrollPosition();

    bool HasImage() const { return !m_image.isNull(); }
    // The score page the image is lined up with; null when there is none to read.
    CScPage* GetShownPage() const;
    int GetResolution() const { return m_nResolution; }
    CMPoint GetViewportOrigin() const { return m_dc.GetViewportOrg(); }
    CMPoint GetMarker() const { return m_ptMarker; }
    // Where the page image was last drawn, in pane pixels.
    CMRect GetDrawnPageRect() const { return m_rectMarkerPage; }
    CScSystemStaff* GetSyncedStaff() const;
    bool IsRenderRequested() const { return m_bRenderRequested; }
    bool IsPainted() const { return m_bPainted; }
    // The rectangle (model units) the page image covers on the score's page, before the image offset.
    CMRect GetImageRect(CScScore* pScore, CScPage* pPage) const;
    // The staff's rectangle with a staff height above and below and half of one beside it.
    static CMRect GetStaffRect(CScSystemStaff* pStaff);
    // The room that the staves hidden before a staff of the page (in system and staff order) closed up, in
    // page units.
    static int ClosedRoomAbove(CScPage* pPage, CScSystemStaff* pStaff);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    // The host's scan project when its score may be read here: never while a recognition worker builds it.
    COCRMusic* ReadableProject() const;
    bool IsScoreShown() const;
    // The host's score view, whatever its project's state.
    CScoreView* GetHostScoreView() const;
    // The width of the frame's vertical ruler while it is shown, else 0.
    int GetRulerShift() const;
    // The score view and its first visible page, when the scan project's score may be read; null otherwise.
    CScoreView* GetScoreView() const;
    CScPage* GetVisiblePage(CScoreView* pView) const;
    CMPoint GetImageOffset(CScoreView* pView, CScPage* pPage) const;
    // The score view's mapping with the pane's viewport origin.
    void MapLikeView(CMDC* pTarget, CScoreView* pView) const;
    void RenderPageImage();
    // The image fitted into the pane, where no score page gives it a place and a scale.
    void RenderImageAlone(QPainter* pPainter);
    void DrawMarker(QPainter* pPainter);
    void RequestRender();

    ScanLayoutHost* m_pHost = nullptr;
    QImage m_image;
    int m_nResolution = 96;
    int m_nScorePage = -1;
    CMDC m_dc;
    CMPoint m_ptMarker;
    CMPoint m_ptLastSync;
    // The pointer's last place in the pane while a drag pans the score view, in pane pixels.
    QPoint m_ptDragFrom;
    QImage m_cache;
    bool m_bRenderRequested = true;
    bool m_bPainted = false;
    QPointer<CScSystemStaff> m_pSyncedStaff;
    CMRect m_rectMarkerPage;
    // How far right the last rendering moved the image to stand where the score view's page does.
    int m_nRulerShift = 0;
};
