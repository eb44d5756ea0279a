/*
 * Runs CxImage through creating, decoding, saving, colour reduction, turning and alpha work, and
 * compares the resulting pixels with known values. Files to decode are written by Qt or libtiff,
 * and the files CxImage saves are read back both by itself and by Qt, so a mistake shared by its
 * reader and writer still shows. CxImage counts rows from the bottom while Qt and the pictures
 * drawn here count from the top, and small helpers convert between the two. Readings of whole rows
 * are held against GetPixelGray, which is asked pixel by pixel.
 */
#include "platform/imaging/CxImage.h"

#include "kit/TempFolder.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns a std::string because CxImage and libtiff take C strings. The result of c_str() lives no
// longer than this string, so keep it in a variable when the path is used more than once.
std::string PathIn(const kit::TempFolder& folder, const char* name)
{
    return folder.file(name).toStdString();
}

// A picture of four 8 x 8 quadrants, drawn with Qt and saved by Qt's own writers, so that our
// decoders are checked against an independent encoder (the quadrants survive JPEG's blocks).
// (x, y) is top-down here.
QImage Corners()
{
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Red and blue on top, green and black below: four different colours, so a flip, a
            // mirroring or a swap of red and blue each puts a wrong colour in some quadrant.
            QRgb c = y < 8 ? (x < 8 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                           : (x < 8 ? qRgb(0, 255, 0) : qRgb(0, 0, 0));
            image.setPixel(x, y, c);
        }
    return image;
}

// Kit coordinates count y from the bottom row.
RGBQUAD TopDown(const CxImage& image, int x, int y)
{
    // In an image 16 rows high, the top row 0 is read from row 15.
    return image.GetPixelColor(x, image.GetHeight() - 1 - y);
}

// A tolerance of 0 demands the exact colour; a larger one applies to each channel by itself.
void ExpectColor(RGBQUAD c, int r, int g, int b, int nTolerance, const char* what)
{
    EXPECT_NEAR(c.rgbRed, r, nTolerance) << what;
    EXPECT_NEAR(c.rgbGreen, g, nTolerance) << what;
    EXPECT_NEAR(c.rgbBlue, b, nTolerance) << what;
}

// The strings are the picture from the top down, "#" for ink, and there must be at least nHeight
// of them with nWidth characters each. A failed ASSERT leaves only this helper, so the calling
// test goes on and then fails when it loads the file.
void WriteBilevelTiff(const std::string& path, int nWidth, int nHeight, const std::vector<std::string>& rows,
                      bool bMinIsWhite, uint16_t nCompression)
{
    TIFF* pTiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(pTiff, nullptr);
    TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, nWidth);
    TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, nHeight);
    TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, bMinIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(pTiff, TIFFTAG_COMPRESSION, nCompression);
    // Puts the whole picture into a single strip.
    TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, nHeight);
    TIFFSetField(pTiff, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(pTiff, TIFFTAG_YRESOLUTION, 300.0f);
    TIFFSetField(pTiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // One bit a pixel, rounded up to whole bytes: a width of 10 gives (10 + 7) / 8 = 2 bytes.
    std::vector<uint8_t> line(static_cast<size_t>((nWidth + 7) / 8));
    for (int y = 0; y < nHeight; ++y) {
        // The bits below are only ever switched on, so ink from the row before would stay without
        // this.
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < nWidth; ++x) {
            // The leftmost pixel is the highest bit of its byte. Pixel 9 falls in byte 1 under the
            // mask 0x80 >> 1 = 0x40.
            bool bInk = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
            // Ink is 1 with min-is-white, 0 with min-is-black.
            if (bInk == bMinIsWhite)
                line[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        ASSERT_GE(TIFFWriteScanline(pTiff, line.data(), static_cast<uint32_t>(y), 0), 0);
    }
    // Closing writes the TIFF directory, so the file can be read only after this.
    TIFFClose(pTiff);
}

} // namespace

TEST(CxImage, CreatesPaddedBottomUpRows)
{
    CxImage image;
    // 33 one-bit pixels need 5 bytes, which are padded to a multiple of four: 8 bytes a row and 32
    // for the four rows.
    ASSERT_NE(image.Create(33, 4, 1), nullptr);
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetEffWidth(), 8);
    EXPECT_EQ(image.GetSize(), 32u);
    image.SetPixelIndex(0, 0, 1);
    // Pixel 32 is the first one past four whole bytes, so it must show up as the top bit of byte
    // 4.
    image.SetPixelIndex(32, 3, 1);
    EXPECT_EQ(image.GetBits(0)[0], 0x80); // most significant bit is the leftmost pixel
    EXPECT_EQ(image.GetBits(3)[4], 0x80);
    EXPECT_EQ(image.GetPixelIndex(40, 0), 0); // outside: the background index
    image.SetPixelIndex(-1, 0, 1);            // ignored
    EXPECT_EQ(image.GetNumColors(), 2);
    EXPECT_EQ(image.GetPaletteColor(1).rgbGreen, 255);

    CxImage bad;
    // A width of zero and a depth of 2 bits are both refused with a null pointer, and the image
    // stays invalid.
    EXPECT_EQ(bad.Create(0, 4, 1), nullptr);
    EXPECT_EQ(bad.Create(4, 4, 2), nullptr);
    EXPECT_FALSE(bad.IsValid());
}

TEST(CxImage, CreateFromArrayKeepsOrFlipsTheRowOrder)
{
    // The two rows differ in which half of their eight pixels is set, so the first byte of a row
    // tells which one it is. Each row takes 4 bytes in the array.
    const uint8_t rows[2][4] = {{0xF0, 0, 0, 0}, {0x0F, 0, 0, 0}};
    CxImage kept;
    ASSERT_TRUE(kept.CreateFromArray(&rows[0][0], 8, 2, 1, 4, false));
    // Row 0 is the bottom one, so an array taken as it stands has its first row at the bottom.
    // With the last argument true the first row goes to the top, and Flip brings it back down.
    EXPECT_EQ(kept.GetBits(0)[0], 0xF0);
    CxImage flipped;
    ASSERT_TRUE(flipped.CreateFromArray(&rows[0][0], 8, 2, 1, 4, true));
    EXPECT_EQ(flipped.GetBits(0)[0], 0x0F);
    ASSERT_TRUE(flipped.Flip());
    EXPECT_EQ(flipped.GetBits(0)[0], 0xF0);
}

TEST(CxImage, DecodesPngJpegAndBmpWrittenByQt)
{
    kit::TempFolder folder;
    struct Case
    {
        const char* name;
        const char* qtFormat;
        int nFormat;
        // Largest difference allowed in a channel: none for the lossless formats, some for JPEG,
        // which does not keep exact values even at quality 100.
        int nTolerance;
    } cases[] = {{"c.png", "PNG", CXIMAGE_FORMAT_PNG, 0},
                 {"c.bmp", "BMP", CXIMAGE_FORMAT_BMP, 0},
                 {"c.jpg", "JPG", CXIMAGE_FORMAT_JPG, 12}};
    for (const Case& c : cases) {
        std::string path = PathIn(folder, c.name);
        ASSERT_TRUE(Corners().save(QString::fromStdString(path), c.qtFormat, 100)) << c.name;
        CxImage image(path.c_str(), c.nFormat);
        ASSERT_TRUE(image.IsValid()) << c.name;
        EXPECT_EQ(image.GetWidth(), 16);
        EXPECT_EQ(image.GetHeight(), 16);
        EXPECT_EQ(image.GetType(), c.nFormat);
        // One point from each quadrant. The first and last lie in the very corners, where a
        // picture shifted by a row or column would go wrong.
        ExpectColor(TopDown(image, 0, 0), 255, 0, 0, c.nTolerance, c.name);
        ExpectColor(TopDown(image, 12, 3), 0, 0, 255, c.nTolerance, c.name);
        ExpectColor(TopDown(image, 3, 12), 0, 255, 0, c.nTolerance, c.name);
        ExpectColor(TopDown(image, 15, 15), 0, 0, 0, c.nTolerance, c.name);
    }
}

TEST(CxImage, AWrongFormatIdFallsBackToTheContent)
{
    kit::TempFolder folder;
    std::string path = PathIn(folder, "really-a-jpeg.png");
    ASSERT_TRUE(Corners().save(QString::fromStdString(path), "JPG"));
    CxImage image;
    // Both the suffix and the format id say PNG, but the bytes are JPEG; the content decides, and
    // GetType reports what was really found.
    EXPECT_TRUE(image.Load(path.c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(image.GetType(), CXIMAGE_FORMAT_JPG);

    std::string junk = PathIn(folder, "junk.png");
    FILE* pFile = std::fopen(junk.c_str(), "wb");
    // A correct PNG signature with no chunks behind it: the type can be recognised, but there is
    // nothing to decode.
    std::fputs("\x89PNG\r\n\x1a\n but nothing after", pFile);
    std::fclose(pFile);
    EXPECT_FALSE(image.Load(junk.c_str(), CXIMAGE_FORMAT_PNG));
    // The JPEG loaded before must not survive the failed load.
    EXPECT_FALSE(image.IsValid());
    EXPECT_FALSE(image.Load(PathIn(folder, "absent.png").c_str(), CXIMAGE_FORMAT_PNG));
}

TEST(CxImage, BilevelTiffStaysOneBitWithInkAsTheDarkEntry)
{
    kit::TempFolder folder;
    // Ink sits in the top left and bottom right corners only, so a picture that is mirrored,
    // flipped or inverted fails. The width of 10 leaves two pixels in a second byte.
    std::vector<std::string> rows = {"#.........", "..........", ".........#"};
    for (bool bMinIsWhite : {true, false}) {
        for (uint16_t nCompression : {uint16_t(COMPRESSION_NONE), uint16_t(COMPRESSION_CCITTFAX4)}) {
            // Group 4 compression is tried with min-is-white alone, which leaves three
            // combinations.
            if (!bMinIsWhite && nCompression == COMPRESSION_CCITTFAX4)
                continue;
            std::string path = PathIn(folder, "page.tif");
            WriteBilevelTiff(path, 10, 3, rows, bMinIsWhite, nCompression);
            CxImage image(path.c_str(), CXIMAGE_FORMAT_TIF);
            ASSERT_TRUE(image.IsValid()) << bMinIsWhite << " " << nCompression;
            EXPECT_EQ(image.GetBpp(), 1);
            EXPECT_EQ(image.GetXDPI(), 300);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 10; ++x) {
                    bool bInk = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
                    // Compares the colour found through the palette and not the index, so the test
                    // does not care which of the two indices stands for ink.
                    EXPECT_EQ(TopDown(image, x, y).rgbGreen, bInk ? 0 : 255) << x << "," << y;
                }
        }
    }
}

TEST(CxImage, SavesBmpAndPngThatReadBack)
{
    kit::TempFolder folder;
    CxImage image;
    // Nine pixels spill one bit into a second byte, so the tail of each row is tested as well.
    ASSERT_NE(image.Create(9, 3, 1), nullptr);
    image.SetPaletteColor(0, 0, 0, 0);
    image.SetPaletteColor(1, 255, 255, 255);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 3; ++y)
            image.SetPixelIndex(x, y, static_cast<uint8_t>((x + y) % 2));
    for (int nFormat : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_PNG}) {
        std::string path = PathIn(folder, nFormat == CXIMAGE_FORMAT_BMP ? "p.bmp" : "p.png");
        ASSERT_TRUE(image.Save(path.c_str(), nFormat));
        CxImage back(path.c_str(), nFormat);
        ASSERT_TRUE(back.IsValid());
        EXPECT_EQ(back.GetBpp(), 1);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 3; ++y)
                EXPECT_EQ(back.GetPixelColor(x, y).rgbGreen, image.GetPixelColor(x, y).rgbGreen)
                    << nFormat << " " << x << "," << y;
        QImage byQt(QString::fromStdString(path));
        ASSERT_FALSE(byQt.isNull()) << "Qt reads our " << nFormat;
        // Qt's top row is row 2 of three here. Its first pixel has index (0 + 2) % 2 = 0, which is
        // black.
        EXPECT_EQ(QColor(byQt.pixel(0, 0)).green(), image.GetPixelColor(0, 2).rgbGreen);
    }
    // JPEG can be loaded but not saved, and the refusal is a plain false.
    EXPECT_FALSE(image.Save(PathIn(folder, "p.jpg").c_str(), CXIMAGE_FORMAT_JPG));
}

TEST(CxImage, OneBitReductionTakesTheNearerColour)
{
    CxImage image;
    ASSERT_NE(image.Create(4, 1, 24), nullptr);
    // By squared distance white is nearer once the three channels add up to more than 382.5, half
    // of 3 x 255, so these first two pixels lie on either side of the limit. RGBQUAD lists blue
    // first, which makes {0, 0, 255} red.
    image.SetPixelColor(0, 0, RGBQUAD{127, 127, 128, 0}); // sum 382: black
    image.SetPixelColor(1, 0, RGBQUAD{128, 127, 128, 0}); // sum 383: white
    image.SetPixelColor(2, 0, RGBQUAD{0, 0, 255, 0});     // pure red: black
    image.SetPixelColor(3, 0, RGBQUAD{0, 255, 255, 0});   // yellow: white
    ASSERT_TRUE(image.DecreaseBpp(1, false));
    EXPECT_EQ(image.GetBpp(), 1);
    EXPECT_EQ(image.GetPaletteColor(0).rgbGreen, 0);
    EXPECT_EQ(image.GetPaletteColor(1).rgbGreen, 255);
    int expected[] = {0, 1, 0, 1};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.GetPixelIndex(x, 0), expected[x]) << x;
    // A one-bit image keeps its pixels and palette.
    image.SetPaletteColor(0, 255, 255, 255);
    // Had the reduction run again and rebuilt the palette, entry 0 would be black and read 0.
    ASSERT_TRUE(image.DecreaseBpp(1, false));
    EXPECT_EQ(image.GetPaletteColor(0).rgbGreen, 255);
}

TEST(CxImage, RowGreysOfWholeBytesOfOneColourAndOfAGreyPaletteAgreeWithThePixelByPixelReadings)
{
    // Rows read a byte at a time where eight pixels share one colour, and copied as they stand where the
    // palette is the grey ramp; both must still give what every pixel says.
    struct Case
    {
        int nBpp;
        // True when entry i is the grey i, so that an index is already its grey value. Otherwise
        // blue runs the other way and the entries are colours.
        bool bGreyRamp;
    };
    for (const Case c : {Case{1, false}, Case{8, true}, Case{8, false}}) {
        CxImage image;
        // 45 pixels are five whole bytes and a tail of five at one bit a pixel.
        ASSERT_NE(image.Create(45, 3, c.nBpp), nullptr) << c.nBpp;
        if (c.nBpp == 1) {
            // Neither entry is pure black or white, so a reading that skips the palette gives
            // wrong greys.
            image.SetPaletteColor(0, 240, 240, 240);
            image.SetPaletteColor(1, 20, 30, 40);
        } else {
            for (int i = 0; i < 256; ++i) {
                const auto v = static_cast<uint8_t>(i);
                image.SetPaletteColor(i, v, v, c.bGreyRamp ? v : static_cast<uint8_t>(255 - v));
            }
        }
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 45; ++x) {
                // Whole bytes of ink (8..15), of paper (16..23), a mixed byte and a tail past the last byte.
                const int ink = x >= 8 && x < 16 ? 1 : x >= 16 && x < 24 ? 0 : (x + y) % 3 == 0;
                // The factor 37 is odd, so the 45 indices in a row are all different; x = 7 in row
                // 0 gives 259 % 256 = 3.
                image.SetPixelIndex(x, y, static_cast<uint8_t>(c.nBpp == 1 ? ink : (x * 37 + y * 11) % 256));
            }
        std::vector<uint8_t> grey(45);
        for (int y = 0; y < 3; ++y) {
            ASSERT_TRUE(image.GetRowGray(y, grey.data()));
            for (int x = 0; x < 45; ++x)
                EXPECT_EQ(grey[x], image.GetPixelGray(x, y)) << c.nBpp << " bits, " << x << "," << y;
        }
        // The whole image at once, its palette looked up once.
        std::vector<uint8_t> rows(45 * 3);
        // The rows follow each other without padding, one byte a pixel, so row 2 starts at 90.
        // They come in the same order in which GetPixelGray counts y.
        ASSERT_TRUE(image.GetGrayRows(rows.data()));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 45; ++x)
                EXPECT_EQ(rows[y * 45 + x], image.GetPixelGray(x, y)) << c.nBpp << " bits, " << x << "," << y;
    }
}

TEST(CxImage, RowGreysAndTheOneBitReductionAgreeWithThePixelByPixelReadings)
{
    // Palette images of every depth (with coloured entries) and a colour image with runs of one colour; the
    // row readings must equal what every pixel says on its own.
    for (int nBpp : {1, 4, 8, 24}) {
        CxImage image;
        // 37 is odd and no multiple of 8, so rows of one and of four bits a pixel both end inside
        // a byte.
        ASSERT_NE(image.Create(37, 5, nBpp), nullptr) << nBpp;
        if (nBpp <= 8)
            image.SetPaletteColor(1, 200, 10, 90);
        if (nBpp == 8)
            image.SetPaletteColor(200, 250, 250, 250);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) {
                // Runs from 0 to 10. At 8 bits the value 5 is replaced by index 200, so the second
                // changed palette entry is used as well; at lower depths the value is cut to the
                // indices that exist.
                const int v = (x * 7 + y * 13) % 11;
                if (nBpp == 24)
                    image.SetPixelColor(x, y, RGBQUAD{static_cast<uint8_t>(v / 3 * 60), 128, static_cast<uint8_t>(v * 20), 0});
                else
                    image.SetPixelIndex(x, y, static_cast<uint8_t>(nBpp == 8 && v == 5 ? 200 : v % (1 << nBpp)));
            }
        std::vector<uint8_t> grey(37);
        // Filled from the colours before the reduction, which overwrites the pixels in place, and
        // read back afterwards in the same order, row by row.
        std::vector<int> nearest;
        // Black unless white is strictly nearer by the sum of squared differences.
        auto nearer = [](RGBQUAD c) {
            const long black = long(c.rgbRed) * c.rgbRed + long(c.rgbGreen) * c.rgbGreen + long(c.rgbBlue) * c.rgbBlue;
            const long white = (255L - c.rgbRed) * (255 - c.rgbRed) + (255L - c.rgbGreen) * (255 - c.rgbGreen) +
                               (255L - c.rgbBlue) * (255 - c.rgbBlue);
            // For the entry 200, 10, 90 the distance to black is 48200 and to white 90275, so the
            // result is 0, the index of black.
            return white < black ? 1 : 0;
        };
        for (int y = 0; y < 5; ++y) {
            ASSERT_TRUE(image.GetRowGray(y, grey.data()));
            for (int x = 0; x < 37; ++x) {
                EXPECT_EQ(grey[x], image.GetPixelGray(x, y)) << nBpp << " bits, " << x << "," << y;
                nearest.push_back(nearer(image.GetPixelColor(x, y)));
            }
        }
        // Rows run from 0 to 4, so row 5 is refused.
        EXPECT_FALSE(image.GetRowGray(5, grey.data()));
        std::vector<uint8_t> rows(37 * 5);
        ASSERT_TRUE(image.GetGrayRows(rows.data()));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x)
                EXPECT_EQ(rows[y * 37 + x], image.GetPixelGray(x, y)) << nBpp << " bits, " << x << "," << y;
        if (nBpp == 1)
            continue; // a one-bit image keeps its pixels
        // Black comes first, so the indices after the reduction match the 0 and 1 that the lambda
        // returns.
        static const RGBQUAD kBlackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        ASSERT_TRUE(image.DecreaseBpp(1, false, kBlackWhite));
        for (int y = 0, k = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x, ++k)
                EXPECT_EQ(image.GetPixelIndex(x, y), nearest[k]) << nBpp << " bits, " << x << "," << y;
    }
}

TEST(CxImage, GammaTable)
{
    CxImage image;
    ASSERT_NE(image.Create(3, 1, 24), nullptr);
    image.SetPixelColor(0, 0, RGBQUAD{128, 128, 128, 0});
    image.SetPixelColor(1, 0, RGBQUAD{180, 180, 180, 0});
    image.SetPixelColor(2, 0, RGBQUAD{181, 181, 181, 0});
    // The results agree with v * v / 255, the power 1 / 0.5 = 2: 128 gives 64.25, 180 gives 127.06
    // and 181 gives 128.47.
    ASSERT_TRUE(image.Gamma(0.5));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 64);
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbRed, 127);
    EXPECT_EQ(image.GetPixelColor(2, 0).rgbRed, 128);
    ASSERT_TRUE(image.Gamma(0.0)); // changes nothing
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 64);
}

TEST(CxImage, RotationsCropAndResample)
{
    // 3 x 2, top-down rows "ab." and "..c" with a, b, c as indices 1, 2, 3 of an 8-bit image.
    CxImage image;
    ASSERT_NE(image.Create(3, 2, 8), nullptr);
    auto set = [&image](int x, int yTop, int v) {
        // The image is two rows high, so the top row 0 is stored as row 1.
        image.SetPixelIndex(x, 1 - yTop, static_cast<uint8_t>(v));
    };
    set(0, 0, 1);
    set(1, 0, 2);
    set(2, 1, 3);
    // Takes the height from the image it is given, because the results differ in size from the
    // source.
    auto at = [](const CxImage& i, int x, int yTop) {
        return int(i.GetPixelIndex(x, i.GetHeight() - 1 - yTop));
    };

    CxImage right;
    // With a target given, the source stays as it is, so every step below starts again from the
    // same picture.
    ASSERT_TRUE(image.RotateRight(&right)); // clockwise: top-down rows ".a", ".b", "c."
    ASSERT_EQ(right.GetWidth(), 2);
    ASSERT_EQ(right.GetHeight(), 3);
    EXPECT_EQ(at(right, 1, 0), 1);
    EXPECT_EQ(at(right, 1, 1), 2);
    EXPECT_EQ(at(right, 0, 2), 3);

    CxImage left;
    ASSERT_TRUE(image.RotateLeft(&left)); // counter-clockwise: ".c", "b.", "a."
    EXPECT_EQ(at(left, 1, 0), 3);
    EXPECT_EQ(at(left, 0, 1), 2);
    EXPECT_EQ(at(left, 0, 2), 1);

    CxImage half;
    ASSERT_TRUE(image.Rotate180(&half)); // "c..", ".ba"
    EXPECT_EQ(at(half, 0, 0), 3);
    EXPECT_EQ(at(half, 1, 1), 2);
    EXPECT_EQ(at(half, 2, 1), 1);

    CxImage crop;
    // The right and bottom edges are exclusive: columns 1 and 2 remain, which makes a width of 3 -
    // 1 = 2.
    ASSERT_TRUE(image.Crop(1, 0, 3, 2, &crop)); // "b.", ".c"
    ASSERT_EQ(crop.GetWidth(), 2);
    EXPECT_EQ(at(crop, 0, 0), 2);
    EXPECT_EQ(at(crop, 1, 1), 3);
    // Left and right edges that coincide leave no columns, and the crop is refused.
    EXPECT_FALSE(image.Crop(2, 0, 2, 2, &crop));

    CxImage big;
    // Doubled in both directions, so a target pixel comes from half its position: (3, 1) from (1,
    // 0), which is b, and (5, 3) from (2, 1), which is c.
    ASSERT_TRUE(image.Resample(6, 4, &big));
    EXPECT_EQ(at(big, 0, 0), 1);
    EXPECT_EQ(at(big, 3, 1), 2);
    EXPECT_EQ(at(big, 5, 3), 3);

    // One-bit images rotate bit by bit.
    CxImage bits;
    ASSERT_NE(bits.Create(10, 3, 1), nullptr);
    bits.SetPixelIndex(9, 0, 1);
    // Without a target the image itself is turned.
    ASSERT_TRUE(bits.RotateLeft());
    EXPECT_EQ(bits.GetWidth(), 3);
    EXPECT_EQ(bits.GetHeight(), 10);
    EXPECT_EQ(bits.GetPixelIndex(2, 9), 1); // the bottom right corner turns to the top right
}

TEST(CxImage, AlphaIsFlattenedOntoTheBackground)
{
    CxImage image;
    ASSERT_NE(image.Create(2, 1, 24), nullptr);
    image.SetPixelColor(0, 0, RGBQUAD{0, 0, 0, 0});
    image.SetPixelColor(1, 0, RGBQUAD{0, 0, 0, 0});
    image.AlphaCreate();
    // Makes the first pixel fully transparent. The second is given no level and must keep its
    // black, so a new alpha layer has to start out opaque.
    image.AlphaSet(0, 0, 0);
    // Has to come before AlphaStrip, which mixes this colour into the pixels and then drops the
    // layer.
    image.SetBkColor(RGBQUAD{255, 255, 255, 0});
    image.AlphaStrip();
    EXPECT_FALSE(image.AlphaIsValid());
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 255); // transparent black became white
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbRed, 0);
}

TEST(CxImage, GrayScaleAndIncreaseBpp)
{
    CxImage image;
    ASSERT_NE(image.Create(2, 1, 1), nullptr);
    image.SetPixelIndex(1, 0, 1);
    // Works on a copy, so the copied pixels and palette are tested along with the conversion.
    CxImage wide(image);
    ASSERT_TRUE(wide.IncreaseBpp(24));
    EXPECT_EQ(wide.GetPixelColor(1, 0).rgbRed, 255);
    EXPECT_EQ(wide.GetPixelColor(0, 0).rgbRed, 0);
    ASSERT_TRUE(wide.GrayScale());
    EXPECT_EQ(wide.GetBpp(), 8);
    EXPECT_TRUE(wide.IsGrayScale());
    // After GrayScale the index is the grey value itself: white was index 1 in the one-bit image
    // and is now 255.
    EXPECT_EQ(wide.GetPixelIndex(1, 0), 255);
}
