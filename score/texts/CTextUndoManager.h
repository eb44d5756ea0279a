#pragma once

#include "score/texts/CTextStyle.h"

#include <QByteArray>

#include <vector>

class CTextEditView;

// One state of the text editor's history: the whole document as a stored block, with caret and selection.
struct UndoRedoData
{
    int nAnchor = 0;
    int nSelEnd = 0;
    int nCaret = 0;
    CTextStyle insertStyle;
    // Empty when the document could not be written.
    QByteArray document;
};

// The undo history of one text view, apart from the score's own: whole-document snapshots on two stacks.
class CTextUndoManager
{
public:
    explicit CTextUndoManager(CTextEditView* view) : m_pView(view) {}

    void GetCurrentData(UndoRedoData* data) const;
    // Records the current state before an edit; empties the redo stack.
    void SetData();
    // The state to go back (forward) to; the current state when there is none.
    UndoRedoData Undo();
    UndoRedoData Redo();
    // Forgets both stacks: the view holds a text that no earlier state leads to.
    void Clear()
    {
        m_undo.clear();
        m_redo.clear();
    }
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }

private:
    CTextEditView* m_pView;
    std::vector<UndoRedoData> m_undo;
    std::vector<UndoRedoData> m_redo;
};
