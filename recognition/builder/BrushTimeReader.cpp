#include "recognition/builder/BrushTimeReader.h"

#include "recognition/builder/BrushMarkShape.h"
#include "recognition/builder/BrushTimeShape.h"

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
    brushmark::Shape shape, cut;
    const auto ink = [&](int x, int y) {
        return picture.constScanLine(part.top() + y)[part.left() + x] != 0;
    };
    // The C's own foot spans its box as an underline would: no stroke under it is looked for.
    if (!brushmark::ShapeOf(part.width(), part.height(), ink, &shape, false))
        return Sign::None;
    const bool bCutShape = brushtime::CutShapeOf(part.width(), part.height(), ink, &cut);
    const int n = static_cast<int>(sizeof kBrushTimeTemplates / sizeof kBrushTimeTemplates[0]);
    const brushtime::Reading reading = brushtime::Nearest(
        shape, bCutShape ? &cut : nullptr, n,
        [](int i) { return std::strcmp(kBrushTimeTemplates[i].pszKind, "cut") == 0 ? 1 : 0; },
        [](int i) {
            const BrushTimeTemplate& t = kBrushTimeTemplates[i];
            brushmark::Shape other;
            std::copy(std::begin(t.cells), std::end(t.cells), other.cells);
            other.fLogAspect = t.fLogAspect;
            return other;
        });
    if (reading.nKind < 0 || !reading.bClear)
        return Sign::None;
    const bool bCut = reading.nKind == 1;
    if (reading.dDistance > (bCut ? kBrushCutLimit : kBrushCommonLimit))
        return Sign::None;
    return bCut ? Sign::Cut : Sign::Common;
}

} // namespace BrushTimeReader
