/*
 * Shows CDlgProgress and checks what its setters put into the title, label and bar, and how it
 * closes. Escape and the Cancel button both hide the dialog, but just the button emits canceled,
 * so a caller cannot take hiding as a cancel.
 */
#include "dialogs/progress/CDlgProgress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CDlgProgressTest, ShowsTheFormsValueUntilSetAndKeepsItsWidth)
{
    QWidget parent;
    CDlgProgress dialog(&parent);
    dialog.show();
    EXPECT_EQ(dialog.progressBar->value(), 24);
    EXPECT_TRUE(dialog.labelDescription->text().isEmpty());
    dialog.SetTitle(QStringLiteral("Cantivo"));
    dialog.SetText(QStringLiteral("Downloading update..."));
    dialog.SetValue(57);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cantivo"));
    EXPECT_EQ(dialog.labelDescription->text(), QStringLiteral("Downloading update..."));
    EXPECT_EQ(dialog.progressBar->text(), QStringLiteral("57%"));
    // The width asked for is ignored and the height is taken: 700 x 300 ends as 400 x 300.
    dialog.resize(700, 300);
    EXPECT_EQ(dialog.size(), QSize(400, 300));
}

TEST(CDlgProgressTest, OnlyCancelCancels)
{
    QWidget parent;
    CDlgProgress dialog(&parent);
    QSignalSpy canceled(&dialog, &CDlgProgress::canceled);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_TRUE(canceled.isEmpty());
    // Escape has hidden the dialog, so it is shown again before its button is clicked.
    dialog.show();
    QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(canceled.size(), 1);
}

} // namespace
