#include "settings/services/CEnvServices.h"

#include "foundation/services/UnregisteredService.h"
#include "settings/prefs/DefaultTieSlurWidths.h"

namespace {

CEnvServices* gServices = nullptr;

} // namespace

CEnvServices::~CEnvServices() = default;

CEnvServices* CEnvServices::Get()
{
    if (gServices)
        return gServices;
    ReportUnregisteredService("CEnvServices");
    static HeadlessEnvServices fallback;
    return &fallback;
}

void CEnvServices::Register(CEnvServices* services)
{
    gServices = services;
}

bool CEnvServices::Unregister(const CEnvServices* p)
{
    if (gServices != p)
        return false;
    gServices = nullptr;
    return true;
}

void CEnvServices::Reset()
{
    gServices = nullptr;
}

void HeadlessEnvServices::InitNoteMarkOffsets()
{
    DefaultTieSlurWidths::Reset();
}
