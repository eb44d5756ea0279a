/*
 * Checks when the shared loading dialog takes a new value, how its text follows, and when it goes
 * away. The tests work through static calls on one shared instance, so a dialog left over from one
 * test would reach the next; the fixture deletes it after each test. The last test reaches the
 * same window through the progress service that the score model calls.
 */
#include "dialogs/common/CDlgLoadingProgress.h"
#include "kit/HeadlessHost.h"

#include "kit/FixedClock.h"
#include "kit/InkCanvas.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A fixed moment keeps the waiting times below independent of the real clock.
const QDateTime kStart(QDate(2026, 3, 2), QTime(10, 0, 0));

class CDlgLoadingProgressTest : public ::testing::Test
{
protected:
    void TearDown() override { CDlgLoadingProgress::DeleteInstance(); }
};

TEST_F(CDlgLoadingProgressTest, SmallStepsWaitForTimeAndLargeOnesAndTheEndsShowAtOnce)
{
    struct Step
    {
        // Counted from kStart, not from the previous step. In the quiet time case the value shown
        // at 0 ms still stands at 150 and 200 ms and gives way at 201.
        int msAfterStart;
        int value;
        int shown;
    };
    const struct
    {
        const char* what;
        QVector<Step> steps;
    } cases[] = {
        {"small steps of a new dialog", {{0, 5, 0}, {0, 10, 0}, {0, 15, 0}, {0, 20, 0}, {0, 21, 21}}},
        {"quiet time", {{0, 30, 30}, {150, 45, 30}, {200, 45, 30}, {201, 45, 45}}},
        {"the end at once", {{0, 85, 85}, {10, 100, 100}}},
        {"back to zero at once", {{0, 3, 0}, {0, 30, 30}, {5, 0, 0}}},
        {"a difference of 21 but not 20", {{0, 40, 40}, {10, 60, 40}, {20, 61, 61}}},
    };
    for (const auto& c : cases) {
        // A new dialog per case, so a value shown or held back in one case has no part in the
        // next.
        CDlgLoadingProgress* dialog = CDlgLoadingProgress::CreateInstance(nullptr);
        for (const Step& step : c.steps) {
            // The clock has to stand at the step's time before the update, which measures the wait
            // by it.
            kit::FixedClock clock(kStart.addMSecs(step.msAfterStart));
            CDlgLoadingProgress::UpdateInstance(step.value, QString());
            EXPECT_EQ(dialog->GetValue(), step.shown) << c.what << ": " << step.value << " at " << step.msAfterStart;
        }
        CDlgLoadingProgress::DeleteInstance();
    }
}

TEST_F(CDlgLoadingProgressTest, TheTextFollowsUnlessEmpty)
{
    CDlgLoadingProgress* dialog = CDlgLoadingProgress::CreateInstance(nullptr);
    dialog->SetTitle(QStringLiteral("Importing"));
    CDlgLoadingProgress::UpdateInstance(50, QStringLiteral("Reading page 2"));
    EXPECT_EQ(dialog->GetText(), QStringLiteral("Reading page 2"));
    CDlgLoadingProgress::UpdateInstance(60, QString());
    EXPECT_EQ(dialog->GetText(), QStringLiteral("Reading page 2"));
    kit::SaveTestImage(dialog->grab().toImage());
}

TEST_F(CDlgLoadingProgressTest, TheInstanceNeitherDanglesNorLeavesAnOldWindowOpen)
{
    CDlgLoadingProgress::UpdateInstance(40, QStringLiteral("nobody listens")); // no dialog: nothing happens
    // A QPointer turns null when its object is destroyed, so the check below needs no read of a
    // dead dialog.
    QPointer<CDlgLoadingProgress> first = CDlgLoadingProgress::CreateInstance(nullptr);
    first->ShowDialog();
    CDlgLoadingProgress* second = CDlgLoadingProgress::CreateInstance(nullptr);
    EXPECT_TRUE(first.isNull()) << "the new window closes the old";
    EXPECT_EQ(CDlgLoadingProgress::GetInstance(), second);
    CDlgLoadingProgress::UpdateInstance(50, QStringLiteral("second"));
    EXPECT_EQ(second->GetValue(), 50);

    auto parent = std::make_unique<QWidget>();
    CDlgLoadingProgress::CreateInstance(parent.get());
    parent.reset();
    EXPECT_EQ(CDlgLoadingProgress::GetInstance(), nullptr) << "gone with its parent";
    CDlgLoadingProgress::UpdateInstance(70, QStringLiteral("after the parent went"));
    CDlgLoadingProgress::DeleteInstance();
}

TEST_F(CDlgLoadingProgressTest, TheScoreModelsProgressReachesTheWindowOnceRegistered)
{
    LoadingProgressService service;
    ScLoadingProgress::Register(&service);
    ScLoadingProgress::Get()->Begin(QStringLiteral("Extracting parts"));
    ASSERT_NE(CDlgLoadingProgress::GetInstance(), nullptr);
    EXPECT_EQ(CDlgLoadingProgress::GetInstance()->windowTitle(), QStringLiteral("Extracting parts"));
    ScLoadingProgress::Get()->Update(100, QStringLiteral("done"));
    EXPECT_EQ(CDlgLoadingProgress::GetInstance()->GetValue(), 100);
    ScLoadingProgress::Get()->End();
    EXPECT_EQ(CDlgLoadingProgress::GetInstance(), nullptr);
    // The service above is a local object, so another one is registered before it goes.
    kit::UseHeadless<ScLoadingProgress, HeadlessScLoadingProgress>();
}

} // namespace
