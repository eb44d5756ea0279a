#include "dialogs/bars/CDlgChangeTime.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

// The meter in force at a bar: its own, else the last one its staff sets before it.
CScTimeSignMsg* MeterAt(CScBar* bar)
{
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    for (int b = bar ? bar->GetBarNo() : -1; staff && b >= 0; --b) {
        CScBar* before = staff->GetBarAt(b);
        if (auto* time = before ? qobject_cast<CScTimeSignMsg*>(before->GetTimeSign()) : nullptr)
            return time;
    }
    return nullptr;
}

} // namespace

CDlgChangeTime::CDlgChangeTime(QWidget* parent, CScScore* score, CScBar* bar)
    : QDialog(parent), m_pScore(score), m_pBar(bar), m_pTimeSign(std::make_unique<CScTimeSignMsg>())
{
    setObjectName(QStringLiteral("CDlgChangeTime"));
    setWindowTitle(tr("Change Time Signature"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    if (CScTimeSignMsg* current = MeterAt(bar))
        m_pTimeSign->CopyFrom(current);
    else {
        m_pTimeSign->SetTimeUp(4);
        m_pTimeSign->SetTimeDn(4);
    }
    spinBox_Up = new QSpinBox(this);
    spinBox_Up->setObjectName(QStringLiteral("spinBox_Up"));
    spinBox_Up->setRange(1, 32);
    spinBox_Up->setValue(m_pTimeSign->GetTimeUp());
    comboBox_Down = new QComboBox(this);
    comboBox_Down->setObjectName(QStringLiteral("comboBox_Down"));
    for (int nDown : {1, 2, 4, 8, 16, 32})
        comboBox_Down->addItem(QString::number(nDown), nDown);
    comboBox_Down->setCurrentIndex(std::max(0, comboBox_Down->findData(int(m_pTimeSign->GetTimeDn()))));
    const int remaining = score && bar ? std::max(1, score->GetBarCount() - bar->GetBarNo()) : 1;
    spinBox_Bars = new QSpinBox(this);
    spinBox_Bars->setObjectName(QStringLiteral("spinBox_Bars"));
    spinBox_Bars->setRange(1, remaining);
    spinBox_Bars->setValue(remaining);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgChangeTime::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Beats:"), spinBox_Up);
    layout->addRow(tr("Beat unit:"), comboBox_Down);
    layout->addRow(tr("Bars:"), spinBox_Bars);
    layout->addRow(buttons);
}

CDlgChangeTime::~CDlgChangeTime() = default;

int CDlgChangeTime::BarCount() const
{
    return spinBox_Bars->value();
}

void CDlgChangeTime::accept()
{
    if (m_pScore && m_pBar) {
        m_pTimeSign->SetTimeUp(static_cast<unsigned char>(spinBox_Up->value()));
        m_pTimeSign->SetTimeDn(static_cast<unsigned char>(comboBox_Down->currentData().toInt()));
        ScTimeSignRecord record;
        record.pBar = m_pBar;
        record.pTimeSign = m_pTimeSign.get();
        record.nStartBar = static_cast<short>(m_pBar->GetBarNo());
        record.nBarCount = static_cast<short>(BarCount());
        record.bWholeScore = true;
        CMString name(tr("Time Signature"));
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("TimS"), m_pScore, &name, true);
        m_pScore->CompleteAction(MakeActionCode("TimS"), &record);
        if (opened)
            CScActionProcess::EndProcess(true, m_pScore, &record, true);
    }
    QDialog::accept();
}
