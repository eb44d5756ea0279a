#pragma once

#include <QDialog>

class ScannerBrowser;

// The first step of a scan: the user confirms a scanner among those the browser lists.
class SelectScannerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectScannerDialog(QWidget* parent = nullptr);

    // The SANE name of the chosen device; empty when none is chosen.
    QString selectedDevice() const;
    ScannerBrowser* browser() const { return m_pBrowser; }

private:
    ScannerBrowser* m_pBrowser = nullptr;
};
