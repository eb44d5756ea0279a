/*
 * Checks the keyboard shortcuts of the main window's form in two ways. The first test reads them
 * from the built actions: a table pairs key texts with object names, and Owners searches the
 * window's actions for others that hold the same key. The second test shows the window and sends
 * key events, while PressAndCollect listens to the actions' triggered signals. Both switch to
 * English first, so the expected keys are those of that language.
 */
#include "FormFixture.h"

#include <QTest>
#include <gtest/gtest.h>

using formtest::BuiltForm;
using formtest::FormActions;

namespace {

struct ShortcutCase
{
    const char* keys; // portable text
    // The object name, used both to look the action up and as the expected result of Owners.
    const char* action;
};

const ShortcutCase kShortcuts[] = {
    {"F1", "actionOnline_Help"},
    {"F2", "actionNote_Attach_Window"},
    {"F3", "actionText_Window"},
    {"F4", "actionClef_Window"},
    {"F5", "actionDynamic_Window"},
    {"F6", "actionMeasLine_Window"},
    {"Ctrl+Shift+M", "actionChange_Instrument"},
    {"Ctrl+Shift+T", "actionChange_TimeSign"},
    {"Ctrl+Shift+N", "actionQuickStart"},
    {"Ctrl+0", "actionAll_voices"},
    {"Ctrl+1", "actionVoice_1"},
    {"Ctrl+2", "actionVoice_2"},
    {"Ctrl+3", "actionVoice_3"},
    {"Ctrl+4", "actionVoice_4"},
    {"Ctrl+5", "actionVoice_5"},
    {"Ctrl+6", "actionVoice_6"},
    {"Ctrl+7", "actionVoice_7"},
    {"Ctrl+8", "actionVoice_8"},
    {"Ctrl+Shift+1", "actionTo_Voice1"},
    {"Ctrl+Shift+2", "actionTo_Voice2"},
    {"Ctrl+Shift+3", "actionTo_Voice3"},
    {"Ctrl+Shift+4", "actionTo_Voice4"},
    {"Ctrl+Shift+5", "actionTo_Voice5"},
    {"Ctrl+Shift+6", "actionTo_Voice6"},
    {"Ctrl+Shift+7", "actionTo_Voice7"},
    {"Ctrl+Shift+8", "actionTo_Voice8"},
    {"Shift+S", "actionBeamSeparate"},
    {"Alt+S", "actionToggle_Shared"},
    {"Alt+Shift+S", "actionSeparating_from_Chord"},
    {"9", "pushButton_NoteTool_Tie"},
    {"0", "pushButton_NoteTool_Slur"},
    {"B", "pushButton_NoteTool_Acci_Flat"},
    {"#", "pushButton_NoteTool_Acci_Sharp"},
    {"Shift+N", "pushButton_NoteTool_Acci_Natural"},
    {"3", "pushButton_NoteTool_Tuplet"},
    {"6", "pushButton_NoteTool_Note16"},
    {"Shift+6", "pushButton_NoteTool_Rest16"},
    {"5", "actionDottedNote"},
    {"Ctrl+Return", "actionSystem_Break"},
    {"]", "actionIncrease_the_Number_of_Bars_per_System"},
    {"Space", "actionPlay_Score_Stop_Score"},
};

// Every action of the form with that shortcut among its shortcuts that a key press can reach: enabled, not
// hidden, shown in a tool bar or a menu of the window.
QStringList Owners(const QMainWindow& window, const QKeySequence& keys)
{
    QStringList owners;
    for (QAction* pAction : FormActions(window)) {
        // shortcuts() holds alternative keys as well as the first one, so an action with the key
        // as its second shortcut is an owner too. Qt delivers a shortcut through the widgets an
        // action was added to, hence the test for associated widgets.
        if (pAction->shortcuts().contains(keys) && pAction->isEnabled() && pAction->isVisible() &&
            !pAction->associatedWidgets().isEmpty())
            owners << pAction->objectName();
    }
    return owners;
}

TEST(FormShortcutTest, EachShortcutOfTheTableBelongsToItsActionAlone)
{
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kEnglish);
    for (const ShortcutCase& c : kShortcuts) {
        // Portable text reads the same on every platform and in every language, whereas native
        // text follows the system's key names.
        const QKeySequence keys = QKeySequence::fromString(QLatin1String(c.keys), QKeySequence::PortableText);
        EXPECT_EQ(form.Action(c.action)->shortcut(), keys) << c.keys;
        // Comparing the whole list covers two cases at once: a second name means a shared key, an
        // empty list means the action cannot be reached. For F2 the list must be exactly
        // actionNote_Attach_Window.
        EXPECT_EQ(Owners(form.window, keys), QStringList(QLatin1String(c.action))) << c.keys;
    }
    // The palette switch of the notes leaves F1 to the help, and the export twin of Quick Start has no key.
    EXPECT_TRUE(form.ui.actionNote_Window->shortcut().isEmpty());
    EXPECT_TRUE(form.ui.actionExport_to_Favorite_NotationEditor->shortcut().isEmpty());
    for (QAction* pAction : {form.ui.pushButton_NoteTool_Note0, form.ui.pushButton_NoteTool_Note32,
                             form.ui.pushButton_NoteTool_Note64, form.ui.pushButton_NoteTool_Rest0,
                             form.ui.pushButton_NoteTool_LongRest, form.ui.pushButton_NoteTool_Grace})
        EXPECT_TRUE(pAction->shortcut().isEmpty()) << qPrintable(pAction->objectName());
}

// The object names of the form's actions that one key press triggers.
QStringList PressAndCollect(BuiltForm& form, int nKey, Qt::KeyboardModifiers modifiers)
{
    QList<QAction*> actions = FormActions(form.window);
    QStringList triggered;
    QList<QMetaObject::Connection> connections;
    for (QAction* pAction : actions)
        connections << QObject::connect(pAction, &QAction::triggered,
                                        [&triggered, pAction]() { triggered << pAction->objectName(); });
    // When two reachable actions share a key, Qt reports it as ambiguous and triggers neither, so
    // a clash shows up here as an empty list.
    QTest::keyClick(&form.window, static_cast<Qt::Key>(nKey), modifiers);
    // The lambdas hold a reference to the local list, so they must be disconnected before this
    // call ends; a later trigger would otherwise write to a list that no longer exists.
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    return triggered;
}

TEST(FormShortcutTest, KeyPressesReachTheOneActionThatOwnsTheKey)
{
    BuiltForm form;
    form.SwitchLanguage(CFormTranslators::kEnglish);
    form.window.show();
    form.window.activateWindow();
    // Window shortcuts need an active window, so without activation the presses below would
    // trigger nothing. ASSERT ends the test here instead of letting every press fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));

    // F1 opens the help only; no palette switch takes it.
    EXPECT_EQ(PressAndCollect(form, Qt::Key_F1, Qt::NoModifier), QStringList({"actionOnline_Help"}));
    EXPECT_EQ(PressAndCollect(form, Qt::Key_F2, Qt::NoModifier), QStringList({"actionNote_Attach_Window"}));
    // With the export twin enabled, as once pages are loaded, Ctrl+Shift+N still starts Quick Start.
    form.ui.actionExport_to_Favorite_NotationEditor->setEnabled(true);
    EXPECT_EQ(PressAndCollect(form, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier),
              QStringList({"actionQuickStart"}));
    EXPECT_EQ(PressAndCollect(form, Qt::Key_9, Qt::NoModifier), QStringList({"pushButton_NoteTool_Tie"}));
    EXPECT_EQ(PressAndCollect(form, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier),
              QStringList({"actionChange_Instrument"}));
}

} // namespace
