#pragma once

#include <QList>
#include <QWidget>
#include <set>

class QHBoxLayout;
class QToolButton;

// A row of numbered page buttons between "<" and ">": as many as fit, the pages the score view shows drawn
// highlighted. It moves nothing itself: it asks for a page with pageSelected, and the main window shows that
// page and tells the navigator what the view shows through selectPages. Page numbers count from 1.
class CPageNavigator : public QWidget
{
    Q_OBJECT

public:
    CPageNavigator(int nPagesCount, int nMinButtons);
    CPageNavigator(QWidget* pParent, int nPagesCount, int nMinButtons);

    // As many page buttons as fit beside the parent's scroll bar, at least the minimum, at most the pages.
    void layoutButtons();
    void ensureSelectionVisible();
    void updateButtonTexts();

    int GetPagesCount() const { return m_nPagesCount; }
    int GetFirstPage() const { return m_nFirstPage; }
    const std::set<int>& GetSelectedPages() const { return m_selectedPages; }
    const QList<QToolButton*>& GetPageButtons() const { return m_pageButtons; }
    QToolButton* GetBackButton() const { return m_pBackButton; }
    QToolButton* GetForwardButton() const { return m_pForwardButton; }

signals:
    void pageSelected(int nNumber);

public slots:
    void setPagesCount(int nPagesCount);
    void selectPages(QList<int> nPagesNumber);
    void scrollBackward();
    void scrollForward();
    void pageButtonClicked();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void Build();
    int LowestSelected() const;
    int HighestSelected() const;

    int m_nPagesCount;
    int m_nMinButtons;
    QHBoxLayout* m_pLayout = nullptr;
    QToolButton* m_pBackButton = nullptr;
    QToolButton* m_pForwardButton = nullptr;
    QList<QToolButton*> m_pageButtons;
    int m_nShownButtons = 0;
    std::set<int> m_selectedPages;
    int m_nFirstPage = 1;
};
