#pragma once

#include <QMenu>

// Static helpers that the context menus of score objects call on their sub-menus while they build them. Each
// installer adds one item without text (a place the menu keeps for a later entry); the pass-through
// operations leave the menu as it is. A null menu is left alone.
class CMCustomMenu : public QMenu
{
    Q_OBJECT

public:
    using QMenu::QMenu;

    static void InstallCustomHook(QMenu* menu);
    static void InstallCustomHook1(QMenu* menu);
    static void InstallCustomHook2(QMenu* menu);
    static void InstallCustomHook3(QMenu* menu);
    static void InstallCustomHook4(QMenu* menu);
    static void InstallCustomHook6(QMenu* menu);
    static void InstallCustomHook7(QMenu* menu);
    static void InstallCustomHook8(QMenu* menu);
    static void InstallCustomHook9(QMenu* menu);
    static void InstallCustomHook10(QMenu* menu);
    static void InstallCustomHook11(QMenu* menu);
    static void InstallCustomHook12(QMenu* menu);
    static void InstallCustomHook13(QMenu* menu);

    // Items whose data holds a command id show that command's current shortcut; the main window's shortcut
    // display does it through the given function, installed at start-up (nothing until then).
    using ShortcutTextProc = void (*)(QWidget* menu);
    static void SetShortcutTextProc(ShortcutTextProc proc);
    static void UpdateShortcutTexts(QWidget* menu);

private:
    static void AddEmptyItem(QMenu* menu);
};
