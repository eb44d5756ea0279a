#include "dialogs/newscore/CDlgNewScore.h"

#include "recognition/run/COCRMusic.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A dialog without signals of its own needs no meta object; its texts keep their own context all the same.
QString Text(const char* pszSource)
{
    return QCoreApplication::translate("CDlgNewScore", pszSource);
}

} // namespace

CDlgNewScore::CDlgNewScore(const QString& templatesFolder, COCRMusic* pProject, QWidget* pParent)
    : QDialog(pParent), m_folder(templatesFolder), m_pProject(pProject), m_pTemplates(new QComboBox(this))
{
    setWindowTitle(Text("New Score"));
    for (const QFileInfo& file :
         QDir(templatesFolder).entryInfoList({QStringLiteral("*.cttf")}, QDir::Files, QDir::Name))
        m_pTemplates->addItem(file.completeBaseName(), file.absoluteFilePath());
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* pCreate = pButtons->addButton(Text("Create"), QDialogButtonBox::AcceptRole);
    pCreate->setDefault(true);
    pCreate->setEnabled(m_pTemplates->count() > 0);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CDlgNewScore::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CDlgNewScore::reject);
    auto* pLayout = new QFormLayout(this);
    pLayout->addRow(Text("Template:"), m_pTemplates);
    pLayout->addRow(pButtons);
}

void CDlgNewScore::accept()
{
    const QString path = m_pTemplates->currentData().toString();
    if (!m_pProject || path.isEmpty())
        return;
    // The project holds nothing of an earlier document: a half-read template must not mix with one.
    m_pProject->DeleteScore();
    if (!m_pProject->ReadProjectArchive(CMString(path)) || !m_pProject->GetScore()) {
        QMessageBox::warning(this, Text("Warning"), Text("The template \"%1\" could not be read.").arg(path));
        return;
    }
    QDialog::accept();
}
