#include "BuilderFixture.h"

#include "recognition/builder/OcrTextReader.h"
#include "score/texts/CScTextMsg.h"

#include <QImage>

#include <cstring>
#include <random>

namespace {

using TextLinesTest = BuilderTest;

semkit::SemTree OneBarSystem()
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(300, 40, 400, 64);
    tree.AddBar(system, tree.AddStaff(system, 300, BuilderTest::kStaffSize), {});
    return tree;
}

TEST(TextCleanUps, ApostrophesAndInstrumentTexts)
{
    const QString right(QChar(0x2019));
    EXPECT_EQ(CLoadSem::NormalizeApostrophes("rock" + right + right + "n"), QStringLiteral("rock'n"));
    EXPECT_EQ(CLoadSem::NormalizeApostrophes("rock" + right + "n"), "rock" + right + "n");
    EXPECT_EQ(CLoadSem::NormalizeApostrophes("rock" + right + right), "rock" + right + right);
    EXPECT_EQ(CLoadSem::NormalizeApostrophes(QStringLiteral("a''b''c")), QStringLiteral("a'b'c"));

    // A name keeps its one number, digits or a Roman numeral; strokes of a brace or bracket beside it go.
    const struct
    {
        const char* read;
        const char* name;
    } kNames[] = {
        {"Violin 1 I", "Violin 1"},
        {"Violin 2", "Violin 2"},
        {"Violin II |", "Violin II"},
        {"Il Flauto", "Flauto"},
        {"  Viola,  da  gamba| ", "Viola da gamba"},
        {"l Violoncello", "Violoncello"},
        {"1 Horn", "Horn"},
        {"Kl\xc3\xa4nge", "Kl\xc3\xa4nge"},
    };
    for (const auto& c : kNames)
        EXPECT_EQ(CLoadSem::CleanInstrumentText(QString::fromUtf8(c.read)), QString::fromUtf8(c.name))
            << c.read;
}

TEST(AreaPictures, RectanglesAreClippedAndTheFirstLineIsNeverCleared)
{
    QImage image(20, 10, QImage::Format_Grayscale8);
    image.fill(0);
    CLoadSem::ClearImageRect(&image, -5, -5, 100, 100);
    EXPECT_EQ(qGray(image.pixel(3, 0)), 0);
    EXPECT_EQ(qGray(image.pixel(0, 1)), 255);
    EXPECT_EQ(qGray(image.pixel(19, 9)), 255);

    image.fill(0);
    // Keeps lines 4 (top - 1) to 7 and columns 4 (left - 1, rounded as the byte rule does) to 12.
    CLoadSem::KeepImageRect(&image, 6, 5, 12, 7);
    EXPECT_EQ(qGray(image.pixel(8, 3)), 255);
    EXPECT_EQ(qGray(image.pixel(8, 4)), 0);
    EXPECT_EQ(qGray(image.pixel(8, 8)), 255);
    EXPECT_EQ(qGray(image.pixel(3, 6)), 255);
    EXPECT_EQ(qGray(image.pixel(12, 6)), 0);
    EXPECT_EQ(qGray(image.pixel(13, 6)), 255);
    // Out-of-image values neither crash nor paint outside.
    image.fill(0);
    CLoadSem::KeepImageRect(&image, -40, -40, 400, 400);
    EXPECT_EQ(qGray(image.pixel(0, 0)), 0);
}

SemBitmapPiece InkBlock(int x, int y, int width, int height)
{
    SemBitmapPiece piece;
    piece.x = x;
    piece.y = y;
    piece.image.Create(width, height, 1);
    piece.image.SetPaletteColor(0, 0, 0, 0);
    piece.image.SetPaletteColor(1, 255, 255, 255);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            piece.image.SetPixelIndex(px, py, 0);
    return piece;
}

TEST(AreaPictures, SpecksAreOnlyPiecesFarBelowPunctuationSize)
{
    struct Case
    {
        int nSpacePixels;
        int width;
        int height;
        bool bSpeck;
    };
    const Case cases[] = {
        {20, 1, 1, true},   // salt and pepper of a 300 dpi scan
        {20, 2, 2, true},
        {20, 3, 3, false},  // a full stop of small lyric type at 300 dpi
        {20, 2, 6, false},  // an apostrophe
        {20, 8, 2, false},  // a hyphen
        {13, 1, 1, true},   // 200 dpi: only single pixels
        {13, 2, 1, false},
        {13, 2, 2, false},
        {40, 4, 4, true},   // 600 dpi: the rule grows with the space
        {40, 5, 4, false},
        {0, 1, 1, true},    // no space measured: single pixels still
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLoadSem::IsTextSpeck(InkBlock(0, 0, c.width, c.height), c.nSpacePixels * 1024), c.bSpeck)
            << c.nSpacePixels << ": " << c.width << " x " << c.height;
    }
}

// A piece drawn of strokes: each stroke a straight line from (x0, y0) to (x1, y1), `thick` pixels tall.
struct Stroke
{
    int x0, y0, x1, y1, thick;
};

SemBitmapPiece StrokePiece(int width, int height, const QVector<Stroke>& strokes)
{
    SemBitmapPiece piece;
    piece.image.Create(width, height, 1);
    piece.image.SetPaletteColor(0, 0, 0, 0);
    piece.image.SetPaletteColor(1, 255, 255, 255);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            piece.image.SetPixelIndex(px, py, 1);
    for (const Stroke& s : strokes) {
        const int steps = qMax(qAbs(s.x1 - s.x0), qAbs(s.y1 - s.y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = s.x0 + (steps ? (s.x1 - s.x0) * i / steps : 0);
            const int y = s.y0 + (steps ? (s.y1 - s.y0) * i / steps : 0);
            for (int t = 0; t < s.thick && y + t < height; ++t)
                piece.image.SetPixelIndex(x, y + t, 0);
        }
    }
    return piece;
}

// Six letters of a space's height joined at top and bottom, each with two stems three pixels wide.
SemBitmapPiece JoinedLetters()
{
    QVector<Stroke> strokes = {{0, 0, 119, 0, 3}, {0, 20, 119, 20, 3}};
    for (int x = 2; x < 120; x += 10) {
        for (int dx = 0; dx < 3; ++dx)
            strokes.append({x + dx, 0, x + dx, 20, 3});
    }
    return StrokePiece(120, 24, strokes);
}

TEST(AreaPictures, HairpinWedgesAreKeptOutOfTheTextPictureAndLinesAndLettersStay)
{
    struct Case
    {
        const char* name;
        int nSpacePixels;
        SemBitmapPiece piece;
        bool bHairpin;
    };
    const Case cases[] = {
        // Opening to the right, eight spaces long and one space wide at its mouth.
        {"crescendo", 20, StrokePiece(160, 24, {{0, 10, 159, 0, 3}, {0, 10, 159, 20, 3}}), true},
        {"diminuendo", 20, StrokePiece(160, 24, {{0, 0, 159, 10, 3}, {0, 20, 159, 10, 3}}), true},
        {"crescendo at 200 dpi", 13, StrokePiece(100, 16, {{0, 7, 99, 0, 2}, {0, 7, 99, 14, 2}}), true},
        // Too short for a hairpin: the two strokes of a letter's width stay text.
        {"two spaces long", 20, StrokePiece(40, 24, {{0, 10, 39, 0, 3}, {0, 10, 39, 20, 3}}), false},
        // A melisma's extender and a tie: one line a column.
        {"extender", 20, StrokePiece(200, 3, {{0, 0, 199, 0, 3}}), false},
        {"tie", 20, StrokePiece(120, 14, {{0, 10, 60, 0, 3}, {60, 0, 119, 10, 3}}), false},
        // Two rules with stems between them, as a word's letters joined: the stems are runs of a letter's
        // height.
        {"joined letters", 20, JoinedLetters(), false},
        // Taller than three spaces: not a hairpin however thin.
        {"tall wedge", 20, StrokePiece(160, 70, {{0, 33, 159, 0, 3}, {0, 33, 159, 66, 3}}), false},
        // No space measured.
        {"no space", 0, StrokePiece(160, 24, {{0, 10, 159, 0, 3}, {0, 10, 159, 20, 3}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLoadSem::IsHairpinPiece(c.piece, c.nSpacePixels * 1024), c.bHairpin) << c.name;
}

TEST(AreaPictures, LoneDarkPixelsBelowTheRowArePaintedWhiteAndEverythingWithANeighbourStays)
{
    QImage picture(40, 20, QImage::Format_Grayscale8);
    picture.fill(0xFF);
    const auto set = [&](int x, int y, int grey) { picture.scanLine(y)[x] = static_cast<uchar>(grey); };
    const auto grey = [&](int x, int y) { return static_cast<int>(picture.constScanLine(y)[x]); };
    set(3, 2, 0);     // lone, but above the first row cleared
    set(5, 10, 0);    // lone
    set(0, 19, 90);   // lone in the corner, darker than mid-grey
    set(39, 12, 0);   // lone on the right edge (past the last whole eight bytes)
    set(12, 8, 140);  // lighter than mid-grey: not ink
    set(20, 10, 0);   // a diagonal pair: the dot of an i cut in two by a scan stays
    set(21, 11, 0);
    for (int x = 28; x < 31; ++x)  // a hyphen
        set(x, 15, 0);
    set(9, 6, 0);     // its neighbour lies above the first row cleared
    set(9, 5, 0);
    CLoadSem::ClearLoneDarkPixels(&picture, 6);
    EXPECT_EQ(grey(3, 2), 0);
    EXPECT_EQ(grey(5, 10), 0xFF);
    EXPECT_EQ(grey(0, 19), 0xFF);
    EXPECT_EQ(grey(39, 12), 0xFF);
    EXPECT_EQ(grey(12, 8), 140);
    EXPECT_EQ(grey(20, 10), 0);
    EXPECT_EQ(grey(21, 11), 0);
    for (int x = 28; x < 31; ++x)
        EXPECT_EQ(grey(x, 15), 0) << x;
    EXPECT_EQ(grey(9, 6), 0);
}

TEST(AreaPictures, ClearingDownToARowTakesTheFirstRowSoTheAreaReadStartsBelowIt)
{
    // A noisy scan has pepper on its first row; left there, the area of the text below the last staff would
    // reach up to the page's top.
    QImage picture(200, 300, QImage::Format_Grayscale8);
    picture.fill(0xFF);
    picture.scanLine(0)[17] = 0;
    picture.scanLine(0)[150] = 0;
    picture.scanLine(120)[40] = 0; // above the row: cleared
    for (int y = 250; y < 260; ++y)
        for (int x = 60; x < 90; ++x)
            picture.scanLine(y)[x] = 0;
    CLoadSem::ClearRowsDownTo(&picture, 200);
    EXPECT_EQ(picture.constScanLine(0)[17], 0xFF);
    EXPECT_EQ(picture.constScanLine(0)[150], 0xFF);
    EXPECT_EQ(picture.constScanLine(120)[40], 0xFF);
    EXPECT_EQ(picture.constScanLine(201)[0], 0xFF);
    EXPECT_EQ(CLoadSem::TextPictureArea(picture), QRect(QPoint(40, 230), QPoint(109, 279)));
    // A row past the picture's foot clears it whole.
    CLoadSem::ClearRowsDownTo(&picture, 1000);
    EXPECT_TRUE(CLoadSem::TextPictureArea(picture).isEmpty());
}

TEST(AreaPictures, TheAreaReadIsTheBoxOfTheInkWithItsMarginWhereverTheInkEndsInItsRow)
{
    // The rows are searched eight bytes at a time from both ends: ink on either side of a word's edge, in
    // the bytes past the last whole word and at the row's very ends must all count.
    struct Case
    {
        int width;
        int first;
        int last;
    };
    const Case cases[] = {{37, 0, 36}, {37, 7, 8}, {37, 8, 31}, {37, 29, 32}, {64, 15, 16},
                          {64, 55, 56}, {64, 63, 63}, {100, 3, 96}, {100, 33, 40}, {100, 64, 99},
                          {5, 1, 3}};
    for (const Case& c : cases) {
        for (const bool bIndexed : {false, true}) {
            QImage picture(c.width, 60, bIndexed ? QImage::Format_Indexed8 : QImage::Format_Grayscale8);
            if (bIndexed)
                picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
            const uchar paper = bIndexed ? 1 : 0xFF;
            picture.fill(paper);
            picture.scanLine(30)[c.first] = 0;
            picture.scanLine(35)[c.last] = 0;
            const QRect expected =
                QRect(QPoint(c.first - 20, 10), QPoint(c.last + 20, 55)).intersected(picture.rect());
            EXPECT_EQ(CLoadSem::TextPictureArea(picture), expected)
                << c.width << ": " << c.first << ".." << c.last << (bIndexed ? " indexed" : " grey");
        }
    }
}

TEST(AreaPictures, AKeptPartIsTheAreaOfTheKeptPagePixelForPixelAtItsPlace)
{
    // The instrument strip is cut out instead of a page copy written white around it: what the reader is
    // handed must be the same area with the same pixels, wherever the strip lies (at the page's edges too).
    QImage page(300, 200, QImage::Format_Grayscale8);
    std::mt19937 random(11);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.scanLine(y)[x] = random() % 7 == 0 ? 0 : 0xFF;
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    const QRect strips[] = {QRect(QPoint(0, 50), QPoint(80, 120)), QRect(QPoint(0, 0), QPoint(299, 199)),
                            QRect(QPoint(120, 1), QPoint(130, 198)), QRect(QPoint(250, 180), QPoint(320, 260)),
                            QRect(QPoint(1, 10), QPoint(0, 40)), QRect(QPoint(40, 100), QPoint(90, 50))};
    for (const QRect& strip : strips) {
        QImage kept = page.copy();
        CLoadSem::KeepImageRect(&kept, strip.left(), strip.top(), strip.right(), strip.bottom());
        const QRect expected = CLoadSem::TextPictureArea(kept);
        QPoint origin(-1, -1);
        const QImage part = CLoadSem::KeptImagePart(page, strip.left(), strip.top(), strip.right(), strip.bottom(),
                                                    &origin);
        SCOPED_TRACE(QStringLiteral("%1,%2 %3,%4").arg(strip.left()).arg(strip.top()).arg(strip.right())
                         .arg(strip.bottom()).toStdString());
        if (expected.isEmpty()) {
            EXPECT_TRUE(part.isNull() || CLoadSem::TextPictureArea(part).isEmpty());
            continue;
        }
        ASSERT_FALSE(part.isNull());
        EXPECT_EQ(part.dotsPerMeterX(), 11811);
        const QRect area = CLoadSem::TextPictureArea(part);
        ASSERT_EQ(area.translated(origin), expected);
        EXPECT_EQ(part.copy(area), kept.copy(expected));
    }
}

TEST(AreaPictures, APagePreparedForTheTextReaderIsItsTwoNearestScalingsPixelForPixel)
{
    // The picture a text pass reads is the page brought to 2550 pixels wide and back, nearest pixel both
    // ways; it must be exactly what QImage's two scalings give, for scans of every usual size (the A4
    // and letter pages at 200 and 300 dpi, a landscape page, a small and a very large scan).
    const QSize sizes[] = {{2480, 3508}, {1654, 2339}, {1700, 2200}, {3508, 2480}, {1300, 1900},
                           {600, 800},   {5200, 7000}};
    std::mt19937 random(7);
    for (const QSize& size : sizes) {
        QImage page(size, QImage::Format_Grayscale8);
        for (int y = 0; y < page.height(); ++y) {
            uchar* row = page.scanLine(y);
            for (int x = 0; x < page.width(); ++x)
                row[x] = static_cast<uchar>(random() % 3 == 0 ? 0 : random() % 256);
        }
        page.setDotsPerMeterX(11811);
        page.setDotsPerMeterY(11811);
        const int scaledHeight =
            static_cast<int>(2550.0f / (static_cast<float>(page.width()) / page.height()));
        const QImage expected =
            page.scaled(2550, scaledHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .scaled(page.width(), page.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QImage prepared = page;
        CLoadSem::PrepareTextAreaImage(&prepared);
        ASSERT_EQ(prepared.size(), expected.size()) << size.width();
        ASSERT_EQ(prepared.format(), QImage::Format_Grayscale8) << size.width();
        EXPECT_EQ(prepared.dotsPerMeterX(), 11811);
        int nDiffering = 0;
        for (int y = 0; y < expected.height(); ++y)
            nDiffering += std::memcmp(prepared.constScanLine(y), expected.constScanLine(y),
                                      static_cast<size_t>(expected.width())) != 0;
        EXPECT_EQ(nDiffering, 0) << size.width() << " x " << size.height();
    }
}

TEST_F(TextLinesTest, WordsFileIntoLinesByCentreAndGapAndRunsSplitAtWideGaps)
{
    semkit::SemTree tree = OneBarSystem();
    Build(tree);
    // Page-image pixels; scale 100 % and spacing 16384 keep engine units equal to pixels (model = 4 x).
    auto element = [](const char* text, int left, int top, int right, int bottom, int first) {
        return OcrElement{QString::fromUtf8(text),  90.0f, left, top, right, bottom,
                          OcrElement::kNoPointSize, first};
    };
    OcrReading reading;
    reading.elements = {element("Sonata", 100, 100, 160, 120, 0), element("in", 170, 100, 185, 120, 0),
                        // Gap 38 from "in": 2.2 x 20 = 44 allows it in the same run, height 20 x 3 files it.
                        element("C", 223, 100, 235, 120, 0),
                        // Gap 100 > 3 x 20: a line of its own.
                        element("far", 335, 100, 360, 120, 0), element("Allegro.", 100, 200, 180, 220, 0)};
    reading.symbols = {{QStringLiteral("x"), 90.0f, 0, 0, 1, 1}};
    CLoadSem::TextLines lines;
    builder->ReadTextLinesFromReading(reading, &lines, 100, 16384, 0, 0, 0, 0, false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.front().pieces.size(), 3);
    EXPECT_EQ(lines.front().pieces.first().fontSize, builder->ConvertFontSize(15));

    CLoadSem::GroupBlocks blocks;
    builder->BuildGroupLines(lines, &blocks, false);
    QStringList texts;
    for (const CLoadSem::GroupBlock& block : blocks)
        for (const CLoadSem::GroupLine& line : block)
            texts.append(line.text);
    // "Allegro." is a printed expression word: no page text outside instrument mode.
    EXPECT_EQ(texts, (QStringList{"Sonata in C", "far"}));
    CLoadSem::GroupBlocks instrumentBlocks;
    builder->BuildGroupLines(lines, &instrumentBlocks, true);
    EXPECT_EQ(instrumentBlocks.size(), 3);
}

TEST_F(TextLinesTest, ADashBetweenALinesWordsStaysOnTheLine)
{
    semkit::SemTree tree = OneBarSystem();
    Build(tree);
    auto element = [](const char* text, int left, int top, int right, int bottom) {
        return OcrElement{QString::fromUtf8(text), 90.0f, left, top, right, bottom, OcrElement::kNoPointSize, 0};
    };
    struct Case
    {
        std::vector<OcrElement> elements;
        QStringList texts;
    };
    // Words 20 pixels high (15 points), the dash 3 rows in their middle a word space (12) from each.
    const Case cases[] = {
        {{element("(1391", 100, 100, 150, 120), element("-", 162, 109, 170, 112), element("1466)", 182, 100, 232, 120)},
         {"(1391 - 1466)"}},
        // Read first, the dash opens the line the words join.
        {{element("-", 162, 109, 170, 112), element("(1391", 100, 100, 150, 120), element("1466)", 182, 100, 232, 120)},
         {"(1391 - 1466)"}},
        // A dash far beyond the words (more than three of their heights) is no part of their line.
        {{element("(1391", 100, 100, 150, 120), element("-", 240, 109, 248, 112)}, {"(1391", "-"}},
    };
    for (const Case& c : cases) {
        OcrReading reading;
        reading.elements = QVector<OcrElement>(c.elements.begin(), c.elements.end());
        reading.symbols = {{QStringLiteral("x"), 90.0f, 0, 0, 1, 1}};
        CLoadSem::TextLines lines;
        builder->ReadTextLinesFromReading(reading, &lines, 100, 16384, 0, 0, 0, 0, false);
        CLoadSem::GroupBlocks blocks;
        builder->BuildGroupLines(lines, &blocks, false);
        QStringList texts;
        for (const CLoadSem::GroupBlock& block : blocks)
            for (const CLoadSem::GroupLine& line : block)
                texts.append(line.text);
        const std::string label = c.elements.front().text.toStdString();
        EXPECT_EQ(texts, c.texts) << label;
        // The words give the line its size, not the dash among them.
        ASSERT_FALSE(blocks.isEmpty()) << label;
        EXPECT_EQ(blocks.front().front().fontSize, builder->ConvertFontSize(15)) << label;
    }
}

TEST_F(TextLinesTest, TheEnginesPointSizeIsBlendedOnlyWhenItGaveOneNearTheEstimate)
{
    semkit::SemTree tree = OneBarSystem();
    Build(tree);
    // A box 40 pixels high estimates 30 points; 26 points from the engine blend to 28; the start value of an
    // unset size (-100) and a size far off leave the estimate.
    struct Case
    {
        int pointSize;
        int estimate;
    };
    const Case cases[] = {{26, 28}, {OcrElement::kNoPointSize, 30}, {60, 30}};
    for (const Case& c : cases) {
        OcrReading reading;
        reading.elements = {{QStringLiteral("Word"), 90.0f, 100, 100, 200, 140, c.pointSize, 0}};
        reading.symbols = {{QStringLiteral("W"), 90.0f, 100, 100, 120, 140}};
        CLoadSem::TextLines lines;
        builder->ReadTextLinesFromReading(reading, &lines, 100, 16384, 0, 0, 0, 0, false);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front().pieces.first().fontSize, builder->ConvertFontSize(c.estimate)) << c.pointSize;
    }
}

TEST_F(TextLinesTest, AWordTheEngineIsUnsureOfKeepsItsSureSymbolsWhenTheyAreHalfOfIt)
{
    semkit::SemTree tree = OneBarSystem();
    Build(tree);
    struct Case
    {
        const char* text;
        float confidence;
        std::vector<float> symbols; // one a character, in the word's order
        const char* kept;           // null: dropped
    };
    const Case cases[] = {
        {"Word", 61.0f, {10, 10, 10, 10}, "Word"}, // sure enough: as read
        {"Word", 60.0f, {90, 50, 70, 50}, "Wr"},   // two of four symbols sure
        {"Word", 60.0f, {90, 50, 69, 50}, nullptr},
        {"Wo", 60.0f, {99, 99}, nullptr},  // too short to rescue
        {"abc", 20.0f, {70, 10, 10}, "a"}, // one is not less than 3 / 2
        {"", 90.0f, {}, nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        OcrReading reading;
        reading.elements = {{text, c.confidence, 100, 100, 200, 120, OcrElement::kNoPointSize, 0}};
        for (int i = 0; i < static_cast<int>(c.symbols.size()); ++i)
            reading.symbols.append({text.mid(i, 1), c.symbols[i], 100 + 20 * i, 100, 120 + 20 * i, 120});
        // The next word's symbols are not the unsure word's.
        reading.elements.append({QStringLiteral("next"), 90.0f, 600, 100, 680, 120, OcrElement::kNoPointSize,
                                 static_cast<int>(c.symbols.size())});
        reading.symbols.append({QStringLiteral("n"), 99.0f, 600, 100, 620, 120});
        CLoadSem::TextLines lines;
        builder->ReadTextLinesFromReading(reading, &lines, 100, 16384, 0, 0, 0, 0, false);
        QStringList read;
        for (const CLoadSem::TextLine& line : lines)
            for (const CLoadSem::TextPieceDetails& piece : line.pieces)
                read.append(piece.text);
        QStringList expected{QStringLiteral("next")};
        if (c.kept)
            expected.prepend(QString::fromUtf8(c.kept));
        EXPECT_EQ(read, expected) << c.text << " at " << c.confidence;
    }
}

TEST(GroupBlocks, LinesOneUnderTheOtherOfLikeHeightShareABlock)
{
    auto line = [](int left, int top, int height, int size) {
        CLoadSem::GroupLine g;
        g.left = left;
        g.right = left + 200;
        g.top = top;
        g.bottom = top + height;
        g.fontSize = size;
        return g;
    };
    CLoadSem::GroupBlocks blocks;
    CLoadSem::AddGroupLine(line(0, 0, 40, 30), &blocks);    // 24 points or more: a block of its own
    CLoadSem::AddGroupLine(line(0, 40, 40, 12), &blocks);   // joins it below
    CLoadSem::AddGroupLine(line(0, 84, 10, 12), &blocks);   // too thin next to its neighbours: new block
    CLoadSem::AddGroupLine(line(500, 80, 40, 12), &blocks); // no overlap: new block
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].size(), 2);
}

// A song's number under its title and the composer's long line under the number, whichever is read first:
// two blocks, not the composer's credit "3 Johanna Kinkel (...)". Two lines of a paragraph still share one.
TEST(GroupBlocks, ANumberAloneOnItsLineSharesNoBlock)
{
    auto line = [](const char* text, int left, int right, int top) {
        CLoadSem::GroupLine g;
        g.left = left;
        g.right = right;
        g.top = top;
        g.bottom = top + 42;
        g.fontSize = 12;
        g.text = QString::fromUtf8(text);
        return g;
    };
    const CLoadSem::GroupLine number = line("3", 1228, 1251, 236);
    const CLoadSem::GroupLine composer =
        line("Johanna Kinkel (originally published as Johanna Mathieux)", 924, 2343, 281);
    for (bool bNumberFirst : {true, false}) {
        SCOPED_TRACE(bNumberFirst ? "the number first" : "the composer first");
        CLoadSem::GroupBlocks blocks;
        CLoadSem::AddGroupLine(bNumberFirst ? number : composer, &blocks);
        CLoadSem::AddGroupLine(bNumberFirst ? composer : number, &blocks);
        EXPECT_EQ(blocks.size(), 2);
    }
    CLoadSem::GroupBlocks paragraph;
    CLoadSem::AddGroupLine(line("Words by", 900, 1300, 236), &paragraph);
    CLoadSem::AddGroupLine(composer, &paragraph);
    EXPECT_EQ(paragraph.size(), 1);
}

TEST_F(TextLinesTest, ALargerTitleDemotesTheEarlierTitleAndBarTextsStayInTheirBar)
{
    semkit::SemTree tree = OneBarSystem();
    Build(tree);
    CScBar* bar = Bar(0, 0);
    ASSERT_TRUE(bar);
    auto block = [&](const char* text, int kind, int size) {
        CLoadSem::GroupLine g;
        g.left = 100;
        g.right = 300;
        g.top = 50;
        g.bottom = 90;
        g.relX = 7;
        g.relY = -30;
        g.fontSize = size;
        g.text = QString::fromUtf8(text);
        g.kind = static_cast<signed char>(kind);
        g.object = bar;
        return CLoadSem::GroupBlock{g};
    };
    builder->CreateTextObjects({block("Small", 3, 20), block("Large", 3, 30), block("Note", 2, 12)});
    QMap<QString, int> pageKinds;
    for (CScObject* sub = builder->GetPage()->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            pageKinds[text->GetLines().join(QLatin1Char('|'))] = text->GetKind();
    }
    EXPECT_EQ(pageKinds.value("Small", -1), 4);
    EXPECT_EQ(pageKinds.value("Large", -1), 3);
    EXPECT_FALSE(pageKinds.contains("Note"));
    CScTextMsg* comment = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        comment = comment ? comment : qobject_cast<CScTextMsg*>(sub);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->GetKind(), 2);
    EXPECT_EQ(comment->GetPosX(), 7);
}

TEST_F(TextLinesTest, FontSizesFollowTheImageScaleAndNeverFallBelowNine)
{
    semkit::SemTree tree = OneBarSystem();
    Build(tree);
    // The kit's page converts a pixel to one point (4 model units): v = (b / 2.54 + 0.5) x 3.
    EXPECT_EQ(builder->ConvertFontSize(0), 12);  // from 9: (3.543 + 0.5) x 3 = 12.13
    EXPECT_EQ(builder->ConvertFontSize(30), 37); // (11.81 + 0.5) x 3 = 36.93
    EXPECT_EQ(builder->ConvertFontSize(1), 9);
}

} // namespace
