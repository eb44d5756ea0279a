#include "app/window/VorlisWindow.h"

#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/window/CMainWindowServices.h"
#include "app/window/CScoreViewGUI.h"
#include "app/window/CToolBarStyle.h"
#include "app/window/ImagePaneNotify.h"
#include "app/window/WindowScanLayoutHost.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "dialogs/systems/CDlgSystemEditor.h"
#include "dialogs/systems/CDlgSystemManager.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "musicxml/export/MusicXmlExportTarget.h"
#include "platform/desktop/DesktopAppearance.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/run/RecognitionUtilities.h"
#include "score/core/KindCode.h"
#include "score/effects/CScFeelEffect.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"
#include "settings/env/CIniFile_EditEnv.h"
#include "settings/env/CIniFile_ViewEnv.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/services/CEnvServices.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSynthPort.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

QPointer<VorlisWindow> gpMainWindow;
bool gbSaved = true;
QString gModelPath;

const char* const kTempoNames[] = {"Prestissimo(200)", "Presto(168)",  "Vivace(140)",     "Allegro(120)",
                                   "Allegro moder(112)", "Moderato(108)", "Andante(76)",  "Adagietto(70)",
                                   "Adagio(66)",       "Larghetto(60)", "Lento(40)",       "Larghissimo(20)"};
// Index = the feel kind of a feel text's playback effect.
const char* const kFeelNames[] = {"Straight",       "Light Swing",   "Regular Swing", "Hearvy Swing",
                                  "Triplet Swing",  "Shuffle",       "Swing 16ths",   "Dotted Eights",
                                  "Notes Inegales", "Light Waltz",   "Viennese Waltz", "Samba",
                                  "Pop",            "Rock",          "Reggae",        "Funk"};
constexpr int kDefaultTempoEntry = 3;

// Reads a style resource whole, up to a zero byte; nothing for a resource that cannot be opened.
QString ReadStyleResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const int nZero = bytes.indexOf('\0');
    if (nZero >= 0)
        bytes.truncate(nZero);
    return QString::fromUtf8(bytes);
}

} // namespace

// The style resources live in this static library; the macro must stand outside any namespace.
static void InitStyleResources()
{
    Q_INIT_RESOURCE(window_style);
}

VorlisWindow* VorlisWindow::GetMainWindow()
{
    return gpMainWindow.data();
}

QString VorlisWindow::GetStyleSheet()
{
    InitStyleResources();
    return ReadStyleResource(QStringLiteral(":/Resources/stylesheet.qss")) +
           ReadStyleResource(QStringLiteral(":/Resources/stylesheet.mac.qss"));
}

bool VorlisWindow::IsSaved()
{
    return gbSaved;
}

void VorlisWindow::SetSaved(bool bSaved)
{
    gbSaved = bSaved;
}

void VorlisWindow::setChanged()
{
    gbSaved = false;
    // Many commands mark the project after their last redraw, and the view reports nothing more: the title
    // takes its mark now, not at the next change of the view. A worker thread leaves the title to the window.
    VorlisWindow* pWindow = gpMainWindow.data();
    if (pWindow && QThread::currentThread() == pWindow->thread())
        pWindow->ChangeTitleIfWereChanges();
}

void VorlisWindow::SetModelPath(const QString& path)
{
    gModelPath = path;
}

VorlisWindow::VorlisWindow(QWidget* pParent, Qt::WindowFlags flags)
    : QMainWindow(pParent, flags), m_pServices(std::make_unique<CMainWindowServices>(this)),
      m_pScanLayoutHost(std::make_unique<WindowScanLayoutHost>(this))
{
    QApplication::setStyle(new CToolBarStyle);

    // The form's score view asks the editor's preferences as it is made, so the window's answers are in place
    // first; none of them reaches the form before it exists (they find the window through gpMainWindow).
    m_pServices->RegisterAll();
    PrepareMainWindowForm();
    m_ui.setupUi(this);
    setCentralWidget(m_ui.splitter_main);
    setStyleSheet(GetStyleSheet());
    // The form's scan layout widgets are made knowing only their parents: they get what they show here.
    m_ui.listWidget->SetHost(m_pScanLayoutHost.get());
    m_ui.widget_source->SetHost(m_pScanLayoutHost.get());
    m_ui.scrollArea->setStripStyleSheet(GetStyleSheet());
    // The shortcut store keys each action by its untranslated what's-this text, so it takes the actions now,
    // before the first language is installed and the texts applied again.
    QList<QAction*> shortcutActions;
    GetShortcutActions(shortcutActions);
    m_shortcuts.SetActions(shortcutActions);

    gpMainWindow = this;
    // The scan project closes its progress window through the run's host as soon as the window resets it.
    RegisterOcrRunHost();
    // The view was made with the form, before the preferences it starts from were in reach.
    if (CScoreView* pView = GetFrameView()->GetScoreView())
        pView->SetViewMode(CDlgPreference_General::GetState_PageViewMode());
    // The rulers and their unit as the last session left them.
    GetFrameView()->ApplyRulerPreferences();

    // The model ships unenciphered: it is read as it stands. Without it (or without the classifier's networks)
    // the window is built in full all the same, and only recognition is switched off.
    const bool bModel =
        LoadOcrModelResource(gModelPath.isEmpty() ? GetOcrModelResourcePath() : CMString(gModelPath));
    const bool bClassifier = bModel && CreateSymbolRecognizer();
    m_bRecognitionAvailable = bModel && bClassifier;
    CEnvServices::Get()->InitNoteMarkOffsets();

    m_ocrMusic.Close();
    SetAppMode(ApplicationMode::kScan);
    // The editor's and the view's settings of the last session (background, tuplet defaults, play set, zoom,
    // page view mode, tool windows) come back; the exit writes them again.
    CIniFile_EditEnv::LoadAtStartUp();
    CIniFile_ViewEnv::LoadAtStartUp();
    // The page arrangement comes from the view environment (three when it names none), not from the
    // preference's start value that the view was given above.
    if (CScoreView* pView = GetFrameView()->GetScoreView())
        pView->SetViewMode(CDlgPreference_General::GetState_PageViewMode());
    // The rulers and their unit as the last session left them.
    GetFrameView()->ApplyRulerPreferences();

    CScoreViewGUI::InitSoundServices();
    CScoreViewGUI::InitScoreServices();
    // The output device opens once the window is up (below, with the chosen device): the built-in
    // synthesizer reads its SoundFont, a file of a hundred megabytes and more.

    // The scanned page beside the score follows the view's zoom, scrolling and pages.
    CScoreView::SetViewNotifyCallback([](unsigned nKind, void* pData) { ImagePaneNotify(int(nKind), pData); });

    ResetScanProject(GetFrameView());
    // Nothing is open yet: a new score is one of the ways to begin.
    m_ui.actionNew->setVisible(true);

    if (!GetFrameView()->GetHorizontalScrollBar() || !GetFrameView()->GetVerticalScrollBar())
        qWarning("The score area lacks a scroll bar; the score view cannot scroll.");
    m_ui.scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ui.scrollArea->useNoTransientScrollBars();

    m_pSeparatorBeforeAddGraphic = m_ui.mainToolBar->insertSeparator(m_ui.actionAddGraphic);
    m_pSeparatorBeforeAddGraphic->setVisible(false);
    m_pSeparatorBeforeSave = m_ui.mainToolBar->insertSeparator(m_ui.actionSave);

    QWidget* const apBarParents[4] = {m_ui.scrollArea, m_ui.scrollArea, m_ui.widget_source, m_ui.widget_source};
    for (int i = 0; i < 4; ++i) {
        m_apSeparatorBars[i] = new QWidget(apBarParents[i]);
        m_apSeparatorBars[i]->setGeometry(0, 0, 0, 0);
        m_apSeparatorBars[i]->setStyleSheet(QStringLiteral("background-color: rgb(120, 120, 120);"));
    }

    BuildTempoToolBar();

    m_pAutoSaveTimer = new QTimer(this);
    m_pAutoSaveTimer->setInterval(kAutoSaveIntervalMs);

    InitTempoBox();
    UpdateFeelBox();

    connect(m_pTempoField, &QLineEdit::editingFinished, this, &VorlisWindow::tempoEditingFinished);
    // Whoever puts the score's tempo into the field (an opened, new or imported score, an undo), the box
    // names that tempo too.
    connect(m_pTempoField, &QLineEdit::textChanged, this, [this]() { SyncTempoBox(); });
    connect(m_pTempoBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VorlisWindow::cmd_tempoBoxChanged);
    connect(m_pAutoSaveTimer, &QTimer::timeout, this, &VorlisWindow::OnTimerAutoSaveBackupFile);
    connect(m_pFeelBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VorlisWindow::cmd_feelBoxChanged);

    CreateCloseButton();

    BalanceScoreSplitter();
    m_ui.splitter_scoreview->setOrientation(Qt::Horizontal);
    QIcon layoutIcon;
    layoutIcon.addFile(QStringLiteral(":/Image/Resources/images/white_horizontal.png"), QSize(), QIcon::Normal);
    layoutIcon.addFile(QStringLiteral(":/Image/Resources/images/white_horizontal_select.png"), QSize(),
                       QIcon::Active);
    layoutIcon.addFile(QStringLiteral(":/Image/Resources/images/white_horizontal_disable.png"), QSize(),
                       QIcon::Disabled);
    m_ui.actionLayout->setIcon(layoutIcon);

    PlaceSourceArrows();

    initConnections();
    qApp->installEventFilter(this);
    InitRecentMenus();

    HidePalettesExcept(nullptr);
    m_ui.splitter_main->setSizes({0, m_ui.splitter_main->width()});

    showMaximized();
    m_nUiTimerId = startTimer(500, Qt::CoarseTimer);
    QTimerEvent firstTick(m_nUiTimerId);
    timerEvent(&firstTick);
    m_ui.pushButton_MoveUp->hide();
    m_ui.pushButton_MoveDown->hide();

    ApplyStartSettings();
    ClearRecognitionTempFolders();

    insertToolBar(m_ui.toolBar_Text, m_ui.toolBar_NoteAttach2);
    insertToolBarBreak(m_ui.toolBar_Text);

    // The interface language: the stored one, else German on a German system.
    QString localeName = QLocale::system().name();
    const int nUnderscore = localeName.lastIndexOf(QLatin1Char('_'));
    if (nUnderscore >= 0)
        localeName.truncate(nUnderscore);
    const int nDefaultLanguage = localeName == QLatin1String("de") ? 1 : 0;
    OnCmd_LanguageKind(ReadSettingsInt(QStringLiteral("Language"), nDefaultLanguage), true);
    // The notation programs the export can hand the score to, and the user's favourite among them.
    DetectNotationPrograms();
    LoadFavoriteNotationEditor();

    UpdateWindowTitle();
    setAcceptDrops(true);
    gbSaved = true;
    // Process-wide as the view reads it, but a new window starts out of select mode.
    SetSelectMode(false);
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        // The update check needs an address to ask; none is built in, so with the setting empty (its default)
        // nothing is queued at all.
        if (ReadSettingsBool(settings, QStringLiteral("AutomaticCheckForUpdates"), true) &&
            !settings.value(QStringLiteral("UpdateCheckAddress")).toString().isEmpty())
            QTimer::singleShot(500, this, &VorlisWindow::cmd_AutomaticallyCheckForUpdates);
    }

    ApplyRecognitionLanguages();
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        if (ReadSettingsInt(settings, QStringLiteral("ShowRecognitionLanguageDialog"), -1) == -1)
            settings.setValue(QStringLiteral("ShowRecognitionLanguageDialog"), true);
        // The form ticks the debug viewer; the user's last choice holds, and a first start has it off.
        const int nDebugViewer = ReadSettingsInt(settings, QStringLiteral("DebugImageViewer"), -1);
        if (nDebugViewer == -1)
            settings.setValue(QStringLiteral("DebugImageViewer"), 0);
        m_ui.actionDebug_image_viewer->setChecked(nDebugViewer > 0);
    }
    m_ui.menuHide_actions->menuAction()->setVisible(false);
    UpdateToolBarIcons();

    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        QString device = settings.value(QStringLiteral("SelectedMidiDevice")).toString();
        if (device.isEmpty()) {
            device = QStringLiteral("Default Output");
            settings.setValue(QStringLiteral("SelectedMidiDevice"), device);
        }
        // The built-in synthesizer's SoundFont takes a quarter of a second to read from a warm disk cache and
        // well over a second from a cold one: it is read on a thread of its own, and the device opens on the
        // first turn of the event loop, so the window is up and answers meanwhile. Opening the chosen device
        // falls back to the built-in synthesizer by itself, so the SoundFont is read once.
        CSynthPort::SetLoadSoundFontInBackground(true);
        QTimer::singleShot(0, this, [device]() {
            if (CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer())
                pPlayer->OpenMusicDevice(device);
        });
    }

    m_scanLayoutState = saveState();
    m_notationLayoutState = m_scanLayoutState;

    if (!m_bRecognitionAvailable) {
        for (QAction* pAction : {m_ui.actionScan, m_ui.actionApp, m_ui.actionAddGraphic, m_ui.actionImportScanner,
                                 m_ui.action_Rescan_All_Pages, m_ui.actionRecognize_Remaining_Pages,
                                 m_ui.actionImport_by_PDF_to_MusicXML})
            pAction->setEnabled(false);
        // Said once, without holding up the start: the rest of the program works without recognition.
        auto* pBox = new QMessageBox(QMessageBox::Warning, tr("Recognition unavailable"),
                                     tr("The recognition model could not be read, so scanned pages cannot be "
                                        "recognised. Everything else works as usual."),
                                     QMessageBox::Ok, this);
        pBox->setObjectName(QStringLiteral("recognitionUnavailable"));
        pBox->setAttribute(Qt::WA_DeleteOnClose);
        pBox->open();
    }
    InitScanWorkspace();
}

VorlisWindow::~VorlisWindow()
{
    qApp->removeEventFilter(this);
    EndScanWorkspace();
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.setValue(QStringLiteral("RecognizeLyrics"), CDlgOcrPreference::GetState_UnrecogWithImage());
        settings.setValue(QStringLiteral("TextRecog"), CDlgOcrPreference::GetState_TextRecog());
        settings.setValue(QStringLiteral("ExportXML"), MusicXmlExportTarget::GetPreference());
    }
    // The model is read again by the next window; the run that used it has ended above.
    FreeOcrModel();
    ReleaseSymbolRecognizer();
    ClearRecognitionTempFolders();
    closeAllDialogs(-1);
    // The staff tools refresh the view when they go: while it is still there, not among the children the
    // window's base deletes in any order.
    delete m_pSystemManager;
    delete m_pSystemEditor;
    if (m_pCloseButton)
        m_pCloseButton->hide();
    // The score view goes with the window: its zoom is what the view file remembers for the next start.
    if (CFrameView* pFrame = GetFrameView(); pFrame && pFrame->GetScoreView())
        CEnvServices::Get()->SetRememberedZoom(static_cast<short>(pFrame->GetScoreView()->GetZoomPercent()));
    // Written while the window's services still answer what the files ask of the window.
    CIniFile_EditEnv::SaveAtExit();
    CIniFile_ViewEnv::SaveAtExit();
    // The documents' temporary files of this session are of no use to the next one.
    CIniFile_EditEnv::ClearTempFiles();
    m_pServices->UnregisterAll();
    gpMainWindow = nullptr;
    ResetInterfaceLanguage();
}

CFrameView* VorlisWindow::GetFrameView() const
{
    return m_ui.frame_ScoreView;
}

void VorlisWindow::BuildTempoToolBar()
{
    m_pTempoBox = new CCustomComboBox;
    m_pTempoBox->setStyleSheet(styleSheet() + QLatin1Char('\n') + m_pTempoBox->styleSheet());
    m_pTempoBox->setMinimumWidth(70);
    m_pFeelBox = new CCustomComboBox;
    m_pFeelBox->setStyleSheet(styleSheet() + QLatin1Char('\n') + m_pFeelBox->styleSheet());
    m_pFeelBox->setMinimumWidth(75);

    m_pTempoLabel = new QLabel(tr("Tempo:"));
    m_pTempoLabel->setContentsMargins(5, 0, 5, 0);
    m_pTempoField = new QLineEdit(QString::number(kFreshTempo), this);
    // The whole numbers 20 to 350, without leading zeros.
    m_pTempoField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(2[0-9]|[3-9][0-9]|[12][0-9]{2}|3[0-4][0-9]|350)")), m_pTempoField));
    m_pTempoField->setFixedWidth(30);

    m_pShowOriginalButton = new QToolButton;
    m_pShowOriginalButton->setStyleSheet(QStringLiteral(
        "QToolButton {color: white; border: none; margin-left: 2px; min-height: 1px; background-color: "
        "rgb(1,152,207)} QToolButton:pressed{background-color: rgb(92,92,92);}"));
    m_pShowOriginalButton->setContentsMargins(5, 0, 5, 0);
    m_pShowOriginalButton->setFixedHeight(35);

    QToolBar* pBar = m_ui.toolBar_4;
    pBar->addWidget(m_pTempoLabel);
    pBar->addWidget(m_pTempoField);
    pBar->addWidget(new QLabel(QStringLiteral(" ")));
    pBar->addWidget(m_pTempoBox);
    pBar->addWidget(new QLabel(QStringLiteral(" ")));
    pBar->addWidget(m_pFeelBox);
    pBar->addWidget(new QLabel(QStringLiteral(" ")));
    m_pShowOriginalAction = pBar->addWidget(m_pShowOriginalButton);
    m_pShowOriginalAction->setVisible(false);
}

void VorlisWindow::InitTempoBox()
{
    // Each entry keeps its preset text as data: the entry the score's tempo falls in shows that tempo.
    for (const char* pszName : kTempoNames)
        m_pTempoBox->addItem(QLatin1String(pszName), QLatin1String(pszName));
    m_pTempoBox->setCurrentIndex(kDefaultTempoEntry);
}

void VorlisWindow::UpdateFeelBox()
{
    {
        const QSignalBlocker blocker(m_pFeelBox);
        m_pFeelBox->clear();
        for (const char* pszName : kFeelNames)
            m_pFeelBox->addItem(QLatin1String(pszName));
        m_pFeelBox->setCurrentIndex(0);
    }
    // The score's feel is the first common text of its first bar that carries a feel effect.
    CScoreView* pView = GetFrameView()->GetScoreView();
    CScScore* pScore = pView ? pView->GetScore() : nullptr;
    CScStaff* pStaff = pScore ? pScore->GetStaffAt(0) : nullptr;
    CScBar* pBar = pStaff ? pStaff->GetBarAt(0) : nullptr;
    for (CScObject* pObject = pBar ? pBar->GetFirstSubObject() : nullptr; pObject;
         pObject = pObject->GetNextObject()) {
        if (!pObject->IsKindOf(ScKind::kText) || static_cast<CScTextMsg*>(pObject)->GetKind() != 0)
            continue;
        CScBaseEffect* pEffect = pObject->GetEffect();
        if (!pEffect || pEffect->GetKind() != CScFeelEffect::kKind)
            continue;
        const QSignalBlocker blocker(m_pFeelBox);
        m_pFeelBox->setCurrentIndex(static_cast<CScFeelEffect*>(pEffect)->GetFeelKind());
        break;
    }
    // The playback panel names the same feel as the box, also after the score changed under it.
    if (m_pPlaybackDialog)
        m_pPlaybackDialog->SetFeelIndex(m_pFeelBox->currentIndex());
}

void VorlisWindow::CreateCloseButton()
{
    m_pCloseButton = new QToolButton;
    m_pCloseButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pCloseButton->setIcon(QIcon(QStringLiteral(":/Image/Resources/images/cross.png")));
    m_pCloseButton->setStyleSheet(QStringLiteral("QPushButton {color:white} QPushButton:flat{ border: none; }"));
    auto* pContainer = new QWidget;
    pContainer->setStyleSheet(QStringLiteral("QWidget { background:transparent; }"));
    auto* pLayout = new QHBoxLayout(pContainer);
    pLayout->setContentsMargins(0, 1, 0, 1);
    pLayout->addWidget(m_pCloseButton);
    RetranslateCloseButton();
    m_pCloseButton->hide();
    m_ui.toolBar_4->addWidget(pContainer);
    connect(m_pCloseButton, &QToolButton::clicked, this, &VorlisWindow::cmd_CloseProject);
}

void VorlisWindow::RetranslateCloseButton()
{
    if (m_pCloseButton)
        m_pCloseButton->setText(tr("Close"));
}

void VorlisWindow::ShowCloseButton(bool bVisible)
{
    if (m_pCloseButton)
        m_pCloseButton->setVisible(bVisible);
}

void VorlisWindow::BalanceScoreSplitter()
{
    if (m_ui.splitter_scoreview->orientation() != Qt::Vertical)
        return;
    const int nHalf = m_ui.splitter_main->height() / 2;
    m_ui.splitter_scoreview->setSizes({nHalf, nHalf});
}

void VorlisWindow::PlaceSourceArrows()
{
    const int nX = m_ui.splitter_main->width() + 90;
    m_ui.pushButton_MoveUp->setParent(m_ui.widget_source);
    m_ui.pushButton_MoveUp->setGeometry(nX, m_ui.splitter_main->height() / 2 + 20, 38, 38);
    m_ui.pushButton_MoveUp->show();
    m_ui.pushButton_MoveDown->setParent(m_ui.scrollArea);
    m_ui.pushButton_MoveDown->setGeometry(nX, 0, 38, 38);
    m_ui.pushButton_MoveDown->show();
    m_ui.labelOriginal->setParent(m_ui.widget_source);
    m_ui.labelScan->setParent(m_ui.scrollArea);
    BalanceScoreSplitter();
    RefreshSourceImageView();
}

void VorlisWindow::RefreshSourceImageView()
{
    // A repaint alone would copy the page rendered at the pane's old size.
    if (CImageSourceView* pSource = GetImageSourceView())
        pSource->RefreshView();
}

void VorlisWindow::HidePalettesExcept(QWidget* pPalette)
{
    const std::pair<QToolBar*, QAction*> palettes[] = {
        {m_ui.toolBar_Note, m_ui.actionNote_Window},
        {m_ui.toolBar_Clef, m_ui.actionClef_Window},
        {m_ui.toolBar_NoteAttach1, m_ui.actionNote_Attach_Window},
        {m_ui.toolBar_NoteAttach2, m_ui.actionNote_Attach_Window},
        {m_ui.toolBar_Text, m_ui.actionText_Window},
        {m_ui.toolBar_Dynamic, m_ui.actionDynamic_Window},
        {m_ui.toolBar_MeasLine, m_ui.actionMeasLine_Window},
    };
    for (const auto& palette : palettes) {
        if (palette.first == pPalette)
            continue;
        palette.first->hide();
        palette.second->setChecked(false);
    }
    m_ui.actionRecord->setVisible(false);
}

void VorlisWindow::ApplyStartSettings()
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    CDlgOcrPreference::SetState_UnrecogWithImage(
        ReadSettingsBool(settings, QStringLiteral("RecognizeLyrics"), true));
    // One default for the whole program: the preference page resets to it too.
    CDlgOcrPreference::SetState_UnrecogExpressions(
        ReadSettingsBool(settings, QStringLiteral("RecognizeExpressions"), true));
    // Text recognition is on at every start, whatever was stored.
    CDlgOcrPreference::SetState_TextRecog(true);
    MusicXmlExportTarget::SetPreference(
        ReadSettingsInt(settings, QStringLiteral("ExportXML"), MusicXmlExportTarget::kNoPriority));
}

void VorlisWindow::ApplyRecognitionLanguages()
{
    QAction* const apActions[] = {m_ui.actionOcrEnglish, m_ui.actionOcrGerman, m_ui.actionOcrFrench,
                                  m_ui.actionOcrItalian};
    const char* const apszCodes[] = {"eng", "deu", "fra", "ita"};
    for (QAction* pAction : apActions)
        pAction->setChecked(false);
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    const QString languages = settings.value(QStringLiteral("RecognitionLanguage")).toString();
    if (languages.isEmpty()) {
        settings.setValue(QStringLiteral("RecognitionLanguage"),
                          QString::fromLatin1(CLoadSem::kWindowRecognitionLanguages));
        m_ui.actionOcrEnglish->setChecked(true);
        m_ui.actionOcrGerman->setChecked(true);
        return;
    }
    for (int i = 0; i < 4; ++i)
        apActions[i]->setChecked(languages.contains(QLatin1String(apszCodes[i]), Qt::CaseSensitive));
}

void VorlisWindow::UpdateWindowTitle()
{
    QString title = tr("Untitled");
    if (!m_strProjectPath.isEmpty()) {
        const QString fileName = QFileInfo(m_strProjectPath).fileName();
        title = fileName.left(fileName.indexOf(QLatin1Char('.')));
    }
    setWindowTitle(title + QStringLiteral(" - Cantivo"));
}

void VorlisWindow::UpdateToolBarIcons()
{
    // The menu pictures of the dark set are white, those of the light set dark. The menus are the window's
    // own, drawn with its palette, which its style sheet sets once the window is polished; a palette change
    // brings the icons anew.
    const bool bDark = IsDarkModeAvailable() && IsDarkModeActive(palette());
    auto icon = [](std::initializer_list<std::pair<const char*, QIcon::Mode>> files) {
        QIcon result;
        for (const auto& file : files)
            result.addFile(QStringLiteral(":/Image/Resources/images/") + QLatin1String(file.first), QSize(),
                           file.second, QIcon::On);
        return result;
    };
    m_ui.actionNew->setIcon(icon({{"btn26_normal.png", QIcon::Normal},
                                  {"btn26_active.png", QIcon::Active},
                                  {bDark ? "menu_ctvo_new_doc.png" : "menu_ctvo_new_doc_light.png", QIcon::Normal},
                                  {"menu_ctvo_new_doc_disable.png", QIcon::Disabled}}));
    m_ui.actionOpenProject->setIcon(
        icon({{bDark ? "menu_ctvo_open_doc.png" : "menu_ctvo_open_doc_light.png", QIcon::Normal},
              {"menu_ctvo_open_doc_disable.png", QIcon::Disabled}}));
    m_ui.actionAddGraphic->setIcon(icon({{"white_add_file.png", QIcon::Normal},
                                         {"white_add_file_select.png", QIcon::Active},
                                         {"white_add_file_disable.png", QIcon::Disabled},
                                         {bDark ? "menu_add_file.png" : "menu_add_file_light.png", QIcon::Normal},
                                         {"menu_add_file_disable.png", QIcon::Disabled}}));
    m_ui.actionUndo->setIcon(icon({{"white_undo.png", QIcon::Normal},
                                   {"white_undo_select.png", QIcon::Active},
                                   {"white_undo_disable.png", QIcon::Disabled}}));
    m_ui.actionRedo->setIcon(icon({{"white_redo.png", QIcon::Normal},
                                   {"white_redo_select.png", QIcon::Active},
                                   {"white_redo_disable.png", QIcon::Disabled}}));
}

void VorlisWindow::GetShortcutActions(QList<QAction*>& actions)
{
    static const char* const kNames[] = {
        "actionUndo", "actionRedo", "actionNew", "actionAddGraphic", "actionZoomIn", "actionZoomOut",
        "actionAll_voices", "actionVoice_1", "actionVoice_2", "actionVoice_3", "actionVoice_4", "actionVoice_5",
        "actionVoice_6", "actionVoice_7", "actionVoice_8", "actionTo_Voice1", "actionTo_Voice2", "actionTo_Voice3",
        "actionTo_Voice4", "actionTo_Voice5", "actionTo_Voice6", "actionTo_Voice7", "actionTo_Voice8",
        "actionOmcSave", "actionPrint_2", "actionSelect_All", "actionCopy_2", "actionPaste_2", "actionCut_2",
        "actionSwitch_to_Select_mode", "actionSelect_the_current_bar", "actionMove_selected_notes_up",
        "actionSelect_left_note", "actionSelect_right_note", "actionMove_selected_notes_down",
        "actionPlay_Score_Stop_Score", "actionOpenProject", "actionScan", "actionApp", "actionOmcSaveAs",
        "actionExport_as_MusicXML", "actionExport_as_MIDI", "actionChange_Instrument",
        "actionChange_Stem_Direction", "actionChange_TimeSign", "actionAdd_TempoMsg", "actionMixer_4",
        "actionNote_Window", "actionNote_Attach_Window", "actionText_Window", "actionClef_Window",
        "actionDynamic_Window", "actionMeasLine_Window", "actionAdd_Lyrics", "pushButton_NoteTool_Tie",
        "pushButton_NoteTool_Slur", "pushButton_NoteTool_Note1", "pushButton_NoteTool_Note2",
        "pushButton_NoteTool_Note4", "pushButton_NoteTool_Note8", "pushButton_NoteTool_Note16",
        "pushButton_NoteTool_Tuplet", "actionDelete", "actionDrag", "actionDottedNote", "actionFull_Screen",
        "actionQuickStart", "actionInsert_Bars", "actionInsert_a_Bar", "actionDelte_Bars",
        "actionDelete_Selected_Bars", "actionChange_Tempo", "actionChange_Key", "actionBar_Properties",
        "actionHide_Staff", "actionShow_or_Hide_Staff", "actionSystem_Break", "actionPage_Break",
        "actionIncrease_the_Number_of_Bars_per_System", "actionDecrease_the_Number_of_Bars_per_Systems",
        "actionChange_the_Number_of_Bars_per_System", "actionIncrease_the_Number_of_Systems_per_Page",
        "actionDecrease_the_Number_of_Systems_per_Page", "actionTransposing_Score", "actionSwitch_to_Text_Edit",
        "actionSwitch_to_Chord_Edit", "actionTopNote", "actionSecondNote", "actionThirdNote", "actionBottomNote",
        "actionRespell_as_Enharmonic", "actionBeamSeparate", "actionGroup_All", "actionSeparating_from_Chord",
        "actionPreference", "actionPlayback", "actionProperties_menu", "actionMixer_4", "actionScan_Assistant",
        "pushButton_NoteTool_Rest1", "pushButton_NoteTool_Rest2", "pushButton_NoteTool_Rest4",
        "pushButton_NoteTool_Rest8", "pushButton_NoteTool_Rest16", "pushButton_NoteTool_Acci_Sharp",
        "pushButton_NoteTool_Acci_Flat", "pushButton_NoteTool_Acci_Natural", "actionText_to_Chord_Symbol",
        "actionMoving_a_whole_octave_Up", "actionMoving_a_whole_octave_Down", "actionShow_Hidden_Elements",
        "actionShow_Lyric_Anchors"};
    actions.clear();
    for (const char* pszName : kNames) {
        if (QAction* pAction = findChild<QAction*>(QLatin1String(pszName)))
            actions << pAction;
    }
}

void VorlisWindow::UpdateMenuTexts()
{
    // The tool bar's two export buttons have no text of their own in the form: without these a pointer over
    // them shows no tip, and the tool bar's overflow menu lists them blank.
    const QString xmlText = QCoreApplication::translate("VorlisScanClass", "Export as MusicXML");
    m_ui.actionSave->setText(xmlText);
    m_ui.actionSave->setToolTip(xmlText);
    const QString programText =
        QCoreApplication::translate("VorlisScanClass", "Export to notation software...");
    m_ui.actionExport_to_notation_software->setText(programText);
    m_ui.actionExport_to_notation_software->setToolTip(programText);
    // The header-text and lyric actions carry their translation keys as form texts; the texts shown are
    // the keys' entries, set here too so that they never depend on what the form's own pass set last.
    const std::pair<QAction*, const char*> keyedTexts[] = {{m_ui.actionTitle, "actionTitle"},
                                                           {m_ui.actionSubTitle, "actionSubTitle"},
                                                           {m_ui.actionComposer, "actionComposer"},
                                                           {m_ui.actionInsertLyric, "actionInsertLyric"}};
    for (const auto& entry : keyedTexts)
        entry.first->setText(QCoreApplication::translate("VorlisScanClass", entry.second));
    if (m_pExitAction)
        m_pExitAction->setText(QCoreApplication::translate("VorlisScanClass", "Exit"));
    if (m_pProgramLogAction)
        m_pProgramLogAction->setText(GetInterfaceLanguage() == 1 ? QStringLiteral("Programmprotokoll anzeigen")
                                                                 : QStringLiteral("Show Program Log"));
}

void VorlisWindow::ResetScanProject(CFrameView* pFrame)
{
    m_ocrMusic.SetProjectOpen(false);
    if (!pFrame)
        pFrame = GetFrameView();
    // The frame's empty document and its page view mode come with the score view.
    m_ocrMusic.Close();
    RefreshSourceImageView();
}

void VorlisWindow::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_nUiTimerId)
        RefreshUiState();
    QMainWindow::timerEvent(pEvent);
}

void VorlisWindow::cmd_Exit()
{
    close();
}

void VorlisWindow::OnCmd_menuAboutShow()
{
    if (CScScore* pScore = GetFrameView()->GetCurrentScore())
        m_ui.actionDeletePage->setEnabled(pScore->GetPageCount() >= 2);
}

void VorlisWindow::CheckVoicePaneAction(int nVoice)
{
    QAction* const apActions[] = {m_ui.actionAll_voices, m_ui.actionVoice_1, m_ui.actionVoice_2,
                                  m_ui.actionVoice_3,    m_ui.actionVoice_4, m_ui.actionVoice_5,
                                  m_ui.actionVoice_6,    m_ui.actionVoice_7, m_ui.actionVoice_8};
    for (int i = 0; i < 9; ++i) {
        apActions[i]->setCheckable(true);
        apActions[i]->setChecked(i == nVoice);
    }
}

void VorlisWindow::CheckBarNumberAction(bool bChecked)
{
    m_ui.actionBarNumber->setCheckable(true);
    m_ui.actionBarNumber->setChecked(bChecked);
}
