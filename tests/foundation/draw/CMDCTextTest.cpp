/*
 * Checks how a CMDC measures and places text, draws arrow heads and stretched glyphs, and renders
 * a music character. Extents come back mostly in logical units, while ink is examined in device
 * pixels, a quarter of that at full zoom. A font is made for a given DC and then selected into it
 * before anything is measured or drawn. The stretched-glyph test also depends on the drawing
 * utilities shared by the whole process, which it creates and deletes itself.
 */
#include "kit/InkCanvas.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "foundation/draw/MusicFonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using kit::Canvas;
using kit::ColourCount;
using kit::InkBounds;
using kit::InkCount;

namespace {

CMRect Inclusive(int l, int t, int r, int b)
{
    CMRect rect;
    rect.SetRect(l, t, r, b);
    return rect;
}

// Text measured in the pinned family, at a logical size (a quarter of it in device pixels).
void SelectText(CMDC& dc, int nLogicalSize, const char* family = "Liberation Sans")
{
    CMFont font;
    font.SetFontForDC(CMString(family), nLogicalSize, &dc, 0);
    dc.SelectFont(&font);
}

} // namespace

TEST(CMDCText, ExtentsAreLogicalAndMusicCharactersAreMeasuredByTheirLowByte)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    SelectText(dc, 48);
    QFont logical(QStringLiteral("Liberation Sans"));
    // The reference font has the full logical size. Metrics at 12 pixels multiplied by four would
    // differ from these through rounding.
    logical.setPixelSize(48);
    const QFontMetrics metrics(logical);

    const CMFontSize a = dc.GetCharExtent(QChar('A'));
    EXPECT_EQ(a.GetWidth(), metrics.horizontalAdvance(QChar('A')));
    EXPECT_EQ(a.GetAscent(), metrics.ascent());
    // The low byte of 0xF041 is 0x41, the letter A, so both must measure the same.
    EXPECT_EQ(dc.GetCharExtent(QChar(0xF041)).GetWidth(), a.GetWidth());
    EXPECT_EQ(dc.GetTextExtent(CMString(QChar(0xF041), 1)).GetWidth(), a.GetWidth());
    // Two characters are measured as they are.
    const QString pair = QString(QChar(0xF041)) + QChar(0xF042);
    EXPECT_EQ(dc.GetTextExtent(CMString(pair)).GetWidth(), metrics.horizontalAdvance(pair));
    EXPECT_EQ(dc.GetTextWidth(CMString("Hello")), metrics.horizontalAdvance("Hello"));
    EXPECT_EQ(dc.GetTextAscent(), metrics.ascent());

    const CMFontSize empty = dc.GetTextExtent(CMString());
    // Adding the four values checks that an empty string has no height either, not just no width.
    EXPECT_EQ(empty.GetWidth() + empty.GetAscent() + empty.GetDescent() + empty.GetLeading(), 0);
}

TEST(CMDCText, PrintableExtentMeasuresBlanksInThePainterFontTimesFour)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    SelectText(dc, 48);
    // These metrics come from the font in the painter, at 12 pixels, and are multiplied by four
    // below. This differs from the other extents, which are measured at the logical size.
    const QFontMetrics device(dc.font());
    const CMFontSize controls = dc.GetPrintableTextExtent(CMString(QStringLiteral("\x01\x02")));
    // Two control characters count as two blanks.
    EXPECT_EQ(controls.GetWidth(), 4 * device.horizontalAdvance(QStringLiteral("  ")));
    EXPECT_EQ(controls.GetAscent(), 4 * device.ascent());
    const CMFontSize empty = dc.GetPrintableTextExtent(CMString());
    // An empty string is measured as one blank, so the result is never zero while the painter is
    // active.
    EXPECT_EQ(empty.GetWidth(), 4 * device.horizontalAdvance(QChar(' ')));
    EXPECT_GT(empty.GetWidth(), 0);
    // Finish ends the painter, and from then on this measurement answers zero.
    canvas.Finish();
    EXPECT_EQ(dc.GetPrintableTextExtent(CMString("Hello")).GetWidth(), 0) << "inactive painter";
}

TEST(CMDCText, TextOutAlignmentPlacesTheInk)
{
    // "Hello" at logical (800, 400), device (200, 100), 12 pixels high text.
    struct Case
    {
        int nAlign;
        const char* what;
    };
    // As the labels show, 1, 2 and 4 choose left, right and centre, and 0x10, 0x20 and 0x40 choose
    // top, bottom and baseline. 65 is 1 | 0x40.
    const Case cases[] = {{65, "left baseline"},
                          {2 | 0x40, "right baseline"},
                          {4 | 0x10, "centre top"},
                          {1 | 0x20, "left bottom"}};
    for (const Case& c : cases) {
        Canvas canvas(400, 200);
        CMDC& dc = canvas.dc;
        SelectText(dc, 48);
        dc.SetTextAlign(c.nAlign);
        const CMFontSize extent = dc.TextOut(800, 400, CMString("Hello"));
        // The returned extent is logical and has to be converted before it is compared with ink.
        const int nWidth = dc.LPtoDP(extent.GetWidth());
        const QRect ink = InkBounds(canvas.Finish());
        ASSERT_FALSE(ink.isNull()) << c.what;
        switch (c.nAlign) {
        case 65:
            EXPECT_NEAR(ink.left(), 200, 2) << c.what;
            // The baseline lies at 400 / 4 = 100, and letters without descenders end on the row
            // above it, 99.
            EXPECT_NEAR(ink.bottom(), 99, 1) << c.what << ": resting on the baseline";
            break;
        case 2 | 0x40:
            EXPECT_NEAR(ink.right(), 199, 2) << c.what;
            EXPECT_NEAR(ink.bottom(), 99, 1) << c.what;
            break;
        case 4 | 0x10:
            EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 200, 2) << c.what;
            // The top of the em box is at the point; capitals start a little below it.
            EXPECT_GE(ink.top(), 100) << c.what;
            EXPECT_LE(ink.top(), 103) << c.what;
            break;
        default:
            EXPECT_NEAR(ink.left(), 200, 2) << c.what;
            // Bottom alignment puts the descent above the point, so the baseline and the ink
            // resting on it move up by that amount.
            EXPECT_NEAR(ink.bottom(), 99 - dc.LPtoDP(extent.GetDescent()), 1) << c.what;
            break;
        }
        // The extent includes the side bearings of the outer letters, which carry no ink, hence
        // the tolerance.
        EXPECT_NEAR(ink.width(), nWidth, 3) << c.what;
    }
}

TEST(CMDCText, ASingleCharacterUnderOtherFlagsMovesATenthOfItsWidthRight)
{
    // 100-pixel text, so a tenth of a letter is several pixels.
    auto inkOf = [](int nAlign, const char* text) {
        Canvas canvas(400, 400);
        SelectText(canvas.dc, 400);
        canvas.dc.SetTextAlign(nAlign);
        canvas.dc.TextOut(200, 800, CMString(text));
        return InkBounds(canvas.Finish());
    };
    // This canvas is used for measuring alone, so its size does not matter.
    Canvas measure(10, 10);
    SelectText(measure.dc, 400);
    const CMFontSize a = measure.dc.GetCharExtent(QChar('A'));

    const QRect charDefault = inkOf(65, "A");
    const QRect charTop = inkOf(0x11, "A");
    // Comparing two renderings of the same letter cancels its side bearing and leaves the shift
    // itself.
    EXPECT_NEAR(charTop.left() - charDefault.left(), measure.dc.LPtoDP(a.GetWidth() / 10), 1);
    // Under 0x11 the point marks the top instead of the baseline, so the ink moves down by the
    // ascent.
    EXPECT_NEAR(charTop.top() - charDefault.top(), measure.dc.LPtoDP(a.GetAscent()), 1);

    const QRect textDefault = inkOf(65, "AB");
    const QRect textTop = inkOf(0x11, "AB");
    // With two characters the sideways shift must be absent, while the downward one stays.
    EXPECT_EQ(textTop.left(), textDefault.left());
    EXPECT_NEAR(textTop.top() - textDefault.top(), measure.dc.LPtoDP(a.GetAscent()), 1);
}

TEST(CMDCText, OnlySingleCharactersAreCulled)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    SelectText(dc, 48);
    // The update area ends near device 25, and the text is drawn at device 100, well outside it.
    const CMRect update = Inclusive(0, 0, 99, 99);
    dc.SetUpdateRect(&update, nullptr);
    const CMFontSize extent = dc.TextOut(400, 400, CMString("A"));
    // A culled character still reports its extent, so a caller that advances by the width is not
    // thrown off.
    EXPECT_GT(extent.GetWidth(), 0);
    EXPECT_EQ(InkCount(canvas.image), 0);
    // The same position with two characters does leave ink, although it lies outside the update
    // area.
    dc.TextOut(400, 400, CMString("AB"));
    EXPECT_GT(InkCount(canvas.Finish()), 0);
}

TEST(CMDCText, EmptyTextDrawsNothing)
{
    Canvas canvas;
    const CMFontSize extent = canvas.dc.TextOut(100, 100, CMString());
    EXPECT_EQ(extent.GetWidth(), 0);
    EXPECT_EQ(extent.GetAscent(), 0);
    EXPECT_EQ(InkCount(canvas.Finish()), 0);
}

TEST(CMDCText, UnderlinedTextGetsALineTwelveUnitsBelowTheBaseline)
{
    Canvas canvas(200, 100);
    CMDC& dc = canvas.dc;
    CMFont font;
    // Style 4 is underline.
    font.SetFontForDC(CMString("Liberation Sans"), 48, &dc, 4);
    dc.SelectFont(&font);
    dc.SetTextColor(gColorRed);
    dc.TextOut(40, 200, CMString("Hello")); // baseline at device y 50
    const QImage& image = canvas.Finish();
    // The painter's own underline and the drawn one lie below the baseline; the drawn one is 3 pixels down.
    EXPECT_GT(InkCount(image, QRect(12, 52, 20, 3)), 10);
    EXPECT_EQ(InkCount(image, QRect(0, 56, 200, 44)), 0);
}

TEST(CMDCText, DrawTextInRectAlignsInsideTheRectangle)
{
    Canvas canvas(200, 100);
    CMDC& dc = canvas.dc;
    SelectText(dc, 48);
    // The rectangle is in device pixels here: as logical units it would end at column 50, yet the
    // ink has to start at 100 or later. The flags ask for right and bottom.
    dc.DrawTextInRect(CMString("Hi"), Inclusive(100, 0, 199, 99), 2 | 0x20, false);
    const QRect ink = InkBounds(canvas.Finish());
    EXPECT_GE(ink.left(), 100);
    EXPECT_NEAR(ink.right(), 198, 2);
    // Text 12 pixels high at the bottom of a rectangle of 100 rows starts below row 75.
    EXPECT_GT(ink.top(), 75);
}

TEST(CMDCArrowHead, NothingWithoutAPenOrALine)
{
    Canvas canvas;
    CMDC& dc = canvas.dc;
    dc.setPen(QPen(QColor(0, 0, 0), 0));
    // A pen of width zero gives no head, and (-1, -1) tells the caller so.
    EXPECT_EQ(dc.DrawArrowHead(CMPoint(0, 400), CMPoint(400, 400)), CMSize(-1, -1));
    dc.setPen(QPen(QColor(0, 0, 0), 2));
    // The pen is wide enough now, so the refusal comes from the two equal points, which have no
    // direction.
    EXPECT_EQ(dc.DrawArrowHead(CMPoint(400, 400), CMPoint(400, 400)), CMSize(-1, -1));
    EXPECT_EQ(InkCount(canvas.Finish()), 0);
}

TEST(CMDCArrowHead, IsATriangleAsLongAsTheLetterItReplaces)
{
    struct Case
    {
        CMPoint from;
        CMPoint to;
        const char* what;
    };
    for (const Case& c : {Case{CMPoint(0, 400), CMPoint(400, 400), "pointing right"},
                          Case{CMPoint(400, 0), CMPoint(400, 400), "pointing down"}}) {
        Canvas canvas;
        CMDC& dc = canvas.dc;
        const CMPen pen(0, 8, gColorBlack); // 2 pixels: glyph size 18
        dc.SelectPen(&pen);
        const CMSize size = dc.DrawArrowHead(c.from, c.to);

        // The head's size is defined by the letter A at the glyph size, so that letter is measured
        // on a separate canvas to keep the image under test free of other ink.
        Canvas reference(10, 10);
        SelectText(reference.dc, 18, "Liberation Sans");
        const int cw = reference.dc.GetTextWidth(CMString("A"));
        // The returned size is half the letter's width and its full ascent, both logical. It is
        // not the box of the drawn triangle, which is as long as the letter is wide.
        EXPECT_EQ(size, CMSize(cw / 2, reference.dc.GetTextAscent())) << c.what;

        const QImage& image = canvas.Finish();
        const QRect ink = InkBounds(image);
        const int nLength = dc.LPtoDP(cw);
        // A change in x between the two points means the horizontal case, where length is measured
        // across columns.
        const bool bRight = c.to.x() != c.from.x();
        // The tip touches the end point (device 100, 100); the head lies behind it, centred on the line.
        EXPECT_NEAR(bRight ? ink.right() : ink.bottom(), 100, 2) << c.what;
        EXPECT_NEAR(bRight ? ink.width() : ink.height(), nLength, 3) << c.what;
        EXPECT_NEAR(bRight ? ink.center().y() : ink.center().x(), 100, 1) << c.what;
        // A triangle: narrow at the tip, as wide as it is long at its base (an upright letter "A" would be
        // narrow at its top whichever way the line ran).
        const QRect tipSlice =
            bRight ? QRect(ink.right() - 1, 0, 1, 200) : QRect(0, ink.bottom() - 1, 200, 1);
        // Both slices stand one pixel in from the ends of the ink, because the outermost row or
        // column may be just faintly covered.
        const QRect baseSlice = bRight ? QRect(ink.left() + 1, 0, 1, 200) : QRect(0, ink.top() + 1, 200, 1);
        EXPECT_LE(InkCount(image, tipSlice), 4) << c.what;
        EXPECT_GE(InkCount(image, baseSlice), nLength * 3 / 4) << c.what;
    }
}

TEST(CMDCGlyphs, StretchedGlyphSliceIsCachedPerSizeColourAndGlyph)
{
    // The utilities are shared by the process, so an instance left by an earlier test has to go
    // before the case without them can be checked.
    CMDCUtils::DeleteCMDCUtils();
    {
        Canvas canvas;
        SelectText(canvas.dc, 48);
        canvas.dc.DrawStretchedGlyph(200, 400, QChar('I'), 2.0f);
        EXPECT_EQ(InkCount(canvas.image), 0) << "no drawing utilities, no glyph";
    }
    CMDCUtils* pUtils = CMDCUtils::CreateCMDCUtils();
    {
        Canvas canvas;
        CMDC& dc = canvas.dc;
        SelectText(dc, 48); // 12 pixels
        dc.SetTextColor(gColorBlack);
        // This first draw fills the cache that the next steps mark.
        dc.DrawStretchedGlyph(200, 400, QChar('I'), 2.0f);
        // 12 pixels are 48 units; 7/8 of that times 2 are 84 units, 21 pixels standing on device y 100.
        QRect ink = InkBounds(canvas.image);
        EXPECT_EQ(ink.bottom(), 99);
        EXPECT_EQ(ink.height(), 21);
        EXPECT_NEAR(ink.left(), 50, 2);

        // A second draw with the same font and colour scales the cached slice: marking the cache shows it.
        CMOffscreenDC* pCache = pUtils->GetBuffer(CMDCUtils::kGlyphSlice);
        ASSERT_FALSE(pCache->isNull());
        // Blue is not a text colour used in this test, so blue on the canvas can only have come
        // from the cached slice.
        pCache->fill(qRgb(0, 0, 255));
        // Only position and stretch differ from the first draw. Neither may cause a new slice, or
        // the blue mark would be lost.
        dc.DrawStretchedGlyph(600, 400, QChar('I'), 1.0f);
        EXPECT_GT(ColourCount(canvas.image, qRgb(0, 0, 255)), 0);

        // Another colour, or another glyph, cuts a new slice.
        pCache->fill(qRgb(0, 0, 255));
        dc.SetTextColor(gColorRed);
        dc.DrawStretchedGlyph(400, 700, QChar('I'), 1.0f);
        // Marked again, so that a wrongly reused slice would show for the change of glyph as well
        // as for the change of colour.
        pCache->fill(qRgb(0, 0, 255));
        dc.DrawStretchedGlyph(500, 700, QChar('l'), 1.0f);
        const QImage& image = canvas.Finish();
        // The copy covers rows 150 to 179, where the last two glyphs stand on 700 / 4 = 175. It
        // leaves out the glyph at row 100 that was meant to be blue.
        const QImage lower = image.copy(90, 150, 70, 30);
        EXPECT_EQ(ColourCount(lower, qRgb(0, 0, 255)), 0) << "both slices were cut anew";
        EXPECT_GT(InkCount(lower), 0);
    }
    // Deleted after the canvas has gone out of scope, so that other tests start without utilities.
    CMDCUtils::DeleteCMDCUtils();
}

TEST(CMDCGlyphs, DrawCharOfTheMusicFontLeavesTheSharpsInk)
{
    // The font has to be registered before it is selected, or Qt would fall back to another
    // family.
    ASSERT_TRUE(RegisterMusicFonts());
    Canvas canvas;
    CMDC& dc = canvas.dc;
    CMFont music;
    music.SetFontForDC(CMString("NeumalisSc"), 160, &dc, 0); // 40 pixels
    dc.SelectFont(&music);
    // QFontInfo gives the family actually found, not the one asked for. With a fallback the
    // comparisons below would say nothing about the music font.
    ASSERT_EQ(QFontInfo(dc.font()).family(), QStringLiteral("NeumalisSc"));

    const QChar sharp(0xF0A9);
    const CMFontSize extent = dc.DrawChar(400, 400, sharp, true); // baseline at device (100, 100)
    // Taken before Finish, because a QPainter that is no longer active does not report the font
    // selected into it.
    const QFont fontDevice = dc.font();
    const QImage& image = canvas.Finish();
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isNull());

    // The ink is the glyph's own box at the baseline point, and a sharp is taller than it is wide.
    const QFontMetrics device(fontDevice);
    // Qt gives the bounding box relative to the origin on the baseline, so it is moved to the
    // device point 400 / 4 = 100 in both directions.
    const QRect glyph = device.boundingRect(sharp).translated(100, 100);
    EXPECT_NEAR(ink.left(), glyph.left(), 1);
    EXPECT_NEAR(ink.top(), glyph.top(), 1);
    EXPECT_NEAR(ink.right(), glyph.right(), 1);
    EXPECT_NEAR(ink.bottom(), glyph.bottom(), 1);
    EXPECT_GT(ink.height(), ink.width() * 2);
    EXPECT_GT(ink.height(), 10);

    // Measured by its low byte, which the music font maps to the same glyph, in logical units.
    QFont logical = fontDevice;
    // The returned extent is logical, so the reference is set to the logical size of 160 instead
    // of the painter's 40 pixels.
    logical.setPixelSize(160);
    EXPECT_EQ(extent.GetWidth(), QFontMetrics(logical).horizontalAdvance(sharp));
    EXPECT_NEAR(dc.LPtoDP(extent.GetWidth()), ink.width(), 4);
}
