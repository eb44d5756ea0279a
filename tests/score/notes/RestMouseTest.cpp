/*
 * Drives a rest's mouse handlers directly, without a window, and reads the outcome back from the
 * rest, the selection and the undo manager. The fixture puts real rests into the bars of the base
 * fixture's score and plays a drag as a stored start point, one move and a release. The other
 * tests press on a palette template or on a rest's body. Each test runs once in notation mode and
 * once in scan mode, and where the two differ the test branches on its parameter.
 */
#include "NotesFixture.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

class RestMouseTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        // Set after the base SetUp, so the parameter's mode is the one in force when the test body
        // starts.
        ApplicationMode::Set(GetParam());
    }
    CScRest* Rest(CScBar* bar, int time, unsigned char type)
    {
        auto* rest = new CScRest(bar);
        rest->SetNoteDuration(type, 0);
        rest->SetTimePosition(time);
        bar->AddSubObject(rest);
        return rest;
    }
    // A press on the rest's body at its absolute position, then one move by (dx, dy) and the release.
    void Drag(CScRest* rest, int dx, int dy, bool release = true)
    {
        const CMPoint start = rest->GetAbsolutePos();
        score.GetSelect()->SetDragStartPos(start);
        // No MouseDown is sent: the start point above stands in for it, and part 0 leaves the
        // choice between vertical and horizontal to the move.
        rest->SetHitPartID(0);
        QPoint to(start.x() + dx, start.y() + dy);
        EXPECT_TRUE(rest->MouseMove(nullptr, &to, 0));
        // With release false the drag stays open, and the caller has to send the MouseUp itself.
        if (release) {
            EXPECT_TRUE(rest->MouseUp(nullptr, &to, 0));
        }
    }
};

TEST_P(RestMouseTest, AVerticalDragMovesInWholeStepsAsOneUndoStep)
{
    const int s = LineSpace();
    struct Case
    {
        unsigned char type;
        int dy;
        // A half rest dragged by s + s / 2 + 1 moves s, and by s - 1 not at all. The quarter's s +
        // 5 gives s only while half a line space is more than 5.
        int moved;
    };
    // Quarters and shorter step by half line spaces, longer rests by whole ones; the rest is cut off.
    const QVector<Case> cases = {{3, s + 5, s}, {3, s / 2 + 1, s / 2}, {2, s + s / 2 + 1, s}, {2, s - 1, 0}};
    for (const Case& c : cases) {
        CScRest* rest = Rest(Bar(0), 0, c.type);
        const int y = rest->GetPosY();
        Drag(rest, 0, c.dy);
        EXPECT_EQ(rest->GetPosY() - y, c.moved) << "type " << int(c.type) << " dy " << c.dy;
        EXPECT_EQ(rest->GetHitPartID(), CScRest::kPartDragVertical);
        EXPECT_EQ(CScActionProcess::GetNestingDepth(), 0);
        // A single Undo has to bring back the starting height, so move and release together count
        // as one step. The case that moves nothing has no step to take back.
        if (c.moved != 0) {
            score.GetActionManager()->Undo();
            EXPECT_EQ(rest->GetPosY(), y);
        }
        rest->Delete(false);
    }
}

TEST_P(RestMouseTest, TheFirstMovementDecidesTheDirection)
{
    CScRest* rest = Rest(Bar(0), 0, 3);
    Drag(rest, 5, 5, false); // equal movements count as vertical
    EXPECT_EQ(rest->GetHitPartID(), CScRest::kPartDragVertical);
    // Ends the drag left open above before the second rest is dragged.
    QPoint end(rest->GetAbsolutePos().x() + 5, rest->GetAbsolutePos().y() + 5);
    rest->MouseUp(nullptr, &end, 0);

    CScRest* other = Rest(Bar(1), 0, 3);
    // One unit more across than down is enough to make the drag horizontal.
    Drag(other, 6, 5);
    EXPECT_EQ(other->GetHitPartID(), CScRest::kPartDragHorizontal);
}

TEST_P(RestMouseTest, AWholeBarRestDraggedSidewaysOnlyShifts)
{
    CScRest* rest = Rest(Bar(2), 0, 1);
    const int time = rest->GetTimePosition();
    Drag(rest, 30, 0);
    // In notation the 30 goes into the slice offset and the time stays; in scan that offset
    // remains 0.
    if (GetParam() == ApplicationMode::kNotation) {
        EXPECT_EQ(rest->GetTimeSliceOffsetX(), 30);
        EXPECT_EQ(rest->GetTimePosition(), time);
    } else {
        EXPECT_EQ(rest->GetTimeSliceOffsetX(), 0);
    }
    EXPECT_EQ(CScActionProcess::GetNestingDepth(), 0);
}

TEST_P(RestMouseTest, AnyOtherRestDragsItsTimeSlice)
{
    // Quarter, quarter rest and half fill 480 + 480 + 960 = 1920, so the rest has a neighbour on
    // either side and is not alone in its bar.
    CScStem* before = AddChord(Bar(0), 0, 3, {37});
    CScRest* rest = Rest(Bar(0), 480, 3);
    CScStem* after = AddChord(Bar(0), 960, 2, {37});
    if (GetParam() == ApplicationMode::kScan) {
        // The scan layout keeps the x the notes were found at.
        before->SetPosX(20);
        rest->SetPosX(100);
        after->SetPosX(200);
    }
    // Must run before x is read, or the comparison after the drag would include the layout's own
    // shift.
    Bar(0)->UpdateLayoutAndSpacing(0);
    const int x = rest->GetPosX();
    Drag(rest, 40, 0);
    EXPECT_EQ(rest->GetHitPartID(), CScRest::kPartDragHorizontal);
    EXPECT_GT(rest->GetPosX(), x);
    // In the notation layout the slice moved and the rest with it, at its time; the scan layout moves the
    // rest itself.
    if (GetParam() == ApplicationMode::kNotation) {
        EXPECT_EQ(rest->GetTimePosition(), 480);
    }
    EXPECT_EQ(CScActionProcess::GetNestingDepth(), 0);
}

TEST_P(RestMouseTest, APaletteRestIsPlacedIntoTheBarUnderTheClick)
{
    auto* page = qobject_cast<CScPage*>(Bar(1)->GetSuperObjectOfKind(ScKind::kPage));
    auto* system = qobject_cast<CScSystem*>(Bar(1)->GetSuperObjectOfKind(ScKind::kSystem));
    CScSystemStaff* staff = Bar(1, lower)->GetSuperSystemStaff();
    // Adds up the offsets of system, staff and bar, then goes 10 into the bar at half the staff's
    // height. Aiming at the lower staff shows that the click's height picks the staff.
    QPoint point(system->GetPosX() + staff->GetPosX() + Bar(1, lower)->GetBasePosX() + 10,
                 system->GetPosY() + staff->GetPosY() + staff->GetStaffHeight() / 2);
    auto* palette = new CScRest(page);
    palette->SetNoteDuration(4, 0);
    score.SetEditStatusObject(palette);
    // Collects the bar's rests, passing over other objects and rests marked deleted that are still
    // in the chain.
    auto rests = [&](CScBar* bar) {
        QVector<CScRest*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* rest = qobject_cast<CScRest*>(sub); rest && !rest->IsDeleted())
                found.append(rest);
        return found;
    };
    EXPECT_TRUE(palette->MouseDown(nullptr, &point, 0));
    ASSERT_EQ(rests(Bar(1, lower)).size(), 1);
    EXPECT_NE(rests(Bar(1, lower)).first(), palette);
    EXPECT_EQ(rests(Bar(1, lower)).first()->GetNoteType(), 4);
    // The template stays on the page for the next click.
    EXPECT_EQ(palette->GetSuperObject(), page);
    EXPECT_EQ(palette->GetOffsetPoint().x(), point.x());

    // A rest meant for number staves is not placed on an ordinary staff.
    palette->SetFlag(CScBaseNote::kFlag13, true, false);
    EXPECT_FALSE(palette->MouseDown(nullptr, &point, 0));
    EXPECT_EQ(rests(Bar(1, lower)).size(), 1);
    // Cleared before the delete, so the score does not keep a deleted template as its edit object.
    score.SetEditStatusObject(nullptr);
    delete palette;
}

TEST_P(RestMouseTest, APressSelectsTheRestOnlyInItsVoice)
{
    CScRest* rest = Rest(Bar(0), 0, 3);
    const CMRect box = rest->GetBoundRect();
    QPoint body(box.center().x(), box.center().y());
    EXPECT_TRUE(rest->MouseDown(nullptr, &body, 0));
    EXPECT_TRUE(score.GetSelect()->IsObjectSelected(rest));

    // Without this the selection from the first press would still be there and fail the last
    // check.
    score.GetSelect()->ClearSelection(false);
    rest->SetVoice(2);
    score.GetHeadVoice()->SetCurrentVoice(1);
    EXPECT_FALSE(rest->MouseDown(nullptr, &body, 0));
    EXPECT_FALSE(score.GetSelect()->IsObjectSelected(rest));
    score.GetHeadVoice()->SetCurrentVoice(0);
}

INSTANTIATE_TEST_SUITE_P(Modes, RestMouseTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Becomes the end of the test's name, as in
                             // Modes/RestMouseTest.TheFirstMovementDecidesTheDirection/Scan, and
                             // has to be unique for each value.
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

} // namespace
