#pragma once

#include "score/core/CScObject.h"

class CScBaseNote;

// A beam (kind "BEAM") in its part's multi-node list, joining a run of notes of one voice. The share the
// notes need: its first and last note (each note of the run links back through its beam link) and its size.
// Beam layout, drawing and editing are completed with beams.
class CScBeam : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropFirstNote = 54,
        kPropLastNote = 55,
        kPropSizePercent = 56,
    };

    Q_INVOKABLE explicit CScBeam(CScObject* superObject = nullptr);

    CScBaseNote* GetFirstNoteInBeam() const;
    CScBaseNote* GetLastNoteInBeam() const;
    void SetFirstNote(CScBaseNote* note);
    void SetLastNote(CScBaseNote* note);
    // The next note after note (a sibling in its bar, or the first of the next bar's children) that belongs
    // to this beam; null after the last note.
    CScBaseNote* GetNextNoteInBeam(CScBaseNote* note) const;
    // Takes a note out of the beam: the note loses its link and beam counts; a first or last note hands its
    // role to its neighbour in the beam. A beam left with fewer than two notes lets its last note go too and
    // is deleted.
    void RemoveNote(CScBaseNote* note);
    void SetSizePercent(short percent);
    // Lays out the beam's chords in one direction (0 each by its own rule). The common beam line arrives
    // with beam layout; until then each chord keeps its standard stem.
    void UpdateBeamLayout(int direction);
    int GetSizePercent() override { return m_nSizePercent; }

    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;

private:
    CScBaseNote* GetPrevNoteInBeam(CScBaseNote* note) const;

    QPointer<CScObject> m_pFirstNote;
    QPointer<CScObject> m_pLastNote;
    short m_nSizePercent = 100;
};
