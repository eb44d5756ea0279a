/*
 * Keeps the one registered host and supplies a headless one when there is none, so Get does not
 * return null.
 */
#include "recognition/services/OcrRunHost.h"

#include "foundation/services/UnregisteredService.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcOcrHost, "cantivo.recognition.host")
OcrRunHost* gpHost = nullptr;
} // namespace

OcrRunHost::~OcrRunHost() = default;

OcrRunHost* OcrRunHost::Get()
{
    if (gpHost)
        return gpHost;
    ReportUnregisteredService("OcrRunHost");
    // Built on first need and kept for later calls. gpHost stays null, so each further Get without
    // a registration reports again.
    static HeadlessOcrRunHost fallback;
    return &fallback;
}

void OcrRunHost::Register(OcrRunHost* pHost)
{
    gpHost = pHost;
}

bool OcrRunHost::Unregister(const OcrRunHost* p)
{
    if (gpHost != p)
        return false;
    gpHost = nullptr;
    return true;
}

void OcrRunHost::Reset()
{
    gpHost = nullptr;
}

void HeadlessOcrRunHost::PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion)
{
    // Answered before returning, so a later WaitForAnswer does not block: PageRotation gets Yes,
    // the other kinds Ok.
    pQuestion->Answer(pQuestion->DefaultAnswer());
}

void HeadlessOcrRunHost::ReportRunFailure(const QString& message)
{
    qCInfo(lcOcrHost) << "recognition failed:" << message;
}

void HeadlessOcrRunHost::ShowWarning(const QString& message)
{
    qCWarning(lcOcrHost) << message;
}
