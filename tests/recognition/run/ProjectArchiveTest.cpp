/*
 * Saves projects as zip archives and opens them again, checking the bytes, the files left on disk
 * and the state of the project object. The fixture gives each test a temporary folder, one project
 * to save from and a second to open into, and a host that records warnings instead of showing
 * them. Helpers read an archive into a list of names and bytes and write such a list back, so that
 * a test can save a good archive, alter its entries and open the result. The first entry,
 * "project", holds a header followed by the score chunk; the page images follow it in page order.
 */
#include "recognition/run/COCRMusic.h"

#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/services/OcrRunHost.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

class WarningRecorder : public HeadlessOcrRunHost
{
public:
    void ShowWarning(const QString& message) override { warnings.append(message); }
    QStringList warnings;
};

QByteArray ChunkBytes(CScScore* pScore)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A non-fatal check, because gtest's ASSERT macros return without a value and this function
    // has to return one.
    EXPECT_TRUE(WriteScoreChunk(pScore, &buffer, nullptr));
    return buffer.data();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failure here leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Entries of a zip archive in order, with their bytes.
std::vector<std::pair<QString, QByteArray>> ReadEntries(const QString& path)
{
    std::vector<std::pair<QString, QByteArray>> entries;
    QuaZip zip(path);
    // An archive that cannot be opened gives an empty list.
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool bMore = zip.goToFirstFile(); bMore; bMore = zip.goToNextFile()) {
        // Made anew for each entry: its destructor closes the entry at the end of the loop body,
        // before the archive moves to the next one.
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        entries.emplace_back(zip.getCurrentFileName(), file.readAll());
    }
    return entries;
}

void WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& entry : entries) {
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)));
        file.write(entry.second);
        // One entry of an archive can be open at a time, so this one is closed before the next is
        // begun.
        file.close();
    }
    // Closing writes the zip's central directory, which a reader needs to find the entries.
    zip.close();
}

class ProjectArchiveTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        // From here on, warnings given to the host land in m_host.warnings, where tests can
        // compare the whole list.
        OcrRunHost::Register(&m_host);
    }
    void TearDown() override
    {
        // The scores are deleted while what the base fixture set up still stands, so this loop
        // comes before its teardown.
        for (COCRMusic* pOcr : {&m_saved, &m_opened})
            pOcr->DeleteScore();
        kit::ScoreTest::TearDown();
    }

    // Two pages whose images are both named a.png, with their measurements, and a four-bar score.
    void MakeTwoPageProject()
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("one"));
        QDir(m_folder.path()).mkpath(QStringLiteral("two"));
        for (int k = 0; k < 2; ++k) {
            // Both files have the same name in different folders, so an archive that kept the
            // images' own names would have two entries called a.png.
            QString image = m_folder.file(QStringLiteral("%1/a.png").arg(k == 0 ? "one" : "two"));
            WriteFile(image, QByteArray("image bytes of page ") + QByteArray::number(k));
            m_saved.AddPage(CMString(image), CMString(QStringLiteral("book.pdf")));
            int32_t values[8];
            for (int v = 0; v < 8; ++v)
                values[v] = 100 * (k + 1) + v - 3;
            // Page 0 gets 97 to 104 and page 1 gets 197 to 204. No value occurs twice, so swapped
            // pages or shifted fields show up in a comparison.
            m_saved.SetPageInfo(k, values);
        }
        // release() hands the score over as a raw pointer; the fixture's teardown has it deleted
        // through DeleteScore.
        m_saved.SetScore(kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 4).release(),
                         true);
    }

    kit::TempFolder m_folder;
    WarningRecorder m_host;
    COCRMusic m_saved;
    COCRMusic m_opened;
};

} // namespace

// Pins the byte layout of the smallest project, which the tests that patch the header by offset
// build on.
TEST_F(ProjectArchiveTest, AnEmptyProjectHoldsOnlyTheProjectEntry)
{
    m_saved.SetScore(kit::MakeNewScore({QStringLiteral("Flute")}, 2).release(), true);
    QString path = m_folder.file(QStringLiteral("empty.ctvo"));
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(path)));
    auto entries = ReadEntries(path);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, QStringLiteral("project"));
    // Four bytes of tag, then the header's length, 9, low byte first, then nine header bytes at
    // offsets 8 to 16, then the score chunk's tag at 17. The size 21 is passed because the text
    // holds zero bytes, at the first of which a plain string conversion would stop.
    const QByteArray expected("OMCD\x09\0\0\0\0\0\0\x01\0\0\0\0\0SDOC", 21);
    EXPECT_EQ(entries[0].second.left(21), expected);
    // The chunk starts at 8 + 9 = 17, right behind the header, and runs to the end of the entry.
    EXPECT_EQ(entries[0].second.mid(17), ChunkBytes(m_saved.GetScore()));
    EXPECT_EQ(m_saved.GetFilePath(), path);
    EXPECT_TRUE(m_saved.IsSaved());
}

TEST_F(ProjectArchiveTest, ATwoPageProjectComesBackWhole)
{
    MakeTwoPageProject();
    QString path = m_folder.file(QStringLiteral("song.ctvo"));
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(path))) << m_saved.GetLastArchiveError().toStdString();
    auto entries = ReadEntries(path);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].first, QStringLiteral("1.png"));
    EXPECT_EQ(entries[2].first, QStringLiteral("2.png"));

    ASSERT_TRUE(m_opened.ReadProjectArchive(CMString(path))) << m_opened.GetLastArchiveError().toStdString();
    ASSERT_EQ(m_opened.GetPageCount(), 2);
    for (int k = 0; k < 2; ++k) {
        const OCRPageRecord* pRead = m_opened.GetPageAt(k);
        const OCRPageRecord* pWritten = m_saved.GetPageAt(k);
        EXPECT_EQ(pRead->m_nPageId, k);
        EXPECT_EQ(pRead->m_strSourceName, QStringLiteral("book.pdf"));
        // Reads eight numbers in a row starting at nWidth, so the record has to keep its eight
        // measurements next to each other and in this order.
        const int32_t* a = &pRead->nWidth;
        EXPECT_EQ(std::vector<int32_t>(a, a + 8),
                  std::vector<int32_t>(&pWritten->nWidth, &pWritten->nWidth + 8));
        EXPECT_EQ(ReadFile(pRead->m_strImagePath), ReadFile(pWritten->m_strImagePath));
    }
    EXPECT_NE(m_opened.GetPagePath(0), m_opened.GetPagePath(1));
    // The images are unpacked into a folder private to the user, not into a shared fixed name.
    EXPECT_TRUE(QFileInfo(m_opened.GetPagePath(0)).path().contains(QStringLiteral("/cantivo-")));
    ASSERT_NE(m_opened.GetScore(), nullptr);
    // The score read from the project equals the saved score read straight from its chunk.
    QBuffer chunk;
    chunk.setData(ChunkBytes(m_saved.GetScore()));
    chunk.open(QIODevice::ReadOnly);
    // Skips the chunk's first eight bytes, which begin with its SDOC tag; the reader is given the
    // rest and its length, the size less 8.
    chunk.seek(8);
    CScScore direct;
    ASSERT_TRUE(ReadScoreChunk(&direct, &chunk, static_cast<int>(chunk.size() - 8), nullptr).IsOk());
    // Both scores have been through one read, so this does not demand that a score once read
    // writes the very bytes of the score built in memory.
    EXPECT_EQ(ChunkBytes(m_opened.GetScore()), ChunkBytes(&direct));
    EXPECT_EQ(m_opened.GetScore()->GetStaffCount(), 2);
    EXPECT_EQ(m_opened.GetScore()->GetBarCount(), m_saved.GetScore()->GetBarCount());
    EXPECT_TRUE(m_opened.IsProjectOpen());
    EXPECT_FALSE(m_opened.IsModified());
    EXPECT_EQ(m_opened.GetFilePath(), path);
    EXPECT_TRUE(m_host.warnings.isEmpty());
}

// After a second save the backup holds the project as the first save left it, and neither an older
// generation nor the temporary file remains.
TEST_F(ProjectArchiveTest, SavingOverAProjectKeepsThePreviousFileAsTheBackup)
{
    MakeTwoPageProject();
    QString path = m_folder.file(QStringLiteral("song.ctvo"));
    QString backup = m_folder.file(QStringLiteral("song.~ctvo"));
    QString older = m_folder.file(QStringLiteral("song.~~ctvo"));
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(path)));
    EXPECT_FALSE(QFileInfo::exists(backup)); // nothing to back up the first time
    // Stands in for the backup of an earlier save. Its bytes are unlike those of an archive, so
    // the comparison below tells whether it was replaced.
    WriteFile(backup, "older backup");
    QByteArray previous = ReadFile(path);

    // With one page fewer the new archive has two entries instead of three, which tells it apart
    // from the previous file.
    m_saved.RemovePage(1);
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(path)));
    EXPECT_EQ(ReadFile(backup), previous);
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".~temp")));
    EXPECT_EQ(ReadEntries(path).size(), 2u);
}

// A backup copy replaces its previous self without generations, and the project keeps its own file and state.
TEST_F(ProjectArchiveTest, ABackupCopyStartsNoRotationAndLeavesTheProjectItsFile)
{
    MakeTwoPageProject();
    const QString path = m_folder.file(QStringLiteral("song.ctvo"));
    const QString backup = m_folder.file(QStringLiteral("~song.ctvo"));
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(path)));
    const QByteArray project = ReadFile(path);
    WriteFile(backup, "stale backup");

    // The first call replaces a stale file, the second a backup written by the same project;
    // neither may leave a further file behind.
    ASSERT_TRUE(m_saved.SaveBackupArchive(CMString(backup)));
    m_saved.RemovePage(1);
    ASSERT_TRUE(m_saved.SaveBackupArchive(CMString(backup)));

    // The filter passes over the image folders "one" and "two", so the list is exact: a rotated
    // backup or a leftover temporary file would lengthen it.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("song.ctvo"), QStringLiteral("~song.ctvo")}));
    EXPECT_EQ(ReadFile(path), project);
    EXPECT_EQ(QString(m_saved.GetFilePath()), path);
    EXPECT_EQ(ReadEntries(backup).size(), 2u); // the project entry and the one page left
}

// Qt's message handler is a plain function that gets no pointer to the test, so the messages are
// collected in a global. It is cleared before the handler is installed.
QStringList gArchiveMessages;

void CaptureArchiveMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gArchiveMessages << message;
}

// A save that fails (a page's image gone) leaves the old file and keeps its reason for the caller to show;
// neither it nor the autosave of the same project writes a line on the terminal.
TEST_F(ProjectArchiveTest, AFailedSaveLeavesTheOldFile)
{
    MakeTwoPageProject();
    QString path = m_folder.file(QStringLiteral("song.ctvo"));
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(path)));
    QByteArray previous = ReadFile(path);
    // Only the file goes; the page stays in the project, so the save runs into an image it cannot
    // read, and GetPagePath(1) still gives the name to look for.
    QFile::remove(m_saved.GetPagePath(1));
    gArchiveMessages.clear();
    const QtMessageHandler handler = qInstallMessageHandler(CaptureArchiveMessage);
    // The results are kept and checked after the old handler is back, so that only the two saves
    // run under the capturing one.
    const bool saved = m_saved.SaveProjectArchive(CMString(path));
    const bool backedUp = m_saved.SaveBackupArchive(CMString(m_folder.file(QStringLiteral("~song.ctvo"))));
    qInstallMessageHandler(handler);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(backedUp);
    EXPECT_TRUE(m_saved.GetLastArchiveError().contains(QFileInfo(m_saved.GetPagePath(1)).fileName()))
        << m_saved.GetLastArchiveError().toStdString();
    EXPECT_TRUE(gArchiveMessages.isEmpty()) << gArchiveMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ReadFile(path), previous);
}

TEST_F(ProjectArchiveTest, AProjectWithAnExternalSourceOpensAgain)
{
    MakeTwoPageProject();
    QString source = m_folder.file(QStringLiteral("source.pdf"));
    WriteFile(source, "%PDF");
    m_saved.SetExternalSource(true);
    // The source path is part of the header; it is set through a read, so write one by hand here.
    QString path = m_folder.file(QStringLiteral("external.ctvo"));
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(path)));
    auto entries = ReadEntries(path);
    // Put the source's path into the header: flag 1 followed by the counted string.
    QByteArray project = entries[0].second;
    QBuffer name;
    name.open(QIODevice::WriteOnly);
    // Writes the path in the counted form the header uses, count included, so that the bytes can
    // be put in as they are.
    ASSERT_TRUE(CMString(source).Write(&name));
    int32_t nHeader = 0;
    // Copies the length in the machine's own byte order, which fits the file's low byte first on a
    // little-endian machine.
    memcpy(&nHeader, project.constData() + 4, 4);
    // The header holds an empty path (two count bytes) now; the source's path takes its place.
    nHeader += name.data().size() - 2;
    project.replace(4, 4, QByteArray(reinterpret_cast<const char*>(&nHeader), 4));
    // Offset 13 is 4 bytes of tag, 4 of length, 4 more of header and the flag at 12. The length
    // replaced before kept its size, so the offset still holds.
    project.replace(13, 2, name.data());
    entries[0].second = project;
    QFile::remove(path);
    WriteZip(path, entries);

    ASSERT_TRUE(m_opened.ReadProjectArchive(CMString(path))) << m_opened.GetLastArchiveError().toStdString();
    EXPECT_TRUE(m_opened.IsExternalSource());
    EXPECT_EQ(m_opened.GetExternalSourcePath(), source);
    EXPECT_EQ(m_opened.GetPageCount(), 2);
}

// Each case spoils one thing in a copy of a good archive and tries to open it over a project that
// is already open. The attempt has to fail with a single warning and leave the open project's
// pages, files, score and path as they were.
TEST_F(ProjectArchiveTest, DamagedOrForeignFilesAreRefusedAndTheOpenProjectStays)
{
    MakeTwoPageProject();
    QString good = m_folder.file(QStringLiteral("good.ctvo"));
    ASSERT_TRUE(m_saved.SaveProjectArchive(CMString(good)));
    auto entries = ReadEntries(good);
    const QByteArray project = entries[0].second;

    struct Case
    {
        const char* pszName;
        std::vector<std::pair<QString, QByteArray>> entries;
    };
    // Works on a copy of the good entries, so that the cases do not build on each other.
    auto with = [&entries](int nIndex, const QString& name, const QByteArray& bytes) {
        auto changed = entries;
        changed[static_cast<size_t>(nIndex)] = {name, bytes};
        return changed;
    };
    auto plus = [&entries](const QString& name) {
        auto changed = entries;
        changed.emplace_back(name, QByteArray("planted"));
        return changed;
    };
    QByteArray foreign = project;
    foreign[0] = 'X';
    QByteArray shortScore = project.left(project.size() - 10);
    QByteArray hugeHeader = project;
    // The length is stored low byte first, so byte 7 is its highest: 0x7f there gives over two
    // thousand million, still positive as a signed number.
    hugeHeader[7] = '\x7f';
    QByteArray manyPages = project;
    // These bytes come right after the flag at 12. Set to 0xff they announce far more than a
    // header sized for two pages can hold.
    manyPages[13] = '\xff';
    manyPages[14] = '\xff';
    std::vector<Case> cases = {
        {"not OMCD", with(0, QStringLiteral("project"), foreign)},
        {"score chunk cut short", with(0, QStringLiteral("project"), shortScore)},
        {"header longer than the entry", with(0, QStringLiteral("project"), hugeHeader)},
        {"page count beyond the header", with(0, QStringLiteral("project"), manyPages)},
        {"page image missing", with(2, QStringLiteral("3.png"), QByteArray("x"))},
        {"entry climbing out of the folder", plus(QStringLiteral("../evil.png"))},
        {"entry with a folder", plus(QStringLiteral("sub/evil.png"))},
        {"absolute entry", plus(QStringLiteral("/tmp/evil.png"))},
        {"no project entry", with(0, QStringLiteral("projekt"), project)},
    };

    QString path = m_folder.file(QStringLiteral("bad.ctvo"));
    // The project that is open before each attempt.
    ASSERT_TRUE(m_opened.ReadProjectArchive(CMString(good)));
    const CMString openPath = m_opened.GetPagePath(1);
    // Kept as a pointer, so the checks below ask for the same score object, not for an equal one
    // read again.
    CScScore* pOpenScore = m_opened.GetScore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QFile::remove(path);
        WriteZip(path, c.entries);
        // Emptied for each case, so that comparing the whole list proves this attempt gave exactly
        // one warning.
        m_host.warnings.clear();
        EXPECT_FALSE(m_opened.ReadProjectArchive(CMString(path)));
        // One warning, which names the file and says what is wrong with it.
        ASSERT_FALSE(m_opened.GetLastArchiveError().isEmpty());
        EXPECT_EQ(m_host.warnings, QStringList{QStringLiteral("Error opening file \"bad.ctvo\": %1.")
                                                   .arg(m_opened.GetLastArchiveError())});
        EXPECT_EQ(m_opened.GetPageCount(), 2);
        EXPECT_EQ(m_opened.GetPagePath(1), openPath);
        // The open project's images live in its unpacking folder, and a failed attempt must not
        // clear them away.
        EXPECT_TRUE(QFileInfo::exists(openPath));
        EXPECT_EQ(m_opened.GetScore(), pOpenScore);
        EXPECT_EQ(m_opened.GetFilePath(), good);
    }
    EXPECT_FALSE(QFileInfo::exists(m_folder.file(QStringLiteral("evil.png"))));

    // Not a zip at all.
    WriteFile(path, "OMCD but no archive");
    m_host.warnings.clear();
    // Here the archive itself cannot be opened, before any entry is looked at, so the reason is a
    // fixed text and is spelled out in full below.
    EXPECT_FALSE(m_opened.ReadProjectArchive(CMString(path)));
    EXPECT_EQ(m_opened.GetScore(), pOpenScore);
    EXPECT_EQ(m_host.warnings, QStringList{QStringLiteral("Error opening file \"bad.ctvo\": not a zip archive.")});
}
