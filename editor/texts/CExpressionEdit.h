#pragma once

#include "editor/texts/CMTextEdit.h"

#include <QPointer>

class CScObject;
class CScScore;
class QMenu;

// The in-place entry of a technique text ("con sord.", "pizz."): a text box over the view in the text's
// own font. Closing it writes the changed words as one undoable step; emptied, the text is deleted in one
// step; unchanged, nothing is recorded. Opened at a point without a text, its words make a new technique
// text in the bar nearest that point, in one step.
class CExpressionEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CExpressionEdit(const ScEditorRequest& request);

    // The factory's maker of the expression slot.
    static ScInPlaceEditor* Make(const ScEditorRequest& request);

    void CloseEdit() override;

    // The technique words offered by the box's context menu, "-" rows between their groups.
    static constexpr int kTechniqueRowCount = 23;
    static void FillTechniqueMenu(QMenu* menu);
    // A chosen row replaces the box's words and takes its font family and style (not its size); the close
    // then writes them to the text. False for a separator or a row outside the table.
    bool ApplyTechniqueRow(int row);
    // The box's context menu: the technique words at the point; a chosen one is applied.
    bool OnContextMenu(const QPoint& point, int flags) override;
    // The words stand on one line: Tab, Return and Enter are taken and do nothing, whatever the modifiers.
    bool OnKeyDown(int key, int modifiers) override;

private:
    QPointer<CScScore> m_pScore;
    QPointer<CScObject> m_pExpression;
    // Where the entry was opened, on the pages. Kept from the opening: the view lends the editor its
    // mapping only while a mouse gesture goes on, and an entry closed outside one (Escape, another tool, a
    // command) must still put the words where it was opened, also after a scroll.
    CMPoint m_ptOnPages;
    QString m_strOriginal;
    // The family and style of a row taken from the menu; empty family while none was taken.
    QString m_strChosenFamily;
    unsigned char m_nChosenStyle = 0;
    bool m_bClosed = false;

    // The words typed where no technique text was, as a new one under the bar nearest the entry's point.
    void CreateAtPoint(CScScore* score, const QString& text);
};
