#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <thread>

class SaneScanJob;

// A page source that drives one scanner directly: on openSession it scans the device's flatbed in 8-bit gray
// at 300 dpi (or the next finer resolution the device offers) over the whole bed, writes the page as a PNG
// named "Scan.png", "Scan 1.png", ... into a folder private to the user, and reports the file.
//
// The scan runs on a worker thread (SANE's calls block); the signals are emitted on the thread the scanner
// lives on. Destroying the scanner, or giving it another device, cancels a running scan and waits for it.
class Scanner : public QObject
{
    Q_OBJECT

public:
    explicit Scanner(QObject* parent = nullptr);
    ~Scanner() override;

    // The SANE name of the device to scan with; empty for none.
    void setDevice(const QString& deviceName);
    QString device() const { return m_strDevice; }

    // Starts a scan of the device. Without a device it emits errorOccured("No scanner selected") and returns
    // false; while a scan runs it refuses a second one the same way.
    bool openSession();
    bool isScanning() const;

    // The private folder the pages go to (a local-file URL); empty when none could be made.
    QUrl downloadsDirectory() const { return m_downloads; }

signals:
    void scanCompleted(QUrl url);
    void errorOccured(QString msg);

private:
    void StopScan();
    void RunScan(SaneScanJob* job, QString deviceName);
    void FinishScan(bool bScanned, QString fileOrError);

    QString m_strDevice;
    QUrl m_downloads;
    std::unique_ptr<SaneScanJob> m_pJob;
    std::thread m_worker;
};

// Writes the page into the folder under the first free name of "Scan.png", "Scan 1.png", "Scan 2.png", ...;
// a name is taken only when the file could be created new, so an earlier scan is never written over. The
// path of the written file, or empty (with the reason in error) when it failed; nothing is left behind then.
QString SaveScanImage(const QImage& page, const QString& folder, QString* error);
