/*
 * Wraps one QFont and moves it between a family name, a size number and a three-bit style number,
 * which is also the form it is stored in. The SetFont variants end in one routine that picks a
 * style strategy and then applies face, size and style. That order matters, because the strategy
 * decides whether a size is accepted and in which unit GetSize reports it. Read and Write carry
 * the same values as a binary record of size, style and name.
 */
#include "foundation/draw/CMFont.h"

#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"

#include <QIODevice>
#include <QtEndian>

namespace {

constexpr int kDefaultPointSize = 12;

bool HasPixelUnit(int nStrategy)
{
    // The strategy is compared as a whole value, so one combined with further flags does not count
    // as pixel based.
    return nStrategy == QFont::PreferBitmap || nStrategy == QFont::PreferDevice;
}

} // namespace

void CMFont::InstallTextFontSubstitutes()
{
    // The static initialiser runs the insertions once per process, however many fonts are
    // constructed.
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
        return true;
    }();
    (void)installed;
}

CMFont::CMFont()
{
    InstallTextFontSubstitutes();
    m_font.setFamily(QStringLiteral("Verdana"));
    // The platform default size differs between desktops; the font's contract is 12 points.
    m_font.setPointSize(kDefaultPointSize);
}

CMFont::CMFont(const CMString& family, int nPointSize, int nStyle, float)
{
    InstallTextFontSubstitutes();
    m_font.setFamily(family);
    m_font.setPointSize(nPointSize > 0 ? nPointSize : kDefaultPointSize);
    SetStyle(nStyle);
}

CMFont::CMFont(const CMFont& other) : m_font(other.m_font) {}

CMFont& CMFont::operator=(const CMFont& other)
{
    m_font = other.m_font;
    return *this;
}

CMFont::~CMFont() = default;

void CMFont::SetFont(int nKind, const CMString& family, int nSize, int nStyle, float)
{
    // The strategy has to be in place before SetSize, which ignores the size under a strategy it
    // does not know. Any other kind keeps the strategy the font already has.
    if (nKind == 0 || nKind == 1)
        m_font.setStyleStrategy(QFont::PreferBitmap);
    else if (nKind == 2)
        m_font.setStyleStrategy(QFont::PreferDevice);
    SetFaceName(family);
    SetSize(nSize);
    SetStyle(nStyle);
}

void CMFont::SetFont(const CMString& family, int nSize, CMDC*, int nStyle, float fAngle)
{
    SetFont(0, family, nSize, nStyle, fAngle);
}

void CMFont::SetFontForDC(const CMString& family, int nLogicalSize, CMDC* pDC, int nStyle, float fAngle)
{
    // With a DC the logical size is scaled to device pixels; without one the number is taken as
    // pixels already.
    const int nDeviceSize = pDC ? pDC->LPtoDP(nLogicalSize) : nLogicalSize;
    SetFont(1, family, nDeviceSize, nStyle, fAngle);
}

void CMFont::SetDeviceFont(const CMString& family, int nPixelSize, CMDC*, int nStyle, float fAngle)
{
    SetFont(2, family, nPixelSize, nStyle, fAngle);
}

int CMFont::GetSize() const
{
    const int nStrategy = m_font.styleStrategy();
    int nSize = -1;
    if (HasPixelUnit(nStrategy))
        nSize = m_font.pixelSize();
    else if (nStrategy == QFont::PreferOutline)
        nSize = m_font.pointSize();
    // QFont reports a pixel size of -1 while its size is held in points. A new 12-point font given
    // kind 0 and size 0 keeps its points, so the pixel query yields -1 and this returns 12.
    if (nSize <= 0)
        nSize = m_font.pointSize();
    return nSize;
}

void CMFont::SetSize(int nSize)
{
    const int nStrategy = m_font.styleStrategy();
    // Even the point unit (8) is given as a pixel size, as every stored record expects. The platform font
    // rejects a size of 0 or less, so such a size leaves the font as it was.
    if ((HasPixelUnit(nStrategy) || nStrategy == QFont::PreferOutline) && nSize > 0)
        m_font.setPixelSize(nSize);
}

int CMFont::GetStyle() const
{
    // Any weight above Medium counts as bold, so a demi-bold font comes back as plain bold once
    // its style is applied again.
    return MakeStyle(m_font.weight() > QFont::Medium, m_font.italic(), m_font.underline());
}

void CMFont::SetStyle(int nStyle)
{
    bool bBold = false;
    bool bItalic = false;
    bool bUnderline = false;
    // All three attributes are overwritten: style 6 sets italic and underline and also clears
    // bold.
    SplitStyle(nStyle, &bBold, &bItalic, &bUnderline);
    m_font.setBold(bBold);
    m_font.setItalic(bItalic);
    m_font.setUnderline(bUnderline);
}

int CMFont::MakeStyle(bool bBold, bool bItalic, bool bUnderline)
{
    return (bBold ? 1 : 0) | (bItalic ? 2 : 0) | (bUnderline ? 4 : 0);
}

void CMFont::SplitStyle(int nStyle, bool* pBold, bool* pItalic, bool* pUnderline)
{
    if (pBold)
        *pBold = (nStyle & 1) != 0;
    if (pItalic)
        *pItalic = (nStyle & 2) != 0;
    if (pUnderline)
        *pUnderline = (nStyle & 4) != 0;
}

bool CMFont::Read(QIODevice* pDevice, int nTextKind)
{
    if (!pDevice)
        return false;
    // The record starts with a 4-byte little-endian size, then one style byte, then the name. A
    // failed read leaves the font unchanged, but the bytes already consumed are not put back.
    char sizeBytes[4];
    if (pDevice->read(sizeBytes, 4) != 4)
        return false;
    char styleByte = 0;
    if (pDevice->read(&styleByte, 1) != 1)
        return false;
    CMString family;
    if (!family.ReadFontName(pDevice, nTextKind))
        return false;
    if (family.isEmpty())
        family = CMString("Verdana");

    // Only a complete record changes the font.
    SetStyle(static_cast<unsigned char>(styleByte));
    SetSize(qFromLittleEndian<qint32>(sizeBytes));
    SetFaceName(family);
    return true;
}

bool CMFont::Write(QIODevice* pDevice) const
{
    if (!pDevice)
        return false;
    char sizeBytes[4];
    // The byte order is fixed whatever the host, so size 12 is written as 0C 00 00 00. A later
    // failure leaves a partial record on the device.
    qToLittleEndian<qint32>(GetSize(), sizeBytes);
    if (pDevice->write(sizeBytes, 4) != 4)
        return false;
    const char styleByte = static_cast<char>(GetStyle());
    if (pDevice->write(&styleByte, 1) != 1)
        return false;
    return GetFaceName().WriteTo(pDevice);
}

CMString CMFont::GetTableFaceName(int nId)
{
    // The name is returned as looked up, with no fallback family for an empty result.
    return LoadTableString(2, nId);
}
