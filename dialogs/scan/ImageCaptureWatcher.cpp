#include "dialogs/scan/ImageCaptureWatcher.h"

#include "foundation/util/SettingsValue.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The age of a scan: its birth time where the file system keeps one (statx), else the last modification.
QDateTime FileTime(const QFileInfo& info)
{
    QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

QString ExpandTilde(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

ImageCaptureWatcher::ImageCaptureWatcher(QObject* parent) : QObject(parent) {}

ImageCaptureWatcher::~ImageCaptureWatcher()
{
    stopWatching();
}

void ImageCaptureWatcher::start()
{
    stopWatching();
    m_strScanFolder.clear();
    m_firstSight.clear();

    // The folder is known before the launch so that the order in which scans appear can be watched.
    m_strScanFolder = findScanFolder();
    m_pFolderWatcher = new QFileSystemWatcher(this);
    if (QFileInfo(m_strScanFolder).isDir())
        m_pFolderWatcher->addPath(m_strScanFolder);
    connect(m_pFolderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &ImageCaptureWatcher::NoteNewEntries);
    // What is in the folder before the launch is never a new scan; marking it seen keeps it out of the order.
    NoteNewEntries();
    m_nEntriesBeforeLaunch = m_firstSight.size();

    const QString program =
        QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication))
            .value(QStringLiteral("ScanProgram"), QStringLiteral("simple-scan"))
            .toString();
    m_pProcess = new QProcess(this);
    m_pProcess->setProgram(program);
    // The program's output goes where ours does: a pipe nobody reads would stall it once full.
    m_pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    m_pProcess->setStandardInputFile(QProcess::nullDevice());
    connect(m_pProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qWarning() << "Launch failed:" << m_pProcess->errorString();
        stopWatching();
    });
    connect(m_pProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, [this]() {
        collectScans();
        stopWatching();
    });
    m_startTime = QDateTime::currentDateTime();
    // The program's name is a settings value, not a shell command: it is started directly, without a shell.
    m_pProcess->start();
}

void ImageCaptureWatcher::stopWatching()
{
    if (m_pProcess) {
        m_pProcess->disconnect(this);
        // The scanning program belongs to the user: it keeps running when the watcher goes (deleting its
        // QProcess would kill it, with whatever it has not saved yet), and the object goes when it ends.
        if (m_pProcess->state() != QProcess::NotRunning) {
            m_pProcess->setParent(nullptr);
            connect(m_pProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), m_pProcess,
                    &QObject::deleteLater);
        } else {
            m_pProcess->deleteLater();
        }
        m_pProcess = nullptr;
    }
    if (m_pFolderWatcher) {
        m_pFolderWatcher->deleteLater();
        m_pFolderWatcher = nullptr;
    }
}

void ImageCaptureWatcher::NoteNewEntries()
{
    const QStringList names =
        QDir(m_strScanFolder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : names)
        if (!m_firstSight.contains(name))
            m_firstSight.insert(name, m_firstSight.size());
}

void ImageCaptureWatcher::collectScans()
{
    qDebug() << "Scan Folder: " << m_strScanFolder;
    NoteNewEntries();
    struct Scan
    {
        QString path;
        QDateTime time;
        int sight;
    };
    std::vector<Scan> scans;
    // Plain files only: no folders, no hidden files, nothing below the folder.
    const QFileInfoList entries = QDir(m_strScanFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        if (info.isSymLink())
            continue;
        const int sight = m_firstSight.value(info.fileName(), 1 << 30);
        if (sight < m_nEntriesBeforeLaunch)
            continue;
        // File times come from the kernel's coarse clock, which lags the clock the launch was read from by up
        // to a tick: a scan saved at once can carry a time a few milliseconds before the launch.
        const QDateTime time = FileTime(info);
        if (time < m_startTime.addMSecs(-kFileClockSlackMs))
            continue;
        scans.push_back({info.absoluteFilePath(), time, sight});
    }
    std::stable_sort(scans.begin(), scans.end(), [](const Scan& a, const Scan& b) {
        if (a.time != b.time)
            return a.time < b.time;
        return a.sight < b.sight;
    });
    QStringList files;
    for (const Scan& scan : scans)
        files << scan.path;
    emit scansReady(files);
}

QString ImageCaptureWatcher::findScanFolder()
{
    const QString stored = ExpandTilde(
        QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication))
            .value(QStringLiteral("ScanFolder"))
            .toString());
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) {
        qDebug() << "Scan folder (from the settings):" << stored;
        return stored;
    }
    qDebug() << "Scan folder: fallback to ~/Pictures";
    // Not modal: the scanning program starts meanwhile, and the note only says where to save.
    auto* box =
        new QMessageBox(QMessageBox::Warning, QObject::tr("Scan Folder Not Found"),
                        QObject::tr("Scan folder not found, please use \n ~/Pictures folder for scanning "
                                    "process!"),
                        QMessageBox::Ok);
    box->setObjectName(QStringLiteral("scanFolderNotFound"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() + QStringLiteral("/Pictures") : pictures;
}
