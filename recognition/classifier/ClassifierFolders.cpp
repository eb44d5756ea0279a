/*
 * Holds one process-wide pair of override folders behind a mutex and answers folder questions from
 * it, falling back to the system locations when an override is empty. The default environment root
 * also triggers, once per process, the move of older entries, while an override skips that move.
 * The model folder is built on the resource folder, so it follows the same override.
 */
#include "recognition/classifier/ClassifierFolders.h"
#include "foundation/io/CMFile.h"
#include "foundation/util/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace {

struct FolderOverride
{
    QMutex mutex;
    QString environmentRoot;
    QString resourceFolder;
    bool oldEntriesMoved = false;
};

FolderOverride& Override()
{
    static FolderOverride folders;
    return folders;
}

} // namespace

QString ClassifierEnvironmentRoot()
{
    FolderOverride& folders = Override();
    QMutexLocker lock(&folders.mutex);
    if (!folders.environmentRoot.isEmpty())
        return folders.environmentRoot;
    const QString appData = CMFile::GetSystemFolder(CMFile::kFolderAppData);
    const QString root = appData + QStringLiteral("/AEnvironment");
    if (!folders.oldEntriesMoved) {
        // Set before the move, so a failed move is not tried again in this process; the lock is
        // still held, so another caller waits until the attempt is over.
        folders.oldEntriesMoved = true;
        MoveOldClassifierEntries(CMFile::GetSystemFolder(CMFile::kFolderEnvironment), root);
    }
    return root;
}

int MoveOldClassifierEntries(const QString& oldRoot, const QString& root)
{
    int moved = 0;
    for (const char* name : {"cantivo-ml", "data-files", "TempFiles"}) {
        const QString from = oldRoot + QLatin1Char('/') + QLatin1String(name);
        const QString to = root + QLatin1Char('/') + QLatin1String(name);
        // What the user keeps in the new root is theirs already; the old copy is then left alone.
        if (!QFileInfo(from).isDir() || QFileInfo::exists(to))
            continue;
        // mkpath comes first because the rename needs an existing parent; a failed rename leaves
        // the entry uncounted.
        if (QDir().mkpath(root) && QDir().rename(from, to))
            ++moved;
    }
    return moved;
}

QString ClassifierResourceFolder()
{
    FolderOverride& folders = Override();
    {
        // The lock ends with this block, so GetResourceFolder runs without it.
        QMutexLocker lock(&folders.mutex);
        if (!folders.resourceFolder.isEmpty())
            return folders.resourceFolder;
    }
    return GetResourceFolder();
}

QString ClassifierModelFolder()
{
    return ClassifierResourceFolder() + QStringLiteral("/MLFiles");
}

void SetClassifierFolders(const QString& environmentRoot, const QString& resourceFolder)
{
    FolderOverride& folders = Override();
    QMutexLocker lock(&folders.mutex);
    folders.environmentRoot = environmentRoot;
    folders.resourceFolder = resourceFolder;
}

void ResetClassifierFolders()
{
    SetClassifierFolders(QString(), QString());
}
