#include "foundation/util/HeapSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <malloc.h>

namespace {

struct BlockCase
{
    const char* name;
    size_t nBytes;
    bool bFromHeap;
};

// Held and then freed once; the figures are glibc's own account of the process's heap and mappings.
struct BlockLife
{
    struct mallinfo2 before;
    struct mallinfo2 held;
    struct mallinfo2 after;
};

BlockLife HoldAndFree(size_t nBytes)
{
    BlockLife life;
    life.before = mallinfo2();
    // Through a volatile pointer, so that the compiler cannot drop the allocation as unused.
    void* volatile pBlock = std::malloc(nBytes);
    EXPECT_NE(pBlock, nullptr);
    // The first and last page touched: enough for the block to be real without faulting in all of it.
    static_cast<char*>(pBlock)[0] = 1;
    static_cast<char*>(pBlock)[nBytes - 1] = 1;
    life.held = mallinfo2();
    std::free(pBlock);
    life.after = mallinfo2();
    return life;
}

TEST(HeapSettingsTest, PageSizedBlocksStayInTheHeapAndOnlyFarLargerOnesAreMapped)
{
    ASSERT_TRUE(KeepLargeBlocksInHeap());
    const BlockCase cases[] = {
        // glibc maps a first block of this size by default.
        {"a one-bit page of four megabytes", 4u << 20, true},
        {"a byte page of nine megabytes", 9u << 20, true},
        // Beyond glibc's own largest mapping threshold, so it would be mapped whatever glibc had learnt.
        {"an int table of 40 megabytes", 40u << 20, true},
        {"a block beyond the mapping figure", static_cast<size_t>(kHeapMapThresholdBytes) + (16u << 20),
         false},
    };
    for (const BlockCase& c : cases) {
        const BlockLife life = HoldAndFree(c.nBytes);
        if (c.bFromHeap) {
            EXPECT_EQ(life.held.hblkhd, life.before.hblkhd) << c.name << ": mapped on its own";
            EXPECT_GE(life.held.arena, c.nBytes) << c.name;
            // Freed, it stays with the process for the next stage, where glibc's default trimming would
            // have given the heap's top back to the kernel.
            EXPECT_EQ(life.after.arena, life.held.arena) << c.name << ": the heap shrank";
            EXPECT_GE(life.after.fordblks, c.nBytes) << c.name;
        } else {
            EXPECT_GE(life.held.hblkhd, life.before.hblkhd + c.nBytes) << c.name << ": not mapped";
            EXPECT_EQ(life.after.hblkhd, life.before.hblkhd) << c.name << ": its mapping outlived it";
        }
    }
}

TEST(HeapSettingsTest, AFreedPageBlockIsReusedByTheNextOneOfItsSize)
{
    ASSERT_TRUE(KeepLargeBlocksInHeap());
    const size_t nBytes = 9u << 20;
    HoldAndFree(nBytes);
    const BlockLife second = HoldAndFree(nBytes);
    // The heap does not grow for the second block: the first one's space serves it.
    EXPECT_EQ(second.held.arena, second.before.arena);
    EXPECT_EQ(second.held.hblkhd, second.before.hblkhd);
}

} // namespace
