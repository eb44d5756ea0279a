/*
 * Checks how CMFont applies sizes and style flags and stores itself as a binary record, and how
 * CMFontSize and CMPen report their values. A CMFont keeps the unit of its size in the QFont style
 * strategy, and until a unit is chosen, SetFont and Read leave the size alone. Several tests
 * therefore set a strategy first. Records go through in-memory devices, so no test depends on a
 * file.
 */
#include "kit/Bytes.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMFontSize.h"
#include "foundation/draw/CMPen.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// PreferBitmap serves as the mark for sizes in pixels. Without it Read would take the family and
// flags but ignore the size.
CMFont PixelUnitFont()
{
    CMFont font;
    font.GetFont().setStyleStrategy(QFont::PreferBitmap);
    return font;
}

} // namespace

TEST(CMFont, NewFontsHaveNoUnitAndAnswerTheirPointSize)
{
    const CMFont font;
    EXPECT_EQ(font.GetFaceName(), CMString("Verdana"));
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.GetStyle(), 0);

    CMFont kindFive;
    // Kind 5 is not one of the kinds that choose a unit, so 30 is dropped while family and style
    // are still taken.
    kindFive.SetFont(5, CMString("Liberation Sans"), 30, 1);
    EXPECT_EQ(kindFive.GetSize(), 12) << "no unit chosen, so the size is not applied";
    EXPECT_EQ(kindFive.GetFaceName(), CMString("Liberation Sans"));
    EXPECT_EQ(kindFive.GetStyle(), 1);

    // A size of 0 leaves the default of 12, whereas 14 in the next line is applied even though no
    // unit was chosen.
    EXPECT_EQ(CMFont(CMString("Liberation Serif"), 0, 0).GetSize(), 12);
    EXPECT_EQ(CMFont(CMString("Liberation Serif"), 14, 2).GetSize(), 14);
}

TEST(CMFont, SizeKindsChooseTheUnit)
{
    struct Case
    {
        int nKind;
        int nStrategy;
    };
    // In Qt, strategy 2 is PreferBitmap and 4 is PreferDevice. Kinds 0 and 1 share the first.
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{2, 4}}) {
        CMFont font;
        font.SetFont(c.nKind, CMString("Liberation Mono"), 30, 0);
        EXPECT_EQ(font.GetFont().styleStrategy(), c.nStrategy) << "kind " << c.nKind;
        EXPECT_EQ(font.GetFont().pixelSize(), 30);
        EXPECT_EQ(font.GetSize(), 30);
    }
    CMFont points;
    points.GetFont().setStyleStrategy(QFont::PreferOutline);
    points.SetSize(20);
    EXPECT_EQ(points.GetFont().pixelSize(), 20) << "the point unit is also given as a pixel size";

    CMDC dc;
    CMFont logical;
    logical.SetFontForDC(CMString("Liberation Sans"), 48, &dc, 0);
    // 48 logical units at four to the pixel are 12 pixels, and 24 at zoom 200. The font is set
    // again after the zoom changes, since the pixel size is worked out from the DC passed in.
    EXPECT_EQ(logical.GetFont().pixelSize(), 12);
    dc.SetZoom(200);
    logical.SetFontForDC(CMString("Liberation Sans"), 48, &dc, 0);
    EXPECT_EQ(logical.GetFont().pixelSize(), 24);
}

TEST(CMFont, StyleFlags)
{
    CMFont font;
    // The flags are 1 for bold, 2 for italic and 4 for underline, so 7 sets the three together.
    font.SetStyle(7);
    EXPECT_EQ(font.GetStyle(), 7);
    EXPECT_TRUE(font.GetFont().bold());
    EXPECT_TRUE(font.GetFont().italic());
    EXPECT_TRUE(font.GetFont().underline());
    // Bit 8 has no meaning here. Setting it alone clears the earlier flags and reads back as 0.
    font.SetStyle(8);
    EXPECT_EQ(font.GetStyle(), 0);

    // Bold is judged by weight: DemiBold already counts, while Medium does not.
    font.GetFont().setWeight(QFont::DemiBold);
    EXPECT_EQ(font.GetStyle(), 1);
    font.GetFont().setWeight(QFont::Medium);
    EXPECT_EQ(font.GetStyle(), 0);

    EXPECT_EQ(CMFont::MakeStyle(true, false, true), 5);
    // The starting values are the opposite of the expected ones, so an output that was not written
    // would be noticed.
    bool bBold = false;
    bool bItalic = true;
    bool bUnderline = false;
    CMFont::SplitStyle(5, &bBold, &bItalic, &bUnderline);
    EXPECT_TRUE(bBold);
    EXPECT_FALSE(bItalic);
    EXPECT_TRUE(bUnderline);
}

TEST(CMFont, RecordRoundTrip)
{
    const CMFont written(CMString("Liberation Sans"), 14, 3);
    const QByteArray bytes = kit::Written([&](QIODevice* d) { return written.Write(d); });
    // The size 14 takes four bytes, low byte first, then come one byte of flags and a two-byte
    // character count, 0x0F for the 15 characters of the name.
    EXPECT_EQ(kit::Hex(bytes.left(7)), "0E 00 00 00 03 0F 00");
    // The name follows with two bytes per character: 7 + 30 = 37 bytes.
    EXPECT_EQ(bytes.size(), 7 + 2 * 15);

    CMFont pixels = PixelUnitFont();
    kit::ReadDevice device(bytes);
    ASSERT_TRUE(pixels.Read(device.get(), 1));
    // The record holds a bare number without a unit. The 14 was written from a point size and
    // becomes 14 pixels because the reading font counts in pixels.
    EXPECT_EQ(pixels.GetFont().pixelSize(), 14);
    EXPECT_EQ(pixels.GetSize(), 14);
    EXPECT_EQ(pixels.GetFaceName(), CMString("Liberation Sans"));
    EXPECT_EQ(pixels.GetStyle(), 3);

    // A font with no unit keeps its size and takes family and flags.
    CMFont noUnit;
    kit::ReadDevice again(bytes);
    ASSERT_TRUE(noUnit.Read(again.get(), 1));
    EXPECT_EQ(noUnit.GetSize(), 12);
    EXPECT_EQ(noUnit.GetFaceName(), CMString("Liberation Sans"));
    EXPECT_EQ(noUnit.GetStyle(), 3);
}

TEST(CMFont, RecordWithoutFamilyReadsAsVerdana)
{
    CMFont font = PixelUnitFont();
    // A family other than Verdana is set first, so the result shows that Read replaces it instead
    // of leaving it.
    font.SetFaceName(CMString("Liberation Mono"));
    // Size 0x10 is 16, the flags are 4 for underline, and the character count is zero.
    kit::ReadDevice device(kit::FromHex("10 00 00 00 04 00 00"));
    ASSERT_TRUE(font.Read(device.get(), 1));
    EXPECT_EQ(font.GetFaceName(), CMString("Verdana"));
    EXPECT_EQ(font.GetSize(), 16);
    EXPECT_EQ(font.GetStyle(), 4);
}

TEST(CMFont, ShortRecordsLeaveTheFontUnchanged)
{
    // The records break off inside the size, before the flags, inside the character count, and
    // after one of three announced characters.
    const char* records[] = {"0E 00 00", "0E 00 00 00", "0E 00 00 00 01 05", "0E 00 00 00 01 03 00 41 00"};
    for (const char* record : records) {
        CMFont font = PixelUnitFont();
        // These values differ from those in the records, so a field applied before the whole
        // record was read would show up.
        font.SetFont(0, CMString("Liberation Serif"), 22, 2);
        kit::ReadDevice device(kit::FromHex(record));
        EXPECT_FALSE(font.Read(device.get(), 1)) << record;
        EXPECT_EQ(font.GetFaceName(), CMString("Liberation Serif")) << record;
        EXPECT_EQ(font.GetSize(), 22) << record;
        EXPECT_EQ(font.GetStyle(), 2) << record;
    }
}

TEST(CMFont, WindowsFamiliesAreDrawnWithMetricCompatibleLinuxFamilies)
{
    CMFont::InstallTextFontSubstitutes();
    const struct
    {
        const char* windows;
        const char* linux;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},
                 {"Verdana", "DejaVu Sans"}};
    for (const auto& c : cases) {
        QFont font(QString::fromLatin1(c.windows));
        font.setPixelSize(20);
        // QFontInfo reports the family Qt settled on, while QFont itself would just repeat the
        // requested name.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.linux)) << c.windows;
        QFont direct(QString::fromLatin1(c.linux));
        direct.setPixelSize(20);
        // Equal advances over a varied sample confirm that the text is laid out exactly as with
        // the substitute named directly.
        EXPECT_EQ(QFontMetrics(font).horizontalAdvance("Hamburgefonstiv"),
                  QFontMetrics(direct).horizontalAdvance("Hamburgefonstiv"))
            << c.windows;
    }
}

TEST(CMFontSize, HeightLeavesOutTheLeading)
{
    CMFontSize extent;
    EXPECT_EQ(extent.GetWidth(), 0);
    EXPECT_EQ(extent.GetHeight(), 0);
    extent.SetWidth(40);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(40);
    const QFontMetrics metrics(font);
    extent.SetMetrics(metrics);
    // SetMetrics fills in the vertical values and must leave the width set earlier as it is.
    EXPECT_EQ(extent.GetWidth(), 40);
    EXPECT_EQ(extent.GetAscent(), metrics.ascent());
    EXPECT_EQ(extent.GetDescent(), metrics.descent());
    EXPECT_EQ(extent.GetLeading(), metrics.leading());
    EXPECT_EQ(extent.GetHeight(), metrics.ascent() + metrics.descent());
    const CMFontSize copy = extent;
    EXPECT_EQ(copy.GetAscent(), extent.GetAscent());
}

TEST(CMPen, StyleCodes)
{
    struct Case
    {
        int nCode;
        Qt::PenStyle style;
        int nReadBack;
    };
    // Codes 1 and 6 both give the custom dash pattern, which reads back as 1, so code 6 does not
    // survive a round trip through the pen.
    const Case cases[] = {{-1, Qt::NoPen, -1},        {0, Qt::SolidLine, 0},     {1, Qt::CustomDashLine, 1},
                          {2, Qt::DotLine, 2},        {3, Qt::DashLine, 3},      {4, Qt::DashDotLine, 4},
                          {5, Qt::DashDotDotLine, 5}, {6, Qt::CustomDashLine, 1}};
    for (const Case& c : cases) {
        const CMPen pen(c.nCode, 7, gColorRed);
        EXPECT_EQ(pen.style(), c.style) << "code " << c.nCode;
        EXPECT_EQ(pen.GetPenStyle(), c.nReadBack) << "code " << c.nCode;
        EXPECT_EQ(pen.GetWidth(), 7);
        EXPECT_EQ(pen.GetColor(), gColorRed);
        if (c.style == Qt::CustomDashLine) {
            // Qt reads these lengths as dash and gap in turn, in multiples of the pen width.
            EXPECT_EQ(pen.dashPattern(), (QVector<qreal>{5, 3, 5, 3})) << "code " << c.nCode;
        }
    }
    // A pen made without arguments has no line style, so it draws nothing although it has a width
    // and a colour.
    const CMPen none;
    EXPECT_EQ(none.GetPenStyle(), -1);
    EXPECT_EQ(none.GetWidth(), 1);
    EXPECT_EQ(none.GetColor(), gColorBlack);
}
