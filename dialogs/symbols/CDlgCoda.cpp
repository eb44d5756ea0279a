#include "dialogs/symbols/CDlgCoda.h"

#include "score/barsymbols/CScCodaMsg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

namespace {

struct KindEntry
{
    const char* name;
    const char* label;
    int symbol;
};

// The kinds in the order of their codes, with the label and sign each proposes.
const KindEntry kKinds[] = {
    {"D.C. al Coda", "D.C. al Coda", 0}, {"D.S. al Coda", "D.S. al Coda", 0}, {"D.C. al Fine", "D.C. al Fine", 0},
    {"D.S. al Fine", "D.S. al Fine", 0}, {"Fine", "Fine", 0},                  {"D.C.", "D.C.", 0},
    {"D.S.", "D.S.", 0},                 {"Coda", "Coda", 1},                  {"To Coda", "To Coda", 1},
    {"Segno", "", 3},                    {"Jump To", "", 0},
};

} // namespace

CDlgCoda::CDlgCoda(QWidget* parent, int barCount)
    : QDialog(parent), m_nBarCount(std::max(1, barCount)), m_pKind(new QComboBox(this)), m_pLabel(new QLineEdit(this)),
      m_pSymbol(new QSpinBox(this)), m_pJumpType(new QComboBox(this)), m_pCount(new QSpinBox(this)),
      m_pTarget(new QSpinBox(this))
{
    setWindowTitle(tr("Coda Message"));
    setObjectName(QStringLiteral("CDlgCoda"));
    for (const KindEntry& entry : kKinds)
        m_pKind->addItem(tr(entry.name));
    m_pSymbol->setRange(0, 3);
    m_pJumpType->addItems({tr("Jump to the bar"), tr("Stop"), tr("Go on to the next bar")});
    // Checked on OK, so a wrong value can be shown and said.
    m_pCount->setRange(0, 999);
    m_pTarget->setRange(0, 32000);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Kind:"), m_pKind);
    form->addRow(tr("Label:"), m_pLabel);
    form->addRow(tr("Sign:"), m_pSymbol);
    form->addRow(tr("Jump:"), m_pJumpType);
    form->addRow(tr("On pass:"), m_pCount);
    form->addRow(tr("Target bar:"), m_pTarget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgCoda::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgCoda::reject);
    connect(m_pKind, QOverload<int>::of(&QComboBox::activated), this, &CDlgCoda::OnKindChosen);
}

void CDlgCoda::SetCodaMsg(CScCodaMsg* working)
{
    m_pWorking = working;
    if (!working)
        return;
    m_pKind->setCurrentIndex(std::clamp<int>(working->GetCodaKind(), 0, 10));
    m_pLabel->setText(working->GetLabelStr());
    m_pSymbol->setValue(working->GetSymbolKind());
    m_pJumpType->setCurrentIndex(std::clamp<int>(working->GetJumpType(), 0, 2));
    m_pCount->setValue(std::max<int>(1, working->GetCount()));
    m_pTarget->setValue(std::max<int>(1, working->GetTargetMeas()));
}

void CDlgCoda::OnKindChosen(int kind)
{
    if (kind < 0 || kind > 10)
        return;
    m_pLabel->setText(tr(kKinds[kind].label));
    m_pSymbol->setValue(kKinds[kind].symbol);
}

void CDlgCoda::accept()
{
    m_refusal.clear();
    if (m_pLabel->text().trimmed().isEmpty() && m_pSymbol->value() == 0)
        m_refusal = tr("Give the mark a label or a sign.");
    else if (m_pCount->value() < 1 || m_pCount->value() > 99)
        m_refusal = tr("The pass must lie between 1 and 99.");
    else if (m_pTarget->value() < 1 || m_pTarget->value() > m_nBarCount)
        m_refusal = tr("The target bar must lie between 1 and %1.").arg(m_nBarCount);
    if (!m_refusal.isEmpty()) {
        QMessageBox::information(this, windowTitle(), m_refusal);
        return;
    }
    if (m_pWorking) {
        m_pWorking->SetCodaKind(static_cast<unsigned char>(m_pKind->currentIndex()));
        m_pWorking->SetLabelStr(CMString(m_pLabel->text().trimmed()));
        m_pWorking->SetSymbolKind(static_cast<short>(m_pSymbol->value()));
        m_pWorking->SetSymbolBased(m_pLabel->text().trimmed().isEmpty());
        m_pWorking->SetJumpType(static_cast<short>(m_pJumpType->currentIndex()));
        m_pWorking->SetCount(static_cast<short>(m_pCount->value()));
        m_pWorking->SetTargetMeas(static_cast<short>(m_pTarget->value()));
    }
    QDialog::accept();
}
