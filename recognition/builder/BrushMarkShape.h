#pragma once

// The coarse shape of a dynamic mark written with a brush, whose letters run into one another (and often
// over a stroke under or through them) so that neither a letter template nor the text reader sees the
// letters. A mark is compared whole: its ink box cut into a grid of ink shares, and the box's proportions.
// The same code measures the drawings the model tool makes and the ink of a page, so both sides agree.
// Header only: the model tool that draws the marks is built without the recognition library.

#include <cmath>
#include <cstdint>

namespace brushmark {

constexpr int kRows = 8;
constexpr int kCols = 8;
constexpr int kCells = kRows * kCols;

struct Shape
{
    uint8_t cells[kCells] = {}; // ink share of each cell, 0..255, row by row from the top left
    float fLogAspect = 0.0f;    // log of the ink box's width over its height
    bool bUnderlined = false;   // a stroke ran under the letters; cells and proportions are of the letters
};

// The first row of the lowest rows of the ink box (within its lower third) whose longest run of ink spans
// nTenths tenths of the box's width, or -1.
template <typename InkAt> int BandTop(int left, int top, int right, int bottom, int nTenths, InkAt bInk)
{
    const int width = right - left + 1;
    int bandTop = -1;
    for (int y = bottom; y >= top + (bottom - top + 1) * 2 / 3; --y) {
        int best = 0, run = 0;
        for (int x = left; x <= right; ++x) {
            run = bInk(x, y) ? run + 1 : 0;
            best = run > best ? run : best;
        }
        if (best * 10 >= width * nTenths)
            bandTop = y;
        else if (bandTop >= 0 || y < bottom - 1)
            break;
    }
    return bandTop;
}

// The first row of a stroke under the letters, or -1: a band that spans seven tenths of the box's width.
// Hands that underline a mark draw the stroke as wide as the mark and let it cut the descenders off; where
// and how heavy they draw it varies more than the letters do, so the letters are compared without it. A
// brush that stands only some letters on a flat foot (the f of "mf") leaves a shorter band, but a heavy one:
// four tenths of the width and a sixth of the height or more.
template <typename InkAt> int UnderlineTop(int left, int top, int right, int bottom, InkAt bInk)
{
    const int wide = BandTop(left, top, right, bottom, 7, bInk);
    if (wide >= 0)
        return wide;
    const int foot = BandTop(left, top, right, bottom, 4, bInk);
    return foot >= 0 && (bottom - foot + 1) * 6 >= bottom - top + 1 ? foot : -1;
}

// The shape of the ink inside a w x h picture; bInk(x, y) says whether that pixel is ink. False when the
// picture holds no ink. bStrokeUnder looks for a stroke under letters; a sign's own curve (the foot of a
// brush C) spans its box as such a stroke does and is no underline.
template <typename InkAt> bool ShapeOf(int w, int h, InkAt bInk, Shape* pShape, bool bStrokeUnder = true)
{
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!bInk(x, y))
                continue;
            left = x < left ? x : left;
            right = x > right ? x : right;
            top = y < top ? y : top;
            bottom = y > bottom ? y : bottom;
        }
    }
    if (right < 0)
        return false;
    const int band = bStrokeUnder ? UnderlineTop(left, top, right, bottom, bInk) : -1;
    pShape->bUnderlined = band > top;
    if (pShape->bUnderlined) {
        // The letters' own box above the stroke.
        const int keepBottom = band - 1;
        int l = right + 1, r = left - 1, t = keepBottom + 1, b = top - 1;
        for (int y = top; y <= keepBottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (!bInk(x, y))
                    continue;
                l = x < l ? x : l;
                r = x > r ? x : r;
                t = y < t ? y : t;
                b = y > b ? y : b;
            }
        }
        if (r < l)
            return false;
        left = l;
        right = r;
        top = t;
        bottom = b;
    }
    const int bw = right - left + 1, bh = bottom - top + 1;
    int ink[kCells] = {}, all[kCells] = {};
    for (int y = top; y <= bottom; ++y) {
        const int row = (y - top) * kRows / bh;
        for (int x = left; x <= right; ++x) {
            const int cell = row * kCols + (x - left) * kCols / bw;
            all[cell] += 1;
            ink[cell] += bInk(x, y) ? 1 : 0;
        }
    }
    double share[kCells];
    for (int i = 0; i < kCells; ++i)
        share[i] = all[i] ? static_cast<double>(ink[i]) / all[i] : 0.0;
    // Spread over the neighbouring cells (weights 1 2 1 each way): no two hands set a stroke on the same
    // cell border, and a stroke that moves by a cell should cost little.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            double sum = 0, weight = 0;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    if (rr < 0 || rr >= kRows || cc < 0 || cc >= kCols)
                        continue;
                    const double k = (dr == 0 ? 2 : 1) * (dc == 0 ? 2 : 1);
                    sum += k * share[rr * kCols + cc];
                    weight += k;
                }
            }
            pShape->cells[r * kCols + c] = static_cast<uint8_t>(std::lround(255 * sum / weight));
        }
    }
    pShape->fLogAspect = static_cast<float>(std::log(static_cast<double>(bw) / bh));
    return true;
}

// How unlike two shapes are: the mean squared difference of their cells (as shares of one), plus the squared
// difference of their log proportions, which tells "f" from "ff" from "fff" where the cells alone do not.
inline double Distance(const Shape& a, const Shape& b)
{
    double sum = 0;
    for (int i = 0; i < kCells; ++i) {
        const double d = (static_cast<int>(a.cells[i]) - static_cast<int>(b.cells[i])) / 255.0;
        sum += d * d;
    }
    if (a.bUnderlined != b.bUnderlined)
        return 1e9;
    const double dAspect = a.fLogAspect - b.fLogAspect;
    return sum / kCells + dAspect * dAspect;
}

// The template nearest a shape, and whether its word stands clear of every other word: marks of one hand
// differ by a letter ("fp", "fz"), and a mark that lies nearly as close to another word is left unread
// rather than read as the wrong one.
constexpr double kClearMargin = 0.8;

struct Nearest
{
    int nIndex = -1;
    double dDistance = 0;
    bool bClear = false;
};

// distanceTo(i) is the shape's distance to template i of n, sameWord(i, j) whether two templates are of one
// word.
template <typename DistanceTo, typename SameWord>
Nearest NearestOf(int n, DistanceTo distanceTo, SameWord sameWord)
{
    Nearest best;
    for (int i = 0; i < n; ++i) {
        const double d = distanceTo(i);
        if (best.nIndex < 0 || d < best.dDistance) {
            best.nIndex = i;
            best.dDistance = d;
        }
    }
    if (best.nIndex < 0)
        return best;
    double dOther = -1;
    for (int i = 0; i < n; ++i) {
        if (sameWord(i, best.nIndex))
            continue;
        const double d = distanceTo(i);
        dOther = dOther < 0 || d < dOther ? d : dOther;
    }
    best.bClear = dOther < 0 || best.dDistance <= kClearMargin * dOther;
    return best;
}

} // namespace brushmark
