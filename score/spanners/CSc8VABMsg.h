#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// An octave line (kind "8VAB"): "8va", "8vb", "15ma", "15mb" over or under the notes it spans, with its
// end hook. The kind decides the transposition the line plays: kind 1 an octave down, 3 and 4 two octaves
// up, 5 two octaves down, every other kind an octave up.
//
// Stream: tags 100 hook length (int16, when not 0), 101 kind (byte).
class CSc8VABMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropStickHeight = 100,
        kPropKind = 101,
    };

    Q_INVOKABLE explicit CSc8VABMsg(CScObject* superObject = nullptr);

    unsigned char GetKind() const { return m_nKind; }
    short GetStickHeight() const { return m_nStickHeight; }
    // Semitones the spanned notes sound away from their written pitch.
    int GetTransposition() const;
    void SetKind(unsigned char kind);
    void SetStickHeight(short height);
    // Object flags 16 the sign again on every continuation after a system break, 17 the sign at the start,
    // 18 the continuation signs in brackets; each recorded.
    static constexpr unsigned int kFlagAliasLabel = 1u << 16;
    static constexpr unsigned int kFlagOwnerLabel = 1u << 17;
    static constexpr unsigned int kFlagBraceDraw = 1u << 18;
    bool IsAliasLabel() const { return GetFlag(kFlagAliasLabel); }
    bool IsOwnerLabel() const { return GetFlag(kFlagOwnerLabel); }
    bool IsBraceDraw() const { return GetFlag(kFlagBraceDraw); }
    void SetAliasLabel(bool on) { SetFlag(kFlagAliasLabel, on, true); }
    void SetOwnerLabel(bool on) { SetFlag(kFlagOwnerLabel, on, true); }
    void SetBraceDraw(bool on) { SetFlag(kFlagBraceDraw, on, true); }

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    unsigned char m_nKind = 0;
    short m_nStickHeight = 0;
};
