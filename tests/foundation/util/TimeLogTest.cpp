/*
 * Checks the stopwatch through its trace text: EndTimeLog returns a line with label and
 * milliseconds while a stopwatch runs, and an empty string before the start and after the stop.
 */
#include "foundation/util/TimeLog.h"

#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(TimeLogTest, TraceCarriesLabelAndElapsedMilliseconds)
{
    EXPECT_TRUE(EndTimeLog("idle").isEmpty()) << "no stopwatch runs yet";

    StartTimeLog();
    QThread::msleep(30);
    StartTimeLog(); // restarts the running one
    QThread::msleep(20);
    const QString trace = EndTimeLog("load page");
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^  \\[load page\\] : --- <(\\d+)> \\r$")).match(trace);
    // A mismatch ends the test here, as captured(1) would have no number to read.
    ASSERT_TRUE(match.hasMatch()) << trace.toStdString();
    const int nElapsedMs = match.captured(1).toInt();
    EXPECT_GE(nElapsedMs, 20);
    EXPECT_LT(nElapsedMs, 30 + 20 + 2000) << "the restart must reset the stopwatch";

    EXPECT_TRUE(EndTimeLog("again").isEmpty()) << "the stopwatch is gone after a trace";
}

} // namespace
