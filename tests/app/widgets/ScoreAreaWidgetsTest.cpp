/*
 * Tests the zoom box, the scroll area with its toolbar, and the menu bar's corner widget through
 * what a user sees and the signals the window receives. Tests that open the zoom dialog set up a
 * ModalDriver first, because the dialog has to be answered while the call that opened it is still
 * running. Showing a value must stay silent, while choosing one must emit. The width and
 * visibility tests show their widgets first, since Qt settles geometry and visibility only then.
 */
#include "app/widgets/CMenuBar.h"
#include "app/widgets/CNoTransientScrollStyle.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "app/widgets/CZoomComboBox.h"
#include "dialogs/prefs/CDlgZoom.h"
#include "kit/ModalDriver.h"

#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <iterator>

namespace {

// The zoom box whose free entry opens the program's zoom dialog; the dialog is answered as a user would,
// typing the answer and pressing OK, or pressing Cancel. It counts how often the dialog came up and keeps the
// zoom it offered.
struct ZoomBox
{
    // Picks an entry as the user would and returns once any dialog is answered. The driver must
    // exist before onSelectedZoom() is called. For a preset no dialog comes up and nAsked stays as
    // it was.
    void Choose(int nIndex)
    {
        uitest::ModalDriver driver([this](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgZoom*>(pModal);
            // Some other modal window is closed without being counted, so the call can return and
            // the test fails on nAsked instead of hanging.
            if (!pDialog) {
                pModal->close();
                return;
            }
            ++nAsked;
            // Read before the answer is typed, so it holds what the dialog came up with.
            offered = pDialog->GetZoomText();
            QDialogButtonBox* pButtons = pDialog->findChild<QDialogButtonBox*>();
            if (bAccept) {
                pDialog->GetInput()->setText(answer);
                pButtons->button(QDialogButtonBox::Ok)->click();
            } else {
                pButtons->button(QDialogButtonBox::Cancel)->click();
            }
        });
        box.onSelectedZoom(nIndex);
        EXPECT_FALSE(driver.TimedOut());
    }
    CZoomComboBox box;
    int nAsked = 0;
    QString offered;
    bool bAccept = true;
    // Typed only when bAccept is set; a cancelled dialog ignores it.
    QString answer;
};

} // namespace

TEST(ZoomComboBoxTest, IndexesAndZoomsMapBothWays)
{
    const int zooms[] = {400, 300, 200, 150, 100, 75, 50};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(CZoomComboBox::zoomToIndex(zooms[i]), i);
        EXPECT_EQ(CZoomComboBox::indexToZoom(i), zooms[i]);
    }
    // A zoom that is no preset maps to the free entry, 7. The way back has no percentage to give:
    // indexToZoom(7) returns 7 itself, so a caller must tell that entry apart before using the
    // result as a zoom. Indexes outside the list give -1.
    EXPECT_EQ(CZoomComboBox::zoomToIndex(90), 7);
    EXPECT_EQ(CZoomComboBox::indexToZoom(7), 7);
    EXPECT_EQ(CZoomComboBox::indexToZoom(8), -1);
    EXPECT_EQ(CZoomComboBox::indexToZoom(-1), -1);
}

TEST(ZoomComboBoxTest, AnyAsksOnceAndRequestsTheAcceptedZoom)
{
    ZoomBox zoom;
    zoom.answer = QStringLiteral("125");
    QSignalSpy spy(&zoom.box, &CZoomComboBox::zoomChanged);
    zoom.Choose(7);
    EXPECT_EQ(zoom.nAsked, 1);
    // A new box stands at 100, and the dialog offers the current zoom.
    EXPECT_EQ(zoom.offered, QStringLiteral("100"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 125);
    EXPECT_EQ(zoom.box.GetCurrentZoom(), 125);
    EXPECT_EQ(zoom.box.currentIndex(), 7);
    // The free entry takes the accepted zoom as its text, so the closed box shows 125%.
    EXPECT_EQ(zoom.box.itemText(7), QStringLiteral("125%"));
}

TEST(ZoomComboBoxTest, ACancelledOrOutOfRangeAnswerRequestsNothing)
{
    const struct
    {
        bool bAccept;
        const char* pszAnswer;
        // One cancelled dialog, one answer that is too small and one just above the largest
        // preset, 400.
        const char* pszEntry;
    } cases[] = {{false, "", "100%"}, {true, "9", "100%"}, {true, "401", "100%"}};
    for (const auto& entry : cases) {
        // A new box for each case, so that no zoom or label is carried over from the one before.
        ZoomBox zoom;
        zoom.bAccept = entry.bAccept;
        zoom.answer = QLatin1String(entry.pszAnswer);
        QSignalSpy spy(&zoom.box, &CZoomComboBox::zoomChanged);
        zoom.Choose(7);
        EXPECT_EQ(zoom.nAsked, 1) << entry.pszAnswer;
        EXPECT_EQ(spy.count(), 0) << entry.pszAnswer;
        EXPECT_EQ(zoom.box.GetCurrentZoom(), 100);
        // The refused number must not reach the label either: the free entry still shows the
        // current zoom.
        EXPECT_EQ(zoom.box.itemText(7), QLatin1String(entry.pszEntry)) << entry.pszAnswer;
    }
}

TEST(ZoomComboBoxTest, ShowingAZoomSelectsItsEntryWithoutRequestingIt)
{
    ZoomBox zoom;
    QSignalSpy spy(&zoom.box, &CZoomComboBox::zoomChanged);
    // 90 is no preset, so it selects the free entry and relabels it; 100 below selects its own
    // entry, 4.
    zoom.box.showZoom(90);
    EXPECT_EQ(zoom.box.currentIndex(), 7);
    EXPECT_EQ(zoom.box.itemText(7), QStringLiteral("90%"));
    zoom.box.showZoom(100);
    EXPECT_EQ(zoom.box.currentIndex(), 4);
    EXPECT_EQ(spy.count(), 0);
    // A preset chosen again is requested again.
    zoom.Choose(4);
    zoom.Choose(4);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(zoom.nAsked, 0);
}

TEST(ScrollAreaWithToolbarTest, TheZoomBoxReachesTheAreasZoomRequest)
{
    CScrollAreaWithToolbar area;
    QSignalSpy spy(&area, &CScrollAreaWithToolbar::setNewZoom);
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (auto* pDialog = qobject_cast<CDlgZoom*>(pModal)) {
            pDialog->GetInput()->setText(QStringLiteral("125"));
            pDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } else {
            pModal->close();
        }
    });
    area.GetZoomBox()->onSelectedZoom(7);
    // Seen() counts every modal window, so a second one of another kind would fail here as well.
    EXPECT_EQ(driver.Seen(), 1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 125);
    area.showZoom(75);
    EXPECT_EQ(area.GetZoomBox()->currentText(), QStringLiteral("75%"));
    // Still the one signal from the dialog: showing 75 must not come back as a request, or the
    // window and the box would answer each other.
    EXPECT_EQ(spy.count(), 1);
}

// Every part has its own entry, or a part score of a second part of the same name could never be shown;
// entries of one name carry their part numbers and tell the window which part of that name they stand for.
TEST(ScrollAreaWithToolbarTest, EveryPartIsListedAfterTheOriginalAndPartsOfOneNameCarryTheirNumbers)
{
    CScrollAreaWithToolbar area;
    // Two names are empty and two are "Violin\nI", so these carry part numbers, counted over all
    // parts from 1. The sixth name has a space instead of the line break: it looks the same in the
    // list but is a different name, so it gets no number and rank 0.
    area.setInstrumentNames({QStringLiteral("Flute"), QString(), QStringLiteral("Violin\nI"), QString(),
                             QStringLiteral("Violin\nI"), QStringLiteral("Violin I"),
                             QStringLiteral("Piano")});
    QComboBox* pBox = area.GetInstrumentBox();
    struct Entry
    {
        const char* shown;
        const char* asked;
        int rank; // how many entries before it ask for the same name
    };
    const Entry entries[] = {{"Flute", "Flute", 0},
                             {"(2)", "", 0},
                             {"Violin I (3)", "Violin\nI", 0},
                             {"(4)", "", 1},
                             {"Violin I (5)", "Violin\nI", 1},
                             {"Violin I", "Violin I", 0},
                             {"Piano", "Piano", 0}};
    // The two extra entries are the original score and the separator, so part i stands at index 2
    // + i.
    ASSERT_EQ(pBox->count(), 2 + static_cast<int>(std::size(entries)));
    EXPECT_EQ(pBox->itemText(0), QStringLiteral("Original Score"));
    EXPECT_TRUE(pBox->itemText(1).isEmpty()); // the separator
    // The signal passes a reference, which a signal spy cannot keep.
    QStringList asked;
    QObject::connect(&area, &CScrollAreaWithToolbar::setActiveInstrument,
                     [&asked](QString& name) { asked << name; });
    for (int i = 0; i < static_cast<int>(std::size(entries)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pBox->itemText(2 + i), QLatin1String(entries[i].shown));
        // The index change alone must emit. The signal carries the real name, line break included
        // and without the number, so the window needs the rank to tell parts 3 and 5 apart: 0 and
        // 1.
        pBox->setCurrentIndex(2 + i);
        ASSERT_FALSE(asked.isEmpty());
        // Taking the name out leaves the list empty again after a single signal, so the check
        // above notices if the next entry emits none.
        EXPECT_EQ(asked.takeLast(), QLatin1String(entries[i].asked));
        EXPECT_EQ(area.CurrentInstrumentName(), QLatin1String(entries[i].asked));
        EXPECT_EQ(area.CurrentInstrumentRank(), entries[i].rank);
    }
    pBox->setCurrentIndex(0);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.takeLast(), QStringLiteral("Original Score"));
    EXPECT_EQ(area.CurrentInstrumentRank(), 0);
}

// The list of the part box showed "Singsti...e Voice" for a part named "Singstimme Voice": the box measured
// its entries once, when it held only "Original", and its popup was narrowed to that width.
TEST(ScrollAreaWithToolbarTest, ThePartListOpensWideEnoughForTheLongestNameGivenAfterTheBoxWasShown)
{
    CScrollAreaWithToolbar area;
    area.resize(900, 400);
    // As the window shows the strip in the notation layout.
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.showToolbar(true);
    area.show();
    QComboBox* pBox = area.GetInstrumentBox();
    QCoreApplication::processEvents();
    ASSERT_TRUE(pBox->isVisible());
    const QString longName = QStringLiteral("Singstimme Voice of the second verse");
    // Given after the box was shown and laid out; setting the names earlier would not test whether
    // the width is measured anew.
    area.setInstrumentNames({QStringLiteral("Pianoforte"), longName});
    pBox->showPopup();
    // Qt creates the popup's frame as a child of the box when it is first needed, so it is looked
    // up after showPopup().
    QFrame* pPopup = pBox->findChild<QFrame*>();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_GE(pPopup->width(), pBox->fontMetrics().horizontalAdvance(longName));
    EXPECT_GE(pPopup->width(), pBox->width());
    pBox->hidePopup();
}

TEST(ScrollAreaWithToolbarTest, RetranslatingRefillsTheVoicesAndAnnouncesAllVoices)
{
    CScrollAreaWithToolbar area;
    // Moves away from entry 0 first, so that the return to it is a real change.
    area.GetVoiceBox()->setCurrentIndex(3);
    QSignalSpy spy(&area, &CScrollAreaWithToolbar::setActiveVoice);
    area.retranslate();
    EXPECT_EQ(area.GetVoiceBox()->count(), 9);
    EXPECT_EQ(area.GetVoiceBox()->itemText(1), QStringLiteral("Voice 1"));
    EXPECT_EQ(area.GetVoiceBox()->currentIndex(), 0);
    // Refilling may emit more than once on the way; what counts is that the last value announced
    // is 0, all voices.
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 0);
}

TEST(ScrollAreaWithToolbarTest, HidingTheToolbarLeavesTheScrollBars)
{
    CScrollAreaWithToolbar area;
    area.resize(600, 400);
    area.useNoTransientScrollBars();
    area.show();
    // Hidden after show(), because isVisible() is false for every child of a window not yet shown
    // and the check would prove nothing.
    area.showToolbar(false);
    EXPECT_FALSE(area.GetToolbar()->isVisible());
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
    // A hint of 0 means scroll bars that stay in view instead of fading out over the content.
    EXPECT_EQ(area.style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, &area), 0);
}

TEST(MenuBarTest, TheCornerWidgetGetsTheWidthOfItsChildrenAndFitsBesideTheMenus)
{
    QWidget window;
    CMenuBar bar(&window);
    bar.resize(800, 24);
    bar.addMenu(QStringLiteral("File"));
    bar.addMenu(QStringLiteral("Edit"));
    auto* pCorner = new QWidget;
    auto* pFirst = new QWidget(pCorner);
    pFirst->resize(40, 20);
    auto* pSecond = new QWidget(pCorner);
    pSecond->resize(60, 20);
    bar.setCornerWidget(pCorner, Qt::TopRightCorner);
    window.show();
    bar.FitCornerWidget();
    // The children's widths plus 10: 40 + 60 + 10. They are sized before the call because their
    // current widths are added up.
    EXPECT_EQ(pCorner->minimumWidth(), 110);
    const QRect edit = bar.actionGeometry(bar.actions().last());
    // QRect::right() is the last pixel inside, so + 1 gives the first one past the menu, followed
    // by a gap of 10. If Edit began at 40 and were 50 wide, the corner would start at 100 and be
    // 700 wide, ending at the bar's edge, 800.
    EXPECT_EQ(pCorner->x(), edit.right() + 1 + 10);
    EXPECT_EQ(pCorner->width(), 800 - edit.width() - edit.left() - 10);
}

TEST(MenuBarTest, WithoutMenusBesideItTheCornerWidgetStartsAt10)
{
    CMenuBar bar;
    bar.resize(300, 24);
    auto* pCorner = new QWidget;
    bar.setCornerWidget(pCorner, Qt::TopRightCorner);
    bar.FitCornerWidget();
    EXPECT_EQ(pCorner->x(), 10);
    // Without children the minimum stays 0; the extra 10 is not added on its own.
    EXPECT_EQ(pCorner->minimumWidth(), 0);
}
