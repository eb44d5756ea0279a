// The tool windows beside the score (property window, mixer, playback panel, original-image viewer) and the
// dialogs the window opens for one command (page size, go to bar or page). Three tool windows keep their
// visibility in a checkable action and in the settings store, so that they reopen at the next start; a window
// the program closes reports the result -1, which changes neither.
#include "app/window/VorlisWindow.h"

#include "app/window/EditCommandHelpers.h"

#include "app/widgets/CCustomComboBox.h"
#include "dialogs/assistant/CDlgScanAssistant.h"
#include "dialogs/bars/CDlgChangeTime.h"
#include "dialogs/bars/CDlgSeperateNotes.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/prefs/CDlgEditShortcuts.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "dialogs/recognition/CDlgImageViewer.h"
#include "dialogs/recognition/CDlgPaperSetup.h"
#include "dialogs/symbols/CDlgOcrTimeSign.h"
#include "dialogs/symbols/CDlgStaffConnect.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace {

void WriteSetting(const char* pszKey, const QVariant& value)
{
    QSettings(QLatin1String(gSettingsOrganization), QLatin1String(gSettingsApplication))
        .setValue(QLatin1String(pszKey), value);
}

QStringList FeelNames(const QComboBox* pBox)
{
    QStringList names;
    for (int i = 0; pBox && i < pBox->count(); ++i)
        names << pBox->itemText(i);
    return names;
}

} // namespace

// ---- Closing a tool window from the program --------------------------------------------------------------

template <class Dialog>
void VorlisWindow::_deleteDialog(QPointer<Dialog>& pDialog, int nRes)
{
    if (!pDialog)
        return;
    // done() hides the window and reports the code; closing a hidden dialog reports nothing more, so the
    // finished report sees the program's code and not the close box's.
    pDialog->done(nRes);
    pDialog->close();
    pDialog->deleteLater();
    pDialog = nullptr;
}

void VorlisWindow::_deleteDialog(std::unique_ptr<CDlgMixer>& pMixer, int nRes)
{
    if (!pMixer)
        return;
    pMixer->done(nRes);
    pMixer->close();
    pMixer.reset();
}

void VorlisWindow::closeAllDialogs(int nRes)
{
    _deleteDialog(m_pPropertiesWindow, nRes);
    _deleteDialog(m_pMixer, nRes);
    _deleteDialog(m_pPlaybackDialog, nRes);
    _deleteDialog(m_pImageViewer, nRes);
    _deleteDialog(m_pScanAssistant, nRes);
}

void VorlisWindow::ClosePlaybackDialog(int nRes)
{
    _deleteDialog(m_pPlaybackDialog, nRes);
}

void VorlisWindow::closeAllDialogs()
{
    closeAllDialogs(-1);
}

void VorlisWindow::PlaceAtBottomLeft(QWidget* pPanel, QWidget* pOther)
{
    // Left alone, every panel opens at the centre of the window, over the score and over the others; the
    // property window, the assistant and the help window keep the right-hand side. The mixer and the playback
    // panel stand side by side: the one opened second right of the other.
    const QRect main = geometry();
    const QRect own = pPanel->frameGeometry();
    const int nMargin = 20;
    int nLeft = main.left() + nMargin;
    if (pOther && pOther->isVisible())
        nLeft = std::max(nLeft, pOther->frameGeometry().right() + 1 + nMargin / 2);
    pPanel->move(nLeft, std::max(main.top(), main.bottom() - own.height() - nMargin));
}

void VorlisWindow::displayDialogs()
{
    if (m_ui.actionProperties_menu->isChecked())
        cmd_actionPropertiesMenu();
    if (m_ui.actionPlayback->isChecked())
        cmd_actionPlayback();
    if (m_ui.actionMixer_4->isChecked())
        cmd_Mixer();
}

// ---- Property window ---------------------------------------------------------------------------------------

CPropertyFloatWindow* VorlisWindow::GetPropertyWindow()
{
    VorlisWindow* pWindow = GetMainWindow();
    return pWindow ? pWindow->m_pPropertiesWindow.data() : nullptr;
}

void VorlisWindow::cmd_actionPropertiesMenu()
{
    const bool bChecked = m_ui.actionProperties_menu->isChecked();
    WriteSetting("ShowPropertiesDialog", bChecked);
    CFrameView* pFrame = GetFrameView();
    // The window belongs to a score with pages; without one the action only remembers the wish.
    if (pFrame && pFrame->GetPageCount() > 0) {
        if (m_pPropertiesWindow) {
            if (bChecked) {
                m_pPropertiesWindow->show();
                m_pPropertiesWindow->activateWindow();
                m_pPropertiesWindow->raise();
                m_pPropertiesWindow->setFocus();
            } else {
                m_pPropertiesWindow->hide();
            }
        } else {
            auto* pWindow = new CPropertyFloatWindow(this);
            m_pPropertiesWindow = pWindow;
            pWindow->setModal(false);
            pWindow->setFixedWidth(275);
            connect(pWindow, &QDialog::finished, this, &VorlisWindow::onPropertyDialogFinished);
            pWindow->setStyleSheet(GetStyleSheet());
            pWindow->show();
            pWindow->activateWindow();
            pWindow->raise();
            pWindow->setFocus();
            const QScreen* pScreen = QGuiApplication::primaryScreen();
            const int nScreenWidth = pScreen ? pScreen->geometry().width() : 0;
            const int w = pWindow->width();
            const int h = pWindow->height();
            pWindow->move(nScreenWidth - w - w / 2, geometry().center().y() - h / 2);
        }
    }
    if (m_pPropertiesWindow && m_pPropertiesWindow->isVisible() && isMinimized()) {
        m_bPropertiesHiddenByMinimising = false;
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
}

void VorlisWindow::onPropertyDialogFinished(int nRes)
{
    if (nRes == -1)
        return;
    m_ui.actionProperties_menu->setChecked(false);
    WriteSetting("ShowPropertiesDialog", false);
}

// ---- Mixer ----------------------------------------------------------------------------------------------------

void VorlisWindow::cmd_Mixer()
{
    WriteSetting("ShowMixerDialog", 1);
    m_ui.actionMixer_4->setChecked(true);
    if (m_pMixer) {
        m_pMixer->FillTracks();
        m_pMixer->show();
        return;
    }
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = pFrame ? pFrame->GetCurrentScore() : nullptr;
    if (!pScore)
        return;
    m_pMixer = std::make_unique<CDlgMixer>(pScore, this);
    CDlgMixer* pMixer = m_pMixer.get();
    pMixer->show();
    PlaceAtBottomLeft(pMixer, m_pPlaybackDialog);
    connect(pFrame, &CFrameView::scoreChanged, pMixer, &CDlgMixer::onScoreChanged);
    connect(pMixer, &CDlgMixer::mixerVolumeChanged, pFrame, &CFrameView::OnMixerVolumeChange);
    connect(pMixer, &CDlgMixer::mixerInstrumentChanged, pFrame, &CFrameView::OnMixerInstrumentChange);
    connect(pMixer, &CDlgMixer::mixerPanChanged, pFrame, &CFrameView::OnMixerPanChange);
    connect(pMixer, &CDlgMixer::mixerTransposeChanged, pFrame, &CFrameView::OnMixerTransposeChange);
    connect(pMixer, &QDialog::finished, this, &VorlisWindow::onMixerScreenFinished);
}

void VorlisWindow::cmd_actionMixer()
{
    if (m_ui.actionMixer_4->isChecked()) {
        cmd_Mixer();
        return;
    }
    // Unchecked, the mixer only goes out of sight: checking again shows the same window.
    if (m_pMixer) {
        WriteSetting("ShowMixerDialog", false);
        m_pMixer->hide();
    }
}

void VorlisWindow::onMixerScreenFinished(int nRes)
{
    if (nRes == -1)
        return;
    m_ui.actionMixer_4->setChecked(false);
    WriteSetting("ShowMixerDialog", false);
}

void VorlisWindow::UpdateMixerDialog()
{
    if (m_pMixer)
        m_pMixer->FillTracks();
}

// ---- Playback panel -----------------------------------------------------------------------------------------

CDlgPlayback* VorlisWindow::GetPlaybackDialog() const
{
    return m_pPlaybackDialog;
}

void VorlisWindow::cmd_actionPlayback()
{
    const bool bChecked = m_ui.actionPlayback->isChecked();
    WriteSetting("ShowPlaybackDialog", bChecked);
    CFrameView* pFrame = GetFrameView();
    CScoreDoc* pDoc = pFrame ? pFrame->GetScoreDoc() : nullptr;
    if (m_pPlaybackDialog) {
        m_pPlaybackDialog->setVisible(bChecked);
        // Shown again, it reads the score as it is now.
        if (bChecked)
            BindPlaybackDialog(pDoc);
        m_pPlaybackDialog->SetFeelIndex(m_pFeelBox->currentIndex());
        return;
    }
    auto* pDialog = new CDlgPlayback(FeelNames(m_pFeelBox), this);
    m_pPlaybackDialog = pDialog;
    connect(pDialog, &QDialog::finished, this, &VorlisWindow::onPlaybackDialogFinished);
    // A feel picked in the panel is the window's feel box choice, with all that choosing it there does.
    connect(pDialog, &CDlgPlayback::feelChosen, this, &VorlisWindow::SetFeelBoxIndex);
    pDialog->show();
    PlaceAtBottomLeft(pDialog, m_pMixer.get());
    BindPlaybackDialog(pDoc);
    pDialog->SetFeelIndex(m_pFeelBox->currentIndex());
}

void VorlisWindow::BindPlaybackDialog(CScoreDoc* pDoc)
{
    CDlgPlayback* pDialog = m_pPlaybackDialog;
    if (!pDialog || !pDoc)
        return;
    if (pDialog->GetDocument() == pDoc && pDialog->GetScore() == pDoc->GetCurrentScore()) {
        pDialog->RefreshPanel(false);
        return;
    }
    if (CScScore* pOld = pDialog->GetScore())
        disconnect(pOld, nullptr, pDialog, nullptr);
    pDialog->SetDocument(pDoc);
    if (CScScore* pScore = pDialog->GetScore()) {
        connect(pScore, &CScScore::caretBarChanged, pDialog, &CDlgPlayback::OnCmd_SetBarNumber);
        connect(pScore, &CScScore::firstTempoBarChanged, pDialog, &CDlgPlayback::OnCmd_ChangeFirstTempo);
    }
}

void VorlisWindow::onPlaybackDialogFinished(int nRes)
{
    if (nRes == -1)
        return;
    m_ui.actionPlayback->setChecked(false);
    WriteSetting("ShowPlaybackDialog", false);
}

// ---- Original-image viewer ---------------------------------------------------------------------------------

CDlgImageViewer* VorlisWindow::GetImageViewer() const
{
    return m_pImageViewer;
}

void VorlisWindow::cmd_Show_Original()
{
    if (!ApplicationMode::IsNotationLayout()) {
        on_actionScore_triggered();
        return;
    }
    QStringList paths;
    for (int i = 0; i < m_ocrMusic.GetPageCount(); ++i) {
        if (const OCRPageRecord* pPage = m_ocrMusic.GetPageAt(i))
            paths << QString(pPage->m_strImagePath);
    }
    if (m_pImageViewer) {
        if (m_pImageViewer->isVisible()) {
            m_pImageViewer->hide();
        } else {
            m_pImageViewer->SetImageFiles(paths);
            m_pImageViewer->show();
        }
        return;
    }
    m_pImageViewer = new CDlgImageViewer(this);
    m_pImageViewer->SetImageFiles(paths);
    m_pImageViewer->show();
}

// ---- Go to bar or page -----------------------------------------------------------------------------------

void VorlisWindow::cmd_actionJumpMeas()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->JumpToBar();
}

void VorlisWindow::cmd_actionJumpPage()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->JumpToPage();
}

// ---- Shortcut editor --------------------------------------------------------------------------------------

void VorlisWindow::cmd_EditShortcuts()
{
    QList<QAction*> actions;
    GetShortcutActions(actions);
    m_bEditingShortcuts = true;
    CDlgEditShortcuts dialog(&actions, &m_shortcuts, this);
    dialog.exec();
    m_bEditingShortcuts = false;
}

// ---- Pages -------------------------------------------------------------------------------------------------
// The frame runs the page dialogs on its current score and refreshes the view when one is accepted.

void VorlisWindow::cmd_InsertPage()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->InsertPage();
}

void VorlisWindow::cmd_DeletePage()
{
    if (CFrameView* pFrame = GetFrameView())
        pFrame->DeletePage();
}

// The score's own operation, one undo step; the project's changed mark comes with it. The mixer lists the new
// staff.
void VorlisWindow::cmd_SeperateNote()
{
    CFrameView* pFrame = GetFrameView();
    CDlgSeperateNotes dialog(this);
    dialog.Init(pFrame ? pFrame->GetCurrentScore() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    UpdateMixerDialog();
    if (CScoreView* pView = pFrame ? pFrame->GetScoreView() : nullptr)
        pView->RefreshScoreViews(false);
}

// ---- Time signature -------------------------------------------------------------------------------------

QDialog* VorlisWindow::GetChangeTimeDialog() const
{
    return m_pChangeTimeDialog;
}

void VorlisWindow::OnCmd_actionChangeTimeSign()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = editcommands::ScoreWithEditEnded(pFrame);
    if (!pScore)
        return;
    CScBar* pBar = pScore->GetCurrentBar(false);
    if (!pBar) {
        // Without a caret the meter starts at the first bar.
        CScStaff* pStaff = pScore->GetStaffAt(0);
        if (CScBar* pFirst = pStaff ? pStaff->GetBarAt(0) : nullptr)
            pScore->SetCaretBar(pFirst);
        pBar = pScore->GetCurrentBar(false);
    }
    if (!pBar)
        return;
    if (m_pChangeTimeDialog) {
        m_pChangeTimeDialog->raise();
        m_pChangeTimeDialog->activateWindow();
        return;
    }
    auto* pTimeSign = qobject_cast<CScTimeSignMsg*>(pBar->GetTimeSign());
    if (!pTimeSign)
        return;
    QDialog* pDialog = nullptr;
    if (ApplicationMode::IsNotationLayout()) {
        auto* pChange = new CDlgChangeTime(this, pFrame);
        pChange->SetTimeSign(pTimeSign);
        pDialog = pChange;
    } else {
        auto* pOcr = new CDlgOcrTimeSign(this, pFrame);
        pOcr->SetTimeSign(pTimeSign);
        pDialog = pOcr;
    }
    m_pChangeTimeDialog = pDialog;
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(pDialog, &QDialog::accepted, this, [pFrame] {
        if (CScoreView* pView = pFrame->GetScoreView())
            pView->RefreshScoreViews(true);
        VorlisWindow::setChanged();
    });
    pDialog->show();
}

// Each press of the dialog is its own undo step, so nothing is left to do when it closes.
void VorlisWindow::cmd_StaffConnectDisconnect()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = editcommands::ScoreWithEditEnded(pFrame);
    if (!pScore)
        return;
    CDlgStaffConnect dialog(this, pScore);
    dialog.exec();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
}

// ---- Page size --------------------------------------------------------------------------------------------

bool VorlisWindow::SetPagesToPaper(CScScore* pScore, double dWidthMM, double dHeightMM)
{
    CScScoreHeadSize* pSize = pScore ? pScore->GetHeadSize() : nullptr;
    if (!pSize || pScore->GetPageCount() == 0)
        return false;
    // A staff size of 0 or less would make the factor infinite; it reads as the default print staff.
    const float fPrintStaff =
        pSize->GetPrintStaffSize() > 0.0f ? pSize->GetPrintStaffSize() : CScScoreHeadSize::kDefaultPrintStaffSizeMM;
    const float f = pSize->GetViewportStaffSizeMM() / fPrintStaff;
    const int nWidth = static_cast<int>(static_cast<double>(f * static_cast<float>(dWidthMM)) * 72.0 / 25.4 * 4.0);
    const int nHeight =
        static_cast<int>(static_cast<double>(f * static_cast<float>(dHeightMM)) * 72.0 / 25.4 * 4.0);
    // One undo step for all pages, so that the document counts as changed and undo gives the old size back.
    CMString name(QStringLiteral("Page Size"));
    if (!CScActionProcess::StartProcess(MakeActionCode("PgSz"), pScore, &name, true))
        return false;
    for (int i = 0; i < pScore->GetPageCount(); ++i) {
        if (CScPage* pPage = pScore->GetPage(i)) {
            pPage->SetWidth(nWidth);
            pPage->SetHeight(nHeight);
        }
    }
    CScActionProcess::EndProcess(true, nullptr, nullptr, false);
    pScore->Invalidate();
    return true;
}

void VorlisWindow::cmd_ChangePageSize()
{
    CFrameView* pFrame = GetFrameView();
    CScScore* pScore = editcommands::ScoreWithEditEnded(pFrame);
    if (!pScore)
        return;
    CDlgPaperSetup dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!SetPagesToPaper(pScore, dialog.m_sizePaper.Width(), dialog.m_sizePaper.Height()))
        return;
    setChanged();
    if (CScoreView* pView = pFrame->GetScoreView())
        pView->RefreshScoreViews(false);
}
