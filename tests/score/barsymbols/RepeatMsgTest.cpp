// The palette's bar-repeat symbol: its kind is an undoable change and survives a save and a read.

#include "kit/Bytes.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

namespace {

class RepeatMsgTest : public kit::ScoreTest
{
};

// Returns the first repeat sign directly in the bar, or null if it has none; the test uses the
// null to show that a neighbouring bar stayed without one.
CScRepeatMsg* RepeatIn(CScBar* bar)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* repeat = qobject_cast<CScRepeatMsg*>(sub))
            return repeat;
    }
    return nullptr;
}

TEST_F(RepeatMsgTest, TheKindIsUndoableAndReadBackFromTheScoresChunk)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(2);
    auto* repeat = new CScRepeatMsg(bar);
    bar->AddSubObject(repeat);
    EXPECT_EQ(repeat->GetObjectKind(), ScKind::kRepeat);

    CMString name = QStringLiteral("repeat");
    // The change of kind has to happen between StartProcess and EndProcess to become a step that
    // Undo and Redo can replay.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("TEST"), score.get(), &name, true));
    repeat->SetKind(1);
    CScActionProcess::EndProcess(false, nullptr, nullptr, false);
    EXPECT_EQ(repeat->GetKind(), 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(repeat->GetKind(), 0);
    score->GetActionManager()->Redo();
    // Stops the test on failure, because the score must be saved with kind 1: a new sign starts at
    // 0, so a 0 read back would prove nothing.
    ASSERT_EQ(repeat->GetKind(), 1);

    bool ok = false;
    const QByteArray chunk =
        kit::Written([&](QIODevice* device) { return score->WriteObject(device, nullptr); }, &ok);
    ASSERT_TRUE(ok);
    kit::ReadDevice device(chunk);
    // The chunk opens with two 32-bit values, kind and length. Both must be consumed first, as
    // ReadObject starts at the body and is told its length.
    qint32 kind = 0;
    qint32 length = 0;
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &kind));
    ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    CScScore copy;
    ASSERT_TRUE(copy.ReadObject(device.get(), length, nullptr));
    CScRepeatMsg* read = RepeatIn(copy.GetStaffAt(0)->GetBarAt(2));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetKind(), 1);
    EXPECT_EQ(RepeatIn(copy.GetStaffAt(0)->GetBarAt(1)), nullptr);
}

} // namespace
