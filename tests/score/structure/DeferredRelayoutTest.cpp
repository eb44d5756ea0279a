#include "StructureFixture.h"
#include "kit/HeadlessHost.h"

#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/DeferredRelayout.h"

#include <QPair>
#include <QVector>

namespace {

// Counts the flush's steps and passes the layouts on; re-flows are only recorded (page number, first bar
// of the system the re-flow starts from).
class CountingWork : public ScRelayoutWork
{
public:
    void LayOutBar(CScBar* bar) override
    {
        laidOut.append(bar);
        ScRelayoutWork::LayOutBar(bar);
    }
    void RespaceColumn(CScGuideBar* column) override { respaced.append(column); }
    void ReflowPageFrom(CScPage* page, CScSystem* system) override
    {
        reflowed.append({page->GetPageNo(), system->GetFirstBarNo()});
    }
    QVector<CScBar*> laidOut;
    QVector<CScGuideBar*> respaced;
    QVector<QPair<int, int>> reflowed;
};

class ChangingBarWidths : public HeadlessScPreferenceStates
{
public:
    explicit ChangingBarWidths(bool on) : m_bOn(on) {}
    bool GetState_ChangeMeasWidth() const override { return m_bOn; }

private:
    bool m_bOn;
};

// Two staves, sixteen bars: page 1 shows bars 0-3 and 4-7 and ends with a page break after bar 7; page 2
// shows 8-11 and 12-15.
class DeferredRelayoutTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        BuildParts(&score, {2}, 16);
        CScPage* first = AppendPage(&score);
        AppendSystem(first, 4);
        AppendSystem(first, 4);
        CScPage* second = AppendPage(&score);
        AppendSystem(second, 4);
        AppendSystem(second, 4);
        score.GetPartList()->GetGuideBarAt(7)->SetLayoutMarkKind(2);
        staves = AllStaves(&score);
        SetDeferredRelayoutWork(&work);
    }
    void TearDown() override
    {
        ResetDeferredRelayout();
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        StructureTest::TearDown();
    }
    CScBar* Bar(int staff, int number) { return staves[staff]->GetBarAt(number); }
    CScGuideBar* Column(int number) { return score.GetPartList()->GetGuideBarAt(number); }

    CScScore score;
    QVector<CScStaff*> staves;
    CountingWork work;
};

TEST_F(DeferredRelayoutTest, AFlushLaysOutEachBarAndSpacesEachColumnOnceAndReflowsTheRange)
{
    ChangingBarWidths on(true);
    ScPreferenceStates::Register(&on);
    BeginDeferredRelayout();
    for (CScBar* bar : {Bar(0, 7), Bar(1, 7), Bar(0, 3), Bar(0, 12), Bar(0, 7), Bar(1, 3)})
        bar->UpdateLayout(0, true);
    EXPECT_TRUE(work.laidOut.isEmpty());
    FlushDeferredRelayout();

    EXPECT_EQ(work.laidOut, (QVector<CScBar*>{Bar(0, 7), Bar(1, 7), Bar(0, 3), Bar(0, 12), Bar(1, 3)}));
    EXPECT_EQ(work.respaced, (QVector<CScGuideBar*>{Column(7), Column(3), Column(12)}));
    // From the system of bar 3 on its page, then the next page, up to the page of bar 12.
    EXPECT_EQ(work.reflowed, (QVector<QPair<int, int>>{{0, 0}, {1, 8}}));
    EXPECT_FALSE(IsDeferredRelayout());
}

// An ossia's bars are laid out and their columns spaced with the others, but they number their own bars: they
// do not pull the re-flow back to the score's first system.
TEST_F(DeferredRelayoutTest, OssiaBarsAreLaidOutButDoNotWidenTheReflowedRange)
{
    ChangingBarWidths on(true);
    ScPreferenceStates::Register(&on);
    auto* ossia = new CScOssiaSystem(score.GetPageList()->GetPageAt(1));
    score.GetPageList()->GetPageAt(1)->AddSubObject(ossia);
    ossia->CreateStaffWithBars(2, 0);
    CScBar* ossiaBar = ossia->GetPartList()->GetStaffAt(0)->GetBarAt(0);
    ASSERT_NE(ossiaBar, nullptr);
    ASSERT_LT(ossiaBar->GetBarNo(), 4);

    BeginDeferredRelayout();
    for (CScBar* bar : {Bar(0, 5), ossiaBar, Bar(0, 12)})
        bar->UpdateLayout(0, true);
    FlushDeferredRelayout();

    EXPECT_EQ(work.laidOut, (QVector<CScBar*>{Bar(0, 5), ossiaBar, Bar(0, 12)}));
    EXPECT_EQ(work.respaced, (QVector<CScGuideBar*>{Column(5), ossiaBar->GetSuperGuideBar(), Column(12)}));
    // From the system of bar 5 (bars 4-7), then the next page.
    EXPECT_EQ(work.reflowed, (QVector<QPair<int, int>>{{0, 4}, {1, 8}}));
}

TEST_F(DeferredRelayoutTest, WithoutChangingBarWidthsNoPageIsReflowed)
{
    ChangingBarWidths off(false);
    ScPreferenceStates::Register(&off);
    BeginDeferredRelayout();
    Bar(0, 5)->UpdateLayout(0, true);
    FlushDeferredRelayout();
    EXPECT_EQ(work.laidOut.size(), 1);
    EXPECT_EQ(work.respaced.size(), 1);
    EXPECT_TRUE(work.reflowed.isEmpty());
}

TEST_F(DeferredRelayoutTest, NestedBracketsKeepTheOuterBarsUntilTheOutermostFlush)
{
    BeginDeferredRelayout();
    Bar(0, 2)->UpdateLayout(0, true);
    BeginDeferredRelayout();
    Bar(0, 9)->UpdateLayout(0, true);
    FlushDeferredRelayout();
    EXPECT_TRUE(IsDeferredRelayout());
    EXPECT_TRUE(work.laidOut.isEmpty());
    Bar(0, 4)->UpdateLayout(0, true);
    FlushDeferredRelayout();
    EXPECT_FALSE(IsDeferredRelayout());
    EXPECT_EQ(work.laidOut, (QVector<CScBar*>{Bar(0, 2), Bar(0, 9), Bar(0, 4)}));
}

TEST_F(DeferredRelayoutTest, ALayoutThatMayNotWaitRunsAtOnceAndAStrayFlushDoesNothing)
{
    FlushDeferredRelayout();
    EXPECT_EQ(GetDeferredRelayoutDepth(), 0);
    BeginDeferredRelayout();
    Bar(0, 1)->UpdateLayout(0, false);
    FlushDeferredRelayout();
    EXPECT_TRUE(work.laidOut.isEmpty());
    EXPECT_TRUE(work.respaced.isEmpty());
    // Outside a bracket nothing is queued.
    AddDeferredRelayoutBar(Bar(0, 1));
    BeginDeferredRelayout();
    FlushDeferredRelayout();
    EXPECT_TRUE(work.laidOut.isEmpty());
}

} // namespace
