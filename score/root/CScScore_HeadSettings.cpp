// Taking over another score's settings.
#include "score/root/CScScore.h"

#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"

void CScScore::CopySettingsFrom(CScScore* other)
{
    if (!other || other == this)
        return;
    // Through the settings' own recorded copies, so that inside a transaction the take-over is one step.
    m_pHeadInfo->CopySettings(other->GetHeadInfo());
    m_pHeadView->CopySettings(other->GetHeadView());
    m_pHeadVoice->CopySettings(other->GetHeadVoice());
    m_pHeadFont->CopySettings(other->GetHeadFont());
    m_pHeadSize->CopySettings(other->GetHeadSize());
    m_pHeadSpacing->CopySettings(other->GetHeadSpacing());
    m_pHeadPlay->CopySettings(other->GetHeadPlay());
    m_pNoteSpaceInfo->CopyData(other->GetNoteSpaceInfo());
    m_graceDefInfo = *other->GetGraceDefInfo();
    m_nPageViewMode = other->GetPageViewMode();
}
