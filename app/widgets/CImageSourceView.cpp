#include "app/widgets/CImageSourceView.h"

#include "app/widgets/ScanLayoutHost.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/CVRulerView.h"
#include "foundation/ui/InteractionHelpers.h"
#include "platform/imaging/ImageFileCheck.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(120, 120, 120);
const QColor kPaneFrame(100, 100, 100);
const QColor kImageFrame(0, 0, 0);
const QColor kCrossHair(1, 152, 207);

} // namespace

CImageSourceView::CImageSourceView(QWidget* pParent) : QWidget(pParent)
{
    m_dc.SetResolution(288);
    m_dc.SetDeviceResolution(72);
    m_dc.SetWindowOrg(0, 0);
}

COCRMusic* CImageSourceView::ReadableProject() const
{
    if (!m_pHost || m_pHost->IsRecognitionRunning())
        return nullptr;
    return &m_pHost->GetScanProject();
}

bool CImageSourceView::IsScoreShown() const
{
    COCRMusic* pProject = ReadableProject();
    return pProject && pProject->IsProjectOpen();
}

CScoreView* CImageSourceView::GetHostScoreView() const
{
    CFrameView* pFrame = m_pHost ? m_pHost->GetFrameView() : nullptr;
    return pFrame ? pFrame->GetScoreView() : nullptr;
}

int CImageSourceView::GetRulerShift() const
{
    CFrameView* pFrame = m_pHost ? m_pHost->GetFrameView() : nullptr;
    CVRulerView* pRuler = pFrame ? pFrame->GetVRulerView() : nullptr;
    return pRuler && !pRuler->isHidden() ? CFrameView::kRulerThickness : 0;
}

CScSystemStaff* CImageSourceView::GetSyncedStaff() const
{
    return m_pSyncedStaff.data();
}

void CImageSourceView::SetImage(const CMString& path, int nResolution, int nScorePage)
{
    m_nScorePage = nScorePage;
    // A page cut short shows nothing, as an unreadable one does.
    m_image = IsCutShortPng(QString(path)) ? QImage() : QImage(QString(path));
    m_nResolution = nResolution;
    if (m_pHost && m_pHost->GetScanProject().IsExternalSource())
        m_nResolution = 300;
    m_ptMarker = CMPoint(0, 0);
    m_ptLastSync = CMPoint(0, 0);
    m_bPainted = false;
    RequestRender();
    update();
}

void CImageSourceView::ClearImage(bool bClear)
{
    if (bClear)
        m_image = QImage();
    m_pSyncedStaff = nullptr;
    m_dc.SetViewportOrg(0, 0);
    RequestRender();
    update();
}

void CImageSourceView::RequestRender()
{
    m_bRenderRequested = true;
    m_bPainted = false;
}

CScoreView* CImageSourceView::GetScoreView() const
{
    if (!ReadableProject())
        return nullptr;
    CScoreView* pView = GetHostScoreView();
    return pView && pView->GetScore() ? pView : nullptr;
}

CScPage* CImageSourceView::GetVisiblePage(CScoreView* pView) const
{
    if (!pView)
        return nullptr;
    // The image lines up with the score page read from it: with pages side by side, the first page the view
    // shows is often the one before it, and the image drawn there stood a page to the side of its music.
    if (CScPage* pRead = m_nScorePage >= 0 ? pView->GetScore()->GetPage(m_nScorePage) : nullptr)
        return pRead;
    return pView->GetScore()->GetPage(pView->GetFirstVisiblePageIndex());
}

CScPage* CImageSourceView::GetShownPage() const
{
    return GetVisiblePage(GetScoreView());
}

CMRect CImageSourceView::GetImageRect(CScScore* pScore, CScPage* pPage) const
{
    CMRect rect = pPage->GetAbsoluteRect();
    float s = 1.0f;
    if (CScScoreHeadSize* pSize = pScore->GetHeadSize(); pSize && pSize->GetPrintStaffSize() > 0)
        s = pSize->GetViewportStaffSizeMM() / pSize->GetPrintStaffSize();
    if (pPage->GetSemDpi() != 0 && pPage->GetSemZoom() != 0) {
        if (pPage->GetSemZoom() != -1)
            s = pPage->GetSemZoom();
        s = s * static_cast<float>(m_nResolution) / static_cast<float>(pPage->GetSemDpi());
    }
    const int nResolution = std::max(1, m_nResolution);
    const float fWidth = s * m_image.width() * 72.0f / nResolution * 4.0f;
    const float fHeight = s * m_image.height() * 72.0f / nResolution * 4.0f;
    rect.setRight(rect.left() + static_cast<int>(fWidth));
    rect.setBottom(rect.top() + static_cast<int>(fHeight));
    return rect;
}

int CImageSourceView::ClosedRoomAbove(CScPage* pPage, CScSystemStaff* pStaff)
{
    // Everything after a hidden staff on its page moved up by its room: the staves hidden before the given one,
    // in the order of the page's systems and their staves.
    int nRoom = 0;
    for (int s = 0; s < pPage->GetSystemCount(); ++s) {
        CScSystem* pSystem = pPage->GetSystemAt(s);
        for (int k = 0; pSystem && k < pSystem->GetSystemStaffCount(); ++k) {
            CScSystemStaff* pHidden = pSystem->GetSystemStaffAt(k);
            if (pHidden == pStaff)
                return nRoom;
            if (pHidden && !pHidden->IsVisible())
                nRoom += std::max(pHidden->GetClosedRoom(), 0);
        }
    }
    return 0;
}

CMRect CImageSourceView::GetStaffRect(CScSystemStaff* pStaff)
{
    CMRect rect = pStaff->GetAbsoluteRect();
    const int nStaff = pStaff->GetStaffHeightPt();
    rect.adjust(-2 * nStaff, -4 * nStaff, 2 * nStaff, 4 * nStaff);
    return rect;
}

CMPoint CImageSourceView::GetImageOffset(CScoreView* pView, CScPage* pPage) const
{
    if (m_image.isNull() || m_nResolution == 0 || !pView || !pPage)
        return CMPoint(0, 0);
    // A page whose recognised height differs from its own is drawn stretched about the score's origin; the
    // image keeps its own scale and is moved by the page position's share of the stretch.
    const CMSize recognised = pPage->GetRecognizedPageSize();
    const float fRecognised = recognised.height() < 1 ? pPage->GetHeight() : recognised.height();
    const float fRatio = fRecognised > 0 ? pPage->GetHeight() / fRecognised : 1.0f;
    const CMPoint position(pPage->GetBasePosX(), pPage->GetBasePosY());
    return CMPoint(static_cast<int>(position.x() * (fRatio - 1.0f)), static_cast<int>(position.y() * (fRatio - 1.0f)));
}

void CImageSourceView::MapLikeView(CMDC* pTarget, CScoreView* pView) const
{
    pTarget->CopyMapping(*pView->GetMDC());
    pTarget->SetZoom(m_dc.GetZoom() > 0 ? m_dc.GetZoom() : pView->GetMDC()->GetZoom());
    pTarget->SetViewportOrg(m_dc.GetViewportOrg());
}

void CImageSourceView::ScrollTo(QPoint position)
{
    m_dc.SetViewportOrg(-position.x(), -position.y());
    Refresh();
    if (!IsScoreShown()) {
        m_bPainted = false;
        update();
        return;
    }
    if (gMouseButtonHeld == 1 && IsLeftButtonPressed()) {
        RequestRender();
        update();
        return;
    }
    if (!SyncToPoint(m_ptLastSync)) {
        RequestRender();
        update();
    }
}

void CImageSourceView::Refresh()
{
    CScoreView* pView = GetScoreView();
    if (m_image.isNull() || m_nResolution == 0 || !GetVisiblePage(pView))
        return;
    RequestRender();
    update();
}

bool CImageSourceView::SyncToPoint(QPoint point)
{
    if (!IsScoreShown() || m_bRenderRequested || m_image.isNull() || m_nResolution == 0)
        return false;
    m_ptLastSync = CMPoint(point.x(), point.y());
    CScoreView* pView = GetScoreView();
    CScPage* pPage = GetVisiblePage(pView);
    if (!pPage)
        return false;
    CMDC* pViewDc = pView->GetMDC();
    CMPoint lp = pViewDc->DPtoLP(CMPoint(point.x(), point.y()));
    const CMRect pageRect = pPage->GetAbsoluteRect();
    const CMRect imageRect = GetImageRect(pView->GetScore(), pPage);
    if (!imageRect.contains(lp)) {
        m_pSyncedStaff = nullptr;
        return true;
    }
    lp -= pageRect.topLeft();
    const CMPoint viewportDelta = m_dc.GetViewportOrg() - pViewDc->GetViewportOrg();
    m_ptMarker = CMPoint(point.x(), point.y()) + viewportDelta;

    CMPoint local;
    CScBar* pBar = pPage->FindBarAtPoint(&lp, &local, false, false);
    CScSystemStaff* pStaff = pBar ? pBar->GetSuperSystemStaff() : nullptr;
    if (!pStaff)
        return false;
    // Staves hidden above the pointer closed up their room: on the scan, the place lies that much lower.
    const int nRoom = ClosedRoomAbove(pPage, pStaff);
    const CMPoint roomDp(0, pViewDc->LPtoDP(nRoom));
    m_ptMarker += roomDp;
    CMRect staffRect = GetStaffRect(pStaff);
    pViewDc->LPtoDP(&staffRect);
    staffRect.translate(viewportDelta + roomDp);
    staffRect = CMRect(staffRect.normalized());
    CMPoint dp = pViewDc->LPtoDP(lp + pageRect.topLeft()) + viewportDelta + roomDp;
    const QRect client = rect();

    const bool bHorizontal = m_pHost && m_pHost->IsSourceBesideScore();
    const bool bOutSideways = bHorizontal && (dp.x() + 2 < client.left() || dp.x() > client.right());
    const bool bSpans = staffRect.top() < client.top() && staffRect.bottom() > client.bottom();
    const bool bInside = staffRect.top() >= client.top() && staffRect.bottom() <= client.bottom();
    const bool bOutVertically = m_pHost && !bHorizontal && !bSpans && !bInside;
    if (bOutVertically) {
        const int nY = pViewDc->LPtoDP(pStaff->GetAbsoluteRect().top() + nRoom - 2 * pStaff->GetStaffHeightPt());
        int nNewY = client.height() / 2 - nY;
        if (client.height() > 20) {
            nNewY = std::min(nNewY, 10);
            const int nFloor = client.height() - pViewDc->LPtoDP(imageRect.height()) -
                               pViewDc->LPtoDP(pageRect.top()) - 10;
            nNewY = std::max(nNewY, nFloor);
        }
        QScrollBar* pHorizontal = pView->GetHorzScrollBar();
        const int nH = pHorizontal ? pHorizontal->value() : 0;
        m_dc.SetViewportOrg(pViewDc->GetViewportOrg().x() - nH, nNewY);
        m_ptMarker = CMPoint(point.x(), point.y()) - pViewDc->GetViewportOrg() + m_dc.GetViewportOrg() + roomDp;
    }
    if (!client.contains(m_ptMarker)) {
        m_ptMarker.setX(std::clamp(m_ptMarker.x(), client.left(), client.right()));
        m_ptMarker.setY(std::clamp(m_ptMarker.y(), client.top(), client.bottom()));
    }
    if (bOutVertically || bOutSideways) {
        if (bOutSideways)
            m_ptMarker = CMPoint(0, 0);
        m_pSyncedStaff = pStaff;
        RequestRender();
        update();
        return true;
    }
    update();
    return false;
}

void CImageSourceView::ResetScrollPosition()
{
    CScoreView* pView = GetHostScoreView();
    if (!pView)
        return;
    ScrollTo(QPoint(0, 0));
    pView->EnsureVisible(0, 0, 50, 50);
}

void CImageSourceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(QPen(kPaneFrame, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_image.isNull() || m_nResolution == 0)
        return;
    RenderPageImage();
    if (!m_cache.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_cache);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    DrawMarker(&painter);
    m_bPainted = true;
}

void CImageSourceView::RenderPageImage()
{
    // A pane that changed its size since the last rendering (the window laid out after a project opened) is
    // rendered again at its new size, not drawn from the smaller picture.
    if (m_cache.size() != size())
        m_cache = QImage();
    if (m_cache.isNull()) {
        m_cache = QImage(size(), QImage::Format_RGB32);
        m_bRenderRequested = true;
    }
    if (!m_bRenderRequested)
        return;
    m_cache.fill(kBackground);
    QPainter painter(&m_cache);
    CScoreView* pView = GetScoreView();
    CScPage* pPage = GetVisiblePage(pView);
    if (!pPage && !pView && (!m_pHost || ReadableProject())) {
        // No score page to line the image up with (pages listed and not read yet): the whole page is shown
        // on its own, fitted into the pane.
        RenderImageAlone(&painter);
        return;
    }
    if (!pPage)
        return; // only the background; the next paint tries again
    CMRect imageRect = GetImageRect(pView->GetScore(), pPage);
    imageRect.translate(GetImageOffset(pView, pPage));
    if (pPage->GetFirstSystemY() < CScPage::GetDefaultMargin10mm(false))
        imageRect.translate(0, CScPage::GetDefaultMargin10mm(false));
    CMDC mapping;
    MapLikeView(&mapping, pView);
    CMRect device = imageRect;
    mapping.LPtoDP(&device);
    // The score view stands right of the frame's vertical ruler: the image moves as far, so that it lines up
    // with the score page beside or below it.
    m_nRulerShift = GetRulerShift();
    device.translate(m_nRulerShift, 0);
    const QRect target = QRect(device).normalized();
    if (!target.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image.scaled(target.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        painter.setPen(QPen(kImageFrame, 1));
        painter.drawRect(target);
    }
    m_rectMarkerPage = CMRect(target);
    painter.setPen(QPen(kPaneFrame, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    m_bRenderRequested = false;
}

void CImageSourceView::RenderImageAlone(QPainter* pPainter)
{
    const int nMargin = 10;
    const QSize room = size() - QSize(2 * nMargin, 2 * nMargin);
    if (room.width() > 0 && room.height() > 0 && m_image.width() > 0 && m_image.height() > 0) {
        const QSize fitted = m_image.size().scaled(room, Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, nMargin), fitted);
        pPainter->setRenderHint(QPainter::SmoothPixmapTransform);
        pPainter->drawImage(target, m_image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pPainter->setPen(QPen(kImageFrame, 1));
        pPainter->drawRect(target);
        m_rectMarkerPage = CMRect(target);
    }
    pPainter->setPen(QPen(kPaneFrame, 1));
    pPainter->drawRect(rect().adjusted(0, 0, -1, -1));
    m_bRenderRequested = false;
}

void CImageSourceView::DrawMarker(QPainter* pPainter)
{
    if (!m_bPainted || !IsScoreShown() || m_image.isNull() || m_nResolution == 0)
        return;
    const CMPoint m(m_ptMarker.x() + 2 + m_nRulerShift, m_ptMarker.y());
    if (m.x() < 0 || m.y() < 0 || m_ptMarker == CMPoint(0, 0))
        return;
    const QRect page = m_rectMarkerPage;
    if (!page.contains(m))
        return;
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing);
    pPainter->setPen(QPen(kCrossHair, 3));
    // Guide lines on the marker's row and column, from the page's edges to just short of the point.
    const int nGap = 3;
    if (page.left() < m.x() - nGap)
        pPainter->drawLine(page.left(), m.y(), m.x() - nGap, m.y());
    if (m.x() + nGap < page.right())
        pPainter->drawLine(m.x() + nGap, m.y(), page.right(), m.y());
    if (page.top() < m.y() - nGap)
        pPainter->drawLine(m.x(), page.top(), m.x(), m.y() - nGap);
    if (m.y() + nGap < page.bottom())
        pPainter->drawLine(m.x(), m.y() + nGap, m.x(), page.bottom());
    pPainter->restore();
}

void CImageSourceView::mousePressEvent(QMouseEvent* pEvent)
{
    gMouseButtonHeld = 1;
    // Only the drag starts here: the marker and the last sync point belong to the score view's pointer, in
    // its pixels, and the next scroll notice synchronises to that point again.
    m_ptDragFrom = pEvent->pos();
}

void CImageSourceView::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (gMouseButtonHeld != 1)
        return;
    // Dragging the page moves the score view, whose scroll notices bring the pane along.
    CScoreView* pView = GetHostScoreView();
    if (!pView)
        return;
    const QPoint delta = pEvent->pos() - m_ptDragFrom;
    m_ptDragFrom = pEvent->pos();
    if (QScrollBar* pBar = pView->GetHorzScrollBar())
        pBar->setValue(pBar->value() - delta.x());
    if (QScrollBar* pBar = pView->GetVertScrollBar())
        pBar->setValue(pBar->value() - delta.y());
    // The page is held in the hand while it moves; the release gives the arrow back.
    if (!delta.isNull())
        SetBusyCursor(Qt::ClosedHandCursor);
}

void CImageSourceView::mouseReleaseEvent(QMouseEvent*)
{
    gMouseButtonHeld = 0;
    RestoreCursor();
}

void CImageSourceView::wheelEvent(QWheelEvent* pEvent)
{
    if (CFrameView* pFrame = m_pHost ? m_pHost->GetFrameView() : nullptr)
        QApplication::sendEvent(pFrame, pEvent);
}
