/*
 * Adds blank entries to menus through a set of hooks and passes menu widgets to one replaceable
 * callback for their shortcut texts.
 */
#include "editor/CMCustomMenu.h"

namespace {
// Shared by all menus; while it is null, UpdateShortcutTexts does nothing.
CMCustomMenu::ShortcutTextProc gShortcutTextProc = nullptr;
} // namespace

// The menu owns the action it creates, so callers have nothing to free. Each call appends another
// blank entry.
void CMCustomMenu::AddEmptyItem(QMenu* menu)
{
    if (menu)
        menu->addAction(QString());
}

void CMCustomMenu::InstallCustomHook(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook1(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook2(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook3(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook4(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook6(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook7(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook8(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook9(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook10(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook11(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook12(QMenu* menu) { AddEmptyItem(menu); }
void CMCustomMenu::InstallCustomHook13(QMenu* menu) { AddEmptyItem(menu); }

// Replaces the earlier callback; passing null turns the updates off.
void CMCustomMenu::SetShortcutTextProc(ShortcutTextProc proc)
{
    gShortcutTextProc = proc;
}

void CMCustomMenu::UpdateShortcutTexts(QWidget* menu)
{
    if (menu && gShortcutTextProc)
        gShortcutTextProc(menu);
}
