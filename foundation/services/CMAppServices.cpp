/*
 * Keeps one non-owned pointer to the registered host and hands it out. While the pointer is null,
 * Get reports the gap and answers with a single shared headless host.
 */
#include "foundation/services/CMAppServices.h"

#include "foundation/services/UnregisteredService.h"

namespace {

CMAppServices* gpAppServices = nullptr;

} // namespace

CMAppServices::~CMAppServices() = default;

CMAppServices* CMAppServices::Get()
{
    if (gpAppServices)
        return gpAppServices;
    ReportUnregisteredService("CMAppServices");
    static HeadlessAppServices fallback;
    return &fallback;
}

void CMAppServices::Register(CMAppServices* pServices)
{
    gpAppServices = pServices;
}

bool CMAppServices::Unregister(const CMAppServices* p)
{
    if (gpAppServices != p)
        return false;
    gpAppServices = nullptr;
    return true;
}

void CMAppServices::Reset()
{
    gpAppServices = nullptr;
    // The mode is stored apart from the host, so it needs its own reset.
    ApplicationMode::Reset();
}
