#include "app/window/ActionWiring.h"
#include "app/window/VorlisWindow.h"
#include "foundation/util/SettingsValue.h"

#include "app/widgets/CScrollAreaWithToolbar.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "score/root/CScScore.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

namespace {

// Qt's signal and slot signatures as the string-based connect wants them.
QByteArray SignalSignature(const char* pszSignature)
{
    return QByteArray("2") + pszSignature;
}

QByteArray SlotSignature(const char* pszSignature)
{
    return QByteArray("1") + pszSignature;
}

const char* const kMapperSlots[VorlisWindow::kMapperCount] = {
    "OnCmd_Clef(int)",      "OnCmd_Dynamic(int)",     "OnCmd_Arpeggio1(int)",
    "OnCmd_Bar(int)",       "OnCmd_MeasTool_Repeat(int)", "OnCmd_Symbol(int)",
    "OnCmd_Normal(int)",    "OnCmd_Note(int)",        "OnCmd_Rest(int)",
    "OnCmd_Accid_Kind(int)", "OnCmd_Accid_Parenth(int)", "OnCmd_MoveToVoice(int)",
    "OnCmd_Dot(int)",       "OnCmd_BeamSub(int)",     "OnCmd_BeamTremolo(int)",
    "OnCmd_VoicePane(int)", "OnCmd_LanguageKind(int)", "OnCmd_RecognitionLanguageKind(int)",
    "cmd_chordShowAction(int)"};

QString StartLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/log/start_log.txt");
}

} // namespace

QSignalMapper* VorlisWindow::GetSignalMapper(const char* pszSlot)
{
    for (int i = 0; i < kMapperCount; ++i) {
        if (qstrcmp(kMapperSlots[i], pszSlot) == 0)
            return &m_mappers[i];
    }
    return nullptr;
}

void VorlisWindow::initConnections()
{
    int nCount = 0;
    const DirectConnection* pConnections = GetDirectConnections(&nCount);
    for (int i = 0; i < nCount; ++i) {
        const DirectConnection& connection = pConnections[i];
        QObject* pSource = findChild<QObject*>(QLatin1String(connection.pszObject));
        if (!pSource) {
            qWarning("The form has no %s to connect", connection.pszObject);
            continue;
        }
        const char* pszSignal = connection.pszSignal;
        if (!*pszSignal)
            pszSignal = qobject_cast<QAbstractButton*>(pSource) ? "clicked()" : "triggered()";
        QObject::connect(pSource, SignalSignature(pszSignal).constData(), this,
                         SlotSignature(connection.pszSlot).constData());
    }

    int nGroups = 0;
    const MapperGroup* pGroups = GetMapperGroups(&nGroups);
    for (int g = 0; g < nGroups; ++g) {
        QSignalMapper* pMapper = GetSignalMapper(pGroups[g].pszSlot);
        Q_ASSERT(pMapper);
        for (int m = 0; m < pGroups[g].nCount; ++m) {
            const MapperMember& member = pGroups[g].pMembers[m];
            QAction* pAction = findChild<QAction*>(QLatin1String(member.pszObject));
            if (!pAction) {
                qWarning("The form has no %s to map", member.pszObject);
                continue;
            }
            connect(pAction, &QAction::triggered, pMapper, QOverload<>::of(&QSignalMapper::map));
            pMapper->setMapping(pAction, member.nId);
        }
        QObject::connect(pMapper, SIGNAL(mappedInt(int)), this, SlotSignature(pGroups[g].pszSlot).constData());
    }

    connect(m_pShowOriginalButton, &QToolButton::clicked, this, &VorlisWindow::cmd_Show_Original);
    connect(GetFrameView(), &CFrameView::scoreChanged, this, &VorlisWindow::onScoreChanged);
    if (CScoreView* pView = GetFrameView()->GetScoreView())
        connect(pView, &CScoreView::scoreViewChanged, this, &VorlisWindow::onScoreViewChanged);

    m_pProgramLogAction = new QAction(this);
    m_ui.menuHelp->insertAction(m_ui.actionScan_Assistant, m_pProgramLogAction);
    // Opened as it stands: a missing log is for the desktop's viewer to report.
    connect(m_pProgramLogAction, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(StartLogPath())); });

    // The form gives Print the shortcut context of its widget, the File menu: without a native menu bar in
    // front that keeps Ctrl+P from ever reaching it while the menu is closed.
    m_ui.actionPrint_2->setShortcutContext(Qt::WindowShortcut);
    m_ui.actionSave->setIcon([] {
        QIcon icon;
        icon.addFile(QStringLiteral(":/Image/Resources/images/go_to_editor.png"), QSize(), QIcon::Normal);
        icon.addFile(QStringLiteral(":/Image/Resources/images/go_to_editor_disable.png"), QSize(), QIcon::Disabled);
        icon.addFile(QStringLiteral(":/Image/Resources/images/go_to_editor_select.png"), QSize(), QIcon::Active);
        return icon;
    }());
    m_ui.actionExport_to_notation_software->setIcon([] {
        QIcon icon;
        icon.addFile(QStringLiteral(":/Image/Resources/images/Icon_Export-as-MusicXML.png"), QSize(), QIcon::Normal);
        icon.addFile(QStringLiteral(":/Image/Resources/images/Icon_Export-as-MusicXML_active.png"), QSize(),
                     QIcon::Active);
        return icon;
    }());

    for (int i = 0; i < kRecentCount; ++i) {
        m_apRecentFileActions[i] = new QAction(this);
        m_apRecentProjectActions[i] = new QAction(this);
        m_apRecentScoreProjectActions[i] = new QAction(this);
        for (QAction* pAction :
             {m_apRecentFileActions[i], m_apRecentProjectActions[i], m_apRecentScoreProjectActions[i]})
            pAction->setVisible(false);
        connect(m_apRecentFileActions[i], &QAction::triggered, this, &VorlisWindow::openRecentFile);
        connect(m_apRecentProjectActions[i], &QAction::triggered, this, &VorlisWindow::openRecentProject);
        connect(m_apRecentScoreProjectActions[i], &QAction::triggered, this, &VorlisWindow::openRecentScoreProject);
    }
    m_pExitAction = new QAction(QCoreApplication::translate("VorlisScanClass", "E&xit"), this);
    m_pExitAction->setShortcuts(QKeySequence::Quit);
    m_pExitAction->setStatusTip(tr("Exit the application"));
    m_pExitAction->setMenuRole(QAction::QuitRole);
    connect(m_pExitAction, &QAction::triggered, this, &VorlisWindow::cmd_Exit);
    CreateGraphicActions();
    UpdateMenuTexts();

    m_ui.actionBatchCutSamples->setVisible(false);
    m_ui.actionBatchCutSamples->setEnabled(false);
    m_ui.actionBatchGenerateOutputs->setVisible(false);
    m_ui.actionBatchGenerateOutputs->setEnabled(false);
    m_ui.actionBatchIncludeVariants->setVisible(false);
    m_ui.actionBatchIncludeVariants->setEnabled(false);

    LoadWindowSettings(true);
    m_ui.actionScore->setVisible(true);
    m_ui.menuLayout->menuAction()->setVisible(false);
    addAction(m_ui.actionPlay_Score_Stop_Score);
    // Close Project carries Ctrl+W but lies in no menu or tool bar, and Qt runs the key of an action only
    // where a shown widget holds it: Ctrl+W did nothing. The window holds it, so the key closes the document
    // as File > Close File does.
    addAction(m_ui.actionClose_Project);
    // The form binds the print key to the menu entry alone, where only a focused menu could see it: Ctrl+P
    // typed into the score did nothing. The key belongs to the whole window, as every other menu's key does.
    m_ui.actionPrint_2->setShortcutContext(Qt::WindowShortcut);
    // The note palette's keys (4 for a quarter, Shift+4 for its rest, B for a flat, ...) choose their value
    // whether or not the palette is open: Qt runs a tool bar's keys only while the bar is shown, so with the
    // palette closed, as it starts, they did nothing. The window carries them too.
    for (QAction* pAction : m_ui.toolBar_Note->actions())
        addAction(pAction);
    connect(m_ui.menuFile, &QMenu::aboutToShow, this, &VorlisWindow::FollowTheScoreInTheFileMenu);
}

void VorlisWindow::InitRecentMenus()
{
    for (int i = 0; i < kRecentCount; ++i) {
        m_ui.menuRecent_projects->addAction(m_apRecentProjectActions[i]);
        m_ui.menuRecent->addAction(m_apRecentFileActions[i]);
        m_ui.menuScoreRecent_projects->addAction(m_apRecentScoreProjectActions[i]);
    }
    m_pRecentSeparator = m_ui.menuFile->addSeparator();
    m_ui.menuFile->addAction(m_pExitAction);
    UpdateRecentFileActions();
    UpdateRecentProjectActions();
    UpdateRecentScoreProjectActions();
    ShowLayoutFileEntries(ApplicationMode::IsNotationLayout());
}

// Fills the five actions of a recent menu from its list; a project list first loses every entry that is not of
// its kind (the text after the last ".", case-sensitive), and is written back when that removed anything.
static int FillRecentActions(const QString& key, const QString& kind, QAction* const* apActions, int nActions,
                             int nFirstNumber = 1)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    QStringList entries = settings.value(key).toStringList();
    if (!kind.isEmpty()) {
        const int nBefore = entries.size();
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&kind](const QString& entry) { return entry.section('.', -1) != kind; }),
                      entries.end());
        if (entries.size() != nBefore)
            settings.setValue(key, entries);
    }
    const int nShown = qMin(entries.size(), nActions);
    for (int i = 0; i < nActions; ++i) {
        if (i < nShown) {
            apActions[i]->setText(
                VorlisWindow::tr("&%1 %2").arg(nFirstNumber + i).arg(VorlisWindow::StrippedName(entries[i])));
            apActions[i]->setData(entries[i]);
        }
        apActions[i]->setVisible(i < nShown);
    }
    return nShown;
}

void VorlisWindow::UpdateRecentFileActions()
{
    const int nShown = FillRecentActions(QStringLiteral("recentFileList"), QString(), m_apRecentFileActions,
                                         kRecentCount);
    if (m_pRecentSeparator)
        m_pRecentSeparator->setVisible(nShown > 0);
}

void VorlisWindow::UpdateRecentProjectActions()
{
    FillRecentActions(QStringLiteral("recentProjectList"), QStringLiteral("ctvo"), m_apRecentProjectActions,
                      kRecentCount);
    // The scores listed after the scans count on from them.
    UpdateRecentScoreProjectActions();
}

void VorlisWindow::UpdateRecentScoreProjectActions()
{
    // Listed after the scans (on the start screen) the scores are numbered on from them.
    int nFirst = 1;
    if (m_pRecentKindsSeparator && m_ui.menuRecent_projects->actions().contains(m_pRecentKindsSeparator)) {
        for (QAction* pAction : m_apRecentProjectActions)
            nFirst += pAction->isVisible() ? 1 : 0;
    }
    FillRecentActions(QStringLiteral("recentScoreProjectList"), QStringLiteral("ctnf"), m_apRecentScoreProjectActions,
                      kRecentCount, nFirst);
}

// Each palette action shows or hides its palette by its check state, so running twice for one trigger (the
// explicit connection and the form's connection by name) changes nothing.
void VorlisWindow::ShowPaletteBars(std::initializer_list<QToolBar*> bars, bool bShow)
{
    bool bChanged = false;
    for (QToolBar* pBar : bars) {
        bChanged = bChanged || pBar->isHidden() == bShow;
        pBar->setVisible(bShow);
    }
    // A palette takes its row from the score area: the fitted pages are fitted to the area's new height.
    if (bChanged)
        ReapplyPageViewMode();
}

void VorlisWindow::SyncPaletteSwitches()
{
    const std::pair<QAction*, QToolBar*> switches[] = {
        {m_ui.actionNote_Window, m_ui.toolBar_Note},
        {m_ui.actionNote_Attach_Window, m_ui.toolBar_NoteAttach1},
        {m_ui.actionText_Window, m_ui.toolBar_Text},
        {m_ui.actionClef_Window, m_ui.toolBar_Clef},
        {m_ui.actionDynamic_Window, m_ui.toolBar_Dynamic},
        {m_ui.actionMeasLine_Window, m_ui.toolBar_MeasLine},
    };
    // A palette hidden by the window itself (a closed document, full screen) would leave its switch pressed,
    // and the next press would only release it.
    for (const auto& palette : switches)
        palette.first->setChecked(!palette.second->isHidden());
}

void VorlisWindow::on_actionClef_Window_triggered(bool bChecked)
{
    ShowPaletteBars({m_ui.toolBar_Clef}, bChecked);
}

void VorlisWindow::on_actionNote_Window_triggered(bool bChecked)
{
    ShowPaletteBars({m_ui.toolBar_Note}, bChecked);
}

void VorlisWindow::on_actionNote_Attach_Window_triggered(bool bChecked)
{
    ShowPaletteBars({m_ui.toolBar_NoteAttach1, m_ui.toolBar_NoteAttach2}, bChecked);
}

void VorlisWindow::on_actionDynamic_Window_triggered(bool bChecked)
{
    ShowPaletteBars({m_ui.toolBar_Dynamic}, bChecked);
}

void VorlisWindow::on_actionMeasLine_Window_triggered(bool bChecked)
{
    ShowPaletteBars({m_ui.toolBar_MeasLine}, bChecked);
}

void VorlisWindow::on_actionText_Window_triggered(bool bChecked)
{
    ShowPaletteBars({m_ui.toolBar_Text}, bChecked);
}
