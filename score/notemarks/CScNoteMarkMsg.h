#pragma once

#include "score/core/CScObject.h"

// A note mark on a chord or rest (kind "Atic"): an articulation, ornament or stroke by its kind. The share
// beams and chords need so far: the kind (20 to 23 are tremolo strokes on one stem), its size and voice.
// Placement, drawing and the mark families arrive with the note marks.
//
// Stream: tags 50 kind (int16) when not 0, 51 size (int16) when not 100, 52 voice (byte) when not 0.
class CScNoteMarkMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropKind = 50,
        kPropSizePercent = 51,
        kPropVoice = 52,
    };

    Q_INVOKABLE explicit CScNoteMarkMsg(CScObject* superObject = nullptr);

    short GetKind() const { return m_nKind; }
    // Recorded.
    void SetKind(short kind);
    void SetSizePercent(short percent);
    void SetVoice(unsigned char voice);
    int GetSizePercent() override { return m_nSizePercent; }
    unsigned char GetVoice() override { return m_nVoice; }
    // Kinds 20 to 23: one to four tremolo strokes across the stem.
    bool IsTremoloStroke() const { return m_nKind >= 20 && m_nKind <= 23; }

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nKind = 0;
    short m_nSizePercent = 100;
    unsigned char m_nVoice = 0;
};
