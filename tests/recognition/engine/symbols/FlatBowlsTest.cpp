// A piece that reads as a flag first and a flat after it is the flat where its ink closes a bowl in its
// lower half: a flag's hooks stay open.

#include "SharpPageKit.h"

#include "recognition/engine/symbols/FlatBowls.h"
#include "recognition/engine/symbols/TemplateReading.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace sharppage;

namespace {

// A flat of space sp in a box whose top left corner is (x0, y0): a stem three spaces tall and, at its
// foot, a round bowl to its right, a ring a sixth of a space thick that closes on the stem.
void DrawFlat(Image* pImage, int x0, int y0, int sp)
{
    const int nStroke = std::max(2, sp / 6);
    for (int y = 0; y < 3 * sp; ++y)
        for (int d = 0; d < nStroke; ++d)
            pImage->Set(x0 + d, y0 + y);
    const double cx = x0 + 0.45 * sp;
    const double cy = y0 + 2.45 * sp;
    const double rx = 0.45 * sp;
    const double ry = 0.5 * sp;
    for (int y = y0 + 3 * sp / 2; y < y0 + 3 * sp; ++y)
        for (int x = x0; x <= x0 + sp; ++x) {
            const double e = std::hypot((x - cx) / rx, (y - cy) / ry);
            if (e <= 1.0 && e >= 1.0 - static_cast<double>(nStroke) / std::min(rx, ry))
                pImage->Set(x, y);
        }
}

// A flag of two hooks as the same piece would hold it once its stem is taken away: strokes falling from
// the top left to the right and turning down, open below and to the left.
void DrawFlag(Image* pImage, int x0, int y0, int sp)
{
    const int nStroke = std::max(2, sp / 6);
    for (int hook = 0; hook < 2; ++hook) {
        const int yStart = y0 + hook * sp;
        for (int x = 0; x <= sp; ++x) {
            const int y = yStart + x * 3 / 2;
            for (int d = 0; d < nStroke; ++d)
                pImage->Set(x0 + x, y + d);
        }
    }
}

// A piece as a blurred copy turned by a degree and speckled prints it, the noisy copies' way: each of the
// drawer's strokes a third of a space thick, every point turned by dAngle degrees about the box's centre, and
// one pixel in three hundred set to ink or paper at random.
enum class Piece
{
    Flat,
    Natural,
    StemDownHead
};
Image DrawBlurredTurned(Piece piece, int sp, double dAngle, uint32_t nSeed)
{
    Image upright(2 * sp, 4 * sp);
    const int nStroke = std::max(3, sp / 3);
    const int x0 = sp / 2;
    const int y0 = sp / 2;
    auto stem = [&](int x, int yFrom, int yTo) {
        for (int y = yFrom; y < yTo; ++y)
            for (int d = 0; d < nStroke; ++d)
                upright.Set(x + d, y);
    };
    auto ring = [&](double cx, double cy, double rx, double ry, bool bFilled) {
        for (int y = 0; y < upright.h; ++y)
            for (int x = 0; x < upright.w; ++x) {
                const double e = std::hypot((x - cx) / rx, (y - cy) / ry);
                if (e <= 1.0 && (bFilled || e >= 1.0 - nStroke / std::min(rx, ry)))
                    upright.Set(x, y);
            }
    };
    switch (piece) {
    case Piece::Flat:
        stem(x0, y0, y0 + 3 * sp);
        ring(x0 + 0.5 * sp, y0 + 2.4 * sp, 0.5 * sp, 0.6 * sp, false);
        break;
    case Piece::Natural:
        stem(x0, y0, y0 + 2 * sp + sp / 2);
        stem(x0 + sp - nStroke, y0 + sp / 2, y0 + 3 * sp);
        for (int bar = 0; bar < 2; ++bar)
            for (int x = x0; x < x0 + sp; ++x)
                for (int d = 0; d < nStroke; ++d)
                    upright.Set(x, y0 + sp + bar * sp - (x - x0) / 4 + d);
        break;
    case Piece::StemDownHead:
        ring(x0 + 0.6 * sp, y0 + 0.5 * sp, 0.6 * sp, 0.45 * sp, false);
        stem(x0, y0 + sp / 2, y0 + 3 * sp);
        break;
    }
    const double a = dAngle * M_PI / 180.0;
    const double cx = upright.w / 2.0;
    const double cy = upright.h / 2.0;
    Image turned(upright.w, upright.h);
    for (int y = 0; y < turned.h; ++y)
        for (int x = 0; x < turned.w; ++x) {
            const int ux = static_cast<int>(std::lround(cx + (x - cx) * std::cos(a) + (y - cy) * std::sin(a)));
            const int uy = static_cast<int>(std::lround(cy - (x - cx) * std::sin(a) + (y - cy) * std::cos(a)));
            if (ux >= 0 && uy >= 0 && ux < upright.w && uy < upright.h &&
                upright.ink[static_cast<size_t>(uy) * upright.w + ux])
                turned.Set(x, y);
        }
    const Image drawn = turned;
    uint32_t n = nSeed;
    for (size_t i = 0; i < turned.ink.size() / 300; ++i) {
        n = n * 1664525u + 1013904223u;
        turned.ink[(n >> 1) % turned.ink.size()] = static_cast<uint8_t>(n >> 31);
    }
    // The piece is the drawing's ink and the specks that touch it, in the box of that ink, as the symbol
    // grouping cuts it; a speck apart is a piece of its own.
    Image piece(turned.w, turned.h);
    std::vector<int> stack;
    for (int y = 0; y < turned.h; ++y)
        for (int x = 0; x < turned.w; ++x) {
            const size_t k = static_cast<size_t>(y) * turned.w + x;
            if (turned.ink[k] && drawn.ink[k] && !piece.ink[k]) {
                piece.ink[k] = 1;
                stack.push_back(static_cast<int>(k));
            }
        }
    int nLeft = turned.w, nTop = turned.h, nRight = 0, nBottom = 0;
    while (!stack.empty()) {
        const int x = stack.back() % turned.w;
        const int y = stack.back() / turned.w;
        stack.pop_back();
        nLeft = std::min(nLeft, x);
        nTop = std::min(nTop, y);
        nRight = std::max(nRight, x + 1);
        nBottom = std::max(nBottom, y + 1);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (x + dx < 0 || y + dy < 0 || x + dx >= turned.w || y + dy >= turned.h)
                    continue;
                const size_t k = static_cast<size_t>(y + dy) * turned.w + x + dx;
                if (turned.ink[k] && !piece.ink[k]) {
                    piece.ink[k] = 1;
                    stack.push_back(static_cast<int>(k));
                }
            }
    }
    Image cut(nRight - nLeft, nBottom - nTop);
    for (int y = 0; y < cut.h; ++y)
        for (int x = 0; x < cut.w; ++x)
            cut.ink[static_cast<size_t>(y) * cut.w + x] =
                piece.ink[static_cast<size_t>(y + nTop) * turned.w + x + nLeft];
    return cut;
}

class FlatBowls : public SharpPageTest
{
};

TEST_F(FlatBowls, AFlagReadingGivesWayToAFlatOnlyWhereTheInkClosesABowl)
{
    struct Case
    {
        int staff;
        bool flat;      // a flat is drawn, else a flag
        int first;      // the best reading's kind
        bool flatAfter; // a flat reading follows it
        bool moved;     // the flat comes to the front
    };
    const Case cases[] = {
        {0, true, 70, true, true},   // a flat read nearer a down flag
        {1, true, 41, true, true},   // and nearer an up flag, at 200 dpi proportions
        {0, false, 70, true, false}, // a flag's open hooks stay a flag
        {0, true, 70, false, false}, // no flat reading to take
        {0, true, 46, true, false},  // the best reading is a sharp, no flag: left as it is
    };
    for (const Case& c : cases) {
        const int sp = kSpace[c.staff];
        Image image(sp + 4, 3 * sp + 4);
        if (c.flat)
            DrawFlat(&image, 2, 2, sp);
        else
            DrawFlag(&image, 2, 2, sp);
        const int nTop = GetStaffMiddleLineY(c.staff, 300) - 3 * sp / 2;
        const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
        SymbolCandidates readings{};
        readings.anKind[0] = c.first;
        readings.anCost[0] = 1200;
        readings.anKind[1] = c.flatAfter ? 45 : 47;
        readings.anCost[1] = 1400;
        readings.nCount = 2;
        EXPECT_EQ(PreferClosedBowlFlat(&readings, image.ink.data(), rect), c.moved)
            << c.staff << c.flat << c.first << c.flatAfter;
        if (c.moved) {
            EXPECT_EQ(readings.anKind[0], 45);
            EXPECT_EQ(readings.anCost[0], 1200); // the flag's cost
            EXPECT_EQ(readings.anKind[1], c.first);
        } else {
            EXPECT_EQ(readings.anKind[0], c.first);
            EXPECT_EQ(readings.anKind[1], c.flatAfter ? 45 : 47);
        }
        EXPECT_EQ(readings.nCount, 2);
    }
}

TEST_F(FlatBowls, AFlatReadOnlyBeyondItsTemplatesLimitIsTakenAtTheLimitWhereTheInkClosesABowl)
{
    // On a blurred copy a flat's strokes are thicker than the templates' and the flat reads first, but only
    // in the margin beyond its template's limit, where a lone sign is weighed as hardly one and dropped.
    struct Case
    {
        bool flat; // a flat is drawn, else a flag
        int cost;  // the flat reading's cost
        int after; // its cost afterwards
    };
    const Case cases[] = {
        {true, 1400, 1023}, // beyond the limit: the bowl settles it at the limit
        {false, 1400, 1400}, // a flag's open hooks get no help
        {true, 800, 800},    // within the limit: nothing to settle
    };
    for (const Case& c : cases) {
        const int sp = kSpace[0];
        Image image(sp + 4, 3 * sp + 4);
        if (c.flat)
            DrawFlat(&image, 2, 2, sp);
        else
            DrawFlag(&image, 2, 2, sp);
        const int nTop = GetStaffMiddleLineY(0, 300) - 3 * sp / 2;
        const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
        SymbolCandidates readings{};
        readings.anKind[0] = 45;
        readings.anCost[0] = c.cost;
        readings.nCount = 1;
        EXPECT_EQ(PreferClosedBowlFlat(&readings, image.ink.data(), rect), c.after != c.cost)
            << c.flat << " " << c.cost;
        EXPECT_EQ(readings.anKind[0], 45);
        EXPECT_EQ(readings.anCost[0], c.after) << c.flat << " " << c.cost;
        EXPECT_EQ(readings.nCount, 1);
    }
}

TEST_F(FlatBowls, APieceBuiltAsAFlatThatReadsAsNothingIsAFlat)
{
    // The model here knows no flat at all, as a blurred and turned copy's thick flat lies beyond every flat
    // template's margin: only the piece's build can tell it.
    struct Case
    {
        const char* name;
        Piece piece;
        int staff;
        double angle;
        int spacesBelow; // the box's top below the staff's top line, in spaces
        bool flat;
    };
    const Case cases[] = {
        {"a flat turned clockwise", Piece::Flat, 0, -1.2, 0, true},
        {"a flat turned the other way, at 200 dpi", Piece::Flat, 1, 0.6, 1, true},
        {"a natural", Piece::Natural, 0, -1.2, 0, false},
        {"a stem-down head", Piece::StemDownHead, 0, -1.2, 0, false},
        {"a flat's build in a lyric below the staff", Piece::Flat, 0, -1.2, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sp = kSpace[c.staff];
        for (uint32_t nSeed : {1u, 7u, 23u}) {
            const Image image = DrawBlurredTurned(c.piece, sp, c.angle, nSeed);
            const int nTop = GetStaffLineY(c.staff, 0, 300) + c.spacesBelow * sp;
            const SymbolImageRect rect{300, nTop, 300 + image.w, nTop + image.h};
            SymbolCandidates readings{};
            int nAnchor = -1;
            FindSymbolCandidates(&readings, image.ink.data(), rect, &nAnchor);
            ASSERT_EQ(readings.nCount, 0) << nSeed;
            EXPECT_EQ(ReadFlatByShape(&readings, image.ink.data(), rect, c.staff), c.flat) << nSeed;
            if (c.flat) {
                ASSERT_EQ(readings.nCount, 1) << nSeed;
                EXPECT_EQ(readings.anKind[0], 45);
                // Read at the plain limit, where a lone sign is still weighed as one.
                EXPECT_LT(readings.anCost[0], 1024);
                // The bowl's row, not the box's top, is the line the flat stands for.
                EXPECT_GT(SymbolAnchorRow(readings, image.ink.data(), rect), rect.nTop + image.h / 2) << nSeed;
            } else {
                EXPECT_EQ(readings.nCount, 0) << nSeed;
            }
        }
    }
}

} // namespace
