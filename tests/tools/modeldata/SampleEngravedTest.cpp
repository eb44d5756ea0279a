#include "tools/modeldata/SamplePageComposer.h"
#include "tools/modeldata/SampleSet.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class SampleEngravedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_glyphs.Load(&error)) << error.toStdString();
    }

    SampleGlyphs m_glyphs;
};

struct Band
{
    double dTop = 0;    // top line
    double dBottom = 0; // bottom line
    double dLeft = 0;
    int nSystem = 0;
};

QVector<Band> Bands(const ComposedPage& page)
{
    QVector<Band> bands;
    for (const ComposedStaff& staff : page.staves)
        bands << Band{staff.lines.first().y1(), staff.lines.last().y1(), staff.lines.first().x1(), staff.nSystem};
    return bands;
}

// The staff an element's middle lies on or near (within dReach of its outer lines), or -1.
int StaffOf(const QVector<Band>& bands, const QRectF& box, double dReach)
{
    for (int i = 0; i < bands.size(); ++i)
        if (box.center().y() >= bands[i].dTop - dReach && box.center().y() <= bands[i].dBottom + dReach)
            return i;
    return -1;
}

// A staff's bar lines (their left edges) and time signatures (left edges, the digits of one signature
// together), in page pixels rounded to whole ones.
struct StaffMarks
{
    QVector<int> bars;
    QVector<int> times;
    QStringList metres; // of each time signature, "4/4" also for common time
};

QVector<StaffMarks> MarksOf(const ComposedPage& page, const QVector<Band>& bands)
{
    QVector<StaffMarks> marks(bands.size());
    struct TimeBox
    {
        QRectF box;
        QString label;
    };
    QVector<QVector<TimeBox>> timeBoxes(bands.size());
    for (const SampleElement& element : page.elements) {
        const QRectF box = element.path.boundingRect();
        if (element.cls == QLatin1String("BarLine") && element.label != QLatin1String("bar.system")) {
            // A bar line drawn through several staves stands on each.
            for (int i = 0; i < bands.size(); ++i)
                if (box.top() <= bands[i].dBottom && box.bottom() >= bands[i].dTop)
                    marks[i].bars << static_cast<int>(std::lround(box.left()));
        } else if (element.cls == QLatin1String("TimeSig")) {
            const int i = StaffOf(bands, box, 0);
            if (i >= 0)
                timeBoxes[i] << TimeBox{box, element.label};
        }
    }
    for (int i = 0; i < bands.size(); ++i) {
        std::sort(timeBoxes[i].begin(), timeBoxes[i].end(),
                  [](const TimeBox& a, const TimeBox& b) { return a.box.left() < b.box.left(); });
        double dGroupRight = -1;
        QString top, bottom;
        const double dMiddle = (bands[i].dTop + bands[i].dBottom) / 2;
        auto closeGroup = [&]() {
            if (!top.isEmpty() || !bottom.isEmpty())
                marks[i].metres << top + QLatin1Char('/') + bottom;
            top.clear();
            bottom.clear();
        };
        for (const TimeBox& time : timeBoxes[i]) {
            if (time.box.left() > dGroupRight) {
                closeGroup();
                marks[i].times << static_cast<int>(std::lround(time.box.left()));
            }
            dGroupRight = std::max(dGroupRight, time.box.right());
            if (time.label == QLatin1String("time.common")) {
                top = QStringLiteral("4");
                bottom = QStringLiteral("4");
            } else if (time.label == QLatin1String("time.cut")) {
                top = QStringLiteral("2");
                bottom = QStringLiteral("2");
            } else {
                (time.box.center().y() < dMiddle ? top : bottom) += time.label.mid(5);
            }
        }
        closeGroup();
        std::sort(marks[i].bars.begin(), marks[i].bars.end());
        std::sort(marks[i].times.begin(), marks[i].times.end());
    }
    return marks;
}

// Composed engraved, every system's staves have their bar lines and time signatures at the same places; a
// time signature changes the metre, after a bar line (or opening the staff) with no note or rest between; a clef that changes
// within a staff stands on five lines and is followed by a note before any rest or bar line; a one-line
// staff has no accidentals nor octave signs.
TEST_F(SampleEngravedTest, EngravedPagesAlignBarsAndChangeTimeAndClefOnlyWhereScoresDo)
{
    int nSystemsOfMoreStaves = 0, nTimeChanges = 0, nClefChanges = 0, nOneLineStaves = 0;
    for (uint64_t nSeed = 1; nSeed <= 6 || (nOneLineStaves == 0 && nSeed <= 60); ++nSeed) {
        SCOPED_TRACE(nSeed);
        const ComposedPage page =
            SamplePageComposer::Compose(m_glyphs, nSeed, 300, 2480, 3508, 20.0, SampleHandChoice::BySeed, true);
        const QVector<Band> bands = Bands(page);
        const QVector<StaffMarks> marks = MarksOf(page, bands);
        ASSERT_FALSE(bands.isEmpty());
        // A percussion line alters no pitch and shifts no octave.
        for (const ComposedStaff& staff : page.staves)
            nOneLineStaves += staff.lines.size() == 1;
        for (const SampleElement& element : page.elements) {
            const int i = StaffOf(bands, element.path.boundingRect(), 3 * page.dSpace);
            if (i >= 0 && page.staves[i].lines.size() == 1) {
                EXPECT_NE(element.cls.toStdString(), "Accidental");
                EXPECT_NE(element.cls.toStdString(), "OttavaSegment");
            }
        }

        // A time signature changes the metre; it never restates the one in force.
        QString inForce;
        for (int i = 0; i < bands.size(); ++i) {
            if (i > 0 && bands[i].nSystem == bands[i - 1].nSystem)
                continue;
            for (const QString& metre : marks[i].metres) {
                EXPECT_NE(metre.toStdString(), inForce.toStdString()) << "staff " << i;
                inForce = metre;
            }
        }
        for (int i = 1; i < bands.size(); ++i) {
            if (bands[i].nSystem != bands[i - 1].nSystem)
                continue;
            ++nSystemsOfMoreStaves;
            EXPECT_EQ(marks[i].bars, marks[i - 1].bars) << "staff " << i;
            EXPECT_EQ(marks[i].times, marks[i - 1].times) << "staff " << i;
        }

        // What stands on each staff, left to right: notes, rests, bar lines, clefs, time signatures.
        struct Item
        {
            double dLeft;
            double dRight;
            QString cls;
            bool bOneLine;
        };
        QVector<QVector<Item>> items(bands.size());
        for (const SampleElement& element : page.elements) {
            const QRectF box = element.path.boundingRect();
            static const QSet<QString> kKinds = {QStringLiteral("Note"), QStringLiteral("Rest"),
                                                 QStringLiteral("Clef"), QStringLiteral("TimeSig")};
            if (element.cls == QLatin1String("BarLine")) {
                for (int i = 0; i < bands.size(); ++i)
                    if (box.top() <= bands[i].dBottom && box.bottom() >= bands[i].dTop)
                        items[i] << Item{box.left(), box.right(), element.cls, false};
            } else if (kKinds.contains(element.cls)) {
                const int i = StaffOf(bands, box, 3 * page.dSpace);
                if (i >= 0)
                    items[i] << Item{box.left(), box.right(), element.cls, page.staves[i].lines.size() == 1};
            }
        }
        for (int i = 0; i < bands.size(); ++i) {
            SCOPED_TRACE(i);
            QVector<Item>& row = items[i];
            std::sort(row.begin(), row.end(), [](const Item& a, const Item& b) { return a.dLeft < b.dLeft; });
            bool bMusicSinceBar = false; // a note or rest since the last bar line or the staff's start
            bool bFirstClef = true;
            for (int n = 0; n < row.size(); ++n) {
                const Item& item = row[n];
                if (item.cls == QLatin1String("BarLine")) {
                    bMusicSinceBar = false;
                } else if (item.cls == QLatin1String("Note") || item.cls == QLatin1String("Rest")) {
                    bMusicSinceBar = true;
                } else if (item.cls == QLatin1String("TimeSig")) {
                    EXPECT_FALSE(bMusicSinceBar) << "time signature at x " << item.dLeft;
                    nTimeChanges += n > 0 && row[n - 1].cls == QLatin1String("BarLine");
                } else if (item.cls == QLatin1String("Clef")) {
                    if (bFirstClef) {
                        bFirstClef = false;
                        continue;
                    }
                    ++nClefChanges;
                    EXPECT_FALSE(item.bOneLine) << "clef change on a one-line staff at x " << item.dLeft;
                    // The next note, rest or bar line to its right is a note.
                    QString next;
                    for (int m = n + 1; m < row.size() && next.isEmpty(); ++m)
                        if (row[m].dLeft >= item.dRight && row[m].cls != QLatin1String("TimeSig") &&
                            row[m].cls != QLatin1String("Clef"))
                            next = row[m].cls;
                    EXPECT_EQ(next, QStringLiteral("Note")) << "clef change at x " << item.dLeft;
                }
            }
        }
    }
    // The pages hold what the rules are about.
    EXPECT_GT(nSystemsOfMoreStaves, 2);
    EXPECT_GT(nTimeChanges, 2);
    EXPECT_GT(nClefChanges, 2);
    EXPECT_GT(nOneLineStaves, 0);
}

// The default composition is what the model data is made from: the same seed composes the same page with
// the option off as without it, and engraving changes it.
TEST_F(SampleEngravedTest, EngravingIsOnlyAnOption)
{
    const ComposedPage plain = SamplePageComposer::Compose(m_glyphs, 3, 300, 2480, 3508, 20.0);
    const ComposedPage off =
        SamplePageComposer::Compose(m_glyphs, 3, 300, 2480, 3508, 20.0, SampleHandChoice::BySeed, false);
    const ComposedPage on =
        SamplePageComposer::Compose(m_glyphs, 3, 300, 2480, 3508, 20.0, SampleHandChoice::BySeed, true);
    ASSERT_EQ(plain.elements.size(), off.elements.size());
    for (int i = 0; i < plain.elements.size(); ++i)
        ASSERT_EQ(plain.elements[i].path, off.elements[i].path) << i;
    bool bDiffers = on.elements.size() != plain.elements.size();
    for (int i = 0; i < std::min(on.elements.size(), plain.elements.size()) && !bDiffers; ++i)
        bDiffers = on.elements[i].path != plain.elements[i].path;
    EXPECT_TRUE(bDiffers);
}

// The copies for pages the models never saw come on top of the training copies: planning them changes none
// of the others, and each is what its name says.
TEST(SampleHeldOutCopiesTest, ExtraCopiesLeaveTheOthersAsTheyWere)
{
    SampleSetOptions options;
    options.nPages = 40;
    options.copies = {SampleCopy::Clean, SampleCopy::Rotated, SampleCopy::Noisy, SampleCopy::Resolution,
                      SampleCopy::Ink};
    const QVector<SamplePagePlan> before = SampleSet::Plan(options);
    options.copies << SampleCopy::Tilted << SampleCopy::Light << SampleCopy::Low;
    const QVector<SamplePagePlan> after = SampleSet::Plan(options);
    QVector<SamplePagePlan> kept;
    int nPositive = 0, nNegative = 0;
    QSet<QString> names;
    for (const SamplePagePlan& plan : after) {
        EXPECT_FALSE(names.contains(plan.name)) << plan.name.toStdString();
        names.insert(plan.name);
        if (plan.name.endsWith(QLatin1String("-light"))) {
            EXPECT_GE(plan.variant.dLight, 0.2);
            EXPECT_LE(plan.variant.dLight, 0.4);
        } else if (plan.name.endsWith(QLatin1String("-150dpi"))) {
            EXPECT_EQ(plan.variant.nDpi, 150);
        } else if (std::fabs(plan.variant.dAngle) > 1.5) {
            EXPECT_LE(std::fabs(plan.variant.dAngle), 3.0);
            nPositive += plan.variant.dAngle > 0;
            nNegative += plan.variant.dAngle < 0;
        } else {
            kept << plan;
        }
    }
    EXPECT_GT(nPositive, 5);
    EXPECT_GT(nNegative, 5);
    ASSERT_EQ(kept.size(), before.size());
    for (int i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].name, before[i].name);
        EXPECT_EQ(kept[i].variant.dAngle, before[i].variant.dAngle);
        EXPECT_EQ(kept[i].variant.nDpi, before[i].variant.nDpi);
        EXPECT_EQ(kept[i].variant.dNoise, before[i].variant.dNoise);
        EXPECT_EQ(kept[i].variant.dStrokePixels, before[i].variant.dStrokePixels);
    }
}

// Uneven light darkens the paper towards one side, yet leaves it lighter than middle gray, and moves no
// truth box.
TEST(SampleHeldOutCopiesTest, UnevenLightShadesThePaperAndKeepsTheBoxes)
{
    ComposedPage page;
    page.nDpi = 300;
    page.nWidth = 400;
    page.nHeight = 300;
    page.dSpace = 20;
    SampleElement element;
    element.label = QStringLiteral("rest.breve");
    element.cls = QStringLiteral("Rest");
    element.path.addRect(QRectF(180, 130, 40, 40));
    element.dThinnest = 40;
    page.elements << element;
    SampleVariant light;
    light.dLight = 0.4;
    light.dLightAngle = 0; // darker towards the right
    const RenderedPage plain = SamplePageRenderer::Render(page, SampleVariant());
    const RenderedPage lit = SamplePageRenderer::Render(page, light);
    ASSERT_EQ(lit.truth.symbols.size(), 1);
    EXPECT_EQ(lit.truth.symbols[0].box, plain.truth.symbols[0].box);
    const int nLeft = qGray(lit.image.pixel(2, 150)), nRight = qGray(lit.image.pixel(397, 150));
    EXPECT_GT(nLeft, nRight + 40);
    EXPECT_LT(nRight, 200);
    EXPECT_GT(nRight, 128); // still paper
    EXPECT_LT(qGray(lit.image.pixel(200, 150)), 30);
}

// A thinner print wears every stroke away at the edge of its ink. A sign drawn as strokes that overlap (a
// sharp's uprights across its bars) is one blot of ink on paper: the outlines of one stroke inside another
// are no edge, and no pale seam may open along them, or the thin upright is cut from the bars.
TEST(SampleHeldOutCopiesTest, AThinnerPrintWearsTheInkOfOverlappingStrokesAtItsOuterEdgeOnly)
{
    ComposedPage page;
    page.nDpi = 300;
    page.nWidth = 200;
    page.nHeight = 200;
    page.dSpace = 10;
    SampleElement element;
    element.label = QStringLiteral("accidental.sharp");
    element.cls = QStringLiteral("Accidental");
    for (double dUpright : {100.0, 110.0})
        element.path.addRect(QRectF(dUpright, 60, 2.5, 80));
    for (double dBar : {85.0, 105.0})
        element.path.addRect(QRectF(94, dBar, 24, 6));
    element.path.setFillRule(Qt::WindingFill);
    element.dThinnest = 2.5;
    page.elements << element;
    const RenderedPage plain = SamplePageRenderer::Render(page, SampleVariant());
    auto ink = [](const QImage& image, int y, int x0, int x1) {
        int nInk = 0;
        for (int x = x0; x < x1; ++x)
            nInk += 255 - qGray(image.pixel(x, y));
        return nInk;
    };
    for (double dThinning : {-0.4, -0.5}) {
        SCOPED_TRACE(dThinning);
        SampleVariant thin;
        thin.dStrokePixels = dThinning;
        const RenderedPage rendered = SamplePageRenderer::Render(page, thin);
        // The uprights above the bars are thinner than in the plain print,
        EXPECT_LT(ink(rendered.image, 70, 96, 116), ink(plain.image, 70, 96, 116) - 255 / 2);
        // but across each bar's middle rows the ink runs unbroken through both uprights.
        for (int y : {87, 88, 107, 108}) {
            for (int x = 96; x < 116; ++x)
                EXPECT_LT(qGray(rendered.image.pixel(x, y)), 64) << "row " << y << " column " << x;
        }
    }
}

} // namespace
