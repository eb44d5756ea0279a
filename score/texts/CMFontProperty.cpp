/*
 * Compares font records and moves them to and from a stream as a bare sequence of fields. Nothing
 * in the stream names a field, so Write and Read must keep the same order and widths, and a change
 * to one needs the same change in the other.
 */
#include "score/texts/CMFontProperty.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>

bool CMFontProperty::operator==(const CMFontProperty& other) const
{
    // The family is compared as it is held: an empty one differs from "Verdana" here, although
    // Write stores both alike.
    return m_nFontStyle == other.m_nFontStyle && m_nFontSize == other.m_nFontSize &&
           m_nHSpace == other.m_nHSpace && m_bVSpaceMode == other.m_bVSpaceMode &&
           m_nVSpaceValue == other.m_nVSpaceValue && m_nLineAdjust == other.m_nLineAdjust &&
           m_nZoomRate == other.m_nZoomRate && m_color == other.m_color &&
           m_strFontName == other.m_strFontName;
}

bool CMFontProperty::Write(QIODevice* device) const
{
    if (!device)
        return false;
    // A stored empty family reads as the default one: a property without a family is written with that, so
    // that it writes the same bytes again once read.
    const CMString family = m_strFontName.isEmpty() ? CMString(QStringLiteral("Verdana")) : m_strFontName;
    // The chain stops at the first failed write, so the fields before it are already on the
    // device.
    return ScStreamWriteValue<qint32>(device, m_nFontStyle) &&
           ScStreamWriteValue<qint32>(device, m_nFontSize) && ScStreamWriteValue<qint32>(device, m_nHSpace) &&
           ScStreamWriteValue<quint8>(device, m_bVSpaceMode ? 1 : 0) &&
           ScStreamWriteValue<qint32>(device, m_nVSpaceValue) &&
           ScStreamWriteValue<qint32>(device, m_nLineAdjust) &&
           ScStreamWriteValue<qint32>(device, m_nZoomRate) && m_color.Write(device) &&
           family.Write(device);
}

bool CMFontProperty::Read(QIODevice* device, int kind)
{
    if (!device)
        return false;
    quint8 mode = 0;
    if (!ScStreamReadValue<qint32>(device, &m_nFontStyle) ||
        !ScStreamReadValue<qint32>(device, &m_nFontSize) || !ScStreamReadValue<qint32>(device, &m_nHSpace) ||
        !ScStreamReadValue<quint8>(device, &mode))
        return false;
    // Bit 0 alone decides: a stored 3 reads as automatic, a 2 as fixed.
    m_bVSpaceMode = (mode & 1) != 0;
    if (!ScStreamReadValue<qint32>(device, &m_nVSpaceValue) ||
        !ScStreamReadValue<qint32>(device, &m_nLineAdjust) ||
        !ScStreamReadValue<qint32>(device, &m_nZoomRate) || !m_color.Read(device))
        return false;
    return m_strFontName.ReadFontName(device, kind);
}
