/*
 * Asks for a number of pages, the side of the current page and whether they are blank, then
 * inserts them as one undo step. Init has to run before the dialog is of use: it stores the score
 * and limits the count to the pages left below kMaxPages. OnCmd_InsertClicked works out that room
 * again, packs the choices into one ScPageInsertRecord and sends it through CScActionProcess and
 * CompleteAction.
 */
#include "dialogs/bars/CDlgInsertPage.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/BarEditRecords.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// The undo names of the two kinds of insertion (entries of the action-name table).
constexpr int kNameInsertBlankPages = 231;
constexpr int kNameInsertPagesWithBars = 232;
} // namespace

CDlgInsertPage::CDlgInsertPage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgInsertPage"));
    setWindowTitle(tr("Insert Page"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* grid = new QGridLayout(this);
    spinBox_Pages = new QSpinBox(this);
    spinBox_Pages->setObjectName(QStringLiteral("spinBox_Pages"));
    // The full range holds only until Init narrows it to the room left in the score.
    spinBox_Pages->setRange(1, kMaxPages);
    spinBox_Pages->setValue(1);
    label_2 = new QLabel(QStringLiteral("( 1 ~ %1)").arg(kMaxPages), this);
    grid->addWidget(new QLabel(tr("Pages:"), this), 0, 0);
    grid->addWidget(spinBox_Pages, 0, 2);
    grid->addWidget(label_2, 0, 3);
    checkBox_Blank = new QCheckBox(tr("Insert blank page"), this);
    checkBox_Blank->setObjectName(QStringLiteral("checkBox_Blank"));
    grid->addWidget(checkBox_Blank, 1, 1, 1, 3);
    auto* position = new QGroupBox(tr("Position"), this);
    auto* positionLayout = new QHBoxLayout(position);
    radioButton_Before = new QRadioButton(tr("Before current page"), position);
    radioButton_Before->setObjectName(QStringLiteral("radioButton_Before"));
    radioButton_After = new QRadioButton(tr("After current page"), position);
    radioButton_After->setObjectName(QStringLiteral("radioButton_After"));
    positionLayout->addWidget(radioButton_Before);
    positionLayout->addWidget(radioButton_After);
    // Both buttons share the group box as parent, which makes them exclusive. One is checked from
    // here on, so reading radioButton_After alone settles the side later.
    radioButton_After->setChecked(true);
    grid->addWidget(position, 2, 0, 1, 4);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Insert"));
    grid->addWidget(buttonBox, 3, 0, 1, 4);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgInsertPage::OnCmd_InsertClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(347, 211)));
}

void CDlgInsertPage::Init(CScScore* score)
{
    if (!score)
        return;
    m_pScore = score;
    CScPage* page = score->GetCurrentPage(false);
    // Only ever sets the check mark; a page with systems leaves the box as it is.
    if (page && page->GetSystemCount() == 0)
        checkBox_Blank->setChecked(true);
    // Example: 948 pages leave 2, so the label reads "( 1 ~ 2 )" and the box stops at 2. At 950
    // the label shows 0 as its upper end, while the box keeps a maximum of 1 but is disabled.
    const int maximum = kMaxPages - score->GetPageCount();
    label_2->setText(QStringLiteral("( 1 ~ %1 )").arg(std::max(maximum, 0)));
    // A score at the limit takes no page: the count stays at its minimum and Insert cannot be pressed.
    spinBox_Pages->setMaximum(std::max(maximum, 1));
    const bool room = maximum >= 1;
    spinBox_Pages->setEnabled(room);
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(room);
}

void CDlgInsertPage::OnCmd_InsertClicked()
{
    if (!m_pScore) {
        accept();
        return;
    }
    CScPage* page = m_pScore->GetCurrentPage(false);
    // Counted afresh, as the room Init saw may no longer be right when Insert is pressed.
    const int room = kMaxPages - m_pScore->GetPageCount();
    // Without a page to insert beside, or at the limit, nothing happens and nothing counts as changed.
    if (!page || room < 1) {
        reject();
        return;
    }
    ScPageInsertRecord record;
    // The page's own number puts the new pages before it, one more puts them after: page number 3
    // gives index 3 or 4.
    record.nIndex = page->GetPageNo() + (radioButton_After->isChecked() ? 1 : 0);
    // Both values are at least 1 here, so the count is too; 10 pages asked for with room for 4
    // become 4.
    record.nCount = std::min(spinBox_Pages->value(), room);
    // The pointer doubles as the blank flag: the current page for blank pages, null for pages with
    // bars. The undo name below is chosen by the same test.
    record.pModel = checkBox_Blank->isChecked() ? page : nullptr;
    CMString name = LoadTableString(4, record.pModel ? kNameInsertBlankPages : kNameInsertPagesWithBars);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("PagI"), m_pScore, &name, true);
    m_pScore->CompleteAction(MakeActionCode("PagI"), &record);
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, &record, true);
    m_pScore->Invalidate();
    accept();
}
