#include "foundation/ui/CMKnobCtrl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QToolTip>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kImages = 9301; // resource number of the test knob
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Puts a 64 x 64 knob (white) and its lit arc (red) where the knob looks for resource images, by compiling
// them into a resource file with the platform's resource compiler.
bool RegisterKnobImages()
{
    static QTemporaryDir folder;
    static bool bDone = false;
    if (bDone)
        return true;
    QImage knob(64, 64, QImage::Format_RGB32);
    knob.fill(Qt::white);
    QImage lit(64, 64, QImage::Format_RGB32);
    lit.fill(Qt::red);
    const QDir dir(folder.path());
    if (!knob.save(dir.filePath(QStringLiteral("%1_0.PNG").arg(kImages)), "PNG") ||
        !lit.save(dir.filePath(QStringLiteral("%1_1.PNG").arg(kImages)), "PNG"))
        return false;
    QFile qrc(dir.filePath(QStringLiteral("knob.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return false;
    qrc.write(QStringLiteral("<RCC><qresource prefix=\"/VorlisScan/images\"><file>%1_0.PNG</file>"
                             "<file>%1_1.PNG</file></qresource></RCC>")
                  .arg(kImages)
                  .toUtf8());
    qrc.close();
    QProcess rcc;
    rcc.setWorkingDirectory(folder.path());
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
              {QStringLiteral("--binary"), qrc.fileName(), QStringLiteral("-o"), dir.filePath("knob.rcc")});
    if (!rcc.waitForFinished(30000) || rcc.exitCode() != 0)
        return false;
    bDone = QResource::registerResource(dir.filePath("knob.rcc"));
    return bDone;
}

class KnobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterKnobImages());
        knob.LoadImages(kImages);
        knob.resize(64, 64);
        knob.Init();
    }

    QImage Render()
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::green);
        knob.render(&image);
        return image;
    }

    QPoint Centre() const { return knob.mapToGlobal(QPoint(32, 32)); }

    void SendMouse(QEvent::Type type, QPoint ptScreen, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, knob.mapFromGlobal(ptScreen), ptScreen, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&knob, &event);
    }

    CMKnobCtrl knob;
};

int RegionArea(const QRegion& region)
{
    int n = 0;
    for (const QRect& r : region)
        n += r.width() * r.height();
    return n;
}

} // namespace

TEST_F(KnobTest, ValueToAngleSpansTheRangeBetweenTheGaps)
{
    struct Case
    {
        int nValue;
        double fDegrees;
    };
    for (const Case& c : {Case{0, 30}, Case{50, 180}, Case{100, 330}, Case{25, 105}})
        EXPECT_NEAR(knob.ValueToAngle(c.nValue), c.fDegrees * kDegree, 1e-6) << c.nValue;
    knob.SetGapAngles(0, 0);
    EXPECT_NEAR(knob.ValueToAngle(25), 90 * kDegree, 1e-6);
    knob.SetRange(7, 7);
    EXPECT_EQ(knob.ValueToAngle(7), 0.0);
}

TEST_F(KnobTest, PointToValueMeasuresClockwiseFromStraightDown)
{
    knob.move(100, 100);
    knob.show();
    struct Case
    {
        QPoint offset; // from the knob's centre, screen pixels
        int nExpected;
    };
    const Case cases[] = {
        {{0, -20}, 50},   // straight up: 180 degrees
        {{-20, 0}, 20},   // left: 90
        {{20, 0}, 80},    // right: 270
        {{-20, -20}, 35}, // up-left: 135
        {{20, -20}, 65},  // up-right: 225
        {{-7, 20}, 0},    // about 19 degrees, inside the start gap
        {{5, 19}, 100},   // about 345 degrees, inside the end gap
    };
    for (const Case& c : cases)
        EXPECT_EQ(knob.PointToValue(0, Centre() + c.offset), c.nExpected)
            << c.offset.x() << "," << c.offset.y();
    knob.SetRange(40, 40);
    EXPECT_EQ(knob.PointToValue(0, Centre() + QPoint(0, -20)), 40);
}

TEST_F(KnobTest, SetValueClampsAndShowsTheValueAsTooltip)
{
    EXPECT_EQ(knob.toolTip(), QStringLiteral("0"));
    knob.SetTipPrefix(CMString("Volume "));
    struct Case
    {
        int nSet;
        int nStored;
    };
    for (const Case& c : {Case{150, 100}, Case{-5, 0}, Case{42, 42}}) {
        knob.SetValue(c.nSet, true);
        EXPECT_EQ(knob.GetValue(), c.nStored);
        EXPECT_EQ(knob.toolTip(), QStringLiteral("Volume %1").arg(c.nStored));
    }
    EXPECT_EQ(QToolTip::font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(QToolTip::font().pointSize(), 12);

    knob.SetRange(0, 10); // the value is not clamped again
    EXPECT_EQ(knob.GetValue(), 42);
    knob.Init();
    EXPECT_EQ(knob.GetMin(), 0);
    EXPECT_EQ(knob.GetMax(), 100);
    EXPECT_EQ(knob.GetValue(), 0);
}

TEST_F(KnobTest, LitArcRunsFromTheMinimumToTheValue)
{
    knob.SetValue(50);
    knob.SetPointerColor(CMColorRef(0, 0, 0));
    QRegion region;
    knob.GetValueRegion(&region);
    const QImage image = Render();
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    struct Case
    {
        QPoint pixel;
        QRgb colour;
    };
    const Case cases[] = {
        {{10, 32}, red},   // left, 90 degrees
        {{10, 10}, red},   // up-left, 135
        {{54, 32}, white}, // right, 270: past the value
        {{54, 10}, white}, // up-right, 225
        {{32, 60}, white}, // straight down, inside the start gap
        {{20, 60}, white}, // down-left, about 23 degrees: still in the gap
        {{2, 60}, red},    // down-left, about 47 degrees
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.pixel(c.pixel), c.colour) << c.pixel.x() << "," << c.pixel.y();
        EXPECT_EQ(region.contains(c.pixel), c.colour == red) << c.pixel.x() << "," << c.pixel.y();
    }
    int nRed = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            nRed += image.pixel(x, y) == red ? 1 : 0;
    // From 30 to 180 degrees the arc covers the square's whole left quarter (1024 pixels), half its top
    // quarter (512) and a sliver of its bottom quarter (about 216); the pointer covers a few lit pixels.
    EXPECT_NEAR(nRed, RegionArea(region), 12);
    EXPECT_NEAR(RegionArea(region), 1024 + 512 + 216, 80);
}

TEST_F(KnobTest, PointerAtAngleZeroHangsBelowTheCentre)
{
    knob.SetGapAngles(0, 0);
    knob.SetValue(0);
    knob.SetPointerColor(CMColorRef(0, 0, 0));
    const QImage image = Render();
    // White and red both keep a full red channel; only the pointer darkens it.
    QRect ink;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (qRed(image.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 31);
    EXPECT_LE(ink.right(), 32);
    EXPECT_GE(ink.top(), 37);
    EXPECT_LE(ink.bottom(), 42);
    EXPECT_GE(ink.height(), 4);
}

TEST_F(KnobTest, MissingImagesLeaveNoLitArc)
{
    CMKnobCtrl bare;
    bare.LoadImages(424242);
    bare.Init();
    bare.SetValue(80);
    QRegion region;
    bare.GetValueRegion(&region);
    EXPECT_TRUE(region.isEmpty());
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    bare.resize(20, 20);
    bare.SetPointerColor(CMColorRef(0, 0, 0));
    bare.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // At 270 degrees the pointer runs from (10, 0) to (6, 0) around the corner taken as centre.
    bool bInk = false;
    for (int x = 5; x <= 11; ++x)
        bInk |= qRed(image.pixel(x, 0)) < 250;
    EXPECT_TRUE(bInk);
}

TEST_F(KnobTest, DragFollowsTheMouseEventsAndEnds)
{
    knob.move(100, 100);
    knob.show();
    SendMouse(QEvent::MouseButtonPress, Centre() + QPoint(-20, 0), Qt::LeftButton, Qt::LeftButton);
    const QList<QWidget*> tips = knob.findChildren<QWidget*>();
    ASSERT_EQ(tips.size(), 1) << "a tip window while the drag lasts";
    EXPECT_EQ(knob.GetValue(), 0) << "a press alone does not move the knob";

    SendMouse(QEvent::MouseMove, Centre() + QPoint(0, -20), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(knob.GetValue(), 50);
    EXPECT_EQ(knob.toolTip(), QStringLiteral("50"));
    EXPECT_EQ(tips.first()->toolTip(), QStringLiteral("50"));

    SendMouse(QEvent::MouseButtonRelease, Centre() + QPoint(0, -20), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(knob.findChildren<QWidget*>().isEmpty());
    SendMouse(QEvent::MouseMove, Centre() + QPoint(20, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(knob.GetValue(), 50);
}
