// A line's own handle let go in the full score (the half-pedal peak, the modulation line's sustain point):
// the same line of the part score takes the new place in the same step, and one undo takes it back in both.
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LineHandleReplayTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_main = kit::MakeNewScore({QStringLiteral("Flute")}, 6);
        ASSERT_TRUE(m_main);
    }

    CScBar* Bar(CScScore* score, int number) { return score->GetStaffAt(0)->GetBarAt(number); }

    // A line from bar 1 to bar 3; then the part score, which copies it.
    template <class T> T* Line()
    {
        auto* line = new T(Bar(m_main.get(), 1));
        Bar(m_main.get(), 1)->AddSubObject(line);
        line->SetTimePosition(-1);
        line->AttachToBar(100, 0);
        line->SetInterBarNum(2);
        line->SetEndPoint(Bar(m_main.get(), 3), CMPoint(300, 0));
        line->CreateAliases(false);
        m_part = m_main->CreatePartScore(0);
        return line;
    }

    template <class T> T* InPart()
    {
        return m_part ? qobject_cast<T*>(Bar(m_part, 1)->FindSubObject(T().GetObjectKind())) : nullptr;
    }

    // The release of a drag of the handle over a point of a bar, in the line's own frame as the mouse gives it.
    template <class T> void ReleaseHandle(T* line, short part, int bar, CMPoint inBar)
    {
        m_main->GetActionManager()->Reset();
        const CMPoint onPages = Bar(m_main.get(), bar)->GetPositionOnPages() + inBar;
        const CMPoint own = onPages - Bar(m_main.get(), 1)->GetPositionOnPages() - line->GetOffsetPoint();
        QPoint at(own.x(), own.y());
        line->SetHitPartID(part);
        line->SetEditStarted(true);
        ASSERT_TRUE(line->MouseUp(nullptr, &at, 0));
        EXPECT_EQ(m_main->GetActionManager()->GetActionCount(), 1);
    }

    std::unique_ptr<CScScore> m_main;
    CScPartScore* m_part = nullptr;
};

TEST_F(LineHandleReplayTest, APeakLetGoInTheFullScoreMovesInThePartScoreToo)
{
    auto* line = Line<CScHalfPedal2Msg>();
    auto* copy = InPart<CScHalfPedal2Msg>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetAcuteInterBarNum(), line->GetAcuteInterBarNum());
    const short barsBefore = line->GetAcuteInterBarNum();
    const short timeBefore = line->GetAcuteTimeSlice();
    ReleaseHandle(line, CScHalfPedal2Msg::kHitPeak, 2, CMPoint(150, 0));
    ASSERT_EQ(line->GetAcuteInterBarNum(), 1);
    EXPECT_EQ(copy->GetAcuteInterBarNum(), 1);
    EXPECT_EQ(copy->GetAcuteTimeSlice(), line->GetAcuteTimeSlice());
    EXPECT_EQ(copy->GetAcuteTimeSliceOffsetX(), line->GetAcuteTimeSliceOffsetX());

    m_main->Undo();
    EXPECT_EQ(line->GetAcuteInterBarNum(), barsBefore);
    EXPECT_EQ(copy->GetAcuteInterBarNum(), barsBefore);
    EXPECT_EQ(copy->GetAcuteTimeSlice(), timeBefore);
}

TEST_F(LineHandleReplayTest, ASustainPointLetGoInTheFullScoreMovesInThePartScoreToo)
{
    auto* line = Line<CScRongumMsg>();
    auto* copy = InPart<CScRongumMsg>();
    ASSERT_NE(copy, nullptr);
    const short barsBefore = line->GetSustainInterBarNum();
    ReleaseHandle(line, CScRongumMsg::kHitSustain, 2, CMPoint(150, 0));
    ASSERT_EQ(line->GetSustainInterBarNum(), 1);
    EXPECT_EQ(copy->GetSustainInterBarNum(), 1);
    EXPECT_EQ(copy->GetSustainTimeSlice(), line->GetSustainTimeSlice());
    EXPECT_EQ(copy->GetSustainTimeSliceOffsetX(), line->GetSustainTimeSliceOffsetX());
    EXPECT_EQ(copy->GetDepth(), line->GetDepth());
    EXPECT_EQ(copy->GetCycle(), line->GetCycle());

    m_main->Undo();
    EXPECT_EQ(line->GetSustainInterBarNum(), barsBefore);
    EXPECT_EQ(copy->GetSustainInterBarNum(), barsBefore);
}

} // namespace
