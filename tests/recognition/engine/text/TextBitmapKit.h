#pragma once

// An engine bitmap of drawn text, and its ink runs, for tests that call the text reader directly.

#include "TextTestKit.h"

#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/text/TextSegmentation.h"

#include <vector>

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

// The vertical ink runs of a drawn text, column by column, as the text reader hands a piece over.
inline std::vector<PieceRun> InkRuns(const InkImage& ink)
{
    std::vector<PieceRun> runs;
    for (int c = 0; c < ink.nWidth; ++c)
        for (int r = 0; r < ink.nHeight; ++r)
            if (ink.At(r, c) && (r == 0 || !ink.At(r - 1, c))) {
                int e = r;
                while (e < ink.nHeight && ink.At(e, c))
                    ++e;
                runs.push_back(PieceRun{c, r, e, 0, 0});
            }
    return runs;
}

} // namespace texttest
