#include "WindowFixture.h"

#include "../../sound/player/SoundTestDoubles.h"

#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/window/CScoreViewGUI.h"
#include "app/window/ImagePaneNotify.h"
#include "dialogs/prefs/GeneralPreferenceStates.h"
#include "dialogs/setup/HeaderFooterDialogHost.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/services/CMAppServices.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "recognition/run/OcrModelSetup.h"
#include "score/core/CScObject.h"
#include "score/root/CScScore.h"
#include "score/services/ScNotePreview.h"
#include "score/services/ScEditorHost.h"
#include "settings/env/CIniFile_EditEnv.h"
#include "sound/player/CMidiPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QValidator>

using windowtest::WindowTest;

namespace {

// Collects the warnings Qt and our code print while a window is built (a connection that found no slot, a
// form object the wiring did not find).
QStringList* gpWarnings = nullptr;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (gpWarnings && type != QtDebugMsg && type != QtInfoMsg)
        *gpWarnings << message;
}

} // namespace

TEST_F(WindowTest, AnEmptyStoreStartsMaximisedUntitledInTheScanLayoutWithTheDefaults)
{
    Build();
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Untitled - Cantivo"));
    EXPECT_TRUE(Window().windowState() & Qt::WindowMaximized);
    EXPECT_EQ(VorlisWindow::GetMainWindow(), &Window());
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    EXPECT_TRUE(VorlisWindow::IsSaved());

    EXPECT_EQ(Window().GetTempoLabel()->text(), QStringLiteral("Tempo:"));
    EXPECT_EQ(Window().GetTempoField()->text(), QStringLiteral("120"));
    ASSERT_EQ(Window().GetTempoBox()->count(), 12);
    EXPECT_EQ(Window().GetTempoBox()->currentText(), QStringLiteral("Allegro(120)"));
    EXPECT_EQ(Window().GetTempoBox()->itemText(11), QStringLiteral("Larghissimo(20)"));
    ASSERT_EQ(Window().GetFeelBox()->count(), 16);
    EXPECT_EQ(Window().GetFeelBox()->currentText(), QStringLiteral("Straight"));
    EXPECT_EQ(Window().GetFeelBox()->itemText(5), QStringLiteral("Shuffle"));

    QSettings settings = Settings();
    EXPECT_EQ(settings.value("RecognitionLanguage").toString(), QStringLiteral("eng+deu"));
    EXPECT_EQ(settings.value("SelectedMidiDevice").toString(), QStringLiteral("Default Output"));
    EXPECT_EQ(settings.value("ShowRecognitionLanguageDialog").toString(), QStringLiteral("true"));
    EXPECT_TRUE(Action("actionOcrEnglish")->isChecked());
    EXPECT_TRUE(Action("actionOcrGerman")->isChecked());
    EXPECT_FALSE(Action("actionOcrFrench")->isChecked());
    EXPECT_TRUE(CDlgOcrPreference::GetState_UnrecogWithImage());
    EXPECT_TRUE(CDlgOcrPreference::GetState_UnrecogExpressions());
    EXPECT_TRUE(CDlgOcrPreference::GetState_TextRecog());

    // The palettes are hidden, the scan layout's automation off.
    EXPECT_FALSE(Ui().toolBar_Note->isVisible());
    EXPECT_FALSE(Action("actionNote_Window")->isChecked());
    EXPECT_FALSE(Window().GetFrameView()->GetAutoBarWidth());
    // With nothing open the File menu offers every way to begin, a new score too.
    EXPECT_TRUE(Action("actionNew")->isVisible());
    EXPECT_TRUE(Ui().menuFile->actions().contains(Action("actionNew")));
    EXPECT_FALSE(Window().GetLayoutState(false).isEmpty());
}

TEST_F(WindowTest, ConstructionStartsTheServicesAndRegistersTheWindowBelow)
{
    Build();
    EXPECT_TRUE(Window().IsRecognitionAvailable());
    EXPECT_TRUE(IsOcrModelLoaded());
    EXPECT_NE(GetSymbolRecognizer(), nullptr);
    EXPECT_NE(CMidiPlayer::GetMusicPlayer(), nullptr);
    EXPECT_EQ(CScoreViewGUI::GetSoundServicesStarts(), 1);
    EXPECT_EQ(CMAppServices::Get()->GetMainWindow(), &Window());
    EXPECT_NE(dynamic_cast<GeneralPreferenceStates*>(ScPreferenceStates::Get()), nullptr);
    EXPECT_NE(dynamic_cast<HeaderFooterDialogHost*>(ScHeaderFooterHost::Get()), nullptr);
    // The score model reaches the working view's drawing context through the window's host.
    EXPECT_EQ(ScEditorHost::Get()->GetWorkingViewMDC(), Window().GetFrameView()->GetScoreView()->GetMDC());
    EXPECT_EQ(Window().findChild<QMessageBox*>(QStringLiteral("recognitionUnavailable")), nullptr);
    // The frame sits in the score area and has both scroll bars.
    EXPECT_EQ(Window().GetFrameView()->GetHorizontalScrollBar(), Ui().scrollArea->horizontalScrollBar());
    EXPECT_EQ(Window().GetFrameView()->GetVerticalScrollBar(), Ui().scrollArea->verticalScrollBar());

    // The hit tests' shared surface is there before the first click.
    CScHitTestSurface* pSurface = CScObject::GetHitTestSurface();
    EXPECT_NE(pSurface, nullptr);

    // A second start of the services creates nothing new.
    CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    CScoreViewGUI::InitSoundServices();
    CScoreViewGUI::InitScoreServices();
    EXPECT_EQ(CMidiPlayer::GetMusicPlayer(), pPlayer);
    EXPECT_EQ(CScObject::GetHitTestSurface(), pSurface);

    // The window takes its registrations with it: unregistering them afterwards finds nothing to take.
    CMAppServices* pWindowServices = CMAppServices::Get();
    ScPreferenceStates* pWindowStates = ScPreferenceStates::Get();
    ASSERT_NE(dynamic_cast<GeneralPreferenceStates*>(pWindowStates), nullptr);
    Destroy();
    EXPECT_EQ(VorlisWindow::GetMainWindow(), nullptr);
    EXPECT_FALSE(CMAppServices::Unregister(pWindowServices));
    EXPECT_FALSE(ScPreferenceStates::Unregister(pWindowStates));
    // The model's buffer and the classifier go with the window that read them.
    EXPECT_FALSE(IsOcrModelLoaded());
    EXPECT_EQ(GetSymbolRecognizer(), nullptr);
}

TEST_F(WindowTest, TheExitDeletesTheVisibleTemporaryFilesOfTheEnvironment)
{
    Build();
    const QString folder = CIniFile_EditEnv::GetTempFolder();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/History")));
    const QStringList names = {QStringLiteral("a.tmp"), QStringLiteral(".hidden"),
                               QStringLiteral("History/kept.tmp")};
    for (const QString& name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    Destroy();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/a.tmp")));
    // Hidden files and the files of the sub-folders are not the documents' and stay.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.hidden")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/History/kept.tmp")));
    QFile::remove(folder + QStringLiteral("/.hidden"));
    QFile::remove(folder + QStringLiteral("/History/kept.tmp"));
}

TEST_F(WindowTest, ANoteSoundedWhileEditingEndsOnTheViewsTimerOnceItsLengthIsUp)
{
    Build();
    // The window opens its chosen device on the first turn of the event loop; ours takes over after that, in
    // a slot of its own, so that no later opening could delete it under the test.
    QApplication::processEvents();
    CMidiPlayer* pPlayer = CMidiPlayer::GetMusicPlayer();
    ASSERT_TRUE(QTest::qWaitFor([pPlayer] { return pPlayer->GetMusicDevice() != nullptr; }, 2000));
    auto device = std::make_unique<RecordingDevice>();
    RecordingDevice* pDevice = device.get();
    pPlayer->InstallMusicDevice(9, std::move(device));
    const unsigned char key = 60;
    const unsigned char velocity = 90;
    const auto released = [pDevice] {
        for (const RecordingPort::Sent& sent : pDevice->Recorder()->TakeSent()) {
            if (sent.bytes.size() == 3 && sent.bytes[0] == 0x90 && sent.bytes[1] == 60 && sent.bytes[2] == 0)
                return true;
        }
        return false;
    };
    // What editing sounds with "Sound When Editing" on: one key for 300 ms, and no other note after it.
    QElapsedTimer clock;
    clock.start();
    ScNotePreview::Play(0, &key, &velocity, 1, 300, 0, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(released()) << "released before its length";
    const bool bReleased = QTest::qWaitFor(released, 3000);
    EXPECT_TRUE(bReleased) << "the view's timer never ended the note";
    if (bReleased) {
        EXPECT_GE(clock.elapsed(), 300);
    }
}

TEST_F(WindowTest, WithoutTheModelTheWindowIsBuiltInFullAndSaysOnceThatRecognitionIsUnavailable)
{
    VorlisWindow::SetModelPath(QStringLiteral("/nonexistent/OCRBinary"));
    Build();
    EXPECT_FALSE(Window().IsRecognitionAvailable());
    EXPECT_EQ(Window().findChildren<QMessageBox*>(QStringLiteral("recognitionUnavailable")).size(), 1);
    EXPECT_FALSE(Action("actionScan")->isEnabled());
    EXPECT_FALSE(Action("actionAddGraphic")->isEnabled());
    // Everything after the model was still done: settings, language, wiring, title.
    EXPECT_EQ(Settings().value("SelectedMidiDevice").toString(), QStringLiteral("Default Output"));
    EXPECT_EQ(VorlisWindow::GetInterfaceLanguage(), 0);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Untitled - Cantivo"));
    QSignalSpy spy(Window().GetSignalMapper("OnCmd_Clef(int)"), &QSignalMapper::mappedInt);
    Action("pushButton_MeasTool_Clef_Drum")->trigger();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(WindowTest, StoredValuesAreReadWhateverTypeTheyWereWrittenAs)
{
    // Booleans come back from the ini store as "true" and "false"; numbers as texts.
    Store("RecognizeExpressions", false);
    Store("RecognizeLyrics", QStringLiteral("0"));
    Store("TextRecog", false);
    Store("RecognitionLanguage", QStringLiteral("fra+ita"));
    Store("ShowRecognitionLanguageDialog", 0);
    Store("SelectedMidiDevice", QStringLiteral("Keyboard"));
    Build();
    EXPECT_FALSE(CDlgOcrPreference::GetState_UnrecogExpressions());
    EXPECT_FALSE(CDlgOcrPreference::GetState_UnrecogWithImage());
    // Text recognition is on at every start.
    EXPECT_TRUE(CDlgOcrPreference::GetState_TextRecog());
    EXPECT_FALSE(Action("actionOcrEnglish")->isChecked());
    EXPECT_FALSE(Action("actionOcrGerman")->isChecked());
    EXPECT_TRUE(Action("actionOcrFrench")->isChecked());
    EXPECT_TRUE(Action("actionOcrItalian")->isChecked());
    EXPECT_EQ(Settings().value("ShowRecognitionLanguageDialog").toInt(), 0);
    EXPECT_EQ(Settings().value("SelectedMidiDevice").toString(), QStringLiteral("Keyboard"));
    Destroy();
    EXPECT_EQ(Settings().value("TextRecog").toString(), QStringLiteral("true"));
    EXPECT_EQ(Settings().value("ExportXML").toInt(), 7);
}

TEST_F(WindowTest, ARecognitionLanguageInCapitalsChecksNothing)
{
    Store("RecognitionLanguage", QStringLiteral("ENG"));
    Build();
    for (const char* pszName : {"actionOcrEnglish", "actionOcrGerman", "actionOcrFrench", "actionOcrItalian"})
        EXPECT_FALSE(Action(pszName)->isChecked()) << pszName;
}

TEST_F(WindowTest, TheTempoFieldTakesTheWholeNumbers20To350)
{
    Build();
    const QValidator* pValidator = Window().GetTempoField()->validator();
    ASSERT_NE(pValidator, nullptr);
    const struct
    {
        const char* pszText;
        QValidator::State state;
    } cases[] = {
        {"20", QValidator::Acceptable},   {"350", QValidator::Acceptable}, {"120", QValidator::Acceptable},
        {"349", QValidator::Acceptable},  {"99", QValidator::Acceptable},  {"19", QValidator::Intermediate},
        {"351", QValidator::Invalid},     {"0120", QValidator::Invalid},   {"400", QValidator::Invalid},
        {"12a", QValidator::Invalid},     {"-20", QValidator::Invalid},
    };
    for (const auto& entry : cases) {
        QString text = QLatin1String(entry.pszText);
        int nPos = 0;
        EXPECT_EQ(pValidator->validate(text, nPos), entry.state) << entry.pszText;
    }
    // Typed as a user types: 351 stops at 35, and the leading zero of 0120 is refused.
    QLineEdit* pField = Window().GetTempoField();
    pField->clear();
    QTest::keyClicks(pField, QStringLiteral("351"));
    EXPECT_EQ(pField->text(), QStringLiteral("35"));
    pField->clear();
    QTest::keyClicks(pField, QStringLiteral("0120"));
    EXPECT_EQ(pField->text(), QStringLiteral("120"));
}

TEST_F(WindowTest, EachMapperDeliversTheIdOfTheMemberTriggered)
{
    Build();
    const struct
    {
        const char* pszAction;
        const char* pszSlot;
        int nId;
    } cases[] = {
        {"pushButton_MeasTool_Clef_Drum", "OnCmd_Clef(int)", 1420},
        {"pushButton_MeasTool_Clef_Sol8P", "OnCmd_Clef(int)", 1401},
        {"actionTo_Voice3", "OnCmd_MoveToVoice(int)", 0x5F4D5633}, // '_MV3'
        {"actionOcrGerman", "OnCmd_RecognitionLanguageKind(int)", 0},
        {"actionOcrItalian", "OnCmd_RecognitionLanguageKind(int)", 3},
        {"pushButton_Arpeggio_1", "OnCmd_Arpeggio1(int)", 0x41525031}, // 'ARP1'
        {"pushButton_NoteSymTool_1", "OnCmd_Symbol(int)", 1701},
        {"pushButton_NoteSymTool_57", "OnCmd_Symbol(int)", 1757},
        {"pushButton_MeasTool_Dynamic_FFZ", "OnCmd_Dynamic(int)", 1446},
        {"actionGroup_By_32nd", "OnCmd_BeamSub(int)", 0x5F425333}, // '_BS3'
        {"actionVoice_8", "OnCmd_VoicePane(int)", 8},
        {"actionChord_Symbol_and_Fretboard", "cmd_chordShowAction(int)", 57267},
    };
    for (const auto& entry : cases) {
        QSignalMapper* pMapper = Window().GetSignalMapper(entry.pszSlot);
        ASSERT_NE(pMapper, nullptr) << entry.pszSlot;
        QSignalSpy spy(pMapper, &QSignalMapper::mappedInt);
        Action(entry.pszAction)->trigger();
        ASSERT_EQ(spy.count(), 1) << entry.pszAction;
        EXPECT_EQ(spy.at(0).at(0).toInt(), entry.nId) << entry.pszAction;
    }
}

TEST_F(WindowTest, EveryConnectionOfTheWiringFindsItsObjectAndItsSlot)
{
    QStringList warnings;
    gpWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    Build();
    qInstallMessageHandler(previous);
    gpWarnings = nullptr;
    for (const QString& warning : warnings) {
        EXPECT_FALSE(warning.contains(QLatin1String("connect")) || warning.contains(QLatin1String("The form has no")))
            << warning.toStdString();
    }
    // The wiring's own actions: the Exit action ends the File menu, the program log stands in Help.
    EXPECT_EQ(Ui().menuFile->actions().last(), Window().GetExitAction());
    EXPECT_EQ(Window().GetExitAction()->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(Ui().menuHelp->actions().contains(Window().GetProgramLogAction()));
    EXPECT_FALSE(Action("actionBatchCutSamples")->isEnabled());
}

TEST_F(WindowTest, APaletteActionShowsItsPaletteOnceForEachTrigger)
{
    Build();
    Action("actionClef_Window")->trigger();
    EXPECT_TRUE(Action("actionClef_Window")->isChecked());
    EXPECT_TRUE(Ui().toolBar_Clef->isVisible());
    Action("actionClef_Window")->trigger();
    EXPECT_FALSE(Ui().toolBar_Clef->isVisible());
}

TEST_F(WindowTest, TheFirstSwitchToTheNotationLayoutWritesAndChecksTheLayoutAutomation)
{
    Build();
    const char* const apszKeys[] = {"LayoutAutoSetBarWidthWhenEditing", "LayoutAutoSetNumberBarsPerSystemWhenEditing",
                                    "LayoutAutoSetNumberSystemsPerPageWhenEditing"};
    // The scan layout neither reads nor writes them.
    for (const char* pszKey : apszKeys)
        EXPECT_FALSE(Settings().contains(QLatin1String(pszKey))) << pszKey;
    Window().SetAppMode(ApplicationMode::kNotation);
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    for (const char* pszKey : apszKeys)
        EXPECT_EQ(Settings().value(QLatin1String(pszKey)).toInt(), 1) << pszKey;
    EXPECT_TRUE(Action("actionAuto_Set_Bar_Width_When_Editing")->isChecked());
    EXPECT_TRUE(Action("actionAuto_Set_the_Number_of_Bars_per_System_When_Editing")->isChecked());
    EXPECT_TRUE(Action("actionAuto_Set_the_Number_of_Systems_per_Page_When_Editing")->isChecked());
    EXPECT_TRUE(Window().GetFrameView()->GetAutoBarWidth());
    EXPECT_TRUE(Window().GetFrameView()->GetAutoSystemsPerPage());
    EXPECT_EQ(Settings().value("GoToOriginalPositionWhenPause").toInt(), 0);
    EXPECT_EQ(Settings().value("RepeatScorePlay").toInt(), 0);
    EXPECT_FALSE(Settings().contains("ShowPropertiesDialog"));
    // The tool windows wait to be asked for: none covers the score at the first start.
    for (const char* pszAction : {"actionProperties_menu", "actionMixer_4", "actionPlayback"})
        EXPECT_FALSE(Action(pszAction)->isChecked()) << pszAction;
    EXPECT_FALSE(Ui().listWidget->isVisible());
    EXPECT_TRUE(Ui().scrollArea->GetToolbar()->isVisible());

    // Back in the scan layout a stored 0 stays 0 and the automation is off.
    Store(apszKeys[0], 0);
    Window().SetAppMode(ApplicationMode::kScan);
    EXPECT_EQ(Settings().value(QLatin1String(apszKeys[0])).toInt(), 0);
    EXPECT_FALSE(Window().GetFrameView()->GetAutoBarWidth());
    EXPECT_TRUE(Action("actionAuto_Set_Bar_Width_When_Editing")->isChecked());
    EXPECT_TRUE(Ui().widget_source->isVisible());
}

TEST_F(WindowTest, TrackPlayingPositionIsForcedOnAtStartButKeptAcrossModeChanges)
{
    Store("TrackPlayingPosition", 0);
    Build();
    EXPECT_EQ(Settings().value("TrackPlayingPosition").toInt(), 1);
    Store("TrackPlayingPosition", 0);
    Window().SetAppMode(ApplicationMode::kNotation);
    EXPECT_EQ(Settings().value("TrackPlayingPosition").toInt(), 0);
    EXPECT_FALSE(Action("actionTrack_Playing_Position")->isChecked());
}

TEST_F(WindowTest, TheWindowTitleShowsTheProjectNameUpToItsFirstDot)
{
    Build();
    const struct
    {
        const char* pszPath;
        const char* pszTitle;
    } cases[] = {{"/a/b.c.ctnf", "b - Cantivo"}, {"Suite.old.ctnf", "Suite - Cantivo"}, {"", "Untitled - Cantivo"}};
    for (const auto& entry : cases) {
        Window().SetProjectPath(QLatin1String(entry.pszPath));
        Window().UpdateWindowTitle();
        EXPECT_EQ(Window().windowTitle(), QLatin1String(entry.pszTitle)) << entry.pszPath;
    }
}

TEST_F(WindowTest, TheShortcutListHoldsItsActionsWithTheMixerTwice)
{
    Build();
    QList<QAction*> actions;
    Window().GetShortcutActions(actions);
    ASSERT_EQ(actions.size(), 112);
    EXPECT_EQ(actions[46]->objectName(), QStringLiteral("actionMixer_4"));
    EXPECT_EQ(actions[97]->objectName(), QStringLiteral("actionMixer_4"));
    EXPECT_EQ(actions.first()->objectName(), QStringLiteral("actionUndo"));
    EXPECT_EQ(actions.last()->objectName(), QStringLiteral("actionShow_Lyric_Anchors"));
}

namespace {

// The lightness of the ink of a menu-sized icon: the mean over its opaque pixels.
int MenuInkLightness(const QIcon& icon, QIcon::Mode mode)
{
    const QImage image = icon.pixmap(QSize(16, 16), mode, QIcon::On).toImage();
    long sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128) {
                sum += c.lightness();
                ++count;
            }
        }
    }
    return count ? int(sum / count) : -1;
}

} // namespace

TEST_F(WindowTest, TheFileMenuPicturesFollowTheLookOfTheWindowAndComeAnewWithItsPalette)
{
    Build();
    // Polished, the window takes its dark style sheet's palette: white pictures for the dark menus. Without
    // the sheet it is drawn with the light palette of the offscreen desktop: dark pictures.
    Window().ensurePolished();
    ASSERT_LT(Window().palette().color(QPalette::Window).lightness(), 128);
    for (const char* pszName : {"actionNew", "actionOpenProject", "actionAddGraphic"}) {
        SCOPED_TRACE(pszName);
        EXPECT_GT(MenuInkLightness(Action(pszName)->icon(), QIcon::Normal), 200);
    }
    const QString sheet = Window().styleSheet();
    Window().setStyleSheet(QString());
    ASSERT_GT(Window().palette().color(QPalette::Window).lightness(), 128);
    for (const char* pszName : {"actionNew", "actionOpenProject", "actionAddGraphic"}) {
        SCOPED_TRACE(pszName);
        const int ink = MenuInkLightness(Action(pszName)->icon(), QIcon::Normal);
        EXPECT_GE(ink, 0);
        EXPECT_LT(ink, 80);
        // Disabled, the pictures are grey in either look.
        EXPECT_GT(MenuInkLightness(Action(pszName)->icon(), QIcon::Disabled), 80);
    }
    // The tool bar keeps its white pictures whatever the menus show.
    EXPECT_GT(Action("actionNew")->icon().pixmap(QSize(38, 38)).toImage().pixelColor(19, 20).lightness(), 200);
    Window().setStyleSheet(sheet);
    EXPECT_GT(MenuInkLightness(Action("actionOpenProject")->icon(), QIcon::Normal), 200);
}

TEST_F(WindowTest, RecentMenusShowTheirEntriesAndProjectListsDropOtherKinds)
{
    Store("recentFileList", QStringList{"/p/one.png", "/p/two.pdf", "/p/three.jpg"});
    Store("recentProjectList", QStringList{"/p/a.ctvo", "/p/b.ctnf", "/p/c.txt", "nodot"});
    Build();
    QList<QAction*> fileActions;
    for (QAction* pAction : Ui().menuRecent->actions())
        fileActions << pAction;
    ASSERT_EQ(fileActions.size(), 5);
    EXPECT_EQ(fileActions[0]->text(), QStringLiteral("&1 one.png"));
    EXPECT_EQ(fileActions[2]->text(), QStringLiteral("&3 three.jpg"));
    EXPECT_TRUE(fileActions[2]->isVisible());
    EXPECT_FALSE(fileActions[3]->isVisible());
    EXPECT_EQ(Settings().value("recentProjectList").toStringList(), QStringList{"/p/a.ctvo"});
}

TEST_F(WindowTest, ImagePaneNotifyAnswersKindsAboveFiveWithoutTouchingThePane)
{
    EXPECT_EQ(ImagePaneNotify(7, nullptr), 2);
    EXPECT_EQ(ImagePaneNotify(2, nullptr), 0); // no window, no pane
    Build();
    EXPECT_EQ(ImagePaneNotify(7, nullptr), 2);
    EXPECT_EQ(ImagePaneNotify(5, nullptr), 0);
}

TEST_F(WindowTest, OpeningTheScanProjectThatIsOpenReadsNothing)
{
    Build();
    // No project is open: its path is empty, and an empty path (backslashes or not) is the open one.
    EXPECT_FALSE(Window().OpenScanProject(QString()));
    // A file that is not there is refused, and the window says which and why.
    uitest::BoxAnswerer answerer;
    EXPECT_FALSE(Window().OpenScanProject(QStringLiteral("/nonexistent/project.ctvo")));
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Seen().text, QStringLiteral("Error opening file \"project.ctvo\": not a zip archive."));
    EXPECT_EQ(answerer.Seen().pParent, &Window());
}

TEST_F(WindowTest, TheNotationLayoutScreenshot)
{
    Build();
    Window().showNormal();
    Window().resize(1600, 1000);
    Window().SetAppMode(ApplicationMode::kNotation);
    QApplication::processEvents();
    // A new score of three parts long enough for two pages, shown side by side as a pair.
    std::unique_ptr<CScScore> pScore =
        kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Cello")}, 120);
    ASSERT_GE(pScore->GetPageCount(), 2);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pScore.get(), false));
    Window().GetFrameView()->GetScoreView()->SetPageViewMode(2, true);
    QApplication::processEvents();
    const QImage screenshot = Window().grab().toImage();
    EXPECT_EQ(screenshot.size(), QSize(1600, 1000));
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("main-window.png"))));
    Window().GetFrameView()->DeleteDocument();
}

TEST_F(WindowTest, ClosingTheScanViewAsksFirstAndOnYesShowsTheNotationLayoutLeavingTheProjectSaved)
{
    Build();
    // Answers the question box that the command opens, as a user would.
    auto answer = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button]() {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            pBox->button(button)->click();
        });
    };
    answer(QMessageBox::No);
    Action("actionScore")->trigger();
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    EXPECT_TRUE(VorlisWindow::IsSaved());

    answer(QMessageBox::Yes);
    Action("actionScore")->trigger();
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    EXPECT_FALSE(Ui().widget_source->isVisible());
    EXPECT_FALSE(Action("actionScore")->isEnabled());
    // Only the way of looking at it changed: the project stays as saved.
    EXPECT_TRUE(VorlisWindow::IsSaved());
}
