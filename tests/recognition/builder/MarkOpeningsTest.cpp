/*
 * Checks how CLoadSem::SettleMarkOpenings corrects the first letters of dynamic marks such as sfz,
 * fp and ff by the ink under them. Each test prepares a two-index picture and an OcrReading whose
 * mark has its box on that picture's ink, then passes both to the call, which changes the reading
 * in place. The ink comes from a font through PaintMark, or from rows of characters that stand for
 * pixels. Results are read from an element's text and, through SymbolLetters, from the symbols; a
 * neighbouring word shows whether the elements' ranges in the shared symbol list still hold.
 */
#include "foundation/draw/MusicFonts.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/OcrTextReader.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A picture of the kind the stave-text pass hands the reader: index 0 paper, 1 ink.
QImage BlankPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    // The table has to exist before pixels are written: in an indexed image setPixel takes an
    // index, and index 1 is valid only once the table has two entries.
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // A new QImage holds uninitialised memory, so the paper is laid explicitly; the 0 is the table
    // index, not a colour.
    picture.fill(0);
    return picture;
}

// A mark's letters in black on the picture with the baseline at (x, y): in the application's music font
// (its dynamic letters), or in the bold italic of a text face as some editions set marks. The painted
// ink's box is returned.
QRect PaintMark(QImage* picture, const QString& family, const QString& letters, int x, int y)
{
    // The family name alone chooses between two ways of painting: the music font gets private code
    // points, 100 pixels and upright letters, while a text face gets the plain letters at 60
    // pixels in bold italic.
    const bool bMusic = family == QLatin1String("NeumalisSc");
    QString codes;
    // The order of the letters in "zpmsfr" is the order of the font's code points, so it must not
    // be rearranged: z gives 0xF0F1, p 0xF0F2, s 0xF0F4 and f 0xF0F5. A letter outside the string
    // has index -1 and would give 0xF0F0, so a new mark may use just these six letters in the
    // music font.
    for (const QChar c : letters)
        codes += bMusic ? QChar(static_cast<ushort>(0xF0F1 + QStringLiteral("zpmsfr").indexOf(c))) : c;
    // QPainter can't paint on an Indexed8 image, so the letters are drawn on an RGB sheet first
    // and carried over pixel by pixel. The sheet has the picture's size, which lets the
    // coordinates carry over unchanged.
    QImage glyphs(picture->size(), QImage::Format_RGB32);
    glyphs.fill(Qt::white);
    {
        // The inner scope ends the painter before the sheet's pixels are read. Drawing text needs
        // a live QGuiApplication.
        QPainter painter(&glyphs);
        QFont font(family);
        // Pixels instead of points keep the size of the ink independent of the screen's
        // resolution.
        font.setPixelSize(bMusic ? 100 : 60);
        font.setBold(!bMusic);
        font.setItalic(!bMusic);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(x, y, codes);
    }
    // The box starts as a null rectangle, which a union with the first ink pixel replaces by that
    // pixel, so no corner at (0, 0) slips in. If nothing was painted the box stays null, and the
    // caller can tell by isEmpty().
    QRect box;
    for (int gy = 0; gy < glyphs.height(); ++gy) {
        for (int gx = 0; gx < glyphs.width(); ++gx) {
            // Antialiased edges are cut at half grey: a pixel of grey 127 becomes ink, one of 128
            // stays paper. Paper pixels are skipped, not written, so ink already on the picture
            // survives, and the box covers just the ink of this mark.
            if (qGray(glyphs.pixel(gx, gy)) < 128) {
                picture->setPixel(gx, gy, 1);
                box |= QRect(gx, gy, 1, 1);
            }
        }
    }
    return box;
}

// A word of the reading over the box, its letters sharing the box evenly as the reader's symbols do.
void AppendWord(OcrReading* reading, const QString& text, const QRect& box)
{
    // The element is made before its symbols are appended, because its last field records the
    // list's present size as the index of its first symbol. Words therefore have to be appended in
    // order. QRect's right() and bottom() are the last pixels inside, while the reading's edges
    // lie one past them, hence the + 1.
    OcrElement element{text,
                       70.0f,
                       box.left(),
                       box.top(),
                       box.right() + 1,
                       box.bottom() + 1,
                       OcrElement::kNoPointSize,
                       reading->symbols.size()};
    reading->elements.append(element);
    // Multiplying before dividing spreads the remainder over the letters and makes each letter end
    // where the next begins. "dolce" over a box from 20 with width 100 gets 20 to 40, 40 to 60 and
    // so on, and its last letter ends at 120, the element's own right edge.
    for (int k = 0; k < text.size(); ++k) {
        reading->symbols.append({text.mid(k, 1), 70.0f, box.left() + box.width() * k / text.size(), box.top(),
                                 box.left() + box.width() * (k + 1) / text.size(), box.bottom() + 1});
    }
}

// The letters the reading's symbols of element e give, as the stave words read them.
QString SymbolLetters(const OcrReading& reading, int e)
{
    // An element stores where its symbols start but not how many it has: they run up to the next
    // element's first symbol, or to the end of the list for the last element. A stale start thus
    // spoils two words at once. With "dolce", "fz", "espr" the starts are 0, 5 and 7; after an s
    // is put in, "espr" must start at 8, or the mark would give "sf" and the last word "zespr".
    const int end =
        e + 1 < reading.elements.size() ? reading.elements[e + 1].nFirstSymbol : reading.symbols.size();
    QString letters;
    for (int k = reading.elements[e].nFirstSymbol; k < end; ++k)
        letters += reading.symbols[k].text;
    return letters;
}

// A swash s the reader passed over is given back where the ink shows it at the mark's left edge; the letters
// of a mark read whole, and an s the reader saw where it stands, stay as read in every face our own pages
// set marks in. A word read after the mark keeps its own letters.
TEST(MarkOpenings, ASwashSIsGivenBackOnlyWhereTheInkShowsIt)
{
    // The music font must be registered before PaintMark asks for it by name, since Qt silently
    // puts another font in the place of an unknown family.
    ASSERT_TRUE(RegisterMusicFonts());
    struct Case
    {
        // The letters drawn as ink, which need not be those of the reading.
        const char* painted;
        // The word put into the reading, as if the reader had made it of that ink.
        const char* read;
        // The word expected after the call, both as text and as symbols.
        const char* settled;
    };
    // In each of these the ink has an s that the reading lacks, so the word has to grow by one
    // symbol at its front.
    const Case passedOver[] = {{"sfz", "fz", "sfz"}, {"sfpp", "fpp", "sfpp"}, {"sfp", "fp", "sfp"}};
    // These must come through unchanged. Some readings differ from the ink: "Sp" and "spp" over an
    // sfp and an sfpp lack the f, but they already have an s at the left edge, and the f is not
    // supplied. The marks without an s, such as fz and ff, guard against an s being added to an f
    // that opens the mark itself.
    const Case asRead[] = {{"sfp", "Sp", "Sp"},    {"sf", "sf", "sf"}, {"sfz", "sfz", "sfz"},
                           {"sfpp", "spp", "spp"}, {"fz", "fz", "fz"}, {"fp", "fp", "fp"},
                           {"fpp", "fpp", "fpp"},  {"ff", "ff", "ff"}, {"f", "f", "f"},
                           {"mf", "mf", "mf"}};
    // An ASSERT in this lambda returns from the lambda alone, so after a failed case the loops
    // below go on with the next one; the trace names the font, the ink and the reading.
    auto settle = [](const char* family, const Case& c) {
        SCOPED_TRACE(QStringLiteral("%1 %2 read %3").arg(family, c.painted, c.read).toStdString());
        QImage picture = BlankPicture(900, 300);
        const QRect mark =
            PaintMark(&picture, QString::fromLatin1(family), QString::fromLatin1(c.painted), 100, 150);
        // A null box would put the mark's letters over no ink, and the cases that expect no change
        // could then pass without testing anything.
        ASSERT_FALSE(mark.isEmpty());
        OcrReading reading;
        // The words around the mark have boxes but no strokes painted for them. The one before
        // must keep its symbols, and the one after shows whether its start moved along with the
        // mark's length.
        AppendWord(&reading, QStringLiteral("dolce"), QRect(20, 20, 100, 40));
        AppendWord(&reading, QString::fromLatin1(c.read), mark);
        AppendWord(&reading, QStringLiteral("espr"), QRect(600, 110, 160, 40));
        CLoadSem::SettleMarkOpenings(picture, &reading);
        // The elements are indexed next, so their number is checked by an ASSERT; it also shows
        // that letters are added within the word and not as a word of their own.
        ASSERT_EQ(reading.elements.size(), 3);
        // The text and the symbols hold the same letters separately, so a change made to just one
        // of them shows up in this pair of checks.
        EXPECT_EQ(reading.elements[1].text, QString::fromLatin1(c.settled));
        EXPECT_EQ(SymbolLetters(reading, 1), QString::fromLatin1(c.settled));
        EXPECT_EQ(SymbolLetters(reading, 0), QStringLiteral("dolce"));
        EXPECT_EQ(SymbolLetters(reading, 2), QStringLiteral("espr"));
        // The mark's letters still cover its ink.
        EXPECT_EQ(reading.symbols[reading.elements[1].nFirstSymbol].left, mark.left());
    };
    // The missing s is tried in the music font alone, whose s is the swash one.
    for (const Case& c : passedOver)
        settle("NeumalisSc", c);
    // Eight families times ten readings make 80 cases. On a machine that lacks one of the text
    // faces Qt draws a substitute, so the case still runs, on other letter shapes.
    for (const char* family : {"NeumalisSc", "Liberation Serif", "DejaVu Serif", "FreeSerif", "C059", "P052",
                               "Nimbus Roman", "URW Bookman"}) {
        for (const Case& c : asRead)
            settle(family, c);
    }
}

// An engraved fp as a quartet's page prints it, read "Sp": the f's tail curls out left under the baseline,
// its stem a third of the height further in.
TEST(MarkOpenings, ThePrintedFpReadWithAnSIsTheFp)
{
    // A '#' is a pixel of ink and a '.' one of paper. The rows must all have the same length,
    // because the width is taken from the first one and every row is read up to it.
    const char* const rows[] = {
        ".................................#####........................",
        "..............................##########......................",
        "............................##############....................",
        "...........................######.....####....................",
        "..........................######......####....................",
        ".........................#######.....######...................",
        "........................#######.....######....................",
        ".......................########....#######....................",
        ".......................#######.....#######....................",
        "......................########......#####.....................",
        ".....................#########......####......................",
        ".....................#########................................",
        "....................##########................................",
        "....................#########.................................",
        "...................##########.................................",
        "..............####################............................",
        ".............######################...####..........###.......",
        ".............#####################...#######.....#########....",
        "..................##########.......##########..############...",
        "..................##########......###########.##############..",
        "..................#########.......###...##########...#######..",
        ".................##########......###....#########.....#######.",
        ".................##########.....###.....########......#######.",
        ".................##########.....##.....########.......#######.",
        ".................#########.....##......########.......#######.",
        "................##########.....##......#######........#######.",
        "................##########....##......########.......########.",
        "................#########.....##......#######........########.",
        "................#########.............#######........########.",
        "...............##########............########........########.",
        "...............#########.............########.......########..",
        "...............#########.............#######........########..",
        "...............#########............########.......########...",
        "..............#########.............########.......########...",
        "..............#########.............#########.....########....",
        "..............########.............##########....########.....",
        "..............########.............#####################......",
        ".............########..............###################........",
        ".............########.............########....######..........",
        ".............#######..............#######.....................",
        "..#####......#######.............########.....................",
        ".######.....#######..............########.....................",
        ".#######....######...............#######......................",
        ".#######....######..............########......................",
        "#######....######...............########......................",
        "######.....#####................#######.......................",
        ".####.....#####................########.......................",
        ".####....#####.................########.......................",
        "..###########.............###############.....................",
        "...#########............########....#######...................",
        ".....####.....................................................",
    };
    const int height = static_cast<int>(sizeof(rows) / sizeof(rows[0]));
    const int width = static_cast<int>(strlen(rows[0]));
    // A margin of 20 pixels on every side keeps the ink off the picture's border; being equal left
    // and right, it also lets the same box fit the mirrored picture below.
    QImage picture = BlankPicture(width + 40, height + 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(20 + x, 20 + y, rows[y][x] == '#' ? 1 : 0);
    const QRect mark(20, 20, width, height);
    // The S the reader made of the tail stands for the f before a p; an s read beside the f goes.
    const struct
    {
        // "Sp" keeps its two letters and changes the first, while "sfp" loses one. In the second
        // case the start of "dim." therefore has to move from 3 to 2; in the first it stays at 2.
        const char* read;
        const char* settled;
    } reads[] = {{"Sp", "fp"}, {"sfp", "fp"}};
    for (const auto& r : reads) {
        OcrReading reading;
        AppendWord(&reading, QString::fromLatin1(r.read), mark);
        // This box ends above row 20, in the blank margin, so none of the mark's ink belongs to
        // the word.
        AppendWord(&reading, QStringLiteral("dim."), QRect(20, 5, 30, 10));
        CLoadSem::SettleMarkOpenings(picture, &reading);
        EXPECT_EQ(reading.elements[0].text, QString::fromLatin1(r.settled)) << r.read;
        EXPECT_EQ(SymbolLetters(reading, 0), QString::fromLatin1(r.settled)) << r.read;
        EXPECT_EQ(SymbolLetters(reading, 1), QStringLiteral("dim.")) << r.read;
        // The f has to begin where the tail does. In "sfp" the f's even share starts a third of
        // the width further right, so dropping the s without widening the f would leave the tail
        // uncovered.
        EXPECT_EQ(reading.symbols[0].left, mark.left()) << r.read;
    }
    // Mirrored, the tail stands at the right and the stem's ink at the left edge: no f's tail to take away.
    QImage mirrored = picture.mirrored(true, false);
    OcrReading reading;
    AppendWord(&reading, QStringLiteral("Sp"), mark);
    CLoadSem::SettleMarkOpenings(mirrored, &reading);
    EXPECT_EQ(SymbolLetters(reading, 0), QStringLiteral("Sp"));
}

// An engraved lone f and an ff as songs' piano staves print them, each f's tail curled out left under the
// baseline and its stem crossed by its bar.
// clang-format off
const char* const kEngravedF[] = {
    "..................................######.....",
    "...............................###########...",
    "..............................#############..",
    "............................######.....####..",
    "...........................#######.....#####.",
    "..........................#######.....######.",
    ".........................#######.....#######.",
    "........................########....########.",
    "........................########....#######..",
    ".......................########......######..",
    "......................#########.......####...",
    "......................#########..............",
    ".....................##########..............",
    ".....................##########..............",
    ".....................#########...............",
    "...............####################..........",
    "..............######################.........",
    "...............#####################.........",
    "...................##########................",
    "...................##########................",
    "...................##########................",
    "...................#########.................",
    "..................##########.................",
    "..................##########.................",
    "..................#########..................",
    "..................#########..................",
    ".................##########..................",
    ".................##########..................",
    ".................#########...................",
    ".................#########...................",
    "................##########...................",
    "................#########....................",
    "................#########....................",
    "................#########....................",
    "...............#########.....................",
    "...............#########.....................",
    "...............########......................",
    "...............########......................",
    "..............########.......................",
    "..............########.......................",
    "....####......#######........................",
    "...######.....######.........................",
    "..#######....#######.........................",
    "..#######....######..........................",
    "..#######....#####...........................",
    "..######....#####............................",
    "..#####.....#####............................",
    "..####.....#####.............................",
    "...###########...............................",
    "....#########................................",
    "......####...................................",
};
// The crossbars of the two f's run together in their middle row, so the pair is one connected
// piece of ink and can't be split at a blank column there. The second f's tail lies between the
// two stems, under the baseline.
const char* const kEngravedFf[] = {
    ".................................######................######.....",
    "...............................##########............##########...",
    ".............................#############.........#############..",
    "............................######....#####.......######....#####.",
    "..........................#######.....#####.....#######.....#####.",
    ".........................#######.....######....#######.....######.",
    ".........................#######....#######....#######....#######.",
    "........................#######.....#######...#######.....#######.",
    ".......................########.....######...########.....######..",
    "......................#########.....######..#########.....######..",
    "......................########.......####...########.......####...",
    ".....................#########.............#########..............",
    ".....................#########.............#########..............",
    "....................##########............##########..............",
    "....................##########............##########..............",
    "..............#####################.#####################.........",
    "..............###########################################.........",
    "..............#####################.#####################.........",
    "...................##########............##########...............",
    "..................##########............##########................",
    "..................##########............##########................",
    "..................##########............##########................",
    "..................#########.............#########.................",
    ".................##########............##########.................",
    ".................##########............##########.................",
    ".................#########.............#########..................",
    ".................#########.............#########..................",
    "................##########............##########..................",
    "................#########.............#########...................",
    "................#########.............#########...................",
    "................#########.............#########...................",
    "...............#########.............#########....................",
    "...............#########.............#########....................",
    "...............#########.............#########....................",
    "...............########..............########.....................",
    "..............#########.............#########.....................",
    "..............########..............########......................",
    "..............########..............########......................",
    "..............#######...............#######.......................",
    ".............########..............########.......................",
    "...####......#######.....####......#######........................",
    "..######.....#######....######.....#######........................",
    ".#######.....######....#######.....######.........................",
    ".#######....######.....#######....######..........................",
    ".#######....######.....#######....######..........................",
    ".######.....#####......######.....#####...........................",
    ".#####.....#####.......#####.....#####............................",
    ".#####....#####........#####....#####.............................",
    "..############..........############..............................",
    "...#########.............#########................................",
    "......####..................####..................................",
};
// clang-format on

// The rows on paper with a margin of 20 pixels; the ink's box is returned.
template <size_t N> QRect PaintRows(QImage* picture, const char* const (&rows)[N])
{
    // As with the fp's rows, the first row's length counts for all of them. The number of rows
    // comes from the array's type, so the rows must be passed as an array, not as a pointer.
    const int width = static_cast<int>(strlen(rows[0]));
    *picture = BlankPicture(width + 40, static_cast<int>(N) + 40);
    for (int y = 0; y < static_cast<int>(N); ++y)
        for (int x = 0; x < width; ++x)
            picture->setPixel(20 + x, 20 + y, rows[y][x] == '#' ? 1 : 0);
    // The box spans the whole grid of characters, so its left edge stands a column or two before
    // the first ink of these f's.
    return QRect(20, 20, width, static_cast<int>(N));
}

// With the tail read as an S, the reader gives the rest of each f as a t, an I or an F: over the ink of
// those f's they are the f's. A word that has other letters after the S, or more than the marks' f's, and
// the same letters over ink whose leftmost stroke is no tail (the picture mirrored) stay as read.
TEST(MarkOpenings, TheRestOfAnEngravedFReadAfterItsTailIsTheF)
{
    // Both start as null images; PaintRows replaces them with pictures sized to their rows.
    QImage f;
    QImage ff;
    const QRect fBox = PaintRows(&f, kEngravedF);
    const QRect ffBox = PaintRows(&ff, kEngravedFf);
    // The margins are equal, so fBox and ffBox hold for the mirrored pictures too.
    const QImage mirroredF = f.mirrored(true, false);
    const QImage mirroredFf = ff.mirrored(true, false);
    const struct
    {
        // The cases point at the four pictures above instead of copying them, so those have to
        // outlive the table.
        const QImage* picture;
        QRect box;
        const char* read;
        // Where the ink has the tail, the S and what follows come to one letter fewer: "St"
        // becomes "f", and "SIF" and "Stt" become "ff". "Stl" has as many letters as "Stt" over
        // the same ink, yet stays, because an l is not taken for the rest of an f.
        const char* settled;
    } cases[] = {
        {&f, fBox, "St", "f"},
        {&f, fBox, "SI", "f"},
        {&f, fBox, "SF", "f"},
        {&ff, ffBox, "SIF", "ff"},
        {&ff, ffBox, "Stt", "ff"},
        {&ff, ffBox, "Sff", "ff"},
        {&f, fBox, "Sat", "Sat"},
        {&ff, ffBox, "Stil", "Stil"},
        {&ff, ffBox, "Stl", "Stl"},
        {&mirroredF, fBox, "St", "St"},
        {&mirroredFf, ffBox, "SIF", "SIF"},
    };
    for (const auto& c : cases) {
        // The trace names only the reading. "St" and "SIF" occur twice, and the expected text
        // tells which one failed: "f" or "ff" for the plain picture, the unchanged word for the
        // mirrored one.
        SCOPED_TRACE(c.read);
        OcrReading reading;
        AppendWord(&reading, QString::fromLatin1(c.read), c.box);
        // When the word before it shrinks, the start of "dim." has to follow: from 2 to 1 after
        // "St", from 3 to 2 after "SIF". In the cases that stay as read it must not move.
        AppendWord(&reading, QStringLiteral("dim."), QRect(20, 5, 30, 10));
        CLoadSem::SettleMarkOpenings(*c.picture, &reading);
        // Unlike the ASSERT in the lambda of the first test, this one stands in the test's own
        // body, so a failure ends the test and the remaining cases are not run.
        ASSERT_EQ(reading.elements.size(), 2);
        EXPECT_EQ(reading.elements[0].text, QString::fromLatin1(c.settled));
        EXPECT_EQ(SymbolLetters(reading, 0), QString::fromLatin1(c.settled));
        EXPECT_EQ(SymbolLetters(reading, 1), QStringLiteral("dim."));
        // The f's letters still cover the ink from its tail on.
        EXPECT_EQ(reading.symbols[0].left, c.box.left());
    }
}

} // namespace
