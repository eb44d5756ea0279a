// Insert Bars puts its empty bars where the checked place says, counted from the caret's bar, and leaves the
// caret on the last bar it inserted; OK is one undo step.

#include "dialogs/bars/CDlgInsertBars.h"

#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class CDlgInsertBarsTest : public kit::ScoreTest
{
};

// Each case builds its own ten-bar score, so the expected numbers all start from bars 0 to 9 and
// no case sees what another one inserted.
TEST_F(CDlgInsertBarsTest, OkInsertsAtTheCheckedPlaceInOneUndoStep)
{
    struct Case
    {
        const char* pszPlace; // the radio button checked
        int nCaretBar;        // 0-based, -1 for none
        int nCount;
        int nOldFifthBarAt; // where the bar that stood fifth stands after OK (0-based)
        int nCaretAfter;    // the caret's bar after OK (0-based)
    };
    // Caret on bar 4, two bars before: the new ones become 4 and 5, the old fifth moves to 4 + 2 =
    // 6 and the caret ends on 5. Two bars after: they become 5 and 6, the fifth stays at 4 and the
    // caret ends on 6. With 200 before the first bar they take 0 to 199, which pushes the fifth to
    // 204.
    const Case cases[] = {
        {"radioButtonBefore", 4, 2, 6, 5},
        {"radioButtonAfter", 4, 2, 4, 6},
        {"radioButtonBeforeFirst", 4, 200, 204, 199},
        {"radioButtonAfterLast", 4, 1, 4, 10},
        // Without a caret both caret places mean the start of the score.
        {"radioButtonBefore", -1, 3, 7, 2},
        {"radioButtonAfter", -1, 3, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszPlace << " caret " << c.nCaretBar << " count " << c.nCount);
        std::unique_ptr<CScScore> pScore =
            kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 10);
        ASSERT_EQ(pScore->GetBarCount(), 10);
        CScStaff* pOboe = pScore->GetStaffAt(1);
        // The caret goes on the flute while the bar followed below is the oboe's, so a dialog that
        // served only the caret's staff would fail.
        pScore->SetCaretBar(c.nCaretBar >= 0 ? pScore->GetStaffAt(0)->GetBarAt(c.nCaretBar) : nullptr);
        // QPointer turns null if the bar is deleted, so a dialog that rebuilt the bars instead of
        // moving them fails at the assertion and not on a dangling pointer.
        QPointer<CScBar> pOldFifth = pOboe->GetBarAt(4);
        CScActionManager* pActions = pScore->GetActionManager();
        const int nSteps = pActions->GetPosition();

        CDlgInsertBars dialog(nullptr, pScore.get());
        dialog.findChild<QRadioButton*>(QLatin1String(c.pszPlace))->click();
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxBars"))->setValue(c.nCount);
        // Clicking the real button covers the dialog's own wiring; the dialog is not run with
        // exec(), so nothing waits for a user and result() can be read straight away.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();

        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(pScore->GetBarCount(), 10 + c.nCount);
        EXPECT_EQ(pScore->GetStaffAt(0)->GetBarCount(), 10 + c.nCount);
        EXPECT_EQ(pOboe->GetBarCount(), 10 + c.nCount) << "every staff takes the bars";
        ASSERT_FALSE(pOldFifth.isNull());
        EXPECT_EQ(pOldFifth->GetBarNo(), c.nOldFifthBarAt);
        ASSERT_NE(pScore->GetSettedCaretBar(), nullptr);
        EXPECT_EQ(pScore->GetSettedCaretBar()->GetBarNo(), c.nCaretAfter);
        EXPECT_EQ(pActions->GetPosition(), nSteps + 1) << "OK is one undo step";
        pActions->Undo();
        EXPECT_EQ(pScore->GetBarCount(), 10);
        EXPECT_EQ(pOboe->GetBarCount(), 10);
    }
}

TEST_F(CDlgInsertBarsTest, CancelAfterChoosingAPlaceAndACountLeavesTheScore)
{
    std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 10);
    CScBar* pCaret = pScore->GetStaffAt(0)->GetBarAt(4);
    pScore->SetCaretBar(pCaret);
    // Cleared after the caret is set, so that a mark found later comes from the dialog.
    pScore->SetModified(false);
    const int nSteps = pScore->GetActionManager()->GetPosition();
    // All three rounds share one score: as Cancel must leave it untouched, the values taken above
    // hold for each round.
    for (const char* place : {"radioButtonBefore", "radioButtonAfterLast", "radioButtonBeforeFirst"}) {
        SCOPED_TRACE(place);
        CDlgInsertBars dialog(nullptr, pScore.get());
        dialog.findChild<QRadioButton*>(QLatin1String(place))->click();
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxBars"))->setValue(200);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(pScore->GetBarCount(), 10);
        EXPECT_EQ(pScore->GetStaffAt(1)->GetBarCount(), 10);
        EXPECT_EQ(pScore->GetActionManager()->GetPosition(), nSteps);
        EXPECT_FALSE(pScore->IsModified());
        EXPECT_EQ(pScore->GetSettedCaretBar(), pCaret);
    }
}

} // namespace
