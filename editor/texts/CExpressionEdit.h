#pragma once

#include "editor/texts/CMTextEdit.h"

#include <QPointer>

class CScObject;
class CScScore;

// The in-place entry of a technique text ("con sord.", "pizz."): a text box over the view in the text's
// own font. Closing it writes the changed words as one undoable step; emptied, the text is deleted in one
// step; unchanged, nothing is recorded.
class CExpressionEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CExpressionEdit(const ScEditorRequest& request);

    // The factory's maker of the expression slot.
    static ScInPlaceEditor* Make(const ScEditorRequest& request);

    void CloseEdit() override;

private:
    QPointer<CScScore> m_pScore;
    QPointer<CScObject> m_pExpression;
    QString m_strOriginal;
    bool m_bClosed = false;
};
