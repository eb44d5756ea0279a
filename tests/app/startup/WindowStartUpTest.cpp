/*
 * Runs the main window through its start-up and checks the panels it puts up by itself or on a
 * command. SetUp builds the window and calls InitStartUp; the mode panel then appears from the
 * event loop, so the tests wait for it before they click. A choice on that panel replaces it with
 * the start panel or switches to the notation layout. The scan assistant is driven through its
 * steps in the same window, with the bar line palette and the checked menu actions as the visible
 * result.
 */
#include "../window/WindowFixture.h"

#include "app/widgets/CFilesList.h"
#include "app/widgets/CScrollAreaWithToolbar.h"
#include "dialogs/assistant/CDlgScanAssistant.h"
#include "dialogs/startscreen/CDlgCantivoMode.h"
#include "dialogs/startscreen/CDlgStart.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"

#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

using windowtest::WindowTest;

class WindowStartUpTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // Stored before Build and InitStartUp, so the setting is already in place when the
        // start-up runs.
        Store(QStringLiteral("AutomaticCheckForUpdates"), false);
        Build();
        Window().InitStartUp();
    }
    // The panel the window's state tick puts over the empty score area.
    CDlgStart* WaitForStartScreen()
    {
        // The caller checks what it gets: none when the wait ran out.
        static_cast<void>(QTest::qWaitFor(
            [&]() { return Window().GetStartScreen() && Window().GetStartScreen()->isVisible(); }, 3000));
        return Window().GetStartScreen();
    }
};

TEST_F(WindowStartUpTest, TheEmptyScoreAreaOffersScanOrScoreAndScanLeadsToTheStartPanel)
{
    ASSERT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    ASSERT_EQ(Window().GetFilesList()->count(), 0);
    // The cast gives null both for no panel and for a panel of another class, so the one assertion
    // below covers both.
    auto* pMode = qobject_cast<CDlgCantivoMode*>(WaitForStartScreen());
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->parentWidget(), Ui().scrollArea);
    EXPECT_EQ(pMode->size(), QSize(400, 100));
    EXPECT_FALSE(Window().GetFilesList()->isVisible());
    // Lets pending events run before the picture is taken. The picture is only saved, not
    // compared.
    QTest::qWait(20);
    Window().grab().save(kit::OutputImagePath(QStringLiteral("VorlisWindow_ModePanel.png")));

    QTest::mouseClick(pMode->GetModeUi()->toolButtonScanMode, Qt::LeftButton);
    // Fetched anew, because the click has put another panel in place of pMode. There is no wait:
    // the change has to be done when the click returns.
    CDlgStart* pStart = Window().GetStartScreen();
    ASSERT_NE(pStart, nullptr);
    // CDlgCantivoMode is itself a CDlgStart, so a non-null pointer doesn't tell the two apart; the
    // failed cast does.
    EXPECT_EQ(qobject_cast<CDlgCantivoMode*>(pStart), nullptr);
    EXPECT_TRUE(pStart->isVisible());
    for (QToolButton* pButton : {pStart->GetUi()->toolButton_Scan, pStart->GetUi()->toolButton_AddGraphic,
                                 pStart->GetUi()->toolButton_App, pStart->GetUi()->toolButton_Open}) {
        EXPECT_TRUE(pButton->isVisible()) << pButton->objectName().toStdString();
        EXPECT_EQ(pButton->size(), QSize(211, 121));
    }
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    // Files in the list take the panel away.
    Window().ShowStartScreen(false);
    EXPECT_EQ(Window().GetStartScreen(), nullptr);
}

TEST_F(WindowStartUpTest, ScoreSwitchesToTheNotationLayout)
{
    auto* pMode = qobject_cast<CDlgCantivoMode*>(WaitForStartScreen());
    ASSERT_NE(pMode, nullptr);
    // "Score" asks the quick start first; cancelled, the layout changes all the same.
    QStringList seen;
    // Has to exist before the click: a modal dialog runs its own event loop inside mouseClick,
    // which returns only once the driver has rejected the dialog.
    uitest::ModalDriver driver([&](QWidget* pModal) {
        seen << pModal->objectName();
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
    });
    QTest::mouseClick(pMode->GetModeUi()->toolButtonScoreMode, Qt::LeftButton);
    // Comparing the whole list also shows that no second dialog was asked.
    EXPECT_EQ(seen, QStringList{QStringLiteral("CDlgFileQuickStart")});
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
    // The notation layout has no start screen.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return Window().GetStartScreen() == nullptr; }, 3000));
}

TEST_F(WindowStartUpTest, ALanguageSwitchReachesThePanels)
{
    auto* pMode = qobject_cast<CDlgCantivoMode*>(WaitForStartScreen());
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->GetModeUi()->toolButtonScanMode->toolTip(), QStringLiteral("Scan Mode"));
    Window().OnCmd_LanguageKind(1);
    QTest::qWait(20);
    // The same panel object is read before and after the switch, so its texts have to change in
    // place, without the panel being made again.
    EXPECT_EQ(pMode->GetModeUi()->toolButtonScanMode->toolTip(), QStringLiteral("Scan Modus"));
    EXPECT_EQ(pMode->GetModeUi()->toolButtonScoreMode->toolTip(), QStringLiteral("Score Modus"));
    // The caption is the same word in both languages; only the tooltips tell them apart.
    EXPECT_EQ(pMode->GetModeUi()->toolButtonScanMode->text(), QStringLiteral("Scan"));
    QTest::mouseClick(pMode->GetModeUi()->toolButtonScanMode, Qt::LeftButton);
    ASSERT_NE(Window().GetStartScreen(), nullptr);
    // The start panel comes up after the switch and has to be in German from the beginning.
    EXPECT_EQ(Window().GetStartScreen()->GetUi()->toolButton_Scan->text(), QStringLiteral("Bild einscannen"));
    EXPECT_EQ(Window().GetStartScreen()->GetUi()->toolButton_Open->text(),
              QString::fromUtf8("Projekt öffnen"));
    EXPECT_EQ(Window().GetStartScreen()->windowTitle(), QStringLiteral("Form"));
}

TEST_F(WindowStartUpTest, TheAssistantShowsTheBarLinePaletteForItsStepAndCloseLeavesItShown)
{
    EXPECT_TRUE(Ui().actionScan_Assistant->isChecked());
    Window().cmd_actionScanAssistant();
    CDlgScanAssistant* pAssistant = Window().GetScanAssistant();
    ASSERT_NE(pAssistant, nullptr);
    EXPECT_TRUE(Ui().actionScan_Assistant->isChecked());
    // Steps count from 0, as the fresh assistant at the end shows, so StepBarlines clicks on Next
    // lead from the first step to the one with that index.
    for (int i = 0; i < StepBarlines; ++i)
        pAssistant->onNextClicked();
    EXPECT_TRUE(Ui().toolBar_MeasLine->isVisible());
    EXPECT_TRUE(Ui().actionMeasLine_Window->isChecked());
    // Leaving the step by Next hides it again; coming back and closing keeps it.
    pAssistant->onNextClicked();
    EXPECT_FALSE(Ui().toolBar_MeasLine->isVisible());
    EXPECT_FALSE(Ui().actionMeasLine_Window->isChecked());
    pAssistant->onBackClicked();
    EXPECT_TRUE(Ui().toolBar_MeasLine->isVisible());
    // Closing on the bar line step differs from leaving it by Next: the palette and its checked
    // action stay, and only the assistant's own action is unchecked.
    QTest::mouseClick(pAssistant->GetUi()->buttonClose, Qt::LeftButton);
    EXPECT_TRUE(Ui().toolBar_MeasLine->isVisible());
    EXPECT_TRUE(Ui().actionMeasLine_Window->isChecked());
    EXPECT_FALSE(Ui().actionScan_Assistant->isChecked());
    // Closed with delete-on-close: the next command makes a fresh one at the first step.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return Window().GetScanAssistant() == nullptr; }, 2000));
    // Run only after the window has let go of the closed assistant, so that the command can't meet
    // the old one. pAssistant must not be used from here on.
    Window().cmd_actionScanAssistant();
    ASSERT_NE(Window().GetScanAssistant(), nullptr);
    // The old assistant was closed at the bar line step, so 0 shows that its position isn't
    // carried over.
    EXPECT_EQ(Window().GetScanAssistant()->GetCurrentStep(), 0);
}

} // namespace
