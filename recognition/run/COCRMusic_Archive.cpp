// The project archive: a zip file with the entry "project" (header, page records, score chunk) and one entry
// per page image.

#include "recognition/run/COCRMusic.h"

#include "foundation/io/ZipEntries.h"
#include "recognition/run/RecognitionUtilities.h"
#include "recognition/services/OcrRunHost.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/settings/CScScoreHeadSize.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace {

constexpr char kProjectEntry[] = "project";
// The first four bytes of the project entry; the parser compares them before it reads any length.
constexpr char kMagic[4] = {'O', 'M', 'C', 'D'};
constexpr uint32_t kProjectVersion = 0x1000000;
// Bounds a project file is held to before anything is believed: no real project comes near them.
constexpr int kMaxEntries = 20000;
constexpr int kMaxPages = 10000;
// These two limits are passed to ReadCurrentEntry, one for the project entry and one for each page
// image.
constexpr qint64 kMaxProjectEntryBytes = 256 * 1024 * 1024;
constexpr qint64 kMaxImageEntryBytes = 1024LL * 1024 * 1024;

// Numbers are stored little-endian whatever the machine's own byte order: the int32_t 300 becomes
// 2C 01 00 00. A null device or a short write gives false.
template <typename T> bool WriteData(QIODevice* pDevice, T value)
{
    if (!pDevice)
        return false;
    unsigned char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    return pDevice->write(reinterpret_cast<const char*>(bytes), sizeof(T)) == static_cast<qint64>(sizeof(T));
}

// Writes exactly 0 or 1, since the parser refuses a flag byte with another value.
bool WriteBool(QIODevice* pDevice, bool bValue)
{
    char byte = bValue ? 1 : 0;
    return pDevice && pDevice->write(&byte, 1) == 1;
}

// On a short read *pValue keeps its former content, so callers must test the result before they
// use the value.
template <typename T> bool ReadData(QIODevice* pDevice, T* pValue)
{
    unsigned char bytes[sizeof(T)];
    if (pDevice->read(reinterpret_cast<char*>(bytes), sizeof(T)) != static_cast<qint64>(sizeof(T)))
        return false;
    *pValue = qFromLittleEndian<T>(bytes);
    return true;
}

using ZipEntries::IsPlainEntryName;
using ZipEntries::ReadCurrentEntry;

// The name under which page i's image is stored: its number and the complete suffix of the image's name.
QString EntryNameOfPage(int i, const QString& imagePath)
{
    // The number keeps entries apart when images from different folders share a name, and keeps
    // them from matching "project". For i = 0, "scan.tif" becomes "1.tif" and "scan.old.tif"
    // becomes "1.old.tif".
    return QStringLiteral("%1.%2").arg(i + 1).arg(QFileInfo(imagePath).completeSuffix());
}

QuaZipNewInfo DeflatedEntry(const QString& name)
{
    return QuaZipNewInfo(name);
}

bool OpenEntryForWriting(QuaZipFile* pEntry, const QString& name)
{
    // The negative window bits ask zlib for a bare deflate stream without its own header and
    // trailer, which is the form a zip entry holds. No password is given, and the raw flag is
    // false, so QuaZip does the compressing itself.
    return pEntry->open(QIODevice::WriteOnly, DeflatedEntry(name), nullptr, 0, Z_DEFLATED,
                        Z_DEFAULT_COMPRESSION, false, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
}

struct ReadPage
{
    // The record's image path stays empty while parsing, as the image has no place on disk until
    // it is unpacked; entryName links the two.
    OCRPageRecord record;
    QString entryName;
};

// Everything a project file holds, read and checked before the open project is touched.
struct ReadProject
{
    bool bExternalSource = false;
    CMString externalSource;
    std::vector<ReadPage> pages;
    // Owned here, so a file refused at a later step takes its score with it. ReadProjectArchive
    // releases it once the project is replaced.
    std::unique_ptr<CScScore> pScore;
    QString scoreError; // why the score chunk was refused
};

// Reads the magic, the header size, the header, then the "SDOC" mark, a length and the score. Each
// stated length is held against the bytes left before it is used. On false, scoreError is filled
// only when the score itself was refused; for other damage it stays empty and the caller gives a
// general reason. pProject may then be partly filled and must be dropped.
bool ParseProjectEntry(const QByteArray& bytes, const QSet<QString>& entries, ReadProject* pProject)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    char magic[4];
    int32_t nHeaderSize = 0;
    if (buffer.read(magic, 4) != 4 || memcmp(magic, kMagic, 4) != 0 || !ReadData(&buffer, &nHeaderSize))
        return false;
    // The smallest header is 9 bytes: 4 for the version, 1 for the flag and 4 for the page count,
    // with no external source and no pages.
    if (nHeaderSize < 9 || nHeaderSize > buffer.size() - buffer.pos())
        return false;
    const qint64 nHeaderEnd = buffer.pos() + nHeaderSize;
    uint32_t nVersion = 0;
    char flag = 0;
    if (!ReadData(&buffer, &nVersion) || buffer.read(&flag, 1) != 1 || (flag != 0 && flag != 1))
        return false;
    pProject->bExternalSource = flag == 1;
    // The path is present only when the flag is set, just as the writer leaves it out otherwise.
    if (pProject->bExternalSource && !pProject->externalSource.Read(&buffer))
        return false;
    int32_t nPages = 0;
    if (!ReadData(&buffer, &nPages) || nPages < 0 || nPages > kMaxPages)
        return false;
    for (int i = 0; i < nPages; ++i) {
        ReadPage page;
        int32_t values[8];
        for (int32_t& value : values) {
            if (!ReadData(&buffer, &value))
                return false;
        }
        CMString entryName;
        if (!entryName.Read(&buffer) || !page.record.m_strSourceName.Read(&buffer))
            return false;
        // Older writers stored a backslash path; only the part after the last backslash names the entry.
        QString name = entryName.mid(entryName.lastIndexOf(QLatin1Char('\\')) + 1);
        // Without a backslash lastIndexOf gives -1, so the whole string is the name; "scans\1.tif"
        // gives "1.tif". The name later becomes a file name in the extraction folder, so it must
        // be plain, and it must be among the entries really found in the archive.
        if (!IsPlainEntryName(name) || name == QLatin1String(kProjectEntry) || !entries.contains(name))
            return false;
        page.record.nWidth = values[0];
        page.record.nHeight = values[1];
        page.record.nOrigWidth = values[2];
        page.record.nOrigHeight = values[3];
        page.record.nSkewAngle = values[4];
        page.record.nRowOffset = values[5];
        page.record.nColOffset = values[6];
        page.record.nSpacing = values[7];
        // Ids are not stored: a page's id is its position in the file, so the ids are dense after
        // loading even if pages had been moved before the save.
        page.record.m_nPageId = i;
        page.entryName = name;
        pProject->pages.push_back(std::move(page));
    }
    // The fields must end exactly where the header size said. A header that is too long or too
    // short for its pages is refused here, before the score is looked for in the wrong place.
    if (buffer.pos() != nHeaderEnd)
        return false;

    char kind[4];
    int32_t nLength = 0;
    if (buffer.read(kind, 4) != 4 || memcmp(kind, "SDOC", 4) != 0 || !ReadData(&buffer, &nLength))
        return false;
    if (nLength < 0 || nLength > buffer.size() - buffer.pos())
        return false;
    pProject->pScore = std::make_unique<CScScore>(nullptr);
    CMReadResult result = ReadScoreChunk(pProject->pScore.get(), &buffer, nLength, nullptr);
    if (result.IsFailed())
        pProject->scoreError = QStringLiteral("damaged score (%1 at byte %2)")
                                   .arg(result.GetMessage())
                                   .arg(result.GetOffset());
    return !result.IsFailed();
}

} // namespace

bool COCRMusic::SaveProjectArchive(const CMString& path)
{
    return WriteProjectArchive(path, false);
}

bool COCRMusic::SaveBackupArchive(const CMString& path)
{
    return WriteProjectArchive(path, true);
}

// The header and the score are built in memory, everything is written to a temporary zip, and only
// then are the files renamed. A failure before the renaming therefore leaves the file at path as
// it was. Each failure goes through the lambda, which records the reason for GetLastArchiveError.
bool COCRMusic::WriteProjectArchive(const CMString& path, bool bBackupCopy)
{
    // The caller says why to the user (an autosave says nothing); the terminal hears nothing of it: a page
    // whose image went missing would print a line at every autosave.
    auto fail = [this](const QString& why) {
        m_strArchiveError = why;
        return false;
    };
    m_strArchiveError.clear();
    // A project whose pages were all left unread has no score yet: it is saved with an empty one, which
    // the reader takes as none.
    std::unique_ptr<CScScore> pEmpty;
    if (!m_pScore && GetPageCount() == 0)
        return fail(QStringLiteral("Unable to save because score is null"));
    if (!m_pScore)
        pEmpty = std::make_unique<CScScore>(nullptr);
    // pSaved only borrows the score: the real one stays with the project, and the empty one dies
    // with pEmpty at the end of the save.
    CScScore* pSaved = m_pScore ? m_pScore : pEmpty.get();

    // Built in a buffer first because its size has to be written in front of it.
    QBuffer header;
    if (!header.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("Unable to create buffer for header"));
    const int nPages = GetPageCount();
    if (!WriteData<uint32_t>(&header, kProjectVersion) || !WriteBool(&header, m_bExternalSource) ||
        (m_bExternalSource && !m_strExternalSource.Write(&header)) || !WriteData<int32_t>(&header, nPages))
        return fail(QStringLiteral("Unable to write the project header"));
    std::vector<std::pair<QString, QString>> images; // image path, entry name
    for (int i = 0; i < nPages; ++i) {
        const OCRPageRecord* pRecord = GetPageAt(i);
        const int32_t values[8] = {pRecord->nWidth,      pRecord->nHeight,    pRecord->nOrigWidth,
                                   pRecord->nOrigHeight, pRecord->nSkewAngle, pRecord->nRowOffset,
                                   pRecord->nColOffset,  pRecord->nSpacing};
        // Same order as in SetPageInfo and ParseProjectEntry; a change in one place alone would
        // mix up the measurements of saved projects.
        for (int32_t value : values) {
            if (!WriteData(&header, value))
                return fail(QStringLiteral("Unable to write the project header"));
        }
        QString entryName = EntryNameOfPage(i, pRecord->m_strImagePath);
        images.emplace_back(pRecord->m_strImagePath, entryName);
        if (!CMString(entryName).Write(&header) || !pRecord->m_strSourceName.Write(&header))
            return fail(QStringLiteral("Unable to write the project header"));
    }

    QBuffer score;
    if (!score.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("Unable to create buffer for score"));
    // The score bytes follow the header directly, so the chunk itself has to begin with the "SDOC"
    // mark and length that the parser expects there.
    if (!WriteScoreChunk(pSaved, &score, nullptr))
        return fail(QStringLiteral("Error saving score."));

    // The temporary file lies beside the target, so the final rename stays within one folder and
    // need not copy between drives. One left by an earlier failed save is removed first.
    const QString temp = path + QStringLiteral(".~temp");
    QFile::remove(temp);
    {
        // The inner block ends the life of the zip objects before the renaming starts; Windows
        // does not normally let an open file be renamed.
        QuaZip zip(temp);
        if (!zip.open(QuaZip::mdCreate))
            return fail(QStringLiteral("Unable to create zip archive ") + path);
        QuaZipFile entry(&zip);
        if (!OpenEntryForWriting(&entry, QString::fromLatin1(kProjectEntry)))
            return fail(QStringLiteral("Unable to create file in zip archive: ") + path);
        const QByteArray& headerBytes = header.data();
        const QByteArray& scoreBytes = score.data();
        // The size written here counts the header bytes alone, without the magic, the size field
        // itself or the score, which is how the parser works out the header's end.
        if (entry.write(kMagic, 4) != 4 || !WriteData<int32_t>(&entry, headerBytes.size()) ||
            entry.write(headerBytes) != headerBytes.size() || entry.write(scoreBytes) != scoreBytes.size())
            return fail(QStringLiteral("Unable to write the project entry: ") + path);
        entry.close();
        // close() returns nothing, so an error while finishing the entry shows only in
        // getZipError.
        if (entry.getZipError() != ZIP_OK)
            return fail(QStringLiteral("Unable to write the project entry: ") + path);

        for (const auto& image : images) {
            QFile source(image.first);
            if (!source.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("Unable to open imgFile: ") + image.first);
            // A page whose image cannot be stored makes the whole save fail: an archive without it would
            // open with a page that has no image.
            QuaZipFile imageEntry(&zip);
            if (!OpenEntryForWriting(&imageEntry, image.second))
                return fail(
                    QStringLiteral("Unable to create file: %1 in zip archive: %2").arg(image.second, path));
            char block[4096];
            // Copies in blocks so that a large scan is never held whole in memory. An image of
            // 10000 bytes passes as 4096, 4096 and 1808, then a read of 0 ends the loop; a
            // negative count is a read error.
            for (;;) {
                qint64 n = source.read(block, sizeof block);
                if (n < 0)
                    return fail(QStringLiteral("Unable to read imgFile: ") + image.first);
                if (n == 0)
                    break;
                if (imageEntry.write(block, n) != n)
                    return fail(QStringLiteral("Unable to write file: ") + image.second);
            }
            imageEntry.close();
            if (imageEntry.getZipError() != ZIP_OK)
                return fail(QStringLiteral("Unable to write file: ") + image.second);
        }
        // Closing writes the zip's central directory, without which the archive cannot be opened,
        // so its error is tested before the old file is touched.
        zip.close();
        if (zip.getZipError() != ZIP_OK)
            return fail(QStringLiteral("Unable to close zip archive ") + path);
    }

    // Backups: <base>.~<suffix> is the previous version; <base>.~~<suffix> exists only during the save.
    QFileInfo target(path);
    const QString folder = target.path();
    // Only the last suffix is split off: "my.song.abc" has base "my.song" and suffix "abc", and
    // its backup is "my.song.~abc".
    const QString base = target.completeBaseName();
    const QString suffix = target.suffix();
    const QString backup = QDir(folder).filePath(base + QStringLiteral(".~") + suffix);
    const QString older = QDir(folder).filePath(base + QStringLiteral(".~~") + suffix);
    // A backup copy replaces its previous self outright: it must never start a rotation of its own.
    if (bBackupCopy && QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(temp);
        return fail(QStringLiteral("Unable to replace the backup copy ") + path);
    }
    // The first save to a path finds nothing to rotate. The second renames the file to the backup
    // name; from the third on, the former backup steps aside to the older name until the current
    // file has taken its place.
    if (!bBackupCopy && QFile::exists(path)) {
        if (QFile::exists(backup)) {
            // QFile::rename does not overwrite an existing file, so each target name has to be
            // freed first.
            QFile::remove(older);
            if (!QFile::rename(backup, older))
                return fail(QStringLiteral("Unable to rename backup copy of file: ") + path);
        }
        if (!QFile::rename(path, backup)) {
            // Undoes the first step, so the former backup has its name back and the file at path
            // was not moved.
            QFile::rename(older, backup);
            return fail(QStringLiteral("Unable to save backup copy of file: ") + path);
        }
        QFile::remove(older);
    }
    if (!QFile::rename(temp, path)) {
        // In an ordinary save the previous version has just become the backup; this brings it back
        // under its own name.
        QFile::rename(backup, path);
        return fail(QStringLiteral("Unable to rename temp file to file: ") + path);
    }
    if (!bBackupCopy) {
        m_strFilePath = path;
        m_bSaved = true;
    }
    return true;
}

// Works in three stages: check the archive and parse the project entry, unpack the images into a
// new folder, then replace the open project. Until Close() is called everything lives in local
// objects, so a refusal deletes the parsed score and the new folder on return and the open project
// is not changed.
bool COCRMusic::ReadProjectArchive(const CMString& path)
{
    // The user learns which file and why; nothing else is said about it, on the terminal or elsewhere.
    auto refuse = [this, &path](const QString& why) {
        m_strArchiveError = why;
        OcrRunHost::Get()->ShowWarning(
            QCoreApplication::translate("VorlisScanClass", "Error opening file \"%1\": %2.")
                .arg(QFileInfo(path).fileName(), why));
        return false;
    };
    m_strArchiveError.clear();

    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return refuse(QStringLiteral("not a zip archive"));
    if (zip.getEntriesCount() < 1 || zip.getEntriesCount() > kMaxEntries)
        return refuse(QStringLiteral("unexpected number of entries"));
    QSet<QString> entries;
    // goToNextFile gives false at the end of the list and also on an error; the getZipError test
    // after the loop tells the two apart.
    for (bool bMore = zip.goToFirstFile(); bMore; bMore = zip.goToNextFile()) {
        QString name = zip.getCurrentFileName();
        // A name that occurs twice is refused too, since looking an entry up by name could not
        // tell the two apart.
        if (!IsPlainEntryName(name) || entries.contains(name))
            return refuse(QStringLiteral("entry name is not a plain file name: ") + name);
        entries.insert(name);
    }
    if (zip.getZipError() != UNZ_OK || !entries.contains(QString::fromLatin1(kProjectEntry)))
        return refuse(QStringLiteral("no project entry"));

    QByteArray projectBytes;
    if (!zip.setCurrentFile(QString::fromLatin1(kProjectEntry)) ||
        !ReadCurrentEntry(&zip, kMaxProjectEntryBytes, &projectBytes))
        return refuse(QStringLiteral("damaged project entry"));
    ReadProject project;
    if (!ParseProjectEntry(projectBytes, entries, &project))
        return refuse(project.scoreError.isEmpty() ? QStringLiteral("damaged project entry") : project.scoreError);
    // An external source is kept as a path only and is not packed into the archive, so it has to
    // exist on this machine.
    if (project.bExternalSource && !QFileInfo::exists(project.externalSource))
        return refuse(QStringLiteral("the external source is missing: ") + project.externalSource);

    // The page images go into a folder of this project's own, private to the user.
    CMString root = GetUserTempRoot();
    if (root.isEmpty())
        return refuse(QStringLiteral("no private temporary folder"));
    // QTemporaryDir replaces the XXXXXX with random characters and deletes the folder with its
    // content when the object is destroyed.
    auto pFolder = std::make_unique<QTemporaryDir>(root + QStringLiteral("/sctemp-XXXXXX"));
    if (!pFolder->isValid())
        return refuse(QStringLiteral("no private temporary folder"));
    for (const ReadPage& page : project.pages) {
        const QString target = QDir(pFolder->path()).filePath(page.entryName);
        if (QFile::exists(target))
            continue; // two records may share one entry
        QByteArray image;
        if (!zip.setCurrentFile(page.entryName) || !ReadCurrentEntry(&zip, kMaxImageEntryBytes, &image))
            return refuse(QStringLiteral("damaged image entry: ") + page.entryName);
        QFile file(target);
        // NewOnly makes the open fail if the file already exists, so nothing is overwritten. The
        // byte count and the flush bring out a full disk here, while the open project can still be
        // kept.
        if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly) || file.write(image) != image.size() ||
            !file.flush())
            return refuse(QStringLiteral("cannot unpack ") + page.entryName);
    }
    zip.close();

    // The whole file is sound: only now is the open project replaced.
    Close();
    // These must follow Close(), which clears the external flag along with the pages and the score
    // pointer.
    m_bExternalSource = project.bExternalSource;
    m_strExternalSource = project.externalSource;
    for (ReadPage& page : project.pages) {
        OCRPageRecord* pRecord =
            AddPage(CMString(QDir(pFolder->path()).filePath(page.entryName)), page.record.m_strSourceName);
        const OCRPageRecord& read = page.record;
        const int32_t values[8] = {read.nWidth,     read.nHeight,    read.nOrigWidth, read.nOrigHeight,
                                   read.nSkewAngle, read.nRowOffset, read.nColOffset, read.nSpacing};
        // Close() emptied the list, so the page just added is the last one and its position equals
        // the one it had in the file.
        SetPageInfo(GetPageCount() - 1, values);
        pRecord->m_nPageId = page.record.m_nPageId;
    }
    // Assigning the new folder destroys the former one together with the former project's images.
    // By now Close() has dropped the records that pointed into it.
    m_pExtractFolder = std::move(pFolder);
    // The empty score of a project whose pages were all left unread is no score.
    if (project.pScore->GetPageCount() > 0 || project.pages.empty())
        m_pScore = project.pScore.release();
    // m_pScore is null here when the file has pages but its score has none: three unread pages
    // with an empty score give no score, and the paper members keep their values. A file without
    // pages keeps its score even if that is empty.
    if (CScScoreHeadSize* pHeadSize = m_pScore ? m_pScore->GetHeadSize() : nullptr) {
        m_nPaperKind = pHeadSize->GetPaperKind();
        m_sizePaper = CMSize(pHeadSize->GetPrintPaperWidth(), pHeadSize->GetPrintPaperHeight());
    }
    m_strFilePath = path;
    m_bProjectOpen = true;
    // The project now matches its file, so IsModified depends on the score's own state alone.
    m_bSaved = true;
    return true;
}
