#include "recognition/builder/BrushMarkReader.h"

#include "recognition/builder/BrushTemplate.h"

#include <cstring>

namespace {

using BrushMarkTemplate = brushmark::Template;

#include "recognition/builder/BrushMarkTemplates.inc"

} // namespace

namespace BrushMarkReader {

QString Read(const QImage& picture, const QRect& box, bool bFirm, const QString& start)
{
    const QRect part = brushmark::InkPart(picture, box);
    if (part.isEmpty())
        return QString();
    brushmark::Shape shape;
    const auto ink = brushmark::InkIn(picture, part);
    // Without a stroke under it, joined ink is as near printed words as a mark (the templates' tool says
    // why); it is left to the text reader.
    if (!brushmark::ShapeOf(part.width(), part.height(), ink, &shape) || !shape.bUnderlined)
        return QString();
    const int n = static_cast<int>(sizeof kBrushMarkTemplates / sizeof kBrushMarkTemplates[0]);
    // A mark that does not begin so lies as far as an unlike shape: neither nearest nor in the way.
    const QByteArray begin = start.toLatin1();
    const brushmark::Nearest nearest = brushmark::NearestOf(
        n,
        [&](int i) {
            if (std::strncmp(kBrushMarkTemplates[i].pszName, begin.constData(), begin.size()) != 0)
                return 1e9;
            brushmark::Shape other = brushmark::TemplateShape(kBrushMarkTemplates[i]);
            other.bUnderlined = true;
            return brushmark::Distance(shape, other);
        },
        [](int i, int j) {
            return std::strcmp(kBrushMarkTemplates[i].pszName, kBrushMarkTemplates[j].pszName) == 0;
        });
    const double dLimit = bFirm ? kBrushMarkFirmLimit : kBrushMarkLimit;
    const char* pszBest = nearest.nIndex >= 0 && nearest.bClear && nearest.dDistance <= dLimit
                              ? kBrushMarkTemplates[nearest.nIndex].pszName
                              : nullptr;
    return pszBest ? QString::fromLatin1(pszBest) : QString();
}

} // namespace BrushMarkReader
