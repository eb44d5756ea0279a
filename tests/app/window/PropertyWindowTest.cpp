// The property window over a score opened in the main window: the pages a selection brings, the Note page's
// changes (each one undo step that the part score repeats) and what a refill leaves alone.
#include "WindowFixture.h"

#include "dialogs/properties/CPropertyFloatWindow.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>

namespace {

// A flute of four bars opened from a project: bar 1 a quarter chord of three heads, bar 2 one unbeamed
// eighth, bar 3 a quarter with a mordent, bar 4 a quarter under a text.
class PropertyWindowTest : public windowtest::WindowTest
{
protected:
    // The score is written to a project archive by a separate COCRMusic and then opened in the
    // window, so the objects built here are not the ones under test. Tests must look theirs up
    // through Score(), Bar() and First() once this has run. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        CScStaff* pStaff = pScore->GetStaffAt(0);
        // Going by the bars described above, note type 3 is the quarter and 4 the eighth. The
        // three heads in the first bar let a test tell a change to a whole chord from a change to
        // one head.
        AddChord(pStaff->GetBarAt(0), 3, {28, 30, 32});
        AddChord(pStaff->GetBarAt(1), 4, {30});
        // AddChord returns the chord it has already put in the bar, so the mark is toggled on a
        // chord that has its head and its place.
        AddChord(pStaff->GetBarAt(2), 3, {30})->ToggleNoteMark(44, false);
        AddChord(pStaff->GetBarAt(3), 3, {30});
        auto* pText = new CScTextMsg(pStaff->GetBarAt(3));
        pText->SetText(CMString(QStringLiteral("dolce")));
        pText->SetPosY(-300);
        pStaff->GetBarAt(3)->AddSubObject(pText);
        // release() ends the smart pointer's hold on the score. From here it is reached through
        // project, and DeleteScore() below gets rid of it once the archive is written.
        project.SetScore(pScore.release(), true);
        m_path = m_folder.file(QStringLiteral("properties.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_path)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(m_path, true));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        // The project opens with the caret in note entry; a user's first click or Escape ends it.
        Score()->GetEdit()->EndEdit(false);
        // Comes after EndEdit, so that a step recorded while note entry ends cannot stay in the
        // history that PageSteps() reads and the undo commands walk back.
        Score()->GetActionManager()->Reset();
    }
    // The saved flag is static in VorlisWindow and so outlives a single test. It is set to saved
    // after the dialogs are closed and before the base fixture takes the window down, because most
    // tests here leave a changed document.
    void TearDown() override
    {
        Window().closeAllDialogs(-1);
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // Builds a chord at time position 0 of the bar, with one head for each entry of diats, in that
    // order. The chord goes into the bar before its heads are added. A second call on the same bar
    // would put another chord at the same time position.
    static CScStem* AddChord(CScBar* pBar, int nNoteType, const QVector<int>& diats)
    {
        auto* pChord = new CScStem(pBar);
        pChord->SetTimePosition(0);
        pChord->SetNoteDuration(static_cast<unsigned char>(nNoteType), 0);
        pBar->AddSubObject(pChord);
        for (int nDiat : diats) {
            auto* pHead = new CScNoteHead(pChord);
            pHead->SetDiat(static_cast<short>(nDiat));
            pChord->AddSubObject(pHead);
        }
        return pChord;
    }

    // Asks the window afresh at each call instead of keeping a pointer, so it gives the score the
    // window holds now and not the one SetUp built.
    CScScore* Score() { return Window().GetScanProject().GetScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    // Counts from zero: Bar(0) is the bar the fixture's description calls bar 1, and Bar(3) is the
    // one under the text.
    CScBar* Bar(int nBar) { return Score()->GetStaffAt(0)->GetBarAt(nBar); }
    // Walks the bar's chain and returns the first object of type T that is not flagged as deleted,
    // or null when there is none. The flag has to be checked because an object marked as deleted
    // can still be linked in the chain.
    template <class T> static T* First(CScBar* pBar)
    {
        for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
            if (auto* pFound = qobject_cast<T*>(pSub); pFound && !pFound->IsDeleted())
                return pFound;
        return nullptr;
    }
    // Gives one value per head in chain order, so a comparison with QVector<int>(3, 127) checks
    // the number of heads as well as each velocity.
    static QVector<int> Velocities(CScStem* pChord)
    {
        QVector<int> values;
        for (CScNoteHead* pHead = pChord->GetFirstNoteHead(); pHead; pHead = pHead->GetNextNoteHead())
            values << pHead->GetVelocity();
        return values;
    }
    // The undo steps the note page made (selection changes make steps of their own, which do not count).
    int PageSteps()
    {
        // Steps are recognised by their undo names, which are read from the string table here so
        // that no wording is repeated in the test. A page command whose name is not among these
        // ids would go uncounted.
        QStringList names;
        for (int nId : {43, 80, 203, 204, 206, 209})
            names << QString(LoadTableString(4, nId));
        int nSteps = 0;
        CScActionManager* pManager = Score()->GetActionManager();
        // Undo positions start at 1 and the current position is included. At position 0 the loop
        // does not run and the count is 0.
        for (int i = 1; i <= pManager->GetPosition(); ++i)
            nSteps += names.contains(QString(pManager->GetUndoName(i))) ? 1 : 0;
        return nSteps;
    }

    void ClickHead(CScStem* pChord)
    {
        // The head's centre: its bar's place on the pages, through the chord, to the head.
        CScNoteHead* pHead = pChord->GetFirstNoteHead();
        // The offsets are nested: the chord's is added to the bar's place and the head's to the
        // chord's. Half the head's width then moves the point from the head's edge to its middle,
        // so the click does not land on the border.
        const CMPoint origin = pHead->GetSuperBar()->GetPositionOnPages() + pChord->GetOffsetPoint() +
                               pHead->GetOffsetPoint() + CMPoint(pHead->CalcHeadSize() / 2, 0);
        // The sum is in the score's logical units, while mouse events carry widget pixels, so the
        // view's own drawing context converts it with its present zoom and scroll.
        const QPoint at = View()->GetMDC()->LPtoDP(origin);
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the held buttons as they are after the event. The press therefore has the
            // left button down, while the release, like the move before it, has none.
            QMouseEvent event(type, at, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(View(), &event);
        }
        QApplication::processEvents();
    }

    CPropertyFloatWindow* OpenProperties()
    {
        QAction* pAction = Action("actionProperties_menu");
        // trigger() flips a checkable action. Unchecking it first means the trigger switches it
        // on, even if the window was open before; without this, a second call could hide the
        // window instead.
        pAction->setChecked(false);
        pAction->trigger();
        QApplication::processEvents();
        return VorlisWindow::GetPropertyWindow();
    }

    void Select(const QVector<CScObject*>& objects)
    {
        // As a click and Shift-clicks select, so that the part scores' selections follow.
        Score()->GetSelect()->ClearSelection(false);
        // The first object is selected without a modifier and the others with Shift, which adds to
        // the selection. For {pQuarter, pDotted} the calls carry 0 and then Shift. An empty list
        // just clears the selection.
        for (CScObject* pObject : objects)
            Score()->GetSelect()->SelectObject(pObject, pObject == objects.first() ? 0 : int(Qt::ShiftModifier), true);
    }

    // A number typed into a spin box and completed with Enter, as a user does.
    static void Type(QSpinBox* pBox, const QString& text)
    {
        // The keys go to the active window's shortcuts first, as a user's do.
        QApplication::setActiveWindow(pBox->window());
        // Keyboard focus needs an active window, hence the order. selectAll() makes the typed
        // digits replace the old number; without it they would be inserted into the text already
        // there.
        pBox->setFocus();
        pBox->selectAll();
        QTest::keyClicks(pBox, text);
        QTest::keyClick(pBox, Qt::Key_Return);
        QApplication::processEvents();
    }

    // As a member, the folder object lives until after TearDown, so it is still there while the
    // window has the project at m_path open.
    kit::TempFolder m_folder;
    QString m_path;
};

// Checks the velocity path from typing to both scores: the number is clamped, written to the three
// heads of the chord and to their counterparts in the part score, and a single undo puts all six
// back.
TEST_F(PropertyWindowTest, TypedVelocityOfAChordGivesEveryHeadTheClampedValueThatOneUndoTakesBackInBothScores)
{
    CScPartScore* pPart = Score()->CreatePartScore(0);
    ASSERT_NE(pPart, nullptr);
    CScStem* pMirror = First<CScStem>(pPart->GetStaffAt(0)->GetBarAt(0));
    ASSERT_NE(pMirror, nullptr);
    // The history is emptied after the part score is made, so the undo below cannot reach back
    // into the making of the part.
    Score()->GetActionManager()->Reset();

    CScStem* pChord = First<CScStem>(Bar(0));
    ClickHead(pChord);
    // The click in the view selects a head of the chord.
    CScObject* pClicked = Score()->GetSelect()->GetFirstSelectedSubject();
    ASSERT_NE(pClicked, nullptr);
    ASSERT_EQ(pClicked->GetSuperObject(), pChord);
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    pWindow->PollSelection();
    // The view's signal is sent by hand, which makes the page refill at a known moment instead of
    // waiting for a redraw. It is used this way throughout these tests.
    emit View()->scoreViewChanged(View());
    const QVector<int> before = Velocities(pChord);
    EXPECT_EQ(PageSteps(), 0) << "opening the window and refilling write nothing";

    EXPECT_EQ(pWindow->GetShownPageIds(),
              (QVector<int>{CPropertyFloatWindow::kNotePage, CPropertyFloatWindow::kCommonPage}));
    // The whole chord, as a click on its stem selects it.
    Select({pChord});
    pWindow->PollSelection();
    emit View()->scoreViewChanged(View());
    auto* pVelocity = pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_Velocity"));
    ASSERT_NE(pVelocity, nullptr);
    ASSERT_TRUE(pVelocity->isEnabled());
    // 300 lies above the limit, so 127 is expected in the three heads, in their mirrors and in the
    // box itself, which must show the value stored and not the one typed.
    Type(pVelocity, QStringLiteral("300"));
    EXPECT_EQ(Velocities(pChord), QVector<int>(3, 127));
    EXPECT_EQ(Velocities(pMirror), QVector<int>(3, 127));
    EXPECT_EQ(pVelocity->value(), 127);

    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Velocities(pChord), before);
    EXPECT_EQ(Velocities(pMirror), before);
}

// Makes three changes on one chord and counts the steps after each, which shows that no change is
// recorded twice or merged with the one before. The mirror chord in the part score is checked
// beside the original.
TEST_F(PropertyWindowTest, StemHeightBiasAndDirectionAreUndoableAndReachThePartScore)
{
    CScPartScore* pPart = Score()->CreatePartScore(0);
    ASSERT_NE(pPart, nullptr);
    CScStem* pMirror = First<CScStem>(pPart->GetStaffAt(0)->GetBarAt(1));
    ASSERT_NE(pMirror, nullptr);
    Score()->GetActionManager()->Reset();
    CScStem* pChord = First<CScStem>(Bar(1));
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    Select({pChord});
    pWindow->PollSelection();
    emit View()->scoreViewChanged(View());

    auto* pHeight = pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_Height"));
    ASSERT_TRUE(pHeight->isEnabled());
    // The height box counts in half staff sizes. The typed 500 is cut to 100, so with a staff size
    // of 80, for instance, the unit is 40 and the stem length 4000.
    const int nHalfStaff = pChord->GetStaffSize() / 2;
    Type(pHeight, QStringLiteral("500"));
    EXPECT_EQ(pHeight->value(), 100);
    // The sign of the stem length is dropped, because the check is about the length and must hold
    // whichever way the stem points.
    EXPECT_EQ(std::abs(pChord->GetStemLengthNow()), 100 * nHalfStaff);
    EXPECT_EQ(std::abs(pMirror->GetStemLengthNow()), 100 * nHalfStaff);
    EXPECT_EQ(PageSteps(), 1);

    Type(pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_DeltaX")), QStringLiteral("40"));

    EXPECT_EQ(pChord->GetTimeSliceOffsetX(), 40);
    EXPECT_EQ(pMirror->GetTimeSliceOffsetX(), 40);
    EXPECT_EQ(PageSteps(), 2);

    auto* pDirection = pWindow->findChild<QComboBox*>(QStringLiteral("comboBox_StemDirection"));
    const int nWas = pChord->GetAutoStemType();
    // Picks the item that differs from the present direction: type 1 leads to item 1, any other
    // type to item 0. Choosing the item already shown would change nothing and record no step.
    pDirection->setCurrentIndex(nWas == 1 ? 1 : 0);
    EXPECT_NE(pChord->GetAutoStemType(), nWas);
    EXPECT_NE(pMirror->GetAutoStemType(), nWas);
    EXPECT_EQ(PageSteps(), 3);
    EXPECT_FALSE(VorlisWindow::IsSaved()) << "the project counts as changed";

    // The three newest steps are the page's own, because the selection was made before them. They
    // come back in reverse order: direction, horizontal offset, then height.
    for (int i = 0; i < 3; ++i)
        Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(pChord->GetAutoStemType(), nWas);
    EXPECT_EQ(pChord->GetTimeSliceOffsetX(), 0);
    EXPECT_EQ(pMirror->GetTimeSliceOffsetX(), 0);
}

TEST_F(PropertyWindowTest, AChosenHeadShapeIsOneUndoStepAndTheBoxShowsWhatTheHeadHolds)
{
    CScStem* pChord = First<CScStem>(Bar(1));
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    Select({pChord});
    pWindow->PollSelection();
    emit View()->scoreViewChanged(View());
    auto* pShapes = pWindow->findChild<QComboBox*>(QStringLiteral("comboBox_NoteHeadType"));
    const int nHeld = pChord->GetFirstNoteHead()->GetHeadType();
    // The items follow the head types from 21 upwards, so the item index is the type less 21; item
    // 2 therefore stands for type 23.
    EXPECT_EQ(pShapes->currentIndex(), nHeld - 21);

    // The user's pick of the cross head (item 2, type 23).
    pShapes->setCurrentIndex(2);
    // A combo box emits activated when a user picks an item but not when code calls
    // setCurrentIndex, so the signal is invoked by hand to finish the pick.
    QMetaObject::invokeMethod(pShapes, "activated", Q_ARG(int, 2));
    EXPECT_EQ(pChord->GetFirstNoteHead()->GetHeadType(), 23);
    EXPECT_EQ(pShapes->currentIndex(), 2);
    EXPECT_EQ(PageSteps(), 1);

    // After the undo the refill shows the head's own shape again, not the last pick.
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    // The undo changes the head, not the box. This refill is what must bring the box back from
    // item 2 to the held shape.
    emit View()->scoreViewChanged(View());
    EXPECT_EQ(pChord->GetFirstNoteHead()->GetHeadType(), nHeld);
    EXPECT_EQ(pShapes->currentIndex(), nHeld - 21);
}

// One row of the page test. The selection is a function, so the objects are looked up when the row
// runs, and pages is compared as an ordered list: the right pages in the wrong order fail.
struct PageCase
{
    const char* pszWhat;
    std::function<QVector<CScObject*>(PropertyWindowTest&)> select;
    QVector<int> pages;
};

// Makes the two lookup helpers public for the selection lambdas. C++ does not let a derived class
// reach a protected member through a reference to its base, so the lambdas go through self and
// leave their parameter unused.
class PropertyPagesOfSelectionTest : public PropertyWindowTest
{
public:
    using PropertyWindowTest::Bar;
    using PropertyWindowTest::First;
};

TEST_F(PropertyPagesOfSelectionTest, EachSelectionShowsItsPagesInFormOrderWithLinesBetween)
{
    using W = CPropertyFloatWindow;
    auto* self = this;
    const PageCase cases[] = {
        {"one unbeamed eighth", [self](PropertyWindowTest&) { return QVector<CScObject*>{First<CScStem>(self->Bar(1))}; },
         {W::kNotePage, W::kCommonPage}},
        {"one text", [self](PropertyWindowTest&) { return QVector<CScObject*>{First<CScTextMsg>(self->Bar(3))}; },
         {W::kTextPage, W::kFontPage, W::kAlignPage, W::kCommonPage}},
        {"a mordent mark",
         [self](PropertyWindowTest&) {
             // Relies on the mordent that SetUp put on this chord; first() must not be called on
             // an empty list.
             return QVector<CScObject*>{First<CScStem>(self->Bar(2))->GetNoteMarks().first()};
         },
         {W::kNoteMordentPage, W::kCommonPage}},
    };
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    // Nothing has been selected by the test yet, so the common page stands alone. This is the
    // starting state that the Escape check at the end returns to.
    EXPECT_EQ(pWindow->GetShownPageIds(), QVector<int>{W::kCommonPage}) << "before any poll";
    for (const PageCase& c : cases) {
        Select(c.select(*this));
        pWindow->PollSelection();
        EXPECT_TRUE(pWindow->ArePagesEnabled()) << c.pszWhat;
        EXPECT_EQ(pWindow->GetShownPageIds(), c.pages) << c.pszWhat;
        // A line between two shown pages, none above the first.
        for (int i = 0; i < c.pages.size(); ++i) {
            // A page's line has the page's id plus kSeparatorOffset, and a page without a line
            // gives null and is passed over. For note and common pages, the line above the note
            // page must be hidden and the one above the common page shown.
            QWidget* pLine = pWindow->GetPage(c.pages[i] + W::kSeparatorOffset);
            if (pLine) {
                // isHidden() looks at the line's own state. isVisible() would also depend on
                // whether its parents are on screen.
                EXPECT_EQ(!pLine->isHidden(), i > 0) << c.pszWhat << " line above page " << c.pages[i];
            }
        }
    }
    EXPECT_EQ(PageSteps(), 0);

    // The screenshots of the two page sets a user meets most.
    Select({First<CScStem>(Bar(1))});
    pWindow->PollSelection();
    emit View()->scoreViewChanged(View());
    EXPECT_TRUE(pWindow->grab().save(kit::OutputImagePath(QStringLiteral("property_window_note_common.png"))));
    Select({First<CScTextMsg>(Bar(3))});
    pWindow->PollSelection();
    EXPECT_TRUE(pWindow->grab().save(kit::OutputImagePath(QStringLiteral("property_window_text_font_align.png"))));

    // Escape in the score view empties the selection and leaves only the common page, greyed.
    Select({First<CScStem>(Bar(1))});
    pWindow->PollSelection();
    // Calls the view's Escape command directly, without a key event. The test after this one sends
    // the real key through the filters.
    View()->OnCmd_ESC();
    QApplication::processEvents();
    ASSERT_FALSE(Score()->GetSelect()->IsAnySelected());
    EXPECT_EQ(pWindow->GetShownPageIds(), QVector<int>{W::kCommonPage});
    EXPECT_FALSE(pWindow->ArePagesEnabled());
    // Polling again with nothing selected must not enable the page or bring the others back.
    pWindow->PollSelection();
    EXPECT_FALSE(pWindow->GetPage(W::kCommonPage)->isEnabled());
}

TEST_F(PropertyWindowTest, TheEscapeKeyInTheViewEmptiesTheSelectionAndLeavesOnlyTheCommonPageGreyed)
{
    // The key travels as a user's does: through the window's key filter and the shortcuts to the view.
    ClickHead(First<CScStem>(Bar(1)));
    ASSERT_TRUE(Score()->GetSelect()->IsAnySelected());
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    pWindow->PollSelection();
    ASSERT_EQ(pWindow->GetShownPageIds(),
              (QVector<int>{CPropertyFloatWindow::kNotePage, CPropertyFloatWindow::kCommonPage}));
    // Opening the property window may have taken the activation, and shortcuts belong to the
    // active window, so the main window is made active before the view gets the focus.
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Score()->GetSelect()->IsAnySelected());
    EXPECT_EQ(pWindow->GetShownPageIds(), QVector<int>{CPropertyFloatWindow::kCommonPage});
    EXPECT_FALSE(pWindow->ArePagesEnabled());
    pWindow->PollSelection();
    EXPECT_FALSE(pWindow->GetPage(CPropertyFloatWindow::kCommonPage)->isEnabled());
}

TEST_F(PropertyWindowTest, AVelocityTypedAfterASelectingClickIsAnUndoStepOfItsOwn)
{
    CScStem* pEighth = First<CScStem>(Bar(1));
    // An imported note's velocity, away from the limit the typed number is clamped to.
    pEighth->GetFirstNoteHead()->SetVelocity(64);
    // The reset follows the direct SetVelocity call, so 64 is the starting value that the undo
    // must return to, and the selecting click becomes the first thing recorded after it.
    Score()->GetActionManager()->Reset();
    const QVector<int> before = Velocities(pEighth);
    ClickHead(pEighth);
    CScObject* pClicked = Score()->GetSelect()->GetFirstSelectedSubject();
    ASSERT_NE(pClicked, nullptr);
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    pWindow->PollSelection();
    auto* pVelocity = pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_Velocity"));
    ASSERT_NE(pVelocity, nullptr);
    ASSERT_TRUE(pVelocity->isEnabled());
    // The head goes from 64 to the clamped 127. Had it started at 127, the undo would leave the
    // same number and the test could not tell whether it worked.
    Type(pVelocity, QStringLiteral("300"));
    ASSERT_EQ(Velocities(pEighth), QVector<int>(1, 127));

    // Ctrl+Z as a user presses it in the view.
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Velocities(pEighth), before);
    // One Ctrl+Z takes back the velocity alone. If click and typing shared a step, the head would
    // lose its selection here.
    EXPECT_TRUE(Score()->GetSelect()->IsObjectSelected(pClicked)) << "the click's selection is its own step";
    pWindow->PollSelection();
    EXPECT_EQ(pVelocity->value(), before.first());
}

TEST_F(PropertyWindowTest, EscapeThatClosesAMenuLeavesTheSelectionAndTheTypedVelocityUndoable)
{
    CScStem* pEighth = First<CScStem>(Bar(1));
    pEighth->GetFirstNoteHead()->SetVelocity(64);
    Score()->GetActionManager()->Reset();
    ClickHead(pEighth);
    CScObject* pClicked = Score()->GetSelect()->GetFirstSelectedSubject();
    ASSERT_NE(pClicked, nullptr);
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    pWindow->PollSelection();
    auto* pVelocity = pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_Velocity"));
    ASSERT_NE(pVelocity, nullptr);
    // 100 is below the limit, so it is stored as typed. It also differs from both 64 and 127,
    // which keeps the undone value and the clamped value apart from it.
    Type(pVelocity, QStringLiteral("100"));
    ASSERT_EQ(Velocities(pEighth), QVector<int>(1, 100));
    const QVector<int> shownPages = pWindow->GetShownPageIds();

    // The Edit menu opened over the view and closed with Escape, the key going to the open menu.
    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    QMenu* pMenu = Ui().menuEdit;
    // popup() returns at once, whereas exec() would wait in its own event loop until the menu
    // closed and the key below could not be sent.
    pMenu->popup(View()->mapToGlobal(QPoint(20, 20)));
    QApplication::processEvents();
    // The key proves something only if the menu really holds the popup grab; otherwise Escape
    // would be tested against no open menu.
    ASSERT_EQ(QApplication::activePopupWidget(), pMenu);
    QTest::keyClick(pMenu, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(pMenu->isVisible());
    EXPECT_TRUE(Score()->GetSelect()->IsObjectSelected(pClicked)) << "the Escape was the menu's alone";
    pWindow->PollSelection();
    EXPECT_EQ(pWindow->GetShownPageIds(), shownPages);
    EXPECT_EQ(pVelocity->value(), 100);

    QApplication::setActiveWindow(&Window());
    View()->setFocus();
    // Undo must still find the velocity as the newest step, going from 100 to 64. A selection step
    // recorded by the Escape would be undone in its place.
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Velocities(pEighth), QVector<int>(1, 64));
}

TEST_F(PropertyWindowTest, TheUndoAndRedoKeysInTheVelocityBoxUndoAndRedoTheScoreNotTheBox)
{
    CScStem* pEighth = First<CScStem>(Bar(1));
    pEighth->GetFirstNoteHead()->SetVelocity(64);
    Score()->GetActionManager()->Reset();
    ClickHead(pEighth);
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    pWindow->PollSelection();
    auto* pVelocity = pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_Velocity"));
    ASSERT_NE(pVelocity, nullptr);
    Type(pVelocity, QStringLiteral("300"));
    ASSERT_EQ(Velocities(pEighth), QVector<int>(1, 127));

    // The keys as the user presses them right after Return: the focus is still in the box.
    QWidget* pFocus = QApplication::focusWidget();
    // The keys go to the widget that really has the focus, which need not be the spin box object
    // itself. The check on its window makes sure it is in the property window and not in the view.
    ASSERT_NE(pFocus, nullptr);
    ASSERT_EQ(pFocus->window(), pWindow);
    struct Press
    {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int nVelocity;
    };
    // nVelocity is the value expected after the press. From 127 the rows lead to 64, 127, 64 and
    // 127, so both redo shortcuts are tried, each straight after an undo.
    const Press presses[] = {
        {Qt::ControlModifier, Qt::Key_Z, 64},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, 127},
        {Qt::ControlModifier, Qt::Key_Z, 64},
        {Qt::ControlModifier, Qt::Key_Y, 127},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(QKeySequence(int(press.modifiers) | press.key).toString().toStdString());
        QTest::keyClick(pFocus, press.key, press.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(Velocities(pEighth), QVector<int>(1, press.nVelocity));
        pWindow->PollSelection();
        emit View()->scoreViewChanged(View());
        EXPECT_EQ(pVelocity->value(), press.nVelocity) << "the box shows the score again";
    }
    // The click may select the head or its chord, and either one will do. What matters is that the
    // four presses left the selection in place.
    EXPECT_TRUE(Score()->GetSelect()->IsObjectSelected(pEighth->GetFirstNoteHead()) ||
                Score()->GetSelect()->IsObjectSelected(pEighth))
        << "only the velocity step went back and forth, not the selecting click";
}

TEST_F(PropertyWindowTest, OpenedOverASelectedNoteTheNotePageShowsThatNotesOwnValues)
{
    // A note with its stem drawn down, a velocity and a note value of its own; it is selected before the
    // window opens, and nothing redraws the view after that.
    CScStem* pHigh = First<CScStem>(Bar(2));
    pHigh->UpdateStemDirection(2, true);
    ASSERT_EQ(pHigh->GetAutoStemType(), 2) << "the fixture's stem points down";
    pHigh->GetFirstNoteHead()->SetVelocity(90);
    pHigh->GetFirstNoteHead()->SetRealDurRatio(80);
    CScStem* pOther = First<CScStem>(Bar(3));
    pOther->GetFirstNoteHead()->SetVelocity(45);
    // The values above are set directly on the notes. Emptying the history afterwards lets the
    // count at the end show that opening and filling the page recorded nothing.
    Score()->GetActionManager()->Reset();
    Select({pHigh});

    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    pWindow->PollSelection();
    auto* pVelocity = pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_Velocity"));
    auto* pScale = pWindow->findChild<QSpinBox*>(QStringLiteral("spinBox_DurationScale"));
    auto* pDirection = pWindow->findChild<QComboBox*>(QStringLiteral("comboBox_StemDirection"));
    // The label is looked up inside the note page, because a name as common as this one may occur
    // on other pages and findChild returns a single match.
    auto* pHeading = pWindow->GetPage(CPropertyFloatWindow::kNotePage)->findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_TRUE(pVelocity && pScale && pDirection && pHeading);
    EXPECT_EQ(pVelocity->value(), 90);
    EXPECT_EQ(pScale->value(), 80);
    EXPECT_EQ(pDirection->currentText(), QStringLiteral("Down"));
    EXPECT_EQ(pHeading->text(), QStringLiteral("Note: quarter"));

    // Closed, another note selected, opened again: the same pages, the other note's values.
    pWindow->reject();
    Select({pOther});
    // The pointer is compared because the window is kept and shown again. The boxes found earlier
    // therefore stay valid, and their new contents show that they were refilled for the other
    // note.
    EXPECT_EQ(OpenProperties(), pWindow);
    pWindow->PollSelection();
    EXPECT_EQ(pVelocity->value(), 45);
    // No ratio was set on this note, so 100 is the value a new head has. A leftover 80 would mean
    // the box still showed the first note.
    EXPECT_EQ(pScale->value(), 100);
    EXPECT_EQ(PageSteps(), 0) << "showing the values writes none of them";
}

// The value of what is selected is shown where the selection's other values are, in the note page's heading:
// one value when every selected note has it (a selected head stands for its chord), none when they differ.
TEST_F(PropertyWindowTest, TheNotePageNamesTheValueOfTheSelectedNotes)
{
    CScStem* pQuarter = First<CScStem>(Bar(0));
    CScStem* pEighth = First<CScStem>(Bar(1));
    CScStem* pDotted = First<CScStem>(Bar(2));
    pDotted->SetDotCount(1);
    Score()->GetActionManager()->Reset();
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    auto* pHeading = pWindow->GetPage(CPropertyFloatWindow::kNotePage)->findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(pHeading, nullptr);
    // The rows run in order on one open window. The mixed row leaves the bare "Note", and the last
    // row, with two plain quarters, shows that the value comes back once the selected notes agree.
    const struct
    {
        QVector<CScObject*> selected;
        const char* heading;
    } cases[] = {
        {{pQuarter}, "Note: quarter"},
        {{pEighth->GetFirstNoteHead()}, "Note: eighth"},
        {{pDotted}, "Note: dotted quarter"},
        {{pQuarter, pDotted}, "Note"},
        {{pQuarter, First<CScStem>(Bar(3))}, "Note: quarter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        Select(c.selected);
        pWindow->PollSelection();
        // As the view tells its pages after a click.
        emit View()->scoreViewChanged(View());
        EXPECT_EQ(pHeading->text(), QLatin1String(c.heading));
    }
    EXPECT_EQ(PageSteps(), 0) << "showing the value writes nothing";
}

TEST_F(PropertyWindowTest, EscapeInTheWindowOnlyHidesItAndPropertiesShowsTheSameWindowAgain)
{
    CPropertyFloatWindow* pWindow = OpenProperties();
    ASSERT_NE(pWindow, nullptr);
    Select({First<CScStem>(Bar(1))});
    pWindow->PollSelection();
    // reject() is the slot QDialog runs for the Escape key, so this stands for the key press.
    pWindow->reject();
    EXPECT_FALSE(pWindow->isVisible());
    // The menu entry has to follow the window when it closes itself, or it would stay ticked with
    // nothing shown.
    EXPECT_FALSE(Action("actionProperties_menu")->isChecked());
    EXPECT_EQ(OpenProperties(), pWindow);
    EXPECT_TRUE(pWindow->isVisible());
    // The note is still selected, so its pages must be there again on reopening, without a further
    // poll from the test.
    EXPECT_EQ(pWindow->GetShownPageIds(),
              (QVector<int>{CPropertyFloatWindow::kNotePage, CPropertyFloatWindow::kCommonPage}));
}

} // namespace
