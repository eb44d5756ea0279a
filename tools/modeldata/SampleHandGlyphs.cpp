#include "SampleHandGlyphs.h"

#include "SampleRandom.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Music-font code points drawn here (see resources/fonts/glyph-map.tsv).
constexpr uint16_t kSharp = 0xF0A9;
constexpr uint16_t kFlat = 0xF0AA;
constexpr uint16_t kNatural = 0xF0AB;
constexpr uint16_t kRestHalf = 0xF0B4;
constexpr uint16_t kRestWhole = 0xF0B5;
constexpr uint16_t kRestQuarter = 0xF0B6;
constexpr uint16_t kRestEighth = 0xF0B7;

// A point the brush passes through and the width it leaves there.
struct BrushPoint
{
    double x;
    double y;
    double w;
};
using Stroke = std::vector<BrushPoint>;

// Moves every point by up to dJitter and scales every width by up to dWidthJitter either way: no two hands
// (and no two strokes of one hand) are alike.
Stroke Wobbled(const Stroke& stroke, SampleRandom& random, double dJitter, double dWidthJitter)
{
    Stroke out;
    out.reserve(stroke.size());
    for (const BrushPoint& p : stroke)
        out.push_back({p.x + random.Uniform(-dJitter, dJitter), p.y + random.Uniform(-dJitter, dJitter),
                       p.w * (1.0 + random.Uniform(-dWidthJitter, dWidthJitter))});
    return out;
}

// Catmull-Rom through the points (ends repeated), nSteps samples per span; widths interpolated linearly.
Stroke Sampled(const Stroke& stroke, int nSteps)
{
    if (stroke.size() < 2)
        return stroke;
    Stroke out;
    const int n = static_cast<int>(stroke.size());
    for (int i = 0; i + 1 < n; ++i) {
        const BrushPoint& p0 = stroke[static_cast<size_t>(std::max(0, i - 1))];
        const BrushPoint& p1 = stroke[static_cast<size_t>(i)];
        const BrushPoint& p2 = stroke[static_cast<size_t>(i + 1)];
        const BrushPoint& p3 = stroke[static_cast<size_t>(std::min(n - 1, i + 2))];
        for (int s = 0; s < nSteps; ++s) {
            const double t = static_cast<double>(s) / nSteps, t2 = t * t, t3 = t2 * t;
            auto at = [&](double a0, double a1, double a2, double a3) {
                return 0.5 * (2 * a1 + (-a0 + a2) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 +
                              (-a0 + 3 * a1 - 3 * a2 + a3) * t3);
            };
            out.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y), p1.w + (p2.w - p1.w) * t});
        }
    }
    out.push_back(stroke.back());
    return out;
}

// Signed area (positive clockwise on a y-down page).
double Area(const QPolygonF& polygon)
{
    double dArea = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        dArea += a.x() * b.y() - b.x() * a.y();
    }
    return dArea / 2;
}

void AddPolygon(QPainterPath& path, QPolygonF polygon)
{
    // One winding sense for every part, so that overlaps add up under the winding rule and never cancel.
    if (Area(polygon) < 0)
        std::reverse(polygon.begin(), polygon.end());
    polygon << polygon.first();
    path.addPolygon(polygon);
    path.closeSubpath();
}

void AddDisc(QPainterPath& path, double x, double y, double r)
{
    QPolygonF disc;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 2 * M_PI / 16;
        disc << QPointF(x + r * std::cos(a), y + r * std::sin(a));
    }
    AddPolygon(path, disc);
}

// The ink of a round brush along the stroke: a disc at every sample and the band between neighbours.
void AddStroke(QPainterPath& path, const Stroke& stroke, SampleRandom& random, double dJitter,
               double dWidthJitter)
{
    const Stroke samples = Sampled(Wobbled(stroke, random, dJitter, dWidthJitter), 6);
    for (size_t i = 0; i < samples.size(); ++i) {
        const BrushPoint& a = samples[i];
        AddDisc(path, a.x, a.y, a.w / 2);
        if (i + 1 == samples.size())
            break;
        const BrushPoint& b = samples[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
        if (d <= 0)
            continue;
        const double nx = -dy / d, ny = dx / d;
        AddPolygon(path, QPolygonF({QPointF(a.x + nx * a.w / 2, a.y + ny * a.w / 2),
                                    QPointF(b.x + nx * b.w / 2, b.y + ny * b.w / 2),
                                    QPointF(b.x - nx * b.w / 2, b.y - ny * b.w / 2),
                                    QPointF(a.x - nx * a.w / 2, a.y - ny * a.w / 2)}));
    }
}

// dWeight scales every width: hands differ in how broad a brush they hold.
QPainterPath Drawn(std::vector<Stroke> strokes, SampleRandom& random, double dJitter, double dWidthJitter,
                   double dWeight)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (Stroke& stroke : strokes) {
        for (BrushPoint& p : stroke)
            p.w *= dWeight;
        AddStroke(path, stroke, random, dJitter, dWidthJitter);
    }
    QPainterPath merged = path.simplified();
    merged.setFillRule(Qt::WindingFill);
    return merged;
}

// The strokes of each glyph, in staff spaces, y down, about the glyph's middle. Accidentals and rests are
// drawn heavier than engraved ones: a brush leaves strokes of a fifth to two fifths of a space.
std::vector<Stroke> GlyphStrokes(uint16_t nCode, SampleRandom& random)
{
    switch (nCode) {
    case kSharp:
        return {{{-0.22, -1.15, 0.17}, {-0.23, 0.1, 0.16}, {-0.25, 1.35, 0.15}},
                {{0.25, -1.4, 0.15}, {0.24, -0.1, 0.16}, {0.22, 1.1, 0.17}},
                {{-0.6, -0.22, 0.28}, {0.0, -0.38, 0.42}, {0.6, -0.55, 0.3}},
                {{-0.6, 0.58, 0.28}, {0.0, 0.42, 0.42}, {0.6, 0.25, 0.3}}};
    case kFlat:
        return {{{-0.32, -1.95, 0.15}, {-0.3, -0.7, 0.18}, {-0.28, 0.55, 0.22}},
                {{-0.3, -0.05, 0.12}, {0.02, -0.42, 0.22}, {0.4, -0.32, 0.32}, {0.3, 0.08, 0.34},
                 {-0.26, 0.55, 0.18}}};
    case kNatural:
        return {{{-0.28, -1.35, 0.15}, {-0.28, -0.4, 0.16}, {-0.27, 0.6, 0.16}},
                {{0.28, -0.6, 0.16}, {0.28, 0.4, 0.16}, {0.27, 1.35, 0.15}},
                {{-0.3, -0.22, 0.3}, {0.3, -0.5, 0.36}},
                {{-0.3, 0.6, 0.36}, {0.3, 0.3, 0.3}}};
    case kRestQuarter:
        if (random.Chance(0.5)) {
            // A zig-zag of swelling strokes ending in a hook that curls back.
            return {{{-0.3, -1.45, 0.14}, {0.0, -1.0, 0.3}, {0.3, -0.5, 0.42}, {-0.2, 0.05, 0.3},
                     {0.28, 0.65, 0.4}, {-0.12, 0.85, 0.28}, {-0.2, 1.2, 0.2}, {0.0, 1.45, 0.12}}};
        }
        // One slanted brush stroke, a flick at its top and a curl at its foot.
        return {{{-0.45, -1.2, 0.12}, {-0.2, -1.35, 0.2}, {0.05, -0.6, 0.4}, {0.3, 0.3, 0.46}, {0.1, 0.75, 0.3},
                 {-0.3, 0.85, 0.2}, {-0.35, 1.25, 0.14}}};
    case kRestEighth:
        return {{{-0.38, -0.5, 0.56}, {-0.34, -0.46, 0.5}},
                {{-0.3, -0.28, 0.16}, {0.05, -0.28, 0.18}, {0.42, -0.62, 0.22}},
                {{0.42, -0.62, 0.2}, {0.15, 0.2, 0.18}, {-0.12, 1.0, 0.14}}};
    case kRestHalf:
    case kRestWhole:
        // A short, heavy dab of the brush.
        return {{{-0.55, 0.02, 0.46}, {0.0, -0.03, 0.52}, {0.55, 0.02, 0.46}}};
    default:
        return {};
    }
}

// Letters in x-heights, y down, baseline at 0, upright; leaned afterwards.
std::vector<Stroke> LetterStrokes(char c)
{
    switch (c) {
    case 'p':
        return {{{-0.05, -0.75, 0.12}, {0.22, -1.0, 0.2}},
                {{0.24, -1.0, 0.26}, {0.12, 0.0, 0.28}, {-0.02, 0.75, 0.2}},
                {{0.2, -0.72, 0.12}, {0.6, -1.0, 0.22}, {0.92, -0.62, 0.3}, {0.7, -0.12, 0.28},
                 {0.3, -0.02, 0.16}, {0.16, -0.16, 0.12}}};
    case 'f':
        return {{{1.05, -1.82, 0.14}, {0.8, -2.0, 0.2}, {0.55, -1.6, 0.26}, {0.35, -0.5, 0.34}, {0.2, 0.25, 0.28},
                 {-0.05, 0.5, 0.18}, {-0.3, 0.42, 0.12}},
                {{0.0, -1.0, 0.14}, {0.4, -1.02, 0.2}, {0.82, -1.05, 0.12}}};
    case 'm':
        return {{{-0.05, -0.8, 0.12}, {0.1, -1.0, 0.2}, {0.12, -0.5, 0.24}, {0.05, 0.0, 0.24}},
                {{0.12, -0.65, 0.14}, {0.35, -1.0, 0.24}, {0.56, -0.8, 0.26}, {0.48, 0.0, 0.24}},
                {{0.56, -0.65, 0.14}, {0.8, -1.0, 0.24}, {1.0, -0.75, 0.26}, {0.92, -0.15, 0.24},
                 {1.1, 0.0, 0.14}}};
    case 's':
        return {{{0.8, -0.9, 0.14}, {0.55, -1.02, 0.2}, {0.25, -0.85, 0.26}, {0.45, -0.5, 0.32}, {0.66, -0.2, 0.28},
                 {0.35, 0.02, 0.22}, {0.0, -0.12, 0.14}}};
    case 'z':
        return {{{0.05, -0.85, 0.12}, {0.35, -1.0, 0.2}, {0.85, -0.95, 0.22}, {0.42, -0.5, 0.32},
                 {0.05, -0.02, 0.24}, {0.5, 0.02, 0.22}, {0.9, -0.1, 0.14}}};
    case 'r':
        return {{{0.0, -0.8, 0.12}, {0.15, -1.0, 0.2}, {0.15, -0.5, 0.26}, {0.08, 0.0, 0.24}},
                {{0.15, -0.6, 0.14}, {0.45, -1.0, 0.22}, {0.75, -0.9, 0.16}}};
    default:
        return {};
    }
}

} // namespace

namespace SampleHand {

bool Draws(uint16_t nCode)
{
    switch (nCode) {
    case kSharp:
    case kFlat:
    case kNatural:
    case kRestHalf:
    case kRestWhole:
    case kRestQuarter:
    case kRestEighth:
        return true;
    default:
        return false;
    }
}

// The drawing scaled and moved so that its ink box is box.
QPainterPath Fitted(const QPainterPath& drawn, const QRectF& box)
{
    const QRectF ink = drawn.boundingRect();
    if (ink.isEmpty() || box.isEmpty())
        return QPainterPath();
    QTransform fit;
    fit.translate(box.left(), box.top());
    fit.scale(box.width() / ink.width(), box.height() / ink.height());
    fit.translate(-ink.left(), -ink.top());
    QPainterPath path = fit.map(drawn);
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath Glyph(uint16_t nCode, const QRectF& box, uint64_t nSeed)
{
    SampleRandom random(SampleRandom::Derive(nSeed, nCode));
    const std::vector<Stroke> strokes = GlyphStrokes(nCode, random);
    if (strokes.empty() || box.isEmpty())
        return QPainterPath();
    // Fitted onto the engraved glyph's ink box: the hand drawing stands where the score sets that glyph.
    return Fitted(Drawn(strokes, random, 0.045, 0.15, random.Uniform(0.95, 1.3)), box);
}

QPainterPath FittedLetter(char c, const QRectF& box, uint64_t nSeed)
{
    return Fitted(Letter(c, 1.0, nSeed), box);
}

QPainterPath Letter(char c, double dXHeight, uint64_t nSeed)
{
    const std::vector<Stroke> strokes = LetterStrokes(c);
    if (strokes.empty())
        return QPainterPath();
    SampleRandom random(SampleRandom::Derive(nSeed, static_cast<uint64_t>(c)));
    const double dLean = random.Uniform(0.12, 0.3); // brush letters lean right, some more than others
    const QPainterPath drawn = Drawn(strokes, random, 0.035, 0.15, random.Uniform(1.2, 1.7));
    QTransform transform;
    transform.scale(dXHeight, dXHeight);
    transform.shear(-dLean, 0); // x grows with height above the baseline
    QPainterPath path = transform.map(drawn);
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace SampleHand
