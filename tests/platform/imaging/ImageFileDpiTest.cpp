/*
 * Writes small images that state their resolution in different ways and checks the horizontal dots
 * per inch that GetImageFileDpi reads from them. CxImage, libtiff and Qt each produce some of the
 * files, and others are damaged, missing or no image at all. The expected answer is 96 wherever no
 * resolution can be read. All files lie in one temporary folder, which has to outlive the loop
 * that reads them.
 */
#include "platform/imaging/ImageFileDpi.h"

#include "platform/imaging/CxImage.h"

#include "kit/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <vector>

namespace {

// A small image saved by the kit with the given resolution (BMP and PNG store it).
QString SaveWithDpi(const kit::TempFolder& folder, const QString& name, int nFormat, int nXDpi, int nYDpi)
{
    // The pixels are never drawn, as only the resolution matters.
    CxImage image;
    image.Create(8, 4, 24);
    image.SetXDPI(nXDpi);
    image.SetYDPI(nYDpi);
    const QString path = folder.file(name);
    // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT macros.
    // The same holds for the two helpers below.
    EXPECT_TRUE(image.Save(QFile::encodeName(path).constData(), nFormat)) << name.toStdString();
    return path;
}

// A one-strip 8 x 4 gray TIFF; a unit of 0 leaves the resolution out altogether.
QString SaveTiff(const kit::TempFolder& folder, const QString& name, uint16_t nUnit, float fXRes, float fYRes)
{
    const QString path = folder.file(name);
    TIFF* pTiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    EXPECT_NE(pTiff, nullptr);
    if (!pTiff)
        return path;
    TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, 8);
    TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(pTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, 4);
    // Skips all three tags together, so the file says nothing about its resolution.
    if (nUnit != 0) {
        TIFFSetField(pTiff, TIFFTAG_RESOLUTIONUNIT, nUnit);
        TIFFSetField(pTiff, TIFFTAG_XRESOLUTION, fXRes);
        TIFFSetField(pTiff, TIFFTAG_YRESOLUTION, fYRes);
    }
    std::vector<uint8_t> rows(8 * 4, 200);
    TIFFWriteEncodedStrip(pTiff, 0, rows.data(), static_cast<tmsize_t>(rows.size()));
    // The directory with the tags is written on closing, so the path is of use only after this.
    TIFFClose(pTiff);
    return path;
}

QString WriteBytes(const kit::TempFolder& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.file(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The file is flushed and closed as it goes out of scope, before the caller can read it.
    return path;
}

struct DpiCase
{
    const char* name;
    QString path;
    int expected;
};

TEST(ImageFileDpiTest, HorizontalResolutionTheFileStates)
{
    kit::TempFolder folder;
    ASSERT_FALSE(folder.path().isEmpty());

    QImage jpeg(8, 8, QImage::Format_RGB32);
    jpeg.fill(Qt::white);
    // Qt keeps whole dots per metre: 600 / 0.0254 is rounded to 23622, which is 599.9988 dots per
    // inch, so the reader has to round to get 600 back. The vertical value differs to show which
    // one is used.
    jpeg.setDotsPerMeterX(qRound(600 / 0.0254));
    jpeg.setDotsPerMeterY(qRound(300 / 0.0254));
    const QString jpegPath = folder.file("photo.jpeg");
    ASSERT_TRUE(jpeg.save(jpegPath, "JPEG"));

    // The helpers run while this list is built, so every file exists before the first check. The
    // TIFF in centimetres gives 118.11 x 2.54 = 299.9994, which again must be rounded. The cut-off
    // PNG passes its length of 16, as its bytes contain zeros; it ends right after the name of the
    // header chunk, before any width.
    const std::vector<DpiCase> cases = {
        {"png, horizontal not vertical", SaveWithDpi(folder, "page.png", CXIMAGE_FORMAT_PNG, 300, 150), 300},
        {"bmp", SaveWithDpi(folder, "page.bmp", CXIMAGE_FORMAT_BMP, 200, 200), 200},
        {"suffix in capitals", SaveWithDpi(folder, "PAGE.PNG", CXIMAGE_FORMAT_PNG, 400, 400), 400},
        {"suffix names another type", SaveWithDpi(folder, "misnamed.bmp", CXIMAGE_FORMAT_PNG, 300, 300), 300},
        {"tiff per inch", SaveTiff(folder, "scan.tif", RESUNIT_INCH, 400.0f, 400.0f), 400},
        {"tiff per centimetre", SaveTiff(folder, "scan.tiff", RESUNIT_CENTIMETER, 118.11f, 118.11f), 300},
        {"tiff without resolution", SaveTiff(folder, "bare.tif", 0, 0.0f, 0.0f), 96},
        {"jpeg", jpegPath, 600},
        {"missing file", folder.file("absent.png"), 96},
        {"empty path", QString(), 96},
        {"folder", folder.path(), 96},
        {"not an image", WriteBytes(folder, "text.png", "this is not a picture"), 96},
        {"cut-off png", WriteBytes(folder, "cut.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)), 96},
    };
    for (const DpiCase& c : cases)
        EXPECT_EQ(GetImageFileDpi(c.path), c.expected) << c.name;
}

} // namespace
