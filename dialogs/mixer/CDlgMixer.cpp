#include "dialogs/mixer/CDlgMixer.h"

#include "dialogs/common/PlayStopKey.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The rows of a strip's column.
enum MixerRow { kNameRow, kVolumeRow, kPanRow, kProgramRow, kTransposeRow };

} // namespace

CDlgMixer::CDlgMixer(CScScore* pScore, QWidget* pParent) : QDialog(pParent), m_pScore(pScore)
{
    setObjectName(QStringLiteral("CDlgMixer"));
    setWindowTitle(tr("Mixer"));
    setModal(false);
    auto* pLayout = new QVBoxLayout(this);
    m_pEmptyLabel = new QLabel(tr("No score"), this);
    pLayout->addWidget(m_pEmptyLabel);
    m_pGrid = new QGridLayout;
    const char* const apszRows[] = {QT_TR_NOOP("Track"), QT_TR_NOOP("Volume"), QT_TR_NOOP("Pan"),
                                    QT_TR_NOOP("Program"), QT_TR_NOOP("Transpose")};
    for (int nRow = kNameRow; nRow <= kTransposeRow; ++nRow)
        m_pGrid->addWidget(new QLabel(tr(apszRows[nRow]), this), nRow, 0);
    pLayout->addLayout(m_pGrid);
    AddPlayStopKey(this);
    Refill();
}

void CDlgMixer::ClearStrips()
{
    for (const Strip& strip : qAsConst(m_strips)) {
        delete strip.pName;
        delete strip.pVolume;
        delete strip.pPan;
        delete strip.pProgram;
        delete strip.pTranspose;
    }
    m_strips.clear();
}

void CDlgMixer::Refill()
{
    ClearStrips();
    const int nStaves = m_pScore ? m_pScore->GetStaffCount() : 0;
    m_pEmptyLabel->setVisible(nStaves == 0);
    for (int nStaff = 0; nStaff < nStaves; ++nStaff) {
        CScStaff* pStaff = m_pScore->GetStaffAt(nStaff);
        if (!pStaff)
            continue;
        auto* pPart = qobject_cast<CScPart*>(pStaff->GetSuperObjectOfKind(ScKind::kPart));
        Strip strip;
        strip.pName = new QLabel(pPart ? QString(pPart->GetPartName()) : tr("Staff %1").arg(nStaff + 1), this);
        strip.pVolume = new QSlider(Qt::Vertical, this);
        strip.pVolume->setRange(0, 127);
        strip.pVolume->setValue(qBound(0, pStaff->GetVolume(), 127));
        strip.pPan = new QSlider(Qt::Horizontal, this);
        strip.pPan->setRange(0, 127);
        strip.pPan->setValue(qBound(0, pStaff->GetPlayPan(), 127));
        strip.pProgram = new QSpinBox(this);
        strip.pProgram->setRange(0, 127);
        strip.pTranspose = new QSpinBox(this);
        strip.pTranspose->setRange(-24, 24);
        if (pPart)
            strip.pTranspose->setValue(pPart->GetNoteTransposeEffect().GetTranspose());
        const int nColumn = m_strips.size() + 1;
        m_pGrid->addWidget(strip.pName, kNameRow, nColumn);
        m_pGrid->addWidget(strip.pVolume, kVolumeRow, nColumn, Qt::AlignHCenter);
        m_pGrid->addWidget(strip.pPan, kPanRow, nColumn);
        m_pGrid->addWidget(strip.pProgram, kProgramRow, nColumn);
        m_pGrid->addWidget(strip.pTranspose, kTransposeRow, nColumn);
        // Connected after the values are set, so that building the strips reports nothing.
        connect(strip.pVolume, &QSlider::valueChanged, this,
                [this, nStaff](int nValue) { emit mixerVolumeChanged(nStaff, nValue); });
        connect(strip.pPan, &QSlider::valueChanged, this,
                [this, nStaff](int nValue) { emit mixerPanChanged(nStaff, nValue); });
        connect(strip.pProgram, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, nStaff](int nValue) { emit mixerInstrumentChanged(nStaff, nValue); });
        connect(strip.pTranspose, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, nStaff](int nValue) { emit mixerTransposeChanged(nStaff, nValue); });
        m_strips.append(strip);
    }
}

void CDlgMixer::onScoreChanged(CScScore* pScore)
{
    m_pScore = pScore;
    Refill();
}

QString CDlgMixer::GetStripName(int nStrip) const
{
    return nStrip >= 0 && nStrip < m_strips.size() ? m_strips[nStrip].pName->text() : QString();
}

QSlider* CDlgMixer::GetVolumeSlider(int nStrip) const
{
    return nStrip >= 0 && nStrip < m_strips.size() ? m_strips[nStrip].pVolume : nullptr;
}

QSlider* CDlgMixer::GetPanSlider(int nStrip) const
{
    return nStrip >= 0 && nStrip < m_strips.size() ? m_strips[nStrip].pPan : nullptr;
}

QSpinBox* CDlgMixer::GetProgramBox(int nStrip) const
{
    return nStrip >= 0 && nStrip < m_strips.size() ? m_strips[nStrip].pProgram : nullptr;
}

QSpinBox* CDlgMixer::GetTransposeBox(int nStrip) const
{
    return nStrip >= 0 && nStrip < m_strips.size() ? m_strips[nStrip].pTranspose : nullptr;
}
