/*
 * Checks what hangs on a chord: a beam and a tuplet must follow its selection or stay untouched,
 * depending on the selection mode, and a bracket must widen its bounding box on both sides. One
 * chord carries both links through all the modes, then gives up its tuplet again.
 */
#include "NotesFixture.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"

namespace {

class NoteLinksTest : public NotesTest
{
};

TEST_F(NoteLinksTest, SelectingANoteSelectsItsLinksUnlessSingleObjectsAreTaken)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {30});
    CScStem* b = AddChord(Bar(0), 240, 4, {30});
    CScPart* part = a->GetPart();
    auto* beam = qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(a, b, false));
    auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet));
    a->AddTuplet(tuplet);
    a->AddTuplet(tuplet); // a second add keeps one alias
    EXPECT_EQ(a->GetTupletCount(), 1);

    struct Row
    {
        int mode;
        bool linksFollow;
    };
    const Row rows[] = {
        {0, true},
        {ScKind::kSelectObjectItem, false},
        {ScKind::kSelectRectItem, false},
    };
    for (const Row& row : rows) {
        kit::PutSelectionInMode(score.GetSelect(), row.mode);
        // All flags are cleared after the mode is set, so the links' state comes from this row's
        // SetSelected(true) alone; a beam left selected by mode 0 would fail the next two rows.
        a->SetSelected(false);
        beam->SetSelected(false);
        tuplet->SetSelected(false);
        a->SetSelected(true);
        EXPECT_TRUE(a->IsSelected());
        EXPECT_EQ(beam->IsSelected(), row.linksFollow) << "mode " << row.mode;
        EXPECT_EQ(tuplet->IsSelected(), row.linksFollow) << "mode " << row.mode;
    }
    kit::PutSelectionInMode(score.GetSelect(), 0);
    a->RemoveTuplet(tuplet);
    EXPECT_EQ(a->GetTupletCount(), 0);
    // Once the last tuplet is gone the list is null, not empty, so test the pointer before walking
    // it.
    EXPECT_EQ(a->GetTupletList(), nullptr);
}

TEST_F(NoteLinksTest, BracketsWidenTheNoteRectangle)
{
    CScStem* chord = AddChord(Bar(0), 0, 3, {30});
    const CMRect plain = chord->GetTotalBoundRect();
    chord->SetBracketKind(1);
    const CMRect bracketed = chord->GetTotalBoundRect();
    EXPECT_LT(bracketed.left(), plain.left());
    EXPECT_GT(bracketed.right(), plain.right());
}

} // namespace
