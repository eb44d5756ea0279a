/*
 * Lets the user spread a score's staves over other systems in a working copy, then puts that copy
 * in the score's place. Init makes the copy and fills the tree; a click there sets the selected
 * page, system and system staff, which drive the buttons and the preview. Edits shift empty
 * columns and staff visibility in the copy. Apply brings in the music by pairing the n-th visible
 * staff of a page in the copy with the n-th in the score, so edits must keep their count and
 * order. Tree and selection hold raw pointers into the copy and are renewed after an edit.
 */
#include "dialogs/systems/CDlgSystemEditor.h"

#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "score/barsymbols/CopiedGuideSymbols.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/PartScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/selection/CPtrConvertor.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

const CMColorRef kHighlightColor(1, 152, 207);

// The items store pages, systems and system staves as void pointers made from the derived type, so
// the cast back to CScObject holds only while CScObject stands at the start of those classes. The
// pointer is raw: once its object is deleted the item must not be read, which is why edits end in
// a rebuilt tree. A null item gives null.
CScObject* ItemObject(QTreeWidgetItem* item)
{
    return item ? static_cast<CScObject*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The button comes without text; retranslateUi sets it, so a new button needs a line there as
// well.
QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setContextMenuPolicy(Qt::NoContextMenu);
    return button;
}

// The scope buttons share the dialog as parent, and Qt makes radio buttons of one parent
// exclusive: checking one clears the others without a button group.
QRadioButton* MakeScope(QWidget* parent, const char* name)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumHeight(20);
    return button;
}

// A name without its trailing digits, the way numbered instruments (Violin 1, Violin 2) count as one; a name
// of digits only stays whole.
QString BaseName(const QString& name)
{
    // Only digits are cut, so a blank before them stays: "Violin 12" gives "Violin " and appending
    // 3 gives "Violin 3", while "Violin2" gives "Violin" and then "Violin3". "12" would become
    // empty and is returned as it is.
    QString base = name;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    return base.isEmpty() ? name : base;
}

// A missing part and a part with an empty instrument name both count as "Piano". Two unnamed parts
// are therefore the same instrument, both in the name counts and when a moved staff looks for a
// hidden staff to show it.
QString InstrumentOf(CScPart* part)
{
    const QString name = part ? QString(part->GetInstrumentName()) : QString();
    return name.isEmpty() ? QStringLiteral("Piano") : name;
}

// Absolute positions let staves of different systems be compared, where GetPosY counts within one
// system. Null gives 0, which can't be told from a real 0, so callers that care test the object
// first.
int AbsY(CScObject* object)
{
    return object ? object->GetAbsolutePos().y() : 0;
}

CScPage* PageOf(CScSystem* system)
{
    return system ? system->GetPage() : nullptr;
}

} // namespace

// Builds the widgets in code, then loads the score. The order matters at the end: Init selects a
// tree row, and that click handler sets the buttons and draws into the label, so the widgets and
// connections have to exist by then.
CDlgSystemEditor::CDlgSystemEditor(QWidget* parent, CScScore* score) : QDialog(parent), m_pSourceScore(score)
{
    setObjectName(QStringLiteral("CDlgSystemEditor"));
    resize(861, 501);
    setMinimumSize(748, 501);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setVerticalSpacing(6);
    const QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(9, margins.top(), margins.right(), 9);

    treeWidget = new QTreeWidget(this);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setDropIndicatorShown(false);
    treeWidget->setDragEnabled(false);
    treeWidget->setDragDropMode(QAbstractItemView::NoDragDrop);
    treeWidget->setDefaultDropAction(Qt::IgnoreAction);
    grid->addWidget(treeWidget, 0, 0);
    grid->addItem(new QSpacerItem(2, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);

    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(2);
    column->setContentsMargins(1, column->contentsMargins().top(), 1, 0);
    auto fixedGap = [column](int height) {
        column->addItem(new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
    };
    // Expanding spacers above and below the buttons keep the group in the middle of the column
    // when the dialog grows; the fixed gaps between the buttons don't stretch.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pushButton_MoveUp = MakeButton(this, "pushButton_MoveUp");
    column->addWidget(pushButton_MoveUp);
    fixedGap(13);
    pushButton_SystemSplit = MakeButton(this, "pushButton_SystemSplit");
    column->addWidget(pushButton_SystemSplit);
    fixedGap(13);
    pushButton_SplitAllStaves = MakeButton(this, "pushButton_SplitAllStaves");
    pushButton_SplitAllStaves->setMinimumWidth(155);
    column->addWidget(pushButton_SplitAllStaves);
    radioButton_SplitCurrentSystem = MakeScope(this, "radioButton_SplitCurrentSystem");
    column->addWidget(radioButton_SplitCurrentSystem);
    fixedGap(6);
    radioButton_SplitCurrentPage = MakeScope(this, "radioButton_SplitCurrentPage");
    radioButton_SplitCurrentPage->setChecked(true);
    column->addWidget(radioButton_SplitCurrentPage);
    fixedGap(6);
    radioButton_SplitWholeDocument = MakeScope(this, "radioButton_SplitWholeDocument");
    column->addWidget(radioButton_SplitWholeDocument);
    fixedGap(13);
    pushButton_MoveDown = MakeButton(this, "pushButton_MoveDown");
    column->addWidget(pushButton_MoveDown);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addLayout(column, 0, 2);
    grid->addItem(new QSpacerItem(2, 20, QSizePolicy::Preferred, QSizePolicy::Minimum), 0, 3);

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    // The preview is scaled to the label's present size, so this minimum is also the smallest area
    // a page is fitted into.
    label->setMinimumSize(310, 430);
    label->setBaseSize(310, 430);
    QFont previewFont(QStringLiteral("Segoe UI"), 9);
    previewFont.setKerning(true);
    label->setFont(previewFont);
    label->setAutoFillBackground(false);
    label->setFrameShape(QFrame::NoFrame);
    label->setFrameShadow(QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    grid->addWidget(label, 0, 4);

    checkBox_ForAllPages = new QCheckBox(this);
    checkBox_ForAllPages->setObjectName(QStringLiteral("checkBox_ForAllPages"));
    grid->addWidget(checkBox_ForAllPages, 1, 0);
    grid->addItem(new QSpacerItem(65, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
    pushButton_Apply = new QPushButton(this);
    pushButton_Apply->setObjectName(QStringLiteral("pushButton_Apply"));
    grid->addWidget(pushButton_Apply, 2, 2);
    grid->addItem(new QSpacerItem(25, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 4);

    retranslateUi();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    // Closing deletes the dialog, so it has to be created with new, and the owner must not use its
    // pointer after the close. As it isn't modal, the score can change while it is open, which
    // On_ClickedApply checks for.
    setAttribute(Qt::WA_DeleteOnClose);
    treeWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeWidget->setHeaderHidden(true);
    treeWidget->setAlternatingRowColors(true);
    // White text needs a dark ground on both kinds of row; the application's style leaves the base white.
    treeWidget->setStyleSheet(QStringLiteral(
        "background-color:rgb(45,45,45); alternate-background-color:rgb(65,65,65); color : white;"));
    const QString padding = QStringLiteral("QPushButton {padding-left: 5px; padding-right: 5px;}");
    pushButton_MoveUp->setStyleSheet(padding);
    pushButton_SystemSplit->setStyleSheet(padding);
    pushButton_MoveUp->setEnabled(false);
    pushButton_MoveDown->setEnabled(false);
    pushButton_SystemSplit->setEnabled(false);
    pushButton_SplitAllStaves->setEnabled(false);

    connect(pushButton_MoveUp, &QPushButton::clicked, this, &CDlgSystemEditor::On_ClickedMoveUp);
    connect(pushButton_MoveDown, &QPushButton::clicked, this, &CDlgSystemEditor::On_ClickedMoveDown);
    connect(pushButton_SystemSplit, &QPushButton::clicked, this, &CDlgSystemEditor::On_ClickedSystemSplit);
    connect(pushButton_SplitAllStaves, &QPushButton::clicked, this, &CDlgSystemEditor::On_ClickedSplitAllStaves);
    connect(checkBox_ForAllPages, &QCheckBox::stateChanged, this, &CDlgSystemEditor::On_ClickedApplyForAllPage);
    connect(pushButton_Apply, &QPushButton::clicked, this, &CDlgSystemEditor::On_ClickedApply);
    connect(treeWidget, &QTreeWidget::itemClicked, this, &CDlgSystemEditor::On_TreeItemClicked);

    checkBox_ForAllPages->hide();
    Init(true);
}

// The working copy belongs to the dialog until Apply hands it over. The score's signal is cut
// first, so no selection can reach a half-destroyed dialog, and the page, system and staff
// pointers are cleared because they point into the deleted copy.
CDlgSystemEditor::~CDlgSystemEditor()
{
    disconnect(m_staffSelection);
    delete m_pWorkScore;
    m_pWorkScore = nullptr;
    m_pPage = nullptr;
    m_pSystem = nullptr;
    m_pSystemStaff = nullptr;
}

void CDlgSystemEditor::retranslateUi()
{
    setWindowTitle(tr("Systems Editor"));
    treeWidget->headerItem()->setText(0, QStringLiteral("1"));
    pushButton_Apply->setText(tr("Apply"));
    pushButton_MoveUp->setText(tr("Move Up"));
    pushButton_SystemSplit->setText(tr("System Split"));
    pushButton_SplitAllStaves->setText(tr("Split All Staves"));
    radioButton_SplitCurrentSystem->setText(tr("Current System"));
    radioButton_SplitCurrentPage->setText(tr("Current Page"));
    radioButton_SplitWholeDocument->setText(tr("Whole Document"));
    pushButton_MoveDown->setText(tr("Move Down"));
    checkBox_ForAllPages->setText(tr("Apply For All Pages"));
    // The text takes the picture away: the page is drawn again over it.
    label->setText(tr("Image"));
    UpdatePreview(true);
}

// Asks the m_documentScore callback first and falls back on the score the copy was made from when
// there is no callback or it returns null. The result can therefore be another score than
// m_pSourceScore, and callers must expect null.
CScScore* CDlgSystemEditor::DocumentScore() const
{
    if (m_documentScore) {
        if (CScScore* score = m_documentScore())
            return score;
    }
    return m_pSourceScore.data();
}

// ---- the working copy and its tree
// -----------------------------------------------------------------------------------------------------

void CDlgSystemEditor::Init(bool bSelectFirstStaff)
{
    // A new copy replaces the old one and drops its edits, so m_bModified goes back to false with
    // it. A caller that wants to keep the copy, as Apply does, must set m_pWorkScore to null
    // first, or it is deleted here.
    delete m_pWorkScore;
    m_bModified = false;
    m_pWorkScore = nullptr;
    m_pPage = nullptr;
    m_pSystem = nullptr;
    m_pSystemStaff = nullptr;
    CScScore* source = m_pSourceScore.data();
    // With no score or no pages the dialog stays empty: the tree is cleared because its items
    // would point into the copy just deleted.
    if (!source || source->GetPageCount() == 0) {
        treeWidget->clear();
        return;
    }
    // The editor stands open beside the score, where a placement or a note input may have begun meanwhile:
    // it ends before the copy is read, and before Apply's new score goes on with a tool of the old one.
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->OnCmd_ESC();
    // One connection to the score at a time: a new source (after Apply) replaces the old one's.
    disconnect(m_staffSelection);
    m_staffSelection =
        connect(source, &CScScore::systemStaffSelected, this, &CDlgSystemEditor::On_SystemStaffSelected);

    // The inner block ends the builder's life before the copy is used further.
    m_pWorkScore = new CScScore(nullptr);
    {
        PartScoreBuilder builder(m_pWorkScore, source);
        builder.CopyWholeScore(false, true, false);
    }
    m_pWorkScore->GetPartList()->RegisterObjectID();

    // The editor opens on the page the score shows. A page number outside the copy falls back to
    // the first page: with 3 pages in the copy, 3 or -1 gives 0. The tree's page rows follow the
    // same numbers, so n also picks the row.
    CScPage* current = source->GetCurrentPage(false);
    int n = current ? current->GetPageNo() : 0;
    if (n < 0 || n >= m_pWorkScore->GetPageCount())
        n = 0;
    // Set before the row is selected, so the click handler finds the page unchanged and emits no
    // pageSelected for the page the score shows already.
    m_pPage = m_pWorkScore->GetPage(n);
    CountPartNames();
    FillTree();
    treeWidget->setCurrentItem(treeWidget->topLevelItem(n));
    UpdatePreview(false);
    if (bSelectFirstStaff)
        SelectTreeItem(n, 0, 0);
}

// Counts the parts for each base name of their instruments, from nothing on each call. Parts with
// the instruments "Violin 1", "Violin 2" and "Cello" give 2 for "Violin " and 1 for "Cello".
// CopyPartProperties takes the next number from here, so the counts must be renewed when parts are
// added.
void CDlgSystemEditor::CountPartNames()
{
    m_mapPartNameCount.clear();
    CScPartList* parts = m_pWorkScore ? m_pWorkScore->GetPartList() : nullptr;
    for (int i = 0; parts && i < parts->GetPartCount(); ++i) {
        if (CScPart* part = parts->GetPartAt(i))
            m_mapPartNameCount[CMString(BaseName(InstrumentOf(part)))] += 1;
    }
}

// Rebuilds the tree from the copy, three levels deep: page, system, staff. Page and system rows
// stand at the index of their object, but staff rows leave out hidden system staves and those
// without a staff, so a staff row is not an index in the system. On_SystemStaffSelected counts by
// the same test, and the two must stay alike.
void CDlgSystemEditor::FillTree()
{
    treeWidget->clear();
    if (!m_pWorkScore)
        return;
    for (int p = 0; p < m_pWorkScore->GetPageCount(); ++p) {
        CScPage* page = m_pWorkScore->GetPage(p);
        auto* pageItem = new QTreeWidgetItem(treeWidget, {QStringLiteral("Page %1").arg(p + 1)});
        pageItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(page)));
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            auto* systemItem = new QTreeWidgetItem(pageItem, {QStringLiteral("System %1").arg(s + 1)});
            systemItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(system)));
            for (int i = 0; system && i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
                if (!systemStaff || !systemStaff->IsVisible() || !systemStaff->GetStaff())
                    continue;
                // A negative staff number is shown and looked up as 0, so -1 appears as "(ID 0)".
                const int id = std::max<int>(systemStaff->GetStaffNo(), 0);
                QString name = m_pWorkScore->GetPartDisplayName(id);
                // A score whose parts carry no IDs (an imported one) names the staff after its own part.
                if (name.isEmpty() && systemStaff->GetPart())
                    name = QString(systemStaff->GetPart()->GetPartName()).simplified();
                auto* staffItem =
                    new QTreeWidgetItem(systemItem, {QStringLiteral("(ID %1)  %2").arg(id).arg(name)});
                staffItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(systemStaff)));
            }
        }
    }
}

// Rebuilds the tree and opens the rows that were open. They are remembered by place, not by item
// or object, because FillTree deletes the items and an edit may have deleted the objects. After a
// new system is inserted, an open second row stays the second row, whichever system stands there
// now. Open systems under a closed page are not remembered.
void CDlgSystemEditor::UpdateTree()
{
    QSet<int> pages;
    QSet<QPair<int, int>> systems;
    for (int p = 0; p < treeWidget->topLevelItemCount(); ++p) {
        QTreeWidgetItem* pageItem = treeWidget->topLevelItem(p);
        if (!pageItem->isExpanded())
            continue;
        pages.insert(p);
        for (int s = 0; s < pageItem->childCount(); ++s) {
            if (pageItem->child(s)->isExpanded())
                systems.insert({p, s});
        }
    }
    FillTree();
    for (int p = 0; p < treeWidget->topLevelItemCount(); ++p) {
        if (!pages.contains(p))
            continue;
        QTreeWidgetItem* pageItem = treeWidget->topLevelItem(p);
        pageItem->setExpanded(true);
        for (int s = 0; s < pageItem->childCount(); ++s) {
            if (systems.contains({p, s}))
                pageItem->child(s)->setExpanded(true);
        }
    }
}

// Selects a staff row by its row numbers and does what a click on it would do. A place that
// doesn't exist, such as a system that is gone, changes nothing, so callers may pass numbers
// remembered from before an edit.
void CDlgSystemEditor::SelectTreeItem(int nPage, int nSystem, int nStaff)
{
    QTreeWidgetItem* pageItem = treeWidget->topLevelItem(nPage);
    QTreeWidgetItem* systemItem = pageItem ? pageItem->child(nSystem) : nullptr;
    QTreeWidgetItem* staffItem = systemItem ? systemItem->child(nStaff) : nullptr;
    if (!staffItem)
        return;
    pageItem->setExpanded(true);
    systemItem->setExpanded(true);
    treeWidget->setCurrentItem(staffItem);
    treeWidget->scrollToItem(staffItem);
    // setCurrentItem emits no itemClicked, so the handler is called directly; without it the row
    // would be marked while the selected staff, the buttons and the preview stayed as they were.
    On_TreeItemClicked(staffItem, 0);
}

// Finds the row of a system staff after the tree was rebuilt. Pointers are only compared, so the
// argument must belong to the present copy. Null, or a staff without a row because it is hidden,
// leaves the selection alone.
void CDlgSystemEditor::SelectSystemStaffItem(CScSystemStaff* pSystemStaff)
{
    if (!pSystemStaff)
        return;
    for (int p = 0; p < treeWidget->topLevelItemCount(); ++p) {
        QTreeWidgetItem* pageItem = treeWidget->topLevelItem(p);
        for (int s = 0; s < pageItem->childCount(); ++s) {
            QTreeWidgetItem* systemItem = pageItem->child(s);
            for (int i = 0; i < systemItem->childCount(); ++i) {
                if (ItemObject(systemItem->child(i)) == pSystemStaff) {
                    SelectTreeItem(p, s, i);
                    return;
                }
            }
        }
    }
}

// The depth of the item tells what it stands for: no parent is a page, a parent without a parent
// of its own is a system, anything deeper is a staff.
void CDlgSystemEditor::On_TreeItemClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // Kept before the handlers replace m_pPage, so the signal goes out only on a change of page.
    // Its number counts from 1: going from page number 0 to 2 emits 3. With no page before, the
    // old number counts as 0.
    const int previousPage = m_pPage ? m_pPage->GetPageNo() : 0;
    CScObject* object = ItemObject(item);
    if (!item->parent())
        OnPageItemClicked(item, object);
    else if (!item->parent()->parent())
        OnSystemItemClicked(item, object);
    else
        OnSystemStaffItemClicked(item, object);
    if (m_pPage && m_pPage->GetPageNo() != previousPage)
        emit pageSelected(m_pPage->GetPageNo() + 1);
    UpdateButtons();
    // Forced, since a click within the same page moves the highlight although the page is the
    // same.
    UpdatePreview(true);
}

void CDlgSystemEditor::OnPageItemClicked(QTreeWidgetItem* item, CScObject* object)
{
    if (!object)
        return;
    m_pPage = qobject_cast<CScPage*>(object);
    m_pSystem = nullptr;
    m_pSystemStaff = nullptr;
    qDebug() << "Page item clicked:" << item->text(0);
}

// Selecting a system clears the staff, which turns off the move buttons: they need both a system
// and a staff.
void CDlgSystemEditor::OnSystemItemClicked(QTreeWidgetItem* item, CScObject* object)
{
    if (!object)
        return;
    auto* system = qobject_cast<CScSystem*>(object);
    m_pPage = PageOf(system);
    if (!m_pPage)
        return;
    m_pSystem = system;
    m_pSystemStaff = nullptr;
    qDebug() << "System item clicked:" << item->text(0);
}

// System and page are taken from the staff itself, not from the parent rows, so the three pointers
// agree with one another.
void CDlgSystemEditor::OnSystemStaffItemClicked(QTreeWidgetItem* item, CScObject* object)
{
    if (!object)
        return;
    m_pSystemStaff = qobject_cast<CScSystemStaff*>(object);
    m_pSystem = m_pSystemStaff ? m_pSystemStaff->GetSystem() : nullptr;
    m_pPage = PageOf(m_pSystem);
    qDebug() << "Staff item clicked:" << item->text(0);
}

// Follows a staff selection made in the score. The index counts all system staves, hidden ones
// too, while the tree has rows for visible ones, so it is turned into a row: with staves visible,
// hidden, visible, index 2 becomes row 1. The objects here are the score's and differ from the
// copy's, so only numbers are passed on.
void CDlgSystemEditor::On_SystemStaffSelected(int nIndex)
{
    CScScore* score = DocumentScore();
    CScSystem* system = score ? score->GetCurrentSystem() : nullptr;
    if (!system || !m_pPage)
        return;
    int row = 0;
    for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
        CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
        if (!systemStaff)
            continue;
        if (systemStaff->GetIndexInSystem() == nIndex) {
            SelectTreeItem(m_pPage->GetPageNo(), system->GetIndexInPage(), row);
            // This staff belongs to the score, not to the copy: its own highlight is switched off
            // once the dialog shows the selection.
            systemStaff->SetHighlightVisible(false);
            return;
        }
        if (systemStaff->IsVisible() && systemStaff->GetStaff())
            ++row;
    }
}

void CDlgSystemEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdatePreview(true);
}

// Draws the selected page of the copy into the label. Without bForce nothing happens while the
// page is the one drawn last; edits, a new selection and a new size must force it, because they
// change the picture but not the page.
void CDlgSystemEditor::UpdatePreview(bool bForce)
{
    if (!bForce && m_pPage == m_pPreviewPage)
        return;
    m_pPreviewPage = m_pPage;
    if (!m_pPage || !m_pWorkScore)
        return;
    CMDC measure;
    // The page's size is in logical units and the pixmap needs device pixels. A size that comes
    // out as 0 or less ends the drawing, since no picture can be painted on such a pixmap.
    const int w = static_cast<int>(measure.LPtoDPF(static_cast<float>(m_pPage->GetWidth())));
    const int h = static_cast<int>(measure.LPtoDPF(static_cast<float>(m_pPage->GetHeight())));
    if (w <= 0 || h <= 0)
        return;
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::white);
    {
        // The block ends the painting before the pixmap is scaled. The highlights are drawn first
        // so that staff lines and symbols come out on top of them; the filled staff highlight
        // would otherwise cover its staff.
        CMDC dc(&pixmap);
        dc.SetPrintingState(true);
        DrawSystemHighlight(&dc);
        DrawSystemStaffHighlight(&dc);
        m_pPage->Draw(&dc, m_pWorkScore);
    }
    // Keeping the proportions means the tighter side decides: a page of 2000 x 2800 pixels in a
    // label of 310 x 430 is limited by its height and comes out about 307 x 430.
    label->setPixmap(
        pixmap.scaled(label->geometry().width(), label->geometry().height(), Qt::KeepAspectRatio,
                      Qt::SmoothTransformation));
}

void CDlgSystemEditor::DrawSystemHighlight(CMDC* dc)
{
    if (!m_pSystem || !m_pPage)
        return;
    // From the system's own measures: its bounding box covers only what it draws itself, not its staves.
    const CMPoint origin = m_pSystem->GetAbsolutePos();
    CMRect rect(origin.x(), origin.y(), origin.x() + m_pSystem->GetWidth(), origin.y() + m_pSystem->GetHeight());
    // The page is drawn from its own corner, so its offset is taken off the absolute position. A
    // system at y 5000 on a page at 4000 starts at 1000, and the frame, 70 wider on each side, at
    // 930.
    const CMPoint page = m_pPage->GetOffsetPoint();
    rect.OffsetRect(-page.x(), -page.y());
    rect.InflateRect(70, 70);
    dc->FrameRect(rect, 4, kHighlightColor);
}

// Fills the ground of the selected staff over the system's width. A staff 80 high with its bottom
// line at 1500 covers 1420 to 1500, and 1400 to 1520 after the margin of 20. With no system the
// width is 0 and little more than the margin is filled.
void CDlgSystemEditor::DrawSystemStaffHighlight(CMDC* dc)
{
    if (!m_pSystemStaff || !m_pPage)
        return;
    const CMPoint origin = m_pSystemStaff->GetAbsolutePos();
    const int width = m_pSystem ? m_pSystem->GetWidth() : 0;
    // A system staff stands on its bottom line: its lines rise from its y.
    CMRect rect(origin.x(), origin.y() - m_pSystemStaff->GetStaffHeight(), origin.x() + width, origin.y());
    const CMPoint page = m_pPage->GetOffsetPoint();
    rect.OffsetRect(-page.x(), -page.y());
    rect.InflateRect(20, 20);
    dc->FillSolidRect(rect, kHighlightColor);
}

// The moved staff needs a column in the target for each of its bars: 4 bars fit a system of 4 or
// 5, but not one of 3. Null on either side gives false, so a missing neighbour needs no test of
// its own.
bool CDlgSystemEditor::CanJoin(CScSystem* pSource, CScSystem* pTarget)
{
    return pSource && pTarget && pTarget->GetBarCount() >= pSource->GetBarCount();
}

// Works out from the selection what may be done next. The steps narrow one another: the moves are
// first allowed by the staff's place in its system, then taken back where no neighbour can receive
// it, and the split is decided last from what is left.
void CDlgSystemEditor::UpdateButtons()
{
    if (!m_pWorkScore) {
        pushButton_SplitAllStaves->setEnabled(false);
        radioButton_SplitCurrentSystem->setEnabled(false);
        return;
    }
    pushButton_SystemSplit->setEnabled(false);
    pushButton_SplitAllStaves->setEnabled(true);
    radioButton_SplitCurrentSystem->setEnabled(m_pSystem && m_pSystem->GetVisibleSystemStaffCount() > 1);
    checkBox_ForAllPages->setEnabled(m_pWorkScore->GetPageCount() > 1);
    if (!m_pSystem || !m_pSystemStaff) {
        pushButton_MoveUp->setEnabled(false);
        pushButton_MoveDown->setEnabled(false);
        return;
    }
    CScSystemStaff* first = m_pSystem->GetFirstVisibleSystemStaff();
    CScSystemStaff* last = m_pSystem->GetLastVisibleSystemStaff();
    if (first && last) {
        // Only an end staff can move, the first up and the last down, since moving an inner one
        // would change the order of the staves. A lone staff is both first and last, so both
        // buttons start enabled for it.
        pushButton_MoveUp->setEnabled(m_pSystemStaff == first);
        pushButton_MoveDown->setEnabled(m_pSystemStaff == last);
    }
    CScPage* page = PageOf(m_pSystem);
    CScSystem* firstSystem = page ? page->GetSystemAt(0) : nullptr;
    CScSystem* lastSystem = page ? page->GetSystemAt(page->GetSystemCount() - 1) : nullptr;
    if (!firstSystem || !lastSystem)
        return;
    // A lone staff in the page's first system has no system above it, and one in the last system
    // none below; moves stay within the page.
    if (firstSystem->GetVisibleSystemStaffCount() == 1 && firstSystem->GetFirstVisibleSystemStaff() == m_pSystemStaff)
        pushButton_MoveUp->setEnabled(false);
    if (lastSystem->GetVisibleSystemStaffCount() == 1 && lastSystem->GetFirstVisibleSystemStaff() == m_pSystemStaff)
        pushButton_MoveDown->setEnabled(false);
    // A lone staff joins its neighbour only when that shows all its bars.
    if (m_pSystem->GetVisibleSystemStaffCount() == 1) {
        if (!CanJoin(m_pSystem, m_pSystem->GetPrevSystemInPage()))
            pushButton_MoveUp->setEnabled(false);
        if (!CanJoin(m_pSystem, m_pSystem->GetNextSystemInPage()))
            pushButton_MoveDown->setEnabled(false);
    }
    // Splitting is for an inner staff, which neither move can take. In a system of four, the
    // second staff enables the split and the first enables Move Up. A lone staff that can join no
    // neighbour also reaches the last line, where the count of more than 2 keeps the split off.
    if (pushButton_MoveUp->isEnabled() || pushButton_MoveDown->isEnabled())
        pushButton_SystemSplit->setEnabled(false);
    else
        pushButton_SystemSplit->setEnabled(m_pSystem->GetVisibleSystemStaffCount() > 2);
}

// ---- operations on the working copy
// -----------------------------------------------------------------------------------------------------

void CDlgSystemEditor::On_ClickedMoveUp()
{
    MoveStaff(true);
}

void CDlgSystemEditor::On_ClickedMoveDown()
{
    MoveStaff(false);
}

// Moves the selected end staff out of its system: a lone staff joins the next system in that
// direction, any other gets a new system beside its old one. The end is checked again here, so a
// call with an inner staff does nothing.
void CDlgSystemEditor::MoveStaff(bool bUp)
{
    if (!m_pSystem)
        return;
    CScSystemStaff* end = bUp ? m_pSystem->GetFirstVisibleSystemStaff() : m_pSystem->GetLastVisibleSystemStaff();
    if (!end || end != m_pSystemStaff)
        return;
    CScSystemStaff* result = m_pSystem->GetVisibleSystemStaffCount() == 1
                                 ? MoveStaffToNeighbourSystem(m_pSystemStaff, bUp)
                                 : SplitOffStaff(m_pSystem, m_pSystemStaff, bUp);
    // The old system may be gone, so the pointers are dropped before the tree is rebuilt;
    // selecting the row of the result sets them again. After a refused or cancelled move the
    // result is null: no staff stays selected, and m_bModified keeps its value.
    m_pSystemStaff = nullptr;
    m_pSystem = nullptr;
    UpdateTree();
    SelectSystemStaffItem(result);
    if (result)
        m_bModified = true;
    UpdateButtons();
}

// Makes a system of nBarCount empty columns on the page, before or after pSystem, and returns null
// before anything changes when there is no page or part list. The caller must choose nBarIndex so
// that the order of the columns matches the order of the systems. Callers find the new system's
// staves through it and decide themselves which are visible.
CScSystem* CDlgSystemEditor::InsertSystemBeside(CScSystem* pSystem, bool bBefore, int nBarIndex, int nBarCount)
{
    CScPage* page = PageOf(pSystem);
    CScPartList* parts = pSystem->GetPartList();
    if (!page || !parts)
        return nullptr;
    // The new system's bars are new columns in every staff: the bars the system shows now keep their music.
    parts->GetGuideStaff()->InsertGuideBars(nBarIndex, nBarCount, false);
    for (int s = 0; s < parts->GetStaffCount(); ++s)
        parts->GetStaffAt(s)->InsertBars(nBarIndex, nBarCount, false);
    parts->RebuildBarArrays();
    auto* system = static_cast<CScSystem*>(CreateScObject(&CScSystem::staticMetaObject, page));
    if (bBefore)
        page->InsertSubObjectBefore(pSystem, system);
    else
        page->InsertSubObjectAfter(pSystem, system);
    system->InitBars(0);
    system->SetFirstBarNo(nBarIndex, true, false);
    // Renumbers the systems that follow: they now start n columns later.
    system->SetBarCount(nBarCount, false, true);
    system->ChangeWidth(static_cast<short>(pSystem->GetWidth()), true, false);
    system->UpdateStaffBars(true, true);
    return system;
}

// Column k of one system goes to column k of the other; a column missing on either side is passed
// over. The staves' bars are updated last, since they follow the widths set here.
void CDlgSystemEditor::CopyColumns(CScSystem* pFrom, CScSystem* pTo)
{
    // The new system's columns were made empty: they take the layout (widths, spacing) of the columns they
    // repeat, so its bars stand as wide as those of the system it came from. Only the layout: the symbols of
    // a column (a tempo mark) would stand a second time, in the new system's bars.
    for (int k = 0; k < pTo->GetBarCount(); ++k) {
        CScGuideBar* from = pFrom->GetBarColumn(k);
        CScGuideBar* to = pTo->GetBarColumn(k);
        if (from && to)
            to->CopyColumnValues(from);
    }
    pTo->UpdateStaffBars(false, true);
}

// Gives one staff of a system a new system of its own, above or below, with as many bars. It is
// meant for the first visible staff going up or the last going down. A system with a single
// visible staff is refused, since it would be left empty. Returns the staff's place in the new
// system, or null.
CScSystemStaff* CDlgSystemEditor::SplitOffStaff(CScSystem* pSystem, CScSystemStaff* pSystemStaff, bool bUp)
{
    if (!pSystem || !pSystemStaff || !pSystem->GetScore() || !PageOf(pSystem) ||
        pSystem->GetVisibleSystemStaffCount() <= 1)
        return nullptr;
    CScSystemStaff* below = pSystemStaff->GetNextVisibleSystemStaff();
    // The distance to the next visible staff, by which the old system moves down at the end to
    // make room above. The last staff has none below it, so a move down leaves the system where it
    // stands.
    const int d = below ? std::abs(AbsY(pSystemStaff) - AbsY(below)) : 0;
    const int f = pSystem->GetFirstBarNo();
    const int n = pSystem->GetBarCount();
    // Where the new columns go. For a system with columns 8 to 11, a move down inserts at 12. A
    // move up inserts where the previous system ends, so a previous system with columns 4 to 7
    // gives 4 + 4 = 8; with no previous system it is 0.
    int i = f + n;
    if (bUp) {
        CScSystem* previous = pSystem->GetPrevSystem();
        i = previous ? previous->GetFirstBarNo() + previous->GetBarCount() : 0;
    }
    // Read before the insertion, so that the new system is placed from the old layout. Bottom line
    // less staff height is the top of the last staff, which is where a system split off downwards
    // begins.
    const CMPoint origin = pSystem->GetOffsetPoint();
    CScSystemStaff* lastVisible = pSystem->GetLastVisibleSystemStaff();
    const int lastY = lastVisible ? lastVisible->GetPosY() - lastVisible->GetStaffHeight() : 0;

    CScSystem* system = InsertSystemBeside(pSystem, bUp, i, n);
    if (!system)
        return nullptr;
    system->SetOffsetPoint(bUp ? origin : CMPoint(origin.x(), origin.y() + lastY));
    // The new system shows nothing until the moved staff is switched on; otherwise it would repeat
    // the old system's staves and spoil the pairing in Apply.
    for (int k = 0; k < system->GetSystemStaffCount(); ++k)
        system->GetSystemStaffAt(k)->SetVisible(false);
    CScSystemStaff* moved = system->FindSystemStaff(pSystemStaff->GetStaff());
    if (!moved)
        return nullptr;
    moved->SetVisible(true);
    // Raised past everything to the first place, so no hidden staff stands above it.
    RaiseSystemStaff(moved, true);
    moved->SetStaffNo(pSystemStaff->GetStaffNo());
    // Columns inserted at or before f push the old system's bars along by n: with f = 8, n = 4 and
    // i = 8 they now begin at 12. With i = 12 they still begin at 8.
    CopyStaffLineKinds(pSystemStaff, moved, i <= f ? f + n : f, i, n);
    system->UpdateStaffBars(true, true);
    CopyColumns(pSystem, system);

    if (bUp) {
        // Each visible staff below the moved one takes one visible place up, keeping the spacing; the moved
        // one ends last, where hiding it leaves no gap.
        for (int k = 0; k < pSystem->GetSystemStaffCount(); ++k) {
            if (CScSystemStaff* each = pSystem->GetSystemStaffAt(k))
                pSystem->MoveStaffUpOnePlace(each->GetStaff());
        }
    }
    // Hidden after its new place is visible, so the staff is still shown somewhere when
    // IsStaffShown looks. A part is removed only when none of the systems shows its staff any
    // more.
    pSystemStaff->SetVisible(false);
    if (!IsStaffShown(pSystemStaff->GetStaff(), nullptr))
        RemoveSingleStaffPart(pSystemStaff->GetStaff());
    pSystem->SetPosY(pSystem->GetPosY() + d);
    pSystem->UpdateStaffBars(false, true);
    m_pWorkScore->UpdateBarNumberMsgs();
    return moved;
}

// Moves the lone staff of a system into the next system up or down on the same page and deletes
// the system it leaves. The target shows it on a hidden staff of the same instrument or, if the
// user agrees, on the staff of a new part. Returns the staff's place in the target, or null.
CScSystemStaff* CDlgSystemEditor::MoveStaffToNeighbourSystem(CScSystemStaff* pSystemStaff, bool bUp)
{
    CScSystem* source = pSystemStaff ? pSystemStaff->GetSystem() : nullptr;
    CScScore* score = source ? source->GetScore() : nullptr;
    CScPage* page = PageOf(source);
    if (!score || !page)
        return nullptr;
    CScSystem* target = bUp ? source->GetPrevSystem() : source->GetNextSystem();
    if (!target || PageOf(target) != page || !CanJoin(source, target))
        return nullptr;
    CScPartList* parts = score->GetPartList();

    // Everything needed from the old layout is read now: deleting the bars below takes the source
    // system away and may shift the others.
    const short staffID = pSystemStaff->GetStaffNo();
    const CMPoint sourceOrigin = source->GetOffsetPoint();
    const int sourceStaffY = AbsY(pSystemStaff);
    std::map<CScSystem*, CMPoint> origins;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        if (CScSystem* system = page->GetSystemAt(s))
            origins[system] = system->GetOffsetPoint();
    }
    std::vector<std::pair<CScSystemStaff*, int>> targetStaffY;
    // Taken before the moved staff becomes visible, so the list holds just the staves the target
    // showed already. They are put back at these heights after a move down.
    for (CScSystemStaff* each = target->GetFirstVisibleSystemStaff(); each; each = each->GetNextVisibleSystemStaff())
        targetStaffY.emplace_back(each, AbsY(each));

    // A hidden staff of the same instrument in the target shows the moved staff there, its own ID first.
    // The instrument of a system staff is its own part's: imported scores carry no part IDs to look it up by.
    const QString instrument = InstrumentOf(pSystemStaff->GetPart());
    CScSystemStaff* candidate = nullptr;
    for (int k = 0; k < target->GetSystemStaffCount(); ++k) {
        CScSystemStaff* each = target->GetSystemStaffAt(k);
        if (!each || each->IsVisible() || InstrumentOf(each->GetPart()) != instrument)
            continue;
        // The staff with the same number wins at once, wherever it stands; otherwise the first
        // hidden staff of the instrument is kept while the search goes on.
        if (each->GetStaffNo() == staffID) {
            candidate = each;
            break;
        }
        if (!candidate)
            candidate = each;
    }
    CScStaff* shown = nullptr;
    CScPart* newPart = nullptr;
    if (candidate) {
        shown = candidate->GetStaff();
        candidate->SetVisible(true);
    } else {
        // Asked before anything in the copy has changed, so Cancel leaves it as it was.
        if (!ConfirmNewPart(staffID))
            return nullptr;
        newPart = parts->AddPart();
        if (!newPart)
            return nullptr;
        parts->RegisterPart(newPart);
        shown = newPart->GetStaffAt(0);
        target->UpdateStaffBars(false, false);
        // The order matters: CopyPartProperties gives the new part its instrument name,
        // CountPartNames counts by that name, and SetNewStaffNames takes its number from the
        // count. With one part "Violin" of instrument "Violin", the new part becomes "Violin2",
        // the count rises to 2 and the staff name ends in 2 as well.
        CopyPartProperties(pSystemStaff->GetPart(), newPart);
        CountPartNames();
        SetNewStaffNames(pSystemStaff->GetStaff(), shown);
    }
    CScSystemStaff* moved = target->FindSystemStaff(shown);
    if (!moved)
        return nullptr;
    moved->SetVisible(true);
    // Must come before the source's bars are deleted, as the line kinds are read from them. The
    // shorter of the two bar counts keeps the copying inside both systems.
    CopyStaffLineKinds(pSystemStaff, moved, source->GetFirstBarNo(), target->GetFirstBarNo(),
                       std::min(source->GetBarCount(), target->GetBarCount()));
    // A staff moving down goes to the top of the target, past visible staves. One moving up passes
    // hidden staves only and stops under the nearest visible one above it.
    RaiseSystemStaff(moved, !bUp);
    // The new part's staff is meant for the target alone; in the other systems, on any page, it
    // would add a visible staff that has no partner in the score at Apply.
    if (newPart)
        HideStaffInOtherSystems(shown, target);

    // The emptied system goes with its columns; the others stay where they stood on the page.
    score->DeleteBars(parts, source->GetFirstBarNo(), source->GetBarCount(), true, false);
    // The saved systems are looked up by pointer among those still on the page, so the entry of
    // the deleted one is never used.
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        auto found = origins.find(system);
        if (found != origins.end())
            system->SetOffsetPoint(found->second);
    }
    if (bUp) {
        // Puts the staff back at the height it had on the page: standing at 700 with a position of
        // 200 in its system, it needs 200 + 900 - 700 = 400 to reach 900.
        moved->SetPosY(moved->GetPosY() + sourceStaffY - AbsY(moved));
    } else {
        // The target takes the place of the deleted system, so the moved staff stands at its top.
        // That shifts the target's own staves too, and the loop undoes it: a target raised from
        // 900 to 600 brings a staff from 950 to 650, and its position grows by 300 to put it back.
        target->SetPosY(sourceOrigin.y());
        for (const auto& [each, y] : targetStaffY) {
            if (each->IsVisible())
                each->SetPosY(each->GetPosY() - (AbsY(each) - y));
        }
    }
    target->UpdateStaffBars(false, true);
    page->Invalidate();
    score->UpdateBarNumberMsgs();
    return moved;
}

// Carries a staff towards the top of its system one place at a time. At each step the two
// neighbours exchange both height and order, so the places keep their heights: A at 100, B at 160
// and C at 220 become C at 100, A at 160 and B at 220 when C is raised. Without bPassVisible it
// stops below the first visible staff it meets.
void CDlgSystemEditor::RaiseSystemStaff(CScSystemStaff* pSystemStaff, bool bPassVisible)
{
    CScSystem* system = pSystemStaff ? pSystemStaff->GetSystem() : nullptr;
    if (!system)
        return;
    for (int index = pSystemStaff->GetIndexInSystem(); index > 0; --index) {
        CScSystemStaff* current = system->GetSystemStaffAt(index);
        CScSystemStaff* previous = system->GetSystemStaffAt(index - 1);
        if (!current || !previous)
            continue;
        if (!bPassVisible && previous->IsVisible())
            break;
        const int y = current->GetPosY();
        current->SetPosY(previous->GetPosY());
        previous->SetPosY(y);
        system->SwapSubObjects(current, previous);
    }
}

// Copies the line kind of nCount bars, from column nFromBar in one staff to column nToBar in the
// other. The numbers count through the whole staff, not within a system, and must be those valid
// after an insertion. Bars missing on either side are skipped.
void CDlgSystemEditor::CopyStaffLineKinds(CScSystemStaff* pFrom, CScSystemStaff* pTo, int nFromBar, int nToBar,
                                          int nCount)
{
    CScStaff* from = pFrom ? pFrom->GetStaff() : nullptr;
    CScStaff* to = pTo ? pTo->GetStaff() : nullptr;
    if (!from || !to)
        return;
    for (int k = 0; k < nCount; ++k) {
        CScBar* source = from->GetBarAt(nFromBar + k);
        CScBar* target = to->GetBarAt(nToBar + k);
        if (source && target)
            target->SetStaffLineKind(source->GetStaffLineKind());
    }
}

// Searches all pages for a system that shows this staff; pExcept leaves one system out, and null
// leaves out none. A null staff counts as not shown.
bool CDlgSystemEditor::IsStaffShown(CScStaff* pStaff, CScSystem* pExcept)
{
    CScScore* score = pStaff ? pStaff->GetScore() : nullptr;
    for (int p = 0; score && p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            if (!system || system == pExcept)
                continue;
            for (int k = 0; k < system->GetSystemStaffCount(); ++k) {
                CScSystemStaff* each = system->GetSystemStaffAt(k);
                if (each && each->IsVisible() && each->GetStaff() == pStaff)
                    return true;
            }
        }
    }
    return false;
}

// Removes the part that consists of this one staff. A part of two or more staves stays, even if
// one is hidden everywhere, because its other staves need it. The loop ends right after the
// removal, as the part indexes have shifted by then. True means a part was removed.
bool CDlgSystemEditor::RemoveSingleStaffPart(CScStaff* pStaff)
{
    CScScore* score = pStaff ? pStaff->GetScore() : nullptr;
    CScPartList* parts = score ? score->GetPartList() : nullptr;
    for (int i = 0; parts && i < parts->GetPartCount(); ++i) {
        CScPart* part = parts->GetPartAt(i);
        if (part && part->GetStaffCount() == 1 && part->GetStaffAt(0) == pStaff) {
            parts->RemovePart(i);
            return true;
        }
    }
    return false;
}

void CDlgSystemEditor::HideStaffInOtherSystems(CScStaff* pStaff, CScSystem* pKeep)
{
    CScScore* score = pStaff ? pStaff->GetScore() : nullptr;
    for (int p = 0; score && p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            CScSystem* system = page->GetSystemAt(s);
            if (!system || system == pKeep)
                continue;
            if (CScSystemStaff* each = system->FindSystemStaff(pStaff))
                each->SetVisible(false);
        }
    }
}

// Waits for the user's answer; Cancel or closing the box gives false, and the move is then given
// up.
bool CDlgSystemEditor::ConfirmNewPart(int nStaffID)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"),
                    tr("Staff with ID %1 already exists in the target system. A new part will be created.")
                        .arg(nStaffID),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setWindowFlags(box.windowFlags() | Qt::Tool);
    return box.exec() == QMessageBox::Ok;
}

void CDlgSystemEditor::CopyPartProperties(CScPart* pFrom, CScPart* pTo)
{
    if (!pFrom || !pTo)
        return;
    const QString base = BaseName(pFrom->GetPartName());
    const QString abbreviation = BaseName(pFrom->GetAbbrevName());
    const int k = m_mapPartNameCount.value(CMString(base), 0) + 1;
    m_mapPartNameCount[CMString(base)] = k;
    pTo->SetPartName(CMString(base + QString::number(k)));
    pTo->SetAbbrevName(CMString(abbreviation + QString::number(k)));
    // The new part plays and transposes like the one it stands in for, so the staff sounds the same after
    // Apply.
    pTo->SetPartOption(pFrom->GetPartOption());
    pTo->SetPartTranspose(pFrom->GetPartTranspose());
    pTo->SetPartDiat(pFrom->GetPartDiat());
    pTo->SetScoreTranspose(pFrom->GetScoreTranspose());
    pTo->SetScoreDiat(pFrom->GetScoreDiat());
    pTo->SetMidiKeyRange(pFrom->GetLowestMidiKey(), pFrom->GetHighestMidiKey());
    pTo->SetInstrumentID(pFrom->GetInstrumentID());
    pTo->SetBracketGroupID(pFrom->GetBracketGroupID());
    pTo->SetInstrumentName(pFrom->GetInstrumentName());
    pTo->SetScannedName(pFrom->GetScannedName());
    pTo->SetVisible(pFrom->IsVisible());
    pTo->SetProgramNo(pFrom->GetProgramNo());
    // Staves are paired by index as far as both parts have them, and the names are added to those
    // the new staff may have already.
    for (int s = 0; s < pTo->GetStaffCount() && s < pFrom->GetStaffCount(); ++s) {
        CScStaff* from = pFrom->GetStaffAt(s);
        CScStaff* to = pTo->GetStaffAt(s);
        for (int n = 0; from && to && n < from->GetStaffNameCount(); ++n) {
            if (CScStaffNameMsg* name = from->GetStaffNameAt(n))
                to->AddStaffName(name->GetStringLine1(), name->GetStringLine2(), name->GetStringLine3(),
                                 name->GetStringLine4(), name->GetAlignType(), name->GetLineGap(),
                                 name->GetAbbrevName(), name->GetExtraNameMode());
        }
    }
}

// Numbers the first name of the new staff like its part, and writes the abbreviation into the
// second name, if there is one. Call it after CopyPartProperties and CountPartNames: it reads the
// part's name and the renewed count. Without a name on both staves it changes nothing.
void CDlgSystemEditor::SetNewStaffNames(CScStaff* pFrom, CScStaff* pTo)
{
    if (!pFrom || !pTo || pFrom->GetStaffNameCount() < 1 || pTo->GetStaffNameCount() < 1)
        return;
    CScPart* part = pTo->GetPart();
    if (!part)
        return;
    const QString base = BaseName(part->GetPartName());
    const QString k = QString::number(m_mapPartNameCount.value(CMString(base), 1));
    // The moved staff's own first name, numbered like its new part: scores without part IDs give every part
    // the same ID, so a look-up by ID could take another part's name. Its lines are joined by blanks so
    // "Violin I" stays two words.
    const QString abbreviation = QString(pFrom->GetStaffNameAt(0)->GetAbbrevName()).trimmed() + k;
    const QString text = QString(pFrom->GetStaffName()).trimmed() + k;
    const QRegularExpression blank(QStringLiteral(" "));
    CScStaffNameMsg* first = pTo->GetStaffNameAt(0);
    first->SetAbbrevName(CMString(abbreviation));
    first->SetFromText(CMString(text), blank);
    if (pTo->GetStaffNameCount() > 1) {
        CScStaffNameMsg* second = pTo->GetStaffNameAt(1);
        second->SetFromText(CMString(abbreviation), blank);
        second->SetAbbrevName(CMString(abbreviation));
    }
}

// Splits the system above the selected staff, which takes the visible staves below it along: of A,
// B, C and D with C selected, A and B stay and C and D go to the new system. The staff must have a
// visible neighbour on both sides.
void CDlgSystemEditor::On_ClickedSystemSplit()
{
    if (!m_pSystemStaff || !m_pSystem || m_pSystem->GetVisibleSystemStaffCount() <= 1 ||
        !m_pSystemStaff->GetPrevVisibleSystemStaff() || !m_pSystemStaff->GetNextVisibleSystemStaff())
        return;
    SystemStaffList list;
    for (CScSystemStaff* each = m_pSystemStaff; each; each = each->GetNextVisibleSystemStaff())
        list.emplace_back(each, m_pSystem);
    m_pSystemStaff = SplitSystem(list);
    if (m_pSystemStaff)
        m_bModified = true;
    if (m_bModified) {
        // The staff is kept in a local because the members are cleared before the rebuild; the
        // row's click handler then sets them from the new system.
        CScSystemStaff* select = m_pSystemStaff;
        m_pSystemStaff = nullptr;
        m_pSystem = nullptr;
        UpdateTree();
        SelectSystemStaffItem(select);
    }
}

// Moves the listed staves, top to bottom and all of one system, into a new system below it.
// Returns the top staff there, or null if no system could be made.
CScSystemStaff* CDlgSystemEditor::SplitSystem(SystemStaffList& list)
{
    if (list.empty() || !list.front().second)
        return nullptr;
    CScSystem* system = list.front().second;
    if (!system->GetScore() || !PageOf(system) || system->GetVisibleSystemStaffCount() <= 1)
        return nullptr;
    CScSystemStaff* first = list.front().first;
    // Distances from the first moved staff, read while the staves still stand in their old places.
    // Staves at 100, 160 and 230 give 0, 60 and 130.
    std::vector<int> offsets;
    for (const auto& entry : list)
        offsets.push_back(entry.first && first ? entry.first->GetPosY() - first->GetPosY() : 0);
    const int f = system->GetFirstBarNo();
    const int n = system->GetBarCount();
    const int i = f + n;
    const CMPoint origin = system->GetOffsetPoint();
    const int firstY = first ? first->GetPosY() - first->GetStaffHeight() : 0;
    CScSystem* lower = InsertSystemBeside(system, false, i, n);
    if (!lower)
        return nullptr;
    lower->SetOffsetPoint(origin.x(), origin.y() + firstY);
    for (int k = 0; k < lower->GetSystemStaffCount(); ++k)
        lower->GetSystemStaffAt(k)->SetVisible(false);
    for (const auto& entry : list) {
        CScSystemStaff* moved = entry.first ? lower->FindSystemStaff(entry.first->GetStaff()) : nullptr;
        if (!moved)
            continue;
        moved->SetVisible(true);
        moved->SetStaffNo(entry.first->GetStaffNo());
        CopyStaffLineKinds(entry.first, moved, f, i, n);
        // Raised past hidden staves only. As the list runs from top to bottom, each staff stops
        // below those placed before it, which keeps their order.
        RaiseSystemStaff(moved, false);
    }
    lower->UpdateStaffBars(true, true);
    CopyColumns(system, lower);
    // The old places are hidden only after the new ones are shown and the columns copied, so no
    // part loses its last visible staff on the way.
    for (const auto& entry : list) {
        if (!entry.first)
            continue;
        entry.first->SetVisible(false);
        if (!IsStaffShown(entry.first->GetStaff(), nullptr))
            RemoveSingleStaffPart(entry.first->GetStaff());
    }
    CScSystemStaff* top = lower->GetFirstVisibleSystemStaff();
    const int topY = top ? top->GetPosY() : 0;
    // The staves take their old spacing again under the new top staff: with the top at 40, the
    // offsets 0, 60 and 130 give 40, 100 and 170. The k-th visible staff has the k-th offset
    // because the order was kept.
    size_t k = 0;
    for (CScSystemStaff* each = top; each && k < offsets.size(); each = each->GetNextVisibleSystemStaff(), ++k)
        each->SetPosY(topY + offsets[k]);
    lower->UpdateStaffBars(false, true);
    system->UpdateStaffBars(false, true);
    m_pWorkScore->UpdateBarNumberMsgs();
    return top;
}

// Gives the staves within the chosen scope a system each. The scope of system or page needs a
// selection of that kind; without one no staff is split.
void CDlgSystemEditor::On_ClickedSplitAllStaves()
{
    if (!m_pWorkScore)
        return;
    if (radioButton_SplitCurrentSystem->isChecked() && m_pSystem) {
        SplitAllStavesOfSystem(m_pSystem);
    } else if (radioButton_SplitCurrentPage->isChecked() && m_pPage) {
        SplitAllStavesOfPage(m_pPage);
    } else if (radioButton_SplitWholeDocument->isChecked()) {
        for (int p = 0; p < m_pWorkScore->GetPageCount(); ++p)
            SplitAllStavesOfPage(m_pWorkScore->GetPage(p));
    }
    m_bModified = true;
    // The old selection may stand in a system that is gone.
    m_pSystem = nullptr;
    m_pSystemStaff = nullptr;
    UpdateTree();
    UpdateButtons();
    UpdatePreview(true);
}

// Takes the last staff off again and again until one is left. Each new system goes directly below
// the old one, so the order holds: from A, B and C, C goes first, then B lands between A and C. In
// columns, a system of 4 bars at 0 puts C at 4 to 7, and B's insertion pushes it to 8 to 11. A
// failed split ends the loop, which would otherwise never finish.
void CDlgSystemEditor::SplitAllStavesOfSystem(CScSystem* pSystem)
{
    while (pSystem && pSystem->GetVisibleSystemStaffCount() > 1) {
        CScSystemStaff* last = pSystem->GetLastVisibleSystemStaff();
        if (!last || !SplitOffStaff(pSystem, last, false))
            break;
    }
}

void CDlgSystemEditor::SplitAllStavesOfPage(CScPage* pPage)
{
    if (!pPage)
        return;
    // The systems are gathered first because splitting adds systems to the page, which would shift
    // the indexes under a running loop.
    std::vector<CScSystem*> systems;
    for (int s = 0; s < pPage->GetSystemCount(); ++s) {
        CScSystem* system = pPage->GetSystemAt(s);
        if (system && system->GetVisibleSystemStaffCount() > 1)
            systems.push_back(system);
    }
    for (CScSystem* system : systems)
        SplitAllStavesOfSystem(system);
}

void CDlgSystemEditor::On_ClickedApplyForAllPage(int) {}

// ---- Apply
// -----------------------------------------------------------------------------------------------------

void CDlgSystemEditor::CollectVisibleSystemStaves(CScPage* pPage, SystemStaffList& list)
{
    // Lists the page's visible staves from top to bottom, system by system. This order is the key
    // that ties the copy to the score in Apply, so both sides must be listed here or walked in the
    // same way. A null page gives an empty list.
    list.clear();
    for (int s = 0; pPage && s < pPage->GetSystemCount(); ++s) {
        CScSystem* system = pPage->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* each = system->GetSystemStaffAt(k);
            if (each && each->IsVisible())
                list.emplace_back(each, system);
        }
    }
}

// Fills the copy's page with the score's music. The list belongs to the score, the page to the
// copy, and j goes one further with each visible staff. If one system of three staves was split
// into three systems, entries 0, 1 and 2 go to the single staves of the first, second and third
// system.
void CDlgSystemEditor::CopyPageContent(CScPage* pPage, const SystemStaffList& list)
{
    size_t j = 0;
    for (int s = 0; pPage && s < pPage->GetSystemCount() && j < list.size(); ++s) {
        CScSystem* system = pPage->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount() && j < list.size(); ++k) {
            CScSystemStaff* each = system->GetSystemStaffAt(k);
            if (!each || !each->IsVisible())
                continue;
            CopyStaffBars(list[j].first, each);
            system->UpdateStaffBars(false, true);
            ++j;
        }
    }
}

// One list for each page, by page number from 0; a page without visible staves has an empty list,
// so its size can still be compared.
void CDlgSystemEditor::CollectPageStaffLists(CScScore* pScore, std::map<int, SystemStaffList>& lists)
{
    lists.clear();
    for (int p = 0; pScore && p < pScore->GetPageCount(); ++p)
        CollectVisibleSystemStaves(pScore->GetPage(p), lists[p]);
}

// Replaces the contents of the copy's bars by clones of the score's, bar by bar from the first
// column of each system. The column numbers differ between the two scores after an edit, so each
// side counts from its own system's start. The shorter system sets the number of bars.
void CDlgSystemEditor::CopyStaffBars(CScSystemStaff* pFrom, CScSystemStaff* pTo)
{
    CScSystem* fromSystem = pFrom ? pFrom->GetSystem() : nullptr;
    CScSystem* toSystem = pTo ? pTo->GetSystem() : nullptr;
    CScStaff* from = pFrom ? pFrom->GetStaff() : nullptr;
    CScStaff* to = pTo ? pTo->GetStaff() : nullptr;
    if (!fromSystem || !toSystem || !from || !to)
        return;
    // One map serves all bars of the staff: the notes are cloned through it, and it is cleared of
    // unlinked objects only after the last bar.
    CPtrConvertor map;
    const int count = std::min<int>(fromSystem->GetBarCount(), toSystem->GetBarCount());
    for (int k = 0; k < count; ++k) {
        CScBar* source = from->GetBarAt(fromSystem->GetFirstBarNo() + k);
        CScBar* target = to->GetBarAt(toSystem->GetFirstBarNo() + k);
        if (!source || !target || source == target)
            continue;
        // The copy's bars are empty but for what their attributes draw; the line kind a move set survives.
        const unsigned char lineKind = target->GetStaffLineKind();
        for (CScObject* sub = target->GetFirstSubObject(); sub;) {
            // The next object is fetched first, since the present one can't be asked after its
            // deletion.
            CScObject* next = sub->GetNextObject();
            sub->Delete(false);
            sub = next;
        }
        for (CScObject* sub = source->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // These aliases refer to symbols of the score's own columns. They are left out here,
            // and On_ClickedApply makes new ones for the copy afterwards.
            if (sub->IsKindOf(ScKind::kGuideMsgAlias) || sub->IsKindOf(ScKind::kMultiBarMsgAlias))
                continue;
            auto* note = qobject_cast<CScBaseNote*>(sub);
            CScObject* copy = note ? note->Clone(target, &map) : sub->Clone(target);
            if (!copy)
                continue;
            copy->SetTimePosition(sub->GetTimePosition());
            target->AddSubObject(copy);
        }
        target->SetStaffLineKind(lineKind);
        target->UpdateLayout(0, true);
    }
    map.DeleteUnlinkedObjects();
}

// Fills the edited copy with the score's music and makes it the book's score. Nothing happens
// without an edit. The score is read as it is now, so notes changed since the copy was made are
// carried over.
void CDlgSystemEditor::On_ClickedApply()
{
    CScScore* document = DocumentScore();
    if (!m_bModified || !m_pWorkScore || !document || document->GetPageCount() == 0)
        return;
    // The place is kept as numbers, as are the open rows: the pointers and items belong to a copy
    // and a tree that are replaced below.
    const int pageNo = m_pPage ? m_pPage->GetPageNo() : 0;
    const int systemNo = m_pSystem ? m_pSystem->GetIndexInPage() : 0;
    QSet<int> pages;
    QSet<QPair<int, int>> systems;
    for (int p = 0; p < treeWidget->topLevelItemCount(); ++p) {
        QTreeWidgetItem* pageItem = treeWidget->topLevelItem(p);
        if (pageItem->isExpanded())
            pages.insert(p);
        for (int s = 0; s < pageItem->childCount(); ++s) {
            if (pageItem->child(s)->isExpanded())
                systems.insert({p, s});
        }
    }
    std::map<int, SystemStaffList> lists;
    CollectPageStaffLists(document, lists);
    if (!m_pBook)
        return;
    // The copy pairs its staves with the score's by their place on each page; a score changed meanwhile
    // (pages or staves added or hidden) would put music on the wrong staves.
    bool bPairs = document->GetPageCount() == m_pWorkScore->GetPageCount();
    for (int p = 0; bPairs && p < m_pWorkScore->GetPageCount(); ++p) {
        SystemStaffList working;
        CollectVisibleSystemStaves(m_pWorkScore->GetPage(p), working);
        bPairs = working.size() == lists[p].size();
    }
    if (!bPairs) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cantivo"),
                        tr("The score has changed since the Systems Editor read it. Its staves no longer match "
                           "the edited systems, so nothing was applied."),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    for (int p = 0; p < m_pWorkScore->GetPageCount(); ++p)
        CopyPageContent(m_pWorkScore->GetPage(p), lists[p]);
    // The bars were filled without the aliases of the score's column symbols and spanners, which belong to
    // its own bars: without new ones tempo marks, jump marks, hairpins and endings would not be shown.
    FixCopiedGuideSymbols(document, m_pWorkScore);
    RemoveDuplicateTempoMarks(m_pWorkScore);
    CScPartList* parts = m_pWorkScore->GetPartList();
    for (int i = 0; i < parts->GetPartCount(); ++i) {
        if (CScPart* part = parts->GetPartAt(i))
            part->CleanUpMultiNodes();
    }
    m_pWorkScore->UpdateBarNumberMsgs();

    CScScore* applied = m_pWorkScore;
    // Each score records the change with the other one as partner: the new score's action names
    // the old one and the old score's names the new one, so the exchange can be taken in both
    // directions.
    applied->GetActionManager()->AddSetNewScoreAction(m_pBook, nullptr, document);
    document->GetActionManager()->AddSetNewScoreAction(m_pBook, applied, nullptr);
    // The book's holder owns neither score: the replaced one lives on for the undo.
    m_pWorkScore = nullptr;
    m_pPage = nullptr;
    m_pSystem = nullptr;
    m_pSystemStaff = nullptr;
    // The applied score is the new source. Init copies it again for further edits, so it must be
    // set before Init, and m_pWorkScore must be null by then or the score just handed over would
    // be deleted.
    m_pSourceScore = applied;
    ScEditorHost::Get()->ReplaceScore(m_pBook, applied);
    Init(false);
    // FillTree left all rows closed. The ones open before are opened by place, then the first
    // staff of the former system is selected, if that system still exists.
    for (int p = 0; p < treeWidget->topLevelItemCount(); ++p) {
        QTreeWidgetItem* pageItem = treeWidget->topLevelItem(p);
        if (pages.contains(p))
            pageItem->setExpanded(true);
        for (int s = 0; s < pageItem->childCount(); ++s) {
            if (systems.contains({p, s}))
                pageItem->child(s)->setExpanded(true);
        }
    }
    SelectTreeItem(pageNo, systemNo, 0);
}
