// Delete Bars opens on what the user points at: the selected bars, else the caret's bar, else the first bar;
// never the whole piece.

#include "dialogs/bars/CDlgDeleteBars.h"

#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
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

} // namespace
