/*
 * Covers two lists kept in ini files of their own: recent file names in Scan.ini and keyboard
 * shortcuts in files below ShortKey. Recent names lose blanks and repeats between saving and
 * loading, and the stored count bounds the reading. Shortcuts are addressed by kind, set and
 * index. Changed ones share one section and are matched to a kind by command ID, for which the
 * fixture fills m_Commands.
 */
#include "EnvFixture.h"

#include "settings/env/CIniFile_EditEnv.h"
#include "settings/env/CIniFile_EditEnvRecent.h"
#include "settings/env/CIniFile_EditEnvShortkey.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QFile>

namespace envtest {
namespace {

using Shortkey = CIniFile_EditEnvShortkey::ModifiedShortkey;

class RecentFilesTest : public EnvTest
{
};

TEST_F(RecentFilesTest, RecentFilesSurviveARestart)
{
    const QStringList files = {
        QStringLiteral("/home/anna/Noten/Ständchen.ctnf"), QStringLiteral("/tmp/b.xml"),
        QStringLiteral("/home/anna/Noten/Ständchen.ctnf"), QString(), QStringLiteral("/tmp/c.mid")};
    // Five names go in and three come back: the repeated one keeps its first place and the empty
    // one is dropped.
    ASSERT_TRUE(CIniFile_EditEnvRecent::SaveRecentFileList(files));
    EXPECT_TRUE(QFile::exists(EnvPath("/KelEnv/Scan.ini")));
    EXPECT_EQ(CIniFile_EditEnvRecent::LoadRecentFileList(),
              (QStringList{QStringLiteral("/home/anna/Noten/Ständchen.ctnf"), QStringLiteral("/tmp/b.xml"),
                           QStringLiteral("/tmp/c.mid")}));

    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("/f%1").arg(i);
    ASSERT_TRUE(CIniFile_EditEnvRecent::SaveRecentFileList(many));
    // Only the front of a long list is kept, so names that should survive have to stand first.
    EXPECT_EQ(CIniFile_EditEnvRecent::LoadRecentFileList(),
              many.mid(0, CIniFile_EditEnvRecent::kMaxRecentFiles));
}

TEST_F(RecentFilesTest, NamesPastTheCountAreNotRead)
{
    WriteBytes(EnvPath("/KelEnv/Scan.ini"),
               "[Recent File]\rCount=2\rFile0_Name=/a\rFile1_Name=/b\rFile2_Name=/c\r[Recent File_End]\r\r");
    CIniFile_EditEnvRecent file;
    EXPECT_EQ(file.ReadRecentFiles(), (QStringList{"/a", "/b"}));
}

class ShortkeyTest : public EnvTest
{
protected:
    void SetUp() override
    {
        EnvTest::SetUp();
        // Commands 101 to 104 belong to kind 0, and 201 and 202 to kind 1. An ID found in neither
        // list, such as 999, has no kind.
        m_Services.m_Commands[0] = {0, 101, 102, 103, 0, 104};
        m_Services.m_Commands[1] = {0, 201, 202};
    }
};

TEST_F(ShortkeyTest, ChangedShortcutsFollowTheirKindsSetZero)
{
    WriteBytes(EnvPath("/KelEnv/ShortKey/keys.ini"),
               "[Menu Shortkey0]\rCount=3\rShortkey0_CommandID=101\rShortkey0_KeyCode=65\r"
               "Shortkey0_ModifyKey=0\r[Menu Shortkey0_End]\r\r"
               "[Menu Shortkey1]\rCount=1\rShortkey0_CommandID=102\r[Menu Shortkey1_End]\r\r"
               "[Modified Shortkey]\rCount=5\r"
               "Shortkey0_CommandID=102\rShortkey0_KeyCode=66\rShortkey0_ModifyKey=1\r"
               "Shortkey1_CommandID=0\rShortkey1_KeyCode=67\r"
               "Shortkey2_CommandID=201\rShortkey2_KeyCode=68\r"
               "Shortkey3_CommandID=999\rShortkey3_KeyCode=69\r"
               "Shortkey4_CommandID=104\rShortkey4_KeyCode=70\rShortkey4_ModifyKey=2\r"
               "[Modified Shortkey_End]\r\r");
    CIniFile_EditEnvShortkey file(QStringLiteral("/KelEnv/ShortKey/keys.ini"));
    // Set 0 has 3 entries of its own and gains the changed 102 and 104: 3 + 2 = 5. Command 201
    // goes to kind 1, while 0 and 999 are left out.
    EXPECT_EQ(file.GetShortkeyCount(0, 0), 5);
    EXPECT_EQ(file.GetShortkeyCount(0, 1), 1);
    EXPECT_EQ(file.GetShortkeyCount(1, 0), 1);
    EXPECT_EQ(file.GetCommandID(0, 0, 0), 101);
    // Changed shortcuts follow the set's own entries, so index 3 is the first of them (102, key
    // 66) and index 4 the second (104, key 70).
    EXPECT_EQ(file.GetKeyCode(0, 0, 3), 66);
    EXPECT_EQ(file.GetKeyCode(0, 0, 4), 70);
    EXPECT_EQ(file.GetModifyKey(0, 0, 4), 2);
    EXPECT_EQ(file.GetKeyCode(1, 0, 0), 68);
    EXPECT_EQ(file.GetCommandID(0, 0, 5), 0);
    EXPECT_EQ(file.GetKeyCode(0, 0, 5), 0);
    // An entry within the count but without a KeyCode line gives -1, while an index past the end
    // gives 0, as above.
    EXPECT_EQ(file.GetKeyCode(0, 1, 0), -1);
    // The result is a position in the changed section, not in the set: the second entry of kind 0
    // there is Shortkey4.
    EXPECT_EQ(file.FindModifiedShortkey(0, 1), 4);
    EXPECT_EQ(file.FindModifiedShortkey(0, 2), -1);
    EXPECT_TRUE(CIniFile_EditEnvShortkey::GetSectionName(2, 0).isEmpty());
}

TEST_F(ShortkeyTest, WithoutChangedShortcutsSetZeroHasItsOwnEntriesOnly)
{
    CIniFile_EditEnvShortkey file(QStringLiteral("/KelEnv/ShortKey/none.ini"));
    file.AddShortkeyCount(0, 0, 2);
    file.AddOptionGroupIndex(1);
    EXPECT_EQ(file.GetShortkeyCount(0, 0), 2);
    // With no changed section to continue into, index 2 is already past the two own entries.
    EXPECT_EQ(file.GetCommandID(0, 0, 2), 0);
    EXPECT_TRUE(file.ReplaceShortkeyCount(0, 0, 3));
    EXPECT_EQ(file.GetShortkeyCount(0, 0), 3);
    EXPECT_TRUE(file.ReplaceOptionGroupIndex(4));
    EXPECT_EQ(file.GetOptionGroupIndex(), 4);
}

TEST_F(ShortkeyTest, ChangedShortcutsSurviveARestart)
{
    // The two entries belong to different kinds but are saved in one list, whose order the reload
    // must keep.
    const QVector<Shortkey> changed = {{101, 65, 0x4000000}, {202, 0x1000030, 0}};
    ASSERT_TRUE(CIniFile_EditEnvShortkey::SaveModifiedShortkeys(changed));
    EXPECT_TRUE(QFile::exists(EnvPath("/KelEnv/ShortKey/default.ini")));
    EXPECT_EQ(CIniFile_EditEnvShortkey::LoadModifiedShortkeys(), changed);

    CIniFile_EditEnvShortkey file(QStringLiteral("/KelEnv/ShortKey/default.ini"));
    EXPECT_EQ(file.GetShortkeyCount(1, 0), 1);
    EXPECT_EQ(file.GetKeyCode(1, 0, 0), 0x1000030);
    file.RemoveModifiedShortkeys();
    EXPECT_TRUE(file.ReadModifiedShortkeys().isEmpty());
}

TEST_F(ShortkeyTest, ShortcutFileNameFromThePreferencesStaysInTheEnvironment)
{
    // This name comes from a preference, not from code, so the rule against leaving the
    // environment folder has to hold for it too.
    CDlgPreference_General::SetState_ShortKeyFileName(QStringLiteral("/../../../../stolen.ini"));
    EXPECT_FALSE(CIniFile_EditEnvShortkey::SaveModifiedShortkeys({{101, 65, 0}}));
    EXPECT_FALSE(QFile::exists(DataHome() + "/stolen.ini"));
}

} // namespace
} // namespace envtest
