#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QKeySequence>
#include <QList>

class CEditorDelegate;
class CShortcutStore;
class QAction;
class QTableWidget;
class QTableWidgetItem;

// "Edit Shortcuts": the main window's editable actions with their shortcuts, one row each, sorted by name. A
// double-click on a shortcut opens the key capture; the captured key becomes the action's only shortcut at
// once (an emptied capture leaves it without one). The store's temporary group holds the shortcuts of the
// moment the editor opened: OK writes the user's shortcuts from the actions, Cancel (the close box and
// Escape too) gives the actions the snapshot back and writes that, Reset to Defaults puts the defaults on the
// actions and makes them the user's shortcuts and the snapshot at once.
class CDlgEditShortcuts : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The actions are changed in place; the list and the store must outlive the dialog.
    CDlgEditShortcuts(QList<QAction*>* pActions, CShortcutStore* pStore, QWidget* pParent = nullptr);
    ~CDlgEditShortcuts() override;

    QTableWidget* Table() const { return m_pTable; }
    CEditorDelegate* Delegate() const { return m_pDelegate; }
    // The row of an action; -1 when it is not listed.
    int RowOf(const QAction* pAction) const;
    // What the key capture does when it finishes on a row.
    void SetRowShortcut(int nRow, const QKeySequence& key);

public slots:
    void OnOkButton();
    void OnCancelButton();
    void OnResetButton();
    void reject() override;
    void OnItemDoubleClicked(QTableWidgetItem* pItem);
    void OnCloseTextEditor(QKeySequence key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The table from the stored user shortcuts, the key capture, and the snapshot that Cancel gives back.
    void InitShortcuts();
    void FillTable();
    static QString ShortcutText(const QAction* pAction);

    QList<QAction*>* m_pActions;
    CShortcutStore* m_pStore;
    QTableWidget* m_pTable = nullptr;
    CEditorDelegate* m_pDelegate = nullptr;
    QTableWidgetItem* m_pEditItem = nullptr;
    bool m_bClosing = false;
};
