// The main window's own events (wheel and gesture zoom, full screen, painting) and the small view commands:
// the select and hand tools and the splitters.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "dialogs/startscreen/CDlgStart.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QCoreApplication>
#include <QCursor>
#include <QListWidgetItem>
#include <QMenuBar>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

void VorlisWindow::wheelEvent(QWheelEvent* pEvent)
{
    // Only a zoom request is the window's: a bare wheel scrolls whatever lies under the pointer.
    if (!(pEvent->modifiers() & Qt::ControlModifier)) {
        pEvent->ignore();
        return;
    }
    if (pEvent->angleDelta().y() > 0)
        cmd_actionZoomIn();
    else
        cmd_actionZoomOut();
    pEvent->accept();
}

bool VorlisWindow::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::NativeGesture) {
        auto* pGesture = static_cast<QNativeGestureEvent*>(pEvent);
        if (pGesture->gestureType() == Qt::ZoomNativeGesture) {
            if (pGesture->value() > 0)
                cmd_actionZoomIn();
            else
                cmd_actionZoomOut();
        } else if (pGesture->gestureType() == Qt::SmartZoomNativeGesture) {
            for (int i = 0; i < 6; ++i) {
                if (pGesture->value() > 0)
                    cmd_actionZoomIn();
                else
                    cmd_actionZoomOut();
            }
        }
    }
    return QMainWindow::event(pEvent);
}

void VorlisWindow::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowStateChange) {
        UpdateFullScreenBars();
        if (m_pPropertiesWindow) {
            if (isMinimized()) {
                if (m_pPropertiesWindow->isVisible() && !m_pPropertiesWindow->isMinimized()) {
                    m_pPropertiesWindow->hide();
                    m_bPropertiesHiddenByMinimising = true;
                }
            } else if (m_bPropertiesHiddenByMinimising) {
                m_pPropertiesWindow->show();
                m_bPropertiesHiddenByMinimising = false;
            }
        }
    } else if (pEvent->type() == QEvent::PaletteChange) {
        UpdateToolBarIcons();
    }
    QMainWindow::changeEvent(pEvent);
}

void VorlisWindow::resizeEvent(QResizeEvent* pEvent)
{
    QMainWindow::resizeEvent(pEvent);
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    // The scanned page beside the score is drawn for the pane's size, which follows the window's, and the
    // page arrows stand at the middle of its height.
    RefreshSourceImageView();
    PlaceSourceArrows();
    if (CFilesList* pList = GetFilesList()) {
        const QList<int> panes = m_ui.splitter_main->sizes();
        if (!panes.isEmpty()) {
            for (int i = 0; i < pList->count(); ++i) {
                QListWidgetItem* pItem = pList->item(i);
                pItem->setSizeHint(QSize(panes.first() - 16, pItem->sizeHint().height()));
            }
        }
    }
    // The start panel centres itself over the score area on its own resize events, and the window's size
    // never changes the panel's: without this one it would stay where the window's first size put it.
    if (m_pStartScreen) {
        QResizeEvent panelEvent(m_pStartScreen->size(), m_pStartScreen->size());
        QCoreApplication::sendEvent(m_pStartScreen, &panelEvent);
    }
    // The page view mode fits the pages to the view's new size.
    if (ApplicationMode::IsNotationLayout()) {
        if (CScoreView* pView = pFrame->GetScoreView())
            pView->ApplyPageViewMode(true);
    }
}

void VorlisWindow::paintEvent(QPaintEvent* pEvent)
{
    (void)pEvent;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(43, 43, 43));
}

void VorlisWindow::UpdateFullScreenBars()
{
    const bool bFullScreen = windowState() == Qt::WindowFullScreen;
    // The score area's button shows the way back while the window fills the screen.
    m_ui.scrollArea->setFullScreenIcon(bFullScreen);
    if (bFullScreen) {
        if (ApplicationMode::IsNotationLayout()) {
            for (QWidget* pBar : std::initializer_list<QWidget*>{
                     m_ui.mainToolBar, m_ui.toolBar_1, m_ui.toolBar_2, m_ui.toolBar_3, m_ui.toolBar_Note,
                     m_ui.toolBar_NoteAttach1, m_ui.toolBar_NoteAttach2, m_ui.toolBar_Text, m_ui.toolBar_Clef,
                     m_ui.toolBar_Dynamic, m_ui.toolBar_MeasLine, m_ui.menuBar})
                pBar->hide();
        }
    } else if (ApplicationMode::IsNotationLayout()) {
        for (QWidget* pBar : std::initializer_list<QWidget*>{m_ui.mainToolBar, m_ui.toolBar_1, m_ui.toolBar_2,
                                                             m_ui.toolBar_3, m_ui.menuBar})
            pBar->show();
    } else {
        // The menu bar may have been hidden in full screen by the pointer leaving its strip, in either
        // layout; the menus' shortcuts only work while it is shown.
        m_ui.menuBar->show();
    }
    // The score area changed its size: the pages are fitted to it again.
    ReapplyPageViewMode();
}

void VorlisWindow::UpdateMenuBarAutoHide()
{
    if (m_nMenuBarHeight < 0) {
        m_nMenuBarHeight = m_ui.menuBar->height();
        m_menuBarMenus = m_ui.menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    }
    if (windowState() != Qt::WindowFullScreen)
        return;
    const bool bInBand = QCursor::pos().y() <= m_nMenuBarHeight;
    if (!bInBand && m_ui.menuBar->isVisible()) {
        const bool bMenuOpen = std::any_of(m_menuBarMenus.begin(), m_menuBarMenus.end(),
                                           [](QMenu* pMenu) { return pMenu && pMenu->isVisible(); });
        if (!bMenuOpen)
            m_ui.menuBar->hide();
    } else if (bInBand && !m_ui.menuBar->isVisible()) {
        m_ui.menuBar->show();
    }
}

bool VorlisWindow::IsAnyToolWindowVisible() const
{
    for (QWidget* pBar :
         {static_cast<QWidget*>(m_ui.toolBar_Note), static_cast<QWidget*>(m_ui.toolBar_Clef),
          static_cast<QWidget*>(m_ui.toolBar_NoteAttach1), static_cast<QWidget*>(m_ui.toolBar_NoteAttach2),
          static_cast<QWidget*>(m_ui.toolBar_Text), static_cast<QWidget*>(m_ui.toolBar_Dynamic),
          static_cast<QWidget*>(m_ui.toolBar_MeasLine)}) {
        if (!pBar->isHidden())
            return true;
    }
    return false;
}

namespace {
bool gbSelectMode = false;
}

bool VorlisWindow::IsSelectMode()
{
    return gbSelectMode;
}

void VorlisWindow::SetSelectMode(bool bOn)
{
    gbSelectMode = bOn;
}

void VorlisWindow::cmd_SelectOrEdit()
{
    gbSelectMode = !gbSelectMode;
    CFrameView* pFrame = GetFrameView();
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    // The select tool excludes the hand and the eraser.
    if (pView) {
        // Switched on, it is how a user leaves note input or a palette tool: the view's Escape ends the
        // placement and releases the tool's button, which would otherwise stay lit over a tool not at work.
        if (gbSelectMode) {
            pView->OnCmd_ESC();
        } else if (CScScore* pScore = pView->GetScore(); pScore && pScore->IsEditStatus()) {
            // Switched off it still ends the placement (below), and the tool's button goes out with it.
            ScEditorHost::Get()->ReleaseInputTools();
        }
        pFrame->SelectArrowTool();
        pView->unsetCursor();
        pView->SetMouseState(CScoreView::kMouseIdle);
        pView->SetViewStatus(CScoreView::kStatusEdit);
    }
    m_ui.actionEraser->setChecked(false);
    m_ui.actionDrag->setChecked(false);
}

void VorlisWindow::cmd_Drag()
{
    CFrameView* pFrame = GetFrameView();
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    if (!pView)
        return;
    const bool bOn = pView->GetMouseState() != CScoreView::kMouseHand;
    pFrame->SelectArrowTool();
    // The pointer shows the tool at once: the view's timer would show the hand only on its next turn.
    if (!bOn) {
        m_ui.actionDrag->setChecked(false);
        pView->SetMouseState(CScoreView::kMouseIdle);
        ScEditorHost::Get()->RestoreCursor();
        return;
    }
    if (m_ui.actionEraser->isChecked())
        m_ui.actionEraser->setChecked(false);
    m_ui.actionDrag->setChecked(true);
    pView->SetMouseState(CScoreView::kMouseHand);
    pView->UpdateHandFromModifiers();
}

void VorlisWindow::cmd_SplitterMain_Moved(int nPos, int nIndex)
{
    if (CFilesList* pList = GetFilesList()) {
        for (int i = 0; i < pList->count(); ++i) {
            QListWidgetItem* pItem = pList->item(i);
            pItem->setSizeHint(QSize(nPos - 16, pItem->sizeHint().height()));
        }
    }
    cmd_SplitterScoreview_Moved(nPos, nIndex);
}

void VorlisWindow::cmd_SplitterScoreview_Moved(int, int)
{
    PlaceSourceArrows();
    RefreshSourceImageView();
}

// The systems of the page the view shows and the vertical scroll bar, for the one-system scrolls.
static CScPage* ShownPage(CFrameView* pFrame, QScrollBar** ppBar, int* pZoom)
{
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    *ppBar = pFrame ? pFrame->GetVerticalScrollBar() : nullptr;
    *pZoom = pView ? pView->GetZoomPercent() : 100;
    return pScore && *ppBar ? pScore->GetPage(pView->GetCurrentPage()) : nullptr;
}

void VorlisWindow::cmd_UpAction()
{
    QScrollBar* pBar = nullptr;
    int nZoom = 100;
    CScPage* pPage = ShownPage(GetFrameView(), &pBar, &nZoom);
    if (!pPage)
        return;
    const int nValue = pBar->value();
    // The nearest system above the top of the view; none: the top of the page.
    int nTarget = 0;
    for (int s = pPage->GetSystemCount() - 1; s >= 0; --s) {
        CScSystem* pSystem = pPage->GetSystemAt(s);
        const int nAbove = pSystem ? nValue - ((pSystem->GetPosY() - 100) / 4) * nZoom / 100 : 0;
        if (nAbove > 0) {
            nTarget = nValue - nAbove;
            break;
        }
    }
    pBar->setValue(nTarget);
}

void VorlisWindow::cmd_DownAction()
{
    QScrollBar* pBar = nullptr;
    int nZoom = 100;
    CScPage* pPage = ShownPage(GetFrameView(), &pBar, &nZoom);
    if (!pPage)
        return;
    const int nValue = pBar->value();
    const int nBottom = m_ui.scrollArea->viewport()->height() + nValue;
    // The first system whose bottom lies below the view; past the last one, the end of the page.
    int nStep = 0;
    for (int s = 0; s < pPage->GetSystemCount(); ++s) {
        CScSystem* pSystem = pPage->GetSystemAt(s);
        if (!pSystem)
            continue;
        const int nSystemBottom =
            ((pSystem->GetPosY() + pSystem->GetLastVisibleStaffY()) / 4) * nZoom / 100 + 150;
        if (nSystemBottom != nBottom && nSystemBottom >= nBottom) {
            nStep = nSystemBottom - nBottom;
            break;
        }
    }
    if (nStep <= 0)
        nStep = (pPage->GetHeight() / 4) * nZoom / 100 - nBottom + 60;
    pBar->setValue(nValue + nStep + 30);
}
