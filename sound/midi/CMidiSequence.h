#pragma once

#include <QVector>
#include <memory>
#include <vector>

class CMidiTrack;
class QIODevice;

// One rendering of a score: four tracks with fixed roles and one instrument track per part. For playback the
// tracks hand their messages to the output ports as they come; for a file export they keep them, and the
// sequence writes them as a Standard MIDI File of format 1, 480 ticks to the quarter note.
//
// Tracks that all operations treat alike are numbered 0 tempo, 1 conductor, 2 metronome, 3 rhythm, then 4 + i
// for instrument track i.
class CMidiSequence
{
public:
    CMidiSequence();
    virtual ~CMidiSequence();
    CMidiSequence(const CMidiSequence&) = delete;
    CMidiSequence& operator=(const CMidiSequence&) = delete;

    // Tempo changes; for export also the key and time signatures.
    CMidiTrack* GetTempoTrack() const { return m_pTempoTrack.get(); }
    // One bar-position marker per played bar and the end marker (bar -1).
    CMidiTrack* GetConductorTrack() const { return m_pConductorTrack.get(); }
    CMidiTrack* GetMetronomeTrack() const { return m_pMetronomeTrack.get(); }
    // The rhythm-pattern accompaniment.
    CMidiTrack* GetRhythmTrack() const { return m_pRhythmTrack.get(); }

    CMidiTrack* AddTrack();
    int GetTrackCount() const { return static_cast<int>(m_apTracks.size()); }
    // Null out of range.
    CMidiTrack* GetTrack(int index) const;
    int GetAllTrackCount() const { return GetTrackCount() + 4; }
    CMidiTrack* GetAllTrack(int number) const;

    void AddTempo(unsigned time, double tempo);
    double GetTempoAt(unsigned tick) const;
    void AddBarMarker(unsigned time, short bar, short timeInBar);

    // Every track's play flag from solo and mute: mute silences; while any track is solo only solo tracks
    // play.
    void ApplySoloMute();

    // Writes the Standard MIDI File: the tempo track, the metronome track when the metronome preference is
    // on, the accompaniment's rhythm track when it is not muted and holds messages, then the instrument
    // tracks. Deletes the silent instrument tracks first (all but the first solo one, or the muted ones), so
    // a sequence is written once. The channel list (one byte per part) is not needed for the file; the export
    // hands it over all the same. The device must allow seeking back.
    bool WriteSmf(QIODevice* out, const QVector<unsigned char>& channels);

private:
    std::unique_ptr<CMidiTrack> m_pTempoTrack;
    std::unique_ptr<CMidiTrack> m_pConductorTrack;
    std::unique_ptr<CMidiTrack> m_pMetronomeTrack;
    std::unique_ptr<CMidiTrack> m_pRhythmTrack;
    std::vector<std::unique_ptr<CMidiTrack>> m_apTracks;
};
