// The vertical ruler beside the score view: its inch scale counted from the top margin line, the ticks it
// leaves out when small, and the drags of the margin lines, each one undo step.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/CHRulerView.h"
#include "editor/CVRulerView.h"
#include "foundation/draw/CMDCUtils.h"
#include "kit/SourceTree.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScSystem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace editortest;

namespace {

class ChangeRecordingHost : public HeadlessScEditorHost
{
public:
    void SetProjectChanged() override { ++changes; }
    int changes = 0;
};

class VRulerTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ScEditorHost::Register(&host);
        score = MakePagedScore(1);
        // Paper printed at the size the screen shows it: an inch of the ruler is an inch of the page.
        CScScoreHeadSize* size = score->GetHeadSize();
        size->SetPrintStaffSize(size->GetViewportStaffSizeMM());
        Attach(score.get());
        View()->SetPageViewMode(1, true);
        ruler = frame->GetVRulerView();
    }
    void TearDown() override
    {
        kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
        frame->DeleteDocument();
        score.reset();
        EditorTest::TearDown();
    }
    void ShowAt(int zoom)
    {
        View()->OnCmd_ChangeZoom(zoom);
        QApplication::processEvents();
        ruler->repaint();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, ruler->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(ruler, &event);
    }
    // The scale's ticks of one subdivision (1 the numbered ones).
    std::vector<RulerTick> Ticks(int division) const
    {
        std::vector<RulerTick> found;
        for (const RulerTick& tick : ruler->GetScaleTicks())
            if (tick.nDivision == division)
                found.push_back(tick);
        return found;
    }
    int UndoSteps() { return score->GetActionManager()->GetActionCount() - score->GetActionManager()->GetRedoCount(); }

    ChangeRecordingHost host;
    std::unique_ptr<CScScore> score;
    CVRulerView* ruler = nullptr;
};

TEST_F(VRulerTest, AtFullSizeInchesAreNumberedDownFromTheTopMarginLine)
{
    ShowAt(100);
    ASSERT_FALSE(ruler->GetPageRect().IsRectNull());
    const int zero = CVRulerView::kImageMargin + ruler->GetTopLine() - ruler->GetPageRect().top();
    // At 100 % an inch of paper is 72 points, 288 model units, 72 pixels.
    const std::vector<RulerTick> majors = Ticks(1);
    auto at = [&](int number) {
        auto it = std::find_if(majors.begin(), majors.end(), [&](const RulerTick& t) {
            return t.nNumber == number && t.nPos > zero;
        });
        return it == majors.end() ? -1 : it->nPos;
    };
    EXPECT_TRUE(std::any_of(majors.begin(), majors.end(), [&](const RulerTick& t) { return t.nPos == zero; }));
    // The print staff size is kept to a tenth of a millimetre, which may shorten an inch by a fraction.
    EXPECT_NEAR(at(1) - zero, 72, 1);
    EXPECT_NEAR(at(2) - zero, 144, 2);
    EXPECT_NEAR(at(9) - zero, 648, 6);
    // The sixteenths are there at this size: 72 / 16 is more than two pixels.
    EXPECT_FALSE(Ticks(16).empty());

    // Paper printed at half the screen's staff size: an inch of paper covers twice the page's pixels.
    score->GetHeadSize()->SetPrintStaffSize(score->GetHeadSize()->GetViewportStaffSizeMM() / 2);
    ruler->repaint();
    const std::vector<RulerTick> wide = Ticks(1);
    auto one = std::find_if(wide.begin(), wide.end(), [&](const RulerTick& t) { return t.nNumber == 1 && t.nPos > zero; });
    ASSERT_NE(one, wide.end());
    EXPECT_NEAR(one->nPos - zero, 144, 2);
}

TEST_F(VRulerTest, SmallZoomsDropTheFinestTicksFirst)
{
    struct Case
    {
        int zoom;
        bool sixteenths, eighths, quarters;
    };
    // An inch is 72 pixels at 100 %: at 40 % a sixteenth is 1.8 pixels, at 20 % an eighth 1.8, at 10 % a
    // quarter 1.8.
    const Case cases[] = {{50, true, true, true}, {40, false, true, true}, {20, false, false, true},
                          {10, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        ShowAt(c.zoom);
        EXPECT_EQ(!Ticks(16).empty(), c.sixteenths);
        EXPECT_EQ(!Ticks(8).empty(), c.eighths);
        EXPECT_EQ(!Ticks(4).empty(), c.quarters);
        EXPECT_FALSE(Ticks(1).empty());
    }
}

TEST_F(VRulerTest, DraggingTheTopMarginLineIsOneStepThatMarksTheProjectChanged)
{
    ShowAt(400);
    CScPage* page = score->GetPage(0);
    CScSystem* system = page->GetSystemAt(0);
    const int margin = page->GetTopMargin();
    const int systemY = system->GetPosY();
    const QPoint line(10, ruler->GetTopLine());
    ASSERT_EQ(ruler->HitTestMargin(line), 1);

    Mouse(QEvent::MouseButtonPress, line, Qt::LeftButton);
    EXPECT_TRUE(ruler->IsDragging());
    EXPECT_TRUE(View()->IsVRulerDragging());
    Mouse(QEvent::MouseMove, line + QPoint(0, 20), Qt::LeftButton);
    Mouse(QEvent::MouseMove, line + QPoint(0, 40), Qt::LeftButton);
    EXPECT_EQ(host.changes, 0);
    Mouse(QEvent::MouseButtonRelease, line + QPoint(0, 40), Qt::NoButton);
    // At 400 % a model unit is a pixel; the systems hang from the top margin.
    EXPECT_EQ(page->GetTopMargin(), margin + 40);
    EXPECT_EQ(system->GetPosY(), systemY + 40);
    EXPECT_FALSE(View()->IsVRulerDragging());
    EXPECT_EQ(UndoSteps(), 1);
    CScActionManager* manager = score->GetActionManager();
    EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())), QString(LoadTableString(4, 271)))
        << "the step takes its name from the string tables";
    EXPECT_EQ(host.changes, 1);
    ruler->repaint();
    EXPECT_EQ(ruler->GetTopLine(), line.y() + 40);

    score->GetActionManager()->Undo();
    EXPECT_EQ(page->GetTopMargin(), margin);
    EXPECT_EQ(system->GetPosY(), systemY);
}

TEST_F(VRulerTest, ADragAboveThePageOrAPressBesideTheLinesChangesNothing)
{
    ShowAt(400);
    CScPage* page = score->GetPage(0);
    const int margin = page->GetTopMargin();
    const QPoint line(10, ruler->GetTopLine());
    Mouse(QEvent::MouseButtonPress, line, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(10, ruler->GetPageRect().top() - 5), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(10, ruler->GetPageRect().top() - 5), Qt::NoButton);
    EXPECT_EQ(page->GetTopMargin(), margin);

    // Between the lines nothing is dragged and no step opens.
    score->GetActionManager()->Reset();
    const QPoint between(10, ruler->GetTopLine() + 30);
    ASSERT_EQ(ruler->HitTestMargin(between), 0);
    Mouse(QEvent::MouseButtonPress, between, Qt::LeftButton);
    EXPECT_FALSE(ruler->IsDragging());
    Mouse(QEvent::MouseMove, between + QPoint(0, 20), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, between + QPoint(0, 20), Qt::NoButton);
    EXPECT_EQ(page->GetTopMargin(), margin);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(host.changes, 0);
}

TEST_F(VRulerTest, TheMarkFollowsTheMouseForOnePaintOnly)
{
    ShowAt(100);
    const int y = ruler->GetTopLine() + 50;
    ruler->TrackMouse(QPoint(10, y), 0);
    EXPECT_EQ(ruler->GetMarkerY(), y);
    ruler->repaint();
    EXPECT_EQ(ruler->GetMarkerY(), -1);
    // Above the page there is no mark.
    ruler->TrackMouse(QPoint(10, ruler->GetPageRect().top() - 3), 0);
    EXPECT_EQ(ruler->GetMarkerY(), -1);

    // The mouse over the score view moves the mark to the same height.
    ruler->repaint();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(View(), &enter);
    const QPoint inView(200, ruler->GetTopLine() + ruler->geometry().top() - View()->geometry().top());
    QMouseEvent move(QEvent::MouseMove, inView, View()->mapToGlobal(inView), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(View(), &move);
    EXPECT_EQ(ruler->GetMarkerY(), ruler->GetTopLine());
}

// Both rulers lay the drawing utilities' ruler tile under their scales: a tile of another colour shows
// where neither the band nor the frame lines cover the background.
TEST_F(VRulerTest, BothRulersPaintTheUtilitiesRulerTileAsTheirBackground)
{
    const bool created = !CMDCUtils::GetCMDCUtils();
    if (created)
        CMDCUtils::CreateCMDCUtils();
    CMOffscreenDC* tile = CMDCUtils::GetCMDCUtils()->GetBuffer(CMDCUtils::kRulerTile);
    ASSERT_TRUE(tile->Create(8, 4));
    tile->fill(qRgb(10, 200, 30));
    ShowAt(100);
    QWidget* rulers[] = {ruler, frame->GetHRulerView()};
    for (QWidget* widget : rulers) {
        ASSERT_NE(widget, nullptr);
        widget->repaint();
        const QImage shot = widget->grab().toImage();
        EXPECT_EQ(shot.pixel(1, 1), qRgb(10, 200, 30)) << widget->metaObject()->className();
    }
    // The next ruler paints build the grey tile again.
    tile->Release();
    if (created)
        CMDCUtils::DeleteCMDCUtils();
}

// Editors that are widgets laid over the view at the requested rectangle, as the real ones are.
class BoxEditor : public QWidget, public kit::PassiveInPlaceEditor
{
public:
    BoxEditor(QWidget* view, QRect area) : QWidget(view) { setGeometry(area); }
};

class BoxWidgets : public ScEditWidgets
{
public:
    explicit BoxWidgets(QWidget* view) : m_view(view) {}
    ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) override
    {
        if (request.nKind == ScEditorRequest::kLyricStrip)
            return nullptr;
        return new BoxEditor(m_view, request.rect.isEmpty() ? QRect(40, 30, 200, 24) : request.rect);
    }
    void HideCaretAndRefreshViews() override {}

private:
    QWidget* m_view;
};

TEST_F(VRulerTest, AnOpenEditorsExtentTakesThePlaceOfTheMargins)
{
    ShowAt(100);
    BoxWidgets widgets(View());
    ScEditWidgets::Register(&widgets);
    const int offset = View()->geometry().top() - ruler->geometry().top();
    const int pageTop = ruler->GetPageRect().top();
    const int marginLine = ruler->GetTopLine();
    const QRect area(60, pageTop - offset + 150, 180, 40);
    score->GetEdit()->OpenTextEdit(area, nullptr, 100);
    ASSERT_NE(score->GetEdit()->GetTextEdit(), nullptr);
    ruler->UpdateGeometry();
    EXPECT_EQ(ruler->GetTopLine(), area.top() + offset);
    EXPECT_EQ(ruler->GetBottomLine(), area.bottom() + offset);
    EXPECT_EQ(ruler->GetEditorKind(), 0);
    score->GetEdit()->CloseEditWidgets();

    // A chord name's box has no height of the page to show: both lines stand on the page's top edge.
    score->GetEdit()->OpenChordSymbolEdit(score->GetPage(0)->GetSystemAt(0), score->GetPage(0), 100, false);
    ASSERT_NE(score->GetEdit()->GetChordSymbolEdit(), nullptr);
    ruler->UpdateGeometry();
    EXPECT_EQ(ruler->GetTopLine(), pageTop);
    EXPECT_EQ(ruler->GetBottomLine(), pageTop);
    EXPECT_EQ(ruler->GetEditorKind(), 3);

    score->GetEdit()->CloseEditWidgets();
    ruler->UpdateGeometry();
    EXPECT_EQ(ruler->GetTopLine(), marginLine);
    EXPECT_EQ(ruler->GetEditorKind(), 0);
    ScEditWidgets::Reset();
}

TEST_F(VRulerTest, AScreenshotOfTheRulerBesideThePage)
{
    ShowAt(100);
    ruler->TrackMouse(QPoint(10, ruler->GetTopLine() + 100), 0);
    ruler->repaint();
    const QPixmap shot = frame->grab(QRect(0, 0, 300, 560));
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(kit::OutputImagePath(QStringLiteral("vertical_ruler.png"))));
    // The band is dark over the page outside the margins and lighter between the lines.
    const QImage image = ruler->GetRulerImage();
    ASSERT_FALSE(image.isNull());
    const int inside = CVRulerView::kImageMargin + ruler->GetTopLine() - ruler->GetPageRect().top() + 20;
    EXPECT_GT(qGray(image.pixel(2, inside)), qGray(image.pixel(2, CVRulerView::kImageMargin + 2)));
}

} // namespace
