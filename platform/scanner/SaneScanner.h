#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

// Our layer over SANE for the document scanner: the list of scanners and one flatbed scan of a whole bed in
// 8-bit gray. SANE's calls block (a network scanner may take seconds to answer), so every function here is
// meant for a worker thread; only SaneScanJob::Cancel is called from elsewhere.
//
// The library is initialised on first use and stays so while any caller is inside it; the calls that touch
// the library's shared state (device list, open, close, options) are serialised by one process-wide lock,
// while the reading of a running scan runs outside it so a cancel or a device list is never held up by it.

struct SaneDeviceInfo
{
    QString name; // the device name SANE opens it by ("test:0", "genesys:libusb:001:004")
    QString vendor;
    QString model;
    QString type; // "flatbed scanner", "virtual device", ...
};

// The scanners SANE knows, local and on the network, without cameras (a device whose type names a camera).
// False with the reason when SANE cannot be initialised.
bool ListSaneScanners(std::vector<SaneDeviceInfo>* devices, QString* error);

// The resolution a scan asks for among those a device offers: the smallest of 300 dpi or more, else the
// largest (a device that cannot reach 300 scans as finely as it can); 0 for an empty list.
int ChooseScanResolution(const std::vector<int>& offeredDpi);
// The same for a device that offers a range in steps of quant (0 means any value).
int ChooseScanResolutionInRange(int minDpi, int maxDpi, int quantDpi);

// One scan of one device. Scan runs on a worker thread; Cancel may come from any thread at any time and
// makes a running Scan end soon with the result kCancelled.
class SaneScanJob
{
public:
    enum Result
    {
        kScanned,   // page holds the image, dpi its resolution
        kNoFlatbed, // the device has units to choose from and none is a flatbed: nothing was scanned
        kCancelled,
        kFailed // error holds the reason
    };

    // Opens the device, selects its flatbed, sets gray, 8 bits, the resolution ChooseScanResolution gives and
    // the whole scan area, scans one page and closes the device again.
    Result Scan(const QString& deviceName, QImage* page, int* dpi, QString* error);
    void Cancel();

private:
    std::mutex m_handleMutex; // guards m_handle between the worker and Cancel
    void* m_handle = nullptr;
    bool m_bReading = false; // the worker reads the image (guarded by m_handleMutex): only then may Cancel cancel
    std::atomic<bool> m_bCancel{false};
};
