#include "InkBlocks.h"

#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/StaveTextPicture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A staff space of 24 pixels, as the engine hands it over.
constexpr int kSpace = 24;
constexpr int kSpacing = kSpace * 1024;

TEST(StaveTextPicture, SpecksAloneAreNoiseAndTheDotsAndStopsOfWordsStay)
{
    // A letter 12 wide and 16 tall at (500, 500), the piece asked about, and which of them is noise.
    struct Case
    {
        const char* name;
        SemBitmapPiece asked;
        bool noise;
    };
    const Case cases[] = {
        {"a speck far from any text", InkPiece(900, 900, 3, 3), true},
        {"a speck a space beside the letter", InkPiece(536, 505, 3, 3), true},
        {"the dot of an i, two rows over its stem", InkPiece(504, 493, 4, 4), false},
        {"a full stop after the letter", InkPiece(514, 512, 4, 4), false},
        {"a speck touching the letter", InkPiece(511, 508, 3, 3), false},
        {"a stroke taller than a third of a space", InkPiece(900, 900, 3, 9), false},
        {"a blot wider than a third of a space", InkPiece(900, 900, 9, 3), false},
    };
    for (const Case& c : cases) {
        const QVector<SemBitmapPiece> pieces{InkPiece(500, 500, 12, 16), c.asked};
        const QVector<bool> lone = FindLoneTextSpecks(pieces, {true, true}, kSpacing);
        ASSERT_EQ(lone.size(), 2) << c.name;
        EXPECT_FALSE(lone[0]) << c.name;
        EXPECT_EQ(lone[1], c.noise) << c.name;
    }
}

TEST(StaveTextPicture, ASymbolInARowOfLettersIsALetterOfTheirWord)
{
    // "più": the text pieces p (31 tall, its descender below the row) and i, then the piece asked about,
    // the u the symbol tree read as a pedal mark, 20 by 22, at (2173, 897) with a space of 24 pixels.
    const SemBitmapPiece p = InkPiece(2133, 897, 27, 31);
    const SemBitmapPiece i = InkPiece(2161, 897, 9, 22);
    struct Case
    {
        const char* name;
        QVector<SemBitmapPiece> text;
        SemBitmapPiece asked;
        bool letter;
    };
    const Case cases[] = {
        {"the u after p and i", {p, i}, InkPiece(2173, 897, 20, 22), true},
        {"the same, letters leaning over each other",
         {p, InkPiece(2159, 897, 11, 22)},
         InkPiece(2166, 897, 20, 22),
         true},
        {"the first letter of the word, the others to its right",
         {InkPiece(2195, 897, 9, 22), InkPiece(2207, 897, 20, 22)},
         InkPiece(2173, 897, 20, 22),
         true},
        // "un poco": the n beside the u, the p of the next word a word space on.
        {"a two-letter word before the next word",
         {InkPiece(2195, 897, 20, 22), InkPiece(2227, 897, 27, 31)},
         InkPiece(2173, 897, 20, 22),
         true},
        // "subito": the b's ascender makes it half as tall again as the u; "Ruhig": the i after the h is
        // measured against the u, not against the h's ascender.
        {"an ascender letter and an x-height letter after it",
         {InkPiece(2195, 880, 22, 35), InkPiece(2219, 893, 9, 22)},
         InkPiece(2173, 893, 20, 22),
         true},
        // One letter beside a mark may be chance: a dynamic's "s" before its "f", a digit by a sign.
        {"one letter beside it", {i}, InkPiece(2173, 897, 20, 22), false},
        {"one letter beside it, the next word two spaces on",
         {InkPiece(2195, 897, 20, 22), InkPiece(2263, 897, 27, 31)},
         InkPiece(2173, 897, 20, 22),
         false},
        {"a letter beside it and a stroke twice its height after that",
         {InkPiece(2195, 897, 20, 22), InkPiece(2219, 875, 9, 48)},
         InkPiece(2173, 897, 20, 22),
         false},
        {"a word space after the word", {p, i}, InkPiece(2185, 897, 20, 22), false},
        {"a mark far taller than the letters", {p, i}, InkPiece(2173, 860, 20, 80), false},
        {"a dot over the row", {p, i}, InkPiece(2173, 880, 6, 6), false},
    };
    for (const Case& c : cases) {
        QVector<SemBitmapPiece> pieces = c.text;
        pieces.append(c.asked);
        QVector<bool> isText(pieces.size(), true);
        isText.last() = false;
        EXPECT_EQ(IsLetterOfTextRow(pieces, isText, pieces.size() - 1, kSpacing), c.letter) << c.name;
        // Only text pieces make the row: the same pieces handed to the symbol tree make none.
        EXPECT_FALSE(IsLetterOfTextRow(pieces, QVector<bool>(pieces.size(), false), pieces.size() - 1, kSpacing))
            << c.name;
    }
}

TEST(StaveTextPicture, ALetterTheEngineTookBetweenTwoLettersOfARowIsFoundOnThePage)
{
    // Two letters 20 by 22 read as text, the page's ink between them as the engine left it: the d and the n
    // of "and nte", the a between them taken for a note head. A space of 24 pixels.
    const SemBitmapPiece d = InkPiece(500, 500, 20, 22);
    struct Case
    {
        const char* name;
        SemBitmapPiece right;
        QRect ink; // on the page between them
        bool found;
        QRect line = QRect(); // a bar line or stem drawn across the row as well
    };
    const Case cases[] = {
        {"a letter between them", InkPiece(546, 500, 20, 22), QRect(524, 500, 18, 22), true},
        {"a narrow i between them", InkPiece(534, 500, 20, 22), QRect(524, 500, 7, 22), true},
        // A stem or a bar line crossing the row runs out of its band.
        {"a stem crossing the row", InkPiece(546, 500, 20, 22), QRect(532, 440, 3, 120), false},
        {"a speck between them", InkPiece(546, 500, 20, 22), QRect(532, 510, 3, 3), false},
        {"a hyphen between them", InkPiece(546, 500, 20, 22), QRect(526, 510, 14, 3), false},
        {"nothing between them", InkPiece(546, 500, 20, 22), QRect(), false},
        // A word space is narrower than half a letter, a gap between words of a lyric row wider than two.
        {"a word space apart", InkPiece(528, 500, 20, 22), QRect(522, 500, 3, 22), false},
        {"words apart", InkPiece(570, 500, 20, 22), QRect(530, 500, 18, 22), false},
        {"the next piece in another row", InkPiece(546, 560, 20, 22), QRect(524, 500, 18, 22), false},
        // The letter joined to a line across the row ("tempo" over the bar line ending a system): the
        // line's columns are no part of it, and the band reaches down for a descender.
        {"a letter crossed by a bar line", InkPiece(546, 500, 20, 22), QRect(524, 500, 18, 22), true,
         QRect(530, 440, 3, 120)},
        {"a p crossed by a bar line", InkPiece(546, 500, 20, 22), QRect(524, 500, 18, 34), true,
         QRect(524, 440, 3, 120)},
        {"a descender far below the row, crossed", InkPiece(546, 500, 20, 22), QRect(524, 500, 18, 60), false,
         QRect(530, 440, 3, 120)},
    };
    for (const Case& c : cases) {
        QImage page(800, 800, QImage::Format_Grayscale8);
        page.fill(255);
        for (const QRect& box :
             {QRect(d.x, d.y, 20, 22), QRect(c.right.x, c.right.y, 20, 22), c.ink, c.line}) {
            for (int y = box.top(); !box.isNull() && y <= box.bottom(); ++y)
                std::fill_n(page.scanLine(y) + box.left(), box.width(), uchar{0});
        }
        const QVector<QRect> gaps = LostLetterGaps({d, c.right}, {true, true}, page, kSpacing);
        EXPECT_EQ(!gaps.isEmpty(), c.found) << c.name;
        if (c.found && !gaps.isEmpty()) {
            EXPECT_TRUE(gaps.first().contains(c.ink)) << c.name;
            EXPECT_EQ(gaps.first().left(), 520) << c.name;
            EXPECT_EQ(gaps.first().right(), c.right.x - 1) << c.name;
        }
        // Only pieces in the picture make the row.
        EXPECT_TRUE(LostLetterGaps({d, c.right}, {true, false}, page, kSpacing).isEmpty()) << c.name;
    }
}

// The rows of a line width pixels wide from (x0, y0) down to (x1, y1), one box a row.
QVector<QRect> SlantedLine(int x0, int y0, int x1, int y1, int width)
{
    QVector<QRect> rows;
    for (int y = y0; y <= y1; ++y) {
        const int x = x0 + static_cast<int>(std::lround(double(x1 - x0) * (y - y0) / (y1 - y0)));
        rows.append(QRect(x, y, width, 1));
    }
    return rows;
}

TEST(StaveTextPicture, AFirstOrLastLetterTheEngineTookBesideAWordIsFoundOnThePage)
{
    // The two letters of "ie" read as text, 20 by 22 at (520, 500) and (542, 500); the page's ink beside them
    // as the engine left it: the d of "die" taken for a note head. A space of 24 pixels.
    const QVector<SemBitmapPiece> word{InkPiece(520, 500, 20, 22), InkPiece(542, 500, 20, 22)};
    struct Case
    {
        const char* name;
        QRect ink;
        bool found;
        QRect mark = QRect();         // a small piece read as text over the row as well
        QRect line = QRect();         // more ink on the page, that the engine took
        QVector<QRect> crossing = {}; // a line drawn across the letter as well
    };
    const Case cases[] = {
        {"an ascender letter before the word", QRect(498, 490, 20, 32), true},
        // The dot of the word's italic i, leaning out over its edge, is that letter's own; a mark over the
        // ink beside the word is none of the word's.
        {"a letter after an i whose dot leans over its edge", QRect(564, 496, 12, 26), true,
         QRect(557, 488, 6, 6)},
        {"a letter after the word under a mark of its own", QRect(564, 496, 12, 26), false,
         QRect(566, 486, 6, 6)},
        {"a letter after the word", QRect(564, 500, 20, 22), true},
        {"a descender letter after the word", QRect(564, 500, 20, 31), true},
        // A word space apart is another word's; a stem or a slur runs out of the band.
        {"a letter a word space before the word", QRect(490, 500, 20, 22), false},
        {"a stem beside the word", QRect(515, 440, 3, 120), false},
        // A stem under the word reaching up into the band a descender needs is no part of the letter over
        // it, nor of one it runs into.
        {"a letter after the word over a stem", QRect(564, 500, 20, 22), true, QRect(),
         QRect(570, 530, 3, 60)},
        {"a letter after the word a stem runs into", QRect(564, 500, 20, 22), true, QRect(),
         QRect(570, 520, 3, 60)},
        {"a stop after the word", QRect(564, 518, 4, 4), false},
        // "poco" under a slur through its p: the slur's runs, thin from the band's edges in, are no letter.
        {"a descender letter crossed by a slur", QRect(498, 500, 20, 31), true, QRect(), QRect(),
         SlantedLine(512, 440, 492, 580, 3)},
        {"a slur beside the word alone", QRect(), false, QRect(), QRect(),
         SlantedLine(512, 440, 492, 580, 3)},
        // Ink as wide as a letter's stroke running out of the band is no line to take away.
        {"a letter joined to a broad stroke out of the band", QRect(498, 500, 20, 31), false, QRect(),
         QRect(), SlantedLine(512, 440, 492, 580, 10)},
    };
    for (const Case& c : cases) {
        QImage page(800, 800, QImage::Format_Grayscale8);
        page.fill(255);
        QVector<QRect> drawn{QRect(520, 500, 20, 22), QRect(542, 500, 20, 22), c.ink, c.mark, c.line};
        drawn += c.crossing;
        for (const QRect& box : drawn) {
            for (int y = box.top(); !box.isNull() && y <= box.bottom(); ++y)
                std::fill_n(page.scanLine(y) + box.left(), box.width(), uchar{0});
        }
        QVector<SemBitmapPiece> pieces = word;
        if (!c.mark.isNull())
            pieces.append(InkPiece(c.mark.x(), c.mark.y(), c.mark.width(), c.mark.height()));
        const QVector<QRect> found =
            LostLetterGaps(pieces, QVector<bool>(pieces.size(), true), page, kSpacing);
        EXPECT_EQ(found.size(), c.found ? 1 : 0) << c.name;
        if (c.found && !found.isEmpty()) {
            EXPECT_EQ(found.first(), c.ink) << c.name;
        }
        // A letter alone is no word to go on from.
        EXPECT_TRUE(LostLetterGaps({word.first()}, {true}, page, kSpacing).isEmpty()) << c.name;
    }
}

TEST(StaveTextPicture, DotsOfAnEllipsisStandByEachOtherAndOnlyTextPiecesCount)
{
    // "..." after no letter: each dot has the next beside it.
    const QVector<SemBitmapPiece> dots{InkPiece(100, 100, 4, 4), InkPiece(108, 100, 4, 4),
                                       InkPiece(116, 100, 4, 4)};
    EXPECT_EQ(FindLoneTextSpecks(dots, {true, true, true}, kSpacing), QVector<bool>({false, false, false}));
    // A speck beside a piece that is no text (a note head) is noise of the text picture; a piece that is
    // no text is never marked.
    const QVector<SemBitmapPiece> head{InkPiece(200, 200, 16, 12), InkPiece(218, 204, 3, 3),
                                       InkPiece(400, 400, 3, 3)};
    EXPECT_EQ(FindLoneTextSpecks(head, {false, true, false}, kSpacing), QVector<bool>({false, true, false}));
    // Without a staff space nothing is judged.
    EXPECT_EQ(FindLoneTextSpecks(dots, {true, true, true}, 0), QVector<bool>({false, false, false}));
}

TEST(StaveTextPicture, PepperIsSpecksFromWhichNoChainOfSpecksLeadsToALetter)
{
    // A letter 12 wide and 16 tall at (500, 500), then the specks asked about (the first of them at index
    // 1), and which of those are pepper. Specks: no side over 8 pixels; reach: 12 pixels.
    struct Case
    {
        const char* name;
        QVector<SemBitmapPiece> specks;
        QVector<bool> pepper;
    };
    const Case cases[] = {
        {"a speck far from anything", {InkPiece(900, 900, 3, 3)}, {true}},
        {"two specks by each other, far from any letter",
         {InkPiece(900, 900, 3, 3), InkPiece(906, 902, 2, 2)},
         {true, true}},
        {"a full stop after the letter", {InkPiece(514, 512, 4, 4)}, {false}},
        {"an ellipsis after the letter, its last dot out of the letter's reach",
         {InkPiece(515, 512, 4, 4), InkPiece(523, 512, 4, 4), InkPiece(531, 512, 4, 4)},
         {false, false, false}},
        {"a chain of specks that ends out of reach of the letter",
         {InkPiece(540, 500, 3, 3), InkPiece(552, 500, 3, 3), InkPiece(564, 500, 3, 3)},
         {true, true, true}},
        {"a speck beside a stroke too tall for a speck",
         {InkPiece(900, 900, 3, 9), InkPiece(906, 900, 3, 3)},
         {false, false}},
    };
    for (const Case& c : cases) {
        QVector<SemBitmapPiece> pieces{InkPiece(500, 500, 12, 16)};
        pieces += c.specks;
        const QVector<bool> pepper = FindStraySpecks(pieces, QVector<bool>(pieces.size(), true), kSpacing);
        ASSERT_EQ(pepper.size(), pieces.size()) << c.name;
        EXPECT_FALSE(pepper[0]) << c.name;
        EXPECT_EQ(pepper.mid(1), c.pepper) << c.name;
    }
    // Unmarked pieces take no part: a speck by an unmarked letter is pepper, and an unmarked speck is not.
    const QVector<SemBitmapPiece> pieces{InkPiece(500, 500, 12, 16), InkPiece(514, 512, 4, 4),
                                         InkPiece(900, 900, 3, 3)};
    EXPECT_EQ(FindStraySpecks(pieces, {false, true, false}, kSpacing), QVector<bool>({false, true, false}));
    // Without a staff space nothing is judged.
    EXPECT_EQ(FindStraySpecks(pieces, {true, true, true}, 0), QVector<bool>({false, false, false}));
}

TEST(StaveTextPicture, PepperOfAPagePictureIsClearedAndTheDotsOfItsWordsStay)
{
    QImage picture(200, 120, QImage::Format_Grayscale8);
    picture.fill(0xFF);
    const auto paint = [&picture](int x, int y, int w, int h, uchar grey) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                picture.scanLine(row)[col] = grey;
    };
    paint(20, 20, 12, 16, 0);   // a letter
    paint(24, 14, 3, 3, 0);     // its dot, a pixel over it
    paint(34, 32, 3, 3, 40);    // a stop after it, dark grey
    paint(40, 33, 3, 3, 0);     // and the next dot of an ellipsis
    paint(100, 60, 1, 1, 0);    // a lone pixel of pepper
    paint(120, 60, 2, 2, 0);    // two specks of pepper by each other, diagonally touching parts
    paint(122, 62, 2, 1, 0);
    paint(128, 64, 3, 2, 0);
    paint(150, 90, 3, 3, 0xA0); // a light speck is paper to the reader
    paint(160, 10, 2, 40, 0);   // a stroke longer than a speck
    paint(0, 119, 2, 1, 0);     // pepper in the last row's corner
    const QImage before = picture;
    // Rows below the last row looked at keep their pepper.
    QImage upper = picture;
    ClearStrayPepper(&upper, kSpacing, 59);
    EXPECT_EQ(upper, before);
    ClearStrayPepper(&upper, kSpacing, 60);
    EXPECT_EQ(upper.constScanLine(60)[100], 0xFF);
    EXPECT_EQ(upper.constScanLine(62)[123], 0);
    ClearStrayPepper(&picture, kSpacing);
    const auto grey = [&picture](int x, int y) { return picture.constScanLine(y)[x]; };
    EXPECT_EQ(grey(20, 20), 0);
    EXPECT_EQ(grey(25, 15), 0);
    EXPECT_EQ(grey(35, 33), 40);
    EXPECT_EQ(grey(41, 34), 0);
    EXPECT_EQ(grey(160, 30), 0);
    EXPECT_EQ(grey(151, 91), 0xA0);
    const QPoint cleared[] = {QPoint(100, 60), QPoint(120, 60), QPoint(123, 62), QPoint(129, 65),
                              QPoint(1, 119)};
    for (const QPoint& at : cleared)
        EXPECT_EQ(grey(at.x(), at.y()), 0xFF) << at.x() << "," << at.y();
    // Nothing else is touched.
    int changed = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            changed += grey(x, y) != before.constScanLine(y)[x];
    EXPECT_EQ(changed, 1 + 4 + 2 + 6 + 2);
    // Only 8-bit grey pictures are cleared.
    QImage indexed(50, 50, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    indexed.fill(1);
    indexed.scanLine(25)[25] = 0;
    ClearStrayPepper(&indexed, kSpacing);
    EXPECT_EQ(indexed.constScanLine(25)[25], 0);
}

TEST(StaveTextPicture, ASkewedRowIsPaintedLevelAndItsReadingMovesBackOntoThePage)
{
    // Skews of 1.2 and 2.5 degrees either way, as the engine measures them (1/1024 pixel per pixel). The
    // engine's page mapping makes a scanned row y = y0 + x * skew level.
    for (const double degrees : {1.2, -1.2, 2.5, -2.5}) {
        const int skew = static_cast<int>(std::lround(std::tan(degrees * M_PI / 180) * 1024));
        const auto rowY = [skew](int x) { return 1500 + static_cast<int>(std::lround(x * skew / 1024.0)); };
        const int levelRow = rowY(100) + LevelledOffset(100, rowY(100), skew).y();
        OcrReading reading;
        for (int x = 100; x <= 2400; x += 250) {
            const QPoint shift = LevelledOffset(x, rowY(x), skew);
            EXPECT_LE(std::abs(rowY(x) + shift.y() - levelRow), 1) << degrees << " at " << x;
            // What the reader finds where the piece was painted: a box 40 by 30.
            const int left = x + shift.x();
            const int top = rowY(x) + shift.y();
            reading.elements.append({"mf", 90.0f, left, top, left + 40, top + 30, OcrElement::kNoPointSize, 0});
            reading.symbols.append({"m", 90.0f, left, top, left + 20, top + 30});
        }
        UnlevelReading(&reading, skew);
        for (int i = 0; i < reading.elements.size(); ++i) {
            const int x = 100 + 250 * i;
            const OcrElement& element = reading.elements[i];
            EXPECT_LE(std::abs(element.left - x), 1) << degrees << " at " << x;
            EXPECT_LE(std::abs(element.top - rowY(x)), 1) << degrees << " at " << x;
            EXPECT_EQ(element.right - element.left, 40) << degrees << " at " << x;
            EXPECT_EQ(element.bottom - element.top, 30) << degrees << " at " << x;
            EXPECT_LE(std::abs(reading.symbols[i].left - x), 1) << degrees << " at " << x;
            EXPECT_LE(std::abs(reading.symbols[i].top - rowY(x)), 1) << degrees << " at " << x;
        }
    }
}

} // namespace
