#include "recognition/builder/LetterInk.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QVector>

namespace {

constexpr int kSpace = 24;

struct InkCase
{
    const char* name;
    QVector<QRect> dark; // filled black on white
    bool bLetter;
};

QImage Strip(const QVector<QRect>& dark, uchar ink = 0)
{
    QImage picture(120, 400, QImage::Format_Grayscale8);
    picture.fill(0xFF);
    for (const QRect& rect : dark)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                picture.scanLine(y)[x] = ink;
    return picture;
}

} // namespace

TEST(LetterInkTest, OnlyAPartOfALettersHeightCounts)
{
    const InkCase cases[] = {
        {"blank strip", {}, false},
        {"specks", {QRect(10, 10, 3, 3), QRect(50, 200, 4, 2), QRect(90, 390, 2, 2)}, false},
        {"ends of staff lines", {QRect(80, 100, 40, 3), QRect(80, 124, 40, 3), QRect(80, 148, 40, 3)}, false},
        {"brace taller than three spaces", {QRect(100, 20, 6, 3 * kSpace + 1)}, false},
        // Dark pixels touching only at a corner are one part: a diagonal stroke is as tall as its run.
        {"diagonal stroke of eight-connected pixels",
         {QRect(10, 10, 1, 1), QRect(11, 11, 1, 1), QRect(12, 12, 1, 1), QRect(13, 13, 1, 1),
          QRect(14, 14, 1, 1), QRect(15, 15, 1, 1), QRect(16, 16, 1, 1), QRect(17, 17, 1, 1)},
         true},
        {"part just below a third of a space", {QRect(10, 10, 6, kSpace / 3 - 1)}, false},
        {"part of a third of a space", {QRect(10, 10, 6, kSpace / 3)}, true},
        {"part of three spaces", {QRect(10, 10, 6, 3 * kSpace)}, true},
        {"word of touching letters, wide", {QRect(0, 300, 120, kSpace)}, true},
        {"letter at the strip's corner beside a brace", {QRect(100, 20, 6, 200), QRect(0, 388, 10, 12)}, true},
    };
    for (const InkCase& c : cases)
        EXPECT_EQ(HoldsLetterSizedInk(Strip(c.dark), kSpace), c.bLetter) << c.name;
}

TEST(LetterInkTest, MidGreyIsPaperAndOtherPicturesGoToTheReader)
{
    // A pale grey letter is below the reader's threshold as well.
    EXPECT_FALSE(HoldsLetterSizedInk(Strip({QRect(10, 10, 10, kSpace)}, 0x80), kSpace));
    EXPECT_TRUE(HoldsLetterSizedInk(Strip({QRect(10, 10, 10, kSpace)}, 0x7F), kSpace));
    // Not a grey picture, or no staff space to measure by: nothing is passed over.
    EXPECT_TRUE(HoldsLetterSizedInk(Strip({}).convertToFormat(QImage::Format_RGB32), kSpace));
    EXPECT_TRUE(HoldsLetterSizedInk(Strip({}), 0));
}

TEST(LetterInkTest, OnlyAPartThatReachesTheGivenRowCounts)
{
    // Parts must reach row 200: a bar number ends higher over the staff, a name beside it lower.
    constexpr int kReach = 200;
    const InkCase cases[] = {
        {"bar number above the row", {QRect(40, 150, 12, kSpace)}, false},
        {"two digits above the row", {QRect(40, 150, 12, kSpace), QRect(56, 150, 12, kSpace)}, false},
        {"letter ending on the row", {QRect(40, kReach - kSpace + 1, 12, kSpace)}, true},
        {"letter across the row", {QRect(40, kReach - 10, 12, kSpace)}, true},
        {"bar number above, name below", {QRect(40, 150, 12, kSpace), QRect(10, 260, 60, kSpace)}, true},
        // A brace that reaches the row is still too tall to be a letter.
        {"brace across the row", {QRect(100, 20, 6, 300)}, false},
    };
    for (const InkCase& c : cases)
        EXPECT_EQ(HoldsLetterSizedInk(Strip(c.dark), kSpace, kReach), c.bLetter) << c.name;
}
