#pragma once

#include "app/form/CFormTranslators.h"
#include "app/form/MainWindowForm.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace formtest {

// The form built on a bare main window, as the main window builds it first thing; the catalogues this test
// installs go again with it.
struct BuiltForm
{
    BuiltForm()
    {
        PrepareMainWindowForm();
        ui.setupUi(&window);
    }
    // Installs the catalogues of the language and applies the form's texts again, as a language switch does.
    void SwitchLanguage(int nLanguageKind)
    {
        EXPECT_TRUE(translators.Install(nLanguageKind));
        ui.retranslateUi(&window);
    }
    QAction* Action(const char* name) const
    {
        QAction* pAction = window.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(pAction, nullptr) << name;
        return pAction;
    }
    QMenu* Menu(const char* name) const
    {
        QMenu* pMenu = window.findChild<QMenu*>(QLatin1String(name));
        EXPECT_NE(pMenu, nullptr) << name;
        return pMenu;
    }
    QToolBar* ToolBar(const char* name) const
    {
        QToolBar* pToolBar = window.findChild<QToolBar*>(QLatin1String(name));
        EXPECT_NE(pToolBar, nullptr) << name;
        return pToolBar;
    }

    QMainWindow window;
    Ui_VorlisScanClass ui;
    CFormTranslators translators;
};

// The form's own actions: every named action (menus' and tool bars' own actions and separators have no name).
inline QList<QAction*> FormActions(const QMainWindow& window)
{
    QList<QAction*> actions;
    for (QAction* pAction : window.findChildren<QAction*>()) {
        if (!pAction->objectName().isEmpty())
            actions << pAction;
    }
    return actions;
}

} // namespace formtest
