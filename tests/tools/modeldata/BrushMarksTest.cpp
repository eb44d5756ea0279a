#include "tools/modeldata/BrushMarks.h"
#include "tools/modeldata/SampleHandGlyphs.h"

#include "recognition/builder/BrushMarkReader.h"

#include "InkPicture.h"

#include <QFont>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A mark's drawing in a picture of the stave-text pass's kind, wide enough for a printed word.
QImage Picture(const QPainterPath& drawn, QRect* pBox)
{
    return InkPicture(drawn, QSize(400, 200), pBox);
}

// Hands the templates were not made from, at x-heights about those of a mark on pages read at 200 and 300
// dpi. An underlined mark is read as itself or left unread, seldom as another mark; a joined mark with no
// stroke under it is left to the text reader.
TEST(BrushMarks, UnderlinedMarksOfNewHandsAreReadAsThemselvesAndPlainOnesAreLeft)
{
    int nRead = 0, nWrong = 0, nUnderlined = 0, nPlainRead = 0;
    for (const QString& word : BrushMarks::Words()) {
        int nOwn = 0, nHands = 0;
        for (uint64_t k = 0; nHands < 6 && k < 200; ++k) {
            const double dXHeight = k % 2 == 0 ? 15.0 : 23.0;
            const QPainterPath drawn = BrushMarks::Drawn(word, dXHeight, 0xC0FFEEULL * 131 + k);
            brushmark::Shape shape;
            ASSERT_TRUE(BrushMarks::ShapeOfPath(drawn, &shape));
            QRect box;
            const QString read = BrushMarkReader::Read(Picture(drawn, &box), box);
            if (!shape.bUnderlined) {
                nPlainRead += read.isEmpty() ? 0 : 1;
                continue;
            }
            ++nHands;
            nOwn += read == word ? 1 : 0;
            nWrong += !read.isEmpty() && read != word ? 1 : 0;
        }
        ASSERT_EQ(nHands, 6) << qPrintable(word);
        nUnderlined += nHands;
        nRead += nOwn;
        // Every mark is read from some of its hands.
        EXPECT_GE(nOwn, 2) << qPrintable(word);
    }
    EXPECT_GE(nRead, nUnderlined / 2);
    EXPECT_LE(nWrong, nUnderlined / 10);
    EXPECT_EQ(nPlainRead, 0);
}

// Ink of a mark's size that is no mark: the brush hand's signs and rests, and printed words and letters of a
// direction, which are what else stands unread between the staves.
TEST(BrushMarks, SignsRestsAndPrintedWordsAreNoMarks)
{
    for (uint16_t nCode : {0xF0A9, 0xF0AA, 0xF0AB, 0xF0B4, 0xF0B6, 0xF0B7}) {
        for (int k = 0; k < 5; ++k) {
            QRect box;
            const QImage picture = Picture(
                SampleHand::Glyph(nCode, QRectF(-10, -30, 20, 60), 977 + static_cast<uint64_t>(k)), &box);
            EXPECT_TRUE(BrushMarkReader::Read(picture, box).isEmpty()) << nCode << " hand " << k;
        }
    }
    for (const char* text : {"dolce", "cresc.", "a", "poco", "espr.", "Ped."}) {
        for (bool bItalic : {false, true}) {
            QFont font(QStringLiteral("DejaVu Serif"));
            font.setItalic(bItalic);
            font.setPixelSize(44);
            QPainterPath path;
            path.addText(0, 0, font, QString::fromLatin1(text));
            QRect box;
            const QImage picture = Picture(path, &box);
            EXPECT_TRUE(BrushMarkReader::Read(picture, box).isEmpty()) << text << (bItalic ? " italic" : "");
        }
    }
}

TEST(BrushMarks, AnEmptyBoxOrOneOffThePictureReadsNothing)
{
    QRect box;
    const QImage picture = Picture(BrushMarks::Drawn(QStringLiteral("fp"), 22, 5), &box);
    EXPECT_TRUE(BrushMarkReader::Read(picture, QRect(0, 0, 20, 20)).isEmpty());
    EXPECT_TRUE(BrushMarkReader::Read(picture, QRect(1000, 1000, 40, 40)).isEmpty());
    EXPECT_TRUE(BrushMarkReader::Read(QImage(), box).isEmpty());
}

} // namespace

// The text reader was sure of a mark's first letters ("m" of an "mp", the pen having run its p on into the
// stroke): read by its shape with them, the mark is one that begins so, and a mark its shape alone leaves in
// doubt between two words of other starts ("mp" or "pp") is read.
TEST(BrushMarks, AMarkReadWithTheLettersItBeginsWithIsOneThatBeginsSo)
{
    int nOnlyWithStart = 0;
    for (const char* mark : {"mp", "mf", "sfp", "sfz", "fp"}) {
        const QString word = QString::fromLatin1(mark);
        int nHands = 0;
        for (uint64_t k = 0; nHands < 6 && k < 200; ++k) {
            const QPainterPath drawn = BrushMarks::Drawn(word, 22.0, 0xBEEFULL * 17 + k);
            brushmark::Shape shape;
            ASSERT_TRUE(BrushMarks::ShapeOfPath(drawn, &shape));
            if (!shape.bUnderlined)
                continue;
            ++nHands;
            QRect box;
            const QImage picture = Picture(drawn, &box);
            const QString alone = BrushMarkReader::Read(picture, box);
            for (const QString& start : {word.left(1), QStringLiteral("m"), QStringLiteral("s")}) {
                const QString read = BrushMarkReader::Read(picture, box, false, start);
                EXPECT_TRUE(read.isEmpty() || read.startsWith(start))
                    << qPrintable(word) << " hand " << k << " read " << qPrintable(read) << " from "
                    << qPrintable(start);
                if (start == word.left(1) && alone.isEmpty() && read == word)
                    ++nOnlyWithStart;
            }
        }
    }
    EXPECT_GE(nOnlyWithStart, 1);
}
