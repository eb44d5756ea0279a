#include "sound/playback/CScScoreToMidi.h"

#include "sound/midi/VelocityVariation.h"

#include "foundation/io/CMFile.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/effects/CScFeelEffect.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScScoreLock.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicDevice.h"
#include "sound/player/CMusicPortTrack.h"

#include "platform/sound/MidiFileRender.h"
#include "platform/sound/SynthEngine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

namespace {

std::atomic<CScScoreToMidi*> s_pPlaying{nullptr};

using Pref = CDlgPreference_General;

bool IsClickAccented(int n, int k)
{
    if (n == 1)
        return true;
    if (n == 2)
        return k == 0;
    if (n == 5)
        return k == 0 || k == 3;
    if (n % 3 == 0)
        return k % 3 == 0;
    if (n % 4 == 0)
        return k % 4 == 0;
    if (k < 4)
        return k == 0;
    n -= 4;
    k -= 4;
    for (;;) {
        if (n <= 0)
            return false;
        if (n % 3 == 0)
            return k % 3 == 0;
        if (k < 4)
            return k == 0;
        n -= 4;
        k -= 4;
    }
}

// The part's name (else its instrument's, else the staff's own), a staff after the part's first numbered.
QString TrackNameOf(CScStaff* staff)
{
    CScPart* part = staff->GetPart();
    QString name = part ? QString(part->GetPartName()).trimmed() : QString();
    if (name.isEmpty() && part)
        name = QString(part->GetInstrumentName()).trimmed();
    if (name.isEmpty())
        name = QString(staff->GetDisplayName()).simplified();
    const int index = staff->GetStaffIndexInPart();
    if (!name.isEmpty() && part && part->GetStaffCount() > 1 && index > 0)
        name += QStringLiteral(" %1").arg(index + 1);
    return name;
}

} // namespace

CScScoreToMidi::CScScoreToMidi() : m_pPlayer(CMidiPlayer::GetMusicPlayer()) {}

CScScoreToMidi::~CScScoreToMidi()
{
    Stop();
    CScScoreToMidi* self = this;
    s_pPlaying.compare_exchange_strong(self, nullptr);
    ReleaseSequence();
}

CScScoreToMidi* CScScoreToMidi::GetPlayingRenderer()
{
    return s_pPlaying.load();
}

bool CScScoreToMidi::StopWanted() const
{
    // A build on the calling thread (the file export) is not the worker's: an earlier stop of the worker
    // leaves its request behind, which must not cut the export short.
    return QThread::currentThread() == this && IsStopRequested();
}

CScScore* CScScoreToMidi::GetScore() const
{
    return m_pPartList ? m_pPartList->GetScore() : nullptr;
}

bool CScScoreToMidi::IsPlaying() const
{
    return s_pPlaying.load() == this;
}

void CScScoreToMidi::StartPlay(CScPartList* partList, int startPos, int recordStaff, bool repeat)
{
    // One play at a time in the whole program: another document's play stops, and so does this one's.
    if (CScScoreToMidi* other = s_pPlaying.load(); other && other != this)
        other->StopPlay();
    if (!IsStopped() || m_pSequence)
        StopPlay();
    m_pPlayer = CMidiPlayer::GetMusicPlayer();
    m_pPartList = partList;
    CScScore* score = GetScore();
    if (!score || !m_pPlayer)
        return;
    m_nMode = kModeLive;
    m_nStartBarNo = startPos;
    m_nRecordStaff = recordStaff;
    m_bRepeatPlay = repeat;
    score->GetPlayOrderArray()->BuildPlayOrder(partList->GetGuideStaff(), Pref::GetState_Play_TestPlay());
    score->SetAutoChannels(8);
    m_pPlayer->PostPlayPosition(startPos, 0, 0);
    s_pPlaying.store(this);
    Start();
}

void CScScoreToMidi::StopPlay()
{
    // The worker sees the request between columns and staves; the stop waits for it to end.
    Stop();
    // Only this renderer's own play stops the player: a document closing while another plays leaves it be.
    // The player is asked for afresh, since it may have gone since the play began.
    CScScoreToMidi* self = this;
    if (s_pPlaying.compare_exchange_strong(self, nullptr)) {
        if (CMidiPlayer* player = CMidiPlayer::GetMusicPlayer())
            player->StopPlay();
    }
    ReleaseSequence();
}

void CScScoreToMidi::ReleaseSequence()
{
    // The worker is still appending to it.
    if (GetState() == kStateRunning && QThread::currentThread() != this && m_nState.load() != kFinished)
        return;
    ReleaseEffectLists();
    ResetAccompaniment();
    m_pendingCtrls.clear();
    m_pSequence.reset();
}

void CScScoreToMidi::ReleaseEffectLists()
{
    m_pEffectLists.clear();
    m_spannerEffects.clear();
    m_legatoEffects.clear();
    m_legatoChanges.clear();
    m_shownOtherPart.clear();
    m_techniques.clear();
    m_pFeel.reset();
}

void CScScoreToMidi::ThreadProc()
{
    Render();
}

bool CScScoreToMidi::RenderFile(CScPartList* partList)
{
    return RenderWhole(partList, kModeFile);
}

bool CScScoreToMidi::RenderWhole(CScPartList* partList, Mode mode)
{
    if (!IsStopped() || m_pSequence || IsPlaying())
        StopPlay();
    m_pPartList = partList;
    CScScore* score = GetScore();
    if (!score)
        return false;
    m_nRecordStaff = -1;
    m_nMode = mode;
    m_nCurBar = 0;
    m_nStartBarNo = 0;
    m_bRepeatPlay = false;
    if (score->GetPlayOrderArray()->GetCount() == 0)
        score->GetPlayOrderArray()->BuildPlayOrder(partList->GetGuideStaff(), Pref::GetState_Play_TestPlay());
    // Each part on a channel of its own, as a play gives it: a part added since the channels were last
    // handed out would otherwise share its staff's channel with another part.
    score->SetAutoChannels(8);
    // The velocities vary as in playback, but a file starts the variation afresh: the same score written
    // twice, or saved, reopened and written again, gives the same file.
    ResetVelocityVariation();
    Render();
    m_nMode = kModeLive;
    return m_pSequence != nullptr;
}

void CScScoreToMidi::ExportMidiFile(QIODevice* out, CScPartList* partList)
{
    if (!out || !RenderFile(partList)) {
        ReleaseSequence();
        return;
    }
    QVector<unsigned char> channels;
    for (int channel : m_staffChannels)
        channels.append(static_cast<unsigned char>(channel));
    m_pSequence->WriteSmf(out, channels);
    ReleaseSequence();
}

bool CScScoreToMidi::ExportWave(const CMString& path, CScPartList* partList)
{
    if (path.isEmpty() || !RenderWhole(partList, kModeWave)) {
        ReleaseSequence();
        return false;
    }
    QVector<unsigned char> channels;
    for (int channel : m_staffChannels)
        channels.append(static_cast<unsigned char>(channel));
    // The synthesizer plays a Standard MIDI File; the rendered sequence is one, written to a private file.
    // The private temporary folder's own working folder, gone again once the wave is written.
    // Without it the working folder would land under the root, if anywhere.
    const QString temporary = CMFile::GetSystemFolder(CMFile::kFolderTemp);
    if (temporary.isEmpty()) {
        ReleaseSequence();
        return false;
    }
    QTemporaryDir work(temporary + QStringLiteral("/wave-XXXXXX"));
    const QString midi = work.filePath(QStringLiteral("render.mid"));
    QFile midiFile(midi);
    bool ok = work.isValid() && midiFile.open(QIODevice::WriteOnly) && m_pSequence->WriteSmf(&midiFile, channels);
    midiFile.close();
    ReleaseSequence();
    QSettings settings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
    QString font = settings.value(QStringLiteral("savedMusicFontPath")).toString();
    if (font.isEmpty() || !QFileInfo(font).isFile())
        font = FindDefaultSoundFont();
    ok = ok && !font.isEmpty();
    QSaveFile out(path);
    ok = ok && out.open(QIODevice::WriteOnly) && MidiFileRender::RenderToWav(midi, font, 1.0, &out) && out.commit();
    if (ok) {
        CMidiPlayer* player = m_pPlayer ? m_pPlayer : CMidiPlayer::GetMusicPlayer();
        if (CMusicDevice* device = player ? player->GetMusicDevice() : nullptr)
            device->ExportWave(path);
    }
    return ok;
}

bool CScScoreToMidi::CreateTracks()
{
    // A renderer made before the player (a file export's) still reaches the process's player.
    CMidiPlayer* player = m_pPlayer ? m_pPlayer : CMidiPlayer::GetMusicPlayer();
    CMusicDevice* device = player ? player->GetMusicDevice() : nullptr;
    if (m_nMode == kModeLive && (!device || device->GetPortCount() < 1))
        return false;
    ReleaseEffectLists();
    m_pSequence = std::make_unique<CMidiSequence>();
    if (m_nMode == kModeLive) {
        CMusicPort* port = nullptr;
        for (int channel = 0; channel < 128 && !port; channel += 16)
            port = player->GetPortForChannel(channel);
        m_pSequence->GetTempoTrack()->SetMusicPort(port);
        m_pSequence->GetConductorTrack()->SetMusicPort(port);
        m_pSequence->GetMetronomeTrack()->SetMusicPort(port);
        m_pSequence->GetRhythmTrack()->SetMusicPort(port);
    }
    const bool ownChannels = m_nMode == kModeLive && player && player->GetMusicDeviceID() > 0;
    m_pEffectLists.clear();
    m_pEffectLists.resize(m_staves.size());
    m_spannerEffects.clear();
    m_spannerEffects.resize(m_staves.size());
    m_legatoEffects.clear();
    m_legatoChanges.clear();
    m_shownOtherPart.assign(m_staves.size(), 0);
    m_techniques.assign(m_staves.size(), QString());
    m_pFeel.reset();
    m_staffChannels.clear();
    m_nativePercussion.assign(m_staves.size(), 0);
    for (size_t i = 0; i < m_staves.size(); ++i) {
        CScStaff* staff = m_staves[i];
        CScPart* part = staff->GetPart();
        CMidiTrack* track = m_pSequence->AddTrack();
        const int channel = staff->GetPlayChannelNo(ownChannels);
        if (m_nMode == kModeLive)
            track->SetMusicPort(player->GetPortForChannel(channel));
        m_staffChannels.push_back(channel);
        m_nativePercussion[i] = IsNativePercussion(part ? part->GetProgramNo() : -1) ? 1 : 0;
        const auto c = static_cast<short>(channel);
        // A file names each track after its part, so that another program shows whose notes it holds.
        if (m_nMode == kModeFile) {
            const QByteArray name = TrackNameOf(staff).toUtf8();
            if (!name.isEmpty())
                track->AddMetaEvent(0, 0x03, static_cast<unsigned>(name.size()), name.constData());
        }
        track->AddChannelMsg(0, c, 0xB0, 121, 0);
        track->AddChannelMsg(0, c, 0xC0, part ? part->GetProgramNo() : 0, 0);
        track->AddChannelMsg(0, c, 0xB0, 7, static_cast<unsigned char>(staff->GetVolume()));
        track->AddChannelMsg(0, c, 0xB0, 10, static_cast<unsigned char>(staff->GetPlayPan()));
        track->AddChannelMsg(0, c, 0xB0, 11, 90);
        if (CMidiPlayer::SupportsLegatoPedal())
            track->AddChannelMsg(0, c, 0xB0, 68, 0);
        // The device may give the staff's settings a meaning of its own: a device-wide pair, then the staff's
        // two further channel bytes on its channel.
        if (device) {
            device->ParamHook2(127);
            device->ParamHook4(127);
            device->ParamHook3(channel, staff->GetChannelByte2());
            device->ParamHook5(channel, staff->GetChannelByte3());
        }
        // The renderer's own copy: the document may replace the part's effect while the worker plays.
        auto transpose = std::make_unique<CScNoteTransposeEffect>();
        if (part) {
            *transpose = part->GetNoteTransposeEffect();
            transpose->SetTranspose(static_cast<short>(transpose->GetTranspose() + part->GetPartTranspose()));
        }
        m_pEffectLists[i].push_back(std::move(transpose));
    }
    return true;
}

int CScScoreToMidi::GetSelectionEndPos()
{
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select || !select->IsRangeSelectMode())
        return -1;
    int last = -1;
    for (int i = 0; i < select->GetSubObjectCount(); ++i)
        if (auto* item = qobject_cast<CScSelectRangeItem*>(select->GetSubObjectAt(i)))
            last = std::max(last, static_cast<int>(item->GetEndBarNo()));
    if (last < 0)
        return -1;
    // Play positions count the bars as they sound: the range ends where its last bar is first played.
    return score->GetPlayOrderArray()->GetFirstPositionOf(last);
}

bool CScScoreToMidi::IsInPlayRange(int staffNo, int column) const
{
    if (!m_bRangeSelect)
        return true;
    CScScore* score = GetScore();
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!select)
        return true;
    CScStaff* staff = m_staves[static_cast<size_t>(staffNo)];
    for (int i = 0; i < select->GetSubObjectCount(); ++i) {
        auto* item = qobject_cast<CScSelectRangeItem*>(select->GetSubObjectAt(i));
        if (item && item->GetStaff() == staff && column >= item->GetStartBarNo() &&
            column <= item->GetEndBarNo())
            return true;
    }
    return false;
}

void CScScoreToMidi::UpdateTrackPlayStates()
{
    CMidiSequence* sequence = m_pSequence.get();
    CScScore* score = GetScore();
    if (!sequence || !score)
        return;
    const bool metronome =
        IsRecording() ? Pref::GetState_Play_RecordMetronome() : Pref::GetState_Play_PlayMetronome();
    // Asked again by the window while the play runs (a metronome toggle): the render decided after its
    // pre-roll whether a range selection plays, and the bars it renders follow that decision, so a selection
    // made since changes nothing here.
    const bool fromWindow =
        QThread::currentThread() != this && m_nMode == kModeLive && m_nState.load() != kPreparing;
    if (fromWindow && m_bRangeSelect) {
        sequence->GetMetronomeTrack()->SetStatePlay(metronome);
        return;
    }
    // A file or wave export writes the whole score: a selection only narrows what a play sounds.
    CScSelect* select = fromWindow || m_nMode != kModeLive ? nullptr : score->GetSelect();
    if (!fromWindow)
        m_bRangeSelect = false;
    if (select && select->IsRangeSelectMode()) {
        std::vector<char> in(m_staves.size(), 0);
        for (int i = 0; i < select->GetSubObjectCount(); ++i) {
            auto* item = qobject_cast<CScSelectRangeItem*>(select->GetSubObjectAt(i));
            auto at = item ? std::find(m_staves.begin(), m_staves.end(), item->GetStaff()) : m_staves.end();
            if (at != m_staves.end()) {
                in[static_cast<size_t>(at - m_staves.begin())] = 1;
                m_bRangeSelect = true;
            }
        }
        if (m_bRangeSelect) {
            for (size_t i = 0; i < m_staves.size(); ++i) {
                sequence->GetTrack(static_cast<int>(i))->SetStatePlay(in[i] != 0);
                m_staves[i]->SetRealPlay(in[i] != 0);
            }
            sequence->GetConductorTrack()->SetStatePlay(true);
            sequence->GetMetronomeTrack()->SetStatePlay(metronome);
            sequence->GetRhythmTrack()->SetStatePlay(false);
            return;
        }
    }
    bool anySolo = false;
    for (size_t i = 0; i < m_staves.size(); ++i) {
        CMidiTrack* track = sequence->GetTrack(static_cast<int>(i));
        const unsigned char mode = m_staves[i]->GetSpecialMode();
        track->SetStateSolo(mode == 2);
        track->SetStateMute(mode == 1);
        anySolo = anySolo || mode == 2;
    }
    sequence->GetConductorTrack()->SetStateSolo(anySolo);
    sequence->GetMetronomeTrack()->SetStateSolo(anySolo);
    sequence->GetMetronomeTrack()->SetStateMute(!metronome);
    // The accompaniment sounds only when the score asks for it, and then beside a soloed staff too.
    const bool accompaniment = score->GetHeadPlay()->IsPlayAutoAccompaniment();
    sequence->GetRhythmTrack()->SetStateMute(!accompaniment);
    sequence->GetRhythmTrack()->SetStateSolo(accompaniment && anySolo);
    for (CScStaff* staff : m_staves) {
        const unsigned char mode = staff->GetSpecialMode();
        staff->SetRealPlay(mode == 2 || (mode == 0 && !anySolo));
    }
    sequence->ApplySoloMute();
}

unsigned CScScoreToMidi::GetAbsoluteTick(int time) const
{
    if (m_nState.load() == kPreRoll)
        return 1;
    return static_cast<unsigned>(std::max(time, 0) + m_nBarTick);
}

void CScScoreToMidi::AddPositionMark(short timeInBar)
{
    if (m_nState.load() == kPreRoll || m_nMode != kModeLive || !m_pSequence)
        return;
    m_pSequence->AddBarMarker(GetAbsoluteTick(timeInBar), static_cast<short>(m_nPlayPos), timeInBar);
}

void CScScoreToMidi::AddNote(CMidiTrack* track, unsigned char channel, unsigned char key,
                             unsigned char velocity, int start, int length)
{
    if (m_nState.load() == kPreRoll || length < 1 || !track)
        return;
    unsigned end = static_cast<unsigned>(start + length);
    if (track != m_pSequence->GetMetronomeTrack()) {
        if (CMusicPortTrack* queue = track->GetPortChannelTrack(channel % 16))
            end = queue->ResolveNoteOverlap(track, static_cast<unsigned>(start),
                                            static_cast<unsigned>(m_nBarTick), end, channel, key);
    }
    track->AddChannelMsg(static_cast<unsigned>(start), channel, 0x90, key, velocity);
    track->AddChannelMsg(end, channel, 0x80, key, velocity);
}

void CScScoreToMidi::MarkOnset(short timeInBar)
{
    if (std::find(m_markedOnsets.begin(), m_markedOnsets.end(), timeInBar) != m_markedOnsets.end())
        return;
    m_markedOnsets.push_back(timeInBar);
    AddPositionMark(timeInBar);
}

void CScScoreToMidi::RenderMetronome(CScGuideBar* column, bool markEveryClick)
{
    const int denominator = std::max(1, column->GetBarTime().GetDenominator());
    if (!markEveryClick)
        AddPositionMark(0);
    const unsigned w = static_cast<unsigned>(m_nWholeNoteTicks);
    unsigned length = 0;
    switch (Pref::GetState_PlaySet_NoteUnit()) {
    case 1:
        length = w;
        break;
    case 2:
        length = w / 2;
        break;
    case 3:
        length = w / 4;
        break;
    case 4:
        length = w / 8;
        break;
    case 5:
        length = w / 16;
        break;
    case 6:
        length = 3 * w / 4;
        break;
    case 7:
        length = 3 * w / 8;
        break;
    case 8:
        length = 3 * w / 16;
        break;
    case 9:
        length = 3 * w / 32;
        break;
    default:
        length = w / static_cast<unsigned>(denominator);
        break;
    }
    if (length == 0)
        return;
    unsigned bar = static_cast<unsigned>(static_cast<short>(column->GetBarDuration()));
    if (column->IsLongRestBar() && column->GetLongRestBarCount() != 0)
        bar = static_cast<unsigned>(column->GetMaxVisibleBarDuration());
    const int clicks = static_cast<int>(bar / length + (bar % length ? 1 : 0));
    const auto channel = static_cast<unsigned char>(Pref::GetState_PlaySet_Channel1() - 1);
    CMidiTrack* track = m_pSequence->GetMetronomeTrack();
    for (unsigned t = 0; t < bar; t += length) {
        const int k = static_cast<int>(t / length);
        if (markEveryClick)
            AddPositionMark(static_cast<short>(t));
        const bool accent = IsClickAccented(clicks, k);
        const int key = accent ? Pref::GetState_PlaySet_Pitch1()
                               : Pref::GetState_PlaySet_Pitch2();
        const int velocity = accent ? Pref::GetState_PlaySet_Velocity1()
                                    : Pref::GetState_PlaySet_Velocity2();
        AddNote(track, channel, static_cast<unsigned char>(key), static_cast<unsigned char>(velocity),
                static_cast<int>(GetAbsoluteTick(static_cast<int>(t))), static_cast<int>(length));
    }
}

CScSerialTempoMsg* CScScoreToMidi::GetTempoRampOf(CScGuideBar* column)
{
    for (int i = 0; column && i < column->GetSubObjectCount(); ++i)
        if (auto* ramp = qobject_cast<CScSerialTempoMsg*>(column->GetSubObjectAt(i));
            ramp && ramp->GetStartTempo() > 0 && ramp->GetEndTempo() > 0)
            return ramp;
    return nullptr;
}

void CScScoreToMidi::RenderTempoMarks(CScGuideBar* column)
{
    const int duration = column->GetMaxDuration();
    // A gradual change runs over the whole column: it alone sets the column's tempo, whatever marks stand
    // beside it and wherever they lie in the column's list.
    if (CScSerialTempoMsg* ramp = GetTempoRampOf(column)) {
        const int from = ramp->GetStartTempo();
        const int to = ramp->GetEndTempo();
        // The change runs across the whole column in thirty-second steps, never less than a tick.
        const int d = static_cast<short>(duration);
        const int step = std::max(1, GetScore()->GetQuarterTicks() / 8);
        const int n = std::max(1, d / step);
        const float increment = static_cast<float>(to - from) / static_cast<float>(n);
        float value = static_cast<float>(from);
        for (int t = 0; t < d; t += step) {
            const int tempo = static_cast<int>(value + 0.5f);
            if (m_nState.load() != kPreRoll)
                m_pSequence->AddTempo(GetAbsoluteTick(t), tempo);
            m_nTempo = tempo;
            value += increment;
        }
        return;
    }
    for (int i = 0; i < column->GetSubObjectCount(); ++i) {
        auto* mark = qobject_cast<CScTempoMsg*>(column->GetSubObjectAt(i));
        const int tempo = mark ? mark->GetPlayTempo() : 0;
        if (tempo <= 0)
            continue;
        if (m_nState.load() != kPreRoll)
            m_pSequence->AddTempo(GetAbsoluteTick(PlayTimeOf(mark)), tempo);
        m_nTempo = tempo;
    }
}

int CScScoreToMidi::GetGraceDivisor(CScStem* chord)
{
    return chord && chord->IsGrace() && !chord->IsHideSlantLineOfGrace() && chord->GetNoteType() == 4 ? 4 : 2;
}

void CScScoreToMidi::RenderGrace(int staffNo, CScStaff* staff, CScStem* chord, int start, int length)
{
    CMidiTrack* track = m_pSequence->GetTrack(staffNo);
    const auto channel = static_cast<unsigned char>(m_staffChannels[static_cast<size_t>(staffNo)]);
    for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
        CScNoteHead* head = chord->GetNoteHead(h);
        if (!head)
            continue;
        auto key = GetNoteKey(head);
        const int ratio = head->GetRealDurRatio() > 0 ? head->GetRealDurRatio() : 100;
        if (!staff->IsDrumStaff())
            key = static_cast<unsigned char>(
                m_pEffectLists[static_cast<size_t>(staffNo)].empty()
                    ? key
                    : static_cast<CScNoteTransposeEffect*>(
                          m_pEffectLists[static_cast<size_t>(staffNo)].front().get())
                          ->ApplyToKey(key));
        AddNote(track, channel, key, head->GetVelocity(), start, length * ratio / 100);
    }
}

void CScScoreToMidi::RenderLeadingGraces(int column)
{
    m_bGraceShift = column == 0;
    // Grace notes at the start of a bar go ahead of the beat when they would take more than half the note
    // they lead to; in the first bar always.
    for (size_t i = 0; i < m_staves.size() && !m_bGraceShift && !StopWanted(); ++i) {
        CScBar* bar = static_cast<int>(i) == m_nRecordStaff ? nullptr : m_staves[i]->GetBarAt(column);
        int sum = 0;
        for (int k = 0; bar && k < bar->GetSubObjectCount(); ++k) {
            auto* chord = qobject_cast<CScStem*>(bar->GetSubObjectAt(k));
            if (!chord)
                continue;
            if (chord->IsGrace()) {
                if (PlayTimeOf(chord) != 0)
                    break;
                sum += chord->GetDuration(true) / GetGraceDivisor(chord);
                continue;
            }
            m_bGraceShift = sum > chord->GetDuration(true) / 2;
            break;
        }
    }
    if (!m_bGraceShift)
        return;
    int longest = 0;
    for (size_t i = 0; i < m_staves.size() && !StopWanted(); ++i) {
        CScBar* bar = static_cast<int>(i) == m_nRecordStaff ? nullptr : m_staves[i]->GetBarAt(column);
        if (!bar || !IsInPlayRange(static_cast<int>(i), column))
            continue;
        int sum = 0;
        for (int k = 0; k < bar->GetSubObjectCount(); ++k) {
            auto* chord = qobject_cast<CScStem*>(bar->GetSubObjectAt(k));
            if (!chord)
                continue;
            if (!chord->IsGrace() || PlayTimeOf(chord) != 0)
                break;
            const int length = chord->GetDuration(true) / GetGraceDivisor(chord);
            RenderGrace(static_cast<int>(i), m_staves[i], chord, static_cast<int>(GetAbsoluteTick(sum)),
                        length);
            sum += length;
        }
        longest = std::max(longest, sum);
    }
    m_nBarTick += longest;
}

void CScScoreToMidi::FlushPendingGraces(int staffNo, CScStaff* staff, int column, std::vector<CScStem*>& list)
{
    CScGuideBar* guide = m_pPartList->GetGuideStaff()->GetGuideBarAt(column);
    const int end = guide ? guide->GetMaxDuration() : 0;
    int leading = 0;
    for (CScStem* chord : list) {
        const int time = PlayTimeOf(chord);
        // The grace's own bar: a replayed bar's graces look for their next note where they stand.
        auto* bar = qobject_cast<CScBar*>(chord->GetSuperObjectOfKind(ScKind::kBar));
        if (!bar)
            bar = staff->GetBarAt(column);
        if (time == 0) {
            // Not ahead of the beat: from the beat on, one after the other.
            const int length = chord->GetDuration(true) / GetGraceDivisor(chord);
            if (!m_bGraceShift)
                RenderGrace(staffNo, staff, chord, static_cast<int>(GetAbsoluteTick(leading)), length);
            leading += length;
            continue;
        }
        int length = chord->GetDuration(true) / GetGraceDivisor(chord);
        // A grace note sounds until the next note of its voice in the bar.
        CScBaseNote* next = nullptr;
        bool after = false;
        for (int k = 0; bar && k < bar->GetSubObjectCount() && !next; ++k) {
            auto* note = qobject_cast<CScBaseNote*>(bar->GetSubObjectAt(k));
            if (note == chord)
                after = true;
            else if (after && note && note->GetVoice() == chord->GetVoice() && PlayTimeOf(note) >= time)
                next = note;
        }
        if (next) {
            length = PlayTimeOf(next) - time;
            if (length == 0)
                continue;
        } else {
            if (time + length > end)
                length = end - time;
            if (length <= 1)
                length = m_nWholeNoteTicks / 128;
        }
        RenderGrace(staffNo, staff, chord, static_cast<int>(GetAbsoluteTick(time)), length);
    }
    list.clear();
}

void CScScoreToMidi::RenderBar(int column)
{
    CScGuideBar* bar = m_pPartList->GetGuideStaff()->GetGuideBarAt(column);
    if (!bar)
        return;
    m_nCurBar = column;
    // A bar that does not follow the one rendered before it was reached by a jump (or starts the play): a
    // tie into it has not sounded and its head is struck again.
    m_bJumpBar = m_nPrevColumn < 0 || column != m_nPrevColumn + 1;
    m_nPrevColumn = column;
    if (m_nMode == kModeFile) {
        const CMFraction time = bar->GetBarTime();
        if (time.GetNumerator() != m_nTimeUp || time.GetDenominator() != m_nTimeDn) {
            m_nTimeUp = time.GetNumerator();
            m_nTimeDn = time.GetDenominator();
            int power = 0;
            while ((1 << power) < m_nTimeDn && power < 7)
                ++power;
            const unsigned char data[4] = {static_cast<unsigned char>(m_nTimeUp),
                                           static_cast<unsigned char>(power), 24, 8};
            m_pSequence->GetTempoTrack()->AddMetaEvent(static_cast<unsigned>(m_nBarTick), 0x58, 4, data);
        }
    }
    RenderTempoMarks(bar);
    RenderLeadingGraces(column);
    const int duration = bar->GetMaxDuration();
    if (IsRecording()) {
        // The recorder files what is played by the click it falls on.
        RenderMetronome(bar, true);
    } else {
        // A mark at every onset of the column tells the player the place note by note; a column without
        // onsets, or the start of a multi-bar rest, is marked at its start only.
        bool marked = false;
        m_markedOnsets.clear();
        if (!bar->IsLongRestBar()) {
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (!sub->IsKindOf(ScKind::kTimeSlice))
                    continue;
                const int time = sub->GetStoredTimePosition();
                if (time > duration)
                    continue;
                MarkOnset(static_cast<short>(time));
                marked = true;
            }
        }
        if (!marked)
            MarkOnset(0);
        RenderMetronome(bar, false);
    }
    CollectArpeggios(column);
    CollectGlissandos(column);
    for (size_t i = 0; i < m_staves.size(); ++i) {
        if (StopWanted())
            return;
        if (static_cast<int>(i) == m_nRecordStaff || !IsInPlayRange(static_cast<int>(i), column))
            continue;
        RenderBarObjects(static_cast<int>(i), column, true);
        if (!m_graceLists[i].empty())
            FlushPendingGraces(static_cast<int>(i), m_staves[i], column, m_graceLists[i]);
    }
    FlushLegatoChanges();
    AdvanceRhythmBar();
    m_nBarTick += static_cast<unsigned short>(duration);
}

void CScScoreToMidi::FlushPlayEvents(int staffNo, CScStaff* staff)
{
    CMidiTrack* track = m_pSequence->GetTrack(staffNo);
    const bool drums = staff->IsDrumStaff();
    for (int i = 0; i < m_events.GetSize(); ++i) {
        CScPlayEvent* event = m_events.GetAt(i);
        if (!event)
            continue;
        const auto channel = static_cast<unsigned char>(event->m_nChannel);
        if (event->m_nStatus == 0x90) {
            if (m_nState.load() == kPreRoll || event->m_nDuration == 0)
                continue;
            if (drums)
                event->m_nData1 = static_cast<uint8_t>(event->m_nProgram & 0xFF);
            AddNote(track, channel, event->m_nData1, event->m_nData2, event->m_nTime, event->m_nDuration);
        } else if (event->m_nStatus == 0xC0) {
            track->AddChannelMsg(static_cast<unsigned>(m_nState.load() == kPreRoll ? 1 : event->m_nTime), channel,
                                 0xC0, event->m_nProgram, event->m_nData2);
        } else if (m_nState.load() == kPreRoll && event->m_nStatus == 0xB0 && event->m_nData1 == 11) {
            // The channel's expression is carried to the end of the pre-roll at the tick it would have had.
            m_pendingCtrls.push_back(
                {track, event->m_nChannel, static_cast<unsigned>(std::max(event->m_nTime, 0)), event->m_nData2});
        } else {
            // In the pre-roll the other controllers land on tick 1 in the order met, so the last value of
            // each is the one in force when the play starts.
            track->AddChannelMsg(static_cast<unsigned>(m_nState.load() == kPreRoll ? 1 : event->m_nTime),
                                 channel, event->m_nStatus, event->m_nData1, event->m_nData2);
        }
    }
    m_events.DeleteAll();
}

void CScScoreToMidi::WritePendingControllers(unsigned preRollEnd, unsigned startTick)
{
    // Channels in the order their first expression was met.
    std::vector<short> channels;
    for (const PendingController& pending : m_pendingCtrls)
        if (std::find(channels.begin(), channels.end(), pending.nChannel) == channels.end())
            channels.push_back(pending.nChannel);
    for (const short channel : channels) {
        std::vector<const PendingController*> own;
        for (const PendingController& pending : m_pendingCtrls)
            if (pending.nChannel == channel)
                own.push_back(&pending);
        // In tick order as a play from the start would send them; at one tick the later met wins.
        std::stable_sort(own.begin(), own.end(),
                         [](const PendingController* a, const PendingController* b) { return a->nTick < b->nTick; });
        const PendingController* inForce = nullptr;
        for (const PendingController* pending : own)
            if (pending->nTick < preRollEnd)
                inForce = pending;
        if (inForce)
            inForce->pTrack->AddChannelMsg(1, channel, 0xB0, 11, inForce->nValue);
        // The rest of a ramp that runs on past the start keeps its pace from the first tick.
        for (const PendingController* pending : own)
            if (pending->nTick >= preRollEnd)
                pending->pTrack->AddChannelMsg(startTick + pending->nTick - preRollEnd, channel, 0xB0, 11,
                                               pending->nValue);
    }
    m_pendingCtrls.clear();
}

unsigned CScScoreToMidi::GetExpressionTick(int time) const
{
    if (m_nState.load() != kPreRoll)
        return GetAbsoluteTick(time);
    return static_cast<unsigned>(std::max(time, 0) + m_nBarTick);
}

int CScScoreToMidi::PlayTimeOf(CScObject* object) const
{
    if (!object)
        return 0;
    if (!m_bPrintedPlaces)
        return object->GetTimePosition();
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObjectOfKind(ScKind::kBar));
    if (!bar && !m_staves.empty())
        if (auto* column = qobject_cast<CScGuideBar*>(object->GetSuperObjectOfKind(ScKind::kGuideBar)))
            bar = m_staves.front()->GetBarAt(column->GetBarIndex());
    return bar ? TimesOf(bar).TimeOf(object) : object->GetTimePosition();
}

const BarPlayTimes& CScScoreToMidi::TimesOf(CScBar* bar) const
{
    std::unique_ptr<BarPlayTimes>& times = m_barTimes[bar];
    if (!times)
        times = std::make_unique<BarPlayTimes>(bar, m_bPrintedPlaces);
    return *times;
}

void CScScoreToMidi::MeasureColumns()
{
    // An edit may have changed any bar: its times are read again.
    m_barTimes.clear();
    m_bPrintedPlaces = ApplicationMode::Get() == ApplicationMode::kScan;
    CScGuideStaff* guide = m_pPartList->GetGuideStaff();
    m_pColumns = guide;
    m_nColumnCount = guide ? guide->GetGuideBarCount() : 0;
    m_columnStart.assign(static_cast<size_t>(m_nColumnCount) + 1, 0);
    for (int i = 0; i < m_nColumnCount; ++i)
        m_columnStart[static_cast<size_t>(i) + 1] =
            m_columnStart[static_cast<size_t>(i)] + guide->GetGuideBarAt(i)->GetMaxDuration();
}

bool CScScoreToMidi::IsSameShape() const
{
    if (!m_pPartList || m_pPartList->GetGuideStaff() != m_pColumns ||
        m_pColumns->GetGuideBarCount() != m_nColumnCount ||
        m_pPartList->GetStaffCount() != static_cast<int>(m_staves.size()))
        return false;
    for (size_t i = 0; i < m_staves.size(); ++i)
        if (m_pPartList->GetStaffAt(static_cast<int>(i)) != m_staves[i])
            return false;
    return true;
}

void CScScoreToMidi::Render()
{
    m_nState.store(kPreparing);
    CScScore* score = GetScore();
    if (!score || !m_pPartList->GetGuideStaff()) {
        m_nState.store(kFinished);
        return;
    }
    // Held while a column renders; released when the render ends, however it ends.
    struct Held
    {
        CScScoreLock* pLock = nullptr;
        ~Held()
        {
            if (pLock)
                pLock->Unlock();
        }
    } held;
    if (m_pScoreLock) {
        if (!m_pScoreLock->LockUnless([this] { return StopWanted(); })) {
            m_nState.store(kFinished);
            return;
        }
        held.pLock = m_pScoreLock;
    }
    // The score may have changed while the worker waited for the edit.
    score = GetScore();
    if (!score || !m_pPartList->GetGuideStaff()) {
        m_nState.store(kFinished);
        return;
    }
    InitRender();
    CScGuideStaff* guide = m_pPartList->GetGuideStaff();
    MeasureColumns();
    if (!CreateTracks()) {
        FreeRender();
        m_nState.store(kFinished);
        return;
    }
    CScPlayOrder* order = score->GetPlayOrderArray();
    const int count = order->GetCount();
    if (count == 0 || m_nStartBarNo == count) {
        FreeRender();
        ReleaseSequence();
        m_nState.store(kFinished);
        return;
    }
    // The bars before the start set the tempo and controllers in force; none of their notes sounds.
    m_nState.store(kPreRoll);
    m_pendingCtrls.clear();
    m_nBarTick = 1;
    for (int p = 0; p < m_nStartBarNo && !StopWanted(); ++p) {
        const int column = std::max(order->GetColumnAt(p), 0);
        RenderBar(column);
    }
    const auto preRollEnd = static_cast<unsigned>(m_nBarTick);
    m_nBarTick = m_nMode == kModeLive ? 1 : 0;
    m_nPrevColumn = -1;
    m_nState.store(kRendering);
    // A technique switched to before the start (a pizzicato some bars back) holds at the start too: the
    // pre-roll only noted it, so its sound is selected at the first tick played.
    for (size_t i = 0; i < m_staves.size() && i < m_techniques.size(); ++i) {
        const QString technique = m_techniques[i];
        if (!technique.isEmpty() && technique != QLatin1String("reset"))
            ApplyTechnique(1, static_cast<int>(i), technique);
    }
    RenderAccompaniment();
    SetStartTempo(guide->GetGuideBarAt(std::max(order->GetColumnAt(m_nStartBarNo), 0)));
    UpdateTrackPlayStates();
    if (m_nMode == kModeFile && !m_staves.empty()) {
        CScBar* bar = m_staves.front()->GetBarAt(std::max(order->GetColumnAt(m_nStartBarNo), 0));
        auto* key = bar ? qobject_cast<CScKeySignMsg*>(bar->GetKeySign()) : nullptr;
        // C major is the file format's default; A minor, without signs, still says its mode.
        if (key && (key->GetAcciKind() != 0 || !key->IsMajor())) {
            const int count = key->GetAcciKind() == 2   ? -key->GetAcciCount()
                              : key->GetAcciKind() == 1 ? key->GetAcciCount()
                                                        : 0;
            const unsigned char mode = key->IsMajor() ? 0 : 1;
            const unsigned char data[2] = {static_cast<unsigned char>(static_cast<signed char>(count)), mode};
            m_pSequence->GetTempoTrack()->AddMetaEvent(static_cast<unsigned>(m_nBarTick), 0x59, 2, data);
        }
    }
    if (IsRecording()) {
        // The count-in: one bar of clicks before the first recorded bar, which starts after it.
        if (CScGuideBar* start = guide->GetGuideBarAt(std::max(order->GetColumnAt(m_nStartBarNo), 0))) {
            m_nPlayPos = -2;
            RenderMetronome(start, false);
            m_nBarTick += static_cast<short>(start->GetBarDuration());
        }
    }
    // Written before the first bar played (after a recording's count-in), not at the first note: bars of
    // rests may follow the start.
    WritePendingControllers(preRollEnd, static_cast<unsigned>(m_nBarTick));
    int last = count - 1;
    if (m_bRangeSelect) {
        const int end = GetSelectionEndPos();
        if (end >= m_nStartBarNo)
            last = end;
    }
    int rendered = 0;
    for (int p = m_nStartBarNo; p <= last; ++p) {
        const int column = order->GetColumnAt(p);
        if (column < 0 || StopWanted())
            break;
        m_nPlayPos = p;
        RenderBar(column);
        if (StopWanted())
            break;
        if (m_nMode == kModeLive && ++rendered == 4 && m_nState.load() != kRenderingPlaying) {
            m_pPlayer->StartPlay();
            m_nState.store(kRenderingPlaying);
        }
        // Edits of the document wait for a column at most. An edit that took staves or columns away or
        // replaced the columns ends the render with what it has: the bars it would read are gone.
        if (held.pLock) {
            bool edited = false;
            if (!held.pLock->LetWaitingIn([this] { return StopWanted(); }, &edited)) {
                held.pLock = nullptr;
                break;
            }
            if (edited) {
                if (!IsSameShape())
                    break;
                MeasureColumns();
            }
        }
    }
    if (m_nMode == kModeLive) {
        if (m_nState.load() != kRenderingPlaying) {
            m_pPlayer->StartPlay();
            m_nState.store(kRenderingPlaying);
        }
        m_nPlayPos = -1;
        AddPositionMark(0);
    }
    FreeRender();
    m_nState.store(kFinished);
}

void CScScoreToMidi::InitRender()
{
    CScScore* score = GetScore();
    m_nWholeNoteTicks = score ? score->GetWholeNoteTicks() : 1920;
    m_nTempo = 120;
    m_nTimeUp = 4;
    m_nTimeDn = 4;
    m_nCurBar = -1;
    m_nPrevColumn = -1;
    ResetAccompaniment();
    m_bRangeSelect = false;
    m_staves.clear();
    for (int i = 0; m_pPartList && i < m_pPartList->GetStaffCount(); ++i)
        m_staves.push_back(m_pPartList->GetStaffAt(i));
    m_graceLists.assign(m_staves.size(), {});
}

void CScScoreToMidi::FreeRender()
{
    // The staves and their channels stay while the sequence plays: the window's metronome toggles set the
    // tracks' play states through them (UpdateTrackPlayStates).
    m_barTimes.clear();
    m_graceLists.clear();
    m_arpeggios.RemoveAll();
    m_glissandos.clear();
}

void CScScoreToMidi::RenderAccompaniment()
{
    if (CScScore* score = GetScore())
        SetRhythmVolume(score->GetHeadPlay()->GetRhythmVolume());
    // A pattern met before the start plays from the start with its channels set up.
    InitRhythmChannels(0);
}

void CScScoreToMidi::SetStartTempo(CScGuideBar* first)
{
    // A tempo mark at the start of the first bar played is the start tempo, and so is the first tempo of a
    // gradual change there, which wins over the marks as it does in the bar itself: a recording's count-in
    // bar, which sounds before that bar, clicks at it.
    if (CScSerialTempoMsg* ramp = GetTempoRampOf(first)) {
        m_nTempo = ramp->GetStartTempo();
    } else {
        for (int i = 0; first && i < first->GetSubObjectCount(); ++i)
            if (auto* mark = qobject_cast<CScTempoMsg*>(first->GetSubObjectAt(i));
                mark && PlayTimeOf(mark) <= 0 && mark->GetPlayTempo() > 0)
                m_nTempo = mark->GetPlayTempo();
    }
    m_pSequence->AddTempo(0, m_nTempo);
}
