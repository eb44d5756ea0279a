#pragma once

#include <QFrame>

class CFilesList;
class CInnerListWidget;
class QLabel;
class QListWidgetItem;
class QPushButton;

// The widget of one file entry of the file list: the expand button, the source file's name, the delete
// button, and below them the page list.
class CFilesListItem : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 20;

    CFilesListItem(QWidget* pParent, QListWidgetItem* pRow);

    CInnerListWidget* getInnerListWidget() const { return m_pPages; }
    CFilesList* GetFilesList() const { return m_pFiles; }
    QListWidgetItem* GetRow() const { return m_pRow; }
    void SetRow(QListWidgetItem* pRow) { m_pRow = pRow; }
    QString GetText() const;
    void SetText(const QString& text);
    // The source file the pages came from (its full path).
    QString GetSourcePath() const { return m_strSourcePath; }
    void SetSourcePath(const QString& path) { m_strSourcePath = path; }
    void SetIgnoreSaveDialogFlag(bool bIgnore) { m_bIgnoreSaveDialog = bIgnore; }
    int GetPageCount() const;
    // Shows the selected page of this entry in the source pane (and its score page with bShow).
    void ShowSelectedPage(bool bShow, bool bQuiet);

public slots:
    void dropAction();
    void deleteAction();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    CFilesList* m_pFiles;
    QListWidgetItem* m_pRow;
    QPushButton* m_pExpandButton;
    QLabel* m_pNameLabel;
    QPushButton* m_pDeleteButton;
    CInnerListWidget* m_pPages;
    QString m_strSourcePath;
    bool m_bIgnoreSaveDialog = false;
};
