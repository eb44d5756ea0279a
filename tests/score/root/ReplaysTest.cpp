// Keeping a score of the family in step: head pitches taken from another score, and the slurs of a freshly
// built part score laid out again.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScSlur.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "kit/score/ScoreBuilder.h"

#include <memory>

namespace {

using ReplaysTest = ScoreWalksTest;

TEST_F(ReplaysTest, DashedSlurFormsBecomePlainOnesOfTheSameSide)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 2);
    CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
    bar->SetClefType(1);
    struct Case
    {
        unsigned char before;
        unsigned char after;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    QVector<CScSlur*> slurs;
    for (int i = 0; i < 4; ++i) {
        CScStem* a = AddChord(bar, i * 480);
        CScStem* b = AddChord(score.GetStaffAt(0)->GetBarAt(1), i * 480);
        CScSlur* slur = score.AddSlur(a, b);
        ASSERT_NE(slur, nullptr);
        slur->SetLineKind(cases[i].before);
        slurs.append(slur);
    }
    score.NormalizeSlurDirections();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(slurs[i]->GetLineKind(), cases[i].after) << "line kind " << int(cases[i].before);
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
    const int y = partHead->GetPosY();

    CScNoteHead* head = chord->GetNoteHead(0);
    head->SetDiat(6);
    head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(6, 0)));
    CMPtrArray heads;
    heads.Add(head);
    ScHeadPitchRecord record;
    record.pHeads = &heads;
    part->SyncNoteHeadPitches(&record);
    EXPECT_EQ(partHead->GetDiat(), 6);
    EXPECT_EQ(partHead->GetMIDIKey(), head->GetMIDIKey());
    EXPECT_NE(partHead->GetPosY(), y) << "the head moves up the staff";
    part->SyncNoteHeadPitches(nullptr);
    EXPECT_EQ(partHead->GetDiat(), 6);
}

} // namespace
