#include "../notes/NotesFixture.h"

#include "foundation/containers/CMPtrArray.h"
#include "kit/InkCanvas.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/notes/CScRest.h"
#include "score/core/CScActionManager.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/BarArrangement.h"

namespace {

const unsigned char kBelow = 2;

// Slurs, ties and multi-note fermatas on a staff of four bars in one system, in both application modes.
// In the scan layout the chords keep the x the test gives them.
class CurveTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
    }
    // Quarter chords of one head each at consecutive beats of the bar, x 120 apart in the scan layout.
    QVector<CScStem*> Run(CScBar* bar, const QVector<int>& steps, int firstBeat = 0, int spacing = 120)
    {
        QVector<CScStem*> chords;
        for (int i = 0; i < steps.size(); ++i) {
            const int time = (firstBeat + i) * score.GetNoteTicks(3, 0);
            chords.append(AddChord(bar, time, 3, {steps[i]}));
            chords.last()->SetBasePosX((firstBeat + i) * spacing + 20);
            chords.last()->UpdateStemLayout();
        }
        return chords;
    }
    template <typename T> T* New(int kind)
    {
        return qobject_cast<T*>(upper->GetPart()->CreateMultiNodeObject(kind));
    }
    CScSlur* Slur(CScStem* a, CScStem* b)
    {
        auto* slur = New<CScSlur>(ScKind::kSlur);
        EXPECT_TRUE(slur->Connect(a, b));
        return slur;
    }
    bool Scan() const { return GetParam() == ApplicationMode::kScan; }
};

INSTANTIATE_TEST_SUITE_P(BothLayouts, CurveTest,
                         ::testing::Values(ApplicationMode::kNotation, ApplicationMode::kScan));

TEST_P(CurveTest, ASlurStartsAtTheEarlierChord)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 45, 44});
    CScSlur* slur = Slur(chords[2], chords[0]);
    EXPECT_EQ(slur->GetStartStem(), chords[0]);
    EXPECT_EQ(slur->GetEndStem(), chords[2]);
    EXPECT_EQ(chords[0]->GetSlurCount(), 1);
    EXPECT_EQ(chords[2]->GetSlurCount(), 1);
    EXPECT_TRUE(slur->HasValidLinks());
    EXPECT_FALSE(New<CScSlur>(ScKind::kSlur)->Connect(chords[0], nullptr));
}

// The view repaints the refresh area, which lies on the pages; the curve's points lie in its notes' frame.
TEST_P(CurveTest, ANewSlurAddsItsWholeCurveToTheRefreshAreaOnThePages)
{
    QVector<CScStem*> chords = Run(Bar(0), {30, 30, 30, 30}, 0, 200);
    for (CScStem* chord : chords)
        score.GetSelect()->AddSelectObject(chord, false);
    score.SetAbleToRefresh(true);
    score.SetRefreshRect(nullptr);
    score.ToggleSlursOnSelection(0, true);
    ASSERT_EQ(chords.first()->GetSlurCount(), 1);
    CScSlur* slur = chords.first()->GetSlur(0);

    // The curve's box, taken to the pages the way its first chord is.
    CMRect curve = slur->GetBoundRect();
    curve.OffsetRect(GetPositionOnPages(chords.first()) - chords.first()->GetAbsolutePos());
    const CMRect refresh = score.GetRefreshRect();
    ASSERT_NE(GetPositionOnPages(chords.first()), chords.first()->GetAbsolutePos()) << "the frames differ";
    EXPECT_TRUE(refresh.contains(curve))
        << "the refresh area reaches down to " << refresh.bottom() << ", the curve to " << curve.bottom();
}

// The view hands presses and moves over as points on the pages; the curve's points lie in its notes' frame.
TEST_P(CurveTest, ABodyDraggedThroughTheScoreDeepensTheSlurInOneUndoStep)
{
    QVector<CScStem*> chords = Run(Bar(0), {41, 41, 41, 41}, 0, 200);
    CScSlur* slur = Slur(chords.first(), chords.last());
    ASSERT_EQ(slur->GetCurveDirection(), 1);
    const CMPoint s = slur->GetStartPoint();
    const CMPoint e = slur->GetEndPoint();
    const CMPoint vs = slur->GetStartVector();
    const CMPoint ve = slur->GetEndVector();
    // The curve's middle (t = 1/2), taken to the pages through its first chord.
    const CMPoint middle((s.x() + e.x()) / 2 + 3 * (vs.x() + ve.x()) / 8,
                         (s.y() + e.y()) / 2 + 3 * (vs.y() + ve.y()) / 8);
    const CMPoint onPages = middle + GetPositionOnPages(chords.first()) - chords.first()->GetAbsolutePos();
    ASSERT_NE(onPages, middle) << "the frames differ";

    kit::Canvas canvas;
    const int actions = score.GetActionManager()->GetActionCount();
    QPoint at(onPages.x(), onPages.y());
    ASSERT_TRUE(score.MouseDown(canvas.DC(), &at, 0));
    ASSERT_TRUE(slur->IsSelected());
    for (int dy : {8, 20}) {
        QPoint to = at + QPoint(0, dy);
        score.MouseMove(canvas.DC(), &to, 0);
    }
    QPoint released = at + QPoint(0, 20);
    score.MouseUp(canvas.DC(), &released, 0);
    EXPECT_EQ(slur->GetStartVector().y(), vs.y() + 20);
    EXPECT_EQ(slur->GetEndVector().y(), ve.y() + 20);
    EXPECT_EQ(slur->GetStartPoint(), s) << "the ends stay";

    // The press selected the slur (a step of its own), the drag is one more.
    ASSERT_EQ(score.GetActionManager()->GetActionCount(), actions + 2);
    score.GetActionManager()->Undo();
    EXPECT_EQ(slur->GetStartVector(), vs);
    EXPECT_EQ(slur->GetEndVector(), ve);
}

TEST_P(CurveTest, ASecondSlurOverTheSameChordsGoesToTheOtherSide)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 45, 44});
    CScSlur* first = Slur(chords[0], chords[2]);
    CScSlur* second = Slur(chords[0], chords[2]);
    EXPECT_NE(first->GetCurveDirection(), second->GetCurveDirection());
    // High notes with their stems down: the first slur goes above, opposite the stems.
    EXPECT_EQ(first->GetCurveDirection(), 1);
}

TEST_P(CurveTest, EndsTooCloseAreSpreadAroundTheirMiddle)
{
    if (!Scan())
        GTEST_SKIP() << "the stored x of close chords is a scan-layout case";
    QVector<CScStem*> chords = Run(Bar(0), {44, 44}, 0, 6);
    CScSlur* slur = Slur(chords[0], chords[1]);
    const int size = chords[0]->GetStaffSize();
    EXPECT_EQ(slur->GetEndPoint().x() - slur->GetStartPoint().x(), 2 * (size * 3 / 4));
}

TEST_P(CurveTest, TheLiftClearsAnInnerChordOfTheVoice)
{
    // High ends (slur above) and a much higher chord in the middle.
    QVector<CScStem*> chords = Run(Bar(0), {44, 55, 44}, 0, 200);
    auto* slur = New<CScSlur>(ScKind::kSlur);
    slur->SetStartStem(chords[0]);
    slur->SetEndStem(chords[2]);
    chords[0]->AddSlur(slur);
    chords[2]->AddSlur(slur);
    slur->SetDefaultPosition(1);
    const CMPoint startBefore = slur->GetStartPoint();
    const CMPoint endBefore = slur->GetEndPoint();
    CMPtrArray obstacles;
    slur->SetSlurDirection(1);
    ASSERT_EQ(slur->CollectObstacles(&obstacles), 1);
    const short lift = slur->AvoidCollisions(1);
    EXPECT_GT(lift, 0);
    EXPECT_LE(lift, 5);
    EXPECT_LE(slur->GetStartPoint().y(), startBefore.y());
    EXPECT_LE(slur->GetEndPoint().y(), endBefore.y());
    const CMPoint q = chords[1]->GetAbsolutePos() + chords[1]->GetSlurSidePoint(1);
    EXPECT_LE(slur->GetClearance(slur->GetStartPoint(), slur->GetEndPoint(), q, lift), 0)
        << "the chord no longer pokes through";

    // A low inner chord is no obstacle.
    QVector<CScStem*> low = Run(Bar(1), {44, 38, 44}, 0, 200);
    auto* free = New<CScSlur>(ScKind::kSlur);
    free->SetStartStem(low[0]);
    free->SetEndStem(low[2]);
    free->SetDefaultPosition(1);
    const CMPoint placed = free->GetStartOffset();
    EXPECT_EQ(free->AvoidCollisions(1), 0);
    EXPECT_EQ(free->GetStartOffset(), placed);
}

// Only the chords of the slur's own voice between its two ends can lift it: a high chord of another voice
// under the curve, or of its voice before the start or after the end, is no obstacle.
TEST_P(CurveTest, OnlyChordsOfTheVoiceBetweenTheEndsAreObstacles)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 44, 44}, 1, 200);
    CScSlur* slur = Slur(chords[0], chords[2]);
    slur->SetDefaultPosition(1);
    slur->SetSlurDirection(1);
    const int quarter = score.GetNoteTicks(3, 0);
    CScStem* before = AddChord(Bar(0), 0, 3, {60});
    CScStem* other = AddChord(Bar(0), 2 * quarter, 3, {60});
    other->SetVoice(2);
    CMPtrArray obstacles;
    EXPECT_EQ(slur->CollectObstacles(&obstacles), 0);

    // The same high chords in the voice and inside the window do count.
    other->SetVoice(chords[0]->GetVoice());
    before->SetTimePosition(chords[2]->GetTimePosition());
    obstacles.RemoveAll();
    EXPECT_EQ(slur->CollectObstacles(&obstacles), 2);
}

// The ends take shares of a raise by how close the obstacle stands to each: one right at the start moves only
// the start.
TEST_P(CurveTest, AnObstacleAtAnEndRaisesOnlyThatEnd)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 44});
    CScSlur* slur = Slur(chords[0], chords[1]);
    slur->SetSlurDirection(1);
    const struct
    {
        int qx;
        bool startMoves;
        bool endMoves;
    } cases[] = {{100, true, false}, {400, false, true}, {250, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qx);
        CMPoint p1(100, 0);
        CMPoint p2(400, 0);
        const CMPoint q(c.qx, -100);
        ASSERT_GT(slur->GetClearance(p1, p2, q, 0), 0);
        slur->RaiseEnds(&p1, &p2, q, 0);
        EXPECT_EQ(p1.x(), 100);
        EXPECT_EQ(p2.x(), 400);
        EXPECT_EQ(p1.y() < 0, c.startMoves);
        EXPECT_EQ(p2.y() < 0, c.endMoves);
        EXPECT_LE(slur->GetClearance(p1, p2, q, 0), 0) << "cleared";
    }
}

TEST_P(CurveTest, ASlurBelowDecidesWhichOfTwoCollidingChordsMoves)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 40});
    CScStem* upperChord = AddChord(Bar(0), score.GetNoteTicks(3, 0), 3, {42});
    EXPECT_EQ(ChooseShiftedChord(Bar(0), chords[1], upperChord), 1)
        << "no tie, no slur: the lower chord moves";
    CScSlur* slur = Slur(chords[1], upperChord);
    slur->SetAttribute(MakeActionCode("SluD"), 0, const_cast<unsigned char*>(&kBelow));
    ASSERT_EQ(slur->GetCurveDirection(), 2);
    // The slur below starts at the upper chord: the upper chord moves.
    EXPECT_EQ(ChooseShiftedChord(Bar(0), slur->GetStartStem(), slur->GetEndStem()), 2);
}

TEST_P(CurveTest, RaisingEndsAtOneXDoesNothing)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 44});
    CScSlur* slur = Slur(chords[0], chords[1]);
    slur->SetSlurDirection(1);
    CMPoint p1(100, 0);
    CMPoint p2(100, 0);
    slur->RaiseEnds(&p1, &p2, CMPoint(100, -500), 0);
    EXPECT_EQ(p1, CMPoint(100, 0));
    EXPECT_EQ(p2, CMPoint(100, 0));
}

TEST_P(CurveTest, SideFlipsAndEndMoves)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 45, 44, 45});
    CScSlur* slur = Slur(chords[0], chords[2]);
    const unsigned char side = slur->GetCurveDirection();
    CScCurveFlipRecord cleared;
    cleared.flag = 0;
    slur->SetAttribute(MakeActionCode("BaPl"), 0, &cleared);
    EXPECT_EQ(slur->GetCurveDirection(), side);
    slur->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    EXPECT_NE(slur->GetCurveDirection(), side);

    slur->SetAttribute(MakeActionCode("EdBk"), 0, nullptr);
    EXPECT_EQ(slur->GetEndStem(), chords[3]);
    EXPECT_EQ(chords[2]->GetSlurCount(), 0);
    EXPECT_EQ(chords[3]->GetSlurCount(), 1);
    slur->SetAttribute(MakeActionCode("EdFr"), 0, nullptr);
    slur->SetAttribute(MakeActionCode("EdFr"), 0, nullptr);
    EXPECT_EQ(slur->GetEndStem(), chords[1]);
    slur->SetAttribute(MakeActionCode("EdFr"), 0, nullptr);
    EXPECT_EQ(slur->GetEndStem(), chords[1]) << "the start cannot become the end";
}

TEST_P(CurveTest, TheSlurToolMakesASlurFromTwoClicksInOneUndoStep)
{
    QVector<CScStem*> chords = Run(Bar(0), {44, 45, 44});
    auto* page = qobject_cast<CScPage*>(
        Bar(0)->GetSuperSystemStaff()->GetSystem()->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_NE(page, nullptr);
    CScSlur tool(page);
    score.SetEditStatusObject(&tool);
    auto clickOn = [&](CScStem* chord) {
        CScNoteHead* head = chord->GetFirstNoteHead();
        QPoint point = PagePointOf(head);
        EXPECT_EQ(page->FindNoteHeadAt(CMPoint(point)), head);
        EXPECT_TRUE(tool.MouseDown(nullptr, &point, 0));
    };
    clickOn(chords[0]);
    EXPECT_EQ(tool.GetStartStem(), chords[0]);
    EXPECT_TRUE(chords[0]->IsSelected());
    clickOn(chords[2]);
    EXPECT_EQ(tool.GetStartStem(), nullptr);
    ASSERT_EQ(chords[0]->GetSlurCount(), 1);
    EXPECT_EQ(chords[0]->GetSlur(0)->GetEndStem(), chords[2]);
    // The last step cleared the selection; the one before it made the slur.
    score.GetActionManager()->Undo();
    EXPECT_TRUE(chords[0]->IsSelected());
    EXPECT_EQ(chords[0]->GetSlurCount(), 1);
    score.GetActionManager()->Undo();
    EXPECT_EQ(chords[0]->GetSlurCount(), 0);
    EXPECT_EQ(chords[2]->GetSlurCount(), 0);
    score.SetEditStatusObject(nullptr);
}

TEST_P(CurveTest, TheTieToolTiesAClickedHeadInOneUndoStep)
{
    QVector<CScStem*> chords = Run(Bar(0), {40, 40});
    auto* page = qobject_cast<CScPage*>(
        Bar(0)->GetSuperSystemStaff()->GetSystem()->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_NE(page, nullptr);
    CScTie tool(page);
    score.SetEditStatusObject(&tool);
    CScNoteHead* head = chords[0]->GetFirstNoteHead();
    QPoint point = PagePointOf(head);
    EXPECT_TRUE(tool.MouseDown(nullptr, &point, 0));
    ASSERT_EQ(head->GetTieCount(), 1);
    EXPECT_EQ(head->GetTie(0)->GetEndNoteHead(), chords[1]->GetFirstNoteHead());
    score.GetActionManager()->Undo();
    EXPECT_EQ(head->GetTieCount(), 0);
    EXPECT_EQ(chords[1]->GetFirstNoteHead()->GetTieCount(), 0);
    QPoint nowhere(-5000, -5000);
    EXPECT_TRUE(tool.MouseDown(nullptr, &nowhere, 0))
        << "a click beside the notes is taken and changes nothing";
    EXPECT_EQ(head->GetTieCount(), 0);
    score.SetEditStatusObject(nullptr);
}

TEST_P(CurveTest, ATieStartsAtTheEarlierHeadAndAtOneTimeAtTheOneFurtherLeftInTheSlice)
{
    // Two chords, the first given and the second passed first to Connect: bar and beat of each, and the
    // time-slice offsets; whether the head passed first (the later-made chord) ends up as the start.
    struct Case {
        int barA, beatA, offsetA;
        int barB, beatB, offsetB;
        bool bStarts;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 0, false}, // same bar, the later beat passed first
        {0, 0, 0, 0, 0, -6, true}, // one time: further left in the slice starts
        {0, 0, -6, 0, 0, 0, false},
        {0, 0, 0, 0, 0, 0, true},  // one time, equal offsets: the order of the arguments stands
        {0, 1, 0, 1, 0, 0, false}, // the later bar passed first, though its beat is earlier
        {1, 0, 0, 0, 1, 0, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        CScBar* barA = Bar(c.barA, lower);
        CScBar* barB = Bar(c.barB, lower);
        CScStem* a = AddChord(barA, c.beatA * score.GetNoteTicks(3, 0), 3, {30});
        CScStem* b = AddChord(barB, c.beatB * score.GetNoteTicks(3, 0), 3, {30});
        a->SetTimeSliceOffsetX(static_cast<short>(c.offsetA));
        b->SetTimeSliceOffsetX(static_cast<short>(c.offsetB));
        auto* tie = New<CScTie>(ScKind::kTie);
        ASSERT_TRUE(tie->Connect(b->GetFirstNoteHead(), a->GetFirstNoteHead(), false)) << index;
        CScNoteHead* start = c.bStarts ? b->GetFirstNoteHead() : a->GetFirstNoteHead();
        CScNoteHead* end = c.bStarts ? a->GetFirstNoteHead() : b->GetFirstNoteHead();
        EXPECT_EQ(tie->GetStartNoteHead(), start) << index;
        EXPECT_EQ(tie->GetEndNoteHead(), end) << index;
        tie->Delete(true);
        a->Delete(true);
        b->Delete(true);
        ++index;
    }
}

TEST_P(CurveTest, ATieWithinASystemIsLevel)
{
    QVector<CScStem*> chords = Run(Bar(0), {40, 40});
    auto* tie = New<CScTie>(ScKind::kTie);
    ASSERT_TRUE(tie->Connect(chords[1]->GetFirstNoteHead(), chords[0]->GetFirstNoteHead(), true));
    EXPECT_EQ(tie->GetStartNoteHead(), chords[0]->GetFirstNoteHead());
    tie->SetEndOffset(tie->GetEndOffset().x(), 77);
    EXPECT_EQ(tie->GetEndPoint().y(), tie->GetStartPoint().y());
    EXPECT_EQ(tie->GetStartVector().y(), tie->GetEndVector().y());
}

TEST_P(CurveTest, ThreeTiedHeadsShareTheSides)
{
    // Low heads: stems up, the automatic side is below.
    CScStem* first = AddChord(Bar(0), 0, 3, {30, 32, 34});
    CScStem* second = AddChord(Bar(0), score.GetNoteTicks(3, 0), 3, {30, 32, 34});
    second->SetBasePosX(200);
    ASSERT_EQ(first->GetAutoStemType(), 1);
    QVector<CScTie*> ties;
    for (int i = 0; i < 3; ++i) {
        ties.append(New<CScTie>(ScKind::kTie));
        ASSERT_TRUE(ties.last()->Connect(first->GetNoteHead(i), second->GetNoteHead(i), true));
    }
    EXPECT_EQ(ties[0]->GetCurveDirection(), 1);
    EXPECT_EQ(ties[1]->GetCurveDirection(), 2);
    EXPECT_EQ(ties[2]->GetCurveDirection(), 2);
}

TEST_P(CurveTest, DeletingATieLetsTheEndBarShowTheAccidentalAgain)
{
    // F sharp tied over the bar line: the sharp of the second bar is implied by the tie.
    CScStem* first = AddChord(Bar(0), 0, 3, {});
    CScNoteHead* from = AddHead(first, 38, 66);
    CScStem* second = AddChord(Bar(1), 0, 3, {});
    CScNoteHead* to = AddHead(second, 38, 66);
    // What the bar decides without a tie.
    Bar(1)->UpdateAccidentalVisibility();
    const bool untied = to->IsShowVariety();
    if (Scan()) {
        EXPECT_TRUE(untied);
    }
    auto* tie = New<CScTie>(ScKind::kTie);
    ASSERT_TRUE(tie->Connect(from, to, true));
    EXPECT_FALSE(to->IsShowVariety());
    tie->Delete(false);
    EXPECT_EQ(to->GetTieCount(), 0);
    EXPECT_EQ(to->IsShowVariety(), untied);
}

TEST_P(CurveTest, TiesAndFermatasLetGoOfDestroyedNotes)
{
    QVector<CScStem*> chords = Run(Bar(0), {40, 40, 41});
    auto* tie = New<CScTie>(ScKind::kTie);
    ASSERT_TRUE(tie->Connect(chords[0]->GetFirstNoteHead(), chords[1]->GetFirstNoteHead(), true));
    auto* fermata = New<CScMultiFermata>(ScKind::kMultiFermata);
    ASSERT_TRUE(fermata->Connect(chords[0], chords[2]));
    delete chords[1]->GetFirstNoteHead();
    delete chords[2];
    EXPECT_EQ(tie->GetEndNoteHead(), nullptr);
    EXPECT_FALSE(tie->HasValidLinks());
    EXPECT_EQ(fermata->GetEndNote(), nullptr);
    EXPECT_EQ(tie->GetEndPoint(), CMPoint()) << "the point of a missing head is the origin";
    tie->SetDefaultPosition(1); // nothing to place, nothing read from freed memory
}

TEST_P(CurveTest, AFermataArcLiesAboveTheStaffAtOneHeight)
{
    // Whole notes low in the staff: no stem reaches above it.
    QVector<CScStem*> chords;
    for (int i = 0; i < 3; ++i)
        chords.append(AddChord(Bar(i), 0, 1, {38 + i}));
    auto* fermata = New<CScMultiFermata>(ScKind::kMultiFermata);
    ASSERT_TRUE(fermata->Connect(chords[2], chords[0]));
    EXPECT_EQ(fermata->GetStartNote(), chords[0]);
    EXPECT_EQ(fermata->GetLineKind(), 4);
    EXPECT_EQ(fermata->GetCurveDirection(), 1);
    const int size = chords[0]->GetStaffSize();
    const int top = Bar(0)->GetSuperSystemStaff()->GetStaffHeight();
    EXPECT_EQ(fermata->GetStartOffset().y(), -top - size / 2);
    EXPECT_EQ(fermata->GetStartPoint().y(), fermata->GetEndPoint().y());
    EXPECT_EQ(fermata->GetStartVector().y(), -(size * 7 / 4));
    EXPECT_LE(fermata->GetStartVector().x(), size / 2);
    fermata->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    EXPECT_EQ(fermata->GetCurveDirection(), 2);
    EXPECT_EQ(fermata->GetStartOffset().y(), size / 2)
        << "low notes: the arc below sits half a space under the staff";
}

// Both ends of the arc lie at one height on the page, half a space beyond the staff or beyond the furthest
// of its two notes; a rest at an end is measured where it stands in the staff, and its offset stays its own.
TEST_P(CurveTest, AFermataArcClearsTheHigherOfItsNotesAndARestWhereItStands)
{
    const int size = LineSpace();
    const int top = Bar(0)->GetSuperSystemStaff()->GetStaffHeight();
    const int barY = Bar(0)->GetAbsolutePos().y();
    const struct
    {
        const char* name;
        bool restFirst;
        int lastStep;
        int restY;
    } cases[] = {
        {"the last note above the staff", false, 54, 0},
        {"a rest first, low in the staff", true, 38, 0},
        {"a rest first, moved above the staff", true, 38, -6 * size},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CScBaseNote* first = nullptr;
        if (test.restFirst) {
            auto* rest = new CScRest(Bar(0));
            rest->SetTimePosition(0);
            rest->SetNoteDuration(3, 0);
            Bar(0)->AddSubObject(rest);
            if (test.restY != 0)
                rest->SetPosY(test.restY);
            first = rest;
        } else {
            first = AddChord(Bar(0), 0, 1, {38});
        }
        CScStem* last = AddChord(Bar(1), 0, 1, {test.lastStep});
        auto* fermata = New<CScMultiFermata>(ScKind::kMultiFermata);
        ASSERT_TRUE(fermata->Connect(first, last));
        const int y = fermata->GetStartPoint().y();
        EXPECT_EQ(fermata->GetEndPoint().y(), y);
        int expected = barY - top - size / 2;
        if (!test.restFirst)
            expected = std::min(expected, last->GetAbsolutePos().y() + last->GetTopPoint().y() - size / 2);
        if (test.restY != 0) {
            const CMRect restRect = first->GetBoundRect();
            expected = std::min(expected, first->GetAbsolutePos().y() + restRect.top() - size / 2);
        }
        EXPECT_EQ(y, expected);
        EXPECT_EQ(fermata->GetStartOffset().y(), y - first->GetAbsolutePos().y())
            << "the start's offset is measured from the rest itself";
        fermata->Delete(false);
        first->Delete(false);
        last->Delete(false);
    }
}

TEST_P(CurveTest, DraggingAFermataKeepsItsArcLevel)
{
    QVector<CScStem*> chords;
    for (int i = 0; i < 2; ++i)
        chords.append(AddChord(Bar(i), 0, 1, {40}));
    auto* fermata = New<CScMultiFermata>(ScKind::kMultiFermata);
    ASSERT_TRUE(fermata->Connect(chords[0], chords[1]));
    kit::Canvas canvas;
    const CMPoint end = fermata->GetEndPoint();
    const CMPoint endOffset = fermata->GetEndOffset();
    QPoint press = end;
    ASSERT_TRUE(fermata->MouseDown(canvas.DC(), &press, 0));
    ASSERT_EQ(fermata->GetHitPartID(), 2);
    QPoint to = end + CMPoint(12, -40);
    EXPECT_TRUE(fermata->MouseMove(canvas.DC(), &to, 0));
    fermata->MouseUp(canvas.DC(), &to, 0);
    EXPECT_EQ(fermata->GetEndOffset(), endOffset + CMPoint(12, 0)) << "the end moves only sideways";
    EXPECT_EQ(fermata->GetEndPoint().y(), fermata->GetStartPoint().y());
    EXPECT_EQ(fermata->GetEndVector(),
              CMPoint(-fermata->GetStartVector().x(), fermata->GetStartVector().y()));
    score.GetActionManager()->Undo();
    EXPECT_EQ(fermata->GetEndOffset(), endOffset);
}

// A tie drawn within one system stays level when its end is dragged: the start follows the end's height.
// Its start dragged moves alone.
TEST_P(CurveTest, DraggingATiesEndLevelsItsStartAndDraggingItsStartMovesOnlyTheStart)
{
    QVector<CScStem*> chords = Run(Bar(0), {40, 40});
    auto* tie = New<CScTie>(ScKind::kTie);
    ASSERT_TRUE(tie->Connect(chords[1]->GetFirstNoteHead(), chords[0]->GetFirstNoteHead(), true));
    kit::Canvas canvas;
    const CMPoint startOffset = tie->GetStartOffset();
    const CMPoint endOffset = tie->GetEndOffset();

    QPoint press = tie->GetEndPoint();
    ASSERT_TRUE(tie->MouseDown(canvas.DC(), &press, 0));
    ASSERT_EQ(tie->GetHitPartID(), 2);
    QPoint to = press + QPoint(6, 30);
    EXPECT_TRUE(tie->MouseMove(canvas.DC(), &to, 0));
    tie->MouseUp(canvas.DC(), &to, 0);
    EXPECT_EQ(tie->GetEndOffset(), endOffset + CMPoint(6, 30));
    EXPECT_EQ(tie->GetStartOffset(), CMPoint(startOffset.x(), endOffset.y() + 30)) << "the start takes the end's height";
    EXPECT_EQ(tie->GetStartPoint().y(), tie->GetEndPoint().y());

    const CMPoint levelled = tie->GetStartOffset();
    const CMPoint movedEnd = tie->GetEndOffset();
    press = tie->GetStartPoint();
    ASSERT_TRUE(tie->MouseDown(canvas.DC(), &press, 0));
    ASSERT_EQ(tie->GetHitPartID(), 1);
    to = press + QPoint(-4, -20);
    EXPECT_TRUE(tie->MouseMove(canvas.DC(), &to, 0));
    tie->MouseUp(canvas.DC(), &to, 0);
    EXPECT_EQ(tie->GetStartOffset(), levelled + CMPoint(-4, -20));
    EXPECT_EQ(tie->GetEndOffset(), movedEnd) << "the end stays where it was";
}

// A staff of six bars over three systems of two bars.
class CrossSystemTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
        BuildParts(&score, {1}, 6);
        CScPage* page = AppendPage(&score);
        for (int i = 0; i < 3; ++i)
            AppendSystem(page, 2);
        staff = AllStaves(&score).first();
        for (int i = 0; i < 6; ++i)
            staff->GetBarAt(i)->SetClefType(1);
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        StructureTest::TearDown();
    }
    CScStem* Chord(int barIndex, int step)
    {
        CScBar* bar = staff->GetBarAt(barIndex);
        auto* chord = new CScStem(bar);
        chord->SetNoteDuration(3, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        return chord;
    }
    int CurvesIn(int barIndex)
    {
        int count = 0;
        for (CScObject* o = staff->GetBarAt(barIndex)->GetFirstSubObject(); o; o = o->GetNextObject())
            count += o->IsKindOf(ScKind::kBezier) ? 1 : 0;
        return count;
    }

    CScScore score;
    CScStaff* staff = nullptr;
};

TEST_F(CrossSystemTest, ASlurOverThreeSystemsGetsOneCurveInTheMiddleSystem)
{
    CScStem* start = Chord(0, 44);
    CScStem* end = Chord(5, 44);
    auto* slur = qobject_cast<CScSlur*>(staff->GetPart()->CreateMultiNodeObject(ScKind::kSlur));
    ASSERT_TRUE(slur->Connect(start, end));
    ASSERT_TRUE(slur->IsCrossSystem());
    EXPECT_EQ(slur->AvoidCollisions(1), 0) << "a slur across a system break is not lifted";
    slur->AddMiddleSystemCurves();
    EXPECT_EQ(CurvesIn(2), 1);
    for (int bar : {0, 1, 3, 4, 5})
        EXPECT_EQ(CurvesIn(bar), 0) << "bar " << bar;
    auto* curve = qobject_cast<CScBezierMsg*>(staff->GetBarAt(2)->FindSubObject(ScKind::kBezier));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetBezPos(0), CMPoint());
    EXPECT_GT(curve->GetBezPos(3).x(), 0);
    EXPECT_EQ(curve->GetLineWidth(), staff->GetBarAt(0)->GetLineSpace() * 4 / 10);

    // Both pieces are drawn, each in its own system.
    // The systems are not laid out here and share one height; the pieces lie above the page's origin.
    kit::Canvas canvas(700, 200);
    canvas.DC()->SetWindowOrg(100, 400);
    slur->Draw(canvas.DC(), &score);
    EXPECT_GT(kit::InkCount(canvas.Finish()), 0);
}

TEST_F(CrossSystemTest, TheSlurCommandOverThreeSystemsAddsTheMiddleSystemsCurve)
{
    CScStem* start = Chord(0, 44);
    CScStem* end = Chord(5, 44);
    score.GetSelect()->AddSelectObject(start, false);
    score.GetSelect()->AddSelectObject(end, false);
    score.ToggleSlursOnSelection(0, true);
    ASSERT_EQ(start->GetSlurCount(), 1);
    EXPECT_EQ(start->GetSlur(0)->GetEndStem(), end);
    EXPECT_EQ(CurvesIn(2), 1);
}

} // namespace

namespace {

// Streams of old versions measured a broken curve's first piece's end before the closing signs of its system's
// last bar, and its second piece's start from the bar line; read, the pieces stand where they were drawn.
TEST_F(CrossSystemTest, OldStreamsMoveThePiecesOfCurvesBrokenBySystemEnds)
{
    score.GetHeadSpacing()->SetSpaceBeforeNoteInFirstBar(8);
    staff->GetBarAt(1)->SetEndBarLineKind(4);
    CScSystem* first = staff->GetBarAt(1)->GetSuperSystemStaff()->GetSystem();
    const int tail = first->GetBarTailWidth(first->GetBarCount() - 1);
    ASSERT_GT(tail, 0);
    const int lineSpace = staff->GetBarAt(1)->GetSuperSystemStaff()->GetStaffHeightPt();
    struct Case
    {
        int version;
        int endShift;
        int startShift;
    };
    const Case cases[] = {{769, tail, 2 * lineSpace}, {774, 0, 2 * lineSpace}, {775, 0, 0}, {1047, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CScStem* from = Chord(1, 44);
        CScStem* to = Chord(2, 44);
        auto* slur = qobject_cast<CScSlur*>(staff->GetPart()->CreateMultiNodeObject(ScKind::kSlur));
        ASSERT_TRUE(slur->Connect(from, to));
        auto* tie = qobject_cast<CScTie*>(staff->GetPart()->CreateMultiNodeObject(ScKind::kTie));
        ASSERT_TRUE(tie->Connect(from->GetFirstNoteHead(), to->GetFirstNoteHead(), false));
        // A curve inside one system keeps its offsets whatever the version.
        CScStem* near = Chord(0, 46);
        auto* inside = qobject_cast<CScSlur*>(staff->GetPart()->CreateMultiNodeObject(ScKind::kSlur));
        ASSERT_TRUE(inside->Connect(near, from));
        for (CScBaseTieSlur* curve : {static_cast<CScBaseTieSlur*>(slur), static_cast<CScBaseTieSlur*>(tie),
                                      static_cast<CScBaseTieSlur*>(inside)}) {
            curve->SetVirEndOffset(10, 7);
            curve->SetVirStartOffset(20, 9);
        }
        staff->GetPart()->ApplyPostLoadFixups(c.version);
        for (CScBaseTieSlur* curve : {static_cast<CScBaseTieSlur*>(slur), static_cast<CScBaseTieSlur*>(tie)}) {
            EXPECT_EQ(curve->GetVirEndOffset(), CMPoint(10 + c.endShift, 7));
            EXPECT_EQ(curve->GetVirStartOffset(), CMPoint(20 + c.startShift, 9));
        }
        EXPECT_EQ(inside->GetVirEndOffset(), CMPoint(10, 7));
        EXPECT_EQ(inside->GetVirStartOffset(), CMPoint(20, 9));
        for (CScObject* curve : {static_cast<CScObject*>(slur), static_cast<CScObject*>(tie),
                                 static_cast<CScObject*>(inside)})
            curve->Delete(false);
    }
}

} // namespace
