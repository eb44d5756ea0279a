/*
 * Flood-fills the dark parts of a grey picture in row order and answers at the first whose height
 * and lowest row fit a letter. One mark per pixel, shared by all the fills, keeps a part from
 * being walked twice.
 */
#include "recognition/builder/LetterInk.h"

#include <QImage>

#include <vector>

namespace {

constexpr int kDark = 128;

} // namespace

bool HoldsLetterSizedInk(const QImage& grey, int nSpace, int nReachRow)
{
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8 || nSpace < 1)
        return true;
    const int width = grey.width();
    const int height = grey.height();
    // Division rounds down: a space of 20 accepts parts of 6 to 60 rows.
    const int lowest = qMax(1, nSpace / 3);
    const int tallest = 3 * nSpace;
    // Packed by width, without the padding scan lines may have, so pixels themselves are read
    // through constScanLine.
    std::vector<unsigned char> seen(static_cast<size_t>(width) * height, 0);
    std::vector<int> stack;
    for (int y0 = 0; y0 < height; ++y0) {
        const uchar* row0 = grey.constScanLine(y0);
        for (int x0 = 0; x0 < width; ++x0) {
            if (row0[x0] >= kDark || seen[static_cast<size_t>(y0) * width + x0])
                continue;
            // One part's rows, followed until it is known to be too tall: a brace is left once it passes
            // three spaces, but its pixels stay marked so that no other start walks it again.
            int top = y0, bottom = y0;
            stack.clear();
            stack.push_back(y0 * width + x0);
            // Marked when pushed, not when popped; otherwise several neighbours could stack the
            // same pixel.
            seen[static_cast<size_t>(y0) * width + x0] = 1;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int y = at / width;
                const int x = at % width;
                top = qMin(top, y);
                bottom = qMax(bottom, y);
                for (int ny = qMax(0, y - 1); ny <= qMin(height - 1, y + 1); ++ny) {
                    const uchar* row = grey.constScanLine(ny);
                    for (int nx = qMax(0, x - 1); nx <= qMin(width - 1, x + 1); ++nx) {
                        const size_t index = static_cast<size_t>(ny) * width + nx;
                        if (row[nx] < kDark && !seen[index]) {
                            seen[index] = 1;
                            stack.push_back(static_cast<int>(index));
                        }
                    }
                }
            }
            // Both end rows count: rows 10 to 15 make 6, but with nReachRow 16 that part is still
            // passed over.
            const int partHeight = bottom - top + 1;
            if (partHeight >= lowest && partHeight <= tallest && bottom >= nReachRow)
                return true;
        }
    }
    return false;
}
