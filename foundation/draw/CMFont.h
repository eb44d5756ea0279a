#pragma once

#include "foundation/core/CMString.h"

#include <QFont>

class CMDC;
class QIODevice;

// The font of a text or symbol: a family, a size whose unit the font remembers, and the style flags 1 bold,
// 2 italic, 4 underline. The unit lives in the platform font's style-strategy field so that it travels with
// every copy of the platform font: 2 or 4 mean a pixel size in device pixels, 8 a point size, anything else
// (a new font has 1) means no unit was chosen and the size stays the point size given at construction.
// Stored as the font record: 32-bit size, style byte, counted family string (little-endian).
class CMFont
{
public:
    CMFont();
    CMFont(const CMString& family, int nPointSize, int nStyle, float fAngle = 0.0f);
    CMFont(const CMFont& other);
    CMFont& operator=(const CMFont& other);
    virtual ~CMFont();

    bool operator==(const CMFont& other) const { return m_font == other.m_font; }
    bool operator!=(const CMFont& other) const { return m_font != other.m_font; }

    // Kind 0 or 1 chooses pixel units (strategy 2), kind 2 device pixel units (strategy 4); any other kind
    // keeps the unit. The angle is accepted for text along a line and not stored.
    void SetFont(int nKind, const CMString& family, int nSize, int nStyle, float fAngle = 0.0f);
    // Kind 0; the context does not change the size, callers pass sizes already scaled by the zoom.
    void SetFont(const CMString& family, int nSize, CMDC* pDC, int nStyle, float fAngle = 0.0f);
    // A logical size converted to device pixels with the context's mapping (kind 1).
    void SetFontForDC(const CMString& family, int nLogicalSize, CMDC* pDC, int nStyle, float fAngle = 0.0f);
    // A size already in device pixels (kind 2); the context is not used.
    void SetDeviceFont(const CMString& family, int nPixelSize, CMDC* pDC, int nStyle, float fAngle = 0.0f);
    // Copies a platform font, its unit included.
    void SetFont(const QFont& font) { m_font = font; }
    // Texts stand upright: the angle is not kept.
    void SetAngle(float) {}

    // The platform font, for CMDC::SelectFont and for code that sets the unit marker directly.
    QFont& GetFont() { return m_font; }
    const QFont& GetFont() const { return m_font; }

    CMString GetFaceName() const { return CMString(m_font.family()); }
    void SetFaceName(const CMString& family) { m_font.setFamily(family); }
    int GetSize() const;
    void SetSize(int nSize);
    int GetStyle() const;
    void SetStyle(int nStyle);
    static int MakeStyle(bool bBold, bool bItalic, bool bUnderline);
    static void SplitStyle(int nStyle, bool* pBold, bool* pItalic, bool* pUnderline);

    // A record that ends early leaves the font unchanged and answers false.
    bool Read(QIODevice* pDevice, int nTextKind);
    bool Write(QIODevice* pDevice) const;

    // Entry of the font family table (table 2).
    static CMString GetTableFaceName(int nId);

    // The Windows families that stored scores and the font table name are drawn with metric-compatible
    // Linux families (Arial -> Liberation Sans, Times New Roman -> Liberation Serif, Courier New ->
    // Liberation Mono, Verdana -> DejaVu Sans). Installed once; every CMFont and CMDC makes sure of it.
    static void InstallTextFontSubstitutes();

private:
    QFont m_font;
};
