#include "score/parts/CScPart.h"
#include "score/staves/CScStaff.h"

int CScStaff::GetPlayChannelNo(bool ownChannels)
{
    CScPart* part = GetPart();
    if (ownChannels || !part || part->GetAutoChannelNo() == CScPart::kNoAutoChannel)
        return GetStaffChannelNo();
    return part->GetAutoChannelNo();
}
