#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QProcess;

// Hands the scanning to the desktop's scanning program: start launches it (the program the setting
// "ScanProgram" names, simple-scan when absent), and when its process ends the watcher reports every plain
// file that appeared in the scan folder (the setting "ScanFolder", ~/Pictures when absent) since the launch,
// oldest first. One watcher serves one Scan command.
//
// The age of a file is its birth time where the file system keeps one, else its modification time; files of
// the same age come in the order the folder watcher first saw them.
class ImageCaptureWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ImageCaptureWatcher(QObject* parent = nullptr);
    ~ImageCaptureWatcher() override;

    // Launches the program and watches for its end. A program that cannot be started is logged ("Launch
    // failed:") and no signal follows.
    void start();
    void stopWatching();

    QString scanFolder() const { return m_strScanFolder; }

signals:
    // Once, after the program has ended, with the absolute paths of the new files (possibly none).
    void scansReady(QStringList files);

private:
    void collectScans();
    void NoteNewEntries();
    static QString findScanFolder();

    QString m_strScanFolder;
    QDateTime m_startTime;
    QProcess* m_pProcess = nullptr;
    QFileSystemWatcher* m_pFolderWatcher = nullptr;
    // The order in which the folder watcher first saw each entry, by file name.
    QHash<QString, int> m_firstSight;
    // Entries of m_firstSight seen before the launch: those files were there already and are no scans.
    int m_nEntriesBeforeLaunch = 0;
    static constexpr int kFileClockSlackMs = 20;
};
