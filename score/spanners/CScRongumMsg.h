#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A modulation line (kind "RONG"): a vibrato over a passage of one staff. Kinds 1 and 3 begin with a straight
// stretch up to the sustain point, kinds 2 and 3 fade. How the notes under it are played lives in its
// CScRongumEffect (modulation kind, depth, delay, rate), which every change of a playing value replaces.
// So far the line holds its geometry, its stream form and its effect; it draws as the plain spanner line.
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

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    void InstallEffect(unsigned char kind, short depth, short delay, short cycle);

    short m_nDepth = 12;
    short m_nCycle = 14;
    short m_nSustainTimeSlice = 0;
    short m_nSustainTimeSliceOffsetX = 0;
    short m_nSustainInterBarNum = 0;
};
