// A mark standing free in a bar of the full score (a dynamic away from the notes, a comment), dragged with
// the mouse into another bar: the part score that shows the staff moves its own copy there in the same undo
// step, and the other part is left alone.
#include "foundation/draw/CMDC.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <functional>
#include <memory>

namespace {

// The live objects of a kind in a bar.
QList<CScObject*> LiveIn(CScBar* bar, int kind)
{
    // A null bar gives an empty list. Objects marked deleted are passed over, so a count taken
    // after a drag or an undo holds what stands in the bar now.
    QList<CScObject*> found;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(kind) && !sub->IsDeleted())
            found.append(sub);
    }
    return found;
}

// One kind of mark to drag. The kind must be that of the object make puts into the bar, because
// the test finds the mark and its copies by it; a mismatch ends the test at its first count.
struct FreeMarkCase
{
    const char* name;
    int kind;
    std::function<CScObject*(CScBar*)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FreeMarkCase.
void PrintTo(const FreeMarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class FreeMarkDragReplayTest : public kit::ScoreTest, public ::testing::WithParamInterface<FreeMarkCase>
{
protected:
    CScBar* Bar(CScScore* score, int staff, int bar) { return score->GetStaffAt(staff)->GetBarAt(bar); }

    // The selection's own drag of the object it holds alone, the pointer carrying the object's origin by
    // the distance, released there.
    static void DragBy(CScScore* score, CScObject* object, CMPoint distance)
    {
        // No press is sent. The edit object, the down position and the mouse state are set
        // directly, and must be in place before the first move.
        CScSelect* select = score->GetSelect();
        CScObject::SetCurrentEditObject(object);
        select->SetMouseDownPos(CMPoint(0, 0));
        select->SetMouseState(2);
        // The origin is read before anything moves, because both points are counted from it. From
        // (500, 300) by (800, 0) the pointer goes to (900, 300) and then to (1300, 300).
        const CMPoint from = GetPositionOnPages(object);
        QPoint halfway(from.x() + distance.x() / 2, from.y() + distance.y() / 2);
        QPoint end(from.x() + distance.x(), from.y() + distance.y());
        CMDC dc;
        select->MouseMove(&dc, &halfway, 0);
        select->MouseMove(&dc, &end, 0);
        select->MouseUp(&dc, &end, 0);
        // The edit object is static and so outlives this score; left set, it would point to a
        // freed object once the score is gone.
        CScObject::SetCurrentEditObject(nullptr);
    }
};

TEST_P(FreeMarkDragReplayTest, TheFlutePartMovesItsCopyIntoTheSameBarInTheSameUndoStep)
{
    const FreeMarkCase& c = GetParam();
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute", "Oboe"}, 6);
    // The mark is made before the parts, so they are created from a score that already holds it.
    CScObject* mark = c.make(Bar(main.get(), 0, 1));
    ASSERT_NE(mark, nullptr);
    CScPartScore* flute = main->CreatePartScore(0);
    CScPartScore* oboe = main->CreatePartScore(1);
    ASSERT_NE(flute, nullptr);
    ASSERT_NE(oboe, nullptr);
    // Without exactly one copy in the flute part, linked to the mark, the checks after the drag
    // would prove nothing.
    ASSERT_EQ(LiveIn(Bar(flute, 0, 1), c.kind).size(), 1);
    ASSERT_EQ(FindSameObjectInScore(flute, mark), LiveIn(Bar(flute, 0, 1), c.kind).value(0));
    // Selected as a click selects it: the parts select their copies too.
    main->GetSelect()->SelectObject(mark, 0, true);
    ASSERT_TRUE(LiveIn(Bar(flute, 0, 1), c.kind).value(0)->IsSelected());
    // Emptied here so that the count after the drag takes in the drag alone.
    main->GetActionManager()->Reset();

    CScBar* from = Bar(main.get(), 0, 1);
    CScBar* to = Bar(main.get(), 0, 3);
    // The drag is purely horizontal, so it reaches bar 3 only if both bars lie at the same height.
    ASSERT_EQ(from->GetPositionOnPages().y(), to->GetPositionOnPages().y()) << "one system";
    // With bar starts at 1000 and 2600, a mark at 1300 goes 1600 to the right and lands at 2900,
    // still 300 into its bar.
    DragBy(main.get(), mark, CMPoint(to->GetPositionOnPages().x() - from->GetPositionOnPages().x(), 0));
    ASSERT_TRUE(LiveIn(from, c.kind).isEmpty());
    ASSERT_EQ(LiveIn(to, c.kind).size(), 1);
    CScObject* moved = LiveIn(to, c.kind).value(0);

    EXPECT_TRUE(LiveIn(Bar(flute, 0, 1), c.kind).isEmpty()) << "the part's copy left its old bar";
    const QList<CScObject*> partMoved = LiveIn(Bar(flute, 0, 3), c.kind);
    ASSERT_EQ(partMoved.size(), 1);
    EXPECT_EQ(partMoved.value(0)->GetTimePosition(), moved->GetTimePosition());
    EXPECT_EQ(FindSameObjectInScore(flute, moved), partMoved.value(0));
    EXPECT_TRUE(partMoved.value(0)->IsSelected());
    for (int b = 0; b < 6; ++b)
        EXPECT_TRUE(LiveIn(Bar(oboe, 0, b), c.kind).isEmpty()) << "bar " << b;
    EXPECT_EQ(main->GetActionManager()->GetActionCount(), 1);

    // Undo is called on the full score alone and has to bring back the flute's copy as well.
    main->Undo();
    EXPECT_EQ(LiveIn(Bar(flute, 0, 1), c.kind).size(), 1);
    EXPECT_TRUE(LiveIn(Bar(flute, 0, 3), c.kind).isEmpty());
    EXPECT_EQ(LiveIn(from, c.kind).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, FreeMarkDragReplayTest,
    ::testing::Values(FreeMarkCase{"DynamicUnderTheStaff", ScKind::kDynamic,
                                   [](CScBar* bar) -> CScObject* {
                                       auto* dynamic = new CScDynamicMsg(bar);
                                       dynamic->SetDynamicKind(3);
                                       // Half the bar's width keeps the mark clear of both bar
                                       // lines. Y grows downward: with a line space of 16 the
                                       // dynamic sits at 48, the comment of the other case at
                                       // -128.
                                       dynamic->SetOffsetPoint(
                                           CMPoint(bar->GetBarRealWidth() / 2, 3 * bar->GetLineSpace()));
                                       bar->AddSubObject(dynamic);
                                       return dynamic;
                                   }},
                      FreeMarkCase{"CommentOverTheStaff", ScKind::kText,
                                   [](CScBar* bar) -> CScObject* {
                                       auto* text = new CScTextMsg(bar);
                                       text->SetKind(CScTextMsg::kMirroredKind);
                                       text->SetText(CMString("tutti"));
                                       text->SetOffsetPoint(
                                           CMPoint(bar->GetBarRealWidth() / 2, -8 * bar->GetLineSpace()));
                                       bar->AddSubObject(text);
                                       return text;
                                   }}),
    [](const ::testing::TestParamInfo<FreeMarkCase>& info) { return std::string(info.param.name); });

} // namespace
