#include "foundation/io/CMFile.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

int ClampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// True when the path is a real folder (not a link) owned by this user and readable by nobody else; a folder
// of ours with wider rights is narrowed.
bool IsPrivateFolderOfOurs(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    if (ok && (info.st_mode & 0777) != 0700)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

// Private folders made in place of a fixed-name one that someone else holds, by temporary location, so that
// every call in this process lands in the same place.
QMutex gFallbackTempRootLock;
QHash<QString, QString> gFallbackTempRoots;

// The per-user temporary root: <temporary location>/cantivo-<uid>, mode 0700. A shared temporary location
// lets any local user plant a folder or link at that name; such a name is never used, and a fresh private
// folder with a random suffix takes its place.
QString PrivateTempRoot()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    // Qt answers an empty path for a temporary folder it cannot resolve: the name alone would then be made
    // in the root of the file system.
    if (base.isEmpty())
        return QString();
    QDir().mkpath(base);
    const QString root = QDir::cleanPath(base + QStringLiteral("/cantivo-") + QString::number(::getuid()));
    if (::mkdir(Native(root).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    if (IsPrivateFolderOfOurs(root))
        return root;

    QMutexLocker lock(&gFallbackTempRootLock);
    const QString known = gFallbackTempRoots.value(base);
    if (!known.isEmpty() && IsPrivateFolderOfOurs(known))
        return known;
    QByteArray pattern = Native(root + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return QString();
    const QString made = QFile::decodeName(pattern);
    gFallbackTempRoots.insert(base, made);
    return made;
}

struct FolderEntry
{
    std::string name;
    bool isFolder;
};

// Lists a folder opened as a descriptor without following any link: the type is that of the entry itself.
bool ListEntries(int folderFd, std::vector<FolderEntry>* entries)
{
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat info;
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        entries->push_back({entry->d_name, S_ISDIR(info.st_mode)});
    }
    ::closedir(dir);
    return ok;
}

// Empties a folder given as a descriptor. Sub-folders are opened relative to their parent with O_NOFOLLOW, so
// a link swapped in for a folder is never entered; links are removed as links. Stops at the first failure.
bool DeleteContentAt(int folderFd)
{
    std::vector<FolderEntry> entries;
    if (!ListEntries(folderFd, &entries))
        return false;
    std::stable_sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return a.name < b.name;
    });
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder) {
            const int fd =
                ::openat(folderFd, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool emptied = DeleteContentAt(fd);
            ::close(fd);
            if (!emptied || ::unlinkat(folderFd, entry.name.c_str(), AT_REMOVEDIR) != 0)
                return false;
        } else if (::unlinkat(folderFd, entry.name.c_str(), 0) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

CMFile::CMFile() : QFile() {}

CMFile::CMFile(const CMString& path) : QFile(path) {}

CMFile::CMFile(QObject* parent) : QFile(parent) {}

CMFile::CMFile(const CMString& path, QObject* parent) : QFile(path, parent) {}

bool CMFile::Open(int mode)
{
    switch (mode) {
    case kRead:
        return open(QIODevice::ReadOnly);
    case kWrite:
        return open(QIODevice::WriteOnly | QIODevice::Truncate);
    case kReadWrite:
        return open(QIODevice::ReadWrite);
    default:
        return false;
    }
}

bool CMFile::Close()
{
    const bool flushed = !isOpen() || Flush();
    close();
    return flushed;
}

bool CMFile::Flush()
{
    return flush();
}

int CMFile::Read(void* buffer, int n)
{
    if (!buffer || n <= 0)
        return 0;
    return ClampToInt(read(static_cast<char*>(buffer), n));
}

bool CMFile::Write(const void* buffer, int n)
{
    if (!buffer || n <= 0)
        return false;
    return write(static_cast<const char*>(buffer), n) == n;
}

bool CMFile::Seek(int offset, int origin)
{
    qint64 base;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 2:
        base = size();
        break;
    default:
        base = pos();
        break;
    }
    const qint64 target = base + offset;
    if (target < 0)
        return false;
    return seek(target);
}

int CMFile::GetPosition() const
{
    return ClampToInt(pos());
}

int CMFile::GetLength() const
{
    return ClampToInt(size());
}

bool CMFile::SetLength(int length)
{
    if (length < 0)
        return false;
    return resize(length);
}

template <typename T> bool CMFile::ReadLittleEndian(T* value)
{
    unsigned char bytes[sizeof(T)];
    if (Read(bytes, sizeof(T)) != static_cast<int>(sizeof(T)))
        return false;
    *value = qFromLittleEndian<T>(bytes);
    return true;
}

template <typename T> bool CMFile::WriteLittleEndian(T value)
{
    unsigned char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    return Write(bytes, sizeof(T));
}

bool CMFile::ReadBool(bool* value)
{
    unsigned char byte = 0;
    const bool ok = Read(&byte);
    *value = ok && byte != 0;
    return ok;
}

bool CMFile::Read(char* value)
{
    return Read(static_cast<void*>(value), 1) == 1;
}

bool CMFile::Read(unsigned char* value)
{
    return Read(static_cast<void*>(value), 1) == 1;
}

bool CMFile::Read(short* value)
{
    return ReadLittleEndian(value);
}

bool CMFile::Read(unsigned short* value)
{
    return ReadLittleEndian(value);
}

bool CMFile::Read(int* value)
{
    return ReadLittleEndian(value);
}

bool CMFile::Read(unsigned int* value)
{
    return ReadLittleEndian(value);
}

bool CMFile::Read(float* value)
{
    quint32 bits;
    if (!ReadLittleEndian(&bits))
        return false;
    std::memcpy(value, &bits, sizeof(bits));
    return true;
}

bool CMFile::WriteBool(bool value)
{
    return Write(static_cast<unsigned char>(value ? 1 : 0));
}

bool CMFile::Write(char value)
{
    return Write(static_cast<const void*>(&value), 1);
}

bool CMFile::Write(unsigned char value)
{
    return Write(static_cast<const void*>(&value), 1);
}

bool CMFile::Write(short value)
{
    return WriteLittleEndian(value);
}

bool CMFile::Write(unsigned short value)
{
    return WriteLittleEndian(value);
}

bool CMFile::Write(int value)
{
    return WriteLittleEndian(value);
}

bool CMFile::Write(unsigned int value)
{
    return WriteLittleEndian(value);
}

bool CMFile::Write(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteLittleEndian(bits);
}

CMString CMFile::GetSystemFolder(int kind, bool)
{
    switch (kind) {
    case kFolderRoot:
        return QDir::rootPath();
    case kFolderAppData:
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    case kFolderTemp:
        return PrivateTempRoot();
    case kFolderEnvironment:
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/EnvInfo");
    default:
        return CMString();
    }
}

CMString CMFile::CreateTempFolder(const CMString& name)
{
    const QString root = GetSystemFolder(kFolderTemp);
    if (root.isEmpty() || name.isEmpty())
        return CMString();
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    // "..", "." or an absolute name could otherwise turn the deletion below on a folder outside our own.
    if (!path.startsWith(root + QLatin1Char('/')))
        return CMString();
    if (FileExists(path)) {
        DeleteFolder(path);
        QThread::msleep(100);
    }
    if (::mkdir(Native(path).constData(), 0700) != 0)
        return CMString();
    return path;
}

bool CMFile::CreateFolder(const CMString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

bool CMFile::FolderExists(const CMString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CMFile::DeleteFolder(const CMString& path)
{
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned.isEmpty())
        return true;
    // Emptying the whole file system is never what a caller means.
    if (cleaned == QDir::rootPath())
        return false;
    const QByteArray native = Native(cleaned);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT;
    if (S_ISLNK(info.st_mode))
        return ::unlink(native.constData()) == 0;
    if (!S_ISDIR(info.st_mode))
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool emptied = DeleteContentAt(fd);
    ::close(fd);
    return emptied && ::rmdir(native.constData()) == 0;
}

bool CMFile::DeleteFiles(const CMString& folder)
{
    if (folder.isEmpty())
        return false;
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::vector<FolderEntry> entries;
    bool ok = ListEntries(fd, &entries);
    for (const FolderEntry& entry : entries) {
        struct stat info;
        if (entry.isFolder || ::fstatat(fd, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(fd, entry.name.c_str(), 0) != 0)
            ok = false;
    }
    ::close(fd);
    return ok;
}

bool CMFile::Remove(const CMString& path)
{
    return !path.isEmpty() && QFile::remove(path);
}

bool CMFile::TestCreate(const CMString& path, int, int)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.close();
    return true;
}

bool CMFile::TestCreateInRoot(const CMString& path, int creator, int type)
{
    return TestCreate(QDir::cleanPath(QDir::rootPath() + path), creator, type);
}

bool CMFile::RemoveInRoot(const CMString& path)
{
    return Remove(QDir::cleanPath(QDir::rootPath() + path));
}

bool CMFile::Copy(const CMString& from, const CMString& to)
{
    if (from.isEmpty() || to.isEmpty() || FileExists(to))
        return false;
    return QFile::copy(from, to);
}

bool CMFile::Rename(const CMString& from, const CMString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const QByteArray nativeFrom = Native(from);
    const QByteArray nativeTo = Native(to);
    if (::renameat2(AT_FDCWD, nativeFrom.constData(), AT_FDCWD, nativeTo.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: check first.
    if (FileExists(to))
        return false;
    return ::rename(nativeFrom.constData(), nativeTo.constData()) == 0;
}

bool CMFile::FileExists(const CMString& path)
{
    struct stat info;
    return !path.isEmpty() && ::lstat(Native(path).constData(), &info) == 0;
}

bool CMFile::IsVisible(const CMString& path)
{
    return !GetFileName(QDir::cleanPath(path)).startsWith(QLatin1Char('.'));
}

CMString CMFile::GetFileName(const CMString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

CMString CMFile::GetFolderPath(const CMString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

CMString CMFile::GetFileTitle(const CMString& path)
{
    const QString name = GetFileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

CMString CMFile::GetExtension(const CMString& path)
{
    const QString name = GetFileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot) : QString();
}

CMString CMFile::RemoveExtension(const CMString& path)
{
    return path.left(path.size() - GetExtension(path).size());
}

CMString CMFile::ReplaceFileName(const CMString& path, const CMString& name)
{
    return GetFolderPath(path) + name;
}
