/*
 * Shows the pages of one file entry as rows, each a list item that holds the path and resolution
 * and carries a widget that shows the number and selection. Selection is kept in the row widgets,
 * and a change made by click or by code goes through one highlighting step that then tells the
 * owning entry. Reordering by drag is a copy followed by a removal: the drop inserts a second row,
 * then the end of the drag deletes the original, reports the move to the project and selects the
 * moved page.
 */
#include "app/widgets/CInnerListWidget.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "app/widgets/CInnerListWidgetItem.h"
#include "app/widgets/ScanLayoutHost.h"
#include "recognition/run/COCRMusic.h"

#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

const char* const CInnerListWidget::kPageMimeType = "image/x-scan-item";

namespace {

// The tooltip of a page row: the path after its last backslash, the whole path when it holds none.
QString PageToolTip(const QString& path)
{
    // Without a backslash lastIndexOf gives -1, so mid starts at 0 and keeps the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

// The owner is also the Qt parent, so the list is destroyed with its entry.
CInnerListWidget::CInnerListWidget(CFilesListItem* pOwner) : QListWidget(pOwner), m_pOwner(pOwner)
{
    setDragEnabled(true);
    setViewMode(QListView::ListMode);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("border:none;"));
    connect(this, &QListWidget::itemClicked, this, &CInnerListWidget::itemClicked);
}

// Returns the height of the new row, so a caller can sum up how much the list grew.
int CInnerListWidget::AddPage(int nRow, const QString& path, int nResolution)
{
    auto* pItem = new QListWidgetItem;
    pItem->setData(Qt::ToolTipRole, PageToolTip(path));
    pItem->setData(Qt::UserRole, path);
    // startDrag reads both roles back to build the drag payload.
    pItem->setData(Qt::UserRole + 1, nResolution);
    pItem->setSizeHint(QSize(151, kRowHeight));
    insertItem(nRow, pItem);
    auto* pWidget = new CInnerListWidgetItem(this);
    pWidget->SetImagePath(path);
    // The item must already be in the list here, because a row widget is attached through the
    // item's place in the model.
    setItemWidget(pItem, pWidget);
    // Inserting shifts the rows below, so all are renumbered, the new one included.
    UpdatePageNumbers();
    return kRowHeight;
}

COCRMusic* CInnerListWidget::Project() const
{
    CFilesList* pFiles = m_pOwner ? m_pOwner->GetFilesList() : nullptr;
    return pFiles ? pFiles->GetProject() : nullptr;
}

int CInnerListWidget::AddSinglePage(const QString& path, const QString& fileName)
{
    if (COCRMusic* pProject = Project())
        pProject->AddPage(CMString(path), CMString(fileName));
    return AddPage(0, path, 300);
}

// The new pages go in order to rows 0, 1, 2 and so on, ahead of rows already present.
int CInnerListWidget::AddPages(const QStringList& paths, const QString& fileName)
{
    int nHeight = 0;
    for (int i = 0; i < paths.size(); ++i) {
        nHeight += AddPage(i, paths[i], 300);
        if (COCRMusic* pProject = Project())
            pProject->AddPage(CMString(paths[i]), CMString(fileName));
    }
    return nHeight;
}

// Leaves the project alone; EndPageDrag reports the move itself. The flag decides whether removing
// the selected row also clears the selection.
void CInnerListWidget::RemovePage(QListWidgetItem* pItem, bool bDestroyWidget)
{
    if (!pItem)
        return;
    auto* pWidget = static_cast<CInnerListWidgetItem*>(itemWidget(pItem));
    // Read before the row is taken out, since the widget goes with it.
    const bool bWasSelected = pWidget && pWidget->IsSelected();
    // Taking the row out hands its widget to deleteLater, so the close button being handled ends safely.
    delete takeItem(row(pItem));
    if (bDestroyWidget && bWasSelected)
        clearSelection();
    if (CFilesList* pFiles = m_pOwner->GetFilesList())
        pFiles->UpdateEntryHeights();
}

void CInnerListWidget::SelectRow(int nRow, bool bShow, bool bQuiet)
{
    QListWidgetItem* pItem = item(nRow);
    if (!pItem)
        return;
    setCurrentRow(nRow);
    HighlightRow(pItem, bShow, bQuiet);
}

void CInnerListWidget::UpdatePageNumbers()
{
    for (int r = 0; r < count(); ++r) {
        // With a first index of 3, row 0 shows 4.
        if (auto* pWidget = static_cast<CInnerListWidgetItem*>(itemWidget(item(r))))
            pWidget->SetNumber(m_nFirstIndex + r + 1);
    }
}

void CInnerListWidget::HighlightRow(QListWidgetItem* pItem, bool bShow, bool bQuiet)
{
    for (int r = 0; r < count(); ++r) {
        if (auto* pWidget = static_cast<CInnerListWidgetItem*>(itemWidget(item(r))))
            pWidget->SetSelected(item(r) == pItem);
    }
    // Called after the flags are set, so GetSelectedRow already gives the new row.
    m_pOwner->ShowSelectedPage(bShow, bQuiet);
}

int CInnerListWidget::GetSelectedRow() const
{
    for (int r = 0; r < count(); ++r) {
        auto* pWidget = static_cast<CInnerListWidgetItem*>(itemWidget(item(r)));
        if (pWidget && pWidget->IsSelected())
            return r;
    }
    return -1;
}

void CInnerListWidget::itemClicked(QListWidgetItem* pItem)
{
    HighlightRow(pItem, true, true);
}

void CInnerListWidget::clearSelection()
{
    for (int r = 0; r < count(); ++r) {
        if (auto* pWidget = static_cast<CInnerListWidgetItem*>(itemWidget(item(r))))
            pWidget->SetSelected(false);
    }
    // Qt's own selection is separate from the row widgets' flags, so both are cleared.
    QListWidget::clearSelection();
}

void CInnerListWidget::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasFormat(QLatin1String(kPageMimeType)))
        pEvent->accept();
    else
        pEvent->ignore();
}

void CInnerListWidget::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (pEvent->mimeData()->hasFormat(QLatin1String(kPageMimeType))) {
        pEvent->setDropAction(Qt::MoveAction);
        pEvent->accept();
    } else {
        pEvent->ignore();
    }
}

void CInnerListWidget::dropEvent(QDropEvent* pEvent)
{
    if (!pEvent->mimeData()->hasFormat(QLatin1String(kPageMimeType))) {
        pEvent->ignore();
        return;
    }
    QByteArray payload = pEvent->mimeData()->data(QLatin1String(kPageMimeType));
    QDataStream stream(&payload, QIODevice::ReadOnly);
    qint32 nResolution = 0;
    QString path;
    // The order must match what startDrag writes: resolution, then path.
    stream >> nResolution >> path;
    // A page of another entry's list: pages only move within their own file.
    if (m_nDragSourceRow == -1)
        return;
    // Integer division: a drop two and a half rows down gives row 2.
    m_nDragTargetRow = pEvent->pos().y() / kRowHeight;
    if (m_nDragTargetRow != m_nDragSourceRow && m_nDragTargetRow >= 0)
        AddPage(m_nDragTargetRow, path, nResolution);
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

void CInnerListWidget::BeginPageDrag(int nRow)
{
    // The item is kept by pointer because its row can change: dragging row 3 to row 1 inserts the
    // copy at 1 and pushes the original to 4.
    m_pDraggedPage = item(nRow);
    m_nDragSourceRow = m_pDraggedPage ? nRow : -1;
    m_nDragTargetRow = -1;
}

void CInnerListWidget::EndPageDrag(Qt::DropAction action)
{
    // The target row stays -1 unless this list took the drop, so a cancelled drag changes nothing.
    if (action == Qt::MoveAction && m_nDragSourceRow >= 0 && m_nDragTargetRow >= 0 &&
        m_nDragSourceRow != m_nDragTargetRow) {
        RemovePage(m_pDraggedPage, true);
        if (COCRMusic* pProject = Project())
            pProject->MovePage(m_nFirstIndex + m_nDragSourceRow, m_nFirstIndex + m_nDragTargetRow);
        // The order is part of the project: closing it without a question would lose the move.
        if (CFilesList* pFiles = m_pOwner->GetFilesList(); pFiles && pFiles->GetHost())
            pFiles->GetHost()->MarkProjectChanged();
        // Moving down, the removal pulls the copy up by one: from 0 to 2 it ends at row 1. Moving
        // up, from 3 to 1, it stays at 1.
        SelectRow(m_nDragTargetRow >= m_nDragSourceRow ? m_nDragTargetRow - 1 : m_nDragTargetRow, true, false);
    }
    // Reset after every drag, since dropEvent takes a source row of -1 to mean a page from another
    // list.
    m_nDragSourceRow = -1;
    m_nDragTargetRow = -1;
    m_pDraggedPage = nullptr;
}

// Replaces Qt's version, which would remove the selected rows itself after a move.
void CInnerListWidget::startDrag(Qt::DropActions)
{
    const int nRow = currentRow();
    QListWidgetItem* pItem = item(nRow);
    if (!pItem)
        return;
    BeginPageDrag(nRow);
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << qint32(pItem->data(Qt::UserRole + 1).toInt()) << pItem->data(Qt::UserRole).toString();
    auto* pMime = new QMimeData;
    pMime->setData(QLatin1String(kPageMimeType), payload);
    auto* pDrag = new QDrag(this);
    pDrag->setMimeData(pMime);
    // exec returns when the drag is over, so dropEvent has already inserted the copy and set the
    // target row.
    EndPageDrag(pDrag->exec(Qt::MoveAction));
}
