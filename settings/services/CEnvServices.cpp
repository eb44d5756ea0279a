#include "settings/services/CEnvServices.h"

#include "settings/prefs/DefaultTieSlurWidths.h"

namespace {

CEnvServices gNeutralServices;
CEnvServices* gServices = nullptr;

} // namespace

CEnvServices::~CEnvServices() = default;

CEnvServices* CEnvServices::Get()
{
    return gServices ? gServices : &gNeutralServices;
}

void CEnvServices::Register(CEnvServices* services)
{
    gServices = services;
}

void CEnvServices::Reset()
{
    gServices = nullptr;
}

void CEnvServices::InitNoteMarkOffsets()
{
    // The note-mark tables belong to the score model, which overrides this; the widths live here.
    DefaultTieSlurWidths::Reset();
}
