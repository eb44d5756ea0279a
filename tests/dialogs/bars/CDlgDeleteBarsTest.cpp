// Delete Bars opens on what the user points at: the selected bars, else the caret's bar, else the first bar;
// never the whole piece. OK deletes the chosen run from every staff as one undo step, never every bar.

#include "dialogs/bars/CDlgDeleteBars.h"

#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class CDlgDeleteBarsTest : public kit::ScoreTest
{
};

TEST_F(CDlgDeleteBarsTest, OpensOnTheSelectionOrTheCaretsBarAndOkDeletesOnlyThose)
{
    struct Case
    {
        const char* pszWhat;
        int nCaretBar;      // 0-based, -1 for none
        int nFirstSelected; // 0-based range of selected bars, -1 for none
        int nLastSelected;
        const char* pszChecked; // the radio button the dialog opens with
        int nFirst;             // the range boxes, counted from 1
        int nLast;
        int nBarsLeft; // after OK
    };
    const Case cases[] = {
        {"nothing pointed at", -1, -1, -1, "radioButtonFrom", 1, 1, 7},
        {"the caret in bar 3", 2, -1, -1, "radioButtonFromCurrentBar", 3, 3, 7},
        {"bars 2 to 4 selected", -1, 1, 3, "radioButtonFrom", 2, 4, 5},
        {"bars 5 and 6 selected, the caret in bar 1", 0, 4, 5, "radioButtonFrom", 5, 6, 6},
        {"bars 4 back to 2 selected", -1, 3, 1, "radioButtonFrom", 2, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::unique_ptr<CScScore> pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 8);
        ASSERT_EQ(pScore->GetBarCount(), 8);
        pScore->SetCaretBar(c.nCaretBar >= 0 ? pScore->GetStaffAt(0)->GetBarAt(c.nCaretBar) : nullptr);
        if (c.nFirstSelected >= 0)
            pScore->GetSelect()->AddRangeForAllStaves(c.nFirstSelected, c.nLastSelected);

        CDlgDeleteBars dialog(nullptr, pScore.get());
        auto* pChecked = dialog.findChild<QRadioButton*>(QLatin1String(c.pszChecked));
        ASSERT_NE(pChecked, nullptr);
        EXPECT_TRUE(pChecked->isChecked());
        EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxFirstBar"))->value(), c.nFirst);
        EXPECT_EQ(dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxLastBar"))->value(), c.nLast);

        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(pScore->GetBarCount(), c.nBarsLeft);
        pScore->GetSelect()->ClearSelection(false);
    }
}

// What OK deletes from a 10-bar score for each choice, and the refusal of every bar: the message comes, the
// dialog stays open and the score keeps its bars and its undo steps.
TEST_F(CDlgDeleteBarsTest, OkDeletesTheChosenRunInOneUndoStepOrRefusesEveryBar)
{
    struct Case
    {
        const char* pszChoice; // the radio button clicked
        int nCaretBar;         // 0-based
        int nFirst;            // the range boxes (counted from 1) or the count, where the choice reads them
        int nLast;
        int nCount;
        int nBarsLeft;  // 10 when refused
        int nOldBarAt;  // where the bar that stood sixth (0-based 5) stands after OK, -1 when deleted
        int nMostCount; // the count box's maximum
    };
    const Case cases[] = {
        {"radioButtonFrom", 0, 3, 3, 1, 9, 4, 10},
        {"radioButtonFrom", 4, 5, 2, 1, 6, 1, 6}, // a range typed back to front
        {"radioButtonFrom", 4, 1, 10, 1, 10, 5, 6},
        {"radioButtonFromCurrentBar", 7, 1, 1, 3, 7, 5, 3},
        {"radioButtonFromCurrentBar", 0, 1, 1, 10, 10, 5, 10},
        {"radioButtonFromCurrentBar", 4, 1, 1, 2, 8, -1, 6},
        {"radioButtonFromCurrentToLastBar", 6, 1, 1, 1, 6, 5, 4},
        {"radioButtonFromCurrentToLastBar", 0, 1, 1, 1, 10, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszChoice << " caret " << c.nCaretBar << " " << c.nFirst << "-"
                                        << c.nLast << " count " << c.nCount);
        std::unique_ptr<CScScore> pScore =
            kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 10);
        ASSERT_EQ(pScore->GetBarCount(), 10);
        CScStaff* pOboe = pScore->GetStaffAt(1);
        pScore->SetCaretBar(pScore->GetStaffAt(0)->GetBarAt(c.nCaretBar));
        QPointer<CScBar> pOldBar = pOboe->GetBarAt(5);
        CScActionManager* pActions = pScore->GetActionManager();
        const int nSteps = pActions->GetActionCount();

        CDlgDeleteBars dialog(nullptr, pScore.get());
        auto* pCount = dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxBarsCount"));
        EXPECT_EQ(pCount->maximum(), c.nMostCount);
        dialog.findChild<QRadioButton*>(QLatin1String(c.pszChoice))->click();
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxFirstBar"))->setValue(c.nFirst);
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBoxLastBar"))->setValue(c.nLast);
        pCount->setValue(c.nCount);
        const bool bRefused = c.nBarsLeft == 10;
        uitest::BoxAnswerer answerer;
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();

        EXPECT_EQ(pScore->GetBarCount(), c.nBarsLeft);
        EXPECT_EQ(pOboe->GetBarCount(), c.nBarsLeft) << "every staff loses the bars";
        if (c.nOldBarAt >= 0) {
            ASSERT_FALSE(pOldBar.isNull());
            EXPECT_EQ(pOldBar->GetBarNo(), c.nOldBarAt);
        } else {
            for (int i = 0; i < pOboe->GetBarCount(); ++i)
                EXPECT_NE(pOboe->GetBarAt(i), pOldBar.data()) << "a deleted bar still stands at " << i;
        }
        if (bRefused) {
            EXPECT_EQ(answerer.Count(), 1);
            EXPECT_EQ(answerer.Seen().text, QStringLiteral("You cannot delete all bars!"));
            EXPECT_EQ(answerer.Seen().title, QStringLiteral("Cantivo"));
            EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open for another try";
            EXPECT_EQ(pActions->GetActionCount(), nSteps);
            continue;
        }
        EXPECT_EQ(answerer.Count(), 0);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(pActions->GetActionCount(), nSteps + 1) << "OK is one undo step";
        pActions->Undo();
        EXPECT_EQ(pScore->GetBarCount(), 10);
        EXPECT_EQ(pOboe->GetBarCount(), 10);
    }
}

} // namespace
