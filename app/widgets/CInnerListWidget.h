#pragma once

#include <QListWidget>

class CFilesListItem;
class COCRMusic;

// The page list of one file entry: one row per page image, in the order of the project's page records.
// Each row carries the image path (Qt::UserRole) and its resolution in dots per inch (Qt::UserRole + 1).
class CInnerListWidget : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 120;
    static const char* const kPageMimeType;

    explicit CInnerListWidget(CFilesListItem* pOwner);

    CFilesListItem* GetOwner() const { return m_pOwner; }
    // Overall page index of row 0.
    int GetFirstIndex() const { return m_nFirstIndex; }
    void SetFirstIndex(int nIndex) { m_nFirstIndex = nIndex; }

    // A page row at nRow, without a page record; answers the row's height.
    int AddPage(int nRow, const QString& path, int nResolution);
    // One page with its record appended to the project; answers the height added.
    int AddSinglePage(const QString& path, const QString& fileName);
    // Every path as a page, each with its record; answers the height added.
    int AddPages(const QStringList& paths, const QString& fileName);
    // Takes the row out; with bDestroyWidget its widget goes too (later, so that a button of it that is
    // being handled finishes first).
    void RemovePage(QListWidgetItem* pItem, bool bDestroyWidget);
    void SelectRow(int nRow, bool bShow, bool bQuiet);
    // Every row with a widget shows first index + row + 1.
    void UpdatePageNumbers();
    // Highlights the row (every other one plain) and shows its page.
    void HighlightRow(QListWidgetItem* pItem, bool bShow, bool bQuiet);
    // The first selected row, -1 when none.
    int GetSelectedRow() const;
    // The page move of a drag (tests drive the drop itself): the row being dragged, and the end of the drag.
    void BeginPageDrag(int nRow);
    void EndPageDrag(Qt::DropAction action);

public slots:
    void itemClicked(QListWidgetItem* pItem);
    void clearSelection();

protected:
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // The scan project of the list this page list's entry belongs to; null without one.
    COCRMusic* Project() const;

    int m_nFirstIndex = 0;
    CFilesListItem* m_pOwner;
    int m_nDragSourceRow = -1;
    int m_nDragTargetRow = -1;
    QListWidgetItem* m_pDraggedPage = nullptr;
};
