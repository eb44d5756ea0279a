#include "dialogs/prefs/CDlgZoom.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgZoom::CDlgZoom(QWidget* pParent) : QDialog(pParent), m_pInput(new QLineEdit(this))
{
    setWindowTitle(tr("Zoom"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pInput->setObjectName(QStringLiteral("lineEdit_Zoom"));
    m_pInput->setValidator(new QIntValidator(1, 999, m_pInput));
    m_pInput->setMaxLength(3);

    auto* pForm = new QFormLayout;
    pForm->addRow(tr("Size (%):"), m_pInput);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK only while the input holds a number the validator accepts.
    connect(m_pInput, &QLineEdit::textChanged, this, [this, pButtons] {
        pButtons->button(QDialogButtonBox::Ok)->setEnabled(m_pInput->hasAcceptableInput());
    });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
}

void CDlgZoom::SetZoomText(const QString& text)
{
    m_pInput->setText(text);
    m_pInput->selectAll();
}

QString CDlgZoom::GetZoomText() const
{
    return m_pInput->text();
}

int CDlgZoom::GetZoomValue() const
{
    return m_pInput->text().toInt();
}
