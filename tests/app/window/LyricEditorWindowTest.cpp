// Lyrics typed in the window: Ctrl+L opens the lyric editor under the system's first chord, the strip beside
// the staff; Tab steps to the next chord and Escape closes, each place written back as one undo step.
#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CLyricsCtrlView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CLyricEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Puts a one-staff score of three bars in the window, with chords at times 0 and 480 of its first
// bar and the caret on the first of them. The tests send key and mouse events to the widgets, then
// read back the current editor, the keyboard focus, the action count and the lyric objects in the
// bars. A test that needs a longer score drops the document and replaces m_pScore, so TearDown
// still works on the score that is attached.
class LyricEditorWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // A modal dialog blocks input to the other windows, and closing one can uncover another,
        // so the loop runs until none is left.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        Window().SetAppMode(ApplicationMode::kNotation);
        // Only bar 0 gets chords here. Bars 1 and 2 stay empty until a test adds a chord to one of
        // them.
        m_pScore = kit::MakeNewScore({QStringLiteral("Voice")}, 3);
        CScBar* bar = m_pScore->GetStaffAt(0)->GetBarAt(0);
        m_pFirst = AddChord(bar, 0);
        m_pSecond = AddChord(bar, 480);
        // The window gets a raw pointer and m_pScore remains the owner. If this assertion fails,
        // the test body is skipped but TearDown still runs.
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        // Ctrl+L starts from the caret, so the tests that press it expect the editor in this bar
        // at time 0.
        m_pScore->SetCaretBarAndTime(bar, 0);
        VorlisWindow::SetSaved(true);
    }
    void TearDown() override
    {
        // The editors are closed while the score is still attached, then the window lets go of the
        // score. m_pScore itself is destroyed later, with the fixture, so the window holds no
        // pointer to it by then.
        if (m_pWindow) {
            m_pScore->GetEdit()->CloseEditWidgets();
            Window().GetFrameView()->DeleteDocument();
        }
        windowtest::WindowTest::TearDown();
    }

    // Puts a chord with a single note head straight into the bar and returns a pointer the caller
    // does not own. The tests read the action count after their chords are in place and compare
    // differences only, so building chords does not disturb them.
    static CScStem* AddChord(CScBar* bar, int time)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        // The key is computed from the same 35 that is given to SetDiat, so written and sounding
        // pitch agree. Change both together.
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        // The stem is laid out last because its layout depends on a head that already has its
        // vertical position.
        chord->UpdateStemLayout();
        return chord;
    }

    // Collects the lyrics of bar 0 on the first staff, in the order of the bar's object list.
    // Syllables in other bars are not found, so tests that cross a bar line search those bars
    // themselves.
    QList<CScLyricMsg*> Syllables()
    {
        QList<CScLyricMsg*> found;
        CScBar* bar = m_pScore->GetStaffAt(0)->GetBarAt(0);
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // The cast yields null for chords and other objects. The deleted check lets a test
            // delete a syllable and count afresh on its next pass.
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub); lyric && !lyric->IsDeleted())
                found.append(lyric);
        }
        return found;
    }

    // Sole owner of the score. Detach the document before assigning another score, since the
    // assignment destroys the old one.
    std::unique_ptr<CScScore> m_pScore;
    // Both chords belong to the score made in SetUp. Tests that replace m_pScore must not use them
    // afterwards.
    CScStem* m_pFirst = nullptr;
    CScStem* m_pSecond = nullptr;
};

} // namespace

// Follows one lyric entry from start to end: open, type, step on, go back by mouse, close, and
// reopen by double click. The later parts depend on the syllables written by the earlier ones.
TEST_F(LyricEditorWindowTest, CtrlLTypesTwoSyllablesUnderTwoChords)
{
    Window().show();
    QApplication::setActiveWindow(&Window());
    // Focus checks mean nothing in an inactive window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    view->setFocus();
    // Baseline for the undo counts below: steps + 1 after "Hal" is written, steps + 2 after "lo".
    const int steps = m_pScore->GetActionManager()->GetActionCount();

    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
    QApplication::processEvents();
    CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(edit, nullptr) << "Ctrl+L opens the lyric editor";
    EXPECT_EQ(edit->GetBar(), m_pFirst->GetSuperObject());
    EXPECT_EQ(edit->GetTime(), 0);
    EXPECT_EQ(edit->GetVerse(), 0);
    EXPECT_TRUE(edit->isVisible());
    // The box is a child of the score view, so its geometry is in the view's coordinates.
    EXPECT_EQ(edit->parentWidget(), view);
    ASSERT_NE(CLyricsCtrlView::GetShown(), nullptr);
    EXPECT_TRUE(CLyricsCtrlView::GetShown()->isVisible());
    // Nothing typed yet: no placeholder stands in the box.
    EXPECT_EQ(QString(edit->GetText()), QString());
    CTextEditWidget* field = edit->GetTextWidget();
    // QTest delivers keys to the widget it is given, focused or not. Only this check shows that a
    // user's typing would arrive in the box too.
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_NE(qobject_cast<CScLyricMsg*>(m_pScore->GetEdit()->GetEditObject()), nullptr);

    QTest::keyClicks(field, QStringLiteral("Hal"));
    QApplication::processEvents();
    kit::SaveTestImage(Window().grab().toImage());
    QTest::keyClick(field, Qt::Key_Tab);
    // Read without processing events first: the step must be complete when the key event returns.
    EXPECT_EQ(edit->GetTime(), 480) << "Tab steps to the next chord";
    ASSERT_EQ(CLyricEdit::GetCurrentLyricEdit(), edit);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(m_pScore->GetActionManager()->GetActionCount(), steps + 1);
    QTest::keyClicks(field, QStringLiteral("lo"));
    // A press on the first chord while lyrics are entered takes the editor back there, "lo" written first.
    CScBar* bar = qobject_cast<CScBar*>(m_pFirst->GetSuperObject());
    // The point is built in the score's logical units: the bar's position on the pages, plus the
    // chord's x and 10, and 48 above the bar's origin. With a bar at (1000, 800) and a chord at x
    // 200 that gives (1210, 752), which LPtoDP turns into the view pixels that mouseClick needs.
    QPoint atFirst = QPoint(bar->GetPositionOnPages()) + QPoint(m_pFirst->GetPosX() + 10, -48);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->GetMDC()->LPtoDP(CMPoint(atFirst))));
    QApplication::processEvents();
    // Fetched again, as is the text field below, because the click may have put another editor in
    // place of the one held so far.
    edit = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetTime(), 0);
    // At the first opening nothing stood at this chord. Now the editor is on the "Hal" written by
    // Tab.
    EXPECT_NE(edit->GetSyllable(), nullptr);
    EXPECT_EQ(m_pScore->GetActionManager()->GetActionCount(), steps + 2);
    field = edit->GetTextWidget();
    QApplication::processEvents();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field) << "the editor keeps the keys after the click";
    // Nothing was typed since the click, so Escape adds no undo step and the count is still steps
    // + 2 further down.
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(CLyricEdit::GetCurrentLyricEdit(), nullptr) << "Escape closes the editor";
    EXPECT_EQ(m_pScore->GetEdit()->GetLyricEdit(), nullptr);
    EXPECT_EQ(CLyricsCtrlView::GetShown(), nullptr);
    EXPECT_EQ(m_pScore->GetEdit()->GetEditObject(), nullptr) << "Escape ends the lyric entry";

    const QList<CScLyricMsg*> syllables = Syllables();
    ASSERT_EQ(syllables.size(), 2);
    EXPECT_EQ(syllables[0]->GetText(), QStringLiteral("Hal"));
    EXPECT_EQ(syllables[0]->GetTimePosition(), 0);
    EXPECT_EQ(syllables[1]->GetText(), QStringLiteral("lo"));
    EXPECT_EQ(syllables[1]->GetTimePosition(), 480);
    // A syllable is left undrawn while the editor stands on it, as the double click below shows.
    // After closing, both must be drawn again.
    EXPECT_FALSE(syllables[0]->IsUnDrawed());
    EXPECT_FALSE(syllables[1]->IsUnDrawed());
    EXPECT_EQ(m_pScore->GetActionManager()->GetActionCount(), steps + 2);

    // A double click on a syllable's words opens the editor on that syllable, with it alone selected.
    CScSelect* select = m_pScore->GetSelect();
    // Both syllables are selected first, so that a count of 1 afterwards proves the double click
    // dropped the other one.
    select->AddSelectObject(syllables[0], true);
    select->AddSelectObject(syllables[1], true);
    QPoint onWords(0, -5);
    // The handler is called directly, so this tests the syllable's reaction and not how the view
    // finds the object under the mouse.
    ASSERT_TRUE(syllables[0]->MouseDoubleClick(view->GetMDC(), &onWords, 0));
    CLyricEdit* again = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSyllable(), syllables[0]);
    EXPECT_EQ(QString(again->GetText()), QStringLiteral("Hal"));
    EXPECT_TRUE(syllables[0]->IsUnDrawed());
    EXPECT_EQ(select->GetSelectedCount(), 1);
    EXPECT_TRUE(select->IsObjectSelected(syllables[0]));
    // Lyric entry has begun: a press on the second chord takes the editor there.
    QApplication::processEvents();
    QPoint atSecond = QPoint(bar->GetPositionOnPages()) + QPoint(m_pSecond->GetPosX() + 10, -48);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->GetMDC()->LPtoDP(CMPoint(atSecond))));
    QApplication::processEvents();
    again = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTime(), 480);
    EXPECT_EQ(again->GetSyllable(), syllables[1]);
}

// Steps from time 480, the last chord of bar 0, to the chord at time 0 of bar 1. The editor is
// opened through the score's edit object, without Ctrl+L or a click.
TEST_F(LyricEditorWindowTest, TabFromTheLastChordOfABarGoesOnInTheNextBar)
{
    CScBar* next = m_pScore->GetStaffAt(0)->GetBarAt(1);
    CScStem* third = AddChord(next, 0);
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // The second and third arguments are the time within the bar and the verse, counted from 0.
    m_pScore->GetEdit()->OpenLyricEdit(m_pSecond->GetSuperObject(), 480, 0, 100, nullptr);
    CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(edit, nullptr);
    QApplication::processEvents();
    CTextEditWidget* field = edit->GetTextWidget();
    QTest::keyClicks(field, QStringLiteral("lo"));
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
    // Tab moves the open editor and does not make a new one, so edit and field stay valid after
    // the step.
    ASSERT_EQ(CLyricEdit::GetCurrentLyricEdit(), edit);
    EXPECT_EQ(edit->GetBar(), next);
    EXPECT_EQ(edit->GetTime(), third->GetTimePosition());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    const QRect box = edit->geometry();
    // Some overlap with the view is enough here. The test with the long score checks that the
    // whole box is in the visible part.
    EXPECT_TRUE(edit->parentWidget()->rect().intersects(box)) << box.x() << "," << box.y();
}

// The editor opened by a click on a chord during lyric entry, then Tab across the bar line: the box shows at
// the next bar's chord, inside the view, with the keys.
TEST_F(LyricEditorWindowTest, AfterAClickATabAcrossTheBarLineShowsTheBoxAtTheNextBar)
{
    CScBar* next = m_pScore->GetStaffAt(0)->GetBarAt(1);
    CScStem* third = AddChord(next, 0);
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    view->setFocus();
    // The click below moves the editor only because lyric entry is already running, so Ctrl+L has
    // to come first.
    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_NE(CLyricEdit::GetCurrentLyricEdit(), nullptr);
    CScBar* bar = qobject_cast<CScBar*>(m_pSecond->GetSuperObject());
    QPoint atSecond = QPoint(bar->GetPositionOnPages()) + QPoint(m_pSecond->GetPosX() + 10, -48);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->GetMDC()->LPtoDP(CMPoint(atSecond))));
    QApplication::processEvents();
    CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->GetTime(), 480) << "the click took the editor to the second chord";
    CTextEditWidget* field = edit->GetTextWidget();
    QTest::keyClicks(field, QStringLiteral("lo"));
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(CLyricEdit::GetCurrentLyricEdit(), edit);
    EXPECT_EQ(edit->GetBar(), next);
    EXPECT_EQ(edit->GetTime(), third->GetTimePosition());
    EXPECT_TRUE(edit->isVisible());
    // The frame and the text field inside it are checked separately, because a child widget can be
    // hidden while its parent shows.
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    const QRect box = edit->geometry();
    EXPECT_TRUE(edit->parentWidget()->rect().intersects(box)) << box.x() << "," << box.y();
    kit::SaveTestImage(Window().grab().toImage());
}

// Tab onto a chord far below, on a later page: the view follows the box, which stays where the user types,
// whether the view shows the current page alone or all pages in a column.
TEST_F(LyricEditorWindowTest, ATabOntoAChordOutOfSightTakesTheViewToTheBox)
{
    // Only the first and the last of the 80 bars get a chord, so a single Tab has to pass over 78
    // empty bars.
    std::unique_ptr<CScScore> longer = kit::MakeNewScore({QStringLiteral("Voice")}, 80);
    CScBar* first = longer->GetStaffAt(0)->GetBarAt(0);
    CScBar* last = longer->GetStaffAt(0)->GetBarAt(79);
    AddChord(first, 0);
    CScStem* far = AddChord(last, 0);
    // The window must drop the old score before the move assignment below destroys it, or it would
    // keep a dangling pointer.
    Window().GetFrameView()->DeleteDocument();
    m_pScore = std::move(longer);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QScrollArea* area = Window().GetFrameView()->GetScrollArea();
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    ASSERT_NE(area, nullptr);
    ASSERT_GT(m_pScore->GetPageCount(), 1);
    // Guards the premise of the test: if both bars shared a page, the view might not have to move
    // at all.
    ASSERT_NE(last->GetSuperObjectOfKind(ScKind::kPage), first->GetSuperObjectOfKind(ScKind::kPage));
    // Put back after the loop, which changes the mode on each pass.
    const int savedMode = view->GetViewMode();
    for (const int mode : {0, 4}) {
        SCOPED_TRACE(mode);
        view->SetPageViewMode(mode, true);
        m_pScore->GetEdit()->OpenLyricEdit(first, 0, 0, 100, nullptr);
        CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
        ASSERT_NE(edit, nullptr);
        QApplication::processEvents();
        // Maps the box's top left corner into the scroll area's viewport and asks for the whole
        // box to lie inside. At (100, 200) with a size of 60 by 20, a viewport of 800 by 600
        // contains it. The view's own rectangle would not do, since the view can be larger than
        // the part scrolled into sight.
        const auto boxInSight = [&]() {
            const QRect box(edit->mapTo(area->viewport(), QPoint(0, 0)), edit->size());
            return area->viewport()->rect().contains(box);
        };
        EXPECT_TRUE(boxInSight()) << "the box opens where it is seen";
        CTextEditWidget* field = edit->GetTextWidget();
        QTest::keyClicks(field, QStringLiteral("la"));
        // Made after the editor has opened and the text is typed, so it records only the signals
        // from the Tab step onward.
        QSignalSpy caret(m_pScore.get(), &CScScore::caretBarChanged);
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(CLyricEdit::GetCurrentLyricEdit(), edit);
        ASSERT_EQ(edit->GetBar(), last);
        ASSERT_FALSE(caret.isEmpty()) << "the bar navigator is told";
        // The signal counts bars from 1, so index 79 arrives as 80. The last emission is taken
        // because one step may send several.
        EXPECT_EQ(caret.last().at(0).toInt(), 80);
        EXPECT_EQ(edit->GetTime(), far->GetTimePosition());
        EXPECT_TRUE(edit->isVisible());
        EXPECT_TRUE(boxInSight()) << "the view follows the box to the last bar";
        EXPECT_EQ(QApplication::focusWidget(), field);
        kit::SaveTestImage(Window().grab().toImage());
        // Closing the editor and returning to the first page gives the second mode the same start,
        // so its Tab has to move the view again.
        m_pScore->GetEdit()->CloseEditWidgets();
        view->GoToPage(0, false, true);
    }
    view->SetPageViewMode(savedMode, true);
}

// The line the user gave a verse in the strip goes on with the editor into the next system, where no syllable
// of that verse stands yet: the strip shows it there and the words typed stand on it.
TEST_F(LyricEditorWindowTest, ATabIntoTheNextSystemCarriesTheVersesLineFromTheStrip)
{
    std::unique_ptr<CScScore> longer = kit::MakeNewScore({QStringLiteral("Voice")}, 16);
    CScStaff* staff = longer->GetStaffAt(0);
    CScBar* first = staff->GetBarAt(0);
    CScBar* next = nullptr;
    CScBar* last = nullptr;
    // Looks for the first bar in another system than bar 0 and keeps the bar before it. If the
    // first system held bars 0 to 4, next would be bar 5 and last bar 4.
    for (int b = 1; b < staff->GetBarCount() && !next; ++b) {
        if (staff->GetBarAt(b)->GetSuperSystemStaff() != first->GetSuperSystemStaff()) {
            next = staff->GetBarAt(b);
            last = staff->GetBarAt(b - 1);
        }
    }
    ASSERT_NE(next, nullptr) << "two systems";
    // The only two chords stand on either side of the system break, so one Tab crosses it.
    AddChord(last, 0);
    AddChord(next, 0);
    Window().GetFrameView()->DeleteDocument();
    m_pScore = std::move(longer);
    ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // Verse 1 is used, not the 0 of the other tests, so a line kept for the wrong verse would be
    // noticed.
    m_pScore->GetEdit()->OpenLyricEdit(last, 0, 1, 100, nullptr);
    CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(edit, nullptr);
    CLyricsCtrlView* strip = CLyricsCtrlView::GetShown();
    ASSERT_NE(strip, nullptr);
    // Set before anything is typed, so both syllables have to take their line from the strip.
    strip->SetVersePos(1, 310);
    QApplication::processEvents();
    CTextEditWidget* field = edit->GetTextWidget();
    QTest::keyClicks(field, QStringLiteral("la"));
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(edit->GetBar(), next);
    ASSERT_NE(CLyricsCtrlView::GetShown(), nullptr);
    // The strip is asked for again after the step, and it must now belong to the system the editor
    // has entered.
    EXPECT_EQ(CLyricsCtrlView::GetShown()->GetSystemStaff(), next->GetSuperSystemStaff());
    EXPECT_EQ(CLyricsCtrlView::GetShown()->GetVersePos(1), 310);
    QTest::keyClicks(field, QStringLiteral("lo"));
    // Escape has to write "lo" before it closes, because the loop below expects a syllable in the
    // next bar too.
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
    for (CScBar* bar : {last, next}) {
        SCOPED_TRACE(bar == last ? "system left" : "next system");
        CScLyricMsg* made = nullptr;
        // Stops at the first lyric in the bar. Each of the two bars is given just one.
        for (CScObject* sub = bar->GetFirstSubObject(); sub && !made; sub = sub->GetNextObject())
            made = qobject_cast<CScLyricMsg*>(sub);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetVerse(), 1);
        EXPECT_EQ(made->GetPosY(), 310);
    }
}

// Home, End and the page keys typed into the lyric editor stay the editor's: they neither close it nor move
// the score's caret to another bar, and the syllable goes on being typed where it was.
TEST_F(LyricEditorWindowTest, NavigationKeysInTheEditorLeaveItOpenAndTheCaretInItsBar)
{
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
    QApplication::processEvents();
    CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
    ASSERT_NE(edit, nullptr);
    CTextEditWidget* field = edit->GetTextWidget();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("Hal"));
    // Remembered after typing, so the comparison in the loop covers the navigation keys alone.
    CScBar* caretBar = m_pScore->GetSettedCaretBar();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_End, Qt::NoModifier},      {Qt::Key_Home, Qt::NoModifier},
                {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier},
                {Qt::Key_PageDown, Qt::NoModifier}, {Qt::Key_PageUp, Qt::NoModifier}};
    for (const auto& key : keys) {
        // Joins key and modifiers into a readable name such as Ctrl+End, so a failure tells which
        // entry of the table caused it.
        SCOPED_TRACE(QKeySequence(key.key | int(key.modifiers)).toString().toStdString());
        QTest::keyClick(field, key.key, key.modifiers);
        QApplication::processEvents();
        ASSERT_EQ(CLyricEdit::GetCurrentLyricEdit(), edit);
        EXPECT_TRUE(edit->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(m_pScore->GetSettedCaretBar(), caretBar);
    }
    // "Hallo" results only if "lo" lands behind "Hal", so this also checks where the text cursor
    // stands after Page Up, the last key of the table.
    QTest::keyClicks(field, QStringLiteral("lo"));
    EXPECT_EQ(QString(edit->GetText()), QStringLiteral("Hallo"));
}

// Shift+Tab (sent by the keyboard as Backtab) and Ctrl+Tab step the editor back to the previous chord, writing
// the typed syllable first; the editor keeps the keys.
TEST_F(LyricEditorWindowTest, ShiftTabAndCtrlTabStepBackToThePreviousChord)
{
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } backKeys[] = {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Tab, Qt::ControlModifier}};
    for (const auto& back : backKeys) {
        SCOPED_TRACE(back.modifiers == Qt::ShiftModifier ? "Shift+Tab" : "Ctrl+Tab");
        view->setFocus();
        // The first pass ends with the editor closed, so the caret is set again to make Ctrl+L
        // open at time 0 on both passes.
        m_pScore->SetCaretBarAndTime(m_pScore->GetStaffAt(0)->GetBarAt(0), 0);
        QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
        QApplication::processEvents();
        CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->GetTime(), 0);
        CTextEditWidget* field = edit->GetTextWidget();
        // Nothing is typed at the first chord, so this Tab leaves no syllable there. The single
        // syllable found further down confirms it.
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(edit->GetTime(), 480);
        // Read after the forward step, so the one new action can only come from writing "lo" on
        // the way back.
        const int steps = m_pScore->GetActionManager()->GetActionCount();
        QTest::keyClicks(field, QStringLiteral("lo"));
        QTest::keyClick(field, back.key, back.modifiers);
        QApplication::processEvents();
        ASSERT_EQ(CLyricEdit::GetCurrentLyricEdit(), edit);
        EXPECT_EQ(edit->GetTime(), 0) << "back at the first chord";
        EXPECT_EQ(QApplication::focusWidget(), edit->GetTextWidget());
        EXPECT_EQ(m_pScore->GetActionManager()->GetActionCount(), steps + 1) << "the syllable is written first";
        const QList<CScLyricMsg*> syllables = Syllables();
        ASSERT_EQ(syllables.size(), 1);
        EXPECT_EQ(syllables[0]->GetText(), QStringLiteral("lo"));
        EXPECT_EQ(syllables[0]->GetTimePosition(), 480);
        QTest::keyClick(edit->GetTextWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(CLyricEdit::GetCurrentLyricEdit(), nullptr);
        // Empties the bar for the second pass, where exactly one syllable is expected again. The
        // editor is closed by then and no longer stands on it.
        syllables[0]->Delete(true);
    }
}

// Typed over a selection (Ctrl+A, Shift+Left) the characters replace the selected ones, and Enter (the main
// key or the keypad's) writes the syllable and closes the editor, while the lyric entry stays for the next
// note clicked.
TEST_F(LyricEditorWindowTest, TypingReplacesTheSelectionAndEnterWritesTheSyllableAndCloses)
{
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    CScoreView* view = Window().GetFrameView()->GetScoreView();
    CScBar* bar = m_pScore->GetStaffAt(0)->GetBarAt(0);
    // Both cases type "Hal" first. Ctrl+A selects all of it, so "Lo" leaves "Lo"; Shift+Left
    // selects only the "l", so "s" leaves "Has".
    const struct
    {
        int nTime;
        Qt::Key selectKey;
        Qt::KeyboardModifiers selectModifiers;
        const char* pOver;
        Qt::Key enterKey;
        Qt::KeyboardModifiers enterModifiers;
        const char* pWritten;
    } cases[] = {
        {0, Qt::Key_A, Qt::ControlModifier, "Lo", Qt::Key_Return, Qt::NoModifier, "Lo"},
        {480, Qt::Key_Left, Qt::ShiftModifier, "s", Qt::Key_Enter, Qt::KeypadModifier, "Has"},
    };
    // The order of the cases matters: the click in the second opens an editor only because Enter
    // in the first left lyric entry running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pWritten);
        if (c.nTime == 0) {
            view->setFocus();
            QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
        } else {
            // After Enter the lyric entry goes on: a press on the second chord opens the editor there.
            QPoint at = QPoint(bar->GetPositionOnPages()) + QPoint(m_pSecond->GetPosX() + 10, -48);
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->GetMDC()->LPtoDP(CMPoint(at))));
        }
        QApplication::processEvents();
        CLyricEdit* edit = CLyricEdit::GetCurrentLyricEdit();
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->GetTime(), c.nTime);
        CTextEditWidget* field = edit->GetTextWidget();
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("Hal"));
        QTest::keyClick(field, c.selectKey, c.selectModifiers);
        QTest::keyClicks(field, QString::fromLatin1(c.pOver));
        EXPECT_EQ(QString(edit->GetText()), QString::fromLatin1(c.pWritten));
        // Read after the typing, so the single step counted below is the one made by Enter.
        const int steps = m_pScore->GetActionManager()->GetActionCount();
        QTest::keyClick(field, c.enterKey, c.enterModifiers);
        QApplication::processEvents();
        EXPECT_EQ(CLyricEdit::GetCurrentLyricEdit(), nullptr) << "Enter closes the editor";
        EXPECT_EQ(m_pScore->GetEdit()->GetLyricEdit(), nullptr);
        EXPECT_EQ(m_pScore->GetActionManager()->GetActionCount(), steps + 1);
        // This is where Enter differs from Escape, after which the edit object is null.
        EXPECT_NE(qobject_cast<CScLyricMsg*>(m_pScore->GetEdit()->GetEditObject()), nullptr)
            << "the lyric entry stays";
        CScLyricMsg* written = nullptr;
        // Searched by time, since on the second pass the bar also holds the syllable written by
        // the first.
        for (CScLyricMsg* syllable : Syllables())
            if (syllable->GetTimePosition() == c.nTime)
                written = syllable;
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetText(), QString::fromLatin1(c.pWritten));
        EXPECT_FALSE(written->IsUnDrawed());
    }
}
