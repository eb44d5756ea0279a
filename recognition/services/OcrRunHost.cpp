#include "recognition/services/OcrRunHost.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcOcrHost, "cantivo.recognition.host")
OcrRunHost gNeutralHost;
OcrRunHost* gpHost = nullptr;
} // namespace

OcrRunHost::~OcrRunHost() = default;

OcrRunHost* OcrRunHost::Get()
{
    return gpHost ? gpHost : &gNeutralHost;
}

void OcrRunHost::Register(OcrRunHost* pHost)
{
    gpHost = pHost;
}

void OcrRunHost::Reset()
{
    gpHost = nullptr;
}

void OcrRunHost::PostQuestion(const std::shared_ptr<OcrQuestion>& pQuestion)
{
    pQuestion->Answer(pQuestion->DefaultAnswer());
}

void OcrRunHost::ReportRunFailure(const QString& message)
{
    qCInfo(lcOcrHost) << "recognition failed:" << message;
}

void OcrRunHost::ShowWarning(const QString& message)
{
    qCWarning(lcOcrHost) << message;
}
