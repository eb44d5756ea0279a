/*
 * Lets the user tick which staves of the current system are shown and applies the ticks on OK.
 * SetScore fills the list, and from then on a row is tied to its system staff by index alone, so
 * the order of rows and system staves must stay the same. OnCmd_OK compares each tick with the
 * visible flag and moves the staves below through ShowSystemStaff or HideSystemStaff. The system
 * is not stored: CurrentSystem looks it up from the current bar at each use, so that bar must not
 * change while the dialog is open.
 */
#include "dialogs/bars/CDlgShowHideStaffs.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Moves the system staves of the system from index on by dy.
void ShiftStavesFrom(CScSystem* system, int index, int dy)
{
    // A negative dy moves staves up. Hidden staves move too and keep their distance to their
    // neighbours; an index past the end moves nothing.
    for (int k = index; k < system->GetSystemStaffCount(); ++k) {
        if (CScSystemStaff* systemStaff = system->GetSystemStaffAt(k))
            systemStaff->SetPosY(systemStaff->GetPosY() + dy);
    }
}

// A hidden staff takes no room: the staves below it close up by the room it took (up to the next staff; the
// last one gives up the room from the visible staff above it), and the room is recorded so that showing the
// staff again opens it where it was.
void HideSystemStaff(CScSystem* system, int index)
{
    // Staves at 0, 100 and 220: hiding index 1 gives dy = 220 - 100 = 120, so the last staff moves
    // up to 100 and 120 is recorded. The room has to be measured before anything moves.
    CScSystemStaff* systemStaff = system->GetSystemStaffAt(index);
    int dy = 0;
    // The next staff counts whether it is visible or not.
    if (CScSystemStaff* next = system->GetSystemStaffAt(index + 1)) {
        dy = next->GetPosY() - systemStaff->GetPosY();
    } else if (CScSystemStaff* above = systemStaff->GetPrevVisibleSystemStaff()) {
        // Below the last staff there is nothing to move, so here dy is only recorded.
        dy = systemStaff->GetPosY() - above->GetPosY();
    }
    // A next staff placed higher than this one would give a negative room and push the staves
    // below down; it counts as no room.
    dy = std::max(dy, 0);
    systemStaff->SetVisible(false);
    systemStaff->SetClosedRoom(dy);
    ShiftStavesFrom(system, index + 1, -dy);
}

// The reverse of HideSystemStaff: a recorded 120 moves the staves below down by 120. The record
// then returns to 0, so the same room is not opened twice. As with hiding, the index must belong
// to an existing system staff.
void ShowSystemStaff(CScSystem* system, int index)
{
    CScSystemStaff* systemStaff = system->GetSystemStaffAt(index);
    systemStaff->SetVisible(true);
    ShiftStavesFrom(system, index + 1, std::max(systemStaff->GetClosedRoom(), 0));
    systemStaff->SetClosedRoom(0);
}

} // namespace

CDlgShowHideStaffs::CDlgShowHideStaffs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgShowHideStaffs"));
    setWindowTitle(tr("Show or Hide Staff"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("listWidget"));
    m_pList->setAlternatingRowColors(false);
    m_pSelectAll = new QPushButton(tr("Select All"), this);
    m_pSelectAll->setObjectName(QStringLiteral("pushButtonSelectAll"));
    // Both buttons share one slot, which reads this property from its sender: 1 ticks the rows, 0
    // clears them.
    m_pSelectAll->setProperty("Select", 1);
    m_pRemoveAll = new QPushButton(tr("Remove All"), this);
    m_pRemoveAll->setObjectName(QStringLiteral("pushButtonRemoveAll"));
    m_pRemoveAll->setProperty("Select", 0);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(m_pList, 0, 0, 1, 3);
    grid->addWidget(m_pSelectAll, 1, 0);
    grid->addWidget(m_pRemoveAll, 1, 1);
    grid->addWidget(m_pButtonBox, 1, 2);
    connect(m_pSelectAll, &QPushButton::clicked, this, &CDlgShowHideStaffs::OnCmd_SelectOrRemoveAll);
    connect(m_pRemoveAll, &QPushButton::clicked, this, &CDlgShowHideStaffs::OnCmd_SelectOrRemoveAll);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &CDlgShowHideStaffs::OnCmd_OK);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &CDlgShowHideStaffs::OnCmd_Cancel);
    resize(400, 300);
    setFixedSize(500, 300);
}

CDlgShowHideStaffs::~CDlgShowHideStaffs() = default;

// Climbs from the current bar to the system that encloses it. The result is null without a score,
// a current bar or such a system.
CScSystem* CDlgShowHideStaffs::CurrentSystem() const
{
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    return bar ? qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)) : nullptr;
}

void CDlgShowHideStaffs::SetScore(CScScore* score)
{
    // Rows are appended without clearing the list, so row and system staff indexes match for a
    // first fill.
    m_pScore = score;
    CScSystem* system = CurrentSystem();
    if (!system)
        return;
    int number = 1;
    CMString previous;
    for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
        CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
        const CMString name = staff ? staff->GetDisplayName() : CMString();
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        auto* check = new QCheckBox(row);
        // A missing system staff still gets a row, unticked, so that the rows after it keep their
        // index.
        check->setChecked(systemStaff && systemStaff->IsVisible());
        check->setProperty("Index", i);
        check->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        // The staves of one instrument share its number: only the first of them shows it.
        auto* numberLabel = new QLabel(row);
        // Names Piano, Piano, Violin show "1.", a blank and "2.". Only the row directly above is
        // compared, so a name that returns further down gets a new number. The test on i lets the
        // first row show its number even when its name is empty like the initial previous.
        if (i > 0 && name == previous) {
            numberLabel->setText(QStringLiteral(" "));
        } else {
            numberLabel->setText(QStringLiteral("%1.").arg(number));
            ++number;
        }
        numberLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        previous = name;
        layout->addWidget(check);
        layout->addWidget(numberLabel);
        layout->addWidget(new QLabel(name, row));
        if (i % 2 == 1)
            row->setStyleSheet(QStringLiteral("background-color: rgb(40,40,40);"));
        // The item joins the list through its parent and must be there before it can carry a
        // widget. Having no text of its own, it takes its height from the row, which the list then
        // owns.
        auto* item = new QListWidgetItem(m_pList);
        item->setSizeHint(row->sizeHint());
        m_pList->setItemWidget(item, row);
    }
}

bool CDlgShowHideStaffs::IsRowChecked(int row) const
{
    QWidget* widget = m_pList->itemWidget(m_pList->item(row));
    QCheckBox* check = widget ? widget->findChild<QCheckBox*>() : nullptr;
    return check && check->isChecked();
}

bool CDlgShowHideStaffs::IsAllUnchecked() const
{
    // An empty list also counts as all unchecked.
    for (int row = 0; row < m_pList->count(); ++row) {
        if (IsRowChecked(row))
            return false;
    }
    return true;
}

bool CDlgShowHideStaffs::IsChanged() const
{
    CScSystem* system = CurrentSystem();
    if (!system)
        return false;
    // Runs to the shorter of the two lists. The flag compared is the system staff's, not that of
    // the staff behind it.
    for (int row = 0; row < m_pList->count() && row < system->GetSystemStaffCount(); ++row) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(row);
        if (systemStaff && systemStaff->IsVisible() != IsRowChecked(row))
            return true;
    }
    return false;
}

void CDlgShowHideStaffs::OnCmd_SelectOrRemoveAll()
{
    // Without a sender, as in a direct call, the rows are cleared.
    const bool select = sender() ? sender()->property("Select").toBool() : false;
    for (int row = 0; row < m_pList->count(); ++row) {
        if (QWidget* widget = m_pList->itemWidget(m_pList->item(row))) {
            if (QCheckBox* check = widget->findChild<QCheckBox*>())
                check->setChecked(select);
        }
    }
}

void CDlgShowHideStaffs::OnCmd_OK()
{
    // The tests before StartAction leave no empty undo step behind. A list with nothing ticked is
    // refused and the dialog stays open; an unchanged one just closes. IsChanged is true only with
    // a system, so neither the system nor the score is tested again below.
    if (IsAllUnchecked()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"), QStringLiteral("All scores cannot be hidden"),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    if (!IsChanged()) {
        accept();
        return;
    }
    if (!m_refresh)
        return;
    CScSystem* system = CurrentSystem();
    CScActionManager* actions = m_pScore->GetActionManager();
    actions->StartAction(LoadTableString(4, 94), true);
    // Each row stands for the system staff at its index; the staff flag goes to that system staff's own staff,
    // which need not be the staff at the same place in the score. Both flags are in the one undo step.
    for (int j = 0; j < system->GetSystemStaffCount(); ++j) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(j);
        if (!systemStaff)
            continue;
        // A system staff beyond the last row counts as unticked.
        const bool bShown = j < m_pList->count() && IsRowChecked(j);
        // Only a real change may call the helpers: hiding a hidden staff again would overwrite its
        // recorded room and shift the others twice. Going upwards, each room is measured on
        // positions already closed up. With staves at 0, 100, 220 and 300, hiding indexes 1 and 2
        // records 120 and then 180 - 100 = 80, and the last staff ends at 100.
        if (bShown && !systemStaff->IsVisible())
            ShowSystemStaff(system, j);
        else if (!bShown && systemStaff->IsVisible())
            HideSystemStaff(system, j);
        if (CScStaff* staff = systemStaff->GetStaff())
            staff->SetVisible(bShown);
    }
    // A hidden staff takes no room: the pages from this system's on are fitted again, once for all rows.
    auto* page = qobject_cast<CScPage*>(system->GetSuperObjectOfKind(ScKind::kPage));
    // A system outside a page gives -1, and no page is fitted.
    const int pageIndex = page ? page->GetPageNo() : -1;
    if (pageIndex >= 0) {
        m_pScore->RefitPages(-1, pageIndex, m_pScore->GetPageCount() - 1);
        page->Invalidate();
    }
    // The view is laid out after the pages are fitted, so it works from the new positions.
    m_refresh();
    actions->EndAction();
    if (m_changed)
        m_changed();
    accept();
}

void CDlgShowHideStaffs::OnCmd_Cancel()
{
    reject();
}
