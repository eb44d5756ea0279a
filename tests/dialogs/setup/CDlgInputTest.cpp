/*
 * Drives the number dialog through its own widgets: the tests fill the field, click OK and read
 * back the text, the result code or the parsed number. SetUpGoTo fixes the kind of check first,
 * then the range and the unit text, and puts the value in last. A refusal may raise a message box,
 * whose modal loop runs inside the click, so the tests that expect one queue a zero-delay timer
 * beforehand to read the box and close it.
 */
#include "dialogs/setup/CDlgInput.h"

#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class CDlgInputTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateStringTableRegistry(); }
};

// The dialog as the go-to commands set it up.
void SetUpGoTo(CDlgInput& input, bool bBars, int nCount, int nStart)
{
    // Bars get a field of four characters and pages one of three. The same flag also picks the
    // title and the name label.
    input.Init(CDlgInput::kIntRange, bBars ? 4 : 3, bBars, false);
    input.SetRange(1, nCount);
    input.SetUnitText(QStringLiteral("(1 ~ %1)").arg(nCount));
    input.SetInt(nStart);
}

TEST_F(CDlgInputTest, GoToBarTakesANumberInsideTheRangeAndEmptiesTheFieldForOneOutside)
{
    CDlgInput input(nullptr);
    SetUpGoTo(input, true, 12, 3);
    input.show();
    EXPECT_EQ(input.windowTitle(), QStringLiteral("Go to Bar"));
    EXPECT_EQ(input.NameLabel()->text(), QStringLiteral("Bar Number:"));
    EXPECT_EQ(input.UnitLabel()->text(), QStringLiteral("(1 ~ 12)"));
    EXPECT_EQ(input.ValueEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(input.ValueEdit()->maxLength(), 4);
    EXPECT_FALSE(input.ExtraCheckBox()->isVisible());

    // These are the nearest values outside 1 to 12 on either side. No timer stands ready here, so
    // the refusal has to come without a message box, which would block the click.
    for (const char* refused : {"0", "13"}) {
        input.ValueEdit()->setText(QString::fromLatin1(refused));
        input.Buttons()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(input.ValueEdit()->text().isEmpty()) << refused;
        EXPECT_TRUE(input.isVisible()) << refused;
        // A dialog that was never closed already holds 0, the same value as Rejected. Only the
        // comparison with Accepted says anything here, and the visibility check covers the rest.
        EXPECT_NE(input.result(), QDialog::Accepted) << refused;
    }
    input.ValueEdit()->setText(QStringLiteral("7"));
    input.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(input.result(), QDialog::Accepted);
    EXPECT_EQ(input.GetInt(), 7);
}

TEST_F(CDlgInputTest, GoToPageTakesThreeDigitsAndNoLetters)
{
    CDlgInput input(nullptr);
    SetUpGoTo(input, false, 3, 1);
    input.show();
    EXPECT_EQ(input.windowTitle(), QStringLiteral("Go to Page"));
    EXPECT_EQ(input.NameLabel()->text(), QStringLiteral("Page Number:"));
    EXPECT_EQ(input.UnitLabel()->text(), QStringLiteral("(1 ~ 3)"));
    input.ValueEdit()->clear();
    // Typed keys pass the field's input filter, which setText would not run. Of a1b2c34 the
    // letters drop out, 1, 2 and 3 fill the three places, and the 4 no longer fits.
    QTest::keyClicks(input.ValueEdit(), QStringLiteral("a1b2c34"));
    EXPECT_EQ(input.ValueEdit()->text(), QStringLiteral("123"));
}

TEST_F(CDlgInputTest, WithoutAUnitTextTheSpaceBesideTheFieldStaysEmpty)
{
    CDlgInput input(nullptr);
    input.Init(CDlgInput::kNoCheck, 4, true, false);
    EXPECT_TRUE(input.UnitLabel()->text().isEmpty());
}

// An empty field is not a number: the warning shows and the dialog stays open for another try.
TEST_F(CDlgInputTest, AnEmptyFieldIsRefusedWithAWarning)
{
    CDlgInput input(nullptr);
    SetUpGoTo(input, true, 12, 3);
    input.show();
    input.ValueEdit()->clear();
    QString warning;
    // Has to be queued before the click, since only a timer already pending can fire inside the
    // box's modal loop. If no box is up, the text stays empty and the comparison below fails.
    QTimer::singleShot(0, [&warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->accept();
        }
    });
    input.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(warning, QStringLiteral("This entry cannot be accepted here."));
    EXPECT_TRUE(input.isVisible());
    EXPECT_NE(input.result(), QDialog::Accepted);
}

TEST_F(CDlgInputTest, DecimalsShowAsTheyAreAskedFor)
{
    struct Case
    {
        bool bOneDecimal;
        float fValue;
        const char* pszShown;
    };
    // The flag asks for one decimal even on a whole number: 2.0 shows as "2.0" with it and as "2"
    // without. All the values are exact in binary, so no rounding tail can reach the text.
    const Case cases[] = {{false, 2.5f, "2.5"}, {false, 2.0f, "2"}, {false, 2.25f, "2.25"}, {true, 2.0f, "2.0"}};
    CDlgInput input(nullptr);
    for (const Case& c : cases) {
        input.SetFloat(c.bOneDecimal, c.fValue);
        EXPECT_EQ(input.ValueEdit()->text(), QString::fromLatin1(c.pszShown)) << c.pszShown;
        EXPECT_FLOAT_EQ(input.GetFloat(), c.fValue);
    }
}

TEST_F(CDlgInputTest, ADecimalOutsideItsRangeGivesTheLimitsAndKeepsTheDialogOpen)
{
    CDlgInput input(nullptr);
    input.Init(CDlgInput::kFloatRange, 6, true, true);
    input.SetFloatRange(0.5f, 4.0f);
    input.show();
    // The last argument of Init brings the extra check box. A child counts as visible only once
    // its window is shown, so this check has to follow show().
    EXPECT_TRUE(input.ExtraCheckBox()->isVisible());
    input.SetFloat(true, 5.0f);
    QString warning;
    QTimer::singleShot(0, [&warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->accept();
        }
    });
    input.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(warning, QStringLiteral("Enter a number between 0.5 and 4.0."));
    EXPECT_NE(input.result(), QDialog::Accepted);
}

} // namespace
