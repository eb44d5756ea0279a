/*
 * Drives the horizontal and vertical rulers, the lyrics strip and the check for incomplete bars
 * through real widgets, then reads the score, the undo manager and the widgets back.
 * RulerAndStripTest supplies the mouse helper, and StripTest adds a score of two systems whose
 * syllables stand at known heights, so that a test can tell a change to one system from a change
 * to both. Ruler tests refresh the margins before they read a boundary, and strip drags hover
 * before they press, because the hover sets the mouse mode. Editors and dialogs come from
 * registered factories and hosts, which the tests replace with small local classes.
 */
#include "EditorFixture.h"

#include "editor/CHRulerView.h"
#include "editor/CLyricsCtrlView.h"
#include "editor/CVRulerView.h"
#include "editor/services/EditorHost.h"
#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CLyricEdit.h"
#include "foundation/containers/CMWordArray.h"
#include "foundation/core/Colors.h"
#include "foundation/strings/CMStringList.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartScore.h"
#include "score/placement/MarkPlacement.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

using namespace editortest;

namespace {

class RulerAndStripTest : public EditorTest
{
protected:
    // Sends the event synchronously, so its effect can be checked on the next line. The caller
    // sets held before a press and clears it before a later hover, because this helper only reads
    // it.
    void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A move is caused by no button, so Qt reports NoButton for it; a press or release names
        // the left one.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // In Qt's terms a release no longer counts the released button as down, so held may still
        // be set when the release is sent.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : held;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(widget, &event);
    }
    // The buttons that presses and moves report as down. GoogleTest builds a new fixture for each
    // test, so it starts empty every time.
    Qt::MouseButtons held = Qt::NoButton;
};

// Drags the boundary 40 pixels in two moves of 20. The margin and the system must both follow by
// 40, and a single undo must take both back.
TEST_F(RulerAndStripTest, DraggingTheLeftBoundaryMovesTheMarginAndSystemsAsOneUndoStep)
{
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(400);
    QApplication::processEvents();
    CHRulerView* ruler = frame->GetHRulerView();
    // The boundaries depend on the page's place in the view, so they are refreshed after the view
    // mode and zoom are set and before one is read.
    ruler->UpdateMargins();
    CScPage* page = score->GetPage(0);
    CScSystem* system = page->GetSystemAt(0);
    const int margin = page->GetLeftMargin();
    const int systemX = system->GetPosX();
    // Kept so that the empty history at the end means something: with nothing to undo before the
    // drag, one undo must empty it again.
    const int undoBefore = score->GetActionManager()->CanUndo() ? 1 : 0;
    // Cleared so that the modified flag seen after the release can only come from the drag.
    score->SetModified(false);

    const QPoint boundary(ruler->GetLeftBoundary(), CHRulerView::kBandTop + 4);
    held = Qt::LeftButton;
    Mouse(ruler, QEvent::MouseButtonPress, boundary);
    EXPECT_TRUE(ruler->IsDragging());
    EXPECT_TRUE(View()->IsVerticalGuide());
    Mouse(ruler, QEvent::MouseMove, boundary + QPoint(20, 0));
    Mouse(ruler, QEvent::MouseMove, boundary + QPoint(40, 0));
    Mouse(ruler, QEvent::MouseButtonRelease, boundary + QPoint(40, 0));
    held = Qt::NoButton;
    // At 400 % a model unit is a pixel.
    EXPECT_EQ(page->GetLeftMargin(), margin + 40);
    EXPECT_EQ(system->GetPosX(), systemX + 40);
    EXPECT_FALSE(View()->IsVerticalGuide());
    EXPECT_TRUE(score->IsModified());
    ASSERT_TRUE(score->GetActionManager()->CanUndo());
    EXPECT_EQ(undoBefore, 0);
    CScActionManager* manager = score->GetActionManager();
    // Without this check, two empty strings would compare equal below and hide a missing table
    // entry.
    ASSERT_FALSE(LoadTableString(4, 271).IsEmpty());
    EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())), QString(LoadTableString(4, 271)))
        << "the step takes its name from the string tables";
    score->GetActionManager()->Undo();
    EXPECT_EQ(page->GetLeftMargin(), margin);
    EXPECT_EQ(system->GetPosX(), systemX);
    // Had each of the two moves recorded its own step, one would still be left here.
    EXPECT_FALSE(score->GetActionManager()->CanUndo());
}

// Editors that report a fixed text area.
class AreaEditor : public kit::PassiveInPlaceEditor
{
public:
    explicit AreaEditor(QRect area) : m_area(area) {}
    QRect GetTextRect() const override { return m_area; }

private:
    QRect m_area;
};

// Answers each request for an editor with an AreaEditor covering the requested rectangle, so the
// test decides the text area exactly. The lyric strip is the exception and gets none.
class AreaWidgets : public ScEditWidgets
{
public:
    ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) override
    {
        // The new editor goes straight to the caller; this class keeps no pointer to it and does
        // not delete it.
        return request.nKind == ScEditorRequest::kLyricStrip ? nullptr : new AreaEditor(request.rect);
    }
    void HideCaretAndRefreshViews() override {}
};

// While a text editor is open the ruler's boundaries follow its text area instead of the page
// margins, and closing the editor gives the margins back.
TEST_F(RulerAndStripTest, AnOpenTextEditorsTextAreaIsTheGreyZone)
{
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    QApplication::processEvents();
    AreaWidgets widgets;
    ScEditWidgets::Register(&widgets);
    CHRulerView* ruler = frame->GetHRulerView();
    ruler->UpdateMargins();
    const int pageLeft = ruler->GetPageRect().left();
    // geometry() is relative to the parent widget, so the difference of the two left edges turns
    // an x in the view into an x on the ruler. This holds while both widgets share a parent or
    // their parents share an origin.
    const int offset = View()->geometry().left() - ruler->geometry().left();
    // Taking the offset off puts the area 30 pixels inside the page on the ruler. The boundaries
    // are then expected at pageLeft + 30 and pageLeft + 149, as QRect::right() is left + width -
    // 1.
    const QRect area(pageLeft - offset + 30, 80, 120, 40);
    score->GetEdit()->OpenTextEdit(area, nullptr, 100);
    ASSERT_NE(score->GetEdit()->GetTextEdit(), nullptr);
    ruler->UpdateMargins();
    EXPECT_EQ(ruler->GetLeftBoundary(), area.left() + offset);
    EXPECT_EQ(ruler->GetRightBoundary(), area.right() + offset);
    // A chord symbol has no text area: both boundaries stand on the page's left edge.
    score->GetEdit()->OpenChordSymbolEdit(score->GetPage(0)->GetSystemAt(0), score->GetPage(0), 100, false);
    ASSERT_NE(score->GetEdit()->GetChordSymbolEdit(), nullptr);
    // The boundaries are refreshed after every opening or closing of an editor, before they are
    // read.
    ruler->UpdateMargins();
    EXPECT_EQ(ruler->GetLeftBoundary(), pageLeft);
    EXPECT_EQ(ruler->GetRightBoundary(), pageLeft);
    // With no editor open the left boundary is the page margin again, which lies to the right of
    // the page's edge.
    score->GetEdit()->CloseEditWidgets();
    ruler->UpdateMargins();
    EXPECT_GT(ruler->GetLeftBoundary(), pageLeft);
    // The registered factory is a local variable, so the registration ends while it still exists.
    ScEditWidgets::Reset();
}

// A drag beyond the page's edge is not clamped to a margin of 0: the last margin reached inside
// the page stays.
TEST_F(RulerAndStripTest, TheLeftBoundaryStopsAtThePageEdge)
{
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(400);
    CHRulerView* ruler = frame->GetHRulerView();
    ruler->UpdateMargins();
    CScPage* page = score->GetPage(0);
    const QPoint boundary(ruler->GetLeftBoundary(), CHRulerView::kBandTop + 4);
    held = Qt::LeftButton;
    Mouse(ruler, QEvent::MouseButtonPress, boundary);
    // At 400 % a pixel is one model unit, so 10 pixels inside the page's left edge gives a margin
    // of exactly 10.
    Mouse(ruler, QEvent::MouseMove, QPoint(ruler->GetPageRect().left() + 10, boundary.y()));
    EXPECT_EQ(page->GetLeftMargin(), 10);
    // This point would mean a margin of -30. The move is ignored, so the margin keeps the 10 of
    // the move before.
    Mouse(ruler, QEvent::MouseMove, QPoint(ruler->GetPageRect().left() - 30, boundary.y()));
    EXPECT_EQ(page->GetLeftMargin(), 10);
    Mouse(ruler, QEvent::MouseButtonRelease, QPoint(ruler->GetPageRect().left() - 30, boundary.y()));
}

// A press on a margin boundary ends a symbol being placed, so the drag that follows changes only the margin;
// a press on the band between the boundaries leaves it.
TEST_F(RulerAndStripTest, APressOnABoundaryEndsTheSymbolBeingPlaced)
{
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    View()->OnCmd_ChangeZoom(400);
    CHRulerView* ruler = frame->GetHRulerView();
    ruler->UpdateMargins();
    CScEdit* edit = score->GetEdit();
    ASSERT_NE(edit, nullptr);
    const int y = CHRulerView::kBandTop + 4;
    // The x values are read once, ahead of the loop. They serve all three rows because each press
    // is released at the same point, with no move between.
    const struct
    {
        const char* name;
        int x;
        bool ends;
    } cases[] = {
        {"left boundary", ruler->GetLeftBoundary(), true},
        {"right boundary", ruler->GetRightBoundary(), true},
        {"between them", (ruler->GetLeftBoundary() + ruler->GetRightBoundary()) / 2, false},
    };
    for (const auto& c : cases) {
        // Each round starts with a symbol being placed, since the round before ended with EndEdit.
        // The assertion after it keeps a failed start from looking like a press that ended the
        // symbol.
        edit->ResumeEdit();
        ASSERT_TRUE(edit->IsEditStatus()) << c.name;
        held = Qt::LeftButton;
        Mouse(ruler, QEvent::MouseButtonPress, QPoint(c.x, y));
        EXPECT_EQ(edit->IsEditStatus(), !c.ends) << c.name;
        Mouse(ruler, QEvent::MouseButtonRelease, QPoint(c.x, y));
        held = Qt::NoButton;
        edit->EndEdit(false);
    }
}

// Sets up two systems showing the same staff, with verses 0 and 2 at heights 200 and 320 in each.
// Verse 1 is left free on purpose, so that adding or copying a verse has a gap to fill. The strip
// shows the first system; the second one reveals how far a change reaches.
class StripTest : public RulerAndStripTest
{
protected:
    // The inherited set-up has to come first, as the lines after it use the inherited view and
    // frame.
    void SetUp() override
    {
        RulerAndStripTest::SetUp();
        // One page of two systems (six bars and two).
        score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 8);
        Attach(score.get());
        View()->SetPageViewMode(3, true);
        View()->OnCmd_ChangeZoom(200);
        // Here p counts the systems of the single page, not pages.
        for (int p = 0; p < 2; ++p) {
            CScSystemStaff* staff = score->GetPage(0)->GetSystemAt(p)->GetSystemStaffAt(0);
            for (int verse : {0, 2})
                lyrics[p].append(AddLyric(staff->GetBarAt(0), verse, verse == 0 ? 200 : 320));
        }
        // If both systems held the same bar, the two lyric lists would lie together and no test
        // could tell a change to one system from a change to both.
        ASSERT_NE(score->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0)->GetBarAt(0),
                  score->GetPage(0)->GetSystemAt(1)->GetSystemStaffAt(0)->GetBarAt(0));
        strip = frame->GetLyricsStrip();
        // Selects the system whose verse lines the strip shows and drags; the tests call it the
        // current one.
        strip->SetSystemStaff(score->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0));
        // The strip reads which keys are held from the application, which keeps what the last real input
        // said: these drags are made with no key held, whatever an earlier test left.
        QTest::keyRelease(strip, Qt::Key_Alt, Qt::NoModifier);
        ASSERT_EQ(QApplication::keyboardModifiers(), Qt::NoModifier);
    }
    // Adds a syllable without text; tests that need words set or type them. The bar takes it as a
    // sub-object, and the returned pointer is only for looking at it later.
    CScLyricMsg* AddLyric(CScBar* bar, int verse, int y)
    {
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetVerse(static_cast<short>(verse));
        bar->AddSubObject(lyric);
        lyric->SetPosY(y);
        return lyric;
    }
    // A point inside the strip at a model height from the staff.
    QPoint At(int position)
    {
        // Counts from verse 0's line, whose height is known in both units: At(260) takes 260 - 200
        // = 60 model units, converts them to pixels and adds them to the line's row. Verse 0 must
        // have a line, or kFree would enter the subtraction. The result changes when that line
        // moves, so a drag's target is worked out before the press.
        return QPoint(10,
                      strip->GetVerseLineY(0) + View()->GetMDC()->LPtoDP(position - strip->GetVersePos(0)));
    }

    // Owned by the fixture, so it outlives the editors that tests hold in local variables.
    std::unique_ptr<CScScore> score;
    // The first index is the system; inside each list, entry 0 is verse 0 and entry 1 is verse 2.
    QVector<CScLyricMsg*> lyrics[2];
    CLyricsCtrlView* strip = nullptr;
};

// Verses 0 and 2 are taken, so a press between their lines must give verse 1 a line at the pressed
// height.
TEST_F(StripTest, APressInTheEmptyAreaAddsTheFirstFreeVerse)
{
    ASSERT_EQ(strip->GetVersePos(0), 200);
    ASSERT_EQ(strip->GetVersePos(2), 320);
    ASSERT_EQ(strip->GetVersePos(1), CLyricsCtrlView::kFree);
    ASSERT_TRUE(strip->isVisible());
    const QPoint empty = At(260);
    Mouse(strip, QEvent::MouseMove, empty);
    EXPECT_EQ(strip->GetMouseMode(), 3);
    held = Qt::LeftButton;
    Mouse(strip, QEvent::MouseButtonPress, empty);
    Mouse(strip, QEvent::MouseButtonRelease, empty);
    // At 200 % one pixel covers two model units, so the way to pixels and back may lose up to that
    // much.
    EXPECT_NEAR(strip->GetVersePos(1), 260, 2);
}

TEST_F(StripTest, AVerseHandleReachesFourRowsAboveItsLineAndFiveBelow)
{
    // Outside the handle the empty strip adds a verse (mode 3); on it the verse is taken (mode 10).
    struct Case
    {
        int nRowsFromLine;
        int nMode;
    };
    // The rows on either side of each limit are tried: -5 and 6 miss the handle, -4 and 5 still
    // hit it. Rows grow downward, so negative ones are above the line.
    const Case cases[] = {{-5, 3}, {-4, 10}, {0, 10}, {5, 10}, {6, 3}};
    const int line = strip->GetVerseLineY(0);
    // Leaves room above the line, so that the row at -5 is still inside the strip.
    ASSERT_GT(line, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRowsFromLine);
        Mouse(strip, QEvent::MouseMove, QPoint(10, line + c.nRowsFromLine));
        EXPECT_EQ(strip->GetMouseMode(), c.nMode);
    }
}

// Shift on the mouse events takes the verse's line along in both systems, while the other verse
// keeps its height.
TEST_F(StripTest, AShiftDragMovesTheVerseInEverySystemShowingTheStaff)
{
    const QPoint handle(10, strip->GetVerseLineY(0) - 2);
    Mouse(strip, QEvent::MouseMove, handle);
    ASSERT_EQ(strip->GetMouseMode(), 10);
    held = Qt::LeftButton;
    Mouse(strip, QEvent::MouseButtonPress, handle, Qt::ShiftModifier);
    Mouse(strip, QEvent::MouseMove, handle + QPoint(0, 10), Qt::ShiftModifier);
    Mouse(strip, QEvent::MouseButtonRelease, handle + QPoint(0, 10), Qt::ShiftModifier);
    const int moved = strip->GetVersePos(0);
    // The line follows the pointer from the press, which was 2 pixels above the line.
    EXPECT_NEAR(moved, 200 + View()->GetMDC()->DPtoLP(10 - 2), 2);
    EXPECT_EQ(lyrics[0][0]->GetPosY(), moved);
    EXPECT_EQ(lyrics[1][0]->GetPosY(), moved);
    // The other verse stays.
    EXPECT_EQ(lyrics[0][1]->GetPosY(), 320);
}

// The same drag without a modifier changes the first system's syllable and leaves the second
// system's at 200.
TEST_F(StripTest, APlainDragMovesTheVerseInTheCurrentSystemOnly)
{
    const QPoint handle(10, strip->GetVerseLineY(0) - 2);
    Mouse(strip, QEvent::MouseMove, handle);
    held = Qt::LeftButton;
    Mouse(strip, QEvent::MouseButtonPress, handle);
    Mouse(strip, QEvent::MouseMove, handle + QPoint(0, 10));
    Mouse(strip, QEvent::MouseButtonRelease, handle + QPoint(0, 10));
    EXPECT_NE(lyrics[0][0]->GetPosY(), 200);
    EXPECT_EQ(lyrics[1][0]->GetPosY(), 200);
}

TEST_F(StripTest, OnlyShiftOrCtrlAloneTakeTheDragToEverySystemWhateverMetaOrTheKeypadSay)
{
    struct Case
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool bEverySystem;
    };
    // Meta and the keypad flag make no difference; of Shift, Ctrl and Alt, exactly one of the
    // first two must be down. Shift with Ctrl, or Ctrl with Alt, therefore acts like a plain drag.
    const Case cases[] = {
        {"Ctrl+Meta", Qt::ControlModifier | Qt::MetaModifier, true},
        {"Shift+Keypad", Qt::ShiftModifier | Qt::KeypadModifier, true},
        {"Shift+Ctrl", Qt::ShiftModifier | Qt::ControlModifier, false},
        {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, false},
        {"Meta", Qt::MetaModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each round, because the first two cases move the second system's syllable
        // too and it is no longer at 200.
        const int other = lyrics[1][0]->GetPosY();
        // The line was moved by the round before, so the handle is looked up again.
        const QPoint handle(10, strip->GetVerseLineY(0) - 2);
        // The round before left the left button in held, and the next move has to arrive as a
        // hover, not as a drag.
        held = Qt::NoButton;
        Mouse(strip, QEvent::MouseMove, handle);
        ASSERT_EQ(strip->GetMouseMode(), 10);
        held = Qt::LeftButton;
        Mouse(strip, QEvent::MouseButtonPress, handle, c.modifiers);
        Mouse(strip, QEvent::MouseMove, handle + QPoint(0, 10), c.modifiers);
        Mouse(strip, QEvent::MouseButtonRelease, handle + QPoint(0, 10), c.modifiers);
        const int moved = strip->GetVersePos(0);
        ASSERT_EQ(lyrics[0][0]->GetPosY(), moved);
        EXPECT_EQ(lyrics[1][0]->GetPosY(), c.bEverySystem ? moved : other);
    }
}

TEST_F(StripTest, AltWithMetaOverAVerseHandleStillCopiesTheLine)
{
    const QPoint handle(10, strip->GetVerseLineY(0) - 2);
    // Alt goes in as a key event because the strip takes the held keys from the application; the
    // mouse moves below carry no modifiers at all.
    QTest::keyPress(strip, Qt::Key_Alt, Qt::AltModifier | Qt::MetaModifier);
    ASSERT_EQ(QApplication::keyboardModifiers(), Qt::AltModifier | Qt::MetaModifier);
    Mouse(strip, QEvent::MouseMove, handle);
    // Over the same handle, mode 30 stands for copying the line and mode 10 for taking it.
    EXPECT_EQ(strip->GetMouseMode(), 30);
    QTest::keyPress(strip, Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
    Mouse(strip, QEvent::MouseMove, handle);
    EXPECT_EQ(strip->GetMouseMode(), 10) << "Alt with Shift is another rule";
    // Lets go of every modifier, since the application's key state outlives this test.
    QTest::keyRelease(strip, Qt::Key_Alt, Qt::NoModifier);
}

TEST_F(StripTest, ADragStepIsAnUndoStepNamedFromTheStringTables)
{
    // Empties the history, so that a position above 0 afterwards can only come from this drag.
    score->GetActionManager()->Reset();
    const QPoint handle(10, strip->GetVerseLineY(0) - 2);
    Mouse(strip, QEvent::MouseMove, handle);
    held = Qt::LeftButton;
    Mouse(strip, QEvent::MouseButtonPress, handle);
    Mouse(strip, QEvent::MouseMove, handle + QPoint(0, 10));
    Mouse(strip, QEvent::MouseButtonRelease, handle + QPoint(0, 10));
    CScActionManager* manager = score->GetActionManager();
    ASSERT_GT(manager->GetPosition(), 0);
    const CMString name = LoadTableString(4, 272);
    ASSERT_FALSE(name.IsEmpty());
    EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())), QString(name));
}

TEST_F(StripTest, TheVersePositionsAreCopiedWholeAndTheStripsPlaceIsGivenInTheView)
{
    CMWordArray copy;
    // Fills the array with stale values first. If the copy were appended, the size would be wrong,
    // and an entry not overwritten would still read 5.
    for (int i = 0; i < 20; ++i)
        copy.Add(5);
    strip->CopyVersePositions(&copy);
    ASSERT_EQ(copy.GetSize(), CLyricsCtrlView::kVerseCount);
    for (int v = 0; v < CLyricsCtrlView::kVerseCount; ++v)
        EXPECT_EQ(copy.GetAt(v), v == 0 ? 200 : v == 2 ? 320 : CLyricsCtrlView::kFree) << v;
    ASSERT_TRUE(strip->isVisible());
    const QRect inView = strip->GetRectInView();
    EXPECT_EQ(inView.topLeft(), strip->mapTo(View(), QPoint(0, 0)));
    EXPECT_EQ(inView.width(), CLyricsCtrlView::kWidth);
}

// The lyric editor over the first verse's syllable of the first system, shown in the view.
std::unique_ptr<CLyricEdit> OpenEditorOn(CScScore* score, CScLyricMsg* syllable, CScoreView* view)
{
    auto edit = std::make_unique<CLyricEdit>(score, view, view->GetMDC());
    // The bar is found through the syllable's parent, so the syllable must already be in a bar;
    // otherwise the cast yields null.
    edit->SetLyricPos(qobject_cast<CScBar*>(syllable->GetSuperObject()), 0,
                      static_cast<unsigned char>(syllable->GetVerse()), true, syllable);
    edit->ShowEdit(nullptr, nullptr);
    return edit;
}

// A press that adds a verse line writes what the box holds back as one step and takes the editor to the new
// verse; the box is out of sight while the button is held and back at the new verse's place on release.
TEST_F(StripTest, AddingAVerseLineTakesTheEditorToItAndTheBoxComesBackOnRelease)
{
    auto edit = OpenEditorOn(score.get(), lyrics[0][0], View());
    ASSERT_EQ(edit->GetSyllable(), lyrics[0][0]);
    ASSERT_TRUE(edit->geometry().intersects(View()->rect()));
    // The typed text stays in the box for now; the syllable in the score gets it only when the
    // press writes it back.
    edit->InsertText(QStringLiteral("la"));
    CScActionManager* manager = score->GetActionManager();
    // Counted after typing, so the difference below measures the press alone.
    const int steps = manager->GetActionCount();
    const QPoint empty = At(260);
    Mouse(strip, QEvent::MouseMove, empty);
    ASSERT_EQ(strip->GetMouseMode(), 3);
    held = Qt::LeftButton;
    Mouse(strip, QEvent::MouseButtonPress, empty);
    EXPECT_EQ(lyrics[0][0]->GetText(), QStringLiteral("la"));
    EXPECT_FALSE(lyrics[0][0]->IsUnDrawed());
    EXPECT_EQ(manager->GetActionCount(), steps + 1);
    EXPECT_EQ(edit->GetVerse(), 1);
    // Verse 1 now has a line but no syllable in this bar, so the editor stands on an empty place.
    EXPECT_EQ(edit->GetSyllable(), nullptr);
    EXPECT_TRUE(edit->IsParked());
    EXPECT_FALSE(edit->geometry().intersects(View()->rect()));
    Mouse(strip, QEvent::MouseButtonRelease, empty);
    EXPECT_FALSE(edit->IsParked());
    EXPECT_TRUE(edit->geometry().intersects(View()->rect()));
    EXPECT_EQ(edit->GetVerse(), 1);
    // The release only brings the box back and records nothing further.
    EXPECT_EQ(manager->GetActionCount(), steps + 1);
}

// Dragging another verse's line switches the editor to that verse with its box out of sight, so that the
// verse's syllable is seen moving with the line; on release the box stands over it again.
TEST_F(StripTest, DraggingAnotherVersesLineShowsItsSyllableMovingThenTheBox)
{
    auto edit = OpenEditorOn(score.get(), lyrics[0][0], View());
    ASSERT_EQ(edit->GetVerse(), 0);
    const QPoint handle(10, strip->GetVerseLineY(2) - 2);
    Mouse(strip, QEvent::MouseMove, handle);
    // Verse 0's handle gives mode 10 and verse 2's gives 12, so the mode also tells which line was
    // taken.
    ASSERT_EQ(strip->GetMouseMode(), 12);
    held = Qt::LeftButton;
    Mouse(strip, QEvent::MouseButtonPress, handle);
    Mouse(strip, QEvent::MouseMove, handle + QPoint(0, 10));
    EXPECT_EQ(edit->GetVerse(), 2);
    EXPECT_EQ(edit->GetSyllable(), lyrics[0][1]);
    EXPECT_TRUE(edit->IsParked());
    EXPECT_FALSE(lyrics[0][1]->IsUnDrawed()) << "the syllable is seen while its line moves";
    // The height in the score changes during the move already, before the release.
    EXPECT_NE(lyrics[0][1]->GetPosY(), 320);
    Mouse(strip, QEvent::MouseButtonRelease, handle + QPoint(0, 10));
    EXPECT_FALSE(edit->IsParked());
    EXPECT_TRUE(lyrics[0][1]->IsUnDrawed()) << "the box stands over it again";
    EXPECT_TRUE(edit->geometry().intersects(View()->rect()));
}

// A verse line dragged up between the staff's lines is where the user wants the words: the syllables stay
// on it when the system is placed again, instead of being pushed back under the staff.
TEST_F(StripTest, AVerseLineDraggedIntoTheStaffKeepsItsSyllablesThere)
{
    // The fixture's syllables are empty. They get text here so that placing the system has real
    // words to keep clear of the staff.
    for (CScLyricMsg* lyric : lyrics[0])
        lyric->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("la"));
    CScSystem* system = score->GetPage(0)->GetSystemAt(0);
    const int staffHeight = system->GetSystemStaffAt(0)->GetStaffHeight();
    // Placed once before the drag to show that nothing is pushed away at the normal height; a
    // shift seen later would come from the new one.
    MarkPlacement::PlaceSystem(system);
    ASSERT_EQ(lyrics[0][0]->GetPlacementShiftY(), 0) << "under the staff the line meets nothing";
    const QPoint handle(10, strip->GetVerseLineY(0));
    Mouse(strip, QEvent::MouseMove, handle);
    ASSERT_EQ(strip->GetMouseMode(), 10);
    held = Qt::LeftButton;
    // Heights count downward from the staff's bottom, so its lines lie between -staffHeight and 0,
    // and half the height upward is the middle. A staff 100 high would give At(-50).
    const QPoint inside = At(-staffHeight / 2);
    Mouse(strip, QEvent::MouseButtonPress, handle);
    Mouse(strip, QEvent::MouseMove, inside);
    Mouse(strip, QEvent::MouseButtonRelease, inside);
    const int line = strip->GetVersePos(0);
    ASSERT_LT(line, 0);
    ASSERT_GT(line, -staffHeight);
    ASSERT_EQ(lyrics[0][0]->GetPosY(), line);
    // This second placement is the real test: it must leave the dragged syllable without a shift,
    // although it now stands among the staff's lines.
    MarkPlacement::PlaceSystem(system);
    EXPECT_EQ(lyrics[0][0]->GetPlacementShiftY(), 0);
    EXPECT_EQ(lyrics[0][0]->GetPosY(), line);
    EXPECT_EQ(system->GetSystemStaffAt(0)->GetVerseLineY(0), line) << "the strip and the syllables stay together";
    // The verse left alone is still placed as before.
    EXPECT_FALSE(lyrics[0][1]->IsPlacedByHand());
}

// The syllables of one verse in a bar, not deleted.
QVector<CScLyricMsg*> SyllablesOf(CScBar* bar, int verse)
{
    QVector<CScLyricMsg*> found;
    // A null bar gives an empty list. The walk passes every kind of sub-object, so the cast picks
    // out the syllables.
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* lyric = qobject_cast<CScLyricMsg*>(sub);
        // Deleted syllables are skipped by their flag, because a deletion marks the object and an
        // undo clears the mark.
        if (lyric && !lyric->IsDeleted() && lyric->GetVerse() == verse)
            found.append(lyric);
    }
    return found;
}

// A verse row's menu deletes the line's syllables in the system shown (and in the part score) in one step;
// an editor on that line goes to the first line left, and with none left to a new first line.
TEST_F(StripTest, AVerseRowsMenuDeletesTheLineAndTheEditorGoesToALineLeft)
{
    lyrics[0][1]->SetTextRun(QStringLiteral("Liberation Sans"), 13, 0, CMColorRef(0, 0, 0), QStringLiteral("ja"));
    // The part score is made before the verse is copied, so that the copy has to reach it as well.
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(0);
    auto* bar = qobject_cast<CScBar*>(lyrics[0][1]->GetSuperObject());
    // A line of verse 1 that the part score shares.
    ASSERT_TRUE(strip->CopyVerse(2));
    ASSERT_EQ(SyllablesOf(bar, 1).size(), 1);
    ASSERT_EQ(SyllablesOf(partBar, 1).size(), 1);
    CScLyricMsg* copy = SyllablesOf(bar, 1).first();

    // The copied line was put below the lowest one, so height 260 is still empty. The unique_ptr
    // frees a menu if one is returned after all.
    EXPECT_EQ(std::unique_ptr<QMenu>(strip->MakeVerseMenu(At(260))), nullptr) << "no verse row there";
    std::unique_ptr<QMenu> menu(strip->MakeVerseMenu(QPoint(10, strip->GetVerseLineY(1))));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QString(LoadTableString(4, 274)));
    EXPECT_EQ(menu->actions().at(1)->text(), QString(LoadTableString(4, 273)));

    auto edit = OpenEditorOn(score.get(), copy, View());
    ASSERT_EQ(edit->GetVerse(), 1);
    CScActionManager* manager = score->GetActionManager();
    // Drops the step made by the copy, so that the count of 1 below stands for the deletion alone.
    manager->Reset();
    menu->actions().at(1)->trigger();
    // The pointer can still be read because the syllable is only marked as deleted, not destroyed.
    EXPECT_TRUE(copy->IsDeleted());
    EXPECT_FALSE(lyrics[0][1]->IsDeleted());
    EXPECT_TRUE(SyllablesOf(partBar, 1).isEmpty()) << "the part score follows";
    EXPECT_EQ(strip->GetVersePos(1), CLyricsCtrlView::kFree);
    EXPECT_EQ(edit->GetVerse(), 0) << "the first line left";
    EXPECT_EQ(edit->GetSyllable(), lyrics[0][0]);
    EXPECT_FALSE(edit->IsParked());
    ASSERT_EQ(manager->GetActionCount(), 1);
    EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())), QString(LoadTableString(4, 273)));

    // The editor stands on verse 0 by now, so deleting that line sends it on to verse 2, the only
    // one left.
    strip->DeleteVerse(0);
    EXPECT_TRUE(lyrics[0][0]->IsDeleted());
    EXPECT_FALSE(lyrics[1][0]->IsDeleted()) << "another system keeps its line";
    EXPECT_EQ(edit->GetVerse(), 2);
    // With the last line gone the strip starts a new verse 0 at the default height, and the editor
    // goes there without a syllable.
    strip->DeleteVerse(2);
    EXPECT_EQ(strip->GetVersePos(0), CScSystemStaff::kFirstVerseLineY) << "a new first line";
    EXPECT_EQ(edit->GetVerse(), 0);
    EXPECT_EQ(edit->GetSyllable(), nullptr);

    // Three deletions take three undos, in the order verse 2, verse 0, verse 1. Moving the editor
    // and starting the new first line must not have added steps, or the first deletion would not
    // be taken back.
    manager->Undo();
    manager->Undo();
    manager->Undo();
    EXPECT_FALSE(lyrics[0][0]->IsDeleted());
    EXPECT_FALSE(copy->IsDeleted());
    EXPECT_EQ(SyllablesOf(partBar, 1).size(), 1);
    edit->CloseEdit();
}

// Copying a verse's line writes back what the editor holds of it, then copies its syllables into the first
// free verse on a new line below the lowest, in the system shown and in the part score, in one step.
TEST_F(StripTest, CopyingAVersesLinePutsItsSyllablesOnANewLineBelowInOneStep)
{
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(0);
    auto edit = OpenEditorOn(score.get(), lyrics[0][0], View());
    // Typed but not yet written to the score; the copy can contain it only if the write-back comes
    // first.
    edit->InsertText(QStringLiteral("la"));
    CScActionManager* manager = score->GetActionManager();
    // Emptied after typing, so the two steps counted below both come from the menu action.
    manager->Reset();
    std::unique_ptr<QMenu> menu(strip->MakeVerseMenu(QPoint(10, strip->GetVerseLineY(0))));
    ASSERT_NE(menu, nullptr);
    menu->actions().at(0)->trigger();
    auto* bar = qobject_cast<CScBar*>(lyrics[0][0]->GetSuperObject());
    const QVector<CScLyricMsg*> copies = SyllablesOf(bar, 1);
    ASSERT_EQ(copies.size(), 1) << "verse 1 was the first free one";
    EXPECT_EQ(copies.first()->GetText(), QStringLiteral("la")) << "what was typed went with the copy";
    EXPECT_EQ(lyrics[0][0]->GetText(), QStringLiteral("la"));
    EXPECT_GT(copies.first()->GetPosY(), 320) << "below the lowest line";
    EXPECT_EQ(strip->GetVersePos(1), copies.first()->GetPosY());
    EXPECT_TRUE(SyllablesOf(qobject_cast<CScBar*>(lyrics[1][0]->GetSuperObject()), 1).isEmpty())
        << "another system is left as it was";
    EXPECT_EQ(SyllablesOf(partBar, 1).size(), 1) << "the part score follows";
    EXPECT_EQ(edit->GetVerse(), 0);
    EXPECT_FALSE(edit->IsParked());
    ASSERT_EQ(manager->GetActionCount(), 2) << "the write-back, then the copy";
    EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())), QString(LoadTableString(4, 274)));
    // Takes back only the copy, the later of the two steps, in the score and the part score
    // together.
    manager->Undo();
    EXPECT_TRUE(SyllablesOf(bar, 1).isEmpty());
    EXPECT_TRUE(SyllablesOf(partBar, 1).isEmpty());
    edit->CloseEdit();
}

// While lyrics are typed the vertical ruler's two lines mark the strip's top and bottom, the rows of the
// staff's verses, not the box of the syllable.
TEST_F(StripTest, TheVerticalRulerMarksTheStripWhileLyricsAreTyped)
{
    CInPlaceEditorFactory factory;
    // Both kinds are needed: opening a lyric editor also asks for the strip, and MakeSlot answers
    // with the frame's own strip, as the check on GetShown confirms.
    factory.SetMaker(ScEditorRequest::kLyric, &CLyricEdit::Make);
    factory.SetMaker(ScEditorRequest::kLyricStrip, &CLyricsCtrlView::MakeSlot);
    ScEditWidgets::Register(&factory);
    CScoreView::SetWorkingScoreView(View());
    score->GetEdit()->OpenLyricEdit(lyrics[0][0]->GetSuperObject(), 0, 0, 200, lyrics[0][0]);
    ASSERT_NE(CLyricEdit::GetCurrentLyricEdit(), nullptr);
    ASSERT_EQ(CLyricsCtrlView::GetShown(), strip);
    ASSERT_TRUE(strip->isVisible());
    CVRulerView* ruler = frame->GetVRulerView();
    // Refreshed after the editor has opened, so that the two lines are worked out with the strip
    // in place.
    ruler->UpdateGeometry();
    QWidget* window = View()->window();
    // Both widgets are mapped to their common window, which works whatever their parents are. The
    // difference turns a y in the view into a y on the vertical ruler.
    const int offset = View()->mapTo(window, QPoint(0, 0)).y() - ruler->mapTo(window, QPoint(0, 0)).y();
    const QRect shown = strip->GetRectInView();
    EXPECT_EQ(ruler->GetTopLine(), shown.top() + offset);
    EXPECT_EQ(ruler->GetBottomLine(), shown.bottom() + offset);
    // The editors are closed while the factory is still registered, and the registration ends
    // before the local factory goes.
    score->GetEdit()->CloseEditWidgets();
    ScEditWidgets::Reset();
}

// Stands in for the dialog: it records the three texts it would show and answers that the
// correction should go on. Texts that stay empty mean the question was never asked.
class CorrectionHost : public HeadlessEditorHost
{
public:
    bool AskContinueCorrection(const QString& text, const QString& bars, const QString& advice) override
    {
        asked = text;
        list = bars;
        told = advice;
        return true;
    }
    QString asked;
    QString list;
    QString told;
};

// A voice of the given quarters from the bar's start (the bars are in 4/4), then, when asked, the hidden
// dotted half rest that recognition holds the voice's silence with.
void PutVoice(CScScore* score, CScBar* bar, unsigned char voice, int quarters, bool silence = false)
{
    // Note value 3 without dots is the quarter here, and its tick count is the step between the
    // chords.
    const int quarter = score->GetNoteTicks(3, 0);
    for (int i = 0; i < quarters; ++i) {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(i * quarter);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(voice);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        // The MIDI key is calculated from the same diatonic step given to the head, so the two
        // agree.
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
        chord->InsertNoteHead(head);
    }
    if (silence) {
        auto* rest = new CScRest(bar);
        // The rest begins where the last quarter ends. After one quarter, its three beats complete
        // the 4/4 bar.
        rest->SetTimePosition(quarters * quarter);
        rest->SetNoteDuration(2, 1);
        rest->SetVoice(voice);
        rest->SetVisible(false);
        rest->SetHoldsSilence(true);
        bar->AddSubObject(rest);
    }
}

TEST_F(RulerAndStripTest, BarsWithWrongNoteCountsAreListedOnceInOrder)
{
    CorrectionHost host;
    EditorHost::Register(&host);
    auto score = MakePagedScore(2);
    // Bars without any notes are not reported, so the check returns false and the host is not
    // asked.
    EXPECT_FALSE(CFrameView::CheckIncompleteMeasures(nullptr, score.get()));
    EXPECT_TRUE(host.asked.isEmpty());
    CScStaff* staff = score->GetPartList()->GetPartAt(0)->GetStaffAt(0);
    // Filled out of order, and bar 3 is wrong in two voices, one too short and one too long. The
    // list must still read 3, 7: bar indices 2 and 6 counted from 1, sorted, each named once.
    PutVoice(score.get(), staff->GetBarAt(6), 2, 5);
    PutVoice(score.get(), staff->GetBarAt(2), 1, 1);
    PutVoice(score.get(), staff->GetBarAt(2), 3, 5);
    EXPECT_TRUE(CFrameView::CheckIncompleteMeasures(nullptr, score.get()));
    EXPECT_EQ(host.asked, QStringLiteral("The following measures have an incorrect number of notes: "));
    EXPECT_EQ(host.list, QStringLiteral("\n3, 7.\n\n\n"));
}

// A piano's lower staff is checked as its upper one is.
TEST_F(RulerAndStripTest, BarsOfEveryStaffOfAPartAreChecked)
{
    CorrectionHost host;
    EditorHost::Register(&host);
    auto score = std::make_unique<CScScore>();
    // One part with two staves, so that notes put on the second staff alone show whether the check
    // goes beyond the first.
    kit::BuildParts(score.get(), {2}, 6);
    kit::AppendSystem(kit::AppendPage(score.get()), 6);
    CScPart* piano = score->GetPartList()->GetPartAt(0);
    ASSERT_EQ(piano->GetStaffCount(), 2);
    EXPECT_FALSE(CFrameView::CheckIncompleteMeasures(nullptr, score.get()));
    // One quarter alone leaves bar 5 short. Bar 2 has the same quarter plus the hidden rest, so
    // its count is right and it goes to the second paragraph, after bar 5.
    PutVoice(score.get(), piano->GetStaffAt(1)->GetBarAt(4), 1, 1);
    PutVoice(score.get(), piano->GetStaffAt(1)->GetBarAt(1), 2, 1, true);
    EXPECT_TRUE(CFrameView::CheckIncompleteMeasures(nullptr, score.get()));
    EXPECT_EQ(host.list,
              QStringLiteral("\n5.\n\n\n") +
                  QStringLiteral("Measures that contain notes with different voices and were filled with "
                                 "hidden rests after the recognition process (View > Show Hidden Elements "
                                 "draws these rests in green):") +
                  QStringLiteral("\n\n2.\n\n"));
}

// The warning sends the user to marks the view draws: no line is drawn around a bar of a wrong count, and the
// hidden rests that fill a bar are shown, in green, by the View menu's "Show Hidden Elements".
TEST_F(RulerAndStripTest, TheWarningNamesOnlyWhatTheViewShows)
{
    CorrectionHost host;
    EditorHost::Register(&host);
    auto score = MakePagedScore(2);
    CScStaff* staff = score->GetPartList()->GetPartAt(0)->GetStaffAt(0);
    // One bar of each kind, a short one and one filled by a hidden rest, so that both paragraphs
    // of the warning are in the text searched.
    PutVoice(score.get(), staff->GetBarAt(2), 1, 1);
    PutVoice(score.get(), staff->GetBarAt(4), 2, 1, true);
    EXPECT_TRUE(CFrameView::CheckIncompleteMeasures(nullptr, score.get()));
    const QString all = host.asked + host.list + host.told;
    // Searches for the bare letters, so a longer word containing them, such as "outlined", would
    // fail too.
    EXPECT_FALSE(all.contains(QStringLiteral("line"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Show Hidden Elements"))) << all.toStdString();
    // The colour the text names is the hidden rests' own.
    EXPECT_TRUE(all.contains(QStringLiteral("green")));
    // Green must be more than twice the stronger of the other two channels: with green at 200, a
    // red of 99 passes and one of 100 does not.
    EXPECT_GT(gColorHiddenNote.green(), 2 * std::max(gColorHiddenNote.red(), gColorHiddenNote.blue()));
}

} // namespace
