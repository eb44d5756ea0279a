#include "../structure/StructureFixture.h"

#include "score/spanners/CScGlissandoMsg.h"

namespace {

using GlissandoPlayStreamTest = StructureTest;

// How a glissando plays travels with it; one without those values (as older builds wrote every glissando)
// reads as a whole-tone run between its notes.
TEST_F(GlissandoPlayStreamTest, PlayModeAndPitchesSurviveTheStream)
{
    StreamContextHolder context(false);
    CScGlissandoMsg plain(nullptr);
    std::unique_ptr<CScObject> old(ReadObjectBytes(WriteObjectBytes(&plain, context.Get()), nullptr, context.Get()));
    auto* oldCopy = qobject_cast<CScGlissandoMsg*>(old.get());
    ASSERT_NE(oldCopy, nullptr);
    EXPECT_EQ(oldCopy->GetPlayMode(), 0);
    EXPECT_EQ(oldCopy->GetStartPitch(), CScGlissandoMsg::kAtNote);
    EXPECT_EQ(oldCopy->GetEndPitch(), CScGlissandoMsg::kAtNote);

    CScGlissandoMsg run(nullptr);
    run.SetPlayMode(2);
    run.SetStartPitch(60);
    run.SetEndPitch(72);
    EXPECT_EQ(OwnProperties(&run).size(), OwnProperties(&plain).size() + 6);
    std::unique_ptr<CScObject> read(ReadObjectBytes(WriteObjectBytes(&run, context.Get()), nullptr, context.Get()));
    auto* copy = qobject_cast<CScGlissandoMsg*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPlayMode(), 2);
    EXPECT_EQ(copy->GetStartPitch(), 60);
    EXPECT_EQ(copy->GetEndPitch(), 72);
}

} // namespace
