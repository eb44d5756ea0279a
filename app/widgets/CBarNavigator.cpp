/*
 * Holds a bar number and a count and keeps the label and the arrows in step with them. Every
 * change of the number goes through setBarNumber, which refuses values outside 1 to the count. The
 * arrow slots emit the signal on top of it, so a number set from outside emits nothing and cannot
 * echo back to its sender.
 */
#include "app/widgets/CBarNavigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

CBarNavigator::CBarNavigator(int nBarsCount) : m_nBarsCount(nBarsCount)
{
    Build();
}

CBarNavigator::CBarNavigator(QWidget* pParent, int nBarsCount) : QWidget(pParent), m_nBarsCount(nBarsCount)
{
    Build();
}

void CBarNavigator::Build()
{
    setContentsMargins(0, 0, 0, 0);
    auto* pLayout = new QHBoxLayout;
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pPrevButton = new QToolButton;
    m_pPrevButton->setText(QStringLiteral("<"));
    m_pLabel = new QLabel;
    m_pLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_pNextButton = new QToolButton;
    m_pNextButton->setText(QStringLiteral(">"));
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pPrevButton), static_cast<QWidget*>(m_pLabel),
                             static_cast<QWidget*>(m_pNextButton)}) {
        pWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pLayout->addWidget(pWidget, 0);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayout(pLayout);
    setBarNumber(1);
    connect(m_pPrevButton, &QToolButton::clicked, this, &CBarNavigator::setPrevBarNumber);
    connect(m_pNextButton, &QToolButton::clicked, this, &CBarNavigator::setNextBarNumber);
}

QString CBarNavigator::LabelText(int nBar, int nCount) const
{
    return QString::asprintf("%d\\%d ", nBar, nCount) + tr("Bar");
}

void CBarNavigator::setBarNumber(int nNumber)
{
    if (nNumber <= 0 || nNumber > m_nBarsCount)
        return;
    m_nBarNumber = nNumber;
    m_pLabel->setText(LabelText(nNumber, m_nBarsCount));
    updateArrowButtons();
}

// An unchanged count returns early and keeps the present bar; another one goes back to bar 1
// without a signal. A count of 0 or less is stored as 1, so bar 1 stays valid.
void CBarNavigator::setBarsCount(int nBarsCount)
{
    if (nBarsCount == m_nBarsCount)
        return;
    m_nBarsCount = qMax(1, nBarsCount);
    FitLabelWidth();
    setBarNumber(1);
}

void CBarNavigator::FitLabelWidth()
{
    // The label keeps the width of its widest text, the last bar of the count, so the strip never jumps.
    m_pLabel->setMinimumWidth(1);
    // An earlier fit left minimum and maximum equal; unless both are opened first, adjustSize
    // cannot leave the old width.
    m_pLabel->setMaximumWidth(100000);
    // This overwrites the shown text, so each caller puts it back: setBarsCount through
    // setBarNumber, changeEvent from its copy.
    m_pLabel->setText(LabelText(m_nBarsCount, m_nBarsCount));
    m_pLabel->adjustSize();
    m_pLabel->setFixedWidth(m_pLabel->width());
}

void CBarNavigator::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    // The window's style sheet reaches the strip after the count was set and brings a wider font: the width
    // measured before would cut the text.
    if ((pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) &&
        m_pLabel->maximumWidth() == m_pLabel->minimumWidth()) {
        // Reached only when a fit has fixed the width before; until then the label follows its own
        // size hint.
        const QString text = m_pLabel->text();
        FitLabelWidth();
        m_pLabel->setText(text);
    }
}

void CBarNavigator::updateArrowButtons()
{
    m_pPrevButton->setEnabled(m_nBarNumber != 1);
    m_pNextButton->setEnabled(m_nBarNumber != m_nBarsCount);
}

// The number is stored before the signal goes out, so a receiver that calls GetBarNumber gets the
// new bar.
void CBarNavigator::setPrevBarNumber()
{
    if (m_nBarNumber - 1 <= 0)
        return;
    setBarNumber(m_nBarNumber - 1);
    emit barNumberChanged(m_nBarNumber);
}

void CBarNavigator::setNextBarNumber()
{
    if (m_nBarNumber + 1 > m_nBarsCount)
        return;
    setBarNumber(m_nBarNumber + 1);
    emit barNumberChanged(m_nBarNumber);
}

void CBarNavigator::retranslate()
{
    // Only the word after the last blank is exchanged: "5\32 Bar" keeps "5\32 ".
    const QString text = m_pLabel->text();
    m_pLabel->setText(text.left(text.lastIndexOf(QLatin1Char(' ')) + 1) + tr("Bar"));
}
