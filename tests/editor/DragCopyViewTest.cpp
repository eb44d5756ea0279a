// Drags of a rectangle and a text in the score view, as the window system sends them: while the button is
// held the view shows a copy at the pointer and the symbol itself stays where it was; the release moves the
// symbol in one undo step, and Escape before it takes the drag back.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "foundation/core/Colors.h"
#include "foundation/services/CMAppServices.h"
#include "score/core/CScActionManager.h"
#include "foundation/strings/CMStringList.h"
#include "score/graphics/CScRectMsg.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScTextMsg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

using namespace editortest;

namespace {

class DragCopyViewTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        score = kit::MakeNewScore({"Flute"}, 4);
        score->GetActionManager()->Reset();
        Attach(score.get());
        View()->resize(800, 1100);
        View()->SetViewMode(1);
        View()->SetZoomPercent(100);
        CScoreView::SetWorkingScoreView(View());
        CScoreView::SetMouseDown(false);
    }
    void TearDown() override
    {
        CScoreView::SetMouseDown(false);
        frame->DeleteDocument();
        score.reset();
        EditorTest::TearDown();
    }

    CScBar* Bar(int number) { return score->GetStaffAt(0)->GetBarAt(number); }
    int UndoSteps() { return score->GetActionManager()->GetActionCount() - score->GetActionManager()->GetRedoCount(); }
    QPoint Device(CMPoint onPages) { return View()->GetMDC()->LPtoDP(onPages); }

    // A rectangle standing well above the staff of the second bar.
    CScRectMsg* AddRect()
    {
        auto* rect = new CScRectMsg(Bar(1));
        rect->SetWidth(200);
        rect->SetHeight(120);
        rect->SetLineWidth(8);
        rect->SetOffsetPoint(40, -Bar(1)->GetSuperSystemStaff()->GetStaffHeight() - 260);
        Bar(1)->AddSubObject(rect);
        return rect;
    }
    CScTextMsg* AddText()
    {
        auto* text = new CScTextMsg(Bar(1));
        text->SetText(QStringLiteral("dolce"));
        text->SetOffsetPoint(40, -Bar(1)->GetSuperSystemStaff()->GetStaffHeight() - 260);
        Bar(1)->AddSubObject(text);
        return text;
    }

    void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(View(), Qt::LeftButton, modifiers, at);
    }
    void MoveHeld(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, at, View()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(View(), &move);
    }
    void Release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseRelease(View(), Qt::LeftButton, modifiers, at);
    }
    void Escape()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(View(), &key);
    }
    // Pixels of the selection colour in an area of what the view shows.
    int SelectionInk(const QRect& area)
    {
        const QImage image = View()->grab(area).toImage();
        const QRgb selection = qRgb(gColorSelection.GetRed(), gColorSelection.GetGreen(), gColorSelection.GetBlue());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == selection ? 1 : 0;
        return count;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(DragCopyViewTest, ADraggedRectangleStaysUntilTheReleaseWhileItsCopyIsShownAtThePointer)
{
    CScRectMsg* rect = AddRect();
    const CMPoint origin = GetPositionOnPages(rect);
    // On the middle of its top edge, then 300 units to the right.
    const QPoint grab = Device(origin + CMPoint(100, 0));
    const QPoint drop = Device(origin + CMPoint(400, 0));
    const QRect oldPlace(Device(origin) - QPoint(6, 6), Device(origin + CMPoint(200, 120)) + QPoint(6, 6));
    const QRect newPlace = oldPlace.translated(drop - grab);

    Press(grab);
    ASSERT_TRUE(rect->IsSelected());
    MoveHeld(Device(origin + CMPoint(250, 0)));
    MoveHeld(drop);
    EXPECT_EQ(GetPositionOnPages(rect), origin) << "the rectangle waits for the release";
    EXPECT_EQ(UndoSteps(), 1) << "only the press's selection";
    EXPECT_GT(SelectionInk(newPlace), 200) << "the copy is drawn at the pointer";
    EXPECT_EQ(SelectionInk(oldPlace), 0) << "the rectangle is not drawn while its copy is";

    Release(drop);
    EXPECT_EQ(GetPositionOnPages(rect), origin + CMPoint(300, 0));
    EXPECT_EQ(UndoSteps(), 2) << "one step for the drag";
    EXPECT_EQ(score->GetSelect()->GetPrototype(), nullptr);
    EXPECT_FALSE(rect->IsEditStarted());
    EXPECT_GT(SelectionInk(newPlace), 200) << "the selected rectangle itself stands there now";

    score->GetActionManager()->Undo();
    EXPECT_EQ(GetPositionOnPages(rect), origin);
}

TEST_F(DragCopyViewTest, EscapeDuringTheDragOfARectangleOrATextLeavesItWhereItWas)
{
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "text" : "rectangle");
        score->GetSelect()->ClearSelection(false);
        score->GetActionManager()->Reset();
        CScObject* symbol = text ? static_cast<CScObject*>(AddText()) : AddRect();
        const CMPoint origin = GetPositionOnPages(symbol);
        const CMPoint inside = text ? CMPoint(8, 8) : CMPoint(100, 0);
        const QPoint grab = Device(origin + inside);
        const QPoint drop = Device(origin + inside + CMPoint(200, 160));
        Press(grab);
        ASSERT_EQ(CScObject::GetCurrentEditObject(), symbol);
        MoveHeld(drop, Qt::NoModifier);
        ASSERT_NE(score->GetSelect()->GetPrototype(), nullptr);
        EXPECT_EQ(GetPositionOnPages(score->GetSelect()->GetPrototype()), origin + CMPoint(200, 160));
        const int steps = UndoSteps();

        Escape();
        EXPECT_EQ(score->GetSelect()->GetPrototype(), nullptr);
        EXPECT_FALSE(symbol->IsEditStarted()) << "drawn again";
        EXPECT_TRUE(symbol->IsSelected()) << "Escape took back the drag only";
        Release(drop);
        EXPECT_EQ(GetPositionOnPages(symbol), origin);
        EXPECT_EQ(symbol->GetSuperObject(), Bar(1));
        EXPECT_EQ(UndoSteps(), steps) << "nothing recorded";
    }
}

TEST_F(DragCopyViewTest, ATextDraggedWithShiftOnlyMovesAlongTheWayItSetOutAndLandsInOneStep)
{
    CScTextMsg* text = AddText();
    const CMPoint origin = GetPositionOnPages(text);
    const QPoint grab = Device(origin + CMPoint(8, 8));
    Press(grab);
    ASSERT_EQ(CScObject::GetCurrentEditObject(), text);
    const int steps = UndoSteps();
    // Mostly to the right first: the move is locked to the horizontal for the rest of the drag.
    MoveHeld(Device(origin + CMPoint(8 + 100, 8 + 20)), Qt::ShiftModifier);
    const QPoint drop = Device(origin + CMPoint(8 + 300, 8 + 150));
    MoveHeld(drop, Qt::ShiftModifier);
    EXPECT_EQ(GetPositionOnPages(text), origin);
    Release(drop, Qt::ShiftModifier);
    // The text is made again in the bar it lands in: the one selected now.
    auto* moved = qobject_cast<CScTextMsg*>(score->GetSelect()->GetSelectedObject(0));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetText(), QStringLiteral("dolce"));
    EXPECT_EQ(GetPositionOnPages(moved), origin + CMPoint(300, 0));
    EXPECT_FALSE(moved->IsEditStarted());
    EXPECT_EQ(UndoSteps(), steps + 1);
    score->GetActionManager()->Undo();
    auto* back = qobject_cast<CScTextMsg*>(Bar(1)->FindSubObject(ScKind::kText));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetPositionOnPages(back), origin);
}

TEST_F(DragCopyViewTest, ATextsCornerResizesItsCopyAndTheReleaseGivesTheTextTheNewFrame)
{
    // With control points shown, as the preference may choose.
    struct ShownControlPoints
    {
        ShownControlPoints() : window(ScPreferenceStates::Get()) { ScPreferenceStates::Register(&shown); }
        ~ShownControlPoints() { ScPreferenceStates::Register(window); }
        ScPreferenceStates* window;
        HeadlessScPreferenceStates shown;
    } points;
    CScTextMsg* text = AddText();
    // A text of the current layout: one of the old layout offers no corners.
    text->SetOlded(false);
    text->SetWidth(200);
    text->SetHeight(80);
    const CMPoint origin = GetPositionOnPages(text);
    // Selected first: a text offers its corners only then.
    Press(Device(origin + CMPoint(8, 8)));
    Release(Device(origin + CMPoint(8, 8)));
    ASSERT_TRUE(text->IsSelected());
    const int steps = UndoSteps();
    Press(Device(origin + CMPoint(200, 80)));
    ASSERT_EQ(text->GetHitPartID(), 2);
    MoveHeld(Device(origin + CMPoint(260, 100)));
    MoveHeld(Device(origin + CMPoint(320, 120)));
    // Where the pointer's pixel lies on the drawing plane.
    const CMPoint corner = CMPoint(View()->GetMDC()->DPtoLP(CMPoint(Device(origin + CMPoint(320, 120))))) - origin;
    ASSERT_NEAR(corner.x(), 320, 4);
    auto* copy = qobject_cast<CScTextMsg*>(score->GetSelect()->GetPrototype());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetWidth(), corner.x());
    EXPECT_EQ(copy->GetHeight(), corner.y());
    EXPECT_EQ(text->GetWidth(), 200) << "the text waits for the release";
    Release(Device(origin + CMPoint(320, 120)));
    EXPECT_EQ(text->GetWidth(), corner.x());
    EXPECT_EQ(text->GetHeight(), corner.y());
    EXPECT_EQ(GetPositionOnPages(text), origin);
    EXPECT_EQ(UndoSteps(), steps + 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(text->GetWidth(), 200);
    EXPECT_EQ(text->GetHeight(), 80);
}

// A title stands in its column, in no list of the page: a press on it takes it, its body dragged moves it up
// or down only (the column keeps it centred), a corner gives it a new frame; the release is one "TxMv" step,
// named for a move or a resize, and the title stays in its column.
TEST_F(DragCopyViewTest, AColumnsTitleIsTakenOnThePageAndDraggedToANewHeightOrFrame)
{
    struct ShownControlPoints
    {
        ShownControlPoints() : window(ScPreferenceStates::Get()) { ScPreferenceStates::Register(&shown); }
        ~ShownControlPoints() { ScPreferenceStates::Register(window); }
        ScPreferenceStates* window;
        HeadlessScPreferenceStates shown;
    } points;
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(0);
    ASSERT_TRUE(column && column->GetFirstVisibleBar());
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("Liberation Sans"));
    font.nSize = 36;
    struct Case
    {
        const char* what;
        bool bCorner;
        int nName;
    };
    const Case cases[] = {{"move", false, 286}, {"resize", true, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        score->GetSelect()->ClearSelection(false);
        CScTextMsg* title = CScTextMsg::MakeTextMsg(column, {QStringLiteral("Sonatina")}, font,
                                                    CScTextMsg::kKindTitle);
        ASSERT_TRUE(title);
        title->SetOlded(false);
        title->SetWidth(600);
        title->SetHeight(120);
        title->SetPosY(200 - CScPage::GetBarOriginOnPage(column->GetFirstVisibleBar()).y());
        score->GetActionManager()->Reset();
        const int x = title->GetPosX();
        const int y = title->GetPosY();
        const CMPoint origin = title->GetOriginOnPages();
        Press(Device(origin + CMPoint(8, 8)));
        Release(Device(origin + CMPoint(8, 8)));
        ASSERT_TRUE(title->IsSelected()) << "taken on the page";
        const int steps = UndoSteps();
        const CMPoint grab = c.bCorner ? CMPoint(600, 120) : CMPoint(40, 40);
        Press(Device(origin + grab));
        ASSERT_EQ(CScObject::GetCurrentEditObject(), title);
        ASSERT_EQ(title->GetHitPartID(), c.bCorner ? 2 : 0);
        MoveHeld(Device(origin + grab + CMPoint(60, 20)));
        MoveHeld(Device(origin + grab + CMPoint(120, 40)));
        auto* copy = qobject_cast<CScTextMsg*>(score->GetSelect()->GetPrototype());
        ASSERT_NE(copy, nullptr);
        if (c.bCorner) {
            EXPECT_NEAR(copy->GetWidth(), 720, 4) << "the copy's corner follows the pointer";
        }
        EXPECT_EQ(title->GetPosY(), y) << "the title waits for the release";
        Release(Device(origin + grab + CMPoint(120, 40)));
        EXPECT_EQ(title->GetSuperObject(), column);
        EXPECT_FALSE(title->IsDeleted());
        EXPECT_FALSE(title->IsEditStarted());
        if (c.bCorner) {
            EXPECT_NEAR(title->GetWidth(), 720, 4);
            EXPECT_NEAR(title->GetHeight(), 160, 4);
            EXPECT_EQ(title->GetPosY(), y);
            EXPECT_NEAR(title->GetPosX(), x - 60, 2) << "centred by its new width";
        } else {
            EXPECT_NEAR(title->GetPosY(), y + 40, 4);
            EXPECT_EQ(title->GetPosX(), x) << "the column keeps the x";
            EXPECT_EQ(title->GetWidth(), 600);
        }
        CScActionManager* manager = score->GetActionManager();
        ASSERT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(QString(manager->GetUndoName(manager->GetPosition())),
                  QString(LoadTableString(4, c.nName)));
        manager->Undo();
        EXPECT_EQ(title->GetPosY(), y);
        EXPECT_EQ(title->GetWidth(), 600);
        title->Delete(false);
    }
}

// A hairpin over two bars of one system, pressed on its body with Ctrl held and dragged down as the window
// system sends it: the hairpin stays the same object in its bars, its first piece and its end go down
// together in one undo step.
TEST_F(DragCopyViewTest, ACtrlDragOfALinesFirstPieceMovesThatPieceInItsBars)
{
    auto* hairpin = new CScCrescendoMsg(Bar(1));
    Bar(1)->AddSubObject(hairpin);
    hairpin->SetInterBarNum(1);
    hairpin->SetEndTimeSlice(960);
    hairpin->CreateAliases(false);
    hairpin->AttachToBar(0, 200);
    CScMultiBarMsgAlias* first = hairpin->GetStartAlias();
    CScMultiBarMsgAlias* end = hairpin->GetEndAlias();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(end, first);
    ASSERT_EQ(hairpin->GetSegmentKind(first), CScMultiBarMsg::SegmentWhole);
    score->GetActionManager()->Reset();
    View()->update();
    QApplication::processEvents();
    // A point of the body, in the alias's frame as the bar hands it on, and on the pages.
    CMPoint body;
    bool found = false;
    for (int x = 8; x < 1600 && !found; x += 4) {
        for (int y = -40; y <= 40 && !found; y += 2) {
            QPoint at(x, y);
            if (first->HitPart(nullptr, &at) == 0) {
                body = CMPoint(x, y);
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    const CMPoint onPages = Bar(1)->GetPositionOnPages() + first->GetOffsetPoint() + body;
    const int firstY = first->GetPosY();
    const int endY = end->GetPosY();
    const auto stored = [](CScObject* alias) {
        return qMakePair(alias->GetStaffStep(), alias->GetStaffStepOffsetY());
    };
    const auto firstStored = stored(first);
    const auto endStored = stored(end);
    // The mark placement moved the line off its stored height to make room: the fixture shows the undo's
    // fault only with that shift.
    ASSERT_NE(first->GetPlacementShiftY(), 0);

    Press(Device(onPages), Qt::ControlModifier);
    ASSERT_EQ(CScObject::GetCurrentEditObject(), first);
    EXPECT_TRUE(hairpin->IsSelected());
    const int steps = UndoSteps();
    MoveHeld(Device(onPages + CMPoint(0, 20)), Qt::ControlModifier);
    const QPoint drop = Device(onPages + CMPoint(0, 60));
    MoveHeld(drop, Qt::ControlModifier);
    Release(drop, Qt::ControlModifier);

    EXPECT_FALSE(hairpin->IsDeleted());
    EXPECT_EQ(hairpin->GetSuperObject(), Bar(1));
    EXPECT_EQ(hairpin->GetInterBarNum(), 1);
    const int moved = first->GetPosY() - firstY;
    EXPECT_NEAR(moved, 60, 4);
    EXPECT_EQ(end->GetPosY() - endY, moved);
    EXPECT_EQ(UndoSteps(), steps + 1) << "one step for the drag";
    // Drawn again, the piece stays where it was put.
    View()->update();
    QApplication::processEvents();
    EXPECT_EQ(first->GetPosY() - firstY, moved);
    // Undo gives both their stored places back, and the placement's shift with them: the pieces are drawn
    // where they were before the drag at once, not only after the next layout.
    score->GetActionManager()->Undo();
    EXPECT_EQ(stored(first), firstStored);
    EXPECT_EQ(stored(end), endStored);
    EXPECT_EQ(first->GetPosY(), firstY);
    EXPECT_EQ(end->GetPosY(), endY);
}

} // namespace
