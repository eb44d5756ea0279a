#include "BrushTimes.h"

#include "SampleHandGlyphs.h"
#include "SampleRandom.h"

#include "recognition/builder/BrushTimeShape.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixels of a staff space the drawings are measured at, by turns: about those of pages read at 200 and 300
// dpi. A thin stroke keeps fewer of its pixels on the coarser page, and the cut sign's stroke is thin.
double SpaceOf(int i)
{
    return i % 2 == 0 ? 15.0 : 22.0;
}
constexpr double kPi = 3.14159265358979323846;

// Brush rests and signs of SampleHand, as the mark templates' check uses them.
const uint16_t kOtherGlyphs[] = {0xF0A9, 0xF0AA, 0xF0AB, 0xF0B4, 0xF0B6, 0xF0B7};

// A brush stroke along an arc of the ellipse (rx, ry) about the origin from angle a0 to a1 (radians, y down),
// its width at each point given by widthAt(angle); the outline is closed from both offsets of the centre line.
template <typename WidthAt> QPainterPath BrushArc(double rx, double ry, double a0, double a1, WidthAt widthAt)
{
    const int n = 48;
    QPolygonF outer, inner;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        const double w = widthAt(a) / 2;
        // The normal of the ellipse at a, for an outline that stays even however flat the C is.
        double nx = std::cos(a) / rx, ny = std::sin(a) / ry;
        const double len = std::hypot(nx, ny);
        nx /= len;
        ny /= len;
        const QPointF p(rx * std::cos(a), ry * std::sin(a));
        outer << p + QPointF(nx * w, ny * w);
        inner.prepend(p - QPointF(nx * w, ny * w));
    }
    QPainterPath path;
    path.addPolygon(outer + inner);
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath Line(QPointF a, QPointF b, double dWidth, Qt::PenCapStyle cap)
{
    QPainterPath centre;
    centre.moveTo(a);
    centre.lineTo(b);
    QPainterPathStroker stroker;
    stroker.setWidth(dWidth);
    stroker.setCapStyle(cap);
    return stroker.createStroke(centre);
}

QPainterPath Filled(const QPainterPath& path)
{
    QPainterPath out = path.simplified();
    out.setFillRule(Qt::WindingFill);
    return out;
}

} // namespace

namespace BrushTimes {

const QVector<QString>& Kinds()
{
    static const QVector<QString> kKinds = {QStringLiteral("common"), QStringLiteral("cut")};
    return kKinds;
}

QPainterPath Drawn(const QString& kind, double dSpace, uint64_t nSeed)
{
    SampleRandom random(nSeed);
    const double s = dSpace;
    // A cut sign is told from other ink by its stroke, so its C may take every brush's shape. A plain C is
    // told by its shape alone: one as even as a round brush writes it is a slur's end, and its hands keep to
    // the C shaded on its back, which no slur is.
    const bool bCut = kind == QLatin1String("cut");
    // The C fills the staff's two middle spaces or a little less or more; its breadth and how far its ends
    // reach round vary most between hands.
    const double ry = random.Uniform(0.8, 1.25) * s;
    const double rx = ry * (bCut ? random.Uniform(0.6, 1.05) : random.Uniform(0.7, 1.05));
    // The upper end, at the top or right of it, and the lower end, which may curl up as far as the middle.
    const double a0 = -(bCut ? random.Uniform(0.15, 0.5) : random.Uniform(0.15, 0.4)) * kPi;
    const double a1 = (bCut ? random.Uniform(0.05, 0.4) : random.Uniform(0.15, 0.4)) * kPi;
    const double heavy = (bCut ? random.Uniform(0.25, 0.6) : random.Uniform(0.3, 0.6)) * s;
    const double thin = random.Uniform(0.08, 0.2) * s;
    const double sharp = random.Uniform(1.0, 2.5);
    // How much of its broadest weight the brush keeps elsewhere: a pen shades the C to a hairline at its top
    // and foot, a round brush writes it at nearly one weight all round, its ends as blunt as its back.
    const double even = !bCut ? 0.0 : random.Chance(0.5) ? random.Uniform(0.0, 0.3) : random.Uniform(0.5, 1.0);
    // Where the C is broadest: on its back for a brush held upright, turned down towards its foot or up
    // towards its head as the hand holds the brush aslant.
    const double broad = bCut ? random.Uniform(-0.4, 0.3) * kPi : 0.0;
    // From the lower end round through the left to the upper one.
    QPainterPath c = BrushArc(rx, ry, a1, 2 * kPi + a0, [&](double a) {
        const double back = std::max(0.0, -std::cos(a - broad));
        return thin + (heavy - thin) * (even + (1 - even) * std::pow(back, 1.0 / sharp));
    });
    // Many brushes end the C with a flick: its lower end runs on out to the right and up, past the C's own
    // breadth, thinning, or as heavy as an even C's foot.
    if (random.Chance(0.5)) {
        const QPointF end(rx * std::cos(a1), ry * std::sin(a1));
        const QPointF out = end + QPointF(random.Uniform(0.4, 1.1) * s, -random.Uniform(0.2, 0.8) * s);
        const QPointF mid = (end + out) / 2 + QPointF(0, random.Uniform(0.0, 0.2) * s);
        const double foot = thin + (heavy - thin) * even;
        c.addPath(Line(end, mid, std::max(thin * 1.4, foot), Qt::RoundCap));
        c.addPath(Line(mid, out, bCut ? std::max(thin, foot * random.Uniform(0.6, 1.0)) : thin, Qt::RoundCap));
    }
    // Some brushes start the C with a drop at its upper end, some with a heavy press.
    if (random.Chance(0.5)) {
        const double r = (bCut ? random.Uniform(0.15, 0.45) : random.Uniform(0.15, 0.3)) * s;
        c.addEllipse(QPointF(rx * std::cos(a0), ry * std::sin(a0) + r * 0.5), r, r * 1.1);
    }
    if (bCut) {
        const double x = random.Uniform(-0.3, 0.25) * rx;
        const double top = -ry - random.Uniform(0.4, 1.6) * s;
        const double bottom = ry + random.Uniform(0.4, 1.6) * s;
        c.addPath(Line(QPointF(x, top), QPointF(x + random.Uniform(-0.1, 0.1) * s, bottom),
                       random.Uniform(0.12, 0.3) * s, Qt::FlatCap));
    }
    QTransform lean;
    lean.shear(-random.Uniform(-0.05, 0.15), 0);
    return Filled(lean.map(Filled(c)));
}

int NothingCount()
{
    return 6 + static_cast<int>(sizeof kOtherGlyphs / sizeof kOtherGlyphs[0]);
}

QPainterPath Nothing(int nWhich, double dSpace, uint64_t nSeed)
{
    SampleRandom random(nSeed);
    const double s = dSpace;
    switch (nWhich) {
    case 0: {
        // A slur's or tie's end: a thin curve opening the same way as a C, often as tall.
        const double ry = random.Uniform(1.0, 2.5) * s;
        const double rx = ry * random.Uniform(0.6, 2.0);
        const double w = random.Uniform(0.08, 0.2) * s;
        return Filled(BrushArc(rx, ry, 0.55 * kPi, 1.3 * kPi, [&](double a) {
            return w + 0.1 * s * std::max(0.0, -std::cos(a));
        }));
    }
    case 1:
    case 2: {
        // A half note (hollow head) or a quarter note, its stem up on the right or down on the left.
        const double rx = random.Uniform(0.6, 0.75) * s, ry = random.Uniform(0.42, 0.55) * s;
        QPainterPath head;
        head.addEllipse(QPointF(0, 0), rx, ry);
        if (nWhich == 1) {
            QPainterPath hole;
            hole.addEllipse(QPointF(0, 0), rx * random.Uniform(0.45, 0.7), ry * random.Uniform(0.3, 0.55));
            head = head.subtracted(hole);
        }
        head = QTransform().rotate(-random.Uniform(10, 30)).map(head);
        const bool bUp = random.Chance(0.5);
        const double x = bUp ? rx * 0.92 : -rx * 0.92;
        const double length = random.Uniform(3.0, 3.8) * s;
        head.addPath(Line(QPointF(x, bUp ? -ry * 0.3 : ry * 0.3), QPointF(x, bUp ? -length : length),
                          random.Uniform(0.1, 0.18) * s, Qt::FlatCap));
        return Filled(head);
    }
    case 3:
    case 4:
    case 5: {
        // A key's or a note's sharp, flat or natural, at times with a slur's end run into it: vertical
        // strokes as long as a cut C's, bars or a bowl across them.
        const double stem = random.Uniform(0.1, 0.18) * s, bar = random.Uniform(0.25, 0.4) * s;
        const double length = random.Uniform(2.5, 3.2) * s, rise = random.Uniform(0.2, 0.4) * s;
        QPainterPath sign;
        if (nWhich == 3) {
            for (double x : {-0.3 * s, 0.3 * s})
                sign.addPath(Line(QPointF(x, -length / 2 - (x > 0 ? 0.15 * s : 0)),
                                  QPointF(x, length / 2 - (x > 0 ? 0.15 * s : 0)), stem, Qt::FlatCap));
            for (double y : {-0.5 * s, 0.5 * s})
                sign.addPath(Line(QPointF(-0.6 * s, y + rise / 2), QPointF(0.6 * s, y - rise / 2), bar, Qt::FlatCap));
        } else if (nWhich == 4) {
            sign.addPath(Line(QPointF(-0.3 * s, -length * 0.75), QPointF(-0.3 * s, length * 0.25), stem, Qt::FlatCap));
            QPainterPath bowl = BrushArc(0.4 * s, 0.45 * s, -0.5 * kPi, 0.5 * kPi, [&](double a) {
                return stem + bar * 0.6 * std::max(0.0, std::cos(a));
            });
            bowl.translate(-0.3 * s, length * 0.25 - 0.45 * s);
            sign.addPath(bowl);
        } else {
            sign.addPath(Line(QPointF(-0.3 * s, -length / 2), QPointF(-0.3 * s, 0.5 * s), stem, Qt::FlatCap));
            sign.addPath(Line(QPointF(0.3 * s, -0.5 * s), QPointF(0.3 * s, length / 2), stem, Qt::FlatCap));
            for (double y : {-0.45 * s, 0.45 * s})
                sign.addPath(Line(QPointF(-0.3 * s, y + rise / 2), QPointF(0.3 * s, y - rise / 2), bar, Qt::FlatCap));
        }
        if (random.Chance(0.5)) {
            // A slur's end arriving over the sign from the right and touching its top.
            const double rx = random.Uniform(1.0, 3.0) * s, ry = random.Uniform(0.5, 1.2) * s;
            QPainterPath slur = BrushArc(rx, ry, 1.0 * kPi, 1.5 * kPi, [&](double a) {
                return random.Uniform(0.08, 0.12) * s + 0.08 * s * std::max(0.0, -std::sin(a));
            });
            slur.translate(-0.3 * s + rx, -length / 2 + ry);
            sign.addPath(slur);
        }
        return Filled(sign);
    }
    default: {
        const uint16_t nCode = kOtherGlyphs[(nWhich - 6) % (sizeof kOtherGlyphs / sizeof kOtherGlyphs[0])];
        const QRectF box(-0.8 * s, -2 * s, 1.6 * s, 4 * s);
        return SampleHand::Glyph(nCode, box, random.Next());
    }
    }
}

bool ShapesOfPath(const QPainterPath& path, brushmark::Shape* pWhole, brushmark::Shape* pCut, bool* pHasCut)
{
    const QImage image = BrushMarks::Painted(path);
    if (image.isNull())
        return false;
    const int w = image.width(), h = image.height();
    const auto ink = [&](int x, int y) { return image.constScanLine(y)[x] < 128; };
    if (!brushmark::ShapeOf(w, h, ink, pWhole, false))
        return false;
    *pHasCut = brushtime::CutShapeOf(w, h, ink, pCut);
    return true;
}

TemplateSet Make(int nPerKind, uint64_t nSeed)
{
    TemplateSet set;
    const QVector<QString>& kinds = Kinds();
    // A common C is kept whole, a cut C by its C's rows, as the builder reads each. A cut drawing whose stroke
    // does not run out of its C makes no template.
    for (int k = 0; k < kinds.size(); ++k) {
        for (int i = 0; i < nPerKind; ++i) {
            brushmark::Shape whole, cut;
            bool bCut = false;
            const uint64_t seed = SampleRandom::Derive(SampleRandom::Derive(nSeed, k), i);
            if (!ShapesOfPath(Drawn(kinds[k], SpaceOf(i), seed), &whole, &cut, &bCut) || (k == 1 && !bCut))
                continue;
            set.templates.append({kinds[k], k == 1 ? cut : whole});
        }
    }
    const auto read = [&](const QPainterPath& drawn, brushtime::Reading* pReading) {
        brushmark::Shape whole, cut;
        bool bCut = false;
        if (!ShapesOfPath(drawn, &whole, &cut, &bCut))
            return false;
        *pReading = brushtime::Nearest(
            whole, bCut ? &cut : nullptr, set.templates.size(),
            [&](int i) { return static_cast<int>(kinds.indexOf(set.templates[i].word)); },
            [&](int i) { return set.templates[i].shape; });
        return pReading->nKind >= 0;
    };
    // Each sign's limit: the distance within which 98 in 100 of its signs by hands the templates never saw
    // find a template of their own kind, clear of the other. The hands vary the cut sign more than the plain
    // C, so its signs lie farther apart and it has a limit of its own.
    std::vector<std::pair<int, brushtime::Reading>> checks;
    set.limits.fill(0.0, kinds.size());
    for (int k = 0; k < kinds.size(); ++k) {
        std::vector<double> own;
        for (int i = 0; i < nPerKind; ++i) {
            const uint64_t seed = SampleRandom::Derive(SampleRandom::Derive(nSeed ^ 0x5bd1e995ULL, k), i);
            brushtime::Reading reading;
            if (!read(Drawn(kinds[k], SpaceOf(i), seed), &reading))
                continue;
            checks.push_back({k, reading});
            if (reading.bClear && reading.nKind == k)
                own.push_back(reading.dDistance);
        }
        if (own.empty())
            return TemplateSet();
        std::sort(own.begin(), own.end());
        set.limits[k] = own[std::min(own.size() - 1, static_cast<size_t>(own.size() * 0.98))];
    }
    // Other ink must never pass for a time sign, which would stand in a bar that prints none: each limit
    // stays below the nearest drawing of it that comes nearest that sign.
    for (int n = 0; n < NothingCount(); ++n) {
        for (int i = 0; i < nPerKind; ++i) {
            brushtime::Reading reading;
            if (!read(Nothing(n, SpaceOf(i), SampleRandom::Derive(nSeed ^ 0xC0DEULL, n * 1000 + i)), &reading))
                continue;
            if (reading.dDistance <= set.limits[reading.nKind])
                set.limits[reading.nKind] = 0.9 * reading.dDistance;
        }
    }
    set.dLimit = *std::max_element(set.limits.begin(), set.limits.end());
    int nOwn = 0, nWrong = 0;
    for (const auto& [nKind, reading] : checks) {
        if (!reading.bClear || reading.dDistance > set.limits[reading.nKind])
            continue;
        if (reading.nKind == nKind)
            ++nOwn;
        else
            ++nWrong;
    }
    set.dRecall = static_cast<double>(nOwn) / checks.size();
    set.dWrong = static_cast<double>(nWrong) / checks.size();
    return set;
}

QString Source(const TemplateSet& set, int nPerKind, uint64_t nSeed)
{
    QString out;
    out += QStringLiteral("// Written by cantivo-make-brush-marks --times --per-word %1 --seed %2 from our own brush "
                          "drawings; not edited by hand.\n")
               .arg(nPerKind)
               .arg(nSeed);
    out += QStringLiteral("// Check hands: %1 % read as their own sign, %2 % as the other; no drawing of other ink "
                          "within the limit.\n")
               .arg(100 * set.dRecall, 0, 'f', 1)
               .arg(100 * set.dWrong, 0, 'f', 1);
    out += QStringLiteral("constexpr double kBrushCommonLimit = %1;\n").arg(set.limits.value(0), 0, 'g', 6);
    out += QStringLiteral("constexpr double kBrushCutLimit = %1;\n").arg(set.limits.value(1), 0, 'g', 6);
    out += QStringLiteral("const BrushTimeTemplate kBrushTimeTemplates[] = {\n");
    for (const BrushMarks::Template& t : set.templates) {
        out += QStringLiteral("    {\"%1\", %2f, {").arg(t.word).arg(static_cast<double>(t.shape.fLogAspect), 0, 'f', 4);
        for (int i = 0; i < brushmark::kCells; ++i)
            out += QString::number(t.shape.cells[i]) + (i + 1 < brushmark::kCells ? QStringLiteral(",") : QString());
        out += QStringLiteral("}},\n");
    }
    out += QStringLiteral("};\n");
    return out;
}

} // namespace BrushTimes
