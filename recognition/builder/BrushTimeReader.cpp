#include "recognition/builder/BrushTimeReader.h"

#include "recognition/builder/BrushMarkShape.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

struct BrushTimeTemplate
{
    const char* pszKind;
    float fLogAspect;
    uint8_t cells[brushmark::kCells];
};

#include "recognition/builder/BrushTimeTemplates.inc"

} // namespace

namespace BrushTimeReader {

Sign Read(const QImage& picture, const QRect& box)
{
    const QRect part = box.intersected(picture.rect());
    if (part.isEmpty() || picture.format() != QImage::Format_Indexed8)
        return Sign::None;
    brushmark::Shape shape;
    const auto ink = [&](int x, int y) {
        return picture.constScanLine(part.top() + y)[part.left() + x] != 0;
    };
    // The C's own foot spans its box as an underline would: no stroke under it is looked for.
    if (!brushmark::ShapeOf(part.width(), part.height(), ink, &shape, false))
        return Sign::None;
    const int n = static_cast<int>(sizeof kBrushTimeTemplates / sizeof kBrushTimeTemplates[0]);
    const brushmark::Nearest nearest = brushmark::NearestOf(
        n,
        [&](int i) {
            const BrushTimeTemplate& t = kBrushTimeTemplates[i];
            brushmark::Shape other;
            std::copy(std::begin(t.cells), std::end(t.cells), other.cells);
            other.fLogAspect = t.fLogAspect;
            return brushmark::Distance(shape, other);
        },
        [](int i, int j) {
            return std::strcmp(kBrushTimeTemplates[i].pszKind, kBrushTimeTemplates[j].pszKind) == 0;
        });
    if (nearest.nIndex < 0 || !nearest.bClear)
        return Sign::None;
    const bool bCut = std::strcmp(kBrushTimeTemplates[nearest.nIndex].pszKind, "cut") == 0;
    if (nearest.dDistance > (bCut ? kBrushCutLimit : kBrushCommonLimit))
        return Sign::None;
    return bCut ? Sign::Cut : Sign::Common;
}

} // namespace BrushTimeReader
