#include "SamplePageRenderer.h"

#include "SampleRandom.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gray values at or below this count as ink: what a binarisation at the middle gray keeps.
constexpr int kInkCoverage = 128;

struct PageBuffer
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> gray;
};

// Rasterises one element into the page (darkest value wins) and returns its ink box; an empty rectangle when
// it leaves no pixel of half black. Unpainted, only the box is measured and the page stays as it is.
// A clip (device pixels) keeps the ink outside it out of the box.
QRectF DrawElement(PageBuffer& buffer, const QPainterPath& devicePath, double dStrokePixels,
                   bool bPaint = true, const QPainterPath* pClip = nullptr)
{
    QRectF bounds =
        devicePath.boundingRect().adjusted(-std::fabs(dStrokePixels) - 2, -std::fabs(dStrokePixels) - 2,
                                           std::fabs(dStrokePixels) + 2, std::fabs(dStrokePixels) + 2);
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.left())));
    int y0 = std::max(0, static_cast<int>(std::floor(bounds.top())));
    int x1 = std::min(buffer.nWidth, static_cast<int>(std::ceil(bounds.right())));
    int y1 = std::min(buffer.nHeight, static_cast<int>(std::ceil(bounds.bottom())));
    if (x1 <= x0 || y1 <= y0)
        return QRectF();
    QImage canvas(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-x0, -y0);
        if (pClip)
            painter.setClipPath(*pClip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(devicePath);
        if (dStrokePixels != 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(2.0 * std::fabs(dStrokePixels));
            stroker.setJoinStyle(Qt::RoundJoin);
            stroker.setCapStyle(Qt::RoundCap);
            // Ink wears at the edge of the blot it makes: outlines of one stroke lying inside another (a
            // sharp's uprights across its bars) are merged away first, or shrinking would cut pale seams
            // through the sign along them. Growing around them only inks ink.
            QPainterPath band =
                stroker.createStroke(dStrokePixels < 0 ? devicePath.simplified() : devicePath);
            // Growing paints the band around every outline; shrinking clears it.
            if (dStrokePixels < 0)
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.drawPath(band);
        }
    }
    int nLeft = INT32_MAX, nTop = INT32_MAX, nRight = -1, nBottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const QRgb* pRow = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        uint8_t* pPage = buffer.gray.data() + static_cast<size_t>(y + y0) * buffer.nWidth + x0;
        for (int x = 0; x < canvas.width(); ++x) {
            int nAlpha = qAlpha(pRow[x]);
            if (nAlpha == 0)
                continue;
            uint8_t nGray = static_cast<uint8_t>(255 - nAlpha);
            if (bPaint && nGray < pPage[x])
                pPage[x] = nGray;
            if (nAlpha >= kInkCoverage) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
        }
    }
    if (nRight < 0)
        return QRectF();
    return QRectF(QPointF(x0 + nLeft, y0 + nTop), QPointF(x0 + nRight + 1, y0 + nBottom + 1));
}

// A bar line's printed strokes, left to right, each boxed on its own as the corpus truth boxes them: a
// double, final or repeat sign is two strokes (a repeat's dots get boxes too, which a reader of the truth
// tells from strokes by their height). Outlines of the glyph that overlap are one stroke. They are told apart
// on the upright page (pagePath; devicePath is the same outline as printed): on a turned page the boxes of
// neighbouring strokes overlap, and pieces of one stroke drawn end to end (a line run on through the staves
// of a system) may leave a row between them at a low resolution that neither darkens to half alone.
QVector<QRectF> StrokeBoxes(PageBuffer& buffer, const QPainterPath& pagePath, const QPainterPath& devicePath,
                            double dStrokePixels, const QPainterPath* pClip = nullptr)
{
    struct Stroke
    {
        QRectF outline; // on the upright page
        QRectF box;     // its ink as printed
    };
    const QList<QPolygonF> outlines = pagePath.toSubpathPolygons();
    const QList<QPolygonF> printed = devicePath.toSubpathPolygons();
    QVector<Stroke> strokes;
    for (int n = 0; n < outlines.size() && n < printed.size(); ++n) {
        QPainterPath outline;
        outline.addPolygon(printed[n]);
        outline.closeSubpath();
        Stroke stroke{outlines[n].boundingRect(), DrawElement(buffer, outline, dStrokePixels, false, pClip)};
        if (stroke.box.isEmpty())
            continue;
        for (int i = 0; i < strokes.size(); ++i) {
            if (strokes[i].outline.intersects(stroke.outline)) {
                const Stroke other = strokes.takeAt(i);
                stroke.outline |= other.outline;
                stroke.box |= other.box;
                i = -1; // the grown stroke may now meet one it did not before
            }
        }
        strokes << stroke;
    }
    QVector<QRectF> boxes;
    for (const Stroke& stroke : strokes)
        boxes << stroke.box;
    std::sort(boxes.begin(), boxes.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    return boxes;
}

// Scores' truth boxes a bar line staff by staff: one drawn on through the staves of a system is a box on
// each staff it crosses, from that staff's top line down to the next staff's top line, the last down to its
// own end, so that the line read on each staff has its own box. Returns the bands of the page (page pixels)
// that cut the element so, top first; none when it stays on one staff.
QVector<QRectF> StaffBands(const ComposedPage& page, const QRectF& bounds)
{
    QVector<const ComposedStaff*> crossed;
    for (const ComposedStaff& staff : page.staves) {
        if (staff.lines.isEmpty())
            continue;
        const QLineF& top = staff.lines.first();
        const QLineF& bottom = staff.lines.last();
        if (bounds.top() < bottom.y1() && bounds.bottom() > top.y1() &&
            bounds.left() < std::max(top.x1(), top.x2()) && bounds.right() > std::min(top.x1(), top.x2()))
            crossed << &staff;
    }
    std::sort(crossed.begin(), crossed.end(), [](const ComposedStaff* a, const ComposedStaff* b) {
        return a->lines.first().y1() < b->lines.first().y1();
    });
    QVector<QRectF> bands;
    if (crossed.size() < 2)
        return bands;
    // Far enough beyond the page that a turn brings no ink of the element past a band's open side.
    const double dFar = 2.0 * std::max(page.nWidth, page.nHeight);
    for (int i = 0; i < crossed.size(); ++i) {
        const double dTop =
            i == 0 ? -dFar : crossed[i]->lines.first().y1() - crossed[i]->dLineWidth / 2.0;
        const double dBottom = i + 1 == crossed.size() ? dFar : crossed[i + 1]->lines.first().y1();
        bands << QRectF(QPointF(-dFar, dTop), QPointF(dFar, dBottom));
    }
    return bands;
}

void Blur(PageBuffer& buffer)
{
    // Binomial 1-2-1 in each direction, edges repeated.
    std::vector<uint16_t> rows(buffer.gray.size());
    int w = buffer.nWidth, h = buffer.nHeight;
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = buffer.gray.data() + static_cast<size_t>(y) * w;
        uint16_t* q = rows.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            q[x] = static_cast<uint16_t>(p[std::max(0, x - 1)] + 2 * p[x] + p[std::min(w - 1, x + 1)]);
    }
    for (int y = 0; y < h; ++y) {
        const uint16_t* above = rows.data() + static_cast<size_t>(std::max(0, y - 1)) * w;
        const uint16_t* row = rows.data() + static_cast<size_t>(y) * w;
        const uint16_t* below = rows.data() + static_cast<size_t>(std::min(h - 1, y + 1)) * w;
        uint8_t* out = buffer.gray.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<uint8_t>((above[x] + 2 * row[x] + below[x] + 8) / 16);
    }
}

void SaltAndPepper(PageBuffer& buffer, double dShare, uint64_t nSeed)
{
    SampleRandom random(nSeed);
    size_t nCount = static_cast<size_t>(dShare * static_cast<double>(buffer.gray.size()));
    for (size_t i = 0; i < nCount; ++i) {
        uint64_t n = random.Next();
        buffer.gray[(n >> 1) % buffer.gray.size()] = (n & 1) ? 255 : 0;
    }
}

// Paper and ink alike take the light that falls on them: a linear fall-off across the page plus a little
// towards the corners, as under a lamp to one side of a scanner's lid.
void UnevenLight(PageBuffer& buffer, double dStrength, double dAngle)
{
    const double c = std::cos(dAngle * M_PI / 180.0), s = std::sin(dAngle * M_PI / 180.0);
    const double cx = buffer.nWidth / 2.0, cy = buffer.nHeight / 2.0;
    const double dHalf = std::hypot(cx, cy);
    for (int y = 0; y < buffer.nHeight; ++y) {
        uint8_t* p = buffer.gray.data() + static_cast<size_t>(y) * buffer.nWidth;
        for (int x = 0; x < buffer.nWidth; ++x) {
            const double dx = (x - cx) / dHalf, dy = (y - cy) / dHalf;
            const double t = (1.0 + dx * c + dy * s) / 2.0; // 0 on the lit side, 1 on the dark one
            const double dShade = dStrength * (0.75 * t + 0.25 * (dx * dx + dy * dy));
            p[x] = static_cast<uint8_t>(std::lround(p[x] * std::clamp(1.0 - dShade, 0.0, 1.0)));
        }
    }
}

} // namespace

RenderedPage SamplePageRenderer::Render(const ComposedPage& page, const SampleVariant& variant)
{
    RenderedPage rendered;
    int nDpi = variant.nDpi > 0 ? variant.nDpi : page.nDpi;
    double k = static_cast<double>(nDpi) / page.nDpi;
    PageBuffer buffer;
    buffer.nWidth = static_cast<int>(std::lround(page.nWidth * k));
    buffer.nHeight = static_cast<int>(std::lround(page.nHeight * k));
    buffer.gray.assign(static_cast<size_t>(buffer.nWidth) * buffer.nHeight, 255);

    // Scale to the printed resolution and turn about the page's centre.
    QTransform transform;
    transform.translate(buffer.nWidth / 2.0, buffer.nHeight / 2.0);
    transform.rotate(-variant.dAngle);
    transform.scale(k, k);
    transform.translate(-page.nWidth / 2.0, -page.nHeight / 2.0);

    SampleTruth& truth = rendered.truth;
    truth.nDpi = nDpi;
    truth.nWidth = buffer.nWidth;
    truth.nHeight = buffer.nHeight;
    truth.nSystems = page.nSystems;
    for (const ComposedStaff& staff : page.staves) {
        SampleStaffTruth staffTruth;
        staffTruth.nSystem = staff.nSystem;
        staffTruth.dSpace = staff.dSpace * k;
        for (const QLineF& line : staff.lines)
            staffTruth.lines << transform.map(line);
        truth.staves << staffTruth;
    }

    double dStyleStroke = page.style.dStrokeSpaces * page.dSpace * k;
    QHash<int, int> markSymbols; // mark -> its symbol in the truth, once a glyph of it left ink
    for (const SampleElement& element : page.elements) {
        QPainterPath devicePath = transform.map(element.path);
        devicePath.setFillRule(Qt::WindingFill);
        double dStroke = element.bGrowable
                             ? dStyleStroke + element.dOwnStrokeSpaces * page.dSpace * k + variant.dStrokePixels
                             : 0;
        // Thinner print, but no stroke thinned away.
        if (dStroke < 0)
            dStroke = std::max(dStroke, -std::max(0.0, element.dThinnest * k - 1.5) / 2.0);
        QRectF box = DrawElement(buffer, devicePath, dStroke);
        if (element.label.isEmpty())
            continue;
        if (box.isEmpty()) {
            ++rendered.nDropped;
            continue;
        }
        if (element.nMark >= 0 && element.nMark < page.marks.size()) {
            auto found = markSymbols.constFind(element.nMark);
            if (found == markSymbols.constEnd()) {
                const SampleMark& mark = page.marks[element.nMark];
                found = markSymbols.insert(element.nMark, truth.symbols.size());
                truth.symbols << SampleSymbolTruth{element.cls, mark.label, box, mark.shape, element.bHand, {}};
            }
            SampleSymbolTruth& symbol = truth.symbols[found.value()];
            symbol.box = symbol.box.united(box);
            symbol.parts << SampleSymbolPart{element.label, box, element.shape};
            continue;
        }
        truth.symbols << SampleSymbolTruth{element.cls, element.label, box, element.shape, element.bHand, {}};
        if (element.cls == QLatin1String("BarLine")) {
            // Only the bar-line boxes are cut; the symbol, what the models learn from, stays whole.
            const QVector<QRectF> bands = StaffBands(page, element.path.boundingRect());
            if (bands.isEmpty())
                truth.barlines << StrokeBoxes(buffer, element.path, devicePath, dStroke);
            for (const QRectF& band : bands) {
                QPainterPath clip;
                clip.addRect(band);
                clip = transform.map(clip);
                truth.barlines << StrokeBoxes(buffer, element.path, devicePath, dStroke, &clip);
            }
        }
    }

    if (variant.bBlur)
        Blur(buffer);
    if (variant.dNoise > 0)
        SaltAndPepper(buffer, variant.dNoise, variant.nNoiseSeed);
    if (variant.dLight > 0)
        UnevenLight(buffer, variant.dLight, variant.dLightAngle);

    rendered.image = QImage(buffer.nWidth, buffer.nHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < buffer.nHeight; ++y)
        std::copy_n(buffer.gray.data() + static_cast<size_t>(y) * buffer.nWidth, buffer.nWidth,
                    rendered.image.scanLine(y));
    int nDotsPerMeter = static_cast<int>(std::lround(nDpi / 0.0254));
    rendered.image.setDotsPerMeterX(nDotsPerMeter);
    rendered.image.setDotsPerMeterY(nDotsPerMeter);
    return rendered;
}
