/*
 * Checks that PlaySoundFile returns false when the working folder, an empty temporary one, has no
 * file for the number.
 */
#include "platform/sound/SystemSounds.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SystemSoundsTest, PlaySoundFileNeedsItsFileInTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool bPlayed = PlaySoundFile(4711);
    // Restored before dir removes its folder, so later tests keep a valid working folder.
    QDir::setCurrent(before);
    EXPECT_FALSE(bPlayed);
}

} // namespace
