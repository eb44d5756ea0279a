// Staff connections rebuilt from the parts' bracket groups: consecutive parts of one group are bracketed and
// their bar lines joined, a two-staff keyboard part is braced.
#include "score/root/CScScore.h"

#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScStaff.h"

namespace {

constexpr int kBarLines = 0;
constexpr int kBracket = 1;
constexpr int kBrace = 2;
constexpr int kConnectionTypes = 6;
// The keyboard group: its parts are braced and never share a bracket.
constexpr unsigned char kKeyboardGroup = 5;

} // namespace

void CScScore::SetStaffGroupRange(CScStaff* first, CScStaff* last, int type)
{
    if (!first || !last)
        return;
    if (first == last) {
        first->SetStaffConnection(type, 4);
        return;
    }
    // A last staff that does not follow the first would leave the markers of every later staff open.
    bool reached = false;
    for (CScStaff* staff = first->GetNextStaff(); staff && !reached; staff = staff->GetNextStaff())
        reached = staff == last;
    if (!reached)
        return;
    first->SetStaffConnection(type, 1);
    for (CScStaff* staff = first->GetNextStaff(); staff; staff = staff->GetNextStaff()) {
        if (staff == last) {
            staff->SetStaffConnection(type, 3);
            break;
        }
        staff->SetStaffConnection(type, 2);
    }
}

void CScScore::GroupStavesByInstruments(CScPartList* partList)
{
    if (!partList)
        return;
    const int partCount = partList->GetPartCount();
    for (int p = 0; p < partCount; ++p) {
        CScPart* part = partList->GetPartAt(p);
        for (int s = 0; part && s < part->GetStaffCount(); ++s) {
            for (int type = 0; type < kConnectionTypes; ++type)
                part->GetStaffAt(s)->SetStaffConnection(type, 0);
        }
    }
    CScPart* start = nullptr;
    for (int p = 0; p < partCount; ++p) {
        CScPart* part = partList->GetPartAt(p);
        if (!part || part->GetStaffCount() == 0)
            continue;
        if (!start)
            start = part;
        CScPart* next = p + 1 < partCount ? partList->GetPartAt(p + 1) : nullptr;
        const unsigned char group = part->GetBracketGroupID();
        bool joins = next && next->GetStaffCount() > 0 && next->GetBracketGroupID() == group;
        if (joins && group == kKeyboardGroup)
            joins = part->GetStaffCount() != 2 && next->GetStaffCount() != 2;
        if (joins)
            continue;
        CScStaff* firstStaff = start->GetStaffAt(0);
        CScStaff* lastStaff = part->GetStaffAt(part->GetStaffCount() - 1);
        if (start != part) {
            SetStaffGroupRange(firstStaff, lastStaff, kBracket);
            SetStaffGroupRange(firstStaff, lastStaff, kBarLines);
        } else if (part->GetStaffCount() > 1) {
            if (group == kKeyboardGroup && part->GetStaffCount() == 2)
                SetStaffGroupRange(firstStaff, lastStaff, kBrace);
            SetStaffGroupRange(firstStaff, lastStaff, kBarLines);
        }
        start = nullptr;
    }
}
