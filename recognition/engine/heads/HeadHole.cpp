#include "recognition/engine/heads/HeadHole.h"

#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdint>
#include <vector>

namespace {

// The cells of the box being filled: 0 white not reached, 1 ink, 2 white reached from the border. Kept
// between calls: every black head of a page is measured.
thread_local std::vector<uint8_t> gHoleCells;
thread_local std::vector<int> gHoleStack;

} // namespace

int CountHeadHolePixels(const NoteHead& head)
{
    // The white is followed in from the border of a box a pixel wider than the head on each side and
    // S(55) above and below its centre row, beyond the head's own rim: the paper about the head (between
    // it and a staff line, a stem or a neighbour) is reached from the border.
    const int nReach = MaxInt(2, ScaleByStaffSpaceOf(head.nStaff, 55));
    const int nTop = head.nRow - nReach;
    const int nLeft = head.nLeft - 1;
    const int h = 2 * nReach + 1;
    const int w = head.nRight - head.nLeft + 2;
    if (w < 3)
        return 0;
    std::vector<uint8_t>& cells = gHoleCells;
    std::vector<int>& stack = gHoleStack;
    cells.assign(static_cast<size_t>(w) * h, 0);
    stack.clear();
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            cells[static_cast<size_t>(r) * w + c] = static_cast<uint8_t>(GetPagePixel(nTop + r, nLeft + c));
    auto seed = [&](int r, int c) {
        uint8_t& cell = cells[static_cast<size_t>(r) * w + c];
        if (cell == 0) {
            cell = 2;
            stack.push_back(r * w + c);
        }
    };
    for (int c = 0; c < w; ++c) {
        seed(0, c);
        seed(h - 1, c);
    }
    for (int r = 1; r + 1 < h; ++r) {
        seed(r, 0);
        seed(r, w - 1);
    }
    // White spreads to its four side neighbours only: ink that joins at a corner closes the hole, as a
    // thin slant rim is printed.
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int r = i / w, c = i % w;
        if (r > 0)
            seed(r - 1, c);
        if (r + 1 < h)
            seed(r + 1, c);
        if (c > 0)
            seed(r, c - 1);
        if (c + 1 < w)
            seed(r, c + 1);
    }
    // Only the hole about the head's middle counts: paper that a head closes off with its stem and a
    // neighbour (a chord's other head, a staff line) lies at its rim.
    const double a = (head.nRight - head.nLeft) / 2.0;
    const double b = MaxInt(1, ScaleByStaffSpaceOf(head.nStaff, 50));
    const double x0 = head.nLeft + a - 0.5;
    int n = 0;
    for (int r = 1; r + 1 < h; ++r)
        for (int c = 1; c + 1 < w; ++c) {
            const uint8_t* p = &cells[static_cast<size_t>(r) * w + c];
            if (*p != 0 || (p[-1] != 0 && p[1] != 0 && p[-w] != 0 && p[w] != 0))
                continue;
            const double dx = (nLeft + c - x0) / a, dy = (r - nReach) / b;
            n += dx * dx + dy * dy <= 0.65 * 0.65;
        }
    return n;
}

bool HasOpenHeadHole(const NoteHead& head)
{
    return 70 * CountHeadHolePixels(head) >=
           (head.nRight - head.nLeft) * ScaleByStaffSpaceOf(head.nStaff, 100);
}
