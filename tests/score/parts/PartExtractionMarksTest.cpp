// A part score built after the user moved marks in the full score shows them moved: the builder places the
// marks on the notes again for the part's own staves, and a mark the user raised or lowered at its note keeps
// that distance from where the rules put it.
#include "../root/ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "score/root/PlacementRecords.h"
#include "score/selection/CScSelect.h"

#include <memory>

namespace {

class PartExtractionMarksTest : public ScoreWalksTest
{
protected:
    struct Heights
    {
        int fermata;
        int accent;
    };

    // A Flute and Oboe score whose Flute chord in bar 1 has a fermata and an accent; the fermata moved by the
    // arrow keys by the distance (none for 0), then the Flute part built. The heights of the part's marks.
    static Heights PartHeights(int distance, int* mainFermata = nullptr)
    {
        std::unique_ptr<CScScore> main = kit::MakeNewScore({"Flute", "Oboe"}, 4);
        CScStem* chord = AddChord(main->GetStaffAt(0)->GetBarAt(1), 0, {2});
        CScNoteMarkMsg* fermata = chord->ToggleNoteMark(CScNoteMarkMsg::kFermata, false, 0);
        CScNoteMarkMsg* accent = chord->ToggleNoteMark(CScNoteMarkMsg::kAccent, false, 0);
        EXPECT_NE(fermata, nullptr);
        EXPECT_NE(accent, nullptr);
        if (!fermata || !accent)
            return {0, 0};
        if (distance != 0) {
            main->GetSelect()->AddSelectObject(fermata, true);
            const int code = MakeActionCode("OffY");
            CMString name(QStringLiteral("move"));
            EXPECT_TRUE(CScActionProcess::StartProcess(code, main.get(), &name, true));
            CMPtrArray results;
            CScMoveRequest request{&results, distance, CMPoint()};
            main->GetSelect()->SetAttribute(code, 0, &request);
            CMPtrArray entries;
            ScKeyMoveRecord record{&entries, CMPoint(0, distance)};
            CScActionProcess::EndProcess(true, main.get(), &record, true);
            main->GetSelect()->ClearSelection(false);
        }
        const int moved = fermata->GetPosY();
        CScPartScore* part = main->CreatePartScore(0);
        EXPECT_NE(part, nullptr);
        EXPECT_EQ(fermata->GetPosY(), moved) << "the full score's mark stays where it is";
        if (mainFermata)
            *mainFermata = moved;
        auto* partFermata = qobject_cast<CScNoteMarkMsg*>(FindSameObjectInScore(part, fermata));
        auto* partAccent = qobject_cast<CScNoteMarkMsg*>(FindSameObjectInScore(part, accent));
        EXPECT_NE(partFermata, nullptr);
        EXPECT_NE(partAccent, nullptr);
        if (!partFermata || !partAccent)
            return {0, 0};
        return {partFermata->GetPosY(), partAccent->GetPosY()};
    }
};

TEST_F(PartExtractionMarksTest, AMarkMovedAtItsNoteBeforeThePartIsBuiltKeepsTheDistanceInThePart)
{
    const Heights placed = PartHeights(0);
    for (const int distance : {-30, 18}) {
        SCOPED_TRACE(distance);
        int mainFermata = 0;
        const Heights moved = PartHeights(distance, &mainFermata);
        EXPECT_EQ(moved.fermata - placed.fermata, distance);
        EXPECT_EQ(moved.accent, placed.accent) << "the other mark stays where the rules put it";
        EXPECT_EQ(moved.fermata, mainFermata) << "the part's staves have the full score's size";
    }
}

} // namespace
