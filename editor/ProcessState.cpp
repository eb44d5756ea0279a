/*
 * Clears the editor's process-wide pointers and callback by setting each to null, then hands over
 * to the score library's own reset.
 */
#include "editor/ProcessState.h"

#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "editor/services/EditorHost.h"
#include "editor/services/ScorePlayerLink.h"
#include "score/ProcessState.h"

void ResetEditorProcessState()
{
    CScoreView::SetWorkingScoreView(nullptr);
    CScoreView::SetViewNotifyCallback(nullptr);
    CScoreDoc::SetPlayingDoc(nullptr);
    EditorHost::Register(nullptr);
    ScorePlayerLink::Register(nullptr);
    ResetScoreProcessState();
}
