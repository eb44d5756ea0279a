/*
 * Drives the engine's allocate, resize and free calls through success, refusal and injected
 * failure, then looks at what the caller's pointer, the bytes and the live block count became. The
 * plain forms report 1 or 0, while the checked forms throw. The count and the failure switch are
 * shared by the whole process, so tests compare the count with a baseline taken at their start,
 * and the fixture turns injection off when a test ends.
 */
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

class EngineMemory : public ::testing::Test
{
protected:
    // Runs even when an ASSERT leaves a test early, so an injected failure cannot leak into the
    // next test.
    void TearDown() override { SetEngineAllocFailAfter(-1); }
};

} // namespace

TEST_F(EngineMemory, AllocZeroFillsAndFreeNullsThePointer)
{
    int nBlocks = GetEngineBlockCount();
    unsigned char* p = nullptr;
    ASSERT_EQ(EngineAlloc(&p, 64), 1);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(p[i], 0) << i;
    EXPECT_EQ(GetEngineBlockCount(), nBlocks + 1);
    EngineFree(&p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(GetEngineBlockCount(), nBlocks);
    EngineFree(&p); // freeing null is allowed
}

TEST_F(EngineMemory, RefusedRequestsLeaveThePointerAlone)
{
    // A non-null address shows both kinds of stray write: a refused request may neither store a
    // block nor reset the pointer to null.
    char sentinel = 0;
    char* p = &sentinel;
    EXPECT_EQ(EngineAlloc(&p, -1), 0);
    EXPECT_EQ(p, &sentinel);
    SetEngineAllocFailAfter(0);
    EXPECT_EQ(EngineAlloc(&p, 16), 0);
    EXPECT_EQ(p, &sentinel);
}

TEST_F(EngineMemory, ZeroBytesGiveAFreeableBlock)
{
    char* p = nullptr;
    ASSERT_EQ(EngineAlloc(&p, 0), 1);
    EXPECT_NE(p, nullptr);
    EngineFree(&p);
}

TEST_F(EngineMemory, ResizeKeepsThePrefixAndZeroFillsTheTail)
{
    int* p = nullptr;
    ASSERT_EQ(EngineAlloc(&p, 10 * static_cast<int>(sizeof(int))), 1);
    for (int i = 0; i < 10; ++i)
        p[i] = i + 1;
    ASSERT_EQ(EngineResize(&p, 10, 4, sizeof(int)), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p[i], i + 1);
    ASSERT_EQ(EngineResize(&p, 4, 10, sizeof(int)), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p[i], i + 1);
    // These places held 5 to 10 before the shrink, so zeros here prove that growing clears old
    // contents.
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(p[i], 0) << i;
    EngineFree(&p);
}

TEST_F(EngineMemory, FailedResizeKeepsTheOldBuffer)
{
    int* p = nullptr;
    ASSERT_EQ(EngineAlloc(&p, 4 * static_cast<int>(sizeof(int))), 1);
    p[3] = 7;
    int* pOld = p;
    SetEngineAllocFailAfter(0);
    EXPECT_EQ(EngineResize(&p, 4, 100, sizeof(int)), 0);
    EXPECT_EQ(p, pOld);
    EXPECT_EQ(p[3], 7);
    // Injection goes off first, so the refusal below can only come from the size.
    SetEngineAllocFailAfter(-1);
    // A byte count beyond an int is refused rather than wrapped to a small block.
    EXPECT_EQ(EngineResize(&p, 4, INT_MAX / 2, 8), 0);
    EXPECT_EQ(p, pOld);
    EngineFree(&p);
}

TEST_F(EngineMemory, ResizeOfAMissingBufferIsAnEngineCheck)
{
    // Resizing does not stand in for a first allocation: a null buffer throws, even with an old
    // count of 0.
    int* p = nullptr;
    EXPECT_THROW(EngineResize(&p, 0, 4, sizeof(int)), OCRException);
}

TEST_F(EngineMemory, CheckedFormsEndThePageOnFailure)
{
    char* p = nullptr;
    SetEngineAllocFailAfter(0);
    EXPECT_THROW(EngineAllocOrThrow(&p, 8), EngineMemoryError);
    EXPECT_EQ(p, nullptr);
}

TEST_F(EngineMemory, ABufferResizedToNothingStaysABlockThatGrowsZeroed)
{
    const int nBlocks = GetEngineBlockCount();
    int* p = nullptr;
    ASSERT_EQ(EngineAlloc(&p, 64 * static_cast<int>(sizeof(int))), 1);
    // Non-zero bytes everywhere make any part that a later growth fails to clear visible.
    std::fill(p, p + 64, -1);
    ASSERT_EQ(EngineResize(&p, 64, 0, sizeof(int)), 1);
    ASSERT_NE(p, nullptr);
    // Grown far enough that the block is likely to move, and again in small steps that may stay in place.
    ASSERT_EQ(EngineResize(&p, 0, 100000, sizeof(int)), 1);
    EXPECT_EQ(std::count(p, p + 100000, 0), 100000);
    // Eight steps of 8 elements; each refills the whole block with 5 first, so the kept prefix and
    // the cleared tail hold different values.
    for (int nCount = 100000; nCount < 100064; nCount += 8) {
        std::fill(p, p + nCount, 5);
        ASSERT_EQ(EngineResize(&p, nCount, nCount + 8, sizeof(int)), 1);
        EXPECT_EQ(std::count(p, p + nCount, 5), nCount);
        EXPECT_EQ(std::count(p + nCount, p + nCount + 8, 0), 8) << nCount;
    }
    EXPECT_EQ(GetEngineBlockCount(), nBlocks + 1);
    EngineFree(&p);
    EXPECT_EQ(GetEngineBlockCount(), nBlocks);
}

TEST_F(EngineMemory, AnUnclearedBlockIsCountedAndFailsAsTheOthersDo)
{
    const int nBlocks = GetEngineBlockCount();
    char* p = nullptr;
    EngineAllocUnclearedOrThrow(&p, 0);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(GetEngineBlockCount(), nBlocks + 1);
    EngineFree(&p);
    EXPECT_EQ(GetEngineBlockCount(), nBlocks);

    char sentinel = 0;
    p = &sentinel;
    // One setting of 0 fails both calls below, the returning form and the throwing one, and
    // neither may touch the pointer.
    SetEngineAllocFailAfter(0);
    EXPECT_EQ(EngineAllocUncleared(&p, 16), 0);
    EXPECT_THROW(EngineAllocUnclearedOrThrow(&p, 16), EngineMemoryError);
    SetEngineAllocFailAfter(-1);
    EXPECT_EQ(p, &sentinel);
    EXPECT_EQ(EngineAllocUncleared(&p, -1), 0);
    EXPECT_EQ(GetEngineBlockCount(), nBlocks);
}
