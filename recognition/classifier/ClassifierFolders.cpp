#include "recognition/classifier/ClassifierFolders.h"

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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/AEnvironment");
}

QString ClassifierResourceFolder()
{
    FolderOverride& folders = Override();
    {
        QMutexLocker lock(&folders.mutex);
        if (!folders.resourceFolder.isEmpty())
            return folders.resourceFolder;
    }
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/cantivo"));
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
