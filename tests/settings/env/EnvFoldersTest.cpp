#include "settings/env/EnvFolders.h"

#include "foundation/io/CMFile.h"

#include <gtest/gtest.h>

// The theme folder handed down to foundation is the one the environment folders create.
TEST(EnvFoldersTest, ThemeFolderSitsInTheEnvironmentFolder)
{
    const CMString root = CMFile::GetSystemFolder(CMFile::kFolderEnvironment);
    ASSERT_FALSE(root.isEmpty());
    EXPECT_EQ(EnvFolders::GetThemeFolder(), root + QStringLiteral("/KelEnv/Theme"));
}
