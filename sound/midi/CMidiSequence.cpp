/*
 * Owns the tracks of one rendering and sends tempo changes to the tempo track and bar markers to
 * the conductor track. Solo and mute act at two points: ApplySoloMute turns them into play flags,
 * and WriteSmf uses them to pick the instrument tracks that reach the file. The export writes one
 * header and then lets each chosen track write its own chunk; the conductor track stays out of the
 * file.
 */
#include "sound/midi/CMidiSequence.h"

#include "foundation/io/CMMemFile.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/midi/CMidiTrack.h"

#include <QIODevice>
#include <algorithm>

namespace {

// Goes into the file header only; nothing here rescales message times, so they must already be in
// this unit.
constexpr unsigned kTicksPerQuarter = 480;

} // namespace

CMidiSequence::CMidiSequence()
    : m_pTempoTrack(std::make_unique<CMidiTrack>()), m_pConductorTrack(std::make_unique<CMidiTrack>()),
      m_pMetronomeTrack(std::make_unique<CMidiTrack>()), m_pRhythmTrack(std::make_unique<CMidiTrack>())
{
}

CMidiSequence::~CMidiSequence()
{
    m_apTracks.clear();
}

CMidiTrack* CMidiSequence::AddTrack()
{
    m_apTracks.push_back(std::make_unique<CMidiTrack>());
    return m_apTracks.back().get();
}

CMidiTrack* CMidiSequence::GetTrack(int index) const
{
    return index >= 0 && index < GetTrackCount() ? m_apTracks[static_cast<size_t>(index)].get() : nullptr;
}

// Numbers from 4 up are shifted down by four, so 6 gives instrument track 2. A negative number or
// one past the end gives null.
CMidiTrack* CMidiSequence::GetAllTrack(int number) const
{
    switch (number) {
    case 0:
        return GetTempoTrack();
    case 1:
        return GetConductorTrack();
    case 2:
        return GetMetronomeTrack();
    case 3:
        return GetRhythmTrack();
    default:
        return GetTrack(number - 4);
    }
}

void CMidiSequence::AddTempo(unsigned time, double tempo)
{
    m_pTempoTrack->AddTempoMsg(time, tempo);
}

double CMidiSequence::GetTempoAt(unsigned tick) const
{
    return m_pTempoTrack ? m_pTempoTrack->GetTempoAt(tick) : 120.0;
}

void CMidiSequence::AddBarMarker(unsigned time, short bar, short timeInBar)
{
    m_pConductorTrack->AddUserDataMsg(time, bar, timeInBar);
}

void CMidiSequence::ApplySoloMute()
{
    // Needs a pass of its own, since one solo track anywhere silences the others. A track that is
    // both solo and muted still counts here but stays silent, as mute is tested first below.
    bool anySolo = false;
    for (int i = 0; i < GetAllTrackCount(); ++i)
        anySolo = anySolo || GetAllTrack(i)->GetStateSolo();
    for (int i = 0; i < GetAllTrackCount(); ++i) {
        CMidiTrack* track = GetAllTrack(i);
        if (track->GetStateMute())
            track->SetStatePlay(false);
        else
            track->SetStatePlay(!anySolo || track->GetStateSolo());
    }
}

bool CMidiSequence::WriteSmf(QIODevice* out, const QVector<unsigned char>&)
{
    if (!out)
        return false;
    std::vector<std::unique_ptr<CMidiTrack>> kept;
    auto firstSolo =
        std::find_if(m_apTracks.begin(), m_apTracks.end(),
                     [](const std::unique_ptr<CMidiTrack>& track) { return track->GetStateSolo(); });
    if (firstSolo != m_apTracks.end()) {
        kept.push_back(std::move(*firstSolo));
    } else {
        for (auto& track : m_apTracks) {
            if (!track->GetStateMute())
                kept.push_back(std::move(track));
        }
    }
    // Frees the tracks that were not moved to kept, so pointers to them from GetTrack or AddTrack
    // end here.
    m_apTracks = std::move(kept);
    if (!m_pTempoTrack)
        return false;

    const bool metronome = m_pMetronomeTrack && CDlgPreference_General::GetState_Play_PlayMetronome();
    // The accompaniment goes into the file when it was played: the track is not muted and holds messages.
    const bool rhythm = m_pRhythmTrack && !m_pRhythmTrack->GetStateMute() && m_pRhythmTrack->GetFirstMidiMsg();
    // The 1 is the tempo track. Three instrument tracks with the metronome and no accompaniment
    // give 5; the same two flags guard the writes below, so the count matches the chunks.
    const unsigned count = static_cast<unsigned>(m_apTracks.size()) + 1 + (metronome ? 1 : 0) + (rhythm ? 1 : 0);
    // The header chunk's numbers are big-endian, as the memory file writes its typed values.
    CMMemFile header;
    if (!header.Open(0) || !header.Write("MThd", 4) || !header.WriteInt(6) || !header.WriteShort(1) ||
        !header.WriteShort(static_cast<short>(count)) || !header.WriteShort(static_cast<short>(kTicksPerQuarter)))
        return false;
    if (out->write(reinterpret_cast<const char*>(header.GetData()), header.GetLength()) != header.GetLength())
        return false;
    // Format 1 expects the tempo map in the first track chunk.
    if (!m_pTempoTrack->WriteChunk(out))
        return false;
    if (metronome && !m_pMetronomeTrack->WriteChunk(out))
        return false;
    if (rhythm && !m_pRhythmTrack->WriteChunk(out))
        return false;
    for (const auto& track : m_apTracks) {
        if (!track->WriteChunk(out))
            return false;
    }
    return true;
}
