#include "recognition/engine/core/EngineChecks.h"

#include <gtest/gtest.h>

#include <memory>

TEST(EngineChecks, AssertPassesOnTrueAndThrowsTheEngineExceptionOnFalse)
{
    EXPECT_EQ(OcrAssert(true), 0);
    EXPECT_THROW(OcrAssert(false), OCRException);
    // The recognition run may catch it as the Qt exception base.
    EXPECT_THROW(OcrAssert(false), QException);
}

TEST(EngineChecks, AssertEvaluatesItsConditionOnce)
{
    int nCalls = 0;
    OcrAssert(++nCalls == 1);
    EXPECT_EQ(nCalls, 1);
}

TEST(EngineChecks, ProgErrorThrowsWhateverItsArguments)
{
    EXPECT_THROW(ThrowProgError(nullptr, 0), OCRException);
    EXPECT_THROW(ThrowProgError("progerror", 1234), OCRException);
}

TEST(EngineChecks, CloneAndRaiseKeepTheType)
{
    OCRException original;
    std::unique_ptr<QException> copy(original.clone());
    EXPECT_NE(dynamic_cast<OCRException*>(copy.get()), nullptr);
    EXPECT_THROW(copy->raise(), OCRException);

    EngineMemoryError memory;
    std::unique_ptr<QException> memoryCopy(memory.clone());
    EXPECT_THROW(memoryCopy->raise(), EngineMemoryError);
    // A memory failure is still an engine exception for callers that only know that type.
    EXPECT_THROW(ThrowEngineMemoryError(), OCRException);
}
