#pragma once

#include "platform/scanner/SaneScanner.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QListWidget;

// The list of scanners to choose from: every SANE device, local and on the network, except cameras. The
// devices are looked up on a worker thread (a network search can take seconds), so the list fills in after
// the widget shows; devicesListed tells when it has. Closing the chooser does not wait for a search that is
// still running: the search finishes on its own and its result is dropped.
class ScannerBrowser : public QWidget
{
    Q_OBJECT

public:
    // How the devices are found; SANE's device list unless a caller gives another.
    using DeviceLookup = std::function<bool(std::vector<SaneDeviceInfo>*, QString*)>;

    explicit ScannerBrowser(QWidget* parent = nullptr, DeviceLookup lookup = &ListSaneScanners);
    ~ScannerBrowser() override;

    QSize sizeHint() const override;

    // The SANE name of the chosen device; empty when none is chosen.
    QString selectedDevice() const;

    void onSelectionChange(const QString& name);

    // Waits up to the timeout for the device searches of closed choosers to end; true when none is left. The
    // application's end waits so, since a search holds the scanner library's state.
    static bool WaitForSearches(int msTimeout);

signals:
    void selectionChanged(QString name);
    void devicesListed(int count);

private:
    void ShowDevices(const QStringList& names, const QStringList& labels, const QString& error);

    struct Search;
    static void RunSearch(Search& search, const DeviceLookup& lookup);

    QListWidget* m_pList = nullptr;
    // Shared with the search's thread, which outlives the browser when the chooser closes first.
    std::shared_ptr<Search> m_pSearch;
};
