#include "foundation/util/PlatformHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PlatformHelpersTest, PlaySoundFileNeedsItsFileInTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool bPlayed = PlaySoundFile(4711);
    QDir::setCurrent(before);
    EXPECT_FALSE(bPlayed);
}

TEST(PlatformHelpersTest, DocumentsFolderNameIsANameNotAPath)
{
    const CMString name = GetDocumentsFolderName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains('/'));
}

} // namespace
