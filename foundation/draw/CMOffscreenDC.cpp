/*
 * Keeps a pixel buffer and copies it onto a painter. Create has to give the buffer a size before
 * there is anything to copy. Both copy methods turn a code into a composition mode and leave it
 * set, so a caller that goes on painting saves and restores its own mode.
 */
#include "foundation/draw/CMOffscreenDC.h"

#include <QPainter>

CMOffscreenDC::~CMOffscreenDC() = default;

CMOffscreenDC* CMOffscreenDC::Create(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return nullptr;
    if (width() != nWidth || height() != nHeight) {
        QImage::operator=(QImage(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied));
        // A new QImage holds uninitialised memory, so it is cleared before anyone draws into it.
        fill(0);
    }
    m_bValid = true;
    return this;
}

void CMOffscreenDC::FillColor()
{
    if (!isNull())
        fill(0);
}

void CMOffscreenDC::BitBlt(QPainter* pPainter, CMPoint ptSource, const CMRect& rectTarget, int nCode)
{
    // Returning before the switch leaves the painter's composition mode as it was.
    if (!pPainter || rectTarget.IsRectEmpty())
        return;
    switch (nCode) {
    case 1:
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case 2:
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceIn);
        break;
    default:
        pPainter->setCompositionMode(QPainter::CompositionMode_Source);
        break;
    }
    pPainter->drawImage(rectTarget, *this,
                        QRect(ptSource.x(), ptSource.y(), rectTarget.Width(), rectTarget.Height()));
}

void CMOffscreenDC::StretchBlt(QPainter* pPainter, const CMRect& rectTarget, int nCode)
{
    if (!pPainter || rectTarget.IsRectEmpty())
        return;
    switch (nCode) {
    case 1:
        pPainter->setCompositionMode(QPainter::CompositionMode_DestinationOver);
        break;
    case 2:
        pPainter->setCompositionMode(QPainter::CompositionMode_DestinationIn);
        break;
    default:
        pPainter->setCompositionMode(QPainter::CompositionMode_Destination);
        break;
    }
    pPainter->drawImage(rectTarget, *this);
}
