// Closing the document and leaving the program. Every path that drops the document goes through one save
// question, and a save the user chose but that did not happen keeps the document (and the program) open.

#include "app/window/VorlisWindow.h"

#include "app/widgets/CFilesList.h"
#include "dialogs/assistant/CDlgScanAssistant.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "dialogs/recognition/CDlgImageViewer.h"
#include "dialogs/startup/CIntroductoryWindow.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"

#include <QCloseEvent>
#include <QDataStream>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <malloc.h>

bool VorlisWindow::HasDocument() const
{
    // An imported or new score has no page image, so the file list alone would call it no document at all.
    return m_ui.listWidget->count() > 0 || m_ocrMusic.GetScore() != nullptr;
}

int VorlisWindow::AskSaveProject(bool bClosing)
{
    if (IsSaved())
        return 0;
    const int nAnswer = QMessageBox::question(
        this, bClosing ? tr("Close") : tr("Remove"), tr("Do you want to save your project?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (nAnswer == QMessageBox::Yes) {
        if (ApplicationMode::Get() == ApplicationMode::kNotation)
            cmd_SaveVRC();
        else
            cmd_SaveOMC();
    }
    if (bClosing && (nAnswer == QMessageBox::Yes || nAnswer == QMessageBox::No)) {
        closeAllDialogs(-1);
        ShowCloseButton(false);
    }
    return nAnswer;
}

bool VorlisWindow::AskCloseProject(bool bNewDocument)
{
    if (!MayLetGoOfProject(bNewDocument))
        return false;
    ClearDocument();
    // Saved, or let go on purpose: its backup has nothing left to offer.
    deleteAutoSavedBackupFile();
    return true;
}

bool VorlisWindow::MayLetGoOfProject(bool bNewDocument)
{
    int nAnswer = 0;
    if (!IsSaved() && HasDocument()) {
        const QString text =
            bNewDocument
                ? tr("The current project will be closed. Do you want to save it before creating a new one?")
                : tr("The current project will be closed.\nDo you want to save it?");
        nAnswer =
            QMessageBox::question(this, tr("Close"), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (nAnswer == QMessageBox::Cancel) {
            ShowCloseButton(true);
            return false;
        }
        if (nAnswer == QMessageBox::Yes) {
            if (ApplicationMode::Get() == ApplicationMode::kNotation)
                cmd_SaveVRC();
            else
                cmd_SaveOMC();
            // A save that was refused, or a name dialog that was cancelled, leaves the work only in memory.
            if (!IsSaved())
                return false;
        }
    }
    return nAnswer == QMessageBox::No || !m_strProjectPath.isEmpty();
}

namespace {

// The tool windows in the order of the snapshot.
enum ToolWindow
{
    kPropertiesWindow,
    kMixerWindow,
    kPlaybackWindow,
    kImageViewerWindow,
    kScanAssistantWindow
};
constexpr int kToolWindowCount = 5;

} // namespace

QByteArray VorlisWindow::SaveDialogsState() const
{
    const QWidget* apWindows[kToolWindowCount] = {m_pPropertiesWindow.data(), m_pMixer.get(),
                                                  GetPlaybackDialog(), GetImageViewer(), GetScanAssistant()};
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    for (const QWidget* pWindow : apWindows) {
        const bool bShown = pWindow && pWindow->isVisible();
        // The place of the window's contents, without the frame: a window shown a moment ago does not know
        // its frame yet, and a frame position given to it would put the contents there instead.
        const QRect place = pWindow ? pWindow->geometry() : QRect(0, 0, 0, 0);
        stream << quint8(bShown ? 1 : 0) << qint32(place.x()) << qint32(place.y()) << qint32(place.width())
               << qint32(place.height());
    }
    return state;
}

void VorlisWindow::RestoreDialogsState(const QByteArray& state)
{
    QDataStream stream(state);
    for (int i = 0; i < kToolWindowCount && !stream.atEnd(); ++i) {
        quint8 nShown = 0;
        qint32 x = 0, y = 0, nWidth = 0, nHeight = 0;
        stream >> nShown >> x >> y >> nWidth >> nHeight;
        if (!nShown)
            continue;
        // Each window comes back through its own command, as a new window at the place it had.
        QWidget* pWindow = nullptr;
        switch (i) {
        case kPropertiesWindow:
            cmd_actionPropertiesMenu();
            pWindow = m_pPropertiesWindow.data();
            break;
        case kMixerWindow:
            cmd_Mixer();
            pWindow = m_pMixer.get();
            break;
        case kPlaybackWindow:
            cmd_actionPlayback();
            pWindow = GetPlaybackDialog();
            break;
        case kImageViewerWindow:
            cmd_Show_Original();
            pWindow = GetImageViewer();
            break;
        case kScanAssistantWindow:
            cmd_actionScanAssistant();
            pWindow = GetScanAssistant();
            break;
        }
        // Only the mixer takes its recorded size back; the others keep the size they open with.
        if (pWindow)
            pWindow->setGeometry(x, y, i == kMixerWindow ? nWidth : pWindow->width(),
                                 i == kMixerWindow ? nHeight : pWindow->height());
    }
}

void VorlisWindow::cmd_CloseProject()
{
    const QByteArray dialogs = SaveDialogsState();
    closeAllDialogs(-1);
    // Hidden rulers come back, whether the document then closes or not.
    CFrameView* pFrame = GetFrameView();
    if (pFrame && !pFrame->GetRulerShowInfo())
        pFrame->OnCmd_ShowHideRuler();
    if (!AskCloseProject(false)) {
        RestoreDialogsState(dialogs);
        return;
    }
    SettleEmptiedWindow();
}

void VorlisWindow::SettleEmptiedWindow()
{
    UpdateWindowTitle();
    ShowCloseButton(HasDocument());
    if (ApplicationMode::Get() != ApplicationMode::kScan) {
        SetAppMode(ApplicationMode::kScan);
        RefreshScanPanes();
    }
    if (m_pAutoSaveTimer->isActive())
        m_pAutoSaveTimer->stop();
    m_pShowOriginalAction->setVisible(false);
    m_ui.actionFull_Screen->setChecked(false);
#ifdef __GLIBC__
    // What the closed project held is freed, but the allocator keeps the pages it had for the recognition's
    // threads: a closed 12-page quartet left almost two gigabytes resident. They go back to the system.
    malloc_trim(0);
#endif
    OfferWaysToStartADocument();
}

bool VorlisWindow::ConfirmExit()
{
    const QByteArray dialogs = SaveDialogsState();
    closeAllDialogs(-1);
    // Saved work leaves unasked; unsaved work gets the one question that matters, whether to save it, whose
    // Cancel keeps the program open.
    if (HasDocument() && !IsSaved()) {
        const int nAnswer = AskSaveProject(true);
        // The user asked for the work to be kept: a save that did not happen must not end the program.
        if (nAnswer == QMessageBox::Cancel || (nAnswer == QMessageBox::Yes && !IsSaved())) {
            RestoreDialogsState(dialogs);
            return false;
        }
    }
    ShowCloseButton(false);
    return true;
}

void VorlisWindow::closeEvent(QCloseEvent* pEvent)
{
    const bool bHadDocument = HasDocument();
    if (bHadDocument && !ConfirmExit()) {
        pEvent->ignore();
        return;
    }
    // The work was saved or let go on purpose: its backup has nothing left to offer.
    if (bHadDocument)
        deleteAutoSavedBackupFile();
    m_pAutoSaveTimer->stop();
    // The favourite may have been chosen in the preferences since the start.
    QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"))
        .setValue(QStringLiteral("FavoriteNotationEditor"), m_nFavoriteNotationEditor);
    // The introduction is a window of its own: left open, it would keep the program running with no main
    // window behind it.
    if (m_pIntroductoryWindow)
        m_pIntroductoryWindow->close();
    pEvent->accept();
}
