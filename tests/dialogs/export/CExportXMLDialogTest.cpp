/*
 * Checks which export target the dialog shows and which one stays after OK or Cancel. The target
 * is static and outlives a dialog, so a test sets it before constructing one, and the fixture
 * resets it afterwards.
 */
#include "dialogs/export/CExportXMLDialog.h"

#include "kit/InkCanvas.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class CExportXMLDialogTest : public ::testing::Test
{
protected:
    void TearDown() override { CExportXMLDialog::SetCurrentTarget(CExportXMLDialog::kNoPriority); }
    static void Press(CExportXMLDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which)->click();
    }
};

TEST_F(CExportXMLDialogTest, OkTakesTheShownEntryAndCancelKeepsTheTarget)
{
    CExportXMLDialog::SetCurrentTarget(3);
    CExportXMLDialog dialog;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
    ASSERT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Finale"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cantivo")) << "the export's question carries the program's name";
    kit::SaveTestImage(dialog.grab().toImage());
    combo->setCurrentIndex(5);
    // Entry 5 is shown at this moment but not taken; the target stays 3.
    Press(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.GetExportTarget(), 3);
    CExportXMLDialog again;
    again.findChild<QComboBox*>(QStringLiteral("comboBox"))->setCurrentIndex(5);
    Press(again, QDialogButtonBox::Ok);
    EXPECT_EQ(again.GetExportTarget(), 5);
}

TEST_F(CExportXMLDialogTest, ADamagedTargetBecomesNoPriorityAtOnce)
{
    // Eight entries make 0 to 7 the valid range, so -1 and 8 lie just outside it on either side.
    for (int damaged : {-1, 8}) {
        CExportXMLDialog::SetCurrentTarget(damaged);
        CExportXMLDialog dialog;
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("comboBox"))->currentText(),
                  QStringLiteral("(No Priority)"));
        Press(dialog, QDialogButtonBox::Cancel);
        // Cancel was pressed, so the 7 cannot come from OK: the damaged value is replaced without
        // waiting for it.
        EXPECT_EQ(CExportXMLDialog::GetCurrentTarget(), 7) << damaged;
    }
}

} // namespace
