#include "recognition/run/COCRMusic.h"

#include "foundation/util/SettingsValue.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/run/PaperLight.h"

#include <QFile>
#include <QImage>
#include <QSettings>
#include <gtest/gtest.h>

#include <cstring>

namespace {

class LoadPageImageTest : public ::testing::Test
{
protected:
    // A one-row image of the given colours (ARGB), saved in the format the suffix names.
    QString Save(const QString& name, const std::vector<QRgb>& pixels, const char* pszFormat = nullptr)
    {
        QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_ARGB32);
        for (size_t x = 0; x < pixels.size(); ++x)
            image.setPixel(static_cast<int>(x), 0, pixels[x]);
        QString path = m_folder.file(name);
        EXPECT_TRUE(image.save(path, pszFormat));
        return path;
    }
    void SetGamma(double dGamma)
    {
        QSettings(gSettingsOrganization, gSettingsApplication).setValue(QStringLiteral("OcrGamma"), dGamma);
    }
    // 'B' black, 'W' white, per pixel of the one row.
    static std::string Row(const CxImage& image)
    {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x) {
            RGBQUAD c = image.GetPaletteColor(image.GetPixelIndex(x, 0));
            row += c.rgbRed == 0 && c.rgbGreen == 0 && c.rgbBlue == 0 ? 'B' : 'W';
        }
        return row;
    }

    kit::PrivateSettingsStore m_settings;
    kit::TempFolder m_folder;
    COCRMusic m_ocr;
};

QRgb Gray(int v)
{
    return qRgb(v, v, v);
}

// An uncompressed 8-bit gray TIFF of one row, written byte by byte (little-endian, one strip).
void WriteGrayTiff(const QString& path, const std::vector<uint8_t>& grays)
{
    QByteArray bytes("II*\0", 4);
    auto u16 = [&bytes](int v) { bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](int v) {
        u16(v & 0xFFFF);
        u16((v >> 16) & 0xFFFF);
    };
    const int nEntries = 8;
    const int nPixelOffset = 8 + 2 + nEntries * 12 + 4;
    u32(8);
    u16(nEntries);
    auto entry = [&](int tag, int type, int value) {
        u16(tag);
        u16(type);
        u32(1);
        u32(value);
    };
    entry(256, 3, static_cast<int>(grays.size())); // width
    entry(257, 3, 1);                              // height
    entry(258, 3, 8);                              // bits per sample
    entry(259, 3, 1);                              // no compression
    entry(262, 3, 1);                              // black is zero
    entry(273, 4, nPixelOffset);                   // strip offset
    entry(278, 3, 1);                              // rows per strip
    entry(279, 4, static_cast<int>(grays.size())); // strip bytes
    u32(0);
    for (uint8_t g : grays)
        bytes.append(char(g));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(LoadPageImageTest, DefaultGammaPutsTheThresholdBetween180And181AndTransparencyIsWhite)
{
    QString path = Save(QStringLiteral("page.png"), {Gray(180), Gray(181), qRgba(0, 0, 0, 0), Gray(0)});
    std::unique_ptr<CxImage> page = m_ocr.LoadPageImage(CMString(path));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetBpp(), 1);
    EXPECT_EQ(Row(*page), "BWWB");
    RGBQUAD c0 = page->GetPaletteColor(0);
    RGBQUAD c1 = page->GetPaletteColor(1);
    EXPECT_EQ(c0.rgbRed + c0.rgbGreen + c0.rgbBlue, 0);
    EXPECT_EQ(c1.rgbRed + c1.rgbGreen + c1.rgbBlue, 3 * 255);
    // The run's page image is the page as loaded, before gamma and reduction.
    ASSERT_NE(GetOcrPageImage(), nullptr);
    EXPECT_NE(GetOcrPageImage()->GetBpp(), 1);
    ASSERT_NE(GetOcrPageImageCopy(), nullptr);
}

TEST_F(LoadPageImageTest, GammaOneThresholdsAtMidGrayByTheSumOfChannels)
{
    SetGamma(1.0);
    QString path =
        Save(QStringLiteral("page.png"), {Gray(127), Gray(128), qRgb(255, 0, 0), qRgb(255, 255, 0)});
    std::unique_ptr<CxImage> page = m_ocr.LoadPageImage(CMString(path));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Row(*page), "BWBW");
}

TEST_F(LoadPageImageTest, TheExtensionChoosesTheTypeAndTheContentDecides)
{
    // Upper-case suffix: a TIFF.
    QString tiff = m_folder.file(QStringLiteral("page.TIFF"));
    WriteGrayTiff(tiff, {0, 255});
    std::unique_ptr<CxImage> page = m_ocr.LoadPageImage(CMString(tiff));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Row(*page), "BW");
    // JPEG data behind a .png name still loads.
    QString jpeg = Save(QStringLiteral("photo.png"), {Gray(0), Gray(255)}, "JPEG");
    EXPECT_NE(m_ocr.LoadPageImage(CMString(jpeg)), nullptr);
}

TEST_F(LoadPageImageTest, NamesWithoutAnImageTypeGiveNoImageAndKeepThePreviousPageImages)
{
    QString good = Save(QStringLiteral("page.png"), {Gray(0), Gray(255), Gray(0)});
    ASSERT_NE(m_ocr.LoadPageImage(CMString(good)), nullptr);
    const CxImage* pBefore = GetOcrPageImage();
    ASSERT_NE(pBefore, nullptr);

    QString longSuffix = Save(QStringLiteral("page.jpeg2"), {Gray(0)}, "PNG");
    QString noDot = Save(QStringLiteral("page"), {Gray(0)}, "PNG");
    QString broken = m_folder.file(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image at all");
    file.close();
    for (const QString& path : {longSuffix, noDot, broken, m_folder.file(QStringLiteral("missing.png"))}) {
        EXPECT_EQ(m_ocr.LoadPageImage(CMString(path)), nullptr) << path.toStdString();
        EXPECT_EQ(GetOcrPageImage(), pBefore);
        EXPECT_EQ(GetOcrPageImage()->GetWidth(), 3);
    }
}

namespace {

// A page of 600 x 400 pixels at 300 dpi: paper whose light falls off from the left to the right edge, with
// vertical strokes of ink (a seventh of the paper's brightness) four pixels wide every 40 pixels.
QImage UnevenlyLitPage(int nBrightest, int nDimmest)
{
    QImage image(600, 400, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar* pRow = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int nPaper = nBrightest + (nDimmest - nBrightest) * x / (image.width() - 1);
            pRow[x] = static_cast<uchar>(x % 40 < 4 ? nPaper / 7 : nPaper);
        }
    }
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    return image;
}

} // namespace

// One threshold on a page whose paper dims to 110 turned its dim side black; the light is evened out first,
// so the paper is white and the ink black across the whole page.
TEST_F(LoadPageImageTest, PaperLitUnevenlyIsWhiteAndItsInkBlackAcrossThePage)
{
    const QString path = m_folder.file(QStringLiteral("shadow.png"));
    ASSERT_TRUE(UnevenlyLitPage(245, 110).save(path));
    std::unique_ptr<CxImage> page = m_ocr.LoadPageImage(CMString(path));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetBpp(), 1);
    int nWrong = 0;
    for (int y = 0; y < page->GetHeight(); ++y)
        for (int x = 0; x < page->GetWidth(); ++x) {
            const bool bInk = x % 40 < 4;
            const bool bBlack = page->GetPaletteColor(page->GetPixelIndex(x, y)).rgbRed == 0;
            nWrong += bInk != bBlack ? 1 : 0;
        }
    EXPECT_EQ(nWrong, 0);
}

// Evenly lit paper, gray or white and with salt-and-pepper noise, is left exactly as it is.
TEST_F(LoadPageImageTest, EvenlyLitPaperIsLeftAsItIs)
{
    for (int nPaper : {255, 235, 200}) {
        QImage image = UnevenlyLitPage(nPaper, nPaper);
        for (int i = 0; i < 2000; ++i)
            image.scanLine((i * 37) % 400)[(i * 101) % 600] = static_cast<uchar>(i % 2 ? 255 : 0);
        CxImage page;
        ASSERT_TRUE(page.CreateFromArray(image.constBits(), 600, 400, 8, image.bytesPerLine(), true));
        page.SetXDPI(300);
        const CxImage before(page);
        EXPECT_FALSE(EvenOutPaperLight(&page)) << nPaper;
        for (int y = 0; y < 400; ++y)
            ASSERT_EQ(std::memcmp(page.GetBits(y), before.GetBits(y), 600), 0) << nPaper << " row " << y;
    }
    // A dimming by a sixth of the light is evened out.
    QImage image = UnevenlyLitPage(250, 205);
    CxImage page;
    ASSERT_TRUE(page.CreateFromArray(image.constBits(), 600, 400, 8, image.bytesPerLine(), true));
    page.SetXDPI(300);
    EXPECT_TRUE(EvenOutPaperLight(&page));
    EXPECT_GE(page.GetPixelGray(595, 200), 245);
    EXPECT_LE(page.GetPixelGray(561, 200), 40);
}
