/*
 * Shows which pages the chosen files yield and keeps them for the caller. LoadFiles turns each
 * file into page images through SourcePages and sorts it into the edited files or the failures,
 * with one list row either way; accepting or cancelling the dialog changes neither.
 */
#include "dialogs/scan/ImageEditor.h"

#include "recognition/run/SourcePages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

ImageEditor::ImageEditor(int nMode, QWidget* pParent) : QDialog(pParent), m_nMode(nMode), m_pList(new QListWidget(this))
{
    setObjectName(QStringLiteral("ImageEditor"));
    setWindowTitle(tr("Pages to recognise"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("These pages will be recognised:"), this));
    pLayout->addWidget(m_pList);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
    resize(480, 360);
}

// Starts afresh on each call. A file given twice is processed and listed twice but keeps one map
// entry, the later one.
void ImageEditor::LoadFiles(const QStringList& files, const QString& resultFolder)
{
    m_editedFiles.clear();
    m_failures.clear();
    m_pList->clear();
    for (const QString& file : files) {
        QString error;
        const QStringList pages = MakeSourcePages(file, resultFolder, &error);
        if (pages.isEmpty()) {
            // Both values go into one arg call, so a "%2" within a file name is not taken for a
            // placeholder.
            m_failures << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), error);
            m_pList->addItem(m_failures.back());
            continue;
        }
        m_editedFiles.insert(file, pages);
        m_pList->addItem(tr("%1: %n page(s)", nullptr, pages.size()).arg(QFileInfo(file).fileName()));
    }
}

QStringList ImageEditor::MakeSourcePages(const QString& path, const QString& resultFolder, QString* pError)
{
    return SourcePages::MakeSourcePages(path, resultFolder, pError);
}
