/*
 * Measures the ink in a box twice, whole and within the rows of its C, and names the nearest
 * template's sign only if it stands clear of the other sign and within its own limit.
 */
#include "recognition/builder/BrushTimeReader.h"

#include "recognition/builder/BrushTemplate.h"
#include "recognition/builder/BrushTimeShape.h"

#include <cstring>

namespace {

using BrushTimeTemplate = brushmark::Template;

#include "recognition/builder/BrushTimeTemplates.inc"

} // namespace

namespace BrushTimeReader {

Sign Read(const QImage& picture, const QRect& box)
{
    const QRect part = brushmark::InkPart(picture, box);
    if (part.isEmpty())
        return Sign::None;
    brushmark::Shape shape, cut;
    const auto ink = brushmark::InkIn(picture, part);
    // The C's own foot spans its box as an underline would: no stroke under it is looked for.
    if (!brushmark::ShapeOf(part.width(), part.height(), ink, &shape, false))
        return Sign::None;
    // A failure here does not end the reading: the null passed below makes Nearest skip the cut
    // templates, and the ink can still be common time.
    const bool bCutShape = brushtime::CutShapeOf(part.width(), part.height(), ink, &cut);
    const int n = static_cast<int>(sizeof kBrushTimeTemplates / sizeof kBrushTimeTemplates[0]);
    const brushtime::Reading reading = brushtime::Nearest(
        shape, bCutShape ? &cut : nullptr, n,
        [](int i) { return std::strcmp(kBrushTimeTemplates[i].pszName, "cut") == 0 ? 1 : 0; },
        [](int i) { return brushmark::TemplateShape(kBrushTimeTemplates[i]); });
    // With common at 0.040 and cut at 0.045, 0.040 exceeds 0.8 x 0.045 = 0.036, so neither is
    // returned.
    if (reading.nKind < 0 || !reading.bClear)
        return Sign::None;
    const bool bCut = reading.nKind == 1;
    if (reading.dDistance > (bCut ? kBrushCutLimit : kBrushCommonLimit))
        return Sign::None;
    return bCut ? Sign::Cut : Sign::Common;
}

} // namespace BrushTimeReader
