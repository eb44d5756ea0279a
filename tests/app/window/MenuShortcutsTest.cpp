#include "app/window/CScoreViewGUI.h"

#include "settings/prefs/CDlgPreference_General.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

constexpr unsigned int Code(const char (&text)[5])
{
    return static_cast<unsigned int>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<unsigned int>(static_cast<unsigned char>(text[3]));
}

struct Case
{
    unsigned int nCode; // the action's data; 0 for none
    QKeySequence expected;
};

// A menu whose actions carry the codes of the cases, each with a shortcut of its own to keep or lose.
void FillMenu(QMenu& menu, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        QAction* pAction = menu.addAction(QStringLiteral("action"));
        if (c.nCode != 0)
            pAction->setData(c.nCode);
        pAction->setShortcut(QKeySequence(QStringLiteral("F9")));
    }
}

class MenuShortcutsTest : public ::testing::Test
{
protected:
    void TearDown() override { CDlgPreference_General::ResetStates(); }
};

} // namespace

TEST_F(MenuShortcutsTest, ActionsTakeTheDefaultKeysOfTheirCommands)
{
    const QKeySequence kept(QStringLiteral("F9"));
    const std::vector<Case> cases = {
        {Code("undo"), QKeySequence(Qt::CTRL + Qt::Key_Z)},
        {Code("redo"), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z)},
        {Code("_MV3"), QKeySequence(Qt::CTRL + Qt::Key_3)},
        {Code("_WMX"), QKeySequence(Qt::CTRL + Qt::Key_division)},
        // Special keys lie above 16 bits: the arrows and Enter keep them whole.
        {57055, QKeySequence(Qt::Key_Left)},
        {57132, QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Up)},
        {Code("_Rec"), QKeySequence(Qt::Key_Enter)},
        // A code in the key list only, twice: the first row's key, the bare key code 0, is no key at all.
        {57124, QKeySequence()},
        // A command without a default key, a code the table does not know, an action without a code.
        {Code("_SFH"), kept},
        {12345, kept},
        {0, kept},
    };
    QMenu menu;
    FillMenu(menu, cases);
    CScoreViewGUI::SetMenuShortcuts(&menu);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(actions[static_cast<int>(i)]->shortcut(), cases[i].expected) << cases[i].nCode;
}

TEST_F(MenuShortcutsTest, CommandsInSubMenusTakeTheirKeysAndTextDataNamesNoCommand)
{
    const QKeySequence kept(QStringLiteral("F9"));
    QMenu menu;
    QMenu* pSub = menu.addMenu(QStringLiteral("Edit"));
    QAction* pUndo = pSub->addAction(QStringLiteral("Undo"));
    pUndo->setData(static_cast<int>(Code("undo")));
    QAction* pPath = menu.addAction(QStringLiteral("Recent"));
    pPath->setData(QString::number(Code("undo")));
    pPath->setShortcut(kept);
    CScoreViewGUI::SetMenuShortcuts(&menu);
    EXPECT_EQ(pUndo->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_Z));
    EXPECT_EQ(pPath->shortcut(), kept);
}

TEST_F(MenuShortcutsTest, AShortcutSetOfTheUsersLeavesEveryShortcutAsItIs)
{
    CDlgPreference_General::SetState_EditShortKeyIndex(1);
    const std::vector<Case> cases = {{Code("undo"), {}}, {57055, {}}};
    QMenu menu;
    FillMenu(menu, cases);
    CScoreViewGUI::SetMenuShortcuts(&menu);
    for (QAction* pAction : menu.actions())
        EXPECT_EQ(pAction->shortcut(), QKeySequence(QStringLiteral("F9")));
    CScoreViewGUI::SetMenuShortcuts(nullptr);
}
