// Start-up's share of the main window: the about box of the Help menu, the update checks, the start panels
// over the empty score area and the scan assistant.
#include "app/startup/StartLog.h"
#include "app/widgets/CFilesList.h"
#include "app/window/VorlisWindow.h"
#include "dialogs/about/CAboutCantivo.h"
#include "dialogs/assistant/CDlgScanAssistant.h"
#include "dialogs/startscreen/CDlgCantivoMode.h"
#include "dialogs/startscreen/CDlgStart.h"
#include "dialogs/startup/CDlgFileQuickStart.h"
#include "dialogs/startup/CIntroductoryWindow.h"
#include "dialogs/update/CUpdater.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QResizeEvent>
#include <QSettings>
#include <QTimer>
#include <QToolBar>

namespace {

// Passes the window's resizes and language changes on to the start panel, and runs its state tick.
class StartUpWatcher : public QObject
{
public:
    StartUpWatcher(VorlisWindow* pWindow, std::function<void(QEvent::Type)> react)
        : QObject(pWindow), m_react(std::move(react))
    {
        pWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == parent() &&
            (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::LanguageChange))
            m_react(pEvent->type());
        return false;
    }

private:
    std::function<void(QEvent::Type)> m_react;
};

} // namespace

void VorlisWindow::InitStartUp()
{
    if (m_pStartUpWatcher)
        return;
    m_pStartUpWatcher = new StartUpWatcher(this, [this](QEvent::Type type) {
        if (type == QEvent::Resize && m_pStartScreen) {
            QResizeEvent resize(m_pStartScreen->size(), m_pStartScreen->size());
            QCoreApplication::sendEvent(m_pStartScreen, &resize);
        } else if (type == QEvent::LanguageChange) {
            if (m_pStartScreen)
                m_pStartScreen->RetranslateUi();
            if (m_pScanAssistant)
                m_pScanAssistant->retranslate();
            if (m_pIntroductoryWindow)
                m_pIntroductoryWindow->RetranslateUi();
        }
    });
    // The assistant's action starts as the user last left its box "Don't show this assistant again".
    m_ui.actionScan_Assistant->setChecked(ReadSettingsBool(QStringLiteral("ShowScanAssistant"), true));
    // The start panels are the state refresh's to show; the first pass puts the panel up at once.
    RefreshUiState();
}

CDlgStart* VorlisWindow::GetStartScreen() const
{
    return m_pStartScreen;
}

CDlgScanAssistant* VorlisWindow::GetScanAssistant() const
{
    return m_pScanAssistant;
}

void VorlisWindow::cmd_About_Cantivo()
{
    // The Help menu's box offers no auto-saved work: only the splash at start does.
    CAboutCantivo box;
    box.setWindowIcon(windowIcon());
    box.exec();
}

// Both checks go through the one checker: its address is a setting with no default (empty, nothing is asked
// of anybody), it speaks HTTPS only, keeps a download only when its SHA-256 matches and never runs it.
void VorlisWindow::cmd_CheckForUpdates()
{
    CUpdater updater(this);
    updater.SetLogger(&AppendStartLog);
    updater.DoUpdate();
}

void VorlisWindow::cmd_AutomaticallyCheckForUpdates()
{
    CUpdater updater(this);
    updater.SetLogger(&AppendStartLog);
    updater.DoAutoUpdate();
}

bool VorlisWindow::RemoveOldInstallation()
{
    // The older installation this offer removes is a macOS application bundle; a Linux installation is the
    // package manager's to remove, so there is nothing to find, ask or delete here.
    return false;
}

void VorlisWindow::RunStartSequence()
{
    OfferAutoSavedProject();
    initialize();
    QTimer::singleShot(kIntroductionRetryMs, this, &VorlisWindow::ShowIntroductoryWindowWhenIdle);
}

bool VorlisWindow::IsUserBusy() const
{
    return QApplication::activeModalWidget() != nullptr || m_pOcrWorker != nullptr ||
           !m_pProgressDialog.isNull();
}

void VorlisWindow::ShowIntroductoryWindowWhenIdle()
{
    if (IsUserBusy()) {
        QTimer::singleShot(kIntroductionRetryMs, this, &VorlisWindow::ShowIntroductoryWindowWhenIdle);
        return;
    }
    showIntroductoryWindow();
}

void VorlisWindow::showIntroductoryWindow()
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    if (!settings.contains(QStringLiteral("ShowIntroductoryWindow")))
        settings.setValue(QStringLiteral("ShowIntroductoryWindow"), true);
    if (!ReadSettingsBool(settings, QStringLiteral("ShowIntroductoryWindow"), true))
        return;
    m_pIntroductoryWindow = std::make_shared<CIntroductoryWindow>();
    m_pIntroductoryWindow->setWindowIcon(QIcon(QStringLiteral(":/Image/Resources/icons/app.ico")));
    m_pIntroductoryWindow->setWindowFlags(m_pIntroductoryWindow->windowFlags() | Qt::WindowStaysOnTopHint);
    // Near the window's top right corner, over the score rather than over the palettes.
    const QRect main = geometry();
    const QRect own = m_pIntroductoryWindow->geometry();
    m_pIntroductoryWindow->move(static_cast<int>(main.right() + (-1.5 * own.width())), main.top() + own.height());
    m_pIntroductoryWindow->show();
}

CIntroductoryWindow* VorlisWindow::GetIntroductoryWindow() const
{
    return m_pIntroductoryWindow.get();
}

void VorlisWindow::OnCmd_actionQuickStart()
{
    QString path;
    CDlgFileQuickStart dialog(this, &path);
    const int nResult = dialog.exec();
    switch (nResult) {
    case CDlgFileQuickStart::kCancelled:
        return;
    case CDlgFileQuickStart::kOpenPath: {
        // The suffix as it stands: a name in capitals is no file this program wrote.
        const QString suffix = QFileInfo(path).suffix();
        static const QStringList kPageSuffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                  QStringLiteral("bmp"), QStringLiteral("png"),
                                                  QStringLiteral("tif"), QStringLiteral("tiff"),
                                                  QStringLiteral("pdf")};
        if (suffix == QLatin1String("ctvo")) {
            OpenScanProject(path);
        } else if (suffix == QLatin1String("ctnf") || suffix == QLatin1String("cttf")) {
            OpenNotationProject(path, true);
        } else if (kPageSuffixes.contains(suffix)) {
            if (m_pOcrWorker)
                StopRecognitionAndWait();
            if (AskAddToExistingDocument())
                return;
            AddImageFiles({path});
        }
        // As after every open: a shared abbreviation is pointed out, and the manager opens to fix it in.
        CheckDuplicateAbbreviations(true);
        return;
    }
    case CDlgFileQuickStart::kOpenCommand:
        cmd_OpenVRC();
        return;
    case CDlgFileQuickStart::kNewScore:
        NewScoreFromTemplate();
        return;
    default:
        m_bReshowStartScreen = true;
        return;
    }
}

void VorlisWindow::TickStartScreen()
{
    // The start screens belong to the scan layout's score area; a play leaves them as they are.
    if (m_bControlsPlaying)
        return;
    if (ApplicationMode::Get() != ApplicationMode::kScan) {
        ShowStartScreen(false);
        return;
    }
    ShowStartScreen(m_ui.listWidget->count() == 0);
}

void VorlisWindow::ConnectStartScreen(CDlgStart* pPanel)
{
    connect(pPanel, &QDialog::finished, this, &VorlisWindow::onStartScreenFinished);
    connect(pPanel, &QDialog::accepted, this, &VorlisWindow::onStartScreenClosed);
}

void VorlisWindow::ShowStartScreen(bool bShow)
{
    if (bShow) {
        if (!m_pStartScreen) {
            ShowScanPane(false);
            m_pStartScreen = new CDlgCantivoMode(m_ui.scrollArea, GetStyleSheet());
            ConnectStartScreen(m_pStartScreen);
            m_pStartScreen->show();
            m_pStartScreen->raise();
            m_bReshowStartScreen = false;
        } else if (m_pStartScreen->isHidden() && m_bReshowStartScreen) {
            ShowScanPane(false);
            m_pStartScreen->show();
            m_pStartScreen->raise();
            m_bReshowStartScreen = false;
        }
        return;
    }
    if (m_pStartScreen) {
        // The panel gives the scan layout's panes back; a project opened from it, or from the command line
        // at the start, may have taken the window into the notation layout, which has none.
        ShowScanPane(!ApplicationMode::IsNotationLayout());
        m_pStartScreen->hide();
        m_pStartScreen->deleteLater();
        m_pStartScreen = nullptr;
    }
    m_bReshowStartScreen = false;
}

void VorlisWindow::onStartScreenFinished(int nResult)
{
    switch (nResult) {
    case CDlgStart::kScanChosen:
        if (m_pStartScreen) {
            m_pStartScreen->hide();
            m_pStartScreen->deleteLater();
        }
        m_pStartScreen = new CDlgStart(m_ui.scrollArea, true, GetStyleSheet());
        ConnectStartScreen(m_pStartScreen);
        m_pStartScreen->show();
        m_pStartScreen->raise();
        m_bReshowStartScreen = false;
        break;
    case CDlgStart::kScoreChosen:
        // The notation layout first, so that the quick start offers what that layout does (a new score).
        if (ApplicationMode::Get() != ApplicationMode::kNotation) {
            SetAppMode(ApplicationMode::kNotation);
            ShowScanPane(false);
            ShowScanPane(true);
        }
        OnCmd_actionQuickStart();
        break;
    case CDlgStart::kScanner:
        cmd_Scan();
        break;
    case CDlgStart::kAddFiles:
        cmd_AddGraphics();
        break;
    case CDlgStart::kPhoneApp:
        cmd_App();
        break;
    case CDlgStart::kOpenProject:
        cmd_OpenOMC();
        break;
    default:
        break;
    }
    if (m_ui.listWidget->count() == 0)
        m_bReshowStartScreen = true;
}

void VorlisWindow::onStartScreenClosed()
{
    ShowStartScreen(false);
}

void VorlisWindow::cmd_actionScanAssistant()
{
    if (m_pScanAssistant) {
        m_pScanAssistant->setVisible(m_ui.actionScan_Assistant->isChecked());
        return;
    }
    m_pScanAssistant = new CDlgScanAssistant(this, GetStyleSheet());
    m_pScanAssistant->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_pScanAssistant, &CDlgScanAssistant::requestStepEnter, this,
            [this](AssistantStepId nId) { cmd_EnterAssistantStep(nId); });
    connect(m_pScanAssistant, &CDlgScanAssistant::requestStepAction, this,
            [this](AssistantStepId nId) { cmd_OpenAssistantStepDialog(nId); });
    connect(m_pScanAssistant, &CDlgScanAssistant::requestStepExit, this,
            [this](AssistantStepId nId) { cmd_CloseAssistantStepDialog(nId); });
    connect(m_pScanAssistant, &QDialog::finished, this, &VorlisWindow::onScanAssistantDialogFinished);
    m_ui.actionScan_Assistant->setChecked(true);
    m_pScanAssistant->show();
}

void VorlisWindow::onScanAssistantDialogFinished(int nRes)
{
    if (nRes != -1)
        m_ui.actionScan_Assistant->setChecked(false);
}

void VorlisWindow::ShowStepPalette(QAction* pAction, QToolBar* pToolBar, bool bShow)
{
    if (pAction->isChecked() == bShow)
        return;
    ShowPaletteBars({pToolBar}, bShow);
    pAction->setChecked(bShow);
}

void VorlisWindow::cmd_EnterAssistantStep(int nStepId)
{
    switch (nStepId) {
    case StepLinkStaves:
        if (!m_ui.actionShow_SystemStaff_ColorHighlight->isChecked()) {
            m_ui.actionShow_SystemStaff_ColorHighlight->setChecked(true);
            cmd_ShowSystemStaffHighlight();
        }
        break;
    case StepBarlines:
        ShowStepPalette(m_ui.actionMeasLine_Window, m_ui.toolBar_MeasLine, true);
        break;
    case StepClefs:
        ShowStepPalette(m_ui.actionClef_Window, m_ui.toolBar_Clef, true);
        break;
    case StepNoteToolbar:
        ShowStepPalette(m_ui.actionNote_Window, m_ui.toolBar_Note, true);
        break;
    case StepLyricsChords:
        ShowStepPalette(m_ui.actionText_Window, m_ui.toolBar_Text, true);
        break;
    case StepLyricAnchors:
        if (!m_ui.actionShow_Lyric_Anchors->isChecked()) {
            m_ui.actionShow_Lyric_Anchors->setChecked(true);
            cmd_ShowLyricAnchors();
        }
        break;
    default:
        break;
    }
}

void VorlisWindow::cmd_OpenAssistantStepDialog(int nStepId)
{
    CFrameView* pFrame = GetFrameView();
    if (!pFrame || !pFrame->GetCurrentScore())
        return;
    switch (nStepId) {
    case StepSystems: {
        cmd_SystemEditor(true);
        // The systems are checked from the first bar unless the user put the caret elsewhere.
        CScScore* pScore = pFrame->GetCurrentScore();
        CScStaff* pStaff = pScore ? pScore->GetStaffAt(0) : nullptr;
        CScBar* pFirst = pStaff ? pStaff->GetBarAt(0) : nullptr;
        if (pFirst && !pScore->GetCurrentBar(false))
            pScore->SetCaretBar(pFirst);
        break;
    }
    case StepInstruments:
        on_actionChange_Instrument_triggered();
        break;
    case StepStaffNames:
        cmd_ShowStaffName();
        break;
    case StepLinkStaves:
        cmd_EnterAssistantStep(nStepId);
        cmd_SystemManager();
        break;
    case StepStaffBrackets:
        cmd_StaffConnectDisconnect();
        break;
    case StepKeySignatures:
        // Out of the assistant's way, at the bottom left of the screen.
        OnCmd_actionChange_Key(true);
        break;
    case StepTimeSignatures:
        OnCmd_actionChangeTimeSign();
        break;
    case StepBarlines:
    case StepClefs:
    case StepNoteToolbar:
    case StepLyricsChords:
    case StepLyricAnchors:
        cmd_EnterAssistantStep(nStepId);
        break;
    case StepShortcuts:
        cmd_EditShortcuts();
        break;
    case StepTitleInfo:
        cmd_actionPropertiesMenu();
        break;
    default:
        break;
    }
}

void VorlisWindow::cmd_CloseAssistantStepDialog(int nStepId)
{
    switch (nStepId) {
    case StepLinkStaves:
        if (m_ui.actionShow_SystemStaff_ColorHighlight->isChecked()) {
            m_ui.actionShow_SystemStaff_ColorHighlight->setChecked(false);
            cmd_ShowSystemStaffHighlight();
        }
        break;
    case StepBarlines:
        ShowStepPalette(m_ui.actionMeasLine_Window, m_ui.toolBar_MeasLine, false);
        break;
    case StepClefs:
        ShowStepPalette(m_ui.actionClef_Window, m_ui.toolBar_Clef, false);
        break;
    case StepNoteToolbar:
        ShowStepPalette(m_ui.actionNote_Window, m_ui.toolBar_Note, false);
        break;
    case StepLyricsChords:
        ShowStepPalette(m_ui.actionText_Window, m_ui.toolBar_Text, false);
        break;
    case StepLyricAnchors:
        if (m_ui.actionShow_Lyric_Anchors->isChecked()) {
            m_ui.actionShow_Lyric_Anchors->setChecked(false);
            cmd_ShowLyricAnchors();
        }
        break;
    default:
        break;
    }
}
