#include "score/spacing/CScGuideBar.h"

#include "score/spacing/CScTimeSlice.h"

#include <gtest/gtest.h>

namespace {

// A column whose note area runs from x 100 to x 1060 over 1920 ticks, slices at 0 (x 0) and 960 (x 600).
class CScGuideBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        column.SetNoteStart(100);
        column.SetViewWidth(1100);
        column.SetWidthPreview(40);
        column.SetIdealNoteViewWidth(960); // slices are stored at the shown scale
        column.SetBarDuration(1920);
        column.SetNoteHeadWidth(30);
        AddSlice(0, 0);
        AddSlice(960, 600);
    }
    void AddSlice(int time, int x)
    {
        auto* slice = new CScTimeSlice(&column);
        slice->SetTimePosition(time);
        slice->SetBasePosX(x);
        column.AddSubObject(slice);
    }
    CScGuideBar column{nullptr};
};

TEST_F(CScGuideBarTest, TimeToXUsesSlicesAndInterpolatesBetweenThem)
{
    EXPECT_EQ(column.GetPosXAtTime(0, 0), 100);
    EXPECT_EQ(column.GetPosXAtTime(960, 0), 700);
    EXPECT_EQ(column.GetPosXAtTime(480, 0), 400);        // halfway between the slices
    EXPECT_EQ(column.GetPosXAtTime(1440, 0), 700 + 180); // halfway to the end of the note area
    EXPECT_EQ(column.GetPosXAtTime(1920, 0), 1060);
    EXPECT_EQ(column.GetPosXAtTime(-1, 0), 0);
    EXPECT_EQ(column.FindTimeSlice(960)->GetBasePosX(), 600);
    EXPECT_EQ(column.FindTimeSlice(480), nullptr);
}

TEST_F(CScGuideBarTest, XToTimeSnapsWithinOneAndAHalfNoteHeads)
{
    int remainder = -1;
    EXPECT_EQ(column.FindTimeAtPosX(730, true, &remainder), 960);
    EXPECT_EQ(remainder, 30);
    EXPECT_EQ(column.FindTimeAtPosX(400, false, &remainder), 480);
    EXPECT_EQ(remainder, 0);
    EXPECT_EQ(column.FindTimeAtPosX(50, true, &remainder), -1); // left of the note area
    EXPECT_EQ(remainder, 50);
    EXPECT_EQ(column.FindTimeAtPosX(1080, false, &remainder), 1920);
    EXPECT_EQ(remainder, 20);
}

TEST_F(CScGuideBarTest, HiddenColumnMapsNothing)
{
    column.SetViewWidth(0);
    int remainder = 0;
    EXPECT_EQ(column.GetPosXAtTime(960, 0), 0);
    EXPECT_EQ(column.FindTimeAtPosX(400, false, &remainder), -1);
    EXPECT_EQ(remainder, 400);
}

} // namespace
