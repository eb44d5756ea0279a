/*
 * Checks that the documents folder name is not empty and contains no slash.
 */
#include "foundation/util/PlatformHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformHelpersTest, DocumentsFolderNameIsANameNotAPath)
{
    const CMString name = GetDocumentsFolderName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains('/'));
}

} // namespace
