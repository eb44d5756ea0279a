#include "recognition/run/PunchedHoles.h"

#include "platform/imaging/CxImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The pixel's bit in a one-bit row: the leftmost pixel is the high bit of the first byte.
inline bool BitAt(const uint8_t* row, int x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

inline void SetBitAt(uint8_t* row, int x, bool bValue)
{
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
    if (bValue)
        row[x >> 3] |= mask;
    else
        row[x >> 3] &= static_cast<uint8_t>(~mask);
}

} // namespace

bool FillPunchedHoles(CxImage* pImage)
{
    if (!pImage || !pImage->IsValid() || pImage->GetBpp() != 1)
        return false;
    const int nWidth = pImage->GetWidth();
    const int nHeight = pImage->GetHeight();
    if (nWidth < 3 || nHeight < 3)
        return false;
    // The palette decides which bit value is ink: the darker of its two entries.
    const RGBQUAD c0 = pImage->GetPaletteColor(0);
    const RGBQUAD c1 = pImage->GetPaletteColor(1);
    const bool bInkBit = c1.rgbRed + c1.rgbGreen + c1.rgbBlue < c0.rgbRed + c0.rgbGreen + c0.rgbBlue;
    const int nRowBytes = pImage->GetEffWidth();
    std::vector<uint8_t> source(static_cast<size_t>(nRowBytes) * nHeight);
    for (int y = 0; y < nHeight; ++y) {
        const uint8_t* bits = pImage->GetBits(y);
        std::copy(bits, bits + nRowBytes, source.begin() + static_cast<std::ptrdiff_t>(y) * nRowBytes);
    }
    auto ink = [&](int x, int y) {
        return BitAt(source.data() + static_cast<size_t>(y) * nRowBytes, x) == bInkBit;
    };
    // The page's border pixels are left alone: their neighbours outside the page are unknown.
    std::vector<std::pair<int, int>> holes;
    for (int y = 1; y + 1 < nHeight; ++y)
        for (int x = 1; x + 1 < nWidth; ++x)
            if (!ink(x, y) && ink(x, y - 1) && ink(x, y + 1) && ink(x - 1, y) && ink(x + 1, y))
                holes.emplace_back(x, y);
    const long long nPixels = static_cast<long long>(nWidth) * nHeight;
    if (holes.empty() || static_cast<long long>(holes.size()) * kSaltedPagePixelsPerHole < nPixels)
        return false;
    for (const auto& hole : holes)
        SetBitAt(pImage->GetBits(hole.second), hole.first, bInkBit);
    return true;
}
