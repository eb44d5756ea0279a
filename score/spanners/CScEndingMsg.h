#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A volta bracket (kind "ENDI"): the label printed in it ("1.", "1,2.", "1-3."), the line type, the label's
// font and the passes of a repeat in which the bracketed bars are played (bit n - 1 for pass n).
//
// Stream: tags 100 label, 101 font family, 102 font size (int16), 103 font style (byte), 107 line type
// (byte), 108 passes (int32).
class CScEndingMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    enum Property
    {
        kPropLabel = 100,
        kPropFont = 101,
        kPropFontSize = 102,
        kPropFontStyle = 103,
        kPropLineType = 107,
        kPropVerses = 108,
    };

    Q_INVOKABLE explicit CScEndingMsg(CScObject* superObject = nullptr);

    CMString GetLabel() const { return m_label; }
    unsigned char GetLineType() const { return m_nLineType; }
    CMString GetFontName() const { return m_fontName; }
    short GetFontSize() const { return m_nFontSize; }
    unsigned char GetFontStyle() const { return m_nFontStyle; }
    int GetVerses() const { return m_nVerses; }

    void SetLabel(const QString& label);
    void SetLineType(unsigned char type);
    // Family, point size and style bits of the font.
    void SetFont(const CMString& family, int size, int style);
    void SetVerses(int mask);
    // Gives the bar columns of the bracket's bars (its start bar and the bar count after it, in its staff)
    // its passes as their play-pass mask.
    void ApplyVersesToColumns();
    // The bracket's geometry, in model units; laid out from the staff's line space, never stored.
    short GetStaHeight() const { return m_nStaHeight; }
    short GetEndHeight() const { return m_nEndHeight; }
    CMPoint GetLabelPos() const { return CMPoint(m_nLabelX, m_nLabelY); }
    void SetStaHeight(short height) { m_nStaHeight = height; }
    void SetEndHeight(short height) { m_nEndHeight = height; }
    void SetLabelPos(short x, short y)
    {
        m_nLabelX = x;
        m_nLabelY = y;
    }

    void CopyData(CScObject* other) override;
    void SetProperty(int id, const void* value) override;
    bool ReadProperty(QIODevice* device, char tag, void* context) override;
    bool WriteProperties(QIODevice* device, void* context) override;

private:
    CMString m_label;
    CMString m_fontName;
    short m_nFontSize = 12;
    unsigned char m_nFontStyle = 0;
    unsigned char m_nLineType = 0;
    int m_nVerses = 1;
    short m_nStaHeight = 0;
    short m_nEndHeight = 0;
    short m_nLabelX = 0;
    short m_nLabelY = 0;
};
