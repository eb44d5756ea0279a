#include "BrushMarks.h"

#include "SampleHandGlyphs.h"
#include "SampleRandom.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Brush signs and rests of SampleHand: ink of a mark's size that is no mark.
const uint16_t kOtherGlyphs[] = {0xF0A9, 0xF0AA, 0xF0AB, 0xF0B4, 0xF0B6, 0xF0B7};

// Pixels of the x-height the drawings are measured at: about that of a mark on a page read at 300 dpi.
constexpr double kXHeight = 22.0;

brushmark::Nearest NearestOf(const QVector<BrushMarks::Template>& templates, const brushmark::Shape& shape)
{
    return brushmark::NearestOf(
        templates.size(), [&](int i) { return brushmark::Distance(templates[i].shape, shape); },
        [&](int i, int j) { return templates[i].word == templates[j].word; });
}

// A second hand: a felt marker rather than a brush, upright, its strokes of one width, the descenders short.
// Points in x-heights, y down, baseline at 0.
std::vector<std::vector<QPointF>> MarkerStrokes(char c)
{
    switch (c) {
    case 'p':
        return {{{0.1, -1.0}, {0.1, 0.5}},
                {{0.1, -0.8}, {0.45, -1.05}, {0.85, -0.75}, {0.75, -0.2}, {0.35, -0.05}, {0.1, -0.2}}};
    case 'f':
        return {{{0.95, -1.8}, {0.75, -2.05}, {0.55, -1.8}, {0.45, -0.5}, {0.4, 0.35}},
                {{0.0, -1.0}, {0.95, -1.0}}};
    case 'm':
        return {{{0.0, -0.95}, {0.0, 0.0}},
                {{0.0, -0.7}, {0.25, -1.0}, {0.45, -0.75}, {0.45, 0.0}},
                {{0.45, -0.7}, {0.7, -1.0}, {0.9, -0.75}, {0.9, 0.0}}};
    case 's':
        return {{{0.75, -0.9},
                 {0.45, -1.02},
                 {0.15, -0.8},
                 {0.4, -0.5},
                 {0.7, -0.25},
                 {0.45, 0.0},
                 {0.05, -0.1}}};
    case 'z':
        return {{{0.05, -0.95}, {0.85, -0.95}, {0.05, 0.0}, {0.85, 0.0}}};
    case 'r':
        return {{{0.05, -0.95}, {0.05, 0.0}}, {{0.05, -0.65}, {0.35, -1.0}, {0.7, -0.9}}};
    default:
        return {};
    }
}

QPainterPath MarkerLetter(char c, double dXHeight, double dWidth, double dLean, SampleRandom& random)
{
    QPainterPath centre;
    for (const std::vector<QPointF>& stroke : MarkerStrokes(c)) {
        for (size_t i = 0; i < stroke.size(); ++i) {
            const QPointF p(stroke[i].x() + random.Uniform(-0.04, 0.04),
                            stroke[i].y() + random.Uniform(-0.04, 0.04));
            const QPointF at((p.x() - dLean * p.y()) * dXHeight, p.y() * dXHeight);
            if (i == 0)
                centre.moveTo(at);
            else
                centre.lineTo(at);
        }
    }
    QPainterPathStroker stroker;
    stroker.setWidth(dWidth * dXHeight);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath path = stroker.createStroke(centre).simplified();
    path.setFillRule(Qt::WindingFill);
    return path;
}

// A third hand: a broad brush whose f and p stand on a heavy flat foot instead of a descender, the feet of
// neighbouring footed letters run into one slab, the f's stem thin under a hook that ends in a drop, its
// crossbar a short heavy bar low on the stem, the p's bowl a tall loop leaning off its stem. Hand-copied
// parts often write dynamics so; nothing in the other two hands looks like it. One set of proportions holds
// for every letter of a mark (a hand keeps its habits within one mark). Units are x-heights, y down,
// baseline at 0.
struct FootedHand
{
    double dAscender;   // top of the f's stem
    double dBar;        // height of the f's crossbar
    double dBarWeight;  // crossbar thickness
    double dBarWidth;   // crossbar length
    double dStem;       // width of the thin strokes
    double dDrop;       // radius of the drop the f's hook ends in
    double dBowl;       // top of the p's loop
    double dBowlWidth;  // width of the p's loop
    double dLoop;       // width of the loop's stroke
    double dHeavy;      // width of the m's, s's and z's strokes
    double dFoot;       // slab thickness below the baseline
};

FootedHand FootedHandOf(SampleRandom& random)
{
    FootedHand hand;
    hand.dAscender = random.Uniform(1.8, 2.5);
    hand.dBar = random.Uniform(0.45, 0.95);
    hand.dBarWeight = random.Uniform(0.2, 0.45);
    hand.dBarWidth = random.Uniform(0.75, 1.15);
    hand.dStem = random.Uniform(0.12, 0.2);
    hand.dDrop = random.Uniform(0.1, 0.2);
    hand.dBowl = random.Uniform(1.05, 1.75);
    hand.dBowlWidth = random.Uniform(0.4, 0.7);
    hand.dLoop = random.Uniform(0.14, 0.26);
    hand.dHeavy = random.Uniform(0.2, 0.34);
    hand.dFoot = random.Uniform(0.25, 0.6);
    return hand;
}

bool IsFooted(char c)
{
    return c == 'f' || c == 'p';
}

QPainterPath Stroked(const std::vector<QPointF>& points, double dWidth, Qt::PenCapStyle cap, double dXHeight,
                     SampleRandom& random)
{
    QPainterPath centre;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF at((points[i].x() + random.Uniform(-0.03, 0.03)) * dXHeight,
                         (points[i].y() + random.Uniform(-0.03, 0.03)) * dXHeight);
        if (i == 0)
            centre.moveTo(at);
        else
            centre.lineTo(at);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(dWidth * dXHeight);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centre);
}

// Letter c of the footed hand, its left edge near x = 0; the slab under it is drawn with the mark.
QPainterPath FootedLetter(char c, const FootedHand& hand, double dXHeight, SampleRandom& random)
{
    QPainterPath letter;
    letter.setFillRule(Qt::WindingFill);
    const double h = hand.dAscender;
    switch (c) {
    case 'f': {
        const double x = hand.dBarWidth / 2;
        letter.addPath(Stroked({{x, 0.2}, {x + 0.02, -h * 0.5}, {x, -h}}, hand.dStem, Qt::FlatCap, dXHeight,
                               random));
        const double dropX = x + random.Uniform(0.2, 0.35), dropY = -h + random.Uniform(0.2, 0.35);
        letter.addPath(Stroked({{x, -h}, {x + 0.12, -h - 0.1}, {dropX, -h - 0.02}, {dropX, dropY}},
                               hand.dStem * 0.9, Qt::RoundCap, dXHeight, random));
        const double r = hand.dDrop * dXHeight;
        letter.addEllipse(QPointF(dropX * dXHeight, dropY * dXHeight), r * 0.8, r);
        letter.addPath(Stroked({{0.0, -hand.dBar}, {hand.dBarWidth, -hand.dBar + random.Uniform(-0.05, 0.05)}},
                               hand.dBarWeight, Qt::SquareCap, dXHeight, random));
        break;
    }
    case 'p': {
        const double w = hand.dBowlWidth, b = hand.dBowl;
        letter.addPath(Stroked({{0.1, 0.2}, {0.1, -b * 0.7}}, hand.dStem * 1.2, Qt::FlatCap, dXHeight, random));
        letter.addPath(Stroked({{0.1, -0.25},
                                {0.1 + w * 0.35, -b * 0.55},
                                {0.1 + w * 0.7, -b},
                                {0.1 + w, -b * 0.85},
                                {0.1 + w * 0.85, -b * 0.45},
                                {0.1 + w * 0.4, -0.2},
                                {0.1, -0.22}},
                               hand.dLoop, Qt::RoundCap, dXHeight, random));
        break;
    }
    case 'm':
        letter.addPath(Stroked({{0.0, 0.0}, {0.05, -1.0}, {0.3, -1.1}, {0.4, 0.0}}, hand.dHeavy, Qt::RoundCap,
                               dXHeight, random));
        letter.addPath(Stroked({{0.4, -0.7}, {0.6, -1.1}, {0.8, -1.0}, {0.8, 0.0}}, hand.dHeavy, Qt::RoundCap,
                               dXHeight, random));
        break;
    case 's':
        letter.addPath(Stroked({{0.7, -1.1}, {0.35, -1.2}, {0.1, -0.9}, {0.5, -0.45}, {0.6, -0.05}, {0.25, 0.25},
                                {0.0, 0.1}},
                               hand.dHeavy, Qt::RoundCap, dXHeight, random));
        break;
    case 'z':
        letter.addPath(Stroked({{0.0, -1.0}, {0.75, -1.0}, {0.05, 0.0}, {0.8, 0.0}}, hand.dHeavy, Qt::RoundCap,
                               dXHeight, random));
        break;
    case 'r':
        letter.addPath(Stroked({{0.05, 0.0}, {0.05, -1.0}}, hand.dHeavy, Qt::RoundCap, dXHeight, random));
        letter.addPath(Stroked({{0.05, -0.6}, {0.35, -1.05}, {0.65, -0.9}}, hand.dHeavy * 0.8, Qt::RoundCap,
                               dXHeight, random));
        break;
    default:
        break;
    }
    return letter.simplified();
}

// A mark of the footed hand: letters set close (the pen runs on), each run of footed letters on one slab
// that cuts off whatever of them reaches below it.
QPainterPath FootedMark(const QString& word, double dXHeight, SampleRandom& random)
{
    const FootedHand hand = FootedHandOf(random);
    QPainterPath mark;
    mark.setFillRule(Qt::WindingFill);
    double dRight = 0;
    double dRunLeft = 0;
    const auto addSlab = [&](double left, double right) {
        const double top = -random.Uniform(0.0, 0.1) * dXHeight, bottom = hand.dFoot * dXHeight;
        QPainterPath below;
        below.addRect(QRectF(left, bottom, right - left, 2 * dXHeight));
        mark = mark.subtracted(below);
        QPainterPath slab;
        slab.addRect(QRectF(left, top, right - left, bottom - top));
        mark.addPath(slab);
    };
    for (int i = 0; i < word.size(); ++i) {
        const char c = word[i].toLatin1();
        QPainterPath letter = FootedLetter(c, hand, dXHeight, random);
        const QRectF box = letter.boundingRect();
        const double dOverlap = i == 0 ? 0 : random.Uniform(-0.05, 0.3) * dXHeight;
        letter.translate(i == 0 ? -box.left() : dRight - dOverlap - box.left(), 0);
        const QRectF placed = letter.boundingRect();
        const bool bRunStarts = IsFooted(c) && (i == 0 || !IsFooted(word[i - 1].toLatin1()));
        if (bRunStarts)
            dRunLeft = placed.left() - random.Uniform(0.0, 0.1) * dXHeight;
        mark.addPath(letter);
        dRight = placed.right();
        const bool bRunEnds = IsFooted(c) && (i + 1 == word.size() || !IsFooted(word[i + 1].toLatin1()));
        if (bRunEnds)
            addSlab(dRunLeft, dRight + random.Uniform(0.0, 0.1) * dXHeight);
    }
    QTransform lean;
    lean.shear(-random.Uniform(-0.05, 0.15), 0);
    QPainterPath leant = lean.map(mark.simplified());
    leant.setFillRule(Qt::WindingFill);
    return leant;
}

} // namespace

namespace BrushMarks {

const QVector<QString>& Words()
{
    static const QVector<QString> kWords = {
        QStringLiteral("p"),    QStringLiteral("pp"), QStringLiteral("ppp"),  QStringLiteral("mp"),
        QStringLiteral("mf"),   QStringLiteral("f"),  QStringLiteral("ff"),   QStringLiteral("fff"),
        QStringLiteral("fp"),   QStringLiteral("sf"), QStringLiteral("sfz"),  QStringLiteral("sfp"),
        QStringLiteral("sfpp"), QStringLiteral("fz"), QStringLiteral("sffz"), QStringLiteral("rfz")};
    return kWords;
}

QPainterPath Drawn(const QString& word, double dXHeight, uint64_t nSeed)
{
    SampleRandom random(nSeed);
    const uint64_t nHand = random.Next(); // one hand writes every letter of the mark
    QPainterPath mark;
    mark.setFillRule(Qt::WindingFill);
    double dRight = 0;
    double dFirstF = -1;
    // Hands differ in how far they lean (the hand letters lean right; some copyists write nearly upright)
    // and how broad a brush they hold.
    const double dStraighten = random.Uniform(0.0, 0.25);
    const double dExtraWeight = random.Uniform(0.0, 0.12) * dXHeight;
    const bool bMarker = random.Chance(0.5);
    const double dMarkerWidth = random.Uniform(0.25, 0.45);
    const double dMarkerLean = random.Uniform(-0.05, 0.15);
    // A third of the hands write with the footed brush, whose marks are drawn whole.
    if (random.Chance(1.0 / 3))
        return FootedMark(word, dXHeight, random);
    for (int i = 0; i < word.size(); ++i) {
        const char c = word[i].toLatin1();
        // Letters of one kind differ a little within a mark: each is a fresh stroke of the same hand.
        QPainterPath letter;
        if (bMarker) {
            letter = MarkerLetter(c, dXHeight, dMarkerWidth, dMarkerLean, random);
        } else {
            letter = SampleHand::Letter(c, dXHeight, SampleRandom::Derive(nHand, static_cast<uint64_t>(i)));
            QTransform upright;
            upright.shear(dStraighten, 0);
            letter = upright.map(letter);
        }
        if (!bMarker && dExtraWeight > 0.5) {
            QPainterPathStroker broad;
            broad.setWidth(dExtraWeight);
            broad.setCapStyle(Qt::RoundCap);
            broad.setJoinStyle(Qt::RoundJoin);
            letter = (letter + broad.createStroke(letter)).simplified();
        }
        const QRectF box = letter.boundingRect();
        // The pen runs on into the next letter (overlap) or lifts just before it (a small gap).
        const double dOverlap = i == 0 ? 0 : random.Uniform(-0.05, 0.45) * dXHeight;
        const double dShift = i == 0 ? -box.left() : dRight - dOverlap - box.left();
        letter.translate(dShift, random.Uniform(-0.05, 0.05) * dXHeight);
        if (c == 'f' && dFirstF < 0)
            dFirstF = letter.boundingRect().left();
        dRight = letter.boundingRect().right();
        mark.addPath(letter);
    }
    // A quarter of the hands draw the f's crossbar on through the whole mark; a third underline the mark,
    // from just under its baseline down to where its descenders end, which the stroke then cuts off.
    const double dChoice = random.Unit();
    const QRectF ink = mark.boundingRect();
    QPainterPath bar;
    double dBarWidth = random.Uniform(0.12, 0.3) * dXHeight;
    if (dChoice < 0.25 && dFirstF >= 0) {
        const double y = -random.Uniform(0.85, 1.15) * dXHeight;
        const double dTilt = random.Uniform(-0.08, 0.04) * dXHeight;
        bar.moveTo(ink.left() + random.Uniform(-0.1, 0.15) * dXHeight, y - dTilt);
        bar.lineTo(ink.right() + random.Uniform(-0.1, 0.3) * dXHeight, y + dTilt);
    } else if (dChoice < 0.6) {
        dBarWidth = random.Uniform(0.15, 0.45) * dXHeight;
        const double y = random.Uniform(0.25, 0.8) * dXHeight;
        bar.moveTo(ink.left() + random.Uniform(-0.1, 0.2) * dXHeight, y);
        bar.lineTo(ink.right() + random.Uniform(-0.1, 0.2) * dXHeight,
                   y + random.Uniform(-0.06, 0.06) * dXHeight);
        QPainterPath below;
        below.addRect(
            QRectF(ink.left() - dXHeight, y + dBarWidth / 2, ink.width() + 2 * dXHeight, 2 * dXHeight));
        mark = mark.subtracted(below);
    }
    if (!bar.isEmpty()) {
        QPainterPathStroker stroker;
        stroker.setWidth(dBarWidth);
        stroker.setCapStyle(Qt::RoundCap);
        mark.addPath(stroker.createStroke(bar));
    }
    return mark;
}

QImage Painted(const QPainterPath& path)
{
    const QRectF box = path.boundingRect();
    if (box.isEmpty())
        return QImage();
    const int w = static_cast<int>(std::ceil(box.width())) + 4;
    const int h = static_cast<int>(std::ceil(box.height())) + 4;
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(2 - box.left(), 2 - box.top());
        QPainterPath filled = path;
        filled.setFillRule(Qt::WindingFill);
        painter.fillPath(filled, Qt::black);
    }
    return image;
}

bool ShapeOfPath(const QPainterPath& path, brushmark::Shape* pShape)
{
    const QImage image = Painted(path);
    if (image.isNull())
        return false;
    return brushmark::ShapeOf(
        image.width(), image.height(), [&](int x, int y) { return image.constScanLine(y)[x] < 128; }, pShape);
}

// Only underlined marks are read by their shape: without the stroke, printed words of a text face ("rall.",
// "rit." in DejaVu Sans) came as near the joined marks as other hands of one mark did, and the text reader
// reads those words. So the templates and the limit are of underlined hands alone; each word
// gets nPerWord of them, from as many hands as it takes.
template <typename Take> void UnderlinedHands(const QString& word, int nPerWord, uint64_t nSeed, Take take)
{
    int nTaken = 0;
    for (uint64_t k = 0; nTaken < nPerWord && k < static_cast<uint64_t>(nPerWord) * 20; ++k) {
        brushmark::Shape shape;
        if (ShapeOfPath(Drawn(word, kXHeight, SampleRandom::Derive(nSeed, k)), &shape) && shape.bUnderlined) {
            take(shape);
            ++nTaken;
        }
    }
}

TemplateSet Make(int nPerWord, uint64_t nSeed)
{
    TemplateSet set;
    const QVector<QString>& words = Words();
    for (int w = 0; w < words.size(); ++w) {
        UnderlinedHands(words[w], nPerWord, SampleRandom::Derive(nSeed, static_cast<uint64_t>(w)),
                        [&](const brushmark::Shape& shape) {
                            set.templates.append({words[w], shape});
                        });
    }
    // The limit: the distance within which 98 in 100 marks of hands the templates never saw find a
    // template of their own word, clear of every other.
    std::vector<double> own;
    std::vector<std::pair<int, brushmark::Nearest>> checks;
    for (int w = 0; w < words.size(); ++w) {
        UnderlinedHands(words[w], nPerWord,
                        SampleRandom::Derive(nSeed ^ 0x5bd1e995ULL, static_cast<uint64_t>(w)),
                        [&](const brushmark::Shape& shape) {
                            const brushmark::Nearest nearest = NearestOf(set.templates, shape);
                            checks.push_back({w, nearest});
                            if (nearest.bClear && set.templates[nearest.nIndex].word == words[w])
                                own.push_back(nearest.dDistance);
                        });
    }
    if (own.empty())
        return set;
    std::sort(own.begin(), own.end());
    set.dLimit = own[std::min(own.size() - 1, static_cast<size_t>(own.size() * 0.98))];
    // Ink the text reader was sure of gives way only to a mark nearer than most: bracket ends and bold
    // letters with a flat foot come within the wider limit now and then.
    set.dFirmLimit = own[std::min(own.size() - 1, static_cast<size_t>(own.size() * 0.9))];
    int nOwn = 0, nWrong = 0;
    for (const auto& [nWord, nearest] : checks) {
        if (!nearest.bClear || nearest.dDistance > set.dLimit)
            continue;
        if (set.templates[nearest.nIndex].word == words[nWord])
            ++nOwn;
        else
            ++nWrong;
    }
    set.dRecall = static_cast<double>(nOwn) / checks.size();
    set.dWrong = static_cast<double>(nWrong) / checks.size();
    int nOthers = 0, nOtherAccepted = 0;
    for (uint16_t nCode : kOtherGlyphs) {
        for (int k = 0; k < nPerWord; ++k) {
            const QRectF box(-0.5 * kXHeight, -1.5 * kXHeight, kXHeight, 3 * kXHeight);
            brushmark::Shape shape;
            if (!ShapeOfPath(SampleHand::Glyph(nCode, box, SampleRandom::Derive(nSeed ^ nCode, k)), &shape))
                continue;
            ++nOthers;
            const brushmark::Nearest nearest = NearestOf(set.templates, shape);
            nOtherAccepted += shape.bUnderlined && nearest.bClear && nearest.dDistance <= set.dLimit ? 1 : 0;
        }
    }
    set.dOtherAccepted = nOthers ? static_cast<double>(nOtherAccepted) / nOthers : 0;
    return set;
}

QString Source(const TemplateSet& set, int nPerWord, uint64_t nSeed)
{
    QString out;
    out +=
        QStringLiteral(
            "// Written by cantivo-make-brush-marks --per-word %1 --seed %2 from our own brush drawings; not "
            "edited by hand.\n")
            .arg(nPerWord)
            .arg(nSeed);
    out += QStringLiteral(
               "// Check hands: %1 % read as their own mark, %2 % as another, %3 % of brush signs and "
               "rests taken for a mark.\n")
               .arg(100 * set.dRecall, 0, 'f', 1)
               .arg(100 * set.dWrong, 0, 'f', 1)
               .arg(100 * set.dOtherAccepted, 0, 'f', 1);
    out += QStringLiteral("constexpr double kBrushMarkLimit = %1;\n").arg(set.dLimit, 0, 'g', 6);
    out += QStringLiteral("constexpr double kBrushMarkFirmLimit = %1;\n").arg(set.dFirmLimit, 0, 'g', 6);
    out += QStringLiteral("const BrushMarkTemplate kBrushMarkTemplates[] = {\n");
    for (const Template& t : set.templates) {
        out += QStringLiteral("    {\"%1\", %2f, {")
                   .arg(t.word)
                   .arg(static_cast<double>(t.shape.fLogAspect), 0, 'f', 4);
        for (int i = 0; i < brushmark::kCells; ++i)
            out += QString::number(t.shape.cells[i]) +
                   (i + 1 < brushmark::kCells ? QStringLiteral(",") : QString());
        out += QStringLiteral("}},\n");
    }
    out += QStringLiteral("};\n");
    return out;
}

} // namespace BrushMarks
