/*
 * Checks which colours or images the shared CMQuickDrawImage paints for the desktop and the paper,
 * and where stretched and tiled images land. The fixture writes two small test images and drops
 * the shared instance before and after each test. A test sets the application mode, fetches the
 * instance, gives it images or colours, paints at one logical unit to the pixel, and reads the
 * pixels once painting has ended. The mode and the registered services are shared by the whole
 * process, so a test that registers its own services must put the headless ones back before they
 * go out of scope.
 */
#include "kit/InkCanvas.h"
#include "kit/HeadlessHost.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMQuickDrawImage.h"
#include "foundation/services/CMAppServices.h"
#include "kit/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

using kit::Canvas;
using kit::ColourCount;

namespace {

// What the desktop shows when no image is used and no other colour was set.
const QRgb kDimGray = qRgb(120, 120, 120);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
// Unlike both fallback colours, so a painted tile cannot be mistaken for a plain fill.
const QRgb kTile = qRgb(200, 180, 40);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// Right and bottom are part of the rectangle: 0 to 59 is 60 pixels wide under PixelMapping.
CMRect Inclusive(int l, int t, int r, int b)
{
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

QRgb At(const QImage& image, int x, int y)
{
    // Alpha is dropped here, so expected values need the same mask; qRgb sets alpha to 0xFF and
    // would not match without it.
    return image.pixel(x, y) & 0xFFFFFFu;
}

// The x positions of black pixels in one row.
std::vector<int> BlackColumns(const QImage& image, int y)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (At(image, x, y) == (kBlack & 0xFFFFFFu))
            columns.push_back(x);
    return columns;
}

// Gives each test a fresh theme, headless services and two images on disk. The black column in
// tile.png marks where a tile begins, and the colour change in halves.png shows how far the image
// was stretched.
class QuickDrawImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The services are replaced before the old instance goes, so the next GetInstance builds a
        // theme against them and not one left from an earlier test.
        kit::UseHeadless<CMAppServices, HeadlessAppServices>();
        CMQuickDrawImage::DeleteInstance();
        // A 30 x 20 tile whose left column is black, so every tile's start shows.
        QImage tile(30, 20, QImage::Format_RGB32);
        tile.fill(kTile);
        for (int y = 0; y < 20; ++y)
            tile.setPixel(0, y, kBlack);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its images.
        ASSERT_TRUE(tile.save(folder.file("tile.png")));
        // Left half red, right half blue.
        QImage halves(10, 10, QImage::Format_RGB32);
        halves.fill(kBlue);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 5; ++x)
                halves.setPixel(x, y, kRed);
        ASSERT_TRUE(halves.save(folder.file("halves.png")));
    }
    void TearDown() override
    {
        // No instance holding paths into this test's folder may reach the next test.
        CMQuickDrawImage::DeleteInstance();
        kit::UseHeadless<CMAppServices, HeadlessAppServices>();
    }

    // The theme in the notation layout, with no theme files installed.
    CMQuickDrawImage* NotationTheme()
    {
        // The mode is set before the instance is fetched, so a theme created here starts out in
        // the notation layout.
        ApplicationMode::Set(ApplicationMode::kNotation);
        return CMQuickDrawImage::GetInstance();
    }

    // One logical unit to the pixel keeps the rectangles readable.
    static void PixelMapping(CMDC& dc)
    {
        // Equal resolutions make the ratio 1, where the default mapping has four logical units to
        // a pixel.
        dc.SetResolution(72);
        dc.SetDeviceResolution(72);
    }

    kit::TempFolder folder;
};

} // namespace

TEST_F(QuickDrawImageTest, WithoutThemeFilesEveryModePaintsTheColours)
{
    for (int nMode : {0, 1, 2, 3}) {
        // Without a new instance, later rounds would look at the theme built for the first mode.
        CMQuickDrawImage::DeleteInstance();
        ApplicationMode::Set(nMode);
        CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
        EXPECT_TRUE(theme->GetDesktopImageName().IsEmpty()) << "mode " << nMode;
        EXPECT_TRUE(theme->GetPaperImageName().IsEmpty()) << "mode " << nMode;
        EXPECT_EQ(theme->GetDesktopImageDrawMode(), CMQuickDrawImage::kModeStretch);
        EXPECT_EQ(theme->GetPaperImageDrawMode(), CMQuickDrawImage::kModeTile);

        Canvas canvas(100, 100);
        PixelMapping(canvas.dc);
        // The black ground makes the white paper countable; on a white canvas the unpainted pixels
        // would be counted as paper too.
        canvas.dc.FillRect(Inclusive(0, 0, 99, 99), gColorBlack);
        theme->DrawDesktop(&canvas.dc, Inclusive(0, 0, 59, 39));
        theme->DrawPaper(&canvas.dc, Inclusive(0, 50, 39, 79));
        const QImage& image = canvas.Finish();
        EXPECT_EQ(ColourCount(image, kDimGray), 60 * 40) << "mode " << nMode;
        EXPECT_EQ(ColourCount(image, kWhite), 40 * 30) << "mode " << nMode;
    }
}

// The theme folder comes from the services above foundation; its images are used in the notation layouts only.
TEST_F(QuickDrawImageTest, ThemeImagesComeFromTheRegisteredThemeFolder)
{
    // Behaves as the headless services except for the theme folder, which the test fills in.
    struct ThemeServices : HeadlessAppServices
    {
        CMString folder;
        CMString GetThemeFolder() const override { return folder; }
    } services;
    services.folder = CMString(folder.path());
    // QFile::copy does not create folders, so both must exist first. The copies hold PNG data
    // under .jpg names, which Qt can still load because it falls back to the content when the
    // suffix does not fit.
    ASSERT_TRUE(QDir().mkpath(folder.file("NatureImage")) && QDir().mkpath(folder.file("TileImage")));
    ASSERT_TRUE(QFile::copy(folder.file("tile.png"), folder.file("NatureImage/01.jpg")));
    ASSERT_TRUE(QFile::copy(folder.file("halves.png"), folder.file("TileImage/1.jpg")));
    // Registered before the first GetInstance below, so that each theme sees this folder.
    CMAppServices::Register(&services);

    struct Case
    {
        int nMode;
        bool bImages;
    };
    // The images are there in all four rounds, yet only modes 1 and 3 may take them; 0 and 2 must
    // leave both names empty.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}}) {
        CMQuickDrawImage::DeleteInstance();
        ApplicationMode::Set(c.nMode);
        CMQuickDrawImage* theme = CMQuickDrawImage::GetInstance();
        EXPECT_EQ(theme->GetDesktopImageName(),
                  c.bImages ? CMString(folder.file("NatureImage/01.jpg")) : CMString())
            << "mode " << c.nMode;
        EXPECT_EQ(theme->GetPaperImageName(), c.bImages ? CMString(folder.file("TileImage/1.jpg")) : CMString())
            << "mode " << c.nMode;
    }
    // The registered services are a local object. The theme is dropped and the headless services
    // are put back while that object still exists, or the registration would point to a dead one.
    CMQuickDrawImage::DeleteInstance();
    kit::UseHeadless<CMAppServices, HeadlessAppServices>();
}

TEST_F(QuickDrawImageTest, ImagesThatDoNotLoadFallBackToTheirColours)
{
    CMQuickDrawImage* theme = NotationTheme();
    // Colours other than the defaults are set first, so the checks below can tell a reset to dim
    // gray and white from a colour that was simply kept.
    theme->SetDesktopColor(CMColorRef(1, 2, 3));
    theme->SetPaperColor(CMColorRef(4, 5, 6));
    theme->SetDesktopImage(CMString(folder.file("missing.jpg")));
    theme->SetPaperImage(CMString(folder.file("missing.jpg")));
    EXPECT_TRUE(theme->GetDesktopImageName().IsEmpty());
    EXPECT_TRUE(theme->GetPaperImageName().IsEmpty());
    EXPECT_EQ(theme->GetDesktopColor(), gColorDimGray);
    EXPECT_EQ(theme->GetPaperColor(), gColorWhite);

    // A failed load must not keep a later, good image from being taken.
    theme->SetPaperImage(CMString(folder.file("tile.png")));
    EXPECT_EQ(theme->GetPaperImageName(), CMString(folder.file("tile.png")));
}

TEST_F(QuickDrawImageTest, StretchedDesktopFillsTheAreaAndFollowsItsSize)
{
    CMQuickDrawImage* theme = NotationTheme();
    // No draw mode is set, because stretching is the desktop's default.
    theme->SetDesktopImage(CMString(folder.file("halves.png")));
    Canvas canvas(200, 140);
    PixelMapping(canvas.dc);
    theme->DrawDesktop(&canvas.dc, Inclusive(20, 10, 119, 59));
    // A smaller area afterwards gets the image scaled to its own size.
    theme->DrawDesktop(&canvas.dc, Inclusive(20, 80, 59, 129));
    const QImage& image = canvas.Finish();
    // The area covers columns 20 to 119, so the 10 pixel image is stretched ten times and turns
    // from red to blue at 20 + 5 * 10 = 70. Column 45 is still red and column 95 is blue.
    EXPECT_EQ(At(image, 25, 30), kRed & 0xFFFFFFu);
    EXPECT_EQ(At(image, 45, 30), kRed & 0xFFFFFFu);
    EXPECT_EQ(At(image, 95, 30), kBlue & 0xFFFFFFu);
    EXPECT_EQ(At(image, 118, 58), kBlue & 0xFFFFFFu);
    EXPECT_EQ(At(image, 15, 30), kWhite & 0xFFFFFFu);
    EXPECT_EQ(At(image, 121, 30), kWhite & 0xFFFFFFu);
    EXPECT_EQ(At(image, 22, 100), kRed & 0xFFFFFFu);
    // The second area is 40 wide and changes colour at column 40. Had the 100 wide picture been
    // reused, column 57 would lie 37 pixels into it and still be red.
    EXPECT_EQ(At(image, 57, 100), kBlue & 0xFFFFFFu);
    EXPECT_EQ(At(image, 61, 100), kWhite & 0xFFFFFFu);
}

TEST_F(QuickDrawImageTest, TiledDesktopUsesWholeTilesPastTheAreaEdge)
{
    struct Case
    {
        int nWidth;
        std::vector<int> columns; // where tiles start
        int nPaintedTo;           // last column painted
    };
    // 100 / 30 + 1 = 4 columns, and an area exactly 90 wide gets 4 as well.
    const Case cases[] = {
        {100, {0, 30, 60, 90}, 119},
        {90, {0, 30, 60, 90}, 119},
        {60, {0, 30, 60}, 89},
    };
    for (const Case& c : cases) {
        // Each width starts with a new theme, so nothing kept from the previous width can affect
        // the count of tiles.
        CMQuickDrawImage::DeleteInstance();
        CMQuickDrawImage* theme = NotationTheme();
        theme->SetDesktopImage(CMString(folder.file("tile.png")));
        theme->SetDesktopImageDrawMode(CMQuickDrawImage::kModeTile);
        Canvas canvas(200, 100);
        PixelMapping(canvas.dc);
        theme->DrawDesktop(&canvas.dc, Inclusive(0, 0, c.nWidth - 1, 39));
        const QImage& image = canvas.Finish();
        EXPECT_EQ(BlackColumns(image, 5), c.columns) << "width " << c.nWidth;
        // The last painted column is the number of tiles * 30 - 1. For width 60 that is 60 / 30 +
        // 1 = 3 tiles, ending at 89, and column 90 stays white.
        EXPECT_EQ(At(image, c.nPaintedTo, 5), kTile & 0xFFFFFFu) << "width " << c.nWidth;
        EXPECT_EQ(At(image, c.nPaintedTo + 1, 5), kWhite & 0xFFFFFFu) << "width " << c.nWidth;
        // 40 / 20 + 1 = 3 rows.
        EXPECT_EQ(At(image, 10, 59), kTile & 0xFFFFFFu) << "width " << c.nWidth;
        EXPECT_EQ(At(image, 10, 60), kWhite & 0xFFFFFFu) << "width " << c.nWidth;
    }
}

TEST_F(QuickDrawImageTest, TiledDesktopKeepsTheContextsOriginAndUpdateArea)
{
    CMQuickDrawImage* theme = NotationTheme();
    theme->SetDesktopImage(CMString(folder.file("tile.png")));
    theme->SetDesktopImageDrawMode(CMQuickDrawImage::kModeTile);
    Canvas canvas(200, 100);
    PixelMapping(canvas.dc);
    // Moves logical (0, 0) to pixel (10, 5), so tiles placed without regard to the origin would
    // show up in the wrong columns.
    canvas.dc.SetViewportOrg(10, 5);
    const CMRect rectUpdate = Inclusive(0, 0, 150, 80);
    canvas.dc.SetUpdateRect(&rectUpdate, nullptr);
    theme->DrawDesktop(&canvas.dc, Inclusive(0, 0, 59, 19));
    // Painting the tiles must leave the caller's origin and both update rectangles as they were;
    // the second was passed as null and reads back as empty.
    EXPECT_EQ(canvas.dc.GetViewportOrg(), CMPoint(10, 5));
    EXPECT_EQ(canvas.dc.GetUpdateRect1(), rectUpdate);
    EXPECT_TRUE(canvas.dc.GetUpdateRect2().IsRectEmpty());
    const QImage& image = canvas.Finish();
    // An area 60 wide gets 60 / 30 + 1 = 3 tiles at 0, 30 and 60, each moved right by the origin's
    // 10.
    EXPECT_EQ(BlackColumns(image, 10), (std::vector<int>{10, 40, 70}));
    // Row 4 lies just above the origin's row 5, so nothing may be painted there.
    EXPECT_EQ(At(image, 20, 4), kWhite & 0xFFFFFFu);
}

TEST_F(QuickDrawImageTest, TiledPaperStaysOnTheSheet)
{
    CMQuickDrawImage* theme = NotationTheme();
    theme->SetPaperImage(CMString(folder.file("tile.png")));
    Canvas canvas(200, 100);
    PixelMapping(canvas.dc);
    {
        CMDCState state(&canvas.dc); // the caller's scope puts the clip back
        theme->DrawPaper(&canvas.dc, Inclusive(0, 0, 99, 39));
    }
    // This square lies outside the 100 x 40 sheet, so it appears only if the paper's clip has been
    // lifted again.
    canvas.dc.FillRect(Inclusive(150, 80, 159, 89), gColorBlack);
    const QImage& image = canvas.Finish();
    // The fourth tile starts at 90 and is cut off after column 99, where a tiled desktop would let
    // it run on to 119.
    EXPECT_EQ(BlackColumns(image, 5), (std::vector<int>{0, 30, 60, 90}));
    EXPECT_EQ(At(image, 99, 39), kTile & 0xFFFFFFu);
    EXPECT_EQ(At(image, 100, 5), kWhite & 0xFFFFFFu);
    EXPECT_EQ(At(image, 10, 40), kWhite & 0xFFFFFFu);
    EXPECT_EQ(At(image, 155, 85), kBlack & 0xFFFFFFu);
}

TEST_F(QuickDrawImageTest, PaperColourWinsOverAnImageEvenInTheNotationLayout)
{
    CMQuickDrawImage* theme = NotationTheme();
    theme->SetPaperImage(CMString(folder.file("tile.png")));
    // The order matters: setting a colour after the image drops the image, which the empty name
    // confirms.
    theme->SetPaperColor(CMColorRef(230, 220, 200));
    EXPECT_TRUE(theme->GetPaperImageName().IsEmpty());
    Canvas canvas(100, 100);
    PixelMapping(canvas.dc);
    theme->DrawPaper(&canvas.dc, Inclusive(0, 0, 49, 49));
    EXPECT_EQ(ColourCount(canvas.Finish(), qRgb(230, 220, 200)), 50 * 50);
}

TEST_F(QuickDrawImageTest, ApplicationModeIsReadOnEveryPaint)
{
    CMQuickDrawImage* theme = NotationTheme();
    theme->SetDesktopImage(CMString(folder.file("halves.png")));
    // The image was accepted in the notation layout and stays set. Only the mode changes before
    // the paint, and that alone must bring back the plain colour.
    ApplicationMode::Set(ApplicationMode::kScan);
    Canvas canvas(100, 100);
    PixelMapping(canvas.dc);
    theme->DrawDesktop(&canvas.dc, Inclusive(0, 0, 39, 39));
    EXPECT_EQ(ColourCount(canvas.Finish(), kDimGray), 40 * 40);
}

TEST_F(QuickDrawImageTest, ChangingTheDrawModeRebuildsTheCache)
{
    CMQuickDrawImage* theme = NotationTheme();
    theme->SetDesktopImage(CMString(folder.file("tile.png")));
    theme->SetDesktopImageDrawMode(CMQuickDrawImage::kModeStretch); // already so: nothing changes
    EXPECT_EQ(theme->GetDesktopImageDrawMode(), CMQuickDrawImage::kModeStretch);
    Canvas canvas(200, 100);
    PixelMapping(canvas.dc);
    theme->DrawDesktop(&canvas.dc, Inclusive(0, 0, 89, 19)); // stretch: a 90 x 20 cache
    theme->SetDesktopImageDrawMode(CMQuickDrawImage::kModeTile);
    EXPECT_EQ(theme->GetDesktopImageDrawMode(), CMQuickDrawImage::kModeTile);
    theme->DrawDesktop(&canvas.dc, Inclusive(0, 40, 89, 59));
    const QImage& image = canvas.Finish();
    // Had the 90 x 20 stretched cache been used as the tile, the starts would lie 90 columns apart
    // instead of 30.
    EXPECT_EQ(BlackColumns(image, 50), (std::vector<int>{0, 30, 60, 90}));
    // Stretching from 30 to 90 columns triples the width, so the single black column becomes at
    // most three.
    EXPECT_LE(BlackColumns(image, 10).size(), 3u); // the stretched tile has one dark edge, not four
}
