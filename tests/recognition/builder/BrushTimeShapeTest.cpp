#include "recognition/builder/BrushTimeShape.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

namespace {

constexpr int kSpace = 22; // pixels of a staff space on a page read at 300 dpi

// A C two spaces tall (rows 60 to 104) open to the right, drawn at a brush's weight, and a stroke down
// through it from row strokeTop to row strokeBottom (none when they are equal), strokeWidth pixels wide.
QImage Sign(int strokeTop, int strokeBottom, int strokeWidth = 5)
{
    QImage image(120, 170, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(QRect(40, 63, 32, 38), 45 * 16, 270 * 16);
    if (strokeBottom > strokeTop)
        painter.fillRect(QRect(54, strokeTop, strokeWidth, strokeBottom - strokeTop + 1), Qt::black);
    return image;
}

// The C's rows of a cut sign are found where a stroke runs out of the C above and below, and a C whose
// stroke runs out on one side only (as a flat's stem does), too little, or none, or a stroke as broad as
// the sign, is no cut sign.
TEST(BrushTimeShape, ACutSignsCIsTheRowsItsStrokeRunsOutOf)
{
    struct Case
    {
        const char* pszName;
        int strokeTop, strokeBottom, strokeWidth;
        bool bCut;
    };
    const Case cases[] = {
        {"stroke out a space each way", 60 - kSpace, 104 + kSpace, 5, true},
        {"stroke out more above than below", 60 - 2 * kSpace, 104 + kSpace / 2, 5, true},
        {"stem above only", 60 - kSpace, 96, 5, false},
        {"stem below only", 66, 104 + kSpace, 5, false},
        {"stroke out two pixels", 58, 106, 5, false},
        {"no stroke", 0, 0, 5, false},
        {"bar as broad as the C", 60 - kSpace, 104 + kSpace, 30, false},
    };
    for (const Case& c : cases) {
        const QImage image = Sign(c.strokeTop, c.strokeBottom, c.strokeWidth);
        const auto ink = [&](int x, int y) { return image.constScanLine(y)[x] < 128; };
        int top = -1, bottom = -1;
        EXPECT_EQ(brushtime::CutRows(image.width(), image.height(), ink, &top, &bottom), c.bCut) << c.pszName;
        if (!c.bCut)
            continue;
        // The C's own rows: its outline from row 60 to 104, give or take the pen's rounding.
        EXPECT_NEAR(top, 60, 2) << c.pszName;
        EXPECT_NEAR(bottom, 104, 2) << c.pszName;
        brushmark::Shape cut, whole;
        ASSERT_TRUE(brushtime::CutShapeOf(image.width(), image.height(), ink, &cut)) << c.pszName;
        ASSERT_TRUE(brushmark::ShapeOf(image.width(), image.height(), ink, &whole, false)) << c.pszName;
        // Measured in the C's rows, the sign is about as broad as it is tall, not a tall stroke.
        EXPECT_GT(cut.fLogAspect, whole.fLogAspect + 0.5) << c.pszName;
    }
}

// The common templates are measured against the whole ink and the cut ones against the cut shape; ink with
// no cut shape can only be read as common time, and a reading lies clear only by the margin.
TEST(BrushTimeShape, EachSignIsMeasuredByItsOwnShape)
{
    // A cut sign's whole ink (its long stroke) is unlike a plain C; within its C's rows it is a cut template.
    brushmark::Shape commonC, cutC, whole, other;
    commonC.cells[0] = 255;
    cutC.cells[1] = 255;
    whole.cells[3] = 255;
    other.cells[2] = 255;
    const brushmark::Shape templates[] = {commonC, cutC};
    const auto kindOf = [](int i) { return i; };
    const auto shapeOf = [&](int i) { return templates[i]; };
    const brushtime::Reading asCut = brushtime::Nearest(whole, &cutC, 2, kindOf, shapeOf);
    EXPECT_EQ(asCut.nKind, 1);
    EXPECT_DOUBLE_EQ(asCut.dDistance, 0.0);
    EXPECT_TRUE(asCut.bClear);
    // The same whole ink with no stroke running out of it is measured against the common C alone.
    const brushtime::Reading noCut = brushtime::Nearest(whole, nullptr, 2, kindOf, shapeOf);
    EXPECT_EQ(noCut.nKind, 0);
    EXPECT_DOUBLE_EQ(noCut.dDistance, brushmark::Distance(whole, commonC));
    EXPECT_TRUE(noCut.bClear);
    // Both shapes as far from their templates: neither sign is clear of the other.
    const brushtime::Reading both = brushtime::Nearest(other, &other, 2, kindOf, shapeOf);
    EXPECT_FALSE(both.bClear);
}

} // namespace
