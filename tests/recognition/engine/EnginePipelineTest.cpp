#include "recognition/engine/EnginePageFixture.h"

#include "kit/TempFolder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/Progress.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineTables.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/StaffTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace enginetest;

namespace {

// What the progress callback saw, and from which number on it answers "stop".
std::vector<int> gSeen;
int gnStopFrom = 1000;
int gnStopValue = -1;
int gnRequestAt = 1000; // a stop requested while this stage runs is answered at the next check
bool gbRequested = false;

int RecordingCallback(int n)
{
    gSeen.push_back(n);
    if (gbRequested)
        return -1;
    if (n == gnRequestAt) {
        gbRequested = true;
        return 0;
    }
    return n >= gnStopFrom ? gnStopValue : 0;
}

class EnginePipeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        FreePageImages();
        gSeen.clear();
        gnStopFrom = 1000;
        gnStopValue = -1;
        gnRequestAt = 1000;
        gbRequested = false;
        gpfnOcrProgress = RecordingCallback;
        nBaseBlocks = GetEngineBlockCount();
        ModelWriter writer;
        std::string path = folder.file("OCRBinary").toStdString();
        ASSERT_TRUE(writer.Write(path.c_str()));
        ASSERT_TRUE(LoadOcrModelFile(path.c_str()));
    }

    void TearDown() override
    {
        SetEngineAllocFailAfter(-1);
        ResetRecognitionEngine();
        FreePageImages();
        FreeOcrModel();
        gpfnOcrProgress = nullptr;
    }

    static void InstallPage(CxImage* pImage)
    {
        FreePageImages();
        gPageWorkImage = pImage;
        gPageWorkImageCopy = new CxImage(*pImage);
    }

    // Every engine buffer released and every page global back to its empty state.
    void ExpectEngineEmpty() const
    {
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
        EXPECT_EQ(gpPageBitmap, nullptr);
        EXPECT_EQ(gpSavedPageBitmap, nullptr);
        EXPECT_EQ(gpdwPageRows, nullptr);
        EXPECT_EQ(gnPageWidth, 0);
        EXPECT_EQ(gnPageHeight, 0);
        EXPECT_EQ(gnPageRowWords, 0);
        EXPECT_EQ(gpstVertRun, nullptr);
        EXPECT_EQ(gnVertRunNum, 0);
        EXPECT_EQ(gpSymbolTemplates, nullptr);
        EXPECT_EQ(gpHeadTemplates, nullptr);
        EXPECT_EQ(gpImagePieces, nullptr);
        EXPECT_EQ(gpImagePiecesCount, 0);
        EXPECT_EQ(gpstStaff, nullptr);
        EXPECT_EQ(gnStaffNum, 0);
        EXPECT_EQ(gpBarInfos, nullptr);
        EXPECT_EQ(gnBarInfosCount, 0);
        EXPECT_EQ(gpSemPageSymbols, nullptr);
    }

    kit::TempFolder folder;
    int nBaseBlocks = 0;
};

CxImage* PageWithInk()
{
    return MakePageImage({
        "..........",
        "..###.....",
        "..###..#..",
        "..###..#..",
        "..........",
    });
}

} // namespace

TEST_F(EnginePipeline, ABlankPageEndsWithErrorAfterTheRunScan)
{
    InstallPage(MakePageImage(120, 80));
    EXPECT_EQ(RunRecognitionEngine(), 0);
    EXPECT_STREQ(GetLastEngineResult(), "error");
    EXPECT_EQ(gSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(gpPageBitmap, nullptr) << "the driver frees nothing on a blank page";
    EXPECT_EQ(gnVertRunNum, 0);
    ResetRecognitionEngine();
    ExpectEngineEmpty();
}

TEST_F(EnginePipeline, APageWithInkIsScannedIntoRuns)
{
    InstallPage(PageWithInk());
    EXPECT_STREQ(RunEnginePipeline(), "error"); // no staff can be found yet
    EXPECT_EQ(gnVertRunNum, 4);
    EXPECT_EQ(gPageWorkImage, nullptr) << "a page without staves frees its images";
}

TEST_F(EnginePipeline, AStopAtEveryDriverCheckEndsWithUserStop)
{
    for (int n : {0, 1, 2}) {
        InstallPage(PageWithInk());
        gSeen.clear();
        gnStopFrom = n;
        EXPECT_STREQ(RunEnginePipeline(), "UserStop") << n;
        EXPECT_EQ(gSeen.back(), n);
        EXPECT_EQ(gpPageBitmap != nullptr, n >= 2) << n;
        ResetRecognitionEngine();
        ExpectEngineEmpty();
    }
}

TEST_F(EnginePipeline, AnyNonZeroAnswerStops)
{
    InstallPage(PageWithInk());
    gnStopFrom = 1;
    gnStopValue = 7;
    EXPECT_EQ(RunRecognitionEngine(), 0);
    EXPECT_STREQ(GetLastEngineResult(), "UserStop");
}

TEST_F(EnginePipeline, AStopRequestedDuringAStageIsSeenAtTheNextCheck)
{
    InstallPage(PageWithInk());
    gnRequestAt = 1;
    EXPECT_STREQ(RunEnginePipeline(), "UserStop");
    EXPECT_EQ(gSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(gpPageBitmap, nullptr) << "stage 01 ran";
    EXPECT_EQ(gnVertRunNum, 0) << "stage 02 did not";
}

TEST_F(EnginePipeline, ErrorAndStopAreToldApart)
{
    InstallPage(MakePageImage(64, 64));
    EXPECT_EQ(RunRecognitionEngine(), 0);
    EXPECT_STREQ(GetLastEngineResult(), "error");
    ResetRecognitionEngine();

    InstallPage(MakePageImage(64, 64));
    gnStopFrom = 2;
    EXPECT_EQ(RunRecognitionEngine(), 0);
    EXPECT_STREQ(GetLastEngineResult(), "UserStop");
}

TEST_F(EnginePipeline, NoCallbackMeansGoOn)
{
    gpfnOcrProgress = nullptr;
    InstallPage(PageWithInk());
    EXPECT_STREQ(RunEnginePipeline(), "error");
    EXPECT_EQ(gnVertRunNum, 4);
}

TEST_F(EnginePipeline, AFailedAllocationEndsThePageWithError)
{
    for (int nAllowed : {0, 1, 2}) {
        InstallPage(PageWithInk());
        SetEngineAllocFailAfter(nAllowed);
        EXPECT_EQ(RunRecognitionEngine(), 0) << nAllowed;
        EXPECT_STREQ(GetLastEngineResult(), "error") << nAllowed;
        SetEngineAllocFailAfter(-1);
        ResetRecognitionEngine();
        ExpectEngineEmpty();
    }
}

TEST_F(EnginePipeline, WithoutAModelStageZeroThrowsTheEngineException)
{
    FreeOcrModel();
    InstallPage(PageWithInk());
    EXPECT_THROW(RunRecognitionEngine(), OCRException);
    ResetRecognitionEngine();
    ExpectEngineEmpty();
}

TEST_F(EnginePipeline, ResetTwiceLeavesEveryBufferReleased)
{
    ResetRecognitionEngine();
    ResetRecognitionEngine();
    ExpectEngineEmpty();

    InstallPage(PageWithInk());
    RunRecognitionEngine();
    ASSERT_GT(GetEngineBlockCount(), nBaseBlocks);
    SavePageBitmap();
    ResetRecognitionEngine();
    ExpectEngineEmpty();
    ResetRecognitionEngine();
    ExpectEngineEmpty();
}

TEST_F(EnginePipeline, AfterAnExceptionTheResetMakesTheNextPageStartClean)
{
    InstallPage(PageWithInk());
    ASSERT_STREQ(RunEnginePipeline(), "error");
    // A broken check in the middle of a stage leaves tables behind.
    EXPECT_THROW(GetPageRow(-1), OCRException);
    ResetRecognitionEngine();
    ExpectEngineEmpty();

    InstallPage(PageWithInk());
    EXPECT_STREQ(RunEnginePipeline(), "error");
    EXPECT_EQ(gnVertRunNum, 4);
    EXPECT_EQ(gnPageWidth, 10);
}

TEST(EngineStageLabels, FollowTheProgressDisplay)
{
    EXPECT_STREQ(GetEngineStageLabel(0), "00_Initializing...");
    EXPECT_STREQ(GetEngineStageLabel(4), "04_Removing Sint16 black line links...");
    EXPECT_STREQ(GetEngineStageLabel(20), "20_Adding staff information...");
    EXPECT_STREQ(GetEngineStageLabel(43), "43_Recognizing texts...");
    EXPECT_STREQ(GetEngineStageLabel(95), "95_Finding all ohter music symbols...");
    EXPECT_STREQ(GetEngineStageLabel(99), "99_Formating entire music score...");
    EXPECT_STREQ(GetEngineStageLabel(100), "100Finalizing...");
    EXPECT_STREQ(GetEngineStageLabel(101), "");
}

TEST(OcrProgressCounters, ReportStoresBothCountersUntilAStopIsRequested)
{
    OcrProgressCounters counters;
    EXPECT_EQ(counters.Report(2, 37), 0);
    EXPECT_EQ(counters.nStage.load(), 37);
    EXPECT_EQ(counters.nOverall.load(), 237);
    counters.bStop = true;
    EXPECT_EQ(counters.Report(2, 38), -1);
    EXPECT_EQ(counters.nStage.load(), 37);
}
