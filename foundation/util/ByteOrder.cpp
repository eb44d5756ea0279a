/*
 * Reverses values in place by swapping mirrored bytes through unsigned char pointers. The public
 * functions test for null and leave the swapping to two helpers that do not test; applying the
 * same function twice restores the original bytes.
 */
#include "foundation/util/ByteOrder.h"

#include <utility>

namespace {

void SwapTwo(unsigned char* p)
{
    std::swap(p[0], p[1]);
}

void ReverseFour(unsigned char* p)
{
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

} // namespace

void* SwapBytes32(void* pValue)
{
    if (pValue)
        ReverseFour(static_cast<unsigned char*>(pValue));
    return pValue;
}

// The reversed pattern is not loaded as a float here, so one that happens to form a signalling NaN
// keeps its bits.
float* SwapBytesFloat(float* pValue)
{
    SwapBytes32(pValue);
    return pValue;
}

short* SwapBytes16(short* pValue)
{
    if (pValue)
        SwapTwo(reinterpret_cast<unsigned char*>(pValue));
    return pValue;
}

char* SwapBytes16(char* pValue)
{
    if (pValue)
        SwapTwo(reinterpret_cast<unsigned char*>(pValue));
    return pValue;
}

void* SwapBytes32Quad(void* pValues)
{
    if (pValues) {
        unsigned char* p = static_cast<unsigned char*>(pValues);
        // Each value is reversed on its own, so the four keep their order.
        for (int nOffset = 0; nOffset < 16; nOffset += 4)
            ReverseFour(p + nOffset);
    }
    return pValues;
}

void* SwapBytes32Pair(void* pValues)
{
    if (pValues) {
        unsigned char* p = static_cast<unsigned char*>(pValues);
        ReverseFour(p);
        ReverseFour(p + 4);
    }
    return pValues;
}

void* SwapBytes32Spaced(void* pValues)
{
    if (pValues) {
        unsigned char* p = static_cast<unsigned char*>(pValues);
        ReverseFour(p);
        ReverseFour(p + 8);
    }
    return pValues;
}
