#include "recognition/classifier/ClassifierFolders.h"
#include "foundation/io/CMFile.h"
#include "foundation/util/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {

struct FolderOverride
{
    QMutex mutex;
    QString environmentRoot;
    QString resourceFolder;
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
    return CMFile::GetSystemFolder(CMFile::kFolderEnvironment);
}

QString ClassifierResourceFolder()
{
    FolderOverride& folders = Override();
    {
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
