#pragma once

#include <QListWidget>

class CFilesListItem;
class COCRMusic;
class ScanLayoutHost;

// The scan layout's list of the files of the scan project (images and PDFs): one entry per source file with
// its page images below it. The pages of all entries, top to bottom, are numbered from 0 (the overall page
// index), and overall page n is always page record n of the scan project: every operation that adds, moves
// or removes pages changes the records the same way.
class CFilesList : public QListWidget
{
    Q_OBJECT

public:
    static const char* const kEntryMimeType;

    explicit CFilesList(QWidget* pParent = nullptr);

    // The window that holds the list, handed over when the window builds its form; its entries and pages
    // reach the scan project and the window's page operations through it. Null: the list changes no records.
    void SetHost(ScanLayoutHost* pHost) { m_pHost = pHost; }
    ScanLayoutHost* GetHost() const { return m_pHost; }
    // The scan project whose records follow the list; null without a host.
    COCRMusic* GetProject() const;

    // An entry at nRow for one image that is its own page; pRow is the caller's new row item, which the
    // list takes (or deletes on failure).
    bool AddFile(int nRow, QListWidgetItem* pRow, const QString& path);
    // An entry at nRow for a source file with its page images.
    bool AddFile(int nRow, QListWidgetItem* pRow, const QStringList& paths, const QString& sourcePath);
    void SelectPiece(int n, bool bShow, bool bQuiet);
    QString GetPiecePath(int n) const;
    int GetPieceCount() const { return m_nPieceCount; }
    int GetPieceIndex(QListWidgetItem* pPageRow) const;
    QListWidgetItem* FindSelectedPageItem() const;
    int GetNeighbourPageIndex(QListWidgetItem* pPageRow, bool bForward) const;
    void RemovePiece(int n);
    bool ChangeFilePath(const QString& oldPath, const QString& newPath);
    CFilesListItem* GetItemWidget(int nRow) const;
    void SetEntryWidth(int nWidth);
    void ExpandAll();
    void SetDragDropEnabled(bool bEnabled);
    // Takes the entry row out (its widget goes later, so that a button of it being handled finishes first);
    // the page records are the caller's, who removes them through the window page by page.
    void RemoveEntry(QListWidgetItem* pRow, bool bDestroyWidget = true);
    // First indexes, entry heights and page numbers from the pages the entries hold.
    void UpdateEntryHeights();
    void Renumber(int nRow);
    // Moves the entry at nRow before the entry at nTargetRow (the drop's rule), records included.
    void MoveEntry(int nRow, int nTargetRow);
    // The entry move of a drag (tests drive the drop itself).
    void BeginEntryDrag(int nRow);
    void EndEntryDrag(Qt::DropAction action);
    // The overall index of the first page of row nRow's entry.
    int GetFirstPageIndexOfRow(int nRow) const;

signals:
    void empty();

public slots:
    void clear();

protected:
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void startDrag(Qt::DropActions supportedActions) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool AddEntry(int nRow, QListWidgetItem* pRow, const QStringList& paths, const QString& sourcePath);

    ScanLayoutHost* m_pHost = nullptr;
    int m_nPieceCount = 0;
    QListWidgetItem* m_pDraggedEntry = nullptr;
    int m_nDragSourceIndex = -1;
    int m_nDragTargetIndex = -1;
    int m_nDragTargetRow = -1;
};
