/*
 * Tests the base class of score objects, from plain values and copying up to placement and undo.
 * Position, line space and anchoring depend on the bar, column, staff and page around an object,
 * so ScoreTree builds a small score with round numbers for those tests. Setting a position there
 * stores a time or staff step plus a remainder, and reading it works the position out again. The
 * recording fixture at the end makes edits inside an action process and checks what reaches the
 * score's history.
 */
#include "score/core/CScObject.h"

#include "ScoreCoreFixture.h"
#include "foundation/core/Colors.h"
#include "foundation/io/CMMemBuffer.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/effects/CScDynamicEffect.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "foundation/services/ApplicationMode.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QPointer>
#include <memory>

namespace {


// A score with one page and one system whose system staff shows one bar of one column. The column's note
// area runs from x 100 to x 1060 over 1920 ticks, with slices at 0 (x 0) and 480 (x 200).
class ScoreTree
{
public:
    ScoreTree()
    {
        // Three separate trees are built: the page with its system and staff, the list with the
        // bar, and the column. They name the score as super object or refer to one another, but
        // the score does not hold them as sub-objects.
        page = new CScPage(&score);
        system = new CScSystem(page);
        page->AddSubObject(system);
        systemStaff = new CScSystemStaff(system);
        system->AddSubObject(systemStaff);
        staffBars = new CScObjectList(&score);
        bar = new CScBar(staffBars);
        staffBars->AddSubObject(bar);
        column = new CScGuideBar(&score);
        column->SetNoteStart(100);
        column->SetViewWidth(1100);
        // The note area ends at 1100 - 40 = 1060 and starts at 100, so it is 960 wide. The ideal
        // width below is the same, which makes the scale 1 and lets slice positions be added to
        // 100 directly.
        column->SetWidthPreview(40);
        column->SetIdealNoteViewWidth(960); // slices are stored at the shown scale
        column->SetBarDuration(1920);
        AddSlice(0, 0);
        AddSlice(480, 200);
        // The bar is a child of staffBars, so the column and the staff are tied to it by these
        // links alone; the staff needs its link back to find its first bar.
        bar->SetGuideBar(column);
        bar->SetSystemStaff(systemStaff);
        systemStaff->SetFirstBar(bar);
    }
    ~ScoreTree()
    {
        // The trees are deleted in the destructor body because members are destroyed after it, so
        // the score still exists while its objects go.
        delete page;
        delete staffBars;
        delete column;
    }

    void AddSlice(int time, int x)
    {
        auto* slice = new CScTimeSlice(column);
        slice->SetTimePosition(time);
        // The x is relative to the start of the note area: 200 stands for x 300 in the bar.
        slice->SetPosX(x);
        column->AddSubObject(slice);
    }

    CScScore score;
    CScPage* page;
    CScSystem* system;
    CScSystemStaff* systemStaff;
    CScObjectList* staffBars;
    CScBar* bar;
    CScGuideBar* column;
};

using CScObjectTest = ScoreCoreTest;

TEST_F(CScObjectTest, NewObjectHasTheDefaults)
{
    CScObject object;
    // The one bit set in a new object is the visible flag.
    EXPECT_EQ(object.GetFlag(), 1u);
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(object.GetColor(), gColorBlack);
    EXPECT_EQ(object.GetOffsetPoint(), CMPoint(0, 0));
    EXPECT_EQ(object.GetTimePosition(), 0);
    EXPECT_EQ(object.GetHitPartID(), -1);
    EXPECT_EQ(object.GetObjectID(), 0);
    EXPECT_EQ(object.GetEffect(), nullptr);
    EXPECT_TRUE(object.GetCachedRect().IsRectNull());
    EXPECT_EQ(object.GetScore(), nullptr);
    EXPECT_EQ(object.GetActionManager(), nullptr);
    EXPECT_EQ(object.GetSelect(), nullptr);
    // Without a bar or score to ask, the line space falls back to 24.
    EXPECT_EQ(object.GetLineSpace(), 24);
}

TEST_F(CScObjectTest, FlagsKeepTheWholeWordAndOneBitSettersChangeOneBit)
{
    CScObject object;
    object.SetFlags(0x1F, true);
    EXPECT_EQ(object.GetFlag(), 0x1Fu);
    object.SetVisible(false);
    object.SetDeleted(false);
    // Visible is bit 0x01 and deleted is bit 0x10, so 0x1F without these two leaves 0x0E.
    EXPECT_EQ(object.GetFlag(), 0x0Eu);
    object.SetSelected(false);
    object.SetEditStarted(false);
    object.SetNoUndoable(false);
    EXPECT_EQ(object.GetFlag(), 0u);
}

TEST_F(CScObjectTest, SetPropertyWritesEachBasePropertyWithItsOwnType)
{
    CScObject object;
    CScObject other;
    // SetProperty takes an untyped pointer and cannot check what is behind it, so each variable
    // must have exactly the type that its property reads.
    const int x = 12, y = -7, time = 960;
    const short offset = 5, step = -3, stepOffset = 2;
    const unsigned short id = 7, maxId = 9;
    const unsigned int flags = 0;
    const unsigned char bracket = 3;
    const CMColorRef red(255, 0, 0);
    // A link is passed as the address of a pointer variable, so SetProperty reads the pointer
    // stored there.
    CScObject* link = &other;
    object.SetProperty(CScObject::kPropPosX, &x);
    object.SetProperty(CScObject::kPropPosY, &y);
    object.SetProperty(CScObject::kPropTimePosition, &time);
    object.SetProperty(CScObject::kPropTimeSliceOffsetX, &offset);
    object.SetProperty(CScObject::kPropStaffStep, &step);
    object.SetProperty(CScObject::kPropStaffStepOffsetY, &stepOffset);
    object.SetProperty(CScObject::kPropObjectID, &id);
    object.SetProperty(CScObject::kPropMaxSubObjectID, &maxId);
    object.SetProperty(CScObject::kPropFlags, &flags);
    object.SetProperty(CScObject::kPropBracketKind, &bracket);
    object.SetProperty(CScObject::kPropColor, &red);
    object.SetProperty(CScObject::kPropNextObject, &link);
    object.SetProperty(20, &x); // a free id changes nothing

    EXPECT_EQ(object.GetBasePosX(), 12);
    EXPECT_EQ(object.GetBasePosY(), -7);
    EXPECT_EQ(object.GetTimePosition(), 960);
    EXPECT_EQ(object.GetTimeSliceOffsetX(), 5);
    EXPECT_EQ(object.GetStaffStep(), -3);
    EXPECT_EQ(object.GetStaffStepOffsetY(), 2);
    EXPECT_EQ(object.GetObjectID(), 7);
    EXPECT_EQ(object.GetMaxSubObjectID(), 9);
    EXPECT_FALSE(object.IsVisible());
    EXPECT_EQ(object.GetBracketKind(), 3);
    EXPECT_EQ(object.GetColor(), red);
    EXPECT_EQ(object.GetNextObject(), &other);
}

TEST_F(CScObjectTest, EffectIsOwnedAndRecreatedFromItsBytes)
{
    auto* effect = new CScDynamicEffect;
    effect->SetVelocity(90);
    QPointer<CScObject> guard;
    {
        CScObject object;
        // The object now owns the effect, so the test does not delete it.
        object.SetEffect(effect);
        object.SetEffect(effect); // the same effect again changes nothing
        EXPECT_EQ(object.GetEffect(), effect);

        CMMemBuffer bytes;
        CScDynamicEffect loud;
        loud.SetVelocity(120);
        WriteEffectToBuffer(&loud, &bytes);
        // Unlike the other properties, an effect is handed over as written bytes. A new effect is
        // built from them and replaces the old one, so the pointer effect must not be used after
        // this.
        object.SetProperty(CScObject::kPropEffect, &bytes);
        auto* recreated = dynamic_cast<CScDynamicEffect*>(object.GetEffect());
        ASSERT_NE(recreated, nullptr);
        EXPECT_EQ(recreated->GetVelocity(), 120);

        CMMemBuffer empty;
        // An empty buffer stands for having no effect, so the current one is removed.
        object.SetProperty(CScObject::kPropEffect, &empty);
        EXPECT_EQ(object.GetEffect(), nullptr);
    }
}

TEST_F(CScObjectTest, CopyBaseDataTakesValuesButNoLinksOrSessionState)
{
    CScObjectList owner;
    auto* source = new CScObject(&owner);
    owner.AddSubObject(source);
    source->SetObjectKind(MakeKindCode("TEST"));
    source->SetColor(CMColorRef(0, 0, 255), false);
    source->SetOffsetPoint(30, 40);
    source->SetTimePosition(240);
    // Two session bits, selected and no-undoable, are mixed with visible and 0x100; the copy must
    // drop the first two and keep the others.
    source->SetFlags(CScObject::kFlagVisible | CScObject::kFlagSelected | CScObject::kFlagNoUndoable | 0x100,
                     false);
    source->SetObjectID(4);
    auto* effect = new CScDynamicEffect;
    effect->SetVelocity(70);
    source->SetEffect(effect);

    CScObject copy;
    copy.CopyBaseData(source);
    EXPECT_EQ(copy.GetObjectKind(), MakeKindCode("TEST"));
    EXPECT_EQ(copy.GetColor(), CMColorRef(0, 0, 255));
    EXPECT_EQ(copy.GetOffsetPoint(), CMPoint(30, 40));
    EXPECT_EQ(copy.GetTimePosition(), 240);
    EXPECT_EQ(copy.GetFlag(), CScObject::kFlagVisible | 0x100u);
    EXPECT_EQ(copy.GetSuperObject(), nullptr);
    // Copies keep their own ids while the except-object-id setting is on (its start-up state).
    EXPECT_EQ(copy.GetObjectID(), 0);
    auto* copiedEffect = dynamic_cast<CScDynamicEffect*>(copy.GetEffect());
    ASSERT_NE(copiedEffect, nullptr);
    // The effect must be a copy, because each object owns its effect and a shared one would be
    // deleted twice.
    EXPECT_NE(copiedEffect, effect);
    EXPECT_EQ(copiedEffect->GetVelocity(), 70);

    // The setting is static and applies to copies made from now on, so the same source now passes
    // on its id 4.
    CScObjectIDManager::SetExceptObjectIDSetting(false);
    CScObject idCopy;
    idCopy.CopyFrom(source);
    EXPECT_EQ(idCopy.GetObjectID(), 4);
    EXPECT_EQ(idCopy.GetFlag(), CScObject::kFlagVisible | 0x100u);
}

TEST_F(CScObjectTest, CloneMakesAnUnlinkedCopyOfTheSameClass)
{
    CScObjectList owner;
    CScBar bar(nullptr);
    bar.SetColor(CMColorRef(1, 2, 3), false);
    // Clone sets the super link but leaves adding the object to the caller. The owner's list stays
    // empty, so the unique_ptr can own the clone.
    std::unique_ptr<CScObject> clone(bar.Clone(&owner));
    ASSERT_NE(qobject_cast<CScBar*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetSuperObject(), &owner);
    EXPECT_TRUE(owner.IsEmpty());
}

TEST_F(CScObjectTest, DeleteUnlinksOnceAndDestroysWithoutHistory)
{
    CScObjectList owner;
    QPointer<CScObject> first = new CScObject(&owner);
    QPointer<CScObject> second = new CScObject(&owner);
    owner.AddSubObject(first);
    owner.AddSubObject(second);
    // No action process is open, so there is no history to keep the object and it is destroyed at
    // once. The second object then has to become the head, with no link back.
    first->Delete(false);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(owner.GetFirstSubObject(), second.data());
    EXPECT_EQ(owner.GetSubObjectCount(), 1);
    EXPECT_EQ(second->GetPrevObject(), nullptr);
}

TEST_F(CScObjectTest, DestroyingTheCurrentEditObjectClearsIt)
{
    auto* object = new CScObject;
    CScObject::SetCurrentEditObject(object);
    EXPECT_EQ(CScObject::GetCurrentEditObject(), object);
    // The current edit object is a static pointer, which the destructor has to clear or it would
    // dangle.
    delete object;
    EXPECT_EQ(CScObject::GetCurrentEditObject(), nullptr);
}

TEST_F(CScObjectTest, ObjectInABarTakesItsXFromTheColumnUnlessInScanMode)
{
    ScoreTree tree;
    auto* mark = new CScObject(tree.bar);
    tree.bar->AddSubObject(mark);
    // This x is stored but must not be used while the column can answer: the result is 300 for
    // time 480 plus the offset 12.
    mark->SetBasePosX(5000);
    mark->SetTimePosition(480);
    mark->SetTimeSliceOffsetX(12);
    EXPECT_EQ(tree.column->GetPosXAtTime(480, 0), 300);
    EXPECT_EQ(mark->GetPosX(), 312);

    // The mode is shared by the whole process, so it is reset right after the check.
    ApplicationMode::Set(ApplicationMode::kScan);
    EXPECT_EQ(mark->GetPosX(), 5000);
    ApplicationMode::Reset();

    // Outside a bar the stored x is the answer.
    CScObject loose;
    loose.SetBasePosX(77);
    loose.SetTimePosition(480);
    EXPECT_EQ(loose.GetPosX(), 77);
}

TEST_F(CScObjectTest, SetPosXDerivesTheMusicalAnchorFromTheColumn)
{
    ScoreTree tree;
    auto* mark = new CScObject(tree.bar);
    tree.bar->AddSubObject(mark);
    // Within one and a half note heads of the slice at x 300: snapped, the rest kept as offset.
    mark->SetPosX(320);
    EXPECT_EQ(mark->GetTimePosition(), 480);
    EXPECT_EQ(mark->GetTimeSliceOffsetX(), 20);
    EXPECT_EQ(mark->GetPosX(), 320);

    // Chords and rests take the interpolated time without an offset.
    auto* rest = new CScRest(tree.bar);
    tree.bar->AddSubObject(rest);
    rest->SetPosX(320);
    // From the slice at x 300 to the end of the note area at 1060 there are 760 units for the
    // remaining 1440 ticks. The 20 units past the slice give 37 whole ticks, so the time is 517.
    EXPECT_EQ(rest->GetTimePosition(), 480 + 20 * 1440 / 760);
    EXPECT_EQ(rest->GetTimeSliceOffsetX(), 0);

    // A time slice keeps its plain x.
    auto* slice = new CScTimeSlice(tree.column);
    tree.column->AddSubObject(slice);
    slice->SetTimePosition(960);
    // The time set before must survive: a slice defines the relation between time and x, so it
    // cannot take its time from it.
    slice->SetPosX(400);
    EXPECT_EQ(slice->GetTimePosition(), 960);
}

TEST_F(CScObjectTest, SetPosYSplitsIntoStaffStepAndRemainder)
{
    ScoreTree tree;
    auto* mark = new CScObject(tree.bar);
    tree.bar->AddSubObject(mark);
    struct Case
    {
        int y;
        short step;
        short offset;
    };
    // One step is half a line space, here 12. The division rounds towards zero and the remainder
    // keeps the sign of y: -30 is -2 steps and -6, not -3 steps and 6.
    const Case cases[] = {{-7, 0, -7}, {30, 2, 6}, {-30, -2, -6}, {24, 2, 0}};
    for (const Case& c : cases) {
        mark->SetPosY(c.y);
        EXPECT_EQ(mark->GetStaffStep(), c.step) << c.y;
        EXPECT_EQ(mark->GetStaffStepOffsetY(), c.offset) << c.y;
        EXPECT_EQ(mark->GetPosY(), c.y) << c.y;
    }
}

TEST_F(CScObjectTest, LineSpaceBelowTwoKeepsTheWholeYAsRemainder)
{
    ScoreTree tree;
    // A staff size of 0 gives a staff space of 0 dots.
    tree.score.GetHeadSize()->SetStaffSize(0);
    ASSERT_LT(tree.score.GetHeadSize()->GetStaffHeightPt(), 2);
    auto* mark = new CScObject(tree.bar);
    tree.bar->AddSubObject(mark);
    // Half of a line space below 2 is 0 in whole numbers, which would be a division by zero. The
    // step therefore stays 0 and the remainder takes the full 17.
    mark->SetPosY(17);
    EXPECT_EQ(mark->GetStaffStep(), 0);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), 17);
    EXPECT_EQ(mark->GetPosY(), 17);
}

TEST_F(CScObjectTest, NoteHeadsPlaceByTheirSystemStaffAndStoreNoOffset)
{
    ScoreTree tree;
    auto* chord = new CScStem(tree.bar);
    tree.bar->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    chord->AddSubObject(head);
    // 30 is two steps of 12 and 6 left over. A note head drops the 6, so it reads back as 24 and
    // sits exactly on a step.
    head->SetPosY(30);
    EXPECT_EQ(head->GetStaffStep(), 2);
    EXPECT_EQ(head->GetStaffStepOffsetY(), 0);
    EXPECT_EQ(head->GetPosY(), 24);
}

TEST_F(CScObjectTest, LineSpaceAndAnchoringFollowTheBar)
{
    ScoreTree tree;
    // Staff size 11 at 96 dpi: ten dots per staff space, 30 model units.
    tree.score.GetHeadSize()->SetViewportResolution(96);
    tree.score.GetHeadSize()->SetStaffSize(11);
    ASSERT_EQ(tree.score.GetHeadSize()->GetStaffHeightPt(), 30);
    auto* mark = new CScObject(tree.bar);
    tree.bar->AddSubObject(mark);
    EXPECT_EQ(mark->GetLineSpace(), 30);
    EXPECT_TRUE(mark->IsBarAnchored());
    EXPECT_FALSE(mark->IsPageAnchored());

    // The holder bar of page-anchored objects: first bar of the page's auxiliary system.
    auto* auxiliary = new CScOssiaSystem(tree.page);
    // The auxiliary system is handed to the page through its own setter and is not added to the
    // page's sub-objects.
    tree.page->SetAuxiSystem(auxiliary);
    auto* auxStaff = new CScSystemStaff(auxiliary);
    auxiliary->AddSubObject(auxStaff);
    auto* holderBars = new CScObjectList(&tree.score);
    auto* holder = new CScBar(holderBars);
    holderBars->AddSubObject(holder);
    holder->SetSystemStaff(auxStaff);
    // The holder is an ordinary bar apart from this flag and its place in the auxiliary system.
    holder->SetFlag(CScBar::kFlagAuxiliaryBar, true, false);
    auxStaff->SetFirstBar(holder);
    auto* pageText = new CScObject(holder);
    holder->AddSubObject(pageText);
    EXPECT_TRUE(pageText->IsPageAnchored());
    EXPECT_FALSE(pageText->IsBarAnchored());
    // The text follows the score's 30, although the auxiliary staff that holds its bar reports 24.
    EXPECT_EQ(pageText->GetLineSpace(), 30);
    EXPECT_EQ(auxStaff->GetStaffHeightPt(), 24);

    auto* onPage = new CScObject(tree.page);
    tree.page->AddSubObject(onPage);
    // A direct child of the page counts as page-anchored as well, without any holder bar.
    EXPECT_TRUE(onPage->IsPageAnchored());
    // This list is not one of the trees that ScoreTree deletes, so it is deleted here, while the
    // staff and score it refers to still exist.
    delete holderBars;
}

TEST_F(CScObjectTest, VoiceTestsFollowVoiceMaps)
{
    ScoreTree tree;
    auto* chord = new CScStem(tree.bar);
    tree.bar->AddSubObject(chord);
    chord->SetVoice(1);
    chord->SetVoiceMapState(2, 0); // also voice 2
    auto* head = new CScNoteHead(chord);
    chord->AddSubObject(head);
    CScObject plain;

    // An object without a voice is accepted for a given voice, but the last check shows that it
    // does not count as being in the current voice.
    EXPECT_TRUE(plain.IsInVoice(3));
    // Voice 0 matches although the chord is in voices 1 and 2, so it does not select a particular
    // voice.
    EXPECT_TRUE(chord->IsInVoice(0));
    EXPECT_TRUE(chord->IsInVoice(2));
    EXPECT_FALSE(chord->IsInVoice(3));
    // The head was given no voice itself; it answers with the voices of the chord that holds it.
    EXPECT_TRUE(head->IsInVoice(2));
    EXPECT_FALSE(head->IsInVoice(4));

    tree.score.GetHeadVoice()->SetCurrentVoice(3);
    EXPECT_FALSE(chord->IsInCurrentVoice());
    tree.score.GetHeadVoice()->SetCurrentVoice(2);
    EXPECT_TRUE(head->IsInCurrentVoice());
    EXPECT_FALSE(plain.IsInCurrentVoice());
}

TEST_F(CScObjectTest, SiblingWalksStopAtOtherTimes)
{
    CScObjectList owner;
    auto add = [&](int kind, int time) {
        auto* object = new CScObject(&owner);
        object->SetObjectKind(kind);
        object->SetTimePosition(time);
        owner.AddSubObject(object);
        return object;
    };
    const int kA = MakeKindCode("AAAA");
    const int kB = MakeKindCode("BBBB");
    // The order of these calls is the order of the siblings: one object at 0, three at 480 and one
    // at 960.
    CScObject* early = add(kA, 0);
    CScObject* sameA = add(kA, 480);
    CScObject* middle = add(kB, 480);
    CScObject* sameB = add(kB, 480);
    CScObject* late = add(kA, 960);

    EXPECT_EQ(middle->FindPrevObjectAtSameTime(kA), sameA);
    // The walk starts after the object itself, so middle finds the next object of its own kind and
    // not itself.
    EXPECT_EQ(middle->FindNextObjectAtSameTime(kB), sameB);
    EXPECT_EQ(middle->FindNextObjectAtSameTime(kA), nullptr); // the next "AAAA" lies later
    EXPECT_EQ(sameA->FindPrevObjectAtSameTime(kA), nullptr);
    // This search looks at the kind alone and crosses times: from 960 it skips two objects of the
    // other kind and ends at 480.
    EXPECT_EQ(late->GetPrevObjectOfKind(kA), sameA);
    EXPECT_EQ(early->GetNextObjectOfKind(kB), middle);
    EXPECT_EQ(late->GetIndexInSuper(), 4);
    CScObject stray;
    // An object without a super object has no position, which -1 tells apart from position 0.
    EXPECT_EQ(stray.GetIndexInSuper(), -1);
}

// Inside a transaction of a score: what the base records and what it leaves out.
class CScObjectRecordingTest : public ScoreCoreTest
{
protected:
    void SetUp() override
    {
        ScoreCoreTest::SetUp();
        CScActionProcess::Reset();
    }
    void TearDown() override
    {
        CScActionProcess::Reset();
        ScoreCoreTest::TearDown();
    }
    void Start()
    {
        CMString name("Edit");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Test"), &score, &name, true));
    }
    // Closes the process opened by Start; the edits made between the two calls form one step for
    // undo.
    void End() { CScActionProcess::EndProcess(false, nullptr, nullptr, true); }

    CScScore score;
};

TEST_F(CScObjectRecordingTest, SessionBitsAndUnchangedEffectsAreNotRecorded)
{
    CScObjectList list(&score);
    auto* object = new CScObject(&list);
    list.AddSubObject(object);
    auto* effect = new CScDynamicEffect;
    // The effect is set before the process starts, so setting the same one again below is no
    // change.
    object->SetEffect(effect);
    Start();
    object->SetFlags(
        static_cast<int>(object->GetFlag() | CScObject::kFlagSelected | CScObject::kFlagEditStarted), true);
    object->SetEffect(effect);
    // The flags did change, but just in session bits, which take effect without being recorded.
    EXPECT_EQ(score.GetActionManager()->GetLastAction(), nullptr);
    EXPECT_TRUE(object->IsSelected());
    End();
    // A process in which nothing was recorded leaves no entry behind, so the user would not meet
    // an empty undo step.
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), 0);
}

TEST_F(CScObjectRecordingTest, OneUndoRestoresValuesAndBringsBackTheSameDeletedObject)
{
    auto* list = new CScObjectList(&score);
    QPointer<CScObject> recoloured = new CScObject(list);
    QPointer<CScObject> moved = new CScObject(list);
    QPointer<CScObject> deleted = new CScObject(list);
    // The objects are added before Start, so the undo below restores a list of three and not an
    // empty one.
    list->AddSubObject(recoloured);
    list->AddSubObject(moved);
    list->AddSubObject(deleted);
    auto* effect = new CScDynamicEffect;
    effect->SetVelocity(30);

    Start();
    recoloured->SetColor(CMColorRef(0, 128, 0), true);
    recoloured->SetEffect(effect);
    moved->SetOffsetPoint(40, 50);
    // Inside a process Delete unlinks the object and marks it as deleted but does not destroy it,
    // since the history needs it for undo.
    deleted->Delete(false);
    deleted->Delete(false); // already deleted: nothing more
    End();
    EXPECT_FALSE(deleted.isNull());
    EXPECT_EQ(list->GetSubObjectCount(), 2);

    score.GetActionManager()->Undo();
    EXPECT_EQ(recoloured->GetColor(), gColorBlack);
    EXPECT_EQ(recoloured->GetEffect(), nullptr);
    EXPECT_EQ(moved->GetOffsetPoint(), CMPoint(0, 0));
    // This is an ASSERT because the next line follows the pointer.
    ASSERT_FALSE(deleted.isNull());
    EXPECT_FALSE(deleted->IsDeleted());
    EXPECT_EQ(list->GetSubObjectCount(), 3);
    // The object comes back at its old place at the tail, and it is the same object, so pointers
    // to it are valid again.
    EXPECT_EQ(list->GetLastSubObject(), deleted.data());

    score.GetActionManager()->Redo();
    EXPECT_EQ(recoloured->GetColor(), CMColorRef(0, 128, 0));
    // The effect is compared by its velocity and not with the pointer effect, because a restored
    // effect is rebuilt from its bytes and may be a different object.
    auto* redone = dynamic_cast<CScDynamicEffect*>(recoloured->GetEffect());
    ASSERT_NE(redone, nullptr);
    EXPECT_EQ(redone->GetVelocity(), 30);
    EXPECT_EQ(moved->GetOffsetPoint(), CMPoint(40, 50));
    EXPECT_EQ(list->GetSubObjectCount(), 2);
    // The score is the list's super object but does not hold it, so the test deletes the list
    // itself.
    delete list;
}

} // namespace
