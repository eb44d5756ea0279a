#include "recognition/builder/BrushMarkShape.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QVector>

#include <gtest/gtest.h>

namespace {

// Whether the ink of rectangles painted on a 60 x 60 picture stands on a stroke under its letters.
bool Underlined(const QVector<QRectF>& rects)
{
    QImage image(60, 60, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        for (const QRectF& rect : rects)
            painter.fillRect(rect, Qt::black);
    }
    brushmark::Shape shape;
    EXPECT_TRUE(brushmark::ShapeOf(
        60, 60, [&](int x, int y) { return image.constScanLine(y)[x] < 128; }, &shape));
    return shape.bUnderlined;
}

// A heavy foot under only the f of "mf" counts as a stroke under the mark; the thin bottom bar of a printed z
// beside a letter, which spans as little of the ink, does not; a thin underline as wide as the mark does.
TEST(BrushMarkShape, AHeavyFootUnderPartOfAMarkIsAStrokeUnderItAndAThinShortBarIsNot)
{
    struct Case
    {
        const char* name;
        QVector<QRectF> rects;
        bool bUnderlined;
    };
    const Case cases[] = {
        {"m beside an f on a heavy foot under half the mark",
         {{2, 20, 5, 26}, {10, 20, 5, 26}, {18, 20, 5, 26}, {2, 20, 21, 5}, {30, 2, 4, 44}, {24, 28, 18, 6},
          {24, 46, 20, 10}},
         true},
        {"a printed z and u, the z's bottom bar thin",
         {{2, 30, 18, 2}, {10, 30, 3, 16}, {2, 44, 18, 2}, {24, 30, 3, 16}, {36, 30, 3, 16}, {24, 44, 15, 2}},
         false},
        {"a thin underline as wide as the mark",
         {{4, 10, 4, 30}, {20, 10, 4, 30}, {36, 10, 4, 30}, {2, 44, 42, 3}},
         true},
        {"letters with no stroke under them", {{4, 10, 4, 36}, {20, 10, 4, 36}, {36, 10, 4, 36}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Underlined(c.rects), c.bUnderlined) << c.name;
}

} // namespace
