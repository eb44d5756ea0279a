// Bars copied with the bar-column marks they show paste those marks into the target columns, one mark per
// column however many staves show it; multi-bar rests and bar numbers stay with the layout.
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <memory>

namespace {

// Scores here have eight bars in two staves that both show the marks of their bar columns. A mark
// belongs to a CScGuideBar, the column the staves share, and stands in a staff's bar through an
// alias. The tests therefore look for marks in the column and for aliases in the bars.
class ClipboardColumnSymbolsTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({"Flute", "Oboe"}, 8);
        // Staff 1 is told to show column marks too. The alias counts of 2 expected below depend on
        // it.
        score->GetStaffAt(1)->SetGuideMsgShow(true);
    }

    CScGuideBar* Column(int index) { return score->GetPartList()->GetGuideBarAt(index); }
    CScBar* Bar(int staff, int index) { return score->GetStaffAt(staff)->GetBarAt(index); }

    // The mark gets its time and its place in the column before CreateAliases runs, so the aliases
    // are made for a mark that already stands where it belongs.
    template <typename Symbol> Symbol* Add(int column, int time)
    {
        auto* symbol = new Symbol(Column(column));
        symbol->SetTimePosition(time);
        Column(column)->AddSubObject(symbol);
        symbol->CreateAliases();
        return symbol;
    }

    template <typename Symbol> QVector<Symbol*> In(int column)
    {
        QVector<Symbol*> found;
        for (CScObject* sub = Column(column)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* symbol = qobject_cast<Symbol*>(sub); symbol && !symbol->IsDeleted())
                found.append(symbol);
        }
        return found;
    }

    void CopyAndPaste(int firstBar, int lastBar, int targetBar)
    {
        kit::PutSelectionInMode(score->GetSelect(), 0);
        // Both staves go into the range, so a mark shown in both is met twice by the copy and must
        // still arrive once.
        for (int s = 0; s < 2; ++s)
            score->GetSelect()->AddRangeItem(score->GetStaffAt(s), firstBar, lastBar, -1);
        CScClipboard clipboard(score.get());
        // CopiedBytes runs as the argument, so the copy is taken and the selection moved to the
        // target before PasteBytes starts.
        ASSERT_TRUE(clipboard.PasteBytes(CopiedBytes(&clipboard, targetBar), false));
    }

    // The bytes are taken first because the copy reads the same selection that is then replaced by
    // the target. The target names staff 0 alone, yet the paste has to reach both copied staves.
    QByteArray CopiedBytes(CScClipboard* clipboard, int targetBar)
    {
        const QByteArray bytes = clipboard->CopyToBytes();
        kit::PutSelectionInMode(score->GetSelect(), 0);
        score->GetSelect()->AddRangeItem(score->GetStaffAt(0), targetBar, targetBar, -1);
        return bytes;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(ClipboardColumnSymbolsTest, ATempoMarkShownInTwoStavesPastesAsOneMarkWithAnAliasInEach)
{
    auto* tempo = Add<CScTempoMsg>(1, 480);
    tempo->SetPlayValue(132);
    ASSERT_EQ(tempo->GetAliasCount(), 2);
    const int actions = score->GetActionManager()->GetActionCount();
    CopyAndPaste(1, 1, 5);

    const QVector<CScTempoMsg*> pasted = In<CScTempoMsg>(5);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_NE(pasted.first(), tempo);
    EXPECT_EQ(pasted.first()->GetPlayTempo(), 132);
    EXPECT_EQ(pasted.first()->GetTimePosition(), 480);
    EXPECT_NE(pasted.first()->FindAliasIn(Bar(0, 5)), nullptr);
    EXPECT_NE(pasted.first()->FindAliasIn(Bar(1, 5)), nullptr);
    EXPECT_EQ(In<CScTempoMsg>(1).size(), 1) << "the source stays";

    // Undoes back to the count noted before the paste, however many steps the paste took; CanUndo
    // ends the loop if there is nothing left to undo.
    while (score->GetActionManager()->GetActionCount() > actions && score->GetActionManager()->CanUndo())
        score->GetActionManager()->Undo();
    EXPECT_TRUE(In<CScTempoMsg>(5).isEmpty());
}

TEST_F(ClipboardColumnSymbolsTest, AJumpMarkJoinsTheTargetColumnsMarkOfItsSortAndRestsAreNotPasted)
{
    Add<CScCodaMsg>(2, 0)->SetCodaKind(CScCodaMsg::kSegno);
    Add<CScCodaMsg>(6, 0)->SetCodaKind(CScCodaMsg::kDalSegno);
    Column(3)->MakeLongRest(2, true);
    ASSERT_NE(Column(3)->GetLongRest(), nullptr);
    // Columns 2 and 3 land on 6 and 7, so the segno meets the D.S. in column 6, and column 7 is
    // where the long rest of column 3 would turn up.
    CopyAndPaste(2, 3, 6);

    // The segno joins column 6's D.S., which then shows in both staves once.
    const QVector<CScCodaMsg*> marks = In<CScCodaMsg>(6);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->GetCodaKind(), CScCodaMsg::kDalSegno);
    EXPECT_EQ(marks.first()->GetAliasCount(), 2);
    EXPECT_EQ(Column(7)->GetLongRest(), nullptr);
    for (int s = 0; s < 2; ++s) {
        for (CScObject* sub = Bar(s, 7)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            EXPECT_FALSE(sub->IsKindOf(ScKind::kGuideMsgAlias)) << "staff " << s;
    }
}

} // namespace
