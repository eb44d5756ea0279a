#include "dialogs/bars/CDlgDeleteBars.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QSpinBox>

namespace {
// The undo name of a bar deletion (entry of the action-name table), as the frame's delete names it.
constexpr int kNameDeleteBars = 216;
} // namespace

CDlgDeleteBars::CDlgDeleteBars(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgDeleteBars"));
    setWindowTitle(tr("Delete Bars"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    const int count = score ? score->GetBarCount() : 1;
    CScBar* caret = score ? score->GetCurrentBar(false) : nullptr;
    const int start = caret ? caret->GetBarNo() + 1 : 1;
    spinBox_From = new QSpinBox(this);
    spinBox_From->setObjectName(QStringLiteral("spinBox_From"));
    spinBox_From->setRange(1, std::max(count, 1));
    spinBox_From->setValue(start);
    spinBox_To = new QSpinBox(this);
    spinBox_To->setObjectName(QStringLiteral("spinBox_To"));
    spinBox_To->setRange(1, std::max(count, 1));
    spinBox_To->setValue(start);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgDeleteBars::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgDeleteBars::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("From bar:"), spinBox_From);
    layout->addRow(tr("To bar:"), spinBox_To);
    layout->addRow(buttons);
}

void CDlgDeleteBars::accept()
{
    if (!m_pScore) {
        QDialog::accept();
        return;
    }
    const int first = std::min(spinBox_From->value(), spinBox_To->value()) - 1;
    const int count = std::abs(spinBox_To->value() - spinBox_From->value()) + 1;
    if (count >= m_pScore->GetBarCount()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Cantivo"),
                        tr("You cannot delete all bars!"), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    CMString name = LoadTableString(4, kNameDeleteBars);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("DBar"), m_pScore, &name, true);
    qint32 record[2] = {first, count};
    m_pScore->CompleteAction(MakeActionCode("DBar"), record);
    m_pScore->UpdateBarNumberMsgs();
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, record, true);
    QDialog::accept();
}
