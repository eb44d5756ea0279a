// Staff connections rebuilt from the parts' bracket groups: consecutive parts of one group are bracketed and
// their bar lines joined, a two-staff keyboard part is braced.
#include "score/root/CScScore.h"

#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScStaff.h"

namespace {

// Staff connections are wiped and derived again from the order of the parts.
// GroupStavesByInstruments extends a run while the next part belongs with the current one, then
// hands the run's first and last staff to SetStaffGroupRange, which turns the span into markers on
// the staves. DefinitionOf supplies the instrument facts that decide the woodwind and keyboard
// cases.
constexpr int kBarLines = 0;
constexpr int kBracket = 1;
constexpr int kBrace = 2;
constexpr int kConnectionTypes = 6;
// The woodwind group: parts written on native staves are not bracketed with the others.
constexpr unsigned char kWoodwindGroup = 0;
// The keyboard group: its parts are braced and never share a bracket.
constexpr unsigned char kKeyboardGroup = 5;

// The catalogue definition of a part's instrument; null when the part has none.
const ScInstrumentDef* DefinitionOf(const CScPart* part)
{
    const int id = part->GetInstrumentID();
    if (id < 0)
        return nullptr;
    const ScSoundCatalogue* catalogue = ScSoundCatalogue::Get();
    const ScInstrumentDef* def = catalogue->GetInstrument(id);
    // The id is first tried as a position. If the entry there carries another id, the list is
    // searched: id 40 stored at position 38 is found by the loop.
    if (def && def->nId == id)
        return def;
    for (int i = 0; i < catalogue->GetInstrumentCount(); ++i) {
        def = catalogue->GetInstrument(i);
        if (def && def->nId == id)
            return def;
    }
    return nullptr;
}

} // namespace

// Marker 1 opens a span, 2 continues it, 3 closes it and 4 stands for a single staff, so four
// staves get 1, 2, 2, 3.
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
    // Clearing comes first because SetStaffGroupRange writes just the staves inside its span; old
    // markers on staves that left a group would otherwise stay.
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
        // Skipping cannot leave a run open: a next part that is null or has no staves makes joins
        // false, so the run before it is already closed.
        if (!part || part->GetStaffCount() == 0)
            continue;
        if (!start)
            start = part;
        CScPart* next = p + 1 < partCount ? partList->GetPartAt(p + 1) : nullptr;
        const unsigned char group = part->GetBracketGroupID();
        const ScInstrumentDef* def = DefinitionOf(part);
        bool joins = next && next->GetStaffCount() > 0 && next->GetBracketGroupID() == group;
        if (joins && group == kWoodwindGroup) {
            const ScInstrumentDef* nextDef = DefinitionOf(next);
            joins = def && nextDef && def->bNativeStave == nextDef->bNativeStave;
        }
        if (joins && group == kKeyboardGroup)
            joins = !(def && def->nStaves == 2) && part->GetStaffCount() != 2 && next->GetStaffCount() != 2;
        if (joins)
            continue;
        CScStaff* firstStaff = start->GetStaffAt(0);
        CScStaff* lastStaff = part->GetStaffAt(part->GetStaffCount() - 1);
        // Parts with 1, 1 and 2 staves in one run become a single span of four staves.
        if (start != part) {
            SetStaffGroupRange(firstStaff, lastStaff, kBracket);
            SetStaffGroupRange(firstStaff, lastStaff, kBarLines);
        } else {
            // A part that holds one staff while its definition has two still gets a brace, as
            // marker 4.
            if (group == kKeyboardGroup && def && (def->nStaves == 2 || part->GetStaffCount() == 2))
                SetStaffGroupRange(firstStaff, lastStaff, kBrace);
            if (part->GetStaffCount() > 1)
                SetStaffGroupRange(firstStaff, lastStaff, kBarLines);
        }
        start = nullptr;
    }
}

// A null definition or a different group string gives false; woodwinds must also agree on
// bNativeStave.
bool CScScore::CanShareBracket(const ScInstrumentDef* a, const ScInstrumentDef* b)
{
    if (!a || !b || a->strBracketGroup != b->strBracketGroup)
        return false;
    if (a->strBracketGroup == QLatin1String("KeyboardBracket") && a->nStaves == 2)
        return false;
    if (a->strBracketGroup == QLatin1String("WoodwindBracket"))
        return a->bNativeStave == b->bNativeStave;
    return true;
}

// The first part decides for the list: unless its id is exactly -1 nothing happens, otherwise each
// non-null part is matched, even one that has an id.
void CScScore::AssignMissingInstruments()
{
    CScPartList* partList = GetPartList();
    if (!partList || partList->GetPartCount() == 0 || !partList->GetPartAt(0) ||
        partList->GetPartAt(0)->GetInstrumentID() != -1)
        return;
    for (int p = 0; p < partList->GetPartCount(); ++p) {
        if (CScPart* part = partList->GetPartAt(p))
            part->MatchInstrumentID();
    }
}
