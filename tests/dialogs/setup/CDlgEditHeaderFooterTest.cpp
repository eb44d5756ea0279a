#include "dialogs/setup/CDlgEditHeaderFooter.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/root/CScScore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

template <typename T> T* Field(CDlgEditHeaderFooter& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(CDlgEditHeaderFooterTest, ShowsTheChosenTextAndAppliesItAsOneUndoStep)
{
    CScActionProcess::Reset();
    CScScore score;
    CScHeaderFooter* footer = score.GetFooter2();
    footer->SetText(CMString("Page #P"));
    footer->SetAlign(CScHeaderFooter::kAlignCenter);
    footer->SetTitlePageCount(1);

    CDlgEditHeaderFooter dialog(nullptr);
    dialog.SetHeaderFooter(&score, CScHeaderFooter::kFooter2);
    EXPECT_EQ(Field<QLineEdit>(dialog, "text")->text(), QStringLiteral("Page #P"));
    EXPECT_EQ(Field<QComboBox>(dialog, "align")->currentIndex(), 1);
    EXPECT_EQ(Field<QSpinBox>(dialog, "titlePageCount")->value(), 1);
    EXPECT_EQ(Field<QSpinBox>(dialog, "startPageNo")->value(), 1);
    EXPECT_EQ(Field<QSpinBox>(dialog, "fontSize")->value(), 12);

    Field<QLineEdit>(dialog, "text")->setText(QStringLiteral("#P / #D"));
    Field<QComboBox>(dialog, "align")->setCurrentIndex(2);
    Field<QCheckBox>(dialog, "flipOddEven")->setChecked(true);
    Field<QSpinBox>(dialog, "startPageNo")->setValue(3);
    Field<QSpinBox>(dialog, "fontSize")->setValue(10);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(footer->GetText(), CMString("#P / #D"));
    EXPECT_EQ(footer->GetAlign(), CScHeaderFooter::kAlignRight);
    EXPECT_EQ(footer->GetFlipOddEven(), 1);
    EXPECT_EQ(footer->GetStartPageNo(), 3);
    EXPECT_EQ(footer->GetFontSize(), 10);
    EXPECT_EQ(footer->GetTitlePageCount(), 1);
    EXPECT_EQ(score.GetFooter1()->GetText(), CMString()); // only the chosen text changes

    ASSERT_EQ(score.GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(footer->GetText(), CMString("Page #P"));
    EXPECT_EQ(footer->GetAlign(), CScHeaderFooter::kAlignCenter);
    EXPECT_EQ(footer->GetFlipOddEven(), 0);
    EXPECT_EQ(footer->GetStartPageNo(), 1);
    EXPECT_EQ(footer->GetFontSize(), 12);
    EXPECT_FALSE(score.GetActionManager()->CanUndo());
    CScActionProcess::Reset();
}

TEST(CDlgEditHeaderFooterTest, AnAlignmentTheDialogDoesNotOfferIsKeptUnlessChanged)
{
    CScActionProcess::Reset();
    CScScore score;
    CScHeaderFooter* header = score.GetHeader1();
    header->SetAlign(7);
    CDlgEditHeaderFooter dialog(nullptr);
    dialog.SetHeaderFooter(&score, CScHeaderFooter::kHeader1);
    dialog.accept();
    EXPECT_EQ(header->GetAlign(), 7);

    CDlgEditHeaderFooter none(nullptr);
    none.SetHeaderFooter(&score, 9); // no such text: nothing to edit
    EXPECT_FALSE(none.isEnabled());
    none.accept();
    EXPECT_EQ(header->GetAlign(), 7);
    CScActionProcess::Reset();
}

} // namespace
