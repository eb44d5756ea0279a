/*
 * Builds a small progress window in code and relays its Cancel button as the canceled() signal.
 * The setters write straight to the child widgets, so the class keeps no progress state of its
 * own.
 */
#include "dialogs/progress/CDlgProgress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>

CDlgProgress::CDlgProgress(QWidget* pParent) : QDialog(pParent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDlgProgress"));
    resize(400, 127);
    setMinimumSize(400, 127);
    // Equal minimum and maximum widths lock the width at 400, while the height may grow from 127
    // upwards.
    setMaximumSize(400, QWIDGETSIZE_MAX);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(QStringLiteral("Dialog"));

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(30, 80, 341, 32);
    buttonBox->setCenterButtons(true);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(10, 40, 381, 23);
    progressBar->setValue(24);
    progressBar->setFormat(QStringLiteral("%p%"));
    labelDescription = new QLabel(QStringLiteral("... description ..."), this);
    labelDescription->setObjectName(QStringLiteral("labelDescription"));
    labelDescription->setGeometry(10, 10, 381, 16);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetOwner(this);
    // Clears the placeholder description, so a window that is given no text shows an empty label.
    SetText(QString());
    // Slots run in the order they were connected, and QDialog::reject was connected first, so the
    // window is already hidden when canceled() goes out.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgProgress::canceled_clicked);
    UpdateData(false);
}

CDlgProgress::~CDlgProgress() = default;

void CDlgProgress::SetText(const QString& text)
{
    labelDescription->setText(text);
}

void CDlgProgress::SetTitle(const QString& title)
{
    setWindowTitle(title);
}

void CDlgProgress::SetValue(int nPercent)
{
    progressBar->setValue(nPercent);
}

void CDlgProgress::canceled_clicked()
{
    emit canceled();
}
