// The window's state refresh, one pass at a time (called directly, never waited for on the timer): the
// commands follow the document, the clipboard, the tools and the layout; the start panels follow the file
// list; a notice a pass opens is not opened again by a pass inside it.
#include "WindowFixture.h"

#include "app/startup/StartLog.h"

#include "../scan/ScanFixture.h"
#include "app/widgets/CCustomComboBox.h"
#include "app/widgets/CFilesList.h"
#include "dialogs/assistant/CDlgScanAssistant.h"
#include "dialogs/startscreen/CDlgCantivoMode.h"
#include "dialogs/startscreen/CDlgStart.h"
#include "dialogs/startup/CIntroductoryWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

using windowtest::WindowTest;

// The enabled, checked and visible state of every action of the window, by object name.
QMap<QString, QString> ActionStates(QWidget* pWindow)
{
    QMap<QString, QString> states;
    for (QAction* pAction : pWindow->findChildren<QAction*>()) {
        if (pAction->objectName().isEmpty())
            continue;
        states[pAction->objectName()] = QStringLiteral("%1%2%3")
                                             .arg(pAction->isEnabled() ? 'E' : '-')
                                             .arg(pAction->isChecked() ? 'C' : '-')
                                             .arg(pAction->isVisible() ? 'V' : '-');
    }
    return states;
}

void OfferOnClipboard(const QString& format)
{
    auto* pData = new QMimeData;
    pData->setData(format, QByteArray("CAll", 4));
    QGuiApplication::clipboard()->setMimeData(pData);
    QApplication::processEvents();
}

// A document as the program holds one: the scan project's score, shown by the frame.
class UiStateRefreshTest : public WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        if (m_pWindow) {
            Window().GetFrameView()->DeleteDocument();
            Window().GetScanProject().DeleteScore();
        }
        QGuiApplication::clipboard()->clear();
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    CScScore* OpenDocument(int nPages, int nBars = 4)
    {
        auto pOwned = kit::MakeNewScore({QStringLiteral("Flute")}, nBars);
        CScScore* pScore = pOwned.get();
        while (pScore->GetPageCount() < nPages)
            kit::AppendPage(pScore);
        Window().GetScanProject().SetScore(pOwned.release(), true);
        EXPECT_TRUE(Window().GetFrameView()->AttachDocument(pScore, false));
        return pScore;
    }

    // A quarter rest at the start of the first bar, selected.
    void SelectARest(CScScore* pScore)
    {
        CScBar* pBar = pScore->GetStaffAt(0)->GetBarAt(0);
        auto* pRest = new CScRest(pBar);
        pRest->SetTimePosition(0);
        pRest->SetNoteDuration(3, 0);
        pRest->SetVoice(1);
        pBar->AddSubObject(pRest);
        pScore->GetSelect()->SelectObject(pRest, 0, false);
    }
};

TEST_F(UiStateRefreshTest, WithoutADocumentAPassChangesNoCommand)
{
    ASSERT_EQ(Window().GetFrameView()->GetCurrentScore(), nullptr);
    // States no document would give, so that a pass acting on them shows.
    Ui().actionProperties_menu->setVisible(false);
    Ui().actionDeletePage->setEnabled(true);
    Ui().actionPaste_2->setEnabled(true);
    Ui().actionImport_MusicXML->setVisible(true);
    OfferOnClipboard(QLatin1String(CScClipboard::kMimeFormat));
    const auto before = ActionStates(&Window());
    Window().RefreshUiState();
    EXPECT_EQ(ActionStates(&Window()), before);
}

TEST_F(UiStateRefreshTest, PageCommandsFollowThePageCount)
{
    struct Case
    {
        int nPages;
        bool bDeletePage;
        bool bInsertPage;
        bool bGoToPage;
    };
    const Case cases[] = {{1, false, true, false}, {2, true, true, true}, {949, true, true, true},
                          {950, true, false, true}};
    for (const Case& c : cases) {
        OpenDocument(c.nPages);
        ASSERT_EQ(Window().GetFrameView()->GetPageCount(), c.nPages);
        Window().RefreshUiState();
        EXPECT_EQ(Ui().actionDeletePage->isEnabled(), c.bDeletePage) << c.nPages;
        EXPECT_EQ(Ui().actionInsert_Page->isEnabled(), c.bInsertPage) << c.nPages;
        EXPECT_EQ(Ui().actionGo_to_Page->isEnabled(), c.bGoToPage) << c.nPages;
        EXPECT_TRUE(Ui().actionProperties_menu->isVisible());
        Window().GetFrameView()->DeleteDocument();
        Window().GetScanProject().DeleteScore();
    }
}

// The Organize menu sets Delete Page by the page count as it opens, between two passes of the refresh; without
// a score it leaves the state as it is.
TEST_F(UiStateRefreshTest, OpeningTheOrganizeMenuOffersDeletePageOnlyWithASecondPage)
{
    struct Case
    {
        int nPages;
        bool bBefore;
        bool bAfter;
    };
    const Case cases[] = {{0, true, true}, {0, false, false}, {1, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        if (c.nPages > 0)
            OpenDocument(c.nPages);
        Ui().actionDeletePage->setEnabled(c.bBefore);
        Ui().menuOrganize->popup(QPoint(0, 0));
        EXPECT_EQ(Ui().actionDeletePage->isEnabled(), c.bAfter) << c.nPages << " pages";
        Ui().menuOrganize->hide();
        Window().GetFrameView()->DeleteDocument();
        Window().GetScanProject().DeleteScore();
    }
}

TEST_F(UiStateRefreshTest, OneBarLeavesNothingToGoToOrSelectAll)
{
    OpenDocument(1, 1);
    Window().RefreshUiState();
    EXPECT_FALSE(Ui().actionGo_to_Bar->isEnabled());
    EXPECT_FALSE(Ui().actionSelect_All->isEnabled());
    Window().GetFrameView()->DeleteDocument();
    Window().GetScanProject().DeleteScore();
    OpenDocument(1, 2);
    Window().RefreshUiState();
    EXPECT_TRUE(Ui().actionGo_to_Bar->isEnabled());
    EXPECT_TRUE(Ui().actionSelect_All->isEnabled());
}

TEST_F(UiStateRefreshTest, PasteNeedsTheScoresOwnFormatAndAnUnlockedScore)
{
    CScScore* pScore = OpenDocument(1);
    Window().RefreshUiState();
    EXPECT_FALSE(Ui().actionPaste_2->isEnabled());

    OfferOnClipboard(QLatin1String(CScClipboard::kMimeFormat));
    Window().RefreshUiState();
    EXPECT_TRUE(Ui().actionPaste_2->isEnabled());

    QGuiApplication::clipboard()->setText(QStringLiteral("Score Doc Ver 3"));
    QApplication::processEvents();
    Window().RefreshUiState();
    EXPECT_FALSE(Ui().actionPaste_2->isEnabled());

    OfferOnClipboard(QLatin1String(CScClipboard::kMimeFormat));
    pScore->SetScoreLocked(true);
    Window().RefreshUiState();
    EXPECT_FALSE(Ui().actionPaste_2->isEnabled());
    pScore->SetScoreLocked(false);
}

TEST_F(UiStateRefreshTest, CopyAndCutNeedASelectionInAnUnlockedScore)
{
    CScScore* pScore = OpenDocument(1);
    struct Case
    {
        bool bSelect;
        bool bLocked;
        bool bEnabled;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        pScore->GetSelect()->ClearSelection(false);
        if (c.bSelect)
            SelectARest(pScore);
        ASSERT_EQ(pScore->GetSelect()->IsAnySelected(), c.bSelect);
        pScore->SetScoreLocked(c.bLocked);
        Window().RefreshUiState();
        EXPECT_EQ(Ui().actionCopy_2->isEnabled(), c.bEnabled) << c.bSelect << c.bLocked;
        EXPECT_EQ(Ui().actionCut_2->isEnabled(), c.bEnabled) << c.bSelect << c.bLocked;
        EXPECT_EQ(Ui().actionChange_Stem_Direction->isEnabled(), c.bSelect) << c.bSelect << c.bLocked;
    }
    pScore->SetScoreLocked(false);
}

TEST_F(UiStateRefreshTest, TheEraserOrTheHandReleasesTheSelectTool)
{
    OpenDocument(1);
    Ui().actionEraser->setChecked(true);
    Window().RefreshUiState();
    EXPECT_FALSE(Ui().actionSelectOrEdit->isChecked());
    EXPECT_FALSE(VorlisWindow::IsSelectToolActive());

    Ui().actionEraser->setChecked(false);
    Ui().actionDrag->setChecked(true);
    Window().RefreshUiState();
    EXPECT_FALSE(Ui().actionSelectOrEdit->isChecked());
    EXPECT_FALSE(VorlisWindow::IsSelectToolActive());

    Ui().actionDrag->setChecked(false);
    Window().RefreshUiState();
    EXPECT_TRUE(Ui().actionSelectOrEdit->isChecked());
    EXPECT_TRUE(VorlisWindow::IsSelectToolActive());
}

TEST_F(UiStateRefreshTest, ATemplateInTheNotationLayoutHidesTheScoreSaves)
{
    Window().SetAppMode(ApplicationMode::kNotation);
    OpenDocument(1);
    for (const auto& c : {std::make_pair(QStringLiteral("/x/Song.cttf"), false),
                          std::make_pair(QStringLiteral("/x/Song.ctnf"), true)}) {
        Window().SetProjectPath(c.first);
        Window().RefreshUiState();
        EXPECT_EQ(Ui().actionSave_Score_File->isVisible(), c.second) << c.first.toStdString();
        EXPECT_EQ(Ui().actionSave_Score_file_as->isVisible(), c.second) << c.first.toStdString();
        // The scan layout's own commands are out of the notation layout.
        EXPECT_FALSE(Ui().actionOmcSave->isVisible());
        EXPECT_FALSE(Ui().menuRecent_projects->menuAction()->isVisible());
    }
    Window().SetProjectPath(QString());
}

TEST_F(UiStateRefreshTest, WhilePlayingOnlyThePlaybackOptionsGoAndTheTransportFollows)
{
    OpenDocument(2);
    Window().RefreshUiState();
    ASSERT_TRUE(Ui().actionMIDI_Devices->isEnabled());
    ASSERT_TRUE(Ui().actionClose_Project->isEnabled());
    CScoreDoc::SetPlayingDoc(Window().GetFrameView()->GetScoreDoc());
    Window().RefreshUiState();
    for (QAction* pAction : {Ui().actionMIDI_Devices, Ui().actionSound_When_Editing, Ui().actionRepeat,
                             Ui().actionAll_Notes_Off, Ui().actionPlay, Ui().actionUndo, Ui().actionPaste_2,
                             Ui().actionRespell_as_Enharmonic})
        EXPECT_FALSE(pAction->isEnabled()) << pAction->objectName().toStdString();
    EXPECT_FALSE(Window().GetFeelBox()->isEnabled());
    // The document's own commands are not the play's to change.
    EXPECT_TRUE(Ui().actionClose_Project->isEnabled());
    EXPECT_TRUE(Ui().actionDeletePage->isEnabled());
    CScoreDoc::SetPlayingDoc(nullptr);
    Window().RefreshUiState();
    for (QAction* pAction : {Ui().actionMIDI_Devices, Ui().actionPlay, Ui().actionUndo})
        EXPECT_TRUE(pAction->isEnabled()) << pAction->objectName().toStdString();
    EXPECT_TRUE(Window().GetFeelBox()->isEnabled());
}

// Note input: the object under the in-place edit decides which note buttons are live, and the edit takes the
// tools that would get in its way.
TEST_F(UiStateRefreshTest, TheObjectUnderEditDecidesTheNoteButtons)
{
    CScScore* pScore = OpenDocument(1);
    CScBar* pBar = pScore->GetStaffAt(0)->GetBarAt(0);
    auto* pChord = new CScStem(pBar);
    pChord->SetTimePosition(0);
    pChord->SetNoteDuration(3, 0);
    pChord->SetVoice(1);
    pBar->AddSubObject(pChord);
    auto* pHead = new CScNoteHead(pChord);
    pHead->SetDiat(35);
    pChord->InsertNoteHead(pHead);
    auto* pRest = new CScRest(pBar);
    pRest->SetTimePosition(480);
    pRest->SetNoteDuration(3, 0);
    pRest->SetVoice(1);
    pBar->AddSubObject(pRest);

    struct Case
    {
        const char* pszName;
        CScObject* pEdited;
        bool bParenthesis; // the bracket and grace buttons
        bool bDots;        // the tuplet and dot buttons
    };
    const Case cases[] = {{"chord", pChord, true, true}, {"rest", pRest, false, true}, {"none", nullptr, false, false}};
    for (const Case& c : cases) {
        Ui().actionEraser->setChecked(true);
        Ui().pushButton_NoteTool_Dot->setChecked(true);
        pScore->SetEditStatusObject(c.pEdited);
        Window().RefreshUiState();
        for (QAction* pAction : {Ui().pushButton_NoteTool_Acci_Parenth, Ui().pushButton_NoteTool_Acci_Parenth2,
                                 Ui().pushButton_NoteTool_Grace})
            EXPECT_EQ(pAction->isEnabled(), c.bParenthesis) << c.pszName << pAction->objectName().toStdString();
        EXPECT_EQ(Ui().pushButton_NoteTool_Tuplet->isEnabled(), c.bDots) << c.pszName;
        EXPECT_EQ(Ui().pushButton_NoteTool_Dot->isEnabled(), true) << c.pszName;
        // Outside note input the dot buttons lose their check; the eraser stays the user's.
        EXPECT_EQ(Ui().pushButton_NoteTool_Dot->isChecked(), c.pEdited != nullptr) << c.pszName;
        EXPECT_EQ(Ui().actionEraser->isChecked(), c.pEdited == nullptr) << c.pszName;
        EXPECT_FALSE(Ui().actionSelectOrEdit->isChecked()) << c.pszName;
        if (c.pEdited) {
            EXPECT_EQ(Window().GetFrameView()->GetScoreView()->GetViewStatus(), CScoreView::kStatusNoteInput)
                << c.pszName;
        }
    }
    pScore->SetEditStatusObject(nullptr);
    Ui().actionEraser->setChecked(false);
}

TEST_F(UiStateRefreshTest, AnOpenDocumentLightsTheTempoControls)
{
    OpenDocument(1);
    Window().GetTempoField()->setEnabled(false);
    Window().RefreshUiState();
    EXPECT_TRUE(Window().GetTempoField()->isEnabled());
    EXPECT_TRUE(Window().GetTempoBox()->isEnabled());
    EXPECT_TRUE(Window().GetTempoLabel()->isEnabled());
    EXPECT_EQ(Window().GetTempoField()->styleSheet(),
              QStringLiteral("QLineEdit{background-color: rgb(56,56,56); }\t\t\t\t\t\t\t\t\t\t "
                             "QLineEdit:focus{background-color: rgb(0,153,204);}"));
}

// The start panels: the mode screen over an empty scan layout, the start page after "Scan", gone with the
// first page.
TEST_F(UiStateRefreshTest, AnEmptyFileListShowsTheModeScreenUntilTheFirstPage)
{
    Window().InitStartUp();
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    Window().ShowStartScreen(false);
    ASSERT_EQ(Window().GetStartScreen(), nullptr);
    Window().RefreshUiState();
    auto* pMode = qobject_cast<CDlgCantivoMode*>(Window().GetStartScreen());
    ASSERT_NE(pMode, nullptr);
    EXPECT_FALSE(pMode->isHidden());

    QTest::mouseClick(pMode->GetModeUi()->toolButtonScanMode, Qt::LeftButton);
    CDlgStart* pStart = Window().GetStartScreen();
    ASSERT_NE(pStart, nullptr);
    EXPECT_EQ(qobject_cast<CDlgCantivoMode*>(pStart), nullptr);
    EXPECT_FALSE(pStart->GetUi()->toolButton_AddGraphic->isHidden());
    // Another pass keeps the start page; it does not bring the mode screen back.
    Window().RefreshUiState();
    EXPECT_EQ(Window().GetStartScreen(), pStart);
    Window().showNormal();
    Window().resize(1400, 900);
    QTest::qWait(20);
    Window().grab().save(kit::OutputImagePath(QStringLiteral("UiStateRefresh_StartPage.png")));

    kit::TempFolder folder;
    const QString image = scantest::DrawPage(folder.file(QStringLiteral("page.png")));
    ASSERT_TRUE(Window().GetFilesList()->AddFile(0, new QListWidgetItem, QStringList{image}, image));
    Window().RefreshUiState();
    EXPECT_EQ(Window().GetStartScreen(), nullptr);
    Window().GetFilesList()->clear();
}

TEST_F(UiStateRefreshTest, TheAssistantsActionAloneShowsAndHidesIt)
{
    Window().InitStartUp();
    Ui().actionScan_Assistant->setChecked(false);
    Ui().actionScan_Assistant->trigger();
    CDlgScanAssistant* pAssistant = Window().GetScanAssistant();
    ASSERT_NE(pAssistant, nullptr);
    EXPECT_TRUE(pAssistant->isVisible());
    Ui().actionScan_Assistant->trigger();
    EXPECT_EQ(Window().GetScanAssistant(), pAssistant);
    EXPECT_FALSE(pAssistant->isVisible());
    Ui().actionScan_Assistant->trigger();
    EXPECT_TRUE(pAssistant->isVisible());
    // The bar-line step brings its palette and leaving it takes the palette away.
    for (int i = 0; i < StepBarlines; ++i)
        pAssistant->onNextClicked();
    EXPECT_FALSE(Ui().toolBar_MeasLine->isHidden());
    pAssistant->onNextClicked();
    EXPECT_TRUE(Ui().toolBar_MeasLine->isHidden());
    EXPECT_FALSE(Ui().actionMeasLine_Window->isChecked());
}

TEST_F(UiStateRefreshTest, TheIntroductionStandsNearTheTopRightCornerAndReplacesTheLastOne)
{
    Window().showNormal();
    Window().setGeometry(100, 50, 1200, 800);
    QApplication::processEvents();
    Window().showIntroductoryWindow();
    CIntroductoryWindow* pIntro = Window().GetIntroductoryWindow();
    ASSERT_NE(pIntro, nullptr);
    EXPECT_TRUE(pIntro->isVisible());
    EXPECT_TRUE(pIntro->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Settings().value(QStringLiteral("ShowIntroductoryWindow")).toBool());
    // Placed by the size it has before it is shown: with the window's right edge at 1299 and an
    // introduction 401 wide, 1299 - 601.5 is cut to 697.
    const QRect main = Window().geometry();
    const QSize own = CIntroductoryWindow().size();
    EXPECT_EQ(pIntro->pos().x(), static_cast<int>(main.right() - 1.5 * own.width()));
    EXPECT_EQ(pIntro->pos().y(), main.top() + own.height());
    // A second call puts a new one in its place.
    QPointer<CIntroductoryWindow> pFirst = pIntro;
    Window().showIntroductoryWindow();
    EXPECT_TRUE(pFirst.isNull());
    ASSERT_NE(Window().GetIntroductoryWindow(), nullptr);
}

TEST_F(UiStateRefreshTest, TheIntroductionTurnedOffIsNotMade)
{
    Settings().setValue(QStringLiteral("ShowIntroductoryWindow"), false);
    Window().showIntroductoryWindow();
    EXPECT_EQ(Window().GetIntroductoryWindow(), nullptr);
}

TEST_F(UiStateRefreshTest, TheSystemsStepStartsAtTheFirstBarUnlessTheCaretIsElsewhere)
{
    // The step's dialogs are another command's; whatever modal one comes is closed.
    uitest::ModalDriver driver([](QWidget* pModal) { pModal->close(); });
    Window().cmd_OpenAssistantStepDialog(StepSystems);
    CScScore* pScore = OpenDocument(1);
    pScore->SetCaretBar(nullptr);
    ASSERT_EQ(pScore->GetCurrentBar(false), nullptr);
    Window().cmd_OpenAssistantStepDialog(StepSystems);
    EXPECT_EQ(pScore->GetCurrentBar(false), pScore->GetStaffAt(0)->GetBarAt(0));
    CScBar* pThird = pScore->GetStaffAt(0)->GetBarAt(2);
    pScore->SetCaretBar(pThird);
    Window().cmd_OpenAssistantStepDialog(StepSystems);
    EXPECT_EQ(pScore->GetCurrentBar(false), pThird);
}

TEST_F(UiStateRefreshTest, AStepTurnsItsPaletteOrViewOnAndLeavingItTurnsItOffWhateverItWasBefore)
{
    OpenDocument(1);
    struct Case
    {
        int nStep;
        QAction* pAction;
        QToolBar* pPalette; // shown with the action, or none
        bool (*pShown)();   // what the score draws with the action, or none
    };
    const Case cases[] = {
        {StepLinkStaves, Ui().actionShow_SystemStaff_ColorHighlight, nullptr, &CScScore::IsSystemStaffHighlightVisible},
        {StepBarlines, Ui().actionMeasLine_Window, Ui().toolBar_MeasLine, nullptr},
        {StepClefs, Ui().actionClef_Window, Ui().toolBar_Clef, nullptr},
        {StepNoteToolbar, Ui().actionNote_Window, Ui().toolBar_Note, nullptr},
        {StepLyricsChords, Ui().actionText_Window, Ui().toolBar_Text, nullptr},
        {StepLyricAnchors, Ui().actionShow_Lyric_Anchors, nullptr, &CScScore::IsLyricAnchorsVisible},
    };
    const auto expectOn = [](const Case& c, bool bOn, const char* pszWhen) {
        EXPECT_EQ(c.pAction->isChecked(), bOn) << c.nStep << " " << pszWhen;
        if (c.pPalette) {
            EXPECT_EQ(!c.pPalette->isHidden(), bOn) << c.nStep << " " << pszWhen;
        }
        if (c.pShown) {
            EXPECT_EQ(c.pShown(), bOn) << c.nStep << " " << pszWhen;
        }
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.pAction->isChecked()) << c.nStep;
        Window().cmd_EnterAssistantStep(c.nStep);
        expectOn(c, true, "entered");
        // Open Tool does what entering did, and twice on stays on.
        Window().cmd_OpenAssistantStepDialog(c.nStep);
        expectOn(c, true, "tool asked for");
        Window().cmd_CloseAssistantStepDialog(c.nStep);
        expectOn(c, false, "left");
        // Switched on by the user before the step, it is off all the same once the step is left.
        c.pAction->trigger();
        expectOn(c, true, "switched on by the user");
        Window().cmd_EnterAssistantStep(c.nStep);
        Window().cmd_CloseAssistantStepDialog(c.nStep);
        expectOn(c, false, "left after the user's switch");
    }
    // Steps without a tool, and numbers that are no step, change nothing and open nothing.
    uitest::ModalDriver driver([](QWidget* pModal) { pModal->close(); });
    for (int nStep : {int(StepWelcome), int(StepToolbars), int(StepErrorMarkings), int(StepVoices),
                      int(StepScanIssues), int(StepNoteCorrections), -1, kAssistantStepCount}) {
        Window().cmd_EnterAssistantStep(nStep);
        Window().cmd_OpenAssistantStepDialog(nStep);
        Window().cmd_CloseAssistantStepDialog(nStep);
        for (const Case& c : cases)
            expectOn(c, false, "a step without a tool");
    }
    EXPECT_EQ(driver.Seen(), 0);
}

// The notice box runs its own event loop: the timer's passes keep coming while it is open.
TEST_F(UiStateRefreshTest, TheLowResolutionNoticeIsShownOnceAndNoPassRunsInsideItsBox)
{
    CScScore* pScore = OpenDocument(1);
    ASSERT_EQ(pScore->GetPageCount(), 1);
    Window().SetLowResolutionNotice(QStringLiteral("small.png"));
    QStringList texts;
    bool bInnerPassChangedNothing = false;
    int nNestedBoxes = 0;
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        ASSERT_NE(pBox, nullptr);
        texts << pBox->text();
        if (texts.size() == 1) {
            // A state no pass leaves for a one-page score, and a second notice arriving meanwhile.
            Ui().actionDeletePage->setEnabled(true);
            Window().SetLowResolutionNotice(QStringLiteral("other.png"));
            // A box a pass inside would open over this one is counted and closed, so that the test ends.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&]() {
                QWidget* pOther = QApplication::activeModalWidget();
                if (pOther && pOther != pBox) {
                    ++nNestedBoxes;
                    pOther->close();
                }
            });
            closer.start(20);
            Window().RefreshUiState();
            bInnerPassChangedNothing = Ui().actionDeletePage->isEnabled();
        }
        pBox->button(QMessageBox::No)->click();
    });
    Window().RefreshUiState();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("small.png"))) << texts[0].toStdString();
    EXPECT_TRUE(bInnerPassChangedNothing);
    EXPECT_EQ(nNestedBoxes, 0);
    // The notice that came meanwhile waits for the next pass, which shows it alone.
    Window().RefreshUiState();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].contains(QStringLiteral("other.png"))) << texts[1].toStdString();
    EXPECT_FALSE(texts[1].contains(QStringLiteral("small.png")));
    EXPECT_FALSE(Ui().actionDeletePage->isEnabled());
    Window().RefreshUiState();
    EXPECT_EQ(texts.size(), 2);
}

TEST_F(UiStateRefreshTest, AnOlderInstallationIsNeitherLookedForNorDeleted)
{
    kit::TempFolder home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Desktop")));
    const QString entry = home.file(QStringLiteral("Desktop/Cantivo 3"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\n");
    file.close();
    int nBoxes = 0;
    {
        uitest::ModalDriver driver([&](QWidget* pModal) {
            ++nBoxes;
            pModal->close();
        });
        EXPECT_FALSE(Window().RemoveOldInstallation());
        QApplication::processEvents();
    }
    qputenv("HOME", oldHome);
    EXPECT_EQ(nBoxes, 0);
    EXPECT_TRUE(QFile::exists(entry));
}

// The update commands through the checker: nothing is asked of anybody without an address, an address that
// is not HTTPS is refused before anything is sent, and an HTTPS address is asked. The Help menu's check says
// what went wrong, and that it looked for nothing without an address; the automatic one only notes a fault
// in the start log.
TEST_F(UiStateRefreshTest, TheUpdateCommandsAskOnlyAnHttpsAddress)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int nConnections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&]() {
        while (QTcpSocket* pSocket = server.nextPendingConnection()) {
            ++nConnections;
            pSocket->abort();
            pSocket->deleteLater();
        }
    });
    const QString local = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    auto startLog = []() {
        QFile file(GetStartLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    struct Case
    {
        bool bAutomatic;
        QString address;
        int nConnections;
        bool bBox;
        const char* pszLogged; // a new line of the start log holds this; null: no new line
    };
    const Case cases[] = {{false, QString(), 0, true, nullptr},
                          {false, QStringLiteral("http://") + local, 0, true, nullptr},
                          {false, QStringLiteral("https://") + local, 1, true, nullptr},
                          {true, QString(), 0, false, nullptr},
                          {true, QStringLiteral("http://") + local, 0, false, "HTTPS"},
                          {true, QStringLiteral("https://") + local, 1, false, "update check"}};
    for (const Case& c : cases) {
        const std::string name = (c.bAutomatic ? "automatic " : "manual ") + c.address.toStdString();
        nConnections = 0;
        Settings().setValue(QStringLiteral("UpdateCheckAddress"), c.address);
        const QString logBefore = startLog();
        QStringList texts;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
                texts << pBox->text();
            pModal->close();
        });
        if (c.bAutomatic)
            Window().cmd_AutomaticallyCheckForUpdates();
        else
            Ui().actionCheck_for_updates->trigger();
        EXPECT_EQ(nConnections, c.nConnections) << name;
        EXPECT_EQ(texts.size(), c.bBox ? 1 : 0) << name << texts.join('|').toStdString();
        if (c.address.startsWith(QLatin1String("http://")) && !texts.isEmpty()) {
            EXPECT_TRUE(texts[0].contains(QStringLiteral("HTTPS"))) << texts[0].toStdString();
        }
        if (c.address.isEmpty() && !texts.isEmpty()) {
            EXPECT_TRUE(texts[0].contains(QStringLiteral("No update address"))) << texts[0].toStdString();
        }
        const QString logged = startLog().mid(logBefore.size());
        if (c.pszLogged)
            EXPECT_TRUE(logged.contains(QLatin1String(c.pszLogged))) << name << logged.toStdString();
        else
            EXPECT_TRUE(logged.isEmpty()) << name << logged.toStdString();
    }
}

// While a run builds into the scan project's score, a pass reads none of it: the frame has let go of the
// score, the commands stay as they were and a pending notice waits for the end of the run.
class UiStateDuringRunTest : public scantest::ScanTest
{
};

TEST_F(UiStateDuringRunTest, APassDuringARunLeavesTheWorkersScoreAndTheNoticeAlone)
{
    UseStubs();
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("first.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    ASSERT_NE(Window().GetScanProject().GetScore(), nullptr);

    QSemaphore release;
    ASSERT_TRUE(StartHeldRun(release));
    ASSERT_TRUE(Window().IsRecognitionRunning());
    EXPECT_NE(Window().GetFrameView()->GetCurrentScore(), Window().GetScanProject().GetScore());

    Window().SetLowResolutionNotice(QStringLiteral("small.png"));
    Ui().actionDeletePage->setEnabled(true);
    const auto before = ActionStates(&Window());
    const int nBoxes = boxTexts.size();
    Window().RefreshUiState();
    EXPECT_EQ(ActionStates(&Window()), before);
    EXPECT_EQ(boxTexts.size(), nBoxes);
    release.release();
    ASSERT_TRUE(WaitForRunEnd());
    onBuild = nullptr;

    // The run is over: the next pass asks (the fixture answers with the default button).
    Window().RefreshUiState();
    ASSERT_EQ(boxTexts.size(), nBoxes + 1);
    EXPECT_TRUE(boxTexts.last().contains(QStringLiteral("small.png")));
}

TEST_F(UiStateDuringRunTest, YesToTheNoticeBringsTheLastImageBackToTheImageEditor)
{
    UseStubs();
    const QString image = scantest::DrawPage(m_folder.file(QStringLiteral("small.png")));
    Settings().setValue(QStringLiteral("LastPath"), image);
    Window().SetLowResolutionNotice(QStringLiteral("small.png"));
    Window().RefreshUiState();
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_EQ(editorFiles, QStringList{image});
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Window().GetFilesList()->count(), 1);
}

} // namespace
