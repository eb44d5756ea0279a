/*
 * Types into the zoom dialog as a user would and reads the rate back as text or number. The input
 * field limits which characters get in, but the dialog accepts any number that fits, so its caller
 * has to test the range. GetZoomValue also works after a cancel, so the caller must look at the
 * result too.
 */
#include "dialogs/prefs/CDlgZoom.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What a person does: empties the field, types, and presses OK.
int TypeAndConfirm(CDlgZoom& dialog, const QString& typed)
{
    QLineEdit* input = dialog.GetInput();
    input->clear();
    QTest::keyClicks(input, typed);
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    return dialog.GetZoomValue();
}

TEST(CDlgZoomTest, TheTypedRateComesBackAsTypedAndTheCallerTestsTheRange)
{
    struct Case
    {
        const char* typed;
        int value;
    };
    const Case cases[] = {{"25", 25}, {"400", 400}, {"5", 5}, {"", 0}, {"999", 999}};
    for (const Case& c : cases) {
        CDlgZoom dialog;
        dialog.show();
        EXPECT_EQ(TypeAndConfirm(dialog, QString::fromLatin1(c.typed)), c.value) << c.typed;
    }
}

TEST(CDlgZoomTest, NoFourthDigitAboveFourHundredNorLettersOrSignsCanBeTyped)
{
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // The field holds three digits, so 1000 stops at 100 and 4001 at 400. A refused character is
    // dropped and typing goes on, which turns -25 into 25.
    const Case cases[] = {{"1000", "100"}, {"4001", "400"}, {"-25", "25"}, {"12a", "12"}};
    for (const Case& c : cases) {
        CDlgZoom dialog;
        dialog.GetInput()->clear();
        QTest::keyClicks(dialog.GetInput(), QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.GetZoomText(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(CDlgZoomTest, OpensWithTheCallersRateOrAHundredAndCannotBeResized)
{
    CDlgZoom plain;
    EXPECT_EQ(plain.GetZoomText(), QStringLiteral("100"));
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Zoom"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(plain.minimumSize(), plain.maximumSize());
    EXPECT_EQ(plain.size(), QSize(375, 107));
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowContextHelpButtonHint);

    CDlgZoom caller;
    caller.SetZoomText(QStringLiteral("175"));
    caller.show();
    caller.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(caller.result(), QDialog::Rejected);
    EXPECT_EQ(caller.GetZoomValue(), 175);
}

} // namespace
