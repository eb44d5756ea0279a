#pragma once

#include "app/window/VorlisWindow.h"
#include "kit/PrivateSettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace windowtest {

// The main window built on a private, empty settings store (or on the values a test writes first), as the
// program builds it at start.
class WindowTest : public ::testing::Test
{
protected:
    // A key click with Ctrl or Shift leaves that modifier in the application's keyboard state (the click's
    // release still carries it), which commands that read the held modifiers, such as a note mark's side,
    // would take from an earlier test. Each window test starts with no key held.
    WindowTest()
    {
        QWidget receiver;
        for (Qt::Key key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta})
            QTest::keyRelease(&receiver, key);
    }
    // Values the store holds before the window is built.
    void Store(const QString& key, const QVariant& value) { Settings().setValue(key, value); }
    void Build() { m_pWindow = std::make_unique<VorlisWindow>(); }
    void Destroy() { m_pWindow.reset(); }

    VorlisWindow& Window() { return *m_pWindow; }
    Ui_VorlisScanClass& Ui() { return m_pWindow->GetUI(); }
    static QSettings Settings() { return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo")); }
    QAction* Action(const char* pszName) const
    {
        QAction* pAction = m_pWindow->findChild<QAction*>(QLatin1String(pszName));
        EXPECT_NE(pAction, nullptr) << pszName;
        return pAction;
    }

    void TearDown() override { m_pWindow.reset(); }

    kit::PrivateSettingsStore m_store;
    std::unique_ptr<VorlisWindow> m_pWindow;
};

} // namespace windowtest
