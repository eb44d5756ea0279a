// Playback values that belong to a channel rather than to a staff: staves that share a channel sound through
// one synthesizer channel, so a value given to one of them is given to all of them.
#include "score/staves/CScStaff.h"

#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"

#include <functional>

namespace {

// This staff first, then every other staff of its part list on the same channel.
void ForEachStaffOnChannel(CScStaff* staff, const std::function<void(CScStaff*)>& apply)
{
    apply(staff);
    auto* partList = qobject_cast<CScPartList*>(staff->GetSuperObjectOfKind(ScKind::kPartList));
    if (!partList)
        return;
    const unsigned char channel = staff->GetStaffChannelNo();
    for (int i = 0; i < partList->GetStaffCount(); ++i) {
        CScStaff* other = partList->GetStaffAt(i);
        if (other && other != staff && other->GetStaffChannelNo() == channel)
            apply(other);
    }
}

} // namespace

void CScStaff::SetProgramOnChannel(int program)
{
    ForEachStaffOnChannel(this, [program](CScStaff* staff) {
        if (CScPart* part = staff->GetPart())
            part->SetProgramNo(static_cast<short>(program));
    });
}

void CScStaff::SetPanOnChannel(int pan)
{
    ForEachStaffOnChannel(this, [pan](CScStaff* staff) { staff->SetPan(pan); });
}

void CScStaff::SetChannelByte2OnChannel(int value)
{
    ForEachStaffOnChannel(this,
                          [value](CScStaff* staff) { staff->SetChannelByte2(static_cast<unsigned char>(value)); });
}

void CScStaff::SetChannelByte3OnChannel(int value)
{
    ForEachStaffOnChannel(this,
                          [value](CScStaff* staff) { staff->SetChannelByte3(static_cast<unsigned char>(value)); });
}

void CScStaff::SetVolumeOnChannel(int volume)
{
    ForEachStaffOnChannel(this, [volume](CScStaff* staff) { staff->SetVolume(volume); });
}
