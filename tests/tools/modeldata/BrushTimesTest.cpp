#include "tools/modeldata/BrushTimes.h"

#include "recognition/builder/BrushTimeReader.h"

#include "InkPicture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A sign's drawing in a picture of a staff's height and more.
QImage Picture(const QPainterPath& drawn, QRect* pBox)
{
    return InkPicture(drawn, QSize(300, 300), pBox);
}

// Hands the templates were not made from, at staff spaces about those of pages read at 200 and 300 dpi: a
// sign is read as itself or left unread, never as the other sign (a cut bar would be read as common time).
TEST(BrushTimes, SignsOfNewHandsAreReadAsThemselves)
{
    struct Case
    {
        const char* pszKind;
        BrushTimeReader::Sign sign;
    };
    const Case cases[] = {{"common", BrushTimeReader::Sign::Common}, {"cut", BrushTimeReader::Sign::Cut}};
    for (const Case& c : cases) {
        int nOwn = 0, nOther = 0;
        const int nHands = 40;
        for (int k = 0; k < nHands; ++k) {
            const double dSpace = k % 2 == 0 ? 15.0 : 22.0;
            QRect box;
            const QImage picture =
                Picture(BrushTimes::Drawn(QString::fromLatin1(c.pszKind), dSpace, 0xBEEF0000ULL + k), &box);
            const BrushTimeReader::Sign read = BrushTimeReader::Read(picture, box);
            nOwn += read == c.sign ? 1 : 0;
            nOther += read != c.sign && read != BrushTimeReader::Sign::None ? 1 : 0;
        }
        EXPECT_EQ(nOther, 0) << c.pszKind;
        EXPECT_GE(nOwn * 10, nHands * 7) << c.pszKind << ": " << nOwn << " of " << nHands;
    }
}

// Ink within a staff that is no time sign (a slur's end curving like a C, a half or quarter note with its
// stem, brush rests and signs) is never read as one.
TEST(BrushTimes, OtherInkOfNewHandsIsNoSign)
{
    for (int n = 0; n < BrushTimes::NothingCount(); ++n) {
        for (int k = 0; k < 20; ++k) {
            QRect box;
            const QImage picture =
                Picture(BrushTimes::Nothing(n, k % 2 == 0 ? 15.0 : 22.0, 0xFACE0000ULL + 100 * n + k), &box);
            if (box.isEmpty())
                continue;
            EXPECT_EQ(BrushTimeReader::Read(picture, box), BrushTimeReader::Sign::None)
                << "kind " << n << " hand " << k;
        }
    }
}

// A picture of another format, or a box outside it, reads as no sign rather than as pixels it does not hold.
TEST(BrushTimes, PictureWithoutInkFlagsIsNoSign)
{
    QRect box;
    const QImage picture = Picture(BrushTimes::Drawn(QStringLiteral("cut"), 22.0, 7), &box);
    EXPECT_EQ(BrushTimeReader::Read(picture.convertToFormat(QImage::Format_Grayscale8), box),
              BrushTimeReader::Sign::None);
    EXPECT_EQ(BrushTimeReader::Read(picture, QRect(1000, 1000, 40, 40)), BrushTimeReader::Sign::None);
}

} // namespace
