// The compound time dialog: numbers are cut to a byte as they are typed, the preview draws only complete
// parts, OK writes the copy back into the caller's signature and Cancel leaves it alone.
#include "dialogs/symbols/CDlgTimeSign_Composite.h"
#include "dialogs/symbols/CDlgTimeSign_Preview.h"

#include "foundation/draw/MusicFonts.h"
#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <utility>

namespace {

class CDlgTimeSign_CompositeTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        time = qobject_cast<CScTimeSignMsg*>(score->GetStaffAt(0)->GetBarAt(0)->GetTimeSign());
        ASSERT_NE(time, nullptr);
    }
    QLineEdit* Edit(CDlgTimeSign_Composite& dialog, const char* name)
    {
        return dialog.findChild<QLineEdit*>(QLatin1String(name));
    }
    QCheckBox* Box(CDlgTimeSign_Composite& dialog, const char* name)
    {
        return dialog.findChild<QCheckBox*>(QLatin1String(name));
    }
    // Runs of device columns with ink in the preview, left to right.
    static int InkRuns(CDlgTimeSign_Preview* preview)
    {
        QImage image(preview->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        preview->render(&image);
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool ink = kit::InkCount(image, QRect(x, 0, 1, image.height())) > 0;
            runs += ink && !inRun ? 1 : 0;
            inRun = ink;
        }
        return runs;
    }
    std::unique_ptr<CScScore> score;
    CScTimeSignMsg* time = nullptr;
};

TEST_F(CDlgTimeSign_CompositeTest, OpensOnTheCompoundTimeOfTheSignature)
{
    time->SetMixedTimeUpAt(0, 3);
    time->SetMixedTimeDnAt(0, 8);
    time->SetMixedTimeUpAt(1, 2);
    time->SetMixedTimeDnAt(1, 8);
    time->SetStyleFlags(static_cast<short>(1 | (1 << 3) | (1 << 5)));
    CDlgTimeSign_Composite dialog(nullptr);
    dialog.SetTimeSign(time, true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Compound Time"));
    EXPECT_EQ(Edit(dialog, "lineEdit_UP1")->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit(dialog, "lineEdit_DOWN1")->text(), QStringLiteral("8"));
    EXPECT_EQ(Edit(dialog, "lineEdit_UP2")->text(), QStringLiteral("2"));
    EXPECT_EQ(Edit(dialog, "lineEdit_DOWN2")->text(), QStringLiteral("8"));
    EXPECT_TRUE(Edit(dialog, "lineEdit_UP3")->text().isEmpty());
    EXPECT_TRUE(Box(dialog, "checkBox_SHOW")->isChecked());
    EXPECT_TRUE(Box(dialog, "checkBox_PLUSKIHO")->isChecked());
    EXPECT_FALSE(Box(dialog, "checkBox_PARENTH")->isChecked());
    EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("comboBox_PARENTHKIND"))->isEnabled());
    EXPECT_TRUE(Box(dialog, "checkBox_PRECHANGE")->isChecked());
}

TEST_F(CDlgTimeSign_CompositeTest, TheBracketKindListFollowsShowBracketAndItsChoiceIsTheCopysAtOnce)
{
    time->SetStyleFlags(static_cast<short>(1 | (1 << 3)));
    CDlgTimeSign_Composite dialog(nullptr);
    dialog.SetTimeSign(time, false);
    auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_PARENTHKIND"));
    QCheckBox* bracket = Box(dialog, "checkBox_PARENTH");
    ASSERT_TRUE(Box(dialog, "checkBox_SHOW")->isChecked());
    ASSERT_FALSE(kind->isEnabled());
    bracket->click();
    EXPECT_TRUE(kind->isEnabled());
    kind->setCurrentIndex(1);
    EXPECT_TRUE(dialog.GetWorkingTimeSign()->IsSetMixedTimeBracket());
    kind->setCurrentIndex(0);
    EXPECT_FALSE(dialog.GetWorkingTimeSign()->IsSetMixedTimeBracket());
    bracket->click();
    EXPECT_FALSE(kind->isEnabled()) << "\"Show time\" is still checked";
    EXPECT_FALSE(time->IsSetMixedTimeBracket()) << "the signature itself waits for OK";
}

TEST_F(CDlgTimeSign_CompositeTest, TypedNumbersAboveAByteBecome255AtOnce)
{
    CDlgTimeSign_Composite dialog(nullptr);
    dialog.SetTimeSign(time, false);
    for (const char* name : {"lineEdit_UP1", "lineEdit_DOWN3"}) {
        SCOPED_TRACE(name);
        QLineEdit* edit = Edit(dialog, name);
        edit->clear();
        edit->insert(QStringLiteral("300"));
        EXPECT_EQ(edit->text(), QStringLiteral("255"));
    }
    EXPECT_EQ(dialog.GetWorkingTimeSign()->GetMixedTimeUpAt(0), 255);
    EXPECT_EQ(dialog.GetWorkingTimeSign()->GetMixedTimeDnAt(2), 255);
    EXPECT_EQ(time->GetMixedTimeUpAt(0), 0) << "only the copy changes before OK";
}

TEST_F(CDlgTimeSign_CompositeTest, ThePreviewDrawsTheCompleteParts)
{
    time->SetStyleFlag0(false); // the compound time alone
    CDlgTimeSign_Composite dialog(nullptr);
    dialog.SetTimeSign(time, false);
    dialog.resize(dialog.size());
    Box(dialog, "checkBox_SHOW")->click();
    Box(dialog, "checkBox_PLUSKIHO")->setChecked(true);
    Edit(dialog, "lineEdit_UP1")->setText(QStringLiteral("3"));
    Edit(dialog, "lineEdit_DOWN1")->setText(QStringLiteral("8"));
    Edit(dialog, "lineEdit_UP2")->setText(QStringLiteral("2"));
    Edit(dialog, "lineEdit_DOWN2")->setText(QStringLiteral("8"));
    CDlgTimeSign_Preview* preview = dialog.GetPreview();
    ASSERT_EQ(preview->GetTimeSign(), dialog.GetWorkingTimeSign());
    // 3/8, "+", 2/8.
    EXPECT_EQ(InkRuns(preview), 3);
    Box(dialog, "checkBox_PLUSKIHO")->click();
    EXPECT_EQ(InkRuns(preview), 2) << "no plus sign without Show \"+\"";
    // Part 3 complete, part 2 cleared: parts 1 and 3 are drawn.
    Edit(dialog, "lineEdit_UP2")->clear();
    Edit(dialog, "lineEdit_UP3")->setText(QStringLiteral("2"));
    Edit(dialog, "lineEdit_DOWN3")->setText(QStringLiteral("4"));
    EXPECT_EQ(InkRuns(preview), 2);
    // Without the first denominator the whole compound time goes.
    Edit(dialog, "lineEdit_DOWN1")->clear();
    EXPECT_EQ(InkRuns(preview), 0);
}

TEST_F(CDlgTimeSign_CompositeTest, TypedPartsAreDrawnAloneOverASplitMainTimeWhateverShowTimeSays)
{
    // The bar shows 3+2+2/8 and has never had a compound time: "Show time" starts unticked.
    time->SetTimeText(CMString(QStringLiteral("3+2+2")));
    time->SetTimeUp(7);
    time->SetTimeDn(8);
    ASSERT_TRUE(time->IsStyleFlag0());
    ASSERT_FALSE(time->IsStyleFlag3());
    CDlgTimeSign_Composite dialog(nullptr);
    dialog.SetTimeSign(time, false);
    dialog.resize(dialog.size());
    CDlgTimeSign_Preview* preview = dialog.GetPreview();
    EXPECT_EQ(InkRuns(preview), 0) << "no parts yet, and the main time is not this dialog's";
    for (const auto& [name, text] : {std::pair{"lineEdit_UP1", "3"}, std::pair{"lineEdit_DOWN1", "8"},
                                     std::pair{"lineEdit_UP2", "2"}, std::pair{"lineEdit_DOWN2", "8"}})
        QTest::keyClicks(Edit(dialog, name), QLatin1String(text));
    EXPECT_EQ(InkRuns(preview), 2) << "3/8 and 2/8, nothing of 3+2+2/8";
    struct Step
    {
        const char* box;
        int runs;
        const char* why;
    };
    const Step steps[] = {
        {"checkBox_PLUSKIHO", 3, "3/8 + 2/8 as soon as Show \"+\" is ticked"},
        {"checkBox_SHOW", 3, "still 3/8 + 2/8 with Show time, never after the main time"},
        {"checkBox_PLUSKIHO", 2, "the plus goes again"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        Box(dialog, step.box)->click();
        EXPECT_EQ(InkRuns(preview), step.runs);
    }
    EXPECT_TRUE(dialog.GetWorkingTimeSign()->IsStyleFlag0()) << "the main time's own box is left alone";
    EXPECT_TRUE(dialog.GetWorkingTimeSign()->IsStyleFlag3());
}

TEST_F(CDlgTimeSign_CompositeTest, OkWritesTheCopyBackAndCancelLeavesTheSignature)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        CDlgTimeSign_Composite dialog(nullptr);
        dialog.SetTimeSign(time, false);
        Edit(dialog, "lineEdit_UP1")->setText(QStringLiteral("5"));
        Edit(dialog, "lineEdit_DOWN1")->setText(QStringLiteral("8"));
        Box(dialog, "checkBox_PARENTH")->click();
        auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_PARENTHKIND"));
        kind->setCurrentIndex(1);
        EXPECT_TRUE(dialog.GetWorkingTimeSign()->IsSetMixedTimeBracket()) << "the square bracket at once";
        Box(dialog, "checkBox_PRECHANGE")->click();
        if (ok)
            dialog.on_pushButton_OK_clicked();
        else
            dialog.on_pushButton_Cancel_clicked();
        EXPECT_EQ(time->GetMixedTimeUpAt(0), ok ? 5 : 0);
        EXPECT_EQ(time->GetMixedTimeDnAt(0), ok ? 8 : 0);
        EXPECT_EQ(time->IsStyleFlag6(), ok);
        EXPECT_EQ(time->IsSetMixedTimeBracket(), ok);
        EXPECT_EQ(time->GetTimeUp(), 4) << "the main time stays";
        if (ok) {
            EXPECT_TRUE(dialog.m_bPreChange);
        }
    }
}

} // namespace
