/*
 * Puts a ScannerBrowser above OK and Cancel buttons and leaves the choice itself to the browser.
 * selectedDevice asks the browser at the time of the call, so it can still be read after the
 * dialog closes, while the object lives. OK accepts without checking the selection, so callers
 * must expect an empty name.
 */
#include "dialogs/scan/SelectScannerDialog.h"

#include "dialogs/scan/ScannerBrowser.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

SelectScannerDialog::SelectScannerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectScannerDialog"));
    setWindowTitle(tr("Select Scanner"));
    resize(480, 373);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_pBrowser = new ScannerBrowser(this);
    m_pBrowser->setObjectName(QStringLiteral("browser"));
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_pBrowser);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString SelectScannerDialog::selectedDevice() const
{
    return m_pBrowser->selectedDevice();
}
