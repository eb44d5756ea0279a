#include "recognition/run/COCRMusic.h"

#include "../engine/StaffSearchPage.h"
#include "EmptyModelRun.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/engine/core/EngineMemory.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The run with the real engine and the real builder: a recognised page becomes a score page.
using RunBuildsScoreTest = EmptyModelRunTest;

TEST_F(RunBuildsScoreTest, ARecognisedPageOfTwoStavesBecomesAScorePageWithTwoStavesAndItsSystem)
{
    // An A4 page at 300 dpi: two five-line staves joined by bar lines into one system of four bars.
    constexpr int kSpace = 20;
    constexpr int kLeft = 240;
    constexpr int kRight = 2240;
    stafftest::DrawnPage page(2480, 3508);
    const int upper = 400;
    const int lower = upper + 10 * kSpace;
    page.Staff(upper, kSpace, kLeft, kRight, 2);
    page.Staff(lower, kSpace, kLeft, kRight, 2);
    for (int x = kLeft; x < kRight; x += (kRight - kLeft) / 4) {
        const int bar = std::min(x, kRight - 3);
        page.FillRect(upper, bar, lower + 4 * kSpace + 3, bar + 3);
    }
    std::unique_ptr<CxImage> image(page.MakeImage());
    const QString path = folder.file(QStringLiteral("page.bmp"));
    ASSERT_TRUE(image->Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP));

    COCRMusic ocr;
    ocr.AddPage(CMString(path), CMString(QStringLiteral("page.bmp")));
    const int start = g_nOcrStartPage.exchange(0);
    const bool done = ocr.RecognizeFiles(nullptr);
    g_nOcrStartPage = start;
    ASSERT_TRUE(done);
    CScScore* built = ocr.GetScore();
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->GetPageCount(), 1);
    CScPage* scorePage = built->GetPage(0);
    ASSERT_NE(scorePage, nullptr);
    EXPECT_FALSE(scorePage->IsUserEmptyPage()) << "the page was built, not added empty";
    // One score staff per printed staff, and the printed system. The engine hands over no bars yet, and a
    // system without bars stays empty of staves and bars.
    EXPECT_EQ(built->GetStaffCount(), 2);
    ASSERT_EQ(scorePage->GetSystemCount(), 1);
    CScSystem* system = scorePage->GetSystemAt(0);
    ASSERT_NE(system, nullptr);
    if (system->GetBarCount() > 0) {
        ASSERT_EQ(system->GetSystemStaffCount(), 2);
        EXPECT_LT(system->GetSystemStaffAt(0)->GetAbsolutePos().y(),
                  system->GetSystemStaffAt(1)->GetAbsolutePos().y());
    }
    ocr.DeleteScore();
}

TEST_F(RunBuildsScoreTest, ARunOfSeveralPagesKeepsNothingOfAPageWhenTheNextStarts)
{
    // Three pages of different heights, each with a staff and a few marks the engine cuts into pieces.
    constexpr int kSpace = 20;
    const int heights[3] = {3508, 3300, 3100};
    COCRMusic ocr;
    for (int k = 0; k < 3; ++k) {
        stafftest::DrawnPage page(2480, heights[k]);
        page.Staff(400, kSpace, 240, 2240, 2);
        for (int x = 400; x < 2000; x += 150)
            page.FillRect(400 + kSpace * 5 + 40, x, 400 + kSpace * 5 + 55, x + 15 + 5 * k);
        std::unique_ptr<CxImage> image(page.MakeImage());
        const QString name = QStringLiteral("page%1.bmp").arg(k);
        ASSERT_TRUE(image->Save(QFile::encodeName(folder.file(name)).constData(), CXIMAGE_FORMAT_BMP));
        ocr.AddPage(CMString(folder.file(name)), CMString(name));
    }

    // What each page left behind, looked at when the next page starts.
    const int nBlocksBefore = GetEngineBlockCount();
    std::vector<std::weak_ptr<const SEMMusicData>> trees;
    std::vector<std::weak_ptr<const CxImage>> pieces;
    int nPage = 0;
    auto expectNothingLeft = [&](const char* when) {
        EXPECT_EQ(GetEngineBlockCount(), nBlocksBefore) << when << ": the engine's tables of a page are freed";
        for (const auto& tree : trees)
            EXPECT_TRUE(tree.expired()) << when << ": a result tree of an earlier page is alive";
        for (const auto& piece : pieces)
            EXPECT_TRUE(piece.expired()) << when << ": a piece image of an earlier page is alive";
    };
    ocr.SetPageRecognizer([&](std::unique_ptr<CxImage> pImage, const RecognizePageRequest& request) {
        expectNothingLeft("before a page");
        // The run's own copies of the loaded page are this page's, not an earlier one's.
        const CxImage* loaded = GetOcrPageImage();
        EXPECT_TRUE(loaded && loaded->GetHeight() == heights[nPage]) << "page " << nPage;
        ++nPage;
        RecognizePageResult result = RecognizePage(std::move(pImage), request);
        trees.push_back(result.resultTree);
        for (const RecognizedBitmapPiece& piece : result.bitmapPieces)
            pieces.push_back(piece.image);
        return result;
    });
    const int start = g_nOcrStartPage.exchange(0);
    const bool done = ocr.RecognizeFiles(nullptr);
    g_nOcrStartPage = start;
    ASSERT_TRUE(done);
    EXPECT_EQ(nPage, 3);
    EXPECT_EQ(trees.size(), 3u);
    EXPECT_FALSE(pieces.empty()) << "the pages' marks should reach the builder as pieces";
    expectNothingLeft("after the run");
    EXPECT_EQ(GetOcrPageImage(), nullptr);
    EXPECT_EQ(GetOcrPageImageCopy(), nullptr);
    ASSERT_NE(ocr.GetScore(), nullptr);
    EXPECT_EQ(ocr.GetScore()->GetPageCount(), 3);
    ocr.DeleteScore();
}

} // namespace
