#include "foundation/services/UnregisteredService.h"

#include <QMutex>
#include <QSet>
#include <QtGlobal>

#include <atomic>

namespace {
// The recognition worker asks its services too, so the count is atomic and the printed names are locked.
std::atomic<int> gReportCount{0};
QMutex gPrintedLock;
QSet<QByteArray>& PrintedNames()
{
    static QSet<QByteArray> names;
    return names;
}
} // namespace

void ReportUnregisteredService(const char* serviceName)
{
    ++gReportCount;
#ifndef NDEBUG
    qFatal("%s was asked before anything registered it", serviceName);
#else
    QMutexLocker lock(&gPrintedLock);
    if (!PrintedNames().contains(serviceName)) {
        PrintedNames().insert(serviceName);
        qCritical("%s was asked before anything registered it; its headless host answers", serviceName);
    }
#endif
}

int UnregisteredServiceReportCount()
{
    return gReportCount.load();
}

void ResetUnregisteredServiceReports()
{
    gReportCount = 0;
    QMutexLocker lock(&gPrintedLock);
    PrintedNames().clear();
}
