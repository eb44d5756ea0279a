#include "dialogs/symbols/CDlgOcrTimeSign.h"

#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <QFormLayout>
#include <QSpinBox>

CDlgOcrTimeSign::CDlgOcrTimeSign(QWidget* parent, CScScore* score, CScBar* bar)
    : CDlgChangeTime(parent, score, bar)
{
    setObjectName(QStringLiteral("CDlgOcrTimeSign"));
    setWindowTitle(tr("Recognised Time Signature"));
    if (auto* form = qobject_cast<QFormLayout*>(layout()))
        form->removeRow(spinBox_Bars);
    spinBox_Bars = nullptr;
}

int CDlgOcrTimeSign::BarCount() const
{
    return m_pScore && m_pBar ? std::max(1, m_pScore->GetBarCount() - m_pBar->GetBarNo()) : 1;
}
