// The automatic accompaniment: a rhythm pattern written on C, played on the rhythm track under the chord
// symbols of its staff, each chord mapping the pattern's keys onto its own tones.
#include "sound/playback/CScScoreToMidi.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "sound/midi/CMidiSequence.h"
#include "sound/midi/CMidiTrack.h"

#include <algorithm>

namespace {

CScStaff* StaffOf(CScObject* symbol)
{
    auto* bar = symbol ? qobject_cast<CScBar*>(symbol->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
    return bar ? bar->GetStaff() : nullptr;
}

// The rhythm volume scales a volume of the pattern, held within MIDI's range.
int ScaledVolume(int rhythmVolume, int value)
{
    return std::min(127, rhythmVolume * value / 100);
}

} // namespace

void CScScoreToMidi::ResetAccompaniment()
{
    m_pChordAccomp = nullptr;
    m_pRhythm = nullptr;
    m_nRhythmBar = 0;
}

void CScScoreToMidi::AdvanceRhythmBar()
{
    // The pattern's bars follow the columns: a two-bar pattern alternates its bars.
    if (m_pRhythm && m_pRhythm->GetBarCount() > 0)
        m_nRhythmBar = (m_nRhythmBar + 1) % m_pRhythm->GetBarCount();
}

void CScScoreToMidi::SetRhythmMsg(CScRhythmMsg* symbol)
{
    m_pRhythm = symbol;
    m_nRhythmBar = 0;
}

void CScScoreToMidi::RenderChordSymbol(CScBar* bar, CScChordSymbolMsg* symbol)
{
    m_pChordAccomp = symbol;
    RenderRhythmPattern(bar, symbol);
}

void CScScoreToMidi::RenderRhythmMsg(CScBar* bar, CScRhythmMsg* symbol)
{
    SetRhythmMsg(symbol);
    InitRhythmChannels(PlayTimeOf(symbol));
    RenderRhythmPattern(bar, symbol);
}

void CScScoreToMidi::InitRhythmChannels(int time)
{
    CMidiTrack* track = m_pSequence ? m_pSequence->GetRhythmTrack() : nullptr;
    if (!m_pRhythm || !track || m_nState.load() == kPreRoll)
        return;
    const unsigned tick = GetAbsoluteTick(time);
    CScScore* score = GetScore();
    const int rhythmVolume = score ? score->GetHeadPlay()->GetRhythmVolume() : 100;
    for (int i = 0; i < m_pRhythm->GetStaffInfoCount(); ++i) {
        const _STAFFINFO* info = m_pRhythm->GetStaffInfo(i);
        const short channel = static_cast<short>(info->byChannel % 16);
        // The record holds a sound of the catalogue, none for the drums. Like every program change of a track
        // it goes as the sound: the port or the file writer finds the device's program for it.
        if (info->nProgram >= 0)
            track->AddChannelMsg(tick, channel, 0xC0, info->nProgram, 0);
        track->AddChannelMsg(tick, channel, 0xB0, 11, 90);
        if (m_nMode != kModeLive)
            track->AddChannelMsg(tick, channel, 0xB0, 7,
                                 static_cast<unsigned char>(ScaledVolume(rhythmVolume, info->byVolume)));
    }
}

void CScScoreToMidi::RenderRhythmPattern(CScBar* bar, CScObject* start)
{
    CMidiTrack* track = m_pSequence ? m_pSequence->GetRhythmTrack() : nullptr;
    if (!bar || !track || !m_pChordAccomp || !m_pRhythm || m_pRhythm->IsEmpty() || m_nState.load() == kPreRoll)
        return;
    CScStaff* staff = bar->GetStaff();
    if (!staff || StaffOf(m_pChordAccomp) != staff || StaffOf(m_pRhythm) != staff)
        return;
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!column)
        return;
    // An upbeat bar plays the pattern scaled to its full bar time, so the beats fall where they would.
    int length = column->GetMaxDuration();
    if (column->IsUpbeatBar()) {
        const CMFraction time = column->GetBarTime();
        CScScore* score = GetScore();
        const unsigned quarter = score ? score->GetHeadPlay()->GetQuarterDeltaTime() : 480;
        if (time.GetDenominator() > 0)
            length = static_cast<int>(4u * quarter * static_cast<unsigned>(time.GetNumerator()) /
                                      static_cast<unsigned>(time.GetDenominator()));
    }
    // The stretch runs from the symbol that opens it to the next chord or rhythm symbol of the bar.
    const int begin = start ? PlayTimeOf(start) : 0;
    int end = length;
    for (CScObject* sub = start ? start->GetNextObject() : bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (!sub->IsDeleted() && (sub->IsKindOf(ScKind::kChordSymbol) || sub->IsKindOf(ScKind::kRhythm))) {
            end = PlayTimeOf(sub);
            break;
        }
    CScScore* score = GetScore();
    const int rhythmVolume = score ? score->GetHeadPlay()->GetRhythmVolume() : 100;
    for (int i = 0; i < m_pRhythm->GetMidiMsgCount(); ++i) {
        const _MidiMsg* message = m_pRhythm->GetMidiMsg(i);
        const _STAFFINFO* info = m_pRhythm->GetStaffInfo(message->nStaff);
        if (message->nBar != m_nRhythmBar || !info)
            continue;
        const int time = message->nPos * length / 1024;
        if (time < begin || time >= end)
            continue;
        const unsigned tick = GetAbsoluteTick(time);
        const unsigned char channel = static_cast<unsigned char>(info->byChannel % 16);
        const int type = message->byStatus & 0xF0;
        if (type == 0x90) {
            if (message->nData1 == 0)
                continue;
            unsigned char key = static_cast<unsigned char>(message->nData1);
            // Drum keys are instruments, not pitches: only melodic staves follow the chord.
            if (channel != 9)
                key = static_cast<unsigned char>(m_pChordAccomp->GetPlaybackKey(key) + info->byTranspose);
            AddNote(track, channel, static_cast<unsigned char>(key & 0x7F), message->byData2,
                    static_cast<int>(tick), message->nLength * length / 1024);
        } else if (type == 0xB0 && message->nData1 == 7) {
            // Live playback sets the rhythm volume on the device instead.
            if (m_nMode != kModeLive)
                track->AddChannelMsg(tick, channel, 0xB0, 7,
                                     static_cast<unsigned char>(ScaledVolume(rhythmVolume, message->byData2)));
        } else if (type == 0xC0) {
            // A program change names a sound of the catalogue, sent as the sound; one the device cannot play
            // is dropped where it is sent or written, and leaves the sound.
            if (message->nData1 >= 0)
                track->AddChannelMsg(tick, channel, 0xC0, message->nData1, 0);
        } else {
            track->AddChannelMsg(tick, channel, static_cast<unsigned char>(type),
                                 static_cast<unsigned char>(message->nData1 & 0x7F), message->byData2);
        }
    }
}
