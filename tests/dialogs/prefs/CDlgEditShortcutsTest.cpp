/*
 * Works the shortcut dialog over real actions and compares three places after a step: the action,
 * its table cell and the stored setting. A key typed into the capture reaches the action and the
 * cell when editing finishes, goes to the user's settings with OK, and is undone by Cancel from a
 * snapshot. The fixture fills the shortcut store before a dialog is built, since the dialog works
 * through pointers on that store and on the fixture's list. How a key press becomes a combination
 * is tested apart, without a dialog.
 */
#include "dialogs/prefs/CDlgEditShortcuts.h"

#include "dialogs/prefs/CEditorDelegate.h"
#include "dialogs/prefs/CShortcutStore.h"
#include "foundation/util/SettingsValue.h"
#include "kit/ModalDriver.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/SourceTree.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Four actions as the window hands them over, the zoom twice as the mixer is in the window's list.
class CDlgEditShortcutsTest : public ::testing::Test
{
protected:
    // The store is checked first: a failed ASSERT here makes gtest skip the test body, so nothing
    // runs over a store that did not come up.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pZoom = Make("Zoom In", {QKeySequence(Qt::CTRL | Qt::Key_Equal)});
        m_pSave = Make("Save Project", {QKeySequence(Qt::CTRL | Qt::Key_S)});
        // One sequence of two steps, not two alternative shortcuts. Its cell reads "Backspace,
        // Del", a new key replaces both parts, and after a Cancel the action holds two separate
        // sequences.
        m_pDelete = Make("Delete", {QKeySequence(Qt::Key_Backspace, Qt::Key_Delete)});
        m_pPlain = Make("Dotted Note", {});
        m_actions = {m_pZoom, m_pSave, m_pDelete, m_pPlain, m_pZoom};
        m_shortcuts.SetActions(m_actions);
    }

    QAction* Make(const char* text, const QList<QKeySequence>& keys)
    {
        auto* pAction = new QAction(QString::fromLatin1(text), &m_owner);
        pAction->setWhatsThis(QString::fromLatin1(text));
        pAction->setShortcuts(keys);
        return pAction;
    }

    // Opens the capture on the action's shortcut cell as a double-click does.
    CLineEdit* OpenCapture(CDlgEditShortcuts& dialog, QAction* pAction)
    {
        const int nRow = dialog.RowOf(pAction);
        // EXPECT because ASSERT needs a function that returns void; the callers check the returned
        // pointer themselves.
        EXPECT_GE(nRow, 0);
        QTableWidgetItem* pItem = dialog.Table()->item(nRow, 1);
        dialog.Table()->setCurrentItem(pItem);
        dialog.OnItemDoubleClicked(pItem);
        dialog.Table()->editItem(pItem);
        auto* pEdit = dialog.Table()->findChild<CLineEdit*>();
        EXPECT_NE(pEdit, nullptr);
        return pEdit;
    }

    // Emits the signal directly instead of pressing Return, which the capture would take as a new
    // key.
    static void Finish(CLineEdit* pEdit) { emit pEdit->editingFinished(); }

    // A fresh QSettings reads what the dialog has written. An absent key comes back as an empty
    // string, which the Cancel test uses to show that the snapshot is gone.
    static QString Stored(const QString& key)
    {
        const QSettings settings(gSettingsOrganization, gSettingsApplication);
        return settings.value(key).toString();
    }

    // Declared first, so it is set up before the shortcut store and outlives it. m_owner, the
    // parent of the actions, outlives m_shortcuts too, as members are destroyed in reverse order.
    kit::PrivateSettingsStore m_store;
    QObject m_owner;
    QAction* m_pZoom = nullptr;
    QAction* m_pSave = nullptr;
    QAction* m_pDelete = nullptr;
    QAction* m_pPlain = nullptr;
    QList<QAction*> m_actions;
    CShortcutStore m_shortcuts;
};

TEST_F(CDlgEditShortcutsTest, OneRowPerActionSortedByName)
{
    CDlgEditShortcuts dialog(&m_actions, &m_shortcuts);
    QTableWidget* pTable = dialog.Table();
    ASSERT_EQ(pTable->rowCount(), 4);
    QStringList names;
    for (int nRow = 0; nRow < pTable->rowCount(); ++nRow)
        names << pTable->item(nRow, 0)->text();
    // The zoom, listed twice, is one row: the same name twice would be two lines for one shortcut.
    EXPECT_EQ(names, QStringList({"Delete", "Dotted Note", "Save Project", "Zoom In"}));
    EXPECT_EQ(pTable->item(dialog.RowOf(m_pDelete), 1)->text(), QStringLiteral("Backspace, Del"));
    dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgEditShortcuts.png")));
}

TEST_F(CDlgEditShortcutsTest, TheCaptureTakesTheLastCombinationPressedAndGivesItToTheActionAtOnce)
{
    CDlgEditShortcuts dialog(&m_actions, &m_shortcuts);
    dialog.show();
    CLineEdit* pEdit = OpenCapture(dialog, m_pZoom);
    ASSERT_NE(pEdit, nullptr);
    // The text stays at the action's current key because Ctrl alone gives combination 0, as
    // CombinationsOfKeyPresses shows.
    QTest::keyPress(pEdit, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(pEdit->text(), QStringLiteral("Ctrl+=")) << "a modifier alone captures nothing";
    QTest::keyClick(pEdit, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(pEdit, Qt::Key_L, Qt::ControlModifier);
    // The second press replaces the first; the two do not build up a sequence such as "Ctrl+K,
    // Ctrl+L".
    EXPECT_EQ(pEdit->text(), QStringLiteral("Ctrl+L"));
    QTest::keyClick(pEdit, Qt::Key_Return);
    EXPECT_EQ(pEdit->text(), QStringLiteral("Return")) << "Return is a key like any other here";
    QTest::keyClick(pEdit, Qt::Key_K, Qt::ControlModifier);
    Finish(pEdit);
    EXPECT_EQ(m_pZoom->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_K)});
    EXPECT_EQ(dialog.Table()->item(dialog.RowOf(m_pZoom), 1)->text(), QStringLiteral("Ctrl+K"));
    // Combinations are stored as decimal numbers: Ctrl+= is 67108864 + 61, so "67108925". After OK
    // the entry is 67108864 + 75, "67108939".
    EXPECT_EQ(Stored(QStringLiteral("UserShortcuts/Zoom In")), QString::number(Qt::CTRL | Qt::Key_Equal))
        << "nothing is stored before OK";
    dialog.OnOkButton();
    EXPECT_EQ(Stored(QStringLiteral("UserShortcuts/Zoom In")), QString::number(Qt::CTRL | Qt::Key_K));

    // A new key for "Delete" replaces both of its keys.
    CDlgEditShortcuts again(&m_actions, &m_shortcuts);
    again.show();
    CLineEdit* pDeleteEdit = OpenCapture(again, m_pDelete);
    ASSERT_NE(pDeleteEdit, nullptr);
    QTest::keyClick(pDeleteEdit, Qt::Key_F4);
    Finish(pDeleteEdit);
    EXPECT_EQ(m_pDelete->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F4)});
}

TEST_F(CDlgEditShortcutsTest, AKeyAnotherActionUsesIsRefusedWithItsName)
{
    struct Case
    {
        const char* name;
        int key;
        const char* owner; // the action named, or null when the key is taken
    };
    const Case cases[] = {
        {"another action's key", Qt::CTRL | Qt::Key_S, "Save Project"},
        {"another action's second key", Qt::Key_Delete, "Delete"},
        {"the action's own key", Qt::CTRL | Qt::Key_Equal, nullptr},
        {"a free key", Qt::Key_F6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the starting key back, whatever the previous round did to the action.
        m_pZoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
        CDlgEditShortcuts dialog(&m_actions, &m_shortcuts);
        dialog.show();
        CLineEdit* pEdit = OpenCapture(dialog, m_pZoom);
        ASSERT_NE(pEdit, nullptr);
        // Splits the int for QTest: Ctrl+S is 0x04000053, giving Key_S (0x53) and ControlModifier
        // (0x04000000). Delete is 0x01000007, which lies outside the modifier mask and passes
        // whole as the key.
        QTest::keyClick(pEdit, static_cast<Qt::Key>(c.key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(c.key & Qt::KeyboardModifierMask));
        QString message;
        // Must exist before Finish, as the message box opens and is answered inside that call. The
        // ASSERT leaves the lambda, not the test.
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pBox = qobject_cast<QMessageBox*>(pModal);
            ASSERT_NE(pBox, nullptr);
            message = pBox->text();
            pBox->accept();
        });
        Finish(pEdit);
        if (c.owner) {
            EXPECT_EQ(driver.Seen(), 1);
            EXPECT_EQ(message, QStringLiteral("The  \"%1\"  command is already using this.").arg(QLatin1String(c.owner)));
            EXPECT_EQ(m_pZoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
            EXPECT_EQ(dialog.Table()->item(dialog.RowOf(m_pZoom), 1)->text(), QStringLiteral("Ctrl+="));
        } else {
            // The action's own key counts as free, so pressing it again raises no message.
            EXPECT_EQ(driver.Seen(), 0);
            EXPECT_EQ(m_pZoom->shortcut(), QKeySequence(c.key));
        }
        dialog.OnCancelButton();
    }
}

TEST_F(CDlgEditShortcutsTest, TheClearButtonLeavesTheActionWithoutAShortcut)
{
    CDlgEditShortcuts dialog(&m_actions, &m_shortcuts);
    dialog.show();
    CLineEdit* pEdit = OpenCapture(dialog, m_pSave);
    ASSERT_NE(pEdit, nullptr);
    // An emptied capture is a real choice and removes the shortcut, unlike the untouched capture
    // further down.
    pEdit->ClearButton()->click();
    EXPECT_TRUE(pEdit->text().isEmpty());
    Finish(pEdit);
    EXPECT_TRUE(m_pSave->shortcuts().isEmpty());
    EXPECT_TRUE(dialog.Table()->item(dialog.RowOf(m_pSave), 1)->text().isEmpty());

    // Leaving the capture without a key changes nothing.
    CLineEdit* pOther = OpenCapture(dialog, m_pZoom);
    ASSERT_NE(pOther, nullptr);
    Finish(pOther);
    EXPECT_EQ(m_pZoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
}

TEST_F(CDlgEditShortcutsTest, CancelGivesTheSnapshotBackAndResetPutsTheDefaultsBeyondACancel)
{
    {
        CDlgEditShortcuts dialog(&m_actions, &m_shortcuts);
        // The snapshot is written while the dialog is built, before a row can change.
        EXPECT_EQ(Stored(QStringLiteral("TemporaryShortcuts/Zoom In")), QString::number(Qt::CTRL | Qt::Key_Equal));
        dialog.SetRowShortcut(dialog.RowOf(m_pZoom), QKeySequence(Qt::Key_F7));
        dialog.SetRowShortcut(dialog.RowOf(m_pDelete), QKeySequence(Qt::Key_F8));
        dialog.OnCancelButton();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(m_pZoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    EXPECT_EQ(m_pDelete->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete)}));
    // Two keys are stored as one text, joined by a comma and a space: Key_Backspace is 16777219
    // and Key_Delete 16777223.
    EXPECT_EQ(Stored(QStringLiteral("UserShortcuts/Delete")), QStringLiteral("16777219, 16777223"));
    EXPECT_TRUE(Stored(QStringLiteral("TemporaryShortcuts/Zoom In")).isEmpty());

    // A user shortcut, then Reset to Defaults and Cancel: the defaults stay.
    {
        CDlgEditShortcuts dialog(&m_actions, &m_shortcuts);
        dialog.SetRowShortcut(dialog.RowOf(m_pZoom), QKeySequence(Qt::Key_F7));
        dialog.OnOkButton();
    }
    EXPECT_EQ(Stored(QStringLiteral("UserShortcuts/Zoom In")), QString::number(Qt::Key_F7));
    {
        // The action holds F7 when this dialog opens, so a snapshot taken now would bring F7 back
        // on Cancel. Reset must leave nothing of that for the reject() below to restore.
        CDlgEditShortcuts dialog(&m_actions, &m_shortcuts);
        EXPECT_EQ(m_pZoom->shortcut(), QKeySequence(Qt::Key_F7));
        dialog.OnResetButton();
        EXPECT_EQ(m_pZoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
        EXPECT_EQ(dialog.Table()->item(dialog.RowOf(m_pZoom), 1)->text(), QStringLiteral("Ctrl+="));
        dialog.reject(); // Escape acts as Cancel
    }
    EXPECT_EQ(m_pZoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    EXPECT_EQ(Stored(QStringLiteral("UserShortcuts/Zoom In")), QString::number(Qt::CTRL | Qt::Key_Equal));
}

TEST(CEditorDelegateTest, CombinationsOfKeyPresses)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The native key position, which leads a shifted digit back to its key: Shift with scan
        // code 10 arrives as Key_Exclam and comes out as Shift+1.
        quint32 scanCode;
        int combination;
    };
    // Shift is kept with a letter or a main-row digit but dropped for the brace, whose character
    // already implies it. The keypad modifier is dropped as well, so keypad 5 equals the plain 5.
    const Case cases[] = {
        {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, 37, 0},
        {"Shift+S", Qt::Key_S, Qt::ShiftModifier, 39, Qt::SHIFT | Qt::Key_S},
        {"Shift on the main-row 1 of any layout", Qt::Key_Exclam, Qt::ShiftModifier, 10, Qt::SHIFT | Qt::Key_1},
        {"Shift+[ giving a brace", Qt::Key_BraceLeft, Qt::ShiftModifier, 34, Qt::Key_BraceLeft},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, 84, Qt::Key_5},
        {"Ctrl+Alt+Meta+K", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, 45,
         Qt::CTRL | Qt::ALT | Qt::META | Qt::Key_K},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
        EXPECT_EQ(CEditorDelegate::CombinationOf(&event), c.combination);
    }
}

} // namespace
