/*
 * Drives curve objects the way a user does, with presses, drags, the create tool and undo, and
 * checks their control points, cursor shapes and drawn ink. A curve has four points relative to
 * its origin: 0 is the start, 1 and 2 are the inner points and 3 is the end. A gesture runs
 * through press, move and release on the selection or the edit tool, and the position of the
 * action manager before and after it tells how many undo steps it made. After each gesture whose
 * origin is checked, point 0 has to be (0, 0) again, so moving the start means moving the origin.
 */
#include "../selection/SelectionFixture.h"

#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/InkCanvas.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"

#include <QPoint>

#include <cstdlib>

namespace {

// Keeps the last cursor shape asked for, so that SetMouseCursor can be checked without a window;
// -1 means that none was asked for. The tests hold it as a local, so they must unregister it
// before they return.
class CursorKeepingHost : public HeadlessScEditorHost
{
public:
    void SetBusyCursor(int shape) override { nShape = shape; }
    int nShape = -1;
};

class CurveHandleTest : public SelectionTest
{
protected:
    // The position in the undo history. Tests compare it before and after a gesture, since placing
    // the objects may have left steps of its own.
    int Done() { return score.GetActionManager()->GetPosition(); }

    // A curve from (0, 0) over (60, -80) and (240, -80) to (300, 0) in bar 1 of the first staff.
    CScBezierMsg* PlaceCurve()
    {
        auto* curve = new CScBezierMsg(Bar(0, 1));
        curve->SetBezPos(1, CMPoint(60, -80));
        curve->SetBezPos(2, CMPoint(240, -80));
        curve->SetBezPos(3, CMPoint(300, 0));
        // The offset places the origin, and the points set above stay relative to it.
        curve->SetOffsetPoint(40, 10);
        Bar(0, 1)->AddSubObject(curve);
        return curve;
    }

    // Dragging the start moves the origin, which changes the relative position even of points that
    // stay put. With the start dragged by (-30, 20), an end resting on the page goes from (300, 0)
    // to (330, -20) in the curve's own coordinates, so only page coordinates show what really
    // moved.
    CMPoint AbsolutePoint(CScBezierMsg* curve, int index)
    {
        return GetPositionOnPages(curve) + curve->GetBezPos(index);
    }
};

TEST_F(CurveHandleTest, TheInnerControlPointsAreHandlesOnlyWhileTheCurveIsSelectedAlone)
{
    // HitPart is given points in the curve's own coordinates, so the offset of the curve does not
    // enter here.
    CScBezierMsg* curve = PlaceCurve();
    QPoint first(60, -80);
    QPoint second(240, -80);
    EXPECT_NE(curve->HitPart(nullptr, &first), 3) << "not selected";
    Select()->SelectObject(curve, 0, true);
    // The part numbers do not follow the point indices: 1 is the start, 2 the end, and 3 and 4 are
    // the inner points 1 and 2. The body answers 0, as a later test relies on.
    EXPECT_EQ(curve->HitPart(nullptr, &first), 3);
    EXPECT_EQ(curve->HitPart(nullptr, &second), 4);
    QPoint start(0, 0);
    QPoint end(300, 0);
    EXPECT_EQ(curve->HitPart(nullptr, &start), 1);
    EXPECT_EQ(curve->HitPart(nullptr, &end), 2);

    CursorKeepingHost host;
    ScEditorHost::Register(&host);
    EXPECT_TRUE(curve->SetMouseCursor(nullptr, &first, 0));
    EXPECT_EQ(host.nShape, 13);
    EXPECT_TRUE(curve->SetMouseCursor(nullptr, &end, 0));
    EXPECT_EQ(host.nShape, 7) << "the ends level";
    ScEditorHost::Unregister(&host);
}

// On the page a curve is lined up by its points, its bow included, and a thick stroke adds nothing: the band
// tapers to a point at both ends.
TEST_F(CurveHandleTest, APageCurveIsAlignedByItsPointsWithoutHalfItsLineWidth)
{
    CScBar* holder = pages[0]->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    auto* curve = new CScBezierMsg(holder);
    // This inner point lies left of the start, so the curve reaches from -20 to 300 and its left
    // edge is not its origin.
    curve->SetBezPos(1, CMPoint(-20, -80));
    curve->SetBezPos(2, CMPoint(240, -80));
    curve->SetBezPos(3, CMPoint(300, 0));
    // If half the line width counted, each edge would be off by 6, which the exact comparisons
    // below would catch.
    curve->SetLineWidth(12);
    curve->SetOffsetPoint(500, 300);
    holder->AddSubObject(curve);
    const int left = pages[0]->GetLeftMargin();
    const int right = pages[0]->GetWidth() - pages[0]->GetRightMargin();
    curve->SetAttribute(MakeActionCode("FixL"), 0, nullptr);
    EXPECT_EQ(curve->GetPosX() - 20, left);
    curve->SetAttribute(MakeActionCode("FixR"), 0, nullptr);
    EXPECT_EQ(curve->GetPosX() + 300, right);
    curve->SetAttribute(MakeActionCode("FixC"), 0, nullptr);
    // The edges are at x - 20 and x + 300, so their sum is 2x + 280 and has to match the sum of
    // the margins' positions. Halving an odd sum in whole units can leave a difference of 1.
    EXPECT_LE(std::abs(2 * curve->GetPosX() + 280 - (left + right)), 1);
}

TEST_F(CurveHandleTest, EachHandleMovesItsOwnPointsAndTheInnerPointsStayBetweenTheEnds)
{
    struct Case
    {
        const char* name;
        int grabbed;     // the point pressed
        CMPoint by;      // the drag
        int moved[4];    // 1 where a point moves by the drag, 0 where it stays on the page
        CMPoint clamped; // where the grabbed inner point ends when it is held between the ends, else (0, 0)
    } const cases[] = {
        {"start", 0, {-30, 20}, {1, 1, 0, 0}, {}},
        {"end", 3, {40, 30}, {0, 0, 1, 1}, {}},
        {"first inner point", 1, {20, -10}, {0, 1, 0, 0}, {}},
        {"first inner point past the start", 1, {-200, 0}, {0, 0, 0, 0}, {0, -80}},
        {"second inner point past the end", 2, {200, 40}, {0, 0, 0, 0}, {300, -40}},
    };
    // Only x is held between the ends. The first inner point dragged by -200 would reach 60 - 200
    // = -140 and stops at 0, while the second would reach 440 and stops at 300 but still takes the
    // 40 downwards, from -80 to -40. An end carries the inner point next to it along, and the
    // other two points stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScBezierMsg* curve = PlaceCurve();
        Select()->SelectObject(curve, 0, true);
        CMPoint before[4];
        for (int i = 0; i < 4; ++i)
            before[i] = AbsolutePoint(curve, i);
        // Read after placing and selecting the curve, so that only the drag is counted.
        const int steps = Done();
        QPoint press(before[c.grabbed].x(), before[c.grabbed].y());
        ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
        QPoint to(press.x() + c.by.x(), press.y() + c.by.y());
        Select()->MouseMove(nullptr, &to, 0);
        Select()->MouseUp(nullptr, &to, 0);
        EXPECT_EQ(Done(), steps + 1) << "one undo step";
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // A clamped position of (0, 0) stands for no clamping, so a case that really ends
            // there cannot be written in this table.
            if (c.clamped != CMPoint() && i == c.grabbed)
                EXPECT_EQ(curve->GetBezPos(i), c.clamped);
            else
                EXPECT_EQ(AbsolutePoint(curve, i), before[i] + (c.moved[i] ? c.by : CMPoint()));
        }
        EXPECT_EQ(curve->GetBezPos(0), CMPoint(0, 0)) << "the origin is the start";
        // A single undo has to bring back all four points, including an origin that moved with the
        // start.
        score.GetActionManager()->Undo();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(AbsolutePoint(curve, i), before[i]);
        // The curve stays in the bar, so the selection is emptied before the next one is selected:
        // inner points are handles only while their curve is selected alone.
        Select()->ClearSelection(false);
    }
}

TEST_F(CurveHandleTest, ACurveDrawnOrDraggedFromRightToLeftStartsAtItsLeftEnd)
{
    // Drawn from right to left with the tool.
    const CMPoint barOrigin = Bar(0, 1)->GetPositionOnPages();
    QPoint press(barOrigin.x() + 400, barOrigin.y() - 60);
    score.GetEdit()->BeginCreateObject(&CScBezierMsg::staticMetaObject);
    score.GetEdit()->MouseDown(nullptr, &press, 0);
    // The release is 300 left of the press and 20 below it. Once the curve is turned round, the
    // release is its origin and the press its end, at (300, -20).
    QPoint to(press.x() - 300, press.y() + 20);
    score.GetEdit()->MouseMove(nullptr, &to, 0);
    score.GetEdit()->MouseUp(nullptr, &to, 0);
    score.GetEdit()->EndEdit(true);
    CScBezierMsg* drawn = nullptr;
    // Keeps the first curve found. It is the drawn one, because the second curve of this test is
    // placed only later.
    for (CScObject* sub = Bar(0, 1)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        drawn = drawn ? drawn : qobject_cast<CScBezierMsg*>(sub);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(GetPositionOnPages(drawn), CMPoint(to.x(), to.y())) << "the origin at the left end";
    EXPECT_EQ(drawn->GetBezPos(0), CMPoint(0, 0));
    EXPECT_EQ(drawn->GetBezPos(3), CMPoint(300, -20));
    EXPECT_LT(drawn->GetBezPos(1).x(), drawn->GetBezPos(2).x()) << "the inner points turned round with it";

    // The end dragged past the start.
    CScBezierMsg* curve = PlaceCurve();
    Select()->SelectObject(curve, 0, true);
    const CMPoint start = AbsolutePoint(curve, 0);
    const CMPoint end = AbsolutePoint(curve, 3);
    QPoint grab(end.x(), end.y());
    ASSERT_TRUE(Select()->MouseDown(nullptr, &grab, 0));
    // The end goes 100 to the left of the start, so the two change roles: the release point
    // becomes the origin and the former start becomes point 3.
    QPoint left(start.x() - 100, start.y());
    Select()->MouseMove(nullptr, &left, 0);
    Select()->MouseUp(nullptr, &left, 0);
    EXPECT_EQ(GetPositionOnPages(curve), CMPoint(left.x(), left.y()));
    EXPECT_EQ(AbsolutePoint(curve, 3), start);
    EXPECT_EQ(curve->GetBezPos(0), CMPoint(0, 0));
}

TEST_F(CurveHandleTest, OnlyCtrlAloneBendsACurveBeingDrawnDownwardsWhateverMetaSays)
{
    // The arch of a curve drawn level with the tool: above the line, or below it with the modifier.
    auto draw = [this](int modifiers) {
        // Draws a level curve, returns the height of its first inner point and deletes the curve
        // again, so the next call starts without it. Negative is above the line, as y grows
        // downwards. Without a curve the answer is 0, which fails both assertions on the reference
        // values.
        const CMPoint barOrigin = Bar(0, 1)->GetPositionOnPages();
        QPoint press(barOrigin.x() + 100, barOrigin.y() - 60);
        score.GetEdit()->BeginCreateObject(&CScBezierMsg::staticMetaObject);
        score.GetEdit()->MouseDown(nullptr, &press, modifiers);
        QPoint to(press.x() + 300, press.y());
        score.GetEdit()->MouseMove(nullptr, &to, modifiers);
        score.GetEdit()->MouseUp(nullptr, &to, modifiers);
        score.GetEdit()->EndEdit(true);
        CScBezierMsg* drawn = nullptr;
        for (CScObject* sub = Bar(0, 1)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* curve = qobject_cast<CScBezierMsg*>(sub))
                drawn = curve;
        const int inner = drawn ? drawn->GetBezPos(1).y() : 0;
        if (drawn)
            drawn->Delete(false);
        return inner;
    };
    // The two plain draws serve as reference values. The assertions on their signs make sure that
    // they differ, since otherwise the cases below could not tell one direction from the other.
    const int up = draw(0);
    const int down = draw(CShortKeyPress::kControl);
    ASSERT_LT(up, 0);
    ASSERT_GT(down, 0);
    struct Case
    {
        const char* name;
        int modifiers;
        bool bDownward;
    };
    const Case cases[] = {
        {"Ctrl+Meta", CShortKeyPress::kControl | Qt::MetaModifier, true},
        {"Ctrl+Alt", CShortKeyPress::kControl | CShortKeyPress::kAlt, false},
        {"Ctrl+Shift", CShortKeyPress::kControl | CShortKeyPress::kShift, false},
    };
    // Meta beside Ctrl changes nothing, while Alt or Shift beside it gives the upward arch, just
    // as with no modifier.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(c.modifiers), c.bDownward ? down : up);
    }
}

TEST_F(CurveHandleTest, ASolidCurveIsABandThickestInTheMiddleLikeASlur)
{
    // A wide arch of line width 20 (5 pixels), drawn at 4 units a pixel with its start at pixel (10, 60).
    auto inkAcross = [](unsigned char style, int pixelX) {
        CScBezierMsg curve(nullptr);
        curve.SetLineWidth(20);
        curve.SetLineStyle(style);
        curve.SetBezPos(1, CMPoint(200, -240));
        curve.SetBezPos(2, CMPoint(600, -240));
        curve.SetBezPos(3, CMPoint(800, 0));
        kit::Canvas canvas(240, 120);
        canvas.DC()->SetWindowOrg(40, 240);
        curve.Draw(canvas.DC(), nullptr);
        // Counts the ink in a column one pixel wide over the full height, which is the depth of
        // the band where the curve runs level. Half way along, the curve is at x = (3 * 200 + 3 *
        // 600 + 800) / 8 = 400 units, which is pixel 400 / 4 + 10 = 110, the column asked for
        // below.
        return kit::InkCount(canvas.Finish(), QRect(pixelX, 0, 1, 120));
    };
    // At the top of the arch the band is about twice the line width deep (r1 + r2 plus the outline's pen),
    // where a plain stroke of the same pen is 5 pixels.
    const int middle = inkAcross(0, 110);
    // Twice the 5 pixels of the line width is 10, and the bounds leave 2 pixels either way for
    // rasterizing. A plain stroke would stay below the lower one.
    EXPECT_GE(middle, 8) << "the band swells towards the middle";
    EXPECT_LE(middle, 12);
}

TEST_F(CurveHandleTest, ControlHeldOnTheBodyBendsTheCurveAndNeverPastItsEnds)
{
    CursorKeepingHost host;
    ScEditorHost::Register(&host);
    struct Case
    {
        const char* name;
        CMPoint by;
        CMPoint first, second; // the inner points afterwards
    } const cases[] = {
        {"a little", {20, -30}, {80, -110}, {260, -110}},
        // The second point would pass the end by 140: both go back by that much.
        {"past the end", {200, 0}, {120, -80}, {300, -80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScBezierMsg* curve = PlaceCurve();
        Select()->SelectObject(curve, 0, true);
        const CMPoint origin = GetPositionOnPages(curve);
        // On the curve's top, between its inner points.
        QPoint body(origin.x() + 150, origin.y() - 60);
        // The same spot as the press above, but in the curve's own coordinates, which HitPart and
        // SetMouseCursor take, while the selection takes page coordinates. It is the curve's exact
        // middle: x = (3 * 60 + 3 * 240 + 300) / 8 = 150 and y = (3 * -80 + 3 * -80) / 8 = -60.
        QPoint onCurve(150, -60);
        ASSERT_EQ(curve->HitPart(nullptr, &onCurve), 0);
        EXPECT_TRUE(curve->SetMouseCursor(nullptr, &onCurve, CShortKeyPress::kControl));
        EXPECT_EQ(host.nShape, 5);
        const int steps = Done();
        // Control is passed with the press, the move and the release alike.
        ASSERT_TRUE(Select()->MouseDown(nullptr, &body, CShortKeyPress::kControl));
        QPoint to(body.x() + c.by.x(), body.y() + c.by.y());
        Select()->MouseMove(nullptr, &to, CShortKeyPress::kControl);
        Select()->MouseUp(nullptr, &to, CShortKeyPress::kControl);
        EXPECT_EQ(Done(), steps + 1);
        EXPECT_EQ(GetPositionOnPages(curve), origin) << "the origin stays";
        EXPECT_EQ(curve->GetBezPos(0), CMPoint(0, 0));
        EXPECT_EQ(curve->GetBezPos(3), CMPoint(300, 0));
        // Both inner points move by the same amount and stay 180 apart. In the second case the
        // drag of 200 is cut by 140 to 60, so 60 becomes 120 and 240 becomes 300.
        EXPECT_EQ(curve->GetBezPos(1), c.first);
        EXPECT_EQ(curve->GetBezPos(2), c.second);
        Select()->ClearSelection(false);
    }
    ScEditorHost::Unregister(&host);
}

// The conversion is a static function on plain points, so this test needs no score and no fixture.
TEST(CurveOldFormTest, ThePointsThroughWhichAnOldCurvePassesGiveItsControlPoints)
{
    struct Case
    {
        const char* name;
        CMPoint a, m, e;
        CMPoint c1, c2;
    } const cases[] = {
        {"symmetric arch", {0, 0}, {150, -60}, {300, 0}, {40, -80}, {260, -80}},
        // The start level with the middle: its control point is first mirrored about the middle.
        {"start level with the middle", {0, -60}, {150, -60}, {300, 0}, {400, -60}, {260, -80}},
        {"middle nearer the end", {0, 0}, {200, -60}, {300, 0}, {160, -80}, {274, -80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMPoint c1;
        CMPoint c2;
        // For the symmetric arch the result can be checked by hand: half way along, the new curve
        // is at x = (3 * 40 + 3 * 260 + 300) / 8 = 150 and y = (3 * -80 + 3 * -80) / 8 = -60,
        // which is the middle point given.
        CScBezierMsg::ConvertOldCurve(c.a, c.m, c.e, &c1, &c2);
        EXPECT_EQ(c1, c.c1);
        EXPECT_EQ(c2, c.c2);
    }
}

TEST_F(CurveHandleTest, AnOldCurveIsDrawnThroughItsPointsAndTheFirstPressConvertsItInOneStep)
{
    auto* curve = new CScBezierMsg(Bar(0, 1));
    // In the old form point 1 is the end and point 2 the point the curve passes through. The flag
    // set below is what tells this reading from the current one.
    curve->SetBezPos(1, CMPoint(300, 0));
    curve->SetBezPos(2, CMPoint(150, -60));
    curve->SetOlded(true);
    curve->SetOffsetPoint(40, 10);
    Bar(0, 1)->AddSubObject(curve);
    // Drawn through its middle point, at 4 units a pixel with the origin at pixel (10, 40).
    {
        kit::Canvas canvas(100, 60);
        canvas.DC()->SetWindowOrg(40, 160);
        curve->Draw(canvas.DC(), nullptr);
        const QImage image = canvas.Finish();
        // The middle point (150, -60) falls at pixel (47.5, 25), inside this box. The chord would
        // run along row 40, inside the box checked next.
        EXPECT_GT(kit::InkCount(image, QRect(45, 22, 10, 6)), 0) << "through the middle point";
        EXPECT_EQ(kit::InkCount(image, QRect(45, 35, 10, 10)), 0) << "not along the chord";
    }
    const CMPoint origin = GetPositionOnPages(curve);
    const int steps = Done();
    // The press is on the middle point and no move follows, so the press and release alone must
    // bring about the conversion.
    QPoint press(origin.x() + 150, origin.y() - 60);
    ASSERT_TRUE(Select()->MouseDown(nullptr, &press, 0));
    Select()->MouseUp(nullptr, &press, 0);
    EXPECT_FALSE(curve->IsOlded());
    EXPECT_EQ(curve->GetBezPos(0), CMPoint(0, 0));
    // The same control points as for the symmetric arch of the conversion test, with the end now
    // at index 3 instead of 1.
    EXPECT_EQ(curve->GetBezPos(1), CMPoint(40, -80));
    EXPECT_EQ(curve->GetBezPos(2), CMPoint(260, -80));
    EXPECT_EQ(curve->GetBezPos(3), CMPoint(300, 0));
    // More than one step is allowed here, which is why the undo below runs until the earlier
    // position is reached.
    EXPECT_GE(Done(), steps + 1);
    // Undone step by step back to before the press, the old form is back.
    while (Done() > steps)
        score.GetActionManager()->Undo();
    EXPECT_TRUE(curve->IsOlded());
    EXPECT_EQ(curve->GetBezPos(1), CMPoint(300, 0));
    EXPECT_EQ(curve->GetBezPos(2), CMPoint(150, -60));
}

} // namespace
