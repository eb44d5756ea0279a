#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

using StaveMarkRereadTest = BuilderTest;

constexpr int kSpace = 20; // staff space in pixels

OcrElement Word(const QString& text, const QRect& box, float confidence = 95.0f)
{
    return {
        text, confidence, box.left(), box.top(), box.right() + 1, box.bottom() + 1, OcrElement::kNoPointSize,
        0};
}

TEST(UnreadMarkClusters, InkOfAMarksSizeThatNoWordCoversIsOneClusterPerMark)
{
    struct Case
    {
        const char* name;
        QVector<QRect> ink;
        QVector<OcrElement> words;
        QVector<QRect> clusters;
    };
    const Case cases[] = {
        {"the two letters of one mark",
         {QRect(100, 100, 20, 30), QRect(125, 95, 18, 45)},
         {},
         {QRect(100, 95, 43, 45)}},
        {"two marks a word space apart",
         {QRect(100, 100, 20, 30), QRect(140, 100, 20, 30)},
         {},
         {QRect(100, 100, 20, 30), QRect(140, 100, 20, 30)}},
        {"a word read over the ink", {QRect(100, 100, 20, 30)}, {Word("mf", QRect(98, 96, 30, 40))}, {}},
        {"a word read elsewhere",
         {QRect(100, 100, 20, 30)},
         {Word("wind", QRect(300, 96, 60, 40))},
         {QRect(100, 100, 20, 30)}},
        {"an empty reading over the ink",
         {QRect(100, 100, 20, 30)},
         {Word(" ", QRect(98, 96, 30, 40))},
         {QRect(100, 100, 20, 30)}},
        {"letters read unsurely over the ink",
         {QRect(100, 100, 20, 30)},
         {Word("opp", QRect(98, 96, 30, 40), 40.0f)},
         {QRect(100, 100, 20, 30)}},
        {"a mark read unsurely over the ink",
         {QRect(100, 100, 20, 30)},
         {Word("pp", QRect(98, 96, 30, 40), 40.0f)},
         {}},
        {"a hyphen and a dot", {QRect(100, 110, 12, 3), QRect(200, 110, 4, 4)}, {}, {}},
        {"a clef's height", {QRect(100, 40, 30, 150)}, {}, {}},
        {"a row of glyphs too long for a mark", {QRect(100, 100, 70, 30), QRect(175, 100, 70, 30)}, {}, {}},
    };
    for (const Case& c : cases) {
        OcrReading reading;
        reading.elements = c.words;
        EXPECT_EQ(CLoadSem::UnreadMarkClusters(c.ink, reading, kSpace), c.clusters) << c.name;
    }
}

// Black text in the bold italic a mark is set in, on white, at (x, y) of a page-wide two-colour picture of
// the kind the stave-text pass paints; the painted ink's box is returned.
QRect Paint(QImage* picture, const QString& text, int x, int y)
{
    QImage glyphs(400, 120, QImage::Format_RGB32);
    glyphs.fill(Qt::white);
    {
        QPainter painter(&glyphs);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setBold(true);
        font.setItalic(true);
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 90, text);
    }
    QRect box;
    for (int gy = 0; gy < glyphs.height(); ++gy) {
        for (int gx = 0; gx < glyphs.width(); ++gx) {
            if (qGray(glyphs.pixel(gx, gy)) >= 128)
                continue;
            picture->scanLine(y + gy)[x + gx] = 1;
            box = box.united(QRect(x + gx, y + gy, 1, 1));
        }
    }
    return box;
}

TEST_F(StaveMarkRereadTest, AMarkTheBlockReadingPassedOverIsReadAloneAndAWordIsNot)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    QImage picture(1200, 600, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    MakeBuilder();
    const QRect mark = Paint(&picture, QStringLiteral("mf"), 100, 100);
    const QRect word = Paint(&picture, QStringLiteral("wind"), 600, 100);
    builder->m_staveTextInk = {mark, word};
    // The block reading returned one word elsewhere on the page, unsure letters over the mark and nothing
    // over the word.
    OcrReading reading;
    reading.elements.append(Word(QStringLiteral("Lied"), QRect(100, 400, 80, 40)));
    reading.symbols.append({QStringLiteral("L"), 95.0f, 100, 400, 120, 440});
    reading.elements.append(Word(QStringLiteral("nt"), mark, 30.0f));
    reading.elements.back().nFirstSymbol = 1;
    reading.symbols.append(
        {QStringLiteral("n"), 30.0f, mark.left(), mark.top(), mark.center().x(), mark.bottom()});
    builder->RereadUnreadMarks(&reader, picture, kSpace * 1024, &reading);
    ASSERT_EQ(reading.elements.size(), 3);
    EXPECT_EQ(reading.elements[0].text, QStringLiteral("Lied"));
    // The unsure letters give way to the mark.
    EXPECT_TRUE(reading.elements[1].text.isEmpty());
    const OcrElement& read = reading.elements[2];
    EXPECT_EQ(read.text, QStringLiteral("mf"));
    EXPECT_TRUE(mark.intersects(QRect(QPoint(read.left, read.top), QPoint(read.right - 1, read.bottom - 1))));
    // Its letters follow the reading's symbols, where its first symbol says.
    EXPECT_EQ(read.nFirstSymbol, 2);
    EXPECT_EQ(reading.symbols.size(), 2 + read.text.size());
}

} // namespace
