/*
 * Copies the platform's font metrics into the stored extent, in pixels.
 */
#include "foundation/draw/CMFontSize.h"

#include <QFontMetrics>

void CMFontSize::SetMetrics(const QFontMetrics& metrics)
{
    m_nAscent = metrics.ascent();
    m_nDescent = metrics.descent();
    m_nLeading = metrics.leading();
}
