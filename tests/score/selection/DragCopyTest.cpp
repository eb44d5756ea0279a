// The drag copy of the selection: the stand-alone copy that a drag of a graphic symbol or a text changes in
// the symbol's stead, handed the mouse as the score view hands it on (points on the drawing plane, Qt's
// modifier bits).

#include "SelectionFixture.h"

#include "kit/InkCanvas.h"
#include "score/graphics/CScRectMsg.h"
#include "score/root/CScScore.h"

#include <QPoint>

namespace {

class DragCopyTest : public SelectionTest
{
protected:
    int Done() { return score.GetActionManager()->GetPosition(); }

    CScRectMsg* AddRect()
    {
        auto* rect = new CScRectMsg(Bar(0, 1));
        rect->SetWidth(200);
        rect->SetHeight(100);
        rect->SetLineWidth(8);
        rect->SetOffsetPoint(40, 40);
        Bar(0, 1)->AddSubObject(rect);
        return rect;
    }
    void Press(CMPoint at)
    {
        QPoint point(at.x(), at.y());
        ASSERT_TRUE(Select()->MouseDown(nullptr, &point, 0));
    }
    void Move(CMPoint at, int modifiers, CMDC* dc = nullptr)
    {
        QPoint point(at.x(), at.y());
        EXPECT_TRUE(Select()->MouseMove(dc, &point, modifiers));
    }
    void Release(CMPoint at, int modifiers)
    {
        QPoint point(at.x(), at.y());
        Select()->MouseUp(nullptr, &point, modifiers);
    }
};

// The first move of a drag makes the copy even when the symbol is all the selection holds: a copy of its
// class under its owner, outside the owner's chain, selected and edit-started like the symbol, which its own
// drawing then leaves out.
TEST_F(DragCopyTest, TheFirstMoveMakesAStandAloneCopyThatIsDrawnInTheSymbolsStead)
{
    CScRectMsg* rect = AddRect();
    const int subObjects = Bar(0, 1)->GetSubObjectCount();
    const CMPoint origin = GetPositionOnPages(rect);
    Select()->SelectObject(rect, 0, true);
    const int steps = Done();
    Press(origin + CMPoint(100, 0));
    EXPECT_EQ(Select()->GetPrototype(), nullptr) << "a press alone makes no copy";
    Move(origin + CMPoint(160, 40), 0);
    auto* copy = qobject_cast<CScRectMsg*>(Select()->GetPrototype());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Select()->GetDragSource(), rect);
    EXPECT_NE(copy, rect);
    EXPECT_EQ(Bar(0, 1)->GetSubObjectCount(), subObjects) << "the copy joins no chain";
    EXPECT_TRUE(copy->IsEditStarted());
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_TRUE(rect->IsEditStarted());
    EXPECT_EQ(GetPositionOnPages(copy), origin + CMPoint(60, 40));
    EXPECT_EQ(GetPositionOnPages(rect), origin);
    EXPECT_EQ(Done(), steps) << "nothing is recorded before the release";
    {
        // The rectangle's own drawing shows nothing while the copy stands for it.
        kit::Canvas canvas(400, 300);
        canvas.DC()->SetWindowOrg(CMPoint(-100, -100));
        rect->Draw(canvas.DC(), &score);
        EXPECT_EQ(kit::InkCount(canvas.Finish()), 0);
    }
    Release(origin + CMPoint(160, 40), 0);
    EXPECT_EQ(Select()->GetPrototype(), nullptr);
    EXPECT_FALSE(rect->IsEditStarted());
    EXPECT_EQ(GetPositionOnPages(rect), origin + CMPoint(60, 40));
    EXPECT_EQ(Done(), steps + 1);
    {
        kit::Canvas canvas(400, 300);
        canvas.DC()->SetWindowOrg(CMPoint(-100, -100));
        rect->Draw(canvas.DC(), &score);
        EXPECT_GT(kit::InkCount(canvas.Finish()), 30) << "drawn again";
    }
}

// The move draws the copy on the view's context at the pointer.
TEST_F(DragCopyTest, EachMoveDrawsTheCopyWhereThePointerTookIt)
{
    CScRectMsg* rect = AddRect();
    const CMPoint origin = GetPositionOnPages(rect);
    Select()->SelectObject(rect, 0, true);
    Press(origin + CMPoint(100, 0));
    kit::Canvas canvas(800, 600);
    // The context shows the drawing plane from 100 units above and left of the rectangle's new place.
    const CMPoint shown = origin + CMPoint(300, 200) - CMPoint(100, 100);
    canvas.DC()->SetWindowOrg(shown);
    Move(origin + CMPoint(400, 200), 0, canvas.DC());
    const QImage& image = canvas.Finish();
    // The copy's frame from (100, 100) to (300, 200) of the image, at 100 % four units a pixel.
    const QRect frame(QPoint(100 / 4 - 2, 100 / 4 - 2), QPoint(300 / 4 + 2, 200 / 4 + 2));
    EXPECT_GT(kit::InkCount(image, frame), 100);
    Release(origin + CMPoint(400, 200), 0);
}

// A corner taken with Shift keeps the rectangle's proportions on the copy; the rectangle takes the copy's
// shape at the release, in one step that undo takes back.
TEST_F(DragCopyTest, AHandleDragShapesTheCopyAndTheReleaseGivesTheSymbolItsShape)
{
    struct Case
    {
        const char* name;
        int modifiers;
        CMPoint to; // the bottom-right corner is dragged there, from the origin
        int width, height;
    } const cases[] = {
        {"rectangle", 0, {300, 250}, 300, 250},
        // The width follows the height by the ratio the drag began with.
        {"rectangle, Shift keeps 2 : 1", static_cast<int>(Qt::ShiftModifier), {300, 250}, 500, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScObject* symbol = AddRect();
        auto width = [](CScObject* of) { return static_cast<CScRectMsg*>(of)->GetWidth(); };
        auto height = [](CScObject* of) { return static_cast<CScRectMsg*>(of)->GetHeight(); };
        const int oldWidth = width(symbol);
        const int oldHeight = height(symbol);
        const CMPoint origin = GetPositionOnPages(symbol);
        Select()->SelectObject(symbol, 0, true);
        const int steps = Done();
        Press(origin + CMPoint(oldWidth, oldHeight));
        ASSERT_EQ(symbol->GetHitPartID(), 2);
        Move(origin + c.to - CMPoint(20, 20), c.modifiers);
        Move(origin + c.to, c.modifiers);
        CScObject* copy = Select()->GetPrototype();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(width(copy), c.width);
        EXPECT_EQ(height(copy), c.height);
        EXPECT_EQ(width(symbol), oldWidth) << "the symbol waits for the release";
        EXPECT_EQ(height(symbol), oldHeight);
        Release(origin + c.to, c.modifiers);
        EXPECT_EQ(width(symbol), c.width);
        EXPECT_EQ(height(symbol), c.height);
        EXPECT_EQ(GetPositionOnPages(symbol), origin);
        EXPECT_EQ(Done(), steps + 1);
        score.GetActionManager()->Undo();
        EXPECT_EQ(width(symbol), oldWidth);
        EXPECT_EQ(height(symbol), oldHeight);
        Select()->ClearSelection(false);
    }
}

// Dragged past the page's edge, the copy stops 12 units inside it, and the release leaves the symbol there.
TEST_F(DragCopyTest, AReleaseOutsideThePageLeavesTheSymbolAtThePagesEdge)
{
    CScRectMsg* rect = AddRect();
    const CMPoint origin = GetPositionOnPages(rect);
    Select()->SelectObject(rect, 0, true);
    const int steps = Done();
    Press(origin + CMPoint(100, 0));
    const CMPoint outside(pages[0]->GetAbsolutePos().x() - 500, origin.y());
    Move(outside + CMPoint(100, 0), 0);
    Release(outside + CMPoint(100, 0), 0);
    EXPECT_EQ(GetPositionOnPages(rect).x(), pages[0]->GetAbsolutePos().x() + 12);
    EXPECT_EQ(GetPositionOnPages(rect).y(), origin.y());
    EXPECT_EQ(Done(), steps + 1);
    EXPECT_EQ(Select()->GetPrototype(), nullptr);
    score.GetActionManager()->Undo();
    EXPECT_EQ(GetPositionOnPages(rect), origin);
}

} // namespace
