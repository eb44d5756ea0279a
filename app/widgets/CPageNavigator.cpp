/*
 * Keeps a window of consecutive page numbers on a row of buttons that grows and shrinks with the
 * room. layoutButtons decides how many buttons there are, ensureSelectionVisible which page the
 * row starts at, and updateButtonTexts writes numbers and colours. The selected pages and the
 * first page are the state they share. Clicks end in pageSelected; for "<" and ">" the highlight
 * moves only when selectPages is called in answer.
 */
#include "app/widgets/CPageNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <cstdlib>

CPageNavigator::CPageNavigator(int nPagesCount, int nMinButtons)
    : m_nPagesCount(nPagesCount), m_nMinButtons(nMinButtons)
{
    Build();
}

CPageNavigator::CPageNavigator(QWidget* pParent, int nPagesCount, int nMinButtons)
    : QWidget(pParent), m_nPagesCount(nPagesCount), m_nMinButtons(nMinButtons)
{
    Build();
}

void CPageNavigator::Build()
{
    setContentsMargins(0, 0, 0, 0);
    m_pLayout = new QHBoxLayout;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pBackButton = new QToolButton;
    m_pBackButton->setText(QStringLiteral("<"));
    m_pBackButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pLayout->addWidget(m_pBackButton, 0);
    m_pLayout->setAlignment(Qt::AlignLeft);
    m_pForwardButton = new QToolButton;
    m_pForwardButton->setText(QStringLiteral(">"));
    m_pForwardButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pLayout->addWidget(m_pForwardButton, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setLayout(m_pLayout);
    // Page 1 has to be selected before the first layout, which already colours the buttons by the
    // selection.
    m_selectedPages.insert(1);
    layoutButtons();
    connect(m_pBackButton, &QToolButton::clicked, this, &CPageNavigator::scrollBackward);
    connect(m_pForwardButton, &QToolButton::clicked, this, &CPageNavigator::scrollForward);
}

int CPageNavigator::LowestSelected() const
{
    return m_selectedPages.empty() ? 1 : *m_selectedPages.begin();
}

// With fewer than two pages selected this is the lowest one, and so 1 for an empty selection.
int CPageNavigator::HighestSelected() const
{
    return m_selectedPages.size() >= 2 ? *m_selectedPages.rbegin() : LowestSelected();
}

// Fits the number of page buttons to the room. For 5 pages, a minimum of 1, buttons 20 wide, a
// parent 600 x 16 and an own width of 140: the hint is 3 * 16 = 48, the room 140 (below the
// parent's third of 200), and 140 / 20 - 2 = 5 buttons fit beside "<" and ">". The maximum width
// becomes 48 + 5 * 20 = 148.
void CPageNavigator::layoutButtons()
{
    const int nMin = qMin(m_nPagesCount, m_nMinButtons);
    // Square buttons as high as the strip beside the scroll bar, in at most a third of its width.
    QWidget* pParent = parentWidget();
    int nHint = pParent ? (nMin + 2) * pParent->height() : 0;
    int nRoom = qMax(nHint, width());
    if (pParent)
        nRoom = qMin(nRoom, pParent->width() / 3);
    int nButtons = 0;
    const int nButtonWidth = m_pBackButton->width();
    if (nButtonWidth > 0)
        nButtons = nRoom / nButtonWidth - 2;
    // The minimum wins over the room, and the page count over both, so there is never a button
    // without a page.
    nButtons = qMin(qMax(nButtons, nMin), m_nPagesCount);

    if (nButtons > 0 && nButtons != m_nShownButtons) {
        const int nNow = m_pageButtons.size();
        const int nChange = std::abs(nButtons - nNow);
        if (nNow > 0 && nNow > nButtons) {
            // Which buttons go does not matter, since all are numbered anew below. Losing the
            // parent takes a button off the strip at once, while deleteLater lets a signal it may
            // be sending finish.
            for (int i = 0; i < nChange; ++i) {
                QToolButton* pButton = m_pageButtons.takeFirst();
                m_pLayout->removeWidget(pButton);
                pButton->setParent(nullptr);
                pButton->deleteLater();
            }
        } else {
            for (int i = 0; i < nChange; ++i) {
                auto* pButton = new QToolButton;
                pButton->setText(QStringLiteral(" "));
                pButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
                // Prepending to the list and inserting at layout position 1, right after "<",
                // keeps both in the same left-to-right order.
                m_pageButtons.prepend(pButton);
                m_pLayout->insertWidget(1, pButton);
                connect(pButton, &QToolButton::clicked, this, &CPageNavigator::pageButtonClicked);
            }
        }
        m_nShownButtons = nButtons;
        ensureSelectionVisible();
    }
    if (m_nPagesCount > 1)
        nHint += nButtonWidth * m_nPagesCount;
    // The strip is lower than a page button is wide: its height does not make the room of "<" and ">", and a
    // navigator no wider than that would always hold a page button fewer than the pages, one of two pages.
    if (m_nPagesCount > 1)
        nHint = qMax(nHint, nButtonWidth * (m_nPagesCount + 2));
    if (nHint > 0)
        setMaximumWidth(nHint);
}

// Moves the row only if it must. With 10 pages, 4 buttons and a first page of 9, the row is pulled
// back to 7 to 10; if page 5 is then selected, it starts at 5. A selection longer than the row
// shows from its lowest page on.
void CPageNavigator::ensureSelectionVisible()
{
    const int nButtons = m_pageButtons.size();
    const int nLow = LowestSelected();
    const int nHigh = HighestSelected();
    int nLast = m_nFirstPage + nButtons - 1;
    if (m_nPagesCount < nLast) {
        m_nFirstPage = m_nPagesCount - nButtons + 1;
        nLast = m_nPagesCount;
    }
    if (nLow < m_nFirstPage || nLast < nHigh)
        m_nFirstPage = nLow;
    updateButtonTexts();
}

// With 10 pages, 4 buttons and a first page of 9 the buttons read 7 to 10, and m_nFirstPage
// remains 9.
void CPageNavigator::updateButtonTexts()
{
    const int nButtons = m_pageButtons.size();
    int nPage = m_nFirstPage;
    // Near the end the buttons number the last pages; the first page itself stays where it was asked to be.
    if (m_nPagesCount < nButtons + nPage - 1)
        nPage = m_nPagesCount - nButtons + 1;
    for (QToolButton* pButton : m_pageButtons) {
        pButton->setText(QString::number(nPage));
        pButton->setCheckable(true);
        pButton->setStyleSheet(m_selectedPages.count(nPage) ? QStringLiteral("background-color: rgb(0, 153, 204);")
                                                            : QStringLiteral("background-color: rgb(55, 55, 55);"));
        ++nPage;
    }
}

// Asks for the page before the lowest selected one. With buttons 5 to 8 and page 5 lowest, the row
// first becomes 1 to 4, then page 4 is asked for. The selection itself is left alone.
void CPageNavigator::scrollBackward()
{
    const int nLow = LowestSelected();
    if (nLow == 1 || m_pageButtons.isEmpty())
        return;
    const int nLeftmost = m_pageButtons.first()->text().toInt();
    // The selection starts at the leftmost button: the row moves back by a whole row first.
    if (m_nFirstPage == nLeftmost && m_nFirstPage == nLow) {
        m_nFirstPage = qMax(1, nLeftmost - m_pageButtons.size());
        updateButtonTexts();
    }
    emit pageSelected(nLow - 1);
}

// The counterpart at the other end: with buttons 1 to 4 of 10 and page 4 highest, the row becomes
// 5 to 8 and page 5 is asked for.
void CPageNavigator::scrollForward()
{
    const int nHigh = HighestSelected();
    if (nHigh >= m_nPagesCount || m_pageButtons.isEmpty())
        return;
    const int nRightmost = m_pageButtons.last()->text().toInt();
    // The selection ends at the rightmost button: the row moves on to the next pages first.
    if (nHigh == nRightmost) {
        m_nFirstPage = nRightmost + 1;
        updateButtonTexts();
    }
    emit pageSelected(nHigh + 1);
}

void CPageNavigator::pageButtonClicked()
{
    auto* pButton = qobject_cast<QToolButton*>(sender());
    if (!pButton)
        return;
    // The text is the button's only record of its page. A button not yet numbered holds a blank,
    // which reads as 0 and is ignored.
    const int nPage = pButton->text().toInt();
    if (nPage <= 0)
        return;
    // Unlike the arrows, a page button highlights its page at once, without waiting for
    // selectPages.
    m_selectedPages = {nPage};
    updateButtonTexts();
    emit pageSelected(nPage);
}

void CPageNavigator::setPagesCount(int nPagesCount)
{
    if (nPagesCount <= 0 || nPagesCount == m_nPagesCount)
        return;
    m_nPagesCount = nPagesCount;
    layoutButtons();
}

// The set sorts the pages and drops duplicates, which the lowest and highest lookups rely on. An
// empty list highlights nothing, yet the arrows then count from page 1.
void CPageNavigator::selectPages(QList<int> nPagesNumber)
{
    m_selectedPages = std::set<int>(nPagesNumber.begin(), nPagesNumber.end());
    ensureSelectionVisible();
}

void CPageNavigator::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    layoutButtons();
}
