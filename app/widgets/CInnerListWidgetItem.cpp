/*
 * Draws one page row and lets the user remove that page. The number, thumbnail and close button
 * are child widgets without a layout, so each resize places them by hand. The setters change only
 * what the row shows. A click on the close button is the path that changes data: the row leaves
 * the list, its page leaves the host's project, and the entries are renumbered.
 */
#include "app/widgets/CInnerListWidgetItem.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CFilesListItem.h"
#include "app/widgets/CInnerListWidget.h"
#include "app/widgets/ScanLayoutHost.h"
#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "platform/imaging/ImageFileCheck.h"

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
// Without its own padding the button takes the window style's push-button padding, which leaves a 16-pixel
// button no room for its X.
const char* const kCloseButtonStyle =
    "QPushButton {color:rgb(204,204,204); border:none; padding: 0px; min-width: 1px; min-height: 1px;} "
    "QPushButton:hover{background-color: rgb(1,152,207);} QPushButton:pressed{background-color: "
    "rgb(92,92,92);}";
} // namespace

CInnerListWidgetItem::CInnerListWidgetItem(CInnerListWidget* pList)
    : QFrame(pList), m_pList(pList), m_pNumberLabel(new QLabel(this)), m_pThumbnailLabel(new QLabel(this)),
      m_pCloseButton(new QPushButton(QStringLiteral("X"), this))
{
    // Starts in the unselected colours, the same ones SetSelected(false) sets, so a new row needs
    // no call to look right.
    setMinimumSize(151, CInnerListWidget::kRowHeight);
    setStyleSheet(QStringLiteral("background-color: rgb(56,56,56);"));
    m_pNumberLabel->setFixedSize(35, 20);
    m_pNumberLabel->setAlignment(Qt::AlignCenter);
    m_pNumberLabel->setStyleSheet(QStringLiteral("color:rgb(204,204,204); background:transparent;"));
    m_pThumbnailLabel->setFixedSize(100, 100);
    m_pThumbnailLabel->setScaledContents(true);
    m_pCloseButton->setFixedSize(16, 16);
    m_pCloseButton->setFlat(true);
    m_pCloseButton->setStyleSheet(QLatin1String(kCloseButtonStyle));
    connect(m_pCloseButton, &QPushButton::clicked, this, &CInnerListWidgetItem::on_CloseButton_clicked);
}

void CInnerListWidgetItem::SetImagePath(const QString& path)
{
    if (path == m_strImagePath)
        return;
    m_strImagePath = path;
    // A page cut short gets no thumbnail, as an unreadable one.
    QPixmap thumbnail = IsCutShortPng(path) ? QPixmap() : QPixmap(path);
    // The picture is squeezed to a 300 x 300 square without regard to its proportions, and the
    // label scales that down to its own 100 x 100. A null pixmap skips the scaling and clears the
    // thumbnail of the previous path.
    if (!thumbnail.isNull())
        thumbnail = thumbnail.scaled(300, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_pThumbnailLabel->setPixmap(thumbnail);
}

void CInnerListWidgetItem::SetNumber(int nNumber)
{
    // The stored number starts at 0, so the first 1-based number always reaches the label.
    if (nNumber == m_nNumber)
        return;
    m_nNumber = nNumber;
    m_pNumberLabel->setText(QString::number(nNumber));
}

void CInnerListWidgetItem::SetSelected(bool bSelected)
{
    m_bSelected = bSelected;
    setStyleSheet(bSelected ? QStringLiteral("background-color: rgb(79,79,79);")
                            : QStringLiteral("background-color: rgb(56,56,56);"));
    m_pNumberLabel->setStyleSheet(bSelected
                                      ? QStringLiteral("color:rgb(204,204,204); background-color:rgb(0,153,204);")
                                      : QStringLiteral("color:rgb(204,204,204); background:transparent;"));
}

void CInnerListWidgetItem::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    // Number and thumbnail share the top edge of a 100-pixel band centred in the height: a row 120
    // high puts both at y = 10.
    m_pNumberLabel->move(0, (height() - 100) / 2);
    // The 35 keeps the thumbnail right of the number label. At a width of 255 it starts at (255 -
    // 155) / 2 + 35 = 85.
    m_pThumbnailLabel->move((width() - 155) / 2 + 35, (height() - 100) / 2);
    m_pCloseButton->move(width() - 18, 2);
}

// Removes this page from list and project. Nothing happens while a score is playing, when the user
// cancels the question, or when this widget no longer belongs to a row. The question comes up only
// when the list has a host and at least one piece.
void CInnerListWidgetItem::on_CloseButton_clicked()
{
    if (CScoreDoc::GetPlayingDoc())
        return;
    CFilesListItem* pOwner = m_pList->GetOwner();
    if (CFilesList* pFiles = pOwner->GetFilesList();
        pFiles && pFiles->GetHost() && pFiles->GetPieceCount() > 0) {
        // The question's event loop may run the list's other changes: the row is looked up after it.
        QPointer<CInnerListWidgetItem> pThis(this);
        if (pFiles->GetHost()->AskSaveProject(false) == QMessageBox::Cancel || !pThis)
            return;
    }
    // The widget does not know its row, as rows shift when others are removed, so it searches the
    // list for itself.
    int nRow = -1;
    for (int r = 0; r < m_pList->count(); ++r) {
        if (m_pList->itemWidget(m_pList->item(r)) == this) {
            nRow = r;
            break;
        }
    }
    if (nRow < 0)
        return;
    // The project counts pages over all entries: with a first index of 5, row 2 is page index 7.
    // The index is taken while the row is still in the list.
    const int nIndex = m_pList->GetFirstIndex() + nRow;
    CFilesList* pFiles = pOwner->GetFilesList();
    ScanLayoutHost* pHost = pFiles ? pFiles->GetHost() : nullptr;
    m_pList->RemovePage(m_pList->item(nRow), true);
    if (pHost)
        pHost->RemoveScanPage(nIndex);
    // Renumbering needs the owner's row, so it comes before an owner left without pages is
    // deleted. From there on the code uses just pHost, not the owner or this widget.
    if (pFiles)
        pFiles->Renumber(pFiles->row(pOwner->GetRow()));
    if (m_pList->count() == 0)
        pOwner->deleteAction();
    if (pHost) {
        if (CScoreView* pView = pHost->GetFrameView()->GetScoreView()) {
            pView->ArrangePages();
            pView->RedrawView(CMRect(), true);
            pView->update();
        }
    }
}
