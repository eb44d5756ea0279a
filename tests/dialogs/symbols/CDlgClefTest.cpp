/*
 * Checks the clef question at two levels: the dialog alone, whose first choice follows the
 * application mode, and ClefQuestionDialog, which runs it modally and turns the chosen button into
 * a number. AskChangeClef does not return until the dialog closes, so the tests queue their answer
 * with WhenTheDialogShows before they ask.
 */
#include "dialogs/symbols/CDlgClef.h"
#include "dialogs/symbols/ClefQuestionDialog.h"

#include "foundation/services/ApplicationMode.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class CDlgClefTest : public ::testing::Test
{
protected:
    void TearDown() override { ApplicationMode::Reset(); }

    // Answers the clef dialog that the question is about to run modally.
    static void WhenTheDialogShows(std::function<void(CDlgClef*)> answer)
    {
        // The answer is captured by copy because this helper has returned long before the timer
        // fires in the modal loop.
        QTimer::singleShot(0, [answer]() {
            auto* pDialog = qobject_cast<CDlgClef*>(QApplication::activeModalWidget());
            // In a lambda a failed ASSERT leaves just the lambda, so the answer never runs on a
            // null dialog.
            ASSERT_NE(pDialog, nullptr);
            answer(pDialog);
        });
    }
};

TEST_F(CDlgClefTest, TheLayoutChoosesTheAnswerOfferedFirst)
{
    struct Case
    {
        int nMode;
        bool bPosition;
        short nSoundOnly;
    };
    // IsSoundOnly is the same choice as a number: 0 for position and 1 for pitch. Without a layout
    // the scan layout's choice applies.
    const Case cases[] = {
        {ApplicationMode::kNotation, true, 0},
        {ApplicationMode::kScan, false, 1},
        {ApplicationMode::kNone, false, 1},
    };
    for (const Case& c : cases) {
        ApplicationMode::Set(c.nMode);
        CDlgClef dialog;
        EXPECT_EQ(dialog.IsChangePosition(), c.bPosition) << c.nMode;
        EXPECT_EQ(dialog.IsChangePitch(), !c.bPosition) << c.nMode;
        EXPECT_EQ(dialog.IsSoundOnly(), c.nSoundOnly) << c.nMode;
    }
}

TEST_F(CDlgClefTest, TheQuestionAndTheAnswersAreShownWhole)
{
    CDlgClef dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), 300);
    EXPECT_GE(dialog.height(), 140);
    for (const char* name : {"labelInfo", "radioPosition", "radioPitch"}) {
        auto* widget = dialog.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        // A widget narrower than its size hint would cut its text.
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << name;
    }
}

TEST_F(CDlgClefTest, TheQuestionAnswersWithTheChoiceMadeInTheDialog)
{
    ApplicationMode::Set(ApplicationMode::kNotation);
    ClefQuestionDialog question;

    int nAnswer = -1;
    WhenTheDialogShows([](CDlgClef* pDialog) {
        // The score's proposal stands checked when the dialog opens.
        EXPECT_TRUE(pDialog->IsChangePosition());
        pDialog->GetPitchButton()->click();
        pDialog->GetOkButton()->click();
    });
    // The first argument is the proposal, 0 for position and 1 for pitch. Each round clicks the
    // other button, so a question that merely handed its proposal back would fail. In the second
    // round the proposal also wins over the notation layout, which by itself offers position.
    ASSERT_TRUE(question.AskChangeClef(0, &nAnswer));
    EXPECT_EQ(nAnswer, 1);

    WhenTheDialogShows([](CDlgClef* pDialog) {
        EXPECT_TRUE(pDialog->IsChangePitch());
        pDialog->GetPositionButton()->click();
        pDialog->GetOkButton()->click();
    });
    ASSERT_TRUE(question.AskChangeClef(1, &nAnswer));
    EXPECT_EQ(nAnswer, 0);
}

TEST_F(CDlgClefTest, CancellingTheDialogCancelsTheQuestion)
{
    ClefQuestionDialog question;
    // 7 is neither answer, so it shows that cancelling leaves the caller's value alone.
    int nAnswer = 7;
    WhenTheDialogShows([](CDlgClef* pDialog) { pDialog->GetCancelButton()->click(); });
    EXPECT_FALSE(question.AskChangeClef(0, &nAnswer));
    EXPECT_EQ(nAnswer, 7);
}

} // namespace
