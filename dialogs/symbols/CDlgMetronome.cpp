#include "dialogs/symbols/CDlgMetronome.h"

#include "score/barsymbols/CScTempoMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

CDlgMetronome::CDlgMetronome(QWidget* parent)
    : QDialog(parent), m_pLabel(new QLineEdit(this)), m_pLabelShown(new QCheckBox(tr("Show the label"), this)),
      m_pTempo(new QSpinBox(this)), m_pNote(new QComboBox(this)), m_pValue(new QLineEdit(this)),
      m_pBrackets(new QCheckBox(tr("In brackets"), this))
{
    setWindowTitle(tr("Metronome Mark"));
    setObjectName(QStringLiteral("CDlgMetronome"));
    m_pLabel->setObjectName(QStringLiteral("lineEdit_Label"));
    m_pTempo->setObjectName(QStringLiteral("spinBox_Tempo"));
    m_pTempo->setRange(20, 350);
    for (const QString& name : {tr("Whole"), tr("Half"), tr("Quarter"), tr("Eighth"), tr("Sixteenth"),
                                tr("Dotted half"), tr("Dotted quarter"), tr("Dotted eighth"), tr("Dotted sixteenth")})
        m_pNote->addItem(name);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Label:"), m_pLabel);
    form->addRow(QString(), m_pLabelShown);
    form->addRow(tr("Note:"), m_pNote);
    form->addRow(tr("Shown value:"), m_pValue);
    form->addRow(QString(), m_pBrackets);
    form->addRow(tr("Playback tempo (quarters a minute):"), m_pTempo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgMetronome::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgMetronome::reject);
    // While the shown value is the tempo in the chosen note, it follows the tempo field.
    auto shownValue = [this](int tempo) {
        return QString::number(tempo * 8 / CScTempoMsg::NoteUnitLength(m_pNote->currentIndex()));
    };
    connect(m_pTempo, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, shownValue](int tempo) {
        if (m_pValue->text().trimmed() == shownValue(m_nShownTempo))
            m_pValue->setText(shownValue(tempo));
        m_nShownTempo = tempo;
    });
    // A typed label shows: nobody types a tempo word to hide it.
    connect(m_pLabel, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            m_pLabelShown->setChecked(true);
    });
}

void CDlgMetronome::SetTempoMsg(CScTempoMsg* working)
{
    m_pWorking = working;
    if (!working)
        return;
    // Filling the controls is no typing: the mark's own label flag stands.
    const QSignalBlocker quiet(m_pLabel);
    m_pLabel->setText(working->GetLabel());
    m_pLabelShown->setChecked(working->IsLabelVisible());
    {
        const QSignalBlocker still(m_pTempo);
        m_pTempo->setValue(working->GetPlayValue());
    }
    m_nShownTempo = working->GetPlayValue();
    m_pNote->setCurrentIndex(std::clamp<int>(working->GetPlayNoteType(), 0, 8));
    m_pValue->setText(working->GetTempoValueString());
    m_pBrackets->setChecked(working->IsBraceVisible());
}

void CDlgMetronome::accept()
{
    if (m_pWorking) {
        m_pWorking->SetLabel(CMString(m_pLabel->text().trimmed()));
        m_pWorking->SetLabelVisible(m_pLabelShown->isChecked() && !m_pLabel->text().trimmed().isEmpty());
        m_pWorking->SetPlayValue(static_cast<short>(m_pTempo->value()));
        m_pWorking->SetPlayNoteType(static_cast<short>(m_pNote->currentIndex()));
        // An emptied value shows the tempo in the chosen note.
        QString value = m_pValue->text().trimmed();
        if (value.isEmpty())
            value = QString::number(m_pTempo->value() * 8 / CScTempoMsg::NoteUnitLength(m_pNote->currentIndex()));
        m_pWorking->SetTempoValueString(CMString(value));
        m_pWorking->SetBraceVisible(m_pBrackets->isChecked());
        m_pWorking->SetSymbolVisible(true);
        m_pWorking->SetSymbolViewMode(true);
    }
    QDialog::accept();
}
