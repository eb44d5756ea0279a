#include "foundation/ui/CColorBtn.h"
#include "kit/ModalDriver.h"

#include <QColorDialog>
#include <gtest/gtest.h>

namespace {

QColor Face(const CColorBtn& button)
{
    return button.palette().color(QPalette::Button);
}

} // namespace

TEST(ColorButton, StartsAsAFlatBlackOutlinedButton)
{
    CColorBtn button;
    EXPECT_TRUE(button.isFlat());
    EXPECT_EQ(button.styleSheet(),
              QStringLiteral("border-style: outset; border-width: 1px; border-color: black; "
                             "min-width: 1px; min-height: 1px;"));
    EXPECT_EQ(Face(button), QColor(0, 0, 0));
    EXPECT_TRUE(button.autoFillBackground());
}

TEST(ColorButton, AppliedColourBecomesTheFaceOnlyWhenValid)
{
    CColorBtn button;
    button.ApplyColor(QColor(30, 60, 90));
    EXPECT_EQ(Face(button), QColor(30, 60, 90));
    button.ApplyColor(QColor());
    EXPECT_EQ(Face(button), QColor(30, 60, 90));
}

TEST(ColorButton, FirstShowAppliesTheStoredColour)
{
    CColorBtn button;
    button.ApplyColor(QColor(30, 60, 90));
    button.setPalette(QPalette(QColor(1, 1, 1))); // something else changed the face meanwhile
    button.show();
    EXPECT_EQ(Face(button), QColor(30, 60, 90));
    button.hide();
    button.setPalette(QPalette(QColor(1, 1, 1)));
    button.show(); // only the first show applies it
    EXPECT_EQ(Face(button), QColor(1, 1, 1));
}

TEST(ColorButton, ClickPicksAColourInTheDialog)
{
    struct Case
    {
        bool bAccept;
        QColor face;
    };
    // A cancelled dialog leaves the face as it was.
    for (const Case& c : {Case{true, QColor(200, 10, 20)}, Case{false, QColor(30, 60, 90)}}) {
        CColorBtn button;
        button.ApplyColor(QColor(30, 60, 90));
        button.setFlat(false);
        QString title;
        QColor initial;
        bool bNative = true;
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            initial = dialog->currentColor();
            bNative = !dialog->testOption(QColorDialog::DontUseNativeDialog);
            dialog->setCurrentColor(QColor(200, 10, 20));
            if (c.bAccept)
                dialog->accept();
            else
                dialog->reject();
        });
        button.click();
        EXPECT_EQ(driver.Seen(), 1);
        EXPECT_EQ(title, QStringLiteral("Select Color"));
        EXPECT_EQ(initial, QColor(0, 255, 0));
        EXPECT_FALSE(bNative);
        EXPECT_TRUE(button.isFlat());
        EXPECT_EQ(Face(button), c.face) << (c.bAccept ? "accepted" : "cancelled");
    }
}
