#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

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
        {"a mark read unsurely over the ink, which may have lost a letter",
         {QRect(100, 100, 20, 30)},
         {Word("pp", QRect(98, 96, 30, 40), 40.0f)},
         {QRect(100, 100, 20, 30)}},
        {"a mark read surely over the ink",
         {QRect(100, 100, 20, 30)},
         {Word("pp", QRect(98, 96, 30, 40))},
         {}},
        {"signs and figures read surely over the ink, which are no word",
         {QRect(100, 100, 20, 30)},
         {Word("$400", QRect(98, 96, 30, 40))},
         {QRect(100, 100, 20, 30)}},
        {"a word with a figure read surely over the ink",
         {QRect(100, 100, 20, 30)},
         {Word("4th", QRect(98, 96, 30, 40))},
         {}},
        {"a sure word that took ink of the row under the mark with it",
         {QRect(100, 100, 20, 30), QRect(104, 142, 14, 10)},
         {Word("it", QRect(98, 98, 24, 56))},
         {QRect(100, 100, 20, 30)}},
        {"a sure word that took ink of the row over the mark with it",
         {QRect(100, 100, 20, 30), QRect(104, 76, 14, 10)},
         {Word("it", QRect(98, 76, 24, 56))},
         {QRect(100, 100, 20, 30)}},
        {"the reader's word for a mark's letters, with a speck under the mark",
         {QRect(100, 100, 20, 30), QRect(104, 148, 1, 8)},
         {Word("If", QRect(98, 98, 24, 58))},
         {}},
        {"a mark read surely with a speck under it",
         {QRect(100, 100, 20, 30), QRect(104, 148, 1, 8)},
         {Word("ff", QRect(98, 98, 24, 58))},
         {}},
        {"a mark's first letter read surely over the ink, the rest lost",
         {QRect(100, 100, 20, 30), QRect(118, 96, 20, 40)},
         {Word("m", QRect(98, 96, 42, 40))},
         {QRect(100, 96, 38, 40)}},
        {"a sure word a little taller than the ink",
         {QRect(100, 100, 20, 30)},
         {Word("it", QRect(98, 92, 24, 46))},
         {}},
        // A joined "mp" read surely as a quote and a capital P: a mark's letters alone are the mark misread.
        {"a mark's letters and signs read surely over the ink, which are no mark",
         {QRect(100, 100, 20, 30)},
         {Word("\"P", QRect(98, 96, 30, 40), 66.0f)},
         {QRect(100, 100, 20, 30)}},
        // The swash s of an "sfpp" read apart from its "fpp": the mark read beside it takes it.
        {"a mark's letter alone read surely over the ink",
         {QRect(100, 100, 20, 30)},
         {Word("S", QRect(98, 96, 30, 40), 66.0f)},
         {}},
        {"a word of a mark's letters and another read surely over the ink",
         {QRect(100, 100, 20, 30)},
         {Word("Pfad", QRect(98, 96, 30, 40), 66.0f)},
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

// Copies the dark pixels of a painted image into the picture at (x, y); returns their box there.
QRect CopyInk(const QImage& glyphs, QImage* picture, int x, int y)
{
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

// Black italic text on white, at (x, y) of a page-wide two-colour picture of the kind the stave-text pass
// paints; the painted ink's box is returned.
QRect PaintInItalic(QImage* picture, const QString& text, int x, int y, bool bBold, int nPixels)
{
    QImage glyphs(400, 120, QImage::Format_RGB32);
    glyphs.fill(Qt::white);
    {
        QPainter painter(&glyphs);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setBold(bBold);
        font.setItalic(true);
        font.setPixelSize(nPixels);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 90, text);
    }
    return CopyInk(glyphs, picture, x, y);
}

// A mark's letters, in the bold italic a mark is set in.
QRect Paint(QImage* picture, const QString& text, int x, int y)
{
    return PaintInItalic(picture, text, x, y, true, 48);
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

// A mark the block reading was unsure of is read again alone: read so with more letters (the swash s it lost
// of an "sfpp"), that reading takes its place; read as the same mark, the block reading's stays, once.
TEST_F(StaveMarkRereadTest, AnUnsureMarkGivesWayOnlyToAMarkOfMoreLettersReadAlone)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    const struct
    {
        const char* painted;
        const char* blockReading;
        const char* marks;
    } cases[] = {
        {"sfpp", "fpp", "sfpp"},
        {"mf", "mf", "mf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.painted);
        QImage picture(1200, 600, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        picture.fill(0);
        MakeBuilder();
        const QRect mark = Paint(&picture, QString::fromLatin1(c.painted), 100, 100);
        builder->m_staveTextInk = {mark};
        OcrReading reading;
        reading.elements.append(Word(QString::fromLatin1(c.blockReading), mark, 39.0f));
        reading.symbols.append(
            {QStringLiteral("f"), 39.0f, mark.left(), mark.top(), mark.center().x(), mark.bottom()});
        builder->RereadUnreadMarks(&reader, picture, kSpace * 1024, &reading);
        QStringList marks;
        for (const OcrElement& element : reading.elements) {
            if (CLoadSem::IsStaveMarkWord(element.text.trimmed()))
                marks << element.text.trimmed().toLower();
        }
        EXPECT_EQ(marks, QStringList{QString::fromLatin1(c.marks)});
    }
}

// What a cluster read alone gives in place of the block reading's unsure mark of some letters over it (none
// for 0): a mark of more letters, or the word the reader makes of a mark alone ("Spp" of an "sfpp") where it
// stands for more letters than that unsure mark; such a word over no mark, or any other word, gives none.
TEST(MarkReadAlone, AClusterReadAloneGivesAMarkOfMoreLettersOnly)
{
    struct Case
    {
        const char* read;
        int nPartLetters;
        const char* mark;
    };
    const Case cases[] = {
        {"sfpp", 2, "sfpp"}, {"sfpp", 0, "sfpp"}, {"mf", 0, "mf"}, {"pp", 2, ""},   {"fp", 3, ""},
        {"Spp", 2, "sfpp"},  {"Sp", 2, "sfp"},    {"If", 1, "ff"}, {"Spp", 0, ""},  {"S", 0, ""},
        {"if", 0, ""},       {"Spp", 4, ""},      {"S", 1, ""},    {"wind", 0, ""}, {"wind", 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLoadSem::MarkReadAlone(QString::fromLatin1(c.read), c.nPartLetters),
                  QString::fromLatin1(c.mark))
            << c.read << " over " << c.nPartLetters;
    }
}

// Only ink of a mark's height is handed to the reader again: every mark in the bold italic face, set as
// the fixture sets it, passes; a syllable without a tall letter, and ink of a clef's height, do not.
TEST_F(StaveMarkRereadTest, OnlyInkOfAMarksHeightIsReadAgain)
{
    struct Case
    {
        const char* text;
        bool bMarkHeight;
    };
    const Case cases[] = {
        {"p", true},   {"f", true},    {"pp", true},  {"mf", true},   {"mp", true},   {"fp", true},
        {"sfz", true}, {"sfpp", true}, {"rfz", true}, {"ne", false},  {"a", false},   {"so", false},
        {"nun", false}, {"er", false},
    };
    for (const Case& c : cases) {
        QImage picture(600, 200, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        picture.fill(0);
        const QRect ink = Paint(&picture, QString::fromLatin1(c.text), 50, 20);
        EXPECT_EQ(CLoadSem::HasMarkHeight(ink.height(), kSpace), c.bMarkHeight)
            << c.text << " " << ink.height() << " px";
    }
    // A clef's curl or a brace's end, read as a "9" or ")" before, is taller than any mark.
    EXPECT_FALSE(CLoadSem::HasMarkHeight(3 * kSpace + 1, kSpace));
    EXPECT_TRUE(CLoadSem::HasMarkHeight(3 * kSpace, kSpace));
}

// A mark written with a felt pen, its letters run together over a stroke under them, as one piece of ink:
// strokes of one width through the points (x-heights, baseline at 0), painted at (x, y) with x-height
// xHeight. The ink's box is returned.
QRect PaintJoinedMark(QImage* picture, const QVector<QVector<QPointF>>& strokes, int x, int y, double xHeight)
{
    QPainterPath centre;
    for (const QVector<QPointF>& stroke : strokes) {
        centre.moveTo(stroke.first() * xHeight);
        for (int i = 1; i < stroke.size(); ++i)
            centre.lineTo(stroke[i] * xHeight);
    }
    QPainterPathStroker pen;
    pen.setWidth(0.32 * xHeight);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const QPainterPath ink = pen.createStroke(centre).simplified();
    QImage glyphs(400, 200, QImage::Format_RGB32);
    glyphs.fill(Qt::white);
    {
        QPainter painter(&glyphs);
        painter.translate(40, 120);
        painter.fillPath(ink, Qt::black);
    }
    return CopyInk(glyphs, picture, x, y);
}

TEST_F(StaveMarkRereadTest, AJoinedBrushMarkTheReaderMakesNothingOfIsReadByItsShape)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    QImage picture(1200, 600, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    MakeBuilder();
    // "sfpp": an s, an f whose crossbar runs into the first p, two p's, all on one stroke underneath that
    // cuts the descenders off.
    const QVector<QVector<QPointF>> sfpp = {
        {{0.75, -0.9}, {0.45, -1.02}, {0.15, -0.8}, {0.4, -0.5}, {0.7, -0.25}, {0.45, 0.0}, {0.05, -0.1}},
        {{1.85, -1.8}, {1.65, -2.05}, {1.45, -1.8}, {1.35, -0.5}, {1.3, 0.35}},
        {{0.95, -1.0}, {2.1, -1.0}},
        {{2.2, -1.0}, {2.2, 0.35}},
        {{2.2, -0.8}, {2.55, -1.05}, {2.95, -0.75}, {2.85, -0.2}, {2.45, -0.05}, {2.2, -0.2}},
        {{3.2, -1.0}, {3.2, 0.35}},
        {{3.2, -0.8}, {3.55, -1.05}, {3.95, -0.75}, {3.85, -0.2}, {3.45, -0.05}, {3.2, -0.2}},
        {{0.0, 0.5}, {4.0, 0.5}}};
    const QRect mark = PaintJoinedMark(&picture, sfpp, 100, 100, 22);
    const QRect word = Paint(&picture, QStringLiteral("dolce"), 600, 100);
    builder->m_staveTextInk = {mark, word};
    OcrReading reading;
    reading.elements.append(Word(QStringLiteral("st"), mark, 20.0f));
    reading.symbols.append({QStringLiteral("s"), 20.0f, mark.left(), mark.top(), mark.center().x(), mark.bottom()});
    builder->RereadUnreadMarks(&reader, picture, kSpace * 1024, &reading);
    // The unsure letters give way to the mark; the word beside it stays no mark.
    ASSERT_FALSE(reading.elements.isEmpty());
    EXPECT_TRUE(reading.elements[0].text.isEmpty());
    QStringList marks;
    for (const OcrElement& element : reading.elements) {
        if (CLoadSem::IsStaveMarkWord(element.text))
            marks << element.text;
    }
    EXPECT_EQ(marks, QStringList{QStringLiteral("sfpp")});
    const OcrElement& read = reading.elements.back();
    EXPECT_EQ(QRect(QPoint(read.left, read.top), QPoint(read.right - 1, read.bottom - 1)), mark);
    // One sure symbol a letter, within the mark, in reading order.
    ASSERT_EQ(reading.symbols.size(), read.nFirstSymbol + 4);
    for (int k = 0; k < 4; ++k) {
        const OcrSymbol& letter = reading.symbols[read.nFirstSymbol + k];
        EXPECT_EQ(letter.text, QString(QLatin1Char("sfpp"[k])));
        EXPECT_GT(letter.fConfidence, 60.0f);
        EXPECT_TRUE(mark.contains(QPoint(letter.left, letter.top)));
    }
}

} // namespace

namespace {

// A brush "fp" whose letters stand on one heavy flat foot instead of descenders, as one piece of ink at
// (x, y): the f a thin stem under a hook ending in a drop, with a short heavy crossbar low on it; the p a
// stem with a tall loop leaning off it. Pixels at about 300 dpi (a mark some 2.6 spaces tall); the ink's box
// is returned.
QRect PaintFootedFp(QImage* picture, int x, int y)
{
    QPainterPath ink;
    ink.setFillRule(Qt::WindingFill);
    ink.addRect(QRectF(0, 47, 41, 11));  // the foot
    ink.addRect(QRectF(12, 3, 3.5, 45)); // the f's stem
    ink.addRect(QRectF(1, 29, 21, 8));   // its crossbar
    ink.addEllipse(QPointF(19, 8), 3.5, 5);
    ink.addRect(QRectF(25, 24, 3.5, 24)); // the p's stem
    QPainterPath hook, loop;
    hook.moveTo(13.5, 4);
    hook.quadTo(16, -1, 19.5, 5);
    loop.moveTo(26.5, 42);
    loop.cubicTo(28, 24, 34, 10, 39, 14);
    loop.cubicTo(41, 20, 36, 36, 27, 40);
    QPainterPathStroker pen;
    pen.setWidth(3.0);
    pen.setCapStyle(Qt::RoundCap);
    ink.addPath(pen.createStroke(hook));
    pen.setWidth(4.5);
    ink.addPath(pen.createStroke(loop));
    QImage glyphs(200, 120, QImage::Format_RGB32);
    glyphs.fill(Qt::white);
    {
        QPainter painter(&glyphs);
        painter.translate(20, 20);
        painter.fillPath(ink.simplified(), Qt::black);
    }
    return CopyInk(glyphs, picture, x, y);
}

// The footed mark, of which the block reading made unsure letters and the text reader alone makes no mark,
// is read by its shape.
TEST_F(StaveMarkRereadTest, AFootedBrushMarkIsReadByItsShape)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    QImage picture(1200, 600, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    MakeBuilder();
    const QRect mark = PaintFootedFp(&picture, 100, 100);
    builder->m_staveTextInk = {mark};
    OcrReading reading;
    reading.elements.append(Word(QStringLiteral("ie"), mark, 30.0f));
    builder->RereadUnreadMarks(&reader, picture, kSpace * 1024, &reading);
    QStringList words;
    for (const OcrElement& element : reading.elements)
        words << element.text;
    EXPECT_EQ(words, (QStringList{QString(), QStringLiteral("fp")}));
}

// The block reading made a sure "2" of the footed mark: that one piece of ink is read by its shape and the
// "2" gives way; a sure word beside it, a sure word that reaches beyond a second such mark, and a sure "8"
// made of a bracket's end stand.
TEST_F(StaveMarkRereadTest, AFootedBrushMarkTheBlockReadingMadeASureWordOfIsReadByItsShape)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    QImage picture(1200, 600, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    MakeBuilder();
    const QRect mark = PaintFootedFp(&picture, 100, 100);
    const QRect within = PaintFootedFp(&picture, 100, 300);
    const QRect word = Paint(&picture, QStringLiteral("dolce"), 600, 100);
    // The right end of a tuplet bracket, which the block reading took for a sure "8".
    QRect bracket;
    for (int y = 300; y < 326; ++y) {
        for (int x = 400; x < 420; ++x) {
            if (y >= 323 || x >= 417) {
                picture.scanLine(y)[x] = 1;
                bracket = bracket.united(QRect(x, y, 1, 1));
            }
        }
    }
    builder->m_staveTextInk = {mark, within, word, bracket};
    OcrReading reading;
    reading.elements.append(Word(QStringLiteral("2"), mark, 89.0f));
    reading.elements.append(Word(QStringLiteral("Solo"), within.adjusted(0, 0, 3 * kSpace, 0), 90.0f));
    reading.elements.append(Word(QStringLiteral("dolce"), word, 92.0f));
    reading.elements.append(Word(QStringLiteral("8"), bracket, 87.0f));
    builder->RereadUnreadMarks(&reader, picture, kSpace * 1024, &reading);
    ASSERT_EQ(reading.elements.size(), 5);
    EXPECT_EQ(reading.elements[3].text, QStringLiteral("8"));
    EXPECT_TRUE(reading.elements[0].text.isEmpty());
    EXPECT_EQ(reading.elements[1].text, QStringLiteral("Solo"));
    EXPECT_EQ(reading.elements[2].text, QStringLiteral("dolce"));
    const OcrElement& read = reading.elements[4];
    EXPECT_EQ(read.text, QStringLiteral("fp"));
    EXPECT_EQ(QRect(QPoint(read.left, read.top), QPoint(read.right - 1, read.bottom - 1)), mark);
}

// The block reading made a sure word of a footed mark and the accent over it ("i") or the stroke under it
// ("it"): the mark is read by its shape, and the word that reached into the other row gives way; a sure
// word of the mark's own row stands.
TEST_F(StaveMarkRereadTest, ASureWordReachingIntoTheRowOverOrUnderAMarkGivesWayToIt)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    const struct
    {
        const char* name;
        int nOtherRow; // the other row's ink, in spaces from the mark's top (negative: over it)
        bool bLone;    // the mark alone in its row (a cluster of its own) or beside a second piece of ink
    } cases[] = {
        {"an accent over a lone mark", -2, true},
        {"a stroke under a lone mark", 4, true},
        {"an accent over a mark beside other ink", -2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(1200, 600, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        picture.fill(0);
        MakeBuilder();
        const QRect mark = PaintFootedFp(&picture, 100, 200);
        QRect other(mark.left() + 4, mark.top() + c.nOtherRow * kSpace, 30, 12);
        for (int y = other.top(); y <= other.bottom(); ++y)
            std::fill_n(picture.scanLine(y) + other.left(), other.width(), uchar(1));
        builder->m_staveTextInk = {mark, other};
        // Ink close beside the mark in its row makes one cluster too wide for a mark with it: the mark is
        // then looked at as a piece of its own.
        if (!c.bLone) {
            const QRect beside(mark.right() + 3, mark.top(), 4 * kSpace, mark.height());
            builder->m_staveTextInk.append(beside);
        }
        OcrReading reading;
        reading.elements.append(Word(QStringLiteral("it"), mark.united(other), 90.0f));
        reading.elements.append(Word(QStringLiteral("dolce"), QRect(600, 200, 120, 40), 92.0f));
        builder->RereadUnreadMarks(&reader, picture, kSpace * 1024, &reading);
        QStringList words;
        for (const OcrElement& element : reading.elements) {
            if (!element.text.trimmed().isEmpty())
                words << element.text.trimmed();
        }
        EXPECT_EQ(words, (QStringList{QStringLiteral("dolce"), QStringLiteral("fp")}));
    }
}

// A brush "mp" of two pieces of ink at (x, y): an m of two heavy arches standing on the baseline, and beside
// it a footed p, its tall loop leaning off a thin stem on a heavy slab. Pixels at about 300 dpi; the two
// boxes are returned. By its shape alone the pair lies about as near a "pp" as an "mp".
QVector<QRect> PaintFootedMp(QImage* picture, int x, int y)
{
    QPainterPath m;
    m.moveTo(2, 44);
    m.lineTo(3, 20);
    m.quadTo(7, 14, 11, 20);
    m.lineTo(11, 44);
    m.moveTo(11, 24);
    m.quadTo(15, 14, 19, 22);
    m.lineTo(19, 44);
    QPainterPathStroker heavy;
    heavy.setWidth(6.0);
    heavy.setCapStyle(Qt::RoundCap);
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addRect(QRectF(0, 45, 20, 11));  // the slab
    p.addRect(QRectF(2, 24, 3.5, 22)); // the stem
    QPainterPath loop;
    loop.moveTo(3.5, 40);
    loop.cubicTo(5, 20, 12, 6, 17, 10);
    loop.cubicTo(19, 16, 14, 32, 4, 36);
    QPainterPathStroker pen;
    pen.setWidth(5.0);
    pen.setCapStyle(Qt::RoundCap);
    p.addPath(pen.createStroke(loop));
    QVector<QRect> boxes;
    for (const auto& [path, dx] :
         {std::make_pair(heavy.createStroke(m), 0), std::make_pair(p.simplified(), 22)}) {
        QImage glyphs(200, 120, QImage::Format_RGB32);
        glyphs.fill(Qt::white);
        {
            QPainter painter(&glyphs);
            painter.translate(20, 20);
            painter.fillPath(path, Qt::black);
        }
        boxes.append(CopyInk(glyphs, picture, x + dx, y));
    }
    return boxes;
}

// The block reading was sure of the m of a brush "mp" and lost its p: the two pieces are read by their shape
// as a mark that begins with an m, and the "m" gives way to it.
TEST_F(StaveMarkRereadTest, AMarkWhoseFirstLetterTheBlockReadingWasSureOfIsReadAsAMarkBeginningSo)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    QImage picture(1200, 600, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    MakeBuilder();
    const QVector<QRect> pieces = PaintFootedMp(&picture, 100, 200);
    const QRect mark = pieces[0].united(pieces[1]);
    builder->m_staveTextInk = pieces;
    OcrReading reading;
    reading.elements.append(Word(QStringLiteral("m"), mark, 87.0f));
    builder->RereadUnreadMarks(&reader, picture, kSpace * 1024, &reading);
    QStringList words;
    for (const OcrElement& element : reading.elements) {
        if (!element.text.trimmed().isEmpty())
            words << element.text.trimmed();
    }
    EXPECT_EQ(words, QStringList{QStringLiteral("mp")});
}

// A direction's words, in the plain italic a direction is set in.
QRect PaintItalic(QImage* picture, const QString& text, int x, int y)
{
    return PaintInItalic(picture, text, x, y, false, 44);
}

// The block reading passes over a direction standing alone between the staves, or makes unsure capitals of
// it ("CFeSC."): the ink no sure word covers is read again alone, and a direction read so takes the place
// of the unsure letters. A word that is no direction, and ink a sure word covers, keep the block reading's.
TEST_F(StaveMarkRereadTest, ADirectionTheBlockReadingPassedOverOrMisreadIsReadAlone)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    QImage picture(1600, 600, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    MakeBuilder();
    const QRect dim = PaintItalic(&picture, QStringLiteral("dim."), 100, 100);
    const QRect cresc = PaintItalic(&picture, QStringLiteral("cresc."), 500, 100);
    const QRect wind = PaintItalic(&picture, QStringLiteral("wind"), 900, 100);
    const QRect rit = PaintItalic(&picture, QStringLiteral("rit."), 1300, 100);
    builder->m_staveTextInk = {dim, cresc, wind, rit};
    OcrReading reading;
    reading.elements.append(Word(QStringLiteral("CFeSC."), cresc, 53.0f));
    reading.symbols.append(
        {QStringLiteral("C"), 53.0f, cresc.left(), cresc.top(), cresc.center().x(), cresc.bottom()});
    reading.elements.append(Word(QStringLiteral("rif."), rit, 91.0f));
    reading.elements.back().nFirstSymbol = 1;
    reading.symbols.append(
        {QStringLiteral("r"), 91.0f, rit.left(), rit.top(), rit.center().x(), rit.bottom()});
    builder->RereadUnreadDirections(&reader, picture, kSpace * 1024, &reading);
    QStringList words;
    for (const OcrElement& element : reading.elements) {
        if (element.text.trimmed().isEmpty())
            continue;
        words << element.text.trimmed();
        // Every element's letters follow from its first symbol.
        EXPECT_LT(element.nFirstSymbol, reading.symbols.size()) << element.text.toStdString();
    }
    words.sort();
    EXPECT_EQ(words, (QStringList{QStringLiteral("cresc."), QStringLiteral("dim."), QStringLiteral("rif.")}));
}

} // namespace
