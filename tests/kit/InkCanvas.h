#pragma once

#include "foundation/draw/CMDC.h"

#include <QImage>
#include <QRect>

namespace kit {

// A white image with a drawing context painting on it at the default mapping (288 logical units to 72 pixels
// per inch, so 4 units to a pixel). When the test has failed by the time the canvas goes, the image is saved
// to the images folder of the build's test output, named after the test, so the failure can be looked at.
class Canvas
{
public:
    explicit Canvas(int nWidth = 200, int nHeight = 200);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Ends painting so the pixels can be read.
    const QImage& Finish();
    CMDC* DC() { return &dc; }

    QImage image;
    CMDC dc;
};

// Saves an image under the test output folder as <test suite>.<test name>[-suffix].png and returns the path.
QString SaveTestImage(const QImage& image, const QString& suffix = QString());

bool IsInk(QRgb pixel);

// The number of pixels that are not white, in the whole image or inside an area.
int InkCount(const QImage& image, QRect area = QRect());

// The smallest rectangle holding every pixel that is not white; null when there is none.
QRect InkBounds(const QImage& image);

// The number of pixels of exactly this colour.
int ColourCount(const QImage& image, QRgb colour);

// The number of pixels whose grey differs by more than tolerance between two images of one size (every pixel
// when the sizes differ). The same drawing made twice may anti-alias a glyph's edge a few grey levels apart,
// depending on what the font engine has cached.
int PixelsApart(const QImage& a, const QImage& b, int tolerance);

} // namespace kit
