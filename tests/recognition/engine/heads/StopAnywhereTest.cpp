// A page stopped at any progress number: the run ends as a stop, the release leaves the engine empty, and
// the next page reads as if nothing had happened.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/Progress.h"
#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineMemory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace headtest;

namespace {

std::vector<int> gSeen;
int gnStopFrom = 1000;
int gnStopOnlyAt = -1;

// From the progress number gnFailFrom on, the allocation after gnFailAllowed more successful ones is refused.
int gnFailFrom = -1;
int gnFailAllowed = 0;

int FailFrom(int n)
{
    if (n == gnFailFrom)
        SetEngineAllocFailAfter(gnFailAllowed);
    return 0;
}

int StopFrom(int n)
{
    gSeen.push_back(n);
    return n >= gnStopFrom || n == gnStopOnlyAt ? -1 : 0;
}

class StopAnywhere : public EnginePageTest
{
protected:
    void TearDown() override
    {
        gpfnOcrProgress = nullptr;
        gnStopFrom = 1000;
        gnStopOnlyAt = -1;
        gnFailFrom = -1;
        SetEngineAllocFailAfter(-1);
        EnginePageTest::TearDown();
    }

    // A staff of five lines (space 20) from column 100 to 1300, eight quarters with their stems, the first
    // on a ledger line below, a bar line after the fourth and one at the end.
    static std::unique_ptr<CxImage> DrawPage()
    {
        MusicCanvas canvas(1400, 600, 20);
        for (int k = 0; k < 5; ++k)
            canvas.FillRect(200 + 20 * k, 100, 202 + 20 * k, 1300);
        for (int i = 0; i < 8; ++i) {
            int x = 300 + 120 * i + (i >= 4 ? 60 : 0);
            int y = 240 + 10 * (6 - i);
            InkBox box = canvas.DrawHead(kBlackHead, x, y);
            canvas.FillRect(y - 70, box.nRight - 3, y, box.nRight);
            if (i == 0)
                canvas.FillRect(299, x - 8, 302, box.nRight + 8);
        }
        canvas.FillRect(200, 800, 282, 803);
        canvas.FillRect(200, 1296, 282, 1300);
        return std::unique_ptr<CxImage>(PageImageOf(canvas.Image()));
    }

    // The drawn page read once to its end with the stop callback in place; the progress numbers it passed.
    std::vector<int> ReadOnceToTheEnd(const CxImage& page)
    {
        gpfnOcrProgress = StopFrom;
        EXPECT_EQ(RunPage(page), 2);
        ResetRecognitionEngine();
        FreePageImages();
        return gSeen;
    }

    // Runs the page; the number of bars of its staff, -1 when the run did not end.
    static int RunPage(const CxImage& page)
    {
        gPageWorkImage = new CxImage(page);
        gPageWorkImageCopy = new CxImage(page);
        if (RunRecognitionEngine() != 1)
            return -1;
        return gOcrMusicData.pPages[0].pSystems[0].pStaves[0].nBarCount;
    }
};

TEST_F(StopAnywhere, AStopAtAnyNumberEndsThePageCleanlyAndTheNextPageReadsAsBefore)
{
    InstallHeadModel(m_templates);
    std::unique_ptr<CxImage> page = DrawPage();
    const std::vector<int> numbers = ReadOnceToTheEnd(*page);
    const int nBase = GetEngineBlockCount();
    ASSERT_GE(numbers.size(), 90u) << "the page runs through the stages";
    for (int n : numbers) {
        gSeen.clear();
        gnStopFrom = n;
        EXPECT_EQ(RunPage(*page), -1) << n;
        EXPECT_STREQ(GetLastEngineResult(), "UserStop") << n;
        // A stage stops at its own check; a stop there reaches the driver by the next one at most.
        ASSERT_FALSE(gSeen.empty()) << n;
        EXPECT_LE(gSeen.size(), std::find(numbers.begin(), numbers.end(), n) - numbers.begin() + 2u) << n;
        ResetRecognitionEngine();
        FreePageImages();
        EXPECT_EQ(GetEngineBlockCount(), nBase) << "after a stop at " << n;
        gnStopFrom = 1000;
        EXPECT_EQ(RunPage(*page), 2) << "the page after a stop at " << n;
        ResetRecognitionEngine();
        FreePageImages();
    }
}

// A callback may answer "stop" once and "go on" afterwards: the stage that heard it gives up, and the page
// ends there all the same, whichever stage it was.
TEST_F(StopAnywhere, AStopAnsweredOnceEndsThePageAtTheStageThatHeardIt)
{
    InstallHeadModel(m_templates);
    std::unique_ptr<CxImage> page = DrawPage();
    const std::vector<int> numbers = ReadOnceToTheEnd(*page);
    for (int n : numbers) {
        gnStopOnlyAt = n;
        EXPECT_EQ(RunPage(*page), -1) << n;
        EXPECT_STREQ(GetLastEngineResult(), "UserStop") << n;
        ResetRecognitionEngine();
        FreePageImages();
    }
}

// An allocation refused at any point from the whitening of the found objects on ends the page as an error,
// and the release leaves the engine as it was: the pieces cut for the sign search are not lost on the way.
TEST_F(StopAnywhere, ARefusedAllocationFromTheWhiteningOnEndsThePageCleanly)
{
    InstallHeadModel(m_templates);
    std::unique_ptr<CxImage> page = DrawPage();
    ReadOnceToTheEnd(*page);
    const int nBase = GetEngineBlockCount();
    gpfnOcrProgress = FailFrom;
    int nFailures = 0;
    bool bDone = false;
    for (int nAllowed = 0; !bDone; ++nAllowed) {
        ASSERT_LT(nAllowed, 5000) << "the page never ran through";
        gnFailFrom = 84; // the whitening's first check
        gnFailAllowed = nAllowed;
        bDone = RunPage(*page) == 2;
        if (!bDone) {
            EXPECT_STREQ(GetLastEngineResult(), "error") << "allowed " << nAllowed;
            ++nFailures;
        }
        SetEngineAllocFailAfter(-1);
        ResetRecognitionEngine();
        FreePageImages();
        EXPECT_EQ(GetEngineBlockCount(), nBase) << "allowed " << nAllowed;
    }
    EXPECT_GT(nFailures, 0);
}

} // namespace
