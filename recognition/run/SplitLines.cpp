#include "recognition/run/SplitLines.h"

#include "platform/imaging/CxImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Whether each gray turns black when the page is reduced: the gamma of CxImage::Gamma, then the nearer of
// black and white.
std::vector<bool> BlackGrays(double dGamma)
{
    std::vector<bool> black(256);
    const double dExponent = dGamma > 0 ? 1.0 / dGamma : 1.0;
    const double dScale = std::pow(255.0, dExponent) / 255.0;
    for (int i = 0; i < 256; ++i)
        black[static_cast<size_t>(i)] = static_cast<int>(std::pow(static_cast<double>(i), dExponent) / dScale) < 128;
    return black;
}

} // namespace

bool GatherSplitLineInk(CxImage* pImage, double dGamma)
{
    if (!pImage || !pImage->IsValid() || pImage->GetBpp() == 1)
        return false;
    const int nWidth = pImage->GetWidth();
    const int nHeight = pImage->GetHeight();
    if (nHeight < 4)
        return false;
    std::vector<uint8_t> gray(static_cast<size_t>(nWidth) * nHeight);
    for (int y = 0; y < nHeight; ++y)
        pImage->GetRowGray(y, gray.data() + static_cast<size_t>(y) * nWidth);
    const std::vector<bool> black = BlackGrays(dGamma);
    auto at = [&](int y, int x) -> uint8_t& { return gray[static_cast<size_t>(y) * nWidth + x]; };

    bool bChanged = false;
    for (int y = 1; y + 2 < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            const int a = at(y, x);
            const int b = at(y + 1, x);
            const int nPaler = std::max(a, b);
            // Only a pair that is the column's darkest place between paper rows: at a stroke's edge one of
            // the neighbours is the stroke, darker than the pair.
            const int nPaper = std::min<int>(at(y - 1, x), at(y + 2, x));
            if (nPaper <= nPaler)
                continue;
            const int nInk = (nPaper - a) + (nPaper - b);
            const int nGathered = std::max(0, nPaper - nInk);
            if (black[static_cast<size_t>(std::min(a, b))] || !black[static_cast<size_t>(nGathered)])
                continue;
            // Rows are stored bottom-up: on a tie the upper row on the page (y + 1) takes the ink.
            if (a < b) {
                at(y, x) = static_cast<uint8_t>(nGathered);
                at(y + 1, x) = static_cast<uint8_t>(nPaper);
            } else {
                at(y, x) = static_cast<uint8_t>(nPaper);
                at(y + 1, x) = static_cast<uint8_t>(nGathered);
            }
            bChanged = true;
        }
    }
    if (!bChanged)
        return false;
    CxImage out;
    if (!out.Create(nWidth, nHeight, 8, pImage->GetType()))
        return false;
    out.SetXDPI(pImage->GetXDPI());
    out.SetYDPI(pImage->GetYDPI());
    for (int y = 0; y < nHeight; ++y)
        std::copy_n(gray.data() + static_cast<size_t>(y) * nWidth, nWidth, out.GetBits(y));
    *pImage = std::move(out);
    return true;
}
