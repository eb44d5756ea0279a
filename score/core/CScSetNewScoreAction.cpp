/*
 * Swaps a book's whole score through the editor host, then moves the history of the score put in
 * by one position.
 */
#include "score/core/CScSetNewScoreAction.h"

#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"

CScSetNewScoreAction::CScSetNewScoreAction(CScObject* book, CScObject* redoScore, CScObject* undoScore)
    : CScAction(redoScore, kChanged), m_pBook(book), m_pRedoScore(redoScore), m_pUndoScore(undoScore)
{
}

bool CScSetNewScoreAction::DoAction(bool undo, bool)
{
    CScObject* score = undo ? m_pUndoScore : m_pRedoScore;
    // Without a score for this direction, the step still succeeds and no history moves.
    if (!score)
        return true;
    ScEditorHost::Get()->ReplaceScore(m_pBook, score);
    // Taken from the incoming score, whose position must pass its own record of the swap.
    CScActionManager* manager = score->GetActionManager();
    if (manager) {
        if (undo)
            manager->StepPositionBack();
        else
            manager->StepPositionForward();
    }
    return true;
}
