/*
 * Keeps the files of a scan as rows, each carrying a CFilesListItem whose inner list holds the
 * pages. An overall page index is an entry's first index plus the row in its inner list;
 * UpdateEntryHeights and Renumber count the first indexes and the total again from the top after
 * entries were inserted, moved or removed. Dragging an entry runs through startDrag:
 * BeginEntryDrag notes the source, dropEvent the target, and EndEntryDrag does the move once the
 * drag has returned. Without a host the rows still work, but no page records change.
 */
#include "app/widgets/CFilesList.h"

#include "app/widgets/CFilesListItem.h"
#include "app/widgets/CInnerListWidget.h"
#include "app/widgets/CInnerListWidgetItem.h"
#include "app/widgets/ScanLayoutHost.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "platform/imaging/ImageFileCheck.h"
#include "recognition/run/COCRMusic.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>

// Marks a drag as an entry of such a list. The data stored under it is empty; what is moved stands
// in the drag members.
const char* const CFilesList::kEntryMimeType = "image/x-file-piece";

namespace {

// Dots per inch the image file states; 300 (the scans' resolution) when it states none.
int GetImageResolution(const QString& path)
{
    // A file reported here is not given to the reader at all and gets the default.
    if (IsCutShortPng(path))
        return 300;
    QImageReader reader(path);
    const QImage image = reader.read();
    // The image states dots per metre: 11811 times 0.0254 is 299.9994, rounded to 300. An image
    // that could not be read states 0 and so ends at the default too.
    const int nDpi = qRound(image.dotsPerMeterX() * 0.0254);
    return nDpi > 0 ? nDpi : 300;
}

QString PageToolTip(const QString& path)
{
    // Without a backslash lastIndexOf gives -1, and the + 1 makes that 0, so the whole path is
    // returned.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

CFilesList::CFilesList(QWidget* pParent) : QListWidget(pParent)
{
    setDragEnabled(true);
    setViewMode(QListView::ListMode);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(176);
    setStyleSheet(QStringLiteral(
        "QListWidget {background-color: rgb(55,55,55); border: none;} "
        "QScrollBar:vertical {border: 1px solid #191919; background: #373737; margin: 0px;} "
        "QScrollBar::handle:vertical {background: #505050; margin: 2px;} "
        "QScrollBar::add-line:vertical {height: 0px;} QScrollBar::sub-line:vertical {height: 0px;} "
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: none;} "
        "QScrollBar::handle:vertical { border-radius: 4px; }"));
}

COCRMusic* CFilesList::GetProject() const
{
    return m_pHost ? &m_pHost->GetScanProject() : nullptr;
}

bool CFilesList::AddFile(int nRow, QListWidgetItem* pRow, const QString& path)
{
    return AddEntry(nRow, pRow, QStringList{path}, path);
}

bool CFilesList::AddFile(int nRow, QListWidgetItem* pRow, const QStringList& paths, const QString& sourcePath)
{
    return AddEntry(nRow, pRow, paths, sourcePath);
}

bool CFilesList::AddEntry(int nRow, QListWidgetItem* pRow, const QStringList& paths, const QString& sourcePath)
{
    if (!pRow)
        return false;
    const QString fileName = QFileInfo(sourcePath).fileName();
    auto* pEntry = new CFilesListItem(this, pRow);
    pEntry->SetSourcePath(sourcePath);
    CInnerListWidget* pPages = pEntry->getInnerListWidget();
    // The total so far is the right first index only for an entry put last. With entries of 3 and
    // 2 pages a new one gets 5; if it goes to row 0, UpdateEntryHeights below turns that into 0
    // and shifts the others.
    pPages->SetFirstIndex(m_nPieceCount);
    int nHeight = 0;
    if (paths.size() == 1)
        nHeight = pPages->AddSinglePage(paths[0], fileName);
    else if (paths.size() > 1)
        nHeight = pPages->AddPages(paths, fileName);
    // Height 0 also covers an empty path list. Neither object is in a row yet, so both are deleted
    // here, and the caller must not touch pRow after false unless it passed null.
    if (nHeight == 0) {
        delete pEntry;
        delete pRow;
        return false;
    }
    pEntry->SetText(fileName);
    pRow->setSizeHint(QSize(0, nHeight + CFilesListItem::kHeaderHeight));
    // The row must be in the list before setItemWidget can attach a widget to it.
    insertItem(nRow, pRow);
    setItemWidget(pRow, pEntry);
    pEntry->installEventFilter(this);
    m_nPieceCount += pPages->count();
    // An entry put anywhere but last moves the pages below it.
    if (nRow < count() - 1)
        UpdateEntryHeights();
    return true;
}

// Null for a row out of range or one without a widget, which the loops over the rows skip. The
// cast relies on setItemWidget being called with CFilesListItem objects only.
CFilesListItem* CFilesList::GetItemWidget(int nRow) const
{
    QListWidgetItem* pRow = item(nRow);
    return pRow ? static_cast<CFilesListItem*>(itemWidget(pRow)) : nullptr;
}

int CFilesList::GetFirstPageIndexOfRow(int nRow) const
{
    CFilesListItem* pEntry = GetItemWidget(nRow);
    return pEntry ? pEntry->getInnerListWidget()->GetFirstIndex() : -1;
}

// Takes each entry's page count off n until the rest falls inside an entry: with entries of 3 and
// 2 pages, n = 4 passes the first, leaves 1 and selects the second page of the second. An n beyond
// the last page selects nothing.
void CFilesList::SelectPiece(int n, bool bShow, bool bQuiet)
{
    if (n < 0)
        return;
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        const int nPages = pEntry->GetPageCount();
        if (n < nPages) {
            pEntry->getInnerListWidget()->SelectRow(n, bShow, bQuiet);
            return;
        }
        n -= nPages;
    }
}

// Searches by the stored first indexes, so they must be up to date, while SelectPiece counts the
// pages itself. An n that no entry covers gives an empty string.
QString CFilesList::GetPiecePath(int n) const
{
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        CInnerListWidget* pPages = pEntry->getInnerListWidget();
        if (n >= pPages->GetFirstIndex() && n < pPages->GetFirstIndex() + pPages->count())
            return pPages->item(n - pPages->GetFirstIndex())->data(Qt::UserRole).toString();
    }
    return QString();
}

// Compares item pointers while counting from the top, so the result does not depend on the stored
// first indexes. A null or foreign item gives -1.
int CFilesList::GetPieceIndex(QListWidgetItem* pPageRow) const
{
    int nIndex = 0;
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        CInnerListWidget* pPages = pEntry->getInnerListWidget();
        for (int k = 0; k < pPages->count(); ++k, ++nIndex) {
            if (pPages->item(k) == pPageRow)
                return nIndex;
        }
    }
    return -1;
}

QListWidgetItem* CFilesList::FindSelectedPageItem() const
{
    // The loop has no early end: should two entries hold a selection at the same time, the lower
    // one wins.
    QListWidgetItem* pFound = nullptr;
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        const int nRow = pEntry->getInnerListWidget()->GetSelectedRow();
        if (nRow >= 0)
            pFound = pEntry->getInnerListWidget()->item(nRow);
    }
    return pFound;
}

int CFilesList::GetNeighbourPageIndex(QListWidgetItem* pPageRow, bool bForward) const
{
    const int nIndex = GetPieceIndex(pPageRow);
    if (nIndex < 0)
        return -1;
    const int nNeighbour = bForward ? nIndex + 1 : nIndex - 1;
    // There is no wrap-around: of 5 pages, page 4 has no next and page 0 no previous one, and both
    // cases give -1.
    return nNeighbour < 0 || nNeighbour >= m_nPieceCount ? -1 : nNeighbour;
}

void CFilesList::RemovePiece(int n)
{
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        CInnerListWidget* pPages = pEntry->getInnerListWidget();
        if (n < pPages->GetFirstIndex() || n >= pPages->GetFirstIndex() + pPages->count())
            continue;
        pPages->RemovePage(pPages->item(n - pPages->GetFirstIndex()), true);
        if (m_pHost)
            m_pHost->RemoveScanPage(n);
        // An entry that lost its last page goes as well, and RemoveEntry then renumbers the rest.
        // The loop must not run on after that, because r would name a different entry.
        if (pPages->count() == 0)
            RemoveEntry(item(r), true);
        return;
    }
}

// Changes the first page whose path is exactly oldPath. The path is held twice, in the page widget
// and under Qt::UserRole, with the resolution beside it. The search reads the widget while
// MoveEntry and ShowSelectedPage read the item's data, so all of them have to change together.
bool CFilesList::ChangeFilePath(const QString& oldPath, const QString& newPath)
{
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        CInnerListWidget* pPages = pEntry->getInnerListWidget();
        for (int k = 0; k < pPages->count(); ++k) {
            QListWidgetItem* pPage = pPages->item(k);
            auto* pWidget = static_cast<CInnerListWidgetItem*>(pPages->itemWidget(pPage));
            if (!pWidget || pWidget->GetImagePath() != oldPath)
                continue;
            pWidget->SetImagePath(newPath);
            pPage->setData(Qt::ToolTipRole, PageToolTip(newPath));
            pPage->setData(Qt::UserRole, newPath);
            // The file is read under its new name, so it has to be there before this call;
            // otherwise the page is noted with 300.
            pPage->setData(Qt::UserRole + 1, GetImageResolution(newPath));
            return true;
        }
    }
    return false;
}

void CFilesList::SetEntryWidth(int nWidth)
{
    for (int r = 0; r < count(); ++r)
        item(r)->setSizeHint(QSize(nWidth - 16, item(r)->sizeHint().height()));
}

void CFilesList::ExpandAll()
{
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        pEntry->getInnerListWidget()->show();
        item(r)->setSizeHint(QSize(0, pEntry->GetPageCount() * CInnerListWidget::kRowHeight +
                                          CFilesListItem::kHeaderHeight));
    }
}

void CFilesList::SetDragDropEnabled(bool bEnabled)
{
    setDragEnabled(bEnabled);
    setAcceptDrops(bEnabled);
    viewport()->setAcceptDrops(bEnabled);
    // The inner lists have drag and drop switches of their own, so the setting is passed down to
    // the entries present at this moment.
    for (int r = 0; r < count(); ++r) {
        if (CFilesListItem* pEntry = GetItemWidget(r)) {
            pEntry->getInnerListWidget()->setDragEnabled(bEnabled);
            pEntry->getInnerListWidget()->setAcceptDrops(bEnabled);
            pEntry->getInnerListWidget()->viewport()->setAcceptDrops(bEnabled);
        }
    }
}

void CFilesList::RemoveEntry(QListWidgetItem* pRow, bool bDestroyWidget)
{
    if (!pRow)
        return;
    const int nRow = row(pRow);
    if (nRow < 0)
        return;
    // Taking the row out hands its widget to deleteLater: the delete button being handled ends safely.
    Q_UNUSED(bDestroyWidget);
    // takeItem hands the row item to the caller, so it is deleted here.
    delete takeItem(nRow);
    // nRow now names the entry that followed the removed one, which is the one Renumber selects if
    // the selection went with the row.
    Renumber(nRow);
    if (count() == 0)
        emit empty();
}

void CFilesList::UpdateEntryHeights()
{
    m_nPieceCount = 0;
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        CInnerListWidget* pPages = pEntry->getInnerListWidget();
        pPages->SetFirstIndex(m_nPieceCount);
        int nHeight = CFilesListItem::kHeaderHeight;
        // isHidden() reports only the page list's own state. isVisible() would also be false while
        // a parent is not shown, and expanded entries would then shrink to their headers.
        if (!pPages->isHidden()) {
            nHeight += CInnerListWidget::kRowHeight * pPages->count();
            if (pEntry->height() != nHeight) {
                QRect geometry = pEntry->geometry();
                geometry.setHeight(nHeight);
                pEntry->setGeometry(geometry);
            }
        }
        if (item(r)->sizeHint().height() != nHeight)
            item(r)->setSizeHint(QSize(0, nHeight));
        pPages->UpdatePageNumbers();
        m_nPieceCount += pPages->count();
    }
}

// Counts the first indexes and the total again and makes sure that a page is selected while there
// are entries. nRow is where to look for a new selection, used only when no entry holds one any
// more.
void CFilesList::Renumber(int nRow)
{
    if (m_pHost) {
        if (CScoreView* pView = m_pHost->GetFrameView()->GetScoreView())
            pView->UpdatePageVisibility();
    }
    int nRunning = 0;
    bool bSelected = false;
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (!pEntry)
            continue;
        CInnerListWidget* pPages = pEntry->getInnerListWidget();
        pPages->SetFirstIndex(nRunning);
        nRunning += pPages->count();
        pPages->UpdatePageNumbers();
        bSelected = bSelected || pPages->GetSelectedRow() >= 0;
    }
    m_nPieceCount = nRunning;
    if (bSelected)
        return;
    // If the last of three entries was removed, nRow is 2 with 2 rows left, and row 1 is taken. In
    // an empty list nRow becomes -1, GetItemWidget returns null and nothing is selected.
    if (nRow >= count())
        nRow = count() - 1;
    if (CFilesListItem* pEntry = GetItemWidget(nRow))
        pEntry->getInnerListWidget()->SelectRow(0, true, false);
}

void CFilesList::MoveEntry(int nRow, int nTargetRow)
{
    CFilesListItem* pEntry = GetItemWidget(nRow);
    if (!pEntry || nTargetRow < 0 || nTargetRow >= count())
        return;
    // Both indexes are counted while the entry is still at its old place. With entries of 2, 3 and
    // 1 pages, moving row 2 to row 1 gives source 5, target 2 and a block of 1 page.
    const int nSourceIndex = pEntry->getInnerListWidget()->GetFirstIndex();
    const int nTargetIndex =
        nTargetRow == 0 ? 0
                        : GetFirstPageIndexOfRow(nTargetRow - 1) + GetItemWidget(nTargetRow - 1)->GetPageCount();
    if (nSourceIndex == nTargetIndex || nRow == nTargetRow)
        return;
    // The entry is made again at its new row from its pages; the records move as one block.
    CInnerListWidget* pPages = pEntry->getInnerListWidget();
    QStringList paths;
    QList<int> resolutions;
    for (int k = 0; k < pPages->count(); ++k) {
        paths << pPages->item(k)->data(Qt::UserRole).toString();
        resolutions << pPages->item(k)->data(Qt::UserRole + 1).toInt();
    }
    auto* pRow = new QListWidgetItem;
    auto* pCopy = new CFilesListItem(this, pRow);
    pCopy->SetSourcePath(pEntry->GetSourcePath());
    pCopy->SetText(pEntry->GetText());
    for (int k = 0; k < paths.size(); ++k)
        pCopy->getInnerListWidget()->AddPage(k, paths[k], resolutions[k]);
    pRow->setSizeHint(item(nRow)->sizeHint());
    // The copy goes in before the old row comes out, so the entry lands directly above the target:
    // of three rows, row 0 moved to row 2 ends as row 1.
    insertItem(nTargetRow, pRow);
    setItemWidget(pRow, pCopy);
    pCopy->installEventFilter(this);
    if (COCRMusic* pProject = GetProject())
        pProject->MovePages(nSourceIndex, nTargetIndex, paths.size());
    // The order is part of the project: closing it without a question would lose the move.
    if (m_pHost)
        m_pHost->MarkProjectChanged();
    // The old row is looked up again because the insertion may have pushed it down: row 2 moved to
    // row 0 stands at 3 by now.
    delete takeItem(row(pEntry->GetRow()));
    // First indexes, heights and total are set for the new order; Renumber(0) then selects the
    // first page of the top entry if no entry has a selection.
    UpdateEntryHeights();
    Renumber(0);
}

// QListWidget::clear is not virtual: called through a base pointer it would empty the rows but
// leave the count and the records and emit nothing. The signal also comes when the list was empty
// already.
void CFilesList::clear()
{
    QListWidget::clear();
    m_nPieceCount = 0;
    if (COCRMusic* pProject = GetProject())
        pProject->FreePages();
    emit empty();
}

void CFilesList::dragEnterEvent(QDragEnterEvent* pEvent)
{
    if (pEvent->mimeData()->hasFormat(QLatin1String(kEntryMimeType)))
        pEvent->accept();
    else
        pEvent->ignore();
}

void CFilesList::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (pEvent->mimeData()->hasFormat(QLatin1String(kEntryMimeType))) {
        pEvent->setDropAction(Qt::MoveAction);
        pEvent->accept();
    } else {
        pEvent->ignore();
    }
}

// Only notes the target. The base method is not called and no row changes here; the move waits for
// EndEntryDrag, when the drag is over.
void CFilesList::dropEvent(QDropEvent* pEvent)
{
    if (!pEvent->mimeData()->hasFormat(QLatin1String(kEntryMimeType)) || count() == 0) {
        pEvent->ignore();
        return;
    }
    // A drop below the last entry counts as a drop on it.
    int nTarget = count() - 1;
    for (int r = 0; r < count(); ++r) {
        CFilesListItem* pEntry = GetItemWidget(r);
        if (pEntry && pEntry->geometry().contains(pEvent->pos())) {
            nTarget = r;
            break;
        }
    }
    m_nDragTargetRow = nTarget;
    // The end of the entry above the target, which is where the moved pages will begin.
    m_nDragTargetIndex = nTarget == 0 ? 0 : GetFirstPageIndexOfRow(nTarget - 1) + GetItemWidget(nTarget - 1)->GetPageCount();
    pEvent->setDropAction(Qt::MoveAction);
    pEvent->accept();
}

void CFilesList::BeginEntryDrag(int nRow)
{
    m_pDraggedEntry = item(nRow);
    m_nDragSourceIndex = m_pDraggedEntry ? GetFirstPageIndexOfRow(nRow) : -1;
    // Stays -1 unless dropEvent of this list sets it, so a drag that is cancelled or dropped
    // elsewhere moves nothing.
    m_nDragTargetIndex = -1;
    m_nDragTargetRow = -1;
}

void CFilesList::EndEntryDrag(Qt::DropAction action)
{
    // The entry was kept as an item, not as a row number, so its present row is asked for only
    // now.
    if (action == Qt::MoveAction && m_pDraggedEntry && m_nDragSourceIndex >= 0 && m_nDragTargetIndex >= 0 &&
        m_nDragSourceIndex != m_nDragTargetIndex)
        MoveEntry(row(m_pDraggedEntry), m_nDragTargetRow);
    m_pDraggedEntry = nullptr;
    m_nDragSourceIndex = -1;
    m_nDragTargetIndex = -1;
    m_nDragTargetRow = -1;
}

void CFilesList::startDrag(Qt::DropActions)
{
    BeginEntryDrag(currentRow());
    if (!m_pDraggedEntry)
        return;
    auto* pMime = new QMimeData;
    pMime->setData(QLatin1String(kEntryMimeType), QByteArray());
    auto* pDrag = new QDrag(this);
    pDrag->setMimeData(pMime);
    // exec() returns after the drop, so dropEvent has set the target by then. The base startDrag
    // is left out because after a move it would remove the dragged row itself.
    EndEntryDrag(pDrag->exec(Qt::MoveAction));
}

// Sees the events of the entry widgets that AddEntry and MoveEntry registered. With Alt held each
// wheel event steps one page, and it is consumed even at either end or without a selection, so the
// list does not scroll as well.
bool CFilesList::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Wheel) {
        auto* pWheel = static_cast<QWheelEvent*>(pEvent);
        if (pWheel->modifiers() & Qt::AltModifier) {
            if (QListWidgetItem* pSelected = FindSelectedPageItem(); pSelected && !pWheel->angleDelta().isNull()) {
                // Alt turns the wheel's vertical steps into horizontal ones on most desktops.
                const bool bForward = pWheel->angleDelta().x() <= 0;
                // An x of 120 asks for the previous page, -120 for the next.
                const int nNeighbour = GetNeighbourPageIndex(pSelected, bForward);
                if (nNeighbour >= 0)
                    SelectPiece(nNeighbour, true, false);
            }
            pEvent->accept();
            return true;
        }
    }
    return QListWidget::eventFilter(pWatched, pEvent);
}
