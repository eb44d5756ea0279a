// The common-time and alla-breve buttons show the music font's sign whole, in the colour of their label.
#include "dialogs/symbols/TimeSignKinds.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The box of the pixels with any cover, and whether every such pixel has the given colour.
struct Ink
{
    QRect bounds;
    bool allOfColour = true;
};

Ink InkOf(const QImage& image, const QColor& colour)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ink.bounds |= QRect(x, y, 1, 1);
            // Antialiased edges vary in cover only, not in colour (bar the rounding of premultiplied pixels).
            const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
            if (pixel.alpha() > 128 && !(near(pixel.red(), colour.red()) && near(pixel.green(), colour.green()) &&
                                         near(pixel.blue(), colour.blue())))
                ink.allOfColour = false;
        }
    }
    return ink;
}

TEST(TimeSignKindsTest, TheSignIsWholeCentredAndInTheLabelsColour)
{
    // White labels on the dark theme, grey when off; the sizes the new-score page and the meter dialog use.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    for (int kind : {timesignkinds::kKindCommon, timesignkinds::kKindCut}) {
        for (const QSize& size : {QSize(24, 24), QSize(26, 34), QSize(26, 42)}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " size " << size.width() << "x" << size.height());
            const QIcon icon = timesignkinds::SymbolIcon(kind, size, palette);
            const QImage normal = icon.pixmap(size, QIcon::Normal).toImage();
            const Ink ink = InkOf(normal, Qt::white);
            ASSERT_FALSE(ink.bounds.isEmpty());
            EXPECT_TRUE(ink.allOfColour);
            // Nothing touches an edge, where a cropped sign would be cut off.
            EXPECT_TRUE(QRect(QPoint(1, 1), size - QSize(2, 2)).contains(ink.bounds))
                << ink.bounds.x() << "," << ink.bounds.y() << " " << ink.bounds.width() << "x"
                << ink.bounds.height();
            // The sign fills the icon one way and sits in its middle the other.
            EXPECT_TRUE(ink.bounds.height() >= size.height() - 4 || ink.bounds.width() >= size.width() - 4);
            EXPECT_LE(std::abs(ink.bounds.center().x() - (size.width() - 1) / 2), 1);
            EXPECT_LE(std::abs(ink.bounds.center().y() - (size.height() - 1) / 2), 1);
            EXPECT_TRUE(InkOf(icon.pixmap(size, QIcon::Disabled).toImage(), QColor(120, 120, 120)).allOfColour);
        }
    }
}

} // namespace
