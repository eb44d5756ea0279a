// Undo of the frame's switches that change the score's settings rather than its objects: the step put back
// must bring the setting back, keys and all.

#include "EditorFixture.h"

#include "score/core/CScActionManager.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartScore.h"
#include "score/settings/CScScoreHeadView.h"

#include <QApplication>

using namespace editortest;

namespace {

// Toggles the transposed-score switch through the frame, then undoes it and reads the flag and the
// bars' keys back from the score. SetUp gives both parts the same written key and one of them a
// transposition, so the switch has a key to change. Each test starts from an empty history, which
// makes the toggle the step that Undo takes back.
class FrameUndoChecksTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        score = MakePagedScore(1);
        // The second part sounds a tone below what it writes.
        CScPart* part = score->GetPartList()->GetPartAt(1);
        part->SetPartTranspose(-2);
        part->SetPartDiat(-1);
        for (CScStaff* staff : kit::AllStaves(score.get()))
            staff->GetBarAt(0)->SetKeySign(1, 2);
        Attach(score.get());
        QApplication::processEvents();
        score->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        // The document goes first, while the score it shows is still alive; the score member is
        // destroyed only after TearDown.
        frame->DeleteDocument();
        EditorTest::TearDown();
    }
    int Key(int staff) { return score->GetStaffAt(staff)->GetBarAt(0)->GetKeyAcciCount(); }

    std::unique_ptr<CScScore> score;
};

TEST_F(FrameUndoChecksTest, UndoOfTheTransposedSwitchBringsTheFlagAndTheKeysBack)
{
    const bool before = score->GetHeadView()->IsViewTransScore();
    const int keyBefore = Key(1);
    frame->ToggleTransposedScore();
    ASSERT_NE(score->GetHeadView()->IsViewTransScore(), before);
    ASSERT_NE(Key(1), keyBefore);

    frame->Undo();
    EXPECT_EQ(score->GetHeadView()->IsViewTransScore(), before);
    EXPECT_EQ(Key(1), keyBefore);
    // Staff 0 belongs to the part without a transposition, so its key must still be the 2 given in
    // SetUp.
    EXPECT_EQ(Key(0), 2);

    frame->Redo();
    EXPECT_NE(score->GetHeadView()->IsViewTransScore(), before);
    EXPECT_NE(Key(1), keyBefore);
}

TEST_F(FrameUndoChecksTest, WithPartScoresInTheBookUndoOfTheTransposedSwitchBringsTheFlagBack)
{
    CScPartScore* part = kit::AddPartScore(score->GetDefPartScoreList(), QStringLiteral("Clarinet"));
    ASSERT_NE(part, nullptr);
    // Clears whatever adding the part score recorded, so Undo meets the toggle.
    score->GetActionManager()->Reset();
    const bool before = score->GetHeadView()->IsViewTransScore();
    frame->ToggleTransposedScore();
    ASSERT_NE(score->GetHeadView()->IsViewTransScore(), before);
    frame->Undo();
    EXPECT_EQ(score->GetHeadView()->IsViewTransScore(), before);
}

} // namespace
