/*
 * Shows a score as a tree of pages, systems and visible staves beside a staffs table and a parts
 * table, and lets the user give system staves another part ID. A new ID is first kept as a pending
 * change, filed by page, system and staff index; tree and table display it, and On_ClickedApply
 * writes it to the score inside one action. Reload reads the score and refills the views, and
 * selections from the tree, the table or the score view meet in On_TreeItemClicked. The selected
 * page, system and staff are raw pointers into the score, so they are dropped before it is read
 * again and when it is destroyed. Part colours skip the pending list and are written at once.
 */
#include "dialogs/systems/CDlgSystemManager.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/util/PaletteColor.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The undo name of staff name and ID edits (entry of the action-name table).
constexpr int kNameStaffNameEdit = 115;
const QString kTableStyle = QStringLiteral(
    "QTableWidget { color: white; background-color: rgb(45,45,45); }"
    "QTableWidget::item { border-bottom: 1px solid #444; }"
    "QTableWidget::item:selected { color: white; background-color: rgb(80,160,240); }"
    "QHeaderView::section { background-color: rgb(55,55,55); color: white; border: none;"
    " border-bottom: 1px solid #444; }");

// FillTree stores the page, system or system staff pointer as void*, and it is read back here as
// CScObject*, so those classes must keep CScObject as their first base. The item does not own the
// object.
CScObject* ItemObject(QTreeWidgetItem* item)
{
    return item ? static_cast<CScObject*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The staffs table has edit triggers switched on, so clearing the editable flag here is what keeps
// a cell's text read-only. The table takes ownership when the item is set.
QTableWidgetItem* FixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The swatch is the whole visible content of a colour entry, whose text is a single space.
QIcon ColorIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

QString ButtonStyle(const char* border)
{
    return QStringLiteral("QPushButton { color: white; border: 1px solid %1; }").arg(QLatin1String(border));
}

} // namespace

// The passed score serves until SetScoreSource supplies a source. Widgets and connections come
// first and the first Reload last, because Reload fills the tables and selects a staff through the
// same slots a click uses.
CDlgSystemManager::CDlgSystemManager(QWidget* parent, CScScore* score) : QDialog(parent), m_pInitialScore(score)
{
    setObjectName(QStringLiteral("CDlgSystemManager"));
    setWindowTitle(tr("System Manager"));
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    resize(550, 370);
    setMinimumSize(550, 300);
    setMaximumSize(550, 16777215);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    auto* splitterVertical = new QSplitter(Qt::Vertical, this);
    splitterVertical->setObjectName(QStringLiteral("splitterVertical"));
    auto* topWidget = new QWidget(splitterVertical);
    topWidget->setObjectName(QStringLiteral("topWidget"));
    auto* top = new QHBoxLayout(topWidget);
    top->setContentsMargins(0, 0, 0, 0);
    auto* splitterLeft = new QSplitter(Qt::Horizontal, topWidget);
    splitterLeft->setObjectName(QStringLiteral("splitterLeft"));
    top->addWidget(splitterLeft);
    treeWidget = new QTreeWidget(splitterLeft);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->headerItem()->setText(0, QStringLiteral("1"));
    auto* container = new QWidget(splitterLeft);
    container->setObjectName(QStringLiteral("containerWidget"));
    auto* right = new QVBoxLayout(container);
    right->setContentsMargins(0, 0, 0, 0);
    tableParts = new QTableWidget(container);
    tableParts->setObjectName(QStringLiteral("tableParts"));
    right->addWidget(tableParts);
    auto* checks = new QHBoxLayout;
    checkBox_showStaffIDCheckBox = new QCheckBox(tr("Show Staff ID"), container);
    checkBox_showStaffIDCheckBox->setObjectName(QStringLiteral("checkBox_showStaffIDCheckBox"));
    checkBox_showStaffHiglightCheckBox = new QCheckBox(tr("Highlight Staff by ID"), container);
    checkBox_showStaffHiglightCheckBox->setObjectName(QStringLiteral("checkBox_showStaffHiglightCheckBox"));
    checks->addWidget(checkBox_showStaffIDCheckBox);
    checks->addWidget(checkBox_showStaffHiglightCheckBox);
    right->addLayout(checks);
    tableStaffs = new QTableWidget(splitterVertical);
    tableStaffs->setObjectName(QStringLiteral("tableStaffs"));
    grid->addWidget(splitterVertical, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttonLayout"));
    errorButton = new QPushButton(tr("Fix Abbreviations Conflicts"), this);
    errorButton->setObjectName(QStringLiteral("errorButton"));
    errorButton->setFixedWidth(210);
    buttons->addWidget(errorButton);
    buttons->addStretch();
    buttonApply = new QPushButton(tr("Apply"), this);
    buttonApply->setObjectName(QStringLiteral("buttonApply"));
    buttons->addWidget(buttonApply);
    grid->addLayout(buttons, 1, 0);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::NonModal);
    // Closing the dialog destroys it, and the destructor then takes its marks off the score.
    setAttribute(Qt::WA_DeleteOnClose);
    treeWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeWidget->setStyleSheet(QStringLiteral(
        "background-color:rgb(45,45,45); alternate-background-color:rgb(65,65,65); color : white;"));
    treeWidget->setHeaderHidden(true);
    treeWidget->setAlternatingRowColors(true);

    connect(buttonApply, &QPushButton::clicked, this, &CDlgSystemManager::On_ClickedApply);
    connect(errorButton, &QPushButton::clicked, this, &CDlgSystemManager::On_ClickedFixAbbreviationsConflicts);
    // A click in the tree also selects the matching table row, hence true; the path that starts in
    // the table passes false.
    connect(treeWidget, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int column) { On_TreeItemClicked(item, column, true); });
    // The connection belongs to the selection model the table has at this moment. Giving the table
    // another one would cut the link from a table row to the tree.
    connect(tableStaffs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CDlgSystemManager::On_TableStaffsRowSelected);
    connect(checkBox_showStaffHiglightCheckBox, &QCheckBox::toggled, this,
            &CDlgSystemManager::On_ShowStaffHilightToggled);
    connect(checkBox_showStaffIDCheckBox, &QCheckBox::toggled, this, &CDlgSystemManager::On_ShowStaffIDToggled);
    errorButton->hide();
    buttonApply->setStyleSheet(ButtonStyle("rgb(100,100,100)"));
    // The filter sits on the application because eventFilter has to see presses outside this
    // dialog too. Qt drops it when the dialog is destroyed.
    qApp->installEventFilter(this);
    // Both tables need their columns before Reload puts cells into them.
    InitStaffsTable();
    InitPartsTable();
    Reload();
}

// Switches off whatever the dialog may have made visible in the score, then redraws. The refresh
// callback is called from here, so it must still be usable while the dialog is being destroyed.
CDlgSystemManager::~CDlgSystemManager()
{
    ClearHighlights();
    if (m_pScore) {
        m_pScore->SetStaffHighlightVisible(false);
        m_pScore->SetStaffIdVisible(false);
    }
    RefreshScoreView();
    m_pPage = nullptr;
    m_pSystem = nullptr;
    m_pSystemStaff = nullptr;
}

CScScore* CDlgSystemManager::Score() const
{
    return m_pScore.data();
}

// From now on Reload asks this function for the score and no longer uses the one given to the
// constructor. The selection is kept if the function returns the score already managed.
void CDlgSystemManager::SetScoreSource(std::function<CScScore*()> source)
{
    m_source = std::move(source);
    On_Reinit();
}

// While the score exists this turns the marks off but leaves the two pointers set, so the
// selection outlives its highlight. Callers that want to drop the selection must call this first
// and null the pointers afterwards, or a mark would stay on with nothing left to clear it.
void CDlgSystemManager::ClearHighlights()
{
    // The pointers are into the managed score; once it is gone they are cleared without being touched.
    if (!m_pScore) {
        m_pSystem = nullptr;
        m_pSystemStaff = nullptr;
        return;
    }
    if (m_pSystem)
        m_pSystem->SetHighlightVisible(false);
    if (m_pSystemStaff)
        m_pSystemStaff->SetHighlightVisible(false);
}

void CDlgSystemManager::RefreshScoreView()
{
    if (m_pScore)
        m_pScore->Invalidate();
    if (m_refresh)
        m_refresh();
}

void CDlgSystemManager::ScrollTo(CScObject* object)
{
    if (object && m_scrollTo)
        m_scrollTo(object);
}

// Gives an empty string when there is no score, no part list or no part with this ID. simplified()
// folds line breaks and runs of blanks, so the name fits on one tree row.
QString CDlgSystemManager::PartName(int nPartId) const
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    CScPart* part = parts ? parts->FindPartByID(static_cast<short>(nPartId)) : nullptr;
    return part ? QString(part->GetPartName()).simplified() : QString();
}

// A mouse press away from the controls takes the selection highlight off the score. The event is
// passed on and not consumed, so the press still does its normal work.
bool CDlgSystemManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
        bool inside = false;
        // The walk goes from the widget under the pointer up through its parents and stops at the
        // dialog itself, so a press on the dialog's bare background counts as outside.
        for (QWidget* widget = QApplication::widgetAt(global); widget && widget != this;
             widget = widget->parentWidget()) {
            // The type tests are not limited to this dialog: a button or scroll bar of another
            // window keeps the highlight as well. The item view test also covers the drop-down
            // list of a combo box, which is a window of its own.
            if (widget == treeWidget || widget == tableStaffs || widget == tableParts || widget == buttonApply ||
                qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QHeaderView*>(widget) ||
                qobject_cast<QScrollBar*>(widget)) {
                inside = true;
                break;
            }
        }
        // Without the visibility test the score would be redrawn for each press anywhere in the
        // application, even with nothing to clear.
        if (!inside && m_pScore && ((m_pSystem && m_pSystem->IsHighlightVisible()) ||
                                    (m_pSystemStaff && m_pSystemStaff->IsHighlightVisible()))) {
            ClearHighlights();
            RefreshScoreView();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- reading the score
// -----------------------------------------------------------------------------------------------------

void CDlgSystemManager::Reload()
{
    // This has to run before m_pScore changes and before the pointers are nulled, since it reaches
    // the highlighted objects of the old score through them.
    ClearHighlights();
    m_bStaffIdsChanged = false;
    m_pPage = nullptr;
    m_pSystem = nullptr;
    m_pSystemStaff = nullptr;
    // Reload runs many times on the same score. If the old connections stayed, they would pile up
    // and one signal would run its slot several times.
    disconnect(m_instrumentChanged);
    disconnect(m_staffSelected);
    disconnect(m_scoreGone);
    CScScore* score = m_source ? m_source() : m_pInitialScore.data();
    // Reading the same score again, as after an instrument change, keeps the pending changes.
    if (score != m_pScore.data())
        m_changedSystemStaffs.clear(); // pending changes name staves of the score they were made on
    m_pScore = score;
    if (!score) {
        treeWidget->clear();
        tableStaffs->setRowCount(0);
        tableParts->setRowCount(0);
        errorButton->hide();
        return;
    }
    m_instrumentChanged = connect(score, &CScScore::instrumentChanged, this, &CDlgSystemManager::On_Reinit);
    m_staffSelected =
        connect(score, &CScScore::systemStaffSelected, this, &CDlgSystemManager::On_SystemStaffSelected);
    // A closed score takes its pages with it: the dialog lets go of them at once and reads the next score
    // when control is back in the event loop.
    m_scoreGone = connect(score, &QObject::destroyed, this, [this] {
        // The pointers are nulled before the tables are emptied: removing rows can change the
        // current row and so call On_TableStaffsRowSelected, which returns at once when there is
        // no system. The highlights are not touched, as their objects are going away with the
        // score.
        m_pPage = nullptr;
        m_pSystem = nullptr;
        m_pSystemStaff = nullptr;
        treeWidget->clear();
        tableStaffs->setRowCount(0);
        tableParts->setRowCount(0);
        QTimer::singleShot(0, this, &CDlgSystemManager::Reload);
    });
    errorButton->show();
    // The button sends the same signal in both cases; label and border colour just tell whether
    // the score reports conflicts.
    if (score->FindAbbreviationConflicts()) {
        errorButton->setText(tr("Fix Abbreviations Conflicts"));
        errorButton->setStyleSheet(ButtonStyle("rgb(255,0,0)"));
    } else {
        errorButton->setText(tr("Show Staff Names..."));
        errorButton->setStyleSheet(ButtonStyle("rgb(100,100,100)"));
    }
    // Pages count from 0, so with three pages 0 to 2 are valid; no current page, or a number
    // outside that range, falls back to page 0.
    CScPage* current = score->GetCurrentPage(false);
    int n = current ? current->GetPageNo() : 0;
    if (n < 0 || n >= score->GetPageCount())
        n = 0;
    // Set before the selection below, so On_TreeItemClicked finds the page number unchanged and
    // does not emit pageSelected for it.
    m_pPage = score->GetPage(n);
    UpdateTree();
    treeWidget->setCurrentItem(treeWidget->topLevelItem(n));
    SelectSystemStaffItem(n, 0, 0);
    UpdateStaffsTable();
    UpdatePartsTable();
}

// Reads the score again without losing the user's place. The pointers are saved before Reload
// nulls them and are used again only if the score is still the same one, because they mean nothing
// in another score.
void CDlgSystemManager::On_Reinit()
{
    SavedSelection saved{m_pPage, m_pSystem, m_pSystemStaff};
    CScScore* before = m_pScore.data();
    Reload();
    if (m_pScore.data() == before)
        RestoreSelection(saved);
}

// Refilling the tree destroys its items, so the expanded items and the current one are remembered
// as positions and looked up again afterwards.
void CDlgSystemManager::UpdateTree()
{
    // Builds the row numbers from the top level down to the item: the third staff of the first
    // system on the second page gives {1, 0, 2}. A null item gives an empty path, which stands for
    // no current item.
    auto pathOf = [this](QTreeWidgetItem* item) {
        QVector<int> path;
        for (; item; item = item->parent())
            path.prepend(item->parent() ? item->parent()->indexOfChild(item) : treeWidget->indexOfTopLevelItem(item));
        return path;
    };
    const QVector<int> currentPath = pathOf(treeWidget->currentItem());
    QSet<QVector<int>> expanded;
    std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* item) {
        if (item->isExpanded())
            expanded.insert(pathOf(item));
        for (int c = 0; c < item->childCount(); ++c)
            collect(item->child(c));
    };
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i)
        collect(treeWidget->topLevelItem(i));
    FillTree();
    // Walks a saved path from the root and gives null as soon as a row is missing, so places that
    // no longer exist are dropped quietly.
    auto follow = [this](const QVector<int>& path) -> QTreeWidgetItem* {
        QTreeWidgetItem* item = nullptr;
        for (int k = 0; k < path.size(); ++k) {
            item = k == 0 ? treeWidget->topLevelItem(path[k]) : item->child(path[k]);
            if (!item)
                return nullptr;
        }
        return item;
    };
    for (const QVector<int>& path : expanded) {
        if (QTreeWidgetItem* item = follow(path))
            item->setExpanded(true);
    }
    // setCurrentItem does not send itemClicked, so restoring the current row leaves selection,
    // highlight and staffs table as they are.
    if (QTreeWidgetItem* item = currentPath.isEmpty() ? nullptr : follow(currentPath))
        treeWidget->setCurrentItem(item);
}

// Items carry plain pointers to score objects, so the tree must be cleared or refilled whenever
// those objects may have gone. Staves that are hidden or have no staff get no row, which makes a
// tree row differ from the index of the staff in its system.
void CDlgSystemManager::FillTree()
{
    treeWidget->clear();
    CScScore* score = m_pScore.data();
    for (int i = 0; score && i < score->GetPageCount(); ++i) {
        CScPage* page = score->GetPage(i);
        if (!page)
            continue;
        auto* pageItem = new QTreeWidgetItem(treeWidget, {tr("Page %1").arg(i + 1)});
        pageItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(page)));
        for (int j = 0; j < page->GetSystemCount(); ++j) {
            CScSystem* system = page->GetSystemAt(j);
            if (!system)
                continue;
            auto* systemItem = new QTreeWidgetItem(pageItem, {tr("System %1").arg(j + 1)});
            systemItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(system)));
            for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
                if (!systemStaff || !systemStaff->IsVisible() || !systemStaff->GetStaff())
                    continue;
                QString name = systemStaff->GetPart() ? QString(systemStaff->GetPart()->GetPartName()).simplified()
                                                      : QString();
                const int stored = systemStaff->GetStaffNo();
                int shown = stored;
                // Changes are filed under the objects' own page number and indices, while loop
                // positions are compared here, so the two must agree. k counts hidden staves too:
                // with the second of three staves hidden, the third is tree row 1 but matches
                // nSystemStaffIndex 2.
                for (const ChangedSystemStaff& change : m_changedSystemStaffs) {
                    if (change.nPageIndex == i && change.nSystemIndex == j && change.nSystemStaffIndex == k &&
                        change.nStaffID > 0) {
                        shown = change.nStaffID;
                        break;
                    }
                }
                QString text = tr("[ID %1] %2").arg(shown).arg(name);
                // With stored ID 2 and pending ID 5 the row reads as ID 5 with the name of part 5,
                // followed by the old ID 2. The coloured background below marks the row until the
                // change is applied or set back.
                if (shown != stored)
                    text = tr("[ID %1] %2   was: [ID %3]").arg(shown).arg(PartName(shown)).arg(stored);
                auto* staffItem = new QTreeWidgetItem(systemItem, {text});
                staffItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(systemStaff)));
                if (shown != stored) {
                    staffItem->setForeground(0, QBrush(Qt::white));
                    staffItem->setBackground(0, QBrush(QColor(0, 153, 204)));
                }
            }
        }
    }
}

// ---- choosing
// -----------------------------------------------------------------------------------------------------

void CDlgSystemManager::On_TreeItemClicked(QTreeWidgetItem* item, int, bool bSelectTableElement)
{
    // The item's depth decides what was chosen: no parent means a page, one parent a system, two a
    // system staff. Other methods call this directly to make a selection of their own behave like
    // a click.
    if (!item || !m_pScore)
        return;
    // The old values are kept because the end of the method compares them with the new ones to
    // decide whether to announce a page and refill the staffs table.
    CScSystem* previousSystem = m_pSystem;
    const int previousPage = m_pPage ? m_pPage->GetPageNo() : 0;
    CScObject* object = ItemObject(item);
    // Choosing a page clears system and staff. The highlights go first, while the pointers still
    // lead to the marked objects.
    if (!item->parent()) {
        ClearHighlights();
        m_pSystem = nullptr;
        m_pSystemStaff = nullptr;
        if (auto* page = qobject_cast<CScPage*>(object))
            m_pPage = page;
    } else if (!item->parent()->parent()) {
        auto* system = qobject_cast<CScSystem*>(object);
        if (m_pSystem && m_pSystem != system)
            m_pSystem->SetHighlightVisible(false);
        if (m_pSystemStaff)
            m_pSystemStaff->SetHighlightVisible(false);
        m_pSystemStaff = nullptr;
        if (system) {
            m_pPage = system->GetPage();
            if (m_pPage) {
                m_pSystem = system;
                system->SetHighlightVisible(true);
                ScrollTo(system);
            }
        }
    } else {
        auto* systemStaff = qobject_cast<CScSystemStaff*>(object);
        // The system's mark goes off even when the staff belongs to that system, so the staff is
        // highlighted alone.
        if (m_pSystem)
            m_pSystem->SetHighlightVisible(false);
        if (m_pSystemStaff && m_pSystemStaff != systemStaff)
            m_pSystemStaff->SetHighlightVisible(false);
        if (systemStaff) {
            m_pSystemStaff = systemStaff;
            m_pSystem = systemStaff->GetSystem();
            m_pPage = m_pSystem ? m_pSystem->GetPage() : nullptr;
            systemStaff->SetHighlightVisible(true);
            ScrollTo(systemStaff);
        }
    }
    // GetPageNo counts from 0 and the signal from 1: moving from page 0 to page 2 emits 3. With no
    // page selected before, the comparison starts from 0.
    if (m_pPage && m_pPage->GetPageNo() != previousPage)
        emit pageSelected(m_pPage->GetPageNo() + 1);
    RefreshScoreView();
    // The table is rebuilt only for another system. This matters when the call comes from a row
    // selected in the table: the staff is then in the same system, and its rows must not be
    // deleted while their own selection signal is being handled.
    if (m_pSystem != previousSystem)
        UpdateStaffsTable();
    if (bSelectTableElement && m_pSystem && m_pSystemStaff) {
        // Table rows stand for visible staves, so the row is found by counting those. If staff 1
        // of staves 0 to 2 is hidden, staff 2 is in row 1.
        int row = -1;
        int visible = 0;
        for (int k = 0; k < m_pSystem->GetSystemStaffCount(); ++k) {
            CScSystemStaff* each = m_pSystem->GetSystemStaffAt(k);
            if (!each || !each->IsVisible())
                continue;
            if (each == m_pSystemStaff)
                row = visible;
            ++visible;
        }
        // Unblocked, selecting the row would call On_TableStaffsRowSelected and come back here
        // through the tree.
        const QSignalBlocker block(tableStaffs->selectionModel());
        tableStaffs->clearSelection();
        if (row >= 0)
            tableStaffs->selectRow(row);
    }
}

// The arguments are tree rows, not indices in the score, and a missing row at any level leaves
// everything as it is. The parents are expanded so that the staff can be seen.
void CDlgSystemManager::SelectSystemStaffItem(int nPage, int nSystem, int nSystemStaff)
{
    QTreeWidgetItem* pageItem = treeWidget->topLevelItem(nPage);
    QTreeWidgetItem* systemItem = pageItem ? pageItem->child(nSystem) : nullptr;
    QTreeWidgetItem* staffItem = systemItem ? systemItem->child(nSystemStaff) : nullptr;
    if (!staffItem)
        return;
    pageItem->setExpanded(true);
    systemItem->setExpanded(true);
    treeWidget->setCurrentItem(staffItem);
    On_TreeItemClicked(staffItem, 0, true);
}

// Selects the deepest saved level that still exists: the staff, else its system, else its page.
// The saved pointers are only compared with current ones and not followed, so an object deleted in
// the meantime is just not found.
void CDlgSystemManager::RestoreSelection(const SavedSelection& saved)
{
    if (!saved.pPage || !m_pScore)
        return;
    int n = -1;
    for (int p = 0; p < m_pScore->GetPageCount(); ++p) {
        if (m_pScore->GetPage(p) == saved.pPage)
            n = p;
    }
    QTreeWidgetItem* candidate = n >= 0 ? treeWidget->topLevelItem(n) : nullptr;
    if (!candidate)
        return;
    candidate->setExpanded(true);
    for (int s = 0; saved.pSystem && s < candidate->childCount(); ++s) {
        QTreeWidgetItem* systemItem = candidate->child(s);
        if (ItemObject(systemItem) != saved.pSystem)
            continue;
        systemItem->setExpanded(true);
        QTreeWidgetItem* found = systemItem;
        for (int k = 0; saved.pSystemStaff && k < systemItem->childCount(); ++k) {
            if (ItemObject(systemItem->child(k)) == saved.pSystemStaff)
                found = systemItem->child(k);
        }
        candidate = found;
        break;
    }
    treeWidget->setCurrentItem(candidate);
    On_TreeItemClicked(candidate, 0, true);
}

// Brings a selection made in the score view into the dialog. nIndex is compared with the staff's
// own index in the score's current system, and the tree row is then searched by object, since
// hidden staves shift the rows. A staff without a row changes nothing.
void CDlgSystemManager::On_SystemStaffSelected(int nIndex)
{
    CScSystem* system = m_pScore ? m_pScore->GetCurrentSystem() : nullptr;
    if (!system)
        return;
    for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
        if (!systemStaff || systemStaff->GetIndexInSystem() != nIndex)
            continue;
        for (int p = 0; p < treeWidget->topLevelItemCount(); ++p) {
            QTreeWidgetItem* pageItem = treeWidget->topLevelItem(p);
            for (int s = 0; s < pageItem->childCount(); ++s) {
                for (int i = 0; i < pageItem->child(s)->childCount(); ++i) {
                    if (ItemObject(pageItem->child(s)->child(i)) == systemStaff) {
                        SelectSystemStaffItem(p, s, i);
                        // The score's own range selection marks the staff now.
                        systemStaff->SetHighlightVisible(false);
                        return;
                    }
                }
            }
        }
        return;
    }
}

// ---- the staffs table
// -----------------------------------------------------------------------------------------------------

void CDlgSystemManager::InitStaffsTable()
{
    tableStaffs->setColumnCount(4);
    tableStaffs->setHorizontalHeaderLabels({tr("Staff ID"), tr("Instrument"), tr("Staff Name"), tr("Abbreviation")});
    tableStaffs->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    tableStaffs->setShowGrid(false);
    // The columns add up to 480 and the row header takes 45, together 525, which fits the dialog's
    // fixed width of 550. Wider columns could be cut off, as the horizontal scroll bar is switched
    // off.
    const int widths[] = {50, 130, 200, 100};
    for (int c = 0; c < 4; ++c) {
        tableStaffs->setColumnWidth(c, widths[c]);
        tableStaffs->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    }
    tableStaffs->horizontalHeader()->setFixedHeight(25);
    tableStaffs->verticalHeader()->setFixedWidth(45);
    tableStaffs->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    tableStaffs->verticalHeader()->setDefaultSectionSize(17);
    tableStaffs->setFocusPolicy(Qt::NoFocus);
    tableStaffs->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    tableStaffs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableStaffs->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableStaffs->setSelectionMode(QAbstractItemView::SingleSelection);
    tableStaffs->setStyleSheet(kTableStyle);

    // The corner above the row numbers names what they count. One label however often the table is set up.
    if (!m_pStaffCornerLabel) {
        m_pStaffCornerLabel = new QLabel(QStringLiteral("Staff N"), tableStaffs);
        m_pStaffCornerLabel->setObjectName(QStringLiteral("staffCornerLabel"));
        m_pStaffCornerLabel->setAlignment(Qt::AlignCenter);
        m_pStaffCornerLabel->setStyleSheet(QStringLiteral(
            "QLabel { background-color: rgb(55,55,55); color: white; font-weight: bold; border: none; }"));
        m_pStaffCornerLabel->setEnabled(false);
        // The label is a free child of the table and not part of a layout, so it has to be placed
        // again when a header section changes size.
        connect(tableStaffs->horizontalHeader(), &QHeaderView::sectionResized, this,
                &CDlgSystemManager::PlaceStaffCornerLabel);
        connect(tableStaffs->verticalHeader(), &QHeaderView::sectionResized, this,
                &CDlgSystemManager::PlaceStaffCornerLabel);
    }
    PlaceStaffCornerLabel();
    m_pStaffCornerLabel->show();
    m_pStaffCornerLabel->raise();
}

// Takes its size from the two headers, 45 by 25 with the values set in InitStaffsTable.
void CDlgSystemManager::PlaceStaffCornerLabel()
{
    if (m_pStaffCornerLabel)
        m_pStaffCornerLabel->setGeometry(2, 2, tableStaffs->verticalHeader()->width(),
                                         tableStaffs->horizontalHeader()->height());
}

// Gives the pending ID of the staff if there is one, otherwise the stored ID. The staff must
// belong to m_pSystem, since page and system of the key come from the current selection.
int CDlgSystemManager::ShownId(CScSystemStaff* pSystemStaff) const
{
    int id = pSystemStaff->GetStaffNo();
    if (m_pPage && m_pSystem) {
        // The 0 fills the ID field of a search key: the lookup relies on == comparing the three
        // indices and not the ID.
        const ChangedSystemStaff key{static_cast<short>(m_pPage->GetPageNo()),
                                     static_cast<short>(m_pSystem->GetIndexInPage()),
                                     static_cast<short>(pSystemStaff->GetIndexInSystem()), 0};
        for (const ChangedSystemStaff& change : m_changedSystemStaffs) {
            if (change == key) {
                id = change.nStaffID;
                break;
            }
        }
    }
    return id;
}

void CDlgSystemManager::UpdateStaffsTable()
{
    if (!m_pSystem)
        return;
    // Dropping the rows deletes their combo boxes too, and with them the connections that hold
    // staff pointers of the previous system.
    tableStaffs->setRowCount(0);
    int row = 0;
    for (int k = 0; k < m_pSystem->GetSystemStaffCount(); ++k) {
        CScSystemStaff* each = m_pSystem->GetSystemStaffAt(k);
        if (each && each->IsVisible())
            AddStaffRow(each, row++);
    }
    MarkAbbreviationConflicts();
}

void CDlgSystemManager::AddStaffRow(CScSystemStaff* pSystemStaff, int nRow)
{
    tableStaffs->insertRow(nRow);
    // A staff without a part still gets its empty row, so row numbers keep matching the count of
    // visible staves that On_TableStaffsRowSelected depends on.
    if (!pSystemStaff->GetPart() || !m_pScore)
        return;
    auto* box = new QComboBox;
    box->setEditable(false);
    // The IDs a staff can take are the parts it could show: the score's part IDs, and its own ID when no
    // part bears it (a score read without part IDs).
    const int id = ShownId(pSystemStaff);
    CScPartList* parts = m_pScore->GetPartList();
    QList<int> ids;
    for (int p = 0; parts && p < parts->GetPartCount(); ++p) {
        // IDs of 0 or less and repeats are left out. Parts with the IDs 3, 1 and 3 and a shown ID
        // of 7 give the list 1, 3, 7.
        const int partId = parts->GetPartAt(p) ? parts->GetPartAt(p)->GetPartID() : 0;
        if (partId > 0 && !ids.contains(partId))
            ids.append(partId);
    }
    if (id > 0 && !ids.contains(id))
        ids.append(id);
    std::sort(ids.begin(), ids.end());
    for (int each : ids) {
        box->addItem(QString::number(each), each);
        box->setItemData(box->count() - 1, Qt::AlignCenter, Qt::TextAlignmentRole);
    }
    // For an ID of 0 or less findData returns -1 and the box shows no choice.
    box->setCurrentIndex(box->findData(id));
    box->setProperty("systemStaffIndex", pSystemStaff->GetIndexInSystem());
    // Connected after the current entry is set, so that filling the box does not record a change.
    // The row number is captured as well, which holds because rows are not moved or removed
    // singly; the table is emptied and filled as a whole.
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, pSystemStaff, box, nRow](int) { OnStaffIdChanged(pSystemStaff, box, nRow); });
    tableStaffs->setCellWidget(nRow, kColumnStaffId, box);
    // The three text columns describe the part of the shown ID, so a pending change is already
    // visible in them when the table is rebuilt.
    const QString instrument = m_pScore->GetPartInstrumentName(id);
    tableStaffs->setItem(nRow, kColumnInstrument,
                         FixedItem(instrument.isEmpty() ? QStringLiteral("Piano") : instrument));
    tableStaffs->setItem(nRow, kColumnStaffName, FixedItem(m_pScore->GetPartStaffName(id).simplified()));
    tableStaffs->setItem(nRow, kColumnAbbreviation, FixedItem(m_pScore->GetPartAbbreviation(id).trimmed()));
    tableStaffs->setVerticalHeaderItem(nRow, new QTableWidgetItem(QString::number(nRow + 1)));
}

// Records the choice and leaves the score alone. The row's cells are rewritten in place:
// rebuilding the table here would delete the combo box whose signal is still being handled.
void CDlgSystemManager::OnStaffIdChanged(CScSystemStaff* pSystemStaff, QComboBox* box, int nRow)
{
    if (!m_pSystem || !m_pPage || !pSystemStaff || !m_pScore)
        return;
    const ChangedSystemStaff change{static_cast<short>(m_pPage->GetPageNo()),
                                    static_cast<short>(m_pSystem->GetIndexInPage()),
                                    static_cast<short>(pSystemStaff->GetIndexInSystem()),
                                    static_cast<short>(box->currentData().toInt())};
    // A staff has one entry at most: choosing 5 and then 7 leaves a single change to 7. Going back
    // to the stored ID keeps an entry, but the tree shows it as unchanged and Apply skips it.
    auto found = std::find(m_changedSystemStaffs.begin(), m_changedSystemStaffs.end(), change);
    if (found != m_changedSystemStaffs.end())
        found->nStaffID = change.nStaffID;
    else
        m_changedSystemStaffs.push_back(change);
    if (QTableWidgetItem* item = tableStaffs->item(nRow, kColumnAbbreviation))
        item->setText(m_pScore->GetPartAbbreviation(change.nStaffID));
    if (QTableWidgetItem* item = tableStaffs->item(nRow, kColumnInstrument))
        item->setText(m_pScore->GetPartInstrumentName(change.nStaffID));
    if (QTableWidgetItem* item = tableStaffs->item(nRow, kColumnStaffName))
        item->setText(m_pScore->GetPartStaffName(change.nStaffID));
    MarkAbbreviationConflicts();
    UpdateTree();
}

// Marks abbreviations in red and bold where rows share the same text without being the same
// instrument. Each cell is first set back to the plain look, because an earlier mark may no longer
// hold after an ID change.
void CDlgSystemManager::MarkAbbreviationConflicts()
{
    QMap<QString, QList<int>> groups;
    for (int row = 0; row < tableStaffs->rowCount(); ++row) {
        QTableWidgetItem* item = tableStaffs->item(row, kColumnAbbreviation);
        if (!item)
            continue;
        item->setFont(QFont());
        item->setForeground(QBrush(Qt::white));
        const QString text = item->text().trimmed();
        if (!text.isEmpty())
            groups[text].append(row);
    }
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    // Goes by the ID chosen in the row's box, so pending changes are judged as if they were
    // applied. The first staff stands for the whole part.
    auto staffOf = [this, parts](int row) -> CScStaff* {
        auto* box = qobject_cast<QComboBox*>(tableStaffs->cellWidget(row, kColumnStaffId));
        CScPart* part = box && parts ? parts->FindPartByID(static_cast<short>(box->currentData().toInt())) : nullptr;
        return part ? part->GetStaffAt(0) : nullptr;
    };
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QList<int>& rows = group.value();
        if (rows.size() < 2)
            continue;
        // One pair that does not match is enough to mark the whole group: with three equal
        // abbreviations, two of one instrument and one of another, all three rows turn red. A row
        // whose part or staff cannot be found counts as not matching.
        bool accepted = m_pScore != nullptr;
        for (int a = 0; accepted && a < rows.size(); ++a) {
            for (int b = a + 1; accepted && b < rows.size(); ++b) {
                CScStaff* first = staffOf(rows[a]);
                CScStaff* second = staffOf(rows[b]);
                accepted = first && second && (first == second || m_pScore->IsSameInstrumentStaves(first, second));
            }
        }
        if (accepted)
            continue;
        for (int row : rows) {
            QTableWidgetItem* item = tableStaffs->item(row, kColumnAbbreviation);
            QFont bold;
            bold.setBold(true);
            item->setFont(bold);
            item->setForeground(QBrush(Qt::red));
        }
    }
}

void CDlgSystemManager::On_TableStaffsRowSelected(const QModelIndex& current, const QModelIndex&)
{
    // The row is -1 when the table loses its current row, for example while it is being emptied.
    if (!m_pSystem || current.row() < 0)
        return;
    SelectSystemStaffInTree(m_pSystem->GetVisibleSystemStaffAt(current.row()));
}

// Finds the item by object and handles it as a click, but passes false so that the table's
// selection is left alone while its own signal is running.
void CDlgSystemManager::SelectSystemStaffInTree(CScSystemStaff* systemStaff)
{
    if (!systemStaff)
        return;
    for (int p = 0; p < treeWidget->topLevelItemCount(); ++p) {
        QTreeWidgetItem* pageItem = treeWidget->topLevelItem(p);
        for (int s = 0; s < pageItem->childCount(); ++s) {
            QTreeWidgetItem* systemItem = pageItem->child(s);
            for (int i = 0; i < systemItem->childCount(); ++i) {
                if (ItemObject(systemItem->child(i)) != systemStaff)
                    continue;
                pageItem->setExpanded(true);
                systemItem->setExpanded(true);
                treeWidget->setCurrentItem(systemItem->child(i));
                On_TreeItemClicked(systemItem->child(i), 0, false);
                return;
            }
        }
    }
}

// ---- the parts table
// -----------------------------------------------------------------------------------------------------

void CDlgSystemManager::InitPartsTable()
{
    tableParts->setColumnCount(2);
    tableParts->setHorizontalHeaderLabels({tr("Global Part ID"), tr("ID Color")});
    tableParts->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    tableParts->setShowGrid(false);
    tableParts->verticalHeader()->hide();
    tableParts->setFocusPolicy(Qt::NoFocus);
    tableParts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableParts->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tableParts->setStyleSheet(kTableStyle);
    tableParts->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableParts->setSelectionMode(QAbstractItemView::SingleSelection);
}

void CDlgSystemManager::UpdatePartsTable()
{
    if (!m_pScore)
        return;
    CScPartList* parts = m_pScore->GetPartList();
    // Going to 0 rows first removes the old items and colour boxes, so a row whose part is null
    // does not keep the content of an earlier part.
    tableParts->setRowCount(0);
    tableParts->setRowCount(m_pScore->GetPartCount());
    for (int i = 0; parts && i < tableParts->rowCount(); ++i) {
        CScPart* part = parts->GetPartAt(i);
        if (!part)
            continue;
        auto* item = new QTableWidgetItem(
            tr("ID %1.  %2").arg(part->GetPartID()).arg(QString(part->GetPartName()).simplified()));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        tableParts->setItem(i, 0, item);
        auto* box = new QComboBox(tableParts);
        // The part's own colour comes first, which makes it the current entry of the new box.
        QList<QColor> colors = {part->GetColor()};
        // Adds palette colours not yet in the list until there are seven. If the part already has
        // colour 2 and the others differ, 1 and 3 to 7 are added. The limit of 64 ends the search
        // when the palette has too few different colours.
        for (short k = 1; colors.size() < 7 && k < 64; ++k) {
            const QColor color = GetPaletteColor(k);
            if (!colors.contains(color))
                colors.append(color);
        }
        for (const QColor& color : colors)
            box->addItem(ColorIcon(color), QStringLiteral(" "), color);
        // This entry has to stay last: OnColorChosen recognises it by its position.
        box->addItem(tr("Other..."));
        // The box can outlive the part until the table is next refilled, so the part is held by a
        // guarded pointer and a choice for a deleted part is ignored.
        QPointer<CScPart> guarded(part);
        // activated comes from the user's choice, even of the entry already current, and not from
        // setCurrentIndex. The colour dialog can therefore be opened twice running, and
        // OnColorChosen can change the entry without calling itself.
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this, box, guarded](int index) {
            if (guarded)
                OnColorChosen(box, guarded, index);
        });
        tableParts->setCellWidget(i, 1, box);
    }
}

void CDlgSystemManager::OnColorChosen(QComboBox* box, CScPart* part, int index)
{
    QColor color;
    if (index == box->count() - 1) {
        color = QColorDialog::getColor(part->GetColor(), this, tr("Select Color"));
        if (!color.isValid())
            return;
        // The new colour goes in just before the last entry. In a box of 8 it is inserted at index
        // 7, the count becomes 9, and count - 2 selects that same index 7.
        box->insertItem(box->count() - 1, ColorIcon(color), QStringLiteral(" "), color);
        box->setCurrentIndex(box->count() - 2);
    } else {
        color = box->itemData(index).value<QColor>();
        if (!color.isValid())
            return;
    }
    SetPartColor(part, CMColorRef(color));
    RefreshScoreView();
}

// The part is looked up by its index in the list of the managed score, and nothing is written if
// there is no entry there.
void CDlgSystemManager::SetPartColor(CScPart* part, const CMColorRef& color)
{
    CScPartList* parts = m_pScore ? m_pScore->GetPartList() : nullptr;
    if (!part || !parts || !parts->GetPartAt(part->GetPartIndex()))
        return;
    // A part's colour is a view setting: written at once, not an undo step.
    parts->GetPartAt(part->GetPartIndex())->SetColor(color, false);
}

// ---- the check boxes and buttons
// -----------------------------------------------------------------------------------------------------

void CDlgSystemManager::On_ShowStaffHilightToggled(bool bChecked)
{
    // This marking is a setting of the score, apart from the highlight of the selected system or
    // staff, and the destructor switches it off again.
    if (m_pScore)
        m_pScore->SetStaffHighlightVisible(bChecked);
    RefreshScoreView();
}

void CDlgSystemManager::On_ShowStaffIDToggled(bool bChecked)
{
    if (m_pScore)
        m_pScore->SetStaffIdVisible(bChecked);
    RefreshScoreView();
}

void CDlgSystemManager::On_ClickedFixAbbreviationsConflicts()
{
    emit fixAbbreviationsConflicts();
}

// Looks at the rows on display, where the boxes already hold the pending IDs, and stops at the
// first repeat: with 1, 2, 2 the third row raises the message. Rows without a box are passed over,
// and a box with no choice counts as 0.
bool CDlgSystemManager::ValidateRowIDs()
{
    QSet<int> seen;
    for (int row = 0; row < tableStaffs->rowCount(); ++row) {
        auto* box = qobject_cast<QComboBox*>(tableStaffs->cellWidget(row, kColumnStaffId));
        if (!box)
            continue;
        const int id = box->currentText().toInt();
        if (seen.contains(id)) {
            ShowRowIDConflictMessage();
            return false;
        }
        seen.insert(id);
    }
    return true;
}

void CDlgSystemManager::ShowRowIDConflictMessage()
{
    QMessageBox warning(QMessageBox::Warning, QString(),
                        tr("Row ID conflict detected: two or more rows have the same ID."), QMessageBox::Ok, this);
    warning.setWindowFlags(warning.windowFlags() | Qt::Tool);
    warning.exec();
}

// Returns whether the action was started; the caller must hand that result to EndApplyAction.
bool CDlgSystemManager::BeginApplyAction(CScScore* score)
{
    // The transaction is on the managed score itself, whatever the frame shows: the IDs are written there.
    CMString name = LoadTableString(4, kNameStaffNameEdit);
    return CScActionProcess::StartProcess(MakeActionCode("StNE"), score, &name, true);
}

// Ends the action only if BeginApplyAction started one, so an action opened elsewhere is not
// closed from here.
void CDlgSystemManager::EndApplyAction(CScScore* score, bool opened)
{
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, true);
}

// Writes the pending IDs between BeginApplyAction and EndApplyAction, so the staff numbers, the
// parts and the renamed staves belong to the same action.
void CDlgSystemManager::On_ClickedApply()
{
    if (m_changedSystemStaffs.empty()) {
        QMessageBox box(QMessageBox::Information, tr("No Changes"), tr("There are no changes to apply."),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    CScScore* score = m_pScore.data();
    // Checked before the action starts: on a repeated ID nothing has been written, and the pending
    // changes stay for the user to correct.
    if (!score || !ValidateRowIDs())
        return;
    const bool opened = BeginApplyAction(score);
    CScPartList* parts = score->GetPartList();
    // The indices are resolved again here, and a change whose page, system or staff no longer
    // exists is skipped.
    for (const ChangedSystemStaff& change : m_changedSystemStaffs) {
        CScPage* page = score->GetPage(change.nPageIndex);
        CScSystem* system = page ? page->GetSystemAt(change.nSystemIndex) : nullptr;
        CScSystemStaff* systemStaff = system ? system->GetSystemStaffAt(change.nSystemStaffIndex) : nullptr;
        if (!systemStaff)
            continue;
        const short old = systemStaff->GetStaffNo();
        CScPart* part = parts ? parts->FindPartByID(change.nStaffID) : nullptr;
        // An ID that no part bears is skipped, because the number would then be stored without a
        // part to go with it.
        if (change.nStaffID == old || !part)
            continue;
        // Number and part are changed together. The tree takes the ID from one and the name from
        // the other, so changing just one would make its rows contradict themselves.
        systemStaff->SetStaffNo(change.nStaffID);
        systemStaff->ChangePart(part);
        qDebug() << "Page" << change.nPageIndex << "SystemStaff (System " << change.nSystemIndex << ", Staff "
                 << change.nSystemStaffIndex << ") Part ID changed from " << old << " to " << change.nStaffID;
        m_bStaffIdsChanged = true;
    }
    // The names are reset once, after the last change and before the action ends, and not at all
    // if the loop wrote nothing.
    if (m_bStaffIdsChanged) {
        m_bStaffIdsChanged = false;
        score->ResetStaffNames(false, false);
    }
    EndApplyAction(score, opened);
    // Emptied before the score is read again, so the refilled tree and table show the stored IDs
    // without change marks.
    m_changedSystemStaffs.clear();
    On_Reinit();
}
