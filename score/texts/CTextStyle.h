#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

class CMDC;

// The style of one code unit of the editor's text: its font, its spacing and the advance width and font
// metrics measured for it. Widths and metrics are logical units (288 per inch), sizes and the h space points.
// The view keeps one node per code unit in an array, so a node has no links of its own.
class CTextStyle
{
public:
    // Font number 0 of the font table, 30 points, plain, no spacing, the invalid colour, not yet measured.
    CTextStyle();

    int GetFontNumber() const { return m_nFontNumber; }
    void SetFontNumber(int number) { m_nFontNumber = number; }
    const CMString& GetFontName() const { return m_fontName; }
    void SetFontName(const CMString& name) { m_fontName = name; }
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int size) { m_nFontSize = size; }
    short GetFontStyle() const { return m_nFontStyle; }
    void SetFontStyle(short style) { m_nFontStyle = style; }
    short GetHSpace() const { return m_nHSpace; }
    void SetHSpace(short space) { m_nHSpace = space; }
    const CMColorRef& GetColor() const { return m_color; }
    void SetColor(const CMColorRef& color) { m_color = color; }
    // The stored block carries it; a node always covers one position whatever it holds.
    short GetStoredByteCount() const { return m_nByteCount; }
    void SetStoredByteCount(short count) { m_nByteCount = count; }
    int GetByteCount() const { return 1; }
    short GetWidth() const { return m_nWidth; }
    void SetWidth(short width) { m_nWidth = width; }
    short GetAscent() const { return m_nAscent; }
    void SetAscent(short ascent) { m_nAscent = ascent; }
    short GetDescent() const { return m_nDescent; }
    void SetDescent(short descent) { m_nDescent = descent; }
    short GetLeading() const { return m_nLeading; }
    void SetLeading(short leading) { m_nLeading = leading; }
    short GetParagIndex() const { return m_nParagIndex; }
    void SetParagIndex(short index) { m_nParagIndex = index; }

    // Measures the character in the node's plain font (style bits do not change metrics) on a context that
    // is painting; a context that is not painting gives 0 for all four. Line feed, end marker and U+FFFF
    // advance 0, a tab 128.
    void MeasureChar(CMDC* dc, QChar character);
    // The extra advance after a character of this node: PtoL(h) + PtoL(size * n) * 2 / 90, n = h when
    // h > 0 and 1 otherwise, so an h space of 0 still spreads glyphs by about 2.2 % of the size.
    int GetCharSpacing() const;

    bool operator==(const CTextStyle& other) const;
    bool operator!=(const CTextStyle& other) const { return !(*this == other); }

private:
    int m_nFontNumber = 0;
    CMString m_fontName;
    int m_nFontSize = 30;
    short m_nFontStyle = 0;
    short m_nHSpace = 0;
    CMColorRef m_color;
    short m_nByteCount = 1;
    short m_nWidth = 0;
    short m_nAscent = 0;
    short m_nDescent = 0;
    short m_nLeading = 0;
    short m_nParagIndex = 0;
};
