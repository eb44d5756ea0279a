/*
 * Checks the scanner layer in two parts: the arithmetic that picks a resolution from a device's
 * list or range, and listing and scanning through the SANE test backend. Each test that touches a
 * device creates a kit::SaneTestBackend first and keeps it until the test ends, so the backend is
 * there before the first call and outlives the job.
 */
#include "platform/scanner/SaneScanner.h"

#include "kit/SaneTestBackend.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SaneScannerTest, ChoosesTheSmallestResolutionOfAtLeast300ElseTheLargest)
{
    struct Case
    {
        std::vector<int> offered;
        int expected;
    } cases[] = {
        {{200, 300, 600}, 300},
        {{150, 400, 1200}, 400},
        {{1200, 600, 75}, 600}, // in any order
        {{75, 150, 200}, 200},  // none reaches 300: the finest there is
        {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseScanResolution(c.offered), c.expected) << ::testing::PrintToString(c.offered);
}

TEST(SaneScannerTest, ChoosesFromARangeOnItsSteps)
{
    struct Case
    {
        // A quant of 0 means no steps, so 50..1200 gives 300 itself. In 75..310 by 100 the steps
        // reach 275 and then 375, past the top, so 310 is expected although it lies on no step.
        int min, max, quant, expected;
    } cases[] = {
        {1, 1200, 1, 300},     {50, 1200, 0, 300}, {100, 2400, 150, 400}, // 100 + 2 x 150
        {400, 1200, 100, 400}, {75, 200, 25, 200}, {75, 310, 100, 310},   // the next step lies beyond the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseScanResolutionInRange(c.min, c.max, c.quant), c.expected)
            << c.min << ".." << c.max << " step " << c.quant;
}

TEST(SaneScannerTest, ListsTheTestBackendsDevices)
{
    kit::SaneTestBackend backend;
    std::vector<SaneDeviceInfo> devices;
    QString error;
    ASSERT_TRUE(ListSaneScanners(&devices, &error)) << error.toStdString();
    // Must stop the test on failure, since devices[0] is read next.
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices[0].name, QStringLiteral("test:0"));
    for (const SaneDeviceInfo& device : devices)
        EXPECT_FALSE(device.type.contains(QLatin1String("camera"), Qt::CaseInsensitive));
}

TEST(SaneScannerTest, ScansTheWholeBedInEightBitGrayAt300Dpi)
{
    kit::SaneTestBackend backend;
    SaneScanJob job;
    QImage page;
    int dpi = 0;
    QString error;
    ASSERT_EQ(job.Scan(QStringLiteral("test:0"), &page, &dpi, &error), SaneScanJob::kScanned)
        << error.toStdString();
    EXPECT_EQ(dpi, 300);
    EXPECT_EQ(page.format(), QImage::Format_Grayscale8);
    // The test device's bed is 200 x 200 mm: 2362 pixels at 300 dpi.
    EXPECT_NEAR(page.width(), 2362, 1);
    EXPECT_NEAR(page.height(), 2362, 1);
    // QImage keeps whole dots per metre: 300 / 0.0254 = 11811.02, so 11811.
    EXPECT_EQ(page.dotsPerMeterX(), 11811);
}

TEST(SaneScannerTest, ACancelledJobScansNothing)
{
    kit::SaneTestBackend backend;
    SaneScanJob job;
    // Cancelling before Scan checks that the job remembers the request; a Scan that cleared it on
    // entry would go on to fill the page.
    job.Cancel();
    QImage page;
    int dpi = 0;
    QString error;
    EXPECT_EQ(job.Scan(QStringLiteral("test:0"), &page, &dpi, &error), SaneScanJob::kCancelled);
    EXPECT_TRUE(page.isNull());
}

TEST(SaneScannerTest, AnUnknownDeviceFailsWithAReason)
{
    kit::SaneTestBackend backend;
    SaneScanJob job;
    QImage page;
    int dpi = 0;
    QString error;
    EXPECT_EQ(job.Scan(QStringLiteral("test:99"), &page, &dpi, &error), SaneScanJob::kFailed);
    EXPECT_FALSE(error.isEmpty());
}
