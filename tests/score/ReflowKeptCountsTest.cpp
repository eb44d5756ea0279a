// A reflow that keeps the systems' bar counts after one system changed its count: every bar stays shown,
// once, and no system reaches past the last bar; and the pages it fits afterwards.

#include "kit/HeadlessHost.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

namespace {

class ReflowKeptCountsTest : public kit::ScoreTest
{
};

TEST_F(ReflowKeptCountsTest, ASystemThatGaveOrTookABarLeavesEveryBarShownOnce)
{
    for (int changed : {5, 7}) {
        CScScore score;
        kit::BuildParts(&score, {1, 1}, 18);
        CScPage* page = kit::AppendPage(&score);
        CScSystem* first = kit::AppendSystem(page, 6);
        for (int s = 1; s < 3; ++s) {
            CScSystem* system = kit::AppendSystem(page, 6);
            system->SetFirstBarNo(6 * s, true, false);
            system->UpdateStaffBars(true, true);
        }
        first->SetBarCount(changed, true, false);
        ReflowSystems(page, first, 0, 1, false, -1, false);

        int next = 0;
        for (int p = 0; p < score.GetPageCount(); ++p)
            for (int s = 0; s < score.GetPage(p)->GetSystemCount(); ++s) {
                CScSystem* system = score.GetPage(p)->GetSystemAt(s);
                EXPECT_EQ(system->GetFirstBarNo(), next) << "first system of " << changed;
                next += system->GetBarCount();
            }
        EXPECT_EQ(next, 18) << "first system of " << changed;
        EXPECT_EQ(first->GetBarCount(), changed);
    }
}

// Systems per page, page by page.
QVector<int> SystemsPerPage(CScScore* score)
{
    QVector<int> counts;
    for (int p = 0; p < score->GetPageCount(); ++p)
        counts.append(score->GetPage(p)->GetSystemCount());
    return counts;
}

// Three pages holding two, two and one short systems, with room for all of them on the first; the flow from
// the first system leaves every bar where it was. The pages are fitted again from the first one only while the
// systems per page are left to the layout; otherwise every page keeps its systems and only the page where the
// flow ends is fitted.
TEST_F(ReflowKeptCountsTest, TheRepaginationRefitsThePagesFromTheFlowedOneOnlyWhileSystemsPerPageMayChange)
{
    for (const bool free : {false, true}) {
        struct SystemsPerPageStates : HeadlessScPreferenceStates
        {
            bool on = false;
            bool GetState_ChangeBlockNum() const override { return on; }
        } states;
        states.on = free;
        ScPreferenceStates::Register(&states);
        const std::shared_ptr<void> restore(
            nullptr, [](void*) { kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>(); });
        CScScore score;
        kit::BuildParts(&score, {1}, 10);
        int first = 0;
        CScSystem* start = nullptr;
        for (int systems : {2, 2, 1}) {
            CScPage* page = kit::AppendPage(&score);
            for (int s = 0; s < systems; ++s) {
                CScSystem* system = kit::AppendSystem(page, 2);
                system->SetFirstBarNo(first, true, false);
                system->UpdateStaffBars(true, true);
                first += 2;
                start = start ? start : system;
            }
        }
        ASSERT_EQ(SystemsPerPage(&score), (QVector<int>{2, 2, 1}));

        ReflowSystems(score.GetPage(0), start, 0, 1, true, -1, true);

        const QVector<int> expected = free ? QVector<int>{5} : QVector<int>{2, 2, 1};
        EXPECT_EQ(SystemsPerPage(&score), expected) << free;
        int next = 0;
        for (int p = 0; p < score.GetPageCount(); ++p)
            for (int s = 0; s < score.GetPage(p)->GetSystemCount(); ++s) {
                EXPECT_EQ(score.GetPage(p)->GetSystemAt(s)->GetFirstBarNo(), next) << free;
                next += score.GetPage(p)->GetSystemAt(s)->GetBarCount();
            }
        EXPECT_EQ(next, 10) << free;
    }
}

} // namespace
