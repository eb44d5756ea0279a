// The text style dialog: what it is given comes back after OK as it was unless the user changed it (also a
// size its list does not offer and the colour after a cancelled chooser), and its summary names family, size
// and style words.
#include "dialogs/symbols/CDlgFontStyle.h"

#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QPushButton>

namespace {

using CDlgFontStyleTest = kit::ScoreTest;

TEST_F(CDlgFontStyleTest, StyleBitsShowAsTheThreeBoxesAndTheSummaryJoinsTheirWords)
{
    CDlgFontStyle dialog;
    dialog.SetFontStyle(CMString("Arial"), 14, 7, true, CMColorRef(0, 0, 0));
    EXPECT_TRUE(dialog.GetBoldBox()->isChecked());
    EXPECT_TRUE(dialog.GetItalicBox()->isChecked());
    EXPECT_TRUE(dialog.GetUnderlineBox()->isChecked());
    dialog.GetItalicBox()->setChecked(false);
    dialog.Accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFontStyle(), 5);
    EXPECT_EQ(dialog.GetFontSize(), 14);

    struct Case
    {
        int style;
        const char* summary;
    } const cases[] = {
        {7, "Arial, 14, Bold,Italic,Underline"},
        {0, "Arial, 14, Regular"},
        {1, "Arial, 14, Bold"},
        {6, "Arial, 14, Italic,Underline"},
    };
    for (const Case& c : cases) {
        // The label width the caller passes does not shorten the text.
        for (int width : {10, 300}) {
            EXPECT_EQ(CDlgFontStyle::GetFontDescription(QStringLiteral("Arial"), 14, c.style, width),
                      CMString(c.summary))
                << c.style << " " << width;
        }
    }
}

TEST_F(CDlgFontStyleTest, ASizeTheListDoesNotOfferComesBackAsGiven)
{
    struct Case
    {
        int given;
        int back;
    } const cases[] = {{17, 17}, {14, 14}, {127, 127}, {5, 7}, {200, 127}};
    for (const Case& c : cases) {
        CDlgFontStyle dialog;
        dialog.SetFontStyle(CMString("Arial"), c.given, 0, false, CMColorRef());
        EXPECT_EQ(dialog.GetSizeBox()->currentText().toInt(), c.back) << c.given;
        dialog.Accept();
        EXPECT_EQ(dialog.GetFontSize(), c.back) << c.given;
    }
    // The list stays in order with the size put in.
    CDlgFontStyle dialog;
    dialog.SetFontStyle(CMString("Arial"), 17, 0, false, CMColorRef());
    const int at = dialog.GetSizeBox()->currentIndex();
    EXPECT_EQ(dialog.GetSizeBox()->itemText(at - 1), QStringLiteral("16"));
    EXPECT_EQ(dialog.GetSizeBox()->itemText(at + 1), QStringLiteral("18"));
}

TEST_F(CDlgFontStyleTest, ACancelledColourChooserKeepsTheColourAndAChosenOneIsTaken)
{
    const CMColorRef given(20, 90, 160);
    {
        CDlgFontStyle dialog;
        dialog.SetFontStyle(CMString("Arial"), 14, 0, true, given);
        uitest::ModalDriver driver([](QWidget* modal) {
            if (auto* chooser = qobject_cast<QDialog*>(modal))
                chooser->reject();
        });
        dialog.GetColorButton()->click();
        EXPECT_EQ(driver.Seen(), 1);
        dialog.Accept();
        EXPECT_EQ(dialog.GetFontColor().rgb(), given.rgb());
    }
    {
        CDlgFontStyle dialog;
        dialog.SetFontStyle(CMString("Arial"), 14, 0, true, given);
        uitest::ModalDriver driver([](QWidget* modal) {
            if (auto* chooser = qobject_cast<QColorDialog*>(modal)) {
                chooser->setCurrentColor(QColor(200, 10, 30));
                chooser->accept();
            }
        });
        dialog.GetColorButton()->click();
        dialog.Accept();
        EXPECT_EQ(dialog.GetFontColor().rgb(), QColor(200, 10, 30).rgb());
    }
}

TEST_F(CDlgFontStyleTest, WithoutTheColourRowTheDialogIsShorterAndGivesBlack)
{
    CDlgFontStyle dialog;
    dialog.SetFontStyle(CMString("Arial"), 14, 0, false, CMColorRef(200, 0, 0));
    EXPECT_EQ(dialog.size(), QSize(360, 168));
    EXPECT_FALSE(dialog.GetColorButton()->isVisibleTo(&dialog));
    dialog.Accept();
    EXPECT_EQ(dialog.GetFontColor().rgb(), QColor(0, 0, 0).rgb());
}

// A family this system lacks (Verdana on a tempo mark) shows as the family the text is drawn in, and OK
// after other changes keeps the stored one; a family the user picks is taken.
TEST_F(CDlgFontStyleTest, AMissingFamilyShowsItsStandInAndIsKeptUnlessChanged)
{
    const QString missing = QStringLiteral("Verdana");
    const QString drawn = QFontInfo(QFont(missing)).family();
    ASSERT_NE(drawn, missing) << "the test needs a system without Verdana";
    const QString other = QFontInfo(QFont(QStringLiteral("DejaVu Serif"))).family();
    ASSERT_NE(other, drawn);
    struct Case
    {
        QString given;
        QString picked; // empty: the family box is left alone
        QString back;
    } const cases[] = {
        {missing, QString(), missing},
        {other, QString(), other},
        {missing, other, other},
    };
    for (const Case& c : cases) {
        CDlgFontStyle dialog;
        dialog.SetFontStyle(CMString(c.given), 12, 0, true, CMColorRef());
        EXPECT_EQ(dialog.GetFontBox()->currentText(), QFontInfo(QFont(c.given)).family()) << c.given.toStdString();
        if (!c.picked.isEmpty())
            dialog.GetFontBox()->setCurrentFont(QFont(c.picked));
        dialog.GetSizeBox()->setCurrentText(QStringLiteral("20"));
        dialog.Accept();
        EXPECT_EQ(QString(dialog.GetFontName()), c.back) << c.given.toStdString();
        EXPECT_EQ(dialog.GetFontSize(), 20);
    }
}

} // namespace
