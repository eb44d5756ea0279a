// Column symbols stay shown when staves come and go: a mark whose aliases all went with a removed staff is
// shown again where its kind shows, and a new staff shows the columns' multi-bar rests.
#include "GuideSymbolsFixture.h"

#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/parts/CScPart.h"

namespace {

using GuideSymbolStavesTest = GuideSymbolsTest;

TEST_F(GuideSymbolStavesTest, MarksShownOnlyInARemovedStaffMoveToTheNewFirstStaff)
{
    // Only the first staff shows column symbols; staff 3 is taken off that list here.
    staves[2]->SetGuideMsgShow(false);
    auto* tempo = Add<CScTempoMsg>(5);
    auto* mark = Add<CScRehearsalMark>(2);
    ASSERT_EQ(AliasStaves(tempo, 5), QVector<int>{0});
    ASSERT_EQ(AliasStaves(mark, 2), QVector<int>{0});

    score.GetPartList()->RemovePart(0);
    staves = AllStaves(&score);
    ASSERT_EQ(staves.size(), 2);
    EXPECT_FALSE(tempo->IsDeleted());
    EXPECT_FALSE(mark->IsDeleted());
    EXPECT_EQ(AliasStaves(tempo, 5), QVector<int>{0});
    EXPECT_EQ(AliasStaves(mark, 2), QVector<int>{0});

    // A mark still shown elsewhere keeps just its other alias.
    staves[1]->SetGuideMsgShow(true);
    auto* both = Add<CScTempoMsg>(8);
    ASSERT_EQ(AliasStaves(both, 8), (QVector<int>{0, 1}));
    staves[0]->GetPart()->RemoveStaff(0, true);
    staves = AllStaves(&score);
    ASSERT_EQ(staves.size(), 1);
    EXPECT_EQ(AliasStaves(both, 8), QVector<int>{0});
    EXPECT_EQ(both->GetAliasCount(), 1);
}

TEST_F(GuideSymbolStavesTest, ANewStaffShowsTheColumnsMultiBarRests)
{
    Column(3)->MakeLongRest(4, true);
    auto* rest = qobject_cast<CScLongRest*>(Column(3)->GetLongRest());
    ASSERT_NE(rest, nullptr);
    ASSERT_EQ(rest->GetAliasCount(), 3);
    score.GetPartList()->AddPart();
    staves[0]->GetPart()->AddStaff();
    staves = AllStaves(&score);
    ASSERT_EQ(staves.size(), 5);
    EXPECT_EQ(AliasStaves(rest, 3), (QVector<int>{0, 1, 2, 3, 4}));
}

} // namespace
