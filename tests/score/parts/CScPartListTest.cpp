#include "../core/ScoreCoreFixture.h"

#include "foundation/util/PaletteColor.h"
#include "kit/Bytes.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/services/ScPreferenceStates.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <functional>
#include <memory>

namespace {

// Every staff has one bar per column, and bar i of every staff belongs to column i.
void ExpectBarsMatchColumns(CScPartList* partList)
{
    const int columns = partList->GetBarCount();
    for (int s = 0; s < partList->GetStaffCount(); ++s) {
        CScStaff* staff = partList->GetStaffAt(s);
        ASSERT_EQ(staff->GetBarCount(), columns) << "staff " << s;
        for (int i = 0; i < columns; ++i)
            EXPECT_EQ(staff->GetBarAt(i)->GetSuperGuideBar(), partList->GetGuideBarAt(i)) << s << "/" << i;
    }
}

int ShownBarCount(CScScore* score)
{
    int bars = 0;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s)
            bars += score->GetPage(p)->GetSystemAt(s)->GetBarCount();
    }
    return bars;
}

} // namespace

class CScPartListTest : public ScoreCoreTest
{
protected:
    void SetUp() override
    {
        ScoreCoreTest::SetUp();
        CScActionProcess::Reset();
        m_score = std::make_unique<CScScore>();
        m_partList = m_score->GetPartList();
    }
    void TearDown() override
    {
        m_score.reset();
        CScActionProcess::Reset();
        ScoreCoreTest::TearDown();
    }

    void InTransaction(const std::function<void()>& edit)
    {
        CMString name("Edit");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Test"), m_score.get(), &name, true));
        edit();
        CScActionProcess::EndProcess(false, m_score.get(), nullptr, false);
    }

    // A one-part score of eight bars on one page, in two systems of four bars.
    void BuildOnePartScore()
    {
        m_partList->InsertPart(0);
        m_partList->AddBars(8, true);
        ASSERT_EQ(m_score->GetPageCount(), 1);
        CScPage* page = m_score->GetPage(0);
        ASSERT_EQ(page->GetSystemCount(), 1);
        CScSystem* first = page->GetSystemAt(0);
        first->SetBarCount(4, true, true);
        ASSERT_NE(page->InsertSystemAfter(first, 4, 4), nullptr);
        ASSERT_EQ(page->GetSystemCount(), 2);
    }

    std::unique_ptr<CScScore> m_score;
    CScPartList* m_partList = nullptr;
};

TEST_F(CScPartListTest, AddedPartGetsAStaffWithBarsAnIdAColourAndSystemStavesAndUndoRemovesIt)
{
    BuildOnePartScore();
    const short firstID = m_partList->GetPartAt(0)->GetPartID();
    CScPart* part = nullptr;
    InTransaction([&] { part = m_partList->InsertPart(1); });
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(m_partList->GetPartCount(), 2);
    EXPECT_EQ(m_partList->GetPartAt(1), part);
    ASSERT_EQ(part->GetStaffCount(), 1);
    ExpectBarsMatchColumns(m_partList);
    EXPECT_GE(part->GetPartID(), 0);
    EXPECT_NE(part->GetPartID(), firstID);
    EXPECT_EQ(part->GetColor(), GetPaletteColor(part->GetPartID()));
    CScPage* page = m_score->GetPage(0);
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        ASSERT_EQ(system->GetSystemStaffCount(), 2) << "system " << s;
        EXPECT_EQ(system->GetSystemStaffAt(1)->GetStaff(), part->GetStaffAt(0));
        EXPECT_EQ(system->FindSystemStaff(part->GetStaffAt(0)), system->GetSystemStaffAt(1));
    }

    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_partList->GetPartCount(), 1);
    EXPECT_EQ(m_partList->GetStaffCount(), 1);
    for (int s = 0; s < page->GetSystemCount(); ++s)
        EXPECT_EQ(page->GetSystemAt(s)->GetSystemStaffCount(), 1) << "system " << s;
}

TEST_F(CScPartListTest, PartsWithoutPagesStillGetTheirBars)
{
    m_partList->AddBars(5, false);
    EXPECT_EQ(m_score->GetPageCount(), 0);
    m_partList->AddPart();
    m_partList->InsertPart(0);
    EXPECT_EQ(m_partList->GetPartCount(), 2);
    ExpectBarsMatchColumns(m_partList);
    EXPECT_EQ(m_partList->GetStaffAt(2), nullptr);
    EXPECT_EQ(m_partList->GetStaffAt(-1), nullptr);
    // AddPart hands out no id; InsertPart does.
    EXPECT_EQ(m_partList->GetPartAt(1)->GetPartID(), -1);
    EXPECT_GE(m_partList->GetPartAt(0)->GetPartID(), 0);
}

TEST_F(CScPartListTest, FirstPageEndsWithTheFinalBarLine)
{
    m_partList->AddPart();
    m_partList->AddBars(5, true);
    ASSERT_EQ(m_score->GetPageCount(), 1);
    CScSystem* system = m_score->GetPage(0)->GetSystemAt(0);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetFirstBarNo(), 0);
    EXPECT_EQ(system->GetBarCount(), 5);
    EXPECT_EQ(m_partList->GetStaffAt(0)->GetBarAt(4)->GetEndBarLineKind(), 4);
    EXPECT_EQ(m_partList->GetFirstSystem(), system);
}

// The first page puts the caret into the first bar. Bars appended after it grow a system of fewer than four
// bars to four and flow on into the systems after it: the system does not swallow them all.
TEST_F(CScPartListTest, AppendedBarsFlowFromTheLastSystemIntoNewOnes)
{
    m_partList->AddPart();
    m_partList->AddBars(2, true);
    EXPECT_EQ(m_score->GetSettedCaretBar(), m_partList->GetStaffAt(0)->GetBarAt(0));
    CScSystem* first = m_partList->GetFirstSystem();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetBarCount(), 2);

    m_partList->AddBars(10, false);
    EXPECT_EQ(first->GetFirstBarNo(), 0);
    EXPECT_EQ(first->GetBarCount(), 4);
    int next = 0;
    int systems = 0;
    for (CScSystem* system = first; system; system = system->GetNextSystem(), ++systems) {
        EXPECT_EQ(system->GetFirstBarNo(), next) << "system " << systems;
        EXPECT_GT(system->GetBarCount(), 0) << "system " << systems;
        next += system->GetBarCount();
    }
    EXPECT_EQ(next, 12);
    EXPECT_GT(systems, 1);
    EXPECT_EQ(ShownBarCount(m_score.get()), 12);
    ExpectBarsMatchColumns(m_partList);
}

// A page set up with a system of its own past the last column adds the columns that system shows, and the
// systems before it keep theirs: no bar is shown twice.
TEST_F(CScPartListTest, APageSetUpPastTheLastColumnShowsEachNewBarOnce)
{
    m_partList->AddPart();
    m_partList->AddBars(4, true);
    CScSystem* first = m_partList->GetFirstSystem();
    ASSERT_NE(first, nullptr);
    CScPage* page = kit::AppendPage(m_score.get());
    InitPage(page, false, 3);
    EXPECT_EQ(m_partList->GetBarCount(), 7);
    EXPECT_EQ(first->GetBarCount(), 4);
    ASSERT_EQ(page->GetSystemCount(), 1);
    EXPECT_EQ(page->GetSystemAt(0)->GetFirstBarNo(), 4);
    EXPECT_EQ(ShownBarCount(m_score.get()), 7);
    ExpectBarsMatchColumns(m_partList);
}

TEST_F(CScPartListTest, InsertedBarsGoIntoEveryStaffAndDeletingThemRestoresTheCount)
{
    BuildOnePartScore();
    m_partList->InsertPart(1)->AddStaff();
    ASSERT_EQ(m_partList->GetStaffCount(), 3);
    InTransaction([&] { m_partList->InsertBars(5, 3, false, false); });
    EXPECT_EQ(m_partList->GetBarCount(), 11);
    ExpectBarsMatchColumns(m_partList);
    EXPECT_EQ(ShownBarCount(m_score.get()), 11);

    InTransaction([&] { m_partList->DeleteBars(5, 3); });
    EXPECT_EQ(m_partList->GetBarCount(), 8);
    ExpectBarsMatchColumns(m_partList);

    // Undoing both steps comes back to the same count.
    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_partList->GetBarCount(), 11);
    ExpectBarsMatchColumns(m_partList);
    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_partList->GetBarCount(), 8);
    ExpectBarsMatchColumns(m_partList);
}

TEST_F(CScPartListTest, LayoutBreaksStopTheSearchAndCutLongRests)
{
    m_partList->AddPart();
    m_partList->AddBars(20, false);
    m_partList->GetGuideBarAt(12)->SetLayoutMarkKind(1);
    m_partList->GetGuideBarAt(13)->SetLayoutMarkKind(2);
    EXPECT_EQ(m_partList->FindLayoutBreakBar(10, true), 13);
    EXPECT_EQ(m_partList->FindLayoutBreakBar(10, false), 12);
    EXPECT_EQ(m_partList->FindLayoutBreakBar(14, true), 19);

    CScGuideBar* column = m_partList->GetGuideBarAt(10);
    m_partList->MakeLongRest(column, 8, false, false);
    EXPECT_TRUE(column->IsLongRestBar());
    EXPECT_EQ(column->GetLongRestBarCount(), 4);
    for (int i = 11; i <= 13; ++i)
        EXPECT_FALSE(m_partList->GetGuideBarAt(i)->IsVisible()) << i;
    EXPECT_TRUE(m_partList->GetGuideBarAt(14)->IsVisible());

    m_partList->BreakLongRest(column, 4, false);
    EXPECT_FALSE(column->IsLongRestBar());
    EXPECT_EQ(column->GetLongRestBarCount(), 0);
    for (int i = 11; i <= 13; ++i)
        EXPECT_TRUE(m_partList->GetGuideBarAt(i)->IsVisible()) << i;
}

// With the bars per system left to the user, a long rest's system keeps showing as many bars on the paper:
// it takes the columns the rest covers on top of its own, and gives them back when the rest is broken, the
// systems after it keeping their counts. The systems-per-page preference, switched on for the re-fit, is back
// as it was afterwards.
TEST_F(CScPartListTest, ALongRestsSystemTakesTheColumnsItCoversAndGivesThemBackWhenBroken)
{
    ScPreferenceStates& states = *ScPreferenceStates::Get();
    states.SetState_ChangeBlockMeasCount(false);
    states.SetState_ChangeBlockNum(false);
    BuildOnePartScore();
    CScPage* page = m_score->GetPage(0);
    CScGuideBar* column = m_partList->GetGuideBarAt(1);

    m_partList->MakeLongRest(column, 3, false, true);
    ASSERT_TRUE(column->IsLongRestBar());
    ASSERT_EQ(page->GetSystemCount(), 2);
    EXPECT_EQ(page->GetSystemAt(0)->GetFirstBarNo(), 0);
    EXPECT_EQ(page->GetSystemAt(0)->GetBarCount(), 6);
    EXPECT_EQ(page->GetSystemAt(1)->GetFirstBarNo(), 6);
    EXPECT_EQ(page->GetSystemAt(1)->GetBarCount(), 2);
    EXPECT_FALSE(states.GetState_ChangeBlockNum());

    // Every system keeps the bars it showed: the second, shifted back to bar 4, holds two, and a third
    // takes the last two.
    m_partList->BreakLongRest(column, 3, true);
    ASSERT_FALSE(column->IsLongRestBar());
    ASSERT_EQ(page->GetSystemCount(), 3);
    EXPECT_EQ(page->GetSystemAt(0)->GetBarCount(), 4);
    EXPECT_EQ(page->GetSystemAt(1)->GetFirstBarNo(), 4);
    EXPECT_EQ(page->GetSystemAt(1)->GetBarCount(), 2);
    EXPECT_EQ(page->GetSystemAt(2)->GetFirstBarNo(), 6);
    EXPECT_EQ(page->GetSystemAt(2)->GetBarCount(), 2);
    EXPECT_FALSE(states.GetState_ChangeBlockNum());
    EXPECT_EQ(ShownBarCount(m_score.get()), 8);
}

// Deleting columns inside a long rest cuts the rest there: the empty columns left before and after the range
// stay long rests of their own when they are two or more, a single one is shown as a plain bar.
struct DeleteInRestCase
{
    int restStart;
    int restBars;
    int deleteIndex;
    int deleteCount;
    QVector<QPair<int, int>> rests; // first column and bar count of each long rest left
};

class DeleteInLongRestTest : public CScPartListTest, public ::testing::WithParamInterface<DeleteInRestCase>
{
};

TEST_P(DeleteInLongRestTest, TheColumnsLeftOnEitherSideStayLongRests)
{
    const DeleteInRestCase& c = GetParam();
    m_partList->AddPart();
    m_partList->AddBars(16, false);
    m_partList->MakeLongRest(m_partList->GetGuideBarAt(c.restStart), c.restBars, false, false);
    m_partList->DeleteBars(c.deleteIndex, c.deleteCount);
    ASSERT_EQ(m_partList->GetBarCount(), 16 - c.deleteCount);
    ExpectBarsMatchColumns(m_partList);
    QVector<QPair<int, int>> rests;
    for (int i = 0; i < m_partList->GetBarCount(); ++i) {
        CScGuideBar* column = m_partList->GetGuideBarAt(i);
        if (column->GetLongRest())
            rests.append(qMakePair(i, column->GetLongRestBarCount()));
    }
    EXPECT_EQ(rests, c.rests);
    // What a rest covers is hidden behind it, every other column is shown.
    for (int i = 0; i < m_partList->GetBarCount(); ++i) {
        bool covered = false;
        for (const auto& rest : c.rests)
            covered = covered || (i > rest.first && i < rest.first + rest.second);
        EXPECT_EQ(m_partList->GetGuideBarAt(i)->IsVisible(), !covered) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, DeleteInLongRestTest,
    ::testing::Values(DeleteInRestCase{2, 4, 4, 1, {{2, 2}}},                 // 2..3 a rest, 5 alone
                      DeleteInRestCase{2, 8, 4, 2, {{2, 2}, {4, 4}}},         // 2..3 and 6..9 stay rests
                      DeleteInRestCase{2, 8, 2, 1, {{2, 7}}},                 // its first column
                      DeleteInRestCase{2, 8, 9, 1, {{2, 7}}},                 // its last column
                      DeleteInRestCase{2, 8, 8, 4, {{2, 6}}},                 // a range reaching past its end
                      DeleteInRestCase{6, 4, 1, 3, {{3, 4}}}));               // a range before it

TEST_F(CScPartListTest, MovingPartsSwapsThemAndTheirSystemStaves)
{
    BuildOnePartScore();
    CScPart* first = m_partList->GetPartAt(0);
    CScPart* second = m_partList->InsertPart(1);
    int emitted = 0;
    QObject::connect(m_score.get(), &CScScore::instrumentChanged, [&] { ++emitted; });
    m_partList->MovePartUp(0);
    m_partList->MovePartDown(1);
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(m_partList->GetPartAt(0), first);

    m_partList->MovePartDown(0);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(m_partList->GetPartAt(0), second);
    EXPECT_EQ(m_partList->GetPartAt(1), first);
    CScSystem* system = m_score->GetPage(0)->GetSystemAt(0);
    EXPECT_EQ(system->GetSystemStaffAt(0)->GetStaff(), second->GetStaffAt(0));
    EXPECT_EQ(system->GetSystemStaffAt(1)->GetStaff(), first->GetStaffAt(0));
}

TEST_F(CScPartListTest, RemovingAPartTakesItsSystemStavesAlong)
{
    BuildOnePartScore();
    CScPart* kept = m_partList->GetPartAt(0);
    m_partList->InsertPart(0);
    InTransaction([&] { m_partList->RemovePart(0); });
    ASSERT_EQ(m_partList->GetPartCount(), 1);
    EXPECT_EQ(m_partList->GetPartAt(0), kept);
    CScPage* page = m_score->GetPage(0);
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        ASSERT_EQ(page->GetSystemAt(s)->GetSystemStaffCount(), 1);
        EXPECT_EQ(page->GetSystemAt(s)->GetSystemStaffAt(0)->GetStaff(), kept->GetStaffAt(0));
    }
    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(m_partList->GetPartCount(), 2);
    EXPECT_EQ(page->GetSystemAt(0)->GetSystemStaffCount(), 2);
}

TEST_F(CScPartListTest, StavesOfAPartComeAndGoWithTheirSystemStaves)
{
    BuildOnePartScore();
    CScPart* drums = m_partList->InsertPart(1);
    drums->SetProgramNo(-1);
    CScStaff* added = drums->AddStaff();
    CScStaff* inserted = drums->InsertStaff(0);
    ASSERT_EQ(drums->GetStaffCount(), 3);
    EXPECT_EQ(drums->GetStaffAt(0), inserted);
    EXPECT_EQ(drums->GetStaffOffset(), 1);
    // A staff added to a percussion part plays drums; an inserted one keeps its settings.
    EXPECT_EQ(added->GetStaffType(), CScStaff::kTypeDrum1);
    EXPECT_EQ(added->GetStaffChannelNo(), 9);
    EXPECT_EQ(inserted->GetStaffType(), CScStaff::kTypeNormal);
    ExpectBarsMatchColumns(m_partList);
    CScSystem* system = m_score->GetPage(0)->GetSystemAt(1);
    ASSERT_EQ(system->GetSystemStaffCount(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(system->GetSystemStaffAt(k)->GetStaff(), m_partList->GetStaffAt(k)) << k;

    drums->RemoveStaff(0, true);
    EXPECT_EQ(drums->GetStaffCount(), 2);
    EXPECT_EQ(system->GetSystemStaffCount(), 3);

    CScPart* single = m_partList->GetPartAt(0);
    single->RemoveStaff(0, false);
    EXPECT_EQ(m_partList->GetPartCount(), 2);
    EXPECT_EQ(single->GetStaffCount(), 0);
    drums->RemoveStaff(1, true);
    drums->RemoveStaff(0, true);
    EXPECT_EQ(m_partList->GetPartCount(), 1);
}

TEST_F(CScPartListTest, PartListSurvivesAStreamRoundTrip)
{
    m_partList->AddBars(6, false);
    CScPart* clarinet = m_partList->InsertPart(0);
    clarinet->SetPartName(CMString("Clarinet in Bb"));
    clarinet->SetProgramNo(600);
    CScPart* drums = m_partList->InsertPart(1);
    drums->SetProgramNo(-1);
    drums->AddStaff();
    m_partList->GetGuideBarAt(3)->SetLayoutMarkKind(2);

    CScStreamContext context;
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return m_partList->WriteObject(device, &context); }, &ok);
    ASSERT_TRUE(ok);

    CScScore other;
    kit::ReadDevice device(bytes);
    ASSERT_EQ(ReadObjectKind(device.get(), &context), ScKind::kPartList);
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    CScPartList* read = other.GetPartList();
    ASSERT_TRUE(read->ReadObject(device.get(), length, &context));
    ASSERT_EQ(read->GetPartCount(), 2);
    EXPECT_EQ(read->GetBarCount(), 6);
    EXPECT_EQ(read->GetGuideBarAt(3)->GetLayoutMarkKind(), 2);
    EXPECT_EQ(read->GetPartAt(0)->GetPartName(), CMString("Clarinet in Bb"));
    EXPECT_EQ(read->GetPartAt(0)->GetProgramNo(), 600);
    EXPECT_EQ(read->GetPartAt(1)->GetProgramNo(), -1);
    EXPECT_EQ(read->GetPartAt(1)->GetStaffCount(), 2);
    EXPECT_EQ(read->GetPartAt(1)->GetPartID(), drums->GetPartID());
    ExpectBarsMatchColumns(read);
    // The register read back hands out the next id after those in use.
    EXPECT_TRUE(read->GetIdManager()->IsRegistered());
    CScPart* third = read->InsertPart(2);
    EXPECT_GT(third->GetPartID(), drums->GetPartID());
}

TEST_F(CScPartListTest, RegisterStartsAfterTheLargestPartID)
{
    auto* part = new CScPart(m_partList);
    m_partList->AddSubObject(part);
    part->SetPartID(6);
    m_partList->RegisterObjectID();
    EXPECT_TRUE(m_partList->GetIdManager()->IsRegistered());
    CScPart* next = m_partList->InsertPart(1);
    EXPECT_EQ(next->GetPartID(), 7);
    EXPECT_EQ(m_partList->FindPartByID(7), next);
    EXPECT_EQ(m_partList->FindPartByID(5), nullptr);
}

// Bars inserted into a system stay there: a system break it already ends with stays, and the break set for
// the insertion is taken away again.
TEST_F(CScPartListTest, BarsInsertedInASystemLeaveItsBreaksAsTheyWere)
{
    BuildOnePartScore();
    CScSystem* first = m_score->GetPage(0)->GetSystemAt(0);
    m_partList->InsertBarsInSystem(1, 2, false, false);
    EXPECT_EQ(first->GetBarCount(), 6);
    for (int i = 0; i < m_partList->GetBarCount(); ++i)
        EXPECT_EQ(m_partList->GetGuideBarAt(i)->GetLayoutMarkKind(), 0) << i;

    m_partList->GetGuideBarAt(5)->SetLayoutMarkKind(1);
    m_partList->InsertBarsInSystem(2, 1, false, false);
    EXPECT_EQ(first->GetBarCount(), 7);
    EXPECT_EQ(m_partList->GetGuideBarAt(6)->GetLayoutMarkKind(), 1);
    EXPECT_EQ(m_score->GetPage(0)->GetSystemAt(1)->GetFirstBarNo(), 7);
    ExpectBarsMatchColumns(m_partList);
}

TEST_F(CScPartListTest, BarIdsCountColumnsAndBarsFromOne)
{
    m_partList->AddBars(4, false);
    m_partList->AddPart()->AddStaff();
    m_partList->NumberBarIDs();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_partList->GetGuideBarAt(i)->GetObjectID(), i + 1);
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(m_partList->GetStaffAt(s)->GetBarAt(i)->GetObjectID(), i + 1) << s << "/" << i;
    }
    EXPECT_EQ(m_partList->GetGuideStaff()->GetMaxSubObjectID(), 4);
}

// A copied list has copies of the parts with their staves and the same id register; its columns stay its own.
TEST_F(CScPartListTest, CopyTakesPartsAndRegisterButNotTheColumns)
{
    m_partList->AddBars(3, false);
    CScPart* part = m_partList->InsertPart(0);
    part->SetPartName(CMString("Oboe"));
    part->AddStaff();
    CScScore other;
    CScPartList* copy = other.GetPartList();
    copy->CopyFrom(m_partList);
    ASSERT_EQ(copy->GetPartCount(), 1);
    EXPECT_NE(copy->GetPartAt(0), part);
    EXPECT_EQ(copy->GetPartAt(0)->GetPartName(), CMString("Oboe"));
    EXPECT_EQ(copy->GetPartAt(0)->GetStaffCount(), 2);
    EXPECT_EQ(copy->GetBarCount(), 0);
    EXPECT_EQ(copy->GetIdManager()->GetNextPartID(), m_partList->GetIdManager()->GetNextPartID());
}
