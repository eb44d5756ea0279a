#pragma once

#include "score/core/CScAction.h"

// The one record of an action that swaps the score of a book (the system editor applies an edited copy).
// Each of the two scores records one such action in its own history: the new score's with the old score as
// undo score, the old score's with the new score as redo score. Undoing in one history steps the other one
// over its own record without running it, so the two histories continue each other across the swap. The
// record never deletes the scores or the book.
class CScSetNewScoreAction : public CScAction
{
public:
    CScSetNewScoreAction(CScObject* book, CScObject* redoScore, CScObject* undoScore);

    bool DoAction(bool undo, bool unused) override;

private:
    CScObject* m_pBook;
    CScObject* m_pRedoScore;
    CScObject* m_pUndoScore;
};
