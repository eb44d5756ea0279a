// Half-pedal lines: both forms through the stream, the first form's reverse command, and the second form's
// peak kept inside the line by its drag, by the creation drag and by a read stream that points past the end.
#include "EightBarLineTest.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScHalfPedal1Msg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

#include <memory>

namespace {

class HalfPedalTest : public kit::EightBarLineTest
{
protected:
    CScHalfPedal2Msg* Pedal(int from, int to, int startX, int endX) { return Line<CScHalfPedal2Msg>(from, to, startX, endX); }
};

TEST_F(HalfPedalTest, BothFormsWriteOnlyWhatDiffersFromNewAndReadItBack)
{
    QByteArray bytes;
    CScHalfPedal1Msg first;
    RoundTrip(&first, &bytes);
    EXPECT_LT(FirstTag(bytes), 100);

    first.SetLineStyle(2);
    first.SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    auto firstRead = RoundTrip(&first, &bytes);
    EXPECT_EQ(FirstTag(bytes), CScHalfPedal1Msg::kPropLineStyle);
    EXPECT_EQ(firstRead->GetLineStyle(), 2);
    EXPECT_TRUE(firstRead->IsInversed());
    EXPECT_FALSE(first.IsHorizoned());

    CScHalfPedal2Msg second;
    EXPECT_TRUE(second.IsHorizoned());
    RoundTrip(&second, &bytes);
    EXPECT_LT(FirstTag(bytes), 100);
    second.SetAcuteTimeSlice(480);
    second.SetAcuteTimeSliceOffsetX(-12);
    second.SetAcuteInterBarNum(1);
    second.SetInterBarNum(2);
    auto secondRead = RoundTrip(&second, &bytes);
    EXPECT_EQ(FirstTag(bytes), CScHalfPedal2Msg::kPropAcuteTimeSlice);
    EXPECT_EQ(secondRead->GetAcuteTimeSlice(), 480);
    EXPECT_EQ(secondRead->GetAcuteTimeSliceOffsetX(), -12);
    EXPECT_EQ(secondRead->GetAcuteInterBarNum(), 1);
    EXPECT_EQ(secondRead->GetLineStyle(), 0);
    EXPECT_TRUE(secondRead->IsHorizoned());

    // A count past the line's bars reads as its end bar.
    second.SetAcuteInterBarNum(7);
    EXPECT_EQ(RoundTrip(&second, &bytes)->GetAcuteInterBarNum(), 2);
    second.SetAcuteInterBarNum(1);

    CScHalfPedal2Msg copy;
    copy.CopyData(&second);
    EXPECT_EQ(copy.GetAcuteTimeSlice(), 480);
    EXPECT_EQ(copy.GetAcuteInterBarNum(), 1);
}

TEST_F(HalfPedalTest, TheReverseCommandTurnsTheHooksOverInOneUndoableStep)
{
    auto* line = new CScHalfPedal1Msg(Bar(0));
    Bar(0)->AddSubObject(line);
    EXPECT_EQ(line->SetAttribute(MakeActionCode("BaPl"), 0, nullptr), 0);
    EXPECT_TRUE(line->IsInversed());
    EXPECT_EQ(line->SetAttribute(MakeActionCode("BaPl"), 0, nullptr), 0);
    EXPECT_FALSE(line->IsInversed());
    // The change command is accepted and changes nothing.
    EXPECT_EQ(line->SetAttribute(MakeActionCode("CgSu"), 5, nullptr), 0);
    EXPECT_FALSE(line->IsInversed());
}

TEST_F(HalfPedalTest, ThePeakDragStaysALineSpaceInsideTheEnds)
{
    CScHalfPedal2Msg* pedal = Pedal(1, 2, 100, 300);
    const int h = Bar(1)->GetSuperSystemStaff()->GetStaffHeightPt();
    ASSERT_GT(h, 0);
    struct Case {
        int bar;
        int x;
        int peakBars;
        int peakX;
    };
    const Case cases[] = {
        {1, 50, 0, 100 + h},  // before the start in its bar: a line space after the start
        {1, 250, 0, 250},     // inside
        {0, 200, 0, 250},     // a bar without a piece of the line: the peak stays
        {2, 100, 1, 100},     // in the end bar
        {2, 900, 1, 300 - h}, // past the end: a line space before it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pedal->DragAcuteHandle(Bar(c.bar), CMPoint(c.x, 0)), c.bar != 0) << c.bar << " " << c.x;
        EXPECT_EQ(pedal->GetAcuteInterBarNum(), c.peakBars) << c.bar << " " << c.x;
        EXPECT_NEAR(pedal->GetAcutePoint().x(), c.peakX, 1) << c.bar << " " << c.x;
    }
    EXPECT_FALSE(pedal->DragAcuteHandle(Bar(5), CMPoint(10, 0)));
}

TEST_F(HalfPedalTest, APeakPointingPastTheEndIsPulledBackBeforeIt)
{
    CScHalfPedal2Msg* pedal = Pedal(1, 2, 100, 300);
    pedal->SetAcuteInterBarNum(40);
    EXPECT_EQ(pedal->GetAcuteBar(), nullptr);
    pedal->KeepAcuteInside();
    EXPECT_EQ(pedal->GetAcuteInterBarNum(), 1);
    EXPECT_EQ(pedal->GetAcuteBar(), Bar(2));
    EXPECT_LT(pedal->GetAcutePoint().x(), 300);
}

TEST_F(HalfPedalTest, ACreationDragReleasedOnTheStartGivesTheShortestLine)
{
    CScHalfPedal2Msg* pedal = Pedal(1, 1, 100, 400);
    const int space = pedal->GetLineSpace();
    ASSERT_TRUE(pedal->ExtendCreationTo(Bar(1), CMPoint(101, 0), 0));
    EXPECT_EQ(pedal->GetInterBarNum(), 0);
    EXPECT_EQ(pedal->GetEndX(), pedal->GetPosX() + 2 * space);
    EXPECT_EQ(pedal->GetAcuteInterBarNum(), 0);
    EXPECT_EQ(pedal->GetAcutePoint().x(), pedal->GetPosX() + space);
}

TEST_F(HalfPedalTest, TheFirstFormsHooksRiseAtTheStartAndFallAtTheEndUnlessInverted)
{
    for (bool inverted : {false, true}) {
        auto* line = new CScHalfPedal1Msg(Bar(1));
        Bar(1)->AddSubObject(line);
        line->SetTimePosition(-1);
        line->AttachToBar(0, 0);
        line->SetEndPoint(Bar(1), CMPoint(200, 0));
        line->CreateAliases(false);
        line->SetInversed(inverted);
        const int space = line->GetLineSpace();
        const QImage image = Drawn(line->GetStartAlias());
        const int up = (240 - space + 4) / 4;
        const int down = (240 + space - 4) / 4;
        EXPECT_EQ(InkNear(image, 40 / 4, up), !inverted) << inverted;
        EXPECT_EQ(InkNear(image, 40 / 4, down), inverted) << inverted;
        EXPECT_EQ(InkNear(image, 240 / 4, down), !inverted) << inverted;
        EXPECT_EQ(InkNear(image, 240 / 4, up), inverted) << inverted;
        line->Delete(false);
    }
}

TEST_F(HalfPedalTest, AcrossABreakOnlyThePieceOfThePeaksSystemDrawsThePeak)
{
    CScHalfPedal2Msg* pedal = Pedal(2, 5, 20, 150);
    pedal->SetAcuteInterBarNum(0);
    pedal->SetAcutePoint(Bar(2), CMPoint(150, 0));
    const int h = Bar(2)->GetSuperSystemStaff()->GetStaffHeightPt();
    const int apexRow = (240 - h + 4) / 4;
    const QImage first = Drawn(pedal->GetAliasInBar(Bar(2)));
    EXPECT_TRUE(InkNear(first, (150 + 40) / 4, apexRow));
    EXPECT_TRUE(InkNear(first, (20 + 40) / 4, apexRow)); // the start hook
    // The last piece is drawn in its bar's frame, from its system's start.
    const int shift = Bar(5)->GetPosX();
    const QImage last = Drawn(pedal->GetAliasInBar(Bar(5)), shift);
    ASSERT_GT(kit::InkCount(last), 0);
    EXPECT_TRUE(InkNear(last, (150 + 40 + shift) / 4, apexRow)); // the end hook
    // Above the line the last piece shows only its end hook.
    const QRect above = kit::InkBounds(last.copy(0, 0, last.width(), 240 / 4 - 2));
    EXPECT_GE(above.left(), (150 + 40 + shift) / 4 - 2);
}

TEST_F(HalfPedalTest, AnEndDraggedPastTheOtherMirrorsTheFirstForm)
{
    struct Case {
        bool dragStart;
        int bar;
        int x;
        int startBar;
        int count;
    };
    // The line runs over bars 2 and 3, from x 100 to x 200.
    const Case cases[] = {
        {false, 1, 150, 1, 1}, // the end before the start bar: the line runs from there to the old start
        {false, 2, 50, 2, 0},  // the end before the start in its bar
        {true, 5, 80, 3, 2},   // the start past the end bar: from the old end to there
        {true, 2, 150, 2, 1},  // the start moved but not past the end: as any line, not turned over
    };
    for (const Case& c : cases) {
        auto* line = new CScHalfPedal1Msg(Bar(2));
        Bar(2)->AddSubObject(line);
        line->SetTimePosition(-1);
        line->AttachToBar(100, 0);
        line->SetInterBarNum(1);
        line->SetEndPoint(Bar(3), CMPoint(200, 0));
        line->CreateAliases(false);
        CScMultiBarMsg* standing =
            c.dragStart ? line->DragStartHandle(Bar(c.bar), CMPoint(c.x, 0), 0) : line->DragEndHandle(Bar(c.bar), CMPoint(c.x, 0), 0);
        auto* mirrored = qobject_cast<CScHalfPedal1Msg*>(standing);
        ASSERT_NE(mirrored, nullptr);
        const bool past = !(c.dragStart && c.bar == 2);
        EXPECT_EQ(mirrored->GetStartBar(), Bar(c.startBar)) << c.bar;
        EXPECT_EQ(mirrored->GetInterBarNum(), c.count) << c.bar;
        EXPECT_EQ(mirrored->IsInversed(), past) << c.bar;
        EXPECT_EQ(mirrored->GetAliasCount(), c.count + 1) << c.bar;
        if (past) {
            EXPECT_EQ(mirrored->GetHitPartID(), c.dragStart ? 2 : 1) << c.bar;
        }
        mirrored->Delete(false);
    }
}

} // namespace
