/*
 * Holds the look of one character together with its measured size. MeasureChar fills the width and
 * heights from a drawing context, and GetCharSpacing derives the extra advance from font size and
 * spacing without needing a measurement.
 */
#include "score/texts/CTextStyle.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"

namespace {

// Points to logical units (288 per inch), truncating toward zero.
int PointsToLogicalUnits(int points)
{
    return points * 288 / 72;
}

} // namespace

CTextStyle::CTextStyle() : m_fontName(CMFont::GetTableFaceName(0))
{
    // Entry 0 of the font table, also before the string tables are loaded (tools, the recognition worker).
    if (m_fontName.isEmpty())
        m_fontName = CMString(QStringLiteral("Arial"));
}

void CTextStyle::MeasureChar(CMDC* dc, QChar character)
{
    m_nByteCount = 2;
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int leading = 0;
    // Without an active context all metrics stay zero, though a tab still gets its fixed width
    // below.
    if (dc && dc->isActive()) {
        QFont font{QString(m_fontName)};
        font.setPointSize(qMax(1, m_nFontSize));
        const QFont previous = dc->font();
        // The context's font was copied beforehand and is put back after measuring, so the
        // caller's drawing is unaffected.
        dc->SelectFont(&font);
        const CMFontSize extent = dc->GetPrintableTextExtent(CMString(QString(character)));
        dc->SelectFont(&previous);
        width = extent.GetWidth();
        ascent = extent.GetAscent();
        descent = extent.GetDescent();
        leading = extent.GetLeading();
    }
    m_nAscent = static_cast<short>(ascent);
    m_nDescent = static_cast<short>(descent);
    m_nLeading = static_cast<short>(leading);
    m_nWidth = static_cast<short>(width);
    const ushort code = character.unicode();
    // Only the width is cleared for these codes; ascent, descent and leading keep their measured
    // values.
    if (code == 0xFFFF || code == 0x1A || code == 0x0A)
        m_nWidth = 0;
    else if (code == 0x09)
        m_nWidth = 128;
}

int CTextStyle::GetCharSpacing() const
{
    const int n = m_nHSpace > 0 ? m_nHSpace : 1;
    // Size 12 with spacing 2 gives 8 + 96 * 2 / 90 = 10; with spacing 0, n is 1 and 1 unit
    // remains.
    return PointsToLogicalUnits(m_nHSpace) + PointsToLogicalUnits(m_nFontSize * n) * 2 / 90;
}

bool CTextStyle::operator==(const CTextStyle& other) const
{
    // Measured metrics count too, so the same font settings measured on letters of different
    // widths compare unequal.
    return m_nFontNumber == other.m_nFontNumber && m_fontName == other.m_fontName &&
           m_nFontSize == other.m_nFontSize && m_nFontStyle == other.m_nFontStyle &&
           m_nHSpace == other.m_nHSpace && m_color == other.m_color && m_nByteCount == other.m_nByteCount &&
           m_nWidth == other.m_nWidth && m_nAscent == other.m_nAscent && m_nDescent == other.m_nDescent &&
           m_nLeading == other.m_nLeading && m_nParagIndex == other.m_nParagIndex;
}
