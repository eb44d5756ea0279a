/*
 * Shows one source file as a header with expand button, name and delete button above the list of
 * its pages. It keeps its row item because the item's size hint sets the height the list gives the
 * entry, so expanding and collapsing change that hint. Showing and deleting pages goes outward, to
 * the host for image and records and to the owning list for the other entries and the row. Either
 * may be null and is checked before use.
 */
#include "app/widgets/CFilesListItem.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CInnerListWidget.h"
#include "app/widgets/ScanLayoutHost.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
const char* const kExpandedIcon = ":/Image/Resources/images/btn25_normal.png";
const char* const kCollapsedIcon = ":/Image/Resources/images/btn24_normal.png";
} // namespace

// The owning list is kept from the constructor's parent, because setItemWidget later makes the
// list's viewport the parent. With a parent of another type m_pFiles is null.
CFilesListItem::CFilesListItem(QWidget* pParent, QListWidgetItem* pRow)
    : QFrame(pParent), m_pFiles(qobject_cast<CFilesList*>(pParent)), m_pRow(pRow),
      m_pExpandButton(new QPushButton(this)), m_pNameLabel(new QLabel(this)),
      m_pDeleteButton(new QPushButton(QStringLiteral("X"), this)), m_pPages(new CInnerListWidget(this))
{
    setStyleSheet(QStringLiteral("background-color: rgb(25, 25, 25);"));
    m_pExpandButton->setFlat(true);
    m_pExpandButton->setIcon(QIcon(QLatin1String(kExpandedIcon)));
    m_pExpandButton->setStyleSheet(QStringLiteral("border: none; min-width: 1px; min-height: 1px;"));
    m_pNameLabel->setStyleSheet(QStringLiteral(
        "QLabel{text-align:left; border: none; background: transparent; color: rgb(255,255,255);}"));
    m_pDeleteButton->setFlat(true);
    // Its own padding: the window style's push-button padding would leave the 16-pixel button no room for its
    // X.
    m_pDeleteButton->setStyleSheet(QStringLiteral(
        "QPushButton {color:rgb(204,204,204); border:none; padding: 0px; min-width: 1px; min-height: 1px;} "
        "QPushButton:hover{background-color: rgb(1,152,207);} QPushButton:pressed{background-color: "
        "rgb(92,92,92);}"));
    m_pPages->setStyleSheet(QStringLiteral("background-color: rgb(255,255,255);"));
    connect(m_pExpandButton, &QPushButton::clicked, this, &CFilesListItem::dropAction);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CFilesListItem::deleteAction);
}

QString CFilesListItem::GetText() const
{
    return m_pNameLabel ? m_pNameLabel->text() : QString();
}

void CFilesListItem::SetText(const QString& text)
{
    m_pNameLabel->setText(text);
}

int CFilesListItem::GetPageCount() const
{
    return m_pPages->count();
}

// No layout is used, so the parts are placed by hand: at a width of 200 the name gets 162 pixels
// and the delete button starts at 182. The page list's height follows the page count at the time
// of the resize.
void CFilesListItem::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    m_pExpandButton->setGeometry(0, 0, 20, 20);
    m_pNameLabel->setGeometry(22, 0, width() - 38, 20);
    m_pDeleteButton->setGeometry(width() - 18, 2, 16, 16);
    m_pPages->setGeometry(0, kHeaderHeight, width(), m_pPages->count() * CInnerListWidget::kRowHeight);
}

void CFilesListItem::ShowSelectedPage(bool bShow, bool bQuiet)
{
    const int nRow = m_pPages->GetSelectedRow();
    if (nRow < 0)
        return;
    QListWidgetItem* pItem = m_pPages->item(nRow);
    // The host gets the overall index: first index 3 and row 1 make page 4.
    if (ScanLayoutHost* pHost = m_pFiles ? m_pFiles->GetHost() : nullptr)
        pHost->ShowSourcePage(m_pPages->GetFirstIndex() + nRow, pItem->data(Qt::UserRole).toString(),
                              pItem->data(Qt::UserRole + 1).toInt(), bShow, bQuiet);
    if (!m_pFiles)
        return;
    // Each inner list has its own selection, so the others are cleared by hand to leave one
    // selected page in the whole list.
    for (int r = 0; r < m_pFiles->count(); ++r) {
        CFilesListItem* pEntry = m_pFiles->GetItemWidget(r);
        if (pEntry && pEntry != this)
            pEntry->getInnerListWidget()->clearSelection();
    }
    if (bQuiet)
        return;
    for (int r = 0; r < m_pFiles->count(); ++r) {
        CFilesListItem* pEntry = m_pFiles->GetItemWidget(r);
        if (!pEntry || pEntry->getInnerListWidget()->GetSelectedRow() < 0)
            continue;
        QListWidgetItem* pEntryRow = m_pFiles->item(r);
        // An entry that is fully in view stays where it is. One taller than the viewport can never
        // be, so it is centred on every call that is not quiet.
        if (!m_pFiles->viewport()->rect().contains(m_pFiles->visualItemRect(pEntryRow)))
            m_pFiles->scrollToItem(pEntryRow, QAbstractItemView::PositionAtCenter);
        break;
    }
}

// Collapsing only hides the pages; they stay in their list, so page counts and overall indexes do
// not change. UpdateEntryHeights reads the same hidden state and keeps a collapsed entry at header
// height.
void CFilesListItem::dropAction()
{
    if (m_pPages->isHidden()) {
        m_pPages->show();
        m_pRow->setSizeHint(QSize(0, m_pPages->count() * CInnerListWidget::kRowHeight + kHeaderHeight));
        m_pExpandButton->setIcon(QIcon(QLatin1String(kExpandedIcon)));
    } else {
        m_pPages->hide();
        m_pRow->setSizeHint(QSize(0, kHeaderHeight));
        m_pExpandButton->setIcon(QIcon(QLatin1String(kCollapsedIcon)));
    }
}

void CFilesListItem::deleteAction()
{
    if (CScoreDoc::GetPlayingDoc() || !m_pFiles)
        return;
    ScanLayoutHost* pHost = m_pFiles->GetHost();
    if (pHost && !m_bIgnoreSaveDialog && GetPageCount() > 0 && m_pFiles->GetPieceCount() > 0) {
        // The entry may be destroyed while the question is open. The QPointer is null then, and no
        // member may be read any more.
        QPointer<CFilesListItem> pThis(this);
        if (pHost->AskSaveProject(false) == QMessageBox::Cancel || !pThis)
            return;
    }
    // The page records go from the last to the first, so the indexes below stay valid.
    const int nFirst = m_pPages->GetFirstIndex();
    // With first index 3 and 2 pages, record 4 goes first, then 3.
    for (int k = m_pPages->count(); k >= 1; --k) {
        if (pHost)
            pHost->RemoveScanPage(nFirst + k - 1);
    }
    // From the row's removal on only the local pointers are used, so nothing below reads a member
    // of this entry.
    CFilesList* pFiles = m_pFiles;
    pFiles->RemoveEntry(m_pRow, true);
    if (pFiles->count() == 0 && pHost)
        pHost->ClearDocument();
    if (pHost) {
        if (CScoreView* pView = pHost->GetFrameView()->GetScoreView()) {
            pView->RedrawView(CMRect(), true);
            pView->update();
        }
    }
}
