#include "BuilderFixture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

using BrushTimeSignsTest = BuilderTest;

// The page pixels of one engine unit (the fixture's page spacing) and of a staff space.
constexpr double kUnit = kPageSpacing / 16384.0;
constexpr double kSpace = BuilderTest::kStaffSize / 4.0 * kUnit;
constexpr int kTop = 100;  // engine row of the staff's top line
constexpr int kLeft = 40;  // engine column of the staff's left end
constexpr double kPi = 3.14159265358979323846;

enum class Ink
{
    None,
    BrushC,
    BrushCutC,
    EvenBrushCutC,
    HalfNote,
};

// A brush stroke along the arc of the ellipse (rx, ry) about the point centre from angle a0 on by span
// (radians, y down), halfWidthAt(angle) out to each side of the arc; the outline is closed from both sides.
template <typename HalfWidthAt>
QPainterPath BrushArc(QPointF centre, double rx, double ry, double a0, double span, HalfWidthAt halfWidthAt)
{
    QPolygonF outer, inner;
    for (int i = 0; i <= 48; ++i) {
        const double a = a0 + span * i / 48;
        const double w = halfWidthAt(a);
        const QPointF p = centre + QPointF(rx * std::cos(a), ry * std::sin(a));
        const QPointF n(std::cos(a), std::sin(a));
        outer << p + n * w;
        inner.prepend(p - n * w);
    }
    QPainterPath path;
    path.addPolygon(outer + inner);
    path.closeSubpath();
    return path;
}

// A brush C about the point centre: heavy on its left, thin at its ends, as a copyist's brush writes it.
QPainterPath BrushC(QPointF centre)
{
    return BrushArc(centre, 0.85 * kSpace, 1.0 * kSpace, 0.3 * kPi, 1.4 * kPi, [](double a) {
        return (0.15 + 0.35 * std::sqrt(std::max(0.0, -std::cos(a)))) * kSpace / 2;
    });
}

// A round brush's C about the point centre: narrow, at nearly one weight all round but broadest at its foot,
// pressed heavy where it starts at its head, its lower end curling up to the middle; a stroke runs through it
// left of its middle and well out above and below. While every drawn hand shaded its C on the back alone and
// the sign was compared with its whole stroke, such a sign lay far from all of them.
QPainterPath EvenBrushCutC(QPointF centre)
{
    QPainterPath path = BrushArc(centre, 0.7 * kSpace, 1.1 * kSpace, 0.05 * kPi, 1.45 * kPi, [](double a) {
        return (0.27 + 0.1 * std::max(0.0, std::sin(a))) * kSpace / 2;
    });
    path.addEllipse(centre + QPointF(0.1 * kSpace, -0.75 * kSpace), 0.4 * kSpace, 0.35 * kSpace);
    path.addRect(QRectF(centre.x() - 0.2 * kSpace, centre.y() - 2.3 * kSpace, 0.24 * kSpace, 4.6 * kSpace));
    return path;
}

// One staff of five lines (its top line at engine row top), one bar, and at the bar's start (after a treble
// clef the engine read) the ink asked for, as a page image the builder reads.
SemPageServices PageWith(Ink ink, int nTop = kTop)
{
    SemPageServices services;
    QImage page(BuilderTest::kImageHeight * 7 / 10, BuilderTest::kImageHeight, QImage::Format_Grayscale8);
    page.fill(255);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double top = nTop * kUnit, left = kLeft * kUnit;
    for (int i = 0; i < 5; ++i)
        painter.fillRect(QRectF(left, top + i * kSpace - 1, 400 * kUnit, 3), Qt::black);
    const QPointF centre(left + 30 * kUnit, top + 2 * kSpace);
    QPainterPath drawn;
    switch (ink) {
    case Ink::None:
        break;
    case Ink::BrushC:
        drawn = BrushC(centre);
        break;
    case Ink::BrushCutC:
        drawn = BrushC(centre);
        drawn.addRect(QRectF(centre.x() - 0.1 * kSpace, centre.y() - 2.2 * kSpace, 0.22 * kSpace, 4.4 * kSpace));
        break;
    case Ink::EvenBrushCutC:
        drawn = EvenBrushCutC(centre);
        break;
    case Ink::HalfNote: {
        // On the bottom space, its stem up: as tall as a cut C and about the staff's middle as one is.
        const QPointF at = centre + QPointF(0, 1.5 * kSpace);
        QPainterPath head;
        head.addEllipse(at, 0.65 * kSpace, 0.48 * kSpace);
        QPainterPath hole;
        hole.addEllipse(at, 0.4 * kSpace, 0.2 * kSpace);
        drawn = head.subtracted(hole);
        drawn.addRect(QRectF(at.x() + 0.52 * kSpace, at.y() - 3.5 * kSpace, 0.14 * kSpace, 3.5 * kSpace));
        break;
    }
    }
    drawn.setFillRule(Qt::WindingFill);
    painter.fillPath(drawn, Qt::black);
    painter.end();
    services.pageBitmap = page;
    return services;
}

// The engine hands over the bar with no time sign; the builder reads a brush C or cut C after the clef by its
// shape and sets the bar's time (the next bar takes it over), and reads nothing into a bar whose start holds
// no sign (a note's hollow head with its stem is no C with a stroke).
TEST_F(BrushTimeSignsTest, ABrushCOrCutCAtTheBarsStartIsItsTime)
{
    struct Case
    {
        Ink ink;
        bool recognized;
        int up;
    };
    const Case cases[] = {
        {Ink::BrushC, true, 4},        {Ink::BrushCutC, true, 2}, {Ink::EvenBrushCutC, true, 2},
        {Ink::None, false, 4},         {Ink::HalfNote, false, 4}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        score->GetHeadSize()->SetPrintPaperWidth(210);
        score->GetHeadSize()->SetPrintPaperHeight(297);
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        const int system = tree.AddSystem(kTop, kLeft, 400, 64);
        const int staff = tree.AddStaff(system, kTop, kStaffSize);
        tree.AddBar(system, staff, {semkit::Clef(6, 0), semkit::Barline(200)});
        tree.AddBar(system, staff, {semkit::Barline(400)});
        const SemPageServices services = PageWith(c.ink);
        Build(tree, &services);
        CScTimeSignMsg* time = TimeOf(Bar(0, 0));
        ASSERT_NE(time, nullptr);
        const int ink = static_cast<int>(c.ink);
        EXPECT_EQ(time->IsRecognizedTimeSignature(), c.recognized) << ink;
        EXPECT_EQ(time->GetTimeUp(), c.up) << ink;
        EXPECT_EQ(time->GetTimeDn(), c.up) << ink;
        if (c.recognized) {
            EXPECT_TRUE(time->IsStyleFlag1()) << ink; // shown as the sign, not as figures
            EXPECT_EQ(TimeOf(Bar(0, 1))->GetTimeUp(), c.up) << ink;
            EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetBarTime(), CMFraction(c.up, c.up)) << ink;
        }
    }
}

// A later system prints a time only where it changes: a brush C there is left to the engine, and the bar
// keeps the time of the system before.
TEST_F(BrushTimeSignsTest, ABrushCutCOfALaterSystemIsNotRead)
{
    semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
    for (int top : {kTop, 300}) {
        const int system = tree.AddSystem(top, kLeft, 400, 64);
        const int staff = tree.AddStaff(system, top, kStaffSize);
        tree.AddBar(system, staff, {semkit::Clef(6, 0), semkit::Barline(400)});
    }
    const SemPageServices services = PageWith(Ink::BrushCutC, 300);
    Build(tree, &services);
    CScTimeSignMsg* time = TimeOf(Bar(0, 1));
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->IsRecognizedTimeSignature());
    EXPECT_EQ(time->GetTimeUp(), 4);
    // The same ink in the page's first bar is read: the case above is left by where it stands, not by its
    // shape.
    score = std::make_unique<CScScore>();
    score->GetHeadSize()->SetPrintPaperWidth(210);
    score->GetHeadSize()->SetPrintPaperHeight(297);
    semkit::SemTree first(kEngineHeight, kImageHeight, kPageSpacing);
    const int system = first.AddSystem(300, kLeft, 400, 64);
    const int staff = first.AddStaff(system, 300, kStaffSize);
    first.AddBar(system, staff, {semkit::Clef(6, 0), semkit::Barline(400)});
    Build(first, &services);
    EXPECT_TRUE(TimeOf(Bar(0, 0))->IsRecognizedTimeSignature());
    EXPECT_EQ(TimeOf(Bar(0, 0))->GetTimeUp(), 2);
}

} // namespace
