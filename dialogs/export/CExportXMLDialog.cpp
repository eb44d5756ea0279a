/*
 * Asks which program an exported MusicXML file is meant for and keeps the answer in one
 * process-wide number. The number is the index of the entry in the combo box, so the list order
 * and the stored value belong together. The constructor shows the stored target, and OK writes the
 * chosen index back before the dialog closes.
 */
#include "dialogs/export/CExportXMLDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

namespace {
// The process-wide export target (GUI thread).
int gExportTarget = CExportXMLDialog::kNoPriority;
} // namespace

int CExportXMLDialog::GetCurrentTarget()
{
    return gExportTarget;
}

void CExportXMLDialog::SetCurrentTarget(int target)
{
    // Stored without a range check; the constructor turns a value outside 0 to 7 into kNoPriority.
    gExportTarget = target;
}

CExportXMLDialog::CExportXMLDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CExportXMLDialog"));
    resize(315, 78);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    // Asked in the middle of an export, the question is the program's own, titled as its other questions are.
    setWindowTitle(QStringLiteral("Cantivo"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label = new QLabel(tr("Optimize MusicXML:"), this);
    label->setObjectName(QStringLiteral("label"));
    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    // The position is the stored value: inserting or reordering entries would change the meaning
    // of saved targets, and "(No Priority)" has to stay at index 7, kNoPriority.
    for (const char* entry : {"MuseScore", "Sibelius", "BRISA", "Finale", "Tessara", "Dorico", "Notion",
                              "(No Priority)"})
        comboBox->addItem(tr(entry));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(comboBox, 0, 1, 1, 2);
    grid->addWidget(buttonBox, 1, 0, 1, 3);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CExportXMLDialog::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CExportXMLDialog::on_pushButton_Cancel_clicked);
    // A damaged setting never survives a dialog: the target is whole again at once.
    if (gExportTarget < 0 || gExportTarget > kNoPriority)
        gExportTarget = kNoPriority;
    comboBox->setCurrentIndex(gExportTarget);
}

CExportXMLDialog::~CExportXMLDialog() = default;

int CExportXMLDialog::GetExportTarget() const
{
    // Until OK is pressed this is the earlier target, not the entry shown.
    return gExportTarget;
}

void CExportXMLDialog::on_pushButton_OK_clicked()
{
    gExportTarget = comboBox->currentIndex();
    accept();
}

void CExportXMLDialog::on_pushButton_Cancel_clicked()
{
    reject();
}
