/*
 * Exercises the staff line kind change from storage to mouse handling. A bar holds a kind of its
 * own, in force at its start, beside the change objects inside it. Deleting a change therefore has
 * to rewrite the kinds of the bars after it, until another clef or another change ends the run.
 * The tests set up both sides by hand, delete, place or drag a marker, then compare the kinds of
 * four bars, the number of changes left and the position in the undo history.
 */
#include "../notes/NotesFixture.h"

#include "kit/Bytes.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScInstrumentChangeMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>

namespace {

class CScStaffLineKindTest : public NotesTest
{
protected:
    // Adds the object alone as far as the tests rely on it: a test that needs the following bars
    // to carry the new kind sets them itself.
    CScStaffLineKind* AddChange(CScBar* bar, int time, unsigned char kind)
    {
        auto* change = new CScStaffLineKind(bar);
        change->SetTimePosition(time);
        change->SetStaffLineKind(kind);
        bar->AddSubObject(change);
        return change;
    }
    CScClefMsg* AddClef(CScBar* bar, int time, unsigned char type)
    {
        auto* clef = new CScClefMsg(bar);
        clef->SetTimePosition(time);
        clef->SetClefType(type);
        bar->AddSubObject(clef);
        return clef;
    }
    // Reads the kind at the start of bars 0 to 3, so a change at time 480 in bar 0 leaves the
    // first entry at 6.
    QVector<int> Kinds()
    {
        QVector<int> kinds;
        for (int i = 0; i < 4; ++i)
            kinds.append(Bar(i)->GetStaffLineKind());
        return kinds;
    }
    int ChangeCount(CScBar* bar)
    {
        int count = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            count += qobject_cast<CScStaffLineKind*>(sub) ? 1 : 0;
        return count;
    }
};

QByteArray Properties(CScObject* object)
{
    return kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); });
}

TEST_F(CScStaffLineKindTest, KindIsWrittenOnlyWhenNotFiveLinesAndReadsBack)
{
    // Kind 6 is the default and leaves out tag 32; kind 2 puts 32 02 at the front of the
    // properties.
    CScStaffLineKind* change = AddChange(Bar(0), 480, 6);
    EXPECT_FALSE(kit::Hex(Properties(change)).startsWith("32"));
    change->SetStaffLineKind(2);
    EXPECT_TRUE(kit::Hex(Properties(change)).startsWith("32 02"));

    StreamContextHolder context(true);
    CScObject* back = ReadObjectBytes(WriteObjectBytes(change, context.Get()), Bar(1), context.Get());
    ASSERT_NE(qobject_cast<CScStaffLineKind*>(back), nullptr);
    EXPECT_EQ(qobject_cast<CScStaffLineKind*>(back)->GetStaffLineKind(), 2);
    EXPECT_EQ(back->GetStoredTimePosition(), 480);
    delete back;
}

TEST_F(CScStaffLineKindTest, DeletingTheLastChangeOfABarGivesTheFollowingBarsTheirKindBackAndUndoRestoresIt)
{
    // The change made bars 1 to 3 one-line bars; bar 3 also carries a redundant change and another one.
    CScStaffLineKind* change = AddChange(Bar(0), 480, 2);
    for (int i = 1; i < 4; ++i)
        Bar(i)->SetStaffLineKind(2);
    AddChange(Bar(2), 0, 6);   // a change of the kind coming back: deleted as redundant, walk goes on
    AddChange(Bar(2), 960, 3); // another kind: the walk ends in this bar

    CScActionManager* manager = score.GetActionManager();
    // The deletion and all it causes in later bars must fall into one action, because a single
    // Undo has to bring everything back.
    manager->StartAction(CMString("Delete"), true);
    change->Delete(true);
    manager->EndAction();
    // The kind before the deleted change is 6, so bars 1 and 2 go from 2 to 6. In bar 2 the change
    // to 6 at time 0 has become redundant and goes, while the change to 3 at 960 stays and ends
    // the walk, so bar 3 keeps its 2.
    EXPECT_EQ(Kinds(), (QVector<int>{6, 6, 6, 2}));
    EXPECT_EQ(ChangeCount(Bar(0)), 0);
    EXPECT_EQ(ChangeCount(Bar(2)), 1);

    manager->Undo();
    EXPECT_EQ(Kinds(), (QVector<int>{6, 2, 2, 2}));
    // The same pointer is used again after Delete and Undo, so the deleted object has to stay
    // alive while the action can be undone.
    EXPECT_EQ(change->GetSuperObject(), Bar(0));
    EXPECT_EQ(change->GetStaffLineKind(), 2);
    EXPECT_EQ(ChangeCount(Bar(2)), 2);
}

TEST_F(CScStaffLineKindTest, PropagationStopsBeforeABarOfAnotherClef)
{
    CScStaffLineKind* change = AddChange(Bar(0), 480, 2);
    for (int i = 1; i < 4; ++i)
        Bar(i)->SetStaffLineKind(2);
    // The differing clef makes bar 2 the barrier: bar 1 returns to 6, while bars 2 and 3 keep 2.
    Bar(2)->SetClefType(2);
    change->Delete(true);
    EXPECT_EQ(Kinds(), (QVector<int>{6, 6, 2, 2}));
}

TEST_F(CScStaffLineKindTest, AChangeFollowedByAClefInItsBarOrEqualToTheKindBeforeItChangesNoOtherBar)
{
    CScStaffLineKind* change = AddChange(Bar(0), 480, 2);
    // The clef at 960 comes after the change at 480 and takes over from there, so the change has
    // no effect beyond this bar and deleting it leaves bars 1 to 3 alone.
    AddClef(Bar(0), 960, 1);
    for (int i = 1; i < 4; ++i)
        Bar(i)->SetStaffLineKind(2);
    change->Delete(true);
    EXPECT_EQ(Kinds(), (QVector<int>{6, 2, 2, 2}));

    // Bar 1 already starts with kind 2, so this change alters nothing and its removal has nothing
    // to pass on.
    CScStaffLineKind* same = AddChange(Bar(1), 480, 2);
    same->Delete(true);
    EXPECT_EQ(Kinds(), (QVector<int>{6, 2, 2, 2}));
}

TEST_F(CScStaffLineKindTest, KindInForceAtTimeAndX)
{
    AddChange(Bar(0), 480, 2);
    // A clef sets the line kind too: type 15 gives kind 7 from time 960, which is what the query
    // at 1200 finds.
    AddClef(Bar(0), 960, 15);
    EXPECT_EQ(Bar(0)->GetStaffLineKindAtTime(0), 6);
    EXPECT_EQ(Bar(0)->GetStaffLineKindAtTime(480), 2);
    EXPECT_EQ(Bar(0)->GetStaffLineKindAtTime(1200), 7);
    // The two lookups treat the boundary differently: by time a change counts from its own
    // position, by x it counts from one unit further right.
    const int x480 = Bar(0)->GetSuperGuideBar()->GetPosXAtTime(480, 0);
    EXPECT_EQ(Bar(0)->GetStaffLineKindAt(x480), 6) << "a change counts only left of the x";
    EXPECT_EQ(Bar(0)->GetStaffLineKindAt(x480 + 1), 2);
}

TEST_F(CScStaffLineKindTest, MarkerRectangleSpansTheStaff)
{
    CScStaffLineKind* change = AddChange(Bar(0), 0, 6);
    const int v = upper->GetStaffHeightPt(-1);
    // The box reaches one unit of v to either side, four and a half up and a half down, then grows
    // by 4 all round. With v = 10 it is (-10, -45, 10, 5) before and (-14, -49, 14, 9) after.
    CMRect expected(-v, -4 * v - v / 2, v, v / 2);
    expected.InflateRect(4, 4);
    EXPECT_EQ(change->GetBoundRect(), expected);
    // Without a bar above it there is no staff to measure, so the rectangle is null.
    auto* loose = new CScStaffLineKind(nullptr);
    EXPECT_TRUE(loose->GetBoundRect().IsRectNull());
    delete loose;
}

// The palette's change follows the pointer on the page; a click puts a copy into the bar under it, at the
// clicked x on the bottom line, and the template stays for the next click.
TEST_F(CScStaffLineKindTest, APaletteClickPlacesAChangeInTheBarUnderItAsOneStep)
{
    // The bars get kind 2 so that the palette's default 6 stands out in the checks below.
    for (int i = 0; i < 4; ++i)
        Bar(i)->SetStaffLineKind(2);
    auto* page = qobject_cast<CScPage*>(Bar(0)->GetSuperObjectOfKind(ScKind::kPage));
    ASSERT_NE(page, nullptr);
    auto* palette = new CScStaffLineKind(page);
    score.SetEditStatusObject(palette);
    CScBar* bar = Bar(2);
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    CScSystemStaff* staff = bar->GetSuperSystemStaff();
    // The click is built in page coordinates by adding up the offsets of system, staff and bar.
    // The last 40 is the x inside the bar and returns in the placed copy's offset; the half staff
    // height in y does not, as the copy sits at y 0.
    QPoint point(system->GetPosX() + staff->GetPosX() + bar->GetBasePosX() + 40,
                 system->GetPosY() + staff->GetPosY() + bar->GetBasePosY() + staff->GetStaffHeight() / 2);
    const int steps = score.GetActionManager()->GetPosition();
    EXPECT_TRUE(palette->MouseDown(nullptr, &point, 0));
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
    ASSERT_EQ(ChangeCount(bar), 1);
    CScStaffLineKind* placed = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (auto* change = qobject_cast<CScStaffLineKind*>(sub))
            placed = change;
    ASSERT_NE(placed, palette);
    EXPECT_EQ(placed->GetOffsetPoint(), CMPoint(40, 0));
    EXPECT_EQ(placed->GetStaffLineKind(), 6);
    // Asked at 41 because a change at 40 does not yet count at x 40.
    EXPECT_EQ(bar->GetStaffLineKindAt(41), 6);
    EXPECT_EQ(Kinds(), (QVector<int>{2, 2, 2, 2})) << "no other bar changes";
    EXPECT_EQ(score.GetActionManager()->GetPosition(), steps + 1);
    score.GetActionManager()->Undo();
    EXPECT_EQ(ChangeCount(bar), 0);
    // The score must let go of the palette before it is deleted, or it would keep a dangling
    // pointer.
    score.SetEditStatusObject(nullptr);
    delete palette;
}

// A marker clicked where no bar is (the view hands such a click to the palette's marker still hanging from
// the score) only tells the user where it goes: an information box, not a warning, and nothing is placed,
// for the staff line kind and for the instrument change that is placed as it is.
TEST_F(CScStaffLineKindTest, AMarkerClickedBesideEveryBarShowsAnInformationAndPlacesNothing)
{
    // Collects the messages in two lists, so the test can tell an information from a warning and
    // count them.
    class NoticeHost : public HeadlessScEditorHost
    {
    public:
        void ShowWarning(const QString& message) override { warnings << message; }
        void ShowInformation(const QString& message) override { notes << message; }
        QStringList warnings;
        QStringList notes;
    };
    struct Case
    {
        const char* name;
        std::function<CScObject*(CScObject*)> make;
    };
    const Case cases[] = {
        {"staff line kind", [](CScObject* holder) { return new CScStaffLineKind(holder); }},
        {"instrument change", [](CScObject* holder) { return new CScInstrumentChangeMsg(holder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeHost host;
        // The host is a local of this pass and is registered by address, so Reset has to run
        // before the pass ends.
        ScEditorHost::Register(&host);
        std::unique_ptr<CScObject> palette(c.make(&score));
        score.SetEditStatusObject(palette.get());
        const int steps = score.GetActionManager()->GetPosition();
        // A page answers its nearest bar for any point of it: this click meets no page.
        QPoint beside(-20000, -20000);
        EXPECT_TRUE(palette->MouseDown(nullptr, &beside, 0));
        EXPECT_EQ(host.notes.size(), 1);
        EXPECT_TRUE(host.warnings.isEmpty());
        EXPECT_EQ(score.GetActionManager()->GetPosition(), steps);
        EXPECT_EQ(palette->GetSuperObject(), &score) << "the palette's marker stays off every bar";
        score.SetEditStatusObject(nullptr);
        ScEditorHost::Reset();
    }
}

TEST_F(CScStaffLineKindTest, ASelectedChangeIsDraggedWithinItsColumnAsOneStep)
{
    CScStaffLineKind* change = AddChange(Bar(1), 0, 2);
    change->SetPosX(40);
    const int width = Bar(1)->GetSuperGuideBar()->GetViewWidth();
    // The press has to land on the marker: one line space above its origin lies inside the
    // rectangle tested above.
    QPoint grab(0, -LineSpace());
    ASSERT_TRUE(change->MouseDown(nullptr, &grab, 0));
    EXPECT_TRUE(change->IsSelected());
    // Taken after the press, so the selection itself is not counted.
    const int steps = score.GetActionManager()->GetPosition();
    // Pointers in the change's own frame: 25 units right of it, then far beyond the column's end.
    QPoint right(25, 0);
    change->MouseMove(nullptr, &right, 0);
    // The marker started at 40, and 40 + 25 gives 65; the next pointer overshoots the column and
    // is held at its width.
    EXPECT_EQ(change->GetPosX(), 65);
    QPoint far(10 * width, 0);
    change->MouseMove(nullptr, &far, 0);
    EXPECT_EQ(change->GetPosX(), width);
    QPoint none;
    change->MouseUp(nullptr, &none, 0);
    // Both moves and the release together advance the history by one step.
    EXPECT_EQ(score.GetActionManager()->GetPosition(), steps + 1);
}

} // namespace
