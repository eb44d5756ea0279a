#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

// The text properties exchanged with text symbols, lyrics and dialogs. Operations that apply one take a mask
// of the fields: 1 font name, 2 font style, 4 font size, 8 colour, 16 h space, 32 v space mode, 64 v space
// value, 128 line adjust.
class CMTE_Property
{
public:
    enum
    {
        kFontName = 0x01,
        kFontStyle = 0x02,
        kFontSize = 0x04,
        kColor = 0x08,
        kHSpace = 0x10,
        kVSpaceMode = 0x20,
        kVSpaceValue = 0x40,
        kLineAdjust = 0x80,
        kAll = 0xFF,
    };

    const CMString& GetFontName() const { return m_fontName; }
    void SetFontName(const CMString& name) { m_fontName = name; }
    int GetFontStyle() const { return m_nFontStyle; }
    void SetFontStyle(int style) { m_nFontStyle = style; }
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int size) { m_nFontSize = size; }
    const CMColorRef& GetColor() const { return m_color; }
    void SetColor(const CMColorRef& color) { m_color = color; }
    int GetHSpace() const { return m_nHSpace; }
    void SetHSpace(int space) { m_nHSpace = space; }
    bool GetVSpaceMode() const { return m_bVSpaceMode; }
    void SetVSpaceMode(bool automatic) { m_bVSpaceMode = automatic; }
    int GetVSpaceValue() const { return m_nVSpaceValue; }
    void SetVSpaceValue(int value) { m_nVSpaceValue = value; }
    int GetLineAdjust() const { return m_nLineAdjust; }
    void SetLineAdjust(int adjust) { m_nLineAdjust = adjust; }

private:
    CMString m_fontName;
    int m_nFontStyle = 0;
    int m_nFontSize = 0;
    CMColorRef m_color = CMColorRef(0, 0, 0);
    int m_nHSpace = 0;
    bool m_bVSpaceMode = false;
    int m_nVSpaceValue = 0;
    int m_nLineAdjust = 0;
};
