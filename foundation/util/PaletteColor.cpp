#include "foundation/util/PaletteColor.h"

#include "foundation/core/Colors.h"

#include <QRandomGenerator>

namespace {

// Part ids 16 to 19 still count as palette indexes, but the palette has only 16 entries: these four fixed
// colours, none of them in the palette, carry it on.
constexpr CMColorRef kPaletteExtension[4] = {{0, 128, 128}, {128, 0, 128}, {255, 170, 200}, {128, 128, 0}};
constexpr int kPaletteIndexCount = 20;
static_assert(gPaletteColorCount + 4 == kPaletteIndexCount, "the extension continues the palette up to 20");

} // namespace

CMColorRef GetPaletteColor(short nIndex)
{
    if (nIndex == -1)
        return gColorBlack;
    if (nIndex >= 0 && nIndex < gPaletteColorCount)
        return gPaletteColors[nIndex];
    if (nIndex >= gPaletteColorCount && nIndex < kPaletteIndexCount)
        return kPaletteExtension[nIndex - gPaletteColorCount];
    QRandomGenerator* pRandom = QRandomGenerator::global();
    const int nRed = pRandom->bounded(50, 256);
    const int nGreen = pRandom->bounded(50, 256);
    const int nBlue = pRandom->bounded(50, 256);
    return CMColorRef(nRed, nGreen, nBlue);
}

CMColorRef GetPaletteColorOfPartID(short nPartID)
{
    if (nPartID >= -1 && nPartID < kPaletteIndexCount)
        return GetPaletteColor(nPartID);
    QRandomGenerator random(static_cast<quint32>(static_cast<unsigned short>(nPartID)) + 1u);
    const int nRed = random.bounded(50, 256);
    const int nGreen = random.bounded(50, 256);
    const int nBlue = random.bounded(50, 256);
    return CMColorRef(nRed, nGreen, nBlue);
}
