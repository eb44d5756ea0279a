// Edit Shortcuts from the window's menu: the key captured there works in the window before the editor
// closes, OK keeps it for the next start, Cancel gives the old key back.

#include "WindowFixture.h"
#include "dialogs/prefs/CDlgEditShortcuts.h"
#include "dialogs/prefs/CEditorDelegate.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"

#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using windowtest::WindowTest;

class ShortcutEditorWindowTest : public WindowTest
{
protected:
    // Runs the editor from its action; inside it sets Zoom In to Ctrl+K through the capture, checks that the
    // window answers the key at once, and leaves with OK or Cancel.
    void SetZoomInToCtrlK(bool bOk)
    {
        int nRows = 0;
        int nTriggered = 0;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pEditor = qobject_cast<CDlgEditShortcuts*>(pModal);
            ASSERT_NE(pEditor, nullptr);
            nRows = pEditor->Table()->rowCount();
            // Ctrl+K is Change Key's in the form: the user clears it there first ("X"), then gives it to Zoom In.
            auto capture = [&](const char* pszAction) -> CLineEdit* {
                QTableWidgetItem* pItem = pEditor->Table()->item(pEditor->RowOf(Action(pszAction)), 1);
                EXPECT_NE(pItem, nullptr) << pszAction;
                if (!pItem)
                    return nullptr;
                pEditor->Table()->setCurrentItem(pItem);
                pEditor->OnItemDoubleClicked(pItem);
                pEditor->Table()->editItem(pItem);
                // The editor closed before may still wait for its deletion: the newest is the open one.
                const QList<CLineEdit*> edits = pEditor->Table()->findChildren<CLineEdit*>();
                return edits.isEmpty() ? nullptr : edits.last();
            };
            CLineEdit* pKeyEdit = capture("actionChange_Key");
            ASSERT_NE(pKeyEdit, nullptr);
            pKeyEdit->ClearButton()->click();
            emit pKeyEdit->editingFinished();
            EXPECT_TRUE(Action("actionChange_Key")->shortcuts().isEmpty());
            CLineEdit* pEdit = capture("actionZoomIn");
            ASSERT_NE(pEdit, nullptr);
            QTest::keyClick(pEdit, Qt::Key_K, Qt::ControlModifier);
            emit pEdit->editingFinished();
            pEditor->grab().save(kit::OutputImagePath(QStringLiteral("EditShortcutsWindow.png")));
            // The window's action answers the new key while the editor is still open.
            QSignalSpy triggered(Action("actionZoomIn"), &QAction::triggered);
            QShortcutEvent shortcut(QKeySequence(Qt::CTRL | Qt::Key_K), 0);
            if (Action("actionZoomIn")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_K)))
                QCoreApplication::sendEvent(Action("actionZoomIn"), &shortcut);
            nTriggered = triggered.count();
            if (bOk)
                pEditor->OnOkButton();
            else
                pEditor->OnCancelButton();
        });
        Action("actionEdit_Shortcuts")->trigger();
        EXPECT_EQ(driver.Seen(), 1);
        // One row per action: the mixer, twice in the window's list, once.
        EXPECT_EQ(nRows, 111);
        EXPECT_EQ(nTriggered, 1);
    }
};

TEST_F(ShortcutEditorWindowTest, ZoomInOnCtrlKKeptAcrossARestartByOkAndUndoneByCancel)
{
    Build();
    const QKeySequence form = Action("actionZoomIn")->shortcut();
    ASSERT_FALSE(form.isEmpty());
    ASSERT_EQ(Action("actionDelete")->shortcuts().size(), 2) << "the form's two-key shortcut is split";

    const QKeySequence changeKey = Action("actionChange_Key")->shortcut();
    SetZoomInToCtrlK(false);
    EXPECT_EQ(Action("actionZoomIn")->shortcut(), form);
    EXPECT_EQ(Action("actionChange_Key")->shortcut(), changeKey);

    SetZoomInToCtrlK(true);
    EXPECT_EQ(Action("actionZoomIn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    Destroy();
    Build();
    EXPECT_EQ(Action("actionZoomIn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_TRUE(Action("actionChange_Key")->shortcuts().isEmpty()) << "a cleared shortcut stays cleared";
}

TEST_F(ShortcutEditorWindowTest, InsertBarsWithoutWhatsThisTextKeepsItsNewKeyAcrossARestart)
{
    Build();
    ASSERT_TRUE(Action("actionInsert_Bars")->whatsThis().isEmpty());
    const QKeySequence chosen(Qt::CTRL | Qt::ALT | Qt::Key_B);
    uitest::ModalDriver driver([&](QWidget* pModal) {
        auto* pEditor = qobject_cast<CDlgEditShortcuts*>(pModal);
        ASSERT_NE(pEditor, nullptr);
        QTableWidgetItem* pItem = pEditor->Table()->item(pEditor->RowOf(Action("actionInsert_Bars")), 1);
        ASSERT_NE(pItem, nullptr);
        pEditor->Table()->setCurrentItem(pItem);
        pEditor->OnItemDoubleClicked(pItem);
        pEditor->Table()->editItem(pItem);
        const QList<CLineEdit*> edits = pEditor->Table()->findChildren<CLineEdit*>();
        ASSERT_FALSE(edits.isEmpty());
        QTest::keyClick(edits.last(), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        emit edits.last()->editingFinished();
        pEditor->OnOkButton();
    });
    Action("actionEdit_Shortcuts")->trigger();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(Action("actionInsert_Bars")->shortcuts(), QList<QKeySequence>({chosen}));
    Destroy();
    Build();
    EXPECT_EQ(Action("actionInsert_Bars")->shortcuts(), QList<QKeySequence>({chosen}));
}

} // namespace
