#include "../structure/StructureFixture.h"

#include "score/graphics/CScArpeggioMsg.h"

namespace {

using ArpeggioStreamTest = StructureTest;

// The roll's divisions travel only when they differ from 48, so what older builds wrote reads as a mark of 48
// divisions; the direction is an object flag and travels with the flags.
TEST_F(ArpeggioStreamTest, DivisionsAndDirectionSurviveTheStream)
{
    CScArpeggioMsg plain(nullptr);
    plain.SetHeight(200);
    EXPECT_EQ(plain.GetDivPerBeat(), 48);

    CScArpeggioMsg mark(nullptr);
    mark.SetHeight(200);
    mark.SetDivPerBeat(24);
    // Tag 52 and its two bytes are all that tell the two apart.
    EXPECT_EQ(OwnProperties(&mark).size(), OwnProperties(&plain).size() + 3);
    mark.SetPlayToDown(true);
    StreamContextHolder context(false);
    std::unique_ptr<CScObject> read(ReadObjectBytes(WriteObjectBytes(&mark, context.Get()), nullptr, context.Get()));
    auto* copy = qobject_cast<CScArpeggioMsg*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDivPerBeat(), 24);
    EXPECT_TRUE(copy->IsPlayToDown());
    EXPECT_EQ(copy->GetHeight(), 200);

    std::unique_ptr<CScObject> old(ReadObjectBytes(WriteObjectBytes(&plain, context.Get()), nullptr, context.Get()));
    auto* oldCopy = qobject_cast<CScArpeggioMsg*>(old.get());
    ASSERT_NE(oldCopy, nullptr);
    EXPECT_EQ(oldCopy->GetDivPerBeat(), 48);
    EXPECT_FALSE(oldCopy->IsPlayToDown());
}

} // namespace
