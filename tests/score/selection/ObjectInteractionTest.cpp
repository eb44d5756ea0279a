/*
 * Presses, drags, nudges, hides and filters score objects, then checks their owner bar, page
 * position, time, selection and undo history. Some tests send mouse events through the score or
 * its selection; others prepare the drag state with StartDrag and call DragMoveTo directly, with a
 * last argument of 0 for a move and 1 for the drop. Owner and chain are separate: an object can
 * point to a new bar before it joins that bar's sub-objects. Changes made between StartProcess and
 * EndProcess become one undo step. The hit-test context is shared by all objects, so the fixture
 * creates and frees it around each test.
 */
#include "SelectionFixture.h"
#include "../barattributes/SignatureDrawing.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "foundation/draw/CMFont.h"
#include "foundation/outline/CMRectsBound.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/connectors/CScSlur.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScPreferenceStates.h"

#include <QFont>

#include <algorithm>

namespace {

// A symbol of 80 x 80 units drawn as a ring 8 units wide, with a tab reaching 10 units left of its box: the
// hole is inside the box but not drawn, the tab drawn but outside the box.
class RingSymbol : public CScObject
{
public:
    explicit RingSymbol(CScObject* super) : CScObject(super) {}
    // The tab is deliberately left out, so the box test and the pixel test can disagree in both
    // directions.
    CMRect GetBoundRect() override { return CMRect(0, 0, 80, 80); }
    void Draw(CMDC* dc, CScScore*) override
    {
        ++drawCount;
        drewSelected = IsSelected();
        drewInHitMode = dc->GetHitDraw();
        fontFamily = dc->font().family();
        const CMColorRef ink(0, 0, 0);
        // Four filled bars, each 8 units thick, form the ring: top, bottom, left and right. The
        // inside from 8 to 72 stays empty, so (40, 40) has no ink.
        dc->FillSolidRect(CMRect(0, 0, 80, 8), ink);
        dc->FillSolidRect(CMRect(0, 72, 80, 80), ink);
        dc->FillSolidRect(CMRect(0, 0, 8, 80), ink);
        dc->FillSolidRect(CMRect(72, 0, 80, 80), ink);
        // The tab covers x from -10 to 0 at heights 36 to 44, so a point at height 40 can be on
        // ink while being outside the box.
        dc->FillSolidRect(CMRect(-10, 36, 0, 44), ink);
        // A symbol may change the font while it draws; the caller's context must not notice.
        CMFont other(CMString(QStringLiteral("DejaVu Sans")), 40, 0);
        dc->SelectFont(&other);
    }
    // Draw leaves these for the tests to read. The count adds up over all draws, which lets a test
    // prove that none took place; the others describe the last draw only.
    int drawCount = 0;
    bool drewSelected = false;
    bool drewInHitMode = false;
    QString fontFamily;
};

class ObjectInteractionTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        // Created after the base fixture is up and freed before it goes down, so the context never
        // outlives what the base set up.
        CScObject::InitHitTestDC();
    }
    void TearDown() override
    {
        CScObject::FreeHitTestDC();
        SelectionTest::TearDown();
    }
    // A symbol in a bar, at a time, a little above the staff.
    RingSymbol* AddRing(CScBar* bar, int time)
    {
        // The ring is placed without a process around it; tests take their step counts afterwards.
        auto* ring = new RingSymbol(bar);
        ring->SetTimePosition(time);
        ring->SetStaffStep(-4);
        bar->AddSubObject(ring);
        return ring;
    }
    CScDynamicMsg* AddDynamic(CScBar* bar, int time)
    {
        auto* dynamic = new CScDynamicMsg(bar);
        // Kind 5 serves as a mark to recognise: tests that expect a copy compare its kind with
        // this value.
        dynamic->SetDynamicKind(5);
        dynamic->SetTimePosition(time);
        dynamic->SetStaffStep(-4);
        bar->AddSubObject(dynamic);
        return dynamic;
    }
    // Selects an object and starts a drag with the pointer on the object's position, as a press does.
    void StartDrag(CScObject* object)
    {
        Select()->ClearSelection(false);
        Select()->AddSelectObject(object, true);
        const CMPoint at = GetPositionOnPages(object);
        // The start equals the object's own position, so a target passed to DragMoveTo is also the
        // position the object should end at, with no grab offset.
        Select()->SetDragStartPos(at);
        Select()->SetMouseDownPos(CMPoint(0, 0));
        // Clears the axis chosen by an earlier drag, which would otherwise carry over into this
        // one.
        Select()->SetObjectMoveStatus(0);
    }
    void Undo() { score.GetActionManager()->Undo(); }
    // One drag as one undoable step.
    void DragInOneStep(CScObject* object, CMPoint target, int modifiers = 0)
    {
        CMString name(QStringLiteral("Drag"));
        // A failed assertion returns only from this helper; the calling test continues with its
        // own checks.
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), &score, &name, true));
        // Move and drop go to the same target. Both must lie between StartProcess and EndProcess,
        // or a single Undo would not take them back together.
        object->DragMoveTo(&score, target, modifiers, 0);
        object->DragMoveTo(&score, target, modifiers, 1);
        CScActionProcess::EndProcess(true, object, nullptr, true);
    }
};

TEST_F(ObjectInteractionTest, APressHitsDrawnPixelsAndPointsUpToFourUnitsOutsideTheBox)
{
    // Having no owner, the ring sits at the origin, so the case coordinates are also coordinates
    // within the symbol.
    RingSymbol ring(nullptr);
    kit::Canvas canvas;
    struct Case
    {
        int x, y;
        short expected;
        const char* what;
    };
    // The box begins at x 0 and the tolerance is 4. At -4 the point passes the box test and the
    // tab's ink gives the hit; at -5 it is rejected although the tab is there too. At (40, 84) the
    // box test passes, but without ink the result is still -1.
    const Case cases[] = {
        {2, 40, 0, "on the ring"},
        {40, 40, -1, "in the hole: inside the box, but nothing drawn"},
        {-4, 40, 0, "on the tab 4 units outside the box: the pixel decides"},
        {-5, 40, -1, "on the tab 5 units outside the box: never drawn for"},
        {40, 84, -1, "4 units below the box, where nothing is drawn"},
    };
    for (const Case& c : cases) {
        QPoint point(c.x, c.y);
        const int drawsBefore = ring.drawCount;
        EXPECT_EQ(ring.HitPart(canvas.DC(), &point), c.expected) << c.what;
        // An unchanged draw count shows that the rejection came from the cheap box test and not
        // from an empty pixel.
        if (c.x == -5) {
            EXPECT_EQ(ring.drawCount, drawsBefore) << "the box test comes before any drawing";
        }
    }
    EXPECT_TRUE(ring.drewInHitMode);
    EXPECT_EQ(ring.fontFamily, CScKayFontCode::GetInstance()->GetMusicFontName())
        << "the object draws with the score's music font selected";

    // A hidden object is hit only while hidden objects are shown.
    ring.SetVisible(false);
    // The same point that hit in the first case, so the visibility flag alone accounts for the
    // miss.
    QPoint onRing(2, 40);
    EXPECT_EQ(ring.HitPart(canvas.DC(), &onRing), -1);
}

TEST_F(ObjectInteractionTest, TheHitTestLeavesTheSelectedFlagAndTheCallersFontAsTheyWere)
{
    RingSymbol ring(nullptr);
    kit::Canvas canvas;
    // A font unlike the one the ring selects while drawing, so a leak in either direction would
    // show in the comparison.
    CMFont own(CMString(QStringLiteral("Liberation Serif")), 50, 0);
    canvas.DC()->SelectFont(&own);
    const QFont before = canvas.DC()->font();
    struct Case
    {
        bool selected;
        QPoint point;
    };
    const Case cases[] = {
        {true, QPoint(2, 40)},   // hit
        {true, QPoint(40, 40)},  // drawn, missed
        {true, QPoint(200, 40)}, // outside the box
        {false, QPoint(2, 40)},
    };
    for (const Case& c : cases) {
        // Sets the flag on the object directly, as this ring is in no score and has no selection
        // to go through.
        ring.SetFlag(CScObject::kFlagSelected, c.selected, false);
        // Primed with the opposite of the flag. For the unselected case only a real draw can turn
        // it false; for the selected cases a draw in the selected look would turn it true and fail
        // the check.
        ring.drewSelected = !c.selected;
        QPoint point = c.point;
        ring.HitPart(canvas.DC(), &point);
        EXPECT_EQ(ring.IsSelected(), c.selected) << c.point.x();
        // The point at x 200 is outside the box, so nothing is drawn and there is no look to
        // check.
        if (c.point.x() < 100) {
            EXPECT_FALSE(ring.drewSelected) << "a selected object is tested in its plain look";
        }
        EXPECT_EQ(canvas.DC()->font(), before);
    }
}

TEST_F(ObjectInteractionTest, APressSelectsTheSymbolAndADragReanchorsItInOneUndoStep)
{
    RingSymbol* ring = AddRing(Bar(0, 1), 0);
    const CMPoint start = GetPositionOnPages(ring);
    kit::Canvas canvas;
    // The ring's left side is 8 units wide, so 2 units in and half-way down is on ink. These 2 and
    // 40 units stay the grab offset for the whole drag.
    QPoint press(start.x() + 2, start.y() + 40);
    const int steps = Steps();
    ASSERT_TRUE(score.MouseDown(canvas.DC(), &press, 0));
    EXPECT_EQ(CScObject::GetCurrentEditObject(), ring);
    EXPECT_EQ(Objects(Select()), QVector<CScObject*>{ring});
    EXPECT_EQ(score.GetSettedCaretBar(), Bar(0, 1)) << "the press also put the caret there";

    // Into bar 3 of the same staff, half-way through it.
    CScBar* target = Bar(0, 3);
    const CMPoint targetOrigin = target->GetPositionOnPages();
    QPoint over(targetOrigin.x() + target->GetBarRealWidth() / 2 + 2, press.y());
    EXPECT_TRUE(score.MouseMove(canvas.DC(), &over, 0));
    EXPECT_EQ(ring->GetSuperObject(), target) << "the drag follows the bar under the pointer";
    // A negative index means the bar's chain does not hold the ring, even though the ring already
    // names that bar as its owner. Code that walks the chain during a drag will not meet it.
    EXPECT_LT(target->GetSubObjectIndex(ring), 0) << "but joins its chain only at the release";
    EXPECT_TRUE(score.MouseUp(canvas.DC(), &over, 0));
    EXPECT_GE(target->GetSubObjectIndex(ring), 0);
    EXPECT_LT(Bar(0, 1)->GetSubObjectIndex(ring), 0);
    // The pointer held the ring 2 units right of its origin, so the origin ends 2 units left of
    // the release point.
    EXPECT_EQ(GetPositionOnPages(ring).x(), over.x() - 2);
    EXPECT_GT(ring->GetTimePosition(), 0);
    EXPECT_EQ(Steps(), steps + 2) << "the selection and the drag: one step each";

    // One Undo takes back the drag alone; the step for the selection made by the press is still in
    // the history.
    Undo();
    EXPECT_EQ(ring->GetSuperObject(), Bar(0, 1));
    EXPECT_GE(Bar(0, 1)->GetSubObjectIndex(ring), 0);
    EXPECT_EQ(GetPositionOnPages(ring), start);
}

// A measure-repeat sign dragged into another bar is one step that the undo menu names for the sign.
TEST_F(ObjectInteractionTest, ADraggedMeasureRepeatIsAStepNamedForTheSign)
{
    auto* sign = new CScMeasReprizeMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(sign);
    // The sign is placed only after it has joined the bar. Its glyph box and page position are
    // read after that, because the press is computed from both.
    sign->PlaceInBar(Bar(0, 1));
    const CMRect glyph = sign->GetGlyphRect();
    // The press aims at the centre of this box, which would be meaningless if the box were empty.
    ASSERT_FALSE(glyph.IsRectEmpty());
    const CMPoint start = GetPositionOnPages(sign);
    kit::Canvas canvas;
    // The glyph box is relative to the sign, so its centre is added to the sign's page position.
    QPoint press(start.x() + glyph.center().x(), start.y() + glyph.center().y());
    ASSERT_TRUE(score.MouseDown(canvas.DC(), &press, 0));
    ASSERT_EQ(CScObject::GetCurrentEditObject(), sign);
    // Read after the press, so the step count below covers the drag only: one step, not the two
    // that a count from before the press would give.
    const int steps = Steps();
    CScBar* target = Bar(0, 3);
    QPoint over(target->GetPositionOnPages().x() + target->GetBarRealWidth() / 2, press.y());
    EXPECT_TRUE(score.MouseMove(canvas.DC(), &over, 0));
    EXPECT_TRUE(score.MouseUp(canvas.DC(), &over, 0));
    ASSERT_EQ(Steps(), steps + 1);
    // Steps() doubles as the index of the newest entry, so this is the name shown for undoing the
    // drag.
    EXPECT_EQ(QString(score.GetActionManager()->GetUndoName(Steps())), QStringLiteral("Move Measure Repeat"));
    EXPECT_NE(target->FindSubObject(ScKind::kMeasReprize), nullptr);
}

// Dragged over another bar and on, far below every staff of the page, and released there: the symbol stays
// in the last bar it followed, in its chain, where the pointer let it go.
TEST_F(ObjectInteractionTest, ASymbolReleasedFarFromEveryStaffJoinsTheLastBarItFollowed)
{
    RingSymbol* ring = AddRing(Bar(0, 1), 0);
    const CMPoint start = GetPositionOnPages(ring);
    kit::Canvas canvas;
    QPoint press(start.x() + 2, start.y() + 40);
    ASSERT_TRUE(score.MouseDown(canvas.DC(), &press, 0));
    CScBar* over = Bar(0, 3);
    QPoint onBar(over->GetPositionOnPages().x() + over->GetBarRealWidth() / 2 + 2, press.y());
    EXPECT_TRUE(score.MouseMove(canvas.DC(), &onBar, 0));
    ASSERT_EQ(ring->GetSuperObject(), over);
    const CMPoint first = pages[0]->GetAbsolutePos();
    QPoint away(onBar.x(), first.y() + pages[0]->GetHeight() - 100);
    // FindStaffAtPoint works in page coordinates while the mouse uses absolute ones, so the page's
    // origin is subtracted. The bar-relative result is required by the call but not used.
    CMPoint awayInPage(away.x() - first.x(), away.y() - first.y()), inBar;
    // Secures the premise: if a staff were within reach of this point, the ring would follow that
    // staff and the test would check another case.
    ASSERT_EQ(pages[0]->FindStaffAtPoint(&awayInPage, &inBar), nullptr) << "no staff near the release";
    EXPECT_TRUE(score.MouseMove(canvas.DC(), &away, 0));
    EXPECT_TRUE(score.MouseUp(canvas.DC(), &away, 0));

    // The cast shows that the owner is able to hold sub-objects, which the chain checks below rely
    // on.
    auto* owner = qobject_cast<CScObjectList*>(ring->GetSuperObject());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner, over);
    EXPECT_GE(owner->GetSubObjectIndex(ring), 0) << "drawn and saved with its bar";
    EXPECT_LT(Bar(0, 1)->GetSubObjectIndex(ring), 0);
    // The place under the pointer is kept even this far from the bar: release point minus the grab
    // offset of 2 and 40.
    EXPECT_EQ(GetPositionOnPages(ring), CMPoint(away.x() - 2, away.y() - 40));
    Undo();
    EXPECT_EQ(ring->GetSuperObject(), Bar(0, 1));
    EXPECT_GE(Bar(0, 1)->GetSubObjectIndex(ring), 0);
    EXPECT_LT(over->GetSubObjectIndex(ring), 0);
}

TEST_F(ObjectInteractionTest, ADynamicDraggedFromBarTwoIntoBarFiveTakesTheTimeUnderThePointer)
{
    // Chords at 0 and 960 give the target bar a definite x for time 960, which the drop below
    // uses.
    AddChord(Bar(0, 4), 0, {30});
    AddChord(Bar(0, 4), 960, {30});
    for (ApplicationMode::Mode mode : {ApplicationMode::kNotation, ApplicationMode::kScan}) {
        ApplicationMode::Set(mode);
        // A new mark for each mode, always starting from bar index 1 at time 480.
        CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 480);
        // In scan mode the mark also gets an explicit base x, taken from its bar's guide bar at
        // time 480, so that its place agrees with its time before the drag.
        if (mode == ApplicationMode::kScan)
            dynamic->SetBasePosX(Bar(0, 1)->GetSuperGuideBar()->GetPosXAtTime(480, 0));
        const CMPoint start = GetPositionOnPages(dynamic);
        StartDrag(dynamic);
        // Bar 5 (index 4) starts the second system; the pointer at its time 960.
        CScBar* target = Bar(0, 4);
        // The x is computed from time 960 by the guide bar; the drop must then turn the same x
        // back into exactly 960.
        const int x = target->GetPositionOnPages().x() + target->GetSuperGuideBar()->GetPosXAtTime(960, 0);
        // Keeps the mark's height relative to its bar, so only the bar and the time change.
        const int y = target->GetPositionOnPages().y() + (start.y() - Bar(0, 1)->GetPositionOnPages().y());
        DragInOneStep(dynamic, CMPoint(x, y));
        EXPECT_EQ(dynamic->GetSuperObject(), target) << "mode " << mode;
        EXPECT_GE(target->GetSubObjectIndex(dynamic), 0) << "mode " << mode;
        EXPECT_EQ(dynamic->GetTimePosition(), 960) << "mode " << mode;
        EXPECT_EQ(GetPositionOnPages(dynamic), CMPoint(x, y)) << "mode " << mode;

        Undo();
        EXPECT_EQ(dynamic->GetSuperObject(), Bar(0, 1)) << "mode " << mode;
        EXPECT_GE(Bar(0, 1)->GetSubObjectIndex(dynamic), 0) << "mode " << mode;
        EXPECT_EQ(dynamic->GetTimePosition(), 480) << "mode " << mode;
        EXPECT_EQ(GetPositionOnPages(dynamic), start) << "mode " << mode;
    }
}

TEST_F(ObjectInteractionTest, TheAxisLockChoosesTheLongerDistanceAndVerticalOnATie)
{
    const int lock = CShortKeyPress::kShift;
    struct Case
    {
        int dx, dy;
        int modifiers;
        unsigned char status;
    };
    // Status 1 keeps the drag horizontal, 2 vertical and 0 leaves it free. For (60, 20) the longer
    // distance is x, so y stays at the start; (40, 40) is a tie and goes to vertical. Shift with
    // Ctrl gives 0, so the modifiers must match the lock exactly and not merely include Shift.
    const Case cases[] = {
        {60, 20, lock, 1},
        {20, 60, lock, 2},
        {40, 40, lock, 2},
        {60, 20, 0, 0},
        {40, 40, CShortKeyPress::kShift | CShortKeyPress::kControl, 0}, // not the lock's modifiers
    };
    for (const Case& c : cases) {
        CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 480);
        const CMPoint start = GetPositionOnPages(dynamic);
        StartDrag(dynamic);
        // Only the moving phase is run, because the status is of interest while the drag is still
        // going on.
        dynamic->DragMoveTo(&score, start + CMPoint(c.dx, c.dy), c.modifiers, 0);
        EXPECT_EQ(Select()->GetObjectMoveStatus(), c.status) << c.dx << "," << c.dy;
        const CMPoint at = GetPositionOnPages(dynamic);
        // The object's real position is checked too, so a correct status with an axis that still
        // moved would not pass.
        if (c.status == 1)
            EXPECT_EQ(at, start + CMPoint(c.dx, 0));
        else if (c.status == 2)
            EXPECT_EQ(at, start + CMPoint(0, c.dy));
        else
            EXPECT_EQ(at, start + CMPoint(c.dx, c.dy));
    }
}

TEST_F(ObjectInteractionTest, TargetsEndTwelveUnitsInsideThePage)
{
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 480);
    StartDrag(dynamic);
    const CMPoint page = pages[0]->GetAbsolutePos();
    const int y = page.y() + pages[0]->GetHeight() / 2; // far from every staff: the page takes it
    // Five units from the left edge is too close, so x becomes 12 while y, far from both edges, is
    // kept.
    dynamic->DragMoveTo(&score, CMPoint(page.x() + 5, y), 0, 1);
    EXPECT_EQ(GetPositionOnPages(dynamic), CMPoint(page.x() + 12, y));
    EXPECT_EQ(dynamic->GetSuperObject(), Bar(0, 1)) << "the same page: it keeps its owner";

    // Outside on both axes: 3 units beyond the right edge and 40 above the top. Each axis is
    // limited on its own, giving width - 12 and 12.
    CMPoint point(page.x() + pages[0]->GetWidth() + 3, page.y() - 40);
    ClampPointToPage(pages[0], &point, 12);
    EXPECT_EQ(point, page + CMPoint(pages[0]->GetWidth() - 12, 12));
}

TEST_F(ObjectInteractionTest, ADynamicClosedToTheStemKeepsItsBarAndTimeInBothScores)
{
    // The same drop into the next bar in both scores. The rule that holds the dynamic differs, but
    // bar and time must be kept either way.
    for (bool inPart : {false, true}) {
        CScScore* owner = inPart ? static_cast<CScScore*>(part) : &score;
        CScBar* bar = AllStaves(owner)[0]->GetBarAt(1);
        auto* dynamic = new CScDynamicMsg(bar);
        dynamic->SetTimePosition(480);
        dynamic->SetStaffStep(-4);
        bar->AddSubObject(dynamic);
        // In a part score every dynamic stays in its bar; in the main score only one closed to the stem.
        dynamic->SetClosedToStem(!inPart);
        owner->GetSelect()->ClearSelection(false);
        owner->GetSelect()->AddSelectObject(dynamic, true);
        const CMPoint start = GetPositionOnPages(dynamic);
        owner->GetSelect()->SetDragStartPos(start);
        owner->GetSelect()->SetMouseDownPos(CMPoint());
        CScBar* far = AllStaves(owner)[0]->GetBarAt(2);
        const CMPoint target = far->GetPositionOnPages() + CMPoint(30, -150);
        // A drop without a preceding move, outside any process: the checks concern only the owner,
        // the time and the place.
        dynamic->DragMoveTo(owner, target, 0, 1);
        EXPECT_EQ(dynamic->GetSuperObject(), bar) << "part score " << inPart;
        EXPECT_EQ(dynamic->GetTimePosition(), 480) << "part score " << inPart;
        EXPECT_EQ(GetPositionOnPages(dynamic), target) << "only the offsets carry it there";
    }
}

// Dragged through the selection as the mouse drags it: a dynamic at a note of its bar stays at that note's
// time with only its offsets moved, one at a time without a note takes the time it is dropped at.
TEST_F(ObjectInteractionTest, ADynamicDraggedFromItsNoteStaysAtTheNote)
{
    for (bool atNote : {true, false}) {
        // The two rounds use different bars, so the note from the first cannot hold the mark of
        // the second.
        CScBar* bar = Bar(0, atNote ? 1 : 2);
        if (atNote)
            AddChord(bar, 480, {40});
        CScDynamicMsg* dynamic = AddDynamic(bar, 480);
        // The press took the mark at its origin; then one move and the release.
        kit::PutSelectionInMode(Select(), 0);
        StartDrag(dynamic);
        CScObject::SetCurrentEditObject(dynamic);
        const CMPoint start = GetPositionOnPages(dynamic);
        Select()->SetCurMousePos(start);
        Select()->SetMouseState(2);
        const CMPoint target = start + CMPoint(150, 30);
        QPoint point(target.x(), target.y());
        kit::Canvas canvas(800, 800);
        ASSERT_TRUE(Select()->MouseMove(canvas.DC(), &point, 0));
        Select()->MouseUp(canvas.DC(), &point, 0);
        // The drop may replace the mark with a copy, and 150 units to the right may carry it over
        // the bar line. The live mark is therefore searched for in its bar and the next one.
        CScDynamicMsg* dropped = nullptr;
        for (CScBar* holder : {bar, Bar(0, atNote ? 2 : 3)}) {
            for (CScObject* sub = holder->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* live = qobject_cast<CScDynamicMsg*>(sub); live && !live->IsDeleted())
                    dropped = live;
            }
        }
        ASSERT_NE(dropped, nullptr) << atNote;
        // Compares two truth values, so it demands time 480 at the note and any other time without
        // one.
        EXPECT_EQ(dropped->GetTimePosition() == 480, atNote);
        EXPECT_EQ(GetPositionOnPages(dropped).y(), target.y()) << atNote;
        EXPECT_FALSE(dropped->GetClosedToStem()) << "the drag's own state ends with it";
        if (atNote) {
            EXPECT_EQ(GetPositionOnPages(dropped), target);
        }
    }
}

TEST_F(ObjectInteractionTest, SwitchingToPageAnchoringKeepsThePlaceAndNeedsTheHolderBar)
{
    CScDynamicMsg* dynamic = AddDynamic(Bar(1, 2), 480);
    const CMPoint start = GetPositionOnPages(dynamic);
    dynamic->SetPageAnchored(true);
    EXPECT_TRUE(dynamic->IsPageAnchored());
    // A page-anchored object belongs to the first bar of the page's auxiliary system, which acts
    // as its holder.
    EXPECT_EQ(dynamic->GetSuperObject(), pages[0]->GetAuxiSystemFirstBar());
    EXPECT_EQ(GetPositionOnPages(dynamic), start);
    // Switching back finds the original bar again, although the object has meanwhile belonged to
    // the holder bar.
    dynamic->SetPageAnchored(false);
    EXPECT_TRUE(dynamic->IsBarAnchored());
    EXPECT_EQ(dynamic->GetSuperObject(), Bar(1, 2));

    // A page without its auxiliary system has no holder bar: the object stays where it is.
    pages[0]->SetAuxiSystem(nullptr);
    // With no holder bar the switch must leave owner, chain and place untouched; an object removed
    // first and not added again would be lost from the score.
    dynamic->SetPageAnchored(true);
    EXPECT_EQ(dynamic->GetSuperObject(), Bar(1, 2));
    EXPECT_GE(Bar(1, 2)->GetSubObjectIndex(dynamic), 0);
    EXPECT_EQ(GetPositionOnPages(dynamic), start);
}

TEST_F(ObjectInteractionTest, HidingAChordHidesItsSelectedSlurAndHiddenObjectsLeaveTheSelection)
{
    CScStem* first = AddChord(Bar(0, 1), 0, {30});
    CScStem* second = AddChord(Bar(0, 1), 480, {31});
    // The slur is tied to both chords but only the first will be told to hide, so the attribute
    // has to travel through that chord.
    CScSlur* slur = score.AddSlur(first, second);
    ASSERT_NE(slur, nullptr);
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 960);
    // The slur has to be selected beforehand, since a chord hands the attribute on to its selected
    // slur.
    Select()->AddSelectObject(slur, true);
    Select()->AddSelectObject(dynamic, true);
    bool hidden = false;
    // The attribute travels as a pointer to the value, so the bool has to live until the call
    // returns.
    first->SetAttribute(MakeActionCode("SHOb"), 0, &hidden);
    EXPECT_FALSE(slur->IsVisible()) << "the chord hands the attribute to its selected slur";
    dynamic->SetAttribute(MakeActionCode("SHOb"), 0, &hidden);
    EXPECT_FALSE(dynamic->IsVisible());
    EXPECT_FALSE(Select()->IsObjectSelected(dynamic));
    // The slur was hidden through its chord and not directly, and must still have left the
    // selection.
    EXPECT_FALSE(Select()->IsObjectSelected(slur));
}

TEST_F(ObjectInteractionTest, SelectionFiltersAddWhatQualifies)
{
    CScStem* pair = AddChord(Bar(0, 1), 0, {30, 32});
    CScStem* triad = AddChord(Bar(0, 1), 480, {30, 32, 34});
    CScStem* single = AddChord(Bar(0, 1), 960, {30});
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 0);
    // A null added means that the filter rejects the object and the selection stays empty.
    struct Case
    {
        CScObject* object;
        int code;
        int kind;
        CScObject* added;
    };
    // Each filter is tried on an object that qualifies, and several also on one that does not.
    // Head indices start at 0, so the third head of the triad is GetNoteHead(2), and the pair has
    // none to offer. FTNo takes the first head of the triad but nothing from a single-note chord.
    // FSte goes from a head to its chord. The kind is used by FSim; the other rows pass 0.
    const Case cases[] = {
        {pair, MakeActionCode("F2No"), 0, pair->GetNoteHead(1)},
        {pair, MakeActionCode("F3no"), 0, nullptr},
        {triad, MakeActionCode("F3no"), 0, triad->GetNoteHead(2)},
        {triad, MakeActionCode("FBNo"), 0, triad->GetLastNoteHead()},
        {triad, MakeActionCode("FTNo"), 0, triad->GetFirstNoteHead()},
        {single, MakeActionCode("FTNo"), 0, nullptr},
        {pair->GetNoteHead(0), MakeActionCode("FSte"), 0, pair},
        {dynamic, MakeActionCode("FOth"), 0, dynamic},
        {pair, MakeActionCode("FOth"), 0, nullptr},
        {dynamic, MakeActionCode("FSim"), MakeKindCode("DYNA"), dynamic},
        {dynamic, MakeActionCode("FSim"), MakeKindCode("Grap"), nullptr},
        {dynamic, MakeActionCode("FHid"), 0, nullptr},
        {dynamic, MakeActionCode("FGrA"), 0, dynamic},
    };
    for (const Case& c : cases) {
        // Filters add to the selection, so it is emptied first to make the result that of this row
        // alone.
        Select()->ClearSelection(false);
        c.object->DoCommand(Select(), c.code, c.kind);
        const QVector<CScObject*> expected = c.added ? QVector<CScObject*>{c.added} : QVector<CScObject*>{};
        EXPECT_EQ(Objects(Select()), expected) << KindCodeText(c.code).toStdString();
    }
}

TEST_F(ObjectInteractionTest, AFilterRunKeepsWhatPassesOfEveryItemAndLetsTheItemsGo)
{
    CScStem* pair = AddChord(Bar(0, 1), 0, {30, 32});
    CScStem* triad = AddChord(Bar(0, 1), 480, {30, 32, 34});
    CScStem* single = AddChord(Bar(0, 1), 960, {30});
    CScDynamicMsg* inRange = AddDynamic(Bar(0, 1), 0);
    // Outside the range, selected on its own.
    CScDynamicMsg* apart = AddDynamic(Bar(1, 3), 0);
    struct Case
    {
        int code;
        int kind;
        QVector<CScObject*> kept;
    };
    // The items are a range with three chords and a dynamic, plus one dynamic outside it. FTNo
    // yields heads from the pair and the triad but none from the single note. FSim yields both
    // dynamics, one out of the range and one selected by itself. FRes finds nothing, and even then
    // the old items must go.
    const Case cases[] = {
        {MakeActionCode("FTNo"), 0, {pair->GetFirstNoteHead(), triad->GetFirstNoteHead()}},
        {MakeActionCode("F3no"), 0, {triad->GetNoteHead(2)}},
        {MakeActionCode("FSte"), 0, {pair, triad, single}},
        {MakeActionCode("FSim"), MakeKindCode("DYNA"), {inRange, apart}},
        {MakeActionCode("FRes"), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindCodeText(c.code).toStdString());
        Select()->ClearSelection(false);
        Select()->AddRangeItem(staves[0], 1, 1, 1);
        Select()->AddSelectObject(apart, true);
        // One range and one object: the chords in the range do not count as items of their own
        // yet.
        ASSERT_EQ(Select()->GetItems().size(), 2);
        Select()->DoCommandAndClear(c.code, c.kind);
        // The range is gone: only what passed stands as objects, each once.
        EXPECT_TRUE(Select()->GetRangeItems().isEmpty());
        QVector<CScObject*> kept = Objects(Select());
        // Both lists are sorted by address, so they are compared as sets that would still reveal a
        // duplicate.
        std::sort(kept.begin(), kept.end());
        QVector<CScObject*> expected = c.kept;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(Select()->GetItems().size(), expected.size());
    }
}

TEST_F(ObjectInteractionTest, AnObjectInvalidatesItsAreaAndMarksItsBar)
{
    RingSymbol* ring = AddRing(Bar(0, 1), 480);
    // Null empties the pending refresh area, so the rectangle read next comes from this Invalidate
    // alone.
    score.SetRefreshRect(nullptr);
    Bar(0, 1)->SetFlagBit9(false);
    ring->Invalidate();
    // The box is relative to the ring, so it is shifted to the ring's page position before it is
    // compared with the score's area.
    CMRect expected = ring->GetBoundRect();
    expected.OffsetRect(GetPositionOnPages(ring));
    EXPECT_EQ(score.GetRefreshRect(), expected);
    EXPECT_TRUE(Bar(0, 1)->GetFlag(CScBar::kFlagRedraw));

    // Selected alone it shows its anchor arrow, whose area joins in; no refresh while the score may not.
    Select()->AddSelectObject(ring, true);
    score.SetRefreshRect(nullptr);
    ring->Invalidate();
    // Containment instead of equality, since the anchor arrow enlarges the area by an amount the
    // test does not fix; the height check shows that it did grow.
    EXPECT_TRUE(score.GetRefreshRect().contains(expected));
    EXPECT_GT(score.GetRefreshRect().Height(), expected.Height());
    score.SetRefreshRect(nullptr);
    score.SetAbleToRefresh(false);
    ring->Invalidate();
    EXPECT_TRUE(score.GetRefreshRect().IsRectEmpty());
    // Refreshing is allowed again before the test ends, so the score is not left blocked.
    score.SetAbleToRefresh(true);
}

TEST_F(ObjectInteractionTest, TheEditTargetIsNullWhileAnythingIsSelectedAndOnlyAHeadOrRestIsTaken)
{
    CScStem* chord = AddChord(Bar(0, 1), 0, {30});
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 0);
    score.GetEdit()->ResumeEdit();
    // A dynamic is refused as target. Nothing is selected at this point, so the null below comes
    // from that refusal and not from a selection.
    score.SetEditTarget(dynamic, true);
    EXPECT_EQ(score.GetEditTarget(), nullptr) << "no head or rest";
    score.SetEditTarget(chord->GetFirstNoteHead(), true);
    EXPECT_EQ(score.GetEditTarget(), chord->GetFirstNoteHead());
    Select()->AddSelectObject(dynamic, true);
    EXPECT_EQ(score.GetEditTarget(), nullptr);
    EXPECT_FALSE(score.IsInputCursorActive());
    Select()->ClearSelection(false);
    // The same head returns without being set again: a selection only masks the target while it
    // lasts and does not erase it.
    EXPECT_EQ(score.GetEditTarget(), chord->GetFirstNoteHead());
}

TEST_F(ObjectInteractionTest, DraggedOntoAnotherPageAwayFromTheStavesAnObjectJoinsThatPage)
{
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 480);
    StartDrag(dynamic);
    const CMPoint second = pages[1]->GetAbsolutePos();
    // 300 units above the bottom of the second page, away from its staves, so the page itself has
    // to take the object.
    const CMPoint target = second + CMPoint(300, pages[1]->GetHeight() - 300);
    DragInOneStep(dynamic, target);
    // The owner is the page, not one of its bars; the index checks confirm that the object has
    // also changed chains.
    EXPECT_EQ(dynamic->GetSuperObject(), pages[1]);
    EXPECT_GE(pages[1]->GetSubObjectIndex(dynamic), 0);
    EXPECT_LT(Bar(0, 1)->GetSubObjectIndex(dynamic), 0);
    EXPECT_EQ(GetPositionOnPages(dynamic), target);
    Undo();
    EXPECT_EQ(dynamic->GetSuperObject(), Bar(0, 1));
    EXPECT_LT(pages[1]->GetSubObjectIndex(dynamic), 0);
}

TEST_F(ObjectInteractionTest, ANudgeAtThePageEdgeChangesAndRecordsNothing)
{
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 480);
    StartDrag(dynamic);
    const CMPoint page = pages[0]->GetAbsolutePos();
    // Outside any process, so this preparing move puts nothing in the history and CanUndo below
    // speaks for the nudge alone. The target is the page's right edge, which is limited to 12
    // units inside it.
    dynamic->DragMoveTo(&score,
                        CMPoint(page.x() + pages[0]->GetWidth(), page.y() + pages[0]->GetHeight() / 2), 0, 1);
    const CMPoint atEdge = GetPositionOnPages(dynamic);
    ASSERT_EQ(atEdge.x(), page.x() + pages[0]->GetWidth() - 12);
    CMString name(QStringLiteral("Nudge"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), &score, &name, true));
    // Already at the limit, 40 units further right gives the same place again, so there is no
    // change to record.
    dynamic->MoveByX(40);
    CScActionProcess::EndProcess(true, dynamic, nullptr, true);
    EXPECT_EQ(GetPositionOnPages(dynamic), atEdge);
    EXPECT_FALSE(score.GetActionManager()->CanUndo()) << "an empty step leaves no history";
    // The opposite direction still works, so the object is limited by the edge and not stuck at
    // it.
    dynamic->MoveByX(-40);
    EXPECT_EQ(GetPositionOnPages(dynamic), atEdge - CMPoint(40, 0));
}

TEST_F(ObjectInteractionTest, OutlinesTakeTheVisibleSubObjectsAtTheirPlaces)
{
    CScObjectList list(nullptr);
    auto* shown = new RingSymbol(&list);
    shown->SetOffsetPoint(100, 200);
    list.AddSubObject(shown);
    auto* hidden = new RingSymbol(&list);
    // If the hidden ring counted, its box from 1020 to 1099 would push the bottom far below the
    // expected 299.
    hidden->SetOffsetPoint(100, 1000);
    hidden->SetVisible(false);
    list.AddSubObject(hidden);
    CMRectsBound outline;
    list.AddToOutline(&outline, CMPoint(10, 20), false);
    // The origin's 20 plus the ring's offset of 200 gives the top at 220; 80 rows from there end
    // at 299.
    EXPECT_EQ(outline.GetTop(), 220);
    EXPECT_EQ(outline.GetBottom(), 299); // the box's last row
    CMRectsBound none;
    CScObject bare(nullptr);
    bare.AddToOutline(&none, CMPoint(), false);
    EXPECT_TRUE(none.IsEmpty()) << "the base object has no box";
}

TEST_F(ObjectInteractionTest, ANudgedSymbolIsMadeAgainInTheBarItLandsIn)
{
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 480);
    dynamic->SetObjectID(7);
    // The selection is filled so that the later check can show the replaced mark leaving it.
    Select()->AddSelectObject(dynamic, true);
    const CMPoint start = GetPositionOnPages(dynamic);
    CMPtrArray results;
    CScMoveRequest request;
    request.pResults = &results;
    // A step as wide as the whole bar is sure to carry the mark over into the next one.
    request.nStep = Bar(0, 1)->GetBarRealWidth();
    CMString name(QStringLiteral("Nudge"));
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("MgMv"), &score, &name, true));
    dynamic->RelocateByStep(&request, true, false);
    CScActionProcess::EndProcess(true, &score, nullptr, true);

    ASSERT_EQ(results.GetSize(), 1);
    auto* result = static_cast<CScMoveResult*>(results.GetAt(0));
    EXPECT_EQ(result->pTargetBar, Bar(0, 2));
    auto* copy = qobject_cast<CScDynamicMsg*>(result->pNewObject);
    ASSERT_NE(copy, nullptr);
    EXPECT_GE(Bar(0, 2)->GetSubObjectIndex(copy), 0);
    EXPECT_EQ(copy->GetDynamicKind(), 5);
    // The copy stands exactly one step to the right at the same height, so changing the bar does
    // not shift it.
    EXPECT_EQ(GetPositionOnPages(copy), start + CMPoint(request.nStep, 0));
    EXPECT_TRUE(dynamic->IsDeleted());
    EXPECT_FALSE(Select()->IsObjectSelected(dynamic));
    EXPECT_GE(result->nLocatorIndex, 0);
    // The results array holds plain pointers, and the caller has to delete each result. The copy
    // it points to is still used below and is not deleted with it.
    delete result;

    Undo();
    EXPECT_FALSE(dynamic->IsDeleted());
    EXPECT_GE(Bar(0, 1)->GetSubObjectIndex(dynamic), 0);
    // After Undo the copy is out of its bar's chain, while the original is live and back in its
    // own.
    EXPECT_EQ(Bar(0, 2)->GetSubObjectIndex(copy), -1);
}

TEST_F(ObjectInteractionTest, ADynamicDraggedToTheNextStaffIsReplacedByACopyThereThatOneUndoTakesBack)
{
    PrepareMusicDrawing(); // the press meets the mark's drawn letters
    CScDynamicMsg* dynamic = AddDynamic(Bar(0, 1), 480);
    // A value set apart from the helper's defaults, so the copy can have it only by being given
    // the original's.
    dynamic->SetVelocity(80);
    kit::Canvas canvas;
    const CMRect box = dynamic->GetBoundRect();
    const CMPoint origin = GetPositionOnPages(dynamic);
    // A press meets the letters' ink: the first point of the box, row by row, that takes it.
    QPoint press;
    bool pressed = false;
    for (int y = box.top(); y <= box.bottom() && !pressed; y += 2)
        for (int x = box.left(); x <= box.right() && !pressed; x += 2) {
            press = QPoint(origin.x() + x, origin.y() + y);
            // Success needs both: the press was taken, and the dynamic became the edit object. A
            // press on something else does not count, and the release below ends it before the
            // next point is tried.
            pressed = score.MouseDown(canvas.DC(), &press, 0) && CScObject::GetCurrentEditObject() == dynamic;
            if (!pressed)
                score.MouseUp(canvas.DC(), &press, 0);
        }
    ASSERT_TRUE(pressed);
    // Straight down by the distance between the two staves' bars.
    const int down = Bar(1, 1)->GetPositionOnPages().y() - Bar(0, 1)->GetPositionOnPages().y();
    QPoint halfway(press.x(), press.y() + down / 2);
    QPoint drop(press.x(), press.y() + down);
    // Read after the successful press, so neither that press nor the attempts before it count
    // towards the drag's single step.
    const int before = Steps();
    score.MouseMove(canvas.DC(), &halfway, 0);
    score.MouseMove(canvas.DC(), &drop, 0);
    score.MouseUp(canvas.DC(), &drop, 0);
    EXPECT_EQ(Steps(), before + 1) << "one undoable step";

    EXPECT_TRUE(dynamic->IsDeleted()) << "the dragged mark itself is not moved";
    QVector<CScDynamicMsg*> there;
    for (CScObject* sub = Bar(1, 1)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (auto* copy = qobject_cast<CScDynamicMsg*>(sub); copy && !copy->IsDeleted())
            there.append(copy);
    // Exactly one live copy: the two moves on the way must not each leave one behind.
    ASSERT_EQ(there.size(), 1);
    CScDynamicMsg* copy = there[0];
    EXPECT_NE(copy, dynamic);
    EXPECT_EQ(copy->GetDynamicKind(), 5);
    EXPECT_EQ(copy->GetVelocity(), 80);
    // Straight down: the time its x gives back, a tick or two off.
    EXPECT_NEAR(copy->GetTimePosition(), 480, 3);
    // The position is exact even though the time may be a few ticks off, so the place does not
    // depend on the rounded time.
    EXPECT_EQ(GetPositionOnPages(copy), origin + CMPoint(0, down));
    EXPECT_TRUE(Select()->IsObjectSelected(copy));

    Undo();
    EXPECT_FALSE(dynamic->IsDeleted());
    EXPECT_GE(Bar(0, 1)->GetSubObjectIndex(dynamic), 0);
    EXPECT_EQ(GetPositionOnPages(dynamic), origin);
    EXPECT_EQ(Bar(1, 1)->GetSubObjectIndex(copy), -1);
}

} // namespace
