/*
 * Clicks the real buttons of the page and bar navigators and checks their texts, highlighting and
 * emitted signals. The first tests use navigators that are never shown, so their layout is
 * requested by hand. The later ones go through CScrollAreaWithToolbar, whose setters feed the
 * navigators and whose signals repeat their requests. Throughout, setters are expected to stay
 * silent and clicks to emit, so each spy is created before the silent calls it must cover or after
 * the ones it should ignore.
 */
#include "app/widgets/CBarNavigator.h"
#include "app/widgets/CPageNavigator.h"
#include "app/widgets/CScrollAreaWithToolbar.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A navigator with room for exactly four page buttons: buttons 20 pixels wide in a strip of 120, of which "<"
// and ">" take two.
std::unique_ptr<CPageNavigator> FourButtonNavigator(int nPages)
{
    // The navigator is never shown, and Qt holds back the resize event of a hidden widget, so
    // layoutButtons() is called directly once the width is set. The button width has to be fixed
    // before that call: 120 / 20 gives six places, less the two arrows.
    auto pNavigator = std::make_unique<CPageNavigator>(nPages, 1);
    pNavigator->GetBackButton()->setFixedWidth(20);
    pNavigator->resize(120, 20);
    pNavigator->layoutButtons();
    return pNavigator;
}

QStringList ButtonTexts(const CPageNavigator& navigator)
{
    QStringList texts;
    for (QToolButton* pButton : navigator.GetPageButtons())
        texts << pButton->text();
    return texts;
}

QStringList HighlightedTexts(const CPageNavigator& navigator)
{
    QStringList texts;
    for (QToolButton* pButton : navigator.GetPageButtons()) {
        // The highlight is recognised by its colour as written in the style sheet, spaces
        // included. Writing the same colour in another notation would make every button count as
        // not highlighted.
        if (pButton->styleSheet().contains(QLatin1String("0, 153, 204")))
            texts << pButton->text();
    }
    return texts;
}

// Searches the visible row only and gives null for a page outside it. The caller clicks the result
// unchecked, so the page must be in the row at that moment.
QToolButton* PageButton(const CPageNavigator& navigator, const QString& text)
{
    for (QToolButton* pButton : navigator.GetPageButtons()) {
        if (pButton->text() == text)
            return pButton;
    }
    return nullptr;
}

} // namespace

TEST(PageNavigatorTest, TheButtonsNumberThePagesAroundTheSelectionAndTheArrowsAskForTheNeighbours)
{
    struct Case
    {
        int nPages;
        QList<int> selection;
        char action; // '<', '>' or 0 for none
        QStringList texts;
        int nAskedFor; // -1: nothing asked
    };
    // The row never runs past the last page: with ten pages and 9 selected it shows 7 to 10. With
    // several pages selected, ">" asks for the one after the highest, so {2, 3} leads to 4. At
    // page 1, at page 10 and with "<" on an empty selection nothing is asked.
    const Case cases[] = {
        {10, {9}, 0, {"7", "8", "9", "10"}, -1},
        {10, {9}, '>', {"7", "8", "9", "10"}, 10},
        {10, {9}, '<', {"7", "8", "9", "10"}, 8},
        // The selection at the right end: the row moves on first.
        {10, {4}, '>', {"5", "6", "7", "8"}, 5},
        {6, {4}, '>', {"3", "4", "5", "6"}, 5},
        // The selection at the left end: the row moves back by a whole row.
        {10, {5}, '<', {"1", "2", "3", "4"}, 4},
        {10, {2, 3}, '>', {"1", "2", "3", "4"}, 4},
        {10, {1}, '<', {"1", "2", "3", "4"}, -1},
        {10, {}, '<', {"1", "2", "3", "4"}, -1},
        {10, {10}, '>', {"7", "8", "9", "10"}, -1},
    };
    for (const Case& c : cases) {
        // An action of 0 is printed as a space, since a null character would end up in the
        // message. "First selected 0" stands for an empty selection.
        SCOPED_TRACE(testing::Message() << c.nPages << " pages, action " << (c.action ? c.action : ' ')
                                        << ", first selected " << (c.selection.isEmpty() ? 0 : c.selection[0]));
        auto pNavigator = FourButtonNavigator(c.nPages);
        ASSERT_EQ(pNavigator->GetPageButtons().size(), 4);
        pNavigator->selectPages(c.selection);
        // Created after selectPages(), so the count covers the click alone.
        QSignalSpy asked(pNavigator.get(), &CPageNavigator::pageSelected);
        if (c.action == '<')
            pNavigator->GetBackButton()->click();
        else if (c.action == '>')
            pNavigator->GetForwardButton()->click();
        // Nothing answers the request with selectPages() here, so a moved row is the navigator's
        // own work: with ten pages and 4 selected, ">" turns 1 to 4 into 5 to 8 and then asks for
        // 5.
        EXPECT_EQ(ButtonTexts(*pNavigator), c.texts);
        if (c.nAskedFor < 0) {
            EXPECT_EQ(asked.count(), 0);
        } else {
            ASSERT_EQ(asked.count(), 1);
            EXPECT_EQ(asked.at(0).at(0).toInt(), c.nAskedFor);
        }
    }
}

TEST(PageNavigatorTest, TheShownPagesAreHighlighted)
{
    auto pNavigator = FourButtonNavigator(10);
    // Page 1 is highlighted from the start, before anything was selected.
    EXPECT_EQ(HighlightedTexts(*pNavigator), QStringList{"1"});
    pNavigator->selectPages({9});
    EXPECT_EQ(HighlightedTexts(*pNavigator), QStringList{"9"});
    // The repeated 8 counts once, because the selected pages are kept as a set.
    pNavigator->selectPages({7, 8, 8});
    EXPECT_EQ(HighlightedTexts(*pNavigator), (QStringList{"7", "8"}));
    EXPECT_EQ(pNavigator->GetSelectedPages().size(), 2u);
}

TEST(PageNavigatorTest, AClickedPageBecomesTheWholeSelectionAndIsAskedForEvenWhenShown)
{
    auto pNavigator = FourButtonNavigator(10);
    pNavigator->selectPages({8, 9});
    QSignalSpy asked(pNavigator.get(), &CPageNavigator::pageSelected);

    PageButton(*pNavigator, "9")->click();
    EXPECT_EQ(HighlightedTexts(*pNavigator), QStringList{"9"});
    // Page 9 is now the whole selection already, yet the click must emit again; a navigator that
    // skipped unchanged selections would fail here.
    PageButton(*pNavigator, "9")->click();
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 9);
    EXPECT_EQ(asked.at(1).at(0).toInt(), 9);
}

TEST(PageNavigatorTest, APageCountThatIsNoneOrTheSameChangesNothing)
{
    auto pNavigator = FourButtonNavigator(10);
    // 0 and -1 are ignored rather than clamped, and 10 is the count already set. CBarNavigator
    // differs: it takes a count of 0 as one bar.
    for (int nCount : {0, -1, 10}) {
        pNavigator->setPagesCount(nCount);
        EXPECT_EQ(pNavigator->GetPagesCount(), 10) << nCount;
        EXPECT_EQ(pNavigator->GetPageButtons().size(), 4) << nCount;
    }
    // Fewer pages than buttons: the row shrinks to the pages there are.
    pNavigator->setPagesCount(2);
    EXPECT_EQ(pNavigator->GetPagesCount(), 2);
    EXPECT_EQ(pNavigator->GetPageButtons().size(), 2);
    EXPECT_EQ(ButtonTexts(*pNavigator), (QStringList{"1", "2"}));
}

TEST(BarNavigatorTest, ShowsTheBarAndTheCountAndStepsOnlyWithinThem)
{
    CBarNavigator navigator(3);
    QSignalSpy stepped(&navigator, &CBarNavigator::barNumberChanged);
    // The C++ literal holds one backslash, so the label reads 1\3 Bar. A new navigator stands on
    // bar 1, which is why only the next button is enabled.
    EXPECT_EQ(navigator.GetLabel()->text(), QStringLiteral("1\\3 Bar"));
    EXPECT_FALSE(navigator.GetPrevButton()->isEnabled());
    EXPECT_TRUE(navigator.GetNextButton()->isEnabled());

    navigator.setBarsCount(32);
    navigator.setBarNumber(5);
    EXPECT_EQ(navigator.GetLabel()->text(), QStringLiteral("5\\32 Bar"));
    // Valid bars run from 1 to the count. A number outside is dropped, not clamped: 33 of 32
    // leaves bar 5 rather than moving to 32.
    for (int nBar : {0, 33, -1}) {
        navigator.setBarNumber(nBar);
        EXPECT_EQ(navigator.GetBarNumber(), 5) << nBar;
    }
    // Neither setter emitted, not even for accepted values. An owner can therefore answer
    // barNumberChanged with setBarNumber() without starting a loop.
    EXPECT_EQ(stepped.count(), 0);

    // One step short of the edge, so the click lands on bar 1 and must switch the previous button
    // off. Bar 31 does the same below for the upper end.
    navigator.setBarNumber(2);
    navigator.GetPrevButton()->click();
    EXPECT_EQ(navigator.GetLabel()->text(), QStringLiteral("1\\32 Bar"));
    EXPECT_FALSE(navigator.GetPrevButton()->isEnabled());
    ASSERT_EQ(stepped.count(), 1);
    EXPECT_EQ(stepped.at(0).at(0).toInt(), 1);

    navigator.setBarNumber(31);
    navigator.GetNextButton()->click();
    EXPECT_EQ(navigator.GetBarNumber(), 32);
    EXPECT_FALSE(navigator.GetNextButton()->isEnabled());
    ASSERT_EQ(stepped.count(), 2);
    EXPECT_EQ(stepped.at(1).at(0).toInt(), 32);
}

TEST(BarNavigatorTest, ANewCountReturnsToBarOneAndNoBarsCountAsOne)
{
    CBarNavigator navigator(3);
    navigator.setBarNumber(3);
    // Setting the count it already has keeps bar 3; only a different count goes back to bar 1.
    navigator.setBarsCount(3);
    EXPECT_EQ(navigator.GetBarNumber(), 3);

    navigator.setBarsCount(120);
    EXPECT_EQ(navigator.GetBarNumber(), 1);
    const int nLabelWidth = navigator.GetLabel()->width();
    // The label keeps the width of the widest text of the count.
    navigator.setBarNumber(7);
    EXPECT_EQ(navigator.GetLabel()->width(), nLabelWidth);
    // Equal minimum and maximum mean a fixed width, so the buttons beside the label do not shift
    // while stepping from a short text such as 7\120 to 120\120.
    EXPECT_EQ(navigator.GetLabel()->minimumWidth(), navigator.GetLabel()->maximumWidth());

    navigator.setBarsCount(0);
    EXPECT_EQ(navigator.GetBarsCount(), 1);
    EXPECT_EQ(navigator.GetLabel()->text(), QStringLiteral("1\\1 Bar"));
    EXPECT_FALSE(navigator.GetPrevButton()->isEnabled());
    EXPECT_FALSE(navigator.GetNextButton()->isEnabled());
}

TEST(ScoreAreaNavigatorsTest, TheAreaPassesTheNavigatorsRequestsOnAndFeedsThemBack)
{
    CScrollAreaWithToolbar area;
    ASSERT_NE(area.GetBarNavigator(), nullptr);
    ASSERT_NE(area.GetPageNavigator(), nullptr);
    EXPECT_EQ(area.GetBarNavigator()->GetLabel()->text(), QStringLiteral("1\\3 Bar"));

    QSignalSpy bars(&area, &CScrollAreaWithToolbar::barNumberChanged);
    QSignalSpy pages(&area, &CScrollAreaWithToolbar::pageSelected);
    area.setBarsCount(12);
    area.setBarNumber(4);
    EXPECT_EQ(area.GetBarNavigator()->GetLabel()->text(), QStringLiteral("4\\12 Bar"));
    area.GetBarNavigator()->GetNextButton()->click();
    // A count of one also shows that setBarsCount() and setBarNumber() on the area emitted
    // nothing; the single signal is the click from 4 to 5.
    ASSERT_EQ(bars.count(), 1);
    EXPECT_EQ(bars.at(0).at(0).toInt(), 5);

    area.setPagesCount(3);
    area.selectPages({2});
    EXPECT_EQ(area.GetPageNavigator()->GetSelectedPages(), (std::set<int>{2}));
    area.GetPageNavigator()->GetForwardButton()->click();
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(0).toInt(), 3);
}

// In the strip beside the scroll bar the navigator is as wide as the strip lays it out: a new pages count gives
// it a button per page as long as they fit in a third of the strip, and takes the surplus away again; two pages
// have two buttons.
TEST(ScoreAreaNavigatorsTest, ThePageButtonsFollowThePagesCountInTheStrip)
{
    CScrollAreaWithToolbar area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.resize(2400, 400);
    // The strip gets its real width only when the area is shown and the events are processed, and
    // the calculation below depends on that width.
    area.show();
    QApplication::processEvents();
    CPageNavigator* pNavigator = area.GetPageNavigator();
    ASSERT_GT(pNavigator->parentWidget()->width(), 2000);
    // Integer division throughout, less the two arrows. A strip of 2100 with buttons of 20 would
    // give 700 / 20 = 35, so 33 page buttons.
    const int nFit = pNavigator->parentWidget()->width() / 3 / pNavigator->GetBackButton()->width() - 2;
    // The counts 2, 6, 1 and 3 must all fit, so that nFit + 5 is the one case that meets the
    // limit.
    ASSERT_GT(nFit, 6);

    // One navigator goes through all counts, so the order matters: the row grows, shrinks, is
    // capped and shrinks again, and leftover buttons would show.
    for (int nPages : {2, 6, 1, nFit + 5, 3}) {
        SCOPED_TRACE(nPages);
        area.setPagesCount(nPages);
        area.selectPages({1});
        // Layout requests are posted events and one may set off another, so the row is read after
        // several turns of the event loop.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const int nButtons = qMin(nPages, nFit);
        ASSERT_EQ(pNavigator->GetPageButtons().size(), nButtons);
        QStringList expected;
        for (int nPage = 1; nPage <= nButtons; ++nPage)
            expected << QString::number(nPage);
        EXPECT_EQ(ButtonTexts(*pNavigator), expected);
    }
}
