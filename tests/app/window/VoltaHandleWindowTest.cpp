// A placed volta bracket's handles taken with the mouse in the view: a hook's end and the label follow the
// pointer, each drag one step of the window's undo, Escape during the drag leaves the bracket as it was; and
// the voltas of a project saved by an earlier build open with their labels, fonts and hooks as that build
// showed them, and keep what was dragged through a save.
#include "WindowFixture.h"

#include "dialogs/symbols/CDlgEnding.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/selection/CScEdit.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

CScEndingMsg* EndingIn(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* ending = qobject_cast<CScEndingMsg*>(sub); ending && !ending->IsDeleted())
            return ending;
    }
    return nullptr;
}

std::vector<CScEndingMsg*> EndingsOf(CScScore* score)
{
    std::vector<CScEndingMsg*> endings;
    for (int s = 0; s < score->GetStaffCount(); ++s)
        for (int b = 0; b < score->GetBarCount(); ++b)
            if (CScEndingMsg* ending = EndingIn(score->GetStaffAt(s)->GetBarAt(b)))
                endings.push_back(ending);
    return endings;
}

class VoltaHandleWindowTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        Window().SetAppMode(ApplicationMode::kNotation);
        Window().showNormal();
        Window().resize(1400, 900);
        QApplication::processEvents();
        m_pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        ASSERT_TRUE(Window().GetFrameView()->AttachDocument(m_pScore.get(), false));
        QApplication::processEvents();
        View()->SetZoomPercent(100);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        PlaceVolta(2, 3);
        m_pVolta = EndingIn(m_pScore->GetStaffAt(0)->GetBarAt(2));
        ASSERT_NE(m_pVolta, nullptr);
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
    CScBar* Bar(int number) { return m_pScore->GetStaffAt(0)->GetBarAt(number); }
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }
    // The volta tool dragged over two bars, the window's dialog answered with the pass (the first one
    // unless asked otherwise).
    void PlaceVolta(int from, int to, int pass = 0)
    {
        Action("actionSet_Ending_Msg")->trigger();
        QApplication::processEvents();
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<CDlgEnding*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            for (int p = 0; pass > 0 && p < 8; ++p)
                dialog->GetPassBox(p)->setChecked(p == pass - 1);
            dialog->GetLabelEdit()->setText(QStringLiteral("%1.").arg(std::max(pass, 1)));
            dialog->on_pushButton_SET_clicked();
        });
        const QPoint start = View()->GetMDC()->LPtoDP(Bar(from)->GetPositionOnPages() + CMPoint(40, -40));
        const QPoint end = View()->GetMDC()->LPtoDP(Bar(to)->GetPositionOnPages() + CMPoint(40, -40));
        Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        Mouse(QEvent::MouseMove, end, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
        EXPECT_FALSE(driver.TimedOut());
        m_pScore->GetEdit()->EndEdit(true);
    }
    // The bracket's start point on the pages, where its start piece draws it.
    CMPoint StartOnPages()
    {
        return m_pVolta->GetStartBar()->GetPositionOnPages() +
               CMPoint(0, m_pVolta->GetStartAlias()->GetPosY()) +
               CMPoint(m_pVolta->GetPosX(), m_pVolta->GetPosY());
    }
    CMPoint Logical(QPoint device) { return View()->GetMDC()->DPtoLP(CMPoint(device)); }

    std::unique_ptr<CScScore> m_pScore;
    CScEndingMsg* m_pVolta = nullptr;
};

// Pressed on the lower end of the start hook or on the label, dragged and released: the hook ends where the
// pointer was let go, the label moves as far as the pointer; one undo step takes each back.
TEST_F(VoltaHandleWindowTest, TheStartHookAndTheLabelFollowTheMouseAndUndoTakesEachBack)
{
    const struct
    {
        const char* what;
        std::function<CMPoint()> press;
        std::function<QString()> seen;
        std::function<QString(CMPoint pressed, CMPoint released)> expected;
    } cases[] = {
        {"start hook", [this] { return StartOnPages() + CMPoint(0, m_pVolta->GetStaHeight()); },
         [this] { return QString::number(m_pVolta->GetStaHeight()); },
         [this](CMPoint, CMPoint released) { return QString::number(released.y() - StartOnPages().y()); }},
        {"label",
         [this] {
             return m_pVolta->GetLabelRect().center() + StartOnPages() -
                    CMPoint(m_pVolta->GetPosX(), m_pVolta->GetPosY());
         },
         [this] { return QStringLiteral("%1 %2").arg(m_pVolta->GetLabelX()).arg(m_pVolta->GetLabelY()); },
         [this](CMPoint pressed, CMPoint released) {
             const CMPoint moved = m_pVolta->GetLabelPos() + released - pressed;
             return QStringLiteral("%1 %2").arg(moved.x()).arg(moved.y());
         }},
    };
    CScActionManager* undo = m_pScore->GetActionManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int steps = undo->GetPosition();
        const QString before = c.seen();
        const QPoint press = View()->GetMDC()->LPtoDP(c.press());
        const QPoint release = press + QPoint(14, 9);
        const QString expected = c.expected(Logical(press), Logical(release));
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        Mouse(QEvent::MouseMove, press + QPoint(5, 3), Qt::LeftButton);
        Mouse(QEvent::MouseMove, release, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, release, Qt::NoButton);
        EXPECT_EQ(c.seen(), expected);
        EXPECT_NE(c.seen(), before);
        EXPECT_EQ(undo->GetPosition(), steps + 1);
        Action("actionUndo")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(c.seen(), before);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
    }
}

// Escape while the end hook is dragged: the hook is as it was, nothing is added to the undo list, and the
// rest of the drag moves nothing.
TEST_F(VoltaHandleWindowTest, EscapeDuringAHookDragLeavesTheBracketAsItWas)
{
    CScActionManager* undo = m_pScore->GetActionManager();
    const int steps = undo->GetPosition();
    const short hook = m_pVolta->GetEndHeight();
    // The end hook hangs from the line at the end of the bracket.
    const CMPoint endOnPages(m_pVolta->GetEndBar()->GetPositionOnPages().x() + m_pVolta->GetEndX(),
                             StartOnPages().y() + hook);
    // A click on the line selects the bracket and shows its handles; the end hook's handle stands on the
    // bar line that ends the bracket, half of it over the next bar.
    const QPoint line = View()->GetMDC()->LPtoDP(StartOnPages() + CMPoint(60, 0));
    Mouse(QEvent::MouseButtonPress, line, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, line, Qt::NoButton);
    ASSERT_TRUE(m_pVolta->IsSelected());
    ASSERT_EQ(m_pScore->GetStaffAt(0)->GetBarAt(4)->GetPositionOnPages().x(), endOnPages.x());
    const QPoint press = View()->GetMDC()->LPtoDP(endOnPages) + QPoint(1, 0);
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    Mouse(QEvent::MouseMove, press + QPoint(0, 20), Qt::LeftButton);
    ASSERT_NE(m_pVolta->GetEndHeight(), hook) << "the drag took the end hook";
    QTest::keyClick(View(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(m_pVolta->GetEndHeight(), hook);
    Mouse(QEvent::MouseMove, press + QPoint(0, 30), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, press + QPoint(0, 30), Qt::NoButton);
    EXPECT_EQ(m_pVolta->GetEndHeight(), hook);
    EXPECT_EQ(undo->GetPosition(), steps);
    EXPECT_EQ(EndingIn(Bar(2)), m_pVolta);
}

// A bracket with a break: its handle where the gap starts, dragged back into the first bar with the mouse,
// starts the gap there, in one undo step.
TEST_F(VoltaHandleWindowTest, TheBreakStartFollowsTheMouseIntoTheFirstBar)
{
    m_pVolta->SetLineType(4);
    m_pVolta->SetDefaultBreak();
    m_pVolta->Invalidate();
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QPoint line = View()->GetMDC()->LPtoDP(StartOnPages() + CMPoint(20, 0));
    Mouse(QEvent::MouseButtonPress, line, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, line, Qt::NoButton);
    ASSERT_TRUE(m_pVolta->IsSelected());
    CScBar* first = Bar(2);
    const short time = m_pVolta->GetBrkStaTimeSlice();
    const short timeOffset = m_pVolta->GetBrkStaTimeSliceOffsetX();
    const int gapX =
        first->GetSuperGuideBar()->GetPosXAtTime(time, 0) + m_pVolta->GetBrkStaTimeSliceOffsetX();
    const QPoint press =
        View()->GetMDC()->LPtoDP(CMPoint(first->GetPositionOnPages().x() + gapX, StartOnPages().y()));
    const QPoint release = View()->GetMDC()->LPtoDP(
        first->GetPositionOnPages() +
        CMPoint(first->GetBarRealWidth() / 2, StartOnPages().y() - first->GetPositionOnPages().y()));
    CScActionManager* undo = m_pScore->GetActionManager();
    const int steps = undo->GetPosition();
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (press + release) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, release, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, release, Qt::NoButton);
    short ticks = 0;
    short offset = 0;
    CScMultiBarMsg::GetTimeAtXInBar(first, Logical(release).x() - first->GetPositionOnPages().x(), &ticks,
                                    &offset);
    ASSERT_TRUE(ticks != time || offset != timeOffset) << "the drag goes somewhere else";
    EXPECT_EQ(m_pVolta->GetBrkStaInterBarNum(), 0);
    EXPECT_EQ(m_pVolta->GetBrkStaTimeSlice(), ticks);
    EXPECT_EQ(m_pVolta->GetBrkStaTimeSliceOffsetX(), offset);
    EXPECT_EQ(undo->GetPosition(), steps + 1);
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(m_pVolta->GetBrkStaTimeSlice(), time);
    EXPECT_EQ(m_pVolta->GetBrkStaTimeSliceOffsetX(), timeOffset);
}

// A click on the bracket selects it and shows the arrows from its ends down to the times they are anchored
// at: the bracket stands where it stood, however often the view is drawn again.
TEST_F(VoltaHandleWindowTest, ASelectedBracketStaysWhereItStood)
{
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const CMPoint before = StartOnPages();
    const QPoint line = View()->GetMDC()->LPtoDP(before + CMPoint(60, 0));
    Mouse(QEvent::MouseButtonPress, line, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, line, Qt::NoButton);
    ASSERT_TRUE(m_pVolta->IsSelected());
    // A hook dragged and the drag taken back: the marks are placed again with the bracket selected.
    const QPoint hook = View()->GetMDC()->LPtoDP(before + CMPoint(0, m_pVolta->GetStaHeight()));
    Mouse(QEvent::MouseButtonPress, hook, Qt::LeftButton);
    Mouse(QEvent::MouseMove, hook + QPoint(0, 12), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, hook + QPoint(0, 12), Qt::NoButton);
    Action("actionUndo")->trigger();
    for (int i = 0; i < 3; ++i) {
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        Window().grab();
    }
    ASSERT_TRUE(m_pVolta->IsSelected());
    EXPECT_EQ(StartOnPages(), before);
}

// The second ending beside the first stands level with it. A handle of the first dragged with the mouse
// leaves the second where it stood, while the drag goes on and after it; the undo too.
TEST_F(VoltaHandleWindowTest, TheNextBracketStaysLevelWhileAndAfterTheFirstOnesHandleIsDragged)
{
    PlaceVolta(4, 5, 2);
    CScEndingMsg* second = EndingIn(Bar(4));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, m_pVolta);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const auto lineOf = [](CScEndingMsg* volta) {
        return volta->GetStartBar()->GetPositionOnPages().y() + volta->GetStartAlias()->GetPosY() +
               volta->GetPosY();
    };
    const int level = lineOf(m_pVolta);
    ASSERT_EQ(lineOf(second), level);
    const struct
    {
        const char* what;
        std::function<CMPoint()> press;
        QPoint by;
    } cases[] = {
        {"label up",
         [this] {
             return m_pVolta->GetLabelRect().center() + StartOnPages() -
                    CMPoint(m_pVolta->GetPosX(), m_pVolta->GetPosY());
         },
         QPoint(10, -30)},
        {"label down",
         [this] {
             return m_pVolta->GetLabelRect().center() + StartOnPages() -
                    CMPoint(m_pVolta->GetPosX(), m_pVolta->GetPosY());
         },
         QPoint(-6, 25)},
        {"start hook", [this] { return StartOnPages() + CMPoint(0, m_pVolta->GetStaHeight()); },
         QPoint(0, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint press = View()->GetMDC()->LPtoDP(c.press());
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        Mouse(QEvent::MouseMove, press + c.by / 2, Qt::LeftButton);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        EXPECT_EQ(lineOf(second), level) << "while the drag goes on";
        Mouse(QEvent::MouseMove, press + c.by, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, press + c.by, Qt::NoButton);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        Window().grab();
        EXPECT_EQ(lineOf(m_pVolta), level);
        EXPECT_EQ(lineOf(second), level) << "after the drag";
        Action("actionUndo")->trigger();
        QApplication::processEvents();
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        Window().grab();
        EXPECT_EQ(lineOf(m_pVolta), level);
        EXPECT_EQ(lineOf(second), level) << "after the undo";
    }
}

// The song project as earlier builds saved it (an older one, and the last before the voltas kept their
// hooks): its first volta over bar 6 and its second (open) over bar 7 read with the labels, the font (no face
// of their own: drawn in Times New Roman, 12 points, plain), the passes and the break that build wrote, and
// with the hooks and label place that build laid out from the staff. Saved again and read back, a dragged
// hook and label stay where they were put.
class VoltaOldFileTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(VoltaOldFileTest, TheVoltasOfAnEarlierBuildsProjectOpenAsTheyWereAndKeepTheirDragsThroughASave)
{
    COCRMusic project;
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    ASSERT_TRUE(project.ReadProjectArchive(
        CMString(root + QStringLiteral("/old-files/") + QLatin1String(GetParam()))));
    CScScore* score = project.GetScore();
    ASSERT_NE(score, nullptr);
    const std::vector<CScEndingMsg*> endings = EndingsOf(score);
    ASSERT_EQ(endings.size(), 2u);
    const struct
    {
        const char* label;
        int verses;
        int type;
        int breakEndTime;
    } expected[] = {{"1", 1, 0, -1}, {"2", 2, 1, -1}};
    for (int i = 0; i < 2; ++i) {
        CScEndingMsg* ending = endings[i];
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(QString(ending->GetLabel()), QLatin1String(expected[i].label));
        EXPECT_TRUE(ending->GetFontName().IsEmpty());
        EXPECT_EQ(QString(ending->GetDrawnFontName()), QStringLiteral("Times New Roman"));
        EXPECT_EQ(ending->GetFontSize(), 12);
        EXPECT_EQ(ending->GetFontStyle(), 0);
        EXPECT_EQ(ending->GetVerses(), expected[i].verses);
        EXPECT_EQ(ending->GetLineType(), expected[i].type);
        EXPECT_EQ(ending->GetBrkStaTimeSlice(), 1440);
        EXPECT_EQ(ending->GetBrkEndTimeSlice(), expected[i].breakEndTime);
        const int space = ending->GetLineSpace() > 0 ? ending->GetLineSpace() : 24;
        EXPECT_EQ(ending->GetStaHeight(), 2 * space);
        EXPECT_EQ(ending->GetEndHeight(), 2 * space);
        EXPECT_EQ(ending->GetLabelPos(), CMPoint(space / 2, 2 * space));
    }

    endings[0]->SetStaHeight(70);
    endings[0]->SetLabelPos(-6, 31);
    QBuffer chunk;
    chunk.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteScoreChunk(score, &chunk, nullptr));
    chunk.close();
    chunk.open(QIODevice::ReadOnly);
    chunk.seek(8);
    CScScore back;
    ASSERT_TRUE(ReadScoreChunk(&back, &chunk, static_cast<int>(chunk.size() - 8), nullptr).IsOk());
    const std::vector<CScEndingMsg*> read = EndingsOf(&back);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->GetStaHeight(), 70);
    EXPECT_EQ(read[0]->GetLabelPos(), CMPoint(-6, 31));
    EXPECT_TRUE(read[0]->GetFontName().IsEmpty());
    EXPECT_EQ(QString(read[1]->GetLabel()), QStringLiteral("2"));
    EXPECT_EQ(read[1]->GetLineType(), 1);
    EXPECT_EQ(read[1]->GetVerses(), 2);
    project.DeleteScore();
}

// The song's first ending and the second beside it, whose bar reaches higher, stand at one height in the
// Voice part as they do in the full score.
TEST_P(VoltaOldFileTest, TheFirstAndSecondEndingStandLevelInThePartOfTheirStaff)
{
    COCRMusic project;
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    ASSERT_TRUE(project.ReadProjectArchive(
        CMString(root + QStringLiteral("/old-files/") + QLatin1String(GetParam()))));
    CScScore* score = project.GetScore();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(EndingsOf(score).size(), 2u);
    CScScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    const std::vector<CScEndingMsg*> endings = EndingsOf(part);
    ASSERT_EQ(endings.size(), 2u);
    ASSERT_EQ(endings[0]->GetStartBar()->GetSuperSystemStaff(),
              endings[1]->GetStartBar()->GetSuperSystemStaff());
    part->DrawOffscreen();
    const auto lineOf = [](CScEndingMsg* volta) {
        return volta->GetStartBar()->GetPositionOnPages().y() + volta->GetStartAlias()->GetPosY() +
               volta->GetPosY();
    };
    EXPECT_EQ(lineOf(endings[1]), lineOf(endings[0]));
    project.DeleteScore();
}

INSTANTIATE_TEST_SUITE_P(SavedSongs, VoltaOldFileTest,
                         ::testing::Values("notation-1a85c2d5.ctnf", "notation-f481af9a.ctnf"));

} // namespace
