#include "dialogs/bars/CDlgInsertBars.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {
// The undo name of a bar insertion (entry of the action-name table), as the frame's insert names it.
constexpr int kNameInsertBars = 89;
} // namespace

CDlgInsertBars::CDlgInsertBars(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgInsertBars"));
    setWindowTitle(tr("Insert Bars"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    spinBox_Count = new QSpinBox(this);
    spinBox_Count->setObjectName(QStringLiteral("spinBox_Count"));
    spinBox_Count->setRange(1, 999);
    comboBox_Place = new QComboBox(this);
    comboBox_Place->setObjectName(QStringLiteral("comboBox_Place"));
    comboBox_Place->addItems({tr("Before the current bar"), tr("After the current bar"),
                              tr("At the beginning"), tr("At the end")});
    comboBox_Place->setCurrentIndex(kAfterCaretBar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgInsertBars::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgInsertBars::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Number of bars:"), spinBox_Count);
    layout->addRow(tr("Insert:"), comboBox_Place);
    layout->addRow(buttons);
}

void CDlgInsertBars::accept()
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!parts) {
        QDialog::accept();
        return;
    }
    CScBar* caret = m_pScore->GetCurrentBar(false);
    const int index =
        m_pScore->GetInsertBarIndex(parts, comboBox_Place->currentIndex(), caret ? caret->GetBarNo() : 0);
    if (index >= 0) {
        CMString name = LoadTableString(4, kNameInsertBars);
        const bool opened = CScActionProcess::StartProcess(MakeActionCode("ABar"), m_pScore, &name, true);
        // The record goes with the step, so that the part scores insert the bars too.
        qint32 insert[3] = {1, index, spinBox_Count->value()};
        m_pScore->CompleteAction(MakeActionCode("ABar"), insert);
        m_pScore->UpdateBarNumberMsgs();
        if (opened)
            CScActionProcess::EndProcess(true, m_pScore, insert, true);
    }
    QDialog::accept();
}
