/*
 * Gives tests a white image to paint on and functions that measure what was painted. A Canvas
 * starts painting on its image when built; Finish ends that and returns the image for the counting
 * functions. If a check failed in the running test, the destructor saves the image under the
 * test's name.
 */
#include "kit/InkCanvas.h"

#include "kit/SourceTree.h"

#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

#include <iostream>

namespace kit {

Canvas::Canvas(int nWidth, int nHeight) : image(nWidth, nHeight, QImage::Format_RGB32)
{
    image.fill(Qt::white);
    dc.BeginPaint(&image, CMRect(0, 0, nWidth, nHeight));
}

Canvas::~Canvas()
{
    // Painting must end before the image is saved; Finish may have done so already.
    if (dc.isActive())
        dc.EndPaint();
    if (::testing::Test::HasFailure())
        std::cerr << "image saved to " << SaveTestImage(image).toStdString() << std::endl;
}

const QImage& Canvas::Finish()
{
    if (dc.isActive())
        dc.EndPaint();
    return image;
}

QString SaveTestImage(const QImage& image, const QString& suffix)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = info ? QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name())
                        : QStringLiteral("canvas");
    if (!suffix.isEmpty())
        name += QLatin1Char('-') + suffix;
    // Parameterised tests have slashes in their names, which would be taken for folders in the
    // path.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = OutputImagePath(name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

bool IsInk(QRgb pixel)
{
    // The mask drops the alpha byte, so only pure white is paper and the faintest grey counts as
    // ink.
    return (pixel & 0xFFFFFFu) != 0xFFFFFFu;
}

int InkCount(const QImage& image, QRect area)
{
    // A null area stands for the whole image; one wholly outside the image counts 0 after the
    // clipping.
    if (area.isNull())
        area = image.rect();
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}

int PixelsApart(const QImage& a, const QImage& b, int tolerance)
{
    // Images of different size count as apart in as many pixels as the larger one has.
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > tolerance ? 1 : 0;
    return n;
}

QRect InkBounds(const QImage& image)
{
    // Starts null, and uniting with a null rectangle gives the other one, so an image without ink
    // returns a null rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int ColourCount(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu) ? 1 : 0;
    return n;
}

} // namespace kit
