/*
 * Checks the quick start dialog against the stored list of recent projects and the application
 * mode, which decide what it offers. Both are set before the dialog is built, since its
 * constructor already acts on them. The tests then press OK and compare the result code and the
 * path, which the dialog hands back through the pointer given to its constructor.
 */
#include "dialogs/startup/CDlgFileQuickStart.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

QSettings Settings()
{
    // QSettings can be neither copied nor moved, so this has to stay a plain return of a
    // temporary. Each call opens the same store, which lets a test and the dialog see each other's
    // changes.
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

class CDlgFileQuickStartTest : public ::testing::Test
{
protected:
    // The store outlives a test, and a list left in it would turn up in the next dialog.
    void TearDown() override { Settings().clear(); }
    static void Press(CDlgFileQuickStart& dialog, QDialogButtonBox::StandardButton which)
    {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which)->click();
    }
};

TEST_F(CDlgFileQuickStartTest, WithoutRecentProjectsOpenIsChosenAndOkAsksForTheOpenCommand)
{
    // A marker text tells a path left alone from one that was emptied.
    QString path = QStringLiteral("unchanged");
    CDlgFileQuickStart dialog(nullptr, &path);
    EXPECT_FALSE(dialog.findChild<QRadioButton*>(QStringLiteral("radioButtonRecentFile"))->isEnabled());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_Open"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_template"))->isHidden());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_CreateNewScore"))->isHidden());
    EXPECT_EQ(dialog.size(), QSize(450, 120));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable";
    Press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), CDlgFileQuickStart::kOpenCommand);
    EXPECT_EQ(path, QStringLiteral("unchanged"));
}

TEST_F(CDlgFileQuickStartTest, ARecentProjectIsChosenByItsNameAndOpenedByItsPath)
{
    // The three lie in different folders, while the combo box shows bare file names. The path
    // therefore has to be found by position: entry 1 reads Etude.ctpr and stands for
    // /music/b/Etude.ctpr.
    const QStringList recent = {QStringLiteral("/music/a/Sonata.ctpr"), QStringLiteral("/music/b/Etude.ctpr"),
                                QStringLiteral("/music/c/Waltz.ctpr")};
    Settings().setValue(QStringLiteral("recentScoreProjectList"), recent);
    QString path;
    CDlgFileQuickStart dialog(nullptr, &path);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_RecentFiles"));
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Sonata.ctpr"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Waltz.ctpr"));
    combo->setCurrentIndex(1);
    kit::SaveTestImage(dialog.grab().toImage());
    Press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), CDlgFileQuickStart::kOpenPath);
    EXPECT_EQ(path, recent.at(1));

    // The list emptied while the dialog was open: nothing to open.
    QString other = QStringLiteral("unchanged");
    // This dialog is built while the three paths are still stored, and they are removed before OK.
    // OK therefore has to look at the store again, as a list remembered from the constructor would
    // give kOpenPath.
    CDlgFileQuickStart late(nullptr, &other);
    Settings().remove(QStringLiteral("recentScoreProjectList"));
    Press(late, QDialogButtonBox::Ok);
    EXPECT_EQ(late.result(), CDlgFileQuickStart::kCancelled);
    EXPECT_EQ(other, QStringLiteral("unchanged"));
}

} // namespace

namespace {

// The notation layout offers a new score as well; the scan layout does not.
TEST_F(CDlgFileQuickStartTest, TheNotationLayoutOffersANewScore)
{
    const int nOldMode = ApplicationMode::Get();
    // The mode is shared by the whole process. The inner block destroys the dialog before the old
    // mode is put back.
    ApplicationMode::Set(ApplicationMode::kNotation);
    {
        CDlgFileQuickStart dialog(nullptr, nullptr);
        auto* pCreate = dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_CreateNewScore"));
        ASSERT_FALSE(pCreate->isHidden());
        EXPECT_EQ(pCreate->text(), QStringLiteral("Create a new score"));
        dialog.show();
        // The layout places its children when the dialog is shown, so the geometry can be compared
        // only after show().
        EXPECT_GE(dialog.height(), pCreate->geometry().bottom()) << "the choice is not cut off";
        kit::SaveTestImage(dialog.grab().toImage());
        pCreate->click();
        Press(dialog, QDialogButtonBox::Ok);
        EXPECT_EQ(dialog.result(), CDlgFileQuickStart::kNewScore);
    }
    ApplicationMode::Set(nOldMode);
}

} // namespace
