#include "SampleTruthKit.h"

#include "tools/modeldata/SamplePageComposer.h"
#include "tools/modeldata/SamplePageRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

ComposedStaff StaffAt(double dTop)
{
    ComposedStaff staff;
    for (int i = 0; i < 5; ++i)
        staff.lines << QLineF(20, dTop + 10 * i, 180, dTop + 10 * i);
    staff.dSpace = 10;
    staff.dLineWidth = 2;
    return staff;
}

// A bar line drawn on through the staves of a system is boxed once on each staff, from the staff's top line
// (less half a line) down to the next staff's top line, the last piece down to the line's end; a line on one
// staff keeps its one box. The glyph stays one symbol, boxed whole, as the models learn it.
TEST(SampleBarTruthTest, ALineThroughStavesIsBoxedStaffByStaff)
{
    struct Case
    {
        const char* pszName;
        QVector<QRectF> outlines; // the glyph's outlines, in page pixels
        QVector<QRectF> expected; // the bar-line boxes of the truth, staff by staff, left to right
    };
    // Staves with top lines at 40, 140 and 240, five lines 10 pixels apart, 2 pixels thick.
    const QVector<Case> cases = {
        {"on one staff", {QRectF(50, 39, 3, 42)}, {QRectF(50, 39, 3, 42)}},
        {"on the lower staff only", {QRectF(50, 139, 3, 42)}, {QRectF(50, 139, 3, 42)}},
        {"through two staves",
         {QRectF(50, 39, 3, 142)},
         {QRectF(QPointF(50, 39), QPointF(53, 140)), QRectF(QPointF(50, 139), QPointF(53, 181))}},
        {"double, through two staves",
         {QRectF(50, 39, 3, 142), QRectF(58, 39, 3, 142)},
         {QRectF(QPointF(50, 39), QPointF(53, 140)), QRectF(QPointF(58, 39), QPointF(61, 140)),
          QRectF(QPointF(50, 139), QPointF(53, 181)), QRectF(QPointF(58, 139), QPointF(61, 181))}},
        {"repeat, its dots on their staves",
         {QRectF(50, 39, 3, 142), QRectF(58, 54, 6, 6), QRectF(58, 154, 6, 6)},
         {QRectF(QPointF(50, 39), QPointF(53, 140)), QRectF(58, 54, 6, 6),
          QRectF(QPointF(50, 139), QPointF(53, 181)), QRectF(58, 154, 6, 6)}},
        {"a system's opening line through three staves",
         {QRectF(20, 39, 3, 242)},
         {QRectF(QPointF(20, 39), QPointF(23, 140)), QRectF(QPointF(20, 139), QPointF(23, 240)),
          QRectF(QPointF(20, 239), QPointF(23, 281))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ComposedPage page;
        page.nDpi = 300;
        page.nWidth = 200;
        page.nHeight = 300;
        page.dSpace = 10;
        page.staves = {StaffAt(40), StaffAt(140), StaffAt(240)};
        page.elements << BarLineElement(QStringLiteral("bar.single"), c.outlines);
        const RenderedPage rendered = SamplePageRenderer::Render(page, SampleVariant());
        EXPECT_EQ(rendered.truth.barlines, c.expected);
        ASSERT_EQ(rendered.truth.symbols.size(), 1);
        QRectF whole;
        for (const QRectF& outline : c.outlines)
            whole |= outline;
        EXPECT_EQ(rendered.truth.symbols.first().box, whole);
    }
}

double MiddleLineAt(const SampleStaffTruth& staff, double x)
{
    const QLineF& line = staff.lines[staff.lines.size() / 2];
    const double t = line.dx() == 0 ? 0 : (x - line.x1()) / line.dx();
    return line.y1() + t * line.dy();
}

// On composed pages, upright, turned and at a lower resolution, no bar-line box reaches over the middle
// lines of two staves, a stroke's box (two spaces tall or more) crosses one, and every staff a drawn bar
// line crosses holds a box of it there: the lines a reader finds staff by staff each meet one box. A turned
// or smaller copy has as many boxes as the upright page it prints.
TEST(SampleBarTruthTest, ComposedLinesThroughStavesHaveABoxOnEachStaff)
{
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    struct Composition
    {
        uint64_t nSeed;
        int nDpi;
        double dSpace;
        QVector<std::pair<double, int>> copies; // turn in degrees, printed dpi (0: the composition's)
    };
    // A page composed at 600 dpi and printed at 150 shrinks the overlap of a line's pieces to a quarter
    // pixel; on a turned page of small spaces the boxes of a repeat sign's strokes and dots overlap.
    const QVector<Composition> compositions = {
        {5, 300, 20.0, {{1.8, 0}, {0.0, 150}}},
        {6, 300, 20.0, {{-2.4, 0}}},
        {8, 600, 31.37, {{0.0, 150}, {-2.4, 150}}},
        {23, 240, 12.75, {{-2.4, 0}}},
    };
    int nThrough = 0;
    for (const Composition& composition : compositions) {
        const ComposedPage page = SamplePageComposer::Compose(
            glyphs, composition.nSeed, composition.nDpi, static_cast<int>(std::lround(8.27 * composition.nDpi)),
            static_cast<int>(std::lround(11.69 * composition.nDpi)), composition.dSpace,
            SampleHandChoice::Engraved, true);
        QVector<std::pair<double, int>> prints = {{0.0, 0}};
        prints += composition.copies;
        int nUpright = -1;
        for (const auto& [dAngle, nDpi] : prints) {
            SCOPED_TRACE(testing::Message() << "seed " << composition.nSeed << ", turned " << dAngle << ", dpi "
                                            << nDpi);
            SampleVariant variant;
            variant.dAngle = dAngle;
            variant.nDpi = nDpi;
            const RenderedPage rendered = SamplePageRenderer::Render(page, variant);
            const SampleTruth& truth = rendered.truth;
            if (nUpright < 0)
                nUpright = truth.barlines.size();
            EXPECT_EQ(truth.barlines.size(), nUpright);
            for (const QRectF& box : truth.barlines) {
                int nMiddles = 0;
                for (const SampleStaffTruth& staff : truth.staves) {
                    const double y = MiddleLineAt(staff, box.center().x());
                    nMiddles += box.top() < y && box.bottom() > y;
                }
                const bool bStroke = box.height() >= 2 * truth.staves.first().dSpace;
                EXPECT_EQ(nMiddles, bStroke ? 1 : 0)
                    << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            }
            for (const SampleSymbolTruth& symbol : truth.symbols) {
                if (symbol.cls != QLatin1String("BarLine"))
                    continue;
                const double x = symbol.box.center().x();
                int nCrossed = 0;
                for (const SampleStaffTruth& staff : truth.staves) {
                    const double y = MiddleLineAt(staff, x);
                    if (!(symbol.box.top() < y && symbol.box.bottom() > y))
                        continue;
                    ++nCrossed;
                    bool bBoxed = false;
                    for (const QRectF& box : truth.barlines)
                        bBoxed |= symbol.box.contains(box) && box.top() < MiddleLineAt(staff, box.center().x()) &&
                                  box.bottom() > MiddleLineAt(staff, box.center().x());
                    EXPECT_TRUE(bBoxed) << symbol.label.toStdString() << " at " << x << "," << y;
                }
                nThrough += nCrossed > 1;
            }
        }
    }
    EXPECT_GT(nThrough, 4); // the pages join their systems' staves with lines that run through
}

} // namespace
