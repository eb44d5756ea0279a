/*
 * Checks how symbols that span notes are tied to chords, by two routes: a chord completing an
 * action with a new symbol, and the score attaching a symbol to a pair of notes. The fixture sets
 * the application mode from the test parameter before a body builds its chords, so every case runs
 * in both notation and scan mode.
 */
#include "NotesFixture.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spanners/CScMultiBarMsg.h"

namespace {

class NoteAttachTest : public NotesTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(GetParam());
    }
};

TEST_P(NoteAttachTest, APaletteFermataCompletedOnANoteSpansThatNote)
{
    CScStem* chord = AddChord(Bar(1), 480, 3, {37});
    auto* fermata = new CScMultiFermata(nullptr);
    chord->CompleteAction(MakeActionCode("CrMB"), fermata);
    EXPECT_EQ(fermata->GetStartNote(), chord);
    EXPECT_EQ(fermata->GetEndNote(), chord);
    EXPECT_EQ(chord->GetMultiFermata(), fermata);
    EXPECT_EQ(fermata->GetSuperObject(), chord->GetPart()->GetMultiNodeList());
    // Without an object the completion only redraws.
    chord->CompleteAction(MakeActionCode("CrMB"), nullptr);
    EXPECT_EQ(chord->GetMultiFermata(), fermata);
}

TEST_P(NoteAttachTest, NotesAreTakenInScoreOrder)
{
    CScStem* early = AddChord(Bar(0), 480, 3, {37});
    // Tick 0 is below the other chord's 480, so only an order that weighs the bar before the tick
    // puts this chord second.
    CScStem* late = AddChord(Bar(2), 0, 3, {37});
    auto* spanner = new CScMultiBarMsg(nullptr);
    ASSERT_TRUE(score.AttachSymbolToNotes(spanner, late, early));
    EXPECT_EQ(spanner->GetSuperObject(), Bar(0));
    EXPECT_EQ(spanner->GetTimePosition(), 480);
    // Counts bar steps from start to end, 2 - 0 = 2, not the three bars touched.
    EXPECT_EQ(spanner->GetInterBarNum(), 2);

    auto* slur = new CScSlur(nullptr);
    ASSERT_TRUE(score.AttachSymbolToNotes(slur, late, early));
    EXPECT_EQ(slur->GetStartNoteObject(), early);

    // A note outside every bar, or a symbol that spans nothing, is refused.
    CScStem loose(nullptr);
    auto* other = new CScMultiFermata(nullptr);
    EXPECT_FALSE(score.AttachSymbolToNotes(other, &loose, early));
    EXPECT_EQ(other->GetStartNote(), nullptr);
    // The refused fermata was never attached, so the test still has to free it.
    delete other;
    CScObject plain(nullptr);
    EXPECT_FALSE(score.AttachSymbolToNotes(&plain, early, late));
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteAttachTest,
                         ::testing::Values(int(ApplicationMode::kNotation), int(ApplicationMode::kScan)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == ApplicationMode::kNotation ? "Notation" : "Scan";
                         });

} // namespace
