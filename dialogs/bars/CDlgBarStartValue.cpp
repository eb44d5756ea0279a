/*
 * Turns two typed numbers, a bar and the number it should show, into a single offset, their
 * difference, and writes it to the bar-number object of that bar's column and of the columns after
 * it. The constructor puts the current bar's number in both fields, so pressing OK at once gives
 * an offset of 0. OnCmd_OkClicked reads the fields back, refuses a bar past the end before an undo
 * step is opened, and refreshes the numbers and the view once the step is closed.
 */
#include "dialogs/bars/CDlgBarStartValue.h"

#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {
// The undo name of the bar-number settings (entry of the action-name table).
constexpr int kNameBarNumbers = 91;
} // namespace

CDlgBarStartValue::CDlgBarStartValue(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgBarStartValue"));
    setWindowTitle(tr("Set Bar Number Start Value"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    lineEdit_FromBar = new QLineEdit(this);
    lineEdit_FromBar->setObjectName(QStringLiteral("lineEdit_FromBar"));
    lineEdit_FromBar->setMaximumWidth(60);
    lineEdit_ToBar = new QLineEdit(this);
    lineEdit_ToBar->setObjectName(QStringLiteral("lineEdit_ToBar"));
    lineEdit_ToBar->setMaximumWidth(60);
    auto* validator = new QIntValidator(1, 9999, this);
    lineEdit_FromBar->setValidator(validator);
    lineEdit_ToBar->setValidator(validator);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgBarStartValue::OnCmd_OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgBarStartValue::reject);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Show as from"), this), 0, 1);
    grid->addWidget(lineEdit_FromBar, 0, 2);
    grid->addWidget(new QLabel(tr("to"), this), 0, 3);
    grid->addWidget(lineEdit_ToBar, 0, 4);
    grid->addWidget(new QLabel(tr("bar"), this), 0, 5);
    grid->setColumnStretch(6, 1);
    grid->addWidget(buttons, 2, 1, 1, 6);
    if (!m_pScore)
        return;
    // Without a current bar both fields stay empty, and OnCmd_OkClicked then reads them as 0.
    if (CScBar* bar = m_pScore->GetCurrentBar(false)) {
        const QString position = QString::number(bar->GetBarNo() + 1);
        lineEdit_FromBar->setText(position);
        lineEdit_ToBar->setText(position);
    }
    // The form's size with a little room below the buttons; the window cannot be resized.
    adjustSize();
    // adjustSize must come first, since width() and height() are read here to fix the size.
    setFixedSize(width(), height() + 16);
}

void CDlgBarStartValue::OnCmd_OkClicked()
{
    // A missing score, view or part list ends the method with the dialog still open.
    CScScoreHeadView* view = m_pScore ? m_pScore->GetHeadView() : nullptr;
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!view || !parts)
        return;
    // The offsets live in the bar-number objects: with none shown there is nothing to renumber.
    if (!view->IsViewFlag0()) {
        QDialog::accept();
        return;
    }
    int from = lineEdit_FromBar->text().toInt();
    int to = lineEdit_ToBar->text().toInt();
    // Numbers count the bars after a pickup, which is column 0.
    if (m_pScore->IsFirstBarPickup()) {
        // Both numbers move by one, so their difference stays as typed while the walk starts one
        // column later: bar 5 becomes 6 and begins at index 5.
        ++from;
        ++to;
    }
    const int bars = m_pScore->GetBarCount();
    if (from > bars) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"),
                        tr("Bar range is from 1 to ") + QString::number(bars), QMessageBox::Ok, this);
        box.exec();
        lineEdit_FromBar->setText(QString::number(bars));
        return;
    }
    // Bar 5 shown as 12 gives 7; a bar shown with a smaller number gives a negative offset.
    const auto offset = static_cast<short>(to - from);
    CMString name = LoadTableString(4, kNameBarNumbers);
    m_pScore->GetActionManager()->StartAction(name, true);
    // An empty field can leave from at 0; the max keeps the first index at 0 instead of -1.
    for (int i = std::max(from - 1, 0); i < bars; ++i) {
        CScGuideBar* column = parts->GetGuideBarAt(i);
        // Columns that are missing or hold no bar number are passed over.
        if (auto* number =
                column ? qobject_cast<CScBarNumberMsg*>(column->FindSubObject(ScKind::kBarNumber)) : nullptr)
            number->SetOffsetNumber(offset);
    }
    m_pScore->GetActionManager()->EndAction();
    m_pScore->UpdateBarNumberMsgs();
    m_pScore->Invalidate();
    QDialog::accept();
}
