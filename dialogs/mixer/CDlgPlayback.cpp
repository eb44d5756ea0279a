#include "dialogs/mixer/CDlgPlayback.h"

#include "dialogs/common/PlayStopKey.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

CDlgPlayback::CDlgPlayback(const QStringList& feels, QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("CDlgPlayback"));
    setWindowTitle(tr("Playback"));
    setModal(false);
    auto* pLayout = new QFormLayout(this);
    m_pBarLabel = new QLabel(this);
    m_pBarLabel->setObjectName(QStringLiteral("label_Bar"));
    m_pTempoLabel = new QLabel(this);
    m_pTempoLabel->setObjectName(QStringLiteral("label_Tempo"));
    m_pFeelBox = new QComboBox(this);
    m_pFeelBox->setObjectName(QStringLiteral("comboBox_Feel"));
    m_pFeelBox->addItems(feels);
    pLayout->addRow(tr("Bar:"), m_pBarLabel);
    pLayout->addRow(tr("Tempo:"), m_pTempoLabel);
    pLayout->addRow(tr("Feel:"), m_pFeelBox);
    // Only a pick of the user is reported; the window setting the box blocks the signal.
    connect(m_pFeelBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgPlayback::feelChosen);
    AddPlayStopKey(this);
    SetScore(nullptr);
}

void CDlgPlayback::SetScore(CScScore* pScore)
{
    m_pScore = pScore;
    CScBar* pCaret = pScore ? pScore->GetSettedCaretBar() : nullptr;
    m_pBarLabel->setText(pCaret ? QString::number(pCaret->GetIndexInSuper() + 1) : QStringLiteral("-"));
    if (!pScore)
        m_pTempoLabel->setText(QStringLiteral("-"));
}

void CDlgPlayback::SetFeelIndex(int nIndex)
{
    const QSignalBlocker blocker(m_pFeelBox);
    m_pFeelBox->setCurrentIndex(nIndex);
}

int CDlgPlayback::GetFeelIndex() const
{
    return m_pFeelBox->currentIndex();
}

QString CDlgPlayback::GetBarText() const
{
    return m_pBarLabel->text();
}

QString CDlgPlayback::GetTempoText() const
{
    return m_pTempoLabel->text();
}

void CDlgPlayback::OnCmd_SetBarNumber(int nBar)
{
    m_pBarLabel->setText(QString::number(nBar));
}

void CDlgPlayback::OnCmd_ChangeFirstTempo(int nTempo)
{
    m_pTempoLabel->setText(QString::number(nTempo));
}
