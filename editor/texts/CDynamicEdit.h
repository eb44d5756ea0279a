#pragma once

#include "editor/texts/CMTextEdit.h"

#include <QPointer>

class CScObject;
class CScScore;
class QMenu;

// The in-place entry of a dynamic: a text box over the view that shows the mark's letters and takes only
// dynamic letters. Closing it gives the mark the kind its letters name, or those letters as its own text
// when they name no fixed mark, as one undoable step; no change records nothing. Opened at a point of a bar
// without a mark, it makes the dynamic its letters name there.
class CDynamicEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CDynamicEdit(const ScEditorRequest& request);
    // An entry taken away without its close still gives the mark back to the page.
    ~CDynamicEdit() override;

    // The factory's maker of the dynamic slot.
    static ScInPlaceEditor* Make(const ScEditorRequest& request);
    void CloseEdit() override;
    // Letters that no dynamic is made of are refused; editing and moving keys pass. The first letter typed
    // replaces the letters the mark had.
    bool OnKeyDown(int key, int modifiers) override;
    // The box's context menu: the seventeen marks' letters at the point; a chosen one replaces the box's
    // letters, which the close then gives the mark.
    bool OnContextMenu(const QPoint& point, int flags) override;
    static void FillDynamicMenu(QMenu* menu);
    // Row 0 is ppp, row 16 ffz; false outside them.
    bool ApplyDynamicsRow(int row);

private:
    QPointer<CScScore> m_pScore;
    QPointer<CScObject> m_pDynamic;
    QPointer<CScObject> m_pOwner;
    // Where the box was opened, on the pages. Kept from the opening: the view lends the editor its mapping
    // only while a mouse gesture goes on, and a box closed outside one (Escape, another tool, a command) must
    // still put the mark where it was opened.
    CMPoint m_ptOnPages;
    QString m_strOriginal;
    bool m_bClosed = false;
    // Nothing typed yet: the mark's letters are still as they were.
    bool m_bFresh = true;
};
