#pragma once

// Small synthetic one-bit pages for the engine tests: rows are given top-down as strings
// ('#' black, anything else white) and become a bottom-up one-bit page image.

#include "platform/imaging/CxImage.h"

#include <string>
#include <vector>

namespace enginetest {

// A one-bit image with palette entry 0 black and entry 1 white; black pixels get index 0.
inline CxImage* MakePageImage(int nWidth, int nHeight)
{
    auto* pImage = new CxImage;
    pImage->Create(nWidth, nHeight, 1);
    pImage->SetPaletteColor(0, 0, 0, 0);
    pImage->SetPaletteColor(1, 255, 255, 255);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            pImage->SetPixelIndex(x, y, 1);
    return pImage;
}

// Sets a pixel given in top-down page coordinates.
inline void SetBlack(CxImage* pImage, int nRow, int nColumn)
{
    pImage->SetPixelIndex(nColumn, pImage->GetHeight() - 1 - nRow, 0);
}

inline CxImage* MakePageImage(const std::vector<std::string>& rows)
{
    int nWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    CxImage* pImage = MakePageImage(nWidth, static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#')
                SetBlack(pImage, static_cast<int>(r), static_cast<int>(c));
    return pImage;
}

inline CxImage* MakeBlackPage(int nWidth, int nHeight)
{
    CxImage* pImage = MakePageImage(nWidth, nHeight);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            pImage->SetPixelIndex(x, y, 0);
    return pImage;
}

} // namespace enginetest
