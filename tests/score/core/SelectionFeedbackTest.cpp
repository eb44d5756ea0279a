#include "../notes/NotesFixture.h"
#include "kit/HeadlessHost.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/core/Colors.h"
#include "kit/InkCanvas.h"
#include "score/core/SelectionFeedback.h"
#include "score/notes/CScRest.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"

namespace {

struct ControlPointsShown : HeadlessScPreferenceStates
{
    bool GetState_CtrlPointVisible() const override { return true; }
};

// The preference switched off; the start value shows them.
struct ControlPointsHidden : HeadlessScPreferenceStates
{
    bool GetState_CtrlPointVisible() const override { return false; }
};

// A working view whose context has the given zoom and screen resolution.
struct ViewHost : HeadlessScEditorHost
{
    CMDC dc;
    CMDC* GetWorkingViewMDC() const override { return const_cast<CMDC*>(&dc); }
};

class SelectionFeedbackTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        PrepareMusicDrawing();
    }
    void TearDown() override
    {
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
        NotesTest::TearDown();
    }
};

TEST_F(SelectionFeedbackTest, TheHandleMarginAddsTwoAndAHalfPixelsOfTheWorkingView)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    EXPECT_EQ(chord->GetHandleMargin(), 8) << "no working view";

    ViewHost host;
    ScEditorHost::Register(&host);
    struct Row
    {
        int zoom;
        int screenDpi;
        int margin;
    };
    // 288 units to the inch: at 100 % on a 72-dpi screen a pixel is 4 units.
    const Row rows[] = {{100, 72, 18}, {200, 72, 13}, {50, 72, 28}, {100, 96, 15}, {400, 72, 10}};
    for (const Row& row : rows) {
        host.dc.SetZoom(row.zoom);
        host.dc.SetDeviceResolution(row.screenDpi);
        EXPECT_EQ(chord->GetHandleMargin(), row.margin) << row.zoom << " % at " << row.screenDpi << " dpi";
    }
    CScObject loose;
    EXPECT_EQ(loose.GetHandleMargin(), 8) << "an object without a score";
}

TEST_F(SelectionFeedbackTest, ControlPointsAreMarkedOnlyWhileThePreferenceShowsThem)
{
    const CMRect corners(40, 40, 200, 160);
    auto draw = [&](bool rect) {
        kit::Canvas canvas(100, 100);
        if (rect)
            DrawCtrlRect(canvas.DC(), &corners, gColorBlue);
        else
            DrawCtrlPoint(canvas.DC(), 100, 100, gColorBlue);
        return canvas.Finish().copy();
    };
    ControlPointsHidden hidden;
    ScPreferenceStates::Register(&hidden);
    EXPECT_EQ(kit::InkCount(draw(false)), 0);
    EXPECT_EQ(kit::InkCount(draw(true)), 0);

    ControlPointsShown shown;
    ScPreferenceStates::Register(&shown);
    // A square about 4 pixels wide centred on (100, 100) = pixel (25, 25), whatever the zoom.
    const QImage point = draw(false);
    const QRect mark = kit::InkBounds(point);
    EXPECT_GT(kit::ColourCount(point, gColorBlue.GetRGB()), 0);
    EXPECT_GE(mark.width(), 4);
    EXPECT_LE(mark.width(), 6);
    EXPECT_EQ(mark.width(), mark.height());
    EXPECT_TRUE(mark.contains(QPoint(25, 25)));
    // One such mark on every corner of the rectangle (10, 10) to (50, 40) in pixels.
    const QImage rect = draw(true);
    EXPECT_EQ(kit::InkCount(rect), 4 * kit::InkCount(point));
    const QRect spread = kit::InkBounds(rect);
    EXPECT_NEAR(spread.left(), 10 - mark.width() / 2, 1);
    EXPECT_NEAR(spread.top(), 10 - mark.height() / 2, 1);
    EXPECT_NEAR(spread.right(), 50 + mark.width() / 2, 2);
    EXPECT_NEAR(spread.bottom(), 40 + mark.height() / 2, 2);
}

// One bracket side between two points at a model unit to a pixel, in black: the ink's bounds, or a null
// rectangle when nothing is drawn.
struct DrawnSide
{
    QRect ink;
    CMRect covered;
};

DrawnSide DrawSide(CScObject* object, bool left, short size = 100)
{
    kit::Canvas canvas(300, 300);
    canvas.DC()->SetZoom(400);
    QPoint top(150, 60);
    QPoint bottom(150, 260);
    QColor black(0, 0, 0);
    DrawnSide side;
    side.covered = object->DrawBracketSide(canvas.DC(), &top, &bottom, &black, left, size);
    side.ink = kit::InkBounds(canvas.Finish());
    return side;
}

TEST_F(SelectionFeedbackTest, BracketKindsDrawTheirSidesUprightOrSlanted)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    struct Row
    {
        unsigned char kind;
        bool left;
        bool right;
        bool slanted;
    };
    const Row rows[] = {
        {1, true, true, false},  {2, true, true, false},  {3, true, false, false},
        {4, false, true, false}, {5, true, false, false}, {6, false, true, false},
        {10, false, true, true}, {9, true, false, true},  {0, false, false, false},
    };
    for (const Row& row : rows) {
        chord->SetBracketKind(row.kind);
        const DrawnSide left = DrawSide(chord, true);
        const DrawnSide right = DrawSide(chord, false);
        EXPECT_EQ(!left.ink.isNull(), row.left) << "kind " << int(row.kind) << " left";
        EXPECT_EQ(!right.ink.isNull(), row.right) << "kind " << int(row.kind) << " right";
        EXPECT_EQ(left.covered.IsRectNull(), !row.left) << "kind " << int(row.kind);
        EXPECT_EQ(right.covered.IsRectNull(), !row.right) << "kind " << int(row.kind);
        // A right side bulges to the right of the line through its ends, a left side to the left.
        if (row.right) {
            EXPECT_GT(right.ink.right(), 150 + 20) << int(row.kind);
        }
        if (row.left) {
            EXPECT_LT(left.ink.left(), 150 - 20) << int(row.kind);
        }
        const DrawnSide& drawn = row.right ? right : left;
        if (!drawn.ink.isNull()) {
            // What was drawn lies in the area answered.
            EXPECT_TRUE(QRect(drawn.covered).contains(drawn.ink)) << int(row.kind);
        }
    }
    // Kind 10 is kind 4 leaning: its top end stands right of its bottom end by about 2 x 0.186 of the height.
    chord->SetBracketKind(4);
    const QRect upright = DrawSide(chord, false).ink;
    chord->SetBracketKind(10);
    const QRect slanted = DrawSide(chord, false).ink;
    EXPECT_GT(slanted.width(), upright.width() + 30);
}

TEST_F(SelectionFeedbackTest, TheSizeSetsTheParenthesisThicknessAndTheBracketPen)
{
    const CMPoint top(0, 0);
    const CMPoint bottom(0, 200);
    struct Row
    {
        unsigned char kind;
        int size;
        BracketSideShape::Form form;
        int thickness;
    };
    const Row rows[] = {
        {1, 100, BracketSideShape::kParenthesis, 5}, {1, 10, BracketSideShape::kParenthesis, 1},
        {1, 60, BracketSideShape::kParenthesis, 3},  {2, 100, BracketSideShape::kSquare, 3},
        {2, 10, BracketSideShape::kSquare, 1},       {8, 100, BracketSideShape::kSquare, 3},
    };
    for (const Row& row : rows) {
        const BracketSideShape shape = BracketSideShape::Make(row.kind, top, bottom, false, row.size);
        EXPECT_EQ(shape.form, row.form) << int(row.kind) << " at " << row.size;
        EXPECT_EQ(shape.thickness, row.thickness) << int(row.kind) << " at " << row.size;
        if (row.form == BracketSideShape::kParenthesis) {
            // The crescent goes out along one curve and back along the other, thickness apart at both bulges.
            EXPECT_EQ(shape.crescent[5].x() - shape.crescent[1].x(), row.thickness);
            EXPECT_EQ(shape.crescent[4].x() - shape.crescent[2].x(), row.thickness);
            EXPECT_EQ(shape.crescent[0], shape.crescent[6]);
        }
    }

    // The square bracket's pen is 3 units at 100 %: its top stroke is 3 pixels high at a unit to the pixel,
    // drawn without antialiasing.
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    chord->SetBracketKind(6);
    kit::Canvas canvas(300, 300);
    canvas.DC()->SetZoom(400);
    canvas.DC()->SetAntialiasing(true);
    QPoint from(150, 60);
    QPoint to(150, 260);
    QColor black(0, 0, 0);
    chord->DrawBracketSide(canvas.DC(), &from, &to, &black, false, 100);
    const QImage& image = canvas.Finish();
    int strokeRows = 0;
    for (int y = 40; y < 100; ++y)
        strokeRows += kit::IsInk(image.pixel(165, y)) ? 1 : 0;
    EXPECT_EQ(strokeRows, 3);
    EXPECT_EQ(kit::ColourCount(image, qRgb(0, 0, 0)), kit::InkCount(image)) << "no antialiased edge";
}

TEST_F(SelectionFeedbackTest, AnAnchorArrowPointsFromTheObjectToItsTimeInTheBar)
{
    CScStem* chord = AddChord(Bar(1), 960, 3, {30});
    (void)chord;
    CScBar* bar = Bar(1);
    const CMPoint barPos = bar->GetPositionOnPages();
    const int anchorX = barPos.x() + bar->GetSuperGuideBar()->GetPosXAtTime(960, 0);
    // An object 300 units above the bar's line and 100 units right of the anchor.
    const CMPoint start(anchorX + 100, barPos.y() - 300);
    CScObject mark(bar);
    mark.SetTimePosition(960);

    kit::Canvas canvas(800, 800);
    canvas.DC()->SetZoom(400);
    canvas.DC()->SetWindowOrg(-(start.x() - 400), -(start.y() - 400));
    const CMRect covered = mark.DrawAnchorArrow(canvas.DC(), bar, start, -2);
    const QImage& image = canvas.Finish();
    // Relative to the start the anchor lies at (-100, 300); the area reaches the head's 24 units beyond.
    EXPECT_NEAR(covered.left(), -124, 1);
    EXPECT_NEAR(covered.right(), 24, 1);
    EXPECT_NEAR(covered.top(), -24, 1);
    EXPECT_NEAR(covered.bottom(), 324, 1);
    EXPECT_TRUE(QRect(covered.translated(400, 400)).adjusted(-1, -1, 1, 1).contains(kit::InkBounds(image)));
    // The dashed line passes its middle; the head is at the anchor.
    EXPECT_GT(kit::InkCount(image, QRect(400 - 50 - 6, 400 + 150 - 6, 13, 13)), 0);
    EXPECT_GT(kit::InkCount(image, QRect(400 - 100 - 3, 400 + 300 - 3, 7, 7)), 0);

    // An anchor at the start itself: no line, the head's area all the same.
    const CMPoint atAnchor(anchorX, barPos.y());
    const CMRect still = mark.DrawAnchorArrow(canvas.DC(), bar, atAnchor, 960);
    EXPECT_NEAR(still.left(), -24, 1);
    EXPECT_NEAR(still.right(), 24, 1);
    EXPECT_NEAR(still.top(), -24, 1);
    EXPECT_NEAR(still.bottom(), 24, 1);
    // A page's holder bar anchors nothing to a time.
    CScBar* holder = score.GetPage(0)->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(mark.DrawAnchorArrow(canvas.DC(), holder, start, 960).IsRectNull());
    EXPECT_TRUE(mark.DrawAnchorArrow(canvas.DC(), nullptr, start, 960).IsRectNull());
}

TEST_F(SelectionFeedbackTest, ADraggedObjectPointsToTheSnappedTimeOfTheBarUnderThePointer)
{
    AddChord(Bar(1), 960, 3, {30});
    CScBar* bar = Bar(1);
    bar->UpdateLayout(0, false);
    const CMPoint barPos = bar->GetPositionOnPages();
    // The chord's time gets its slice in the column, which a pointer near it snaps to.
    const int chordX = barPos.x() + bar->GetSuperGuideBar()->GetPosXAtTime(960, 2);
    // A dynamic of bar 0 dragged to a point a little right of the chord, above the first staff.
    CScObject dragged(Bar(0));
    const CMPoint pointer(chordX + 6, barPos.y() - 40);
    kit::Canvas canvas(100, 100);
    const CMRect covered = dragged.DrawAnchorArrowAtPoint(canvas.DC(), &score, pointer);
    // The arrow runs from the pointer to the chord's time, snapped, on the bar's line.
    EXPECT_NEAR(covered.left(), -6 - 24, 1);
    EXPECT_NEAR(covered.right(), 24, 1);
    EXPECT_NEAR(covered.bottom(), 40 + 24, 1);

    // Far from every staff, off the page, or not anchored to a bar: nothing.
    EXPECT_TRUE(
        dragged.DrawAnchorArrowAtPoint(canvas.DC(), &score, CMPoint(chordX, barPos.y() + 4000)).IsRectNull());
    EXPECT_TRUE(dragged.DrawAnchorArrowAtPoint(canvas.DC(), &score, CMPoint(-5000, -5000)).IsRectNull());
    CScBar* holder = score.GetPage(0)->GetAuxiSystemFirstBar();
    ASSERT_NE(holder, nullptr);
    CScObject onPage(holder);
    EXPECT_TRUE(onPage.DrawAnchorArrowAtPoint(canvas.DC(), &score, pointer).IsRectNull());
    EXPECT_TRUE(dragged.DrawAnchorArrowAtPoint(canvas.DC(), nullptr, pointer).IsRectNull());
}

TEST_F(SelectionFeedbackTest, ANoteAnchorArrowGoesToTheNearestChordAndNotToALoneRest)
{
    CScStem* first = AddChord(Bar(2), 0, 3, {30});
    CScStem* second = AddChord(Bar(2), 960, 3, {30});
    CScBar* bar = Bar(2);
    bar->UpdateLayout(0, false);
    const CMPoint barPos = bar->GetPositionOnPages();
    CScObject mark(bar);
    kit::Canvas canvas(100, 100);
    const int secondX = barPos.x() + bar->GetSuperGuideBar()->GetPosXAtTime(second->GetTimePosition(), 0);
    const CMPoint nearSecond(barPos.x() + second->GetPosX() + 10, barPos.y() - 200);
    const CMRect toSecond = mark.DrawNoteAnchorArrow(canvas.DC(), bar, nearSecond);
    const int dx = secondX - nearSecond.x();
    EXPECT_NEAR(toSecond.left(), std::min(0, dx) - 24, 1);
    EXPECT_NEAR(toSecond.right(), std::max(0, dx) + 24, 1);
    EXPECT_NEAR(toSecond.bottom(), 200 + 24, 1);
    (void)first;

    // An arrow to a given note, its start moved first: to the second chord's time from 50 units left of
    // the point.
    const CMRect toNote = mark.DrawArrowToNote(canvas.DC(), bar, nearSecond, second, -50);
    const int fromMoved = secondX - (nearSecond.x() - 50);
    EXPECT_NEAR(toNote.right(), std::max(0, fromMoved) + 24, 1);
    EXPECT_NEAR(toNote.left(), std::min(0, fromMoved) - 24, 1);
    EXPECT_TRUE(mark.DrawArrowToNote(canvas.DC(), bar, nearSecond, nullptr, 0).IsRectNull());

    // A bar holding only one rest has nothing to point at.
    auto* rest = new CScRest(Bar(3));
    rest->SetNoteDuration(1, 0);
    Bar(3)->AddSubObject(rest);
    EXPECT_TRUE(mark.DrawNoteAnchorArrow(canvas.DC(), Bar(3), nearSecond).IsRectNull());
}

} // namespace
