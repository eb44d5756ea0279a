#pragma once

#include "score/connectors/CScBaseTieSlur.h"

class CMRectsBound;
class CScBaseNote;

// A fermata arc over a run of notes (kind "MFER") in its part's multi-node list: one flat arc of line kind 4
// (with its dot) from the first note to the last, above the notes unless flipped. The first and last note
// point back through their multi-fermata link. Dragging keeps the arc level and symmetric.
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
    // Joins two notes (the earlier becomes the start) and lays the arc out above them. False when a note is
    // missing or outside a bar.
    bool Connect(CScBaseNote* a, CScBaseNote* b);
    // reset: kind 4, above, ends and shape afresh; otherwise only the ends on the current side.
    void UpdateFermataCurve(bool reset);
    unsigned char CalcAutoDirection() { return 1; }
    virtual void CopyMultiFermata(CScObject* other);
    // The fermata takes no part in its notes' outlines.
    virtual bool AddToRectsBound(CScBaseNote* note, CMRectsBound* bound, CMPoint offset, bool flag);
    virtual CMPoint GetNotePosition(CScBaseNote* note);

    // ---- the curve's leaf
    void SetDefaultPosition(char direction) override;
    void SetDefaultShape(char direction) override;
    int GetStaffSize() override;
    CMPoint GetStartPoint() override;
    CMPoint GetEndPoint() override;
    CMPoint GetVirStartPoint() override;
    CMPoint GetVirEndPoint() override;
    bool IsInActiveVoice() override;
    bool IsCrossSystem() override;
    bool IsStartPageVisible() override;
    bool IsEndPageVisible() override;
    CScObject* GetStartNoteObject() override;
    CScObject* GetEndNoteObject() override;

    // ---- object
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;
    // The notes it covered let go of it.
    bool OnDelete(bool invalidate) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;

private:
    // The note's outermost point on a side, relative to the note.
    CMPoint SidePoint(CScBaseNote* note, unsigned char direction);

    QPointer<CScObject> m_pStartNote;
    QPointer<CScObject> m_pEndNote;
};
