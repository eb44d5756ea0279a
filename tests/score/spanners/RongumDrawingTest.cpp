// The modulation line's drawn wave: its point counts, the band drawn and cut at the end, a damaged cycle or
// depth drawn bounded, the depth, cycle and sustain handles, the sustain point pulled along by the ends, and
// the tool's creation drag.
#include "EightBarLineTest.h"
#include "score/core/KindCode.h"
#include "score/effects/CScRongumEffect.h"
#include "score/spacing/CScGuideBar.h"
#include "foundation/outline/CMRectsBound.h"
#include "score/spanners/CScRongumMsg.h"

#include <memory>

namespace {

class RongumDrawingTest : public kit::EightBarLineTest
{
protected:
    // A line of a kind with its effect read from a stream, as a line gets any kind but 0.
    CScRongumMsg* Rongum(int from, int to, int startX, int endX, unsigned char kind)
    {
        auto* line = Line<CScRongumMsg>(from, to, startX, endX);
        line->SetRongumKind(kind);
        return line;
    }
};

TEST_F(RongumDrawingTest, AnEvenWaveHasAnEvenCountOfHalfWaves)
{
    struct Case {
        int length;
        size_t points;
    };
    // Cycle 14: ten cycles make 12 half-waves, three and a half make 5, taken down to 4.
    const Case cases[] = {{140, 73}, {49, 25}, {0, 13}};
    for (const Case& c : cases) {
        const auto points = CScRongumMsg::EvenWavePoints(CMPoint(10, 5), CMPoint(10 + c.length, 5), 12, 14);
        EXPECT_EQ(points.size(), c.points) << c.length;
        EXPECT_EQ(points.front(), CMPoint(0, 0));
        EXPECT_EQ(points.back(), CMPoint(0, 0)) << "the band closes";
    }
    // The first period ends two cycles along the line; the band reaches a depth up and down.
    const auto points = CScRongumMsg::EvenWavePoints(CMPoint(0, 0), CMPoint(140, 0), 12, 14);
    EXPECT_EQ(points[6], CMPoint(28, 0));
    int top = 0;
    int bottom = 0;
    for (const CMPoint& p : points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_EQ(top, -12);
    EXPECT_EQ(bottom, 12);
    // A fading wave has fewer, shrinking periods and none on a line of no length.
    EXPECT_EQ(CScRongumMsg::FadingWavePoints(CMPoint(0, 0), CMPoint(0, 0), 12, 14).size(), 1u);
    const auto fading = CScRongumMsg::FadingWavePoints(CMPoint(0, 0), CMPoint(140, 0), 12, 14);
    EXPECT_EQ((fading.size() - 1) % 6, 0u);
    EXPECT_GT(fading.size(), 7u);
}

TEST_F(RongumDrawingTest, TheWaveIsDrawnAlongTheLineAndCutAtItsEnd)
{
    CScRongumMsg* line = Rongum(1, 1, 40, 300, 0);
    const QImage image = Drawn(line->GetStartAlias());
    const QRect ink = kit::InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), (40 + 40) / 4, 2);
    EXPECT_LE(ink.right(), (300 + 40) / 4 + 1) << "cut at the end's x";
    EXPECT_GE(ink.right(), (300 + 40) / 4 - 3);
    EXPECT_LE(ink.height(), 2 * 12 / 4 + 3);
}

TEST_F(RongumDrawingTest, ADamagedCycleOrDepthIsDrawnBounded)
{
    for (short cycle : {short(0), short(-20)}) {
        CScRongumMsg* line = Rongum(1, 1, 40, 300, 0);
        line->SetCycle(cycle);
        line->SetDepth(-12);
        EXPECT_EQ(line->GetDrawnCycle(), line->GetLineSpace() / 4) << cycle;
        EXPECT_EQ(line->GetDrawnDepth(), 12) << cycle;
        const QImage image = Drawn(line->GetStartAlias());
        EXPECT_GT(kit::InkCount(image), 0) << cycle;
        EXPECT_LE(kit::InkBounds(image).height(), 2 * 12 / 4 + 3) << cycle;
        line->Delete(false);
    }
    // Read from a stream: the values stay as stored, a sustain count past the line comes back into it.
    CScRongumMsg stored;
    stored.SetInterBarNum(2);
    stored.SetCycle(0);
    stored.SetSustainInterBarNum(9);
    QByteArray bytes;
    auto read = RoundTrip(&stored, &bytes);
    EXPECT_EQ(read->GetCycle(), 0);
    EXPECT_EQ(read->GetSustainInterBarNum(), 2);
}

TEST_F(RongumDrawingTest, TheDepthAndCycleHandlesKeepTheirLimits)
{
    CScRongumMsg* line = Rongum(1, 2, 40, 200, 0);
    const int space = line->GetLineSpace();
    ASSERT_EQ(space, 24);
    struct Case {
        bool depth;
        int pointer;
        int result;
    };
    const Case cases[] = {
        {true, -10, 6}, {true, 20, 20}, {true, 100, 48}, {false, 10, 6}, {false, 30, 15}, {false, 200, 48},
    };
    for (const Case& c : cases) {
        if (c.depth) {
            line->DragDepthTo(c.pointer);
            EXPECT_EQ(line->GetDepth(), c.result) << c.pointer;
        } else {
            line->DragCycleTo(c.pointer);
            EXPECT_EQ(line->GetCycle(), c.result) << c.pointer;
        }
    }
}

TEST_F(RongumDrawingTest, TheHandlesAreHitWhereTheyAreDrawn)
{
    CScRongumMsg* line = Rongum(1, 1, 40, 300, 1);
    line->SetSustainPoint(Bar(1), CMPoint(100, 0));
    CScMultiBarMsgAlias* alias = line->GetStartAlias();
    // Points in the piece's own frame, where its line runs.
    CMPoint p1;
    CMPoint p2;
    line->GetSegmentPoints(alias, &p1, &p2, line->GetSegmentKind(alias));
    const int y = p1.y();
    EXPECT_EQ(p2.y(), y);
    CMPoint sustain(line->GetSustainPoint().x(), y);
    CMPoint cycle(sustain.x() + 2 * line->GetCycle(), y);
    CMPoint depth(p2.x(), y + line->GetDepth());
    EXPECT_EQ(line->AliasHitPart(nullptr, &depth, alias), CScRongumMsg::kHitDepth);
    EXPECT_EQ(line->AliasHitPart(nullptr, &cycle, alias), CScRongumMsg::kHitCycle);
    EXPECT_EQ(line->AliasHitPart(nullptr, &sustain, alias), CScRongumMsg::kHitSustain);
    // Kind 0 has no straight stretch and no sustain handle: its wave starts at the start.
    line->SetRongumKind(0);
    CMPoint fromStart(p1.x() + 2 * line->GetCycle(), y);
    EXPECT_EQ(line->AliasHitPart(nullptr, &fromStart, alias), CScRongumMsg::kHitCycle);
    EXPECT_NE(line->AliasHitPart(nullptr, &sustain, alias), CScRongumMsg::kHitSustain);
}

TEST_F(RongumDrawingTest, AKindWithAStretchAcrossABreakWavesOnlyAfterTheSustainPoint)
{
    // Over bars 2 to 5, the sustain point in bar 5 of the second system.
    CScRongumMsg* line = Rongum(2, 5, 20, 300, 1);
    line->SetSustainInterBarNum(3);
    line->SetSustainPoint(Bar(5), CMPoint(100, 0));
    const QImage first = Drawn(line->GetAliasInBar(Bar(2)));
    // The first piece is one straight line of the pen's width: a row or two of ink.
    ASSERT_GT(kit::InkCount(first), 0);
    EXPECT_LE(kit::InkBounds(first).height(), 2);
    // The last piece draws in its bar's frame, from its system's start.
    const QImage last = Drawn(line->GetAliasInBar(Bar(5)));
    const int sustain = (100 + 40) / 4;
    const QRect wave = kit::InkBounds(last.copy(sustain + 2, 0, last.width() - sustain - 2, last.height()));
    EXPECT_GT(wave.height(), 3) << "a wave after the sustain point";
    EXPECT_NEAR(wave.right() + sustain + 2, (300 + 40) / 4, 2) << "to the end";
    const QRect stretch = kit::InkBounds(last.copy(0, 0, sustain - 2, 120));
    EXPECT_EQ(stretch.left(), 0) << "from the system's start";
    EXPECT_LE(stretch.height(), 2) << "straight before it";
}

TEST_F(RongumDrawingTest, TheSustainPointStaysBetweenTheEnds)
{
    CScRongumMsg* line = Rongum(1, 2, 100, 200, 1);
    struct Case {
        int bar;
        int x;
        bool moved;
        int count;
        int atX;
    };
    const Case cases[] = {
        {1, 50, true, 0, 100},  // before the start: at the start
        {1, 150, true, 0, 150}, // inside
        {2, 900, true, 1, 200}, // past the end: at the end, in the end bar
        {4, 10, false, 1, 200}, // a bar the line does not cross: nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line->DragSustainHandle(Bar(c.bar), CMPoint(c.x, 0)), c.moved) << c.bar << " " << c.x;
        EXPECT_EQ(line->GetSustainInterBarNum(), c.count) << c.bar << " " << c.x;
        EXPECT_NEAR(line->GetSustainPoint().x(), c.atX, 1) << c.bar << " " << c.x;
    }
    // The start dragged past the sustain point pushes it to the new start; the end pulls it back.
    line->DragSustainHandle(Bar(2), CMPoint(50, 0));
    auto* pushed = qobject_cast<CScRongumMsg*>(line->DragStartHandle(Bar(2), CMPoint(120, 0), 0));
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->GetStartBar(), Bar(2));
    EXPECT_EQ(pushed->GetSustainInterBarNum(), 0);
    EXPECT_NEAR(pushed->GetSustainPoint().x(), 120, 1);
    pushed->DragSustainHandle(Bar(2), CMPoint(180, 0));
    CScMultiBarMsg* pulled = pushed->DragEndHandle(Bar(2), CMPoint(150, 0), 0);
    ASSERT_EQ(pulled, pushed);
    EXPECT_NEAR(pushed->GetSustainPoint().x(), 150, 1);
    EXPECT_EQ(pushed->GetEndPoint().y(), pushed->GetPosY()) << "the line stays level";
}

TEST_F(RongumDrawingTest, TheCreationDragPutsTheSustainPointAtTheStart)
{
    CScRongumMsg* line = Line<CScRongumMsg>(1, 1, 100, 100);
    const int space = line->GetLineSpace();
    ASSERT_TRUE(line->ExtendCreationTo(Bar(1), CMPoint(110, 30), 0));
    EXPECT_EQ(line->GetEndX(), 100 + space) << "an end almost on the start stands a line space after it";
    ASSERT_TRUE(line->ExtendCreationTo(Bar(3), CMPoint(60, 30), 0));
    EXPECT_EQ(line->GetInterBarNum(), 2);
    EXPECT_EQ(line->GetEndPoint().y(), line->GetPosY());
    EXPECT_EQ(line->GetSustainInterBarNum(), 0);
    EXPECT_NEAR(line->GetSustainPoint().x(), 100, 1);
}

TEST_F(RongumDrawingTest, AStaffSizeChangeScalesTheDepthOnly)
{
    CScRongumMsg* line = Line<CScRongumMsg>(1, 1, 100, 200);
    line->SetDepth(12);
    const short cycle = line->GetCycle();
    int sizes = 100075;
    EXPECT_EQ(line->SetAttribute(MakeActionCode("ChSS"), 0, &sizes), 0);
    EXPECT_EQ(line->GetDepth(), 9);
    EXPECT_EQ(line->GetCycle(), cycle);
    sizes = 75;
    line->SetAttribute(MakeActionCode("ChSS"), 0, &sizes);
    EXPECT_EQ(line->GetDepth(), 9) << "a value below 1000 changes nothing";
}

TEST_F(RongumDrawingTest, ASplitBarTakesTheSustainPointBehindTheSplit)
{
    CScRongumMsg* line = Rongum(1, 4, 100, 200, 1);
    struct Case {
        int ticks;
        int bars;
        int after;
    };
    // The sustain point in bar 2, split at 480: behind the split it goes into the new bar 3.
    const Case cases[] = {{960, 2, 480}, {480, 2, 0}, {240, 1, 240}};
    for (const Case& c : cases) {
        line->SetSustainInterBarNum(1);
        line->SetSustainTimeSlice(static_cast<short>(c.ticks));
        line->FollowSplitBar(2, 480);
        EXPECT_EQ(line->GetSustainInterBarNum(), c.bars) << c.ticks;
        EXPECT_EQ(line->GetSustainTimeSlice(), c.after) << c.ticks;
    }
}

// A line carried whole half a bar on keeps its sustain point as far behind its start in time as before, as
// its end does; carried past the last bars, the point clings to the end of the last one.
TEST_F(RongumDrawingTest, AMovedLineKeepsItsSustainPointAsFarBehindItsStart)
{
    CScRongumMsg* line = Rongum(1, 3, 100, 200, 1);
    line->SetTimePosition(0);
    line->SetTimeSliceOffsetX(0);
    line->SetSustainInterBarNum(1);
    line->SetSustainTimeSlice(480);
    line->SetSustainTimeSliceOffsetX(6);
    CScGuideBar* column = Bar(1)->GetSuperGuideBar();
    ASSERT_NE(column, nullptr);
    const int bar = column->GetBarDuration();
    ASSERT_GT(bar, 960);
    auto* moved =
        qobject_cast<CScRongumMsg*>(line->MoveBodyTo(Bar(1), CMPoint(column->GetPosXAtTime(960, 0), 0)));
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved, line);
    ASSERT_EQ(moved->GetStoredTimePosition(), 960);
    // bar + 480 behind the start at 0 before: bar + 480 behind 960 now.
    const int behind = bar + 480 + 960;
    EXPECT_EQ(moved->GetSustainInterBarNum(), behind / bar);
    EXPECT_EQ(moved->GetSustainTimeSlice(), behind % bar);
    EXPECT_EQ(moved->GetSustainTimeSliceOffsetX(), 6);

    // Into the last bar: the sustain point would lie beyond the bars; it stays inside the line.
    auto* last =
        qobject_cast<CScRongumMsg*>(moved->MoveBodyTo(Bar(7), CMPoint(column->GetPosXAtTime(0, 0), 0)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetStartBar(), Bar(7));
    EXPECT_EQ(last->GetSustainInterBarNum(), 0);
    EXPECT_LE(last->GetSustainTimeSlice(), last->GetEndTimeSlice());
}

TEST_F(RongumDrawingTest, ADepthDragIsOneUndoableStep)
{
    CScRongumMsg* line = Rongum(1, 1, 40, 300, 0);
    CScMultiBarMsgAlias* alias = line->GetStartAlias();
    line->SetClickedAlias(alias);
    line->SetHitPartID(CScRongumMsg::kHitDepth);
    CMPoint p1;
    CMPoint p2;
    line->GetSegmentPoints(alias, &p1, &p2, line->GetSegmentKind(alias));
    // The pointer 30 below the wave's end, in the line's own frame.
    const CMPoint inLine = CMPoint(p2.x(), p2.y() + 30) + alias->GetOffsetPoint() - line->GetOffsetPoint();
    QPoint pointer(inLine.x(), inLine.y());
    ASSERT_TRUE(line->MouseMove(nullptr, &pointer, 0));
    ASSERT_TRUE(line->MouseUp(nullptr, &pointer, 0));
    EXPECT_EQ(line->GetDepth(), 30);
    EXPECT_FALSE(line->IsEditStarted());
    score.Undo();
    EXPECT_EQ(line->GetDepth(), 12);
}

} // namespace

namespace {

// The band adds nothing to its system staff's outline, however deep its wave: it never pushes the staves
// around it apart.
TEST_F(RongumDrawingTest, TheBandAddsNothingToTheOutlineOfItsSystemStaff)
{
    // Across the break: a piece in each system.
    CScRongumMsg* line = Rongum(3, 5, 40, 300, 1);
    line->SetDepth(48);
    for (int bar : {3, 5}) {
        CScMultiBarMsgAlias* piece = line->GetAliasInBar(Bar(bar));
        ASSERT_NE(piece, nullptr);
        Drawn(piece);
        ASSERT_GT(piece->GetBoundRect().Height(), 2 * 48) << "the band is drawn as deep as its wave";
        CMRectsBound outline;
        piece->AddToOutline(&outline, CMPoint(0, 0), false);
        EXPECT_TRUE(outline.IsEmpty()) << bar;
    }
}

} // namespace
