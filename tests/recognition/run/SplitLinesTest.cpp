#include "recognition/run/COCRMusic.h"

#include "kit/PrivateSettingsStore.h"
#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/engine/StaffSearchPage.h"
#include "recognition/engine/staff/StaffTable.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// 'B' black, 'W' white, per row of the one-bit page's first column, top row first.
std::string Column(const CxImage& page)
{
    std::string column;
    for (int y = page.GetHeight() - 1; y >= 0; --y)
        column += page.GetPaletteColor(page.GetPixelIndex(0, y)).rgbRed == 0 ? 'B' : 'W';
    return column;
}

struct ColumnCase
{
    const char* pszWhat;
    std::vector<int> grays; // top row first
    const char* pszExpected;
    int nColumns = 8; // the column repeated side by side
};

class SplitLines : public stafftest::StaffSearchTest
{
protected:
    std::unique_ptr<CxImage> Load(const QImage& image)
    {
        const QString path = m_folder.file(QStringLiteral("page.png"));
        EXPECT_TRUE(image.save(path));
        return m_ocr.LoadPageImage(CMString(path));
    }

    kit::PrivateSettingsStore m_settings;
    kit::TempFolder m_folder;
    COCRMusic m_ocr;
};

} // namespace

// Under the default gamma a gray of 180 or darker is black on its own.
TEST_F(SplitLines, ALineSplitBetweenTwoPaleRowsKeepsOneBlackRow)
{
    const ColumnCase cases[] = {
        {"half a pixel of ink split evenly: the upper row", {255, 255, 191, 191, 255, 255}, "WWBWWW"},
        {"split unevenly: the darker row", {255, 215, 190, 255, 255}, "WWBWW"},
        {"on gray paper", {230, 230, 185, 185, 230}, "WWBWW"},
        {"within one row, as it was", {255, 127, 255, 255}, "WBWW"},
        {"too faint together", {255, 240, 240, 255}, "WWWW"},
        {"a stroke's pale edge stays paper", {0, 191, 191, 255, 255}, "BWWWW"},
        {"a row already black keeps its neighbour", {255, 150, 200, 255}, "WBWW"},
        {"a speck three columns wide is no line", {255, 255, 191, 191, 255, 255}, "WWWWWW", 3},
        {"four columns are", {255, 255, 191, 191, 255, 255}, "WWBWWW", 4},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        QImage image(c.nColumns, static_cast<int>(c.grays.size()), QImage::Format_Grayscale8);
        for (size_t y = 0; y < c.grays.size(); ++y)
            for (int x = 0; x < c.nColumns; ++x)
                image.scanLine(static_cast<int>(y))[x] = static_cast<uchar>(c.grays[y]);
        std::unique_ptr<CxImage> page = Load(image);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetBpp(), 1);
        EXPECT_EQ(Column(*page), c.pszExpected);
    }
}

// Paper is passed sixteen columns at a time where no pair can be gathered: a line of grays just dark enough
// together (217 and 218 give the 180 that is black) is gathered over its whole length, from a column inside
// such a span to the page's right edge; a pair one gray paler (218 and 218) is not, and neither is its
// page's paper.
TEST_F(SplitLines, AWideLineIsGatheredFromWhereverItStartsToThePageEdge)
{
    struct WideCase
    {
        const char* pszWhat;
        int nUpper; // the pair's grays, the upper row on the page first
        int nLower;
        const char* pszExpected; // each column of the line, top row first
    };
    const WideCase cases[] = {
        {"just dark enough together: the darker row", 218, 217, "WWWBWW"},
        {"a gray paler together stays paper", 218, 218, "WWWWWW"},
        {"half a pixel of ink", 191, 191, "WWBWWW"},
    };
    const int nWidth = 70;
    const int nFirstColumn = 13;
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const int grays[] = {255, 255, c.nUpper, c.nLower, 255, 255};
        QImage image(nWidth, 6, QImage::Format_Grayscale8);
        image.fill(255);
        for (int y = 0; y < 6; ++y)
            for (int x = nFirstColumn; x < nWidth; ++x)
                image.scanLine(y)[x] = static_cast<uchar>(grays[y]);
        std::unique_ptr<CxImage> page = Load(image);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetBpp(), 1);
        for (int x = 0; x < nWidth; ++x) {
            SCOPED_TRACE(x);
            std::string column;
            for (int y = page->GetHeight() - 1; y >= 0; --y)
                column += page->GetPaletteColor(page->GetPixelIndex(x, y)).rgbRed == 0 ? 'B' : 'W';
            EXPECT_EQ(column, x < nFirstColumn ? "WWWWWW" : c.pszExpected);
        }
    }
}

// Specks break the pale spans, and the walk steps from a darker column to the next: a line starting a few
// columns after a speck in the same span, or right beside it, is gathered over its whole length, and the speck
// stays as it was.
TEST_F(SplitLines, ALineBesideASpeckIsGatheredWhole)
{
    struct SpeckCase
    {
        const char* pszWhat;
        int nSpeckColumn;
        int nFirstColumn; // of the line, which runs to the page's right edge
    };
    const SpeckCase cases[] = {
        {"a speck four columns before the line", 3, 7},
        {"a speck just before the line", 6, 7},
        {"a speck in the span before the line's", 2, 20},
    };
    const int nWidth = 48;
    for (const SpeckCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const int grays[] = {255, 255, 191, 191, 255, 255};
        QImage image(nWidth, 6, QImage::Format_Grayscale8);
        image.fill(255);
        for (int y = 0; y < 6; ++y)
            for (int x = c.nFirstColumn; x < nWidth; ++x)
                image.scanLine(y)[x] = static_cast<uchar>(grays[y]);
        image.scanLine(1)[c.nSpeckColumn] = 100;
        std::unique_ptr<CxImage> page = Load(image);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetBpp(), 1);
        for (int x = 0; x < nWidth; ++x) {
            SCOPED_TRACE(x);
            std::string column;
            for (int y = page->GetHeight() - 1; y >= 0; --y)
                column += page->GetPaletteColor(page->GetPixelIndex(x, y)).rgbRed == 0 ? 'B' : 'W';
            const char* pszExpected = x == c.nSpeckColumn ? "WBWWWW" : x < c.nFirstColumn ? "WWWWWW" : "WWBWWW";
            EXPECT_EQ(column, pszExpected);
        }
    }
}

// A small staff scanned at a low resolution: a space of 7.25 pixels and lines half a pixel thick, so the
// first and last line of every staff lie across two rows. Every staff is found with all five lines and
// none of its lines is taken for a one-line staff.
TEST_F(SplitLines, FiveLineStavesOfASmallSpaceAtLowResolutionAreFound)
{
    const double dSpace = 7.25;
    const double dThickness = 0.5;
    const int nWidth = 800;
    const int nStaves = 6;
    const int x0 = 90;
    const int x1 = nWidth - 90;
    QImage image(nWidth, static_cast<int>(nStaves * 12 * dSpace + 120), QImage::Format_Grayscale8);
    image.fill(255);
    std::vector<double> tops;
    for (int s = 0; s < nStaves; ++s) {
        const double dTop = 60 + std::round(s * 12 * dSpace);
        tops.push_back(dTop);
        for (int k = 0; k < 5; ++k) {
            // The share of each row the line covers turns into its gray.
            const double dUpper = dTop + k * dSpace - dThickness / 2;
            const double dLower = dUpper + dThickness;
            for (int r = static_cast<int>(std::floor(dUpper)); r < dLower; ++r) {
                const double dCover = std::min(dLower, r + 1.0) - std::max(dUpper, static_cast<double>(r));
                for (int x = x0; x < x1; ++x)
                    image.scanLine(r)[x] = static_cast<uchar>(std::lround(255 * (1 - dCover)));
            }
        }
        // Bar lines at both ends and two inside.
        for (int x : {x0, x0 + (x1 - x0) / 3, x0 + 2 * (x1 - x0) / 3, x1 - 2})
            for (int r = static_cast<int>(dTop); r <= static_cast<int>(dTop + 4 * dSpace); ++r)
                for (int c = x; c < x + 2; ++c)
                    image.scanLine(r)[c] = 0;
    }
    std::unique_ptr<CxImage> page = Load(image);
    ASSERT_NE(page, nullptr);
    FreePageImages();
    gPageWorkImage = page.release();
    ASSERT_EQ(RunEnginePipeline(), nullptr);
    ASSERT_EQ(GetStaffCount(), nStaves);
    // A page this coarse is read enlarged; its lines are compared in the file's own pixels.
    const int nScale = m_ocr.GetPageEnlargement();
    for (int s = 0; s < nStaves; ++s) {
        EXPECT_FALSE(gpstStaff[s].bOneLine) << "staff " << s;
        for (int x = x0 + 40; x < x1 - 40; x += 100)
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(GetStaffLineYFix(s, k, x * nScale) / 1024.0 / nScale,
                            tops[static_cast<size_t>(s)] + k * dSpace, 1.0)
                    << "staff " << s << " line " << k << " x " << x;
    }
}
