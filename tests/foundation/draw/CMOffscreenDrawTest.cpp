/*
 * Checks that drawing through a CMOffscreenDraw scope ends in the same pixels as drawing straight
 * on the target. DrawScene plays the caller's redraw, with SelectThickPen run before the scope and
 * DrawVeil after it, so the comparison covers state carried into the scope and blending on its
 * result. The scope takes its rectangle in device pixels, while the scene is drawn in logical
 * units, four to a pixel. The scope has to end before the target is compared, because that is when
 * the buffered drawing arrives.
 */
#include "kit/InkCanvas.h"

#include "foundation/core/CMBrush.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMOffscreenDraw.h"
#include "foundation/draw/CMPen.h"

#include <gtest/gtest.h>

using kit::Canvas;
using kit::InkCount;

namespace {

// Right and bottom belong to the rectangle here: 0 to 799 is 800 logical units, or 200 pixels at
// the default mapping.
CMRect Inclusive(int l, int t, int r, int b)
{
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

int DifferingPixels(const QImage& a, const QImage& b, QRect area = QRect())
{
    // Leaving the area out compares the whole of a, so b must be at least as large.
    if (area.isNull())
        area = a.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// A dragged object's redraw at the default mapping (4 logical units to a pixel): the background of the
// area, a filled ellipse, a thick line with the pen the caller chose, and some text.
void DrawScene(CMDC& dc, const CMRect& rectLogical)
{
    dc.FillRect(rectLogical, CMColorRef(250, 245, 220));
    const CMBrush brush(CMColorRef(40, 90, 200), false);
    dc.SelectBrush(&brush);
    dc.Ellipse(Inclusive(rectLogical.left() + 40, rectLogical.top() + 40, rectLogical.left() + 240,
                         rectLogical.top() + 160),
               true);
    dc.MoveTo(rectLogical.left() + 20, rectLogical.bottom() - 20);
    dc.LineTo(rectLogical.right() - 20, rectLogical.top() + 20);
    dc.TextOut(rectLogical.left() + 40, rectLogical.bottom() - 60, CMString("Allegro"));
}

// What the caller does around the scope: choose a pen before it, blend a veil over the result after it.
void SelectThickPen(CMDC& dc)
{
    const CMPen pen(0, 12, CMColorRef(180, 20, 20));
    dc.SelectPen(&pen);
}

void DrawVeil(CMDC& dc)
{
    // Alpha 100 of 255 mixes the veil with the pixels below it, so the result depends on what the
    // scope left on the target.
    dc.FillRect(Inclusive(0, 0, 400, 400), CMBrush(CMColorRef(QColor(0, 128, 0, 100)), false));
}

} // namespace

TEST(CMOffscreenDraw, GivesTheSamePixelsAsDrawingDirectly)
{
    const CMRect rectLogical = Inclusive(0, 0, 799, 799);
    Canvas direct;
    SelectThickPen(direct.dc);
    DrawScene(direct.dc, rectLogical);
    DrawVeil(direct.dc);

    Canvas buffered;
    SelectThickPen(buffered.dc);
    {
        // The same area as rectLogical: 800 logical units / 4 = 200 pixels each way.
        CMOffscreenDraw scope(&buffered.dc, CMRect(0, 0, 200, 200));
        DrawScene(buffered.dc, rectLogical);
    }
    DrawVeil(buffered.dc);

    const QImage& expected = direct.Finish();
    const QImage& actual = buffered.Finish();
    // Two blank images would also compare equal, so the scene must have left ink first.
    ASSERT_GT(InkCount(expected), 0);
    EXPECT_EQ(DifferingPixels(expected, actual), 0);
}

TEST(CMOffscreenDraw, ReachesTheTargetOnlyWhenTheScopeEnds)
{
    Canvas canvas;
    {
        CMOffscreenDraw scope(&canvas.dc, CMRect(0, 0, 200, 200));
        canvas.dc.FillRect(Inclusive(0, 0, 399, 399), gColorBlack);
        // The image is read directly because the context is still painting inside the scope.
        EXPECT_EQ(InkCount(canvas.image), 0);
    }
    EXPECT_EQ(canvas.dc.GetDevice(), &canvas.image);
    // Logical 0 to 399 is 400 units, which is 100 pixels.
    EXPECT_EQ(InkCount(canvas.Finish(), QRect(0, 0, 100, 100)), 100 * 100);
}

TEST(CMOffscreenDraw, RectangleAwayFromTheOriginKeepsPositions)
{
    // Device rectangle (50, 40) to (149, 139): logical (200, 160) to (599, 559).
    const CMRect rectDevice(50, 40, 150, 140);
    const CMRect rectLogical = Inclusive(200, 160, 599, 559);
    Canvas direct;
    SelectThickPen(direct.dc);
    DrawScene(direct.dc, rectLogical);

    Canvas buffered;
    SelectThickPen(buffered.dc);
    {
        CMOffscreenDraw scope(&buffered.dc, rectDevice);
        DrawScene(buffered.dc, rectLogical);
        // Outside the rectangle: never copied to the target.
        buffered.dc.FillRect(Inclusive(0, 0, 799, 100), gColorBlack);
    }
    const QImage& expected = direct.Finish();
    const QImage& actual = buffered.Finish();
    EXPECT_EQ(DifferingPixels(expected, actual, QRect(50, 40, 100, 100)), 0);
    // The black strip would cover device rows 0 to 25, above the rectangle's first row 40. A leak
    // would therefore raise the count over the 100 x 100 background.
    EXPECT_EQ(InkCount(actual), 100 * 100);
}

TEST(CMOffscreenDraw, WithoutAreaDrawingGoesNowhereAndThePassComesBack)
{
    Canvas canvas;
    {
        // Equal corners give a rectangle without area, so the black fill inside the scope must be
        // lost.
        CMOffscreenDraw scope(&canvas.dc, CMRect(10, 10, 10, 10));
        canvas.dc.FillRect(Inclusive(0, 0, 399, 399), gColorBlack);
    }
    EXPECT_EQ(InkCount(canvas.image), 0);
    ASSERT_EQ(canvas.dc.GetDevice(), &canvas.image);
    // Logical 36 / 4 is device pixel 9, so columns and rows 0 to 9 are painted, which proves that
    // the target receives drawing again.
    canvas.dc.FillRect(Inclusive(0, 0, 36, 36), gColorBlack);
    EXPECT_EQ(InkCount(canvas.Finish()), 10 * 10);

    CMDC idle; // not painting: nothing to redirect
    {
        CMOffscreenDraw scope(&idle, CMRect(0, 0, 20, 20));
    }
    // The scope must not start painting on a context that was idle.
    EXPECT_FALSE(idle.isActive());
}
