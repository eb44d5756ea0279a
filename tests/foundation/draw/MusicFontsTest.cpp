#include "foundation/draw/MusicFonts.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "kit/InkCanvas.h"
#include "kit/SourceTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int kFirstCode = 0xF021;
const int kLastCode = 0xF0FF;

// The codes that the glyph map gives a glyph in one font ("Sc" or "Sce"), with their roles.
QMap<int, QString> MappedCodes(const QString& font)
{
    QMap<int, QString> codes;
    QFile file(kit::SourcePath(QStringLiteral("resources/fonts/glyph-map.tsv")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return codes;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        if (fields.size() != 5 || !fields[0].startsWith(QLatin1String("F0")) || fields[1] != font)
            continue;
        codes.insert(fields[0].toInt(nullptr, 16), fields[3]);
    }
    return codes;
}

QRawFont ResourceFont(const QString& file, qreal pixelSize)
{
    QFile resource(file);
    if (!resource.open(QIODevice::ReadOnly))
        return QRawFont();
    return QRawFont(resource.readAll(), pixelSize);
}

// Dark pixels of one character drawn in a font, on a canvas large enough for the tallest glyph (the clefs
// reach one and a half ems above the baseline, the flags of down stems one and a half below).
int InkOf(const QFont& font, int code)
{
    const int size = font.pixelSize();
    QImage image(size * 3, size * 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(size, size * 2), QString(QChar(code)));
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(row[x]) < 128)
                ++ink;
    }
    return ink;
}

// A sheet of every mapped glyph of a font, on a five-line staff whose bottom line is the baseline, so that a
// person can check shapes, sizes and vertical placement.
void SaveSheet(const QString& family, const QMap<int, QString>& codes, const QString& path)
{
    const int size = 64;
    const int cellWidth = size * 2, cellHeight = size * 3, columns = 12;
    const int rows = (codes.size() + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont music(family);
    music.setPixelSize(size);
    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPixelSize(11);
    int i = 0;
    for (auto it = codes.constBegin(); it != codes.constEnd(); ++it, ++i) {
        const int left = (i % columns) * cellWidth, top = (i / columns) * cellHeight;
        const int originX = left + size / 2, baseline = top + size * 2;
        painter.setPen(QColor(190, 190, 255));
        for (int line = 0; line < 5; ++line)
            painter.drawLine(left + 2, baseline - line * size / 4, left + cellWidth - 3,
                             baseline - line * size / 4);
        painter.setPen(QColor(255, 190, 190));
        painter.drawLine(originX, top + 14, originX, top + cellHeight - 4);
        painter.setPen(QColor(225, 225, 225));
        painter.drawRect(left, top, cellWidth - 1, cellHeight - 1);
        painter.setPen(Qt::red);
        painter.setFont(label);
        painter.drawText(left + 3, top + 12, QString::number(it.key(), 16).toUpper());
        painter.setPen(Qt::black);
        painter.setFont(music);
        painter.drawText(QPointF(originX, baseline), QString(QChar(it.key())));
    }
    painter.end();
    sheet.save(path);
}

class MusicFontsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(RegisterMusicFonts()); }
};

TEST_F(MusicFontsTest, BothFontsRegisterUnderTheirFamilyNames)
{
    const QStringList families = QFontDatabase().families();
    EXPECT_TRUE(families.contains(QStringLiteral("NeumalisSc")));
    EXPECT_TRUE(families.contains(QStringLiteral("NeumalisSce")));
    EXPECT_EQ(ResourceFont(QStringLiteral(":/fonts/NeumalisSc.ttf"), 100).familyName(),
              QStringLiteral("NeumalisSc"));
    EXPECT_EQ(ResourceFont(QStringLiteral(":/fonts/NeumalisSce.ttf"), 100).familyName(),
              QStringLiteral("NeumalisSce"));
    // A second registration changes nothing.
    EXPECT_TRUE(RegisterMusicFonts());
    EXPECT_EQ(QFontDatabase().families().count(QStringLiteral("NeumalisSc")), 1);
}

TEST_F(MusicFontsTest, TheLicenceShipsBesideTheFonts)
{
    QFile licence(QStringLiteral(":/fonts/OFL.txt"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QByteArray text = licence.readAll();
    EXPECT_TRUE(text.contains("SIL OPEN FONT LICENSE"));
    EXPECT_TRUE(text.contains("Liberation"));
    EXPECT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../share/cantivo/fonts/OFL.txt")));
}

// Every mapped code draws ink and every other code of the symbol range draws none, in both fonts; the sheets
// are left in the test output folder for a look.
TEST_F(MusicFontsTest, MappedCodesHaveInkAndOthersNone)
{
    for (const QString& font : {QStringLiteral("Sc"), QStringLiteral("Sce")}) {
        const QString family = QStringLiteral("Neumalis") + font;
        const QMap<int, QString> mapped = MappedCodes(font);
        ASSERT_FALSE(mapped.isEmpty()) << "glyph map not found";
        SaveSheet(family, mapped, kit::OutputImagePath(family + ".png"));

        QFont music(family);
        music.setPixelSize(100);
        for (int code = kFirstCode; code <= kLastCode; ++code) {
            const int ink = InkOf(music, code);
            if (mapped.contains(code))
                EXPECT_GT(ink, 0) << family.toStdString() << " " << std::hex << code << " "
                                  << mapped.value(code).toStdString();
            else
                EXPECT_EQ(ink, 0) << family.toStdString() << " " << std::hex << code;
        }
        EXPECT_EQ(InkOf(music, 0xF020), 0);
    }
    EXPECT_EQ(MappedCodes(QStringLiteral("Sce")).keys(),
              (QList<int>{0xF0BF, 0xF0C0, 0xF0C1, 0xF0C2, 0xF0C3, 0xF0C5, 0xF0C6, 0xF0C7, 0xF0C8, 0xF0C9}));
}

// The drawing context measures a music character by its low byte, so the low code must be the same glyph.
TEST_F(MusicFontsTest, LowByteCodesAreTheSameGlyphs)
{
    for (const QString& file :
         {QStringLiteral(":/fonts/NeumalisSc.ttf"), QStringLiteral(":/fonts/NeumalisSce.ttf")}) {
        const QRawFont raw = ResourceFont(file, 100);
        ASSERT_TRUE(raw.isValid());
        for (int code = 0xF020; code <= kLastCode; ++code) {
            ASSERT_TRUE(raw.supportsCharacter(QChar(code))) << std::hex << code;
            const QVector<quint32> high = raw.glyphIndexesForString(QString(QChar(code)));
            const QVector<quint32> low = raw.glyphIndexesForString(QString(QChar(code & 0xFF)));
            EXPECT_EQ(high, low) << std::hex << code;
        }
    }
}

// One sharp drawn and measured at a device size by a drawing context, as the score draws its symbols.
struct DrawnSharp
{
    QString family;
    int inkWidth = 0;
    int measuredWidth = 0;
};

DrawnSharp DrawSharp(int pixelSize)
{
    kit::Canvas canvas(200, 200);
    CMFont font;
    font.SetDeviceFont(CMString("NeumalisSc"), pixelSize, canvas.DC(), 0);
    canvas.DC()->SelectFont(&font);
    DrawnSharp drawn;
    drawn.measuredWidth = canvas.DC()->GetCharWidth(QChar(0xF0A9));
    canvas.DC()->DrawChar(200, 400, QChar(0xF0A9), false);
    drawn.family = QFontInfo(canvas.DC()->font()).family();
    drawn.inkWidth = kit::InkBounds(canvas.Finish()).width();
    return drawn;
}

// Runs in a process where nothing has registered the music fonts yet: a context draws a sharp, the fonts are
// registered as the program's start-up does, and the sharp is drawn again at the same size. Answers the
// number of drawings that were not the music font's sharp, each described on the error output.
int FaultsOfAFirstDrawing()
{
    const int pixelSize = 40;
    const DrawnSharp first = DrawSharp(pixelSize);
    const bool registered = RegisterMusicFonts();
    const DrawnSharp again = DrawSharp(pixelSize);
    if (!registered) {
        std::fprintf(stderr, "the music fonts could not be registered\n");
        return 1;
    }
    // The sharp's ink and advance at the device size, and its advance at the measuring font's logical size
    // (four units to a pixel at the default mapping).
    const QRawFont device = ResourceFont(QStringLiteral(":/fonts/NeumalisSc.ttf"), pixelSize);
    const QRawFont logical = ResourceFont(QStringLiteral(":/fonts/NeumalisSc.ttf"), 4 * pixelSize);
    const QVector<quint32> glyph = device.glyphIndexesForString(QString(QChar(0xF0A9)));
    if (glyph.size() != 1) {
        std::fprintf(stderr, "the music font has no sharp\n");
        return 1;
    }
    const int inkWidth = static_cast<int>(std::lround(device.boundingRect(glyph[0]).width()));
    const int measuredWidth = static_cast<int>(std::lround(logical.advancesForGlyphIndexes(glyph)[0].x()));
    int faults = 0;
    for (const DrawnSharp* drawn : {&first, &again}) {
        const char* when = drawn == &first ? "before" : "after";
        if (drawn->family != QLatin1String("NeumalisSc") || std::abs(drawn->inkWidth - inkWidth) > 1 ||
            std::abs(drawn->measuredWidth - measuredWidth) > 1) {
            std::fprintf(stderr, "%s registration: family %s, ink %d px (font %d), measured %d (font %d)\n", when,
                         qPrintable(drawn->family), drawn->inkWidth, inkWidth, drawn->measuredWidth,
                         measuredWidth);
            ++faults;
        }
    }
    return faults;
}

// Measuring or drawing a music character before its font is in the font database makes the platform choose a
// fallback family for that size, and it keeps that choice for the rest of the process even once the font is
// registered: symbols of that size would be drawn in a text font. A drawing context therefore makes sure of
// the music fonts before it measures anything. The check needs a process of its own, as the fonts stay
// registered once they are; the threadsafe style starts the test program afresh for it.
TEST(MusicFontsFirstUse, ADrawingBeforeTheStartUpRegistersTheFontsIsInTheMusicFont)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(FaultsOfAFirstDrawing()), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
