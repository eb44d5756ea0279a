/*
 * Runs one flatbed scan at a time on a worker thread and turns its outcome into signals on the
 * thread the object lives on. openSession creates the job and starts RunScan, which scans, saves
 * the page through SaveScanImage and queues FinishScan. FinishScan joins the thread and drops the
 * job before it emits; StopScan is the other way out, cancelling and joining without a report. A
 * joinable m_worker marks a scan in progress.
 */
#include "dialogs/scan/Scanner.h"

#include "platform/scanner/SaneScanner.h"
#include "recognition/run/RecognitionUtilities.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaObject>

Scanner::Scanner(QObject* parent) : QObject(parent)
{
    const QString folder = CreatePrivateTempFolder(QStringLiteral("Scans"));
    if (!folder.isEmpty())
        m_downloads = QUrl::fromLocalFile(folder);
}

Scanner::~Scanner()
{
    StopScan();
}

void Scanner::setDevice(const QString& deviceName)
{
    // A scan of the previous device must not report into the new one's session.
    StopScan();
    m_strDevice = deviceName;
}

bool Scanner::isScanning() const
{
    // Stays true after the worker has posted its report, until FinishScan or StopScan joins it, so
    // no new scan can start in between.
    return m_worker.joinable();
}

bool Scanner::openSession()
{
    if (m_strDevice.isEmpty()) {
        qWarning() << "No scanner selected";
        emit errorOccured(QStringLiteral("No scanner selected"));
        return false;
    }
    if (isScanning()) {
        emit errorOccured(tr("The scanner is still busy with the previous scan."));
        return false;
    }
    if (m_downloads.isEmpty()) {
        emit errorOccured(tr("No private folder for the scans could be made."));
        return false;
    }
    m_pJob = std::make_unique<SaneScanJob>();
    // The thread gets its own copy of the device name but only a plain pointer to the job, so
    // m_pJob may be reset only after a join.
    m_worker = std::thread(&Scanner::RunScan, this, m_pJob.get(), m_strDevice);
    return true;
}

void Scanner::RunScan(SaneScanJob* job, QString deviceName)
{
    QImage page;
    int dpi = 0;
    QString error;
    const SaneScanJob::Result result = job->Scan(deviceName, &page, &dpi, &error);
    bool bScanned = false;
    QString fileOrError = error;
    if (result == SaneScanJob::kScanned) {
        fileOrError = SaveScanImage(page, m_downloads.toLocalFile(), &error);
        bScanned = !fileOrError.isEmpty();
        if (!bScanned)
            fileOrError = error;
    } else if (result != SaneScanJob::kFailed) {
        // A cancelled scan and a device without a flatbed end quietly.
        fileOrError.clear();
    }
    // The last thing the worker does: the GUI thread joins it when this arrives.
    QMetaObject::invokeMethod(
        this, [this, bScanned, fileOrError]() { FinishScan(bScanned, fileOrError); }, Qt::QueuedConnection);
}

void Scanner::FinishScan(bool bScanned, QString fileOrError)
{
    if (m_worker.joinable())
        m_worker.join();
    m_pJob.reset();
    if (bScanned) {
        qDebug() << "scanned to" << fileOrError;
        // Job and thread are gone by now, so a slot may call openSession again at once.
        emit scanCompleted(QUrl::fromLocalFile(fileOrError));
    } else if (!fileOrError.isEmpty()) {
        emit errorOccured(fileOrError);
    }
}

void Scanner::StopScan()
{
    if (!m_worker.joinable())
        return;
    m_pJob->Cancel();
    m_worker.join();
    m_pJob.reset();
    // The report the worker may have posted is for a scan that no longer counts.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

QString SaveScanImage(const QImage& page, const QString& folder, QString* error)
{
    QDir dir(folder);
    for (int i = 0; i < 10000; ++i) {
        const QString name = i == 0 ? QStringLiteral("Scan.png") : QStringLiteral("Scan %1.png").arg(i);
        QFile file(dir.filePath(name));
        // NewOnly creates the file or fails when the name is taken, in one step.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // An existing file means the name is taken and the next one is tried; another failure,
            // such as a missing folder, would repeat for each name and ends the search.
            if (file.exists())
                continue;
            *error = QObject::tr("Cannot create %1: %2").arg(file.fileName(), file.errorString());
            return QString();
        }
        // The flush brings out write errors still waiting in the buffer, such as a full disk,
        // before success is reported.
        if (!page.save(&file, "PNG") || !file.flush()) {
            *error = QObject::tr("Cannot write %1: %2").arg(file.fileName(), file.errorString());
            file.close();
            file.remove();
            return QString();
        }
        file.close();
        return file.fileName();
    }
    *error = QObject::tr("The scan folder %1 holds too many scans.").arg(folder);
    return QString();
}
