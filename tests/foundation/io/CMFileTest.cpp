/*
 * Checks how CMFile, CMFileFind and CMTextFile behave on real files and folders, including
 * refused, failing and repeated calls. Small helpers write and read test files through plain Qt
 * and look at modes with lstat, so many results are judged independently of the classes under
 * test. Tests of the temporary folder use a fixture that points TMPDIR at a folder of its own and
 * restores it afterwards, because the environment is shared by the whole process. A scope guard
 * makes a folder refuse deletions, so that a delete that fails halfway can be observed.
 */
#include "foundation/io/CMFile.h"
#include "foundation/io/CMFileFind.h"
#include "foundation/io/CMTextFile.h"

#include "kit/Bytes.h"
#include "kit/NoTemporaryFolder.h"
#include "kit/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives a marker text instead of an empty array when the file cannot be opened, so a missing file
// is not mistaken for an empty one in a comparison.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Replaces any earlier content. The function returns void because the ASSERT macros need that; a
// failure here ends this helper, while the calling test runs on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Uses lstat, so a symbolic link reports its own mode and not that of its target. A path that
// cannot be examined gives 0, which is neither a folder nor a link. The file type bits are
// included, so callers mask with 0777 to compare rights.
mode_t ModeOf(const QString& path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode;
}

// Points the temporary location at a private test folder for the lifetime of the fixture.
class TempLocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old value has to be saved before qputenv replaces it. qgetenv gives an empty array
        // both for an unset variable and for an empty one, hence the separate flag.
        m_oldTmpDir = qgetenv("TMPDIR");
        m_hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_base.path()));
        // Proves that Qt really follows the new TMPDIR. If this fails, the test body is skipped
        // but TearDown still restores the variable.
        ASSERT_EQ(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::TempLocation)),
                  QDir::cleanPath(m_base.path()));
    }
    // Without this, later tests in the same process would keep using a folder that belongs to a
    // finished test. A variable that was unset is removed again, not left behind as an empty one.
    void TearDown() override
    {
        if (m_hadTmpDir)
            qputenv("TMPDIR", m_oldTmpDir);
        else
            qunsetenv("TMPDIR");
    }
    // The name ends in the real user id: for user 1000 it is "cantivo-1000" directly below the
    // redirected temporary location.
    QString ExpectedRoot() const
    {
        return m_base.file(QStringLiteral("cantivo-") + QString::number(::getuid()));
    }

    // Built before SetUp changes TMPDIR and destroyed after TearDown has put it back.
    kit::TempFolder m_base;
    QByteArray m_oldTmpDir;
    bool m_hadTmpDir = false;
};

// Mode 1 reads, 2 writes and 3 does both. The order of the steps matters: the file must keep its
// 100 bytes until the write-only step, which is the one that empties it.
TEST(CMFileTest, OpenModes)
{
    kit::TempFolder folder;
    const QString path = folder.file("data.bin");
    WriteAll(path, QByteArray(100, 'x'));

    CMFile invalid(path);
    EXPECT_FALSE(invalid.Open(5));
    EXPECT_FALSE(invalid.isOpen());
    // A refused mode must fail before the file is touched, so the size is checked as well as the
    // result.
    EXPECT_EQ(QFileInfo(path).size(), 100);

    CMFile readWrite(path);
    ASSERT_TRUE(readWrite.Open(3));
    EXPECT_EQ(readWrite.GetLength(), 100) << "read-write keeps the content";
    readWrite.Close();

    CMFile reader(path);
    ASSERT_TRUE(reader.Open(1));
    EXPECT_FALSE(reader.Write(1)) << "a read-only file takes no writes";
    reader.Close();

    CMFile writer(path);
    ASSERT_TRUE(writer.Open(2));
    EXPECT_EQ(writer.GetLength(), 0) << "write-only empties an existing file";
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // Opening for reading needs an existing file.
    CMFile missing(folder.file("missing.bin"));
    EXPECT_FALSE(missing.Open(1));
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end. Other values,
// here 7 and -1, act like the current position.
TEST(CMFileTest, SeekByOrigin)
{
    kit::TempFolder folder;
    const QString path = folder.file("ten.bin");
    WriteAll(path, QByteArray(10, '\0'));
    struct Case
    {
        int start;
        int offset;
        int origin;
        bool ok;
        int position;
    };
    // In a file of 10 bytes, -4 from the end gives 6, while -11 from the end would give -1 and is
    // refused. From position 5, -6 would also give -1; after either refusal the position is still
    // 5.
    const Case cases[] = {
        {0, -4, 2, true, 6},  {0, 3, 0, true, 3},    {3, 2, 1, true, 5},   {3, 2, 7, true, 5},
        {3, -1, -1, true, 2}, {5, -11, 2, false, 5}, {5, -6, 1, false, 5}, {0, 0, 2, true, 10},
    };
    CMFile file(path);
    ASSERT_TRUE(file.Open(1));
    for (const Case& c : cases) {
        // Sets a known position first, so a case does not depend on where the one before it ended.
        ASSERT_TRUE(file.Seek(c.start, 0));
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.ok) << c.offset << " from " << c.origin;
        EXPECT_EQ(file.GetPosition(), c.position) << c.offset << " from " << c.origin;
    }
    EXPECT_TRUE(file.SeekToEnd());
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_TRUE(file.SeekToBegin());
    EXPECT_EQ(file.GetPosition(), 0);
}

// A count of 0 or a null pointer is refused: writes return false, reads return 0 and leave the
// position where it was.
TEST(CMFileTest, BlockReadAndWriteRefuseEmptyRequests)
{
    kit::TempFolder folder;
    CMFile file(folder.file("block.bin"));
    ASSERT_TRUE(file.Open(3));
    char buffer[4] = {};
    EXPECT_FALSE(file.Write(buffer, 0));
    EXPECT_FALSE(file.Write(nullptr, 4));
    EXPECT_TRUE(file.Write("abcd", 4));
    // The write left the position at 4, so without this step the reads below would find nothing.
    ASSERT_TRUE(file.SeekToBegin());
    EXPECT_EQ(file.Read(nullptr, 4), 0);
    EXPECT_EQ(file.Read(buffer, 0), 0);
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.Read(buffer, 10), 4) << "a read returns what there was";
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("abcd"));

    // Growing to 8 and then cutting to 2 leaves the first two letters of "abcd", which the final
    // comparison confirms.
    EXPECT_TRUE(file.SetLength(8));
    EXPECT_EQ(file.GetLength(), 8);
    EXPECT_TRUE(file.SetLength(2));
    EXPECT_EQ(file.GetLength(), 2);
    file.Close();
    EXPECT_EQ(ReadAll(folder.file("block.bin")), QByteArray("ab"));
}

// Fixes the byte layout in the file for the typed Write overloads. Files written earlier could not
// be read back if a width or the byte order changed.
TEST(CMFileTest, TypedWritesAreLittleEndian)
{
    struct Case
    {
        const char* name;
        std::function<bool(CMFile&)> write;
        const char* hex;
    };
    // The argument type selects the overload and so the number of bytes; without the casts the
    // short values would be written as 4-byte ints. For example, 258 is 0x0102 and gives 02 01 00
    // 00, the short -257 is 0xFEFF and gives FF FE, and 1.0f is 0x3F800000.
    const Case cases[] = {
        {"int 258", [](CMFile& f) { return f.Write(258); }, "02 01 00 00"},
        {"int -2", [](CMFile& f) { return f.Write(-2); }, "FE FF FF FF"},
        {"unsigned int", [](CMFile& f) { return f.Write(0x01020304u); }, "04 03 02 01"},
        {"short", [](CMFile& f) { return f.Write(static_cast<short>(-257)); }, "FF FE"},
        {"unsigned short", [](CMFile& f) { return f.Write(static_cast<unsigned short>(0x1234)); }, "34 12"},
        {"char", [](CMFile& f) { return f.Write('A'); }, "41"},
        {"unsigned char", [](CMFile& f) { return f.Write(static_cast<unsigned char>(0xFE)); }, "FE"},
        {"float 1.0", [](CMFile& f) { return f.Write(1.0f); }, "00 00 80 3F"},
        {"bool true", [](CMFile& f) { return f.WriteBool(true); }, "01"},
        {"bool false", [](CMFile& f) { return f.WriteBool(false); }, "00"},
    };
    kit::TempFolder folder;
    for (const Case& c : cases) {
        const QString path = folder.file("typed.bin");
        CMFile file(path);
        // Write-only mode empties the file, so reusing one name still leaves just the bytes of the
        // current case.
        ASSERT_TRUE(file.Open(2)) << c.name;
        EXPECT_TRUE(c.write(file)) << c.name;
        // Closed before reading back, so that no written byte is still waiting in a buffer.
        file.Close();
        EXPECT_EQ(kit::Hex(ReadAll(path)), QString(c.hex)) << c.name;
    }
}

TEST(CMFileTest, TypedReadsNeedTheWholeValue)
{
    kit::TempFolder folder;
    const QString path = folder.file("typed.bin");
    // The 13 bytes are an int (02 01 00 00), a short (FF FE), a float (00 00 80 3F), a bool (02)
    // and two spare bytes. The reads below must follow this order, as the file holds no type
    // marks.
    WriteAll(path, kit::FromHex("02 01 00 00 FF FE 00 00 80 3F 02 AB CD"));
    CMFile file(path);
    ASSERT_TRUE(file.Open(1));

    int n = 0;
    EXPECT_TRUE(file.Read(&n));
    EXPECT_EQ(n, 258);
    short s = 0;
    EXPECT_TRUE(file.Read(&s));
    EXPECT_EQ(s, -257);
    float f = 0;
    EXPECT_TRUE(file.Read(&f));
    EXPECT_EQ(f, 1.0f);
    bool b = false;
    EXPECT_TRUE(file.ReadBool(&b));
    EXPECT_TRUE(b) << "any non-zero byte is true";

    // Two bytes left: a 4-byte value cannot come whole, and a partial value is a failure.
    unsigned int u = 77;
    EXPECT_FALSE(file.Read(&u));
    EXPECT_EQ(u, 77u) << "a failed read leaves the target alone";

    // The failed 4-byte read has used up AB and CD, so not even a single byte can follow.
    unsigned char c = 0;
    EXPECT_FALSE(file.Read(&c)) << "the file is used up";
    // Set to true first, so that the false stored on failure can be seen. ReadBool differs here
    // from the typed reads, which keep the old value.
    b = true;
    EXPECT_FALSE(file.ReadBool(&b));
    EXPECT_FALSE(b) << "a failed ReadBool stores false";

    // Exactly one byte short of a 2-byte value.
    WriteAll(path, kit::FromHex("01"));
    CMFile shortFile(path);
    ASSERT_TRUE(shortFile.Open(1));
    unsigned short w = 9;
    EXPECT_FALSE(shortFile.Read(&w));
    EXPECT_EQ(w, 9);
}

// Folder number 0 is the root, 1 the application data, 2 the temporary folder and 4 a folder below
// the application data. The numbers 3 and 5 give an empty path.
TEST(CMFileTest, SystemFolders)
{
    EXPECT_EQ(CMFile::GetSystemFolder(0, false), QString("/"));
    EXPECT_EQ(CMFile::GetSystemFolder(3, false), QString());
    EXPECT_EQ(CMFile::GetSystemFolder(5, true), QString());
    const QString appData = CMFile::GetSystemFolder(1, false);
    EXPECT_FALSE(appData.isEmpty());
    EXPECT_EQ(CMFile::GetSystemFolder(4, false), appData + "/EnvInfo");
}

TEST_F(TempLocationTest, TemporaryFolderIsPrivateToTheUser)
{
    const QString root = CMFile::GetSystemFolder(2, false);
    EXPECT_EQ(root, ExpectedRoot());
    // ModeOf does not follow links, so this also shows that the name belongs to a real folder and
    // not to a link to one.
    EXPECT_TRUE(S_ISDIR(ModeOf(root)));
    EXPECT_EQ(ModeOf(root) & 0777, 0700u);

    // A folder of ours with wider rights is narrowed.
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    // The folder already exists with rights 0755, so this call must correct them to 0700 instead
    // of accepting the folder as it is.
    EXPECT_EQ(CMFile::GetSystemFolder(2, false), root);
    EXPECT_EQ(ModeOf(root) & 0777, 0700u);
}

// The private name is already taken by a link to another folder. The class must then work in a
// different real folder and change neither the link nor what it points to.
TEST_F(TempLocationTest, PlantedLinkAtThePrivateNameIsNeverUsed)
{
    kit::TempFolder victim;
    WriteAll(victim.file("keep.txt"), "precious");
    ASSERT_EQ(::symlink(QFile::encodeName(victim.path()).constData(),
                        QFile::encodeName(ExpectedRoot()).constData()),
              0);

    const QString root = CMFile::GetSystemFolder(2, false);
    ASSERT_FALSE(root.isEmpty());
    EXPECT_NE(root, ExpectedRoot());
    EXPECT_TRUE(S_ISDIR(ModeOf(root)));
    EXPECT_EQ(ModeOf(root) & 0777, 0700u);
    // A second call must give the same path, since CreateTempFolder below builds on it. The
    // replacement belongs to this temporary location; the other tests of the fixture expect the
    // usual name under their own base.
    EXPECT_EQ(CMFile::GetSystemFolder(2, false), root) << "the replacement is stable within the process";

    const QString work = CMFile::CreateTempFolder("X");
    EXPECT_EQ(work, root + "/X");
    // Had the link been followed, the new folder would have appeared here.
    EXPECT_FALSE(QFileInfo::exists(victim.file("X")));
    EXPECT_EQ(ReadAll(victim.file("keep.txt")), QByteArray("precious"));
    EXPECT_TRUE(S_ISLNK(ModeOf(ExpectedRoot()))) << "the planted link is left alone";
}

// A temporary folder that cannot be made gives none at all: never the private name in the file system's
// root, which a process run by root could make there.
TEST(CMFileTest, AnUnusableTemporaryFolderGivesNoneAndNothingInTheRoot)
{
    const QString inRoot = QStringLiteral("/cantivo-") + QString::number(::getuid());
    // The name may already exist in the root for other reasons, so the test compares before and
    // after instead of demanding that it is absent.
    const bool existedBefore = QFileInfo::exists(inRoot);
    // Takes effect until the end of the test, so both calls and the last check run under it.
    kit::NoTemporaryFolder noTemporary;
    EXPECT_TRUE(QString(CMFile::GetSystemFolder(2, false)).isEmpty());
    EXPECT_TRUE(QString(CMFile::CreateTempFolder("X")).isEmpty());
    EXPECT_EQ(QFileInfo::exists(inRoot), existedBefore);
}

TEST_F(TempLocationTest, CreateTempFolderTwiceLeavesAnEmptyFolder)
{
    const QString first = CMFile::CreateTempFolder("X");
    ASSERT_EQ(first, ExpectedRoot() + "/X");
    // The content covers a plain file, a subfolder and a hidden file inside that, so emptying the
    // folder has to go deeper than one level and include dot files.
    WriteAll(first + "/page.png", "image");
    ASSERT_TRUE(QDir().mkdir(first + "/sub"));
    WriteAll(first + "/sub/.hidden", "x");

    const QString second = CMFile::CreateTempFolder("X");
    EXPECT_EQ(second, first);
    EXPECT_TRUE(QFileInfo(second).isDir());
    // Hidden entries must be asked for explicitly, or a leftover dot file would go unnoticed. The
    // entries "." and ".." are excluded because they would keep the list from ever being empty.
    EXPECT_TRUE(QDir(second).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(TempLocationTest, CreateTempFolderStaysInsideTheTemporaryFolder)
{
    // A sibling of the private folder, reachable from there as "../outside".
    const QString outside = m_base.file("outside");
    ASSERT_TRUE(QDir().mkdir(outside));
    WriteAll(outside + "/keep.txt", "keep");
    // The empty name and "." mean the private folder itself, while the others lead out of it. The
    // last one matters for user 0, whose folder is "cantivo-0": the sibling begins with the same
    // text, so comparing prefixes without a separator would accept it.
    for (const char* name : {"", ".", "..", "../outside", "a/../..", "../cantivo-0-evil"}) {
        EXPECT_EQ(CMFile::CreateTempFolder(name), QString()) << name;
    }
    // An accepted name gets its folder emptied, so the surviving file shows that the refusal came
    // first.
    EXPECT_EQ(ReadAll(outside + "/keep.txt"), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(ExpectedRoot()).isDir());
    EXPECT_EQ(CMFile::CreateTempFolder("a/c"), QString()) << "one level only: the parent must exist";
    ASSERT_EQ(CMFile::CreateTempFolder("a"), ExpectedRoot() + "/a");
    // The path is cleaned before use: "a//b/../c" becomes "a/c". That works now because "a"
    // exists, and "b" need not exist.
    EXPECT_EQ(CMFile::CreateTempFolder("a//b/../c"), ExpectedRoot() + "/a/c");
}

// Deleting a tree must remove the links in it as entries and leave their targets untouched. The
// tree holds a link to a file, one to a folder and one to nothing.
TEST(CMFileTest, DeleteFolderNeverFollowsLinks)
{
    kit::TempFolder folder;
    kit::TempFolder outside;
    WriteAll(outside.file("target.txt"), "target");
    ASSERT_TRUE(QDir().mkdir(outside.file("dir")));
    WriteAll(outside.file("dir/inner.txt"), "inner");

    const QString tree = folder.file("tree");
    ASSERT_TRUE(QDir().mkpath(tree + "/a/b"));
    WriteAll(tree + "/a/b/deep.txt", "deep");
    WriteAll(tree + "/.hidden", "hidden");
    WriteAll(tree + "/plain.txt", "plain");
    ASSERT_TRUE(QFile::link(outside.file("target.txt"), tree + "/fileLink"));
    ASSERT_TRUE(QFile::link(outside.file("dir"), tree + "/a/dirLink"));
    // A check that follows links would call this one absent, yet it still occupies the folder and
    // would stop the folder from being removed.
    ASSERT_TRUE(QFile::link(folder.file("nowhere"), tree + "/broken"));

    EXPECT_TRUE(CMFile::DeleteFolder(tree));
    EXPECT_FALSE(CMFile::FileExists(tree));
    EXPECT_EQ(ReadAll(outside.file("target.txt")), QByteArray("target"));
    EXPECT_EQ(ReadAll(outside.file("dir/inner.txt")), QByteArray("inner"));

    // A link at the path itself is removed as a link; the folder it points to keeps its content.
    const QString topLink = folder.file("topLink");
    ASSERT_TRUE(QFile::link(outside.file("dir"), topLink));
    EXPECT_TRUE(CMFile::DeleteFolder(topLink));
    EXPECT_FALSE(CMFile::FileExists(topLink));
    EXPECT_EQ(ReadAll(outside.file("dir/inner.txt")), QByteArray("inner"));
    ASSERT_TRUE(QFile::link(outside.file("dir"), topLink));
    // With a trailing slash the system resolves the link and reports the folder behind it, so the
    // slash has to be dropped before the path is examined.
    EXPECT_TRUE(CMFile::DeleteFolder(topLink + "/"));
    EXPECT_EQ(ReadAll(outside.file("dir/inner.txt")), QByteArray("inner"))
        << "a trailing slash must not enter the link";

    // A missing folder counts as success because there is nothing left to delete.
    EXPECT_TRUE(CMFile::DeleteFolder(folder.file("does-not-exist")));
    WriteAll(folder.file("file.txt"), "x");
    EXPECT_FALSE(CMFile::DeleteFolder(folder.file("file.txt"))) << "a plain file is not a folder";
    // This passes the real root of the file system, so the refusal has to come before any deletion
    // starts.
    EXPECT_FALSE(CMFile::DeleteFolder("/"));
}

// Makes a folder refuse deletions inside it: no write permission for a normal user, the immutable flag for
// the superuser (who ignores permissions). Undone when the scope ends.
class LockedFolder
{
public:
    // Locking may fail, for instance on a file system without the immutable flag. The constructor
    // does not report that, so callers must ask IsLocked before relying on the lock.
    explicit LockedFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            // Mode 0500 still lets the owner list and enter the folder, so a delete gets as far as
            // the file inside and fails there.
            m_bLocked = ::chmod(m_path.constData(), 0500) == 0;
            return;
        }
        m_nFd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The current flags are read first so that setting the immutable bit keeps the others.
        if (m_nFd >= 0 && ::ioctl(m_nFd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_bLocked = ::ioctl(m_nFd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Must run before the folder is cleaned up, as a locked folder could not be removed. An open
    // descriptor means the flag was the method used; otherwise the rights are restored.
    ~LockedFolder()
    {
        if (m_nFd >= 0) {
            int flags = 0;
            if (::ioctl(m_nFd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_nFd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(m_nFd);
        } else {
            ::chmod(m_path.constData(), 0700);
        }
    }
    bool IsLocked() const { return m_bLocked; }

private:
    QByteArray m_path;
    // Stays -1 when the lock is made by chmod, and the destructor chooses how to undo it by this
    // value.
    int m_nFd = -1;
    bool m_bLocked = false;
};

TEST(CMFileTest, DeleteFolderStopsAtTheFirstFailure)
{
    kit::TempFolder folder;
    const QString tree = folder.file("tree");
    ASSERT_TRUE(QDir().mkpath(tree + "/locked"));
    // The files must be written before the lock is set, because a locked folder takes no new
    // entries either.
    WriteAll(tree + "/locked/stuck.txt", "x");
    WriteAll(tree + "/zz-after.txt", "x");
    {
        LockedFolder lock(tree + "/locked");
        if (!lock.IsLocked())
            GTEST_SKIP() << "this file system cannot refuse a deletion here";
        // The delete enters "locked" first and fails on stuck.txt. It must then return without
        // going on to the plain file beside that folder.
        EXPECT_FALSE(CMFile::DeleteFolder(tree));
        EXPECT_TRUE(QFileInfo::exists(tree + "/locked/stuck.txt"));
        EXPECT_TRUE(QFileInfo::exists(tree + "/zz-after.txt"))
            << "folders go first; the rest stays after a failure";
    }
    // The inner scope has ended and with it the lock. Success now shows that the lock alone caused
    // the failure.
    EXPECT_TRUE(CMFile::DeleteFolder(tree));
}

// Removes plain files directly in the folder, hidden ones included. Subfolders with their content
// and symbolic links stay.
TEST(CMFileTest, DeleteFilesLeavesFoldersAndLinks)
{
    kit::TempFolder folder;
    kit::TempFolder outside;
    WriteAll(outside.file("target.txt"), "target");
    WriteAll(folder.file("a.txt"), "a");
    WriteAll(folder.file(".hidden"), "h");
    ASSERT_TRUE(QDir().mkdir(folder.file("sub")));
    WriteAll(folder.file("sub/inner.txt"), "i");
    ASSERT_TRUE(QFile::link(outside.file("target.txt"), folder.file("link")));

    EXPECT_TRUE(CMFile::DeleteFiles(folder.path()));
    EXPECT_FALSE(CMFile::FileExists(folder.file("a.txt")));
    EXPECT_FALSE(CMFile::FileExists(folder.file(".hidden")));
    EXPECT_TRUE(CMFile::FileExists(folder.file("sub/inner.txt")));
    EXPECT_TRUE(CMFile::FileExists(folder.file("link")));
    EXPECT_EQ(ReadAll(outside.file("target.txt")), QByteArray("target"));
    // A missing folder is a failure here, unlike in DeleteFolder, where it counts as success.
    EXPECT_FALSE(CMFile::DeleteFiles(folder.file("missing")));
}

TEST(CMFileTest, CreateRemoveCopyRename)
{
    kit::TempFolder folder;
    const QString a = folder.file("a.txt");
    const QString b = folder.file("b.txt");
    WriteAll(a, "content");
    EXPECT_TRUE(CMFile::TestCreate(a, 0x56525553, 0x56527573));
    EXPECT_EQ(QFileInfo(a).size(), 0) << "test-creating empties an existing file";
    // The content is put back because the copy and rename checks below compare it.
    WriteAll(a, "content");

    EXPECT_TRUE(CMFile::Copy(a, b));
    EXPECT_EQ(ReadAll(b), QByteArray("content"));
    EXPECT_FALSE(CMFile::Copy(a, b)) << "copy never overwrites";
    EXPECT_FALSE(CMFile::Rename(a, b)) << "rename never overwrites";
    EXPECT_EQ(ReadAll(b), QByteArray("content"));

    const QString c = folder.file("c.txt");
    EXPECT_TRUE(CMFile::Rename(a, c));
    EXPECT_FALSE(CMFile::FileExists(a));
    EXPECT_EQ(ReadAll(c), QByteArray("content"));

    // Missing parents are created along the way, unlike in CreateTempFolder, which makes one
    // level.
    ASSERT_TRUE(CMFile::CreateFolder(folder.file("x/y/z")));
    EXPECT_TRUE(CMFile::CreateFolder(folder.file("x/y/z"))) << "an existing folder is fine";
    EXPECT_TRUE(CMFile::FolderExists(folder.file("x/y")));
    EXPECT_TRUE(CMFile::Rename(folder.file("x"), folder.file("w")));
    EXPECT_TRUE(CMFile::FolderExists(folder.file("w/y/z")));
    ASSERT_TRUE(CMFile::CreateFolder(folder.file("v")));
    // The plain POSIX rename would replace an empty folder, so this case needs a check of its own
    // in Rename.
    EXPECT_FALSE(CMFile::Rename(folder.file("w"), folder.file("v"))) << "not even onto an empty folder";

    EXPECT_TRUE(CMFile::Remove(c));
    EXPECT_FALSE(CMFile::Remove(c));
    EXPECT_FALSE(CMFile::Remove(folder.file("w"))) << "Remove deletes files only";

    // FileExists is also true for a folder, whereas FolderExists is false for a plain file.
    EXPECT_TRUE(CMFile::FileExists(folder.path()));
    EXPECT_FALSE(CMFile::FolderExists(b));
    EXPECT_TRUE(CMFile::IsValidPath(""));
    EXPECT_FALSE(CMFile::IsVisible(folder.file(".hidden")));
    EXPECT_TRUE(CMFile::IsVisible(b));
}

// The parts fit together: folder and name give the path, title and extension give the name, and
// folder and title give the path without extension. The folder therefore keeps its closing slash
// and the extension its dot.
TEST(CMFileTest, PathSplitting)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* folder;
        const char* title;
        const char* extension;
        const char* withoutExtension;
    };
    // The last dot in the name starts the extension, so "archive.tar.gz" gives ".gz". A leading
    // dot starts none, and neither does a dot in a folder name. In "/data/data" the name also
    // occurs in the folder part, so it must be taken from the end.
    const Case cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b/", "c", ".txt", "/a/b/c"},
        {"/data/data", "data", "/data/", "data", "", "/data/data"},
        {"/scores/Sonata No.5.ctnf", "Sonata No.5.ctnf", "/scores/", "Sonata No.5", ".ctnf",
         "/scores/Sonata No.5"},
        {"archive.tar.gz", "archive.tar.gz", "", "archive.tar", ".gz", "archive.tar"},
        {"/home/u/.hidden", ".hidden", "/home/u/", ".hidden", "", "/home/u/.hidden"},
        {"/my.folder/file", "file", "/my.folder/", "file", "", "/my.folder/file"},
        {"/a/b/", "", "/a/b/", "", "", "/a/b/"},
        {"name", "name", "", "name", "", "name"},
    };
    for (const Case& c : cases) {
        const CMString path(c.path);
        EXPECT_EQ(CMFile::GetFileName(path), QString(c.name)) << c.path;
        EXPECT_EQ(CMFile::GetFolderPath(path), QString(c.folder)) << c.path;
        EXPECT_EQ(CMFile::GetFileTitle(path), QString(c.title)) << c.path;
        EXPECT_EQ(CMFile::GetExtension(path), QString(c.extension)) << c.path;
        EXPECT_EQ(CMFile::RemoveExtension(path), QString(c.withoutExtension)) << c.path;
    }
    EXPECT_EQ(CMFile::ReplaceFileName("/a/b/c.txt", "d.mid"), QString("/a/b/d.mid"));
}

// Four plain files are expected; the subfolder and the link are left out, even though the link
// leads to a listed file.
TEST(CMFileFindTest, ListsFilesInNameOrder)
{
    kit::TempFolder folder;
    WriteAll(folder.file("b.txt"), "b");
    WriteAll(folder.file(".hidden"), "h");
    WriteAll(folder.file("a.txt"), "a");
    WriteAll(folder.file("B.tiff"), "B");
    ASSERT_TRUE(QDir().mkdir(folder.file("sub")));
    ASSERT_TRUE(QFile::link(folder.file("a.txt"), folder.file("link.txt")));

    CMFileFind find;
    ASSERT_TRUE(find.FindFiles(folder.path()));
    EXPECT_EQ(find.GetCount(), 4);
    EXPECT_EQ(find.GetFileName(), QString()) << "no entry is current before the first step";
    // Order follows character codes: the dot comes before capitals and capitals before small
    // letters, so "B.tiff" stands ahead of "a.txt".
    const char* expected[] = {".hidden", "B.tiff", "a.txt", "b.txt"};
    const char* titles[] = {".hidden", "B", "a", "b"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(find.FindNextFile()) << i;
        EXPECT_EQ(find.GetFileName(), QString(expected[i]));
        EXPECT_EQ(find.GetFileTitle(), QString(titles[i]));
        EXPECT_EQ(find.GetFilePath(), QFileInfo(folder.file(expected[i])).absoluteFilePath());
        EXPECT_EQ(find.GetFolderPath(), QFileInfo(folder.path()).absoluteFilePath());
        EXPECT_FALSE(find.IsDirectory());
    }
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_EQ(find.GetFileName(), QString("b.txt")) << "a failed step changes nothing";

    kit::TempFolder empty;
    // The object is reused while it still stands on "b.txt". A search that finds nothing returns
    // false and must also drop the earlier list, or FindNextFile would have entries to offer.
    EXPECT_FALSE(find.FindFiles(empty.path()));
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_FALSE(find.FindFiles(empty.file("missing")));
    EXPECT_FALSE(find.FindNextFile());
}

TEST(CMTextFileTest, TextRoundTripsUnchanged)
{
    kit::TempFolder folder;
    const QString path = folder.file("settings.ini");
    // Mixes both kinds of line end, has no closing one and contains characters outside ASCII, so
    // any conversion or added line end would change the bytes.
    const CMString text = QString::fromUtf8("[Gruppe]\r\nName=Sätze für Flöte ♪\n\nEnde");
    {
        CMTextFile file(path);
        ASSERT_TRUE(file.Open(2));
        EXPECT_TRUE(file.WriteText(text));
        file.Close();
    }
    EXPECT_EQ(ReadAll(path), text.toUtf8()) << "UTF-8 without a byte-order mark or added line ends";
    CMTextFile file(path);
    // Read-write mode keeps the content and starts at position 0, so ReadText sees the whole text.
    ASSERT_TRUE(file.Open(3));
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.ReadText(), text);

    WriteAll(path, QByteArray());
    CMTextFile empty(path);
    ASSERT_TRUE(empty.Open(1));
    EXPECT_EQ(empty.ReadText(), QString());
}

} // namespace
