#include "recognition/builder/BrushMarkReader.h"

#include "recognition/builder/BrushMarkShape.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

struct BrushMarkTemplate
{
    const char* pszWord;
    float fLogAspect;
    uint8_t cells[brushmark::kCells];
};

#include "recognition/builder/BrushMarkTemplates.inc"

} // namespace

namespace BrushMarkReader {

QString Read(const QImage& picture, const QRect& box, bool bFirm)
{
    const QRect part = box.intersected(picture.rect());
    if (part.isEmpty() || picture.format() != QImage::Format_Indexed8)
        return QString();
    brushmark::Shape shape;
    const auto ink = [&](int x, int y) {
        return picture.constScanLine(part.top() + y)[part.left() + x] != 0;
    };
    // Without a stroke under it, joined ink is as near printed words as a mark (the templates' tool says
    // why); it is left to the text reader.
    if (!brushmark::ShapeOf(part.width(), part.height(), ink, &shape) || !shape.bUnderlined)
        return QString();
    const int n = static_cast<int>(sizeof kBrushMarkTemplates / sizeof kBrushMarkTemplates[0]);
    const brushmark::Nearest nearest = brushmark::NearestOf(
        n,
        [&](int i) {
            const BrushMarkTemplate& t = kBrushMarkTemplates[i];
            brushmark::Shape other;
            std::copy(std::begin(t.cells), std::end(t.cells), other.cells);
            other.fLogAspect = t.fLogAspect;
            other.bUnderlined = true;
            return brushmark::Distance(shape, other);
        },
        [](int i, int j) {
            return std::strcmp(kBrushMarkTemplates[i].pszWord, kBrushMarkTemplates[j].pszWord) == 0;
        });
    const double dLimit = bFirm ? kBrushMarkFirmLimit : kBrushMarkLimit;
    const char* pszBest = nearest.nIndex >= 0 && nearest.bClear && nearest.dDistance <= dLimit
                              ? kBrushMarkTemplates[nearest.nIndex].pszWord
                              : nullptr;
    return pszBest ? QString::fromLatin1(pszBest) : QString();
}

} // namespace BrushMarkReader
