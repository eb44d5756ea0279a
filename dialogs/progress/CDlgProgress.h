#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QProgressBar;

// A small modeless window with a description, a percentage bar and Cancel, which the update check drives
// while it downloads. Only Cancel emits canceled(); Escape and the window's close button just hide it.
class CDlgProgress : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CDlgProgress(QWidget* pParent);
    ~CDlgProgress() override;

    void SetText(const QString& text);
    void SetTitle(const QString& title);
    // 0 to 100.
    void SetValue(int nPercent);

    QDialogButtonBox* buttonBox = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* labelDescription = nullptr;

signals:
    void canceled();

public slots:
    void canceled_clicked();
};
