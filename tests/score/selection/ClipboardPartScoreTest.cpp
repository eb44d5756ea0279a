#include "SelectionFixture.h"

#include "score/selection/CScClipboard.h"

namespace {

using ClipboardPartScoreTest = SelectionTest;

QVector<int> ChordTimes(CScBar* bar)
{
    QVector<int> times;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kStem))
            times.append(sub->GetStoredTimePosition());
    }
    return times;
}

TEST_F(ClipboardPartScoreTest, APasteIntoTheMainScoreIsRepeatedInTheOpenPartScoreAndUndoneWithIt)
{
    AddChord(Bar(0, 1), 0, {30});
    AddChord(Bar(0, 1), 960, {32});
    Select()->AddRangeItem(staves[0], 1, 1, -1);
    CScClipboard clipboard(&score);
    const QByteArray payload = clipboard.CopyToBytes();
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddRangeItem(staves[0], 5, 5, -1);
    CScBar* partBar = AllStaves(part)[0]->GetBarAt(5);
    ASSERT_TRUE(ChordTimes(partBar).isEmpty());

    ASSERT_TRUE(clipboard.PasteBytes(payload, false));
    EXPECT_EQ(ChordTimes(Bar(0, 5)), (QVector<int>{0, 960}));
    EXPECT_EQ(ChordTimes(partBar), (QVector<int>{0, 960})) << "the part score shows the same bar";
    EXPECT_TRUE(ChordTimes(AllStaves(part)[1]->GetBarAt(5)).isEmpty()) << "only the pasted staff changes";

    score.GetActionManager()->Undo();
    EXPECT_TRUE(ChordTimes(Bar(0, 5)).isEmpty());
    EXPECT_TRUE(ChordTimes(partBar).isEmpty());
}

} // namespace
