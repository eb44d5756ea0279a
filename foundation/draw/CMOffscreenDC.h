#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"

#include <QImage>

class QPainter;

// An off-screen 32-bit premultiplied buffer that a view or score object draws into once and copies to the
// screen as often as needed. Its four user values hold the owner's cache key (the owner rebuilds the buffer
// only when one of them changes) and a float holds an owner's value. Copies carry the image and all fields.
class CMOffscreenDC : public QImage
{
public:
    CMOffscreenDC() = default;
    CMOffscreenDC(const CMOffscreenDC& other) = default;
    CMOffscreenDC& operator=(const CMOffscreenDC& other) = default;
    virtual ~CMOffscreenDC();

    // Allocates only when the size changes (cleared to transparent); a buffer of the same size keeps its
    // pixels. Null, and nothing changed, for a zero width or height.
    CMOffscreenDC* Create(int nWidth, int nHeight);
    QImage* GetImage() { return this; }
    // Drops the pixels; the fields stay.
    void Release() { QImage::operator=(QImage()); }
    void Validate() { m_bValid = true; }
    void Invalidate() { m_bValid = false; }
    bool IsValid() const { return m_bValid; }
    // Drawing into the buffer needs no locking here.
    void Lock() {}
    void Unlock() {}
    // Accepted for the score view, which passes its negated scroll position; the buffer has no origin.
    void SetOrigin(int, int) {}
    // Every pixel fully transparent.
    void FillColor();

    // Copies the part of the buffer at ptSource with r's size into r. Code 1 source-over, 2 source-in,
    // anything else source (the buffer's pixels replace the target's). The mode stays set on the painter.
    void BitBlt(QPainter* pPainter, CMPoint ptSource, const CMRect& rectTarget, int nCode);
    // Draws the whole buffer scaled into r. Code 1 destination-over, 2 destination-in, anything else
    // destination (the target keeps its pixels).
    void StretchBlt(QPainter* pPainter, const CMRect& rectTarget, int nCode);

    int GetUserData1() const { return m_nUserData1; }
    int GetUserData2() const { return m_nUserData2; }
    int GetUserData3() const { return m_nUserData3; }
    int GetUserData4() const { return m_nUserData4; }
    void SetUserData1(int nValue) { m_nUserData1 = nValue; }
    void SetUserData2(int nValue) { m_nUserData2 = nValue; }
    void SetUserData3(int nValue) { m_nUserData3 = nValue; }
    void SetUserData4(int nValue) { m_nUserData4 = nValue; }
    void SetUserFloatData(float fValue) { m_fUserData = fValue; }
    // Truncated toward zero.
    int GetUserFloatData() const { return static_cast<int>(m_fUserData); }

private:
    bool m_bValid = false;
    int m_nUserData1 = -1;
    int m_nUserData2 = -1;
    int m_nUserData3 = -1;
    int m_nUserData4 = -1;
    float m_fUserData = 0.0f;
};
