#pragma once

#include "editor/texts/CMTextEdit.h"

#include <QByteArray>
#include <QPointer>

class CScScore;
class CScTextMsg;

// The in-place editor of a text on the page (a title, a composer line, a free text): the text's own block
// in a box over its frame at the view's zoom times the text's size, the text itself hidden meanwhile.
// Closing writes what was typed back as one undoable step, each character keeping the font, size, style and
// colour the user gave it; an emptied text is deleted in one step; an unchanged one records nothing.
class CTextEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CTextEdit(const ScEditorRequest& request);
    ~CTextEdit() override;

    // The factory's maker of the text slot: the box over the request's rectangle (device units of the view).
    static ScInPlaceEditor* Make(const ScEditorRequest& request);

    void CloseEdit() override;
    // Escape ends the editing as a click elsewhere does, keeping what was typed (Return starts a new line).
    bool OnKeyDown(int key, int modifiers) override;
    bool ClosesOnEscape() const override { return true; }

private:
    void ShowTextAgain();

    QPointer<CScScore> m_pScore;
    QPointer<CScTextMsg> m_pText;
    QByteArray m_original;
    bool m_bConverted = false;
    bool m_bClosed = false;
};
