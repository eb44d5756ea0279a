// The chord button opens the chord entry over the first note of the current bar; a name typed into it and a
// click elsewhere make the chord symbol in one undo step, which Undo takes away.

#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CChordSymbolEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "kit/InkCanvas.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

namespace {

class ChordSymbolEntryWindowTest : public windowtest::WindowTest
{
protected:
    // SetUp reads this, not a constructor, so an override in a derived fixture takes effect and
    // decides the length of the score.
    virtual int BarCount() const { return 4; }
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Guitar")}, BarCount());
        CScStaff* pStaff = pScore->GetStaffAt(0);
        for (int b = 0; b < pStaff->GetBarCount(); ++b) {
            // Two notes in each bar, at times 0 and 960, let the tests tell a bar's first note
            // from a later one and step from note to note.
            for (int time : {0, 960}) {
                auto* pChord = new CScStem(pStaff->GetBarAt(b));
                pChord->SetTimePosition(time);
                pChord->SetNoteDuration(2, 0);
                pStaff->GetBarAt(b)->AddSubObject(pChord);
                auto* pHead = new CScNoteHead(pChord);
                pHead->SetDiat(33);
                pChord->AddSubObject(pHead);
            }
        }
        // As the project takes the score over here, pScore is empty afterwards. The tests reach
        // the score that the window reads back from the archive through Score().
        project.SetScore(pScore.release(), true);
        m_path = m_folder.file(QStringLiteral("chords.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_path)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(m_path, true));
        QApplication::processEvents();
        ASSERT_NE(Score(), nullptr);
        // Starts the tests from a fresh undo position.
        Score()->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        // A test can end with the chord entry still open, so it is closed before the window goes.
        // Score() is null if SetUp stopped before a project was opened.
        if (Score() && Score()->GetEdit())
            Score()->GetEdit()->EndEdit(false);
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    CScScore* Score() { return Window().GetScanProject().GetScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* Bar(int nBar) { return Score()->GetStaffAt(0)->GetBarAt(nBar); }
    // Takes a point relative to the bar, where negative y lies above its origin, and returns view
    // pixels. The result goes stale when the view scrolls or zooms, so it is worked out just
    // before use.
    QPoint DevicePoint(CScBar* pBar, CMPoint inBar) { return View()->GetMDC()->LPtoDP(pBar->GetPositionOnPages() + inBar); }
    // The left button is the one that changes in each event; buttons is what is still held
    // afterwards, so a press passes LeftButton and a release NoButton.
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    QVector<CScChordSymbolMsg*> SymbolsOf(CScBar* pBar)
    {
        QVector<CScChordSymbolMsg*> found;
        for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            // A symbol marked as deleted can still be linked into the bar, so it is skipped. The
            // check after Undo depends on this.
            if (auto* pChord = qobject_cast<CScChordSymbolMsg*>(pSub); pChord && !pChord->IsDeleted())
                found << pChord;
        }
        return found;
    }
    kit::TempFolder m_folder;
    QString m_path;
};

TEST_F(ChordSymbolEntryWindowTest, TheChordButtonTypingAndAClickElsewhereMakeAm7OverGInOneUndoableStep)
{
    QApplication::setActiveWindow(&Window());
    // Keyboard focus needs an active window; without it the focus check on the text field could
    // fail for reasons unrelated to the entry.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // The entry opens at the caret, here the start of the second bar, since bars are counted from
    // 0.
    Score()->SetCaretBarAndTime(Bar(1), 0);
    const int nBefore = Score()->GetActionManager()->GetPosition();
    Action("pushButton_GraphTool_ChordSymbol")->trigger();
    QApplication::processEvents();

    auto* entry = dynamic_cast<CChordSymbolEdit*>(Score()->GetEdit()->GetChordSymbolEdit());
    ASSERT_NE(entry, nullptr) << "the button opens the chord entry";
    EXPECT_EQ(entry->GetBar(), Bar(1)) << "at the current bar's first note";
    EXPECT_EQ(entry->GetTimePos(), 0);
    EXPECT_EQ(entry->parentWidget(), View());
    EXPECT_TRUE(entry->isVisible());
    CTextEditWidget* field = entry->GetTextWidget();
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The box stands above the staff over the note, 320 by 100 model units and a pixel more on each side.
    EXPECT_NEAR(entry->width(), View()->GetMDC()->LPtoDP(320) + 2, 2);
    EXPECT_NEAR(entry->height(), View()->GetMDC()->LPtoDP(100) + 2, 2);
    // Staff top is four line spaces above the bar's origin, and noteAt lies at the origin's
    // height, so their difference measures those four spaces in pixels. With the top at 200 and
    // the origin at 220, the entry's bottom must lie between 120 and 202, which means above the
    // staff but not far from it.
    const QPoint staffTop = DevicePoint(Bar(1), CMPoint(0, -4 * Bar(1)->GetLineSpace()));
    const QPoint noteAt = DevicePoint(Bar(1), CMPoint(Bar(1)->GetFirstNote()->GetPosX(), 0));
    EXPECT_LT(entry->geometry().bottom(), staffTop.y() + 2);
    EXPECT_GT(entry->geometry().bottom(), staffTop.y() - 4 * (noteAt.y() - staffTop.y()));
    EXPECT_NEAR(entry->geometry().left(), noteAt.x(), 20) << "over the note";

    // The name is typed in lower case on purpose: the field keeps it as typed, and only the
    // finished symbol reads Am7/G.
    QTest::keyClicks(field, QStringLiteral("am7/g"));
    EXPECT_EQ(QString(entry->GetText()), QStringLiteral("am7/g"));
    EXPECT_NEAR(entry->width(), View()->GetMDC()->LPtoDP(320) + 2, 2) << "typing keeps the box";
    QApplication::processEvents();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("chord_entry_open.png"))));
    EXPECT_TRUE(SymbolsOf(Bar(1)).isEmpty()) << "nothing is made before the entry closes";

    // Two bars on and well below the staff, so the click lands neither on the entry nor near the
    // bar that gets the symbol.
    const QPoint elsewhere = DevicePoint(Bar(3), CMPoint(200, 10 * Bar(3)->GetLineSpace()));
    Mouse(QEvent::MouseButtonPress, elsewhere, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, elsewhere, Qt::NoButton);

    const QVector<CScChordSymbolMsg*> made = SymbolsOf(Bar(1));
    ASSERT_EQ(made.size(), 1);
    CScChordSymbolMsg* pChord = made.first();
    EXPECT_EQ(QString(pChord->GetChordText()), QStringLiteral("Am7/G"));
    EXPECT_EQ(pChord->GetTimePosition(), 0);
    QVector<int> steps;
    // The numbers are steps in semitones from one chord note to the next, not from the root: A to
    // C is 3, C to E is 4 and E to G is 3. The bass after the slash adds nothing to them.
    for (int i = 0; i < pChord->GetKeyNumbers()->GetSize(); ++i)
        steps << pChord->GetKeyNumbers()->GetAt(i);
    EXPECT_EQ(steps, QVector<int>({3, 4, 3})) << "the chord plays as minor seventh";
    // Five typed characters and the closing click count as one step.
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    // The other bars stay empty, the clicked one included, although an entry has just opened
    // there.
    for (int b : {0, 2, 3})
        EXPECT_TRUE(SymbolsOf(Bar(b)).isEmpty()) << b;

    // The click left the tool on: it opened an empty entry there, which makes nothing.
    auto* again = dynamic_cast<CChordSymbolEdit*>(Score()->GetEdit()->GetChordSymbolEdit());
    ASSERT_NE(again, nullptr) << "a press with the chord tool types a name in where it was";
    EXPECT_EQ(again->GetBar(), Bar(3));

    // The tool ends, so that the view shows the score without the entry.
    Action("pushButton_GraphTool_ChordSymbol")->trigger();
    View()->RefreshScoreViews(true);
    View()->RenderScoreImages();
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("chord_entry_am7_g.png"))));
    // Valid only after the rendering above, because a new symbol has no measured rectangle until
    // it is drawn.
    CMRect name = pChord->GetBoundRect();
    ASSERT_FALSE(name.IsRectEmpty()) << "the new symbol is measured";
    name.OffsetRect(Bar(1)->GetPositionOnPages() + pChord->GetOffsetPoint());
    const QRect device = QRect(View()->GetMDC()->LPtoDP(name.TopLeft()), View()->GetMDC()->LPtoDP(name.BottomRight()))
                             .normalized()
                             .intersected(shown.rect());
    EXPECT_GT(kit::InkCount(shown, device), 20) << "the view draws the name";
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(SymbolsOf(Bar(1)).isEmpty());
    // Back at the starting position after one undo, so the empty second entry left no step of its
    // own behind.
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore);
}

TEST_F(ChordSymbolEntryWindowTest, WithTheChordToolAPressOverANoteTypesANameInThereAndOverASymbolEditsIt)
{
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // The tool first opens its entry in the first bar, so finding it in the third bar later proves
    // that the press moved it.
    Score()->SetCaretBarAndTime(Bar(0), 0);
    Action("pushButton_GraphTool_ChordSymbol")->trigger();
    QApplication::processEvents();
    CScObject* second = nullptr;
    // Finds the second note by its time. The loop has no break, so the last object at 960 would
    // win if there were several.
    for (CScObject* pSub = Bar(2)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
        if (pSub->GetTimePosition() == 960)
            second = pSub;
    ASSERT_NE(second, nullptr);
    // Slightly right of the note and two line spaces above the staff top, so the press has to be
    // matched to the nearby note without hitting its head.
    const QPoint over = DevicePoint(Bar(2), CMPoint(second->GetPosX() + 4, -6 * Bar(2)->GetLineSpace()));
    Mouse(QEvent::MouseButtonPress, over, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, over, Qt::NoButton);
    auto* entry = dynamic_cast<CChordSymbolEdit*>(Score()->GetEdit()->GetChordSymbolEdit());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetBar(), Bar(2));
    EXPECT_EQ(entry->GetTimePos(), 960);
    QTest::keyClicks(entry->GetTextWidget(), QStringLiteral("d"));
    // Space applies and steps on to the next note, the first of the last bar.
    QTest::keyClick(entry->GetTextWidget(), Qt::Key_Space);
    // The same entry object moves on instead of being replaced, which is why the pointer is still
    // used here. The note at 960 is the last in its bar, so the next one is in the following bar.
    EXPECT_EQ(entry->GetBar(), Bar(3));
    ASSERT_EQ(SymbolsOf(Bar(2)).size(), 1);
    CScChordSymbolMsg* pChord = SymbolsOf(Bar(2)).first();
    EXPECT_EQ(QString(pChord->GetChordText()), QStringLiteral("D"));
    EXPECT_EQ(pChord->GetTimePosition(), 960);

    // A press on the symbol opens it for editing rather than a second one beside it.
    View()->RefreshScoreViews(true);
    View()->RenderScoreImages();
    QApplication::processEvents();
    // Read after the redraw, since the centre of an unmeasured box would miss the symbol.
    const CMRect box = pChord->GetBoundRect();
    const QPoint on = DevicePoint(Bar(2), pChord->GetOffsetPoint() + box.CenterPoint());
    Mouse(QEvent::MouseButtonPress, on, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
    entry = dynamic_cast<CChordSymbolEdit*>(Score()->GetEdit()->GetChordSymbolEdit());
    ASSERT_NE(entry, nullptr);
    // The entry now refers to the existing symbol and starts with its text, which sets editing
    // apart from typing in a new name.
    EXPECT_EQ(entry->GetChord(), pChord);
    EXPECT_EQ(QString(entry->GetText()), QStringLiteral("D"));
    Action("pushButton_GraphTool_ChordSymbol")->trigger();
    // Ending the tool closes the entry with its text unchanged, and that must neither remove the
    // symbol nor add another.
    EXPECT_EQ(SymbolsOf(Bar(2)).size(), 1);
}

} // namespace

namespace {

// Runs on the same fixture with enough bars to fill more than one page; the test asserts that this
// is so before relying on it.
class ChordSymbolEntryPagesTest : public ChordSymbolEntryWindowTest
{
protected:
    int BarCount() const override { return 120; }
};

// Tab from the last bar of a page takes the entry to the next page's first bar, and the view goes there.
TEST_F(ChordSymbolEntryPagesTest, TabOnToABarOfTheNextPageTakesTheViewThere)
{
    ASSERT_GT(Score()->GetPageCount(), 1);
    CScPage* firstPage = Score()->GetPage(0);
    // A bar does not lead to its page directly: the way goes through its staff within the system
    // and then the system.
    auto pageOf = [](CScBar* bar) { return bar->GetSuperSystemStaff()->GetSuperSystem()->GetPage(); };
    CScBar* last = nullptr;
    // Ends with the last bar on the first page. The index is tested before Bar(b) is called, so
    // the loop cannot run past the end of the score.
    for (int b = 0; b < BarCount() && pageOf(Bar(b)) == firstPage; ++b)
        last = Bar(b);
    ASSERT_NE(last, nullptr);
    CScBar* next = last->GetNextBar();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(pageOf(next), firstPage);
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Score()->SetCaretBarAndTime(last, 0);
    Action("pushButton_GraphTool_ChordSymbol")->trigger();
    QApplication::processEvents();
    auto* entry = dynamic_cast<CChordSymbolEdit*>(Score()->GetEdit()->GetChordSymbolEdit());
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->GetBar(), last);
    QScrollArea* area = Window().GetFrameView()->GetScrollArea();
    ASSERT_NE(area, nullptr);
    // Maps the centre of the entry into the viewport and tests whether it is visible there. It is
    // worked out anew on each call, so the same lambda serves before and after the entry moves.
    // Only the centre counts; the edges may be cut off.
    auto shown = [&] { return area->viewport()->rect().contains(entry->mapTo(area->viewport(), entry->rect().center())); };
    // The entry has to be in sight at the start, so that the last check speaks about the move and
    // not about an entry that was never shown.
    ASSERT_TRUE(shown());

    // Nothing has been typed, so Tab only moves the entry on.
    QTest::keyClick(entry->GetTextWidget(), Qt::Key_Tab);
    EXPECT_EQ(entry->GetBar(), next);
    EXPECT_TRUE(shown()) << "the view follows the entry onto the next page";
}

} // namespace
