#include "app/window/VorlisWindow.h"

#include "app/widgets/CScrollAreaWithToolbar.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QTimer>

// The window's commands; most are filled in by the later parts of the program. The form's actions are wired
// to them from the start, so an action that is not built yet does nothing instead of missing its connection.
void VorlisWindow::OnCmd_actionAppend_Score() {}
void VorlisWindow::OnCmd_actionManage_Parts() {}
void VorlisWindow::cmd_ImportGraphicsFromScanner() {}
void VorlisWindow::OnCmd_actionInsert_Ossia() {}
void VorlisWindow::OnCmd_actionDelete_Ossia() {}
void VorlisWindow::on_actionScan_2_triggered() {}

void VorlisWindow::cmd_editChordSymbol()
{
    CFrameView* frame = GetFrameView();
    if (frame && frame->GetCurrentScore())
        frame->OnCmd_ChordSymbolEdit();
}

void VorlisWindow::cmd_actionZoomIn()
{
    GetFrameView()->OnCmd_ZoomIn();
    ShowViewZoom();
}

void VorlisWindow::cmd_actionZoomOut()
{
    GetFrameView()->OnCmd_ZoomOut();
    ShowViewZoom();
}

void VorlisWindow::setNewZoom(int nZoom)
{
    // The view refuses a zoom outside its range; the box then shows the zoom the view kept.
    if (CScoreView* pView = GetFrameView()->GetScoreView())
        pView->OnCmd_ChangeZoom(nZoom);
    ShowViewZoom();
}

void VorlisWindow::ShowViewZoom()
{
    if (CScoreView* pView = GetFrameView()->GetScoreView(); pView && pView->GetScore())
        m_ui.scrollArea->showZoom(pView->GetZoomPercent());
}

void VorlisWindow::onScoreChanged(CScScore* pScore)
{
    if (!pScore)
        return;
    m_ui.scrollArea->setPagesCount(pScore->GetPageCount());
    m_ui.scrollArea->setBarsCount(pScore->GetBarCount());
    connect(pScore, &CScScore::caretBarChanged, m_ui.scrollArea, &CScrollAreaWithToolbar::setBarNumber,
            Qt::UniqueConnection);
    connect(pScore, &CScScore::instrumentChanged, this, &VorlisWindow::InstrumentsChanged, Qt::UniqueConnection);
    // The tempo field follows the first tempo of whatever score the frame shows, however it came there (opened,
    // imported, recognised or replaced), and starts from the one it has.
    connect(pScore, &CScScore::firstTempoBarChanged, this, &VorlisWindow::cmd_firstTempoBarChanged,
            Qt::UniqueConnection);
    if (!IsRecognitionRunning())
        cmd_firstTempoBarChanged(GetScoreTempo());
    // A score to lose: from now on a backup is written every five minutes.
    if (!m_pAutoSaveTimer->isActive())
        m_pAutoSaveTimer->start();
}

void VorlisWindow::InstrumentsChanged()
{
    if (!ApplicationMode::IsNotationLayout())
        return;
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    CScScore* pScore = pView ? pView->GetScore() : GetFrameView()->GetCurrentScore();
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    if (!pParts)
        return;
    QStringList names;
    for (int i = 0; i < pParts->GetPartCount(); ++i) {
        if (CScPart* pPart = pParts->GetPartAt(i))
            names << QString(pPart->GetPartName());
    }
    m_ui.scrollArea->setInstrumentNames(names);
}

void VorlisWindow::onScoreViewChanged(CScoreView* pScoreView)
{
    UpdateWindowTitle();
    ChangeTitleIfWereChanges();
    // The panel's bar list and times are read from the score: a view change (a page turned, an edit
    // redrawn, another score shown) re-reads them, or binds the panel to the score now shown.
    if (m_pPlaybackDialog)
        BindPlaybackDialog(GetFrameView()->GetScoreDoc());
    if (!pScoreView)
        return;
    const int nFirst = pScoreView->GetFirstVisiblePageIndex();
    if (nFirst == -1)
        return;
    const int nLast = pScoreView->GetLastVisiblePageIndex();
    QList<int> pages{nFirst + 1};
    for (int nPage = nFirst + 2; nPage <= nLast + 1; ++nPage)
        pages << nPage;
    m_ui.scrollArea->selectPages(pages);
    m_ui.scrollArea->showZoom(pScoreView->GetZoomPercent());
    if (CScScore* pScore = pScoreView->GetScore())
        m_ui.scrollArea->setBarsCount(pScore->GetBarCount());
}

void VorlisWindow::setFitHeight()
{
    GetFrameView()->OnCmd_FitHeight();
    ShowViewZoom();
}

void VorlisWindow::setFitWidth()
{
    GetFrameView()->OnCmd_FitWidth();
    ShowViewZoom();
}

void VorlisWindow::ChangePageViewMode(int nMode)
{
    GetFrameView()->OnCmd_PageViewMode(QStringLiteral("VMD%1").arg(nMode));
    ShowViewZoom();
}

void VorlisWindow::setSinglePageVertically()
{
    ChangePageViewMode(0);
}

void VorlisWindow::setActualSzeSinglePageVertically()
{
    ChangePageViewMode(1);
}

void VorlisWindow::setTwoPagesVertically()
{
    ChangePageViewMode(2);
}

void VorlisWindow::setSpreadsHorisontally()
{
    ChangePageViewMode(3);
}

void VorlisWindow::setSpreadsVertically()
{
    ChangePageViewMode(4);
}

void VorlisWindow::setShowRulers()
{
    // The scan label stands over the score only in the scan layout; the rulers button hides it there too.
    if (!ApplicationMode::IsNotationLayout())
        m_ui.labelScan->setVisible(!m_ui.labelScan->isVisible());
    GetFrameView()->OnCmd_ShowHideRuler();
}

void VorlisWindow::setFullScreen()
{
    if (windowState() != Qt::WindowFullScreen) {
        // Leaving full screen returns to the state it was entered from: the program starts maximised, and
        // showNormal alone would leave a small window behind.
        m_bMaximisedBeforeFullScreen = isMaximized();
        showFullScreen();
        return;
    }
    LeaveFullScreen();
}

void VorlisWindow::LeaveFullScreen()
{
    if (m_bMaximisedBeforeFullScreen)
        showMaximized();
    else
        showNormal();
}

void VorlisWindow::cmd_actionFullScreen()
{
    setFullScreen();
}

void VorlisWindow::pageSelected(int nNumber)
{
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    if (!pView || !pView->GetScore())
        return;
    // The page list's entry of the page follows once the file list shows pages.
    pView->UpdateRulers();
    pView->ShowPage(nNumber - 1, false);
    pView->update();
}

void VorlisWindow::barNumberChanged(int nNumber)
{
    CScScore* pScore = GetFrameView()->GetCurrentScore();
    CScStaff* pStaff = pScore ? pScore->GetStaffAt(0) : nullptr;
    CScBar* pBar = pStaff ? pStaff->GetBarAt(nNumber - 1) : nullptr;
    if (!pBar)
        return;
    CScoreView* pView = CScoreView::GetWorkingScoreView();
    // The page of the caret before and after the move; a bar's number is its place in its staff.
    CScBar* pCaretBefore = pScore->GetSettedCaretBar();
    const int nPageBefore = pCaretBefore ? pScore->GetPageIndexOfBar(pCaretBefore->GetIndexInSuper()) : -1;
    pScore->SetCaretBar(pBar);
    if (!pView)
        return;
    const int nPage = pScore->GetPageIndexOfBar(nNumber - 1);
    // A bar on another page brings that page into sight. A bar of the caret's own page is scrolled into sight
    // too: the user may have scrolled that page out of view since the caret went there.
    if (nPage >= 0 && nPage != nPageBefore) {
        pView->UpdateRulers();
        pView->ShowPage(nPage, false);
    } else {
        pView->ShowCaretBar();
    }
    pView->update();
}
