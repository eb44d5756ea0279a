#include "dialogs/common/PlayStopKey.h"
#include "kit/HeadlessHost.h"
#include "dialogs/mixer/CDlgMixer.h"
#include "dialogs/properties/CPropertyFloatWindow.h"

#include "foundation/services/CMAppServices.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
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
        QAction* pSpace = SpaceAction(pToolWindow.get());
        ASSERT_NE(pSpace, nullptr) << pToolWindow->metaObject()->className();
        EXPECT_EQ(pSpace->parent(), pToolWindow.get());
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

} // namespace
