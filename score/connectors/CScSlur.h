#pragma once

#include "score/connectors/CScBaseTieSlur.h"

class CMPtrArray;
class CScBaseNote;
class CScStem;

// A slur (kind "SLUR") in its part's multi-node list, from one chord to a later chord of the part, above
// (direction 1) or below (direction 2) the notes; both chords list it. It places its ends on the chords by
// the default offset table, chooses its side, takes its height from its length and lifts itself over the
// chords of its voice that poke through it. The slur tool (while the score is in edit status) makes slurs
// from two clicked chords.
class CScSlur : public CScBaseTieSlur
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStartStem = 101,
        kPropEndStem = 102,
    };
    // Object flags: the start (end) attaches at the note head side rather than the stem end.
    static constexpr unsigned int kFlagHeadStartSlur = 1u << 9;
    static constexpr unsigned int kFlagHeadEndSlur = 1u << 10;

    Q_INVOKABLE explicit CScSlur(CScObject* superObject = nullptr);
    ~CScSlur() override;

    CScStem* GetStartStem() const;
    CScStem* GetEndStem() const;
    // Recorded; the chords' slur lists are left alone.
    void SetStartStem(CScStem* stem);
    void SetEndStem(CScStem* stem);
    bool IsHeadStartSlur() const { return GetFlag(kFlagHeadStartSlur); }
    bool IsHeadEndSlur() const { return GetFlag(kFlagHeadEndSlur); }
    void SetHeadStartSlur(bool on) { SetFlag(kFlagHeadStartSlur, on, true); }
    void SetHeadEndSlur(bool on) { SetFlag(kFlagHeadEndSlur, on, true); }
    unsigned char GetSlurDirection() const { return m_slurDirection; }
    void SetSlurDirection(unsigned char direction) { m_slurDirection = direction; }

    // Joins two chords (the earlier becomes the start), lists the slur with both and lays it out afresh.
    // False when a chord is missing or outside a bar.
    bool Connect(CScBaseNote* a, CScBaseNote* b);
    // reset: a fresh side and line kind 0; otherwise the current side. Ends, lift and shape.
    void UpdateCurve(bool reset);
    unsigned char CalcAutoDirection();
    CMPoint GetAnchorPoint(CScBaseNote* note, bool headSide, unsigned char direction);
    void SetSlurShape(unsigned char direction, short lift);
    // The end moves to the previous (1) or next (2) chord of the voice.
    void MoveEnd(unsigned char step);
    // One free curve for every system strictly between the start and the end system.
    void AddMiddleSystemCurves();

    // ---- collision lift
    short AvoidCollisions(unsigned char direction);
    int CollectObstacles(CMPtrArray* list);
    short GetClearance(CMPoint p1, CMPoint p2, CMPoint q, short lift);
    short CalcLift(CMPtrArray* list, CMPoint* p1, CMPoint* p2);
    void RaiseEnds(CMPoint* p1, CMPoint* p2, CMPoint q, short lift);

    virtual void CopySlur(CScObject* other);
    virtual CMPoint GetNotePosition(CScBaseNote* note);

    // ---- the curve's leaf
    void SetDefaultPosition(char direction) override;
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
    void CopyFrom(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool HasValidLinks() override;
    // Both chords let go of it.
    bool OnDelete(bool invalidate) override;
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers) override;
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers) override;
    int SetAttribute(int code, int value, void* data) override;
    void DoCommand(CScObject* select, int code, int kind) override;

private:
    bool IsToolSlur();
    bool IsValidToolEnd(CScStem* chord);
    CMPoint ObstaclePoint(CScStem* chord);
    void Reshape(unsigned char direction);

    QPointer<CScObject> m_pStartStem;
    QPointer<CScObject> m_pEndStem;
    unsigned char m_slurDirection = 0;
};

// The two control vectors of a slur's cubic from p1 to p2 (c1 from p1, c2 from p2) for a side and a lift.
void CalcSlurVectors(CMPoint p1, CMPoint p2, unsigned char direction, CMPoint* c1, CMPoint* c2, short lift);
