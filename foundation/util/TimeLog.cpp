/*
 * Times one interval at a time with a single timer, whose existence marks a running measurement.
 */
#include "foundation/util/TimeLog.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

// Absent until StartTimeLog, deleted by EndTimeLog.
std::unique_ptr<QElapsedTimer> gpTimeLogWatch;

} // namespace

void StartTimeLog()
{
    if (!gpTimeLogWatch)
        gpTimeLogWatch = std::make_unique<QElapsedTimer>();
    gpTimeLogWatch->start();
}

CMString EndTimeLog(const CMString& label)
{
    if (!gpTimeLogWatch)
        return CMString();
    // Read before the formatting and output, so that their cost stays out of the figure.
    const qint64 nElapsedMs = gpTimeLogWatch->elapsed();
    gpTimeLogWatch.reset();
    // Each half fills its own placeholder before they are joined, so a "%1" inside the label is
    // not replaced by the milliseconds.
    const QString trace =
        QStringLiteral("  [%1] : ").arg(label) + QStringLiteral("--- <%1> \r").arg(nElapsedMs);
    std::fputs(trace.toUtf8().constData(), stderr);
    std::fflush(stderr);
    return CMString(trace);
}

void ResetTimeLog()
{
    gpTimeLogWatch.reset();
}
