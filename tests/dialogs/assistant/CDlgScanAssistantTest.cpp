#include "dialogs/assistant/CDlgScanAssistant.h"

#include "kit/SourceTree.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

QList<int> Ids(const QSignalSpy& spy)
{
    QList<int> ids;
    for (const QList<QVariant>& arguments : spy)
        ids << static_cast<int>(arguments.at(0).value<AssistantStepId>());
    return ids;
}

class CDlgScanAssistantTest : public ::testing::Test
{
protected:
    void SetUp() override { m_window.setGeometry(0, 0, 1200, 800); }
    void TearDown() override { Settings().clear(); }
    QWidget m_window;
};

TEST_F(CDlgScanAssistantTest, WalksFromTheFirstStepToFinish)
{
    CDlgScanAssistant assistant(&m_window);
    QSignalSpy entered(&assistant, &CDlgScanAssistant::requestStepEnter);
    QSignalSpy left(&assistant, &CDlgScanAssistant::requestStepExit);
    QSignalSpy finished(&assistant, &QDialog::finished);
    assistant.show();
    Ui_CDlgScanAssistant* ui = assistant.GetUi();
    EXPECT_EQ(ui->labelProgress->text(), QStringLiteral("Step 1 of 20"));
    EXPECT_EQ(ui->labelTitle->text(), QStringLiteral("Welcome to Your Scanned Score"));
    EXPECT_FALSE(ui->buttonBack->isEnabled());
    EXPECT_EQ(ui->buttonNext->text(), QStringLiteral("Next"));
    EXPECT_EQ(assistant.width(), 450);
    QTest::qWait(20);
    assistant.grab().save(kit::OutputImagePath(QStringLiteral("CDlgScanAssistant_Step1.png")));

    for (int i = 1; i < 20; ++i) {
        QTest::mouseClick(ui->buttonNext, Qt::LeftButton);
        if (i == 9) {
            QTest::qWait(20);
            assistant.grab().save(kit::OutputImagePath(QStringLiteral("CDlgScanAssistant_Step10.png")));
        }
    }
    EXPECT_EQ(ui->labelProgress->text(), QStringLiteral("Step 20 of 20"));
    EXPECT_EQ(ui->buttonNext->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(ui->buttonBack->isEnabled());
    EXPECT_TRUE(finished.isEmpty());
    QTest::mouseClick(ui->buttonNext, Qt::LeftButton);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(assistant.isHidden());

    QList<int> all;
    for (int i = 0; i < 20; ++i)
        all << i;
    // The first step is entered again on the first show (the constructor's entry comes before anybody
    // listens), then each further step once; each is left once, the last by Finish.
    EXPECT_EQ(Ids(entered), all);
    EXPECT_EQ(Ids(left), all);
}

TEST_F(CDlgScanAssistantTest, CloseLeavesTheStepWithoutAnExit)
{
    CDlgScanAssistant assistant(&m_window);
    assistant.show();
    for (int i = 0; i < 9; ++i)
        assistant.onNextClicked();
    ASSERT_EQ(assistant.GetCurrentStep(), StepBarlines);
    QSignalSpy left(&assistant, &CDlgScanAssistant::requestStepExit);
    QSignalSpy action(&assistant, &CDlgScanAssistant::requestStepAction);
    QSignalSpy finished(&assistant, &QDialog::finished);
    QTest::mouseClick(assistant.GetUi()->buttonReopen, Qt::LeftButton);
    EXPECT_EQ(Ids(action), QList<int>{StepBarlines});
    QTest::mouseClick(assistant.GetUi()->buttonClose, Qt::LeftButton);
    EXPECT_TRUE(left.isEmpty());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    // Back leaves a step too; skipping does not.
    assistant.show();
    QSignalSpy leftAgain(&assistant, &CDlgScanAssistant::requestStepExit);
    assistant.onSkipClicked();
    assistant.onBackClicked();
    EXPECT_EQ(Ids(leftAgain), QList<int>{StepClefs});
    EXPECT_EQ(assistant.GetCurrentStep(), StepBarlines);
}

TEST_F(CDlgScanAssistantTest, StepsOfferToolsAndPicturesAsTheyShould)
{
    CDlgScanAssistant assistant(&m_window);
    const QList<AssistantStep>& steps = assistant.GetSteps();
    ASSERT_EQ(steps.size(), kAssistantStepCount);
    const QList<int> withTool = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 17, 18, 19};
    const QList<int> inPopup = {1, 2, 3, 4, 5, 6, 7};
    const QList<int> inline_ = {9, 11};
    for (int i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].id, i);
        EXPECT_EQ(steps[i].hasToolAction, withTool.contains(i)) << i;
        EXPECT_EQ(!steps[i].imagePath.isEmpty(), inPopup.contains(i) || inline_.contains(i)) << i;
        EXPECT_EQ(steps[i].imageAsPreview, inPopup.contains(i)) << i;
    }
    EXPECT_EQ(steps[1].imagePath, QStringLiteral(":/Image/Resources/images/ScanAssistant_Step2.jpg"));
    // The key signature step names the shortcut the change-key command has.
    EXPECT_TRUE(steps[StepKeySignatures].description.contains(QStringLiteral(">Ctrl+K<")));
    EXPECT_FALSE(steps[StepKeySignatures].description.contains(QStringLiteral("Ctrl+Shift+K")));

    // On screen: the "i" button for pop-up pictures, the picture beside the text for inline ones.
    assistant.show();
    Ui_CDlgScanAssistant* ui = assistant.GetUi();
    assistant.onNextClicked();
    EXPECT_TRUE(assistant.GetPreviewButton()->isVisible());
    EXPECT_FALSE(ui->labelStepImage->isVisible());
    EXPECT_TRUE(ui->buttonReopen->isVisible());
    EXPECT_FALSE(assistant.GetPreviewPopup()->pixmap(Qt::ReturnByValue).isNull());
    while (assistant.GetCurrentStep() < StepNoteToolbar)
        assistant.onNextClicked();
    EXPECT_FALSE(assistant.GetPreviewButton()->isVisible());
    EXPECT_TRUE(ui->labelStepImage->isVisible());
    const QPixmap stepImage = ui->labelStepImage->pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(stepImage.isNull());
    EXPECT_LE(stepImage.width(), 150);
    EXPECT_LE(stepImage.height(), 110);
    assistant.onNextClicked(); // error markings: no tool, no picture
    EXPECT_FALSE(ui->buttonReopen->isVisible());
    EXPECT_FALSE(ui->labelStepImage->isVisible());
}

TEST_F(CDlgScanAssistantTest, TheCheckBoxWritesTheSettingAtOnceAndOnlyWhenTicked)
{
    Settings().setValue(QStringLiteral("ShowScanAssistant"), 0);
    {
        CDlgScanAssistant assistant(&m_window);
        EXPECT_TRUE(assistant.GetUi()->checkBoxDontShow->isChecked());
        // Read, not written: the stored number stays as it was.
        EXPECT_EQ(Settings().value(QStringLiteral("ShowScanAssistant")).toString(), QStringLiteral("0"));
    }
    Settings().remove(QStringLiteral("ShowScanAssistant"));
    CDlgScanAssistant assistant(&m_window);
    EXPECT_FALSE(assistant.GetUi()->checkBoxDontShow->isChecked());
    assistant.show();
    QTest::mouseClick(assistant.GetUi()->checkBoxDontShow, Qt::LeftButton);
    EXPECT_EQ(Settings().value(QStringLiteral("ShowScanAssistant")).toBool(), false);
    QTest::mouseClick(assistant.GetUi()->checkBoxDontShow, Qt::LeftButton);
    EXPECT_EQ(Settings().value(QStringLiteral("ShowScanAssistant")).toBool(), true);
}

TEST_F(CDlgScanAssistantTest, LabelsDragTheWindowAndButtonsDoNot)
{
    CDlgScanAssistant assistant(&m_window);
    assistant.show();
    assistant.move(300, 200);
    QTest::qWait(10);
    struct Case
    {
        QWidget* pWidget;
        bool bDrags;
    };
    Ui_CDlgScanAssistant* ui = assistant.GetUi();
    for (Case c : {Case{ui->labelTitle, true}, Case{ui->labelDescription, true}, Case{ui->buttonNext, false},
                   Case{ui->checkBoxDontShow, false}}) {
        const QPoint start = assistant.pos();
        const QPoint at = c.pWidget->rect().center();
        QTest::mousePress(c.pWidget, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 20), c.pWidget->mapToGlobal(at + QPoint(30, 20)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.pWidget, &move);
        QTest::mouseRelease(c.pWidget, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 20));
        EXPECT_EQ(assistant.pos(), c.bDrags ? start + QPoint(30, 20) : start)
            << c.pWidget->objectName().toStdString();
        assistant.move(300, 200);
        while (assistant.GetCurrentStep() > 0)
            assistant.onBackClicked();
    }
}

// A window system may report the frameless assistant at another place than it stands; the next step's resize
// would then really move it there. Each step keeps the place the program gave it.
TEST_F(CDlgScanAssistantTest, AStepKeepsThePlaceTheWindowSystemMisreported)
{
    CDlgScanAssistant assistant(&m_window);
    assistant.show();
    assistant.move(300, 200);
    QTest::qWait(10);
    Ui_CDlgScanAssistant* ui = assistant.GetUi();
    for (QPushButton* pButton : {ui->buttonNext, ui->buttonBack}) {
        assistant.windowHandle()->setPosition(0, 0);
        QTest::qWait(10);
        ASSERT_EQ(assistant.pos(), QPoint(0, 0)) << "the report reaches the dialog";
        QTest::mouseClick(pButton, Qt::LeftButton);
        EXPECT_EQ(assistant.pos(), QPoint(300, 200)) << pButton->objectName().toStdString();
    }
    // A drag of a label is the program's own move: the next step keeps the new place.
    const QPoint at = ui->labelTitle->rect().center();
    QTest::mousePress(ui->labelTitle, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, 20), ui->labelTitle->mapToGlobal(at + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ui->labelTitle, &move);
    QTest::mouseRelease(ui->labelTitle, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 20));
    QTest::mouseClick(ui->buttonNext, Qt::LeftButton);
    EXPECT_EQ(assistant.pos(), QPoint(330, 220));
}

// A tool the assistant opened comes in front of it while the user works in it; back in the score the
// assistant is on top again. A menu of the score's window leaves it where it is.
TEST_F(CDlgScanAssistantTest, ADialogOfTheProgramInUseComesAboveTheAssistant)
{
    CDlgScanAssistant assistant(&m_window);
    m_window.show();
    assistant.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&assistant));
    const auto onTop = [&assistant] {
        return assistant.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    // The window system tells the program which window has the focus; the assistant follows that news.
    const auto focus = [](QWidget* pWidget) {
        pWidget->activateWindow();
        return QTest::qWaitFor(
            [pWidget] { return QGuiApplication::focusWindow() == pWidget->windowHandle(); });
    };
    EXPECT_TRUE(onTop());

    QDialog tool(&m_window);
    tool.show();
    ASSERT_TRUE(focus(&tool));
    EXPECT_FALSE(onTop());

    ASSERT_TRUE(focus(&m_window));
    EXPECT_TRUE(onTop());
    QMenu menu(&m_window);
    menu.addAction(QStringLiteral("Cut"));
    menu.popup(m_window.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return QGuiApplication::focusWindow() == menu.windowHandle(); }));
    EXPECT_TRUE(onTop());
    menu.close();

    // Activating the assistant itself puts it on top too.
    ASSERT_TRUE(focus(&tool));
    ASSERT_TRUE(focus(&assistant));
    EXPECT_TRUE(onTop());
}

TEST(CDlgScanAssistantPopupsTest, PopupsStayOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1040);
    // The picture goes left of the dialog, or right of it at the screen's left edge, centred but kept inside.
    EXPECT_EQ(CDlgScanAssistant::PreviewPopupPosition(QRect(1000, 300, 450, 400), QSize(800, 560), screen),
              QPoint(192, 220));
    EXPECT_EQ(CDlgScanAssistant::PreviewPopupPosition(QRect(10, 300, 450, 400), QSize(800, 560), screen),
              QPoint(467, 220));
    EXPECT_EQ(CDlgScanAssistant::PreviewPopupPosition(QRect(1000, 0, 450, 100), QSize(800, 560), screen),
              QPoint(192, 0));
    EXPECT_EQ(CDlgScanAssistant::PreviewPopupPosition(QRect(1000, 900, 450, 140), QSize(800, 560), screen),
              QPoint(192, 479));
    // The hint goes below the dialog, or above it near the bottom; always at the dialog's left edge.
    EXPECT_EQ(CDlgScanAssistant::HintPosition(QRect(1000, 300, 450, 400), 60, screen), QPoint(1000, 705));
    EXPECT_EQ(CDlgScanAssistant::HintPosition(QRect(1000, 900, 450, 100), 60, screen), QPoint(1000, 834));
}

} // namespace
