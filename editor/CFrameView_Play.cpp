#include "editor/CFrameView.h"

#include "editor/CScoreDoc.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/player/CMidiPlayer.h"

#include <algorithm>

namespace {

// In the notation layout the player needs its synthesizer checked before a play; elsewhere there is nothing
// to prepare.
bool PrepareSynthesizer(CScScore* score)
{
    if (ApplicationMode::Get() != ApplicationMode::kNotation)
        return true;
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!score || !player)
        return false;
    player->CheckSynthMode(player->GetSynthMode());
    return true;
}

// The bar a play from the caret starts at: the selection's or the caret's bar when an ordinary system shows
// it, else the first bar of the first system from the current page on; null when there is none.
CScBar* StartBarOf(CScScore* score)
{
    CScBar* bar = score->GetCurrentBar(false);
    if (bar && bar->GetSuperObjectOfKind(ScKind::kSystem) && !bar->GetSuperObjectOfKind(ScKind::kOssiaSystem))
        return bar;
    CScPage* current = score->GetCurrentPage(false);
    if (!current)
        return nullptr;
    bool from = false;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        from = from || page == current;
        if (!from || !page)
            continue;
        for (int s = 0; s < page->GetSystemCount(); ++s) {
            auto* system = qobject_cast<CScSystem*>(page->GetSystemAt(s));
            CScSystemStaff* first = system ? system->GetSystemStaffAt(0) : nullptr;
            if (first && first->GetFirstBar())
                return first->GetFirstBar();
        }
    }
    return nullptr;
}

} // namespace

void CFrameView::OnCmd_Play()
{
    CScoreDoc* doc = GetScoreDoc();
    CScScore* score = GetCurrentScore();
    if (!doc || !score || !PrepareSynthesizer(score))
        return;
    CScBar* start = StartBarOf(score);
    // The document starts where the bar is first heard in the play order; a bar it never plays starts the
    // play at its beginning.
    doc->StartPlay(start ? std::max(start->GetBarNo(), 0) : 0);
}

void CFrameView::OnCmd_PlayFromStart()
{
    CScoreDoc* doc = GetScoreDoc();
    if (!doc || !PrepareSynthesizer(GetCurrentScore()))
        return;
    doc->StartPlay(0);
}

void CFrameView::OnCmd_Stop()
{
    // Whichever document plays stops, the frame's own or another.
    if (CScoreDoc* playing = CScoreDoc::GetPlayingDoc())
        playing->StopPlay();
}

void CFrameView::OnCmd_PlayStartStop()
{
    if (CScoreDoc::GetPlayingDoc())
        OnCmd_Stop();
    else
        OnCmd_Play();
}
