#include "dialogs/bars/CDlgStaffProperties.h"

#include "foundation/util/SettingsValue.h"

#include "kit/LanguageSizedDialog.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class CDlgStaffPropertiesTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Horn")}, 2);
        ASSERT_EQ(score->GetStaffCount(), 3);
    }

    std::unique_ptr<CScScore> score;
};

// The dialog is modeless: a part removed while it is open must not shift the rows onto other staves.
TEST_F(CDlgStaffPropertiesTest, EachRowKeepsItsStaffWhenStavesGoMeanwhile)
{
    CScStaff* oboe = score->GetStaffAt(1);
    CScStaff* horn = score->GetStaffAt(2);
    const int hornRate = horn->GetStaffValue61();
    CDlgStaffProperties dialog(nullptr, score.get());
    auto* staves = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Staff"));
    auto* rate = dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_rate"));
    staves->setCurrentIndex(1);
    rate->setValue(60);
    score->GetPartList()->RemovePart(0);
    ASSERT_EQ(score->GetStaffAt(1), horn);
    dialog.OnCmd_OKClicked();
    EXPECT_EQ(oboe->GetStaffValue61(), 60);
    EXPECT_EQ(horn->GetStaffValue61(), hornRate);
}

TEST_F(CDlgStaffPropertiesTest, TheStaffOfTheCaretIsShownAndWithoutACaretTheFirstGetsIt)
{
    score->SetCaretBar(nullptr);
    ASSERT_EQ(score->GetCurrentBar(false), nullptr);
    {
        CDlgStaffProperties dialog(nullptr, score.get());
        EXPECT_EQ(score->GetCurrentBar(false), score->GetStaffAt(0)->GetBarAt(0));
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Staff"))->currentIndex(), 0);
    }
    CScBar* hornBar = score->GetStaffAt(2)->GetBarAt(1);
    score->SetCaretBar(hornBar);
    CDlgStaffProperties dialog(nullptr, score.get());
    EXPECT_EQ(score->GetCurrentBar(false), hornBar);
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Staff"))->currentIndex(), 2);
}

// The dialog's OK button, as the user presses it.
void PressOk(CDlgStaffProperties& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// Hidden time signatures on every staff: the heads of the first system lose their room, its notes move up
// behind the clef; the one OK is one undo step, and undoing it shows every staff's signature again and gives
// the room back.
TEST_F(CDlgStaffPropertiesTest, HidingTheTimeSignaturesTakesTheirRoomFromTheBarHeads)
{
    CScSystem* system = score->GetFirstSystem();
    ASSERT_NE(system, nullptr);
    const int headBefore = system->GetBarHeadWidth(0);
    CScActionManager* actions = score->GetActionManager();
    const int position = actions->GetPosition();
    {
        CDlgStaffProperties dialog(nullptr, score.get());
        auto* staves = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Staff"));
        auto* time = dialog.findChild<QCheckBox*>(QStringLiteral("checkBox_Time"));
        for (int i = 0; i < staves->count(); ++i) {
            staves->setCurrentIndex(i);
            time->setChecked(true);
        }
        PressOk(dialog);
    }
    EXPECT_EQ(actions->GetPosition(), position + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(score->GetStaffAt(i)->GetViewMode(CScStaff::kViewHideTimeSign)) << "staff " << i;
    EXPECT_LT(system->GetBarHeadWidth(0), headBefore);
    EXPECT_EQ(system->GetBarColumn(0)->GetPosNoteStart(), system->GetBarHeadWidth(0));
    score->Undo();
    EXPECT_EQ(actions->GetPosition(), position);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(score->GetStaffAt(i)->GetViewMode(CScStaff::kViewHideTimeSign)) << "staff " << i;
    EXPECT_EQ(system->GetBarHeadWidth(0), headBefore);
    EXPECT_EQ(system->GetBarColumn(0)->GetPosNoteStart(), headBefore);
}

// OK on values the user left as they were, and Cancel after changing them, leave the history and the
// changed mark alone.
TEST_F(CDlgStaffPropertiesTest, OkWithoutChangesAndCancelRecordNothing)
{
    score->SetModified(false);
    CScActionManager* actions = score->GetActionManager();
    const int position = actions->GetPosition();
    const int rate = score->GetStaffAt(1)->GetStaffValue61();
    {
        CDlgStaffProperties dialog(nullptr, score.get());
        PressOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        CDlgStaffProperties dialog(nullptr, score.get());
        dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Staff"))->setCurrentIndex(1);
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_rate"))->setValue(rate == 60 ? 70 : 60);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    }
    EXPECT_EQ(actions->GetPosition(), position);
    EXPECT_EQ(score->GetStaffAt(1)->GetStaffValue61(), rate);
    EXPECT_FALSE(score->IsModified());
}

// The German labels need the wider dialog; the user cannot resize it in either language.
TEST_F(CDlgStaffPropertiesTest, TheDialogHasAFixedSizeWiderInGerman)
{
    kit::ExpectFixedSizeByLanguage(QSize(400, 300), QSize(480, 300), [this]() {
        return std::make_unique<CDlgStaffProperties>(nullptr, score.get());
    });
}

TEST_F(CDlgStaffPropertiesTest, TheDialogClosesWithItsScore)
{
    QPointer<CDlgStaffProperties> dialog = new CDlgStaffProperties(nullptr, score.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    score.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
