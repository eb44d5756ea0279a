#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/StaveTextGaps.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

// The passes' own pictures: indexed, 0 white and 1 black.
QImage BlankPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    return picture;
}

void Fill(QImage* picture, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            picture->scanLine(y)[x] = 1;
}

// The first ink column of a row at or after a column, -1 when there is none.
int InkFrom(const QImage& picture, int row, int from)
{
    for (int x = from; x < picture.width(); ++x) {
        if (picture.constScanLine(row)[x] == 1)
            return x;
    }
    return -1;
}

TEST(StaveTextGaps, WidePaperShrinksToTheKeptGapBandByBandAndEveryInkPixelMapsBack)
{
    // Kept gap 40, rows under 5 apart joined into one band. Two blocks of ink; where the second's left edge
    // lands in the narrowed picture.
    constexpr int kKept = 40;
    constexpr int kBandGap = 5;
    struct Case
    {
        const char* name;
        QRect first;
        QRect second;
        int secondLeft;
    };
    const Case cases[] = {
        {"a wide gap in a row", QRect(10, 10, 400, 20), QRect(900, 10, 400, 20), 450},
        {"a gap of the kept width", QRect(10, 10, 400, 20), QRect(450, 10, 400, 20), 450},
        {"a gap narrower than kept", QRect(10, 10, 400, 20), QRect(425, 10, 400, 20), 425},
        // Two rows 2 apart are one band: the paper between the blocks runs through both rows.
        {"rows in one band", QRect(10, 10, 400, 20), QRect(900, 32, 400, 10), 450},
        // Rows far apart shrink on their own: the second row's wide paper before its block shrinks too.
        {"rows in two bands", QRect(10, 10, 400, 20), QRect(900, 60, 400, 10), 40},
        // A row that is mostly paper is a row of marks apart: it keeps its paper.
        {"a row mostly paper", QRect(10, 10, 20, 20), QRect(500, 10, 20, 20), 500},
        // Dashes keep the paper between them; letters as long do not.
        {"two dashes", QRect(10, 10, 100, 4), QRect(170, 10, 100, 4), 170},
        {"two blocks as long as the dashes", QRect(10, 10, 100, 20), QRect(170, 10, 100, 20), 150},
    };
    for (const Case& c : cases) {
        QImage picture = BlankPicture(1600, 90);
        Fill(&picture, c.first);
        Fill(&picture, c.second);
        NarrowedColumns columns;
        const QImage narrowed = NarrowWideGaps(picture, picture.rect(), kKept, kBandGap, &columns);
        ASSERT_FALSE(narrowed.isNull()) << c.name;
        EXPECT_EQ(narrowed.height(), picture.height()) << c.name;
        EXPECT_EQ(InkFrom(narrowed, c.first.top(), 0), c.first.left()) << c.name;
        const int after = c.first.top() == c.second.top() ? c.first.left() + c.first.width() : 0;
        EXPECT_EQ(InkFrom(narrowed, c.second.top(), after), c.secondLeft) << c.name;
        // Nothing is lost, nothing added, and each ink pixel of the narrowed picture maps onto ink.
        int narrowedInk = 0;
        for (int y = 0; y < narrowed.height(); ++y) {
            for (int x = 0; x < narrowed.width(); ++x) {
                if (narrowed.constScanLine(y)[x] != 1)
                    continue;
                ++narrowedInk;
                const int band = columns.BandOf(y, y + 1);
                const int source = columns.SourceColumn(band, x) + columns.origin.x();
                ASSERT_EQ(picture.constScanLine(y)[source], 1) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(narrowedInk, c.first.width() * c.first.height() + c.second.width() * c.second.height())
            << c.name;
        // A word box over both blocks of one row widens to both blocks' true extent.
        if (c.first.top() == c.second.top()) {
            OcrReading reading;
            OcrElement word;
            word.left = c.first.left();
            word.top = c.first.top();
            word.right = c.secondLeft + c.second.width();
            word.bottom = c.first.bottom() + 1;
            reading.elements.append(word);
            WidenReading(columns, &reading);
            EXPECT_EQ(reading.elements[0].left, c.first.left()) << c.name;
            EXPECT_EQ(reading.elements[0].right, c.second.right() + 1) << c.name;
            EXPECT_EQ(reading.elements[0].top, c.first.top()) << c.name;
        }
    }
}

TEST(StaveTextGaps, AnAreaInsideThePictureMovesTheBoxesByItsCornerAndOtherFormatsAreRefused)
{
    QImage picture = BlankPicture(600, 200);
    Fill(&picture, QRect(300, 120, 10, 10));
    NarrowedColumns columns;
    const QImage narrowed = NarrowWideGaps(picture, QRect(250, 100, 300, 50), 20, 4, &columns);
    ASSERT_FALSE(narrowed.isNull());
    // 50 paper columns before the ink shrink to 20.
    EXPECT_EQ(InkFrom(narrowed, 20, 0), 20);
    OcrReading reading;
    reading.symbols.append({QStringLiteral("x"), 90.0f, 20, 20, 30, 30});
    WidenReading(columns, &reading);
    EXPECT_EQ(reading.symbols[0].left, 300);
    EXPECT_EQ(reading.symbols[0].right, 310);
    EXPECT_EQ(reading.symbols[0].top, 120);
    EXPECT_EQ(reading.symbols[0].bottom, 130);

    QImage colour(100, 100, QImage::Format_RGB32);
    colour.fill(Qt::white);
    EXPECT_TRUE(NarrowWideGaps(colour, colour.rect(), 20, 4, &columns).isNull());
    EXPECT_TRUE(columns.bands.isEmpty());
    EXPECT_TRUE(NarrowWideGaps(picture, QRect(), 20, 4, &columns).isNull());
}

TEST(StaveTextGaps, TallPaperBetweenRowsShrinksToTheKeptRowsAndEveryInkPixelMapsBack)
{
    // Rows under 5 apart are one band; the columns are left alone (kept gap as wide as the picture).
    constexpr int kBandGap = 5;
    struct Case
    {
        const char* name;
        QRect first;
        QRect second;
        int keptRows;
        int height;    // of the narrowed picture
        int secondTop; // the second block's first row there
    };
    const Case cases[] = {
        // 10 rows above, 20 of ink, 250 between, 20 of ink, 100 below.
        {"tall paper shortened between and below", QRect(30, 10, 50, 20), QRect(60, 280, 50, 20), 30,
         10 + 20 + 30 + 20 + 30, 60},
        {"paper lower than the kept rows stays", QRect(30, 10, 50, 20), QRect(60, 280, 50, 20), 300, 400, 280},
        {"rows not shortened", QRect(30, 10, 50, 20), QRect(60, 280, 50, 20), 0, 400, 280},
        // Two rows 3 apart are one band: the paper inside it is no paper between rows. 10 rows above
        // shorten to 5 here.
        {"paper inside a band stays", QRect(30, 10, 50, 20), QRect(60, 33, 50, 20), 5, 5 + 43 + 5, 28},
    };
    for (const Case& c : cases) {
        QImage picture = BlankPicture(200, 400);
        Fill(&picture, c.first);
        Fill(&picture, c.second);
        NarrowedColumns columns;
        const QImage narrowed =
            NarrowWideGaps(picture, picture.rect(), picture.width(), kBandGap, &columns, c.keptRows);
        ASSERT_FALSE(narrowed.isNull()) << c.name;
        EXPECT_EQ(narrowed.width(), picture.width()) << c.name;
        EXPECT_EQ(narrowed.height(), c.height) << c.name;
        int narrowedInk = 0;
        for (int y = 0; y < narrowed.height(); ++y) {
            for (int x = 0; x < narrowed.width(); ++x) {
                if (narrowed.constScanLine(y)[x] != 1)
                    continue;
                ++narrowedInk;
                // A one-pixel box on the ink widens back onto the same ink of the picture.
                OcrReading reading;
                reading.symbols.append({QStringLiteral("x"), 90.0f, x, y, x + 1, y + 1});
                WidenReading(columns, &reading);
                const OcrSymbol& back = reading.symbols[0];
                ASSERT_EQ(back.bottom - back.top, 1) << c.name;
                ASSERT_EQ(picture.constScanLine(back.top)[back.left], 1) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(narrowedInk, c.first.width() * c.first.height() + c.second.width() * c.second.height())
            << c.name;
        // A word box over the second row lands on its printed rows.
        OcrReading reading;
        OcrElement word;
        word.left = c.second.left();
        word.right = c.second.right() + 1;
        word.top = c.secondTop;
        word.bottom = word.top + c.second.height();
        EXPECT_EQ(InkFrom(narrowed, c.secondTop, c.second.left()), c.second.left()) << c.name;
        EXPECT_EQ(InkFrom(narrowed, c.secondTop - 1, 0), -1) << c.name;
        reading.elements.append(word);
        WidenReading(columns, &reading);
        EXPECT_EQ(reading.elements[0].top, c.second.top()) << c.name;
        EXPECT_EQ(reading.elements[0].bottom, c.second.bottom() + 1) << c.name;
    }
}

// Black words on white at (x, baseline) of a two-colour picture; the painted ink's box is returned.
QRect PaintWord(QImage* picture, const QString& text, int x, int baseline)
{
    QImage glyphs(400, 100, QImage::Format_RGB32);
    glyphs.fill(Qt::white);
    {
        QPainter painter(&glyphs);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(36);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 70, text);
    }
    QRect box;
    for (int gy = 0; gy < glyphs.height(); ++gy) {
        for (int gx = 0; gx < glyphs.width(); ++gx) {
            if (qGray(glyphs.pixel(gx, gy)) >= 128)
                continue;
            const int px = x - 10 + gx, py = baseline - 70 + gy;
            picture->scanLine(py)[px] = 1;
            box = box.united(QRect(px, py, 1, 1));
        }
    }
    return box;
}

TEST(StaveTextGaps, WordsFarApartAreReadInTheNarrowedPictureWithTheirBoxesWherePrinted)
{
    OcrTextReader reader;
    ASSERT_TRUE(reader.Init(CLoadSem::GetTessdataPath(), QStringLiteral("eng")));
    reader.SetPageSegMode(OcrTextReader::kSegSingleBlock);
    // Two lyric rows, each with a wide stretch of paper between its syllables, at another place in each.
    QImage picture = BlankPicture(1400, 320);
    struct Printed
    {
        QString text;
        QRect box;
    };
    QVector<Printed> printed;
    const struct
    {
        const char* text;
        int x;
        int baseline;
    } words[] = {{"Wach", 100, 100},  {"auf", 220, 100},   {"wach", 320, 100},     {"auf", 440, 100},
                 {"singen", 900, 100}, {"die", 1050, 100},  {"Vogel", 1130, 100},   {"Stimm", 400, 240},
                 {"hell", 530, 240},   {"der", 620, 240},   {"Fuhrmann", 1030, 240}, {"lacht", 1230, 240}};
    for (const auto& word : words) {
        const QString text = QString::fromLatin1(word.text);
        printed.append({text, PaintWord(&picture, text, word.x, word.baseline)});
    }
    // Read with the rows where they stand, and with the paper between them shortened.
    for (const int keptRows : {0, 40}) {
        SCOPED_TRACE(keptRows);
        NarrowedColumns columns;
        const QImage narrowed =
            NarrowWideGaps(picture, picture.rect().adjusted(20, 20, -20, -20), 30, 10, &columns, keptRows);
        ASSERT_FALSE(narrowed.isNull());
        // Each row loses the most of its wide paper, and the paper between the rows shrinks when asked.
        EXPECT_LT(narrowed.width(), picture.width() - 20 - 250);
        if (keptRows > 0) {
            EXPECT_LT(narrowed.height(), picture.height() - 40 - 50);
        }
        ASSERT_TRUE(reader.SetPicture(narrowed, narrowed.rect()));
        ASSERT_TRUE(reader.Recognize());
        OcrReading reading;
        ASSERT_TRUE(reader.ReadElements(OcrTextReader::kLevelWord, &reading));
        WidenReading(columns, &reading);
        ASSERT_EQ(reading.elements.size(), printed.size());
        for (const Printed& word : printed) {
            // "auf" stands twice in the row: the reading of each is the one of its text nearest to it.
            const OcrElement* nearest = nullptr;
            for (const OcrElement& element : reading.elements) {
                if (element.text == word.text &&
                    (!nearest || std::abs(element.left - word.box.left()) < std::abs(nearest->left - word.box.left())))
                    nearest = &element;
            }
            EXPECT_TRUE(nearest) << word.text.toStdString();
            if (nearest) {
                const OcrElement& element = *nearest;
                // The reader's box hugs the ink it read, within a pixel or two.
                EXPECT_NEAR(element.left, word.box.left(), 2) << word.text.toStdString();
                EXPECT_NEAR(element.right, word.box.right() + 1, 2) << word.text.toStdString();
                EXPECT_NEAR(element.top, word.box.top(), 2) << word.text.toStdString();
                EXPECT_NEAR(element.bottom, word.box.bottom() + 1, 2) << word.text.toStdString();
            }
        }
        // The letters too stand where they were printed.
        for (const OcrSymbol& symbol : reading.symbols) {
            bool bInside = false;
            for (const Printed& word : printed)
                bInside = bInside || word.box.adjusted(-2, -2, 2, 2).contains(QRect(QPoint(symbol.left, symbol.top),
                                                                                    QPoint(symbol.right - 1, symbol.bottom - 1)));
            EXPECT_TRUE(bInside) << symbol.text.toStdString() << " at " << symbol.left;
        }
    }
}

} // namespace
