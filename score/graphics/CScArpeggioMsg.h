#pragma once

#include "score/core/CScObject.h"

// An arpeggio line in a bar (kind "ARPE"): a wavy vertical line of the given height before a chord. The share
// recognition needs: its size; drawing and the rolled playback come with the graphic symbols' work.
//
// Stream: tags 50 width and 51 height (int16 each, model units).
class CScArpeggioMsg : public CScObject
{
    Q_OBJECT

public:
    enum Property
    {
        kPropWidth = 50,
        kPropHeight = 51,
    };

    Q_INVOKABLE explicit CScArpeggioMsg(CScObject* superObject = nullptr);

    short GetWidth() const { return m_nWidth; }
    short GetHeight() const { return m_nHeight; }
    void SetWidth(short width);
    void SetHeight(short height);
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
};
