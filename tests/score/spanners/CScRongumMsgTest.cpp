// The modulation line: its drawn shape and its playing values survive the stream and copies, and a playing
// value change replaces the effect as one undoable step.
#include "../structure/StructureFixture.h"

#include "score/effects/CScRongumEffect.h"
#include "score/spanners/CScRongumMsg.h"

#include <memory>

namespace {

using RongumMsgTest = StructureTest;

TEST_F(RongumMsgTest, ShapeAndPlayingValuesSurviveTheStreamAndCopies)
{
    CScRongumMsg line;
    // Outside a score the line space is 24: depth half of it, cycle 1.2 depths.
    EXPECT_EQ(line.GetDepth(), 12);
    EXPECT_EQ(line.GetCycle(), 14);
    ASSERT_NE(dynamic_cast<CScRongumEffect*>(line.GetEffect()), nullptr);
    EXPECT_EQ(line.GetRongumKind(), 0);

    line.SetInterBarNum(1);
    line.SetDepth(20);
    line.SetCycle(-7);
    line.SetSustainTimeSlice(240);
    line.SetSustainTimeSliceOffsetX(-3);
    line.SetSustainInterBarNum(1);
    line.SetRongumKind(2);
    line.SetPlayDepth(50);
    line.SetDelay(120);
    line.SetPlayCycle(60);

    const QByteArray bytes = WriteObjectBytes(&line, nullptr);
    std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, nullptr, nullptr));
    auto* back = qobject_cast<CScRongumMsg*>(read.get());
    ASSERT_NE(back, nullptr);
    CScRongumMsg duplicate;
    duplicate.CopyData(&line);
    for (CScRongumMsg* other : {back, &duplicate}) {
        EXPECT_EQ(other->GetInterBarNum(), 1);
        EXPECT_EQ(other->GetDepth(), 20);
        EXPECT_EQ(other->GetCycle(), -7);
        EXPECT_EQ(other->GetSustainTimeSlice(), 240);
        EXPECT_EQ(other->GetSustainTimeSliceOffsetX(), -3);
        EXPECT_EQ(other->GetSustainInterBarNum(), 1);
        EXPECT_EQ(other->GetRongumKind(), 2);
        EXPECT_EQ(other->GetPlayDepth(), 50);
        EXPECT_EQ(other->GetDelay(), 120);
        EXPECT_EQ(other->GetPlayCycle(), 60);
        EXPECT_NE(other->GetEffect(), line.GetEffect());
    }
}

TEST_F(RongumMsgTest, APlayingValueReplacesTheEffectKeepingTheOthers)
{
    CScRongumMsg line;
    line.SetPlayDepth(50);
    line.SetPlayCycle(60);
    const CScBaseEffect* before = line.GetEffect();
    line.SetPlayCycle(60); // the value it holds: the effect stays
    EXPECT_EQ(line.GetEffect(), before);
    line.SetDelay(200);
    EXPECT_NE(line.GetEffect(), before);
    EXPECT_EQ(line.GetPlayDepth(), 50);
    EXPECT_EQ(line.GetPlayCycle(), 60);
    EXPECT_EQ(line.GetDelay(), 200);
}

} // namespace
