// An update of the bar numbers that places them again from a column on (a run's new page) leaves the score as
// an update of every column leaves it: the earlier columns keep numbers placed under the same settings, and
// take the aliases that staves added since give them.
#include "score/root/BarNumberUpdate.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using BarNumberUpdateTest = kit::ScoreTest;

constexpr int kColumns = 24; // three pages of two systems of four bars

CScBarNumberMsg* NumberAt(CScScore* score, int column)
{
    CScGuideBar* guide = score->GetPartList()->GetGuideStaff()->GetGuideBarAt(column);
    return guide ? qobject_cast<CScBarNumberMsg*>(guide->FindSubObject(ScKind::kBarNumber)) : nullptr;
}

// Each number's column, offset and shown number, and where each of its aliases stands; a line a number.
std::string Numbers(CScScore* score)
{
    QStringList rows;
    for (int c = 0; c < kColumns; ++c) {
        CScBarNumberMsg* number = NumberAt(score, c);
        if (!number)
            continue;
        QString row = QStringLiteral("%1: %2 (+%3)")
                          .arg(c)
                          .arg(number->GetShownNumber())
                          .arg(number->GetOffsetNumber());
        for (int s = 0; s < score->GetPartList()->GetStaffCount(); ++s) {
            CScBar* bar = score->GetPartList()->GetStaffAt(s)->GetBarAt(c);
            if (CScGuideMsgAlias* alias = bar ? number->FindAliasIn(bar) : nullptr)
                row += QStringLiteral(" staff %1 at %2,%3")
                           .arg(s)
                           .arg(alias->GetOffsetPoint().x())
                           .arg(alias->GetOffsetPoint().y());
        }
        rows << row;
    }
    return rows.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BarNumberUpdateTest, AnUpdateFromTheNewPageLeavesTheScoreAsAWholeUpdate)
{
    struct Case
    {
        const char* name;
        // What happens to the score between the update of the second page and the third page's.
        std::function<void(CScScore*)> between;
        int firstColumn; // where the third page's update starts
        bool perSystem;  // the numbers stand at each system's start, else at every bar
    };
    auto addStaffBelow = [](CScScore* score) {
        // As a later page's build adds one: hidden in the systems printed before.
        CScPartList* parts = score->GetPartList();
        parts->InsertPart(parts->GetPartCount());
        for (int p = 0; p < 2; ++p) {
            for (int s = 0; s < score->GetPage(p)->GetSystemCount(); ++s) {
                CScSystem* system = score->GetPage(p)->GetSystemAt(s);
                if (CScSystemStaff* added = system->GetSystemStaffAt(system->GetSystemStaffCount() - 1))
                    added->SetVisible(false);
            }
        }
    };
    auto addStaffAbove = [](CScScore* score) { score->GetPartList()->InsertPart(0); };
    auto restartSecondPage = [](CScScore* score) {
        // The second page's print counts from 1 again at its first bar, read after its numbers were placed:
        // "13" became "5", a narrower number.
        for (int c = 8; c < kColumns; ++c) {
            if (CScBarNumberMsg* number = NumberAt(score, c))
                number->SetOffsetNumber(-8);
        }
    };
    auto everySecondBar = [](CScScore* score) {
        score->GetHeadView()->SetViewFlag4(false);
        score->GetHeadView()->SetViewValue(2);
    };
    auto pickup = [](CScScore* score) {
        score->GetPartList()->GetGuideStaff()->GetGuideBarAt(0)->SetUpbeatBar(true);
    };
    const Case cases[] = {
        {"a staff added below, hidden before", addStaffBelow, 8, true},
        {"a staff added above, shown before", addStaffAbove, 8, true},
        {"a staff added above, numbers at every bar", addStaffAbove, 8, false},
        {"the second page restarted after its update", restartSecondPage, 8, true},
        {"numbers at every second bar now", everySecondBar, 16, true},
        {"the opening became an upbeat", pickup, 16, false},
    };
    auto build = [](const Case& c, const std::function<void(CScScore*)>& lastUpdate) {
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1}, kColumns);
        CScScoreHeadView* view = score->GetHeadView();
        view->SetViewFlag0(true);
        view->SetViewFlag4(c.perSystem);
        view->SetViewValue(1);
        for (int p = 0; p < 3; ++p) {
            CScPage* page = kit::AppendPage(score.get());
            kit::AppendSystem(page, 4);
            kit::AppendSystem(page, 4);
            if (p == 0)
                score->UpdateBarNumberMsgs();
            else if (p == 1)
                UpdateBarNumberMsgsFrom(score.get(), 0);
            else
                lastUpdate(score.get());
            if (p == 1)
                c.between(score.get());
        }
        return score;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto whole = build(c, [](CScScore* score) { score->UpdateBarNumberMsgs(); });
        auto fromPage = build(c, [&c](CScScore* score) { UpdateBarNumberMsgsFrom(score, c.firstColumn); });
        const std::string expected = Numbers(whole.get());
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Numbers(fromPage.get()), expected);
    }
}

} // namespace
