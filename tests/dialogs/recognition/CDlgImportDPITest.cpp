/*
 * Types resolutions into the dialog's combo box, presses OK and checks the result, the page size
 * in pixels and the range message. Accepted values run through one dialog, while each refused
 * value gets a new one. The message is collected in a list instead of being shown, so a refusal
 * does not stop the test.
 */
#include "dialogs/recognition/CDlgImportDPI.h"

#include "kit/InkCanvas.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Keeps the range message instead of showing it.
class QuietImportDPI : public CDlgImportDPI
{
public:
    QStringList messages;

protected:
    void ShowRangeMessage(const QString& text) override { messages << text; }
};

void PressOk(QuietImportDPI& dialog)
{
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

TEST(CDlgImportDPITest, ItOpensAt200AndTurnsAcceptedResolutionsIntoA4PixelSizes)
{
    QuietImportDPI dialog;
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->currentText(), QStringLiteral("200"));
    kit::SaveTestImage(dialog.grab().toImage());
    // A4 is 210 x 297 mm, and the pixels are cut, not rounded: at 200 dpi, 210 / 25.4 * 200 =
    // 1653.5 gives 1653 and 297 / 25.4 * 200 = 2338.6 gives 2338.
    const struct
    {
        QString typed;
        QSize size;
    } cases[] = {
        {QStringLiteral("200"), {1653, 2338}}, {QStringLiteral("150"), {1240, 1753}},
        {QStringLiteral("300"), {2480, 3507}}, {QStringLiteral("600"), {4960, 7015}},
        {QStringLiteral("250"), {2066, 2923}},
    };
    for (const auto& c : cases) {
        // The dialog is reused, so without this the Accepted of the round before would satisfy the
        // check.
        dialog.setResult(QDialog::Rejected);
        combo->setEditText(c.typed);
        PressOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed.toStdString();
        EXPECT_EQ(dialog.GetDpi(), c.typed.toInt());
        EXPECT_EQ(dialog.GetPageSize(), c.size) << c.typed.toStdString();
    }
    EXPECT_TRUE(dialog.messages.isEmpty());
}

TEST(CDlgImportDPITest, AValueOutsideTheRangeIsRefusedAndTheChoiceGoesBackTo200)
{
    // 149 and 601 lie just outside the two limits; the empty text and "abc" are not numbers and
    // must be refused in the same way.
    for (const QString& typed : {QStringLiteral("149"), QStringLiteral("601"), QString(), QStringLiteral("abc")}) {
        QuietImportDPI dialog;
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"));
        combo->setEditText(typed);
        PressOk(dialog);
        EXPECT_NE(dialog.result(), QDialog::Accepted) << typed.toStdString();
        EXPECT_EQ(dialog.messages, QStringList{QStringLiteral("Please use values from the range: 150 - 600")});
        EXPECT_EQ(combo->currentText(), QStringLiteral("200"));
    }
}

} // namespace
