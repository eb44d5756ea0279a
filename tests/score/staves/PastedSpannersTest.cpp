// Bars copied with a line in them (a hairpin, an octave line) paste a line that shows in its new bars: it gets
// its pieces there, its first piece at the height the copied one stood at, and its end again in the new bars.

#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <memory>

namespace {

class PastedSpannersTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({"Flute"}, 12);
        score->GetActionManager()->Reset();
    }

    CScBar* Bar(int index) { return score->GetStaffAt(0)->GetBarAt(index); }

    template <typename Line> static Line* FirstIn(CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* line = qobject_cast<Line*>(sub); line && !line->IsDeleted())
                return line;
        }
        return nullptr;
    }

    // Drawn selected, as the view draws it with its handles: the line keeps the height its first piece stands
    // at.
    void DrawSelected(CScMultiBarMsg* line)
    {
        score->GetSelect()->ClearSelection(false);
        score->GetSelect()->SelectObject(line, 0, false);
        kit::Canvas canvas(400, 400);
        line->Draw(canvas.DC(), score.get());
        canvas.Finish();
        score->GetSelect()->ClearSelection(false);
    }

    void CopyBars(int first, int last, int target, bool notes)
    {
        kit::PutSelectionInMode(score->GetSelect(), 0);
        score->GetSelect()->AddRangeItem(score->GetStaffAt(0), first, last, -1);
        CScClipboard clipboard(score.get());
        const QByteArray bytes = clipboard.CopyToBytes();
        kit::PutSelectionInMode(score->GetSelect(), 0);
        score->GetSelect()->AddRangeItem(score->GetStaffAt(0), target, target, -1);
        ASSERT_TRUE(clipboard.PasteBytes(bytes, false)) << notes;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(PastedSpannersTest, APastedLineShowsInItsNewBarsAtTheHeightItWasCopiedAt)
{
    for (const bool octave : {false, true}) {
        SCOPED_TRACE(octave ? "octave line" : "hairpin");
        CScMultiBarMsg* line = octave ? static_cast<CScMultiBarMsg*>(new CSc8VABMsg(Bar(1)))
                                      : static_cast<CScMultiBarMsg*>(new CScCrescendoMsg(Bar(1)));
        Bar(1)->AddSubObject(line);
        line->SetInterBarNum(1);
        line->SetEndTimeSlice(960);
        line->CreateAliases(false);
        ASSERT_EQ(line->GetSegmentKind(line->GetStartAlias()), CScMultiBarMsg::SegmentWhole);
        // Its first piece was lifted by hand, its end with it.
        const int lifted = line->GetStartAlias()->GetPosY() - 60;
        line->GetStartAlias()->SetPosY(lifted);
        line->GetEndAlias()->SetPosY(lifted);
        DrawSelected(line);
        ASSERT_EQ(line->GetFirstAliasBasePosY(), lifted) << "kept by the drawing with handles";

        const int target = octave ? 8 : 5;
        CopyBars(1, 2, target, false);
        CScMultiBarMsg* pasted = octave ? static_cast<CScMultiBarMsg*>(FirstIn<CSc8VABMsg>(Bar(target)))
                                        : static_cast<CScMultiBarMsg*>(FirstIn<CScCrescendoMsg>(Bar(target)));
        ASSERT_NE(pasted, nullptr);
        ASSERT_NE(pasted, line);
        EXPECT_EQ(pasted->GetInterBarNum(), 1);
        EXPECT_EQ(pasted->GetEndTimeSlice(), 960);
        ASSERT_EQ(pasted->GetAliasCount(), 2) << "a piece in each of its bars";
        EXPECT_TRUE(pasted->HasAliasInBar(Bar(target)));
        EXPECT_TRUE(pasted->HasAliasInBar(Bar(target + 1)));
        EXPECT_EQ(pasted->GetStartAlias()->GetPosY(), lifted);
        EXPECT_EQ(pasted->GetEndAlias()->GetPosY(), lifted);
        // The copied line stays as it was.
        EXPECT_EQ(line->GetAliasCount(), 2);
        EXPECT_EQ(line->GetStartAlias()->GetPosY(), lifted);
        // One undo takes the pasted line away with its pieces.
        score->GetActionManager()->Undo();
        EXPECT_EQ(octave ? static_cast<CScMultiBarMsg*>(FirstIn<CSc8VABMsg>(Bar(target)))
                         : static_cast<CScMultiBarMsg*>(FirstIn<CScCrescendoMsg>(Bar(target))),
                  nullptr);
        int pieces = 0;
        for (CScObject* sub = Bar(target + 1)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            pieces += sub->IsKindOf(ScKind::kMultiBarMsgAlias) && !sub->IsDeleted() ? 1 : 0;
        EXPECT_EQ(pieces, 0);
        score->GetSelect()->ClearSelection(false);
    }
}

// A line copied on its own, as an object, pastes at the caret whole: the copy holds one bar, the line keeps the
// length it spanned.
TEST_F(PastedSpannersTest, ALineCopiedAloneKeepsItsLengthWhereItIsPasted)
{
    auto* hairpin = new CScCrescendoMsg(Bar(1));
    Bar(1)->AddSubObject(hairpin);
    hairpin->SetInterBarNum(1);
    hairpin->SetEndTimeSlice(960);
    hairpin->CreateAliases(false);
    score->GetSelect()->ClearSelection(false);
    score->GetSelect()->SelectObject(hairpin, 0, false);
    CScClipboard clipboard(score.get());
    const QByteArray bytes = clipboard.CopyToBytes();
    score->GetSelect()->ClearSelection(false);
    score->SetCaretBar(Bar(7));
    ASSERT_TRUE(clipboard.PasteBytes(bytes, true));
    auto* pasted = FirstIn<CScCrescendoMsg>(Bar(7));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetInterBarNum(), 1);
    EXPECT_EQ(pasted->GetEndTimeSlice(), 960);
    EXPECT_EQ(pasted->GetAliasCount(), 2);
    EXPECT_TRUE(pasted->HasAliasInBar(Bar(8)));
}

} // namespace
