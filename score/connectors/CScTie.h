#pragma once

#include "score/connectors/CScBaseTieSlur.h"

class CScNoteHead;

// A tie (kind "TIE ") in its part's multi-node list, joining two note heads of one pitch; both heads list it
// in their tie-alias lists. The share the heads need: its start and end head and the binding of two heads.
// Its curve is completed with the other curves.
class CScTie : public CScBaseTieSlur
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartNoteHead = 100,
        kPropEndNoteHead = 101,
    };

    Q_INVOKABLE explicit CScTie(CScObject* superObject = nullptr);

    CScNoteHead* GetStartNoteHead() const;
    CScNoteHead* GetEndNoteHead() const;
    void SetStartNoteHead(CScObject* head);
    void SetEndNoteHead(CScObject* head);
    // Binds the tie to two heads, the earlier (by bar number, then time, then x offset from the slice) as the
    // start, and lists it with both heads.
    void Connect(CScNoteHead* a, CScNoteHead* b, bool record);
    void UpdateTieDirection(bool) {}

    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;
    // Both heads let go of it.
    bool OnDelete(bool invalidate) override;

private:
    QPointer<CScObject> m_pStartNoteHead;
    QPointer<CScObject> m_pEndNoteHead;
};
