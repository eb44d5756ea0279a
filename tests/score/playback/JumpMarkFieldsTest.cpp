// The jump fields of a numbered jump mark: kept through the stream, copies and undo, and absent from the
// stream of marks that have none.

#include "../structure/StructureFixture.h"

#include "kit/Bytes.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/core/CScActionManager.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <memory>

namespace {

using JumpMarkFieldsTest = StructureTest;

QByteArray Body(CScCodaMsg* mark)
{
    return kit::Written([&](QIODevice* device) { return mark->WriteBody(device, nullptr); });
}

TEST_F(JumpMarkFieldsTest, AStreamedOrCopiedMarkKeepsItsJump)
{
    CScCodaMsg mark;
    mark.SetCodaKind(CScCodaMsg::kNumberedCoda);
    mark.SetJumpType(CScCodaMsg::kJumpStopAtCount);
    mark.SetCount(3);
    mark.SetTargetMeas(12);
    mark.SetRelatived(true);

    CScCodaMsg back;
    kit::ReadDevice in(Body(&mark));
    ASSERT_TRUE(back.ReadBody(in.get(), nullptr));
    EXPECT_EQ(back.GetCodaKind(), CScCodaMsg::kNumberedCoda);
    EXPECT_EQ(back.GetJumpType(), CScCodaMsg::kJumpStopAtCount);
    EXPECT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetTargetMeas(), 12);
    EXPECT_TRUE(back.IsRelatived());

    CScCodaMsg copy;
    copy.CopyData(&mark);
    EXPECT_EQ(copy.GetJumpType(), CScCodaMsg::kJumpStopAtCount);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetTargetMeas(), 12);
}

TEST_F(JumpMarkFieldsTest, AMarkWithoutJumpFieldsWritesWhatItWroteBefore)
{
    CScCodaMsg plain;
    plain.SetCodaKind(CScCodaMsg::kSegno);
    const QByteArray before = Body(&plain);
    // Setting the fields to what they hold changes nothing; a field set changes the stream.
    plain.SetJumpType(0);
    plain.SetCount(0);
    EXPECT_EQ(Body(&plain), before);
    plain.SetCount(2);
    EXPECT_NE(Body(&plain), before);
}

TEST_F(JumpMarkFieldsTest, ChangesOfTheJumpAreUndone)
{
    CScScore score;
    BuildParts(&score, {1}, 2);
    CScGuideBar* column = score.GetPartList()->GetGuideStaff()->GetGuideBarAt(1);
    auto* mark = new CScCodaMsg(column);
    mark->SetCodaKind(CScCodaMsg::kNumberedCoda);
    column->AddSubObject(mark);
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Jump"), true);
    mark->SetJumpType(CScCodaMsg::kJumpToNextBar);
    mark->SetCount(2);
    mark->SetTargetMeas(5);
    manager->EndAction();

    manager->Undo();
    EXPECT_EQ(mark->GetJumpType(), CScCodaMsg::kJumpGoAtCount);
    EXPECT_EQ(mark->GetCount(), 0);
    EXPECT_EQ(mark->GetTargetMeas(), 0);
    manager->Redo();
    EXPECT_EQ(mark->GetJumpType(), CScCodaMsg::kJumpToNextBar);
    EXPECT_EQ(mark->GetCount(), 2);
    EXPECT_EQ(mark->GetTargetMeas(), 5);
}

} // namespace
