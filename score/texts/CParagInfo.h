#pragma once

// One paragraph of the editor's text: its alignment, its line spacing and how many positions it covers (its
// closing line feed or end marker included; every layout writes the count).
class CParagInfo
{
public:
    enum
    {
        kAdjustLeft = 0,
        kAdjustCenter = 1,
        kAdjustRight = 2,
        // Justified except the last line of a paragraph of several lines.
        kAdjustJustify = 3,
        // Justified except every line that ends a paragraph.
        kAdjustJustifyAll = 4,
    };

    int GetLineAdjust() const { return m_nLineAdjust; }
    void SetLineAdjust(int adjust) { m_nLineAdjust = adjust; }
    // Fixed mode: -10 to 999, each step 5 % of the natural line height; automatic mode: 0 to 3.
    int GetVSpace() const { return m_nVSpace; }
    void SetVSpace(int space) { m_nVSpace = space; }
    int GetByteCount() const { return m_nByteCount; }
    void SetByteCount(int count) { m_nByteCount = count; }
    bool IsAutoSpaceMode() const { return m_bAutoSpaceMode; }
    void SetAutoSpaceMode(bool automatic) { m_bAutoSpaceMode = automatic; }

private:
    int m_nLineAdjust = kAdjustLeft;
    int m_nVSpace = 0;
    int m_nByteCount = 0;
    bool m_bAutoSpaceMode = true;
};
