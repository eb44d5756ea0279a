/*
 * Tests the doubly linked list of sub-objects that containers in a score are built on. Make
 * creates objects named by their x, and Chain turns a list into those numbers while checking its
 * links and cached values, so a test can state its result as a row of numbers. The first fixture
 * works without an action process, where edits act at once and deleted objects are destroyed. The
 * transaction fixture near the end opens a process, in which a bar hands out ids and removed
 * objects live on for undo and redo.
 */
#include "score/core/CScObjectList.h"
#include "kit/HeadlessHost.h"

#include "ScoreCoreFixture.h"
#include "foundation/core/Colors.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"

#include <QPointer>
#include <QVector>

namespace {

using CScObjectListTest = ScoreCoreTest;

// Objects named by their x, so a chain reads as a list of numbers.
CScObject* Make(CScObjectList* list, int name)
{
    // The constructor sets the super link but does not add the object to the list; the caller
    // still has to link it in.
    auto* object = new CScObject(list);
    object->SetBasePosX(name);
    return object;
}

// The chain read forwards, checked against the backward links, the super links and the cached tail and count.
QVector<int> Chain(CScObjectList& list)
{
    QVector<int> names;
    CScObject* prev = nullptr;
    for (CScObject* sub = list.GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        EXPECT_EQ(sub->GetPrevObject(), prev);
        EXPECT_EQ(sub->GetSuperObject(), &list);
        names.append(sub->GetBasePosX());
        prev = sub;
    }
    // For an empty list prev is still null here, so the tail must be null and the count 0.
    EXPECT_EQ(list.GetLastSubObject(), prev);
    EXPECT_EQ(list.GetSubObjectCount(), names.size());
    return names;
}

TEST_F(CScObjectListTest, AddMakesTheFirstObjectBothHeadAndTail)
{
    CScObjectList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetObjectKind(), ScKind::kObjectList);
    CScObject* only = Make(&list, 1);
    list.AddSubObject(only);
    EXPECT_EQ(list.GetFirstSubObject(), only);
    EXPECT_EQ(list.GetLastSubObject(), only);
    EXPECT_EQ(list.GetSubObjectCount(), 1);
    // An index past the end or below zero gives null; it is not moved to the nearest object.
    EXPECT_EQ(list.GetSubObjectAt(1), nullptr);
    EXPECT_EQ(list.GetSubObjectAt(-1), nullptr);
}

TEST_F(CScObjectListTest, InsertionsPlaceObjectsWhereAsked)
{
    CScObjectList list;
    list.AddSubObject(Make(&list, 2));
    list.InsertSubObjectAt(0, Make(&list, 1));
    list.InsertSubObjectAt(2, Make(&list, 4)); // the count appends
    // Index 2 now names object 4, so 3 goes in front of it and {1, 2, 4} becomes {1, 2, 3, 4}.
    list.InsertSubObjectAt(2, Make(&list, 3));
    list.InsertSubObjectAt(99, Make(&list, 5)); // beyond the count appends too
    EXPECT_EQ(Chain(list), QVector<int>({1, 2, 3, 4, 5}));

    // Without an anchor both calls insert at the head: first 0 goes in front of 1, then -1 in
    // front of 0.
    list.InsertSubObjectAfter(nullptr, Make(&list, 0));
    list.InsertSubObjectBefore(nullptr, Make(&list, -1));
    list.InsertSubObjectAfter(list.GetLastSubObject(), Make(&list, 6));
    // With -1 and 0 in front, position 3 holds object 2, so 10 lands between 1 and 2.
    list.InsertSubObjectBefore(list.GetSubObjectAt(3), Make(&list, 10));
    EXPECT_EQ(Chain(list), QVector<int>({-1, 0, 1, 10, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.GetSubObjectIndex(list.GetLastSubObject()), 8);
}

TEST_F(CScObjectListTest, RunsOfLinkedObjectsAreInsertedWhole)
{
    // Links the objects to one another in both directions but not to the list, and returns the
    // head. The chain calls get no tail or count, so the list has to work these out from the run
    // itself.
    auto makeRun = [](CScObjectList* list, int from, int count) {
        CScObject* head = nullptr;
        CScObject* prev = nullptr;
        for (int i = 0; i < count; ++i) {
            CScObject* object = Make(list, from + i);
            if (prev) {
                prev->SetNextObject(object);
                object->SetPrevObject(prev);
            } else {
                head = object;
            }
            prev = object;
        }
        return head;
    };
    CScObjectList list;
    list.AddSubObjectChain(makeRun(&list, 10, 2));
    list.AddSubObjectChain(makeRun(&list, 40, 2));
    // Position 2 lies between the two runs already there: {10, 11, 40, 41} becomes {10, 11, 20,
    // 21, 40, 41}. Position 3 is then object 21, which is why 30 follows it.
    list.InsertSubObjectChainAt(2, makeRun(&list, 20, 2));
    list.InsertSubObjectChainAfter(list.GetSubObjectAt(3), makeRun(&list, 30, 1));
    list.InsertSubObjectChainBefore(list.GetFirstSubObject(), makeRun(&list, 0, 2));
    list.InsertSubObjectChainAt(99, makeRun(&list, 50, 1));
    EXPECT_EQ(Chain(list), QVector<int>({0, 1, 10, 11, 20, 21, 30, 40, 41, 50}));
}

TEST_F(CScObjectListTest, RemoveUnlinksButKeepsTheSuperLink)
{
    CScObjectList list;
    for (int i = 1; i <= 4; ++i)
        list.AddSubObject(Make(&list, i));
    CScObject* head = list.GetFirstSubObject();
    // With false the object survives the removal and belongs to the caller, who deletes it below.
    list.RemoveSubObject(head, false);
    EXPECT_EQ(Chain(list), QVector<int>({2, 3, 4}));
    EXPECT_EQ(head->GetPrevObject(), nullptr);
    EXPECT_EQ(head->GetNextObject(), nullptr);
    EXPECT_EQ(head->GetSuperObject(), &list);
    delete head;

    // Position 2 of {2, 3, 4} is object 4; the next call names a position that does not exist and
    // changes nothing.
    list.RemoveSubObjectAt(2, true);
    list.RemoveSubObjectAt(7, true); // nothing there
    EXPECT_EQ(Chain(list), QVector<int>({2, 3}));

    // An object that is not in this list is still deleted when asked.
    CScObjectList other;
    // A QPointer turns null when its object is destroyed, so the test can see the deletion without
    // touching freed memory.
    QPointer<CScObject> stray = Make(&other, 9);
    other.AddSubObject(stray);
    // The call goes to a list that does not hold the object. Its destruction must still unlink it
    // from the list that does, or other would keep a dangling head.
    list.RemoveSubObject(stray, true);
    EXPECT_TRUE(stray.isNull());
    EXPECT_TRUE(other.IsEmpty());
}

TEST_F(CScObjectListTest, SwapKeepsAWellFormedChain)
{
    struct Case
    {
        int a;
        int b;
        QVector<int> expected;
    };
    // Neighbours need their own cases because their links point at each other: exchanging the
    // links blindly would make an object its own neighbour. Cases that touch an end also test the
    // head and the cached tail.
    const Case cases[] = {
        {0, 1, {1, 0, 2, 3, 4}}, // neighbours, including the head
        {1, 0, {1, 0, 2, 3, 4}}, // the same neighbours named the other way round
        {0, 4, {4, 1, 2, 3, 0}}, // head and tail
        {1, 3, {0, 3, 2, 1, 4}}, // distant
        {3, 4, {0, 1, 2, 4, 3}}, // neighbours at the tail
    };
    for (const Case& c : cases) {
        CScObjectList list;
        for (int i = 0; i < 5; ++i)
            list.AddSubObject(Make(&list, i));
        // Each case starts from a new {0, 1, 2, 3, 4}, so the positions in the table are also the
        // names of the objects.
        list.SwapSubObjects(list.GetSubObjectAt(c.a), list.GetSubObjectAt(c.b));
        EXPECT_EQ(Chain(list), c.expected) << c.a << " " << c.b;
    }
}

TEST_F(CScObjectListTest, CacheFollowsLinksChangedBehindTheListsBack)
{
    CScObjectList list;
    for (int i = 0; i < 3; ++i)
        list.AddSubObject(Make(&list, i));
    // An undo writes links back through SetProperty, not through the list.
    CScObject* last = list.GetLastSubObject();
    CScObject* middle = list.GetSubObjectAt(1);
    CScObject* none = nullptr;
    // Cutting the link after middle leaves two reachable objects, so a count or tail remembered
    // from before would be wrong. The local variable last keeps the cut-off object at hand for
    // relinking.
    middle->SetProperty(CScObject::kPropNextObject, &none);
    EXPECT_EQ(list.GetSubObjectCount(), 2);
    EXPECT_EQ(list.GetLastSubObject(), middle);
    middle->SetProperty(CScObject::kPropNextObject, &last);
    EXPECT_EQ(list.GetSubObjectCount(), 3);
    EXPECT_EQ(list.GetLastSubObject(), last);

    CScObject* first = list.GetFirstSubObject();
    CScObject* second = first->GetNextObject();
    // Moving the head skips the first object without touching the back link of the second. Chain
    // would fail on that link, so just the count is checked until the head is restored.
    list.SetProperty(CScObject::kPropFirstSubObject, &second);
    EXPECT_EQ(list.GetSubObjectCount(), 2);
    list.SetProperty(CScObject::kPropFirstSubObject, &first);
    EXPECT_EQ(Chain(list), QVector<int>({0, 1, 2}));
}

TEST_F(CScObjectListTest, LookupsByKindAndTime)
{
    CScObjectList list;
    const int kA = MakeKindCode("AAAA");
    const int kB = MakeKindCode("BBBB");
    const int kinds[] = {kA, kB, kA, kB, kA};
    for (int i = 0; i < 5; ++i) {
        CScObject* object = Make(&list, i);
        object->SetObjectKind(kinds[i]);
        // Times run -240, 0, 240, 480, 720, so a negative time has to be found like the others.
        object->SetTimePosition(i * 240 - 240);
        list.AddSubObject(object);
    }
    EXPECT_EQ(list.FindSubObject(kB)->GetBasePosX(), 1);
    EXPECT_EQ(list.FindLastSubObject(kB)->GetBasePosX(), 3);
    // Kind kA sits at positions 0, 2 and 4, and index 2 counts among these alone, giving the
    // object named 4.
    EXPECT_EQ(list.GetSubObjectOfKindAt(2, kA)->GetBasePosX(), 4);
    EXPECT_EQ(list.GetSubObjectOfKindAt(3, kA), nullptr);
    EXPECT_EQ(list.GetSubObjectOfKindAt(-1, kA), nullptr);
    // Object 3 is the second of kind kB, so its index within the kind is 1.
    EXPECT_EQ(list.GetSubObjectIndexOfKind(list.GetSubObjectAt(3)), 1);
    EXPECT_EQ(list.FindSubObjectAtTime(-240)->GetBasePosX(), 0);
    EXPECT_EQ(list.FindSubObjectAtTime(480)->GetBasePosX(), 3);
    // Time 100 lies between the objects at 0 and 240; the lookup wants an exact match and does not
    // round.
    EXPECT_EQ(list.FindSubObjectAtTime(100), nullptr);
    EXPECT_EQ(list.FindSubObject(MakeKindCode("CCCC")), nullptr);
}

TEST_F(CScObjectListTest, RenumberGivesSubObjectsTheirPositions)
{
    CScObjectList list;
    for (int i = 0; i < 3; ++i)
        list.AddSubObject(Make(&list, i));
    // Sub-objects are numbered from 1 because 0 means that an object has no id. The highest id, 3,
    // is stored in the list as well.
    list.RenumberObjectID(5, false);
    EXPECT_EQ(list.GetObjectID(), 5);
    EXPECT_EQ(list.GetMaxSubObjectID(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetSubObjectAt(i)->GetObjectID(), i + 1);
    // With true the ids are cleared, and the 5 passed as the list's own id is ignored.
    list.RenumberObjectID(5, true);
    EXPECT_EQ(list.GetObjectID(), 0);
    EXPECT_EQ(list.GetMaxSubObjectID(), 0);
    EXPECT_EQ(list.GetSubObjectAt(2)->GetObjectID(), 0);
}

TEST_F(CScObjectListTest, DuplicateIdsAreFoundOnlyInMirroredLists)
{
    CScBar bar(nullptr);
    auto addLinked = [&bar](short id) {
        auto* chord = new CScObject(&bar);
        // The object is a plain CScObject; its kind, not its class, makes it count as mirrored.
        chord->SetObjectKind(ScKind::kStem);
        // No action process is open, so the bar keeps ids set by hand. Inside a process it would
        // assign them itself, as the transaction test shows.
        chord->SetObjectID(id);
        bar.AddSubObject(chord);
        return chord;
    };
    CScObject* first = addLinked(1);
    addLinked(2);
    EXPECT_FALSE(bar.HasDuplicateObjectIDs());
    CScObject* third = addLinked(1);
    EXPECT_TRUE(bar.HasDuplicateObjectIDs());
    third->SetObjectID(3);
    first->SetObjectID(0);
    // The ids are now 0, 2 and 3, with no two alike, yet the single 0 is enough for the answer to
    // be true.
    EXPECT_TRUE(bar.HasDuplicateObjectIDs()); // a mirrored object without an id
    first->SetObjectID(1);
    EXPECT_FALSE(bar.HasDuplicateObjectIDs());

    // A page is not mirrored, whatever its contents.
    CScObjectList unlinked;
    unlinked.SetObjectKind(ScKind::kPage);
    for (int i = 0; i < 2; ++i) {
        CScObject* object = Make(&unlinked, i);
        object->SetObjectID(4);
        unlinked.AddSubObject(object);
    }
    EXPECT_FALSE(unlinked.HasDuplicateObjectIDs());
}

TEST_F(CScObjectListTest, DeleteTakesTheWholeSubtreeOutOfItsOwner)
{
    CScObjectList owner;
    auto* list = new CScObjectList(&owner);
    owner.AddSubObject(list);
    QPointer<CScObject> inner = Make(list, 1);
    list->AddSubObject(inner);
    QPointer<CScObjectList> guard = list;
    // Delete takes the list out of its owner before it is gone and destroys the objects inside it
    // too. The raw pointer list must not be used after this line.
    list->Delete(false);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(inner.isNull());
    EXPECT_TRUE(owner.IsEmpty());
}

TEST_F(CScObjectListTest, CopySubObjectsReplacesTheChainWithCopies)
{
    CScObjectList source;
    for (int i = 0; i < 3; ++i)
        source.AddSubObject(Make(&source, i + 10));
    auto* innerList = new CScObjectList(&source);
    innerList->AddSubObject(Make(innerList, 99));
    source.AddSubObject(innerList);

    CScObjectList copy;
    copy.AddSubObject(Make(&copy, 1));
    copy.CopySubObjects(&source);
    // The old object 1 is gone, and the trailing 0 is the copied inner list, whose x was never
    // set.
    EXPECT_EQ(Chain(copy), QVector<int>({10, 11, 12, 0}));
    auto* copiedInner = qobject_cast<CScObjectList*>(copy.GetLastSubObject());
    ASSERT_NE(copiedInner, nullptr);
    // The copy is deep: the inner list must be a new object with its own sub-objects, or two
    // owners would delete the same one.
    ASSERT_NE(copiedInner, innerList);
    EXPECT_EQ(Chain(*copiedInner), QVector<int>({99}));

    CScObjectList undoableCopy;
    undoableCopy.AddSubObject(Make(&undoableCopy, 7));
    undoableCopy.CopyFrom(&source);
    EXPECT_EQ(Chain(undoableCopy), QVector<int>({10, 11, 12, 0}));
}

class ShowHidden : public HeadlessScPreferenceStates
{
public:
    bool GetState_HidenObjectVisible() const override { return true; }
};

// Records the colour it is drawn in.
class ColourProbe : public CScObject
{
public:
    using CScObject::CScObject;
    // The colour has to be noted during the call, since the list changes it just for the time of
    // drawing.
    void Draw(CMDC*, CScScore*) override { drawnColours.append(GetColor()); }
    QVector<CMColorRef> drawnColours;
};

TEST_F(CScObjectListTest, HiddenSubObjectsAreDrawnGreyOnlyWhileHiddenObjectsAreShown)
{
    CScObjectList list;
    auto* probe = new ColourProbe(&list);
    probe->SetColor(CMColorRef(0, 0, 255), false);
    probe->SetVisible(false);
    list.AddSubObject(probe);

    list.Draw(nullptr, nullptr);
    EXPECT_TRUE(probe->drawnColours.isEmpty());

    ShowHidden show;
    // The registered object is a local variable, so the registration must not outlive this test.
    ScPreferenceStates::Register(&show);
    list.Draw(nullptr, nullptr);
    // The headless states are put back before the ASSERT, because a failing ASSERT leaves the test
    // at once and would skip this step.
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
    ASSERT_EQ(probe->drawnColours.size(), 1);
    EXPECT_EQ(probe->drawnColours[0], gColorHidden);
    // After drawing, the probe has its own blue again; the grey was never meant to stay.
    EXPECT_EQ(probe->GetColor(), CMColorRef(0, 0, 255));
}

// Takes every press; remembers the order in which it was asked.
class PressProbe : public CScObject
{
public:
    PressProbe(CScObject* super, QVector<int>* log, int name) : CScObject(super), m_log(log), m_name(name) {}
    // Returning true claims the press, which ends the search, so a single name is logged for each
    // call.
    bool MouseDown(CMDC*, QPoint*, int) override
    {
        m_log->append(m_name);
        return true;
    }
    bool MouseMove(CMDC*, QPoint*, int) override
    {
        m_log->append(m_name);
        return true;
    }

private:
    QVector<int>* m_log;
    int m_name;
};

TEST_F(CScObjectListTest, PressesReachTheTopmostSubObjectFirstAndMovesTheFirst)
{
    CScObjectList list;
    QVector<int> log;
    list.AddSubObject(new PressProbe(&list, &log, 1));
    list.AddSubObject(new PressProbe(&list, &log, 2));
    QPoint point(5, 5);
    EXPECT_TRUE(list.MouseDown(nullptr, &point, 0));
    EXPECT_TRUE(list.MouseMove(nullptr, &point, 0));
    // The press went to the object added last, which is drawn on top, and the move to the one
    // added first.
    EXPECT_EQ(log, QVector<int>({2, 1}));
}

} // namespace

namespace {

class CScObjectListTransactionTest : public ScoreCoreTest
{
protected:
    void SetUp() override
    {
        ScoreCoreTest::SetUp();
        // Process state is static, so it is reset on both sides of a test; a process left open by
        // a failed check then cannot reach the next one.
        CScActionProcess::Reset();
    }
    void TearDown() override
    {
        CScActionProcess::Reset();
        ScoreCoreTest::TearDown();
    }
};

TEST_F(CScObjectListTransactionTest, BarGivesNewMirroredSubObjectsTheNextIds)
{
    CScScore score;
    // The score is the bar's super object, yet the bar is not added to it, so the test deletes the
    // bar itself.
    auto* bar = new CScBar(&score);
    bar->SetMaxSubObjectID(4);
    CMString name("Add");
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Test"), &score, &name, true));
    auto* chord = new CScObject(bar);
    chord->SetObjectKind(ScKind::kStem);
    bar->AddSubObject(chord);
    auto* rest = new CScObject(bar);
    rest->SetObjectKind(ScKind::kRest);
    bar->InsertSubObjectAt(0, rest);
    auto* page = new CScObject(bar);
    page->SetObjectKind(ScKind::kPage);
    page->SetObjectID(9);
    bar->AddSubObject(page);
    // Ids go on from the stored maximum of 4 in the order of the calls, not by position: the rest
    // stands at the head but was added second and gets 6.
    EXPECT_EQ(chord->GetObjectID(), 5);
    EXPECT_EQ(rest->GetObjectID(), 6);
    EXPECT_EQ(page->GetObjectID(), 0); // not mirrored in part scores
    // The page took no number, so the maximum stops at 6 after three insertions.
    EXPECT_EQ(bar->GetMaxSubObjectID(), 6);
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    delete bar;
}

TEST_F(CScObjectListTransactionTest, UndoRestoresTheChainAfterSwapsAndRemovals)
{
    CScScore score;
    auto* list = new CScObjectList(&score);
    for (int i = 0; i < 5; ++i)
        list->AddSubObject(Make(list, i));
    CMString name("Reorder");
    // The list is filled before the process starts, so undo goes back to five objects and not to
    // an empty list.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Test"), &score, &name, true));
    // The first swap turns {0, 1, 2, 3, 4} into {3, 1, 2, 0, 4}, and the second, at positions 1
    // and 2, into {3, 2, 1, 0, 4}. Object 4 is then removed and 7 appended.
    list->SwapSubObjects(list->GetSubObjectAt(0), list->GetSubObjectAt(3));
    list->SwapSubObjects(list->GetSubObjectAt(1), list->GetSubObjectAt(2));
    QPointer<CScObject> removed = list->GetLastSubObject();
    list->RemoveSubObject(removed, true);
    list->AddSubObject(Make(list, 7));
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    EXPECT_EQ(Chain(*list), QVector<int>({3, 2, 1, 0, 7}));
    // The removed object is kept by the undo record, not destroyed.
    EXPECT_FALSE(removed.isNull());

    // One undo takes back both swaps, the removal and the insertion, since they were made in the
    // same process.
    score.GetActionManager()->Undo();
    EXPECT_EQ(Chain(*list), QVector<int>({0, 1, 2, 3, 4}));
    score.GetActionManager()->Redo();
    EXPECT_EQ(Chain(*list), QVector<int>({3, 2, 1, 0, 7}));
    delete list;
}

} // namespace
