/*
 * Checks the two start panels inside a chain of parents like the main window's: where they place
 * themselves, which code each button sends through finished, and that a press which ends off its
 * button sends nothing. ScoreArea supplies the ancestors, Click and PressAndLeave supply the mouse
 * input, and Results turns the spied signals into a list of codes. A panel hides itself when it
 * finishes, so a test that goes on using it has to show it again.
 */
#include "dialogs/startscreen/CDlgCantivoMode.h"
#include "dialogs/startscreen/CDlgStart.h"

#include "kit/SourceTree.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The score area as the main window has it: the panel's parent is two levels below the widget whose frame
// the panel centres on.
struct ScoreArea
{
    // The tests declare a ScoreArea before their panels, so the panels on the stack are destroyed
    // first and detach themselves. In the other order the parent would delete a stack object. The
    // two pointers below are owned by this widget, which must stay the first member because they
    // are built from its address.
    QWidget top;
    QWidget* pMiddle = new QWidget(&top);
    QWidget* pParent = new QWidget(pMiddle);
    ScoreArea()
    {
        // All three share one size and offset 0, so a position inside the parent equals one inside
        // the top widget.
        top.setGeometry(0, 0, 1200, 800);
        pMiddle->setGeometry(0, 0, 1200, 800);
        pParent->setGeometry(0, 0, 1200, 800);
    }
};

// A press on the button and a release at the same place.
void Click(QToolButton* pButton)
{
    QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, pButton->rect().center());
}

// A press on the button, then the pointer leaves it with the button held and is let go outside.
void PressAndLeave(QToolButton* pButton)
{
    const QPoint inside = pButton->rect().center();
    // The points are in the button's own coordinates, so this one lies 40 pixels past its right
    // and bottom edges.
    const QPoint outside(pButton->width() + 40, pButton->height() + 40);
    QTest::mousePress(pButton, Qt::LeftButton, Qt::NoModifier, inside);
    // A move event names no button as its cause and lists the held one in its state. The tool
    // button needs that state to notice the pointer leaving and to drop its pressed look before
    // the release arrives.
    QMouseEvent move(QEvent::MouseMove, outside, pButton->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pButton, &move);
    QTest::mouseRelease(pButton, Qt::LeftButton, Qt::NoModifier, outside);
}

QList<int> Results(const QSignalSpy& spy)
{
    // Holds the first argument of each recorded signal in order of emission. Comparing whole lists
    // also catches a click that finishes the panel twice.
    QList<int> results;
    for (const QList<QVariant>& arguments : spy)
        results << arguments.at(0).toInt();
    return results;
}

TEST(StartPanelsTest, ModePanelChoosesOnceOnAClickAndKeepsItsSize)
{
    ScoreArea area;
    CDlgCantivoMode panel(area.pParent);
    area.top.show();
    panel.show();
    EXPECT_EQ(panel.size(), QSize(400, 100));
    panel.resize(700, 300);
    EXPECT_EQ(panel.size(), QSize(400, 100));
    // Across, (1200 - 400) / 2 gives 400. Down, plain centring would give (800 - 100) / 2 = 350,
    // and the panel stands 100 higher than that.
    EXPECT_EQ(panel.pos(), QPoint(400, 250));
    // The two mode buttons have no underscore after toolButton, so the pattern passes them by and
    // picks up only the others.
    for (QToolButton* pHidden :
         panel.findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^toolButton_"))))
        EXPECT_TRUE(pHidden->isHidden()) << pHidden->objectName().toStdString();
    EXPECT_EQ(panel.GetModeUi()->toolButtonScanMode->text(), QStringLiteral("Scan"));
    EXPECT_EQ(panel.GetModeUi()->toolButtonScoreMode->text(), QStringLiteral("Score"));
    // Lets pending layout and paint events run before the picture is taken. The picture is saved
    // for viewing and compared with nothing.
    QTest::qWait(20);
    area.top.grab().copy(panel.geometry()).save(kit::OutputImagePath(QStringLiteral("CDlgCantivoMode.png")));

    QSignalSpy finished(&panel, &QDialog::finished);
    Click(panel.GetModeUi()->toolButtonScanMode);
    EXPECT_EQ(Results(finished), QList<int>{CDlgStart::kScanChosen});
    EXPECT_TRUE(panel.isHidden());

    // The first choice hid the panel and left its code in the spy, so both are put back before the
    // second click.
    panel.show();
    finished.clear();
    Click(panel.GetModeUi()->toolButtonScoreMode);
    EXPECT_EQ(Results(finished), QList<int>{CDlgStart::kScoreChosen});
}

TEST(StartPanelsTest, APressThatLeavesItsButtonChoosesNothing)
{
    ScoreArea area;
    CDlgCantivoMode mode(area.pParent);
    CDlgStart start(area.pParent, true);
    area.top.show();
    mode.show();
    QSignalSpy modeFinished(&mode, &QDialog::finished);
    PressAndLeave(mode.GetModeUi()->toolButtonScoreMode);
    EXPECT_TRUE(modeFinished.isEmpty());
    EXPECT_TRUE(mode.isVisible());
    mode.hide();

    start.show();
    QSignalSpy startFinished(&start, &QDialog::finished);
    // One spy listens across all four buttons and must still be empty after the last of them.
    for (QToolButton* pButton : {start.GetUi()->toolButton_Scan, start.GetUi()->toolButton_AddGraphic,
                                 start.GetUi()->toolButton_App, start.GetUi()->toolButton_Open})
        PressAndLeave(pButton);
    EXPECT_TRUE(startFinished.isEmpty());
    EXPECT_TRUE(start.isVisible());
}

TEST(StartPanelsTest, StartPanelReportsEachButtonAloneAndComesBackWhenShown)
{
    ScoreArea area;
    CDlgStart panel(area.pParent, true);
    area.top.show();
    panel.show();
    EXPECT_EQ(panel.pos(), QPoint(164, 219));
    const QList<QToolButton*> buttons = {panel.GetUi()->toolButton_Scan, panel.GetUi()->toolButton_AddGraphic,
                                         panel.GetUi()->toolButton_App, panel.GetUi()->toolButton_Open};
    for (QToolButton* pButton : buttons) {
        EXPECT_EQ(pButton->size(), QSize(211, 121)) << pButton->objectName().toStdString();
        EXPECT_TRUE(pButton->isVisible());
        EXPECT_EQ(pButton->font().pointSize(), 12);
    }
    QTest::qWait(20);
    area.top.grab().copy(panel.geometry()).save(kit::OutputImagePath(QStringLiteral("CDlgStart.png")));

    // In the same order as the button list, since the loop pairs the two by index.
    const int expected[] = {CDlgStart::kScanner, CDlgStart::kAddFiles, CDlgStart::kPhoneApp,
                            CDlgStart::kOpenProject};
    for (int i = 0; i < buttons.size(); ++i) {
        panel.show();
        // A new spy in each round counts just that round's signal, so a code from an earlier
        // button cannot slip in.
        QSignalSpy finished(&panel, &QDialog::finished);
        Click(buttons[i]);
        EXPECT_EQ(Results(finished), QList<int>{expected[i]}) << i;
        EXPECT_TRUE(panel.isHidden());
        EXPECT_EQ(panel.GetResult(), expected[i]);
    }
}

TEST(StartPanelsTest, WithoutButtonsOnlyTheLinesRemain)
{
    ScoreArea area;
    CDlgStart panel(area.pParent, false);
    area.top.show();
    panel.show();
    // The top widget is shown, so isVisible is false for a button hidden by itself as well as for
    // one inside a hidden container.
    for (QToolButton* pButton : panel.findChildren<QToolButton*>())
        EXPECT_FALSE(pButton->isVisible()) << pButton->objectName().toStdString();
    for (QFrame* pLine :
         {panel.GetUi()->frameLine1, panel.GetUi()->frameLine1_2, panel.GetUi()->frameLine1_3})
        EXPECT_TRUE(pLine->isVisible());
}

TEST(StartPanelsTest, APanelWithoutEnoughAncestorsStaysWhereItIs)
{
    // This parent has no parent or grandparent to centre on, so the position given by move has to
    // survive show().
    QWidget parent;
    CDlgStart panel(&parent, true);
    panel.move(7, 9);
    parent.show();
    panel.show();
    EXPECT_EQ(panel.pos(), QPoint(7, 9));
}

} // namespace
