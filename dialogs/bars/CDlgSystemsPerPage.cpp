/*
 * Asks for a number of systems and a range of pages, then refits the score page by page. The range
 * is worked out from the page that holds the caret. OK checks the input first and then walks
 * forward from the first page of the range, moving systems between pages inside one undo process.
 * The walk can run past the range, because systems moved off one page change what the following
 * pages hold.
 */
#include "dialogs/bars/CDlgSystemsPerPage.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The undo name of a change of the systems per page (entry of the action-name table).
constexpr int kNameSystemsPerPage = 161;
} // namespace

// Builds the dialog with the current page as the preset range. The radio buttons share the group
// box as parent, which is what makes them exclude one another.
CDlgSystemsPerPage::CDlgSystemsPerPage(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgSystemsPerPage"));
    setWindowTitle(tr("Number of Systems per Page"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    spinBox_NumberOfSystems = new QSpinBox(this);
    spinBox_NumberOfSystems->setObjectName(QStringLiteral("spinBox_NumberOfSystems"));
    // The box allows 0, which is also its starting value; OnOk() turns it down, so a number has to
    // be entered first.
    spinBox_NumberOfSystems->setRange(0, 50);
    auto* group = new QGroupBox(tr("Range"), this);
    radioButton_ChangeOnlyCurrentPage = new QRadioButton(tr("Change only current page"), group);
    radioButton_ChangeOnlyCurrentPage->setObjectName(QStringLiteral("radioButton_ChangeOnlyCurrentPage"));
    radioButton_ChangeOnlyCurrentPage->setChecked(true);
    radioButton_ChangeAllPages = new QRadioButton(tr("Change all pages"), group);
    radioButton_ChangeAllPages->setObjectName(QStringLiteral("radioButton_ChangeAllPages"));
    radioButton_FromCurrentToLast = new QRadioButton(tr("Change from current page to last page"), group);
    radioButton_FromCurrentToLast->setObjectName(QStringLiteral("radioButton_FromCurrentToLast"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(radioButton_ChangeOnlyCurrentPage);
    groupLayout->addWidget(radioButton_ChangeAllPages);
    groupLayout->addWidget(radioButton_FromCurrentToLast);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSystemsPerPage::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgSystemsPerPage::OnCancel);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Number of systems"), this));
    top->addStretch();
    top->addWidget(spinBox_NumberOfSystems);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The three choices fit as they stand; the user cannot resize the dialog.
    setFixedSize(440, 225);
}

// Climbs from the caret's bar to its system and on to the page. A missing score, caret bar or
// system gives null.
CScPage* CDlgSystemsPerPage::GetCurrentPage() const
{
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    CScSystem* system = bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
    return system ? system->GetPage() : nullptr;
}

// Gives zero-based page indexes, both ends included. With the caret on index 2 of 5 pages, the
// choices give 2 to 2, 2 to 4, or 0 to 4. Without a current page both outputs are left untouched,
// so the caller must preset them.
void CDlgSystemsPerPage::GetPageRange(int* first, int* last) const
{
    CScPage* currentPage = GetCurrentPage();
    if (!currentPage)
        return;
    const int current = currentPage->GetIndexInSuper();
    const int pages = m_pScore->GetPageCount();
    if (radioButton_ChangeOnlyCurrentPage->isChecked()) {
        *first = current;
        *last = current;
    } else if (radioButton_FromCurrentToLast->isChecked()) {
        *first = current;
        *last = pages - 1;
    } else if (radioButton_ChangeAllPages->isChecked()) {
        *first = 0;
        *last = pages - 1;
    }
}

void CDlgSystemsPerPage::OnOk()
{
    // Without a page to start from, OK does nothing and the dialog stays open.
    if (!GetCurrentPage())
        return;
    const int count = spinBox_NumberOfSystems->value();
    // The -1 presets survive if GetPageRange() sets nothing, and the check below then refuses
    // them.
    int first = -1;
    int last = -1;
    GetPageRange(&first, &last);
    // Refused before the undo process starts, so a wrong number leaves no undo step and the dialog
    // stays open for another try.
    if (count < 1 || first < 0 || last < 0) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cantivo"),
                        tr("Enter the correct number of systems"), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    const bool onlyCurrent = radioButton_ChangeOnlyCurrentPage->isChecked();
    // Taken before the walk, so that an index at or above it marks a page added during the walk.
    const int pagesBefore = m_pScore->GetPageCount();

    CMString name = LoadTableString(4, kNameSystemsPerPage);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("CSiP"), m_pScore, &name, true);
    // With the current page only, each later page takes back the count it held before the page above it
    // was fitted, so that the surplus or the gap ripples down; a page made by the walk takes what fits.
    int wanted = count;
    // Example for the current page only, with pages holding 6, 5 and 5 systems and 4 wanted on the
    // first: the second page is then fitted to 5 and the third to 5, and a fourth page added for
    // the surplus gets -1.
    int held = -1;
    // A guarded pointer, because DeleteEmptyPages() in the loop may destroy the page being
    // handled.
    QPointer<CScPage> page = m_pScore->GetPage(first);
    while (page) {
        const int index = page->GetIndexInSuper();
        // The end of the range was fixed before the walk, so pages added later lie outside it.
        // When changing all pages they still get the entered count, as wanted is replaced only in
        // the current-page mode.
        const bool inRange = index >= first && index <= last;
        if (!inRange && onlyCurrent)
            wanted = held;
        // Must be read before FitSystems() runs on this page, since that can change how many
        // systems the next page holds.
        if (CScPage* next = page->GetNextPage())
            held = next->GetSystemCount();
        if (index >= pagesBefore) {
            page->SetSystemsAboveSpace(nullptr, -1, true);
            if (onlyCurrent)
                wanted = -1;
        }
        const int addable = page->GetAddableSystemCount();
        // With 3 systems on the page, room for 2 more and 8 wanted, 5 is less than 8 and the
        // message names 2. The page number shown counts from 1.
        if (inRange && wanted != -1 && page->GetSystemCount() + addable < wanted) {
            // The page is filled as far as systems fit; the user learns why it holds fewer.
            const QString text = tr(" For page number %1 will added only %2 normal-sized systems. <br>"
                                    " If you want to add more systems, use: \"Shift +}\". <br>"
                                    " That allows to compressed all systems on a page.")
                                     .arg(index + 1)
                                     .arg(addable);
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cantivo"), text, QMessageBox::Ok, this);
            box.exec();
        }
        CScPage* moved = FitSystems(page, nullptr, 0, -1, 0, wanted);
        if (inRange) {
            page->SetSystemsAboveSpace(nullptr, -1, true);
            page->ArrangeSystemsVertically();
            page->JustifySystems(false);
        }
        // May remove the page just handled, hence the null check before the walk goes on.
        m_pScore->DeleteEmptyPages();
        if (!page)
            break;
        // A page that already held its count moves nothing on, yet the pages of the range after it still
        // take the count; past the range only a change that moved systems ripples on.
        if (!moved && (onlyCurrent || index >= last))
            break;
        // Asked for after the empty pages are gone, so the walk continues on a page that still
        // exists.
        page = page->GetNextPage();
    }
    m_pScore->UpdateBarNumberMsgs();
    m_pScore->Invalidate();
    if (opened)
        CScActionProcess::EndProcess(true, m_pScore, nullptr, false);
    QDialog::accept();
}

// Nothing is written to the score before OK, so there is nothing to restore here.
void CDlgSystemsPerPage::OnCancel()
{
    reject();
}
