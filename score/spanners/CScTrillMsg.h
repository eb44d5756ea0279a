#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A trill line (kind "TRIL"): a trill sign at its start and a wavy line, thin or thick, to its end;
// continuation systems may repeat the sign, plain or in brackets. How the notes under it are played lives in
// its CScTrillEffect, which every change of a playing value replaces.
//
// Stream: tag 101 kind (byte, when not 0: 0 plain sign, 1 with a sharp, 2 a flat, 3 a natural); tag 100 (a
// playing mode, accepted from older streams) is read but never written. Flags 16 thick, 17 owner label,
// 18 alias label, 19 brace draw.
class CScTrillMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropOldPlayMode = 100,
        kPropKind = 101,
    };
    static constexpr unsigned int kFlagThicked = 1u << 16;
    static constexpr unsigned int kFlagOwnerLabel = 1u << 17;
    static constexpr unsigned int kFlagAliasLabel = 1u << 18;
    static constexpr unsigned int kFlagBraceDraw = 1u << 19;

    Q_INVOKABLE explicit CScTrillMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    void SetKind(unsigned char kind);
    bool IsThicked() const { return GetFlag(kFlagThicked); }
    bool IsOwnerLabel() const { return GetFlag(kFlagOwnerLabel); }
    bool IsAliasLabel() const { return GetFlag(kFlagAliasLabel); }
    bool IsBraceDraw() const { return GetFlag(kFlagBraceDraw); }
    void SetThicked(bool thick) { SetFlag(kFlagThicked, thick, true); }
    void SetOwnerLabel(bool on) { SetFlag(kFlagOwnerLabel, on, true); }
    void SetAliasLabel(bool on) { SetFlag(kFlagAliasLabel, on, true); }
    void SetBraceDraw(bool on) { SetFlag(kFlagBraceDraw, on, true); }

    // Playing values, kept in the effect: mode 0 natural, 1 sharp (+1), 2 flat (-1); press mode 0 the
    // diatonic neighbour, 1 the step in semitones. Each setter installs a new effect (recorded) unless the
    // current one holds the value; without an effect the getters answer 0.
    unsigned char GetPlayMode() const;
    void SetPlayMode(unsigned char mode);
    unsigned char GetPressMode() const;
    void SetPressMode(unsigned char mode);
    short GetStep() const;
    void SetStep(short step);

    // The wave from (x1, y1) to (x2, y2): the wave character repeated over the length, cut at x2.
    void DrawWave(CMDC* dc, CScScore* score, int x1, int y1, int x2, int y2);

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadObject(QIODevice* device, int length, void* context) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;
    int SetAttribute(int code, int value, void* data) override;
    void CompleteAction(int code, void* data) override;
    void DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind) override;

private:
    void InstallEffect(short delta, unsigned char press, short step);
    int WaveHeight() const;

    unsigned char m_nKind = 0;
};
