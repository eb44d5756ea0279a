#include "score/core/CScChangeLanguageAction.h"

#include "score/core/ScEditorHost.h"

CScChangeLanguageAction::CScChangeLanguageAction(int previousKind)
    : CScAction(nullptr, kChanged), m_nPreviousKind(previousKind)
{
}

bool CScChangeLanguageAction::DoAction(bool undo, bool)
{
    IScEditorHost* host = ScEditorHost::Get();
    if (!host)
        return true;
    host->OnCmd_LanguageKind(undo ? m_nPreviousKind : (m_nPreviousKind == 0 ? 1 : 0), false);
    return true;
}
