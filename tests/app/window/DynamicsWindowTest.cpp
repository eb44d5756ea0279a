// A dynamic placed in the window with the "mf" tool by a click below a bar, shown in the view, and undone.

#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/texts/CMTextEdit.h"
#include "editor/texts/CTextEditWidget.h"
#include "foundation/draw/CMDC.h"
#include "kit/InkCanvas.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Every test starts from the same saved and reopened score and drives the window through its named
// actions and synthetic mouse events. Results are read from the score objects, from the position
// of the action manager and, for drawn marks, from a grab of the view.
class DynamicsWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        // The window leaves any maximized state before it is resized, so the size takes effect.
        // Click points and the grabbed images depend on this size.
        Window().showNormal();
        Window().resize(1400, 900);
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        CScStaff* pStaff = pScore->GetStaffAt(0);
        // Each of the eight bars gets one chord at time 0 with a single head. The note mark tests
        // rely on this: they take a bar's first sub-object and expect it to be the chord.
        for (int b = 0; b < pStaff->GetBarCount(); ++b) {
            auto* pChord = new CScStem(pStaff->GetBarAt(b));
            pChord->SetTimePosition(0);
            pChord->SetNoteDuration(3, 0);
            pStaff->GetBarAt(b)->AddSubObject(pChord);
            auto* pHead = new CScNoteHead(pChord);
            pHead->SetDiat(30);
            pChord->AddSubObject(pHead);
        }
        // release() gives up the local ownership, so from here the score is reached through the
        // project and ends with DeleteScore() below, once it has been written to the archive.
        project.SetScore(pScore.release(), true);
        m_path = m_folder.file(QStringLiteral("dynamics.ctnf"));
        // A failed ASSERT leaves SetUp at once, and the test body is then skipped while TearDown
        // still runs.
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_path)));
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(m_path, true));
        QApplication::processEvents();
        // This must come before the next line, which dereferences the score.
        ASSERT_NE(Score(), nullptr);
        // The tests start with a reset action history. They still compare positions with a value
        // they read themselves, not with zero.
        Score()->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        // The tests leave the score edited, so the window is marked as saved before the base class
        // tears it down.
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // The score is looked up on every call and belongs to the window's own project, not to the
    // local one that SetUp uses to write the archive. It is valid only after the archive has been
    // opened.
    CScScore* Score() { return Window().GetScanProject().GetScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* Bar(int nBar) { return Score()->GetStaffAt(0)->GetBarAt(nBar); }
    // inBar is in logical units relative to the bar. The bar's position on the pages is added
    // first, then the view's device context maps the sum to the pixel a mouse event needs.
    QPoint DevicePoint(CScBar* pBar, CMPoint inBar) { return View()->GetMDC()->LPtoDP(pBar->GetPositionOnPages() + inBar); }
    // buttons is the state after the event, as Qt expects: a press passes LeftButton, a release
    // NoButton. The event goes straight to the view, and whatever it queues is processed before
    // returning, so the caller can check the score at once.
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    // Only direct sub-objects of the bar are visited, and those flagged as deleted are left out,
    // so a dynamic counts as gone whether it was unlinked or just flagged.
    QVector<CScDynamicMsg*> DynamicsOf(CScBar* pBar)
    {
        QVector<CScDynamicMsg*> found;
        for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            if (auto* pDynamic = qobject_cast<CScDynamicMsg*>(pSub); pDynamic && !pDynamic->IsDeleted())
                found << pDynamic;
        }
        return found;
    }
    // Dark pixels inside a mark's box; the mark's own offset is taken from each owner up to the bar.
    int InkAround(const QImage& shown, CScBar* pBar, CScObject* pMark)
    {
        CMRect box = pMark->GetBoundRect();
        CMPoint offset = pMark->GetOffsetPoint();
        // The walk stops at the bar because GetPositionOnPages() already covers it. For example, a
        // mark at (2, 5) in a chord at (300, 0) ends up at (302, 5) from the bar.
        for (CScObject* pOwner = pMark->GetSuperObject(); pOwner && pOwner != pBar; pOwner = pOwner->GetSuperObject())
            offset += pOwner->GetOffsetPoint();
        box.OffsetRect(pBar->GetPositionOnPages() + offset);
        // normalized() keeps the rectangle usable if the mapping swaps its corners, and the
        // intersection keeps pixel() inside the image. A box wholly outside gives an empty
        // rectangle, so the loops don't run and the result is 0.
        const QRect device =
            QRect(View()->GetMDC()->LPtoDP(box.TopLeft()), View()->GetMDC()->LPtoDP(box.BottomRight()))
                .normalized()
                .intersected(shown.rect());
        int nInk = 0;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            // Gray runs from 0 to 255, so a soft edge of 120 counts as ink and a pale 200 does
            // not.
            for (int x = device.left(); x <= device.right(); ++x)
                nInk += qGray(shown.pixel(x, y)) < 160 ? 1 : 0;
        }
        return nInk;
    }

    kit::TempFolder m_folder;
    QString m_path;
};

TEST_F(DynamicsWindowTest, TheMfToolAndAClickBelowBarTwoMakeOneShownDynamicThatUndoRemoves)
{
    // Read before the tool is picked, so the later check for exactly one more step also shows that
    // picking the tool records nothing.
    const int nBefore = Score()->GetActionManager()->GetPosition();
    Action("pushButton_MeasTool_Dynamic_MF")->trigger();
    QApplication::processEvents();
    // Logical y grows downwards, so three line spaces is a point below the bar's origin.
    const QPoint at = DevicePoint(Bar(1), CMPoint(300, 3 * Bar(1)->GetLineSpace()));
    Mouse(QEvent::MouseMove, at, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);

    const QVector<CScDynamicMsg*> made = DynamicsOf(Bar(1));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->GetDynamicKind(), 5);
    EXPECT_EQ(made[0]->GetVelocity(), 75);
    EXPECT_TRUE(DynamicsOf(Bar(0)).isEmpty());
    EXPECT_TRUE(DynamicsOf(Bar(2)).isEmpty());
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);

    // The arrow tool again, so that the view shows the score without the tool's picture at the pointer.
    Action("pushButton_MeasTool_Dynamic_MF")->trigger();
    // The score images have to be renewed before the grab, or it could show the state before the
    // edit.
    View()->RefreshScoreViews(true);
    View()->RenderScoreImages();
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    EXPECT_GT(InkAround(shown, Bar(1), made[0]), 10) << "the view draws the mark";
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("dynamics_mf_placed.png"))));

    // One undo must be enough, as the click made one step. The bar is then searched again instead
    // of reading made[0], which the undo has taken out of the score.
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(DynamicsOf(Bar(1)).isEmpty());
}

// A double click on a placed dynamic opens its entry; "ff" typed and a click elsewhere make it an ff.
TEST_F(DynamicsWindowTest, ADoubleClickedDynamicTakesTheLettersTypedIntoItsEntry)
{
    Action("pushButton_MeasTool_Dynamic_MF")->trigger();
    QApplication::processEvents();
    const QPoint at = DevicePoint(Bar(1), CMPoint(300, 3 * Bar(1)->GetLineSpace()));
    Mouse(QEvent::MouseMove, at, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    // The second trigger puts the tool down, so the clicks that follow select and open the mark
    // instead of placing another.
    Action("pushButton_MeasTool_Dynamic_MF")->trigger();
    QApplication::processEvents();
    const QVector<CScDynamicMsg*> made = DynamicsOf(Bar(1));
    ASSERT_EQ(made.size(), 1);
    const CMRect box = made[0]->GetBoundRect();
    // The dynamic is a direct sub-object of the bar, so its own offset plus the middle of its box
    // is already relative to the bar.
    const QPoint on = DevicePoint(Bar(1), made[0]->GetOffsetPoint() + box.CenterPoint());

    // The box's middle is on the letters: the press takes the mark (a selection step of its own).
    Mouse(QEvent::MouseButtonPress, on, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
    EXPECT_TRUE(made[0]->IsSelected());
    // Together with the press and release above, this gives the order Qt delivers for a real
    // double click: press, release, double click, release.
    Mouse(QEvent::MouseButtonDblClick, on, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, on, Qt::NoButton);
    // Read after the selecting click and with the entry open, so the final count covers only what
    // typing and closing add.
    const int before = Score()->GetActionManager()->GetPosition();
    CMTextEdit* entry = nullptr;
    // The entry is found among all widgets of the application, and the visibility test passes over
    // entries that exist but are not open.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* open = qobject_cast<CMTextEdit*>(widget);
        if (open && open->isVisible())
            entry = open;
    }
    ASSERT_NE(entry, nullptr) << "the double click opens the entry over the view";
    CTextEditWidget* field = entry->GetTextWidget();
    EXPECT_EQ(QString(entry->GetText()), QStringLiteral("mf"));
    // The keys go to the inner text field, not to the entry around it. The first letter has to
    // replace the existing text: "mf" becomes "f", then "ff", whereas appending would give "mfff".
    for (QChar c : QStringLiteral("ff")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(QString(entry->GetText()), QStringLiteral("ff"));
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("dynamic_entry_open.png"))));
    // The negative y puts this click well above bar 3, away from the mark and its entry in bar 1.
    const QPoint elsewhere = DevicePoint(Bar(3), CMPoint(200, -8 * Bar(3)->GetLineSpace()));
    Mouse(QEvent::MouseButtonPress, elsewhere, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, elsewhere, Qt::NoButton);
    // The same object is checked as before the edit: its kind goes from 5 to 7 and its velocity
    // from 75 to 101, so the text changes the mark in place.
    EXPECT_EQ(made[0]->GetDynamicKind(), 7);
    EXPECT_EQ(made[0]->GetVelocity(), 101);
    // The letters are one step; the click elsewhere also takes the selection off the mark, a step of its own.
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), before + 2);
}

// The staccato tool on a selected chord puts a staccato under its head and takes it off again; the accent
// tool then stands beside a staccato instead of replacing it. Each press is one undo step.
TEST_F(DynamicsWindowTest, NoteMarkToolsToggleMarksOnTheSelectedChordWhereTheViewShowsThem)
{
    CScStem* pChord = qobject_cast<CScStem*>(Bar(1)->GetFirstSubObject());
    ASSERT_NE(pChord, nullptr);
    pChord->UpdateStemLayout();
    // Clearing first leaves the chord as the only selected object. Unlike a selecting click in the
    // view, this adds no undo step, which the counts below depend on.
    auto select = [&]() {
        Score()->GetSelect()->ClearSelection(false);
        Score()->GetSelect()->AddSelectObject(pChord, true);
    };
    // Kinds come in the order of the chord's list, so comparisons check order as well as content.
    // They are one less than the number in the tool's name: tool 32 gives 31 and tool 30 gives 29.
    auto kinds = [&]() {
        QVector<short> found;
        for (CScNoteMarkMsg* pMark : pChord->GetNoteMarks())
            found << pMark->GetKind();
        return found;
    };
    const int nBefore = Score()->GetActionManager()->GetPosition();
    select();
    Action("pushButton_NoteSymTool_32")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(kinds(), (QVector<short>{31}));
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    CScNoteMarkMsg* pStaccato = pChord->GetNoteMarks().first();
    // A staccato stands at the head, away from the stem; which way the stem goes follows the staff's clef,
    // which the instrument catalogue the earlier tests left in place decides.
    if (pChord->GetAutoStemType() == 1) {
        EXPECT_EQ(pStaccato->GetPlacement(), CScNoteMarkMsg::kBelow) << "a stem-up chord takes it at the head";
        // The mark's top may reach at most just under 4 units above the chord's bottom point: with
        // that point at y 100, the top must be greater than 96.
        EXPECT_GT(pStaccato->GetPosY() + pStaccato->GetBoundRect().top(), pChord->GetBottomPoint().y() - 4);
    } else {
        EXPECT_EQ(pStaccato->GetPlacement(), CScNoteMarkMsg::kAbove) << "a stem-down chord takes it at the head";
        // The mirrored case: with the chord's top point at y 40, the mark's bottom must be less
        // than 44.
        EXPECT_LT(pStaccato->GetPosY() + pStaccato->GetBoundRect().bottom(), pChord->GetTopPoint().y() + 4);
    }

    select();
    Action("pushButton_NoteSymTool_32")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(kinds().isEmpty()) << "the same tool takes it off";
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 2);

    // The chord is bare again here, so this press adds the staccato anew. pStaccato belongs to the
    // mark taken off above and is not used any more.
    select();
    Action("pushButton_NoteSymTool_32")->trigger();
    select();
    Action("pushButton_NoteSymTool_30")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(kinds(), (QVector<short>{31, 29}));

    Score()->GetSelect()->ClearSelection(false);
    View()->RefreshScoreViews(true);
    View()->RenderScoreImages();
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    for (CScNoteMarkMsg* pMark : pChord->GetNoteMarks())
        EXPECT_GT(InkAround(shown, Bar(1), pMark), 3) << "the view draws kind " << pMark->GetKind();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("note_marks_placed.png"))));

    // Only the accent's step is taken back, so the staccato from the step before it must remain.
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(kinds(), (QVector<short>{31}));
}

// Without a selection the tool places: a click at a chord puts the mark on it, a second click takes it off.
TEST_F(DynamicsWindowTest, ANoteMarkToolWithoutASelectionPlacesTheMarkOnTheClickedChord)
{
    CScStem* pChord = qobject_cast<CScStem*>(Bar(2)->GetFirstSubObject());
    ASSERT_NE(pChord, nullptr);
    Score()->GetSelect()->ClearSelection(false);
    Action("pushButton_NoteSymTool_30")->trigger();
    QApplication::processEvents();
    // Read after the tool is picked, so only the two clicks are counted.
    const int nBefore = Score()->GetActionManager()->GetPosition();
    const QPoint at = DevicePoint(Bar(2), pChord->GetOffsetPoint() + CMPoint(0, 2 * Bar(2)->GetLineSpace()));
    // Click 0 leaves one mark at nBefore + 1, and click 1 leaves none at nBefore + 2: taking the
    // mark off is a step of its own, not an undo of the first.
    for (int nClick = 0; nClick < 2; ++nClick) {
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(pChord->GetNoteMarks().size(), nClick == 0 ? 1 : 0) << "click " << nClick;
        EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + nClick + 1);
    }
    // The chord in the neighbouring bar must stay untouched.
    EXPECT_TRUE(qobject_cast<CScStem*>(Bar(1)->GetFirstSubObject())->GetNoteMarks().isEmpty());
    Action("pushButton_NoteSymTool_30")->trigger();
}

} // namespace
