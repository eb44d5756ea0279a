#pragma once

#include "editor/texts/CMTextEdit.h"
#include "settings/fretboard/CFretBoardData.h"

#include <QPointer>

class CMDC;
class CScBar;
class CScChordSymbolMsg;
class CScObject;
class CScScore;
class QMenu;

// The in-place entry of a chord name: a box of 320 by 100 model units whose bottom-left corner stands where
// the chord symbol's name begins, over an existing symbol (hidden while it is edited) or over a note, rest or
// beat of a bar where a new one is to go. Closing it turns what was typed into one undoable step: a changed
// name ("MOFS"), the symbol deleted when the text no longer starts with a root letter, or a new symbol at the
// target. An unchanged text, and at a new place a text without a root letter, record nothing.
//
// Space and Return apply the text and move on to the next note, rest or chord symbol, Tab to the next bar
// (Shift+Tab the previous one), Delete or Backspace in an empty box to the previous one; the context menu of
// an empty box offers the key names.
class CChordSymbolEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CChordSymbolEdit(const ScEditorRequest& request);
    ~CChordSymbolEdit() override;

    // The factory's maker of the chord-symbol slot: the target taken from the request's bar and object (a
    // search flag set looks for a chord symbol at the object's time), the box opened over the request's view.
    static ScInPlaceEditor* Make(const ScEditorRequest& request);

    // The bar, the time and x of the target and the symbol edited there: a chord symbol itself when not
    // searching, else one that the bar holds at the target's time. Moves the score's caret to the target.
    void SetTarget(CScBar* bar, CScObject* target, bool search);
    // Lays the box over the widget at the entry's rectangle and fills it.
    void Open(CMDC* dc, QWidget* widget);
    void CloseEdit() override;
    // Writes the typed text into the score as described above; the symbol edited is drawn again.
    void ApplyText();
    // The entry's rectangle in device units of the context.
    CMRect GetEditRect(CMDC* dc);
    // Shows the target's chord text (the symbol hidden meanwhile), in the score's chord font at the context's
    // zoom when a context is given.
    void FillText(CMDC* dc);
    // Takes the score's chord font and colour (the symbol's colour when editing one) and puts a non-empty
    // text in the box.
    void InitText(const CMString& text);
    // The fret diagram of a chord symbol from the entry's library.
    void LoadFretDiagram(CScChordSymbolMsg* chord);

    // Moving on without closing; each applies the text first. False, and nothing applied, when there is no
    // note, rest or chord symbol to go to.
    bool GoToNext();
    bool GoToPrev();
    bool GoToNextBar();
    bool GoToPrevBar();

    bool OnKeyDown(int key, int modifiers) override;
    bool OnContextMenu(const QPoint& point, int flags) override;
    // The key names the context menu offers, in its order.
    static void FillKeyNameMenu(QMenu* menu);

    CScBar* GetBar() const;
    short GetTimePos() const { return m_nTimePos; }
    int GetPosX() const { return m_nPosX; }
    CScChordSymbolMsg* GetChord() const;

protected:
    // The frame is see-through as its box is: the score shows under the typed name.
    void paintEvent(QPaintEvent* event) override;

private:
    // Applies the text and takes the found object as the new target, the box moved over it.
    bool MoveTo(CScObject* next);
    CScScore* Score() const;
    // The x of the entry's time in the bar's column (model units, bar frame).
    int ColumnX() const;
    void RefreshView();

    QPointer<CScScore> m_pScore;
    QPointer<CScBar> m_pBar;
    short m_nTimePos = 0;
    int m_nPosX = 0;
    CFretBoardData m_fretBoard;
    QPointer<CScChordSymbolMsg> m_pChord;
    bool m_bClosed = false;
};
