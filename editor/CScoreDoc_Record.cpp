/*
 * Starts a real-time recording and, once it stops, turns it into notation. Both ends share the one
 * recording object: StartRecording creates it, and FinishRecording fetches it again and releases
 * it. StopPlay calls FinishRecording after the renderer has stopped and the view has taken the
 * last recorded events. The range of play positions reached in between decides which bars are
 * cleared and rewritten.
 */
#include "editor/CScoreDoc.h"

#include "editor/CScoreView.h"
#include "editor/services/FrameCommandHost.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/record/CScRealTimeRecord.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The recording is written on a sixteenth-note grid.
constexpr int kRecordGridIndex = 5;

// Gathers the matches into a list first, so callers can delete them without disturbing the walk
// along the sibling chain.
std::vector<CScObject*> SubObjectsOfBar(CScBar* bar, const std::function<bool(CScObject*)>& wanted)
{
    std::vector<CScObject*> objects;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (!sub->IsDeleted() && wanted(sub))
            objects.push_back(sub);
    return objects;
}

} // namespace

void CScoreDoc::StartRecording(int fromBar, int staffNo)
{
    CScScore* score = GetCurrentScore();
    if (!score)
        return;
    CScRealTimeRecord* recording = CScRealTimeRecord::Create(score);
    // Must be set before StartPlay, which reads the staff back through RecordedStaff and passes it
    // to the renderer.
    recording->SetRecordStaff(staffNo);
    // Recording before the play starts, so that the renderer counts in and leaves the recorded staff silent.
    SetRecording(true);
    StartPlay(fromBar);
    // Looked up after StartPlay because that call rebuilds the play order. A fromBar of -1 is
    // taken as bar 0, and a bar with no position falls back to position 0.
    if (CScPlayOrder* order = score->GetPlayOrderArray())
        recording->NotePlayPosition(std::max(order->GetFirstPositionOf(std::max(fromBar, 0)), 0));
}

void CScoreDoc::FinishRecording()
{
    if (CMidiPlayer* player = CMidiPlayer::GetMusicPlayer())
        player->DisconnectMidiInput();
    CScRealTimeRecord* recording = CScRealTimeRecord::Get();
    CScScore* score = recording ? recording->GetScore() : nullptr;
    CScStaff* staff = score ? score->GetStaffAt(recording->GetRecordStaff()) : nullptr;
    const int first = recording ? recording->GetFirstReachedPosition() : -1;
    const int last = recording ? recording->GetLastReachedPosition() : -1;
    // With no staff or no position reached there is nothing to write: no edit opens and the
    // project is not marked changed.
    if (!staff || first < 0 || last < first) {
        CScRealTimeRecord::Release();
        RestoreRestsAfterRecording();
        return;
    }
    std::vector<CScBar*> bars;
    for (int position = first; position <= last; ++position) {
        // Positions that map to columns 2, 3, 2, 3 give just two bars, in the order first reached;
        // a position without a column is skipped.
        const int column = score->GetPlayOrderBar(position);
        CScBar* bar = column >= 0 ? staff->GetBarAt(column) : nullptr;
        if (bar && std::find(bars.begin(), bars.end(), bar) == bars.end())
            bars.push_back(bar);
    }
    // The markers were never part of the score's history: they go before the edit opens, unrecorded.
    for (CScBar* bar : bars)
        for (CScObject* marker : SubObjectsOfBar(bar, [](CScObject* o) { return o->IsKindOf(ScKind::kRecordNote); }))
            marker->Delete(false);

    CScScoreHeadVoice* headVoice = score->GetHeadVoice();
    const int voice = headVoice ? headVoice->GetCurrentVoice() : 0;
    CMString name(QCoreApplication::translate("CScoreDoc", "Record"));
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("RTRc"), score, &name, true);
    // The recording replaces the written voice from the bar after the first on, and every rest of the range.
    for (size_t i = 0; i < bars.size(); ++i) {
        // If bars 3, 4 and 5 were reached, bar 3 loses only its rests, while bars 4 and 5 also
        // lose the stems of the current voice.
        const bool firstBar = i == 0;
        for (CScObject* object : SubObjectsOfBar(bars[i], [firstBar, voice](CScObject* o) {
                 if (o->IsKindOf(ScKind::kRest))
                     return true;
                 // The kind test must come before the cast, which is unchecked.
                 return !firstBar && o->IsKindOf(ScKind::kStem) && static_cast<CScBaseNote*>(o)->GetVoice() == voice;
             }))
            object->Delete(false);
    }
    const bool measWidth = CDlgPreference_General::GetState_ChangeMeasWidth();
    const bool blockCount = CDlgPreference_General::GetState_ChangeBlockMeasCount();
    const bool blockNum = CDlgPreference_General::GetState_ChangeBlockNum();
    // These settings are static, not the document's own, so the values saved above have to be put
    // back; a return added before that would leave them off.
    CDlgPreference_General::SetState_ChangeMeasWidth(false);
    CDlgPreference_General::SetState_ChangeBlockMeasCount(false);
    CDlgPreference_General::SetState_ChangeBlockNum(false);
    // Takes the range as play positions, not the bar list, and runs before the spacing so that the
    // new notes are measured.
    recording->Convert(staff, first, last, kRecordGridIndex);
    // The written bars are spaced anew in their columns and systems.
    for (CScBar* bar : bars)
        bar->UpdateLayoutAndSpacing(0);
    CDlgPreference_General::SetState_ChangeMeasWidth(measWidth);
    CDlgPreference_General::SetState_ChangeBlockMeasCount(blockCount);
    CDlgPreference_General::SetState_ChangeBlockNum(blockNum);
    // The process is ended only if it was opened here.
    if (opened)
        CScActionProcess::EndProcess(true, score, nullptr, false);
    CScRealTimeRecord::Release();
    // StopPlay calls this again afterwards; the second call returns at once because the flag is
    // already cleared.
    RestoreRestsAfterRecording();
    FrameCommandHost::Get()->SetChanged();
    if (m_pView)
        m_pView->update();
}
