// What the bar symbols add to the outline of a system staff (the room a part's layout keeps between staves):
// a multi-bar rest only its number, a rehearsal mark its frame less the room around it, a tempo mark its ink.
#include "../barattributes/SignatureDrawing.h"
#include "kit/score/ScoreBuilder.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GuideSymbolOutlineTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        PrepareMusicDrawing();
        score = kit::MakeNewScore({"Flute"}, 8);
        ASSERT_TRUE(score);
    }
    CScBar* Bar(int number) { return score->GetStaffAt(0)->GetBarAt(number); }
    CScGuideBar* Column(int number) { return score->GetPartList()->GetGuideBarAt(number); }

    std::unique_ptr<CScScore> score;
};

struct Extent
{
    bool empty;
    int top;
    int bottom;
};

Extent OutlineOf(CScObject* alias)
{
    CMRectsBound outline;
    alias->AddToOutline(&outline, CMPoint(0, 0), false);
    return {outline.IsEmpty(), outline.GetTop(), outline.GetBottom()};
}

} // namespace

TEST_F(GuideSymbolOutlineTest, ARehearsalMarkAddsItsFrameLessItsMarginAndATempoMarkItsInk)
{
    CScRehearsalMark pattern;
    CScRehearsalMark* mark = pattern.AddToColumn(Bar(0));
    ASSERT_TRUE(mark);
    CScGuideMsgAlias* alias = mark->FindAliasIn(Bar(0));
    ASSERT_TRUE(alias);
    const CMRect frame = alias->GetBoundRect();
    ASSERT_GT(frame.Height(), 16);
    const Extent rehearsal = OutlineOf(alias);
    EXPECT_FALSE(rehearsal.empty);
    EXPECT_EQ(rehearsal.top, frame.top() + 8);
    EXPECT_EQ(rehearsal.bottom, frame.bottom() - 8);

    CScTempoMsg tempo;
    auto* tempoAlias = qobject_cast<CScGuideMsgAlias*>(tempo.AddToColumn(Bar(1), Column(1), score.get()));
    ASSERT_TRUE(tempoAlias);
    auto* placed = qobject_cast<CScTempoMsg*>(tempoAlias->GetOriginalMsg());
    ASSERT_TRUE(placed);
    const CMRect ink = placed->GetLayoutRect(score.get());
    ASSERT_FALSE(ink.IsRectEmpty());
    // The font's extents reach beyond the ink: the outline keeps only what is drawn.
    ASSERT_NE(ink, tempoAlias->GetBoundRect());
    const Extent tempoExtent = OutlineOf(tempoAlias);
    EXPECT_EQ(tempoExtent.top, ink.top());
    EXPECT_EQ(tempoExtent.bottom, ink.bottom());

    // A mark in white is measured by the ink it would have in black: it left nothing, and the layout made no
    // room for it.
    placed->SetColor(CMColorRef(255, 255, 255), false);
    placed->SetSymbolColor(CMColorRef(255, 255, 255), false);
    placed->ResetCachedRect();
    EXPECT_EQ(placed->GetLayoutRect(score.get()), ink);
    const Extent white = OutlineOf(tempoAlias);
    EXPECT_FALSE(white.empty);
    EXPECT_EQ(white.top, ink.top());
    EXPECT_EQ(white.bottom, ink.bottom());
    EXPECT_EQ(placed->GetColor(), CMColorRef(255, 255, 255)) << "its own colour comes back";

    // A hidden alias adds nothing.
    alias->SetVisible(false);
    EXPECT_TRUE(OutlineOf(alias).empty);
}

TEST_F(GuideSymbolOutlineTest, AMultiBarRestAddsItsNumberAndNotItsBar)
{
    score->GetPartList()->MakeLongRest(Column(2), 3, false, false);
    CScLongRest* rest = Column(2)->GetLongRest();
    ASSERT_TRUE(rest);
    CScGuideMsgAlias* alias = rest->FindAliasIn(Bar(2));
    ASSERT_TRUE(alias);
    ASSERT_TRUE(rest->IsNumberVisible());
    const int h = score->GetStaffAt(0)->GetStaffHeightPt(-1);
    // The number stands above the staff, the bar in its middle: the outline ends above the top line.
    const Extent shown = OutlineOf(alias);
    ASSERT_FALSE(shown.empty);
    EXPECT_LT(shown.bottom, -4 * h);
    EXPECT_LT(shown.top, shown.bottom);
    unsigned char hidden = 0;
    rest->SetAttribute(MakeActionCode("LRVw"), 0, &hidden);
    ASSERT_FALSE(rest->IsNumberVisible());
    EXPECT_TRUE(OutlineOf(alias).empty);
}
