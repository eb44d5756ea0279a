#include "dialogs/symbols/CDlgLongRest.h"

#include "score/barsymbols/CScLongRest.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

CDlgLongRest::CDlgLongRest(QWidget* parent) : QDialog(parent), m_pBars(new QSpinBox(this)), m_pWidth(new QSpinBox(this))
{
    setWindowTitle(tr("Multi-Bar Rest"));
    setObjectName(QStringLiteral("CDlgLongRest"));
    m_pBars->setObjectName(QStringLiteral("spinBox_BarCount"));
    m_pBars->setRange(2, 999);
    m_pWidth->setRange(10, 100);
    m_pWidth->setSuffix(QStringLiteral(" %"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Bars:"), m_pBars);
    form->addRow(tr("Width of the bar:"), m_pWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgLongRest::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgLongRest::reject);
}

void CDlgLongRest::SetLongRest(CScLongRest* working)
{
    m_pWorking = working;
    if (!working)
        return;
    m_pBars->setValue(std::max<int>(working->GetBarCount(), working->GetMergedBarCount()));
    m_pWidth->setValue(working->GetBarWidthPercent());
}

void CDlgLongRest::accept()
{
    if (m_pWorking) {
        m_pWorking->SetBarCount(static_cast<short>(m_pBars->value()));
        m_pWorking->SetBarWidthPercent(static_cast<short>(m_pWidth->value()));
    }
    QDialog::accept();
}
