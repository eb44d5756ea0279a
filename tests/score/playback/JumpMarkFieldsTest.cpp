// The jump fields of a numbered jump mark: kept through the stream, copies and undo, written for every mark.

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

// A new mark acts on the first pass and goes to the first bar, and its stream holds every number, defaults
// included; the previous form, which left the jump and spacing numbers out at their defaults, reads the same.
TEST_F(JumpMarkFieldsTest, ANewMarkWritesEveryNumberAndThePreviousFormReadsTheDefaults)
{
    CScCodaMsg fresh;
    EXPECT_EQ(fresh.GetCodaKind(), CScCodaMsg::kDaCapoAlCoda);
    EXPECT_EQ(fresh.GetSymbolKind(), 1);
    EXPECT_EQ(fresh.GetJumpType(), CScCodaMsg::kJumpGoAtCount);
    EXPECT_EQ(fresh.GetCount(), 1);
    EXPECT_EQ(fresh.GetTargetMeas(), 1);
    // Named, as an empty name reads as the family it is drawn in.
    fresh.SetFontName(CMString("Verdana"));
    const QByteArray body = Body(&fresh);
    // Tags 80 to 82 (type 0, count 1, target 1), then 83 h-space, 84 v-space, 86 mode, 85 size, 87 adjust.
    const QByteArray jump = kit::FromHex("50 00 00 51 01 00 52 01 00");
    const QByteArray spacing = kit::FromHex("53 00 00 54 00 00 00 00 56 00 55 64 00 57 00 00");
    const QByteArray both = jump + spacing;
    const int at = body.indexOf(both);
    ASSERT_GE(at, 0) << kit::Hex(body).toStdString();

    QByteArray previous = body;
    previous.remove(at, both.size());
    // The body's length comes first (int32, little-endian).
    const qint32 length = previous.size() - 4;
    for (int i = 0; i < 4; ++i)
        previous[i] = static_cast<char>((length >> (8 * i)) & 0xff);
    CScCodaMsg back;
    kit::ReadDevice in(previous);
    ASSERT_TRUE(back.ReadBody(in.get(), nullptr));
    EXPECT_EQ(back.GetJumpType(), CScCodaMsg::kJumpGoAtCount);
    EXPECT_EQ(back.GetSizePercent(), 100);
    EXPECT_EQ(Body(&back), body);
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
    EXPECT_EQ(mark->GetCount(), 1);
    EXPECT_EQ(mark->GetTargetMeas(), 1);
    manager->Redo();
    EXPECT_EQ(mark->GetJumpType(), CScCodaMsg::kJumpToNextBar);
    EXPECT_EQ(mark->GetCount(), 2);
    EXPECT_EQ(mark->GetTargetMeas(), 5);
}

} // namespace
