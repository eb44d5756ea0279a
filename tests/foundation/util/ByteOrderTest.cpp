/*
 * Runs each byte-swapping helper over a small buffer and compares the bytes it leaves behind. A
 * table drives the first test: its rows wrap the helpers in lambdas of one common signature, so a
 * single loop can check the returned pointer, the new byte order and the return to the input after
 * a second swap. The second test swaps typed variables in place and reads them back as numbers.
 */
#include "foundation/util/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Gives 0, 1, 2 and so on, so a byte's value in an expected result tells the index it came from.
Bytes Sequence(int n)
{
    Bytes bytes(n);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

struct SwapCase
{
    const char* name;
    std::function<void*(void*)> swap;
    Bytes input;
    Bytes expected;
};

TEST(ByteOrderTest, EachSwapReordersExactlyItsBytes)
{
    const std::vector<SwapCase> cases = {
        {"32", [](void* p) { return SwapBytes32(p); }, {0x01, 0x02, 0x03, 0x04}, {0x04, 0x03, 0x02, 0x01}},
        {"float",
         [](void* p) -> void* { return SwapBytesFloat(static_cast<float*>(p)); },
         {0x00, 0x00, 0x80, 0x3F},
         {0x3F, 0x80, 0x00, 0x00}},
        {"16 short",
         [](void* p) -> void* { return SwapBytes16(static_cast<short*>(p)); },
         {0xAB, 0xCD},
         {0xCD, 0xAB}},
        {"16 char",
         [](void* p) -> void* { return SwapBytes16(static_cast<char*>(p)); },
         {0x12, 0x34},
         {0x34, 0x12}},
        {"quad",
         [](void* p) { return SwapBytes32Quad(p); },
         Sequence(16),
         {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12}},
        {"pair", [](void* p) { return SwapBytes32Pair(p); }, Sequence(8), {3, 2, 1, 0, 7, 6, 5, 4}},
        {"spaced",
         [](void* p) { return SwapBytes32Spaced(p); },
         Sequence(12),
         {3, 2, 1, 0, 4, 5, 6, 7, 11, 10, 9, 8}},
    };
    for (const SwapCase& c : cases) {
        // One guard byte past the end shows a swap that reaches too far.
        Bytes buffer = c.input;
        buffer.push_back(0xEE);
        void* pResult = c.swap(buffer.data());
        EXPECT_EQ(pResult, static_cast<void*>(buffer.data())) << c.name;
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end() - 1), c.expected) << c.name;
        EXPECT_EQ(buffer.back(), 0xEE) << c.name;
        // Swapping again restores the input.
        c.swap(buffer.data());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end() - 1), c.input) << c.name;
    }
}

TEST(ByteOrderTest, SwappedValuesReadInTheOtherOrder)
{
    // The swapped value is the same on little-endian and big-endian machines, since reversing four
    // bytes mirrors the number either way.
    int nValue = 0x01020304;
    SwapBytes32(&nValue);
    EXPECT_EQ(nValue, 0x04030201);

    short nShort = 0x0102;
    SwapBytes16(&nShort);
    EXPECT_EQ(nShort, 0x0201);

    // One swap may leave a pattern that is no ordinary number, so only the round trip is compared.
    float fValue = 1.5f;
    SwapBytesFloat(&fValue);
    SwapBytesFloat(&fValue);
    EXPECT_EQ(fValue, 1.5f);
}

} // namespace
