#include "SampleTruthKit.h"

#include "tools/modeldata/BitmapLabeller.h"
#include "tools/modeldata/EngineModelMaker.h"
#include "tools/modeldata/SampleHandGlyphs.h"
#include "tools/modeldata/SamplePageRenderer.h"
#include "tools/modeldata/SampleSet.h"

#include "kit/TempFolder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint16_t kSharp = 0xF0A9, kFlat = 0xF0AA, kNatural = 0xF0AB, kRestHalf = 0xF0B4, kRestWhole = 0xF0B5,
                   kRestQuarter = 0xF0B6, kRestEighth = 0xF0B7;

// Connected regions of ink (8-neighbours) and of paper enclosed by ink (4-neighbours, not reaching the
// image's edge) in a page binarised at the middle gray.
struct Regions
{
    int nInk = 0;
    int nHoles = 0;
};

Regions RegionsOf(const QImage& image)
{
    const int w = image.width(), h = image.height();
    std::vector<int> seen(static_cast<size_t>(w) * h, 0);
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    Regions regions;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<size_t>(y0) * w + x0])
                continue;
            const bool bInk = dark(x0, y0);
            bool bEdge = false;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            seen[static_cast<size_t>(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                bEdge = bEdge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (!bInk && dx != 0 && dy != 0))
                            continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<size_t>(ny) * w + nx] ||
                            dark(nx, ny) != bInk)
                            continue;
                        seen[static_cast<size_t>(ny) * w + nx] = 1;
                        stack.push_back({nx, ny});
                    }
            }
            if (bInk)
                ++regions.nInk;
            else if (!bEdge)
                ++regions.nHoles;
        }
    }
    return regions;
}

// One outline on a page of its own, printed as the sample pages print it: its page weight dStrokePixels
// grows (> 0) or thins every stroke.
QImage Printed(const QPainterPath& path, double dStrokePixels)
{
    ComposedPage page;
    page.nDpi = 300;
    page.nWidth = 160;
    page.nHeight = 200;
    page.dSpace = 20;
    SampleElement element;
    element.label = QStringLiteral("acc.sharp");
    element.cls = QStringLiteral("Accidental");
    element.path = path;
    element.dThinnest = 4;
    page.elements << element;
    SampleVariant variant;
    variant.dStrokePixels = dStrokePixels;
    return SamplePageRenderer::Render(page, variant).image;
}

} // namespace

// A hand drawing stands in the engraved glyph's box, and it is one piece of ink with no holes but its
// counters, also when the page prints thin: the strokes a brush overlaps are merged into one outline, so
// thinning clears only its outer edge and never a seam where two strokes cross.
TEST(SampleHandGlyphsTest, ADrawingFillsTheEngravedBoxInOnePieceAlsoWhenThinned)
{
    struct Case
    {
        uint16_t nCode;
        int nCounters; // paper a well-formed drawing may enclose
    };
    const Case cases[] = {{kSharp, 1},     {kFlat, 1},        {kNatural, 1},     {kRestHalf, 0},
                          {kRestWhole, 0}, {kRestQuarter, 0}, {kRestEighth, 0}};
    // A box of an accidental's size on a staff of 20-pixel spaces, centred on the page.
    for (const Case& c : cases) {
        for (uint64_t nSeed : {1u, 2u, 3u, 17u}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.nCode << std::dec << " seed " << nSeed);
            const QRectF box(60, 40, 26, 68);
            EXPECT_TRUE(SampleHand::Draws(c.nCode));
            const QPainterPath path = SampleHand::Glyph(c.nCode, box, nSeed);
            ASSERT_FALSE(path.isEmpty());
            const QRectF ink = path.boundingRect();
            EXPECT_NEAR(ink.left(), box.left(), 1e-6);
            EXPECT_NEAR(ink.top(), box.top(), 1e-6);
            EXPECT_NEAR(ink.right(), box.right(), 1e-6);
            EXPECT_NEAR(ink.bottom(), box.bottom(), 1e-6);
            for (double dStroke : {0.0, -0.5}) {
                const Regions regions = RegionsOf(Printed(path, dStroke));
                EXPECT_EQ(regions.nInk, 1) << "weight " << dStroke;
                EXPECT_LE(regions.nHoles, c.nCounters) << "weight " << dStroke;
            }
        }
    }
    EXPECT_FALSE(SampleHand::Draws(0xF0AC)); // the double sharp keeps the engraved drawing
    EXPECT_TRUE(SampleHand::Glyph(0xF0AC, QRectF(0, 0, 10, 10), 1).isEmpty());
}

// Each seed is another hand: the same glyph differs in its ink, and the same seed draws the same outline.
TEST(SampleHandGlyphsTest, EachSeedIsAnotherHandAndTheSameSeedTheSameOne)
{
    auto inkOf = [](const QPainterPath& path) {
        const QImage image = Printed(path, 0);
        int nInk = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                nInk += qGray(image.pixel(x, y)) < 128;
        return nInk;
    };
    const QRectF box(60, 40, 26, 68);
    for (uint16_t nCode : {kSharp, kFlat, kRestQuarter}) {
        SCOPED_TRACE(nCode);
        const int nFirst = inkOf(SampleHand::Glyph(nCode, box, 5));
        EXPECT_EQ(inkOf(SampleHand::Glyph(nCode, box, 5)), nFirst);
        EXPECT_NE(inkOf(SampleHand::Glyph(nCode, box, 6)), nFirst);
    }
    // Letters: an "f" rises about two x-heights above its baseline and the others about one.
    const QRectF f = SampleHand::Letter('f', 100, 5).boundingRect();
    const QRectF p = SampleHand::Letter('p', 100, 5).boundingRect();
    EXPECT_LT(f.top(), -180);
    EXPECT_GT(f.bottom(), 20); // its tail descends
    EXPECT_GT(p.top(), -125);
    EXPECT_LT(p.top(), -95);
    for (char c : {'p', 'm', 'f', 's', 'z', 'r'})
        EXPECT_EQ(RegionsOf(Printed(SampleHand::Letter(c, 40, 9).translated(60, 120), 0)).nInk, 1) << c;
    EXPECT_TRUE(SampleHand::Letter('q', 100, 5).isEmpty());
}

// A hand-copied page's truth marks exactly its hand drawings, the labelling reads the mark back, and the
// engine's model gives them templates of their own beside the engraved ones.
TEST(SampleHandGlyphsTest, HandPagesAreMarkedInTheirTruthAndMakeTemplatesOfTheirOwn)
{
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    // The first set of two compositions of which one is copied by hand and one is engraved.
    SampleSetOptions options;
    options.nPages = 2;
    options.copies = {SampleCopy::Clean};
    options.labelPrefixes = QStringList{QStringLiteral("head."), QStringLiteral("acc."), QStringLiteral("rest.")};
    QVector<ComposedPage> composed;
    for (uint64_t nSeed = 1; nSeed < 60 && composed.isEmpty(); ++nSeed) {
        options.nSeed = nSeed;
        QVector<ComposedPage> pages;
        for (const SamplePagePlan& plan : SampleSet::Plan(options))
            pages << SamplePageComposer::Compose(glyphs, plan.nSeed, plan.nDpi, plan.nWidth, plan.nHeight,
                                                 plan.dSpace);
        if (pages[0].style.bHand != pages[1].style.bHand)
            composed = pages;
    }
    ASSERT_EQ(composed.size(), 2);

    kit::TempFolder folder;
    for (const ComposedPage& page : composed) {
        SCOPED_TRACE(page.style.bHand ? "hand" : "engraved");
        const RenderedPage rendered = SamplePageRenderer::Render(page, SampleVariant());
        QVector<LabelledBox> boxes;
        ASSERT_NO_FATAL_FAILURE(ReadBackTruth(rendered, folder.file(QStringLiteral("truth.json")), &boxes));
        int nHand = 0;
        for (const LabelledBox& box : boxes) {
            const bool bDrawnByHand =
                box.label == QLatin1String("acc.sharp") || box.label == QLatin1String("acc.flat") ||
                box.label == QLatin1String("acc.natural") || box.label == QLatin1String("rest.quarter") ||
                box.label == QLatin1String("rest.quarter.dotted") || box.label == QLatin1String("rest.8th") ||
                box.label == QLatin1String("rest.half") || box.label == QLatin1String("rest.whole") ||
                box.label.startsWith(QLatin1String("dyn."));
            EXPECT_EQ(box.bHand, page.style.bHand && bDrawnByHand) << box.label.toStdString();
            nHand += box.bHand;
        }
        EXPECT_EQ(nHand > 0, page.style.bHand);
    }

    // The same two compositions through the model maker: the sharp (46) has one template per drawing.
    const QString samples = folder.file(QStringLiteral("samples"));
    ASSERT_TRUE(SampleSet::Write(glyphs, options, samples).bOk);
    const EngineModelResult result =
        MakeEngineModel(samples, folder.file(QStringLiteral("OCRBinary")), EngineModelOptions());
    ASSERT_TRUE(result.bOk) << result.message.toStdString();
    int nSharpTemplates = 0;
    for (const auto& symbol : result.symbols)
        nSharpTemplates += symbol.first == 46;
    EXPECT_EQ(nSharpTemplates, 2);
}

// A page copied by hand is laid out as its engraved twin: every other symbol stands on the same pixels, so
// adding the hand drawings changes no sample of the symbols they do not replace; each hand drawing stands
// where the glyph it replaces stands.
TEST(SampleHandGlyphsTest, AHandPageIsLaidOutAsItsEngravedTwin)
{
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    SampleSetOptions options;
    options.nPages = 3;
    options.copies = {SampleCopy::Clean};
    for (const SamplePagePlan& plan : SampleSet::Plan(options)) {
        const ComposedPage engraved = SamplePageComposer::Compose(
            glyphs, plan.nSeed, plan.nDpi, plan.nWidth, plan.nHeight, plan.dSpace, SampleHandChoice::Engraved);
        const ComposedPage hand = SamplePageComposer::Compose(glyphs, plan.nSeed, plan.nDpi, plan.nWidth,
                                                              plan.nHeight, plan.dSpace, SampleHandChoice::Hand);
        ASSERT_FALSE(engraved.style.bHand);
        ASSERT_TRUE(hand.style.bHand);
        ASSERT_EQ(hand.elements.size(), engraved.elements.size());
        int nHand = 0;
        for (int i = 0; i < hand.elements.size(); ++i) {
            const SampleElement& a = engraved.elements[i];
            const SampleElement& b = hand.elements[i];
            SCOPED_TRACE(b.label.toStdString());
            ASSERT_EQ(a.label, b.label);
            EXPECT_FALSE(a.bHand);
            const QRectF boxA = a.path.boundingRect(), boxB = b.path.boundingRect();
            if (!b.bHand) {
                EXPECT_EQ(boxA, boxB);
                continue;
            }
            ++nHand;
            EXPECT_NE(a.path, b.path);
            const QRectF common = boxA.intersected(boxB);
            EXPECT_GT(common.width() * common.height(), 0.8 * boxA.width() * boxA.height());
        }
        EXPECT_GT(nHand, 10);
    }
}
