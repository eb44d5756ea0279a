#include "kit/score/ScoreBuilder.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>

namespace {

class BarColumnNumberTest : public kit::ScoreTest
{
};

// Selections number bars through their columns; the number must be the one the bar list gives, on every
// staff and page of a score laid out over several pages, also after bars were inserted in the middle.
TEST_F(BarColumnNumberTest, TheColumnGivesEveryBarTheNumberOfItsPlaceInTheStaff)
{
    std::unique_ptr<CScScore> score =
        kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Cello")}, 120);
    ASSERT_GE(score->GetPageCount(), 2);
    auto check = [&](const char* when) {
        int nChecked = 0;
        for (CScStaff* staff : kit::AllStaves(score.get()))
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                ASSERT_NE(bar, nullptr);
                ASSERT_NE(bar->GetSuperGuideBar(), nullptr) << when << " bar " << b;
                EXPECT_EQ(bar->GetColumnBarNo(), b) << when;
                EXPECT_EQ(bar->GetColumnBarNo(), bar->GetBarNo()) << when;
                ++nChecked;
            }
        EXPECT_GT(nChecked, 3 * 119) << when;
    };
    check("as made");
    score->GetPartList()->InsertBars(40, 3, false, false);
    check("after inserting three bars at bar 40");
}

} // namespace
