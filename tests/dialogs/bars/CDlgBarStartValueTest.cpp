// "Set Bar Number Start Value": the bar typed first shows the number typed second and the bars after it count
// on from there, as one undo step; the bars before it keep their numbers.

#include "dialogs/bars/CDlgBarStartValue.h"

#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The refusal test depends on this count: bar 13 is the first one out of range, and the message
// names 12 as the last.
constexpr int kBars = 12;

// Each test builds its score with MakeScore, fills in the dialog by widget name and compares the
// offsets of all columns before and after. An offset is what is added to a bar's own number to
// give the number shown.
class CDlgBarStartValueTest : public kit::ScoreTest
{
protected:
    // Every bar shows its number.
    void MakeScore(bool numbersShown, bool pickup)
    {
        // Replaces the score of an earlier call, so a dialog still pointing at that one has to be
        // gone by then.
        score = kit::MakeNewScore({QStringLiteral("Flute")}, kBars);
        // This flag is on while the numbers are made below and takes the wanted state only
        // afterwards, with no further update in between.
        score->GetHeadView()->SetViewFlag0(true);
        score->GetHeadView()->SetViewFlag1(false);
        score->GetHeadView()->SetViewFlag2(false);
        score->GetHeadView()->SetViewFlag4(false);
        score->GetHeadView()->SetViewValue(1);
        if (pickup)
            score->GetPartList()->GetGuideBarAt(0)->SetUpbeatBar(true);
        // Comes after the pickup is marked, so that the numbering takes the pickup into account.
        score->UpdateBarNumberMsgs();
        score->GetHeadView()->SetViewFlag0(numbersShown);
        // Empties the undo history, so that CanUndo in the tests speaks only of what the dialog
        // did.
        score->GetActionManager()->Reset();
    }
    // The offset of every column's bar number; "-" for a column that shows none.
    QStringList Offsets() const
    {
        QStringList offsets;
        for (int i = 0; i < kBars; ++i) {
            // The cast gives null when the column has no number object, and such a column is
            // listed as "-".
            auto* number = qobject_cast<CScBarNumberMsg*>(
                score->GetPartList()->GetGuideBarAt(i)->FindSubObject(ScKind::kBarNumber));
            offsets << (number ? QString::number(number->GetOffsetNumber()) : QStringLiteral("-"));
        }
        return offsets;
    }
    static void Type(CDlgBarStartValue& dialog, const char* pszFrom, const char* pszTo)
    {
        dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_FromBar"))->setText(QLatin1String(pszFrom));
        dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_ToBar"))->setText(QLatin1String(pszTo));
    }
    static void Press(CDlgBarStartValue& dialog, QDialogButtonBox::StandardButton which)
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(buttons, nullptr);
        buttons->button(which)->click();
    }
    static QStringList Repeat(int count, const QString& offset)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << offset;
        return list;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(CDlgBarStartValueTest, TheTypedBarShowsTheTypedNumberFromThereOnInOneUndoStep)
{
    struct Case
    {
        const char* pszWhat;
        bool bPickup;
        const char* pszFrom;
        const char* pszTo;
        int nFirstColumn; // the first column whose number takes the offset
        int nOffset;
    };
    // The offset is the typed number minus the typed bar: 5 - 10 = -5 and 20 - 3 = 17. Columns
    // count from 0, so bar 10 is column 9. With the bar field empty nothing is subtracted and 7
    // applies from column 0. After a pickup bar 3 sits in column 3 instead of 2, while its offset
    // is still 10 - 3 = 7.
    const Case cases[] = {
        {"bar 10 shown as 5", false, "10", "5", 9, -5},
        {"bar 3 shown as 20", false, "3", "20", 2, 17},
        {"equal numbers", false, "4", "4", 3, 0},
        {"an empty bar field starts at the first column", false, "", "7", 0, 7},
        {"after a pickup the bar is one column further on", true, "3", "10", 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        MakeScore(true, c.bPickup);
        // An earlier renumbering by 3: the columns before the typed bar keep it.
        for (int i = 0; i < kBars; ++i) {
            // 3 differs from every offset in the table, 0 included, so even the case of equal
            // numbers makes a visible change. It is set on the number directly and leaves no undo
            // step, as the last check of the loop confirms.
            if (auto* number = qobject_cast<CScBarNumberMsg*>(
                    score->GetPartList()->GetGuideBarAt(i)->FindSubObject(ScKind::kBarNumber)))
                number->SetOffsetNumber(3);
        }
        const QStringList before = Offsets();
        CDlgBarStartValue dialog(nullptr, score.get());
        Type(dialog, c.pszFrom, c.pszTo);
        Press(dialog, QDialogButtonBox::Ok);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        QStringList expected = before;
        for (int i = c.nFirstColumn; i < kBars; ++i) {
            if (expected[i] != QStringLiteral("-"))
                expected[i] = QString::number(c.nOffset);
        }
        EXPECT_EQ(Offsets(), expected);
        // Guards the comparison above: if no column from there on had a number, it would hold
        // without any renumbering.
        EXPECT_NE(Offsets().mid(c.nFirstColumn), before.mid(c.nFirstColumn)) << "nothing was renumbered";
        ASSERT_TRUE(score->GetActionManager()->CanUndo());
        ASSERT_EQ(score->GetActionManager()->Undo(), CScActionManager::kDone);
        score->UpdateBarNumberMsgs();
        EXPECT_EQ(Offsets(), before);
        // The one undo has used up the history, so the dialog recorded exactly one step.
        EXPECT_FALSE(score->GetActionManager()->CanUndo());
    }
}

TEST_F(CDlgBarStartValueTest, ABarBeyondTheLastIsRefusedAndTheDialogStaysOpen)
{
    MakeScore(true, false);
    const QStringList before = Offsets();
    CDlgBarStartValue dialog(nullptr, score.get());
    Type(dialog, "13", "1");
    // Shown first, because the check that the dialog stays open relies on isVisible.
    dialog.show();
    QString message;
    // The box is modal and comes up inside Press, so the driver must be in place beforehand. It
    // writes to message by reference, which is declared earlier and therefore outlives it.
    uitest::ModalDriver driver([&message](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->text();
            box->accept();
        }
    });
    Press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(message, QStringLiteral("Bar range is from 1 to 12"));
    EXPECT_TRUE(dialog.isVisible());
    // The refused 13 has been replaced by the last valid bar. The second OK therefore works on bar
    // 12 with number 1, which gives the last column 1 - 12 = -11.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_FromBar"))->text(), QStringLiteral("12"));
    EXPECT_EQ(Offsets(), before);
    EXPECT_FALSE(score->GetActionManager()->CanUndo());

    // The corrected entry goes through.
    Press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Offsets().last(), QStringLiteral("-11"));
}

TEST_F(CDlgBarStartValueTest, CancelAndHiddenNumbersLeaveTheScoreAsItWas)
{
    MakeScore(true, false);
    const QStringList shown = Offsets();
    // Without a pickup every column carries a number, and a new score starts with all offsets at
    // 0.
    ASSERT_EQ(shown, Repeat(kBars, QStringLiteral("0")));
    {
        CDlgBarStartValue dialog(nullptr, score.get());
        Type(dialog, "2", "9");
        Press(dialog, QDialogButtonBox::Cancel);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Offsets(), shown);
    EXPECT_FALSE(score->GetActionManager()->CanUndo());

    // With the numbers hidden, OK still closes the dialog as accepted, but no offset changes and
    // no undo step is recorded.
    MakeScore(false, false);
    const QStringList hidden = Offsets();
    CDlgBarStartValue dialog(nullptr, score.get());
    Type(dialog, "2", "9");
    Press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Offsets(), hidden);
    EXPECT_FALSE(score->GetActionManager()->CanUndo());
}

TEST_F(CDlgBarStartValueTest, TheWindowKeepsItsSizeWithRoomBelowTheButtons)
{
    MakeScore(true, false);
    CDlgBarStartValue dialog(nullptr, score.get());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // The height is 16 pixels more than the layout asks for; the width is exactly what it asks
    // for.
    EXPECT_EQ(dialog.height(), dialog.sizeHint().height() + 16);
    EXPECT_EQ(dialog.width(), dialog.sizeHint().width());
}

} // namespace
