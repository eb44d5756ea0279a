#include "recognition/engine/RecognizePage.h"

#include "recognition/engine/StaffSearchPage.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/staff/BlackLineLinks.h"
#include "recognition/engine/staff/StaffCandidates.h"
#include "recognition/engine/staff/StaffTable.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

namespace {

using namespace stafftest;

// The progress callback is a plain function; the tests give it its behaviour through this hook.
std::function<int(int)> gOnStage;

int HookedProgress(int n)
{
    return gOnStage ? gOnStage(n) : 0;
}

constexpr int kSpace = 20;
constexpr int kThickness = 2;
constexpr int kLeft = 240;
constexpr int kRight = 2240;

// Two systems of two five-line staves, each system joined by bar lines.
std::unique_ptr<CxImage> TwoSystemPage(std::vector<double>* pTops = nullptr)
{
    DrawnPage page(2480, 1800);
    double y = 10.0 * kSpace;
    for (int s = 0; s < 2; ++s) {
        double dUpper = y;
        double dLower = y + 10.0 * kSpace;
        page.Staff(dUpper, kSpace, kLeft, kRight, kThickness);
        page.Staff(dLower, kSpace, kLeft, kRight, kThickness);
        if (pTops) {
            pTops->push_back(dUpper);
            pTops->push_back(dLower);
        }
        for (int x = kLeft; x < kRight; x += (kRight - kLeft) / 4) {
            int nBar = std::min(x, kRight - 3);
            page.FillRect(static_cast<int>(dUpper), nBar,
                          static_cast<int>(dLower) + 4 * kSpace + kThickness + 1, nBar + 3);
        }
        y = dLower + 4 * kSpace + 9.0 * kSpace;
    }
    return std::unique_ptr<CxImage>(page.MakeImage());
}

class RecognizePageTest : public StaffSearchTest
{
protected:
    void SetUp() override
    {
        StaffSearchTest::SetUp();
        gOnStage = nullptr;
        nBaseBlocks = GetEngineBlockCount();
    }
    void TearDown() override
    {
        gOnStage = nullptr;
        StaffSearchTest::TearDown();
    }

    // Nothing of the page is left in the engine once RecognizePage returned.
    void ExpectEngineReset() const
    {
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
        EXPECT_EQ(gpstStaff, nullptr);
        EXPECT_EQ(gnStaffNum, 0);
        EXPECT_EQ(gPageWorkImage, nullptr);
        EXPECT_EQ(gPageWorkImageCopy, nullptr);
        EXPECT_EQ(gOcrMusicData.pPages, nullptr);
        EXPECT_EQ(gpfnOcrProgress, nullptr);
        // Module states that the reset assigns afresh.
        EXPECT_EQ(gnAvgLinkHeight, 0);
        EXPECT_EQ(gnLinkHeightDev, 0);
        EXPECT_EQ(gnStaffPieceNum, 0);
        EXPECT_EQ(GetLastReportedStage(), -1);
    }

    RecognizePageResult RunWithHook(std::unique_ptr<CxImage> page)
    {
        RecognizePageRequest request;
        request.pfnProgress = HookedProgress;
        return RecognizePage(std::move(page), request);
    }

    int nBaseBlocks = 0;
};

TEST_F(RecognizePageTest, ANormalPageHandsOverItsStavesAndResultTree)
{
    std::vector<double> tops;
    RecognizePageResult result = RunWithHook(TwoSystemPage(&tops));
    ASSERT_EQ(result.status, RecognizeStatus::Ok) << result.message.toStdString();
    EXPECT_STREQ(result.StatusText(), "ok");
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(result.nStageReached, 100);

    const RecognizedStaffData& data = result.staffData;
    ASSERT_EQ(data.staves.size(), 4u);
    EXPECT_EQ(data.SystemCount(), 2);
    EXPECT_EQ(data.nGlobalSlant, 0);
    EXPECT_NEAR(data.nPageStaffSpacing / 1024.0, kSpace, 1.0);
    for (size_t s = 0; s < data.staves.size(); ++s) {
        const RecognizedStaff& staff = data.staves[s];
        EXPECT_EQ(staff.nSystem, static_cast<int>(s / 2)) << s;
        EXPECT_FALSE(staff.bOneLine);
        for (int k = 0; k < 5; ++k) {
            double dCentre = DrawnPage::LineCentre(tops[s], kSpace, k, kThickness, 0.0, kLeft, 1000);
            EXPECT_NEAR(staff.LineYFix(k, 1000) / 1024.0, dCentre, 1.0) << "staff " << s << " line " << k;
            // Columns outside the staff read its end columns.
            EXPECT_EQ(staff.LineYFix(k, -50), staff.LineYFix(k, staff.nLeft));
            EXPECT_EQ(staff.LineYFix(k, 100000), staff.LineYFix(k, staff.nRight - 1));
        }
    }

    // The tree belongs to the result now: the engine holds none, and the tree's blocks go with it.
    ASSERT_NE(result.resultTree, nullptr);
    ASSERT_EQ(result.resultTree->m_nPageCount, 1);
    EXPECT_EQ(result.resultTree->pPages[0].nSystemCount, 2);
    EXPECT_EQ(gOcrMusicData.pPages, nullptr);
    EXPECT_GT(GetEngineBlockCount(), nBaseBlocks);
    result = RecognizePageResult();
    ExpectEngineReset();
}

TEST_F(RecognizePageTest, AnExceptionInsideBecomesAResultAndTheEngineIsReset)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> fnThrow;
        RecognizeStatus status;
        size_t nStaves; // what the result keeps of the staff search
    };
    const Case cases[] = {
        {"failed check", [] { ThrowOcrException(); }, RecognizeStatus::Exception, 0},
        // The pipeline itself ends a page that ran out of engine memory, as an unusable page.
        {"engine memory", [] { ThrowEngineMemoryError(); }, RecognizeStatus::Error, 4},
        {"heap", [] { throw std::bad_alloc(); }, RecognizeStatus::Error, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Stage 29 runs after the staff search, so the engine holds its tables when it throws.
        bool bHeldBlocks = false;
        gOnStage = [&](int n) {
            if (n == 29) {
                bHeldBlocks = GetEngineBlockCount() > nBaseBlocks && gnStaffNum == 4;
                c.fnThrow();
            }
            return 0;
        };
        RecognizePageResult result = RunWithHook(TwoSystemPage());
        EXPECT_TRUE(bHeldBlocks);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(result.nStageReached, 29);
        EXPECT_EQ(result.staffData.staves.size(), c.nStaves);
        EXPECT_EQ(result.resultTree, nullptr);
        ExpectEngineReset();
    }
}

TEST_F(RecognizePageTest, WithoutAModelTheFailedCheckIsReportedNotThrown)
{
    FreeOcrModel();
    RecognizePageResult result = RecognizePage(TwoSystemPage());
    EXPECT_EQ(result.status, RecognizeStatus::Exception);
    EXPECT_STREQ(result.StatusText(), "exception");
    EXPECT_EQ(result.nStageReached, 0);
    ExpectEngineReset();
}

TEST_F(RecognizePageTest, AUserStopKeepsWhatTheStaffSearchFound)
{
    gOnStage = [](int n) { return n >= 29 ? -1 : 0; };
    RecognizePageResult result = RunWithHook(TwoSystemPage());
    EXPECT_EQ(result.status, RecognizeStatus::UserStop);
    EXPECT_STREQ(result.StatusText(), "UserStop");
    EXPECT_EQ(result.nStageReached, 29);
    EXPECT_EQ(result.staffData.staves.size(), 4u);
    EXPECT_EQ(result.resultTree, nullptr);
    ExpectEngineReset();
}

TEST_F(RecognizePageTest, APageThatCannotBeReadIsAnError)
{
    auto gray = std::make_unique<CxImage>();
    gray->Create(40, 40, 8);
    std::unique_ptr<CxImage> pages[2] = {nullptr, std::move(gray)};
    for (std::unique_ptr<CxImage>& page : pages) {
        RecognizePageResult result = RecognizePage(std::move(page));
        EXPECT_EQ(result.status, RecognizeStatus::Error);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_TRUE(result.staffData.staves.empty());
        ExpectEngineReset();
    }
}

TEST_F(RecognizePageTest, APageOnAnotherThreadRunsWhileOneIsInTheMiddleOfItsStaffSearch)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool bInside = false;
    bool bRelease = false;
    gOnStage = [&](int n) {
        if (n == 10) {
            std::unique_lock<std::mutex> lock(mutex);
            bInside = true;
            changed.notify_all();
            changed.wait(lock, [&] { return bRelease; });
        }
        return 0;
    };
    RecognizePageResult first;
    std::thread worker([&] { first = RunWithHook(TwoSystemPage()); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return bInside; });
    }
    // The first page holds its staff search's tables; a whole page on this thread neither sees nor
    // frees them, and the first page then ends as if it had run alone.
    RecognizePageResult second = RecognizePage(TwoSystemPage());
    EXPECT_EQ(second.status, RecognizeStatus::Ok) << second.message.toStdString();
    EXPECT_EQ(second.staffData.staves.size(), 4u);
    EXPECT_EQ(gpstStaff, nullptr);
    EXPECT_EQ(gnStaffNum, 0);
    EXPECT_EQ(gOcrMusicData.pPages, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        bRelease = true;
    }
    changed.notify_all();
    worker.join();
    EXPECT_EQ(first.status, RecognizeStatus::Ok) << first.message.toStdString();
    ASSERT_EQ(first.staffData.staves.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(first.staffData.staves[k].lineY[0], second.staffData.staves[k].lineY[0]) << "staff " << k;
        EXPECT_EQ(first.staffData.staves[k].nLeft, second.staffData.staves[k].nLeft) << "staff " << k;
    }
    first = RecognizePageResult();
    second = RecognizePageResult();
    ExpectEngineReset();
}

TEST_F(RecognizePageTest, ASecondPageStartedFromThePageRunningOnTheSameThreadIsRefusedAsBusy)
{
    RecognizePageResult second;
    int nBlocksInside = -1;
    gOnStage = [&](int n) {
        if (n == 10 && nBlocksInside < 0) {
            nBlocksInside = GetEngineBlockCount();
            second = RecognizePage(TwoSystemPage());
            EXPECT_EQ(GetEngineBlockCount(), nBlocksInside)
                << "the refused page must not touch the running one";
        }
        return 0;
    };
    RecognizePageResult first = RunWithHook(TwoSystemPage());
    EXPECT_EQ(second.status, RecognizeStatus::Busy);
    EXPECT_STREQ(second.StatusText(), "busy");
    EXPECT_FALSE(second.message.isEmpty());
    EXPECT_EQ(second.nStageReached, -1);
    EXPECT_EQ(first.status, RecognizeStatus::Ok);
    EXPECT_EQ(first.staffData.staves.size(), 4u);
    first = RecognizePageResult();
    ExpectEngineReset();
}

} // namespace
