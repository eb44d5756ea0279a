#pragma once

#include "foundation/draw/CMDC.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <iostream>

namespace drawprobe {

// A white image with a drawing context painting on it at the default mapping (288 logical units to
// 72 pixels per inch). When the test has failed by the time the canvas goes, the image is saved next to
// the other test output so the failure can be looked at.
class Canvas
{
public:
    explicit Canvas(int nWidth = 200, int nHeight = 200) : image(nWidth, nHeight, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc.BeginPaint(&image, CMRect(0, 0, nWidth, nHeight));
    }
    ~Canvas()
    {
        if (dc.isActive())
            dc.EndPaint();
        if (::testing::Test::HasFailure()) {
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString folder = QDir::temp().filePath(QStringLiteral("cantivo-draw-tests"));
            QDir().mkpath(folder);
            QString name = info ? QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name())
                                : QStringLiteral("canvas");
            name.replace(QLatin1Char('/'), QLatin1Char('_'));
            const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
            image.save(path);
            std::cerr << "image saved to " << path.toStdString() << std::endl;
        }
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Ends painting so the pixels can be read.
    const QImage& Finish()
    {
        if (dc.isActive())
            dc.EndPaint();
        return image;
    }

    QImage image;
    CMDC dc;
};

inline bool IsInk(QRgb pixel)
{
    return (pixel & 0xFFFFFFu) != 0xFFFFFFu;
}

// The number of pixels that are not white, in the whole image or inside an area.
inline int InkCount(const QImage& image, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// The smallest rectangle holding every pixel that is not white; null when there is none.
inline QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The number of pixels of exactly this colour.
inline int ColourCount(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu) ? 1 : 0;
    return n;
}

} // namespace drawprobe
