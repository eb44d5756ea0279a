/*
 * Draws through a CMDC into a small in-memory canvas and checks which pixels received ink, or
 * checks the points, colours and boxes the calls return. Coordinates passed in are logical and
 * expectations are device pixels: at 100 percent zoom four units make one pixel, so logical 40 is
 * device 10. Finish ends the painting and hands back the image, so a test that still has to draw
 * reads canvas.image instead. No canvas is shared between tests.
 */
#include "kit/InkCanvas.h"

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMPen.h"

#include <gtest/gtest.h>

using kit::Canvas;
using kit::ColourCount;
using kit::InkBounds;
using kit::InkCount;

namespace {

// The right and bottom arguments are the last units inside the rectangle, hence ends such as 7, 79
// and 399. Mapping works on the corners: 79 / 4 = 19.75 becomes 20, not 19.
CMRect Inclusive(int l, int t, int r, int b)
{
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

// A one-pixel pen with flat ends and no antialiasing, so a line covers exactly its length.
void UseCrispPen(CMDC& dc)
{
    // Antialiasing would spread a line over partly covered neighbouring pixels, and the exact
    // bounds and counts could not hold.
    dc.SetAntialiasing(false);
    QPen pen(QColor(0, 0, 0), 4); // logical width 4 is one pixel
    // Qt pens have square caps by default, which would lengthen the line by half the pen width at
    // both ends.
    pen.setCapStyle(Qt::FlatCap);
    dc.SelectPen(&pen);
}

} // namespace

TEST(CMDCShapes, FillSolidRectOfEightUnitsIsThreePixelsSquare)
{
    Canvas canvas;
    // Corner 7 maps to 7 / 4 = 1.75, rounded to 2. Columns and rows 0 to 2 are filled, which is
    // three rather than the two that eight units suggest.
    canvas.dc.FillSolidRect(Inclusive(0, 0, 7, 7), gColorBlack);
    const QImage& image = canvas.Finish();
    EXPECT_EQ(InkCount(image), 9);
    EXPECT_EQ(InkBounds(image), QRect(0, 0, 3, 3));
}

TEST(CMDCShapes, AnInchOfLineIsSeventyTwoPixelsAtFullZoomAndTwiceThatAtDouble)
{
    for (const int nZoom : {100, 200}) {
        Canvas canvas(400, 100);
        canvas.dc.SetZoom(nZoom);
        UseCrispPen(canvas.dc);
        canvas.dc.MoveTo(40, 40);
        // 288 units at four to the pixel are 72 pixels, and 144 at zoom 200.
        canvas.dc.LineTo(40 + 288, 40);
        const QRect bounds = InkBounds(canvas.Finish());
        EXPECT_EQ(bounds.width(), 72 * nZoom / 100) << "zoom " << nZoom;
        // The thickness is only bounded loosely, because the length is the subject here.
        EXPECT_GE(bounds.height(), 1);
        EXPECT_LE(bounds.height(), 2);
    }
}

TEST(CMDCShapes, LineToOutsideTheUpdateAreaMovesTheCurrentPositionOnly)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    UseCrispPen(dc);
    // The area ends at 399, so the line from 500 to 700 lies wholly to the right of it.
    const CMRect update = Inclusive(0, 0, 399, 399);
    dc.SetUpdateRect(&update, nullptr);
    dc.MoveTo(500, 40);
    dc.LineTo(700, 40);
    // Read from the live image, because more drawing follows on the same painter.
    EXPECT_EQ(InkCount(canvas.image), 0);
    // The next line starts where the invisible one ended.
    dc.LineTo(0, 40);
    const QRect bounds = InkBounds(canvas.Finish());
    EXPECT_EQ(bounds.left(), 0);
    // 700 / 4 = 175, so the last inked column is 174. Had the current position stayed at 500, it
    // would be 124.
    EXPECT_EQ(bounds.right(), 174);
}

TEST(CMDCShapes, PolylineNeedsTwoPoints)
{
    Canvas canvas;
    UseCrispPen(canvas.dc);
    const CMPoint points[3] = {CMPoint(40, 40), CMPoint(400, 40), CMPoint(400, 400)};
    // A single point has no segment, so the image must stay blank.
    canvas.dc.Polyline(points, 1);
    EXPECT_EQ(InkCount(canvas.image), 0);
    canvas.dc.Polyline(points, 3);
    // The path runs through device (10, 10), (100, 10) and (100, 100). The vertical stroke adds
    // column 100 to the width, making 91, while its flat end stops after row 99, making 90 rows.
    EXPECT_EQ(InkBounds(canvas.Finish()), QRect(10, 10, 91, 90));
}

TEST(CMDCShapes, ThickLinesOnScreenAreWholePixelsThick)
{
    struct Case
    {
        int nThickness;
        int nRows;
    };
    // A quarter pixel is taken to none on screen and then to the one-pixel minimum.
    for (const Case& c : {Case{1, 1}, Case{8, 2}, Case{20, 5}}) {
        Canvas canvas;
        // Style -1 draws no outline, so the rows counted below come from the filled band alone.
        const CMPen noPen(-1, 1, gColorBlack);
        const CMBrush fill(gColorBlack, false);
        canvas.dc.SelectPen(&noPen);
        canvas.dc.SelectBrush(&fill);
        canvas.dc.DrawThickLine(40, 40, 400, 40, c.nThickness, 0);
        const QRect bounds = InkBounds(canvas.Finish());
        // 8 / 4 gives 2 rows and 20 / 4 gives 5, while 1 / 4 falls to zero and is raised to one
        // row.
        EXPECT_EQ(bounds.height(), c.nRows) << "thickness " << c.nThickness;
        EXPECT_EQ(bounds.top(), 10) << "the band grows toward positive y";
        EXPECT_EQ(bounds.width(), 90);
    }
}

TEST(CMDCShapes, DrawArrowIsALineUpToOneUnitAndABandBeyond)
{
    struct Case
    {
        int nThickness;
        int nMinRows;
        int nMaxRows;
    };
    // A thickness of -1 has to come out as the same thin line as 1, while 40 units make a band of
    // about 10 rows.
    for (const Case& c : {Case{1, 1, 2}, Case{-1, 1, 2}, Case{40, 10, 12}}) {
        Canvas canvas;
        // The line runs from x 40 to 400 at y 40.4. That is device 10.1, off the pixel grid, so
        // the row counts are ranges.
        canvas.dc.DrawArrow(40, 400, c.nThickness, gColorRed, 40.4, 40.4);
        const QImage& image = canvas.Finish();
        const QRect bounds = InkBounds(image);
        EXPECT_GE(bounds.height(), c.nMinRows) << "thickness " << c.nThickness;
        EXPECT_LE(bounds.height(), c.nMaxRows) << "thickness " << c.nThickness;
        // Column 50 lies well inside the run from 10 to 100. Red mixed with white keeps its red
        // channel at 255 whatever the coverage, while blue falls as coverage grows, so the blue
        // limit is what proves there is ink.
        const QRgb middle = image.pixel(50, bounds.top() + bounds.height() / 2);
        EXPECT_EQ(qRed(middle), 255);
        EXPECT_LT(qBlue(middle), 200);
    }
}

TEST(CMDCShapes, ClippedBandIsExtendedToAndCutAtTheClipRange)
{
    Canvas canvas;
    // The line spans x 100 to 300 but the clip range is 200 to 600. The band is therefore cut on
    // the left at 200 / 4 = 50 and lengthened on the right to 600 / 4 = 150.
    canvas.dc.DrawClippedBand(100, 100, 300, 100, 200, 600, 20, gColorBlack);
    // A clip left on the painter would also cut whatever is drawn next.
    EXPECT_FALSE(canvas.dc.hasClipping()) << "the clip is put back";
    const QImage& image = canvas.Finish();
    const QRect bounds = InkBounds(image);
    EXPECT_EQ(bounds.left(), 50);
    EXPECT_GE(bounds.right(), 149);
    EXPECT_LE(bounds.right(), 151);
}

TEST(CMDCShapes, DrawRectFrameOfWidthOneGrowsByAPixelAtRightAndBottom)
{
    Canvas one;
    one.dc.DrawRectFrame(Inclusive(40, 40, 79, 79), gColorBlack, 1);
    Canvas two;
    two.dc.DrawRectFrame(Inclusive(40, 40, 79, 79), gColorBlack, 2);
    const QRect boundsOne = InkBounds(one.Finish());
    EXPECT_EQ(boundsOne.topLeft(), QPoint(10, 10));
    // The mapped rectangle is (10, 10)-(20, 20); the painter receives it grown to 21, whose outline it
    // strokes along the far edge at 22.
    EXPECT_EQ(boundsOne.bottomRight(), QPoint(22, 22));
    EXPECT_EQ(InkCount(one.image, QRect(12, 12, 8, 8)), 0) << "a frame, not a fill";
    const QRect boundsTwo = InkBounds(two.Finish());
    // Qt strokes an 11-pixel rectangle from 10 to 21. Two pixels centred on those edges cover 9 to
    // 10 and 20 to 21, which makes 13 across.
    EXPECT_EQ(boundsTwo, QRect(9, 9, 13, 13)) << "the mapped rectangle itself, the pen centred on its edges";
}

TEST(CMDCShapes, EllipseAndPolygonFillOnlyWhenAsked)
{
    const CMPoint triangle[3] = {CMPoint(40, 40), CMPoint(400, 40), CMPoint(40, 400)};
    Canvas outline;
    Canvas filled;
    // Both canvases get the same calls and the same brush and differ in the fill flag alone, so a
    // difference in ink can only come from that flag.
    for (Canvas* canvas : {&outline, &filled}) {
        const CMBrush brush(gColorBlack, false);
        canvas->dc.SelectBrush(&brush);
        const int nFill = canvas == &filled ? 1 : 0;
        canvas->dc.FillPolygon(triangle, 3, nFill);
        canvas->dc.Ellipse(Inclusive(440, 440, 759, 759), nFill != 0);
        EXPECT_EQ(canvas->dc.brush(), brush) << "the painter's brush is put back";
    }
    const int nOutline = InkCount(outline.Finish());
    const int nFilled = InkCount(filled.Finish());
    // The filled triangle covers about 90 * 90 / 2 = 4050 pixels and the ellipse about 5000,
    // against outlines roughly 560 pixels long together. The factor of four leaves room for
    // antialiased edges.
    EXPECT_GT(nFilled, 4 * nOutline);
    // This block lies inside the triangle with device corners (10, 10), (100, 10) and (10, 100),
    // clear of its sides.
    EXPECT_GT(InkCount(filled.image, QRect(20, 20, 10, 10)), 90);
    EXPECT_EQ(InkCount(outline.image, QRect(20, 20, 10, 10)), 0);
    EXPECT_GT(InkCount(filled.image, QRect(145, 145, 10, 10)), 90) << "the ellipse's middle";
}

TEST(CMDCShapes, QuarterArcKindTwoIsTheUpperRightQuarter)
{
    Canvas canvas;
    // The rectangle maps to device 0 to 100 with its centre near (50, 50), so the upper right
    // quarter keeps to columns from about 50 and rows down to about 50. The two empty regions
    // below check exactly that.
    canvas.dc.DrawQuarterArc(Inclusive(0, 0, 399, 399), 2);
    const QImage& image = canvas.Finish();
    // A quarter circle of radius 50 is about 78 pixels long.
    EXPECT_GT(InkCount(image), 50);
    EXPECT_EQ(InkCount(image, QRect(0, 0, 49, 200)), 0);
    EXPECT_EQ(InkCount(image, QRect(0, 52, 200, 150)), 0);
}

TEST(CMDCShapes, HandleMarks)
{
    Canvas outline;
    const CMPoint pt(100, 100); // device (25, 25)
    // The 4 is the mark's size, not a number of points: pt is a single point, the mark's centre.
    // The size is in device pixels and the mark comes out one larger, 5 by 5 around (25, 25),
    // whose outline is 16 pixels.
    outline.dc.Polygon(&pt, 4, gColorRed, 0);
    EXPECT_TRUE(outline.dc.IsAntialiasing()) << "switched off only while the mark draws";
    const QImage& outlineImage = outline.Finish();
    EXPECT_EQ(InkBounds(outlineImage), QRect(23, 23, 5, 5));
    EXPECT_EQ(ColourCount(outlineImage, qRgb(255, 0, 0)), 16);

    Canvas filled;
    filled.dc.Polygon(&pt, 6, gColorRed, 1);
    const QImage& filledImage = filled.Finish();
    EXPECT_EQ(InkBounds(filledImage), QRect(22, 22, 7, 7));
    EXPECT_EQ(filledImage.pixel(25, 25), qRgb(255, 0, 0));

    // A mark leaves the pen and brush as it found them: a path drawn next is neither filled in the mark's
    // colour nor outlined in it.
    for (int kind : {0, 1}) {
        Canvas after;
        // A hollow brush and a black pen both differ from the red mark, so a leftover of either is
        // noticed for the outlined and the filled kind.
        const QBrush hollow(Qt::NoBrush);
        after.dc.SelectBrush(&hollow);
        const QPen black(QColor(0, 0, 0), 4);
        after.dc.SelectPen(&black);
        after.dc.Polygon(&pt, 4, gColorRed, kind);
        EXPECT_EQ(after.dc.brush().style(), Qt::NoBrush) << kind;
        EXPECT_EQ(after.dc.pen().color(), QColor(0, 0, 0)) << kind;
    }

    Canvas corners;
    corners.dc.DrawRectMarks(Inclusive(100, 100, 499, 299), 4, gColorRed, 0);
    const QImage& cornerImage = corners.Finish();
    EXPECT_EQ(ColourCount(cornerImage, qRgb(255, 0, 0)), 4 * 16);
    // The corners map to (25, 25) and (125, 75). Marks reaching 2 pixels beyond them span 23 to
    // 127 and 23 to 77, hence 105 by 55.
    EXPECT_EQ(InkBounds(cornerImage), QRect(23, 23, 105, 55));
}

TEST(CMDCShapes, BezierCurveIsTwoQuarterEllipsesJoinedAtThePeak)
{
    // The DC has no canvas because this call only computes points into the array.
    CMDC dc;
    CMPoint out[7];
    dc.DrawBezierCurve(CMPoint(0, 100), CMPoint(100, 0), CMPoint(200, 100), out);
    // The upper-left quarter of (0, 0)-(200, 200) from A to B, then its upper-right quarter to C; the
    // inner control points sit 0.5625 of the half side from the ends.
    const CMPoint expected[7] = {CMPoint(0, 100), CMPoint(0, 43),   CMPoint(43, 0),   CMPoint(100, 0),
                                 CMPoint(157, 0), CMPoint(200, 43), CMPoint(200, 100)};
    // With a half side of 100 the offset is 56.25, which shows up as 57 on both sides of the peak:
    // 100 - 57 = 43 and 100 + 57 = 157. The arch therefore stays symmetric.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(out[i], expected[i]) << "point " << i;

    // Ends closer than two units to the peak give straight pieces.
    dc.DrawBezierCurve(CMPoint(99, 100), CMPoint(100, 0), CMPoint(101, 100), out);
    // A control point that coincides with its end makes the Bezier piece a straight line.
    EXPECT_EQ(out[0], CMPoint(99, 100));
    EXPECT_EQ(out[1], CMPoint(99, 100));
    EXPECT_EQ(out[2], CMPoint(100, 0));
    EXPECT_EQ(out[3], CMPoint(100, 0));
    EXPECT_EQ(out[4], CMPoint(100, 0));
    EXPECT_EQ(out[5], CMPoint(101, 100));
    EXPECT_EQ(out[6], CMPoint(101, 100));

    // A null output array must be accepted; the test passes here by not crashing.
    dc.DrawBezierCurve(CMPoint(0, 0), CMPoint(1, 1), CMPoint(2, 2), nullptr);
}

TEST(CMDCShapes, DrawCurveStrokesTheArchAndReportsItsBox)
{
    Canvas canvas;
    CMPoint points[7];
    canvas.dc.DrawBezierCurve(CMPoint(0, 400), CMPoint(400, 0), CMPoint(800, 400), points);
    const CMRect box = canvas.dc.DrawCurve(points, 7, 0);
    // The box is reported in logical units, unlike the ink bounds below, which are a quarter of
    // it.
    EXPECT_EQ(box, Inclusive(0, 0, 800, 400));
    const QImage& image = canvas.Finish();
    const QRect bounds = InkBounds(image);
    EXPECT_LE(std::abs(bounds.left() - 0), 1);
    EXPECT_LE(std::abs(bounds.right() - 200), 1);
    EXPECT_LE(std::abs(bounds.top() - 0), 1);
    EXPECT_LE(std::abs(bounds.bottom() - 100), 1);
    // An open arch: nothing under its top, and at 45 degrees it passes near the ellipse.
    EXPECT_EQ(InkCount(image, QRect(60, 40, 80, 50)), 0);
    // The ellipse has its centre at (100, 100) and radius 100, so at 45 degrees it passes 100 -
    // 70.7 = 29.3 in both directions, inside this block of 24 to 31.
    EXPECT_GT(InkCount(image, QRect(24, 24, 8, 8)), 0);

    const CMRect update = Inclusive(2000, 2000, 2100, 2100);
    canvas.dc.SetUpdateRect(&update, nullptr);
    // The curve ends at (800, 400), far from the update area, so a null box is returned instead of
    // the curve's extent.
    EXPECT_TRUE(canvas.dc.DrawCurve(points, 7, 0).IsRectNull());
}

TEST(CMDCShapes, BlendColourLightensLinesThinnerThanNineTenthsOfAPixel)
{
    struct Case
    {
        int nWidth;
        CMColorRef color;
        CMColorRef expected;
    };
    // Width 0 moves black 0.9 of the way to white: 0.9 * 255 = 229.5, cut to 229. Width 2 is half
    // a pixel, leaving 0.9 - 0.5 = 0.4, so 100 becomes 100 + 0.4 * 155 = 162. At width 4 the
    // colour is kept, except that black comes back as (1, 0, 0).
    const Case cases[] = {
        {0, gColorBlack, CMColorRef(229, 229, 229)},
        {4, gColorBlack, CMColorRef(1, 0, 0)},
        {4, CMColorRef(10, 20, 30), CMColorRef(10, 20, 30)},
        {2, CMColorRef(0, 100, 255), CMColorRef(101, 162, 255)}, // 0.4 * 255 in floats is just below 102
    };
    CMDC dc;
    for (const Case& c : cases) {
        const CMColorRef result = dc.GetBlendColor(c.nWidth, c.color);
        EXPECT_EQ(result, c.expected) << "width " << c.nWidth << ": " << result.red() << ", "
                                      << result.green() << ", " << result.blue();
    }
}

TEST(CMDCHitTest, AThinLineHitsWithinTheWidenedPenAndMissesTenPixelsAway)
{
    struct Case
    {
        int nDevicePixelsAway;
        bool bHit;
    };
    // The 4-pixel pen reaches 2 pixels to each side of the line; pixel (0, 0) spans 0 to 1.
    for (const Case& c :
         {Case{0, true}, Case{1, true}, Case{2, true}, Case{-1, true}, Case{10, false}, Case{-10, false}}) {
        // The tested point (400, 400) is moved to device (0, 0); the line runs horizontally past it.
        Canvas canvas(20, 20);
        CMDC& dc = canvas.dc;
        // The origin is added to coordinates, so 400 - 400 = 0 and a small canvas is enough to
        // probe the point.
        dc.SetWindowOrg(-400, -400);
        dc.SetHitDraw(true);
        const CMPen thin(0, 1, gColorBlack);
        dc.SelectPen(&thin);
        const int y = 400 + 4 * c.nDevicePixelsAway;
        dc.MoveTo(300, y);
        dc.LineTo(500, y);
        dc.SetHitDraw(false);
        EXPECT_EQ(dc.IsPixelSet(0, 0), c.bHit) << c.nDevicePixelsAway << " pixels away";
    }

    // Without hit-draw the same line two pixels away does not reach the point.
    Canvas canvas(20, 20);
    canvas.dc.SetWindowOrg(-400, -400);
    const CMPen thin(0, 1, gColorBlack);
    canvas.dc.SelectPen(&thin);
    canvas.dc.MoveTo(300, 408);
    canvas.dc.LineTo(500, 408);
    EXPECT_FALSE(canvas.dc.IsPixelSet(0, 0));
}

TEST(CMDCShapes, DefaultPenDrawsNothing)
{
    Canvas canvas;
    const CMPen none;
    canvas.dc.SelectPen(&none);
    canvas.dc.MoveTo(0, 40);
    canvas.dc.LineTo(400, 40);
    EXPECT_EQ(InkCount(canvas.Finish()), 0);
}

TEST(CMDCShapes, ColouredAndDottedLinesPutThePenBack)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    const QPen before = dc.pen();
    dc.DrawHLine(40, 400, 200, 8, gColorRed); // 2 pixels wide at device y 50
    EXPECT_EQ(dc.pen(), before);
    dc.DrawVLine(600, 40, 400, 8, gColorBlue);
    EXPECT_EQ(dc.pen(), before);
    // Dotted lines are scaled without the origins.
    dc.SetWindowOrg(1000, 1000);
    // At y 600 / 4 = 150 the dots fall inside the image. With the origin of 1000 added they would
    // land at 400, outside the region checked below.
    dc.DrawDottedHLine(40, 400, 600, 1);
    EXPECT_EQ(dc.pen(), before);
    const QImage& image = canvas.Finish();
    EXPECT_GE(ColourCount(image, qRgb(255, 0, 0)), 2 * 90);
    // The strips above and below the red line stop at column 120 to stay clear of the blue line at
    // 150.
    EXPECT_EQ(InkCount(image, QRect(0, 40, 120, 8)), 0);
    EXPECT_EQ(InkCount(image, QRect(0, 52, 120, 8)), 0);
    EXPECT_GE(ColourCount(image, qRgb(0, 0, 255)), 2 * 90);
    // The blue line ends at row 100, so ink in this strip comes from the dots. A solid line would
    // cover 90 columns, more than the limit of 80.
    const int nDotted = InkCount(image, QRect(0, 148, 200, 5));
    EXPECT_GT(nDotted, 20);
    EXPECT_LT(nDotted, 80) << "gaps between the dots";
}

TEST(CMDCShapes, DashedThickLineEndsWithAShortDash)
{
    Canvas canvas;
    const CMPen noPen(-1, 1, gColorBlack);
    const CMBrush fill(gColorBlack, false);
    canvas.dc.SelectPen(&noPen);
    canvas.dc.SelectBrush(&fill);
    // The larger x comes first, yet the dashes are laid from the left end at 40. A dash of 80
    // units is 20 pixels and a gap of 40 is 10, so a new dash starts at intervals of 30 pixels.
    canvas.dc.DrawDashedThickLine(440, 40, 200, 80, 40, 8);
    const QImage& image = canvas.Finish();
    // Dashes 10..30, 40..60, 70..90 and the short last one 100..110 (device x).
    QVector<int> starts;
    bool bInDash = false;
    for (int x = 0; x < 200; ++x) {
        const bool bInk = kit::IsInk(image.pixel(x, 50));
        // Only a change from blank to ink counts, so a dash is recorded once, at its left edge.
        if (bInk && !bInDash)
            starts.append(x);
        bInDash = bInk;
    }
    EXPECT_EQ(starts, (QVector<int>{10, 40, 70, 100}));
    EXPECT_EQ(InkBounds(image).right(), 109);
}

TEST(CMDCShapes, BandLineToFillsAHittableBandForPatternedPens)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    dc.SetHitDraw(true);
    // A dense pattern leaves holes when painted as it is, which would make a hit depend on the
    // exact pixel. The solid columns checked below show that the pattern is not used for the band.
    dc.setPen(QPen(QBrush(QColor(0, 0, 0), Qt::Dense4Pattern), 0));
    dc.MoveTo(400, 40);
    dc.BandLineTo(400, 400);
    const QImage& image = canvas.Finish();
    // A vertical line gets a band 4 pixels across, filled solid in the pen's colour.
    for (int x = 97; x <= 100; ++x)
        EXPECT_EQ(image.pixel(x, 50), qRgb(0, 0, 0)) << "column " << x;
    EXPECT_EQ(InkCount(image, QRect(0, 0, 95, 200)), 0);
}
