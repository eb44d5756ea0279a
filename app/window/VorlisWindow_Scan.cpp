// The scan workspace of the main window: the file list, the source pane and the score shown beside them.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CImageSourceView.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/window/CScoreViewGUI.h"
#include "dialogs/systems/CDlgSystemManager.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QSplitter>

void VorlisWindow::UpdateScanPanes(bool bShow)
{
    const int nMode = CScoreViewGUI::IsVrcApp();
    if (!bShow) {
        for (QWidget* pWidget : {static_cast<QWidget*>(m_ui.listWidget), static_cast<QWidget*>(m_ui.widget_source),
                                 static_cast<QWidget*>(m_ui.labelOriginal), static_cast<QWidget*>(m_ui.labelScan)})
            pWidget->hide();
        m_ui.scrollArea->showToolbar(false);
        m_ui.scrollArea->showScrollBars(false);
        m_ui.actionScore->setEnabled(false);
        m_ui.pushButton_MoveUp->hide();
        m_ui.pushButton_MoveDown->hide();
        return;
    }
    if (nMode == ApplicationMode::kScan) {
        ShowScanPane(true);
        m_ui.scrollArea->showToolbar(false);
        m_ui.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_ui.scrollArea->showScrollBars(true);
        m_ui.actionScore->setEnabled(true);
        const bool bVertical = m_ui.splitter_scoreview->orientation() == Qt::Vertical;
        m_ui.pushButton_MoveUp->setVisible(bVertical);
        m_ui.pushButton_MoveDown->setVisible(bVertical);
        return;
    }
    m_ui.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ui.scrollArea->showToolbar(true);
    m_ui.scrollArea->showScrollBars(true);
    m_ui.actionScore->setEnabled(nMode != ApplicationMode::kNotation);
}

void VorlisWindow::RefreshScanPanes()
{
    UpdateScanPanes(false);
    UpdateScanPanes(true);
}

void VorlisWindow::ShowSourcePage(int nIndex, const QString& path, int nResolution, bool bShowScorePage, bool bQuiet)
{
    CImageSourceView* pPane = GetImageSourceView();
    if (path.isEmpty()) {
        pPane->ClearImage(true);
        pPane->update();
        return;
    }
    const OCRPageRecord* pShown = m_ocrMusic.GetPageAt(nIndex);
    pPane->SetImage(CMString(path), nResolution, pShown ? pShown->m_nPageId : -1);
    CScoreView* pView = GetFrameView()->GetScoreView();
    if (bShowScorePage && pView && !IsRecognitionRunning()) {
        if (OCRPageRecord* pRecord = m_ocrMusic.GetPageAt(nIndex)) {
            const int nScorePage = pRecord->m_nPageId;
            pView->ShowPage(nScorePage, bQuiet);
            if (CScScore* pScore = pView->GetScore()) {
                if (CScPage* pPage = pScore->GetPage(nScorePage)) {
                    pScore->SetCurrentPage(pPage);
                    // The caret goes to the page picked, so that what is typed next lands there and not on
                    // the page left; a caret already on that page stays where the user put it.
                    CScBar* pCaret = pScore->GetCurrentBar(true);
                    if (!pCaret || pCaret->GetSuperObjectOfKind(ScKind::kPage) != pPage) {
                        CScSystem* pSystem = pPage->GetSystemAt(0);
                        CScSystemStaff* pStaff = pSystem ? pSystem->GetFirstVisibleSystemStaff() : nullptr;
                        if (CScBar* pBar = pStaff ? pStaff->GetFirstBar() : nullptr)
                            pScore->SetCaretBarAndTime(pBar, 0);
                    }
                }
            }
        }
    }
    if (pView) {
        pView->update();
        if (!IsRecognitionRunning() && pView->GetScore())
            pView->RedrawView(CMRect(0, 0, pView->width(), pView->height()), true);
    }
    PlaceOverlayBars(false);
    CScoreView* pWorking = CScoreView::GetWorkingScoreView();
    CScScore* pWorkingScore = pWorking && !IsRecognitionRunning() ? pWorking->GetScore() : nullptr;
    if (CScScoreHeadView* pHeadView = pWorkingScore ? pWorkingScore->GetHeadView() : nullptr)
        CheckBarNumberAction(pHeadView->IsViewFlag0());
}

void VorlisWindow::PlaceOverlayBars(bool bWide)
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    const bool bVertical = m_ui.splitter_scoreview->orientation() == Qt::Vertical;
    if (!pScore || !pScore->GetPage(0) || m_ui.listWidget->count() == 0)
        return;
    if (!bVertical) {
        for (QWidget* pBar : m_apSeparatorBars)
            pBar->setGeometry(0, 0, 0, 0);
        return;
    }
    const int nWidth = bWide ? m_ui.scrollArea->width() + m_ui.widget_source->width() - 4 : m_ui.scrollArea->width() - 4;
    bool bPalette = false;
    for (QToolBar* pBar : {m_ui.toolBar_Note, m_ui.toolBar_NoteAttach1, m_ui.toolBar_NoteAttach2, m_ui.toolBar_Dynamic,
                           m_ui.toolBar_MeasLine, m_ui.toolBar_Text, m_ui.toolBar_Clef})
        bPalette = bPalette || pBar->isVisible();
    const int d = bPalette ? 0 : 20;
    const int h = m_ui.widget_source->height();
    m_apSeparatorBars[0]->setGeometry(2, 2, nWidth, 30);
    m_apSeparatorBars[1]->setGeometry(2, h + d - 32, nWidth, 30);
    m_apSeparatorBars[2]->setGeometry(1, 0, nWidth + 3, 30);
    m_apSeparatorBars[3]->setGeometry(1, h + d - 30, nWidth + 3, 30);
}

void VorlisWindow::UpdateInstrumentBox()
{
    QStringList names;
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    if (!pView)
        pView = GetFrameView()->GetScoreView();
    CScScore* pScore = pView && !IsRecognitionRunning() ? pView->GetScore() : nullptr;
    if (CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr) {
        for (int i = 0; i < pParts->GetPartCount(); ++i) {
            if (CScPart* pPart = pParts->GetPartAt(i))
                names << QString(pPart->GetPartName());
        }
    }
    m_ui.scrollArea->setInstrumentNames(names);
}

void VorlisWindow::ReplaceScore(CScObject* pBook, CScObject* pScoreObject)
{
    auto* pScore = qobject_cast<CScScore*>(pScoreObject);
    CFrameView* pFrame = GetFrameView();
    if (!pBook || !pScore || !pFrame || !pFrame->GetScoreDoc())
        return;
    if (auto* pList = qobject_cast<CScObjectList*>(pBook)) {
        pList->RemoveSubObject(pScore, false);
        pList->InsertSubObjectAt(0, pScore);
    }
    // The frame's document is made anew around the score: its view binds the score's drawing settings.
    const bool bOwnedByProject = m_ocrMusic.GetScore() != nullptr;
    pFrame->AttachDocument(pScore, false);
    if (bOwnedByProject)
        m_ocrMusic.SetScore(pScore, false);
    // The systems may have changed: the numbers follow the new system starts.
    pScore->UpdateBarNumberMsgs();
    CScoreView* pView = pFrame->GetScoreView();
    if (pView) {
        pView->RefreshScoreViews(false);
        pView->ArrangePages();
    }
    // As when a score is opened: fonts the system cannot draw give way to the score's, texts emptied in the
    // editor go, and every staff has a name object (an empty second name goes), so the names the system
    // editor moved between staves are drawn as the head view says.
    pScore->FillMissingGlobalFonts();
    pScore->RepairTextFonts();
    pScore->RemoveEmptyTexts();
    pScore->FixRecognisedStaffNames();
    if (pView)
        pView->RefreshScoreViews(false);
    // The manager reads the score that now stands in the old one's place.
    if (m_pSystemManager)
        m_pSystemManager->On_Reinit();
}

void VorlisWindow::RemoveScanPage(int nIndex)
{
    OCRPageRecord* pRecord = m_ocrMusic.GetPageAt(nIndex);
    if (!pRecord)
        return;
    setChanged();
    CScScore* pScore = m_ocrMusic.GetScore();
    // A record's id is the index of the score page made from it; a page not recognised yet has none. The ids
    // of the records above it move down with the score's pages.
    if (pScore && !IsRecognitionRunning() && pRecord->m_nPageId < pScore->GetPageCount()) {
        if (CScPage* pPage = pScore->GetPage(pRecord->m_nPageId)) {
            if (CScSelect* pSelect = pScore->GetSelect())
                pSelect->RemovePageItems(pPage, false);
            // An editor left open would later write what was typed into an object of the deleted page; an
            // open editor does not say which page its object is on, so any open one is closed.
            CScEdit* pEdit = pScore->GetEdit();
            const bool bCurrent = pScore->GetCurrentPage(false) == pPage;
            if (pEdit && (bCurrent || pEdit->GetActiveEditWidget() || pEdit->GetLyricCtrl()))
                pEdit->EndEdit(false);
            if (bCurrent)
                pScore->SetCaretBar(nullptr);
            pScore->GetPageList()->RemoveSubObject(pPage, true);
        }
    }
    m_ocrMusic.RemovePage(nIndex);
    if (nIndex < g_nOcrStartPage.load())
        g_nOcrStartPage = g_nOcrStartPage.load() - 1;
    if (CScoreView* pView = GetFrameView()->GetScoreView(); pView && !IsRecognitionRunning())
        pView->UpdatePageVisibility();
}

void VorlisWindow::CloseScanDocument()
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame)
        return;
    pFrame->DeleteDocument();
    // The frame shows the scan project's score without owning it.
    m_ocrMusic.DeleteScore();
    ResetScanProject(pFrame);
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->SetPageViewMode(1, false);
    GetImageSourceView()->ClearImage(true);
    m_ui.actionPlay->setEnabled(false);
    m_ui.actionRewind->setEnabled(false);
    m_ui.actionRecord->setEnabled(false);
    RefreshSourceImageView();
    setChanged();
}

void VorlisWindow::ResetScanWorkspace()
{
    m_bFreshDocument = true;
    CloseScanDocument();
    on_actionClef_Window_triggered(false);
    on_actionNote_Window_triggered(false);
    on_actionNote_Attach_Window_triggered(false);
    on_actionDynamic_Window_triggered(false);
    on_actionMeasLine_Window_triggered(false);
    on_actionText_Window_triggered(false);
    SyncPaletteSwitches();
}

void VorlisWindow::ClearDocument()
{
    ResetScanWorkspace();
    m_ui.listWidget->clear();
    // A tool pressed for the closed score would still read as pressed over the next one.
    ReleaseCheckedToolActions();
    m_strProjectPath.clear();
    // The closed project's tempo and feel stayed in the tool bar and read as the empty window's own.
    ResetTempoControls();
    setChanged();
    g_nOcrStartPage = 0;
    m_nGroupsBeforeRun = 0;
    UpdateWindowTitle();
}
