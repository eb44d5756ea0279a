#pragma once

#include "score/core/CScObject.h"

// An arpeggio line in a bar (kind "ARPE"): a wavy vertical line of the given height before a chord, which
// rolls the chord in playback: upwards, or from the top with the play-to-down flag (object flag 9), one note
// every quarter / divisions-per-beat ticks.
//
// Stream: tags 50 width and 51 height (int16 each, model units), 52 divisions per beat (int16, when not 48).
class CScArpeggioMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
        kPropDivPerBeat = 52,
    };
    static constexpr unsigned int kFlagPlayToDown = 1u << 9;
    static constexpr short kDefaultDivPerBeat = 48;

    Q_INVOKABLE explicit CScArpeggioMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    void SetWidth(short width);
    void SetHeight(short height);
    bool IsPlayToDown() const { return GetFlag(kFlagPlayToDown); }
    void SetPlayToDown(bool on) { SetFlag(kFlagPlayToDown, on, true); }
    short GetDivPerBeat() const { return m_nDivPerBeat; }
    // Recorded.
    void SetDivPerBeat(short divisions);
    // Drawn upright (a width of 0, or a height of ten widths or more) rather than slanted.
    bool IsVertical() const;
    CMRect GetBoundRect() override;

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nWidth = 0;
    short m_nHeight = 0;
    short m_nDivPerBeat = kDefaultDivPerBeat;
};
