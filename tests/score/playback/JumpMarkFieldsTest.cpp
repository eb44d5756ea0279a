// The jump fields of a numbered jump mark: kept through the stream, copies and undo, written for every mark.

#include "../structure/StructureFixture.h"

#include "kit/Bytes.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/core/ObjectStream.h"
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

QByteArray Properties(CScCodaMsg* mark)
{
    return kit::Written([&](QIODevice* device) { return mark->WriteProperties(device, nullptr); });
}

// Read as a file is read: a new mark, then its object record.
std::unique_ptr<CScCodaMsg> ReadProperties(const QByteArray& body)
{
    CScStreamContext context;
    auto mark = std::make_unique<CScCodaMsg>();
    kit::ReadDevice device(body);
    if (!mark->ReadObject(device.get(), body.size(), &context))
        return nullptr;
    return mark;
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
// included. The previous form left the jump and spacing numbers out at their defaults, a count and a target
// of 0 among them: a Jump To of that form keeps its 0 (it never acts), the other kinds read the new mark's.
TEST_F(JumpMarkFieldsTest, ANewMarkWritesEveryNumberAndThePreviousFormReadsAsItWas)
{
    CScCodaMsg fresh;
    EXPECT_EQ(fresh.GetCodaKind(), CScCodaMsg::kDaCapoAlCoda);
    EXPECT_EQ(fresh.GetSymbolKind(), 1);
    EXPECT_EQ(fresh.GetJumpType(), CScCodaMsg::kJumpGoAtCount);
    EXPECT_EQ(fresh.GetCount(), 1);
    EXPECT_EQ(fresh.GetTargetMeas(), 1);
    // Named, as an empty name reads as the family it is drawn in.
    fresh.SetFontName(CMString("Verdana"));
    for (const unsigned char kind : {CScCodaMsg::kDaCapoAlCoda, CScCodaMsg::kNumberedCoda}) {
        SCOPED_TRACE(int(kind));
        fresh.SetCodaKind(kind);
        const QByteArray body = Properties(&fresh);
        // Tags 80 to 82 (type 0, count 1, target 1), then 83 h-space, 84 v-space, 86 mode, 85 size, 87 adjust.
        const QByteArray jump = kit::FromHex("50 00 00 51 01 00 52 01 00");
        const QByteArray spacing = kit::FromHex("53 00 00 54 00 00 00 00 56 00 55 64 00 57 00 00");
        const int at = body.indexOf(jump + spacing);
        ASSERT_GE(at, 0) << kit::Hex(body).toStdString();

        QByteArray previous = body;
        previous.remove(at, jump.size() + spacing.size());
        std::unique_ptr<CScCodaMsg> back = ReadProperties(previous);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetJumpType(), CScCodaMsg::kJumpGoAtCount);
        EXPECT_EQ(back->GetSizePercent(), 100);
        if (kind == CScCodaMsg::kNumberedCoda) {
            EXPECT_EQ(back->GetCount(), 0);
            EXPECT_EQ(back->GetTargetMeas(), 0);
        } else {
            EXPECT_EQ(Properties(back.get()), body);
        }
        // The current form reads back as written.
        std::unique_ptr<CScCodaMsg> again = ReadProperties(body);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Properties(again.get()), body);
    }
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
