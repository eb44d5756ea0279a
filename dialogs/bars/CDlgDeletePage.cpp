#include "dialogs/bars/CDlgDeletePage.h"

#include "editor/CScoreView.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The undo name of a page deletion (entry of the action-name table).
constexpr int kNameDeletePages = 233;
} // namespace

CDlgDeletePage::CDlgDeletePage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgDeletePage"));
    setWindowTitle(tr("Delete Page"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(329, 227);
    auto* top = new QGridLayout(this);
    auto* grid = new QGridLayout;
    spinBox_Pages = new QSpinBox(this);
    spinBox_Pages->setRange(1, 1);
    radioButton_FromCurrent = new QRadioButton(tr("From current page"), this);
    radioButton_FromCurrent->setChecked(true);
    radioButton_FromFirst = new QRadioButton(tr("From first page"), this);
    radioButton_FromCurrToLast = new QRadioButton(tr("From current page\nto the last page"), this);
    grid->addWidget(new QLabel(tr("Pages:"), this), 0, 0);
    grid->addWidget(spinBox_Pages, 0, 1);
    grid->addWidget(new QLabel(tr("Position: "), this), 1, 0);
    grid->addWidget(radioButton_FromCurrent, 1, 1);
    auto* more = new QVBoxLayout;
    more->addWidget(radioButton_FromFirst);
    more->addWidget(radioButton_FromCurrToLast);
    grid->addLayout(more, 2, 1);
    top->setColumnStretch(0, 1);
    top->setColumnStretch(3, 1);
    top->addLayout(grid, 0, 1, 1, 2);
    pushButton_Ok = new QPushButton(tr("Delete"), this);
    pushButton_Cancel = new QPushButton(tr("Cancel"), this);
    top->addWidget(pushButton_Ok, 1, 1);
    top->addWidget(pushButton_Cancel, 1, 2);
    connect(pushButton_Ok, &QPushButton::clicked, this, &CDlgDeletePage::OnCmd_OkClicked);
    connect(pushButton_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(radioButton_FromCurrent, &QRadioButton::clicked, this, &CDlgDeletePage::OnCmd_FromCurrentClicked);
    connect(radioButton_FromCurrToLast, &QRadioButton::clicked, this,
            &CDlgDeletePage::OnCmd_FromCurrtToLastClicked);
    connect(radioButton_FromFirst, &QRadioButton::clicked, this, &CDlgDeletePage::OnCmd_FromFirst);
}

void CDlgDeletePage::SetScore(CScScore* score)
{
    if (!score)
        return;
    m_pScore = score;
    if (CScPage* page = score->GetCurrentPage(false))
        m_nCurrentPage = page->GetPageNo();
    spinBox_Pages->setMinimum(1);
    spinBox_Pages->setMaximum(FromCurrentMaximum());
    spinBox_Pages->setValue(1);
    radioButton_FromCurrToLast->setEnabled(m_nCurrentPage != 0 && m_nCurrentPage != -1);
}

// From a later page every page up to the last may go, from the first page all but one.
int CDlgDeletePage::FromCurrentMaximum() const
{
    if (!m_pScore)
        return 1;
    const int index = std::max(m_nCurrentPage, 1);
    return std::max(m_pScore->GetPageCount() - index, 1);
}

void CDlgDeletePage::OnCmd_FromCurrentClicked()
{
    spinBox_Pages->setEnabled(true);
    spinBox_Pages->setMaximum(FromCurrentMaximum());
}

void CDlgDeletePage::OnCmd_FromCurrtToLastClicked()
{
    spinBox_Pages->setEnabled(false);
}

void CDlgDeletePage::OnCmd_FromFirst()
{
    spinBox_Pages->setEnabled(true);
    spinBox_Pages->setMaximum(std::max(m_pScore ? m_pScore->GetPageCount() - 1 : 1, 1));
}

void CDlgDeletePage::OnCmd_OkClicked()
{
    if (m_pScore) {
        const int count = spinBox_Pages->value();
        const int current = std::max(m_nCurrentPage, 0);
        if (radioButton_FromFirst->isChecked())
            DeletePages(0, count);
        else if (radioButton_FromCurrToLast->isChecked())
            DeletePages(current, m_pScore->GetPageCount() - current);
        else
            DeletePages(current, count);
    }
    accept();
}

// The caret goes back onto the page the user was on, or the page that took its place: the view is laid out
// first, so that the page's place is where it is now drawn.
void CDlgDeletePage::ResetCaret(int pageIndex)
{
    CScoreView* view = CScoreView::GetWorkingScoreView();
    if (view && view->GetScore() != m_pScore)
        view = nullptr;
    if (view)
        view->RefreshScoreViews(false);
    const int count = m_pScore->GetPageCount();
    if (count <= 0)
        return;
    CScPage* page = m_pScore->GetPage(std::clamp(pageIndex, 0, count - 1));
    const CMPoint origin = page->GetAbsolutePos();
    QPoint at(origin.x() + 300, origin.y());
    m_pScore->SetCaretAtPoint(&at);
    // Above the first system no bar lies under the point: the page's first bar then takes the caret.
    if (!m_pScore->GetCurrentBar(true) && page->GetSystemCount() > 0) {
        if (CScStaff* staff = m_pScore->GetStaffAt(0)) {
            if (CScBar* bar = staff->GetBarAt(page->GetFirstBarNo()))
                m_pScore->SetCaretBar(bar);
        }
    }
    if (view) {
        view->RefreshScoreViews(false);
        view->ArrangePages();
    }
}

// The pages go with the bars their systems show: pages without their bars would leave bars that no system
// shows and that still play. A score keeps at least one page and one bar.
void CDlgDeletePage::DeletePages(int first, int count)
{
    const int total = m_pScore->GetPageCount();
    count = std::min(count, total - first);
    if (first < 0 || count <= 0)
        return;
    if (count >= total)
        count = total - 1;
    if (count <= 0)
        return;
    QVector<QPointer<CScPage>> pages;
    int firstBar = -1;
    int endBar = -1;
    for (int i = first; i < first + count; ++i) {
        CScPage* page = m_pScore->GetPage(i);
        pages.append(page);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            if (firstBar < 0)
                firstBar = system->GetFirstBarNo();
            endBar = system->GetFirstBarNo() + system->GetBarCount();
        }
    }
    if (firstBar >= 0 && endBar - firstBar >= m_pScore->GetBarCount())
        return;
    CMString name = LoadTableString(4, kNameDeletePages);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("PagD"), m_pScore, &name, true);
    m_pScore->SetCaretBar(nullptr);
    qint32 record[2] = {firstBar, endBar - firstBar};
    // The pages after keep their layout: only the systems of the deleted pages go. The part scores, laid
    // out on their own, repeat the bar deletion with their own fitting.
    if (firstBar >= 0)
        m_pScore->DeleteBars(m_pScore->GetPartList(), firstBar, endBar - firstBar, false, false);
    // What is left of the pages once their bars are gone: blank pages, and pages the bars' systems emptied.
    for (const QPointer<CScPage>& page : pages) {
        if (page && !page->IsDeleted() && page->GetSystemCount() == 0 && m_pScore->GetPageCount() > 1) {
            page->Invalidate();
            page->Delete(true);
        }
    }
    m_pScore->ApplyFlippedMargins();
    m_pScore->SetPagesReset(true);
    m_pScore->Invalidate();
    // The user's page where it survives, else the page that took the place of the first one deleted.
    const int user = std::max(m_nCurrentPage, 0);
    ResetCaret(user < first ? user : user >= first + count ? user - count : first);
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, firstBar >= 0 ? record : nullptr, true);
}
