#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// The second half-pedal line (kind "HPE2"): a horizontal line with a hook rising at each end and a peak, a
// roof-shaped notch one staff line space high, at a point of its own between start and end. The peak is
// anchored as the end is: a time in a bar counted from the start bar plus an x offset; it is a third handle
// (hit part 500) and stays at least a line space inside the line's ends.
//
// Stream: tag 100 line style (byte), 101 peak time, 102 peak x offset, 103 peak bar count (int16), each
// only when not 0.
class CScHalfPedal2Msg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLineStyle = 100,
        kPropAcuteTimeSlice = 101,
        kPropAcuteTimeSliceOffsetX = 102,
        kPropAcuteInterBarNum = 103,
    };
    static constexpr short kHitPeak = 500;

    Q_INVOKABLE explicit CScHalfPedal2Msg(CScObject* superObject = nullptr);

    int GetLineStyle() override { return m_nLineStyle; }
    short GetAcuteTimeSlice() const { return m_nAcuteTimeSlice; }
    short GetAcuteTimeSliceOffsetX() const { return m_nAcuteTimeSliceOffsetX; }
    short GetAcuteInterBarNum() const { return m_nAcuteInterBarNum; }
    // Recorded.
    void SetLineStyle(unsigned char style);
    void SetAcuteTimeSlice(short ticks);
    void SetAcuteTimeSliceOffsetX(short offset);
    void SetAcuteInterBarNum(short count);

    // The staff's bar the peak stands in, null when the count points outside the staff.
    CScBar* GetAcuteBar() const;
    // The peak relative to its bar (y 0); (0, 0) without a peak bar.
    CMPoint GetAcutePoint();
    // Peak time and offset from an x of a bar's column (snapped); the bar does not change the peak bar count.
    void SetAcutePoint(CScBar* bar, CMPoint point);
    // The peak one line space right of the start, in the start bar: where a new line has it.
    void PlaceAcuteAfterStart();
    // Pulls a peak lying outside the line (a shortened range, a read stream) back a line space inside it.
    void KeepAcuteInside();

    // The peak as the line's one own point, following bar edits and meter changes.
    int GetOwnPointCount() const override { return 1; }
    void GetOwnPoint(int index, int* count, int* ticks, int* offset) const override;
    void SetOwnPoint(int index, int count, int ticks, int offset) override;
    void KeepOwnPointsInside() override { KeepAcuteInside(); }

    // Moves the peak to a point relative to a bar of the line's staff, kept a line space inside the ends;
    // nothing when the line has no piece in that bar.
    bool DragAcuteHandle(CScBar* bar, CMPoint point);
    // Below the staff.
    int GetPreferredStaffStep() const { return 8; }

    // "LSty" sets the pen style; "CgSu" is accepted and ignored.
    int SetAttribute(int code, int value, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias) override;
    bool SetHandleCursor() override;
    // The release of a peak drag moves the peak there in one "ChME" step; other releases are the base's.
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // "ChME" completed with a second-form half-pedal line as the data (the same line of another score whose
    // peak the user let go): the peak takes its time, offset and bar count.
    void CompleteAction(int code, void* data) override;
    // A new line from the tool's drag: an end before or almost on the start collapses two line spaces right
    // of it; the peak goes one line space right of the start.
    bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers) override;
    // The ends keep two line spaces apart and push the peak along.
    CScMultiBarMsg* DragStartHandle(CScBar* bar, CMPoint point, int modifiers) override;
    CScMultiBarMsg* DragEndHandle(CScBar* bar, CMPoint point, int modifiers) override;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    // A peak bar count outside the line's bars (a damaged or hand-made stream) is clamped into them.
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    // The peak's x in the frame of a bar, or false without a peak bar.
    bool AcuteXInBar(CScBar* bar, int* x);

    unsigned char m_nLineStyle = 0;
    short m_nAcuteTimeSlice = 0;
    short m_nAcuteTimeSliceOffsetX = 0;
    short m_nAcuteInterBarNum = 0;
};
