// Keeping a score of the family in step: head pitches taken from another score, and the slurs of a freshly
// built part score laid out again.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "kit/score/ScoreBuilder.h"

#include <memory>

namespace {

using ReplaysTest = ScoreWalksTest;

TEST_F(ReplaysTest, APartScoreBuiltFromTheScoreHasItsDashedSlurFormsMadePlainOnesOfTheSameSide)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute"}, 3);
    CScBar* bar = main->GetStaffAt(0)->GetBarAt(0);
    struct Case
    {
        unsigned char before;
        unsigned char after;
    };
    // Kinds 2 and 3 turn into 0 and 1, while 0 and 1 stay as they are. The side is kept: 2 becomes
    // 0, never 1.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    // Each slur runs from bar 0 to bar 1 and starts at a time of its own, 0, 480, 960 or 1440,
    // which identifies its case later.
    for (int i = 0; i < 4; ++i) {
        CScStem* a = AddChord(bar, i * 480);
        CScStem* b = AddChord(main->GetStaffAt(0)->GetBarAt(1), i * 480);
        CScSlur* slur = main->AddSlur(a, b);
        ASSERT_NE(slur, nullptr);
        // Set before the part score is made, because the forms are converted while it is being
        // built.
        slur->SetLineKind(cases[i].before);
    }
    CScPartScore* part = main->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScMultiNodeList* list = part->GetPartList()->GetPartAt(0)->GetMultiNodeList();
    ASSERT_NE(list, nullptr);
    int found = 0;
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* slur = qobject_cast<CScSlur*>(sub);
        if (!slur || !slur->GetStartStem())
            continue;
        // The start time leads back to the case, 960 / 480 = 2, so the test does not depend on the
        // order of the part's list.
        const int i = slur->GetStartStem()->GetTimePosition() / 480;
        ASSERT_TRUE(i >= 0 && i < 4);
        EXPECT_EQ(slur->GetLineKind(), cases[i].after) << "line kind " << int(cases[i].before);
        ++found;
    }
    // Without this count the loop would also pass if the part score had no slurs at all.
    EXPECT_EQ(found, 4);
    // The full score keeps the forms its own layout chose.
    int kept = 0;
    CScMultiNodeList* own = main->GetPartList()->GetPartAt(0)->GetMultiNodeList();
    for (CScObject* sub = own->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Compared with the form before, not after: building the part score must not write back
        // into the full score.
        if (auto* slur = qobject_cast<CScSlur*>(sub))
            kept += slur->GetLineKind() == cases[slur->GetStartStem()->GetTimePosition() / 480].before ? 1 : 0;
    }
    EXPECT_EQ(kept, 4);
}

// A shape dragged in the full score is not carried into a part score: there every slur and tie has the
// shape its own notes give it on its present side, the slur still lifted clear of a high note between its
// ends.
TEST_F(ReplaysTest, APartScoreLaysItsSlursAndTiesOutAfreshOnTheSideTheyHad)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute"}, 3);
    CScBar* bar = main->GetStaffAt(0)->GetBarAt(0);
    CScStem* a = AddChord(bar, 0, {37});
    // Step 49 lies between the slur's ends at step 37, so the slur has to rise over it.
    AddChord(bar, 480, {49});
    CScStem* c = AddChord(bar, 960, {37});
    CScStem* d = AddChord(bar, 1440, {37});
    CScSlur* slur = main->AddSlur(a, c);
    ASSERT_NE(slur, nullptr);
    auto* tie = qobject_cast<CScTie*>(main->GetPartList()->GetPartAt(0)->CreateMultiNodeObject(ScKind::kTie));
    ASSERT_NE(tie, nullptr);
    // The tie joins the heads of the third and fourth chords, outside the slur's span from the
    // first to the third, so each curve is shaped by its own notes.
    ASSERT_TRUE(tie->Connect(c->GetNoteHead(0), d->GetNoteHead(0), true));
    // Dragged shapes, the slur above, the tie below.
    slur->SetStartVector(3, -700);
    // Negative y bends the curve upwards and positive y downwards. The sizes 700 and 600 serve as
    // marks: found again in the part score, they would mean that the dragged shape was copied.
    slur->SetEndVector(-3, -700);
    tie->SetStartVector(2, 600);
    tie->SetEndVector(-2, 600);

    CScPartScore* part = main->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScSlur* partSlur = nullptr;
    CScTie* partTie = nullptr;
    CScMultiNodeList* list = part->GetPartList()->GetPartAt(0)->GetMultiNodeList();
    for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* s = qobject_cast<CScSlur*>(sub))
            partSlur = s;
        if (auto* t = qobject_cast<CScTie*>(sub))
            partTie = t;
    }
    ASSERT_NE(partSlur, nullptr);
    ASSERT_NE(partTie, nullptr);
    // Direction 1 is the slur above and 2 the tie below, the sides they were dragged to.
    EXPECT_EQ(partSlur->GetCurveDirection(), 1);
    EXPECT_EQ(partTie->GetCurveDirection(), 2);
    // Only the side is carried over; the height must come from the new layout.
    EXPECT_NE(partSlur->GetStartVector().y(), -700);
    EXPECT_NE(partTie->GetStartVector().y(), 600);

    // Laid out once more on the same side, neither moves: the part score already holds that layout.
    const CMPoint slurShape[4] = {partSlur->GetStartOffset(), partSlur->GetEndOffset(), partSlur->GetStartVector(),
                                  partSlur->GetEndVector()};
    const CMPoint tieShape[4] = {partTie->GetStartOffset(), partTie->GetEndOffset(), partTie->GetStartVector(),
                                 partTie->GetEndVector()};
    // The shapes were saved before this call. If the part score held anything but this layout, the
    // points read afterwards would differ from them.
    partSlur->UpdateCurve(false);
    // The tie is given its present side, so the second layout cannot switch it to the other one.
    partTie->SetDefaultShape(static_cast<char>(partTie->GetCurveDirection()));
    const CMPoint slurAgain[4] = {partSlur->GetStartOffset(), partSlur->GetEndOffset(), partSlur->GetStartVector(),
                                  partSlur->GetEndVector()};
    const CMPoint tieAgain[4] = {partTie->GetStartOffset(), partTie->GetEndOffset(), partTie->GetStartVector(),
                                 partTie->GetEndVector()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slurAgain[i], slurShape[i]) << "slur point " << i;
        EXPECT_EQ(tieAgain[i], tieShape[i]) << "tie point " << i;
    }
}

TEST_F(ReplaysTest, APartScoreHeadTakesThePitchTheMainScoreHeadWasGiven)
{
    std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute"}, 3);
    CScStem* chord = AddChord(main->GetStaffAt(0)->GetBarAt(1), 0, {4});
    CScPartScore* part = main->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    auto* partChord = qobject_cast<CScStem*>(part->GetStaffAt(0)->GetBarAt(1)->GetFirstNote());
    ASSERT_NE(partChord, nullptr);
    CScNoteHead* partHead = partChord->GetNoteHead(0);
    // Read before the sync, as the head's position is overwritten by it.
    const int y = partHead->GetPosY();

    CScNoteHead* head = chord->GetNoteHead(0);
    head->SetDiat(6);
    // Step and key are set together, so the head's written and sounding pitch agree when the part
    // score takes them over.
    head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(6, 0)));
    CMPtrArray heads;
    heads.Add(head);
    ScHeadPitchRecord record;
    // The record only points to the local array, which therefore has to live until the call
    // returns. The heads in it are the full score's; the part score finds its own counterparts.
    record.pHeads = &heads;
    part->SyncNoteHeadPitches(&record);
    EXPECT_EQ(partHead->GetDiat(), 6);
    EXPECT_EQ(partHead->GetMIDIKey(), head->GetMIDIKey());
    EXPECT_NE(partHead->GetPosY(), y) << "the head moves up the staff";
    // A null record is accepted and leaves the pitch of the call before.
    part->SyncNoteHeadPitches(nullptr);
    EXPECT_EQ(partHead->GetDiat(), 6);
}

} // namespace
