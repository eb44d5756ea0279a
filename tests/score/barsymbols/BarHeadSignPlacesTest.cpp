// Where a laid-out bar's key and time signatures stand, as its column tells the marks that line up with them:
// after the opening clef at a system's start, from the bar line inside a system, the time behind the key; a
// rehearsal mark in a system's first bar is moved past the clef by them.
#include "../barattributes/SignatureDrawing.h"
#include "kit/score/ScoreBuilder.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class BarHeadSignPlacesTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        PrepareMusicDrawing();
        ApplicationMode::Set(ApplicationMode::kNotation);
        score = kit::MakeNewScore({"Flute"}, 12);
        CScPage* page = score->GetPage(0);
        ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);
        ASSERT_GE(score->GetFirstSystem()->GetBarCount(), 3);
    }
    void TearDown() override
    {
        score.reset();
        ApplicationMode::Reset();
    }
    CScBar* Bar(int number) { return score->GetStaffAt(0)->GetBarAt(number); }
    CScGuideBar* Column(int number) { return score->GetPartList()->GetGuideBarAt(number); }
    int Space() { return score->GetFirstSystem()->GetSystemStaffAt(0)->GetStaffHeightPt(); }

    std::unique_ptr<CScScore> score;
};

TEST_F(BarHeadSignPlacesTest, TheColumnsKnowWhereTheirKeyAndTimeStand)
{
    const int s = Space();
    // Two sharps from the start: the key after the clef, the time behind the two sharps.
    CScKeySignMsg sharps;
    sharps.CopyKeySign(qobject_cast<CScKeySignMsg*>(Bar(0)->GetKeySign()));
    sharps.SetAcciKind(1);
    sharps.SetAcciCount(2);
    score->ApplyKeySignChange(Bar(0), &sharps, score->GetBarCount(), false, false, 0, false, true, 0);
    ASSERT_EQ(Bar(0)->GetKeyAcciCount(), 2);
    score->JustifySystemsWithChangedBarHeads();
    // The opening clef's three spaces and the score's space before the key after it.
    const int clefRoom = 3 * s + s * score->GetHeadSpacing()->GetSpaceBeforeKey() / 4;
    EXPECT_EQ(Column(0)->GetPosKeySign(), clefRoom);
    EXPECT_EQ(Column(0)->GetPosTimeSign(), clefRoom + 2 * s + s / 2);
    // Inside the system nothing stands before the signs but the bar line, and the score's space after it.
    const int lead = s * score->GetHeadSpacing()->GetSpaceBeforeTime() / 4;
    EXPECT_EQ(Column(1)->GetPosKeySign(), lead);
    EXPECT_EQ(Column(1)->GetPosTimeSign(), lead);
    // The next system's opening bar has its clef and key again.
    CScSystem* second = score->GetFirstSystem()->GetNextSystem();
    ASSERT_NE(second, nullptr);
    CScGuideBar* opening = Column(second->GetFirstBarNo());
    EXPECT_EQ(opening->GetPosKeySign(), clefRoom);
    EXPECT_EQ(opening->GetPosTimeSign(), clefRoom + 2 * s + s / 2);
}

TEST_F(BarHeadSignPlacesTest, ARehearsalMarkInASystemsFirstBarStandsPastTheClef)
{
    const int s = Space();
    score->GetHeadSpacing()->SetSpaceBeforeKey(4);
    CScRehearsalMark pattern;
    CScRehearsalMark* opening = pattern.AddToColumn(Bar(0));
    CScRehearsalMark* inner = pattern.AddToColumn(Bar(1));
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(inner, nullptr);
    CScGuideMsgAlias* first = opening->FindAliasIn(Bar(0));
    CScGuideMsgAlias* second = inner->FindAliasIn(Bar(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(opening->GetHorizontalShift(first), Column(0)->GetPosKeySign() - s)
        << "the clef's room less the space before the key";
    EXPECT_EQ(inner->GetHorizontalShift(second), 0);
}

// The opening clef, drawn as the bar draws it (a quarter space past the line), leaves half a space clear
// before the key and the time after it: with three spaces of room a time's digits touched the G clef.
TEST_F(BarHeadSignPlacesTest, TheOpeningClefsInkEndsHalfASpaceBeforeTheSignAfterIt)
{
    const int s = Space();
    const int signX = Column(0)->GetPosKeySign();
    EXPECT_EQ(Column(0)->GetPosTimeSign(), signX) << "no key: the time stands where a key would";
    struct Case {
        unsigned char clef;
        const char* name;
    };
    for (const Case& c : {Case{1, "G"}, Case{2, "F"}, Case{6, "C on the fourth line"}}) {
        SignatureCanvas canvas(s);
        CMDC* dc = canvas.DC();
        CScClefMsg clef(Bar(0));
        clef.SetClefType(c.clef);
        dc->SetWindowOrg(dc->GetWindowOrg() + CMPoint(s / 4, 0));
        clef.DrawClef(dc, score.get(), score->GetStaffAt(0), CMColorRef(0, 0, 0), true);
        const QRect ink = kit::InkBounds(canvas.Finish());
        ASSERT_FALSE(ink.isNull()) << c.name;
        const int inkRight = ink.right() + 1 - SignatureCanvas::kOriginX;
        EXPECT_GT(inkRight, 2 * s) << c.name << ": the clef is drawn whole";
        EXPECT_GE(signX - inkRight, s / 2) << c.name << " clef ends at " << inkRight << ", the sign at " << signX;
    }
}

} // namespace
