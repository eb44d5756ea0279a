// The tool windows the main window opens beside the score (property window, mixer, playback panel,
// original-image viewer) and the page-size command: what their actions and settings remember when the user
// closes a window and when the program does, and what reaches the score.
#include "WindowFixture.h"

#include "app/widgets/CCustomComboBox.h"
#include "dialogs/bars/CDlgChangeTime.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "dialogs/bars/CDlgInsertPage.h"
#include "dialogs/bars/CDlgSeperateNotes.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/mixer/CMixerTrackItem.h"
#include "dialogs/mixer/CDlgPlayback.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "dialogs/prefs/CDlgEditShortcuts.h"
#include "dialogs/prefs/CShortcutStore.h"
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "dialogs/recognition/CDlgImageViewer.h"
#include "dialogs/recognition/CDlgPaperSetup.h"
#include "dialogs/symbols/CDlgStaffConnect.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using windowtest::WindowTest;

// A flute and oboe score of four bars in the frame, in the notation layout.
class ToolWindowsTest : public WindowTest
{
protected:
    // The order matters: the window has to exist before its mode is set, and the score is attached
    // last, to a window already in the notation layout. The frame gets a plain pointer while the
    // fixture keeps ownership. A failed attach is a fatal failure in SetUp, so googletest skips
    // the test body but still runs TearDown.
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    }

    // Closes the tool windows and detaches the score before the base class tears down. m_pScore is
    // a member of this derived class and is destroyed ahead of the base's members, so the window
    // has to let go of the raw pointer here, while the score still lives. The pointer check covers
    // a set-up that ended before there was a window.
    void TearDown() override
    {
        if (m_pWindow) {
            Window().closeAllDialogs(-1);
            Window().GetFrameView()->DeleteDocument();
        }
        WindowTest::TearDown();
    }

    // The action ends checked after the trigger, as a user's click on an unchecked menu entry leaves it.
    void Check(const char* pszAction)
    {
        // Works from either state. trigger() toggles a checkable action, so an action still
        // checked from an earlier close by the program would end unchecked without the reset.
        // setChecked() does not emit triggered, so the reset does not run the command itself. A
        // failed assertion here leaves only this helper; the calling test goes on.
        QAction* pAction = Action(pszAction);
        pAction->setChecked(false);
        pAction->trigger();
        ASSERT_TRUE(pAction->isChecked());
    }

    // Opens the settings anew for each read, so a check sees what is stored now and not a value
    // kept from before the step under test.
    static QVariant Stored(const char* pszKey) { return Settings().value(QLatin1String(pszKey)); }

    // Owns the score the frame shows. A test that attaches a local score of its own attaches this
    // one again before it ends, because the local score is destroyed before TearDown runs.
    std::unique_ptr<CScScore> m_pScore;
};

// One tool window with the three places its state shows: the menu action, the stored key and the
// window itself.
struct ToolWindowCase
{
    const char* pszName;
    const char* pszAction;
    const char* pszKey;
    // A getter and not a pointer, because the window comes and goes: it is asked again after each
    // step, and a null answer means the window is gone.
    QWidget* (*window)(VorlisWindow&);
};

// The property window is reached through a static function, so its getter ignores the window it is
// given. The lambdas capture nothing, which lets them convert to the plain function pointer of the
// struct.
const ToolWindowCase kToolWindows[] = {
    {"properties", "actionProperties_menu", "ShowPropertiesDialog",
     [](VorlisWindow&) -> QWidget* { return VorlisWindow::GetPropertyWindow(); }},
    {"mixer", "actionMixer_4", "ShowMixerDialog", [](VorlisWindow& w) -> QWidget* { return w.GetMixer(); }},
    {"playback", "actionPlayback", "ShowPlaybackDialog",
     [](VorlisWindow& w) -> QWidget* { return w.GetPlaybackDialog(); }},
};

// The two ways of closing differ only in what they leave behind. A user's close unchecks the
// action and stores false; the program's close destroys the window but leaves the action checked
// and true stored.
TEST_F(ToolWindowsTest, TheCloseBoxUnchecksTheActionAndTheProgramsCloseKeepsIt)
{
    for (const ToolWindowCase& c : kToolWindows) {
        SCOPED_TRACE(c.pszName);
        // The user closes the window by its close box: it stays closed at the next start.
        Check(c.pszAction);
        // Used only up to close(); afterwards the window is asked for again through the getter, so
        // nothing depends on whether the closed object survived.
        QWidget* pWindow = c.window(Window());
        ASSERT_NE(pWindow, nullptr);
        EXPECT_TRUE(pWindow->isVisible());
        // In these stored checks the second argument is the opposite of the expected value, so a
        // read that merely fell back on it would fail the test.
        EXPECT_TRUE(SettingsValueToBool(Stored(c.pszKey), false));
        pWindow->close();
        EXPECT_FALSE(Action(c.pszAction)->isChecked());
        EXPECT_FALSE(SettingsValueToBool(Stored(c.pszKey), true));

        // The program closes it (result -1): it reopens at the next start.
        Check(c.pszAction);
        ASSERT_NE(c.window(Window()), nullptr);
        EXPECT_TRUE(c.window(Window())->isVisible());
        // Closes whatever tool windows are open, not just the one of this round, which also leaves
        // the next round with none open.
        Window().closeAllDialogs(-1);
        EXPECT_EQ(c.window(Window()), nullptr);
        EXPECT_TRUE(Action(c.pszAction)->isChecked());
        EXPECT_TRUE(SettingsValueToBool(Stored(c.pszKey), false));
    }
}

// All three getters return null after the program's close, so they cannot tell the two ways of
// closing apart. Only displayDialogs() shows the difference: it brings back the two windows that
// were still open and leaves out the mixer.
TEST_F(ToolWindowsTest, TheWindowsTheProgramClosedComeBackAndTheOnesTheUserClosedStayClosed)
{
    Check("actionProperties_menu");
    Check("actionPlayback");
    Check("actionMixer_4");
    // Has to come before closeAllDialogs(): the mixer must already count as closed by the user,
    // and the program's close must not turn that wish round again.
    Window().GetMixer()->close();
    Window().closeAllDialogs(-1);
    ASSERT_EQ(VorlisWindow::GetPropertyWindow(), nullptr);
    ASSERT_EQ(Window().GetPlaybackDialog(), nullptr);
    ASSERT_EQ(Window().GetMixer(), nullptr);
    // What an open, a new score or the end of a recognition does.
    Window().displayDialogs();
    ASSERT_NE(VorlisWindow::GetPropertyWindow(), nullptr);
    EXPECT_TRUE(VorlisWindow::GetPropertyWindow()->isVisible());
    ASSERT_NE(Window().GetPlaybackDialog(), nullptr);
    EXPECT_TRUE(Window().GetPlaybackDialog()->isVisible());
    EXPECT_EQ(Window().GetMixer(), nullptr);
}

TEST_F(ToolWindowsTest, TheMixerAndThePlaybackPanelOpenSideBySideInsideTheWindow)
{
    // A known size and place make the later checks exact. With the window at the origin and 900
    // high, geometry().center().y() is (0 + 899) / 2 = 449, so a panel's frame has to start at 450
    // or lower.
    Window().setGeometry(0, 0, 1400, 900);
    // Either may open first: by its action, or as the end of a recognition opens them (playback first).
    for (const char* pszFirst : {"actionMixer_4", "actionPlayback"}) {
        SCOPED_TRACE(pszFirst);
        // Without this the second round would find both panels open from the first one and measure
        // the old places instead of those chosen for the new order.
        Window().closeAllDialogs(-1);
        Check(pszFirst);
        Check(qstrcmp(pszFirst, "actionPlayback") == 0 ? "actionMixer_4" : "actionPlayback");
        ASSERT_NE(Window().GetMixer(), nullptr);
        ASSERT_NE(Window().GetPlaybackDialog(), nullptr);
        // The frame geometry is compared and not the client area, so a title bar that covers the
        // other panel counts as an overlap too.
        const QRect mixer = Window().GetMixer()->frameGeometry();
        const QRect playback = Window().GetPlaybackDialog()->frameGeometry();
        EXPECT_FALSE(mixer.intersects(playback)) << "neither hides the other";
        // The one opened first starts at the window's left; the mixer's rows are wider than a small window,
        // so the second may reach past its right edge, but it starts right of the first.
        const QRect& first = qstrcmp(pszFirst, "actionMixer_4") == 0 ? mixer : playback;
        const QRect& second = qstrcmp(pszFirst, "actionMixer_4") == 0 ? playback : mixer;
        EXPECT_TRUE(Window().geometry().contains(first.topLeft()));
        // QRect::right() is the last column inside the rectangle, so a second panel that starts
        // directly at the edge of the first still passes.
        EXPECT_GT(second.left(), first.right());
        for (const QRect& panel : {mixer, playback})
            EXPECT_GT(panel.top(), Window().geometry().center().y()) << "below the middle of the score";
    }
}

// Unchecking the action hides the mixer and keeps the object, unlike closeAllDialogs(), after
// which the getter returns null. A hidden mixer therefore still has to follow score changes, or it
// would come back with the strips of an old score.
TEST_F(ToolWindowsTest, UncheckingTheMixerHidesItAndCheckingShowsTheSameMixerAgain)
{
    Check("actionMixer_4");
    CDlgMixer* pMixer = Window().GetMixer();
    ASSERT_NE(pMixer, nullptr);
    // One strip for each part, in score order: index 1 is the oboe.
    ASSERT_EQ(pMixer->GetTrackItems().size(), 2);
    EXPECT_EQ(QString(pMixer->GetTrackItems()[1]->GetPart()->GetPartName()), QStringLiteral("Oboe"));

    // Check() left the action checked, so this trigger unchecks it.
    Action("actionMixer_4")->trigger();
    EXPECT_FALSE(Action("actionMixer_4")->isChecked());
    EXPECT_EQ(Window().GetMixer(), pMixer);
    EXPECT_FALSE(pMixer->isVisible());
    EXPECT_FALSE(SettingsValueToBool(Stored("ShowMixerDialog"), true));

    // A third part while the mixer was hidden: it comes back with a strip for it.
    auto pBigger = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Horn")}, 2);
    // The bigger score goes straight to the mixer; the frame still shows the two-part score. That
    // lets the test change the mixer's score while it is hidden, without a new document in the
    // window.
    pMixer->onScoreChanged(pBigger.get());
    Action("actionMixer_4")->trigger();
    EXPECT_EQ(Window().GetMixer(), pMixer);
    EXPECT_TRUE(pMixer->isVisible());
    EXPECT_EQ(pMixer->GetTrackItems().size(), 3);
    // Read as a number, the stored wish has to be 1, so a reader that expects an integer flag
    // agrees with one that expects a bool.
    EXPECT_EQ(SettingsValueToInt(Stored("ShowMixerDialog"), 0), 1);
    // Also takes the mixer off the local three-part score before that score is destroyed at the
    // end of the test.
    Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
    EXPECT_EQ(pMixer->GetScore(), m_pScore.get()) << "the frame's new score reaches the mixer";
    EXPECT_EQ(pMixer->GetTrackItems().size(), 2);
}

// The value goes from the strip's spin box into the note transpose effect of the part. The flute
// is checked as well, so an edit that landed on the wrong part or on both would fail.
TEST_F(ToolWindowsTest, TheMixersTransposeReachesThePartOfTheStaff)
{
    Check("actionMixer_4");
    CDlgMixer* pMixer = Window().GetMixer();
    ASSERT_NE(pMixer, nullptr);
    ASSERT_EQ(pMixer->GetTrackItems().size(), 2);
    auto* pTranspose = pMixer->GetTrackItems()[1]->findChild<QSpinBox*>(QStringLiteral("spinBox_Transpose"));
    ASSERT_NE(pTranspose, nullptr);
    // The change of value makes the spin box emit its signal, as a user's edit does; setting the
    // value it already holds would emit nothing.
    pTranspose->setValue(-3);
    // The part is looked up from the staff and not taken from the strip, so the check reads the
    // score's own structure and would notice a strip tied to a different part.
    auto* pOboe = qobject_cast<CScPart*>(m_pScore->GetStaffAt(1)->GetSuperObjectOfKind(ScKind::kPart));
    auto* pFlute = qobject_cast<CScPart*>(m_pScore->GetStaffAt(0)->GetSuperObjectOfKind(ScKind::kPart));
    ASSERT_NE(pOboe, nullptr);
    ASSERT_NE(pFlute, nullptr);
    EXPECT_EQ(pOboe->GetNoteTransposeEffect().GetTranspose(), -3);
    EXPECT_EQ(pFlute->GetNoteTransposeEffect().GetTranspose(), 0);
}

// With no document there is nothing to show properties of, so the action must not create the
// window, yet the stored wish still follows each toggle.
TEST_F(ToolWindowsTest, WithoutPagesThePropertiesActionOnlyRemembersTheWish)
{
    Window().GetFrameView()->DeleteDocument();
    // Starting from checked, the first trigger unchecks the action and stores false, and the
    // second checks it and stores true. The window stays null through both.
    Action("actionProperties_menu")->setChecked(true);
    Action("actionProperties_menu")->trigger();
    EXPECT_EQ(VorlisWindow::GetPropertyWindow(), nullptr);
    EXPECT_FALSE(SettingsValueToBool(Stored("ShowPropertiesDialog"), true));
    Action("actionProperties_menu")->trigger();
    EXPECT_EQ(VorlisWindow::GetPropertyWindow(), nullptr);
    EXPECT_TRUE(SettingsValueToBool(Stored("ShowPropertiesDialog"), false));
}

// Follows the selection into the property window and out again. PollSelection() reads the score's
// selection and chooses the pages; ResetPropertyWindow() on the editor host is the way back to the
// empty state.
TEST_F(ToolWindowsTest, AnEmptiedSelectionEmptiesThePropertyWindowAndTheCursorComesBack)
{
    Check("actionProperties_menu");
    CPropertyFloatWindow* pProperties = VorlisWindow::GetPropertyWindow();
    ASSERT_NE(pProperties, nullptr);
    EXPECT_EQ(pProperties->width(), 275);
    // A note selected: the note page comes above the common one.
    m_pScore->GetEdit()->ResumeEdit();
    // The caret decides where the note goes, so it has to be on the first bar at time 0 before the
    // insert.
    m_pScore->SetCaretBarAndTime(m_pScore->GetStaffAt(0)->GetBarAt(0), 0);
    // One flag for each MIDI key from 0 to 127. Setting only entry 60 asks for a single note on
    // middle C.
    QVector<char> keys(128, 0);
    keys[60] = 1;
    m_pScore->InsertNoteAtCaret(0, keys.data(), keys.size(), 0, false);
    m_pScore->GetEdit()->EndEdit(false);
    CScObject* pNote = m_pScore->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject();
    // The bar may hold other objects before the chord, so the walk goes on until it meets a stem.
    // If there is none it ends on null, and the assertion below stops the test.
    while (pNote && !pNote->IsKindOf(ScKind::kStem))
        pNote = pNote->GetNextObject();
    ASSERT_NE(pNote, nullptr);
    m_pScore->GetSelect()->SelectObject(pNote, 0, true);
    // Called directly, so the test need not wait for the window to notice the selection by itself.
    pProperties->PollSelection();
    EXPECT_TRUE(pProperties->ArePagesEnabled());
    // The order of the ids counts: the note page has to come first, the common page below it.
    EXPECT_EQ(pProperties->GetShownPageIds(),
              (QVector<int>{CPropertyFloatWindow::kNotePage, CPropertyFloatWindow::kCommonPage}));
    ScEditorHost::Get()->ResetPropertyWindow();
    EXPECT_FALSE(pProperties->ArePagesEnabled());
    EXPECT_FALSE(pProperties->GetPage(CPropertyFloatWindow::kCommonPage)->isEnabled());
    // Emptied does not mean blank: the common page stays in place but is disabled, and only the
    // note page goes.
    EXPECT_EQ(pProperties->GetShownPageIds(), QVector<int>{CPropertyFloatWindow::kCommonPage});

    // Starts from a cursor other than the arrow, so the check below can only pass if
    // RestoreCursor() really changed it.
    Window().setCursor(Qt::WaitCursor);
    ScEditorHost::Get()->RestoreCursor();
    EXPECT_EQ(Window().cursor().shape(), Qt::ArrowCursor);
}

// Feel choices travel both ways between the panel's box and the window's box, and the caret's
// place travels from the score to the panel's label. After each change the two boxes must agree on
// the same index.
TEST_F(ToolWindowsTest, ThePlaybackPanelFollowsTheScoreAndItsFeelReachesTheWindow)
{
    // Chosen before the panel exists, so the panel has to pick up index 2 when it opens and cannot
    // rely on a change signal.
    Window().GetFeelBox()->setCurrentIndex(2);
    Check("actionPlayback");
    CDlgPlayback* pPanel = Window().GetPlaybackDialog();
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->GetScore(), m_pScore.get());
    EXPECT_EQ(pPanel->GetFeelBox()->count(), Window().GetFeelBox()->count());
    EXPECT_EQ(pPanel->GetFeelIndex(), 2);
    // Fatal, because entry 2 of the list is read below.
    ASSERT_GE(pPanel->GetBarList().size(), 3u);

    // The caret on bar 3: the position label shows where that bar starts.
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(2));
    const int nStart = pPanel->GetBarList()[2].nStartTime;
    // Bar 3 must not start at 0, or a label still at the beginning of the piece would match by
    // accident.
    EXPECT_GT(nStart, 0);
    EXPECT_EQ(pPanel->findChild<QLabel*>(QStringLiteral("label_CurrentTime"))->text(), CDlgPlayback::FormatTime(nStart));

    pPanel->GetFeelBox()->setCurrentIndex(11);
    EXPECT_EQ(Window().GetFeelBox()->currentIndex(), 11);
    // While shown, the panel follows a feel chosen in the window's own box.
    Window().GetFeelBox()->setCurrentIndex(7);
    EXPECT_EQ(pPanel->GetFeelIndex(), 7);

    // Hidden and shown again, the panel takes the window's feel without reporting it back.
    Window().GetFeelBox()->setCurrentIndex(4);
    // The panel is showing, so this trigger hides it, and the next one shows the same object
    // again, as the pointer comparison confirms.
    Action("actionPlayback")->trigger();
    EXPECT_FALSE(pPanel->isVisible());
    Action("actionPlayback")->trigger();
    EXPECT_TRUE(pPanel->isVisible());
    EXPECT_EQ(Window().GetPlaybackDialog(), pPanel);
    EXPECT_EQ(pPanel->GetFeelIndex(), 4);
    EXPECT_EQ(Window().GetFeelBox()->currentIndex(), 4);
}

// Space typed while the playback panel is the active window goes through the shortcut map, where the main
// window's own play/stop Space is live as well (the panel is its tool window): one press plays once and the
// next stops, through the main window's command, without the panel's buttons pressing a second time.
TEST_F(ToolWindowsTest, SpaceInThePlaybackPanelPlaysAndStopsOnce)
{
    // Qt only counts an action's shortcut while the widget that carries the action is visible, so
    // the main window has to be shown for its Space to take part.
    Window().show();
    Check("actionPlayback");
    CDlgPlayback* pPanel = Window().GetPlaybackDialog();
    ASSERT_NE(pPanel, nullptr);
    auto* pPlay = pPanel->findChild<QToolButton*>(QStringLiteral("toolButton_Play"));
    auto* pPause = pPanel->findChild<QToolButton*>(QStringLiteral("toolButton_Pause"));
    ASSERT_TRUE(pPlay && pPause);
    // Two counters separate the two ways playback could start: presses of the panel's own buttons,
    // and triggers of the main window's command. One key press must raise the second by one and
    // leave the first at zero.
    int nButtons = 0;
    int nMainWindow = 0;
    QObject::connect(pPlay, &QToolButton::pressed, [&nButtons]() { ++nButtons; });
    QObject::connect(pPause, &QToolButton::pressed, [&nButtons]() { ++nButtons; });
    QObject::connect(Action("actionPlay_Score_Stop_Score"), &QAction::triggered, [&nMainWindow]() { ++nMainWindow; });
    pPanel->activateWindow();
    // activateWindow() is only a request to the platform, so the panel is also made active inside
    // Qt. The assertion below guards the rest, since the shortcut lookup depends on the active
    // window.
    QApplication::setActiveWindow(pPanel);
    ASSERT_EQ(QApplication::activeWindow(), pPanel);
    auto* pSlider = pPanel->findChild<QSlider*>(QStringLiteral("horizontal_Tempo"));
    ASSERT_NE(pSlider, nullptr);
    // The focus is put on the slider on purpose. A focused button would take Space as a click of
    // its own, and the test would no longer tell a shortcut from a button press.
    pSlider->setFocus();

    QTest::keyClick(pSlider, Qt::Key_Space);
    // When two shortcuts match the same key, Qt reports the ambiguity instead of triggering either
    // action, so the counter would still be 0.
    EXPECT_EQ(nMainWindow, 1) << "the key was ambiguous";
    QTest::keyClick(pSlider, Qt::Key_Space);
    EXPECT_EQ(nMainWindow, 2);
    EXPECT_EQ(nButtons, 0);
    // Stops a document that is still playing at this point, so that playback does not run on into
    // the rest of the test and the teardown.
    if (CScoreDoc* pDoc = CScoreDoc::GetPlayingDoc())
        pDoc->StopPlay();

    // A panel of its own, outside the main window, keeps its buttons' Space.
    CDlgPlayback own(QStringList{QStringLiteral("Straight")}, nullptr);
    own.show();
    EXPECT_EQ(own.findChild<QToolButton*>(QStringLiteral("toolButton_Play"))->shortcut(),
              QKeySequence(Qt::Key_Space));
}

// The panel keeps its own copy of the bar list and the first tempo. Edits made directly on the
// score do not reach that copy; a redraw of the score view is what makes the panel read again.
TEST_F(ToolWindowsTest, APlaybackPanelReReadsTheScoreWheneverTheScoreViewChanges)
{
    Check("actionPlayback");
    CDlgPlayback* pPanel = Window().GetPlaybackDialog();
    ASSERT_NE(pPanel, nullptr);
    const size_t nBars = pPanel->GetBarList().size();
    ASSERT_EQ(pPanel->GetBaseTempo(), 120);
    // Changed behind the panel's back: two more bars and a first tempo of 90.
    m_pScore->GetPartList()->AddBars(2, false);
    CScTempoMsg* pMark = m_pScore->GetPartList()->GetGuideBarAt(0)->AddTempoMsg(nullptr, 90, true);
    ASSERT_NE(pMark, nullptr);
    pMark->SetPlayValue(90);
    // Confirms that the copy is still the old one before the redraw, so the new counts below can
    // only come from the redraw.
    ASSERT_EQ(pPanel->GetBarList().size(), nBars);

    // The rectangle is default-constructed: the refresh must follow from the call itself and not
    // from a particular area of the view.
    Window().GetFrameView()->GetScoreView()->RedrawView(CMRect(), false);
    EXPECT_EQ(pPanel->GetBarList().size(), nBars + 2);
    EXPECT_EQ(pPanel->GetBaseTempo(), 90);
    EXPECT_EQ(pPanel->GetScore(), m_pScore.get());
}

// The viewer lists the pages of the window's scan project by their names, in the order they were
// added. Like the mixer, it is hidden by the second trigger and not destroyed.
TEST_F(ToolWindowsTest, ShowOriginalListsThePageImagesAndASecondTimeHidesThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* pszName : {"one.png", "two.png"}) {
        const QString path = folder.filePath(QLatin1String(pszName));
        QImage page(40, 60, QImage::Format_Grayscale8);
        // A QImage made from a size alone has undefined pixels, so it is filled before it is
        // saved.
        page.fill(Qt::white);
        ASSERT_TRUE(page.save(path));
        Window().GetScanProject().AddPage(CMString(path), CMString(QLatin1String(pszName)));
    }
    Action("actionShow_original")->trigger();
    CDlgImageViewer* pViewer = Window().GetImageViewer();
    ASSERT_NE(pViewer, nullptr);
    EXPECT_TRUE(pViewer->isVisible());
    auto* pTree = pViewer->findChild<QTreeWidget*>();
    ASSERT_NE(pTree, nullptr);
    ASSERT_EQ(pTree->topLevelItemCount(), 2);
    EXPECT_EQ(pTree->topLevelItem(0)->text(0), QStringLiteral("one.png"));
    EXPECT_EQ(pTree->topLevelItem(1)->text(0), QStringLiteral("two.png"));
    Action("actionShow_original")->trigger();
    EXPECT_EQ(Window().GetImageViewer(), pViewer);
    EXPECT_FALSE(pViewer->isVisible());
}

TEST_F(ToolWindowsTest, APageSizeSetsEveryPageInOneUndoStep)
{
    // With only one page the test could not tell a command that sets every page from one that sets
    // just the current page.
    CScPage* pSecond = kit::AppendPage(m_pScore.get());
    ASSERT_NE(pSecond, nullptr);
    ASSERT_EQ(m_pScore->GetPageCount(), 2);
    // A print staff as high as the model staff: the factor is 1. At 127 dpi the model staff is 4.8 mm, a
    // size the print staff takes as it stands (it keeps tenths of a millimetre).
    CScScoreHeadSize* pSize = m_pScore->GetHeadSize();
    // The resolution comes first, because the model staff's size in millimetres is worked out from
    // it and the next line copies that size.
    pSize->SetViewportResolution(127);
    pSize->SetPrintStaffSize(pSize->GetViewportStaffSizeMM());
    ASSERT_FLOAT_EQ(pSize->GetViewportStaffSizeMM() / pSize->GetPrintStaffSize(), 1.0f);
    // The second page gets a size of its own, so the Undo check fails if one common size is put
    // back on both pages. These direct setters run before the position is read, so they do not
    // disturb the count of undo steps.
    pSecond->SetWidth(1000);
    pSecond->SetHeight(1500);
    const int nFirstWidth = m_pScore->GetPage(0)->GetWidth();
    const int nFirstHeight = m_pScore->GetPage(0)->GetHeight();
    const int nPosition = m_pScore->GetActionManager()->GetPosition();
    // Starts from a saved project, so the flag can show both outcomes: still saved after Cancel,
    // unsaved after OK.
    VorlisWindow::SetSaved(true);

    // A cancelled paper dialog changes nothing.
    {
        // trigger() does not return while the modal dialog is open, so the answer has to be in
        // place beforehand: the driver's function is called with the dialog and closes it. The
        // block ends this driver before the next one is made.
        uitest::ModalDriver driver([](QWidget* pModal) { qobject_cast<QDialog*>(pModal)->reject(); });
        Action("actionPageSize")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nPosition);
    EXPECT_TRUE(VorlisWindow::IsSaved());

    {
        // The dialog opens on A4 portrait, 210 x 297 mm.
        uitest::ModalDriver driver([](QWidget* pModal) {
            auto* pPaper = qobject_cast<CDlgPaperSetup*>(pModal);
            ASSERT_NE(pPaper, nullptr);
            pPaper->on_Btn_OK_clicked();
        });
        Action("actionPageSize")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    // With a factor of 1 the paper size is not scaled further. Both sides come out at about 11.34
    // units per millimetre: 2381 / 210 and 3367 / 297.
    for (int i = 0; i < m_pScore->GetPageCount(); ++i) {
        EXPECT_EQ(m_pScore->GetPage(i)->GetWidth(), 2381) << i;
        EXPECT_EQ(m_pScore->GetPage(i)->GetHeight(), 3367) << i;
    }
    // One step for the whole command, although it changed two pages, so a single Undo brings back
    // both sizes.
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nPosition + 1);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    m_pScore->Undo();
    EXPECT_EQ(m_pScore->GetPage(0)->GetWidth(), nFirstWidth);
    EXPECT_EQ(m_pScore->GetPage(0)->GetHeight(), nFirstHeight);
    EXPECT_EQ(pSecond->GetWidth(), 1000);
    EXPECT_EQ(pSecond->GetHeight(), 1500);
}

// One way to fill in the insert dialog, with the place where the new pages must then stand.
struct InsertPageCase
{
    const char* pszName;
    bool bBlank;
    bool bBefore;
    int nCount;
    // The score starts with one page. Inserting before it puts the new pages at index 0 and moves
    // the old page behind them; inserting after it puts them at index 1. Two pages before give new
    // pages 0 and 1 and the old page at 2; three pages after give 1 to 3.
    int nFirstNew; // index of the first inserted page
};

TEST_F(ToolWindowsTest, InsertPageAddsBlankOrBarPagesAroundTheCurrentPageInOneUndoStep)
{
    const InsertPageCase cases[] = {
        {"blank before", true, true, 2, 0},
        {"blank after", true, false, 3, 1},
        {"with bars after", false, false, 1, 1},
    };
    ASSERT_EQ(m_pScore->GetPageCount(), 1);
    // Before and after are meant relative to the page the caret is on, so the caret is put on the
    // only page first.
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(0));
    // Kept through all rounds: the inserted pages must be other objects, and after each Undo this
    // same object has to be page 0 again.
    CScPage* pFirst = m_pScore->GetPage(0);
    const int nWidth = pFirst->GetWidth();
    const int nTopMargin = pFirst->GetTopMargin();
    const int nBars = m_pScore->GetBarCount();
    for (const InsertPageCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        const int nPosition = m_pScore->GetActionManager()->GetPosition();
        QString range;
        {
            uitest::ModalDriver driver([&](QWidget* pModal) {
                auto* pInsert = qobject_cast<CDlgInsertPage*>(pModal);
                ASSERT_NE(pInsert, nullptr);
                // Read while the dialog is open and compared after it has closed.
                range = QString::number(pInsert->PagesBox()->maximum());
                pInsert->BlankBox()->setChecked(c.bBlank);
                (c.bBefore ? pInsert->BeforeButton() : pInsert->AfterButton())->setChecked(true);
                pInsert->PagesBox()->setValue(c.nCount);
                pInsert->OnCmd_InsertClicked();
            });
            Action("actionInsert_Page")->trigger();
            EXPECT_EQ(driver.Seen(), 1);
        }
        EXPECT_EQ(range, QStringLiteral("949"));
        ASSERT_EQ(m_pScore->GetPageCount(), 1 + c.nCount);
        for (int i = c.nFirstNew; i < c.nFirstNew + c.nCount; ++i) {
            CScPage* pPage = m_pScore->GetPage(i);
            EXPECT_NE(pPage, pFirst) << i;
            // A blank page is marked as such and has no systems, while a page with bars has
            // neither property. Comparing both with the same flag covers the two kinds in one
            // check.
            EXPECT_EQ(pPage->IsUserEmptyPage(), c.bBlank) << i;
            EXPECT_EQ(pPage->GetSystemCount() == 0, c.bBlank) << i;
            if (c.bBlank) {
                // Blank pages take their width and top margin from the page they are placed
                // beside.
                EXPECT_EQ(pPage->GetWidth(), nWidth) << i;
                EXPECT_EQ(pPage->GetTopMargin(), nTopMargin) << i;
            }
        }
        if (c.bBlank)
            EXPECT_EQ(m_pScore->GetBarCount(), nBars);
        else
            EXPECT_GT(m_pScore->GetBarCount(), nBars);
        EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nPosition + 1);
        // Takes the whole insertion back, so each round starts again from one page and the
        // original number of bars.
        m_pScore->Undo();
        EXPECT_EQ(m_pScore->GetPageCount(), 1);
        EXPECT_EQ(m_pScore->GetPage(0), pFirst);
        EXPECT_EQ(m_pScore->GetBarCount(), nBars);
    }
}

// The editor changes the live action while it is still open, so Cancel has to restore the old list
// actively and OK only has to keep and store the new one.
TEST_F(ToolWindowsTest, TheShortcutEditorKeepsANewKeyOnOkAndGivesTheOldOneBackOnCancel)
{
    const QKeySequence key(Qt::CTRL | Qt::SHIFT | Qt::Key_U);
    // The full list and not just the first key, because an action can have several shortcuts and
    // Cancel has to return all of them.
    const QList<QKeySequence> before = Action("actionUndo")->shortcuts();
    ASSERT_FALSE(before.isEmpty());
    // Cancel runs first: it must leave the action with its old keys, from which the OK round then
    // starts. The settings read after the loop therefore show the result of OK.
    for (bool bOk : {false, true}) {
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        bool bFlagWhileOpen = false;
        QList<QKeySequence> whileOpen;
        {
            uitest::ModalDriver driver([&](QWidget* pModal) {
                auto* pEditor = qobject_cast<CDlgEditShortcuts*>(pModal);
                ASSERT_NE(pEditor, nullptr);
                bFlagWhileOpen = Window().IsEditingShortcuts();
                const int nRow = pEditor->RowOf(Action("actionUndo"));
                ASSERT_GE(nRow, 0);
                pEditor->SetRowShortcut(nRow, key);
                // Taken before the dialog is answered, to catch the moment when the new key is
                // live but not yet confirmed.
                whileOpen = Action("actionUndo")->shortcuts();
                if (bOk)
                    pEditor->OnOkButton();
                else
                    pEditor->OnCancelButton();
            });
            Action("actionEdit_Shortcuts")->trigger();
            EXPECT_EQ(driver.Seen(), 1);
        }
        EXPECT_TRUE(bFlagWhileOpen);
        EXPECT_FALSE(Window().IsEditingShortcuts());
        // The live action takes the key at once, alternatives dropped.
        EXPECT_EQ(whileOpen, QList<QKeySequence>{key});
        EXPECT_EQ(Action("actionUndo")->shortcuts(), bOk ? QList<QKeySequence>{key} : before);
    }
    QSettings settings = Settings();
    // From here on the keys are relative to the group of the user's shortcuts. The entry is found
    // through the action's whatsThis text, by way of KeyOf().
    settings.beginGroup(QLatin1String(CShortcutStore::kUserGroup));
    EXPECT_EQ(CShortcutStore::ShortcutsOf(settings.value(CShortcutStore::KeyOf(Action("actionUndo")->whatsThis()))),
              QList<QKeySequence>{key});
}

// The MIDI keys of the heads of a staff's first bar, lowest first.
QVector<int> FirstBarKeys(CScStaff* pStaff)
{
    // Objects that are not chords and chords marked as deleted are skipped. The sort makes the
    // result independent of how the heads are linked: 84 followed by 55 still gives {55, 84}. A
    // bar without chords gives an empty list.
    QVector<int> keys;
    for (CScObject* pSub = pStaff->GetBarAt(0)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
        auto* pChord = qobject_cast<CScStem*>(pSub);
        if (!pChord || pChord->IsDeleted())
            continue;
        for (CScNoteHead* pHead = pChord->GetFirstNoteHead(); pHead; pHead = pHead->GetNextNoteHead())
            keys.append(pHead->GetMIDIKey());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The chord is built by hand, outside the undo history, and then the dialog is used twice: once
// with a choice it refuses, once with a real split. The refused try must leave the staves, the
// undo position and the saved flag as they were.
TEST_F(ToolWindowsTest, SeparateNotesSplitsTheStaffByPitchInOneUndoStepAndTheMixerFollows)
{
    // A flute chord of G3 and C6 heads, split at C5 (middle C, key 60).
    CScBar* pBar = m_pScore->GetStaffAt(0)->GetBarAt(0);
    auto* pChord = new CScStem(pBar);
    pChord->SetTimePosition(0);
    pChord->SetNoteDuration(3, 0);
    pChord->SetVoice(1);
    pBar->AddSubObject(pChord);
    for (int nKey : {55, 84}) {
        int nStep = 0;
        // Looks for the staff step whose key without an alteration is the wanted one. If no step
        // matches, the count ends at 128 and the assertion stops the test before a wrong head is
        // made.
        while (nStep < 128 && CScNoteHead::CalcMIDIKeyOf(static_cast<short>(nStep), 0) != nKey)
            ++nStep;
        ASSERT_LT(nStep, 128) << nKey;
        auto* pHead = new CScNoteHead(pChord);
        pHead->SetDiat(static_cast<unsigned char>(nStep));
        pHead->SetMIDIKey(static_cast<unsigned char>(nKey));
        pHead->UpdatePosY(false, false, false);
        pChord->InsertNoteHead(pHead);
    }
    // Done once both heads are in, since the stem's layout depends on the heads it joins.
    pChord->UpdateStemLayout();
    CScStaff* pFlute = m_pScore->GetStaffAt(0);
    Check("actionMixer_4");
    VorlisWindow::SetSaved(true);
    // Read after the chord was added and the mixer opened, so only what the dialog does can move
    // it.
    const int nPosition = m_pScore->GetActionManager()->GetPosition();

    // Voice mode without a voice: a warning, and the dialog stays open until it is cancelled.
    {
        QStringList warnings;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pSeparate = qobject_cast<CDlgSeperateNotes*>(pModal);
            ASSERT_NE(pSeparate, nullptr);
            pSeparate->ToVoiceButton()->click();
            // The warning comes up inside this answer; a driver of its own takes it.
            uitest::ModalDriver boxes([&](QWidget* pBox) {
                auto* pMessage = qobject_cast<QMessageBox*>(pBox);
                ASSERT_NE(pMessage, nullptr);
                warnings << pMessage->text();
                uitest::Answer(pMessage, QMessageBox::Ok);
            });
            pSeparate->OnCmd_SeparateClicked();
            EXPECT_TRUE(pSeparate->isVisible());
            // The refused command left the dialog open, so it has to be closed here, or the
            // trigger() that opened it would not return.
            pSeparate->reject();
        });
        Action("actionSeperate_Note")->trigger();
        EXPECT_EQ(warnings, QStringList{QStringLiteral("There is no voice selected")});
    }
    EXPECT_EQ(m_pScore->GetStaffCount(), 2);
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nPosition);
    EXPECT_TRUE(VorlisWindow::IsSaved());

    {
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pSeparate = qobject_cast<CDlgSeperateNotes*>(pModal);
            ASSERT_NE(pSeparate, nullptr);
            EXPECT_EQ(pSeparate->StaffBox()->count(), 2);
            pSeparate->StaffBox()->setCurrentIndex(0);
            pSeparate->ToneBox()->setCurrentIndex(0);
            // Tone 0 in octave entry 5 is key 5 * 12 + 0 = 60. Of the two heads, 84 lies above the
            // split and stays on the flute's staff, while 55 lies below it and moves to the new
            // staff.
            pSeparate->OctaveBox()->setCurrentIndex(5);
            pSeparate->OnCmd_SeparateClicked();
        });
        Action("actionSeperate_Note")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    }
    ASSERT_EQ(m_pScore->GetStaffCount(), 3);
    // The original staff keeps its place and its object. The new staff goes in directly below it
    // at index 1, which moves the oboe to index 2.
    EXPECT_EQ(m_pScore->GetStaffAt(0), pFlute);
    EXPECT_EQ(FirstBarKeys(pFlute), QVector<int>{84});
    EXPECT_EQ(FirstBarKeys(m_pScore->GetStaffAt(1)), QVector<int>{55});
    EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nPosition + 1);
    // Closing the project now asks to save the separation.
    EXPECT_FALSE(VorlisWindow::IsSaved());
    ASSERT_NE(Window().GetMixer(), nullptr);
    // The mixer was opened before the split and is not touched in between, so its third strip
    // shows that it follows the score by itself.
    EXPECT_EQ(Window().GetMixer()->GetTrackItems().size(), 3);
    m_pScore->Undo();
    EXPECT_EQ(m_pScore->GetStaffCount(), 2);
    EXPECT_EQ(FirstBarKeys(pFlute), (QVector<int>{55, 84}));
}

// The dialog is modeless, so no driver is needed: trigger() returns at once and the test works the
// open dialog directly.
TEST_F(ToolWindowsTest, TheTimeSignatureDialogChangesTheMeterFromTheCaretBarInOneUndoStep)
{
    struct Case
    {
        const char* pszName;
        int nMode;
        const char* pszClass;
        int nBars; // from the caret bar on
        QVector<int> durations;
    };
    // A 4/4 bar lasts 1920, which is 480 for a quarter, so a 3/4 bar lasts 3 * 480 = 1440. With
    // the caret on bar 2 and a range of two bars, bars 2 and 3 change while bars 1 and 4 keep
    // 1920.
    const Case cases[] = {
        {"notation layout, two bars", ApplicationMode::kNotation, "CDlgChangeTime", 2, {1920, 1440, 1440, 1920}},
    };
    CScPartList* pParts = m_pScore->GetPartList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Window().SetAppMode(c.nMode);
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(1));
        const int nPosition = m_pScore->GetActionManager()->GetPosition();
        VorlisWindow::SetSaved(true);
        Action("actionChange_TimeSign")->trigger();
        // A QPointer turns null when its object is deleted, which suits a dialog that deletes
        // itself.
        QPointer<QDialog> pDialog = Window().GetChangeTimeDialog();
        ASSERT_NE(pDialog, nullptr);
        EXPECT_STREQ(pDialog->metaObject()->className(), c.pszClass);
        EXPECT_FALSE(pDialog->isModal());
        Action("actionChange_TimeSign")->trigger();
        EXPECT_EQ(Window().GetChangeTimeDialog(), pDialog) << "one at a time";
        auto* pTime = qobject_cast<CDlgChangeTime*>(pDialog.data());
        ASSERT_NE(pTime, nullptr);
        EXPECT_TRUE(pTime->KindButton(timesignkinds::kKind4_4)->isChecked()) << "the meter in force at the bar";
        pTime->KindButton(timesignkinds::kKind3_4)->click();
        pTime->RangeButton(CDlgChangeTime::kRangeFromTo)->click();
        // The fields take bar numbers counted from 1, while the caret was set by index 1. The
        // range runs from bar 2 to 1 + 2 = 3, both included.
        pTime->FromBarEdit()->setText(QStringLiteral("2"));
        pTime->ToBarEdit()->setText(QString::number(1 + c.nBars));
        pTime->on_pushButton_OK_clicked();
        QVector<int> durations;
        for (int i = 0; i < 4; ++i)
            durations << pParts->GetGuideBarAt(i)->GetBarDuration();
        EXPECT_EQ(durations, c.durations);
        EXPECT_EQ(m_pScore->GetActionManager()->GetPosition(), nPosition + 1);
        EXPECT_FALSE(VorlisWindow::IsSaved());
        // deleteLater() waits for the event loop, and none runs here, so the pending deletions are
        // carried out by hand before the pointer is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Window().GetChangeTimeDialog(), nullptr) << "the dialog deletes itself when closed";
        m_pScore->Undo();
        EXPECT_EQ(pParts->GetGuideBarAt(2)->GetBarDuration(), 1920);
    }
}

TEST_F(ToolWindowsTest, OrganizeStavesRewritesTheBraceMarksOfTheRangeAndRepairsTheGroupsItCuts)
{
    // One press of Link or Division on a score of five staves, with each staff's brace mark before
    // and after it.
    struct Case
    {
        const char* pszName;
        QVector<int> before;
        bool bConnect;
        int nFrom; // list rows, either order
        int nTo;
        QVector<int> after;
    };
    // In these rows 1 begins a group, 2 continues it, 3 ends it, 4 is a staff left alone by a cut,
    // and 0 is no brace. Linking rows 1 to 3 of {1, 2, 2, 2, 3} makes a new group 1, 2, 3 and
    // strands the outer staves as 4. Removing the first staff of {1, 2, 3} makes the second the
    // new beginning.
    const Case cases[] = {
        {"connect inside a group", {1, 2, 2, 2, 3}, true, 1, 3, {4, 1, 2, 3, 4}},
        {"disconnect the middle", {1, 2, 2, 3, 0}, false, 2, 1, {4, 0, 0, 4, 0}},
        {"disconnect the first", {1, 2, 3, 0, 0}, false, 0, 0, {0, 1, 3, 0, 0}},
    };
    auto pFive = kit::MakeNewScore({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                    QStringLiteral("E")},
                                   2);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pFive.get(), false));
    ASSERT_EQ(pFive->GetStaffCount(), 5);
    pFive->SetCaretBar(pFive->GetStaffAt(0)->GetBarAt(0));
    // Type 1 is also the type chosen in the dialog below. The two have to match, or the test would
    // read marks the dialog does not write.
    const int nBrace = CDlgStaffConnect::MarkKindOfType(1);
    // Part ids as a score read from a file has them, the numbers its system staves carry.
    for (int i = 0; i < 5; ++i)
        pFive->GetStaffAt(i)->GetPart()->SetPartID(static_cast<short>(i + 1));
    auto marks = [&] {
        QVector<int> values;
        for (int i = 0; i < 5; ++i)
            values << pFive->GetStaffAt(i)->GetChannelParam(nBrace);
        return values;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        for (int i = 0; i < 5; ++i)
            pFive->GetStaffAt(i)->SetChannelParam(nBrace, c.before[i]);
        // Read after the marks were set directly, so the count that follows covers only the
        // dialog's change.
        const int nPosition = pFive->GetActionManager()->GetPosition();
        {
            uitest::ModalDriver driver([&](QWidget* pModal) {
                auto* pOrganize = qobject_cast<CDlgStaffConnect*>(pModal);
                ASSERT_NE(pOrganize, nullptr);
                ASSERT_EQ(pOrganize->FromBox()->count(), 5);
                pOrganize->OnCmd_ConnectType(1);
                // The second case goes from row 2 to row 1, so the dialog has to put the two rows
                // in order itself.
                pOrganize->FromBox()->setCurrentIndex(c.nFrom);
                pOrganize->ToBox()->setCurrentIndex(c.nTo);
                (c.bConnect ? pOrganize->findChild<QPushButton*>(QStringLiteral("pushButton_Link"))
                            : pOrganize->findChild<QPushButton*>(QStringLiteral("pushButton_Divistion")))
                    ->click();
                // Cancel only closes the dialog here. Link or Division has already changed the
                // score, and that change stays as one undo step.
                pOrganize->findChild<QPushButton*>(QStringLiteral("pushButton_Cancel"))->click();
            });
            Action("actionOrganize_Staves")->trigger();
            EXPECT_EQ(driver.Seen(), 1);
        }
        EXPECT_EQ(marks(), c.after);
        EXPECT_EQ(pFive->GetActionManager()->GetPosition(), nPosition + 1);
        pFive->Undo();
        EXPECT_EQ(marks(), c.before);
    }
    // The frame goes back to the fixture's score before the local one is destroyed at the end of
    // the test.
    Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
}

TEST_F(ToolWindowsTest, OrganizeStavesMakesRoomForABraceInEverySystemAndBarLinesNeedNone)
{
    auto pThree = kit::MakeNewScore({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 8);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(pThree.get(), false));
    pThree->SetCaretBar(pThree->GetStaffAt(0)->GetBarAt(0));
    for (int i = 0; i < 3; ++i)
        pThree->GetStaffAt(i)->GetPart()->SetPartID(static_cast<short>(i + 1));
    // Left and right edge of one system. The comparison operator is what lets whole lists of edges
    // be compared with EXPECT_EQ.
    struct Edges
    {
        int nLeft;
        int nRight;
        bool operator==(const Edges& other) const { return nLeft == other.nLeft && nRight == other.nRight; }
    };
    // The system's edges; its right edge is where its bars end, so a system whose width changed without its
    // bars following shows here.
    auto edges = [&] {
        QVector<Edges> all;
        // Goes through the systems in order and adds up the widths of each one's bar columns,
        // counting a missing column as 0. The check of the sum against the system's width is
        // repeated on every call, so each later comparison tests it as well.
        for (CScSystem* system = pThree->GetFirstSystem(); system; system = system->GetNextSystem()) {
            int bars = 0;
            for (int i = 0; i < system->GetBarCount(); ++i)
                bars += system->GetBarColumn(i) ? system->GetBarColumn(i)->GetViewWidth() : 0;
            EXPECT_EQ(bars, system->GetWidth());
            all.append({system->GetPosX(), system->GetPosX() + bars});
        }
        return all;
    };
    // Opens the dialog, picks bar lines (0) or the brace (1), takes all three staves, presses Link
    // or Division and closes. Each call is one visit to the dialog.
    auto press = [&](int nType, bool bConnect) {
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pOrganize = qobject_cast<CDlgStaffConnect*>(pModal);
            ASSERT_NE(pOrganize, nullptr);
            pOrganize->findChild<QRadioButton*>(nType == 0 ? QStringLiteral("radioButton_MeasLine")
                                                           : QStringLiteral("radioButton_BowBundle"))
                ->click();
            // The preview pictures are numbered from 1, the types from 0, so type 0 has to show
            // picture 1 and type 1 picture 2.
            EXPECT_TRUE(pOrganize->Preview()->styleSheet().contains(QStringLiteral("IMG_StaffConnect%1").arg(nType + 1)));
            pOrganize->FromBox()->setCurrentIndex(0);
            pOrganize->ToBox()->setCurrentIndex(2);
            pOrganize->findChild<QPushButton*>(bConnect ? QStringLiteral("pushButton_Link")
                                                        : QStringLiteral("pushButton_Divistion"))
                ->click();
            if (bConnect && nType == 1) {
                EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("organize_staves_brace.png"))));
            }
            pOrganize->findChild<QPushButton*>(QStringLiteral("pushButton_Cancel"))->click();
        });
        Action("actionOrganize_Staves")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
    };
    const QVector<Edges> before = edges();
    ASSERT_FALSE(before.isEmpty());

    // Done first, on a score without a brace, so that a change in the edges could only come from
    // the bar lines.
    press(0, true);
    EXPECT_EQ(edges(), before) << "bar lines through the gaps take no room before the staves";

    press(1, true);
    const QVector<Edges> braced = edges();
    ASSERT_EQ(braced.size(), before.size());
    for (int i = 0; i < braced.size(); ++i) {
        SCOPED_TRACE(i);
        // The brace takes its room from the left while the right edge stays, so the bars have to
        // become narrower by what the left edge moves.
        EXPECT_GT(braced[i].nLeft, before[i].nLeft);
        EXPECT_EQ(braced[i].nRight, before[i].nRight);
    }
    const CScSystem* first = pThree->GetFirstSystem();
    EXPECT_GT(first->GetIndent(), 0);
    // The first system starts at the page's left margin plus at least its indent, which shows that
    // the brace's room is really part of the system's position.
    EXPECT_GE(braced[0].nLeft - pThree->GetPage(0)->GetLeftMargin(), first->GetIndent());

    // The brace gone, its room goes too; Undo brings the brace and its room back.
    press(1, false);
    for (int i = 0; i < braced.size(); ++i)
        EXPECT_LT(edges()[i].nLeft, braced[i].nLeft) << i;
    // Three presses were made. The first Undo takes back the removal of the brace, the second its
    // insertion. The bar lines of the first press remain, but they take no room, so the edges
    // equal those from before.
    pThree->Undo();
    EXPECT_EQ(edges(), braced);
    pThree->Undo();
    EXPECT_EQ(edges(), before);
    Window().GetFrameView()->AttachDocument(m_pScore.get(), false);
}

TEST_F(ToolWindowsTest, TheNotationLayoutWithTheNotePaletteAndThePlaybackPanel)
{
    Window().showNormal();
    Window().resize(1400, 900);
    Window().move(0, 0);
    // The palette may already be on, and a trigger would then switch it off, so it is triggered
    // only when unchecked.
    if (!Action("actionNote_Window")->isChecked())
        Action("actionNote_Window")->trigger();
    Check("actionPlayback");
    CDlgPlayback* pPanel = Window().GetPlaybackDialog();
    ASSERT_NE(pPanel, nullptr);
    // Puts the panel 40 in from the window's right edge and 160 below its top, so that it lies
    // within the picture taken of the main window.
    pPanel->move(Window().geometry().right() - pPanel->width() - 40, Window().geometry().top() + 160);
    // Lets the pending show, move and layout events run before the windows are grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(Window().GetUI().toolBar_Note->isVisible());
    // The panel is a window of its own: it is painted where it stands over the main window.
    QImage screenshot = Window().grab().toImage();
    ASSERT_FALSE(screenshot.isNull());
    {
        // The painter lives in a block of its own, because it has to finish with the image before
        // the image is saved.
        QPainter painter(&screenshot);
        // Both corners are in screen coordinates. Their difference is the panel's place inside the
        // picture of the main window: a panel at (900, 160) over a window at (0, 0) is drawn at
        // (900, 160).
        painter.drawImage(pPanel->frameGeometry().topLeft() - Window().frameGeometry().topLeft(),
                          pPanel->grab().toImage());
    }
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("tool-windows-playback-panel.png"))));
}

} // namespace
