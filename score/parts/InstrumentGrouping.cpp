#include "score/parts/InstrumentGrouping.h"

#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"

namespace {

constexpr int kGrouping = 2;
// Markers of a two-staff join: the upper staff opens it, the lower closes it.
constexpr unsigned char kUpper = 1;
constexpr unsigned char kLower = 3;

CMString InstrumentNameOf(CScStaff* staff)
{
    CScPart* part = staff ? staff->GetPart() : nullptr;
    return part ? part->GetInstrumentName() : CMString();
}

bool IsJoined(CScStaff* upper, CScStaff* lower)
{
    return upper && lower && upper->GetStaffConnection(kGrouping) == kUpper &&
           lower->GetStaffConnection(kGrouping) == kLower;
}

void Unjoin(CScStaff* upper, CScStaff* lower)
{
    upper->SetStaffConnection(kGrouping, 0);
    lower->SetStaffConnection(kGrouping, 0);
}

// A neighbour the part's staff may join: a staff of another part with the same instrument name, and neither
// staff grouped yet (a join must never cut into an existing group).
bool CanJoin(CScStaff* staff, CScStaff* neighbour, CScPart* part)
{
    return neighbour && neighbour->GetPart() && neighbour->GetPart() != part &&
           InstrumentNameOf(neighbour) == part->GetInstrumentName() &&
           neighbour->GetStaffConnection(kGrouping) == 0 && staff->GetStaffConnection(kGrouping) == 0;
}

} // namespace

void UpdateSameInstrumentGrouping(CScScore* score, CScPart* part)
{
    if (!score || !part || part->GetStaffCount() == 0)
        return;
    CScStaff* staff = part->GetStaffAt(0);
    if (!staff)
        return;
    CScStaff* prev = staff->GetPrevStaff();
    CScStaff* next = staff->GetNextStaff();
    const CMString name = part->GetInstrumentName();
    if (IsJoined(prev, staff) && InstrumentNameOf(prev) != name)
        Unjoin(prev, staff);
    if (IsJoined(staff, next) && InstrumentNameOf(next) != name)
        Unjoin(staff, next);
    if (name.isEmpty())
        return;
    if (CanJoin(staff, prev, part)) {
        prev->SetStaffConnection(kGrouping, kUpper);
        staff->SetStaffConnection(kGrouping, kLower);
    } else if (CanJoin(staff, next, part)) {
        staff->SetStaffConnection(kGrouping, kUpper);
        next->SetStaffConnection(kGrouping, kLower);
    }
}
