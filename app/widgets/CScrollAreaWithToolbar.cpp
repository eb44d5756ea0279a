/*
 * Builds the strip beside the horizontal scroll bar and passes on what is done in it. Plain
 * buttons are wired straight to the area's signals; zoom, voice, instrument and full screen go
 * through a slot that emits the matching signal. Values coming back from the window are handed to
 * the navigators and the zoom box. The instrument box has a fixed order that several methods count
 * on: the whole score at 0, a separator at 1, parts from 2.
 */
#include "app/widgets/CScrollAreaWithToolbar.h"

#include "app/widgets/CBarNavigator.h"
#include "app/widgets/CNoTransientScrollStyle.h"
#include "app/widgets/CPageNavigator.h"
#include "app/widgets/CZoomComboBox.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

namespace {

QIcon Image(const char* pszName)
{
    return QIcon(QStringLiteral(":/Image/Resources/images/") + QLatin1String(pszName));
}

} // namespace

CScrollAreaWithToolbar::CScrollAreaWithToolbar(QWidget* pParent) : QScrollArea(pParent)
{
    // Starts with a single page and one button; setPagesCount widens it once the number of pages
    // is known.
    m_pPageNavigator = new CPageNavigator(1, 1);
    addScrollBarWidget(m_pPageNavigator, Qt::AlignLeft);

    m_pToolbar = new QWidget;
    m_pToolbar->setContentsMargins(0, 0, 0, 0);
    auto* pLayout = new QHBoxLayout;
    pLayout->setContentsMargins(0, 0, 0, 0);

    // The widgets have no parent yet. They become children of the tool bar, and are deleted with
    // it, when the layout is set on it below.
    auto add = [pLayout](QWidget* pWidget) {
        pWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pLayout->addWidget(pWidget, 0);
    };
    // Connects the click directly to a signal of the area, so these buttons need neither a slot
    // nor a member that remembers them.
    auto button = [this, &add](const char* pszImage, void (CScrollAreaWithToolbar::*signal)()) {
        auto* pButton = new QToolButton;
        pButton->setIcon(Image(pszImage));
        add(pButton);
        connect(pButton, &QToolButton::clicked, this, signal);
        return pButton;
    };

    button("hide_show_rules.PNG", &CScrollAreaWithToolbar::setShowRulers);
    m_pVoiceBox = new CCustomComboBox;
    // The entry index doubles as the voice number, 0 for all voices and 1 to 8 for one, and
    // setVoice passes it on unchanged. A new entry must keep that order.
    m_pVoiceBox->addItem(QStringLiteral("All Voices"));
    for (int nVoice = 1; nVoice <= 8; ++nVoice)
        m_pVoiceBox->addItem(QStringLiteral("Voice%1").arg(nVoice));
    m_pVoiceBox->setFixedWidth(110);
    add(m_pVoiceBox);
    m_pInstrumentBox = new CCustomComboBox;
    m_pInstrumentBox->addItem(QStringLiteral("Original"));
    m_pInstrumentBox->insertSeparator(1);
    m_pInstrumentBox->setFixedWidth(120);
    add(m_pInstrumentBox);
    m_pZoomBox = new CZoomComboBox;
    m_pZoomBox->setFixedWidth(80);
    m_pZoomBox->setCurrentIndex(4);
    add(m_pZoomBox);
    button("fit_height_mode.PNG", &CScrollAreaWithToolbar::setFitHeight);
    button("fit_width_mode.PNG", &CScrollAreaWithToolbar::setFitWidth);
    button("one_page_mode.PNG", &CScrollAreaWithToolbar::setSinglePageVertically);
    button("one_real_page_mode.PNG", &CScrollAreaWithToolbar::setActualSzeSinglePageVertically);
    button("two_page_mode.PNG", &CScrollAreaWithToolbar::setTwoPagesVertically);
    button("horz_page_mode.PNG", &CScrollAreaWithToolbar::setSpreadsHorisontally);
    button("vert_page_mode.PNG", &CScrollAreaWithToolbar::setSpreadsVertically);
    m_pFullScreenButton = new QToolButton;
    m_pFullScreenButton->setIcon(Image("full_screen_mode_1.PNG"));
    add(m_pFullScreenButton);
    connect(m_pFullScreenButton, &QToolButton::clicked, this, &CScrollAreaWithToolbar::setFullScreenMode);
    m_pBarNavigator = new CBarNavigator(3);
    add(m_pBarNavigator);

    m_pToolbar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pToolbar->setLayout(pLayout);
    addScrollBarWidget(m_pToolbar, Qt::AlignLeft);

    // Connected last, so that filling the boxes and choosing the first zoom above emits nothing to
    // the window.
    connect(m_pPageNavigator, &CPageNavigator::pageSelected, this, &CScrollAreaWithToolbar::pageSelected);
    connect(m_pBarNavigator, &CBarNavigator::barNumberChanged, this, &CScrollAreaWithToolbar::barNumberChanged);
    connect(m_pZoomBox, &CZoomComboBox::zoomChanged, this, &CScrollAreaWithToolbar::setZoom);
    connect(m_pInstrumentBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CScrollAreaWithToolbar::setInstrument);
    connect(m_pVoiceBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CScrollAreaWithToolbar::setVoice);
}

void CScrollAreaWithToolbar::retranslate()
{
    // The signals are connected by now: emptying the box reports index -1 and the first new entry
    // index 0, and both go out through setActiveVoice.
    m_pVoiceBox->clear();
    m_pVoiceBox->addItem(tr("All Voices"));
    for (int nVoice = 1; nVoice <= 8; ++nVoice)
        m_pVoiceBox->addItem(tr("Voice") + QLatin1Char(' ') + QString::number(nVoice));
    // The instrument box only has its first text replaced, so its part entries and the chosen one
    // survive a change of language.
    m_pInstrumentBox->setItemText(0, tr("Original"));
    m_pBarNavigator->retranslate();
}

void CScrollAreaWithToolbar::showZoom(int nZoom)
{
    if (m_pZoomBox)
        m_pZoomBox->showZoom(nZoom);
}

// Refilling also runs through setInstrument: clearing reports -1, which goes out as an empty name,
// and the first entry then goes out as "Original Score".
void CScrollAreaWithToolbar::setInstrumentNames(const QStringList& names)
{
    if (!m_pInstrumentBox)
        return;
    m_pInstrumentBox->clear();
    m_pInstrumentBox->addItem(QStringLiteral("Original Score"));
    m_pInstrumentBox->insertSeparator(1);
    // Every part has an entry, so that each part score can be shown; parts of one name are told apart by
    // their numbers.
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        // A name of several lines reads on one row; the entry keeps the name as the part has it, which is
        // what choosing the entry asks for.
        QString shown = name;
        shown.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
        // "Violin", "Violin", "Cello" show as "Violin (1)", "Violin (2)" and "Cello". Two parts
        // without a name show as "(1)" and "(2)"; the trim removes the leading blank.
        if (names.count(name) > 1)
            shown = (shown + QStringLiteral(" (%1)").arg(i + 1)).trimmed();
        m_pInstrumentBox->addItem(shown, name);
    }
}

// Counts the entries before the chosen one that ask for the same name. With "Violin" at 2 and 3,
// choosing 3 gives rank 1 and choosing 2 gives 0. The whole score, the separator and no choice all
// give 0.
int CScrollAreaWithToolbar::CurrentInstrumentRank() const
{
    const int current = m_pInstrumentBox ? m_pInstrumentBox->currentIndex() : -1;
    if (current < 2)
        return 0;
    const QString name = InstrumentEntryName(current);
    int rank = 0;
    for (int i = 2; i < current; ++i)
        if (InstrumentEntryName(i) == name)
            ++rank;
    return rank;
}

QString CScrollAreaWithToolbar::CurrentInstrumentName() const
{
    const int current = m_pInstrumentBox ? m_pInstrumentBox->currentIndex() : -1;
    return current < 0 ? QString() : InstrumentEntryName(current);
}

// A part's entry carries its name as data, which is valid even when the name is empty, so an
// unnamed part yields an empty name and not its shown "(1)". The first entry has no data and
// answers with its text.
QString CScrollAreaWithToolbar::InstrumentEntryName(int index) const
{
    const QVariant name = m_pInstrumentBox->itemData(index);
    return name.isValid() ? name.toString() : m_pInstrumentBox->itemText(index);
}

void CScrollAreaWithToolbar::showToolbar(bool bShow)
{
    if (bShow) {
        // The style is set before the strip appears, so it shows in the theme from the start; a
        // sheet handed over later takes effect at the next showing.
        m_pToolbar->setStyleSheet(m_strStripStyleSheet);
        m_pPageNavigator->setStyleSheet(m_strStripStyleSheet);
    }
    m_pPageNavigator->setVisible(bShow);
    m_pToolbar->setVisible(bShow);
    // The style sheet's font widens the texts of the strip.
    if (bShow)
        m_pToolbar->adjustSize();
}

void CScrollAreaWithToolbar::showScrollBars(bool bShow)
{
    horizontalScrollBar()->setVisible(bShow);
    verticalScrollBar()->setVisible(bShow);
}

void CScrollAreaWithToolbar::setFullScreenIcon(bool bFullScreen)
{
    m_pFullScreenButton->setIcon(Image(bFullScreen ? "full_screen_mode_2.PNG" : "full_screen_mode_1.PNG"));
}

void CScrollAreaWithToolbar::useNoTransientScrollBars()
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lives as long as the program, as styles do; the area never gives it back.
    setStyle(new CNoTransientScrollStyle);
}

void CScrollAreaWithToolbar::setZoom(int nVal)
{
    emit setNewZoom(nVal);
}

// Part entries send the part's own name, without the number shown for duplicates;
// CurrentInstrumentRank tells such parts apart. The signal takes a non-const reference, hence the
// local variable: a receiver that changes it changes this copy only.
void CScrollAreaWithToolbar::setInstrument(int nIndex)
{
    QString name = nIndex < 0 ? QString() : InstrumentEntryName(nIndex);
    emit setActiveInstrument(name);
}

void CScrollAreaWithToolbar::setVoice(int nVoice)
{
    emit setActiveVoice(nVoice);
}

void CScrollAreaWithToolbar::setFullScreenMode()
{
    emit setFullScreen();
}

void CScrollAreaWithToolbar::setPagesCount(int nPagesCount)
{
    if (m_pPageNavigator)
        m_pPageNavigator->setPagesCount(nPagesCount);
}

void CScrollAreaWithToolbar::selectPages(QList<int> listPagesNumber)
{
    if (m_pPageNavigator)
        m_pPageNavigator->selectPages(listPagesNumber);
}

void CScrollAreaWithToolbar::setBarsCount(int nBarsCount)
{
    if (!m_pBarNavigator)
        return;
    m_pBarNavigator->setBarsCount(nBarsCount);
    // The bar label's width follows the count: the strip beside the scroll bar takes its new width.
    m_pToolbar->adjustSize();
}

void CScrollAreaWithToolbar::setBarNumber(int nNumber)
{
    if (m_pBarNavigator)
        m_pBarNavigator->setBarNumber(nNumber);
}

// The base class goes first, so the bar is measured after the area has handled its new size. With
// a bar 900 wide, a navigator between 300 and 900 is left as it is, and one of 250 is laid out
// again.
void CScrollAreaWithToolbar::resizeEvent(QResizeEvent* pEvent)
{
    QScrollArea::resizeEvent(pEvent);
    QScrollBar* pBar = horizontalScrollBar();
    if (!m_pPageNavigator || !pBar)
        return;
    // The page buttons take up to a third of the bar: more when the bar has grown, fewer when it shrank.
    const int nWidth = m_pPageNavigator->width();
    if (nWidth > pBar->width() || nWidth < pBar->width() / 3)
        m_pPageNavigator->layoutButtons();
}
