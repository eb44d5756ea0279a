/*
 * Shows a percentage in a small dialog of fixed size and, on OK, turns the field's text into the
 * number the caller reads; Cancel leaves that number alone.
 */
#include "dialogs/mixer/CDlgTempo.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

// The percentage passed in only fills the field; it does not become the answer until OK is
// pressed.
CDlgTempo::CDlgTempo(int percent, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgTempo"));
    setWindowTitle(tr("Metronome"));
    // Wide enough for the range text in the fonts of this system.
    setFixedSize(240, 75);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    auto* label = new QLabel(tr("Tempo"), this);
    label->setObjectName(QStringLiteral("label"));
    m_pLineEdit = new QLineEdit(QString::number(percent), this);
    m_pLineEdit->setObjectName(QStringLiteral("lineEdit"));
    // The alternatives cover 50-59, 60-99, 100-149 and 150. A first digit of 2 is refused because
    // none begins with it, while 1 or 15 may stand as the start of a longer number.
    m_pLineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(5[0-9]|[6-9][0-9]|1[0-4][0-9]|150)")), m_pLineEdit));
    auto* range = new QLabel(tr("% (50 ~ 150)"), this);
    range->setObjectName(QStringLiteral("label_2"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_pLineEdit, 0, 1);
    layout->addWidget(range, 0, 2);
    layout->addWidget(buttons, 1, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgTempo::OnCmd_Accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgTempo::OnCmd_Rejected);
}

CDlgTempo::~CDlgTempo() = default;

void CDlgTempo::OnCmd_Accepted()
{
    // Read before accept() closes the dialog. The OK button does not ask the validator, so an
    // unfinished 12 gives 12 and an empty field gives 0.
    m_nPercent = m_pLineEdit->text().toInt();
    accept();
}

void CDlgTempo::OnCmd_Rejected()
{
    reject();
}
