/*
 * Makes, hands out and deletes the temporary folders of the recognition, and holds small lookups
 * for extensions, message texts and time. Folder requests go through FolderOnce, which keeps each
 * folder's path in a global and has CreatePrivateTempFolder make the folder under the user's root.
 * The root is checked again at each creation. One mutex guards both remembered paths, for requests
 * as well as for clearing. The remaining functions keep no changing state.
 */
#include "recognition/run/RecognitionUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

Q_LOGGING_CATEGORY(lcOcrRun, "cantivo.recognition.run")

namespace {

QMutex gTempFolderMutex;
CMString gOcrTempFolder;
CMString gImageEditorResultFolder;

// The folder exists, is a real directory (not a link), belongs to this user and nobody else may enter it.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat info;
    // lstat looks at the entry itself, so a link to a directory fails the directory test below
    // instead of passing for its target.
    if (lstat(path.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    // Runs only once the owner is known to be this user. A folder left at 0755 has the bits 0055
    // set here and is narrowed to 0700.
    if ((info.st_mode & 0077) != 0 && chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

CMString FolderOnce(CMString* pFolder, const QString& prefix)
{
    QMutexLocker lock(&gTempFolderMutex);
    // A folder that vanished during the run is replaced by a new one. A failed creation leaves the
    // path empty, so the next request tries again.
    if (pFolder->isEmpty() || !QFileInfo(*pFolder).isDir())
        *pFolder = CreatePrivateTempFolder(prefix);
    return *pFolder;
}

} // namespace

CMString GetUserTempRoot()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    QString root = base + QStringLiteral("/cantivo-") + QString::number(getuid());
    QByteArray encoded = QFile::encodeName(root);
    // A root left by an earlier run gives EEXIST, which is no failure. Since mkdir then says
    // nothing about owner or mode, the check below decides for both cases.
    if (mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return CMString();
    if (!IsPrivateFolder(encoded)) {
        qCWarning(lcOcrRun) << "temporary folder is not private to the user:" << root;
        return CMString();
    }
    return CMString(root);
}

CMString CreatePrivateTempFolder(const QString& prefix)
{
    CMString root = GetUserTempRoot();
    if (root.isEmpty())
        return CMString();
    // mkdtemp overwrites the six X in this buffer, so they must stay at the end of the name, and
    // the buffer holds the real path afterwards.
    QByteArray pattern = QFile::encodeName(root + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    // mkdtemp makes the folder with mode 0700 under a name nobody can predict.
    if (!mkdtemp(pattern.data()))
        return CMString();
    return CMString(QFile::decodeName(pattern));
}

CMString GetOcrTempFolder()
{
    return FolderOnce(&gOcrTempFolder, QStringLiteral("OCR"));
}

CMString GetImageEditorResultFolder()
{
    return FolderOnce(&gImageEditorResultFolder, QStringLiteral("ImageEditor_Result"));
}

bool DeleteFolderTree(const CMString& path)
{
    // An empty path must stop here, because QDir takes it for the working directory and would
    // delete that.
    if (path.isEmpty())
        return true;
    QFileInfo info(path);
    // Tested before exists(), which follows links and reports a dangling one as missing. Only the
    // link goes, its target stays.
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    // removeRecursively deletes links inside as entries and does not descend through them.
    return QDir(path).removeRecursively();
}

void ClearRecognitionTempFolders()
{
    // Held over deleting and clearing, so that no request gets a path whose folder is being
    // removed.
    QMutexLocker lock(&gTempFolderMutex);
    DeleteFolderTree(gOcrTempFolder);
    DeleteFolderTree(gImageEditorResultFolder);
    gOcrTempFolder.clear();
    gImageEditorResultFolder.clear();
}

CMString GetFileExtension(const CMString& path)
{
    int nLength = path.length();
    // For "page.jpeg" (9 characters) the index runs from 8 down to 4 and finds the dot at 4,
    // giving "jpeg". A dot further left is not seen.
    for (int i = nLength - 1; i >= 0 && i >= nLength - 5; --i) {
        if (path.at(i) == QLatin1Char('.'))
            return CMString(path.mid(i + 1));
    }
    return CMString();
}

int GetImageTypeFromExtension(const CMString& extension)
{
    static const struct
    {
        const char* pszExtension;
        int nType;
    } kTypes[] = {{"bmp", 1}, {"jpg", 3}, {"jpeg", 3}, {"gif", 2},  {"png", 4},  {"ico", 5}, {"tiff", 6},
                  {"tif", 6}, {"tga", 7}, {"pcx", 8},  {"wbmp", 9}, {"wmf", 10}, {"emf", 10}};
    for (const auto& entry : kTypes) {
        if (extension == QLatin1String(entry.pszExtension))
            return entry.nType;
    }
    return 0;
}

QString OcrMessageText(const char* pszId)
{
    static const struct
    {
        const char* pszId;
        const char* pszEnglish;
    } kEnglish[] = {
        {"msg_OCRFailed",
         "Sorry, I could not recognize the notation on the image. Please check the image alignment "
         "and whether the correct section has been selected (you can activate the extended scan "
         "dialogue in the preferences)."},
        {"msg_CantReadImageFile", "Cannot open image file."},
        {"msg_OCRStopped", "Scanning process has been stopped."},
        {"msg_OCRFailedPageP1", "Cantivo couldn't recognize any element on page "},
        {"msg_OCRFailedPageP2", ". Do you want to skip this page?"},
        {"msg_Asking_Page_Rotation_During_Recognize",
         "Page % was not recognized and image rotation will be used to continue the recognition process. Do "
         "you "
         "want to continue the process of recognizing this page?"},
    };
    // translate returns the id itself when it finds no translation, which is what the comparison
    // below detects.
    QString text = QCoreApplication::translate("VorlisScanClass", pszId);
    if (text != QLatin1String(pszId))
        return text;
    for (const auto& entry : kEnglish) {
        if (qstrcmp(entry.pszId, pszId) == 0)
            return QString::fromLatin1(entry.pszEnglish);
    }
    return text;
}

uint64_t GetRecognitionTickCount()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 1000000);
}
