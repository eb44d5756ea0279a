/*
 * Exercises a main score together with a part score added to it, each with its own tree of bars
 * and rests. The tests check what the two share, such as the undo history and the last edit
 * target, and what stays apart, such as their containers and current edit targets. The fixture
 * creates the main score first, because the part score is added to it. Several cases act on one
 * score and read the effect from the other.
 */
#include "ScoreTreeFixture.h"

#include "score/core/CScActionManager.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/ActionData.h"
#include "score/selection/CScEdit.h"

#include <memory>
#include <vector>

namespace {

class CScScoreTest : public ProcessStateTest
{
protected:
    void SetUp() override
    {
        ProcessStateTest::SetUp();
        m_main = std::make_unique<CScScore>();
        m_mainTree = BuildScoreTree(m_main.get());
        m_part = AddPartScore(m_main.get());
        m_partTree = BuildScoreTree(m_part);
    }

    std::unique_ptr<CScScore> m_main;
    ScoreTree m_mainTree;
    // A plain pointer from AddPartScore that the fixture never deletes.
    CScPartScore* m_part = nullptr;
    ScoreTree m_partTree;
};

TEST_F(CScScoreTest, PartScoreRecordsInItsMainScoresHistory)
{
    EXPECT_FALSE(m_main->IsPartScore());
    EXPECT_TRUE(m_part->IsPartScore());
    EXPECT_EQ(m_part->GetParentScore(), m_main.get());
    EXPECT_EQ(m_main->GetParentScore(), nullptr);
    EXPECT_EQ(m_part->GetActionManager(), m_main->GetActionManager());
    // Objects of a part score belong to the part score, not to the main score above it.
    EXPECT_EQ(m_partTree.pRests[0]->GetScore(), m_part);
    // The upward search from a rest of the part tree has to stop at the part's own list, not at
    // the main score's.
    EXPECT_EQ(m_partTree.pRests[0]->GetSuperObjectOfKind(ScKind::kPartList), m_part->GetPartList());

    CScPartScore detached;
    EXPECT_NE(detached.GetActionManager(), nullptr); // no main score: its own history
}

TEST_F(CScScoreTest, EveryScoreDrawsWithTheEmbeddedMusicFontsTable)
{
    // The casts give both list elements one type; without them the braces would mix two pointer
    // types and not deduce.
    for (CScScore* score : {static_cast<CScScore*>(m_main.get()), static_cast<CScScore*>(m_part)})
        EXPECT_EQ(score->GetDrawingFontCode(), CScKayFontCode::GetInstance());
}

TEST_F(CScScoreTest, PreparedDataNamesTheScoresOwnContainer)
{
    const int code = MakeActionCode("MgCr");
    CScContainerActionData data{m_mainTree.pBar, m_mainTree.pRests[0], 7};
    // The data names the main score's bar, and the part score answers with a separate block. Only
    // the container is swapped for the part's matching bar; the template still points into the
    // main tree and the value 7 is carried over.
    auto* prepared = static_cast<CScContainerActionData*>(m_part->PrepareActionData(code, &data));
    ASSERT_NE(prepared, nullptr);
    ASSERT_NE(prepared, &data);
    EXPECT_EQ(prepared->pContainer, m_partTree.pBar);
    EXPECT_EQ(prepared->pTemplate, m_mainTree.pRests[0]);
    EXPECT_EQ(prepared->nValue, 7);
    // A translated block goes back to the score that prepared it, under the same code.
    m_part->FreeActionData(code, prepared);

    EXPECT_EQ(m_part->PrepareActionData(code, nullptr), nullptr);
    // Codes without translation pass their data through.
    EXPECT_EQ(m_part->PrepareActionData(MakeActionCode("DelO"), &data), &data);
}

TEST_F(CScScoreTest, CompletionWithoutCounterpartChangesNothing)
{
    // With a null container there is nothing to look up in the part score, so completion has to
    // leave the part's bar with its three sub-objects.
    CScContainerActionData data{nullptr, m_mainTree.pRests[0], 0};
    m_part->CompleteAction(MakeActionCode("MgCr"), &data);
    m_part->CompleteAction(MakeActionCode("MgCr"), nullptr);
    m_part->CompleteAction(MakeActionCode("ZZZZ"), &data);
    EXPECT_EQ(m_partTree.pBar->GetSubObjectCount(), 3);
}

TEST_F(CScScoreTest, CaretBarSignalsItsNumber)
{
    std::vector<int> signalled;
    QObject::connect(m_main.get(), &CScScore::caretBarChanged,
                     [&](int index) { signalled.push_back(index); });
    m_main->SetCaretBar(m_mainTree.pBar);
    m_main->SetCaretBar(nullptr);
    // A single entry shows that clearing the caret bar sends no signal.
    EXPECT_EQ(signalled, std::vector<int>{1});
    EXPECT_EQ(m_main->GetCaretTimeSlice(false), 0); // no caret bar
}

TEST_F(CScScoreTest, LastEditTargetLivesInTheMainScore)
{
    // Targets are taken while a chord is being placed.
    m_main->GetEdit()->ResumeEdit();
    m_part->GetEdit()->ResumeEdit();
    m_main->SetEditTarget(m_mainTree.pRests[1], false);
    // Taking a target in the part score replaces the shared last target and also clears the main
    // score's current one.
    m_part->SetEditTarget(m_partTree.pRests[1], true);
    EXPECT_EQ(m_main->GetLastEditTarget(), m_partTree.pRests[1]);
    EXPECT_EQ(m_part->GetLastEditTarget(), m_partTree.pRests[1]);
    EXPECT_EQ(m_main->GetEditTarget(), nullptr); // the related score lost its target

    // Called on the main score with a rest of the part score: the target lands in the score that
    // the rest belongs to.
    m_main->SetEditTargetOf(m_partTree.pRests[2]);
    EXPECT_EQ(m_part->GetEditTarget(), m_partTree.pRests[2]);
    m_main->SetEditTargetOf(nullptr);
    EXPECT_EQ(m_main->GetLastEditTarget(), nullptr);
}

} // namespace
