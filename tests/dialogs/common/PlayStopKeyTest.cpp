#include "dialogs/common/PlayStopKey.h"
#include "kit/HeadlessHost.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/properties/CPropertyFloatWindow.h"

#include "foundation/services/CMAppServices.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QPointer>
#include <QCheckBox>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Services that offer a main window, registered while they live.
class MainWindowServices : public HeadlessAppServices
{
public:
    explicit MainWindowServices(QWidget* pWindow) : m_pWindow(pWindow) { CMAppServices::Register(this); }
    ~MainWindowServices() override { kit::UseHeadless<CMAppServices, HeadlessAppServices>(); }
    QWidget* GetMainWindow() const override { return m_pWindow.data(); }

private:
    QPointer<QWidget> m_pWindow;
};

QAction* SpaceAction(QWidget* pWindow)
{
    for (QAction* pAction : pWindow->actions()) {
        if (pAction->shortcut() == QKeySequence(Qt::Key_Space))
            return pAction;
    }
    return nullptr;
}

TEST(PlayStopKeyTest, SpaceInAToolWindowTriggersTheMainWindowsPlayStop)
{
    QMainWindow window;
    auto* pPlayStop = new QAction(&window);
    pPlayStop->setObjectName(QStringLiteral("actionPlay_Score_Stop_Score"));
    int nTriggered = 0;
    QObject::connect(pPlayStop, &QAction::triggered, [&nTriggered]() { ++nTriggered; });
    MainWindowServices services(&window);

    const std::function<std::unique_ptr<QWidget>()> makers[] = {
        [&window]() { return std::unique_ptr<QWidget>(new CDlgMixer(nullptr, &window)); },
        [&window]() { return std::unique_ptr<QWidget>(new CPropertyFloatWindow(&window)); },
    };
    for (const auto& make : makers) {
        nTriggered = 0;
        std::unique_ptr<QWidget> pToolWindow = make();
        QAction* pSpace = nullptr;
        for (QAction* pAction : pToolWindow->actions()) {
            if (pAction->property("playStopKey").toBool())
                pSpace = pAction;
        }
        ASSERT_NE(pSpace, nullptr) << pToolWindow->metaObject()->className();
        EXPECT_EQ(pSpace->parent(), pToolWindow.get());
        // A tool window of the main window hears the main window's Space: a second one would make it
        // ambiguous.
        EXPECT_EQ(SpaceAction(pToolWindow.get()), nullptr) << pToolWindow->metaObject()->className();
        pSpace->trigger();
        EXPECT_EQ(nTriggered, 1) << pToolWindow->metaObject()->className();
    }
}

TEST(PlayStopKeyTest, WithoutAMainWindowTheKeyDoesNothing)
{
    kit::UseHeadless<CMAppServices, HeadlessAppServices>();
    QWidget toolWindow;
    QAction* pSpace = AddPlayStopKey(&toolWindow);
    ASSERT_NE(pSpace, nullptr);
    EXPECT_EQ(SpaceAction(&toolWindow), pSpace);
    pSpace->trigger(); // nothing to reach, nothing fails

    QMainWindow bare; // a main window without the play/stop action
    MainWindowServices services(&bare);
    QWidget other;
    AddPlayStopKey(&other)->trigger();
}

// Space pressed for real goes through the shortcut map, where two Space keys live at once would cancel each
// other out. With the main window's play/stop on Space, one press plays once wherever the focus is: in the
// main window, in the property or mixer window of the main window, or in a window of its own that carries
// the key; a text field there still takes the blank.
TEST(PlayStopKeyTest, OnePressOfSpacePlaysOnceInTheMainWindowAndInItsToolWindows)
{
    QMainWindow window;
    auto* pCentral = new QCheckBox(&window);
    window.setCentralWidget(pCentral);
    auto* pPlayStop = new QAction(&window);
    pPlayStop->setObjectName(QStringLiteral("actionPlay_Score_Stop_Score"));
    pPlayStop->setShortcut(QKeySequence(Qt::Key_Space));
    window.addAction(pPlayStop);
    int nTriggered = 0;
    QObject::connect(pPlayStop, &QAction::triggered, [&nTriggered]() { ++nTriggered; });
    MainWindowServices services(&window);
    window.show();
    // A check box lets the shortcut have the press.
    QApplication::setActiveWindow(&window);
    pCentral->setFocus();
    QTest::keyClick(pCentral, Qt::Key_Space);
    EXPECT_EQ(nTriggered, 1) << "main window";

    struct Case
    {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"property window", [&window]() -> QWidget* { return new CPropertyFloatWindow(&window); }},
        {"mixer", [&window]() -> QWidget* { return new CDlgMixer(nullptr, &window); }},
        // Not a tool window of the main window: only its own key reaches the play/stop.
        {"window of its own", []() -> QWidget* {
             auto* pOwn = new QWidget;
             AddPlayStopKey(pOwn);
             return pOwn;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> pToolWindow(c.make());
        auto* pField = new QLineEdit(pToolWindow.get());
        auto* pButtonLike = new QCheckBox(pToolWindow.get());
        if (!pToolWindow->layout())
            new QVBoxLayout(pToolWindow.get());
        pToolWindow->layout()->addWidget(pField);
        pToolWindow->layout()->addWidget(pButtonLike);
        pToolWindow->show();
        pToolWindow->activateWindow();
        QApplication::setActiveWindow(pToolWindow.get());
        ASSERT_EQ(QApplication::activeWindow(), pToolWindow.get());
        nTriggered = 0;
        pButtonLike->setFocus();
        QTest::keyClick(pButtonLike, Qt::Key_Space);
        EXPECT_EQ(nTriggered, 1);
        QTest::keyClick(pButtonLike, Qt::Key_Space);
        EXPECT_EQ(nTriggered, 2) << "the second press stops";

        pField->setFocus();
        QTest::keyClick(pField, Qt::Key_A);
        QTest::keyClick(pField, Qt::Key_Space);
        EXPECT_EQ(nTriggered, 2) << "typed into the field";
        EXPECT_EQ(pField->text(), QStringLiteral("a "));
    }
}

} // namespace
