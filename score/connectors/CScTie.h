#pragma once

#include "score/connectors/CScBaseTieSlur.h"

class CScNoteHead;
class CScStem;

// A tie (kind "TIE ") in its part's multi-node list, joining two note heads of one pitch; both heads list it
// in their tie lists. It places its ends beside the heads by the default offset table, lies level within a
// system, shares the sides among the ties of one chord (upper ties above, lower below) and, while the score
// is in edit status, works as the tie tool.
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
    // Recorded; the heads' tie lists are left alone.
    void SetStartNoteHead(CScObject* head);
    void SetEndNoteHead(CScObject* head);
    // Binds the tie to two heads, the earlier (by bar number, then time, then x offset from the slice) as the
    // start, and lists it with both heads; with layout it finds its side and shape and lets the bar of the
    // second head decide its accidentals again. False when a head is missing or outside a bar.
    bool Connect(CScNoteHead* a, CScNoteHead* b, bool layout);
    // With reset: a fresh side for this tie and the sides of the other ties starting at its chord.
    void UpdateTieDirection(bool reset);
    unsigned char CalcAutoDirection(bool* severalVoices);
    CMPoint GetAnchorPoint(CScNoteHead* head, unsigned char direction);
    CMPoint GetHeadPosition(CScNoteHead* head);
    virtual void CopyTie(CScObject* other);

    // ---- the curve's leaf
    void SetDefaultPosition(char direction) override;
    void SetDefaultShape(char direction) override;
    int GetStaffSize() override;
    CMPoint GetStartPoint() override;
    // Within one system the end lies at the start's height, whatever its stored offset.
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
    // Both heads let go of it; the end bar decides again whether the end head shows its accidental.
    bool OnDelete(bool invalidate) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;

private:
    CScStem* StartChord() const;
    CScStem* EndChord() const;
    bool IsToolTie();
    void Reshape(unsigned char direction);

    QPointer<CScObject> m_pStartNoteHead;
    QPointer<CScObject> m_pEndNoteHead;
};
