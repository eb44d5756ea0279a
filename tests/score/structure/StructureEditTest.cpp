/*
 * Edits a small score through its staves, bars, pages and systems and checks the structure left
 * behind. Every test builds its own score with the fixture's helpers, so no state passes from one
 * to the next. The undo tests wrap the edit between StartAction and EndAction, then compare object
 * pointers and old values after Undo. The others call the edits directly and check the numbering,
 * neighbours, connection markers and staff types that have to follow.
 */
#include "StructureFixture.h"

#include "score/barattributes/CScStaffLineKind.h"
#include "score/core/CScActionManager.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScIdManager.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>

namespace {

using StructureEditTest = StructureTest;

TEST_F(StructureEditTest, BarInsertedIntoAStaffIsTakenOutByUndo)
{
    CScScore score;
    BuildParts(&score, {1}, 3);
    CScStaff* staff = AllStaves(&score).first();
    const QVector<CScBar*> before = {staff->GetBarAt(0), staff->GetBarAt(1), staff->GetBarAt(2)};
    // Set before the action starts, so it is no part of what Undo takes back, and the inserted bar
    // has a clef to take over from its left neighbour.
    before[0]->SetClefType(2);
    CScActionManager* manager = score.GetActionManager();

    manager->StartAction(CMString("Insert bar"), true);
    // The new bar lands at index 1 and the old bar 1 moves to index 2.
    staff->InsertBars(1, 1, true);
    manager->EndAction();
    ASSERT_EQ(staff->GetBarCount(), 4);
    CScBar* inserted = staff->GetBarAt(1);
    EXPECT_EQ(inserted->GetClefType(), 2); // from the bar before it
    EXPECT_EQ(staff->GetBarAt(2), before[1]);

    // The bars are compared by pointer: Undo has to leave the same three objects in their old
    // order, not equal copies.
    manager->Undo();
    ASSERT_EQ(staff->GetBarCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(staff->GetBarAt(i), before[i]);
    // Only the address of the bar is looked up here; -1 means the staff's list no longer holds it.
    EXPECT_EQ(staff->GetBarList()->GetSubObjectIndex(inserted), -1);

    // Redo has to bring back the very same bar, so the object must live on while it is undone; a
    // newly made bar would fail the pointer check.
    manager->Redo();
    ASSERT_EQ(staff->GetBarCount(), 4);
    EXPECT_EQ(staff->GetBarAt(1), inserted);
    EXPECT_EQ(staff->GetBarAt(3), before[2]);
}

TEST_F(StructureEditTest, DeletedBarsComeBackByUndoAndFinalBarLineMovesWithAddedBars)
{
    CScScore score;
    BuildParts(&score, {1}, 4);
    CScStaff* staff = AllStaves(&score).first();
    CScBar* second = staff->GetBarAt(1);
    CScActionManager* manager = score.GetActionManager();

    manager->StartAction(CMString("Delete bars"), true);
    // The four bars shrink to two, and the bar that stood at index 1 has to come back as the same
    // object.
    staff->DeleteBars(1, 2);
    manager->EndAction();
    EXPECT_EQ(staff->GetBarCount(), 2);
    manager->Undo();
    ASSERT_EQ(staff->GetBarCount(), 4);
    EXPECT_EQ(staff->GetBarAt(1), second);

    // End kind 4 sits on the last bar, index 3. Two bars are added behind it, so the kind has to
    // move on to index 5, while bar 3 falls back to 1, the kind a bar has when none was set.
    staff->GetBarAt(3)->SetEndBarLineKind(4);
    staff->AddBars(2);
    EXPECT_EQ(staff->GetBarAt(3)->GetEndBarLineKind(), 1);
    EXPECT_EQ(staff->GetBarAt(5)->GetEndBarLineKind(), 4);
}

TEST_F(StructureEditTest, SystemStaffAddedAndRemovedIsRestoredByUndo)
{
    CScScore score;
    BuildParts(&score, {1, 1}, 2);
    CScPage* page = AppendPage(&score);
    CScSystem* system = AppendSystem(page, 2);
    const QVector<CScStaff*> staves = AllStaves(&score);
    ASSERT_EQ(system->GetSystemStaffCount(), 2);
    CScSystemStaff* lower = system->GetSystemStaffAt(1);
    // Kept from before the insertion: the new staff pushes the lower one down, and Undo has to
    // take back that move as well as the list entry.
    const int lowerY = lower->GetPosY();
    CScActionManager* manager = score.GetActionManager();

    // Inserting above the lower staff shows the new one there and pushes the lower one down.
    manager->StartAction(CMString("Add staff"), true);
    // staves[0] is already shown at index 0, so the same staff is now shown twice in the system.
    CScSystemStaff* added = system->InsertSystemStaff(1, staves[0], true);
    manager->EndAction();
    ASSERT_EQ(system->GetSystemStaffCount(), 3);
    EXPECT_EQ(system->GetSystemStaffAt(1), added);
    EXPECT_GT(lower->GetPosY(), lowerY);
    EXPECT_EQ(added->GetStaffNo(), 1); // the part's ID

    manager->Undo();
    ASSERT_EQ(system->GetSystemStaffCount(), 2);
    EXPECT_EQ(system->GetSystemStaffAt(1), lower);
    EXPECT_EQ(lower->GetPosY(), lowerY);

    manager->StartAction(CMString("Remove staff"), true);
    // The removal is asked for by staff, not by system staff; the entry showing staves[1] is the
    // one held in lower, which Undo must put back itself.
    system->RemoveSystemStaff(staves[1]);
    manager->EndAction();
    EXPECT_EQ(system->GetSystemStaffCount(), 1);
    EXPECT_EQ(system->FindSystemStaff(staves[1]), nullptr);
    manager->Undo();
    ASSERT_EQ(system->GetSystemStaffCount(), 2);
    EXPECT_EQ(system->FindSystemStaff(staves[1]), lower);
}

TEST_F(StructureEditTest, RecordedSettersUndoToTheirOldValues)
{
    CScScore score;
    BuildParts(&score, {1}, 1);
    CScStaff* staff = AllStaves(&score).first();
    CScPage* page = AppendPage(&score);
    CScSystem* system = AppendSystem(page, 1);
    CScBar* bar = staff->GetBarAt(0);
    CScActionManager* manager = score.GetActionManager();

    // Seven setters on four different objects go into one action, so a single Undo has to bring
    // back all the old values.
    manager->StartAction(CMString("Settings"), true);
    staff->SetStaffConnection(2, CScStaff::kConnectSingle);
    staff->SetStaffValue61(60);
    bar->SetKeySignMode(2);
    bar->SetEndBarLineKind(5);
    page->SetLeftMargin(200);
    page->SetUserEmptyPage(true);
    system->SetAboveSpaceDeltaY(77);
    manager->EndAction();
    manager->Undo();

    EXPECT_EQ(staff->GetStaffConnection(2), 0);
    EXPECT_EQ(staff->GetStaffValue61(), 100);
    EXPECT_EQ(bar->GetKeySignMode(), 0);
    EXPECT_EQ(bar->GetEndBarLineKind(), 1);
    EXPECT_EQ(page->GetLeftMargin(), CScPage::kDefaultMargin);
    EXPECT_FALSE(page->IsUserEmptyPage());
    EXPECT_EQ(system->GetAboveSpaceDeltaY(), -1);
}

TEST_F(StructureEditTest, BarCountsRenumberTheFollowingSystemsAcrossPages)
{
    CScScore score;
    BuildParts(&score, {1}, 12);
    CScPage* first = AppendPage(&score);
    CScSystem* a = AppendSystem(first, 4);
    // An ossia system stands between the two systems in the page's list; the numbering and the
    // neighbour checks below have to pass over it.
    auto* ossia = new CScOssiaSystem(first);
    first->AddSubObject(ossia);
    CScSystem* b = AppendSystem(first, 4);
    CScPage* second = AppendPage(&score);
    CScSystem* c = AppendSystem(second, 4);
    EXPECT_EQ(c->GetFirstBarNo(), 8);

    // The systems started at bars 0, 4 and 8. With three bars in the first, the next starts at 3
    // and the one on the second page at 3 + 4 = 7.
    a->SetBarCount(3, false, true);
    EXPECT_EQ(b->GetFirstBarNo(), 3);
    EXPECT_EQ(c->GetFirstBarNo(), 7);
    // Bars shown by a system know their number and system.
    CScStaff* staff = AllStaves(&score).first();
    // Bar 7 was the last bar of the middle system and is now the first of the system on the second
    // page, so its index there is 0 and its page is the second one.
    EXPECT_EQ(staff->GetBarAt(7)->GetBarNo(), 7);
    EXPECT_EQ(staff->GetBarAt(7)->GetBarIndexInSystem(), 0);
    EXPECT_EQ(staff->GetBarAt(7)->GetSuperObjectOfKind(ScKind::kPage), second);
    // The count is limited to the columns left.
    c->SetBarCount(50, true, false);
    // Twelve bars less the seven before this system leave 5, whatever larger count is asked for.
    EXPECT_EQ(c->GetBarCount(), 5);

    EXPECT_EQ(a->GetNextSystem(), b);
    EXPECT_EQ(b->GetNextSystem(), c);
    EXPECT_EQ(c->GetPrevSystem(), b);
    EXPECT_EQ(ossia->GetNextSystem(), nullptr);
    // Counted from 0 across pages; with the ossia counted it would be 3.
    EXPECT_EQ(c->GetSystemNoInScore(), 2);
    EXPECT_EQ(b->GetNextFlowSystem(), c);
    // A page the user keeps empty takes no flowing music, so the flow ends at the system before
    // it.
    second->SetUserEmptyPage(true);
    EXPECT_EQ(b->GetNextFlowSystem(), nullptr);
}

TEST_F(StructureEditTest, MovingASystemStaffUpKeepsTheGapBelow)
{
    CScScore score;
    BuildParts(&score, {1, 1, 1}, 1);
    CScPage* page = AppendPage(&score);
    CScSystem* system = AppendSystem(page, 1);
    const QVector<CScStaff*> staves = AllStaves(&score);
    system->GetSystemStaffAt(0)->SetPosY(0);
    system->GetSystemStaffAt(1)->SetPosY(100);
    system->GetSystemStaffAt(2)->SetPosY(300);

    // The moved staff had 300 - 100 = 200 below it. It goes to the top at 0 and keeps that
    // distance, so the staff it passed lands at 200 instead of 100.
    system->MoveSystemStaffUp(staves[1]);
    EXPECT_EQ(system->GetSystemStaffAt(0)->GetStaff(), staves[1]);
    EXPECT_EQ(system->GetSystemStaffAt(0)->GetPosY(), 0);
    EXPECT_EQ(system->GetSystemStaffAt(1)->GetPosY(), 200);
    // Without a visible staff below the two exchange their places.
    system->MoveSystemStaffDown(staves[1]);
    // The move down has restored the first order, so staves[2] is the lowest here and has nothing
    // below it to keep a distance to.
    system->MoveSystemStaffUp(staves[2]);
    EXPECT_EQ(system->GetSystemStaffAt(1)->GetStaff(), staves[2]);
}

TEST_F(StructureEditTest, StaffNumbersAndNeighboursRunAcrossParts)
{
    CScScore score;
    BuildParts(&score, {2, 1}, 2);
    const QVector<CScStaff*> staves = AllStaves(&score);
    EXPECT_EQ(staves[2]->GetStaffNo(), 2);
    EXPECT_EQ(staves[2]->GetStaffIndexInPart(), 0);
    EXPECT_EQ(staves[1]->GetNextStaff(), staves[2]);
    EXPECT_EQ(staves[2]->GetPrevStaff(), staves[1]);
    EXPECT_EQ(staves[2]->GetNextStaff(), nullptr);
    EXPECT_EQ(staves[1]->GetBarAt(1)->GetBarInNextStaff(), staves[2]->GetBarAt(1));
    // staves[1] is the last staff of its part: the search within the part ends there, though the
    // score goes on with staves[2].
    EXPECT_EQ(staves[1]->GetBarAt(1)->GetBarInNextStaffOfPart(), nullptr);
    EXPECT_EQ(staves[0]->GetBarAt(1)->GetBarInNextStaffOfPart(), staves[1]->GetBarAt(1));
    EXPECT_TRUE(staves[0]->IsGuideMsgShow());
    EXPECT_FALSE(staves[1]->IsGuideMsgShow());
}

TEST_F(StructureEditTest, ConnectionsAreDetachedAndRepairedAroundAStaff)
{
    CScScore score;
    BuildParts(&score, {3}, 1);
    const QVector<CScStaff*> staves = AllStaves(&score);
    // Reads one connection index down the three staves. In the markers 1 opens a group, 2 passes
    // through it, 3 closes it, 4 is a group of one staff and 0 is none.
    auto markers = [&](int index) {
        return QVector<int>{staves[0]->GetStaffConnection(index), staves[1]->GetStaffConnection(index),
                            staves[2]->GetStaffConnection(index)};
    };
    // A bracket over all three, a brace over the first two.
    staves[0]->SetStaffConnection(1, 1);
    staves[1]->SetStaffConnection(1, 2);
    staves[2]->SetStaffConnection(1, 3);
    staves[0]->SetStaffConnection(2, 1);
    staves[1]->SetStaffConnection(2, 3);

    // With the top staff out, the bracket 1, 2, 3 has to open on the second staff, giving 0, 1, 3.
    // The brace 1, 3 has only its closing staff left, which becomes a single group, 4.
    staves[0]->DetachConnections();
    EXPECT_EQ(markers(1), (QVector<int>{0, 1, 3}));
    EXPECT_EQ(markers(2), (QVector<int>{0, 4, 0}));

    // A pass marker whose partners are gone becomes a single group.
    staves[2]->SetStaffConnection(1, 0);
    staves[1]->SetStaffConnection(1, 2);
    staves[1]->RepairConnections();
    EXPECT_EQ(staves[1]->GetStaffConnection(1), 4);
    // Out-of-range markers and indexes change nothing.
    staves[1]->SetStaffConnection(1, 9);
    staves[1]->SetStaffConnection(7, 1);
    EXPECT_EQ(staves[1]->GetStaffConnection(1), 4);
    EXPECT_EQ(staves[1]->GetStaffConnection(7), 0);
}

TEST_F(StructureEditTest, StaffTypeChangesFollowTheAllowedPairs)
{
    struct Case
    {
        unsigned char from, to;
        bool allowed;
    };
    // In these pairs type 4 is exchanged with type 0 alone, and a change to the same type is
    // refused.
    const Case cases[] = {{0, 0, false}, {0, 4, true},  {4, 1, false}, {4, 5, false}, {4, 0, true},
                          {5, 4, false}, {3, 4, false}, {1, 5, true},  {7, 6, true}};
    CScScore score;
    BuildParts(&score, {1}, 2);
    CScStaff* staff = AllStaves(&score).first();
    for (const Case& c : cases) {
        staff->SetStaffType(c.from, false);
        // The casts make the message show numbers; an unsigned char would be streamed as a
        // character.
        EXPECT_EQ(staff->CanChangeStaffType(c.to), c.allowed) << int(c.from) << "->" << int(c.to);
    }
    // The last case left the staff at type 7, so it is set back to 0 before the real change.
    staff->SetStaffType(0, false);
    staff->ChangeStaffType(CScStaff::kTypeDrum1, true);
    EXPECT_TRUE(staff->IsDrumStaff());
    EXPECT_EQ(staff->GetStaffChannelNo(), CScStaff::kDrumChannel);
    // Looked up in the second bar, since the new clef has to reach further than the first one.
    EXPECT_EQ(staff->GetBarAt(1)->GetClefType(), 13);
    staff->ChangeStaffType(CScStaff::kTypeNormal, true);
    EXPECT_EQ(staff->GetStaffChannelNo(), 0);
    EXPECT_EQ(staff->GetBarAt(1)->GetClefType(), 1);
}

// A staff that changes its type draws the lines of the new one in every bar: a one-line kit chosen for a
// five-line staff kept its five lines. Changes of the lines inside a bar go with the old type.
TEST_F(StructureEditTest, AStaffTypeChangeGivesEveryBarTheLinesOfTheNewType)
{
    struct Case
    {
        unsigned char type, lineKind;
    };
    // The staff goes from each type straight to the next. Only the step from the first to the
    // second keeps the line kind, 2; at every later step a bar left with its old lines would fail.
    const Case cases[] = {{CScStaff::kTypeDrum2, 2}, {CScStaff::kTypeDrumMap, 2}, {CScStaff::kTypeDrum1, 6},
                          {CScStaff::kTypeRhythm, 1}, {CScStaff::kTypeTablature, 7}, {CScStaff::kTypeNormal, 6},
                          {CScStaff::kTypeNumber, 0}};
    CScScore score;
    BuildParts(&score, {1}, 3);
    CScStaff* staff = AllStaves(&score).first();
    auto* change = new CScStaffLineKind(staff->GetBarAt(1));
    // Kind 3 is the result of no case, so it cannot be mistaken for the lines of a new type.
    change->SetStaffLineKind(3);
    staff->GetBarAt(1)->AddSubObject(change);
    for (const Case& c : cases) {
        staff->ChangeStaffType(c.type, true);
        for (int b = 0; b < staff->GetBarCount(); ++b)
            EXPECT_EQ(staff->GetBarAt(b)->GetStaffLineKind(), c.lineKind) << int(c.type) << " bar " << b;
        EXPECT_EQ(staff->GetBarAt(1)->FindSubObject(ScKind::kStaffLineKind), nullptr) << int(c.type);
    }
}

TEST_F(StructureEditTest, IdRegisterNumbersSystemsAndSurvivesItsRecord)
{
    CScScore score;
    BuildParts(&score, {1, 1}, 4);
    CScPage* page = AppendPage(&score);
    CScSystem* a = AppendSystem(page, 2);
    CScSystem* b = AppendSystem(page, 2);
    // Raises the highest number in the first system to 7 before the register is filled, so its
    // next ID is 8, while the other system goes on from 3.
    a->GetSystemStaffAt(1)->SetStaffNo(7);

    CScIdManager ids;
    ids.Register(score.GetPartList());
    EXPECT_TRUE(ids.IsRegistered());
    EXPECT_EQ(ids.GetNextPartID(), 3);
    EXPECT_EQ(ids.GetNextSystemStaffID(a), 8);
    EXPECT_EQ(ids.AssignSystemStaffID(b->GetSystemStaffAt(0)), 3);
    // Asking again for the same system staff hands out a new number: each call uses one up.
    EXPECT_EQ(ids.AssignSystemStaffID(b->GetSystemStaffAt(0)), 4);
    EXPECT_EQ(ids.AssignSystemStaffID(nullptr), -1);

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ids.Write(&out, nullptr));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    qint32 kind = 0;
    qint32 length = 0;
    // Kind and length stand before the record and are read here, since Read is given the length
    // and takes up the stream after them.
    ASSERT_TRUE(ScStreamReadValue<qint32>(&in, &kind));
    ASSERT_TRUE(ScStreamReadValue<qint32>(&in, &length));
    EXPECT_EQ(kind, CScIdManager::kKind);
    CScIdManager copy;
    ASSERT_TRUE(copy.Read(&in, length, score.GetPartList()));
    EXPECT_EQ(copy.GetNextPartID(), 3);
    EXPECT_EQ(copy.GetNextSystemStaffID(a), 8);
    // 3 and 4 were handed out before writing, so the copy has to go on with 5 and not start again
    // at 3.
    EXPECT_EQ(copy.GetNextSystemStaffID(b), 5);
}

} // namespace
