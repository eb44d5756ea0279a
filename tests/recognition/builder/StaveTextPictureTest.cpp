#include "recognition/builder/OcrTextReader.h"
#include "recognition/builder/StaveTextPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// A staff space of 24 pixels, as the engine hands it over.
constexpr int kSpace = 24;
constexpr int kSpacing = kSpace * 1024;

SemBitmapPiece Ink(int x, int y, int w, int h)
{
    SemBitmapPiece piece;
    piece.x = x;
    piece.y = y;
    piece.image.Create(w, h, 1);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            piece.image.SetPixelIndex(col, row, 0);
    return piece;
}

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
        {"a speck far from any text", Ink(900, 900, 3, 3), true},
        {"a speck a space beside the letter", Ink(536, 505, 3, 3), true},
        {"the dot of an i, two rows over its stem", Ink(504, 493, 4, 4), false},
        {"a full stop after the letter", Ink(514, 512, 4, 4), false},
        {"a speck touching the letter", Ink(511, 508, 3, 3), false},
        {"a stroke taller than a third of a space", Ink(900, 900, 3, 9), false},
        {"a blot wider than a third of a space", Ink(900, 900, 9, 3), false},
    };
    for (const Case& c : cases) {
        const QVector<SemBitmapPiece> pieces{Ink(500, 500, 12, 16), c.asked};
        const QVector<bool> lone = FindLoneTextSpecks(pieces, {true, true}, kSpacing);
        ASSERT_EQ(lone.size(), 2) << c.name;
        EXPECT_FALSE(lone[0]) << c.name;
        EXPECT_EQ(lone[1], c.noise) << c.name;
    }
}

TEST(StaveTextPicture, DotsOfAnEllipsisStandByEachOtherAndOnlyTextPiecesCount)
{
    // "..." after no letter: each dot has the next beside it.
    const QVector<SemBitmapPiece> dots{Ink(100, 100, 4, 4), Ink(108, 100, 4, 4), Ink(116, 100, 4, 4)};
    EXPECT_EQ(FindLoneTextSpecks(dots, {true, true, true}, kSpacing), QVector<bool>({false, false, false}));
    // A speck beside a piece that is no text (a note head) is noise of the text picture; a piece that is
    // no text is never marked.
    const QVector<SemBitmapPiece> head{Ink(200, 200, 16, 12), Ink(218, 204, 3, 3), Ink(400, 400, 3, 3)};
    EXPECT_EQ(FindLoneTextSpecks(head, {false, true, false}, kSpacing), QVector<bool>({false, true, false}));
    // Without a staff space nothing is judged.
    EXPECT_EQ(FindLoneTextSpecks(dots, {true, true, true}, 0), QVector<bool>({false, false, false}));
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
