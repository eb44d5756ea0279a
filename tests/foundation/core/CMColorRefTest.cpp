/*
 * Checks a colour type built on QColor: how components are narrowed, what an invalid colour turns
 * into, and two binary forms. The packed form is four bytes and drops alpha, while the raw form is
 * sixteen bytes and keeps alpha and the colour model. Most tests pass a colour through a
 * constructor or reader and compare the outcome with ExpectRgba or as hex text. Reads that fail
 * must leave the target colour as it was.
 */
#include "foundation/core/CMColorRef.h"
#include "foundation/core/Colors.h"

#include "kit/Bytes.h"

#include <gtest/gtest.h>

namespace {

using kit::FromHex;
using kit::Hex;

// The spec is compared first because an HSV or CMYK colour can report the same red, green and blue
// as an RGB one. The label names the table row in a failure message.
void ExpectRgba(const QColor& color, int r, int g, int b, int a, const char* label = "")
{
    EXPECT_EQ(color.spec(), QColor::Rgb) << label;
    EXPECT_EQ(color.red(), r) << label;
    EXPECT_EQ(color.green(), g) << label;
    EXPECT_EQ(color.blue(), b) << label;
    EXPECT_EQ(color.alpha(), a) << label;
}

QByteArray WrittenPacked(const CMColorRef& color)
{
    return kit::Written([&](QIODevice* d) { return color.Write(d); });
}

QByteArray WrittenRaw(const CMColorRef& color)
{
    return kit::Written([&](QIODevice* d) { return color.WriteRaw(d); });
}

TEST(CMColorRefTest, ComponentsKeepTheirLowByteAndAreOpaque)
{
    // Components are taken modulo 256: 300 - 256 = 44, -1 becomes 255 and 256 becomes 0. There is
    // no clamping to 255.
    ExpectRgba(CMColorRef(300, -1, 256), 44, 255, 0, 255);
    CMColorRef color;
    color.SetRGB(513, 128, -2);
    ExpectRgba(color, 1, 128, 254, 255);
    EXPECT_EQ(color.GetRed(), 1);
    EXPECT_EQ(color.GetGreen(), 128);
    EXPECT_EQ(color.GetBlue(), 254);

    // Packed values ignore their alpha byte.
    ExpectRgba(CMColorRef(0x00102030u), 0x10, 0x20, 0x30, 255);
    color.SetRGB(0x7FA0B0C0u);
    ExpectRgba(color, 0xA0, 0xB0, 0xC0, 255);
    EXPECT_EQ(color.GetRGB(), 0xFFA0B0C0u);
    EXPECT_EQ(color.GetRGBValue(), 0xFFA0B0C0u);

    // A translucent platform colour still packs as opaque.
    EXPECT_EQ(CMColorRef(QColor(1, 2, 3, 4)).GetRGB(), 0xFF010203u);
}

TEST(CMColorRefTest, DefaultColorIsInvalidAndPacksAsBlack)
{
    const CMColorRef color;
    EXPECT_FALSE(color.isValid());
    EXPECT_EQ(color.spec(), QColor::Invalid);
    // The components of an invalid colour are 0 and packing forces alpha to 255, which gives
    // opaque black. The colour still differs from gColorBlack because equality also looks at the
    // spec.
    EXPECT_EQ(color.GetRGB(), 0xFF000000u);
    EXPECT_NE(color, gColorBlack);
}

TEST(CMColorRefTest, ComponentRecords)
{
    struct Case
    {
        CMColorRef::RGB16 rgb;
        bool valid;
    };
    // Components above 255 are rejected here rather than wrapped as in the integer constructor:
    // 256 would wrap to 0, but makes the whole colour invalid.
    for (const Case& c : {Case{{0, 128, 255}, true}, Case{{256, 0, 0}, false}, Case{{0, 0, 65535}, false}}) {
        const CMColorRef color(c.rgb);
        EXPECT_EQ(color.isValid(), c.valid) << c.rgb.red << " " << c.rgb.blue;
        // Starting from a valid colour shows that a record out of range replaces the old value
        // instead of being ignored.
        CMColorRef set(9, 9, 9);
        set.SetRGBColor(c.rgb);
        EXPECT_EQ(set, color);
        if (c.valid) {
            ExpectRgba(color, c.rgb.red, c.rgb.green, c.rgb.blue, 255);
            const CMColorRef::RGB16 back = color.GetRGBColor();
            EXPECT_EQ(back.red, c.rgb.red);
            EXPECT_EQ(back.green, c.rgb.green);
            EXPECT_EQ(back.blue, c.rgb.blue);
        } else {
            // Invalid with every component 0, alpha included.
            EXPECT_EQ(Hex(WrittenRaw(color)), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
        }
    }
}

TEST(CMColorRefTest, SetColorMakesAnRgbColor)
{
    struct Case
    {
        QColor source;
        int r, g, b, a;
    };
    // Sources in other models are converted to RGB with alpha kept, and an invalid source becomes
    // opaque black. A hue of 2/3 is 240 degrees, which is pure blue.
    const Case cases[] = {
        {QColor(10, 20, 30, 40), 10, 20, 30, 40},
        {QColor(), 0, 0, 0, 255},
        {QColor::fromHsv(0, 255, 255), 255, 0, 0, 255},
        {QColor::fromCmyk(0, 255, 255, 0, 128), 255, 0, 0, 128},
        {QColor::fromHslF(2.0 / 3.0, 1.0, 0.5), 0, 0, 255, 255},
    };
    for (const Case& c : cases) {
        CMColorRef color(5, 5, 5);
        color.SetColor(CMColorRef(c.source));
        ExpectRgba(color, c.r, c.g, c.b, c.a, qPrintable(c.source.name()));
    }
}

TEST(CMColorRefTest, PackedForm)
{
    struct Case
    {
        CMColorRef color;
        const char* bytes;
    };
    // The bytes are the 0xAARRGGBB value in little-endian order: (1, 152, 207) is 0xFF0198CF,
    // stored as CF 98 01 FF. The last case has alpha 0 and is still written with FF.
    for (const Case& c : {Case{CMColorRef(1, 152, 207), "CF 98 01 FF"}, Case{CMColorRef(), "00 00 00 FF"},
                          Case{CMColorRef(QColor(255, 0, 128, 0)), "80 00 FF FF"}}) {
        EXPECT_EQ(Hex(WrittenPacked(c.color)), c.bytes);
    }

    // Two records follow each other, so the second read succeeds only if the first consumed
    // exactly four bytes. The alpha byte 00 of the first record is ignored.
    kit::ReadDevice device(FromHex("10 20 30 00 CF 98 01 FF"));
    CMColorRef color;
    EXPECT_TRUE(color.Read(device.get()));
    ExpectRgba(color, 48, 32, 16, 255);
    EXPECT_TRUE(color.Read(device.get()));
    EXPECT_EQ(color, gColorCerulean);
}

TEST(CMColorRefTest, RawForm)
{
    struct Case
    {
        QColor color;
        const char* bytes;
    };
    // A record is a 32-bit model number, then 16-bit words for alpha and the components,
    // little-endian. An 8-bit value fills both bytes of its word, so 28 (1C) becomes 1C 1C. Hue is
    // stored in hundredths of a degree: 120 * 100 = 12000 = 0x2EE0, stored as E0 2E.
    const Case cases[] = {
        {QColor(28, 100, 224), "01 00 00 00 FF FF 1C 1C 64 64 E0 E0 00 00 00 00"},
        {QColor(), "00 00 00 00 FF FF 00 00 00 00 00 00 00 00 00 00"},
        {QColor(1, 2, 3, 128), "01 00 00 00 80 80 01 01 02 02 03 03 00 00 00 00"},
        // Other models keep their own components; CMYK fills the fourth slot with black.
        {QColor::fromCmyk(255, 0, 0, 128), "03 00 00 00 FF FF FF FF 00 00 00 00 80 80 00 00"},
        {QColor::fromHsv(120, 255, 255), "02 00 00 00 FF FF E0 2E FF FF FF FF 00 00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(WrittenRaw(CMColorRef(c.color))), c.bytes) << qPrintable(c.color.name());
}

TEST(CMColorRefTest, RawRecordsReadBackAsRgb)
{
    struct Case
    {
        QColor written;
        int r, g, b, a;
    };
    // Reading converts the stored model to RGB. HSL lightness 128 lies just above the middle of 0
    // to 255, so red comes back as (255, 1, 1) and not (255, 0, 0). In the last row 0.5 * 255 =
    // 127.5 rounds to 128.
    const Case cases[] = {
        {QColor(28, 100, 224), 28, 100, 224, 255},
        {QColor(1, 2, 3, 128), 1, 2, 3, 128},
        // The default colour comes back as opaque black.
        {QColor(), 0, 0, 0, 255},
        {QColor::fromHsv(120, 255, 255), 0, 255, 0, 255},
        {QColor::fromCmyk(0, 255, 0, 0), 255, 0, 255, 255},
        {QColor::fromHsl(0, 255, 128, 200), 255, 1, 1, 200},
        {QColor::fromRgbF(0.5, 0.25, 1.0).convertTo(QColor::ExtendedRgb), 128, 64, 255, 255},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = WrittenRaw(CMColorRef(c.written));
        ASSERT_EQ(bytes.size(), 16);
        kit::ReadDevice device(bytes);
        CMColorRef color(9, 9, 9);
        EXPECT_TRUE(color.ReadRaw(device.get())) << qPrintable(Hex(bytes));
        ExpectRgba(color, c.r, c.g, c.b, c.a, qPrintable(Hex(bytes)));
    }

    kit::ReadDevice device(WrittenRaw(CMColorRef()));
    CMColorRef color;
    ASSERT_TRUE(color.ReadRaw(device.get()));
    EXPECT_EQ(color, gColorBlack);

    // The padding bytes carry no meaning.
    kit::ReadDevice padded(FromHex("01 00 00 00 FF FF 1C 1C 64 64 E0 E0 00 00 AB CD"));
    ASSERT_TRUE(color.ReadRaw(padded.get()));
    EXPECT_EQ(color, gColorSelection);
}

TEST(CMColorRefTest, FailedReadsLeaveTheColor)
{
    struct Case
    {
        const char* bytes;
        bool raw;
    };
    // The short inputs end one byte before a full record. Model numbers 6 and -1 fall outside the
    // QColor specs, which run from 0 to 5, so the record is refused although its length is right.
    const Case cases[] = {
        {"", false},
        {"10 20 30", false},
        {"01 00 00 00 FF FF 1C 1C 64 64 E0 E0 00 00 00", true},
        // A colour model the platform does not know marks a damaged record.
        {"06 00 00 00 FF FF 1C 1C 64 64 E0 E0 00 00 00 00", true},
        {"FF FF FF FF FF FF 1C 1C 64 64 E0 E0 00 00 00 00", true},
    };
    for (const Case& c : cases) {
        kit::ReadDevice device(FromHex(c.bytes));
        CMColorRef color(7, 8, 9);
        EXPECT_FALSE(c.raw ? color.ReadRaw(device.get()) : color.Read(device.get())) << c.bytes;
        EXPECT_EQ(color, CMColorRef(7, 8, 9)) << c.bytes;
    }
    CMColorRef color(7, 8, 9);
    EXPECT_FALSE(color.Read(nullptr));
    EXPECT_FALSE(color.ReadRaw(nullptr));
    // ReadDevice cannot be written to, so both writers have to report the failure.
    kit::ReadDevice readOnly(FromHex("00"));
    EXPECT_FALSE(color.Write(readOnly.get()));
    EXPECT_FALSE(color.WriteRaw(readOnly.get()));
}

TEST(CMColorRefTest, CopiesKeepModelAndComponents)
{
    const CMColorRef hsv(QColor::fromHsv(200, 100, 50, 77));
    CMColorRef copy(hsv);
    EXPECT_EQ(copy.spec(), QColor::Hsv);
    EXPECT_EQ(copy, hsv);
    CMColorRef assigned;
    assigned = hsv;
    // Comparing raw bytes covers the model number, alpha and stored components, which a comparison
    // of RGB values would not tell apart.
    EXPECT_EQ(Hex(WrittenRaw(assigned)), Hex(WrittenRaw(hsv)));
}

} // namespace
