#include "recognition/run/PageEnlargement.h"

#include "platform/imaging/CxImage.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLongestDistance = 256;
constexpr uint8_t kDarkBelow = 128;

} // namespace

int EstimateImageStaffSpace(const CxImage& image)
{
    const int nWidth = image.GetWidth();
    const int nHeight = image.GetHeight();
    if (!image.IsValid() || nWidth < 3 || nHeight < 3)
        return 0;
    // Every eighth column of a wide page is enough: a staff crosses hundreds of them.
    const int nStep = nWidth > 800 ? 8 : 1;
    const int nColumns = (nWidth + nStep - 1) / nStep;
    // Dark pixels of the sampled columns, column by column, top row first.
    std::vector<uint8_t> dark(static_cast<size_t>(nColumns) * nHeight, 0);
    std::vector<uint8_t> row(static_cast<size_t>(nWidth));
    for (int y = 0; y < nHeight; ++y) {
        if (!image.GetRowGray(y, row.data()))
            return 0;
        const int top = nHeight - 1 - y; // rows are stored bottom row first
        for (int c = 0; c < nColumns; ++c)
            dark[static_cast<size_t>(c) * nHeight + top] = row[static_cast<size_t>(c * nStep)] < kDarkBelow;
    }
    std::vector<int> votes(kLongestDistance + 2, 0);
    // The distances themselves, in half pixels, summed per vote: lines a fractional space apart give two
    // neighbouring whole distances, and their mean is the space.
    std::vector<long long> halfPixels(kLongestDistance + 2, 0);
    for (int c = 0; c < nColumns; ++c) {
        const uint8_t* column = dark.data() + static_cast<size_t>(c) * nHeight;
        int prevCentre2 = -1;
        int prevLength = 0;
        int prevDistance = -1;
        int r = 0;
        while (r < nHeight) {
            if (!column[r]) {
                ++r;
                continue;
            }
            int end = r;
            while (end < nHeight && column[end])
                ++end;
            const int length = end - r;
            const int centre2 = r + end;
            if (prevCentre2 >= 0) {
                const int d = (centre2 - prevCentre2 + 1) / 2;
                // A run of lines: both runs thin beside the distance, and the distance the one above
                // repeated.
                const bool thin = d >= 3 && d <= kLongestDistance && 3 * length <= d && 3 * prevLength <= d;
                if (thin && prevDistance >= 0 && std::abs(d - prevDistance) <= 1) {
                    ++votes[static_cast<size_t>(d)];
                    halfPixels[static_cast<size_t>(d)] += centre2 - prevCentre2;
                }
                prevDistance = thin ? d : -1;
            }
            prevCentre2 = centre2;
            prevLength = length;
            r = end;
        }
    }
    int best = 0;
    int bestVotes = 0;
    for (int d = 3; d <= kLongestDistance; ++d) {
        const int n = votes[static_cast<size_t>(d - 1)] + votes[static_cast<size_t>(d)] +
                      votes[static_cast<size_t>(d + 1)];
        // Among equal windows the one centred on the most votes: the windows beside a staff space that
        // every line gives exactly hold all its votes too.
        if (n > bestVotes || (n == bestVotes && best > 0 &&
                              votes[static_cast<size_t>(d)] > votes[static_cast<size_t>(best)])) {
            bestVotes = n;
            best = d;
        }
    }
    if (bestVotes < 8)
        return 0;
    long long sum = 0;
    for (int d = best - 1; d <= best + 1; ++d)
        sum += halfPixels[static_cast<size_t>(d)];
    return static_cast<int>(std::lround(static_cast<double>(sum) / (2.0 * bestVotes)));
}

int PageEnlargementFor(int nSpace)
{
    if (nSpace <= 0 || nSpace >= kSmallestReadStaffSpace)
        return 1;
    return (kSmallestReadStaffSpace + nSpace - 1) / nSpace;
}

bool EnlargePage(CxImage* pImage, int nFactor)
{
    if (!pImage || !pImage->IsValid() || nFactor < 2)
        return false;
    const int nXDpi = pImage->GetXDPI();
    const int nYDpi = pImage->GetYDPI();
    if (!pImage->Resample(pImage->GetWidth() * nFactor, pImage->GetHeight() * nFactor))
        return false;
    pImage->SetXDPI(nXDpi * nFactor);
    pImage->SetYDPI(nYDpi * nFactor);
    return true;
}
