/*
 * Checks how a CMDC maps logical units to device pixels and how pens, fonts, culling, clipping and
 * saved state build on that mapping. At 100 % four logical units make one pixel, so many expected
 * numbers are a quarter of the input, rounded on screen and cut off or kept as fractions in the
 * printing and pen cases. The drawing tests paint through kit::Canvas, call Finish() and then
 * count or bound the ink in the image it returns. Rectangles include their far edges, so logical
 * 0..39 becomes device 0..10, which is 11 pixels.
 */
#include "kit/InkCanvas.h"

#include "foundation/containers/CMRectArray.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"

#include <QFontMetrics>
#include <QPixmap>
#include <gtest/gtest.h>

using kit::Canvas;
using kit::InkBounds;
using kit::InkCount;

namespace {

// r and b are the last coordinates inside, not one past them: Inclusive(0, 0, 7, 7) is 8 units
// wide.
CMRect Inclusive(int l, int t, int r, int b)
{
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

} // namespace

TEST(CMDCMapping, LengthsRoundHalvesAwayFromZero)
{
    struct Case
    {
        int nZoom;
        int nLogical;
        int nDevice;
    };
    // Device length is logical * zoom / 400. 6 at 100 % gives 1.5 and becomes 2, and -6 becomes
    // -2, so mirrored lengths stay equal in size. 4 at 150 % is also 1.5 and gives 2.
    const Case cases[] = {{100, 288, 72}, {100, 6, 2}, {100, -6, -2},  {100, 1, 0},
                          {100, 2, 1},    {150, 4, 2}, {200, 288, 144}};
    for (const Case& c : cases) {
        CMDC dc;
        dc.SetZoom(c.nZoom);
        EXPECT_EQ(dc.LPtoDP(c.nLogical), c.nDevice) << "zoom " << c.nZoom << ", logical " << c.nLogical;
    }
    CMDC dc;
    EXPECT_EQ(dc.DPtoLP(1), 4);
    EXPECT_EQ(dc.DPtoLP(-3), -12);
    // The double form keeps the fraction that LPtoDP would round up to 1.
    EXPECT_DOUBLE_EQ(dc.LPtoDPD(3), 0.75);
    // One point is 4 logical units, hence one pixel at 100 % and two at 200 %.
    EXPECT_EQ(dc.PointsToLogical(10), 40);
    dc.SetZoom(200);
    EXPECT_EQ(dc.PointsToDevice(10), 20);
}

TEST(CMDCMapping, PointsAddWindowOriginBeforeAndViewportOriginAfterScaling)
{
    CMDC dc;
    dc.SetWindowOrg(10, 0);
    dc.SetViewportOrg(5, 0);
    // (2 + 10) / 4 + 5 = 8. The inverse is (8 - 5) * 4 - 10 = 2; undoing the origins in the other
    // order would not return to the start.
    EXPECT_EQ(dc.LPtoDP(CMPoint(2, 0)), CMPoint(8, 0));
    // The inverse takes the viewport origin off first and the window origin last.
    EXPECT_EQ(dc.DPtoLP(CMPoint(8, 0)), CMPoint(2, 0));
    // Setting an origin returns the one it replaces, so a caller can put it back later.
    EXPECT_EQ(dc.SetWindowOrg(CMPoint(0, 0)), CMPoint(10, 0));
}

TEST(CMDCMapping, PrintingTruncatesTheExactProductWhileTheScreenRounds)
{
    CMDC screen;
    CMDC printer;
    printer.SetPrintingState(true);
    // 7 / 4 = 1.75: the screen rounds it to 2, the printer cuts it to 1.
    EXPECT_EQ(screen.LPtoDPF(CMPoint(7, 7)), CMPoint(2, 2));
    EXPECT_EQ(printer.LPtoDPF(CMPoint(7, 7)), CMPoint(1, 1));
    // Even as a float the screen result is a whole pixel, while the printer keeps the exact 1.75.
    EXPECT_FLOAT_EQ(screen.LPtoDPF(7.0f), 2.0f);
    EXPECT_FLOAT_EQ(printer.LPtoDPF(7.0f), 1.75f);

    // Printing maps a rectangle by its corner and its size: 8 units wide are 2 pixels.
    const CMRect rect = printer.LPtoDPF(Inclusive(0, 0, 7, 7));
    EXPECT_EQ(rect, Inclusive(0, 0, 1, 1));
    // The screen maps each edge by itself, so 7 rounds to 2 and the rectangle covers three pixels,
    // 0..2, where the printer covers two.
    EXPECT_EQ(screen.LPtoDPF(Inclusive(0, 0, 7, 7)), Inclusive(0, 0, 2, 2));
}

TEST(CMDCMapping, PenWidthsAreAtLeastAQuarterPixelAndWiderForHitTesting)
{
    struct Case
    {
        int nLogical;
        bool bHit;
        float fDevice;
    };
    // The width is nLogical / 4 but no less than 0.25, and hit drawing then adds 4 pixels: 0 gives
    // 0.25 and 4.25, 4 gives 1 and 5.
    const Case cases[] = {{0, false, 0.25f}, {0, true, 4.25f},  {4, false, 1.0f},
                          {3, false, 0.75f}, {1, false, 0.25f}, {4, true, 5.0f}};
    for (const Case& c : cases) {
        CMDC dc;
        dc.SetHitDraw(c.bHit);
        EXPECT_FLOAT_EQ(dc.GetPenWidthF(c.nLogical), c.fDevice) << c.nLogical << (c.bHit ? " hit" : "");
    }
}

TEST(CMDCMapping, MapPointsShrinksInsteadOfCollapsing)
{
    CMDC dc;
    CMPoint points[2] = {CMPoint(40, 80), CMPoint(99, 0)};
    // The target is half as wide, a ratio that whole-number division would turn into 0, sending
    // both points to the origin. Multiplying first keeps them apart: 99 * 50 / 100 = 49.5, cut to
    // 49.
    dc.MapPoints(points, 2, Inclusive(0, 0, 99, 99), Inclusive(0, 0, 49, 49));
    EXPECT_EQ(points[0], CMPoint(20, 40));
    EXPECT_EQ(points[1], CMPoint(49, 0));

    CMPoint grown(10, 10);
    // x grows from 100 to 250 units and moves to the target's left edge: 10 * 250 / 100 + 100 =
    // 125. y has equal extents and stays 10.
    dc.MapPoints(&grown, 1, Inclusive(0, 0, 99, 99), Inclusive(100, 0, 349, 99));
    EXPECT_EQ(grown, CMPoint(125, 10));
    // A null array must be tolerated even with a count above zero; the test passes by not
    // crashing.
    dc.MapPoints(nullptr, 3, Inclusive(0, 0, 9, 9), Inclusive(0, 0, 4, 4));
}

TEST(CMDCPass, BeginPaintSetsAlignmentAndAntialiasing)
{
    Canvas canvas;
    EXPECT_EQ(canvas.dc.GetTextAlign(), 65);
    EXPECT_TRUE(canvas.dc.IsAntialiasing());
    EXPECT_FALSE(canvas.dc.HasOwnImage());
    EXPECT_EQ(canvas.dc.GetGCRect(), CMRect(0, 0, 200, 200));
    EXPECT_EQ(canvas.dc.GetDeviceRect(), Inclusive(0, 0, 199, 199));

    // While printing the antialiasing switch is ignored.
    canvas.dc.SetPrintingState(true);
    // Both calls return true although only the second takes effect, so the result does not tell
    // whether the switch was obeyed; IsAntialiasing() does.
    EXPECT_TRUE(canvas.dc.SetAntialiasing(false));
    EXPECT_TRUE(canvas.dc.IsAntialiasing());
    canvas.dc.SetPrintingState(false);
    EXPECT_TRUE(canvas.dc.SetAntialiasing(false));
    EXPECT_FALSE(canvas.dc.IsAntialiasing());
}

TEST(CMDCPass, AContextWithoutDeviceMeasuresButShowsNothing)
{
    CMDC dc;
    // With no device to paint on, the context makes an image of its own, which gives text
    // measuring something to work with.
    ASSERT_TRUE(dc.BeginPaint(nullptr, CMRect()));
    EXPECT_TRUE(dc.HasOwnImage());
    // Even a huge rectangle counts as invisible here, so callers that cull skip their drawing. The
    // printing state lifts this, as the check further down shows.
    EXPECT_FALSE(dc.RectVisible(Inclusive(-100000, -100000, 100000, 100000)));
    EXPECT_GT(dc.GetTextWidth(CMString("Hello")), 0);
    dc.SetPrintingState(true);
    EXPECT_TRUE(dc.RectVisible(Inclusive(5, 5, 6, 6)));
    EXPECT_TRUE(dc.EndPaint());
    EXPECT_EQ(dc.GetDevice(), nullptr);
}

TEST(CMDCPass, CullingAgainstUpdateRectangles)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    EXPECT_TRUE(dc.RectVisible(Inclusive(5000, 5000, 5010, 5010))) << "no update rectangles: all visible";

    const CMRect second = Inclusive(400, 400, 799, 799);
    // A null argument leaves that rectangle empty. The empty one must not count as "everything
    // visible" while the other is set, or the culling below would fail.
    dc.SetUpdateRect(nullptr, &second);
    // Partial overlap is enough: only 700..799 lies inside the update rectangle.
    EXPECT_TRUE(dc.RectVisible(Inclusive(700, 700, 900, 900)));
    EXPECT_FALSE(dc.RectVisible(Inclusive(0, 0, 100, 100)));
    EXPECT_TRUE(dc.GetUpdateRect1().IsRectEmpty());
    EXPECT_EQ(dc.GetUpdateRect2(), second);
}

TEST(CMDCPass, UpdateRectanglesKeepTheDeviceFormOfTheMappingTheyWereStoredWith)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    const CMRect update = Inclusive(0, 0, 399, 399); // device 0..100 at 100 %
    dc.SetUpdateRect(&update, nullptr);
    dc.SetZoom(50);
    // At 50 % this lies at device 75..88: inside the stored device form, outside a recomputed one (0..50).
    EXPECT_TRUE(dc.RectVisible(Inclusive(600, 600, 700, 700)));
    // Storing the rectangle again at 50 % maps 399 to device 50, which leaves 75..88 outside. Code
    // that changes the zoom has to set the update rectangles again if they are to follow it.
    dc.SetUpdateRect(&update, nullptr);
    EXPECT_FALSE(dc.RectVisible(Inclusive(600, 600, 700, 700)));
}

TEST(CMDCSelect, SelectPenScalesACopyAndNeverTheCallersPen)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    const CMPen memberPen(0, 8, gColorBlack); // 2 device pixels
    const CMPen otherPen(0, 4, gColorRed);

    dc.SelectPen(&memberPen);
    EXPECT_EQ(dc.pen().width(), 2);
    dc.SelectPen(&otherPen);
    EXPECT_EQ(dc.pen().width(), 1);
    // Selected again, the member pen is scaled from its logical width once more, not from a scaled width.
    dc.SelectPen(&memberPen);
    EXPECT_EQ(dc.pen().width(), 2);
    EXPECT_EQ(memberPen.GetWidth(), 8);

    CMPen thin(0, 3, gColorBlack);
    // The selected pen cuts 0.75 to 0, unlike GetPenWidthF, which keeps the fraction.
    dc.SelectPen(&thin);
    EXPECT_EQ(dc.pen().width(), 0) << "0.75 pixels truncate to the thinnest pen";
    EXPECT_EQ(thin.GetWidth(), 3);
}

TEST(CMDCSelect, SelectPenReturnsTheSlotAndComparesTheScaledPen)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    const QPen devicePen(QColor(0, 0, 255), 4);
    // setPen takes device pixels as they are, while SelectPen reads a width as logical units.
    // Comparing before scaling would find the two pens equal and leave the width at 4.
    dc.setPen(devicePen);
    // Equal to the current device pen, but a logical width of 4: it is one pixel once scaled.
    QPen* pSlot = dc.SelectPen(&devicePen);
    EXPECT_EQ(*pSlot, devicePen);
    EXPECT_EQ(dc.pen().width(), 1);

    const CMPen red(0, 4, gColorRed);
    // The slot holds the pen that was current before the call, here the blue one, and the next
    // SelectPen overwrites it. Copy the pen if it is needed for longer.
    pSlot = dc.SelectPen(&red);
    EXPECT_EQ(pSlot->color(), QColor(0, 0, 255));
    EXPECT_EQ(dc.pen().color(), QColor(255, 0, 0));
    // A null pen changes nothing and hands back the slot, which now holds the current pen.
    pSlot = dc.SelectPen(nullptr);
    EXPECT_EQ(*pSlot, dc.pen());
    // The slot passed back leaves the current pen as it is.
    dc.setPen(QPen(QColor(0, 255, 0), 8));
    // The slot already holds a device pen, so SelectPen must not scale it as it would a caller's
    // pen, or the width of 8 would become 2.
    pSlot = dc.SelectPen(nullptr);
    dc.SelectPen(pSlot);
    EXPECT_EQ(dc.pen().width(), 8);
}

TEST(CMDCSelect, SelectBrushSavesTheCurrentBrush)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    const QBrush red(QColor(255, 0, 0));
    const QBrush* pSlot = dc.SelectBrush(&red);
    EXPECT_EQ(pSlot->style(), Qt::NoBrush);
    EXPECT_EQ(dc.brush(), red);
    // As with pens, null selects nothing but still refreshes the slot, so it now holds red instead
    // of the earlier empty brush.
    pSlot = dc.SelectBrush(nullptr);
    EXPECT_EQ(*pSlot, red);
    EXPECT_EQ(dc.brush(), red);
}

TEST(CMDCSelect, SelectFontMeasuresInLogicalUnitsAndPaintsInDevicePixels)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;

    QFont points(QStringLiteral("Liberation Sans"));
    points.setPointSize(10);
    // Two fonts result from one call: the painter gets 10 pixels for device output, while widths
    // are measured with a font four times as large, because callers lay out text in logical units.
    dc.SelectFont(&points);
    EXPECT_EQ(dc.font().pixelSize(), 10);
    // Qt reports -1 as the pixel size of a font sized in points, so this shows that the conversion
    // was done on a copy.
    EXPECT_EQ(points.pixelSize(), -1) << "the caller's font is not changed";
    QFont logical40(QStringLiteral("Liberation Sans"));
    logical40.setPointSize(40);
    EXPECT_EQ(dc.GetTextWidth(CMString("Hello")), QFontMetrics(logical40).horizontalAdvance("Hello"));

    QFont pixels(QStringLiteral("Liberation Sans"));
    pixels.setPixelSize(12);
    // A size given in pixels counts as device pixels at 100 %: the painter keeps 12 and measuring
    // uses 12 * 4 = 48. The slot returns the earlier painter font, already converted to 10 pixels.
    const QFont* pSlot = dc.SelectFont(&pixels);
    EXPECT_EQ(pSlot->pixelSize(), 10);
    EXPECT_EQ(dc.font().pixelSize(), 12);
    QFont logical48(QStringLiteral("Liberation Sans"));
    logical48.setPixelSize(48);
    const QFontMetrics metrics48(logical48);
    const CMFontSize extent = dc.GetTextExtent(CMString("Hello"));
    EXPECT_EQ(extent.GetWidth(), metrics48.horizontalAdvance("Hello"));
    EXPECT_EQ(extent.GetAscent(), metrics48.ascent());
    EXPECT_EQ(extent.GetDescent(), metrics48.descent());
}

TEST(CMDCSelect, EveryPaintPassStartsWithTheSameMeasuringFont)
{
    QImage image(50, 50, QImage::Format_RGB32);
    CMDC dc;
    ASSERT_TRUE(dc.BeginPaint(&image, CMRect(0, 0, 50, 50)));
    const int nFirst = dc.GetTextWidth(CMString("Hello"));
    const int nPainterPixels = dc.font().pixelSize();
    dc.EndPaint();
    // A second pass on the same context must not inherit or rescale the fonts of the first, or
    // text widths would drift from one repaint to the next.
    ASSERT_TRUE(dc.BeginPaint(&image, CMRect(0, 0, 50, 50)));
    EXPECT_EQ(dc.GetTextWidth(CMString("Hello")), nFirst);
    EXPECT_EQ(dc.font().pixelSize(), nPainterPixels);
    EXPECT_EQ(nPainterPixels, 12);
    dc.EndPaint();
}

TEST(CMDCSelect, SetTextColorChangesOnlyThePenColour)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    dc.setPen(QPen(QColor(255, 0, 0), 3, Qt::DashLine));
    // No text colour has been set yet, so the returned old colour is invalid rather than the pen's
    // red. QPainter draws text with the pen, which is why the new colour has to reach it without
    // touching width or dashes.
    const CMColorRef old = dc.SetTextColor(gColorBlue);
    EXPECT_FALSE(old.isValid());
    EXPECT_EQ(dc.GetTextColor(), gColorBlue);
    EXPECT_EQ(dc.pen().width(), 3);
    EXPECT_EQ(dc.pen().style(), Qt::DashLine);
    EXPECT_EQ(dc.pen().color(), QColor(0, 0, 255));
}

TEST(CMDCClip, SetClipRectAndClipBox)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    dc.SetClipRect(Inclusive(0, 0, 39, 39)); // device 0..10
    // The clip is kept in device pixels and mapped back: 39 becomes pixel 10, and 10 * 4 = 40, so
    // the box can come out slightly larger than the rectangle that was set.
    EXPECT_EQ(dc.GetClipBox(), Inclusive(0, 0, 40, 40));
    dc.FillSolidRect(Inclusive(0, 0, 399, 399), gColorBlack);
    EXPECT_EQ(InkBounds(canvas.Finish()), QRect(0, 0, 11, 11));
}

TEST(CMDCClip, SetClipExcludingKeepsThePartOutsideTheListedRectangles)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    CMRectArray none;
    CMRect whole = Inclusive(0, 0, 399, 399);
    // False means that no clip was made, here because the list is empty or null. The mapping of
    // the caller's rectangle is checked only for a call that succeeds.
    EXPECT_FALSE(dc.SetClipExcluding(&none, &whole));
    EXPECT_FALSE(dc.SetClipExcluding(nullptr, &whole));

    CMRectArray covered;
    covered.Add(Inclusive(0, 0, 199, 399)); // the left half, device 0..50
    // Lies outside the whole rectangle and so must take nothing away from the result.
    covered.Add(Inclusive(2000, 2000, 2100, 2100));
    ASSERT_TRUE(dc.SetClipExcluding(&covered, &whole));
    EXPECT_EQ(whole, Inclusive(0, 0, 100, 100)) << "the caller's rectangle is mapped in place";
    dc.FillSolidRect(Inclusive(0, 0, 399, 399), gColorBlack);
    const QImage& image = canvas.Finish();
    EXPECT_EQ(InkCount(image, QRect(0, 0, 51, 101)), 0);
    // Device 0..100 less the covered 0..50 leaves columns 51..100, which are 50 wide and 101 high.
    EXPECT_EQ(InkBounds(image), QRect(51, 0, 50, 101));

    CMRect allCovered = Inclusive(0, 0, 100, 100);
    CMRectArray everything;
    everything.Add(Inclusive(-10, -10, 500, 500));
    // Nothing is left once the list covers the whole rectangle, and that too is reported as false,
    // so the caller can skip drawing.
    EXPECT_FALSE(dc.SetClipExcluding(&everything, &allCovered));
}

TEST(CMDCState, PutsBackPenBrushFontClipAndHints)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    const QPen pen(QColor(1, 2, 3), 2);
    const QBrush brush(QColor(4, 5, 6));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(17);
    dc.setPen(pen);
    dc.setBrush(brush);
    dc.setFont(font);
    {
        // The constructor records the state and the destructor puts it back, so the inner block
        // decides when the changes below end.
        CMDCState state(&dc);
        dc.setPen(QPen(QColor(9, 9, 9), 7));
        dc.setBrush(Qt::NoBrush);
        QFont other(QStringLiteral("Liberation Mono"));
        other.setPixelSize(30);
        dc.setFont(other);
        dc.SetAntialiasing(false);
        state.IntersectClipRect(Inclusive(0, 0, 39, 39));
        EXPECT_TRUE(dc.hasClipping());
    }
    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.brush(), brush);
    EXPECT_EQ(dc.font().family(), font.family());
    EXPECT_EQ(dc.font().pixelSize(), 17);
    EXPECT_TRUE(dc.IsAntialiasing());
    // Clipping has to be switched off again, not merely set to an old region; otherwise the fill
    // below would not reach all 101 by 101 pixels.
    EXPECT_FALSE(dc.hasClipping()) << "no clip before, so none after";
    dc.FillSolidRect(Inclusive(0, 0, 399, 399), gColorBlack);
    EXPECT_EQ(InkCount(canvas.Finish()), 101 * 101);
}

TEST(CMDCState, ClipOperationsNarrowAndWidenForTheScope)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    dc.SetClipRect(Inclusive(0, 0, 199, 199)); // device 0..50
    {
        CMDCState state(&dc);
        // The clip becomes the old one cut by the union of both rectangles. Cutting by one after
        // the other would leave nothing, as they do not overlap.
        state.IntersectClipRects(Inclusive(0, 0, 39, 39), Inclusive(100, 100, 139, 139));
        dc.FillSolidRect(Inclusive(0, 0, 399, 399), gColorBlack);
    }
    {
        CMDCState state(&dc);
        // This rectangle lies wholly outside the current clip of 0..50, so red shows up only if
        // the clip is widened. The fill spans device 140..170 and is cut to the added 150..160.
        state.AddClipRect(Inclusive(600, 600, 639, 639)); // device 150..160
        dc.FillSolidRect(Inclusive(560, 560, 679, 679), gColorRed);
    }
    // Back to the clip of before the scopes.
    dc.FillSolidRect(Inclusive(160, 0, 399, 39), gColorBlue);
    const QImage& image = canvas.Finish();
    EXPECT_EQ(kit::ColourCount(image, qRgb(0, 0, 0)), 2 * 11 * 11) << "device 0..10 and 25..35";
    EXPECT_EQ(kit::ColourCount(image, qRgb(255, 0, 0)), 11 * 11);
    EXPECT_EQ(kit::ColourCount(image, qRgb(0, 0, 255)), 11 * 11);
}

TEST(CMDCState, DestroyedAfterEndPaintRestoresNothing)
{
    QImage image(20, 20, QImage::Format_RGB32);
    CMDC dc;
    ASSERT_TRUE(dc.BeginPaint(&image, CMRect(0, 0, 20, 20)));
    // Allocated on the heap so that it can outlive the paint pass. Its destructor then meets an
    // inactive painter and must leave it alone.
    auto* pState = new CMDCState(&dc);
    dc.EndPaint();
    delete pState;
    EXPECT_FALSE(dc.isActive());
}

TEST(CMDCPixels, IsPixelSetReadsOnlyAnImageDevice)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    EXPECT_FALSE(dc.IsPixelSet(0, 0));
    dc.FillSolidRect(Inclusive(0, 0, 3, 3), gColorBlack);
    EXPECT_TRUE(dc.IsPixelSet(0, 0));
    // The fill covers device 0..1. A logical (5, 5) would round to pixel 1 and be set, so the
    // arguments are device pixels.
    EXPECT_FALSE(dc.IsPixelSet(5, 5));
    EXPECT_FALSE(dc.IsPixelSet(-1, 0));
    // Coordinates outside the image, such as 200 on the 200-pixel canvas, read as not set instead
    // of being looked up.
    EXPECT_FALSE(dc.IsPixelSet(200, 0));

    CMDC overWidget;
    QPixmap pixmap(20, 20);
    // Filled black so that a false answer can only come from the device not being an image, not
    // from a blank pixel.
    pixmap.fill(Qt::black);
    ASSERT_TRUE(overWidget.BeginPaint(&pixmap, CMRect(0, 0, 20, 20)));
    EXPECT_EQ(overWidget.GetDeviceImage(), nullptr);
    EXPECT_FALSE(overWidget.IsPixelSet(0, 0));
    overWidget.EndPaint();
}
