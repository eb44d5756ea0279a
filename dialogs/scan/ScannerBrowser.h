#pragma once

#include <QWidget>

#include <thread>

class QListWidget;

// The list of scanners to choose from: every SANE device, local and on the network, except cameras. The
// devices are looked up on a worker thread (a network search can take seconds), so the list fills in after
// the widget shows; devicesListed tells when it has.
class ScannerBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit ScannerBrowser(QWidget* parent = nullptr);
    ~ScannerBrowser() override;

    QSize sizeHint() const override;

    // The SANE name of the chosen device; empty when none is chosen.
    QString selectedDevice() const;

    void onSelectionChange(const QString& name);

signals:
    void selectionChanged(QString name);
    void devicesListed(int count);

private:
    void ShowDevices(const QStringList& names, const QStringList& labels, const QString& error);

    QListWidget* m_pList = nullptr;
    std::thread m_lookup;
};
