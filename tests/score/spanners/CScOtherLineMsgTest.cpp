// The free line spanner's stick: kept through the stream, copies and undo.
#include "../structure/StructureFixture.h"

#include "score/spanners/CScOtherLineMsg.h"

#include <memory>

namespace {

using OtherLineTest = StructureTest;

TEST_F(OtherLineTest, TheStickHeightSurvivesTheStreamAndCopies)
{
    for (short height : {short(0), short(-30), short(25)}) {
        CScOtherLineMsg line;
        line.SetInterBarNum(1);
        line.SetStickHeight(height);
        const QByteArray bytes = WriteObjectBytes(&line, nullptr);
        std::unique_ptr<CScObject> read(ReadObjectBytes(bytes, nullptr, nullptr));
        auto* copy = qobject_cast<CScOtherLineMsg*>(read.get());
        ASSERT_NE(copy, nullptr) << height;
        EXPECT_EQ(copy->GetStickHeight(), height);
        EXPECT_EQ(copy->GetInterBarNum(), 1);
        CScOtherLineMsg duplicate;
        duplicate.CopyData(&line);
        EXPECT_EQ(duplicate.GetStickHeight(), height);
    }
}

} // namespace
