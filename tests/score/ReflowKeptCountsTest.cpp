// A reflow that keeps the systems' bar counts after one system changed its count: every bar stays shown,
// once, and no system reaches past the last bar.

#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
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

} // namespace
