/*
 * Checks where the classifier keeps its folders and how its entries move there from an older root.
 * The first test compares the root with the application data folder under a private settings
 * store. The second builds both trees in a temporary folder, runs the move and compares what
 * exists on either side.
 */
#include "recognition/classifier/ClassifierFolders.h"
#include "foundation/io/CMFile.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

bool MakeFile(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(ClassifierFoldersTest, TheEnvironmentRootIsItsOwnFolderBesideTheProgramsEnvironment)
{
    kit::PrivateSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    ResetClassifierFolders();
    const QString appData = CMFile::GetSystemFolder(CMFile::kFolderAppData);
    // An empty base would turn the expected root into /AEnvironment, so the test stops here.
    ASSERT_FALSE(appData.isEmpty());
    EXPECT_EQ(ClassifierEnvironmentRoot(), appData + "/AEnvironment");
    EXPECT_NE(ClassifierEnvironmentRoot(), CMFile::GetSystemFolder(CMFile::kFolderEnvironment));
}

TEST(ClassifierFoldersTest, TheClassifiersEntriesInTheOldFolderMoveUnlessTheNewOneHasThem)
{
    kit::TempFolder folder;
    const QString oldRoot = folder.file("EnvInfo");
    const QString root = folder.file("AEnvironment");
    ASSERT_TRUE(MakeFile(oldRoot + "/cantivo-ml/models/mlpack/model_multi.xml"));
    ASSERT_TRUE(MakeFile(oldRoot + "/TempFiles/model_multi.xml"));
    ASSERT_TRUE(MakeFile(oldRoot + "/data-files/music_dataset_v3_workfolder/11_Trill_3/old.bmp"));
    ASSERT_TRUE(MakeFile(oldRoot + "/KelEnv/Library/InstrumentDrum.ini"));
    ASSERT_TRUE(MakeFile(root + "/data-files/Samples-5-12-25/new.bmp"));

    // The count is in top-level entries, not files: the model folder and TempFiles move.
    // data-files stays because the new root already has one, even though its contents differ, and
    // KelEnv is left alone.
    EXPECT_EQ(MoveOldClassifierEntries(oldRoot, root), 2);

    const struct
    {
        const char* path;
        bool exists;
    } cases[] = {
        {"AEnvironment/cantivo-ml/models/mlpack/model_multi.xml", true},
        {"EnvInfo/cantivo-ml", false},
        {"AEnvironment/TempFiles/model_multi.xml", true},
        {"EnvInfo/TempFiles", false},
        // The new folder already had its own sample folders: the old ones stay where they were.
        {"AEnvironment/data-files/Samples-5-12-25/new.bmp", true},
        {"AEnvironment/data-files/music_dataset_v3_workfolder", false},
        {"EnvInfo/data-files/music_dataset_v3_workfolder/11_Trill_3/old.bmp", true},
        // The program's own environment is not the classifier's.
        {"EnvInfo/KelEnv/Library/InstrumentDrum.ini", true},
        {"AEnvironment/KelEnv", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder.file(c.path)), c.exists) << c.path;

    // A second run finds nothing to move, as data-files is still held back by its counterpart. A
    // missing old root also gives 0 and must not create the new one.
    EXPECT_EQ(MoveOldClassifierEntries(oldRoot, root), 0);
    EXPECT_EQ(MoveOldClassifierEntries(folder.file("nowhere"), folder.file("fresh")), 0);
    EXPECT_FALSE(QDir(folder.file("fresh")).exists());
}

} // namespace
