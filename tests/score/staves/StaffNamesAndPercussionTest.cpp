/*
 * Checks the names a score shows for its staves and the lookups in percussion and part score
 * lists. The name tests build parts and staves, record names on a staff, and read the resulting
 * text from the staff itself or from a system that shows it. The lookup tests fill a list by hand
 * and search it by value, with the weight on what comes back when several entries match or none
 * does.
 */
#include "../structure/StructureFixture.h"

#include "score/core/CScActionManager.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/staves/CScPercInfo.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/strings/StringTables.h"

#include <QRegularExpression>

namespace {

using StaffNamesAndPercussionTest = StructureTest;

TEST_F(StaffNamesAndPercussionTest, StaffNamesAreRecordedAndNamedForDisplay)
{
    // The label of a nameless staff takes its word from the string tables, so the registry has to
    // exist before the name is asked for.
    CreateStringTableRegistry();
    CScScore score;
    BuildParts(&score, {2}, 1);
    const QVector<CScStaff*> staves = AllStaves(&score);
    CScStaff* staff = staves[1];
    EXPECT_TRUE(staff->GetStaffName().isEmpty());
    // The second staff of the score, its part without a name: the table's word with the number glued on.
    EXPECT_EQ(staff->GetDisplayName(), CMString("Staff2"));

    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Names"), true);
    CScStaffNameMsg* name = staff->AddStaffName(CMString("Violin"), CMString("I"), CMString(), CMString(), 1,
                                                0, CMString("Vl."), 2);
    staff->FindOrAddStaffName(CMString("Vl. I"), CMString(), CMString(), CMString(), 0, 0);
    manager->EndAction();
    // The same four lines and the same two numbers find the recorded name, so its pointer comes
    // back and the count stays at 2.
    EXPECT_EQ(staff->FindOrAddStaffName(CMString("Violin"), CMString("I"), CMString(), CMString(), 1, 0),
              name);
    EXPECT_EQ(staff->GetStaffNameCount(), 2);
    // The four lines are joined by spaces even where they are empty, hence the two blanks at the
    // end. The display name drops them.
    EXPECT_EQ(staff->GetStaffName(), CMString("Violin I  "));
    EXPECT_EQ(staff->GetDisplayName(), CMString("Violin I"));
    manager->Undo();
    EXPECT_EQ(staff->GetStaffNameCount(), 0);
    manager->Redo();
    ASSERT_EQ(staff->GetStaffNameCount(), 2);

    staff->RemoveExtraStaffNames();
    EXPECT_EQ(staff->GetStaffNameCount(), 1);

    // Pieces past the fourth line join it.
    name->SetFromText(CMString("a||b|c|d|e"), QRegularExpression(QStringLiteral("\\|")));
    EXPECT_EQ(name->GetFullName('/'), CMString("a//b/c d e"));
    name->SetFromText(CMString("solo"), QRegularExpression(QStringLiteral(" ")));
    EXPECT_EQ(name->GetFullName(0), CMString("solo"));
}

TEST_F(StaffNamesAndPercussionTest, SystemsShowFullNamesFirstAndAbbreviationsLater)
{
    CScScore score;
    BuildParts(&score, {1, 1}, 2);
    const QVector<CScStaff*> staves = AllStaves(&score);
    // The last argument sets what later systems show: 2 gives the abbreviation. Horn passes 0 and
    // shows nothing there although it has one, yet the first system still gives its full name.
    staves[0]->AddStaffName(CMString("Oboe"), CMString(), CMString(), CMString(), 0, 0, CMString("Ob."), 2);
    staves[1]->AddStaffName(CMString("Horn"), CMString(), CMString(), CMString(), 0, 0, CMString("Hn."), 0);
    CScPage* page = AppendPage(&score);
    CScSystem* first = AppendSystem(page, 1);
    CScSystem* later = AppendSystem(page, 1);

    // The second argument tells whether the system counts as the first one. With false as the
    // first argument, as in the last call below, the names are taken away again.
    first->ResetStaffNames(true, true);
    later->ResetStaffNames(true, false);
    EXPECT_EQ(first->GetSystemStaffAt(1)->GetStaffNameAlias()->GetDisplayText(), CMString("Horn"));
    EXPECT_EQ(later->GetSystemStaffAt(0)->GetStaffNameAlias()->GetDisplayText(), CMString("Ob."));
    EXPECT_EQ(later->GetSystemStaffAt(1)->GetStaffNameAlias(), nullptr); // mode 0: no name on later systems
    first->ResetStaffNames(false, true);
    EXPECT_EQ(first->GetSystemStaffAt(0)->GetStaffNameAlias(), nullptr);
}

TEST_F(StaffNamesAndPercussionTest, ANamelessStaffOfSeveralInAPartShowsThePartNameAndItsNumber)
{
    CreateStringTableRegistry();
    CScScore score;
    BuildParts(&score, {2, 1}, 1);
    const QVector<CScStaff*> staves = AllStaves(&score);
    staves[0]->GetPart()->SetPartName(CMString("Piano"));
    CScSystem* system = AppendSystem(AppendPage(&score), 1);
    EXPECT_EQ(system->GetSystemStaffAt(0)->GetDisplayStaffName(), CMString("Piano-(1)"));
    EXPECT_EQ(system->GetSystemStaffAt(1)->GetDisplayStaffName(), CMString("Piano-(2)"));
    // A staff alone in its part needs no number, and a part without a name falls back to the staff label.
    EXPECT_TRUE(QString(system->GetSystemStaffAt(2)->GetDisplayStaffName()).isEmpty());
    // A name of blanks counts as no name, so the table's word takes its place. The label follows
    // the change without a ResetStaffNames call.
    staves[0]->GetPart()->SetPartName(CMString("  "));
    EXPECT_EQ(system->GetSystemStaffAt(1)->GetDisplayStaffName(), CMString("Staff-(2)"));
    // A name of the staff itself wins over the numbered label.
    score.GetActionManager()->StartAction(CMString("Names"), true);
    staves[1]->AddStaffName(CMString("Left hand"), CMString(), CMString(), CMString(), 0, 0, CMString(), 0);
    score.GetActionManager()->EndAction();
    EXPECT_EQ(system->GetSystemStaffAt(1)->GetDisplayStaffName(), CMString("Left hand"));
}

TEST_F(StaffNamesAndPercussionTest, PercussionLookupsPreferTheMouseEntry)
{
    // The arguments are MIDI key, head type, staff step and the preferred mark. Three entries
    // share staff step 33, so a search by step alone has to choose between them.
    CScPercInfoList list;
    list.AddPercInfo(35, 0, 33, false); // written step 4
    list.AddPercInfo(36, 1, 33, false);
    list.AddPercInfo(38, 1, 33, true);
    list.AddPercInfo(42, 2, 31, false); // written step 6

    EXPECT_EQ(list.FindByMIDIKey(36)->GetHeadType(), 1);
    EXPECT_EQ(list.FindByMIDIKey(99), nullptr);
    // Key 35 stands earlier in the list, but 38 carries the preferred mark and wins.
    EXPECT_EQ(list.FindByDiat(4)->GetMIDIKey(), 38);
    EXPECT_EQ(list.FindByHeadTypeAndDiat(0, 4)->GetMIDIKey(), 35);
    // Head type 2 is in the list, but at written step 6; both values have to match.
    EXPECT_EQ(list.FindByHeadTypeAndDiat(2, 4), nullptr);
    EXPECT_EQ(list.FindByDiat(6)->GetMIDIKey(), 42);
    EXPECT_EQ(list.FindPercInfo(33, 1)->GetMIDIKey(), 38);
    // Takes the mark off key 38, so position decides, and the two searches differ: of 36 and 38
    // FindPercInfo returns the later, while FindByDiat returns 35, the first of three.
    list.GetPercInfoAt(2)->SetEntry(38, 1, 33, false);
    EXPECT_EQ(list.FindPercInfo(33, 1)->GetMIDIKey(), 38); // the last match without a preferred one
    EXPECT_EQ(list.FindByDiat(4)->GetMIDIKey(), 35);       // the first without a preferred one

    CScPercInfoList copy;
    copy.CopyFrom(&list);
    EXPECT_EQ(copy.GetPercInfoCount(), 4);
    EXPECT_EQ(copy.GetPercInfoAt(3)->GetStaffStep(), 31);
}

// A part score is found for a part only when that is its single part. Part 5 is in both, but index
// 0 also holds part 4, so the answer is 1; part 4 has no part score to itself and gives -1.
TEST_F(StaffNamesAndPercussionTest, PartScoreOfAPartIsFoundByItsSinglePart)
{
    CScScore main;
    CScPartScoreList* list = main.GetDefPartScoreList();
    auto addPartScore = [&](QVector<short> ids) {
        auto* partScore = new CScPartScore(list);
        list->AddSubObject(partScore);
        for (short id : ids) {
            auto* part = new CScPart(partScore->GetPartList());
            part->SetObjectID(id);
            partScore->GetPartList()->AddSubObject(part);
        }
    };
    addPartScore({4, 5});
    addPartScore({5});
    // The probe is in none of the lists, so a match can only come from its object ID, not from its
    // address.
    CScPart probe;
    probe.SetObjectID(5);
    EXPECT_EQ(list->FindPartScoreOfPart(&probe), 1);
    probe.SetObjectID(4);
    EXPECT_EQ(list->FindPartScoreOfPart(&probe), -1);
    EXPECT_EQ(list->FindPartScoreOfPart(nullptr), -1);
    EXPECT_EQ(list->GetPartScoreAt(2), nullptr);
}

} // namespace
