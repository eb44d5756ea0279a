// Feeds arbitrary bytes to one decoder of the imaging layer (the format is fixed per target by
// CANTIVO_FUZZ_IMAGE_FORMAT): page images come from users. A decoded image must be consistent (a size, a
// depth the layer knows, rows that fill its pixel buffer), and small ones go on through what page loading
// does with them: transparency flattened, gamma, reduction to one bit.

#include "platform/imaging/CxImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FILE* pFile = fmemopen(const_cast<uint8_t*>(pData), nSize, "rb");
    if (!pFile)
        return 0;
    CxImage image;
    bool bDecoded = image.Decode(pFile, CANTIVO_FUZZ_IMAGE_FORMAT);
    std::fclose(pFile);
    if (!bDecoded) {
        if (image.IsValid())
            std::abort();
        return 0;
    }
    const int nBpp = image.GetBpp();
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 ||
        (nBpp != 1 && nBpp != 4 && nBpp != 8 && nBpp != 24))
        std::abort();
    if (static_cast<int64_t>(image.GetEffWidth()) * image.GetHeight() != image.GetSize() ||
        image.GetEffWidth() * 8 < image.GetWidth() * nBpp)
        std::abort();
    if (static_cast<int64_t>(image.GetWidth()) * image.GetHeight() <= (1 << 20)) {
        image.SetBkColor(RGBQUAD{255, 255, 255, 0});
        image.AlphaStrip();
        image.Gamma(0.5);
        if (!image.DecreaseBpp(1, false) || image.GetBpp() != 1)
            std::abort();
    }
    return 0;
}
