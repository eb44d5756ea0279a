#pragma once

#include "score/spanners/CScMultiBarMsg.h"

#include <vector>

// A modulation line (kind "RONG"): a vibrato over a passage of one staff. Kinds 1 and 3 begin with a straight
// stretch up to the sustain point, kinds 2 and 3 fade. How the notes under it are played lives in its
// CScRongumEffect (modulation kind, depth, delay, rate), which every change of a playing value replaces.
// The drawn wave is a filled band of a depth (its amplitude) and a cycle (half its period), both set by
// dragging handles (hit parts 500 depth, 501 cycle, 502 sustain point); a cycle of 0 or less or a negative
// depth, as a damaged file may hold, draws with a quarter line space and the depth's magnitude.
//
// Stream: tags 100 depth, 101 cycle, 102 sustain time, 103 sustain x offset, 104 sustain bar count, each an
// int16 written always.
class CScRongumMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropDepth = 100,
        kPropCycle = 101,
        kPropSustainTimeSlice = 102,
        kPropSustainTimeSliceOffsetX = 103,
        kPropSustainInterBarNum = 104,
    };

    Q_INVOKABLE explicit CScRongumMsg(CScObject* superObject = nullptr);

    // The drawn wave's amplitude and half period in model units; separate from the played depth and rate.
    short GetDepth() const { return m_nDepth; }
    void SetDepth(short depth);
    short GetCycle() const { return m_nCycle; }
    void SetCycle(short cycle);
    short GetSustainTimeSlice() const { return m_nSustainTimeSlice; }
    void SetSustainTimeSlice(short time);
    short GetSustainTimeSliceOffsetX() const { return m_nSustainTimeSliceOffsetX; }
    void SetSustainTimeSliceOffsetX(short offset);
    short GetSustainInterBarNum() const { return m_nSustainInterBarNum; }
    void SetSustainInterBarNum(short bars);

    // Playing values, kept in the effect; each setter installs a new effect (recorded) carrying the other
    // values over, unless the current one holds the value. Without an effect the getters answer 0.
    unsigned char GetRongumKind() const;
    void SetRongumKind(unsigned char kind);
    short GetPlayDepth() const;
    void SetPlayDepth(short depth);
    short GetDelay() const;
    void SetDelay(short delay);
    short GetPlayCycle() const;
    void SetPlayCycle(short cycle);

    static constexpr short kHitDepth = 500;
    static constexpr short kHitCycle = 501;
    static constexpr short kHitSustain = 502;

    // The sustain point, anchored as the end is: its bar (null outside the staff) and its x relative to it.
    CScBar* GetSustainBar() const;
    CMPoint GetSustainPoint();
    // Sustain time and offset from an x of a bar's column (snapped); the bar count stays.
    void SetSustainPoint(CScBar* bar, CMPoint point);
    // Moves the sustain point to a point relative to a bar of the line's staff, kept between the start and
    // the end; nothing when the line has no piece in that bar.
    bool DragSustainHandle(CScBar* bar, CMPoint point);
    // A sustain count outside the line's bars (a damaged stream, deleted bars) is pulled to its nearest bar.
    void KeepSustainInside();
    // The sustain point as the line's one own point, following bar edits and meter changes.
    int GetOwnPointCount() const override { return 1; }
    void GetOwnPoint(int index, int* count, int* ticks, int* offset) const override;
    void SetOwnPoint(int index, int count, int ticks, int offset) override;
    void KeepOwnPointsInside() override { KeepSustainInside(); }
    // The handle drags' results: the depth from the pointer's height below the wave's line, between a
    // quarter and two line spaces; the cycle from the pointer's distance after the wave's origin, the handle
    // standing one period (two cycles) from it, that distance kept between half a line space and four.
    void DragDepthTo(int heightBelowLine);
    void DragCycleTo(int distanceFromOrigin);

    // What the wave is drawn with: a positive cycle and a depth of at least 0.
    int GetDrawnCycle();
    int GetDrawnDepth() const;
    bool HasStraightStretch() const { return GetRongumKind() == 1 || GetRongumKind() >= 3; }
    bool IsFading() const { return GetRongumKind() >= 2; }
    // The band of an even wave from o to q as one closed path of cubic segments relative to o: an even
    // number of half-waves (at least two), forward along one edge and back along the other.
    static std::vector<CMPoint> EvenWavePoints(CMPoint o, CMPoint q, int depth, int cycle);
    // The same for a wave whose periods shrink towards the end.
    static std::vector<CMPoint> FadingWavePoints(CMPoint o, CMPoint q, int depth, int cycle);

    // "ChSS" scales the depth with the staff size (the cycle stays; a value below 1000 changes nothing).
    int SetAttribute(int code, int value, void* data) override;
    // "ChME" with a modulation line's effect as data takes its play depth, delay and rate, not its kind.
    void CompleteAction(int code, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;
    short AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias) override;
    bool SetHandleCursor() override;
    // The band adds nothing to its system staff's top and bottom outline: a vibrato mark never pushes the
    // neighbouring staves apart.
    void AddAliasToRectsBound(CScMultiBarMsgAlias*, CMRectsBound*, CMPoint, bool) override {}
    // The release of a depth, cycle or sustain drag applies it in one "ChME" step.
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers) override;
    // A new line from the tool's drag: an end before or almost on the start stands a line space right of
    // it; the sustain point goes to the start.
    bool ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers) override;
    // The line stays horizontal; the start pushes the sustain point along, the end pulls it back.
    CScMultiBarMsg* DragStartHandle(CScBar* bar, CMPoint point, int modifiers) override;
    CScMultiBarMsg* DragEndHandle(CScBar* bar, CMPoint point, int modifiers) override;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    void InstallEffect(unsigned char kind, short depth, short delay, short cycle);
    // Where a piece's wave begins and ends and which handles it shows, in the alias's frame; false when the
    // piece draws no wave. The straight stretch, when there is one, runs from p1 to the wave's origin.
    struct WavePiece
    {
        bool straight = false;
        CMPoint straightEnd;
        bool wave = false;
        CMPoint origin;
        CMPoint end;
        bool endHandle = false;
        bool cycleHandle = false;
        bool originHandle = false;
    };
    WavePiece GetWavePiece(CScMultiBarMsgAlias* alias, int kind);
    CMPoint GetDepthHandle(const WavePiece& piece);
    CMPoint GetCycleHandle(const WavePiece& piece);

    short m_nDepth = 12;
    short m_nCycle = 14;
    short m_nSustainTimeSlice = 0;
    short m_nSustainTimeSliceOffsetX = 0;
    short m_nSustainInterBarNum = 0;
};
