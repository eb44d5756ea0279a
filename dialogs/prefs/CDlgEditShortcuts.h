#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QList>

class CShortcutStore;
class QAction;
class QKeySequenceEdit;
class QTableWidget;
class QTableWidgetItem;

// "Edit Shortcuts": the main window's editable actions with their shortcuts, one row each, sorted by name. A
// double-click on a shortcut opens the key capture; the captured key becomes the action's only shortcut at
// once (an emptied capture leaves it without one). OK keeps the changes as the user's shortcuts in the store,
// Cancel gives every action back what it had when the editor opened, Reset to Defaults the form's shortcuts.
class CDlgEditShortcuts : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    // The actions are changed in place; the list and the store must outlive the dialog.
    CDlgEditShortcuts(QList<QAction*>* pActions, CShortcutStore* pStore, QWidget* pParent = nullptr);

    QTableWidget* Table() const { return m_pTable; }
    // The row of an action; -1 when it is not listed.
    int RowOf(const QAction* pAction) const;
    // What the key capture does when it finishes on a row.
    void SetRowShortcut(int nRow, const QKeySequence& key);

public slots:
    void OnOkButton();
    void OnCancelButton();
    void OnResetButton();
    // Cancel and the close box alike: every action gets back what it had when the editor opened.
    void reject() override;
    void OnItemDoubleClicked(QTableWidgetItem* pItem);

private:
    void FillTable();
    static QString ShortcutText(const QAction* pAction);

    QList<QAction*>* m_pActions;
    CShortcutStore* m_pStore;
    QTableWidget* m_pTable = nullptr;
    QHash<QAction*, QList<QKeySequence>> m_snapshot;
    QKeySequenceEdit* m_pCapture = nullptr;
};
