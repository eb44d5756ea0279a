#pragma once

class QFontMetrics;

// The extent of a measured or drawn text: width, ascent, descent and leading. The height is ascent plus
// descent; the leading is not part of it. An extent with all four 0 is the empty extent.
class CMFontSize
{
public:
    CMFontSize() = default;
    CMFontSize(const CMFontSize&) = default;
    CMFontSize& operator=(const CMFontSize&) = default;
    virtual ~CMFontSize() = default;

    int GetWidth() const { return m_nWidth; }
    void SetWidth(int nWidth) { m_nWidth = nWidth; }
    int GetAscent() const { return m_nAscent; }
    void SetAscent(int nAscent) { m_nAscent = nAscent; }
    int GetDescent() const { return m_nDescent; }
    void SetDescent(int nDescent) { m_nDescent = nDescent; }
    int GetLeading() const { return m_nLeading; }
    void SetLeading(int nLeading) { m_nLeading = nLeading; }
    int GetHeight() const { return m_nAscent + m_nDescent; }

    // Ascent, descent and leading from the platform's metrics; the width is left alone.
    void SetMetrics(const QFontMetrics& metrics);

private:
    int m_nWidth = 0;
    int m_nAscent = 0;
    int m_nDescent = 0;
    int m_nLeading = 0;
};
