#include "dialogs/bars/CDlgShowHideStaffs.h"

#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class CDlgShowHideStaffsTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4);
        ASSERT_GT(score->GetPageCount(), 0);
        system = score->GetPage(0)->GetSystemAt(0);
        ASSERT_NE(system, nullptr);
        ASSERT_EQ(system->GetSystemStaffCount(), 3);
        dialog.SetScore(score.get());
        dialog.SetViewRefresh([this] { ++refreshes; });
        dialog.SetChangedHandler([this] { ++changes; });
    }

    QWidget* Row(int row) { return dialog.GetList()->itemWidget(dialog.GetList()->item(row)); }
    QCheckBox* Check(int row) { return Row(row)->findChild<QCheckBox*>(); }
    QString Number(int row) { return Row(row)->findChildren<QLabel*>().value(0)->text(); }
    QPushButton* Button(const char* name) { return dialog.findChild<QPushButton*>(QLatin1String(name)); }

    std::unique_ptr<CScScore> score;
    CScSystem* system = nullptr;
    CDlgShowHideStaffs dialog;
    int refreshes = 0;
    int changes = 0;
};

TEST_F(CDlgShowHideStaffsTest, StavesOfOneNameShareTheNumberOfTheFirst)
{
    ASSERT_EQ(dialog.GetList()->count(), 3);
    EXPECT_EQ(Number(0), QStringLiteral("1."));
    EXPECT_EQ(Number(1), QStringLiteral(" "));
    EXPECT_EQ(Number(2), QStringLiteral("2."));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(Check(row)->isChecked()) << row;
}

TEST_F(CDlgShowHideStaffsTest, OkHidesTheUncheckedStaffOfTheSystemInOneUndoStep)
{
    Check(1)->setChecked(false);
    dialog.OnCmd_OK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(system->GetSystemStaffAt(0)->IsVisible());
    EXPECT_FALSE(system->GetSystemStaffAt(1)->IsVisible());
    EXPECT_TRUE(system->GetSystemStaffAt(2)->IsVisible());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(changes, 1);
    score->GetActionManager()->Undo();
    EXPECT_TRUE(system->GetSystemStaffAt(1)->IsVisible());
}

TEST_F(CDlgShowHideStaffsTest, AnUnchangedOkChangesNothingAndRemoveAllIsRefused)
{
    dialog.OnCmd_OK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(refreshes, 0);

    CDlgShowHideStaffs again;
    again.SetScore(score.get());
    again.SetViewRefresh([this] { ++refreshes; });
    again.findChild<QPushButton*>(QStringLiteral("pushButtonRemoveAll"))->click();
    EXPECT_TRUE(again.IsAllUnchecked());
    uitest::BoxAnswerer answerer;
    again.OnCmd_OK();
    EXPECT_EQ(answerer.Seen().text, QStringLiteral("All scores cannot be hidden"));
    EXPECT_NE(again.result(), QDialog::Accepted);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(system->GetSystemStaffAt(j)->IsVisible()) << j;
    again.findChild<QPushButton*>(QStringLiteral("pushButtonSelectAll"))->click();
    EXPECT_FALSE(again.IsAllUnchecked());
}

// A system whose staves stand in another order than the score's (a regrouped score): each row's staff flag
// goes to the row's own staff, and undo takes both flags back.
TEST_F(CDlgShowHideStaffsTest, EachRowFollowsItsSystemStaffsOwnStaffInsideTheUndoStep)
{
    system->SwapSubObjects(system->GetSystemStaffAt(0), system->GetSystemStaffAt(2));
    CScStaff* oboe = system->GetSystemStaffAt(0)->GetStaff();
    ASSERT_EQ(oboe, score->GetStaffAt(2));
    CDlgShowHideStaffs swapped;
    swapped.SetScore(score.get());
    swapped.SetViewRefresh([] {});
    swapped.GetList()->itemWidget(swapped.GetList()->item(0))->findChild<QCheckBox*>()->setChecked(false);
    swapped.OnCmd_OK();
    EXPECT_FALSE(system->GetSystemStaffAt(0)->IsVisible());
    EXPECT_FALSE(oboe->IsVisible());
    EXPECT_TRUE(score->GetStaffAt(0)->IsVisible()) << "the first staff of the score is another row's";
    score->GetActionManager()->Undo();
    EXPECT_TRUE(system->GetSystemStaffAt(0)->IsVisible());
    EXPECT_TRUE(oboe->IsVisible());
}

} // namespace
