#include "foundation/services/CMAppServices.h"

namespace {

CMAppServices gNeutralAppServices;
CMAppServices* gpAppServices = nullptr;

} // namespace

CMAppServices::~CMAppServices() = default;

CMAppServices* CMAppServices::Get()
{
    return gpAppServices ? gpAppServices : &gNeutralAppServices;
}

void CMAppServices::Register(CMAppServices* pServices)
{
    gpAppServices = pServices;
}

void CMAppServices::Reset()
{
    gpAppServices = nullptr;
    ApplicationMode::Reset();
}
