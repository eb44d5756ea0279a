// The note-mark tool pressed on a chord of the main score: the part score's copy of the chord takes the mark
// too, and gives it up again with it.
#include "../root/ScoreWalksFixture.h"

#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"

#include <QPoint>

#include <memory>

namespace {

class NoteMarkFamilyTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        main = kit::MakeNewScore({"Flute"}, 4);
        CScBar* bar = main->GetStaffAt(0)->GetBarAt(1);
        chord = AddChord(bar, 0, {36});
        // The family pairs objects by their ids.
        short id = 100;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            sub->SetObjectID(id++);
        part = main->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        main->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        main->GetEdit()->EndEdit(true);
        ScoreWalksTest::TearDown();
    }
    CScStem* PartChord()
    {
        CScBar* bar = part->GetStaffAt(0)->GetBarAt(1);
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* found = qobject_cast<CScStem*>(sub); found && !found->IsDeleted())
                return found;
        }
        return nullptr;
    }
    static int LiveMarks(CScStem* on)
    {
        int count = 0;
        for (CScNoteMarkMsg* mark : on->GetNoteMarks())
            count += mark->IsDeleted() ? 0 : 1;
        return count;
    }
    // On the head, or a line space above the chord's top point.
    void PressOnChord(bool above = false)
    {
        CScNoteHead* head = chord->GetFirstNoteHead();
        const int y = above ? chord->GetTopPoint().y() + chord->GetPosY() - chord->GetLineSpace()
                            : head->GetOffsetPoint().y();
        const CMPoint at = chord->GetSuperBar()->GetPositionOnPages() + chord->GetOffsetPoint() +
                           CMPoint(head->GetOffsetPoint().x() + head->CalcHeadSize() / 2, y);
        QPoint point(at.x(), at.y());
        main->GetEdit()->MouseDown(nullptr, &point, 0);
    }

    std::unique_ptr<CScScore> main;
    CScPartScore* part = nullptr;
    CScStem* chord = nullptr;
};

TEST_F(NoteMarkFamilyTest, APressedMarkReachesThePartScoresChordAndOneUndoTakesBothAway)
{
    CScStem* copy = PartChord();
    ASSERT_NE(copy, nullptr);
    auto* tool =
        qobject_cast<CScNoteMarkMsg*>(main->GetEdit()->BeginCreateObject(&CScNoteMarkMsg::staticMetaObject));
    ASSERT_NE(tool, nullptr);
    tool->SetKind(CScNoteMarkMsg::kStaccato);

    PressOnChord();
    ASSERT_EQ(LiveMarks(chord), 1);
    ASSERT_EQ(LiveMarks(copy), 1) << "the part score shows the mark too";
    EXPECT_EQ(copy->GetNoteMarks()[0]->GetKind(), CScNoteMarkMsg::kStaccato);

    // Pressed again, the mark goes from both.
    PressOnChord();
    EXPECT_EQ(LiveMarks(chord), 0);
    EXPECT_EQ(LiveMarks(copy), 0);

    main->GetActionManager()->Undo();
    EXPECT_EQ(LiveMarks(chord), 1);
    EXPECT_EQ(LiveMarks(copy), 1);
    main->GetActionManager()->Undo();
    EXPECT_EQ(LiveMarks(chord), 0);
    EXPECT_EQ(LiveMarks(copy), 0);

    // Pressed over the chord, the staccato stands above it in both scores.
    ASSERT_EQ(chord->GetAutoStemType(), 1) << "stem up: a staccato goes below by itself";
    PressOnChord(true);
    ASSERT_EQ(LiveMarks(chord), 1);
    ASSERT_EQ(LiveMarks(copy), 1);
    EXPECT_TRUE(chord->GetNoteMarks()[0]->IsPlacedAbove());
    EXPECT_TRUE(copy->GetNoteMarks()[0]->IsPlacedAbove());
}

} // namespace
