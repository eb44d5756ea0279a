#include "recognition/run/PunchedHoles.h"

#include "../engine/StaffSearchPage.h"
#include "platform/imaging/CxImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

bool IsBlack(const CxImage& image, int x, int yFromTop)
{
    const RGBQUAD c = image.GetPaletteColor(image.GetPixelIndex(x, image.GetHeight() - 1 - yFromTop));
    return c.rgbRed == 0;
}

void MakeWhite(CxImage* pImage, int x, int yFromTop)
{
    pImage->SetPixelIndex(x, pImage->GetHeight() - 1 - yFromTop, 1);
}

int CountBlack(const CxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += IsBlack(image, x, y) ? 1 : 0;
    return n;
}

TEST(PunchedHolesTest, OnlyAPageSaltedWithManyHolesHasThemFilledAndAHoleOpenToThePaperStays)
{
    struct Case
    {
        int nHoles; // heads holed in their middle, one hole each
        bool filled;
    };
    // 40 holes on a page of 400 by 300 pixels are one in 3,000 pixels, as salt noise leaves; 2 are what
    // clean print shows where a staff line crosses the slit of a hollow head.
    for (const Case c : {Case{40, true}, Case{2, false}}) {
        stafftest::DrawnPage page(400, 300);
        page.Staff(100, 20, 20, 380, 2);
        std::vector<std::pair<int, int>> heads; // (column, row) of each head's middle
        for (int i = 0; i < 40; ++i) {
            const int x = 30 + (i % 20) * 17;
            const int y = 95 + (i / 20) * 50 + (i % 5) * 10;
            page.FillRect(y - 5, x - 7, y + 5, x + 7);
            heads.emplace_back(x, y);
        }
        std::unique_ptr<CxImage> image(page.MakeImage());
        for (int i = 0; i < c.nHoles; ++i)
            MakeWhite(image.get(), heads[static_cast<size_t>(i)].first, heads[static_cast<size_t>(i)].second);
        // A notch in a head's edge, open to the paper on one side, is the stroke's own outline.
        const int nNotchX = heads.back().first - 7;
        const int nNotchY = heads.back().second;
        MakeWhite(image.get(), nNotchX, nNotchY);
        const int nBlackBefore = CountBlack(*image);

        EXPECT_EQ(FillPunchedHoles(image.get()), c.filled) << c.nHoles;

        EXPECT_EQ(CountBlack(*image), nBlackBefore + (c.filled ? c.nHoles : 0)) << c.nHoles;
        for (int i = 0; i < c.nHoles; ++i)
            EXPECT_EQ(IsBlack(*image, heads[static_cast<size_t>(i)].first, heads[static_cast<size_t>(i)].second),
                      c.filled)
                << c.nHoles << " " << i;
        EXPECT_FALSE(IsBlack(*image, nNotchX, nNotchY)) << c.nHoles;
    }
}

} // namespace
