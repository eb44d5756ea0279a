#include "recognition/run/PageEnlargement.h"

#include "../engine/StaffSearchPage.h"
#include "EmptyModelRun.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/ModelWriter.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A page of nStaves staves of the given space (lines at fractional rows fall on the nearer pixel row) and
// line weight, one above the other.
std::unique_ptr<CxImage> StavesPage(int nWidth, int nHeight, double dSpace, int nThickness, int nStaves)
{
    stafftest::DrawnPage page(nWidth, nHeight);
    for (int s = 0; s < nStaves; ++s) {
        for (int k = 0; k < 5; ++k)
            page.HorizontalLine(nHeight / 10 + (s * 10 + k) * dSpace, nWidth / 10, nWidth * 9 / 10,
                                nThickness);
    }
    return std::unique_ptr<CxImage>(page.MakeImage());
}

bool IsBlack(const CxImage& image, int x, int yFromTop)
{
    const RGBQUAD c = image.GetPaletteColor(image.GetPixelIndex(x, image.GetHeight() - 1 - yFromTop));
    return c.rgbRed == 0;
}

TEST(PageEnlargementTest, TheStaffSpaceIsMeasuredBetweenTheLinesOfEveryStaff)
{
    struct Case
    {
        double dSpace;
        int nThickness;
        int nExpected;
    };
    // Spaces of a coarse scan up to a fine one, hairlines and heavy lines; a space between two whole pixels
    // (its lines some 9 and some 10 rows apart) is the nearer whole one.
    for (const Case c : {Case{5, 1, 5}, Case{7, 1, 7}, Case{8, 2, 8}, Case{9, 1, 9}, Case{9.3, 2, 9},
                         Case{7.7, 2, 8}, Case{14, 2, 14}, Case{21, 3, 21}}) {
        std::unique_ptr<CxImage> page = StavesPage(1000, 900, c.dSpace, c.nThickness, 3);
        EXPECT_EQ(EstimateImageStaffSpace(*page), c.nExpected) << "space " << c.dSpace;
    }
}

TEST(PageEnlargementTest, APageWithoutStavesHasNoStaffSpace)
{
    stafftest::DrawnPage page(600, 600);
    // Evenly spaced thick bars (a beam ladder) and one lone line: neither is a run of staff lines.
    for (int k = 0; k < 6; ++k)
        page.FillRect(100 + 20 * k, 50, 108 + 20 * k, 550);
    page.HorizontalLine(400, 50, 550, 1);
    std::unique_ptr<CxImage> image(page.MakeImage());
    EXPECT_EQ(EstimateImageStaffSpace(*image), 0);
    EXPECT_EQ(EstimateImageStaffSpace(CxImage()), 0);
}

TEST(PageEnlargementTest, OnlySpacesBelowTheSmallestReadOneAreEnlargedByTheFactorThatReachesIt)
{
    struct Case
    {
        int nSpace;
        int nFactor;
    };
    for (const Case c : {Case{0, 1}, Case{3, 4}, Case{4, 3}, Case{5, 2}, Case{7, 2}, Case{9, 2},
                         Case{kSmallestReadStaffSpace, 1}, Case{21, 1}, Case{60, 1}})
        EXPECT_EQ(PageEnlargementFor(c.nSpace), c.nFactor) << "space " << c.nSpace;
}

TEST(PageEnlargementTest, AnEnlargedPageHoldsEachPixelAsASquareAndAResolutionAsFine)
{
    stafftest::DrawnPage drawn(20, 10);
    drawn.Set(0, 0);
    drawn.Set(3, 7);
    drawn.FillRect(6, 10, 8, 19);
    std::unique_ptr<CxImage> page(drawn.MakeImage());
    page->SetXDPI(150);
    page->SetYDPI(150);
    CxImage original(*page);
    ASSERT_TRUE(EnlargePage(page.get(), 2));
    ASSERT_EQ(page->GetWidth(), 40);
    ASSERT_EQ(page->GetHeight(), 20);
    EXPECT_EQ(page->GetBpp(), 1);
    EXPECT_EQ(page->GetXDPI(), 300);
    EXPECT_EQ(page->GetYDPI(), 300);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(IsBlack(*page, x, y), IsBlack(original, x / 2, y / 2)) << x << "," << y;
    }
    EXPECT_FALSE(EnlargePage(page.get(), 1));
    EXPECT_EQ(page->GetWidth(), 40);
}

// The run with the real engine and builder on one page drawn at two sizes: an A4 page at 150 dpi with a
// staff space of seven pixels, and the same page at 300 dpi. The small one is read enlarged, and its score
// must be the large one's: staves at the same places, and the scan beside it drawn at the file's resolution.
class EnlargedRunTest : public EmptyModelRunTest
{
protected:
    // The page at nScale times the 150 dpi size: two staves joined by bar lines into a system of four bars.
    QString SavePage(int nScale, const QString& name)
    {
        const int space = 7 * nScale;
        const int left = 120 * nScale;
        const int right = 1120 * nScale;
        stafftest::DrawnPage page(1241 * nScale, 1754 * nScale);
        const int upper = 200 * nScale;
        const int lower = upper + 10 * space;
        page.Staff(upper, space, left, right, nScale);
        page.Staff(lower, space, left, right, nScale);
        for (int x = left; x < right; x += (right - left) / 4) {
            const int bar = std::min(x, right - 2 * nScale);
            page.FillRect(upper, bar, lower + 4 * space + nScale, bar + 2 * nScale);
        }
        std::unique_ptr<CxImage> image(page.MakeImage());
        const QString path = folder.file(name);
        EXPECT_TRUE(image->Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP));
        return path;
    }
    struct Built
    {
        int nEnlargement = 0;
        int nSemDpi = 0;
        std::vector<int> staffRows; // each system's row, then its staves' rows (model units)
    };
    Built Recognise(const QString& path)
    {
        Built built;
        COCRMusic ocr;
        ocr.AddPage(CMString(path), CMString(QFileInfo(path).fileName()));
        const int start = g_nOcrStartPage.exchange(0);
        const bool done = ocr.RecognizeFiles(nullptr);
        g_nOcrStartPage = start;
        EXPECT_TRUE(done);
        built.nEnlargement = ocr.GetPageEnlargement();
        CScScore* score = ocr.GetScore();
        if (!done || !score || score->GetPageCount() != 1)
            return built;
        CScPage* page = score->GetPage(0);
        built.nSemDpi = page->GetSemDpi();
        for (int i = 0; i < page->GetSystemCount(); ++i) {
            CScSystem* system = page->GetSystemAt(i);
            if (system)
                built.staffRows.push_back(system->GetAbsolutePos().y());
            for (int k = 0; system && k < system->GetSystemStaffCount(); ++k)
                built.staffRows.push_back(system->GetSystemStaffAt(k)->GetAbsolutePos().y());
        }
        ocr.DeleteScore();
        return built;
    }
};

TEST_F(EnlargedRunTest, APageOfSmallStaffSpacesIsBuiltAsTheSamePageScannedTwiceAsFine)
{
    const Built coarse = Recognise(SavePage(1, QStringLiteral("coarse.bmp")));
    const Built fine = Recognise(SavePage(2, QStringLiteral("fine.bmp")));
    EXPECT_EQ(coarse.nEnlargement, 2);
    EXPECT_EQ(fine.nEnlargement, 1);
    EXPECT_EQ(coarse.nSemDpi, 150) << "the scan is drawn from its file, at the file's resolution";
    EXPECT_EQ(fine.nSemDpi, 300);
    ASSERT_FALSE(fine.staffRows.empty());
    ASSERT_EQ(coarse.staffRows.size(), fine.staffRows.size());
    for (size_t k = 0; k < fine.staffRows.size(); ++k)
        EXPECT_NEAR(coarse.staffRows[k], fine.staffRows[k], 8) << "staff " << k;
}

} // namespace
