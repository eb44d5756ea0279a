#pragma once

// An engine bitmap of drawn text, for tests that call the text reader directly.

#include "TextTestKit.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/image/PageBitmap.h"

namespace texttest {

// A one-bit engine bitmap of the ink (freed by the caller with EngineFree).
inline EngineBitmap* MakeEngineBitmap(const InkImage& ink)
{
    EngineBitmap* pBitmap = nullptr;
    EngineAllocOrThrow(&pBitmap, GetBitmapByteSize(ink.nWidth, ink.nHeight));
    InitBitmapHeader(pBitmap, ink.nWidth, ink.nHeight);
    for (int r = 0; r < ink.nHeight; ++r)
        for (int c = 0; c < ink.nWidth; ++c)
            if (ink.At(r, c))
                SetBitmapPixel(pBitmap, r, c, 1);
    return pBitmap;
}

} // namespace texttest
