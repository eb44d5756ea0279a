/*
 * Checks that a paste into the main score also shows in a part score open beside it, and that one
 * undo clears both. The fixture supplies the main score, its staves and the part; each test copies
 * bar 1 of the first staff, selects bar 5 and pastes. The same column index is then read in both
 * scores, for chords in one test and for tempo marks in the other.
 */
#include "SelectionFixture.h"

#include "score/barsymbols/CScTempoMsg.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScClipboard.h"
#include "score/spacing/CScGuideBar.h"

namespace {

using ClipboardPartScoreTest = SelectionTest;

// Gives the stored times of a bar's chords in the order they hang in the bar; other sub-objects
// are passed over.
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
    // The part's bar is fetched before the paste and the same pointer is read after the paste and
    // after the undo, so the part must change this bar in place.
    CScBar* partBar = AllStaves(part)[0]->GetBarAt(5);
    ASSERT_TRUE(ChordTimes(partBar).isEmpty());

    ASSERT_TRUE(clipboard.PasteBytes(payload, false));
    EXPECT_EQ(ChordTimes(Bar(0, 5)), (QVector<int>{0, 960}));
    EXPECT_EQ(ChordTimes(partBar), (QVector<int>{0, 960})) << "the part score shows the same bar";
    EXPECT_TRUE(ChordTimes(AllStaves(part)[1]->GetBarAt(5)).isEmpty()) << "only the pasted staff changes";

    // A single undo on the main score's action manager has to empty both bars; the part is not
    // undone separately.
    score.GetActionManager()->Undo();
    EXPECT_TRUE(ChordTimes(Bar(0, 5)).isEmpty());
    EXPECT_TRUE(ChordTimes(partBar).isEmpty());
}

// A tempo mark travels with the copied bars; the part score that shows the pasted staff gets it in the same
// column, as it gets the notes.
TEST_F(ClipboardPartScoreTest, ATempoMarkOfThePastedBarsReachesThePartScore)
{
    // A missing column gives an empty list, just as a column without marks does.
    auto tempos = [](CScScore* of, int column) {
        QVector<int> found;
        CScGuideBar* bar = of->GetPartList()->GetGuideBarAt(column);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* tempo = qobject_cast<CScTempoMsg*>(sub); tempo && !tempo->IsDeleted())
                found.append(tempo->GetPlayTempo());
        }
        return found;
    };
    CScGuideBar* column = score.GetPartList()->GetGuideBarAt(1);
    ASSERT_NE(column, nullptr);
    auto* tempo = new CScTempoMsg(column);
    tempo->SetTimePosition(480);
    column->AddSubObject(tempo);
    tempo->CreateAliases();
    tempo->SetPlayValue(132);
    AddChord(Bar(0, 1), 0, {30});
    Select()->AddRangeItem(staves[0], 1, 1, -1);
    CScClipboard clipboard(&score);
    const QByteArray payload = clipboard.CopyToBytes();
    kit::PutSelectionInMode(Select(), 0);
    Select()->AddRangeItem(staves[0], 5, 5, -1);
    ASSERT_TRUE(tempos(part, 5).isEmpty());

    ASSERT_TRUE(clipboard.PasteBytes(payload, false));
    EXPECT_EQ(tempos(&score, 5), (QVector<int>{132}));
    EXPECT_EQ(tempos(part, 5), (QVector<int>{132})) << "the part score shows the pasted mark";

    score.GetActionManager()->Undo();
    EXPECT_TRUE(tempos(&score, 5).isEmpty());
    EXPECT_TRUE(tempos(part, 5).isEmpty());
}

} // namespace
