// Volta brackets placed in the window: Set Volta Brackets, a drag over bars, the window's volta dialog; the
// columns' passes and the play order follow, every staff shows the bracket, a double click edits it.
#include "WindowFixture.h"

#include "dialogs/symbols/CDlgEnding.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>

#include <vector>

namespace {

class VoltaWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Cello")}, 12);
        // A repeat back to the start after bar 8.
        m_pScore->GetPartList()->GetGuideStaff()->GetGuideBarAt(7)->SetRepeatBarLine(2);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
        View()->SetZoomPercent(100);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_pWindow)
            Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
    }

    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* Bar(int number, int staff = 0) { return m_pScore->GetStaffAt(staff)->GetBarAt(number); }
    QPoint DevicePoint(CScBar* bar, int x)
    {
        // Above the staff, where a bracket goes.
        return View()->GetMDC()->LPtoDP(bar->GetPositionOnPages() + CMPoint(x, -40));
    }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    // From the middle of one bar to the middle of another, above the staff.
    void Drag(int from, int to)
    {
        const QPoint start = DevicePoint(Bar(from), Bar(from)->GetBarRealWidth() / 2);
        const QPoint end = DevicePoint(Bar(to), Bar(to)->GetBarRealWidth() / 2);
        Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, end, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
    }
    // The tool dragged from the middle of one bar to the middle of another, the dialog answered with a pass
    // (pass 0: cancelled).
    int DragVolta(int from, int to, int pass, const QString& label)
    {
        Action("actionSet_Ending_Msg")->trigger();
        QApplication::processEvents();
        int dialogs = 0;
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgEnding*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            ++dialogs;
            // The dialog shows the dragged bars, counted from 1.
            EXPECT_EQ(dialog->GetFromSpin()->value(), from + 1);
            EXPECT_EQ(dialog->GetToSpin()->value(), to + 1);
            // No pass: the user thinks better of it.
            if (pass == 0) {
                dialog->reject();
                return;
            }
            for (int p = 0; p < 8; ++p)
                dialog->GetPassBox(p)->setChecked(p == pass - 1);
            dialog->GetLabelEdit()->setText(label);
            dialog->on_pushButton_SET_clicked();
        });
        Drag(from, to);
        EXPECT_FALSE(driver.TimedOut());
        m_pScore->GetEdit()->EndEdit(true);
        return dialogs;
    }
    static CScEndingMsg* EndingIn(CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* ending = qobject_cast<CScEndingMsg*>(sub); ending && !ending->IsDeleted())
                return ending;
        }
        return nullptr;
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(VoltaWindowTest, FirstAndSecondEndingsPlacedByDragPlayInTheirPasses)
{
    // Bars 7 and 8 (from 0: 6 and 7) must lie in one system for the drag to reach over both.
    ASSERT_EQ(Bar(6)->GetSuperSystemStaff(), Bar(7)->GetSuperSystemStaff());
    CScActionManager* undo = m_pScore->GetActionManager();
    const int steps = undo->GetActionCount();
    EXPECT_EQ(DragVolta(6, 7, 1, QStringLiteral("1.")), 1);
    EXPECT_EQ(undo->GetActionCount(), steps + 1);
    EXPECT_EQ(DragVolta(8, 8, 2, QStringLiteral("2.")), 1);
    EXPECT_EQ(undo->GetActionCount(), steps + 2);

    CScGuideStaff* columns = m_pScore->GetPartList()->GetGuideStaff();
    EXPECT_EQ(columns->GetGuideBarAt(6)->GetPlayPassMask(), 1);
    EXPECT_EQ(columns->GetGuideBarAt(7)->GetPlayPassMask(), 1);
    EXPECT_EQ(columns->GetGuideBarAt(8)->GetPlayPassMask(), 2);
    EXPECT_EQ(columns->GetGuideBarAt(5)->GetPlayPassMask(), 0);
    for (int s = 0; s < 2; ++s) {
        CScEndingMsg* one = EndingIn(Bar(6, s));
        ASSERT_NE(one, nullptr) << s;
        EXPECT_EQ(one->GetInterBarNum(), 1) << s;
        EXPECT_EQ(one->GetLabel(), CMString("1.")) << s;
        ASSERT_NE(EndingIn(Bar(8, s)), nullptr) << s;
    }
    const std::vector<int> order(m_pScore->GetPlayOrderArray()->GetEntries().begin(),
                                 m_pScore->GetPlayOrderArray()->GetEntries().end());
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11};
    EXPECT_EQ(order, expected);

    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage screenshot = Window().grab().toImage();
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("volta-brackets-placed.png"))));

    // The window's undo takes the second ending away with its pass.
    ASSERT_EQ(undo->Undo(), CScActionManager::kDone);
    EXPECT_EQ(EndingIn(Bar(8, 0)), nullptr);
    EXPECT_EQ(columns->GetGuideBarAt(8)->GetPlayPassMask(), 0);
}

TEST_F(VoltaWindowTest, ACancelledBracketLeavesTheSelectionAndTheUndoListAsTheyWere)
{
    CMPtrArray chosen;
    chosen.Add(Bar(3));
    m_pScore->GetSelect()->SelectObjects(1, &chosen, false);
    const int selected = m_pScore->GetSelect()->GetSelectedCount();
    ASSERT_GT(selected, 0);
    CScObject* subject = m_pScore->GetSelect()->GetFirstSelectedSubject();
    CScActionManager* undo = m_pScore->GetActionManager();
    const int steps = undo->GetActionCount();
    EXPECT_EQ(DragVolta(6, 7, 0, QString()), 1);
    EXPECT_EQ(undo->GetActionCount(), steps);
    EXPECT_EQ(m_pScore->GetSelect()->GetSelectedCount(), selected);
    EXPECT_EQ(m_pScore->GetSelect()->GetFirstSelectedSubject(), subject);
    for (int bar : {6, 7})
        EXPECT_EQ(EndingIn(Bar(bar)), nullptr) << bar;
    EXPECT_EQ(m_pScore->GetPartList()->GetGuideStaff()->GetGuideBarAt(6)->GetPlayPassMask(), 0);
}

// The volta tool places one bracket: its dialog answered either way ends the tool, so a second drag over
// bars opens no dialog and places nothing; Cancel leaves the score as it was.
TEST_F(VoltaWindowTest, TheToolEndsOnceItsDialogIsAnswered)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int from = ok ? 2 : 4;
        CScActionManager* undo = m_pScore->GetActionManager();
        const int steps = undo->GetActionCount();
        Action("actionSet_Ending_Msg")->trigger();
        QApplication::processEvents();
        ASSERT_NE(qobject_cast<CScEndingMsg*>(m_pScore->GetEdit()->GetEditObject()), nullptr);
        int dialogs = 0;
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgEnding*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            ++dialogs;
            if (!ok) {
                dialog->reject();
                return;
            }
            for (int p = 0; p < 8; ++p)
                dialog->GetPassBox(p)->setChecked(p == 0);
            dialog->on_pushButton_SET_clicked();
        });
        Drag(from, from + 1);
        EXPECT_FALSE(m_pScore->IsEditStatus());
        EXPECT_FALSE(Action("actionSet_Ending_Msg")->isChecked());
        Drag(9, 10);
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(EndingIn(Bar(from)) != nullptr, ok);
        EXPECT_EQ(EndingIn(Bar(9)), nullptr);
        EXPECT_EQ(undo->GetActionCount(), steps + (ok ? 1 : 0));
    }
}

TEST_F(VoltaWindowTest, ADoubleClickOnABracketEditsItInEveryStaff)
{
    ASSERT_EQ(DragVolta(2, 3, 1, QStringLiteral("1.")), 1);
    CScEndingMsg* ending = EndingIn(Bar(2));
    ASSERT_NE(ending, nullptr);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    int dialogs = 0;
    uitest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgEnding*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        ++dialogs;
        EXPECT_FALSE(dialog->GetFromSpin()->isEnabled());
        dialog->GetLabelEdit()->setText(QStringLiteral("1.-3."));
        // Open at its end: still a solid line, so that the release after the double click falls on it.
        dialog->GetLineTypeBox()->setCurrentIndex(1);
        dialog->on_pushButton_SET_clicked();
    });
    // On the line over the bracket's first bar.
    CScMultiBarMsgAlias* alias = ending->GetStartAlias();
    ASSERT_NE(alias, nullptr);
    const CMPoint onLine = Bar(2)->GetPositionOnPages() + CMPoint(Bar(2)->GetBarRealWidth() / 2, alias->GetPosY() + ending->GetPosY());
    const QPoint at = View()->GetMDC()->LPtoDP(onLine);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &twice);
    QApplication::processEvents();
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(dialogs, 1);
    // The cello's bracket over the same bars is the same volta: it shows the same.
    CScEndingMsg* cello = EndingIn(Bar(2, 1));
    ASSERT_NE(cello, nullptr);
    for (CScEndingMsg* bracket : {ending, cello}) {
        EXPECT_EQ(bracket->GetLabel(), CMString("1.-3."));
        EXPECT_EQ(bracket->GetLineType(), 1);
    }

    // The window's undo gives both brackets their label and line back; they stay over their bars.
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    CScEndingMsg* back = EndingIn(Bar(2));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLabel(), CMString("1."));
    EXPECT_EQ(back->GetLineType(), 0);
    CScEndingMsg* celloBack = EndingIn(Bar(2, 1));
    ASSERT_NE(celloBack, nullptr);
    EXPECT_EQ(celloBack->GetLabel(), CMString("1."));
    EXPECT_EQ(celloBack->GetLineType(), 0);
    EXPECT_EQ(back->GetAliasCount(), 2);
    EXPECT_FALSE(back->GetStartAlias()->IsDeleted());
    EXPECT_TRUE(back->GetStartAlias()->IsVisible());
}

TEST_F(VoltaWindowTest, TheLowerStaffsBracketTakesADoubleClickOnItsLineInTheGapNearerTheStaffAbove)
{
    ASSERT_EQ(DragVolta(2, 3, 1, QStringLiteral("1.")), 1);
    CScEndingMsg* cello = EndingIn(Bar(2, 1));
    ASSERT_NE(cello, nullptr);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    CScMultiBarMsgAlias* alias = cello->GetStartAlias();
    ASSERT_NE(alias, nullptr);
    // The cello's bracket raised into the upper half of the gap between the staves, as closer staves or a
    // drag put it: a quarter of the gap under the flute's bottom line.
    const int flute = Bar(2, 0)->GetPositionOnPages().y();
    const int celloTop =
        Bar(2, 1)->GetPositionOnPages().y() - 4 * Bar(2, 1)->GetSuperSystemStaff()->GetStaffHeightPt();
    ASSERT_GT(celloTop, flute);
    cello->SetPosY(cello->GetPosY() + flute + (celloTop - flute) / 4 -
                   (Bar(2, 1)->GetPositionOnPages().y() + alias->GetPosY() + cello->GetPosY()));
    cello->Invalidate();
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const CMPoint onLine = Bar(2, 1)->GetPositionOnPages() +
                           CMPoint(Bar(2, 1)->GetBarRealWidth() / 2, alias->GetPosY() + cello->GetPosY());
    // The bar nearest the line is the flute's.
    QPoint onPages(onLine.x(), onLine.y());
    QPoint inPage;
    CScPage* page = m_pScore->GetPageAtPoint(&onPages, &inPage);
    ASSERT_NE(page, nullptr);
    CMPoint onPage(inPage.x(), inPage.y());
    CMPoint local;
    ASSERT_EQ(page->FindBarAtPoint(&onPage, &local, false, false), Bar(2, 0));
    int dialogs = 0;
    uitest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgEnding*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        ++dialogs;
        dialog->GetLabelEdit()->setText(QStringLiteral("1.-2."));
        dialog->on_pushButton_SET_clicked();
    });
    const QPoint at = View()->GetMDC()->LPtoDP(onLine);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &twice);
    QApplication::processEvents();
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(EndingIn(Bar(2, 1))->GetLabel(), CMString("1.-2."));
    EXPECT_EQ(EndingIn(Bar(2, 0))->GetLabel(), CMString("1.-2."));
}

} // namespace
