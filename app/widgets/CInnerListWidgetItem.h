#pragma once

#include <QFrame>
#include <QString>

class CInnerListWidget;
class QLabel;
class QPushButton;

// The widget of one page row of a file entry: the page's number over all entries, its thumbnail and the
// close button that removes the page from the project.
class CInnerListWidgetItem : public QFrame
{
    Q_OBJECT

public:
    explicit CInnerListWidgetItem(CInnerListWidget* pList);

    // A new path loads a new thumbnail; the same path keeps the one shown.
    void SetImagePath(const QString& path);
    QString GetImagePath() const { return m_strImagePath; }
    // The shown page number (1-based).
    void SetNumber(int nNumber);
    int GetNumber() const { return m_nNumber; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    CInnerListWidget* GetList() const { return m_pList; }

public slots:
    void on_CloseButton_clicked();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QString m_strImagePath;
    int m_nNumber = 0;
    bool m_bSelected = false;
    CInnerListWidget* m_pList;
    QLabel* m_pNumberLabel;
    QLabel* m_pThumbnailLabel;
    QPushButton* m_pCloseButton;
};
