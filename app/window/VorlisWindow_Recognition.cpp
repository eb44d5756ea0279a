// The main window's side of a recognition run: from the pages in the file list to the recognised score in
// the editor frame.
//
// The worker builds into the scan project's score. While a run exists the GUI thread never reads that score:
// the frame lets go of it when the run starts (it may be the score shown, which new pages are appended to)
// and takes it back in cmd_ImageConverted, and the source pane and the page display skip it meanwhile.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "app/widgets/CImageSourceView.h"
#include "app/widgets/CInnerListWidget.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/window/CImgToScore.h"
#include "app/window/CScoreViewGUI.h"
#include "app/window/ImagePaneNotify.h"
#include "app/window/RecognitionOptionsQuestion.h"
#include "dialogs/mixer/CDlgOcrChangeInstrument.h"
#include "dialogs/recognition/CDlgOCRProgress.h"
#include "dialogs/recognition/CDlgOcrTextLanguage.h"
#include "dialogs/recognition/CDlgScanPreferences.h"
#include "dialogs/recognition/OcrRunDialogHost.h"
#include "dialogs/scan/Scanner.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/ui/InteractionHelpers.h"
#include "foundation/util/SettingsValue.h"
#include "recognition/diag/DiagLog.h"
#include "recognition/run/OcrRunProgress.h"
#include "recognition/services/OcrRunHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/structure/CScPage.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

namespace {

// The page the run's diagnostic log is named after, taken on the GUI thread before the worker starts.
QString gRunLogSource;

void ForwardViewNotification(unsigned nKind, void* pData)
{
    ImagePaneNotify(static_cast<int>(nKind), pData);
}

} // namespace

void VorlisWindow::RegisterOcrRunHost()
{
    m_pOcrRunHost = new OcrRunDialogHost(this);
    m_pOcrRunHost->SetReplaceFilePathHandler(
        [this](const QString& oldPath, const QString& newPath) { m_ui.listWidget->ChangeFilePath(oldPath, newPath); });
    m_pOcrRunHost->SetMessageHandler([this](const QString& text) { QMessageBox::warning(this, QString(), text); });
    OcrRunHost::Register(m_pOcrRunHost);
}

void VorlisWindow::InitScanWorkspace()
{
    // A new window's scan project is empty: nothing of it is recognised.
    g_nOcrStartPage = 0;
    CScoreView::SetViewNotifyCallback(&ForwardViewNotification);
    if (CScoreView* pView = GetFrameView()->GetScoreView())
        pView->setMouseTracking(true);

    m_pScanner = new Scanner(this);
    connect(m_pScanner, &Scanner::scanCompleted, this, &VorlisWindow::scanComplete);
    connect(m_pScanner, &Scanner::errorOccured, this, &VorlisWindow::scanError);
}

void VorlisWindow::EndScanWorkspace()
{
    WaitForRecognitionEnd();
    delete m_pOcrWorker;
    m_pOcrWorker = nullptr;
    CScoreView::SetViewNotifyCallback(nullptr);
    OcrRunHost::Unregister(m_pOcrRunHost);
    // The frame lets go of the project's score before the project deletes it.
    GetFrameView()->DeleteDocument();
    m_ocrMusic.DeleteScore();
}

CDlgOCRProgress* VorlisWindow::GetProgressDialog() const
{
    return m_pProgressDialog.data();
}

void VorlisWindow::StartRecognition(int nFiles)
{
    StopRecognitionAndWait();
    m_bInstrumentQuestion = false;
    // Pages listed before the run go into the project's score; a project whose pages are all unread has
    // none yet, and the run starts it.
    if (m_nGroupsBeforeRun > 0 && m_ocrMusic.GetScore())
        m_ocrMusic.SetScoreStarted(true);
    // Pages added to the listed pages of a project go into that project's file; only a run that starts a
    // document of its own leaves it without a name.
    if (m_nGroupsBeforeRun == 0)
        m_strProjectPath.clear();

    CFrameView* pFrame = GetFrameView();
    if (CScScore* pShown = pFrame->GetCurrentScore()) {
        if (CScScoreHeadSize* pSize = pShown->GetHeadSize()) {
            m_ocrMusic.SetUserPaperSize(CMSize(pSize->GetPrintPaperWidth(), pSize->GetPrintPaperHeight()));
            m_ocrMusic.SetUserPaperKind(pSize->GetPaperKind());
        }
        if (pShown == m_ocrMusic.GetScore()) {
            pFrame->DeleteDocument();
            m_bScoreDetachedForRun = true;
        }
    }
    m_nScorePagesBeforeRun = m_ocrMusic.GetScore() ? m_ocrMusic.GetScore()->GetPageCount() : 0;
    gRunLogSource = m_ui.listWidget->GetPieceCount() > 0 ? m_ui.listWidget->GetPiecePath(0) : m_strCurrentFile;

    m_pOcrWorker = new CImgToScore(this);
    connect(m_pOcrWorker, &QThread::finished, this, &VorlisWindow::cmd_ImageConverted, Qt::QueuedConnection);

    auto* pDialog = new CDlgOCRProgress(this);
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    pDialog->SetOneFile(nFiles == 1);
    pDialog->SetTotalFileCount(nFiles);
    pDialog->SetCurrentFileIndex(0);
    pDialog->UpdateCountingWord();
    m_pProgressDialog = pDialog;
    m_pOcrRunHost->SetDialog(pDialog);
    ClearOcrStopFlags();
    OcrRunProgress::Get()->ResetCounters();
    pDialog->ShowProgress();
    connect(pDialog, &CDlgOCRProgress::processCanceled, this, &VorlisWindow::cmd_ImageConvertCanceled);

    m_pOcrWorker->Start();
    setChanged();
}

void VorlisWindow::cmd_ImageConvert(CImgToScore* pWorker)
{
    DiagLogOpen(gRunLogSource);
    m_ocrMusic.RecognizeFiles(pWorker);
}

void VorlisWindow::WaitForRecognitionEnd()
{
    SetBusyCursor(3);
    if (m_pOcrWorker) {
        m_pOcrWorker->RequestStop();
        // The worker may wait on a question that this blocked thread could never show: it gets its stop
        // answer now, so the wait below ends.
        RequestOcrStopNow();
        m_pOcrWorker->wait();
    }
    RestoreCursor();
}

void VorlisWindow::StopRecognitionAndWait()
{
    if (!m_pOcrWorker)
        return;
    WaitForRecognitionEnd();
    // The run's end comes now, not with the queued finished(): the pages a source adds next must find the
    // file list and the score as the run left them.
    cmd_ImageConverted();
}

void VorlisWindow::cmd_ImageConvertCanceled()
{
    WaitForRecognitionEnd();
    if (m_pProgressDialog)
        m_pProgressDialog->reject();
}

void VorlisWindow::showWindowNoSpace()
{
    QMessageBox::warning(this, QCoreApplication::applicationName(),
                         tr("There is not enough space to insert the notes"), QMessageBox::Ok);
}

void VorlisWindow::cmd_notifyOCRChangeInstrument(std::vector<CScStaff*>* pStaves)
{
    if (!pStaves || pStaves->empty() || !m_bInstrumentQuestion)
        return;
    if (QMessageBox::question(this, QCoreApplication::applicationName(),
                              QCoreApplication::translate("VorlisScanClass",
                                                          "Some instruments were not found. Please choose instruments."),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The worker is blocked until this slot returns, so the dialog may change the parts it is building.
    CDlgOcrChangeInstrument dialog(this, pStaves);
    dialog.exec();
}

void VorlisWindow::cmd_ImageConverted()
{
    if (!m_pOcrWorker || !m_pOcrWorker->isFinished())
        return;
    RestoreCursor();
    const bool bStoppedNow = g_bOcrStopNow.load();
    const bool bStoppedAfterPage = g_bOcrStopAfterPage.load();
    CFrameView* pFrame = GetFrameView();
    CFilesList* pFiles = m_ui.listWidget;
    // From here on the score is the GUI's again.
    delete m_pOcrWorker;
    m_pOcrWorker = nullptr;
    CScScore* pScore = m_ocrMusic.GetScore();
    // Counted before the page clean-up: a page read without bars was read all the same.
    const bool bReadAPage = pScore && pScore->GetPageCount() > m_nScorePagesBeforeRun;

    closeAllDialogs(-1);
    ShowCloseButton(pFiles->count() > 0);
    if (bStoppedNow && !pScore) {
        // Stopped before the first page was read: the document stays as the run found it.
        KeepPagesUnread();
    } else if (pScore && pFiles->count() > 0 && pFrame) {
        TakeRecognisedScore();
        // The score goes when a stop left none of its pages.
        pScore = m_ocrMusic.GetScore();
    }
    m_bScoreDetachedForRun = false;

    // The dialog closes, then the user learns why the run ended (a stop, or the run's failure).
    m_pOcrRunHost->FinishRun();
    // Gone now, not at the next turn of the loop: its destructor's stop must not outlive the run.
    delete m_pProgressDialog.data();
    if (m_ocrMusic.IsExternalSource())
        m_ocrMusic.SetExternalSource(false);

    UpdateInstrumentBox();
    if (pFrame) {
        pFrame->OnCmd_ZoomOut();
        QApplication::processEvents();
        pFrame->OnCmd_ZoomOut();
        ShowViewZoom();
    }
    CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr;
    if (CScScore* pShown = pView ? pView->GetScore() : nullptr) {
        // The converter ends its run with the same clean-up: a page exported from here is its file.
        pShown->CleanUpRecognisedScore(pFiles->count() > 0 && m_ocrMusic.GetFilePath().isEmpty());
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        const bool bShared = ReadSettingsBool(settings, QStringLiteral("EnableSharedNotes"), true);
        m_ui.actionEnable_Shared_Notes->setChecked(bShared);
        pShown->SetSharedNoteMode(bShared);
    }
    if (pFiles->count() == 0) {
        closeAllDialogs(-1);
    } else {
        displayDialogs();
        ShowCloseButton(true);
        m_pShowOriginalAction->setVisible(true);
        // A run stopped before it read a page gave the assistant and the staff-name check nothing new to go
        // through.
        if (m_ocrMusic.GetFilePath().isEmpty() && pScore && bReadAPage) {
            if (CScScore* pShown = pView ? pView->GetScore() : nullptr) {
                // The recognition reads a chord symbol's name, never its diagram: the user's fretboard
                // library gives each one, as it does to a score opened without diagrams of its own.
                pShown->ApplyFretboardLibrary();
                DiagLogScoreDump(pShown, QStringLiteral("SCORE AFTER RECOGNITION"));
            }
            DiagLogClose();
            QSettings settings(gSettingsOrganization, gSettingsApplication);
            if (ReadSettingsBool(settings, QStringLiteral("ShowScanAssistant"), true))
                cmd_actionScanAssistant();
            else
                CheckDuplicateAbbreviations(true);
        }
    }
    if (pFiles->GetPieceCount() > 0 && !bStoppedNow && !bStoppedAfterPage && pFrame && pFrame->GetCurrentScore()) {
        // Answered, the tempo goes into bar 1; cancelled, nothing is inserted.
        pFrame->EnsureFirstTempo();
    }
    ClearOcrStopFlags();
    if (pFiles->count() > 0)
        m_ui.actionScore->setEnabled(CScoreViewGUI::IsVrcApp() != ApplicationMode::kNotation);
    UpdateTempoBox();
}

void VorlisWindow::TakeRecognisedScore()
{
    CFrameView* pFrame = GetFrameView();
    CFilesList* pFiles = m_ui.listWidget;
    CScScore* pScore = m_ocrMusic.GetScore();
    pFiles->ExpandAll();
    if ((m_bFreshDocument || m_bScoreDetachedForRun || !pFrame->GetCurrentScore()) && pScore->GetPageCount() > 0)
        pFrame->AttachDocument(pScore, false);
    else if (CScoreView* pView = pFrame->GetScoreView())
        pView->UpdatePageVisibility();
    connect(pScore, &CScScore::noSpaceForNotes, this, &VorlisWindow::showWindowNoSpace, Qt::UniqueConnection);
    m_ocrMusic.SetProjectOpen(true);
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->update();

    // Pages the run left without bars go. The listed pages after the score's last page were not read, the
    // run having been stopped before them: they stay in the project, and the next run starts with the
    // first of them.
    for (int i = 0; i < pScore->GetPageCount();) {
        CScPage* pPage = pScore->GetPage(i);
        if (pPage && (pPage->GetBarCount() == 0 || pPage->IsAuxiSystemUsed()) && i < pFiles->GetPieceCount())
            pFiles->RemovePiece(i);
        else
            ++i;
    }
    g_nOcrStartPage = GetReadPageCount();

    if (pScore->GetPageCount() == 0) {
        if (m_pProgressDialog)
            m_pProgressDialog->reject();
        if (pFiles->GetPieceCount() > 0) {
            // The pages read had no bars and a stop came before the others: those stay, as after a stop
            // before the first page.
            pFrame->DeleteDocument();
            m_ocrMusic.DeleteScore();
            m_ocrMusic.SetScoreStarted(false);
            KeepPagesUnread();
            return;
        }
        // Nothing was read into the score and no page is left to read.
        ResetScanWorkspace();
        pFiles->clear();
        return;
    }
    if (pFiles->count() > 0) {
        if (CFilesListItem* pLast = pFiles->GetItemWidget(pFiles->count() - 1))
            pLast->getInnerListWidget()->SelectRow(0, true, false);
    }
    m_ui.actionPlay->setEnabled(true);
    m_ui.actionRewind->setEnabled(true);
    m_ui.actionRecord->setEnabled(true);
    if (pFiles->GetPieceCount() != g_nOcrStartPage.load())
        pFiles->SelectPiece(g_nOcrStartPage.load(), true, false);
    on_actionNote_Window_triggered(true);
    m_ui.actionNote_Window->setChecked(true);
    PlaceOverlayBars(false);
    m_bFreshDocument = false;
}

void VorlisWindow::KeepPagesUnread()
{
    g_nOcrStartPage = 0;
    m_ui.listWidget->ExpandAll();
    m_ui.listWidget->SelectPiece(0, false, false);
}

void VorlisWindow::EnsureFirstTempoMark()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    CScPartList* pParts = pScore ? pScore->GetPartList() : nullptr;
    CScGuideBar* pColumn = pParts ? pParts->GetGuideBarAt(0) : nullptr;
    if (!pColumn)
        return;
    int nTempo = CScTempoMsg::kDefaultPlayValue;
    auto* pMark = qobject_cast<CScTempoMsg*>(pColumn->GetSubObjectOfKindAt(0, ScKind::kTempo));
    if (pMark && pMark->GetPlayValue() >= 20 && pMark->GetPlayValue() <= 350) {
        nTempo = pMark->GetPlayValue();
    } else if (pMark) {
        // A mark that cannot be played gets the default tempo: a second mark in the same bar would leave the
        // first one to the player.
        pMark->SetPlayValue(static_cast<short>(nTempo));
        pMark->SetTempoValueString(CMString(QString::number(nTempo)));
        setChanged();
    } else if (CScTempoMsg* pAdded = pColumn->AddTempoMsg(nullptr, nTempo, true)) {
        pAdded->SetPlayValue(static_cast<short>(nTempo));
        pAdded->SetFontName(CScTempoMsg::DefaultFontName());
        pAdded->SetFontSize(14);
        pAdded->SetTempoValueString(CMString(QString::number(nTempo)));
        pAdded->SetTempoValueFontName(CScTempoMsg::DefaultFontName());
        pAdded->SetTempoValueFontSize(14);
        pAdded->SetTempoValueFontStyle(0);
        setChanged();
    }
    m_pTempoField->setText(QString::number(nTempo));
}

void VorlisWindow::cmd_OcrLyricLanguage()
{
    AskRecognitionLanguages(this);
}

bool AskRecognitionLanguages(QWidget* pParent)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    if (!ReadSettingsBool(settings, QStringLiteral("ShowRecognitionLanguageDialog"), false))
        return true;
    CDlgOcrTextLanguage dialog(pParent);
    return dialog.exec() == QDialog::Accepted;
}

bool AskRecognitionOptions(QWidget* pParent)
{
    // Cancel or Escape on either dialog backs out, leaving the files, the pages and the project as they were.
    CDlgScanPreferences preferences(pParent);
    if (preferences.exec() != QDialog::Accepted)
        return false;
    return AskRecognitionLanguages(pParent);
}
