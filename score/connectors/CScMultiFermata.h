#pragma once

#include "score/connectors/CScBaseTieSlur.h"

class CScBaseNote;

// A fermata arc over a run of notes (kind "MFER") in its part's multi-node list. The share the notes need:
// its start and end note, which point back through their multi-fermata link. Its curve is completed with the
// other curves.
class CScMultiFermata : public CScBaseTieSlur
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartNote = 100,
        kPropEndNote = 101,
    };

    Q_INVOKABLE explicit CScMultiFermata(CScObject* superObject = nullptr);

    CScBaseNote* GetStartNote() const;
    CScBaseNote* GetEndNote() const;
    void SetStartNote(CScBaseNote* note);
    void SetEndNote(CScBaseNote* note);
    void UpdateFermataCurve(bool) {}

    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;
    // The notes it covered let go of it.
    bool OnDelete(bool invalidate) override;

private:
    QPointer<CScObject> m_pStartNote;
    QPointer<CScObject> m_pEndNote;
};
