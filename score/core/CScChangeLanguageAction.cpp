/*
 * Replays a language switch through the editor host, working out both directions from the one
 * stored kind.
 */
#include "score/core/CScChangeLanguageAction.h"

#include "score/services/ScEditorHost.h"

CScChangeLanguageAction::CScChangeLanguageAction(int previousKind)
    : CScAction(nullptr, kChanged), m_nPreviousKind(previousKind)
{
}

bool CScChangeLanguageAction::DoAction(bool undo, bool)
{
    // With 1 stored, undo sets 1 and redo sets 0.
    ScEditorHost::Get()->OnCmd_LanguageKind(undo ? m_nPreviousKind : (m_nPreviousKind == 0 ? 1 : 0), false);
    return true;
}
