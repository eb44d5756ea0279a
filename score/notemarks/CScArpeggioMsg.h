#pragma once

#include "score/core/CScObject.h"

// An arpeggio line before the chords it spans (kind "ARPE"), a child of a bar at the time of those chords.
// The share the spacing needs: its height (negative reaches upward from its position) and its width, and
// whether it stands upright. Its glyph, drawing and editing come with the other chord symbols.
//
// Stream: tags 50 height (int16) when not 0, 51 width (int16) when not 0.
class CScArpeggioMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropHeight = 50,
        kPropWidth = 51,
    };

    Q_INVOKABLE explicit CScArpeggioMsg(CScObject* superObject = nullptr);

    short GetHeight() const { return m_nHeight; }
    short GetWidth() const { return m_nWidth; }
    // Recorded.
    void SetHeight(short height);
    void SetWidth(short width);
    // Upright: at least ten times as high as wide, or without width. Only such a line spreads a chord.
    bool IsVertical() const;

    // From its position: the width to the right, the height up or down.
    CMRect GetBoundRect() override;
    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    short m_nHeight = 0;
    short m_nWidth = 0;
};
