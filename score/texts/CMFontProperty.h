#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMString.h"

class QIODevice;

// How one kind of text is set: style bits, size in points, character spacing, line spacing (automatic or a
// fixed value), line alignment, zoom in percent, colour and family. The score's font settings keep one record
// per text kind; a record whose family is empty or whose size is 0 counts as unset there.
//
// Stored form, little-endian, without tag or length of its own: style, size, h space (4 bytes each), v space
// mode (1 byte), v space value, line adjust, zoom (4 bytes each), the colour packed (4 bytes), the family as
// a counted string.
class CMFontProperty
{
public:
    CMFontProperty() = default;
    virtual ~CMFontProperty() = default;
    CMFontProperty(const CMFontProperty&) = default;
    CMFontProperty& operator=(const CMFontProperty&) = default;

    bool operator==(const CMFontProperty& other) const;
    bool operator!=(const CMFontProperty& other) const { return !(*this == other); }

    CMString GetFontName() const { return m_strFontName; }
    void SetFontName(const CMString& name) { m_strFontName = name; }
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int size) { m_nFontSize = size; }
    int GetFontStyle() const { return m_nFontStyle; }
    void SetFontStyle(int style) { m_nFontStyle = style; }
    CMColorRef GetColor() const { return m_color; }
    void SetColor(CMColorRef color) { m_color = color; }
    int GetHSpace() const { return m_nHSpace; }
    void SetHSpace(int space) { m_nHSpace = space; }
    bool GetVSpaceMode() const { return m_bVSpaceMode; }
    void SetVSpaceMode(bool automatic) { m_bVSpaceMode = automatic; }
    int GetVSpaceValue() const { return m_nVSpaceValue; }
    void SetVSpaceValue(int value) { m_nVSpaceValue = value; }
    int GetLineAdjust() const { return m_nLineAdjust; }
    void SetLineAdjust(int adjust) { m_nLineAdjust = adjust; }
    int GetZoomRate() const { return m_nZoomRate; }
    void SetZoomRate(int percent) { m_nZoomRate = percent; }

    // True only when the whole record moved. A failed read keeps the fields read before the failure.
    bool Write(QIODevice* device) const;
    // kind is the string encoding of the stream (3: 8-bit family names); an empty family reads as "Verdana".
    bool Read(QIODevice* device, int kind);

private:
    int m_nFontStyle = 0;
    int m_nFontSize = 0;
    int m_nHSpace = 0;
    bool m_bVSpaceMode = false;
    int m_nVSpaceValue = 0;
    int m_nLineAdjust = 0;
    int m_nZoomRate = 100;
    CMColorRef m_color = CMColorRef(0, 0, 0);
    CMString m_strFontName;
};
